/*
 * Keeps menu items and other clients in step with shared actions, and runs those actions from
 * clicks or keys. An action holds the state and a list of links, and each link passes changes on
 * to one client. Executing or updating an action asks its list's handler first and falls back on
 * the action's own handler. Pointers run both ways between links and actions and between actions
 * and lists, so each side clears the other's pointer when it goes away. Handlers may change these
 * lists, so the loops that notify clients run over copies.
 */
#include "platform/controls/ActnList.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/ImageList.h"
#include "platform/rtl/Scope.h"
#include "platform/win/Windows.h"

namespace kx {

// ---------------------------------------------------------------------------
// Links

TBasicActionLink::~TBasicActionLink() { SetAction(nullptr); }

// Keeps two facts in agreement: FAction names the action, and that action's FClients contains this
// link once. The destructor relies on this by passing null, which just unlinks.
void TBasicActionLink::SetAction(TBasicAction* Value) {
    if (FAction == Value) return;
    if (FAction) {
        auto& clients = FAction->FClients;
        clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
    }
    FAction = Value;
    if (FAction) FAction->FClients.push_back(this);
}

// Makes AComponent known to the action as the one that triggered it while the handlers run. The
// result is that of the action, or false without one.
bool TBasicActionLink::Execute(TComponent* AComponent) {
    if (!FAction) return false;
    TBasicAction* action = FAction;
    action->SetActionComponent(AComponent);
    // The action may have been unlinked (or freed) by its own handler.
    TScopeExit done([&] {
        // Tests the link's own FAction rather than the local pointer: when the action is
        // destroyed, its destructor sets FAction to null, while the local pointer would dangle.
        // Running as a scope exit, it also resets the component if the handler throws.
        if (FAction) FAction->SetActionComponent(nullptr);
    });
    return action->Execute();
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

void TBasicActionLink::Change() {
    if (OnChange) OnChange(FAction);
}

// ---------------------------------------------------------------------------
// Actions

TBasicAction::~TBasicAction() {
    Destroying();
    // Clients keep their link object but it no longer points here; the
    // components among them also hear opRemove.
    for (TBasicActionLink* link : FClients) link->FAction = nullptr;
    FClients.clear();
}

// The result says whether a handler was there, not whether it did anything. TCustomAction::Update
// uses the same kind of answer to decide on disabling.
bool TBasicAction::Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

// Links hear of the new handler while OnExecute still holds the old one; Change() follows once it
// is stored.
void TBasicAction::SetOnExecute(const TNotifyEvent& Value) {
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients)) link->SetOnExecute(Value);
    OnExecute = Value;
    Change();
}

// The copy keeps the loop valid when a link's OnChange edits FClients. The search then skips links
// that were removed meanwhile; it compares pointers only, so it does not touch a link that is
// gone. Links added during the loop are not called in this round.
void TBasicAction::Change() {
    if (FOnChange) FOnChange(this);
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients))
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Forgets the triggering component if it is destroyed while its action runs.
    if (Operation == opRemove && AComponent == FActionComponent) FActionComponent = nullptr;
}

TContainedAction::~TContainedAction() {
    if (FActionList) FActionList->RemoveAction(this);
}

// RemoveAction and AddAction set FActionList themselves, so an action moves from one list to
// another without ever being in both. Null leaves it without a list.
void TContainedAction::SetActionList(TCustomActionList* Value) {
    if (FActionList == Value) return;
    if (FActionList) FActionList->RemoveAction(this);
    if (Value) Value->AddAction(this);
}

TComponent* TContainedAction::GetParentComponent() const { return FActionList; }

