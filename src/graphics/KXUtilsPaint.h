// Painting helpers: text and glyph layout, the parent's background under a
// control, glow, shadow and reflection text, layered pop-up windows, text
// drawing and colour helpers.
#pragma once

#include <functional>

#include "platform/controls/Controls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"
#include "platform/rtl/Types.h"
#include "bitmap/kxeffbmp.h"
#include "graphics/kxpngimage.h"

namespace kx {

// ---------------------------------------------------------------------------
// Text drawing and colour helpers. Texts are UTF-8 throughout; the "W"
// routines differ from their twins only in drawing through KXDrawSkinText.

Integer KXDrawSkinText(TCanvas* Canvas, const String& Text, TRect& R, UINT Flags);
void KXDrawText(TCanvas* Canvas, const String& Text, const TRect& R);
void KXDrawText2(TCanvas* Canvas, const String& Text, const TRect& R);
void KXDrawText3(TCanvas* Canvas, const String& Text, const TRect& R, Integer Offset);
void KXDrawTextAlignment(TCanvas* Canvas, const String& Text, const TRect& R, TAlignment Alignment);
void KXDrawTextCenter(TCanvas* Canvas, const String& Text, const TRect& R);
void KXDrawTextCenterMultiLine(TCanvas* Canvas, const String& Text, const TRect& R, bool BreakWords);
Integer CalcTextWidthW(TCanvas* Canvas, const String& Text);
Integer CalcTextHeightW(TCanvas* Canvas, const String& Text);
void CorrectTextbyWidth(TCanvas* Canvas, String& S, Integer Width);
void CorrectTextbyWidthW(TCanvas* Canvas, String& S, Integer Width);
// Dots in the canvas font's colour on every other pixel of the frame.
void DrawSkinFocusRect(TCanvas* Canvas, const TRect& R);
void Frm3D(TCanvas* Canvas, const TRect& R, TColor TopColor, TColor BottomColor);
TColor MiddleColor(TColor A, TColor B);
TColor Darker(TColor Color, Byte Percent);
// The system's scroll-bar information where the system has the call;
// otherwise the bar is reported invisible and the result is false.
bool MyGetScrollBarInfo(HWND Wnd, LONG IdObject, SCROLLBARINFO& Info);
Integer Max(Integer A, Integer B);
Integer Min(Integer A, Integer B);

// ---------------------------------------------------------------------------
// Text and glyph layout

enum TkxButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Margin -1 centres glyph and caption as one block.
void CalcLCoord(TkxButtonLayout Layout, const TRect& R, Integer GlyphWidth, Integer GlyphHeight, Integer TextWidth,
                Integer TextHeight, Integer Spacing, Integer Margin, Integer& TextX, Integer& TextY, Integer& GlyphX,
                Integer& GlyphY);

void DrawImageAndText(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                      const String& Caption, Integer ImageIndex, TCustomImageList* ImageList, bool Down, bool Enabled,
                      bool DrawColorMarker, TColor ColorMarkerValue);
void DrawImageAndText2(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                       const String& Caption, Integer ImageIndex, TCustomImageList* ImageList, bool Down,
                       bool Enabled, bool DrawColorMarker, TColor ColorMarkerValue);
void DrawGlyphAndText(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                      const String& Caption, TBitmap* Glyph, Integer NumGlyphs, Integer GlyphNum, bool Down,
                      bool DrawColorMarker, TColor ColorMarkerValue);
void DrawGlyphAndText2(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                       const String& Caption, TBitmap* Glyph, Integer NumGlyphs, Integer GlyphNum, bool Down,
                       bool DrawColorMarker, TColor ColorMarkerValue);
void DrawImageAndTextGlow(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                          const String& Caption, Integer ImageIndex, TCustomImageList* ImageList, bool Down,
                          bool Enabled, bool DrawColorMarker, TColor ColorMarkerValue, TColor GlowColor,
                          Integer GlowSize);
void DrawImageAndTextGlow2(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                           const String& Caption, Integer ImageIndex, TCustomImageList* ImageList, bool Down,
                           bool Enabled, bool DrawColorMarker, TColor ColorMarkerValue, TColor GlowColor,
                           Integer GlowSize);
void DrawGlyphAndTextGlow(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                          const String& Caption, TBitmap* Glyph, Integer NumGlyphs, Integer GlyphNum, bool Down,
                          bool DrawColorMarker, TColor ColorMarkerValue, TColor GlowColor, Integer GlowSize);
void DrawGlyphAndTextGlow2(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TkxButtonLayout Layout,
                           const String& Caption, TBitmap* Glyph, Integer NumGlyphs, Integer GlyphNum, bool Down,
                           bool DrawColorMarker, TColor ColorMarkerValue, TColor GlowColor, Integer GlowSize);
void DrawImageAndTextWithAlpha(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing,
                               TkxButtonLayout Layout, const String& Caption, Integer ImageIndex,
                               TCustomImageList* ImageList, bool Down, bool Enabled, bool DrawColorMarker,
                               TColor ColorMarkerValue);
void DrawImageWithAlpha(TCustomImageList* ImageList, Integer ImageIndex, TCanvas* Canvas, Integer X, Integer Y,
                        bool Enabled);
void DrawTextWithAlpha(TCanvas* Canvas, const String& Text, const TRect& R, UINT Flags);

// ---------------------------------------------------------------------------
// Parent background

void GetParentImage(TControl* Control, TCanvas* Canvas);
void GetParentImageRect(TControl* Control, const TRect& R, TCanvas* Canvas);

// A parent that paints its own background (the skinned tab control) answers
// true after painting its whole client area from (0, 0) into DC. The first
// hook that answers true wins; the parent's erase is skipped then.
using TkxParentBackgroundPainter = std::function<bool(TWinControl* Parent, HDC DC)>;
void RegisterParentBackgroundPainter(TkxParentBackgroundPainter Painter);
void ClearParentBackgroundPainters();
// The MDI client window of an MDI main form, set by the form skinner that
// takes the client window over; the routines fall back to the form's own
// erase while it is unset or knows no client for the form.
using TkxMDIClientOf = std::function<HWND(TWinControl* Form)>;
void SetMDIClientResolver(TkxMDIClientOf Resolver);

// ---------------------------------------------------------------------------
// Effect text. Shapes are drawn red into a 32-bit bitmap, blurred, and the
// red level becomes the effect colour's alpha.

void MakeBlurBlank(TkxBitmap* B, TkxPngImage* Png, Integer Offset);
void MakeBlurBlank2(TkxBitmap* B, TBitmap* Glyph, Integer Offset);
void MakeBlurBlank3(TkxBitmap* B, TCustomImageList* ImageList, Integer ImageIndex, Integer Offset);
void MakeCopyFromPng(TkxBitmap* B, TPngImage* Png);
void MakeCopyFromPng2(TkxBitmap* B, TPngImage* Png);

Integer DrawEffectText(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer EffectOffset,
                       TColor EffectColor, Integer EffectSize);
Integer DrawEffectText2(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer EffectOffset,
                        TColor EffectColor, Integer EffectSize);
Integer DrawEffectTextW(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer EffectOffset,
                        TColor EffectColor, Integer EffectSize);
Integer DrawEffectTextW2(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer EffectOffset,
                         TColor EffectColor, Integer EffectSize);
// Rows of the mirror that would fall outside the effect bitmap are not drawn.
Integer DrawReflectionText(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer EffectOffset,
                           TColor EffectColor);
void DrawReflectionTextW(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, Integer EffectOffset,
                         TColor EffectColor);
void DrawVistaEffectText(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, TColor EffectColor);
Integer DrawVistaEffectTextW(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, TColor EffectColor);
Integer DrawVistaEffectTextW2(TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, TColor EffectColor);

// ---------------------------------------------------------------------------
// Layered pop-up windows

// A pop-up that never takes activation and lets the pointer through.
class TkxLayerWindow : public TCustomControl {
    KX_MESSAGE_MAP(TkxLayerWindow, TCustomControl)

