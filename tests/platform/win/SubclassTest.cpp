// Chained subclassing: the order of the links, removal from the middle and
// while a message passes, reference data, and the window's own procedure
// given back when the last link goes.
#include "TestWindow.h"

namespace kx::test {
namespace {

constexpr UINT kPing = WM_USER + 7;
std::vector<std::string> gCalls;

// Logs its id; a ref of 1 makes the link take out link 1 before passing on.
LRESULT Link(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR ref) {
    if (m == kPing) {
        std::string call = "link";
        call.append(std::to_string(id));
        if (ref > 1) call.append(":").append(std::to_string(ref));
        gCalls.push_back(call);
        if (ref == 1) RemoveWindowSubclass(h, &Link, 1);
    }
    return DefSubclassProc(h, m, w, l);
}

class Subclass : public TWinTest {
protected:
    HWND Wnd = nullptr;
    void SetUp() override {
        TWinTest::SetUp();
        gCalls.clear();
        Wnd = Make(WS_OVERLAPPED, {0, 0, 50, 50}, nullptr, 0, "KxTest", [](HWND, UINT m, WPARAM, LPARAM) {
            if (m == kPing) gCalls.push_back("window");
            return std::optional<LRESULT>();
        });
        ASSERT_TRUE(Wnd);
    }
    std::vector<std::string> Ping() {
        gCalls.clear();
        SendMessage(Wnd, kPing, 0, 0);
        return gCalls;
    }
};

TEST_F(Subclass, TheLastLinkRunsFirstAndAnyLinkComesOutWhereverItStands) {
    const LONG_PTR own = GetWindowLongPtr(Wnd, GWLP_WNDPROC);
    ASSERT_TRUE(SetWindowSubclass(Wnd, &Link, 1, 0));
    ASSERT_TRUE(SetWindowSubclass(Wnd, &Link, 2, 0));
    ASSERT_TRUE(SetWindowSubclass(Wnd, &Link, 3, 0));
    EXPECT_EQ(Ping(), (std::vector<std::string>{"link3", "link2", "link1", "window"}));
    // The middle one goes; the others stay linked to each other.
    EXPECT_TRUE(RemoveWindowSubclass(Wnd, &Link, 2));
    EXPECT_FALSE(RemoveWindowSubclass(Wnd, &Link, 2)) << "already out";
    EXPECT_EQ(Ping(), (std::vector<std::string>{"link3", "link1", "window"}));
    // Installing a link again changes its data, not its place.
    ASSERT_TRUE(SetWindowSubclass(Wnd, &Link, 1, 5));
    DWORD_PTR ref = 0;
    EXPECT_TRUE(GetWindowSubclass(Wnd, &Link, 1, &ref));
    EXPECT_EQ(ref, 5u);
    EXPECT_EQ(Ping(), (std::vector<std::string>{"link3", "link1:5", "window"}));
    EXPECT_TRUE(RemoveWindowSubclass(Wnd, &Link, 3));
    EXPECT_TRUE(RemoveWindowSubclass(Wnd, &Link, 1));
    EXPECT_EQ(GetWindowLongPtr(Wnd, GWLP_WNDPROC), own) << "the window's own procedure is back";
    EXPECT_EQ(Ping(), (std::vector<std::string>{"window"}));
}

TEST_F(Subclass, ALinkTakenOutWhileAMessagePassesIsSkipped) {
    SetWindowSubclass(Wnd, &Link, 1, 0);
    SetWindowSubclass(Wnd, &Link, 2, 1); // takes link 1 out on its way
    EXPECT_EQ(Ping(), (std::vector<std::string>{"link2", "window"}));
    EXPECT_FALSE(GetWindowSubclass(Wnd, &Link, 1, nullptr));
    EXPECT_EQ(Ping(), (std::vector<std::string>{"link2", "window"}));
}

TEST_F(Subclass, AReplacedProcedureKeepsTheChainBelowIt) {
    SetWindowSubclass(Wnd, &Link, 1, 0);
    static WNDPROC below = nullptr;
    below = reinterpret_cast<WNDPROC>(GetWindowLongPtr(Wnd, GWLP_WNDPROC));
    SetWindowLongPtr(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                         if (m == kPing) gCalls.push_back("outer");
                         return CallWindowProc(below, h, m, w, l);
                     }));
    EXPECT_EQ(Ping(), (std::vector<std::string>{"outer", "link1", "window"}));
    // The last link out: the dispatcher cannot come out from under the
    // outer procedure, and passes everything on.
    RemoveWindowSubclass(Wnd, &Link, 1);
    EXPECT_EQ(Ping(), (std::vector<std::string>{"outer", "window"}));
}

TEST_F(Subclass, TheChainGoesWithTheWindow) {
    SetWindowSubclass(Wnd, &Link, 1, 0);
    DestroyWindow(Wnd);
    EXPECT_FALSE(GetWindowSubclass(Wnd, &Link, 1, nullptr));
    EXPECT_FALSE(SetWindowSubclass(Wnd, &Link, 1, 0)) << "no window";
}

} // namespace
} // namespace kx::test
