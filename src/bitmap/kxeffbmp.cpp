/*
 * Keeps a 32-bit top-down pixel image in a DIB section that is also selected into its own memory
 * DC, so the same pixels can be reached directly through FBits or drawn on by GDI through FDC.
 * Setting a size creates both handles and enters the bitmap in a shared registry. A draw aimed at
 * a DC looks there first: a match is written straight to that bitmap's pixels, and other DCs go
 * through the device kernels. FAlphaBlend, then FTransparent, selects the blending, colour-key or
 * opaque kernel, so these flags must be right before drawing.
 */
#include "bitmap/kxeffbmp.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/BlendKernels.h"
#include "platform/graphics/Resources.h"
#include "platform/rtl/Numbers.h"
#include "platform/win/Windows.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// ---------------------------------------------------------------------------
// Live-bitmap registry

namespace {

// Never freed, so that bitmaps destroyed during program exit still find it.
std::vector<TkxBitmap*>& registry() {
    static auto* list = new std::vector<TkxBitmap*>();
    return *list;
}

// Each reallocation in resize calls this again, so the search keeps a bitmap from being listed
// twice.
void registerBitmap(TkxBitmap* b) {
    auto& r = registry();
    if (std::find(r.begin(), r.end(), b) == r.end()) r.push_back(b);
}

// Does nothing for a bitmap that is not listed, such as one that never got a size or one destroyed
// after kxeffbmpFinalize.
void unregisterBitmap(TkxBitmap* b) {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), b), r.end());
}

// Logical to pixel coordinates of a DC.
TPoint dcOffset(HDC DC) {
    POINT wo{}, vo{};
    GetWindowOrgEx(DC, &wo);
    GetViewportOrgEx(DC, &vo);
    // With a viewport origin of (10, 5) and a window origin of (2, 0), logical (0, 0) is pixel (8,
    // 5). Only the shift is computed, so it holds for DCs without scaling.
    return TPoint{vo.X - wo.X, vo.Y - wo.Y};
}

// The DC's clip region as rectangles in pixel coordinates; false when it has none.
bool dcClipRects(HDC DC, std::vector<TRect>& Out) {
    Out.clear();
    // GetClipRgn copies into a region that already exists, so an empty one is made for it and
    // deleted at the end.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // The call gives 1 for a clip region, 0 for none and -1 on failure; a failure is therefore
    // treated as no clipping.
    bool clipped = GetClipRgn(DC, rgn) == 1;
    if (clipped) {
        // With a null buffer GetRegionData only reports how many bytes it needs.
        DWORD need = GetRegionData(rgn, 0, nullptr);
        if (need >= sizeof(RGNDATAHEADER)) {
            std::vector<char> buf(need);
            auto* data = reinterpret_cast<RGNDATA*>(buf.data());
            if (GetRegionData(rgn, need, data) != 0) {
                RGNDATAHEADER h;
                // The header and each rectangle are copied out, so the byte buffer need not be
                // aligned for them. The loop also checks each rectangle against the fetched size
                // and not just against the header's count.
                std::memcpy(&h, buf.data(), sizeof h);
                for (DWORD i = 0; i < h.nCount && sizeof h + (i + 1) * sizeof(RECT) <= need; ++i) {
                    RECT rc;
                    std::memcpy(&rc, buf.data() + sizeof h + i * sizeof(RECT), sizeof rc);
                    Out.push_back(rc);
                }
            }
        }
    }
    DeleteObject(rgn);
    // True with an empty list means that nothing is visible. Callers loop over the list and so
    // draw nothing, which differs from the unclipped case.
    return clipped;
}

} // namespace

// A bitmap stays listed with a null FDC after a failed resize, so a null DC is turned away before
// the search.
TkxBitmap* FindBitmapByDC(HDC DC) {
    if (!DC) return nullptr;
    for (TkxBitmap* b : registry())
        if (b->DC() == DC) return b;
    return nullptr;
}

// Empties the list but keeps the vector itself, so bitmaps destroyed later can still unregister.
void kxeffbmpFinalize() { registry().clear(); }

// ---------------------------------------------------------------------------
// Creation and size

TkxBitmap::TkxBitmap() {
    kxeffbmpInitialize();
    // These fields stay fixed; resize fills in width and height. At 32 bits a row has no padding,
    // so the image is one run of FWidth * FHeight pixels, which the fills and scans below rely on.
    FBitmapInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    FBitmapInfo.bmiHeader.biPlanes = 1;
    FBitmapInfo.bmiHeader.biBitCount = 32;
    FBitmapInfo.bmiHeader.biCompression = BI_RGB;
}

TkxBitmap::~TkxBitmap() {
    // Leaves the registry before the handles go, so that FindBitmapByDC cannot return a bitmap
    // that is being torn down.
    unregisterBitmap(this);
    freeHandles();
    if (FCanvas) FCanvas->SetHandle(nullptr);
    FCanvas.reset();
}

// Copes with a half-built state, as resize calls it after each failed step. The canvas lets go of
// the DC first, and the original bitmap is selected back because GDI does not delete a bitmap
// still selected into a DC. FWidth and FHeight are left to the caller.
void TkxBitmap::freeHandles() {
    if (FCanvas) FCanvas->SetHandle(nullptr);
    if (FDC) {
        if (FOldBitmap) SelectObject(FDC, FOldBitmap);
        DeleteDC(FDC);
    }
    if (FHandle) DeleteObject(FHandle);
    FDC = nullptr;
    FHandle = nullptr;
    FOldBitmap = nullptr;
    FBits = nullptr;
}

