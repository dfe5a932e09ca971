/*
 * Keeps a rich text document's three parts in step, its UTF-16 text, its character format runs and
 * its list of paragraph formats, and converts the document to and from RTF. Edits go through
 * Replace, which adjusts runs, text and paragraph formats together. Reading walks the bytes once,
 * keeping a stack of group states, and appends each shown character in the format current at that
 * point. Writing collects the font and colour tables first, then emits the runs, breaking them at
 * paragraph ends. A paragraph break is the pair CR LF inside the text, so paragraph formats number
 * one more than the breaks.
 */
#include "platform/controls/RichEditRtf.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <optional>

#include "platform/classes/TextForm.h"
#include "platform/graphics/Colors.h"
#include "platform/rtl/Encoding.h"

namespace kx {

// ---- the document ----

int TRichDocument::ParagraphCount() const {
    // Starts at one because text without a break, even empty text, is still one paragraph.
    int n = 1;
    for (size_t i = 0; i + 1 < Text.size(); ++i)
        if (Text[i] == u'\r' && Text[i + 1] == u'\n') ++n;
    return n;
}

// A paragraph break counts once Pos is past both its characters.
static int CountBreaks(const std::u16string& s, size_t from, size_t to) {
    int n = 0;
    to = std::min(to, s.size());
    for (size_t i = from; i + 1 < to; ++i)
        if (s[i] == u'\r' && s[i + 1] == u'\n') ++n;
    return n;
}

// The result is a zero-based index. In "a\r\nb", positions 0 to 2 give 0 and position 3 gives 1; a
// negative position counts as 0.
int TRichDocument::ParagraphOf(int Pos) const {
    return CountBreaks(Text, 0, static_cast<size_t>(std::max(Pos, 0)));
}

// Positions outside the runs borrow from the nearest end: the first run's format at or before 0,
// otherwise the last run's. A caret at the end of the text thus takes the format of the last
// character.
TRichCharFormat TRichDocument::FormatAt(int Pos, const TRichCharFormat& Default) const {
    if (Runs.empty()) return Default;
    for (const TRichRun& r : Runs)
        if (Pos >= r.Start && Pos < r.Start + r.Length) return r.Format;
    return Pos <= 0 ? Runs.front().Format : Runs.back().Format;
}

// Drops empty runs and joins neighbours that touch and share a format. It compares each run only
// with the one kept before it, so Runs must already be sorted by Start.
void TRichDocument::Normalize() {
    std::vector<TRichRun> out;
    out.reserve(Runs.size());
    for (const TRichRun& r : Runs) {
        if (r.Length <= 0) continue;
        if (!out.empty() && out.back().Format == r.Format && out.back().Start + out.back().Length == r.Start)
            out.back().Length += r.Length;
        else out.push_back(r);
    }
    Runs = std::move(out);
}

void TRichDocument::Replace(int Start, int End, const std::u16string& With, const TRichCharFormat& Inserted) {
    const int len = static_cast<int>(Text.size());
    // End is clamped against the clamped Start, so a reversed range becomes an insertion at Start
    // and removes nothing.
    Start = std::clamp(Start, 0, len);
    End = std::clamp(End, Start, len);
    // The paragraph index and the removed breaks must be taken before Text changes, since both are
    // counted in the old text.
    const int para = ParagraphOf(Start);
    const int removedBreaks = CountBreaks(Text, static_cast<size_t>(Start), static_cast<size_t>(End));
    const int addedBreaks = CountBreaks(With, 0, With.size());
    if (Paras.empty()) Paras.resize(static_cast<size_t>(ParagraphCount()));
    // Runs: cut the removed piece, shift what follows, then insert.
    const int delta = static_cast<int>(With.size()) - (End - Start);
    // Example: one run covers 0 to 10 and characters 3 to 5 are replaced by three others, so delta
    // is 1. The run leaves pieces at 0 (length 3) and 6 (length 5), and the new run fills 3 to 6.
    // A run that spans the whole change is split the same way, even for a pure insertion.
    std::vector<TRichRun> out;
    for (const TRichRun& r : Runs) {
        const int a = r.Start, b = r.Start + r.Length;
        if (b <= Start) out.push_back(r);
        else if (a >= End) out.push_back({a + delta, r.Length, r.Format});
        else {
            if (a < Start) out.push_back({a, Start - a, r.Format});
            if (b > End) out.push_back({End + delta, b - End, r.Format});
        }
    }
    std::sort(out.begin(), out.end(), [](const TRichRun& x, const TRichRun& y) { return x.Start < y.Start; });
    if (!With.empty()) {
        // Runs after the change were already shifted by the inserted length, so the first one
        // starting at or after Start is the right place to insert before, and the order holds.
        auto at = std::find_if(out.begin(), out.end(), [&](const TRichRun& r) { return r.Start >= Start; });
        out.insert(at, TRichRun{Start, static_cast<int>(With.size()), Inserted});
    }
    Runs = std::move(out);
    Text.replace(static_cast<size_t>(Start), static_cast<size_t>(End - Start), With);
    // Joins the inserted run to its neighbours when the formats match, so typing in one format
    // does not pile up runs.
    Normalize();
    // Paragraphs: the one the change starts in keeps its format, new ones copy it.
    const size_t p = static_cast<size_t>(std::clamp<int>(para, 0, static_cast<int>(Paras.size()) - 1));
    // A copy, not a reference, because the erase and insert below move the vector's elements.
    const TRichParaFormat keep = Paras[p];
    Paras.erase(Paras.begin() + static_cast<std::ptrdiff_t>(p + 1),
                Paras.begin() + static_cast<std::ptrdiff_t>(std::min(Paras.size(), p + 1 + static_cast<size_t>(removedBreaks))));
    Paras.insert(Paras.begin() + static_cast<std::ptrdiff_t>(p + 1), static_cast<size_t>(addedBreaks), keep);
    // Breaks can also form or vanish at the edges of the change, for instance when LF is inserted
    // after a lone CR. Neither count above sees that, so the size is set from the final text.
    Paras.resize(static_cast<size_t>(ParagraphCount()), Paras.empty() ? TRichParaFormat{} : Paras.back());
}

// ---- reading ----

namespace {

// Code page 1252's characters 0x80 .. 0x9F; the rest of the page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 up map to the same code point; only the 32 between go through the
// table. Byte 0x85 takes entry 5, U+2026.
char16_t FromCp1252(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b); }

// Says where characters go. FontTable drops them until an \f number switches to FontEntry, which
// gathers a name; ColorTable heeds only semicolons; Skip drops everything.
enum class TDest { Text, FontTable, FontEntry, ColorTable, Skip };

// The part of the reader's state that a group inherits at its opening brace and gives back at its
// closing one. Paragraph format is not here, so it outlives the group that set it.
struct TGroupState {
    TDest Dest = TDest::Text;
    // -1 means no font was chosen and the default name applies.
    int Font = -1;
    int HalfPoints = 0; // 0: the default size
    TFontStyles Style;
    int Color = 0; // 0: the default colour
    int Uc = 1;
};

class TRtfReader {
public:
    TRtfReader(const std::string& data, const TRichCharFormat& def) : s_(data), def_(def) {}

