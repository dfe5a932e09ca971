// Frame objects and caption buttons of a skinned form, driven through the
// input pipeline: the hot image and its morph steps on the morph timer, the
// window commands on a release over the pressed button, and a press that
// moves off and releases elsewhere.
#include <gtest/gtest.h>

#include "hint/SkinHint.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

// Builds a small skinned form whose button images are flat colours, so that one pixel read at a
// button's centre tells which image was painted. The fixture makes the skin picture, form and skin
// component; each test then adds button objects straight to the component's list and has them laid
// out. Most checks follow one path: object rectangle to centre, centre to screen point, simulated
// mouse input, message pump, then a window snapshot. Some tests draw a button on a bitmap of their
// own instead. Layout has to come before a centre is taken, and pumping before a pixel is read.
constexpr COLORREF kNormal = RGB(10, 20, 30), kHot = RGB(210, 220, 230), kDown = RGB(90, 0, 90);
constexpr COLORREF kRestore = RGB(0, 120, 0), kRestoreHot = RGB(0, 250, 0), kDisabled = RGB(128, 128, 0);
constexpr COLORREF kFrame = RGB(200, 210, 220);

TRect Cell(Integer I) { return Rect(I * 16, 0, I * 16 + 16, 16); }

class CaptionButtons : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        // The buttons' own picture: normal, hot, pressed, restore, hot
        // restore and disabled cells of 16 x 16.
        auto p = std::make_unique<TBitmap>();
        p->SetPixelFormat(pf24bit);
        p->SetSize(96, 16);
        const COLORREF cells[6] = {kNormal, kHot, kDown, kRestore, kRestoreHot, kDisabled};
        for (Integer i = 0; i < 6; ++i) {
            p->Canvas()->Brush()->SetColor(cells[i]);
            p->Canvas()->FillRect(Rect(i * 16, 0, i * 16 + 16, 16));
        }
        // The button records below name this strip as picture 0, so a picture put in the list
        // before it would shift the index and break the colour checks.
        Small.SD->FActivePictures.push_back(std::move(p));
        F = NewForm(Rect(100, 100, 260, 225));
        N = new TkxNorvane(F);
        // The component gets a plain pointer while Small keeps the ownership, so Small has to last
        // as long as the component uses the skin.
        N->SetSkinData(Small.SD.get());
        PumpUntilIdle();
    }
    // Fills a local record, builds the object from it and hands the object to N->ObjectList. The
    // returned pointer does not own it and is good only while the list keeps the object. The
    // record itself ends with this call.
    TkxSkinStdButtonObject* AddButton(const char* Name, TStdCommand Command, Integer Left, bool Morph = false,
                                      const std::function<void(TkxDataSkinStdButton&)>& Tweak = {}) {
        TkxDataSkinStdButton d(Name);
        d.Command = Command;
        d.ActivePictureIndex = 0;
        d.SkinRectInAPicture = true;
        d.SkinRect = Rect(0, 0, 16, 16);
        d.ActiveSkinRect = Rect(16, 0, 32, 16);
        d.DownRect = Rect(32, 0, 48, 16);
        d.Morphing = Morph;
        // Runs after the defaults and before the object is built, so a test can override a default
        // field as well as add restore, disabled or inactive rectangles.
        if (Tweak) Tweak(d);
        auto o = std::make_unique<TkxSkinStdButtonObject>(N, &d);
        auto* raw = o.get();
        N->ObjectList.push_back(std::move(o));
        (void)Left;
        // Gives the new object its ObjectRect. A later button can change the row, so tests add
        // their buttons first and take centres afterwards.
        N->CalcAllRealObjectRect();
        return raw;
    }
    // A push button whose normal image is part of the frame picture, at R
    // of the frame's top edge.
    TkxSkinButtonObject* AddPushButton(const char* Name, TRect R, Integer Group) {
        TkxDataSkinButton d(Name);
        d.ActivePictureIndex = 0;
        // R is both the place on the frame and the source of the resting image, so an unpressed
        // button without the pointer reads as kFrame, not kNormal.
        d.SkinRect = R;
        d.ActiveSkinRect = Cell(1);
        d.DownRect = Cell(2);
        d.GroupIndex = Group;
        auto o = std::make_unique<TkxSkinButtonObject>(N, &d);
        auto* raw = o.get();
        N->ObjectList.push_back(std::move(o));
        N->CalcAllRealObjectRect();
        return raw;
    }
    // RDW_FRAME with RDW_INVALIDATE marks the non-client area for painting and RDW_UPDATENOW has
    // it painted before the call returns. The pump then handles what is still queued, so a
    // following At sees the finished frame.
    void UpDateFormNCNow() {
        RedrawWindow(F->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpUntilIdle();
    }
    // Centre of the object in window coordinates, taken from its current rectangle: (140, 4, 156,
    // 20) gives (148, 12). A stored result goes stale once the form is resized or the objects are
    // laid out again.
    static TPoint Mid(const TkxActiveSkinObject* O) {
        return {(O->ObjectRect.Left + O->ObjectRect.Right) / 2, (O->ObjectRect.Top + O->ObjectRect.Bottom) / 2};
    }
    // Window to screen coordinates, by the form's position at the time of the call. With the form
    // at (100, 100), (148, 12) becomes (248, 112); after maximising it has to be worked out again.
    TPoint Screen(Integer X, Integer Y) const { return {F->Left() + X, F->Top() + Y}; }
    COLORREF At(Integer X, Integer Y) { return SnapshotWindow(F->WindowHandle()).ColorAt(X, Y); }
    // Pumps after each step so that hover, press and release are handled one by one. The pointer
    // stays on the spot, so a read straight afterwards may find the hot image.
    void ClickAt(Integer X, Integer Y) {
        const TPoint s = Screen(X, Y);
        Move(s.X, s.Y);
        PumpUntilIdle();
        Press();
        PumpUntilIdle();
        Release();
        PumpUntilIdle();
    }

    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TSmallSkin Small;
};

