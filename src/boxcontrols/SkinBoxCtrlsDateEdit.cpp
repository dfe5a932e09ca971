// The date edit with its drop-down month calendar.
#include <algorithm>

#include "boxcontrols/SkinBoxCtrlsValueEdits.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// The first day, month or year letter in the format decides the order, so "dd.mm.yyyy" gives
// kxdoDMY. A format without such a letter, the empty one included, counts as month first.
TkxDateOrder GetDateOrder(const String& Format) {
    for (char c : Format) {
        switch (c) {
        case 'd': case 'D': return kxdoDMY;
        case 'm': case 'M': return kxdoMDY;
        case 'y': case 'Y': return kxdoYMD;
        default: break;
        }
    }
    return kxdoMDY;
}

namespace datetext {

namespace {
Integer ThisYear() {
    Word y, m, d;
    DecodeDate(Now(), y, m, d);
    return y;
}

// The order of the tests matters: DaysPerMonth is asked after the year and month are known to be
// in range. 29 February passes for 2024 and fails for 2023.
bool ValidDate(Integer D, Integer M, Integer Y) {
    return Y >= 1 && Y <= 9999 && M >= 1 && M <= 12 && D >= 1 && D <= DaysPerMonth(Y, M);
}

// Up to four significant digits: taken while the value so far is below 1000.
bool ScanNumber(const String& S, size_t& I, Integer& N) {
    while (I < S.size() && S[I] == ' ') ++I;
    const size_t start = I;
    N = 0;
    while (I < S.size() && S[I] >= '0' && S[I] <= '9' && N < 1000) N = N * 10 + (S[I++] - '0');
    return I > start;
}

// Steps over leading blanks even when no separator follows, so a caller that wants its old
// position back has to keep it. An empty DateSeparator matches nothing.
bool ScanSeparator(const String& S, size_t& I) {
    while (I < S.size() && S[I] == ' ') ++I;
    const String& sep = FormatSettings().DateSeparator;
    if (sep.empty() || S.compare(I, sep.size(), sep) != 0) return false;
    I += sep.size();
    return true;
}

// The fallback for text that does not line up with the format: numbers of free width between
// separators, taken in the given order. The outputs may already be changed when it returns false.
bool ScanDate(const String& S, TkxDateOrder Order, Integer& D, Integer& M, Integer& Y) {
    size_t i = 0;
    Integer n1 = 0, n2 = 0, n3 = 0;
    if (!ScanNumber(S, i, n1) || !ScanSeparator(S, i) || !ScanNumber(S, i, n2)) return false;
    const size_t afterTwo = i;
    if (ScanSeparator(S, i)) {
        if (!ScanNumber(S, i, n3)) return false;
        switch (Order) {
        case kxdoMDY: M = n1, D = n2, Y = n3; break;
        case kxdoDMY: D = n1, M = n2, Y = n3; break;
        case kxdoYMD: Y = n1, M = n2, D = n3; break;
        }
        // The year may have been typed short, as in "5/3/24", and is completed before the range
        // check.
        Y = ExpandYear(Y, ThisYear());
    } else {
        // Two numbers are a day and a month of the current year. Year-first order reads them as
        // month, then day, just as month-first order does.
        i = afterTwo;
        Y = ThisYear();
        if (Order == kxdoDMY) D = n1, M = n2;
        else M = n1, D = n2;
    }
    // One closing separator is allowed after a third number, so "12/31/24/" passes. "12/31/" has
    // already failed above, where a third number was expected. Other trailing text, blanks aside,
    // rejects the date.
    const size_t beforeLast = i;
    if (!ScanSeparator(S, i)) i = beforeLast;
    while (i < S.size() && S[i] == ' ') ++i;
    return i == S.size() && ValidDate(D, M, Y);
}

// Reads the run of Letter in the upper-cased format from Text by position;
// false when the format has no such letter.
bool ReadField(const String& UFormat, const String& Text, char Letter, Integer& Value) {
    const size_t at = UFormat.find(Letter);
    if (at == String::npos) return false;
    String digits;
    for (size_t p = at; p < UFormat.size() && UFormat[p] == Letter && p < Text.size() && digits.size() < 20; ++p)
        if (Text[p] != ' ') digits += Text[p];
    // A blank or unreadable run becomes -1. For a month or day this fails ValidDate and sends
    // ScanDateStr on to ScanDate.
    if (digits.empty() || !TryStrToInt(digits, Value)) Value = -1;
    return true;
}
} // namespace

bool FourDigitYear() { return UpperCase(FormatSettings().ShortDateFormat).find("YYYY") != String::npos; }

// Fields have fixed, padded widths whatever the system format looks like: "d.m.yyyy" gives
// "DD/MM/YYYY". The positions must agree with DefaultMask, because ReadField picks the digits out
// of the text by position.
String DefaultFormat() {
    const bool four = FourDigitYear();
    switch (GetDateOrder(FormatSettings().ShortDateFormat)) {
    case kxdoDMY: return four ? "DD/MM/YYYY" : "DD/MM/YY";
    case kxdoYMD: return four ? "YYYY/MM/DD" : "YY/MM/DD";
    case kxdoMDY: break;
    }
    return four ? "MM/DD/YYYY" : "MM/DD/YY";
}

String DefaultMask() {
    const bool four = FourDigitYear();
    // With a two-digit year the three fields are equally wide, so one mask serves the three
    // orders. A four-digit year needs its own mask when it comes first.
    if (!four) return "!99/99/99;1; ";
    return GetDateOrder(FormatSettings().ShortDateFormat) == kxdoYMD ? "!9999/99/99;1; " : "!99/99/9999;1; ";
}

// Completes a short year into the hundred years that begin 60 years before ThisYear. For 2025 the
// pivot is 1965: 65 becomes 1965, while 64 becomes 1964, falls below the pivot and ends as 2064.
// Years from 100 up are returned as they are.
Integer ExpandYear(Integer Year, Integer ThisYear) {
    if (Year >= 100) return Year;
    const Integer pivot = ThisYear - 60;
    Year += (pivot / 100) * 100;
    if (Year < pivot) Year += 100;
    return Year;
}

// Reads by position first, then by separators. With "MM/DD/YYYY", the text "1/2/2024" yields "1/"
// as its month, which is no number, so ScanDate reads it as 2 January 2024.
bool ScanDateStr(const String& Format, const String& Text, Integer& D, Integer& M, Integer& Y) {
    const String uf = UpperCase(Format);
    // These values stand for fields the format lacks: the first of the month and the current year.
    // Month 0 is invalid on purpose, so text longer than the format, which skips the reading by
    // position, goes on to ScanDate.
    M = 0, D = 1, Y = ThisYear();
    if (Text.size() <= uf.size()) {
        ReadField(uf, Text, 'M', M);
        ReadField(uf, Text, 'D', D);
        ReadField(uf, Text, 'Y', Y);
    }
    Y = ExpandYear(Y, ThisYear());
    if (ValidDate(D, M, Y)) return true;
    return ScanDate(Text, GetDateOrder(Format), D, M, Y);
}

// Returns 0 for empty or unreadable text, the same value DropDown takes as no date. A successful
// scan keeps the year within 1 to 9999, so the Word casts lose nothing.
TDateTime MyStrToDate(const String& Text) {
    if (Text.empty()) return 0;
    Integer d = 0, m = 0, y = 0;
    TDateTime date = 0;
    if (!ScanDateStr(DefaultFormat(), Text, d, m, y)) return 0;
    if (!TryEncodeDate(Word(y), Word(m), Word(d), date)) return 0;
    return date;
}

String DateToText(TDateTime Date) { return FormatDateTime(DefaultFormat(), Date); }

} // namespace datetext

