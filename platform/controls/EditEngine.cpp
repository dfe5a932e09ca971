// The edit window's text engine: the buffer, its line starts and widths,
// and the re-layout of the lines a change touched.
#include <algorithm>

#include "platform/controls/EditControl.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

namespace {

bool IsBreak(char16_t C) { return C == u'\r' || C == u'\n'; }
bool IsBlank(char16_t C) { return C == u' ' || C == u'\t'; }

} // namespace

int EditClampPos(const std::u16string& Text, long long Pos) {
    const long long n = static_cast<long long>(Text.size());
    if (Pos < 0) Pos = 0;
    if (Pos > n) Pos = n;
    auto p = static_cast<size_t>(Pos);
    if (p > 0 && p < Text.size() && IsLowSurrogate(Text[p]) && IsHighSurrogate(Text[p - 1])) --p;
    return static_cast<int>(p);
}

// ---------------------------------------------------------------------------

void TEditCharWidths::Reset(HFONT Font) {
    std::fill(std::begin(ascii_), std::end(ascii_), -1);
    other_.clear();
    font_ = Font;
    reset_ = true;
    primed_ = false;
}

int TEditCharWidths::Fetch(char32_t C) {
    if (!reset_) Reset(font_);
    String s;
    AppendUTF8(s, mask_ ? mask_ : C);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    SIZE sz{};
    GetTextExtentPoint32(dc, s, -1, &sz);
    SelectObject(dc, old);
    DeleteDC(dc);
    return sz.cx;
}

// ---------------------------------------------------------------------------

int TEditText::AdvanceAt(int& I) const {
    const char16_t c = text_[static_cast<size_t>(I)];
    ++I;
    if (IsHighSurrogate(c) && I < Length() && IsLowSurrogate(text_[static_cast<size_t>(I)])) {
        const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text_[static_cast<size_t>(I)]) - 0xDC00);
        ++I;
        return widths_->Advance(cp);
    }
    return widths_->Advance(c);
}

// The width of From .. To, the line starting at From (tabs count from it).
int TEditText::Measure(int From, int To) const {
    int x = 0;
    const int tab = std::max(widths_->TabStop, 1);
    for (int i = From; i < To;) {
        if (text_[static_cast<size_t>(i)] == u'\t' && !widths_->Mask() && multi_) {
            x = (x / tab + 1) * tab;
            ++i;
        } else {
            x += AdvanceAt(i);
        }
    }
    return x;
}

int TEditText::NextLine(int Pos, int& Width) const {
    const int n = Length();
    if (!multi_) {
        Width = Measure(Pos, n);
        return -1;
    }
    const int tab = std::max(widths_->TabStop, 1);
    const bool masked = widths_->Mask() != 0;
    const int* ascii = masked ? nullptr : widths_->Ascii();
    const char16_t* t = text_.data();
    int x = 0;
    int i = Pos;
    if (wrap_ <= 0) {
        // No wrap: the line runs to its break; the loop loading a long
        // text spends its time in.
        while (i < n) {
            const char16_t c = t[i];
            if (c < 128 && ascii) {
                if (c == u'\r' || c == u'\n') {
                    Width = x;
                    return (c == u'\r' && i + 1 < n && t[i + 1] == u'\n') ? i + 2 : i + 1;
                }
                x = c == u'\t' ? (x / tab + 1) * tab : x + ascii[c];
                ++i;
                continue;
            }
            if (IsBreak(c)) {
                Width = x;
                return (c == u'\r' && i + 1 < n && t[i + 1] == u'\n') ? i + 2 : i + 1;
            }
            x += (c == u'\t' && !masked) ? (x / tab + 1) * tab - x : AdvanceAt(i);
            if (c == u'\t' && !masked) ++i;
        }
        Width = x;
        return -1;
    }
    // With wrap: the last place after blanks a line may break, and its width.
    const int wrap = wrap_;
    int breakAt = -1;
    int breakWidth = 0;
    while (i < n) {
        const char16_t c = t[i];
        if (static_cast<unsigned>(c) - 32u < 95u && ascii) {
            // Printable ASCII and the space: the common case, taken first.
            // A space never breaks the line (blanks hang past the edge) but
            // marks where it may; it is kept without a branch, as spaces
            // come too irregularly to predict.
            const int w = ascii[c];
            const bool blank = c == u' ';
            if (!blank && x + w > wrap && i > Pos) {
                if (breakAt > Pos) {
                    Width = breakWidth;
                    return breakAt;
                }
                Width = x;
                return i;
            }
            x += w;
            ++i;
            breakAt = blank ? i : breakAt;
            breakWidth = blank ? x : breakWidth;
            continue;
        }
        if (IsBreak(c)) {
            Width = x;
            return (c == u'\r' && i + 1 < n && t[i + 1] == u'\n') ? i + 2 : i + 1;
        }
        const int at = i;
        int w;
        if (c == u'\t' && !masked) {
            w = (x / tab + 1) * tab - x;
            ++i;
        } else if (c < 128 && ascii) {
            w = ascii[c];
            ++i;
        } else {
            w = AdvanceAt(i);
        }
        if (IsBlank(c)) {
            // Blanks hang past the edge; the line may break after them.
            x += w;
            breakAt = i;
            breakWidth = x;
            continue;
        }
        if (x + w > wrap && at > Pos) {
            if (breakAt > Pos) {
                Width = breakWidth;
                return breakAt;
            }
            Width = x;
            return at;
        }
        x += w;
    }
    Width = x;
    return -1;
}

