// The skinned range controls: scroll bar, gauge, track bar and slider.
// Part of the skinned-controls unit; SkinCtrls.h includes it.
#pragma once

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsImageListLink.h"
#include "platform/controls/Forms.h"

namespace kx {

// One clickable part drawn inside a control; an empty R means absent.
struct TkxControlButton {
    TRect R{};
    bool MouseIn = false;
    bool Down = false;
    bool Visible = true;
};

// The repeat of a held arrow button: a first, longer wait, then steady
// steps; it pauses while the pointer is off the held button and comes back
// sooner than the first wait. One timer of the owner's window carries it.
struct TkxButtonRepeat {
    static constexpr UINT_PTR kTimer = 1;
    static constexpr UINT kFirstWait = 500;
    static constexpr UINT kInterval = 100;
    static constexpr UINT kResumeInterval = 50;

    // 0 idle, 1 stepping downwards, 2 upwards.
    Integer Mode = 0;
    // In the first, longer wait.
    bool Waiting = false;

    void Start(TWinControl* Owner, Integer AMode);
    void Stop(TWinControl* Owner);
    void Pause(TWinControl* Owner) const;
    void Resume(TWinControl* Owner) const;
    // What a WM_TIMER asks the owner to do: the mode to step by, or 0 when
    // the timer is another one, the repeat is idle or the tick only ended
    // the first wait.
    Integer Tick(TWinControl* Owner, UINT_PTR TimerId);
};

// The pictures of an arrow pair's two buttons (0 up, 1 down) in a record:
// a pressed look the skin leaves empty is the hot one.
struct TkxArrowPairLook {
    TRect UpButtonRect{}, ActiveUpButtonRect{}, DownUpButtonRect{};
    TRect DownButtonRect{}, ActiveDownButtonRect{}, DownDownButtonRect{};

    template <class TRecord>
    void AssignArrows(const TRecord& R) {
        UpButtonRect = R.UpButtonRect;
        ActiveUpButtonRect = R.ActiveUpButtonRect;
        DownUpButtonRect = IsRectEmpty(R.DownUpButtonRect) ? R.ActiveUpButtonRect : R.DownUpButtonRect;
        DownButtonRect = R.DownButtonRect;
        ActiveDownButtonRect = R.ActiveDownButtonRect;
        DownDownButtonRect = IsRectEmpty(R.DownDownButtonRect) ? R.ActiveDownButtonRect : R.DownDownButtonRect;
    }
    // Each button that is hot or pressed gets its look's picture over its
    // place; the others keep what the face under them shows.
    void DrawArrowStates(TCanvas* C, const TkxControlButton (&Buttons)[2], TBitmap* Picture) const;
};

// The skinned scroll bar, painted from "hscrollbar", "vscrollbar" or, for
// the horizontal bar of a pair, "bothhscrollbar".
class TkxSkinScrollBar : public TkxSkinCustomControl, public TkxScrollBarLook {
    KX_MESSAGE_MAP(TkxSkinScrollBar, TkxSkinCustomControl)

    explicit TkxSkinScrollBar(TComponent* AOwner);
    ~TkxSkinScrollBar() override;

    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    Integer Min() const { return FMin; }
    void SetMin(Integer Value);
    Integer Max() const { return FMax; }
    void SetMax(Integer Value);
    Integer Position() const { return FPosition; }
    void SetPosition(Integer AValue);
    Integer PageSize() const { return FPageSize; }
    void SetPageSize(Integer Value);
    Integer SmallChange() const { return FSmallChange; }
    void SetSmallChange(Integer Value);
    Integer LargeChange() const { return FLargeChange; }
    void SetLargeChange(Integer Value);
    bool Both() const { return FBoth; }
    void SetBoth(bool Value);
    Integer BothMarkerWidth() const { return FBothMarkerWidth; }
    void SetBothMarkerWidth(Integer Value);
    const String& BothSkinDataName() const { return FBothSkinDataName; }
    void SetBothSkinDataName(const String& Value) { FBothSkinDataName = Value; }
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value);

