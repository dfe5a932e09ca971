// The skinned month calendar.
#include "boxcontrols/kxcalendar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/SkinRenderer.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/FormatSettings.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// Read at each painting of the today line, so a new text shows at the next repaint.
String KXTodayStr = "Today:";

KX_PUBLISHED(TkxSkinMonthCalendar,
             Prop("Date", &TkxSkinMonthCalendar::Date, &TkxSkinMonthCalendar::SetDate).NoDefault(),
             Prop("WeekNumbers", &TkxSkinMonthCalendar::WeekNumbers, &TkxSkinMonthCalendar::SetWeekNumbers).NoDefault(),
             Prop("ShowToday", &TkxSkinMonthCalendar::ShowToday, &TkxSkinMonthCalendar::SetShowToday).NoDefault(),
             Prop("TodayDefault", &TkxSkinMonthCalendar::TodayDefault, &TkxSkinMonthCalendar::SetTodayDefault)
                 .NoDefault(),
             Prop("FirstDayOfWeek", &TkxSkinMonthCalendar::FirstDayOfWeek, &TkxSkinMonthCalendar::SetFirstDayOfWeek)
                 .NoDefault(),
             Prop("BoldDays", &TkxSkinMonthCalendar::BoldDays, &TkxSkinMonthCalendar::SetBoldDays).NoDefault(),
             Event("OnNumberClick", &TkxSkinMonthCalendar::OnNumberClick));

KX_REGISTER_CLASSES(TkxSkinMonthCalendar)

KX_BEGIN_MESSAGE_MAP(TkxSkinMonthCalendar)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_END_MESSAGE_MAP

namespace {

// DayOfWeek's numbering: 1 Sunday .. 7 Saturday.
Integer WeekDay(TDateTime X) { return DayOfWeek(X); }

// The time of day counts away from zero, before 1900 too.
TDateTime DatePart(TDateTime X) { return std::trunc(X); }

} // namespace

Integer KXWeekNumber(TDateTime X) {
    // Whole days only, so that the time of day cannot shift the day count below.
    X = DatePart(X);
    // The Thursday of X's Monday-to-Sunday week decides the year.
    const TDateTime t = X + 3 - ((WeekDay(X) - 1 + 6) % 7);
    // For Friday 1 January 2021 WeekDay is 6, so t is X + 3 - 4, Thursday 31 December 2020, and
    // the week belongs to 2020.
    Word y, m, d;
    DecodeDate(t, y, m, d);
    // The count of days since 1 January starts at 0, hence the + 1. In the example above it is
    // 365, and 365 / 7 + 1 gives week 53.
    return Integer(std::trunc(t - EncodeDate(y, 1, 1))) / 7 + 1;
}

bool KXSystemLanguageIsChinese() {
    // The language the process's locale names, as the system's default
    // language: the first of these that is set and not empty decides.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The character after "zh" has to end the language code: "zh" and "zh_CN" match, a longer
        // code that merely starts with zh does not. The first variable with a value decides even
        // when it names another language.
        if (v && *v) return v[0] == 'z' && v[1] == 'h' && (v[2] == 0 || v[2] == '_' || v[2] == '.' || v[2] == '@');
    }
    return false;
}

String KXWeekdayCaption(const String& ShortName, bool Chinese) {
    // Counted in characters, not bytes: the names are UTF-8.
    const size_t n = UTF8Length(ShortName);
    size_t i = 0;
    // Skips two characters and returns the third, the one that tells the days apart in names that
    // share their first two. The index i moves in bytes, a whole character at a time, so no
    // character is split.
    if (Chinese && n > 2) {
        for (Integer k = 0; k < 2; ++k) i += UTF8CharLength(ShortName, i);
        return ShortName.substr(i, UTF8CharLength(ShortName, i));
    }
    // Other names are cut to four characters, and shorter ones are returned whole.
    if (n <= 4) return ShortName;
    for (Integer k = 0; k < 4; ++k) i += UTF8CharLength(ShortName, i);
    return ShortName.substr(0, i);
}

Byte KXFadeAlpha(Integer I, Integer Length) {
    // A quarter of the line fades at each end. Below a length of 4 there is no quarter, so the
    // line is opaque and the division below is avoided.
    const Integer q = Length / 4;
    if (q == 0) return 255;
    // The opacity gained per pixel. For a length of 40, q is 10 and 25.5 rounds to 26: the end
    // pixel gets 0, the fourth 78, and the eleventh would get 260 and is held to 255.
    const Integer s = Integer(std::nearbyint(255.0 / q));
    // The distance to the nearer end, which makes the fade the same on both sides.
    const Integer k = std::min(I, Length - 1 - I);
    if (k > q) return 255;
    return Byte(std::min(k * s, 255));
}

