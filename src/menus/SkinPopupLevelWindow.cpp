/*
 * Shows, sizes, cuts and frees the windows that menus pop up. Messages are handled inside a busy
 * hold, so a window released by its own handler stays valid until the outermost hold ends and then
 * frees itself through a posted notice. A grid window is sized and placed by sizeTo and shown by
 * showAt, which then takes over the application's message event and the mouse capture. Hide gives
 * both back before it tells the owner. FShown, FHooked and FReleased keep these steps from running
 * twice.
 */
#include "menus/SkinPopupLevelWindow.h"

#include <algorithm>

#include "graphics/KXUtilsImages.h"
#include "hint/SkinHint.h"
#include "menus/SkinMenuEngine.h"
#include "platform/controls/Forms.h"
#include "system/KXMessages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

KX_BEGIN_MESSAGE_MAP(TkxSkinPopupLevelWindow)
    KX_MESSAGE(WM_MOUSEACTIVATE, WMMouseActivate)
KX_END_MESSAGE_MAP

void TkxSkinPopupLevelWindow::CreateParams(TCreateParams& Params) {
    // The inherited styles are replaced, not added to, so no child style or parent is left; the
    // class style alone keeps its inherited bits.
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    Params.WndParent = nullptr;
    Params.WindowClass.style |= CS_SAVEBITS;
    if (CheckWXP()) Params.WindowClass.style |= CS_DROPSHADOW;
}

void TkxSkinPopupLevelWindow::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }

void TkxSkinPopupLevelWindow::placeFrame(const TkxDataSkinPopupWindow& PW, Integer W, Integer H) {
    const TRect picture = WindowPicture ? Rect(0, 0, WindowPicture->Width(), WindowPicture->Height()) : TRect{};
    const TkxNinePartGeometry g =
        TkxNinePartGeometry{PW.LTPoint, PW.RTPoint, PW.LBPoint, PW.RBPoint, PW.ItemsRect}.Place(picture, W, H);
    NewLTPoint = g.LTPoint;
    NewRTPoint = g.RTPoint;
    NewLBPoint = g.LBPoint;
    NewRBPoint = g.RBPoint;
    NewItemsRect = g.ClRect;
}

// placeFrame must have run for the current size first: PW gives the geometry on the mask, the New
// points and NewItemsRect the geometry on the window.
void TkxSkinPopupLevelWindow::cutRegion(const TkxDataSkinPopupWindow* PW) {
    if (!PW || !MaskPicture) return;
    HRGN rgn = nullptr;
    CreateSkinRegion(rgn, PW->LTPoint, PW->RTPoint, PW->LBPoint, PW->RBPoint, PW->ItemsRect, NewLTPoint, NewRTPoint,
                     NewLBPoint, NewRBPoint, NewItemsRect, MaskPicture, Width(), Height());
    SetWindowRgn(WindowHandle(), rgn, TRUE);
    if (FRgn) DeleteObject(FRgn);
    FRgn = rgn;
}

TRect TkxSkinPopupLevelWindow::PopupWorkArea(TComponent* Owner) {
    HWND ref = nullptr;
    if (TForm* f = Screen()->ActiveForm(); f && f->HandleAllocated()) ref = f->WindowHandle();
    else if (TForm* m = Application()->MainForm(); m && m->Visible() && m->HandleAllocated()) ref = m->WindowHandle();
    else if (auto* o = dynamic_cast<TWinControl*>(Owner); o && o->HandleAllocated()) ref = o->WindowHandle();
    TRect WA{};
    GetMonitorWorkArea(ref, true, WA);
    return WA;
}

void TkxSkinPopupLevelWindow::fadeIn(Byte Target) {
    HWND h = WindowHandle();
    const Integer target = Target;
    // Target 200 gives steps of 13: fifteen reach 195 and the sixteenth is cut to 200. Below 15
    // the division gives 0, and without the minimum of 1 the loop would not end.
    const Integer step = std::max<Integer>(target / 15, 1);
    Integer alpha = 0;
    uint64_t last = GetTickCount64();
    while (alpha < target) {
        const uint64_t now = GetTickCount64();
        if (now - last > 5) {
            last = now;
            alpha = std::min(alpha + step, target);
            SetAlphaBlendTransparent(h, static_cast<Byte>(alpha));
        } else {
            Sleep(1);
        }
    }
}

