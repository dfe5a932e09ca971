/*
 * Drives simulated mouse and keyboard input through the window system and checks which window gets
 * which messages, in what order and with what parameters. A test makes windows, clears the shared
 * log once the setup is done, feeds input and then compares the logged messages with a list. Time
 * is simulated as well, so limits for double clicks and hovering are tested to the millisecond.
 * Clearing the log at the right moment matters, because creation, activation and earlier moves
 * leave entries of their own.
 */
#include <gtest/gtest.h>

#include "tests/platform/win/TestWindow.h"

namespace kx::test {
namespace {

class Input : public TWinTest {};

using P = std::pair<HWND, UINT>;

// Checks the whole order of a click that changes the active window: hit test, the question whether
// to activate, deactivation of the old window, activation of the new one, focus, cursor, and only
// then the button message.
TEST_F(Input, ClickOnAnInactiveWindowActivatesItFirst) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND b = Make(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
    SetActiveWindow(a);
    ASSERT_EQ(GetFocus(), a);
    // Moving there before the log is cleared keeps the move's own hit test and cursor messages out
    // of the expected list.
    Move(250, 50);
    Log.clear();
    Press();
    Release();
    // The second hit test and cursor message belong to the release, which is routed afresh.
    std::vector<P> expected = {
        {b, WM_NCHITTEST},  {b, WM_MOUSEACTIVATE}, {a, WM_NCACTIVATE},   {a, WM_ACTIVATE},
        {b, WM_NCACTIVATE}, {b, WM_ACTIVATE},      {a, WM_KILLFOCUS},    {b, WM_SETFOCUS},
        {b, WM_SETCURSOR},  {b, WM_LBUTTONDOWN},   {b, WM_NCHITTEST},    {b, WM_SETCURSOR},
        {b, WM_LBUTTONUP}};
    EXPECT_EQ(Pairs({WM_NCHITTEST, WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS,
                     WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP}),
              expected);
    auto act = Of(WM_ACTIVATE, b)[0];
    EXPECT_EQ(LOWORD(act.WParam), WA_CLICKACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(act.LParam), a);
    auto down = Of(WM_LBUTTONDOWN, b)[0];
    EXPECT_EQ(down.WParam, MK_LBUTTON);
    // Client coordinates: screen x 250 less the window's left edge 200.
    EXPECT_EQ(GET_X_LPARAM(down.LParam), 50);
    EXPECT_EQ(GET_Y_LPARAM(down.LParam), 50);
    // The key state describes the moment after the event, so the released button is no longer in
    // it.
    EXPECT_EQ(Of(WM_LBUTTONUP, b)[0].WParam, 0u);
    auto cursor = Of(WM_SETCURSOR, b)[0];
    EXPECT_EQ(LOWORD(cursor.LParam), HTCLIENT);
    // The high word carries the mouse message that caused the cursor request, the low word the hit
    // test code.
    EXPECT_EQ(HIWORD(cursor.LParam), WM_LBUTTONDOWN);
    EXPECT_EQ(GetActiveWindow(), b);
}

// Activation and delivery of the click are independent, so the table covers the four answers. The
// last row shows that the WS_EX_NOACTIVATE style prevents activation even when the window answers
// MA_ACTIVATE.
TEST_F(Input, MouseActivateAnswers) {
    struct Case {
        const char* name;
        LRESULT answer;
        DWORD ex;
        bool activates;
        bool getsClick;
    };
    const Case cases[] = {
        {"activate", MA_ACTIVATE, 0, true, true},
        {"no activate", MA_NOACTIVATE, 0, false, true},
        {"activate and eat", MA_ACTIVATEANDEAT, 0, true, false},
        {"no activate and eat", MA_NOACTIVATEANDEAT, 0, false, false},
        {"WS_EX_NOACTIVATE", MA_ACTIVATE, WS_EX_NOACTIVATE, false, true},
    };
    for (const Case& c : cases) {
        HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 300});
        SetActiveWindow(main);
        // The handler refers to the loop's current case, so the popup must not outlive the round.
        // It is owned by the main window and goes with it when that is destroyed below.
        HWND popup = Make(WS_POPUP, {400, 0, 500, 100}, main, c.ex | WS_EX_TOOLWINDOW, "KxTest",
                          [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                              if (m == WM_MOUSEACTIVATE) return c.answer;
                              return std::nullopt;
                          });
        // Shown without activation so that the main window is still active when the click arrives;
        // otherwise the activation checks would prove nothing.
        SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        EXPECT_EQ(GetActiveWindow(), main) << c.name << ": shown without activation";
        Log.clear();
        Click(450, 50);
        EXPECT_EQ(GetActiveWindow(), c.activates ? popup : main) << c.name;
        EXPECT_EQ(Of(WM_LBUTTONDOWN, popup).size(), c.getsClick ? 1u : 0u) << c.name;
        // Eating a click removes only the press; the release still arrives.
        EXPECT_EQ(Of(WM_LBUTTONUP, popup).size(), 1u) << c.name;
        if (!c.activates) {
            EXPECT_TRUE(Of(WM_ACTIVATE).empty()) << c.name;
            EXPECT_EQ(GetFocus(), main) << c.name;
        }
        DestroyWindow(main);
    }
}

