// The button item model shared by the category-button bar and the button
// group: button items that follow an action, the bar's categories each
// holding a collection of buttons, and the drawing state handed to the
// bars' owner-draw events. Every change reaches the bar through the
// collections' Update, so the bar only re-lays itself out and repaints.
#pragma once

#include <functional>
#include <memory>

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/controls/ActnList.h"

namespace kx {

enum TkxButtonDrawStateFlag {
    kxbdsSelected,
    kxbdsHot,
    kxbdsFocused,
    kxbdsDown,
    kxbdsDragged,
    kxbdsInsertLeft,
    kxbdsInsertTop,
    kxbdsInsertRight,
    kxbdsInsertBottom
};
using TkxButtonDrawState = TSet<TkxButtonDrawStateFlag>;

class TkxBaseButtonItem;
class TkxButtonItem;
class TkxButtonCategory;
class TkxButtonCategories;
class TkxButtonItemActionLink;

using TkxButtonItemActionLinkClass = std::function<TkxButtonItemActionLink*(TkxBaseButtonItem* Client)>;

class TkxBaseButtonItem : public TCollectionItem {
public:
    explicit TkxBaseButtonItem(TCollection* Collection);
    ~TkxBaseButtonItem() override;

    void Assign(TPersistent* Source) override;

    TBasicAction* GetAction() const;
    void SetAction(TBasicAction* Value);
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    TkxButtonItemActionLink* ActionLink() const { return FActionLink.get(); }

    bool IsCaptionStored() const;
    bool IsHintStored() const;
    bool IsImageIndexStored() const;
    bool IsOnClickStored() const;

    // The application's own; the library never reads them.
    void* FData = nullptr;
    std::shared_ptr<void> FInterfaceData;
    TNotifyEvent OnClick;

protected:
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    // The component that hears when the action goes away.
    virtual TComponent* GetNotifyTarget() const = 0;
    virtual TkxButtonItemActionLinkClass GetActionLinkClass() const;
    virtual void ScrollIntoView() = 0;
    String GetDisplayName() const override;

private:
    friend class TkxButtonItemActionLink;
    void DoActionChange(TObject* Sender);

    std::unique_ptr<TkxButtonItemActionLink> FActionLink;
    Integer FImageIndex = -1;
    String FCaption;
    String FHint;
};

class TkxButtonItemActionLink : public TActionLink {
public:
    explicit TkxButtonItemActionLink(TkxBaseButtonItem* AClient) : TActionLink(AClient), FClient(AClient) {}

    bool IsCaptionLinked() override;
    bool IsHintLinked() override;
    bool IsImageIndexLinked() override;
    bool IsOnExecuteLinked() override;
    void SetCaption(const String& Value) override;
    void SetHint(const String& Value) override;
    void SetImageIndex(Integer Value) override;
    void SetOnExecute(const TNotifyEvent& Value) override;
    // Lets a custom action reword the hint the bar is about to show.
    virtual bool DoShowHint(String& HintStr);

protected:
    TkxBaseButtonItem* FClient;
};

using TkxCategoryReorderEvent =
    std::function<void(TObject* Sender, TkxButtonCategory* SourceCategory, TkxButtonCategory* TargetCategory)>;
using TkxCategoryCollapseEvent = std::function<void(TObject* Sender, TkxButtonCategory* Category)>;

// What the category model needs of the bar that shows it. The bar hears
// every change through these and forgets buttons and categories as they
// are freed, so that none of its hot, pressed, focused or dragged
// references outlives its object.
class TkxCategoryButtonsSite {
public:
    virtual ~TkxCategoryButtonsSite() = default;

