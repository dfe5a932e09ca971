// The notification area: the icons the desktop keeps, the strip that shows
// them, the callback messages of clicks and of the info balloon.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics/Icons.h"
#include "platform/win/ShellApi.h"
#include "tests/platform/win/TestWindow.h"

namespace kx::test {
namespace {

constexpr UINT kCallback = WM_APP + 10;

class NotifyArea : public TWinTest {
protected:
    static NOTIFYICONDATA Data(HWND h, UINT id, UINT flags, const char* tip = "") {
        NOTIFYICONDATA d;
        d.hWnd = h;
        d.uID = id;
        d.uFlags = flags;
        d.uCallbackMessage = kCallback;
        d.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
        std::strncpy(d.szTip, tip, sizeof d.szTip - 1);
        return d;
    }
    static bool Add(HWND h, UINT id) {
        NOTIFYICONDATA d = Data(h, id, NIF_MESSAGE | NIF_ICON | NIF_TIP, "tip");
        return Shell_NotifyIcon(NIM_ADD, &d);
    }
    static void SetVersion(HWND h, UINT id, UINT version) {
        NOTIFYICONDATA d = Data(h, id, 0);
        d.uVersion = version;
        EXPECT_TRUE(Shell_NotifyIcon(NIM_SETVERSION, &d));
    }
    static bool Balloon(HWND h, UINT id, const char* title, const char* text, UINT timeout = 0) {
        NOTIFYICONDATA d = Data(h, id, NIF_INFO);
        std::strncpy(d.szInfoTitle, title, sizeof d.szInfoTitle - 1);
        std::strncpy(d.szInfo, text, sizeof d.szInfo - 1);
        d.dwInfoFlags = NIIF_INFO;
        d.uTimeout = timeout;
        return Shell_NotifyIcon(NIM_MODIFY, &d);
    }
    // The callback messages that reached h: (wParam, lParam), mouse moves left out.
    static std::vector<std::pair<WPARAM, LPARAM>> Callbacks(HWND h, bool moves = false) {
        std::vector<std::pair<WPARAM, LPARAM>> r;
        for (const TLogged& l : Of(kCallback, h)) {
            UINT what = LOWORD(static_cast<DWORD_PTR>(l.LParam));
            if (!moves && what == WM_MOUSEMOVE) continue;
            r.push_back({l.WParam, l.LParam});
        }
        return r;
    }
    using TCalls = std::vector<std::pair<WPARAM, LPARAM>>;
};

TEST_F(NotifyArea, TheDesktopKeepsTheIconsAfterEachCall) {
    HWND a = Make(WS_POPUP, {0, 0, 10, 10});
    HWND b = Make(WS_POPUP, {0, 0, 10, 10});
    EXPECT_TRUE(Desktop::NotifyStrip().IsEmpty());
    HICON mine = static_cast<HICON>(CopyImage(LoadIcon(nullptr, IDI_APPLICATION), IMAGE_ICON, 0, 0, 0));
    NOTIFYICONDATA d = Data(a, 1, NIF_MESSAGE | NIF_ICON | NIF_TIP, "First tip");
    d.hIcon = mine;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &d)) << "the same icon twice";
    DestroyIcon(mine); // the desktop has its own copy
    auto icons = Desktop::NotifyIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].Window, a);
    EXPECT_EQ(icons[0].Id, 1u);
    EXPECT_EQ(icons[0].Tip, "First tip");
    EXPECT_EQ(icons[0].CallbackMessage, kCallback);
    EXPECT_TRUE(IsIcon(icons[0].Icon));
    // One place of 24 pixels and 4 on each side, at the bottom right of the 1280 x 1024 screen.
    EXPECT_EQ(Desktop::NotifyStrip(), TRect(1248, 996, 1280, 1024));
    EXPECT_EQ(icons[0].Rect, TRect(1252, 996, 1276, 1024));

    NOTIFYICONDATA second = Data(b, 7, NIF_ICON);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &second));
    icons = Desktop::NotifyIcons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[1].CallbackMessage, 0u);
    EXPECT_EQ(Desktop::NotifyStrip(), TRect(1224, 996, 1280, 1024));
    EXPECT_EQ(icons[0].Rect, TRect(1228, 996, 1252, 1024)) << "in the order they came";
    EXPECT_EQ(icons[1].Rect, TRect(1252, 996, 1276, 1024));
    // The strip shows the 16-pixel picture of the icon, centred in its place:
    // its black frame starts one row down, the navy title bar below it.
    PumpUntilIdle();
    const TSnapshot screen = SnapshotScreen();
    const TPoint at{1252 + 4, 996 + 6};
    EXPECT_EQ(screen.Rgb(at.X, at.Y + 1), 0x000000u);
    EXPECT_EQ(screen.Rgb(at.X + 5, at.Y + 3), 0x000080u);
    EXPECT_EQ(screen.Rgb(at.X + 5, at.Y + 8), 0xFFFFFFu);
    EXPECT_EQ(screen.ColorAt(at.X, at.Y), GetSysColor(COLOR_BTNFACE)) << "around the icon, the strip";

    // Modify changes only what its flags name.
    NOTIFYICONDATA tip = Data(a, 1, NIF_TIP, "Second tip");
    tip.uCallbackMessage = 0;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &tip));
    icons = Desktop::NotifyIcons();
    EXPECT_EQ(icons[0].Tip, "Second tip");
    EXPECT_EQ(icons[0].CallbackMessage, kCallback);
    // A hidden icon gives up its place.
    NOTIFYICONDATA hide = Data(a, 1, NIF_STATE);
    hide.dwState = NIS_HIDDEN;
    hide.dwStateMask = NIS_HIDDEN;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &hide));
    icons = Desktop::NotifyIcons();
    EXPECT_TRUE(icons[0].Hidden);
    EXPECT_TRUE(icons[0].Rect.IsEmpty());
    EXPECT_EQ(icons[1].Rect, TRect(1252, 996, 1276, 1024));

    // What the call refuses.
    NOTIFYICONDATA unknown = Data(a, 99, NIF_TIP);
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &unknown));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &unknown));
    NOTIFYICONDATA wrongSize = Data(a, 5, NIF_TIP);
    wrongSize.cbSize = 88;
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &wrongSize));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, nullptr));
    EXPECT_FALSE(Shell_NotifyIcon(77, &tip));
    // A tip without its NUL is taken up to the array's end, not beyond.
    NOTIFYICONDATA full = Data(a, 1, NIF_TIP);
    std::memset(full.szTip, 'x', sizeof full.szTip);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &full));
    EXPECT_EQ(Desktop::NotifyIcons()[0].Tip, String(sizeof full.szTip, 'x'));

    // Deleting; a window that goes takes its icon along.
    ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &tip));
    ASSERT_EQ(Desktop::NotifyIcons().size(), 1u);
    DestroyWindow(b);
    EXPECT_TRUE(Desktop::NotifyIcons().empty());
    NOTIFYICONDATA stale = Data(b, 7, NIF_ICON);
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &stale));
    PumpUntilIdle();
    EXPECT_TRUE(Desktop::NotifyStrip().IsEmpty()) << "no icon, no strip";
}

