/*
 * Computes where each character of a text goes, without touching a DC. LayoutDrawText splits the
 * text into paragraphs, parses each into items that remember their source bytes, wraps the items
 * into lines, cuts lines that are too wide, and only then aligns them, since alignment needs final
 * widths. The source bytes let it patch the ellipses into a copy of the text at the end.
 * LayoutTabbed is a separate path for one line with caller-supplied tab stops and shares only the
 * measuring code.
 */
#include "platform/gdi/DrawTextLayout.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/FontEngine.h"

namespace kx::gdi {

namespace {

constexpr size_t kNoSource = SIZE_MAX;

// One parsed character with the byte range it came from. With prefixes on, "&F" is a single item F
// spanning two bytes, so copying its range back keeps the ampersand.
struct TItem {
    char32_t Char = 0;
    size_t SrcBegin = kNoSource;
    size_t SrcEnd = kNoSource;
    bool Prefixed = false;
};

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }
bool IsBreakSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Full-width scripts break between any two characters.
bool IsFullWidth(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Rounds toward minus infinity where C++ division rounds toward zero: -10 / 50 gives -1, not 0.
// Tab stops depend on this when x lies left of the tab origin. b must not be zero.
Integer FloorDiv(Integer a, Integer b) {
    Integer q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

struct TMeasurer {
    const TTextLayoutFont& Font;
    bool ExpandTabs;
    Integer TabWidth;

    // Width of `c` when it starts at x (tabs depend on where they start).
    Integer Width(char32_t c, Integer x) const {
        // Tabs must come before the IsControl test, which would give them no width. The result
        // reaches the next stop strictly after x: with TabWidth 48, x = 50 gives 46 and x = 48
        // gives a full 48.
        if (c == '\t') {
            if (!ExpandTabs || TabWidth <= 0) return 0;
            return (FloorDiv(x, TabWidth) + 1) * TabWidth - x;
        }
        if (IsControl(c)) return 0;
        return SatAdd(Font.Advance(c), Font.CharExtra);
    }
    Integer Width(const std::vector<TItem>& items) const {
        Integer x = 0;
        for (const auto& it : items) x = SatAdd(x, Width(it.Char, x));
        return x;
    }
};

std::vector<TItem> ParseItems(const String& text, size_t begin, size_t end, bool prefixes) {
    std::vector<TItem> items;
    const char* base = text.data();
    const char* p = base + begin;
    const char* e = base + end;
    while (p < e) {
        const char* s = p;
        char32_t cp = DecodeUTF8(p, e);
        if (prefixes && cp == '&') {
            if (p >= e) break; // a trailing "&" prefixes nothing and is not shown
            char32_t next = DecodeUTF8(p, e);
            items.push_back({next, size_t(s - base), size_t(p - base), next != '&'});
            continue;
        }
        items.push_back({cp, size_t(s - base), size_t(p - base), false});
    }
    return items;
}

// Turns items into glyphs positioned from the line start. It resets glyphs, underline and width,
// so a line can be placed again after Ellipsise has cut it. Control characters leave no glyph,
// though an expanded tab still moves x.
void Place(const std::vector<TItem>& items, const TMeasurer& m, TLayoutLine& line) {
    Integer x = 0;
    line.Glyphs.clear();
    line.UnderlineWidth = 0;
    for (const auto& it : items) {
        Integer w = m.Width(it.Char, x);
        if (!IsControl(it.Char)) line.Glyphs.push_back({it.Char, x});
        // With several prefixes on a line the last one is underlined.
        if (it.Prefixed && w > 0) {
            line.UnderlineX = x;
            line.UnderlineWidth = w;
        }
        x = SatAdd(x, w);
    }
    line.Width = x;
}

std::vector<TItem> Dots() { return {{'.'}, {'.'}, {'.'}}; }

String SourceOf(const String& text, const std::vector<TItem>& items, size_t from, size_t to) {
    String s;
    for (size_t i = from; i < to; ++i)
        if (items[i].SrcBegin != kNoSource) s.append(text, items[i].SrcBegin, items[i].SrcEnd - items[i].SrcBegin);
    return s;
}

// Shortens `items` to fit `avail` with "..." at the end, or in the middle for
// DT_PATH_ELLIPSIS (keeping as much as possible after the last path separator).
// Fills the DT_MODIFYSTRING replacement.
std::vector<TItem> Ellipsise(const String& text, const std::vector<TItem>& items, Integer avail, UINT format,
                             const TMeasurer& m, String& replacement, bool keepAll = false) {
    // Joins the first an items of a, three dots, and b from bfrom on. Candidates are built and
    // measured whole, since a tab's width depends on what precedes it.
    auto join = [](const std::vector<TItem>& a, size_t an, const std::vector<TItem>& b, size_t bfrom) {
        std::vector<TItem> r(a.begin(), a.begin() + an);
        auto d = Dots();
        r.insert(r.end(), d.begin(), d.end());
        r.insert(r.end(), b.begin() + bfrom, b.end());
        return r;
    };
    const size_t n = items.size();
    if (format & DT_PATH_ELLIPSIS) {
        size_t sep = kNoSource;
        for (size_t i = n; i-- > 0;)
            if (items[i].Char == '\\' || items[i].Char == '/') { sep = i; break; }
        // With characters 10 wide and avail 100, C:\dir\f.txt has its last separator at index 6,
        // and head drops from 5 to 1, giving C...\f.txt at exactly 100. A separator at index 0
        // skips both branches and falls to the end cut below.
        if (sep != kNoSource && sep > 0) {
            for (size_t head = sep; head-- > 0;) {
                auto cand = join(items, head, items, sep);
                if (m.Width(cand) <= avail || head == 0) {
                    replacement = SourceOf(text, items, 0, head) + "..." + SourceOf(text, items, sep, n);
                    if (m.Width(cand) > avail && (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))) {
                        // Even the file name does not fit: cut it at its end too.
                        std::vector<TItem> tail(items.begin() + sep, items.end());
                        String tailRepl;
                        // The recursive call gets only DT_END_ELLIPSIS, so it cannot come back
                        // here, and its width leaves room for the leading dots added afterwards.
                        auto cut = Ellipsise(text, tail, avail - m.Width(Dots()), DT_END_ELLIPSIS, m, tailRepl);
                        auto d = Dots();
                        cut.insert(cut.begin(), d.begin(), d.end());
                        replacement = "..." + tailRepl;
                        return cut;
                    }
                    return cand;
                }
            }
        } else if (sep == kNoSource) {
            // No separator: take characters out of the middle.
            for (size_t keep = n; keep-- > 0;) {
                size_t head = (keep + 1) / 2, tail = keep / 2;
                auto cand = join(items, head, items, n - tail);
                if (m.Width(cand) <= avail || keep == 0) {
                    replacement = SourceOf(text, items, 0, head) + "..." + SourceOf(text, items, n - tail, n);
                    return cand;
                }
            }
        }
    }
    // Normally starts at n - 1 items, as the full text is already known not to fit. keepAll tries
    // all n first, for a line that may fit yet must still show dots. At keep == 0 the bare dots
    // are accepted even if too wide.
    for (size_t keep = n + (keepAll ? 1 : 0); keep-- > 0;) {
        auto cand = join(items, keep, items, n);
        if (m.Width(cand) <= avail || keep == 0) {
            replacement = SourceOf(text, items, 0, keep) + "...";
            return cand;
        }
    }
    // Reached only with no items and keepAll false, as for an empty line when the margins make
    // avail negative.
    replacement = "...";
    return Dots();
}

} // namespace

TTextLayout LayoutDrawText(const String& text, size_t length, const TRect& rect, UINT format,
                           const TTextLayoutFont& font, const TDrawTextOptions& options) {
    TTextLayout out;
    length = std::min(length, text.size());
    Integer tabChars = 8;
    if (format & DT_TABSTOP) {
        // The tab length shares its byte with flags that DT_TABSTOP excludes.
        tabChars = static_cast<Integer>((format >> 8) & 0xFF);
        // Clearing the byte keeps a tab length from being read as flags: a length of 4 has the
        // same bit as DT_CALCRECT.
        format &= ~0xFF00u;
    }
    if (options.TabLength > 0) tabChars = options.TabLength;
    const bool singleLine = format & DT_SINGLELINE;
    const bool wordBreak = (format & DT_WORDBREAK) && !singleLine;
    const bool prefixes = !(format & DT_NOPREFIX);
    const bool fullWidthBreaks = !(format & DT_NOFULLWIDTHCHARBREAK);
    const UINT ellipsis = format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);
    TMeasurer m{font, (format & DT_EXPANDTABS) != 0,
                static_cast<Integer>(std::clamp<int64_t>(int64_t(tabChars) * font.AveCharWidth, 0, kMaxTextExtent))};

