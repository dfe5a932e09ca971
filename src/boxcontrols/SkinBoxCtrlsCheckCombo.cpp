// The check combo box over the combo box's face, drop-down placement and
// pointer tracking, with check items in its drop-down.
#include "boxcontrols/SkinBoxCtrlsCheckCombo.h"

#include <algorithm>

#include "graphics/KXUtilsPaint.h"
#include "platform/classes/Properties.h"

namespace kx {

// Turns the combo box into one whose drop-down rows can be checked. The popup swaps its inner list
// for a check list, and the control keeps no checked states of its own: they live in that list,
// and CheckText rebuilds the face text from them after each SetChecked. A press that ends over the
// rows and the space key both go through toggleSelected, which changes the state first and then
// raises Change and OnClick. Arrow keys, page keys and the wheel move the list's selection, which
// marks the row to toggle next.
TkxPopupCheckListBox::TkxPopupCheckListBox(TComponent* AOwner) : TkxPopupListBox(AOwner) {
    // CheckList() casts ListBox statically, so the swap has to happen before anything calls it; a
    // plain list left here would be read as a check list.
    TkxCheckListBox::ReplaceInnerList(this);
    FSD.Name = "checklistbox";
}

void TkxPopupCheckListBox::GetSkinData() {
    TkxPopupListBox::GetSkinData();
    // A null record clears the check rectangles, so none from an earlier skin stay in use. ListBox
    // is tested because the cast in CheckList() needs a list to work on.
    if (ListBox) CheckList()->TakeRecord(FIndex != -1 ? SkinRecord<TkxDataSkinCheckListBox>() : nullptr);
}

KX_PUBLISHED(TkxSkinCheckComboBox,
             Prop("AlphaBlend", &TkxSkinCheckComboBox::AlphaBlend, &TkxSkinCheckComboBox::SetAlphaBlend),
             Prop("AlphaBlendValue", &TkxSkinCheckComboBox::AlphaBlendValue, &TkxSkinCheckComboBox::SetAlphaBlendValue),
             Prop("AlphaBlendAnimation", &TkxSkinCheckComboBox::AlphaBlendAnimation,
                  &TkxSkinCheckComboBox::SetAlphaBlendAnimation),
             Prop("ListBoxUseSkinFont", &TkxSkinCheckComboBox::ListBoxUseSkinFont,
                  &TkxSkinCheckComboBox::SetListBoxUseSkinFont),
             Prop("ListBoxUseSkinItemHeight", &TkxSkinCheckComboBox::ListBoxUseSkinItemHeight,
                  &TkxSkinCheckComboBox::SetListBoxUseSkinItemHeight),
             Prop("Images", &TkxSkinCheckComboBox::Images, &TkxSkinCheckComboBox::SetImages),
             Prop("ImageIndex", &TkxSkinCheckComboBox::ImageIndex, &TkxSkinCheckComboBox::SetImageIndex),
             Prop("ListBoxWidth", &TkxSkinCheckComboBox::ListBoxWidth, &TkxSkinCheckComboBox::SetListBoxWidth),
             Prop("ListBoxCaption", &TkxSkinCheckComboBox::ListBoxCaption, &TkxSkinCheckComboBox::SetListBoxCaption),
             Prop("ListBoxCaptionMode", &TkxSkinCheckComboBox::ListBoxCaptionMode,
                  &TkxSkinCheckComboBox::SetListBoxCaptionMode),
             Prop("ListBoxDefaultFont", &TkxSkinCheckComboBox::ListBoxDefaultFont,
                  &TkxSkinCheckComboBox::SetListBoxDefaultFont),
             Prop("ListBoxDefaultCaptionFont", &TkxSkinCheckComboBox::ListBoxDefaultCaptionFont,
                  &TkxSkinCheckComboBox::SetListBoxDefaultCaptionFont),
             Prop("ListBoxDefaultItemHeight", &TkxSkinCheckComboBox::ListBoxDefaultItemHeight,
                  &TkxSkinCheckComboBox::SetListBoxDefaultItemHeight),
             Prop("ListBoxCaptionAlignment", &TkxSkinCheckComboBox::ListBoxCaptionAlignment,
                  &TkxSkinCheckComboBox::SetListBoxCaptionAlignment),
             Prop("Enabled", &TkxSkinCheckComboBox::Enabled, &TkxSkinCheckComboBox::SetEnabled),
             Prop("ShowHint", &TkxSkinCheckComboBox::ShowHint, &TkxSkinCheckComboBox::SetShowHint),
             Prop("TabOrder", &TkxSkinCheckComboBox::TabOrder, &TkxSkinCheckComboBox::SetTabOrder),
             Prop("TabStop", &TkxSkinCheckComboBox::TabStop, &TkxSkinCheckComboBox::SetTabStop),
             Prop("Visible", &TkxSkinCheckComboBox::Visible, &TkxSkinCheckComboBox::SetVisible),
             Prop("DefaultColor", &TkxSkinCheckComboBox::DefaultColor, &TkxSkinCheckComboBox::SetDefaultColor),
             Prop("Items", &TkxSkinCheckComboBox::Items, &TkxSkinCheckComboBox::SetItems),
             Prop("Text", &TkxSkinCheckComboBox::Text, &TkxSkinCheckComboBox::SetText),
             Prop("Align", &TkxSkinCheckComboBox::Align, &TkxSkinCheckComboBox::SetAlign),
             Prop("DropDownCount", &TkxSkinCheckComboBox::DropDownCount, &TkxSkinCheckComboBox::SetDropDownCount),
             Prop("Font", &TkxSkinCheckComboBox::Font, &TkxSkinCheckComboBox::SetFont),
             Prop("Sorted", &TkxSkinCheckComboBox::Sorted, &TkxSkinCheckComboBox::SetSorted),
             Prop("SkinData", &TkxSkinCheckComboBox::SkinData, &TkxSkinCheckComboBox::SetSkinData),
             Prop("SkinDataName", &TkxSkinCheckComboBox::SkinDataName, &TkxSkinCheckComboBox::SetSkinDataName),
             Event("OnListBoxDrawItem", &TkxSkinCheckComboBox::OnListBoxDrawItem),
             Event("OnChange", &TkxSkinCheckComboBox::OnChange), Event("OnClick", &TkxSkinCheckComboBox::OnClick),
             Event("OnCloseUp", &TkxSkinCheckComboBox::OnCloseUp),
             Event("OnDropDown", &TkxSkinCheckComboBox::OnDropDown));

KX_REGISTER_CLASSES(TkxSkinCheckComboBox)

KX_BEGIN_MESSAGE_MAP(TkxSkinCustomCheckComboBox)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_END_MESSAGE_MAP

TkxSkinCustomCheckComboBox::TkxSkinCustomCheckComboBox(TComponent* AOwner) : TkxSkinCustomComboBox(AOwner) {
    // The combo box made a plain drop-down: a check list takes its place,
    // wired the same way, and its caption's check button toggles as the
    // check list's own does.
    takeListBox(new TkxPopupCheckListBox(this));
    CalcRects();
}

void TkxSkinCustomCheckComboBox::Change() {
    if (OnChange) OnChange(this);
}

// A bad Index raises EListError in the inner list before anything changes. The text is rebuilt
// even if the item already had this state, and no OnChange is raised: toggleSelected does that for
// the user's own toggles.
void TkxSkinCustomCheckComboBox::SetChecked(Integer Index, bool Value) {
    CheckListBox()->CheckList()->SetChecked(Index, Value);
    CheckText();
    Invalidate();
}

// Joins the texts in list order, not in the order of checking: with Red, Green and Blue in the
// list and Blue checked before Red, the face shows "Red,Blue". With nothing checked the text
// becomes empty.
void TkxSkinCustomCheckComboBox::CheckText() {
    TStrings* items = Items();
    String text;
    for (Integer i = 0; i < items->Count(); ++i) {
        if (!Checked(i)) continue;
        const String s = items->Strings(i);
        // An empty item adds neither text nor separator, so the result never gets a doubled comma
        // from it.
        if (s.empty()) continue;
        if (!text.empty()) text += ",";
        text += s;
    }
    // The text follows the states: its change is no change event of its own.
    TNotifyEvent held = std::move(OnChange);
    // Cleared explicitly because a moved-from handler is not guaranteed to be empty, and SetText
    // must find none to call.
    OnChange = nullptr;
    SetText(text);
    OnChange = std::move(held);
}

// Checks take effect at the moment of toggling, so closing with Value false does not undo them; it
// only hides the list without repaint or events.
void TkxSkinCustomCheckComboBox::CloseUp(bool Value) {
    // The timer is stopped before the visibility test, so it ends even when the list is already
    // hidden.
    if (TimerMode != 0) StopTimer();
    if (!IsPopupVisible()) return;
    FListBox->Hide();
    // Reset before the events fire, so a handler already finds the control marked as closed.
    FDropDown = false;
    if (!Value) return;
    Invalidate();
    if (OnCloseUp) OnCloseUp(this);
    if (OnClick) OnClick(this);
}

void TkxSkinCustomCheckComboBox::ChangeSkinData() {
    TkxSkinCustomComboBox::ChangeSkinData();
    const bool skinned = FIndex != -1 && SkinRecord<TkxDataSkinComboBox>() != nullptr;
    // The list's record follows its caption mode, but only while the combo box has a record of its
    // own; otherwise the list is given no record name.
    FListBox->SetSkinDataName(!skinned ? String() : ListBoxCaptionMode() ? "captionchecklistbox" : "checklistbox");
    FListBox->SetSkinData(FSD);
    FListBox->UpDateScrollBar();
}

void TkxSkinCustomCheckComboBox::SetListBoxCaptionMode(bool Value) {
    FListBox->SetCaptionMode(Value);
    // The caption mode decides which record the list uses, so the choice is made again at once.
    // Without skin data there is no record to choose.
    if (SkinData()) ChangeSkinData();
}

// Paints the face from Text and the control's one ImageIndex, not from a list row. The image is
// centred on the height: in a 20 pixel rectangle a 16 pixel image starts 10 - 8 = 2 pixels down.
void TkxSkinCustomCheckComboBox::DrawItemIn(TCanvas* C, const TRect& TextRect, Integer, Integer) {
    TRect tr = TextRect;
    if (TCustomImageList* images = Images()) {
        if (ImageIndex() >= 0 && ImageIndex() < images->Count())
            images->Draw(C, tr.Left, tr.Top + RectHeight(tr) / 2 - images->Height() / 2, ImageIndex(), true);
        // The text moves right even when ImageIndex names no image, so it starts in the same place
        // with or without one.
        tr.Left += images->Width() + 2;
    }
    C->Brush()->SetStyle(bsClear);
    KXDrawText2(C, Text(), tr);
}

void TkxSkinCustomCheckComboBox::toggleSelected() {
    const Integer i = FListBox->ItemIndex();
    if (i < 0 || i >= Items()->Count()) return;
    SetChecked(i, !Checked(i));
    // A handler may destroy the control. This copy keeps the flag itself alive, so it can be read
    // after Change and before OnClick is touched.
    const std::shared_ptr<bool> alive = FAlive;
    Change();
    if (*alive && OnClick) OnClick(this);
}

// Moves the selection and stops at the ends: on the last of 5 rows, 4 + 1 is clamped back to 4 and
// SetItemIndex is not called. From no selection, -1 + 1 picks row 0. The empty list returns early
// because std::clamp needs a lower bound no greater than the upper one, which would be -1.
void TkxSkinCustomCheckComboBox::moveSelection(Integer Delta) {
    const Integer n = Items()->Count();
    if (n == 0) return;
    const Integer i = std::clamp(FListBox->ItemIndex() + Delta, 0, n - 1);
    if (i != FListBox->ItemIndex()) FListBox->SetItemIndex(i);
}

void TkxSkinCustomCheckComboBox::KeyDown(Word& Key, TShiftState Shift) {
    TkxSkinCustomControl::KeyDown(Key, Shift);
    const bool alt = Shift.Contains(ssAlt);
    const Integer i = FListBox->ItemIndex();
    switch (Key) {
    case VK_RETURN:
        CloseUp(true);
        break;
    case VK_ESCAPE:
        CloseUp(false);
        break;
    case VK_SPACE:
        toggleSelected();
        break;
    // The two page steps differ by two rows, as they always have.
    case VK_PRIOR:
        // With a drop-down count of 8 and row 10 selected, this goes to 10 - 8 - 1 = 1, while page
        // down goes to 10 + 8 - 1 = 17. Both stop at the ends of the list.
        if (Items()->Count() > 0) FListBox->SetItemIndex(std::max(0, i - FDropDownCount - 1));
        break;
    case VK_NEXT:
        if (Items()->Count() > 0) FListBox->SetItemIndex(std::min(Items()->Count() - 1, i + FDropDownCount - 1));
        break;
    case VK_LEFT:
    case VK_UP:
        // Alt with left or up closes the list without events, the counterpart of Alt with right or
        // down, which opens it.
        if (alt) CloseUp(false);
        else if (i > 0) moveSelection(-1);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (alt) {
            if (!IsPopupVisible()) DropDown();
        } else {
            moveSelection(1);
        }
        break;
    default:
        break;
    }
}

void TkxSkinCustomCheckComboBox::WMMouseWheel(TMessage& Message) {
    const Integer i = FListBox->ItemIndex();
    // The wheel delta is signed but HIWORD is not: without the cast a delta of -120 would read as
    // 65416 and count as upward. Each message moves one row, whatever the size of the delta.
    if (static_cast<SHORT>(HIWORD(Message.WParam)) > 0) {
        // The test keeps an upward step from selecting row 0 when nothing is selected, since
        // moveSelection would clamp -2 to 0.
        if (i > 0) moveSelection(-1);
    } else {
        moveSelection(1);
    }
    Message.Result = 0;
}

void TkxSkinCustomCheckComboBox::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinCustomCheckComboBox>(Message);
    Change();
}

} // namespace kx
