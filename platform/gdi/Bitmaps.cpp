// Bitmaps: DIB sections and device bitmaps, row conversion between bit
// depths, and the calls that move bits in and out (GetDIBits, SetDIBits,
// GetBitmapBits, colour tables).
#include <algorithm>
#include <cstring>

#include "platform/gdi/BlendKernels.h"
#include "platform/gdi/BlitCore.h"
#include "platform/gdi/GdiInternal.h"

namespace kx::gdi {

namespace {

// Index 0 is black and 1 white, for bitmaps of up to 8 bits that carry no table of their own.
constexpr RGBQUAD kMonoColors[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};

// The limit on each side alone would still allow 65535 x 65535 pixels, about 17 GB at 32 bits.
constexpr size_t kMaxBitmapBytes = size_t(1) << 30;

// Position of the lowest set bit: 0x03E0 gives 5. Zero is answered first because the loop would
// not end on it.
int maskShift(DWORD m) {
    if (!m) return 0;
    int s = 0;
    while (!(m & 1)) { m >>= 1; ++s; }
    return s;
}
// Length of the run of ones that starts at the lowest set bit, so 0x03E0 gives 5; bits above a gap
// are not counted.
int maskBits(DWORD m) {
    m >>= maskShift(m);
    int n = 0;
    while (m & 1) { m >>= 1; ++n; }
    return n;
}
// Widens a channel to 8 bits by repeating its bits, so that full intensity stays full. The 5-bit
// value 16 becomes 16 * 32 + 16 = 528 in 10 bits, then 528 >> 2 = 132; 31 becomes 255. Wider
// channels keep their top 8 bits. The value must already fit in `bits`.
uint32_t expand(uint32_t v, int bits) {
    if (bits <= 0) return 0;
    if (bits >= 8) return (v >> (bits - 8)) & 0xFF;
    uint32_t r = 0;
    int have = 0;
    while (have < 8) { r = (r << bits) | v; have += bits; }
    return (r >> (have - 8)) & 0xFF;
}

struct Channel {
    DWORD Mask;
    int Shift, Bits;
};

} // namespace

const std::vector<RGBQUAD>& Vga16() {
    static const std::vector<RGBQUAD> t = [] {
        const COLORREF c[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
                                0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
        std::vector<RGBQUAD> v;
        // COLORREF has red in its low byte while RGBQUAD starts with blue, so 0x000080 is dark red
        // here.
        for (COLORREF x : c) v.push_back({BYTE(x >> 16), BYTE(x >> 8), BYTE(x), 0});
        return v;
    }();
    return t;
}

// Built once, on the first call, from a temporary halftone palette. It holds as many entries as
// the palette returned, which is why GetDIBits pads its own copy to full size.
const std::vector<RGBQUAD>& Halftone256() {
    static const std::vector<RGBQUAD> t = [] {
        std::vector<RGBQUAD> v;
        HPALETTE p = CreateHalftonePalette(nullptr);
        PALETTEENTRY e[256];
        UINT n = GetPaletteEntries(p, 0, 256, e);
        for (UINT i = 0; i < n; ++i) v.push_back({e[i].peBlue, e[i].peGreen, e[i].peRed, 0});
        DeleteObject(p);
        return v;
    }();
    return t;
}

// Smallest squared RGB distance, with the lowest index kept on a tie and an early stop on an exact
// match. The largest possible distance is 3 * 255 * 255 = 195075, well below the starting value.
// An empty table gives 0.
int NearestIndex(const RGBQUAD* colors, int count, uint32_t pixel) {
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    int best = 0, bestD = 1 << 30;
    for (int i = 0; i < count; ++i) {
        int dr = colors[i].rgbRed - r, dg = colors[i].rgbGreen - g, db = colors[i].rgbBlue - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
            if (!d) break;
        }
    }
    return best;
}

// Describes the bitmap's storage without copying: Base and Colors point into the bitmap, so the
// target must not outlive it.
Target TargetOf(const BitmapObj& b) {
    Target t;
    t.Width = b.Width;
    t.Height = b.Height;
    t.Bpp = b.Bpp;
    // A bottom-up bitmap gets a negative pitch and starts at its last stored row, so row 0 is the
    // top of the image in both layouts. With 3 rows of 8 bytes, Base is Bits + 16 and row 2 lands
    // on Bits.
    t.Pitch = b.TopDown ? b.Stride : -ptrdiff_t(b.Stride);
    t.Base = b.TopDown ? b.Bits : b.Bits + size_t(b.Height - 1) * b.Stride;
    t.Identity = b.Bits;
    if (b.Bpp <= 8) {
        if (!b.Colors.empty()) {
            t.Colors = b.Colors.data();
            t.ColorCount = int(b.Colors.size());
        } else {
            t.Colors = kMonoColors;
            t.ColorCount = 2;
        }
        t.MonoDdb = b.Bpp == 1 && !b.Dib;
    }
    if (b.Bpp == 16) {
        // Without explicit masks a 16-bit pixel is read as 5-5-5.
        if (b.Compression == BI_BITFIELDS) std::copy(b.Masks, b.Masks + 3, t.Masks);
        else t.Masks[0] = 0x7C00, t.Masks[1] = 0x03E0, t.Masks[2] = 0x001F;
    }
    return t;
}

bool TargetOf(DcObj* dc, Target& t) {
    if (!dc) return false;
    if (!dc->Memory) {
        // A window DC with no surface still succeeds, with an empty target: there is nothing to
        // draw on, which differs from a bad DC.
        if (!dc->Surface.Bits || dc->Surface.Width <= 0 || dc->Surface.Height <= 0) {
            t = Target{};
            return true;
        }
        t = Target{};
        t.Base = reinterpret_cast<uint8_t*>(dc->Surface.Bits);
        // The surface counts its stride in 32-bit pixels, the target in bytes.
        t.Pitch = ptrdiff_t(dc->Surface.Stride) * 4;
        t.Width = dc->Surface.Width;
        t.Height = dc->Surface.Height;
        t.Bpp = 32;
        t.Identity = dc->Surface.Bits;
        return true;
    }
    BitmapObj* b = Bmp(dc->St.Bitmap);
    if (!b) b = Bmp(StockBitmap());
    if (!b) return false;
    t = TargetOf(*b);
    return true;
}

// Reads n pixels as 0x..RRGGBB. Nothing is clipped, so x to x + n and y must lie inside the
// target. A 32-bit row keeps its top byte as stored. With monoBits a one-bit row gives white for 1
// and black for 0, whatever its colour table says.
void ReadRow(const Target& t, int x, int y, int n, uint32_t* out, bool monoBits) {
    const uint8_t* row = t.Row(y);
    switch (t.Bpp) {
    case 32: std::memcpy(out, row + size_t(x) * 4, size_t(n) * 4); break;
    case 24: ReadRow24(out, row + size_t(x) * 3, n); break;
    case 16: {
        Channel ch[3];
        for (int c = 0; c < 3; ++c) ch[c] = {t.Masks[c], maskShift(t.Masks[c]), maskBits(t.Masks[c])};
        const uint8_t* p = row + size_t(x) * 2;
        for (int i = 0; i < n; ++i, p += 2) {
            uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
            out[i] = (expand((v & ch[0].Mask) >> ch[0].Shift, ch[0].Bits) << 16) |
                     (expand((v & ch[1].Mask) >> ch[1].Shift, ch[1].Bits) << 8) |
                     expand((v & ch[2].Mask) >> ch[2].Shift, ch[2].Bits);
        }
        break;
    }
    default: {
        int bpp = t.Bpp;
        int perByte = 8 / bpp;
        uint32_t mask = (1u << bpp) - 1;
        for (int i = 0; i < n; ++i) {
            int xi = x + i;
            uint8_t byte = row[xi / perByte];
            // The leftmost pixel sits in the highest bits. At 4 bits, pixel 3 is in byte 1 with
            // shift 8 - 4 * 2 = 0, the low half; at 1 bit, pixel 10 is in byte 1 with shift 8 - 3
            // = 5.
            int shift = 8 - bpp * (xi % perByte + 1);
            uint32_t idx = (byte >> shift) & mask;
            if (bpp == 1 && monoBits) {
                out[i] = idx ? 0xFFFFFFu : 0u;
            } else if (int(idx) < t.ColorCount) {
                const RGBQUAD& q = t.Colors[idx];
                out[i] = (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
            } else {
                // An index past a short colour table reads as black.
                out[i] = 0;
            }
        }
        break;
    }
    }
}

// The reverse of ReadRow under the same bounds. Deep targets store the channels directly; those of
// 8 bits or less get the index of a near colour.
void WriteRow(const Target& t, int x, int y, int n, const uint32_t* in) {
    uint8_t* row = t.Row(y);
    switch (t.Bpp) {
    case 32: std::memcpy(row + size_t(x) * 4, in, size_t(n) * 4); break;
    case 24: {
        uint8_t* p = row + size_t(x) * 3;
        for (int i = 0; i < n; ++i, p += 3) {
            // Blue comes first in a 24-bit pixel.
            p[0] = uint8_t(in[i]);
            p[1] = uint8_t(in[i] >> 8);
            p[2] = uint8_t(in[i] >> 16);
        }
        break;
    }
    case 16: {
        Channel ch[3];
        for (int c = 0; c < 3; ++c) ch[c] = {t.Masks[c], maskShift(t.Masks[c]), maskBits(t.Masks[c])};
        uint8_t* p = row + size_t(x) * 2;
        for (int i = 0; i < n; ++i, p += 2) {
            uint32_t c8[3] = {(in[i] >> 16) & 0xFF, (in[i] >> 8) & 0xFF, in[i] & 0xFF};
            uint32_t v = 0;
            for (int c = 0; c < 3; ++c) {
                // Drops the low bits rather than rounding, which undoes expand: 132 >> 3 is 16
                // again, so a 5-bit channel survives a read and a write unchanged.
                uint32_t q = ch[c].Bits >= 8 ? c8[c] << (ch[c].Bits - 8) : c8[c] >> (8 - ch[c].Bits);
                v |= (q << ch[c].Shift) & ch[c].Mask;
            }
            p[0] = uint8_t(v);
            p[1] = uint8_t(v >> 8);
        }
        break;
    }
    default: {
        int bpp = t.Bpp;
        int perByte = 8 / bpp;
        uint32_t mask = (1u << bpp) - 1;
        // Nearest-colour searches are remembered for the row (direct-mapped).
        uint32_t keys[64], idxs[64];
        // Pixels are cut to 24 bits before the lookup, so this value matches none of them and
        // marks a slot as empty.
        std::fill(std::begin(keys), std::end(keys), 0xFFFFFFFFu);
        for (int i = 0; i < n; ++i) {
            uint32_t v = in[i] & 0xFFFFFF, idx;
            // The top 6 bits of the 32-bit product give a slot from 0 to 63. Colours that share a
            // slot just replace each other, which costs a new search but not a wrong index.
            uint32_t slot = (v * 2654435761u) >> 26;
            if (keys[slot] == v) {
                idx = idxs[slot];
            } else if (bpp == 1) {
                // Compared with pure black and white, not with the target's table, and a tie gives
                // 0. For 0x808080 the distances are 49152 to black and 48387 to white, so the bit
                // is 1; 0x7F7F7F gives 0.
                int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
                int dBlack = r * r + g * g + b * b;
                int dWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
                idx = dWhite < dBlack ? 1 : 0;
            } else {
                idx = uint32_t(NearestIndex(t.Colors, t.ColorCount, v));
            }
            keys[slot] = v;
            idxs[slot] = idx;
            int xi = x + i;
            uint8_t& byte = row[xi / perByte];
            int shift = 8 - bpp * (xi % perByte + 1);
            // Replaces just this pixel's bits, as its neighbours share the byte and may lie
            // outside the written range.
            byte = uint8_t((byte & ~(mask << shift)) | ((idx & mask) << shift));
        }
        break;
    }
    }
}

uint32_t RealizeColor(const Target& t, COLORREF c) {
    uint32_t p = ColorToPixel(c & 0x00FFFFFF);
    // On a one-bit target the result stands for the table index, not the colour: white for a
    // nonzero index, black for 0, which WriteRow turns into that bit. With a table of white then
    // black, asking for white finds index 0 and returns black.
    if (t.Bpp == 1) return NearestIndex(t.Colors, t.ColorCount, p) ? 0xFFFFFFu : 0u;
    return p;
}

// ---------------------------------------------------------------------------
// DIB descriptions in caller memory

bool DescribeDib(const BITMAPINFO* info, UINT usage, DcObj* dc, DibFormat& f) {
    if (!info) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // The header size is also the offset of the masks or colour table, so it is bounded before it
    // is used.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024) return false;
    // INT32_MIN has no positive counterpart, so std::abs below could not handle it. Other negative
    // heights mean top-down rows.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    if (h.biPlanes != 1) return false;
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32))) return false;
    if (h.biWidth > 65535 || std::abs(h.biHeight) > 65535) return false;
    f = DibFormat{};
    f.Width = h.biWidth;
    f.Height = std::abs(h.biHeight);
    f.TopDown = h.biHeight < 0;
    f.Bpp = bpp;
    f.Compression = h.biCompression;
    // DIB rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes.
    f.Stride = size_t((size_t(f.Width) * bpp + 31) / 32) * 4;
    if (f.Stride * size_t(f.Height) > kMaxBitmapBytes) return false;
    const uint8_t* after = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    if (h.biCompression == BI_BITFIELDS) {
        // Headers of 52 bytes and more contain the masks at offset 40; with a shorter one they
        // follow the header.
        const uint8_t* m = h.biSize >= 52 ? reinterpret_cast<const uint8_t*>(info) + 40 : after;
        std::memcpy(f.Masks, m, sizeof f.Masks);
        if (h.biSize < 52) after += 12;
        if (!f.Masks[0] || !f.Masks[1] || !f.Masks[2]) return false;
    } else if (bpp == 16) {
        f.Masks[0] = 0x7C00, f.Masks[1] = 0x03E0, f.Masks[2] = 0x001F;
    } else {
        f.Masks[0] = 0xFF0000, f.Masks[1] = 0xFF00, f.Masks[2] = 0xFF;
    }
    if (bpp <= 8) {
        // Zero means a full table, and a larger count is cut to what the depth can index: 300 at 4
        // bits becomes 16.
        int n = int(h.biClrUsed ? std::min<DWORD>(h.biClrUsed, 1u << bpp) : 1u << bpp);
        if (usage == DIB_PAL_COLORS) {
            auto* pal = dc ? As<PaletteObj>(dc->St.Palette, OBJ_PAL) : nullptr;
            // With no DC, or none with a palette, the indices refer to the default palette.
            if (!pal) pal = As<PaletteObj>(Stock(DEFAULT_PALETTE), OBJ_PAL);
            const uint16_t* idx = reinterpret_cast<const uint16_t*>(after);
            for (int i = 0; i < n; ++i) {
                uint16_t k;
                // The caller's table need not be aligned for 16-bit reads, so each index is copied
                // out.
                std::memcpy(&k, idx + i, 2);
                PALETTEENTRY e = k < pal->Entries.size() ? pal->Entries[k] : PALETTEENTRY{0, 0, 0, 0};
                f.Colors.push_back({e.peBlue, e.peGreen, e.peRed, 0});
            }
        } else {
            f.Colors.resize(size_t(n));
            std::memcpy(f.Colors.data(), after, size_t(n) * sizeof(RGBQUAD));
        }
    }
    return true;
}

