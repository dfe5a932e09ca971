// A skinned form's show and activation: the first show placed on the
// monitor and no later one, a form first shown maximised left alone, the
// frame's activation answered without the system's own drawing, the
// skinner's activation events, and the caption's animation played only
// when the activity changes.
#include <gtest/gtest.h>

#include "tests/forms/NorvaneTestSupport.h"
#include "support/MDIForms.h"

namespace kx::test {
namespace {

class ShowWork : public NorvaneFixture {
protected:
    TForm* Hidden(TRect Bounds) {
        TForm* f = NewForm(Bounds, false);
        N = new TkxNorvane(f);
        N->SetSkinData(Small.SD.get());
        return f;
    }
    static TRect MonitorRect(TForm* F, bool Work) {
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        GetMonitorInfo(MonitorFromWindow(F->WindowHandle(), MONITOR_DEFAULTTONEAREST), &mi);
        return Work ? TRect(mi.rcWork) : TRect(mi.rcMonitor);
    }
    TkxNorvane* N = nullptr;
    TSmallSkin Small;
};

TEST_F(ShowWork, TheFirstShowCentresTheFormOnItsMonitorAndNoLaterOne) {
    struct {
        TkxPositionInMonitor Position;
        bool Work;
    } rows[] = {{kxppScreenCenter, false}, {kxppDesktopCenter, true}};
    for (const auto& r : rows) {
        TForm* f = Hidden(Rect(10, 20, 211, 151));
        N->SetPositionInMonitor(r.Position);
        f->Show();
        PumpUntilIdle();
        const TRect m = MonitorRect(f, r.Work);
        EXPECT_EQ(f->Left(), m.Left + m.Width() / 2 - 201 / 2) << r.Position;
        EXPECT_EQ(f->Top(), m.Top + m.Height() / 2 - 131 / 2) << r.Position;
        EXPECT_EQ(f->Width(), 201);
        f->SetBounds(30, 40, f->Width(), f->Height());
        f->Hide();
        PumpUntilIdle();
        f->Show();
        PumpUntilIdle();
        EXPECT_EQ(f->Left(), 30);
        EXPECT_EQ(f->Top(), 40);
        delete f;
    }
    // Without a position the form stays where it was put.
    TForm* f = Hidden(Rect(10, 20, 211, 151));
    f->Show();
    PumpUntilIdle();
    EXPECT_EQ(f->Left(), 10);
    EXPECT_EQ(f->Top(), 20);
}

TEST_F(ShowWork, AFormFirstShownMaximisedIsNotPlaced) {
    TForm* f = Hidden(Rect(10, 20, 211, 151));
    N->SetPositionInMonitor(kxppScreenCenter);
    N->SetWindowState(wsMaximized);
    f->Show();
    PumpUntilIdle();
    // Still to be placed, when it is first restored.
    EXPECT_TRUE(N->FStartShow());
    const TRect m = MonitorRect(f, false);
    EXPECT_NE(f->Left(), m.Left + m.Width() / 2 - 201 / 2);
}

TEST_F(ShowWork, TheFrameAnswersItsOwnActivationAndTheEventsFollowIt) {
    TForm* f = Hidden(Rect(100, 100, 300, 250));
    std::vector<String> log;
    N->OnActivate = [&](TObject*) { log.push_back("activate"); };
    N->OnDeActivate = [&](TObject*) { log.push_back("deactivate"); };
    f->Show();
    PumpUntilIdle();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "activate");
    EXPECT_TRUE(N->FormActive());
    TForm* other = NewForm(Rect(400, 300, 500, 400));
    PumpUntilIdle();
    EXPECT_EQ(log.back(), "deactivate");
    EXPECT_FALSE(N->FormActive());
    // A plain form's activation never reaches the system's drawing.
    EXPECT_EQ(SendMessage(f->WindowHandle(), WM_NCACTIVATE, 1, 0), 1);
    EXPECT_TRUE(N->FormActive());
    SetActiveWindow(f->WindowHandle());
    PumpUntilIdle();
    EXPECT_EQ(log.back(), "activate");
    N->OnActivate = N->OnDeActivate = nullptr;
    delete other;
}

// The caption's animation plays when the frame changes between active and
// inactive; the frame redrawn in the state it already shows leaves a
// running or finished animation where it is.
TEST_F(ShowWork, TheCaptionAnimationStartsOnlyWhenTheActivityChanges) {
    TForm* f = Hidden(Rect(100, 100, 300, 250));
    f->Show();
    PumpUntilIdle();
    ASSERT_TRUE(N->FormActive());
    auto strip = std::make_unique<TBitmap>();
    strip->SetPixelFormat(pf24bit);
    strip->SetSize(180, 20);
    Small.SD->FActivePictures.push_back(std::move(strip));
    TkxDataSkinCaption rec{"caption"};
    rec.SkinRect = Rect(10, 0, 70, 20);
    rec.ActivePictureIndex = Integer(Small.SD->FActivePictures.size()) - 1;
    rec.AnimateSkinRect = Rect(0, 0, 180, 20);
    rec.FrameCount = 3;
    rec.AnimateInterval = 25;
    rec.InActiveAnimation = true;
    auto owned = std::make_unique<TkxSkinCaptionObject>(N, &rec);
    TkxSkinCaptionObject* caption = owned.get();
    N->ObjectList.push_back(std::move(owned));
    N->CalcAllRealObjectRect();
    ASSERT_TRUE(caption->EnableAnimation());
    // Played out, an active caption rests one past its last frame, an
    // inactive one at none.
    struct TStep {
        bool Active;
        Integer Started, Played;
    } steps[] = {{false, 3, 0}, {false, 0, 0}, {true, 1, 4}, {true, 4, 4}, {false, 3, 0}};
    for (const TStep& s : steps) {
        SCOPED_TRACE(::testing::Message() << (s.Active ? "active" : "inactive") << " from " << caption->CurrentFrame);
        NCActivate(f, s.Active);
        EXPECT_EQ(caption->Active, s.Active);
        EXPECT_EQ(caption->CurrentFrame, s.Started);
        for (int i = 0; i < 10; ++i) {
            Advance(25);
            PumpUntilIdle();
        }
        EXPECT_EQ(caption->CurrentFrame, s.Played);
        EXPECT_FALSE(N->GetAnimateTimer()->Enabled());
    }
    N->ObjectList.clear();
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// A child shown while the main form says one of its children is maximised
// comes up maximised too, when its border icons allow it.
TEST_F(ShowWork, AnMDIChildFollowsAMaximisedSiblingOnlyWithTheMaximiseIcon) {
    auto* main = ShowSkinned(NewMDIMainForm());
    MDIOf(main).SetChildMaximized(true);
    auto child = [&](TkxBorderIcons Icons) {
        auto* c = NewMDIChildForm(Bounds(10, 10, 200, 150));
        auto* n = new TkxNorvane(c);
        n->SetBorderIcons(Icons);
        c->Show();
        PumpUntilIdle();
        return n;
    };
    TkxNorvane* with = child({kxbiSystemMenu, kxbiMinimize, kxbiMaximize});
    EXPECT_EQ(with->WindowState(), wsMaximized);
    TkxNorvane* without = child({kxbiSystemMenu, kxbiMinimize});
    EXPECT_EQ(without->WindowState(), wsNormal);
    // A form that is no MDI main form answers the question with 0.
    EXPECT_EQ(SendMessage(without->FForm->WindowHandle(), WM_MDIQUERYMAXIMIZED, 0, 0), 0);
}

// Dragging the bottom edge with the window's contents shown: the skinner
// cuts the region for each new size before the window takes it, so no step
// shows the shape of the size before, and the cached size never goes below
// the skinner's minimum.
TEST_F(ShowWork, InAFullDragSizeLoopTheShapeFollowsEveryStep) {
    Small.SD->BorderW = 4;
    Small.SetMask([](Integer x, Integer y) {
        const Integer r = TSmallSkin::W - 1 - x, b = TSmallSkin::H - 1 - y;
        return x + y >= 10 && r + y >= 10 && x + b >= 10 && r + b >= 10;
    });
    TForm* f = Hidden(Rect(100, 100, 300, 250));
    f->Show();
    PumpUntilIdle();
    struct TStep {
        Integer W, H, CachedW, CachedH;
        TRect Box;
        bool operator==(const TStep&) const = default;
    };
    std::vector<TStep> steps;
    f->OnResize = [&](TObject*) {
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        RECT box{};
        if (GetWindowRgn(f->WindowHandle(), r) != ERROR) GetRgnBox(r, &box);
        DeleteObject(r);
        steps.push_back({f->Width(), f->Height(), N->FormWidth(), N->FormHeight(), TRect(box)});
    };
    const TPoint edge{100 + 100, 100 + 150 - 2};
    ASSERT_EQ(SendMessage(f->WindowHandle(), WM_NCHITTEST, 0, MAKELPARAM(WORD(edge.X), WORD(edge.Y))), HTBOTTOM);
    Drag(edge, Point(edge.X, edge.Y + 30), 3);
    PumpUntilIdle();
    ASSERT_EQ(steps.size(), 3u);
    for (size_t i = 0; i < steps.size(); ++i) {
        const Integer h = 150 + 10 * Integer(i + 1);
        EXPECT_EQ(steps[i], (TStep{200, h, 200, h, Rect(0, 0, 200, h)})) << "step " << i + 1;
    }
    EXPECT_FALSE(N->InSizeMove());
    EXPECT_FALSE(N->GetSizing());
    // Drawn far in, the form stops at its least height, not below the
    // skinner's minimum, and the shape is cut for that height.
    steps.clear();
    const TPoint now{edge.X, edge.Y + 30};
    Drag(now, Point(now.X, now.Y - 170), 2);
    PumpUntilIdle();
    EXPECT_GE(f->Height(), N->GetMinHeight());
    EXPECT_LT(f->Height(), 40);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), (TStep{200, f->Height(), 200, f->Height(), Rect(0, 0, 200, f->Height())}));
}

// The size loop runs inside the press's message; a form freed by a message
// of that loop leaves the skinner's handling of the press without anything
// touching the freed skinner.
TEST_F(ShowWork, AFormFreedInsideTheSizeLoopIsLeftAlone) {
    Small.SD->BorderW = 4;
    TForm* f = Hidden(Rect(100, 100, 300, 250));
    f->Show();
    PumpUntilIdle();
    const HWND h = f->WindowHandle();
    bool posted = false;
    f->OnResize = [&](TObject*) {
        if (!posted) PostMessage(h, CM_RELEASE, 0, 0);
        posted = true;
    };
    const TPoint edge{100 + 100, 100 + 150 - 2};
    Drag(edge, Point(edge.X, edge.Y + 30), 3);
    PumpUntilIdle();
    EXPECT_TRUE(posted);
    EXPECT_FALSE(IsWindow(h));
}

} // namespace
} // namespace kx::test
