// The office combo box and its drop-down: selection, layout, opening and
// closing, the mouse tracking across the list with its auto-scroll, the
// keys and the wheel.
#include "excontrols/SkinExCtrlsOfficeCombo.h"

#include <algorithm>

#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Forms.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// An empty or inverted rectangle counts as null: a width or height of 0 is enough, so 120 by 0 is
// null. The hover handlers use this to tell whether the skin brings a picture for the hot state.
bool IsNull(const TRect& R) { return RectWidth(R) <= 0 || RectHeight(R) <= 0; }

} // namespace

// ---------------------------------------------------------------------------
// The drop-down

KX_BEGIN_MESSAGE_MAP(TkxPopupOfficeListBox)
KX_MESSAGE(WM_MOUSEACTIVATE, WMMouseActivate)
KX_END_MESSAGE_MAP

TkxPopupOfficeListBox::TkxPopupOfficeListBox(TComponent* AOwner) : TkxSkinOfficeListBox(AOwner) {
    // The list starts hidden; it is shown through Show, which DropDown calls once size and
    // position are settled.
    SetPopupListStyle(this);
    SetVisible(false);
}

// The inherited parameters are filled in first, so that the popup settings are applied on top of
// them and not overwritten.
void TkxPopupOfficeListBox::CreateParams(TCreateParams& Params) {
    TkxSkinOfficeListBox::CreateParams(Params);
    SetPopupListParams(Params);
}

// A click in the list must not activate its window. If the focus left the combo box, WMKillFocus
// would close the list with CloseUp(false) and the click would choose nothing.
void TkxPopupOfficeListBox::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }

// Places the list at Origin in screen coordinates and, when the owning combo box asks for it,
// blends it. The combo pointer stays null when CheckW2KWXP fails or the owner is another kind of
// component, and the list then opens without blending.
void TkxPopupOfficeListBox::Show(const TPoint& Origin) {
    TkxSkinCustomOfficeComboBox* combo = nullptr;
    if (CheckW2KWXP()) combo = dynamic_cast<TkxSkinCustomOfficeComboBox*>(Owner());
    if (combo)
        PreparePopupListBlend(Handle(), combo->AlphaBlend(), combo->AlphaBlendValue(), combo->AlphaBlendAnimation(),
                              FOldAlphaBlend, FOldAlphaBlendValue);
    // The blend is prepared before the window appears, so that the list does not flash up in its
    // unblended state.
    ShowPopupAt(this, Origin);
    if (!combo || !combo->AlphaBlend() || !combo->AlphaBlendAnimation()) return;
    // The one pump may free the list and its combo box (which owns it).
    const std::shared_ptr<bool> alive = FAlive;
    // Handlers run in this pump, so anything may have changed when it returns. A live list implies
    // a live combo box, because the combo deletes the list in its own destructor; testing the
    // list's flag therefore covers both.
    Application()->ProcessMessages();
    if (!*alive) return;
    // Mouse handlers run by the pump may have set this flag. Once it is cleared, the next pass of
    // the pointer over the list begins with the arming step in ProcessListBox.
    combo->FLBDown = false;
    FadeInWithoutMessages(Handle(), combo->AlphaBlendValue());
}

// ---------------------------------------------------------------------------
// The combo box

