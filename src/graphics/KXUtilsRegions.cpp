#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "graphics/KXUtilsImages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// ---------------------------------------------------------------------------
// 24-bit copy of a bitmap

TFBitmap::TFBitmap(HBITMAP HBmp) {
    BITMAP bm{};
    if (!HBmp || GetObject(HBmp, sizeof(bm), &bm) == 0) throw EInvalidGraphic("Invalid bitmap handle");
    Width = bm.bmWidth;
    Height = std::abs(bm.bmHeight);
    if (Width < 1 || Height < 1) throw EInvalidGraphic("Invalid bitmap size");
    bmHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmHeader.biWidth = Width;
    bmHeader.biHeight = -Height;
    bmHeader.biPlanes = 1;
    bmHeader.biBitCount = 24;
    bmHeader.biCompression = BI_RGB;
    bmInfo.bmiHeader = bmHeader;
    void* bits = nullptr;
    Handle = CreateDIBSection(nullptr, &bmInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!Handle || !bits) {
        if (Handle) DeleteObject(Handle);
        throw EInvalidGraphic("Cannot copy the bitmap");
    }
    Bits = static_cast<Byte*>(bits);
    HDC screen = CreateCompatibleDC(nullptr);
    BITMAPINFO info = bmInfo;
    GetDIBits(screen, HBmp, 0, UINT(Height), Bits, &info, DIB_RGB_COLORS);
    DeleteDC(screen);
    Initialize();
}

void TFBitmap::Initialize() {
    Gap = Width % 4;
    RowInc = 3 * Width + Gap;
    Size = RowInc * Height;
    Pixels.resize(size_t(Height));
    for (Integer y = 0; y < Height; ++y) Pixels[size_t(y)] = Bits + ptrdiff_t(y) * RowInc;
    hDC = CreateCompatibleDC(nullptr);
    if (hDC) SelectObject(hDC, Handle);
}

TFBitmap::~TFBitmap() {
    if (hDC) DeleteDC(hDC);
    if (Handle) DeleteObject(Handle);
}

// ---------------------------------------------------------------------------
// Regions from masks

namespace {

// The runs of black pixels (colour bytes all zero) of one row of 24-bit
// (Bytes = 3) or 32-bit pixels, whose fourth byte is not colour.
template <int Bytes>
void blackRuns(const Byte* p, Integer w, Integer y, std::vector<RECT>& rects) {
    auto black = [p](Integer x) { return (p[Bytes * x] | p[Bytes * x + 1] | p[Bytes * x + 2]) == 0; };
    const Byte* end = p + Bytes * size_t(w);
    Integer x = 0;
    while (x < w) {
        if constexpr (Bytes == 3) {
            // A black pixel starts with a zero byte: jump to the next one.
            const Byte* from = p + Bytes * size_t(x);
            const Byte* z = static_cast<const Byte*>(std::memchr(from, 0, size_t(end - from)));
            if (!z) break;
            x = Integer((z - p) / Bytes);
        } else {
            // The fourth byte is often zero, so zero bytes say nothing here.
            while (x < w && !black(x)) ++x;
            if (x == w) break;
        }
        if (!black(x)) {
            ++x;
            continue;
        }
        Integer e = x + 1;
        // Eight black pixels are 24 zero bytes, or zero colour bytes in 32.
        uint64_t q[4];
        constexpr uint64_t colour = Bytes == 3 ? ~uint64_t{0} : 0x00FFFFFF00FFFFFFull;
        while (e + 8 <= w) {
            std::memcpy(q, p + Bytes * size_t(e), Bytes * 8);
            if ((q[0] | q[1] | q[2] | (Bytes == 4 ? q[3] : 0)) & colour) break;
            e += 8;
        }
        while (e < w && black(e)) ++e;
        rects.push_back({x, y, e, y + 1});
        x = e;
    }
}

} // namespace

