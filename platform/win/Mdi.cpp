// The multiple-document interface: the "MDICLIENT" window class with its
// messages, and the default procedures of the frame and of the documents.
// The client keeps the active document and the creation order (which gives
// the documents their ids); the z-order of its children is the order the
// user sees and the one "next" and "previous" walk.
#include <algorithm>
#include <map>

#include "platform/win/WindowSystem.h"

namespace kx {

using namespace win;

namespace {

struct TMdiClient {
    HWND Frame = nullptr;
    HMENU WindowMenu = nullptr;
    UINT IdFirst = 0;
    HWND Active = nullptr;
    std::vector<HWND> Created; // creation order
    bool AllChildStyles = false;
    DWORD ScrollBars = 0; // the bars asked for at creation
};

std::map<HWND, TMdiClient>& Clients() {
    static std::map<HWND, TMdiClient> c;
    return c;
}

TMdiClient* ClientOf(HWND client) {
    auto it = Clients().find(client);
    if (it == Clients().end()) return nullptr;
    if (!W(client)) {
        Clients().erase(it);
        return nullptr;
    }
    return &it->second;
}

HWND ClientOfChild(HWND child) {
    TWnd* w = W(child);
    if (!w || !w->IsChild()) return nullptr;
    HWND parent = w->Parent->Handle;
    return ClientOf(parent) ? parent : nullptr;
}

std::vector<HWND> ZOrder(HWND client) {
    std::vector<HWND> out;
    TWnd* c = W(client);
    TMdiClient* ci = ClientOf(client);
    if (!c || !ci) return out;
    for (TWnd* w : c->Children)
        if (std::find(ci->Created.begin(), ci->Created.end(), w->Handle) != ci->Created.end())
            out.push_back(w->Handle);
    return out;
}

bool Switchable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

// The document after (or, going back, the last one before) `from` in
// z-order that can take the activation.
HWND NextChild(HWND client, HWND from, bool forward) {
    std::vector<HWND> z = ZOrder(client);
    if (!forward) {
        for (auto it = z.rbegin(); it != z.rend(); ++it)
            if (*it != from && Switchable(*it)) return *it;
        return nullptr;
    }
    auto pos = std::find(z.begin(), z.end(), from);
    size_t start = pos == z.end() ? 0 : static_cast<size_t>(pos - z.begin()) + 1;
    for (size_t i = 0; i < z.size(); ++i) {
        HWND h = z[(start + i) % z.size()];
        if (h != from && Switchable(h)) return h;
    }
    return nullptr;
}

bool FrameIsActive(HWND client) {
    TWnd* c = W(client);
    return c && GetActiveWindow() == c->TopLevel()->Handle;
}

void ActivateChild(HWND client, HWND child) {
    TMdiClient* ci = ClientOf(client);
    if (!ci) return;
    HWND prev = ci->Active;
    if (prev && !IsWindow(prev)) prev = nullptr;
    if (prev == child) return;
    bool prevMax = prev && IsZoomed(prev);
    if (prev) {
        SendMessage(prev, WM_NCACTIVATE, FALSE, 0);
        SendMessage(prev, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(prev), reinterpret_cast<LPARAM>(child));
    }
    if (!(ci = ClientOf(client))) return;
    ci->Active = child;
    if (!child || !IsWindow(child)) {
        ci->Active = nullptr;
        if (FrameIsActive(client)) ::kx::SetFocus(client);
        return;
    }
    // A maximised document hands its state on to the one that takes over.
    if (prevMax && IsWindow(prev)) {
        ShowWindow(child, SW_SHOWMAXIMIZED);
        if (IsWindow(prev) && IsZoomed(prev)) ShowWindow(prev, SW_RESTORE);
    }
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (FrameIsActive(client)) {
        SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        if (GetFocus() == client) SendMessage(client, WM_SETFOCUS, reinterpret_cast<WPARAM>(client), 0);
        else if (!IsChild(child, GetFocus())) ::kx::SetFocus(client);
    }
    if (IsWindow(child))
        SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(prev), reinterpret_cast<LPARAM>(child));
}

// The stagger of new documents: one caption and frame further down and to
// the right, starting over when a third of the client is used up.
TRect DefaultChildRect(HWND client, size_t index) {
    RECT rc;
    GetClientRect(client, &rc);
    int spacing = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 1;
    int height = rc.Bottom - rc.Top;
    int stagger = std::max(1, height / (3 * spacing));
    int pos = spacing * static_cast<int>(index % static_cast<size_t>(stagger + 1));
    return {pos, pos, pos + (rc.Right - rc.Left) - stagger * spacing, pos + height - stagger * spacing};
}

void RenumberChildren(TMdiClient* ci) {
    UINT id = ci->IdFirst;
    for (HWND h : ci->Created)
        if (IsWindow(h)) SetWindowLongPtr(h, GWLP_ID, static_cast<LONG_PTR>(id++));
}

// A document left the client (destroyed by WM_MDIDESTROY or directly).
void ChildGone(HWND client, HWND child) {
    TMdiClient* ci = ClientOf(client);
    if (!ci) return;
    auto it = std::find(ci->Created.begin(), ci->Created.end(), child);
    if (it == ci->Created.end()) return;
    if (ci->Active == child) {
        HWND next = NextChild(client, child, true);
        if (next) ActivateChild(client, next);
        else ActivateChild(client, nullptr);
    }
    if (!(ci = ClientOf(client))) return;
    std::erase(ci->Created, child);
    RenumberChildren(ci);
}

HWND CreateChild(HWND client, const MDICREATESTRUCT* mcs) {
    TMdiClient* ci = ClientOf(client);
    if (!ci || !mcs) return nullptr;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                  WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE |
                  (mcs->style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL));
    if (ci->AllChildStyles) style = (mcs->style | WS_CHILD) & ~WS_POPUP;
    bool wantMax = (style & WS_MAXIMIZE) != 0 || (ci->Active && IsWindow(ci->Active) && IsZoomed(ci->Active));
    bool wantMin = (style & WS_MINIMIZE) != 0;
    bool visible = (style & WS_VISIBLE) != 0;
    style &= ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    TRect def = DefaultChildRect(client, ci->Created.size());
    int x = mcs->x == CW_USEDEFAULT ? def.Left : mcs->x;
    int y = mcs->x == CW_USEDEFAULT ? def.Top : mcs->y;
    int cx = mcs->cx == CW_USEDEFAULT ? def.Width() : mcs->cx;
    int cy = mcs->cx == CW_USEDEFAULT ? def.Height() : mcs->cy;
    UINT id = ci->IdFirst + static_cast<UINT>(ci->Created.size());
    HWND h = CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, client,
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), mcs->hOwner,
                            const_cast<MDICREATESTRUCT*>(mcs));
    if (!h || !(ci = ClientOf(client))) return h;
    ci->Created.push_back(h);
    if (!visible) return h;
    if (wantMin) ShowWindow(h, SW_SHOWMINNOACTIVE);
    else if (wantMax) ShowWindow(h, SW_SHOWMAXIMIZED);
    else ShowWindow(h, SW_SHOW);
    if (IsWindow(h)) ActivateChild(client, h);
    return h;
}

} // namespace

