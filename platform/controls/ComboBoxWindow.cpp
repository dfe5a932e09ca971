// The combo box's window class.
//
// The client holds the selection field and, for the drop-down styles, the
// button at the right. The list is a "ComboLBox" window: a child below the
// field for CBS_SIMPLE, else a pop-up that opens below the combo box (above
// it when the monitor's work area ends first) with room for the minimum
// visible count of items, and that holds the capture while it is open. It
// closes taking the highlighted item on a release over it, Enter, F4 or
// Alt+Up / Alt+Down, and without on Escape, a press anywhere else, a lost
// capture, WM_CANCELMODE or the focus leaving the combo box.
//
// The notices to the parent (WM_COMMAND): CBN_DROPDOWN before the list
// opens; CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP, then
// CBN_SELCHANGE when the selection changed, as it closes; CBN_SELCHANGE at
// once for a change by the keys or the wheel while it is closed;
// CBN_EDITUPDATE and CBN_EDITCHANGE for the edit's changes.
#include "platform/controls/ListBoxInternal.h"

#include <algorithm>

#include "platform/controls/ComCtrlsViewsInternal.h"
#include "platform/controls/EditControl.h"
#include "platform/gdi/Text.h"

namespace kx {

using namespace views;
using namespace lists;

namespace {

constexpr int kEditId = 1001;
constexpr int kListId = 1000;
// Width in pixels of the drop-down button; Button() measures it back from the client's right edge.
constexpr int kButton = 17;

// The state of one combo box window, kept in combos() under its handle. A message sent to the
// parent, the edit or the list can end in the combo box being destroyed, and this state with it,
// so code that goes on after such a call looks the pointer up again by the handle.
struct TComboWnd {
    HWND Hwnd = nullptr;
    HWND Edit = nullptr;
    HWND List = nullptr;
    // True from Drop() until Close(). Close() does nothing while it is false, which keeps a nested
    // close from sending the notices twice.
    bool Dropped = false;
    bool Pressed = false;
    // Set when the combo box itself takes the focus. With an edit child WM_SETFOCUS hands the
    // focus on and returns first, so this stays false there.
    bool Focused = false;
    bool ExtendedUI = false;
    HFONT Font = nullptr;
    // Height asked for the selection field. It shapes the field of a simple combo box; for the
    // drop-down styles Field() follows the client height instead.
    int FieldH = 13;
    // Set once CB_SETITEMHEIGHT gives a field height, so that a later WM_SETFONT does not replace
    // it with the font's line height.
    bool FieldHSet = false;
    // The most rows DropHeight() makes room for; a shorter list gets a shorter window.
    int MinVisible = 30;
    // Least width of the open list. DropRect() takes the larger of this and the combo box's width,
    // so 0 means as wide as the combo box.
    int DroppedWidth = 0;
    // The selection when the list opened: Close() puts it back on a cancel and compares with it to
    // decide whether CBN_SELCHANGE is due.
    int OldSel = -1;
    String OldText; // the edit's, put back when the list closes cancelled

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(Hwnd, GWL_STYLE)); }
    DWORD Kind() const { return Style() & 3; }
    bool Simple() const { return Kind() == CBS_SIMPLE; }
    bool DropList() const { return Kind() == CBS_DROPDOWNLIST; }
    RECT Client() const {
        RECT r{};
        GetClientRect(Hwnd, &r);
        return r;
    }
    // A simple combo box has no button and gets an empty rectangle at the right edge, which no
    // point can hit.
    RECT Button() const {
        const RECT c = Client();
        if (Simple()) return {c.Right, 0, c.Right, 0};
        return {c.Right - kButton, 0, c.Right, c.Bottom};
    }
    // In client coordinates. A drop-down 120 wide and 21 high has its button from 103, so the
    // field is 2, 2, 102, 19. A simple one with FieldH 13 has a field from 2 down to 17, or to the
    // client's bottom if that comes first.
    RECT Field() const {
        const RECT c = Client();
        if (Simple()) return {2, 2, c.Right - 2, std::min<LONG>(c.Bottom, FieldH + 4)};
        return {2, 2, Button().Left - 1, c.Bottom - 2};
    }
    // Sends to the list, or answers CB_ERR when there is none, so Sel() and Count() then give a
    // negative number and callers treat it as nothing selected or nothing there.
    LRESULT L(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return List ? SendMessage(List, msg, w, l) : CB_ERR; }
    int Sel() const { return static_cast<int>(L(LB_GETCURSEL)); }
    int Count() const { return static_cast<int>(L(LB_GETCOUNT)); }
    // Asks for the length first to size the buffer. An index the list refuses gives a negative
    // length and so an empty string.
    String ItemText(int i) const {
        const LRESULT n = L(LB_GETTEXTLEN, static_cast<WPARAM>(i));
        if (n < 0) return {};
        String t(static_cast<size_t>(n), '\0');
        L(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
        return t;
    }
};

TStateTable<TComboWnd>& combos() {
    static TStateTable<TComboWnd> table;
    return table;
}

// The message is sent, not posted: the parent's handler has run in full by the time this returns,
// and it may have changed, closed or destroyed the combo box.
void Notify(HWND h, WORD code) {
    if (HWND parent = GetParent(h))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(h)), code), reinterpret_cast<LPARAM>(h));
}

