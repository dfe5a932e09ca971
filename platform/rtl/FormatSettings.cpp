/*
 * Turns dates, times and numbers into text and back under a TFormatSettings, which holds
 * separators, names and patterns. Create fills one from a system locale by translating its
 * strftime patterns, and FormatSettings keeps a process-wide copy that the overloads without
 * settings use. Date formatting walks a pattern run by run and calls itself for the patterns that
 * stand for other patterns. Number formatting first rounds to a plain digit string with '.' and
 * then puts in the separators. The parsers take their field order and separators from the same
 * settings and return false on bad text, which the StrTo functions turn into EConvertError.
 */
#include "platform/rtl/FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Ignores case for ASCII letters only. Text too short to hold what is refused first, so the loop
// stays inside s.
bool StartsWithNoCase(const String& s, size_t at, const char* what) {
    const size_t n = std::strlen(what);
    if (at + n > s.size()) return false;
    for (size_t i = 0; i < n; ++i)
        if (Lower(s[at + i]) != Lower(what[i])) return false;
    return true;
}

// A strftime format as the class library writes it: "/" for the date
// separator, ":" for the time separator, letters of text quoted.
String FromStrftime(const char* f, String& separator, char placeholder, bool& twelveHour) {
    String out;
    for (const char* p = f; *p; ++p) {
        // The first punctuation character seen becomes the separator and is written as the
        // placeholder, as is each later one equal to it; a different one stays as it is.
        // "%d.%m.%Y" thus gives "dd/mm/yyyy" with "." as the separator. Blanks are copied and
        // never become the separator.
        if (*p != '%') {
            const char c = *p;
            if (c == ' ') {
                out += c;
            } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                out += '"';
                out += c;
                out += '"';
            } else {
                if (separator.empty() || separator == String(1, c)) {
                    separator = String(1, c);
                    out += placeholder;
                } else {
                    out += c;
                }
            }
            continue;
        }
        // Skips the flags and modifiers that may stand between % and the letter, so "%-d" and
        // "%Od" are read like "%d".
        ++p;
        while (*p == 'E' || *p == 'O' || *p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#') ++p;
        switch (*p) {
        case 'd': out += "dd"; break;
        case 'e': out += "d"; break;
        case 'm': out += "mm"; break;
        case 'Y': out += "yyyy"; break;
        case 'y': out += "yy"; break;
        case 'b': case 'h': out += "mmm"; break;
        case 'B': out += "mmmm"; break;
        case 'a': out += "ddd"; break;
        case 'A': out += "dddd"; break;
        case 'H': out += "hh"; break;
        case 'k': out += "h"; break;
        case 'I': out += "hh"; twelveHour = true; break;
        case 'l': out += "h"; twelveHour = true; break;
        case 'M': out += "nn"; break;
        case 'S': out += "ss"; break;
        case 'p': case 'P': out += "AMPM"; twelveHour = true; break;
        case 'T': out += String("hh") + placeholder + "nn" + placeholder + "ss"; if (separator.empty()) separator = ":"; break;
        case 'R': out += String("hh") + placeholder + "nn"; if (separator.empty()) separator = ":"; break;
        case 'r': out += String("hh") + placeholder + "nn" + placeholder + "ss AMPM"; twelveHour = true; if (separator.empty()) separator = ":"; break;
        case 'D': out += String("mm") + placeholder + "dd" + placeholder + "yy"; if (separator.empty()) separator = "/"; break;
        case 'F': out += String("yyyy") + placeholder + "mm" + placeholder + "dd"; if (separator.empty()) separator = "-"; break;
        case '%': out += "%"; break;
        case 'n': case 't': out += ' '; break;
        // A pattern ending in a lone % must leave here, since the loop's ++p would step past the
        // terminator.
        case '\0': return out;
        default: break;
        }
    }
    return out;
}

// A locale may use a character set other than UTF-8. Its text is then dropped, and callers that
// test for empty keep their default.
String Utf8OrEmpty(const char* s) {
    if (!s) return String();
    String v(s);
    return IsValidUTF8(v) ? v : String();
}

} // namespace

