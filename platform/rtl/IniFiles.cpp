#include "platform/rtl/IniFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Scope.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

namespace detail {

inline bool blank(char c) { return static_cast<unsigned char>(c) <= ' '; }
inline char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Trim's rule, without a copy.
std::string_view trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Section and key names compare as LowerCase makes them equal; looked up
// by a view of the caller's text, so a lookup copies nothing.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        size_t h = 14695981039346656037ull;
        for (char c : s) h = (h ^ static_cast<unsigned char>(lower(c))) * 1099511628211ull;
        return h;
    }
};
struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (lower(a[i]) != lower(b[i])) return false;
        return true;
    }
};

struct IniLine {
    String raw;
    String name;  // trimmed key name, for key lines
    String value; // trimmed value, for key lines
    bool key = false;
};

struct IniBlock {
    bool header = false; // false only for the text before the first section
    String name;
    String raw;
    std::vector<IniLine> lines;
};

using IniPlace = std::pair<size_t, size_t>; // block, line

struct IniSection {
    std::vector<size_t> blocks;
    std::unordered_map<String, IniPlace, NameHash, NameEqual> keys; // each name's first line
    std::vector<IniPlace> order;                                     // those lines in file order
};

class IniData {
public:
    TEncoding* encoding = nullptr;
    bool bom = true;
    bool modified = false;

    void Load(std::string_view text, bool fresh = true) {
        if (fresh) startLoad();
        size_t i = 0, n = text.size();
        while (i < n) {
            size_t start = i;
            while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
            addLine(text.substr(start, i - start));
            if (i < n && text[i] == '\r') {
                ++i;
                if (i < n && text[i] == '\n') ++i;
            } else if (i < n) {
                ++i;
            }
        }
    }

    // The lines of a list whose line break is CR, LF or both, as its text
    // would split into lines: an item holding a break is split with the
    // break that follows it in the text.
    void Load(const TStrings& list) {
        startLoad();
        for (Integer i = 0, n = list.Count(); i < n; ++i) {
            const String line = list[i];
            if (line.find_first_of("\r\n") == String::npos) addLine(line);
            else Load(line + list.LineBreak(), false);
        }
    }

    void Clear() {
        if (!blocks_.empty() && (blocks_.size() > 1 || !blocks_[0].lines.empty())) modified = true;
        blocks_.clear();
        index_.clear();
        loading_ = nullptr;
    }

    const IniLine* Find(const String& section, const String& ident) const {
        const IniSection* s = section_(section);
        if (!s) return nullptr;
        auto it = s->keys.find(trimmed(ident));
        if (it == s->keys.end()) return nullptr;
        return &blocks_[it->second.first].lines[it->second.second];
    }

    Integer LineOf(const String& section, const String& ident) const {
        const IniSection* s = section_(section);
        if (!s) return 0;
        auto it = s->keys.find(trimmed(ident));
        if (it == s->keys.end()) return 0;
        size_t line = 0;
        for (size_t b = 0; b < it->second.first; ++b) line += (blocks_[b].header ? 1 : 0) + blocks_[b].lines.size();
        line += (blocks_[it->second.first].header ? 1 : 0) + it->second.second + 1;
        return static_cast<Integer>(line);
    }

    bool HasKeys(const String& section) const {
        const IniSection* s = section_(section);
        return s && !s->keys.empty();
    }

    std::vector<const IniLine*> Keys(const String& section) const {
        std::vector<const IniLine*> out;
        if (const IniSection* s = section_(section))
            for (const IniPlace& at : s->order) out.push_back(&blocks_[at.first].lines[at.second]);
        return out;
    }

    std::vector<String> Sections() const {
        std::vector<String> out;
        std::unordered_map<String, bool> seen;
        for (const IniBlock& b : blocks_)
            if (b.header && seen.emplace(LowerCase(b.name), true).second) out.push_back(b.name);
        return out;
    }

