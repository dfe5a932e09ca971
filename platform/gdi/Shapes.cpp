// Lines and shapes with the platform's pixel rules, and the window manager's
// rectangle calls (FillRect, FrameRect, InvertRect, DrawFocusRect).
//
// Pixel rules:
// - A one-pixel line steps along its major axis (x when |dx| >= |dy|) from
//   the start point and leaves out the end point; at step i the minor
//   coordinate is the ideal one, i * |dminor| / |dmajor|, rounded to nearest
//   with halves towards the start point.
// - Styled one-pixel pens follow their pattern pixel by pixel (dash 18 on /
//   6 off, dot 3 / 3, dash-dot 9 / 6 / 3 / 6, dash-dot-dot 9 / 3 / 3 / 3 / 3 /
//   3, alternate 1 / 1); the pattern continues along a polyline and restarts
//   at MoveToEx. Gaps take the background colour in OPAQUE mode.
// - Wider pens cover the pixels whose centres lie within half the width of
//   the segment between the pixel centres of its ends (round caps and
//   joins), the end point included; at a tie the left / upper pixel wins.
// - Filled shapes contain the pixels whose centres lie inside them. Rectangle,
//   Ellipse and RoundRect take the box without its right column and bottom
//   row as the outline's centre line; with a null pen the box is one pixel
//   smaller still, as the real calls. A wide pen's frame is centred on that
//   outline (PS_INSIDEFRAME keeps it inside the box).
#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiInternal.h"

