// The skinned list box: a skinned container (frame, optional caption with
// three caption buttons, skinned scroll bars) around an inner owner-drawn
// list that holds, scrolls and paints the items from the container's
// "listbox" record. The container sees everything the user does in the
// inner list through virtual ListBox... operations, so that descendants
// (the combo box's drop-down list among them) change the behaviour there.
#pragma once

#include <functional>
#include <memory>

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsPanel.h"
#include "controls/SkinCtrlsRange.h"
#include "platform/controls/StdCtrls.h"

namespace kx {

class TkxSkinCustomListBox;

// The text-metric height of F, measured on a screen device context: the
// height a list gives its items from its font.
Integer FontTextHeight(TFont* F);

// Owner drawing of one item into an off-screen bitmap of the item.
using TkxDrawSkinItemEvent = std::function<void(TObject* Sender, TCanvas* Cnvs, Integer Index, Integer ItemWidth,
                                                Integer ItemHeight, const TRect& TxtRect, TOwnerDrawState State)>;

// The window that holds the items: no border and no non-client area of its
// own (the system keeps its scroll state, the bars never show); it paints
// every item from its container's record and hands its input to the
// container first.
class TkxListBox : public TListBox {
    KX_MESSAGE_MAP(TkxListBox, TListBox)

    explicit TkxListBox(TComponent* AOwner);

    TkxSkinCustomListBox* SkinListBox = nullptr;
    // How far the item text is scrolled left, in pixels.
    Integer FHorizontalExtentValue = 0;

    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void WndProc(TMessage& Message) override;
    // The state a full repaint draws an item in.
    TOwnerDrawState GetState(Integer Index) const;

    void PaintBG(HDC DC);
    void PaintBGWH(TCanvas* Cnvs, Integer W, Integer H, Integer X, Integer Y);
    void PaintList(HDC DC);
    void PaintColumnsList(HDC DC);
    virtual void DrawDefaultItem(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R);
    virtual void DrawSkinItem(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R);
    virtual void DrawStretchSkinItem(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R);
    static void DrawTabbedString(const String& Text, TStrings* TabWidths, Integer Offset, const TRect& R,
                                 TCanvas* Cnvs);

protected:
    friend class TkxSkinCustomListBox;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void PaintWindow(HDC DC) override;
    void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void Click() override;

    void WMNCCalcSize(TMessage& Message);
    void WMNCHitTest(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void CMEnter(TMessage& Message);
    void CMExit(TMessage& Message);
    void CMSENCPaint(TMessage& Message);

    // Draws item Index by the container's look (built-in, skin at the
    // record's item height, or stretched), through an image of the item.
    void drawItemLooked(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R);
    // Image and text of an item in TextRect, as every look draws them.
    void drawImageAndText(TCanvas* Cnvs, Integer Index, const TRect& TextRect);
    void setItemFont(TFont* F, bool SkinFont, bool CharSetAlways);
    // The skinned item's start that every list of skinned items shares: B
    // filled from the record's item picture for State at Width, the focus
    // mark of an unselected focused item, the font in its state's colour
    // over a clear brush, and the text rectangle grown with the item.
    // False when the container has no picture or Index is out of range.
    bool beginSkinItem(TBitmap& B, Integer Index, TOwnerDrawState State, Integer Width, TRect& TextRect);
    // The same start for an item of the list's own height: B the nine-part
    // picture of State at R's size, the font over a clear brush, the text
    // rectangle grown both ways with the item.
    bool beginStretchSkinItem(TBitmap& B, Integer Index, TOwnerDrawState State, const TRect& R,
                              TRect& TextRect);
    // The skinned item's end: OnDrawItem on B (told EventHeight as the
    // item's height), else the focus frame where the record shows focus
    // and the image and text; then B at R's top-left.
    void endSkinItem(TCanvas* Cnvs, TBitmap& B, Integer Index, TOwnerDrawState State, const TRect& R,
                     const TRect& TextRect, Integer EventHeight);
};

// The skinned list box and base of the lists built on it.
class TkxSkinCustomListBox : public TkxSkinCustomControl {
    KX_MESSAGE_MAP(TkxSkinCustomListBox, TkxSkinCustomControl)

    explicit TkxSkinCustomListBox(TComponent* AOwner);
    ~TkxSkinCustomListBox() override;

    // Input of the inner list, which reaches the container first.
    virtual Integer GetFullItemWidth(Integer Index, TCanvas* ACanvas);
    virtual void ListBoxMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void ListBoxMouseMove(TShiftState Shift, Integer X, Integer Y);
    virtual void ListBoxMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void ListBoxClick();
    virtual void ListBoxDblClick();
    virtual void ListBoxKeyDown(Word& Key, TShiftState Shift);
    virtual void ListBoxKeyUp(Word& Key, TShiftState Shift);
    virtual void ListBoxKeyPress(char& Key);
    virtual void ListBoxEnter() {}
    virtual void ListBoxExit() {}
    virtual void ListBoxWProc(TMessage& Message, bool& RunDefault) {
        (void)Message;
        (void)RunDefault;
    }
    virtual void ListBoxCreateWnd() {}

