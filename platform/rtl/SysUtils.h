// String, conversion, formatting and file-name routines of the class
// library's system unit. Strings are UTF-8; positions and counts given to
// Pos and Copy are byte indexes starting at 1, as the class library's are
// character indexes. Case-insensitive routines fold ASCII letters only.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

namespace kx {

// ---- Strings ----

String IntToStr(Int64 Value);
String UIntToStr(UInt64 Value);
// Upper-case hexadecimal with at least Digits digits.
String IntToHex(UInt64 Value, Integer Digits);

// Optional sign, then decimal digits, or "$" / "0x" and hexadecimal digits;
// no blanks. Hexadecimal may use the full unsigned range of the type.
Integer StrToInt(const String& S);
Integer StrToIntDef(const String& S, Integer Default);
bool TryStrToInt(const String& S, Integer& Value);
Int64 StrToInt64(const String& S);
Int64 StrToInt64Def(const String& S, Int64 Default);
bool TryStrToInt64(const String& S, Int64& Value);

// Decimal point ".", optional exponent; blanks around the number are allowed.
Extended StrToFloat(const String& S);
Extended StrToFloatDef(const String& S, Extended Default);
bool TryStrToFloat(const String& S, Extended& Value);
// The shortest form with 15 significant digits ("0.1", "1E20", "-2.5E-7").
String FloatToStr(Extended Value);

// Remove characters up to and including the blank (blanks and controls).
String Trim(const String& S);
String TrimLeft(const String& S);
String TrimRight(const String& S);
String UpperCase(const String& S);
String LowerCase(const String& S);
Integer CompareStr(const String& S1, const String& S2);
Integer CompareText(const String& S1, const String& S2);
bool SameStr(const String& S1, const String& S2);
bool SameText(const String& S1, const String& S2);

// 1-based position of SubStr in S at or after Offset, 0 when absent.
Integer Pos(const String& SubStr, const String& S, Integer Offset = 1);
// Up to Count bytes from Index (1-based); out-of-range arguments are clamped.
String Copy(const String& S, Integer Index, Integer Count);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag>;
String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags);

String QuotedStr(const String& S);
// Overwrites the whole buffer (also its unused capacity) before emptying it, for
// secrets that must not linger in released memory.
void WipeString(String& S);
void WipeString(std::u16string& S);

// Raises the silent EAbort ("Operation aborted").
[[noreturn]] void Abort();

// ---- Format ----

// One argument of Format, as the class library's "array of const" element.
class TVarRec {
public:
    enum TVType { vtInteger, vtCardinal, vtInt64, vtUInt64, vtExtended, vtString, vtPointer };

    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, char>, int> = 0>
    TVarRec(T v) {
        if constexpr (std::is_signed_v<T>) {
            type_ = sizeof(T) <= 4 ? vtInteger : vtInt64;
            i_ = static_cast<Int64>(v);
        } else {
            type_ = sizeof(T) <= 4 ? vtCardinal : vtUInt64;
            u_ = static_cast<UInt64>(v);
        }
    }
    template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    TVarRec(T v) : TVarRec(static_cast<std::underlying_type_t<T>>(v)) {}
    TVarRec(char c) : type_(vtString), char_(c), isChar_(true) {}
    TVarRec(double v) : type_(vtExtended), d_(v) {}
    TVarRec(float v) : type_(vtExtended), d_(v) {}
    TVarRec(long double v) : type_(vtExtended), d_(static_cast<double>(v)) {}
    TVarRec(const char* s) : type_(vtString), s_(s ? std::string_view(s) : std::string_view()) {}
    TVarRec(const String& s) : type_(vtString), s_(s) {}
    TVarRec(std::string_view s) : type_(vtString), s_(s) {}
    TVarRec(const void* p) : type_(vtPointer), p_(p) {}

    TVType VType() const { return type_; }
    bool IsInteger() const { return type_ <= vtUInt64; }
    Int64 AsInt64() const { return type_ == vtUInt64 || type_ == vtCardinal ? static_cast<Int64>(u_) : i_; }
    // Signed values in their two's complement of their own width.
    UInt64 AsUInt64() const {
        if (type_ == vtInteger) return static_cast<Cardinal>(i_);
        return type_ == vtInt64 ? static_cast<UInt64>(i_) : u_;
    }
    double AsExtended() const { return d_; }
    std::string_view AsString() const { return isChar_ ? std::string_view(&char_, 1) : s_; }
    const void* AsPointer() const { return p_; }

private:
    TVType type_;
    Int64 i_ = 0;
    UInt64 u_ = 0;
    double d_ = 0;
    const void* p_ = nullptr;
    std::string_view s_;
    char char_ = 0;
    bool isChar_ = false;
};

// The class library's Format: "%" [index ":"] ["-"] [width] ["." precision]
// type, with width and precision also "*" (taken from the arguments); types
// d u x (upper-case hexadecimal) e f g n s p and "%%". Raises EConvertError
// when a directive does not fit its argument or an argument is missing.
String FormatArgs(const String& Fmt, const TVarRec* Args, size_t Count);

template <typename... A>
String Format(const String& Fmt, const A&... args) {
    const std::array<TVarRec, sizeof...(A)> recs{TVarRec(args)...};
    return FormatArgs(Fmt, recs.data(), recs.size());
}
inline String Format(const String& Fmt, std::initializer_list<TVarRec> Args) {
    return FormatArgs(Fmt, Args.begin(), Args.size());
}

// ---- File names ----
// Skin files written on Windows name files with "\": every routine below
// reads "\" as "/" (through NormalizePathDelimiters) and returns "/".

constexpr char PathDelim = '/';
constexpr char DriveDelim = ':';
String NormalizePathDelimiters(const String& Path);
String ExtractFileName(const String& FileName);
// The folder part with its trailing delimiter ("a/b/" of "a/b/c.txt").
String ExtractFilePath(const String& FileName);
// The folder part without its trailing delimiter.
String ExtractFileDir(const String& FileName);
// The extension with its dot (".txt"), empty when there is none.
String ExtractFileExt(const String& FileName);
String ChangeFileExt(const String& FileName, const String& Extension);
String IncludeTrailingPathDelimiter(const String& S);
String ExcludeTrailingPathDelimiter(const String& S);

bool FileExists(const String& FileName);
bool DirectoryExists(const String& Directory);
// Creates Dir and its missing parents; false when that fails.
bool ForceDirectories(const String& Dir);
bool DeleteFile(const String& FileName);

} // namespace kx
