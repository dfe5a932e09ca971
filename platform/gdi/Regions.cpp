// Regions over pixman's banded rectangle lists, the span generators shared
// with the shape drawing (ellipses, rounded rectangles, polygons), and the
// region painting calls.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/gdi/BlitCore.h"
#include "platform/gdi/GdiInternal.h"

namespace kx::gdi {

// The boxes lie in bands from the top, each band's boxes apart from one
// another and in order from the left: the bands over the rectangle, the end
// of each band and the first box of each reaching past the rectangle's left
// are all found by halving. Only that box can hold the rectangle's columns
// or meet them, as the boxes after it begin further right. A parent asks
// this of each of many children over a region of many holes per band, and a
// walk of every box of a band for each would cost them all.
pixman_region_overlap_t Region::Overlap(const TRect& rc) const {
    if (rc.IsEmpty() || Empty()) return PIXMAN_REGION_OUT;
    int n = 0;
    const pixman_box32_t* b = Boxes(n);
    const pixman_box32_t* end = b + n;
    // Bands follow one another downwards, so y2 never falls along the list and halving finds the
    // first band that ends below the rectangle's top.
    const pixman_box32_t* p = std::partition_point(b, end, [&](const pixman_box32_t& x) { return x.y2 <= rc.Top; });
    // hit turns true once some part of the rectangle lies in the region, and covered turns false
    // at the first part that does not.
    bool hit = false, covered = true;
    // The rows from the rectangle's top that the bands so far reach without a gap.
    int reached = rc.Top;
    while (p != end && p->y1 < rc.Bottom) {
        const int bandTop = p->y1, bandBottom = p->y2;
        // A band that starts below the rows reached so far leaves a gap. For rows 10 to 20 and
        // bands 0 to 15 and 15 to 30, reached goes from 10 to 15 to 30 and no gap is seen.
        if (bandTop > reached) covered = false;
        // Most bands hold a few boxes: the end is looked for a step ahead,
        // then at doubling steps, and halved inside the last step.
        const pixman_box32_t* last = p;
        const pixman_box32_t* bandEnd = end;
        // last is always a box of this band. In a band of six boxes the probes p + 1 and p + 3 are
        // inside and p + 7 is outside, so halving from p + 4 to p + 7 gives p + 6. If the list
        // ends first, bandEnd stays at end.
        for (ptrdiff_t step = 1; last + 1 != end; step *= 2) {
            const pixman_box32_t* probe = last + std::min<ptrdiff_t>(step, end - last - 1);
            if (probe->y1 != bandTop) {
                bandEnd = std::partition_point(last + 1, probe, [&](const pixman_box32_t& x) { return x.y1 == bandTop; });
                break;
            }
            last = probe;
        }
        const pixman_box32_t* q = p;
        // Up to eight boxes are walked and longer bands halved; both stop at the first box whose
        // right edge lies beyond the rectangle's left.
        if (bandEnd - p > 8) q = std::partition_point(p, bandEnd, [&](const pixman_box32_t& x) { return x.x2 <= rc.Left; });
        else
            while (q != bandEnd && q->x2 <= rc.Left) ++q;
        const bool meets = q != bandEnd && q->x1 < rc.Right;
        if (meets) hit = true;
        // A single box must span all the columns, because the boxes of a band do not touch and two
        // of them leave a gap between.
        if (!meets || q->x1 > rc.Left || q->x2 < rc.Right) covered = false;
        reached = bandBottom;
        p = bandEnd;
        // With both settled, no later band can change the answer.
        if (hit && !covered) return PIXMAN_REGION_PART;
    }
    if (!hit) return PIXMAN_REGION_OUT;
    // The loop does not notice when the last band ends above the rectangle's bottom; reached does.
    // Rows 10 to 20 over a single band 0 to 15 give PART.
    return covered && reached >= rc.Bottom ? PIXMAN_REGION_IN : PIXMAN_REGION_PART;
}

// A parent asks this of each of its many controls over a clip of many holes:
// one by one, each would find the bands over it and each band's end among
// all of the boxes again. Controls mostly come row by row, left to right:
// from one to the next the first band over it is found by stepping on from
// the last one, else by halving, and in each band the first box not left of
// it by stepping on from where the last rectangle of the same row left that
// band, else by halving.
void Region::MeetEach(const TRect* Rects, size_t Count, uint8_t* Meets) const {
    int n = 0;
    const pixman_box32_t* b = Empty() ? nullptr : Boxes(n);
    // Where each band begins, and one past the last box.
    std::vector<int> bands;
    for (int i = 0; i < n; ++i)
        if (i == 0 || b[i].y1 != b[i - 1].y1) bands.push_back(i);
    bands.push_back(n);
    const size_t bandCount = bands.size() - 1;
    // For each band, the row of rectangles that last read it and the first
    // box not left of that row's last rectangle.
    struct Cursor {
        size_t Row = 0;
        int Box = 0;
    };
    std::vector<Cursor> cursors(bandCount);
    size_t row = 0;   // a new row whenever a rectangle starts left of or above the last
    size_t band = 0;  // the first band not above the last rectangle
    int lastTop = std::numeric_limits<int>::min(), lastLeft = std::numeric_limits<int>::min();
    for (size_t k = 0; k < Count; ++k) {
        const TRect& rc = Rects[k];
        Meets[k] = 0;
        if (rc.IsEmpty() || bandCount == 0) continue;
        if (rc.Top >= lastTop) {
            while (band < bandCount && b[bands[band]].y2 <= rc.Top) ++band;
        } else {
            band = size_t(std::partition_point(bands.begin(), bands.end() - 1, [&](int first) {
                              return b[first].y2 <= rc.Top;
                          }) -
                          bands.begin());
        }
        if (rc.Left < lastLeft || rc.Top < lastTop) ++row;
        lastTop = rc.Top;
        lastLeft = rc.Left;
        for (size_t at = band; at < bandCount && b[bands[at]].y1 < rc.Bottom; ++at) {
            const pixman_box32_t* first = b + bands[at];
            const pixman_box32_t* last = b + bands[at + 1];
            Cursor& c = cursors[at];
            const pixman_box32_t* q;
            if (c.Row == row + 1) {
                q = b + c.Box;
                while (q != last && q->x2 <= rc.Left) ++q;
            } else {
                q = std::partition_point(first, last, [&](const pixman_box32_t& x) { return x.x2 <= rc.Left; });
            }
            // Rows are counted from 1 here: a band no row has read holds 0.
            c.Row = row + 1;
            c.Box = int(q - b);
            if (q != last && q->x1 < rc.Right) {
                Meets[k] = 1;
                break;
            }
        }
    }
}

namespace {

// A banded box list made band by band straight into the list pixman keeps
// for a region (allocated as pixman allocates its own, and freed by pixman
// with the region). A band that touches the one above it with the same
// columns is merged into it, as pixman's own operations leave every region:
// a region has one such list, so results compare equal however made.
class BandWriter {
public:
    explicit BandWriter(long capacity) { grow(std::max(capacity, 8L)); }
    ~BandWriter() { std::free(data_); }
    BandWriter(const BandWriter&) = delete;
    BandWriter& operator=(const BandWriter&) = delete;