namespace kx::gdi {
namespace {

struct PenInfo {
    bool Null = true;
    int Width = 1;
    UINT Kind = PS_SOLID;
    bool InsideFrame = false;
    COLORREF Color = 0;
    const std::vector<DWORD>* User = nullptr;
};

// Copies what drawing needs out of the DC's selected pen. Without a pen the defaults come back
// with Null still true, so callers draw no line. Width is raised to at least 1, so a pen of width
// 0 draws one pixel wide.
PenInfo penOf(DcObj* d) {
    PenInfo p;
    PenObj* pen = Pen(d->St.Pen);
    if (!pen) return p;
    p.Kind = pen->Kind();
    p.Null = p.Kind == PS_NULL;
    p.Width = std::max(pen->Width, 1);
    p.InsideFrame = p.Kind == PS_INSIDEFRAME;
    // A DC pen has no fixed colour of its own; its colour is read from the DC each time, so a
    // change there shows in the next call.
    p.Color = pen->DcPen ? d->St.DcPenColor : pen->Color;
    if (p.Kind == PS_USERSTYLE) p.User = &pen->UserStyle;
    if (!pen->Extended || (pen->Style & PS_TYPE_MASK) == PS_COSMETIC) {
        if (!pen->Extended && p.Width > 1) p.Kind = p.InsideFrame ? PS_INSIDEFRAME : PS_SOLID;
    }
    return p;
}

// Gives run lengths in pixels, on and off in turn, starting with on. An empty result means a solid
// line. The count has to be even, so that on and off still alternate when the pattern wraps round.
std::vector<int> stylePattern(const PenInfo& p) {
    switch (p.Kind) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    case PS_USERSTYLE: {
        std::vector<int> v;
        if (p.User)
            for (DWORD e : *p.User) v.push_back(int(std::clamp<DWORD>(e, 1, 1 << 16)));
        if (v.empty()) v = {1};
        // An odd list is evened out by repeating its last entry: {4, 2, 5} becomes {4, 2, 5, 5}.
        // An empty list has become {1} just above and ends as {1, 1}.
        if (v.size() % 2) v.push_back(v.back());
        return v;
    }
    default: return {};
    }
}

// Walks the runs, taking each length off pos until it falls inside one; even indexes are on. With
// {9, 6, 3, 6}, pos 40 wraps to 16, loses 9 and then 6, and lands at 1 in the third run, which is
// on. The pattern must not be empty and pos must not be negative.
bool patternOn(const std::vector<int>& pat, int pos) {
    int total = 0;
    for (int v : pat) total += v;
    pos %= total;
    for (size_t i = 0; i < pat.size(); ++i) {
        if (pos < pat[i]) return i % 2 == 0;
        pos -= pat[i];
    }
    return true;
}

// Pixels gathered for one stroke: On takes the pen colour, Gap the background colour or nothing.
// They stay apart because each list is painted with its own colour.
struct Stroke {
    std::vector<TRect> On, Gap;
};

// One segment of a one-pixel pen, end point left out. Only the steps whose
// major coordinate falls inside `limit` are produced (the pattern still
// advances over the others).
void thinSegment(TPoint a, TPoint b, const std::vector<int>& pattern, int& stylePos, Stroke& s, const TRect& limit) {
    // Widened to 64 bits before subtracting, since the difference of two int coordinates may not
    // fit in an int.
    int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
    int64_t adx = std::abs(dx), ady = std::abs(dy);
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    bool xMajor = adx >= ady;
    int64_t n = xMajor ? adx : ady, m = xMajor ? ady : adx;
    // A segment of no length has only its end point, which is left out. Returning here also avoids
    // a division by zero below and leaves the pattern position alone.
    if (n == 0) return;
    int64_t start = xMajor ? a.X : a.Y, sign = xMajor ? sx : sy;
    int64_t lo = xMajor ? limit.Left : limit.Top, hi = xMajor ? limit.Right : limit.Bottom; // [lo, hi)
    int64_t i0 = 0, i1 = n;
    // Turns the limit into a range of steps, so a very long line costs only what can be seen.
    // Going up, start + i must lie in [lo, hi). Going down, start - i must: from 10 with limit [0,
    // 8), i0 is 3 (coordinate 7) and i1 is at most 11 (coordinate 0 at step 10).
    if (sign > 0) i0 = std::max<int64_t>(i0, lo - start), i1 = std::min<int64_t>(i1, hi - start);
    else i0 = std::max<int64_t>(i0, start - hi + 1), i1 = std::min<int64_t>(i1, start - lo + 1);
    int patternLength = 0;
    for (int v : pattern) patternLength += v;
    int64_t base = stylePos;
    for (int64_t i = std::max<int64_t>(i0, 0); i < i1; ++i) {
        // Integer rounding; the n - 1 instead of n is what sends halves back towards the start.
        // From (0,0) to (4,2), n is 4 and m is 2: steps 0 to 3 give k = 0, 0, 1, 1, where step 1
        // is exactly one half and stays at 0.
        int64_t k = (2 * i * m + n - 1) / (2 * n);
        int x = int(xMajor ? a.X + sx * i : a.X + sx * k);
        int y = int(xMajor ? a.Y + sy * k : a.Y + sy * i);
        bool on = pattern.empty() || patternOn(pattern, int((base + i) % patternLength));
        (on ? s.On : s.Gap).push_back({x, y, x + 1, y + 1});
    }
    // Moves on by the full length n, not by the steps produced, so the dashes keep their places
    // whatever part of the line is clipped. A solid pen sets the position to 0.
    stylePos = patternLength ? int((base + n) % patternLength) : 0;
}

// Adds one span per pixel row of a disc, testing pixel centres. Rows are cut to the limit, but
// columns are not, so the spans can reach past it sideways and the clip has to be applied when
// painting.
void discSpans(double cx, double cy, double r, std::vector<TRect>& spans, const TRect& limit) {
    if (cx + r < limit.Left || cx - r > limit.Right) return;
    int y0 = int(std::max(std::floor(cy - r), double(limit.Top))), y1 = int(std::min(std::ceil(cy + r), double(limit.Bottom)));
    for (int y = y0; y <= y1; ++y) {
        double d = y + 0.5 - cy;
        if (d * d >= r * r) continue;
        // Half the chord at this row's centre. Both ends are rounded up, so a centre exactly on
        // the left end is in and one on the right end is out. With cx = 0.5 and h = 1 the span is
        // [-1, 1), two pixels wide.
        double h = std::sqrt(r * r - d * d);
        int l = int(std::ceil(cx - h - 0.5)), rr = int(std::ceil(cx + h - 0.5));
        if (l < rr) spans.push_back({l, y, rr, y + 1});
    }
}

// Builds the stroke from a disc at either end and a rectangle between them. Neighbouring segments
// share the disc at their common point, which gives the round join.
void wideSegment(TPoint a, TPoint b, int width, std::vector<TRect>& spans, const TRect& limit) {
    double r = width / 2.0;
    double ax = a.X + 0.5, ay = a.Y + 0.5, bx = b.X + 0.5, by = b.Y + 0.5;
    discSpans(ax, ay, r, spans, limit);
    discSpans(bx, by, r, spans, limit);
    double dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
    // Both ends on one point leave just the disc, a dot; going on would divide by zero.
    if (len == 0) return;
    // The segment's normal, scaled to half the width; adding and subtracting it at both ends gives
    // the four corners of the body.
    double nx = -dy / len * r, ny = dx / len * r;
    std::vector<TPointF> quad{{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
    PolygonSpansF(quad, WINDING, spans, &limit);
}

// What a drawing call needs from its DC: the object, the target and the clip in device space. D
// may be set while Ok is false, so callers test Ok before they use T or Clip.
struct Canvas {
    DcObj* D = nullptr;
    Target T;
    Region Clip;
    bool Ok = false;
    explicit Canvas(HDC dc) {
        D = Dc(dc);
        if (D && TargetOf(D, T)) {
            Clip = DeviceClip(D, T);
            Ok = true;
        }
    }
    uint8_t Rop() const { return Rop2ToRop3(D->St.Rop2); }
};

// Strokes a path of device points with the DC's pen.
void strokePath(Canvas& c, const std::vector<TPoint>& pts, bool closed) {
    PenInfo pen = penOf(c.D);
    if (pen.Null || pts.size() < 2) return;
    Stroke s;
    size_t segs = closed ? pts.size() : pts.size() - 1;
    TRect limit = c.Clip.Bounds();
    if (limit.IsEmpty()) return;
    if (pen.Width <= 1) {
        std::vector<int> pattern = stylePattern(pen);
        // Each thin segment omits its end, which is the next one's start, so a shared vertex is
        // produced once; with an XOR mode a second hit would undo the first. When closed, the
        // modulo leads the last segment back to the first point.
        for (size_t i = 0; i < segs; ++i)
            thinSegment(pts[i], pts[(i + 1) % pts.size()], pattern, c.D->StylePos, s, limit);
    } else {
        int w = std::min(pen.Width, 1 << 15);
        for (size_t i = 0; i < segs; ++i) wideSegment(pts[i], pts[(i + 1) % pts.size()], w, s.On, limit);
    }
    uint8_t rop = c.Rop();
    PaintSpans(c.T, c.Clip, s.On, SolidPaint(c.T, pen.Color), rop);
    if (!s.Gap.empty() && c.D->St.Text.BkMode == OPAQUE)
        PaintSpans(c.T, c.Clip, s.Gap, SolidPaint(c.T, c.D->St.Text.BkColor), rop);
}

// The inside uses the DC's drawing mode just as the pen does. A null brush paints nothing.
void fillSpans(Canvas& c, const std::vector<TRect>& spans) {
    Paint p = BrushPaint(c.D, c.T, c.D->St.Brush);
    if (!p.Null) PaintSpans(c.T, c.Clip, spans, p, c.Rop());
}

TRect normalisedBox(Canvas& c, int l, int t, int r, int b) {
    TRect rc = ToDevice(c.D, TRect{l, t, r, b});
    // Keeps edges within 2^27 either way, so later int sums such as Left + Right, at most 2^28
    // here, cannot overflow.
    constexpr int kLimit = 1 << 27;
    rc.Left = std::clamp(rc.Left, -kLimit, kLimit);
    rc.Right = std::clamp(rc.Right, -kLimit, kLimit);
    rc.Top = std::clamp(rc.Top, -kLimit, kLimit);
    rc.Bottom = std::clamp(rc.Bottom, -kLimit, kLimit);
    return rc;
}

// The outline of a convex row set one pixel wide: the pixels without all
// four neighbours inside.
void splitOutline(const std::vector<TRect>& rows, std::vector<TRect>& outline, std::vector<TRect>& inner) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const TRect& r = rows[i];
        bool hasUp = i > 0 && rows[i - 1].Top == r.Top - 1;
        bool hasDown = i + 1 < rows.size() && rows[i + 1].Top == r.Top + 1;
        int l = r.Left + 1, rr = r.Right - 1;
        if (hasUp && hasDown) {
            // For a row 1..6 between rows 2..5 and 1..6, l is 2 and rr is 5: the inside is 2..5,
            // and the outline gets 1..2 and 5..6.
            l = std::max({l, rows[i - 1].Left, rows[i + 1].Left});
            rr = std::min({rr, rows[i - 1].Right, rows[i + 1].Right});
        } else {
            // The first and last row, or one next to a gap, have no cover on one side, so the
            // whole row is outline.
            rr = l;
        }
        if (l < rr) {
            inner.push_back({l, r.Top, rr, r.Bottom});
            outline.push_back({r.Left, r.Top, l, r.Bottom});
            outline.push_back({rr, r.Top, r.Right, r.Bottom});
        } else {
            outline.push_back(r);
        }
    }
}

// Rounded shapes and rectangles: outline with the pen, inside with the brush.
void drawShape(Canvas& c, TRect box, int ew, int eh, bool rounded) {
    PenInfo pen = penOf(c.D);
    std::vector<TRect> fill, frame;
    TRect rows = c.Clip.Bounds();
    // One row more than the clip on each side. Without it the first visible row would have no row
    // above, and splitOutline would take the clip's edge for the shape's edge and draw a line
    // there.
    rows = {rows.Left, rows.Top - 1, rows.Right, rows.Bottom + 1};
    auto spansOf = [&](const TRect& b, int w, int h, std::vector<TRect>& out) {
        if (b.IsEmpty()) return;
        if (rounded) RoundRectSpans(b, w, h, out, &rows);
        else out.push_back(b);
    };
    if (pen.Null) {
        TRect b{box.Left, box.Top, box.Right - 1, box.Bottom - 1};
        spansOf(b, ew, eh, fill);
        fillSpans(c, fill);
        return;
    }
    int w = pen.Width;
    // A styled one-pixel outline follows its pattern round the rectangle
    // clockwise from the top-left corner, starting afresh for each shape.
    if (!rounded && w == 1 && !stylePattern(pen).empty() && box.Width() > 1 && box.Height() > 1) {
        // The brush gets the box less one pixel on each side, so the gaps of the outline do not
        // show the brush. A box two pixels wide or high has no inside.
        TRect in{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
        if (!in.IsEmpty()) fill.push_back(in);
        fillSpans(c, fill);
        const int r = box.Right - 1, b = box.Bottom - 1;
        // Borrows the shared pattern position for this outline and puts it back, so a LineTo
        // sequence around the call keeps its phase.
        int saved = c.D->StylePos;
        c.D->StylePos = 0;
        strokePath(c, {{box.Left, box.Top}, {r, box.Top}, {r, b}, {box.Left, b}}, true);
        c.D->StylePos = saved;
        return;
    }
    TRect outer, inner;
    if (pen.InsideFrame || w == 1) {
        outer = box;
        inner = {box.Left + w, box.Top + w, box.Right - w, box.Bottom - w};
    } else {
        // Centres the frame on the outline, the extra pixel of an odd width being shared evenly.
        // With w = 3 and a box from 10 to 20, lo is 1 and hi is 2: outer spans 9..21 and inner
        // 12..18, so the strips cover 9 to 11 and 18 to 20, centred on pixels 10 and 19.
        int lo = w / 2, hi = (w + 1) / 2;
        outer = {box.Left - lo, box.Top - lo, box.Right - 1 + hi, box.Bottom - 1 + hi};
        inner = {box.Left + hi, box.Top + hi, box.Right - 1 - lo, box.Bottom - 1 - lo};
    }
    // Zero or negative: minus lo when the frame reaches outside the box. The corner ellipses grow
    // by the same amount on each side, so the outer curve stays parallel to the outline.
    int grow = outer.Left - box.Left;
    int ow = ew - 2 * grow, oh = eh - 2 * grow;
    if (rounded && w == 1) {
        // Hides the clip band of the same name; spansOf still cuts to the outer one, which it
        // captured. Frame and inside both come from this single row set, so no pixel is left
        // between them.
        std::vector<TRect> rows;
        spansOf(outer, ew, eh, rows);
        splitOutline(rows, frame, fill);
    } else {
        std::vector<TRect> outerRows, innerRows;
        spansOf(outer, rounded ? ow : 0, rounded ? oh : 0, outerRows);
        // The frame's thickness, w. With w = 3 and a corner width of 20, the outer corner is 22
        // wide and the inner one 16.
        int shrink = inner.Left - outer.Left;
        spansOf(inner, rounded ? ow - 2 * shrink : 0, rounded ? oh - 2 * shrink : 0, innerRows);
        Region ring = RegionFromSpans(outerRows);
        Region in = RegionFromSpans(innerRows);
        // When the pen is so wide that inner is empty, nothing is subtracted and the pen covers
        // the whole shape.
        ring.Subtract(in);
        int n = 0;
        const pixman_box32_t* bx = ring.Boxes(n);
        for (int i = 0; i < n; ++i) frame.push_back({bx[i].x1, bx[i].y1, bx[i].x2, bx[i].y2});
        fill = innerRows;
    }
    fillSpans(c, fill);
    PaintSpans(c.T, c.Clip, frame, SolidPaint(c.T, pen.Color), c.Rop());
}

// Arcs, pies and chords: the pixels of the ellipse's outline and inside that
// lie in the swept sector (pie), or on the arc's side of the chord.
enum TArcKind { akArc, akPie, akChord };

// Works from angles round the centre of the box. It takes the ellipse's rows, splits them into
// outline and inside, and keeps the pixels that pass a sector or chord test. The arc runs
// counterclockwise on the screen from s to e.
void drawArc(Canvas& c, TRect box, TPoint s, TPoint e, TArcKind kind) {
    if (box.IsEmpty()) return;
    constexpr double kTwoPi = 6.283185307179586;
    double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
    // Device y grows downwards, so it is negated to make angles grow counterclockwise.
    double a0 = std::atan2(-(s.Y - cy), s.X - cx), a1 = std::atan2(-(e.Y - cy), e.X - cx);
    // Adding two turns keeps the value positive for fmod. Start at the right (0) and end at the
    // top (a quarter turn) gives a quarter; the other way round gives three quarters. Equal angles
    // give 0, which is then taken as the full ellipse.
    double sweep = std::fmod(a1 - a0 + 2 * kTwoPi, kTwoPi);
    if (sweep == 0) sweep = kTwoPi;
    auto angle = [&](int x, int y) { return std::atan2(-(y + 0.5 - cy), x + 0.5 - cx); };
    auto inSector = [&](int x, int y) { return std::fmod(angle(x, y) - a0 + 2 * kTwoPi, kTwoPi) <= sweep; };
    TPoint ps{int(std::lround(cx + rx * std::cos(a0) - 0.5)), int(std::lround(cy - ry * std::sin(a0) - 0.5))};
    TPoint pe{int(std::lround(cx + rx * std::cos(a0 + sweep) - 0.5)), int(std::lround(cy - ry * std::sin(a0 + sweep) - 0.5))};
    double mid = a0 + sweep / 2;
    double mx = cx + rx * std::cos(mid), my = cy - ry * std::sin(mid);
    // A cross product whose sign tells on which side of the line from ps to pe a point lies. The
    // middle of the arc fixes the wanted sign, so this also works for arcs of more than half a
    // turn. Points on the line count as inside.
    auto side = [&](double x, double y) { return (pe.X + 0.5 - (ps.X + 0.5)) * (y - (ps.Y + 0.5)) - (pe.Y + 0.5 - (ps.Y + 0.5)) * (x - (ps.X + 0.5)); };
    double arcSide = side(mx, my);
    auto inChord = [&](int x, int y) {
        double v = side(x + 0.5, y + 0.5);
        return sweep >= kTwoPi || (arcSide >= 0 ? v >= 0 : v <= 0);
    };
    TRect rows = c.Clip.Bounds();
    rows = {rows.Left, rows.Top - 1, rows.Right, rows.Bottom + 1};
    std::vector<TRect> shape, frame, inside;
    RoundRectSpans(box, box.Width(), box.Height(), shape, &rows);
    splitOutline(shape, frame, inside);
    // Tests pixel by pixel and joins neighbours that pass into runs. Columns are cut to the clip
    // first, since the predicates can cost an arc tangent per pixel.
    auto keep = [&](const std::vector<TRect>& in, auto pred) {
        std::vector<TRect> out;
        TRect lim = c.Clip.Bounds();
        for (const TRect& r : in)
            for (int y = r.Top; y < r.Bottom; ++y) {
                int x0 = std::max(r.Left, lim.Left), x1 = std::min(r.Right, lim.Right);
                for (int x = x0; x < x1;) {
                    if (!pred(x, y)) { ++x; continue; }
                    int k = x;
                    while (k < x1 && pred(k, y)) ++k;
                    out.push_back({x, y, k, y + 1});
                    x = k;
                }
            }
        return out;
    };
    PenInfo pen = penOf(c.D);
    if (kind != akArc) {
        std::vector<TRect> fill = kind == akPie ? keep(inside, inSector) : keep(inside, inChord);
        fillSpans(c, fill);
    }
    // Comes after the fill, so a null pen still leaves the brush-filled pie or chord.
    if (pen.Null) return;
    std::vector<TRect> arc = keep(frame, inSector);
    PaintSpans(c.T, c.Clip, arc, SolidPaint(c.T, pen.Color), c.Rop());
    TPoint centre{int(std::floor(cx)), int(std::floor(cy))};
    if (kind == akPie) strokePath(c, {pe, centre, ps}, false);
    // A full turn has no chord to draw.
    if (kind == akChord && sweep < kTwoPi) strokePath(c, {ps, pe}, false);
}

} // namespace
} // namespace kx::gdi