TFormatSettings TFormatSettings::Create(const String& LocaleName) {
    TFormatSettings fs;
    // This opens the locale as a separate object and leaves the process's own locale as it was. An
    // unknown name gives null and the built-in defaults.
    locale_t loc = newlocale(LC_ALL_MASK, LocaleName.c_str(), static_cast<locale_t>(nullptr));
    if (!loc) return fs;
    const String dfmt = nl_langinfo_l(D_FMT, loc);
    // The "C" locale keeps the defaults: its short forms lose the century.
    if (dfmt == "%m/%d/%y") {
        freelocale(loc);
        return fs;
    }
    String dsep, tsep;
    bool twelve = false;
    fs.ShortDateFormat = FromStrftime(dfmt.c_str(), dsep, '/', twelve);
    if (!dsep.empty()) fs.DateSeparator = dsep;
    twelve = false;
    fs.LongTimeFormat = FromStrftime(nl_langinfo_l(T_FMT, loc), tsep, ':', twelve);
    if (!tsep.empty()) fs.TimeSeparator = tsep;
    // The short time is the long one without its seconds.
    fs.ShortTimeFormat = StringReplace(fs.LongTimeFormat, ":ss", "", TReplaceFlags{rfReplaceAll});
    const char* ampm[2] = {nl_langinfo_l(AM_STR, loc), nl_langinfo_l(PM_STR, loc)};
    if (String a = Utf8OrEmpty(ampm[0]); !a.empty()) fs.TimeAMString = a;
    if (String p = Utf8OrEmpty(ampm[1]); !p.empty()) fs.TimePMString = p;
    // The long date pattern is not taken from the locale. Its order follows whichever field comes
    // first in the short pattern, so "dd/mm/yyyy" leads to "dddd, d MMMM yyyy".
    const bool dayFirst = !fs.ShortDateFormat.empty() && Lower(fs.ShortDateFormat[0]) == 'd';
    const bool yearFirst = !fs.ShortDateFormat.empty() && Lower(fs.ShortDateFormat[0]) == 'y';
    fs.LongDateFormat = yearFirst ? "yyyy MMMM d, dddd" : dayFirst ? "dddd, d MMMM yyyy" : "dddd, MMMM d, yyyy";
    for (int i = 0; i < 7; ++i) {
        // DAY_1 is Sunday, so index 0 is Sunday in these tables; FormatInto counts on this when it
        // indexes them with DayOfWeek - 1.
        if (String s = Utf8OrEmpty(nl_langinfo_l(static_cast<nl_item>(DAY_1 + i), loc)); !s.empty()) fs.LongDayNames[static_cast<size_t>(i)] = s;
        if (String s = Utf8OrEmpty(nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + i), loc)); !s.empty()) fs.ShortDayNames[static_cast<size_t>(i)] = s;
    }
    for (int i = 0; i < 12; ++i) {
        if (String s = Utf8OrEmpty(nl_langinfo_l(static_cast<nl_item>(MON_1 + i), loc)); !s.empty()) fs.LongMonthNames[static_cast<size_t>(i)] = s;
        if (String s = Utf8OrEmpty(nl_langinfo_l(static_cast<nl_item>(ABMON_1 + i), loc)); !s.empty()) fs.ShortMonthNames[static_cast<size_t>(i)] = s;
    }
    if (String d = Utf8OrEmpty(nl_langinfo_l(RADIXCHAR, loc)); !d.empty()) fs.DecimalSeparator = d;
    // An empty separator is stored here rather than replaced by a default: WithSeparators takes it
    // to mean that digits are not grouped.
    fs.ThousandSeparator = Utf8OrEmpty(nl_langinfo_l(THOUSEP, loc));
#ifdef _NL_TIME_FIRST_WEEKDAY
    // glibc counts the first weekday from the day its week list starts on.
    const int first = nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, loc)[0];
    // glibc returns this item as a number in the pointer itself, not as the address of a text.
    // With a list starting on Monday, first 1 gives (1 - 1 + 1) % 7 + 1 = 2, which is Monday when
    // Sunday is 1.
    const auto week1 = static_cast<unsigned>(reinterpret_cast<uintptr_t>(nl_langinfo_l(_NL_TIME_WEEK_1STDAY, loc)));
    const int base = week1 == 19971201u ? 1 : 0; // a list starting on Monday
    if (first >= 1 && first <= 7) fs.FirstDayOfWeek = static_cast<Word>((first - 1 + base) % 7 + 1);
#endif
    if (String c = Utf8OrEmpty(nl_langinfo_l(CRNCYSTR, loc)); c.size() > 1) {
        // "-$": before the number, "+kr": after it.
        fs.CurrencyString = c.substr(1);
        // The values are cases of FloatToStrF: 0 puts the symbol right before the number, 3 puts
        // it after the number and a blank.
        fs.CurrencyFormat = c[0] == '-' ? 0 : 3;
    }
    // The texts from nl_langinfo_l belong to the locale, so it may be freed only after the last of
    // them has been copied.
    freelocale(loc);
    return fs;
}