    out.Clip = !(format & DT_NOCLIP);
    out.ClipRect = rect;
    out.CalcRect = rect;
    out.LengthDrawn = length;
    out.Modified = text.substr(0, length);
    if (length == 0) return out;

    // Half the int range lets a difference such as height - total be taken without overflow.
    auto clamp = [](int64_t v) { return static_cast<Integer>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2)); };
    const Integer avail = clamp(int64_t(rect.Right) - rect.Left - options.LeftMargin - options.RightMargin);
    const Integer height = clamp(int64_t(rect.Bottom) - rect.Top);

    // Paragraphs: CR, LF, CR LF and LF CR each end one line.
    std::vector<std::pair<size_t, size_t>> paragraphs;
    if (singleLine) paragraphs.push_back({0, length});
    else {
        size_t start = 0, i = 0;
        while (i < length) {
            char c = text[i];
            if (c == '\r' || c == '\n') {
                paragraphs.push_back({start, i});
                // Only an unlike pair counts as one break, so two LFs in a row are two breaks with
                // an empty line between them.
                char pair = c == '\r' ? '\n' : '\r';
                i += (i + 1 < length && text[i + 1] == pair) ? 2 : 1;
                start = i;
            } else ++i;
        }
        // A text that ends with a line break has an empty last line, as
        // the system's DrawText counts it.
        paragraphs.push_back({start, length});
    }

    std::vector<std::vector<TItem>> sourceItems; // each line's characters before any ellipsis
    for (auto [pb, pe] : paragraphs) {
        std::vector<TItem> items = ParseItems(text, pb, pe, prefixes);
        const size_t n = items.size();
        std::vector<std::pair<size_t, size_t>> ranges;
        if (!wordBreak || n == 0) ranges.push_back({0, n});
        else {
            size_t start = 0;
            while (start < n) {
                Integer x = 0;
                size_t lastBreak = kNoSource, lineEnd = n;
                bool overflow = false;
                for (size_t i = start; i < n; ++i) {
                    char32_t c = items[i].Char;
                    Integer w = m.Width(c, x);
                    if (IsBreakSpace(c)) {
                        if (overflow) { lineEnd = i; break; }
                        // Only the first space of a run is a break point, and never one at the
                        // start of the line, so a wrapped line ends before its spaces. Spaces
                        // themselves do not trigger a wrap and may run past avail.
                        if (i > start && !IsBreakSpace(items[i - 1].Char)) lastBreak = i;
                        x = SatAdd(x, w);
                        continue;
                    }
                    if (fullWidthBreaks && i > start && !IsBreakSpace(items[i - 1].Char) &&
                        (IsFullWidth(c) || IsFullWidth(items[i - 1].Char))) {
                        if (overflow) { lineEnd = i; break; }
                        lastBreak = i;
                    }
                    // With characters 10 wide and avail 75, "aaa bbb ccc" reaches x = 80 at the
                    // third word; 90 exceeds 75, so the line ends at the break recorded at index
                    // 7. Requiring i > start gives each line at least one character, however
                    // narrow avail is.
                    if (!overflow && i > start && x + w > avail) {
                        if (lastBreak != kNoSource) { lineEnd = lastBreak; break; }
                        if (format & DT_EDITCONTROL) { lineEnd = i; break; }
                        overflow = true; // a word longer than the line stays whole
                    }
                    x = SatAdd(x, w);
                }
                ranges.push_back({start, lineEnd});
                if (lineEnd >= n) break;
                // The spaces at the wrap are dropped; if nothing else is left, no further line is
                // made.
                size_t next = lineEnd;
                while (next < n && IsBreakSpace(items[next].Char)) ++next;
                if (next <= start) next = start + 1;
                start = next;
            }
        }
        for (auto [a, z] : ranges) {
            TLayoutLine line;
            std::vector<TItem> lineItems(items.begin() + a, items.begin() + z);
            line.SrcBegin = a < z ? items[a].SrcBegin : pb;
            line.SrcEnd = a < z ? items[z - 1].SrcEnd : pb;
            if (a == 0 && a < z) line.SrcBegin = pb;
            // The paragraph's last line takes in a trailing "&" that ParseItems dropped, so no
            // source byte falls outside the range.
            if (z == n && a < z) line.SrcEnd = pe;
            Place(lineItems, m, line);
            // DT_END_ELLIPSIS shortens only the end of the text; a line before it
            // that is too wide is clipped. The other two shorten every such line.
            const bool endOfText = z == n && pe == paragraphs.back().second;
            const bool shorten = (ellipsis & (DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) ||
                                 ((ellipsis & DT_END_ELLIPSIS) && endOfText);
            if (shorten && line.Width > avail) {
                auto cut = Ellipsise(text, lineItems, avail, format, m, line.Replacement);
                // The replacement covers the line's whole source.
                if (a == 0 && a < z) line.Replacement = text.substr(pb, items[0].SrcBegin - pb) + line.Replacement;
                if (z == n && a < z) line.Replacement += text.substr(items[z - 1].SrcEnd, pe - items[z - 1].SrcEnd);
                line.Ellipsised = true;
                Place(cut, m, line);
            }
            out.Lines.push_back(std::move(line));
            sourceItems.push_back(std::vector<TItem>(items.begin() + a, items.begin() + z));
        }
    }

    const Integer lh = font.LineHeight;
    const Integer total = clamp(int64_t(out.Lines.size()) * lh);
    Integer offset = 0;
    if (singleLine && !(format & DT_CALCRECT)) {
        if (format & DT_VCENTER) offset = (height - total) / 2;
        else if (format & DT_BOTTOM) offset = height - total;
    }
    Integer maxWidth = 0;
    for (size_t i = 0; i < out.Lines.size(); ++i) {
        TLayoutLine& line = out.Lines[i];
        line.Y = clamp(int64_t(offset) + int64_t(i) * lh);
        if (format & DT_CENTER) line.X = clamp(int64_t(options.LeftMargin) + (int64_t(avail) - line.Width) / 2);
        else if (format & DT_RIGHT) line.X = clamp(int64_t(options.LeftMargin) + avail - line.Width);
        else line.X = options.LeftMargin;
        // An edit control hides a line that would not show whole, but never the first: with height
        // 50 and lines of 20, the line at 40 is hidden.
        if ((format & DT_EDITCONTROL) && i > 0 && line.Y + lh > height) line.Visible = false;
        maxWidth = std::max(maxWidth, line.Width);
    }
    // An edit control's way: when the text runs out of room, the last line shown
    // ends in an ellipsis.
    if (!(format & DT_CALCRECT) && wordBreak && (format & DT_EDITCONTROL) && (format & DT_END_ELLIPSIS)) {
        size_t hidden = 0;
        while (hidden < out.Lines.size() && out.Lines[hidden].Visible) ++hidden;
        if (hidden > 0 && hidden < out.Lines.size()) {
            TLayoutLine& last = out.Lines[hidden - 1];
            // Cuts from the saved items, as the line itself may already hold dots. keepAll is set
            // because the dots stand for the hidden lines, even when this line fits.
            auto cut = Ellipsise(text, sourceItems[hidden - 1], avail, DT_END_ELLIPSIS, m, last.Replacement, true);
            last.SrcEnd = length;
            last.Ellipsised = true;
            Place(cut, m, last);
            if (format & DT_CENTER) last.X = clamp(int64_t(options.LeftMargin) + (int64_t(avail) - last.Width) / 2);
            else if (format & DT_RIGHT) last.X = clamp(int64_t(options.LeftMargin) + avail - last.Width);
            // The last line's range now runs to the end of the text, so the hidden lines must go
            // or their source would be replaced twice. total and maxWidth were taken earlier and
            // still count them.
            out.Lines.resize(hidden);
        }
    }
    // For centred or bottom-aligned single lines the result is the distance from rect.Top to the
    // text's bottom: height 100 and total 20 centre at offset 40, giving 60.
    out.Result = singleLine && (format & (DT_VCENTER | DT_BOTTOM)) && !(format & DT_CALCRECT) ? clamp(int64_t(offset) + total)
                                                                                                : total;
    auto sum = [](int64_t v) { return static_cast<Integer>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
    out.CalcRect = {rect.Left, rect.Top, sum(int64_t(rect.Left) + options.LeftMargin + maxWidth + options.RightMargin),
                    sum(int64_t(rect.Top) + total)};
    // Last line first: a replacement may differ in length from its source, and going backwards
    // keeps the earlier byte offsets valid.
    for (size_t i = out.Lines.size(); i-- > 0;) {
        const TLayoutLine& line = out.Lines[i];
        if (line.Ellipsised) out.Modified.replace(line.SrcBegin, line.SrcEnd - line.SrcBegin, line.Replacement);
    }
    return out;
}

// Positions glyphs from x = 0 and returns the final x, trailing tabs included. Null tabStops or a
// zero count puts stops every 8 average character widths; one nonzero value is a repeating
// interval; two or more are individual stops, with the default interval taking over past the last.
Integer LayoutTabbed(const std::vector<char32_t>& chars, Integer tabCount, const Integer* tabStops,
                     Integer tabOrigin, const TTextLayoutFont& font, std::vector<TLayoutGlyph>& out) {
    out.clear();
    TMeasurer m{font, false, 0};
    auto limit = [](int64_t v) { return static_cast<Integer>(std::clamp<int64_t>(v, -kMaxTextExtent, kMaxTextExtent)); };
    const Integer origin = limit(tabOrigin);
    const Integer defaultInterval = std::max<Integer>(1, limit(8 * int64_t(font.AveCharWidth)));
    Integer interval = defaultInterval;
    bool explicitStops = tabStops && tabCount > 1;
    if (tabStops && tabCount == 1 && tabStops[0] != 0) interval = std::max<Integer>(1, limit(std::abs(int64_t(tabStops[0]))));
    auto nextRepeating = [&](Integer x, Integer step) {
        // With origin 10 and step 50, x = 75 moves to 110, and x = 0 moves to 10, as the origin
        // itself is a stop.
        return limit(origin + (int64_t(FloorDiv(x - origin, step)) + 1) * step);
    };

    Integer x = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        if (c != '\t') {
            Integer w = m.Width(c, x);
            if (!IsControl(c)) out.push_back({c, x});
            x = SatAdd(x, w);
            continue;
        }
        if (!explicitStops) {
            x = nextRepeating(x, interval);
            continue;
        }
        bool found = false;
        for (Integer k = 0; k < tabCount; ++k) {
            Integer pos = limit(origin + std::abs(int64_t(tabStops[k])));
            // The first stop in array order beyond x wins, so stops need to be in ascending order
            // for the nearest one to be found.
            if (pos <= x) continue;
            found = true;
            if (tabStops[k] < 0) {
                // Right-aligned stop: the text up to the next tab ends on it.
                Integer seg = 0;
                for (size_t j = i + 1; j < chars.size() && chars[j] != '\t'; ++j) seg = SatAdd(seg, m.Width(chars[j], seg));
                // A stop at 200 and a segment 60 wide start the text at 140. If the segment is too
                // long to fit, x stays put and the text runs past the stop.
                x = std::max(x, pos - seg);
            } else x = pos;
            break;
        }
        if (!found) x = nextRepeating(x, defaultInterval);
    }
    return x;
}

} // namespace kx::gdi
