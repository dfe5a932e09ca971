// The office combo box: a self-drawn combo box whose edit area shows the
// chosen office item (bold title, image and caption) and whose drop-down is
// an office list box turned into a pop-up window; besides the usual look it
// has a tool-button style drawn as one button with a small arrow.
#pragma once

#include <memory>
#include <optional>

#include "boxcontrols/SkinBoxCtrlsCombo.h"
#include "excontrols/SkinExCtrlsOfficeList.h"

namespace kx {

class TkxSkinCustomOfficeComboBox;

// The office combo box's drop-down: shown at a point without activation,
// faded in when its combo box asks for it.
class TkxPopupOfficeListBox : public TkxSkinOfficeListBox, public TkxPopupListState {
    KX_MESSAGE_MAP(TkxPopupOfficeListBox, TkxSkinOfficeListBox)

    explicit TkxPopupOfficeListBox(TComponent* AOwner);

    // Shows the window at Origin (screen) on top without activation or a
    // size change; returns when the fade-in has ended.
    void Show(const TPoint& Origin);
    void Hide() { HidePopup(this); }

    // The combo box moves the selection with the list's own steps.
    using TkxSkinOfficeListBox::FindDown;
    using TkxSkinOfficeListBox::FindPageDown;
    using TkxSkinOfficeListBox::FindPageUp;
    using TkxSkinOfficeListBox::FindUp;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WMMouseActivate(TMessage& Message);
};

class TkxSkinCustomOfficeComboBox : public TkxSkinCustomControl, public TkxComboRecordCopy {
    KX_MESSAGE_MAP(TkxSkinCustomOfficeComboBox, TkxSkinCustomControl)

    explicit TkxSkinCustomOfficeComboBox(TComponent* AOwner);
    ~TkxSkinCustomOfficeComboBox() override;

    // Fires OnChange.
    virtual void Change();
    virtual void DropDown();
    // Closes the list; Value on takes the list's item, off puts the old one back.
    void CloseUp(bool Value);
    bool IsPopupVisible() const { return FListBox->Visible(); }
    bool CanCancelDropDown() const { return IsPopupVisible() && !FMouseIn; }
    void CheckButtonClick() { CloseUp(true); }
    void BeginUpdateItems() { FListBox->BeginUpdateItems(); }
    void EndUpdateItems() { FListBox->EndUpdateItems(); }
    // The whole control as it looks with AText in its edit area, drawn into
    // Canvas at X, Y.
    void PaintSkinTo(TCanvas* Canvas, Integer X, Integer Y, const String& AText);

    TkxSkinOfficeItems* Items() const { return FListBox->Items(); }
    void SetItems(TkxSkinOfficeItems* Value) { FListBox->SetItems(Value); }
    Integer ItemIndex() const { return FListBox->ItemIndex(); }
    // Selects in the list (firing the item's events), shows it, then fires
    // OnClick and OnChange; an index past the items is ignored.
    void SetItemIndex(Integer Value);
    TCustomImageList* Images() const { return FListBox->Images(); }
    void SetImages(TCustomImageList* Value);
    Integer DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(Integer Value) {
        if (Value >= 0) FDropDownCount = Value;
    }
    Integer ListBoxWidth() const { return FListBoxWidth; }
    void SetListBoxWidth(Integer Value) { FListBoxWidth = Value; }
    Integer ListBoxHeight() const { return FListBoxHeight; }
    void SetListBoxHeight(Integer Value) { FListBoxHeight = Value; }
    bool ToolButtonStyle() const { return FToolButtonStyle; }
    void SetToolButtonStyle(bool Value);
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value);
    bool ShowItemTitle() const { return FShowItemTitle; }
    void SetShowItemTitle(bool Value);
    bool ShowItemImage() const { return FShowItemImage; }
    void SetShowItemImage(bool Value);
    bool ShowItemText() const { return FShowItemText; }
    void SetShowItemText(bool Value);
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    // The drop-down's transparency: the combo box itself is never blended.
    bool AlphaBlend() const { return FListAlphaBlend; }
    void SetAlphaBlend(bool Value) override { FListAlphaBlend = Value; }
    bool AlphaBlendAnimation() const { return FListAlphaBlendAnimation; }
    void SetAlphaBlendAnimation(bool Value) { FListAlphaBlendAnimation = Value; }
    Byte AlphaBlendValue() const { return FListAlphaBlendValue; }
    void SetAlphaBlendValue(Byte Value) override { FListAlphaBlendValue = Value; }