TkxSkinMonthCalendar::TkxSkinMonthCalendar(TComponent* AOwner) : TkxSkinPanel(AOwner) {
    FForceBackground = false;
    SetBorderStyle(bvFrame);
    struct TButtonSpec {
        const char* Glyph;
        Integer Interval;
        void (TkxSkinMonthCalendar::*Click)(TObject*);
    };
    FIsChina = KXSystemLanguageIsChinese();
    // The order fixes the places in FBtns: 0 and 1 step the month, 2 and 3 the year.
    // ArangeControls relies on it.
    const TButtonSpec specs[4] = {{"KX_PRIORMONTH", 250, &TkxSkinMonthCalendar::PriorMButtonClick},
                                  {"KX_NEXTMONTH", 250, &TkxSkinMonthCalendar::NextMButtonClick},
                                  {"KX_PRIORYEAR", 100, &TkxSkinMonthCalendar::PriorYButtonClick},
                                  {"KX_NEXTYEAR", 100, &TkxSkinMonthCalendar::NextYButtonClick}};
    for (Integer i = 0; i < 4; ++i) {
        // The calendar is passed as the owner, so the buttons are freed with it and the destructor
        // has nothing to do for them.
        auto* b = new TkxSkinSpeedButton(this);
        b->SetRepeatMode(true);
        b->SetRepeatInterval(specs[i].Interval);
        b->SetSkinDataName("resizebutton");
        b->SetBounds(0, 0, 23, 23);
        TBitmap glyph;
        glyph.LoadFromResourceName(nullptr, specs[i].Glyph);
        b->SetGlyph(&glyph);
        b->SetNumGlyphs(1);
        // Copied out of the array, which is gone once the constructor ends, while the handler
        // lives as long as the button.
        auto click = specs[i].Click;
        b->OnClick = [this, click](TObject* Sender) { (this->*click)(Sender); };
        b->SetParent(this);
        FBtns[i] = b;
    }
    SetBounds(Left(), Top(), 200, 150);
    FDate = Now();
    ArangeControls();
}

TkxSkinMonthCalendar::~TkxSkinMonthCalendar() = default;

// ---- values ----

void TkxSkinMonthCalendar::SetDate(TDateTime Value) {
    // The time of day is kept along with the date. There is no test for an equal value, so each
    // call updates the calendar.
    FDate = Value;
    UpdateCalendar();
}

void TkxSkinMonthCalendar::SetWeekNumbers(bool Value) {
    if (FWeekNumbers == Value) return;
    FWeekNumbers = Value;
    UpdateCalendar();
}

void TkxSkinMonthCalendar::SetShowToday(bool Value) {
    if (FShowToday == Value) return;
    FShowToday = Value;
    UpdateCalendar();
}

void TkxSkinMonthCalendar::SetTodayDefault(bool Value) {
    FTodayDefault = Value;
    // Turning the option off leaves the date where it is.
    if (Value) SetDate(Now());
}

void TkxSkinMonthCalendar::SetFirstDayOfWeek(TkxDaysOfWeek Value) {
    FFirstDayOfWeek = Value;
    UpdateCalendar();
}

void TkxSkinMonthCalendar::SetBoldDays(bool Value) {
    FBoldDays = Value;
    UpdateCalendar();
}

void TkxSkinMonthCalendar::Loaded() {
    TkxSkinPanel::Loaded();
    // Today replaces a date that was loaded, so this waits until loading is over.
    if (FTodayDefault) SetDate(Now());
}

void TkxSkinMonthCalendar::SetDay(Word Year, Word Month, Word Day) {
    // A day the month does not have becomes its last one: 31 January moved to February gives the
    // 28th or 29th. The original day is not remembered, so moving back does not restore 31.
    Day = Word(std::min<Integer>(Day, DaysPerMonth(Year, Month)));
    SetDate(EncodeDate(Year, Month, Day));
}

// Moves within the year alone: past December comes January of the same year, and the reverse. The
// buttons' handlers therefore step the year first. The wrap is meant for steps of one month.
void TkxSkinMonthCalendar::OffsetMonth(Integer Step) {
    Word y, m, d;
    DecodeDate(FDate, y, m, d);
    Integer month = m + Step;
    if (month > 12) month = 1;
    if (month < 1) month = 12;
    SetDay(y, Word(month), d);
}

