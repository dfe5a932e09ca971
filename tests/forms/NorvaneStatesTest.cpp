// A skinned form's own window states: minimised to a tile, maximised into
// the work area (a pixel short of the primary screen's edges when that is
// all there is), restored to the bounds it had before it first left the
// normal state; its roll-up to the caption in both frame modes; the
// magnetic edges of the work area while it is dragged; and the frozen copy
// of its client shown while it is inactive.
#include <gtest/gtest.h>

#include "platform/testing/Driver.h"
#include "platform/win/Desktop.h"
#include "controls/SkinCtrlsPanel.h"
#include "forms/NorvaneStates.h"
#include "forms/kxTrayIcon.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

class WindowStates : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        // A caption to double-click.
        auto c = std::make_unique<TkxDataSkinCaption>("caption");
        c->SkinRect = Rect(10, 0, 70, 20);
        Small.SD->ObjectList.push_back(std::move(c));
    }
    void Skin(TRect Bounds = Rect(100, 100, 400, 300)) {
        F = NewForm(Bounds);
        N = new TkxNorvane(F);
        N->SetSkinData(Small.SD.get());
        PumpUntilIdle();
    }
    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TSmallSkin Small;
};

TEST_F(WindowStates, MaximiseFillsTheWorkAreaOrLeavesAPixelOnTheBarePrimaryScreen) {
    struct {
        TMonitorConfig Monitor;
        TRect Expected;
    } rows[] = {
        // A task bar of 40 pixels at the bottom: the work area exactly.
        {{{0, 0, 1024, 768}, {0, 0, 1024, 728}}, {0, 0, 1024, 728}},
        // Nothing but the screen: a pixel free on every side.
        {{{0, 0, 1024, 768}, {0, 0, 1024, 768}}, {1, 1, 1023, 767}},
        // A task bar on the left.
        {{{0, 0, 800, 600}, {60, 0, 800, 600}}, {60, 0, 800, 600}},
    };
    for (const auto& r : rows) {
        Desktop::SetMonitors({r.Monitor});
        Skin();
        std::vector<String> log;
        N->OnMaximize = [&](TObject*) { log.push_back("max"); };
        N->SetWindowState(wsMaximized);
        PumpUntilIdle();
        EXPECT_EQ(F->BoundsRect(), r.Expected);
        EXPECT_EQ(N->WindowState(), wsMaximized);
        // The system never maximises the form itself.
        EXPECT_EQ(F->WindowState(), wsNormal);
        EXPECT_EQ(log, std::vector<String>{"max"});
        // The same state again changes nothing.
        N->SetWindowState(wsMaximized);
        EXPECT_EQ(log.size(), 1u);
        delete F;
    }
}

TEST_F(WindowStates, MaximiseMinimiseRestoreReturnsToTheBoundsBeforeTheMaximise) {
    Desktop::SetMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 728}}});
    Skin(Rect(120, 90, 420, 310));
    std::vector<String> log;
    N->OnMinimize = [&](TObject*) { log.push_back("min"); };
    N->OnRestore = [&](TObject*) { log.push_back("restore"); };
    N->SetWindowState(wsMaximized);
    N->SetWindowState(wsMinimized);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsMinimized);
    // A caption bar at the work area's bottom-left, the first tile.
    EXPECT_EQ(F->Left(), 0);
    EXPECT_EQ(F->Width(), N->GetMinWidth());
    EXPECT_EQ(F->Height(), N->GetMinHeight());
    EXPECT_EQ(F->Top(), 728 - N->GetMinHeight());
    EXPECT_EQ(N->OldBoundsRect(), Rect(120, 90, 420, 310));
    N->SetWindowState(wsNormal);
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(120, 90, 420, 310));
    EXPECT_TRUE(IsNullRect(N->OldBoundsRect()));
    EXPECT_EQ(log, (std::vector<String>{"min", "restore"}));
}