// Built on the first call and handed out by reference, so a change made through it shows in later
// calls of the overloads that take no settings.
TFormatSettings& FormatSettings() {
    static TFormatSettings fs = TFormatSettings::Create();
    return fs;
}

// ---------------------------------------------------------------------------
// Dates and times

namespace {

String Pad(int v, int width) {
    String s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

// The hour usually stands before the marker, as in "h:nn AMPM", so the whole pattern is searched
// before any of it is written. Quoted text is passed over, since a marker inside it is plain text.
bool HasAmPm(const String& f) {
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '"' || f[i] == '\'') {
            const char q = f[i];
            while (++i < f.size() && f[i] != q) {}
            continue;
        }
        if (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") || StartsWithNoCase(f, i, "ampm")) return true;
    }
    return false;
}

// Appends dt to out as f describes, one run of equal letters at a time, with the run's length n
// choosing the form. The depth limit stops patterns that refer to themselves, such as a short date
// pattern containing "ddddd", which would otherwise recurse without end.
void FormatInto(String& out, const String& f, TDateTime dt, const TFormatSettings& fs, int depth) {
    if (depth > 2) return;
    Word y, mo, d, h, mi, s, ms;
    DecodeDate(dt, y, mo, d);
    DecodeTime(dt, h, mi, s, ms);
    const bool twelve = HasAmPm(f);
    bool afterHour = false;
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        const char lc = Lower(c);
        size_t n = 1;
        while (i + n < f.size() && Lower(f[i + n]) == lc) ++n;
        if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < f.size() && f[j] != c) out += f[j++];
            // With no closing quote j stops at the end of f and i lands one past it, which ends
            // the loop.
            i = j + 1;
            continue;
        }
        if (lc == 'a') {
            const bool pm = h >= 12;
            if (StartsWithNoCase(f, i, "am/pm")) {
                const String t = pm ? "pm" : "am";
                // The pattern's first letter sets the case: "AM/PM" writes PM and "am/pm" writes
                // pm. The "ampm" form below uses the settings' own words instead.
                out += (f[i] == 'A') ? String(pm ? "PM" : "AM") : t;
                i += 5;
            } else if (StartsWithNoCase(f, i, "a/p")) {
                out += (f[i] == 'A') ? (pm ? "P" : "A") : (pm ? "p" : "a");
                i += 3;
            } else if (StartsWithNoCase(f, i, "ampm")) {
                out += pm ? fs.TimePMString : fs.TimeAMString;
                i += 4;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        switch (lc) {
        case 'c':
            FormatInto(out, fs.ShortDateFormat, dt, fs, depth + 1);
            // At midnight the date stands alone. Milliseconds are not looked at, so half a second
            // past midnight shows no time either.
            if (h || mi || s) {
                out += ' ';
                FormatInto(out, fs.LongTimeFormat, dt, fs, depth + 1);
            }
            break;
        case 'd':
            if (n == 1) out += std::to_string(d);
            else if (n == 2) out += Pad(d, 2);
            else if (n == 3) out += fs.ShortDayNames[static_cast<size_t>(DayOfWeek(dt) - 1)];
            else if (n == 4) out += fs.LongDayNames[static_cast<size_t>(DayOfWeek(dt) - 1)];
            else if (n == 5) FormatInto(out, fs.ShortDateFormat, dt, fs, depth + 1);
            else FormatInto(out, fs.LongDateFormat, dt, fs, depth + 1);
            break;
        case 'm':
            // One or two m's mean minutes when they follow an hour with nothing but blanks and
            // colons between: "hh:mm" shows minutes, "mm/dd" the month. Three or more always give
            // the month's name.
            if (afterHour && n <= 2) out += n == 1 ? std::to_string(mi) : Pad(mi, 2);
            else if (n == 1) out += std::to_string(mo);
            else if (n == 2) out += Pad(mo, 2);
            else if (n == 3) out += fs.ShortMonthNames[static_cast<size_t>(std::max<Word>(mo, 1) - 1)];
            else out += fs.LongMonthNames[static_cast<size_t>(std::max<Word>(mo, 1) - 1)];
            break;
        case 'y': out += n <= 2 ? Pad(y % 100, 2) : Pad(y, 4); break;
        case 'h': {
            int hh = h;
            if (twelve) {
                // On the twelve-hour clock 0 and 12 both show as 12, and 13 shows as 1.
                hh %= 12;
                if (hh == 0) hh = 12;
            }
            out += n == 1 ? std::to_string(hh) : Pad(hh, 2);
            break;
        }
        case 'n': out += n == 1 ? std::to_string(mi) : Pad(mi, 2); break;
        case 's': out += n == 1 ? std::to_string(s) : Pad(s, 2); break;
        case 'z': out += n < 3 ? std::to_string(ms) : Pad(ms, 3); break;
        case 't': FormatInto(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, fs, depth + 1); break;
        case '/': out += fs.DateSeparator; break;
        case ':': out += fs.TimeSeparator; break;
        default: out.append(n, c); break;
        }
        // A blank, a colon or an m run leaves the flag as it was; other runs that reach this point
        // clear it. In "hh:nn mm" the n run has cleared it, so mm is the month.
        if (lc == 'h') afterHour = true;
        else if (lc != ' ' && lc != ':' && lc != 'm') afterHour = false;
        i += n;
    }
}