void TkxBitmap::SetSize(Integer AWidth, Integer AHeight) { resize(AWidth, AHeight, true); }

void TkxBitmap::SetSizeUninitialised(Integer AWidth, Integer AHeight) { resize(AWidth, AHeight, false); }

// Signs are dropped, and a zero side leaves the bitmap as it was. Otherwise the old pixels are
// lost, even if the allocation then fails.
void TkxBitmap::resize(Integer AWidth, Integer AHeight, bool Zeroed) {
    // Taken in 64 bits because the magnitude of the smallest Integer, 2147483648, does not fit in
    // 32; the range check below then rejects it.
    Int64 w = std::llabs(Int64{AWidth}), h = std::llabs(Int64{AHeight});
    if (w == 0 || h == 0) return;
    // The same size keeps handles and pixels, so SetSize does not clear the image in that case.
    if (w == FWidth && h == FHeight && FHandle) return;
    freeHandles();
    // The size is zero until every handle exists, so an exception leaves an empty bitmap and not
    // one with a size but no pixels.
    FWidth = 0;
    FHeight = 0;
    if (w > INT32_MAX || h > INT32_MAX) throw Exception("Can't allocate the DIB handle");
    FBitmapInfo.bmiHeader.biWidth = static_cast<LONG>(w);
    // A negative height makes the section top-down, with row 0 first in memory.
    FBitmapInfo.bmiHeader.biHeight = -static_cast<LONG>(h);
    void* bits = nullptr;
    FHandle = Zeroed ? CreateDIBSection(nullptr, &FBitmapInfo, DIB_RGB_COLORS, &bits, nullptr, 0)
                     : CreateDIBSectionToOverwrite(nullptr, &FBitmapInfo, DIB_RGB_COLORS, &bits);
    if (!FHandle || !bits) {
        freeHandles();
        throw Exception("Can't allocate the DIB handle");
    }
    FDC = CreateCompatibleDC(nullptr);
    if (!FDC) {
        freeHandles();
        throw Exception("Can't create compatible DC");
    }
    // The DC's original bitmap is kept because freeHandles has to put it back before deleting
    // anything.
    FOldBitmap = SelectObject(FDC, FHandle);
    if (!FOldBitmap) {
        freeHandles();
        throw Exception("Can't mwlect an object into DC");
    }
    FBits = static_cast<TkxColor*>(bits);
    registerBitmap(this);
    // A canvas handed out earlier remains the same object and moves on to the new DC.
    if (FCanvas) FCanvas->SetHandle(FDC);
    FWidth = static_cast<Integer>(w);
    FHeight = static_cast<Integer>(h);
}

// Created on first use and owned by the bitmap, so callers must not delete it. Before a size is
// set it has no DC; resize attaches one later.
TCanvas* TkxBitmap::GetCanvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>();
        if (FDC) FCanvas->SetHandle(FDC);
    }
    return FCanvas.get();
}

void TkxBitmap::Clear(TkxColor Color) {
    if (Empty()) return;
    FillLongwordFunc(FBits, FWidth * FHeight, Color);
}

