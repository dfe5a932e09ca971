// Components: objects with an owner that frees them, a name unique among the
// owner's components, and notification when a linked component goes away.
#pragma once

#include <functional>
#include <vector>

#include "platform/classes/Persistent.h"

namespace kx {

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance
};
using TComponentState = TSet<TComponentStateFlag>;

enum TComponentStyleFlag { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleFlag>;

class TComponent;
using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    // Subscribers hear opRemove first, then the owned components are freed
    // (last created first), then the owner and its components hear opRemove.
    // A class whose own Notification override must see its owned components
    // go calls Destroying() and DestroyComponents() in its destructor.
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    Integer ComponentCount() const { return static_cast<Integer>(components_.size()); }
    // Raises EListError for an index out of range.
    TComponent* Components(Integer Index) const;
    // Position in the owner's list; -1 without an owner.
    Integer ComponentIndex() const;
    void SetComponentIndex(Integer Value);

    const String& Name() const { return name_; }
    // Raises EComponentError for an invalid identifier or a name another
    // component of the same owner already has.
    virtual void SetName(const String& NewName);
    NativeInt Tag() const { return tag_; }
    void SetTag(NativeInt Value) { tag_ = Value; }

    TComponentState ComponentState() const { return state_; }
    TComponentStyle ComponentStyle() const { return style_; }

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // By name without regard to case; null for an empty or unknown name.
    TComponent* FindComponent(const String& AName) const;
    void DestroyComponents();
    // Marks this component and what it owns as being destroyed.
    void Destroying();

    // Asks AComponent to tell this one (Notification opRemove) when it is
    // freed, and the other way round. Components of one owner already hear
    // of each other through the owner.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);
    // Points Link at Value and moves this component's free notification
    // from the old target to the new one; false when Link held Value.
    template <class T>
    bool ReplaceLink(T*& Link, T* Value) {
        if (Link == Value) return false;
        if (Link) Link->RemoveFreeNotification(this);
        Link = Value;
        if (Link) Link->FreeNotification(this);
        return true;
    }

    // Streaming hooks: the components written as children of this one, the
    // owner and parent of children read into it.
    virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent*) {}
    virtual void SetChildOrder(TComponent*, Integer) {}
    // The form's idle update visits every component it owns: one linked to
    // an action asks it to update its state (controls and menu items do).
    virtual void UpdateLinkedAction() {}
    virtual void ReadState(TReader& Reader);
    virtual void WriteState(TWriter& Writer);

    TPersistent* GetOwner() const override { return owner_; }
    String GetNamePath() const override { return name_; }

    void SetDesigning(bool Value, bool SetChildren = true);
    void SetAncestor(bool Value);
    void SetInline(bool Value);
    void SetSubComponent(bool Value);

    // Called once the component and its whole form file are read and all
    // links are resolved; clears csLoading.
    virtual void Loaded();

    // Delivered to a component's owner and, through the default
    // implementation, to every component it owns; also to subscribers.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

protected:
    virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
    virtual void ValidateInsert(TComponent*) {}
    virtual void Updating() { state_.Include(csUpdating); }
    virtual void Updated() { state_.Exclude(csUpdating); }
    void SetComponentStyle(TComponentStyle Value) { style_ = Value; }

private:
    friend class TReader;
    friend class TWriter;
    friend void GlobalFixupReferences();
    void insert(TComponent* AComponent);
    void remove(TComponent* AComponent);
    void removeFreeNotifications();

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    String name_;
    NativeInt tag_ = 0;
    TComponentState state_;
    TComponentStyle style_{csInheritable};
};

} // namespace kx
