// The check combo box: a combo box whose drop-down is a check list that
// stays open while the user checks items; its face shows the checked
// items' texts joined with ",".
#pragma once

#include "boxcontrols/SkinBoxCtrlsCheckList.h"
#include "boxcontrols/SkinBoxCtrlsCombo.h"

namespace kx {

// The combo box's drop-down list with check items, read from a
// "checklistbox" record.
class TkxPopupCheckListBox : public TkxPopupListBox {
public:
    explicit TkxPopupCheckListBox(TComponent* AOwner);
    TkxCheckListBox* CheckList() const { return static_cast<TkxCheckListBox*>(ListBox); }
    void GetSkinData() override;
};

class TkxSkinCustomCheckComboBox : public TkxSkinCustomComboBox {
    KX_MESSAGE_MAP(TkxSkinCustomCheckComboBox, TkxSkinCustomComboBox)

    explicit TkxSkinCustomCheckComboBox(TComponent* AOwner);

    TkxPopupCheckListBox* CheckListBox() const { return static_cast<TkxPopupCheckListBox*>(FListBox); }
    bool Checked(Integer Index) const { return CheckListBox()->CheckList()->Checked(Index); }
    // Sets the state, then the face text from all states.
    void SetChecked(Integer Index, bool Value);
    // The face text from the states: the checked items' texts joined by ",".
    void CheckText();
    // Closing never takes an item as the text nor puts the selection back,
    // by whichever path it comes; with Value the control repaints and
    // fires OnCloseUp and OnClick.
    void CloseUp(bool Value) override;
    void Change() override;
    void ChangeSkinData() override;

    // The drop-down's settings.
    bool ListBoxUseSkinFont() const { return FListBox->UseSkinFont(); }
    void SetListBoxUseSkinFont(bool Value) { FListBox->SetUseSkinFont(Value); }
    bool ListBoxUseSkinItemHeight() const { return FListBox->UseSkinItemHeight(); }
    void SetListBoxUseSkinItemHeight(bool Value) { FListBox->SetUseSkinItemHeight(Value); }
    String ListBoxCaption() const { return FListBox->Caption(); }
    void SetListBoxCaption(const String& Value) { FListBox->SetCaption(Value); }
    bool ListBoxCaptionMode() const { return FListBox->CaptionMode(); }
    void SetListBoxCaptionMode(bool Value);
    TFont* ListBoxDefaultFont() const { return FListBox->DefaultFont(); }
    void SetListBoxDefaultFont(TFont* Value) { FListBox->SetDefaultFont(Value); }
    TFont* ListBoxDefaultCaptionFont() const { return FListBox->DefaultCaptionFont(); }
    void SetListBoxDefaultCaptionFont(TFont* Value) { FListBox->SetDefaultCaptionFont(Value); }
    Integer ListBoxDefaultItemHeight() const { return FListBox->DefaultItemHeight(); }
    void SetListBoxDefaultItemHeight(Integer Value) { FListBox->SetDefaultItemHeight(Value); }
    TAlignment ListBoxCaptionAlignment() const { return FListBox->Alignment(); }
    void SetListBoxCaptionAlignment(TAlignment Value) { FListBox->SetAlignment(Value); }
    // Stored; the drop-down is always opaque and shown at once.
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value) override { FAlphaBlend = Value; }
    bool AlphaBlendAnimation() const { return FAlphaBlendAnimation; }
    void SetAlphaBlendAnimation(bool Value) { FAlphaBlendAnimation = Value; }
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(Byte Value) override { FAlphaBlendValue = Value; }

protected:
    void DrawItemIn(TCanvas* C, const TRect& TextRect, Integer W, Integer H) override;
    // Checking keeps the list open.
    void ListPressEnded(bool OverRows) override {
        if (OverRows) toggleSelected();
    }
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WMMouseWheel(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);

private:
    // Inverts the selected item, then Change and OnClick.
    void toggleSelected();
    void moveSelection(Integer Delta);
    bool FAlphaBlend = false, FAlphaBlendAnimation = false;
    Byte FAlphaBlendValue = 0;
};

class TkxSkinCheckComboBox : public TkxSkinCustomCheckComboBox {
public:
    using TkxSkinCustomCheckComboBox::TkxSkinCustomCheckComboBox;
};

} // namespace kx
