/*
 * Converts between the text of INI keys and the typed values of skin records. Readers fetch a
 * string and turn it into a rectangle, point, set, enumeration or list, and writers produce the
 * words and numbers those readers accept. Most malformed input falls back to a fixed value, but
 * rectangles and points with missing parts raise EConvertError, to which RethrowNamingKey can add
 * the key's place. Nothing is kept between calls; the only shared data are the constant word
 * tables.
 */
#include <algorithm>
#include <cctype>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "skindata/SkinData.h"

namespace kx::SkinIni {

namespace {

// Splits at every ","; each part keeps only its digits. Fewer parts than
// wanted, or an empty part, is the platform's invalid-integer error; more
// parts than wanted, or a part beyond a place in a picture, give nothing
// (the caller's zero value).
bool parseParts(const String& S, size_t Want, Integer* Out) {
    // Starts with one part, so an empty string counts as one empty part and fails the check below
    // instead of passing as no parts.
    std::vector<String> parts(1);
    // Characters other than digits and commas vanish without splitting a part: "a10,2 0" gives 10
    // and 20.
    for (char c : S) {
        if (c == ',')
            parts.emplace_back();
        else if (c >= '0' && c <= '9')
            parts.back() += c;
    }
    // Runs before the count checks, so "1,,3,4,5" raises although it also has too many parts. An
    // empty part past Want is not looked at: "1,2,3,4," only returns false.
    for (size_t i = 0; i < parts.size() && i < Want; ++i)
        if (parts[i].empty()) throw EConvertError("'' is not a valid integer value");
    if (parts.size() < Want) throw EConvertError("'' is not a valid integer value");
    if (parts.size() > Want) return false;
    for (size_t i = 0; i < Want; ++i) {
        // Digits only, so the value only grows: stop counting once it is out.
        Int64 v = 0;
        for (char c : parts[i]) {
            v = v * 10 + (c - '0');
            // Checked after each digit, so v never exceeds the limit before the next
            // multiplication and a very long number cannot overflow Int64.
            if (!SkinRange::Place.Contains(v)) return false;
        }
        // A later part may still fail, leaving Out half filled; callers must ignore it when the
        // result is false.
        Out[i] = static_cast<Integer>(v);
    }
    return true;
}

// In these four tables a word's position must equal its enumeration value, because the writers
// index by value. Reordering a table or its enumeration changes what files mean.
const String kStretchWords[] = {"stfull", "sthorz", "stvert"};
const String kMorphWords[] = {"mkdefault", "mkgradient", "mkleftgradient", "mkrightgradient",
                              "mkleftslide", "mkrightslide", "mkpush"};
const String kEffectWords[] = {"iebrightness", "iedarkness", "iegrayscale", "ienoise", "iesplitblur", "ieinvert"};
const String kAlignWords[] = {"taleftjustify", "tarightjustify", "tacenter"};

// Counts beyond the last numbered key the section holds are not taken at
// their word: the lines past it would all be missing, and a damaged count
// must not make millions of them.
Integer boundedCount(TCustomIniFile& F, const String& Section, const String& Prefix, Integer N) {
    if (N <= 0) return 0;
    TStringList keys;
    F.ReadSection(Section, keys);
    Integer last = -1;
    for (Integer i = 0; i < keys.Count(); ++i) {
        String k = keys[i];
        // The size test drops a key equal to the prefix, so num below is never empty. With an
        // empty prefix every key passes on to the digit test.
        if (k.size() <= Prefix.size() || !SameText(k.substr(0, Prefix.size()), Prefix)) continue;
        String num = k.substr(Prefix.size());
        // Rejects signs and blanks before conversion, and with them keys such as "count" that
        // share the section.
        if (!std::all_of(num.begin(), num.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        Integer v = 0;
        // Keys at or past N are ignored, which also keeps last + 1 from overflowing.
        if (TryStrToInt(num, v) && v < N) last = std::max(last, v);
    }
    // With N = 1000000 and keys 0, 1 and 7 the result is 8: gaps still count, so later lines keep
    // their positions. Without a numbered key, last stays -1 and the result is 0.
    return std::min(N, last + 1);
}

} // namespace

Integer ReadInteger(TCustomIniFile& F, const String& Section, const String& Ident, Integer Default,
                    const TValueRange& Range) {
    Integer v = 0;
    // The empty default makes a missing key fail the conversion just as bad text does, so both end
    // in Default.
    if (!TryStrToInt(F.ReadString(Section, Ident, ""), v) || !Range.Contains(v)) return Default;
    return v;
}

// Call only from inside a catch block: the bare throw raises the current exception again, and with
// none active the program terminates.
void RethrowNamingKey(TCustomIniFile& F, const String& Section, const String& Ident) {
    try {
        throw;
    } catch (Exception& e) {
        const String where = "section [" + Section + "], key \"" + Ident + "\"";
        // Nested handlers may pass the same key more than once; the place is added only if the
        // message lacks it.
        if (e.Message().find(where) == String::npos) {
            const Integer line = F.KeyLine(Section, Ident);
            e.SetMessage(where + (line > 0 ? " (line " + IntToStr(line) + ")" : String()) + ": " + e.Message());
        }
        // Raises the same object, so its type survives along with the changed message.
        throw;
    }
}

TRect GetRect(const String& S) {
    Integer v[4] = {0, 0, 0, 0};
    if (!parseParts(S, 4, v)) return TRect{};
    return TRect{v[0], v[1], v[2], v[3]};
}

TPoint GetPoint(const String& S) {
    Integer v[2] = {0, 0};
    if (!parseParts(S, 2, v)) return TPoint{};
    return TPoint{v[0], v[1]};
}

String SetRect(const TRect& R) {
    return IntToStr(R.Left) + "," + IntToStr(R.Top) + "," + IntToStr(R.Right) + "," + IntToStr(R.Bottom);
}

String SetPoint(const TPoint& P) { return IntToStr(P.X) + "," + IntToStr(P.Y); }

TRect ReadRect(TCustomIniFile& F, const String& Section, const String& Ident) {
    // The default has to be a complete rectangle, since an empty string would make a missing key
    // raise EConvertError.
    return GetRect(F.ReadString(Section, Ident, "0,0,0,0"));
}

TPoint ReadPoint(TCustomIniFile& F, const String& Section, const String& Ident) {
    return GetPoint(F.ReadString(Section, Ident, "0,0"));
}

bool ReadBoolean(TCustomIniFile& F, const String& Section, const String& Ident) {
    // Only 1 is true; 2, "true" or a missing key all read as false.
    return ReadInteger(F, Section, Ident, 0, TValueRange{0, 1}) == 1;
}

TFontStyles ReadFontStyles(TCustomIniFile& F, const String& Section, const String& Ident) {
    String s = F.ReadString(Section, Ident, "");
    TFontStyles r;
    // Each word is searched for anywhere in the text, so order and separators do not matter.
    if (s.find("fsbold") != String::npos) r.Include(fsBold);
    if (s.find("fsitalic") != String::npos) r.Include(fsItalic);
    if (s.find("fsunderline") != String::npos) r.Include(fsUnderline);
    if (s.find("fsstrikeout") != String::npos) r.Include(fsStrikeOut);
    return r;
}

TAlignment ReadAlignment(TCustomIniFile& F, const String& Section, const String& Ident) {
    String s = F.ReadString(Section, Ident, "tacenter");
    if (s == "tacenter") return taCenter;
    if (s == "taleftjustify") return taLeftJustify;
    // A missing key centres, but an unknown word ends up here as right-justified.
    return taRightJustify;
}

TkxStretchType ReadStretchType(TCustomIniFile& F, const String& Section, const String& Ident) {
    String s = F.ReadString(Section, Ident, "stfull");
    if (s == "stfull") return kxstFull;
    if (s == "stvert") return kxstVert;
    // Also the result for an unknown word, whereas a missing key gives kxstFull.
    return kxstHorz;
}

TMorphKind ReadMorphKind(TCustomIniFile& F, const String& Section, const String& Ident) {
    String s = F.ReadString(Section, Ident, "mkdefault");
    for (size_t i = 0; i < std::size(kMorphWords); ++i)
        if (s == kMorphWords[i]) return static_cast<TMorphKind>(i);
    return mkDefault;
}

TkxInActiveEffect ReadInActiveEffect(TCustomIniFile& F, const String& Section, const String& Ident) {
    String s = F.ReadString(Section, Ident, "iebrightness");
    for (size_t i = 0; i < std::size(kEffectWords); ++i)
        if (s == kEffectWords[i]) return static_cast<TkxInActiveEffect>(i);
    // An unknown word gives grey scale, while a missing key gives brightness.
    return ieGrayScale;
}

void ReadStrings1(TCustomIniFile& F, const String& Section, const String& K, TStrings& List) {
    Integer n = boundedCount(F, Section, "", F.ReadInteger(Section, K + "count", 0));
    // Appends without clearing, so the caller decides whether List starts empty. Missing numbers
    // become empty strings.
    for (Integer i = 0; i < n; ++i) List.Add(F.ReadString(Section, IntToStr(i), ""));
}

void ReadStrings(TCustomIniFile& F, const String& Section, const String& K, TStrings& List) {
    Integer n = boundedCount(F, Section, K + "line", F.ReadInteger(Section, K + "linecount", 0));
    for (Integer i = 0; i < n; ++i) List.Add(F.ReadString(Section, K + "line" + IntToStr(i), ""));
}

void WriteRect(TCustomIniFile& F, const String& Section, const String& Ident, const TRect& R) {
    F.WriteString(Section, Ident, SetRect(R));
}

void WritePoint(TCustomIniFile& F, const String& Section, const String& Ident, const TPoint& P) {
    F.WriteString(Section, Ident, SetPoint(P));
}

void WriteBoolean(TCustomIniFile& F, const String& Section, const String& Ident, bool Value) {
    F.WriteInteger(Section, Ident, Value ? 1 : 0);
}

void WriteFontStyles(TCustomIniFile& F, const String& Section, const String& Ident, TFontStyles Value) {
    String s;
    auto add = [&](TFontStyle st, const char* w) {
        if (!Value.Contains(st)) return;
        // The comma goes in only between words: bold with underline gives "fsbold,fsunderline",
        // and no style gives an empty string.
        if (!s.empty()) s += ",";
        s += w;
    };
    add(fsBold, "fsbold");
    add(fsItalic, "fsitalic");
    add(fsUnderline, "fsunderline");
    add(fsStrikeOut, "fsstrikeout");
    F.WriteString(Section, Ident, s);
}

void WriteAlignment(TCustomIniFile& F, const String& Section, const String& Ident, TAlignment Value) {
    auto i = static_cast<size_t>(Value);
    // A negative value turns into a huge size_t, so this one comparison covers both ends; anything
    // out of range is written as centred.
    F.WriteString(Section, Ident, i < std::size(kAlignWords) ? kAlignWords[i] : kAlignWords[2]);
}

void WriteStretchType(TCustomIniFile& F, const String& Section, const String& Ident, TkxStretchType Value) {
    auto i = static_cast<size_t>(Value);
    F.WriteString(Section, Ident, i < std::size(kStretchWords) ? kStretchWords[i] : kStretchWords[0]);
}

void WriteMorphKind(TCustomIniFile& F, const String& Section, const String& Ident, TMorphKind Value) {
    auto i = static_cast<size_t>(Value);
    F.WriteString(Section, Ident, i < std::size(kMorphWords) ? kMorphWords[i] : kMorphWords[0]);
}

void WriteInActiveEffect(TCustomIniFile& F, const String& Section, const String& Ident, TkxInActiveEffect Value) {
    auto i = static_cast<size_t>(Value);
    F.WriteString(Section, Ident, i < std::size(kEffectWords) ? kEffectWords[i] : kEffectWords[0]);
}

void WriteStrings1(TCustomIniFile& F, const String& Section, const String& K, const TStrings& List) {
    // Keys left by an earlier, longer list are not erased; the count keeps ReadStrings1 from
    // reading them.
    F.WriteInteger(Section, K + "count", List.Count());
    for (Integer i = 0; i < List.Count(); ++i) F.WriteString(Section, IntToStr(i), List[i]);
}

void WriteStrings(TCustomIniFile& F, const String& Section, const String& K, const TStrings& List) {
    F.WriteInteger(Section, K + "linecount", List.Count());
    for (Integer i = 0; i < List.Count(); ++i) F.WriteString(Section, K + "line" + IntToStr(i), List[i]);
}

Integer ReadEnum(TCustomIniFile& F, const String& Section, const String& Ident, const TEnumWords& W) {
    // Tested separately because Default and Fallback may differ: present text that matches no word
    // must not read as a missing key.
    if (!F.ValueExists(Section, Ident)) return W.Default;
    String s = F.ReadString(Section, Ident, "");
    for (size_t i = 0; i < W.Words.size(); ++i)
        if (s == W.Words[i]) return static_cast<Integer>(i);
    return W.Fallback;
}

// A value outside the table is stored as the word of W.Default, which must itself be a valid
// index. An empty table writes nothing.
void WriteEnum(TCustomIniFile& F, const String& Section, const String& Ident, const TEnumWords& W, Integer Value) {
    if (Value >= 0 && static_cast<size_t>(Value) < W.Words.size())
        F.WriteString(Section, Ident, W.Words[static_cast<size_t>(Value)]);
    else if (!W.Words.empty())
        F.WriteString(Section, Ident, W.Words[static_cast<size_t>(W.Default)]);
}

} // namespace kx::SkinIni
