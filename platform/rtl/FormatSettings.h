// Locale formatting as the class library has it: the format settings (date
// and time formats and separators, number separators, day and month names,
// the first day of the week), read from the process's locale at start and
// settable, and the conversions that use them. In a date format "/" stands
// for DateSeparator and ":" for TimeSeparator. Every Try... conversion
// answers false on bad input and never throws.
#pragma once

#include <array>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Types.h"

namespace kx {

struct TFormatSettings {
    char CurrencyFormat = 0;
    char NegCurrFormat = 0;
    String CurrencyString = "$";
    Word CurrencyDecimals = 2;
    String ThousandSeparator = ",";
    String DecimalSeparator = ".";
    String DateSeparator = "/";
    String TimeSeparator = ":";
    String ShortDateFormat = "M/d/yyyy";
    String LongDateFormat = "dddd, MMMM d, yyyy";
    String ShortTimeFormat = "h:mm AMPM";
    String LongTimeFormat = "h:mm:ss AMPM";
    String TimeAMString = "AM";
    String TimePMString = "PM";
    std::array<String, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<String, 12> LongMonthNames{"January", "February", "March", "April", "May", "June",
                                          "July", "August", "September", "October", "November", "December"};
    // Index 0 is Sunday, as DayOfWeek - 1.
    std::array<String, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<String, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // 1 = Sunday .. 7 = Saturday, as DayOfWeek.
    Word FirstDayOfWeek = 1;
    // Two-digit years fall in the hundred years ending this many years from now.
    Word TwoDigitYearCenturyWindow = 50;

    // The settings of a POSIX locale name ("de_DE.UTF-8"); "" is the
    // process's locale from its environment. A locale the system does not
    // have gives the defaults above (those of the "C" locale here).
    static TFormatSettings Create(const String& LocaleName = String());
};

// The process's settings: read from its locale on first use; the program
// (or a test) may change them.
TFormatSettings& FormatSettings();

// ---- dates and times ----
String FormatDateTime(const String& Format, TDateTime DateTime);
String FormatDateTime(const String& Format, TDateTime DateTime, const TFormatSettings& FS);
String DateToStr(TDateTime Date);
String DateToStr(TDateTime Date, const TFormatSettings& FS);
String TimeToStr(TDateTime Time);
String TimeToStr(TDateTime Time, const TFormatSettings& FS);
String DateTimeToStr(TDateTime DateTime);
String DateTimeToStr(TDateTime DateTime, const TFormatSettings& FS);
// Day, month and year in ShortDateFormat's order, separated by
// DateSeparator; a missing year is this year, a two-digit one falls in the
// century window.
bool TryStrToDate(const String& S, TDateTime& Value);
bool TryStrToDate(const String& S, TDateTime& Value, const TFormatSettings& FS);
// Hours[:minutes[:seconds[.milliseconds]]] with TimeSeparator, and an
// optional AM/PM (the settings' strings, or "am" / "pm").
bool TryStrToTime(const String& S, TDateTime& Value);
bool TryStrToTime(const String& S, TDateTime& Value, const TFormatSettings& FS);
TDateTime StrToDate(const String& S);
TDateTime StrToTime(const String& S);

// The days of the month of a date.
Word DaysInMonth(TDateTime Date);
// ISO 8601: weeks start on Monday, week 1 holds the year's first Thursday.
Word WeekOfTheYear(TDateTime Date);
Word WeekOfTheYear(TDateTime Date, Word& AYear);

// ---- numbers ----
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
String FloatToStrF(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits);
String FloatToStrF(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits, const TFormatSettings& FS);
// "#,##0.00", "0.###E+00", sections "pos;neg;zero", quoted literals.
String FormatFloat(const String& Format, Extended Value);
String FormatFloat(const String& Format, Extended Value, const TFormatSettings& FS);
// With the settings' decimal separator (a "." is taken too).
bool TryStrToFloat(const String& S, Extended& Value, const TFormatSettings& FS);

} // namespace kx