TEST_F(NotifyArea, ClicksReachTheWindowAsTheCallbackMessage) {
    HWND form = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
    HWND tray = Make(WS_POPUP, {0, 0, 0, 0});
    SetActiveWindow(form);
    ASSERT_TRUE(Add(tray, 3));
    PumpUntilIdle();
    Log.clear();
    ASSERT_TRUE(ClickNotifyIcon(tray, 3));
    EXPECT_FALSE(Callbacks(tray, true).empty() || Callbacks(tray, true)[0].second != WM_MOUSEMOVE)
        << "moving over the icon";
    EXPECT_EQ(Callbacks(tray), (TCalls{{3, WM_LBUTTONDOWN}, {3, WM_LBUTTONUP}}));
    EXPECT_EQ(GetActiveWindow(), form) << "the strip takes no activation";
    Advance(1000);
    Log.clear();
    ASSERT_TRUE(DoubleClickNotifyIcon(tray, 3));
    EXPECT_EQ(Callbacks(tray),
              (TCalls{{3, WM_LBUTTONDOWN}, {3, WM_LBUTTONUP}, {3, WM_LBUTTONDBLCLK}, {3, WM_LBUTTONUP}}));
    Advance(1000);
    Log.clear();
    ASSERT_TRUE(ClickNotifyIcon(tray, 3, ibRight));
    EXPECT_EQ(Callbacks(tray), (TCalls{{3, WM_RBUTTONDOWN}, {3, WM_RBUTTONUP}}));

    // Version 3: a click also selects, a right click asks for the menu.
    SetVersion(tray, 3, NOTIFYICON_VERSION);
    Advance(1000);
    Log.clear();
    ClickNotifyIcon(tray, 3);
    ClickNotifyIcon(tray, 3, ibRight);
    EXPECT_EQ(Callbacks(tray), (TCalls{{3, WM_LBUTTONDOWN}, {3, WM_LBUTTONUP}, {3, NIN_SELECT}, {3, WM_RBUTTONDOWN},
                                       {3, WM_RBUTTONUP}, {3, WM_CONTEXTMENU}}));
    // Version 4: the point in wParam, the message and the id in lParam.
    SetVersion(tray, 3, NOTIFYICON_VERSION_4);
    Advance(1000);
    Log.clear();
    ClickNotifyIcon(tray, 3, ibRight);
    const TRect r = Desktop::NotifyIcons()[0].Rect;
    const WPARAM point = MAKEWPARAM(static_cast<WORD>((r.Left + r.Right) / 2), static_cast<WORD>((r.Top + r.Bottom) / 2));
    EXPECT_EQ(Callbacks(tray), (TCalls{{point, MAKELPARAM(WM_RBUTTONDOWN, 3)}, {point, MAKELPARAM(WM_RBUTTONUP, 3)},
                                       {point, MAKELPARAM(WM_CONTEXTMENU, 3)}}));
    NOTIFYICONDATA bad = Data(tray, 3, 0);
    bad.uVersion = 5;
    EXPECT_FALSE(Shell_NotifyIcon(NIM_SETVERSION, &bad));
    // Beside the icons nothing is sent.
    Log.clear();
    Click(Desktop::NotifyStrip().Left + 1, 1010);
    EXPECT_TRUE(Callbacks(tray, true).empty());
}

