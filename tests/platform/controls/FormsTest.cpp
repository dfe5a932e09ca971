/*
 * Drives forms and the application object through real window messages, simulated mouse input and
 * a clock the tests move by hand. A typical test makes forms with NewForm, hangs lambdas on their
 * events, causes something with a click, a posted message or Advance, and lets PumpUntilIdle
 * deliver what is queued before it compares. Handlers write into locals of the test, so what they
 * captured has to outlive the last message that can reach them. The later group of tests looks at
 * the application's own window: minimising, restoring and its icon.
 */
#include "ControlsTestSupport.h"

#include <algorithm>
#include <stdexcept>

#include "platform/controls/ExtCtrls.h"
#include "platform/testing/ScriptedDisplay.h"
#include "platform/win/Desktop.h"

namespace kx::test {
namespace {

class Forms : public ControlsFixture {};

TEST_F(Forms, ShowModalRunsANestedLoopUntilModalResultAndDisablesTheOtherForms) {
    TForm* main = NewForm({0, 0, 300, 200});
    Application()->SetMainForm(main);
    // The last argument leaves the dialog hidden, which ShowModal requires; the end of the test
    // shows that a visible form is refused.
    TForm* dialog = NewForm({50, 50, 250, 150}, RGB(200, 200, 200), false);
    auto* ok = new TPanelBox(dialog, dialog, {10, 10, 60, 40}, RGB(0, 0, 0));
    bool mainDisabledMeanwhile = false;
    // The main form's state has to be read here, inside the nested loop, because it is enabled
    // again by the time ShowModal returns.
    ok->OnClick = [&](TObject*) {
        mainDisabledMeanwhile = !IsWindowEnabled(main->Handle());
        dialog->SetModalResult(mrOk);
    };
    // The user clicks the button a moment after the dialog opens.
    auto* timer = new TTimer(dialog);
    // ShowModal does not return until the dialog closes, so the click has to be arranged
    // beforehand and come from a timer that the nested loop serves.
    timer->SetInterval(100);
    timer->SetOnTimer([&](TObject*) {
        // Switched off first, so that one click is made however long the loop runs on.
        timer->SetEnabled(false);
        // The dialog's corner is at 50,50, so this is 20,20 inside it, within the button's 10..60
        // by 10..40.
        Desktop::InputMouseMove(50 + 20, 50 + 20);
        Desktop::InputMouseButton(ibLeft, true);
        Desktop::InputMouseButton(ibLeft, false);
    });
    int closes = 0;
    // The action arrives preset to caHide, which is why the dialog is hidden and still exists
    // after the modal loop.
    dialog->OnClose = [&](TObject*, TCloseAction& action) {
        ++closes;
        EXPECT_EQ(action, caHide);
    };

    TModalResult result = dialog->ShowModal();
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(mainDisabledMeanwhile);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(IsWindowVisible(dialog->Handle()));
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    EXPECT_FALSE(dialog->FormState().Contains(fsModal));
    // A modal form cannot be made modal while it shows.
    dialog->Show();
    EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
}

LRESULT ForeignUtilProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

TEST_F(Forms, AllocatedWindowsSendTheirMessagesToTheirMethod) {
    std::vector<UINT> seen;
    // The method gets each message by reference, and what it leaves in Result is what SendMessage
    // returns: 42 for WM_USER + 7 and 0 for the rest.
    HWND h = AllocateHWnd([&](TMessage& m) {
        seen.push_back(m.Msg);
        m.Result = m.Msg == WM_USER + 7 ? 42 : 0;
    });
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(SendMessage(h, WM_USER + 7, 0, 0), 42);
    EXPECT_NE(std::find(seen.begin(), seen.end(), UINT{WM_USER + 7}), seen.end());
    DeallocateHWnd(h);
    EXPECT_FALSE(IsWindow(h));

    // A class of the same name with another procedure: replaced while it
    // has no window, refused while it has one, since a window of it would
    // never reach the method.
    WNDCLASS foreign;
    foreign.lpfnWndProc = ForeignUtilProc;
    foreign.lpszClassName = "TPUtilWindow";
    // A class cannot be unregistered while a window of it exists, so success here also shows that
    // DeallocateHWnd destroyed the window.
    ASSERT_TRUE(UnregisterClass("TPUtilWindow", nullptr));
    ASSERT_NE(RegisterClass(&foreign), 0);
    h = AllocateHWnd([](TMessage& m) { m.Result = 7; });
    ASSERT_NE(h, nullptr);
    // The answer 7 comes from the lambda. ForeignUtilProc would have passed WM_USER to the default
    // procedure, which returns 0, so the foreign class must have been replaced.
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 7);
    DeallocateHWnd(h);
    ASSERT_TRUE(UnregisterClass("TPUtilWindow", nullptr));
    ASSERT_NE(RegisterClass(&foreign), 0);
    // This window keeps the foreign class in use, so the class cannot be replaced and AllocateHWnd
    // has to return null instead of a window that ignores its method.
    HWND stranger = CreateWindowEx(0, "TPUtilWindow", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(stranger, nullptr);
    EXPECT_EQ(AllocateHWnd([](TMessage& m) { m.Result = 7; }), nullptr);
    DestroyWindow(stranger);
    // With the stranger destroyed the class can be replaced again, this time for a window that has
    // no method at all.
    h = AllocateHWnd(nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0), 0) << "without a method the default procedure answers";
    DeallocateHWnd(h);
}

TEST_F(Forms, CloseQueryCanRefuseAModalResult) {
    TForm* dialog = NewForm({50, 50, 250, 150}, RGB(200, 200, 200), false);
    int attempts = 0;
    // The first attempt gives 1 >= 2 and is refused, the second gives 2 >= 2 and is let through.
    // The count afterwards shows that ShowModal went on looping after the refusal and asked once
    // per attempt.
    dialog->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++attempts >= 2; };
    auto* timer = new TTimer(dialog);
    timer->SetInterval(10);
    // The timer stays on, so the result is set again 10 ms after a refusal; with a single shot the
    // loop would have no second reason to end.
    timer->SetOnTimer([&](TObject*) { dialog->SetModalResult(mrCancel); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(attempts, 2);
}

TEST_F(Forms, CloseActions) {
    // One way of closing and the state expected after it. VisibleAfter and MinimizedAfter are
    // compared just when the form survives, so they have no effect in the caFree row.
    struct Case {
        const char* Name;
        bool CanClose;
        TCloseAction Action;
        bool VisibleAfter;
        bool FreedAfter;
        bool MinimizedAfter;
    };
    const Case cases[] = {
        {"refused by OnCloseQuery", false, caHide, true, false, false},
        {"caNone", true, caNone, true, false, false},
        {"caHide", true, caHide, false, false, false},
        {"caFree", true, caFree, false, true, false},
        {"caMinimize", true, caMinimize, true, false, true},
    };
    // A separate main form is needed because closing the main form ends the application, as the
    // last lines check; the forms in the table must be closable without that.
    TForm* main = NewForm({0, 0, 100, 100});
    Application()->SetMainForm(main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm({200, 200, 400, 300});
        bool destroyed = false;
        form->OnDestroy = [&](TObject*) { destroyed = true; };
        form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = c.CanClose; };
        form->OnClose = [&](TObject*, TCloseAction& action) { action = c.Action; };
        // Kept in a local because the form may be gone after the pump, while IsWindow can still be
        // asked about the old handle.
        HWND h = form->Handle();
        PostMessage(h, WM_CLOSE, 0, 0);
        PumpUntilIdle();
        EXPECT_EQ(destroyed, c.FreedAfter);
        EXPECT_EQ(!IsWindow(h), c.FreedAfter);
        // After caFree the pointer dangles, so the form may be touched and deleted only in the
        // other cases. Deleting it inside the round also keeps its handlers from outliving the
        // locals they captured.
        if (!c.FreedAfter) {
            EXPECT_EQ(form->Visible(), c.VisibleAfter);
            EXPECT_EQ(IsIconic(h) != 0, c.MinimizedAfter);
            delete form;
        }
    }
    // Closing the main form ends the application.
    main->Close();
    PumpUntilIdle();
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(Forms, FormEventsInOrder) {
    TLog log;
    auto* form = new TForm(Application());
    form->SetBorderStyle(bsSingle);
    form->SetBounds(10, 10, 200, 150);
    // The log tells whether the window was on screen at the moment of the event. The plain "show"
    // and "hide" expected below mean that OnShow comes before the window appears and OnHide after
    // it has gone.
    form->OnShow = [&](TObject*) { log.push_back(IsWindowVisible(form->Handle()) ? "show visible" : "show"); };
    form->OnActivate = [&](TObject*) { log.push_back("activate"); };
    form->OnDeactivate = [&](TObject*) { log.push_back("deactivate"); };
    form->OnHide = [&](TObject*) { log.push_back(IsWindowVisible(form->Handle()) ? "hide visible" : "hide"); };
    form->OnResize = [&](TObject*) { log.push_back("resize"); };
    form->OnPaint = [&](TObject*) { log.push_back("paint"); };
    form->Show();
    PumpUntilIdle();
    // A second form to take the activation, so that "deactivate" is logged before "hide" and there
    // is an active form left at the end.
    auto* other = NewForm({400, 400, 500, 500});
    form->Hide();
    PumpUntilIdle();
    const TLog expected = {"resize", "show", "activate", "paint", "deactivate", "hide"};
    // Resizes beyond the first come from the window's creation steps; the rest is fixed.
    TLog filtered;
    // Drops each "resize" after the first but keeps the first in its place, so its position ahead
    // of "show" is still compared.
    bool seenResize = false;
    for (const auto& e : log) {
        if (e == "resize") {
            if (seenResize) continue;
            seenResize = true;
        }
        filtered.push_back(e);
    }
    EXPECT_EQ(filtered, expected);
    EXPECT_EQ(Screen()->ActiveForm(), other);
}

TEST_F(Forms, ScreenFormsAreInCreationOrderWithTheActiveFormFirst) {
    TForm* a = NewForm({0, 0, 100, 100}, RGB(1, 1, 1), false);
    TForm* b = NewForm({100, 0, 200, 100}, RGB(1, 1, 1), false);
    TForm* c = NewForm({200, 0, 300, 100}, RGB(1, 1, 1), false);
    // Reads the list afresh at each call, so the same lambda serves after every change.
    auto order = [] {
        std::vector<TForm*> v;
        for (Integer i = 0; i < Screen()->FormCount(); ++i) v.push_back(Screen()->Forms(i));
        return v;
    };
    EXPECT_EQ(order(), (std::vector<TForm*>{a, b, c}));
    b->Show();
    PumpUntilIdle();
    // Activating a form moves it to the front and leaves the others in the order they had.
    // Repeated, this gives the latest activation first: b,a,c becomes c,b,a and then a,c,b, not a
    // return to creation order.
    EXPECT_EQ(order(), (std::vector<TForm*>{b, a, c}));
    c->Show();
    PumpUntilIdle();
    EXPECT_EQ(order(), (std::vector<TForm*>{c, b, a}));
    Click(50, 50); // a is hidden: nothing there but the desktop
    a->Show();
    PumpUntilIdle();
    EXPECT_EQ(order(), (std::vector<TForm*>{a, c, b}));
    EXPECT_EQ(Screen()->ActiveForm(), a);
    // A deleted form must leave the list at once, with no pump in between, or the list would hand
    // out a dangling pointer.
    delete c;
    EXPECT_EQ(order(), (std::vector<TForm*>{a, b}));
}

TEST_F(Forms, BorderStylesMakeTheirWindowStyles) {
    // Has and ExHas are bits that must all be set, HasNot bits that must all be clear; a zero asks
    // for nothing.
    struct Case {
        TFormBorderStyle Style;
        DWORD Has;
        DWORD HasNot;
        DWORD ExHas;
    };
    const Case cases[] = {
        {bsNone, WS_POPUP, WS_CAPTION | WS_THICKFRAME, 0},
        {bsSingle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_THICKFRAME, 0},
        {bsSizeable, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, 0, 0},
        {bsDialog, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_DLGMODALFRAME},
        {bsToolWindow, WS_CAPTION, WS_THICKFRAME | WS_MINIMIZEBOX, WS_EX_TOOLWINDOW},
        {bsSizeToolWin, WS_CAPTION | WS_THICKFRAME, WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW},
    };
    auto* form = new TForm(Application());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Style));
        form->SetBorderStyle(c.Style);
        // The handle is asked for in each round and not kept, so the styles read belong to the
        // window the form has after the change.
        DWORD style = static_cast<DWORD>(GetWindowLongPtr(form->Handle(), GWL_STYLE));
        DWORD ex = static_cast<DWORD>(GetWindowLongPtr(form->Handle(), GWL_EXSTYLE));
        // Compared with the whole mask and not just with zero, since WS_CAPTION is made of two
        // bits and one of them alone would be a different frame.
        EXPECT_EQ(style & c.Has, c.Has);
        EXPECT_EQ(style & c.HasNot, 0u);
        EXPECT_EQ(ex & c.ExHas, c.ExHas);
    }
    form->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(GetWindowLongPtr(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Another border style changes the window's styles again, and staying on top has to survive
    // that.
    form->SetBorderStyle(bsSingle);
    EXPECT_TRUE(GetWindowLongPtr(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(Forms, PositionCentresOnTheScreenOrOnTheMainForm) {
    TForm* main = NewForm({100, 100, 500, 400});
    Application()->SetMainForm(main);
    struct Case {
        TPosition Position;
        TRect Expected;
    };
    // On a screen of 1280 by 1024 the centred 200 by 100 form lands at 540,462. The main form
    // measures 400 by 300 with its corner at 100,100, so centring on it gives 200,200.
    const Case cases[] = {
        {poScreenCenter, Bounds((1280 - 200) / 2, (1024 - 100) / 2, 200, 100)},
        {poMainFormCenter, Bounds(100 + (400 - 200) / 2, 100 + (300 - 100) / 2, 200, 100)},
        {poDesigned, Bounds(7, 8, 200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Position));
        auto* form = new TForm(Application());
        // Each round starts from 7,8, so a position that was ignored would show up as these
        // bounds; poDesigned is the case that must keep them.
        form->SetBounds(7, 8, 200, 100);
        form->SetPosition(c.Position);
        form->Show();
        PumpUntilIdle();
        EXPECT_EQ(form->BoundsRect(), c.Expected);
        delete form;
    }
}

// The clock moves only through Advance, so the ticks can be compared to the millisecond. A changed
// interval counts from the moment of the change: ticks at 100 and 200, then the switch to 30 gives
// 230 and 260, where the handler stops the timer.
TEST_F(Forms, TimersFireOnTheManualClock) {
    TForm* form = NewForm({0, 0, 100, 100});
    auto* timer = new TTimer(form);
    std::vector<uint64_t> ticks;
    timer->SetInterval(100);
    timer->SetOnTimer([&](TObject*) {
        ticks.push_back(GetTickCount64());
        // A handler may change its own timer.
        if (ticks.size() == 2) timer->SetInterval(30);
        if (ticks.size() == 4) timer->SetEnabled(false);
    });
    uint64_t start = GetTickCount64();
    Advance(99);
    EXPECT_TRUE(ticks.empty());
    // Reaches 599 ms after the start, far enough for about ten more ticks if switching the timer
    // off in its own handler had no effect.
    Advance(500);
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_EQ(ticks[0] - start, 100u);
    EXPECT_EQ(ticks[1] - start, 200u);
    EXPECT_EQ(ticks[2] - start, 230u);
    EXPECT_EQ(ticks[3] - start, 260u);
    // Enabling starts a full new period of the current interval, 30 ms; the time spent switched
    // off is not made up for.
    timer->SetEnabled(true);
    Advance(30);
    EXPECT_EQ(ticks.size(), 5u);
    // The timer is still running here, so the unchanged count afterwards shows that deleting it
    // cancels its ticks.
    delete timer;
    Advance(100);
    EXPECT_EQ(ticks.size(), 5u);
}

TEST_F(Forms, HintAppearsAfterTheHintPauseAndHidesAgain) {
    TForm* form = NewForm({100, 100, 300, 250});
    auto* block = new TBlock(form, form, {20, 20, 80, 60}, RGB(0, 0, 255));
    // The hint window is expected to show just the part before the bar.
    block->SetHint("Short|The long text for the status bar");
    block->SetShowHint(true);
    String statusHint;
    Application()->OnHint = [&](TObject*) { statusHint = Application()->Hint(); };
    Application()->SetHintPause(400);
    Application()->SetHintHidePause(1000);
    // Client point 30,30 lies in the block's 20..80 by 20..60. This move starts the 400 ms pause,
    // which is why 399 ms must show nothing and one more must show the hint.
    Move(100 + 30, 100 + 30);

    // The application may have no hint window, or one without a handle, so both are ruled out
    // before the window is asked whether it is visible.
    auto hintShown = [] {
        THintWindow* w = Application()->HintWindow();
        return w && w->HandleAllocated() && IsWindowVisible(w->WindowHandle());
    };
    Advance(399);
    EXPECT_FALSE(hintShown());
    Advance(1);
    ASSERT_TRUE(hintShown());
    THintWindow* w = Application()->HintWindow();
    EXPECT_EQ(w->Caption(), "Short");
    DWORD ex = static_cast<DWORD>(GetWindowLongPtr(w->WindowHandle(), GWL_EXSTYLE));
    EXPECT_EQ(ex & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST), WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    // Below the pointer, and the form keeps the activation.
    RECT r;
    GetWindowRect(w->WindowHandle(), &r);
    EXPECT_EQ(r.Left, 130);
    EXPECT_GT(r.Top, 130);
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    // Painted in the hint colour inside its one-pixel border.
    PumpUntilIdle();
    // Samples close to the upper right corner, two pixels in from the edges, to be clear of the
    // border.
    EXPECT_EQ(SnapshotScreen().ColorAt(r.Left + r.Width() - 3, r.Top + 2), ColorToRGB(clInfoBk));

    // The pointer rests on the block the whole time, so it is the hide pause that takes the hint
    // away.
    Advance(1000);
    EXPECT_FALSE(hintShown());

    // Another control with a hint shows its own after the pause again.
    auto* other = new TBlock(form, form, {100, 20, 160, 60}, RGB(0, 255, 0));
    other->SetHint("Other");
    other->SetShowHint(true);
    Move(100 + 120, 100 + 30);
    Advance(400);
    ASSERT_TRUE(hintShown());
    EXPECT_EQ(Application()->HintWindow()->Caption(), "Other");
    // From a shown hint to the next control: the short pause only.
    auto* third = new TBlock(form, form, {100, 70, 160, 100}, RGB(0, 255, 255));
    third->SetHint("Third");
    third->SetShowHint(true);
    Move(100 + 120, 100 + 80);
    // The previous control's hint goes as soon as the pointer leaves it; the next one follows
    // after the short pause.
    EXPECT_FALSE(hintShown());
    Advance(Application()->HintShortPause());
    ASSERT_TRUE(hintShown());
    EXPECT_EQ(Application()->HintWindow()->Caption(), "Third");
    // Leaving to a place without a hint hides it at once.
    Move(100 + 150, 100 + 120);
    EXPECT_FALSE(hintShown());
    EXPECT_TRUE(statusHint.empty());

    // A control without ShowHint inherits it from a parent that shows hints.
    form->SetShowHint(true);
    auto* plain = new TBlock(form, form, {20, 80, 60, 120}, RGB(9, 9, 9));
    plain->SetHint("Inherited");
    Move(100 + 30, 100 + 90);
    Advance(400);
    ASSERT_TRUE(hintShown());
    EXPECT_EQ(Application()->HintWindow()->Caption(), "Inherited");
}

// A block that writes its own hint text when asked, to show that a control can replace the text
// given with SetHint.
class THintTextBlock : public TBlock {
    KX_MESSAGE_MAP(THintTextBlock, TBlock)
    using TBlock::TBlock;

protected:
    // LParam carries a pointer to the caller's THintInfo, so writing to HintStr changes the text
    // that is then shown. CursorPos is relative to the control: with the pointer at 15,17 and the
    // block at 10,10 the text becomes "At 5,7".
    void CMHintShow(TMessage& Message) {
        auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
        info->HintStr = "At " + std::to_string(info->CursorPos.X) + "," + std::to_string(info->CursorPos.Y);
    }
};

KX_BEGIN_MESSAGE_MAP(THintTextBlock)
KX_MESSAGE(CM_HINTSHOW, CMHintShow)
KX_END_MESSAGE_MAP

TEST_F(Forms, ControlsAndTheApplicationShapeOrRefuseTheHint) {
    TForm* form = NewForm({0, 0, 200, 200});
    auto* block = new THintTextBlock(form, form, {10, 10, 60, 60}, RGB(1, 1, 1));
    block->SetHint("plain");
    block->SetShowHint(true);
    // Gives the text on screen, or an empty string when no hint is visible, so one comparison
    // covers both.
    auto shown = [] {
        THintWindow* w = Application()->HintWindow();
        return w && w->HandleAllocated() && IsWindowVisible(w->WindowHandle()) ? w->Caption() : String();
    };
    Move(15, 17);
    Advance(Application()->HintPause());
    EXPECT_EQ(shown(), "At 5,7");

    // Leaves the block so that the next move enters it anew and starts another pause; the later
    // moves to this point do the same.
    Move(150, 150);
    bool allow = false;
    // Runs after the control's own CMHintShow, as the result "At 11,10!" shows: the control made
    // the text and the handler added the mark. The lambda holds allow by reference, so changing
    // the variable later turns refusal into consent without a new handler.
    Application()->OnShowHint = [&](String& text, bool& canShow, THintInfo& info) {
        EXPECT_EQ(info.HintControl, block);
        canShow = allow;
        text += "!";
    };
    Move(20, 20);
    Advance(Application()->HintPause());
    EXPECT_EQ(shown(), "");
    Move(150, 150);
    allow = true;
    Move(21, 20);
    Advance(Application()->HintPause());
    EXPECT_EQ(shown(), "At 11,10!");
    // Hints switched off: none, and the window goes.
    Application()->SetShowHint(false);
    EXPECT_EQ(Application()->HintWindow(), nullptr);
    Move(150, 150);
    Move(22, 20);
    Advance(Application()->HintPause());
    EXPECT_EQ(Application()->HintWindow(), nullptr);
}

// Records when OnCreate runs. The handler is set before the timer is made, and Created is the
// component count plus one: 0 means it did not run, 1 that it ran before the timer existed, 2 that
// it ran after the constructor had finished.
class TStartForm : public TForm {
public:
    explicit TStartForm(TComponent* owner) : TForm(owner) {
        OnCreate = [this](TObject*) { Created = ComponentCount() + 1; };
        new TTimer(this);
    }
    int Created = 0;
};

TEST_F(Forms, CreateFormRunsOnCreateOnceTheFormIsMade) {
    TStartForm* form = nullptr;
    Application()->CreateForm(form);
    EXPECT_EQ(form->Created, 2);
    // The first form made through CreateForm becomes the main form, and the second must leave that
    // unchanged.
    EXPECT_EQ(Application()->MainForm(), form);
    TStartForm* second = nullptr;
    Application()->CreateForm(second);
    EXPECT_EQ(Application()->MainForm(), form);
    EXPECT_EQ(second->Owner(), Application());
}

// A control that, once its window exists, has its parent add a windowed
// child beside it, as a list's new window has its container lay out the
// scroll bar it needs.
class TGrowingPanel : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    TWinControl* Added = nullptr;

protected:
    void CreateWnd() override {
        // The inherited call comes first because it makes the window; the sibling has to arrive
        // once this control's window exists.
        TCustomControl::CreateWnd();
        // CreateWnd can run again when a window is remade; the check keeps it to one added child.
        if (Added) return;
        Added = new TCustomControl(Owner());
        Added->SetBounds(0, 60, 10, 10);
        // Goes to the panel's parent and not to the panel, so the parent's list of children grows
        // while that parent is still being shown.
        Added->SetParent(Parent());
    }
};

TEST_F(Forms, AChildAddedWhileItsParentIsShownIsShownWithIt) {
    // Hidden at first, so that the windows are made by Show below and the panel adds its sibling
    // in the middle of that.
    TForm* form = NewForm(Rect(10, 10, 210, 110), RGB(255, 255, 255), false);
    // The panel's parent is being shown when the panel's window makes it
    // add the new child.
    auto* outer = new TCustomControl(form);
    outer->SetBounds(0, 0, 150, 80);
    outer->SetParent(form);
    auto* panel = new TGrowingPanel(form);
    panel->SetBounds(5, 5, 100, 50);
    panel->SetParent(outer);
    form->Show();
    PumpUntilIdle();
    ASSERT_NE(panel->Added, nullptr);
    EXPECT_TRUE(panel->Added->HandleAllocated());
    EXPECT_TRUE(panel->Added->Showing());
    EXPECT_TRUE(IsWindowVisible(panel->Added->Handle()));
}

TEST_F(Forms, TheApplicationHearsWhenAnotherProgramsWindowTakesTheActivation) {
    TForm* form = NewForm({0, 0, 100, 100});
    TForm* other = NewForm({200, 0, 300, 100});
    std::vector<String> log;
    Application()->OnActivate = [&](TObject*) { log.push_back("activate"); };
    Application()->OnDeactivate = [&](TObject*) { log.push_back("deactivate"); };
    // The activation passes from one form to the other here, which the application must not
    // report.
    form->Show();
    PumpUntilIdle();
    // Between two of our forms: the application stays active.
    EXPECT_TRUE(log.empty());
    // A plain window class that the class library knows nothing of; its window belongs to no form,
    // so activating it counts as leaving the application.
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ForeignApp";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND foreign = CreateWindowEx(0, "ForeignApp", "", WS_POPUP | WS_VISIBLE, 400, 400, 50, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    SetActiveWindow(foreign);
    PumpUntilIdle();
    EXPECT_FALSE(Application()->Active());
    SetActiveWindow(other->Handle());
    PumpUntilIdle();
    EXPECT_TRUE(Application()->Active());
    EXPECT_EQ(log, (std::vector<String>{"deactivate", "activate"}));
    DestroyWindow(foreign);
}

TEST_F(Forms, ExceptionsInHandlersGoToTheApplication) {
    TForm* form = NewForm({0, 0, 100, 100});
    form->OnClick = [](TObject*) { throw EInvalidOperation("Boom"); };
    Click(50, 50);
    ASSERT_EQ(Application()->ShownExceptions().size(), 1u);
    // The default handling ends the message with a full stop, while OnException below gets the
    // exception's own text, "Boom", without one.
    EXPECT_EQ(Application()->ShownExceptions()[0], "Boom.");
    String seen;
    Application()->OnException = [&](TObject*, Exception& e) { seen = e.Message(); };
    Advance(1000); // not a double click
    Click(50, 50);
    EXPECT_EQ(seen, "Boom");
    // Other C++ exceptions do not escape through the window system either.
    form->OnClick = [](TObject*) { throw std::runtime_error("plain"); };
    // The handler takes an Exception, yet the standard exception reaches it with its text kept, so
    // it is converted on the way.
    Advance(1000);
    Click(50, 50);
    EXPECT_EQ(seen, "plain");
    // EAbort is silent.
    seen.clear();
    form->OnClick = [](TObject*) { throw EAbort("quiet"); };
    Advance(1000);
    Click(50, 50);
    EXPECT_EQ(seen, "");
}

TEST_F(Forms, TheDefaultHandlerWritesTheMessageToStandardErrorAndShowsItThroughItsHook) {
    TForm* form = NewForm({0, 0, 100, 100});
    form->OnClick = [](TObject*) { throw EInvalidOperation("Boom"); };
    Application()->SetTitle("Demo");
    std::vector<std::pair<String, String>> shown;
    // The hook gets the finished message with its full stop, and the title as a separate argument;
    // on standard error both are joined as "Demo: Boom.".
    Application()->ExceptionMessage = [&](const String& Message, const String& Title) {
        shown.emplace_back(Message, Title);
    };
    testing::internal::CaptureStderr();
    Click(50, 50);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Demo: Boom.\n");
    EXPECT_EQ(shown, (std::vector<std::pair<String, String>>{{"Boom.", "Demo"}}));
    // OnException replaces all of it.
    Application()->OnException = [](TObject*, Exception&) {};
    Advance(1000);
    // Reading the captured text ended the first capture, so the second click needs one of its own.
    testing::internal::CaptureStderr();
    Click(50, 50);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Forms, OnADisplayTheDefaultHandlerShowsThePlatformsMessageBoxOverTheForm) {
    TForm* form = NewForm({0, 0, 100, 100});
    form->SetCaption("Main");
    Application()->SetMainForm(form);
    form->OnClick = [](TObject*) { throw EInvalidOperation("Boom"); };
    // What is noted about each message box while it is open; whether the form is enabled could not
    // be checked afterwards, because closing the box enables it again.
    struct TSeen {
        String Caption;
        bool FormEnabled;
    };
    std::vector<TSeen> boxes;
    // Click does not return while the box is open, so the box has to be answered from inside its
    // loop. The script reports false until the box is visible, then notes its state and presses
    // Enter to close it.
    SetPresenter(std::make_unique<TScriptedDisplay>([&] {
        HWND box = FindWindow("TMessageForm", nullptr);
        if (!box || !IsWindowVisible(box)) return false;
        boxes.push_back({GetWindowTextString(box), IsWindowEnabled(form->Handle()) != FALSE});
        Desktop::InputKey(VK_RETURN, true);
        Desktop::InputKey(VK_RETURN, false);
        return true;
    }));
    testing::internal::CaptureStderr();
    Click(50, 50);
    // No title was set here, so the main form's caption takes its place in the message and on the
    // box.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Main: Boom.\n");
    // The script refers to locals of this test, so it is removed before they go.
    SetPresenter(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Caption, "Main");
    EXPECT_FALSE(boxes[0].FormEnabled);
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    EXPECT_EQ(FindWindow("TMessageForm", nullptr), nullptr);
    Application()->SetMainForm(nullptr);
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

class ApplicationWindow : public ControlsFixture {};

TEST_F(ApplicationWindow, WithoutTheMainFormOnTheTaskBarMinimiseAndRestoreGoThroughTheApplicationWindow) {
    Application()->SetMainFormOnTaskBar(false);
    TForm* main = NewForm({0, 0, 300, 200});
    Application()->SetMainForm(main);
    TForm* other = NewForm({320, 0, 500, 200});
    TForm* hidden = NewForm({0, 300, 100, 400}, RGB(0, 0, 0), false);
    // Gives the form a window without showing it, so there is a real window that Restore could
    // wrongly make visible.
    hidden->HandleNeeded();
    // Makes the second form, not the main one, the active form, so that the check after Restore
    // can tell whether the activation went back where it was.
    other->SetFocus();
    PumpUntilIdle();
    HWND app = Application()->Handle();
    // The rest depends on this ownership: minimising an owner window hides the windows it owns and
    // tells them so with WM_SHOWWINDOW.
    ASSERT_EQ(GetWindow(main->Handle(), GW_OWNER), app);
    ASSERT_FALSE(IsWindowVisible(hidden->Handle()));
    TMessageRecorder record;
    record.Attach(app, "app");
    record.Attach(main->Handle(), "main");
    record.Attach(other->Handle(), "other");
    record.Only({WM_SIZE, WM_SHOWWINDOW});
    std::vector<std::string> events;
    // Looks at the windows at the moment of the event, so an event raised before the forms were
    // hidden is logged as "too early" and fails the comparison. OnRestore does the same in the
    // other direction.
    Application()->OnMinimize = [&](TObject*) {
        events.push_back(IsIconic(app) && !IsWindowVisible(main->Handle()) ? "minimised, forms hidden" : "too early");
    };
    Application()->OnRestore = [&](TObject*) {
        events.push_back(!IsIconic(app) && IsWindowVisible(main->Handle()) ? "restored, forms shown" : "too early");
    };

    // The main form's minimise box stands for the application's.
    SendMessage(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(app));
    EXPECT_FALSE(IsIconic(main->Handle())) << "the form itself is hidden, not minimised";
    EXPECT_FALSE(IsWindowVisible(main->Handle()));
    EXPECT_FALSE(IsWindowVisible(other->Handle()));
    EXPECT_FALSE(IsWindowVisible(hidden->Handle()));
    auto sizes = record.Of(WM_SIZE);
    // Exactly one size message, and it belongs to the application window: the forms are hidden
    // without being minimised themselves.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].Hwnd, app);
    EXPECT_EQ(sizes[0].WParam, SIZE_MINIMIZED);
    std::vector<HWND> closing;
    for (const TRecordedMessage& m : record.Of(WM_SHOWWINDOW))
        if (m.LParam == SW_PARENTCLOSING && m.WParam == FALSE) closing.push_back(m.Hwnd);
    // Both lists are sorted because the order in which the owned windows are told does not matter
    // here, just that each is told once.
    std::sort(closing.begin(), closing.end());
    std::vector<HWND> expected{main->Handle(), other->Handle()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(closing, expected) << record.Dump();
    EXPECT_TRUE(main->Visible()) << "the forms still count as shown";
    Application()->Minimize();
    EXPECT_EQ(events, std::vector<std::string>({"minimised, forms hidden"})) << "a second minimise does nothing";

    // Cleared so that the first WM_SIZE read below comes from restoring and not from the minimise
    // before it.
    record.Clear();
    record.Attach(hidden->Handle(), "hidden");
    Application()->Restore();
    EXPECT_FALSE(IsIconic(app));
    EXPECT_TRUE(IsWindowVisible(main->Handle()));
    EXPECT_TRUE(IsWindowVisible(other->Handle()));
    EXPECT_FALSE(IsWindowVisible(hidden->Handle())) << "a form that was hidden stays hidden" << record.Dump();
    sizes = record.Of(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes[0].Hwnd, app);
    EXPECT_EQ(sizes[0].WParam, SIZE_RESTORED);
    EXPECT_EQ(GetActiveWindow(), other->Handle()) << "the form that was active is active again";
    EXPECT_EQ(events, std::vector<std::string>({"minimised, forms hidden", "restored, forms shown"}));

    // The task bar's commands to the application window do the same.
    SendMessage(app, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(app));
    SendMessage(app, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(app));
    // Two events from the calls above and one each from these two commands.
    EXPECT_EQ(events.size(), 4u);
}

// The counterpart of the test before: the main form itself becomes the icon and the application
// window stays as it is, yet OnMinimize and OnRestore are still raised once each.
TEST_F(ApplicationWindow, WithTheMainFormOnTheTaskBarTheMainFormMinimises) {
    TForm* main = NewForm({0, 0, 300, 200});
    main->SetBorderStyle(bsSizeable);
    Application()->SetMainForm(main);
    PumpUntilIdle();
    int minimised = 0, restored = 0;
    Application()->OnMinimize = [&](TObject*) { ++minimised; };
    Application()->OnRestore = [&](TObject*) { ++restored; };
    Application()->Minimize();
    EXPECT_TRUE(IsIconic(main->Handle()));
    EXPECT_FALSE(IsIconic(Application()->Handle()));
    Application()->Restore();
    EXPECT_FALSE(IsIconic(main->Handle()));
    EXPECT_EQ(minimised, 1);
    EXPECT_EQ(restored, 1);
}

TEST_F(ApplicationWindow, TheApplicationIconIsTheSystemsApplicationIconUntilSet) {
    TIcon* icon = Application()->Icon();
    ASSERT_FALSE(icon->Empty());
    EXPECT_EQ(icon->Width(), 32);
    ICONINFO mine{}, system{};
    ASSERT_TRUE(GetIconInfo(icon->Handle(), &mine));
    ASSERT_TRUE(GetIconInfo(LoadIcon(nullptr, IDI_APPLICATION), &system));
    // Copies a bitmap into 32-bit pixels so that two bitmaps can be compared by content. The
    // negative height asks for the rows from the top down, and the vector holds exactly the 32
    // rows of 32 pixels that GetDIBits writes. The mask goes through the same conversion.
    auto bits = [](HBITMAP b) {
        std::vector<uint32_t> px(32 * 32);
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        HDC dc = CreateCompatibleDC(nullptr);
        GetDIBits(dc, b, 0, 32, px.data(), &bi, DIB_RGB_COLORS);
        DeleteDC(dc);
        return px;
    };
    EXPECT_EQ(bits(mine.hbmColor), bits(system.hbmColor));
    EXPECT_EQ(bits(mine.hbmMask), bits(system.hbmMask));
    // GetIconInfo makes new bitmaps at each call and leaves them to the caller, so all four are
    // deleted here; the icons themselves are not affected.
    for (HBITMAP b : {mine.hbmColor, mine.hbmMask, system.hbmColor, system.hbmMask}) DeleteObject(b);
    // Its small picture is the one drawn for 16 pixels.
    icon->SetSize(16, 16);
    EXPECT_EQ(icon->Width(), 16);
}

} // namespace
} // namespace kx::test
