// The menu bar of a window with a menu: its room in the non-client area
// beneath the caption, the items laid out in rows of SM_CYMENU (wrapping
// when the window is narrow) and drawn in the system's menu colours.
#include <algorithm>

#include "platform/win/MenuInternal.h"

namespace kx::win {

namespace {

// Room on either side of a bar item's caption.
constexpr Integer kBarItemPad = 6;

// The bar stands right above the client area, across it and its edge: the
// room WM_NCCALCSIZE leaves for it beneath whatever frame the window has.
Integer EdgeOf(TWnd* w) { return (w->ExStyle & WS_EX_CLIENTEDGE) ? 2 : (w->ExStyle & WS_EX_STATICEDGE) ? 1 : 0; }

Integer TextWidth(HDC dc, const String& text) {
    RECT r{0, 0, 0, 0};
    DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_CALCRECT);
    return r.Right - r.Left;
}

} // namespace

HFONT CreateMenuFont() {
    NONCLIENTMETRICS m;
    m.cbSize = sizeof m;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    return CreateFontIndirect(&m.lfMenuFont);
}

bool HasMenuBar(TWnd* w) { return w && !(w->Style() & WS_CHILD) && w->Menu && IsMenu(w->Menu); }

TMenuBarLayout LayoutBarAt(TWnd* w, Integer left, Integer top, Integer right) {
    TMenuBarLayout l;
    TRect area{left, top, std::max(left, right), top};
    l.Bar = area;
    std::vector<TMenuEntry> items;
    if (!HasMenuBar(w) || !MenuEntries(w->Menu, items)) return l;
    const Integer rowH = GetSystemMetrics(SM_CYMENU);
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateMenuFont();
    HGDIOBJ old = SelectObject(dc, font);
    Integer x = area.Left, y = area.Top;
    for (const TMenuEntry& e : items) {
        if (e.Separator()) {
            l.Items.push_back({});
            continue;
        }
        Integer iw = TextWidth(dc, e.Text) + 2 * kBarItemPad;
        if (x > area.Left && x + iw > area.Right) {
            x = area.Left;
            y += rowH;
        }
        l.Items.push_back({x, y, x + iw, y + rowH});
        x += iw;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    l.Bar.Bottom = y + rowH;
    return l;
}

Integer MenuBarHeight(TWnd* w, Integer left, Integer right) {
    if (!HasMenuBar(w)) return 0;
    return LayoutBarAt(w, left, 0, right).Bar.Height();
}

TMenuBarLayout LayoutMenuBar(TWnd* w) {
    const Integer e = EdgeOf(w);
    // Across the vertical scroll bar too, as WM_NCCALCSIZE laid it out.
    const Integer left = w->Client().Left - e, right = w->Client().Right + e + ((w->Style() & WS_VSCROLL) ? 17 : 0);
    const Integer height = MenuBarHeight(w, left, right);
    return LayoutBarAt(w, left, w->Client().Top - e - height, right);
}

void PaintMenuBar(TWnd* w, HDC dc) {
    if (!HasMenuBar(w)) return;
    TMenuBarLayout l = LayoutMenuBar(w);
    TRect bar = l.Bar;
    if (bar.IsEmpty()) return;
    int saved = SaveDC(dc);
    IntersectClipRect(dc, bar.Left, bar.Top, bar.Right, bar.Bottom);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    std::vector<TMenuEntry> items;
    MenuEntries(w->Menu, items);
    HFONT font = CreateMenuFont();
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const int selected = MenuBarSelection(w);
    for (size_t i = 0; i < items.size() && i < l.Items.size(); ++i) {
        TRect r = l.Items[i];
        if (r.IsEmpty()) continue;
        const bool hot = static_cast<int>(i) == selected;
        if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(items[i].Disabled() ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        DrawText(dc, items[i].Text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    RestoreDC(dc, saved);
}

int MenuBarItemAt(TWnd* w, TPoint screen) {
    if (!HasMenuBar(w)) return -1;
    TPoint p = screen - WindowOrigin(w);
    TMenuBarLayout l = LayoutMenuBar(w);
    for (size_t i = 0; i < l.Items.size(); ++i)
        if (!l.Items[i].IsEmpty() && l.Items[i].Contains(p)) return static_cast<int>(i);
    return -1;
}

} // namespace kx::win

namespace kx {

using namespace kx::win;

BOOL SetMenu(HWND hwnd, HMENU menu) {
    TWnd* w = W(hwnd);
    if (!w || (w->Style() & WS_CHILD)) return FALSE;
    if (menu && !IsMenu(menu)) return FALSE;
    if (w->Menu == menu) return TRUE;
    w->Menu = menu;
    // The bar takes its room from the client area, or gives it back.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Also where the window's own frame painting left the bar out.
    if (menu && IsWindow(hwnd)) DrawMenuBar(hwnd);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    TWnd* w = W(hwnd);
    return w && !(w->Style() & WS_CHILD) && IsMenu(w->Menu) ? w->Menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd) {
    TWnd* w = W(hwnd);
    if (!HasMenuBar(w)) return FALSE;
    // Only the bar: a window that paints its own frame calls this after it.
    if (!ReallyVisible(w)) return TRUE;
    if (HDC dc = GetWindowDC(hwnd)) {
        PaintMenuBar(w, dc);
        ReleaseDC(hwnd, dc);
        Damage();
    }
    return TRUE;
}

int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screen) {
    TWnd* w = W(hwnd);
    if (!HasMenuBar(w) || w->Menu != menu) return -1;
    return MenuBarItemAt(w, screen);
}

} // namespace kx
