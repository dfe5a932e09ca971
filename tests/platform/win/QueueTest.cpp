/*
 * Tests for a window system's message queue, timers and clock, driven through Win32-style calls.
 * Most tests create windows, post messages or set timers, then pull messages or move the clock by
 * hand and compare what arrived, in what order and at what tick. The manual clock makes tick
 * values exact; the auto-step and real modes are switched on only inside the tests that need them.
 * Window handlers and timer procedures write into locals, fixture members or one global list, so a
 * test clears such a list before the part it measures.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "tests/platform/win/TestWindow.h"

namespace kx::test {
namespace {

class Queue : public TWinTest {};

// Four messages go to four targets: two top-level windows, a child and the thread itself. The
// filtered peeks remove only the child's and the thread's, so the final unfiltered drain must find
// WM_USER + 1 and WM_USER + 2, in posting order.
TEST_F(Queue, PeekFiltersAndRemoval) {
    HWND a = Make(WS_POPUP, {0, 0, 10, 10});
    HWND b = Make(WS_POPUP, {0, 0, 10, 10});
    HWND child = Make(WS_CHILD, {0, 0, 5, 5}, a);
    PostMessage(a, WM_USER + 1, 1, 0);
    PostMessage(b, WM_USER + 2, 2, 0);
    PostMessage(child, WM_USER + 3, 3, 0);
    PostMessage(nullptr, WM_USER + 4, 4, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 2u);
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE)) << "not removed";
    ASSERT_TRUE(PeekMessage(&m, a, WM_USER + 3, WM_USER + 3, PM_REMOVE)) << "a filter on a window includes its children";
    EXPECT_EQ(m.hwnd, child);
    ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)) << "thread messages only";
    EXPECT_EQ(m.message, WM_USER + 4u);
    EXPECT_EQ(m.hwnd, nullptr);
    std::vector<UINT> rest;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) rest.push_back(m.message);
    EXPECT_EQ(rest, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Queue, PaintAndTimerComeWhenNothingIsPostedAndQuitLast) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    SetTimer(h, 7, 10, nullptr);
    // Drains whatever creating and showing the window queued, so that the recorded order holds
    // only what is raised below.
    PumpUntilIdle();
    InvalidateRect(h, nullptr, FALSE);
    PostQuitMessage(3);
    PostMessage(h, WM_USER, 0, 0);
    // Time passes without anyone pumping.
    Clock::SetMode(cmAutoStep);
    // Each read in auto-step mode moves the clock by one tick, so 20 reads carry it past the
    // timer's 10 ms. Going back to manual then freezes time, which keeps the timer from coming due
    // a second time inside the loop.
    for (int i = 0; i < 20; ++i) GetTickCount();
    Clock::SetMode(cmManual);
    std::vector<UINT> order;
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
        order.push_back(m.message);
        DispatchMessage(&m);
    }
    // GetMessage returns zero for WM_QUIT, so the loop ends before recording it, and it has to be
    // added here from the message left in m.
    order.push_back(m.message);
    EXPECT_EQ(Names(order), Names({WM_USER, WM_PAINT, WM_TIMER, WM_QUIT}));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Queue, PostingToADestroyedWindowFailsAndItsMessagesGo) {
    HWND h = Make(WS_POPUP, {0, 0, 10, 10});
    PostMessage(h, WM_USER, 0, 0);
    DestroyWindow(h);
    EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
    MSG m;
    // The range is limited to WM_USER so that no other queued message can affect the result.
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(Queue, SendIsReentrant) {
    int depth = 0, maxDepth = 0;
    HWND h = Make(WS_POPUP, {0, 0, 10, 10}, nullptr, 0, "KxTest",
                  [&](HWND hw, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
                      if (m != WM_USER) return std::nullopt;
                      ++depth;
                      maxDepth = std::max(maxDepth, depth);
                      // Each level sends to its own window before returning, so a w of 4 nests
                      // through 3, 2, 1 and 0. The innermost call returns 1 and each outer one
                      // adds 1, giving a result of 5 and a greatest depth of 5.
                      LRESULT r = w == 0 ? 1 : 1 + SendMessage(hw, WM_USER, w - 1, 0);
                      --depth;
                      return r;
                  });
    EXPECT_EQ(SendMessage(h, WM_USER, 4, 0), 5);
    EXPECT_EQ(maxDepth, 5);
}

TEST_F(Queue, RegisteredMessagesShareIdsCaseInsensitively) {
    UINT a = RegisterWindowMessage("TaskbarCreated");
    UINT b = RegisterWindowMessage("taskbarcreated");
    UINT c = RegisterWindowMessage("Other");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

// With an empty queue and a stopped clock, waiting would never end. GetMessage therefore jumps the
// clock to the next due timer, here from 0 to 250, and raises once no timer is left to jump to.
TEST_F(Queue, GetMessageOnTheManualClockMovesToTheNextTimerOrRaises) {
    HWND h = Make(WS_POPUP, {0, 0, 10, 10});
    SetTimer(h, 1, 250, nullptr);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(GetTickCount(), 250u);
    KillTimer(h, 1);
    EXPECT_THROW(GetMessage(&m, nullptr, 0, 0), EInvalidOperation);
}

TEST_F(Queue, TranslateMakesCharactersFromTheKeyboardState) {
    struct Case {
        std::vector<UINT> held;
        UINT vk;
        // Zero means that the key must produce no character message at all.
        UINT msg;
        WPARAM ch;
    };
    const Case cases[] = {
        {{}, 'A', WM_CHAR, 'a'},
        {{VK_SHIFT}, 'A', WM_CHAR, 'A'},
        {{VK_SHIFT}, '1', WM_CHAR, '!'},
        {{}, VK_OEM_1, WM_CHAR, ';'},
        {{VK_SHIFT}, VK_OEM_7, WM_CHAR, '"'},
        {{VK_CONTROL}, 'C', WM_CHAR, 3},
        {{}, VK_RETURN, WM_CHAR, '\r'},
        {{}, VK_BACK, WM_CHAR, 8},
        {{VK_MENU}, 'X', WM_SYSCHAR, 'x'},
        {{}, VK_LEFT, 0, 0},
    };
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    SetFocus(h);
    for (const Case& c : cases) {
        for (UINT k : c.held) KeyDown(k);
        // Cleared after the held keys go down, so that only messages caused by the tested key are
        // counted.
        Log.clear();
        KeyDown(c.vk);
        auto chars = Of(c.msg == WM_SYSCHAR ? WM_SYSCHAR : WM_CHAR, h);
        if (c.msg == 0) {
            EXPECT_TRUE(Of(WM_CHAR).empty() && Of(WM_SYSCHAR).empty()) << c.vk;
        } else {
            ASSERT_EQ(chars.size(), 1u) << c.vk;
            EXPECT_EQ(chars[0].WParam, c.ch) << c.vk;
        }
        KeyUp(c.vk);
        // Releasing the modifiers keeps them from leaking into the next case.
        for (UINT k : c.held) KeyUp(k);
    }
    // Caps lock toggles with each press.
    KeyDown(VK_CAPITAL);
    KeyUp(VK_CAPITAL);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    Log.clear();
    KeyDown('Q');
    ASSERT_EQ(Of(WM_CHAR).size(), 1u);
    EXPECT_EQ(Of(WM_CHAR)[0].WParam, static_cast<WPARAM>('Q'));
}

// ---------------------------------------------------------------------------
// Timers on the manual clock

std::vector<std::pair<UINT_PTR, DWORD>> g_fired;

void CALLBACK_Record(HWND, UINT, UINT_PTR id, DWORD time) { g_fired.push_back({id, time}); }

class Timers : public TWinTest {
protected:
    // (window, id, time) of every WM_TIMER the windows received.
    std::vector<std::tuple<HWND, UINT_PTR, DWORD>> Fired() {
        std::vector<std::tuple<HWND, UINT_PTR, DWORD>> r;
        for (auto& f : fired_) r.push_back(f);
        return r;
    }
    THandler Recorder() {
        // The handler captures the fixture, so it must not be called after the fixture is gone.
        // Reading the tick count for the stamp does not disturb the manual clock.
        return [this](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_TIMER) fired_.push_back({h, w, GetTickCount()});
            return std::nullopt;
        };
    }
    std::vector<std::tuple<HWND, UINT_PTR, DWORD>> fired_;
};

TEST_F(Timers, FireInTimeOrderAcrossWindows) {
    HWND a = Make(WS_POPUP, {0, 0, 10, 10}, nullptr, 0, "KxTest", Recorder());
    HWND b = Make(WS_POPUP, {0, 0, 10, 10}, nullptr, 0, "KxTest", Recorder());
    SetTimer(a, 1, 30, nullptr);
    SetTimer(b, 2, 20, nullptr);
    SetTimer(a, 3, 25, nullptr);
    Advance(60);
    using T = std::tuple<HWND, UINT_PTR, DWORD>;
    // Periods of 30, 20 and 25 ms interleave up to 60. Two timers are due together at 60, and the
    // one that was set first comes first.
    std::vector<T> expected = {T{b, 2, 20}, T{a, 3, 25}, T{a, 1, 30}, T{b, 2, 40},
                               T{a, 3, 50}, T{a, 1, 60}, T{b, 2, 60}};
    EXPECT_EQ(Fired(), expected);
    EXPECT_EQ(GetTickCount(), 60u);
}

TEST_F(Timers, RepeatRestartKillAndMinimum) {
    HWND a = Make(WS_POPUP, {0, 0, 10, 10}, nullptr, 0, "KxTest", Recorder());
    SetTimer(a, 1, 10, nullptr);
    Advance(30);
    EXPECT_EQ(Fired().size(), 3u) << "a 10 ms timer fires three times in 30 ms";
    fired_.clear();
    Advance(5);
    SetTimer(a, 1, 10, nullptr); // re-setting restarts it: next at 45
    // The clock goes from 35 to 44. Without the restart the old schedule would have fired at 40.
    Advance(9);
    EXPECT_TRUE(Fired().empty());
    Advance(1);
    ASSERT_EQ(Fired().size(), 1u);
    EXPECT_EQ(std::get<2>(Fired()[0]), 45u);
    EXPECT_TRUE(KillTimer(a, 1));
    EXPECT_FALSE(KillTimer(a, 1));
    fired_.clear();
    SetTimer(a, 2, 1, nullptr); // below the system minimum of 10 ms
    Advance(25);
    // Set at 45 and raised to a 10 ms period, it fires at 55 and 65 before the clock stops at 70.
    // A true 1 ms period would give 25 messages.
    EXPECT_EQ(Fired().size(), 2u);
}

TEST_F(Timers, ProceduresAndThreadTimers) {
    g_fired.clear();
    HWND a = Make(WS_POPUP, {0, 0, 10, 10}, nullptr, 0, "KxTest", Recorder());
    SetTimer(a, 5, 15, CALLBACK_Record);
    UINT_PTR t1 = SetTimer(nullptr, 0, 20, CALLBACK_Record);
    UINT_PTR t2 = SetTimer(nullptr, 0, 20, CALLBACK_Record);
    EXPECT_NE(t1, 0u);
    EXPECT_NE(t1, t2);
    Advance(30);
    // The thread timers' next turn would be at 40, past the end of the advance, so only the
    // window's timer appears twice.
    std::vector<std::pair<UINT_PTR, DWORD>> expected = {{5, 15}, {t1, 20}, {t2, 20}, {5, 30}};
    EXPECT_EQ(g_fired, expected);
    EXPECT_TRUE(Fired().empty()) << "a timer procedure replaces the window procedure";
    EXPECT_TRUE(KillTimer(nullptr, t1));
    // A handle that names no window makes SetTimer return zero.
    EXPECT_FALSE(SetTimer(reinterpret_cast<HWND>(uintptr_t{0x999}), 1, 10, nullptr));
}

TEST_F(Timers, WhatTimersPostIsDeliveredDuringAdvance) {
    std::vector<std::pair<UINT, DWORD>> seen;
    HWND a = Make(WS_POPUP, {0, 0, 10, 10}, nullptr, 0, "KxTest",
                  [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                      if (m == WM_TIMER) PostMessage(h, WM_USER, 0, 0);
                      if (m == WM_TIMER || m == WM_USER) seen.push_back({m, GetTickCount()});
                      return std::nullopt;
                  });
    SetTimer(a, 1, 10, nullptr);
    Advance(20);
    // Each WM_USER carries the same tick as the timer that posted it, so Advance must deliver
    // posted messages before moving the clock on to the next due time.
    std::vector<std::pair<UINT, DWORD>> expected = {{WM_TIMER, 10}, {WM_USER, 10}, {WM_TIMER, 20}, {WM_USER, 20}};
    EXPECT_EQ(seen, expected);
}

TEST_F(Timers, AutoStepMovesOnEveryRead) {
    Clock::SetMode(cmAutoStep);
    DWORD start = GetTickCount();
    int spins = 0;
    while (GetTickCount() - start < 50) ++spins;
    // The first read in the loop is already one tick past start, so differences 1 to 49 each count
    // a spin and 50 ends the loop.
    EXPECT_EQ(spins, 49);
    Clock::SetMode(cmManual);
    DWORD t = GetTickCount();
    EXPECT_EQ(GetTickCount(), t);
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

class RealClock : public TWinTest {
protected:
    void TearDown() override {
        // The hooks installed by the tests capture their locals by reference, so the hook is
        // removed before the base teardown runs.
        Desktop::SetWaitForInput(nullptr);
        TWinTest::TearDown();
    }
};

TEST_F(RealClock, AnIdleGetMessageWaitsInThePresenterUntilTheNextTimer) {
    HWND h = Make(WS_POPUP, {0, 0, 10, 10});
    Clock::SetMode(cmReal);
    SetTimer(h, 1, 5000, nullptr);
    std::vector<uint32_t> waits;
    Desktop::SetWaitForInput([&](uint32_t timeout) {
        waits.push_back(timeout);
        PostMessage(h, WM_USER, 0, 0); // input arrived while waiting
        return true;
    });
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_LE(waits[0], 5000u);
    // The margin of a second allows for real time passing between SetTimer and the wait.
    EXPECT_GT(waits[0], 4000u) << "the wait is bounded by the timer, not a spin";
    KillTimer(h, 1);
    waits.clear();
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0], INFINITE) << "nothing due: wait for input only";
    // A hook that returns false reports that no input can come, so GetMessage raises instead of
    // waiting forever.
    Desktop::SetWaitForInput([](uint32_t) { return false; });
    EXPECT_THROW(GetMessage(&m, nullptr, 0, 0), EInvalidOperation);
}

TEST_F(RealClock, SleepMovesTheManualClockAndTextArrivesAsCharacters) {
    DWORD t = GetTickCount();
    Sleep(40);
    EXPECT_EQ(GetTickCount(), t + 40);
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    SetFocus(h);
    Log.clear();
    Type("Hé😀");
    std::vector<WPARAM> chars;
    for (auto& l : Of(WM_CHAR, h)) chars.push_back(l.WParam);
    // Characters arrive as UTF-16 units, so the emoji, U+1F600, takes two messages: the surrogates
    // 0xD83D and 0xDE00.
    EXPECT_EQ(chars, (std::vector<WPARAM>{'H', 0xE9, 0xD83D, 0xDE00}));
    EXPECT_EQ(Of(WM_KEYDOWN, h).size(), 2u) << "Shift and H; the rest has no key";
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

TEST_F(Queue, RegisteredMessagesOutliveAReset) {
    UINT id = RegisterWindowMessage("KxSurvivesReset");
    ResetWindowSystem();
    // Looking the name up in another case also shows that case-insensitive matching survives the
    // reset.
    EXPECT_EQ(RegisterWindowMessage("kxsurvivesreset"), id) << "code keeps these numbers in statics";
    EXPECT_NE(RegisterWindowMessage("KxSomethingElse"), id);
}

} // namespace
} // namespace kx::test