void TkxSkinPopupLevelWindow::showTopmost(Integer X, Integer Y, bool Layered, Byte Alpha) {
    HWND h = WindowHandle();
    if (Layered) {
        // The layered style comes before the opacity, which applies to layered windows, and both
        // come before showing, so that the window does not flash up opaque.
        SetWindowLong(h, GWL_EXSTYLE, GetWindowLong(h, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
        SetAlphaBlendTransparent(h, Alpha);
    }
    SetWindowPos(h, HWND_TOPMOST, X, Y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
}

void TkxSkinPopupLevelWindow::release() {
    if (!FReleased) {
        // Set before ownerGone, so that anything it calls already finds Released true and a second
        // release does not call it again.
        FReleased = true;
        ownerGone();
    }
    if (FBusy == 0) delete this;
}

void TkxSkinPopupLevelWindow::leave() {
    // Nested holds count down, 2 to 1 to 0, and the last one acts. It posts instead of deleting
    // because callers up the stack may still be using the window; without a handle there is no
    // queue to post to.
    if (--FBusy > 0 || !FReleased || FFreePosted) return;
    FFreePosted = true;
    if (HandleAllocated()) PostMessage(WindowHandle(), WM_FREESELF, 0, 0);
    else delete this;
}

void TkxSkinPopupLevelWindow::WndProc(TMessage& Message) {
    // Tested before the hold is taken, since the hold's destructor would write to the deleted
    // window.
    if (Message.Msg == WM_FREESELF && FReleased) {
        // The last thing the window does.
        delete this;
        return;
    }
    TBusyHold hold(this);
    TCustomControl::WndProc(Message);
    messageDone(Message);
}

// ---- the grid menus ----

bool TkxGridMenuEvents::Fire(const TNotifyEvent& E) const {
    // The flag is shared, so it can still be read after a handler has freed the menu. An event
    // that is not set counts as done.
    if (!*FAlive) return false;
    if (!E) return true;
    const TNotifyEvent e = E;
    e(FMenu);
    return *FAlive;
}

bool TkxGridMenuEvents::Changed(Integer Index, Integer& OldIndex, const TNotifyEvent& Internal,
                                const TNotifyEvent& Change) const {
    if (Index == OldIndex) return true;
    OldIndex = Index;
    return Fire(Internal) && Fire(Change);
}

// ---- the grid windows ----

TkxSkinGridPopupWindow::~TkxSkinGridPopupWindow() {
    // The hooked handler captures this window, so it must be gone before the window is.
    unhookApp();
    DestroyHandle();
    if (FRgn) DeleteObject(FRgn);
    FRgn = nullptr;
}

void TkxSkinGridPopupWindow::showAt(Integer X, Integer Y, bool AlphaBlend, bool Animation, Byte Value) {
    TBusyHold hold(this);
    HWND h = WindowHandle();
    const bool layered = CheckW2KWXP() && AlphaBlend;
    const bool fade = layered && Animation;
    showTopmost(X, Y, layered, fade ? 0 : Value);
    FShown = true;
    if (fade) {
        Application()->ProcessMessages();
        // The wait may have closed the grid or freed its owner.
        if (Released() || !FShown) return;
        fadeIn(Value);
    }
    hookApp();
    SetCapture(h);
}

void TkxSkinGridPopupWindow::Hide(bool AChoice) {
    if (!FShown) return;
    // Cleared first, so a Hide reached again from the steps below returns at once.
    FShown = false;
    hideHint();
    if (HandleAllocated())
        SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    unhookApp();
    if (HandleAllocated() && GetCapture() == WindowHandle()) ReleaseCapture();
    if (!Released()) closed(AChoice);
}

void TkxSkinGridPopupWindow::abandon() {
    unhookApp();
    if (HandleAllocated() && GetCapture() == WindowHandle()) ReleaseCapture();
    release();
}

void TkxSkinGridPopupWindow::hookApp() {
    if (FHooked) return;
    // Without the flag a second call would save the grid's own handler as the previous one, and
    // unhookApp would then leave that handler installed.
    FHooked = true;
    FOldAppMessage = Application()->OnMessage;
    Application()->OnMessage = [this](MSG& Msg, bool& Handled) { NewAppMessage(Msg, Handled); };
}

void TkxSkinGridPopupWindow::unhookApp() {
    if (!FHooked) return;
    FHooked = false;
    Application()->OnMessage = std::move(FOldAppMessage);
    FOldAppMessage = nullptr;
}

bool TkxSkinGridPopupWindow::ClosesGrid(UINT Msg) {
    return Msg == WM_SYSKEYDOWN || Msg == WM_SYSCHAR || (Msg != WM_LBUTTONDOWN && CanMenuClose(Msg));
}

void TkxSkinGridPopupWindow::hideHint() {
    if (TkxSkinHint* h = Released() ? nullptr : itemHint()) h->HideHint();
}

void TkxSkinGridPopupWindow::itemHintChanged(const String& Hint, bool Show) {
    TkxSkinHint* h = Show && !Released() ? itemHint() : nullptr;
    if (!h) return;
    h->HideHint();
    if (!Hint.empty()) h->ActivateHint2(Hint);
}

void TkxSkinGridPopupWindow::setHot(Integer Index) {
    if (Index == hover().Hot) return;
    hover().Point(Index);
    Invalidate();
}

bool TkxSkinGridPopupWindow::closingKey(Integer KeyCode) {
    switch (KeyCode) {
    case VK_RETURN:
    case VK_SPACE:
        // Chosen before Hide, whose last step may have the owner release the window. With nothing
        // hot, Hide still reports a choice.
        if (hover().Hot != -1) chooseItem(hover().Hot);
        Hide(true);
        return true;
    case VK_ESCAPE: Hide(false); return true;
    default: return false;
    }
}

void TkxSkinGridPopupWindow::sizeTo(const TkxDataSkinPopupWindow* PW, Integer W, Integer H) {
    if (PW && WindowPicture) {
        // A picture of 100 x 80 with an items rectangle of 90 x 60 adds 10 and 20, so content of
        // 200 x 150 makes a window of 210 x 170.
        W += WindowPicture->Width() - RectWidth(PW->ItemsRect);
        H += WindowPicture->Height() - RectHeight(PW->ItemsRect);
        SetBounds(Left(), Top(), W, H);
        placeFrame(*PW, W, H);
        if (MaskPicture) cutRegion(PW);
    } else {
        SetBounds(Left(), Top(), W, H);
    }
}

void TkxSkinGridPopupWindow::paintFrame(TBitmap* B, const TkxDataSkinPopupWindow& PW) {
    CreateSkinImageBS(PW.LTPoint, PW.RTPoint, PW.LBPoint, PW.RBPoint, PW.ItemsRect, NewLTPoint, NewRTPoint,
                      NewLBPoint, NewRBPoint, NewItemsRect, B, WindowPicture,
                      Rect(0, 0, WindowPicture->Width(), WindowPicture->Height()), Width(), Height(), true,
                      PW.LeftStretch, PW.TopStretch, PW.RightStretch, PW.BottomStretch, PW.StretchEffect,
                      PW.StretchType);
}

void TkxSkinGridPopupWindow::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Released()) return;
    hideHint();
    FDown = true;
    FItemDown = itemAt(Point(X, Y)) != -1;
    Invalidate();
}

void TkxSkinGridPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Released()) return;
    const Integer i = itemAt(Point(X, Y));
    // FDown demands a press in this window first, so the release of the click that opened the grid
    // picks nothing.
    if (FDown && i != -1) {
        chooseItem(i);
        Hide(true);
        return;
    }
    // The platform lets the capture go with the release; the grid stays open.
    if (FShown) {
        ReleaseCapture();
        SetCapture(WindowHandle());
    }
}

void TkxSkinGridPopupWindow::messageDone(TMessage& Message) {
    // While the grid holds the capture, presses elsewhere arrive here too, so the window under the
    // cursor decides. The second press of a double click comes as WM_LBUTTONDBLCLK.
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && FShown) {
        POINT p{};
        GetCursorPos(&p);
        if (WindowFromPoint(p) != WindowHandle()) Hide(false);
    }
}

void TkxSkinGridPopupWindow::pointerGone() {
    hideHint();
    hover().Reset();
    Invalidate();
}

} // namespace kx
