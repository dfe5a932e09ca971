/*
 * Checks the parts of a window outside its client area: frame sizes, hit testing, the modal move
 * and size loop, show states and the built-in scroll bars. Most tests clear Log, send input or
 * call the API, and then compare the window's rectangle and the order of the logged messages.
 * Tracking keeps one framed window at (100, 100)-(400, 300), whose handler can limit or snap sizes
 * through two flags and logs a marker when the press has been handled. ScrollBars works on
 * borderless pop-ups, so that client offsets and bar positions are easy to count.
 */
#include <gtest/gtest.h>

#include "tests/platform/win/TestWindow.h"

namespace kx::test {
namespace {

class NonClient : public TWinTest {};

// Gives the frame's thickness on each side, packed into a TRect, not a rectangle on the screen.
// For a captioned window at (10, 20)-(210, 170) the client starts at (13, 42) and is 194 x 125,
// which gives 3, 22, 210 - 207 = 3 and 170 - 167 = 3.
TRect ClientInWindow(HWND h) {
    RECT w, c;
    GetWindowRect(h, &w);
    GetClientRect(h, &c);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    return {o.X - w.Left, o.Y - w.Top, w.Right - (o.X + c.Right), w.Bottom - (o.Y + c.Bottom)};
}

TEST_F(NonClient, FrameSizesOfTheStandardStyles) {
    struct Case {
        const char* name;
        DWORD style, ex;
        TRect insets; // left, top, right, bottom
    };
    // The insets add up from parts: a caption adds 19 to the top, so 3 becomes 22 and 4 becomes
    // 23, while a tool window's adds 15. A client edge adds 2 on each side, which makes 3 with a
    // border of 1. Scroll bars take 17 at the right and the bottom only.
    const Case cases[] = {
        {"plain popup", WS_POPUP, 0, {0, 0, 0, 0}},
        {"border", WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
        {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, {3, 3, 3, 3}},
        {"sizing frame", WS_POPUP | WS_THICKFRAME, 0, {4, 4, 4, 4}},
        {"caption", WS_POPUP | WS_CAPTION, 0, {3, 22, 3, 3}},
        {"overlapped window", WS_OVERLAPPEDWINDOW, 0, {4, 23, 4, 4}},
        {"tool window", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, {3, 18, 3, 3}},
        {"client edge", WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 2, 2}},
        {"border and client edge", WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 3, 3}},
        {"scroll bars", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 17, 17}},
        {"child with caption", WS_CHILD | WS_CAPTION | WS_THICKFRAME, 0, {4, 23, 4, 4}},
    };
    HWND parent = Make(WS_POPUP, {0, 0, 600, 600});
    for (const Case& c : cases) {
        HWND h = Make(c.style, {10, 20, 210, 170}, (c.style & WS_CHILD) ? parent : nullptr, c.ex);
        ASSERT_NE(h, nullptr) << c.name;
        EXPECT_EQ(ClientInWindow(h), c.insets) << c.name;
        RECT adjusted{0, 0, 100, 100};
        // AdjustWindowRectEx goes from client to window and does not count scroll bars, so those
        // cases skip the comparison. With a caption, (0, 0)-(100, 100) grows to (-3, -22)-(103,
        // 103).
        AdjustWindowRectEx(&adjusted, c.style & ~(WS_VSCROLL | WS_HSCROLL), FALSE, c.ex);
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            EXPECT_EQ(adjusted, TRect(-c.insets.Left, -c.insets.Top, 100 + c.insets.Right, 100 + c.insets.Bottom))
                << c.name;
        }
        DestroyWindow(h);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 3);
}