TEST_F(CaptionButtons, HoverShowsTheHotImageAndPressTheDownImage) {
    const TPoint m = Mid(AddButton("b", cmDefault, 0));
    UpDateFormNCNow();
    EXPECT_EQ(At(m.X, m.Y), kNormal);
    const TPoint s = Screen(m.X, m.Y);
    Move(s.X, s.Y);
    PumpUntilIdle();
    EXPECT_EQ(At(m.X, m.Y), kHot);
    Press();
    PumpUntilIdle();
    EXPECT_EQ(At(m.X, m.Y), kDown);
    Release();
    PumpUntilIdle();
    // The release leaves the pointer over the button, so the image falls back to hot and not to
    // normal.
    EXPECT_EQ(At(m.X, m.Y), kHot);
    // Away from it, with the mouse timer noticing.
    Move(s.X - 60, s.Y + 60);
    Advance(60);
    PumpUntilIdle();
    EXPECT_EQ(At(m.X, m.Y), kNormal);
}

TEST_F(CaptionButtons, TheHoverMorphTakesFiveStepsAndStopsAtTheHotImage) {
    TkxSkinStdButtonObject* b = AddButton("b", cmDefault, 0, true);
    const TPoint m = Mid(b);
    UpDateFormNCNow();
    const TPoint s = Screen(m.X, m.Y);
    Move(s.X, s.Y);
    PumpUntilIdle();
    std::vector<Integer> reds;
    // Seven ticks for a morph of five: the last two show that the colour holds once the hot image
    // is reached.
    for (int i = 0; i < 7; ++i) {
        Advance(25);
        PumpUntilIdle();
        // Red alone is enough to follow the blend: it runs from 10 in kNormal to 210 in kHot, so a
        // fifth of the way is 40.
        reds.push_back(GetRValue(At(m.X, m.Y)));
    }
    // 0.2 of the way per tick: 50, 90, 130, 170, 210, then held.
    const std::vector<Integer> expected{50, 90, 130, 170, 210, 210, 210};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(reds[i], expected[i], 1) << "tick " << i + 1;
    // Compared exactly: the factor has to end on 1.0 itself, and the timer has to be off, not
    // ticking on with nothing left to blend.
    EXPECT_EQ(b->FMorphKf, 1.0);
    EXPECT_FALSE(N->GetMorphTimer()->Enabled());
    // The factor is clamped both ways.
    b->SetMorphKf(1.3);
    EXPECT_EQ(b->FMorphKf, 1.0);
    b->SetMorphKf(-0.5);
    EXPECT_EQ(b->FMorphKf, 0.0);
}

