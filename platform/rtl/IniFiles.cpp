/*
 * Parses INI text into blocks of lines that keep their raw form, and gives it back through one
 * class that works in memory and one that follows a file on disk. Both delegate to a shared store,
 * which splits text into lines, indexes keys by section, and edits lines in place so that comments
 * and blank lines survive. The in-memory class touches the disk when it is built and when
 * UpdateFile is called. The file class compares the file's stamp before a read or change, reloads
 * on a difference, and saves straight after a change. Loading has to come before lookups, since
 * the index refers to lines by position, and removing lines rebuilds it.
 */
#include "platform/rtl/IniFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Scope.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

namespace detail {

// Control characters count as blank along with the space. The cast to unsigned keeps UTF-8 bytes
// from 0x80 up from turning negative and being trimmed as blanks.
inline bool blank(char c) { return static_cast<unsigned char>(c) <= ' '; }
// Folds ASCII letters alone, so names with other letters match only when those bytes are the same.
inline char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Trim's rule, without a copy.
std::string_view trimmed(std::string_view s) {
    // Text made up of blanks ends with b equal to e and gives an empty view.
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Section and key names compare as LowerCase makes them equal; looked up
// by a view of the caller's text, so a lookup copies nothing.
struct NameHash {
    using is_transparent = void;
    // FNV-1a over the lowercased bytes. It has to fold case as NameEqual does: names that compare
    // equal but hash apart would not be found.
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

// Every name, value and line is a view into text the reader keeps: the
// text as read, in one piece, and each line written since. Reading a skin
// builds no string per line and no allocated entry per key.
struct IniLine {
    std::string_view raw;
    std::string_view name;  // trimmed key name, for key lines
    std::string_view value; // trimmed value, for key lines
    bool key = false;
};

// A header with the lines up to the next header. A section name that appears twice in the text has
// two blocks, which lets the text be written back in its own order.
struct IniBlock {
    bool header = false; // false only for the text before the first section
    std::string_view name;
    std::string_view raw;
    std::vector<IniLine> lines;
};

using IniPlace = std::pair<size_t, size_t>; // block, line

// Gathers the blocks that share a name, so that lookups see one section. The numbers index the
// block list and go stale when a block is removed.
struct IniSection {
    std::vector<size_t> blocks;
    std::vector<IniPlace> order; // each key name's first line, in file order
};

// Holds the text as blocks and, beside it, an index from section and key name to block and line. A
// change either keeps the positions of indexed lines or calls reindex.
class IniData {
public:
    TEncoding* encoding = nullptr;
    bool bom = true;
    bool modified = false;

    // Takes the text by value, so it may be built from this object's own lines: the copy exists
    // before startLoad drops the old store. With fresh false the lines go on after those already
    // read, under the last header seen.
    void Load(String text, bool fresh = true) {
        if (fresh) startLoad();
        const std::string_view t = keep(std::move(text));
        size_t i = 0, n = t.size();
        // Room for about one key per short line, so a large text is not
        // rehashed as it is read.
        if (size_t want = std::bit_ceil(std::max<size_t>(64, n / 16)); fresh && want > keys_.size()) growKeys(want);
        // CR, LF and CR LF each end one line. "a\r\n\nb" gives "a", an empty line and "b"; a break
        // at the very end adds no empty line after it.
        while (i < n) {
            size_t start = i;
            while (i < n && t[i] != '\r' && t[i] != '\n') ++i;
            addLine(t.substr(start, i - start));
            if (i < n && t[i] == '\r') {
                ++i;
                if (i < n && t[i] == '\n') ++i;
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
            // An item "x\ry" in a list that breaks with LF is read as "x\ry\n" and gives two
            // lines. Adding the list's break matters for an item ending in CR: with LF after it
            // the two form one break, not two.
            if (line.find_first_of("\r\n") == String::npos) addLine(keep(line));
            else Load(line + list.LineBreak(), false);
        }
    }

    // Leaves no block at all, not even the one for text before the first section, and marks a
    // change only if there was something to drop.
    void Clear() {
        if (!blocks_.empty() && (blocks_.size() > 1 || !blocks_[0].lines.empty())) modified = true;
        blocks_.clear();
        sectionIndex_.clear();
        sections_.clear();
        clearKeys();
        loading_ = npos;
    }

    // The pointer leads into a line vector, so it holds until the next load, write or removal.
    const IniLine* Find(const String& section, const String& ident) const {
        const size_t s = sectionOf(section);
        if (s == npos) return nullptr;
        const KeySlot* k = findKey(s, trimmed(ident));
        return k ? &blocks_[k->block].lines[k->line] : nullptr;
    }

    Integer LineOf(const String& section, const String& ident) const {
        const size_t s = sectionOf(section);
        if (s == npos) return 0;
        const KeySlot* k = findKey(s, trimmed(ident));
        if (!k) return 0;
        size_t line = 0;
        for (size_t b = 0; b < k->block; ++b) line += (blocks_[b].header ? 1 : 0) + blocks_[b].lines.size();
        line += (blocks_[k->block].header ? 1 : 0) + k->line + 1;
        return static_cast<Integer>(line);
    }

    // A section whose header stands alone, or is followed by comments and blank lines, answers
    // false here though Sections lists it.
    bool HasKeys(const String& section) const {
        const size_t s = sectionOf(section);
        return s != npos && !sections_[s].order.empty();
    }

    // A key name repeated in a section appears once, by its first line, because addKey refuses the
    // later ones.
    std::vector<const IniLine*> Keys(const String& section) const {
        std::vector<const IniLine*> out;
        const size_t s = sectionOf(section);
        if (s != npos)
            for (const IniPlace& at : sections_[s].order) out.push_back(&blocks_[at.first].lines[at.second]);
        return out;
    }

    std::vector<String> Sections() const {
        std::vector<String> out;
        // Repeated headers share a section number, so marking the number lists the name once, in
        // the spelling of its first header.
        std::vector<bool> seen(sections_.size(), false);
        for (const IniBlock& b : blocks_) {
            if (!b.header) continue;
            const size_t s = sectionOf(b.name);
            if (s != npos && !seen[s]) {
                seen[s] = true;
                out.emplace_back(b.name);
            }
        }
        return out;
    }

    // Returns whether the text changed.
    bool Write(const String& section, const String& ident, String value) {
        // A line break inside the value would split it into two lines when the text is read back.
        for (char& c : value)
            if (c == '\r' || c == '\n') c = ' ';
        const String name = Trim(ident);
        if (name.empty()) return false; // "=value" would not read back as a key
        size_t s = sectionOf(section);
        if (s != npos) {
            if (const KeySlot* k = findKey(s, name)) {
                IniLine& line = blocks_[k->block].lines[k->line];
                if (line.value == value) return false;
                // Keeps the spelling the text has and drops blanks around "=": writing 2 to "foo"
                // turns "Foo = 1" into "Foo=2". The key's place and hash stay the same, so the
                // index needs no update.
                const std::string_view raw = written(String(line.name) + "=" + value);
                line.raw = raw;
                line.name = raw.substr(0, line.name.size());
                line.value = trimmed(raw.substr(line.name.size() + 1));
                modified = true;
                // May reload the whole text, after which the slot and line references above are
                // gone; nothing may use them past this call.
                compactIfWasteful();
                return true;
            }
        } else {
            // Has to run before the references below are taken, since adding a block or a section
            // can move the vectors they point into.
            addSection(Trim(section));
            s = sectionOf(section);
        }
        IniSection& sec = sections_[s];
        // A section split over several blocks gets its new key in the first of them.
        size_t b = sec.blocks.front();
        std::vector<IniLine>& lines = blocks_[b].lines;
        // The new line goes after the block's last key. Without keys it goes after the last line
        // that is not blank, and otherwise right under the header. Trailing blank lines thus stay
        // between this section and the next.
        size_t pos = 0;
        for (size_t l = lines.size(); l > 0; --l)
            if (lines[l - 1].key) {
                pos = l;
                break;
            }
        if (pos == 0)
            for (size_t l = lines.size(); l > 0; --l)
                if (!trimmed(lines[l - 1].raw).empty()) {
                    pos = l;
                    break;
                }
        const std::string_view raw = written(name + "=" + value);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pos),
                     IniLine{raw, raw.substr(0, name.size()), trimmed(raw.substr(name.size() + 1)), true});
        // Only lines without keys followed the insertion point, so no index moves.
        addKey(s, IniPlace{b, pos});
        modified = true;
        compactIfWasteful();
        return true;
    }

    // Removes each block of that name with its comments and blank lines. Text before the first
    // header stays, as that block is no header. Later blocks move down, hence the reindex.
    bool EraseSection(const String& section) {
        const std::string_view name = trimmed(section);
        size_t before = blocks_.size();
        std::erase_if(blocks_, [&](const IniBlock& b) { return b.header && NameEqual{}(b.name, name); });
        if (blocks_.size() == before) return false;
        reindex();
        return modified = true;
    }

    bool DeleteKey(const String& section, const String& ident) {
        const size_t s = sectionOf(section);
        if (s == npos) return false;
        const std::string_view name = trimmed(ident);
        bool removed = false;
        // Duplicates go as well, in all blocks of the section. With "x=1" and "x=2", removing just
        // the first would let 2 show as the value of x.
        for (size_t b : sections_[s].blocks)
            removed |= std::erase_if(blocks_[b].lines, [&](const IniLine& l) { return l.key && NameEqual{}(l.name, name); }) > 0;
        if (!removed) return false;
        reindex();
        return modified = true;
    }

    void Lines(TStrings& list) const {
        // The scope guard ends the update even if adding a line throws.
        list.BeginUpdate();
        TScopeExit updated([&] { list.EndUpdate(); });
        list.Clear();
        for (const IniBlock& b : blocks_) {
            if (b.header) list.Add(String(b.raw));
            for (const IniLine& l : b.lines) list.Add(String(l.raw));
        }
    }

    // Ends each line with CR LF, the last one too, whatever breaks the text was read with.
    String Text() const {
        String out;
        for (const IniBlock& b : blocks_) {
            if (b.header) out.append(b.raw).append("\r\n");
            for (const IniLine& l : b.lines) out.append(l.raw).append("\r\n");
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
        // Remembered for saving: a file that had a mark asks for one again, and so does one read
        // with a given encoding even if it had none.
        bom = mark > 0 || given != nullptr;
        Load(std::move(text));
        modified = false;
    }

    // The remembered encoding and mark are requests; ChooseTextEncoding has the final word for
    // this text. The modified flag is left for the caller to clear once the save has succeeded.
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
    static constexpr size_t npos = static_cast<size_t>(-1);

    // One open-addressed table over all keys of the text: a key is its
    // section's number and its name (compared as the section names are).
    struct KeySlot {
        uint32_t section = kFree;
        uint32_t block = 0, line = 0;
        uint32_t hash = 0;
    };
    // Marks a slot as free in its section field, so it cannot serve as a section number.
    static constexpr uint32_t kFree = UINT32_MAX;

    std::vector<IniBlock> blocks_;
    std::vector<IniSection> sections_;
    std::unordered_map<std::string_view, size_t, NameHash, NameEqual> sectionIndex_; // names view blocks' text
    std::vector<KeySlot> keys_;
    size_t keyCount_ = 0;
    size_t loading_ = npos; // the section of the last header read
    // Text the views point into: elements never move once added.
    std::deque<String> store_;
    // Bytes stored by loading and by single writes since then; compactIfWasteful weighs one
    // against the other.
    size_t loadedBytes_ = 0, writtenBytes_ = 0;

    std::string_view keep(String text) {
        loadedBytes_ += text.size();
        store_.push_back(std::move(text));
        return store_.back();
    }

    std::string_view written(String line) {
        writtenBytes_ += line.size();
        store_.push_back(std::move(line));
        return store_.back();
    }

    // Lines replaced again and again would keep every old line: past a
    // point the text is read back from itself, which keeps only what shows.
    void compactIfWasteful() {
        // Both limits have to be reached: after loading 10000 bytes it takes 65536 written bytes,
        // after loading 40000 it takes 80000. The reload sets the written count back to zero.
        if (writtenBytes_ < 65536 || writtenBytes_ < 2 * loadedBytes_) return;
        const bool changed = modified;
        Load(Text());
        modified = changed;
    }

    size_t sectionOf(std::string_view section) const {
        auto it = sectionIndex_.find(trimmed(section));
        return it == sectionIndex_.end() ? npos : it->second;
    }

    // Mixes in the section number so that a name used in many sections spreads over the table,
    // then folds the upper half into the 32 bits kept.
    static uint32_t keyHash(size_t section, std::string_view name) {
        const uint64_t h = NameHash{}(name) ^ (uint64_t(section) * 0x9E3779B97F4A7C15ull);
        return uint32_t(h ^ (h >> 32));
    }

    const KeySlot* findKey(size_t section, std::string_view name) const {
        // An empty table would make the mask wrap round to the largest value and index past the
        // end.
        if (keys_.empty()) return nullptr;
        const size_t mask = keys_.size() - 1;
        const uint32_t h = keyHash(section, name);
        // Linear probing that stops at a free slot. One exists because addKey keeps the table at
        // most half full, and keys are not taken out singly, so no probe chain gets broken.
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const KeySlot& k = keys_[i];
            if (k.section == kFree) return nullptr;
            if (k.hash == h && k.section == section && NameEqual{}(blocks_[k.block].lines[k.line].name, name)) return &k;
        }
    }

    // For keys known to be distinct, as when the table grows: it looks for a free slot and
    // compares no names.
    void placeKey(const KeySlot& k) {
        const size_t mask = keys_.size() - 1;
        size_t i = k.hash & mask;
        while (keys_[i].section != kFree) i = (i + 1) & mask;
        keys_[i] = k;
    }

    // Adds the key at a place unless its section has it already; returns
    // whether it was added. One probe finds either the key or its slot.
    bool addKey(size_t section, IniPlace at) {
        // Keeps at least half the slots free: 64 slots take 32 keys, and the 33rd doubles them to
        // 128.
        if (2 * (keyCount_ + 1) > keys_.size()) growKeys(std::max<size_t>(64, keys_.size() * 2));
        // The line must already stand in its block at this place, as its name is read from there.
        const std::string_view name = blocks_[at.first].lines[at.second].name;
        const size_t mask = keys_.size() - 1;
        const uint32_t h = keyHash(section, name);
        size_t i = h & mask;
        for (; keys_[i].section != kFree; i = (i + 1) & mask) {
            const KeySlot& k = keys_[i];
            if (k.hash == h && k.section == section && NameEqual{}(blocks_[k.block].lines[k.line].name, name)) return false;
        }
        keys_[i] = KeySlot{uint32_t(section), uint32_t(at.first), uint32_t(at.second), h};
        ++keyCount_;
        sections_[section].order.push_back(at);
        return true;
    }

    // The slot count must be a power of two, since probing uses size - 1 as a mask. A text of
    // 16000 bytes asks for 1000 slots at loading and gets 1024.
    void growKeys(size_t slots) {
        std::vector<KeySlot> old(slots);
        old.swap(keys_);
        for (const KeySlot& k : old)
            if (k.section != kFree) placeKey(k);
    }

    void clearKeys() {
        keys_.clear();
        keyCount_ = 0;
    }

    // Gives the section's number, making an entry for a new name. The name must view text in the
    // store, because the map keeps the view and not a copy.
    size_t sectionNamed(std::string_view name) {
        auto [it, added] = sectionIndex_.try_emplace(name, sections_.size());
        if (added) sections_.emplace_back();
        return it->second;
    }

    // Forgets everything that views the old text along with the text itself, then adds the block
    // for lines before the first header, so addLine has a last block to append to.
    void startLoad() {
        blocks_.clear();
        sectionIndex_.clear();
        sections_.clear();
        clearKeys();
        store_.clear();
        loadedBytes_ = writtenBytes_ = 0;
        loading_ = npos;
        blocks_.push_back(IniBlock{});
    }

    // One line of text onto the end, indexed as it comes.
    void addLine(std::string_view raw) {
        std::string_view t = trimmed(raw);
        if (!t.empty() && t[0] == '[') {
            // "[ Main ] x" names the section "Main"; what follows the bracket stays in the raw
            // line alone. Without a closing bracket the rest of the line is the name.
            size_t close = t.find(']');
            IniBlock b;
            b.header = true;
            b.name = trimmed(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            b.raw = raw;
            blocks_.push_back(std::move(b));
            loading_ = sectionNamed(blocks_.back().name);
            sections_[loading_].blocks.push_back(blocks_.size() - 1);
            return;
        }
        IniLine line{raw, {}, {}, false};
        if (!t.empty() && t[0] != ';') {
            // Splits at the first "=", so "a=b=c" is the key a with the value "b=c". A line
            // without "=", or with nothing before it, is kept as plain text.
            size_t eq = t.find('=');
            if (eq != std::string_view::npos) {
                line.name = trimmed(t.substr(0, eq));
                line.value = trimmed(t.substr(eq + 1));
                line.key = !line.name.empty();
            }
        }
        IniBlock& block = blocks_.back();
        block.lines.push_back(line);
        // Keys ahead of the first header belong to no section: they are kept and written back, but
        // lookups do not find them.
        if (block.header && line.key) {
            const size_t s = loading_ != npos ? loading_ : sectionOf(block.name);
            addKey(s, IniPlace{blocks_.size() - 1, block.lines.size() - 1});
        }
    }

    void addSection(const String& name) {
        if (blocks_.empty()) blocks_.push_back(IniBlock{});
        IniBlock& last = blocks_.back();
        bool empty = blocks_.size() == 1 && last.lines.empty();
        const std::string_view lastText = last.lines.empty() ? last.raw : last.lines.back().raw;
        // Sets the new section off with an empty line, unless the text is empty or already ends in
        // a blank one. The added line is no key and goes last, so the index still holds.
        if (!empty && !trimmed(lastText).empty()) last.lines.push_back(IniLine{});
        const std::string_view raw = written("[" + name + "]");
        IniBlock b;
        b.header = true;
        b.name = raw.substr(1, name.size());
        b.raw = raw;
        blocks_.push_back(std::move(b));
        loading_ = sectionNamed(blocks_.back().name);
        sections_[loading_].blocks.push_back(blocks_.size() - 1);
    }

    // Rebuilds the index from the blocks after lines or blocks were removed. Sections are numbered
    // afresh, so numbers taken before this call no longer apply.
    void reindex() {
        sectionIndex_.clear();
        sections_.clear();
        clearKeys();
        loading_ = npos;
        for (size_t b = 0; b < blocks_.size(); ++b) {
            if (!blocks_[b].header) continue;
            const size_t s = sectionNamed(blocks_[b].name);
            sections_[s].blocks.push_back(b);
            const auto& lines = blocks_[b].lines;
            for (size_t l = 0; l < lines.size(); ++l)
                if (lines[l].key) addKey(s, IniPlace{b, l});
        }
    }
};

} // namespace detail

namespace {

// Takes off one matching pair, which is how a value keeps blanks at its ends: the trimming
// happened outside the quotes. A lone quote or an unequal pair stays as it is.
String unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return String(v.substr(1, v.size() - 2));
    return String(v);
}

// Replaces the list's contents with the section's key names, or with "name=value" lines whose
// values are unquoted; a section that is not there leaves the list empty.
void fillKeys(const detail::IniData& data, const String& section, TStrings* strings, bool values) {
    strings->BeginUpdate();
    TScopeExit updated([&] { strings->EndUpdate(); });
    strings->Clear();
    for (const detail::IniLine* l : data.Keys(section))
        strings->Add(values ? String(l->name) + "=" + unquote(l->value) : String(l->name));
}

void fillSections(const detail::IniData& data, TStrings* strings) {
    strings->BeginUpdate();
    TScopeExit updated([&] { strings->EndUpdate(); });
    strings->Clear();
    for (const String& s : data.Sections()) strings->Add(s);
}

String readValue(const detail::IniData& data, const String& section, const String& ident, const String& def) {
    const detail::IniLine* l = data.Find(section, ident);
    // The default stands in for a missing key; a key with nothing after "=" gives an empty string.
    return l ? unquote(l->value) : def;
}

} // namespace

// ---- TCustomIniFile ----

TCustomIniFile::TCustomIniFile(const String& FileName) : fileName_(FileName) {}
TCustomIniFile::~TCustomIniFile() = default;

Integer TCustomIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) {
    // A missing key is read as empty text, which is no number, so it ends in Default just as
    // malformed text does.
    return StrToIntDef(ReadString(Section, Ident, String()), Default);
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
    // Nonzero numbers are true. Words such as "yes" are no numbers and give Default.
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

// Goes through ReadSection, so a section without keys counts as absent.
bool TCustomIniFile::SectionExists(const String& Section) {
    TStringList keys;
    ReadSection(Section, &keys);
    return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const String& Section, const String& Ident) {
    TStringList keys;
    ReadSection(Section, &keys);
    // Key names are stored trimmed, so the name asked for is trimmed to match.
    return keys.IndexOf(Trim(Ident)) >= 0;
}

Integer TCustomIniFile::KeyLine(const String& Section, const String& Ident) const {
    // Gives 0 when there is no parsed text, as for a missing key. It looks at the text held now
    // and does not check the file again.
    return data_ ? data_->LineOf(Section, Ident) : 0;
}

// ---- TMemIniFile ----

TMemIniFile::TMemIniFile(const String& FileName, TEncoding* AEncoding) : TCustomIniFile(FileName) {
    data_ = std::make_unique<detail::IniData>();
    // Sets up the first block, so the object can be read and written even when no file is loaded.
    data_->Load(String());
    if (!FileName.empty() && FileExists(FileName)) data_->LoadFile(FileName, AEncoding);
    else if (AEncoding) data_->encoding = AEncoding;
}

// Does not save: changes made since the last UpdateFile are lost with the object.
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
    // If saving throws, the flag below stays set and a later call tries again.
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
    // Set even when the new lines equal the old ones, so the next UpdateFile writes the file.
    data_->modified = true;
}