TEST_F(NonClient, DefaultHitTest) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
    struct Case { TPoint p; LRESULT hit; }; // window coordinates
    // The corner zones reach 18 pixels along each border: (1, 17) still sizes diagonally, (1, 18)
    // only to the left. The point at x = 277 lies in the gap between the close and maximise
    // buttons and counts as caption. The window is 300 wide, so x = 300 is already outside.
    const Case cases[] = {
        {{150, 100}, HTCLIENT},      {{1, 100}, HTLEFT},          {{298, 100}, HTRIGHT},
        {{150, 1}, HTTOP},           {{150, 198}, HTBOTTOM},      {{1, 1}, HTTOPLEFT},
        {{298, 1}, HTTOPRIGHT},      {{1, 198}, HTBOTTOMLEFT},    {{298, 198}, HTBOTTOMRIGHT},
        {{1, 17}, HTTOPLEFT},        {{1, 18}, HTLEFT},           {{17, 1}, HTTOPLEFT},
        {{18, 1}, HTTOP},            {{285, 10}, HTCLOSE},        {{270, 10}, HTMAXBUTTON},
        {{250, 10}, HTMINBUTTON},    {{10, 10}, HTSYSMENU},       {{150, 10}, HTCAPTION},
        {{277, 10}, HTCAPTION},      {{-5, 10}, HTNOWHERE},       {{300, 10}, HTNOWHERE},
    };
    for (const Case& c : cases) {
        LPARAM l = PointToLParam(c.p + TPoint{100, 100});
        EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, l), c.hit) << c.p.X << "," << c.p.Y;
    }
    HWND dlg = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {500, 100, 700, 300});
    EXPECT_EQ(SendMessage(dlg, WM_NCHITTEST, 0, PointToLParam({501, 200})), HTBORDER) << "a fixed frame does not size";
    // The region is in window coordinates. The probe at (650, 250) is (150, 150) there, inside the
    // window's rectangle but outside the region. After SetWindowRgn succeeds the system owns the
    // region, so the test must not delete it.
    HRGN r = CreateRectRgn(0, 0, 100, 100);
    SetWindowRgn(dlg, r, FALSE);
    EXPECT_EQ(SendMessage(dlg, WM_NCHITTEST, 0, PointToLParam({650, 250})), HTNOWHERE) << "outside the window region";
}

class Tracking : public NonClient {
protected:
    // Logged when DefWindowProc of the press returns, to show what came before.
    static constexpr UINT kPressReturned = WM_APP + 77;
    void SetUp() override {
        NonClient::SetUp();
        // The handler changes the structures behind lParam in place and then returns nullopt; the
        // press is the one message it answers with a value.
        frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300}, nullptr, 0, "KxTest",
                     [this](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
                         if (m == WM_GETMINMAXINFO && limits) {
                             auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
                             mmi->ptMinTrackSize = {250, 150};
                             mmi->ptMaxTrackSize = {350, 260};
                         }
                         if (m == WM_SIZING && snap) {
                             auto* r = reinterpret_cast<RECT*>(l);
                             // Integer division rounds the width down to a multiple of 50: 373 /
                             // 50 * 50 = 350. Only the right border is snapped, so Left stays as
                             // it is.
                             if (w == WMSZ_RIGHT) r->Right = r->Left + (r->Width() / 50) * 50;
                         }
                         // DefWindowProc is called here rather than left to follow, because it
                         // runs the whole move or size loop before it returns. The marker
                         // therefore lands in Log after the loop's last message.
                         if (m == WM_NCLBUTTONDOWN) {
                             LRESULT r = DefWindowProc(h, m, w, l);
                             Log.push_back({h, kPressReturned, 0, 0});
                             return r;
                         }
                         return std::nullopt;
                     });
        PumpUntilIdle();
    }
    TRect Rect() {
        RECT r;
        GetWindowRect(frame, &r);
        return r;
    }
    HWND frame = nullptr;
    bool limits = false;
    bool snap = false;
};

