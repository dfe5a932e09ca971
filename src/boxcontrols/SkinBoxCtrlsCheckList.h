// The skinned check list box: the skinned list box whose inner list keeps a
// check state (unchecked, checked, grayed) and an enabled flag per item,
// toggles it by a click on the check box or by the space key, and draws the
// check box of each item in the built-in look or from the "checklistbox"
// record's check pictures.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "boxcontrols/SkinBoxCtrlsList.h"
#include "platform/controls/StdCtrls.h"

namespace kx {

class TkxSkinCheckListBox;

// What an item carries besides its text: the user's data (what Objects
// reads), its check state and whether it can be toggled.
class TkxCheckListBoxDataWrapper {
public:
    // Pointer-sized: Objects hold pointers, which a 32-bit word would cut.
    LRESULT FData = 0;
    TCheckBoxState FState = GetDefaultState();
    bool FDisabled = false;

    void SetChecked(bool Flag) { FState = Flag ? cbChecked : cbUnchecked; }
    bool GetChecked() const { return FState == cbChecked; }
    static TCheckBoxState GetDefaultState() { return cbUnchecked; }
};

// The inner list of the check list box. The item data word of the window
// holds the item's wrapper; the user's data passes through the wrapper.
class TkxCheckListBox : public TkxListBox {
    KX_MESSAGE_MAP(TkxCheckListBox, TkxListBox)

    explicit TkxCheckListBox(TComponent* AOwner);
    ~TkxCheckListBox() override;

    // Index outside the items: EListError "List index out of bounds (%d)".
    bool Checked(Integer Index) const;
    void SetChecked(Integer Index, bool Value);
    TCheckBoxState State(Integer Index) const;
    void SetState(Integer Index, TCheckBoxState Value);
    bool ItemEnabled(Integer Index) const;
    void SetItemEnabled(Integer Index, bool Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }

    // The next state of the cycle; bad indexes and disabled items are left.
    void ToggleClickCheck(Integer Index);
    void InvalidateCheck(Integer Index);
    // Where the check box of an item of Width x Height lies in the item,
    // by the look the container gives.
    TRect CheckHitRect(Integer Width, Integer Height) const;
    static TColor GetSkinDisabledColor() { return TColor(0x808080); }

    TNotifyEvent OnClickCheck;
    // The check pictures of the container's record, clipped to its picture.
    TRect UnCheckImageRect{}, CheckImageRect{}, ItemCheckRect{};

    // Puts a check list in place of Container's plain inner list, before
    // anything has been put into it.
    static TkxCheckListBox* ReplaceInnerList(TkxSkinCustomListBox* Container);
    // Takes the check pictures of Record (none without one) and cuts the
    // container's item rectangles back to its picture.
    void TakeRecord(const TkxDataSkinCheckListBox* Record);

    void WndProc(TMessage& Message) override;
    void DrawDefaultItem(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R) override;
    void DrawSkinItem(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R) override;
    void DrawStretchSkinItem(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R) override;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    LRESULT GetItemData(Integer Index) const override;
    void SetItemData(Integer Index, LRESULT AData) override;
    void DeleteString(Integer Index) override;
    void ResetContent() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void KeyUp(Word& Key, TShiftState Shift) override;

private:
    TkxCheckListBoxDataWrapper* ExtractWrapper(Integer Index) const;
    TkxCheckListBoxDataWrapper* GetWrapper(Integer Index);
    void freeWrapper(Integer Index);
    void freeAllWrappers();
    // The check mark of a skinned item at Check (in the item's image).
    void drawSkinCheck(TCanvas* C, Integer Index, const TRect& Check);
    void checkIndex(Integer Index) const;

    // Packed per-item states while the window is re-created: bits 16-23 the
    // state, bits 0-7 the disabled flag.
    std::unique_ptr<std::vector<Integer>> FSaveStates;
    bool FAllowGrayed = false;
    // The wrappers this list made; a data word that is none of them is no
    // wrapper, so stray item data is never taken for one.
    std::unordered_set<TkxCheckListBoxDataWrapper*> FWrappers;
};

// The skinned check list box: the skinned list box's frame, caption and
// caption buttons around the check list, reading the check pictures of a
// "checklistbox" record besides the list fields.
class TkxSkinCheckListBox : public TkxSkinCustomListBox {
public:
    explicit TkxSkinCheckListBox(TComponent* AOwner);

    TkxCheckListBox* CheckList() const { return static_cast<TkxCheckListBox*>(ListBox); }
    bool Checked(Integer Index) const { return CheckList()->Checked(Index); }
    void SetChecked(Integer Index, bool Value) { CheckList()->SetChecked(Index, Value); }
    TCheckBoxState State(Integer Index) const { return CheckList()->State(Index); }
    void SetState(Integer Index, TCheckBoxState Value) { CheckList()->SetState(Index, Value); }
    bool ItemEnabled(Integer Index) const { return CheckList()->ItemEnabled(Index); }
    void SetItemEnabled(Integer Index, bool Value) { CheckList()->SetItemEnabled(Index, Value); }
    bool AllowGrayed() const { return CheckList()->AllowGrayed(); }
    void SetAllowGrayed(bool Value) { CheckList()->SetAllowGrayed(Value); }
    // A stored index outside the items is clamped while a form loads.
    void SetCheckedItemIndex(Integer Value);
    Integer CheckedItemIndex() const { return ItemIndex(); }

    void GetSkinData() override;

    // Fired by a toggle of the mouse, the space key (the inner list is the
    // sender) or the check caption button (the container is).
    TNotifyEvent OnClickCheck;

protected:
    void ButtonUp(Integer I, Integer X, Integer Y) override;
};

} // namespace kx
