/*
 * Models what a category-button bar shows: categories that each own a collection of buttons, and
 * buttons whose caption, hint, image and click handler can follow an action. A change that shows
 * calls Changed, and the owning collection's Update then asks the site to repaint one button or to
 * lay itself out again. Action values arrive by two paths: ActionChange copies the whole set,
 * while the action link passes on one value at a time and only if the item still matches the
 * action. A button finds its site by walking through its collection, category and categories, and
 * a gap in that chain gives null. Destructors walk the same chain to report freed objects, so they
 * depend on the owners still being alive and of their full type.
 */
#include "excontrols/kxCategoryButtons.h"

#include "platform/classes/Properties.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

// The Stored predicates answer false while a value still equals its action's, so only values that
// differ from the action, or have none, count as the item's own.
KX_PUBLISHED(TkxBaseButtonItem,
    Prop("Action", &TkxBaseButtonItem::GetAction, &TkxBaseButtonItem::SetAction),
    Prop("Caption", &TkxBaseButtonItem::Caption, &TkxBaseButtonItem::SetCaption)
        .Stored(&TkxBaseButtonItem::IsCaptionStored),
    Prop("Hint", &TkxBaseButtonItem::Hint, &TkxBaseButtonItem::SetHint).Stored(&TkxBaseButtonItem::IsHintStored),
    Prop("ImageIndex", &TkxBaseButtonItem::ImageIndex, &TkxBaseButtonItem::SetImageIndex)
        .Stored(&TkxBaseButtonItem::IsImageIndexStored),
    Event("OnClick", &TkxBaseButtonItem::OnClick).Stored(&TkxBaseButtonItem::IsOnClickStored));
KX_PUBLISHED(TkxButtonCategory,
    Prop("Caption", &TkxButtonCategory::Caption, &TkxButtonCategory::SetCaption),
    Prop("Collapsed", &TkxButtonCategory::Collapsed, &TkxButtonCategory::SetCollapsed).Default(false),
    Prop("Items", &TkxButtonCategory::Items, &TkxButtonCategory::SetItems));

namespace {
// Two event routines are the same when both are unassigned or both hold a
// callable of one type: a copied handler keeps its target's type.
bool SameEvent(const TNotifyEvent& A, const TNotifyEvent& B) {
    // With just one side assigned this gives false, and target_type is compared only when both
    // hold a callable.
    if (!A || !B) return !A && !B;
    return A.target_type() == B.target_type();
}
} // namespace

// ---- TkxBaseButtonItem ----

TkxBaseButtonItem::TkxBaseButtonItem(TCollection* Collection) : TCollectionItem(Collection) {}

TkxBaseButtonItem::~TkxBaseButtonItem() = default;

// Caption and image go through their setters so that the change is announced; the hint and the
// application's data are plain copies. Both items then point at the same FData and share
// FInterfaceData. The action link and OnClick stay as they were.
void TkxBaseButtonItem::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TkxBaseButtonItem*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    SetCaption(source->FCaption);
    SetImageIndex(source->FImageIndex);
    FHint = source->FHint;
    FData = source->FData;
    FInterfaceData = source->FInterfaceData;
}

String TkxBaseButtonItem::GetDisplayName() const {
    return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption;
}

void TkxBaseButtonItem::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    // False means that only this item changed: the button collection's Update gets the item and
    // repaints it without a new layout.
    Changed(false);
}

void TkxBaseButtonItem::SetImageIndex(Integer Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Changed(false);
}

TBasicAction* TkxBaseButtonItem::GetAction() const { return FActionLink ? FActionLink->Action() : nullptr; }

TkxButtonItemActionLinkClass TkxBaseButtonItem::GetActionLinkClass() const {
    return [](TkxBaseButtonItem* Client) { return new TkxButtonItemActionLink(Client); };
}

