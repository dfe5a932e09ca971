/*
 * Checks how dates, times and numbers are written and read under two sets of conventions, American
 * and German. A format string uses neutral signs, and the settings passed with it supply the
 * separators, names and nested formats, so a table row pairs one format with two results. Parsing
 * takes the same settings and refuses what does not fit them. Calls without settings use one
 * process-wide set, which the last test replaces and then puts back.
 */
#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

namespace kx::test {
namespace {

// Relies on a default-built object being American: the Us columns expect month first, a
// twelve-hour clock and a dollar sign.
TFormatSettings US() { return TFormatSettings{}; }

// Fields not set here keep their defaults. The short month names are among them, which is why the
// German column also expects "Mar" for mmm.
TFormatSettings German() {
    TFormatSettings fs;
    fs.DateSeparator = ".";
    fs.TimeSeparator = ":";
    // The slash is a placeholder for DateSeparator, so this writes 05.03.2024. The order of the
    // fields also tells the parser that the day comes first.
    fs.ShortDateFormat = "dd/mm/yyyy";
    fs.LongDateFormat = "dddd, d. mmmm yyyy";
    fs.ShortTimeFormat = "hh:nn";
    fs.LongTimeFormat = "hh:nn:ss";
    fs.DecimalSeparator = ",";
    fs.ThousandSeparator = ".";
    fs.CurrencyString = "\xE2\x82\xAC";
    // Puts the sign after the amount with a space between, as in "1.234,50 €".
    fs.CurrencyFormat = 3;
    fs.LongMonthNames = {"Januar", "Februar", "M\xC3\xA4rz", "April", "Mai", "Juni",
                         "Juli", "August", "September", "Oktober", "November", "Dezember"};
    // Both lists of day names start with Sunday, in step with DayOfWeek, where Sunday is 1.
    fs.ShortDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    fs.LongDayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    fs.FirstDayOfWeek = 2;
    return fs;
}

// Day, month, minute and second have one digit, so padding shows, and the afternoon hour tells 14
// from 2 PM. It is a Tuesday.
const TDateTime kMoment = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);

struct TFormatCase {
    const char* Format;
    const char* Us;
    const char* De;
};

TEST(FormatSettings, FormatDateTimeUnderTwoLocales) {
    // An m is the month, but right after an hour it means minutes: "d/m/yy" gives 3 and "h:mm"
    // gives 07. The letters of a format may be in either case, while the am/pm mark keeps the case
    // it is written in. Quoted text is copied, so the d in "day" is no field.
    const TFormatCase cases[] = {
        {"dd/mm/yyyy", "05/03/2024", "05.03.2024"},
        {"d/m/yy", "5/3/24", "5.3.24"},
        {"ddddd", "3/5/2024", "05.03.2024"},
        {"dddddd", "Tuesday, March 5, 2024", "Dienstag, 5. M\xC3\xA4rz 2024"},
        {"ddd dddd", "Tue Tuesday", "Di Dienstag"},
        {"mmm mmmm", "Mar March", "Mar M\xC3\xA4rz"},
        {"MMMM, YYYY", "March, 2024", "M\xC3\xA4rz, 2024"},
        {"hh:nn:ss.zzz", "14:07:09.045", "14:07:09.045"},
        {"h:mm", "14:07", "14:07"},
        {"h:nn am/pm", "2:07 pm", "2:07 pm"},
        {"hh AMPM", "02 PM", "02 PM"},
        {"t", "2:07 PM", "14:07"},
        {"tt", "2:07:09 PM", "14:07:09"},
        {"c", "3/5/2024 2:07:09 PM", "05.03.2024 14:07:09"},
        {"\"day\" d 'of' m", "day 5 of 3", "day 5 of 3"},
    };
    const TFormatSettings us = US(), de = German();
    for (const TFormatCase& c : cases) {
        EXPECT_EQ(FormatDateTime(c.Format, kMoment, us), c.Us) << c.Format;
        EXPECT_EQ(FormatDateTime(c.Format, kMoment, de), c.De) << c.Format;
    }
    // DateToStr follows the short date format, TimeToStr the long time format with seconds.
    EXPECT_EQ(DateToStr(kMoment, de), "05.03.2024");
    EXPECT_EQ(TimeToStr(kMoment, us), "2:07:09 PM");
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5), us), "3/5/2024") << "no time at midnight";
}

