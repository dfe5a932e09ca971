// The skinned combo box and its drop-down list through the input pipeline:
// selection and text, the drop-down's placement, fade and closing paths,
// the keys and wheel, type-ahead, the inner edit and the closed look.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/RangeTestSupport.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"
#include "platform/win/Desktop.h"
#include "system/KXUtilsSystem.h"

namespace kx::test {
namespace {

// Drives a skinned combo box on a form with simulated mouse, key and wheel input, then compares
// its index, text, event counts, windows and pixels with expected values. The fixture builds one
// combo box of 20 items whose handlers add to shared counters, and a derived fixture also records
// the opacity of the drop-down window. Input and repaints are queued, so a test pumps the messages
// before it reads a result, and it zeroes a counter when earlier setup has already raised it.
// Tests of the picture look attach a skin built on the spot and detach it before they end.
class SkinComboBox : public RangeFixture {
public:
    // Public, like Stage(), because the closing lambdas reach them through a plain SkinComboBox
    // pointer, and C++ does not let a derived test class use protected members that way. Tests
    // that free the combo box set this to null.
    TkxSkinComboBox* C = nullptr;
    TForm* Stage() const { return Form; }

protected:
    // Raised by the handlers that NewCombo installs: Clicks by OnClick, TextChanges by OnChange,
    // CloseUps by OnCloseUp. SetItemIndex counts as a click too, so a test that chooses an item
    // first must zero Clicks before it measures.
    int Clicks = 0, Changes = 0, CloseUps = 0, TextChanges = 0;