    // Works once per reader: it consumes the input position and moves the document out. Bad input
    // ends in an EParserError, so no partial document is returned.
    TRichDocument Run() {
        if (!RtfLooksLikeRtf(s_)) Fail("the data does not start with {\\rtf", 0);
        // From here on Paras has one entry more than the text has breaks; Par adds to both
        // together.
        doc_.Paras.push_back(para_);
        while (pos_ < s_.size()) {
            const unsigned char c = static_cast<unsigned char>(s_[pos_]);
            if (c == '{') {
                if (stack_.size() >= static_cast<size_t>(kRtfMaxDepth)) Fail("groups nested too deep", pos_);
                // The new group starts as a copy of the current state, so formatting carries
                // inwards.
                stack_.push_back(st_);
                ++pos_;
                // A destination word counts as such only directly after a nested opening brace.
                // The outermost group is left out because it opens with \rtf.
                if (stack_.size() > 1) pendingDest_ = true;
                continue;
            }
            if (c == '}') {
                if (stack_.empty()) Fail("a closing brace without its group", pos_);
                // Covers a font name that ends at the brace without a semicolon. It has to be
                // tested before the pop, which restores the outer destination.
                if (st_.Dest == TDest::FontEntry) EndFontName();
                st_ = stack_.back();
                stack_.pop_back();
                ++pos_;
                pendingDest_ = false;
                if (stack_.empty()) {
                    ended_ = true;
                    break;
                }
                continue;
            }
            if (c == '\\') {
                ControlWord();
                pendingDest_ = false;
                continue;
            }
            ++pos_;
            pendingDest_ = false;
            // Raw line ends are only layout in RTF and add no text.
            if (c == '\r' || c == '\n') continue;
            if (stack_.empty()) Fail("text outside the document's group", pos_ - 1);
            Char(FromCp1252(c));
        }
        if (!ended_) Fail("unexpected end of the data: " + std::to_string(stack_.size()) + " groups still open", s_.size());
        // Only white space and zero bytes may follow the last brace, which allows for
        // zero-terminated data.
        for (size_t i = pos_; i < s_.size(); ++i)
            if (!std::isspace(static_cast<unsigned char>(s_[i])) && s_[i] != '\0') Fail("data after the document's end", i);
        // The last paragraph has no \par of its own.
        doc_.Normalize();
        doc_.Paras.resize(static_cast<size_t>(doc_.ParagraphCount()), para_);
        doc_.Paras.back() = para_;
        return std::move(doc_);
    }

private:
    [[noreturn]] void Fail(const String& what, size_t at) {
        throw EParserError("RTF: " + what + " at byte " + std::to_string(at));
    }

