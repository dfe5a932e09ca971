// The push button ("BUTTON" with BS_PUSHBUTTON / BS_DEFPUSHBUTTON) and the
// class library's TButton over it.
//
// The window clicks on a release over itself after a press on it, or on
// Space, and tells its parent with WM_COMMAND BN_CLICKED. TButton adds the
// dialog keys: Enter clicks the default button (or the focused one),
// Escape the cancel button; a click sets the form's ModalResult to the
// button's, which ends a modal run.
#pragma once

#include "platform/controls/Controls.h"

namespace kx {

inline constexpr const char* WC_BUTTON = "BUTTON";
void InitButtonClass();

constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_TYPEMASK = 0x000F;

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;

constexpr UINT BST_PUSHED = 0x0004;
constexpr UINT BST_FOCUS = 0x0008;

constexpr WORD BN_CLICKED = 0;

class TButton : public TWinControl {
    KX_MESSAGE_MAP(TButton, TWinControl)

    explicit TButton(TComponent* AOwner);

    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    void Click() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CNCommand(TWMCommand& Message);
    void CMDialogKey(TWMKey& Message);
    void CMDialogChar(TWMKey& Message);
    void CMFocusChanged(TMessage& Message);

private:
    bool FDefault = false;
    bool FCancel = false;
    bool FActive = false; // answers Enter: the default button, or the focused one
    TModalResult FModalResult = mrNone;
};

} // namespace kx