KX_PUBLISHED(TkxSkinDateEdit, KX_VALUE_EDIT_PROPS(TkxSkinDateEdit),
             Prop("Text", &TkxSkinDateEdit::Text, &TkxSkinDateEdit::SetText),
             Prop("AlphaBlend", &TkxSkinDateEdit::AlphaBlend, &TkxSkinDateEdit::SetAlphaBlend),
             Prop("AlphaBlendValue", &TkxSkinDateEdit::AlphaBlendValue, &TkxSkinDateEdit::SetAlphaBlendValue),
             Prop("CalendarAlphaBlend", &TkxSkinDateEdit::CalendarAlphaBlend, &TkxSkinDateEdit::SetCalendarAlphaBlend)
                 .Default(false),
             Prop("CalendarAlphaBlendAnimation", &TkxSkinDateEdit::CalendarAlphaBlendAnimation,
                  &TkxSkinDateEdit::SetCalendarAlphaBlendAnimation)
                 .Default(false),
             Prop("CalendarAlphaBlendValue", &TkxSkinDateEdit::CalendarAlphaBlendValue,
                  &TkxSkinDateEdit::SetCalendarAlphaBlendValue)
                 .Default(Byte(0)),
             Prop("Date", &TkxSkinDateEdit::Date, &TkxSkinDateEdit::SetDate),
             Prop("TodayDefault", &TkxSkinDateEdit::TodayDefault, &TkxSkinDateEdit::SetTodayDefault).Default(false),
             Prop("CalendarWidth", &TkxSkinDateEdit::CalendarWidth, &TkxSkinDateEdit::SetCalendarWidth).Default(200),
             Prop("CalendarHeight", &TkxSkinDateEdit::CalendarHeight, &TkxSkinDateEdit::SetCalendarHeight)
                 .Default(150),
             Prop("CalendarFont", &TkxSkinDateEdit::CalendarFont, &TkxSkinDateEdit::SetCalendarFont),
             Prop("CalendarBoldDays", &TkxSkinDateEdit::CalendarBoldDays, &TkxSkinDateEdit::SetCalendarBoldDays)
                 .Default(false),
             Prop("CalendarUseSkinFont", &TkxSkinDateEdit::CalendarUseSkinFont,
                  &TkxSkinDateEdit::SetCalendarUseSkinFont),
             Prop("CalendarSkinDataName", &TkxSkinDateEdit::CalendarSkinDataName,
                  &TkxSkinDateEdit::SetCalendarSkinDataName),
             Prop("FirstDayOfWeek", &TkxSkinDateEdit::FirstDayOfWeek, &TkxSkinDateEdit::SetFirstDayOfWeek).Default(Sun),
             Prop("WeekNumbers", &TkxSkinDateEdit::WeekNumbers, &TkxSkinDateEdit::SetWeekNumbers).Default(false),
             Prop("ShowToday", &TkxSkinDateEdit::ShowToday, &TkxSkinDateEdit::SetShowToday).Default(false),
             Event("OnDateChange", &TkxSkinDateEdit::OnDateChange));

