/*
 * Keeps a picture in a GDI DIB section and converts its rows to and from 32-bit ARGB, which is the
 * common form for resizing, format changes, files and masks. Most new pictures pass through
 * createSection, which first drops the old canvas context, mask, palette and colour cache;
 * SetHandle can instead adopt a section made elsewhere. Pixel code reaches memory through row,
 * which hides whether rows are stored bottom-up or top-down. GDI drawing is batched, so it has to
 * be flushed before the bits are read directly. Changes end in Changed, which marks the cached
 * mask stale and notifies the owner. A separate cache draws images with alpha through a
 * premultiplied section.
 */
#include <cstring>
#include <unordered_map>

#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Resources.h"
#include "platform/rtl/Exceptions.h"

namespace kx {

namespace {

// Both 15-bit and 16-bit pixels occupy two bytes, so callers that need to tell them apart must
// look at the format itself. Formats without a case, pfDevice among them, are stored as 32 bits.
Integer formatBits(TPixelFormat f) {
    switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
    }
}

RGBQUAD quad(uint32_t rgb) {
    return RGBQUAD{static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0};
}

// Palette entries carry no alpha, so the result is made fully opaque.
uint32_t argbOf(const RGBQUAD& q) {
    return 0xFF000000u | (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
}

// Gives a palettised section colours when the caller supplies none. Formats above 8 bits get an
// empty list.
std::vector<RGBQUAD> defaultColors(TPixelFormat f) {
    std::vector<RGBQUAD> c;
    if (f == pf1bit) {
        c = {quad(0x000000), quad(0xFFFFFF)};
    } else if (f == pf4bit) {
        for (uint32_t v : {0x000000u, 0x800000u, 0x008000u, 0x808000u, 0x000080u, 0x800080u, 0x008080u, 0xC0C0C0u,
                           0x808080u, 0xFF0000u, 0x00FF00u, 0xFFFF00u, 0x0000FFu, 0xFF00FFu, 0x00FFFFu, 0xFFFFFFu})
            c.push_back(quad(v));
    } else if (f == pf8bit) {
        // A 6 x 6 x 6 colour cube and 40 greys.
        for (uint32_t r = 0; r < 6; ++r)
            for (uint32_t g = 0; g < 6; ++g)
                for (uint32_t b = 0; b < 6; ++b) c.push_back(quad((r * 51) << 16 | (g * 51) << 8 | b * 51));
        // The cube fills indices 0 to 215 and the greys 216 to 255, 256 in all. Adding 20 before
        // dividing by 39 rounds to nearest: k = 0 gives 0, k = 1 gives 275 / 39 = 7 and k = 39
        // gives 255.
        for (uint32_t k = 0; k < 40; ++k) {
            uint32_t v = (k * 255 + 20) / 39;
            c.push_back(quad(v << 16 | v << 8 | v));
        }
    }
    return c;
}

// Nearest palette entry by squared distance, remembered per colour.
Byte nearestIndex(const std::vector<RGBQUAD>& colors, std::unordered_map<uint32_t, Byte>& cache, uint32_t argb) {
    // Alpha is dropped before the lookup, so pixels that differ only in alpha share one cache
    // entry.
    uint32_t rgb = argb & 0xFFFFFF;
    auto it = cache.find(rgb);
    if (it != cache.end()) return it->second;
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // The largest possible distance is 3 * 255 * 255 = 195075, well below the starting value, so
    // the first entry is taken at least once. The strict comparison keeps the lowest index among
    // equal distances, and an empty palette yields index 0.
    int best = 0, bestD = 1 << 30;
    for (size_t i = 0; i < colors.size(); ++i) {
        int dr = r - colors[i].rgbRed, dg = g - colors[i].rgbGreen, db = b - colors[i].rgbBlue;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    // Bounded: a photograph written to a palette must not grow the table without end.
    if (cache.size() > 65536) cache.clear();
    cache.emplace(rgb, static_cast<Byte>(best));
    return static_cast<Byte>(best);
}

// Repeats the top bits in the low ones so that the full range is reached: 31 becomes 248 | 7 =
// 255, where a plain shift would stop at 248, and 0 stays 0.
inline uint32_t expand5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t expand6(uint32_t v) { return (v << 2) | (v >> 4); }

} // namespace

// ---- TGraphic ----

void TGraphic::Changed() {
    modified_ = true;
    if (OnChange) OnChange(this);
}

void TGraphic::SetTransparent(bool Value) {
    if (Value == transparent_) return;
    transparent_ = Value;
    Changed();
}

// Setting true goes through Changed and so fires OnChange as well; setting false clears the flag
// silently.
void TGraphic::SetModified(bool Value) {
    if (Value) Changed();
    else modified_ = false;
}

void TGraphic::DefineProperties(TFiler& Filer) {
    // The last argument decides whether the property is written at all, so an empty graphic leaves
    // no Data entry in the stream.
    Filer.DefineBinaryProperty(
        "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, !Empty());
}

void TGraphic::LoadFromFile(const String& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const String& FileName) {
    TFileStream stream(FileName, fmCreate);
    SaveToStream(stream);
}

// ---- TBitmapCanvas ----

TBitmapCanvas::~TBitmapCanvas() { FreeContext(); }

// Builds the memory DC on demand. The objects that SelectObject and SelectPalette return are kept,
// because FreeContext must put them back before the DC is deleted. A bitmap without a handle still
// gets a DC, with nothing of its own selected.
void TBitmapCanvas::CreateHandle() {
    if (dc_) return;
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return;
    if (bitmap_->handle_) oldBitmap_ = SelectObject(dc_, bitmap_->handle_);
    if (HPALETTE pal = bitmap_->Palette()) oldPalette_ = SelectPalette(dc_, pal, TRUE);
    SetHandle(dc_);
}

void TBitmapCanvas::FreeContext() {
    if (!dc_) return;
    // The canvas lets go of the handle first, while the DC still exists; the bitmap and palette
    // are then deselected, since GDI does not delete a bitmap that is selected into a DC. Clearing
    // the fields lets CreateHandle start afresh later.
    SetHandle(nullptr);
    if (oldBitmap_) SelectObject(dc_, oldBitmap_);
    if (oldPalette_) SelectPalette(dc_, oldPalette_, TRUE);
    DeleteDC(dc_);
    dc_ = nullptr;
    oldBitmap_ = nullptr;
    oldPalette_ = nullptr;
}

// ---- TBitmap ----

TBitmap::TBitmap() = default;

TBitmap::TBitmap(Integer AWidth, Integer AHeight) { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() {
    // The canvas goes first, because its destructor deselects the section that freeHandle is about
    // to delete.
    canvas_.reset();
    freeHandle();
}

void TBitmap::freeContext() {
    if (canvas_) canvas_->FreeContext();
}

// Deletes the mask even when it is already marked stale: Changed clears only maskValid_ and leaves
// the object in place until it is rebuilt or freed here.
void TBitmap::freeMask() {
    if (mask_) DeleteObject(mask_);
    mask_ = nullptr;
    maskValid_ = false;
}

// Releases everything tied to the current section, in the order GDI needs: context, mask, then
// bitmap and palette. Width, height, format and colours are left alone, so callers that end up
// empty must zero the size themselves. The nearest-colour cache is cleared because its indices
// belong to the old palette.
void TBitmap::freeHandle() {
    freeContext();
    freeMask();
    if (handle_) DeleteObject(handle_);
    if (palette_) DeleteObject(palette_);
    handle_ = nullptr;
    palette_ = nullptr;
    bits_ = nullptr;
    topDown_ = false;
    nearest_.clear();
}

Integer TBitmap::bitsPerPixel() const { return formatBits(pixelFormat_); }

// DIB rows are padded to a multiple of four bytes. A 24-bit row of 5 pixels needs 120 bits: (120 +
// 31) / 32 = 4 words, so 16 bytes with one of padding.
Integer TBitmap::BytesPerScanLine() const { return ((width_ * bitsPerPixel() + 31) / 32) * 4; }

// Takes y counted from the top of the picture. In a bottom-up section of height 10, y = 0 is
// stored row 9. The caller must pass a y in range and have a section, as neither is checked here.
Byte* TBitmap::row(Integer y) const {
    Integer stored = topDown_ ? y : height_ - 1 - y;
    return bits_ + static_cast<size_t>(stored) * static_cast<size_t>(BytesPerScanLine());
}

// Replaces the section with a new one of the given size and format; the old pixels are lost, so
// callers that need them copy them out first. Colors matters for formats up to 8 bits, and null or
// empty means the default palette. A size of zero or less leaves an empty bitmap with the format
// and colours set. It does not call Changed; that is left to the caller, once the pixels are in.
void TBitmap::createSection(Integer AWidth, Integer AHeight, TPixelFormat Format, const std::vector<RGBQUAD>* Colors) {
    // Checked before freeHandle, so a size refused with an exception here leaves the current
    // picture untouched.
    if (AWidth > 0 && AHeight > 0) CheckImageSize(AWidth, AHeight, Int64{kMaxImageSide} * kMaxImageSide);
    freeHandle();
    width_ = AWidth;
    height_ = AHeight;
    pixelFormat_ = Format;
    const Integer bpp = formatBits(Format);
    colors_ = bpp <= 8 ? (Colors && !Colors->empty() ? *Colors : defaultColors(Format)) : std::vector<RGBQUAD>();
    // A table longer than the format can index is cut: 2 entries for 1 bit, 16 for 4 bits, 256 for
    // 8 bits. This also keeps the copy into info.Colors within its 256 slots.
    if (colors_.size() > (size_t{1} << bpp)) colors_.resize(size_t{1} << bpp);
    if (AWidth <= 0 || AHeight <= 0) {
        width_ = height_ = 0;
        return;
    }
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[256];
    } info{};
    info.Header.biSize = sizeof(BITMAPINFOHEADER);
    info.Header.biWidth = AWidth;
    // A positive height makes the section bottom-up, which agrees with topDown_ having been reset
    // to false by freeHandle.
    info.Header.biHeight = AHeight;
    info.Header.biPlanes = 1;
    info.Header.biBitCount = static_cast<WORD>(bpp);
    info.Header.biCompression = Format == pf16bit ? BI_BITFIELDS : BI_RGB;
    info.Header.biClrUsed = static_cast<DWORD>(colors_.size());
    // With BI_BITFIELDS the three channel masks stand where the colour table would be. Plain
    // BI_RGB at 16 bits means 5-5-5, so only the 5-6-5 format needs them.
    if (Format == pf16bit) {
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(info.Colors, masks, sizeof masks);
    } else {
        std::copy(colors_.begin(), colors_.end(), info.Colors);
    }
    void* bits = nullptr;
    handle_ = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!handle_ || !bits) {
        // The old section is already gone here, so the object is left consistently empty before
        // the exception leaves.
        handle_ = nullptr;
        width_ = height_ = 0;
        throw EOutOfResources("Out of system resources");
    }
    bits_ = static_cast<Byte*>(bits);
}

// Expands one row to ARGB; out must have room for width_ pixels. Formats below 32 bits come out
// opaque, while 32-bit pixels are copied with their alpha byte as stored.
void TBitmap::readRow(Integer y, uint32_t* out) const {
    const Byte* s = row(y);
    const Integer w = width_;
    switch (pixelFormat_) {
    case pf1bit:
    case pf4bit:
    case pf8bit: {
        const unsigned bpp = static_cast<unsigned>(bitsPerPixel()), perByte = 8 / bpp, mask = (1u << bpp) - 1;
        for (Integer x = 0; x < w; ++x) {
            // Pixels are packed from the high bits down. At 4 bits, x = 0 shifts by 4 and x = 1 by
            // 0; at 1 bit, x = 0 shifts by 7. An index past the palette reads as opaque black.
            unsigned v = (s[x / perByte] >> (8 - bpp * (x % perByte + 1))) & mask;
            out[x] = v < colors_.size() ? argbOf(colors_[v]) : 0xFF000000u;
        }
        break;
    }
    case pf15bit:
        for (Integer x = 0; x < w; ++x) {
            uint32_t v = s[2 * x] | (s[2 * x + 1] << 8);
            out[x] = 0xFF000000u | expand5((v >> 10) & 31) << 16 | expand5((v >> 5) & 31) << 8 | expand5(v & 31);
        }
        break;
    case pf16bit:
        for (Integer x = 0; x < w; ++x) {
            uint32_t v = s[2 * x] | (s[2 * x + 1] << 8);
            out[x] = 0xFF000000u | expand5((v >> 11) & 31) << 16 | expand6((v >> 5) & 63) << 8 | expand5(v & 31);
        }
        break;
    case pf24bit:
        for (Integer x = 0; x < w; ++x, s += 3)
            out[x] = 0xFF000000u | (uint32_t{s[2]} << 16) | (uint32_t{s[1]} << 8) | s[0];
        break;
    default:
        std::memcpy(out, s, static_cast<size_t>(w) * 4);
        break;
    }
}

// The reverse of readRow for the first count pixels, which must not exceed width_. Alpha survives
// only in the 32-bit format.
void TBitmap::writeRow(Integer y, const uint32_t* in, Integer count) {
    Byte* d = row(y);
    switch (pixelFormat_) {
    case pf1bit:
    case pf4bit:
    case pf8bit: {
        const unsigned bpp = static_cast<unsigned>(bitsPerPixel()), perByte = 8 / bpp, mask = (1u << bpp) - 1;
        for (Integer x = 0; x < count; ++x) {
            unsigned shift = 8 - bpp * (x % perByte + 1);
            Byte& b = d[x / perByte];
            // Only the bits of this pixel are replaced, so its neighbours in the same byte keep
            // their values whatever the row held before.
            b = static_cast<Byte>((b & ~(mask << shift)) | ((nearestIndex(colors_, nearest_, in[x]) & mask) << shift));
        }
        break;
    }
    case pf15bit:
    case pf16bit:
        for (Integer x = 0; x < count; ++x) {
            uint32_t c = in[x], r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            // The low bits of each channel are cut off, not rounded. In 5-6-5, red 255, green 128
            // and blue 64 give 31 << 11 | 32 << 5 | 8 = 0xFC08, stored low byte first.
            uint32_t v = pixelFormat_ == pf15bit ? ((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3))
                                                 : ((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            d[2 * x] = static_cast<Byte>(v);
            d[2 * x + 1] = static_cast<Byte>(v >> 8);
        }
        break;
    case pf24bit:
        for (Integer x = 0; x < count; ++x, d += 3) {
            d[0] = static_cast<Byte>(in[x]);
            d[1] = static_cast<Byte>(in[x] >> 8);
            d[2] = static_cast<Byte>(in[x] >> 16);
        }
        break;
    default:
        std::memcpy(d, in, static_cast<size_t>(count) * 4);
        break;
    }
}

// Negative sizes count as zero, and an unchanged size returns without notifying. The old pixels
// are expanded to ARGB before createSection destroys them, then written back in the same format
// and with the same palette.
void TBitmap::SetSize(Integer AWidth, Integer AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == width_ && AHeight == height_) return;
    // Keep the old picture in the top-left corner; new pixels are white.
    const Integer oldW = width_, oldH = height_;
    std::vector<uint32_t> old;
    if (handle_) {
        old.resize(static_cast<size_t>(oldW) * static_cast<size_t>(oldH));
        for (Integer y = 0; y < oldH; ++y) readRow(y, old.data() + static_cast<size_t>(y) * oldW);
    }
    std::vector<RGBQUAD> colors = colors_;
    createSection(AWidth, AHeight, pixelFormat_, &colors);
    if (handle_ && bitsPerPixel() == 32) {
        // 32-bit rows hold the pixels as they stand: written in place.
        const Integer kept = std::min(oldW, width_);
        for (Integer y = 0; y < height_; ++y) {
            auto* d = reinterpret_cast<uint32_t*>(row(y));
            Integer x = 0;
            // The kept pixels are copied first and x moves past them, so the fill covers only the
            // rest of the row; below the old picture x stays 0 and the whole row turns white. The
            // fill has zero alpha.
            if (y < oldH) std::copy_n(old.data() + static_cast<size_t>(y) * oldW, kept, d), x = kept;
            std::fill(d + x, d + width_, 0x00FFFFFFu);
        }
    } else if (handle_) {
        std::vector<uint32_t> line(static_cast<size_t>(width_));
        for (Integer y = 0; y < height_; ++y) {
            std::fill(line.begin(), line.end(), 0x00FFFFFFu);
            if (y < oldH) std::copy_n(old.data() + static_cast<size_t>(y) * oldW, std::min(oldW, width_), line.begin());
            writeRow(y, line.data(), width_);
        }
    }
    Changed();
}

// Like SetSize but without saving or whitening anything, for callers that will write every pixel.
// The old picture is gone afterwards unless the size was already the same.
void TBitmap::SetSizeToOverwrite(Integer AWidth, Integer AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == width_ && AHeight == height_) return;
    std::vector<RGBQUAD> colors = colors_;
    createSection(AWidth, AHeight, pixelFormat_, &colors);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (Value == pixelFormat_) return;
    // With no section there are no pixels to convert; the format and its default palette are just
    // remembered for the next createSection.
    if (!handle_) {
        pixelFormat_ = Value;
        colors_ = formatBits(Value) <= 8 ? defaultColors(Value) : std::vector<RGBQUAD>();
        Changed();
        return;
    }
    // The pixels must be taken out before createSection frees them. Passing no colours gives the
    // target its default palette, and writeRow then maps each pixel to the nearest entry.
    TRawImage raw = ToRaw();
    createSection(raw.Width, raw.Height, Value, nullptr);
    for (Integer y = 0; y < height_; ++y) writeRow(y, raw.Row(y), width_);
    Changed();
}

void TBitmap::SetMonochrome(bool Value) {
    if (Value == Monochrome()) return;
    SetPixelFormat(Value ? pf1bit : pfDevice);
}

// Takes ownership of Value. A DIB section is adopted as it is; any other bitmap is copied into a
// new 32-bit section and then deleted, so the caller's handle is no longer valid and handle_
// differs from it.
void TBitmap::SetHandle(HBITMAP Value) {
    if (Value == handle_) return;
    freeHandle();
    width_ = height_ = 0;
    if (!Value) {
        Changed();
        return;
    }
    DIBSECTION ds{};
    // GetObject fills the whole DIBSECTION only for a section; for a device-dependent bitmap it
    // returns the smaller BITMAP size, which leads to the copying branch.
    if (GetObject(Value, sizeof ds, &ds) == sizeof ds && ds.dsBm.bmBits) {
        handle_ = Value;
        bits_ = static_cast<Byte*>(ds.dsBm.bmBits);
        width_ = ds.dsBm.bmWidth;
        height_ = std::abs(ds.dsBmih.biHeight);
        topDown_ = ds.dsBmih.biHeight < 0;
        switch (ds.dsBmih.biBitCount) {
        case 1: pixelFormat_ = pf1bit; break;
        case 4: pixelFormat_ = pf4bit; break;
        case 8: pixelFormat_ = pf8bit; break;
        // A six-bit green mask, 0x07E0, marks 5-6-5; other 16-bit layouts are treated as 5-5-5.
        case 16: pixelFormat_ = ds.dsBmih.biCompression == BI_BITFIELDS && ds.dsBitfields[1] == 0x07E0 ? pf16bit : pf15bit; break;
        case 24: pixelFormat_ = pf24bit; break;
        default: pixelFormat_ = pf32bit; break;
        }
        colors_.clear();
        if (ds.dsBmih.biBitCount <= 8) {
            // The colour table can be read only through a DC that has the section selected. The
            // count returned may be below 256, and just that many entries are kept.
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, Value);
            RGBQUAD table[256];
            UINT n = GetDIBColorTable(dc, 0, 256, table);
            SelectObject(dc, old);
            DeleteDC(dc);
            colors_.assign(table, table + n);
        }
    } else {
        BITMAP bm{};
        if (GetObject(Value, sizeof bm, &bm) != sizeof bm) throw EInvalidGraphic("Invalid bitmap handle");
        createSection(bm.bmWidth, bm.bmHeight, pf32bit, nullptr);
        HDC src = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(src, Value);
        HDC dst = CreateCompatibleDC(nullptr);
        HGDIOBJ oldDst = SelectObject(dst, handle_);
        BitBlt(dst, 0, 0, width_, height_, src, 0, 0, SRCCOPY);
        // Both bitmaps are deselected before their DCs go, and Value is deselected before it is
        // deleted.
        SelectObject(dst, oldDst);
        SelectObject(src, old);
        DeleteDC(dst);
        DeleteDC(src);
        DeleteObject(Value);
    }
    Changed();
}

// Hands the section to the caller, who must delete it from now on. The canvas context is dropped
// first so that the handle is no longer selected into a DC here; the mask and palette are not
// passed on but deleted.
HBITMAP TBitmap::ReleaseHandle() {
    freeContext();
    freeMask();
    HBITMAP h = handle_;
    handle_ = nullptr;
    bits_ = nullptr;
    if (palette_) DeleteObject(palette_);
    palette_ = nullptr;
    width_ = height_ = 0;
    return h;
}

// Creates the GDI palette on first use and keeps it until freeHandle or ReleaseHandle. Formats
// above 8 bits have none and give null, which CreateHandle takes as nothing to select. The
// returned handle stays owned by the bitmap.
HPALETTE TBitmap::Palette() {
    if (!palette_ && !colors_.empty() && formatBits(pixelFormat_) <= 8) {
        // LOGPALETTE already contains one entry, so the buffer is one entry larger than needed.
        std::vector<Byte> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * colors_.size());
        auto* lp = reinterpret_cast<LOGPALETTE*>(buffer.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(colors_.size());
        for (size_t i = 0; i < colors_.size(); ++i)
            lp->palPalEntry[i] = PALETTEENTRY{colors_[i].rgbRed, colors_[i].rgbGreen, colors_[i].rgbBlue, 0};
        palette_ = CreatePalette(lp);
    }
    return palette_;
}

TCanvas* TBitmap::Canvas() {
    if (!canvas_) {
        canvas_.reset(new TBitmapCanvas(this));
        // Drawing on the canvas thus reaches Changed, which marks the mask stale and passes the
        // notification on.
        canvas_->OnChange = [this](TObject*) { Changed(); };
    }
    return canvas_.get();
}

// Returns a pointer straight into the section, valid until the section is replaced or freed.
// Writes through it do not call Changed, so a mask built earlier stays marked valid until the
// caller reports the change.
void* TBitmap::ScanLine(Integer Row) {
    if (!handle_ || Row < 0 || Row >= height_) throw EInvalidGraphicOperation("Scan line index out of range");
    GdiFlush();
    return row(Row);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
    if (Value == transparentMode_) return;
    transparentMode_ = Value;
    // Switching to fixed mode freezes the colour that automatic mode would pick now. The mode is
    // already tmFixed at this point, but with the colour still clDefault, TransparentColor falls
    // through to reading the pixel.
    if (Value == tmAuto) transparentColor_ = clDefault;
    else if (transparentColor_ == clDefault) transparentColor_ = TransparentColor();
    Changed();
}

// A fixed colour wins; otherwise the bottom-left pixel decides. An empty bitmap gives clDefault.
TColor TBitmap::TransparentColor() {
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault) return transparentColor_;
    if (Empty()) return clDefault;
    if (!handle_) return clDefault;
    std::vector<uint32_t> line(static_cast<size_t>(width_));
    readRow(height_ - 1, line.data());
    const uint32_t px = line[0];
    // Swaps red and blue, since TColor keeps red in the low byte: ARGB 0xFF102030 becomes
    // 0x00302010.
    return static_cast<TColor>(((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16));
}

void TBitmap::SetTransparentColor(TColor Value) {
    transparentColor_ = Value;
    transparentMode_ = Value == clDefault ? tmAuto : tmFixed;
    Changed();
}

// Returns a 1-bit mask in which white, bit 1, marks the transparent pixels and black the rest. It
// is built once and reused until Changed clears maskValid_; the bitmap owns it, so the caller must
// not delete it.
HBITMAP TBitmap::MaskHandle() {
    if (maskValid_) return mask_;
    freeMask();
    if (Empty()) return nullptr;
    const COLORREF key = ColorToRGB(TransparentColor());
    const uint32_t keyArgb = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[2];
    } info{};
    // The negative height makes the mask top-down, so row y starts at stride * y without the flip
    // that row does.
    info.Header = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    info.Colors[1] = quad(0xFFFFFF);
    void* bits = nullptr;
    mask_ = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!mask_) return nullptr;
    const size_t stride = ((static_cast<size_t>(width_) + 31) / 32) * 4;
    std::vector<uint32_t> line(static_cast<size_t>(width_));
    for (Integer y = 0; y < height_; ++y) {
        readRow(y, line.data());
        // The leftmost pixel is the highest bit: x = 10 goes to byte 1 with 0x80 >> 2 = 0x20. Bits
        // are only ever set, so the rest rely on the new section starting at zero.
        Byte* d = static_cast<Byte*>(bits) + stride * static_cast<size_t>(y);
        for (Integer x = 0; x < width_; ++x)
            if ((line[static_cast<size_t>(x)] & 0xFFFFFF) == keyArgb) d[x >> 3] |= static_cast<Byte>(0x80 >> (x & 7));
    }
    maskValid_ = true;
    return mask_;
}

