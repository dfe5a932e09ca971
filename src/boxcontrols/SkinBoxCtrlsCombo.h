// The skinned combo box and its drop-down list: the drop-down is a skinned
// list box turned into a pop-up window that never takes activation; the
// combo box is a view on it (items, selection, images and item painting
// live in the list), drawn from the "combobox" record with a button part
// and a text part, in the fixed style drawing the chosen item itself, in
// the edit style with an inner edit over the text part.
#pragma once

#include <functional>
#include <memory>

#include "boxcontrols/SkinBoxCtrlsEdit.h"
#include "boxcontrols/SkinBoxCtrlsList.h"
#include "boxcontrols/SkinBoxCtrlsPopups.h"

namespace kx {

// The drop-down list of the combo boxes: a pop-up window shown at a point
// without activation, faded in when its combo box asks for it.
class TkxPopupListBox : public TkxSkinListBox, public TkxPopupListState {
    KX_MESSAGE_MAP(TkxPopupListBox, TkxSkinListBox)

    explicit TkxPopupListBox(TComponent* AOwner);

    // Shows the window at Origin (screen) on top, without activation and
    // without changing its size; returns when the fade-in has ended.
    void Show(const TPoint& Origin);
    void Hide() { HidePopup(this); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void WMMouseActivate(TMessage& Message);
};

enum TkxSkinCustomComboBoxStyle { kxcbEditStyle, kxcbFixedStyle };
// Value names for form files.
KX_ENUM(TkxSkinCustomComboBoxStyle, kxcbEditStyle, kxcbFixedStyle);

struct TkxCBItem {
    TRect R{};
    TOwnerDrawState State;
};

// Places a combo box's button and item areas: the built-in layout for a
// control of Width x Height unless Skinned, else the record's parts, the
// right side following the width (the button too when it stands right of
// the corner point RightX) and, unless UseSkinSize, the height.
void PlaceComboParts(TkxCBButtonX& Button, TkxCBItem& Item, bool Skinned, Integer Width, Integer Height,
                     const TRect& ButtonRect, const TRect& SkinRect, const TRect& ClRect, Integer RightX,
                     bool UseSkinSize);

// The parts of a self-drawn combo box's face that every combo box drawing
// its own button shares.
// The built-in button part: pressed, hot or plain fill with its frame and
// a down arrow, grey while disabled.
void DrawComboDefaultButton(TCanvas* C, const TkxCBButtonX& Button, bool Enabled);
// The skinned button part cut from Picture onto Button.R: the disabled,
// pressed or hot picture, each when the record has it; the plain state is
// part of the body.
void DrawComboSkinButton(TCanvas* C, const TkxCBButtonX& Button, bool Enabled, TBitmap* Picture,
                         const TRect& UnEnabledRect, const TRect& DownRect, const TRect& ActiveRect);
// The separate button of a combo that stretches its record: "combobutton",
// else "editbutton", else "resizebutton", nine-part to Button.R by state,
// with a down arrow in the state's font colour or the record's menu marker
// cut from MarkerPicture; nothing without a record.
void DrawComboResizeButton(TCanvas* C, const TkxSkinDataLink& SD, const TkxCBButtonX& Button, bool Enabled,
                           TBitmap* MarkerPicture);
// The button record's menu marker cut from Picture and centred in R (DY
// lower): the down marker while Open, the hot one while Open or Over, each
// when the record has it, else the plain one.
void DrawComboMenuMarker(TCanvas* C, const TRect& R, bool Over, bool Open, const TkxDataSkinButtonControl& Rec,
                         TBitmap* Picture, Integer DY = 0);
// The tool-button style's built-in body over R: pressed while Open, hot
// while Hot, else plain.
void DrawComboToolDefaultFace(TCanvas* C, const TRect& R, bool Open, bool Hot);
// The tool-button style's record: "resizetoolbutton", else "resizebutton".
TkxDataSkinButtonControl* ComboToolRecord(const TkxSkinDataLink& SD);
// The built-in item part on R: a picture of R's size in Font's name, style
// and height with the character set of SD or DefaultFont, filled with
// Fill, its text in TextColor; DrawItem draws the item into the picture's
// canvas, in the picture less 2 pixels at left and right.
void DrawComboDefaultItem(TCanvas* C, const TRect& R, const TFont* Font, const TkxSkinData* SD,
                          const TFont* DefaultFont, TColor Fill, TColor TextColor,
                          const std::function<void(TCanvas* Canvas, const TRect& TextRect)>& DrawItem);

// The steps both combo boxes with a drop-down list take alike.
struct TkxComboSteps {
    // The keys of a closed or open combo box: Enter and Escape close an
    // open list taking or dropping its item; Page Up, Page Down and the
    // arrows move the selection and take it; Alt with the left or up arrow
    // closes an open list, Alt with the right or down arrow opens a closed
    // one.
    template <typename TCombo>
    static void KeyDown(TCombo& Combo, Word Key, TShiftState Shift) {
        const bool alt = Shift.Contains(ssAlt);
        switch (Key) {
        case VK_RETURN:
            if (Combo.IsPopupVisible()) Combo.CloseUp(true);
            break;
        case VK_ESCAPE:
            if (Combo.IsPopupVisible()) Combo.CloseUp(false);
            break;
        case VK_PRIOR: Combo.EditPageUp1(true); break;
        case VK_NEXT: Combo.EditPageDown1(true); break;
        case VK_LEFT:
        case VK_UP:
            if (!alt) Combo.EditUp1(true);
            else if (Combo.IsPopupVisible()) Combo.CloseUp(false);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            if (!alt) Combo.EditDown1(true);
            else if (!Combo.IsPopupVisible()) Combo.DropDown();
            break;
        default: break;
        }
    }

