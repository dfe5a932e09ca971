// The classic 3-D look: DrawEdge and DrawFrameControl in the system colours.
//
// DrawEdge draws each border one pixel wide, the outer one first: the top
// and left lines in the top-left colour, then the bottom and right lines in
// the bottom-right colour, which therefore own the top-right and bottom-left
// corner pixels.
//   raised outer  3DLIGHT      / 3DDKSHADOW      (soft: BTNHIGHLIGHT / 3DDKSHADOW)
//   raised inner  BTNHIGHLIGHT / BTNSHADOW       (soft: 3DLIGHT / BTNSHADOW)
//   sunken outer  BTNSHADOW    / BTNHIGHLIGHT    (soft: 3DDKSHADOW / BTNHIGHLIGHT)
//   sunken inner  3DDKSHADOW   / 3DLIGHT         (soft: BTNSHADOW / 3DLIGHT)
// BF_FLAT draws the outer border in BTNSHADOW and the inner in BTNFACE on all
// sides; BF_MONO the outer in WINDOWFRAME and the inner in WINDOW. BF_MIDDLE
// fills what is left with BTNFACE (WINDOW with BF_MONO).
#include <algorithm>

#include "platform/gdi/GdiInternal.h"

namespace kx {

using namespace gdi;

namespace {

// Bounds are half-open, and an empty or inverted rectangle draws nothing. Callers lean on this:
// radio passes zero-width halves, and a small rectangle can collapse once its borders have been
// taken off.
void fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
    if (l < r && t < b) FillSolidRect(dc, TRect{l, t, r, b}, c);
}

// Draws the flagged sides inside r, then moves those same sides of r inwards, so a second call
// lands directly inside the first. With BF_RECT, 0,0,10,10 comes back as 1,1,9,9.
void border(HDC dc, TRect& r, UINT flags, COLORREF tl, COLORREF br) {
    if (flags & BF_TOP) fill(dc, r.Left, r.Top, r.Right, r.Top + 1, tl);
    if (flags & BF_LEFT) fill(dc, r.Left, r.Top, r.Left + 1, r.Bottom, tl);
    if (flags & BF_BOTTOM) fill(dc, r.Left, r.Bottom - 1, r.Right, r.Bottom, br);
    if (flags & BF_RIGHT) fill(dc, r.Right - 1, r.Top, r.Right, r.Bottom, br);
    // The shrinking waits until the four lines are drawn, because each line spans the full
    // original rectangle. Moving a side earlier would shorten the lines drawn after it and change
    // who owns the corners.
    if (flags & BF_TOP) ++r.Top;
    if (flags & BF_LEFT) ++r.Left;
    if (flags & BF_BOTTOM) --r.Bottom;
    if (flags & BF_RIGHT) --r.Right;
}

void diagonal(HDC dc, const TRect& r, UINT flags, COLORREF c) {
    // A one-pixel line between two corners, in the colour of its side.
    int w = r.Width(), h = r.Height();
    int n = std::min(w, h);
    // Ending top-right or bottom-left: the line rises from left to right.
    UINT ends = flags & BF_RECT;
    // The comparison is on the exact pair of side flags; any other combination gives a line
    // falling from the top-left corner.
    bool up = ends == BF_TOPRIGHT || ends == BF_BOTTOMLEFT;
    for (int i = 0; i < n; ++i) {
        int x = r.Left + i * w / std::max(n, 1);
        // A rising line starts on the last row, Bottom - 1, since Bottom itself is outside. In a 4
        // by 4 square it runs from (Left, Bottom - 1) at i = 0 to (Left + 3, Top) at i = 3.
        int y = up ? r.Bottom - 1 - i * h / std::max(n, 1) : r.Top + i * h / std::max(n, 1);
        fill(dc, x, y, x + 1, y + 1, c);
    }
}

} // namespace