// Turns the bitmap itself into the mask: pixels of the given colour become white and the others
// black. The original picture and its format are lost.
void TBitmap::Mask(TColor TransparentColor) {
    if (Empty()) return;
    const COLORREF key = ColorToRGB(TransparentColor);
    const uint32_t keyArgb = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
    TRawImage raw = ToRaw();
    // The default 1-bit palette is black and white, so each value written below matches an entry
    // exactly.
    createSection(raw.Width, raw.Height, pf1bit, nullptr);
    for (Integer y = 0; y < height_; ++y) {
        uint32_t* line = raw.Row(y);
        for (Integer x = 0; x < width_; ++x) line[x] = (line[x] & 0xFFFFFF) == keyArgb ? 0xFFFFFFFFu : 0xFF000000u;
        writeRow(y, line, width_);
    }
    Changed();
}

// Copies the picture out as ARGB and, up to 8 bits, also as palette and one index byte per pixel,
// so that FromRaw or a file can keep it palettised. Without a section the result is empty.
TRawImage TBitmap::ToRaw() {
    TRawImage raw;
    if (Empty() || !handle_) return raw;
    // Drawing still waiting in the GDI batch has to land in the section before its memory is read.
    GdiFlush();
    raw.Allocate(width_, height_);
    raw.BitDepth = bitsPerPixel();
    for (Integer y = 0; y < height_; ++y) readRow(y, raw.Row(y));
    if (raw.BitDepth <= 8) {
        for (const RGBQUAD& q : colors_) raw.Palette.push_back(argbOf(q));
        raw.Indices.resize(raw.Pixels.size());
        const unsigned bpp = static_cast<unsigned>(raw.BitDepth), perByte = 8 / bpp, mask = (1u << bpp) - 1;
        for (Integer y = 0; y < height_; ++y) {
            const Byte* s = row(y);
            Byte* d = raw.Indices.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
            for (Integer x = 0; x < width_; ++x) {
                Byte v = static_cast<Byte>((s[x / perByte] >> (8 - bpp * (x % perByte + 1))) & mask);
                // An index beyond the palette is replaced by 0, so users of Indices do not look
                // past its end.
                d[x] = v < raw.Palette.size() ? v : 0;
            }
        }
    }
    return raw;
}