KX_PUBLISHED(
    TkxSkinOfficeComboBox, Prop("Items", &TkxSkinOfficeComboBox::Items, &TkxSkinOfficeComboBox::SetItems),
    Prop("ItemIndex", &TkxSkinOfficeComboBox::ItemIndex, &TkxSkinOfficeComboBox::SetItemIndex).Default(-1),
    Prop("Images", &TkxSkinOfficeComboBox::Images, &TkxSkinOfficeComboBox::SetImages),
    Prop("DropDownCount", &TkxSkinOfficeComboBox::DropDownCount, &TkxSkinOfficeComboBox::SetDropDownCount)
        .Default(7),
    Prop("ListBoxWidth", &TkxSkinOfficeComboBox::ListBoxWidth, &TkxSkinOfficeComboBox::SetListBoxWidth).Default(0),
    Prop("ListBoxHeight", &TkxSkinOfficeComboBox::ListBoxHeight, &TkxSkinOfficeComboBox::SetListBoxHeight)
        .Default(0),
    Prop("ToolButtonStyle", &TkxSkinOfficeComboBox::ToolButtonStyle, &TkxSkinOfficeComboBox::SetToolButtonStyle)
        .Default(false),
    Prop("UseSkinSize", &TkxSkinOfficeComboBox::UseSkinSize, &TkxSkinOfficeComboBox::SetUseSkinSize).Default(false),
    Prop("ShowItemTitle", &TkxSkinOfficeComboBox::ShowItemTitle, &TkxSkinOfficeComboBox::SetShowItemTitle)
        .Default(true),
    Prop("ShowItemImage", &TkxSkinOfficeComboBox::ShowItemImage, &TkxSkinOfficeComboBox::SetShowItemImage)
        .Default(true),
    Prop("ShowItemText", &TkxSkinOfficeComboBox::ShowItemText, &TkxSkinOfficeComboBox::SetShowItemText)
        .Default(true),
    Prop("DefaultColor", &TkxSkinOfficeComboBox::DefaultColor, &TkxSkinOfficeComboBox::SetDefaultColor)
        .Default(clWindow),
    Prop("HideSelection", &TkxSkinOfficeComboBox::HideSelection, &TkxSkinOfficeComboBox::SetHideSelection)
        .Default(true),
    Prop("AlphaBlend", &TkxSkinOfficeComboBox::AlphaBlend, &TkxSkinOfficeComboBox::SetAlphaBlend).Default(false),
    Prop("AlphaBlendAnimation", &TkxSkinOfficeComboBox::AlphaBlendAnimation,
         &TkxSkinOfficeComboBox::SetAlphaBlendAnimation)
        .Default(false),
    Prop("AlphaBlendValue", &TkxSkinOfficeComboBox::AlphaBlendValue, &TkxSkinOfficeComboBox::SetAlphaBlendValue)
        .Default(0),
    Prop("ListBoxHeaderLeftAlignment", &TkxSkinOfficeComboBox::ListBoxHeaderLeftAlignment,
         &TkxSkinOfficeComboBox::SetListBoxHeaderLeftAlignment)
        .Default(false),
    Prop("ListBoxShowItemTitles", &TkxSkinOfficeComboBox::ListBoxShowItemTitles,
         &TkxSkinOfficeComboBox::SetListBoxShowItemTitles)
        .Default(true),
    Prop("ListBoxShowLines", &TkxSkinOfficeComboBox::ListBoxShowLines, &TkxSkinOfficeComboBox::SetListBoxShowLines)
        .Default(false),
    Prop("ListBoxItemHeight", &TkxSkinOfficeComboBox::ListBoxItemHeight,
         &TkxSkinOfficeComboBox::SetListBoxItemHeight)
        .Default(30),
    Prop("ListBoxHeaderHeight", &TkxSkinOfficeComboBox::ListBoxHeaderHeight,
         &TkxSkinOfficeComboBox::SetListBoxHeaderHeight)
        .Default(20),
    Prop("ListBoxDefaultFont", &TkxSkinOfficeComboBox::ListBoxDefaultFont,
         &TkxSkinOfficeComboBox::SetListBoxDefaultFont),
    Prop("ListBoxUseSkinFont", &TkxSkinOfficeComboBox::ListBoxUseSkinFont,
         &TkxSkinOfficeComboBox::SetListBoxUseSkinFont)
        .Default(true),
    Prop("ListBoxSkinDataName", &TkxSkinOfficeComboBox::ListBoxSkinDataName,
         &TkxSkinOfficeComboBox::SetListBoxSkinDataName),
    Prop("Enabled", &TkxSkinOfficeComboBox::Enabled, &TkxSkinOfficeComboBox::SetEnabled),
    Prop("Font", &TkxSkinOfficeComboBox::Font, &TkxSkinOfficeComboBox::SetFont),
    Prop("TabStop", &TkxSkinOfficeComboBox::TabStop, &TkxSkinOfficeComboBox::SetTabStop).Default(true),
    Prop("Align", &TkxSkinOfficeComboBox::Align, &TkxSkinOfficeComboBox::SetAlign).Default(alNone),
    Prop("SkinData", &TkxSkinOfficeComboBox::SkinData, &TkxSkinOfficeComboBox::SetSkinData),
    Prop("SkinDataName", &TkxSkinOfficeComboBox::SkinDataName, &TkxSkinOfficeComboBox::SetSkinDataName),
    Event("OnChange", &TkxSkinOfficeComboBox::OnChange), Event("OnClick", &TkxSkinOfficeComboBox::OnClick),
    Event("OnCloseUp", &TkxSkinOfficeComboBox::OnCloseUp), Event("OnDropDown", &TkxSkinOfficeComboBox::OnDropDown),
    Event("OnDrawItem", &TkxSkinOfficeComboBox::OnDrawItem));