// The digits of S from I on, at most MaxDigits, into V.
bool Number(const String& s, size_t& i, int& v, int maxDigits = 4) {
    size_t start = i;
    v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && static_cast<int>(i - start) < maxDigits) v = v * 10 + (s[i++] - '0');
    return i > start;
}

// Accepts the locale's separator or the usual character, so "1/2/2024" can be read under a "."
// locale as well. i moves only on success; it must not lie past the end of s, since compare would
// throw.
bool Separator(const String& s, size_t& i, const String& sep, char fallback) {
    if (!sep.empty() && s.compare(i, sep.size(), sep) == 0) {
        i += sep.size();
        return true;
    }
    if (i < s.size() && s[i] == fallback) {
        ++i;
        return true;
    }
    return false;
}

void SkipBlanks(const String& s, size_t& i) {
    while (i < s.size() && s[i] == ' ') ++i;
}

} // namespace

String FormatDateTime(const String& Format, TDateTime DateTime, const TFormatSettings& FS) {
    String out;
    // An empty pattern stands for "c", the short date with the long time.
    FormatInto(out, Format.empty() ? String("c") : Format, DateTime, FS, 0);
    return out;
}
String FormatDateTime(const String& Format, TDateTime DateTime) { return FormatDateTime(Format, DateTime, FormatSettings()); }
String DateToStr(TDateTime Date, const TFormatSettings& FS) { return FormatDateTime("ddddd", Date, FS); }
String DateToStr(TDateTime Date) { return DateToStr(Date, FormatSettings()); }
String TimeToStr(TDateTime Time, const TFormatSettings& FS) { return FormatDateTime("tt", Time, FS); }
String TimeToStr(TDateTime Time) { return TimeToStr(Time, FormatSettings()); }
String DateTimeToStr(TDateTime DateTime, const TFormatSettings& FS) { return FormatDateTime("c", DateTime, FS); }
String DateTimeToStr(TDateTime DateTime) { return DateTimeToStr(DateTime, FormatSettings()); }

bool TryStrToDate(const String& S, TDateTime& Value, const TFormatSettings& FS) {
    // The order of day, month and year in the short format.
    String order;
    for (char c : FS.ShortDateFormat) {
        const char l = Lower(c);
        // Only the first appearance of each letter counts, so "dd/mm/yyyy" gives "dmy". A pattern
        // that lacks one of the three falls back to month, day, year.
        if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == String::npos) order += l;
    }
    if (order.size() != 3) order = "mdy";
    const String s = Trim(S);
    size_t i = 0;
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        const size_t at = i;
        if (!Number(s, i, parts[count], 4)) return false;
        digits[count] = static_cast<int>(i - at);
        ++count;
        SkipBlanks(s, i);
        // Text may end after a number but not after the second separator: "1.2" goes on as a date
        // without a year, while "1.2." fails at the next Number. After the third number a closing
        // separator is accepted, as in "1.2.2024.".
        if (i >= s.size()) break;
        if (!Separator(s, i, FS.DateSeparator, '/')) return false;
        SkipBlanks(s, i);
    }
    if (i < s.size() || count < 2) return false;
    int d = 0, m = 0, y = -1, yDigits = 0;
    int k = 0;
    for (char what : order) {
        // With two numbers the year's place is skipped without moving k. Under "ymd", "3/4" is
        // therefore month 3 and day 4, and y stays at -1 to mark the missing year.
        if (count == 2 && what == 'y') continue;
        if (what == 'd') d = parts[k];
        else if (what == 'm') m = parts[k];
        else {
            y = parts[k];
            yDigits = digits[k];
        }
        ++k;
    }
    Word cy, cm, cd;
    DecodeDate(Date(), cy, cm, cd);
    if (y < 0) {
        y = cy;
    } else if (yDigits <= 2) {
        // One or two digits are placed in the hundred years that begin at start. With 2024 as the
        // current year and a window of 50, start is 1974: 80 becomes 1980, while 30 first becomes
        // 1930 and then 2030. A window of 0 keeps the current century. Three or four digits are
        // taken as written.
        const int start = cy - FS.TwoDigitYearCenturyWindow;
        y += start / 100 * 100;
        if (FS.TwoDigitYearCenturyWindow > 0 && y < start) y += 100;
    }
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    // This still refuses days the month does not have, such as 31 April, which the check above
    // lets through.
    return TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), Value);
}
bool TryStrToDate(const String& S, TDateTime& Value) { return TryStrToDate(S, Value, FormatSettings()); }

