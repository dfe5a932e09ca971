#include <gtest/gtest.h>

#include "tests/platform/win/TestWindow.h"

namespace kx::test {
namespace {

// Windows that go away inside their own handlers must leave the system sound.
class Reentrancy : public TWinTest {
protected:
    static THandler DestroyOn(UINT msg, HWND* victim = nullptr) {
        return [=](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == msg) {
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
    for (UINT msg : messages) {
        HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {600, 0, 800, 200});
        HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200}, nullptr, 0, "KxTestDbl", DestroyOn(msg));
        HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, h, 0, "KxTest", DestroyOn(msg));
        PumpUntilIdle();
        SetActiveWindow(other);
        Click(100, 100);
        Move(150, 10);
        Press();
        Move(190, 40);
        Release();
        if (IsWindow(child)) SetFocus(child);
        if (IsWindow(h)) SetCapture(h);
        SetActiveWindow(other);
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
    HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, parent, 0, "KxTest", DestroyOn(WM_DESTROY, &parent));
    Make(WS_CHILD | WS_VISIBLE, {20, 0, 30, 10}, parent);
    DestroyWindow(child);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

} // namespace
} // namespace kx::test
