// The skin components a form skinner re-skins together with its form
// (TkxSkinComponent and the frame skinner TkxSkinFrame), and the table of
// skinned control classes that the skin change reaches by class.
#pragma once

#include "platform/classes/Component.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataLink.h"

namespace kx {

// ---------------------------------------------------------------------------
// Skinned control classes reached by class. The skin change on a form and
// the frame skinner re-skin a control through the first class it belongs
// to, in an order of their own. The controls of the edit, list and tab unit
// and of the extended unit stand above the forms, so their class entries are
// filled by those units when they are linked in (RegisterSkinWalkClass from
// their unit's start-up); until then an entry is empty and matches nothing.

enum TkxSkinWalkClass {
    kxwcGraphicSkinControl,
    kxwcSkinControl,
    kxwcPageControl,
    kxwcTabControl,
    kxwcCustomEdit,
    kxwcMemo,
    kxwcMemo2,
    kxwcLinkLabel,
    kxwcButtonLabel,
    kxwcStdLabel,
    kxwcTextLabel,
    kxwcCustomTreeView,
    kxwcCustomListView,
    kxwcHeaderControl,
    kxwcControlBar,
    kxwcSplitter,
    kxwcBevel,
    kxwcRichEdit,
    kxwcCoolBar,
    kxwcClassCount
};

// What the skin change does with a control of one class. Each member is set
// exactly when the class is known.
struct TkxSkinWalkHook {
    bool (*Is)(TControl* C) = nullptr;
    // The skin data the control holds (its FSD).
    TkxSkinData* (*SkinData)(TControl* C) = nullptr;
    void (*ChangeSkinData)(TControl* C) = nullptr;
    // Stores the link and re-skins as the class's own setter does.
    void (*SetSkinData)(TControl* C, TkxSkinData* Value) = nullptr;
};

// The hook of a class T with SkinData(), SetSkinData(Value) and ChangeSkinData().
template <class T>
TkxSkinWalkHook SkinWalkHookOf() {
    TkxSkinWalkHook h;
    h.Is = [](TControl* C) { return dynamic_cast<T*>(C) != nullptr; };
    h.SkinData = [](TControl* C) -> TkxSkinData* { return static_cast<T*>(C)->SkinData(); };
    h.ChangeSkinData = [](TControl* C) { static_cast<T*>(C)->ChangeSkinData(); };
    h.SetSkinData = [](TControl* C, TkxSkinData* Value) { static_cast<T*>(C)->SetSkinData(Value); };
    return h;
}

// Fills the entry of a class and returns what it held before.
TkxSkinWalkHook RegisterSkinWalkClass(TkxSkinWalkClass Class, const TkxSkinWalkHook& Hook);
const TkxSkinWalkHook& SkinWalkClass(TkxSkinWalkClass Class);
// The first class of Order (a list of classes) that C belongs to, or null.
const TkxSkinWalkHook* FindSkinWalkClass(TControl* C, const TkxSkinWalkClass* Order, size_t Count);

// ---------------------------------------------------------------------------

// Base of the non-visual components that a form skinner re-skins with its
// form: it hears of every skin change the form hears of.
class TkxSkinComponent : public TComponent {
public:
    explicit TkxSkinComponent(TComponent* AOwner) : TComponent(AOwner) {}

    TkxSkinData* SkinData() const { return FSkinData; }
    virtual void SetSkinData(TkxSkinData* Value);
    // A skin this form uses is about to change.
    virtual void BeforeChangeSkinData() {}
    // A skin changed, whatever skin data sent it.
    virtual void ChangeSkinData() {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool Designing() const { return ComponentState().Contains(csDesigning); }

    TkxSkinDataLink FSkinData{this};
};

// Dropped on a frame, it makes the frame look like part of a skinned form:
// the frame's background comes from the form skin of SkinData, and the
// skinned controls on the frame take CtrlsSkinData. With any owner other
// than a frame it does nothing.
class TkxSkinFrame : public TkxSkinComponent {
public:
    explicit TkxSkinFrame(TComponent* AOwner);
    ~TkxSkinFrame() override;

    bool DrawBackground() const { return FDrawBackground; }
    void SetDrawBackground(bool Value) { FDrawBackground = Value; }
    TkxSkinData* CtrlsSkinData() const { return FCtrlsSkinData; }
    void SetCtrlsSkinData(TkxSkinData* Value);
    // The frame's background is painted only when the frame is erased, so
    // a new look asks for an erase.
    void SetSkinData(TkxSkinData* Value) override;

    // Hands CtrlsSkinData to every skinned control WC owns.
    void UpdateSkinCtrls(TWinControl* WC);
    void NewWndProc(TMessage& Message);
    void PaintBG(HDC DC);
    void ChangeSkinData() override;
    void CheckControlsBackground();

    TFrame* Frame() const { return FFrame; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TFrame* FFrame = nullptr;
    TWindowProcHook OldWindowProc;
    bool FDrawBackground = true;
    TkxSkinDataLink FCtrlsSkinData{this};
};

} // namespace kx
