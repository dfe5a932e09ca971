/*
 * Checks the month calendar against dates worked out with std::chrono and by clicking on it. The
 * free functions give the expected weekday, month length and ISO week, and the tests turn these
 * into the column, day or week number that the control should show. The fixture creates the
 * calendar and counts its two click events. CellCentre reads sizes that the control stores while
 * drawing, so a test drains the message queue after a change and before it aims at a cell. Further
 * tests look at single pixels to check the fading line and the colours taken from skin data.
 */
#include "controls/RangeTestSupport.h"

#include <chrono>
#include <cmath>

#include "boxcontrols/SkinBoxCtrls.h"
#include "boxcontrols/kxcalendar.h"

namespace kx::test {
namespace {

namespace chr = std::chrono;

// The calendar rules, worked out apart from the library.
unsigned WeekdayOf(int y, unsigned m, unsigned d) { // 0 Sunday .. 6 Saturday
    return chr::weekday{chr::sys_days{chr::year{y} / chr::month{m} / chr::day{d}}}.c_encoding();
}
// Leap years come from the library's calendar: February has 29 days in 2000 and 28 in 1900.
unsigned LastDayOf(int y, unsigned m) {
    return unsigned(chr::year_month_day_last{chr::year{y}, chr::month_day_last{chr::month{m}}}.day());
}
// ISO 8601: the week of the Thursday of a Monday-to-Sunday week.
int IsoWeek(chr::sys_days day) {
    const chr::weekday wd{day};
    // Subtracting weekdays gives 0 to 6 and never a negative number, so this goes back to Monday
    // and then on to Thursday. Sunday 31 December 2023 goes back six days to the 25th and on to
    // Thursday the 28th.
    const chr::sys_days thursday = day - (wd - chr::Monday) + chr::days{3};
    const chr::year y = chr::year_month_day{thursday}.year();
    const chr::sys_days jan1{y / chr::January / 1};
    // Whole weeks since 1 January, counted from one. 28 December 2023 is 361 days after 1 January;
    // 361 / 7 is 51, so the week is 52.
    return int((thursday - jan1).count() / 7 + 1);
}
chr::sys_days SysDay(int y, unsigned m, int d) { // d may lie outside the month
    // Counting in days from the first of the month lets d run over either end: day 0 is the last
    // day of the month before, and day 32 of December is 1 January.
    return chr::sys_days{chr::year{y} / chr::month{m} / chr::day{1}} + chr::days{d - 1};
}

class MonthCalendar : public RangeFixture {
protected:
    // How often OnClick and OnNumberClick have fired. Tests set them back to zero just before the
    // action they measure.
    int Clicks = 0, Numbers = 0;

