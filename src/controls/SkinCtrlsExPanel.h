// The roll-up panel: a container whose caption holds a close and a roll
// button; it rolls to a bar of caption height (vertically) or caption width
// (horizontally, the caption on its side), and can be moved by its caption
// and sized by its right and bottom edges.
#pragma once

#include "controls/SkinCtrlsPanel.h"
#include "controls/SkinCtrlsRange.h"

namespace kx {

enum TkxExPanelRollKind { rkRollHorizontal, rkRollVertical };

class TkxSkinExPanel : public TkxSkinCustomControl, public TkxExPanelLook {
    KX_MESSAGE_MAP(TkxSkinExPanel, TkxSkinCustomControl)

    explicit TkxSkinExPanel(TComponent* AOwner);
    ~TkxSkinExPanel() override;

    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value) { FUseSkinSize = Value; }
    TCustomImageList* CaptionImageList() const { return FCaptionImage.List(); }
    // A new list, a new index, every change of the list's images and the
    // list's end repaint.
    void SetCaptionImageList(TCustomImageList* Value) { FCaptionImage.SetList(Value); }
    Integer CaptionImageIndex() const { return FCaptionImageIndex; }
    void SetCaptionImageIndex(Integer Value) { FCaptionImage.SetIndex(FCaptionImageIndex, Value); }
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    TkxSkinPanelNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TkxSkinPanelNumGlyphs Value);
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value);
    Integer RealWidth() const { return FRealWidth; }
    void SetRealWidth(Integer Value) { FRealWidth = Value; }
    Integer RealHeight() const { return FRealHeight; }
    void SetRealHeight(Integer Value) { FRealHeight = Value; }
    bool ShowRollButton() const { return FShowRollButton; }
    void SetShowRollButton(bool Value);
    bool ShowCloseButton() const { return FShowCloseButton; }
    void SetShowCloseButton(bool Value);
    Integer DefaultCaptionHeight() const { return FDefaultCaptionHeight; }
    void SetDefaultCaptionHeight(Integer Value);
    bool RollState() const { return FRollState; }
    void SetRollState(bool Value);
    TkxExPanelRollKind RollKind() const { return FRollKind; }
    void SetRollKind(TkxExPanelRollKind Value);
    bool Moveable() const { return FMoveable; }
    void SetMoveable(bool Value) { FMoveable = Value; }
    bool Sizeable() const { return FSizeable; }
    void SetSizeable(bool Value) { FSizeable = Value; }

    TNotifyEvent OnChangeRollState;
    TNotifyEvent OnClose;

    void Close();
    Integer GetRollWidth();
    Integer GetRollHeight();
    void ShowControls();
    void HideControls();
    void GetSkinData() override;
    void ChangeSkinData() override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void AdjustClientRect(TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // 0 the close button, 1 the roll button; rectangles from the last image.
    TkxControlButton Buttons[2];
    Integer ActiveButton = -1, OldActiveButton = -1, CaptureButton = -1;


protected:
    void Paint() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateControlResizeImage(TBitmap* B);
    void DrawButton(TCanvas* C, Integer I);
    void DrawResizeButton(TCanvas* C, Integer I);
    void TestActive(Integer X, Integer Y);
    void ButtonEnter(Integer I);
    void ButtonLeave(Integer I);
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void WMNCHitTest(TMessage& Message);
    void WMSize(TWMSize& Message);
    void CMTextChanged(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);

private:
    bool skinned() const { return FIndex != -1; }
    bool shown(Integer I) const { return I == 0 ? FShowCloseButton : FShowRollButton; }
    // The caption image or glyph, its size, and its drawing at X, Y.
    TSize captionImageSize() const;
    void drawCaptionImage(TCanvas* C, Integer X, Integer Y);
    // Places the buttons along a horizontal caption (right end first) or a
    // vertical one (top end first), given the first button's anchor.
    void drawCaptionText(TCanvas* C, TRect T, bool Turned, Integer BottomMargin);

    bool FUseSkinSize = true;
    skinctrls::TImageListLink FCaptionImage{this};
    Integer FCaptionImageIndex = -1;
    std::unique_ptr<TBitmap> FGlyph;
    TkxSkinPanelNumGlyphs FNumGlyphs = 1;
    Integer FSpacing = 2;
    Integer FRealWidth = 0, FRealHeight = 0;
    bool FShowRollButton = true, FShowCloseButton = true;
    Integer FDefaultCaptionHeight = 21;
    bool FRollState = false;
    TkxExPanelRollKind FRollKind = rkRollVertical;
    bool FMoveable = false, FSizeable = false;
    bool StopCheckSize = false;
    Integer FCMaxWidth = 0, FCMinWidth = 0, FCMaxHeight = 0, FCMinHeight = 0;
};

KX_ENUM(TkxExPanelRollKind, rkRollHorizontal, rkRollVertical);

} // namespace kx