// The format describes the whole image but the buffer holds just `rows` rows, so height and base
// come from `rows`. The const is cast away because one type serves both directions: SetDIBits
// reads through the target, GetDIBits writes.
Target DibTarget(const DibFormat& f, const void* bits, int rows) {
    // Rows firstRow .. firstRow + rows of the image, top-down numbering, held
    // in a buffer in the DIB's own order.
    Target t;
    t.Width = f.Width;
    t.Height = rows;
    t.Bpp = f.Bpp;
    std::copy(f.Masks, f.Masks + 3, t.Masks);
    // Points into f, which must therefore outlive the target.
    t.Colors = f.Colors.empty() ? nullptr : f.Colors.data();
    t.ColorCount = int(f.Colors.size());
    auto* b = static_cast<uint8_t*>(const_cast<void*>(bits));
    if (f.TopDown) {
        t.Base = b;
        t.Pitch = ptrdiff_t(f.Stride);
    } else {
        t.Base = b + size_t(rows - 1) * f.Stride;
        t.Pitch = -ptrdiff_t(f.Stride);
    }
    t.Identity = bits;
    return t;
}

} // namespace kx::gdi

namespace kx {

using namespace gdi;

namespace {

// Allocates the pixels and hands the bitmap to the handle table. If the allocation fails the
// object is destroyed on return, so callers that kept a raw pointer may use it after checking the
// handle and not before. At least one byte is allocated, so Bits is not null.
HBITMAP makeBitmap(std::unique_ptr<BitmapObj> b, size_t bytes, bool zeroed = true) {
    const size_t n = std::max<size_t>(bytes, 1);
    b->Storage = std::unique_ptr<uint8_t[]>(zeroed ? new (std::nothrow) uint8_t[n]() : new (std::nothrow) uint8_t[n]);
    if (!b->Storage) return nullptr;
    b->Bits = b->Storage.get();
    return static_cast<HBITMAP>(Register(std::move(b)));
}

HBITMAP createDib(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, bool zeroed) {
    // Cleared first, so that each failure below leaves the caller with null.
    if (bits) *bits = nullptr;
    DibFormat f;
    // Bitmaps over a caller's file mapping are not supported.
    if (section || !DescribeDib(info, usage, Dc(dc), f)) return nullptr;
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return nullptr;
    auto b = std::make_unique<BitmapObj>();
    b->Width = f.Width;
    b->Height = f.Height;
    b->Bpp = f.Bpp;
    b->Stride = int(f.Stride);
    b->Dib = true;
    b->TopDown = f.TopDown;
    b->Compression = f.Compression;
    std::copy(f.Masks, f.Masks + 3, b->Masks);
    b->Colors = f.Colors;
    b->Header = info->bmiHeader;
    // Just the basic part of a possibly longer header was copied, so the size is set to match.
    b->Header.biSize = sizeof(BITMAPINFOHEADER);
    BitmapObj* raw = b.get();
    HBITMAP h = makeBitmap(std::move(b), f.Stride * size_t(f.Height), zeroed);
    if (h && !zeroed) {
        // Only the pixels are the caller's to write: the bytes that pad each
        // row stay zero, so that whole rows read back the same every time.
        const size_t used = (size_t(f.Width) * size_t(f.Bpp) + 7) / 8;
#ifndef NDEBUG
        // A caller that reads a pixel before writing it shows at once.
        const bool mark = true;
#else
        const bool mark = false;
#endif
        // With no marking and no padding there is nothing to fill. Three pixels at 24 bits use 9
        // of 12 bytes, so 3 are zeroed per row.
        if (mark || used < f.Stride)
            for (int y = 0; y < f.Height; ++y) {
                uint8_t* row = raw->Bits + size_t(y) * f.Stride;
                if (mark) std::memset(row, 0xCD, used);
                std::memset(row + used, 0, f.Stride - used);
            }
    }
    if (h && bits) *bits = raw->Bits;
    return h;
}

} // namespace

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    return createDib(dc, info, usage, bits, section, true);
}