KX_REGISTER_CLASSES(TkxSkinOfficeComboBox)

KX_BEGIN_MESSAGE_MAP(TkxSkinCustomOfficeComboBox)
KX_MESSAGE(WM_TIMER, WMTimer)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_CANCELMODE, CMCancelMode)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(CM_WANTSPECIALKEY, CMWantSpecialKey)
KX_END_MESSAGE_MAP

TkxSkinCustomOfficeComboBox::TkxSkinCustomOfficeComboBox(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    SetTabStop(true);
    // The style set is built from empty, so whatever the base constructor had put in it is
    // replaced rather than extended.
    TControlStyle style;
    for (auto s : {csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable}) style.Include(s);
    SetControlStyle(style);
    Font()->SetName("Tahoma");
    Font()->SetHeight(13);
    Font()->SetColor(clWindowText);
    SetBounds(Left(), Top(), 120, 41);
    FSD.Name = "combobox";
    FListBox = new TkxPopupOfficeListBox(this);
    // Hovering moves the list's own index while it is open. CloseUp therefore has nothing to
    // transfer on a choice, and must put the old index back on a cancel.
    FListBox->SetMouseMoveChangeIndex(true);
    // The hook goes in before the list gets its parent, so that messages caused by the parenting
    // already pass through ListBoxWindowProcHook.
    FListBoxWindowProc.Install(FListBox, [this](TMessage& M) { ListBoxWindowProcHook(M); });
    if (!Designing()) FListBox->SetParent(this);
    CalcRects();
}

// The order matters. The window goes first, while FListBox is still valid for handlers that
// messages may reach during destruction. The hook, which captures this object, is then removed.
// The pointer is cleared before the delete, because deleting an owned component calls back into
// Notification, which tests FListBox.
TkxSkinCustomOfficeComboBox::~TkxSkinCustomOfficeComboBox() {
    *FAlive = false;
    DestroyHandle();
    FListBoxWindowProc.Remove();
    TkxPopupOfficeListBox* l = FListBox;
    FListBox = nullptr;
    delete l;
}

void TkxSkinCustomOfficeComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TkxSkinCustomOfficeComboBox::DefaultFontChange() { Font()->Assign(DefaultFont()); }

void TkxSkinCustomOfficeComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinCustomControl::Notification(AComponent, Operation);
    // The list hears of its own image list; the combo only repaints.
    if (Operation == opRemove && FListBox && AComponent == FListBox->Images()) Invalidate();
}

// ---- record and layout ----

void TkxSkinCustomOfficeComboBox::GetSkinData() {
    // The inherited call looks the record up and sets FIndex; the combo fields are copied only
    // when a record was found, and otherwise keep their values.
    TkxSkinCustomControl::GetSkinData();
    if (auto* r = FIndex != -1 ? SkinRecord<TkxDataSkinComboBox>() : nullptr) CopyComboRecord(*r);
}

// Rereads the skin record, then places the button and the item area for the current size. The tool
// button style is laid out as if there were no record, even under a skin that has one.
void TkxSkinCustomOfficeComboBox::CalcRects() {
    GetSkinData();
    PlaceComboParts(Button, CBItem, hasRecord() && !FToolButtonStyle, Width(), Height(), ButtonRect, SkinRect, ClRect,
                    RTPt.X, FUseSkinSize);
}

void TkxSkinCustomOfficeComboBox::CalcSize(Integer& W, Integer& H) {
    if (FUseSkinSize) {
        TkxSkinCustomControl::CalcSize(W, H);
        return;
    }
    const Integer dw = W - RectWidth(SkinRect);
    NewLTPoint = LTPt;
    NewRTPoint = Point(RTPt.X + dw, RTPt.Y);
    NewClRect = ClRect;
    NewClRect.Right += dw;
}

