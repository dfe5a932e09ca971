// The test support itself: recorder, input drivers, pump and clean desktop.
#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/testing/AppFixture.h"
#include "platform/win/Windows.h"

namespace kx {
namespace {

using test::TMessageRecorder;

// Drives real windows through the test fixture and checks what reaches them. The fixture registers
// a window class served by this procedure, and its helper opens windows of that class and drains
// their start-up messages. The tests then attach recorders, which hook the window procedure, cause
// input, timers or posts, and compare the recorded ids and parameters with exact lists. Messages
// go on to DefWindowProc, so effects such as a changed window text can be checked too.
LRESULT PlainProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_USER + 9) PostMessage(h, WM_USER + 9, 0, 0); // a message that keeps itself alive
    return DefWindowProc(h, msg, w, l);
}

class TestingSupport : public test::TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        WNDCLASS wc;
        // Without this style the second press of a double click would arrive as another
        // WM_LBUTTONDOWN, and the double-click sequence below would not match.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "KxRecorded";
        // A fatal failure here keeps googletest from running the test body, which could not create
        // its windows.
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    // Pumps before returning, so that messages posted during creation are gone before a caller
    // attaches a recorder and compares exact lists.
    HWND Window(TRect r) {
        HWND h = CreateWindowEx(0, "KxRecorded", "", WS_POPUP | WS_VISIBLE, r.Left, r.Top, r.Width(), r.Height(),
                                nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        PumpUntilIdle();
        return h;
    }
};

TEST_F(TestingSupport, RecorderKeepsOrderAcrossWindowsAndUnhooks) {
    HWND a = Window(Bounds(0, 0, 50, 50)), b = Window(Bounds(60, 0, 50, 50));
    LONG_PTR originalA = GetWindowLongPtr(a, GWLP_WNDPROC);
    {
        TMessageRecorder rec(a, "a");
        rec.Attach(b, "b");
        PostMessage(b, WM_USER + 2, 7, 8);
        // Sent after the post to b but recorded first: a send calls the procedure at once, while
        // the post waits for the pump. Hence the expected order +1, +2.
        SendMessage(a, WM_USER + 1, 1, MAKELPARAM(3, -4));
        PumpUntilIdle();
        SendMessage(b, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x"));
        EXPECT_EQ(rec.Ids({WM_USER + 1, WM_USER + 2, WM_SETTEXT}),
                  (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_SETTEXT}))
            << rec.Dump();
        ASSERT_EQ(rec.Of(WM_USER + 2).size(), 1u);
        EXPECT_EQ(rec.Of(WM_USER + 2)[0].Hwnd, b);
        EXPECT_EQ(rec.Of(WM_USER + 2)[0].WParam, 7u);
        EXPECT_EQ(rec.Of(WM_USER + 2)[0].LParam, 8);
        SendMessage(a, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, -4));
        String dump = rec.Dump();
        // MAKELPARAM(3, -4) puts 0x0003 in the low word and 0xFFFC, which is -4 in 16 bits, in the
        // high word. The mouse move below must show the same value as signed coordinates.
        EXPECT_NE(dump.find("0 a WM_USER+1 wParam=0x1 lParam=0xFFFC0003\n"), String::npos) << dump;
        EXPECT_NE(dump.find("a WM_MOUSEMOVE wParam=0x1 lParam=0xFFFC0003 (3, -4)\n"), String::npos) << dump;
        EXPECT_NE(dump.find("b WM_SETTEXT"), String::npos) << dump;

        rec.Clear();
        rec.Only({WM_USER + 1});
        SendMessage(a, WM_USER + 1, 0, 0);
        SendMessage(a, WM_USER + 3, 0, 0);
        EXPECT_EQ(rec.Ids(), (std::vector<UINT>{WM_USER + 1}));
        // An empty list lifts the filter. Nothing is cleared here, so the WM_USER+1 expected below
        // is the one recorded earlier; the next is ignored and only WM_USER+3 is added.
        rec.Only({});
        rec.Ignore({WM_USER + 1});
        SendMessage(a, WM_USER + 1, 0, 0);
        SendMessage(a, WM_USER + 3, 0, 0);
        EXPECT_EQ(rec.Ids(), (std::vector<UINT>{WM_USER + 1, WM_USER + 3}));
        EXPECT_NE(GetWindowLongPtr(a, GWLP_WNDPROC), originalA);
    }
    // The recorder went out of scope while its hook was still the topmost procedure, so the
    // original could be put back.
    EXPECT_EQ(GetWindowLongPtr(a, GWLP_WNDPROC), originalA);
    // A window destroyed while recorded takes its hook with it.
    TMessageRecorder rec(b);
    DestroyWindow(b);
    EXPECT_EQ(rec.Ids({WM_DESTROY, WM_NCDESTROY}), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

// The procedure that LaterSubclass replaced, here the recorder's hook; messages are passed down to
// it.
WNDPROC gChained = nullptr;
int gLaterSubclassCalls = 0;
LRESULT LaterSubclass(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_SETTEXT) ++gLaterSubclassCalls;
    return CallWindowProc(gChained, h, msg, w, l);
}