TEST_F(CaptionButtons, TheCommandsRunOnAReleaseOverThePressedButton) {
    // Added in another order than they stand in the row, so the rectangles below also show that
    // the layout does not follow the order of insertion. Each left edge is 18 less than the one
    // before, 16 of width and 2 of gap: 140, 122, 104, 86.
    auto* roll = AddButton("rollupbutton", cmRollUp, 0);
    auto* max = AddButton("maxbutton", cmMaximize, 0);
    auto* min = AddButton("minbutton", cmMinimize, 0);
    auto* cls = AddButton("closebutton", cmClose, 0);
    // The row from the right end of the skin's button rectangle (moved
    // with the form's width), 2 pixels apart: close, maximise, minimise,
    // roll up.
    EXPECT_EQ(cls->ObjectRect, Rect(140, 4, 156, 20));
    EXPECT_EQ(max->ObjectRect, Rect(122, 4, 138, 20));
    EXPECT_EQ(min->ObjectRect, Rect(104, 4, 120, 20));
    EXPECT_EQ(roll->ObjectRect, Rect(86, 4, 102, 20));
    UpDateFormNCNow();
    ClickAt(Mid(roll).X, Mid(roll).Y);
    EXPECT_TRUE(N->FRollUpState());
    ClickAt(Mid(roll).X, Mid(roll).Y);
    EXPECT_FALSE(N->FRollUpState());

    const TPoint mx = Mid(max);
    ClickAt(mx.X, mx.Y);
    EXPECT_EQ(N->WindowState(), wsMaximized);
    // Maximised, the same button restores, wherever the row now is.
    ClickAt(Mid(max).X, Mid(max).Y);
    EXPECT_EQ(N->WindowState(), wsNormal);

    // Pressed on close, moved off and released elsewhere: nothing runs.
    const TPoint close = Screen(Mid(cls).X, Mid(cls).Y), off = Screen(50, 60);
    Move(close.X, close.Y);
    PumpUntilIdle();
    Press();
    PumpUntilIdle();
    Move(off.X, off.Y);
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    EXPECT_TRUE(F->Visible());
    // Pressed elsewhere and released over close: nothing either.
    Move(off.X, off.Y);
    Press();
    PumpUntilIdle();
    Move(close.X, close.Y);
    Release();
    PumpUntilIdle();
    EXPECT_TRUE(F->Visible());

    // A full click does close the form, which shows that the two broken presses above left it open
    // for want of a proper click and not because the button was dead.
    ClickAt(Mid(cls).X, Mid(cls).Y);
    EXPECT_FALSE(F->Visible());
}

TEST_F(CaptionButtons, MinimiseAndAPictureIndexBeyondTheSkin) {
    auto* min = AddButton("minbutton", cmMinimize, 0);
    TkxDataSkinStdButton d("broken");
    // Far past the end of the skin's picture list; the constructor has to cope with it by leaving
    // the picture null and the hot rectangle empty.
    d.ActivePictureIndex = 9;
    d.SkinRectInAPicture = true;
    d.SkinRect = Rect(0, 0, 16, 16);
    d.ActiveSkinRect = Rect(16, 0, 32, 16);
    auto broken = std::make_unique<TkxSkinStdButtonObject>(N, &d);
    // No picture: no hot image, and nothing drawn.
    EXPECT_EQ(broken->ActivePicture, nullptr);
    EXPECT_EQ(broken->ActiveSkinRect, Rect(0, 0, 0, 0));
    // The local pointer is null after this move, so the object's fields are checked before it and
    // the object is reached through ObjectList.back() after it.
    N->ObjectList.push_back(std::move(broken));
    N->CalcAllRealObjectRect();
    UpDateFormNCNow();
    const TPoint b = Mid(N->ObjectList.back().get());
    // The frame's own colour shows through where the button would be. The click that follows shows
    // that a broken neighbour does not stop a good button from working.
    EXPECT_EQ(At(b.X, b.Y), RGB(200, 210, 220));
    ClickAt(Mid(min).X, Mid(min).Y);
    EXPECT_EQ(N->WindowState(), wsMinimized);
}