TEST_F(Tracking, MoveByTheCaptionIsOneLoopInsideTheDefaultProcedure) {
    Log.clear();
    Drag({200, 110}, {230, 150});
    EXPECT_EQ(Rect(), TRect(130, 140, 430, 340));
    // The filter names more messages than the expected list. WM_NCCALCSIZE, WM_SIZE, WM_MOUSEMOVE
    // and the two button-up messages are here so that the comparison fails if a plain move ever
    // sends them.
    std::vector<UINT> kinds = {WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_GETMINMAXINFO, WM_ENTERSIZEMOVE, WM_MOVING,
                               WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE,
                               WM_CAPTURECHANGED, WM_EXITSIZEMOVE, WM_NCLBUTTONUP, WM_LBUTTONUP, WM_NCMOUSEMOVE,
                               WM_MOUSEMOVE, kPressReturned};
    EXPECT_EQ(Names(Ids(frame, kinds)),
              Names({WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_GETMINMAXINFO, WM_ENTERSIZEMOVE, WM_MOVING,
                     WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_MOVING, WM_WINDOWPOSCHANGING,
                     WM_WINDOWPOSCHANGED, WM_MOVE, WM_CAPTURECHANGED, WM_EXITSIZEMOVE, kPressReturned}))
        << "the moves and the release are the loop's, not messages";
    // The low four bits of an SC_ command carry the hit-test code, here the caption's.
    EXPECT_EQ(Of(WM_SYSCOMMAND, frame)[0].WParam, SC_MOVE + HTCAPTION);
    EXPECT_EQ(Of(WM_SYSCOMMAND, frame)[0].LParam, PointToLParam({200, 110})) << "the press's point";
    auto moving = Of(WM_MOVING, frame);
    ASSERT_EQ(moving.size(), 2u);
    auto move = Of(WM_MOVE, frame).back();
    // WM_MOVE reports the client's corner, not the window's: 130 + 4 for the frame, and 140 + 23
    // for frame and caption.
    EXPECT_EQ(GET_X_LPARAM(move.LParam), 134) << "client origin";
    EXPECT_EQ(GET_Y_LPARAM(move.LParam), 163);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Tracking, TheDragStartsFromThePressNotFromWhereThePointerIsNow) {
    // By the time the press is handled the pointer has gone on to the end of
    // the gesture; the window moves by the distance from the press.
    TGesture().MoveTo(200, 110).Press().MoveTo(220, 115).MoveTo(250, 130).Release().Run();
    EXPECT_EQ(Rect(), TRect(150, 120, 450, 320));
}