    // The position within the limits, without OnChange.
    void SimplySetPosition(Integer AValue);
    // Resynchronises the bar: the limits first, then the position; no event.
    void SetRange(Integer AMin, Integer AMax, Integer APosition, Integer APageSize);
    bool IsFocused() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnLastChange;
    TNotifyEvent OnUpButtonClick;
    TNotifyEvent OnDownButtonClick;
    TNotifyEvent OnPageUp;
    TNotifyEvent OnPageDown;

    void GetSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;
    void WndProc(TMessage& Message) override;

    void CalcRects();
    Integer CalcValue(Integer Offset) const;

    // Index 0 the thumb, 1 the increase arrow, 2 the decrease arrow.
    TkxControlButton Buttons[3];
    TRect NewTrackArea{};
    Integer Offset1 = 0, Offset2 = 0, BOffset = 0;
    Integer ActiveButton = -1, OldActiveButton = -1, CaptureButton = -1;
    bool MouseD = false, FDown = false;
    Integer OMPos = 0, OldBOffset = 0, MX = 0, MY = 0;
    // 0 none, 1 decrease-arrow repeat, 2 increase-arrow repeat, 3 page
    // repeat toward Min, 4 toward Max.
    Integer TimerMode = 0;
    bool WaitMode = false;
    bool FClicksDisabled = false;

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

    void DrawButton(TCanvas* C, Integer Index);
    void TestActive(Integer X, Integer Y);
    void ButtonDown(Integer Index, Integer X, Integer Y);
    void ButtonUp(Integer Index, Integer X, Integer Y);
    void ButtonEnter(Integer Index);
    void ButtonLeave(Integer Index);
    void StartScroll();
    void StopTimer();

    void WMTimer(TMessage& Message);
    void WMMouseWheel(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void CMMouseLeave(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMWantSpecialKey(TMessage& Message);

private:
    bool Horizontal() const { return FKind == sbHorizontal; }
    Integer Limited(Integer AValue) const;
    void StepArrow(Integer Index);
    void DrawSkinThumb(TCanvas* C);

    TScrollBarKind FKind = sbHorizontal;
    Integer FMin = 0, FMax = 100, FPosition = 0, FPageSize = 0;
    Integer FSmallChange = 1, FLargeChange = 1;
    bool FBoth = false;
    Integer FBothMarkerWidth = 0;
    String FBothSkinDataName = "bothhscrollbar";
    String FSavedSkinDataName;
    bool FCanFocused = false;
};


// The font of a gauge's progress text into F: Default, taking Look's
// colour and (with UseSkinFont) its name, height and style when the gauge
// has a record (Look not null), then the skin's character set.
void SetGaugeTextFont(TFont* F, TFont* Default, const TkxGaugeLook* Look, bool UseSkinFont,
                      const TkxSkinData* SD);

using TkxGaugePaintEvent =
    std::function<void(TObject* Sender, TCanvas* Cnvs, const TRect& AProgressArea, const TRect& AProgressRect)>;

// The skinned progress bar, painted from "gauge" or "vgauge"; a skin can
// give it a shine that runs over the fill now and then.
class TkxSkinGauge : public TkxSkinCustomControl, public TkxGaugeLook {
    KX_MESSAGE_MAP(TkxSkinGauge, TkxSkinCustomControl)

    explicit TkxSkinGauge(TComponent* AOwner);
    ~TkxSkinGauge() override;

    Integer MinValue() const { return FMinValue; }
    void SetMinValue(Integer Value);
    Integer MaxValue() const { return FMaxValue; }
    void SetMaxValue(Integer Value);
    Integer Value() const { return FValue; }
    void SetValue(Integer AValue);
    // The record's look holds the value, so that a skin sets it with the rest.
    bool Vertical() const { return TkxGaugeLook::Vertical; }
    void SetVertical(bool Value);
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value) { FUseSkinSize = Value; }
    bool ShowProgressText() const { return FShowProgressText; }
    void SetShowProgressText(bool Value);
    const String& ProgressText() const { return FProgressText; }
    void SetProgressText(const String& Value);
    bool ShowPercent() const { return FShowPercent; }
    void SetShowPercent(bool Value);
    bool TextAlphaBlend() const { return FTextAlphaBlend; }
    void SetTextAlphaBlend(bool Value);
    Byte TextAlphaBlendValue() const { return FTextAlphaBlendValue; }
    void SetTextAlphaBlendValue(Byte Value);
    Integer ProgressAnimationPause() const { return FProgressAnimationPause; }
    void SetProgressAnimationPause(Integer Value);

    TkxGaugePaintEvent OnGaugePaint;

    void StartProgressAnimation();
    void StopProgressAnimation();
    // The animation frame shown, from 1; 0 while none is.
    Integer AnimationFrame() const { return FAnimationFrame; }
    bool Animating() const { return FAnimationTimer != nullptr; }
    TRect CalcProgressRect(const TRect& R) const;
    // The text the gauge shows: the fixed text, then the percentage.
    String ShownText() const;

    void GetSkinData() override;
    void ChangeSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;

    TRect NewProgressArea{};

protected:
    void Paint() override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void DrawProgressText(TCanvas* C);
    void CreateImage(TBitmap* B);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);

private:
    TRect GetAnimationFrameRect(Integer N) const;
    void FillProgress(TBitmap* Fill, const TRect& Picture);
    void StartInternalAnimation();
    void StopInternalAnimation();
    void OnAnimationTimer();

