/*
 * Keeps a picture in two halves: raw_ holds the colours with every alpha byte set to 0xFF, while
 * transparency lives in alpha_ or in colorKey_ with key_, not in both at once. FromRaw splits a
 * decoded picture into these, and ToRaw joins them again for saving, drawing and copying to a
 * bitmap. An empty alpha_ means no per-pixel alpha; otherwise it has one byte for each entry of
 * raw_.Pixels. Code that alters the picture has to end in Changed, since Draw reuses drawCache_
 * until it is invalidated.
 */
#include "platform/graphics/PngImage.h"

#include "platform/rtl/Exceptions.h"

namespace kx {

namespace {

// A COLORREF is 0x00BBGGRR, so red and blue trade places and the top byte comes out 0: 0x000000FF
// (red) gives 0x00FF0000.
uint32_t toArgb(TColor c) {
    COLORREF v = ColorToRGB(c);
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

TColor toColor(uint32_t argb) {
    return static_cast<TColor>(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
}

bool hasAlphaChannel(Byte type) { return type == COLOR_GRAYSCALEALPHA || type == COLOR_RGBALPHA; }

} // namespace

TPngImage::TPngImage(Byte ColorType, Byte BitDepth, Integer AWidth, Integer AHeight) {
    header_.ColorType = ColorType;
    header_.BitDepth = BitDepth;
    // Throws EInvalidGraphic for a side below 1 or above kMaxImageSide. It fills with 0, so the
    // pixels still have to be made opaque.
    raw_.Allocate(AWidth, AHeight);
    std::fill(raw_.Pixels.begin(), raw_.Pixels.end(), 0xFF000000u);
    if (hasAlphaChannel(ColorType)) alpha_.assign(raw_.Pixels.size(), 0);
    header_.Width = AWidth;
    header_.Height = AHeight;
}

void TPngImage::FromRaw(const TRawImage& Raw) {
    raw_ = Raw;
    header_.Width = Raw.Width;
    header_.Height = Raw.Height;
    // A negative ColorType means the source gave none. The type then follows from the
    // transparency, and the depth becomes 8 because BitDepth may count bits per pixel, such as 32.
    header_.ColorType = static_cast<Byte>(Raw.ColorType >= 0 ? Raw.ColorType : (Raw.Transparency == rtAlpha ? 6 : 2));
    header_.BitDepth = static_cast<Byte>(Raw.ColorType >= 0 ? Raw.BitDepth : 8);
    colorKey_ = Raw.Transparency == rtColorKey;
    key_ = Raw.TransparentColor & 0xFFFFFF;
    alpha_.clear();
    if (Raw.Transparency == rtAlpha) {
        alpha_.resize(Raw.Pixels.size());
        for (size_t k = 0; k < Raw.Pixels.size(); ++k) alpha_[k] = static_cast<Byte>(Raw.Pixels[k] >> 24);
        // Grey and RGB types have no room for per-pixel alpha, so they become RGBA. A palette type
        // stays, as its entries can carry the alpha.
        if (!hasAlphaChannel(header_.ColorType) && header_.ColorType != COLOR_PALETTE) header_.ColorType = COLOR_RGBALPHA;
    }
    for (uint32_t& px : raw_.Pixels) px |= 0xFF000000u;
    raw_.Transparency = rtNone;
    Changed();
}

TRawImage TPngImage::ToRaw() const {
    TRawImage r = raw_;
    if (!alpha_.empty()) {
        for (size_t k = 0; k < r.Pixels.size(); ++k) r.Pixels[k] = (r.Pixels[k] & 0xFFFFFF) | (uint32_t{alpha_[k]} << 24);
        r.Transparency = rtAlpha;
    } else if (colorKey_) {
        // rtColorKey promises alpha 0 on the key's pixels. They are found by colour, so a pixel
        // given the key's colour through SetPixels turns transparent too.
        for (uint32_t& px : r.Pixels)
            if ((px & 0xFFFFFF) == key_) px &= 0xFFFFFF;
        r.Transparency = rtColorKey;
        r.TransparentColor = key_;
    }
    r.ColorType = header_.ColorType;
    r.BitDepth = header_.BitDepth;
    // EncodePng writes a palette image whenever Indices and Palette are both present, so leftovers
    // must not go out with another colour type.
    if (header_.ColorType != COLOR_PALETTE) {
        r.Indices.clear();
        r.Palette.clear();
    }
    return r;
}

void TPngImage::Assign(TPersistent* Source) {
    if (!Source) {
        FromRaw(TRawImage());
        return;
    }
    if (auto* p = dynamic_cast<TPngImage*>(Source)) {
        if (p == this) return;
        raw_ = p->raw_;
        alpha_ = p->alpha_;
        header_ = p->header_;
        colorKey_ = p->colorKey_;
        key_ = p->key_;
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        TRawImage r = b->ToRaw();
        // A 32-bit bitmap may leave its alpha bytes unused. If all are 0 the picture is taken as
        // opaque rather than invisible; a single non-zero byte makes the whole channel count as
        // alpha.
        if (!r.Empty() && r.BitDepth == 32) {
            bool anyAlpha = false;
            for (uint32_t px : r.Pixels)
                if (px >> 24) { anyAlpha = true; break; }
            r.Transparency = anyAlpha ? rtAlpha : rtNone;
        }
        r.ColorType = r.BitDepth <= 8 ? COLOR_PALETTE : (r.Transparency == rtAlpha ? COLOR_RGBALPHA : COLOR_RGB);
        // Bitmaps count bits per pixel and PNG bits per sample, so 24 or 32 becomes 8, while 8 and
        // below stay as palette depths.
        if (r.BitDepth > 8) r.BitDepth = 8;
        if (b->Transparent() && r.Transparency != rtAlpha && !r.Empty()) {
            r.Transparency = rtColorKey;
            r.TransparentColor = toArgb(b->TransparentColor()) & 0xFFFFFF;
        }
        FromRaw(r);
        return;
    }
    TGraphic::Assign(Source);
}

void TPngImage::AssignTo(TPersistent* Dest) {
    if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
        TRawImage r = ToRaw();
        if (r.Transparency == rtColorKey) {
            // A bitmap shows the colour key through its own transparency.
            for (uint32_t& px : r.Pixels) px |= 0xFF000000u;
            r.Transparency = rtNone;
            b->FromRaw(r);
            b->SetTransparentColor(toColor(key_));
            b->SetTransparent(true);
        } else {
            b->FromRaw(r);
        }
        return;
    }
    TGraphic::AssignTo(Dest);
}

void TPngImage::SetSize(Integer AWidth, Integer AHeight) {
    if (AWidth == raw_.Width && AHeight == raw_.Height) return;
    // Zero or less empties the image instead of reaching Allocate, which would throw. The colour
    // type and any transparent colour survive.
    if (AWidth <= 0 || AHeight <= 0) {
        raw_ = TRawImage();
        alpha_.clear();
        header_.Width = header_.Height = 0;
        Changed();
        return;
    }
    // Copies are needed because Allocate overwrites the pixels. It checks the size before touching
    // anything, so a side over kMaxImageSide throws with the image unchanged.
    TRawImage old = raw_;
    std::vector<Byte> oldAlpha = alpha_;
    raw_.Allocate(AWidth, AHeight);
    std::fill(raw_.Pixels.begin(), raw_.Pixels.end(), 0xFF000000u);
    raw_.Indices.clear();
    if (header_.ColorType == COLOR_PALETTE) header_.ColorType = alpha_.empty() ? COLOR_RGB : COLOR_RGBALPHA;
    if (!alpha_.empty()) alpha_.assign(raw_.Pixels.size(), 0);
    for (Integer y = 0; y < std::min(old.Height, AHeight); ++y)
        for (Integer x = 0; x < std::min(old.Width, AWidth); ++x) {
            // The row length differs on each side: going from 4 to 6 wide, pixel (1, 2) moves from
            // index 9 to 13.
            size_t from = static_cast<size_t>(y) * old.Width + x, to = static_cast<size_t>(y) * AWidth + x;
            raw_.Pixels[to] = old.Pixels[from];
            if (!alpha_.empty()) alpha_[to] = oldAlpha[from];
        }
    header_.Width = AWidth;
    header_.Height = AHeight;
    Changed();
}

TPngTransparencyMode TPngImage::TransparencyMode() const {
    if (!alpha_.empty()) {
        // An alpha channel counts as partial without a look at its values. Only palette alpha is
        // scanned, where one value between 0 and 255 is enough.
        if (header_.ColorType != COLOR_PALETTE) return ptmPartial;
        for (Byte a : alpha_)
            if (a != 0 && a != 0xFF) return ptmPartial;
        return ptmBit;
    }
    return colorKey_ ? ptmBit : ptmNone;
}

TColor TPngImage::TransparentColor() const {
    if (colorKey_) return toColor(key_);
    // Without a key, the colour stored under the first fully transparent pixel in row order is the
    // answer.
    if (!alpha_.empty())
        for (size_t k = 0; k < alpha_.size(); ++k)
            if (alpha_[k] == 0) return toColor(raw_.Pixels[k]);
    return clNone;
}

void TPngImage::SetTransparentColor(TColor Value) {
    alpha_.clear();
    if (hasAlphaChannel(header_.ColorType)) header_.ColorType = header_.ColorType == COLOR_RGBALPHA ? COLOR_RGB : COLOR_GRAYSCALE;
    colorKey_ = true;
    key_ = toArgb(Value) & 0xFFFFFF;
    Changed();
}

// Writing outside the image throws, whereas reading there through Pixels gives clNone.
void TPngImage::checkPoint(Integer X, Integer Y) const {
    if (X < 0 || Y < 0 || X >= raw_.Width || Y >= raw_.Height) throw EInvalidGraphicOperation("Pixel out of range");
}

TColor TPngImage::Pixels(Integer X, Integer Y) const {
    if (X < 0 || Y < 0 || X >= raw_.Width || Y >= raw_.Height) return clNone;
    return toColor(raw_.Row(Y)[X]);
}

void TPngImage::SetPixels(Integer X, Integer Y, TColor Value) {
    checkPoint(X, Y);
    if (header_.ColorType == COLOR_PALETTE) {
        // A palette no longer describes the image once colours are set freely.
        header_.ColorType = alpha_.empty() ? COLOR_RGB : COLOR_RGBALPHA;
        raw_.Indices.clear();
        raw_.Palette.clear();
    }
    uint32_t c = toArgb(Value) | 0xFF000000u;
    if (header_.ColorType == COLOR_GRAYSCALE || header_.ColorType == COLOR_GRAYSCALEALPHA) {
        // The weights add up to 256 and 128 rounds, so white stays 255 and pure red gives (255 *
        // 77 + 128) >> 8 = 77.
        uint32_t g = (((c >> 16) & 0xFF) * 77 + ((c >> 8) & 0xFF) * 150 + (c & 0xFF) * 29 + 128) >> 8;
        c = 0xFF000000u | g * 0x010101u;
    }
    // Only the colour changes; a pixel whose alpha is 0 stays invisible.
    raw_.Row(Y)[X] = c;
    Changed();
}

Byte* TPngImage::AlphaScanline(Integer Y) {
    // Palette alpha also sits in alpha_ but yields null here. The pointer lasts until alpha_ is
    // resized or cleared. Fetch it again before writing after a Draw, since the cache goes stale
    // here and not at the write.
    if (!hasAlphaChannel(header_.ColorType) || alpha_.empty() || Y < 0 || Y >= raw_.Height) return nullptr;
    drawCache_.Invalidate(); // the caller may write through the pointer
    return alpha_.data() + static_cast<size_t>(Y) * static_cast<size_t>(raw_.Width);
}

void TPngImage::CreateAlpha() {
    if (hasAlphaChannel(header_.ColorType) && !alpha_.empty()) return;
    std::vector<Byte> a(raw_.Pixels.size(), 0xFF);
    if (!alpha_.empty()) a = alpha_;
    else if (colorKey_)
        for (size_t k = 0; k < a.size(); ++k)
            if ((raw_.Pixels[k] & 0xFFFFFF) == key_) a[k] = 0;
    alpha_ = std::move(a);
    colorKey_ = false;
    header_.ColorType = header_.ColorType == COLOR_GRAYSCALE ? COLOR_GRAYSCALEALPHA : COLOR_RGBALPHA;
    // PNG allows alpha channels only with 8 or 16 bits a sample.
    if (header_.BitDepth < 8) header_.BitDepth = 8;
    raw_.Indices.clear();
    raw_.Palette.clear();
    Changed();
}

void TPngImage::RemoveTransparency() {
    if (alpha_.empty() && !colorKey_) return;
    alpha_.clear();
    colorKey_ = false;
    if (header_.ColorType == COLOR_RGBALPHA) header_.ColorType = COLOR_RGB;
    if (header_.ColorType == COLOR_GRAYSCALEALPHA) header_.ColorType = COLOR_GRAYSCALE;
    // EncodePng takes palette alpha from these entries, so they must turn opaque as well.
    if (header_.ColorType == COLOR_PALETTE)
        for (uint32_t& c : raw_.Palette) c |= 0xFF000000u;
    Changed();
}

// ReadPng finishes before FromRaw starts, so a failed read leaves the current image as it was.
void TPngImage::LoadFromStream(TStream& Stream) { FromRaw(ReadPng(Stream)); }

void TPngImage::SaveToStream(TStream& Stream) {
    if (Empty()) throw EInvalidGraphic("Cannot save an empty PNG image");
    // The file is built in memory first; if encoding throws, nothing has reached the stream.
    std::vector<Byte> file = EncodePng(ToRaw());
    Stream.WriteBuffer(file.data(), static_cast<Integer>(file.size()));
}

void TPngImage::Changed() {
    // Must come before the base call, so that a redraw started from there cannot use the old
    // pixels.
    drawCache_.Invalidate();
    TGraphic::Changed();
}

void TPngImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (Empty() || !ACanvas) return;
    if (!drawCache_.Valid()) {
        // ToRaw copies the whole picture, so this is done only when the cache is not valid.
        TRawImage r = ToRaw();
        if (r.Transparency == rtNone)
            for (uint32_t& px : r.Pixels) px |= 0xFF000000u;
        drawCache_.Build(r);
    }
    drawCache_.Draw(ACanvas, Rect);
}

} // namespace kx