// Outside the image the result is 0, which a caller cannot tell from a stored pixel of value 0.
TkxColor TkxBitmap::GetPixel(Integer X, Integer Y) const {
    if (Empty() || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
    return *GetPixelPtr(X, Y);
}

void TkxBitmap::SetPixel(Integer X, Integer Y, TkxColor Value) {
    if (Empty() || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
    *GetPixelPtr(X, Y) = Value;
}

// ---------------------------------------------------------------------------
// Copying from and to the class library

void TkxBitmap::setOpaqueAlpha() {
    // GDI blits do not carry a meaningful alpha byte, so after one the whole image is declared
    // opaque.
    if (!Empty()) FillAlphaFunc(FBits, FWidth * FHeight, 255);
}

namespace {

bool plainOrigins(HDC dc) {
    POINT w{}, v{};
    // A failed query counts as a moved origin, which sends the copy down the slower but general
    // BitBlt path.
    return GetWindowOrgEx(dc, &w) && GetViewportOrgEx(dc, &v) && w == POINT{} && v == POINT{};
}

} // namespace

// A 24-bit section whose rows a copy may read directly, and a copy from its
// DC into ours that no origin moves.
bool TkxBitmap::plainRows24(TBitmap* Bmp) {
    // A canvas without a handle has no origins to compare, so that is tested before its DC is
    // asked for.
    return Bmp->PixelFormat() == pf24bit && Bmp->HandleType() == bmDIB && Bmp->HandleAllocated() &&
           (!Bmp->Canvas()->HandleAllocated() || plainOrigins(Bmp->Canvas()->Handle())) && (!FDC || plainOrigins(FDC));
}

// The casts go from specific to general: TBitmap is itself a TGraphic, so it has to be tried first
// to reach the row copies. Unknown sources go to the base class.
void TkxBitmap::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TkxBitmap*>(Source)) {
        if (src == this) return;
        // SetSize ignores a zero size, so an empty source leaves the pixels alone while its name
        // and flags are still taken over.
        SetSize(src->FWidth, src->FHeight);
        if (!Empty() && !src->Empty() && FWidth == src->FWidth && FHeight == src->FHeight)
            MoveLongwordFunc(src->FBits, FBits, FWidth * FHeight);
        FName = src->FName;
        FTransparent = src->FTransparent;
        FAlphaBlend = src->FAlphaBlend;
        return;
    }
    // Takes one of three routes: 32-bit rows copied with their alpha, 24-bit rows converted
    // directly, or a BitBlt for other formats. The last two end up opaque.
    auto fromBitmap = [this](TBitmap* bmp, bool keepAlpha) {
        SetSize(bmp->Width(), bmp->Height());
        if (Empty() || bmp->Empty() || FWidth != bmp->Width() || FHeight != bmp->Height()) return;
        if (keepAlpha) {
            for (Integer y = 0; y < FHeight; ++y)
                std::memcpy(GetScanLine(y), bmp->ScanLine(y), static_cast<size_t>(FWidth) * 4);
            CheckingAlphaBlend();
        } else if (plainRows24(bmp)) {
            // Skin pictures are 24-bit files: their rows read as the blit reads them.
            for (Integer y = 0; y < FHeight; ++y)
                gdi::ReadRow24(GetScanLine(y), static_cast<const uint8_t*>(bmp->ScanLine(y)), FWidth);
            setOpaqueAlpha();
        } else {
            BitBlt(FDC, 0, 0, FWidth, FHeight, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
            setOpaqueAlpha();
        }
    };
    auto fromGraphic = [this](TGraphic* g) {
        SetSize(g->Width(), g->Height());
        if (Empty() || g->Empty()) return;
        // DrawGraphic leaves pixels the graphic does not paint, so those keep what SetSize left in
        // them and become opaque below.
        DrawGraphic(g, TRect{0, 0, FWidth, FHeight});
        setOpaqueAlpha();
    };
    if (auto* bmp = dynamic_cast<TBitmap*>(Source)) {
        fromBitmap(bmp, bmp->PixelFormat() == pf32bit && bmp->HandleType() == bmDIB);
        return;
    }
    if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        fromGraphic(g);
        return;
    }
    if (auto* pic = dynamic_cast<TPicture*>(Source)) {
        // A bitmap inside a picture is passed with keepAlpha false, so even 32-bit alpha is
        // replaced by 255 here.
        if (auto* bmp = dynamic_cast<TBitmap*>(pic->Graphic())) fromBitmap(bmp, false);
        else if (pic->Graphic()) fromGraphic(pic->Graphic());
        return;
    }
    TPersistent::Assign(Source);
}

void TkxBitmap::AssignTo(TPersistent* Dest) {
    TBitmap* bmp = dynamic_cast<TBitmap*>(Dest);
    if (!bmp)
        if (auto* pic = dynamic_cast<TPicture*>(Dest)) bmp = pic->Bitmap();
    if (!bmp) {
        TPersistent::AssignTo(Dest);
        return;
    }
    // Format and size are set before drawing, so the destination's former contents are given up.
    // The pixels then arrive through Draw and follow this bitmap's flags instead of being copied
    // raw.
    bmp->SetPixelFormat(pf32bit);
    bmp->SetSize(FWidth, FHeight);
    if (Empty() || bmp->Empty()) return;
    Draw(bmp->Canvas(), 0, 0);
}

// Paints on a magenta scratch bitmap and copies back what is no longer magenta, so areas the
// graphic leaves out keep their old pixels. Pixels of the graphic that are exactly magenta are
// skipped too.
void TkxBitmap::DrawGraphic(TGraphic* Graphic, const TRect& DstRect) {
    if (Empty() || !Graphic) return;
    TBitmap tmp;
    tmp.SetPixelFormat(pf32bit);
    tmp.SetSize(FWidth, FHeight);
    TCanvas* c = tmp.Canvas();
    // Red and blue are equal in magenta, so the COLORREF and the stored pixel both read 0x00FF00FF
    // despite their opposite byte order. The test below masks off alpha.
    c->Brush()->SetColor(static_cast<TColor>(RGB(255, 0, 255)));
    c->FillRect(TRect{-1, -1, FWidth + 1, FHeight + 1});
    c->StretchDraw(DstRect, Graphic);
    for (Integer y = 0; y < FHeight; ++y) {
        const auto* row = static_cast<const TkxColor*>(tmp.ScanLine(y));
        TkxColor* d = GetScanLine(y);
        for (Integer x = 0; x < FWidth; ++x)
            if ((row[x] & 0x00FFFFFFu) != 0x00FF00FFu) d[x] = row[x];
    }
}

// ---------------------------------------------------------------------------
// Loading and saving

void TkxBitmap::LoadFromResource(const String&, const String& ResName) {
    // The first argument is not used. A resource that is missing, here or when loading, leaves the
    // bitmap unchanged and raises nothing.
    if (!FindNamedResource(ResName)) return;
    TBitmap bmp;
    try {
        bmp.LoadFromResourceName(GetModuleHandle(nullptr), ResName);
    } catch (const EResNotFound&) {
        return;
    }
    Assign(&bmp);
}