    Integer FMinValue = 0, FMaxValue = 100, FValue = 50;
    bool FUseSkinSize = true;
    bool FShowProgressText = false, FShowPercent = false;
    String FProgressText;
    bool FTextAlphaBlend = false;
    Byte FTextAlphaBlendValue = 200;
    Integer FProgressAnimationPause = 1000;
    std::unique_ptr<TTimer> FAnimationPauseTimer, FAnimationTimer;
    Integer FAnimationFrame = 0;
};

// The skinned track bar, painted from "htrackbar" or "trackbar".
class TkxSkinTrackBar : public TkxSkinCustomControl, public TkxTrackBarLook {
    KX_MESSAGE_MAP(TkxSkinTrackBar, TkxSkinCustomControl)

    explicit TkxSkinTrackBar(TComponent* AOwner);

    Integer MinValue() const { return FMinValue; }
    void SetMinValue(Integer Value);
    Integer MaxValue() const { return FMaxValue; }
    void SetMaxValue(Integer Value);
    Integer Value() const { return FValue; }
    void SetValue(Integer AValue);
    bool Vertical() const { return TkxTrackBarLook::Vertical; }
    void SetVertical(bool Value);
    bool MouseSupport() const { return FMouseSupport; }
    void SetMouseSupport(bool Value) { FMouseSupport = Value; }
    bool JumpWhenClick() const { return FJumpWhenClick; }
    void SetJumpWhenClick(bool Value) { FJumpWhenClick = Value; }
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value);
    bool IsFocused() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnLastChange;
    TNotifyEvent OnStartDragButton;

    TRect CalcButtonRect(const TRect& R);
    Integer CalcValue(Integer Offset) const;

    void GetSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;
    void WndProc(TMessage& Message) override;

    TRect BR{};
    Integer Offset1 = 0, Offset2 = 0, BOffset = 0;
    bool FDown = false;
    Integer OMPos = 0, OldBOffset = 0;
    TRect NewTrackArea{};
    bool FClicksDisabled = false;

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateImage(TBitmap* B);
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

    void WMMouseWheel(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void CMWantSpecialKey(TMessage& Message);

private:
    void Step(Integer Delta);

    Integer FMinValue = 0, FMaxValue = 100, FValue = 50;
    bool FMouseSupport = true, FJumpWhenClick = false, FCanFocused = false;
};