namespace kx {

using namespace gdi;

// The position is stored in logical units and converted only when a line is drawn, so a mapping
// change in between affects where that line starts.
BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
    DcObj* d = Dc(dc);
    if (!d) return FALSE;
    if (old) *old = d->St.CurPos;
    d->St.CurPos = {x, y};
    d->StylePos = 0;
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* pos) {
    DcObj* d = Dc(dc);
    if (!d || !pos) return FALSE;
    *pos = d->St.CurPos;
    return TRUE;
}

// Leaves StylePos running, so successive calls draw one continuous pattern. The current position
// moves even if the pen is null, but not if the DC cannot be drawn on.
BOOL LineTo(HDC dc, int x, int y) {
    Canvas c(dc);
    if (!c.Ok) return FALSE;
    std::vector<TPoint> pts{ToDevice(c.D, c.D->St.CurPos), ToDevice(c.D, TPoint{x, y})};
    strokePath(c, pts, false);
    c.D->St.CurPos = {x, y};
    return TRUE;
}

// Neither uses nor moves the current position. The pattern starts at 0 here, and the DC's own
// phase is restored afterwards.
BOOL Polyline(HDC dc, const POINT* points, int count) {
    Canvas c(dc);
    if (!c.Ok || !points || count < 2) return FALSE;
    std::vector<TPoint> pts;
    for (int i = 0; i < count; ++i) pts.push_back(ToDevice(c.D, points[i]));
    int saved = c.D->StylePos;
    c.D->StylePos = 0;
    strokePath(c, pts, false);
    c.D->StylePos = saved;
    return TRUE;
}

