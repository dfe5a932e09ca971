/*
 * Converts between numbers and text, and supplies string, formatting and file-name helpers over
 * POSIX calls. Parsing is built on Try functions that report failure as false, with raising and
 * defaulting variants on top. Finite floating-point output takes one route: toDecimal extracts
 * decimal digits, roundDigits shortens them, and the format functions lay them out for FloatToStr
 * and FormatArgs. Strings are handled as bytes and case folding touches ASCII letters only, but
 * field widths and string precision in FormatArgs count UTF-8 code points. The file-name functions
 * turn backslashes into '/' before they search a name or pass it to the system. No state is kept
 * between calls.
 */
#include "platform/rtl/SysUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/rtl/Encoding.h"

namespace kx {

namespace {

// Folds A to Z only and ignores the locale, so the bytes of multi-byte UTF-8 characters pass
// through unchanged and a string keeps its length.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
// Control characters count as blanks too. The unsigned cast matters: where char is signed, bytes
// from 0x80 up would be negative and be trimmed as blanks.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Returns -1 for a character that is no hexadecimal digit, which parseInteger takes as a syntax
// error.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = asciiLower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Parses the class library's integer syntax into a magnitude limited by
// maxDecimal (for a positive value) or maxHex (hexadecimal bit pattern).
bool parseInteger(const String& s, bool& negative, UInt64& magnitude, bool& hex, UInt64 maxPositive, UInt64 maxHex) {
    size_t i = 0, n = s.size();
    negative = false;
    // The sign comes before the hexadecimal prefix, so "-$10" is read as -16.
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    hex = false;
    if (i < n && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Rejects empty text, a lone sign and a bare prefix such as "$" or "0x". On each false return
    // magnitude is left unset.
    if (i == n) return false;
    // A negative decimal may be one larger in magnitude, because two's complement reaches one
    // further below zero: with a maximum of 2147483647, "-2147483648" is accepted and "2147483648"
    // is not.
    UInt64 limit = hex ? maxHex : maxPositive + (negative ? 1 : 0);
    UInt64 value = 0;
    for (; i < n; ++i) {
        int d = hex ? hexValue(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
        if (d < 0) return false;
        UInt64 base = hex ? 16 : 10;
        // Tests value * base + d against the limit without computing it, so nothing can wrap. With
        // limit 2147483647 and value 214748364, the digit 7 gives 2147483640 / 10 = 214748364 and
        // passes, while 8 gives 214748363 and fails.
        if (value > (limit - static_cast<UInt64>(d)) / base) return false;
        value = value * base + static_cast<UInt64>(d);
    }
    magnitude = value;
    return true;
}

// Hexadecimal text may use the full unsigned range and is taken as a bit pattern, so for a 32-bit
// T "$FFFFFFFF" becomes -1. Blanks are not skipped, and out keeps its old value on failure.
template <typename T>
bool tryStrToIntegral(const String& s, T& out) {
    using U = std::make_unsigned_t<T>;
    bool negative, hex;
    UInt64 mag;
    if (!parseInteger(s, negative, mag, hex, static_cast<UInt64>(std::numeric_limits<T>::max()),
                      static_cast<UInt64>(std::numeric_limits<U>::max())))
        return false;
    U bits = static_cast<U>(mag);
    // Negating in the unsigned type keeps the lowest value well defined: for 32 bits, 0 -
    // 2147483648 wraps to the same pattern, which the cast turns into -2147483648.
    if (negative) bits = static_cast<U>(U{0} - bits);
    out = static_cast<T>(bits);
    return true;
}

// ---- Decimal digits of a double, for the float formats ----

struct Decimal {
    // Set for -0.0 as well, and it stays set when rounding leaves only zeros, so a caller must
    // check isZero before writing a minus sign.
    bool negative = false;
    std::string digits; // significant digits, no leading zero unless the value is 0
    int exponent = 0;   // value = d.ddd * 10^exponent
};

// v must be finite, since the text of an infinity or NaN has no exponent to find. For 1234.5 and
// 15 digits, to_chars writes 1.23450000000000e+03, which becomes the digits 123450000000000 with
// exponent 3. Callers ask for at most 17 digits, so the buffer is ample.
Decimal toDecimal(double v, int significant) {
    Decimal d;
    d.negative = std::signbit(v);
    v = std::fabs(v);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    // The plus sign has to be stepped over because from_chars accepts only a minus.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), d.exponent);
    if (v == 0) d.exponent = 0;
    return d;
}

// Rounds half away from zero to keep digits (keep may be <= 0).
void roundDigits(Decimal& d, int keep) {
    int len = static_cast<int>(d.digits.size());
    if (keep >= len) return;
    // Only the first dropped digit decides. A negative keep means that even the digit just before
    // the first one lies below the rounding place, so the value becomes zero.
    bool up = keep >= 0 && d.digits[static_cast<size_t>(keep)] >= '5';
    if (keep <= 0) {
        // No digit is kept, but the value may still round up to one unit of the next higher place:
        // 0.7 without decimals has exponent -1 and keep 0, and turns into digit 1 with exponent 0.
        if (keep == 0 && up) {
            d.digits.assign(1, '1');
            d.exponent += 1;
        } else {
            d.digits.assign(1, '0');
            d.exponent = 0;
        }
        return;
    }
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        // Every kept digit was a 9 and is now 0. Putting a 1 in front and dropping the last digit
        // keeps the length: 9.99 kept to two digits goes from 99 to 00 to 10, and the raised
        // exponent makes it 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            d.exponent += 1;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
}

bool isZero(const Decimal& d) { return d.digits.find_first_not_of('0') == std::string::npos; }

// Returns the digit that stands for 10^weight, and '0' for places outside the stored digits, so
// callers can print leading and trailing zeros without bounds checks. For 1234.5, weight 0 gives
// index 3, the digit 4.
char digitAt(const Decimal& d, int weight) {
    int k = d.exponent - weight;
    return k >= 0 && k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(k)] : '0';
}

String specialFloat(double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// Fixed notation with `decimals` digits after the point, from 15 significant digits.
String formatFixed(double v, int decimals, bool thousands) {
    if (!std::isfinite(v)) return specialFloat(v);
    Decimal d = toDecimal(v, 15);
    // Keeps the exponent + 1 integer digits plus the decimals. 1.005 with two decimals keeps 3 of
    // the digits 100500000000000; the next is 5, so the result is 1.01, although the binary value
    // lies slightly below 1.005.
    roundDigits(d, d.exponent + decimals + 1);
    String out;
    // A negative value that rounds to zero loses its sign: -0.001 with two decimals prints as
    // 0.00.
    if (d.negative && !isZero(d)) out += '-';
    // Starts at the ones place or higher, so a value below 1 still gets its leading zero.
    int top = std::max(d.exponent, 0);
    for (int w = top; w >= 0; --w) {
        out += digitAt(d, w);
        // A comma follows each place whose weight is a multiple of three, except the ones: 1234567
        // gets one after weight 6 and one after weight 3.
        if (thousands && w > 0 && w % 3 == 0) out += ',';
    }
    if (decimals > 0) {
        out += '.';
        for (int w = -1; w >= -decimals; --w) out += digitAt(d, w);
    }
    return out;
}

// minDigits pads with zeros and plus asks for a sign on exponents that are not negative: 5 gives
// E+005 with plus and three digits, and 20 gives E20 with neither.
String exponentText(int e, bool plus, int minDigits) {
    String digits = std::to_string(std::abs(e));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return String("E") + (e < 0 ? "-" : plus ? "+" : "") + digits;
}

// Writes the shortest form within precision significant digits, dropping trailing zeros. A value
// that rounds to zero comes back as a plain 0 without a sign.
String formatGeneral(double v, int precision) {
    if (!std::isfinite(v)) return specialFloat(v);
    precision = std::clamp(precision, 1, 17);
    // At least 15 digits are fetched and then rounded in decimal, so that ties go away from zero:
    // 0.125 at precision 2 gives 0.13, where asking to_chars for two digits would give 0.12.
    Decimal d = toDecimal(v, std::max(precision, 15));
    roundDigits(d, precision);
    if (isZero(d)) return "0";
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    String out = d.negative ? "-" : "";
    int len = static_cast<int>(d.digits.size());
    // Switches to exponent form when the integer part needs more digits than precision, or for
    // very small values. At precision 15, 1e15 prints as 1E15, 0.00001 stays plain and 0.000001
    // becomes 1E-6.
    if (d.exponent >= precision || d.exponent < -5) {
        out += d.digits[0];
        if (len > 1) out.append(1, '.').append(d.digits, 1);
        return out + exponentText(d.exponent, false, 0);
    }
    for (int w = std::max(d.exponent, 0); w >= 0; --w) out += digitAt(d, w);
    // The weight of the last remaining digit, which tells how many decimals to print: 1234.5 has
    // exponent 3 and five digits, so the lowest weight is -1.
    int lowest = d.exponent - (len - 1);
    if (lowest < 0) {
        out += '.';
        for (int w = -1; w >= lowest; --w) out += digitAt(d, w);
    }
    return out;
}

// Here precision counts all mantissa digits, including the one before the point, and trailing
// zeros stay: 1234.5 at precision 3 gives 1.23E+003.
String formatExponent(double v, int precision) {
    if (!std::isfinite(v)) return specialFloat(v);
    precision = std::clamp(precision, 1, 17);
    Decimal d = toDecimal(v, std::max(precision, 15));
    roundDigits(d, precision);
    if (isZero(d)) d.exponent = 0;
    d.digits.resize(static_cast<size_t>(precision), '0');
    String out = d.negative && !isZero(d) ? "-" : "";
    out += d.digits[0];
    if (precision > 1) out.append(1, '.').append(d.digits, 1);
    return out + exponentText(d.exponent, true, 3);
}

[[noreturn]] void invalidFormat(const String& fmt) {
    throw EConvertError("Format '" + fmt + "' invalid or incompatible with argument");
}

// Returns the byte length of the first maxPoints characters. Continuation bytes (10xxxxxx) are
// taken along with their lead byte, so a cut at this length never splits a well-formed UTF-8
// character.
size_t codePointsPrefix(std::string_view s, size_t maxPoints) {
    size_t i = 0, n = 0;
    while (i < s.size() && n < maxPoints) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++n;
    }
    return i;
}

size_t codePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

String hexDigits(UInt64 v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    String s(buf, r.ptr);
    for (char& c : s) c = asciiUpper(c);
    return s;
}

bool isDelimiter(char c) { return c == '/' || c == '\\'; }

} // namespace

// ---- Strings ----

String IntToStr(Int64 Value) { return std::to_string(Value); }
String UIntToStr(UInt64 Value) { return std::to_string(Value); }

// Digits is a minimum, so longer values are not cut: 255 with 4 digits gives 00FF.
String IntToHex(UInt64 Value, Integer Digits) {
    String s = hexDigits(Value);
    if (Digits > static_cast<Integer>(s.size())) s.insert(0, static_cast<size_t>(Digits) - s.size(), '0');
    return s;
}

bool TryStrToInt(const String& S, Integer& Value) { return tryStrToIntegral(S, Value); }
bool TryStrToInt64(const String& S, Int64& Value) { return tryStrToIntegral(S, Value); }

// v needs no initial value, because TryStrToInt sets it whenever it returns true; the other
// raising and defaulting variants rely on the same rule.
Integer StrToInt(const String& S) {
    Integer v;
    if (!TryStrToInt(S, v)) throw EConvertError("'" + S + "' is not a valid integer value");
    return v;
}

Integer StrToIntDef(const String& S, Integer Default) {
    Integer v;
    return TryStrToInt(S, v) ? v : Default;
}

Int64 StrToInt64(const String& S) {
    Int64 v;
    if (!TryStrToInt64(S, v)) throw EConvertError("'" + S + "' is not a valid integer value");
    return v;
}

Int64 StrToInt64Def(const String& S, Int64 Default) {
    Int64 v;
    return TryStrToInt64(S, v) ? v : Default;
}

// Surrounding blanks are allowed, and so are "5." and ".5". The point is the decimal separator
// whatever the locale, and Value is written only on success.
bool TryStrToFloat(const String& S, Extended& Value) {
    size_t b = 0, e = S.size();
    while (b < e && isBlank(S[b])) ++b;
    while (e > b && isBlank(S[e - 1])) --e;
    std::string_view t(S.data() + b, e - b);
    // Check the syntax ourselves: from_chars also takes "inf", "nan" and hex.
    size_t i = 0;
    bool negative = false;
    // The sign is taken off here and applied at the end, because from_chars rejects a leading
    // plus.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    size_t start = i, mantissaDigits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++mantissaDigits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != t.size()) return false;
    double v = 0;
    auto r = std::from_chars(t.data() + start, t.data() + t.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a valid value. Tell them
        // apart by the decimal magnitude of the text.
        std::string_view m = t.substr(start);
        size_t p = 0;
        // Counts the digits before the point after leading zeros, or, for a value below 1, minus
        // the zeros that follow the point: "123.4" gives 3 and "0.0012" gives -2.
        long magnitude = 0;
        while (p < m.size() && m[p] == '0') ++p;
        while (p < m.size() && m[p] >= '0' && m[p] <= '9') ++p, ++magnitude;
        if (magnitude == 0 && p < m.size() && m[p] == '.') {
            ++p;
            while (p < m.size() && m[p] == '0') ++p, --magnitude;
        }
        size_t e = m.find_first_of("eE");
        long exponent = 0;
        if (e != std::string_view::npos) {
            size_t q = e + 1 + (m[e + 1] == '+' ? 1 : 0);
            // An exponent too long for a long is replaced by half the type's limit, which keeps
            // its direction and leaves room to add magnitude without overflow.
            if (std::from_chars(m.data() + q, m.data() + m.size(), exponent).ec != std::errc())
                exponent = m[e + 1] == '-' ? std::numeric_limits<long>::min() / 2 : std::numeric_limits<long>::max() / 2;
        }
        // "1e400" gives 1 + 400 and is refused as overflow, while "1e-400" gives 1 - 400 and is
        // read as zero.
        if (magnitude + exponent > 0) return false;
        v = 0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    Value = negative ? -v : v;
    return true;
}

Extended StrToFloat(const String& S) {
    Extended v;
    if (!TryStrToFloat(S, v)) throw EConvertError("'" + S + "' is not a valid floating point value");
    return v;
}

Extended StrToFloatDef(const String& S, Extended Default) {
    Extended v;
    return TryStrToFloat(S, v) ? v : Default;
}

// Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 prints as 0.3.
String FloatToStr(Extended Value) { return formatGeneral(Value, 15); }

// For text made up of blanks alone the first loop runs to the end, the second stops at once, and
// the result is empty.
String Trim(const String& S) {
    size_t b = 0, e = S.size();
    while (b < e && isBlank(S[b])) ++b;
    while (e > b && isBlank(S[e - 1])) --e;
    return S.substr(b, e - b);
}

String TrimLeft(const String& S) {
    size_t b = 0;
    while (b < S.size() && isBlank(S[b])) ++b;
    return S.substr(b);
}

String TrimRight(const String& S) {
    size_t e = S.size();
    while (e > 0 && isBlank(S[e - 1])) --e;
    return S.substr(0, e);
}

String UpperCase(const String& S) {
    String r = S;
    for (char& c : r) c = asciiUpper(c);
    return r;
}

String LowerCase(const String& S) {
    String r = S;
    for (char& c : r) c = asciiLower(c);
    return r;
}

// Reduces the result of compare, whose size is unspecified, to -1, 0 or 1.
Integer CompareStr(const String& S1, const String& S2) {
    int c = S1.compare(S2);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Compares the folded bytes as unsigned, so non-ASCII characters sort after ASCII ones on every
// platform. When one string is a prefix of the other, the shorter sorts first.
Integer CompareText(const String& S1, const String& S2) {
    size_t n = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < n; ++i) {
        auto a = static_cast<unsigned char>(asciiLower(S1[i])), b = static_cast<unsigned char>(asciiLower(S2[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    return S1.size() < S2.size() ? -1 : S1.size() > S2.size() ? 1 : 0;
}

bool SameStr(const String& S1, const String& S2) { return S1 == S2; }

bool SameText(const String& S1, const String& S2) {
    if (S1.size() != S2.size()) return false;
    for (size_t i = 0; i < S1.size(); ++i)
        if (asciiLower(S1[i]) != asciiLower(S2[i])) return false;
    return true;
}

// Positions are bytes counted from 1, and 0 means not found. The result counts from the start of S
// even with an Offset: "b" in "abcb" from 3 gives 4. An empty SubStr is never found.
Integer Pos(const String& SubStr, const String& S, Integer Offset) {
    if (SubStr.empty() || Offset < 1 || static_cast<size_t>(Offset) > S.size()) return 0;
    size_t at = S.find(SubStr, static_cast<size_t>(Offset - 1));
    return at == String::npos ? 0 : static_cast<Integer>(at + 1);
}

// An Index below 1 is moved to 1 without shortening Count, so Copy("hello", 0, 2) gives "he". A
// Count beyond the end is cut by substr.
String Copy(const String& S, Integer Index, Integer Count) {
    if (Index < 1) Index = 1;
    if (Count <= 0 || static_cast<size_t>(Index) > S.size()) return String();
    return S.substr(static_cast<size_t>(Index - 1), static_cast<size_t>(Count));
}

String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags) {
    // An empty pattern would match at each position without advancing, and the loop below would
    // never end.
    if (OldPattern.empty()) return S;
    const bool all = Flags.Contains(rfReplaceAll);
    // The search runs on lowered copies while the output is taken from S. That works because ASCII
    // folding keeps every byte offset the same.
    const String hay = Flags.Contains(rfIgnoreCase) ? LowerCase(S) : String();
    const String needle = Flags.Contains(rfIgnoreCase) ? LowerCase(OldPattern) : String();
    const String& h = Flags.Contains(rfIgnoreCase) ? hay : S;
    const String& p = Flags.Contains(rfIgnoreCase) ? needle : OldPattern;
    String out;
    size_t from = 0;
    while (true) {
        size_t at = h.find(p, from);
        if (at == String::npos) break;
        out.append(S, from, at - from);
        out += NewPattern;
        // Continues behind the match in the source, so inserted text is not searched again and
        // matches do not overlap: replacing all "aa" in "aaa" with "b" gives "ba".
        from = at + p.size();
        if (!all) break;
    }
    out.append(S, from, String::npos);
    return out;
}

// Embedded apostrophes are doubled, so it's becomes 'it''s'.
String QuotedStr(const String& S) {
    String out = "'";
    for (char c : S) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

void Abort() { throw EAbort("Operation aborted"); }

// ---- Format ----

String FormatArgs(const String& Fmt, const TVarRec* Args, size_t Count) {
    // Bounds widths, precisions and indexes, which limits the padding one field can ask for and
    // keeps the arithmetic on them within Integer.
    constexpr Integer kMaxField = 1 << 16;
    String out;
    size_t next = 0;
    const size_t n = Fmt.size();
    // Hands out the arguments in order and raises EConvertError past the last one. An explicit
    // index moves next, so later fields go on from there: "%1:s %s" uses the second argument and
    // then the third.
    auto argument = [&]() -> const TVarRec& {
        if (next >= Count) throw EConvertError("No argument for format '" + Fmt + "'");
        return Args[next++];
    };
    // Reads digits or a "*", which takes its value from the next argument. Returns false and
    // consumes nothing when neither is present. An oversized "*" value is clamped, while oversized
    // literal digits raise an error.
    auto number = [&](size_t& i, Integer& value) -> bool {
        if (i < n && Fmt[i] == '*') {
            ++i;
            const TVarRec& a = argument();
            if (!a.IsInteger()) invalidFormat(Fmt);
            value = static_cast<Integer>(std::clamp<Int64>(a.AsInt64(), -kMaxField, kMaxField));
            return true;
        }
        if (i >= n || Fmt[i] < '0' || Fmt[i] > '9') return false;
        Int64 v = 0;
        while (i < n && Fmt[i] >= '0' && Fmt[i] <= '9') {
            v = v * 10 + (Fmt[i++] - '0');
            // Checked after each digit, so v is still small at the next multiplication and cannot
            // overflow.
            if (v > kMaxField) invalidFormat(Fmt);
        }
        value = static_cast<Integer>(v);
        return true;
    };

    for (size_t i = 0; i < n;) {
        size_t pct = Fmt.find('%', i);
        if (pct == String::npos) {
            out.append(Fmt, i, String::npos);
            break;
        }
        out.append(Fmt, i, pct - i);
        i = pct + 1;
        if (i < n && Fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        bool left = false;
        Integer width = 0, precision = -1;
        // An index, a width or nothing may come first; "n:" is an index.
        Integer first;
        // The number can only be told to be an index once the ':' is seen, so the position is
        // remembered for reading it again as a width.
        size_t save = i;
        if (number(i, first)) {
            if (i < n && Fmt[i] == ':') {
                if (first < 0) invalidFormat(Fmt);
                next = static_cast<size_t>(first);
                ++i;
            } else {
                i = save;
                if (Fmt[i] == '*') --next; // undo: read again below as the width
            }
        }
        if (i < n && Fmt[i] == '-') {
            left = true;
            ++i;
        }
        if (!number(i, width)) width = 0;
        // A negative width can only come from "*" and means left alignment. The clamp in number
        // makes the negation free of overflow.
        if (width < 0) {
            left = true;
            width = -width;
        }
        if (i < n && Fmt[i] == '.') {
            ++i;
            if (!number(i, precision)) precision = 0;
            else if (precision < 0) precision = -1; // a negative "*" means none
        }
        if (i >= n) invalidFormat(Fmt);
        char type = asciiLower(Fmt[i++]);
        const TVarRec& a = argument();
        String field;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (!a.IsInteger()) invalidFormat(Fmt);
            bool negative = false;
            String digits;
            if (type == 'x') {
                digits = hexDigits(a.AsUInt64());
            } else if (type == 'u') {
                digits = std::to_string(a.AsUInt64());
            } else if (a.VType() == TVarRec::vtCardinal || a.VType() == TVarRec::vtUInt64) {
                digits = std::to_string(a.AsUInt64());
            } else {
                Int64 v = a.AsInt64();
                negative = v < 0;
                digits = std::to_string(v);
                // The sign is cut from the text instead of negating v, which would overflow for
                // the lowest Int64. It goes back in front of the zero padding, so "%.3d" of -5
                // gives -005.
                if (negative) digits.erase(0, 1);
            }
            if (precision > static_cast<Integer>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            field = (negative ? "-" : "") + digits;
            break;
        }
        case 'f':
        case 'n':
            if (a.VType() != TVarRec::vtExtended) invalidFormat(Fmt);
            // Without a precision two decimals are written, and more than 18 are never produced.
            field = formatFixed(a.AsExtended(), precision < 0 ? 2 : std::min(precision, 18), type == 'n');
            break;
        case 'g':
            if (a.VType() != TVarRec::vtExtended) invalidFormat(Fmt);
            field = formatGeneral(a.AsExtended(), precision < 0 ? 15 : precision);
            break;
        case 'e':
            if (a.VType() != TVarRec::vtExtended) invalidFormat(Fmt);
            field = formatExponent(a.AsExtended(), precision < 0 ? 15 : precision);
            break;
        case 's': {
            if (a.VType() != TVarRec::vtString) invalidFormat(Fmt);
            std::string_view s = a.AsString();
            // Precision is a maximum length in characters, not bytes, so a multi-byte character is
            // kept whole or dropped.
            if (precision >= 0) s = s.substr(0, codePointsPrefix(s, static_cast<size_t>(precision)));
            field = String(s);
            break;
        }
        case 'p':
            if (a.VType() != TVarRec::vtPointer) invalidFormat(Fmt);
            field = IntToHex(reinterpret_cast<uintptr_t>(a.AsPointer()), sizeof(void*) * 2);
            break;
        default:
            invalidFormat(Fmt);
        }
        // Padding is measured in code points, so that accented text lines up with plain text.
        size_t len = codePoints(field);
        if (static_cast<size_t>(width) > len) {
            String pad(static_cast<size_t>(width) - len, ' ');
            field = left ? field + pad : pad + field;
        }
        out += field;
    }
    return out;
}

// ---- File names ----

String NormalizePathDelimiters(const String& Path) {
    String r = Path;
    for (char& c : r)
        if (c == '\\') c = '/';
    return r;
}

namespace {
// DriveDelim counts as a delimiter here, so a name that directly follows a drive is still
// separated from it. Returns npos when there is none.
size_t lastDelimiter(const String& s) {
    for (size_t i = s.size(); i > 0; --i)
        if (isDelimiter(s[i - 1]) || s[i - 1] == DriveDelim) return i - 1;
    return String::npos;
}
} // namespace

// Shares its split point with ExtractFilePath, so path plus name always gives back the normalized
// input.
String ExtractFileName(const String& FileName) {
    String s = NormalizePathDelimiters(FileName);
    size_t at = lastDelimiter(s);
    return at == String::npos ? s : s.substr(at + 1);
}

String ExtractFilePath(const String& FileName) {
    String s = NormalizePathDelimiters(FileName);
    size_t at = lastDelimiter(s);
    return at == String::npos ? String() : s.substr(0, at + 1);
}

// Unlike ExtractFilePath it drops the final delimiter: "/a/b" gives "/a", but "/a" gives "/".
String ExtractFileDir(const String& FileName) {
    String s = NormalizePathDelimiters(FileName);
    size_t at = lastDelimiter(s);
    if (at == String::npos) return String();
    // The root keeps its delimiter, as "C:\" does.
    if (at > 0 && s[at] == '/' && s[at - 1] != DriveDelim && s[at - 1] != '/') return s.substr(0, at);
    return s.substr(0, at + 1);
}

// The extension includes its dot and starts at the last one: "a.tar.gz" gives ".gz". A dot before
// the last delimiter belongs to a directory, so "dir.d/file" has no extension.
String ExtractFileExt(const String& FileName) {
    String s = NormalizePathDelimiters(FileName);
    size_t dot = s.rfind('.');
    size_t delim = lastDelimiter(s);
    if (dot == String::npos || (delim != String::npos && dot < delim)) return String();
    return s.substr(dot);
}

// Extension must bring its own dot, and an empty one removes the old extension. A name without an
// extension simply gets the new one appended.
String ChangeFileExt(const String& FileName, const String& Extension) {
    String s = NormalizePathDelimiters(FileName);
    size_t dot = s.rfind('.');
    size_t delim = lastDelimiter(s);
    if (dot == String::npos || (delim != String::npos && dot < delim)) return s + Extension;
    return s.substr(0, dot) + Extension;
}

String IncludeTrailingPathDelimiter(const String& S) {
    String s = NormalizePathDelimiters(S);
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

String ExcludeTrailingPathDelimiter(const String& S) {
    String s = NormalizePathDelimiters(S);
    if (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

// stat follows symbolic links, so a link whose target is gone counts as absent. Anything that is
// not a directory counts as a file, devices included.
bool FileExists(const String& FileName) {
    struct stat st{};
    return !FileName.empty() && ::stat(NormalizePathDelimiters(FileName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& Directory) {
    struct stat st{};
    return !Directory.empty() && ::stat(NormalizePathDelimiters(Directory).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const String& Dir) {
    String d = ExcludeTrailingPathDelimiter(Dir);
    // Nothing is left when Dir was empty or just "/". The original text is tested, so the root
    // succeeds and an empty name fails.
    if (d.empty()) return DirectoryExists(NormalizePathDelimiters(Dir));
    if (DirectoryExists(d)) return true;
    String parent = ExtractFileDir(d);
    // Creates missing parents first, from the top down. The comparison with d ends the recursion
    // where a path is its own parent, as a bare drive is.
    if (!parent.empty() && parent != d && !ForceDirectories(parent)) return false;
    // EEXIST is accepted if a directory is there now, since another process may have created it
    // after the check above. The process umask reduces the 0777 mode.
    return ::mkdir(d.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(d));
}

bool DeleteFile(const String& FileName) {
    String f = NormalizePathDelimiters(FileName);
    struct stat st{};
    // lstat looks at the link itself, so a symbolic link to a directory, or one without a target,
    // can be deleted and its target is left alone. Real directories are refused.
    if (::lstat(f.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(f.c_str()) == 0;
}

namespace {
// Volatile stores, so that no optimiser drops them as dead before the
// buffer is released.
template <typename Str> void wipe(Str& S) {
    volatile typename Str::value_type* p = S.data();
    // Runs over the capacity instead of the length, because an earlier, longer value may have left
    // characters behind the current end.
    for (size_t i = 0; i < S.capacity(); ++i) p[i] = 0;
    S.clear();
}
} // namespace

void WipeString(String& S) { wipe(S); }
void WipeString(std::u16string& S) { wipe(S); }

} // namespace kx