void TMemIniFile::LoadFromStream(TStream& Stream, TEncoding* AEncoding) {
    // A memory stream's bytes are read where they stand.
    if (auto* memory = dynamic_cast<TCustomMemoryStream*>(&Stream)) {
        // A position past the end is brought back to the size, leaving zero bytes to read.
        const Int64 at = std::clamp<Int64>(memory->Position(), 0, memory->Size());
        data_->LoadBytes(static_cast<const Byte*>(memory->Memory()) + at, static_cast<size_t>(memory->Size() - at),
                         AEncoding);
        // Leaves the stream at its end, as reading the bytes would have done.
        memory->SetPosition(memory->Size());
        return;
    }
    TMemoryStream copy;
    // Reading starts at the stream's current position, not at its beginning.
    const Int64 left = Stream.Size() - Stream.Position();
    if (left > 0) copy.CopyFrom(Stream, left);
    data_->LoadBytes(static_cast<const Byte*>(copy.Memory()), static_cast<size_t>(copy.Size()), AEncoding);
}

void TMemIniFile::Clear() {
    data_->Clear();
    // Puts back the first block and releases the stored text. The modified flag and the encoding
    // are not touched by this load.
    data_->Load(String());
}

bool TMemIniFile::Modified() const { return data_->modified; }
TEncoding* TMemIniFile::Encoding() const { return data_->encoding; }