void TBitmap::FromRaw(const TRawImage& Raw) {
    if (Raw.Empty()) {
        freeHandle();
        width_ = height_ = 0;
        Changed();
        return;
    }
    // The palettised path needs one index per pixel and 1 to 256 colours. Images with alpha are
    // excluded because the palette entries built here hold no alpha.
    const bool indexed = !Raw.Indices.empty() && Raw.Indices.size() == Raw.Pixels.size() && !Raw.Palette.empty() &&
                         Raw.Palette.size() <= 256 && Raw.Transparency != rtAlpha;
    if (indexed) {
        std::vector<RGBQUAD> colors;
        for (uint32_t c : Raw.Palette) colors.push_back(quad(c & 0xFFFFFF));
        // Both the colour count and the source depth count: 2 colours at depth 1 give pf1bit, the
        // same 2 at depth 4 give pf4bit, and at depth 8 they stay pf8bit.
        TPixelFormat f = colors.size() <= 2 && Raw.BitDepth == 1 ? pf1bit : colors.size() <= 16 && Raw.BitDepth <= 4 ? pf4bit : pf8bit;
        createSection(Raw.Width, Raw.Height, f, &colors);
        const unsigned bpp = static_cast<unsigned>(formatBits(f)), perByte = 8 / bpp, mask = (1u << bpp) - 1;
        for (Integer y = 0; y < height_; ++y) {
            // The indices are packed by OR, without clearing first, which relies on createSection
            // having just made a zeroed section.
            Byte* d = row(y);
            const Byte* s = Raw.Indices.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
            for (Integer x = 0; x < width_; ++x)
                d[x / perByte] |= static_cast<Byte>((s[x] & mask) << (8 - bpp * (x % perByte + 1)));
        }
    } else {
        // Alpha needs the fourth byte, so such images become 32-bit whatever their depth; the
        // others are stored as 24-bit.
        const bool wide = Raw.BitDepth == 32 || Raw.Transparency == rtAlpha;
        createSection(Raw.Width, Raw.Height, wide ? pf32bit : pf24bit, nullptr);
        for (Integer y = 0; y < height_; ++y) writeRow(y, Raw.Row(y), width_);
    }
    Changed();
}

