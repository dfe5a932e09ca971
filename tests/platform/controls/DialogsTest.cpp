#include "ControlsTestSupport.h"

#include "platform/controls/Dialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/testing/Driver.h"
#include "platform/testing/ScriptedDisplay.h"
#include "platform/win/Desktop.h"

namespace kx::test {
namespace {

// The buttons get their parent in the order OK, Cancel, and a test reaches Cancel as Controls(1),
// so that order has to stay.
class Dialogs : public ControlsFixture {
protected:
    // A form made in code with an OK (default) and a Cancel button.
    TForm* NewDialog(const char* caption) {
        auto* f = new TForm(Application(), 0);
        f->SetCaption(caption);
        f->SetBorderStyle(bsDialog);
        f->SetPosition(poScreenCenter);
        // The size matters to the centring test, which calculates with 240 by 120; the zero origin
        // is replaced when the form is centred.
        f->SetBounds(0, 0, 240, 120);
        auto* ok = new TButton(f);
        ok->SetCaption("OK");
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        ok->SetBounds(40, 50, 75, 25);
        ok->SetParent(f);
        auto* cancel = new TButton(f);
        cancel->SetCaption("Cancel");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetBounds(125, 50, 75, 25);
        cancel->SetParent(f);
        return f;
    }
    // Keys queued before a modal run starts; its loop takes them.
    static void QueueKeys(std::initializer_list<UINT> keys) {
        // Keys are taken in the order given, so with nested loops the first ones go to the
        // innermost form.
        TGesture g;
        for (UINT k : keys) g.Key(k);
    }
};

TEST_F(Dialogs, NestedModalLoopsEndByEscapeAndEnter) {
    NewForm({0, 0, 300, 200});
    TForm* outer = NewDialog("Outer");
    TForm* inner = NewDialog("Inner");
    std::vector<std::string> log;
    TModalResult innerResult = mrNone;
    bool opened = false;
    outer->OnActivate = [&](TObject*) {
        // The handler can run again when the inner form closes, and does its work only once. The
        // flag also keeps the second ShowModal below from opening the inner form, which would take
        // the key meant for the outer one.
        if (opened) return;
        opened = true;
        log.push_back("outer shown");
        innerResult = inner->ShowModal();
        log.push_back("inner done");
    };
    // Escape reaches the inner form and gives mrCancel through its Cancel button; Return is left
    // for the outer form, whose default button gives mrOk.
    QueueKeys({VK_ESCAPE, VK_RETURN});
    const TModalResult outerResult = outer->ShowModal();
    EXPECT_EQ(innerResult, mrCancel);
    EXPECT_EQ(outerResult, mrOk);
    EXPECT_EQ(log, (std::vector<std::string>{"outer shown", "inner done"}));
    EXPECT_FALSE(outer->Visible());
    EXPECT_FALSE(inner->Visible());
    // A focused button takes Enter from the default one.
    auto* cancel = static_cast<TButton*>(outer->Controls(1));
    outer->SetActiveControl(cancel);
    QueueKeys({VK_RETURN});
    EXPECT_EQ(outer->ShowModal(), mrCancel);
}

// A program driving its forms headless through the driver, with no pump
// step of its own: the driver's pump is the application's, so the keys it
// types while a dialog is up reach the dialog keys.
TEST_F(Dialogs, TheDriversKeysReachTheDialogKeysWithoutAStepOfTheProgramsOwn) {
    SetPumpStep(nullptr);
    NewForm({0, 0, 300, 200});
    for (auto [key, result] : {std::pair{UINT(VK_ESCAPE), mrCancel}, std::pair{UINT(VK_RETURN), mrOk}}) {
        TForm* dlg = NewDialog("Driven");
        // The keys come once the dialog's loop runs, as from a user.
        TTimer timer(nullptr);
        timer.SetInterval(50);
        timer.OnTimer = [&, key = key](TObject*) {
            timer.SetEnabled(false);
            KeyDown(key);
            KeyUp(key);
        };
        EXPECT_EQ(dlg->ShowModal(), result) << key;
        delete dlg;
    }
}

TEST_F(Dialogs, ModalFormCentresAndDisablesTheOthers) {
    TForm* main = NewForm({100, 100, 500, 400});
    Application()->SetMainForm(main);
    TForm* dlg = NewDialog("Centred");
    dlg->SetPosition(poMainFormCenter);
    // Starts as true so that the check below fails if the handler never runs.
    bool mainEnabled = true;
    TRect shownAt;
    // Both values are read while the dialog is up, because the main form is enabled again once
    // ShowModal returns.
    dlg->OnActivate = [&](TObject*) {
        mainEnabled = IsWindowEnabled(main->Handle()) != FALSE;
        shownAt = dlg->BoundsRect();
    };
    QueueKeys({VK_ESCAPE});
    dlg->ShowModal();
    EXPECT_FALSE(mainEnabled);
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    // The main form is 400 by 300 at (100, 100), so the dialog's left is 100 + 80 = 180 and its
    // top 100 + 90 = 190, giving (180, 190)-(420, 310).
    EXPECT_EQ(shownAt, TRect(100 + (400 - 240) / 2, 100 + (300 - 120) / 2, 100 + (400 - 240) / 2 + 240,
                             100 + (300 - 120) / 2 + 120));
    // Designed forms keep their place.
    dlg->SetPosition(poDesigned);
    dlg->SetBounds(7, 9, 240, 120);
    // OnActivate is still set, so this second run overwrites shownAt with the designed place.
    QueueKeys({VK_ESCAPE});
    dlg->ShowModal();
    EXPECT_EQ(shownAt.TopLeft(), Point(7, 9));
    Application()->SetMainForm(nullptr);
}

TEST_F(Dialogs, StayOnTopAndCloseWithFree) {
    NewForm({0, 0, 300, 200});
    auto* top = new TForm(Application(), 0);
    top->SetFormStyle(fsStayOnTop);
    top->SetBounds(50, 50, 100, 80);
    top->Show();
    PumpUntilIdle();
    EXPECT_TRUE(GetWindowLongPtr(top->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // A normal form shown later stays beneath it.
    TForm* later = NewForm({40, 40, 200, 200}, clRed);
    // The point lies inside both forms, so red here would mean that the later form covers the
    // topmost one.
    const TPoint inside = top->ClientToScreen(Point(5, 5));
    EXPECT_EQ(SnapshotScreen().ColorAt(inside.X, inside.Y), ColorToRGB(clBtnFace));
    (void)later;

    bool destroyed = false;
    top->OnDestroy = [&](TObject*) { destroyed = true; };
    // With caFree, Close ends in the form's destruction, so top must not be used after the pump
    // has run.
    top->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    top->Close();
    PumpUntilIdle();
    EXPECT_TRUE(destroyed);
}

TEST_F(Dialogs, DialogUnitsFollowTheAverageCharacter) {
    TForm* f = NewForm({0, 0, 100, 100});
    f->Canvas()->Font()->SetName("DejaVu Sans");
    f->Canvas()->Font()->SetHeight(-11);
    const TPoint ave = GetAveCharSize(f->Canvas());
    SIZE letters{};
    // The 52 letters are measured as one string and the width divided as an integer, so the
    // average is rounded down.
    GetTextExtentPoint32(f->Canvas()->Handle(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    EXPECT_EQ(ave.X, letters.cx / 52);
    EXPECT_EQ(ave.Y, f->Canvas()->TextHeight("Wg"));
    // MulDiv rounds halves away from zero.
    EXPECT_EQ(DialogUnitsToPixelsX(50, {7, 13}), 88);
    // Horizontal units are quarters of the average width, vertical ones eighths of the height: 50
    // * 7 / 4 = 87.5 gives 88 above, and 14 * 13 / 8 = 22.75 gives 23 here.
    EXPECT_EQ(DialogUnitsToPixelsY(14, {7, 13}), 23);
    EXPECT_EQ(DialogUnitsToPixelsX(50, {0, 0}), 0);
    EXPECT_EQ(GetAveCharSize(nullptr), Point(0, 0));
}

TEST_F(Dialogs, MessageBoxButtonsAndResults) {
    NewForm({0, 0, 300, 200});
    struct Case {
        UINT Type;
        std::vector<UINT> Keys;
        int Result;
    };
    // A box with OK alone answers Escape with IDOK, while a Yes/No box has no answer for it.
    const Case cases[] = {
        {MB_OK | MB_ICONHAND, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL, {VK_RETURN}, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, {VK_ESCAPE}, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {VK_RETURN}, IDCANCEL},
        {MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
        // Space presses the focused button, the default one at first.
        {MB_YESNO | MB_DEFBUTTON2, {VK_SPACE}, IDNO},
        // Without Cancel, Escape does nothing; Enter then takes Yes.
        {MB_YESNO | MB_ICONEXCLAMATION, {VK_ESCAPE, VK_RETURN}, IDYES},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {VK_RETURN}, IDRETRY},
        {MB_RETRYCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
        // Tab moves to the next button, which Enter then chooses.
        {MB_YESNO, {VK_TAB, VK_RETURN}, IDNO},
    };
    for (const Case& c : cases) {
        TGesture g;
        for (UINT k : c.Keys) g.Key(k);
        EXPECT_EQ(MessageBox(nullptr, "Text of the box", "Caption", c.Type), c.Result) << std::hex << c.Type;
        // No box may outlive its call, or the next case could send its keys to the wrong window.
        EXPECT_EQ(FindWindow("TMessageForm", nullptr), nullptr);
    }
    // The application's box: its title as the caption, over the active form.
    Application()->SetTitle("The Title");
    String seen;
    TGesture().Key(VK_ESCAPE);
    Screen()->OnActiveFormChange = [&](TObject*) {
        if (Screen()->ActiveForm()) seen = Screen()->ActiveForm()->Caption();
    };
    EXPECT_EQ(Application()->MessageBox("Hello", "", MB_OKCANCEL), IDCANCEL);
    // The handler refers to a local variable, so it is removed before that goes out of scope.
    Screen()->OnActiveFormChange = nullptr;
    EXPECT_EQ(seen, "The Title");
}

TEST_F(Dialogs, HelpButtonAndHelpContext) {
    TForm* owner = NewForm({0, 0, 300, 200});
    int helps = 0;
    TWindowSubclass sub;
    // Counts the WM_HELP messages that the box sends to its owner, and passes every message on so
    // that the form still works as usual.
    sub.Install(owner->Handle(), [&](TMessage& m) {
        if (m.Msg == WM_HELP) ++helps;
        sub.CallPrevious(m);
    });
    // Help is the box's last button: Tab from OK reaches it; it leaves the box open.
    TGesture().Key(VK_TAB).Key(VK_SPACE).Key(VK_ESCAPE);
    // An empty caption reads "Error".
    String caption;
    Screen()->OnActiveFormChange = [&](TObject*) {
        TForm* active = Screen()->ActiveForm();
        // The owner is skipped because its own activation would overwrite the box's caption.
        if (active && active != owner) caption = active->Caption();
    };
    EXPECT_EQ(MessageBox(owner->Handle(), "Text", "", MB_OK | MB_HELP), IDOK);
    Screen()->OnActiveFormChange = nullptr;
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(helps, 1);
    EXPECT_TRUE(Application()->HelpContext(1234));
    EXPECT_EQ(Application()->HelpRequests(), std::vector<Integer>{1234});
}

// The box on a display with a user at it, who answers each wait for input.
class MessageBoxOnADisplay : public Dialogs {
protected:
    // The box on the screen, or null.
    static HWND Box() {
        HWND box = FindWindow("TMessageForm", nullptr);
        return box && IsWindowVisible(box) ? box : nullptr;
    }
    static void Key(UINT vk) {
        Desktop::InputKey(vk, true);
        Desktop::InputKey(vk, false);
    }
    // A click in the middle of the box's button with that caption.
    static void ClickButton(HWND box, const char* caption) {
        HWND button = FindWindowEx(box, nullptr, nullptr, caption);
        // A failed ASSERT leaves only this helper, not the test that called it; the box then gets
        // no click from this step.
        ASSERT_NE(button, nullptr) << caption;
        RECT r;
        GetWindowRect(button, &r);
        Desktop::InputMouseMove((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Desktop::InputMouseButton(ibLeft, true);
        Desktop::InputMouseButton(ibLeft, false);
    }
    // Runs MessageBox while the display answers each wait with the next step.
    int Run(HWND owner, UINT type, std::vector<std::function<void(HWND)>> steps) {
        // Counts the steps played. The display answers false when no box is visible or the steps
        // have run out, so a step always has a visible box to work on.
        size_t next = 0;
        SetPresenter(std::make_unique<TScriptedDisplay>([&] {
            HWND box = Box();
            if (!box || next == steps.size()) return false;
            seen.push_back(GetWindowTextString(box));
            steps[next++](box);
            return true;
        }));
        const int answer = MessageBox(owner, "Something went wrong.", "Title", type);
        // The display's callback refers to this call's locals, so it has to go before Run returns.
        SetPresenter(nullptr);
        // Fails if the box closed before all its steps were played.
        EXPECT_EQ(next, steps.size());
        return answer;
    }
    std::vector<String> seen; // the box's caption at each step
};

TEST_F(MessageBoxOnADisplay, ABoxWithoutCancelIgnoresEscapeAndTheCloseBoxAndTakesAClickOnItsButton) {
    const int answer = Run(nullptr, MB_YESNO | MB_ICONQUESTION, {
        [](HWND) { Key(VK_ESCAPE); },
        [](HWND box) { PostMessage(box, WM_CLOSE, 0, 0); Desktop::InputMouseMove(0, 0); },
        [](HWND box) { ClickButton(box, "&No"); },
    });
    EXPECT_EQ(answer, IDNO);
    // Three captions mean that the box was still open after Escape and after WM_CLOSE, so only the
    // click on No ended it.
    EXPECT_EQ(seen, (std::vector<String>{"Title", "Title", "Title"}));
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(MessageBoxOnADisplay, AnIconBeepsAsTheBoxOpens) {
    // Beeps are recorded across calls, so the list is emptied before each box.
    ClearMessageBeeps();
    EXPECT_EQ(Run(nullptr, MB_OK | MB_ICONEXCLAMATION, {[](HWND) { Key(VK_RETURN); }}), IDOK);
    EXPECT_EQ(MessageBeeps(), std::vector<UINT>{MB_ICONEXCLAMATION});
    ClearMessageBeeps();
    EXPECT_EQ(Run(nullptr, MB_OK, {[](HWND) { Key(VK_RETURN); }}), IDOK);
    EXPECT_TRUE(MessageBeeps().empty());
}

TEST_F(MessageBoxOnADisplay, TheOwnerIsDisabledWhileItShowsAndTheApplicationsEndClosesIt) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "KxBoxOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindowEx(0, "KxBoxOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    HWND child = CreateWindowEx(0, "KxBoxOwner", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, owner, nullptr,
                                nullptr, nullptr);
    bool disabled = false;
    // A child names its top-level window as the owner.
    const int answer = Run(child, MB_OKCANCEL, {[&](HWND box) {
        // Read during the step, as the owner is enabled again by the time Run returns.
        disabled = !IsWindowEnabled(owner);
        EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
        // The quit message ends the box without a button being chosen, which gives the answer 0.
        // The application must still see the quit afterwards, hence the check of Terminated.
        PostQuitMessage(3);
        Desktop::InputMouseMove(1, 1);
    }});
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(Application()->Terminated());
    // Destroying the owner destroys its child window as well.
    DestroyWindow(owner);
}

} // namespace
} // namespace kx::test
