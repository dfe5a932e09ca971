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
    HMENU FrameMenu = nullptr;
    HMENU WindowMenu = nullptr;
    int Listed = 0; // items of the documents' list at the end of WindowMenu
    UINT IdFirst = 0;
    HWND Active = nullptr;
    std::vector<HWND> Created; // creation order
    bool AllChildStyles = false;
    DWORD ScrollBars = 0; // the bars asked for at creation
    HWND Maximized = nullptr;
    String FrameTitle;    // the frame's own text, without the maximised document's
    bool ScrollPending = false;
    bool Scrolling = false;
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
    HWND parent = w->Parent()->Handle;
    return ClientOf(parent) ? parent : nullptr;
}

std::vector<HWND> ZOrder(HWND client) {
    std::vector<HWND> out;
    TWnd* c = W(client);
    TMdiClient* ci = ClientOf(client);
    if (!c || !ci) return out;
    for (TWnd* w : c->Children())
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

void RefreshWindowList(HWND client);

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
        RefreshWindowList(client);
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
    RefreshWindowList(client);
}

// The stagger of new documents: one caption and frame further down and to
// the right, starting over when a third of the client is used up.
TRect DefaultChildRect(const TRect& rc, size_t index) {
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

// The frame shows its own text, followed by a maximised document's in
// brackets, as "Main - [Child]".
void UpdateFrameText(HWND client) {
    TMdiClient* ci = ClientOf(client);
    if (!ci || !IsWindow(ci->Frame)) return;
    String text = ci->FrameTitle;
    HWND m = ci->Maximized;
    if (m && IsWindow(m) && IsZoomed(m)) {
        String doc = GetWindowTextString(m);
        if (!(ci = ClientOf(client))) return;
        text = text.empty() ? "[" + doc + "]" : text + " - [" + doc + "]";
    }
    DefWindowProc(ci->Frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// ---- the window menu ----
// The documents' list at the end of the frame's window menu: a separator
// when the menu has items of its own, then "&1 Title", "&2 Title", ... for
// the shown documents in the order of their ids, each item's id the
// document's, the active one checked.

void RemoveWindowList(TMdiClient* ci) {
    if (ci->WindowMenu && IsMenu(ci->WindowMenu))
        for (int n = GetMenuItemCount(ci->WindowMenu); ci->Listed > 0 && n > 0; --ci->Listed)
            DeleteMenu(ci->WindowMenu, static_cast<UINT>(--n), MF_BYPOSITION);
    ci->Listed = 0;
}

void RefreshWindowList(HWND client) {
    TMdiClient* ci = ClientOf(client);
    if (!ci) return;
    RemoveWindowList(ci);
    if (!ci->WindowMenu || !IsMenu(ci->WindowMenu)) {
        ci->WindowMenu = nullptr;
        return;
    }
    std::vector<HWND> shown;
    for (HWND h : ci->Created)
        if (IsWindow(h) && IsWindowVisible(h)) shown.push_back(h);
    if (shown.empty()) return;
    if (GetMenuItemCount(ci->WindowMenu) > 0) {
        AppendMenu(ci->WindowMenu, MF_SEPARATOR, 0, nullptr);
        ++ci->Listed;
    }
    int n = 0;
    for (HWND h : shown) {
        String text = "&";
        text += std::to_string(++n);
        text += ' ';
        text += GetWindowTextString(h);
        UINT flags = MF_STRING | (h == ci->Active ? MF_CHECKED : MF_UNCHECKED);
        AppendMenu(ci->WindowMenu, flags, static_cast<UINT_PTR>(GetWindowLongPtr(h, GWLP_ID)), text.c_str());
        ++ci->Listed;
    }
}

// ---- the client's scroll bars ----
// The bars cover the documents and the client together: the range runs from
// the leftmost (topmost) edge of either to the rightmost (lowest), the page
// is the client, and the client's own edge is position 0. Moves of the
// documents ask for a new computation once, through the queue.

void RequestScrollCalc(HWND client) {
    TMdiClient* ci = ClientOf(client);
    if (!ci || !ci->ScrollBars || ci->ScrollPending || ci->Scrolling) return;
    ci->ScrollPending = true;
    PostMessage(client, WM_MDICALCCHILDSCROLL, 0, 0);
}

void CalcChildScroll(HWND client) {
    TMdiClient* ci = ClientOf(client);
    if (!ci) return;
    ci->ScrollPending = false;
    DWORD bars = ci->ScrollBars;
    if (!bars) return;
    // A bar that comes or goes changes the client; a second pass settles it.
    for (int pass = 0; pass < 3; ++pass) {
        RECT cr;
        GetClientRect(client, &cr);
        TRect all = cr;
        bool maximized = false;
        for (HWND h : MDIChildWindows(client)) {
            if (!IsWindowVisible(h)) continue;
            if (IsZoomed(h)) maximized = true;
            RECT r;
            GetWindowRect(h, &r);
            MapWindowRect(nullptr, client, &r);
            UnionRect(all, all, r);
        }
        if (maximized) all = cr; // a maximised document needs no bars
        bool changed = false;
        for (int bar : {SB_HORZ, SB_VERT}) {
            if (!(bars & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))) continue;
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            si.nMin = bar == SB_HORZ ? all.Left : all.Top;
            si.nMax = (bar == SB_HORZ ? all.Right : all.Bottom) - 1;
            si.nPage = static_cast<UINT>(bar == SB_HORZ ? cr.Right : cr.Bottom);
            si.nPos = 0;
            DWORD before = static_cast<DWORD>(GetWindowLong(client, GWL_STYLE));
            SetScrollInfo(client, bar, &si, TRUE);
            if (static_cast<DWORD>(GetWindowLong(client, GWL_STYLE)) != before) changed = true;
        }
        if (!changed) break;
    }
}

void ScrollChildren(HWND client, int bar, WORD code, int thumb) {
    TMdiClient* ci = ClientOf(client);
    if (!ci) return;
    if (code == SB_ENDSCROLL) {
        CalcChildScroll(client);
        return;
    }
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(client, bar, &si)) return;
    int page = static_cast<int>(si.nPage);
    int line = bar == SB_VERT ? GetSystemMetrics(SM_CYCAPTION) : GetSystemMetrics(SM_CXVSCROLL);
    int maxPos = std::max(si.nMin, si.nMax - std::max(page - 1, 0));
    int pos = si.nPos;
    switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBPOSITION: pos = static_cast<short>(thumb); break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = maxPos; break;
    default: return; // the documents follow the thumb only once it is let go
    }
    pos = std::clamp(pos, si.nMin, maxPos);
    int delta = pos - si.nPos;
    if (!delta) return;
    ci->Scrolling = true;
    SetScrollPos(client, bar, pos, TRUE);
    for (HWND h : MDIChildWindows(client)) {
        RECT r;
        GetWindowRect(h, &r);
        MapWindowRect(nullptr, client, &r);
        int dx = bar == SB_HORZ ? -delta : 0, dy = bar == SB_VERT ? -delta : 0;
        SetWindowPos(h, nullptr, r.Left + dx, r.Top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if ((ci = ClientOf(client))) ci->Scrolling = false;
}

// ---- arranging ----

// The documents an arrangement places, front to back: shown, not
// minimised, and enabled when disabled ones are skipped. `icons` says
// whether any minimised ones are shown.
std::vector<HWND> Arrangeable(HWND client, bool skipDisabled, bool* icons) {
    std::vector<HWND> out;
    *icons = false;
    for (HWND h : MDIChildWindows(client)) {
        if (!IsWindowVisible(h)) continue;
        if (IsIconic(h)) {
            *icons = true;
            continue;
        }
        if (skipDisabled && !IsWindowEnabled(h)) continue;
        out.push_back(h);
    }
    return out;
}

// A maximised document gives the client back before an arrangement.
void RestoreMaximized(HWND client) {
    TMdiClient* ci = ClientOf(client);
    if (ci && ci->Maximized && IsWindow(ci->Maximized) && IsZoomed(ci->Maximized))
        SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(ci->Maximized), 0);
}

// The part of the client above the row of minimised documents, which are
// lined up first.
TRect ArrangeArea(HWND client, bool icons) {
    RECT rc;
    GetClientRect(client, &rc);
    if (!icons) return rc;
    ArrangeIconicWindows(client);
    int top = rc.Bottom;
    for (HWND h : MDIChildWindows(client))
        if (IsWindowVisible(h) && IsIconic(h)) {
            RECT r;
            GetWindowRect(h, &r);
            MapWindowRect(nullptr, client, &r);
            top = std::min<int>(top, r.Top);
        }
    if (top > rc.Top) rc.Bottom = top;
    return rc;
}

void Place(HWND h, const TRect& r) {
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!(GetWindowLong(h, GWL_STYLE) & WS_THICKFRAME)) flags |= SWP_NOSIZE; // a fixed size stays
    SetWindowPos(h, nullptr, r.Left, r.Top, r.Width(), r.Height(), flags);
}