TEST(FormatSettings, DatesAndTimesParseBackAndBadInputIsRefused) {
    const TFormatSettings us = US(), de = German();
    TDateTime v = 0;
    ASSERT_TRUE(TryStrToDate("05.03.2024", v, de));
    EXPECT_EQ(v, EncodeDate(2024, 3, 5));
    ASSERT_TRUE(TryStrToDate("3/5/2024", v, us));
    EXPECT_EQ(v, EncodeDate(2024, 3, 5));
    ASSERT_TRUE(TryStrToDate(DateToStr(kMoment, de), v, de));
    EXPECT_EQ(v, EncodeDate(2024, 3, 5));
    // Two-digit years fall in the window around now.
    Word y, m, d;
    DecodeDate(Date(), y, m, d);
    ASSERT_TRUE(TryStrToDate("1.2.05", v, de));
    Word py, pm, pd;
    DecodeDate(v, py, pm, pd);
    // The last two digits and the distance from the current year are checked separately, so the
    // test names no century and does not age.
    EXPECT_EQ(py % 100, 5);
    EXPECT_LE(std::abs(static_cast<int>(py) - static_cast<int>(y)), 50);
    // Without a year: this year.
    ASSERT_TRUE(TryStrToDate("24.12", v, de));
    DecodeDate(v, py, pm, pd);
    EXPECT_EQ(py, y);
    // Validity depends on the order of the fields: 1.13.2024 would be 13 January with the month
    // first, but with the day first it asks for month 13.
    for (const char* bad : {"", "31.02.2024", "1.13.2024", "a.b.c", "1..2024", "1.2.3.4", "99999.1.1", "5/3/2024x"})
        EXPECT_FALSE(TryStrToDate(bad, v, de)) << bad;
    EXPECT_THROW(StrToDate("nonsense"), EConvertError);

    ASSERT_TRUE(TryStrToTime("14:07:09", v, de));
    // The tolerance of 1e-9 days is under a tenth of a millisecond, so a result off by one
    // millisecond still fails.
    EXPECT_NEAR(v, EncodeTime(14, 7, 9, 0), 1e-9);
    ASSERT_TRUE(TryStrToTime("2:07 PM", v, us));
    EXPECT_NEAR(v, EncodeTime(14, 7, 0, 0), 1e-9);
    // On the twelve-hour clock 12 am is hour 0, so this is half past midnight.
    ASSERT_TRUE(TryStrToTime("12:30 am", v, us));
    EXPECT_NEAR(v, EncodeTime(0, 30, 0, 0), 1e-9);
    // Milliseconds follow the decimal separator of the settings, here a comma.
    ASSERT_TRUE(TryStrToTime("9:05:01,250", v, de));
    EXPECT_NEAR(v, EncodeTime(9, 5, 1, 250), 1e-9);
    for (const char* bad : {"", "25:00", "13:00 pm", "12:61", "1:2:3:4", "x"})
        EXPECT_FALSE(TryStrToTime(bad, v, us)) << bad;
}

TEST(FormatSettings, CalendarHelpersAndIsoWeeks) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_EQ(DaysInMonth(EncodeDate(2024, 2, 10)), 29);
    EXPECT_EQ(DaysInMonth(EncodeDate(2023, 2, 10)), 28);
    // A week belongs to the year that holds its Thursday. Sunday 3 January 2021 is therefore still
    // in week 53 of 2020, and Monday 30 December 2024 already in week 1 of 2025; the year comes
    // back through the second argument.
    struct {
        Word Y, M, D, Week, WeekYear;
    } weeks[] = {{2021, 1, 3, 53, 2020}, {2021, 1, 4, 1, 2021}, {2024, 12, 30, 1, 2025},
                 {2026, 12, 31, 53, 2026}, {2024, 3, 5, 10, 2024}, {2015, 12, 31, 53, 2015}};
    for (const auto& w : weeks) {
        Word year = 0;
        EXPECT_EQ(WeekOfTheYear(EncodeDate(w.Y, w.M, w.D), year), w.Week) << w.Y << "-" << w.M << "-" << w.D;
        EXPECT_EQ(year, w.WeekYear);
    }
}

