/*
 * Follows windows from creation to destruction and through the window tree: message order, failed
 * creation, stale handles, classes, replaced procedures, style changes, parents and owners,
 * coordinates, properties and deferred moves. A typical test builds its windows with Make, clears
 * the shared log, performs one operation and compares the logged messages or the resulting handles
 * and rectangles. The procedure tests also put a second procedure in front of the logging one and
 * pass messages on through a global pointer.
 */
#include <gtest/gtest.h>

#include "platform/win/WindowClass.h"
#include "tests/platform/win/TestWindow.h"

namespace kx::test {
namespace {

class WindowLife : public TWinTest {};

TEST_F(WindowLife, CreationMessagesInOrder) {
    struct Case {
        const char* name;
        DWORD style;
        bool child;
        std::vector<UINT> expected;
    };
    // What a window gets when it is created hidden, without the size query that an overlapped
    // window receives first.
    const std::vector<UINT> common = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
    // A visible window gets the common messages first and is shown afterwards. The pop-up is
    // activated and focused between the two position messages; the child is shown there without
    // either.
    const Case cases[] = {
        {"hidden overlapped", WS_OVERLAPPEDWINDOW, false,
         {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
        {"hidden popup", WS_POPUP, false, common},
        {"visible popup", WS_POPUP | WS_VISIBLE, false,
         {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
          WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_NCPAINT, WM_ERASEBKGND,
          WM_WINDOWPOSCHANGED}},
        {"visible child", WS_CHILD | WS_VISIBLE, true,
         {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
          WM_NCPAINT, WM_ERASEBKGND, WM_WINDOWPOSCHANGED}},
    };
    for (const Case& c : cases) {
        HWND parent = c.child ? Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200}) : nullptr;
        // Creating the parent has logged messages too, and the child will send it more. Clearing
        // the log and then asking for the messages of h alone keeps both out of the comparison.
        Log.clear();
        HWND h = Make(c.style, {10, 10, 110, 90}, parent);
        ASSERT_TRUE(IsWindow(h)) << c.name;
        EXPECT_EQ(Names(Ids(h)), Names(c.expected)) << c.name;
        DestroyWindow(h);
        if (parent) DestroyWindow(parent);
    }
}

TEST_F(WindowLife, ParentNotifyClimbsUntilNoParentNotify) {
    HWND top = Make(WS_POPUP, {0, 0, 300, 300});
    HWND mid = Make(WS_CHILD, {0, 0, 200, 200}, top);
    // Created before the log is cleared, so it can serve later as a parent without adding notes of
    // its own.
    HWND quiet = Make(WS_CHILD, {0, 0, 100, 100}, mid, WS_EX_NOPARENTNOTIFY);
    Log.clear();
    HWND leaf = Make(WS_CHILD, {0, 0, 50, 50}, mid);
    auto notes = Of(WM_PARENTNOTIFY);
    // leaf reports to mid, and mid, which has no WS_EX_NOPARENTNOTIFY, passes the news on to top.
    // Both notes name leaf, not the window in between.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].Hwnd, mid);
    EXPECT_EQ(notes[1].Hwnd, top);
    for (auto& n : notes) {
        EXPECT_EQ(LOWORD(n.WParam), WM_CREATE);
        EXPECT_EQ(reinterpret_cast<HWND>(n.LParam), leaf);
    }
    Log.clear();
    // The new window carries the flag itself, so not even its direct parent hears of it.
    Make(WS_CHILD, {0, 0, 10, 10}, quiet, WS_EX_NOPARENTNOTIFY);
    EXPECT_TRUE(Of(WM_PARENTNOTIFY).empty());
}

TEST_F(WindowLife, CreateAnsweringMinusOneFailsAndCleansUp) {
    // Make returns null for a failed creation, so the handler is the one place where the handle
    // can be caught.
    HWND seen = nullptr;
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, nullptr, 0, "KxTest",
                  [&](HWND hw, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                      if (m == WM_CREATE) {
                          seen = hw;
                          // Answering WM_CREATE with -1 makes CreateWindowEx give up and destroy
                          // the half-made window.
                          return -1;
                      }
                      return std::nullopt;
                  });
    EXPECT_EQ(h, nullptr);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(IsWindow(seen));
    // WM_SHOWWINDOW is among the messages asked for to show that the window was not shown on the
    // way, although it has WS_VISIBLE.
    auto ids = Ids(seen, {WM_DESTROY, WM_NCDESTROY, WM_SHOWWINDOW});
    EXPECT_EQ(Names(ids), Names({WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(PostMessage(seen, WM_USER, 0, 0));
}

TEST_F(WindowLife, DestructionOrder) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 300});
    HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, owner);
    HWND grand = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, child);
    // An owned pop-up is a top-level window, not a child, yet it goes away with its owner.
    HWND owned = Make(WS_POPUP | WS_VISIBLE, {10, 10, 60, 60}, owner);
    // The focus sits two levels below the window to be destroyed and the capture one level below,
    // so giving them up has to reach into the tree.
    SetFocus(grand);
    SetCapture(child);
    Log.clear();
    ASSERT_TRUE(DestroyWindow(owner));
    auto seq = Pairs({WM_DESTROY, WM_NCDESTROY});
    // Owned windows go first and completely. Then WM_DESTROY runs from the top down, while
    // children still exist, and WM_NCDESTROY from the bottom up, so a window gets its last message
    // after its children have had theirs.
    std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {owner, WM_DESTROY}, {child, WM_DESTROY},
        {grand, WM_DESTROY}, {grand, WM_NCDESTROY}, {child, WM_NCDESTROY}, {owner, WM_NCDESTROY}};
    EXPECT_EQ(seq, expected);
    // A top-level window is hidden without WM_SHOWWINDOW; focus and capture are given up first.
    EXPECT_TRUE(Of(WM_SHOWWINDOW, owner).empty());
    EXPECT_EQ(Of(WM_CAPTURECHANGED, child).size(), 1u);
    EXPECT_EQ(Of(WM_KILLFOCUS, grand).size(), 1u);
    for (HWND h : {owner, child, grand, owned}) EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowLife, ChildIsHiddenWithShowWindowWhenDestroyed) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, top);
    Log.clear();
    DestroyWindow(child);
    // Unlike the top-level window in the test above, a visible child is told that it is being
    // hidden before WM_DESTROY.
    EXPECT_EQ(Names(Ids(child, {WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY})),
              Names({WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY}));
    ASSERT_EQ(Of(WM_PARENTNOTIFY, top).size(), 1u);
    // The low word tells the parent what happened, here the destruction of the child.
    EXPECT_EQ(LOWORD(Of(WM_PARENTNOTIFY, top)[0].WParam), WM_DESTROY);
}