// Each row changes one condition. The limits are inclusive: a pause of 500 ms and a distance of 2
// pixels still make a double click, 501 ms or 3 pixels make two single ones.
TEST_F(Input, DoubleClicksOnlyForTheirClassWithinTimeAndDistance) {
    struct Case {
        const char* name;
        const char* cls;
        uint32_t pause;
        Integer dx;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {"double-click class", "KxTestDbl", 0, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"plain class", "KxTest", 0, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"within 500 ms", "KxTestDbl", 500, 2, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"too slow", "KxTestDbl", 501, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"too far", "KxTestDbl", 0, 3, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
    };
    for (const Case& c : cases) {
        HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0, c.cls);
        // A long pause first, so that the first click cannot pair with the last click of the round
        // before.
        Advance(1000);
        Log.clear();
        Click(50, 50);
        Advance(c.pause);
        Click(50 + c.dx, 50);
        EXPECT_EQ(Names(Ids(h, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK})), Names(c.expected)) << c.name;
        DestroyWindow(h);
    }
    // A third click starts over, and the caption double-clicks whatever the class.
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0, "KxTestDbl");
    Advance(1000);
    Log.clear();
    Click(50, 50);
    Click(50, 50);
    Click(50, 50);
    // A double click uses up the pair, so the third press is a plain one again and not a second
    // double click.
    EXPECT_EQ(Names(Ids(h, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})),
              Names({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
    HWND framed = Make(WS_CAPTION | WS_VISIBLE, {200, 200, 400, 300});
    Advance(1000);
    Log.clear();
    // The point lies 10 pixels below the window's top edge, inside the caption, so the messages
    // are the non-client ones.
    DoubleClick(300, 210);
    EXPECT_EQ(Names(Ids(framed, {WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK})), Names({WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK}));
    EXPECT_EQ(static_cast<LRESULT>(Of(WM_NCLBUTTONDBLCLK)[0].WParam), HTCAPTION);
}

// Follows plain keys, Alt combinations, Alt alone and keys without a focus in turn. The log is
// cleared between the parts, while focus and key states carry over, so each part releases the keys
// it pressed.
TEST_F(Input, KeysGoToTheFocusWithCharactersAndSystemKeys) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND edit = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 20}, top);
    SetFocus(edit);
    Log.clear();
    KeyDown('A');
    KeyDown('A'); // auto-repeat
    KeyUp('A');
    // A repeated press gives another WM_KEYDOWN and WM_CHAR pair, but there is a single WM_KEYUP.
    EXPECT_EQ(Names(Ids(edit, {WM_KEYDOWN, WM_CHAR, WM_KEYUP})), Names({WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    auto downs = Of(WM_KEYDOWN, edit);
    auto up = Of(WM_KEYUP, edit)[0];
    EXPECT_EQ(downs[0].WParam, static_cast<WPARAM>('A'));
    // Bit 30 tells whether the key was already down before this message.
    EXPECT_EQ((downs[0].LParam >> 30) & 1, 0) << "first press";
    EXPECT_EQ((downs[1].LParam >> 30) & 1, 1) << "repeat";
    // Shifting by 30 leaves bits 30 and 31. Both are set on a release, which gives 3; the unsigned
    // cast keeps the sign bit from spreading.
    EXPECT_EQ(static_cast<uint32_t>(up.LParam) >> 30, 3u) << "previous state and transition";
    EXPECT_EQ(Ids(top, {WM_KEYDOWN, WM_CHAR}).size(), 0u);

    Log.clear();
    KeyDown(VK_MENU);
    KeyDown('X');
    KeyUp('X');
    KeyUp(VK_MENU);
    // The plain WM_KEYDOWN and WM_KEYUP are in the filter to show that none arrive while Alt is
    // involved, not even for the release of Alt itself.
    EXPECT_EQ(Names(Ids(edit, {WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_KEYUP})),
              Names({WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP}));
    auto sc = Of(WM_SYSCOMMAND, top);
    ASSERT_EQ(sc.size(), 1u) << "Alt+X asks for the menu once; Alt was not alone";
    EXPECT_EQ(sc[0].WParam, SC_KEYMENU);
    // The menu request carries the typed character, a lower-case x as Shift is up, and not the key
    // code 'X'.
    EXPECT_EQ(sc[0].LParam, static_cast<LPARAM>('x'));
    EXPECT_NE(Of(WM_SYSKEYDOWN, edit)[1].LParam & (LPARAM{1} << 29), 0) << "context code: Alt down";

    Log.clear();
    KeyDown(VK_MENU);
    KeyUp(VK_MENU);
    ASSERT_EQ(Of(WM_SYSCOMMAND, top).size(), 1u) << "Alt alone opens the menu";
    // Zero in place of a character tells this request from the one made by Alt with a letter.
    EXPECT_EQ(Of(WM_SYSCOMMAND, top)[0].LParam, 0);

    // Without focus, keys go to the active window as system keys.
    SetFocus(nullptr);
    Log.clear();
    KeyDown('B');
    // The system form lets the window tell that it got the key only because nothing had the focus.
    EXPECT_EQ(Names(Ids(top, {WM_KEYDOWN, WM_SYSKEYDOWN})), Names({WM_SYSKEYDOWN}));
    KeyUp('B');
    EXPECT_EQ(GetKeyState('B') & 0x8000, 0);
}

// Two views of the keyboard are compared: the asynchronous state changes as soon as input arrives,
// the other one only when the thread retrieves the message.
TEST_F(Input, KeyStateFollowsTheMessagesAsyncStateTheInput) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    SetFocus(h);
    SHORT during = 0;
    // Reads the state from inside the handler, to show that it is already up to date while the key
    // message is being handled.
    Handlers[h] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KEYDOWN) during = GetKeyState(VK_SHIFT);
        return std::nullopt;
    };
    // The key is put in without pumping, which leaves a gap in which the two states differ.
    Desktop::InputKey(VK_LSHIFT, true);
    // The down state is the top bit of a SHORT, so a pressed key reads as a negative number.
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0) << "not yet retrieved";
    PumpUntilIdle();
    EXPECT_LT(during, 0);
    EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
    // The left key was pressed, but the message names plain Shift; the side is kept in the key
    // state only.
    EXPECT_EQ(Of(WM_KEYDOWN, h)[0].WParam, VK_SHIFT) << "the generic key in the message";
    KeyUp(VK_LSHIFT);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// The capture window gets the mouse even where the pointer is outside it, so handlers must cope
