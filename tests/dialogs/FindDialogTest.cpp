/*
 * Drives the modeless find and replace dialogs through queued keys and clicks, and checks their
 * windows, options, events and lifetime. The fixture makes one dialog of each kind, and their
 * handlers append each sender, and the options at that moment, to vectors that the tests read
 * afterwards. A test sets the component up, opens its window, sends input, pumps the message queue
 * until idle and only then looks at the results. The window is a separate form that exists from
 * opening to closing, so pointers to it or its controls must be fetched again after every opening.
 * Screen form counts include the fixture's main form: 1 means no dialog window is left, 2 means
 * one is open.
 */
#include <gtest/gtest.h>

#include "dialogs/WindowDialogTestSupport.h"
#include "dialogs/kxDialogs.h"
#include "forms/Norvane.h"
#include "platform/classes/TextForm.h"
#include "skindata/SkinDataResStr.h"

namespace kx::test {
namespace {

// gtest builds a new fixture for each test, so the vectors start empty, but within a test they
// keep growing until they are cleared.
class FindDialog : public DialogFixture {
protected:
    TkxSkinFindDialog* Find = nullptr;
    TkxSkinReplaceDialog* Repl = nullptr;
    std::vector<TObject*> Finds, Replaces, Closes;
    // Copies of the options taken inside the handlers, because a later click may change the
    // component's set before the test looks at it.
    std::vector<TkxFindOptions> OptionsAtReplace, OptionsAtFind;
    void SetUp() override {
        DialogFixture::SetUp();
        Find = new TkxSkinFindDialog(Application());
        Repl = new TkxSkinReplaceDialog(Application());
        // The cast gives both list entries one type, which the braced list needs to deduce its
        // element type; the replace dialog derives from the find dialog, so one loop serves both.
        for (TkxSkinFindDialog* d : {Find, static_cast<TkxSkinFindDialog*>(Repl)}) {
            // The dialog is captured by value: each handler goes on reading the options of its own
            // dialog after the loop variable has moved on.
            d->OnFind = [this, d](TObject* S) {
                Finds.push_back(S);
                OptionsAtFind.push_back(d->Options());
            };
            d->OnClose = [this](TObject* S) { Closes.push_back(S); };
        }
        Repl->OnReplace = [this](TObject* S) {
            Replaces.push_back(S);
            OptionsAtReplace.push_back(Repl->Options());
        };
    }
    // Execute returns while the window stays up, so the pump lets it settle before the form is
    // checked. The function returns void because the ASSERT macros need that; a failed one leaves
    // only this function, and the calling test runs on.
    static void Open(TkxSkinFindDialog* D) {
        ASSERT_TRUE(D->Execute());
        PumpUntilIdle();
        ASSERT_NE(D->Form(), nullptr);
    }
    // Needs an open window, as does Radio below, since both search the form's controls.
    static TkxSkinGroupBox* Direction(TkxSkinFindDialog* D) { return FirstOf<TkxSkinGroupBox>(D->Form()); }
    // Index 0 is Up and 1 is Down, as LayoutTable checks by caption. The index is not
    // range-checked.
    static TkxSkinCheckRadioBox* Radio(TkxSkinFindDialog* D, Integer Index) {
        return ControlsOf<TkxSkinCheckRadioBox>(Direction(D))[static_cast<size_t>(Index)];
    }
};

TEST_F(FindDialog, StartsAsPublished) {
    EXPECT_EQ(Find->Title(), "Find");
    EXPECT_EQ(Repl->Title(), "Replace");
    EXPECT_EQ(Find->Options(), TkxFindOptions{kxfrDown});
    // (-1, -1) stands for a centred window rather than a place on the screen;
    // PositionCentresPlacesAndFollowsTheWindow shows the effect.
    EXPECT_EQ(Find->Position(), Point(-1, -1));
    EXPECT_EQ(Find->AlphaBlendValue(), 200);
    EXPECT_EQ(Find->DefaultEditFont()->Name(), "Tahoma");
    EXPECT_TRUE(Find->FindText().empty());
    EXPECT_TRUE(Repl->ReplaceText().empty());
}

// A form file keeps Options only when they differ from [kxfrDown].
TEST_F(FindDialog, AFormFileStoresOptionsOnlyWhenTheyDiffer) {
    TForm* owner = new TForm(Application());
    owner->SetName("Owner");
    auto* d = new TkxSkinFindDialog(owner);
    d->SetName("Find1");
    // The set still equals the default here, so the property's name must be absent from the text
    // altogether.
    EXPECT_EQ(ComponentToText(owner).find("Options"), String::npos);
    d->SetOptions({kxfrDown, kxfrMatchCase});
    const String text = ComponentToText(owner);
    EXPECT_NE(text.find("Options = [kxfrDown, kxfrMatchCase]"), String::npos) << text;
    // The dialog belongs to this form and is freed with it, so it needs no delete of its own.
    delete owner;
}

// The two windows in pixels: what the replace window moves down and adds.
TEST_F(FindDialog, LayoutTable) {
    // BoxTop is the top shared by the whole-word box and the direction group, CloseTop that of the
    // Close button, and Below the space from the Close button's bottom edge to the end of the
    // client area.
    struct TCase {
        TkxSkinFindDialog* D;
        Integer BoxTop, CloseTop, Below;
        size_t Labels, Edits, Buttons;
    };
    // CloseTop follows from the button column, which starts at 15 in steps of 35: two buttons
    // stand at 15 and 50, four at 15, 50, 85 and 120. The second edit takes the row at 50, so the
    // boxes move down to 90.
    const TCase cases[] = {{Find, 50, 50, 45, 1, 1, 2}, {Repl, 90, 120, 20, 2, 2, 4}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.D->Title());
        c.D->SetFindText("abc");
        Open(c.D);
        TForm* f = c.D->Form();
        EXPECT_EQ(f->Caption(), c.D->Title());
        EXPECT_EQ(f->FormStyle(), fsStayOnTop);
        EXPECT_EQ(f->ClientWidth(), 380);
        const auto labels = ControlsOf<TkxSkinStdLabel>(f);
        const auto edits = ControlsOf<TkxSkinEdit>(f);
        const auto buttons = ControlsOf<TkxSkinButton>(f);
        ASSERT_EQ(labels.size(), c.Labels);
        ASSERT_EQ(edits.size(), c.Edits);
        ASSERT_EQ(buttons.size(), c.Buttons);
        // One index serves labels and edits because they come in pairs: the find text first, the
        // replacement text second.
        for (size_t i = 0; i < c.Labels; ++i) {
            EXPECT_EQ(labels[i]->Left(), 10);
            EXPECT_EQ(labels[i]->Top(), i == 0 ? 17 : 53);
            EXPECT_EQ(edits[i]->Left(), 80);
            EXPECT_EQ(edits[i]->Top(), i == 0 ? 15 : 50);
            EXPECT_EQ(edits[i]->Width(), 200);
            EXPECT_EQ(edits[i]->MaxLength(), 255);
        }
        EXPECT_EQ(labels[0]->Caption(), "Find what:");
        EXPECT_EQ(c.D->FEdit, edits[0]);
        EXPECT_EQ(c.D->FEdit->Text(), "abc");
        EXPECT_EQ(c.D->MatchWWOnlyCheckBox->BoundsRect().TopLeft(), Point(5, c.BoxTop));
        EXPECT_EQ(c.D->MatchWWOnlyCheckBox->Width(), 160);
        EXPECT_EQ(c.D->MatchWWOnlyCheckBox->Caption(), "Match whole word only");
        EXPECT_EQ(c.D->MatchCaseCheckBox->BoundsRect().TopLeft(), Point(5, c.BoxTop + 30));
        EXPECT_EQ(c.D->MatchCaseCheckBox->Caption(), "Match case");
        TkxSkinGroupBox* g = Direction(c.D);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->BoundsRect(), Bounds(160, c.BoxTop, 120, 55));
        EXPECT_EQ(g->Caption(), "Direction");
        const TRect r = g->GetSkinClientRect();
        // The radio boxes fill the group's skin client area, not its full bounds. Up starts at 5
        // and ends at half the client width; Down starts at 55, half the group's width of 120 less
        // 5.
        EXPECT_EQ(Radio(c.D, 0)->BoundsRect(), Bounds(5, r.Top + 2, r.Width() / 2 - 5, r.Height() - 2));
        EXPECT_EQ(Radio(c.D, 1)->BoundsRect(), Bounds(60 - 5, r.Top + 2, r.Width() / 2, r.Height() - 2));
        EXPECT_EQ(Radio(c.D, 0)->Caption(), "Up");
        EXPECT_EQ(Radio(c.D, 1)->Caption(), "Down");
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->Left(), 290);
            EXPECT_EQ(buttons[i]->Top(), Integer(15 + 35 * i));
            EXPECT_EQ(buttons[i]->Width(), 80);
        }
        // Close is last in the column in both windows, below whatever action buttons come before
        // it.
        EXPECT_EQ(buttons.back(), c.D->CloseButton);
        EXPECT_EQ(c.D->CloseButton->Top(), c.CloseTop);
        EXPECT_EQ(c.D->CloseButton->Caption(), "Close");
        EXPECT_TRUE(c.D->CloseButton->Cancel());
        EXPECT_EQ(c.D->FindButton->Caption(), "Find next");
        if (c.D == Repl) {
            EXPECT_EQ(c.D->ReplaceButton->Caption(), "Replace");
            EXPECT_EQ(c.D->ReplaceAllButton->Caption(), "Replace All");
            EXPECT_EQ(labels[1]->Caption(), "Replace with:");
        }
        // The height is derived from the Close button, so a skin that changes the button's height
        // changes the window too. For a button of height H the client height is 95 + H for find
        // and 140 + H for replace.
        EXPECT_EQ(f->ClientHeight(), c.D->CloseButton->Top() + c.D->CloseButton->Height() + c.Below);
        auto* nrv = OwnedBy<TkxNorvane>(f);
        ASSERT_NE(nrv, nullptr);
        EXPECT_FALSE(nrv->Sizeable());
        c.D->CloseDialog();
        PumpUntilIdle();
    }
}