    // Reads one control symbol or word starting at the backslash. A word is letters, an optional
    // minus, digits and one optional space: "\fs24 x" gives the word fs with 24, and the text goes
    // on at x.
    void ControlWord() {
        const size_t start = pos_;
        ++pos_;
        if (pos_ >= s_.size()) Fail("a backslash at the end of the data", start);
        const char c = s_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            switch (c) {
            case '\\': case '{': case '}': Char(char16_t(c)); return;
            case '~': Char(0x00A0); return;
            case '-': return; // an optional hyphen
            case '_': Char(0x2011); return;
            case '*':
                // A star skips the whole group, whatever word follows it, but only when it comes
                // right after the brace.
                if (!pendingDestOrAfterStar(start)) return;
                st_.Dest = TDest::Skip;
                return;
            case '\'': {
                if (pos_ + 2 > s_.size()) Fail("\\' without two hex digits", start);
                const int hi = Hex(s_[pos_]), lo = Hex(s_[pos_ + 1]);
                if (hi < 0 || lo < 0) Fail("\\' with a bad hex digit", start);
                pos_ += 2;
                Char(FromCp1252(static_cast<unsigned char>(hi * 16 + lo)));
                return;
            }
            // A backslash before a line end acts as \par. With CR LF only the CR is taken here;
            // the main loop then ignores the LF, so there is one break, not two.
            case '\r': case '\n': Par(); return;
            default: return; // other control symbols show nothing
            }
        }
        std::string word;
        while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_]))) {
            if (word.size() >= 32) Fail("a control word longer than 32 letters", start);
            word += s_[pos_++];
        }
        bool has = false, neg = false;
        long long n = 0;
        if (pos_ < s_.size() && s_[pos_] == '-') {
            neg = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            // Ten digits always fit in a long long, so the sum cannot overflow before the range
            // checks in Word.
            if (++digits > 10) Fail("a number longer than 10 digits after \\" + word, start);
            n = n * 10 + (s_[pos_++] - '0');
            has = true;
        }
        if (neg && !has) Fail("a minus sign without a number after \\" + word, start);
        if (neg) n = -n;
        if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
        Word(word, has, n, start);
    }

    bool pendingDestOrAfterStar(size_t) { return pendingDest_; }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The order of the tests matters: skipped groups first, then skipped destinations, then
    // Unicode, then the tables, and formatting words last, so that \f inside the font table
    // defines a font instead of selecting one.
    void Word(const std::string& w, bool has, long long n, size_t at) {
        const bool first = pendingDest_;
        // Toggle words switch on without a number or with a nonzero one: \b and \b1 set bold, \b0
        // clears it.
        auto on = [&] { return !has || n != 0; };
        if (st_.Dest == TDest::Skip) {
            // Raw bytes after \bin could contain braces and upset the group count, so this fails
            // even in a skipped group.
            if (w == "bin" && has) Fail("binary data is not read", at);
            return;
        }
        if (first) {
            static const char* const kSkipped[] = {"stylesheet", "info", "pict", "object", "header", "footer",
                                                   "headerl", "headerr", "footerl", "footerr", "footnote",
                                                   "listtable", "listoverridetable", "revtbl", "rsidtbl",
                                                   "generator", "themedata", "colorschememapping",
                                                   "latentstyles", "datastore", "xmlnstbl", "fldinst",
                                                   "private", "filetbl", "author", "operator", "title"};
            for (const char* d : kSkipped)
                if (w == d) {
                    st_.Dest = TDest::Skip;
                    return;
                }
        }
        // Unicode characters count in every destination (font names too).
        if (w == "uc" && has) {
            st_.Uc = static_cast<int>(std::clamp<long long>(n, 0, 16));
            return;
        }
        if (w == "u") {
            if (!has) Fail("\\u without its number", at);
            if (n < -32768 || n > 65535) Fail("\\u" + std::to_string(n) + " out of range", at);
            Char(static_cast<char16_t>(n < 0 ? n + 65536 : n));
            SkipFallback(st_.Uc);
            return;
        }
        if (w == "fonttbl") {
            st_.Dest = TDest::FontTable;
            return;
        }
        if (w == "colortbl") {
            st_.Dest = TDest::ColorTable;
            colors_.clear();
            // The cached state may refer to a colour number whose meaning is about to change.
            haveLast_ = false;
            red_ = green_ = blue_ = 0;
            colorSet_ = false;
            return;
        }
        if (st_.Dest == TDest::ColorTable) {
            // Components out of range are clamped rather than rejected.
            const int v = static_cast<int>(std::clamp<long long>(n, 0, 255));
            if (w == "red") red_ = v, colorSet_ = true;
            else if (w == "green") green_ = v, colorSet_ = true;
            else if (w == "blue") blue_ = v, colorSet_ = true;
            return;
        }
        if (st_.Dest == TDest::FontTable || st_.Dest == TDest::FontEntry) {
            if (w == "f" && has) {
                if (n < 0 || n > 65535) Fail("font number " + std::to_string(n) + " out of range", at);
                st_.Dest = TDest::FontEntry;
                fontNo_ = static_cast<int>(n);
                fontName_.clear();
            }
            return;
        }
        // The file's own default font is ignored; text without \f uses the caller's default.
        if (w == "rtf" || w == "ansi" || w == "ansicpg" || w == "deff") return;
        if (w == "par" || w == "line") Par();
        else if (w == "pard") para_ = TRichParaFormat{};
        else if (w == "plain") {
            st_.Font = -1;
            st_.HalfPoints = 0;
            st_.Style = TFontStyles{};
            st_.Color = 0;
        } else if (w == "b") Style(fsBold, on());
        else if (w == "i") Style(fsItalic, on());
        else if (w == "ul") Style(fsUnderline, on());
        else if (w == "ulnone") Style(fsUnderline, false);
        else if (w == "strike") Style(fsStrikeOut, on());
        else if (w == "f" && has) st_.Font = static_cast<int>(std::clamp<long long>(n, -1, 65535));
        else if (w == "fs" && has) {
            if (n < 1 || n > 2 * kRtfMaxFontSize) Fail("font size \\fs" + std::to_string(n) + " out of range", at);
            st_.HalfPoints = static_cast<int>(n);
        } else if (w == "cf" && has) {
            // Only the limit is checked here. A number within it but past the end of the table
            // falls back to the default colour in Current.
            if (n < 0 || n >= kRtfMaxTableEntries) Fail("colour number " + std::to_string(n) + " out of range", at);
            st_.Color = static_cast<int>(n);
        } else if (w == "ql" || w == "qj") para_.Alignment = taLeftJustify;
        else if (w == "qc") para_.Alignment = taCenter;
        else if (w == "qr") para_.Alignment = taRightJustify;
        else if (w == "li" && has) para_.LeftIndent = Twips(n, at);
        else if (w == "ri" && has) para_.RightIndent = Twips(n, at);
        else if (w == "fi" && has) para_.FirstIndent = Twips(n, at);
        else if (w == "tab") Char(u'\t');
        else if (w == "bin" && has) Fail("binary data is not read", at);
        // Other words change nothing shown here.
    }

    int Twips(long long n, size_t at) {
        if (n < -31680 || n > 31680) Fail("indent " + std::to_string(n) + " out of range", at);
        // Division truncates towards zero, so 100 gives 6 and -20 gives -1. RtfWrite multiplies by
        // 15, so its indents come back unchanged.
        return static_cast<int>(n / 15);
    }

    // The characters standing in for a \u for readers without Unicode: a
    // character, a \'hh or a control word each count as one.
    void SkipFallback(int count) {
        while (count > 0 && pos_ < s_.size()) {
            const char c = s_[pos_];
            // Braces end the skipping early, so the main loop still sees every group boundary.
            if (c == '{' || c == '}') return;
            if (c == '\r' || c == '\n') {
                ++pos_;
                continue;
            }
            if (c == '\\') {
                const size_t at = pos_;
                if (pos_ + 1 >= s_.size()) Fail("a backslash at the end of the data", at);
                const char d = s_[pos_ + 1];
                if (d == '\'') {
                    if (pos_ + 4 > s_.size() || Hex(s_[pos_ + 2]) < 0 || Hex(s_[pos_ + 3]) < 0)
                        Fail("\\' with a bad hex digit", at);
                    // Backslash, quote and two digits together count as one fallback character.
                    pos_ += 4;
                } else if (std::isalpha(static_cast<unsigned char>(d))) {
                    return; // a control word ends the fallback early
                } else pos_ += 2;
            } else ++pos_;
            --count;
        }
    }

    void Style(TFontStyle s, bool v) {
        if (v) st_.Style.Include(s);
        else st_.Style.Exclude(s);
    }

    // Runs at a semicolon and again at the entry's closing brace. The second call finds an empty
    // name and adds no font.
    void EndFontName() {
        std::string name = fontName_;
        while (!name.empty() && (name.back() == ' ')) name.pop_back();
        if (fonts_.size() >= static_cast<size_t>(kRtfMaxTableEntries)) Fail("too many fonts", pos_);
        if (!name.empty()) fonts_.emplace_back(fontNo_, name);
        // A font number may have just gained a name, so the next character must work out its
        // format afresh.
        haveLast_ = false;
        fontName_.clear();
    }

    // Turns the group state into a concrete format. Unknown font numbers keep the default name,
    // and if a number is defined twice the later name wins. Style comes wholly from the state, not
    // from the default.
    TRichCharFormat Current() const {
        TRichCharFormat f = def_;
        if (st_.Font >= 0)
            for (const auto& [no, name] : fonts_)
                if (no == st_.Font) f.Name = name;
        // Half points round up to whole points: 21 gives 11, 24 gives 12.
        if (st_.HalfPoints) f.Size = (st_.HalfPoints + 1) / 2;
        f.Style = st_.Style;
        if (st_.Color > 0 && static_cast<size_t>(st_.Color) < colors_.size() && colors_[st_.Color] >= 0)
            f.Color = colors_[static_cast<size_t>(st_.Color)];
        return f;
    }

    void Char(char16_t ch) {
        // Control characters other than the tab show nothing; line breaks come from \par.
        if (ch < 0x20 && ch != u'\t') return;
        switch (st_.Dest) {
        case TDest::Skip: return;
        case TDest::FontTable: return;
        case TDest::FontEntry:
            // A name holds no control characters: a tab there could not be
            // written back as part of the name.
            if (ch == u';') EndFontName();
            else if (ch >= 0x20 && fontName_.size() < 256) {
                // Font names are kept as UTF-8.
                fontName_ += UTF16ToUTF8(std::u16string(1, ch));
            }
            return;
        case TDest::ColorTable:
            if (ch == u';') {
                if (colors_.size() >= static_cast<size_t>(kRtfMaxTableEntries)) Fail("too many colours", pos_);
                // Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. An entry with no
                // component, such as the usual empty first one, is stored as -1 and means the
                // default colour, which keeps it apart from black.
                colors_.push_back(colorSet_ ? static_cast<TColor>(red_ | (green_ << 8) | (blue_ << 16)) : -1);
                haveLast_ = false;
                red_ = green_ = blue_ = 0;
                colorSet_ = false;
            }
            return;
        case TDest::Text: break;
        }
        Append(std::u16string_view(&ch, 1));
    }

    // Compares the raw state first, which avoids a font lookup for each character. The tables
    // clear haveLast_ when they change, otherwise an outdated format could be continued.
    void Append(std::u16string_view t) {
        // Most characters continue the run before them in the same state.
        const bool same = haveLast_ && st_.Font == last_.Font && st_.HalfPoints == last_.HalfPoints &&
                          st_.Style == last_.Style && st_.Color == last_.Color && !doc_.Runs.empty() &&
                          doc_.Runs.back().Start + doc_.Runs.back().Length == static_cast<int>(doc_.Text.size());
        const int start = static_cast<int>(doc_.Text.size());
        doc_.Text += t;
        if (same) {
            doc_.Runs.back().Length += static_cast<int>(t.size());
            return;
        }
        const TRichCharFormat f = Current();
        last_ = st_;
        haveLast_ = true;
        // Different states can give the same format: \fs23 and \fs24 both become size 12, so the
        // run is extended instead of split.
        if (!doc_.Runs.empty() && doc_.Runs.back().Format == f) doc_.Runs.back().Length += static_cast<int>(t.size());
        else doc_.Runs.push_back({start, static_cast<int>(t.size()), f});
    }

    void Par() {
        if (st_.Dest != TDest::Text) return;
        // A paragraph takes the format in force at its end, so words such as \qc apply even when
        // they come after some of its text.
        doc_.Paras.back() = para_;
        // Goes straight to Append because Char drops CR and LF.
        Append(u"\r\n");
        doc_.Paras.push_back(para_);
    }

    // A reference, so the data must outlive the reader.
    const std::string& s_;
    TRichCharFormat def_;
    size_t pos_ = 0;
    bool pendingDest_ = false;
    bool ended_ = false;
    TGroupState st_;
    TGroupState last_; // the state the last run's format was made in
    bool haveLast_ = false;
    std::vector<TGroupState> stack_;
    TRichDocument doc_;
    TRichParaFormat para_;
    std::vector<std::pair<int, std::string>> fonts_;
    int fontNo_ = 0;
    std::string fontName_;
    std::vector<TColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;
};

} // namespace