// with negative client coordinates.
TEST_F(Input, CaptureTakesEverythingWithClientCoordinates) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    HWND b = Make(WS_POPUP | WS_VISIBLE, {300, 100, 400, 200});
    SetCapture(a);
    PumpUntilIdle();
    Log.clear();
    Move(50, 60);
    Press(ibRight);
    Release(ibRight);
    EXPECT_TRUE(Ids(b).empty()) << Names(Ids(b));
    EXPECT_TRUE(Of(WM_NCHITTEST).empty()) << "no hit test while captured";
    // WM_SETCURSOR is in the filter to show that the cursor is not asked for during capture.
    EXPECT_EQ(Names(Ids(a, {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_SETCURSOR})),
              Names({WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    auto mv = Of(WM_MOUSEMOVE, a)[0];
    // The pointer is at (50, 60) and the window at (100, 100), hence -50 and -40.
    EXPECT_EQ(GET_X_LPARAM(mv.LParam), -50);
    EXPECT_EQ(GET_Y_LPARAM(mv.LParam), -40);
    EXPECT_EQ(Of(WM_RBUTTONDOWN, a)[0].WParam, MK_RBUTTON);
    Log.clear();
    SetCapture(b);
    ASSERT_EQ(Of(WM_CAPTURECHANGED, a).size(), 1u);
    // The window that loses the capture is told who takes it.
    EXPECT_EQ(reinterpret_cast<HWND>(Of(WM_CAPTURECHANGED, a)[0].LParam), b);
    ReleaseCapture();
    EXPECT_EQ(Of(WM_CAPTURECHANGED, b).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
}

// The pointer rests on a third window throughout, to show that the wheel follows the focus and not
// the pointer.
TEST_F(Input, WheelGoesToTheFocusAndUpItsParents) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, top);
    HWND other = Make(WS_POPUP | WS_VISIBLE, {300, 0, 400, 100});
    SetFocus(child);
    Move(350, 50);
    KeyDown(VK_CONTROL);
    Log.clear();
    Wheel(-WHEEL_DELTA);
    KeyUp(VK_CONTROL);
    EXPECT_TRUE(Of(WM_MOUSEWHEEL, other).empty());
    auto w = Of(WM_MOUSEWHEEL);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].Hwnd, child);
    EXPECT_EQ(w[1].Hwnd, top) << "DefWindowProc passes it to the parent";
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(w[0].WParam), -120);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(w[0].WParam), MK_CONTROL);
    // Unlike the button messages, the wheel reports the screen position: client coordinates of the
    // child would give a different x only if it were elsewhere, but 350 also lies outside its 50
    // pixels.
    EXPECT_EQ(GET_X_LPARAM(w[0].LParam), 350) << "screen coordinates";
}