    explicit TkxLayerWindow(TComponent* AOwner);

protected:
    void CreateParams(TCreateParams& Params) override;
    void WMMouseActivate(TMessage& Message);
};

void CreateAlphaLayer(TBitmap* AImage, TBitmap* AMask, TkxBitmap* Dest);
void CreateAlphaLayered(TBitmap* AImage, TBitmap* AMask, Integer AlphaValue, TWinControl* Control);
void CreateAlphaLayered2(TkxBitmap* Image, Byte AlphaValue, TWinControl* Control);

class TkxLayerManager : public TComponent {
public:
    explicit TkxLayerManager(TComponent* AOwner);
    ~TkxLayerManager() override;

    void Show(Integer X, Integer Y, TBitmap* AImage, TBitmap* AImageMask, Integer AAlphaBlendValue);
    void Hide();
    void Update();
    void StartTimer();
    void StopTimer();
    void ExecTimer(TObject* Sender);

    TkxLayerWindow* LayerWindow = nullptr;
    TkxBitmap* Bmp = nullptr;
    TTimer* Timer = nullptr;
    Integer EndAlphaBlendValue = 0;
    Integer BeginAlphaBlendValue = 0;
    Integer StepAlphaBlendValue = 0;
    bool IsVisible = false;
    bool TopMostMode = true;
};

} // namespace kx
