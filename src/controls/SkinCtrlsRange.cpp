// What the range controls share.
#include "controls/SkinCtrlsRangeInternal.h"

#include "bitmap/kxeffbmpEffects.h"
#include "platform/controls/ControlMessages.h"

namespace kx::skinctrls {

// Small helpers that range controls call while painting and handling input: blending a thumb into
// its background, claiming the arrow keys, painting hot and pressed arrows, and timing the repeat
// of a held button. The repeat keeps only Mode and Waiting between calls and uses a timer on the
// owner's window. The owner calls Start, passes its timer messages to Tick, and may Pause and
// Resume before Stop.
void MixThumb(TCanvas* Under, TBitmap* Thumb, const TRect& R, Byte AlphaBlendValue) {
    if (!Under || !Thumb || Thumb->Empty()) return;
    TBitmap under;
    under.SetPixelFormat(pf32bit);
    under.SetSize(Thumb->Width(), Thumb->Height());
    under.Canvas()->CopyRect(Rect(0, 0, under.Width(), under.Height()), Under,
                             Bounds(R.Left, R.Top, under.Width(), under.Height()));
    auto own = TkxEffectBmp::CreateFromhWnd(Thumb->Handle());
    auto back = TkxEffectBmp::CreateFromhWnd(under.Handle());
    // The second argument is the background's share, hence the complement: 255 gives 0.0 and
    // leaves the thumb as it is, 51 gives 0.8.
    own->Morph(back.get(), 1.0 - AlphaBlendValue / 255.0);
    own->Draw(Thumb->Canvas()->Handle(), 0, 0);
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

namespace kx {

void TkxButtonRepeat::Start(TWinControl* Owner, Integer AMode) {
    Mode = AMode;
    Waiting = true;
    if (!Owner->HandleAllocated()) return;
    KillTimer(Owner->WindowHandle(), kTimer);
    SetTimer(Owner->WindowHandle(), kTimer, kFirstWait, nullptr);
}

void TkxButtonRepeat::Stop(TWinControl* Owner) {
    if (Owner->HandleAllocated()) KillTimer(Owner->WindowHandle(), kTimer);
    Mode = 0;
}

void TkxButtonRepeat::Pause(TWinControl* Owner) const {
    if (Owner->HandleAllocated()) KillTimer(Owner->WindowHandle(), kTimer);
}

void TkxButtonRepeat::Resume(TWinControl* Owner) const {
    if (Owner->HandleAllocated()) SetTimer(Owner->WindowHandle(), kTimer, kResumeInterval, nullptr);
}

Integer TkxButtonRepeat::Tick(TWinControl* Owner, UINT_PTR TimerId) {
    if (TimerId != kTimer) return 0;
    // The first tick only swaps the 500 ms wait for the 100 ms interval, so the first step from
    // here comes about 600 ms after Start.
    if (Waiting) {
        Waiting = false;
        if (Owner->HandleAllocated()) {
            KillTimer(Owner->WindowHandle(), kTimer);
            SetTimer(Owner->WindowHandle(), kTimer, kInterval, nullptr);
        }
        return 0;
    }
    return Mode;
}

void TkxArrowPairLook::DrawArrowStates(TCanvas* C, const TkxControlButton (&Buttons)[2], TBitmap* Picture) const {
    if (!Picture) return;
    for (Integer i = 0; i < 2; ++i) {
        const TkxControlButton& b = Buttons[i];
        const TRect* src = nullptr;
        // A button held with the pointer off it matches neither case, so the face below shows
        // through.
        if (b.Down && b.MouseIn) src = i == 0 ? &DownUpButtonRect : &DownDownButtonRect;
        else if (b.MouseIn) src = i == 0 ? &ActiveUpButtonRect : &ActiveDownButtonRect;
        if (src && !IsRectEmpty(*src)) C->CopyRect(b.R, Picture->Canvas(), *src);
    }
}

} // namespace kx