TEST_F(CaptionButtons, APushButtonDraggedOffComesUpAndReportsNoRelease) {
    TkxSkinButtonObject* b = AddPushButton("push", Rect(22, 4, 38, 20), -1);
    std::vector<String> ups;
    // Collects the name from each reported release, so the checks see how many there were as well
    // as whose.
    N->OnMouseUpEvent = [&](const String& Name, Integer, Integer, TRect, TMouseButton) { ups.push_back(Name); };
    UpDateFormNCNow();
    const TPoint m = Mid(b), s = Screen(m.X, m.Y), off = Screen(50, 60);
    EXPECT_EQ(At(m.X, m.Y), kFrame);
    Move(s.X, s.Y);
    PumpUntilIdle();
    Press();
    PumpUntilIdle();
    EXPECT_EQ(At(m.X, m.Y), kDown);
    Move(off.X, off.Y);
    PumpUntilIdle();
    // Held elsewhere the pressed image goes; the press is still the button's.
    EXPECT_EQ(At(m.X, m.Y), kFrame);
    Release();
    PumpUntilIdle();
    EXPECT_TRUE(ups.empty());
    EXPECT_FALSE(b->FDown);
    EXPECT_EQ(At(m.X, m.Y), kFrame);
    ClickAt(m.X, m.Y);
    // Exactly one report, from the click made in place. It also proves the handler was connected
    // while the list stayed empty after the drag.
    EXPECT_EQ(ups, std::vector<String>{"push"});
    EXPECT_FALSE(b->FDown);
}

TEST_F(CaptionButtons, AGroupedButtonStaysDownUntilAnotherOfItsGroupIsPressed) {
    TkxSkinButtonObject* a = AddPushButton("a", Rect(22, 4, 38, 20), 1);
    TkxSkinButtonObject* b = AddPushButton("b", Rect(40, 4, 56, 20), 1);
    TkxSkinButtonObject* c = AddPushButton("c", Rect(58, 4, 74, 20), 2);
    UpDateFormNCNow();
    const TPoint ma = Mid(a), mb = Mid(b), mc = Mid(c);
    // Takes the pointer into the form's body and lets 60 ms pass for the hover to end. Without it
    // a read could find the hot image where the pressed or resting one is meant.
    auto away = [&] {
        const TPoint s = Screen(50, 60);
        Move(s.X, s.Y);
        Advance(60);
        PumpUntilIdle();
    };
    ClickAt(ma.X, ma.Y);
    away();
    EXPECT_TRUE(a->FDown);
    EXPECT_EQ(At(ma.X, ma.Y), kDown);
    // Another group is left alone.
    ClickAt(mc.X, mc.Y);
    away();
    EXPECT_TRUE(a->FDown);
    EXPECT_TRUE(c->FDown);
    ClickAt(mb.X, mb.Y);
    away();
    EXPECT_TRUE(b->FDown);
    // Pressing b let go of a, the other member of group 1, and a's place shows the frame again; c,
    // in group 2, is still down at the end of the test.
    EXPECT_FALSE(a->FDown);
    EXPECT_EQ(At(ma.X, ma.Y), kFrame);
    EXPECT_EQ(At(mb.X, mb.Y), kDown);
    // Clicking a grouped button that is down changes nothing.
    ClickAt(mb.X, mb.Y);
    away();
    EXPECT_TRUE(b->FDown);
    EXPECT_EQ(At(mb.X, mb.Y), kDown);
    EXPECT_TRUE(c->FDown);
}

