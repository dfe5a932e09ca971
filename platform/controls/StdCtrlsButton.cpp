// The push button's window class and TButton.
#include "platform/controls/StdCtrlsButton.h"

#include "platform/controls/ComCtrlsViewsInternal.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"

namespace kx {

using namespace views;

namespace {

// What the window procedure remembers for one button. The style is read from the window on each
// call, so BM_SETSTYLE has no copy here to keep in step.
struct TButtonWnd {
    HWND Hwnd = nullptr;
    HFONT Font = nullptr;
    bool Pushed = false;  // drawn pressed
    bool Tracking = false; // the mouse button went down on it
    bool SpaceDown = false;
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(Hwnd, GWL_STYLE)); }
    bool IsDefault() const { return (Style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }
};

// One table for the buttons of this window class: WM_NCCREATE adds an entry and WM_NCDESTROY
// removes it.
TStateTable<TButtonWnd>& buttons() {
    static TStateTable<TButtonWnd> table;
    return table;
}

void SetPushed(TButtonWnd* s, bool v) {
    // Mouse moves call this repeatedly while tracking; only a real change causes a repaint.
    if (s->Pushed == v) return;
    s->Pushed = v;
    InvalidateRect(s->Hwnd, nullptr, TRUE);
}

// Sends synchronously, so the parent's handler may destroy the button before this returns. Callers
// make it their last step and do not touch the state afterwards.
void Clicked(HWND h) {
    if (HWND parent = GetParent(h))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(h)), BN_CLICKED),
                    reinterpret_cast<LPARAM>(h));
}

