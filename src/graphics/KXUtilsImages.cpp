/*
 * Builds new bitmaps from pieces of a skin picture: corners keep their size, while edges and the
 * client part are stretched or repeated to fill the rest. The builders size the target, clear it
 * where the pieces might leave gaps, and then send source and target rectangles through a
 * SkinCopier. The copier writes pixels straight into memory when both formats allow it and goes
 * through StretchBlt otherwise. Sizing and clearing must come before the copier is made, because
 * it keeps row addresses or a device handle until it is destroyed. Later pieces paint over earlier
 * ones, so the order of the copies matters. Cutting a single cell out of a glyph strip stands
 * apart from this.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/KXUtilsImages.h"
#include "platform/gdi/BlendKernels.h"
#include "system/KXUtilsSystem.h"
#include "graphics/KXUtilsInternal.h"

namespace kx {

// ---------------------------------------------------------------------------
// Copies out of a skin rectangle

namespace {

// Decides whether rows may be read and written as whole 32-bit words. A device format says nothing
// about its depth, so the row length of exactly four bytes a pixel is checked as well.
bool is32(TBitmap* B) {
    return !B->Empty() && B->HandleAllocated() && (B->PixelFormat() == pf32bit || B->PixelFormat() == pfDevice) &&
           B->BytesPerScanLine() == 4 * B->Width();
}

// Skin pictures are mostly 24-bit files.
bool is24(TBitmap* B) {
    // Rows may be longer than the pixels need, as they are padded to four bytes: 5 pixels take 15
    // bytes in a row of 16.
    return !B->Empty() && B->HandleAllocated() && B->PixelFormat() == pf24bit &&
           B->BytesPerScanLine() >= 3 * B->Width();
}

// Row 0 and the distance between rows, in pixels (negative for bottom-up).
void rowsOf(TBitmap* B, uint32_t*& Row0, ptrdiff_t& Stride) {
    Row0 = static_cast<uint32_t*>(B->ScanLine(0));
    // The distance comes from two row addresses, so the storage order need not be known. A bitmap
    // one row high has no second row to ask for, and its distance is never multiplied by more than
    // 0.
    Stride = B->Height() > 1 ? static_cast<uint32_t*>(B->ScanLine(1)) - Row0 : 0;
}

// The same in bytes.
void rowsOf(TBitmap* B, const uint8_t*& Row0, ptrdiff_t& Stride) {
    // The source side counts in bytes, since the length of a padded 24-bit row need not be a whole
    // number of pixels.
    Row0 = static_cast<const uint8_t*>(B->ScanLine(0));
    Stride = B->Height() > 1 ? static_cast<const uint8_t*>(B->ScanLine(1)) - Row0 : 0;
}

// Source index for destination index j when s pixels spread over d: the
// pixel nearest the destination pixel's centre, halves to the lower index.
inline Integer nearestIndex(Integer j, Integer s, Integer d) {
    // Spreading 2 pixels over 4 gives 0, 0, 1, 1; shrinking 4 to 2 gives 0 and 2. For j in 0 .. d
    // - 1 the result stays in 0 .. s - 1. The product is taken in 64 bits so that large sizes do
    // not overflow.
    return s == d ? j : Integer(((2 * int64_t(j) + 1) * s - 1) / (2 * int64_t(d)));
}

} // namespace

// Picks the route for the copies that follow. Source rectangles are later given relative to
// SkinRect, whose origin is kept in Sx and Sy.
SkinCopier::SkinCopier(TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect)
    : DestBitmap(Dest), Sx(SkinRect.Left), Sy(SkinRect.Top) {
    // The direct route needs a 32-bit target and two different bitmaps, because rows are moved
    // with memcpy, which must not overlap.
    Fast = is32(Dest) && (is32(Picture) || is24(Picture)) && Dest != Picture;
    if (Fast) {
        // These addresses hold just as long as neither bitmap is resized, so the target has its
        // final size before this point.
        rowsOf(Dest, D0, DStride);
        rowsOf(Picture, S0, SStride);
        SBytes = is32(Picture) ? 4 : 3;
        DW = Dest->Width();
        DH = Dest->Height();
        SW = Picture->Width();
        SH = Picture->Height();
        return;
    }
    Dst = Dest->Canvas()->Handle();
    Src = Picture->Canvas()->Handle();
    // COLORONCOLOR drops surplus pixels when shrinking and does not mix them, which keeps skin
    // colours exact. The old mode is put back by the destructor.
    OldMode = SetStretchBltMode(Dst, COLORONCOLOR);
}

// Direct writes go past the canvas, so it is told of the change once at the end; the other route
// gives the device its old stretch mode back. The target bitmap must therefore outlive the copier.
SkinCopier::~SkinCopier() {
    if (Fast) DestBitmap->Canvas()->Changed();
    else SetStretchBltMode(Dst, OldMode);
}

void SkinCopier::Copy(const TRect& D, const TRect& S) const {
    // Empty or reversed rectangles are skipped. Builders rely on this for corner pieces of no
    // size, and StretchBlt would mirror on negative ones.
    if (D.Right <= D.Left || D.Bottom <= D.Top || S.Right <= S.Left || S.Bottom <= S.Top) return;
    if (Fast) {
        copyRows(D, S);
        return;
    }
    StretchBlt(Dst, D.Left, D.Top, D.Right - D.Left, D.Bottom - D.Top, Src, Sx + S.Left, Sy + S.Top, S.Right - S.Left,
               S.Bottom - S.Top, SRCCOPY);
}

// Reads N pixels from column X of a source row as 32-bit words. X and N count pixels while Row is
// a byte address, hence the factor 4 or 3.
void SkinCopier::readPixels(uint32_t* D, const uint8_t* Row, Integer X, Integer N) const {
    if (SBytes == 4) {
        std::memcpy(D, Row + size_t(X) * 4, size_t(N) * 4);
        return;
    }
    gdi::ReadRow24(D, Row + size_t(X) * 3, N);
}

// Chooses the depth once per copy, so the inner loops are built for a fixed pixel size.
void SkinCopier::copyRows(const TRect& D, const TRect& S) const {
    if (SBytes == 4) copyRowsFrom<4>(D, S);
    else copyRowsFrom<3>(D, S);
}

// Scales S onto D by nearest pixel, clipped to both bitmaps. Columns are settled once before the
// row loop, rows one by one inside it.
template <int Bytes>
void SkinCopier::copyRowsFrom(const TRect& D, const TRect& S) const {
    const Integer dw = D.Right - D.Left, dh = D.Bottom - D.Top, sw = S.Right - S.Left, sh = S.Bottom - S.Top;
    const Integer sx0 = Sx + S.Left, sy0 = Sy + S.Top;
    // Destination columns that land inside both bitmaps.
    Integer x0 = std::max(D.Left, 0), x1 = std::min(D.Right, DW);
    // The position is measured from D.Left and not from the clipped edge, so cutting off a part
    // does not shift what remains.
    auto srcX = [&](Integer x) { return sx0 + nearestIndex(x - D.Left, sw, dw); };
    while (x0 < x1 && (srcX(x0) < 0 || srcX(x0) >= SW)) ++x0;
    while (x1 > x0 && (srcX(x1 - 1) < 0 || srcX(x1 - 1) >= SW)) --x1;
    // Nothing is left when the target or the source column range lies wholly outside.
    if (x0 >= x1) return;
    const Integer n = x1 - x0;
    // At equal widths a row is one plain run and needs no column map.
    const bool identity = sw == dw;
    // Source columns base .. base + span - 1 serve the row; map holds each
    // destination pixel's column from base. A 24-bit row is first read into
    // 32-bit pixels, so that the stretch picks whole words.
    const Integer base = srcX(x0), span = srcX(x1 - 1) - base + 1;
    std::vector<Integer> map;
    std::vector<uint32_t> wide;
    if (!identity) {
        map.resize(size_t(n));
        // For 2 source columns over 4 target pixels the map holds 0, 0, 1, 1. Entries count from
        // base, so they fit both the source row itself and the widened copy.
        for (Integer i = 0; i < n; ++i) map[size_t(i)] = srcX(x0 + i) - base;
        if (Bytes == 3) wide.resize(size_t(span));
    }
    const Integer y0 = std::max(D.Top, 0), y1 = std::min(D.Bottom, DH);
    // No row that gets past the range test below can be -1, so the first one is always read.
    Integer lastSy = -1;
    const uint32_t* lastRow = nullptr;
    for (Integer y = y0; y < y1; ++y) {
        const Integer sy = sy0 + nearestIndex(y - D.Top, sh, dh);
        // A row that would come from outside the picture leaves the target as it is. That is why
        // callers clear the target unless full coverage is proved.
        if (sy < 0 || sy >= SH) continue;
        uint32_t* d = D0 + ptrdiff_t(y) * DStride + x0;
        // When a picture is enlarged downwards several target rows share one source row. Copying
        // the finished target row saves mapping it again.
        if (sy == lastSy) {
            std::memcpy(d, lastRow, size_t(n) * 4);
            continue;
        }
        const uint8_t* s = S0 + ptrdiff_t(sy) * SStride;
        if (identity) {
            readPixels(d, s, base, n);
        } else {
            const uint32_t* from = reinterpret_cast<const uint32_t*>(s) + base;
            if constexpr (Bytes == 3) {
                // The columns in use are widened first, starting at base, so from then has its
                // entry 0 at base just as the 32-bit pointer above does.
                readPixels(wide.data(), s, base, span);
                from = wide.data();
            }
            const Integer* m = map.data();
            for (Integer i = 0; i < n; ++i) d[i] = from[m[i]];
        }
        lastSy = sy;
        // The row just written is kept as the pattern for a repeat. It lies in the target and is
        // not touched again during this copy.
        lastRow = d;
    }
}

void SkinCopier::HSpan(Integer S0, Integer S1, Integer STop, Integer SBottom, Integer P, Integer Q, Integer DTop,
                       Integer DBottom, bool Stretch) const {
    // Source columns S0 to S1 fill target columns P to Q. An edge without width, or a target
    // without room, draws nothing.
    const Integer s = S1 - S0;
    if (s <= 0 || Q <= P) return;
    if (Stretch) {
        Copy({P, DTop, Q, DBottom}, {S0, STop, S1, SBottom});
        return;
    }
    // Tile copies without scaling, so it serves when the heights agree. Otherwise the strips below
    // repeat sideways while each is scaled in height.
    if (DBottom - DTop == SBottom - STop) {
        Tile({P, DTop, Q, DBottom}, {S0, STop, S1, SBottom});
        return;
    }
    for (Integer a = P; a < Q; a += s) {
        // With s 10 and the range 0 to 25 the strips start at 0, 10 and 20, and the last is 5
        // wide. The source is cut by the same amount, so the last strip is cropped and not
        // squeezed.
        const Integer len = std::min(s, Q - a);
        Copy({a, DTop, a + len, DBottom}, {S0, STop, S0 + len, SBottom});
    }
}

void SkinCopier::Tile(const TRect& D, const TRect& S) const {
    const Integer sw = S.Right - S.Left, sh = S.Bottom - S.Top;
    // A tile of no width or height is turned away here, as the loops below step by it and would
    // not end.
    if (D.Right <= D.Left || D.Bottom <= D.Top || sw <= 0 || sh <= 0) return;
    // Inside both bitmaps a row is one copy of the source row, then doubled
    // in place; the result is that of the tiles one by one.
    const bool inside = D.Left >= 0 && D.Top >= 0 && D.Right <= DW && D.Bottom <= DH && Sx + S.Left >= 0 &&
                        Sy + S.Top >= 0 && Sx + S.Right <= SW && Sy + S.Bottom <= SH;
    // Near an edge, or without direct access, the tiles are copied one at a time and Copy deals
    // with the clipping.
    if (!Fast || !inside) {
        for (Integer x = D.Left; x < D.Right; x += sw) {
            const Integer w = std::min(sw, D.Right - x);
            for (Integer y = D.Top; y < D.Bottom; y += sh) {
                const Integer h = std::min(sh, D.Bottom - y);
                Copy({x, y, x + w, y + h}, {S.Left, S.Top, S.Left + w, S.Top + h});
            }
        }
        return;
    }
    // The first tile may be wider than the target, in which case it alone fills the row.
    const Integer n = D.Right - D.Left, first = std::min(sw, n);
    for (Integer y = D.Top; y < D.Bottom; ++y) {
        uint32_t* d = D0 + ptrdiff_t(y) * DStride + D.Left;
        // From the second row of tiles on, a row is the one a tile above.
        if (y - D.Top >= sh) {
            // The loop runs from the top, so the row one tile above is already complete. The two
            // rows never overlap, since sh is at least 1.
            std::memcpy(d, d - ptrdiff_t(sh) * DStride, size_t(n) * 4);
            continue;
        }
        readPixels(d, S0 + ptrdiff_t(Sy + S.Top + (y - D.Top)) * SStride, Sx + S.Left, first);
        Integer filled = first;
        // With sw 10 and n 35 the filled part grows from 10 to 20 and then by 15 to 35. The copied
        // part ends at or before filled, so source and target do not overlap.
        while (filled < n) {
            // Whole tiles only, so that every copy starts on a tile boundary.
            const Integer chunk = std::min(filled / sw * sw, n - filled);
            std::memcpy(d + filled, d, size_t(chunk) * 4);
            filled += chunk;
        }
    }
}

// The upright partner of HSpan: source rows S0 to S1 fill target rows P to Q, in one stretched
// copy or in strips of s rows with the last one cropped. Each strip goes through Copy, so a
// difference in width is scaled.
void SkinCopier::VSpan(Integer S0, Integer S1, Integer SLeft, Integer SRight, Integer P, Integer Q, Integer DLeft,
                       Integer DRight, bool Stretch) const {
    const Integer s = S1 - S0;
    if (s <= 0 || Q <= P) return;
    if (Stretch) {
        Copy({DLeft, P, DRight, Q}, {SLeft, S0, SRight, S1});
        return;
    }
    for (Integer a = P; a < Q; a += s) {
        const Integer len = std::min(s, Q - a);
        Copy({DLeft, a, DRight, a + len}, {SLeft, S0, SRight, S0 + len});
    }
}

// Makes the whole bitmap black. It draws through the bitmap's own canvas, so it belongs before a
// copier is made; run later it would wipe the pieces already placed.
void SkinCopier::Clear(TBitmap* Bitmap) {
    if (!Bitmap->Empty()) PatBlt(Bitmap->Canvas()->Handle(), 0, 0, Bitmap->Width(), Bitmap->Height(), BLACKNESS);
}

namespace {

bool hasPicture(TBitmap* Picture) { return Picture && !Picture->Empty(); }

// The client part Cl of the skin rectangle into Area of the new image.
void fillClient(const SkinCopier& c, const TRect& Cl, const TRect& Area, bool StretchEffect,
                TkxStretchType StretchType) {
    const Integer ClW = RectWidth(Cl), ClH = RectHeight(Cl), NW = RectWidth(Area), NH = RectHeight(Area);
    // With no client to show or no room for it the area keeps what the caller put there.
    if (NW <= 0 || NH <= 0 || ClW <= 0 || ClH <= 0) return;
    if (!StretchEffect) {
        // Without stretching, the client part repeats in both directions at its own size, starting
        // at the area's top left corner.
        c.Tile(Area, Cl);
        return;
    }
    switch (StretchType) {
    case kxstHorz:
        // Strips of the client's width stretched to the area's height; cutting
        // a strip's width keeps the rows it would show.
        for (Integer x = Area.Left; x < Area.Right; x += ClW) {
            const Integer w = std::min(ClW, Area.Right - x);
            c.Copy({x, Area.Top, x + w, Area.Bottom}, {Cl.Left, Cl.Top, Cl.Left + w, Cl.Bottom});
        }
        break;
    case kxstVert:
        for (Integer y = Area.Top; y < Area.Bottom; y += ClH) {
            // Strips run down the area, each stretched to its full width. The last one is cropped
            // in source and target alike, so its scale matches the others.
            const Integer h = std::min(ClH, Area.Bottom - y);
            c.Copy({Area.Left, y, Area.Right, y + h}, {Cl.Left, Cl.Top, Cl.Right, Cl.Top + h});
        }
        break;
    default:
        // The remaining mode scales the client part in both directions in a single copy.
        c.Copy(Area, Cl);
        break;
    }
}

// Source span A .. B of S pixels kept at both ends in a new length N: the
// corner pieces and the edge between them cover 0 .. N without a gap.
using TkxSpan = std::pair<Integer, Integer>;

// With a source span of 5 to 15 out of 20 and a new length of 50, the new span must be 5 to 45:
// the start is kept, and 50 - 45 equals 20 - 15. A new length too short for both ends fails on
// NewA <= NewB.
bool spanCovers(Integer A, Integer B, Integer S, Integer NewA, Integer NewB, Integer N) {
    return 0 <= A && A < B && B <= S && NewA == A && N - NewB == S - B && NewA <= NewB;
}

// Spans [First, Second) that together hold 0 .. N without a gap (empty ones
// hold nothing); never for a negative N.
bool spansCover(std::initializer_list<TkxSpan> Spans, Integer N) {
    // Callers pass -1 when the source is not wholly available, which forces the answer no.
    if (N < 0) return false;
    std::vector<TkxSpan> v;
    for (const TkxSpan& p : Spans)
        if (p.second > p.first) v.push_back(p);
    // Once sorted by start, one sweep finds a gap. With 0 to 10, 10 to 30 and 30 to 40 the reach
    // grows to 40; if the middle span began at 12 the sweep would stop at 10.
    std::sort(v.begin(), v.end());
    Integer reached = 0;
    for (const TkxSpan& p : v) {
        if (p.first > reached) break;
        reached = std::max(reached, p.second);
    }
    return reached >= N;
}

// True when the nine parts cover every pixel of the new image, so that it
// need not be cleared first: consistent geometry inside the picture.
bool ninePartsCover(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, TBitmap* Picture,
                    const TRect& SkinRect, Integer W, Integer H, bool FillClient) {
    const Integer Sw = RectWidth(SkinRect), Sh = RectHeight(SkinRect);
    // Each condition stands for pixels that would otherwise stay unpainted. The client must be
    // filled, SkinRect must lie in the picture because outside pixels are skipped, and the new
    // borders must be as thick as the old ones. The four span tests check the top, bottom, left
    // and right edges in that order. A wrong no merely costs a clear, while a wrong yes would
    // leave old pixels in the image.
    return FillClient && RectWidth(Skin.ClRect) > 0 && RectHeight(Skin.ClRect) > 0 &&
           RectWidth(New.ClRect) > 0 && RectHeight(New.ClRect) > 0 && SkinRect.Left >= 0 &&
           SkinRect.Top >= 0 && SkinRect.Right <= Picture->Width() && SkinRect.Bottom <= Picture->Height() &&
           Skin.ClRect.Left >= 0 && Skin.ClRect.Top >= 0 && Skin.ClRect.Right <= Sw &&
           Skin.ClRect.Bottom <= Sh && New.ClRect.Left == Skin.ClRect.Left &&
           New.ClRect.Top == Skin.ClRect.Top && W - New.ClRect.Right == Sw - Skin.ClRect.Right &&
           H - New.ClRect.Bottom == Sh - Skin.ClRect.Bottom &&
           spanCovers(Skin.LTPoint.X, Skin.RTPoint.X, Sw, New.LTPoint.X, New.RTPoint.X, W) &&
           spanCovers(Skin.LBPoint.X, Skin.RBPoint.X, Sw, New.LBPoint.X, New.RBPoint.X, W) &&
           spanCovers(Skin.LTPoint.Y, Skin.LBPoint.Y, Sh, New.LTPoint.Y, New.LBPoint.Y, H) &&
           spanCovers(Skin.RTPoint.Y, Skin.RBPoint.Y, Sh, New.RTPoint.Y, New.RBPoint.Y, H);
}

} // namespace

// ---------------------------------------------------------------------------
// Nine-part images

void CreateSkinImage(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, TBitmap* Dest,
                     TBitmap* Picture, const TRect& SkinRect, Integer NewWidth, Integer NewHeight,
                     bool FillClient, const TkxStretchRules& Rules) {
    if (!Dest) return;
    // Sizing comes first because the copier takes the row addresses of the finished bitmap. Width
    // and height are then read back from Dest.
    Dest->SetSize(NewWidth, NewHeight);
    if (Dest->Empty()) return;
    const Integer Sw = RectWidth(SkinRect), Sh = RectHeight(SkinRect);
    const Integer W = Dest->Width(), H = Dest->Height();
    // When the opposite corner points share a column or row, or there is no picture, the caller
    // still gets an image of the asked size, filled with black.
    const bool drawn =
        Skin.RBPoint.X != Skin.LTPoint.X && Skin.RBPoint.Y != Skin.LTPoint.Y && hasPicture(Picture);
    // Clearing is left out when the pieces are known to hide all of it, since painting each pixel
    // twice would be wasted work.
    if (!drawn || !ninePartsCover(Skin, New, Picture, SkinRect, W, H, FillClient)) SkinCopier::Clear(Dest);
    if (!drawn) return;
    const SkinCopier c(Dest, Picture, SkinRect);

    // The four edges come first: top, bottom, left, right. Each runs between its two corner
    // points, and the corners follow, so where pieces meet or overlap the corner wins.
    c.HSpan(Skin.LTPoint.X, Skin.RTPoint.X, 0, Skin.ClRect.Top, New.LTPoint.X, New.RTPoint.X, 0,
            New.ClRect.Top, Rules.TopStretch);
    c.HSpan(Skin.LBPoint.X, Skin.RBPoint.X, Skin.ClRect.Bottom, Sh, New.LBPoint.X, New.RBPoint.X,
            New.ClRect.Bottom, H, Rules.BottomStretch);
    c.VSpan(Skin.LTPoint.Y, Skin.LBPoint.Y, 0, Skin.ClRect.Left, New.LTPoint.Y, New.LBPoint.Y, 0,
            New.ClRect.Left, Rules.LeftStretch);
    c.VSpan(Skin.RTPoint.Y, Skin.RBPoint.Y, Skin.ClRect.Right, Sw, New.RTPoint.Y, New.RBPoint.Y,
            New.ClRect.Right, W, Rules.RightStretch);

    // A corner may reach further along the edges than the border is thick. It is then an L, copied
    // as two rectangles: a piece along the top down to the client's top, and a piece at the side
    // from there to the corner point. The inside of the L is left to the client. When the corner
    // point lies on the client's top the second piece is empty and is skipped.
    c.Copy({0, 0, New.LTPoint.X, New.ClRect.Top}, {0, 0, Skin.LTPoint.X, Skin.ClRect.Top});
    c.Copy({0, New.ClRect.Top, New.ClRect.Left, New.LTPoint.Y},
           {0, Skin.ClRect.Top, Skin.ClRect.Left, Skin.LTPoint.Y});
    c.Copy({New.RTPoint.X, 0, W, New.ClRect.Top}, {Skin.RTPoint.X, 0, Sw, Skin.ClRect.Top});
    c.Copy({New.ClRect.Right, New.ClRect.Top, W, New.RTPoint.Y},
           {Skin.ClRect.Right, Skin.ClRect.Top, Sw, Skin.RTPoint.Y});
    // At the bottom left the side piece takes the outer corner block and the bottom piece starts
    // at the client's left edge, so the two do not overlap. At the bottom right it is the bottom
    // piece that holds the block.
    c.Copy({0, New.LBPoint.Y, New.ClRect.Left, H}, {0, Skin.LBPoint.Y, Skin.ClRect.Left, Sh});
    c.Copy({New.ClRect.Left, New.ClRect.Bottom, New.LBPoint.X, H},
           {Skin.ClRect.Left, Skin.ClRect.Bottom, Skin.LBPoint.X, Sh});
    c.Copy({New.RBPoint.X, New.ClRect.Bottom, W, H}, {Skin.RBPoint.X, Skin.ClRect.Bottom, Sw, Sh});
    c.Copy({New.ClRect.Right, New.RBPoint.Y, W, New.ClRect.Bottom},
           {Skin.ClRect.Right, Skin.RBPoint.Y, Sw, Skin.ClRect.Bottom});

    // The client comes last. When it is not asked for, its area stays black, as ninePartsCover
    // then says no and the image was cleared.
    if (FillClient) fillClient(c, Skin.ClRect, New.ClRect, Rules.StretchEffect, Rules.StretchType);
}

void CreateSkinImage(const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt,
                     const TRect& ClRect, const TPoint& NewLTPoint, const TPoint& NewRTPoint,
                     const TPoint& NewLBPoint, const TPoint& NewRBPoint, const TRect& NewClRect,
                     TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect, Integer NewWidth,
                     Integer NewHeight, bool FillClient, bool LeftStretch, bool TopStretch, bool RightStretch,
                     bool BottomStretch, bool StretchEffect, TkxStretchType StretchType) {
    // The braces fill the structures by position, so the order here must follow the order of their
    // fields; a swap of two points or two flags would still compile.
    CreateSkinImage({LTPt, RTPt, LBPt, RBPt, ClRect},
                    {NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect}, Dest, Picture, SkinRect,
                    NewWidth, NewHeight, FillClient,
                    {LeftStretch, TopStretch, RightStretch, BottomStretch, StretchEffect, StretchType});
}

void CreateSkinImageBS(const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt,
                       const TRect& ClRect, const TPoint& NewLTPoint, const TPoint& NewRTPoint,
                       const TPoint& NewLBPoint, const TPoint& NewRBPoint, const TRect& NewClRect, TBitmap* Dest,
                       TBitmap* Picture, const TRect& SkinRect, Integer NewWidth, Integer NewHeight, bool FillClient,
                       bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch, bool StretchEffect,
                       TkxStretchType StretchType) {
    // The same call as in the overload of CreateSkinImage with loose points, so both give the same
    // image for the same arguments.
    CreateSkinImage({LTPt, RTPt, LBPt, RBPt, ClRect},
                    {NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect}, Dest, Picture, SkinRect,
                    NewWidth, NewHeight, FillClient,
                    {LeftStretch, TopStretch, RightStretch, BottomStretch, StretchEffect, StretchType});
}

void CreateSkinImage2(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, TBitmap* Dest,
                      TBitmap* Picture, const TRect& SkinRect, Integer NewWidth, Integer NewHeight,
                      bool FillClient, const TkxStretchRules& Rules) {
    // Open on the right: New's right points and the right edge's rule play no part.
    if (!Dest) return;
    Dest->SetSize(NewWidth, NewHeight);
    if (Dest->Empty()) return;
    // No coverage test is made here, so the image is cleared each time.
    SkinCopier::Clear(Dest);
    if (Skin.RBPoint.X == Skin.LTPoint.X || Skin.RBPoint.Y == Skin.LTPoint.Y || !hasPicture(Picture)) return;
    const Integer Sh = RectHeight(SkinRect);
    const Integer W = Dest->Width(), H = Dest->Height();
    const SkinCopier c(Dest, Picture, SkinRect);

    // The top and bottom edges run on to the image's full width, because no right corner will
    // cover the end. The source still stops at the right corner points, so corner pixels are not
    // repeated.
    c.HSpan(Skin.LTPoint.X, Skin.RTPoint.X, 0, Skin.ClRect.Top, New.LTPoint.X, W, 0, New.ClRect.Top,
            Rules.TopStretch);
    c.HSpan(Skin.LBPoint.X, Skin.RBPoint.X, Skin.ClRect.Bottom, Sh, New.LBPoint.X, W, New.ClRect.Bottom, H,
            Rules.BottomStretch);
    c.VSpan(Skin.LTPoint.Y, Skin.LBPoint.Y, 0, Skin.ClRect.Left, New.LTPoint.Y, New.LBPoint.Y, 0,
            New.ClRect.Left, Rules.LeftStretch);

    // Just the two left corners follow, each again as an L of two pieces.
    c.Copy({0, 0, New.LTPoint.X, New.ClRect.Top}, {0, 0, Skin.LTPoint.X, Skin.ClRect.Top});
    c.Copy({0, New.ClRect.Top, New.ClRect.Left, New.LTPoint.Y},
           {0, Skin.ClRect.Top, Skin.ClRect.Left, Skin.LTPoint.Y});
    c.Copy({0, New.LBPoint.Y, New.ClRect.Left, H}, {0, Skin.LBPoint.Y, Skin.ClRect.Left, Sh});
    c.Copy({New.ClRect.Left, New.ClRect.Bottom, New.LBPoint.X, H},
           {Skin.ClRect.Left, Skin.ClRect.Bottom, Skin.LBPoint.X, Sh});

    // The client area reaches to the right end of the image, not to New's client edge: with a
    // width of 100 and a left border of 5 it spans 5 to 100.
    if (FillClient)
        fillClient(c, Skin.ClRect, {New.ClRect.Left, New.ClRect.Top, W, New.ClRect.Bottom},
                   Rules.StretchEffect, Rules.StretchType);
}

void CreateSkinImage2(const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt,
                      const TRect& ClRect, const TPoint& NewLTPoint, const TPoint& NewRTPoint,
                      const TPoint& NewLBPoint, const TPoint& NewRBPoint, const TRect& NewClRect,
                      TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect, Integer NewWidth,
                      Integer NewHeight, bool FillClient, bool LeftStretch, bool TopStretch,
                      bool RightStretch, bool BottomStretch, bool StretchEffect, TkxStretchType StretchType) {
    // Packs the arguments by position for the version above. The new right points travel along
    // although they have no effect there.
    CreateSkinImage2({LTPt, RTPt, LBPt, RBPt, ClRect},
                     {NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect}, Dest, Picture, SkinRect,
                     NewWidth, NewHeight, FillClient,
                     {LeftStretch, TopStretch, RightStretch, BottomStretch, StretchEffect, StretchType});
}

void CreateStretchImage(TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect, const TRect& ClRect, bool FillClient) {
    if (!Dest) return;
    // The target's present size is the size asked for, so the caller sets it beforehand; a target
    // without size stays empty.
    const Integer W = Dest->Width(), H = Dest->Height();
    // The geometry is derived from the client rectangle alone and then placed into the target's
    // size, so the caller need not give corner points. The rules ask for stretching and not for
    // repeating.
    const TkxNinePartGeometry skin = TkxNinePartGeometry::AroundClient(ClRect);
    CreateSkinImage(skin, skin.Place(SkinRect, W, H), Dest, Picture, SkinRect, W, H, FillClient,
                    TkxStretchRules::Stretched());
}

// ---------------------------------------------------------------------------
// Three-part images

namespace {

// Says which end pieces of a horizontal image are drawn. A missing end gives its room to the
// middle.
enum ThreePartEnds { tpBoth, tpLeftOnly, tpNone };

// Builds an image from a left end, a middle and a right end. With a skin 30 wide, both offsets 5
// and a new width of 100, the ends take 0 to 5 and 95 to 100. The 20 pixels between them fill 5 to
// 95: stretched, or as four whole strips and one cropped to 10.
void horizontalImage(Integer LeftOffset, Integer RightOffset, TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect,
                     Integer NewWidth, bool StretchMiddle, ThreePartEnds Ends) {
    if (!Dest) return;
    const Integer Sw = RectWidth(SkinRect), Sh = RectHeight(SkinRect);
    // The height comes from the skin, so nothing is scaled from top to bottom.
    Dest->SetSize(NewWidth, Sh);
    if (Dest->Empty()) return;
    SkinCopier::Clear(Dest);
    if (!hasPicture(Picture)) return;
    const Integer W = Dest->Width(), H = Dest->Height();
    const SkinCopier c(Dest, Picture, SkinRect);
    Integer from = LeftOffset, to = W - RightOffset;
    if (Ends == tpLeftOnly) to = W;
    // Without ends the middle takes the whole width; with the left end alone it starts after that
    // end and runs to the right edge.
    if (Ends == tpNone) from = 0, to = W;
    if (Ends != tpNone && LeftOffset != 0) c.Copy({0, 0, LeftOffset, H}, {0, 0, LeftOffset, Sh});
    if (Ends == tpBoth && RightOffset != 0) c.Copy({W - RightOffset, 0, W, H}, {Sw - RightOffset, 0, Sw, Sh});
    // The source of the middle leaves out both ends in all three variants, so an open side shows
    // middle pixels and not a cut end.
    c.HSpan(LeftOffset, Sw - RightOffset, 0, Sh, from, to, 0, H, StretchMiddle);
}

} // namespace

void CreateHSkinImage(Integer LeftOffset, Integer RightOffset, TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect,
                      Integer NewWidth, Integer NewHeight, bool StretchMiddle) {
    (void)NewHeight;
    // NewHeight has no effect: the height of SkinRect decides.
    horizontalImage(LeftOffset, RightOffset, Dest, Picture, SkinRect, NewWidth, StretchMiddle, tpBoth);
}

void CreateHSkinImage2(Integer LeftOffset, Integer RightOffset, TBitmap* Dest, TBitmap* Picture,
                       const TRect& SkinRect, Integer NewWidth, Integer NewHeight, bool StretchMiddle) {
    (void)NewHeight;
    // The right end is left open, though RightOffset still counts, as it marks where the middle
    // stops in the skin.
    horizontalImage(LeftOffset, RightOffset, Dest, Picture, SkinRect, NewWidth, StretchMiddle, tpLeftOnly);
}

void CreateHSkinImage3(Integer LeftOffset, Integer RightOffset, TBitmap* Dest, TBitmap* Picture,
                       const TRect& SkinRect, Integer NewWidth, Integer NewHeight, bool StretchMiddle) {
    (void)NewHeight;
    // Both offsets serve only to find the middle in the skin; neither end is painted.
    horizontalImage(LeftOffset, RightOffset, Dest, Picture, SkinRect, NewWidth, StretchMiddle, tpNone);
}

void CreateVSkinImage(Integer TopOffset, Integer BottomOffset, TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect,
                      Integer NewWidth, Integer NewHeight, bool StretchMiddle) {
    (void)NewWidth;
    if (!Dest) return;
    const Integer Sw = RectWidth(SkinRect), Sh = RectHeight(SkinRect);
    // The width comes from the skin and NewWidth has no effect, the reverse of the horizontal
    // images.
    Dest->SetSize(Sw, NewHeight);
    if (Dest->Empty()) return;
    SkinCopier::Clear(Dest);
    if (!hasPicture(Picture)) return;
    const Integer W = Dest->Width(), H = Dest->Height();
    const SkinCopier c(Dest, Picture, SkinRect);
    if (TopOffset != 0) c.Copy({0, 0, W, TopOffset}, {0, 0, Sw, TopOffset});
    // The foot is measured from the bottom in both images, so it keeps its height whatever the new
    // height is.
    if (BottomOffset != 0) c.Copy({0, H - BottomOffset, W, H}, {0, Sh - BottomOffset, Sw, Sh});
    // The middle fills what the head and foot leave: with offsets of 5 and a new height of 100 it
    // covers rows 5 to 95.
    c.VSpan(TopOffset, Sh - BottomOffset, 0, Sw, TopOffset, H - BottomOffset, 0, W, StretchMiddle);
}

// ---------------------------------------------------------------------------
// Background from the client part

void CreateSkinBG(const TRect& ClRect, const TRect& NewClRect, TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect,
                  Integer NewWidth, Integer NewHeight, bool StretchEffect, TkxStretchType StretchType) {
    if (!Dest) return;
    Dest->SetSize(NewWidth, NewHeight);
    if (Dest->Empty()) return;
    // The pieces may leave a border round NewClRect, so the image is cleared first; it stays black
    // when a rectangle or the picture is empty.
    SkinCopier::Clear(Dest);
    const Integer NW = RectWidth(NewClRect), NH = RectHeight(NewClRect);
    const Integer ClW = RectWidth(ClRect), ClH = RectHeight(ClRect);
    if (NW <= 0 || NH <= 0 || ClW <= 0 || ClH <= 0 || !hasPicture(Picture)) return;
    const SkinCopier c(Dest, Picture, SkinRect);
    if (!StretchEffect) {
        // The tiles start at the image's own origin, and here just the size of NewClRect counts.
        // The stretched cases below also use its position.
        fillClient(c, ClRect, {0, 0, NW, NH}, false, kxstFull);
        return;
    }
    switch (StretchType) {
    case kxstHorz:
        // The extra round covers the remainder: with NW 50 and ClW 20 the strips start at 0, 20
        // and 40. They keep their full width, so the last may run past the area up to the bitmap's
        // edge.
        for (Integer k = 0; k <= NW / ClW; ++k) {
            const Integer x = NewClRect.Left + k * ClW;
            c.Copy({x, NewClRect.Top, x + ClW, NewClRect.Bottom}, ClRect);
        }
        break;
    case kxstVert:
        // The same count downwards, with whole strips of the client's height stretched to the
        // width of the area.
        for (Integer j = 0; j <= NH / ClH; ++j) {
            const Integer y = NewClRect.Top + j * ClH;
            c.Copy({NewClRect.Left, y, NewClRect.Right, y + ClH}, ClRect);
        }
        break;
    default:
        c.Copy(NewClRect, ClRect);
        break;
    }
}

// ---------------------------------------------------------------------------
// Border strips

void CreateSkinBorderImages(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New,
                            TBitmap* LeftImage, TBitmap* TopImage, TBitmap* RightImage, TBitmap* BottomImage,
                            TBitmap* Picture, const TRect& SkinRect, Integer NewWidth, Integer NewHeight,
                            const TkxStretchRules& Rules) {
    // Without a picture the four strips keep their size and contents.
    if (!hasPicture(Picture)) return;
    const Integer Sw = RectWidth(SkinRect), Sh = RectHeight(SkinRect);
    // The strips are as thick as the borders round the new client: with NewHeight 100 and the
    // client's bottom at 95, B is 5.
    const Integer T = New.ClRect.Top, B = NewHeight - New.ClRect.Bottom, L = New.ClRect.Left,
                  R = NewWidth - New.ClRect.Right;
    // A strip whose copies fill it from the picture needs no clearing first:
    // each copy covers its whole destination when its source lies inside.
    // Every strip is so covered or cleared whole, so a strip given a new size
    // keeps no old pixels and is not whitened first.
    const bool inPicture = SkinRect.Left >= 0 && SkinRect.Top >= 0 && SkinRect.Right <= Picture->Width() &&
                           SkinRect.Bottom <= Picture->Height();
    auto clearUnlessCovered = [&](TBitmap* Strip, std::initializer_list<TkxSpan> Spans, Integer N) {
        if (!inPicture || !spansCover(Spans, N)) SkinCopier::Clear(Strip);
    };
    // The spans of a top or bottom strip's copies: the edge between the
    // corners, and each corner whose piece of the picture is not empty.
    auto edgeSpans = [&](TBitmap* Strip, const TPoint& A, const TPoint& Bp, const TPoint& NewA, const TPoint& NewB,
                         bool Stretch, bool RowsInside) {
        // The copies read columns from the skin's left end to its right end, so corner points
        // outside it mean that some target pixels may get no source. The length then goes in as -1
        // and the strip is cleared.
        const bool inside = RowsInside && A.X >= 0 && Bp.X <= Sw;
        // A repeated edge is laid over the full width and covers the strip by itself. A stretched
        // one lies between the corners and needs their spans to close the ends.
        clearUnlessCovered(Strip,
                           {Stretch ? TkxSpan{NewA.X, NewB.X} : TkxSpan{0, NewWidth},
                            A.X > 0 ? TkxSpan{0, NewA.X} : TkxSpan{},
                            Bp.X < Sw ? TkxSpan{NewB.X, NewWidth} : TkxSpan{}},
                           inside ? NewWidth : -1);
    };

    // A strip is skipped when the caller passes none, when its border has no thickness, or when
    // the skin has no edge pixels between the corners. It then keeps its old size, which counts in
    // Hs below.
    if (TopImage && NewWidth > 0 && T > 0 && Skin.RTPoint.X - Skin.LTPoint.X > 0) {
        TopImage->SetSizeToOverwrite(NewWidth, T);
        edgeSpans(TopImage, Skin.LTPoint, Skin.RTPoint, New.LTPoint, New.RTPoint, Rules.TopStretch, T <= Sh);
        // Made after sizing and clearing, since it holds the strip's row addresses; it is
        // destroyed before the next strip begins.
        const SkinCopier c(TopImage, Picture, SkinRect);
        if (Rules.TopStretch)
            c.HSpan(Skin.LTPoint.X, Skin.RTPoint.X, 0, T, New.LTPoint.X, New.RTPoint.X, 0, T, true);
        else
            c.HSpan(Skin.LTPoint.X, Skin.RTPoint.X, 0, T, 0, NewWidth, 0, T, false);
        // The corners come after the edge, because a repeated edge also runs underneath them. The
        // strip is as high as the border, so the part of a corner below it is left to the side
        // strips.
        c.Copy({0, 0, New.LTPoint.X, T}, {0, 0, Skin.LTPoint.X, T});
        c.Copy({New.RTPoint.X, 0, NewWidth, T}, {Skin.RTPoint.X, 0, Sw, T});
    }
    if (BottomImage && NewWidth > 0 && B > 0 && Skin.RBPoint.X - Skin.LBPoint.X > 0) {
        // The source rows are the lowest B rows of the skin, Sh - B to Sh, while the strip itself
        // counts from 0.
        BottomImage->SetSizeToOverwrite(NewWidth, B);
        edgeSpans(BottomImage, Skin.LBPoint, Skin.RBPoint, New.LBPoint, New.RBPoint, Rules.BottomStretch, B <= Sh);
        const SkinCopier c(BottomImage, Picture, SkinRect);
        if (Rules.BottomStretch)
            c.HSpan(Skin.LBPoint.X, Skin.RBPoint.X, Sh - B, Sh, New.LBPoint.X, New.RBPoint.X, 0, B, true);
        else
            c.HSpan(Skin.LBPoint.X, Skin.RBPoint.X, Sh - B, Sh, 0, NewWidth, 0, B, false);
        c.Copy({0, 0, New.LBPoint.X, B}, {0, Sh - B, Skin.LBPoint.X, Sh});
        c.Copy({New.RBPoint.X, 0, NewWidth, B}, {Skin.RBPoint.X, Sh - B, Sw, Sh});
    }

    // The side strips fill the height between the other two, read from the bitmaps themselves, so
    // those must be built first. With NewHeight 100, a top of 20 and a bottom of 5, Hs is 75. A
    // strip that was not passed takes no height.
    const Integer Hs = NewHeight - (TopImage ? TopImage->Height() : 0) - (BottomImage ? BottomImage->Height() : 0);
    // A side strip's row 0 lies at the top of the client.
    auto sideStrip = [&](TBitmap* Strip, Integer Width, Integer SLeft, Integer SRight, Integer Top, Integer Bottom,
                         bool Stretch) {
        Strip->SetSizeToOverwrite(Width, Hs);
        // These are the ends of the L-shaped corners that reach beside the client. With the skin's
        // client top at 20 and the corner point at 26, above is 6, and rows 0 to 6 come from skin
        // rows 20 to 26.
        const Integer above = Top - Skin.ClRect.Top, below = Skin.ClRect.Bottom - Bottom;
        // The source columns and rows must lie inside the skin; otherwise -1 is passed as the
        // length and the strip is cleared.
        const bool inside = SLeft >= 0 && SLeft < SRight && SRight <= Sw && Top >= 0 && Bottom <= Sh &&
                            Skin.ClRect.Top >= 0 && Skin.ClRect.Bottom <= Sh;
        clearUnlessCovered(Strip,
                           {Stretch ? TkxSpan{above, Hs - below} : TkxSpan{0, Hs},
                            above > 0 ? TkxSpan{0, above} : TkxSpan{},
                            below > 0 ? TkxSpan{Hs - below, Hs} : TkxSpan{}},
                           inside ? Hs : -1);
        const SkinCopier c(Strip, Picture, SkinRect);
        // As with the top strip, a stretched edge lies between the corner ends, while a repeated
        // one starts at row 0 and is painted over at both ends afterwards.
        if (Stretch) c.VSpan(Top, Bottom, SLeft, SRight, above, Hs - below, 0, Width, true);
        else c.VSpan(Top, Bottom, SLeft, SRight, 0, Hs, 0, Width, false);
        if (above > 0) c.Copy({0, 0, Width, above}, {SLeft, Skin.ClRect.Top, SRight, Top});
        if (below > 0) c.Copy({0, Hs - below, Width, Hs}, {SLeft, Bottom, SRight, Skin.ClRect.Bottom});
    };
    // The left strip uses L both as its width and as the number of skin columns read, so its
    // pixels are not scaled sideways. The right one reads from the skin's client edge to its end
    // and fits that into R.
    if (LeftImage && L > 0 && Hs > 0 && Skin.LBPoint.Y - Skin.LTPoint.Y > 0)
        sideStrip(LeftImage, L, 0, L, Skin.LTPoint.Y, Skin.LBPoint.Y, Rules.LeftStretch);
    if (RightImage && R >= 1 && Hs >= 1 && Skin.RBPoint.Y - Skin.RTPoint.Y >= 1)
        sideStrip(RightImage, R, Skin.ClRect.Right, Sw, Skin.RTPoint.Y, Skin.RBPoint.Y, Rules.RightStretch);
}

void CreateSkinBorderImages(const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt,
                            const TRect& ClRect, const TPoint& NewLTPoint, const TPoint& NewRTPoint,
                            const TPoint& NewLBPoint, const TPoint& NewRBPoint, const TRect& NewClRect,
                            TBitmap* LeftImage, TBitmap* TopImage, TBitmap* RightImage, TBitmap* BottomImage,
                            TBitmap* Picture, const TRect& SkinRect, Integer NewWidth, Integer NewHeight,
                            bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch) {
    // The last two rule fields concern the client, which border strips do not paint, so fixed
    // values stand in for them.
    CreateSkinBorderImages({LTPt, RTPt, LBPt, RBPt, ClRect},
                           {NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect}, LeftImage, TopImage,
                           RightImage, BottomImage, Picture, SkinRect, NewWidth, NewHeight,
                           {LeftStretch, TopStretch, RightStretch, BottomStretch, false, kxstFull});
}

// ---------------------------------------------------------------------------
// Glyph strips

void DrawGlyph(TCanvas* Canvas, Integer X, Integer Y, TBitmap* Glyph, Integer NumGlyphs, Integer GlyphNum) {
    if (!Canvas || !Glyph || Glyph->Empty() || NumGlyphs < 1) return;
    // The cells lie side by side at equal width. The division rounds down, so a strip 50 wide with
    // 3 cells has cells of 16 and leaves 2 columns unused.
    const Integer cw = Glyph->Width() / NumGlyphs, h = Glyph->Height();
    // Cells are numbered from 1; a number outside the strip draws nothing. The width is 0 when
    // there are more cells than columns.
    if (cw <= 0 || GlyphNum < 1 || GlyphNum > NumGlyphs) return;
    TBitmap cell;
    cell.SetSize(cw, h);
    // Cell 3 at a width of 16 starts at column 32. It gets a bitmap of its own, so that
    // transparency is switched on for the copy and the caller's strip keeps its setting.
    BitBlt(cell.Canvas()->Handle(), 0, 0, cw, h, Glyph->Canvas()->Handle(), (GlyphNum - 1) * cw, 0, SRCCOPY);
    cell.SetTransparent(true);
    Canvas->Draw(X, Y, &cell);
}

} // namespace kx