    // Returns whether the text changed.
    bool Write(const String& section, const String& ident, String value) {
        for (char& c : value)
            if (c == '\r' || c == '\n') c = ' ';
        const String name = Trim(ident);
        if (name.empty()) return false; // "=value" would not read back as a key
        auto sit = index_.find(trimmed(section));
        if (sit != index_.end()) {
            auto kit = sit->second.keys.find(name);
            if (kit != sit->second.keys.end()) {
                IniLine& line = blocks_[kit->second.first].lines[kit->second.second];
                if (line.value == value) return false;
                line.raw = line.name + "=" + value;
                line.value = Trim(value);
                return modified = true;
            }
        } else {
            addSection(Trim(section));
            sit = index_.find(trimmed(section));
        }
        IniSection& s = sit->second;
        size_t b = s.blocks.front();
        std::vector<IniLine>& lines = blocks_[b].lines;
        size_t pos = 0;
        for (size_t l = lines.size(); l > 0; --l)
            if (lines[l - 1].key) {
                pos = l;
                break;
            }
        if (pos == 0)
            for (size_t l = lines.size(); l > 0; --l)
                if (!Trim(lines[l - 1].raw).empty()) {
                    pos = l;
                    break;
                }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pos), IniLine{name + "=" + value, name, Trim(value), true});
        // Only lines without keys followed the insertion point, so no index moves.
        s.keys.emplace(name, IniPlace{b, pos});
        s.order.push_back(IniPlace{b, pos});
        return modified = true;
    }

    bool EraseSection(const String& section) {
        const String lower = LowerCase(Trim(section));
        size_t before = blocks_.size();
        std::erase_if(blocks_, [&](const IniBlock& b) { return b.header && LowerCase(b.name) == lower; });
        if (blocks_.size() == before) return false;
        reindex();
        return modified = true;
    }

    bool DeleteKey(const String& section, const String& ident) {
        const IniSection* s = section_(section);
        if (!s) return false;
        const String lower = LowerCase(Trim(ident));
        bool removed = false;
        for (size_t b : s->blocks)
            removed |= std::erase_if(blocks_[b].lines, [&](const IniLine& l) { return l.key && LowerCase(l.name) == lower; }) > 0;
        if (!removed) return false;
        reindex();
        return modified = true;
    }

    void Lines(TStrings& list) const {
        list.BeginUpdate();
        TScopeExit updated([&] { list.EndUpdate(); });
        list.Clear();
        for (const IniBlock& b : blocks_) {
            if (b.header) list.Add(b.raw);
            for (const IniLine& l : b.lines) list.Add(l.raw);
        }
    }

    String Text() const {
        String out;
        for (const IniBlock& b : blocks_) {
            if (b.header) out += b.raw + "\r\n";
            for (const IniLine& l : b.lines) out += l.raw + "\r\n";
        }
        return out;
    }

    void LoadFile(const String& fileName, TEncoding* given) {
        TMemoryStream ms;
        ms.LoadFromFile(fileName);
        LoadBytes(static_cast<const Byte*>(ms.Memory()), static_cast<size_t>(ms.Size()), given);
    }

    // A file's bytes, read in the encoding its mark or its bytes show.
    void LoadBytes(const Byte* p, size_t n, TEncoding* given) {
        TEncoding* enc = given;
        size_t mark = TEncoding::GetBufferEncoding(p, n, enc);
        String text = enc ? enc->GetString(p + mark, n - mark) : DecodeText(p, n, &enc);
        encoding = enc;
        bom = mark > 0 || given != nullptr;
        Load(text);
        modified = false;
    }

    void SaveFile(const String& fileName) const {
        String text = Text();
        bool writeBOM = bom;
        TEncoding* enc = ChooseTextEncoding(text, encoding, bom, writeBOM);
        TFileStream f(fileName, fmCreate);
        if (writeBOM) {
            TBytes mark = enc->GetPreamble();
            if (!mark.empty()) f.WriteBuffer(mark.data(), static_cast<Integer>(mark.size()));
        }
        TBytes bytes = enc->GetBytes(text);
        if (!bytes.empty()) f.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    }

private:
    std::vector<IniBlock> blocks_;
    std::unordered_map<String, IniSection, NameHash, NameEqual> index_;
    IniSection* loading_ = nullptr; // the section of the last header read

    const IniSection* section_(const String& section) const {
        auto it = index_.find(trimmed(section));
        return it == index_.end() ? nullptr : &it->second;
    }

    void startLoad() {
        blocks_.clear();
        index_.clear();
        loading_ = nullptr;
        blocks_.push_back(IniBlock{});
    }

    // One line of text onto the end, indexed as it comes.
    void addLine(std::string_view raw) {
        std::string_view t = trimmed(raw);
        if (!t.empty() && t[0] == '[') {
            size_t close = t.find(']');
            IniBlock b;
            b.header = true;
            b.name = String(trimmed(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            b.raw = String(raw);
            blocks_.push_back(std::move(b));
            // A map's values stay where they are as it grows.
            loading_ = &index_[blocks_.back().name];
            loading_->blocks.push_back(blocks_.size() - 1);
            return;
        }
        IniLine line{String(raw), {}, {}, false};
        if (!t.empty() && t[0] != ';') {
            size_t eq = t.find('=');
            if (eq != std::string_view::npos) {
                line.name = String(trimmed(t.substr(0, eq)));
                line.value = String(trimmed(t.substr(eq + 1)));
                line.key = !line.name.empty();
            }
        }
        IniBlock& block = blocks_.back();
        block.lines.push_back(std::move(line));
        if (block.header && block.lines.back().key) {
            IniSection& s = loading_ ? *loading_ : index_.find(std::string_view(block.name))->second;
            const IniPlace at{blocks_.size() - 1, block.lines.size() - 1};
            if (s.keys.emplace(block.lines.back().name, at).second) s.order.push_back(at);
        }
    }

    void addSection(const String& name) {
        if (blocks_.empty()) blocks_.push_back(IniBlock{});
        IniBlock& last = blocks_.back();
        bool empty = blocks_.size() == 1 && last.lines.empty();
        const String& lastText = last.lines.empty() ? last.raw : last.lines.back().raw;
        if (!empty && !Trim(lastText).empty()) last.lines.push_back(IniLine{});
        IniBlock b;
        b.header = true;
        b.name = name;
        b.raw = "[" + name + "]";
        blocks_.push_back(std::move(b));
        loading_ = &index_[name];
        loading_->blocks.push_back(blocks_.size() - 1);
    }

    void reindex() {
        index_.clear();
        loading_ = nullptr;
        for (size_t b = 0; b < blocks_.size(); ++b) {
            if (!blocks_[b].header) continue;
            IniSection& s = index_[blocks_[b].name];
            s.blocks.push_back(b);
            const auto& lines = blocks_[b].lines;
            for (size_t l = 0; l < lines.size(); ++l) {
                if (!lines[l].key) continue;
                if (s.keys.emplace(lines[l].name, IniPlace{b, l}).second) s.order.push_back(IniPlace{b, l});
            }
        }
    }
};

} // namespace detail

