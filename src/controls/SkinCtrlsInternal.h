// Small helpers of the skinned-control unit: the record lookup, the mix
// with the parent's image, the morph transitions, and the timings of the
// buttons' morph and repeat.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include "controls/SkinCtrls.h"
#include "graphics/SkinMorph.h"

namespace kx {
class TkxEffectBmp;
class TkxImagesMenuItem;
} // namespace kx

namespace kx::skinctrls {

// WM_CHECKPARENTBG to every windowed child of Parent, performed on the
// others: the parent's background changed under them.
void CheckControlsBackground(TWinControl* Parent);
// True when W carries a device context of the handle table: outside code
// hands paint requests a DC in WParam.
bool IsDeviceContext(WPARAM W);
// Mixes B with the parent's image under Control (own weight
// AlphaBlendValue / 255) and draws the result at 0,0 of DC.
void MixWithParent(TControl* Control, TBitmap* B, Byte AlphaBlendValue, HDC DC);

// Makes Value the button's image-grid menu in Field: free notification
// moves to it, and its change event repaints the button while Alive holds.
void LinkImagesMenu(TComponent* Button, TkxSkinImagesMenu*& Field, TkxSkinImagesMenu* Value,
                    const std::shared_ptr<bool>& Alive, std::function<void()> Repaint);
// Forgets the button's image-grid menu in Field: free notification and the
// change event the button set (Alive names it) let go of the menu.
void UnlinkImagesMenu(TComponent* Button, TkxSkinImagesMenu*& Field, const std::shared_ptr<bool>& Alive);
// The menu's chosen item when the button shows it (UseImage on), else nil.
TkxImagesMenuItem* ShownMenuItem(const TkxSkinImagesMenu* Menu, bool UseImage);

// Buttons morph between their idle and hot looks in steps of a fifth, one
// step a tick; the repeat of a held button starts after half a second.
constexpr Cardinal kMorphInterval = 20;
constexpr Cardinal kRepeatDelay = 500;

// A timer firing every Interval milliseconds (at least 1) into OnTick.
inline std::unique_ptr<TTimer> NewTimer(Cardinal Interval, std::function<void()> OnTick) {
    auto timer = std::make_unique<TTimer>(nullptr);
    timer->SetInterval(std::max<Cardinal>(Interval, 1));
    timer->OnTimer = [tick = std::move(OnTick)](TObject*) { tick(); };
    return timer;
}

// True when this tick of the repeat timer is a click: the first tick (after
// kRepeatDelay) only switches the timer to the button's own interval.
inline bool RepeatTickClicks(TTimer* Timer, bool& Repeating, Integer Interval) {
    if (!Timer) return false;
    if (Repeating) return true;
    Repeating = true;
    Timer->SetInterval(static_cast<Cardinal>(std::max<Integer>(Interval, 1)));
    return false;
}

} // namespace kx::skinctrls
