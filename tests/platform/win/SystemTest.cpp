/*
 * Checks the order of messages when activation and focus move, painting with redraw off and into a
 * memory bitmap, and the system-wide facts: monitors, metrics, parameters, version, beeps,
 * clipboard and caret. The activation tests bring windows into a known state, clear the shared
 * log, act, and compare what the window procedures logged. The other tests mostly set or query
 * global state directly, without looking at messages.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Encoding.h"
#include "tests/platform/win/TestWindow.h"

namespace kx::test {
namespace {

class Activation : public TWinTest {};

using P = std::pair<HWND, UINT>;

TEST_F(Activation, ShowHideActivateAndCloseInOrder) {
    // The comparison is limited to these messages, so others, such as painting, can come between
    // them without breaking a step.
    const std::vector<UINT> kinds = {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_ACTIVATEAPP,
                                     WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_CLOSE,
                                     WM_DESTROY, WM_NCDESTROY};
    HWND a = Make(WS_OVERLAPPEDWINDOW, {0, 0, 200, 200});
    HWND b = Make(WS_OVERLAPPEDWINDOW, {300, 0, 500, 200});
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<P> expected;
    };
    // Each step starts from the state the one before it left, so their order matters.
    // WM_ACTIVATEAPP goes to both windows, hidden or not, when the first one is activated and
    // again when the last active one closes, but not when activation passes from a to b. Hiding b
    // raises and activates a before b itself is hidden.
    const Step steps[] = {
        {"show a", [&] { ShowWindow(a, SW_SHOW); },
         {{a, WM_SHOWWINDOW}, {a, WM_WINDOWPOSCHANGING}, {a, WM_ACTIVATEAPP}, {b, WM_ACTIVATEAPP},
          {a, WM_NCACTIVATE}, {a, WM_ACTIVATE}, {a, WM_SETFOCUS}, {a, WM_WINDOWPOSCHANGED}}},
        {"show b without activation", [&] { ShowWindow(b, SW_SHOWNA); },
         {{b, WM_SHOWWINDOW}, {b, WM_WINDOWPOSCHANGING}, {b, WM_WINDOWPOSCHANGED}}},
        {"activate b", [&] { SetActiveWindow(b); },
         {{b, WM_WINDOWPOSCHANGING}, {b, WM_WINDOWPOSCHANGED}, {a, WM_NCACTIVATE}, {a, WM_ACTIVATE},
          {b, WM_NCACTIVATE}, {b, WM_ACTIVATE}, {a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}},
        {"hide b", [&] { ShowWindow(b, SW_HIDE); },
         {{b, WM_SHOWWINDOW}, {a, WM_WINDOWPOSCHANGING}, {a, WM_WINDOWPOSCHANGED}, {b, WM_NCACTIVATE},
          {b, WM_ACTIVATE}, {a, WM_NCACTIVATE}, {a, WM_ACTIVATE}, {b, WM_KILLFOCUS}, {a, WM_SETFOCUS},
          {b, WM_WINDOWPOSCHANGING}, {b, WM_WINDOWPOSCHANGED}}},
        {"close a", [&] { SendMessage(a, WM_SYSCOMMAND, SC_CLOSE, 0); },
         {{a, WM_CLOSE}, {a, WM_WINDOWPOSCHANGING}, {a, WM_NCACTIVATE}, {a, WM_ACTIVATE}, {a, WM_ACTIVATEAPP},
          {b, WM_ACTIVATEAPP}, {a, WM_KILLFOCUS}, {a, WM_WINDOWPOSCHANGED}, {a, WM_DESTROY}, {a, WM_NCDESTROY}}},
    };
    for (const Step& s : steps) {
        // Queued messages of the step before are worked off first, so that the cleared log
        // receives nothing but the effects of this step.
        PumpUntilIdle();
        Log.clear();
        s.act();
        EXPECT_EQ(Pairs(kinds), s.expected) << s.name;
    }
    // b is still hidden when a closes, so no window is left to take over the activation or the
    // focus.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Activation, FocusMovesBetweenWindowsAndTopLevels) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND a1 = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, a);
    HWND b = Make(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
    HWND b1 = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, b);
    SetFocus(a1);
    EXPECT_EQ(GetActiveWindow(), a);
    Log.clear();
    // SetFocus returns the window that had the focus before, here in another top-level window.
    EXPECT_EQ(SetFocus(b1), a1);
    EXPECT_EQ(GetActiveWindow(), b) << "focusing a child activates its top-level window";
    EXPECT_EQ(GetFocus(), b1);
    auto kill = Of(WM_KILLFOCUS);
    ASSERT_FALSE(kill.empty());
    EXPECT_EQ(kill[0].Hwnd, a1);
    // Although activation and focus both move in this one call, b1 is told about the focus once.
    EXPECT_EQ(Of(WM_SETFOCUS, b1).size(), 1u);
    // Disabled or hidden focus owners give the focus up.
    EnableWindow(b1, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(b1), nullptr);
    EXPECT_EQ(GetFocus(), nullptr) << "a disabled window cannot take the focus";
    SetFocus(a1);
    ShowWindow(a1, SW_HIDE);
    EXPECT_EQ(GetFocus(), a) << "a hidden child hands the focus to its parent";
}

TEST_F(Activation, RedrawOffAndPrint) {
    HBRUSH green = CreateSolidBrush(0x00FF00);
    // The class keeps using the brush to erase its windows, so the brush is deleted last, after
    // the window is gone.
    Register("KxGreenPrint", 0, green);
    HWND h = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 0, 60, 60}, nullptr, 0, "KxGreenPrint");
    PumpUntilIdle();
    // With redraw off the window counts as invisible, so invalidating it brings no WM_PAINT until
    // redraw is on again.
    SendMessage(h, WM_SETREDRAW, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(h));
    InvalidateRect(h, nullptr, TRUE);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    SendMessage(h, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(h));

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 60;
    // A negative height puts the top row first. With 32 bits a pixel and no padding, the pixel at
    // x, y is then px[y * 60 + x].
    bi.bmiHeader.biHeight = -60;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, dib);
    Log.clear();
    SendMessage(h, WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT);
    EXPECT_EQ(Names(Ids(h, {WM_ERASEBKGND, WM_PRINTCLIENT})), Names({WM_ERASEBKGND, WM_PRINTCLIENT}));
    auto* px = static_cast<const uint32_t*>(bits);
    COLORREF cap = GetSysColor(COLOR_ACTIVECAPTION);
    // A COLORREF has red in its lowest byte, a 32-bit DIB pixel has blue there, so red and blue
    // change places: 0x0000FF becomes 0xFF0000.
    uint32_t capPx = ((cap & 0xFF) << 16) | (cap & 0xFF00) | ((cap >> 16) & 0xFF);
    // x 50, y 10 lies in the title bar. It has the active colour because the window was activated
    // when it was created visible.
    EXPECT_EQ(px[10 * 60 + 50], capPx) << "the frame is printed at its place";
    EXPECT_EQ(px[40 * 60 + 30], 0x0000FF00u) << "the client is erased at its offset";
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back in first.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    DestroyWindow(h);
    DeleteObject(green);
}

class SystemFacts : public TWinTest {};

TEST_F(SystemFacts, MonitorsAndWorkArea) {
    // Each pair is a monitor's full area and its work area. The first monitor loses 30 rows at the
    // bottom; the second stands to its right and is 1024 wide, which makes the virtual screen 1280
    // + 1024 = 2304 wide.
    Desktop::SetMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 994}}, {{1280, 0, 2304, 768}, {1280, 0, 2304, 768}}});
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2304);
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, TRect(0, 0, 1280, 994));
    struct Case { TPoint p; DWORD flags; int monitor; }; // -1: none
    // The second monitor ends at y = 768, so 1300, 900 is on neither. For the nearest one the
    // shorter distance wins: 1500, 900 is about 132 below the second monitor but 220 right of the
    // first, while 1290, 900 is about 10 from the first.
    const Case cases[] = {{{10, 10}, MONITOR_DEFAULTTONULL, 0},        {{1300, 10}, MONITOR_DEFAULTTONULL, 1},
                          {{1300, 900}, MONITOR_DEFAULTTONULL, -1},    {{1300, 900}, MONITOR_DEFAULTTOPRIMARY, 0},
                          {{1500, 900}, MONITOR_DEFAULTTONEAREST, 1}, {{1290, 900}, MONITOR_DEFAULTTONEAREST, 0},  {{-50, 10}, MONITOR_DEFAULTTONEAREST, 0}};
    for (const Case& c : cases) {
        HMONITOR m = MonitorFromPoint(c.p, c.flags);
        if (c.monitor < 0) {
            EXPECT_EQ(m, nullptr);
            continue;
        }
        MONITORINFO mi;
        ASSERT_TRUE(GetMonitorInfo(m, &mi)) << c.p.X;
        EXPECT_EQ(mi.rcMonitor, Desktop::Monitors()[static_cast<size_t>(c.monitor)].Monitor) << c.p.X;
        EXPECT_EQ(mi.dwFlags, c.monitor == 0 ? MONITORINFOF_PRIMARY : 0u);
    }
    // 80 of its 300 columns are on the first monitor and 220 on the second; the larger share
    // decides.
    HWND h = Make(WS_POPUP, {1200, 10, 1500, 100}); // mostly on the second monitor
    MONITORINFO mi;
    GetMonitorInfo(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &mi);
    EXPECT_EQ(mi.rcWork, TRect(1280, 0, 2304, 768));
    EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(uintptr_t{77}), &mi));
}

TEST_F(SystemFacts, MetricsParametersVersionAndBeeps) {
    struct Case { int index; int value; };
    // The expected numbers are fixed, so the metrics must not depend on the machine running the
    // tests.
    const Case metrics[] = {{SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17}, {SM_CXBORDER, 1}, {SM_CXEDGE, 2},
                            {SM_CXICON, 32}, {SM_CXSMICON, 16}, {SM_CXDOUBLECLK, 4}, {SM_CXDRAG, 4},
                            {SM_SWAPBUTTON, 0}, {SM_CYMENU, 19}, {SM_CXMINTRACK, 112}, {SM_CYMINTRACK, 27},
                            {SM_CYSMCAPTION, 15}, {SM_CXSCREEN, 1280}, {SM_CYSCREEN, 1024}};
    for (const Case& c : metrics) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
    UINT lines = 0;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);
    BOOL full = FALSE;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &full, 0));
    EXPECT_TRUE(full);
    // Starting from the opposite of the expected answer shows that the call really writes the
    // value; the same goes for full above and the flags below.
    BOOL flat = TRUE;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETFLATMENU, 0, &flat, 0));
    EXPECT_FALSE(flat);
    HIGHCONTRAST hc;
    hc.dwFlags = 0xFF;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0));
    EXPECT_EQ(hc.dwFlags & HCF_HIGHCONTRASTON, 0u);
    NONCLIENTMETRICS ncm;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
    // SM_CYCAPTION counts one pixel more than the caption height in the metrics structure.
    EXPECT_EQ(ncm.iCaptionHeight + 1, GetSystemMetrics(SM_CYCAPTION));
    EXPECT_STREQ(ncm.lfMenuFont.lfFaceName, "Tahoma");
    EXPECT_EQ(GetDoubleClickTime(), 500u);

    EXPECT_EQ(GetVersion() & 0xFF, 10u);
    SetWindowsVersion(5, 1, 2600);
    // The lowest byte is the major version and the next one the minor, so 5.1 reads as 0x0105; the
    // build number is in the upper half.
    EXPECT_EQ(GetVersion() & 0xFFFF, 0x0105u);
    EXPECT_EQ(GetVersion() >> 16, 2600u);

    ClearMessageBeeps();
    MessageBeep(MB_ICONERROR);
    MessageBeep(MB_OK);
    EXPECT_EQ(MessageBeeps(), (std::vector<UINT>{MB_ICONERROR, MB_OK}));
    // The reset must undo both the version set above and the list of beeps, or they would reach
    // into later tests.
    ResetWindowSystem();
    EXPECT_EQ(GetVersion() & 0xFF, 10u);
    EXPECT_TRUE(MessageBeeps().empty());
}

TEST_F(SystemFacts, ClipboardAndCaret) {
    HWND h = Make(WS_POPUP, {0, 0, 10, 10});
    EXPECT_FALSE(SetClipboardText("no")) << "closed";
    ASSERT_TRUE(OpenClipboard(h));
    EXPECT_FALSE(OpenClipboard(h)) << "already open";
    // Emptying the clipboard while h has it open makes h the owner, which is checked after
    // closing.
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(SetClipboardText("zwölf"));
    HBITMAP bmp = CreateBitmap(2, 2, 1, 32, nullptr);
    // From here on the clipboard owns the bitmap, so the test must not delete it.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bmp), bmp);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), h);
    // One text is offered in both text formats. The umlaut shows that the wide form is converted,
    // not just widened byte by byte.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(GetClipboardText(), "zwölf");
    // A null window is enough to open the clipboard for reading.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(WideString(static_cast<const WideChar*>(GetClipboardData(CF_UNICODETEXT))), UTF8ToUTF16("zwölf"));
    EXPECT_STREQ(static_cast<const char*>(GetClipboardData(CF_TEXT)), "zwölf");
    EXPECT_EQ(GetClipboardData(CF_BITMAP), bmp);
    EmptyClipboard(); // frees the bitmap it owned
    EXPECT_EQ(GetObjectType(bmp), 0u);
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

    ASSERT_TRUE(CreateCaret(h, nullptr, 2, 14));
    EXPECT_TRUE(SetCaretPos(5, 6));
    POINT p;
    GetCaretPos(&p);
    EXPECT_EQ(p, TPoint(5, 6));
    // A new caret starts hidden, so the first ShowCaret succeeds.
    EXPECT_TRUE(ShowCaret(h));
    EXPECT_FALSE(ShowCaret(h)) << "already shown";
    EXPECT_TRUE(HideCaret(h));
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    DestroyWindow(h);
    EXPECT_FALSE(DestroyCaret()) << "the caret went with its window";
}

} // namespace
} // namespace kx::test
