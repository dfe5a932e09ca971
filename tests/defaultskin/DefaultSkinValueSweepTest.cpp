// Copies of the default skin that each change one integer of one record to
// a number at or beyond the 32-bit limits: every record reads the changed
// key as its default (a colour takes any Integer), and skins so changed
// load, lay out and paint a skinned form with its controls and popup menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "DefaultSkinTestSupport.h"
#include "platform/rtl/SysUtils.h"
#include "support/ApplicationFixture.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinDataRegistry.h"
#include "tests/fuzz/SkinUse.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

const char* const kValues[] = {"2147483647", "-2147483647", "2147483648", "4294967296"};
// Those that an Integer holds: a colour keeps them.
bool FitsAnInteger(const String& V) { return V == "2147483647" || V == "-2147483647"; }

const char* const kFixed[] = {"FORMINFO", "POPUPWINDOW", "LAYERFRAME", "HINTWINDOW", "SKINCOLORS"};

// Integers, and rectangles and points (digits joined by ","): a run of
// digits, the first with an optional "-", between the commas.
bool IsNumeric(const String& V) {
    size_t i = !V.empty() && V[0] == '-' ? 1 : 0;
    for (;;) {
        const size_t start = i;
        while (i < V.size() && V[i] >= '0' && V[i] <= '9') ++i;
        if (i == start) return false;
        if (i == V.size()) return true;
        if (V[i++] != ',') return false;
    }
}

// V in place of part Part of Value (the whole value for a plain integer).
String WithPart(const String& Value, size_t Part, const String& V) {
    std::vector<String> parts(1);
    for (char c : Value) {
        if (c == ',') parts.emplace_back();
        else parts.back() += c;
    }
    parts[Part % parts.size()] = V;
    String out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
    return out;
}

// Reads the record of one section from an INI text and writes it back: the
// record as the reader took it.
class TRecordReader {
public:
    explicit TRecordReader(TMemIniFile& Ini) : ini_(Ini) {
        for (const char* list : {"SKINOBJECTS", "SKINCONTROLS"}) {
            TStringList entries;
            SkinIni::ReadStrings1(Ini, list, "", entries);
            for (Integer i = 0; i < entries.Count(); ++i) {
                const String e = entries[i];
                const auto colon = e.find(':');
                if (colon == String::npos) continue;
                words_.push_back({e.substr(0, colon), e.substr(colon + 1), list == String("SKINOBJECTS")});
            }
        }
    }
    std::vector<String> Sections() const {
        std::vector<String> out(std::begin(kFixed), std::end(kFixed));
        for (const auto& w : words_) out.push_back(w.Name);
        return out;
    }
    String Written(const String& Section) {
        TMemIniFile out("");
        if (Section == "FORMINFO") {
            TkxSkinData::FormInfoFields().Read(probe_, ini_, Section);
            TkxSkinData::FormInfoFields().Write(probe_, out, Section);
        } else if (Section == "POPUPWINDOW") {
            roundTrip<TkxDataSkinPopupWindow>(out);
        } else if (Section == "LAYERFRAME") {
            roundTrip<TkxDataSkinLayerFrame>(out);
        } else if (Section == "HINTWINDOW") {
            roundTrip<TkxDataSkinHintWindow>(out);
        } else if (Section == "SKINCOLORS") {
            roundTrip<TkxSkinColors>(out);
        } else {
            for (const auto& w : words_) {
                if (w.Name != Section) continue;
                if (w.Object) {
                    auto r = ObjectRecordClasses().Create(w.Word, w.Name);
                    if (r) r->LoadFromFile(&ini_), r->SaveToFile(&out);
                } else {
                    auto r = ControlRecordClasses().Create(w.Word, w.Name);
                    if (r) r->LoadFromFile(&ini_), r->SaveToFile(&out);
                }
                break;
            }
        }
        TStringList lines;
        out.GetStrings(lines);
        return lines.Text();
    }

private:
    template <class R>
    void roundTrip(TMemIniFile& Out) {
        R r;
        r.LoadFromFile(&ini_);
        r.SaveToFile(&Out);
    }
    struct TWord {
        String Name, Word;
        bool Object;
    };
    TMemIniFile& ini_;
    std::vector<TWord> words_;
    TkxSkinData probe_{nullptr};
};

struct TNumericKey {
    String Section, Key, Value;
};

std::vector<TNumericKey> NumericKeys(TMemIniFile& Ini, const std::vector<String>& Sections) {
    std::vector<TNumericKey> keys;
    for (const String& s : Sections) {
        TStringList names;
        Ini.ReadSection(s, names);
        for (Integer i = 0; i < names.Count(); ++i) {
            const String v = Ini.ReadString(s, names[i], "");
            if (IsNumeric(v)) keys.push_back({s, names[i], v});
        }
    }
    return keys;
}

