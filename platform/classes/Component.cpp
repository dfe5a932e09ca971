#include "platform/classes/Component.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"

namespace kx {

namespace {
[[noreturn]] void listIndexError(Integer Index) {
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}
} // namespace

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    Destroying();
    removeFreeNotifications();
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
    RemoveFixupReferences(this);
    RemoveGlobalRoot(this);
}

TComponent* TComponent::Components(Integer Index) const {
    if (Index < 0 || Index >= ComponentCount()) listIndexError(Index);
    return components_[static_cast<size_t>(Index)];
}

Integer TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    auto& list = owner_->components_;
    return static_cast<Integer>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(Integer Value) {
    if (!owner_) return;
    auto& list = owner_->components_;
    Integer cur = ComponentIndex();
    Integer count = static_cast<Integer>(list.size());
    Value = std::clamp(Value, 0, count - 1);
    if (cur == Value) return;
    list.erase(list.begin() + cur);
    list.insert(list.begin() + Value, this);
}

void TComponent::SetName(const String& NewName) {
    if (name_ == NewName) return;
    if (!NewName.empty() && !IsValidName(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    if (owner_) owner_->ValidateRename(this, name_, NewName);
    else ValidateRename(nullptr, name_, NewName);
    name_ = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
    if (AComponent && !SameName(CurName, NewName) && AComponent->owner_ == this) {
        TComponent* other = FindComponent(NewName);
        if (other && other != AComponent) throw EComponentError("A component named " + NewName + " already exists");
    }
}

void TComponent::insert(TComponent* AComponent) {
    components_.push_back(AComponent);
    AComponent->owner_ = this;
}

namespace {
// Drops C from List, looking from the back: teardown frees the last created
// first and unlinks the latest links first, so the match is found at once
// and the erase moves nothing.
bool dropFromBack(std::vector<TComponent*>& List, TComponent* C) {
    auto it = std::find(List.rbegin(), List.rend(), C);
    if (it == List.rend()) return false;
    List.erase(std::next(it).base());
    return true;
}
} // namespace

void TComponent::remove(TComponent* AComponent) {
    AComponent->owner_ = nullptr;
    dropFromBack(components_, AComponent);
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    if (AComponent->owner_ == this) return;
    ValidateInsert(AComponent);
    ValidateRename(AComponent, String(), AComponent->name_);
    // ValidateRename only checks components already owned by this one.
    if (!AComponent->name_.empty() && FindComponent(AComponent->name_))
        throw EComponentError("A component named " + AComponent->name_ + " already exists");
    if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
    insert(AComponent);
    if (state_.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->owner_ != this) return;
    Notification(AComponent, opRemove);
    remove(AComponent);
}

TComponent* TComponent::FindComponent(const String& AName) const {
    if (AName.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameName(c->name_, AName)) return c;
    return nullptr;
}

void TComponent::DestroyComponents() {
    // All of them are going: none should act on a sibling's removal as if
    // it were staying.
    for (TComponent* c : components_) c->Destroying();
    while (!components_.empty()) {
        TComponent* instance = components_.back();
        // Components that never asked for notification leave quietly; the
        // others are announced to the remaining ones through Notification.
        if (instance->state_.Contains(csFreeNotification)) RemoveComponent(instance);
        else remove(instance);
        delete instance;
    }
}

void TComponent::Destroying() {
    if (state_.Contains(csDestroying)) return;
    state_.Include(csDestroying);
    for (TComponent* c : components_) c->Destroying();
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    if (!owner_ || AComponent->owner_ != owner_) {
        // The link stands in both lists or in neither: the shorter one says
        // which. A skin data or image list many components subscribe to has a
        // long list, each subscriber a short one.
        const auto& mine = freeNotifies_;
        const auto& theirs = AComponent->freeNotifies_;
        const bool linked = mine.size() <= theirs.size()
                                ? std::find(mine.rbegin(), mine.rend(), AComponent) != mine.rend()
                                : std::find(theirs.rbegin(), theirs.rend(), this) != theirs.rend();
        if (!linked) {
            freeNotifies_.push_back(AComponent);
            AComponent->freeNotifies_.push_back(this);
            AComponent->state_.Include(csFreeNotification);
        }
    }
    state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent || freeNotifies_.empty()) return;
    if (dropFromBack(freeNotifies_, AComponent)) dropFromBack(AComponent->freeNotifies_, this);
}

void TComponent::removeFreeNotifications() {
    while (!freeNotifies_.empty()) {
        TComponent* subscriber = freeNotifies_.back();
        // Unlink both ways before telling, so an override that does not call
        // the inherited Notification cannot stall this loop.
        RemoveFreeNotification(subscriber);
        subscriber->Notification(this, opRemove);
    }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    // Every component of an owner hears of every sibling that comes or goes,
    // so this runs once per pair: it must stay free of list walks.
    if (Operation == opRemove && AComponent && !freeNotifies_.empty()) RemoveFreeNotification(AComponent);
    // Backwards, tolerating components that leave during the broadcast.
    size_t i = components_.size();
    while (i > 0) {
        --i;
        components_[i]->Notification(AComponent, Operation);
        if (i > components_.size()) i = components_.size();
    }
}

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // A plain component streams, as root, the components it owns that live
    // on no parent; visual parents list their own children.
    if (Root != this) return;
    for (TComponent* c : std::vector<TComponent*>(components_))
        if (!c->HasParent()) Proc(c);
}

void TComponent::ReadState(TReader& Reader) { Reader.ReadData(this); }

void TComponent::WriteState(TWriter& Writer) { Writer.WriteData(this); }

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value) state_.Include(csDesigning);
    else state_.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* c : components_) c->SetDesigning(Value, true);
}

void TComponent::SetAncestor(bool Value) {
    if (Value) state_.Include(csAncestor);
    else state_.Exclude(csAncestor);
    for (TComponent* c : components_) c->SetAncestor(Value);
}

void TComponent::SetInline(bool Value) {
    if (Value) state_.Include(csInline);
    else state_.Exclude(csInline);
}

void TComponent::SetSubComponent(bool Value) {
    if (Value) style_.Include(csSubComponent);
    else style_.Exclude(csSubComponent);
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

KX_PUBLISHED(TComponent,
             Prop("Name", &TComponent::Name, &TComponent::SetName).Stored(false),
             Prop("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0));

} // namespace kx
