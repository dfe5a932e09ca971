#include "menus/SkinPopupLevelWindow.h"

#include <algorithm>

#include "graphics/KXUtilsImages.h"
#include "platform/controls/Forms.h"
#include "system/KXUtilsSystem.h"

namespace kx {

KX_BEGIN_MESSAGE_MAP(TkxSkinPopupLevelWindow)
    KX_MESSAGE(WM_MOUSEACTIVATE, WMMouseActivate)
KX_END_MESSAGE_MAP

void TkxSkinPopupLevelWindow::CreateParams(TCreateParams& Params) {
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

} // namespace kx
