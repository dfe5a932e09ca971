// The desktop's services beyond single windows: layered hit testing, the
// display change broadcast, the keyboard's context menu.
#include <gtest/gtest.h>

#include "platform/graphics/Colors.h"
#include "tests/platform/win/TestWindow.h"

namespace kx::test {
namespace {

// The helper leaves the window to the test and frees its own drawing objects, so a test can go on
// to probe or destroy the window by its handle alone.
class DesktopServices : public TWinTest {
protected:
    // A layered topmost pop-up at (100, 100), 40 x 20 (a click beneath brings
    // that window forward, not above it), filled by UpdateLayeredWindow from
    // 32-bit pixels: the left half transparent, the right half opaque.
    HWND LayeredPopup(DWORD ulwFlags, COLORREF key = 0) {
        HWND h = Make(WS_POPUP | WS_VISIBLE, {100, 100, 140, 120}, nullptr, WS_EX_LAYERED | WS_EX_TOPMOST);
        BITMAPINFO bi{};
        // The negative height makes the bitmap top-down, so row y starts at pixel y * 40 with no
        // flipping.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* px = static_cast<uint32_t*>(bits);
        // The left half depends on the mode: with ULW_ALPHA it is zero, alpha included; otherwise
        // it is magenta, which matches the key RGB(0xFF, 0x00, 0xFF) that the colour key case
        // passes in. The right half has alpha 0xFF and a colour other than the key, so it shows in
        // both modes.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                px[y * 40 + x] = x < 20 ? (ulwFlags & ULW_ALPHA ? 0x00000000u : 0x00FF00FFu) : 0xFF2080C0u;
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mem, bmp);
        POINT at{100, 100}, src{0, 0};
        SIZE size{40, 20};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        EXPECT_TRUE(UpdateLayeredWindow(h, nullptr, &at, &size, mem, &src, key, &blend, ulwFlags));
        // The bitmap has to leave the device context before it is deleted, because GDI does not
        // delete a bitmap that is still selected.
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bmp);
        return h;
    }
};

// Runs the same two probes for both ways of being see-through. With the layered window at x = 100,
// the point 105 is column 5 in the transparent half and 130 is column 30 in the opaque half.
TEST_F(DesktopServices, LayeredWindowsLetThePointerThroughWhereTheyShowNothing) {
    struct TCase {
        const char* Name;
        DWORD Flags;
        COLORREF Key;
    } cases[] = {
        {"per-pixel alpha 0", ULW_ALPHA, 0},
        {"colour key", ULW_COLORKEY, RGB(0xFF, 0x00, 0xFF)},
    };
    for (const TCase& c : cases) {
        HWND beneath = Make(WS_POPUP | WS_VISIBLE, {50, 50, 300, 300});
        HWND layered = LayeredPopup(c.Flags, c.Key);
        PumpUntilIdle();
        EXPECT_EQ(WindowFromPoint({105, 110}), beneath) << c.Name;
        EXPECT_EQ(WindowFromPoint({130, 110}), layered) << c.Name;
        // Clearing the log here drops the messages of creation and showing, so the counts below
        // belong to the click alone.
        Log.clear();
        Click(105, 110);
        EXPECT_EQ(Of(WM_LBUTTONDOWN, beneath).size(), 1u) << c.Name << ": the click reaches the window beneath";
        EXPECT_TRUE(Of(WM_LBUTTONDOWN, layered).empty()) << c.Name;
        EXPECT_TRUE(Of(WM_NCHITTEST, layered).empty()) << c.Name << ": not even asked";
        Log.clear();
        Click(130, 110);
        EXPECT_EQ(Of(WM_LBUTTONDOWN, layered).size(), 1u) << c.Name << ": an opaque pixel takes the click";
        EXPECT_TRUE(Of(WM_LBUTTONDOWN, beneath).empty()) << c.Name;
        // Both windows go before the next case, which builds its pair at the same places.
        DestroyWindow(layered);
        DestroyWindow(beneath);
    }
    // A colour key set with SetLayeredWindowAttributes over a painted window does the same.
    HWND beneath = Make(WS_POPUP | WS_VISIBLE, {50, 50, 300, 300});
    // This window gets its pixels from WM_PAINT instead of a bitmap: columns 0 to 19 in the key
    // colour, 20 to 39 in solid red.
    HWND keyed = Make(WS_POPUP | WS_VISIBLE, {100, 100, 140, 120}, nullptr, WS_EX_LAYERED, "KxTest",
                      [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                          if (m != WM_PAINT) return std::nullopt;
                          PAINTSTRUCT ps;
                          HDC dc = BeginPaint(h, &ps);
                          RECT left{0, 0, 20, 20}, right{20, 0, 40, 20};
                          HBRUSH key = CreateSolidBrush(RGB(1, 2, 3)), solid = CreateSolidBrush(RGB(200, 0, 0));
                          FillRect(dc, &left, key);
                          FillRect(dc, &right, solid);
                          DeleteObject(key);
                          DeleteObject(solid);
                          EndPaint(h, &ps);
                          return 0;
                      });
    SetLayeredWindowAttributes(keyed, RGB(1, 2, 3), 255, LWA_COLORKEY);
    // The window has to paint before the probes, since hit testing by colour key depends on the
    // pixels it has drawn.
    PumpUntilIdle();
    // Checks the exact boundary: 119 - 100 = 19 is the last key column, 120 - 100 = 20 the first
    // solid one.
    EXPECT_EQ(WindowFromPoint({119, 105}), beneath);
    EXPECT_EQ(WindowFromPoint({120, 105}), keyed);
    // Without the key the whole rectangle is the window's.
    SetLayeredWindowAttributes(keyed, 0, 255, LWA_ALPHA);
    EXPECT_EQ(WindowFromPoint({119, 105}), keyed);
}

