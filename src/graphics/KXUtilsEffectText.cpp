// Glow, shadow and reflection text, and the red-channel shapes the glows
// are blurred from.
#include <cmath>
#include <vector>

#include "graphics/KXUtilsPaint.h"
#include "graphics/kxpngimagelist.h"

namespace kx {

namespace {

// Opaque red marks the shape; after blurring, the red channel is read as coverage.
const TkxColor kRed = 0xFFFF0000u;

// Shapes are drawn at an offset and may stick out of the bitmap; pixels beyond its edges are
// dropped, since a write through the scan line has no bounds check here.
void setIfInside(TkxBitmap* B, Integer X, Integer Y, TkxColor C) {
    if (X >= 0 && Y >= 0 && X < B->Width() && Y < B->Height()) B->GetScanLine(Y)[X] = C;
}

// Turns the red mask into a tinted image: red moves into alpha and the colour channels become
// Color. A pixel blurred to red 0x80 ends with alpha 0x80. It has to run after the blur, because
// it overwrites the red that the blur works on.
void colourise(TkxBitmap* B, TColor Color) {
    const TkxColor rgb = FromRGB(static_cast<TColor>(ColorToRGB(Color))) & 0x00FFFFFFu;
    for (Integer y = 0; y < B->Height(); ++y) {
        TkxColor* row = B->GetScanLine(y);
        for (Integer x = 0; x < B->Width(); ++x) row[x] = rgb | (((row[x] >> 16) & 0xFFu) << 24);
    }
    B->SetAlphaBlend(true);
}

// A cleared 32-bit bitmap with the canvas font in pure red on a hollow brush.
void prepareRedBitmap(TkxBitmap* B, TCanvas* Canvas, Integer W, Integer H) {
    B->SetSize(W, H);
    B->Clear(0);
    B->Canvas()->SetFont(Canvas->Font());
    // Red is set after the font, since setting the font would bring the canvas's own text colour
    // back.
    B->Canvas()->Font()->SetColor(clRed);
    B->Canvas()->Brush()->SetStyle(bsClear);
}

// Draws on a hollow brush, so the background shows between the letters, and returns the text
// height. R is a copy, so flags that change the rectangle do not reach the caller. The brush is
// left hollow afterwards.
Integer drawText(TCanvas* Canvas, const String& Text, TRect R, UINT Flags, bool Skin) {
    Canvas->Brush()->SetStyle(bsClear);
    if (Skin) return KXDrawSkinText(Canvas, Text, R, Flags);
    Canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
    return DrawTextW(Canvas->Handle(), Text, -1, &R, Flags);
}

// The settings in which the glow variants differ; drawEffect turns them into one picture. The
// defaults give a single copy, one blur pass and no block.
struct TEffectRecipe {
    // Margin in pixels added on all four sides of the text box, so that the blur has room to
    // spread.
    Integer Size = 0;
    // Offsets at which the text is drawn into the mask; more copies make a thicker shape and a
    // stronger glow.
    std::vector<TPoint> Copies{{0, 0}};
    Integer BlurRadius = 0;
    Integer BlurTimes = 1;
    // Fills a rectangle behind the mask's text, so that the glow forms a plate and not just a halo
    // round the letters.
    bool Block = false;
    TRect BlockInset; // added to the text box: Left, Top, Right, Bottom
    bool Skin = false;
};

// Builds the mask in a bitmap of its own, blurs it, tints it and blends it onto the canvas. For a
// 100 by 20 rectangle and Size 10 the bitmap is 120 by 40 and the text box is 10, 10, 110, 30. The
// real text is left to the caller, which draws it on top afterwards.
void drawEffect(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer Offset, TColor Color,
                const TEffectRecipe& Recipe) {
    const Integer s = Recipe.Size;
    const Integer w = R.Width() + 2 * s, h = R.Height() + 2 * s;
    if (w <= 0 || h <= 0) return;
    TkxBitmap b;
    prepareRedBitmap(&b, Canvas, w, h);
    const TRect box{s, s, w - s, h - s};
    if (Recipe.Block) {
        TRect block{box.Left + Recipe.BlockInset.Left, box.Top + Recipe.BlockInset.Top,
                    box.Right + Recipe.BlockInset.Right, box.Bottom + Recipe.BlockInset.Bottom};
        b.FillRect(block, kRed);
    }
    for (const TPoint& d : Recipe.Copies)
        drawText(b.Canvas(), Text, {box.Left + d.X, box.Top + d.Y, box.Right + d.X, box.Bottom + d.Y}, Flags,
                 Recipe.Skin);
    for (Integer i = 0; i < Recipe.BlurTimes; ++i) Blur(&b, Recipe.BlurRadius);
    colourise(&b, Color);
    // Moving back by the margin puts the mask's text box exactly on R, shifted by Offset.
    b.Draw(Canvas, R.Left + Offset - s, R.Top + Offset - s);
}

// The text and its four direct neighbours, which thickens the strokes by one pixel.
const std::vector<TPoint> crossCopies{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
// Copies up to two pixels away along one diagonal and sideways, so the shape grows more in width
// than in height.
const std::vector<TPoint> vistaCopies{{-1, -1}, {-2, -2}, {-1, 0}, {-2, 0}, {1, 0},
                                      {2, 0},   {1, 1},   {2, 2},  {0, 0}};

// Draws the text with its mirror image below. The mask is faded row by row, flipped and placed so
// that the mirrored foot of the text touches the real one. This assumes text that starts at the
// top of R.
Integer reflection(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer Offset, TColor Color,
                   bool Skin) {
    const Integer W = R.Width(), H = R.Height();
    if (W > 0 && H > 0) {
        TkxBitmap b;
        prepareRedBitmap(&b, Canvas, W, H);
        drawText(b.Canvas(), Text, {0, 0, W, H}, Flags, Skin);
        TRect calc{0, 0, W, H};
        if (Skin)
            KXDrawSkinText(Canvas, Text, calc, Flags | DT_CALCRECT);
        else {
            Canvas->RequiredState({csHandleValid, csFontValid});
            DrawTextW(Canvas->Handle(), Text, -1, &calc, Flags | DT_CALCRECT);
        }
        // calc starts as the whole box, so empty text is given height 0 here. A height of 0 also
        // skips the division by th below.
        const Integer th = Text.empty() ? 0 : calc.Height();
        if (th > 0) {
            const Integer bottom = R.Top + th;
            const TkxColor rgb = FromRGB(static_cast<TColor>(ColorToRGB(Color))) & 0x00FFFFFFu;
            const Single floor = Skin ? 0.0f : 0.05f;
            for (Integer i = 0; i < H; ++i) {
                TkxColor* row = b.GetScanLine(i);
                // Rows below the text would land on the text itself after the flip, so they are
                // blanked.
                if (i > th) {
                    std::fill(row, row + W, 0u);
                    continue;
                }
                // This equals i / th - 0.3: with th 20, row 20 gets 0.7, row 10 gets 0.2 and row 0
                // gets -0.3, which is raised to floor. After the flip the image therefore fades
                // downwards.
                Single k = 0.7f - static_cast<Single>(th - i) / static_cast<Single>(th);
                if (k < floor) k = floor;
                for (Integer x = 0; x < W; ++x) {
                    const Single red = static_cast<Single>((row[x] >> 16) & 0xFFu);
                    const TkxColor a = static_cast<TkxColor>(std::trunc(red * k));
                    row[x] = rgb | (a << 24);
                }
            }
            b.FlipVert();
            b.SetAlphaBlend(true);
            // With R.Top 0, th 20, H 30 and Offset 0 the bitmap goes to y 10. Text row 19 is row
            // 10 after the flip and lands on y 20, just under the text's last row.
            b.Draw(Canvas, R.Left, bottom + th + Offset - H);
        }
    }
    // The real text comes last, so it lies over the reflection and supplies the returned height
    // even when R is empty.
    return drawText(Canvas, Text, R, Flags, Skin);
}

} // namespace

void MakeBlurBlank(TkxBitmap* B, TkxPngImage* Png, Integer Offset) {
    if (!B || !Png || Png->Empty()) return;
    for (Integer y = 0; y < Png->Height(); ++y) {
        const Byte* alpha = Png->AlphaScanline(y);
        // A missing alpha row counts as opaque, so such a picture gives a full rectangle. Faint
        // pixels become full red too; softening is left to a later blur.
        for (Integer x = 0; x < Png->Width(); ++x)
            if (!alpha || alpha[x] != 0) setIfInside(B, Offset + x, Offset + y, kRed);
    }
    B->CheckingAlphaBlend();
}

void MakeBlurBlank2(TkxBitmap* B, TBitmap* Glyph, Integer Offset) {
    if (!B || !Glyph || Glyph->Empty()) return;
    TkxBitmap copy;
    copy.Assign(Glyph);
    // The top left pixel is taken as the background colour, so the glyph's shape must not cover
    // that corner. The top byte is masked off in both comparisons.
    const TkxColor background = copy.GetPixel(0, 0) & 0x00FFFFFFu;
    // The shape, drawn at three places along the diagonal to thicken it.
    for (const Integer d : {0, -1, 1})
        for (Integer y = 0; y < copy.Height(); ++y) {
            const TkxColor* row = copy.GetScanLine(y);
            for (Integer x = 0; x < copy.Width(); ++x)
                if ((row[x] & 0x00FFFFFFu) != background) setIfInside(B, Offset + d + x, Offset + d + y, kRed);
        }
}

void MakeBlurBlank3(TkxBitmap* B, TCustomImageList* ImageList, Integer ImageIndex, Integer Offset) {
    if (!B || !ImageList || ImageIndex < 0 || ImageIndex >= ImageList->Count()) return;
    if (auto* png = dynamic_cast<TkxPngImageList*>(ImageList)) {
        if (ImageIndex < png->PngImages()->Count())
            MakeBlurBlank(B, png->PngImages()->Items(ImageIndex)->FPngImage.get(), Offset);
        // A PNG list stops here even when the index has no picture, so it does not fall through to
        // the bitmap route, which would judge the shape by corner colour and not by alpha.
        return;
    }
    TBitmap bmp;
    if (!ImageList->GetBitmap(ImageIndex, &bmp) || bmp.Empty()) return;
    MakeBlurBlank2(B, &bmp, Offset);
}

namespace {
void copyFromPng(TkxBitmap* B, TPngImage* Png, bool Half) {
    if (!B || !Png) return;
    // The bitmap takes the picture's size before the empty test, so it does not keep an older
    // size.
    B->SetSize(Png->Width(), Png->Height());
    if (Png->Empty()) return;
    const TRawImage raw = Png->ToRaw();
    for (Integer y = 0; y < Png->Height(); ++y) {
        const Byte* alpha = Png->AlphaScanline(y);
        const uint32_t* src = raw.Row(y);
        TkxColor* dst = B->GetScanLine(y);
        for (Integer x = 0; x < Png->Width(); ++x) {
            TkxColor a = alpha ? alpha[x] : 255u;
            // Halving turns alpha 255 into 127 and alpha 1 into 0.
            if (Half) a >>= 1;
            dst[x] = (src[x] & 0x00FFFFFFu) | (a << 24);
        }
    }
    B->CheckingAlphaBlend();
}
} // namespace

void MakeCopyFromPng(TkxBitmap* B, TPngImage* Png) { copyFromPng(B, Png, false); }
void MakeCopyFromPng2(TkxBitmap* B, TPngImage* Png) { copyFromPng(B, Png, true); }

Integer DrawEffectText(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer EffectOffset,
                       TColor EffectColor, Integer EffectSize) {
    TEffectRecipe recipe;
    // Margin and radius are equal, so the glow has EffectSize pixels to spread into on each side.
    recipe.Size = recipe.BlurRadius = EffectSize;
    drawEffect(Canvas, R, Text, Flags, EffectOffset, EffectColor, recipe);
    return drawText(Canvas, Text, R, Flags, false);
}

Integer DrawEffectText2(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer EffectOffset,
                        TColor EffectColor, Integer EffectSize) {
    TEffectRecipe recipe;
    recipe.Size = recipe.BlurRadius = EffectSize;
    // The cross of copies gives a heavier glow than the single copy of DrawEffectText.
    recipe.Copies = crossCopies;
    drawEffect(Canvas, R, Text, Flags, EffectOffset, EffectColor, recipe);
    return drawText(Canvas, Text, R, Flags, false);
}

Integer DrawEffectTextW(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer EffectOffset,
                        TColor EffectColor, Integer EffectSize) {
    TEffectRecipe recipe;
    recipe.Size = recipe.BlurRadius = EffectSize;
    recipe.Skin = true;
    drawEffect(Canvas, R, Text, Flags, EffectOffset, EffectColor, recipe);
    return drawText(Canvas, Text, R, Flags, true);
}

Integer DrawEffectTextW2(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer EffectOffset,
                         TColor EffectColor, Integer EffectSize) {
    TEffectRecipe recipe;
    recipe.Size = recipe.BlurRadius = EffectSize;
    recipe.Copies = crossCopies;
    recipe.BlurTimes = 2;
    recipe.Skin = true;
    drawEffect(Canvas, R, Text, Flags, EffectOffset, EffectColor, recipe);
    return drawText(Canvas, Text, R, Flags, true);
}

void DrawVistaEffectText(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, TColor EffectColor) {
    TEffectRecipe recipe;
    recipe.Size = recipe.BlurRadius = 10;
    recipe.Copies = vistaCopies;
    drawEffect(Canvas, R, Text, Flags, 0, EffectColor, recipe);
    drawText(Canvas, Text, R, Flags, false);
}

Integer DrawVistaEffectTextW(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, TColor EffectColor) {
    TEffectRecipe recipe;
    recipe.Size = 12;
    // Two passes of radius 6 match the margin of 12.
    recipe.BlurRadius = 6;
    recipe.BlurTimes = 2;
    recipe.Copies = vistaCopies;
    recipe.Block = true;
    // The plate reaches 3 pixels past the text box at left and right and stays 2 inside it at top
    // and bottom.
    recipe.BlockInset = {-3, 2, 3, -2};
    recipe.Skin = true;
    drawEffect(Canvas, R, Text, Flags, 0, EffectColor, recipe);
    return drawText(Canvas, Text, R, Flags, true);
}

Integer DrawVistaEffectTextW2(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, TColor EffectColor) {
    TEffectRecipe recipe;
    recipe.Size = 10;
    recipe.BlurRadius = 5;
    recipe.BlurTimes = 2;
    recipe.Copies = vistaCopies;
    recipe.Block = true;
    // Here the plate lies 3 pixels inside the text box on all four sides.
    recipe.BlockInset = {3, 3, -3, -3};
    recipe.Skin = true;
    drawEffect(Canvas, R, Text, Flags, 0, EffectColor, recipe);
    return drawText(Canvas, Text, R, Flags, true);
}

Integer DrawReflectionText(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer EffectOffset,
                           TColor EffectColor) {
    return reflection(Canvas, R, Text, Flags, EffectOffset, EffectColor, false);
}

void DrawReflectionTextW(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer EffectOffset,
                         TColor EffectColor) {
    reflection(Canvas, R, Text, Flags, EffectOffset, EffectColor, true);
}

} // namespace kx