enum TkxSliderOrientation { soHorizontal, soVertical };
enum TkxSliderOption { soShowFocus, soShowPoints, soSmooth, soRulerOpaque, soThumbOpaque };
using TkxSliderOptions = TSet<TkxSliderOption>;
enum TkxSliderImage { siHThumb, siHRuler, siVThumb, siVRuler };
using TkxSliderImages = TSet<TkxSliderImage>;
enum TkxJumpMode { jmNone, jmHome, jmEnd, jmNext, jmPrior };
using TkxNumThumbStates = Integer; // 1 .. 2
KX_ENUM(TkxSliderOrientation, soHorizontal, soVertical);
KX_ENUM(TkxSliderOption, soShowFocus, soShowPoints, soSmooth, soRulerOpaque, soThumbOpaque);
KX_ENUM(TkxSliderImage, siHThumb, siHRuler, siVThumb, siVRuler);

// A slider with a ruler, a thumb and tick marks, drawn from the "slider"
// record or from four pictures: the package's, or the application's own,
// which the form file keeps.
class TkxSkinCustomSlider : public TkxSkinControl, public TkxSliderLook {
    KX_MESSAGE_MAP(TkxSkinCustomSlider, TkxSkinControl)

    explicit TkxSkinCustomSlider(TComponent* AOwner);
    ~TkxSkinCustomSlider() override;