TEST_F(WindowLife, StaleHandlesFail) {
    HWND h = Make(WS_POPUP, {0, 0, 10, 10});
    DestroyWindow(h);
    HWND again = Make(WS_POPUP, {0, 0, 10, 10}); // reuses the slot with a new generation
    ASSERT_NE(again, h);
    RECT r;
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(GetWindowRect(h, &r));
    // A message to a dead handle reaches no procedure and gives 0.
    EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(h));
    // A handle that was made up must fail in the same way as one that was valid once.
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(uintptr_t{0x12345678})));
    EXPECT_FALSE(SetWindowPos(h, nullptr, 0, 0, 1, 1, 0));
}

TEST_F(WindowLife, ClassesByName) {
    WNDCLASSEX wc;
    wc.style = CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    // 16 extra bytes hold two pointer-sized values, at offsets 0 and 8. Offset 8 is therefore the
    // last one that works, and reading at 16 gives 0.
    wc.cbWndExtra = 16;
    wc.lpszClassName = "My.Class";
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    ATOM atom = RegisterClassEx(&wc);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(RegisterClassEx(&wc), 0) << "a second registration fails";
    WNDCLASS info;
    // Class names are compared without regard to case, but the class keeps the spelling it was
    // registered with.
    ASSERT_TRUE(GetClassInfo(nullptr, "my.CLASS", &info));
    EXPECT_EQ(info.style, CS_HREDRAW | CS_DBLCLKS);
    EXPECT_EQ(info.cbWndExtra, 16);
    EXPECT_EQ(info.hCursor, LoadCursor(nullptr, IDC_IBEAM));
    HWND h = Make(WS_POPUP, {0, 0, 10, 10}, nullptr, 0, "MY.class");
    ASSERT_NE(h, nullptr);
    // Room for three characters and the closing zero, so "My.Class" is cut to "My." and the length
    // returned is 3.
    char name[4];
    EXPECT_EQ(GetClassName(h, name, sizeof name), 3);
    EXPECT_STREQ(name, "My.");
    EXPECT_EQ(GetClassNameString(h), "My.Class");
    EXPECT_EQ(GetClassLongPtr(h, GCW_ATOM), atom);
    SetWindowLongPtr(h, 8, 0x1234);
    EXPECT_EQ(GetWindowLongPtr(h, 8), 0x1234);
    EXPECT_EQ(GetWindowLongPtr(h, 16), 0) << "outside the extra bytes";
    EXPECT_FALSE(UnregisterClass("My.Class", nullptr)) << "windows of the class still exist";
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClass("My.Class", nullptr));
    // With the class gone its name is unknown, so creation fails.
    EXPECT_EQ(Make(WS_POPUP, {0, 0, 10, 10}, nullptr, 0, "My.Class"), nullptr);
}

