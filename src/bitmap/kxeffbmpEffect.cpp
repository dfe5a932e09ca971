/*
 * Creates 24-bit effect bitmaps on top of a DIB section, draws and copies them, and blends or
 * slides one image into another. The constructor and both factory functions go through
 * createSection, which sets the size, header and pixel memory that the rest relies on. A
 * transition checks its partner, limits Kf to 0 .. 1 and brings pixels of BMP into this bitmap.
 * The result replaces the starting pixels, so repeated calls build on each other; a series of
 * frames from one image needs a fresh copy for each.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "bitmap/kxeffbmpEffectsInternal.h"

namespace kx {

// ---------------------------------------------------------------------------
// Construction

void TkxEffectBmp::createSection(Integer cx, Integer cy) {
    // Rows of up to 3 x 2^28 bytes, and never more than 1 GiB of pixels.
    if (cx < 1 || cy < 1 || cx > (1 << 28) || int64_t(3) * cx * cy > (int64_t(1) << 30))
        throw EInvalidGraphic("Invalid effect bitmap size");
    Width = cx;
    Height = cy;
    // Padding adds at most a third (a 3-byte row becomes 4), so with the limit of 2^30 pixel bytes
    // the total still fits a 32-bit Integer.
    Size = RowStride() * Height;
    BmpHeader = {};
    BmpHeader.biSize = sizeof(BITMAPINFOHEADER);
    BmpHeader.biWidth = Width;
    // A negative height makes the section top-down, so row 0 comes first in memory, as GetLine
    // expects.
    BmpHeader.biHeight = -Height;
    BmpHeader.biPlanes = 1;
    BmpHeader.biBitCount = 24;
    BmpHeader.biCompression = BI_RGB;
    BmpInfo = {};
    BmpInfo.bmiHeader = BmpHeader;
    void* bits = nullptr;
    Handle = CreateDIBSection(nullptr, &BmpInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!Handle || !bits) {
        if (Handle) DeleteObject(Handle);
        // Cleared before the throw: CreateFromhWnd and CreateCopy already own a finished object,
        // whose destructor runs and would delete the handle a second time.
        Handle = nullptr;
        throw EInvalidGraphic("Cannot create the effect bitmap");
    }
    Bits = bits;
    std::memset(Bits, 0, size_t(Size));
}

TkxEffectBmp::TkxEffectBmp(Integer cx, Integer cy) { createSection(cx, cy); }

std::unique_ptr<TkxEffectBmp> TkxEffectBmp::CreateFromhWnd(HBITMAP hBmp) {
    BITMAP bm{};
    if (!hBmp || GetObject(hBmp, sizeof(bm), &bm) == 0)
        throw EInvalidGraphic("Invalid bitmap handle");
    std::unique_ptr<TkxEffectBmp> e(new TkxEffectBmp());
    e->createSection(bm.bmWidth, std::abs(bm.bmHeight));
    HDC dc = CreateCompatibleDC(nullptr);
    // GetDIBits may write to the header it is given, so it gets a copy; the negative height in it
    // asks for top-down rows that match this section.
    BITMAPINFO info = e->BmpInfo;
    GetDIBits(dc, hBmp, 0, UINT(e->Height), e->Bits, &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    return e;
}

std::unique_ptr<TkxEffectBmp> TkxEffectBmp::CreateCopy(const TkxEffectBmp& Source) {
    std::unique_ptr<TkxEffectBmp> e(new TkxEffectBmp());
    e->createSection(Source.Width, Source.Height);
    std::memcpy(e->Bits, Source.Bits, size_t(Source.Size));
    return e;
}

TkxEffectBmp::~TkxEffectBmp() {
    if (Handle) DeleteObject(Handle);
}

// ---------------------------------------------------------------------------
// Pixels and output

Integer TkxEffectBmp::GetPixel(Integer x, Integer y) const {
    const TFColor& c = GetLine(y)[x];
    // Blue sits in the low byte, the reverse of a COLORREF: pure red reads as 0xFF0000.
    return Integer(c.b) | (Integer(c.g) << 8) | (Integer(c.r) << 16);
}

void TkxEffectBmp::SetPixel(Integer x, Integer y, Integer Color) {
    TFColor& c = GetLine(y)[x];
    c.b = Byte(Color);
    c.g = Byte(Color >> 8);
    c.r = Byte(Color >> 16);
}

void TkxEffectBmp::SetLine(Integer y, const TFColor* Line) { std::memcpy(GetLine(y), Line, size_t(3) * Width); }

void TkxEffectBmp::GetScanLine(Integer y, TFColor* Line) const { std::memcpy(Line, GetLine(y), size_t(3) * Width); }

void TkxEffectBmp::Draw(HDC hDC, Integer x, Integer y) const {
    SetDIBitsToDevice(hDC, x, y, DWORD(Width), DWORD(Height), 0, 0, 0, UINT(Height), Bits, &BmpInfo, DIB_RGB_COLORS);
}

void TkxEffectBmp::Stretch(HDC hDC, Integer x, Integer y, Integer cx, Integer cy) const {
    StretchDIBits(hDC, x, y, cx, cy, 0, 0, Width, Height, Bits, &BmpInfo, DIB_RGB_COLORS, SRCCOPY);
}

void TkxEffectBmp::DrawRect(HDC hDC, Integer hx, Integer hy, Integer x, Integer y, Integer cx, Integer cy) const {
    StretchDIBits(hDC, hx, hy, cx, cy, x, y, cx, cy, Bits, &BmpInfo, DIB_RGB_COLORS, SRCCOPY);
}

// ---------------------------------------------------------------------------
// Copies

void TkxEffectBmp::CopyRect(const TkxEffectBmp* BMP, const TRect& Rct, Integer StartX, Integer StartY) {
    if (!BMP) return;
    EffectSpan s;
    // Rct is inclusive but ClipSpan takes exclusive edges, hence the + 1: columns 2 .. 4 are
    // passed as 2 .. 5. StartX, StartY is the source point that matches Rct's top left corner.
    if (!ClipSpan(*this, *BMP, {Rct.Left, Rct.Top, Rct.Right + 1, Rct.Bottom + 1}, StartX, StartY, s)) return;
    for (Integer y = s.Top; y < s.Bottom; ++y)
        std::memmove(GetLine(y) + s.Left, BMP->GetLine(y + s.Dy) + s.Left + s.Dx, size_t(3) * (s.Right - s.Left));
}

void TkxEffectBmp::Resize(TkxEffectBmp* Dst) const {
    if (!Dst) return;
    const Double fy = Double(Dst->Height - 1) / Height, fx = Double(Dst->Width - 1) / Width;
    // Each source pixel is painted as a block, one pixel larger than the rounded scale so that no
    // gaps open between blocks. From 100 to 200 columns fx is 1.99, so blocks are 3 wide and begin
    // at 0, 2, 4, later ones overwriting the overlap. When shrinking, the last pixel to land on a
    // spot wins.
    const Integer bw = Integer(Round(fx)) + 1, bh = Integer(Round(fy)) + 1;
    for (Integer y = 0; y < Height; ++y) {
        const Integer y0 = Integer(Round(fy * y));
        const TFColor* src = GetLine(y);
        for (Integer by = std::max(y0, 0); by < std::min(y0 + bh, Dst->Height); ++by) {
            TFColor* d = Dst->GetLine(by);
            for (Integer x = 0; x < Width; ++x) {
                const Integer x0 = Integer(Round(fx * x));
                for (Integer bx = std::max(x0, 0); bx < std::min(x0 + bw, Dst->Width); ++bx) d[bx] = src[x];
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Transitions

bool TkxEffectBmp::sameSize(const TkxEffectBmp* BMP) const {
    return BMP && Bits && BMP->Bits && BMP->Width == Width && BMP->Height == Height;
}

namespace {

// Kf limited to 0 .. 1; NaN counts as 0.
Double clampKf(Double Kf) {
    // Tested first because comparisons with NaN are false, so std::clamp would pass it through.
    if (std::isnan(Kf)) return 0;
    return std::clamp(Kf, 0.0, 1.0);
}

Integer roundCount(Double v) { return Integer(Round(v)); }

} // namespace

void TkxEffectBmp::Morph(const TkxEffectBmp* BMP, Double Kf) {
    if (!sameSize(BMP)) return;
    Kf = clampKf(Kf);
    const Double own = 1 - Kf;
    std::vector<TFColor> line(static_cast<size_t>(Width));
    for (Integer y = 0; y < Height; ++y) {
        GetScanLine(y, line.data());
        const TFColor* o = BMP->GetLine(y);
        for (Integer x = 0; x < Width; ++x) {
            TFColor& c = line[size_t(x)];
            c.b = ClampByte(RoundEven(own * c.b + Kf * o[x].b));
            c.g = ClampByte(RoundEven(own * c.g + Kf * o[x].g));
            c.r = ClampByte(RoundEven(own * c.r + Kf * o[x].r));
        }
        SetLine(y, line.data());
    }
}

void TkxEffectBmp::MorphRect(const TkxEffectBmp* BMP, Double Kf, const TRect& Rct, Integer StartX, Integer StartY) {
    if (!BMP || !Bits || !BMP->Bits) return;
    Kf = clampKf(Kf);
    EffectSpan s;
    if (!ClipSpan(*this, *BMP, Rct, StartX, StartY, s)) return;
    const Double own = 1 - Kf;
    for (Integer y = s.Top; y < s.Bottom; ++y) {
        TFColor* d = GetLine(y);
        // Shifted by Dx so that one x serves both rows; ClipSpan has made sure that x + Dx lies
        // inside the source for the whole span.
        const TFColor* o = BMP->GetLine(y + s.Dy) + s.Dx;
        for (Integer x = s.Left; x < s.Right; ++x) {
            d[x].b = ClampByte(RoundEven(own * d[x].b + Kf * o[x].b));
            d[x].g = ClampByte(RoundEven(own * d[x].g + Kf * o[x].g));
            d[x].r = ClampByte(RoundEven(own * d[x].r + Kf * o[x].r));
        }
    }
}

// Opens a band of BMP from the middle column outwards, with a ramp back to the own image on both
// sides. For 100 columns and Kf 0.2, A is 20 and C is 40, so columns 40 .. 60 are BMP; the own
// share m then grows by 0.025 per column and reaches 1 at column 0.
void TkxEffectBmp::MorphHGrad(const TkxEffectBmp* BMP, Double Kf) {
    if (!sameSize(BMP)) return;
    Kf = clampKf(Kf);
    const Integer W = Width;
    const Integer A = roundCount(W * Kf), B = A / 2, C = (W - A) / 2;
    const Double E = C != 0 ? 1.0 / C : 1.0;
    const Integer L = std::max(W / 2 - B, 0), R = std::min(W / 2 + B, W - 1);
    std::vector<TFColor> line(static_cast<size_t>(W));
    for (Integer y = 0; y < Height; ++y) {
        GetScanLine(y, line.data());
        const TFColor* o = BMP->GetLine(y);
        for (Integer x = L; x <= R; ++x) line[size_t(x)] = o[x];
        Double m = 0;
        for (Integer x = L; x >= 0; --x, m = std::min(m + E, 1.0)) MixPixel(line[size_t(x)], o[x], m);
        m = 0;
        for (Integer x = R; x < W; ++x, m = std::min(m + E, 1.0)) MixPixel(line[size_t(x)], o[x], m);
        SetLine(y, line.data());
    }
}

void TkxEffectBmp::MorphVGrad(const TkxEffectBmp* BMP, Double Kf) {
    if (!sameSize(BMP)) return;
    Kf = clampKf(Kf);
    const Integer H = Height;
    const Integer A = roundCount(H * Kf), B = A / 2, D = (H - 1 - A) / 2;
    // When D is 0 the step is 0 as well, so a remaining edge row is taken wholly from BMP; in
    // MorphHGrad the step of 1 keeps such a column as it was.
    const Double E = D != 0 ? 1.0 / D : 0.0;
    const Integer T = std::max(H / 2 - B, 0), U = std::min(H / 2 + B, H - 1);
    for (Integer y = T; y <= U; ++y) SetLine(y, BMP->GetLine(y));
    std::vector<TFColor> line(static_cast<size_t>(Width));
    auto mixRow = [&](Integer y, Double m) {
        GetScanLine(y, line.data());
        const TFColor* o = BMP->GetLine(y);
        for (Integer x = 0; x < Width; ++x) MixPixel(line[size_t(x)], o[x], m);
        SetLine(y, line.data());
    };
    Double m = 0;
    for (Integer y = T; y >= 0; --y, m = std::min(m + E, 1.0)) mixRow(y, m);
    m = 0;
    for (Integer y = U; y < H; ++y, m = std::min(m + E, 1.0)) mixRow(y, m);
}

void TkxEffectBmp::MorphGrad(const TkxEffectBmp* BMP, Double Kf) {
    if (Width < Height) MorphVGrad(BMP, Kf);
    else MorphHGrad(BMP, Kf);
}

void TkxEffectBmp::MorphLeftGrad(const TkxEffectBmp* BMP, Double Kf) {
    if (!sameSize(BMP)) return;
    Kf = clampKf(Kf);
    // At 100 columns and Kf 0.5, A is 50 and E is 0.02: column 0 is BMP, column 25 an even mix and
    // column 50 the own image. A stops at the last column because the loop below includes it.
    const Integer A = std::min(std::max(roundCount(Width * Kf), 1), Width - 1);
    const Double E = A > 0 ? 1.0 / A : 0.0;
    forEachRow([&](TFColor* line, const TFColor* o) {
        Double m = 0;
        for (Integer x = 0; x <= A; ++x, m = std::min(m + E, 1.0)) MixPixel(line[x], o[x], m);
    }, BMP);
}

void TkxEffectBmp::MorphRightGrad(const TkxEffectBmp* BMP, Double Kf) {
    if (!sameSize(BMP)) return;
    Kf = clampKf(Kf);
    const Integer B = std::clamp(Width - roundCount(Width * Kf), 0, Width - 1);
    const Double E = 1.0 / (Width - B);
    forEachRow([&](TFColor* line, const TFColor* o) {
        Double m = 0;
        for (Integer x = Width - 1; x >= B; --x, m = std::min(m + E, 1.0)) MixPixel(line[x], o[x], m);
    }, BMP);
}

void TkxEffectBmp::MorphPush(const TkxEffectBmp* BMP, Double Kf) {
    if (!sameSize(BMP)) return;
    Kf = clampKf(Kf);
    const Integer W = Width;
    const Integer A = std::clamp(roundCount(W * Kf), 0, W - 1);
    forEachRow([&](TFColor* line, const TFColor* o) {
        // Runs from right to left so that each pixel is read before it is overwritten. With 100
        // columns and A = 50 the own image moves 51 to the right, and the last 51 columns of BMP
        // fill the space.
        for (Integer x = W - 1; x >= A; --x) line[x] = line[std::max(0, x - A - 1)];
        for (Integer x = 0; x <= A; ++x) line[x] = o[W - A - 1 + x];
    }, BMP);
}

void TkxEffectBmp::MorphLeftSlide(const TkxEffectBmp* BMP, Double Kf) {
    if (!sameSize(BMP)) return;
    Kf = clampKf(Kf);
    const Integer W = Width;
    const Integer A = std::min(std::max(roundCount(W * Kf), 1), W - 1);
    forEachRow([&](TFColor* line, const TFColor* o) {
        // The own image stays put and BMP slides over it: with A = 30 of 100 columns, columns 0 ..
        // 29 show BMP's 70 .. 99.
        for (Integer x = 0; x < A; ++x) line[x] = o[W - A + x];
    }, BMP);
}

void TkxEffectBmp::MorphRightSlide(const TkxEffectBmp* BMP, Double Kf) {
    if (!sameSize(BMP)) return;
    Kf = clampKf(Kf);
    const Integer W = Width;
    const Integer A = std::min(std::max(roundCount(W * Kf), 1), W - 1);
    forEachRow([&](TFColor* line, const TFColor* o) {
        // BMP enters with its left edge first: with A = 30 of 100, columns 70 .. 99 show BMP's 0
        // .. 29.
        for (Integer x = 0; x < A; ++x) line[W - A + x] = o[x];
    }, BMP);
}

} // namespace kx