bool TryStrToTime(const String& S, TDateTime& Value, const TFormatSettings& FS) {
    String s = Trim(S);
    int ampm = 0; // 1 am, 2 pm
    // Removes word from the end of s, or else from its start, and notes in ampm which half of the
    // day it named. An empty word must be refused, as it would match any text and hide the words
    // tried after it.
    auto strip = [&](const String& word, int which) {
        if (word.empty() || s.size() < word.size()) return false;
        if (SameText(s.substr(s.size() - word.size()), word)) {
            s = Trim(s.substr(0, s.size() - word.size()));
            ampm = which;
            return true;
        }
        if (SameText(s.substr(0, word.size()), word)) {
            s = Trim(s.substr(word.size()));
            ampm = which;
            return true;
        }
        return false;
    };
    // The || stops at the first word found. The single letters come last, because "a" tried before
    // "am" would cut "am 9" down to "m 9".
    strip(FS.TimeAMString, 1) || strip(FS.TimePMString, 2) || strip("am", 1) || strip("pm", 2) || strip("a", 1) ||
        strip("p", 2);
    size_t i = 0;
    int h = 0, mi = 0, sec = 0, ms = 0;
    if (!Number(s, i, h, 2)) return false;
    // Each further part is optional, but a separator must be followed by digits: "9" and "9:30"
    // pass, "9:" does not.
    if (i < s.size()) {
        if (!Separator(s, i, FS.TimeSeparator, ':') || !Number(s, i, mi, 2)) return false;
        if (i < s.size()) {
            if (!Separator(s, i, FS.TimeSeparator, ':') || !Number(s, i, sec, 2)) return false;
            if (i < s.size()) {
                if (!Separator(s, i, FS.DecimalSeparator, '.') || !Number(s, i, ms, 3)) return false;
            }
        }
    }
    if (i < s.size()) return false;
    if (ampm) {
        if (h < 1 || h > 12) return false;
        // 12 am becomes hour 0 and 12 pm hour 12; 1 pm becomes 13. Hours 0 and 13 to 24 are
        // refused beside a marker.
        h %= 12;
        if (ampm == 2) h += 12;
    }
    return TryEncodeTime(static_cast<Word>(h), static_cast<Word>(mi), static_cast<Word>(sec), static_cast<Word>(ms), Value);
}
bool TryStrToTime(const String& S, TDateTime& Value) { return TryStrToTime(S, Value, FormatSettings()); }

TDateTime StrToDate(const String& S) {
    TDateTime v;
    if (!TryStrToDate(S, v)) throw EConvertError("'" + S + "' is not a valid date");
    return v;
}

TDateTime StrToTime(const String& S) {
    TDateTime v;
    if (!TryStrToTime(S, v)) throw EConvertError("'" + S + "' is not a valid time");
    return v;
}

Word DaysInMonth(TDateTime Date) {
    Word y, m, d;
    DecodeDate(Date, y, m, d);
    // A date that cannot be decoded has month 0, for which this returns 0.
    return DaysInAMonth(y, m);
}

Word WeekOfTheYear(TDateTime Date, Word& AYear) {
    Word y, m, d;
    DecodeDate(Date, y, m, d);
    // ISO weekday 1 = Monday .. 7 = Sunday; the week's Thursday decides its year.
    const int iso = (DayOfWeek(Date) + 5) % 7 + 1;
    // For Friday 2021-01-01 iso is 5, so the Thursday is 2020-12-31. It lies 365 days after 1
    // January 2020, and 365 / 7 + 1 makes it week 53 of 2020.
    const TDateTime thursday = std::floor(Date) - iso + 4;
    Word ty, tm, td;
    DecodeDate(thursday, ty, tm, td);
    AYear = ty;
    // If the Thursday lies outside years 1 to 9999, ty is 0 and EncodeDate raises EConvertError.
    const TDateTime jan1 = EncodeDate(ty, 1, 1);
    return static_cast<Word>(static_cast<int>(thursday - jan1) / 7 + 1);
}