TEST_F(Tracking, EscapePutsTheWindowBackAndEndsTheLoop) {
    Log.clear();
    TGesture().MoveTo(200, 110).Press().MoveBy(60, 40).Key(VK_ESCAPE).MoveBy(30, 30).Release().Run();
    EXPECT_EQ(Rect(), TRect(100, 100, 400, 300));
    EXPECT_EQ(Of(WM_EXITSIZEMOVE, frame).size(), 1u);
    EXPECT_EQ(Of(WM_MOVING, frame).size(), 2u) << "moves after Escape are ordinary moves";
    EXPECT_FALSE(Of(WM_NCMOUSEMOVE).empty() && Of(WM_MOUSEMOVE).empty());
    EXPECT_EQ(Of(WM_KEYDOWN, frame).size(), 0u) << "the loop takes the Escape";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Tracking, OnTheManualClockAnEmptyQueueEndsTheLoopAsARelease) {
    Move(200, 110);
    Log.clear();
    // Nothing follows the press in the queue, so the loop has to end by itself for this call to
    // return. The log then shows a complete enter and exit before the release is sent.
    Press();
    EXPECT_EQ(Names(Ids(frame, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, kPressReturned})),
              Names({WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, kPressReturned}));
    EXPECT_EQ(GetCapture(), nullptr);
    Move(260, 160);
    EXPECT_EQ(Rect(), TRect(100, 100, 400, 300)) << "the loop is over: a later move moves nothing";
    Release();
    // The keyboard's move (SC_MOVE without a press) ends the same way.
    Log.clear();
    SendMessage(frame, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(Names(Ids(frame, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE})), Names({WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
}

TEST_F(Tracking, SizeByEachBorder) {
    struct Case { const char* name; TPoint from; TRect expected; };
    const Case cases[] = {
        {"left", {101, 200}, {120, 100, 400, 300}},       {"right", {398, 200}, {100, 100, 420, 300}},
        {"top", {250, 101}, {100, 110, 400, 300}},        {"bottom", {250, 298}, {100, 100, 400, 310}},
        {"top-left", {101, 101}, {120, 110, 400, 300}},   {"top-right", {398, 101}, {100, 110, 420, 300}},
        {"bottom-left", {101, 298}, {120, 100, 400, 310}}, {"bottom-right", {398, 298}, {100, 100, 420, 310}},
    };
    for (const Case& c : cases) {
        SetWindowPos(frame, nullptr, 100, 100, 300, 200, SWP_NOZORDER);
        Log.clear();
        // A single step keeps the sequence exact: one WM_SIZING and one change of position. With
        // more steps the middle of the list would repeat.
        Drag(c.from, c.from + TPoint{20, 10}, 1);
        EXPECT_EQ(Rect(), c.expected) << c.name;
        // Only the left and top borders shift the window's origin, and with it the client's, so
        // WM_MOVE is expected just for these cases. The right and bottom borders change the size
        // alone.
        const bool moves = c.expected.TopLeft() != TPoint{100, 100};
        // WM_GETMINMAXINFO comes twice: once before the loop starts, and again while the new size
        // is applied, between WM_WINDOWPOSCHANGING and WM_NCCALCSIZE.
        std::vector<UINT> expected = {WM_SYSCOMMAND, WM_GETMINMAXINFO, WM_ENTERSIZEMOVE, WM_SIZING,
                                      WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED};
        if (moves) expected.push_back(WM_MOVE);
        expected.insert(expected.end(), {WM_SIZE, WM_CAPTURECHANGED, WM_EXITSIZEMOVE, kPressReturned});
        EXPECT_EQ(Names(Ids(frame, {WM_SYSCOMMAND, WM_GETMINMAXINFO, WM_ENTERSIZEMOVE, WM_SIZING, WM_MOVING,
                                    WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE,
                                    WM_CAPTURECHANGED, WM_EXITSIZEMOVE, kPressReturned})),
                  Names(expected))
            << c.name;
        // The mask drops the low four bits, where the command carries the border being dragged.
        EXPECT_EQ(Of(WM_SYSCOMMAND, frame)[0].WParam & 0xFFF0, SC_SIZE) << c.name;
        auto sizing = Of(WM_SIZING, frame);
        ASSERT_EQ(sizing.size(), 1u) << c.name;
        // Runs parallel to cases: &c - cases is the index of the current case, so a case added or
        // moved there needs the same change here.
        static const WPARAM edges[] = {WMSZ_LEFT, WMSZ_RIGHT, WMSZ_TOP, WMSZ_BOTTOM, WMSZ_TOPLEFT, WMSZ_TOPRIGHT,
                                       WMSZ_BOTTOMLEFT, WMSZ_BOTTOMRIGHT};
        EXPECT_EQ(sizing[0].WParam, edges[&c - cases]) << c.name;
        auto size = Of(WM_SIZE, frame).back();
        // The frame takes 4 + 4 across and 23 + 4 down. Dragging the left border leaves a window
        // of 280 x 200 and so a client of 272 x 173.
        EXPECT_EQ(LOWORD(size.LParam), c.expected.Width() - 8) << c.name;
        EXPECT_EQ(HIWORD(size.LParam), c.expected.Height() - 27) << c.name;
    }
}

TEST_F(Tracking, WithFullWindowDragOffAnOutlineMovesAndTheWindowOnlyAtTheEnd) {
    ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0));
    const TSnapshot before = SnapshotScreen();
    std::vector<TSnapshot> seen;
    std::vector<TRect> where;
    // Copied before the entry is replaced, and captured by value below. The new handler can then
    // pass messages on to the fixture's one, which logs the marker, without calling itself.
    THandler inner = Handlers[frame];
    Handlers[frame] = [&, inner](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_MOVING) {
            // WM_MOVING arrives before its step is drawn, so each picture shows the result of the
            // step before it.
            seen.push_back(SnapshotScreen());
            where.push_back(Rect());
        }
        return inner(h, m, w, l);
    };
    Log.clear();
    Drag({200, 110}, {260, 150}); // steps at +30,+20 and +60,+40
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(where[0], TRect(100, 100, 400, 300)) << "the window stays while the outline moves";
    EXPECT_EQ(where[1], TRect(100, 100, 400, 300));
    // At the second step the outline is where the first put it, (130, 120)-(430, 320),
    // 4 pixels thick, inverted through the halftone pattern.
    const TSnapshot& mid = seen[1];
    struct Probe { TPoint p; bool inverted; };
    // Within the 4-pixel band a pixel is inverted when x + y is even: (130, 200) is, (131, 200) is
    // not. (134, 200) and (129, 201) have even sums too but lie just inside and just outside the
    // band, which fixes its thickness. The point (100, 250) checked further down also has an even
    // sum, so an outline left there would show.
    const Probe probes[] = {
        {{130, 200}, true},  {{131, 200}, false}, {{132, 200}, true},  {{133, 201}, true},
        {{134, 200}, false}, {{129, 201}, false}, {{420, 120}, true},  {{421, 120}, false},
        {{420, 124}, false}, {{429, 318}, false}, {{428, 318}, true},  {{300, 316}, true},
    };
    for (const Probe& p : probes) {
        // XOR with all 24 bits set inverts a colour and XOR with 0 leaves it, so the expected
        // value follows from the picture taken before the drag, whatever was on the screen.
        uint32_t expected = before.Rgb(p.p.X, p.p.Y) ^ (p.inverted ? 0xFFFFFFu : 0u);
        EXPECT_EQ(mid.Rgb(p.p.X, p.p.Y), expected) << p.p.X << "," << p.p.Y;
    }
    // The start rectangle's outline came off when the first step moved it.
    EXPECT_EQ(mid.Rgb(100, 250), before.Rgb(100, 250));
    EXPECT_EQ(Rect(), TRect(160, 140, 460, 340));
    EXPECT_EQ(Names(Ids(frame, {WM_MOVING, WM_WINDOWPOSCHANGING, WM_MOVE, WM_CAPTURECHANGED, WM_EXITSIZEMOVE})),
              Names({WM_MOVING, WM_MOVING, WM_WINDOWPOSCHANGING, WM_MOVE, WM_CAPTURECHANGED, WM_EXITSIZEMOVE}))
        << "one move at the end";
    const TSnapshot after = SnapshotScreen();
    // This pixel was inverted in the middle of the drag. The window now starts at y = 140, so the
    // desktop has to show here again.
    EXPECT_EQ(after.ColorAt(420, 120), GetSysColor(COLOR_DESKTOP)) << "no outline is left behind";
    // The window's corner is at (160, 140), so the screen point (458, 338) is (298, 198) in the
    // window's own picture. The mask leaves the 24 colour bits for the comparison.
    EXPECT_EQ(after.ColorAt(458, 338), SnapshotWindow(frame).ColorAt(298, 198) & 0xFFFFFF);

    // Escape: the outline goes and the window never moved.
    Log.clear();
    TGesture().MoveTo(200, 150).Press().MoveBy(-50, 20).Key(VK_ESCAPE).Release().Run();
    EXPECT_EQ(Rect(), TRect(160, 140, 460, 340));
    EXPECT_TRUE(Of(WM_WINDOWPOSCHANGING, frame).empty());
    EXPECT_EQ(SnapshotScreen().Pixels, after.Pixels);
}