// Does nothing of its own; it gives the next test a procedure with an address different from Proc.
LRESULT OtherProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// EnsureWindowClass goes by the procedure. A new name is registered, a class that already has the
// procedure is left alone, and one with another procedure is replaced as long as no window uses
// it.
TEST_F(WindowLife, EnsuredClassStandsWithItsProcedure) {
    WNDCLASS mine;
    mine.style = CS_DBLCLKS;
    mine.lpfnWndProc = Proc;
    mine.lpszClassName = "Ensured.Class";
    ASSERT_TRUE(EnsureWindowClass(mine)) << "a new name registers";
    // The atom is read through the query, and an unchanged atom after the second call shows that
    // the class was not registered anew.
    const ATOM first = [] {
        WNDCLASSEX ex;
        return static_cast<ATOM>(GetClassInfoEx(nullptr, "Ensured.Class", &ex));
    }();
    ASSERT_TRUE(EnsureWindowClass(mine));
    WNDCLASSEX ex;
    EXPECT_EQ(static_cast<ATOM>(GetClassInfoEx(nullptr, "Ensured.Class", &ex)), first)
        << "the same procedure keeps the class as it stands";

    WNDCLASS other = mine;
    other.lpfnWndProc = OtherProc;
    // The style differs as well, so the check below shows that the whole class is replaced and not
    // just its procedure.
    other.style = 0;
    ASSERT_TRUE(EnsureWindowClass(other)) << "another procedure replaces the class";
    WNDCLASS info;
    ASSERT_TRUE(GetClassInfo(nullptr, "Ensured.Class", &info));
    EXPECT_EQ(info.lpfnWndProc, OtherProc);
    EXPECT_EQ(info.style, 0u);

    HWND h = Make(WS_POPUP, {0, 0, 10, 10}, nullptr, 0, "Ensured.Class");
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(EnsureWindowClass(mine)) << "a class with live windows cannot be replaced";
    // A refused replacement must leave the standing class untouched.
    ASSERT_TRUE(GetClassInfo(nullptr, "Ensured.Class", &info));
    EXPECT_EQ(info.lpfnWndProc, OtherProc);
    EXPECT_TRUE(EnsureWindowClass(other)) << "while it already has the procedure asked for";
    DestroyWindow(h);
    EXPECT_TRUE(EnsureWindowClass(mine));
    UnregisterClass("Ensured.Class", nullptr);

    // The copy still carries Proc, so this asks for a built-in class with a different procedure.
    WNDCLASS builtIn = mine;
    builtIn.lpszClassName = "Static";
    EXPECT_FALSE(EnsureWindowClass(builtIn)) << "a built-in class stays";
    WNDCLASS unnamed = mine;
    unnamed.lpszClassName = "";
    EXPECT_FALSE(EnsureWindowClass(unnamed));
}