    // The bar as a component: event sender, streaming owner and the target
    // of the actions' free notification.
    virtual TComponent* SiteComponent() = 0;
    virtual TCollectionItemFactory GetButtonItemClass() const;
    virtual TCollectionItemFactory GetButtonCategoryClass() const;
    virtual void UpdateButton(TkxButtonItem* Button) = 0;
    virtual void Resize() = 0;
    virtual void UpdateAllButtons() = 0;
    virtual TkxButtonItem* SelectedItem() const = 0;
    virtual void SetSelectedItem(TkxButtonItem* Value) = 0;
    virtual void ScrollIntoView(TkxButtonCategory* Category) = 0;
    virtual void ScrollIntoView(TkxButtonItem* Button) = 0;
    virtual void ButtonFreed(TkxButtonItem* Button) = 0;
    virtual void CategoryFreed(TkxButtonCategory* Category) = 0;
    virtual TkxButtonCategories* Categories() const = 0;

    bool FIgnoreUpdate = false;
    TkxCategoryCollapseEvent OnCategoryCollapase;
    TkxCategoryReorderEvent OnReorderCategory;
};

class TkxButtonCollection;

class TkxButtonItem : public TkxBaseButtonItem {
public:
    explicit TkxButtonItem(TCollection* Collection) : TkxBaseButtonItem(Collection) {}
    ~TkxButtonItem() override;

    TkxCategoryButtonsSite* ButtonGroup() const;
    TkxButtonCategory* GetCategory() const;
    void ScrollIntoView() override;

protected:
    TComponent* GetNotifyTarget() const override;
};

class TkxButtonCollection : public TCollection {
public:
    explicit TkxButtonCollection(TkxButtonCategory* ACategory);
    // Frees the buttons while the collection can still tell the bar.
    ~TkxButtonCollection() override;

    TkxButtonItem* Add() { return static_cast<TkxButtonItem*>(TCollection::Add()); }
    TkxButtonItem* AddItem(TkxButtonItem* Item, Integer Index);
    TkxButtonItem* Insert(Integer Index) { return AddItem(nullptr, Index); }
    TkxButtonItem* Items(Integer Index) const { return static_cast<TkxButtonItem*>(TCollection::Items(Index)); }
    TkxButtonCategory* Category() const { return FCategory; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TkxButtonCategory* FCategory;
};

class TkxButtonCategory : public TCollectionItem {
public:
    explicit TkxButtonCategory(TCollection* Collection);
    ~TkxButtonCategory() override;

    void Assign(TPersistent* Source) override;
    void SetIndex(Integer Value) override;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    bool Collapsed() const { return FCollapsed; }
    void SetCollapsed(bool Value);
    TkxButtonCollection* Items() const { return FItems.get(); }
    void SetItems(TkxButtonCollection* Value) { FItems->Assign(Value); }
    TkxButtonCategories* GetCategories() const;
    Integer IndexOf(const String& Caption) const;
    void ScrollIntoView();

    // Written by the bar's layout: the category's first pixel and the one
    // after its last along the flow, unscrolled.
    Integer FStart = 0;
    Integer FEnd = 0;
    void* FData = nullptr;
    std::shared_ptr<void> FInterfaceData;

protected:
    String GetDisplayName() const override;

private:
    String FCaption;
    bool FCollapsed = false;
    std::unique_ptr<TkxButtonCollection> FItems;
};

class TkxButtonCategories : public TCollection {
public:
    explicit TkxButtonCategories(TkxCategoryButtonsSite* ButtonGroup);
    // The bar frees its categories as it goes away: nothing reaches it then.
    ~TkxButtonCategories() override;

    TkxButtonCategory* Add() { return static_cast<TkxButtonCategory*>(TCollection::Add()); }
    TkxButtonCategory* AddItem(TkxButtonCategory* Item, Integer Index);
    TkxButtonCategory* Insert(Integer Index) { return AddItem(nullptr, Index); }
    TkxButtonCategory* Items(Integer Index) const {
        return static_cast<TkxButtonCategory*>(TCollection::Items(Index));
    }
    Integer IndexOf(const String& Caption) const;
    TkxCategoryButtonsSite* ButtonGroup() const { return FButtonGroup; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TkxCategoryButtonsSite* FButtonGroup;
};

} // namespace kx