// Side by side (vertical) or one above another (horizontal): with n
// documents, k = the integer square root of n groups of k documents, n / k
// groups in all, the last group taking what is left over. Vertically the
// groups are columns, filled top to bottom, left to right; horizontally
// rows, filled left to right, top to bottom. The active document comes
// first, at the top left.
BOOL Tile(HWND client, WPARAM how) {
    if (!ClientOf(client)) return FALSE;
    RestoreMaximized(client);
    bool icons = false;
    std::vector<HWND> docs = Arrangeable(client, (how & MDITILE_SKIPDISABLED) != 0, &icons);
    TRect area = ArrangeArea(client, icons);
    int n = static_cast<int>(docs.size());
    if (n == 0) return FALSE;
    int k = 1;
    while ((k + 1) * (k + 1) <= n) ++k;
    int groups = n / k;
    bool rows = (how & MDITILE_HORIZONTAL) != 0;
    int across = rows ? area.Height() : area.Width();
    int along = rows ? area.Width() : area.Height();
    int groupSize = across / groups;
    int i = 0;
    for (int g = 0; g < groups; ++g) {
        int count = g == groups - 1 ? n - i : k;
        int itemSize = along / count;
        for (int j = 0; j < count; ++j, ++i) {
            TRect r = rows ? Bounds(area.Left + j * itemSize, area.Top + g * groupSize, itemSize, groupSize)
                           : Bounds(area.Left + g * groupSize, area.Top + j * itemSize, groupSize, itemSize);
            if (IsWindow(docs[static_cast<size_t>(i)])) Place(docs[static_cast<size_t>(i)], r);
        }
    }
    return TRUE;
}