    TkxSkinMonthCalendar* NewCalendar(TDateTime date, TkxDaysOfWeek first = Sun) {
        auto* c = new TkxSkinMonthCalendar(Form);
        c->SetDate(date);
        c->SetFirstDayOfWeek(first);
        // The handlers are attached after the setters, so nothing that happens while the calendar
        // is prepared is counted.
        c->OnClick = [this](TObject*) { ++Clicks; };
        c->OnNumberClick = [this](TObject*) { ++Numbers; };
        return Place(c, 10, 10, 210, 170);
    }
    static Word DayOf(TDateTime d) {
        Word y, m, day;
        DecodeDate(d, y, m, day);
        return day;
    }
    // The centre of grid cell (row 1..6, column 0..6) as the last drawing laid it out.
    static TPoint CellCentre(TkxSkinMonthCalendar* c, Integer row, Integer col) {
        TRect r = Rect(0, 0, c->Width(), c->Height());
        c->AdjustClientRect(r);
        // The column of week numbers takes an eighth of the width from the left, which moves every
        // day column to the right.
        if (c->WeekNumbers()) r.Left += c->Width() / 8;
        // The lower edge of the row, counted from one. With BevelTop 40 and CellH 20, row 2 ends
        // at 83 and its centre lies at 73.
        const Integer bottom = c->BevelTop + 3 + row * c->CellH;
        return Point(r.Left + 1 + col * c->CellW + c->CellW / 2, bottom - c->CellH / 2);
    }
    void ClickButton(TkxSkinMonthCalendar* c, Integer index) {
        // The button's position is relative to the calendar, so the click goes to the calendar at
        // the button's centre, as a user's would.
        TControl* b = c->FBtns[index];
        ClickAt(c, b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
        PumpUntilIdle();
    }
};

TEST_F(MonthCalendar, DayOneStandsInRowOneUnderItsWeekdayForEveryFirstDay) {
    // The list covers a century year that is a leap year and one that is not, and the years 1761
    // and 9999, beyond which the buttons do not step.
    const std::pair<int, unsigned> months[] = {{2024, 2}, {2023, 12}, {2000, 2}, {1900, 2}, {2026, 9},
                                               {1761, 1}, {9999, 12}, {2021, 8}, {2015, 11}};
    for (auto [y, m] : months)
        for (int first = 0; first < 7; ++first) {
            SCOPED_TRACE(::testing::Message() << y << "-" << m << " first day " << first);
            auto* c = NewCalendar(EncodeDate(Word(y), Word(m), 1), TkxDaysOfWeek(first));
            // Adding 7 first keeps the unsigned difference from wrapping below zero. A Sunday (0)
            // in weeks that start on Saturday (6) gives (0 + 7 - 6) % 7, column 1.
            const int column = int(WeekdayOf(y, m, 1) + 7 - unsigned(first)) % 7;
            // The offset is the day number that falls on column 0 of the first row. February 2024
            // starts on a Thursday, column 4 with Sunday first, so the offset is -3, and -3 + 4
            // gives day 1.
            EXPECT_EQ(c->GetMonthOffset(), 1 - column);
            EXPECT_EQ(c->DaysThisMonth(), Integer(LastDayOf(y, m)));
            delete c;
        }
}

TEST_F(MonthCalendar, AClickOnACellSelectsItsDayAndBlankCellsDoNothing) {
    const std::pair<int, unsigned> months[] = {{2024, 2}, {2023, 12}, {2026, 5}};
    for (auto [y, m] : months)
        for (TkxDaysOfWeek first : {Sun, Mon, Sat}) {
            SCOPED_TRACE(::testing::Message() << y << "-" << m << " first day " << int(first));
            auto* c = NewCalendar(EncodeDate(Word(y), Word(m), 15), first);
            const int column1 = int(WeekdayOf(y, m, 1) + 7 - unsigned(first)) % 7;
            for (Integer row = 1; row <= 6; ++row)
                for (Integer col = 0; col < 7; col += 3) {
                    // Can fall outside the month. For February 2024 with Sunday first, row 1
                    // column 3 gives 0 and row 5 column 6 gives 31, both blank cells, while row 1
                    // column 6 gives the 3rd.
                    const int day = (row - 1) * 7 + col - column1 + 1;
                    const bool inMonth = day >= 1 && day <= int(LastDayOf(y, m));
                    // Back to the 15th before each click, so that a blank cell has a known date to
                    // leave alone.
                    c->SetDate(EncodeDate(Word(y), Word(m), 15));
                    PumpUntilIdle();
                    // Cleared after the date is set and drawn, so only the click below is counted.
                    Numbers = 0;
                    const TPoint p = CellCentre(c, row, col);
                    ClickAt(c, p.X, p.Y);
                    EXPECT_EQ(DayOf(c->Date()), inMonth ? day : 15) << "row " << row << " col " << col;
                    // A click on the day already selected counts too: in December 2023 with
                    // Saturday first, row 3 column 6 is the 15th itself.
                    EXPECT_EQ(Numbers, inMonth ? 1 : 0);
                }
            Away();
            delete c;
        }
}

TEST_F(MonthCalendar, WeekNumbersAreIsoWeeksAndNoSundayFirstRowRepeatsTheOneAbove) {
    const std::pair<int, unsigned> months[] = {{2023, 12}, {2020, 12}, {2021, 1}, {2026, 3}, {2027, 1}, {2015, 2}};
    for (auto [y, m] : months)
        for (TkxDaysOfWeek first : {Sun, Mon}) {
            SCOPED_TRACE(::testing::Message() << y << "-" << m << " first day " << int(first));
            auto* c = NewCalendar(EncodeDate(Word(y), Word(m), 1), first);
            const int column1 = int(WeekdayOf(y, m, 1) + 7 - unsigned(first)) % 7;
            // No week has the number -1, so the first row has nothing to clash with.
            int above = -1;
            for (Integer row = 1; row <= 6; ++row) {
                const int firstCell = (row - 1) * 7 - column1 + 1;
                // The row has a day if its last cell reaches the 1st and its first cell is not
                // past the month's end.
                const bool anyDay = firstCell + 6 >= 1 && firstCell <= int(LastDayOf(y, m));
                // Either way the row's Monday names its week: column 1 with
                // Sunday first, column 0 with Monday first.
                const int monday = firstCell + (first == Sun ? 1 : 0);
                // A row without any day of the month reports 0. The Monday may lie in the next
                // month, which SysDay allows for.
                const int expected = anyDay ? IsoWeek(SysDay(y, m, monday)) : 0;
                EXPECT_EQ(c->WeekNumberOfRow(row), expected) << "row " << row;
                if (anyDay) {
                    EXPECT_NE(expected, above) << "row " << row;
                }
                above = anyDay ? expected : -1;
            }
            delete c;
        }
    // December 2023, Sunday first, ends on a row holding only Sunday the 31st.
    auto* c = NewCalendar(EncodeDate(2023, 12, 1), Sun);
    // The first falls on column 5, so row 5 starts at day 24 and its Monday, the 25th, is in week
    // 52. Row 6 starts at day 31, and its Monday is 1 January 2024, in week 1.
    EXPECT_EQ(c->WeekNumberOfRow(5), 52);
    EXPECT_EQ(c->WeekNumberOfRow(6), 1);
}

TEST_F(MonthCalendar, TheButtonsStepMonthsAndYearsWithinTheCalendarsYears) {
    struct Case {
        int Y, M, D;
        Integer Button; // 0 previous month, 1 next month, 2 previous year, 3 next year
        int EY, EM, ED;
    } cases[] = {
        {2024, 1, 31, 1, 2024, 2, 29}, {2023, 1, 31, 1, 2023, 2, 28}, {2000, 12, 15, 1, 2001, 1, 15},
        {2000, 1, 15, 0, 1999, 12, 15}, {2024, 3, 31, 0, 2024, 2, 29}, {2012, 2, 29, 3, 2013, 2, 28},
        {2012, 2, 29, 2, 2011, 2, 28}, {1761, 6, 1, 2, 1761, 6, 1},    {9999, 6, 1, 3, 9999, 6, 1},
        {9999, 12, 31, 1, 9999, 12, 31}, {1761, 1, 1, 0, 1761, 1, 1},  {1762, 1, 10, 0, 1761, 12, 10},
        {9998, 12, 10, 1, 9999, 1, 10},
    };
    auto* c = NewCalendar(EncodeDate(2000, 1, 1));
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.Y << "-" << k.M << "-" << k.D << " button " << k.Button);
        // Noon; before 1900 the time of day counts away from zero.
        auto noon = [](TDateTime d) { return d >= 0 ? d + 0.5 : d - 0.5; };
        c->SetDate(noon(EncodeDate(Word(k.Y), Word(k.M), Word(k.D))));
        PumpUntilIdle();
        // Cleared after the date is set, so that only the button's own events are counted.
        Clicks = Numbers = 0;
        ClickButton(c, k.Button);
        // A step beyond 1761 or 9999 is refused and leaves the date as it was, noon included. A
        // step that succeeds keeps the day where it can and otherwise takes the month's last: 31
        // January 2024 goes to 29 February.
        const bool moved = k.EY != k.Y || k.EM != k.M || k.ED != k.D;
        const TDateTime expected = EncodeDate(Word(k.EY), Word(k.EM), Word(k.ED));
        EXPECT_DOUBLE_EQ(c->Date(), moved ? expected : noon(expected)) << "a step drops the time of day";
        // The button reports a click even when the date could not move, and never a click on a
        // day.
        EXPECT_EQ(Clicks, 1);
        EXPECT_EQ(Numbers, 0);
    }
    Away();
}

TEST_F(MonthCalendar, FadingLinesFadeOverAQuarterAtEachEndAndShortOnesDrawSolid) {
    struct Case {
        Integer Length;
        std::vector<int> Alpha;
    } cases[] = {
        {1, {255}},
        {2, {255, 255}},
        {3, {255, 255, 255}},
        {4, {0, 255, 255, 0}},
        {8, {0, 128, 255, 255, 255, 255, 128, 0}},
        {12, {0, 85, 170, 255, 255, 255, 255, 255, 255, 170, 85, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Length);
        // At length 12 a quarter is 3 pixels, so alpha climbs 0, 85, 170 and then stays at 255
        // until the mirrored descent. At length 8 the middle step is 127.5, given as 128. Below
        // length 4 the quarter is zero whole pixels and nothing fades.
        for (Integer i = 0; i < k.Length; ++i) EXPECT_EQ(int(KXFadeAlpha(i, k.Length)), k.Alpha[size_t(i)]) << i;
    }
}

TEST_F(MonthCalendar, TheLineUnderTheDayNamesFadesInFromTheBackground) {
    auto* c = NewCalendar(EncodeDate(2024, 5, 8));
    TRect r = Rect(0, 0, c->Width(), c->Height());
    c->AdjustClientRect(r);
    // Sampled one pixel below the line, where only the background shows.
    const COLORREF face = At(c, r.Left + 2, c->BevelTop + 1);
    const COLORREF ink = ColorToRGB(c->DefaultFont()->Color());
    // If the two colours were equal, the checks below would pass without a line being drawn.
    ASSERT_NE(face, ink);
    EXPECT_EQ(At(c, r.Left, c->BevelTop), face) << "the first pixel has alpha 0";
    EXPECT_EQ(At(c, r.Left + RectWidth(r) / 2, c->BevelTop), ink);
    EXPECT_EQ(At(c, r.Right - 1, c->BevelTop), face) << "the last pixel has alpha 0";
}

TEST_F(MonthCalendar, WithTodayShownAClickAnywhereInTheStripSelectsToday) {
    auto* c = NewCalendar(EncodeDate(2001, 3, 4));
    c->SetShowToday(true);
    PumpUntilIdle();
    // The strip has to have a height, or the clicks four pixels above the lower edge would land in
    // the grid.
    ASSERT_GT(c->BottomOffset, 0);
    for (Integer x : {3, c->Width() / 2, c->Width() - 4}) {
        c->SetDate(EncodeDate(2001, 3, 4));
        Numbers = 0;
        ClickAt(c, x, c->Height() - 4);
        // Both sides are cut to whole days, as only the date matters here and not the time of day.
        EXPECT_EQ(std::floor(c->Date()), std::floor(double(kx::Date()))) << x;
        EXPECT_EQ(Numbers, 1);
    }
    Away();
}

TEST_F(MonthCalendar, TheTextColoursComeFromTheSkinsStandardLabelWhenItHasOne) {
    struct Case {
        const char* Name;
        int Label; // 0 none, 1 a standard label record, 2 a record of another class
        TColor Font, Active;
    } cases[] = {
        {"standard label", 1, RGB(10, 20, 30), RGB(200, 0, 0)},
        {"another class: the control's font colour", 2, RGB(1, 2, 3), RGB(1, 2, 3)},
        {"none: the colours stay", 0, RGB(7, 7, 7), RGB(8, 8, 8)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        auto* sd = NewSkin(Form);
        if (k.Label == 1) {
            auto r = std::make_unique<TkxDataSkinStdLabelControl>("stdlabel");
            r->FontColor = RGB(10, 20, 30);
            r->ActiveFontColor = RGB(200, 0, 0);
            // The list takes over the record, so r is empty after this.
            sd->CtrlList.push_back(std::move(r));
        } else if (k.Label == 2) {
            // A record under the same name but of another class is found yet holds no label
            // colours, so both colours fall back to the control's font.
            AddRecord(sd, "stdlabel", stage::kNine);
        }
        auto* c = NewCalendar(EncodeDate(2026, 5, 8));
        c->Font()->SetColor(RGB(1, 2, 3));
        // These two differ from the font colour and from the record's colours, so each result
        // shows which source it came from. They are set before the skin data, which may then
        // overwrite them.
        c->CalFontColor = RGB(7, 7, 7);
        c->CalActiveFontColor = RGB(8, 8, 8);
        c->SetSkinData(sd);
        EXPECT_EQ(c->CalFontColor, k.Font);
        EXPECT_EQ(c->CalActiveFontColor, k.Active);
        delete c;
        delete sd;
    }
}

TEST_F(MonthCalendar, TheSelectedDayIsMarkedWithThePressedResizeButtonOrOutlined) {
    auto* sd = NewSkin(Form);
    AddRecord(sd, "panel", stage::kNine);
    auto b = std::make_unique<TkxDataSkinButtonControl>("resizebutton");
    b->PictureIndex = 0;
    b->SkinRect = stage::kNine.SkinRect;
    b->LTPoint = stage::kNine.LT;
    b->RTPoint = stage::kNine.RT;
    b->LBPoint = stage::kNine.LB;
    b->RBPoint = stage::kNine.RB;
    b->ClRect = stage::kNine.Cl;
    // The pressed picture starts at (14, 14), and the pixel found there identifies it in the last
    // check.
    b->DownSkinRect = Rect(14, 14, 28, 26);
    sd->CtrlList.push_back(std::move(b));

    // 8 May 2026 is a Friday: Sunday first, its cell is row 2, column 5.
    ASSERT_EQ(WeekdayOf(2026, 5, 8), 5u);
    auto* plain = NewCalendar(EncodeDate(2026, 5, 8));
    const TPoint p = CellCentre(plain, 2, 5);
    // From the centre back to the cell's upper left corner. The height is taken as CellH - CellH /
    // 2 because halving rounds down: with a height of 19 the centre lies 9 above the lower edge,
    // and the top another 10 above that.
    const TPoint corner = Point(p.X - plain->CellW / 2, p.Y - (plain->CellH - plain->CellH / 2));
    EXPECT_EQ(At(plain, corner.X, corner.Y), ColorToRGB(plain->Font()->Color())) << "built in: an outline";
    delete plain;

    auto* c = NewCalendar(EncodeDate(2026, 5, 8));
    c->SetSkinData(sd);
    PumpUntilIdle();
    // Worked out again rather than reused, because the skin can change the sizes from which the
    // cells are laid out.
    const TPoint q = CellCentre(c, 2, 5);
    const TPoint skinCorner = Point(q.X - c->CellW / 2, q.Y - (c->CellH - c->CellH / 2));
    EXPECT_EQ(At(c, skinCorner.X, skinCorner.Y), CodedPixel(14, 14)) << "the pressed look's corner";
    delete c;
}

TEST_F(MonthCalendar, BoldDaysChangesOnlyTheTodayLine) {
    auto* c = NewCalendar(EncodeDate(2026, 5, 8));
    c->SetShowToday(true);
    PumpUntilIdle();
    // Copies a band of the calendar, row by row, from top up to but not including bottom.
    auto grab = [&](Integer top, Integer bottom) {
        std::vector<COLORREF> px;
        const TSnapshot s = SnapshotScreen();
        for (Integer y = top; y < bottom; ++y)
            for (Integer x = 0; x < c->Width(); ++x) px.push_back(s.ColorAt(kFormX + c->Left() + x, kFormY + c->Top() + y));
        return px;
    };
    const Integer gridBottom = c->Height() - c->BottomOffset;
    // Both bands are taken before the switch, to be compared with the same bands after it.
    const auto grid = grab(0, gridBottom), today = grab(gridBottom, c->Height());
    c->SetBoldDays(true);
    PumpUntilIdle();
    // Compared inside EXPECT_TRUE so that a failure does not print long lists of pixels.
    EXPECT_TRUE(grab(0, gridBottom) == grid);
    EXPECT_FALSE(grab(gridBottom, c->Height()) == today);
}

TEST_F(MonthCalendar, TodayDefaultSetsTodayAtOnce) {
    // A date long past, so the change to today cannot go unnoticed.
    auto* c = NewCalendar(EncodeDate(2001, 3, 4));
    c->SetTodayDefault(true);
    EXPECT_EQ(std::floor(c->Date()), std::floor(double(kx::Date())));
}

} // namespace
} // namespace kx::test