TEST_F(WindowStates, MinimisedFormsTileAlongTheBottomOfTheWorkArea) {
    Desktop::SetMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 728}}});
    Skin();
    TkxNorvane* first = N;
    first->SetWindowState(wsMinimized);
    PumpUntilIdle();
    Skin(Rect(300, 200, 600, 400));
    N->SetWindowState(wsMinimized);
    PumpUntilIdle();
    EXPECT_EQ(F->Left(), first->FForm->Width());
    EXPECT_EQ(F->Top(), first->FForm->Top());
}

TEST_F(WindowStates, TheApplicationMinimisesItsMainFormWhichKeepsItsState) {
    Skin();
    Application()->SetMainForm(F);
    std::vector<String> log;
    Application()->OnMinimize = [&](TObject*) { log.push_back("app"); };
    N->OnMinimize = [&](TObject*) { log.push_back("form"); };
    const TRect before = F->BoundsRect();
    N->SetWindowState(wsMinimized);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsNormal);
    EXPECT_EQ(log, (std::vector<String>{"app", "form"}));
    EXPECT_TRUE(IsNullRect(N->OldBoundsRect()));
    Application()->Restore();
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), before);
    Application()->OnMinimize = nullptr;
}

// The system menu's commands, however they come (the application's own
// WM_SYSCOMMAND, the keyboard), take the same ways as the caption buttons:
// the system never maximises or minimises the form.
TEST_F(WindowStates, SystemCommandsGoThroughTheSkinnersOwnStates) {
    Desktop::SetMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 728}}});
    Skin(Rect(120, 90, 420, 310));
    std::vector<String> log;
    N->OnMaximize = [&](TObject*) { log.push_back("max"); };
    N->OnMinimize = [&](TObject*) { log.push_back("min"); };
    N->OnRestore = [&](TObject*) { log.push_back("restore"); };
    HWND h = F->WindowHandle();
    // The low four bits are the system's own and do not change the command.
    SendMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE | 2, 0);
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(0, 0, 1024, 728));
    EXPECT_EQ(N->WindowState(), wsMaximized);
    EXPECT_FALSE(IsZoomed(h));
    SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsMinimized);
    EXPECT_FALSE(IsIconic(h));
    EXPECT_EQ(F->BoundsRect(), Rect(0, 728 - N->GetMinHeight(), N->GetMinWidth(), 728));
    SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsNormal);
    EXPECT_EQ(F->BoundsRect(), Rect(120, 90, 420, 310));
    EXPECT_EQ(log, (std::vector<String>{"max", "min", "restore"}));
    // A restore of a form in the normal state has nothing to undo.
    SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(F->BoundsRect(), Rect(120, 90, 420, 310));
    // With the tray as the way to minimise, the command goes there.
    auto* tray = new TkxTrayIcon(F);
    N->SetTrayIcon(tray);
    N->SetAlwaysMinimizeToTray(true);
    Integer toTray = 0;
    N->OnMinimizeToTray = [&](TObject*) { ++toTray; };
    SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpUntilIdle();
    EXPECT_EQ(toTray, 1);
}

// The application minimises its main form; the task bar's restore brings
// it back in the state it had, through the system or the application.
TEST_F(WindowStates, TheMainFormsSystemMinimiseGoesToTheApplication) {
    Desktop::SetMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 728}}});
    for (bool onTaskBar : {true, false}) {
        Application()->SetMainFormOnTaskBar(onTaskBar);
        Skin(Rect(120, 90, 420, 310));
        Application()->SetMainForm(F);
        std::vector<String> log;
        N->OnMinimize = [&](TObject*) { log.push_back("min"); };
        N->OnRestore = [&](TObject*) { log.push_back("restore"); };
        HWND h = F->WindowHandle();
        HWND minimised = onTaskBar ? h : Application()->Handle();
        SendMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        PumpUntilIdle();
        EXPECT_TRUE(IsIconic(minimised)) << onTaskBar;
        EXPECT_EQ(N->WindowState(), wsMaximized) << onTaskBar;
        // The task bar's restore goes to the window it shows.
        SendMessage(minimised, WM_SYSCOMMAND, SC_RESTORE, 0);
        PumpUntilIdle();
        EXPECT_FALSE(IsIconic(minimised)) << onTaskBar;
        EXPECT_TRUE(IsWindowVisible(h)) << onTaskBar;
        EXPECT_EQ(N->WindowState(), wsMaximized) << onTaskBar;
        EXPECT_EQ(F->BoundsRect(), Rect(0, 0, 1024, 728)) << onTaskBar;
        ASSERT_FALSE(log.empty()) << onTaskBar;
        EXPECT_EQ(log.front(), "min") << onTaskBar;
        Application()->SetMainForm(nullptr);
        delete F;
    }
    Application()->SetMainFormOnTaskBar(true);
}