// Places the edit, and the list of a simple combo box, which takes what is left below the field:
// with FieldH 13 and a client 100 high the list starts at 19 and is 81 high. A drop-down list gets
// its place in Drop(). Sizes are held at 0 or more for a very small client.
void Layout(TComboWnd* s) {
    const RECT f = s->Field();
    if (s->Edit) MoveWindow(s->Edit, f.Left + 1, f.Top, std::max<int>(0, f.Right - f.Left - 1), f.Bottom - f.Top, TRUE);
    if (s->Simple() && s->List) {
        const RECT c = s->Client();
        MoveWindow(s->List, 0, f.Bottom + 2, c.Right, std::max<int>(0, c.Bottom - f.Bottom - 2), TRUE);
    }
    InvalidateRect(s->Hwnd, nullptr, TRUE);
}

// The field shows the selected item: the edit gets its text, all selected.
void ShowSelection(TComboWnd* s) {
    const int sel = s->Sel();
    if (s->Edit) {
        const String t = sel >= 0 ? s->ItemText(sel) : String();
        SetWindowText(s->Edit, t.c_str());
        SendMessage(s->Edit, EM_SETSEL, 0, -1);
    } else if (!s->DropList()) {
        // A CBS_DROPDOWN or simple combo box without an edit child keeps its text as plain window
        // text, which PaintField() reads back. A drop-down list stores none, as its text is taken
        // from the selected item when needed.
        const String t = sel >= 0 ? s->ItemText(sel) : String();
        DefWindowProc(s->Hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
    }
    InvalidateRect(s->Hwnd, nullptr, TRUE);
}

// An empty list still gets one row, and a long one gets MinVisible rows: 100 items of 13 pixels
// with the default 30 give 30 * 13 + 2 = 392.
int DropHeight(TComboWnd* s) {
    const int n = s->Count();
    const int rows = std::clamp(n, 1, std::max(1, s->MinVisible));
    int h = 0;
    // Items of varying height are added up one by one from the first item. The floor of 1 also
    // covers an error reply from the list.
    if (GetWindowLongPtr(s->List, GWL_STYLE) & LBS_OWNERDRAWVARIABLE) {
        for (int i = 0; i < rows; ++i) h += std::max<int>(1, static_cast<int>(s->L(LB_GETITEMHEIGHT, WPARAM(i))));
    } else {
        h = rows * std::max<int>(1, static_cast<int>(s->L(LB_GETITEMHEIGHT, 0)));
    }
    return h + 2;
}

// In screen coordinates. With the combo box at 700 to 721, a list 392 high and a work area that
// ends at 1040, the list would reach 1113, so it goes above and starts at 700 - 392 = 308.
RECT DropRect(TComboWnd* s) {
    RECT w{};
    GetWindowRect(s->Hwnd, &w);
    const int width = std::max<int>(s->DroppedWidth, w.Right - w.Left);
    const int height = DropHeight(s);
    MONITORINFO mi;
    mi.cbSize = sizeof(mi);
    GetMonitorInfo(MonitorFromWindow(s->Hwnd, MONITOR_DEFAULTTONEAREST), &mi);
    int y = w.Bottom;
    if (y + height > mi.rcWork.Bottom) y = w.Top - height;
    return {w.Left, y, w.Left + width, y + height};
}

void Drop(TComboWnd* s) {
    if (s->Dropped || s->Simple() || !s->List) return;
    HWND h = s->Hwnd;
    // Sent before anything is measured, so a parent that fills the list in answer to CBN_DROPDOWN
    // gets a window sized for the new items.
    Notify(h, CBN_DROPDOWN);
    // The handler may have destroyed the combo box or opened the list itself; in both cases there
    // is nothing left to do.
    if (!(s = combos().Find(h)) || s->Dropped) return;
    const RECT r = DropRect(s);
    // Read after the notice, so a selection the parent made in its handler counts as the starting
    // point and not as a change by the user.
    s->OldSel = s->Sel();
    s->OldText = s->Edit ? GetWindowTextString(s->Edit) : String();
    if (s->OldSel >= 0) s->L(LB_SETTOPINDEX, WPARAM(s->OldSel));
    s->Dropped = true;
    s->Pressed = true;
    // Shown without activation: the focus must stay with the combo box or its edit, since losing
    // it closes the list.
    SetWindowPos(s->List, HWND_TOPMOST, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    if (s->OldSel >= 0) s->L(LB_SETCURSEL, WPARAM(s->OldSel));
    // With the capture the list also hears presses outside its window, which is how it learns that
    // it should close.
    SetCapture(s->List);
    InvalidateRect(h, nullptr, TRUE);
}

void Close(TComboWnd* s, bool accept) {
    if (!s->Dropped) return;
    HWND h = s->Hwnd;
    // Cleared before the capture is released: the loss of capture is itself a reason to cancel,
    // and the nested Close() it can cause must return at its first test.
    s->Dropped = false;
    s->Pressed = false;
    if (GetCapture() == s->List) ReleaseCapture();
    if (!(s = combos().Find(h))) return;
    SetWindowPos(s->List, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // Putting the old selection back makes the comparison below find no change. Open on item 2,
    // move to 5 and press Escape: the list returns to 2, the edit gets OldText back if it differs,
    // and no CBN_SELCHANGE follows. With Enter, 5 is kept and the notice is sent.
    if (!accept) s->L(LB_SETCURSEL, WPARAM(s->OldSel));
    const bool changed = s->Sel() != s->OldSel;
    if (changed) ShowSelection(s);
    else if (!accept && s->Edit && GetWindowTextString(s->Edit) != s->OldText)
        SetWindowText(s->Edit, s->OldText.c_str());
    InvalidateRect(h, nullptr, TRUE);
    Notify(h, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    // From here on just the handle and the copied flag are used, since each notice can destroy the
    // window and its state.
    if (!IsWindow(h)) return;
    Notify(h, CBN_CLOSEUP);
    if (changed && IsWindow(h)) Notify(h, CBN_SELCHANGE);
}

// A step of the selection by a key while closed, or of the highlight while
// open. True when the key was the combo box's.
bool NavigationKey(TComboWnd* s, WPARAM vk) {
    HWND h = s->Hwnd;
    const int n = s->Count();
    const int cur = s->Sel();
    // One row less than a full page, so a row stays in view as a landmark: 29 for 100 items with
    // the default MinVisible, 4 for 5 items, and at least 1.
    const int page = std::max(1, std::min(s->MinVisible, n) - 1);
    int target = cur;
    switch (vk) {
    case VK_UP:
    // With nothing selected (-1), the arrow and page keys all go to the first item rather than
    // step from -1.
    case VK_LEFT: target = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN:
    case VK_RIGHT: target = cur < 0 ? 0 : cur + 1; break;
    case VK_PRIOR: target = cur < 0 ? 0 : cur - page; break;
    case VK_NEXT: target = cur < 0 ? 0 : cur + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    default: return false;
    }
    // An edit moves its caret with these.
    if (s->Edit && (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END)) return false;
    // In the extended interface Down opens the closed list instead of changing the selection. This
    // is tested before the count, so an empty list opens too.
    if (s->ExtendedUI && !s->Dropped && vk == VK_DOWN) {
        Drop(s);
        return true;
    }
    // The key is still taken when the list is empty. The return also guards the clamp below, whose
    // upper bound would be -1.
    if (n <= 0) return true;
    // A step past either end stops at the end; if that is the current item, nothing is set and no
    // notice goes out.
    target = std::clamp(target, 0, n - 1);
    if (target == cur) return true;
    s->L(LB_SETCURSEL, WPARAM(target));
    if (s->Dropped) {
        // While the list is open the edit follows the highlight, but CBN_SELCHANGE waits for
        // Close(), which knows whether the choice was accepted.
        if (s->Edit) ShowSelection(s);
        return true;
    }
    ShowSelection(s);
    Notify(h, CBN_SELCHANGE);
    return true;
}

// F4, Alt+Up / Alt+Down, Enter and Escape, and the navigation keys.
bool ComboKey(TComboWnd* s, WPARAM vk, bool alt) {
    // A simple combo box has nothing to open or close, so only the navigation keys count, and
    // those with Alt are left alone.
    if (s->Simple()) return !alt && NavigationKey(s, vk);
    // Either Alt+arrow toggles: Alt+Up opens a closed list just as Alt+Down closes an open one and
    // accepts its item.
    if ((vk == VK_F4 && !alt) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (s->Dropped) Close(s, true);
        else Drop(s);
        return true;
    }
    if (alt) return false;
    // Enter and Escape are taken just while the list is open. When it is closed NavigationKey()
    // refuses them, and they go on to the default handling.
    if (vk == VK_RETURN && s->Dropped) {
        Close(s, true);
        return true;
    }
    if (vk == VK_ESCAPE && s->Dropped) {
        Close(s, false);
        return true;
    }
    return NavigationKey(s, vk);
}

// Each character is a search of its own, with no word built up. LB_FINDSTRING starts after the
// given item and wraps round, so typing the same letter again steps through the items that begin
// with it.
void TypeAhead(TComboWnd* s, WPARAM ch) {
    if (ch < 32) return;
    const String prefix(1, static_cast<char>(ch));
    const int found = static_cast<int>(s->L(LB_FINDSTRING, WPARAM(s->Sel()), reinterpret_cast<LPARAM>(prefix.c_str())));
    // No match, or the current item is the sole match: no change and so no notice.
    if (found < 0 || found == s->Sel()) return;
    s->L(LB_SETCURSEL, WPARAM(found));
    // In an open list only the highlight moves; Close() shows the item and tells the parent.
    if (s->Dropped) return;
    ShowSelection(s);
    Notify(s->Hwnd, CBN_SELCHANGE);
}

void PaintField(TComboWnd* s, HDC dc) {
    HWND h = s->Hwnd;
    const RECT c = s->Client();
    HBRUSH bk = nullptr;
    // The parent may set the text colour in the DC while it answers with a brush, which is why the
    // colour is read back from the DC further down.
    if (HWND parent = GetParent(h))
        bk = reinterpret_cast<HBRUSH>(
            SendMessage(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
    if (!(s = combos().Find(h))) return;
    // A reply that is not a brush is dropped along with any text colour the parent set, so the
    // field does not mix the two sources.
    if (!bk || GetObjectType(bk) != OBJ_BRUSH) {
        bk = GetSysColorBrush(COLOR_WINDOW);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    const COLORREF fg = GetTextColor(dc);
    FillRect(dc, &c, bk);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    // The field of a simple combo box lies 2 pixels in, so its frame is the field grown by 2: a
    // field of 2, 2, 118, 17 gives a frame of 0, 0, 120, 19, and Layout() starts the list right at
    // 19.
    const RECT outer = s->Simple() ? s->Field() : c;
    RECT border = {outer.Left - (s->Simple() ? 2 : 0), outer.Top - (s->Simple() ? 2 : 0), outer.Right + (s->Simple() ? 2 : 0),
                   outer.Bottom + (s->Simple() ? 2 : 0)};
    FrameRect(dc, &border, frame);
    DeleteObject(frame);
    if (!s->Simple()) {
        RECT b = s->Button();
        DrawFrameControl(dc, &b, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (s->Pressed ? DFCS_PUSHED : 0) | (IsWindowEnabled(h) ? 0 : DFCS_INACTIVE));
    }
    // The edit child paints the text itself, so just the background, frame and button are drawn
    // here.
    if (s->Edit) return;
    const RECT f = s->Field();
    const int sel = s->Sel();
    // The highlight marks a focused drop-down list while it is closed; once open, the list shows
    // the highlighted item.
    const bool hot = s->Focused && !s->Dropped && s->DropList();
    const DWORD style = s->Style();
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        DRAWITEMSTRUCT di;
        di.CtlType = ODT_COMBOBOX;
        di.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        // With nothing selected, -1 becomes the largest unsigned value. The owner must test for it
        // before using it as an index; itemData is 0 in that case.
        di.itemID = static_cast<UINT>(sel);
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = ODS_COMBOBOXEDIT | (hot ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
        di.hwndItem = h;
        di.hDC = dc;
        di.rcItem = f;
        di.itemData = sel >= 0 ? static_cast<ULONG_PTR>(s->L(LB_GETITEMDATA, WPARAM(sel))) : 0;
        if (HWND parent = GetParent(h)) SendMessage(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
        return;
    }
    const String text = s->DropList() ? (sel >= 0 ? s->ItemText(sel) : String()) : GetWindowTextString(h);
    if (hot) FillSolid(dc, f, GetSysColor(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, hot ? GetSysColor(COLOR_HIGHLIGHTTEXT) : IsWindowEnabled(h) ? fg : GetSysColor(COLOR_GRAYTEXT));
    RECT t = {f.Left + 2, f.Top, f.Right, f.Bottom};
    DrawText(dc, text, -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (hot) DrawFocusRect(dc, &f);
}

// The edit child: the combo box hears its keys and its focus first.
LRESULT EditHook(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
    // The combo box's handle came as the reference data of SetWindowSubclass. It is looked up for
    // each message, so once the combo box's state is gone the edit simply runs its own procedure.
    HWND combo = reinterpret_cast<HWND>(ref);
    TComboWnd* s = combos().Find(combo);
    if (s) {
        switch (msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // WM_SYSKEYDOWN also comes for F10 without Alt, so the Alt state is read rather than
            // assumed. A key the combo box takes is not passed on to the edit.
            if (ComboKey(s, wParam, msg == WM_SYSKEYDOWN && (GetKeyState(VK_MENU) & 0x8000))) return 0;
            break;
        case WM_CHAR:
            // Enter and Escape closed the list on the key down.
            if (wParam == '\r' || wParam == 27) return 0;
            break;
        case WM_KILLFOCUS:
            // The focus has not left while it goes to the combo box itself. Anywhere else, the
            // list closes as cancelled before CBN_KILLFOCUS is sent.
            if (reinterpret_cast<HWND>(wParam) != combo) {
                Close(s, false);
                if (combos().Find(combo)) Notify(combo, CBN_KILLFOCUS);
            }
            break;
        case WM_SETFOCUS:
            if (reinterpret_cast<HWND>(wParam) != combo) Notify(combo, CBN_SETFOCUS);
            break;
        default: break;
        }
    }
    return DefSubclassProc(h, msg, wParam, lParam);
}

LRESULT ComboWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // The state must exist before WM_CREATE uses it. Messages that come earlier, or after
        // WM_NCDESTROY, find none and get the default handling.
        TComboWnd* s = combos().Create(h);
        s->FieldH = LineHeight(nullptr);
        // The scroll bars asked for are the list's: the combo box's own
        // frame has none, or its button would stand beside a bar.
        SetWindowLongPtr(h, GWL_STYLE, GetWindowLongPtr(h, GWL_STYLE) & ~LONG_PTR(WS_VSCROLL | WS_HSCROLL));
        return DefWindowProc(h, msg, wParam, lParam);
    }
    TComboWnd* s = combos().Find(h);
    if (!s) return DefWindowProc(h, msg, wParam, lParam);
    // wParam read as a signed number, so that a caller's -1, which names the selection field in
    // the height messages, stays -1.
    const auto index = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (msg) {
    case WM_CREATE: {
        const DWORD style = s->Style();
        DWORD ls = LBS_NOTIFY;
        if (style & CBS_SORT) ls |= LBS_SORT;
        if (style & CBS_OWNERDRAWFIXED) ls |= LBS_OWNERDRAWFIXED;
        if (style & CBS_OWNERDRAWVARIABLE) ls |= LBS_OWNERDRAWVARIABLE;
        // The list stores strings unless the combo box is owner-drawn without CBS_HASSTRINGS; in
        // that case the items are just the caller's data values.
        if (!(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS)) ls |= LBS_HASSTRINGS;
        HWND list = CreateComboList(h, ls, s->Simple());
        // Creating a child window sends messages, so the state is looked up again; -1 from
        // WM_CREATE makes the creation fail.
        if (!(s = combos().Find(h))) return -1;
        s->List = list;
        if (s->List) SetWindowLongPtr(s->List, GWLP_ID, kListId);
        // The edit styles edit in an "EDIT" child once that class exists.
        WNDCLASS edit;
        if (!s->DropList() && GetClassInfo(nullptr, WC_EDIT, &edit)) {
            HWND e = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10, h,
                                    nullptr, GetModuleHandle(nullptr), nullptr);
            if (!(s = combos().Find(h))) return -1;
            s->Edit = e;
            if (e) {
                SetWindowLongPtr(e, GWLP_ID, kEditId);
                SetWindowSubclass(e, EditHook, 1, reinterpret_cast<DWORD_PTR>(h));
            }
        }
        Layout(s);
        return 0;
    }
    case WM_DESTROY:
        // Going: the list closes without telling anyone.
        s->Dropped = false;
        // Dropped is already false here, so a Close() caused by losing the capture does nothing
        // and the parent gets no notice.
        if (s->List && GetCapture() == s->List) ReleaseCapture();
        // A drop-down's list is a pop-up and would outlive the combo box, so it is destroyed by
        // hand. The list of a simple one is a child, which the system destroys with its parent.
        if ((s = combos().Find(h)) && s->List && !s->Simple()) DestroyWindow(s->List);
        if ((s = combos().Find(h))) s->List = nullptr;
        return 0;
    case WM_NCDESTROY:
        // Frees the state at the window's last message; s must not be used after this.
        combos().Destroy(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETFONT:
        s->Font = reinterpret_cast<HFONT>(wParam);
        if (!s->FieldHSet) s->FieldH = LineHeight(s->Font);
        if (s->List) SendMessage(s->List, WM_SETFONT, wParam, lParam);
        if ((s = combos().Find(h)) && s->Edit) SendMessage(s->Edit, WM_SETFONT, wParam, lParam);
        if ((s = combos().Find(h))) Layout(s);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->Font);
    case WM_SIZE:
        Layout(s);
        return DefWindowProc(h, msg, wParam, lParam);
    // PaintField() fills the whole field background itself, so erasing first is not needed.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        if (!dc) return 0;
        // A simple combo box's list is a child that paints itself, frame
        // and scroll bar included, before this paint comes: the field's
        // fill must leave it, or only the list's client is painted again.
        if (s->Simple() && s->List && GetParent(s->List) == h && IsWindowVisible(s->List)) {
            RECT lr{};
            GetWindowRect(s->List, &lr);
            // Two points turn the whole rectangle from screen to client coordinates, which
            // ExcludeClipRect needs.
            MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&lr), 2);
            ExcludeClipRect(dc, lr.Left, lr.Top, lr.Right, lr.Bottom);
        }
        HGDIOBJ old = SelectObject(dc, ViewFont(s->Font));
        PaintField(s, dc);
        SelectObject(dc, old);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ENABLE:
        // Disabling a parent does not change its child's own enabled state, so the edit is
        // switched along with it.
        if (s->Edit) EnableWindow(s->Edit, static_cast<BOOL>(wParam));
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    // Within a dialog this brings the arrow keys and characters here instead of letting the dialog
    // use them to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        // The edit takes over the focus and has all its text selected. The return skips Focused
        // and the notice below, which are for a combo box without an edit.
        if (s->Edit) {
            SetFocus(s->Edit);
            if ((s = combos().Find(h)) && s->Edit) SendMessage(s->Edit, EM_SETSEL, 0, -1);
            return 0;
        }
        s->Focused = true;
        InvalidateRect(h, nullptr, TRUE);
        Notify(h, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // The focus passing to the combo box's own edit is not a loss.
        if (s->Edit && reinterpret_cast<HWND>(wParam) == s->Edit) return 0;
        s->Focused = false;
        Close(s, false);
        if (!combos().Find(h)) return 0;
        InvalidateRect(h, nullptr, TRUE);
        Notify(h, CBN_KILLFOCUS);
        return 0;
    case WM_CANCELMODE:
        Close(s, false);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const HWND focus = GetFocus();
        // The focus is moved before the list opens, because a later change of focus would close it
        // again. The handlers this runs can destroy the combo box, hence the lookup after it.
        if (focus != h && (!s->Edit || focus != s->Edit)) SetFocus(s->Edit ? s->Edit : h);
        if (!(s = combos().Find(h))) return 0;
        const RECT b = s->Button();
        // A drop-down list opens from a press anywhere in it, a CBS_DROPDOWN from its button
        // alone. The empty button of a simple one is never hit.
        if (s->DropList() || PtInRect(b, p)) {
            if (s->Dropped) Close(s, true);
            else Drop(s);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        if (s->Pressed && !s->Dropped) {
            s->Pressed = false;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_KEYDOWN:
        if (ComboKey(s, wParam, false)) return 0;
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_SYSKEYDOWN:
        if ((GetKeyState(VK_MENU) & 0x8000) && ComboKey(s, wParam, true)) return 0;
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_CHAR:
        if (!s->Edit) TypeAhead(s, wParam);
        return 0;
    case WM_MOUSEWHEEL: {
        if (s->Dropped) return SendMessage(s->List, msg, wParam, lParam);
        // The high word is signed: 120 is a turn away from the user and steps up, -120 steps down.
        // One message makes one step, whatever the size of the turn.
        const int delta = static_cast<SHORT>(HIWORD(wParam));
        if (delta != 0) NavigationKey(s, delta > 0 ? VK_UP : VK_DOWN);
        return 0;
    }
    case WM_COMMAND:
        if (s->Edit && reinterpret_cast<HWND>(lParam) == s->Edit) {
            if (HIWORD(wParam) == EN_CHANGE) Notify(h, CBN_EDITCHANGE);
            else if (HIWORD(wParam) == EN_UPDATE) Notify(h, CBN_EDITUPDATE);
        }
        return 0;
    case WM_SETTEXT:
        if (s->Edit) return SendMessage(s->Edit, msg, wParam, lParam);
        if (s->DropList()) {
            const char* t = reinterpret_cast<const char*>(lParam);
            // Setting the text of a drop-down list selects the item with exactly that text.
            // Without a match found is negative, which clears the selection, and the caller gets
            // CB_ERR. The parent gets no notice from this path.
            const int found = static_cast<int>(s->L(LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(t ? t : "")));
            s->L(LB_SETCURSEL, WPARAM(found));
            InvalidateRect(h, nullptr, TRUE);
            return found >= 0 ? TRUE : CB_ERR;
        }
        InvalidateRect(h, nullptr, TRUE);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (s->Edit) return SendMessage(s->Edit, msg, wParam, lParam);
        if (!s->DropList()) return DefWindowProc(h, msg, wParam, lParam);
        const int sel = s->Sel();
        const String t = sel >= 0 ? s->ItemText(sel) : String();
        if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
        char* buf = reinterpret_cast<char*>(lParam);
        if (!buf || index <= 0) return 0;
        CopyText(t, buf, index);
        // The count leaves out the closing null: a text of 6 characters with a buffer of 5 returns
        // 4.
        return static_cast<LRESULT>(std::min<size_t>(t.size(), size_t(index - 1)));
    }

    case CB_ADDSTRING: return s->L(LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return s->L(LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        // Read before the deletion, since afterwards the list can no longer tell whether the item
        // removed was the selected one.
        const int sel = s->Sel();
        const LRESULT r = s->L(LB_DELETESTRING, wParam, lParam);
        if (r >= 0 && sel == index) ShowSelection(s);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case CB_RESETCONTENT:
        s->L(LB_RESETCONTENT);
        if (s->Edit) SetWindowText(s->Edit, "");
        else if (!s->DropList()) DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        InvalidateRect(h, nullptr, TRUE);
        return CB_OKAY;
    case CB_GETCOUNT: return s->L(LB_GETCOUNT);
    case CB_GETCURSEL: return s->L(LB_GETCURSEL);
    case CB_SETCURSEL: {
        const LRESULT r = s->L(LB_SETCURSEL, wParam);
        // Run for a failed or cleared selection too, so the field empties when nothing is
        // selected. A selection set by the program sends no CBN_SELCHANGE.
        ShowSelection(s);
        return r;
    }
    case CB_SELECTSTRING: {
        const LRESULT r = s->L(LB_SELECTSTRING, wParam, lParam);
        if (r >= 0) ShowSelection(s);
        return r;
    }
    case CB_GETLBTEXT: return s->L(LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return s->L(LB_GETTEXTLEN, wParam);
    case CB_FINDSTRING: return s->L(LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return s->L(LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return s->L(LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA: return s->L(LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX: return s->L(LB_GETTOPINDEX);
    case CB_SETTOPINDEX: return s->L(LB_SETTOPINDEX, wParam);
    case CB_SHOWDROPDOWN:
        if (wParam) Drop(s);
        else Close(s, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s->Dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return CB_ERR;
        // While open this is the list's real place; while closed it is worked out as Drop() would
        // do it now.
        if (s->Dropped) GetWindowRect(s->List, r);
        else *r = DropRect(s);
        return TRUE;
    }
    case CB_SETITEMHEIGHT: {
        const int hgt = static_cast<int>(static_cast<SHORT>(LOWORD(lParam)));
        // Heights from 1 to 255 are accepted. Index -1 sets the selection field and any other
        // index goes to the list.
        if (hgt <= 0 || hgt > 255) return CB_ERR;
        if (index == -1) {
            s->FieldH = hgt;
            s->FieldHSet = true;
            Layout(s);
            return CB_OKAY;
        }
        return s->L(LB_SETITEMHEIGHT, wParam, lParam);
    }
    case CB_GETITEMHEIGHT:
        if (index == -1) return s->FieldH;
        return s->L(LB_GETITEMHEIGHT, wParam);
    case CB_SETEXTENDEDUI: s->ExtendedUI = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return s->ExtendedUI ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH:
        s->DroppedWidth = std::max(0, index);
        return s->DroppedWidth;
    case CB_GETDROPPEDWIDTH: {
        RECT w{};
        GetWindowRect(h, &w);
        return std::max<int>(s->DroppedWidth, w.Right - w.Left);
    }
    case CB_SETMINVISIBLE:
        if (index < 1) return FALSE;
        s->MinVisible = index;
        return TRUE;
    case CB_GETMINVISIBLE: return s->MinVisible;
    case CB_GETEDITSEL: return s->Edit ? SendMessage(s->Edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!s->Edit) return CB_ERR;
        // Both positions are packed as signed 16-bit values: 0 and -1 select all the text, and the
        // casts carry the sign on to EM_SETSEL.
        SendMessage(s->Edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                    static_cast<SHORT>(HIWORD(lParam)));
        return TRUE;
    case CB_LIMITTEXT: return s->Edit ? SendMessage(s->Edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETCOMBOBOXINFO: {
        auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
        // The caller must fill in cbSize first; another size is refused and the structure is left
        // untouched.
        if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
        info->rcItem = s->Field();
        info->rcButton = s->Button();
        info->stateButton = s->Simple() ? STATE_SYSTEM_INVISIBLE : s->Pressed ? STATE_SYSTEM_PRESSED : 0;
        info->hwndCombo = h;
        info->hwndItem = s->Edit;
        info->hwndList = s->List;
        return TRUE;
    }
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

namespace lists {

// Called with the list's events. The combo box may already be gone from the table, in which case
// the event is dropped.
void ComboListEvent(HWND Combo, TComboListEvent Event) {
    TComboWnd* s = combos().Find(Combo);
    if (!s) return;
    if (s->Simple()) {
        // The list of a simple combo box is always there: a click takes its item.
        if (Event == cleAccept || Event == cleSelChange) {
            ShowSelection(s);
            Notify(Combo, CBN_SELCHANGE);
        } else if (Event == cleDblClk) {
            Notify(Combo, CBN_DBLCLK);
        }
        return;
    }
    // cleSelChange is passed over for a drop-down: moving the highlight is no choice until the
    // list closes.
    if (Event == cleAccept) Close(s, true);
    else if (Event == cleCancel) Close(s, false);
}

} // namespace lists

BOOL GetComboBoxInfo(HWND hwndCombo, COMBOBOXINFO* info) {
    // Checking the table first keeps the message from going to a window that is not one of these
    // combo boxes.
    if (!combos().Find(hwndCombo) || !info) return FALSE;
    return SendMessage(hwndCombo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}

void RegisterComboBoxClass() {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, WC_COMBOBOX, &existing)) return;
    WNDCLASS wc;
    // CS_DBLCLKS turns the second of two quick presses into WM_LBUTTONDBLCLK, which the window
    // procedure treats as a plain press. CS_GLOBALCLASS lets other modules create the class too.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ComboWndProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_COMBOBOX;
    RegisterClass(&wc);
}

} // namespace kx
