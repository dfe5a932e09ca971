// The scroll box: a skinned container whose children may be larger than
// its visible area, scrolled by two skinned scroll bars that the
// application links and the box shows, hides and sets up from the extent
// of its visible children. Its frame lies in the non-client area.
#pragma once

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "controls/SkinCtrlsRange.h"

namespace kx {

class TkxSkinScrollBox : public TkxSkinCustomControl {
    KX_MESSAGE_MAP(TkxSkinScrollBox, TkxSkinCustomControl)

    explicit TkxSkinScrollBox(TComponent* AOwner);
    ~TkxSkinScrollBox() override;

    TkxSkinScrollBar* HScrollBar() const { return FHScrollBar; }
    void SetHScrollBar(TkxSkinScrollBar* Value) { LinkBar(false, Value); }
    TkxSkinScrollBar* VScrollBar() const { return FVScrollBar; }
    void SetVScrollBar(TkxSkinScrollBar* Value) { LinkBar(true, Value); }
    TkxSkinBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TkxSkinBorderStyle Value);
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value) { FCanFocused = Value; }

    void GetSkinData() override;
    void ChangeSkinData() override;
    // Both ranges from the children's extent (after a child was resized).
    void UpdateScrollRange();
    void HScroll(Integer APosition);
    void VScroll(Integer APosition);
    // Scrolls a child lying outside the visible area into view.
    void ScrollToControl(TControl* C);
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    // The frame into DC, in window coordinates.
    void PaintFrame(HDC DC);

    // The record's background picture, -1 for none.
    Integer BGPictureIndex = -1;

protected:
    void Paint() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateParams(TCreateParams& Params) override;
    void AdjustClientRect(TRect& Rect) override;
    void WMNCCalcSize(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMNCHitTest(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMWindowPosChanging(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMSENCPaint(TMessage& Message);
    void CMBENCPaint(TMessage& Message);

private:
    void LinkBar(bool Vertical, TkxSkinScrollBar* Value);
    // The range of one direction.
    void UpdateRange(bool Vertical);
    // The children by D towards the end of that direction.
    void MoveChildren(bool Vertical, Integer D);
    // Whether the frame has a width: no background picture and a style.
    bool HasFrame() const { return BGPictureIndex < 0 && FBorderStyle != bvNone; }

    bool FClicksDisabled = false;
    bool FCanFocused = false;
    bool FInCheckScrollBars = false;
    TkxSkinScrollBar* FVScrollBar = nullptr;
    TkxSkinScrollBar* FHScrollBar = nullptr;
    Integer FOldVScrollBarPos = 0, FOldHScrollBarPos = 0;
    Integer FVSizeOffset = 0, FHSizeOffset = 0;
    TkxSkinBorderStyle FBorderStyle = bvFrame;
};

} // namespace kx