TEST_F(WindowStates, TheApplicationsRestoreOutlivesTheMainFormsSkinner) {
    F = NewForm(Rect(100, 100, 400, 300), false);
    Application()->SetMainForm(F);
    N = new TkxNorvane(F);
    N->SetSkinData(Small.SD.get());
    F->Show();
    PumpUntilIdle();
    ASSERT_TRUE(Application()->OnRestore);
    delete N;
    Application()->Minimize();
    Application()->Restore();
    PumpUntilIdle();
    EXPECT_TRUE(F->Visible());
}

TEST_F(WindowStates, RollUpLeavesTheCaptionBarAndComesBackToItsHeight) {
    // A mask with its top-left pixel cut, so that the region follows the
    // frame's size.
    Small.SetMask([](Integer X, Integer Y) { return X > 0 || Y > 0; });
    Skin(Rect(100, 100, 400, 300));
    auto regionBox = [&] {
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        RECT box{};
        if (GetWindowRgn(F->WindowHandle(), r) != 0) GetRgnBox(r, &box);
        DeleteObject(r);
        return TRect(box);
    };
    Integer changes = 0;
    N->OnChangeRollUpState = [&](TObject*) { ++changes; };
    N->SetRollUpState(true);
    PumpUntilIdle();
    EXPECT_TRUE(N->FRollUpState());
    // The frame without its client: the picture's height less the client's.
    EXPECT_EQ(F->Height(), TSmallSkin::H - (76 - 25));
    EXPECT_EQ(F->Width(), 300);
    // The region is cut for the caption bar.
    EXPECT_EQ(regionBox(), Rect(0, 0, 300, TSmallSkin::H - (76 - 25)));
    // A second roll-up keeps the height to come back to.
    N->SetRollUpState(true);
    N->SetRollUpState(false);
    PumpUntilIdle();
    EXPECT_EQ(F->Height(), 200);
    EXPECT_EQ(regionBox(), Rect(0, 0, 300, 200));
    EXPECT_EQ(changes, 2);
    // Without the roll-up icon, and while minimised, nothing happens.
    N->SetBorderIcons({kxbiSystemMenu, kxbiMinimize, kxbiMaximize});
    N->SetRollUpState(true);
    EXPECT_FALSE(N->FRollUpState());
    N->SetBorderIcons({kxbiSystemMenu, kxbiMinimize, kxbiMaximize, biRollUp});
    N->SetWindowState(wsMinimized);
    N->SetRollUpState(true);
    EXPECT_FALSE(N->FRollUpState());
    EXPECT_EQ(changes, 2);
}

TEST_F(WindowStates, RestoringAMaximisedFormKeepsOnlyTheRollUpFromBeforeTheMaximise) {
    Desktop::SetMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 728}}});
    const Integer bar = TSmallSkin::H - (76 - 25);
    // Rolled up, then maximised: restored, it is still rolled up.
    Skin(Rect(100, 100, 400, 300));
    N->SetRollUpState(true);
    N->SetWindowState(wsMaximized);
    EXPECT_TRUE(N->FRollUpBeforeMaximize());
    // A rolled-up maximised form whose roll-up came first does not unroll.
    N->SetRollUpState(false);
    EXPECT_TRUE(N->FRollUpState());
    N->SetWindowState(wsNormal);
    PumpUntilIdle();
    EXPECT_TRUE(N->FRollUpState());
    EXPECT_EQ(F->BoundsRect(), Rect(100, 100, 400, 100 + bar));
    delete F;
    // Rolled up only while maximised: restored, it is unrolled.
    Skin(Rect(100, 100, 400, 300));
    N->SetWindowState(wsMaximized);
    N->SetRollUpState(true);
    EXPECT_TRUE(N->MaxRollUpState());
    EXPECT_EQ(F->Height(), bar);
    N->SetWindowState(wsNormal);
    PumpUntilIdle();
    EXPECT_FALSE(N->FRollUpState());
    EXPECT_FALSE(N->MaxRollUpState());
    EXPECT_EQ(F->BoundsRect(), Rect(100, 100, 400, 300));
}

