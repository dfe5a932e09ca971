/*
 * Reports whether the desktop composes and blurs, and stores a window's blur request in its
 * BlurBehind and BlurRgn fields. The window owns its own copy of the region, which is freed when
 * it is replaced or the blur is turned off.
 */
#include "platform/win/Dwm.h"

#include "platform/win/WindowSystem.h"

namespace kx::dwmapi {

namespace {
constexpr HRESULT kInvalidArg = HRESULT(0x80070057u);
constexpr HRESULT kInvalidHandle = HRESULT(0x80070006u);
} // namespace

HRESULT DwmIsCompositionEnabled(BOOL* enabled) {
    if (!enabled) return kInvalidArg;
    *enabled = Desktop::CompositionEnabled() ? TRUE : FALSE;
    return 0;
}

HRESULT DwmIsBlurBehindOffered(BOOL* offered) {
    if (!offered) return kInvalidArg;
    *offered = Desktop::CompositionEnabled() && Desktop::BlurBehindOffered() ? TRUE : FALSE;
    return 0;
}

HRESULT DwmEnableBlurBehindWindow(HWND window, const DWM_BLURBEHIND* blur) {
    win::TWnd* w = win::W(window);
    if (!w) return kInvalidHandle;
    // The desktop blurs behind whole windows of its own, not behind children.
    if (!blur || w->IsChild()) return kInvalidArg;
    if (blur->dwFlags & DWM_BB_BLURREGION) {
        HRGN copy = nullptr;
        if (blur->hRgnBlur) {
            // CombineRgn needs an existing region as its destination. The copy is made before the
            // old region is freed, so a failure leaves the window as it was.
            copy = CreateRectRgn(0, 0, 0, 0);
            if (CombineRgn(copy, blur->hRgnBlur, nullptr, RGN_COPY) == ERROR) {
                DeleteObject(copy);
                return kInvalidArg;
            }
        }
        if (w->BlurRgn) DeleteObject(w->BlurRgn);
        w->BlurRgn = copy;
    }
    if (blur->dwFlags & DWM_BB_ENABLE) {
        w->BlurBehind = blur->fEnable != 0;
        // Runs after the region step: a call with both flags and fEnable false ends with no
        // region.
        if (!w->BlurBehind && w->BlurRgn) {
            DeleteObject(w->BlurRgn);
            w->BlurRgn = nullptr;
        }
    }
    win::Damage();
    return 0;
}

} // namespace kx::dwmapi
