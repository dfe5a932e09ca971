// Skinned check boxes and radio buttons (one class, three states, groups
// among the controls of one parent) and the radio and check groups that
// lay their inner buttons out in columns.
#pragma once

#include <vector>

#include "controls/SkinCtrlsPanel.h"
#include "platform/rtl/StringList.h"

namespace kx {

// Keeps check boxes and radio buttons in one control: FRadio picks the kind, while FState and
// FChecked are stored separately, with neither getter derived from the other. The group classes
// build on a shared base that owns the item texts and a button font but holds its inner buttons as
// plain pointers. Those buttons point back through FGroup, and friendship opens the group's
// protected members to them. The radio and check groups differ in the flag given to the base
// constructor and in how an item index is set.
class TkxSkinCheckRadioBox : public TkxSkinCustomControl, public TkxCheckRadioLook {
    KX_MESSAGE_MAP(TkxSkinCheckRadioBox, TkxSkinCustomControl)

    explicit TkxSkinCheckRadioBox(TComponent* AOwner);
    ~TkxSkinCheckRadioBox() override;

    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    bool UseSkinFontColor() const { return FUseSkinFontColor; }
    // Only stores the value and asks for no repaint, so a control already on screen keeps its look
    // until something else invalidates it.
    void SetUseSkinFontColor(bool Value) { FUseSkinFontColor = Value; }
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value);
    bool Radio() const { return FRadio; }
    void SetRadio(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    Integer GroupIndex() const { return FGroupIndex; }
    // Leaves the checked states as they are: a checked radio button moved to an index where
    // another one is checked leaves both checked after this call.
    void SetGroupIndex(Integer Value) { FGroupIndex = Value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool MouseIn() const { return FMouseIn; }
    Double MorphKf() const { return FMorphKf; }

    // Toggles as a click would.
    virtual void SetCheckState();
    bool IsFocused();
    bool EnableMorphing() const;
    void UnCheckAll();
    void GetSkinData() override;
    void ChangeSkinData() override;
    void CheckParentBackground() override;
    void CalcSize(Integer& W, Integer& H) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;

    TRect CIRect{}, NewTextArea{};

protected:
    void Paint() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

    void ReDrawControl();
    void StartMorph();
    void StopMorph();
    void DoMorph();
    // The check image of the current state, drawn at X, Y.
    void DrawSkinMark(TCanvas* C, Integer X, Integer Y);
    void SkinDrawGrayedCheckImage(Integer X, Integer Y, TCanvas* C, const TRect& R);
    void CreateImage(TBitmap* B, const TRect& R, bool Active);
    void PaintFlat(TCanvas* C);
    // The built-in box and mark (unskinned flat and non-flat looks).
    void DrawDefaultBox(TCanvas* C);
    void SelectFont(TCanvas* C);
    // The mouse flag is tested first, so IsFocused runs only while the pointer is outside. The
    // method cannot be const because IsFocused is not.
    bool Hot() { return FMouseIn || IsFocused(); }

    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMMOVE(TWMMove& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMDialogChar(TWMKey& Message);
    void CMTextChanged(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);

    bool FWordWrap = false;
    bool FAllowGrayed = false;
    TCheckBoxState FState = cbUnchecked;
    // A plain pointer, unlike the timer below, which this object owns. It has to be cleared when
    // the image list goes away, or Images() would hand out a dangling pointer.
    TCustomImageList* FImages = nullptr;
    Integer FImageIndex = 0;
    bool FUseSkinFontColor = true;
    bool FCanFocused = true;
    bool FRadio = false;
    bool FChecked = false;
    Integer FGroupIndex = 0;
    bool FFlat = true;
    bool FDown = false, FMouseIn = false, FClicksDisabled = false;
    // Empty until a timer is made, so it must be tested before use; it is freed with the control.
    std::unique_ptr<TTimer> MorphTimer;
    TkxMorphValue FMorphKf;
};

class TkxSkinCheckBox : public TkxSkinCheckRadioBox {
public:
    using TkxSkinCheckRadioBox::TkxSkinCheckRadioBox;
};

class TkxSkinRadioButton : public TkxSkinCheckRadioBox {
public:
    explicit TkxSkinRadioButton(TComponent* AOwner);
};

// What the radio and check groups share: items, columns, the inner
// buttons and their layout.
class TkxSkinButtonsGroup : public TkxSkinGroupBox {
    KX_MESSAGE_MAP(TkxSkinButtonsGroup, TkxSkinGroupBox)

    TkxSkinButtonsGroup(TComponent* AOwner, bool ARadio);
    ~TkxSkinButtonsGroup() override;

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    const String& ButtonSkinDataName() const { return FButtonSkinDataName; }
    void SetButtonSkinDataName(const String& Value);
    TFont* ButtonDefaultFont() const { return FButtonDefaultFont.get(); }
    void SetButtonDefaultFont(TFont* Value);
    Integer Columns() const { return FColumns; }
    void SetColumns(Integer Value);
    // Hands out the group's own list, not a copy: callers may edit it in place but must not delete
    // it.
    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value);
    Integer ItemIndex() const { return FItemIndex; }
    // Counts the button vector, not the item texts, so it matches Items() only once the buttons
    // have been made to fit the list.
    Integer ButtonCount() const { return static_cast<Integer>(FButtons.size()); }
    // The index is not checked and must lie from 0 to ButtonCount() - 1. Test ItemIndex() before
    // passing it on: its starting value of -1 would become a huge size_t.
    TkxSkinCheckRadioBox* Buttons(Integer Index) const { return FButtons[size_t(Index)]; }

    virtual bool CanModify() { return true; }
    void ArrangeButtons();
    void UpdateButtonsFont();
    void SetSkinData(TkxSkinData* Value) override;
    void ChangeSkinData() override;
    void Loaded() override;
    void ReadState(TReader& Reader) override;
    // Does nothing, so a request to mirror the children leaves the inner buttons where the group
    // placed them.
    void FlipChildren(bool AllLevels) override { (void)AllLevels; }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Never calls Proc, so a form writer that asks for the children gets none and the inner
    // buttons are not stored beside the items.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
        (void)Proc;
        (void)Root;
    }
    // Inner buttons take the group's keys.
    void GroupKeyDown(Word& Key, TShiftState Shift) { KeyDown(Key, Shift); }
    // Key is passed on by reference, so a handler of the group that changes it changes the
    // button's own variable too.
    void GroupKeyPress(char& Key) { KeyPress(Key); }

protected:
    friend class TkxGroupButton;
    friend class TkxCheckGroupButton;
    void SetButtonCount(Integer Count);
    void UpdateButtons();
    void ItemsChange();
    void ButtonClick(TObject* Sender);
    void RemoveButton(TkxSkinCheckRadioBox* Button);
    void CMEnabledChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void WMSize(TWMSize& Message);

    // Has no default here, so the constructor must set it; the derived groups pass true for radio
    // buttons and false for check boxes.
    bool FRadio;
    TCustomImageList* FImages = nullptr;
    String FButtonSkinDataName;
    // The vector frees nothing. A button destroyed elsewhere must also leave it, or Buttons()
    // would return a dead pointer.
    std::vector<TkxSkinCheckRadioBox*> FButtons;
    std::unique_ptr<TStringList> FItems;
    Integer FItemIndex = -1;
    Integer FColumns = 1;
    bool FReading = false;
    bool FUpdating = false;
    std::unique_ptr<TFont> FButtonDefaultFont;
};

class TkxSkinCustomRadioGroup : public TkxSkinButtonsGroup {
public:
    explicit TkxSkinCustomRadioGroup(TComponent* AOwner) : TkxSkinButtonsGroup(AOwner, true) {}
    // Not virtual, and the check group has a method of the same name, so the static type of the
    // caller's pointer decides which one runs.
    void SetItemIndex(Integer Value);
};

class TkxSkinCustomCheckGroup : public TkxSkinButtonsGroup {
public:
    explicit TkxSkinCustomCheckGroup(TComponent* AOwner) : TkxSkinButtonsGroup(AOwner, false) {}
    // Records the number without checking its range or touching a button; the check marks go
    // through SetCheckedStatus instead.
    void SetItemIndex(Integer Value) { FItemIndex = Value; }
    bool GetCheckedStatus(Integer Index) const;
    void SetCheckedStatus(Integer Index, bool Value);
};

class TkxSkinRadioGroup : public TkxSkinCustomRadioGroup {
public:
    using TkxSkinCustomRadioGroup::TkxSkinCustomRadioGroup;
};

class TkxSkinCheckGroup : public TkxSkinCustomCheckGroup {
public:
    using TkxSkinCustomCheckGroup::TkxSkinCustomCheckGroup;
};

// The inner buttons, made, placed and freed by their group only.
class TkxGroupButton : public TkxSkinCheckRadioBox {
    KX_MESSAGE_MAP(TkxGroupButton, TkxSkinCheckRadioBox)
    explicit TkxGroupButton(TkxSkinButtonsGroup* Group);
    ~TkxGroupButton() override;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void CNCommand(TMessage& Message);
    // Points back to the group without owning it. It has no initialiser, so the constructor must
    // set it before a handler can use it.
    TkxSkinButtonsGroup* FGroup;
    bool FInClick = false;
};

class TkxCheckGroupButton : public TkxGroupButton {
public:
    explicit TkxCheckGroupButton(TkxSkinButtonsGroup* Group);
};

} // namespace kx
