// What the panels, check boxes, groups and labels share beyond the skinned
// bases: the font a record names, the character set of the attached
// resource strings, the skin's colours, and marks cut from the skin picture.
#pragma once

#include "controls/SkinCtrls.h"

namespace kx::skinctrls {

// The font's character set: that of the skin data's resource strings when
// there are some, else that of Default.
void ApplyCharSet(TFont* Font, const TkxSkinData* SD, const TFont* Default);

// A record's font: name, height and style (colour untouched).
void SetRecordFont(TFont* Font, const String& Name, Integer Height, TFontStyles Style);

// The skin's button highlight and shadow (and other) colours, or the system
// colour when there is no skin data.
TColor SkinBtnHighlight(const TkxSkinData* SD);
TColor SkinBtnShadow(const TkxSkinData* SD);
TColor SkinBtnText(const TkxSkinData* SD);
TColor SkinBtnFace(const TkxSkinData* SD);

// The control's record when it is of class R, else null.
template <class R>
R* RecordAs(const TkxSkinData* SD, Integer Index) {
    if (!SD || Index < 0 || Index >= static_cast<Integer>(SD->CtrlList.size())) return nullptr;
    return dynamic_cast<R*>(SD->CtrlList[size_t(Index)].get());
}

// Copies R of Source into a bitmap of R's size and draws it at X, Y of
// Target with the lower-left pixel's colour transparent. An empty R, or one
// that leaves the picture, draws nothing.
void SkinDrawCheckImage(Integer X, Integer Y, TCanvas* Target, const TRect& R, TBitmap* Source);

// A rectangle of the picture drawn unscaled at X, Y with Key transparent.
void DrawKeyedPart(TCanvas* Target, Integer X, Integer Y, TBitmap* Source, const TRect& R, TColor Key);

// Runs Paint with the control canvas bound to DC: a control answering
// WM_ERASEBKGND paints itself into the DC others capture it through.
template <class F>
void PaintIntoDC(TCanvas* Canvas, HDC DC, F&& Paint) {
    auto* cc = dynamic_cast<TControlCanvas*>(Canvas);
    if (!cc || !DC) return;
    cc->Lock();
    cc->SetPaintDC(DC);
    struct Restore {
        TControlCanvas* C;
        ~Restore() {
            C->SetPaintDC(nullptr);
            C->Unlock();
        }
    } restore{cc};
    Paint();
}

// Vertical text centre as the skinned controls place it: one pixel higher
// for an odd font height.
inline Integer CentredTextY(const TRect& R, Integer TextHeight, Integer FontHeight) {
    Integer y = RectHeight(R) / 2 + R.Top - TextHeight / 2;
    if (FontHeight % 2 != 0) --y;
    return y;
}

} // namespace kx::skinctrls