// Null drops the link but keeps the values already copied from the action. Otherwise one link is
// made on first use and kept for later actions.
void TkxBaseButtonItem::SetAction(TBasicAction* Value) {
    if (!Value) {
        FActionLink.reset();
        return;
    }
    if (!FActionLink) FActionLink.reset(GetActionLinkClass()(this));
    FActionLink->SetAction(Value);
    FActionLink->OnChange = [this](TObject* Sender) { DoActionChange(Sender); };
    // While the action is still loading, only unset values are filled in. An item captioned
    // "Start" keeps that caption against a loading action's "Open", but takes "Open" from one that
    // is already loaded.
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
    // The site's component is told when the action is destroyed; an item without a site has nobody
    // to register.
    if (TComponent* target = GetNotifyTarget()) Value->FreeNotification(target);
}

void TkxBaseButtonItem::DoActionChange(TObject* Sender) {
    // A change reported by anything but the current action is ignored.
    if (Sender == GetAction()) ActionChange(Sender, false);
}

// Unset means an empty caption or hint, an image index of -1 or no OnClick. With CheckDefaults
// off, all four are overwritten. A Sender that is not a TCustomAction has none of these values to
// give and changes nothing.
void TkxBaseButtonItem::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    if (!CheckDefaults || FCaption.empty()) SetCaption(action->Caption());
    if (!CheckDefaults || FHint.empty()) FHint = action->Hint();
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(action->ImageIndex());
    if (!CheckDefaults || !OnClick) OnClick = action->OnExecute;
}

bool TkxBaseButtonItem::IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
bool TkxBaseButtonItem::IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TkxBaseButtonItem::IsImageIndexStored() const { return !FActionLink || !FActionLink->IsImageIndexLinked(); }
bool TkxBaseButtonItem::IsOnClickStored() const { return !FActionLink || !FActionLink->IsOnExecuteLinked(); }

// ---- TkxButtonItemActionLink ----

bool TkxButtonItemActionLink::IsCaptionLinked() {
    // The base class's answer comes first, so the captions are compared only once it has said yes.
    return TActionLink::IsCaptionLinked() && FClient->Caption() == CustomAction()->Caption();
}

bool TkxButtonItemActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && FClient->Hint() == CustomAction()->Hint();
}

bool TkxButtonItemActionLink::IsImageIndexLinked() {
    return TActionLink::IsImageIndexLinked() && FClient->ImageIndex() == CustomAction()->ImageIndex();
}

bool TkxButtonItemActionLink::IsOnExecuteLinked() {
    return TActionLink::IsOnExecuteLinked() && FAction && SameEvent(FClient->OnClick, FAction->OnExecute);
}

void TkxButtonItemActionLink::SetCaption(const String& Value) {
    // The link test compares the item with the action's present caption, so this must run before
    // the action takes Value. With both at "Open", a new "Close" is followed; an item changed to
    // "Go" no longer matches and keeps its text.
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TkxButtonItemActionLink::SetHint(const String& Value) {
    if (IsHintLinked()) FClient->FHint = Value;
}

void TkxButtonItemActionLink::SetImageIndex(Integer Value) {
    if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}

void TkxButtonItemActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) FClient->OnClick = Value;
}

bool TkxButtonItemActionLink::DoShowHint(String& HintStr) {
    if (TCustomAction* action = CustomAction()) action->DoHint(HintStr);
    return true;
}

// ---- TkxCategoryButtonsSite ----

TCollectionItemFactory TkxCategoryButtonsSite::GetButtonItemClass() const {
    return TCollection::FactoryOf<TkxButtonItem>();
}

TCollectionItemFactory TkxCategoryButtonsSite::GetButtonCategoryClass() const {
    return TCollection::FactoryOf<TkxButtonCategory>();
}

// ---- TkxButtonItem ----

TkxButtonItem::~TkxButtonItem() {
    // This body runs before the base destructors, while the item can still reach its site through
    // its collection.
    if (TkxCategoryButtonsSite* bar = Site()) bar->ButtonFreed(this);
}