LRESULT UpperProc(HWND h, UINT m, WPARAM w, LPARAM l);
// Must hold the replaced procedure before UpperProc receives a message it passes on.
WNDPROC g_previous = nullptr;
std::vector<UINT> g_upperSeen;

LRESULT UpperProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    g_upperSeen.push_back(m);
    // Answered here without being passed on, so a test can tell whether the new procedure runs
    // first and can stop a message.
    if (m == WM_USER + 1) return 42;
    return CallWindowProc(g_previous, h, m, w, l);
}

TEST_F(WindowLife, ReplacedProcedureSeesMessagesFirstAndChains) {
    HWND h = Make(WS_POPUP, {0, 0, 10, 10});
    g_upperSeen.clear();
    // SetWindowLongPtr returns the procedure it replaces, which is the next link of the chain.
    g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UpperProc)));
    EXPECT_EQ(g_previous, &TWinTest::Proc);
    Log.clear();
    EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 42);
    // Proc logs whatever reaches it, so an empty log proves that the message stopped in UpperProc.
    EXPECT_TRUE(Log.empty());
    // Setting the text travels as WM_SETTEXT through both procedures, so it shows up in both
    // lists.
    SetWindowText(h, "héllo");
    EXPECT_EQ(g_upperSeen.back(), WM_SETTEXT);
    EXPECT_EQ(Ids(h), std::vector<UINT>{WM_SETTEXT});
    EXPECT_EQ(GetWindowTextString(h), "héllo");
    // Three bytes leave room for two and the closing zero. The accented letter takes two bytes in
    // UTF-8 and would not fit after the h, so it is left out whole and the length is 1.
    char buf[3];
    EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 1) << "a code point is never cut";
    EXPECT_STREQ(buf, "h");
    // A thunk binds a callable as a real procedure.
    int calls = 0;
    // The lambda counts through a reference to calls and goes on to UpperProc, so the answer 42
    // comes through all the links.
    WNDPROC thunk = CreateWndProcThunk([&](HWND hw, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        ++calls;
        return CallWindowProc(UpperProc, hw, m, w, l);
    });
    SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(thunk));
    EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 42);
    EXPECT_EQ(calls, 1);
    // The window still exists, so it must get its old procedure back before the thunk is freed;
    // its next message would otherwise go to freed code.
    SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
    FreeWndProcThunk(thunk);
}

TEST_F(WindowLife, StyleChangesAreAnnounced) {
    HWND h = Make(WS_POPUP, {0, 0, 10, 10});
    Log.clear();
    // The highest bit of WS_POPUP is set, so the style needs a cast to the signed LONG and another
    // one back for the comparison.
    SetWindowLong(h, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
    EXPECT_EQ(Ids(h), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)), WS_POPUP | WS_BORDER);
    auto changing = Of(WM_STYLECHANGING)[0];
    // WParam carries the index that changed. GWL_STYLE is negative, and the cast to int brings the
    // sign back.
    EXPECT_EQ(static_cast<int>(changing.WParam), GWL_STYLE);
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

class Tree : public TWinTest {};