TEST_F(Tracking, TrackSizesAndTheSizingRectangleHold) {
    limits = true;
    struct Case { const char* name; TPoint from; TPoint by; TRect expected; };
    // The border opposite the dragged one stays fixed when the size is held. Shrinking from the
    // left by 100 would leave 200, below the minimum of 250, so Left stops at 400 - 250 = 150.
    // Growing the top by 100 would give 300, above the maximum of 260, so Top stops at 300 - 260 =
    // 40.
    const Case cases[] = {
        {"right shrinks to the minimum", {398, 200}, {-100, 0}, {100, 100, 350, 300}},
        {"left shrinks to the minimum", {101, 200}, {100, 0}, {150, 100, 400, 300}},
        {"corner grows to the maximum", {398, 298}, {200, 200}, {100, 100, 450, 360}},
        {"top grows to the maximum", {250, 101}, {0, -100}, {100, 40, 400, 300}},
    };
    for (const Case& c : cases) {
        SetWindowPos(frame, nullptr, 100, 100, 300, 200, SWP_NOZORDER);
        Drag(c.from, c.from + c.by);
        EXPECT_EQ(Rect(), c.expected) << c.name;
    }
    // SetWindowPos itself keeps to the track sizes too.
    SetWindowPos(frame, nullptr, 0, 0, 1000, 10, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(Rect().Width(), 350);
    EXPECT_EQ(Rect().Height(), 150);
    // The limits must be off here: their maximum width is also 350, so the next result would come
    // out the same without any snapping.
    limits = false;
    snap = true;
    SetWindowPos(frame, nullptr, 100, 100, 300, 200, SWP_NOZORDER);
    // The pointer goes 73 to the right, which makes the width 373; the handler cuts it to 350, and
    // the right border ends at 450.
    Drag({398, 200}, {471, 200});
    EXPECT_EQ(Rect(), TRect(100, 100, 450, 300)) << "the handler's rectangle wins";
}

TEST_F(Tracking, ChildWindowsMoveAndSizeInsideTheirParent) {
    // The panel's handler reads this variable by reference, so the whole panel acts as a caption
    // first and as a bottom-right corner after the change below.
    LRESULT answer = HTCAPTION;
    HWND panel = Make(WS_CHILD | WS_VISIBLE, {10, 10, 110, 60}, frame, 0, "KxTest",
                      [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                          if (m == WM_NCHITTEST) return answer;
                          return std::nullopt;
                      });
    POINT p{50, 30};
    ClientToScreen(frame, &p);
    Drag(p, p + TPoint{15, 5});
    RECT r;
    GetWindowRect(panel, &r);
    // GetWindowRect gives screen coordinates, but a child's place is counted from its parent's
    // client area. Converted back, the start at (10, 10) plus the drag of (15, 5) is (25, 15).
    POINT tl = r.TopLeft();
    ScreenToClient(frame, &tl);
    EXPECT_EQ(tl, TPoint(25, 15));
    EXPECT_EQ(TRect(r).Width(), 100);
    answer = HTBOTTOMRIGHT;
    // The press is on the panel's last pixel and the pointer goes (20, 30) further, so 100 x 50
    // becomes 120 x 80.
    Drag({r.Right - 1, r.Bottom - 1}, {r.Right + 19, r.Bottom + 29});
    GetWindowRect(panel, &r);
    EXPECT_EQ(TRect(r).Width(), 120);
    EXPECT_EQ(TRect(r).Height(), 80);
    EXPECT_EQ(Rect(), TRect(100, 100, 400, 300)) << "the form stays put";
}

TEST_F(Tracking, MaximiseMinimiseAndRestore) {
    // The work area is 30 pixels shorter than the screen, which shows that maximising fills the
    // former. With the 4-pixel frame pushed outside it, the window runs from -4 to 994 + 4 = 998.
    Desktop::SetMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 994}}});
    Log.clear();
    ShowWindow(frame, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(frame));
    EXPECT_EQ(Rect(), TRect(-4, -4, 1284, 998)) << "the frame lies outside the work area";
    auto size = Of(WM_SIZE, frame).back();
    EXPECT_EQ(size.WParam, SIZE_MAXIMIZED);
    EXPECT_EQ(LOWORD(size.LParam), 1280);
    EXPECT_EQ(HIWORD(size.LParam), 994 - 19);
    Drag({600, 5}, {650, 55});
    EXPECT_EQ(Rect(), TRect(-4, -4, 1284, 998)) << "a maximised window does not move";
    HWND glow = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, frame, WS_EX_NOACTIVATE);
    // Hidden before the owner is minimised, so it must get no WM_SHOWWINDOW and must stay hidden
    // after the restore; only pop-ups that were hidden along with the owner come back.
    HWND hiddenOwned = Make(WS_POPUP, {0, 0, 10, 10}, frame);
    Log.clear();
    ShowWindow(frame, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(frame));
    EXPECT_FALSE(IsWindowVisible(glow)) << "owned pop-ups go with their owner";
    ASSERT_FALSE(Of(WM_SHOWWINDOW, glow).empty());
    EXPECT_EQ(Of(WM_SHOWWINDOW, glow)[0].LParam, SW_PARENTCLOSING);
    EXPECT_TRUE(Of(WM_SHOWWINDOW, hiddenOwned).empty());
    EXPECT_EQ(Of(WM_SIZE, frame).back().WParam, SIZE_MINIMIZED);
    EXPECT_NE(GetActiveWindow(), frame);
    ShowWindow(frame, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(frame)) << "restoring a minimised maximised window maximises it";
    EXPECT_TRUE(IsWindowVisible(glow)) << "and brings its pop-ups back";
    EXPECT_FALSE(IsWindowVisible(hiddenOwned));
    DestroyWindow(glow);
    DestroyWindow(hiddenOwned);
    // The second restore is the one that leaves the maximised state; the first only undid the
    // minimising.
    ShowWindow(frame, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(frame));
    EXPECT_EQ(Rect(), TRect(100, 100, 400, 300));
    EXPECT_EQ(Of(WM_SIZE, frame).back().WParam, SIZE_RESTORED);
    // Double-clicking the caption maximises; the close box closes.
    Advance(1000);
    DoubleClick(200, 110);
    EXPECT_TRUE(IsZoomed(frame));
    SendMessage(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(frame));
    Log.clear();
    // (285, 10) in window coordinates is on the close box, as in the hit-test cases, and the
    // restored window is at (100, 100) again.
    Click(100 + 285, 100 + 10);
    EXPECT_EQ(Names(Ids(nullptr, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY})), Names({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(frame));
}

