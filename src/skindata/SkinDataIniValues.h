// The value forms of skin files' INI keys: rectangles, points, booleans,
// font styles, alignments, the shared enumerations, string lists and the
// word tables of single record classes. Word comparisons are case-sensitive.
#pragma once

#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinDataTypes.h"

namespace kx {

namespace SkinIni {

// "l,t,r,b" / "x,y": each part keeps only its digits; an empty part or too few
// parts raise EConvertError. A value with too many parts gives 0,0,0,0 / 0,0.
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