std::vector<HWND> MDIChildWindows(HWND client) { return ZOrder(client); }

LRESULT win::MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto child = [&] { return reinterpret_cast<HWND>(wParam); };
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        TMdiClient ci;
        ci.Frame = GetParent(hwnd);
        ci.AllChildStyles = (cs->style & MDIS_ALLCHILDSTYLES) != 0;
        // The bars come only when documents lie outside.
        ci.ScrollBars = static_cast<DWORD>(cs->style) & (WS_HSCROLL | WS_VSCROLL);
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(cs->style & ~static_cast<LONG>(WS_HSCROLL | WS_VSCROLL)));
        if (auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams)) {
            ci.WindowMenu = ccs->hWindowMenu;
            ci.IdFirst = ccs->idFirstChild;
        }
        Clients()[hwnd] = ci;
        break;
    }
    case WM_NCDESTROY: Clients().erase(hwnd); break;
    case WM_MDICREATE: return reinterpret_cast<LRESULT>(CreateChild(hwnd, reinterpret_cast<MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY:
        if (GetParent(child()) != hwnd) return 0;
        ChildGone(hwnd, child());
        DestroyWindow(child());
        return 0;
    case WM_MDIACTIVATE:
        if (GetParent(child()) == hwnd && IsWindow(child())) ActivateChild(hwnd, child());
        return 0;
    case WM_MDIGETACTIVE: {
        TMdiClient* ci = ClientOf(hwnd);
        HWND a = ci && IsWindow(ci->Active) ? ci->Active : nullptr;
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = a && IsZoomed(a);
        return reinterpret_cast<LRESULT>(a);
    }
    case WM_MDINEXT: {
        TMdiClient* ci = ClientOf(hwnd);
        if (!ci) return 0;
        HWND from = wParam ? child() : ci->Active;
        if (!from || GetParent(from) != hwnd) return 0;
        bool forward = lParam == 0;
        HWND to = NextChild(hwnd, from, forward);
        if (!to) return 0;
        ActivateChild(hwnd, to);
        if (forward && IsWindow(from))
            SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    }
    case WM_MDIMAXIMIZE:
        if (GetParent(child()) == hwnd) {
            ShowWindow(child(), SW_SHOWMAXIMIZED);
            ActivateChild(hwnd, child());
        }
        return 0;
    case WM_MDIRESTORE:
        if (GetParent(child()) == hwnd) ShowWindow(child(), SW_RESTORE);
        return 0;
    case WM_SETFOCUS: {
        TMdiClient* ci = ClientOf(hwnd);
        if (ci && ci->Active && IsWindow(ci->Active) && !IsIconic(ci->Active)) ::kx::SetFocus(ci->Active);
        return 0;
    }
    case WM_NCACTIVATE: {
        TMdiClient* ci = ClientOf(hwnd);
        if (ci && ci->Active && IsWindow(ci->Active)) SendMessage(ci->Active, WM_NCACTIVATE, wParam, lParam);
        break;
    }
    case WM_SIZE: {
        // A maximised document keeps filling the client.
        TMdiClient* ci = ClientOf(hwnd);
        if (ci && ci->Active && IsWindow(ci->Active) && IsZoomed(ci->Active)) ShowWindow(ci->Active, SW_SHOWMAXIMIZED);
        break;
    }
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DefFrameProc(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (client && ClientOf(client)) {
        switch (msg) {
        case WM_SETFOCUS:
            ::kx::SetFocus(client);
            return 0;
        case WM_NCACTIVATE: SendMessage(client, WM_NCACTIVATE, wParam, lParam); break;
        case WM_SIZE: {
            RECT rc;
            GetClientRect(hwnd, &rc);
            MoveWindow(client, 0, 0, rc.Right, rc.Bottom, TRUE);
            break;
        }
        default: break;
        }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND client = ClientOfChild(hwnd);
    if (client) {
        switch (msg) {
        case WM_CLOSE: SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0); return 0;
        case WM_DESTROY: ChildGone(client, hwnd); break;
        case WM_CHILDACTIVATE: ActivateChild(client, hwnd); return 0;
        case WM_SETFOCUS: {
            TMdiClient* ci = ClientOf(client);
            if (ci && ci->Active != hwnd) ActivateChild(client, hwnd);
            break;
        }
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
            case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, 0, 0); return 0;
            case SC_PREVWINDOW: SendMessage(client, WM_MDINEXT, 0, 1); return 0;
            default: break;
            }
            break;
        default: break;
        }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace kx