TEST(FormatSettings, NumbersUnderTwoLocales) {
    const TFormatSettings us = US(), de = German();
    EXPECT_EQ(FloatToStrF(1234567.891, ffFixed, 15, 2, us), "1234567.89");
    EXPECT_EQ(FloatToStrF(1234567.891, ffFixed, 15, 2, de), "1234567,89");
    EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2, us), "1,234,567.89");
    EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2, de), "1.234.567,89");
    EXPECT_EQ(FloatToStrF(-0.004, ffFixed, 15, 2, us), "0.00") << "no negative zero";
    EXPECT_EQ(FloatToStrF(2.5, ffFixed, 15, 0, us), "3") << "away from zero";
    // The sum is slightly above 0.3 in binary; fifteen significant digits hide the difference.
    EXPECT_EQ(FloatToStrF(0.1 + 0.2, ffGeneral, 15, 0, us), "0.3");
    EXPECT_EQ(FloatToStrF(1e20, ffGeneral, 15, 0, us), "1E20");
    EXPECT_EQ(FloatToStrF(1.5e-7, ffGeneral, 15, 0, de), "1,5E-7");
    // The precision counts all digits of the mantissa: 1.2345678 becomes 1.235 with four.
    EXPECT_EQ(FloatToStrF(12345.678, ffExponent, 4, 2, us), "1.235E+04");
    EXPECT_EQ(FloatToStrF(-12.5, ffCurrency, 15, 2, us), "-$12.50");
    EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2, de), "1.234,50 \xE2\x82\xAC");
    EXPECT_EQ(FloatToStrF(1e30, ffFixed, 15, 2, us), "1.00000000000000E+30") << "too large for fixed";

    // In a format the comma and point are neutral and come out as the separators of the settings.
    // A # drops a digit that is not needed, where 0 keeps it. Semicolons part the forms for
    // positive, negative and zero values; the negative form gets the value without its sign, so
    // -2.25 is rounded to 2.3 and the brackets alone mark it. With a single form the minus is
    // added.
    struct {
        const char* Format;
        double Value;
        const char* Us;
        const char* De;
    } cases[] = {
        {"#,##0.00", 1234.5, "1,234.50", "1.234,50"},
        {"0.###", 3.14159, "3.142", "3,142"},
        {"0.###", 3.1, "3.1", "3,1"},
        {"000", 7, "007", "007"},
        {"#.##", 0.5, ".5", ",5"},
        {"0.00E+00", 12345, "1.23E+04", "1,23E+04"},
        {"0.0;(0.0);'zero'", -2.25, "(2.3)", "(2,3)"},
        {"0.0;(0.0);'zero'", 0, "zero", "zero"},
        {"'Total: '0", 42, "Total: 42", "Total: 42"},
        {"0 'kg'", -3, "-3 kg", "-3 kg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloat(c.Format, c.Value, us), c.Us) << c.Format << " " << c.Value;
        EXPECT_EQ(FormatFloat(c.Format, c.Value, de), c.De) << c.Format << " " << c.Value;
    }

    Extended v = 0;
    EXPECT_TRUE(TryStrToFloat("1,5", v, de));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_TRUE(TryStrToFloat("1.5", v, us));
    EXPECT_FALSE(TryStrToFloat("1,5", v, us));
    // Grouping marks are written by ffNumber but refused on reading, so such output does not parse
    // back.
    EXPECT_FALSE(TryStrToFloat("1.000,5", v, de));
    EXPECT_FALSE(TryStrToFloat("", v, de));
    Integer i = 0;
    // The two limits differ by sign: the lowest 32-bit value has no positive counterpart.
    EXPECT_TRUE(TryStrToInt("-2147483648", i));
    EXPECT_FALSE(TryStrToInt("2147483648", i));
    EXPECT_FALSE(TryStrToInt("12a", i));
}

TEST(FormatSettings, ReadFromTheLocaleAndSettable) {
    const TFormatSettings c = TFormatSettings::Create("C");
    EXPECT_EQ(c.DecimalSeparator, ".");
    EXPECT_EQ(c.ShortDateFormat, "M/d/yyyy");
    // An unknown locale name does not raise; the settings still come with usable values.
    const TFormatSettings missing = TFormatSettings::Create("xx_NOWHERE.UTF-8");
    EXPECT_EQ(missing.DateSeparator, "/");
    // The process's settings are the program's to change.
    const TFormatSettings saved = FormatSettings();
    FormatSettings() = German();
    EXPECT_EQ(DateToStr(kMoment), "05.03.2024");
    EXPECT_EQ(FormatFloat("0.0", 1.25), "1,3");
    // Other tests call functions without settings, so the old set must return. The checks above
    // are EXPECT and not ASSERT, which would leave the test before this line on failure.
    FormatSettings() = saved;
}

} // namespace
} // namespace kx::test
