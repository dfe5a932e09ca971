// The tool bar: a skinned panel for a row of speed buttons that keeps its
// children centred, hands them its skin, flat mode and image lists, shows
// or hides their captions, and scrolls them with two arrows when CanScroll.
#pragma once

#include "controls/SkinCtrlsPanel.h"
#include "controls/SkinCtrlsScrollArrows.h"

namespace kx {

class TkxSkinToolBar : public TkxSkinPanel {
    KX_MESSAGE_MAP(TkxSkinToolBar, TkxSkinPanel)

    explicit TkxSkinToolBar(TComponent* AOwner);
    ~TkxSkinToolBar() override;

    bool AdjustControls() const { return FAdjustControls; }
    void SetAdjustControls(bool Value) { FAdjustControls = Value; }
    bool CanScroll() const { return FCanScroll; }
    void SetCanScroll(bool Value);
    bool HotScroll() const { return FArrows.FHotScroll; }
    void SetHotScroll(bool Value) { FArrows.FHotScroll = Value; }
    Integer ScrollOffset() const { return FArrows.FScrollOffset; }
    void SetScrollOffset(Integer Value) { FArrows.SetScrollOffset(Value); }
    Integer ScrollTimerInterval() const { return FArrows.FScrollTimerInterval; }
    void SetScrollTimerInterval(Integer Value) { FArrows.SetScrollTimerInterval(Value); }
    Integer WidthWithCaptions() const { return FWidthWithCaptions; }
    void SetWidthWithCaptions(Integer Value) { FWidthWithCaptions = Value; }
    Integer WidthWithoutCaptions() const { return FWidthWithoutCaptions; }
    void SetWidthWithoutCaptions(Integer Value) { FWidthWithoutCaptions = Value; }
    bool AutoShowHideCaptions() const { return FAutoShowHideCaptions; }
    void SetAutoShowHideCaptions(bool Value) { FAutoShowHideCaptions = Value; }
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TCustomImageList* Images() const { return FImages.List(); }
    void SetImages(TCustomImageList* Value) { SetList(FImages, Value); }
    TCustomImageList* HotImages() const { return FHotImages.List(); }
    void SetHotImages(TCustomImageList* Value) { SetList(FHotImages, Value); }
    TCustomImageList* DisabledImages() const { return FDisabledImages.List(); }
    void SetDisabledImages(TCustomImageList* Value) { SetList(FDisabledImages, Value); }

    Integer SMax() const { return FArrows.SMax; }
    Integer SPosition() const { return FArrows.SPosition; }
    Integer SPage() const { return FArrows.SPage; }
    // The mask keeps the index within the two buttons: 2 gives button 0, and 3 gives button 1.
    const TkxControlButton& Buttons(Integer Index) const { return FArrows.Buttons[Index & 1]; }
    bool CheckActivation() const { return FArrows.CheckActivation(); }

    void GetSkinData() override;
    void BeforeChangeSkinData() override;
    void SetSkinData(TkxSkinData* Value) override;
    void SetSkinDataName(const String& Value) override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void AdjustClientRect(TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    void AdjustAllControls();
    void GetScrollInfo() { FArrows.GetRange(); }
    void ButtonClick(Integer Index) { FArrows.ButtonClick(Index); }
    // Shifts the children only; whoever calls it keeps SPosition in step.
    void HScrollControls(Integer Distance);
    void SetButtonsVisible(bool Value);

    // Points into the skin's data and is not owned. It is null without a bar record and from
    // BeforeChangeSkinData until the next GetSkinData.
    TkxDataSkinButtonControl* ButtonData = nullptr;
    // Pixels gained in the last SetBounds while scrolling was on, 0 if the bar did not grow.
    Integer FHSizeOffset = 0;

protected:
    void CreateControlSkinImage(TBitmap* B) override;

    void WMWindowPosChanging(TMessage& Message);
    void WMNCHitTest(TMessage& Message);
    void WMSetCursor(TMessage& Message);
    void WMNCMouseMove(TMessage& Message);
    void WMNCLButtonDown(TMessage& Message);
    void WMNCLButtonUp(TMessage& Message);
    void WMMouseMove(TMessage& Message);
    void WMTimer(TMessage& Message);
    void WMNCCalcSize(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMDestroy(TMessage& Message);

    bool FAdjustControls = true;
    bool FCanScroll = false;
    // The speed buttons draw the bar's images: every change of a list shows
    // in them, and a list freed is drawn no more.
    skinctrls::TImageListLink FImages{this, [this] { RepaintSpeedButtons(); }};
    skinctrls::TImageListLink FDisabledImages{this, [this] { RepaintSpeedButtons(); }};
    skinctrls::TImageListLink FHotImages{this, [this] { RepaintSpeedButtons(); }};
    bool FFlat = false;
    bool FAutoShowHideCaptions = false;
    bool FShowCaptions = false;
    Integer FWidthWithCaptions = 0, FWidthWithoutCaptions = 0;
    skinctrls::TScrollArrows FArrows{this};

private:
    template <class F>
    void ForEachSpeedButton(F&& Do);
    void RepaintSpeedButtons();
    void SetList(skinctrls::TImageListLink& Link, TCustomImageList* Value);
};

// The record a speed button of the bar takes in the designer when the bar's
// record is BarRecord: menu speed buttons (in track-button mode or not) and
// plain ones.
String ToolButtonRecordName(const String& BarRecord, bool MenuButton, bool TrackButtonMode);

} // namespace kx