void TContainedAction::SetParentComponent(TComponent* Value) {
    // A parent of another type, or null, is ignored and the action keeps its list.
    if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

void TContainedAction::ReadState(TReader& Reader) {
    // Joins the list before the properties are read, so that setters such as SetChecked and
    // SetGroupIndex already find the other actions of the list.
    if (auto* list = dynamic_cast<TCustomActionList*>(Reader.Parent())) SetActionList(list);
    TBasicAction::ReadState(Reader);
}

// Returns the position in the list, or -1 without one. It is searched for on each call, so it
// stays right when other actions come and go.
Integer TContainedAction::Index() const {
    if (!FActionList) return -1;
    auto& list = FActionList->FActions;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

// The list's OnExecute goes first and can claim the action by setting its handled flag; then the
// action's own OnExecute does not run.
bool TContainedAction::Execute() {
    if (FActionList && FActionList->ExecuteAction(this)) return true;
    return TBasicAction::Execute();
}

bool TContainedAction::Update() {
    if (FActionList && FActionList->UpdateAction(this)) return true;
    return TBasicAction::Update();
}

// Each setter tells the clients before it stores the value, so that a link
// can still compare its client with the old value to see whether the client
// follows the action.
#define KX_ACTION_SETTER(Name, Type, Field)                                                                  \
    void TCustomAction::Set##Name(Type Value) {                                                              \
        if (Field == Value) return;                                                                          \
        for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients))                              \
            if (auto* l = dynamic_cast<TActionLink*>(link)) l->Set##Name(Value);                             \
        Field = Value;                                                                                       \
        Change();                                                                                            \
    }

// Take an action captioned Open that changes to Save. A menu item showing Open still equals the
// stored value, so it changes too; an item showing Open File differs and is left alone. Storing
// first would make the comparison fail for each item that follows the action.
KX_ACTION_SETTER(Caption, const String&, FCaption)
KX_ACTION_SETTER(Enabled, bool, FEnabled)
KX_ACTION_SETTER(HelpContext, Integer, FHelpContext)
KX_ACTION_SETTER(Hint, const String&, FHint)
KX_ACTION_SETTER(ImageIndex, Integer, FImageIndex)
KX_ACTION_SETTER(ShortCut, TShortCut, FShortCut)
KX_ACTION_SETTER(Visible, bool, FVisible)
#undef KX_ACTION_SETTER

void TCustomAction::SetChecked(bool Value) {
    // Setting a client can lead back into this setter. FChecking stops that inner call, which
    // would otherwise find FChecked still at its old value and start over.
    if (FChecking || FChecked == Value) return;
    FChecking = true;
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients))
        if (auto* l = dynamic_cast<TActionLink*>(link)) l->SetChecked(Value);
    FChecked = Value;
    // Checking one action of a group unchecks the others of its list.
    if (Value && FGroupIndex > 0 && ActionList()) {
        // Each other action has its own FChecking flag, so the call goes through, and with false
        // it does not search the group again. Group 0 means no group.
        for (Integer i = 0; i < ActionList()->ActionCount(); ++i) {
            auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
            if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
        }
    }
    FChecking = false;
    Change();
}

void TCustomAction::SetGroupIndex(Integer Value) {
    if (FGroupIndex == Value) return;
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients))
        if (auto* l = dynamic_cast<TActionLink*>(link)) l->SetGroupIndex(Value);
    FGroupIndex = Value;
    // A checked action that enters a group wins: if A is checked and moves to group 2, where B is
    // checked, B is unchecked. This also covers a load that sets Checked before GroupIndex, when
    // SetChecked had no group to clear.
    if (FChecked && FGroupIndex > 0 && ActionList()) {
        for (Integer i = 0; i < ActionList()->ActionCount(); ++i) {
            auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
            if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
        }
    }
    Change();
}

bool TCustomAction::Execute() {
    // Updating first lets OnUpdate enable or disable the action for the situation at this moment,
    // instead of relying on an older state.
    Update();
    if (!FEnabled) return false;
    // An action outside a group toggles. One that is already checked in a group stays checked,
    // like a radio button, so executing it again does not leave the group without a choice. The
    // change comes before the handlers run, so they see the new state.
    if (FAutoCheck && !(FChecked && FGroupIndex > 0)) SetChecked(!FChecked);
    return TContainedAction::Execute();
}

// The handler may change the text in place or refuse it. Without a handler the hint is shown as it
// stands.
bool TCustomAction::DoHint(String& HintStr) {
    bool canShow = true;
    if (OnHint) OnHint(HintStr, canShow);
    return canShow;
}