int TEditText::LineEnd(int Line) const {
    if (Line + 1 >= LineCount()) return Length();
    int e = starts_[static_cast<size_t>(Line) + 1];
    const int s = starts_[static_cast<size_t>(Line)];
    if (e > s && text_[static_cast<size_t>(e) - 1] == u'\n') {
        --e;
        if (e > s && text_[static_cast<size_t>(e) - 1] == u'\r') --e;
    } else if (e > s && text_[static_cast<size_t>(e) - 1] == u'\r') {
        --e;
    }
    return e;
}

int TEditText::LineFromChar(int Pos) const {
    auto it = std::upper_bound(starts_.begin(), starts_.end(), Pos);
    return std::max(0, static_cast<int>(it - starts_.begin()) - 1);
}

void TEditText::SetMode(bool MultiLine, int WrapWidth) {
    if (multi_ == MultiLine && wrap_ == WrapWidth) return;
    multi_ = MultiLine;
    wrap_ = MultiLine ? std::max(WrapWidth, 0) : 0;
    Relayout();
}

void TEditText::Assign(std::u16string&& Text) {
    if (Secure) Wipe();
    text_ = std::move(Text);
}

void TEditText::SetText(std::u16string Text) {
    Assign(std::move(Text));
    Relayout();
}

void TEditText::Wipe() { WipeString(text_); }

void TEditText::Relayout() {
    starts_.clear();
    widths_line_.clear();
    histogram_ = false;
    widthCounts_.clear();
    int pos = 0;
    for (;;) {
        int w = 0;
        const int next = NextLine(pos, w);
        starts_.push_back(pos);
        widths_line_.push_back(w);
        if (next < 0) break;
        pos = next;
    }
}

// The widths of the lines are counted only once something asks for the
// widest (the horizontal scroll range); from then on each change keeps the
// count, so no change looks at every line again.
int TEditText::MaxWidth() const {
    if (!histogram_) {
        widthCounts_.clear();
        int run = -1, count = 0;
        for (int w : widths_line_) {
            if (w == run) {
                ++count;
                continue;
            }
            if (count) widthCounts_[run] += count;
            run = w;
            count = 1;
        }
        if (count) widthCounts_[run] += count;
        histogram_ = true;
    }
    return widthCounts_.empty() ? 0 : widthCounts_.rbegin()->first;
}

