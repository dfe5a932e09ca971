// Writes the fuzzers' dictionaries from what the library itself declares:
// skin.dict (sections, the keys of every record class's field table, the
// type words and value words) and formfile.dict (every registered class and
// its published properties, and the form files' own words). The INI target
// takes skin.dict too. Run by scripts/run-fuzzers before the targets start,
// so the dictionaries follow the tables without being kept by hand.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataRegistry.h"

using namespace kx;
namespace fs = std::filesystem;

namespace {

// One dictionary entry per token, escaped as libFuzzer reads them.
void Write(const fs::path& File, const std::set<std::string>& Tokens) {
    std::ofstream out(File, std::ios::trunc);
    for (const std::string& t : Tokens) {
        out << '"';
        for (unsigned char c : t) {
            if (c == '"' || c == '\\') out << '\\' << c;
            else if (c < 0x20 || c >= 0x7F) {
                static const char* hex = "0123456789ABCDEF";
                out << "\\x" << hex[c >> 4] << hex[c & 15];
            } else out << c;
        }
        out << "\"\n";
    }
}

// The keys of a section the library wrote, and the values it wrote: the
// word forms' words among them.
void AddSection(TMemIniFile& Ini, const String& Section, std::set<std::string>& Tokens) {
    TStringList keys;
    Ini.ReadSection(Section, keys);
    for (Integer i = 0; i < keys.Count(); ++i) {
        Tokens.insert(keys[i] + "=");
        const String v = Ini.ReadString(Section, keys[i], "");
        if (!v.empty()) Tokens.insert(v);
    }
}

std::set<std::string> SkinTokens() {
    std::set<std::string> t;
    // Every fixed section and its keys, as the writer writes an empty skin.
    TkxSkinData skin(nullptr);
    TMemIniFile whole("");
    skin.SaveToCustomIniFile(&whole);
    TStringList sections;
    whole.ReadSections(sections);
    for (Integer i = 0; i < sections.Count(); ++i) {
        t.insert(String("[").append(sections[i]).append("]"));
        AddSection(whole, sections[i], t);
    }
    // The keys of each record class, by its type word.
    for (const String& w : ControlRecordClasses().Words()) {
        t.insert(":" + w);
        TMemIniFile one("");
        ControlRecordClasses().Create(w, "r")->SaveToFile(&one);
        AddSection(one, "r", t);
    }
    for (const String& w : ObjectRecordClasses().Words()) {
        t.insert(":" + w);
        TMemIniFile one("");
        ObjectRecordClasses().Create(w, "r")->SaveToFile(&one);
        AddSection(one, "r", t);
    }
    for (const char* k : {"count=", "activepicturescount=", "cursorscount=", "startcursorindex=", "linecount="})
        t.insert(k);
    // Numbers at the edges of the fields' ranges and of an Integer.
    for (Int64 v : {Int64{SkinRange::kMaxCoord}, Int64{SkinRange::kMaxCoord} + 1, -Int64{SkinRange::kMaxCoord},
                    Int64{SkinRange::Alpha.Max} + 1, Int64{INT32_MAX}, Int64{INT32_MAX} + 1, Int64{INT32_MIN},
                    Int64{1} << 32})
        t.insert(IntToStr(v));
    for (const char* v : {".bmp", ".jpg", "fsbold,fsitalic,fsunderline,fsstrikeout"}) t.insert(v);
    return t;
}

std::set<std::string> FormFileTokens() {
    std::set<std::string> t;
    for (TClass c : RegisteredClasses()) {
        t.insert(c->ClassName());
        for (const TPropInfo* p : c->Properties()) t.insert(p->Name);
    }
    for (const char* w : {"TPF0", "object ", "inherited ", "inline ", "end", "item", "<", ">", "(", ")", "{", "}",
                          "[", "]", " = ", "True", "False", "nil", "Picture.Data", "CompressedData", "Skin"})
        t.insert(w);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path out = argc > 1 ? fs::path(argv[1]) : fs::path(".");
    fs::create_directories(out);
    Write(out / "skin.dict", SkinTokens());
    Write(out / "formfile.dict", FormFileTokens());
    return 0;
}