TEST_F(Input, HitTestingThroughRegionsAndTransparentWindows) {
    HWND below = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    HWND shaped = Make(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    // The region is in window coordinates, so the window keeps screen points 100 to 149 in both
    // directions. After a successful call the system owns the region, which is why it is not
    // deleted here.
    SetWindowRgn(shaped, CreateRectRgn(0, 0, 50, 50), TRUE);
    struct Case { TPoint pt; HWND expected; };
    // The last two points test the edge: 149 is still inside, 150 is out.
    const Case cases[] = {{{120, 120}, shaped}, {{170, 170}, below}, {{149, 149}, shaped}, {{150, 120}, below}};
    for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.pt), c.expected) << c.pt.X << "," << c.pt.Y;
    Log.clear();
    Click(170, 170);
    EXPECT_EQ(Of(WM_LBUTTONDOWN, below).size(), 1u);
    EXPECT_TRUE(Of(WM_LBUTTONDOWN, shaped).empty());
    EXPECT_EQ(GetTopWindow(nullptr), below) << "the click raised the window it activated";
    // Undoes the raise from the click, so that the shaped window is on top again for the probes
    // that follow.
    BringWindowToTop(shaped);

    // GetWindowRgn copies into a region that must already exist, and the copy stays the caller's
    // to delete.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(shaped, copy), SIMPLEREGION);
    RECT box;
    GetRgnBox(copy, &box);
    EXPECT_EQ(box, TRect(0, 0, 50, 50));
    DeleteObject(copy);

    // A layered click-through window lets the pointer reach the window beneath.
    HWND glass = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300}, nullptr, WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST);
    SetLayeredWindowAttributes(glass, 0, 128, LWA_ALPHA);
    EXPECT_EQ(WindowFromPoint({120, 120}), shaped);
    // Dropping WS_EX_TRANSPARENT alone makes the same window catch the pointer, so it was that
    // style and not the half opacity that let it through.
    SetWindowLong(glass, GWL_EXSTYLE, static_cast<LONG>(WS_EX_LAYERED | WS_EX_TOPMOST));
    EXPECT_EQ(WindowFromPoint({120, 120}), glass);
    DestroyWindow(glass);

    // HTTRANSPARENT passes to the sibling beneath, then the parent.
    HWND lower = Make(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, below);
    // Covers its sibling completely but disclaims each point it is asked about.
    HWND upper = Make(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, below, 0, "KxTest",
                      [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                          if (m == WM_NCHITTEST) return HTTRANSPARENT;
                          return std::nullopt;
                      });
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_EQ(GetWindow(below, GW_CHILD), upper);
    EXPECT_EQ(WindowFromPoint({50, 50}), lower);
    Log.clear();
    Click(50, 50);
    EXPECT_EQ(Of(WM_LBUTTONDOWN, lower).size(), 1u);
    EXPECT_EQ(Of(WM_NCHITTEST, upper).size(), 3u) << "move, press and release each ask";
    ShowWindow(lower, SW_HIDE);
    // With the lower sibling hidden, nothing beneath the transparent one is left, so the parent
    // takes the point.
    EXPECT_EQ(WindowFromPoint({50, 50}), below);
    // Disabled children are passed over; ChildWindowFromPointEx can be told either way.
    ShowWindow(lower, SW_SHOW);
    EnableWindow(lower, FALSE);
    EXPECT_EQ(WindowFromPoint({50, 50}), below);
    // CWP_SKIPTRANSPARENT goes by the extended style, not by the answer to WM_NCHITTEST, so the
    // upper child is still found.
    EXPECT_EQ(ChildWindowFromPointEx(below, {50, 50}, CWP_SKIPTRANSPARENT), upper);
    EXPECT_EQ(ChildWindowFromPointEx(below, {50, 50}, CWP_SKIPDISABLED | CWP_SKIPINVISIBLE), upper);
    ShowWindow(upper, SW_HIDE);
    EXPECT_EQ(ChildWindowFromPointEx(below, {50, 50}, CWP_SKIPINVISIBLE), lower);
    // When the flags rule out both children, the result is the parent itself; null is kept for
    // points outside the parent, as the next check shows.
    EXPECT_EQ(ChildWindowFromPointEx(below, {50, 50}, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED), below);
    EXPECT_EQ(ChildWindowFromPoint(below, {500, 50}), nullptr);
}