TEST_F(WindowStates, AFormFirstShownMaximisedIsPlacedOnItsMonitorWhenFirstRestored) {
    Desktop::SetMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 728}}});
    F = NewForm(Rect(10, 20, 211, 151), false);
    N = new TkxNorvane(F);
    N->SetSkinData(Small.SD.get());
    N->SetPositionInMonitor(kxppDesktopCenter);
    N->SetWindowState(wsMaximized);
    F->Show();
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(0, 0, 1024, 728));
    N->SetWindowState(wsNormal);
    PumpUntilIdle();
    // Its own size, in the middle of the work area.
    EXPECT_EQ(F->BoundsRect(), Bounds(512 - 201 / 2, 364 - 131 / 2, 201, 131));
    EXPECT_FALSE(N->FStartShow());
    // Later restores return to the bounds it had.
    F->SetBounds(30, 40, 201, 131);
    N->SetWindowState(wsMaximized);
    N->SetWindowState(wsNormal);
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(30, 40, 231, 171));
}

TEST_F(WindowStates, ADoubleClickOnTheCaptionMaximisesAndRestores) {
    Desktop::SetMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 728}}});
    Skin(Rect(100, 100, 400, 300));
    // On the caption, left of the buttons.
    DoubleClick(100 + 40, 100 + 10);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsMaximized);
    EXPECT_EQ(F->BoundsRect(), Rect(0, 0, 1024, 728));
    DoubleClick(40, 10);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsNormal);
    EXPECT_EQ(F->BoundsRect(), Rect(100, 100, 400, 300));
}

TEST_F(WindowStates, UpDateFormResizesForRealAndEndsAtTheSameSize) {
    Skin(Rect(100, 100, 400, 300));
    std::vector<Integer> widths;
    F->OnResize = [&](TObject*) { widths.push_back(F->Width()); };
    N->UpDateForm();
    EXPECT_EQ(widths, (std::vector<Integer>{299, 300}));
    // At the minimum width it grows first.
    widths.clear();
    F->SetWidth(N->GetMinWidth());
    widths.clear();
    N->UpDateForm();
    EXPECT_EQ(widths, (std::vector<Integer>{N->GetMinWidth() + 1, N->GetMinWidth()}));
    F->OnResize = nullptr;
}

// ---- magnetic edges ----

class Magnetic : public WindowStates {
protected:
    void SetUp() override {
        WindowStates::SetUp();
        Desktop::SetMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 728}}});
        Skin(Rect(100, 100, 400, 300));
        N->SetMagnetic(true);
    }
    // Drags the caption from the form's (40, 10) through the cursor points
    // in turn, one mouse move each, and notes where the skinner put the
    // form at each move.
    std::vector<TPoint> DragCaption(const std::vector<TPoint>& Points) {
        std::vector<TPoint> at;
        TWindowProcHook hook;
        hook.Install(F, [&](TMessage& M) {
            hook.CallPrevious(M);
            if (M.Msg == WM_MOVING)
                if (const auto* r = reinterpret_cast<const RECT*>(M.LParam)) at.push_back({r->Left, r->Top});
        });
        // Far from any earlier press, which would make this one a double click.
        Advance(1000);
        TGesture g;
        g.MoveTo(F->Left() + 40, F->Top() + 10).Press();
        for (const TPoint& p : Points) g.MoveTo(p.X, p.Y);
        g.Release().Run();
        PumpUntilIdle();
        hook.Remove();
        return at;
    }
};