// The prefix must stand at byte 0; leading white space makes this false.
bool RtfLooksLikeRtf(const std::string& Data) { return Data.rfind("{\\rtf", 0) == 0; }

TRichDocument RtfRead(const std::string& Data, const TRichCharFormat& Default) {
    return TRtfReader(Data, Default).Run();
}

// ---- writing ----

std::string RtfWrite(const TRichDocument& Doc, const TRichCharFormat& Default) {
    // The default font is placed first, so it gets number 0, the one \deff0 names.
    std::vector<String> fonts{Default.Name};
    std::vector<COLORREF> colors;
    auto fontNo = [&](const String& n) {
        auto it = std::find(fonts.begin(), fonts.end(), n);
        if (it != fonts.end()) return static_cast<int>(it - fonts.begin());
        fonts.push_back(n);
        return static_cast<int>(fonts.size()) - 1;
    };
    // Number 0 stands for the default colour, the empty first entry of the written table, so real
    // colours are numbered from 1. Colours are compared as RGB, so two values that resolve to the
    // same one share an entry.
    auto colorNo = [&](TColor c) {
        if (c == Default.Color) return 0;
        const COLORREF rgb = ColorToRGB(c);
        auto it = std::find(colors.begin(), colors.end(), rgb);
        if (it != colors.end()) return static_cast<int>(it - colors.begin()) + 1;
        colors.push_back(rgb);
        return static_cast<int>(colors.size());
    };
    // The tables come before the text in the output, so every font and colour is registered in
    // this pass; the calls in the main loop then only look numbers up.
    for (const TRichRun& r : Doc.Runs) {
        fontNo(r.Format.Name);
        colorNo(r.Format.Color);
    }
    auto escapeText = [](std::string& out, const std::u16string& t) {
        for (char16_t c : t) {
            if (c == u'\\' || c == u'{' || c == u'}') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c == u'\t') out += "\\tab ";
            else if (c >= 0x20 && c < 0x80) out += static_cast<char>(c);
            else if (c < 0x20) continue;
            else out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
        }
    };
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + " ";
        escapeText(out, UTF8ToUTF16(fonts[i]));
        out += ";}";
    }
    out += "}{\\colortbl;";
    for (COLORREF c : colors)
        out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
               std::to_string((c >> 16) & 0xFF) + ";";
    out += "}\r\n";
    auto paraWords = [&](const TRichParaFormat& p) {
        // \pard clears the previous paragraph's settings, so zero indents need not be written.
        out += "\\pard";
        out += p.Alignment == taCenter ? "\\qc" : p.Alignment == taRightJustify ? "\\qr" : "\\ql";
        if (p.LeftIndent) out += "\\li" + std::to_string(p.LeftIndent * 15);
        if (p.RightIndent) out += "\\ri" + std::to_string(p.RightIndent * 15);
        if (p.FirstIndent) out += "\\fi" + std::to_string(p.FirstIndent * 15);
        // Ends the last control word, so that nothing after it is read as part of it.
        out += ' ';
    };
    size_t para = 0;
    paraWords(Doc.Paras.empty() ? TRichParaFormat{} : Doc.Paras[0]);
    // Only text covered by runs is written, and a break is found only if both its characters lie
    // in the same run.
    for (const TRichRun& r : Doc.Runs) {
        const TRichCharFormat& f = r.Format;
        // \plain switches all styles off, so only those that are set need a word. Sizes go out in
        // half points: 10 becomes \fs20.
        out += "\\plain\\f" + std::to_string(fontNo(f.Name)) + "\\fs" + std::to_string(f.Size * 2) + "\\cf" +
               std::to_string(colorNo(f.Color));
        if (f.Style.Contains(fsBold)) out += "\\b";
        if (f.Style.Contains(fsItalic)) out += "\\i";
        if (f.Style.Contains(fsUnderline)) out += "\\ul";
        if (f.Style.Contains(fsStrikeOut)) out += "\\strike";
        out += ' ';
        const std::u16string piece = Doc.Text.substr(static_cast<size_t>(r.Start), static_cast<size_t>(r.Length));
        size_t from = 0;
        for (;;) {
            const size_t brk = piece.find(u"\r\n", from);
            escapeText(out, piece.substr(from, brk == std::u16string::npos ? std::u16string::npos : brk - from));
            if (brk == std::u16string::npos) break;
            // The character format is not repeated after a break, because \pard resets paragraph
            // settings only.
            out += "\\par\r\n";
            ++para;
            paraWords(para < Doc.Paras.size() ? Doc.Paras[para] : TRichParaFormat{});
            from = brk + 2;
        }
    }
    // The last paragraph gets no \par, since the reader would turn it into an extra empty
    // paragraph.
    out += "}\r\n";
    return out;
}

} // namespace kx
