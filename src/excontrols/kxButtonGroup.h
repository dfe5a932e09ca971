// The button group's items: a flat collection of button items that finds
// the group's selected item again by its collection ID after the items
// were reordered under an update.
#pragma once

#include "excontrols/kxCategoryButtons.h"

namespace kx {

enum TkxGrpButtonOption { kxgboAllowReorder, kxgboFullSize, kxgboGroupStyle, gboShowCaptions };
using TkxGrpButtonOptions = TSet<TkxGrpButtonOption>;

class TkxGrpButtonItem;
class TkxGrpButtonItems;

// What the item collection needs of the group that shows it; the group
// forgets an item as it is freed.
class TkxButtonGroupSite {
public:
    virtual ~TkxButtonGroupSite() = default;

    // The group as a component: streaming owner and the target of the
    // actions' free notification.
    virtual TComponent* SiteComponent() = 0;
    virtual TCollectionItemFactory GetButtonClass() const;
    virtual TkxGrpButtonItems* Items() const = 0;
    // A new item of GetButtonClass in the group's collection.
    virtual TkxGrpButtonItem* CreateButton();
    virtual TkxGrpButtonOptions ButtonOptions() const = 0;
    virtual void UpdateButton(Integer Index) = 0;
    virtual void Resize() = 0;
    virtual void UpdateAllButtons() = 0;
    virtual void ScrollIntoView(Integer Index) = 0;
    virtual void ButtonFreed(TkxGrpButtonItem* Button) = 0;

    Integer ItemIndex() const { return FItemIndex; }

    Integer FItemIndex = -1;
    Integer FFocusIndex = -1;
    bool FIgnoreUpdate = false;
};

class TkxGrpButtonItem : public TkxBaseButtonItem {
public:
    explicit TkxGrpButtonItem(TCollection* Collection) : TkxBaseButtonItem(Collection) {}
    ~TkxGrpButtonItem() override;

    TkxButtonGroupSite* ButtonGroup() const;
    TkxGrpButtonItems* GetCollection() const;
    void SetCollection(TCollection* Value) override { TkxBaseButtonItem::SetCollection(Value); }
    void ScrollIntoView() override;

protected:
    TComponent* GetNotifyTarget() const override;
};

class TkxGrpButtonItems : public TCollection {
public:
    explicit TkxGrpButtonItems(TkxButtonGroupSite* ButtonGroup);
    // Frees the items while the collection can still tell the group.
    ~TkxGrpButtonItems() override;

    TkxGrpButtonItem* Add() { return static_cast<TkxGrpButtonItem*>(TCollection::Add()); }
    TkxGrpButtonItem* AddItem(TkxGrpButtonItem* Item, Integer Index);
    TkxGrpButtonItem* Insert(Integer Index) { return AddItem(nullptr, Index); }
    TkxGrpButtonItem* Items(Integer Index) const { return static_cast<TkxGrpButtonItem*>(TCollection::Items(Index)); }
    TkxButtonGroupSite* ButtonGroup() const { return FButtonGroup; }
    void BeginUpdate() override;

    // The ID of the item at the group's item index when the outermost
    // update began; -1 for none.
    Integer FOriginalID = -1;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TkxButtonGroupSite* FButtonGroup;
};

} // namespace kx