// For callers that write each pixel before reading it: this saves clearing the pixels, which start
// out undefined.
HBITMAP CreateDIBSectionToOverwrite(HDC dc, const BITMAPINFO* info, UINT usage, void** bits) {
    return createDib(dc, info, usage, bits, nullptr, false);
}

// Planes and bits are multiplied and rounded up to a supported depth: 4 planes of 1 bit give 4
// bits, 1 plane of 15 gives 16. The pixels are stored packed, whatever the plane count was.
// `bits`, when given, must hold a full image of rows padded to 2 bytes.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes == 0 || planes > 32) return nullptr;
    UINT total = planes * bitsPerPixel;
    if (total == 0 || total > 32) return nullptr;
    int bpp = total == 1 ? 1 : total <= 4 ? 4 : total <= 8 ? 8 : total <= 16 ? 16 : total <= 24 ? 24 : 32;
    // An empty size yields the shared stock bitmap, not a new one.
    if (width == 0 || height == 0) return StockBitmap();
    if (width > 65535 || height > 65535) return nullptr;
    // Device bitmap rows are padded to 2 bytes, not 4: 17 pixels at 1 bit take (17 + 15) / 16 * 2
    // = 4 bytes.
    size_t stride = (size_t(width) * bpp + 15) / 16 * 2;
    if (stride * size_t(height) > kMaxBitmapBytes) return nullptr;
    auto b = std::make_unique<BitmapObj>();
    b->Width = width;
    b->Height = height;
    b->Bpp = bpp;
    b->Stride = int(stride);
    // Without a table TargetOf would fall back to the two mono colours, leaving higher indices
    // black.
    if (bpp == 4) b->Colors = Vga16();
    if (bpp == 8) b->Colors = Halftone256();
    BitmapObj* raw = b.get();
    HBITMAP h = makeBitmap(std::move(b), stride * size_t(height));
    if (h && bits) std::memcpy(raw->Bits, bits, stride * size_t(height));
    return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return nullptr;
    // bmWidthBytes is not looked at: the rows are taken as padded to 2 bytes.
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    DcObj* d = Dc(dc);
    if (!d || width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return StockBitmap();
    bool mono = false;
    if (d->Memory) {
        BitmapObj* sel = Bmp(d->St.Bitmap);
        // A one-bit DIB section in the DC does not count as monochrome, so the new bitmap gets 32
        // bits.
        mono = !sel || (sel->Bpp == 1 && !sel->Dib);
    }
    return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
    if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN) return nullptr;
    if (dc && !Dc(dc)) return nullptr;
    // A device bitmap in the format of the DC (monochrome for a memory DC
    // still holding its stock bitmap, as the real one); no DC: the screen's.
    int w = header->biWidth, h = std::abs(header->biHeight);
    HBITMAP b = dc ? CreateCompatibleBitmap(dc, w, h) : CreateBitmap(w, h, 1, 32, nullptr);
    // The header gave the size, while `info` describes the pixels. The result of the copy is not
    // checked: the bitmap is returned even if no row was set.
    if (b && (init & CBM_INIT) && bits && info) SetDIBits(dc, b, 0, UINT(h), bits, info, usage);
    return b;
}

