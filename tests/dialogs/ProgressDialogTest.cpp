#include <gtest/gtest.h>

#include "controls/SkinCtrlsRange.h"
#include "dialogs/WindowDialogTestSupport.h"
#include "dialogs/kxDialogs.h"
#include "forms/Norvane.h"
#include "platform/rtl/Numbers.h"

namespace kx::test {
namespace {

class ProgressDialog : public DialogFixture {
protected:
    TkxSkinProgressDialog* D = nullptr;
    int Cancels = 0, Shows = 0;
    void SetUp() override {
        DialogFixture::SetUp();
        D = new TkxSkinProgressDialog(Application());
        D->SetProgressAnimation(false);
        D->OnCancel = [this](TObject* S) {
            EXPECT_EQ(S, D);
            ++Cancels;
        };
        D->OnShow = [this](TObject*) { ++Shows; };
    }
    // Runs the stay-on-top window and lets it show.
    void Open() {
        ASSERT_TRUE(D->Execute());
        PumpUntilIdle();
        ASSERT_NE(D->Form(), nullptr);
    }
};

TEST_F(ProgressDialog, StartsAsPublished) {
    TkxSkinProgressDialog d(nullptr);
    EXPECT_TRUE(d.ProgressAnimation());
    EXPECT_EQ(d.ProgressAnimationPause(), 2000);
    EXPECT_TRUE(d.ShowCancelButton());
    EXPECT_TRUE(d.ShowCloseButton());
    EXPECT_EQ(d.ShowType(), stStayOnTop);
    EXPECT_EQ(d.Caption(), "Process");
    EXPECT_EQ(d.LabelCaption(), "Name of process:");
    EXPECT_TRUE(d.ShowPercent());
    EXPECT_EQ(d.MinValue(), 0);
    EXPECT_EQ(d.MaxValue(), 100);
    EXPECT_EQ(d.Value(), 0);
    EXPECT_EQ(d.AlphaBlendValue(), 200);
    EXPECT_EQ(d.GaugeSkinDataName(), "gauge");
    EXPECT_EQ(d.DefaultGaugeFont()->Name(), "Tahoma");
    EXPECT_EQ(d.DefaultGaugeFont()->Height(), 13);
    EXPECT_FALSE(d.Running());
}

// The label, the gauge and the Cancel button in dialog units of the
// window's measured character size, with and without the button.
TEST_F(ProgressDialog, LayoutInDialogUnits) {
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        D->SetShowCancelButton(cancel);
        D->SetMinValue(10);
        D->SetMaxValue(60);
        D->SetValue(25);
        D->SetShowPercent(false);
        Open();
        TForm* f = D->Form();
        const TPoint c = CharSizeOf(f);
        auto* label = FirstOf<TkxSkinStdLabel>(f);
        auto* gauge = D->Gauge();
        ASSERT_TRUE(label && gauge);
        EXPECT_EQ(f->Caption(), "Process");
        EXPECT_EQ(f->FormStyle(), fsStayOnTop);
        EXPECT_EQ(label->Caption(), "Name of process:");
        EXPECT_EQ(f->ClientWidth(), MulDiv(180, c.X, 4));
        EXPECT_EQ(label->Left(), MulDiv(8, c.X, 4));
        EXPECT_EQ(label->Top(), MulDiv(8, c.Y, 8));
        EXPECT_FALSE(label->WordWrap());
        EXPECT_EQ(gauge->Left(), label->Left());
        EXPECT_EQ(gauge->Top(), label->Top() + label->Height() + 5);
        EXPECT_EQ(gauge->Width(), MulDiv(164, c.X, 4));
        EXPECT_EQ(gauge->MinValue(), 10);
        EXPECT_EQ(gauge->MaxValue(), 60);
        EXPECT_EQ(gauge->Value(), 25);
        EXPECT_FALSE(gauge->ShowPercent());
        auto* b = FirstOf<TkxSkinButton>(f);
        if (cancel) {
            ASSERT_NE(b, nullptr);
            const Integer w = MulDiv(50, c.X, 4), h = MulDiv(14, c.Y, 8);
            EXPECT_EQ(b->BoundsRect(), Bounds(gauge->Left() + gauge->Width() - w, gauge->Top() + gauge->Height() + 15, w, h));
            EXPECT_EQ(b->Caption(), "Cancel");
            EXPECT_TRUE(b->Cancel());
            EXPECT_EQ(f->ClientHeight(), b->Top() + b->Height() + 13);
        } else {
            EXPECT_EQ(b, nullptr);
            EXPECT_EQ(f->ClientHeight(), gauge->Top() + gauge->Height() + 15);
        }
        D->SetValue(60);
        PumpUntilIdle();
        EXPECT_EQ(D->Form(), nullptr);
    }
}

// The stay-on-top window stays while the application works; brought to the
// end it closes and frees itself without OnCancel, and runs again.
TEST_F(ProgressDialog, StayOnTopClosesAtTheEndWithoutOnCancel) {
    const Integer forms = Screen()->FormCount();
    for (int run = 0; run < 2; ++run) {
        D->SetValue(0);
        Open();
        EXPECT_EQ(Shows, run + 1);
        EXPECT_TRUE(D->Running());
        EXPECT_EQ(Screen()->FormCount(), forms + 1);
        for (Integer v = 10; v < 100; v += 10) {
            D->SetValue(v);
            PumpUntilIdle();
            EXPECT_EQ(D->Gauge()->Value(), v);
        }
        D->SetValue(100);
        EXPECT_EQ(D->Form(), nullptr);
        EXPECT_FALSE(D->Running());
        PumpUntilIdle();
        EXPECT_EQ(Screen()->FormCount(), forms) << "the window freed itself";
    }
    EXPECT_EQ(Cancels, 0);
}

// A value beyond the maximum fills the gauge: the run is complete, not cancelled.
TEST_F(ProgressDialog, AValueBeyondTheMaximumEndsTheRunAsComplete) {
    Open();
    D->SetValue(150);
    PumpUntilIdle();
    EXPECT_EQ(D->Form(), nullptr);
    EXPECT_EQ(Cancels, 0);
    EXPECT_EQ(D->Value(), 150);
}

// Every way of closing the window before the end raises OnCancel once.
TEST_F(ProgressDialog, StayOnTopClosedBeforeTheEndRaisesOnCancelOnce) {
    struct TCase {
        const char* Name;
        std::function<void(TForm*)> Close;
    };
    const TCase cases[] = {
        {"cancel button", [](TForm* f) { ClickControl(FirstOf<TkxSkinButton>(f)); }},
        {"escape", [](TForm*) { Key(VK_ESCAPE); }},
        {"close message", [](TForm* f) { PostMessage(f->Handle(), WM_CLOSE, 0, 0); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Cancels = 0;
        D->SetValue(0);
        Open();
        D->SetValue(40);
        PumpUntilIdle();
        c.Close(D->Form());
        PumpUntilIdle();
        EXPECT_EQ(D->Form(), nullptr);
        EXPECT_FALSE(D->Running());
        EXPECT_EQ(Cancels, 1);
        EXPECT_EQ(Screen()->FormCount(), 1);
    }
}

TEST_F(ProgressDialog, ASecondExecuteWhileRunningReturnsFalse) {
    Open();
    TForm* f = D->Form();
    const TRect at = f->BoundsRect();
    EXPECT_FALSE(D->Execute());
    PumpUntilIdle();
    EXPECT_EQ(D->Form(), f);
    EXPECT_EQ(f->BoundsRect(), at);
    EXPECT_EQ(Screen()->FormCount(), 2);
    EXPECT_EQ(Shows, 1);
}

// Idle, Value only is stored; the next run's gauge starts from it. Range
// and percentage set while running stay away from the gauge.
TEST_F(ProgressDialog, ValuesSetWhileIdleTakeEffectAtTheNextRun) {
    D->SetValue(70);
    EXPECT_EQ(D->Value(), 70);
    EXPECT_EQ(D->Form(), nullptr);
    Open();
    EXPECT_EQ(D->Gauge()->Value(), 70);
    D->SetMaxValue(80);
    D->SetShowPercent(false);
    EXPECT_EQ(D->Gauge()->MaxValue(), 100);
    EXPECT_TRUE(D->Gauge()->ShowPercent());
    D->SetValue(80);
    PumpUntilIdle();
    EXPECT_NE(D->Form(), nullptr) << "the gauge's own maximum is 100";
}

TEST_F(ProgressDialog, TheCloseButtonSwitchHidesTheCaptionButtons) {
    for (bool shown : {true, false}) {
        D->SetShowCloseButton(shown);
        Open();
        auto* nrv = OwnedBy<TkxNorvane>(D->Form());
        ASSERT_NE(nrv, nullptr);
        EXPECT_EQ(nrv->HideCaptionButtons(), !shown);
        EXPECT_TRUE(nrv->BorderIcons().Empty());
        D->SetValue(100);
        PumpUntilIdle();
    }
}

TEST_F(ProgressDialog, TheAnimationSwitchStartsTheGaugesAnimation) {
    D->SetProgressAnimation(true);
    D->SetProgressAnimationPause(700);
    Open();
    EXPECT_EQ(D->Gauge()->ProgressAnimationPause(), 700);
    D->SetValue(100);
    PumpUntilIdle();
}

// Modal: the work runs from a timer OnShow starts, on the virtual clock;
// the run answers true when the work reaches the end.
TEST_F(ProgressDialog, ModalRunEndsTrueWhenTheWorkReachesTheEnd) {
    D->SetShowType(stModal);
    std::vector<Integer> seen;
    TTimer* work = nullptr;
    D->OnShow = [&](TObject*) {
        work = new TTimer(Application());
        work->SetInterval(100);
        work->OnTimer = [&](TObject*) {
            EXPECT_TRUE(D->Form()->FormState().Contains(fsModal));
            D->SetValue(D->Value() + 25);
            seen.push_back(D->Gauge() ? D->Gauge()->Value() : -1);
        };
    };
    EXPECT_TRUE(D->Execute());
    delete work;
    EXPECT_EQ(seen, (std::vector<Integer>{25, 50, 75, 100}));
    EXPECT_EQ(D->Form(), nullptr);
    EXPECT_FALSE(D->Running());
    EXPECT_EQ(Screen()->FormCount(), 1);
    EXPECT_EQ(Cancels, 0);
}

// The modal loop clears the modal result once the window shows: an end
// reached from OnShow itself still ends the run.
TEST_F(ProgressDialog, ModalEndReachedInOnShowEndsTheRun) {
    D->SetShowType(stModal);
    D->OnShow = [this](TObject*) { D->SetValue(100); };
    EXPECT_TRUE(D->Execute());
    EXPECT_EQ(Screen()->FormCount(), 1);
}

TEST_F(ProgressDialog, ModalCancelledAnswersFalseAndStaysSilent) {
    D->SetShowType(stModal);
    struct TCase {
        const char* Name;
        std::function<void(TCustomForm*)> Steps;
    };
    const TCase cases[] = {
        {"cancel button", [](TCustomForm* f) { ClickControl(FirstOf<TkxSkinButton>(static_cast<TWinControl*>(f))); }},
        {"escape", [](TCustomForm*) { Key(VK_ESCAPE); }},
        {"close message", [](TCustomForm* f) { PostMessage(f->Handle(), WM_CLOSE, 0, 0); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        D->SetValue(30);
        WhenModal(c.Steps);
        EXPECT_FALSE(D->Execute());
        EXPECT_EQ(D->Form(), nullptr);
        EXPECT_FALSE(D->Running());
        EXPECT_EQ(D->Value(), 30);
    }
    EXPECT_EQ(Cancels, 0);
    EXPECT_EQ(Screen()->FormCount(), 1);
}

// An exception the application lets through leaves the dialog idle, its
// window freed and its values as they were; it runs again afterwards.
TEST_F(ProgressDialog, AnExceptionInsideTheRunFreesTheWindowAndPassesOn) {
    TExceptionsPassOn passOn;
    for (TkxPDShowType type : {stModal, stStayOnTop}) {
        SCOPED_TRACE(type);
        D->SetShowType(type);
        D->SetValue(20);
        D->OnShow = [](TObject*) { throw Exception("work failed"); };
        EXPECT_THROW(D->Execute(), Exception);
        EXPECT_EQ(D->Form(), nullptr);
        EXPECT_FALSE(D->Running());
        EXPECT_EQ(D->Value(), 20);
        PumpUntilIdle();
        EXPECT_EQ(Screen()->FormCount(), 1);
        D->OnShow = nullptr;
        if (type == stModal) WhenModal([](TCustomForm*) { Key(VK_ESCAPE); });
        const bool shown = D->Execute();
        EXPECT_EQ(shown, type == stStayOnTop);
        if (D->Form()) D->Form()->Close();
        PumpUntilIdle();
    }
}

// The open window's handlers refer to the component: freed first, the
// component takes the window with it and nothing reaches it afterwards.
TEST_F(ProgressDialog, FreedWhileRunningTheComponentTakesItsWindowAlong) {
    Open();
    TForm* f = D->Form();
    const HWND h = f->Handle();
    delete D;
    D = nullptr;
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(Screen()->FormCount(), 1);
    EXPECT_EQ(Cancels, 0);
}

// The application may free the component from OnCancel.
TEST_F(ProgressDialog, FreedFromOnCancelNothingTouchesItAfterwards) {
    D->OnCancel = [this](TObject*) {
        delete D;
        D = nullptr;
    };
    Open();
    ClickControl(FirstOf<TkxSkinButton>(D->Form()));
    PumpUntilIdle();
    EXPECT_EQ(D, nullptr);
    EXPECT_EQ(Screen()->FormCount(), 1);
}

// A window freed by others is forgotten by the component.
TEST_F(ProgressDialog, AWindowFreedByOthersIsForgotten) {
    Open();
    delete D->Form();
    EXPECT_EQ(D->Form(), nullptr);
    EXPECT_EQ(D->Gauge(), nullptr);
    EXPECT_FALSE(D->Running());
    D->SetValue(100);
    Open();
    D->Form()->Close();
    PumpUntilIdle();
}

TEST_F(ProgressDialog, FreedSkinDataIsForgotten) {
    auto* sd = NewSkin(Application());
    D->SetSkinData(sd);
    D->SetCtrlSkinData(sd);
    delete sd;
    EXPECT_EQ(D->SkinData(), nullptr);
    EXPECT_EQ(D->CtrlSkinData(), nullptr);
}

} // namespace
} // namespace kx::test