Word WeekOfTheYear(TDateTime Date) {
    Word y;
    return WeekOfTheYear(Date, y);
}

// ---------------------------------------------------------------------------
// Numbers

namespace {

// Expects a plain number with '.' as its decimal point, as the functions below produce it. Only
// the part before the point is grouped.
String WithSeparators(String digits, const String& dec, const String& thousands, bool group) {
    String intPart = digits, frac;
    const size_t dot = digits.find('.');
    if (dot != String::npos) {
        intPart = digits.substr(0, dot);
        frac = digits.substr(dot + 1);
    }
    bool neg = !intPart.empty() && intPart[0] == '-';
    // The sign is set aside so that it is not counted as a digit; "-123456" would otherwise come
    // out as "-,123,456".
    if (neg) intPart.erase(0, 1);
    if (group && !thousands.empty())
        for (int k = static_cast<int>(intPart.size()) - 3; k > 0; k -= 3) intPart.insert(static_cast<size_t>(k), thousands);
    String out = (neg ? "-" : "") + intPart;
    if (dot != String::npos) out += dec + frac;
    return out;
}

// V with D decimals, a half rounded away from zero as the class library
// rounds (printf rounds a half to even). The digits past D come from the
// exact binary value, so only a true half rounds up.
String RoundFixed(double v, int d) {
    char buf[512];
    // Thirty digits beyond d are printed so that the digit after the cut is the number's own and
    // not a rounded one. 2.675 is stored slightly below that value and gives 2.67 for two
    // decimals, while 0.125 is exact and gives 0.13. The search below needs '.' as the decimal
    // point, so the process's numeric locale must write it that way.
    std::snprintf(buf, sizeof buf, "%.*f", d + 30, std::fabs(v));
    String s = buf;
    const size_t dot = s.find('.');
    String digits = s.substr(0, dot) + s.substr(dot + 1, static_cast<size_t>(d));
    const bool up = s[dot + 1 + static_cast<size_t>(d)] >= '5';
    if (up) {
        int k = static_cast<int>(digits.size()) - 1;
        while (k >= 0 && digits[static_cast<size_t>(k)] == '9') digits[static_cast<size_t>(k--)] = '0';
        if (k < 0) digits.insert(digits.begin(), '1');
        else ++digits[static_cast<size_t>(k)];
    }
    String out = digits.substr(0, digits.size() - static_cast<size_t>(d));
    if (d > 0) out += "." + digits.substr(digits.size() - static_cast<size_t>(d));
    // A value that rounds to nothing loses its sign, so -0.004 with two decimals gives "0.00".
    if (v < 0 && out.find_first_not_of("0.") != String::npos) out.insert(out.begin(), '-');
    return out;
}

// Value rounded to Precision significant digits.
double Significant(double v, int precision) {
    char buf[64];
    // The e form prints one digit before the point, hence precision - 1 after it. Reading the text
    // back gives the double nearest to the rounded value.
    std::snprintf(buf, sizeof buf, "%.*e", std::clamp(precision, 1, 18) - 1, v);
    return std::strtod(buf, nullptr);
}

String ExponentForm(double v, int precision, int digits, const String& dec) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", std::clamp(precision, 1, 18) - 1, v);
    String s = buf;
    const size_t e = s.find('E');
    String mant = s.substr(0, e);
    int ex = std::atoi(s.c_str() + e + 1);
    // digits is the least number of exponent digits, not a fixed one: 1200 with precision 3 gives
    // "1.20E+03" for 2 and "1.20E+3" for 0.
    String exs = Pad(std::abs(ex), std::clamp(digits, 0, 4));
    return WithSeparators(mant, dec, "", false) + "E" + (ex < 0 ? "-" : "+") + exs;
}

String GeneralForm(double v, int precision, const String& dec) {
    if (v == 0) return "0";
    const int p = std::clamp(precision, 1, 18);
    const double r = Significant(v, p);
    // The exponent is taken from the rounded value, because rounding can add a digit: 999.6 with
    // precision 3 becomes 1000, which no longer fits and is written "1E3". Zero has left above, as
    // it has no logarithm.
    const int ex = static_cast<int>(std::floor(std::log10(std::fabs(r))));
    if (ex >= p || ex < -5) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*E", p - 1, r);
        String s = buf;
        const size_t e = s.find('E');
        String mant = s.substr(0, e);
        // Trailing zeros may go only when there is a point; in a whole number such as 100 they
        // carry the value.
        if (mant.find('.') != String::npos) {
            while (mant.back() == '0') mant.pop_back();
            if (mant.back() == '.') mant.pop_back();
        }
        const int x = std::atoi(s.c_str() + e + 1);
        return WithSeparators(mant, dec, "", false) + "E" + (x < 0 ? "-" : "") + std::to_string(std::abs(x));
    }
    char buf[64];
    // p - 1 - ex decimals show p significant digits in all: 12.5 with p 15 has ex 1 and is printed
    // with 13 decimals, of which the trimming below leaves one.
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, p - 1 - ex), r);
    String s = buf;
    if (s.find('.') != String::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return WithSeparators(s, dec, "", false);
}

} // namespace