// Works on a copy of the rectangle that each border narrows; the caller's rectangle is written
// only with BF_ADJUST. EDGE_RAISED with BF_RECT and BF_ADJUST turns 0,0,20,20 into 2,2,18,18. A
// bad DC or a null rectangle returns FALSE.
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
    if (!Dc(dc) || !rect) return FALSE;
    TRect r = *rect;
    // If both the raised and the sunken bit of a border are set, the raised one wins, as it is
    // tested first below.
    UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    bool soft = flags & BF_SOFT, mono = flags & BF_MONO, flat = (flags & BF_FLAT) && !mono;
    auto sys = [](int i) { return GetSysColor(i); };
    if (flags & BF_DIAGONAL) {
        COLORREF c = outer & BDR_RAISEDOUTER ? sys(COLOR_3DDKSHADOW) : sys(COLOR_BTNHIGHLIGHT);
        if (outer || inner) diagonal(dc, r, flags, c);
        if (flags & BF_ADJUST) *rect = r;
        return TRUE;
    }
    if (outer) {
        COLORREF tl, br;
        if (mono) tl = br = sys(COLOR_WINDOWFRAME);
        else if (flat) tl = br = sys(COLOR_BTNSHADOW);
        else if (outer & BDR_RAISEDOUTER) tl = sys(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), br = sys(COLOR_3DDKSHADOW);
        else tl = sys(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), br = sys(COLOR_BTNHIGHLIGHT);
        border(dc, r, flags, tl, br);
    }
    // r has already been narrowed by the outer border. Without an outer border the inner one takes
    // the outermost pixels, which is how a flat button gets a single thin edge.
    if (inner) {
        COLORREF tl, br;
        if (mono) tl = br = sys(COLOR_WINDOW);
        else if (flat) tl = br = sys(COLOR_BTNFACE);
        else if (inner & BDR_RAISEDINNER) tl = sys(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT), br = sys(COLOR_BTNSHADOW);
        else tl = sys(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW), br = sys(COLOR_3DLIGHT);
        border(dc, r, flags, tl, br);
    }
    if (flags & BF_MIDDLE) fill(dc, r.Left, r.Top, r.Right, r.Bottom, sys(mono ? COLOR_WINDOW : COLOR_BTNFACE));
    if (flags & BF_ADJUST) *rect = r;
    return TRUE;
}

namespace {

// Draws a glyph given as rows of '#' centred in r.
void glyph(HDC dc, const TRect& r, std::initializer_list<const char*> rows, COLORREF c, int shift = 0) {
    // Rows may differ in length: the widest sets the width used for centring, and a shorter row
    // simply ends early.
    int h = int(rows.size()), w = 0;
    for (const char* row : rows) w = std::max(w, int(std::char_traits<char>::length(row)));
    // An 8 by 7 glyph in a 16 by 13 area starts 4 pixels in and 3 down. A glyph larger than r gets
    // a negative offset and spreads past its edges, as nothing here clips to r.
    int x0 = r.Left + (r.Width() - w) / 2 + shift, y0 = r.Top + (r.Height() - h) / 2 + shift;
    int y = y0;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x)
            if (row[x] == '#') {
                // Each run of '#' becomes one fill instead of one per pixel. The terminating zero
                // is not '#', so the scan stops at the end of the row.
                int e = x;
                while (row[e] == '#') ++e;
                fill(dc, x0 + x, y, x0 + e, y + 1, c);
                // The loop's own ++x then moves on to e, the first character after the run.
                x = e - 1;
            }
        ++y;
    }
}