void TBitmap::copyFrom(TBitmap& Source) {
    if (&Source == this) return;
    if (Source.Empty() || !Source.handle_) {
        freeHandle();
        width_ = height_ = 0;
        pixelFormat_ = Source.pixelFormat_;
    } else {
        GdiFlush();
        std::vector<RGBQUAD> colors = Source.colors_;
        createSection(Source.width_, Source.height_, Source.pixelFormat_, &colors);
        const size_t n = static_cast<size_t>(BytesPerScanLine());
        // Format and width are equal, so the rows have the same byte length and can be copied raw,
        // padding included. Going through row on both sides turns a top-down source the right way
        // round.
        for (Integer y = 0; y < height_; ++y) std::memcpy(row(y), Source.row(y), n);
    }
    handleType_ = Source.handleType_;
    transparent_ = Source.transparent_;
    transparentMode_ = Source.transparentMode_;
    transparentColor_ = Source.transparentColor_;
    Changed();
}

void TBitmap::Assign(TPersistent* Source) {
    if (!Source) {
        freeHandle();
        width_ = height_ = 0;
        Changed();
        return;
    }
    // Tested before TGraphic, because a bitmap is a graphic too and would otherwise miss the
    // direct copy.
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        copyFrom(*b);
        return;
    }
    auto* g = dynamic_cast<TGraphic*>(Source);
    if (!g) {
        TGraphic::Assign(Source);
        return;
    }
    // Graphics that know how to become a bitmap do it themselves; any other
    // one is drawn onto a white 24-bit bitmap of its size.
    try {
        TGraphic::Assign(Source);
    } catch (const EConvertError&) {
        // Reached only when the source cannot convert itself. createSection dropped any canvas
        // context, so Canvas builds a new one on this section; the white fill shows wherever the
        // graphic leaves pixels undrawn.
        createSection(g->Width(), g->Height(), pf24bit, nullptr);
        if (handle_) {
            TRect all(0, 0, width_, height_);
            Canvas()->Brush()->SetColor(clWhite);
            Canvas()->FillRect(all);
            Canvas()->StretchDraw(all, g);
        }
        Changed();
    }
}