    Integer MinValue() const { return FMinValue; }
    void SetMinValue(Integer Value);
    Integer MaxValue() const { return FMaxValue; }
    void SetMaxValue(Integer Value);
    Integer Value() const { return FValue; }
    void SetValue(Integer Value);
    void SetRange(Integer AMin, Integer AMax);
    Integer Increment() const { return FIncrement; }
    void SetIncrement(Integer Value);
    TkxSliderOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TkxSliderOrientation Value);
    TkxSliderOptions Options() const { return FOptions; }
    void SetOptions(TkxSliderOptions Value);
    Integer EdgeSize() const { return FEdgeSize; }
    void SetEdgeSize(Integer Value);
    TkxNumThumbStates NumThumbStates() const { return FNumThumbStates; }
    void SetNumThumbStates(TkxNumThumbStates Value);
    TBitmap* ImageHThumb() const { return GetImage(siHThumb); }
    void SetImageHThumb(TBitmap* Value) { SetImage(siHThumb, Value); }
    TBitmap* ImageHRuler() const { return GetImage(siHRuler); }
    void SetImageHRuler(TBitmap* Value) { SetImage(siHRuler, Value); }
    TBitmap* ImageVThumb() const { return GetImage(siVThumb); }
    void SetImageVThumb(TBitmap* Value) { SetImage(siVThumb, Value); }
    TBitmap* ImageVRuler() const { return GetImage(siVRuler); }
    void SetImageVRuler(TBitmap* Value) { SetImage(siVRuler, Value); }
    TCustomImageList* ThumbImageList() const { return FThumbImageList.List(); }
    // A new list, a new index, every change of the list's images and the
    // list's end lay the slider out again (the list sizes the thumb) and
    // repaint it.
    void SetThumbImageList(TCustomImageList* Value) { FThumbImageList.SetList(Value); }
    Integer ThumbImageIndex() const { return FThumbImageIndex; }
    void SetThumbImageIndex(Integer Value) { FThumbImageList.SetIndex(FThumbImageIndex, Value); }
    Integer ThumbActiveImageIndex() const { return FThumbActiveImageIndex; }
    void SetThumbActiveImageIndex(Integer Value) { FThumbImageList.SetIndex(FThumbActiveImageIndex, Value); }
    bool UseSkinThumb() const { return FUseSkinThumb; }
    void SetUseSkinThumb(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // Which pictures are the application's own.
    TkxSliderImages UserImages() const { return FUserImages; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanged;
    TNotifyEvent OnDrawPoints;

    void SetImage(TkxSliderImage Index, TBitmap* Bitmap);
    TBitmap* GetImage(TkxSliderImage Index) const { return FImages[Index].get(); }
    bool StoreImage(TkxSliderImage Index) const { return FUserImages.Contains(Index); }
    bool StoreHThumb() const { return StoreImage(siHThumb); }
    bool StoreHRuler() const { return StoreImage(siHRuler); }
    bool StoreVThumb() const { return StoreImage(siVThumb); }
    bool StoreVRuler() const { return StoreImage(siVRuler); }
    void ThumbJump(TkxJumpMode Mode);
    TkxJumpMode JumpTo(Integer X, Integer Y) const;
    Integer GetValueByOffset(Integer Offset) const;
    Integer GetOffsetByValue(Integer Value) const;
    TPoint GetThumbPosition(Integer Offset) const;
    Integer GetRulerLength() const;
    void SetThumbOffset(Integer Offset);
    void AdjustElements();
    // Draws the tick marks on the slider's canvas, for OnDrawPoints.
    virtual void DefaultDrawPoints(Integer PointsStep, Integer PointsHeight, Integer ExtremePointsHeight);

    virtual bool CanModify() { return true; }
    virtual TRect GetSliderRect() const { return Rect(0, 0, Width(), Height()); }
    virtual Integer GetSliderValue() const { return FValue; }
    virtual void Sized() { AdjustElements(); }
    virtual void RangeChanged() {}

    void GetSkinData() override;
    void ChangeSkinData() override { AdjustElements(); }
    void CheckParentBackground() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void DefineProperties(TFiler& Filer) override;

    TBitmap* Ruler() const { return FRuler.get(); }
    TPoint FRulerOrg{};
    TRect FThumbRect{};
    TRect FPointsRect{};
    // The ruler's edges as the record gives them.
    Integer SkinEdgeSize() const { return TkxSliderLook::EdgeSize; }

protected:
    virtual void ThumbMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void ThumbMouseMove(TShiftState Shift, Integer X, Integer Y);
    virtual void ThumbMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void Change();
    virtual void Changed();
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void InternalDrawPoints(TCanvas* C, Integer PointsStep, Integer PointsHeight, Integer ExtremePointsHeight);
    void BuildRuler(const TRect& R);
    void BuildSkinRuler(const TRect& R);
    void InvalidateThumb();

    void WMSize(TMessage& Message);
    void WMMove(TWMMove& Message);
    void WMTimer(TMessage& Message);
    void WMGetDlgCode(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMFocusChanged(TMessage& Message);

private:
    bool Vert() const { return FOrientation == soVertical; }
    bool SkinThumb() const;
    // One state of the thumb and the number of states side by side.
    TSize ThumbSize() const;
    void MoveThumb(Integer Offset);
    void TimerTrack();
    void StopTracking();
    void LoadPackageImage(TkxSliderImage Index);

    std::unique_ptr<TBitmap> FRuler;
    std::unique_ptr<TBitmap> FImages[4];
    TkxSliderImages FUserImages;
    TBitmap* FSkinPicture = nullptr;
    Integer FMinValue = 0, FMaxValue = 100, FValue = 0, FIncrement = 10;
    TkxSliderOrientation FOrientation = soHorizontal;
    TkxSliderOptions FOptions{soShowFocus, soShowPoints, soSmooth};
    Integer FEdgeSize = 2;
    TkxNumThumbStates FNumThumbStates = 2;
    skinctrls::TImageListLink FThumbImageList{this, [this] {
        AdjustElements();
        Repaint();
    }};
    Integer FThumbImageIndex = 0, FThumbActiveImageIndex = 1;
    bool FUseSkinThumb = true, FTransparent = false, FReadOnly = false;
    bool FThumbDown = false, FSliding = false, FTracking = false, FTimerActive = false, FFocused = false;
    Integer FHit = 0;
    TPoint FMousePos{};
    TkxJumpMode FStartJump = jmNone;
    bool FCreating = true;
};

// The slider as it is placed on forms.
class TkxSkinSlider : public TkxSkinCustomSlider {
public:
    using TkxSkinCustomSlider::TkxSkinCustomSlider;
};

} // namespace kx