// Takes s separately from r, because the caller measures the control before button() narrows it.
// For s = 16 the base is 7 and the height 4, giving rows of 1, 3, 5 and 7 pixels; for s = 4 the
// base is held at 3. An odd base lets the tip be one centred pixel.
void triangle(HDC dc, const TRect& r, UINT dir, COLORREF c, int shift, int s) {
    // Base across the arrow's direction, about 7/16 of the button, odd.
    int base = std::max(3, (s * 7 / 16) | 1), height = (base + 1) / 2;
    int cx = r.Left + r.Width() / 2 + shift, cy = r.Top + r.Height() / 2 + shift;
    for (int i = 0; i < height; ++i) {
        int half = i; // row i of the tip has 2 * i + 1 pixels
        // Row 0 is the tip, so opposite arrows count from opposite ends yet cover the same span:
        // with height 4, both up and down fill cy - 2 to cy + 1. Any direction not listed points
        // right.
        switch (dir) {
        case DFCS_SCROLLUP: fill(dc, cx - half, cy - height / 2 + i, cx + half + 1, cy - height / 2 + i + 1, c); break;
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX:
            fill(dc, cx - half, cy + (height - 1) / 2 - i, cx + half + 1, cy + (height - 1) / 2 - i + 1, c);
            break;
        case DFCS_SCROLLLEFT: fill(dc, cx - height / 2 + i, cy - half, cx - height / 2 + i + 1, cy + half + 1, c); break;
        default: fill(dc, cx + (height - 1) / 2 - i, cy - half, cx + (height - 1) / 2 - i + 1, cy + half + 1, c); break;
        }
    }
}

// Each branch passes BF_ADJUST, so r returns as the interior: one pixel smaller per side for mono
// and flat, two otherwise. Callers centre their glyph in it or hand it back to the application.
void button(HDC dc, TRect& r, UINT state) {
    bool pushed = state & (DFCS_PUSHED | DFCS_CHECKED);
    if (state & DFCS_MONO) {
        DrawEdge(dc, &r, BDR_OUTER, BF_RECT | BF_MONO | BF_MIDDLE | BF_ADJUST);
    } else if (state & DFCS_FLAT) {
        DrawEdge(dc, &r, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE | BF_ADJUST);
    } else if (pushed) {
        // BF_FLAT turns the sunken edge into a shadow line with a ring of face colour inside. It
        // still takes two pixels, so the interior is the same as that of a raised button.
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST | BF_FLAT);
    } else {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT | BF_ADJUST);
    }
}

COLORREF glyphColor(UINT state) { return GetSysColor(state & DFCS_INACTIVE ? COLOR_GRAYTEXT : COLOR_BTNTEXT); }