// The current position is the first point, so a single given point is enough. Unlike Polyline it
// carries the pattern on and leaves the position at the last point.
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count) {
    Canvas c(dc);
    if (!c.Ok || !points || count == 0 || count > (1u << 24)) return FALSE;
    std::vector<TPoint> pts{ToDevice(c.D, c.D->St.CurPos)};
    for (DWORD i = 0; i < count; ++i) pts.push_back(ToDevice(c.D, points[i]));
    strokePath(c, pts, false);
    c.D->St.CurPos = points[count - 1];
    return TRUE;
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines) {
    Canvas c(dc);
    if (!c.Ok || !points || !counts || polylines == 0) return FALSE;
    size_t at = 0;
    // All counts are checked before anything is drawn, so a bad one fails the call without leaving
    // some of the lines behind.
    for (DWORD p = 0; p < polylines; ++p)
        if (counts[p] < 2 || counts[p] > (1u << 24)) return FALSE;
    int saved = c.D->StylePos;
    for (DWORD p = 0; p < polylines; ++p) {
        std::vector<TPoint> pts;
        for (DWORD i = 0; i < counts[p]; ++i) pts.push_back(ToDevice(c.D, points[at + i]));
        c.D->StylePos = 0;
        strokePath(c, pts, false);
        // The points of all polylines lie end to end: counts {3, 2} use points 0 to 2 and then 3
        // to 4.
        at += counts[p];
    }
    c.D->StylePos = saved;
    return TRUE;
}