    // The drop-down window's messages as the combo box lets them through:
    // a left press starts the combo box's own tracking under its capture,
    // the other buttons are swallowed, and the list never takes activation.
    template <typename TCombo>
    static void ListBoxMessage(TCombo& Combo, TMessage& Message) {
        switch (Message.Msg) {
        case WM_LBUTTONDOWN:
            Combo.FLBDown = true;
            Combo.WasInLB = true;
            Combo.SetMouseCapture(true);
            return;
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: return;
        case WM_MOUSEACTIVATE:
            Combo.FListBoxWindowProc.CallPrevious(Message);
            Message.Result = MA_NOACTIVATE;
            return;
        default: Combo.FListBoxWindowProc.CallPrevious(Message);
        }
    }

    // The pointer at Y, in a drop-down list of ListHeight, held since the
    // list opened: above or below a list with a scroll bar, once it has
    // been inside, the list scrolls on the combo box's timer (mode 1 up, 2
    // down). True when it is over the list, the timer stopped.
    template <typename TCombo>
    static bool TrackListPointer(TCombo& Combo, Integer Y, Integer ListHeight, bool ScrollBar) {
        const Integer mode = !ScrollBar || !Combo.WasInLB ? 0 : Y < 0 ? 1 : Y > ListHeight ? 2 : 0;
        if (mode != 0) {
            if (Combo.TimerMode != mode) {
                Combo.TimerMode = mode;
                StartScrollTimer(Combo);
            }
            return false;
        }
        if (Y < 0 || Y > ListHeight) return false;
        if (Combo.TimerMode != 0) StopScrollTimer(Combo);
        return true;
    }

    static constexpr UINT_PTR kScrollTimer = 1;
    static constexpr UINT kScrollInterval = 25;

    template <typename TCombo>
    static void StartScrollTimer(TCombo& Combo) {
        if (!Combo.HandleAllocated()) return;
        KillTimer(Combo.Handle(), kScrollTimer);
        SetTimer(Combo.Handle(), kScrollTimer, kScrollInterval, nullptr);
    }
    template <typename TCombo>
    static void StopScrollTimer(TCombo& Combo) {
        if (Combo.HandleAllocated()) KillTimer(Combo.Handle(), kScrollTimer);
        Combo.TimerMode = 0;
    }
};


// The combo boxes' copies of their "combobox" record: the item and button
// pictures, the item area's offsets, the font and the list's record name.
struct TkxComboRecordCopy {
    TRect ActiveSkinRect{}, SItemRect{}, FocusItemRect{}, ActiveItemRect{}, ItemTextRect{};
    TRect ButtonRect{}, ActiveButtonRect{}, DownButtonRect{}, UnEnabledButtonRect{};
    Integer ItemLeftOffset = 0, ItemRightOffset = 0;
    String FontName = "Tahoma";
    TFontStyles FontStyle;
    Integer FontHeight = 13;
    TColor FontColor = 0, FocusFontColor = 0, ActiveFontColor = 0;
    String ListBoxName;
    bool ItemStretchEffect = false, FocusItemStretchEffect = false, ShowFocus = false;

    // A focus picture the record leaves empty is the plain item picture.
    void CopyComboRecord(const TkxDataSkinComboBox& R);
};


class TkxSkinCustomComboBox : public TkxSkinCustomControl, public TkxComboRecordCopy {
    KX_MESSAGE_MAP(TkxSkinCustomComboBox, TkxSkinCustomControl)

    explicit TkxSkinCustomComboBox(TComponent* AOwner);
    ~TkxSkinCustomComboBox() override;