bool TkxSkinMonthCalendar::OffsetYear(Integer Step) {
    Word y, m, d;
    DecodeDate(FDate, y, m, d);
    const Integer year = y + Step;
    // Outside the allowed years the date is left untouched, and the false result tells the month
    // buttons not to wrap either.
    if (year < kFirstYear || year > kLastYear) return false;
    SetDay(Word(year), m, d);
    return true;
}

// From January 2024 the year steps first, to January 2023, and the month then wraps to December
// 2023. OffsetMonth decodes FDate again, so it sees the new year.
void TkxSkinMonthCalendar::PriorMButtonClick(TObject*) {
    Word y, m, d;
    DecodeDate(FDate, y, m, d);
    // Past the first month allowed the month stays too: the date never
    // jumps into the other end of its own year.
    if (m != 1 || OffsetYear(-1)) OffsetMonth(-1);
    Click();
}

void TkxSkinMonthCalendar::NextMButtonClick(TObject*) {
    Word y, m, d;
    DecodeDate(FDate, y, m, d);
    // From December 2024 this goes through December 2025 to January 2025. If the year is refused,
    // the month is not stepped.
    if (m != 12 || OffsetYear(1)) OffsetMonth(1);
    Click();
}

void TkxSkinMonthCalendar::PriorYButtonClick(TObject*) {
    OffsetYear(-1);
    Click();
}

void TkxSkinMonthCalendar::NextYButtonClick(TObject*) {
    OffsetYear(1);
    Click();
}

Integer TkxSkinMonthCalendar::DaysThisMonth() const {
    Word y, m, d;
    DecodeDate(FDate, y, m, d);
    return DaysPerMonth(y, m);
}

Integer TkxSkinMonthCalendar::GetMonthOffset() const {
    Word y, m, d;
    DecodeDate(FDate, y, m, d);
    // The result is the day number that falls in the first cell of the first week row. It is 1 or
    // less, and cells below 1 stay blank.
    const Integer w = WeekDay(EncodeDate(y, m, 1));
    const Integer a = (w - Integer(FFirstDayOfWeek) + 7) % 7;
    // With Sunday first, a month starting on Wednesday has w = 4 and a = 4, giving -2, so day 1
    // lands in the fourth column. A Saturday start gives a = 0 and needs -5 to put day 1 in the
    // last column; 2 - a would lose it.
    return a == 0 ? -5 : 2 - a;
}

// ---- skin and layout ----

void TkxSkinMonthCalendar::SetSkinData(TkxSkinData* Value) {
    TkxSkinControl::SetSkinData(Value);
    // The buttons take the same skin as the calendar. The test passes over places the constructor
    // has not filled yet.
    for (TkxSkinSpeedButton* b : FBtns)
        if (b) b->SetSkinData(Value);
}

void TkxSkinMonthCalendar::ChangeSkinData() {
    if (FSD && !FSD->Empty) {
        // A skin without this record leaves both colours as they were, while a record of another
        // kind gives the font's colour.
        if (auto* any = FSD.Record<TkxDataSkinControl>("stdlabel")) {
            if (auto* label = dynamic_cast<TkxDataSkinStdLabelControl*>(any)) {
                CalFontColor = label->FontColor;
                CalActiveFontColor = label->ActiveFontColor;
            } else {
                CalFontColor = CalActiveFontColor = Font()->Color();
            }
        }
    } else {
        // The today line and the week numbers take these colours with or
        // without a skin: the skin's go with it, back to a calendar's never
        // skinned.
        CalFontColor = CalActiveFontColor = kUnskinnedTextColor;
    }
    TkxSkinPanel::ChangeSkinData();
    // The client area the buttons are placed in can differ from skin to skin, so they are laid out
    // again.
    ArangeControls();
}

void TkxSkinMonthCalendar::Notification(TComponent* AComponent, TOperation Operation) {
    // Comparing the link before and after the inherited call shows whether this notification took
    // the skin away. Only then are the buttons placed anew.
    const bool linked = SkinData() != nullptr;
    TkxSkinPanel::Notification(AComponent, Operation);
    if (linked && !SkinData()) ArangeControls();
}

void TkxSkinMonthCalendar::SetCaptionMode(bool Value) {
    TkxSkinPanel::SetCaptionMode(Value);
    // The caption takes part in the client area, so the buttons move before the calendar is
    // updated.
    ArangeControls();
    UpdateCalendar();
}

