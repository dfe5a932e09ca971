// The class library's pointer list and owning object list.
#pragma once

#include <vector>

#include "platform/rtl/Object.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

namespace kx {

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Negative when Item1 sorts before Item2.
using TListSortCompare = Integer (*)(void* Item1, void* Item2);

class TList : public TObject {
public:
    TList() = default;
    // Clears through TList::Clear: a descendant whose Notify must see the
    // final removals clears in its own destructor, as TObjectList does.
    ~TList() override;

    Integer Add(void* Item);
    void Insert(Integer Index, void* Item);
    void Delete(Integer Index);
    // Deletes the first occurrence; returns its former index or -1.
    Integer Remove(void* Item);
    // Removes the first occurrence without deleting it (lnExtracted); returns it or null.
    void* Extract(void* Item);
    virtual void Clear();
    void Exchange(Integer Index1, Integer Index2);
    void Move(Integer CurIndex, Integer NewIndex);
    Integer IndexOf(const void* Item) const;
    void* First() const { return Get(0); }
    void* Last() const { return Get(Count() - 1); }
    // Removes the null entries.
    void Pack();
    void Sort(TListSortCompare Compare);
    void Assign(const TList& Source);

    Integer Count() const { return static_cast<Integer>(items_.size()); }
    // Growing adds nulls; shrinking deletes from the end.
    void SetCount(Integer NewCount);
    Integer Capacity() const { return static_cast<Integer>(items_.capacity()); }
    void SetCapacity(Integer NewCapacity);
    void* Items(Integer Index) const { return Get(Index); }
    void SetItems(Integer Index, void* Item) { Put(Index, Item); }
    void* operator[](Integer Index) const { return Get(Index); }
    void* const* List() const { return items_.data(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Raises EListError with Msg formatted with Data ("List index out of bounds (%d)").
    [[noreturn]] static void Error(const String& Msg, NativeInt Data);

protected:
    void* Get(Integer Index) const;
    void Put(Integer Index, void* Item);
    // Called after an item other than null was added, extracted or deleted.
    virtual void Notify(void* Ptr, TListNotification Action);

private:
    std::vector<void*> items_;
};

// A list of objects that, with OwnsObjects, frees the objects it deletes
// (not the ones it extracts).
class TObjectList : public TList {
public:
    explicit TObjectList(bool AOwnsObjects = true) : ownsObjects_(AOwnsObjects) {}
    ~TObjectList() override;

    bool OwnsObjects() const { return ownsObjects_; }
    void SetOwnsObjects(bool Value) { ownsObjects_ = Value; }

    Integer Add(TObject* AObject) { return TList::Add(AObject); }
    void Insert(Integer Index, TObject* AObject) { TList::Insert(Index, AObject); }
    Integer Remove(TObject* AObject) { return TList::Remove(AObject); }
    TObject* Extract(TObject* Item) { return static_cast<TObject*>(TList::Extract(Item)); }
    Integer IndexOf(const TObject* AObject) const { return TList::IndexOf(AObject); }
    TObject* First() const { return static_cast<TObject*>(TList::First()); }
    TObject* Last() const { return static_cast<TObject*>(TList::Last()); }
    TObject* Items(Integer Index) const { return static_cast<TObject*>(Get(Index)); }
    void SetItems(Integer Index, TObject* AObject) { Put(Index, AObject); }
    TObject* operator[](Integer Index) const { return Items(Index); }

protected:
    void Notify(void* Ptr, TListNotification Action) override;

private:
    bool ownsObjects_;
};

} // namespace kx