TkxButtonCategory* TkxButtonItem::GetCategory() const {
    auto* buttons = dynamic_cast<TkxButtonCollection*>(Collection());
    return buttons ? buttons->Category() : nullptr;
}

TkxCategoryButtonsSite* TkxButtonItem::Site() const {
    TkxButtonCategory* category = GetCategory();
    TkxButtonCategories* categories = category ? category->GetCategories() : nullptr;
    return categories ? categories->ButtonGroup() : nullptr;
}

TkxSkinCategoryButtons* TkxButtonItem::ButtonGroup() const {
    return dynamic_cast<TkxSkinCategoryButtons*>(Site());
}

TComponent* TkxButtonItem::GetNotifyTarget() const {
    TkxCategoryButtonsSite* bar = Site();
    return bar ? bar->SiteComponent() : nullptr;
}

void TkxButtonItem::ScrollIntoView() {
    if (TkxCategoryButtonsSite* bar = Site()) bar->ScrollIntoView(this);
}

// ---- TkxButtonCollection ----

namespace {
TkxCategoryButtonsSite* BarOf(const TkxButtonCategory* Category) {
    TkxButtonCategories* categories = Category ? Category->GetCategories() : nullptr;
    return categories ? categories->ButtonGroup() : nullptr;
}

// Runs while the category is still being constructed; its base part is complete by then, so its
// collection can already be asked for the bar.
TCollectionItemFactory ButtonClassOf(const TkxButtonCategory* Category) {
    TkxCategoryButtonsSite* bar = BarOf(Category);
    return bar ? bar->GetButtonItemClass() : TCollection::FactoryOf<TkxButtonItem>();
}
} // namespace

TkxButtonCollection::TkxButtonCollection(TkxButtonCategory* ACategory)
    : TkxButtonItemCollection(ButtonClassOf(ACategory), ACategory), FCategory(ACategory) {}

TkxButtonCollection::~TkxButtonCollection() {
    // Holds UpdateCount above zero, so Update asks for no layout while the buttons go. They are
    // freed here and not in the base destructor because GetCategory's cast to TkxButtonCollection
    // fails once this destructor has finished, and ButtonFreed would not be called.
    BeginUpdate();
    while (Count() > 0) delete Items(Count() - 1);
}

void TkxButtonCollection::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    TkxCategoryButtonsSite* bar = BarOf(FCategory);
    if (!bar || UpdateCount() > 0 || bar->FIgnoreUpdate) return;
    // While the categories are in a batch of their own, a button change asks for nothing here;
    // their Update lays out the whole bar.
    if (TkxButtonCategories* categories = FCategory->GetCategories(); categories->UpdateCount() > 0) return;
    // A single button needs only a repaint; null stands for a change to the collection as a whole,
    // which can move other buttons.
    if (Item) {
        bar->UpdateButton(static_cast<TkxButtonItem*>(Item));
    } else {
        bar->Resize();
        bar->UpdateAllButtons();
    }
}

// ---- TkxButtonCategory ----

TkxButtonCategory::TkxButtonCategory(TCollection* Collection)
    : TCollectionItem(Collection), FItems(std::make_unique<TkxButtonCollection>(this)) {
    // The collection told of the new item before it was a category; now
    // that it is one, the bar lays it out.
    Changed(true);
}

TkxButtonCategory::~TkxButtonCategory() {
    if (TkxCategoryButtonsSite* bar = BarOf(this)) {
        TkxButtonItem* selected = bar->SelectedItem();
        // The selection is cleared while the selected button still exists, and only if it belongs
        // to this category.
        if (selected && selected->Collection() == FItems.get()) bar->SetSelectedItem(nullptr);
    }
    // Freed by hand so that the site hears of each button before it hears of the category. reset
    // clears the pointer before deleting, so Items() is already null during those ButtonFreed
    // calls.
    FItems.reset();
    if (TkxCategoryButtonsSite* bar = BarOf(this)) bar->CategoryFreed(this);
}

