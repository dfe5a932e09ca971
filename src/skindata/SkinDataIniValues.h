// The value forms of skin files' INI keys: rectangles, points, booleans,
// font styles, alignments, the shared enumerations, string lists and the
// word tables of single record classes. Word comparisons are case-sensitive.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/RawImage.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinDataTypes.h"

namespace kx {

// The values an integer of a skin may take. A value outside its field's
// range reads as the field's default, as a value that is no integer does:
// a skin is outside input, and one number near 2^31 would otherwise reach
// every layout that adds or scales the skin's geometry.
struct TValueRange {
    Integer Min = 0;
    Integer Max = 0;
    constexpr bool Contains(Int64 V) const { return V >= Min && V <= Max; }
};

namespace SkinRange {
// Coordinates and sizes stay within what a picture can have.
inline constexpr Integer kMaxCoord = kMaxImageSide - 1;
inline constexpr Integer kMaxFontHeight = 1000;
// A place or a size in a picture (every rectangle and point part).
inline constexpr TValueRange Place{0, kMaxCoord};
// An offset or a position that may lie either side.
inline constexpr TValueRange Offset{-kMaxCoord, kMaxCoord};
// An index in one of the skin's lists; -1 is none.
inline constexpr TValueRange Index{-1, kMaxCoord};
// A count of frames or items.
inline constexpr TValueRange Count{0, kMaxCoord};
inline constexpr TValueRange Alpha{0, 255};
// Milliseconds of a timer: at most a minute.
inline constexpr TValueRange Interval{0, 60000};
// Negative heights are character heights, as the platform's fonts take them.
inline constexpr TValueRange FontHeight{-kMaxFontHeight, kMaxFontHeight};
// Colours: 0x00BBGGRR or a (negative) system colour; every Integer.
inline constexpr TValueRange Colour{INT32_MIN, INT32_MAX};
} // namespace SkinRange

namespace SkinIni {

// An integer within Range; Default when missing, not an integer or outside.
Integer ReadInteger(TCustomIniFile& F, const String& Section, const String& Ident, Integer Default,
                    const TValueRange& Range);

// Adds where the value stands (section, key and its line) to the error
// being handled and raises it again.
[[noreturn]] void RethrowNamingKey(TCustomIniFile& F, const String& Section, const String& Ident);

// "l,t,r,b" / "x,y": each part keeps only its digits; an empty part or too few
// parts raise EConvertError. A value with too many parts, or a part beyond
// SkinRange::Place, gives 0,0,0,0 / 0,0.
TRect GetRect(const String& S);
TPoint GetPoint(const String& S);
String SetRect(const TRect& R);
String SetPoint(const TPoint& P);

TRect ReadRect(TCustomIniFile& F, const String& Section, const String& Ident);
TPoint ReadPoint(TCustomIniFile& F, const String& Section, const String& Ident);
bool ReadBoolean(TCustomIniFile& F, const String& Section, const String& Ident);
TFontStyles ReadFontStyles(TCustomIniFile& F, const String& Section, const String& Ident);
TAlignment ReadAlignment(TCustomIniFile& F, const String& Section, const String& Ident);
TkxStretchType ReadStretchType(TCustomIniFile& F, const String& Section, const String& Ident);
TMorphKind ReadMorphKind(TCustomIniFile& F, const String& Section, const String& Ident);
TkxInActiveEffect ReadInActiveEffect(TCustomIniFile& F, const String& Section, const String& Ident);
// Counted form: K+"count", then "0", "1", ...
void ReadStrings1(TCustomIniFile& F, const String& Section, const String& K, TStrings& List);
// Line form: K+"linecount", then K+"line"+i.
void ReadStrings(TCustomIniFile& F, const String& Section, const String& K, TStrings& List);

void WriteRect(TCustomIniFile& F, const String& Section, const String& Ident, const TRect& R);
void WritePoint(TCustomIniFile& F, const String& Section, const String& Ident, const TPoint& P);
void WriteBoolean(TCustomIniFile& F, const String& Section, const String& Ident, bool Value);
void WriteFontStyles(TCustomIniFile& F, const String& Section, const String& Ident, TFontStyles Value);
void WriteAlignment(TCustomIniFile& F, const String& Section, const String& Ident, TAlignment Value);
void WriteStretchType(TCustomIniFile& F, const String& Section, const String& Ident, TkxStretchType Value);
void WriteMorphKind(TCustomIniFile& F, const String& Section, const String& Ident, TMorphKind Value);
void WriteInActiveEffect(TCustomIniFile& F, const String& Section, const String& Ident, TkxInActiveEffect Value);
void WriteStrings1(TCustomIniFile& F, const String& Section, const String& K, const TStrings& List);
void WriteStrings(TCustomIniFile& F, const String& Section, const String& K, const TStrings& List);

// A word table for an enumeration that one record class uses: Words[i] is
// the word of value i; a missing key reads Default, an unknown word Fallback.
struct TEnumWords {
    std::vector<String> Words;
    Integer Default = 0;
    Integer Fallback = 0;
};
Integer ReadEnum(TCustomIniFile& F, const String& Section, const String& Ident, const TEnumWords& W);
void WriteEnum(TCustomIniFile& F, const String& Section, const String& Ident, const TEnumWords& W, Integer Value);

} // namespace SkinIni

} // namespace kx