KX_REGISTER_CLASSES(TkxSkinDateEdit)

KX_BEGIN_MESSAGE_MAP(TkxPopupCalendar)
KX_MESSAGE(WM_MOUSEACTIVATE, WMMouseActivate)
KX_END_MESSAGE_MAP

KX_BEGIN_MESSAGE_MAP(TkxSkinDateEdit)
KX_END_MESSAGE_MAP

// ---- the pop-up calendar ----

TkxPopupCalendar::TkxPopupCalendar(TComponent* AOwner) : TkxSkinMonthCalendar(AOwner) {
    SetEditPopupStyle(this);
}

void TkxPopupCalendar::CreateParams(TCreateParams& Params) {
    TkxSkinMonthCalendar::CreateParams(Params);
    SetEditPopupParams(Params);
}

// The click still reaches the calendar, but its window is not activated by it, so the edit can
// stay active while a day is picked.
void TkxPopupCalendar::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }

// ---- the date edit ----

TkxSkinDateEdit::TkxSkinDateEdit(TComponent* AOwner) : TkxSkinCustomEdit(AOwner) {
    SetEditMask(datetext::DefaultMask());
    SetButtonMode(true);
    SetSkinDataName("buttonedit");
    FMonthCalendar = new TkxPopupCalendar(this);
    FMonthCalendar->SetVisible(false);
    // While designing, the calendar gets no parent and so stays out of the form being edited.
    if (!ComponentState().Contains(csDesigning)) FMonthCalendar->SetParent(this);
    FMonthCalendar->OnNumberClick = [this](TObject* Sender) { CalendarClick(Sender); };
    // Goes straight to the calendar, so the edit's text stays untouched and OnDateChange does not
    // fire.
    FMonthCalendar->SetDate(0);
    OnButtonClick = [this](TObject* Sender) { ButtonClick(Sender); };
}

