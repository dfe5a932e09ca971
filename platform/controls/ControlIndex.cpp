/*
 * Sorts the bounds of a list of controls into a uniform grid and answers which list positions may
 * meet a box. A query builds the grid if it is out of date, clips the box to the union of the
 * bounds, and gathers the cells it touches plus the controls too large for cells. Answers are
 * positions in the list the grid was built from, so the list and the bounds must not change
 * without an invalidation in between. A hit means a shared cell, not a proven overlap, so a caller
 * that needs certainty tests the bounds itself.
 */
#include "platform/controls/ControlIndex.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/Controls.h"

namespace kx {

namespace {

// Caps each axis, so the grid has at most 256 * 256 = 65536 cells.
constexpr int64_t kMaxCells = 256;

// Cell columns c0..c1 and rows r0..r1, both ends included.
struct TCellSpan {
    int64_t c0, c1, r0, r1;
    int64_t Count() const { return (c1 - c0 + 1) * (r1 - r0 + 1); }
};

} // namespace

void TControlIndex::build(const std::vector<TControl*>& Controls) {
    valid_ = true;
    const size_t n = Controls.size();
    std::vector<TRect> bounds(n);
    TRect area;
    for (size_t i = 0; i < n; ++i) {
        bounds[i] = Controls[i]->BoundsRect();
        if (bounds[i].IsEmpty()) continue;
        if (area.IsEmpty()) area = bounds[i];
        else {
            area.Left = std::min(area.Left, bounds[i].Left);
            area.Top = std::min(area.Top, bounds[i].Top);
            area.Right = std::max(area.Right, bounds[i].Right);
            area.Bottom = std::max(area.Bottom, bounds[i].Bottom);
        }
    }
    area_ = area;
    cellStart_.clear();
    cellItems_.clear();
    large_.clear();
    columns_ = rows_ = 0;
    if (area.IsEmpty()) return; // no control shows anywhere
    // About one cell per control, shaped like the area.
    const int64_t w = int64_t(area.Right) - area.Left, h = int64_t(area.Bottom) - area.Top;
    // Solves columns * rows = n with columns / rows = w / h: 100 controls over 400 x 100 give
    // sqrt(100 * 400 / 100) = 20 columns, then 5 rows.
    const double across = std::sqrt(double(n) * double(w) / double(h));
    const int64_t columns = std::clamp<int64_t>(std::llround(across), 1, std::min(w, kMaxCells));
    const int64_t rows = std::clamp<int64_t>((int64_t(n) + columns - 1) / columns, 1, std::min(h, kMaxCells));
    columns_ = Integer(columns);
    rows_ = Integer(rows);
    // Rounded up so that the last pixel still falls in a column: width 10 in 4 columns gives cells
    // 3 wide, and pixel 9 lands in column 3.
    cellWidth_ = Integer((w + columns - 1) / columns);
    cellHeight_ = Integer((h + rows - 1) / rows);
    const int64_t cells = columns * rows;
    const int64_t largeCells = std::max<int64_t>(16, cells / 8);

    auto span = [&](const TRect& r) {
        return TCellSpan{(int64_t(r.Left) - area.Left) / cellWidth_, (int64_t(r.Right) - 1 - area.Left) / cellWidth_,
                         (int64_t(r.Top) - area.Top) / cellHeight_, (int64_t(r.Bottom) - 1 - area.Top) / cellHeight_};
    };
    // Counted first, then filled in list order, so that each cell's
    // controls stay in paint order.
    cellStart_.assign(size_t(cells) + 1, 0);
    // Counts go one slot too far on purpose: the running sum below then turns slot c into the
    // start of cell c.
    for (size_t i = 0; i < n; ++i) {
        if (bounds[i].IsEmpty()) continue;
        const TCellSpan s = span(bounds[i]);
        if (s.Count() > largeCells) continue;
        for (int64_t r = s.r0; r <= s.r1; ++r)
            for (int64_t c = s.c0; c <= s.c1; ++c) ++cellStart_[size_t(r * columns + c) + 1];
    }
    for (size_t c = 0; c < size_t(cells); ++c) cellStart_[c + 1] += cellStart_[c];
    cellItems_.resize(cellStart_.back());
    // A write position for each cell, copied so that cellStart_ itself stays intact.
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        if (bounds[i].IsEmpty()) continue;
        const TCellSpan s = span(bounds[i]);
        if (s.Count() > largeCells) {
            large_.push_back(uint32_t(i));
            continue;
        }
        for (int64_t r = s.r0; r <= s.r1; ++r)
            for (int64_t c = s.c0; c <= s.c1; ++c) cellItems_[fill[size_t(r * columns + c)]++] = uint32_t(i);
    }
}

bool TControlIndex::Query(const std::vector<TControl*>& Controls, const TRect& Box, std::vector<uint32_t>& Out) {
    Out.clear();
    if (Controls.size() < kMinControls) return false;
    if (!valid_) build(Controls);
    const TRect b = Box.Intersected(area_);
    // True with an empty Out: no control has bounds there.
    if (b.IsEmpty()) return true;
    const TCellSpan s{(int64_t(b.Left) - area_.Left) / cellWidth_, (int64_t(b.Right) - 1 - area_.Left) / cellWidth_,
                      (int64_t(b.Top) - area_.Top) / cellHeight_, (int64_t(b.Bottom) - 1 - area_.Top) / cellHeight_};
    // A box over most of the grid gains nothing from it.
    if (s.Count() * 2 > int64_t(columns_) * rows_) return false;
    Out = large_;
    for (int64_t r = s.r0; r <= s.r1; ++r) {
        // Cells of one row lie side by side in cellItems_, so a run of columns is a single copy.
        const size_t first = size_t(r * columns_ + s.c0), last = size_t(r * columns_ + s.c1);
        Out.insert(Out.end(), cellItems_.begin() + cellStart_[first], cellItems_.begin() + cellStart_[last + 1]);
    }
    // A control in several cells was gathered several times; sorting restores list order and
    // brings the repeats together for removal.
    std::sort(Out.begin(), Out.end());
    Out.erase(std::unique(Out.begin(), Out.end()), Out.end());
    return true;
}

} // namespace kx