void TkxSkinCustomOfficeComboBox::SetControlRegion() {
    // The skin's window shape fits only a control that has the skin's size; otherwise no region is
    // set here.
    if (FUseSkinSize) TkxSkinCustomControl::SetControlRegion();
}

void TkxSkinCustomOfficeComboBox::WMSize(TMessage& Message) {
    // The inherited handler runs first, so that CalcRects works with the new width and height.
    InheritedMessage<TkxSkinCustomOfficeComboBox>(Message);
    CalcRects();
}

void TkxSkinCustomOfficeComboBox::ChangeSkinData() {
    TkxSkinCustomControl::ChangeSkinData();
    CalcRects();
    Invalidate();
    // Without a combo record the list draws its built-in look; the name it
    // was given comes back with a skin that has the record.
    FListBox->SetSkinDataName(hasRecord() ? FListBoxSkinDataName : String());
    FListBox->SetSkinData(SkinData());
    CalcRects();
}

// The name is kept here as well as in the list, because ChangeSkinData blanks the list's copy
// while the skin has no combo record and restores it from this field.
void TkxSkinCustomOfficeComboBox::SetListBoxSkinDataName(const String& Value) {
    FListBoxSkinDataName = Value;
    FListBox->SetSkinDataName(Value);
}

// The disabled colour is borrowed from the skin's "edit" record. Without a combo record, or
// without that edit record, the system's grey text is used.
TColor TkxSkinCustomOfficeComboBox::GetDisabledFontColor() const {
    if (!hasRecord()) return clGrayText;
    auto* e = FSD.Record<TkxDataSkinEditControl>("edit");
    return e ? e->DisabledFontColor : clGrayText;
}

// ---- properties ----

void TkxSkinCustomOfficeComboBox::selected() {
    FOldItemIndex = FListBox->ItemIndex();
    Invalidate();
    if (Designing() || ComponentState().Contains(csLoading)) return;
    // A local copy of the shared flag outlives the combo box. If the OnClick handler frees the
    // combo, the destructor sets the flag to false and Change is not called on a dead object. The
    // other methods that call handlers use the same pattern.
    const std::shared_ptr<bool> alive = FAlive;
    if (OnClick) OnClick(this);
    if (*alive) Change();
}

// There is no test for an unchanged value, so setting the same index again still fires OnClick and
// OnChange.
void TkxSkinCustomOfficeComboBox::SetItemIndex(Integer Value) {
    FListBox->SetItemIndex(Value);
    selected();
}

void TkxSkinCustomOfficeComboBox::SetImages(TCustomImageList* Value) {
    FListBox->SetImages(Value);
    // Asks to be told when the image list is freed, which is what brings the removal to
    // Notification and the repaint there.
    if (Value) Value->FreeNotification(this);
    Invalidate();
}

void TkxSkinCustomOfficeComboBox::SetToolButtonStyle(bool Value) {
    if (FToolButtonStyle == Value) return;
    FToolButtonStyle = Value;
    // The tool button look and the skin's fixed size do not go together. Switching the style off
    // again does not bring UseSkinSize back.
    if (Value) FUseSkinSize = false;
    CalcRects();
    Invalidate();
}

void TkxSkinCustomOfficeComboBox::SetUseSkinSize(bool Value) {
    FUseSkinSize = Value;
    SetBounds(Left(), Top(), Width(), Height());
    CalcRects();
    Invalidate();
}

void TkxSkinCustomOfficeComboBox::SetShowItemTitle(bool Value) {
    if (FShowItemTitle == Value) return;
    FShowItemTitle = Value;
    Invalidate();
}

void TkxSkinCustomOfficeComboBox::SetShowItemImage(bool Value) {
    if (FShowItemImage == Value) return;
    FShowItemImage = Value;
    Invalidate();
}

void TkxSkinCustomOfficeComboBox::SetShowItemText(bool Value) {
    if (FShowItemText == Value) return;
    FShowItemText = Value;
    Invalidate();
}

void TkxSkinCustomOfficeComboBox::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    // While a skin record is in use the colour is only stored, without a repaint.
    if (FIndex == -1) Invalidate();
}

// ---- opening and closing ----