// A notification area of the desktop's own shows the icons instead: the
// strip goes, each icon is where its host placed it, the host's pointer
// input becomes the same callbacks as on the strip, and the balloon stands
// by the icon.
TEST_F(NotifyArea, AHostingAreaTakesTheStripsPlace) {
    HWND tray = Make(WS_POPUP, {0, 0, 0, 0});
    ASSERT_TRUE(Add(tray, 3));
    ASSERT_FALSE(Desktop::NotifyStrip().IsEmpty());
    Desktop::SetNotifyAreaHosted(true);
    EXPECT_TRUE(Desktop::NotifyStrip().IsEmpty());
    EXPECT_TRUE(Desktop::NotifyIcons()[0].Rect.IsEmpty()) << "not placed yet";
    const TRect at = Bounds(1200, 0, 24, 24);
    Desktop::SetNotifyIconRect(tray, 3, at);
    EXPECT_EQ(Desktop::NotifyIcons()[0].Rect, at);

    SetVersion(tray, 3, NOTIFYICON_VERSION);
    Log.clear();
    const TPoint p{1205, 6};
    for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP})
        Desktop::InputNotifyIcon(tray, 3, m, p);
    Advance(1000);
    Desktop::InputNotifyIcon(tray, 3, WM_RBUTTONDOWN, p); // too late to make a double click of the last
    Desktop::InputNotifyIcon(tray, 3, WM_KEYDOWN, p);     // not pointer input: ignored
    PumpUntilIdle();
    EXPECT_EQ(Callbacks(tray), (TCalls{{3, WM_LBUTTONDOWN}, {3, WM_LBUTTONUP}, {3, NIN_SELECT}, {3, WM_LBUTTONDBLCLK},
                                       {3, WM_LBUTTONUP}, {3, NIN_SELECT}, {3, WM_RBUTTONDOWN}, {3, WM_RBUTTONUP},
                                       {3, WM_CONTEXTMENU}, {3, WM_RBUTTONDOWN}}));
    EXPECT_EQ(Desktop::CursorPos(), p) << "a context menu goes where the pointer is";

    // Below an icon at the top of the screen, inside the screen.
    ASSERT_TRUE(Balloon(tray, 3, "Title", "Text"));
    const TRect b = Desktop::NotifyBalloon();
    EXPECT_FALSE(b.IsEmpty());
    EXPECT_GE(b.Top, at.Bottom);
    EXPECT_LE(b.Right, 1280);

    // The host gone, the strip shows the icon again and the balloon went.
    Desktop::SetNotifyAreaHosted(false);
    EXPECT_FALSE(Desktop::NotifyStrip().IsEmpty());
    EXPECT_TRUE(Desktop::NotifyBalloon().IsEmpty());
    EXPECT_EQ(Desktop::NotifyIcons()[0].Rect.Top, Desktop::NotifyStrip().Top);
}

