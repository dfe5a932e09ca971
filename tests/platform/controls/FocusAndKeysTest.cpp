/*
 * Checks how focus and key presses travel through a form, from tab order and enter and exit events
 * to key preview, short cuts, message order and accelerators. Input is simulated with KeyDown,
 * KeyUp and Type, and the results are read from logs kept by the boxes, from event handlers or
 * from a message recorder. The first two tests share the layout made by Build; the others set up a
 * small form of their own. Focus is set and pending messages are pumped before keys are sent, so
 * that the input meets a settled form.
 */
#include "ControlsTestSupport.h"

#include "platform/testing/MessageRecorder.h"

namespace kx::test {
namespace {

// Build is a separate call and not part of SetUp, so tests with their own form do not get this one
// as well. The boxes write their focus changes to the shared log under the names given here.
class FocusAndKeys : public ControlsFixture {
protected:
    TLog log;
    TForm* form = nullptr;
    TPanelBox* a = nullptr;
    TPanelBox* b = nullptr;
    TPanelBox* c = nullptr;
    TPanelBox* noStop = nullptr;
    TPanelBox* disabled = nullptr;
    TPanelBox* group = nullptr;
    TPanelBox* inner = nullptr;

    void Build() {
        form = NewForm({100, 100, 400, 300}, RGB(255, 255, 255), false);
        a = new TPanelBox(form, form, {10, 10, 40, 40}, RGB(1, 1, 1), &log, "a");
        b = new TPanelBox(form, form, {50, 10, 80, 40}, RGB(1, 1, 1), &log, "b");
        noStop = new TPanelBox(form, form, {90, 10, 120, 40}, RGB(1, 1, 1), &log, "nostop");
        noStop->SetTabStop(false);
        disabled = new TPanelBox(form, form, {130, 10, 160, 40}, RGB(1, 1, 1), &log, "disabled");
        disabled->SetEnabled(false);
        group = new TPanelBox(form, form, {10, 60, 200, 150}, RGB(1, 1, 1), &log, "group");
        // The group is no tab stop itself, but its child is, so Tab has to pass through it to
        // reach inner.
        group->SetTabStop(false);
        inner = new TPanelBox(form, group, {10, 10, 40, 40}, RGB(1, 1, 1), &log, "inner");
        c = new TPanelBox(form, form, {170, 10, 200, 40}, RGB(1, 1, 1), &log, "c");
        // c comes first in the tab order, before a.
        c->SetTabOrder(0);
        // Shown only after the boxes and their tab order are in place, because showing the form
        // picks the first focus. The stops then run c, a, b, inner.
        form->Show();
        PumpUntilIdle();
    }

