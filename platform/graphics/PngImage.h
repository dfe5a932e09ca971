// The class library's PNG image class over the PNG codec: keeps the header's
// colour type and bit depth and the kind of transparency, gives per-pixel
// colour and alpha access and draws with alpha.
#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/graphics/PngCodec.h"

namespace kx {

enum TPngTransparencyMode { ptmNone, ptmBit, ptmPartial };

constexpr Byte COLOR_GRAYSCALE = 0;
constexpr Byte COLOR_RGB = 2;
constexpr Byte COLOR_PALETTE = 3;
constexpr Byte COLOR_GRAYSCALEALPHA = 4;
constexpr Byte COLOR_RGBALPHA = 6;

struct TPngHeader {
    Integer Width = 0;
    Integer Height = 0;
    Byte ColorType = COLOR_RGB;
    Byte BitDepth = 8;
};

class TPngImage : public TGraphic {
public:
    TPngImage() = default;
    // A blank image of the given colour type, depth and size (black, and
    // fully transparent when the type has alpha).
    TPngImage(Byte ColorType, Byte BitDepth, Integer AWidth, Integer AHeight);

    void Assign(TPersistent* Source) override;

    Integer Width() const override { return raw_.Width; }
    Integer Height() const override { return raw_.Height; }
    // Resizes, keeping the top-left pixels; new pixels are black (transparent with alpha).
    void SetSize(Integer AWidth, Integer AHeight) override;
    bool Empty() const override { return raw_.Empty(); }
    bool Transparent() const override { return TransparencyMode() != ptmNone; }

    const TPngHeader& Header() const { return header_; }
    TPngTransparencyMode TransparencyMode() const;
    // The single transparent colour (ptmBit); setting one removes any alpha channel.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor Value);

    TColor Pixels(Integer X, Integer Y) const;
    void SetPixels(Integer X, Integer Y, TColor Value);
    // One alpha byte a pixel for images with an alpha channel (colour types 4
    // and 6), else null.
    Byte* AlphaScanline(Integer Y);
    // Adds an alpha channel (opaque, or transparent where the transparent colour was).
    void CreateAlpha();
    // Drops the alpha channel and any transparent colour.
    void RemoveTransparency();

    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    using TGraphic::LoadFromStream;
    using TGraphic::SaveToStream;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    TGraphic* NewInstance() const override { return new TPngImage; }

    // The pixels as straight ARGB with the alpha the image shows.
    TRawImage ToRaw() const;
    void FromRaw(const TRawImage& Raw);

protected:
    void AssignTo(TPersistent* Dest) override;
    void Changed() override;

private:
    void checkPoint(Integer X, Integer Y) const;
    TAlphaDrawCache drawCache_;
    TRawImage raw_;          // colours; the alpha byte is kept in alpha_ instead
    std::vector<Byte> alpha_; // per pixel, when the image has an alpha channel or palette alpha
    TPngHeader header_;
    bool colorKey_ = false;
    uint32_t key_ = 0; // 0x00RRGGBB
};

} // namespace kx
