// Actions: one command object whose caption, check mark, enabled state,
// image, hint, visibility and short cut are mirrored by every linked client
// (menu items, controls), and whose Execute runs the command.
#pragma once

#include <functional>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/controls/Menus.h"

namespace kx {

class TBasicAction;
class TCustomActionList;
class TCustomImageList;

// Joins a client to an action. The client's link subclass answers the
// Set* calls by changing the client, and IsXLinked says whether the client
// still follows the action for that property.
class TBasicActionLink : public TObject {
public:
    explicit TBasicActionLink(TObject* AClient) : FClient(AClient) {}
    ~TBasicActionLink() override;

    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* Value);
    TObject* Client() const { return FClient; }
    virtual bool Execute(TComponent* AComponent = nullptr);
    virtual bool Update();
    TNotifyEvent OnChange;

protected:
    friend class TBasicAction;
    virtual void Change();
    virtual bool IsOnExecuteLinked() { return true; }
    virtual void SetOnExecute(const TNotifyEvent&) {}

    TBasicAction* FAction = nullptr;
    TObject* FClient;
};

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
    ~TBasicAction() override;

    // Runs OnExecute (through the action list and the application first);
    // false when nobody handled it.
    virtual bool Execute();
    // Runs OnUpdate (through the action list and the application first).
    virtual bool Update();
    virtual bool HandlesTarget(TObject*) { return false; }
    TComponent* ActionComponent() const { return FActionComponent; }
    void SetActionComponent(TComponent* Value) { FActionComponent = Value; }
    Integer ClientCount() const { return static_cast<Integer>(FClients.size()); }
    TBasicActionLink* Clients(Integer Index) const { return FClients.at(static_cast<size_t>(Index)); }

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;
    void SetOnExecute(const TNotifyEvent& Value);

protected:
    friend class TBasicActionLink;
    virtual void Change();
    void Notification(TComponent* AComponent, TOperation Operation) override;
    std::vector<TBasicActionLink*> FClients;
    TComponent* FActionComponent = nullptr;
    TNotifyEvent FOnChange;
};

class TContainedAction : public TBasicAction {
public:
    explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
    ~TContainedAction() override;

    TCustomActionList* ActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* Value);
    Integer Index() const;
    const String& Category() const { return FCategory; }
    void SetCategory(const String& Value) { FCategory = Value; }
    bool Execute() override;
    bool Update() override;
    // Form files store actions as children of their list.
    bool HasParent() const override { return FActionList != nullptr; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void ReadState(TReader& Reader) override;

private:
    friend class TCustomActionList;
    TCustomActionList* FActionList = nullptr;
    String FCategory;
};

using THintEvent = std::function<void(String& HintStr, bool& CanShow)>;

class TCustomAction : public TContainedAction {
public:
    explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    Integer HelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    // Unless DisableIfNoHandler is off, an action without OnExecute (and no
    // list or application handler) is disabled on update.
    bool DisableIfNoHandler() const { return FDisableIfNoHandler; }
    void SetDisableIfNoHandler(bool Value) { FDisableIfNoHandler = Value; }
    bool Execute() override;
    bool Update() override;
    // Lets OnHint reword the hint a client is about to show; false when
    // the handler says the hint is not to be shown.
    virtual bool DoHint(String& HintStr);

    THintEvent OnHint;

private:
    String FCaption;
    String FHint;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FAutoCheck = false;
    bool FDisableIfNoHandler = true;
    bool FChecking = false;
    bool FDisabledForNoHandler = false;
    Integer FHelpContext = 0;
    Integer FImageIndex = -1;
    Integer FGroupIndex = 0;
    TShortCut FShortCut = 0;
};

class TAction : public TCustomAction {
public:
    explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
};

using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public TComponent {
public:
    explicit TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TCustomActionList() override;

    Integer ActionCount() const { return static_cast<Integer>(FActions.size()); }
    TContainedAction* Actions(Integer Index) const { return FActions.at(static_cast<size_t>(Index)); }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // Runs OnExecute / OnUpdate of the list; true when it handled the action.
    virtual bool ExecuteAction(TBasicAction* Action);
    virtual bool UpdateAction(TBasicAction* Action);
    // Executes the enabled action with the key message's short cut.
    virtual bool IsShortCut(TMessage& Message);
    bool DispatchShortCut(TShortCut AShortCut);

    TActionEvent OnExecute;
    TActionEvent OnUpdate;
    TNotifyEvent OnChange;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TContainedAction;
    void AddAction(TContainedAction* Action);
    void RemoveAction(TContainedAction* Action);
    std::vector<TContainedAction*> FActions;
    TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
public:
    explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
};

// The link of clients that show the TCustomAction properties.
class TActionLink : public TBasicActionLink {
public:
    using TBasicActionLink::TBasicActionLink;

    virtual bool IsCaptionLinked();
    virtual bool IsCheckedLinked();
    virtual bool IsEnabledLinked();
    virtual bool IsGroupIndexLinked();
    virtual bool IsHelpContextLinked();
    virtual bool IsHintLinked();
    virtual bool IsImageIndexLinked();
    virtual bool IsShortCutLinked();
    virtual bool IsVisibleLinked();

    virtual void SetAutoCheck(bool) {}
    virtual void SetCaption(const String&) {}
    virtual void SetChecked(bool) {}
    virtual void SetEnabled(bool) {}
    virtual void SetGroupIndex(Integer) {}
    virtual void SetHelpContext(Integer) {}
    virtual void SetHint(const String&) {}
    virtual void SetImageIndex(Integer) {}
    virtual void SetShortCut(TShortCut) {}
    virtual void SetVisible(bool) {}

protected:
    TCustomAction* CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }
};

class TMenuActionLink : public TActionLink {
public:
    explicit TMenuActionLink(TMenuItem* AClient) : TActionLink(AClient), FItem(AClient) {}

    bool IsCaptionLinked() override;
    bool IsCheckedLinked() override;
    bool IsEnabledLinked() override;
    bool IsHelpContextLinked() override;
    bool IsHintLinked() override;
    bool IsGroupIndexLinked() override;
    bool IsImageIndexLinked() override;
    bool IsShortCutLinked() override;
    bool IsVisibleLinked() override;
    bool IsOnExecuteLinked() override;

    void SetAutoCheck(bool Value) override;
    void SetCaption(const String& Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetGroupIndex(Integer Value) override;
    void SetHelpContext(Integer Value) override;
    void SetHint(const String& Value) override;
    void SetImageIndex(Integer Value) override;
    void SetShortCut(TShortCut Value) override;
    void SetVisible(bool Value) override;

private:
    TMenuItem* FItem;
};

} // namespace kx