// Applies to the next save and asks for a mark. The text is not marked as changed, so UpdateFile
// does not write on account of this alone.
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
    // A directory of that name keeps the -1s too and is treated as no file.
    out[0] = out[1] = out[2] = -1;
    if (::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        out[0] = static_cast<Int64>(st.st_mtim.tv_sec);
        out[1] = static_cast<Int64>(st.st_mtim.tv_nsec);
        out[2] = static_cast<Int64>(st.st_size);
    }
}
} // namespace

// Brings the text in line with the file if its stamp has changed, dropping what was held. Methods
// that read or change keys call it first.
void TIniFile::refresh() {
    const String name = NormalizePathDelimiters(FileName());
    Int64 now[3];
    // Taken before the file is read: if the file changes during the read, the next stamp differs
    // and it is read again.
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
    // Stored for a missing or unreadable file as well, so it is not tried again until its stamp
    // changes.
    std::copy(now, now + 3, stamp_);
}

// Does nothing without a change, so writing a value the file already has leaves the file alone.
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
    // Takes the stamp of the file just written, so the next refresh does not read back this
    // object's own save.
    fileStamp(name, stamp_);
}

String TIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    refresh();
    return readValue(*data_, Section, Ident, Default);
}

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    // Saving writes the whole text, so changes made to the file by others have to be read in first
    // or they would be overwritten.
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

// Changes are saved as they are made, so there is usually nothing left to do. After a failed save
// the flag is still set, and this tries again unless a refresh has come between.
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