Integer CreateRgnFromBmp(TBitmap* Mask, Integer X, Integer Y, RGNDATA*& RgnData) {
    if (!Mask || Mask->Empty() || !Mask->Handle()) return 0;
    std::vector<RECT> rects;
    const Integer w = Mask->Width(), h = Mask->Height();
    const TPixelFormat format = Mask->PixelFormat();
    // 24- and 32-bit masks are scanned where they are; others through a
    // 24-bit copy, which is what reading them costs.
    if (format == pf24bit || format == pf32bit) {
        for (Integer y = 0; y < h; ++y) {
            const auto* p = static_cast<const Byte*>(Mask->ScanLine(y));
            if (format == pf24bit) blackRuns<3>(p, w, y, rects);
            else blackRuns<4>(p, w, y, rects);
        }
    } else {
        TFBitmap copy(Mask->Handle());
        for (Integer y = 0; y < copy.Height; ++y) blackRuns<3>(copy.Pixels[size_t(y)], copy.Width, y, rects);
    }
    for (RECT& r : rects) r = r.Offset(X, Y);
    const size_t bytes = sizeof(RGNDATAHEADER) + sizeof(RECT) * rects.size();
    if (bytes > size_t(0x7FFFFFFF)) return 0;
    void* block = std::calloc(1, bytes);
    if (!block) throw EOutOfMemory("Out of memory");
    auto* data = static_cast<RGNDATA*>(block);
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = DWORD(rects.size());
    data->rdh.nRgnSize = 0;
    data->rdh.rcBound = {X, Y, X + w, Y + h};
    if (!rects.empty()) std::memcpy(data->Buffer, rects.data(), sizeof(RECT) * rects.size());
    RgnData = data;
    return Integer(bytes);
}

namespace {

HRGN regionOf(TBitmap* Mask, Integer X, Integer Y) {
    RGNDATA* data = nullptr;
    const Integer size = CreateRgnFromBmp(Mask, X, Y, data);
    if (size == 0) return nullptr;
    HRGN rgn = ExtCreateRegion(nullptr, DWORD(size), data);
    std::free(data);
    return rgn;
}

// A mask copy: one to one, nothing for empty rectangles.
void maskCopy(TBitmap* Dst, TBitmap* Src, const TRect& D, const TRect& S) {
    if (D.Right <= D.Left || D.Bottom <= D.Top || S.Right <= S.Left || S.Bottom <= S.Top) return;
    StretchBlt(Dst->Canvas()->Handle(), D.Left, D.Top, D.Right - D.Left, D.Bottom - D.Top, Src->Canvas()->Handle(),
               S.Left, S.Top, S.Right - S.Left, S.Bottom - S.Top, SRCCOPY);
}

// Mask pixels no copy reaches stay outside the region.
void fillOutside(TBitmap* Strip) {
    if (!Strip->Empty()) PatBlt(Strip->Canvas()->Handle(), 0, 0, Strip->Width(), Strip->Height(), WHITENESS);
}

} // namespace

void CreateSkinSimplyRegion(HRGN& Rgn, TBitmap* Mask) { Rgn = regionOf(Mask, 0, 0); }