TEST_F(CaptionButtons, MaximisedTheButtonShowsItsRestoreImagesAndHint) {
    auto* max = AddButton("maxbutton", cmMaximize, 0, false, [](TkxDataSkinStdButton& d) {
        d.RestoreRect = Cell(3);
        d.RestoreActiveRect = Cell(4);
        d.Hint = "Bigger";
        d.RestoreHint = "Back";
    });
    UpDateFormNCNow();
    ClickAt(Mid(max).X, Mid(max).Y);
    ASSERT_EQ(N->WindowState(), wsMaximized);
    // The form's width has changed and the row moves with it, so the objects are laid out again
    // before the new centre is taken.
    N->CalcAllRealObjectRect();
    const TPoint m = Mid(max), s = Screen(m.X, m.Y);
    // The pointer stayed where the button was before the form grew.
    Advance(60);
    UpDateFormNCNow();
    EXPECT_EQ(At(m.X, m.Y), kRestore);
    Move(s.X, s.Y);
    PumpUntilIdle();
    EXPECT_EQ(At(m.X, m.Y), kRestoreHot);
    // The object's Hint follows the window state: the restore text while maximised, and the plain
    // one again after the restore below.
    EXPECT_EQ(max->Hint, "Back");
    ClickAt(m.X, m.Y);
    ASSERT_EQ(N->WindowState(), wsNormal);
    N->CalcAllRealObjectRect();
    const TPoint n = Mid(max);
    Advance(60);
    UpDateFormNCNow();
    EXPECT_EQ(At(n.X, n.Y), kNormal);
    const TPoint sn = Screen(n.X, n.Y);
    Move(sn.X, sn.Y);
    PumpUntilIdle();
    EXPECT_EQ(At(n.X, n.Y), kHot);
    EXPECT_EQ(max->Hint, "Bigger");
}

// Drawn alone on a canvas of the form's size: the restore state of the
// minimise button belongs to forms other than the application's main form.
TEST_F(CaptionButtons, AMinimisedMainFormsButtonKeepsItsPlainImages) {
    auto* min = AddButton("minbutton", cmMinimize, 0, false,
                          [](TkxDataSkinStdButton& d) { d.RestoreRect = Cell(3); });
    auto* max = AddButton("maxbutton", cmMaximize, 0);
    // The bitmap has the form's size because the object draws at its ObjectRect, which is in
    // window coordinates. Nothing is read from the screen, so the window need not be visible in
    // the state under test.
    auto drawn = [&](TkxSkinStdButtonObject* B) {
        TBitmap b;
        b.SetPixelFormat(pf24bit);
        b.SetSize(F->Width(), F->Height());
        B->Draw(b.Canvas(), true);
        const TPoint m = Mid(B);
        return b.Canvas()->Pixels(m.X, m.Y);
    };
    // The first draw relies on F not being the main form; otherwise the plain image would be right
    // there and the comparison would show nothing.
    ASSERT_NE(Application()->MainForm(), F);
    StatesOf(N).Want(wsMinimized);
    EXPECT_EQ(drawn(min), kRestore);
    // Kept so that the application gets its former main form back after the one draw made with F
    // in that role.
    TForm* main = Application()->MainForm();
    Application()->SetMainForm(F);
    EXPECT_EQ(drawn(min), kNormal);
    Application()->SetMainForm(main);
    // A button without restore rectangles keeps its images in any state.
    StatesOf(N).Want(wsMaximized);
    EXPECT_EQ(drawn(max), kNormal);
    StatesOf(N).Want(wsNormal);
}

TEST_F(CaptionButtons, ADisabledButtonShowsItsDisabledImageAndTakesNoPress) {
    // Part of the frame picture, so that disabled it stays in place.
    auto* max = AddButton("maxbutton", cmMaximize, 0, false, [](TkxDataSkinStdButton& d) {
        d.SkinRectInAPicture = false;
        d.SkinRect = Rect(22, 4, 38, 20);
        d.DisableSkinRect = Cell(5);
    });
    // Leaving the maximise icon out of the set is what disables the button. It has to stay
    // visible, or there would be no disabled image to look at.
    N->SetBorderIcons({kxbiSystemMenu, kxbiMinimize});
    ASSERT_FALSE(max->Enabled);
    ASSERT_TRUE(max->Visible);
    UpDateFormNCNow();
    const TPoint m = Mid(max);
    EXPECT_EQ(At(m.X, m.Y), kDisabled);
    ClickAt(m.X, m.Y);
    EXPECT_EQ(N->WindowState(), wsNormal);
    // The pointer is still over the button after the click, so this also shows that hovering
    // brings no hot image while it is disabled.
    EXPECT_EQ(At(m.X, m.Y), kDisabled);
}