namespace {
// Longest side accepted from a stream. At this limit an image takes 32768 * 32768 * 4 = 4294967296
// bytes, more than 32 bits hold, hence the 64-bit arithmetic in the size check.
constexpr Int64 kMaxSide = 32768;
} // namespace

// Writes the name, width, height and then the rows from the top, four bytes a pixel. The height is
// never negative here, which LoadFromStream reads as top-down. The drawing flags are not stored.
void TkxBitmap::SaveToStream(TStream& Stream) {
    WriteStringToStream(FName, Stream);
    WriteInt32LE(Stream, FWidth);
    WriteInt32LE(Stream, FHeight);
    for (Integer y = 0; y < FHeight && !Empty(); ++y) Stream.WriteBuffer(GetScanLine(y), FWidth * 4);
}

void TkxBitmap::LoadFromStream(TStream& Stream) {
    String name;
    ReadStringFromStream(name, Stream);
    Integer w = ReadInt32LE(Stream);
    Integer h = ReadInt32LE(Stream);
    Int64 aw = std::llabs(Int64{w}), ah = std::llabs(Int64{h});
    // Compares the claimed size with the bytes left before anything is allocated, so a damaged
    // header throws while the bitmap is still intact.
    if (aw > kMaxSide || ah > kMaxSide || aw * ah * 4 > Stream.Size() - Stream.Position())
        throw EReadError("Stream read error");
    SetSize(w, static_cast<Integer>(ah));
    FName = name;
    // SetSize ignores a zero side, so the old size then fails to match and the old pixels stay;
    // only the name has changed.
    if (FWidth != w || FHeight != ah) return;
    for (Integer y = 0; y < FHeight; ++y) Stream.ReadBuffer(GetScanLine(y), FWidth * 4);
    // A negative height marks rows stored bottom-up, so they are read in file order and then
    // turned over.
    if (h <= 0) FlipVert();
}

// ---------------------------------------------------------------------------
// Alpha and colour-key analysis

void TkxBitmap::CheckingAlphaBlend() {
    // Only partial alpha counts. An image whose alpha bytes are all 0 or 255 ends with the flag
    // false and is drawn by the colour-key or opaque kernel.
    FAlphaBlend = false;
    const size_t n = static_cast<size_t>(FWidth) * FHeight;
    for (size_t i = 0; i < n && FBits; ++i) {
        uint32_t a = FBits[i] >> 24;
        if (a != 0 && a != 255) {
            FAlphaBlend = true;
            return;
        }
    }
}

// Rewrites the image: pixels near Color become the exact key value, and the flag is set only if at
// least one matched. Each channel may differ by up to 5, so for FF00FF the colour FA05FA matches
// and F900FF does not. Alpha is ignored.
void TkxBitmap::CheckingTransparent(TkxColor Color) {
    FTransparent = false;
    if (Empty()) return;
    const Integer cr = (Color >> 16) & 0xFF, cg = (Color >> 8) & 0xFF, cb = Color & 0xFF;
    const size_t n = static_cast<size_t>(FWidth) * FHeight;
    for (size_t i = 0; i < n; ++i) {
        TkxColor p = FBits[i];
        if (std::abs(Integer((p >> 16) & 0xFF) - cr) < 6 && std::abs(Integer((p >> 8) & 0xFF) - cg) < 6 &&
            std::abs(Integer(p & 0xFF) - cb) < 6) {
            FBits[i] = kxTransparentKey;
            FTransparent = true;
        }
    }
}

// Clamps colours to the premultiplied range without scaling them: 80FF4010 becomes 80804010. A
// second run changes nothing, unlike CheckRGBA2.
void TkxBitmap::CheckRGBA() {
    if (!FBits) return;
    const size_t n = static_cast<size_t>(FWidth) * FHeight;
    size_t i = 0;
#if defined(__SSE2__)
    // No colour byte above the pixel's alpha: each pixel's alpha spread over
    // its four bytes is the bound, and the alpha byte bounds itself.
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FBits + i));
        __m128i a = _mm_srli_epi32(p, 24);
        // Doubles the filled bytes twice: 000000AA becomes 0000AAAA, then AAAAAAAA.
        a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(FBits + i), _mm_min_epu8(p, a));
    }