// Works in three ways. Without bits and with a zero bit count it describes the bitmap; without
// bits but with a depth it fills in the image size and colour table and returns the height; with
// bits it also converts the rows and returns how many lines it covered.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
    BitmapObj* b = Bmp(bitmap);
    if (!b || !info || (dc && !Dc(dc))) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    if (!bits && h.biBitCount == 0) {
        h.biWidth = b->Width;
        h.biHeight = b->Dib && b->TopDown ? -b->Height : b->Height;
        h.biPlanes = 1;
        h.biBitCount = WORD(b->Bpp);
        h.biCompression = b->Bpp == 16 ? BI_BITFIELDS : BI_RGB;
        h.biSizeImage = DWORD((size_t(b->Width) * b->Bpp + 31) / 32 * 4 * size_t(b->Height));
        h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
        h.biClrUsed = h.biClrImportant = 0;
        if (b->Bpp == 16) {
            Target t = TargetOf(*b);
            // The caller needs room for 12 bytes of masks behind the header when the bitmap has 16
            // bits.
            std::memcpy(reinterpret_cast<uint8_t*>(info) + h.biSize, t.Masks, 12);
        }
        return 1;
    }
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
    if (h.biWidth <= 0 || h.biHeight == 0) return 0;
    // The colour table the caller gets: the bitmap's own at the same depth,
    // otherwise a default one.
    std::vector<RGBQUAD> colors;
    if (bpp <= 8) {
        if (b->Bpp == bpp && !b->Colors.empty()) colors = b->Colors;
        else if (bpp == 1) colors.assign(std::begin(kMonoColors), std::end(kMonoColors));
        else if (bpp == 4) colors = Vga16();
        else colors = Halftone256();
        // The full table for the depth is written, so at 8 bits the caller must have room for 256
        // entries whatever biClrUsed said.
        colors.resize(size_t(1) << bpp, RGBQUAD{0, 0, 0, 0});
        if (usage == DIB_RGB_COLORS)
            std::memcpy(reinterpret_cast<uint8_t*>(info) + h.biSize, colors.data(), colors.size() * sizeof(RGBQUAD));
        h.biClrUsed = 0;
    }
    DibFormat f;
    f.Width = h.biWidth;
    f.Height = std::abs(h.biHeight);
    f.TopDown = h.biHeight < 0;
    f.Bpp = bpp;
    f.Compression = (bpp == 16 || bpp == 32) && h.biCompression == BI_BITFIELDS ? BI_BITFIELDS : BI_RGB;
    f.Stride = (size_t(f.Width) * bpp + 31) / 32 * 4;
    if (f.Stride * size_t(f.Height) > size_t(1) << 30) return 0;
    if (bpp == 16) {
        // The masks are read from the caller's memory here, as they choose the output format.
        if (f.Compression == BI_BITFIELDS) std::memcpy(f.Masks, reinterpret_cast<uint8_t*>(info) + h.biSize, 12);
        else f.Masks[0] = 0x7C00, f.Masks[1] = 0x03E0, f.Masks[2] = 0x001F;
        if (!f.Masks[0] || !f.Masks[1] || !f.Masks[2]) return 0;
    }
    f.Colors = colors;
    h.biSizeImage = DWORD(f.Stride * size_t(f.Height));
    if (!bits) return int(f.Height);
    // A request of another size is not scaled; the overlap is copied.
    if (start >= UINT(f.Height)) return 0;
    // Cannot wrap, since start is below the height.
    lines = std::min<UINT>(lines, UINT(f.Height) - start);
    // Scan line s of the output: bottom-up output numbers from the bottom.
    Target src = TargetOf(*b);
    DibFormat band = f;
    band.Height = int(lines);
    Target out = DibTarget(band, bits, int(lines));
    int w = std::min(f.Width, b->Width);
    std::vector<uint32_t> row(size_t(std::max(f.Width, 1)), 0);
    for (UINT i = 0; i < lines; ++i) {
        int scan = int(start + i);
        // Example for a bottom-up image of 10 rows with start 2 and 3 lines: i = 0 is scan 2,
        // image row 7 and band row 2, which DibTarget puts at the start of the buffer.
        int imageRow = f.TopDown ? scan : f.Height - 1 - scan;   // top-down row of the image
        int bandRow = f.TopDown ? int(i) : int(lines) - 1 - int(i); // row in the band target
        // Cleared for each line, so that columns and rows beyond the bitmap come out as zero and
        // not as the previous line.
        std::fill(row.begin(), row.end(), 0u);
        if (imageRow < b->Height) ReadRow(src, 0, imageRow, w, row.data());
        // The top byte is passed on between 32-bit formats and is zero when the bitmap has another
        // depth.
        if (bpp == 32) for (int x = 0; x < f.Width; ++x) row[size_t(x)] &= b->Bpp == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        WriteRow(out, 0, bandRow, f.Width, row.data());
    }
    return int(lines);
}

