/*
 * Destroys windows, parents and timers in the middle of their own message handling, then checks
 * which handles are still valid. DestroyOn builds a handler that destroys a window when a chosen
 * message arrives; Make attaches it, and simulated input, activation changes and timers bring the
 * message about. Three tests follow fixed scenarios with exact expectations. The last one runs
 * 3000 pseudo-random operations on a pool of windows and checks after each step that focus,
 * activation and capture are null or name a living window.
 */
#include <gtest/gtest.h>

#include "tests/platform/win/TestWindow.h"

namespace kx::test {
namespace {

// Windows that go away inside their own handlers must leave the system sound.
class Reentrancy : public TWinTest {
protected:
    // Both arguments are captured by value, but victim is a pointer that is read when the message
    // arrives. The variable it points to can therefore be filled in later, and must outlive the
    // handler. Without a victim the window receiving the message destroys itself.
    static THandler DestroyOn(UINT msg, HWND* victim = nullptr) {
        return [=](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == msg) {
                // DestroyWindow sends messages of its own, so the handler can be entered again
                // before this call returns; with WM_DESTROY a window already being destroyed is
                // destroyed once more.
                DestroyWindow(victim ? *victim : h);
                return 0;
            }
            return std::nullopt;
        };
    }
};

TEST_F(Reentrancy, DestroyedInsideHandlers) {
    const UINT messages[] = {WM_LBUTTONDOWN, WM_MOUSEACTIVATE, WM_SETCURSOR, WM_NCHITTEST, WM_PAINT,
                             WM_ERASEBKGND, WM_NCPAINT, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE,
                             WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_SHOWWINDOW, WM_DESTROY,
                             WM_NCDESTROY, WM_CAPTURECHANGED, WM_ENTERSIZEMOVE, WM_MOVING, WM_EXITSIZEMOVE};
    // Parent and child both react to the same message, so either may go first. Several of these
    // messages, WM_SIZE for one, are sent during creation, so a window may be gone before Make
    // returns; that is why later steps ask IsWindow.
    for (UINT msg : messages) {
        HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {600, 0, 800, 200});
        HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200}, nullptr, 0, "KxTestDbl", DestroyOn(msg));
        HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, h, 0, "KxTest", DestroyOn(msg));
        PumpUntilIdle();
        SetActiveWindow(other);
        // The point lies inside h, 300 by 200 at the origin, while other starts at x = 600. The
        // click therefore takes the activation back from other.
        Click(100, 100);
        // Starting 10 pixels below the top edge, the drag takes hold of the title bar, which
        // brings on the size-move messages.
        Drag({150, 10}, {190, 40});
        if (IsWindow(child)) SetFocus(child);
        if (IsWindow(h)) SetCapture(h);
        SetActiveWindow(other);
        // One check covers all four calls: h may die in any of them, and the rest then run on a
        // stale handle.
        if (IsWindow(h)) {
            InvalidateRect(h, nullptr, TRUE);
            UpdateWindow(h);
            SetWindowPos(h, HWND_TOP, 5, 5, 250, 150, 0);
            ShowWindow(h, SW_HIDE);
        }
        DestroyWindow(child);
        DestroyWindow(h);
        EXPECT_FALSE(IsWindow(h));
        PumpUntilIdle();
        EXPECT_TRUE(IsWindow(other));
        DestroyWindow(other);
    }
}

TEST_F(Reentrancy, TimersThatKillThemselvesOrTheirWindow) {
    int fired = 0;
    HWND h = Make(WS_POPUP, {0, 0, 10, 10}, nullptr, 0, "KxTest",
                  [&](HWND hw, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
                      if (m != WM_TIMER) return std::nullopt;
                      ++fired;
                      if (w == 1) KillTimer(hw, 1);
                      // Setting the same id again restarts the timer instead of adding a second
                      // one, so it fires at 10, 20 and 30. The next would be due at 40, after
                      // timer 3 has destroyed the window at 35.
                      if (w == 2) SetTimer(hw, 2, 10, nullptr);
                      if (w == 3) DestroyWindow(hw);
                      return 0;
                  });
    SetTimer(h, 1, 10, nullptr);
    SetTimer(h, 2, 10, nullptr);
    SetTimer(h, 3, 35, nullptr);
    Advance(100);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(fired, 1 + 3 + 1) << "timer 1 once, timer 2 at 10, 20, 30, timer 3 at 35";
}