// As the real system does: a frame change reports WM_SIZE only when the
// client's size or the show state changed, in every show state.
TEST_F(Tracking, AFrameChangeReportsWMSizeOnlyForANewSizeOrShowState) {
    Desktop::SetMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 994}}});
    // The zeros for place and size are ignored because of the flags, so the call only works out
    // the frame again. Log is cleared first, so the result holds just the WM_SIZE messages of this
    // one call.
    auto frameChanged = [&] {
        Log.clear();
        SetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return Of(WM_SIZE, frame);
    };
    for (int show : {SW_RESTORE, SW_MAXIMIZE, SW_MINIMIZE}) {
        ShowWindow(frame, show);
        EXPECT_TRUE(frameChanged().empty()) << show;
        // A frame that changes the client's size is reported in the state.
        const LONG_PTR style = GetWindowLongPtr(frame, GWL_STYLE);
        // Without the caption the top inset drops from 23 to 4, which makes the client higher and
        // so has to be reported.
        SetWindowLongPtr(frame, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
        // Kept before the style is put back, since the next frameChanged clears Log. The style is
        // restored ahead of the continue as well, so each show state starts with the same frame.
        const auto sizes = frameChanged();
        SetWindowLongPtr(frame, GWL_STYLE, style);
        frameChanged();
        if (show == SW_MINIMIZE) continue;
        ASSERT_EQ(sizes.size(), 1u) << show;
        EXPECT_EQ(sizes[0].WParam, show == SW_MAXIMIZE ? SIZE_MAXIMIZED : SIZE_RESTORED);
    }
}