// Mirrors GetDIBits, with the caller's buffer as the source. The DC matters just for
// palette-indexed colour tables, and nothing is scaled.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    BitmapObj* b = Bmp(bitmap);
    DibFormat f;
    if (!b || !bits || !DescribeDib(info, usage, Dc(dc), f)) return 0;
    if (start >= UINT(f.Height)) return 0;
    lines = std::min<UINT>(lines, UINT(f.Height) - start);
    DibFormat band = f;
    band.Height = int(lines);
    Target in = DibTarget(band, bits, int(lines));
    Target dst = TargetOf(*b);
    int w = std::min(f.Width, b->Width);
    std::vector<uint32_t> row(size_t(f.Width));
    for (UINT i = 0; i < lines; ++i) {
        int scan = int(start + i);
        int imageRow = f.TopDown ? scan : f.Height - 1 - scan;
        int bandRow = f.TopDown ? int(i) : int(lines) - 1 - int(i);
        // Rows below the bitmap's last one are skipped but still counted in the result.
        if (imageRow >= b->Height) continue;
        ReadRow(in, 0, bandRow, f.Width, row.data());
        if (f.Bpp != 32) for (auto& p : row) p &= 0x00FFFFFF;
        // The whole source row was read, but just the columns both images have are written.
        WriteRow(dst, 0, imageRow, w, row.data());
    }
    return int(lines);
}