    virtual void EditWindowProcHook(TMessage& Message);
    virtual void Change() {}

    Integer ItemIndex() const { return FListBox->ItemIndex(); }
    void SetItemIndex(Integer Value);
    TStrings* Items() const { return FListBox->Items(); }
    void SetItems(TStrings* Value) { FListBox->SetItems(Value); }
    String Text() const { return Caption(); }
    void SetText(const String& Value) { SetCaption(Value); }
    bool Sorted() const { return FListBox->Sorted(); }
    void SetSorted(bool Value) { FListBox->SetSorted(Value); }
    Integer DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(Integer Value) {
        if (Value > 0) FDropDownCount = Value;
    }
    TkxSkinCustomComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TkxSkinCustomComboBoxStyle Value);
    bool ToolButtonStyle() const { return FToolButtonStyle; }
    void SetToolButtonStyle(bool Value);
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value);
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value);
    TCustomImageList* Images() const { return FListBox->Images(); }
    void SetImages(TCustomImageList* Value);
    Integer ImageIndex() const { return FListBox->ImageIndex(); }
    void SetImageIndex(Integer Value);
    Integer ListBoxWidth() const { return FListBoxWidth; }
    void SetListBoxWidth(Integer Value) { FListBoxWidth = Value; }
    bool ListBoxAlphaBlend() const { return FListBoxAlphaBlend; }
    void SetListBoxAlphaBlend(bool Value) { FListBoxAlphaBlend = Value; }
    bool ListBoxAlphaBlendAnimation() const { return FListBoxAlphaBlendAnimation; }
    void SetListBoxAlphaBlendAnimation(bool Value) { FListBoxAlphaBlendAnimation = Value; }
    Byte ListBoxAlphaBlendValue() const { return FListBoxAlphaBlendValue; }
    void SetListBoxAlphaBlendValue(Byte Value) { FListBoxAlphaBlendValue = Value; }
    void SetListBoxDrawItem(TkxDrawSkinItemEvent Handler);
    // The drop-down list's own settings, published by the combo box.
    TStrings* TabWidths() const { return FListBox->TabWidths(); }
    void SetTabWidths(TStrings* Value) { FListBox->SetTabWidths(Value); }
    bool HorizontalExtent() const { return FListBox->HorizontalExtent(); }
    void SetHorizontalExtent(bool Value) { FListBox->SetHorizontalExtent(Value); }
    String ListBoxCaption() const { return FListBox->Caption(); }
    void SetListBoxCaption(const String& Value) { FListBox->SetCaption(Value); }
    bool ListBoxCaptionMode() const { return FListBox->CaptionMode(); }
    void SetListBoxCaptionMode(bool Value) { FListBox->SetCaptionMode(Value); }
    TAlignment ListBoxCaptionAlignment() const { return FListBox->Alignment(); }
    void SetListBoxCaptionAlignment(TAlignment Value) { FListBox->SetAlignment(Value); }
    bool ListBoxUseSkinFont() const { return FListBox->UseSkinFont(); }
    void SetListBoxUseSkinFont(bool Value) { FListBox->SetUseSkinFont(Value); }
    bool ListBoxUseSkinItemHeight() const { return FListBox->UseSkinItemHeight(); }
    void SetListBoxUseSkinItemHeight(bool Value) { FListBox->SetUseSkinItemHeight(Value); }
    TFont* ListBoxDefaultFont() const { return FListBox->DefaultFont(); }
    void SetListBoxDefaultFont(TFont* Value) { FListBox->SetDefaultFont(Value); }
    TFont* ListBoxDefaultCaptionFont() const { return FListBox->DefaultCaptionFont(); }
    void SetListBoxDefaultCaptionFont(TFont* Value) { FListBox->SetDefaultCaptionFont(Value); }
    Integer ListBoxDefaultItemHeight() const { return FListBox->DefaultItemHeight(); }
    void SetListBoxDefaultItemHeight(Integer Value) { FListBox->SetDefaultItemHeight(Value); }

    TkxPopupListBox* ListBox() const { return FListBox; }
    TkxCustomEdit* Edit() const { return FEdit; }
    bool IsPopupVisible() const { return FListBox->Visible(); }
    bool CanCancelDropDown() const;
    Integer GetSelStart() const;
    void SetSelStart(Integer Value);
    Integer GetSelLength() const;
    void SetSelLength(Integer Value);

    void DropDown();
    // Every path that closes the list (keys, the face, a lost focus, cancel
    // mode) comes here, so a drop-down of another kind closes its own way.
    virtual void CloseUp(bool Value);
    void GetSkinData() override;
    void ChangeSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;
    void SetControlRegion() override;
    void Invalidate() override;
    void CalcRects();

    TNotifyEvent OnChange, OnClick, OnCloseUp, OnDropDown;
    TkxDrawSkinItemEvent OnListBoxDrawItem, OnComboBoxDrawItem;

    TkxCBItem CBItem;
    TkxCBButtonX Button;
    bool FDropDown = false;
    Integer FOldItemIndex = -1;