TkxSkinDateEdit::~TkxSkinDateEdit() {
    // The calendar's click handler captures this edit, so the calendar goes before the base class
    // is torn down.
    delete FMonthCalendar;
    FMonthCalendar = nullptr;
}

void TkxSkinDateEdit::Loaded() {
    TkxSkinCustomEdit::Loaded();
    // Whatever mask is in place after loading gives way to the one for the current date format. It
    // is set before today's date is written as text.
    SetEditMask(datetext::DefaultMask());
    if (FTodayDefault) SetDate(Now());
}

// Sets the calendar and the text together, then fires OnDateChange even if the date is unchanged.
// StopCheck makes Change return early, so the new text is not parsed back and the event is not
// fired a second time from there.
void TkxSkinDateEdit::SetDate(TDateTime Value) {
    FMonthCalendar->SetDate(Value);
    StopCheck = true;
    // During loading the text is left alone unless today's date is to replace it; the calendar
    // takes the value either way.
    if (!ComponentState().Contains(csLoading) || FTodayDefault) SetText(datetext::DateToText(Value));
    StopCheck = false;
    if (OnDateChange) OnDateChange(this);
}

void TkxSkinDateEdit::SetTodayDefault(bool Value) {
    FTodayDefault = Value;
    if (Value) SetDate(Now());
}

bool TkxSkinDateEdit::IsValidText(const String& Text) const {
    const String& sep = FormatSettings().DateSeparator;
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if ((c >= '0' && c <= '9') || c == FBlanksChar) continue;
        // An empty separator would match at every position and make size() - 1 wrap around, hence
        // the test.
        if (!sep.empty() && Text.compare(i, sep.size(), sep) == 0) {
            // The loop's own increment steps over the separator's last character, so a
            // two-character separator moves i by one here.
            i += sep.size() - 1;
            continue;
        }
        return false;
    }
    Integer d = 0, m = 0, y = 0;
    return datetext::ScanDateStr(datetext::DefaultFormat(), Text, d, m, y);
}

bool TkxSkinDateEdit::IsDateInput() const { return IsValidText(EditText()); }

// ExpandYear turns a half-typed year into a full one, a lone "2" into 2002 when the year is 2025.
// Change therefore asks here whether each year position is filled before it takes the date.
bool TkxSkinDateEdit::YearComplete(const String& Text) const {
    const String uf = UpperCase(datetext::DefaultFormat());
    for (size_t p = uf.find('Y'); p != String::npos && p < uf.size() && uf[p] == 'Y'; ++p)
        if (p >= Text.size() || Text[p] == FBlanksChar) return false;
    return true;
}

// Typing moves the calendar once the text is a complete, valid date. Until then the calendar keeps
// its last date and OnDateChange stays quiet.
void TkxSkinDateEdit::Change() {
    TkxSkinCustomEdit::Change();
    if (StopCheck) return;
    const String text = EditText();
    if (!IsValidText(text) || !YearComplete(text)) return;
    FMonthCalendar->SetDate(datetext::MyStrToDate(text));
    if (OnDateChange) OnDateChange(this);
}

void TkxSkinDateEdit::ValidateEdit() {
    // An incomplete date is left for the user to finish, never an error.
    const String text = EditText();
    Integer pos = 0;
    if (IsMasked() && Modified()) Validate(text, pos);
}

void TkxSkinDateEdit::ButtonClick(TObject*) {
    if (FMonthCalendar->Visible()) CloseUp(false);
    else DropDown();
}

void TkxSkinDateEdit::CalendarClick(TObject*) { CloseUp(true); }