TEST_F(CaptionButtons, TheCloseButtonComesUpBeforeTheFormCloses) {
    auto* cls = AddButton("closebutton", cmClose, 0);
    UpDateFormNCNow();
    // One entry for each OnClose call, so the expected {false} means a single call with the button
    // already up.
    std::vector<bool> downAtClose;
    F->OnClose = [&](TObject*, TCloseAction& Action) {
        downAtClose.push_back(cls->FDown);
        // Hiding instead of freeing keeps F valid for the visibility check after the click.
        Action = caHide;
    };
    ClickAt(Mid(cls).X, Mid(cls).Y);
    EXPECT_EQ(downAtClose, std::vector<bool>{false});
    EXPECT_FALSE(F->Visible());
}

TEST_F(CaptionButtons, ADoubleClickOnTheSystemMenuButtonClosesTheForm) {
    auto* sys = AddButton("sysmenubutton", cmSysMenu, 0);
    UpDateFormNCNow();
    bool closed = false;
    F->OnClose = [&](TObject*, TCloseAction& Action) {
        closed = true;
        Action = caHide;
    };
    const TPoint s = Screen(Mid(sys).X, Mid(sys).Y);
    DoubleClick(s.X, s.Y);
    PumpUntilIdle();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(F->Visible());
}

// Each case: enabled, form active, and the image drawn alone on a canvas.
TEST_F(CaptionButtons, ADisabledButtonNeverShowsItsInactiveImage) {
    auto* b = AddButton("b", cmDefault, 0, false, [](TkxDataSkinStdButton& d) { d.InActiveSkinRect = Cell(4); });
    auto* d = AddButton("d", cmDefault, 0, false, [](TkxDataSkinStdButton& r) {
        r.InActiveSkinRect = Cell(4);
        r.DisableSkinRect = Cell(5);
    });
    // Cell(4) serves as the inactive image, so kRestoreHot here means inactive. Disabled and
    // inactive together, b has no disabled image and falls back to kNormal, while d shows
    // kDisabled; enabled and inactive, both show kRestoreHot.
    struct {
        TkxSkinStdButtonObject* Button;
        bool Enabled, Active;
        COLORREF Want;
    } cases[] = {{b, true, true, kNormal},  {b, true, false, kRestoreHot}, {b, false, false, kNormal},
                 {d, false, false, kDisabled}, {d, true, false, kRestoreHot}};
    for (const auto& c : cases) {
        c.Button->Enabled = c.Enabled;
        // The frame paint of the activation lays the objects out again.
        NCActivate(F, c.Active);
        // Set by hand after the activation, whose layout would overwrite them, and chosen so that
        // both buttons fit the 60 x 30 bitmap without overlapping.
        b->ObjectRect = Rect(10, 4, 26, 20);
        d->ObjectRect = Rect(30, 4, 46, 20);
        TBitmap bmp;
        bmp.SetPixelFormat(pf24bit);
        bmp.SetSize(60, 30);
        c.Button->Draw(bmp.Canvas(), true);
        const TPoint m = Mid(c.Button);
        EXPECT_EQ(bmp.Canvas()->Pixels(m.X, m.Y), c.Want) << c.Button->IDName << " enabled " << c.Enabled
                                                          << " active " << c.Active;
    }
    NCActivate(F, true);
}

TEST_F(CaptionButtons, AnObjectsHintShowsInTheLinkedSkinnedHintAfterThePauseAndGoesWithTheHover) {
    Application()->SetMainForm(F);
    auto* hint = new TkxSkinHint(F);
    N->SetSkinHint(hint);
    N->SetShowObjectHint(true);
    F->SetFocus();
    PumpUntilIdle();
    TkxSkinStdButtonObject* b = AddButton("b", cmDefault, 0);
    b->Hint = "Close it";
    UpDateFormNCNow();
    const TPoint s = Screen(Mid(b).X, Mid(b).Y);
    Move(s.X, s.Y);
    PumpUntilIdle();
    // Brackets the pause: 20 ms short of it nothing shows, and the next 40 ms end 20 ms past it
    // with the hint up.
    Advance(Application()->HintPause() - 20);
    EXPECT_FALSE(hint->IsVisible());
    Advance(40);
    ASSERT_TRUE(hint->IsVisible());
    EXPECT_EQ(hint->HW->Caption(), "Close it");
    Move(s.X - 60, s.Y + 60);
    Advance(60);
    EXPECT_FALSE(hint->IsVisible());
}

} // namespace
} // namespace kx::test