void Paint(TButtonWnd* s, HDC given) {
    PAINTSTRUCT ps;
    HWND h = s->Hwnd;
    // A DC handed in through wParam belongs to the sender; BeginPaint and EndPaint are used as a
    // pair only when there is none.
    HDC dc = given ? given : BeginPaint(h, &ps);
    if (!dc) return;
    RECT r{};
    GetClientRect(h, &r);
    const bool focused = GetFocus() == h;
    if (s->IsDefault() || focused) {
        // The default button's extra black frame.
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FrameRect(dc, &r, black);
        // The face, text and focus rectangle are laid out inside the frame, so they shrink by a
        // pixel on each side when it is shown.
        InflateRect(r, -1, -1);
    }
    RECT face = r;
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (s->Pushed ? DFCS_PUSHED : 0));
    RECT text = r;
    if (s->Pushed) text = text.Offset(1, 1);
    HGDIOBJ old = SelectObject(dc, ViewFont(s->Font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawText(dc, GetWindowTextString(h), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    if (focused) {
        RECT f = r;
        InflateRect(f, -3, -3);
        DrawFocusRect(dc, &f);
    }
    if (!given) EndPaint(h, &ps);
}

LRESULT ButtonWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        buttons().Create(h);
        return DefWindowProc(h, msg, wParam, lParam);
    }
    TButtonWnd* s = buttons().Find(h);
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no state and get the
    // default handling.
    if (!s) return DefWindowProc(h, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        buttons().Destroy(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETFONT:
        s->Font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->Font);
    // Reports the background as erased; Paint covers it, and skipping the erase avoids flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: Paint(s, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_SETTEXT: {
        // The default procedure stores the text, which Paint reads back from the window, so it has
        // to run before the repaint.
        const LRESULT r = DefWindowProc(h, msg, wParam, lParam);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
    case WM_SETFOCUS:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        // Forgets a held space bar, so its release after the focus has returned does not click.
        s->SpaceDown = false;
        SetPushed(s, false);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE: return DLGC_BUTTON | (s->IsDefault() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as a double click; treating it as a
    // press keeps fast clicking from losing every other click.
    case WM_LBUTTONDBLCLK:
        SetFocus(h);
        // SetFocus runs other windows' handlers, which may destroy this button, so the state is
        // looked up again before use.
        if (!(s = buttons().Find(h))) return 0;
        // With the capture, moves and the release arrive here even when the mouse is outside the
        // button.
        SetCapture(h);
        s->Tracking = true;
        SetPushed(s, true);
        return 0;
    case WM_MOUSEMOVE:
        if (s->Tracking) {
            RECT r{};
            GetClientRect(h, &r);
            // Pushed follows the mouse in and out of the client area, and so decides whether the
            // release counts as a click.
            SetPushed(s, PtInRect(r, Point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->Tracking) {
            // Pushed is read before it is reset. Tracking is cleared before ReleaseCapture, which
            // itself sends WM_CAPTURECHANGED; that branch then has nothing to undo.
            const bool click = s->Pushed;
            s->Tracking = false;
            SetPushed(s, false);
            if (GetCapture() == h) ReleaseCapture();
            if (click) Clicked(h);
        }
        return 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        // Ends the press without a click. For WM_CAPTURECHANGED lParam is the window gaining the
        // capture, so a repeated capture by this button does not count as a loss.
        if (reinterpret_cast<HWND>(lParam) != h && s->Tracking) {
            s->Tracking = false;
            SetPushed(s, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            s->SpaceDown = true;
            SetPushed(s, true);
        }
        return 0;
    case WM_KEYUP:
        // SpaceDown ensures the key went down while this button had the focus; a space pressed
        // elsewhere and released here does nothing.
        if (wParam == VK_SPACE && s->SpaceDown) {
            s->SpaceDown = false;
            SetPushed(s, false);
            Clicked(h);
        }
        return 0;
    case BM_CLICK: Clicked(h); return 0;
    case BM_GETSTATE: return (s->Pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(s, wParam != 0); return 0;
    case BM_SETSTYLE:
        // Replaces only the type bits, so the window's other style flags survive a switch between
        // default and plain.
        SetWindowLongPtr(h, GWL_STYLE, static_cast<LONG_PTR>((s->Style() & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (LOWORD(lParam)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

void InitButtonClass() {
    WNDCLASS existing;
    // CreateParams calls this for each button; a class that already exists under the name is used
    // as it is.
    if (GetClassInfo(nullptr, WC_BUTTON, &existing)) return;
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ButtonWndProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_BUTTON;
    RegisterClass(&wc);
}

KX_BEGIN_MESSAGE_MAP(TButton)
KX_MESSAGE(CN_COMMAND, CNCommand)
KX_MESSAGE(CM_DIALOGKEY, CMDialogKey)
KX_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
KX_MESSAGE(CM_FOCUSCHANGED, CMFocusChanged)
KX_END_MESSAGE_MAP

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    // Assigns the whole set, so styles put there by the base class are not kept.
    SetControlStyle({csSetCaption, csDoubleClicks});
    SetBounds(Left(), Top(), 75, 25);
    SetTabStop(true);
}

void TButton::CreateParams(TCreateParams& Params) {
    // The class must be registered before CreateSubClass refers to it.
    InitButtonClass();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_BUTTON);
    // Uses FActive, not FDefault, so a window created again while another button has the focus
    // does not take the default frame.
    Params.Style |= FActive ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool Value) {
    if (FDefault == Value) return;
    FDefault = Value;
    // Takes effect at once; the next CMFocusChanged works FActive out again from the focus.
    FActive = Value;
    if (HandleAllocated()) SendMessage(FHandle, BM_SETSTYLE, FActive ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
}

void TButton::Click() {
    // Set before the inherited Click, so code that runs from there can still change the result and
    // keep the form open.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TWinControl::Click();
}

void TButton::CNCommand(TWMCommand& Message) {
    if (Message.NotifyCode() == BN_CLICKED) Click();
}

void TButton::CMDialogKey(TWMKey& Message) {
    const Word key = Message.CharCode();
    // Tests FActive, so a focused Cancel button takes Enter from the default OK button. Any Shift,
    // Ctrl or Alt held down leaves the key to the inherited handling.
    if (((key == VK_RETURN && FActive) || (key == VK_ESCAPE && FCancel)) &&
        KeyDataToShiftState(Message.KeyData()).Empty() && CanFocus()) {
        Click();
        Message.Result() = 1;
        return;
    }
    InheritedMessage<TButton>(Message.Message);
}

void TButton::CMDialogChar(TWMKey& Message) {
    if (IsAccel(Message.CharCode(), Caption()) && CanFocus()) {
        Click();
        Message.Result() = 1;
        return;
    }
    InheritedMessage<TButton>(Message.Message);
}

// Enter belongs to the focused button while a button has the focus, to the
// default one otherwise.
void TButton::CMFocusChanged(TMessage& Message) {
    auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
    // With OK as the default, focus on Cancel makes Cancel active and OK inactive; focus moving to
    // an edit, or to nothing, fails the cast and gives each button its FDefault back.
    const bool active = dynamic_cast<TButton*>(focused) ? focused == this : FDefault;
    if (active != FActive) {
        FActive = active;
        if (HandleAllocated()) SendMessage(FHandle, BM_SETSTYLE, FActive ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
    }
    InheritedMessage<TButton>(Message);
}

KX_PUBLISHED(TButton,
             Prop("Default", &TButton::Default, &TButton::SetDefault).Default(false),
             Prop("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false),
             Prop("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0));

KX_REGISTER_CLASSES(TButton)

} // namespace kx
