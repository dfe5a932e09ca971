// Collections: an owned, ordered list of items of one class, streamed as
// a property of its owner.
#pragma once

#include <functional>
#include <vector>

#include "platform/classes/Persistent.h"

namespace kx {

class TCollection;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
public:
    // Joins Collection (when given) at the end: Index is valid as soon as
    // the derived constructor runs.
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return collection_; }
    virtual void SetCollection(TCollection* Value);
    // -1 outside a collection.
    Integer Index() const;
    // Moves the item; the collection hears Update(nullptr).
    virtual void SetIndex(Integer Value);
    // Unique within the collection for its lifetime, never reused.
    Integer ID() const { return id_; }
    String DisplayName() const { return GetDisplayName(); }
    virtual void SetDisplayName(const String& Value);

    TPersistent* GetOwner() const override;
    String GetNamePath() const override;

protected:
    // The class name unless a descendant says otherwise.
    virtual String GetDisplayName() const { return ClassName(); }
    // Tells the collection (unless it is updating) about this item, or with
    // AllItems about all of them.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    Integer id_ = 0;
};

using TCollectionItemFactory = std::function<TCollectionItem*(TCollection* Collection)>;

class TCollection : public TPersistent {
public:
    // Items are made by Factory, which must construct them in the given
    // collection (new TMyItem(Collection)).
    explicit TCollection(TCollectionItemFactory Factory, TPersistent* AOwner = nullptr);
    ~TCollection() override;

    template <typename TItem>
    static TCollectionItemFactory FactoryOf() {
        return [](TCollection* c) -> TCollectionItem* { return new TItem(c); };
    }

    TCollectionItem* Add();
    // Adds an item and moves it to Index.
    TCollectionItem* Insert(Integer Index);
    void Delete(Integer Index);
    void Clear();
    Integer Count() const { return static_cast<Integer>(items_.size()); }
    // Raises EListError "List index out of bounds (N)".
    TCollectionItem* Items(Integer Index) const;
    void SetItems(Integer Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }
    TCollectionItem* FindItemID(Integer ID) const;

    virtual void BeginUpdate();
    virtual void EndUpdate();
    Integer UpdateCount() const { return updateCount_; }

    // Copies the items of another collection: Clear, then Add().Assign for
    // each of Source's items, inside one update.
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override { return owner_; }
    String GetNamePath() const override;
    // The name of the owner's property that holds this collection.
    String PropName() const;

protected:
    // Item null: everything changed. Called unless updating.
    virtual void Update(TCollectionItem* Item);
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
    // Update(nullptr) unless updating.
    void Changed();

private:
    friend class TCollectionItem;
    void insertItem(TCollectionItem* Item);
    void removeItem(TCollectionItem* Item);

    TCollectionItemFactory factory_;
    TPersistent* owner_;
    std::vector<TCollectionItem*> items_;
    Integer nextID_ = 0;
    Integer updateCount_ = 0;
};

// A collection whose items are all TItem: typed Add and Items.
template <typename TItem>
class TCollectionOf : public TCollection {
public:
    explicit TCollectionOf(TPersistent* AOwner = nullptr) : TCollection(FactoryOf<TItem>(), AOwner) {}
    TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
    TItem* Insert(Integer Index) { return static_cast<TItem*>(TCollection::Insert(Index)); }
    TItem* Items(Integer Index) const { return static_cast<TItem*>(TCollection::Items(Index)); }
};

} // namespace kx