// The strip stands over the corner of a window that fills the screen: a
// press beside its icons reaches that window, one on an icon does not, and
// the strip's window goes with the last icon.
TEST_F(NotifyArea, BesideItsIconsTheStripLetsThePointerThroughAndItGoesWithTheLastIcon) {
    HWND beneath = Make(WS_POPUP | WS_VISIBLE, {0, 0, 1280, 1024});
    HWND tray = Make(WS_POPUP, {0, 0, 0, 0});
    ASSERT_TRUE(Add(tray, 1));
    PumpUntilIdle();
    const TRect strip = Desktop::NotifyStrip();
    const TRect icon = Desktop::NotifyIcons().at(0).Rect;
    ASSERT_FALSE(strip.IsEmpty());
    // The margin right of the icon, and the icon itself.
    const TPoint margin{strip.Right - 2, strip.Bottom - 2};
    ASSERT_FALSE(icon.Contains(margin));
    EXPECT_EQ(WindowFromPoint(margin), beneath);
    const TPoint onIcon{(icon.Left + icon.Right) / 2, (icon.Top + icon.Bottom) / 2};
    EXPECT_NE(WindowFromPoint(onIcon), beneath);
    Log.clear();
    Move(margin.X, margin.Y);
    Press();
    Release();
    EXPECT_FALSE(Of(WM_LBUTTONDOWN, beneath).empty());
    const HWND stripWindow = WindowFromPoint(onIcon);
    ASSERT_TRUE(IsWindow(stripWindow));
    NOTIFYICONDATA d = Data(tray, 1, 0);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &d));
    EXPECT_TRUE(Desktop::NotifyStrip().IsEmpty());
    EXPECT_FALSE(IsWindow(stripWindow));
    EXPECT_EQ(WindowFromPoint(onIcon), beneath);
}

