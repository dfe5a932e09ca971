// The edits: the inner single-line edit every skinned edit is built on, its
// numeric variant (the inner edit of the spin edit and of a numeric combo
// box), and the skinned edit families above them.
#pragma once

#include <functional>
#include <memory>

#include "menus/SkinPopupMenu.h"
#include "platform/controls/Mask.h"
#include "platform/controls/StdCtrls.h"
#include "skindata/SkinData.h"

namespace kx {

using TkxOnEditCancelMode = std::function<void(TControl* C)>;

// What the edit commands of a context menu may do now.
struct TkxEditMenuState {
    bool CanUndo = false;
    bool HasSelection = false;
    bool ReadOnly = false;
    bool ClipboardHasText = false;
    bool AllSelected = false;
};

// The edit commands of a context menu, in the menu's order.
struct TkxEditMenuCommands {
    std::function<void()> Undo, Cut, Copy, Paste, Delete, SelectAll;
};

// Fills Menu with the standard edit items: Undo, -, Cut, Copy, Paste,
// Delete, -, Select All. Texts come from Strs (its text under each key,
// even an empty one) or, without it, from the library's defaults.
void BuildEditContextMenu(TkxSkinPopupMenu* Menu, const TkxResourceStrData* Strs, const TkxEditMenuState& State,
                          const TkxEditMenuCommands& Commands);
// Whether the clipboard holds text that is not empty.
bool ClipboardHasText();

// The single-line text box of the library's edits: a mask edit that can
// paint its own background under the system's text, double-buffered, shows
// a skinned context menu of the edit commands, keeps a read-only mode of its
// own under which the window keeps its editable look but refuses every
// edit from the user, and hands Enter and Escape to its form as dialog
// keys. The window is a multi-line one showing one line, so that a
// formatting rectangle can be set on it.
class TkxCustomEdit : public TCustomMaskEdit {
    KX_MESSAGE_MAP(TkxCustomEdit, TCustomMaskEdit)

    explicit TkxCustomEdit(TComponent* AOwner);
    ~TkxCustomEdit() override;

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool EditTransparent() const { return FEditTransparent; }
    void SetEditTransparent(bool Value);

    // Repaints the whole edit at once, double-buffered.
    virtual void DoPaint();
    // The same paint onto a device context of the caller's.
    virtual void DoPaint2(HDC DC);

    void CreateSysPopupMenu();
    // The context menu while it is open (built on demand), else null.
    TkxSkinPopupMenu* SysPopupMenu() const { return FSysPopupMenu; }

    void DoUndo();
    void DoCut();
    void DoCopy();
    void DoPaste();
    void DoDelete();
    void DoSelectAll();

    TkxOnEditCancelMode OnEditCancelMode;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Change() override;
    // Paints Width x Height (or the client size) through the two messages.
    void PaintBuffered(HDC Target, Integer W, Integer H, bool Caret);
    // The application's main form for an MDI child, else the parent form.
    TCustomForm* MenuForm() const;

    void WMPaint(TWMPaint& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void CNCtlColor(TMessage& Message);
    void WMChar(TWMKey& Message);
    void WMKeyDown(TWMKey& Message);
    void WMEditCommand(TMessage& Message);
    void WMContextMenu(TWMContextMenu& Message);
    void WMAfterDispatch(TMessage& Message);
    void CMCancelMode(TMessage& Message);
    void WMSetFont(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMLButtonDown(TMessage& Message);

    bool FStopDraw = false;

private:
    // Marks the window so that its own editing refuses the user's edits.
    void ApplyReadOnly();

    bool FReadOnly = false;
    bool FEditTransparent = false;
    TkxSkinPopupMenu* FSysPopupMenu = nullptr;
};

// The numeric inner edit: only the characters of a number, Up and Down (and
// the wheel) as OnUpClick and OnDownClick.
class TkxSkinNumEdit : public TkxCustomEdit {
    KX_MESSAGE_MAP(TkxSkinNumEdit, TkxCustomEdit)

    explicit TkxSkinNumEdit(TComponent* AOwner);

    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
    virtual bool IsValidChar(char Key);

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    // The number may have a fractional part.
    bool Float = false;

protected:
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WMMouseWheel(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);

private:
    bool FEditorEnabled = true;
};

} // namespace kx
