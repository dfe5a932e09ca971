// Glyph and caption layout: one placement rule for every button, label, tab
// and item list, and the drawing family built on it.
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/kxpngimagelist.h"

namespace kx {

// Places a picture and a caption in a rectangle and draws them. The public DrawImageAndText and
// DrawGlyphAndText forms pack their picture source and options into a TLayoutJob and hand it to
// layoutAndDraw, which measures the caption, asks CalcLCoord for both positions, shifts them when
// pressed, and then draws glow, caption, picture and colour marker in that order. The alpha form
// goes the same way but draws through DrawImageWithAlpha and DrawTextWithAlpha, which work on a
// bitmap of their own so that the target's alpha channel survives the drawing.
void CalcLCoord(TkxButtonLayout Layout, const TRect& R, Integer GlyphWidth, Integer GlyphHeight, Integer TextWidth,
                Integer TextHeight, Integer Spacing, Integer Margin, Integer& TextX, Integer& TextY, Integer& GlyphX,
                Integer& GlyphY) {
    // Without a glyph there is no gap to keep. A Spacing of 4 left in place would push a centred
    // caption 2 pixels off the middle.
    if (GlyphWidth == 0) Spacing = 0;
    const Integer cx = R.Left + R.Width() / 2, cy = R.Top + R.Height() / 2;
    const Integer gx = cx - GlyphWidth / 2, gy = cy - GlyphHeight / 2;
    const Integer tx = cx - TextWidth / 2, ty = cy - TextHeight / 2;
    if (Margin == -1) {
        // Half the block's size, measured outwards from the centre. With R from 0 to 100, glyph
        // 16, text 40 and Spacing 4, h is 30: the glyph goes to 20 and the text to 50 + 30 - 40 =
        // 40, which leaves the gap of 4. An odd total takes its lost pixel from the gap: a text of
        // 41 starts at 39.
        const Integer h = (GlyphWidth + TextWidth + Spacing) / 2;
        const Integer v = (TextHeight + GlyphHeight + Spacing) / 2;
        switch (Layout) {
        case blGlyphLeft: GlyphX = cx - h; GlyphY = gy; TextX = cx + h - TextWidth; TextY = ty; break;
        case blGlyphRight: GlyphX = cx + h - GlyphWidth; GlyphY = gy; TextX = cx - h; TextY = ty; break;
        case blGlyphTop: GlyphX = gx; GlyphY = cy - v; TextX = tx; TextY = cy + v - TextHeight; break;
        case blGlyphBottom: GlyphX = gx; GlyphY = cy + v - GlyphHeight; TextX = tx; TextY = cy - v; break;
        }
        return;
    }
    // Any other Margin is the distance between the glyph and the edge on its side, and the caption
    // follows from the glyph. With R.Right 100, glyph 16, Margin 4 and Spacing 4, blGlyphRight
    // puts the glyph at 80 and a caption of 40 at 36.
    switch (Layout) {
    case blGlyphLeft:
        GlyphX = R.Left + Margin; GlyphY = gy;
        TextX = GlyphX + GlyphWidth + Spacing; TextY = ty;
        break;
    case blGlyphRight:
        GlyphX = R.Right - GlyphWidth - Margin; GlyphY = gy;
        TextX = GlyphX - Spacing - TextWidth; TextY = ty;
        break;
    case blGlyphTop:
        GlyphX = gx; GlyphY = R.Top + Margin;
        TextX = tx; TextY = GlyphY + GlyphHeight + Spacing;
        break;
    case blGlyphBottom:
        GlyphX = gx; GlyphY = R.Bottom - GlyphHeight - Margin;
        TextX = tx; TextY = GlyphY - Spacing - TextHeight;
        break;
    }
}

namespace {

// pkImage and pkAlpha both take their picture from the image list, pkGlyph from the glyph strip.
// pkAlpha also changes how the caption is drawn.
enum TPictureKind { pkImage, pkGlyph, pkAlpha };

// Holds what differs between the public forms; the defaults describe the plain image form. Kind
// decides whether the image list fields or the glyph strip fields are read. The pointers are
// borrowed for the call and not freed here.
struct TLayoutJob {
    TPictureKind Kind = pkImage;
    bool CenterText = true;
    bool Glow = false;
    // Matters just when there is neither picture nor caption and the marker fills the rectangle.
    bool FillMovesWithDown = true;
    TColor GlowColor = clNone;
    // Used both as the blur size and as the border added around the picture to hold the blur.
    Integer GlowSize = 0;
    // Image list
    TCustomImageList* ImageList = nullptr;
    // -1 means no image; the caption is then laid out alone.
    Integer ImageIndex = -1;
    bool Enabled = true;
    // Glyph strip
    TBitmap* Glyph = nullptr;
    Integer NumGlyphs = 1;
    // Counted from 1, so cell n starts at column (n - 1) * cell width.
    Integer GlyphNum = 1;
};

// Expects a blurred shape drawn in red. The red level of a pixel becomes its alpha and the colour
// is the same everywhere: a red of 0x80 gives alpha 0x80 with Color's RGB. The old green, blue and
// alpha are dropped.
void colourise(TkxBitmap* B, TColor Color) {
    // A system colour is resolved first, as every routine taking a colour does.
    const TkxColor rgb = FromRGB(ColorToRGB(Color)) & 0x00FFFFFFu;
    for (Integer y = 0; y < B->Height(); ++y) {
        TkxColor* row = B->GetScanLine(y);
        for (Integer x = 0; x < B->Width(); ++x) row[x] = rgb | (((row[x] >> 16) & 0xFFu) << 24);
    }
    B->SetAlphaBlend(true);
}

// Called only when layoutAndDraw has found a usable picture, so the list, index or strip is not
// tested again here.
void drawPictureGlow(TCanvas* Canvas, const TLayoutJob& Job, Integer GlyphX, Integer GlyphY, Integer iw, Integer ih) {
    const Integer g = Job.GlowSize;
    TkxBitmap b;
    // The border of GlowSize on each side gives the blur room to spread. A 16 x 16 picture with
    // GlowSize 5 needs 26 x 26, and drawing it 5 pixels further left and up puts the shape exactly
    // under the picture.
    b.SetSize(iw + 2 * g, ih + 2 * g);
    b.Clear(0);
    if (Job.Kind == pkGlyph) {
        // The strip holds several cells, so the wanted one is cut out first: cell 2 of width 16 is
        // columns 16 up to 32.
        TBitmap cell(iw, ih);
        TRect src{(Job.GlyphNum - 1) * iw, 0, Job.GlyphNum * iw, ih};
        cell.Canvas()->CopyRect({0, 0, iw, ih}, Job.Glyph->Canvas(), src);
        MakeBlurBlank2(&b, &cell, g);
    } else {
        MakeBlurBlank3(&b, Job.ImageList, Job.ImageIndex, g);
    }
    // Blur must come before colourise, which overwrites the red level that carries the shape.
    Blur(&b, g);
    colourise(&b, Job.GlowColor);
    b.Draw(Canvas, GlyphX - g, GlyphY - g);
}

// Fills the rows Y, Y + 1 and Y + 2, with X2 excluded. The brush is left clear, the state
// layoutAndDraw works in.
void drawMarkerLines(TCanvas* Canvas, Integer Y, Integer X1, Integer X2, TColor Color) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    for (Integer i = 0; i < 3; ++i) Canvas->FillRect({X1, Y + i, X2, Y + i + 1});
    Canvas->Brush()->SetStyle(bsClear);
}

// The common path of all the layout forms. The glow lies under everything and the picture is drawn
// after the caption, so it wins where the two overlap. The canvas brush is changed and not put
// back.
void layoutAndDraw(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                   const String& Caption, bool Down, bool DrawColorMarker, TColor ColorMarkerValue,
                   const TLayoutJob& Job) {
    Integer iw = 0, ih = 0;
    bool picture = false;
    if (Job.Kind == pkGlyph) {
        if (Job.Glyph && !Job.Glyph->Empty() && Job.NumGlyphs > 0) {
            // The division drops a remainder: 50 pixels in 3 cells gives 16. A strip with fewer
            // columns than cells gives 0 and counts as no picture.
            iw = Job.Glyph->Width() / Job.NumGlyphs;
            ih = Job.Glyph->Height();
            picture = iw > 0 && ih > 0;
        }
    } else if (Job.ImageList && Job.ImageIndex >= 0 && Job.ImageIndex < Job.ImageList->Count()) {
        iw = Job.ImageList->Width();
        ih = Job.ImageList->Height();
        picture = true;
    }

    Integer tw = 0, th = 0;
    if (!Caption.empty()) {
        TRect box{0, 0, R.Width(), R.Height()};
        // The picture's size is taken off along the axis it shares with the caption. With R 100
        // wide and a 16 wide picture on the left, the caption wraps at 84.
        if (Layout == blGlyphLeft || Layout == blGlyphRight)
            box.Right -= iw;
        else
            box.Bottom -= ih;
        // DrawTextW works on the raw handle, so the canvas must select its font first; otherwise
        // the text would be measured with whatever font the device holds.
        Canvas->RequiredState({csHandleValid, csFontValid});
        // DT_CALCRECT draws nothing and sets box to the text's size. The tab and word-break flags
        // match those of the drawing below, so that both treat the text alike.
        DrawTextW(Canvas->Handle(), Caption, -1, &box, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
        tw = box.Width();
        th = box.Height();
    }
    Canvas->Brush()->SetStyle(bsClear);

    Integer textX = 0, textY = 0, glyphX = 0, glyphY = 0;
    CalcLCoord(Layout, R, iw, ih, tw, th, Spacing, Margin, textX, textY, glyphX, glyphY);
    // The pressed look moves caption and picture together by one pixel right and down. R stays
    // put, so the marker fill below has its own shift.
    if (Down) {
        ++textX; ++textY; ++glyphX; ++glyphY;
    }

    if (Job.Glow && picture) drawPictureGlow(Canvas, Job, glyphX, glyphY, iw, ih);

    TRect textBox{textX, textY, textX + tw + 2, textY + th};
    // The test is for != 0 because Height may be negative: -11 % 2 is -1, not 1. An odd height
    // makes the box one pixel taller at the top.
    if (Canvas->Font()->Height() % 2 != 0) --textBox.Top;
    if (!Caption.empty()) {
        UINT flags = DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER;
        if (Job.CenterText) flags |= DT_CENTER;
        // Glow is asked first, but no public form combines it with pkAlpha.
        if (Job.Glow)
            DrawEffectText2(Canvas, textBox, Caption, flags, 0, Job.GlowColor, Job.GlowSize);
        else if (Job.Kind == pkAlpha)
            DrawTextWithAlpha(Canvas, Caption, textBox, flags);
        else {
            Canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
            // Drawn through a copy, so textBox keeps the laid-out position for the marker lines
            // below.
            TRect r = textBox;
            DrawTextW(Canvas->Handle(), Caption, -1, &r, flags);
        }
    }

    if (picture) {
        switch (Job.Kind) {
        case pkImage: Job.ImageList->Draw(Canvas, glyphX, glyphY, Job.ImageIndex, Job.Enabled); break;
        case pkAlpha: DrawImageWithAlpha(Job.ImageList, Job.ImageIndex, Canvas, glyphX, glyphY, Job.Enabled); break;
        case pkGlyph: DrawGlyph(Canvas, glyphX, glyphY, Job.Glyph, Job.NumGlyphs, Job.GlyphNum); break;
        }
        // Covers the picture's last two rows and one row below it: for a picture 16 high at 10,
        // rows 24, 25 and 26.
        if (DrawColorMarker) drawMarkerLines(Canvas, glyphY + ih - 2, glyphX, glyphX + iw, ColorMarkerValue);
    } else if (DrawColorMarker) {
        if (!Caption.empty()) {
            drawMarkerLines(Canvas, textBox.Bottom - 1, textBox.Left, textBox.Right, ColorMarkerValue);
        } else {
            // With nothing else to mark, the colour fills the rectangle itself. Pressed, the top
            // inset goes from 4 to 5 and the bottom one from 4 to 3, so the fill moves down one
            // pixel and keeps its height; left and right do not move.
            const bool moved = Down && Job.FillMovesWithDown;
            Canvas->Brush()->SetStyle(bsSolid);
            Canvas->Brush()->SetColor(ColorMarkerValue);
            Canvas->FillRect({R.Left + 4, R.Top + (moved ? 5 : 4), R.Right - 2, R.Bottom - (moved ? 3 : 4)});
            Canvas->Brush()->SetStyle(bsClear);
        }
    }
}

TLayoutJob imageJob(TCustomImageList* ImageList, Integer ImageIndex, bool Enabled) {
    TLayoutJob job;
    job.ImageList = ImageList;
    job.ImageIndex = ImageIndex;
    job.Enabled = Enabled;
    return job;
}

// Enabled keeps its default, as it is not read for a glyph strip; GlyphNum alone selects the look.
TLayoutJob glyphJob(TBitmap* Glyph, Integer NumGlyphs, Integer GlyphNum) {
    TLayoutJob job;
    job.Kind = pkGlyph;
    job.Glyph = Glyph;
    job.NumGlyphs = NumGlyphs;
    job.GlyphNum = GlyphNum;
    return job;
}

// The glowing forms' job: Job with its glow, the text centred or not.
TLayoutJob glowJob(TLayoutJob Job, TColor GlowColor, Integer GlowSize, bool CenterText) {
    Job.Glow = true;
    Job.GlowColor = GlowColor;
    Job.GlowSize = GlowSize;
    Job.CenterText = CenterText;
    return Job;
}

// The image's glowing job: its fill stays where it is when pressed.
TLayoutJob imageGlowJob(TCustomImageList* ImageList, Integer ImageIndex, bool Enabled, TColor GlowColor,
                        Integer GlowSize, bool CenterText) {
    TLayoutJob job = glowJob(imageJob(ImageList, ImageIndex, Enabled), GlowColor, GlowSize, CenterText);
    job.FillMovesWithDown = false;
    return job;
}

} // namespace

void DrawImageAndText(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                      const String& Caption, Integer ImageIndex, TCustomImageList* ImageList, bool Down, bool Enabled,
                      bool DrawColorMarker, TColor ColorMarkerValue) {
    layoutAndDraw(Canvas, R, Margin, Spacing, Layout, Caption, Down, DrawColorMarker, ColorMarkerValue,
                  imageJob(ImageList, ImageIndex, Enabled));
}

// Differs from DrawImageAndText in two ways: the caption's lines start at the left of their box
// instead of being centred in it, and the marker fill does not move when pressed. The block as a
// whole is placed by the same rule.
void DrawImageAndText2(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                       const String& Caption, Integer ImageIndex, TCustomImageList* ImageList, bool Down,
                       bool Enabled, bool DrawColorMarker, TColor ColorMarkerValue) {
    TLayoutJob job = imageJob(ImageList, ImageIndex, Enabled);
    job.CenterText = false;
    job.FillMovesWithDown = false;
    layoutAndDraw(Canvas, R, Margin, Spacing, Layout, Caption, Down, DrawColorMarker, ColorMarkerValue, job);
}

void DrawGlyphAndText(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                      const String& Caption, TBitmap* Glyph, Integer NumGlyphs, Integer GlyphNum, bool Down,
                      bool DrawColorMarker, TColor ColorMarkerValue) {
    layoutAndDraw(Canvas, R, Margin, Spacing, Layout, Caption, Down, DrawColorMarker, ColorMarkerValue,
                  glyphJob(Glyph, NumGlyphs, GlyphNum));
}

// Changes the caption's alignment only; unlike DrawImageAndText2, its marker fill still moves when
// pressed.
void DrawGlyphAndText2(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                       const String& Caption, TBitmap* Glyph, Integer NumGlyphs, Integer GlyphNum, bool Down,
                       bool DrawColorMarker, TColor ColorMarkerValue) {
    TLayoutJob job = glyphJob(Glyph, NumGlyphs, GlyphNum);
    job.CenterText = false;
    layoutAndDraw(Canvas, R, Margin, Spacing, Layout, Caption, Down, DrawColorMarker, ColorMarkerValue, job);
}

void DrawImageAndTextGlow(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                          const String& Caption, Integer ImageIndex, TCustomImageList* ImageList, bool Down,
                          bool Enabled, bool DrawColorMarker, TColor ColorMarkerValue, TColor GlowColor,
                          Integer GlowSize) {
    layoutAndDraw(Canvas, R, Margin, Spacing, Layout, Caption, Down, DrawColorMarker, ColorMarkerValue,
                  imageGlowJob(ImageList, ImageIndex, Enabled, GlowColor, GlowSize, true));
}

void DrawImageAndTextGlow2(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                           const String& Caption, Integer ImageIndex, TCustomImageList* ImageList, bool Down,
                           bool Enabled, bool DrawColorMarker, TColor ColorMarkerValue, TColor GlowColor,
                           Integer GlowSize) {
    layoutAndDraw(Canvas, R, Margin, Spacing, Layout, Caption, Down, DrawColorMarker, ColorMarkerValue,
                  imageGlowJob(ImageList, ImageIndex, Enabled, GlowColor, GlowSize, false));
}

// glowJob leaves FillMovesWithDown set, so here the marker fill moves when pressed, while in the
// image's glowing forms it stays.
void DrawGlyphAndTextGlow(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                          const String& Caption, TBitmap* Glyph, Integer NumGlyphs, Integer GlyphNum, bool Down,
                          bool DrawColorMarker, TColor ColorMarkerValue, TColor GlowColor, Integer GlowSize) {
    layoutAndDraw(Canvas, R, Margin, Spacing, Layout, Caption, Down, DrawColorMarker, ColorMarkerValue,
                  glowJob(glyphJob(Glyph, NumGlyphs, GlyphNum), GlowColor, GlowSize, true));
}

void DrawGlyphAndTextGlow2(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                           const String& Caption, TBitmap* Glyph, Integer NumGlyphs, Integer GlyphNum, bool Down,
                           bool DrawColorMarker, TColor ColorMarkerValue, TColor GlowColor, Integer GlowSize) {
    layoutAndDraw(Canvas, R, Margin, Spacing, Layout, Caption, Down, DrawColorMarker, ColorMarkerValue,
                  glowJob(glyphJob(Glyph, NumGlyphs, GlyphNum), GlowColor, GlowSize, false));
}

// Setting Kind is enough to send both the picture and the caption through the alpha-keeping
// routines.
void DrawImageAndTextWithAlpha(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing,
                               TkxButtonLayout Layout, const String& Caption, Integer ImageIndex,
                               TCustomImageList* ImageList, bool Down, bool Enabled, bool DrawColorMarker,
                               TColor ColorMarkerValue) {
    TLayoutJob job = imageJob(ImageList, ImageIndex, Enabled);
    job.Kind = pkAlpha;
    layoutAndDraw(Canvas, R, Margin, Spacing, Layout, Caption, Down, DrawColorMarker, ColorMarkerValue, job);
}

namespace {

// The canvas area (X, Y, W, H) as a 32-bit bitmap with the surface's alpha.
void copyCanvasArea(TkxBitmap* B, TCanvas* Canvas, Integer X, Integer Y) {
    // B must have its size already, since that decides how much is copied. SRCCOPY carries the
    // fourth byte along between 32-bit surfaces, which is how the alpha gets here.
    BitBlt(B->DC(), 0, 0, B->Width(), B->Height(), Canvas->Handle(), X, Y, SRCCOPY);
}

} // namespace

// Takes one of three ways. An enabled PNG image adds its own opacity to the target's alpha, a
// disabled one leaves that alpha as it was, and an image from another kind of list is drawn
// through a key colour without reading the target. A missing list, an index out of range or an
// empty image size draws nothing.
void DrawImageWithAlpha(TCustomImageList* ImageList, Integer ImageIndex, TCanvas* Canvas, Integer X, Integer Y,
                        bool Enabled) {
    if (!ImageList || ImageIndex < 0 || ImageIndex >= ImageList->Count()) return;
    const Integer w = ImageList->Width(), h = ImageList->Height();
    if (w <= 0 || h <= 0) return;
    TkxBitmap b;
    b.SetSize(w, h);
    if (auto* png = dynamic_cast<TkxPngImageList*>(ImageList)) {
        b.SetAlphaBlend(true);
        if (Enabled) {
            copyCanvasArea(&b, Canvas, X, Y);
            TkxBitmap white;
            MakeCopyFromPng(&white, png->PngImages()->Items(ImageIndex)->FPngImage.get());
            // Only the colour is forced to white; the alpha byte stays, so the copy carries
            // nothing but the picture's opacity.
            for (Integer yy = 0; yy < white.Height(); ++yy) {
                TkxColor* row = white.GetScanLine(yy);
                for (Integer xx = 0; xx < white.Width(); ++xx) row[xx] |= 0x00FFFFFFu;
            }
            white.SetAlphaBlend(true);
            TkxBitmap mask;
            mask.SetSize(w, h);
            // Writes the target's alpha as opaque grey, 0x40 as 0xFF404040. This must happen
            // before SetAlpha below overwrites the alpha in b.
            for (Integer yy = 0; yy < h; ++yy) {
                const TkxColor* src = b.GetScanLine(yy);
                TkxColor* dst = mask.GetScanLine(yy);
                for (Integer xx = 0; xx < w; ++xx) {
                    TkxColor a = src[xx] >> 24;
                    dst[xx] = 0xFF000000u | (a << 16) | (a << 8) | a;
                }
            }
            // White blended over the grey gives the combined opacity: an opaque picture pixel
            // turns the mask to 255, a fully transparent one leaves the target's value.
            white.Draw(&mask, 0, 0);
            // The picture is mixed with an opaque copy of the background; the mask then gives b
            // its real alpha.
            b.SetAlpha(255);
            ImageList->Draw(b.Canvas(), 0, 0, ImageIndex, true);
            CreateAlphaByMask(&b, &mask);
        } else {
            copyCanvasArea(&b, Canvas, X, Y);
            // Keeps the alpha that SetAlpha and the drawing overwrite. The loop below puts it back
            // under the new colours, so a pixel that was transparent in the target stays
            // transparent.
            std::vector<TkxColor> saved(b.Bits(), b.Bits() + static_cast<size_t>(w) * h);
            b.SetAlpha(255);
            ImageList->Draw(b.Canvas(), 0, 0, ImageIndex, false);
            TkxColor* bits = b.Bits();
            for (size_t i = 0; i < saved.size(); ++i) bits[i] = (bits[i] & 0x00FFFFFFu) | (saved[i] & 0xFF000000u);
        }
    } else {
        // Pixels the image does not touch keep the key colour, and CheckingTransparent looks for
        // that colour afterwards, so both calls must use the same key.
        b.Clear(kxTransparentKey);
        b.SetTransparent(true);
        ImageList->Draw(b.Canvas(), 0, 0, ImageIndex, Enabled);
        b.CheckingTransparent(kxTransparentKey);
    }
    b.Draw(Canvas, X, Y);
}

// Draws the text twice: in white over a grey map of the target's alpha to find the new opacity,
// and in its own colour over an opaque copy of the background. Font, box and flags must be the
// same both times, or the opacity would not fit the letters. An empty rectangle draws nothing.
void DrawTextWithAlpha(TCanvas* Canvas, const String& Text, const TRect& R, UINT Flags) {
    const Integer w = R.Width(), h = R.Height();
    if (w <= 0 || h <= 0) return;
    TkxBitmap b;
    b.SetSize(w, h);
    b.SetAlphaBlend(true);
    copyCanvasArea(&b, Canvas, R.Left, R.Top);
    b.Canvas()->SetFont(Canvas->Font());
    b.Canvas()->Brush()->SetStyle(bsClear);
    TkxBitmap m;
    m.SetSize(w, h);
    m.Canvas()->SetFont(Canvas->Font());
    // Must follow SetFont, which brings in the canvas's own text colour.
    m.Canvas()->Font()->SetColor(clWhite);
    m.Canvas()->Brush()->SetStyle(bsClear);
    // A pixel of alpha 0x40 starts as grey 0x40. Where a letter covers it fully it turns white and
    // ends opaque; elsewhere the grey brings 0x40 back.
    for (Integer y = 0; y < h; ++y) {
        const TkxColor* src = b.GetScanLine(y);
        TkxColor* dst = m.GetScanLine(y);
        for (Integer x = 0; x < w; ++x) {
            TkxColor a = src[x] >> 24;
            dst[x] = 0xFF000000u | (a << 16) | (a << 8) | a;
        }
    }
    TRect box{0, 0, w, h};
    KXDrawSkinText(m.Canvas(), Text, box, Flags);
    b.SetAlpha(255);
    // Set again because KXDrawSkinText takes the rectangle by reference and may have changed it.
    box = {0, 0, w, h};
    KXDrawSkinText(b.Canvas(), Text, box, Flags);
    CreateAlphaByMask(&b, &m);
    b.Draw(Canvas->Handle(), R.Left, R.Top);
}

} // namespace kx
