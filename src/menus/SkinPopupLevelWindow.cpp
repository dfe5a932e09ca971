#include "menus/SkinPopupLevelWindow.h"

#include "graphics/KXUtilsImages.h"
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
    const TkxNinePartGeometry g = TkxNinePartGeometry{PW.LTPoint, PW.RTPoint, PW.LBPoint, PW.RBPoint, PW.ItemsRect}.Place(
        Rect(0, 0, WindowPicture->Width(), WindowPicture->Height()), W, H);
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

} // namespace kx