// Gives the rows from the top with 2-byte padding, whatever the storage uses. Without a buffer it
// returns the size needed.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits) {
    BitmapObj* b = Bmp(bitmap);
    if (!b || size < 0) return 0;
    size_t ddbStride = (size_t(b->Width) * b->Bpp + 15) / 16 * 2;
    size_t total = ddbStride * size_t(b->Height);
    if (!bits) return LONG(total);
    size_t n = std::min(total, size_t(size));
    auto* out = static_cast<uint8_t*>(bits);
    for (int y = 0; y < b->Height && size_t(y) * ddbStride < n; ++y)
        std::memcpy(out + size_t(y) * ddbStride, b->Row(y), std::min(ddbStride, n - size_t(y) * ddbStride));
    return LONG(n);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
    BitmapObj* b = Bmp(bitmap);
    // Stock bitmaps are shared, so writing to one would show wherever else it is used.
    if (!b || !bits || b->Stock) return 0;
    size_t ddbStride = (size_t(b->Width) * b->Bpp + 15) / 16 * 2;
    size_t total = ddbStride * size_t(b->Height);
    size_t n = std::min(total, size_t(size));
    auto* in = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < b->Height && size_t(y) * ddbStride < n; ++y)
        std::memcpy(b->Row(y), in + size_t(y) * ddbStride, std::min(ddbStride, n - size_t(y) * ddbStride));
    return LONG(n);
}

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
    DcObj* d = Dc(dc);
    if (!d || !colors || !d->Memory) return 0;
    BitmapObj* b = Bmp(d->St.Bitmap);
    // Only a DIB section of 8 bits or less, selected into a memory DC, has a table to give.
    if (!b || !b->Dib || b->Bpp > 8) return 0;
    UINT n = UINT(b->Colors.size());
    if (start >= n) return 0;
    count = std::min(count, n - start);
    std::copy_n(b->Colors.begin() + start, count, colors);
    return count;
}

// Recolours the image without touching its pixels, as their indices now meet other entries. The
// table never grows: entries past its end are dropped and the count really set is returned.
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
    DcObj* d = Dc(dc);
    if (!d || !colors || !d->Memory) return 0;
    BitmapObj* b = Bmp(d->St.Bitmap);
    if (!b || !b->Dib || b->Bpp > 8) return 0;
    UINT n = UINT(b->Colors.size());
    if (start >= n) return 0;
    count = std::min(count, n - start);
    // Overwrites in place, so a target that already points at this table stays valid and sees the
    // new colours.
    std::copy_n(colors, count, b->Colors.begin() + start);
    return count;
}

} // namespace kx