TEST_F(Reentrancy, ParentDestroyedFromAChildsDestroy) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    // The child's WM_DESTROY destroys its parent, whose own destruction then meets a child that is
    // already half gone.
    HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, parent, 0, "KxTest", DestroyOn(WM_DESTROY, &parent));
    Make(WS_CHILD | WS_VISIBLE, {20, 0, 30, 10}, parent);
    DestroyWindow(child);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// A long random mix of calls, input and stale handles: the system must stay
// consistent and never touch freed memory (the sanitizers watch).
TEST_F(Reentrancy, RandomOperationsKeepTheSystemSound) {
    // A fixed seed repeats the sequence, so a failing step can be reached again.
    uint32_t seed = 12345;
    // Gives a number from 0 to n - 1, so n must not be zero; the empty pool is tested before its
    // size is passed in. The low 8 bits are dropped because they repeat after short periods in
    // this kind of generator.
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::vector<HWND> pool;
    for (int step = 0; step < 3000; ++step) {
        HWND any = pool.empty() ? nullptr : pool[next(static_cast<uint32_t>(pool.size()))];
        switch (next(16)) {
            case 0:
            case 1: {
                DWORD styles[] = {WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_POPUP | WS_VISIBLE | WS_BORDER,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, WS_CHILD | WS_VISIBLE | WS_CAPTION};
                DWORD st = styles[next(4)];
                HWND parent = (st & WS_CHILD) ? any : (next(3) == 0 ? any : nullptr);
                // A child needs a living parent. With the pool still empty the first window asked
                // for as a child becomes a pop-up instead.
                if ((st & WS_CHILD) && !IsWindow(parent)) st = WS_POPUP | WS_VISIBLE;
                int x = static_cast<int>(next(600)), y = static_cast<int>(next(600));
                HWND h = Make(st, Bounds(x, y, 20 + static_cast<int>(next(300)), 20 + static_cast<int>(next(300))),
                              parent, next(4) == 0 ? WS_EX_LAYERED : 0, next(2) ? "KxTest" : "KxTestDbl");
                if (h) pool.push_back(h);
                break;
            }
            case 2: DestroyWindow(any); break;
            // Positions run from -50 to 449 and sizes from 0 to 399, so windows also end up partly
            // off the screen or empty.
            case 3: SetWindowPos(any, next(2) ? HWND_TOP : HWND_TOPMOST, static_cast<int>(next(500)) - 50,
                                 static_cast<int>(next(500)) - 50, static_cast<int>(next(400)),
                                 static_cast<int>(next(400)), next(2) ? SWP_NOACTIVATE : 0); break;
            case 4: ShowWindow(any, static_cast<int>(next(12))); break;
            case 5: SetFocus(any); break;
            case 6: SetCapture(any); break;
            case 7: ReleaseCapture(); break;
            case 8: InvalidateRect(any, nullptr, static_cast<BOOL>(next(2))); break;
            case 9: Move(static_cast<int>(next(900)), static_cast<int>(next(900))); break;
            case 10: Desktop::InputMouseButton(static_cast<TInputButton>(next(3)), next(2) != 0); PumpUntilIdle(); break;
            case 11: Desktop::InputKey(next(2) ? VK_MENU : 'A' + next(26), next(2) != 0); PumpUntilIdle(); break;
            case 12: SetWindowRgn(any, next(2) ? CreateRectRgn(0, 0, 30, 30) : nullptr, TRUE); break;
            // Periods are 10 to 59 but the clock moves on by at most 39, so a timer may come due
            // in a later step.
            case 13: SetTimer(any, next(3), 10 + next(50), nullptr); Advance(next(40)); break;
            case 14: {
                HDC dc = next(2) ? GetDC(any) : GetWindowDC(any);
                RECT r{0, 0, 50, 50};
                FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
                ReleaseDC(any, dc);
                break;
            }
            case 15: ScrollWindowEx(any, static_cast<int>(next(21)) - 10, static_cast<int>(next(21)) - 10, nullptr,
                                    nullptr, nullptr, nullptr, SW_INVALIDATE | SW_SCROLLCHILDREN); break;
        }
        if (step % 50 == 0) PumpUntilIdle();
        // Destroying one window also takes its children and owned windows along, so the whole pool
        // is searched for dead handles.
        std::erase_if(pool, [](HWND h) { return !IsWindow(h); });
        HWND f = GetFocus(), a = GetActiveWindow(), c = GetCapture();
        ASSERT_TRUE(!f || IsWindow(f));
        ASSERT_TRUE(!a || IsWindow(a));
        ASSERT_TRUE(!c || IsWindow(c));
    }
    // Presses and releases are drawn independently, so the left button may still be down here.
    Desktop::InputMouseButton(ibLeft, false);
    PumpUntilIdle();
}

} // namespace
} // namespace kx::test