String FloatToStrF(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits, const TFormatSettings& FS) {
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
    const int p = std::clamp<int>(Precision, 1, 18);
    const int dg = std::clamp<int>(Digits, 0, 18);
    switch (Format) {
    case ffGeneral: return GeneralForm(Value, p, FS.DecimalSeparator);
    case ffExponent: return ExponentForm(Value, p, dg, FS.DecimalSeparator);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        const double r = Significant(Value, p);
        // When the whole part has more digits than the precision covers, plain notation would show
        // digits that were rounded away. 12345 with precision 3 is therefore written "1.23E+04".
        if (r != 0 && std::floor(std::log10(std::fabs(r))) >= p) return ExponentForm(Value, p, 2, FS.DecimalSeparator);
        // Currency takes its decimals from the settings and ignores Digits.
        String s = RoundFixed(r, Format == ffCurrency ? static_cast<int>(FS.CurrencyDecimals) : dg);
        const bool neg = s[0] == '-';
        String num = WithSeparators(s, FS.DecimalSeparator, FS.ThousandSeparator, Format != ffFixed);
        if (Format != ffCurrency) return num;
        // The minus is taken off the number and put back in front of the finished text, so that it
        // stands before the symbol: "-$5.00", not "$-5.00".
        if (neg) num.erase(0, 1);
        String cur;
        switch (FS.CurrencyFormat) {
        case 1: cur = num + FS.CurrencyString; break;
        case 2: cur = FS.CurrencyString + " " + num; break;
        case 3: cur = num + " " + FS.CurrencyString; break;
        default: cur = FS.CurrencyString + num; break;
        }
        return neg ? "-" + cur : cur;
    }
    }
    return String();
}

String FloatToStrF(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits) {
    return FloatToStrF(Value, Format, Precision, Digits, FormatSettings());
}

