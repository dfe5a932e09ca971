// The 24-bit effect bitmap: a top-down DIB section of its own, changed in
// memory (transitions between two images, image effects) and copied to a
// device context in one call.
#pragma once

#include <memory>

#include "platform/rtl/Object.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Colors.h"
#include "platform/rtl/Types.h"

namespace kx {

struct TFColor {
    Byte b, g, r;
};
static_assert(sizeof(TFColor) == 3);
using TLine = TFColor;  // indexed through a PLine
using PLine = TFColor*;
using PFColor = TFColor*;

class TkxEffectBmp;
using PEfBmp = TkxEffectBmp*;

class TkxEffectBmp : public TObject {
public:
    // A cx x cy section, all pixels 0. Raises EInvalidGraphic when the
    // section cannot be made (a size below 1 or beyond memory).
    TkxEffectBmp(Integer cx, Integer cy);
    // The pixels of a platform bitmap, converted to 24 bits; EInvalidGraphic
    // when hBmp is not a bitmap.
    static std::unique_ptr<TkxEffectBmp> CreateFromhWnd(HBITMAP hBmp);
    static std::unique_ptr<TkxEffectBmp> CreateCopy(const TkxEffectBmp& Source);
    ~TkxEffectBmp() override;

    // Row stride: 3 x Width rounded up to a multiple of 4.
    Integer RowStride() const { return 3 * Width + Width % 4; }

    // No bounds checks: the caller keeps coordinates inside.
    Integer GetPixel(Integer x, Integer y) const;
    void SetPixel(Integer x, Integer y, Integer Color);
    PLine GetLine(Integer y) const { return reinterpret_cast<PLine>(static_cast<Byte*>(Bits) + ptrdiff_t(y) * RowStride()); }
    void SetLine(Integer y, const TFColor* Line);
    void GetScanLine(Integer y, TFColor* Line) const;

    void Draw(HDC hDC, Integer x, Integer y) const;
    void Stretch(HDC hDC, Integer x, Integer y, Integer cx, Integer cy) const;
    // Rows y .. y + cy - 1, columns x .. x + cx - 1, one to one at hx, hy.
    void DrawRect(HDC hDC, Integer hx, Integer hy, Integer x, Integer y, Integer cx, Integer cy) const;

    // Rct's right and bottom are inclusive. Only the part inside both
    // bitmaps is copied.
    void CopyRect(const TkxEffectBmp* BMP, const TRect& Rct, Integer StartX, Integer StartY);
    void Resize(TkxEffectBmp* Dst) const;

    // Transitions towards BMP. Every one does nothing when BMP is missing or
    // its size differs; Kf outside 0 .. 1 is clamped, NaN counts as 0.
    void Morph(const TkxEffectBmp* BMP, Double Kf);
    // Rct right and bottom exclusive; only the part inside both bitmaps mixes.
    void MorphRect(const TkxEffectBmp* BMP, Double Kf, const TRect& Rct, Integer StartX, Integer StartY);
    void MorphHGrad(const TkxEffectBmp* BMP, Double Kf);
    void MorphVGrad(const TkxEffectBmp* BMP, Double Kf);
    void MorphGrad(const TkxEffectBmp* BMP, Double Kf);
    void MorphLeftGrad(const TkxEffectBmp* BMP, Double Kf);
    void MorphRightGrad(const TkxEffectBmp* BMP, Double Kf);
    void MorphPush(const TkxEffectBmp* BMP, Double Kf);
    void MorphLeftSlide(const TkxEffectBmp* BMP, Double Kf);
    void MorphRightSlide(const TkxEffectBmp* BMP, Double Kf);

    // Point effects.
    void ChangeBrightness(Double Kf);
    void ChangeDarkness(Double Kf);
    void Invert();
    void GrayScale();
    // Noise from the run-time library's generator (seed it with RandSeed).
    void AddMonoNoise(Integer Amount);
    void AddColorNoise(Integer Amount);

    // Neighbourhood effects, in place. Amount below 1 changes nothing.
    void SplitBlur(Integer Amount);
    void Mosaic(Integer ASize);
    void Wave(Integer XDIV, Integer YDIV, Integer RatioVal);

    // Masked effects: pixels whose mask pixel is white (255, 255, 255) stay.
    // Nothing happens when the mask is missing, of another width or lower.
    void MaskBlur(const TkxEffectBmp* Msk, Integer Amount);
    void MaskAntialiasing(const TkxEffectBmp* Msk, Integer Amount);
    void MaskFillColor(const TkxEffectBmp* Msk, TColor C, Double kf);

    // Turned or mirrored copies; nothing when Dst has not the matching size.
    void Rotate90_1(TkxEffectBmp* Dst) const;
    void Rotate90_2(TkxEffectBmp* Dst) const;
    void FlipVert(TkxEffectBmp* Dst) const;

    // Public state, in the order of the original record.
    HBITMAP Handle = nullptr;
    Integer Width = 0;
    Integer Height = 0;
    Integer Size = 0;
    void* Bits = nullptr;
    BITMAPINFOHEADER BmpHeader{};
    BITMAPINFO BmpInfo{};

private:
    TkxEffectBmp() = default;
    void createSection(Integer cx, Integer cy);
    bool sameSize(const TkxEffectBmp* BMP) const;
    // Change(line, other line) on every row, through one line buffer.
    template <typename F>
    void forEachRow(F&& Change, const TkxEffectBmp* Other);
    bool maskUsable(const TkxEffectBmp* Msk) const;
    void maskedAverage(const TkxEffectBmp* Msk, Integer Amount, bool EdgeOnly);
};

} // namespace kx