TEditText::TChange TEditText::Replace(int Start, int End, const std::u16string& With) {
    Start = std::clamp(Start, 0, Length());
    End = std::clamp(End, Start, Length());
    const int delta = static_cast<int>(With.size()) - (End - Start);
    int first = LineFromChar(Start);
    // With wrap, a shorter word may move up onto the line before.
    if (wrap_ > 0 && first > 0) --first;
    // A CR typed before an LF, or an LF after a CR, joins a line break that
    // started on the line before.
    if (first > 0 && Start == starts_[static_cast<size_t>(first)]) --first;
    const int oldEndLine = LineFromChar(End);

    if (Secure) {
        // Every change goes to a new buffer and the old one is wiped, so no
        // freed or reused memory keeps a password.
        std::u16string changed;
        changed.reserve(text_.size() + With.size());
        changed.append(text_, 0, static_cast<size_t>(Start)).append(With).append(text_, static_cast<size_t>(End));
        Assign(std::move(changed));
    } else {
        text_.replace(static_cast<size_t>(Start), static_cast<size_t>(End - Start), With);
    }

    const int editEnd = Start + static_cast<int>(With.size());
    const int oldCount = LineCount();
    std::vector<int> ns, nw;
    int j = std::min(oldEndLine + 1, oldCount);
    int pos = starts_[static_cast<size_t>(first)];
    for (;;) {
        int w = 0;
        const int next = NextLine(pos, w);
        ns.push_back(pos);
        nw.push_back(w);
        if (next < 0) {
            j = oldCount;
            break;
        }
        pos = next;
        if (pos >= editEnd) {
            while (j < oldCount && starts_[static_cast<size_t>(j)] + delta < pos) ++j;
            if (j < oldCount && starts_[static_cast<size_t>(j)] + delta == pos) break;
        }
    }

    if (histogram_)
        for (int k = first; k < j; ++k) {
            auto it = widthCounts_.find(widths_line_[static_cast<size_t>(k)]);
            if (it != widthCounts_.end() && --it->second == 0) widthCounts_.erase(it);
        }
    // Overwrite in place what the old and new lines share, so that a
    // change keeping the line count moves none of the lines after it.
    const size_t keep = std::min(static_cast<size_t>(j - first), ns.size());
    std::copy(ns.begin(), ns.begin() + static_cast<std::ptrdiff_t>(keep), starts_.begin() + first);
    std::copy(nw.begin(), nw.begin() + static_cast<std::ptrdiff_t>(keep), widths_line_.begin() + first);
    const auto at = static_cast<std::ptrdiff_t>(first + static_cast<int>(keep));
    if (ns.size() > keep) {
        starts_.insert(starts_.begin() + at, ns.begin() + static_cast<std::ptrdiff_t>(keep), ns.end());
        widths_line_.insert(widths_line_.begin() + at, nw.begin() + static_cast<std::ptrdiff_t>(keep), nw.end());
    } else if (static_cast<size_t>(j - first) > keep) {
        starts_.erase(starts_.begin() + at, starts_.begin() + j);
        widths_line_.erase(widths_line_.begin() + at, widths_line_.begin() + j);
    }
    if (delta != 0)
        for (size_t k = static_cast<size_t>(first) + ns.size(); k < starts_.size(); ++k) starts_[k] += delta;
    if (histogram_)
        for (int w : nw) ++widthCounts_[w];
    return {first, j - first, static_cast<int>(ns.size())};
}

int TEditText::XOfPos(int Line, int Pos) const {
    const int s = LineStart(Line);
    return Measure(s, std::clamp(Pos, s, LineEnd(Line)));
}

int TEditText::PosOfX(int Line, int X) const {
    const int s = LineStart(Line);
    const int e = LineEnd(Line);
    const int tab = std::max(widths_->TabStop, 1);
    int x = 0;
    for (int i = s; i < e;) {
        const int at = i;
        int w;
        if (text_[static_cast<size_t>(i)] == u'\t' && !widths_->Mask() && multi_) {
            w = (x / tab + 1) * tab - x;
            ++i;
        } else {
            w = AdvanceAt(i);
        }
        if (X < x + (w + 1) / 2) return at;
        x += w;
    }
    return e;
}

} // namespace kx