    void SetUp() override {
        // The base must run first, since NewCombo needs its Form as owner and parent.
        RangeFixture::SetUp();
        C = NewCombo(20);
    }
    TkxSkinComboBox* NewCombo(Integer items, Integer x = 10, Integer y = 10) {
        auto* c = new TkxSkinComboBox(Form);
        c->SetParent(Form);
        c->SetBounds(x, y, 120, 20);
        // The items go in before the handlers are assigned, so filling the list cannot touch the
        // counters.
        for (Integer i = 0; i < items; ++i) c->Items()->Add("item " + std::to_string(i));
        c->OnClick = [this](TObject*) { ++Clicks; };
        c->OnChange = [this](TObject*) { ++TextChanges; };
        c->OnCloseUp = [this](TObject*) { ++CloseUps; };
        PumpUntilIdle();
        return c;
    }
    static TRect WorkArea() {
        // The work area is the screen without the taskbar, the space the drop-down has to fit
        // into.
        RECT r{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
        return r;
    }
    // The drop-down is a popup window with the real list inside it. Row rectangles are in the
    // inner list's coordinates, so they have to be converted through this control and not through
    // the popup.
    TkxListBox* Rows() const { return C->ListBox()->ListBox; }
    // A point of row Index of the open drop-down, on the screen.
    TPoint RowOnScreen(Integer Index) const {
        // The point lies 5 and 3 pixels inside the row's top left corner, clear of the border with
        // the row above.
        const TRect r = Rows()->ItemRect(Index);
        return Rows()->ClientToScreen(Point(r.Left + 5, r.Top + 3));
    }
    // Leaves the mouse button held down, so the caller decides where to release it. The move is
    // pumped before the press so that the combo box has seen the pointer arrive over its button.
    void PressButton() {
        MoveTo(C, C->Width() - 5, 10);
        PumpUntilIdle();
        Press();
        PumpUntilIdle();
    }
};

// ---------------------------------------------------------------------------
// Selection and text

TEST_F(SkinComboBox, SettingTheIndexSetsTheTextAndFiresClickAndOnlyAValidIndexChangesTheText) {
    C->SetItemIndex(3);
    EXPECT_EQ(C->Text(), "item 3");
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(TextChanges, 1);
    // No item has index -1, so the old text stays and OnChange is silent, yet OnClick still fires:
    // Clicks goes from 1 to 2 while TextChanges stays at 1.
    C->SetItemIndex(-1);
    EXPECT_EQ(C->Text(), "item 3");
    EXPECT_EQ(Clicks, 2);
    EXPECT_EQ(TextChanges, 1);
}

TEST_F(SkinComboBox, ADropDownCountBelowOneIsIgnored) {
    // The setter drops these values instead of clamping them to 1, so the default of 8 survives
    // both.
    for (Integer v : {0, -3}) {
        C->SetDropDownCount(v);
        EXPECT_EQ(C->DropDownCount(), 8);
    }
    C->SetDropDownCount(5);
    EXPECT_EQ(C->DropDownCount(), 5);
}

// ---------------------------------------------------------------------------
// Drop-down: placement and closing

TEST_F(SkinComboBox, TheDropDownOpensBelowOrAboveAndStaysInsideTheWorkArea) {
    const TRect wa = WorkArea();
    // The box is 20 high and 120 wide. At wa.Bottom - 30 it leaves 10 pixels below it, too few for
    // eight rows, so the list must open above. At wa.Right - 60 half of its width is past the
    // edge, so the list must move left.
    struct Case {
        const char* Name;
        TPoint At; // screen position of the combo box
        bool Above;
    } cases[] = {
        {"room below", Point(100, 100), false},
        {"at the bottom edge", Point(100, wa.Bottom - 30), true},
        {"at the right edge", Point(wa.Right - 60, 100), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // The combo box sits at (10, 10) in the form, so the form is placed 10 less each way.
        Form->SetBounds(k.At.X - 10, k.At.Y - 10, 400, 300);
        PumpUntilIdle();
        C->DropDown();
        PumpUntilIdle();
        TkxPopupListBox* l = C->ListBox();
        ASSERT_TRUE(C->IsPopupVisible());
        RECT r{};
        GetWindowRect(l->Handle(), &r);
        // The box's measured position is used, so the check holds even if the form's client area
        // does not start exactly at its bounds.
        const TPoint o = C->ClientToScreen(Point(0, 0));
        EXPECT_EQ(r.Bottom - r.Top, l->CalcHeight(8));
        EXPECT_EQ(r.Top, k.Above ? o.Y - l->Height() : o.Y + C->Height());
        EXPECT_LE(r.Right, wa.Right);
        EXPECT_GE(r.Left, wa.Left);
        C->CloseUp(false);
    }
}

// Each case chooses item 2, opens the list with Alt+Down, moves the highlight to row 6 and then
// closes. A cancelling path must bring the index back to 2, while an accepting one keeps 6 and
// takes its text.
TEST_F(SkinComboBox, EveryClosingPathHidesTheDropDownAndOnlyTheAcceptingOnesTakeTheItem) {
    struct Case {
        const char* Name;
        std::function<void(SkinComboBox*)> Close;
        bool Takes;
    } cases[] = {
        {"Escape", [](SkinComboBox*) { KeyDown(VK_ESCAPE), KeyUp(VK_ESCAPE); }, false},
        {"Enter", [](SkinComboBox*) { KeyDown(VK_RETURN), KeyUp(VK_RETURN); }, true},
        {"cancel mode", [](SkinComboBox* t) { t->C->Perform(CM_CANCELMODE, 0, 0); }, false},
        {"focus lost", [](SkinComboBox* t) { SetFocus(t->Stage()->Handle()); }, false},
        {"click outside", [](SkinComboBox*) { Click(kFormX + 390, kFormY + 290); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        C->SetItemIndex(2);
        C->SetFocus();
        PumpUntilIdle();
        KeyDown(VK_MENU);
        KeyDown(VK_DOWN);
        KeyUp(VK_DOWN);
        KeyUp(VK_MENU);
        PumpUntilIdle();
        ASSERT_TRUE(C->IsPopupVisible());
        // Moving the highlight in the open list leaves the choice alone.
        const TPoint row = RowOnScreen(6);
        Move(row.X, row.Y);
        PumpUntilIdle();
        ASSERT_EQ(C->ListBox()->ItemIndex(), 6);
        // While the list is open the combo box's index follows the highlight, and only the text
        // still shows the old choice. Code that needs the accepted item must not read ItemIndex at
        // this stage.
        EXPECT_EQ(C->ItemIndex(), 6);
        EXPECT_EQ(C->Text(), "item 2");
        // Cleared here because SetItemIndex(2) above has already fired OnClick.
        Clicks = CloseUps = 0;
        k.Close(this);
        PumpUntilIdle();
        EXPECT_FALSE(C->IsPopupVisible());
        EXPECT_FALSE(C->FDropDown);
        // OnCloseUp reports an accepted item, not the closing itself, so the cancelling paths
        // leave the count at 0.
        EXPECT_EQ(CloseUps, k.Takes ? 1 : 0);
        EXPECT_EQ(C->ItemIndex(), k.Takes ? 6 : 2);
        EXPECT_EQ(C->Text(), k.Takes ? "item 6" : "item 2");
    }
}

TEST_F(SkinComboBox, APressOnTheButtonOpensAndAReleaseOnARowTakesIt) {
    // This press and release happen on the button, not on a row, so they only open the list. The
    // choice needs a second press and release on the row itself.
    PressButton();
    Release();
    PumpUntilIdle();
    ASSERT_TRUE(C->IsPopupVisible()) << "a release without entering the rows leaves it open";
    const TPoint p = RowOnScreen(4);
    Move(p.X, p.Y);
    Press();
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 4);
    EXPECT_EQ(C->Text(), "item 4");
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(CloseUps, 1);
}

// A quick click on a row and a move away arrive together: the release is
// judged where it happened, not where the pointer has gone since.
TEST_F(SkinComboBox, AClickOnARowTakesItThoughThePointerLeavesBeforeTheReleaseIsHandled) {
    PressButton();
    Release();
    PumpUntilIdle();
    ASSERT_TRUE(C->IsPopupVisible());
    const TPoint p = RowOnScreen(4);
    Move(p.X, p.Y);
    PumpUntilIdle();
    // Queued as one burst, as a window system hands them over.
    Desktop::InputMouseButton(ibLeft, true);
    Desktop::InputMouseButton(ibLeft, false);
    // When the pump delivers the release, the pointer is already out here. A handler that asked
    // for the current position would miss row 4.
    Desktop::InputMouseMove(kFormX + 390, kFormY + 290);
    PumpUntilIdle();
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 4);
    EXPECT_EQ(C->Text(), "item 4");
    EXPECT_EQ(CloseUps, 1);
}

TEST_F(SkinComboBox, DraggingThroughTheRowsAndReleasingBelowRestoresTheChoice) {
    C->SetItemIndex(1);
    Clicks = 0;
    PressButton();
    // The button has been held since PressButton, so this is a drag from the button into the rows,
    // and the highlight follows it.
    const TPoint p = RowOnScreen(3);
    Move(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_EQ(C->ListBox()->ItemIndex(), 3);
    RECT r{};
    GetWindowRect(C->ListBox()->Handle(), &r);
    // The point is beyond both the right and the bottom edge of the whole popup. A release there
    // cancels: item 1 comes back and OnCloseUp does not fire.
    Move(r.Right + 40, r.Bottom + 40);
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 1);
    EXPECT_EQ(CloseUps, 0);
}

TEST_F(SkinComboBox, HoldingBelowTheRowsScrollsTheSelectionEvery25MsToTheLast) {
    PressButton();
    const TPoint p = RowOnScreen(2);
    Move(p.X, p.Y);
    PumpUntilIdle();
    const Integer start = C->ListBox()->ItemIndex();
    RECT r{};
    // Measures the inner list, not the popup around it, because scrolling starts below the rows.
    GetWindowRect(Rows()->Handle(), &r);
    Move(p.X, r.Bottom + 5);
    PumpUntilIdle();
    // The move below the rows may itself change the selection, so the steps are counted from the
    // index found after it and not from row 2.
    const Integer below = C->ListBox()->ItemIndex();
    Advance(25);
    EXPECT_EQ(C->ListBox()->ItemIndex(), below + 1);
    // Two more periods of 25 ms make three steps in total. The 2000 ms that follow are 80 periods,
    // far more than the rows left, so they show that the selection stops at 19, the last of 20
    // items.
    Advance(50);
    EXPECT_EQ(C->ListBox()->ItemIndex(), below + 3);
    Advance(2000);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 19);
    EXPECT_GE(below, start);
    Release();
    PumpUntilIdle();
}

// ---------------------------------------------------------------------------
// Keys, wheel and type-ahead in the fixed style

TEST_F(SkinComboBox, PageKeysMoveByTheDropDownCountPlusAndMinusOne) {
    // With the default count of 8, Page Down moves 8 - 1 = 7 rows and Page Up 8 + 1 = 9. So 0 goes
    // to 7 and 15 to 6, while 5 - 9 = -4 is held at 0 and 15 + 7 = 22 at 19.
    struct Case {
        Integer From;
        UINT Key;
        Integer To;
    } cases[] = {{0, VK_NEXT, 7}, {15, VK_PRIOR, 6}, {5, VK_PRIOR, 0}, {15, VK_NEXT, 19}};
    C->SetFocus();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.From);
        C->SetItemIndex(k.From);
        KeyDown(k.Key);
        KeyUp(k.Key);
        PumpUntilIdle();
        EXPECT_EQ(C->ItemIndex(), k.To);
    }
}

TEST_F(SkinComboBox, TheWheelChangesTheChoiceWhenClosedAndOnlyTheHighlightWhenOpen) {
    C->SetItemIndex(5);
    C->SetFocus();
    Clicks = 0;
    MoveTo(C, 20, 10);
    Wheel(-120);
    PumpUntilIdle();
    EXPECT_EQ(C->ItemIndex(), 6);
    EXPECT_EQ(C->Text(), "item 6");
    EXPECT_EQ(Clicks, 1);
    C->DropDown();
    PumpUntilIdle();
    // The pointer rests on the closed part, not on the list, and the wheel still moves the open
    // list's highlight from 6 to 7. Text and click count wait until an item is accepted.
    MoveTo(C, 20, 10);
    Wheel(-120);
    PumpUntilIdle();
    EXPECT_EQ(C->ListBox()->ItemIndex(), 7);
    EXPECT_EQ(C->Text(), "item 6");
    EXPECT_EQ(Clicks, 1);
    C->CloseUp(false);
}

TEST_F(SkinComboBox, TypeAheadJoinsKeysWithinHalfASecond) {
    C->Items()->Clear();
    for (const char* s : {"apple", "banana", "berry", "cherry", "egg"}) C->Items()->Add(s);
    C->SetFocus();
    PumpUntilIdle();
    Type("be");
    PumpUntilIdle();
    EXPECT_EQ(C->Text(), "berry");
    // 600 ms is past the half second, so the next key starts a new search. From berry the lone b
    // goes on past cherry and egg, wraps round and stops at banana.
    Advance(600);
    Type("b");
    PumpUntilIdle();
    EXPECT_EQ(C->Text(), "banana") << "a lone letter searches on from the current item";
    // Without this pause the e would join the b before it, and "be" would find berry instead of
    // egg.
    Advance(600);
    Type("e");
    PumpUntilIdle();
    EXPECT_EQ(C->Text(), "egg");
}

// ---------------------------------------------------------------------------
// The drop-down window's opacity

class SkinComboBoxFade : public SkinComboBox {
protected:
    std::vector<Integer> Alphas;
    void Record() {
        // The callback can run more than once at the same opacity, so a value is stored only when
        // it differs from the last one. HandleAllocated is asked before Handle, so a list that has
        // no window yet is passed over.
        Desktop::SetDamageCallback([this] {
            HWND h = C->ListBox()->HandleAllocated() ? C->ListBox()->Handle() : nullptr;
            BYTE a = 0;
            if (h && IsWindowVisible(h) && GetLayeredWindowAttributes(h, nullptr, &a, nullptr) &&
                (Alphas.empty() || Alphas.back() != a))
                Alphas.push_back(a);
        });
    }
    void TearDown() override {
        // The callback captures this fixture, so it has to go before the base tears down what it
        // reads.
        Desktop::SetDamageCallback(nullptr);
        SkinComboBox::TearDown();
    }
    static std::vector<Integer> Fade(Integer target) {
        std::vector<Integer> v;
        // For 200 the step is 200 / 15 = 13, giving 0, 13 and so on to 195, then 200. For 10 the
        // division gives 0, and the lower limit of 1 keeps the loop moving. The loop stops short
        // of the target, so 255 with step 17 ends in 238, 255 and does not repeat the last value.
        const Integer step = std::max<Integer>(1, target / 15);
        for (Integer a = 0; a < target; a += step) v.push_back(a);
        v.push_back(target);
        return v;
    }
};

TEST_F(SkinComboBoxFade, AnAnimatedDropDownFadesInFromZeroInStepsOfAFifteenth) {
    if (!CheckW2KWXP()) GTEST_SKIP();
    C->SetListBoxAlphaBlend(true);
    C->SetListBoxAlphaBlendAnimation(true);
    for (Integer target : {200, 255, 10}) {
        SCOPED_TRACE(target);
        C->SetListBoxAlphaBlendValue(static_cast<Byte>(target));
        Alphas.clear();
        Record();
        // The fade runs to its end inside this call, so the recorder can be removed straight
        // afterwards and the list compared without pumping.
        C->DropDown();
        Desktop::SetDamageCallback(nullptr);
        EXPECT_EQ(Alphas, Fade(target));
        C->CloseUp(false);
        PumpUntilIdle();
    }
}

TEST_F(SkinComboBoxFade, WithoutAnimationTheValueIsSetOnceAndSwitchingOffMakesItOpaque) {
    if (!CheckW2KWXP()) GTEST_SKIP();
    C->SetListBoxAlphaBlend(true);
    C->SetListBoxAlphaBlendValue(150);
    C->DropDown();
    HWND h = C->ListBox()->Handle();
    BYTE a = 0;
    ASSERT_TRUE(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_LAYERED);
    ASSERT_TRUE(GetLayeredWindowAttributes(h, nullptr, &a, nullptr));
    EXPECT_EQ(a, 150);
    C->CloseUp(false);
    EXPECT_EQ(C->ListBox()->FOldAlphaBlendValue, 150);
    // Switching the blend off must also take the layered style from the window at the next
    // drop-down, not just stop setting a value.
    C->SetListBoxAlphaBlend(false);
    C->DropDown();
    EXPECT_FALSE(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_LAYERED);
    C->CloseUp(false);
}

// A drop-down whose combo box is freed while it fades in stops without
// touching either.
TEST_F(SkinComboBoxFade, FreeingTheComboBoxDuringTheFadeEndsIt) {
    C->SetListBoxAlphaBlend(true);
    C->SetListBoxAlphaBlendAnimation(true);
    TkxSkinComboBox* c = C;
    // The form owns the timer, so it outlives the combo box it deletes. It switches itself off
    // first, because a second tick would find C already null.
    TTimer* t = new TTimer(Form);
    t->SetInterval(20);
    t->OnTimer = [this, t](TObject*) {
        t->SetEnabled(false);
        delete C;
        C = nullptr;
    };
    t->SetEnabled(true);
    // Called through the local copy, since C becomes null during the call. The check after it
    // shows that the timer fired while DropDown was still running, so the fade must notice that
    // its object has gone.
    c->DropDown();
    EXPECT_EQ(C, nullptr);
}

TEST_F(SkinComboBox, FreeingTheComboBoxInItsClickHandlerIsSafe) {
    C->OnClick = [this](TObject*) {
        // The delete also destroys the handler that is running, as the combo box holds it. C is
        // therefore cleared first, and nothing captured is read after the delete.
        TkxSkinComboBox* c = C;
        C = nullptr;
        delete c;
    };
    PressButton();
    Release();
    PumpUntilIdle();
    const TPoint p = RowOnScreen(4);
    Move(p.X, p.Y);
    Press();
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(C, nullptr);
}

TEST_F(SkinComboBox, ClickingARowNeverActivatesTheDropDown) {
    Form->SetFocus();
    C->SetFocus();
    PumpUntilIdle();
    C->DropDown();
    PumpUntilIdle();
    const TPoint p = RowOnScreen(2);
    Move(p.X, p.Y);
    Press();
    PumpUntilIdle();
    // Checked while the mouse button is still down, because it is the press that normally
    // activates a window.
    EXPECT_EQ(GetActiveWindow(), Form->Handle());
    EXPECT_TRUE(C->Focused());
    Release();
    PumpUntilIdle();
}

// ---------------------------------------------------------------------------
// The edit style

TEST_F(SkinComboBox, TheEditStyleShowsTheTextInItsEditAndMovesTheTabStopThere) {
    C->SetItemIndex(2);
    C->SetStyle(kxcbEditStyle);
    PumpUntilIdle();
    ASSERT_NE(C->Edit(), nullptr);
    EXPECT_EQ(C->Edit()->Text(), "item 2");
    // Tab must stop once at the combo box, not twice, so the outer control gives up its tab stop
    // when the inner edit has one.
    EXPECT_FALSE(C->TabStop());
    EXPECT_TRUE(C->Edit()->TabStop());
    EXPECT_EQ(C->Edit()->Left(), C->CBItem.R.Left);
    EXPECT_EQ(C->Edit()->Width(), RectWidth(C->CBItem.R));
    // Going back to the fixed style removes the inner edit, so a pointer to it must not be kept
    // across SetStyle.
    C->SetStyle(kxcbFixedStyle);
    EXPECT_EQ(C->Edit(), nullptr);
}

TEST_F(SkinComboBox, TypingInTheEditCompletesFromTheItemsAndSelectsTheCompletion) {
    C->Items()->Clear();
    for (const char* s : {"apple", "banana", "cherry"}) C->Items()->Add(s);
    C->SetStyle(kxcbEditStyle);
    C->Edit()->SetFocus();
    PumpUntilIdle();
    // Completion waits for a pause of more than 200 ms after the last one.
    Advance(300);
    Type("c");
    PumpUntilIdle();
    EXPECT_EQ(C->Edit()->Text(), "cherry");
    // The selection covers "herry", 5 letters after the typed c, so the next key typed replaces
    // the completion. The completion also chose the item, which is why Up leads to banana.
    EXPECT_EQ(C->GetSelStart(), 1);
    EXPECT_EQ(C->GetSelLength(), 5);
    KeyDown(VK_UP);
    KeyUp(VK_UP);
    PumpUntilIdle();
    EXPECT_EQ(C->Text(), "banana");
}

// With a far-east character set the key-up deletes the edit's selection
// only after a key that typed a character.
TEST_F(SkinComboBox, AFarEastCompletionSurvivesKeysThatTypeNothing) {
    auto* strs = new TkxResourceStrData(Form);
    strs->SetCharSet(SHIFTJIS_CHARSET);
    TkxSkinData* sd = NewSkin(Form);
    sd->SetResourceStrData(strs);
    C->Items()->Clear();
    for (const char* s : {"apple", "cherry"}) C->Items()->Add(s);
    C->SetSkinData(sd);
    C->SetStyle(kxcbEditStyle);
    C->Edit()->SetFocus();
    PumpUntilIdle();
    Advance(300);
    Type("c");
    PumpUntilIdle();
    ASSERT_EQ(C->Edit()->Text(), "cherry");
    ASSERT_EQ(C->GetSelLength(), 5);
    // None of these keys types a character, so the selected "herry" must survive their key-up.
    // Left comes last because it drops the selection the others need.
    struct Keys {
        const char* Name;
        std::vector<UINT> Down;
    } cases[] = {{"Ctrl+C", {VK_CONTROL, 'C'}}, {"Shift+Right", {VK_SHIFT, VK_RIGHT}}, {"Left", {VK_LEFT}}};
    for (const Keys& k : cases) {
        SCOPED_TRACE(k.Name);
        Advance(300);
        for (UINT v : k.Down) KeyDown(v);
        // Keys are released in reverse order, so the modifier is still down when the main key
        // comes up, as with a real chord.
        for (auto it = k.Down.rbegin(); it != k.Down.rend(); ++it) KeyUp(*it);
        PumpUntilIdle();
        EXPECT_EQ(C->Edit()->Text(), "cherry");
    }
    C->SetSkinData(nullptr);
}

TEST_F(SkinComboBox, WithoutAutoCompleteTheTypedTextStaysAndTheListOnlyScrolls) {
    C->SetAutoComplete(false);
    C->SetStyle(kxcbEditStyle);
    C->SetItemIndex(0);
    C->Edit()->SetFocus();
    PumpUntilIdle();
    // Typing replaces the old text. The result equals an existing item, yet the index stays 0, and
    // the six letters of "item 1" give six OnChange calls.
    C->Edit()->SelectAll();
    TextChanges = 0;
    Type("item 1");
    PumpUntilIdle();
    EXPECT_EQ(C->Text(), "item 1");
    EXPECT_EQ(C->ItemIndex(), 0);
    EXPECT_EQ(TextChanges, 6);
}

// ---------------------------------------------------------------------------
// The closed box's look

TEST_F(SkinComboBox, TheBuiltInLookFillsTheButtonByStateAndShowsTheChosenItem) {
    C->SetItemIndex(1);
    PumpUntilIdle();
    const TRect b = C->Button.R;
    const Integer x = b.Left + 2, y = b.Top + 2;
    EXPECT_EQ(At(C, x, y), Rgb(clBtnFace));
    EXPECT_EQ(At(C, b.Left, b.Top + 5), Rgb(clBtnShadow));
    MoveTo(C, x, y);
    PumpUntilIdle();
    // A TColor keeps blue in its high byte, so this is a pale blue with red 0xC1. The frame at the
    // button's left edge turns to a darker blue with it.
    EXPECT_EQ(At(C, x, y), Rgb(TColor(0xF3D4C1)));
    EXPECT_EQ(At(C, b.Left, b.Top + 5), Rgb(TColor(0xB76B3B)));
    // Without the focus the text part has the default colour.
    EXPECT_EQ(At(C, C->CBItem.R.Left, C->CBItem.R.Top), Rgb(clWindow));
    C->SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(At(C, C->CBItem.R.Left, C->CBItem.R.Top), Rgb(clHighlight));
}

// A combo record over the coded picture: a nine-part body 30 x 20 with the
// button at its right and the text part inside its borders.
TkxDataSkinComboBox* AddComboRecord(TkxSkinData* sd) {
    auto r = std::make_unique<TkxDataSkinComboBox>("combobox");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 30, 20);
    r->LTPoint = Point(3, 3);
    r->RTPoint = Point(20, 3);
    r->LBPoint = Point(3, 17);
    r->RBPoint = Point(20, 17);
    r->ClRect = Rect(3, 3, 20, 17);
    r->ButtonRect = Rect(21, 2, 28, 18);
    // Taken before the move, which leaves r empty. The skin data owns the record from then on, and
    // the returned pointer lets a test add rectangles before the skin is attached.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

TEST_F(SkinComboBox, TheSkinnedLookTakesTheButtonAndTheTextPartFromThePicture) {
    TkxSkinData* sd = NewSkin(Form);
    auto* r = AddComboRecord(sd);
    r->ActiveButtonRect = Rect(0, 14, 7, 30);
    r->SItemRect = Rect(4, 16, 10, 30);
    C->SetItemIndex(-1);
    C->SetSkinData(sd);
    C->SetWidth(110);
    PumpUntilIdle();
    ASSERT_EQ(C->Button.R, Rect(101, 2, 108, 18));
    // The normal button is part of the body: its right part, 80 further on.
    EXPECT_EQ(At(C, 103, 5), CodedPixel(23, 5));
    // The text part tiles the item strip across.
    for (Integer x : {0, 5, 6, 40}) {
        SCOPED_TRACE(x);
        // The strip runs from 4 to 10, 6 pixels wide, so offset 6 starts again at 4 and offset 40
        // lands on 4 + 40 % 6 = 8.
        EXPECT_EQ(At(C, 3 + x, 3 + 4), CodedPixel(4 + x % 6, 16 + 4));
    }
    MoveTo(C, 103, 5);
    PumpUntilIdle();
    // The point is 2 right and 3 down from the button's corner at (101, 2). The active picture
    // starts at (0, 14), which gives (2, 17).
    EXPECT_EQ(At(C, 103, 5), CodedPixel(2, 17));
    // The combo box must let go of the skin before the delete, or it would keep a pointer to a
    // freed object.
    C->SetSkinData(nullptr);
    delete sd;
}

TEST_F(SkinComboBox, TheToolButtonLookDrawsTheButtonRecordsMenuMarkerFromTheComboPictureByState) {
    TkxSkinData* sd = NewSkin(Form);
    AddComboRecord(sd);
    auto tool = std::make_unique<TkxDataSkinButtonControl>("resizetoolbutton");
    tool->PictureIndex = 0;
    tool->SkinRect = Rect(0, 0, 30, 20);
    tool->ClRect = Rect(3, 3, 27, 17);
    tool->MenuMarkerRect = Rect(10, 10, 14, 14);
    tool->MenuMarkerActiveRect = Rect(20, 10, 24, 14);
    tool->MenuMarkerTransparentColor = TColor(0xFF00FF);
    sd->CtrlList.push_back(std::move(tool));
    C->SetToolButtonStyle(true);
    C->SetSkinData(sd);
    C->SetBounds(C->Left(), C->Top(), 110, 20);
    PumpUntilIdle();
    ASSERT_EQ(C->Height(), 20);
    // A 4 x 4 marker centred in the arrow area, the right 15 pixels.
    const Integer x = 110 - 15 + (15 - 4) / 2, y = (20 - 4) / 2;
    struct TCase {
        bool Hot;
        Integer FromX;
    };
    // The normal state has to come first, as nothing moves the pointer away again. Offsets 0 and 3
    // on both diagonals check the four corners of the marker.
    for (const TCase& c : {TCase{false, 10}, TCase{true, 20}}) {
        SCOPED_TRACE(c.Hot);
        if (c.Hot) MoveTo(C, 20, 10);
        PumpUntilIdle();
        for (Integer d : {0, 3}) {
            EXPECT_EQ(At(C, x + d, y + d), CodedPixel(c.FromX + d, 10 + d));
            EXPECT_EQ(At(C, x + 3 - d, y + d), CodedPixel(c.FromX + 3 - d, 10 + d));
        }
    }
    C->SetSkinData(nullptr);
    delete sd;
}

TEST_F(SkinComboBox, AskedToEraseIntoADeviceContextItPaintsItsWholeFaceAndItsEditThere) {
    TkxSkinData* sd = NewSkin(Form);
    auto* r = AddComboRecord(sd);
    r->SItemRect = Rect(4, 16, 10, 30);
    C->SetSkinData(sd);
    C->SetWidth(110);
    C->SetStyle(kxcbEditStyle);
    C->SetText("Wq");
    PumpUntilIdle();
    ASSERT_NE(C->Edit(), nullptr);
    TBitmap copy;
    copy.SetPixelFormat(pf32bit);
    copy.SetSize(C->Width(), C->Height());
    // A green that the face is not expected to show, so a pixel left unpainted would differ from
    // the window.
    copy.Canvas()->Brush()->SetColor(TColor(0x00FF00));
    copy.Canvas()->FillRect(Rect(0, 0, copy.Width(), copy.Height()));
    EXPECT_EQ(SendMessage(C->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(copy.Canvas()->Handle()), 0), 1);
    auto pixel = [&](Integer x, Integer y) {
        // A 32-bit bitmap row holds red in bits 16 to 23, while a COLORREF has it in the lowest
        // byte, so the parts are swapped.
        const uint32_t p = static_cast<uint32_t*>(copy.ScanLine(y))[x];
        return COLORREF(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    };
    // The body's right-hand part and the button come from the picture.
    EXPECT_EQ(pixel(103, 5), CodedPixel(23, 5));
    EXPECT_EQ(pixel(0, 0), CodedPixel(0, 0));
    // Every pixel, the edit's text included, is the one the window shows.
    Integer differ = 0;
    // Mismatches are counted and checked once, so a wrong face gives one failure and not one for
    // each pixel.
    for (Integer y = 0; y < copy.Height(); ++y)
        for (Integer x = 0; x < copy.Width(); ++x) differ += pixel(x, y) != At(C, x, y);
    EXPECT_EQ(differ, 0);
    C->SetSkinData(nullptr);
    delete sd;
}

TEST_F(SkinComboBox, AWideComboBoxMovesItsRightHandButtonAndGrowsItsTextPart) {
    TkxSkinData* sd = NewSkin(Form);
    auto r = std::make_unique<TkxDataSkinComboBox>("combobox");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 30, 20);
    r->LTPoint = Point(3, 3);
    r->RTPoint = Point(20, 3);
    r->LBPoint = Point(3, 17);
    r->RBPoint = Point(20, 17);
    r->ClRect = Rect(3, 3, 20, 17);
    r->ButtonRect = Rect(21, 2, 28, 18);
    sd->CtrlList.push_back(std::move(r));
    C->SetSkinData(sd);
    C->SetWidth(110);
    PumpUntilIdle();
    // The body is 30 wide in the picture and 110 here, so what hangs on the right edge moves by
    // 80. The button shifts both its sides, while the text part keeps its left at 3 and only its
    // right side grows to 100.
    EXPECT_EQ(C->Button.R, Rect(21 + 80, 2, 28 + 80, 18));
    EXPECT_EQ(C->CBItem.R, Rect(3, 3, 20 + 80, 17));
    C->SetSkinData(nullptr);
    delete sd;
}

TEST_F(SkinComboBox, TheDrawHandlerSeesFocusedExactlyWhileTheComboBoxHasTheFocus) {
    std::vector<bool> focused;
    C->OnComboBoxDrawItem = [&](TObject*, TCanvas*, Integer, Integer, Integer, const TRect&, TOwnerDrawState s) {
        focused.push_back(s.Contains(odFocused));
    };
    C->SetItemIndex(0);
    C->Repaint();
    PumpUntilIdle();
    // Stops the test if nothing was drawn, as back() on an empty vector is undefined.
    ASSERT_FALSE(focused.empty());
    EXPECT_FALSE(focused.back());
    C->SetFocus();
    C->Repaint();
    PumpUntilIdle();
    EXPECT_TRUE(focused.back());
}

TEST_F(SkinComboBox, ThePublishedDropDownDrawingIsHandedToTheDropDownToo) {
    const TPropInfo* p = GetPropInfo(C, "OnListBoxDrawItem");
    ASSERT_NE(p, nullptr);
    Integer calls = 0;
    // The variable has the exact event type because std::any gives its content back only as the
    // type that was put in. A bare lambda would be stored as its own type.
    const TkxDrawSkinItemEvent draw = [&](TObject*, TCanvas*, Integer, Integer, Integer, const TRect&,
                                          TOwnerDrawState) { ++calls; };
    p->SetEvent(C, std::any(draw));
    EXPECT_TRUE(p->EventAssigned(C));
    ASSERT_TRUE(C->ListBox()->OnDrawItem);
    C->ListBox()->OnDrawItem(C->ListBox(), nullptr, 0, 10, 10, TRect{}, TOwnerDrawState{});
    EXPECT_EQ(calls, 1);
    // An empty value clears the handler on both objects, so the list cannot go on calling a
    // handler that the combo box no longer has.
    p->SetEvent(C, std::any());
    EXPECT_FALSE(C->OnListBoxDrawItem);
    EXPECT_FALSE(C->ListBox()->OnDrawItem);
}

TEST_F(SkinComboBox, TheDropDownsSettingsPublishedByTheComboBoxComeBackFromItsFormFile) {
    auto write = [](bool Change) {
        auto* form = new TForm(Application());
        form->SetName("ComboForm");
        auto* c = new TkxSkinComboBox(form);
        c->SetName("Choice");
        c->SetParent(form);
        if (Change) {
            // A property at its declared default is left out of the text, so a setting needs
            // another value here to show that it was written and read back.
            c->SetCharCase(ecUpperCase);
            TStringList tabs;
            tabs.Add("40");
            tabs.Add("90");
            c->SetTabWidths(&tabs);
            c->SetHorizontalExtent(true);
            c->SetListBoxCaption("Pick one");
            c->SetListBoxCaptionMode(true);
            c->SetListBoxCaptionAlignment(taCenter);
            c->SetListBoxUseSkinFont(false);
            c->SetListBoxUseSkinItemHeight(false);
            c->SetListBoxDefaultItemHeight(31);
            c->ListBoxDefaultFont()->SetHeight(17);
            c->ListBoxDefaultCaptionFont()->SetHeight(19);
        }
        String text = ComponentToText(form);
        // The first form is gone before the text is loaded, so the values checked later can only
        // come from the text.
        delete form;
        return text;
    };
    const String plain = write(false);
    EXPECT_EQ(plain.find("CharCase"), String::npos) << "ecNormal is the declared default";
    const String text = write(true);
    SCOPED_TRACE(text);
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* c = dynamic_cast<TkxSkinComboBox*>(back->FindComponent("Choice"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CharCase(), ecUpperCase);
    // Read from the list and not from the combo box, which shows that loading passes the settings
    // on. The count is asserted before the second entry is used.
    ASSERT_EQ(c->ListBox()->TabWidths()->Count(), 2);
    EXPECT_EQ(c->ListBox()->TabWidths()->Strings(1), "90");
    EXPECT_TRUE(c->ListBox()->HorizontalExtent());
    EXPECT_EQ(c->ListBox()->Caption(), "Pick one");
    EXPECT_TRUE(c->ListBox()->CaptionMode());
    EXPECT_EQ(c->ListBox()->Alignment(), taCenter);
    EXPECT_FALSE(c->ListBox()->UseSkinFont());
    EXPECT_FALSE(c->ListBox()->UseSkinItemHeight());
    EXPECT_EQ(c->ListBox()->DefaultItemHeight(), 31);
    EXPECT_EQ(c->ListBox()->DefaultFont()->Height(), 17);
    EXPECT_EQ(c->ListBox()->DefaultCaptionFont()->Height(), 19);
    delete back;
}

} // namespace
} // namespace kx::test