// Disabling a window in the middle of a mouse operation has to end that operation, so the capture
// is taken first to have something to cancel.
TEST_F(Input, DisabledWindowsGetNoClicksAndCancelTheirMode) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    SetCapture(h);
    Log.clear();
    EnableWindow(h, FALSE);
    // The order matters: the window hears of the cancelled mode and the lost capture before it
    // hears that it is disabled.
    EXPECT_EQ(Names(Ids(h, {WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE})),
              Names({WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE}));
    ClearMessageBeeps();
    Log.clear();
    Click(50, 50);
    EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
    // The click is not delivered but answered with a single beep.
    EXPECT_EQ(MessageBeeps().size(), 1u);
    // EnableWindow returns the previous disabled state, not success.
    EXPECT_TRUE(EnableWindow(h, TRUE)) << "it was disabled";
}

TEST_F(Input, MouseLeaveAndHover) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND b = Make(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
    Move(50, 50);
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE | TME_HOVER;
    tme.hwndTrack = a;
    // The default hover time is 400 ms here: nothing after 399, the message after one more.
    tme.dwHoverTime = HOVER_DEFAULT;
    ASSERT_TRUE(TrackMouseEvent(&tme));
    Log.clear();
    Advance(399);
    EXPECT_TRUE(Of(WM_MOUSEHOVER).empty());
    Advance(1);
    ASSERT_EQ(Of(WM_MOUSEHOVER, a).size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(Of(WM_MOUSEHOVER, a)[0].LParam), 50);
    Advance(1000);
    EXPECT_EQ(Of(WM_MOUSEHOVER).size(), 1u) << "hover is reported once";
    Move(60, 50);
    EXPECT_TRUE(Of(WM_MOUSELEAVE).empty());
    Move(250, 50);
    EXPECT_EQ(Names(Pairs({WM_MOUSELEAVE, WM_MOUSEMOVE}).size() == 3 ? std::vector<UINT>{} : std::vector<UINT>{}), "");
    auto seq = Pairs({WM_MOUSELEAVE, WM_MOUSEMOVE});
    // The first entry is the small move to x = 60, since the log has not been cleared since. The
    // old window hears of the leave before the new one gets its move.
    std::vector<P> expected = {{a, WM_MOUSEMOVE}, {a, WM_MOUSELEAVE}, {b, WM_MOUSEMOVE}};
    EXPECT_EQ(seq, expected);
    Move(260, 50);
    EXPECT_EQ(Of(WM_MOUSELEAVE).size(), 1u) << "tracking ends with the leave";
    // Tracking a window the pointer is not over reports the leave at once.
    Log.clear();
    // The structure still names the first window, while the pointer has moved on to the second.
    tme.dwFlags = TME_LEAVE;
    TrackMouseEvent(&tme);
    PumpUntilIdle();
    EXPECT_EQ(Of(WM_MOUSELEAVE, a).size(), 1u);
}

