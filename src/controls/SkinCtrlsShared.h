// What the panels, check boxes, groups and labels share beyond the skinned
// bases: the font a record names, the character set of the attached
// resource strings, the skin's colours, and marks cut from the skin picture.
#pragma once

#include <type_traits>

#include "controls/SkinCtrls.h"
#include "platform/rtl/Scope.h"

namespace kx::skinctrls {

// A record's font: name, height and style (colour untouched).
void SetRecordFont(TFont* Font, const String& Name, Integer Height, TFontStyles Style);
// The same from a record's font look; the colour is left to the caller.
void SetRecordFont(TFont* Font, const TkxFontLook& Look);

// The skin's button highlight and shadow (and other) colours, or the system
// colour when there is no skin data.
TColor SkinBtnHighlight(const TkxSkinData* SD);
TColor SkinBtnShadow(const TkxSkinData* SD);
TColor SkinBtnText(const TkxSkinData* SD);
TColor SkinBtnFace(const TkxSkinData* SD);
TColor SkinHighlight(const TkxSkinData* SD);

// Copies R of Source into a bitmap of R's size and draws it at X, Y of
// Target with the lower-left pixel's colour transparent. An empty R, or one
// that leaves the picture, draws nothing.
void SkinDrawCheckImage(Integer X, Integer Y, TCanvas* Target, const TRect& R, TBitmap* Source);
// The same with the copy lightened halfway to white: a grayed check mark.
void SkinDrawGrayedCheckImage(Integer X, Integer Y, TCanvas* Target, const TRect& R, TBitmap* Source);

// For a control that takes the focus on a click: a left press takes the
// focus first, clicks disabled meanwhile. False for a message to drop: a
// press whose focus was refused, a command while clicks are disabled.
bool PassFocusingPress(TWinControl* Control, const TMessage& Message, bool& ClicksDisabled);

// Shows or hides every child of a rolled panel: aligning waits while they
// are hidden and runs again once they show.
void ShowChildren(TWinControl* Parent, bool Show);

// A rectangle of the picture drawn unscaled at X, Y with Key transparent.
void DrawKeyedPart(TCanvas* Target, Integer X, Integer Y, TBitmap* Source, const TRect& R, TColor Key);

// Paints Control into the device context of a WM_ERASEBKGND unless its own
// paint is under way or about to follow, so that others can capture its
// image through that DC; erases nothing. Paint runs with the control canvas
// bound to the DC.
template <class C, class P>
void EraseByPainting(C& Control, TWMEraseBkgnd& Message, P Paint) {
    Message.Result() = 1;
    if (Control.FromWMPaint || Control.Width() <= 0 || Control.Height() <= 0) return;
    auto* cc = dynamic_cast<TControlCanvas*>(Control.Canvas());
    if (!cc || !Message.DC()) return;
    // The window's own erase before its paint: the paint draws the same
    // pixels over the same update region, and drawing them here too made
    // every repaint build the control's image twice.
    if constexpr (std::is_base_of_v<TWinControl, C>)
        if (Control.HandleAllocated() && WindowFromDC(Message.DC()) == Control.Handle() &&
            GetUpdateRect(Control.Handle(), nullptr, FALSE))
            return;
    // A copy of the control being painted (PaintTo, a child's view of its
    // parent) paints it into the same DC right after the erase: painting
    // here too would draw the whole image twice.
    if (Control.ControlState().Contains(csPaintCopy)) return;
    cc->Lock();
    cc->SetPaintDC(Message.DC());
    TScopeExit restore([cc] {
        cc->SetPaintDC(nullptr);
        cc->Unlock();
    });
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
