// The desktop window manager: whether the desktop composes the windows (a
// presenter that shows them through a compositing manager says so), and the
// blur behind a window that such a desktop may offer. Like the system's own
// library, these are looked up by those that use them, not linked by name.
#pragma once

#include "platform/win/Windows.h"

namespace kx {

using HRESULT = LONG;

struct _DWM_BLURBEHIND {
    DWORD dwFlags;
    BOOL fEnable;
    HRGN hRgnBlur;
    BOOL fTransitionOnMaximized;
};
using DWM_BLURBEHIND = _DWM_BLURBEHIND;

constexpr DWORD DWM_BB_ENABLE = 0x00000001;
constexpr DWORD DWM_BB_BLURREGION = 0x00000002;
constexpr DWORD DWM_BB_TRANSITIONONMAXIMIZED = 0x00000004;

namespace dwmapi {

HRESULT DwmIsCompositionEnabled(BOOL* enabled);
// The desktop composes and its compositor blurs behind windows: a blur
// asked for with DwmEnableBlurBehindWindow shows.
HRESULT DwmIsBlurBehindOffered(BOOL* offered);
// With DWM_BB_ENABLE, fEnable turns the blur on or off (off forgets the
// region); with DWM_BB_BLURREGION, hRgnBlur (window coordinates, copied;
// NULL: the whole window) is where it blurs.
HRESULT DwmEnableBlurBehindWindow(HWND window, const DWM_BLURBEHIND* blur);

} // namespace dwmapi
} // namespace kx
