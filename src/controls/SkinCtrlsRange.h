// The skinned range controls: scroll bar, gauge, track bar and slider.
// Part of the skinned-controls unit; SkinCtrls.h includes it.
#pragma once

#include "controls/SkinCtrls.h"
#include "platform/controls/Forms.h"

namespace kx {

// One clickable part drawn inside a control; an empty R means absent.
struct TkxControlButton {
    TRect R{};
    bool MouseIn = false;
    bool Down = false;
    bool Visible = true;
};

// The skinned scroll bar, painted from "hscrollbar", "vscrollbar" or, for
// the horizontal bar of a pair, "bothhscrollbar".
class TkxSkinScrollBar : public TkxSkinCustomControl {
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

    // Record fields.
    TRect TrackArea{};
    TRect UpButtonRect{}, ActiveUpButtonRect{}, DownUpButtonRect{};
    TRect DownButtonRect{}, ActiveDownButtonRect{}, DownDownButtonRect{};
    TRect ThumbRect{}, ActiveThumbRect{}, DownThumbRect{};
    Integer ThumbOffset1 = 0, ThumbOffset2 = 0;
    bool ThumbTransparent = false;
    TColor ThumbTransparentColor = 0;
    TRect GlyphRect{}, ActiveGlyphRect{}, DownGlyphRect{};
    bool GlyphTransparent = false;
    TColor GlyphTransparentColor = 0;
    bool ThumbStretchEffect = false;
    Integer ThumbMinSize = 0, ThumbMinPageSize = 0;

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

} // namespace kx