    // Asks the platform for the focused window and maps it back to a control, so tests can compare
    // the real focus with the form's ActiveControl.
    TWinControl* FocusedControl() { return FindControl(GetFocus()); }
};

TEST_F(FocusAndKeys, ShowingFocusesTheFirstTabStopAndTabWalksTheOrder) {
    Build();
    EXPECT_EQ(form->ActiveControl(), c);
    EXPECT_EQ(FocusedControl(), c);
    EXPECT_TRUE(c->Focused());
    EXPECT_EQ(Screen()->ActiveControl(), c);
    EXPECT_EQ(Screen()->ActiveForm(), form);

    // Starts from c, so five steps go through the four stops and show the wrap from inner back to
    // c.
    std::vector<TWinControl*> forward;
    for (int i = 0; i < 5; ++i) {
        KeyDown(VK_TAB);
        KeyUp(VK_TAB);
        forward.push_back(FocusedControl());
    }
    // Tab stops only, the disabled one skipped, containers entered.
    EXPECT_EQ(forward, (std::vector<TWinControl*>{a, b, inner, c, a}));

    std::vector<TWinControl*> backward;
    // Shift stays down for all three steps and is released after the loop. Starting from a, the
    // walk goes to c, wraps to inner and then reaches b.
    KeyDown(VK_SHIFT);
    for (int i = 0; i < 3; ++i) {
        KeyDown(VK_TAB);
        KeyUp(VK_TAB);
        backward.push_back(FocusedControl());
    }
    KeyUp(VK_SHIFT);
    EXPECT_EQ(backward, (std::vector<TWinControl*>{c, inner, b}));
    EXPECT_EQ(form->ActiveControl(), b);
}

TEST_F(FocusAndKeys, FocusChangesSendExitAndEnterAlongTheParentChain) {
    Build();
    // Drops the entries written while the form was shown, so the log starts with c focused.
    log.clear();
    inner->SetFocus();
    a->SetFocus();
    // Entering goes from the outside in, group before inner; leaving goes from the inside out. The
    // form contains both sides and gets no entry.
    EXPECT_EQ(log, (TLog{"blur c", "focus group", "focus inner", "blur inner", "blur group", "focus a"}));
    EXPECT_FALSE(disabled->CanFocus());
    EXPECT_THROW(disabled->SetFocus(), EInvalidOperation);
    // A click alone moves no focus: a control that wants it takes it.
    Click(100 + 60, 100 + 20);
    // The form starts at (100, 100), so the click falls on (60, 20), inside b, which spans 50 to
    // 80 and 10 to 40.
    EXPECT_EQ(FocusedControl(), a);
}

// Records what arrives and then passes it on to the base class. Downs holds key codes and Typed
// holds characters, so a test can tell at which stage a key was stopped.
class TKeyBox : public TPanelBox {
public:
    using TPanelBox::TPanelBox;
    String Typed;
    std::vector<Word> Downs;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override {
        Downs.push_back(Key);
        TPanelBox::KeyDown(Key, Shift);
    }
    void KeyPress(char& Key) override {
        Typed += Key;
        TPanelBox::KeyPress(Key);
    }
};

TEST_F(FocusAndKeys, KeysReachTheFocusedControlAfterThePreviewingForm) {
    TForm* f = NewForm({0, 0, 200, 200});
    auto* box = new TKeyBox(f, f, {10, 10, 50, 50}, RGB(1, 1, 1));
    box->SetFocus();
    PumpUntilIdle();
    Type("ab");
    EXPECT_EQ(box->Typed, "ab");

    // The form previews keys first and may swallow them.
    f->SetKeyPreview(true);
    f->OnKeyPress = [](TObject*, char& key) {
        if (key == 'x') key = 0;
    };
    std::vector<Word> formDowns;
    f->OnKeyDown = [&](TObject*, Word& key, TShiftState) { formDowns.push_back(key); };
    Type("xy");
    EXPECT_EQ(box->Typed, "aby");
    // Both keys are listed, although "x" never reached the box: key down comes before key press,
    // and only the latter sets the key to 0. The codes are those of the keys, so a typed "x" shows
    // as 'X'.
    EXPECT_EQ(formDowns, (std::vector<Word>{'X', 'Y'}));
}

TEST_F(FocusAndKeys, MenuShortCutsRunBeforeTheFocusedControlSeesTheKey) {
    TForm* f = NewForm({0, 0, 200, 200});
    auto* box = new TKeyBox(f, f, {10, 10, 50, 50}, RGB(1, 1, 1));
    auto* menu = new TMainMenu(f);
    auto* file = new TMenuItem(f);
    auto* save = new TMenuItem(f);
    file->SetCaption("&File");
    save->SetCaption("&Save");
    save->SetShortCut(TextToShortCut("Ctrl+S"));
    menu->Items()->Add(file);
    file->Add(save);
    f->SetMenu(menu);
    int saves = 0;
    save->OnClick = [&](TObject*) { ++saves; };
    box->SetFocus();
    PumpUntilIdle();

    // Control has to be down before S and up after it, or the key would not count as Ctrl+S.
    auto ctrlS = [&] {
        KeyDown(VK_CONTROL);
        KeyDown('S');
        KeyUp('S');
        KeyUp(VK_CONTROL);
    };
    ctrlS();
    EXPECT_EQ(saves, 1);
    // Only S is counted, since the box may also see the Control key itself.
    EXPECT_EQ(std::count(box->Downs.begin(), box->Downs.end(), Word('S')), 0);

    // OnShortCut sees the key first and can keep it from the menu.
    bool swallow = true;
    // Captures swallow by reference, so the same handler lets the key through once the flag is
    // cleared below.
    f->OnShortCut = [&](TWMKey& msg, bool& handled) { handled = swallow && msg.CharCode() == 'S'; };
    ctrlS();
    EXPECT_EQ(saves, 1);

    // A disabled item leaves the key to the control.
    swallow = false;
    save->SetEnabled(false);
    ctrlS();
    EXPECT_EQ(saves, 1);
    // The count was 0 before, so this one key down comes from the last press: neither the handler
    // nor the disabled item took it.
    EXPECT_EQ(std::count(box->Downs.begin(), box->Downs.end(), Word('S')), 1);

    // An action list of the form dispatches its short cuts too.
    auto* list = new TActionList(f);
    auto* action = new TAction(f);
    action->SetActionList(list);
    action->SetShortCut(TextToShortCut("F5"));
    int runs = 0;
    action->OnExecute = [&](TObject*) { ++runs; };
    // The action hangs on no menu item, so the form can reach its F5 only through this list.
    f->AddActionList(list);
    KeyDown(VK_F5);
    KeyUp(VK_F5);
    EXPECT_EQ(runs, 1);
}

TEST_F(FocusAndKeys, KeyMessagesReachTheControlAsNotificationsFirst) {
    TForm* f = NewForm({0, 0, 200, 200});
    auto* one = new TKeyBox(f, f, {10, 10, 50, 50}, RGB(1, 1, 1));
    auto* two = new TKeyBox(f, f, {60, 10, 100, 50}, RGB(1, 1, 1));
    one->SetFocus();
    PumpUntilIdle();
    // One recorder listens to both boxes, so messages to different windows end up in a single
    // order.
    TMessageRecorder rec;
    rec.Attach(one->Handle(), "one");
    rec.Attach(two->Handle(), "two");
    rec.Only({CN_KEYDOWN, WM_KEYDOWN, CN_CHAR, WM_CHAR, CN_KEYUP, WM_KEYUP, WM_KILLFOCUS, WM_SETFOCUS});
    Type("a");
    // In each pair the CN_ notification comes before the WM_ message it announces.
    EXPECT_EQ(rec.Ids(), (std::vector<UINT>{CN_KEYDOWN, WM_KEYDOWN, CN_CHAR, WM_CHAR, CN_KEYUP, WM_KEYUP}))
        << rec.Dump();
    rec.Clear();
    // Tab is taken as a dialog key: no WM_KEYDOWN and no WM_CHAR for it.
    KeyDown(VK_TAB);
    KeyUp(VK_TAB);
    // The focus moves while Tab is still down. The key down therefore goes to the first box and
    // the key up to the second, which the handle check below confirms.
    EXPECT_EQ(rec.Ids(), (std::vector<UINT>{CN_KEYDOWN, WM_KILLFOCUS, WM_SETFOCUS, CN_KEYUP, WM_KEYUP})) << rec.Dump();
    // ASSERT stops the test here if the count is wrong, so the index below stays in range.
    ASSERT_EQ(rec.Of(WM_KEYUP).size(), 1u);
    EXPECT_EQ(rec.Of(WM_KEYUP)[0].Hwnd, two->Handle());
    EXPECT_EQ(two->Typed, "");
}

// Counts how often a dialog character matches the accelerator in its caption, for instance F for
// "&Find".
class TAccelBox : public TPanelBox {
    KX_MESSAGE_MAP(TAccelBox, TPanelBox)
    using TPanelBox::TPanelBox;
    int Hits = 0;

protected:
    void CMDialogChar(TWMKey& Message) {
        if (IsAccel(Message.CharCode(), Caption())) {
            ++Hits;
            // A result of 1 reports the character as handled; without a match the result is left
            // as it was.
            Message.Result() = 1;
        }
    }
};

// Ties the message to its handler. CMDialogChar is not virtual, so without this entry it would not
// be called and Hits would stay 0.
KX_BEGIN_MESSAGE_MAP(TAccelBox)
KX_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
KX_END_MESSAGE_MAP

TEST_F(FocusAndKeys, AltAndALetterReachesTheControlWithThatAccelerator) {
    TForm* f = NewForm({0, 0, 200, 200});
    auto* open = new TAccelBox(f, f, {10, 10, 50, 50}, RGB(1, 1, 1));
    auto* find = new TAccelBox(f, f, {60, 10, 90, 50}, RGB(1, 1, 1));
    open->SetCaption("&Open");
    find->SetCaption("&Find");
    // The focus is on the other box on purpose: the accelerator has to reach a control that does
    // not have it.
    open->SetFocus();
    PumpUntilIdle();
    // Alt is held while F goes down and up, which makes F an accelerator and not typed text.
    KeyDown(VK_MENU);
    KeyDown('F');
    KeyUp('F');
    KeyUp(VK_MENU);
    EXPECT_EQ(find->Hits, 1);
    EXPECT_EQ(open->Hits, 0);
}

} // namespace
} // namespace kx::test