TEST_F(NotifyArea, TheBalloonShowsAndItsClicksTimeOutAndRemovalsReachTheWindow) {
    HWND tray = Make(WS_POPUP, {0, 0, 0, 0});
    ASSERT_TRUE(Add(tray, 1));
    Log.clear();
    ASSERT_TRUE(Balloon(tray, 1, "Title", "A message for the user", 15000));
    PumpUntilIdle();
    HWND owner = nullptr;
    UINT id = 0;
    const TRect balloon = Desktop::NotifyBalloon(&owner, &id);
    ASSERT_FALSE(balloon.IsEmpty());
    EXPECT_EQ(owner, tray);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(balloon.Bottom, Desktop::NotifyStrip().Top - 2) << "above the strip";
    EXPECT_EQ(Desktop::NotifyIcons()[0].Info, "A message for the user");
    EXPECT_EQ(Desktop::NotifyIcons()[0].InfoTitle, "Title");
    EXPECT_EQ(Callbacks(tray), (TCalls{{1, NIN_BALLOONSHOW}}));
    const TSnapshot screen = SnapshotScreen();
    EXPECT_EQ(screen.ColorAt(balloon.Right - 3, balloon.Bottom - 3), GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(screen.ColorAt(balloon.Left, balloon.Top + 5), GetSysColor(COLOR_WINDOWFRAME));

    Log.clear();
    ASSERT_TRUE(ClickNotifyBalloon());
    EXPECT_EQ(Callbacks(tray), (TCalls{{1, NIN_BALLOONUSERCLICK}}));
    EXPECT_TRUE(Desktop::NotifyBalloon().IsEmpty());

    Balloon(tray, 1, "", "Again", 15000);
    Advance(14990);
    EXPECT_FALSE(Desktop::NotifyBalloon().IsEmpty());
    Log.clear();
    Advance(10);
    EXPECT_TRUE(Desktop::NotifyBalloon().IsEmpty());
    EXPECT_EQ(Callbacks(tray), (TCalls{{1, NIN_BALLOONTIMEOUT}}));

    // Taken away by the application: an empty text, or the icon deleted.
    Balloon(tray, 1, "", "Third");
    PumpUntilIdle();
    Log.clear();
    Balloon(tray, 1, "", "");
    PumpUntilIdle();
    EXPECT_TRUE(Desktop::NotifyBalloon().IsEmpty());
    EXPECT_EQ(Callbacks(tray), (TCalls{{1, NIN_BALLOONHIDE}}));
    Balloon(tray, 1, "", "Fourth");
    PumpUntilIdle();
    Log.clear();
    NOTIFYICONDATA del = Data(tray, 1, 0);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &del));
    PumpUntilIdle();
    EXPECT_EQ(Callbacks(tray), (TCalls{{1, NIN_BALLOONHIDE}}));
    EXPECT_TRUE(Desktop::NotifyBalloon().IsEmpty());
}

TEST_F(NotifyArea, RestartingTheShellEmptiesTheAreaAndBroadcastsTaskbarCreated) {
    const UINT created = RegisterWindowMessage("TaskbarCreated");
    HWND tray = Make(WS_POPUP, {0, 0, 0, 0}, nullptr, 0, "KxTest",
                     [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                         if (m == created) Add(h, 1); // as an application adds its icon again
                         return std::nullopt;
                     });
    HWND form = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 100, 100});
    ASSERT_TRUE(Add(tray, 1));
    ASSERT_TRUE(Add(form, 2));
    Log.clear();
    RestartShell();
    EXPECT_EQ(Of(created, tray).size(), 1u);
    EXPECT_EQ(Of(created, form).size(), 1u);
    auto icons = Desktop::NotifyIcons();
    ASSERT_EQ(icons.size(), 1u) << "only what was added again";
    EXPECT_EQ(icons[0].Window, tray);
}

TEST_F(NotifyArea, TheShellsWindowsTellTheWindowsBeneathWithSyncPaint) {
    HWND beneath = Make(WS_POPUP | WS_VISIBLE, {1000, 900, 1280, 1024});
    HWND elsewhere = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND tray = Make(WS_POPUP, {0, 0, 0, 0});
    PumpUntilIdle();
    Log.clear();
    ASSERT_TRUE(Add(tray, 1));
    EXPECT_EQ(Of(WM_SYNCPAINT, beneath).size(), 1u);
    EXPECT_TRUE(Of(WM_SYNCPAINT, elsewhere).empty());
    Log.clear();
    NOTIFYICONDATA del = Data(tray, 1, 0);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &del));
    EXPECT_EQ(Of(WM_SYNCPAINT, beneath).size(), 1u) << "uncovered";
}

} // namespace
} // namespace kx::test