// Tells apart two kinds of change: monitor bounds lead to WM_DISPLAYCHANGE, a work area alone to
// WM_SETTINGCHANGE. The steps build on each other, as each SetMonitors call is compared with the
// layout the one before it left.
TEST_F(DesktopServices, ScreenAndMonitorChangesAreBroadcast) {
    HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
    // Made without WS_VISIBLE, so it stands for the hidden top-level windows.
    HWND b = Make(WS_POPUP, {0, 0, 10, 10});
    HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, a);
    Log.clear();
    Desktop::SetScreenSize(1600, 900);
    auto changes = Of(WM_DISPLAYCHANGE);
    // An assertion that stops the test, because the entries are indexed below.
    ASSERT_EQ(changes.size(), 2u) << "every top-level window, hidden ones too, no child";
    EXPECT_TRUE(Of(WM_DISPLAYCHANGE, child).empty());
    EXPECT_EQ(Of(WM_DISPLAYCHANGE, b).size(), 1u);
    EXPECT_EQ(changes[0].WParam, 32u) << "bits per pixel";
    EXPECT_EQ(LOWORD(changes[0].LParam), 1600);
    EXPECT_EQ(HIWORD(changes[0].LParam), 900);
    // A second monitor changes the layout; a new work area alone does not.
    Log.clear();
    // Each monitor is given as its bounds and then its work area. The first keeps 1600 x 900 and
    // loses 30 rows to the work area; the second adds 1280 x 1024 to its right.
    Desktop::SetMonitors({{{0, 0, 1600, 900}, {0, 0, 1600, 870}}, {{1600, 0, 2880, 1024}, {1600, 0, 2880, 1024}}});
    EXPECT_EQ(Of(WM_DISPLAYCHANGE).size(), 2u);
    Log.clear();
    // Only the first work area differs from the call before: its bottom goes from 870 to 840.
    Desktop::SetMonitors({{{0, 0, 1600, 900}, {0, 0, 1600, 840}}, {{1600, 0, 2880, 1024}, {1600, 0, 2880, 1024}}});
    EXPECT_TRUE(Of(WM_DISPLAYCHANGE).empty());
    // ... it is a setting, announced as such once to each top-level window.
    auto settings = Of(WM_SETTINGCHANGE);
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0].WParam, SPI_SETWORKAREA);
    Log.clear();
    Desktop::SetMonitors({{{0, 0, 1600, 900}, {0, 0, 1600, 840}}, {{1600, 0, 2880, 1024}, {1600, 0, 2880, 1024}}});
    EXPECT_TRUE(Of(WM_SETTINGCHANGE).empty()) << "nothing changed";
}