    bool Ok() const { return data_ != nullptr; }
    // Room for `most` boxes in a band over rows [y1, y2).
    bool Begin(int y1, int y2, long most) {
        y1_ = y1;
        y2_ = y2;
        band_ = n_;
        return n_ + most <= cap_ || grow(std::max(cap_ * 2, n_ + most));
    }
    void Put(int x1, int x2) { boxes()[n_++] = {x1, y1_, x2, y2_}; }
    // Where the band's next box goes, for a writer of its own; Wrote counts
    // those it put.
    pixman_box32_t* Cursor() { return boxes() + n_; }
    void Wrote(long n) { n_ += n; }
    int Top() const { return y1_; }
    int Bottom() const { return y2_; }
    void End() {
        pixman_box32_t* b = boxes();
        const long count = n_ - band_;
        if (count == 0) return;
        if (prev_ >= 0 && band_ - prev_ == count && b[prev_].y2 == y1_) {
            bool same = true;
            for (long i = 0; i < count && same; ++i)
                same = b[prev_ + i].x1 == b[band_ + i].x1 && b[prev_ + i].x2 == b[band_ + i].x2;
            if (same) {
                for (long i = prev_; i < band_; ++i) b[i].y2 = y2_;
                n_ = band_;
                return;
            }
        }
        prev_ = band_;
        left_ = std::min(left_, b[band_].x1);
        right_ = std::max(right_, b[n_ - 1].x2);
    }
    // Hands the list to out (a region of its own).
    void Finish(Region& out) {
        pixman_region32_t* r = out.Raw();
        pixman_region32_fini(r);
        if (n_ <= 1) {
            if (n_ == 0) pixman_region32_init(r);
            else {
                const pixman_box32_t b = boxes()[0];
                pixman_region32_init_rect(r, b.x1, b.y1, unsigned(b.x2 - b.x1), unsigned(b.y2 - b.y1));
            }
            return;
        }
        data_->size = cap_;
        data_->numRects = n_;
        r->data = data_;
        r->extents = {left_, boxes()[0].y1, right_, boxes()[n_ - 1].y2};
        data_ = nullptr;
    }

private:
    pixman_box32_t* boxes() { return reinterpret_cast<pixman_box32_t*>(data_ + 1); }
    bool grow(long capacity) {
        if (capacity > (long(1) << 26)) return false;
        void* p = std::realloc(data_, sizeof(pixman_region32_data_t) + size_t(capacity) * sizeof(pixman_box32_t));
        if (!p) return false;
        data_ = static_cast<pixman_region32_data_t*>(p);
        cap_ = capacity;
        return true;
    }