TEST_F(Tracking, AltF4Closes) {
    // Key input goes to the active window's side of the desktop, so the frame is made active
    // before Alt+F4 is typed.
    SetActiveWindow(frame);
    KeyDown(VK_MENU);
    KeyDown(VK_F4);
    KeyUp(VK_F4);
    KeyUp(VK_MENU);
    EXPECT_FALSE(IsWindow(frame));
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

class ScrollBars : public TWinTest {
protected:
    // Range 0..99, a page of 50, at the start.
    static SCROLLINFO HalfPage() {
        // The last position is 99 - 50 + 1 = 50, where the page ends exactly at the end of the
        // range.
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = 99;
        si.nPage = 50;
        si.nPos = 0;
        return si;
    }
};

TEST_F(ScrollBars, RangeShowsTheBarAndPressesScroll) {
    std::vector<std::pair<WORD, WORD>> scrolls;
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0, "KxTest",
                  [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
                      if (m == WM_VSCROLL) scrolls.push_back({LOWORD(w), HIWORD(w)});
                      return std::nullopt;
                  });
    PumpUntilIdle();
    SCROLLINFO si = HalfPage();
    Log.clear();
    // The window was made without WS_VSCROLL. Setting a range larger than the page adds the style,
    // takes 17 of the 100 pixels from the client and so sends WM_SIZE.
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(c, TRect(0, 0, 83, 100));
    ASSERT_FALSE(Of(WM_SIZE, h).empty());
    EXPECT_EQ(LOWORD(Of(WM_SIZE, h).back().LParam), 83);
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, PointToLParam({90, 50})), HTVSCROLL);
    // SetScrollPos returns the previous position, hence 0; the 80 asked for is cut to 50.
    EXPECT_EQ(SetScrollPos(h, SB_VERT, 80, TRUE), 0);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 50) << "the position stops where the last page begins";
    SetScrollPos(h, SB_VERT, 0, TRUE);

    using S = std::pair<WORD, WORD>;
    Click(91, 95);
    EXPECT_EQ(scrolls, (std::vector<S>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    scrolls.clear();
    Click(91, 70); // the track below the thumb (thumb 17..50 of a 66-pixel track)
    EXPECT_EQ(scrolls, (std::vector<S>{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    scrolls.clear();
    // The press takes hold of the thumb, which is 33 pixels long in a track of 66 and so has 33
    // pixels to travel. Moving by 63 - 30 = 33 takes it to the end, position 50.
    Move(91, 30);
    Press();
    Move(91, 63);
    Release();
    EXPECT_EQ(scrolls, (std::vector<S>{{SB_THUMBTRACK, 50}, {SB_THUMBPOSITION, 50}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(GetCapture(), nullptr);

    // Only the range changes; the page of 50 set earlier still applies and covers all of 0..10.
    si.fMask = SIF_RANGE;
    si.nMax = 10; // fits in a page: no bar
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
    // The same range with SIF_DISABLENOSCROLL keeps the bar on the window, disabled, instead of
    // removing it. Its page is then cut to the 11 units of 0..10.
    si.fMask = SIF_RANGE | SIF_DISABLENOSCROLL;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
    SCROLLINFO out;
    out.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &out));
    EXPECT_EQ(out.nMax, 10);
    EXPECT_EQ(out.nPage, 11u) << "the page never exceeds the range";
}

TEST_F(ScrollBars, ScrollBarInfoOfAWindowsBars) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, {10, 20, 110, 120});
    SCROLLINFO si = HalfPage();
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    SCROLLBARINFO horz;
    ASSERT_TRUE(GetScrollBarInfo(h, OBJID_HSCROLL, &horz));
    EXPECT_EQ(horz.rgstate[0], STATE_SYSTEM_INVISIBLE) << "no horizontal bar yet";
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    si.nMax = 10;
    si.nPage = 11;
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
    PumpUntilIdle();

    // Client 83 x 83: the vertical bar lies right of it, the arrows 17 high,
    // the thumb half of the 49-pixel track.
    SCROLLBARINFO vert;
    ASSERT_TRUE(GetScrollBarInfo(h, OBJID_VSCROLL, &vert));
    EXPECT_EQ(vert.rcScrollBar, TRect(10 + 83, 20, 10 + 100, 20 + 83));
    EXPECT_EQ(vert.dxyLineButton, 17);
    EXPECT_EQ(vert.xyThumbTop, 17);
    // The arrows leave 83 - 2 * 17 = 49 pixels of track, and 49 * 50 / 100 rounds down to 24. At
    // the last position the thumb is set against the lower arrow, so it starts at 66 - 24 = 42,
    // which is the 17 + 25 below.
    EXPECT_EQ(vert.xyThumbBottom, 17 + 24);
    for (DWORD st : vert.rgstate) EXPECT_EQ(st, 0u);
    SetScrollPos(h, SB_VERT, 50, TRUE);
    ASSERT_TRUE(GetScrollBarInfo(h, OBJID_VSCROLL, &vert));
    EXPECT_EQ(vert.xyThumbTop, 17 + 25) << "at the end of the track";
    EXPECT_EQ(vert.xyThumbBottom, 83 - 17);
    // The horizontal bar shows but has nothing to scroll.
    ASSERT_TRUE(GetScrollBarInfo(h, OBJID_HSCROLL, &horz));
    EXPECT_EQ(horz.rcScrollBar, TRect(10, 20 + 83, 10 + 83, 20 + 100));
    EXPECT_EQ(horz.rgstate[0], STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(horz.rgstate[3], STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE) << "no thumb";
    EXPECT_EQ(horz.xyThumbTop, 0);

    // A press holds its part down until the release.
    SetScrollPos(h, SB_VERT, 0, TRUE);
    Move(10 + 91, 20 + 30);
    Press();
    ASSERT_TRUE(GetScrollBarInfo(h, OBJID_VSCROLL, &vert));
    // Entry 3 of rgstate is the thumb and entry 1 the upper arrow; entry 0 stands for the bar as a
    // whole. The press at 30 falls within the thumb's 17..41.
    EXPECT_EQ(vert.rgstate[3], STATE_SYSTEM_PRESSED);
    EXPECT_EQ(vert.rgstate[1], 0u);
    Release();
    ASSERT_TRUE(GetScrollBarInfo(h, OBJID_VSCROLL, &vert));
    EXPECT_EQ(vert.rgstate[3], 0u);

    // What the call refuses.
    EXPECT_FALSE(GetScrollBarInfo(h, OBJID_CLIENT, &vert));
    SCROLLBARINFO small;
    // A cbSize that does not match the structure is refused, as are a null pointer and, at the
    // end, the handle of a destroyed window.
    small.cbSize = 12;
    EXPECT_FALSE(GetScrollBarInfo(h, OBJID_VSCROLL, &small));
    EXPECT_FALSE(GetScrollBarInfo(h, OBJID_VSCROLL, nullptr));
    DestroyWindow(h);
    EXPECT_FALSE(GetScrollBarInfo(h, OBJID_VSCROLL, &vert));
}

} // namespace
} // namespace kx::test