void TBitmap::Changed() {
    // Only the flag is cleared here; the mask is rebuilt at the next MaskHandle call, so a series
    // of changes costs one rebuild.
    maskValid_ = false;
    TGraphic::Changed();
}

void TBitmap::LoadFromStream(TStream& Stream) {
    std::vector<Byte> scratch;
    const std::span<const Byte> bytes = ReadBmpSpan(Stream, scratch);
    // Skins' pictures are 24-bit files: their rows are the section's rows.
    TBmpRows24 rows;
    if (PlainBmp24Rows(bytes.data(), bytes.size(), rows)) {
        createSection(rows.Width, rows.Height, pf24bit, nullptr);
        // Copies the pixels without the row padding, three bytes each, and row places them in the
        // section's own order.
        for (Integer y = 0; y < height_; ++y) std::memcpy(row(y), rows.Row(y), static_cast<size_t>(width_) * 3);
        Changed();
        return;
    }
    TRawImage raw = DecodeBmp(bytes.data(), bytes.size());
    // Pixels an RLE file skips hold index 0 in a palettised bitmap.
    if (!raw.Indices.empty()) raw.Transparency = rtNone;
    FromRaw(raw);
}

// Reads a four-byte little-endian length and then the image; WriteData writes the same layout.
// Length 0 stands for an empty bitmap.
void TBitmap::ReadData(TStream& Stream) {
    Byte size[4];
    Stream.ReadBuffer(size, 4);
    uint32_t n = uint32_t{size[0]} | uint32_t{size[1]} << 8 | uint32_t{size[2]} << 16 | uint32_t{size[3]} << 24;
    if (n == 0) {
        Assign(nullptr);
        return;
    }
    // The position is already past the length field, so this compares n with what really remains
    // and stops before any decoding.
    if (Int64{n} > Stream.Size() - Stream.Position()) throw EReadError("Bitmap data is truncated");
    LoadFromStream(Stream);
}