bool TCustomAction::Update() {
    bool handled = TContainedAction::Update();
    // Without any handler the action disables itself, and enables itself
    // again once it has one; an Enabled set by the program stays.
    if (!handled && FDisableIfNoHandler) {
        // FDisabledForNoHandler records that this rule, not the program, switched the action off.
        // If it was already disabled, the flag stays false and a later handler does not enable it.
        // When an OnUpdate handler exists, handled is true and the rule is passed over.
        if (!OnExecute) {
            if (FEnabled) {
                SetEnabled(false);
                FDisabledForNoHandler = true;
            }
        } else if (FDisabledForNoHandler) {
            FDisabledForNoHandler = false;
            SetEnabled(true);
        }
    }
    return handled;
}

// ---------------------------------------------------------------------------
// Action lists

TCustomActionList::~TCustomActionList() {
    // Each deleted action takes itself out of FActions through RemoveAction, which is what ends
    // the loop below. RemoveAction also tests csDestroying, so OnChange stays silent meanwhile.
    Destroying();
    // The list frees its actions, as the class library's does.
    while (!FActions.empty()) delete FActions.back();
}

// Expects an action that is in no list, as it does not look for duplicates; SetActionList removes
// it from its old list first. FreeNotification asks for the Notification call when the action is
// destroyed.
void TCustomActionList::AddAction(TContainedAction* Action) {
    FActions.push_back(Action);
    Action->FActionList = this;
    Action->FreeNotification(this);
    if (OnChange) OnChange(this);
}

// An action that is not in the list is ignored, so the removal may be requested by both the
// action's destructor and Notification.
void TCustomActionList::RemoveAction(TContainedAction* Action) {
    auto it = std::find(FActions.begin(), FActions.end(), Action);
    if (it == FActions.end()) return;
    FActions.erase(it);
    Action->FActionList = nullptr;
    if (OnChange && !ComponentState().Contains(csDestroying)) OnChange(this);
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
    // OnChange fires only if ReplaceLink returns true.
    if (!ReplaceLink(FImages, Value)) return;
    if (OnChange) OnChange(this);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (auto* action = dynamic_cast<TContainedAction*>(AComponent)) RemoveAction(action);
}

// Passes on the actions owned by Root, in list order. An action in this list that has another
// owner is left out.
void TCustomActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TContainedAction* a : FActions)
        if (a->Owner() == Root) Proc(a);
}

// Handled starts as false, so with no handler, or one that leaves it alone, the action goes on to
// its own OnExecute.
bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
    bool handled = false;
    if (OnExecute) OnExecute(Action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
    bool handled = false;
    if (OnUpdate) OnUpdate(Action, handled);
    return handled;
}

// The first action with this shortcut decides. If it is disabled or nobody handles it, the result
// is false and later actions with the same shortcut are not tried. The copy keeps the loop valid
// if updating an action changes the list.
bool TCustomActionList::DispatchShortCut(TShortCut AShortCut) {
    if (AShortCut == scNone) return false;
    for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) {
        auto* action = dynamic_cast<TCustomAction*>(a);
        if (!action || action->ShortCut() != AShortCut) continue;
        // Execute updates first; a disabled action leaves the key alone.
        return action->Execute();
    }
    return false;
}

bool TCustomActionList::IsShortCut(TMessage& Message) {
    // Keys pressed together with Alt arrive as WM_SYSKEYDOWN, so both messages count.
    if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN) return false;
    Word key = static_cast<Word>(Message.WParam & 0xFFFF);
    // Shift, Ctrl or Alt alone is not a shortcut. Held with another key they enter through the
    // shift state.
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return false;
    return DispatchShortCut(::kx::ShortCut(key, KeyDataToShiftState(Message.LParam)));
}

// ---------------------------------------------------------------------------
// Link of TCustomAction clients

bool TActionLink::IsCaptionLinked() { return CustomAction() != nullptr; }
// Without a closer rule, a link follows the action for each property as long as a TCustomAction is
// attached. Menu links narrow this by comparing values, and call these first so that
// CustomAction() is not null when they do.
bool TActionLink::IsCheckedLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsGroupIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHelpContextLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHintLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() { return CustomAction() != nullptr; }