// Uses the largest square that fits, centred: a 20 by 13 rectangle gives a 13-pixel box starting 3
// pixels in.
void checkBox(HDC dc, const TRect& rc, UINT state, bool threeState) {
    int s = std::min(rc.Width(), rc.Height());
    TRect box = Bounds(rc.Left + (rc.Width() - s) / 2, rc.Top + (rc.Height() - s) / 2, s, s);
    bool grey = (state & (DFCS_INACTIVE | DFCS_PUSHED)) || (threeState && (state & DFCS_CHECKED));
    if (state & (DFCS_FLAT | DFCS_MONO)) {
        COLORREF frame = GetSysColor(state & DFCS_MONO ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
        // The frame is the whole box filled and then covered again one pixel further in, which
        // leaves a one-pixel ring.
        fill(dc, box.Left, box.Top, box.Right, box.Bottom, frame);
        box = {box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
        fill(dc, box.Left, box.Top, box.Right, box.Bottom, GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    } else {
        // BF_ADJUST leaves box as the area inside the two-pixel edge. A 13-pixel box keeps 9
        // pixels, enough for the 7 by 7 tick.
        DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        fill(dc, box.Left, box.Top, box.Right, box.Bottom, GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    }
    if (state & DFCS_CHECKED) {
        // The bit test binds before the ||, so the tick is in the shadow colour when the box is
        // inactive or has three states, even if enabled.
        COLORREF c = GetSysColor(state & DFCS_INACTIVE || threeState ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
        glyph(dc, box, {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."}, c);
    }
}

void radio(HDC dc, const TRect& rc, UINT state) {
    int s = std::min(rc.Width(), rc.Height());
    TRect box = Bounds(rc.Left + (rc.Width() - s) / 2, rc.Top + (rc.Height() - s) / 2, s, s);
    std::vector<TRect> outer, mid, inner;
    // Three nested circles, each one pixel further in on every side: for s = 13 the diameters are
    // 13, 11 and 9. The one-pixel rings are made by subtracting each circle from the one around
    // it.
    RoundRectSpans(box, s, s, outer, nullptr);
    TRect b1{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
    TRect b2{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2};
    RoundRectSpans(b1, s - 2, s - 2, mid, nullptr);
    RoundRectSpans(b2, s - 4, s - 4, inner, nullptr);
    // The mask is a black disc on white and returns here, so the checked, inactive and flat flags
    // have no effect on it.
    if (state & DFCS_BUTTONRADIOMASK) {
        fill(dc, box.Left, box.Top, box.Right, box.Bottom, 0xFFFFFF);
        for (auto& r : outer) fill(dc, r.Left, r.Top, r.Right, r.Bottom, 0);
        return;
    }
    bool grey = state & (DFCS_INACTIVE | DFCS_PUSHED);
    // With the box at 0,0 and s = 13 this is 12: row 0 splits at x = 12, row 6 at x = 6 and row 12
    // at x = 0. Pixels exactly on the diagonal take the lower-right colour.
    int diag = box.Left + box.Top + s - 1; // pixels with x + y below it are on the upper-left side
    auto ring = [&](const std::vector<TRect>& a, const std::vector<TRect>& b, COLORREF tl, COLORREF br) {
        // The cast is needed because the lambda takes const references. The vectors passed to ring
        // must themselves be non-const objects, as outer, mid and inner are.
        Region ra = RegionFromSpans(const_cast<std::vector<TRect>&>(a));
        Region rb = RegionFromSpans(const_cast<std::vector<TRect>&>(b));
        ra.Subtract(rb);
        int n = 0;
        const pixman_box32_t* bx = ra.Boxes(n);
        // Each run is split where it crosses the diagonal.
        for (int i = 0; i < n; ++i)
            for (int y = bx[i].y1; y < bx[i].y2; ++y) {
                // The clamp keeps the split inside the run. A run wholly on one side gives an
                // empty half, which fill drops: x 4 to 9 on row 0 with diag = 12 is all
                // upper-left.
                int split = std::clamp(diag - y, bx[i].x1, bx[i].x2);
                fill(dc, bx[i].x1, y, split, y + 1, tl);
                fill(dc, split, y, bx[i].x2, y + 1, br);
            }
    };
    if (state & (DFCS_FLAT | DFCS_MONO)) {
        COLORREF f = GetSysColor(state & DFCS_MONO ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
        ring(outer, mid, f, f);
        for (auto& r : mid) fill(dc, r.Left, r.Top, r.Right, r.Bottom, GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    } else {
        ring(outer, mid, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        ring(mid, inner, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
        for (auto& r : inner)
            fill(dc, r.Left, r.Top, r.Right, r.Bottom, GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    }
    if (state & DFCS_CHECKED) {
        // For s = 13 the dot is 4 pixels wide, 4 in from the left and top of the box; from s = 15
        // it grows as a third of the size.
        int d = std::max(4, s / 3);
        TRect dot = Bounds(box.Left + (s - d) / 2, box.Top + (s - d) / 2, d, d);
        std::vector<TRect> spans;
        RoundRectSpans(dot, d, d, spans, nullptr);
        COLORREF c = GetSysColor(state & DFCS_INACTIVE ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
        for (auto& r : spans) fill(dc, r.Left, r.Top, r.Right, r.Bottom, c);
    }
}

} // namespace

// Returns FALSE for a bad DC, a null rectangle or an unknown type, but an unknown kind within a
// known type still returns TRUE. The caller's rectangle changes only for a push button with
// DFCS_ADJUSTRECT.
BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state) {
    if (!Dc(dc) || !rect) return FALSE;
    TRect r = *rect;
    int shift = state & DFCS_PUSHED ? 1 : 0;
    // Measured before button() narrows r, so an arrow's size does not depend on the border drawn
    // around it.
    int size = std::min(r.Width(), r.Height());
    switch (type) {
    case DFC_BUTTON:
        // The order matters: DFCS_BUTTONCHECK is 0 and cannot be tested as a bit, so the check box
        // is what remains after the push and radio bits.
        if (state & DFCS_BUTTONPUSH) {
            button(dc, r, state);
            if (state & DFCS_ADJUSTRECT) *rect = r;
        } else if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOMASK | DFCS_BUTTONRADIOIMAGE)) {
            radio(dc, r, state);
        } else {
            checkBox(dc, r, state, state & DFCS_BUTTON3STATE);
        }
        return TRUE;
    case DFC_SCROLL: {
        UINT kind = state & 0xFF;
        if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
            fill(dc, r.Left, r.Top, r.Right, r.Bottom, GetSysColor(COLOR_BTNFACE));
            int s = std::min(r.Width(), r.Height());
            // Three grooves of a highlight line followed by two shadow lines,
            // each a diagonal from the bottom edge to the right edge.
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j) {
                    // The lines lie 1, 2, 3, then 5, 6, 7, then 9, 10, 11 pixels from the corner;
                    // 4 and 8 keep the face colour as gaps. Lines that would leave a small
                    // rectangle are skipped.
                    int off = 4 * k + j + 1;
                    if (off >= s) continue;
                    COLORREF c = GetSysColor(j == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
                    for (int i = 0; i <= off; ++i) fill(dc, r.Right - 1 - off + i, r.Bottom - 1 - i, r.Right - off + i,
                                                       r.Bottom - i, c);
                }
            return TRUE;
        }
        button(dc, r, state);
        if (state & DFCS_INACTIVE) {
            // The highlight copy, one pixel down and right, goes first so that the shadow copy
            // covers it and only a light rim shows: the engraved look of a disabled arrow.
            triangle(dc, r, kind, GetSysColor(COLOR_BTNHIGHLIGHT), shift + 1, size);
            triangle(dc, r, kind, GetSysColor(COLOR_BTNSHADOW), shift, size);
        } else {
            triangle(dc, r, kind, GetSysColor(COLOR_BTNTEXT), shift, size);
        }
        return TRUE;
    }
    case DFC_CAPTION: {
        button(dc, r, state);
        COLORREF c = glyphColor(state);
        switch (state & 0xFF) {
        case DFCS_CAPTIONCLOSE:
            glyph(dc, r, {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"}, c,
                  shift);
            break;
        // The blank rows count when the glyph is centred, which puts the bar in the lower part of
        // the button.
        case DFCS_CAPTIONMIN: glyph(dc, r, {"......", "......", "......", "......", "######", "######"}, c, shift); break;
        case DFCS_CAPTIONMAX:
            glyph(dc, r,
                  {"#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
                   "#########"},
                  c, shift);
            break;
        case DFCS_CAPTIONRESTORE:
            glyph(dc, r,
                  {"..######", "..######", "..#....#", "######.#", "######.#", "#....###", "#....#..", "#....#..",
                   "######.."},
                  c, shift);
            break;
        case DFCS_CAPTIONHELP:
            glyph(dc, r, {".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##.."}, c, shift);
            break;
        default: break;
        }
        return TRUE;
    }
    case DFC_MENU:
    case DFC_POPUPMENU: {
        // Menu glyphs are masks: black on white.
        fill(dc, r.Left, r.Top, r.Right, r.Bottom, 0xFFFFFF);
        // The mask ignores the pushed and inactive flags: its glyph is black and unshifted
        // whatever they say.
        switch (state & 0xFF) {
        case DFCS_MENUARROW: triangle(dc, r, DFCS_SCROLLRIGHT, 0, 0, size); break;
        // Despite the constant's name, this arrow points left.
        case DFCS_MENUARROWRIGHT: triangle(dc, r, DFCS_SCROLLLEFT, 0, 0, size); break;
        case DFCS_MENUCHECK:
            glyph(dc, r, {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."}, 0);
            break;
        case DFCS_MENUBULLET: glyph(dc, r, {".##.", "####", "####", ".##."}, 0); break;
        default: break;
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

} // namespace kx
