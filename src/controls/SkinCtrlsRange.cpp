// What the range controls share.
#include "controls/SkinCtrlsRangeInternal.h"

#include "graphics/kxeffbmpEffects.h"
#include "platform/controls/ControlMessages.h"

namespace kx::skinctrls {

void DrawDefaultPart(TCanvas* C, const TRect& R, bool Pressed, bool Hot) {
    DrawBuiltInFace(C, R, FaceState(Pressed, Hot));
}

void MixThumb(TCanvas* Under, TBitmap* Thumb, const TRect& R, Byte AlphaBlendValue) {
    if (!Under || !Thumb || Thumb->Empty()) return;
    TBitmap under;
    under.SetPixelFormat(pf32bit);
    under.SetSize(Thumb->Width(), Thumb->Height());
    under.Canvas()->CopyRect(Rect(0, 0, under.Width(), under.Height()), Under,
                             Bounds(R.Left, R.Top, under.Width(), under.Height()));
    auto own = TkxEffectBmp::CreateFromhWnd(Thumb->Handle());
    auto back = TkxEffectBmp::CreateFromhWnd(under.Handle());
    own->Morph(back.get(), 1.0 - AlphaBlendValue / 255.0);
    own->Draw(Thumb->Canvas()->Handle(), 0, 0);
}

void DrawKeyed(TCanvas* C, Integer X, Integer Y, TBitmap* Picture, TColor Transparent) {
    Picture->SetTransparent(true);
    Picture->SetTransparentColor(Transparent);
    C->Draw(X, Y, Picture);
}

bool PassFocusingPress(TWinControl* Control, const TMessage& Message, bool& ClicksDisabled) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (Control->Focused()) return true;
        ClicksDisabled = true;
        if (Control->CanFocus()) Control->SetFocus();
        ClicksDisabled = false;
        return Control->Focused();
    case CN_COMMAND: return !ClicksDisabled;
    default: return true;
    }
}

} // namespace kx::skinctrls