void TkxSkinMonthCalendar::SetDefaultCaptionHeight(Integer Value) {
    TkxSkinPanel::SetDefaultCaptionHeight(Value);
    ArangeControls();
    UpdateCalendar();
}

void TkxSkinMonthCalendar::ArangeControls() {
    // Layout can be asked for while the constructor is still at work. The last button is created
    // last, so its presence means that all four exist.
    if (!FBtns[3]) return;
    TRect R = Rect(0, 0, Width(), Height());
    AdjustClientRect(R);
    // Steps of 24 whatever the buttons' widths.
    FBtns[2]->SetBounds(R.Left + 1, R.Top + 1, FBtns[2]->Width(), FBtns[2]->Height());
    FBtns[0]->SetBounds(FBtns[2]->Left() + 24, R.Top + 1, FBtns[0]->Width(), FBtns[0]->Height());
    FBtns[3]->SetBounds(R.Right - 24, R.Top + 1, FBtns[3]->Width(), FBtns[3]->Height());
    FBtns[1]->SetBounds(FBtns[3]->Left() - 24, R.Top + 1, FBtns[1]->Width(), FBtns[1]->Height());
}

void TkxSkinMonthCalendar::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinMonthCalendar>(Message);
    ArangeControls();
}

void TkxSkinMonthCalendar::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    if (!FromWMPaint) PaintWindow(Message.DC());
    // Tells Windows that the background is dealt with, so it does not erase it itself.
    Message.Result() = 1;
}

// ---- painting ----

void TkxSkinMonthCalendar::CreateControlDefaultImage(TBitmap* B) {
    // The panel goes first and the calendar on top of it; the skinned and the transparent painting
    // below keep the same order.
    TkxSkinPanel::CreateControlDefaultImage(B);
    DrawCalendar(B->Canvas());
}

void TkxSkinMonthCalendar::CreateControlSkinImage(TBitmap* B) {
    TkxSkinPanel::CreateControlSkinImage(B);
    DrawCalendar(B->Canvas());
}

void TkxSkinMonthCalendar::PaintTransparent(TCanvas* C) {
    TkxSkinPanel::PaintTransparent(C);
    DrawCalendar(C);
}

TRect TkxSkinMonthCalendar::GridArea(bool LessToday) const {
    TRect R = Rect(0, 0, Width(), Height());
    // AdjustClientRect is not const, hence the cast; it is used here to adjust the local R.
    const_cast<TkxSkinMonthCalendar*>(this)->AdjustClientRect(R);
    if (FWeekNumbers) R.Left += Width() / 8;
    // BottomOffset is what the last DrawCalendar measured. DrawCalendar itself asks for the area
    // without this cut, because it is about to measure anew.
    if (LessToday && FShowToday) R.Bottom -= BottomOffset;
    return R;
}

void TkxSkinMonthCalendar::DrawFadingLine(Integer X, Integer Y, Integer Length, TColor Color, TCanvas* C,
                                          bool Vertical) {
    if (Length <= 0) return;
    const COLORREF c = ColorToRGB(Color);
    for (Integer i = 0; i < Length; ++i) {
        const Integer px = Vertical ? X : X + i, py = Vertical ? Y + i : Y;
        const Integer a = KXFadeAlpha(i, Length);
        const COLORREF under = ColorToRGB(C->Pixels(px, py));
        // Adding 127 rounds the division to the nearest value. With a = 128, 200 over 100 gives
        // (25600 + 12800 - 100 + 127) / 255 = 150, and a = 0 leaves the pixel as it was.
        auto mix = [a](Integer Over, Integer Under) { return (Over * a + Under * (255 - a) + 127) / 255; };
        C->SetPixels(px, py,
                     TColor(RGB(mix(GetRValue(c), GetRValue(under)), mix(GetGValue(c), GetGValue(under)),
                                mix(GetBValue(c), GetBValue(under)))));
    }
}

void TkxSkinMonthCalendar::DrawLineH(Integer X, Integer Y, Integer Length, TColor Color, TCanvas* C) {
    DrawFadingLine(X, Y, Length, Color, C, false);
}

void TkxSkinMonthCalendar::DrawLineV(Integer X, Integer Y, Integer Length, TColor Color, TCanvas* C) {
    DrawFadingLine(X, Y, Length, Color, C, true);
}