protected:
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    // A press that went into the open list has ended over its rows
    // (OverRows) or beside them: the list closes, taking the item over the
    // rows. A handler called here may free the combo box.
    virtual void ListPressEnded(bool OverRows) { CloseUp(OverRows); }
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    friend struct TkxComboSteps;

    void ShowEditor();
    void HideEditor();
    void EditChange(TObject* Sender);
    void EditCancelMode(TControl* C);
    void AdjustEditPos();
    TColor GetDisabledFontColor() const;

    void ListBoxWindowProcHook(TMessage& Message);
    void ListBoxMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
    void ProcessListBox();
    void StartTimer();
    void StopTimer();
    void EditUp1(bool AChange);
    void EditDown1(bool AChange);
    void EditPageUp1(bool AChange);
    void EditPageDown1(bool AChange);
    void EditUp(bool AChange);
    void EditDown(bool AChange);
    void FindLBItem(const String& S);
    void FindLBItemFromEdit();

    void DrawButton(TCanvas* C);
    virtual void DrawItemIn(TCanvas* C, const TRect& TextRect, Integer W, Integer H);
    void DrawDefaultItem(TCanvas* C);
    void DrawSkinItem(TCanvas* C, TBitmap* Body);
    void DrawResizeButton(TCanvas* C);
    // The button record's menu marker, cut from the combo box's own picture
    // and centred in R (DY lower): the down marker while Open, the hot one
    // while Open or Over, each when the record has it, else the plain one.
    void DrawMenuMarker(TCanvas* C, const TRect& R, bool Over, bool Open, const TkxDataSkinButtonControl& Rec,
                        Integer DY = 0);
    void DrawResizeSkinItem(TCanvas* C, TBitmap* Body);

    void WMSize(TMessage& Message);
    // Outside its own paint, the whole face (and the inner edit over it)
    // goes into the device context given: a parent painting a child's
    // background, or a copy of the control.
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMTimer(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMMouseWheel(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMCancelMode(TMessage& Message);
    void CMWantSpecialKey(TMessage& Message);

    bool FToolButtonStyle = false;
    bool FNumEdit = false;
    TEditCharCase FCharCase = ecNormal;
    TColor FDefaultColor = clWindow;
    bool FUseSkinSize = true;
    bool WasInLB = false;
    Integer TimerMode = 0;
    bool FLBDown = false;
    bool FHideSelection = true;
    DWORD FLastTime = 0;
    String FFilter;
    bool FAutoComplete = true;
    bool FListBoxAlphaBlend = false;
    bool FListBoxAlphaBlendAnimation = false;
    Byte FListBoxAlphaBlendValue = 200;
    Integer FListBoxWidth = 0;
    TkxSkinCustomComboBoxStyle FStyle = kxcbFixedStyle;
    bool FMouseIn = false;
    Integer FDropDownCount = 8;
    TkxPopupListBox* FListBox = nullptr;
    TkxCustomEdit* FEdit = nullptr;
    bool FromEdit = false;
    // The last key typed a character into the inner edit.
    bool FCharTyped = false;
    TWindowProcHook FListBoxWindowProc;
    TWindowProcHook FEditWindowProc;

    // Cleared when the combo box goes: an event handler may free it, and
    // the code that fired the event then stops.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);

    // List (owned by the combo box) becomes the drop-down in place of the
    // one before it: hidden, a child except while designing, its rows out
    // of the tab order, their hover and window procedure the combo box's.
    void takeListBox(TkxPopupListBox* List);

private:
    bool hasRecord() const { return FIndex != -1 && SkinRecord<TkxDataSkinComboBox>() != nullptr; }
    Integer shownIndex() const;
    bool hasFocus() const;
    // The item on its picture B in the record's font (or DefaultFont) and
    // the state's colour (the disabled one when ShowDisabled asks for it),
    // then B at the text part.
    void drawSkinItemOn(TCanvas* C, TBitmap& B, const TRect& TextRect, bool Focus, bool ShowDisabled);
    void applyEditFont();
    void selectAllInEdit();
};

class TkxSkinComboBox : public TkxSkinCustomComboBox {
public:
    using TkxSkinCustomComboBox::TkxSkinCustomComboBox;
};

} // namespace kx