BOOL PolyPolygon(HDC dc, const POINT* points, const int* counts, int polygons) {
    Canvas c(dc);
    if (!c.Ok || !points || !counts || polygons <= 0) return FALSE;
    std::vector<TPoint> pts;
    size_t total = 0;
    for (int p = 0; p < polygons; ++p) {
        if (counts[p] < 2) return FALSE;
        total += size_t(counts[p]);
    }
    for (size_t i = 0; i < total; ++i) pts.push_back(ToDevice(c.D, points[i]));
    std::vector<TRect> spans;
    TRect rows = c.Clip.Bounds();
    // All rings go into one call, so the fill mode decides where they overlap; filled one by one,
    // a ring inside another could not make a hole. The outlines follow on top, each closed on its
    // own.
    PolygonSpans(pts.data(), counts, polygons, c.D->St.PolyFill, spans, &rows);
    fillSpans(c, spans);
    size_t at = 0;
    for (int p = 0; p < polygons; ++p) {
        std::vector<TPoint> ring(pts.begin() + ptrdiff_t(at), pts.begin() + ptrdiff_t(at + size_t(counts[p])));
        c.D->StylePos = 0;
        strokePath(c, ring, true);
        at += size_t(counts[p]);
    }
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) { return PolyPolygon(dc, points, &count, 1); }

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    Canvas c(dc);
    if (!c.Ok) return FALSE;
    drawShape(c, normalisedBox(c, left, top, right, bottom), 0, 0, false);
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    Canvas c(dc);
    if (!c.Ok) return FALSE;
    TRect box = normalisedBox(c, left, top, right, bottom);
    // An ellipse is a rounded rectangle whose corner ellipse is as large as the box.
    drawShape(c, box, box.Width(), box.Height(), true);
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    Canvas c(dc);
    if (!c.Ok) return FALSE;
    drawShape(c, normalisedBox(c, left, top, right, bottom), std::abs(width), std::abs(height), true);
    return TRUE;
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    Canvas c(dc);
    if (!c.Ok) return FALSE;
    drawArc(c, normalisedBox(c, left, top, right, bottom), ToDevice(c.D, TPoint{xStart, yStart}),
            ToDevice(c.D, TPoint{xEnd, yEnd}), akArc);
    return TRUE;
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    Canvas c(dc);
    if (!c.Ok) return FALSE;
    drawArc(c, normalisedBox(c, left, top, right, bottom), ToDevice(c.D, TPoint{xStart, yStart}),
            ToDevice(c.D, TPoint{xEnd, yEnd}), akPie);
    return TRUE;
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    Canvas c(dc);
    if (!c.Ok) return FALSE;
    drawArc(c, normalisedBox(c, left, top, right, bottom), ToDevice(c.D, TPoint{xStart, yStart}),
            ToDevice(c.D, TPoint{xEnd, yEnd}), akChord);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Rectangle calls of the window manager