// The move loop's steps one at a time, the cursor where each step has it:
// a queued drag runs ahead of the loop, as a quick hand does.
std::vector<TPoint> StepMoves(TForm* F, TPoint Press, const std::vector<TPoint>& Points) {
    std::vector<TPoint> at;
    const TRect start = F->BoundsRect();
    test::Move(Press.X, Press.Y);
    HWND h = F->WindowHandle();
    SendMessage(h, WM_ENTERSIZEMOVE, 0, 0);
    for (const TPoint& p : Points) {
        test::Move(p.X, p.Y);
        RECT r = start.Offset(p.X - Press.X, p.Y - Press.Y);
        SendMessage(h, WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&r));
        at.push_back({r.Left, r.Top});
    }
    SendMessage(h, WM_EXITSIZEMOVE, 0, 0);
    return at;
}

TEST_F(Magnetic, TheLeftEdgeHoldsTheFormUntilTheCursorMovesOnByTheSnapDistance) {
    // The cursor starts at (140, 110): the form's left is cursor - 40.
    const std::vector<TPoint> at =
        StepMoves(F, {140, 110}, {{80, 110}, {47, 110}, {42, 110}, {36, 110}, {30, 110}});
    ASSERT_EQ(at.size(), 5u);
    // 40 is 40 from the edge: free. 7 is near: snapped, cursor kept at 47.
    EXPECT_EQ(at[0].X, 40);
    EXPECT_EQ(at[1].X, 0);
    // 5 pixels on: still held.
    EXPECT_EQ(at[2].X, 0);
    // 11 pixels past the snap point: free, following the cursor from there.
    EXPECT_EQ(at[3].X, 36 - 47);
    EXPECT_EQ(at[4].X, 30 - 47);
    for (const TPoint& p : at) EXPECT_EQ(p.Y, 100);
}

TEST_F(Magnetic, TheRightAndBottomEdgesSnapTheFarSide) {
    // Form 300 x 200: its right at cursor + 260, its bottom at cursor + 190.
    const std::vector<TPoint> at = DragCaption({{760, 532}});
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(F->BoundsRect(), Rect(724, 528, 1024, 728));
    EXPECT_EQ(at[0].X, 1024 - 300);
    EXPECT_EQ(at[0].Y, 728 - 200);
    // Without Magnetic the form goes where the cursor takes it.
    N->SetMagnetic(false);
    F->SetBounds(100, 100, 300, 200);
    const std::vector<TPoint> free = DragCaption({{760, 532}});
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(free[0].X, 720);
    EXPECT_EQ(free[0].Y, 522);
}

// ---- the client-inactive effect ----

class InActiveEffect : public WindowStates {
protected:
    // The skin's client colour, and a mark the form paints over it.
    static constexpr COLORREF kBack = RGB(200, 210, 220), kInk = RGB(250, 10, 10);
    void SetUp() override {
        WindowStates::SetUp();
        Skin(Rect(100, 100, 300, 260));
        F->OnPaint = [this](TObject*) {
            F->Canvas()->Brush()->SetColor(kInk);
            F->Canvas()->FillRect(Rect(10, 10, 30, 30));
        };
        F->Invalidate();
        PumpUntilIdle();
        N->SetClientInActiveEffect(true);
    }
    TkxClientInActivePanel* Panel() const { return dynamic_cast<TkxClientInActivePanel*>(N->GetInActivePanel()); }
    void Deactivate() {
        Other = NewForm(Rect(600, 400, 700, 500));
        PumpUntilIdle();
    }
    TForm* Other = nullptr;
};