TEST_F(TestingSupport, ARecorderGoneUnderALaterSubclassKeepsTheChain) {
    HWND h = Window(Bounds(0, 0, 50, 50));
    auto rec = std::make_unique<TMessageRecorder>(h);
    gLaterSubclassCalls = 0;
    gChained = reinterpret_cast<WNDPROC>(SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LaterSubclass)));
    // The recorder's hook now lies beneath LaterSubclass. Putting the original procedure back at
    // this point would cut LaterSubclass out of the chain.
    rec.reset();
    EXPECT_EQ(GetWindowLongPtr(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(LaterSubclass));
    // Has to travel through LaterSubclass and the abandoned hook down to DefWindowProc, which
    // stores the text. The count shows the first step and the text the last.
    SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("still works"));
    EXPECT_EQ(GetWindowTextString(h), "still works");
    EXPECT_EQ(gLaterSubclassCalls, 1);
    DestroyWindow(h);
    TMessageRecorder next; // frees what the first one had to leave behind
    next.Attach(Window(Bounds(0, 0, 10, 10)));
}

TEST_F(TestingSupport, MouseDriversMakeTheButtonSequences) {
    HWND h = Window(Bounds(100, 100, 80, 60));
    TMessageRecorder rec(h);
    rec.Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEWHEEL});
    Click(110, 120);
    ASSERT_EQ(rec.Ids(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP})) << rec.Dump();
    // Click takes screen positions and the message carries client ones: 110 - 100 = 10 and 120 -
    // 100 = 20.
    EXPECT_EQ(rec.Messages()[0].LParam, MAKELPARAM(10, 20));
    EXPECT_EQ(rec.Messages()[0].WParam, WPARAM(MK_LBUTTON));
    rec.Clear();
    DoubleClick(120, 130);
    EXPECT_EQ(rec.Ids(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}))
        << rec.Dump();
    rec.Clear();
    Click(121, 131, ibRight);
    EXPECT_EQ(rec.Ids(), (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP})) << rec.Dump();
    rec.Clear();
    // The wheel message goes to the window with the focus, so the focus is set first.
    SetFocus(h);
    Wheel(-120);
    ASSERT_EQ(rec.Ids(), (std::vector<UINT>{WM_MOUSEWHEEL})) << rec.Dump();
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(rec.Messages()[0].WParam), -120);
    POINT pt{};
    GetCursorPos(&pt);
    // The wheel leaves the cursor where the right click put it.
    EXPECT_EQ(pt, (POINT{121, 131}));
}