    void GetSkinData() override;
    void ChangeSkinData() override;
    void DefaultFontChange() override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Keeps the skinned bars in step with the inner list.
    void UpDateScrollBar();
    Integer CalcHeight(Integer AItemsCount);
    void CalcRects();
    void Clear();
    Integer ItemAtPos(const TPoint& Pos, bool Existing) const { return ListBox->ItemAtPos(Pos, Existing); }
    TRect ItemRect(Integer Item) const { return ListBox->ItemRect(Item); }
    bool GetAutoComplete() const { return ListBox->AutoComplete(); }
    void SetAutoComplete(bool Value) { ListBox->SetAutoComplete(Value); }
    Integer GetTopIndex() const { return ListBox->TopIndex(); }
    void SetTopIndex(Integer Value) { ListBox->SetTopIndex(Value); }
    Integer GetSelCount() const { return ListBox->SelCount(); }
    bool GetSelected(Integer Index) const { return ListBox->Selected(Index); }
    void SetSelected(Integer Index, bool Value) { ListBox->SetSelected(Index, Value); }
    TCanvas* GetCanvas() const { return ListBox->Canvas(); }

    // Published.
    bool ShowCaptionButtons() const { return FShowCaptionButtons; }
    void SetShowCaptionButtons(bool Value);
    TStrings* TabWidths() const { return FTabWidths.get(); }
    void SetTabWidths(TStrings* Value);
    bool UseSkinItemHeight() const { return FUseSkinItemHeight; }
    void SetUseSkinItemHeight(bool Value) { FUseSkinItemHeight = Value; }
    bool HorizontalExtent() const { return FHorizontalExtent; }
    void SetHorizontalExtent(bool Value);
    Integer Columns() const { return ListBox->Columns(); }
    void SetColumns(Integer Value);
    Integer RowCount() const { return FRowCount; }
    void SetRowCount(Integer Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    TkxSkinPanelNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TkxSkinPanelNumGlyphs Value);
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value);
    bool CaptionMode() const { return FCaptionMode; }
    void SetCaptionMode(bool Value);
    Integer DefaultCaptionHeight() const { return FDefaultCaptionHeight; }
    void SetDefaultCaptionHeight(Integer Value);
    TFont* DefaultCaptionFont() const { return FDefaultCaptionFont.get(); }
    void SetDefaultCaptionFont(TFont* Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    Integer DefaultItemHeight() const { return FDefaultItemHeight; }
    void SetDefaultItemHeight(Integer Value);
    TStrings* Items() const { return ListBox->Items(); }
    void SetItems(TStrings* Value);
    Integer ItemIndex() const { return ListBox->ItemIndex(); }
    void SetItemIndex(Integer Value) { ListBox->SetItemIndex(Value); }
    bool MultiSelect() const { return ListBox->MultiSelect(); }
    void SetMultiSelect(bool Value) { ListBox->SetMultiSelect(Value); }
    bool ExtandedSelect() const { return ListBox->ExtendedSelect(); }
    void SetExtandedSelect(bool Value) { ListBox->SetExtendedSelect(Value); }
    bool Sorted() const { return ListBox->Sorted(); }
    void SetSorted(bool Value);
    TFont* ListBoxFont() const { return ListBox->Font(); }
    void SetListBoxFont(TFont* Value) { ListBox->Font()->Assign(Value); }
    Integer ListBoxTabOrder() const { return ListBox->TabOrder(); }
    void SetListBoxTabOrder(Integer Value) { ListBox->SetTabOrder(Value); }
    bool ListBoxTabStop() const { return ListBox->TabStop(); }
    void SetListBoxTabStop(bool Value) { ListBox->SetTabStop(Value); }
    TPopupMenu* ListBoxPopupMenu() const { return ListBox->PopupMenu(); }
    void SetListBoxPopupMenu(TPopupMenu* Value) { ListBox->SetPopupMenu(Value); }
    TDragMode ListBoxDragMode() const { return ListBox->DragMode(); }
    void SetListBoxDragMode(TDragMode Value) { ListBox->SetDragMode(Value); }
    TDragKind ListBoxDragKind() const { return ListBox->DragKind(); }
    void SetListBoxDragKind(TDragKind Value) { ListBox->SetDragKind(Value); }
    TCursor ListBoxDragCursor() const { return ListBox->DragCursor(); }
    void SetListBoxDragCursor(TCursor Value) { ListBox->SetDragCursor(Value); }

    TkxDrawSkinItemEvent OnDrawItem;
    TNotifyEvent OnUpButtonClick, OnDownButtonClick, OnCheckButtonClick;
    TNotifyEvent OnListBoxClick, OnListBoxDblClick;
    TMouseEvent OnListBoxMouseDown, OnListBoxMouseUp;
    TMouseMoveEvent OnListBoxMouseMove;
    TKeyEvent OnListBoxKeyDown, OnListBoxKeyUp;
    TKeyPressEvent OnListBoxKeyPress;

    // The record's copies, refreshed by GetSkinData.
    String FontName = "Tahoma";
    TFontStyles FontStyle;
    Integer FontHeight = 13;
    TRect SItemRect{}, ActiveItemRect{}, FocusItemRect{}, ItemTextRect{};
    Integer ItemLeftOffset = 0, ItemRightOffset = 0;
    TColor FontColor = 0, ActiveFontColor = 0, FocusFontColor = 0;
    TRect CaptionRect{};
    String CaptionFontName = "Tahoma";
    TFontStyles CaptionFontStyle;
    Integer CaptionFontHeight = 13;
    TColor CaptionFontColor = 0;
    TRect UpButtonRect{}, ActiveUpButtonRect{}, DownUpButtonRect{};
    TRect DownButtonRect{}, ActiveDownButtonRect{}, DownDownButtonRect{};
    TRect CheckButtonRect{}, ActiveCheckButtonRect{}, DownCheckButtonRect{};
    String VScrollBarName, HScrollBarName, BothScrollBarName;
    bool ShowFocus = false;
    TRect ButtonsArea{}, DisabledButtonsRect{};

    TRect ListRect{};
    TRect NewCaptionRect{};
    // 0 up, 1 down, 2 check, in control coordinates.
    TkxControlButton Buttons[3];
    Integer OldActiveButton = -1, ActiveButton = -1, CaptureButton = -1;
    // 0 none, 1 up, 2 down.
    Integer TimerMode = 0;
    bool WaitMode = false;
    // The vertical bar (the only, horizontal, one in column mode) and the
    // horizontal bar of HorizontalExtent; null while not needed.
    TkxSkinScrollBar* ScrollBar = nullptr;
    TkxSkinScrollBar* HScrollBar = nullptr;
    TkxListBox* ListBox = nullptr;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

    void DrawButton(TCanvas* Cnvs, Integer I);
    void TestActive(Integer X, Integer Y);
    void ButtonDown(Integer I, Integer X, Integer Y);
    virtual void ButtonUp(Integer I, Integer X, Integer Y);
    void ButtonEnter(Integer I);
    void ButtonLeave(Integer I);
    void StartTimer(UINT Interval);
    void StopTimer();

    void WMSize(TMessage& Message);
    void WMTimer(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);

    void ShowScrollBar();
    void HideScrollBar();
    void ShowHScrollBar();
    void HideHScrollBar();
    void SBChange(TObject* Sender);
    void HSBChange(TObject* Sender);

    bool FShowCaptionButtons = true;
    std::unique_ptr<TStringList> FTabWidths;
    bool FUseSkinItemHeight = true;
    bool FHorizontalExtent = false;
    bool FStopUpDateHScrollBar = false;
    Integer FRowCount = 0;
    std::unique_ptr<TBitmap> FGlyph;
    TkxSkinPanelNumGlyphs FNumGlyphs = 1;
    Integer FSpacing = 2;
    TCustomImageList* FImages = nullptr;
    Integer FImageIndex = -1;
    Integer FDefaultItemHeight = 20;
    Integer FDefaultCaptionHeight = 20;
    std::unique_ptr<TFont> FDefaultCaptionFont;
    bool FCaptionMode = false;
    TAlignment FAlignment = taLeftJustify;

public:
    bool hasRecord() const { return FIndex != -1; }
    // A record whose item picture has no height is painted in the built-in
    // look at the font's item height.
    bool skinnedItems() const { return hasRecord() && Picture && RectHeight(SItemRect) > 0; }

private:
    friend class TkxListBox;
    TkxDataSkinListBox* listRecord() const;
    // R of the record placed on the control's size by the caption rule.
    TRect placeRecordRect(const TRect& R) const;
    void drawCaptionText(TCanvas* C, const TRect& R, Integer Y, Integer X0, TFont* F);
    void stepItem(Integer Delta);
    bool inCaptionButtons() const;
    // Skin names of a bar: the container's record gives them, none without.
    void skinBar(TkxSkinScrollBar* Bar, bool Horizontal);
    // The inner list scrolled, as little as it takes, to show its chosen
    // item, as choosing the item scrolls it.
    void showChosenItem();
};

// The skinned list box as placed on a form.
class TkxSkinListBox : public TkxSkinCustomListBox {
public:
    using TkxSkinCustomListBox::TkxSkinCustomListBox;
};

} // namespace kx