TEST_F(InActiveEffect, TheVeilBlendsTheFormsBackgroundOverACopyOfTheClient) {
    N->SetClientInActiveEffectType(kxieSemiTransparent);
    const COLORREF ink = SnapshotWindow(F->WindowHandle()).ColorAt(ClientInWindow(F).Left + 15, ClientInWindow(F).Top + 15);
    ASSERT_EQ(ink, kInk);
    Deactivate();
    TkxClientInActivePanel* p = Panel();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(p->BoundsRect(), Rect(0, 0, F->ClientWidth(), F->ClientHeight()));
    // The background at 170 of 255 over the copy, channel by channel.
    auto blend = [](Integer Over, Integer Under) { return (Over * 170 + Under * 85 + 127) / 255; };
    const TRect c = ClientInWindow(F);
    const TSnapshot s = SnapshotWindow(F->WindowHandle());
    const COLORREF mark = s.ColorAt(c.Left + 15, c.Top + 15);
    EXPECT_NEAR(GetRValue(mark), blend(GetRValue(kBack), GetRValue(kInk)), 1);
    EXPECT_NEAR(GetGValue(mark), blend(GetGValue(kBack), GetGValue(kInk)), 1);
    EXPECT_NEAR(GetBValue(mark), blend(GetBValue(kBack), GetBValue(kInk)), 1);
    EXPECT_EQ(s.ColorAt(c.Left + 60, c.Top + 60), kBack);
    // Active again: the panel goes.
    SetActiveWindow(F->WindowHandle());
    PumpUntilIdle();
    EXPECT_EQ(N->GetInActivePanel(), nullptr);
    EXPECT_EQ(SnapshotWindow(F->WindowHandle()).ColorAt(c.Left + 15, c.Top + 15), kInk);
}

TEST_F(InActiveEffect, TheBlurSoftensTheMarksEdgeAndAnEmptyClientShowsNothing) {
    N->SetClientInActiveEffectType(kxieBlur);
    Deactivate();
    TkxClientInActivePanel* p = Panel();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Buffer);
    const TRect c = ClientInWindow(F);
    const TSnapshot s = SnapshotWindow(F->WindowHandle());
    // Deep inside the mark and far from it the colours stay; on its edge
    // they mix.
    EXPECT_EQ(s.ColorAt(c.Left + 20, c.Top + 20), kInk);
    EXPECT_EQ(s.ColorAt(c.Left + 70, c.Top + 70), kBack);
    const COLORREF edge = s.ColorAt(c.Left + 10, c.Top + 20);
    EXPECT_GT(GetRValue(edge), GetRValue(kBack));
    EXPECT_LT(GetRValue(edge), GetRValue(kInk));
    // A panel for a form without client height shows nothing.
    auto* empty = new TkxClientInActivePanel(F);
    TForm* flat = NewForm(Rect(0, 0, 200, 40));
    flat->SetClientHeight(0);
    empty->ShowPanel(flat, kxieBlur);
    EXPECT_FALSE(empty->Visible());
    EXPECT_FALSE(empty->Buffer);
    empty->ShowPanel(nullptr, kxieBlur);
    EXPECT_FALSE(empty->Visible());
}

// ---- the form drawn as the skin picture ----

TEST_F(WindowStates, APictureFormsCaptionDrawsItsTextOnThePicture) {
    auto* rec = dynamic_cast<TkxDataSkinCaption*>(Small.SD->ObjectList.back().get());
    ASSERT_NE(rec, nullptr);
    rec->TextRct = Rect(0, 0, 60, 20);
    rec->DefaultCaption = true;
    rec->ActiveFontColor = RGB(0, 0, 0);
    rec->FontColor = RGB(0, 0, 0);
    F = NewForm(Rect(100, 100, 300, 250));
    F->SetBorderStyle(bsNone);
    F->SetCaption("Title");
    N = new TkxNorvane(F);
    N->SetSupportNCArea(false);
    N->SetSkinData(Small.SD.get());
    F->Repaint();
    PumpUntilIdle();
    auto inked = [&] {
        const TSnapshot s = SnapshotWindow(F->WindowHandle());
        Integer n = 0;
        for (Integer y = 0; y < 20; ++y)
            for (Integer x = 10; x < 70; ++x)
                if (s.ColorAt(x, y) != RGB(200, 210, 220)) ++n;
        return n;
    };
    EXPECT_GT(inked(), 20);
    // Without a caption text the picture shows alone there.
    F->SetCaption("");
    F->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(inked(), 0);
    // With a border style of its own the form's new text repaints the
    // caption at once.
    F->SetBorderStyle(bsSingle);
    F->Repaint();
    PumpUntilIdle();
    ASSERT_EQ(inked(), 0);
    F->SetCaption("Title");
    EXPECT_GT(inked(), 20);
}

