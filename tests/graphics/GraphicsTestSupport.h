// What the painting tests share: pixel values written out, the blend rule
// as the kernels state it, bitmaps of one colour, pixel reads and whole-image
// comparison, and a windowless control that fills itself with one colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/controls/Controls.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Graphics.h"
#include "bitmap/kxeffbmp.h"

namespace kx::test {

// A 32-bit pixel: alpha in the top byte, then red, green, blue.
inline TkxColor Argb(uint32_t A, uint32_t R, uint32_t G, uint32_t B) { return (A << 24) | (R << 16) | (G << 8) | B; }

// An effect-bitmap pixel: 0xRRGGBB.
inline Integer Rgb(Integer R, Integer G, Integer B) { return (R << 16) | (G << 8) | B; }

// The blend as written: every byte (S * a + D * (256 - a)) div 256, a the
// source alpha.
inline TkxColor ReferenceBlend(TkxColor S, TkxColor D) {
    uint32_t a = S >> 24, out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sc = (S >> shift) & 0xFF, dc = (D >> shift) & 0xFF;
        out |= ((sc * a + dc * (256 - a)) / 256) << shift;
    }
    return out;
}

inline std::unique_ptr<TBitmap> Filled(Integer W, Integer H, TColor Color, TPixelFormat Format = pf32bit) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(Format);
    b->SetSize(W, H);
    b->Canvas()->Brush()->SetColor(Color);
    b->Canvas()->FillRect({0, 0, W, H});
    return b;
}

inline COLORREF PixelAt(TBitmap& B, Integer X, Integer Y) { return ColorToRGB(B.Canvas()->Pixels(X, Y)); }

inline void ExpectSameImage(TBitmap& Actual, TBitmap& Expected) {
    ASSERT_EQ(Actual.Width(), Expected.Width());
    ASSERT_EQ(Actual.Height(), Expected.Height());
    for (Integer y = 0; y < Actual.Height(); ++y)
        for (Integer x = 0; x < Actual.Width(); ++x)
            ASSERT_EQ(PixelAt(Actual, x, y), PixelAt(Expected, x, y)) << "at " << x << "," << y;
}

// A windowless control that fills itself with one colour; it counts its
// paints, remembers its state while painting and can be made to fail.
class TSwatch : public TGraphicControl {
public:
    TSwatch(TWinControl* Parent, const TRect& R, TColor Color) : TGraphicControl(nullptr), color_(Color) {
        SetBounds(R.Left, R.Top, R.Width(), R.Height());
        SetParent(Parent);
    }
    bool Throws = false;
    int Paints = 0;
    TControlState StateWhilePainting;

protected:
    void Paint() override {
        ++Paints;
        StateWhilePainting = ControlState();
        if (Throws) throw std::runtime_error("paint failed");
        Canvas()->Brush()->SetColor(color_);
        Canvas()->FillRect({0, 0, Width(), Height()});
    }

private:
    TColor color_;
};

} // namespace kx::test