void TBitmap::WriteData(TStream& Stream) {
    // The image goes to memory first, because its length has to be written ahead of it.
    // SaveToStream refuses an empty bitmap, so that case is skipped and a length of 0 is all that
    // gets written.
    TBytesStream image;
    if (!Empty()) SaveToStream(image);
    uint32_t n = static_cast<uint32_t>(image.Size());
    const Byte size[4] = {Byte(n), Byte(n >> 8), Byte(n >> 16), Byte(n >> 24)};
    Stream.WriteBuffer(size, 4);
    if (n) Stream.WriteBuffer(image.Memory(), static_cast<Integer>(n));
}

void TBitmap::SaveToStream(TStream& Stream) {
    TRawImage raw = ToRaw();
    if (raw.Empty()) throw EInvalidGraphic("Cannot save an empty bitmap");
    // Both two-byte formats report a depth of 16 and are saved as 24-bit; other depths are kept.
    Integer bpp = raw.BitDepth <= 8 ? raw.BitDepth : raw.BitDepth == 16 ? 24 : raw.BitDepth;
    std::vector<Byte> file = EncodeBmp(raw, bpp);
    Stream.WriteBuffer(file.data(), static_cast<Integer>(file.size()));
}

void TBitmap::LoadFromResourceName(HINSTANCE, const String& ResName) {
    const std::vector<Byte>* data = FindNamedResource(ResName);
    if (!data) throw EResNotFound("Resource " + ResName + " not found");
    // The kind is told from the leading bytes: a PNG signature, then BM for a bitmap file with its
    // file header. Anything else is decoded as a bare DIB, the form without that header.
    if (IsPngSignature(data->data(), data->size())) FromRaw(DecodePng(data->data(), data->size()));
    else if (data->size() >= 2 && (*data)[0] == 'B' && (*data)[1] == 'M') FromRaw(DecodeBmp(data->data(), data->size()));
    else FromRaw(DecodeDib(data->data(), data->size()));
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (Empty() || !ACanvas) return;
    HDC dst = ACanvas->Handle();
    HDC src = Canvas()->Handle();
    // In transparent mode pixels equal to the key colour are skipped by TransparentBlt and the
    // canvas's CopyMode plays no part; otherwise CopyMode is the raster operation.
    if (transparent_) {
        TransparentBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, width_, height_,
                       ColorToRGB(TransparentColor()));
    } else {
        StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, width_, height_,
                   ACanvas->CopyMode());
    }
}