void TkxSkinMonthCalendar::DrawFrame(const TRect& R, TCanvas* C) {
    if (Skinned()) {
        // When the skin draws the face, the font takes the pressed colour for the day number that
        // DrawCalendar writes next; DrawCalendar sets the colour back after that cell. Without the
        // record, or if the face is not drawn, a plain outline follows.
        if (auto* rec = FSD.Record<TkxDataSkinButtonControl>("resizebutton");
            rec && SkinRenderer().SkinFace(C, FSD, rec, kxfsPressed, R)) {
            C->Font()->SetColor(rec->DownFontColor);
            return;
        }
    }
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetColor(Skinned() ? CalActiveFontColor : Font()->Color());
    C->Rectangle(R);
}

Integer TkxSkinMonthCalendar::WeekNumberOfRow(Integer Row) const {
    const Integer offset = GetMonthOffset(), days = DaysThisMonth();
    Word y, m, d;
    DecodeDate(FDate, y, m, d);
    const TDateTime day1 = EncodeDate(y, m, 1);
    // No week has the number -2, so the first row can never count as a repeat. The loop walks from
    // row 1 because a row's number may depend on the one before it.
    Integer remembered = -2, n = 0;
    for (Integer r = 1; r <= Row; ++r) {
        const Integer first = offset + (r - 1) * 7;
        // A row without a day of this month gets 0, for which DrawCalendar writes no number.
        if (first + 6 < 1 || first > days) {
            n = 0;
            continue;
        }
        // Day d of the month has the date day1 + d - 1, so day1 + first is the day after the row's
        // first cell.
        if (FFirstDayOfWeek == Sun) {
            // A Sunday-first row holds one Monday, whose ISO week it is,
            // even when that Monday lies in the next month.
            n = KXWeekNumber(day1 + first);
        } else {
            // The row is numbered by its first day that lies in this month.
            n = KXWeekNumber(day1 + (std::max(first, 1) - 1));
            // With Saturday first and the 1st on a Monday, row 1 is numbered by that Monday and
            // row 2 by Saturday the 6th, which is in the same ISO week. The repeat is raised by
            // one, and the next row compares against the raised number.
            if (n == remembered) n = std::min(remembered + 1, 52);
        }
        remembered = n;
    }
    return n;
}