void TkxSkinCustomOfficeComboBox::DropDown() {
    if (FListBox->Count() == 0) return;
    WasInLB = false;
    if (TimerMode != 0) StopTimer();
    const std::shared_ptr<bool> alive = FAlive;
    if (OnDropDown) OnDropDown(this);
    if (!*alive) return;
    // Zero means as wide as the combo box. A wider list sticks out to the left: with Left 10,
    // Width 120 and a list 200 wide, the x position is -70 in the parent's coordinates.
    FListBox->SetWidth(FListBoxWidth != 0 ? FListBoxWidth : Width());
    FListBox->OnDrawItem = OnDrawItem;
    // Right-aligned under the combo box.
    TPoint p = Point(Left() + Width() - FListBox->Width(), Top() + Height());
    if (Parent()) p = Parent()->ClientToScreen(p);
    // Taken after OnDropDown has run, so a selection made by that handler is the one
    // CloseUp(false) restores.
    FOldItemIndex = FListBox->ItemIndex();
    if (FOldItemIndex == 0 && FListBox->Count() > 1) {
        // Through item 1 so that the list scrolls to its very top.
        FListBox->SetItemIndex(1);
        if (!*alive) return;
        FListBox->SetItemIndex(0);
        if (!*alive) return;
    }
    // A list opened again highlights whatever item the mouse reaches
    // first, also the one it last left the mouse on.
    FListBox->FMouseActive = -1;
    // Set before the repaint, so that the tool button is painted in its open state.
    FDropDown = true;
    if (FToolButtonStyle) Invalidate();
    FListBox->SetSkinData(SkinData());
    // A fixed height wins over the item count; with both at zero the list keeps the height it has.
    // With the published defaults of 0 and 7 the height is that of CalcHeight(7), computed after
    // the skin has been handed over.
    if (FListBoxHeight > 0) FListBox->SetHeight(FListBoxHeight);
    else if (FDropDownCount > 0) FListBox->SetHeight(FListBox->CalcHeight(FDropDownCount));
    TRect work;
    GetMonitorWorkArea(Handle(), true, work);
    // A list that would cross the bottom of the work area opens above the combo box. With the
    // combo's top at 700, its height 41, a list 210 high and a work area ending at 900, p.Y is 741
    // and 951 exceeds 900, so p.Y becomes 490 and the list ends at 700.
    if (p.Y + FListBox->Height() > work.Bottom) p.Y = p.Y - Height() - FListBox->Height();
    FListBox->Show(p);
}

// Closes an open list; Value tells whether the highlighted item is taken. A choice fires OnClick,
// OnChange and then OnCloseUp; a cancel puts back the index saved by DropDown and fires none of
// these three.
void TkxSkinCustomOfficeComboBox::CloseUp(bool Value) {
    if (TimerMode != 0) StopTimer();
    // The list pointer is null during destruction, and a second call on a closed list must not
    // fire the events again.
    if (!FListBox || !IsPopupVisible()) return;
    FListBox->Hide();
    const std::shared_ptr<bool> alive = FAlive;
    const Integer i = FListBox->ItemIndex();
    // Taking a choice with no valid index, such as -1, restores the old index like a cancel, but
    // OnCloseUp still fires at the end.
    if (Value && i >= 0 && i < FListBox->Count()) {
        Invalidate();
        if (OnClick) OnClick(this);
        if (!*alive) return;
        Change();
        if (!*alive) return;
    } else {
        FListBox->SetItemIndex(FOldItemIndex);
        if (!*alive) return;
    }
    FDropDown = false;
    Invalidate();
    // The handler may free the combo box, so this stays the last statement.
    if (Value && OnCloseUp) OnCloseUp(this);
}

// ---- mouse ----

void TkxSkinCustomOfficeComboBox::ListBoxWindowProcHook(TMessage& Message) {
    TkxComboSteps::ListBoxMessage(*this, Message);
}