    pixman_region32_data_t* data_ = nullptr;
    long cap_ = 0, n_ = 0, band_ = 0, prev_ = -1;
    int y1_ = 0, y2_ = 0;
    int left_ = std::numeric_limits<int>::max(), right_ = std::numeric_limits<int>::min();
};

// The bands of a box list one after another, read as if moved by (dx, dy).
struct BandReader {
    const pixman_box32_t *p, *end, *bandEnd;
    int dx, dy;
    BandReader(const pixman_box32_t* b, long n, int dx_, int dy_) : p(b), end(b + n), bandEnd(b), dx(dx_), dy(dy_) {
        findEnd();
    }
    bool More() const { return p != end; }
    int Top() const { return p->y1 + dy; }
    int Bottom() const { return p->y2 + dy; }
    long Size() const { return bandEnd - p; }
    void Next() {
        p = bandEnd;
        findEnd();
    }

private:
    void findEnd() {
        bandEnd = p;
        if (p == end) return;
        const int top = p->y1;
        while (bandEnd != end && bandEnd->y1 == top) ++bandEnd;
    }
};

void copyBand(BandWriter& w, const BandReader& a) {
    for (const pixman_box32_t* q = a.p; q != a.bandEnd; ++q) w.Put(q->x1 + a.dx, q->x2 + a.dx);
}

// A box list's first box at or after `from` ending right of x: a step at a
// time near, halving beyond: a band of many boxes is met at its ends alone
// by a frame's few.
const pixman_box32_t* firstEndingRightOf(const pixman_box32_t* from, const pixman_box32_t* end, int x, int dx) {
    constexpr ptrdiff_t kNear = 8;
    if (end - from <= kNear || from[kNear].x2 + dx > x) {
        while (from != end && from->x2 + dx <= x) ++from;
        return from;
    }
    return std::partition_point(from + kNear, end, [&](const pixman_box32_t& q) { return q.x2 + dx <= x; });
}

// A band cut to one box's columns [l, r): the boxes between the first and
// the last that meet it are kept whole.
void cutBand(BandWriter& w, const BandReader& a, int l, int r) {
    const pixman_box32_t* p = firstEndingRightOf(a.p, a.bandEnd, l, a.dx);
    pixman_box32_t* out = w.Cursor();
    long n = 0;
    const int top = w.Top(), bottom = w.Bottom();
    for (; p != a.bandEnd && p->x1 + a.dx < r; ++p)
        out[n++] = {std::max(p->x1 + a.dx, l), top, std::min(p->x2 + a.dx, r), bottom};
    w.Wrote(n);
}

void andBand(BandWriter& w, const BandReader& a, const BandReader& b) {
    const pixman_box32_t *p = a.p, *q = b.p;
    if (b.Size() == 1) return cutBand(w, a, q->x1 + b.dx, q->x2 + b.dx);
    if (a.Size() == 1) return cutBand(w, b, p->x1 + a.dx, p->x2 + a.dx);
    if (a.Size() <= 4 * b.Size() + 8 && b.Size() <= 4 * a.Size() + 8) {
        // Bands of like sizes are merged without a branch on the boxes'
        // order, which no predictor guesses: each step writes a box and
        // keeps it only when it is not empty (the band has room for it).
        pixman_box32_t* out = w.Cursor();
        long n = 0;
        const int top = w.Top(), bottom = w.Bottom();
        while (p != a.bandEnd && q != b.bandEnd) {
            const int pr = p->x2 + a.dx, qr = q->x2 + b.dx;
            const int l = std::max(p->x1 + a.dx, q->x1 + b.dx), r = std::min(pr, qr);
            out[n] = {l, top, r, bottom};
            n += l < r;
            p += pr <= qr;
            q += qr <= pr;
        }
        w.Wrote(n);
        return;
    }
    while (p != a.bandEnd && q != b.bandEnd) {
        p = firstEndingRightOf(p, a.bandEnd, q->x1 + b.dx, a.dx);
        if (p == a.bandEnd) break;
        q = firstEndingRightOf(q, b.bandEnd, p->x1 + a.dx, b.dx);
        if (q == b.bandEnd) break;
        const int pl = p->x1 + a.dx, pr = p->x2 + a.dx, ql = q->x1 + b.dx, qr = q->x2 + b.dx;
        const int l = std::max(pl, ql), r = std::min(pr, qr);
        if (l < r) w.Put(l, r);
        if (pr <= qr) ++p;
        if (qr <= pr) ++q;
    }
}

// A few boxes (a frame's sides) joined to a band of many: the many between
// them are copied as they stand, one test each.
void orFewIntoMany(BandWriter& w, const BandReader& few, const BandReader& many) {
    pixman_box32_t* out = w.Cursor();
    long n = 0;
    const int top = w.Top(), bottom = w.Bottom(), dx = many.dx;
    const pixman_box32_t* q = many.p;
    for (const pixman_box32_t* p = few.p; p != few.bandEnd; ++p) {
        int l = p->x1 + few.dx, r = p->x2 + few.dx;
        for (; q != many.bandEnd && q->x2 + dx < l; ++q) out[n++] = {q->x1 + dx, top, q->x2 + dx, bottom};
        // A box of the many may have joined the last one to this one.
        if (n > 0 && out[n - 1].x2 >= l) {
            --n;
            l = out[n].x1;
            r = std::max(r, out[n].x2);
        }
        for (; q != many.bandEnd && q->x1 + dx <= r; ++q) {
            l = std::min(l, q->x1 + dx);
            r = std::max(r, q->x2 + dx);
        }
        out[n++] = {l, top, r, bottom};
    }
    for (; q != many.bandEnd; ++q) out[n++] = {q->x1 + dx, top, q->x2 + dx, bottom};
    w.Wrote(n);
}

// Either band may be left out (not over these rows).
void orBand(BandWriter& w, const BandReader& a, bool inA, const BandReader& b, bool inB) {
    if (inA && inB && a.Size() * 4 <= b.Size()) return orFewIntoMany(w, a, b);
    if (inA && inB && b.Size() * 4 <= a.Size()) return orFewIntoMany(w, b, a);
    const pixman_box32_t *p = inA ? a.p : a.bandEnd, *q = inB ? b.p : b.bandEnd;
    bool open = false;
    int l = 0, r = 0;
    while (p != a.bandEnd || q != b.bandEnd) {
        int x1, x2;
        if (q == b.bandEnd || (p != a.bandEnd && p->x1 + a.dx <= q->x1 + b.dx)) {
            x1 = p->x1 + a.dx, x2 = p->x2 + a.dx;
            ++p;
        } else {
            x1 = q->x1 + b.dx, x2 = q->x2 + b.dx;
            ++q;
        }
        // Touching boxes become one.
        if (open && x1 <= r) {
            r = std::max(r, x2);
            continue;
        }
        if (open) w.Put(l, r);
        l = x1, r = x2, open = true;
    }
    if (open) w.Put(l, r);
}

void diffBand(BandWriter& w, const BandReader& a, const BandReader& b) {
    const pixman_box32_t* q = b.p;
    if (a.Size() == 1) {
        // One box less many (a client less its children): the gaps between
        // the boxes over it, each box's end to the next one's start.
        const int l = a.p->x1 + a.dx, r = a.p->x2 + a.dx;
        q = firstEndingRightOf(q, b.bandEnd, l, b.dx);
        pixman_box32_t* out = w.Cursor();
        long n = 0;
        const int top = w.Top(), bottom = w.Bottom();
        int x = l;
        for (; q != b.bandEnd && q->x1 + b.dx < r; ++q) {
            const int x1 = q->x1 + b.dx;
            out[n] = {x, top, x1, bottom};
            n += x < x1;
            x = q->x2 + b.dx;
        }
        if (x < r) out[n++] = {x, top, r, bottom};
        w.Wrote(n);
        return;
    }
    for (const pixman_box32_t* p = a.p; p != a.bandEnd; ++p) {
        const int l = p->x1 + a.dx, r = p->x2 + a.dx;
        while (q != b.bandEnd && q->x2 + b.dx <= l) ++q;
        int x = l;
        for (const pixman_box32_t* c = q; c != b.bandEnd && c->x1 + b.dx < r && x < r; ++c) {
            if (c->x1 + b.dx > x) w.Put(x, c->x1 + b.dx);
            x = std::max(x, c->x2 + b.dx);
        }
        if (x < r) w.Put(x, r);
    }
}

// One walk down the bands of both lists (canonical, B read as if moved by
// (dx, dy)): each run of rows where neither list changes its band makes one
// band of the result.
bool combineBoxes(Region& out, const pixman_box32_t* A, long na, const pixman_box32_t* B, long nb, int mode, int dx,
                  int dy) {
    BandWriter w(na + nb);
    if (!w.Ok()) return false;
    BandReader a(A, na, 0, 0), b(B, nb, dx, dy);
    int y = std::numeric_limits<int>::min();
    for (;;) {
        const bool aHas = a.More(), bHas = b.More();
        if (mode == RGN_OR ? !aHas && !bHas : !aHas || (mode == RGN_AND && !bHas)) break;
        const bool inA = aHas && a.Top() <= y, inB = bHas && b.Top() <= y;
        int next = std::numeric_limits<int>::max();
        if (aHas) next = std::min(next, inA ? a.Bottom() : a.Top());
        if (bHas) next = std::min(next, inB ? b.Bottom() : b.Top());
        if (inA || inB) {
            bool ok = true;
            switch (mode) {
            case RGN_AND:
                if (inA && inB && (ok = w.Begin(y, next, a.Size() + b.Size()))) andBand(w, a, b);
                break;
            case RGN_OR:
                if ((ok = w.Begin(y, next, (inA ? a.Size() : 0) + (inB ? b.Size() : 0)))) orBand(w, a, inA, b, inB);
                break;
            default:
                if (!inA) break;
                if (!(ok = w.Begin(y, next, a.Size() + (inB ? b.Size() : 0)))) break;
                if (inB) diffBand(w, a, b);
                else copyBand(w, a);
                break;
            }
            if (!ok) return false;
            w.End();
        }
        y = next;
        if (aHas && a.Bottom() <= y) a.Next();
        if (bHas && b.Bottom() <= y) b.Next();
    }
    w.Finish(out);
    return true;
}

long boxCount(const Region& r, const pixman_box32_t*& b) {
    int n = 0;
    b = r.Boxes(n);
    return r.Empty() ? 0 : n;
}

} // namespace

bool CombineRegions(Region& Out, const Region& A, const Region& B, int Mode, TPoint BOffset) {
    if (Mode == RGN_XOR) {
        Region moved(B);
        moved.Translate(BOffset.X, BOffset.Y);
        Region a(A), b(moved);
        a.Subtract(moved);
        b.Subtract(A);
        return CombineRegions(Out, a, b, RGN_OR);
    }
    if (Mode != RGN_AND && Mode != RGN_OR && Mode != RGN_DIFF) return false;
    // B is read moved only while no coordinate can leave int's range; a
    // move further is pixman's, which clips what leaves it.
    constexpr int64_t kNear = int64_t(1) << 30;
    const auto far = [&](int64_t v, int d) { return v + d <= -kNear || v + d >= kNear; };
    const pixman_box32_t& e = B.Raw()->extents;
    if (BOffset != TPoint{} && !B.Empty() &&
        (far(e.x1, BOffset.X) || far(e.x2, BOffset.X) || far(e.y1, BOffset.Y) || far(e.y2, BOffset.Y))) {
        Region moved(B);
        moved.Translate(BOffset.X, BOffset.Y);
        return CombineRegions(Out, A, moved, Mode);
    }
    const pixman_box32_t *a, *b;
    const long na = boxCount(A, a), nb = boxCount(B, b);
    // Where one holds the other, or they stand apart, the answer is a copy.
    const TRect boxA = A.Bounds(), boxB = B.Bounds().Offset(BOffset.X, BOffset.Y);
    const auto copyA = [&] {
        Out = A;
        return true;
    };
    const auto copyB = [&] {
        Out = B;
        Out.Translate(BOffset.X, BOffset.Y);
        return true;
    };
    const auto none = [&] {
        Out.Clear();
        return true;
    };
    const bool apart = na == 0 || nb == 0 || boxA.Intersected(boxB).IsEmpty();
    const bool aHoldsB = na == 1 && nb > 0 && boxB.Intersected(boxA) == boxB;
    const bool bHoldsA = nb == 1 && na > 0 && boxA.Intersected(boxB) == boxA;
    // The bands of one outside the other's rows take no part in an
    // intersection, nor those of B outside A's rows in a difference.
    const auto rowsOf = [](const pixman_box32_t*& p, long& n, const TRect& rows, int dy) {
        const pixman_box32_t* end = p + n;
        p = std::partition_point(p, end, [&](const pixman_box32_t& x) { return x.y2 + dy <= rows.Top; });
        end = std::partition_point(p, end, [&](const pixman_box32_t& x) { return x.y1 + dy < rows.Bottom; });
        n = end - p;
    };
    long ka = na, kb = nb;
    switch (Mode) {
    case RGN_AND:
        if (apart) return none();
        if (bHoldsA) return copyA();
        if (aHoldsB) return copyB();
        rowsOf(a, ka, boxB, 0);
        rowsOf(b, kb, boxA, BOffset.Y);
        break;
    case RGN_OR:
        if (nb == 0 || aHoldsB) return copyA();
        if (na == 0 || bHoldsA) return copyB();
        break;
    default:
        if (apart) return copyA();
        if (bHoldsA) return none();
        rowsOf(b, kb, boxA, BOffset.Y);
        break;
    }
    return combineBoxes(Out, a, ka, b, kb, Mode, BOffset.X, BOffset.Y);
}

void Region::Translate(int dx, int dy) {
    // Within these limits no coordinate can leave pixman's range, which
    // pixman's own move checks box by box.
    constexpr int64_t kSafe = int64_t(1) << 30;
    const auto safe = [&](int64_t v, int d) { return v + d > -kSafe && v + d < kSafe; };
    if (!safe(r_.extents.x1, dx) || !safe(r_.extents.x2, dx) || !safe(r_.extents.y1, dy) ||
        !safe(r_.extents.y2, dy)) {
        pixman_region32_translate(&r_, dx, dy);
        return;
    }
    r_.extents.x1 += dx, r_.extents.x2 += dx, r_.extents.y1 += dy, r_.extents.y2 += dy;
    if (!r_.data || r_.data->numRects == 0) return;
    pixman_box32_t* b = reinterpret_cast<pixman_box32_t*>(r_.data + 1);
    for (long i = 0, n = r_.data->numRects; i < n; ++i) b[i].x1 += dx, b[i].x2 += dx, b[i].y1 += dy, b[i].y2 += dy;
}

// Without room for a list of their own the members leave it to pixman,
// which marks a region it has no room for as broken.
void Region::Intersect(const Region& o) {
    Region r;
    if (CombineRegions(r, *this, o, RGN_AND)) *this = std::move(r);
    else pixman_region32_intersect(&r_, &r_, &o.r_);
}

void Region::Intersect(const TRect& rc) {
    if (rc.IsEmpty() || Empty()) {
        Clear();
        return;
    }
    const TRect b = Bounds();
    if (rc.Intersected(b) == b) return;
    *this = Within(rc);
}

void Region::Union(const Region& o) {
    Region r;
    if (CombineRegions(r, *this, o, RGN_OR)) *this = std::move(r);
    else pixman_region32_union(&r_, &r_, &o.r_);
}

void Region::Subtract(const Region& o) {
    Region r;
    if (CombineRegions(r, *this, o, RGN_DIFF)) *this = std::move(r);
    else pixman_region32_subtract(&r_, &r_, &o.r_);
}

Region Region::Within(const TRect& rc) const {
    if (rc.IsEmpty() || Empty()) return Region();
    if (Count() == 1) return Region(Bounds().Intersected(rc));
    if (Bounds().Intersected(rc) == Bounds()) return *this;
    int n = 0;
    const pixman_box32_t* b = Boxes(n);
    const pixman_box32_t* end = b + n;
    // Only the bands over the rectangle are read.
    const pixman_box32_t* p = std::partition_point(b, end, [&](const pixman_box32_t& x) { return x.y2 <= rc.Top; });
    const pixman_box32_t* last = std::partition_point(p, end, [&](const pixman_box32_t& x) { return x.y1 < rc.Bottom; });
    const pixman_box32_t cut{rc.Left, rc.Top, rc.Right, rc.Bottom};
    Region r;
    if (!combineBoxes(r, p, last - p, &cut, 1, RGN_AND, 0, 0)) {
        r = *this;
        pixman_region32_intersect_rect(r.Raw(), r.Raw(), rc.Left, rc.Top, unsigned(rc.Width()), unsigned(rc.Height()));
    }
    return r;
}

// Builds a region from rectangles in any order. Empty ones are dropped, and pixman sorts and
// merges the rest, so they may overlap. With none left the result is the empty region.
Region RegionFromSpans(std::vector<TRect>& rects) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const TRect& r : rects)
        if (!r.IsEmpty()) boxes.push_back({r.Left, r.Top, r.Right, r.Bottom});
    Region out;
    if (!boxes.empty()) {
        pixman_region32_fini(out.Raw());
        pixman_region32_init_rects(out.Raw(), boxes.data(), int(boxes.size()));
    }
    return out;
}

