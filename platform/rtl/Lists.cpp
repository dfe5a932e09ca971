/*
 * Keeps an ordered array of untyped pointers and reports entries coming and going through Notify,
 * the hook on which ownership rests. TList's own Notify does nothing; TObjectList's deletes the
 * object when an entry is deleted and the list owns its objects. Null entries are allowed and
 * never reported. Methods change the array first and notify afterwards, so code run from Notify
 * sees the list in its new state.
 */
#include "platform/rtl/Lists.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"

namespace kx {

namespace {
constexpr const char* kIndexError = "List index out of bounds (%d)";
}

TList::~TList() { TList::Clear(); }

void TList::Error(const String& Msg, NativeInt Data) { throw EListError(Format(Msg, static_cast<Int64>(Data))); }

void* TList::Get(Integer Index) const {
    if (Index < 0 || Index >= Count()) Error(kIndexError, Index);
    return items_[static_cast<size_t>(Index)];
}

// Storing the pointer already held does nothing; otherwise an owning list would delete the object
// it goes on holding.
void TList::Put(Integer Index, void* Item) {
    if (Index < 0 || Index >= Count()) Error(kIndexError, Index);
    void* old = items_[static_cast<size_t>(Index)];
    if (old == Item) return;
    items_[static_cast<size_t>(Index)] = Item;
    if (old) Notify(old, lnDeleted);
    if (Item) Notify(Item, lnAdded);
}

Integer TList::Add(void* Item) {
    items_.push_back(Item);
    Integer index = Count() - 1;
    if (Item) Notify(Item, lnAdded);
    return index;
}

void TList::Insert(Integer Index, void* Item) {
    if (Index < 0 || Index > Count()) Error(kIndexError, Index);
    items_.insert(items_.begin() + Index, Item);
    if (Item) Notify(Item, lnAdded);
}

void TList::Delete(Integer Index) {
    if (Index < 0 || Index >= Count()) Error(kIndexError, Index);
    void* old = items_[static_cast<size_t>(Index)];
    // The entry goes before the notification, so an object's destructor that searches the list no
    // longer finds itself there.
    items_.erase(items_.begin() + Index);
    if (old) Notify(old, lnDeleted);
}

Integer TList::Remove(void* Item) {
    Integer i = IndexOf(Item);
    if (i >= 0) Delete(i);
    return i;
}

// Bypasses Delete so that Notify gets lnExtracted, which leaves the object alive for the caller
// even in an owning list.
void* TList::Extract(void* Item) {
    Integer i = IndexOf(Item);
    if (i < 0) return nullptr;
    void* found = items_[static_cast<size_t>(i)];
    items_.erase(items_.begin() + i);
    if (found) Notify(found, lnExtracted);
    return found;
}

void TList::Clear() {
    // One at a time from the end, so that an owned object whose destructor
    // removes other entries leaves the list consistent.
    while (!items_.empty()) Delete(Count() - 1);
    items_.shrink_to_fit();
}

void TList::Exchange(Integer Index1, Integer Index2) {
    if (Index1 < 0 || Index1 >= Count()) Error(kIndexError, Index1);
    if (Index2 < 0 || Index2 >= Count()) Error(kIndexError, Index2);
    std::swap(items_[static_cast<size_t>(Index1)], items_[static_cast<size_t>(Index2)]);
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex == NewIndex) return;
    if (NewIndex < 0 || NewIndex >= Count()) Error(kIndexError, NewIndex);
    if (CurIndex < 0 || CurIndex >= Count()) Error(kIndexError, CurIndex);
    void* item = items_[static_cast<size_t>(CurIndex)];
    items_.erase(items_.begin() + CurIndex);
    // NewIndex is the final position, counted after the removal: moving 0 to 2 in A, B, C, D gives
    // B, C, A, D.
    items_.insert(items_.begin() + NewIndex, item);
}

Integer TList::IndexOf(const void* Item) const {
    auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<Integer>(it - items_.begin());
}

void TList::Pack() { items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end()); }

void TList::Sort(TListSortCompare Compare) {
    if (!Compare) return;
    std::stable_sort(items_.begin(), items_.end(), [Compare](void* a, void* b) { return Compare(a, b) < 0; });
}

void TList::Assign(const TList& Source) {
    if (&Source == this) return;
    Clear();
    for (void* p : Source.items_) Add(p);
}

// Growing appends nulls without notification; shrinking deletes from the end, which frees owned
// objects.
void TList::SetCount(Integer NewCount) {
    if (NewCount < 0) Error("List count out of bounds (%d)", NewCount);
    if (NewCount > Count()) items_.resize(static_cast<size_t>(NewCount), nullptr);
    else
        while (Count() > NewCount) Delete(Count() - 1);
}

void TList::SetCapacity(Integer NewCapacity) {
    if (NewCapacity < Count()) Error("List capacity out of bounds (%d)", NewCapacity);
    if (NewCapacity > Capacity()) items_.reserve(static_cast<size_t>(NewCapacity));
}

void TList::Notify(void*, TListNotification) {}

// Clears while this class's Notify is still in force; in the base destructor the call would reach
// TList::Notify and owned objects would leak.
TObjectList::~TObjectList() { Clear(); }

void TObjectList::Notify(void* Ptr, TListNotification Action) {
    if (ownsObjects_ && Action == lnDeleted) delete static_cast<TObject*>(Ptr);
    TList::Notify(Ptr, Action);
}

} // namespace kx