String FormatFloat(const String& Format, Extended Value, const TFormatSettings& FS) {
    if (std::isnan(Value) || std::isinf(Value)) return FloatToStrF(Value, ffGeneral, 15, 0, FS);
    // The sections: positive; negative; zero.
    std::vector<String> sections(1);
    for (size_t i = 0; i < Format.size(); ++i) {
        const char c = Format[i];
        if (c == '"' || c == '\'') {
            const size_t j = Format.find(c, i + 1);
            const size_t end = j == String::npos ? Format.size() : j;
            // Quoted text keeps its quotes here, as the second pass below has to recognise it
            // again. A ';' inside quotes does not start a new section.
            sections.back() += Format.substr(i, end - i + 1);
            i = end;
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    String f = sections[0];
    bool sign = Value < 0;
    double v = Value;
    // A negative section describes the whole look of the number, so no minus is added:
    // "0.00;(0.00)" turns -5 into "(5.00)". If the section is missing or empty, the first one is
    // used with a minus in front.
    if (Value < 0 && sections.size() > 1 && !sections[1].empty()) {
        f = sections[1];
        sign = false;
        v = -Value;
    }
    if (f.empty()) return FloatToStrF(Value, ffGeneral, 15, 0, FS);
    // The placeholders and what stands around them.
    String prefix, suffix;
    int intZeros = 0, intPlaces = 0, decZeros = 0, decPlaces = 0, expDigits = 0;
    bool point = false, group = false, inNumber = false, done = false;
    char expSign = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        // Text before the first placeholder goes to prefix, later text to suffix. Once done is
        // set, placeholders too are copied as plain text.
        String& lit = (inNumber || done) ? suffix : prefix;
        if (c == '"' || c == '\'') {
            const size_t j = f.find(c, i + 1);
            const size_t end = j == String::npos ? f.size() : j;
            lit += f.substr(i + 1, end - i - 1);
            i = end;
            if (inNumber) done = true, inNumber = false;
            continue;
        }
        if (!done && (c == '0' || c == '#')) {
            inNumber = true;
            if (expSign) {
                ++expDigits;
            } else if (point) {
                ++decPlaces;
                // The last 0 decides how many decimals are always shown: "0.0#0" has three, the #
                // in between included.
                if (c == '0') decZeros = decPlaces;
            } else {
                ++intPlaces;
                if (c == '0') ++intZeros;
            }
            continue;
        }
        if (!done && c == '.' && !point && !expSign) {
            point = true;
            inNumber = true;
            continue;
        }
        // Where the comma stands among the whole-number places does not matter; it only turns
        // grouping on. Ahead of the first placeholder it is ordinary text.
        if (!done && c == ',' && inNumber && !point) {
            group = true;
            continue;
        }
        // Only an E with a sign after it, inside the number, starts an exponent; otherwise the
        // letter is text and ends the number.
        if (!done && inNumber && (c == 'E' || c == 'e') && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-')) {
            expSign = f[i + 1];
            ++i;
            continue;
        }
        if (inNumber) {
            done = true;
            inNumber = false;
        }
        (done ? suffix : prefix) += c;
    }
    String num;
    if (expSign) {
        int ex = 0;
        double m = std::fabs(v);
        if (m != 0) {
            // Scales m so that as many digits stand before the point as the pattern has places.
            // For 12345, "0.00E+00" gives ex 4 and m 1.2345, while "00.0E+0" gives ex 3 and m
            // 12.345.
            ex = static_cast<int>(std::floor(std::log10(m))) - std::max(intPlaces, 1) + 1;
            m /= std::pow(10.0, ex);
        }
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", decPlaces, m);
        // Rounding can push m up to the next power of ten: 9.999 under "0.00E+00" prints as
        // "10.00", so it is divided once more and shown as "1.00E+01".
        if (std::strtod(buf, nullptr) >= std::pow(10.0, std::max(intPlaces, 1))) {
            m /= 10;
            ++ex;
            std::snprintf(buf, sizeof buf, "%.*f", decPlaces, m);
        }
        String s = buf;
        if (point && decPlaces > decZeros) {
            while (s.back() == '0' && static_cast<int>(s.size() - s.find('.') - 1) > decZeros) s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        num = WithSeparators(s, FS.DecimalSeparator, "", false) + (f.find('E') != String::npos ? "E" : "e");
        // A negative exponent shows its sign in either form; a positive one shows it only when the
        // pattern has "E+".
        if (ex < 0) num += '-';
        else if (expSign == '+') num += '+';
        num += Pad(std::abs(ex), std::max(expDigits, 1));
    } else {
        const String s = RoundFixed(std::fabs(v), decPlaces);
        String intPart = s.substr(0, s.find('.'));
        String frac = s.find('.') == String::npos ? String() : s.substr(s.find('.') + 1);
        while (static_cast<int>(frac.size()) > decZeros && !frac.empty() && frac.back() == '0') frac.pop_back();
        // Without a 0 before the point a zero whole part is left out, so 0.5 under "#.##" becomes
        // ".5". With more zeros than digits it is padded, so 5 under "000" becomes "005".
        if (intPart == "0" && intZeros == 0) intPart.clear();
        while (static_cast<int>(intPart.size()) < intZeros) intPart.insert(intPart.begin(), '0');
        num = WithSeparators(intPart + (frac.empty() ? String() : "." + frac), FS.DecimalSeparator,
                             FS.ThousandSeparator, group);
        if (num.empty()) num = intZeros || decZeros ? num : String();
        // The test looks at the rounded digits, so -0.001 under "0.00" shows no minus.
        if (s.find_first_not_of("0.") == String::npos) sign = false;
    }
    // Only an exact zero uses the third section, not a value that merely rounds to zero. That
    // section has no ';' outside quotes, so the inner call sees a single section and goes no
    // deeper.
    if (Value == 0 && sections.size() > 2 && !sections[2].empty() && sections[2] != f)
        return FormatFloat(sections[2], 0.0, FS);
    return (sign ? "-" : "") + prefix + num + suffix;
}

String FormatFloat(const String& Format, Extended Value) { return FormatFloat(Format, Value, FormatSettings()); }

bool TryStrToFloat(const String& S, Extended& Value, const TFormatSettings& FS) {
    String s = S;
    if (!FS.DecimalSeparator.empty() && FS.DecimalSeparator != ".") {
        // With "," as the decimal separator, "1.234,5" is refused, since replacing the comma would
        // leave two points. "1.5" on its own is still passed on as it is.
        if (s.find('.') != String::npos && s.find(FS.DecimalSeparator) != String::npos) return false;
        s = StringReplace(s, FS.DecimalSeparator, ".", TReplaceFlags{rfReplaceAll});
    }
    return TryStrToFloat(s, Value);
}

} // namespace kx
