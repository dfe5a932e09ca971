// The drop-down windows' shared steps: style, window parameters, layered
// opacity, showing, hiding and the quiet fade-in.
#include "boxcontrols/SkinBoxCtrlsPopups.h"

#include <algorithm>

#include "system/KXUtilsSystem.h"

namespace kx {

// Prepares drop-down windows and puts them on screen. The style and parameter functions set up the
// control and its window before it exists; after that a caller matches the layered style and
// opacity, shows the window without activating it, and may fade it in. The functions hold no
// state: the opacity last set lives in the caller's variables.
void SetEditPopupStyle(TControl* Popup) {
    TControlStyle style = Popup->ControlStyle();
    style.Include(csNoDesignVisible);
    style.Include(csReplicatable);
    Popup->SetControlStyle(style);
}

void SetEditPopupParams(TCreateParams& Params) {
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    Params.WindowClass.style = CS_SAVEBITS;
    if (CheckWXP()) Params.WindowClass.style |= CS_DROPSHADOW;
}

void SetPopupListStyle(TControl* List) {
    SetEditPopupStyle(List);
    TControlStyle style = List->ControlStyle();
    style.Include(csAcceptsControls);
    List->SetControlStyle(style);
}

void SetPopupListParams(TCreateParams& Params) {
    Params.Style = WS_POPUP | WS_CLIPCHILDREN;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    Params.WindowClass.style |= CS_SAVEBITS;
    if (CheckWXP()) Params.WindowClass.style |= CS_DROPSHADOW;
}

void PreparePopupListBlend(HWND Wnd, bool Blend, Byte Value, bool Animation, bool& OldBlend, Byte& OldValue) {
    // The extended style is rewritten only when Blend changes. With Value 200 and Animation on,
    // OldValue is left at 0, so the next showing differs again and starts from transparent.
    if (Blend != OldBlend) {
        const LONG ex = GetWindowLong(Wnd, GWL_EXSTYLE);
        SetWindowLong(Wnd, GWL_EXSTYLE, Blend ? (ex | WS_EX_LAYERED) : (ex & ~LONG(WS_EX_LAYERED)));
    }
    OldBlend = Blend;
    if (!Blend || OldValue == Value) return;
    OldValue = Animation ? 0 : Value;
    SetAlphaBlendTransparent(Wnd, OldValue);
}

void ShowPopupAt(TWinControl* Popup, const TPoint& Origin) {
    SetWindowPos(Popup->Handle(), HWND_TOP, Origin.X, Origin.Y, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
    Popup->SetVisible(true);
}

void HidePopup(TWinControl* Popup) {
    if (Popup->HandleAllocated())
        SetWindowPos(Popup->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    Popup->SetVisible(false);
}

void FadeInWithoutMessages(HWND Wnd, Byte Value) {
    const Integer step = std::max(1, Value / 15);
    Integer current = 0;
    // Back-dated by 6 ms so that the first pass takes a step at once.
    DWORD last = GetTickCount() - 6;
    while (current < Value) {
        if (GetTickCount() - last > 5) {
            last = GetTickCount();
            // A Value of 200 gives steps of 13: fifteen reach 195 and the sixteenth is cut to 200.
            current = std::min<Integer>(current + step, Value);
            SetAlphaBlendTransparent(Wnd, static_cast<Byte>(current));
        } else {
            Sleep(1);
        }
    }
}

} // namespace kx