void TkxSkinDateEdit::DropDown() {
    TkxPopupCalendar* cal = FMonthCalendar;
    if (!FTodayDefault) {
        // Remembered for Close, which puts it back when the list is dismissed. If today's date
        // fills in for a missing one below, the remembered value stays 0, so dismissing returns to
        // no date.
        FOldDateValue = cal->Date();
        if (FOldDateValue == 0 && EditText().find(' ') != String::npos) cal->SetDate(Now());
    }
    RECT wr{};
    GetWindowRect(Handle(), &wr);
    TPoint p{wr.Left, wr.Bottom};
    // Opens above the edit when there is no room below. With the edit from 979 to 1000, a calendar
    // 150 high and a screen of 1080, the bottom would be 1150, so the top moves to 829.
    if (p.Y + cal->Height() > Screen()->Height()) p.Y = wr.Top - cal->Height();
    const bool blend = CheckW2KWXP() && FCalendarAlphaBlend;
    if (blend) {
        // Made fully transparent before it is shown, so that it does not flash up opaque ahead of
        // the fade.
        valuetext::SetLayered(cal->Handle(), true);
        SetAlphaBlendTransparent(cal->Handle(), 0);
    }
    cal->SetSkinData(SkinData());
    ShowPopupAt(cal, p);
    if (!blend) return;
    // The pump may free the edit and its calendar: only the window is
    // looked at afterwards.
    const HWND wnd = cal->Handle();
    // Copied while the edit still exists, as the member cannot be read after messages have been
    // pumped.
    const Byte alpha = FCalendarAlphaBlendValue;
    if (FCalendarAlphaBlendAnimation) {
        valuetext::FadeIn(wnd, alpha);
    } else {
        Application()->ProcessMessages();
        if (IsWindow(wnd)) SetAlphaBlendTransparent(wnd, alpha);
    }
}

void TkxSkinDateEdit::CloseUp(bool Accept) { Close(Accept, true); }

// Accept writes the calendar's date into the text; otherwise the date from before the opening
// returns to the calendar, except with FTodayDefault, where none was saved. A hidden calendar ends
// the call at once, so callers need not check and the focus is not moved.
void TkxSkinDateEdit::Close(bool Accept, bool Refocus) {
    TkxPopupCalendar* cal = FMonthCalendar;
    if (!cal->Visible()) return;
    HidePopup(cal);
    if (CheckW2KWXP() && FCalendarAlphaBlend && cal->HandleAllocated()) valuetext::SetLayered(cal->Handle(), false);
    if (Accept) {
        StopCheck = true;
        SetText(datetext::DateToText(cal->Date()));
        if (OnDateChange) OnDateChange(this);
        StopCheck = false;
    } else if (!FTodayDefault) {
        cal->SetDate(FOldDateValue);
    }
    if (Refocus && CanFocus()) SetFocus();
}

void TkxSkinDateEdit::WndProc(TMessage& Message) {
    TkxSkinCustomEdit::WndProc(Message);
    switch (Message.Msg) {
    // A key press closes an open calendar without taking its date, after the base class has
    // handled the key.
    case WM_KEYDOWN: CloseUp(false); break;
    case WM_KILLFOCUS: {
        // Read before Close hides the calendar, because the test further down needs the earlier
        // state.
        const bool shown = FMonthCalendar->Visible();
        const HWND to = reinterpret_cast<HWND>(Message.WParam);
        // The focus is going elsewhere: it is not pulled back.
        if ((shown || !FTodayDefault) && !(FMonthCalendar->HandleAllocated() && to == FMonthCalendar->Handle()))
            Close(false, false);
        // With FTodayDefault, leaving the edit while the calendar is closed rewrites the text from
        // the calendar, so an unfinished entry falls back to the last complete date. OnDateChange
        // is not fired here.
        if (!shown && FTodayDefault) {
            StopCheck = true;
            SetText(datetext::DateToText(FMonthCalendar->Date()));
            StopCheck = false;
        }
        break;
    }
    case CM_CANCELMODE: {
        auto* sender = reinterpret_cast<TControl*>(Message.LParam);
        bool ours = sender == FMonthCalendar;
        // Walks up the parents, so a click on a control inside the calendar counts as the
        // calendar's own and leaves it open. A null sender closes it.
        for (TControl* c = sender; c && !ours; c = c->Parent()) ours = c == FMonthCalendar;
        if (!ours) CloseUp(false);
        break;
    }
    default: break;
    }
}

} // namespace kx