namespace {

String unquote(const String& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

void fillKeys(const detail::IniData& data, const String& section, TStrings* strings, bool values) {
    strings->BeginUpdate();
    TScopeExit updated([&] { strings->EndUpdate(); });
    strings->Clear();
    for (const detail::IniLine* l : data.Keys(section))
        strings->Add(values ? l->name + "=" + unquote(l->value) : l->name);
}

void fillSections(const detail::IniData& data, TStrings* strings) {
    strings->BeginUpdate();
    TScopeExit updated([&] { strings->EndUpdate(); });
    strings->Clear();
    for (const String& s : data.Sections()) strings->Add(s);
}

String readValue(const detail::IniData& data, const String& section, const String& ident, const String& def) {
    const detail::IniLine* l = data.Find(section, ident);
    return l ? unquote(l->value) : def;
}

} // namespace

// ---- TCustomIniFile ----

TCustomIniFile::TCustomIniFile(const String& FileName) : fileName_(FileName) {}
TCustomIniFile::~TCustomIniFile() = default;

Integer TCustomIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) {
    return StrToIntDef(ReadString(Section, Ident, String()), Default);
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

Double TCustomIniFile::ReadFloat(const String& Section, const String& Name, Double Default) {
    return StrToFloatDef(ReadString(Section, Name, String()), Default);
}

void TCustomIniFile::WriteFloat(const String& Section, const String& Name, Double Value) {
    WriteString(Section, Name, FloatToStr(Value));
}

bool TCustomIniFile::SectionExists(const String& Section) {
    TStringList keys;
    ReadSection(Section, &keys);
    return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const String& Section, const String& Ident) {
    TStringList keys;
    ReadSection(Section, &keys);
    return keys.IndexOf(Trim(Ident)) >= 0;
}

Integer TCustomIniFile::KeyLine(const String& Section, const String& Ident) const {
    return data_ ? data_->LineOf(Section, Ident) : 0;
}

// ---- TMemIniFile ----

TMemIniFile::TMemIniFile(const String& FileName, TEncoding* AEncoding) : TCustomIniFile(FileName) {
    data_ = std::make_unique<detail::IniData>();
    data_->Load(String());
    if (!FileName.empty() && FileExists(FileName)) data_->LoadFile(FileName, AEncoding);
    else if (AEncoding) data_->encoding = AEncoding;
}

TMemIniFile::~TMemIniFile() = default;

String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    return readValue(*data_, Section, Ident, Default);
}

void TMemIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    data_->Write(Section, Ident, Value);
}

void TMemIniFile::ReadSection(const String& Section, TStrings* Strings) { fillKeys(*data_, Section, Strings, false); }
void TMemIniFile::ReadSections(TStrings* Strings) { fillSections(*data_, Strings); }
void TMemIniFile::ReadSectionValues(const String& Section, TStrings* Strings) { fillKeys(*data_, Section, Strings, true); }
void TMemIniFile::EraseSection(const String& Section) { data_->EraseSection(Section); }
void TMemIniFile::DeleteKey(const String& Section, const String& Ident) { data_->DeleteKey(Section, Ident); }
bool TMemIniFile::SectionExists(const String& Section) { return data_->HasKeys(Section); }
bool TMemIniFile::ValueExists(const String& Section, const String& Ident) { return data_->Find(Section, Ident) != nullptr; }

