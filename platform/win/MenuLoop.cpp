// The system's menu loop and its pop-up menu windows ("#32768"): a drop-down
// from the menu bar, Alt / F10 and Alt+letter, arrows, Enter and Escape, the
// hover delay before a sub-menu opens, and TrackPopupMenu. While a menu is
// open it takes the pointer and the keys before they become messages; the
// pop-ups are topmost and never activated, so focus stays where it was.
#include <algorithm>
#include <cctype>

#include "platform/win/Clock.h"
#include "platform/win/MenuInternal.h"

namespace kx::win {

namespace {

// Insets the items on all four sides of a pop-up; OpenSub also uses it as the overlap between a
// sub-menu and its parent.
constexpr Integer kBorder = 3;      // raised edge and a line of the menu colour
// Reserved in every row, checked or not, so that the captions line up. The arrow column on the
// right is reserved the same way.
constexpr Integer kCheckColumn = 18;
constexpr Integer kArrowColumn = 18;
constexpr Integer kShortCutGap = 16; // between the captions and the short cuts
constexpr Integer kSeparatorHeight = 9;
// Timer id on the pop-up's own window. PopupMenuProc kills the timer at its first tick, so it acts
// as a one-shot.
constexpr UINT_PTR kShowTimer = 1;

// One open pop-up. Levels[0] is the outermost, and each further level is the sub-menu of an item
// in the level before it. Items is a snapshot taken when the level is shown, and Rects runs
// parallel to it by position, so both must be refilled together.
struct TLevel {
    HMENU Menu = nullptr;
    HWND Popup = nullptr;
    int Sel = -1;
    std::vector<TMenuEntry> Items;
    std::vector<TRect> Rects;      // client coordinates of the pop-up
    Integer ShortCutRight = 0;     // the short-cut column's right edge
    Integer ShortCutWidth = 0;
    TSize Size;
};

// State of the one menu loop that can run at a time. Begin resets it and End winds it down; the
// handlers in between must expect any message they send to change it.
struct TMode {
    bool Active = false;
    // Set while the loop destroys its own pop-ups, so that MenuWindowGone does not take their
    // disappearance for a lost menu and call End again.
    bool Closing = false;
    HWND Owner = nullptr;          // gets the notifications and the command
    bool Bar = false;              // entered from the owner's menu bar
    int BarSel = -1;
    int PressOpened = -1;          // the bar item the press opened: its release keeps it open
    bool AltDown = false;          // Alt went down inside the loop and nothing since
    UINT Flags = 0;                // TPM_ flags of a tracked pop-up
    // False under TPM_NONOTIFY, and also once the owner itself is going away.
    bool Notify = true;
    std::vector<TLevel> Levels;
    // The picked id, or 0 when nothing was picked; TrackPopupMenuEx reads it after the loop has
    // ended.
    UINT_PTR Result = 0;
    // Identifies this run of the loop. Code that sends or dispatches messages compares it
    // afterwards, because a handler may have closed this menu and opened another, in which case
    // Active alone would still read true.
    uint64_t Serial = 0;
};

TMode g_mode;
// Kept outside g_mode so that resetting the mode does not restart the numbering.
uint64_t g_serial = 0;

bool Alive(HMENU m) { return m && IsMenu(m); }

// The character after the first single "&", lower case; 0 when none.
char Accelerator(const String& text) {
    // Stopping one short of the end means a trailing "&" marks nothing. A doubled "&&" is a
    // literal ampersand and is skipped as a pair: "A&&B &C" gives 'c', not '&' or 'b'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// Ignores case, and the first match wins when two items share a letter. Disabled items match too,
// so callers check for that before acting.
int FindAccelerator(const std::vector<TMenuEntry>& items, char ch) {
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].Separator() && Accelerator(items[i].Text) == ch) return static_cast<int>(i);
    return -1;
}

// The next selectable item from `from` in direction `step`, wrapping.
int NextItem(const std::vector<TMenuEntry>& items, int from, int step) {
    const int n = static_cast<int>(items.size());
    if (n == 0) return -1;
    int i = from;
    // At most n steps, so a list of nothing but separators ends with -1 instead of looping. The
    // starting item is tried last and is returned when it is the only selectable one. Disabled
    // items count as selectable.
    for (int k = 0; k < n; ++k) {
        // A negative start enters at the near end: item 0 going forward, n - 1 going back. The
        // second modulo keeps the index positive: with n = 4, i = 0 and step = -1, -1 % 4 is -1,
        // plus 4 is 3.
        i = i < 0 ? (step > 0 ? 0 : n - 1) : ((i + step) % n + n) % n;
        if (!items[static_cast<size_t>(i)].Separator()) return i;
    }
    return -1;
}

// Draws straight into the window DC instead of waiting for a paint message. PaintMenuBar asks
// MenuBarSelection what to highlight, so BarSel must be up to date before this is called. It does
// nothing for a tracked pop-up.
void PaintOwnerBar() {
    TWnd* w = W(g_mode.Owner);
    if (!g_mode.Bar || !w || !ReallyVisible(w)) return;
    if (HDC dc = GetWindowDC(w->Handle)) {
        PaintMenuBar(w, dc);
        ReleaseDC(w->Handle, dc);
        Damage();
    }
}

void SendSelect(HMENU menu, const std::vector<TMenuEntry>& items, int index, bool mouse) {
    if (!g_mode.Notify || index < 0 || static_cast<size_t>(index) >= items.size()) return;
    const TMenuEntry& e = items[static_cast<size_t>(index)];
    // MF_POPUP is stripped from the stored flags and put back only when the entry really has a
    // sub-menu, so it agrees with how the id below is chosen.
    UINT flags = (e.Flags & 0xFFFF & ~MF_POPUP) | MF_HILITE | (e.Sub ? MF_POPUP : 0) | (mouse ? MF_MOUSESELECT : 0);
    // WM_MENUSELECT identifies an item with a sub-menu by its position and a plain item by its
    // command id.
    WORD id = e.Sub ? static_cast<WORD>(index) : static_cast<WORD>(e.Id);
    SendMessage(g_mode.Owner, WM_MENUSELECT, MAKEWPARAM(id, static_cast<WORD>(flags)), reinterpret_cast<LPARAM>(menu));
}

// Computes item rectangles and the pop-up's size from l.Items, which must be filled first. It
// measures on a memory DC, so no window is needed and TrackPopupMenuEx can use it on a probe
// level.
void LayoutLevel(TLevel& l) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateMenuFont();
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The font can force taller rows: with SM_CYMENU at 20, a text height of 13 gives max(18, 17)
    // = 18, while a height of 18 gives 22.
    const Integer itemH = std::max<Integer>(GetSystemMetrics(SM_CYMENU) - 2, tm.tmHeight + 4);
    Integer textW = 0, shortW = 0;
    for (const TMenuEntry& e : l.Items) {
        if (e.Separator()) continue;
        RECT r{0, 0, 0, 0};
        DrawText(dc, e.Text, -1, &r, DT_SINGLELINE | DT_CALCRECT);
        textW = std::max<Integer>(textW, r.Right - r.Left);
        if (!e.ShortCut.empty()) {
            RECT s{0, 0, 0, 0};
            // DT_NOPREFIX because an ampersand in the short-cut text is literal; the painting call
            // uses the same flag so the widths agree.
            DrawText(dc, e.ShortCut, -1, &s, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
            shortW = std::max<Integer>(shortW, s.Right - s.Left);
        }
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    // The short-cut column and its gap exist only when some item has a short cut. With textW 60
    // and shortW 40 the width is 3 + 18 + 60 + 16 + 40 + 18 + 3 = 158.
    const Integer width = kBorder + kCheckColumn + textW + (shortW ? kShortCutGap + shortW : 0) + kArrowColumn + kBorder;
    l.Rects.clear();
    Integer y = kBorder;
    for (const TMenuEntry& e : l.Items) {
        Integer h = e.Separator() ? kSeparatorHeight : itemH;
        // Separators get a rectangle as well, which keeps Rects and Items on the same index.
        l.Rects.push_back({kBorder, y, width - kBorder, y + h});
        y += h;
    }
    // In the 158-wide example this is 137, so short cuts span 97 to 137 and captions end at 81,
    // one gap earlier.
    l.ShortCutRight = width - kBorder - kArrowColumn;
    l.ShortCutWidth = shortW;
    l.Size = {width, y + kBorder};
}

// A glyph of DrawFrameControl's menu masks in the item's text colour.
void MenuGlyph(HDC dc, const TRect& r, UINT kind, COLORREF color) {
    // DrawFrameControl gives a black-on-white mask. It is drawn into a bitmap off screen, and only
    // its black pixels are then copied in the wanted colour, so the highlight or menu colour
    // behind the glyph stays visible.
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, r.Width(), r.Height());
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT m{0, 0, r.Width(), r.Height()};
    DrawFrameControl(mem, &m, DFC_MENU, kind);
    for (Integer y = 0; y < r.Height(); ++y)
        for (Integer x = 0; x < r.Width(); ++x)
            if ((GetPixel(mem, x, y) & 0xFFFFFF) == 0) SetPixel(dc, r.Left + x, r.Top + y, color);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

void PaintLevel(const TLevel& l, HDC dc) {
    RECT all{0, 0, l.Size.cx, l.Size.cy};
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
    HFONT font = CreateMenuFont();
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < l.Items.size() && i < l.Rects.size(); ++i) {
        const TMenuEntry& e = l.Items[i];
        TRect r = l.Rects[i];
        if (e.Separator()) {
            // In a row 9 high the groove starts at 9 / 2 - 1 = 3 below the top and is 2 high.
            Integer mid = r.Top + r.Height() / 2 - 1;
            RECT line{r.Left + 1, mid, r.Right - 1, mid + 2};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        const bool hot = static_cast<int>(i) == l.Sel;
        if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        // Disabled is tested before hot: a selected disabled item has the highlight behind it but
        // keeps its grey text.
        COLORREF color = GetSysColor(e.Disabled() ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        SetTextColor(dc, color);
        if (e.Flags & MF_CHECKED) {
            UINT kind = (e.Flags & MF_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK;
            MenuGlyph(dc, {r.Left, r.Top, r.Left + kCheckColumn, r.Bottom}, kind, color);
        }
        // The caption stops one gap before the short-cut column, or runs up to the arrow column
        // when the level has no short cuts.
        RECT text{r.Left + kCheckColumn, r.Top, l.ShortCutRight - (l.ShortCutWidth ? l.ShortCutWidth + kShortCutGap : 0),
                  r.Bottom};
        DrawText(dc, e.Text, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (!e.ShortCut.empty()) {
            RECT sc{l.ShortCutRight - l.ShortCutWidth, r.Top, l.ShortCutRight, r.Bottom};
            DrawText(dc, e.ShortCut, -1, &sc, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        }
        if (e.Sub) MenuGlyph(dc, {r.Right - kArrowColumn, r.Top, r.Right, r.Bottom}, DFCS_MENUARROW, color);
    }
    SelectObject(dc, old);
    DeleteObject(font);
}

// The pointer goes into the Levels vector and is good only until a level is opened or closed. It
// is null for a pop-up still being created, since ShowLevel stores the handle only after
// CreateWindowEx returns.
TLevel* LevelOf(HWND popup) {
    for (TLevel& l : g_mode.Levels)
        if (l.Popup == popup) return &l;
    return nullptr;
}

void RepaintLevel(const TLevel& l) {
    // No erase is requested because PaintLevel fills the whole client area itself.
    if (IsWindow(l.Popup)) InvalidateRect(l.Popup, nullptr, FALSE);
}

void OpenSub(size_t level, int index, bool selectFirst);

LRESULT PopupMenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // A click on a pop-up must not activate it, or the owner would lose the activation while
        // its menu is open.
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        // Claims the background as erased; PaintLevel covers all of it, so erasing would only add
        // flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc)
                if (TLevel* l = LevelOf(hwnd)) PaintLevel(*l, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_TIMER:
            if (wParam == kShowTimer) {
                // Window timers repeat until killed, and the sub-menu should open once.
                KillTimer(hwnd, kShowTimer);
                // The hover delay is over: the sub-menu under the pointer opens.
                for (size_t k = 0; k < g_mode.Levels.size(); ++k) {
                    TLevel& l = g_mode.Levels[k];
                    if (l.Popup != hwnd || l.Sel < 0) continue;
                    if (!l.Items[static_cast<size_t>(l.Sel)].Sub) break;
                    // The sub-menu may already be open, for instance because a press opened it
                    // before the delay ran out; opening it again would close and recreate it.
                    if (k + 1 < g_mode.Levels.size() && g_mode.Levels[k + 1].Menu == l.Items[static_cast<size_t>(l.Sel)].Sub)
                        break;
                    // Opening a level changes the Levels vector, so `l` must not be used after
                    // this call; the loop is left at once.
                    OpenSub(k, l.Sel, false);
                    break;
                }
                return 0;
            }
            break;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Registers the class on first use only. The lookup makes repeated calls harmless, and ShowLevel
// calls this before every pop-up.
void EnsurePopupClass() {
    WNDCLASSEX wc;
    if (GetClassInfoEx(nullptr, kPopupMenuClass, &wc)) return;
    wc = WNDCLASSEX{};
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = PopupMenuProc;
    wc.lpszClassName = kPopupMenuClass;
    RegisterClassEx(&wc);
}

// Closes the deepest level first, down to and including `from`; if there is no such level nothing
// happens.
void CloseLevelsFrom(size_t from) {
    while (g_mode.Levels.size() > from) {
        HWND p = g_mode.Levels.back().Popup;
        // The level leaves the list before its window is destroyed, so messages sent during
        // destruction find no level for that window.
        g_mode.Levels.pop_back();
        // The old value is restored rather than cleared, because End sets Closing itself around
        // its own call.
        bool closing = g_mode.Closing;
        g_mode.Closing = true;
        if (IsWindow(p)) DestroyWindow(p);
        g_mode.Closing = closing;
    }
}

// Shows a level's pop-up with its top-left corner near `at` (screen), kept
// inside the work area of the monitor there; `flipX` is where it goes when
// there is no room on the right (a sub-menu opens to its parent's left).
bool ShowLevel(TLevel& l, TPoint at, Integer flipX, Integer flipY) {
    l.Items.clear();
    // The items are read at the moment of showing, after WM_INITMENUPOPUP, so changes the owner
    // made in that handler are included. A stale handle fails here and OpenLevel drops the level.
    if (!MenuEntries(l.Menu, l.Items)) return false;
    LayoutLevel(l);
    TRect r = Bounds(at.X, at.Y, l.Size.cx, l.Size.cy);
    bool found = false;
    TRect work = MonitorForRect(Bounds(at.X, at.Y, 1, 1), &found).Work;
    // With a work area ending at 800, a 150-wide menu at 700 would reach 850; with flipX at 560 it
    // moves to 560 - 150 = 410. The min keeps it on the monitor when flipX itself lies beyond the
    // edge.
    if (r.Right > work.Right) r = Bounds(std::min<Integer>(flipX, work.Right) - l.Size.cx, r.Top, l.Size.cx, l.Size.cy);
    // Flipped upwards, the menu's bottom edge lands on flipY. If that is still too low, the next
    // step slides it up to the work area's edge.
    if (r.Bottom > work.Bottom) r = Bounds(r.Left, flipY - l.Size.cy, l.Size.cx, l.Size.cy);
    if (r.Bottom > work.Bottom) r = r.Offset(0, work.Bottom - r.Bottom);
    // The left and top limits are applied last so that they win: a menu larger than the work area
    // keeps its first items in view and runs off the far side.
    if (r.Left < work.Left) r = r.Offset(work.Left - r.Left, 0);
    if (r.Top < work.Top) r = r.Offset(0, work.Top - r.Top);
    EnsurePopupClass();
    TWnd* owner = W(g_mode.Owner);
    HWND top = owner ? owner->TopLevel()->Handle : nullptr;
    // Created hidden, then shown with SWP_NOACTIVATE, so that neither step moves the activation.
    l.Popup = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kPopupMenuClass, nullptr,
                             WS_POPUP | WS_CLIPSIBLINGS, r.Left, r.Top, r.Width(), r.Height(), top, nullptr, nullptr,
                             nullptr);
    if (!l.Popup) return false;
    SetWindowPos(l.Popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Paints at once instead of waiting for the queue to be pumped.
    UpdateWindow(l.Popup);
    return true;
}

void Select(size_t level, int index, bool mouse) {
    if (level >= g_mode.Levels.size()) return;
    TLevel& l = g_mode.Levels[level];
    // Pointer moves within one item end here, so the owner gets one WM_MENUSELECT per change of
    // selection.
    if (l.Sel == index) return;
    l.Sel = index;
    RepaintLevel(l);
    // A pending sub-menu belonged to the item just left.
    if (IsWindow(l.Popup)) KillTimer(l.Popup, kShowTimer);
    HMENU menu = l.Menu;
    // Copied because the handler of WM_MENUSELECT may close this level and leave `l` dangling. For
    // the same reason callers check the level again after Select returns.
    std::vector<TMenuEntry> items = l.Items;
    SendSelect(menu, items, index, mouse);
}

// Opens the pop-up menu `menu` as level `level` (closing deeper ones).
bool OpenLevel(size_t level, HMENU menu, int parentIndex, bool sysMenu, TPoint at, Integer flipX, Integer flipY,
               bool selectFirst) {
    // Remembered before the first message goes out. `level` may be at most the number of open
    // levels, since the new one is appended after the deeper ones have closed.
    const uint64_t serial = g_mode.Serial;
    CloseLevelsFrom(level);
    if (g_mode.Notify)
        SendMessage(g_mode.Owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                    MAKELPARAM(static_cast<WORD>(std::max(parentIndex, 0)), sysMenu ? 1 : 0));
    // The owner's handler may have ended the menu, started another or destroyed `menu`.
    if (!g_mode.Active || g_mode.Serial != serial || !Alive(menu)) return false;
    TLevel l;
    l.Menu = menu;
    // Added before it is shown: the window procedure finds what to paint through g_mode.Levels,
    // and ShowLevel already paints it.
    g_mode.Levels.push_back(l);
    if (!ShowLevel(g_mode.Levels.back(), at, flipX, flipY)) {
        g_mode.Levels.pop_back();
        return false;
    }
    // Starting from -1 picks the first item that is not a separator.
    if (selectFirst) Select(g_mode.Levels.size() - 1, NextItem(g_mode.Levels.back().Items, -1, 1), false);
    return true;
}

void OpenSub(size_t level, int index, bool selectFirst) {
    if (level >= g_mode.Levels.size()) return;
    TLevel& l = g_mode.Levels[level];
    if (index < 0 || static_cast<size_t>(index) >= l.Items.size()) return;
    // A copy, because Select below sends a message that may invalidate the level.
    const TMenuEntry e = l.Items[static_cast<size_t>(index)];
    if (!e.Sub || e.Disabled()) return;
    if (l.Sel != index) Select(level, index, false);
    if (level >= g_mode.Levels.size()) return;
    TRect pr = ScreenRect(W(g_mode.Levels[level].Popup));
    TRect ir = g_mode.Levels[level].Rects[static_cast<size_t>(index)];
    // The sub-menu overlaps the parent by one border and its first item lines up with the parent
    // item. For a parent at top 50 and an item at 21 to 39, it starts at 50 + 21 - 3 = 68 and its
    // first item at 71, which is 50 + 21. Flipped upwards, its bottom is 50 + 39 + 3 = 92, so its
    // last item ends level with the parent item at 89.
    OpenLevel(level + 1, e.Sub, index, false, {pr.Right - kBorder, pr.Top + ir.Top - kBorder}, pr.Left + kBorder,
              pr.Top + ir.Bottom + kBorder, selectFirst);
}

// The single way out of the loop. It takes down the windows and state first and only then tells
// the owner, so a handler that opens another menu finds the mode free. A second call returns
// immediately.
void End(bool picked, UINT_PTR id) {
    if (!g_mode.Active) return;
    g_mode.Closing = true;
    CloseLevelsFrom(0);
    // Kept because the messages below may start a new menu that overwrites g_mode.
    TMode m = g_mode;
    g_mode.Active = false;
    g_mode.BarSel = -1;
    g_mode.Levels.clear();
    g_mode.Closing = false;
    g_mode.Result = picked ? id : 0;
    // The bar shows no selection any more.
    g_mode.Bar = m.Bar;
    g_mode.Owner = m.Owner;
    PaintOwnerBar();
    g_mode.Bar = false;
    if (!IsWindow(m.Owner)) return;
    if (m.Notify) {
        // Flags of 0xFFFF with a null menu are the documented sign that the menu has closed.
        SendMessage(m.Owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        if (IsWindow(m.Owner)) SendMessage(m.Owner, WM_EXITMENULOOP, m.Bar ? FALSE : TRUE, 0);
    }
    // Posted, not sent, so the command runs from the queue after this call has unwound. With
    // TPM_RETURNCMD the id travels through Result instead.
    if (picked && m.Notify && !(m.Flags & TPM_RETURNCMD) && IsWindow(m.Owner))
        PostMessage(m.Owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

bool Begin(HWND owner, bool bar, UINT flags) {
    if (g_mode.Active || !IsWindow(owner)) return false;
    // Clears what an earlier run left behind, including its Result.
    g_mode = TMode{};
    g_mode.Active = true;
    g_mode.Owner = owner;
    g_mode.Bar = bar;
    g_mode.Flags = flags;
    g_mode.Notify = !(flags & TPM_NONOTIFY);
    g_mode.Serial = ++g_serial;
    // A capture or a press elsewhere ends before the menu takes the input.
    if (HWND cap = GetCapture()) SendMessage(cap, WM_CANCELMODE, 0, 0);
    if (g_mode.Notify) SendMessage(owner, WM_ENTERMENULOOP, bar ? FALSE : TRUE, 0);
    if (g_mode.Active && g_mode.Notify && bar) SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(owner)), 0);
    // The messages above run the owner's code, which may have ended this menu, begun another or
    // destroyed the window; callers go on only when none of that happened.
    return g_mode.Active && g_mode.Serial == g_serial && IsWindow(owner);
}

// The loop of its own, as the system's: the caller gets control back only
// when the menu closes. On the manual clock it returns once the queue is
// used up, leaving the menu open for the input that follows (or closing it
// when the caller waits for the pick).
void Run(bool closeWhenIdle) {
    const uint64_t serial = g_mode.Serial;
    // The serial ends this loop even when a handler closed its menu and opened a new one, which
    // has a Run of its own.
    while (g_mode.Active && g_mode.Serial == serial) {
        MSG m;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                End(false, 0);
                // The quit message was taken off the queue here, so it is posted again for the
                // application's own loop to see.
                PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
            continue;
        }
        if (!g_mode.Active || g_mode.Serial != serial) break;
        // Only the real clock can block for more input; otherwise waiting would never end, so
        // control goes back to the caller.
        if (Clock::Mode() != cmReal || !WaitForAnything()) {
            if (closeWhenIdle) End(false, 0);
            break;
        }
    }
}

// Leaves an empty rectangle when the owner is gone or the index is out of range. The bar is laid
// out in window coordinates, so the window's origin is added to reach the screen.
void BarItemRectScreen(int index, TRect* out) {
    TWnd* w = W(g_mode.Owner);
    *out = {};
    if (!w) return;
    TMenuBarLayout l = LayoutMenuBar(w);
    if (index < 0 || static_cast<size_t>(index) >= l.Items.size()) return;
    TPoint o = WindowOrigin(w);
    *out = l.Items[static_cast<size_t>(index)].Offset(o.X, o.Y);
}

// Reads the menu afresh on each call, since handlers may have changed it; a stale handle yields an
// empty list.
void BarItems(std::vector<TMenuEntry>& items) {
    TWnd* w = W(g_mode.Owner);
    if (!w || !MenuEntries(w->Menu, items)) items.clear();
}

// Selects a bar item; with `open` its drop-down shows (or, for a command
// on the bar itself, the command is picked).
void SelectBar(int index, bool open, bool selectFirst, bool mouse) {
    std::vector<TMenuEntry> items;
    BarItems(items);
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
    const uint64_t serial = g_mode.Serial;
    // Whatever drop-down was open belongs to the previous item, or is about to be reopened.
    CloseLevelsFrom(0);
    if (g_mode.BarSel != index) {
        g_mode.BarSel = index;
        PaintOwnerBar();
        TWnd* w = W(g_mode.Owner);
        SendSelect(w ? w->Menu : nullptr, items, index, mouse);
        if (!g_mode.Active || g_mode.Serial != serial) return;
    }
    if (!open) return;
    const TMenuEntry& e = items[static_cast<size_t>(index)];
    if (e.Disabled()) return;
    if (!e.Sub) {
        // With the mouse the caller does the picking, because merely moving along the bar also
        // comes through here and must not run a command.
        if (!mouse) End(true, e.Id);
        return;
    }
    TRect r;
    BarItemRectScreen(index, &r);
    // Drops from the item's lower left corner. At the right edge of the screen it aligns with the
    // item's right side; at the bottom it opens above the bar.
    OpenLevel(0, e.Sub, index, false, {r.Left, r.Bottom}, r.Right, r.Top, selectFirst);
}

// Where a screen point is: a pop-up level and its item, or a bar item.
struct THit {
    int Level = -1;
    // Stays -1 while Level is set when the point is on a pop-up's border or on a separator.
    int Item = -1;
    int BarItem = -1;
};

THit HitAt(TPoint pt) {
    THit h;
    // Deepest first, because a sub-menu overlaps its parent and lies on top of it.
    for (int k = static_cast<int>(g_mode.Levels.size()) - 1; k >= 0; --k) {
        TLevel& l = g_mode.Levels[static_cast<size_t>(k)];
        TWnd* pw = W(l.Popup);
        if (!pw) continue;
        TRect sr = ScreenRect(pw);
        if (!sr.Contains(pt)) continue;
        h.Level = k;
        TPoint p = pt - sr.TopLeft();
        for (size_t i = 0; i < l.Rects.size(); ++i)
            if (l.Rects[i].Contains(p) && !l.Items[i].Separator()) h.Item = static_cast<int>(i);
        return h;
    }
    // A tracked pop-up leaves the owner's bar out of the hit test, so a press there counts as
    // outside.
    if (g_mode.Bar)
        if (TWnd* w = W(g_mode.Owner)) h.BarItem = MenuBarItemAt(w, pt);
    return h;
}

void HoverItem(size_t level, int item) {
    TLevel& l = g_mode.Levels[level];
    // On a border or separator the selection and any open sub-menu stay as they are.
    if (item < 0) return;
    const bool wasSel = l.Sel == item;
    // A deeper level stays while the pointer is on the item that opened it.
    bool ownsNext = level + 1 < g_mode.Levels.size() && g_mode.Levels[level + 1].Menu == l.Items[static_cast<size_t>(item)].Sub;
    if (!ownsNext) {
        CloseLevelsFrom(level + 1);
        if (level >= g_mode.Levels.size()) return;
    }
    Select(level, item, true);
    if (level >= g_mode.Levels.size()) return;
    // Fetched again because Select may have changed the vector that the first reference points
    // into.
    TLevel& now = g_mode.Levels[level];
    const TMenuEntry& e = now.Items[static_cast<size_t>(item)];
    // The delay starts only when the item becomes selected; restarting it on each small move would
    // keep the sub-menu from opening.
    if (e.Sub && !e.Disabled() && !ownsNext && !wasSel && IsWindow(now.Popup)) {
        // Used as it stands if the system setting cannot be read.
        UINT delay = 400;
        SystemParametersInfo(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
        SetTimer(now.Popup, kShowTimer, delay, nullptr);
    }
}

void MouseInput(const TInputEvent& ev) {
    THit h = HitAt(ev.Pt);
    if (ev.Kind == TInputEvent::ieMove) {
        if (h.Level >= 0) {
            HoverItem(static_cast<size_t>(h.Level), h.Item);
        } else if (h.BarItem >= 0 && h.BarItem != g_mode.BarSel) {
            // Moving along the bar while a drop-down is open opens the next one.
            bool open = !g_mode.Levels.empty();
            // With no drop-down open, moving along the bar changes only the highlight.
            SelectBar(h.BarItem, open, false, true);
        }
        return;
    }
    if (ev.Kind != TInputEvent::ieButton) return;
    if (ev.Down) {
        if (h.Level >= 0) {
            if (h.Item >= 0) {
                // A press selects like a hover, then opens a sub-menu at once instead of waiting
                // for the timer.
                HoverItem(static_cast<size_t>(h.Level), h.Item);
                if (static_cast<size_t>(h.Level) < g_mode.Levels.size()) {
                    const TMenuEntry& e = g_mode.Levels[static_cast<size_t>(h.Level)].Items[static_cast<size_t>(h.Item)];
                    if (e.Sub && !(static_cast<size_t>(h.Level) + 1 < g_mode.Levels.size())) OpenSub(static_cast<size_t>(h.Level), h.Item, false);
                }
            }
            return;
        }
        if (h.BarItem >= 0) {
            // A second press on the item whose drop-down is open closes the whole menu.
            if (h.BarItem == g_mode.BarSel && !g_mode.Levels.empty()) {
                End(false, 0);
                return;
            }
            g_mode.PressOpened = h.BarItem;
            std::vector<TMenuEntry> items;
            BarItems(items);
            SelectBar(h.BarItem, true, false, true);
            // SelectBar does not pick commands for the mouse, so a command sitting on the bar
            // itself is picked here, unless a handler has ended the menu meanwhile.
            if (g_mode.Active && static_cast<size_t>(h.BarItem) < items.size() && !items[static_cast<size_t>(h.BarItem)].Sub &&
                !items[static_cast<size_t>(h.BarItem)].Disabled())
                End(true, items[static_cast<size_t>(h.BarItem)].Id);
            return;
        }
        // A press outside every menu closes them all without a command.
        End(false, 0);
        return;
    }
    // Release: an item picks; the release of the press that opened a drop-down keeps it open.
    if (h.Level >= 0 && h.Item >= 0) {
        // Copied because End clears the levels. Releasing over a disabled item or one with a
        // sub-menu leaves the menu open.
        const TMenuEntry e = g_mode.Levels[static_cast<size_t>(h.Level)].Items[static_cast<size_t>(h.Item)];
        if (!e.Sub && !e.Disabled()) End(true, e.Id);
        return;
    }
    g_mode.PressOpened = -1;
}

// An accelerator or WM_MENUCHAR's answer for a character typed in a level.
void CharInput(char ch) {
    // Characters go to the deepest open level, or to the bar when no drop-down is open.
    const bool inBar = g_mode.Levels.empty();
    std::vector<TMenuEntry> items;
    HMENU menu = nullptr;
    if (inBar) {
        BarItems(items);
        if (TWnd* w = W(g_mode.Owner)) menu = w->Menu;
    } else {
        items = g_mode.Levels.back().Items;
        menu = g_mode.Levels.back().Menu;
    }
    int i = FindAccelerator(items, ch);
    if (i < 0 && g_mode.Notify) {
        WORD flags = inBar ? 0 : MF_POPUP;
        LRESULT r = SendMessage(g_mode.Owner, WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(static_cast<unsigned char>(ch)), flags),
                                reinterpret_cast<LPARAM>(menu));
        if (!g_mode.Active) return;
        // The answer carries the action in its high word and an item position in its low word.
        WPARAM how = HIWORD(static_cast<DWORD_PTR>(r));
        if (how == MNC_CLOSE) {
            End(false, 0);
            return;
        }
        if (how == MNC_EXECUTE || how == MNC_SELECT) {
            int j = LOWORD(static_cast<DWORD_PTR>(r));
            if (j >= 0 && static_cast<size_t>(j) < items.size()) {
                // MNC_SELECT only moves the highlight. MNC_EXECUTE carries on below as if the
                // accelerator had matched that position.
                if (how == MNC_SELECT) {
                    if (inBar) SelectBar(j, false, false, false);
                    else Select(g_mode.Levels.size() - 1, j, false);
                    return;
                }
                i = j;
            }
        }
    }
    // Reached without a match when the owner gave no usable answer, including a position past the
    // last item.
    if (i < 0) {
        MessageBeep(MB_OK);
        return;
    }
    if (inBar) {
        SelectBar(i, true, true, false);
        return;
    }
    const TMenuEntry& e = items[static_cast<size_t>(i)];
    if (e.Sub) OpenSub(g_mode.Levels.size() - 1, i, true);
    else if (!e.Disabled()) End(true, e.Id);
}

void KeyInput(const TInputEvent& ev) {
    if (!ev.Down) {
        // Alt closes the menu on release, and only if no other key event came between its press
        // and its release.
        if (ev.Vk == VK_MENU && g_mode.AltDown) End(false, 0);
        g_mode.AltDown = false;
        return;
    }
    g_mode.AltDown = ev.Vk == VK_MENU;
    const bool inBar = g_mode.Levels.empty();
    switch (ev.Vk) {
        case VK_MENU: return;
        case VK_F10: End(false, 0); return;
        case VK_ESCAPE:
            // One level at a time; the bar stays selected after its drop-down.
            if (!inBar) CloseLevelsFrom(g_mode.Levels.size() - 1);
            // inBar still holds the state from before the level was closed. So Escape in a
            // drop-down leaves the bar selected, a second Escape ends the menu, and closing the
            // last level of a tracked pop-up ends it at once.
            if (inBar || (!g_mode.Bar && g_mode.Levels.empty())) End(false, 0);
            return;
        case VK_UP:
        case VK_DOWN:
            if (inBar) {
                // On the bar, both arrows open the selected item's drop-down with its first item
                // selected.
                if (g_mode.Bar) SelectBar(g_mode.BarSel, true, true, false);
                return;
            } else {
                TLevel& l = g_mode.Levels.back();
                Select(g_mode.Levels.size() - 1, NextItem(l.Items, l.Sel, ev.Vk == VK_DOWN ? 1 : -1), false);
            }
            return;
        case VK_RIGHT:
        case VK_LEFT: {
            const bool right = ev.Vk == VK_RIGHT;
            if (!inBar) {
                TLevel& l = g_mode.Levels.back();
                if (right && l.Sel >= 0 && l.Items[static_cast<size_t>(l.Sel)].Sub &&
                    !l.Items[static_cast<size_t>(l.Sel)].Disabled()) {
                    OpenSub(g_mode.Levels.size() - 1, l.Sel, true);
                    return;
                }
                // Left steps back out of a sub-menu; in the outermost drop-down it falls through
                // to the neighbouring bar item.
                if (!right && g_mode.Levels.size() > 1) {
                    CloseLevelsFrom(g_mode.Levels.size() - 1);
                    return;
                }
            }
            if (!g_mode.Bar) return;
            std::vector<TMenuEntry> items;
            BarItems(items);
            int next = NextItem(items, g_mode.BarSel, right ? 1 : -1);
            // The neighbour's drop-down opens only if one was open before; otherwise just the
            // highlight moves.
            if (next >= 0) SelectBar(next, !inBar, true, false);
            return;
        }
        case VK_RETURN: {
            if (inBar) {
                if (g_mode.Bar) SelectBar(g_mode.BarSel, true, true, false);
                return;
            }
            TLevel& l = g_mode.Levels.back();
            // Enter with nothing selected closes the menu without a command.
            if (l.Sel < 0) {
                End(false, 0);
                return;
            }
            const TMenuEntry e = l.Items[static_cast<size_t>(l.Sel)];
            if (e.Sub) OpenSub(g_mode.Levels.size() - 1, l.Sel, true);
            else if (!e.Disabled()) End(true, e.Id);
            return;
        }
        default: break;
    }
    // Virtual-key codes of letters and digits equal their ASCII codes, so they can serve directly
    // as accelerators.
    if ((ev.Vk >= 'A' && ev.Vk <= 'Z') || (ev.Vk >= '0' && ev.Vk <= '9')) CharInput(static_cast<char>(ev.Vk));
}

} // namespace

bool MenuModeActive() { return g_mode.Active; }

// Gives -1 for every window except the owner of a loop entered from its bar, so other windows'
// bars paint without a highlight.
int MenuBarSelection(TWnd* w) { return g_mode.Active && g_mode.Bar && w && w->Handle == g_mode.Owner ? g_mode.BarSel : -1; }

bool MenuBarItemOpen(TWnd* w) { return MenuBarSelection(w) >= 0 && !g_mode.Levels.empty(); }

bool MenuInput(const TInputEvent& ev) {
    if (!g_mode.Active) return false;
    if (!IsWindow(g_mode.Owner)) {
        End(false, 0);
        // With the owner gone the input was not meant for the menu, so it is left to normal
        // handling.
        return false;
    }
    switch (ev.Kind) {
        case TInputEvent::ieMove:
        case TInputEvent::ieButton:
            // A press the menu took starts no double click with the next one.
            if (ev.Down) S().LastClickWnd = nullptr;
            MouseInput(ev);
            return true;
        case TInputEvent::ieKey: KeyInput(ev); return true;
        // Swallowed: KeyInput already looks up accelerators from the key press, so a character
        // must not act a second time or reach the focus window.
        case TInputEvent::ieChar:
        case TInputEvent::ieWheel: return true;
        default: return false;
    }
}

// Common entry for pointer and keyboard. A keyboard entry selects the drop-down's first item, a
// pointer entry selects none. Depending on the clock, it returns after the menu closes or with it
// still open.
void EnterMenuFromBar(TWnd* w, int item, bool byMouse, bool open) {
    if (!HasMenuBar(w) || g_mode.Active) return;
    HWND h = w->Handle;
    if (!Begin(h, true, 0)) return;
    if (byMouse) g_mode.PressOpened = item;
    SelectBar(item, open, !byMouse, byMouse);
    // A press on a command in the bar picks it immediately, as MouseInput does once the loop is
    // running.
    if (g_mode.Active && byMouse) {
        std::vector<TMenuEntry> items;
        BarItems(items);
        if (static_cast<size_t>(item) < items.size() && !items[static_cast<size_t>(item)].Sub &&
            !items[static_cast<size_t>(item)].Disabled())
            End(true, items[static_cast<size_t>(item)].Id);
    }
    Run(false);
}

void KeyMenu(TWnd* w, LPARAM key) {
    w = w ? w->TopLevel() : nullptr;
    if (!HasMenuBar(w) || g_mode.Active) return;
    std::vector<TMenuEntry> items;
    MenuEntries(w->Menu, items);
    // A key of 0 asks for the bar alone: its first item is highlighted and no drop-down opens
    // until another key asks for it.
    if (key == 0) {
        int first = NextItem(items, -1, 1);
        if (first >= 0) EnterMenuFromBar(w, first, false, false);
        return;
    }
    if (key == ' ') return; // the window menu: not drawn by this platform
    int i = FindAccelerator(items, static_cast<char>(key));
    if (i < 0) {
        LRESULT r = SendMessage(w->Handle, WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(key), 0), reinterpret_cast<LPARAM>(w->Menu));
        if (!(w = W(w->Handle))) return;
        WPARAM how = HIWORD(static_cast<DWORD_PTR>(r));
        // Both answers name an item by position and are treated alike here: its drop-down opens,
        // or its command is picked.
        if (how == MNC_EXECUTE || how == MNC_SELECT) i = LOWORD(static_cast<DWORD_PTR>(r));
        if (how == MNC_CLOSE) return;
        if (i < 0 || static_cast<size_t>(i) >= items.size()) {
            MessageBeep(MB_OK);
            return;
        }
    }
    EnterMenuFromBar(w, i, false, true);
}

void MenuWindowGone(TWnd* w) {
    // Closing marks windows the loop itself is destroying; only a pop-up or owner lost for another
    // reason ends the menu.
    if (!g_mode.Active || g_mode.Closing || !w) return;
    bool ours = w->Handle == g_mode.Owner;
    for (const TLevel& l : g_mode.Levels)
        if (l.Popup == w->Handle) ours = true;
    if (!ours) return;
    // Must precede End, which would otherwise send the closing messages to a window that is going
    // away.
    if (w->Handle == g_mode.Owner) g_mode.Notify = false;
    End(false, 0);
}

// Drops the state without destroying pop-ups or sending any message. A Run still on the stack
// stops because Active is false.
void ResetMenus() {
    g_mode = TMode{};
}

} // namespace kx::win

namespace kx {

using namespace kx::win;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void*) {
    if (!IsMenu(menu) || !IsWindow(owner) || g_mode.Active) return FALSE;
    if (!Begin(owner, false, flags)) return FALSE;
    const uint64_t serial = g_mode.Serial;
    std::vector<TMenuEntry> items;
    MenuEntries(menu, items);
    // The alignment flags say where (x, y) lies on the menu; the size is the
    // laid-out size, so measure first.
    TLevel probe;
    probe.Items = items;
    LayoutLevel(probe);
    int left = x, top = y;
    // For a menu 158 wide and x = 400, right alignment starts it at 242 and centring at 321.
    if (flags & TPM_RIGHTALIGN) left = x - probe.Size.cx;
    else if (flags & TPM_CENTERALIGN) left = x - probe.Size.cx / 2;
    if (flags & TPM_BOTTOMALIGN) top = y - probe.Size.cy;
    else if (flags & TPM_VCENTERALIGN) top = y - probe.Size.cy / 2;
    // Passing (x, y) as the flip position makes a menu that does not fit open to the other side of
    // the point.
    if (!OpenLevel(0, menu, 0, false, {left, top}, x, y, false)) {
        // A handler may already have ended this menu or begun another, which must not be closed
        // here.
        if (g_mode.Active && g_mode.Serial == serial) End(false, 0);
        return FALSE;
    }
    const bool wantCmd = (flags & TPM_RETURNCMD) != 0;
    // A caller that wants the command back needs an answer now, so an idle manual clock closes the
    // menu instead of leaving it open.
    Run(wantCmd);
    if (g_mode.Active && g_mode.Serial == serial) return TRUE; // still open on the manual clock
    // With TPM_RETURNCMD a 0 means that nothing was picked.
    return wantCmd ? static_cast<BOOL>(g_mode.Result) : TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
    if (!g_mode.Active) return FALSE;
    End(false, 0);
    return TRUE;
}

// Answers in screen coordinates for the window's bar or for a pop-up that is open now; a menu not
// on screen has no rectangles and gives FALSE.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT pos, RECT* rect) {
    if (!rect) return FALSE;
    TWnd* w = W(hwnd);
    if (w && HasMenuBar(w) && w->Menu == menu) {
        TMenuBarLayout l = LayoutMenuBar(w);
        // Separators on the bar have an empty rectangle and count as not shown.
        if (pos >= l.Items.size() || l.Items[pos].IsEmpty()) return FALSE;
        TPoint o = WindowOrigin(w);
        *rect = l.Items[pos].Offset(o.X, o.Y);
        return TRUE;
    }
    for (const TLevel& l : g_mode.Levels) {
        if (l.Menu != menu || pos >= l.Rects.size()) continue;
        TWnd* pw = W(l.Popup);
        if (!pw) return FALSE;
        // The pop-up draws its own border inside the client area, so adding the window's origin to
        // an item rectangle gives screen coordinates.
        TPoint o = WindowOrigin(pw);
        *rect = l.Rects[pos].Offset(o.X, o.Y);
        return TRUE;
    }
    return FALSE;
}

} // namespace kx