// What each option does to the window, and what the window's boxes and
// buttons do to the options.
TEST_F(FindDialog, OptionsShowInTheWindow) {
    // The three Shown fields and GroupEnabled describe the controls' state; WholeWord, MatchCase
    // and Down say what is ticked or chosen.
    struct TCase {
        const char* Name;
        TkxFindOptions Options;
        bool WholeWordShown, MatchCaseShown, GroupShown, GroupEnabled, WholeWord, MatchCase, Down;
    };
    // A missing kxfrDown means Up, so the empty set selects the Up radio. Hiding and disabling the
    // direction are separate: a hidden group stays enabled and a disabled one stays visible. The
    // flags in the last row alter none of the states checked here and merely stay in the set.
    const TCase cases[] = {
        {"down, match case hidden", {kxfrDown, kxfrHideMatchCase}, true, false, true, true, false, false, true},
        {"up", {}, true, true, true, true, false, false, false},
        {"whole word hidden", {kxfrHideWholeWord}, false, true, true, true, false, false, false},
        {"direction hidden", {kxfrHideUpDown, kxfrDown}, true, true, false, true, false, false, true},
        {"direction disabled", {kxfrDisableUpDown}, true, true, true, false, false, false, false},
        {"ticked", {kxfrMatchCase, kxfrWholeWord, kxfrDown}, true, true, true, true, true, true, true},
        {"carried only", {kxfrFindNext, kxfrDisableMatchCase, kxfrDisableWholeWord}, true, true, true, true, false,
         false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set while no window is open; the previous case closed its own, so each window is built
        // from this row's options.
        Find->SetOptions(c.Options);
        Open(Find);
        EXPECT_EQ(Find->MatchWWOnlyCheckBox->Visible(), c.WholeWordShown);
        EXPECT_EQ(Find->MatchCaseCheckBox->Visible(), c.MatchCaseShown);
        EXPECT_EQ(Direction(Find)->Visible(), c.GroupShown);
        EXPECT_EQ(Direction(Find)->Enabled(), c.GroupEnabled);
        EXPECT_EQ(Find->MatchWWOnlyCheckBox->Checked(), c.WholeWord);
        EXPECT_EQ(Find->MatchCaseCheckBox->Checked(), c.MatchCase);
        EXPECT_EQ(Radio(Find, 0)->Checked(), !c.Down);
        EXPECT_EQ(Radio(Find, 1)->Checked(), c.Down);
        EXPECT_EQ(Find->Options(), c.Options) << "showing them changes nothing";
        Find->CloseDialog();
        PumpUntilIdle();
    }
}

TEST_F(FindDialog, TheWindowsControlsChangeTheOptionsAtOnce) {
    Find->SetOptions({kxfrDown, kxfrHideMatchCase});
    Open(Find);
    ClickControl(Radio(Find, 0));
    PumpUntilIdle();
    // Choosing Up removes kxfrDown and adds nothing, and the hide flag survives the change.
    EXPECT_EQ(Find->Options(), TkxFindOptions{kxfrHideMatchCase});
    ClickControl(Radio(Find, 1));
    ClickControl(Find->MatchWWOnlyCheckBox);
    PumpUntilIdle();
    EXPECT_EQ(Find->Options(), (TkxFindOptions{kxfrDown, kxfrHideMatchCase, kxfrWholeWord}));
    ClickControl(Find->MatchWWOnlyCheckBox);
    PumpUntilIdle();
    EXPECT_EQ(Find->Options(), (TkxFindOptions{kxfrDown, kxfrHideMatchCase}));
    Find->CloseDialog();
    PumpUntilIdle();
    // The match case box was hidden in the first window, so a second one without the hide flag is
    // needed to click it.
    Find->SetOptions({});
    Open(Find);
    ClickControl(Find->MatchCaseCheckBox);
    PumpUntilIdle();
    EXPECT_EQ(Find->Options(), TkxFindOptions{kxfrMatchCase});
}

// Typing into the empty edit enables the actions; emptying it disables them.
TEST_F(FindDialog, TheSearchTextEnablesTheActions) {
    for (TkxSkinFindDialog* d : {Find, static_cast<TkxSkinFindDialog*>(Repl)}) {
        SCOPED_TRACE(d->Title());
        Open(d);
        std::vector<TkxSkinButton*> actions{d->FindButton};
        if (d == Repl) actions = {d->FindButton, d->ReplaceButton, d->ReplaceAllButton};
        for (auto* b : actions) EXPECT_FALSE(b->Enabled());
        EXPECT_TRUE(d->CloseButton->Enabled());
        // No click comes first: a new window has the focus in its search edit, so the typed text
        // lands there.
        Type("ab");
        PumpUntilIdle();
        EXPECT_EQ(d->FindText(), "ab");
        for (auto* b : actions) EXPECT_TRUE(b->Enabled());
        // One backspace for each of the two letters; the actions go off again only when the text
        // is empty.
        Key(VK_BACK);
        Key(VK_BACK);
        PumpUntilIdle();
        EXPECT_EQ(d->FindText(), "");
        for (auto* b : actions) EXPECT_FALSE(b->Enabled());
        d->CloseDialog();
        PumpUntilIdle();
    }
}

TEST_F(FindDialog, EnterAsksForTheNextMatchFromEitherEditEvenWithoutText) {
    Open(Find);
    // The search text is empty, so the Find button is disabled at this point, yet Enter still
    // raises OnFind.
    Key(VK_RETURN);
    PumpUntilIdle();
    ASSERT_EQ(Finds.size(), 1u);
    EXPECT_EQ(Finds[0], Find);
    // The find window stays open behind this one, and both dialogs append to the same vector,
    // hence the count of 2 further down.
    Open(Repl);
    Repl->FReplaceEdit->SetFocus();
    Type("new");
    Key(VK_RETURN);
    PumpUntilIdle();
    EXPECT_EQ(Repl->ReplaceText(), "new");
    ASSERT_EQ(Finds.size(), 2u);
    EXPECT_EQ(Finds[1], Repl);
    EXPECT_TRUE(Replaces.empty());
}

// The order of clicks matters: Find is pressed between the two replace actions to show that the
// mark left by Replace is still there, and Replace All then shows that its own mark takes the
// place of the earlier one instead of joining it.
TEST_F(FindDialog, ReplaceAndReplaceAllMarkTheirOptionBeforeOnReplace) {
    Repl->SetFindText("old");
    Open(Repl);
    ClickControl(Repl->ReplaceButton);
    PumpUntilIdle();
    ClickControl(Repl->FindButton);
    PumpUntilIdle();
    ClickControl(Repl->ReplaceAllButton);
    PumpUntilIdle();
    ASSERT_EQ(OptionsAtReplace.size(), 2u);
    EXPECT_EQ(OptionsAtReplace[0], (TkxFindOptions{kxfrDown, kxfrReplace}));
    EXPECT_EQ(OptionsAtReplace[1], (TkxFindOptions{kxfrDown, kxfrReplaceAll}));
    ASSERT_EQ(OptionsAtFind.size(), 1u);
    EXPECT_TRUE(OptionsAtFind[0].Contains(kxfrReplace)) << "Find leaves the replace marks alone";
    EXPECT_EQ(Replaces, (std::vector<TObject*>{Repl, Repl}));
}

TEST_F(FindDialog, PositionCentresPlacesAndFollowsTheWindow) {
    Open(Find);
    const TRect work = Screen()->WorkAreaRect();
    TForm* f = Find->Form();
    // The tolerance of 1 allows for the halves being rounded by integer division.
    EXPECT_NEAR(f->Left() + f->Width() / 2, (work.Left + work.Right) / 2, 1);
    Find->CloseDialog();
    PumpUntilIdle();
    // Centring is not written back: the component keeps (-1, -1), so its next window would be
    // centred again.
    EXPECT_EQ(Find->Position(), Point(-1, -1));

    Find->SetPosition({100, 50});
    Open(Find);
    f = Find->Form();
    EXPECT_EQ(f->BoundsRect().TopLeft(), Point(100, 50));
    // Moves the window itself, as a user's drag would; while it is open, Left and Top report the
    // window's place and not the stored 100 and 50.
    f->SetBounds(140, 90, f->Width(), f->Height());
    EXPECT_EQ(Find->Left(), 140);
    EXPECT_EQ(Find->Top(), 90);
    Find->SetLeft(30);
    // Setting Left moves the open window at once and keeps the top it was moved to, 90, not the 50
    // set before opening.
    EXPECT_EQ(f->BoundsRect().TopLeft(), Point(30, 90));
    Find->CloseDialog();
    PumpUntilIdle();
    EXPECT_EQ(Find->Position(), Point(30, 90)) << "the last SetPosition, not the window's last place";
}

// Every close raises OnClose once with the closing window; the component
// forgets the window, which frees itself, and Execute opens a new one.
TEST_F(FindDialog, EveryCloseRaisesOnCloseOnceAndForgetsTheWindow) {
    // Close starts one way of closing and may return before it is done: the posted WM_CLOSE, for
    // one, is handled only in the pump that follows.
    struct TCase {
        const char* Name;
        std::function<void(TkxSkinFindDialog*)> Close;
    };
    const TCase cases[] = {
        {"close button", [](TkxSkinFindDialog* d) { ClickControl(d->CloseButton); }},
        {"escape", [](TkxSkinFindDialog*) { Key(VK_ESCAPE); }},
        {"close message", [](TkxSkinFindDialog* d) { PostMessage(d->Form()->Handle(), WM_CLOSE, 0, 0); }},
        {"CloseDialog", [](TkxSkinFindDialog* d) { d->CloseDialog(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Closes.clear();
        Open(Repl);
        // Kept for comparing addresses only; after the pump the form is gone and must not be
        // dereferenced.
        TForm* f = Repl->Form();
        c.Close(Repl);
        PumpUntilIdle();
        EXPECT_EQ(Repl->Form(), nullptr);
        EXPECT_EQ(Repl->FEdit, nullptr);
        // The sender of OnClose is the window, unlike OnFind and OnReplace, which pass the
        // component.
        EXPECT_EQ(Closes, std::vector<TObject*>{f});
        EXPECT_EQ(Screen()->FormCount(), 1);
    }
}

TEST_F(FindDialog, ASecondExecuteLeavesTheOpenWindowAlone) {
    Find->SetPosition({20, 30});
    Open(Find);
    TForm* f = Find->Form();
    // Takes the focus away from the dialog, so that the second Execute runs while another window
    // is active.
    Main->SetFocus();
    PumpUntilIdle();
    Find->SetFindText("later");
    // False means no new window was opened; the form pointer, place and form count below confirm
    // that the first one is still in use.
    EXPECT_FALSE(Find->Execute());
    PumpUntilIdle();
    EXPECT_EQ(Find->Form(), f);
    EXPECT_EQ(f->BoundsRect().TopLeft(), Point(20, 30));
    EXPECT_EQ(Find->FEdit->Text(), "") << "the text set meanwhile waits for the next window";
    EXPECT_EQ(Screen()->FormCount(), 2);
}

TEST_F(FindDialog, CloseDialogWithoutAWindowDoesNothing) {
    Find->CloseDialog();
    PumpUntilIdle();
    EXPECT_TRUE(Closes.empty());
    EXPECT_EQ(Screen()->FormCount(), 1);
}

// The open window's handlers refer to the component: freed first, the
// component takes the window with it and nothing reaches it afterwards.
TEST_F(FindDialog, FreedWhileOpenTheComponentTakesItsWindowAlong) {
    Open(Repl);
    // The handle is saved first because the component, the only way to the form here, is about to
    // be deleted.
    const HWND h = Repl->Form()->Handle();
    // Input queued for the window before it goes.
    Type("x");
    delete Repl;
    Repl = nullptr;
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(Screen()->FormCount(), 1);
    // Freeing the component is not a close in the sense of OnClose, so no event is raised.
    EXPECT_TRUE(Closes.empty());
}

// The application may free the component from its own event handlers.
TEST_F(FindDialog, FreedFromItsOwnEventsNothingTouchesItAfterwards) {
    // Without a search text the Find button would be disabled and the click below would not raise
    // OnFind.
    Find->SetFindText("x");
    Find->OnFind = [this](TObject*) {
        delete Find;
        Find = nullptr;
    };
    Open(Find);
    ClickControl(Find->FindButton);
    PumpUntilIdle();
    EXPECT_EQ(Find, nullptr);
    EXPECT_EQ(Screen()->FormCount(), 1);
    Repl->OnClose = [this](TObject*) {
        delete Repl;
        Repl = nullptr;
    };
    // The second half does the same from OnClose, where the window is already on its way out when
    // its component is deleted.
    Open(Repl);
    Key(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_EQ(Repl, nullptr);
    EXPECT_EQ(Screen()->FormCount(), 1);
}

TEST_F(FindDialog, AWindowFreedByOthersIsForgotten) {
    Open(Find);
    // Deletes the form without going through the component, whose pointers to the form and its
    // controls must be null at once, with no pumping in between.
    delete Find->Form();
    EXPECT_EQ(Find->Form(), nullptr);
    EXPECT_EQ(Find->FindButton, nullptr);
    // With the window forgotten this has nothing to close, and the opening after it shows that the
    // component is still usable.
    Find->CloseDialog();
    Open(Find);
}

// An exception raised while the window is built or shown frees it and
// reaches the caller; the texts and options stay as they were.
TEST_F(FindDialog, AnExceptionWhileOpeningFreesTheWindowAndPassesOn) {
    TExceptionsPassOn passOn;
    Find->SetFindText("kept");
    Find->SetOptions({kxfrMatchCase});
    // Once: freeing the window activates the main form again.
    bool thrown = false;
    // The exchange returns the old value while setting the flag: the first activation finds false
    // and throws, later ones find true and return.
    Screen()->OnActiveFormChange = [&thrown](TObject*) {
        if (std::exchange(thrown, true)) return;
        throw Exception("no focus");
    };
    EXPECT_THROW(Find->Execute(), Exception);
    // The handler refers to a local variable of this test, so it must be removed before the test
    // ends.
    Screen()->OnActiveFormChange = nullptr;
    EXPECT_EQ(Find->Form(), nullptr);
    PumpUntilIdle();
    EXPECT_EQ(Screen()->FormCount(), 1);
    EXPECT_EQ(Find->FindText(), "kept");
    EXPECT_EQ(Find->Options(), TkxFindOptions{kxfrMatchCase});
    // A failed opening leaves nothing behind that would block the next one.
    Open(Find);
}

TEST_F(FindDialog, TextsComeFromTheResourceStrings) {
    auto* sd = NewSkin(Application());
    auto* rs = new TkxResourceStrData(Application());
    // The list is emptied so that it holds just the two keys added below, which makes every other
    // key a missing one.
    rs->ResStrings()->Clear();
    rs->ResStrings()->Add("FIND_NEXT=Next one");
    rs->ResStrings()->Add("FIND_DIRECTIONUP=Upwards");
    sd->SetResourceStrData(rs);
    Repl->SetCtrlSkinData(sd);
    Open(Repl);
    EXPECT_EQ(Repl->FindButton->Caption(), "Next one");
    EXPECT_EQ(Radio(Repl, 0)->Caption(), "Upwards");
    // A missing key gives an empty caption; the built-in English text is not used once resource
    // strings are attached.
    EXPECT_EQ(Repl->ReplaceAllButton->Caption(), "") << "a key the strings lack";
    EXPECT_EQ(Repl->FEdit->SkinData(), sd);
}

} // namespace
} // namespace kx::test