namespace {

// The first pixel column inside the ellipse inscribed in a box of size
// (w, h) at row dy (0 .. h-1), as an offset from the box's left; -1 when the
// row holds no pixel. A pixel belongs to the ellipse when its centre does.
int ellipseLeft(int w, int h, int dy) {
    using Wide = __int128;
    // Distances are doubled to stay whole: a pixel is inside when dx * dx * B * B <= A * A * (B *
    // B - d * d). For a box of 65536 on each side A * A * B * B is already 2^64, hence the 128-bit
    // type.
    Wide A = w, B = h;
    Wide d = 2 * Wide(dy) + 1 - B;
    Wide rhs = A * A * (B * B - d * d); // k^2 * B^2 <= rhs
    if (rhs < 0) return -1;
    // The square root in doubles is only a first guess. The two loops below move k to the largest
    // whole number that passes the exact test, so rounding errors do not shift the outline.
    Wide k = Wide(double(w) * std::sqrt(std::max(0.0, 1.0 - (double(d) / double(h)) * (double(d) / double(h)))));
    while (k > 0 && k * k * B * B > rhs) --k;
    while ((k + 1) * (k + 1) * B * B <= rhs) ++k;
    // dx = 2 * x + 1 - w takes the parity of w + 1.
    if (((k ^ (A + 1)) & 1) != 0) --k;
    // The parity step can take k from 0 to -1, which means no pixel centre lies inside. With w 2,
    // h 20 and dy 0 this happens: d is -19 and rhs 156 is less than B * B, 400.
    if (k < 0) return -1;
    // The leftmost pixel has dx = -k. For w and h of 4, row 0 has k 2, lowered to 1 for parity,
    // and gives 1; row 1 has k 3 and gives 0.
    return int((A - 1 - k) / 2);
}

} // namespace