#endif
    // Handles the up to three pixels left over by the SSE2 loop, or the whole image without SSE2.
    for (; i < n; ++i) {
        TkxColor p = FBits[i];
        TkxColor a = p >> 24;
        TkxColor r = std::min((p >> 16) & 0xFF, a), g = std::min((p >> 8) & 0xFF, a), b = std::min(p & 0xFF, a);
        FBits[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

void TkxBitmap::CheckRGBA2() {
    // round(a * c / 255) never meets a half: 2 * a * c is even, 255 odd.
    const size_t n = static_cast<size_t>(FWidth) * FHeight;
    // Adds half the divisor to round to nearest: c = 100 at a = 128 gives (25600 + 255) / 510 =
    // 50. The input must be unmultiplied colour, since each further run darkens partly transparent
    // pixels again.
    auto pre = [](TkxColor c, TkxColor a) { return (2 * a * c + 255) / 510; };
    for (size_t i = 0; i < n && FBits; ++i) {
        TkxColor p = FBits[i];
        TkxColor a = p >> 24;
        FBits[i] = (a << 24) | (pre((p >> 16) & 0xFF, a) << 16) | (pre((p >> 8) & 0xFF, a) << 8) | pre(p & 0xFF, a);
    }
}

// Changes the alpha bytes only. FAlphaBlend is not updated, so the choice of kernel stays as it
// was until CheckingAlphaBlend runs.
void TkxBitmap::SetAlpha(Byte Alpha) {
    if (Empty()) return;
    FillAlphaFunc(FBits, FWidth * FHeight, Alpha);
}

void TkxBitmap::SetAlpha(Byte Alpha, const TRect& Rect) {
    if (Empty() || Rect.Width() == 0 || Rect.Height() == 0) return;
    TRect c{std::max(Rect.Left, 0), std::max(Rect.Top, 0), std::min(Rect.Right, FWidth), std::min(Rect.Bottom, FHeight)};
    if (c.Right <= c.Left || c.Bottom <= c.Top) return;
    // The kernel takes the last column and row inclusively, while rectangles here end one past
    // them: 0 to 10 is passed as 0 to 9.
    FillAlphaRectFunc(FBits, FWidth, FHeight, c.Left, c.Top, c.Right - 1, c.Bottom - 1, Alpha);
}

// ---------------------------------------------------------------------------
// Colour changes

namespace {
// Applies f to the colour of each pixel whose alpha is not 0 and puts the old alpha back, whatever
// f returns in that byte.
template <typename F>
void eachVisible(TkxBitmap& b, F&& f) {
    if (b.Empty()) return;
    const size_t n = static_cast<size_t>(b.Width()) * b.Height();
    TkxColor* p = b.Bits();
    for (size_t i = 0; i < n; ++i) {
        TkxColor a = p[i] & 0xFF000000u;
        if (a == 0) continue;
        p[i] = (f(p[i]) & 0x00FFFFFFu) | a;
    }
}
} // namespace

void TkxBitmap::ChangeBitmapBrightness(Integer DeltaBrightness) {
    if (DeltaBrightness == 0) return;
    eachVisible(*this, [&](TkxColor c) { return ChangeBrightness(c, DeltaBrightness); });
}

// Has no early exit for 0, because here it is a hue to set and not a change of nothing.
void TkxBitmap::SetBitmapHue(Integer Hue) {
    eachVisible(*this, [&](TkxColor c) { return SetHue(c, Hue); });
}

void TkxBitmap::ChangeBitmapSat(Integer DeltaSat) {
    if (DeltaSat == 0) return;
    eachVisible(*this, [&](TkxColor c) { return ChangeSat(c, DeltaSat); });
}

void TkxBitmap::ChangeBitmapHue(Integer DeltaHue) {
    if (DeltaHue == 0) return;
    eachVisible(*this, [&](TkxColor c) { return ChangeHue(c, DeltaHue); });
}

// ---------------------------------------------------------------------------
// Geometry

void TkxBitmap::FlipVert() {
    if (Empty()) return;
    std::vector<TkxColor> row(static_cast<size_t>(FWidth));
    const size_t bytes = row.size() * 4;
    // Swaps rows from the outside in. With five rows, 0 and 4 then 1 and 3 change places, and the
    // middle row stays.
    for (Integer y = 0; y < FHeight / 2; ++y) {
        TkxColor* a = GetScanLine(y);
        TkxColor* b = GetScanLine(FHeight - 1 - y);
        std::memcpy(row.data(), a, bytes);
        std::memcpy(a, b, bytes);
        std::memcpy(b, row.data(), bytes);
    }
}

// Turns the image over and fades its alpha linearly from the top, reaching zero halfway down. The
// colour bytes are not scaled along with it.
void TkxBitmap::reflect(Integer Divisor) {
    if (Empty()) return;
    FlipVert();
    const double step = 2.0 / FHeight;
    double f = 1.0;
    for (Integer y = 0; y < FHeight; ++y, f -= step) {
        TkxColor* p = GetScanLine(y);
        for (Integer x = 0; x < FWidth; ++x) {
            TkxColor a = p[x] >> 24;
            if (a == 0) continue;
            // With height 100, Divisor 3 and alpha 255, row 0 gets 85 and row 25 gets 42. Past the
            // middle f is negative, and the maximum holds alpha at 0.
            Integer na = std::max<Integer>(0, static_cast<Integer>(Round(f * a)) / Divisor);
            p[x] = (p[x] & 0x00FFFFFFu) | (TkxColor(na) << 24);
        }
    }
}

// A larger divisor gives a fainter image: opaque pixels in the top row end at 85, 63 and 127 for
// these three.
void TkxBitmap::Reflection() { reflect(3); }
void TkxBitmap::Reflection2() { reflect(4); }
void TkxBitmap::Reflection3() { reflect(2); }

std::unique_ptr<TkxBitmapLink> TkxBitmap::GetBitmapLink(const TRect& Rect) {
    auto link = std::make_unique<TkxBitmapLink>();
    // The link refers to this bitmap and copies no pixels, so the bitmap has to outlive its use.
    link->FImage = this;
    link->FRect = Rect;
    link->FName = FName;
    return link;
}

std::unique_ptr<TkxBitmapLink> TkxBitmap::GetBitmapLink(const String& Rect) {
    return GetBitmapLink(StringToRect(Rect));
}

// ---------------------------------------------------------------------------
// Drawing

void TkxBitmap::drawOnto(TkxBitmap* Dst, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect) {
    // Common end of all drawing between bitmaps. DstRect and SrcRect set the scale, and DstClip
    // limits which destination pixels are written.
    if (!Dst || Dst->Empty() || Empty()) return;
    if (Dst == this) {
        // Overlapping source and destination behave as if copied through a temporary.
        if (SrcRect.IsEmpty() || SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > FWidth ||
            SrcRect.Bottom > FHeight)
            return;
        // Only the source part is copied, with its flags so that the same kernel is chosen. The
        // nested call has a different source and destination and so does not come back here.
        TkxBitmap tmp;
        tmp.SetSize(SrcRect.Width(), SrcRect.Height());
        for (Integer y = 0; y < tmp.FHeight; ++y)
            std::memcpy(tmp.GetScanLine(y), GetPixelPtr(SrcRect.Left, SrcRect.Top + y),
                        static_cast<size_t>(tmp.FWidth) * 4);
        tmp.FAlphaBlend = FAlphaBlend;
        tmp.FTransparent = FTransparent;
        tmp.drawOnto(Dst, DstRect, DstClip, TRect{0, 0, tmp.FWidth, tmp.FHeight});
        return;
    }
    if (FAlphaBlend) StretchAlphaBlendFunc(Dst, DstRect, DstClip, this, SrcRect);
    else if (FTransparent) StretchTransparentFunc(Dst, DstRect, DstClip, this, SrcRect);
    else StretchOpaqueFunc(Dst, DstRect, DstClip, this, SrcRect);
    // EMMS hands the registers shared with MMX back to x87 floating point, which could otherwise
    // give wrong results after an MMX kernel.
    EMMS();
}

void TkxBitmap::Draw(HDC DC, const TRect& DstRect, const TRect& SrcRect) {
    if (Empty() || !DC) return;
    // Writing to the target's pixels bypasses GDI, so the DC's origin and clip region have to be
    // applied by hand.
    if (TkxBitmap* target = FindBitmapByDC(DC)) {
        TPoint o = dcOffset(DC);
        TRect d = DstRect.Offset(o.X, o.Y);
        std::vector<TRect> clip;
        // Each clip rectangle gets the full destination and source, so the scaling is the same in
        // every piece and the pieces join without seams.
        if (dcClipRects(DC, clip))
            for (const TRect& c : clip) drawOnto(target, d, c, SrcRect);
        else drawOnto(target, d, d, SrcRect);
        return;
    }
    TkxStretchToDC k = FAlphaBlend ? StretchToDCAlphaBlendFunc
                                   : (FTransparent ? StretchToDCTransparentFunc : StretchToDCOpaqueFunc);
    k(DC, DstRect.Left, DstRect.Top, DstRect.Width(), DstRect.Height(), this, SrcRect.Left, SrcRect.Top,
      SrcRect.Width(), SrcRect.Height());
    EMMS();
}

// The overloads that follow fill in missing arguments and end in the HDC or the bitmap form. Those
// taking X and Y give the destination the source's size and so do not scale.
void TkxBitmap::Draw(HDC DC, Integer X, Integer Y) { Draw(DC, Bounds(X, Y, FWidth, FHeight), TRect{0, 0, FWidth, FHeight}); }
void TkxBitmap::Draw(HDC DC, Integer X, Integer Y, const TRect& SrcRect) {
    Draw(DC, Bounds(X, Y, SrcRect.Width(), SrcRect.Height()), SrcRect);
}
void TkxBitmap::Draw(HDC DC, const TRect& DstRect) { Draw(DC, DstRect, TRect{0, 0, FWidth, FHeight}); }
void TkxBitmap::Draw(TCanvas* Canvas, Integer X, Integer Y) { if (Canvas) Draw(Canvas->Handle(), X, Y); }
void TkxBitmap::Draw(TCanvas* Canvas, Integer X, Integer Y, const TRect& SrcRect) {
    if (Canvas) Draw(Canvas->Handle(), X, Y, SrcRect);
}
void TkxBitmap::Draw(TCanvas* Canvas, const TRect& DstRect) { if (Canvas) Draw(Canvas->Handle(), DstRect); }
void TkxBitmap::Draw(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) {
    if (Canvas) Draw(Canvas->Handle(), DstRect, SrcRect);
}
void TkxBitmap::Draw(TkxBitmap* Bitmap, Integer X, Integer Y) {
    Draw(Bitmap, Bounds(X, Y, FWidth, FHeight), TRect{0, 0, FWidth, FHeight});
}
void TkxBitmap::Draw(TkxBitmap* Bitmap, Integer X, Integer Y, const TRect& SrcRect) {
    Draw(Bitmap, Bounds(X, Y, SrcRect.Width(), SrcRect.Height()), SrcRect);
}
void TkxBitmap::Draw(TkxBitmap* Bitmap, const TRect& DstRect) { Draw(Bitmap, DstRect, TRect{0, 0, FWidth, FHeight}); }
void TkxBitmap::Draw(TkxBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) {
    drawOnto(Bitmap, DstRect, DstRect, SrcRect);
}

// Splits DstRect into tiles of the source's size. Tiles at the right and bottom are cut, and their
// source is cut alike, so nothing is scaled. A width of 100 with a 30 pixel source gives (100 +
// 29) / 30 = 4 columns, the last 10 wide.
template <typename F>
void TkxBitmap::forEachTile(const TRect& DstRect, const TRect& SrcRect, F&& DrawTile) {
    const Int64 w = SrcRect.Width(), h = SrcRect.Height();
    const Int64 dw = DstRect.Width(), dh = DstRect.Height();
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0 || Empty()) return;
    const Int64 cols = (dw + w - 1) / w, rows = (dh + h - 1) / h;
    for (Int64 c = 0; c < cols; ++c) {
        for (Int64 r = 0; r < rows; ++r) {
            // Kept in 64 bits because the far edge of a tile may pass the Integer range before it
            // is limited to DstRect.
            Int64 l = DstRect.Left + c * w, t = DstRect.Top + r * h;
            TRect tile{static_cast<Integer>(l), static_cast<Integer>(t),
                       static_cast<Integer>(std::min<Int64>(l + w, DstRect.Right)),
                       static_cast<Integer>(std::min<Int64>(t + h, DstRect.Bottom))};
            if (tile.IsEmpty()) break;
            DrawTile(tile, TRect{SrcRect.Left, SrcRect.Top, SrcRect.Left + tile.Width(), SrcRect.Top + tile.Height()});
        }
    }
}

void TkxBitmap::Tile(HDC DC, const TRect& DstRect, const TRect& SrcRect) {
    if (Empty() || !DC || SrcRect.Width() <= 0 || SrcRect.Height() <= 0) return;
    TkxBitmap* target = FindBitmapByDC(DC);
    Integer bw = 0, bh = 0, bc = 0;
    void* bits = target ? nullptr : GetBitsFromDCFunc(DC, bw, bh, bc);
    // Direct access to a foreign DC needs a 32-bit image with positive dimensions and the global
    // switch on; otherwise each tile goes through the DC kernel.
    const bool dib = !target && EnableDibOperation && bits && bc == 32 && bh > 0 && bw > 0;
    TPoint o{};
    std::vector<TRect> clip;
    bool clipped = false;
    // Origin and clip region are read once for all tiles. The DC kernel gets logical coordinates
    // and leaves both to the DC.
    if (target || dib) {
        o = dcOffset(DC);
        clipped = dcClipRects(DC, clip);
    }
    TkxStretchToDib dibKernel = FAlphaBlend ? StretchToDibAlphaBlendFunc
                                            : (FTransparent ? StretchToDibTransparentFunc : StretchToDibOpaqueFunc);
    TkxStretchToDC dcKernel = FAlphaBlend ? StretchToDCAlphaBlendFunc
                                          : (FTransparent ? StretchToDCTransparentFunc : StretchToDCOpaqueFunc);
    forEachTile(DstRect, SrcRect, [&](const TRect& tile, const TRect& src) {
        if (target || dib) {
            TRect d = tile.Offset(o.X, o.Y);
            auto one = [&](const TRect& c) {
                if (target) drawOnto(target, d, c, src);
                else dibKernel(bits, d, c, bw, bh, this, src);
            };
            if (clipped)
                for (const TRect& c : clip) one(c);
            else one(d);
        } else {
            dcKernel(DC, tile.Left, tile.Top, tile.Width(), tile.Height(), this, src.Left, src.Top, src.Width(),
                     src.Height());
        }
    });
    EMMS();
}

void TkxBitmap::Tile(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) {
    if (Canvas) Tile(Canvas->Handle(), DstRect, SrcRect);
}

// Returns true when the job is done, including when there is nothing to draw, and false when the
// caller has to draw tile by tile.
bool TkxBitmap::tileRows(TkxBitmap* Dst, const TRect& DstRect, const TRect& SrcRect) {
    // Drawn one by one, opaque tiles are copies of the source's pixels; the
    // same rows come from copying each row's first period along the row and
    // each band of tiles down from the one above, in whole rows of memory.
    if (!Dst || Dst == this || FAlphaBlend || FTransparent || !OpaqueDrawCopiesPixels()) return false;
    if (Empty() || SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > FWidth || SrcRect.Bottom > FHeight)
        return false;
    const Int64 w = SrcRect.Width(), h = SrcRect.Height();
    if (w <= 0 || h <= 0) return true;
    const TRect area = DstRect.Intersected(TRect{0, 0, Dst->FWidth, Dst->FHeight});
    if (area.IsEmpty()) return true;
    const Integer n = area.Width();
    const Integer first = Integer(std::min<Int64>(w, n));
    // Offset into the pattern at the first visible column. With DstRect.Left at -7 and tiles 5
    // wide, column 0 starts at 7 % 5 = 2.
    const Integer phase = Integer((Int64{area.Left} - DstRect.Left) % w);
    for (Integer y = area.Top; y < area.Bottom; ++y) {
        TkxColor* d = Dst->GetPixelPtr(area.Left, y);
        // Rows run downwards, so the row h lines above is already complete and holds the same
        // pattern line.
        if (Int64{y} - area.Top >= h) {
            std::memcpy(d, Dst->GetPixelPtr(area.Left, Integer(y - h)), size_t(n) * 4);
            continue;
        }
        const TkxColor* s = GetScanLine(Integer(SrcRect.Top + (Int64{y} - DstRect.Top) % h)) + SrcRect.Left;
        // One period from the phase on, wrapping to the tile's left edge.
        const Integer head = std::min(first, Integer(w - phase));
        // With phase 2, w 5 and n 12, head is 3: source columns 2, 3, 4 are copied first, then 0
        // and 1.
        std::memcpy(d, s + phase, size_t(head) * 4);
        std::memcpy(d + head, s, size_t(first - head) * 4);
        for (Integer filled = first; filled < n;) {
            // Copies whole periods, so the pattern stays in step, and never more than is already
            // filled, so the two ranges do not overlap. In the same example 5 pixels grow to 10,
            // then to 12.
            const Integer chunk = std::min<Integer>(Integer(filled / w * w), n - filled);
            std::memcpy(d + filled, d, size_t(chunk) * 4);
            filled += chunk;
        }
    }
    return true;
}

void TkxBitmap::Tile(TkxBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) {
    if (tileRows(Bitmap, DstRect, SrcRect)) return;
    forEachTile(DstRect, SrcRect, [&](const TRect& tile, const TRect& src) { Draw(Bitmap, tile, src); });
}

void TkxBitmap::TileClip(HDC DC, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect) {
    if (!DC) return;
    forEachTile(DstRect, SrcRect, [&](const TRect& tile, const TRect& src) {
        // The clip selects whole tiles: one that touches it is drawn in full, not cut to it. An
        // empty clip means no limit.
        if (!DstClip.IsEmpty() && tile.Intersected(DstClip).IsEmpty()) return;
        Draw(DC, tile, src);
    });
}

void TkxBitmap::TileClip(TCanvas* Canvas, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect) {
    if (Canvas) TileClip(Canvas->Handle(), DstRect, DstClip, SrcRect);
}

void TkxBitmap::TileClip(TkxBitmap* Bitmap, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect) {
    forEachTile(DstRect, SrcRect, [&](const TRect& tile, const TRect& src) {
        if (!DstClip.IsEmpty() && tile.Intersected(DstClip).IsEmpty()) return;
        Draw(Bitmap, tile, src);
    });
}

// Works the other way round from Draw: pixels come from Bitmap into this one and fill in behind
// it. Own pixels with alpha 255 stay, those with alpha 0 are replaced, and the rest are blended.
void TkxBitmap::MergeDraw(TkxBitmap* Bitmap, Integer X, Integer Y, const TRect& SrcRect) {
    if (!Bitmap || Bitmap->Empty() || Empty()) return;
    if (Bitmap == this) {
        // Reading and writing the same pixels would let merged results feed later ones, so the
        // source is copied first.
        TkxBitmap copy;
        copy.Assign(this);
        MergeDraw(&copy, X, Y, SrcRect);
        return;
    }
    TRect s = SrcRect;
    Int64 x0 = X, y0 = Y;
    if (s.Left < 0) {
        // Cutting the source on the left moves the target by the same amount: Left -3 with X 10
        // becomes Left 0 with x0 13.
        x0 -= s.Left;
        s.Left = 0;
    }
    if (s.Top < 0) {
        y0 -= s.Top;
        s.Top = 0;
    }
    s.Right = std::min(s.Right, Bitmap->Width());
    s.Bottom = std::min(s.Bottom, Bitmap->Height());
    for (Integer sy = s.Top; sy < s.Bottom; ++sy) {
        Int64 dy = y0 + sy - s.Top;
        if (dy < 0 || dy >= FHeight) continue;
        const TkxColor* src = Bitmap->GetScanLine(sy);
        TkxColor* dst = GetScanLine(static_cast<Integer>(dy));
        // Solves for the source columns that land inside this bitmap. With x0 -4 and s.Left 2 the
        // first is 6, which goes to column -4 + 6 - 2 = 0.
        Int64 sxFrom = std::max<Int64>(s.Left, s.Left - x0);
        Int64 sxTo = std::min<Int64>(s.Right, s.Left - x0 + FWidth);
        for (Int64 sx = sxFrom; sx < sxTo; ++sx) {
            TkxColor& d = dst[x0 + sx - s.Left];
            TkxColor a = d >> 24;
            if (a == 0) d = src[sx];
            else if (a < 255) d = PixelAlphaBlendFunc(d, src[sx]);
        }
    }
    EMMS();
}

// With FAlphaBlend set, Color is blended onto the existing pixels; otherwise it replaces them,
// alpha included. Clear overwrites in both cases.
void TkxBitmap::FillRect(const TRect& R, TkxColor Color) {
    if (Empty()) return;
    TRect c{std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, FWidth), std::min(R.Bottom, FHeight)};
    if (c.Right <= c.Left || c.Bottom <= c.Top) return;
    if (FAlphaBlend) {
        // One row of the colour serves as the blend source for every line, so it is filled just
        // once.
        std::vector<TkxColor> row(static_cast<size_t>(c.Width()));
        FillLongwordFunc(row.data(), c.Width(), Color);
        for (Integer y = c.Top; y < c.Bottom; ++y) LineAlphaBlendFunc(row.data(), GetPixelPtr(c.Left, y), c.Width());
        EMMS();
    } else {
        FillLongwordRectFunc(FBits, FWidth, FHeight, c.Left, c.Top, c.Right - 1, c.Bottom - 1, Color);
    }
}

} // namespace kx