// Besides painting, this stores BottomOffset, CellW, BevelTop and CellH, from which
// DayNumFromPoint and MouseUp work out what was clicked. The mouse therefore follows the layout
// last painted.
void TkxSkinMonthCalendar::DrawCalendar(TCanvas* C) {
    TRect R = GridArea(false);
    C->Font()->Assign(DefaultFont());
    if (FShowToday) {
        // Measured before anything else is placed, because the height of the day rows depends on
        // what the today line leaves.
        BottomOffset = C->TextHeight("Wq") + 5;
        R.Bottom -= BottomOffset;
    } else {
        BottomOffset = 0;
    }
    C->Brush()->SetStyle(bsClear);
    const bool skinned = Skinned();

    const String title = FormatDateTime("MMMM, YYYY", FDate);
    C->Font()->SetStyle(C->Font()->Style() + fsBold);
    if (skinned) C->Font()->SetColor(CalFontColor);
    C->TextOut(Width() / 2 - C->TextWidth(title) / 2, R.Top + 2, title);

    // Seven columns share the width less 2 pixels: a width of 200 gives cells of 28, and the
    // remainder stays free at the right.
    CellW = (RectWidth(R) - 2) / 7;
    if (skinned) C->Font()->SetColor(CalActiveFontColor);
    for (Integer i = 0; i < 7; ++i) {
        // The names start at Sunday, so with Monday first the index runs 1 to 6 and then wraps to
        // 0.
        const String name = KXWeekdayCaption(
            FormatSettings().ShortDayNames[size_t((Integer(FFirstDayOfWeek) + i) % 7)], FIsChina);
        C->TextOut(R.Left + 1 + i * CellW + CellW / 2 - C->TextWidth(name) / 2, R.Top + 33, name);
    }
    BevelTop = R.Top + 33 + C->TextHeight("Wq") + 1;
    DrawLineH(R.Left, BevelTop, RectWidth(R), C->Font()->Color(), C);
    if (FWeekNumbers) DrawLineV(R.Left, BevelTop, R.Bottom - BevelTop, C->Font()->Color(), C);

    TFontStyles style = C->Font()->Style();
    if (FBoldDays) style = style + fsBold;
    else style = style - fsBold;
    C->Font()->SetStyle(style);
    if (FShowToday) {
        // The today line has its own colour; the previous one is put back so that an unskinned
        // calendar writes its days in the font's colour.
        const TColor keep = C->Font()->Color();
        C->Font()->SetColor(CalFontColor);
        C->TextOut(R.Left, R.Bottom + 2, KXTodayStr + " " + DateToStr(Now(), FormatSettings()));
        C->Font()->SetColor(keep);
    }

    // Six rows hold any month: even with day 1 in the last column, the sixth row reaches day 36.
    CellH = (R.Bottom - BevelTop - 4) / 6;
    if (skinned) C->Font()->SetColor(CalFontColor);
    Word y, m, selected;
    DecodeDate(FDate, y, m, selected);
    const Integer offset = GetMonthOffset(), days = DaysThisMonth();
    for (Integer r = 0; r <= 6; ++r) {
        Integer x = R.Left + 1;
        // yb is the bottom edge of the row, so row 1 starts 3 pixels below the line. Row 0 lies
        // above that and shows no days.
        const Integer yb = BevelTop + 3 + r * CellH;
        const Integer first = offset + (r - 1) * 7;
        if (FWeekNumbers && r > 0) {
            if (const Integer n = WeekNumberOfRow(r); n > 0) {
                const String t = IntToStr(n);
                C->Font()->SetColor(CalActiveFontColor);
                // Centred one cell to the left of the first column, in the strip that GridArea
                // leaves free for the week numbers.
                C->TextOut(x + CellW / 2 - C->TextWidth(t) / 2 - CellW - 2, yb - CellH / 2 - C->TextHeight(t) / 2, t);
                C->Font()->SetColor(CalFontColor);
            }
        }
        for (Integer c = 0; c < 7; ++c) {
            const Integer d = first + c;
            const bool shown = r > 0 && d >= 1 && d <= days;
            const String t = shown ? IntToStr(d) : String();
            if (shown && d == selected) {
                C->Font()->SetStyle(C->Font()->Style() + fsBold);
                DrawFrame(Rect(x, yb - CellH, x + CellW, yb), C);
                // Drawing the frame may have changed the brush; a clear one keeps the number's
                // background from covering the frame.
                C->Brush()->SetStyle(bsClear);
            } else {
                C->Font()->SetStyle(C->Font()->Style() - fsBold);
            }
            if (!t.empty()) C->TextOut(x + CellW / 2 - C->TextWidth(t) / 2, yb - CellH / 2 - C->TextHeight(t) / 2, t);
            // Ends the colour DrawFrame may have set for the selected day, so that it does not run
            // on into the following cells.
            if (skinned) C->Font()->SetColor(CalFontColor);
            x += CellW;
        }
    }
}

// ---- mouse ----

Word TkxSkinMonthCalendar::DayNumFromPoint(Integer X, Integer Y) const {
    // The result is 0 for a point that is on no day: outside the grid, in the today line or in a
    // blank cell.
    const TRect R = GridArea(true);
    if (!PtInRect(R, Point(X, Y))) return 0;
    const Integer offset = GetMonthOffset(), days = DaysThisMonth();
    for (Integer r = 0; r <= 6; ++r) {
        // The cells are computed by the same formulas as in DrawCalendar, and the two have to
        // change together or clicks would pick a neighbouring day.
        const Integer yb = BevelTop + 3 + r * CellH;
        for (Integer c = 0; c < 7; ++c) {
            const Integer x = R.Left + 1 + c * CellW;
            if (!PtInRect(Rect(x, yb - CellH, x + CellW, yb), Point(X, Y))) continue;
            const Integer d = offset + c + (r - 1) * 7;
            // Row 0 needs no test of its own: the month offset is at most 1, so its last cell
            // comes to 1 + 6 - 7 = 0 at most.
            return d >= 1 && d <= days ? Word(d) : Word(0);
        }
    }
    return 0;
}

void TkxSkinMonthCalendar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinPanel::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (const Word d = DayNumFromPoint(X, Y); d != 0) {
        Word y, m, old;
        DecodeDate(FDate, y, m, old);
        // The date is set before the event, so a handler reads the day just clicked. The new value
        // carries no time of day.
        SetDate(EncodeDate(y, m, d));
        if (OnNumberClick) OnNumberClick(this);
    }
    // The grid ends where the today line begins, so a point lies in one of them at most. This one
    // sets the current time as well as the date.
    if (FShowToday && Y > GridArea(false).Bottom - BottomOffset) {
        SetDate(Now());
        if (OnNumberClick) OnNumberClick(this);
    }
}

} // namespace kx