// Appends at most one span per row. ew and eh are the full size of the corner ellipse, cut to the
// box; when both equal the box the shape is an ellipse. Only the rows of rowLimit are used, not
// its columns.
void RoundRectSpans(const TRect& box, int ew, int eh, std::vector<TRect>& spans, const TRect* rowLimit) {
    int w = box.Width(), h = box.Height();
    if (w <= 0 || h <= 0) return;
    ew = std::clamp(ew, 0, w);
    eh = std::clamp(eh, 0, h);
    int y0 = box.Top, y1 = box.Bottom;
    if (rowLimit) y0 = std::max(y0, rowLimit->Top), y1 = std::min(y1, rowLimit->Bottom);
    for (int y = y0; y < y1; ++y) {
        int inset = 0;
        if (ew > 0 && eh > 0) {
            // dy is the row within the corner ellipse, or -1 between the corners, where the sides
            // are straight. With rows 0 to 19 and eh 6, rows 0 to 2 map to 0 to 2 and rows 17 to
            // 19 to 3 to 5.
            int dy = -1;
            if (y < box.Top + eh / 2) dy = y - box.Top;
            else if (y >= box.Bottom - eh / 2) dy = y - (box.Bottom - eh);
            if (dy >= 0) {
                inset = ellipseLeft(ew, eh, dy);
                if (inset < 0) continue;
            }
        }
        if (box.Left + inset < box.Right - inset) spans.push_back({box.Left + inset, y, box.Right - inset, y + 1});
    }
}

