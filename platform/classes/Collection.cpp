/*
 * Keeps an ordered list of items that the collection owns, with the link between item and
 * collection held on both sides. Joining and leaving go through insertItem and removeItem, which
 * keep the list and the item's pointer in step, call Notify and then report the change. Update is
 * held back while updateCount_ is above zero, so a batch between BeginUpdate and EndUpdate reports
 * once. Deleting an item is enough to take it out of its collection.
 */
#include "platform/classes/Collection.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/Scope.h"

namespace kx {

namespace {
[[noreturn]] void listIndexError(Integer Index) {
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}
} // namespace

// Joins the collection from the base constructor, so Notify and Update run before a descendant's
// constructor body has.
TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() {
    if (collection_) collection_->removeItem(this);
    RemoveFixupReferences(this);
}

// Passing null detaches the item, and whoever detached it must then delete it.
void TCollectionItem::SetCollection(TCollection* Value) {
    if (collection_ == Value) return;
    if (collection_) collection_->removeItem(this);
    if (Value) Value->insertItem(this);
}

Integer TCollectionItem::Index() const {
    if (!collection_) return -1;
    auto& items = collection_->items_;
    return static_cast<Integer>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(Integer Value) {
    Integer cur = Index();
    if (cur < 0 || cur == Value) return;
    auto& items = collection_->items_;
    if (Value < 0 || Value >= static_cast<Integer>(items.size())) listIndexError(Value);
    items.erase(items.begin() + cur);
    // Value is the final position, counted after the removal: in A, B, C, moving A to 2 leaves B,
    // C and inserts at the end, giving B, C, A.
    items.insert(items.begin() + Value, this);
    Changed(true);
}

void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

String TCollectionItem::GetNamePath() const {
    if (!collection_) return ClassName();
    return collection_->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

void TCollectionItem::Changed(bool AllItems) {
    // Update receives null when the whole list is affected, otherwise the one item that changed.
    if (collection_ && collection_->updateCount_ == 0) collection_->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TCollectionItemFactory Factory, TPersistent* AOwner)
    : factory_(std::move(Factory)), owner_(AOwner) {}

// Each delete shortens the list, because the item's destructor calls removeItem; the loop relies
// on that to end.
TCollection::~TCollection() {
    // No change notices while going away: descendants are already gone.
    updateCount_ = 1;
    while (!items_.empty()) delete items_.back();
}

void TCollection::insertItem(TCollectionItem* Item) {
    items_.push_back(Item);
    Item->collection_ = this;
    // IDs count upwards and are not reused after a removal. An item moved to another collection
    // gets a new one there.
    Item->id_ = nextID_++;
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::removeItem(TCollectionItem* Item) {
    Notify(Item, cnExtracting);
    auto it = std::find(items_.begin(), items_.end(), Item);
    if (it != items_.end()) items_.erase(it);
    Item->collection_ = nullptr;
    Changed();
}

TCollectionItem* TCollection::Add() {
    if (!factory_) throw EInvalidOperation("The collection has no item class");
    TCollectionItem* item = factory_(this);
    // An item constructed with this collection has already joined it; this covers a factory that
    // ignored its argument.
    if (item && item->collection_ != this) item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(Integer Index) {
    // Index may equal Count, which appends. The check precedes Add so that a bad index leaves no
    // stray item behind.
    if (Index < 0 || Index > Count()) listIndexError(Index);
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(Integer Index) {
    TCollectionItem* item = Items(Index);
    // Sent while the item is still whole; its destructor then sends cnExtracting. Clear sends only
    // the latter.
    Notify(item, cnDeleting);
    delete item;
}

void TCollection::Clear() {
    if (items_.empty()) return;
    BeginUpdate();
    TScopeExit updated([&] { EndUpdate(); });
    while (!items_.empty()) delete items_.back();
}

TCollectionItem* TCollection::Items(Integer Index) const {
    if (Index < 0 || Index >= Count()) listIndexError(Index);
    return items_[static_cast<size_t>(Index)];
}

TCollectionItem* TCollection::FindItemID(Integer ID) const {
    for (TCollectionItem* item : items_)
        if (item->id_ == ID) return item;
    return nullptr;
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
    // An unmatched call cannot take the count below zero, but it still triggers an Update.
    if (updateCount_ > 0) --updateCount_;
    Changed();
}

void TCollection::Changed() {
    if (updateCount_ == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TCollection*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Clearing first would destroy the very items to be copied.
    if (source == this) return;
    BeginUpdate();
    TScopeExit updated([&] { EndUpdate(); });
    Clear();
    // New items come from this collection's own factory and take only their contents from the
    // source. Clear nests inside the outer BeginUpdate, so the whole copy ends in one Update.
    for (TCollectionItem* item : source->items_) Add()->Assign(item);
}

String TCollection::PropName() const {
    if (!owner_) return {};
    // The collection does not store its property name, so it looks for the owner's published
    // property that currently holds it.
    for (const TPropInfo* p : GetPropList(owner_))
        if (p->Kind == pkCollection && p->GetObj(owner_) == this) return p->Name;
    return {};
}

String TCollection::GetNamePath() const {
    String result = ClassName();
    if (!owner_) return result;
    String path = owner_->GetNamePath();
    String prop = PropName();
    // Without both an owner path and a property name the class name stands in; with Form1 and
    // Columns the result is Form1.Columns, and an item adds its index, as in Form1.Columns[2].
    if (path.empty() || prop.empty()) return result;
    return path + "." + prop;
}

} // namespace kx