    // The drop-down list's own settings.
    bool ListBoxHeaderLeftAlignment() const { return FListBox->HeaderLeftAlignment(); }
    void SetListBoxHeaderLeftAlignment(bool Value) { FListBox->SetHeaderLeftAlignment(Value); }
    bool ListBoxShowItemTitles() const { return FListBox->ShowItemTitles(); }
    void SetListBoxShowItemTitles(bool Value) { FListBox->SetShowItemTitles(Value); }
    bool ListBoxShowLines() const { return FListBox->ShowLines(); }
    void SetListBoxShowLines(bool Value) { FListBox->SetShowLines(Value); }
    Integer ListBoxItemHeight() const { return FListBox->ItemHeight(); }
    void SetListBoxItemHeight(Integer Value) { FListBox->SetItemHeight(Value); }
    Integer ListBoxHeaderHeight() const { return FListBox->HeaderHeight(); }
    void SetListBoxHeaderHeight(Integer Value) { FListBox->SetHeaderHeight(Value); }
    TFont* ListBoxDefaultFont() const { return FListBox->DefaultFont(); }
    void SetListBoxDefaultFont(TFont* Value) { FListBox->SetDefaultFont(Value); }
    bool ListBoxUseSkinFont() const { return FListBox->UseSkinFont(); }
    void SetListBoxUseSkinFont(bool Value) { FListBox->SetUseSkinFont(Value); }
    const String& ListBoxSkinDataName() const { return FListBoxSkinDataName; }
    void SetListBoxSkinDataName(const String& Value);

    TkxPopupOfficeListBox* ListBox() const { return FListBox; }

    void GetSkinData() override;
    void ChangeSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;
    void SetControlRegion() override;
    void CalcRects();

    TkxDrawSkinOfficeItemEvent OnDrawItem;
    TNotifyEvent OnChange, OnClick, OnCloseUp, OnDropDown;

    TkxCBItem CBItem;
    TkxCBButtonX Button;
    bool FMouseIn = false;
    bool FDropDown = false;
    Integer FOldItemIndex = -1;
    bool FLBDown = false;
    bool WasInLB = false;
    Integer TimerMode = 0;
    DWORD FLastTime = 0;

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateControlToolDefaultImage(TBitmap* B);
    void CreateControlToolSkinImage(TBitmap* B);
    void MouseDown(TMouseButton Btn, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Btn, TShiftState Shift, Integer X, Integer Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    friend struct TkxComboSteps;
    void DefaultFontChange() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    void ListBoxWindowProcHook(TMessage& Message);
    void ProcessListBox();
    void StartTimer();
    void StopTimer();
    void EditUp1(bool AChange);
    void EditDown1(bool AChange);
    void EditPageUp1(bool AChange);
    void EditPageDown1(bool AChange);
    TColor GetDisabledFontColor() const;

    void DrawButton(TCanvas* C);
    void DrawResizeButton(TCanvas* C);
    void DrawDefaultItem(TCanvas* C);
    void DrawSkinItem(TCanvas* C, TBitmap* Body);
    void DrawResizeSkinItem(TCanvas* C, TBitmap* Body);
    void DrawMenuMarker(TCanvas* C, const TRect& R, const TkxDataSkinButtonControl& Rec);

    void WMTimer(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMMouseWheel(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMCancelMode(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMWantSpecialKey(TMessage& Message);

private:
    bool hasRecord() const { return FIndex != -1 && SkinRecord<TkxDataSkinComboBox>() != nullptr; }
    // The index the edit area shows: the one chosen when the list opened
    // while it is open; -1 outside the items.
    Integer shownIndex() const;
    // The shown item (or the text PaintSkinTo asks for) in the text
    // rectangle, in the canvas's font.
    void drawItemIn(TCanvas* C, TRect TextRect);
    // The combo's half of a selection the list has already made.
    void selected();
    void moveBy(void (TkxPopupOfficeListBox::*Find)(), bool AChange);

    TkxPopupOfficeListBox* FListBox = nullptr;
    TWindowProcHook FListBoxWindowProc;
    Integer FDropDownCount = 7;
    Integer FListBoxWidth = 0, FListBoxHeight = 0;
    bool FToolButtonStyle = false;
    bool FUseSkinSize = false;
    bool FShowItemTitle = true, FShowItemImage = true, FShowItemText = true;
    TColor FDefaultColor = clWindow;
    bool FHideSelection = true;
    bool FListAlphaBlend = false, FListAlphaBlendAnimation = false;
    Byte FListAlphaBlendValue = 0;
    String FListBoxSkinDataName = "listbox";
    std::optional<String> FPaintText;
    // Cleared when the combo box goes: an event handler may free it.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TkxSkinOfficeComboBox : public TkxSkinCustomOfficeComboBox {
public:
    using TkxSkinCustomOfficeComboBox::TkxSkinCustomOfficeComboBox;
};

} // namespace kx