// ---- Alpha drawing ----

void TAlphaDrawCache::Invalidate() {
    if (dc_) {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    old_ = nullptr;
    width_ = height_ = 0;
}

void TAlphaDrawCache::Build(const TRawImage& Raw) {
    Invalidate();
    if (Raw.Empty()) return;
    BITMAPINFO info{};
    // Top-down, so that pixel k of Raw is pixel k of the section and one loop over all pixels is
    // enough; 32-bit rows have no padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), Raw.Width, -Raw.Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_) return;
    auto* d = static_cast<uint32_t*>(bits);
    for (size_t k = 0; k < Raw.Pixels.size(); ++k) {
        uint32_t c = Raw.Pixels[k], a = c >> 24;
        // AlphaBlend expects colours already multiplied by alpha. Adding 128 and folding in the
        // high byte divides by 255 with rounding: 200 at alpha 128 gives 25728, then (25728 + 100)
        // >> 8 = 100.
        uint32_t r = ((c >> 16) & 0xFF) * a + 128, g = ((c >> 8) & 0xFF) * a + 128, b = (c & 0xFF) * a + 128;
        d[k] = (a << 24) | ((r + (r >> 8)) >> 8) << 16 | ((g + (g >> 8)) >> 8) << 8 | ((b + (b >> 8)) >> 8);
    }
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) {
        Invalidate();
        return;
    }
    old_ = SelectObject(dc_, bitmap_);
    width_ = Raw.Width;
    height_ = Raw.Height;
}

void TAlphaDrawCache::Draw(TCanvas* ACanvas, const TRect& Rect) {
    // Without a successful Build there is no DC, and the call draws nothing.
    if (!ACanvas || !dc_) return;
    // The constant alpha of 255 adds no further fading, so only the pixels' own alpha counts.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(ACanvas->Handle(), Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), dc_, 0, 0, width_, height_, blend);
}

// Builds and frees the section on every call; an image drawn repeatedly is cheaper through a
// TAlphaDrawCache that is kept.
void DrawRawAlpha(TCanvas* ACanvas, const TRect& Rect, const TRawImage& Raw) {
    if (!ACanvas || Raw.Empty()) return;
    TAlphaDrawCache once;
    once.Build(Raw);
    once.Draw(ACanvas, Rect);
}

} // namespace kx