TEST_F(TestingSupport, TypeSendsKeysAndCharacters) {
    HWND h = Window(Bounds(0, 0, 50, 50));
    SetActiveWindow(h);
    SetFocus(h);
    PumpUntilIdle();
    TMessageRecorder rec(h);
    rec.Only({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    Type("aB1 \xC3\xA9\r\n");
    std::vector<WPARAM> chars;
    for (const auto& m : rec.Of(WM_CHAR)) chars.push_back(m.WParam);
    // The two UTF-8 bytes C3 A9 become the single character 0xE9, and the pair \r\n gives one
    // '\r'.
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 'B', '1', ' ', 0xE9, '\r'})) << rec.Dump();
    std::vector<WPARAM> downs;
    for (const auto& m : rec.Of(WM_KEYDOWN)) downs.push_back(m.WParam);
    // Key codes are those of the unshifted keys, so 'a' appears as 'A', and 'B' needs VK_SHIFT
    // before it. 0xE9 comes as a character without a key press, so the two lists do not pair up by
    // index.
    EXPECT_EQ(downs, (std::vector<WPARAM>{'A', VK_SHIFT, 'B', '1', VK_SPACE, VK_RETURN})) << rec.Dump();
    rec.Clear();
    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
    // Asking for the two key messages leaves out any WM_CHAR the key may produce.
    EXPECT_EQ(rec.Ids({WM_KEYDOWN, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
}

TEST_F(TestingSupport, AdvanceFiresTimersAndThePumpStopsARunawayQueue) {
    HWND h = Window(Bounds(0, 0, 50, 50));
    TMessageRecorder rec(h);
    rec.Only({WM_TIMER});
    SetTimer(h, 1, 10, nullptr);
    Advance(35);
    // A 10 ms timer is due at 10, 20 and 30 within 35 ms. The clock below reads exactly 35 because
    // it is simulated and starts at 0.
    EXPECT_EQ(rec.Count(WM_TIMER), 3u);
    EXPECT_EQ(GetTickCount(), 35u);

    // PlainProc posts this message again whenever it handles it, so the queue never runs empty and
    // the limit of 50 has to end the pump with an exception.
    PostMessage(h, WM_USER + 9, 0, 0);
    try {
        PumpUntilIdle(50);
        ADD_FAILURE() << "a message that reposts itself must stop the pump";
    } catch (const EInvalidOperation& e) {
        EXPECT_NE(String(e.Message()).find("WM_USER+9"), String::npos) << e.Message();
    }
    // Ends the reposting, so that the last pump can reach idle.
    DestroyWindow(h);
    PumpUntilIdle();
}

TEST_F(TestingSupport, SequenceAssertionsNameTheMessages) {
    const std::vector<UINT> seen = {WM_NCHITTEST, WM_LBUTTONDOWN, WM_SETFOCUS, WM_LBUTTONUP};
    EXPECT_TRUE(test::SameMessages(seen, seen));
    // Gaps are allowed: WM_SETFOCUS stands between the two and does not matter. SameMessages
    // compares the whole lists.
    EXPECT_TRUE(test::InOrder(seen, {WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_TRUE(test::InOrder(seen, {}));
    ::testing::AssertionResult same = test::SameMessages(seen, {WM_LBUTTONDOWN});
    EXPECT_FALSE(same);
    EXPECT_NE(String(same.message()).find("actual:   WM_NCHITTEST, WM_LBUTTONDOWN, WM_SETFOCUS, WM_LBUTTONUP"),
              String::npos)
        << same.message();
    ::testing::AssertionResult order = test::InOrder(seen, {WM_LBUTTONUP, WM_SETFOCUS});
    EXPECT_FALSE(order);
    // WM_LBUTTONUP matches the last entry, and nothing follows it; the WM_SETFOCUS before it does
    // not count, so the text names that as the first one missing.
    EXPECT_NE(String(order.message()).find("missing from WM_SETFOCUS"), String::npos) << order.message();
}

TEST_F(TestingSupport, MessageNamesForFailureOutput) {
    EXPECT_EQ(test::MessageName(WM_LBUTTONDOWN), "WM_LBUTTONDOWN");
    EXPECT_EQ(test::MessageName(WM_NCHITTEST), "WM_NCHITTEST");
    EXPECT_EQ(test::MessageName(WM_USER + 5), "WM_USER+5");
    EXPECT_EQ(test::MessageName(WM_APP + 1), "WM_APP+1");
    EXPECT_EQ(test::MessageName(0xC123), "0xC123");
    test::RegisterMessageName(0xB001, "CM_TEST");
    // 0xB001 lies in the WM_APP range, so the registered name has to win over the WM_APP+n form.
    EXPECT_EQ(test::MessageName(0xB001), "CM_TEST");
    EXPECT_EQ(test::MessageList({WM_CREATE, WM_SIZE}), "WM_CREATE, WM_SIZE");
}

TEST_F(TestingSupport, ACleanDesktopDestroysWhatWasLeft) {
    HWND h = Window(Bounds(0, 0, 50, 50));
    SetTimer(h, 1, 10, nullptr);
    // Moves the clock off zero, so that the reset checked below is visible.
    Advance(5);
    {
        test::TTestDesktop clean;
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(GetTickCount(), 0u);
        // Starts away from the expected origin, so a call that wrote nothing would be noticed.
        POINT pt{5, 5};
        GetCursorPos(&pt);
        EXPECT_EQ(pt, (POINT{0, 0}));
        // This point lies within the 50 x 50 area where the destroyed window stood.
        EXPECT_EQ(SnapshotScreen().Pixel(10, 10), 0x3A6EA5u);
    }
}

} // namespace
} // namespace kx