namespace {

struct Edge {
    double X0, Y0, X1, Y1;
    int Dir;
};

// Stores the upper end first and keeps the drawn direction in Dir, 1 for downwards. Level edges
// are dropped: they bound no rows, and scanEdges would divide by their zero height.
void addEdge(std::vector<Edge>& edges, double ax, double ay, double bx, double by) {
    if (ay == by) return;
    if (ay < by) edges.push_back({ax, ay, bx, by, 1});
    else edges.push_back({bx, by, ax, ay, -1});
}

void scanEdges(const std::vector<Edge>& edges, int y0, int y1, int fillMode, std::vector<TRect>& spans,
               const TRect* rowLimit);

} // namespace

void PolygonSpansF(const std::vector<TPointF>& pts, int fillMode, std::vector<TRect>& spans, const TRect* rowLimit) {
    std::vector<Edge> edges;
    double yMin = 1e18, yMax = -1e18;
    for (size_t i = 0; i < pts.size(); ++i) {
        const TPointF& a = pts[i];
        // The index wraps, so the last point joins the first and the caller need not close the
        // outline.
        const TPointF& b = pts[(i + 1) % pts.size()];
        yMin = std::min(yMin, a.Y);
        yMax = std::max(yMax, a.Y);
        addEdge(edges, a.X, a.Y, b.X, b.Y);
    }
    if (edges.empty()) return;
    int y0 = int(std::max(std::floor(yMin), -1073741824.0)), y1 = int(std::min(std::ceil(yMax), 1073741824.0));
    scanEdges(edges, y0, y1, fillMode, spans, rowLimit);
}

// The edges of all the polygons go into one list, so the fill rule works across them: under
// ALTERNATE a square inside another makes a hole.
void PolygonSpans(const TPoint* pts, const int* counts, int polys, int fillMode, std::vector<TRect>& spans,
                  const TRect* rowLimit) {
    std::vector<Edge> edges;
    int yMin = INT32_MAX, yMax = INT32_MIN;
    size_t at = 0;
    for (int p = 0; p < polys; ++p) {
        int n = counts[p];
        if (n < 2) {
            // The points of a skipped polygon must still be stepped over, or the polygons after it
            // would read the wrong ones.
            at += size_t(std::max(n, 0));
            continue;
        }
        for (int i = 0; i < n; ++i) {
            TPoint a = pts[at + size_t(i)], b = pts[at + size_t((i + 1) % n)];
            yMin = std::min(yMin, a.Y);
            yMax = std::max(yMax, a.Y);
            addEdge(edges, a.X, a.Y, b.X, b.Y);
        }
        at += size_t(n);
    }
    if (edges.empty()) return;
    scanEdges(edges, yMin, yMax, fillMode, spans, rowLimit);
}

namespace {

// For each row, finds where edges cross the line through the pixel centres, sorts the crossings
// from the left and fills between them by the fill rule. Each row tests the whole edge list, so
// the cost grows with rows times edges.
void scanEdges(const std::vector<Edge>& edges, int y0, int y1, int fillMode, std::vector<TRect>& spans,
               const TRect* rowLimit) {
    if (rowLimit) y0 = std::max(y0, rowLimit->Top), y1 = std::min(y1, rowLimit->Bottom);
    // At most 2^20 rows are scanned, counted from the first row left after rowLimit. The
    // difference is taken in 64 bits because it may not fit an int.
    if (int64_t(y1) - y0 > (1 << 20)) y1 = y0 + (1 << 20);
    std::vector<std::pair<double, int>> xs;
    for (int y = y0; y < y1; ++y) {
        double yc = y + 0.5;
        xs.clear();
        // The upper end counts and the lower does not, so a vertex shared by two edges going the
        // same way is crossed once. An edge from (0, 0) to (4, 4) crosses row 1, at height 1.5, at
        // x 1.5.
        for (const Edge& e : edges)
            if (yc >= e.Y0 && yc < e.Y1) xs.push_back({e.X0 + (yc - e.Y0) * (e.X1 - e.X0) / (e.Y1 - e.Y0), e.Dir});
        std::sort(xs.begin(), xs.end());
        auto emit = [&](double xa, double xb) {
            // A pixel is filled when its centre is at or right of xa and left of xb. From 1.5 to
            // 4.0 this gives l 1 and r 4, pixels 1 to 3. Shapes sharing an edge thus neither
            // overlap nor leave a gap there.
            double l = std::ceil(xa - 0.5), r = std::ceil(xb - 0.5);
            // Limited before the conversion, since casting a double outside int's range is
            // undefined.
            l = std::max(l, -1073741824.0);
            r = std::min(r, 1073741824.0);
            if (l < r) spans.push_back({int(l), y, int(r), y + 1});
        };
        if (fillMode == WINDING) {
            int wind = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                // The sum of directions tells how often the outline winds around the stretch to
                // the right of this crossing. Neighbouring filled stretches come out as separate
                // spans that touch.
                wind += xs[i].second;
                if (wind != 0) emit(xs[i].first, xs[i + 1].first);
            }
        } else {
            // Crossings pair up as entry and exit, so the stretch between one pair and the next
            // stays empty.
            for (size_t i = 0; i + 1 < xs.size(); i += 2) emit(xs[i].first, xs[i + 1].first);
        }
    }
}

} // namespace

namespace {

// Allocated once and never deleted, so regions can still be handed to it while statics are
// destroyed at exit.
SparePool<RegionObj, 16>& spareRegions() {
    static auto* spare = new SparePool<RegionObj, 16>;
    return *spare;
}

// Uses a kept object when there is one and otherwise makes a new one. Of a kept object only Rgn is
// replaced here; DeleteObject lets no stock or selected object get this far.
HRGN newRegion(Region r) {
    std::unique_ptr<RegionObj> o = spareRegions().Take();
    if (!o) o = std::make_unique<RegionObj>();
    o->Rgn = std::move(r);
    return static_cast<HRGN>(Register(std::move(o)));
}

TRect ordered(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return {l, t, r, b};
}

// Region coordinates stay well inside pixman's 32-bit range.
constexpr int kLimit = 1 << 27;
// Clamping can empty a rectangle: one lying wholly to the right of 2^27 ends with Left equal to
// Right.
TRect limited(TRect r) {
    r.Left = std::clamp(r.Left, -kLimit, kLimit);
    r.Right = std::clamp(r.Right, -kLimit, kLimit);
    r.Top = std::clamp(r.Top, -kLimit, kLimit);
    r.Bottom = std::clamp(r.Bottom, -kLimit, kLimit);
    return r;
}

} // namespace

