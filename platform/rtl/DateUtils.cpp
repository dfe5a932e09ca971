/*
 * Converts between calendar dates, times of day and a TDateTime by way of a day count in which
 * 0001-01-01 is day 1. Encoding works out that count and subtracts DateDelta; decoding adds
 * DateDelta back and splits the count into year, month and day. The Try functions report bad input
 * by returning false, and EncodeDate and EncodeTime turn that into EConvertError. Nothing is kept
 * between calls.
 */
#include "platform/rtl/DateUtils.h"

#include <time.h>

#include <cmath>

namespace kx {

namespace {

// Days from 0001-01-01 (day 1) to the given date of the proleptic Gregorian calendar.
Int64 dayNumber(Int64 y, Int64 m, Int64 d) {
    // The table holds the days ahead of each month in a common year, so the leap day is added
    // afterwards, from March on. For 1899-12-30 the sum is 1898 * 365 + 474 - 18 + 4 + 334 + 30 =
    // 693594, which is DateDelta.
    static constexpr Integer before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    Int64 prev = y - 1;
    Int64 days = prev * 365 + prev / 4 - prev / 100 + prev / 400 + before[m - 1] + d;
    if (m > 2 && IsLeapYear(static_cast<Word>(y))) ++days;
    return days;
}

constexpr Int64 kFirstDay = 1;       // 0001-01-01
constexpr Int64 kLastDay = 3652059;  // 9999-12-31

// Splits a day number (1 = 0001-01-01) into its date.
void splitDayNumber(Int64 n, Word& year, Word& month, Word& day) {
    Int64 t = n - 1; // days since 0001-01-01
    Int64 y = 1;
    y += 400 * (t / 146097);
    t %= 146097;
    // The fourth century of a cycle is one day longer than 36524. For 0400-12-31 t is 146096 and
    // the division gives 4; held at 3, it leaves 36524 days, which the steps below turn into 31
    // December of year 400.
    Int64 c = t / 36524;
    if (c == 4) c = 3; // the last day of a 400-year cycle
    y += 100 * c;
    t -= c * 36524;
    y += 4 * (t / 1461);
    t %= 1461;
    Int64 q = t / 365;
    if (q == 4) q = 3; // the last day of a leap year
    y += q;
    t -= q * 365;
    Word m = 1;
    while (true) {
        Int64 len = DaysInAMonth(static_cast<Word>(y), m);
        if (t < len) break;
        t -= len;
        ++m;
    }
    year = static_cast<Word>(y);
    month = m;
    day = static_cast<Word>(t + 1);
}

} // namespace

bool IsLeapYear(Word Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

Word DaysInAMonth(Word AYear, Word AMonth) {
    static constexpr Word days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (AMonth < 1 || AMonth > 12) return 0;
    return AMonth == 2 && IsLeapYear(AYear) ? 29 : days[AMonth - 1];
}

bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date) {
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month)) return false;
    Date = static_cast<TDateTime>(dayNumber(Year, Month, Day) - DateDelta);
    return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
    TDateTime d;
    if (!TryEncodeDate(Year, Month, Day, d)) throw EConvertError("Invalid argument to date encode");
    return d;
}

void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day) {
    Year = Month = Day = 0;
    if (!std::isfinite(Date)) return;
    double whole = std::trunc(Date) + DateDelta;
    if (whole < kFirstDay || whole > kLastDay) return;
    splitDayNumber(static_cast<Int64>(whole), Year, Month, Day);
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time) {
    if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000) return false;
    Time = (Hour * 3600000.0 + Min * 60000.0 + Sec * 1000.0 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
    TDateTime t;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, t)) throw EConvertError("Invalid argument to time encode");
    return t;
}

void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
    Hour = Min = Sec = MSec = 0;
    if (!std::isfinite(Time)) return;
    double frac = std::fabs(Time - std::trunc(Time));
    // Adding a half before the floor rounds to the nearest millisecond, so 0.9999999999 of a day
    // comes to 86400000. That is held at 23:59:59.999, because a carry into the next day has
    // nowhere to go here.
    Int64 ms = static_cast<Int64>(std::floor(frac * MSecsPerDay + 0.5));
    if (ms >= MSecsPerDay) ms = MSecsPerDay - 1;
    Hour = static_cast<Word>(ms / 3600000);
    Min = static_cast<Word>(ms / 60000 % 60);
    Sec = static_cast<Word>(ms / 1000 % 60);
    MSec = static_cast<Word>(ms % 1000);
}

Word DayOfWeek(TDateTime Date) {
    if (!std::isfinite(Date) || std::fabs(Date) > 1e9) return 0;
    Int64 n = static_cast<Int64>(std::trunc(Date)) + DateDelta; // 1 = 0001-01-01, a Monday
    Int64 r = n % 7;
    // The % operator takes the sign of its left side, so a day before year 1 needs lifting back
    // into 0 .. 6. For 1899-12-30, 693594 % 7 is 6 and the result 7, a Saturday.
    if (r < 0) r += 7;
    return static_cast<Word>(r + 1);
}

TDateTime Now() {
    struct timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm local{};
    localtime_r(&ts.tv_sec, &local);
    TDateTime d = EncodeDate(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                             static_cast<Word>(local.tm_mday));
    // A leap second (tm_sec 60) counts as the last second of its minute.
    TDateTime t = EncodeTime(static_cast<Word>(local.tm_hour), static_cast<Word>(local.tm_min),
                             static_cast<Word>(local.tm_sec > 59 ? 59 : local.tm_sec),
                             static_cast<Word>(ts.tv_nsec / 1000000));
    return d + t;
}

TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() {
    TDateTime n = Now();
    return n - std::trunc(n);
}

} // namespace kx