void TkxButtonCategory::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TkxButtonCategory*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    SetCaption(source->FCaption);
    // Goes through the setter, so a differing state also fires OnCategoryCollapase.
    SetCollapsed(source->FCollapsed);
    FData = source->FData;
    FInterfaceData = source->FInterfaceData;
}

String TkxButtonCategory::GetDisplayName() const {
    return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption;
}

TkxButtonCategories* TkxButtonCategory::GetCategories() const {
    return dynamic_cast<TkxButtonCategories*>(Collection());
}

// Gives the first button whose caption matches without regard to case, or -1.
Integer TkxButtonCategory::IndexOf(const String& Caption) const {
    for (Integer i = 0; i < FItems->Count(); ++i)
        if (SameText(FItems->Items(i)->Caption(), Caption)) return i;
    return -1;
}

void TkxButtonCategory::ScrollIntoView() {
    if (TkxCategoryButtonsSite* bar = BarOf(this)) bar->ScrollIntoView(this);
}

void TkxButtonCategory::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Changed(false);
}

void TkxButtonCategory::SetCollapsed(bool Value) {
    if (FCollapsed == Value) return;
    FCollapsed = Value;
    // Folding alters the room the category takes, so the whole bar is concerned. The event comes
    // afterwards, for opening as well as for closing.
    Changed(true);
    TkxCategoryButtonsSite* bar = BarOf(this);
    if (bar && bar->OnCategoryCollapase) bar->OnCategoryCollapase(bar->SiteComponent(), this);
}

// Also reached through AddItem: a category inserted before the end is first appended and then
// moved, so it fires OnReorderCategory too. One added at the end already has its index and returns
// at once.
void TkxButtonCategory::SetIndex(Integer Value) {
    if (Value == Index()) return;
    TkxButtonCategories* categories = GetCategories();
    // Read before the move, since afterwards Value holds this category. With A, B, C and A moved
    // to 2, the target is C and the order becomes B, C, A. Value must be a valid index.
    TkxButtonCategory* target = categories ? categories->Items(Value) : nullptr;
    TCollectionItem::SetIndex(Value);
    ScrollIntoView();
    TkxCategoryButtonsSite* bar = BarOf(this);
    if (bar && bar->OnReorderCategory) bar->OnReorderCategory(bar->SiteComponent(), this, target);
}

// ---- TkxButtonCategories ----

namespace {
TCollectionItemFactory CategoryClassOf(const TkxCategoryButtonsSite* Bar) {
    return Bar ? Bar->GetButtonCategoryClass() : TCollection::FactoryOf<TkxButtonCategory>();
}
} // namespace

TkxButtonCategories::TkxButtonCategories(TkxCategoryButtonsSite* ButtonGroup)
    : TkxButtonItemCollection(CategoryClassOf(ButtonGroup), ButtonGroup ? ButtonGroup->SiteComponent() : nullptr),
      FButtonGroup(ButtonGroup) {}

// Once this body ends, GetCategories' cast no longer finds a TkxButtonCategories, so categories
// freed by the base destructor reach no site and call nothing on it.
TkxButtonCategories::~TkxButtonCategories() { FButtonGroup = nullptr; }

Integer TkxButtonCategories::IndexOf(const String& Caption) const {
    for (Integer i = 0; i < Count(); ++i)
        if (SameText(Items(i)->Caption(), Caption)) return i;
    return -1;
}

void TkxButtonCategories::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (!FButtonGroup || UpdateCount() > 0 || FButtonGroup->FIgnoreUpdate) return;
    // A category still being made (its collection told of it from the
    // item's own construction) is not one yet: its constructor tells again.
    for (Integer i = 0; i < Count(); ++i)
        if (!dynamic_cast<TkxButtonCategory*>(TCollection::Items(i))) return;
    // Unlike the button collection, this lays out everything even for a single Item, because a
    // category that changes can shift those after it.
    FButtonGroup->Resize();
    FButtonGroup->UpdateAllButtons();
}

} // namespace kx