// Passes the pointer on to the list as a mouse move in the list's own coordinates, since the combo
// box may be the one receiving the mouse messages. The position is read from the cursor, not from
// the message that led here.
void TkxSkinCustomOfficeComboBox::ProcessListBox() {
    TPoint p;
    GetCursorPos(&p);
    p = FListBox->ScreenToClient(p);
    if (TkxComboSteps::TrackListPointer(*this, p.Y, FListBox->Height(), FListBox->ScrollBar != nullptr)) {
        FListBox->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(p.X, p.Y));
        WasInLB = true;
        // With the press already held from MouseDown, one move over the list sets WasInLB, and the
        // release then ends the drop-down. Without a press the first move only arms: FLBDown
        // becomes true and WasInLB goes back to false. A second move sets WasInLB, and from then
        // on a release closes the list.
        if (!FLBDown) {
            FLBDown = true;
            WasInLB = false;
        }
    }
}

void TkxSkinCustomOfficeComboBox::StartTimer() { TkxComboSteps::StartScrollTimer(*this); }
void TkxSkinCustomOfficeComboBox::StopTimer() { TkxComboSteps::StopScrollTimer(*this); }

void TkxSkinCustomOfficeComboBox::WMTimer(TMessage& Message) {
    InheritedMessage<TkxSkinCustomOfficeComboBox>(Message);
    // Other timers may run on the same window, so only the scroll timer's ticks move the list.
    // TimerMode 1 steps up and 2 steps down.
    if (Message.WParam != TkxComboSteps::kScrollTimer) return;
    if (TimerMode == 1) FListBox->FindUp();
    else if (TimerMode == 2) FListBox->FindDown();
}

void TkxSkinCustomOfficeComboBox::MouseDown(TMouseButton Btn, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Btn, Shift, X, Y);
    if (!Focused() && CanFocus()) SetFocus();
    if (Btn != mbLeft) return;
    // In the tool button style the whole control acts as the button; otherwise the press must be
    // on the button or the item area.
    const bool hit = Button.MouseIn || PtInRect(CBItem.R, Point(X, Y)) || FToolButtonStyle;
    if (hit) {
        Button.Down = true;
        Invalidate();
        if (!IsPopupVisible()) {
            WasInLB = false;
            // Set before DropDown so that press, drag into the list and release works as one
            // gesture. Nothing is touched after DropDown, because a handler it runs may free the
            // combo box.
            FLBDown = true;
            DropDown();
            return;
        }
    }
    // Reached when the list is already open, or when the press missed the button and the item: a
    // second click on the combo box closes the list without a choice.
    if (IsPopupVisible()) CloseUp(false);
}

void TkxSkinCustomOfficeComboBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    if (IsPopupVisible()) ProcessListBox();
    const bool in = PtInRect(Button.R, Point(X, Y));
    // Comparing with the stored state limits repaints to the moves that enter or leave the button.
    if (in != Button.MouseIn) {
        Button.MouseIn = in;
        Invalidate();
    }
}

void TkxSkinCustomOfficeComboBox::MouseUp(TMouseButton Btn, TShiftState Shift, Integer X, Integer Y) {
    // A plain click on the button leaves WasInLB false, so its release takes the other branch and
    // the list stays open for the next click.
    if (FLBDown && WasInLB) {
        // The capture is let go before CloseUp, so that event handlers do not run with the mouse
        // still held by the combo box.
        SetMouseCapture(false);
        FLBDown = false;
        // Where the button came up, not where the pointer is now: by the
        // time the release is handled the pointer may have left the list.
        const TPoint p = ClientToScreen(Point(X, Y));
        // Only a release over the list's own window takes the item; one anywhere else restores the
        // old index. The handle test keeps a list without a window from having one created just
        // for this comparison.
        const bool overList = FListBox->HandleAllocated() && WindowFromPoint(p) == FListBox->Handle();
        const std::shared_ptr<bool> alive = FAlive;
        CloseUp(overList);
        if (!*alive) return;
    } else {
        FLBDown = false;
    }
    TkxSkinCustomControl::MouseUp(Btn, Shift, X, Y);
    if (Button.Down) {
        Button.Down = false;
        Invalidate();
    }
}

void TkxSkinCustomOfficeComboBox::CMMouseEnter(TMessage& Message) {
    InheritedMessage<TkxSkinCustomOfficeComboBox>(Message);
    FMouseIn = true;
    // Entering or leaving changes the picture only when the skin has an active image or the tool
    // button style is on, so other cases skip the repaint.
    if ((hasRecord() && !IsNull(ActiveSkinRect)) || FToolButtonStyle) Invalidate();
}