// A menu item follows the action for a property while it still shows the
// action's value for it.
bool TMenuActionLink::IsCaptionLinked() {
    return TActionLink::IsCaptionLinked() && FItem->Caption() == CustomAction()->Caption();
}
bool TMenuActionLink::IsCheckedLinked() {
    return TActionLink::IsCheckedLinked() && FItem->Checked() == CustomAction()->Checked();
}
bool TMenuActionLink::IsEnabledLinked() {
    return TActionLink::IsEnabledLinked() && FItem->Enabled() == CustomAction()->Enabled();
}
bool TMenuActionLink::IsHelpContextLinked() {
    return TActionLink::IsHelpContextLinked() && FItem->HelpContext() == CustomAction()->HelpContext();
}
bool TMenuActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && FItem->Hint() == CustomAction()->Hint();
}
bool TMenuActionLink::IsGroupIndexLinked() {
    return TActionLink::IsGroupIndexLinked() && FItem->GroupIndex() == CustomAction()->GroupIndex();
}
bool TMenuActionLink::IsImageIndexLinked() {
    return TActionLink::IsImageIndexLinked() && FItem->ImageIndex() == CustomAction()->ImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() {
    return TActionLink::IsShortCutLinked() && FItem->ShortCut() == CustomAction()->ShortCut();
}
bool TMenuActionLink::IsVisibleLinked() {
    return TActionLink::IsVisibleLinked() && FItem->Visible() == CustomAction()->Visible();
}
// Here nothing is compared: an item with its own OnClick is not linked, one without is.
bool TMenuActionLink::IsOnExecuteLinked() { return !FItem->OnClick; }

// AutoCheck is passed on without a comparison, so the item takes the action's setting even if it
// had another.
void TMenuActionLink::SetAutoCheck(bool Value) {
    if (CustomAction()) FItem->SetAutoCheck(Value);
}
void TMenuActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked()) FItem->SetCaption(Value);
}
// An item whose check mark was changed on its own no longer matches the action and keeps its state
// until the two are equal again.
void TMenuActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) FItem->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FItem->SetEnabled(Value);
}
void TMenuActionLink::SetGroupIndex(Integer Value) {
    // The item stores its group in a byte, so other values are not passed on; 300 would turn into
    // 44. The item then keeps its old index and, since it differs from the action's 300, does not
    // follow later changes either.
    if (IsGroupIndexLinked() && Value >= 0 && Value <= 255) FItem->SetGroupIndex(static_cast<Byte>(Value));
}
void TMenuActionLink::SetHelpContext(Integer Value) {
    if (IsHelpContextLinked()) FItem->SetHelpContext(Value);
}
void TMenuActionLink::SetHint(const String& Value) {
    if (IsHintLinked()) FItem->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(Integer Value) {
    if (IsImageIndexLinked()) FItem->SetImageIndex(Value);
}
void TMenuActionLink::SetShortCut(TShortCut Value) {
    if (IsShortCutLinked()) FItem->SetShortCut(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FItem->SetVisible(Value);
}

// ---------------------------------------------------------------------------
// Published properties

KX_PUBLISHED(TContainedAction, Prop("Category", &TContainedAction::Category, &TContainedAction::SetCategory));

// Values read from a form go through the setters, so loading also pushes them to clients already
// linked and applies the rule of one checked action per group.
KX_PUBLISHED(TCustomAction,
             Prop("AutoCheck", &TCustomAction::AutoCheck, &TCustomAction::SetAutoCheck).Default(false),
             Prop("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption),
             Prop("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked).Default(false),
             Prop("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled).Default(true),
             Prop("GroupIndex", &TCustomAction::GroupIndex, &TCustomAction::SetGroupIndex).Default(0),
             Prop("HelpContext", &TCustomAction::HelpContext, &TCustomAction::SetHelpContext).Default(0),
             Prop("Hint", &TCustomAction::Hint, &TCustomAction::SetHint),
             Prop("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex).Default(-1),
             Prop("ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut).Default(0),
             Prop("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible).Default(true),
             Event("OnExecute", &TCustomAction::OnExecute),
             Event("OnUpdate", &TCustomAction::OnUpdate));

// Images is set through SetImages, so loading it can fire OnChange like a change at run time.
KX_PUBLISHED(TCustomActionList,
             Prop("Images", &TCustomActionList::Images, &TCustomActionList::SetImages),
             Event("OnExecute", &TCustomActionList::OnExecute),
             Event("OnUpdate", &TCustomActionList::OnUpdate));

} // namespace kx
