#include "excontrols/kxButtonGroup.h"

namespace kx {

// ---- TkxButtonGroupSite ----

TCollectionItemFactory TkxButtonGroupSite::GetButtonClass() const { return TCollection::FactoryOf<TkxGrpButtonItem>(); }

TkxGrpButtonItem* TkxButtonGroupSite::CreateButton() {
    TkxGrpButtonItems* items = Items();
    return static_cast<TkxGrpButtonItem*>(GetButtonClass()(items));
}

// ---- TkxGrpButtonItem ----

TkxGrpButtonItem::~TkxGrpButtonItem() {
    if (TkxButtonGroupSite* group = ButtonGroup()) group->ButtonFreed(this);
}

TkxGrpButtonItems* TkxGrpButtonItem::GetCollection() const { return dynamic_cast<TkxGrpButtonItems*>(Collection()); }

TkxButtonGroupSite* TkxGrpButtonItem::ButtonGroup() const {
    TkxGrpButtonItems* items = GetCollection();
    return items ? items->ButtonGroup() : nullptr;
}

TComponent* TkxGrpButtonItem::GetNotifyTarget() const {
    TkxButtonGroupSite* group = ButtonGroup();
    return group ? group->SiteComponent() : nullptr;
}

void TkxGrpButtonItem::ScrollIntoView() {
    if (TkxButtonGroupSite* group = ButtonGroup()) group->ScrollIntoView(Index());
}

// ---- TkxGrpButtonItems ----

namespace {
TCollectionItemFactory GroupButtonClassOf(const TkxButtonGroupSite* Group) {
    return Group ? Group->GetButtonClass() : TCollection::FactoryOf<TkxGrpButtonItem>();
}
} // namespace

TkxGrpButtonItems::TkxGrpButtonItems(TkxButtonGroupSite* ButtonGroup)
    : TCollection(GroupButtonClassOf(ButtonGroup), ButtonGroup ? ButtonGroup->SiteComponent() : nullptr),
      FButtonGroup(ButtonGroup) {}

TkxGrpButtonItems::~TkxGrpButtonItems() {
    // The group frees its items as it goes away: no notices reach it then.
    FButtonGroup = nullptr;
    BeginUpdate();
    while (Count() > 0) delete Items(Count() - 1);
}

TkxGrpButtonItem* TkxGrpButtonItems::AddItem(TkxGrpButtonItem* Item, Integer Index) {
    if (!Item) Item = FButtonGroup ? FButtonGroup->CreateButton() : Add();
    Item->SetCollection(this);
    if (Index < 0) Index = Count() - 1;
    Item->SetIndex(Index);
    return Item;
}

void TkxGrpButtonItems::BeginUpdate() {
    if (UpdateCount() == 0) {
        // A stale item index finds no item rather than a wrong one.
        Integer index = FButtonGroup ? FButtonGroup->ItemIndex() : -1;
        FOriginalID = index >= 0 && index < Count() ? Items(index)->ID() : -1;
    }
    TCollection::BeginUpdate();
}

void TkxGrpButtonItems::Update(TCollectionItem* Item) {
    if (!FButtonGroup || UpdateCount() > 0 || FButtonGroup->FIgnoreUpdate) return;
    if (Item) {
        FButtonGroup->UpdateButton(Item->Index());
        return;
    }
    TCollectionItem* original = FOriginalID == -1 ? nullptr : FindItemID(FOriginalID);
    if (!original) {
        FButtonGroup->FItemIndex = -1;
        FButtonGroup->FFocusIndex = -1;
    } else if (FButtonGroup->ButtonOptions().Contains(kxgboGroupStyle)) {
        FButtonGroup->FItemIndex = original->Index();
    }
    FButtonGroup->Resize();
    FButtonGroup->UpdateAllButtons();
}

} // namespace kx