TEST_F(Tree, ParentsOwnersAndCoordinates) {
    HWND a = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, {100, 100, 300, 300});
    HWND b = Make(WS_POPUP | WS_VISIBLE, {400, 100, 600, 300});
    HWND c = Make(WS_CHILD | WS_VISIBLE, {10, 20, 60, 70}, a);
    // c is a child and cannot own a pop-up, so the ownership moves up to its top-level window a.
    HWND popup = Make(WS_POPUP, {0, 0, 10, 10}, c);
    EXPECT_EQ(GetParent(c), a);
    EXPECT_EQ(GetParent(popup), a) << "the owner of a pop-up is the top-level window";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), a);
    EXPECT_EQ(GetAncestor(c, GA_ROOT), a);
    EXPECT_TRUE(IsChild(a, c));
    POINT p{0, 0};
    // The border of a is one pixel wide, so its client area starts at 101, 101; with c at 10, 20
    // in it this gives 111, 121.
    ClientToScreen(c, &p);
    EXPECT_EQ(p, TPoint(111, 121));
    POINT q[2] = {{0, 0}, {5, 5}};
    MapWindowPoints(c, b, q, 2);
    // b has no border, so its client area starts at its corner 400, 100, and the point becomes
    // -289, 21.
    EXPECT_EQ(q[0], TPoint(111 - 400, 121 - 100));
    // SetParent returns the previous parent.
    EXPECT_EQ(SetParent(c, b), a);
    EXPECT_EQ(GetParent(c), b);
    RECT r;
    GetWindowRect(c, &r);
    // 10, 20 is now counted from 400, 100, which gives 410, 120; the size stays 50 by 50.
    EXPECT_EQ(r, TRect(410, 120, 460, 170)) << "the position is kept relative to the new parent";
    EXPECT_FALSE(IsChild(a, c));
    // c is a child of b by now, so b must not become a child of c.
    EXPECT_EQ(SetParent(b, c), nullptr) << "no cycles";
    // Children are created at the bottom of their siblings' order.
    HWND d = Make(WS_CHILD, {0, 0, 5, 5}, b);
    EXPECT_EQ(GetWindow(b, GW_CHILD), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), d);
    int marker = 0;
    EXPECT_TRUE(SetProp(d, "ControlOfs", &marker));
    // Property names ignore case. A number in place of a name works too, and a property belongs to
    // one window, so c does not have it.
    EXPECT_EQ(GetProp(d, "controlofs"), &marker);
    EXPECT_TRUE(SetProp(d, MAKEINTRESOURCE(0xC123), &marker));
    EXPECT_EQ(RemoveProp(d, MAKEINTRESOURCE(0xC123)), &marker);
    EXPECT_EQ(GetProp(d, MAKEINTRESOURCE(0xC123)), nullptr);
    EXPECT_EQ(GetProp(c, "ControlOfs"), nullptr);
    MoveWindow(d, 1, 2, 3, 4, TRUE);
    GetClientRect(d, &r);
    // The last two arguments of MoveWindow are a size, not a corner. Without a border the client
    // area has that full size, 3 by 4.
    EXPECT_EQ(r, TRect(0, 0, 3, 4));
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

TEST_F(Tree, DeferredPositionsApplyInOrderAtTheEnd) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    HWND a = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top);
    HWND b = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top);
    HDWP dwp = BeginDeferWindowPos(2);
    // The batch handle is taken from the result each time, because a call may return a different
    // one, or null on failure.
    dwp = DeferWindowPos(dwp, a, nullptr, 5, 5, 50, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    dwp = DeferWindowPos(dwp, b, nullptr, 5, 30, 50, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r;
    GetClientRect(a, &r);
    EXPECT_EQ(r.Right, 10) << "nothing moves before the end";
    // Cleared after the moves have been collected, so the messages compared below come from
    // EndDeferWindowPos alone.
    Log.clear();
    ASSERT_TRUE(EndDeferWindowPos(dwp));
    EXPECT_EQ(Pairs({WM_WINDOWPOSCHANGED}), (std::vector<std::pair<HWND, UINT>>{{a, WM_WINDOWPOSCHANGED},
                                                                                  {b, WM_WINDOWPOSCHANGED}}));
    GetWindowRect(b, &r);
    // Position 5, 30 with size 50 by 20 ends at 55, 50; top stands at the origin without a border,
    // so nothing is added.
    EXPECT_EQ(r, TRect(5, 30, 55, 50));
    EXPECT_FALSE(EndDeferWindowPos(dwp)) << "a batch is used once";
    HDWP bad = BeginDeferWindowPos(1);
    // An unknown window spoils the whole batch, so ending it afterwards fails as well.
    EXPECT_EQ(DeferWindowPos(bad, reinterpret_cast<HWND>(uintptr_t{0x777}), nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(bad));
}

} // namespace
} // namespace kx::test
