// Shared pieces of the record-class tests: INI texts in memory, sections as
// ordered lines or maps, records made through the type-word tables.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "bitmap/kxeffbmp.h"
#include "skindata/SkinData.h"

namespace kx::rectest {

// Parses Text into an INI object without touching the disk; the caller owns the result.
inline std::unique_ptr<TMemIniFile> Ini(const String& Text) {
    auto f = std::make_unique<TMemIniFile>("");
    TStringList l;
    l.SetText(Text);
    f->SetStrings(l);
    return f;
}

// "key=value" lines of a section, in the order they stand.
inline std::vector<String> SectionLines(TCustomIniFile& F, const String& Section) {
    TStringList l;
    F.ReadSectionValues(Section, &l);
    std::vector<String> out;
    for (Integer i = 0; i < l.Count(); ++i) out.push_back(l[i]);
    return out;
}

// Loses the order of the lines and, for a repeated key, keeps the last value. A line without "="
// becomes a key with an empty value.
inline std::map<String, String> SectionMap(TCustomIniFile& F, const String& Section) {
    std::map<String, String> m;
    for (const String& line : SectionLines(F, Section)) {
        auto eq = line.find('=');
        m[line.substr(0, eq)] = eq == String::npos ? String() : line.substr(eq + 1);
    }
    return m;
}

// Keeps the order and any repeats; a line without "=" is returned whole, since substr then runs to
// the end.
inline std::vector<String> KeysOf(const std::vector<String>& Lines) {
    std::vector<String> keys;
    for (const String& l : Lines) keys.push_back(l.substr(0, l.find('=')));
    return keys;
}

// The reverse of SectionMap, except that keys come out in the map's sorted order.
inline String SectionText(const String& Name, const std::map<String, String>& M) {
    String s = "[" + Name + "]\n";
    for (const auto& [k, v] : M) s += k + "=" + v + "\n";
    return s;
}

// True when V is N integers joined by ",".
inline bool IsIntegers(const String& V, size_t N) {
    size_t parts = 0, pos = 0;
    while (true) {
        size_t end = V.find(',', pos);
        String part = V.substr(pos, end == String::npos ? String::npos : end - pos);
        size_t digits = part.size() > 0 && part[0] == '-' ? 1 : 0;
        // Rejects an empty part and a lone minus sign, so "", "1,,2" and "-" are not integers. The
        // size of a number is not checked.
        if (digits == part.size()) return false;
        for (size_t i = digits; i < part.size(); ++i)
            if (part[i] < '0' || part[i] > '9') return false;
        ++parts;
        if (end == String::npos) break;
        pos = end + 1;
    }
    return parts == N;
}

// Has no general body: only the two specialisations below exist, one for each table. The default
// name must stand here because a specialisation can't declare default arguments.
template <class Base> std::unique_ptr<Base> Make(const String& Word, const String& Name = "rec");

template <>
inline std::unique_ptr<TkxDataSkinControl> Make<TkxDataSkinControl>(const String& Word, const String& Name) {
    return ControlRecordClasses().Create(Word, Name);
}
template <>
inline std::unique_ptr<TkxDataSkinObject> Make<TkxDataSkinObject>(const String& Word, const String& Name) {
    return ObjectRecordClasses().Create(Word, Name);
}

// A record of Word read from Text (section "rec").
template <class Base> std::unique_ptr<Base> Read(const String& Word, const String& Text) {
    auto rec = Make<Base>(Word);
    // A word for which the table gives no record is passed on as null, so callers can test for it.
    if (!rec) return rec;
    auto ini = Ini(Text);
    rec->LoadFromFile(ini.get());
    return rec;
}

// The section a record writes, as ordered lines.
template <class Base> std::vector<String> Written(Base& Rec) {
    // Reads back the section named by the record's IDName, so a renamed record still works.
    TMemIniFile out("");
    Rec.SaveToFile(&out);
    return SectionLines(out, Rec.IDName);
}

// The type words of every record class, as the skins name them.
inline const std::vector<String>& ControlWords() {
    // Built once on first use. The order matters to users that pair a word's position with a
    // record's place in a loaded list.
    static const std::vector<String> w{
        "button",      "menubutton",   "checkradio", "panel",      "expanel",       "label",     "bitlabel",
        "stdlabel",    "bevel",        "splitter",   "gauge",      "trackbar",      "scrollbar", "scrollbox",
        "slider",      "controlbar",   "treeview",   "listview",   "richedit",      "edit",      "memo",
        "listbox",     "checklistbox", "combobox",   "spinedit",   "updown",        "tab",       "grid",
        "mainmenubar", "animate",      "switch",     "framegauge", "frameregulator"};
    return w;
}
inline const std::vector<String>& ObjectWords() {
    // Some words also stand in ControlWords; the base class given to Make decides which table
    // creates the record.
    static const std::vector<String> w{
        "button",   "stdbutton", "mainmenubarbutton", "captionmenubutton", "captiontab",
        "caption",  "menuitem",  "mainmenuitem",      "mainmenubaritem",   "label",
        "bitlabel", "gauge",     "trackbar",          "framegauge",        "frameregulator",
        "switch",   "animate",   "userobject"};
    return w;
}

// A section in which every key the class writes holds a value other than
// its default, in the key's own form (found from the written defaults and
// from how a probe value survives a read). Keys in Keep stay as written.
template <class Base>
std::map<String, String> NonDefaultSection(const String& Word, const std::vector<String>& Keep = {}) {
    auto defaults = Make<Base>(Word);
    {
        TMemIniFile empty("");
        // Loading from an empty INI makes the record fall back on its defaults, and writing it
        // then lists the keys to fill.
        defaults->LoadFromFile(&empty);
    }
    std::vector<String> lines = Written(*defaults);
    // Each inner list holds the words one kind of key can take. No word is in two lists, so a
    // default matches at most one of them.
    static const std::vector<std::vector<String>> wordSets{
        {"taleftjustify", "tarightjustify", "tacenter"},
        {"stfull", "sthorz", "stvert"},
        {"mkdefault", "mkgradient", "mkleftgradient", "mkrightgradient", "mkleftslide", "mkrightslide",
         "mkpush"},
        {"fphorizontal", "fpvertical"},
        {"rkround", "rkhorizontal", "rkvertical"},
        {"gkhorizontal", "gkvertical"},
        {"cmclose", "cmmaximize", "cmminimize", "cmsysmenu", "cmdefault", "cmrollup", "cmminimizetotray"}};

    // Which integer keys are flags: a flag reads 2 as false.
    std::map<String, String> probe;
    for (const String& l : lines) {
        auto eq = l.find('=');
        String k = l.substr(0, eq), v = l.substr(eq + 1);
        // A single integer is probed with 2: a flag writes back "0", a plain number doesn't. Line
        // counts keep their default, because a count of 2 would call for lines the probe doesn't
        // contain.
        probe[k] = IsIntegers(v, 1) && k.find("linecount") == String::npos ? "2" : v;
    }
    auto probed = Make<Base>(Word);
    {
        auto ini = Ini(SectionText("rec", probe));
        probed->LoadFromFile(ini.get());
    }
    std::map<String, String> probeBack;
    {
        TMemIniFile out("");
        probed->SaveToFile(&out);
        probeBack = SectionMap(out, "rec");
    }

    std::map<String, String> m;
    Integer i = 1;
    for (const String& l : lines) {
        auto eq = l.find('=');
        String k = l.substr(0, eq), v = l.substr(eq + 1);
        // Raised before use and also for kept keys, so the first line works with 2 and each key
        // gets its own numbers.
        ++i;
        if (std::find(Keep.begin(), Keep.end(), k) != Keep.end()) {
            m[k] = v;
            continue;
        }
        // Must come before the integer tests, as a count is a single integer too and would get a
        // large number with no lines behind it. The length check demands a prefix, which also
        // names the lines: the two keys are the prefix plus "line0" and "line1".
        if (k.size() > 9 && k.compare(k.size() - 9, 9, "linecount") == 0) {
            String prefix = k.substr(0, k.size() - 9);
            m[k] = "2";
            m[prefix + "line0"] = "first " + prefix;
            m[prefix + "line1"] = "second " + prefix;
        } else if (IsIntegers(v, 4)) {
            // Read as left, top, right, bottom, this is never an empty rectangle: it is 10 wide
            // and 19 high. For the first line, i is 2 and the value is "2,3,12,22".
            m[k] = std::to_string(i) + "," + std::to_string(i + 1) + "," + std::to_string(i + 10) + "," +
                   std::to_string(i + 20);
        } else if (IsIntegers(v, 2)) {
            m[k] = std::to_string(i) + "," + std::to_string(i + 5);
        } else if (IsIntegers(v, 1)) {
            // Uses the probe's answer: a key that wrote back "0" is treated as a flag and gets
            // "1", others get a number above 100, such as 104 on the third line.
            m[k] = probeBack[k] == "0" ? "1" : std::to_string(100 + i);
        } else if (k.find("fontstyle") != String::npos) {
            m[k] = "fsbold,fsstrikeout";
        } else {
            bool isWord = false;
            for (const auto& set : wordSets) {
                auto it = std::find(set.begin(), set.end(), v);
                if (it == set.end()) continue;
                // Takes the next word in the list and wraps at the end, so "stfull" becomes
                // "sthorz" and "stvert" becomes "stfull".
                m[k] = *(++it == set.end() ? set.begin() : it);
                isWord = true;
            }
            // Reached for names, hints and other free text, and for an empty default as well.
            if (!isWord) m[k] = "text of " + k;
        }
    }
    return m;
}

// The section differs from the written defaults in every key but Keep.
template <class Base>
void ExpectEveryKeyChanged(const String& Word, const std::map<String, String>& Section,
                           const std::vector<String>& Keep) {
    auto rec = Make<Base>(Word);
    TMemIniFile empty("");
    rec->LoadFromFile(&empty);
    TMemIniFile out("");
    rec->SaveToFile(&out);
    auto defaults = SectionMap(out, rec->IDName);
    // Guards against passing without checking much when a record writes few or no keys.
    EXPECT_GE(defaults.size(), 3u);
    for (const auto& [k, v] : defaults) {
        // The loop follows the defaults, so extra keys in Section, such as the added lines of a
        // line count, are not looked at.
        if (std::find(Keep.begin(), Keep.end(), k) != Keep.end()) continue;
        auto it = Section.find(k);
        // Returns from the function on a missing key, before the iterator is dereferenced below.
        ASSERT_NE(it, Section.end()) << k;
        EXPECT_NE(it->second, v) << k;
    }
}

// Pictures held by a test, without a skin-data component.
class TPictures : public TkxSkinPictureSource {
public:
    Integer ActivePictureCount() const override { return static_cast<Integer>(list.size()); }
    TBitmap* ActivePicture(Integer Index) const override {
        // An index outside the list, -1 included, gives null. The list keeps ownership, so the
        // pointer is good only while the picture stays in it.
        return Index >= 0 && Index < ActivePictureCount() ? list[static_cast<size_t>(Index)].get() : nullptr;
    }
    const TkxDataSkinLayerFrame& LayerFrameRecord() const override { return frame; }
    std::vector<std::unique_ptr<TBitmap>> list;
    TkxDataSkinLayerFrame frame;
};

// A 24-bit bitmap whose pixel (x, y) is Pixel(x, y) as 0x00RRGGBB.
template <class F> std::unique_ptr<TBitmap> MakeBitmap(Integer W, Integer H, F Pixel) {
    auto b = std::make_unique<TBitmap>();
    // The format has to be three bytes per pixel, because the loop below steps through the rows by
    // that amount.
    b->SetPixelFormat(pf24bit);
    b->SetSize(W, H);
    for (Integer y = 0; y < H; ++y) {
        auto* row = static_cast<Byte*>(b->ScanLine(y));
        for (Integer x = 0; x < W; ++x) {
            uint32_t c = Pixel(x, y);
            // Bytes in a 24-bit row stand as blue, green, red, so the low byte of the colour goes
            // first: 0x280000 is stored as 0, 0, 40.
            row[3 * x] = static_cast<Byte>(c);
            row[3 * x + 1] = static_cast<Byte>(c >> 8);
            row[3 * x + 2] = static_cast<Byte>(c >> 16);
        }
    }
    return b;
}

} // namespace kx::rectest
