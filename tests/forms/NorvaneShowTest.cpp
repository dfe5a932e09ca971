// A skinned form's show and activation: the first show placed on the
// monitor and no later one, a form first shown maximised left alone, the
// frame's activation answered without the system's own drawing, and the
// skinner's activation events.
#include <gtest/gtest.h>

#include "tests/forms/NorvaneTestSupport.h"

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
    EXPECT_TRUE(N->FStartShow);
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
    EXPECT_TRUE(N->FFormActive);
    TForm* other = NewForm(Rect(400, 300, 500, 400));
    PumpUntilIdle();
    EXPECT_EQ(log.back(), "deactivate");
    EXPECT_FALSE(N->FFormActive);
    // A plain form's activation never reaches the system's drawing.
    EXPECT_EQ(SendMessage(f->WindowHandle(), WM_NCACTIVATE, 1, 0), 1);
    EXPECT_TRUE(N->FFormActive);
    SetActiveWindow(f->WindowHandle());
    PumpUntilIdle();
    EXPECT_EQ(log.back(), "activate");
    N->OnActivate = N->OnDeActivate = nullptr;
    delete other;
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// A child shown while the main form says one of its children is maximised
// comes up maximised too, when its border icons allow it.
TEST_F(ShowWork, AnMDIChildFollowsAMaximisedSiblingOnlyWithTheMaximiseIcon) {
    auto* frame = new TForm(Application());
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 640, 480);
    Application()->SetMainForm(frame);
    auto* main = new TkxNorvane(frame);
    frame->Show();
    PumpUntilIdle();
    main->FMDIChildMaximized = true;
    auto child = [&](TkxBorderIcons Icons) {
        auto* c = new TForm(Application());
        c->SetFormStyle(fsMDIChild);
        c->SetBounds(10, 10, 200, 150);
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

} // namespace
} // namespace kx::test