// A context menu asked for by keyboard has no pointer position, so both coordinates are -1 and the
// receiver has to choose a place itself.
TEST_F(DesktopServices, TheApplicationKeyAndShiftF10AskForTheContextMenuAtMinusOne) {
    HWND form = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
    HWND edit = Make(WS_CHILD | WS_VISIBLE, {10, 10, 100, 30}, form);
    SetFocus(edit);
    PumpUntilIdle();
    // The first round presses the application key, the second Shift+F10; the checks after the
    // branch are shared.
    for (int shiftF10 = 0; shiftF10 < 2; ++shiftF10) {
        Log.clear();
        if (shiftF10) {
            KeyDown(VK_SHIFT);
            KeyDown(VK_F10);
            // Two entries for one request: the focused child gets it first, then its parent.
            EXPECT_EQ(Of(WM_CONTEXTMENU).size(), 2u) << "Shift+F10 asks at the press";
            KeyUp(VK_F10);
            KeyUp(VK_SHIFT);
        } else {
            KeyDown(VK_APPS);
            EXPECT_TRUE(Of(WM_CONTEXTMENU).empty()) << "the application key asks at its release";
            KeyUp(VK_APPS);
        }
        auto menus = Of(WM_CONTEXTMENU);
        ASSERT_EQ(menus.size(), 2u) << "to the focus, then passed on to its parent";
        EXPECT_EQ(menus[0].Hwnd, edit);
        EXPECT_EQ(menus[1].Hwnd, form);
        // The parent's copy still names the child in WParam, so the parent can tell where the
        // request began.
        for (const TLogged& m : menus) {
            EXPECT_EQ(reinterpret_cast<HWND>(m.WParam), edit);
            EXPECT_EQ(GET_X_LPARAM(m.LParam), -1);
            EXPECT_EQ(GET_Y_LPARAM(m.LParam), -1);
        }
        // F10 is also the menu bar key, so this checks that Shift suppresses that meaning.
        EXPECT_EQ(Of(WM_SYSCOMMAND).size(), 0u) << "no menu bar after Shift+F10";
    }
    // F10 alone still opens the menu bar and asks for no context menu.
    Log.clear();
    KeyDown(VK_F10);
    KeyUp(VK_F10);
    EXPECT_TRUE(Of(WM_CONTEXTMENU).empty());
    ASSERT_EQ(Of(WM_SYSCOMMAND, form).size(), 1u);
    EXPECT_EQ(Of(WM_SYSCOMMAND, form)[0].WParam, SC_KEYMENU);
}

TEST_F(DesktopServices, SyncPaintSendsTheFrameAndBackgroundThatArePending) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
    PumpUntilIdle();
    // This only marks the frame and background as pending; without RDW_UPDATENOW nothing is
    // painted yet.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
    Log.clear();
    SendMessage(h, WM_SYNCPAINT, 0, 0);
    // WM_PAINT is in the filter so that its absence is checked too: the sync covers frame and
    // background and leaves the client area to a later paint.
    EXPECT_EQ(Names(Ids(h, {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT})), Names({WM_NCPAINT, WM_ERASEBKGND}));
    Log.clear();
    SendMessage(h, WM_SYNCPAINT, 0, 0);
    EXPECT_TRUE(Of(WM_NCPAINT).empty()) << "nothing left to do";
}

} // namespace
} // namespace kx::test
