// The scroll panel: a row or column of children that may not fit, scrolled
// with two arrows in the non-client area.
#pragma once

#include "controls/SkinCtrlsScrollArrows.h"

namespace kx {

// Scroll state and settings live in FArrows, and the accessors here forward to it, so there is no
// second copy to keep in step. The panel adds the children's movement, automatic sizing, focus and
// the background. FArrows calls back into the panel through hooks set in the constructor.
class TkxSkinScrollPanel : public TkxSkinControl {
    KX_MESSAGE_MAP(TkxSkinScrollPanel, TkxSkinControl)

    explicit TkxSkinScrollPanel(TComponent* AOwner);
    ~TkxSkinScrollPanel() override;

    bool CanFocused() const { return FCanFocused; }
    // Just stores the flag; it is read at the next press, key or wheel message.
    void SetCanFocused(bool Value) { FCanFocused = Value; }
    bool HotScroll() const { return FArrows.FHotScroll; }
    void SetHotScroll(bool Value) { FArrows.FHotScroll = Value; }
    bool AutoSize() const { return FAutoSize; }
    // Storing the flag does not resize the panel. The fit happens in the next SetBounds; call
    // UpDateSize to have it at once.
    void SetAutoSize(bool Value) override { FAutoSize = Value; }
    TkxScrollType ScrollType() const { return FArrows.ScrollType; }
    void SetScrollType(TkxScrollType Value);
    Integer ScrollOffset() const { return FArrows.FScrollOffset; }
    void SetScrollOffset(Integer Value) { FArrows.SetScrollOffset(Value); }
    Integer ScrollTimerInterval() const { return FArrows.FScrollTimerInterval; }
    void SetScrollTimerInterval(Integer Value) { FArrows.SetScrollTimerInterval(Value); }

    Integer SMax() const { return FArrows.SMax; }
    Integer SPosition() const { return FArrows.SPosition; }
    Integer SPage() const { return FArrows.SPage; }
    Integer TimerMode() const { return FArrows.TimerMode; }
    // The mask keeps the index within the two arrows: 2 gives arrow 0 and 3 gives arrow 1.
    const TkxControlButton& Buttons(Integer Index) const { return FArrows.Buttons[Index & 1]; }

    void GetSkinData() override;
    void BeforeChangeSkinData() override;
    void GetScrollInfo() { FArrows.GetRange(); }
    void SetPosition(Integer Value);
    void ButtonClick(Integer Index) { FArrows.ButtonClick(Index); }
    void ButtonDown(Integer Index) { FArrows.ButtonDown(Index); }
    void ButtonUp(Integer Index) { FArrows.ButtonUp(Index); }
    void HScrollControls(Integer Distance);
    void VScrollControls(Integer Distance);
    void SetButtonsVisible(bool Value);
    bool CheckActivation() const { return FArrows.CheckActivation(); }
    // Sends the current bounds through SetBounds again, which measures the children when AutoSize
    // is on and refreshes the scroll range in either case.
    void UpDateSize() { SetBounds(Left(), Top(), Width(), Height()); }
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;

    // Both point into the loaded skin and are not owned here. They are null without a skin and are
    // cleared before it changes, so don't keep a copy across a skin change; call GetSkinData again
    // before use.
    TkxDataSkinPanelControl* PanelData = nullptr;
    TkxDataSkinButtonControl* ButtonData = nullptr;
    // How far the last SetBounds grew the panel in each direction, 0 where it did not grow. The
    // one along the scroll axis is copied to FArrows.SizeOffset.
    Integer FVSizeOffset = 0, FHSizeOffset = 0;

protected:
    void Paint() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    // The skinned image is the same plain fill, because Paint draws the record's picture straight
    // onto the canvas.
    void CreateControlSkinImage(TBitmap* B) override { CreateControlDefaultImage(B); }
    void AdjustClientRect(TRect& Rect) override;
    void KeyDown(Word& Key, TShiftState Shift) override;

    void WMNCHitTest(TMessage& Message);
    void WMSetCursor(TMessage& Message);
    void WMNCMouseMove(TMessage& Message);
    void WMNCLButtonDown(TMessage& Message);
    void WMNCLButtonUp(TMessage& Message);
    void WMMouseMove(TMessage& Message);
    void WMLButtonDown(TMessage& Message);
    void WMTimer(TMessage& Message);
    void WMMouseWheel(TMessage& Message);
    void CMWantSpecialKey(TMessage& Message);
    void WMNCCalcSize(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMDestroy(TMessage& Message);
    void CMSENCPaint(TMessage& Message);
    void CMBENCPaint(TMessage& Message);

    bool FCanFocused = false;
    // Makes SetBounds derive the size across the scroll axis from the visible children.
    bool FAutoSize = false;
    skinctrls::TScrollArrows FArrows{this};

private:
    // Takes the focus on a click; false when it could not.
    bool TakeFocus();
};

// Value names for form files.
KX_ENUM(TkxScrollType, stHorizontal, stVertical);

} // namespace kx