// Takes over a region already removed from the handle table and clears it before it is kept. The
// type check guards the downcast; an object of another type is destroyed on return.
void KeepSpareRegion(std::unique_ptr<Object> region) {
    if (!region || region->Type != OBJ_REGION) return;
    spareRegions().Keep(std::unique_ptr<RegionObj>(static_cast<RegionObj*>(region.release())),
                        [](RegionObj& o) { o.Rgn.Clear(); });
}

} // namespace kx::gdi

namespace kx {

using namespace gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return newRegion(Region(limited(ordered(left, top, right, bottom))));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return nullptr;
    return CreateRectRgn(rect->Left, rect->Top, rect->Right, rect->Bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse) {
    TRect box = limited(ordered(left, top, right, bottom));
    // One span is made per row, so this limit bounds the work and the memory.
    if (box.Height() > (1 << 16)) return nullptr;
    std::vector<TRect> spans;
    RoundRectSpans(box, std::abs(widthEllipse), std::abs(heightEllipse), spans, nullptr);
    return newRegion(RegionFromSpans(spans));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    TRect box = limited(ordered(left, top, right, bottom));
    // Corner ellipses as large as the box leave no straight sides, which makes the rounded
    // rectangle an ellipse.
    return CreateRoundRectRgn(box.Left, box.Top, box.Right, box.Bottom, box.Width(), box.Height());
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
    if (!rect) return nullptr;
    return CreateEllipticRgn(rect->Left, rect->Top, rect->Right, rect->Bottom);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode) {
    if (!points || !counts || polygons <= 0) return nullptr;
    if (fillMode != ALTERNATE && fillMode != WINDING) return nullptr;
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 0) return nullptr;
    // Only Top and Bottom of this limit are read, so the zero Left and Right cut nothing away.
    TRect rows{0, -kLimit, 0, kLimit};
    std::vector<TRect> spans;
    PolygonSpans(points, counts, polygons, fillMode, spans, &rows);
    return newRegion(RegionFromSpans(spans));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (count < 0) return nullptr;
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

HRGN ExtCreateRegion(const void* xform, DWORD count, const RGNDATA* data) {
    if (xform || !data || count < sizeof(RGNDATAHEADER)) return nullptr;
    RGNDATAHEADER h;
    // Copied because the caller's buffer need not be aligned for the structure; the rectangles
    // below are read the same way.
    std::memcpy(static_cast<void*>(&h), static_cast<const void*>(data), sizeof h);
    if (h.dwSize < sizeof(RGNDATAHEADER) || h.iType != RDH_RECTANGLES) return nullptr;
    // The first test keeps the subtraction from wrapping, and dividing instead of multiplying
    // nCount avoids an overflow. With count 64, dwSize 32 and 16-byte rectangles, at most 2 are
    // accepted.
    if (h.dwSize > count || h.nCount > (count - h.dwSize) / sizeof(RECT)) return nullptr;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(data) + h.dwSize;
    std::vector<TRect> rects(h.nCount);
    for (DWORD i = 0; i < h.nCount; ++i) {
        RECT r;
        std::memcpy(&r, p + size_t(i) * sizeof(RECT), sizeof r);
        rects[i] = limited(r);
    }
    return newRegion(RegionFromSpans(rects));
}

HRGN CreateRectListRgn(const RECT* rects, size_t count) {
    // A null list is accepted when count is 0 and gives an empty region.
    if (!rects && count) return nullptr;
    std::vector<TRect> list(count);
    for (size_t i = 0; i < count; ++i) list[i] = limited(rects[i]);
    return newRegion(RegionFromSpans(list));
}

// A null data pointer asks for the size needed, and a buffer that is too small gives 0 with
// nothing written. Success returns count as passed in, which may be more than was written.
DWORD GetRegionData(HRGN rgn, DWORD count, RGNDATA* data) {
    RegionObj* r = Rgn(rgn);
    if (!r) return 0;
    int n = 0;
    const pixman_box32_t* boxes = r->Rgn.Boxes(n);
    if (r->Rgn.Empty()) n = 0;
    DWORD need = DWORD(sizeof(RGNDATAHEADER) + size_t(n) * sizeof(RECT));
    if (!data) return need;
    if (count < need) return 0;
    RGNDATAHEADER h{};
    h.dwSize = sizeof(RGNDATAHEADER);
    h.iType = RDH_RECTANGLES;
    h.nCount = DWORD(n);
    h.nRgnSize = DWORD(size_t(n) * sizeof(RECT));
    h.rcBound = r->Rgn.Bounds();
    auto* out = reinterpret_cast<uint8_t*>(data);
    std::memcpy(out, &h, sizeof h);
    for (int i = 0; i < n; ++i) {
        RECT rc{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2};
        std::memcpy(out + sizeof h + size_t(i) * sizeof(RECT), &rc, sizeof rc);
    }
    return count;
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    RegionObj* d = Rgn(dest);
    RegionObj* a = Rgn(src1);
    if (!d || !a) return ERROR;
    if (mode == RGN_COPY) {
        d->Rgn = a->Rgn;
        return d->Rgn.Type();
    }
    return CombineRgnMoved(dest, src1, src2, TPoint{}, mode);
}

int CombineRgnMoved(HRGN dest, HRGN src1, HRGN src2, TPoint offset, int mode) {
    RegionObj* d = Rgn(dest);
    RegionObj* a = Rgn(src1);
    RegionObj* b = Rgn(src2);
    if (!d || !a || !b || mode == RGN_COPY) return ERROR;
    // A rectangle around the destination's own region leaves it as it is:
    // a window's update region of many boxes is cut to its client so.
    if (mode == RGN_AND && (d == a || d == b) && offset == TPoint{}) {
        const Region& other = d == a ? b->Rgn : a->Rgn;
        if (other.Count() == 1 && other.Bounds().Intersected(d->Rgn.Bounds()) == d->Rgn.Bounds()) return d->Rgn.Type();
    }
    // Made into a region of its own, not into a copy of the first: a copy of
    // a region of many holes only to be cut costs as much again.
    Region r;
    if (!CombineRegions(r, a->Rgn, b->Rgn, mode, offset)) return ERROR;
    d->Rgn = std::move(r);
    return d->Rgn.Type();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    RegionObj* r = Rgn(rgn);
    if (!r) return ERROR;
    TRect b = r->Rgn.Bounds();
    // The sums are made in 64 bits so that a large offset cannot wrap. A move that would leave the
    // limits fails and the region stays where it was.
    if (!r->Rgn.Empty() && (int64_t(b.Left) + dx < -kLimit || int64_t(b.Right) + dx > kLimit ||
                            int64_t(b.Top) + dy < -kLimit || int64_t(b.Bottom) + dy > kLimit))
        return ERROR;
    r->Rgn.Translate(dx, dy);
    return r->Rgn.Type();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    RegionObj* r = Rgn(rgn);
    return r && r->Rgn.Contains(x, y);
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
    RegionObj* r = Rgn(rgn);
    if (!r || !rect) return FALSE;
    TRect rc = ordered(rect->Left, rect->Top, rect->Right, rect->Bottom);
    if (rc.IsEmpty()) return FALSE;
    return r->Rgn.Overlap(limited(rc)) != PIXMAN_REGION_OUT;
}

BOOL RegionCoversRect(HRGN rgn, const RECT* rect) {
    RegionObj* r = Rgn(rgn);
    if (!r || !rect) return FALSE;
    const TRect rc = limited(ordered(rect->Left, rect->Top, rect->Right, rect->Bottom));
    if (rc.IsEmpty()) return FALSE;
    // Any uncovered pixel makes this FALSE: a region of columns 0 to 10 does not cover a rectangle
    // of columns 0 to 11.
    return r->Rgn.Overlap(rc) == PIXMAN_REGION_IN;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObj* ra = Rgn(a);
    RegionObj* rb = Rgn(b);
    // ERROR is 0, the same as FALSE, so a bad handle reads as not equal.
    if (!ra || !rb) return ERROR;
    return ra->Rgn.Equals(rb->Rgn);
}

int GetRgnBox(HRGN rgn, RECT* rect) {
    RegionObj* r = Rgn(rgn);
    if (!r || !rect) return ERROR;
    *rect = r->Rgn.Bounds();
    return r->Rgn.Type();
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    RegionObj* r = Rgn(rgn);
    if (!r) return FALSE;
    r->Rgn.Set(limited(ordered(left, top, right, bottom)));
    return TRUE;
}

namespace {

// A logical region moved into target pixels and clipped.
bool regionOnDc(HDC dc, HRGN rgn, DcObj*& d, Target& t, Region& out) {
    d = Dc(dc);
    RegionObj* r = Rgn(rgn);
    if (!d || !r || !TargetOf(d, t)) return false;
    out = r->Rgn;
    // Only the logical origin is mapped, so the region is shifted by one offset and not scaled.
    TPoint o = ToDevice(d, TPoint{0, 0});
    out.Translate(o.X, o.Y);
    out.Intersect(DeviceClip(d, t));
    return true;
}

void paintRegion(const Target& t, const Region& r, const Paint& p, uint8_t rop) {
    int n = 0;
    const pixman_box32_t* b = r.Boxes(n);
    std::vector<TRect> spans;
    spans.reserve(size_t(n));
    for (int i = 0; i < n; ++i) spans.push_back({b[i].x1, b[i].y1, b[i].x2, b[i].y2});
    // regionOnDc has already clipped the boxes, so the target's own bounds are enough as the clip.
    PaintSpans(t, Region(t.Bounds()), spans, p, rop);
}

} // namespace

BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
    DcObj* d;
    Target t;
    Region r;
    if (!Brush(brush) || !regionOnDc(dc, rgn, d, t, r)) return FALSE;
    // 0xF0 is the raster code that writes the brush alone, so the mix mode of the device context
    // plays no part here, unlike in PaintRgn.
    paintRegion(t, r, BrushPaint(d, t, brush), 0xF0);
    return TRUE;
}

