/*
 * Checks the day-number arithmetic behind dates and times against tables, a day-by-day count and
 * the system clock. A moment is one double: the whole part counts days from 30 December 1899, and
 * the fraction is the time of day, which runs away from zero on both sides of that day. Encoding
 * turns calendar fields into this number and decoding turns it back, so most values are tried both
 * ways. Bad fields are refused, while numbers outside the years 1 to 9999 decode as zeros.
 */
#include "platform/rtl/DateUtils.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cmath>
#include <limits>

namespace kx {
namespace {

// Weekdays run from 1 for Sunday to 7 for Saturday. The row for 1 March 1900 follows from the one
// for 1 January: 2 + 31 + 28 = 61, which a false leap day would make 62.
TEST(Date, KnownDates) {
    struct Case { Word y, m, d; double value; Word dow; };
    const Case cases[] = {
        {1899, 12, 30, 0, 7},        // the epoch, a Saturday
        {1899, 12, 31, 1, 1},
        {1900, 1, 1, 2, 2},          // a Monday
        {1900, 3, 1, 61, 5},         // 1900 is no leap year
        {2000, 2, 29, 36585, 3},     // 2000 is one
        {2000, 3, 1, 36586, 4},
        {1970, 1, 1, 25569, 5},      // a Thursday
        {2024, 12, 25, 45651, 4},
        {1, 1, 1, -693593, 2},       // the first day, a Monday
        {9999, 12, 31, 2958465, 6},  // the last, a Friday
        {1800, 1, 1, -36522, 4},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(EncodeDate(c.y, c.m, c.d), c.value) << c.y << "-" << c.m << "-" << c.d;
        Word y, m, d;
        DecodeDate(c.value, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
        // With 0.99 of a day added, 1 January 1800 is -36522.99. Cutting the fraction gives
        // -36522, the right day, where rounding down would give the day before.
        EXPECT_EQ(DayOfWeek(c.value), c.dow) << c.y << "-" << c.m << "-" << c.d;
        // The time of day moves away from zero, also before the epoch.
        EXPECT_EQ(DayOfWeek(c.value < 0 ? c.value - 0.99 : c.value + 0.99), c.dow);
    }
}

// The range holds two whole 400-year cycles, with century years of both kinds. The count starts
// from EncodeDate itself, so it proves the steps between days; the table in KnownDates pins the
// absolute numbers.
TEST(Date, RoundTripsEveryDayAcrossLeapYears) {
    // Counting days one by one is an independent check of the cycle arithmetic.
    double expected = EncodeDate(1595, 1, 1);
    for (Word y = 1595; y <= 2405; ++y) {
        Word daysInYear = 0;
        for (Word m = 1; m <= 12; ++m) {
            for (Word d = 1; d <= DaysInAMonth(y, m); ++d, ++daysInYear) {
                ASSERT_DOUBLE_EQ(EncodeDate(y, m, d), expected) << y << "-" << m << "-" << d;
                Word yy, mm, dd;
                // Noon must decode to the same day. Day -1 becomes -1.5, not -0.5, which would
                // belong to day 0.
                DecodeDate(expected < 0 ? expected - 0.5 : expected + 0.5, yy, mm, dd);
                ASSERT_TRUE(yy == y && mm == m && dd == d) << y << "-" << m << "-" << d;
                // Whole numbers of this size are exact in a double, so the repeated addition
                // gathers no error.
                expected += 1;
            }
        }
        ASSERT_EQ(daysInYear, IsLeapYear(y) ? 366 : 365) << y;
    }
}

TEST(Date, LeapYearsAndMonthLengths) {
    struct Case { Word year; bool leap; };
    const Case cases[] = {{1900, false}, {2000, true}, {2004, true}, {2023, false}, {2100, false}, {2400, true}, {1, false}, {4, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DaysInAMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
    EXPECT_EQ(DaysInAMonth(2023, 4), 30);
    EXPECT_EQ(DaysInAMonth(2023, 12), 31);
    // A month outside 1 to 12 has no days; the call does not raise.
    EXPECT_EQ(DaysInAMonth(2023, 13), 0);
    EXPECT_EQ(DaysInAMonth(2023, 0), 0);
}

TEST(Date, InvalidArgumentsRaiseOrDecodeAsZero) {
    struct Bad { Word y, m, d; };
    const Bad bad[] = {{2023, 2, 29}, {2023, 13, 1}, {2023, 0, 1}, {2023, 1, 0}, {2023, 4, 31}, {0, 1, 1}, {10000, 1, 1}, {1900, 2, 29}};
    for (const auto& b : bad) {
        // The -1 is a marker: a refused date must leave the caller's variable untouched.
        TDateTime d = -1;
        EXPECT_FALSE(TryEncodeDate(b.y, b.m, b.d, d));
        EXPECT_DOUBLE_EQ(d, -1);
        try {
            EncodeDate(b.y, b.m, b.d);
            ADD_FAILURE() << b.y << "-" << b.m << "-" << b.d;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    // The first two lie one day beyond each end of the range. The others have no integer value to
    // convert to, so the range check must come before any conversion.
    const double outside[] = {-693594, 2958466, 1e300, std::nan(""), std::numeric_limits<double>::infinity()};
    for (double v : outside) {
        // Starting from 1 shows that the zeros are really written.
        Word y = 1, m = 1, d = 1;
        DecodeDate(v, y, m, d);
        EXPECT_EQ(y + m + d, 0) << v;
    }
    EXPECT_EQ(DayOfWeek(std::nan("")), 0);
}

TEST(Time, EncodeDecodeAndNegativeDates) {
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    EXPECT_DOUBLE_EQ(EncodeTime(0, 0, 0, 1), 1.0 / 86400000);
    struct Case { Word h, m, s, ms; };
    const Case cases[] = {{0, 0, 0, 0}, {23, 59, 59, 999}, {13, 7, 45, 321}, {1, 2, 3, 4}};
    for (const auto& c : cases) {
        for (double day : {0.0, 45651.0, -36522.0}) {
            // Before day 0 the time is subtracted, so 6:00 on day -36522 is -36522.25.
            TDateTime t = day < 0 ? day - EncodeTime(c.h, c.m, c.s, c.ms) : day + EncodeTime(c.h, c.m, c.s, c.ms);
            Word h, m, s, ms;
            DecodeTime(t, h, m, s, ms);
            EXPECT_TRUE(h == c.h && m == c.m && s == c.s && ms == c.ms) << t << " " << h << ":" << m << ":" << s << "." << ms;
        }
    }
    Word y, mo, d, h, mi, s, ms;
    // The whole part -1 is 29 December 1899, and the 0.25 is 6:00 on that day, not 18:00 on the
    // day before.
    DecodeDate(-1.25, y, mo, d);
    DecodeTime(-1.25, h, mi, s, ms);
    EXPECT_TRUE(y == 1899 && mo == 12 && d == 29);
    EXPECT_EQ(h, 6);
    // This is 86399999.99 milliseconds, which would round to 86400000, a full day; the result has
    // to stop at 999.
    DecodeTime(0.9999999999, h, mi, s, ms);
    EXPECT_TRUE(h == 23 && mi == 59 && s == 59 && ms == 999) << "rounding stays within the day";
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 60, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    try {
        EncodeTime(25, 0, 0, 0);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument to time encode");
    }
}

TEST(Clock, NowIsTheLocalCalendarTime) {
    time_t raw = ::time(nullptr);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions below. tm_sec can be 60 in a
    // leap second, which EncodeTime refuses, so it is capped at 59.
    struct tm local{};
    localtime_r(&raw, &local);
    TDateTime now = Now();
    Word y, m, d;
    DecodeDate(now, y, m, d);
    // Allow for the date turning between the two readings.
    TDateTime expected = EncodeDate(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                                    static_cast<Word>(local.tm_mday)) +
                         EncodeTime(static_cast<Word>(local.tm_hour), static_cast<Word>(local.tm_min),
                                    static_cast<Word>(std::min(local.tm_sec, 59)), 0);
    // The tolerance is five seconds as a fraction of a day: expected has whole seconds only, and
    // Now is read a little later.
    EXPECT_NEAR(now, expected, 5.0 / SecsPerDay);
    EXPECT_DOUBLE_EQ(Date(), std::trunc(Date()));
    EXPECT_GE(Time(), 0.0);
    EXPECT_LT(Time(), 1.0);
    EXPECT_NEAR(Date() + Time(), Now(), 5.0 / SecsPerDay);
}

} // namespace
} // namespace kx