// Works from the default inwards: the class cursor in the client area, sizing cursors on the
// borders, a child's own class cursor, and last a parent that overrides it.
TEST_F(Input, CursorFromTheClassAndTheBorders) {
    Register("KxBeam", 0, nullptr, LoadCursor(nullptr, IDC_IBEAM));
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 300, 300}, nullptr, 0, "KxBeam");
    struct Case { TPoint pt; UINT id; };
    // The window spans 100 to 300 both ways, so 101 is on the left or top border, 298 and 299 on
    // the right or bottom one, and y = 110 in the caption.
    const Case cases[] = {{{200, 200}, IDC_IBEAM_ID}, {{101, 200}, IDC_SIZEWE_ID}, {{200, 298}, IDC_SIZENS_ID},
                          {{299, 299}, IDC_SIZENWSE_ID}, {{298, 101}, IDC_SIZENESW_ID}, {{200, 110}, IDC_ARROW_ID}};
    for (const Case& c : cases) {
        Move(c.pt.X, c.pt.Y);
        EXPECT_EQ(CursorResourceId(GetCursor()), c.id) << c.pt.X << "," << c.pt.Y;
    }
    // A child's own class cursor wins over its parent's.
    Register("KxCross", 0, nullptr, LoadCursor(nullptr, IDC_CROSS));
    HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, h, 0, "KxCross");
    POINT c{10, 10};
    // ClientToScreen changes the point in place, so the child's position within the frame need not
    // be worked out by hand.
    ClientToScreen(child, &c);
    Move(c.X, c.Y);
    EXPECT_EQ(CursorResourceId(GetCursor()), IDC_CROSS_ID);
    // A parent that answers WM_SETCURSOR decides for its children.
    Handlers[h] = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_SETCURSOR) return std::nullopt;
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        // A non-zero answer ends the processing, so the child's class cursor is not set
        // afterwards.
        return TRUE;
    };
    POINT p{10, 10};
    ClientToScreen(child, &p);
    // The pointer is already at this point; the move still makes the window system ask for the
    // cursor again.
    Move(p.X, p.Y);
    EXPECT_EQ(CursorResourceId(GetCursor()), IDC_HAND_ID);
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// The pointer stays at (50, 50) after the first move. Showing, moving and hiding a window must
// bring about the messages by themselves, or hover effects would stay with a window no longer
// under the pointer.
TEST_F(Input, WindowsChangingUnderAStillPointerGetAMove) {
    HWND below = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    Move(50, 50);
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = below;
    TrackMouseEvent(&tme);
    Log.clear();
    HWND popup = Make(WS_POPUP | WS_VISIBLE, {20, 20, 120, 120});
    PumpUntilIdle();
    // The covered window is told of the leave first, as with a real move from one window to
    // another.
    EXPECT_EQ(Pairs({WM_MOUSEMOVE, WM_MOUSELEAVE}),
              (std::vector<P>{{below, WM_MOUSELEAVE}, {popup, WM_MOUSEMOVE}}));
    Log.clear();
    // After the shift the popup spans 10 to 110 and still covers the pointer, so no move is due.
    SetWindowPos(popup, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpUntilIdle();
    EXPECT_TRUE(Of(WM_MOUSEMOVE).empty()) << "still the same window under the pointer";
    ShowWindow(popup, SW_HIDE);
    PumpUntilIdle();
    EXPECT_EQ(Pairs({WM_MOUSEMOVE}), (std::vector<P>{{below, WM_MOUSEMOVE}}));
}

} // namespace
} // namespace kx::test
