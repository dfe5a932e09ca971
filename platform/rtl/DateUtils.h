// Dates and times as the class library's TDateTime: days since 1899-12-30
// with the time of day as the fraction. For dates before 1899-12-30 the
// fraction still counts forwards from midnight (-1.25 is 1899-12-29 06:00).
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

namespace kx {

using TDateTime = double;

constexpr Integer HoursPerDay = 24;
constexpr Integer MinsPerDay = 24 * 60;
constexpr Integer SecsPerDay = 24 * 60 * 60;
constexpr Integer MSecsPerDay = 24 * 60 * 60 * 1000;
// Days from 0001-01-01 to 1899-12-30.
constexpr Integer DateDelta = 693594;

bool IsLeapYear(Word Year);
// 0 for a month outside 1 .. 12.
Word DaysInAMonth(Word AYear, Word AMonth);

// Years 1 .. 9999; EncodeDate raises EConvertError outside the calendar.
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date);
TDateTime EncodeDate(Word Year, Word Month, Word Day);
// A value outside years 1 .. 9999 (or not a number) decodes as 0, 0, 0.
void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day);

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time);
TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec);
// The time of day to the nearest millisecond.
void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec);

// 1 = Sunday .. 7 = Saturday.
Word DayOfWeek(TDateTime Date);

// Local date and time.
TDateTime Now();
TDateTime Date();
TDateTime Time();

} // namespace kx