void TkxSkinCustomOfficeComboBox::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinCustomOfficeComboBox>(Message);
    FMouseIn = false;
    // MouseMove may not come again once the pointer is outside, so the button's hover state has to
    // be cleared here.
    if (Button.MouseIn) {
        Button.MouseIn = false;
        Invalidate();
    }
    if ((hasRecord() && !IsNull(ActiveSkinRect)) || FToolButtonStyle) Invalidate();
}

void TkxSkinCustomOfficeComboBox::CMCancelMode(TMessage& Message) {
    InheritedMessage<TkxSkinCustomOfficeComboBox>(Message);
    auto* sender = reinterpret_cast<TControl*>(Message.LParam);
    // A press on the combo box, the list or the list's scroll bar belongs to the drop-down and
    // must not close it. The null test comes first because ScrollBar may be null too: a null
    // sender would otherwise match it and leave the list open.
    if (sender && (sender == this || sender == FListBox || sender == FListBox->ScrollBar)) return;
    CloseUp(false);
}

void TkxSkinCustomOfficeComboBox::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinCustomOfficeComboBox>(Message);
    Invalidate();
}

void TkxSkinCustomOfficeComboBox::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinCustomOfficeComboBox>(Message);
    Invalidate();
}

void TkxSkinCustomOfficeComboBox::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinCustomOfficeComboBox>(Message);
    // Losing the focus counts as a cancel, so the index from before the opening comes back.
    if (IsPopupVisible()) CloseUp(false);
    Invalidate();
}

void TkxSkinCustomOfficeComboBox::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    // Answering 1 tells the system that the background is done. During WM_PAINT the control paints
    // itself anyway, so painting here is limited to erase requests that come from elsewhere with a
    // device context.
    Message.Result() = 1;
    if (FromWMPaint || !Message.DC()) return;
    PaintWindow(Message.DC());
}

// ---- keys and wheel ----

void TkxSkinCustomOfficeComboBox::moveBy(void (TkxPopupOfficeListBox::*Find)(), bool AChange) {
    const std::shared_ptr<bool> alive = FAlive;
    (FListBox->*Find)();
    // The list has fired its item's events already; the combo adds its own.
    if (*alive && AChange) selected();
}

void TkxSkinCustomOfficeComboBox::EditUp1(bool AChange) { moveBy(&TkxPopupOfficeListBox::FindUp, AChange); }
void TkxSkinCustomOfficeComboBox::EditDown1(bool AChange) { moveBy(&TkxPopupOfficeListBox::FindDown, AChange); }
void TkxSkinCustomOfficeComboBox::EditPageUp1(bool AChange) { moveBy(&TkxPopupOfficeListBox::FindPageUp, AChange); }
void TkxSkinCustomOfficeComboBox::EditPageDown1(bool AChange) {
    moveBy(&TkxPopupOfficeListBox::FindPageDown, AChange);
}

void TkxSkinCustomOfficeComboBox::KeyDown(Word& Key, TShiftState Shift) {
    TkxSkinCustomControl::KeyDown(Key, Shift);
    TkxComboSteps::KeyDown(*this, Key, Shift);
}

void TkxSkinCustomOfficeComboBox::WMMouseWheel(TMessage& Message) {
    InheritedMessage<TkxSkinCustomOfficeComboBox>(Message);
    // With the list open the wheel only moves the highlight and CloseUp decides later; with it
    // closed every message is a finished selection and fires the combo's events.
    const bool change = !IsPopupVisible();
    // Only the sign counts: a delta of 120 or 240 moves up by one call, and zero or a negative
    // delta moves down by one.
    if (GET_WHEEL_DELTA_WPARAM(Message.WParam) <= 0) EditDown1(change);
    else EditUp1(change);
}

void TkxSkinCustomOfficeComboBox::CMWantSpecialKey(TMessage& Message) {
    const WPARAM k = Message.WParam;
    // Claims the arrow keys, so that they reach KeyDown instead of moving the focus between
    // controls. Other keys, such as Tab, get the inherited answer.
    if (k == VK_LEFT || k == VK_RIGHT || k == VK_UP || k == VK_DOWN) Message.Result = 1;
    else InheritedMessage<TkxSkinCustomOfficeComboBox>(Message);
}

} // namespace kx
