// What the range controls share.
#include "controls/SkinCtrlsRangeInternal.h"

#include "bitmap/kxeffbmpEffects.h"
#include "platform/controls/ControlMessages.h"

namespace kx::skinctrls {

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

void WantArrowKeys(TMessage& Message, bool CanFocus) {
    if (!CanFocus) return;
    switch (Message.WParam) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: Message.Result = 1; break;
    default: break;
    }
}

} // namespace kx::skinctrls