BOOL PaintRgn(HDC dc, HRGN rgn) {
    DcObj* d;
    Target t;
    Region r;
    if (!regionOnDc(dc, rgn, d, t, r)) return FALSE;
    paintRegion(t, r, BrushPaint(d, t, d->St.Brush), Rop2ToRop3(d->St.Rop2));
    return TRUE;
}

BOOL InvertRgn(HDC dc, HRGN rgn) {
    DcObj* d;
    Target t;
    Region r;
    if (!regionOnDc(dc, rgn, d, t, r)) return FALSE;
    // 0x55 inverts the destination and uses no brush, so an empty Paint will do.
    paintRegion(t, r, Paint{}, 0x55);
    return TRUE;
}

BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height) {
    RegionObj* src = Rgn(rgn);
    if (!src || !Brush(brush) || width < 0 || height < 0) return FALSE;
    // The frame is what erosion by (width, height) takes away.
    Region inner = src->Rgn;
    // A pixel stays in inner only if it lies in the region and in its eight shifted copies. For a
    // 10 x 10 square with width and height 1, inner is the 8 x 8 middle and the frame a ring one
    // pixel wide. With both 0 the frame is empty.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (!dx && !dy) continue;
            Region s = src->Rgn;
            s.Translate(dx * width, dy * height);
            inner.Intersect(s);
        }
    auto frame = std::make_unique<RegionObj>();
    frame->Rgn = src->Rgn;
    frame->Rgn.Subtract(inner);
    // FillRgn takes a handle, so the frame is registered for the length of the call and deleted
    // whether or not the fill succeeds.
    HRGN h = static_cast<HRGN>(Register(std::move(frame)));
    BOOL ok = FillRgn(dc, h, brush);
    DeleteObject(h);
    return ok;
}

} // namespace kx
