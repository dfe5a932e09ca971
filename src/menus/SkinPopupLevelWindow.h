// What the menus' pop-up windows (a menu level, the image-grid window)
// share: an ownerless top-level tool window that keeps the pixels it covers,
// casts the system's shadow where there is one and never takes the
// activation, so that the form under the menu keeps it; cut to the skin's
// pop-up window mask with the record's corner points placed at its size.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/graphics/Graphics.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataFixedRecords.h"

namespace kx {

class TkxSkinPopupLevelWindow : public TCustomControl {
    KX_MESSAGE_MAP(TkxSkinPopupLevelWindow, TCustomControl)

public:
    using TCustomControl::TCustomControl;

    TBitmap* WindowPicture = nullptr;
    TBitmap* MaskPicture = nullptr;
    // The record's corner points and items rectangle at the window's size.
    TPoint NewLTPoint{}, NewRTPoint{}, NewLBPoint{}, NewRBPoint{};
    TRect NewItemsRect{};
    // The region last given to the window; the derived window frees it
    // once its handle is gone.
    HRGN FRgn = nullptr;

    // The work area a pop-up opened for Owner keeps inside: the monitor's
    // of the active form, else of the visible main form, else of Owner's
    // form.
    static TRect PopupWorkArea(TComponent* Owner);

protected:
    void CreateParams(TCreateParams& Params) override;
    // Raises the layered window's opacity from 0 to Target by Target div 15
    // (at least 1) whenever more than 5 ms have passed; blocks, pumping
    // nothing.
    void fadeIn(Byte Target);
    void WMMouseActivate(TMessage& Message);
    // Cuts the window to MaskPicture by PW's geometry; nothing without
    // either.
    void cutRegion(const TkxDataSkinPopupWindow* PW);
    // PW's corner points and items rectangle placed on a W x H window drawn
    // from WindowPicture (of no size while there is none).
    void placeFrame(const TkxDataSkinPopupWindow& PW, Integer W, Integer H);
};

} // namespace kx