void CreateSkinMask(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, TBitmap* Mask,
                    TBitmap* TopImage, TBitmap* LeftImage, TBitmap* RightImage, TBitmap* BottomImage,
                    Integer NewWidth) {
    if (!Mask || Mask->Empty()) return;
    const Integer Mw = Mask->Width(), Mh = Mask->Height();
    const Integer T = Skin.ClRect.Top, Hc = RectHeight(New.ClRect), Rw = Mw - Skin.ClRect.Right,
                  B = Mh - Skin.ClRect.Bottom;

    // A side strip: mask columns SLeft .. SRight, rows Top .. Bottom tiled
    // from the strip's top, then the fixed parts above and below them.
    auto sideStrip = [&](TBitmap* Strip, Integer SLeft, Integer SRight, Integer Top, Integer Bottom) {
        const Integer w = SRight - SLeft;
        Strip->SetSize(w, Hc);
        fillOutside(Strip);
        const Integer step = Bottom - Top;
        if (step > 0)
            for (Integer y = 0; y < Hc; y += step)
                maskCopy(Strip, Mask, {0, y, w, y + std::min(step, Hc - y)},
                         {SLeft, Top, SRight, Top + std::min(step, Hc - y)});
        if (Top - T > 0) maskCopy(Strip, Mask, {0, 0, w, Top - T}, {SLeft, T, SRight, Top});
        if (Skin.ClRect.Bottom - Bottom > 0)
            maskCopy(Strip, Mask, {0, Hc - (Skin.ClRect.Bottom - Bottom), w, Hc},
                     {SLeft, Bottom, SRight, Skin.ClRect.Bottom});
    };
    // A band: mask rows STop .. SBottom with columns S0 .. S1 tiled over P .. Q.
    auto band = [&](TBitmap* Strip, Integer STop, Integer SBottom, Integer S0, Integer S1, Integer P, Integer Q,
                    Integer LeftEnd, Integer RightFrom, Integer NewRightFrom) {
        const Integer h = SBottom - STop;
        Strip->SetSize(NewWidth, h);
        fillOutside(Strip);
        const Integer step = S1 - S0;
        if (step > 0)
            for (Integer x = P; x < Q; x += step)
                maskCopy(Strip, Mask, {x, 0, x + std::min(step, Q - x), h},
                         {S0, STop, S0 + std::min(step, Q - x), SBottom});
        maskCopy(Strip, Mask, {0, 0, LeftEnd, h}, {0, STop, LeftEnd, SBottom});
        maskCopy(Strip, Mask, {NewRightFrom, 0, NewWidth, h}, {RightFrom, STop, Mw, SBottom});
    };

    if (LeftImage && Skin.ClRect.Left > 0 && Hc > 0)
        sideStrip(LeftImage, 0, Skin.ClRect.Left, Skin.LTPoint.Y, Skin.LBPoint.Y);
    if (RightImage && Rw > 0 && Hc > 0)
        sideStrip(RightImage, Skin.ClRect.Right, Mw, Skin.RTPoint.Y, Skin.RBPoint.Y);
    if (TopImage && NewWidth > 0 && T > 0)
        band(TopImage, 0, T, Skin.LTPoint.X, Skin.RTPoint.X, New.LTPoint.X, New.RTPoint.X, Skin.LTPoint.X,
             Skin.RTPoint.X, New.RTPoint.X);
    if (BottomImage && NewWidth >= 1 && B >= 1)
        band(BottomImage, Skin.ClRect.Bottom, Mh, Skin.LBPoint.X, Skin.RBPoint.X, New.LBPoint.X,
             New.RBPoint.X, Skin.LBPoint.X, Skin.RBPoint.X, New.RBPoint.X);
}

void CreateSkinMask(const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt,
                    const TRect& ClRect, const TPoint& NewLTPoint, const TPoint& NewRTPoint,
                    const TPoint& NewLBPoint, const TPoint& NewRBPoint, const TRect& NewClRect, TBitmap* Mask,
                    TBitmap* TopImage, TBitmap* LeftImage, TBitmap* RightImage, TBitmap* BottomImage,
                    Integer NewWidth, Integer NewHeight) {
    (void)NewHeight;
    CreateSkinMask({LTPt, RTPt, LBPt, RBPt, ClRect},
                   {NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect}, Mask, TopImage, LeftImage,
                   RightImage, BottomImage, NewWidth);
}

void CreateSkinRegion(HRGN& Rgn, const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New,
                      TBitmap* Mask, Integer NewWidth) {
    Rgn = nullptr;
    if (New.RTPoint.X < New.LTPoint.X || New.LBPoint.Y < New.LTPoint.Y) return;
    TBitmap top, left, right, bottom;
    CreateSkinMask(Skin, New, Mask, &top, &left, &right, &bottom, NewWidth);
    HRGN parts[4] = {regionOf(&top, 0, 0), regionOf(&bottom, 0, New.ClRect.Bottom),
                     regionOf(&left, 0, New.ClRect.Top), regionOf(&right, New.ClRect.Right, New.ClRect.Top)};
    if (!IsNullRect(New.ClRect)) {
        Rgn = CreateRectRgnIndirect(&New.ClRect);
        for (HRGN p : parts)
            if (p) CombineRgn(Rgn, Rgn, p, RGN_OR);
    }
    for (HRGN p : parts)
        if (p) DeleteObject(p);
}

void CreateSkinRegion(HRGN& Rgn, const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt,
                      const TPoint& RBPt, const TRect& ClRect, const TPoint& NewLTPoint,
                      const TPoint& NewRTPoint, const TPoint& NewLBPoint, const TPoint& NewRBPoint,
                      const TRect& NewClRect, TBitmap* Mask, Integer NewWidth, Integer NewHeight) {
    (void)NewHeight;
    CreateSkinRegion(Rgn, {LTPt, RTPt, LBPt, RBPt, ClRect},
                     {NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect}, Mask, NewWidth);
}

} // namespace kx