TEST_F(WindowStates, ADoubleClickOnAPictureFormsCaptionMaximisesAndRestores) {
    Desktop::SetMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 728}}});
    F = NewForm(Rect(100, 100, 300, 250));
    F->SetBorderStyle(bsNone);
    N = new TkxNorvane(F);
    N->SetSupportNCArea(false);
    N->SetSkinData(Small.SD.get());
    PumpUntilIdle();
    const TRect before = F->BoundsRect();
    // The caption lies at (10, 0, 70, 20) of the picture, the form's client.
    DoubleClick(F->Left() + 40, F->Top() + 10);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsMaximized);
    EXPECT_EQ(F->BoundsRect(), Rect(0, 0, 1024, 728));
    EXPECT_FALSE(N->GetIsDragging());
    Advance(1000);
    DoubleClick(40, 10);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsNormal);
    EXPECT_EQ(F->BoundsRect(), before);
    // Not sizeable: the double click rolls it up instead (here without a
    // roll-up picture, so nothing happens), and no other spot does anything.
    N->SetSizeable(false);
    Advance(1000);
    DoubleClick(F->Left() + 40, F->Top() + 10);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsNormal);
    Advance(1000);
    DoubleClick(F->Left() + 150, F->Top() + 100);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsNormal);
    EXPECT_EQ(F->BoundsRect(), before);
}

TEST_F(WindowStates, APictureFormRollsUpToItsRollUpPictureAndHidesItsControls) {
    F = NewForm(Rect(100, 100, 300, 250));
    F->SetBorderStyle(bsNone);
    auto* child = new TkxSkinPaintPanel(F);
    child->SetParent(F);
    child->SetBounds(10, 40, 50, 50);
    N = new TkxNorvane(F);
    N->SetSupportNCArea(false);
    // Without a roll-up picture the request is dropped.
    N->SetSkinData(Small.SD.get());
    PumpUntilIdle();
    N->SetRollUpState(true);
    EXPECT_FALSE(N->FRollUpState());
    EXPECT_TRUE(child->Visible());
    // A roll-up picture 100 x 24, not stretchable, and its mask: black but
    // for a 4-pixel notch at the top-left.
    Small.SD->FRollUpPicture->SetSize(100, 24);
    TBitmap& mask = *Small.SD->FRollUpMask;
    mask.SetPixelFormat(pf24bit);
    mask.SetSize(100, 24);
    mask.Canvas()->Brush()->SetColor(RGB(0, 0, 0));
    mask.Canvas()->FillRect(Rect(0, 0, 100, 24));
    mask.Canvas()->Brush()->SetColor(RGB(255, 255, 255));
    mask.Canvas()->FillRect(Rect(0, 0, 4, 4));
    N->SetRollUpState(true);
    PumpUntilIdle();
    EXPECT_TRUE(N->FRollUpState());
    EXPECT_EQ(F->ClientWidth(), 100);
    EXPECT_EQ(F->ClientHeight(), 24);
    EXPECT_FALSE(child->Visible());
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(F->WindowHandle(), region), 0);
    EXPECT_FALSE(PtInRegion(region, 1, 1));
    EXPECT_TRUE(PtInRegion(region, 5, 1));
    EXPECT_TRUE(PtInRegion(region, 99, 23));
    EXPECT_FALSE(PtInRegion(region, 100, 23));
    DeleteObject(region);
    N->SetRollUpState(false);
    PumpUntilIdle();
    EXPECT_FALSE(N->FRollUpState());
    EXPECT_TRUE(child->Visible());
    EXPECT_TRUE(N->GetVisibleControls().empty());
}

} // namespace
} // namespace kx::test
