// TCoolBar: the class library's cool bar over a rebar of our own. Its bands
// (TCoolBands, stored with the form) stand in rows: a band with Break
// starts a new row, the last band of a row takes what is left of it. In
// front of each band's control lies its caption room (GetCaptionSize):
// grip, image and text. A press on that room drags the band: along the row
// it moves the band's left edge (the band before it grows or shrinks), off
// the row it moves the band into the row under the pointer, or into a new
// last row (not with FixedOrder). Only windowed controls get bands. Vertical turns the rows into columns.
// The rebar's own painting (etched band borders, a raised grip, the image
// and the caption) runs on WM_PAINT.
//
// GetComCtlVersion is the common-controls version query: the version as
// major << 16 | minor.
#pragma once

#include "platform/classes/Collection.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/ImageList.h"

namespace kx {

constexpr Integer ComCtlVersionIE3 = 0x00040046;
constexpr Integer ComCtlVersionIE4 = 0x00040047;
constexpr Integer ComCtlVersionIE401 = 0x00040048;
constexpr Integer ComCtlVersionIE5 = 0x00050050;
constexpr Integer ComCtlVersionIE501 = 0x00050051;
constexpr Integer ComCtlVersionIE6 = 0x00060000;
Integer GetComCtlVersion();

class TCoolBar;

class TCoolBand : public TCollectionItem {
public:
    explicit TCoolBand(TCollection* Collection);
    ~TCoolBand() override;
    void Assign(TPersistent* Source) override;

    // Bands hold windowed controls only, as the rebar's bands hold windows.
    TWinControl* Control() const { return FControl; }
    void SetControl(TWinControl* Value);
    const String& Text() const { return FText; }
    void SetText(const String& Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    // The band's extent along its row.
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value);
    Integer MinWidth() const { return FMinWidth; }
    void SetMinWidth(Integer Value);
    Integer MinHeight() const { return FMinHeight; }
    void SetMinHeight(Integer Value);
    bool Break() const { return FBreak; }
    void SetBreak(bool Value);
    bool FixedSize() const { return FFixedSize; }
    void SetFixedSize(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool HorizontalOnly() const { return FHorizontalOnly; }
    void SetHorizontalOnly(bool Value) { FHorizontalOnly = Value; }
    TCoolBar* CoolBar() const;
    // Where the last layout put the band, in the bar's client coordinates.
    const TRect& BandRect() const { return FRect; }

protected:
    String GetDisplayName() const override;

private:
    friend class TCoolBar;
    TWinControl* FControl = nullptr;
    String FText;
    Integer FImageIndex = -1;
    Integer FWidth = 0;
    Integer FMinWidth = 0;
    Integer FMinHeight = 25;
    bool FBreak = true;
    bool FFixedSize = false;
    bool FVisible = true;
    bool FHorizontalOnly = false;
    TRect FRect{};
};

class TCoolBands : public TCollectionOf<TCoolBand> {
public:
    explicit TCoolBands(TCoolBar* CoolBar);
    TCoolBar* CoolBar() const { return FCoolBar; }
    // The band whose control is Control, or nil.
    TCoolBand* FindBand(const TControl* Control) const;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TCoolBar* FCoolBar;
};

enum TCoolBandBorderStyle { cbbsNone, cbbsSingle };

class TCoolBar : public TWinControl {
    KX_MESSAGE_MAP(TCoolBar, TWinControl)

    explicit TCoolBar(TComponent* AOwner);
    ~TCoolBar() override;

    TCoolBands* Bands() const { return FBands.get(); }
    void SetBands(TCoolBands* Value) { FBands->Assign(Value); }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);
    bool Vertical() const { return FVertical; }
    void SetVertical(bool Value);
    bool FixedOrder() const { return FFixedOrder; }
    void SetFixedOrder(bool Value) { FFixedOrder = Value; }
    bool FixedSize() const { return FFixedSize; }
    void SetFixedSize(bool Value);
    TCoolBandBorderStyle BandBorderStyle() const { return FBandBorderStyle; }
    void SetBandBorderStyle(TCoolBandBorderStyle Value);
    void SetAutoSize(bool Value) override;

    // The room a band keeps in front of its control.
    virtual Integer GetCaptionSize(TCoolBand* Band);
    // The text height of Font, 0 without a window.
    Integer GetCaptionFontHeight();
    // Places the bands and their controls.
    void UpdateBands();
    // The band whose caption room holds the client point, or nil.
    TCoolBand* BandAtGrip(const TPoint& P);
    TCoolBand* DragBand() const { return FDragBand; }

    void Notification(TComponent* AComponent, TOperation Operation) override;

    TNotifyEvent OnChange;

protected:
    friend class TCoolBand;
    friend class TCoolBands;
    void CreateParams(TCreateParams& Params) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void PaintWindow(HDC DC) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void CMControlListChange(TMessage& Message);
    // Whether the band can be dragged or sized by its grip.
    bool BandMovable(TCoolBand* Band) const;

private:
    std::unique_ptr<TCoolBands> FBands;
    TCustomImageList* FImages = nullptr;
    bool FShowText = true;
    bool FVertical = false;
    bool FFixedOrder = false;
    bool FFixedSize = false;
    TCoolBandBorderStyle FBandBorderStyle = cbbsSingle;
    TCoolBand* FDragBand = nullptr;
    TPoint FDragStart{};
    Integer FDragPrevWidth = 0;
    bool FInLayout = false;
};

KX_ENUM(TCoolBandBorderStyle, cbbsNone, cbbsSingle);

} // namespace kx