namespace {

// Window manager calls accept a system colour index plus one in place of a brush handle:
// COLOR_WINDOW + 1, which is 6, gives the brush for index 5. The one is added because index 0
// would otherwise look like a null handle.
HBRUSH resolveBrush(HBRUSH brush) {
    uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    if (v >= 1 && v <= uintptr_t(COLOR_MENUBAR) + 1) return GetSysColorBrush(int(v) - 1);
    return brush;
}

// Swaps edges given in the wrong order, so FillRect and InvertRect treat a reversed rectangle like
// its ordered form. FrameRect and DrawFocusRect draw nothing for one instead.
TRect ordered(const RECT& r) {
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

} // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    Canvas c(dc);
    brush = resolveBrush(brush);
    if (!c.Ok || !rect || !Brush(brush)) return 0;
    Paint p = BrushPaint(c.D, c.T, brush);
    // 0xF0 is PATCOPY: the brush replaces the destination, whatever drawing mode the DC has. A
    // null brush paints nothing but still counts as success.
    if (!p.Null) PaintRect(c.T, c.Clip, ToDevice(c.D, ordered(*rect)), p, 0xF0);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    Canvas c(dc);
    brush = resolveBrush(brush);
    if (!c.Ok || !rect || !Brush(brush)) return 0;
    if (rect->Right <= rect->Left || rect->Bottom <= rect->Top) return 1;
    TRect r = ToDevice(c.D, *rect);
    Region frame(r);
    // Taken off after the conversion to device space, so the frame is one device pixel thick at
    // any mapping scale.
    frame.Subtract(TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
    frame.Intersect(c.Clip);
    Paint p = BrushPaint(c.D, c.T, brush);
    int n = 0;
    const pixman_box32_t* b = frame.Boxes(n);
    std::vector<TRect> spans;
    for (int i = 0; i < n; ++i) spans.push_back({b[i].x1, b[i].y1, b[i].x2, b[i].y2});
    if (!p.Null) PaintSpans(c.T, c.Clip, spans, p, 0xF0);
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    Canvas c(dc);
    if (!c.Ok || !rect) return FALSE;
    // 0x55 is DSTINVERT, which uses no brush, so an empty Paint will do. A second call with the
    // same rectangle restores the pixels.
    PaintRect(c.T, c.Clip, ToDevice(c.D, ordered(*rect)), Paint{}, 0x55);
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    Canvas c(dc);
    if (!c.Ok || !rect) return FALSE;
    if (rect->Right <= rect->Left || rect->Bottom <= rect->Top) return TRUE;
    TRect r = ToDevice(c.D, *rect);
    Region frame(r);
    frame.Subtract(TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
    // Every other pixel, aligned to the DC's device space, inverted.
    Paint p;
    p.Solid = false;
    p.W = p.H = 2;
    // A 2 by 2 checkerboard. Under XOR, white inverts a pixel and black leaves it alone.
    p.Pattern = {0xFFFFFF, 0, 0, 0xFFFFFF};
    // Ties the pattern to the DC's origin rather than to the rectangle, so the same rectangle
    // always meets the same dots.
    p.OrgX = c.D->DeviceOrigin.X;
    p.OrgY = c.D->DeviceOrigin.Y;
    int n = 0;
    const pixman_box32_t* b = frame.Boxes(n);
    std::vector<TRect> spans;
    for (int i = 0; i < n; ++i) spans.push_back({b[i].x1, b[i].y1, b[i].x2, b[i].y2});
    // 0x5A is PATINVERT, an XOR with the pattern, so drawing the same focus rectangle again
    // removes it.
    PaintSpans(c.T, c.Clip, spans, p, 0x5A);
    return TRUE;
}

} // namespace kx