class DefaultSkinValueSweep : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        TStringList lines;
        lines.LoadFromFile(KX_DEFAULT_SKIN_INI);
        ini.SetStrings(lines);
    }
    // The skin's folder with Text as its INI file.
    String WriteSkin(const String& Text) {
        if (!copied) {
            for (const auto& e : fs::directory_iterator(fs::path(KX_DEFAULT_SKIN_INI).parent_path()))
                if (e.path().extension() != ".ini") fs::copy_file(e.path(), dir.Path() / e.path().filename());
            copied = true;
        }
        const fs::path p = dir.Path() / "skin.ini";
        TStringList lines;
        lines.SetText(Text);
        lines.SaveToFile(p.string());
        return p.string();
    }
    String Text(TMemIniFile& F) {
        TStringList lines;
        F.GetStrings(lines);
        return lines.Text();
    }
    // Loads the skin, then uses it and changes it to the default skin.
    void LoadAndUse(const String& Text) {
        TkxSkinData skin(nullptr);
        skin.LoadFromFile(WriteSkin(Text));
        ASSERT_FALSE(skin.Empty);
        fuzz::UseSkin(skin, [&] { LoadDefaultSkin(&skin); });
    }

    TMemIniFile ini{""};
    TTempDir dir;
    bool copied = false;
};

TEST_F(DefaultSkinValueSweep, EveryRecordReadsAnIntegerBeyondItsRangeAsTheDefault) {
    const std::vector<TNumericKey> keys = NumericKeys(ini, TRecordReader(ini).Sections());
    ASSERT_GT(keys.size(), 1000u);
    // Each record reads from a text of its own section and the record lists:
    // the same record, without rewriting the whole skin at every change.
    String current;
    TMemIniFile one("");
    auto sectionText = [&](const String& Section) {
        String text;
        for (const String& s : {String("SKINOBJECTS"), String("SKINCONTROLS"), Section}) {
            TStringList values;
            ini.ReadSectionValues(s, values);
            text += "[" + s + "]\r\n" + values.Text();
        }
        return text;
    };
    auto useSection = [&](const String& Section) {
        TStringList lines;
        lines.SetText(sectionText(Section));
        one.SetStrings(lines);
        current = Section;
    };
    useSection(keys.front().Section);
    TRecordReader reader(one); // the record lists are in every text
    size_t part = 0, colours = 0;
    for (const TNumericKey& k : keys) {
        SCOPED_TRACE(k.Section + " " + k.Key + "=" + k.Value);
        if (k.Section != current) useSection(k.Section);
        TMemIniFile& ini = one;
        const String asStored = reader.Written(k.Section);
        ini.DeleteKey(k.Section, k.Key);
        const String byDefault = reader.Written(k.Section);
        // A line count past the lines there are reads the lines there are.
        const bool lineCount = LowerCase(k.Key).ends_with("linecount");
        // Colours by the skins' naming: "...color" keys, and every key of SKINCOLORS.
        const String key = LowerCase(k.Key);
        const bool colour = k.Section == "SKINCOLORS" || (key.ends_with("color") && !key.starts_with("use"));
        colours += colour;
        for (const char* v : kValues) {
            const String changed = WithPart(k.Value, part++, v);
            ini.WriteString(k.Section, k.Key, changed);
            const String got = reader.Written(k.Section);
            if (colour && FitsAnInteger(v) && changed == v)
                EXPECT_NE(got.find(k.Key + "=" + v + "\r\n"), String::npos) << v;
            else if (lineCount && changed == "2147483647")
                EXPECT_EQ(got, asStored) << v;
            else
                EXPECT_EQ(got, byDefault) << v;
        }
        ini.WriteString(k.Section, k.Key, k.Value);
        if (HasFailure()) return;
    }
    EXPECT_GT(colours, 10u);
}

TEST_F(DefaultSkinValueSweep, SkinsWithSuchValuesLoadLayOutAndPaint) {
    TRecordReader reader(ini);
    const std::vector<TNumericKey> keys = NumericKeys(ini, reader.Sections());
    // Every integer of every record at once, once for each number.
    for (const char* v : kValues) {
        SCOPED_TRACE(v);
        size_t part = 0;
        for (const TNumericKey& k : keys) ini.WriteString(k.Section, k.Key, WithPart(k.Value, part++, v));
        LoadAndUse(Text(ini));
        for (const TNumericKey& k : keys) ini.WriteString(k.Section, k.Key, k.Value);
        if (HasFailure()) return;
    }
    // And one value at a time where they overflowed before.
    const struct {
        const char* Section;
        const char* Key;
        const char* Value;
    } single[] = {
        {"hscrollbar", "rightbottompoint", "2147483647,0"},  {"hscrollbar", "thumbminsize", "-2147483647"},
        {"button", "righttoppoint", "2147483647,2147483647"}, {"FORMINFO", "clientrect", "2147483647,0,0,0"},
        {"POPUPWINDOW", "leftbottompoint", "2147483647,0"},  {"LAYERFRAME", "heightoffset", "2147483647"},
        {"gauge", "progressrect", "0,0,2147483647,4"},        {"menuitem", "itemleftoffset", "-2147483647"},
        {"FORMINFO", "formminwidth", "2147483647"},          {"POPUPWINDOW", "itemsrect", "0,0,2147483647,2147483647"},
    };
    for (const auto& s : single) {
        SCOPED_TRACE(String(s.Section) + " " + s.Key + "=" + s.Value);
        ASSERT_TRUE(ini.SectionExists(s.Section));
        const String before = ini.ReadString(s.Section, s.Key, "");
        ini.WriteString(s.Section, s.Key, s.Value);
        LoadAndUse(Text(ini));
        ini.WriteString(s.Section, s.Key, before);
        if (HasFailure()) return;
    }
}

} // namespace
} // namespace kx::test