void TMemIniFile::UpdateFile() {
    if (!data_->modified || FileName().empty()) return;
    data_->SaveFile(FileName());
    data_->modified = false;
}

void TMemIniFile::GetStrings(TStrings* List) { data_->Lines(*List); }

void TMemIniFile::SetStrings(const TStrings* List) {
    // A list whose line break is one the reader splits at gives its lines
    // as they stand, without joining and splitting them again.
    const String& br = List->LineBreak();
    if (br == "\r\n" || br == "\n" || br == "\r") data_->Load(*List);
    else data_->Load(List->Text());
    data_->modified = true;
}

void TMemIniFile::LoadFromStream(TStream& Stream, TEncoding* AEncoding) {
    // A memory stream's bytes are read where they stand.
    if (auto* memory = dynamic_cast<TCustomMemoryStream*>(&Stream)) {
        const Int64 at = std::clamp<Int64>(memory->Position(), 0, memory->Size());
        data_->LoadBytes(static_cast<const Byte*>(memory->Memory()) + at, static_cast<size_t>(memory->Size() - at),
                         AEncoding);
        memory->SetPosition(memory->Size());
        return;
    }
    TMemoryStream copy;
    const Int64 left = Stream.Size() - Stream.Position();
    if (left > 0) copy.CopyFrom(Stream, left);
    data_->LoadBytes(static_cast<const Byte*>(copy.Memory()), static_cast<size_t>(copy.Size()), AEncoding);
}

void TMemIniFile::Clear() {
    data_->Clear();
    data_->Load(String());
}

bool TMemIniFile::Modified() const { return data_->modified; }
TEncoding* TMemIniFile::Encoding() const { return data_->encoding; }

void TMemIniFile::SetEncoding(TEncoding* Value) {
    data_->encoding = Value;
    data_->bom = true;
}

// ---- TIniFile ----

TIniFile::TIniFile(const String& FileName) : TCustomIniFile(FileName) {
    data_ = std::make_unique<detail::IniData>();
    data_->Load(String());
    refresh();
}

TIniFile::~TIniFile() = default;

namespace {
// Modification time and size, or -1s when there is no such file.
void fileStamp(const String& fileName, Int64 (&out)[3]) {
    struct stat st{};
    out[0] = out[1] = out[2] = -1;
    if (::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        out[0] = static_cast<Int64>(st.st_mtim.tv_sec);
        out[1] = static_cast<Int64>(st.st_mtim.tv_nsec);
        out[2] = static_cast<Int64>(st.st_size);
    }
}
} // namespace

void TIniFile::refresh() {
    const String name = NormalizePathDelimiters(FileName());
    Int64 now[3];
    fileStamp(name, now);
    if (std::equal(now, now + 3, stamp_)) return;
    data_->Load(String());
    data_->encoding = nullptr;
    data_->bom = true;
    if (now[0] >= 0) {
        try {
            data_->LoadFile(name, nullptr);
        } catch (const EFileStreamError&) {
            // Unreadable: reads give their defaults, as for a missing file.
            data_->Load(String());
        }
    }
    data_->modified = false;
    std::copy(now, now + 3, stamp_);
}

void TIniFile::flush() {
    if (!data_->modified) return;
    const String name = NormalizePathDelimiters(FileName());
    try {
        data_->SaveFile(name);
    } catch (const EFileStreamError&) {
        // Forget the change the file did not take: the next call re-reads it.
        stamp_[0] = stamp_[1] = stamp_[2] = -2;
        throw EIniFileException("Unable to write to " + FileName());
    }
    data_->modified = false;
    fileStamp(name, stamp_);
}

String TIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    refresh();
    return readValue(*data_, Section, Ident, Default);
}

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    refresh();
    data_->Write(Section, Ident, Value);
    flush();
}

void TIniFile::ReadSection(const String& Section, TStrings* Strings) {
    refresh();
    fillKeys(*data_, Section, Strings, false);
}

void TIniFile::ReadSections(TStrings* Strings) {
    refresh();
    fillSections(*data_, Strings);
}

void TIniFile::ReadSectionValues(const String& Section, TStrings* Strings) {
    refresh();
    fillKeys(*data_, Section, Strings, true);
}

void TIniFile::EraseSection(const String& Section) {
    refresh();
    data_->EraseSection(Section);
    flush();
}

void TIniFile::DeleteKey(const String& Section, const String& Ident) {
    refresh();
    data_->DeleteKey(Section, Ident);
    flush();
}

void TIniFile::UpdateFile() { flush(); }

bool TIniFile::SectionExists(const String& Section) {
    refresh();
    return data_->HasKeys(Section);
}

bool TIniFile::ValueExists(const String& Section, const String& Ident) {
    refresh();
    return data_->Find(Section, Ident) != nullptr;
}

} // namespace kx