// The rearmost document goes to the top left, each one in front of it one
// stagger step further, in the size and steps new documents get; the
// z-order stays.
BOOL Cascade(HWND client, WPARAM how) {
    if (!ClientOf(client)) return FALSE;
    RestoreMaximized(client);
    bool icons = false;
    std::vector<HWND> docs = Arrangeable(client, (how & MDITILE_SKIPDISABLED) != 0, &icons);
    TRect area = ArrangeArea(client, icons);
    if (docs.empty()) return FALSE;
    size_t step = 0;
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        if (IsWindow(*it)) Place(*it, DefaultChildRect(area, step++).Offset(area.Left, area.Top));
    return TRUE;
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
    RefreshWindowList(client);
    if (!(ci = ClientOf(client))) return;
    if (ci->Maximized == child) {
        ci->Maximized = nullptr;
        UpdateFrameText(client);
    }
    RequestScrollCalc(client);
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
    RECT rc;
    GetClientRect(client, &rc);
    TRect def = DefaultChildRect(rc, ci->Created.size());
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
    if (!visible) {
        RefreshWindowList(client);
        return h;
    }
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
        ci.FrameTitle = GetWindowTextString(ci.Frame);
        if (auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams)) {
            if (IsMenu(ccs->hWindowMenu)) ci.WindowMenu = ccs->hWindowMenu;
            ci.IdFirst = ccs->idFirstChild;
        }
        Clients()[hwnd] = ci;
        break;
    }
    case WM_NCDESTROY:
        if (TMdiClient* ci = ClientOf(hwnd)) RemoveWindowList(ci);
        Clients().erase(hwnd);
        break;
    case WM_MDISETMENU: {
        // A null handle keeps that menu; the list moves to a new window menu.
        TMdiClient* ci = ClientOf(hwnd);
        if (!ci) return 0;
        HMENU oldFrame = ci->FrameMenu;
        if (wParam) ci->FrameMenu = reinterpret_cast<HMENU>(wParam);
        if (lParam && IsMenu(reinterpret_cast<HMENU>(lParam))) {
            RemoveWindowList(ci);
            ci->WindowMenu = reinterpret_cast<HMENU>(lParam);
        }
        RefreshWindowList(hwnd);
        return reinterpret_cast<LRESULT>(oldFrame);
    }
    case WM_MDIREFRESHMENU: {
        RefreshWindowList(hwnd);
        TMdiClient* ci = ClientOf(hwnd);
        return ci ? reinterpret_cast<LRESULT>(ci->FrameMenu) : 0;
    }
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
    case WM_MDITILE: return Tile(hwnd, wParam);
    case WM_MDICASCADE: return Cascade(hwnd, wParam);
    case WM_MDIICONARRANGE:
        ArrangeIconicWindows(hwnd);
        RequestScrollCalc(hwnd);
        return 0;
    case WM_MDICALCCHILDSCROLL: CalcChildScroll(hwnd); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam == 0) ScrollChildren(hwnd, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam), HIWORD(wParam));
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
        RequestScrollCalc(hwnd);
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
        case WM_SETTEXT:
            if (TMdiClient* ci = ClientOf(client)) {
                ci->FrameTitle = lParam ? reinterpret_cast<const char*>(lParam) : "";
                UpdateFrameText(client);
                return TRUE;
            }
            break;
        case WM_COMMAND: {
            TMdiClient* ci = ClientOf(client);
            UINT id = LOWORD(wParam);
            if (id < ci->IdFirst || id >= ci->IdFirst + ci->Created.size()) {
                // The maximised document's buttons in the menu bar.
                if (id >= 0xF000 && ci->Maximized && IsWindow(ci->Maximized))
                    return SendMessage(ci->Maximized, WM_SYSCOMMAND, wParam, lParam);
                break;
            }
            HWND doc = ci->Created[id - ci->IdFirst];
            if (!IsWindow(doc)) break;
            if (IsIconic(doc)) SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(doc), 0);
            SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(doc), 0);
            return 0;
        }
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
        case WM_SETTEXT: {
            LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            TMdiClient* ci = ClientOf(client);
            if (ci && ci->Maximized == hwnd) UpdateFrameText(client);
            RefreshWindowList(client);
            return r;
        }
        case WM_GETMINMAXINFO: {
            // Maximised, the frame and caption lie outside the client: only
            // the document's client area shows.
            auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
            if (!mmi) break;
            RECT rc;
            GetClientRect(client, &rc);
            AdjustWindowRectEx(&rc, static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)), FALSE,
                               static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)));
            mmi->ptMaxPosition = {rc.Left, rc.Top};
            mmi->ptMaxSize = {rc.Width(), rc.Height()};
            mmi->ptMaxTrackSize.X = std::max(mmi->ptMaxTrackSize.X, rc.Width());
            mmi->ptMaxTrackSize.Y = std::max(mmi->ptMaxTrackSize.Y, rc.Height());
            return 0;
        }
        case WM_SIZE: {
            TMdiClient* ci = ClientOf(client);
            if (!ci) break;
            if (wParam == SIZE_MAXIMIZED) {
                ci->Maximized = hwnd;
                UpdateFrameText(client);
            } else if (ci->Maximized == hwnd) {
                ci->Maximized = nullptr;
                UpdateFrameText(client);
            }
            // A minimised document hands the activation to the next one
            // that is not.
            if (wParam == SIZE_MINIMIZED && (ci = ClientOf(client)) && ci->Active == hwnd) {
                std::vector<HWND> z = ZOrder(client);
                auto pos = std::find(z.begin(), z.end(), hwnd);
                for (size_t i = 1; pos != z.end() && i < z.size(); ++i) {
                    HWND h = z[(static_cast<size_t>(pos - z.begin()) + i) % z.size()];
                    if (Switchable(h) && !IsIconic(h)) {
                        ActivateChild(client, h);
                        break;
                    }
                }
            }
            break;
        }
        case WM_WINDOWPOSCHANGED: {
            LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (wp && (wp->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) RefreshWindowList(client);
            RequestScrollCalc(client);
            return r;
        }
        case WM_SETFOCUS: {
            TMdiClient* ci = ClientOf(client);
            if (ci && ci->Active != hwnd) ActivateChild(client, hwnd);
            break;
        }
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
            case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, 0, 0); return 0;
            case SC_PREVWINDOW: SendMessage(client, WM_MDINEXT, 0, 1); return 0;
            case SC_MAXIMIZE:
                if (GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX)
                    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hwnd), 0);
                return 0;
            case SC_RESTORE:
                ShowWindow(hwnd, SW_RESTORE);
                if (IsWindow(hwnd)) ActivateChild(client, hwnd);
                return 0;
            default: break;
            }
            break;
        default: break;
        }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND client, const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    TMdiClient* ci = ClientOf(client);
    if (!ci || !ci->Active || !IsWindow(ci->Active) || !IsWindowEnabled(ci->Active)) return FALSE;
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
    WPARAM command;
    switch (msg->wParam) {
    case VK_F4: command = SC_CLOSE; break;
    case VK_F6:
    case VK_TAB: command = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW; break;
    default: return FALSE;
    }
    SendMessage(ci->Active, WM_SYSCOMMAND, command, static_cast<LPARAM>(msg->wParam));
    return TRUE;
}

} // namespace kx
