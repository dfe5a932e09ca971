// The check combo box through the input pipeline: the face text from the
// checked items, checking in the open drop-down by press, drag and release,
// the 25 ms auto-scroll below the list, the keys and the drop-down's record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/RangeTestSupport.h"

namespace kx::test {
namespace {

// NewCombo returns the combo without storing it, so a test has to assign C before it calls Rows,
// PressFace, Focus or the helpers built on them. Changes and Clicks keep adding up until a test
// zeroes them.
class SkinCheckComboBox : public RangeFixture {
protected:
    TkxSkinCheckComboBox* C = nullptr;
    int Changes = 0, Clicks = 0;

    // The form owns the combo. The handlers are attached after the items are added, so filling the
    // list can't count as a change.
    TkxSkinCheckComboBox* NewCombo(std::vector<String> items) {
        auto* c = new TkxSkinCheckComboBox(Form);
        c->SetParent(Form);
        c->SetBounds(10, 10, 120, 20);
        for (const String& s : items) c->Items()->Add(s);
        c->OnChange = [this](TObject*) { ++Changes; };
        c->OnClick = [this](TObject*) { ++Clicks; };
        PumpUntilIdle();
        return c;
    }
    static std::vector<String> Many(Integer n) {
        std::vector<String> v;
        for (Integer i = 0; i < n; ++i) v.push_back("item " + std::to_string(i));
        return v;
    }
    TkxListBox* Rows() const { return C->ListBox()->ListBox; }
    TPoint RowOnScreen(Integer Index) const {
        const TRect r = Rows()->ItemRect(Index);
        return Rows()->ClientToScreen(Point(r.Left + 30, r.Top + 4));
    }
    // The mouse button is still down on return; the caller has to release it, be it over the face,
    // a row or elsewhere.
    void PressFace() {
        MoveTo(C, C->Width() - 5, 10);
        PumpUntilIdle();
        Press();
        PumpUntilIdle();
    }
    // Opens the list from the face, moves over a row and lets go there.
    void ReleaseOverRow(Integer Row) {
        PressFace();
        // A failed ASSERT leaves this helper only, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(C->IsPopupVisible());
        const TPoint p = RowOnScreen(Row);
        Move(p.X, p.Y);
        PumpUntilIdle();
        Release();
        PumpUntilIdle();
    }
    void Focus() {
        C->SetFocus();
        PumpUntilIdle();
    }
    void Tap(UINT vk) {
        KeyDown(vk);
        KeyUp(vk);
        PumpUntilIdle();
    }
};

TEST_F(SkinCheckComboBox, TheFaceShowsTheCheckedTextsJoinedByACommaWithoutSpaces) {
    C = NewCombo({"red", "", "green", "blue"});
    // The states add up from step to step. Item 1 has an empty text and adds neither text nor
    // comma, so 0, 1 and 3 checked read "red,blue". The order is that of the items: green, checked
    // last, still lands in the middle.
    struct Step {
        Integer Index;
        bool Value;
        const char* Text;
    } steps[] = {{0, true, "red"}, {1, true, "red"}, {3, true, "red,blue"}, {2, true, "red,green,blue"},
                 {0, false, "green,blue"}, {2, false, "blue"}, {3, false, ""}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Text);
        C->SetChecked(s.Index, s.Value);
        EXPECT_EQ(C->Text(), s.Text);
    }
    // Writing states through the control is no change of its own.
    EXPECT_EQ(Changes, 0);
    C->SetChecked(0, true);
    // The face keeps its text although no item is left behind it.
    C->Items()->Clear();
    EXPECT_EQ(C->Text(), "red");
}

TEST_F(SkinCheckComboBox, PressDragAndReleaseOverAnItemChecksItAndTheListStaysOpen) {
    C = NewCombo({"one", "two", "three"});
    // The press that opens the list is still held when the pointer reaches row 1, so one gesture
    // both opens the list and checks the item.
    ASSERT_NO_FATAL_FAILURE(ReleaseOverRow(1));
    EXPECT_TRUE(C->Checked(1));
    EXPECT_EQ(C->Text(), "two");
    EXPECT_TRUE(C->IsPopupVisible());
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Clicks, 1);
    // A second click on it in the open list unchecks it.
    Press();
    // The pointer has stayed over row 1 since the drag, so this click needs no move of its own.
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(C->Checked(1));
    EXPECT_EQ(C->Text(), "");
    EXPECT_TRUE(C->IsPopupVisible());
    // Return closes the list without checking the selected row again.
    Tap(VK_RETURN);
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->Text(), "");
}

// Checking an item by releasing over it fires Change and OnClick; either
// may free the control, and the release then stops without touching it.
TEST_F(SkinCheckComboBox, FreeingItInTheHandlersOfACheckingReleaseIsSafe) {
    for (const bool inClick : {false, true}) {
        SCOPED_TRACE(inClick ? "OnClick" : "OnChange");
        C = NewCombo({"one", "two", "three"});
        // Clearing C first lets the test see that the handler ran and leaves no dangling pointer
        // in the fixture. The delete comes last because it also destroys the control's copy of
        // this handler.
        TNotifyEvent freeIt = [this](TObject*) {
            TkxSkinCheckComboBox* c = C;
            C = nullptr;
            delete c;
        };
        (inClick ? C->OnClick : C->OnChange) = freeIt;
        ASSERT_NO_FATAL_FAILURE(ReleaseOverRow(1));
        EXPECT_EQ(C, nullptr);
    }
}

// However the list closes without accepting, the row the pointer went to
// stays selected and nothing is checked or fired.
TEST_F(SkinCheckComboBox, EveryClosingPathWithoutAcceptingLeavesTheSelectionWhereItWent) {
    C = NewCombo(Many(6));
    // Gives the focus somewhere to go in the "focus lost" case. It has no counting handlers, so it
    // can't disturb the sums.
    auto* other = new TkxSkinCheckComboBox(Form);
    other->SetParent(Form);
    other->SetBounds(200, 10, 120, 20);
    int closeUps = 0;
    C->OnCloseUp = [&](TObject*) { ++closeUps; };
    struct Case {
        const char* Name;
        std::function<void()> Close;
    } cases[] = {
        {"Escape", [this] { Tap(VK_ESCAPE); }},
        {"Alt and Up", [this] {
             // Alt is held around the whole Up stroke, since Up alone moves the selection.
             KeyDown(VK_MENU);
             Tap(VK_UP);
             KeyUp(VK_MENU);
         }},
        {"the face", [this] {
             PressFace();
             Release();
         }},
        {"focus lost", [other] { other->SetFocus(); }},
        {"cancel mode", [this] { C->Perform(CM_CANCELMODE, 0, 0); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        C->ListBox()->SetItemIndex(0);
        PressFace();
        Release();
        PumpUntilIdle();
        ASSERT_TRUE(C->IsPopupVisible());
        ASSERT_TRUE(C->Focused());
        const TPoint row = RowOnScreen(3);
        // No button is down here: hovering alone takes the selection from row 0 to row 3.
        Move(row.X, row.Y);
        PumpUntilIdle();
        ASSERT_EQ(C->ListBox()->ItemIndex(), 3);
        // Zeroed after opening and hovering, so that the sum below counts the closing alone.
        Changes = Clicks = closeUps = 0;
        k.Close();
        PumpUntilIdle();
        EXPECT_FALSE(C->IsPopupVisible());
        EXPECT_FALSE(C->FDropDown);
        EXPECT_EQ(C->ListBox()->ItemIndex(), 3);
        EXPECT_EQ(C->Text(), "");
        EXPECT_EQ(Changes + Clicks + closeUps, 0);
    }
}

TEST_F(SkinCheckComboBox, BelowAnOpenListWithABarTheSelectionStepsEvery25MsUpToTheLast) {
    C = NewCombo(Many(12));
    C->SetDropDownCount(4);
    PressFace();
    ASSERT_TRUE(C->IsPopupVisible());
    ASSERT_NE(C->ListBox()->ScrollBar, nullptr);
    TPoint p = RowOnScreen(1);
    Move(p.X, p.Y);
    PumpUntilIdle();
    ASSERT_EQ(C->ListBox()->ItemIndex(), 1);
    // The button is still down from PressFace. The pointer goes 15 pixels below the rows, where
    // there is no row under it to select.
    const TPoint below = Rows()->ClientToScreen(Point(10, Rows()->Height() + 15));
    Move(below.X, below.Y);
    PumpUntilIdle();
    for (Integer expected : {2, 3, 4}) {
        Advance(25);
        PumpUntilIdle();
        EXPECT_EQ(C->ListBox()->ItemIndex(), expected);
    }
    // Seven steps lead from 4 to 11, the last row; the other thirteen show that the selection
    // stops there.
    for (int i = 0; i < 20; ++i) {
        Advance(25);
        PumpUntilIdle();
    }
    EXPECT_EQ(C->ListBox()->ItemIndex(), 11);
    Release();
    PumpUntilIdle();
    // Released outside the rows: nothing is checked.
    for (Integer i = 0; i < 12; ++i) EXPECT_FALSE(C->Checked(i));
}

TEST_F(SkinCheckComboBox, KeysMoveTheSelectionByRowsAndPagesAndSpaceChecksIt) {
    C = NewCombo(Many(30));
    Focus();
    // No row is selected yet, so Space has nothing to check and fires nothing.
    Tap(VK_SPACE);
    EXPECT_EQ(C->Text(), "");
    EXPECT_EQ(Changes, 0);
    Tap(VK_DOWN);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 0);
    struct Step {
        UINT Key;
        Integer Index;
    } steps[] = {{VK_NEXT, 7}, {VK_NEXT, 14}, {VK_PRIOR, 5}, {VK_PRIOR, 0}, {VK_DOWN, 1}, {VK_UP, 0}, {VK_UP, 0}};
    // Page Down goes from 0 to 7 to 14, but Page Up goes from 14 to 5, so the two don't undo each
    // other. At the top, the second Up leaves the selection on 0.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Index);
        Tap(s.Key);
        EXPECT_EQ(C->ListBox()->ItemIndex(), s.Index);
    }
    Tap(VK_SPACE);
    EXPECT_TRUE(C->Checked(0));
    EXPECT_EQ(C->Text(), "item 0");
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Clicks, 1);
    // Moving the selection leaves the text alone.
    Tap(VK_DOWN);
    EXPECT_EQ(C->Text(), "item 0");
    // Enabling and disabling are changes.
    C->SetEnabled(false);
    C->SetEnabled(true);
    // One change from Space and one each from disabling and enabling; the Down in between added
    // none.
    EXPECT_EQ(Changes, 3);
}

TEST_F(SkinCheckComboBox, TheDropDownTakesTheCheckListRecordAndTheCaptionedOneInCaptionMode) {
    C = NewCombo({"one", "two"});
    TkxSkinData* sd = NewSkin(Form);
    auto combo = std::make_unique<TkxDataSkinComboBox>("combobox");
    combo->PictureIndex = 0;
    combo->SkinRect = Rect(0, 0, 30, 20);
    combo->ClRect = Rect(2, 2, 20, 18);
    combo->ButtonRect = Rect(20, 0, 30, 20);
    sd->CtrlList.push_back(std::move(combo));
    // Going from skin to none and back shows that the record name is cleared and set again with
    // the skin. The cast gives the braced list a single element type, which a bare nullptr would
    // not.
    for (TkxSkinData* s : {sd, static_cast<TkxSkinData*>(nullptr), sd}) {
        C->SetSkinData(s);
        PumpUntilIdle();
        EXPECT_EQ(C->ListBox()->SkinDataName(), s ? "checklistbox" : "");
    }
    // The record name follows the mode at once, with no new skin set and no pump in between.
    C->SetListBoxCaptionMode(true);
    EXPECT_EQ(C->ListBox()->SkinDataName(), "captionchecklistbox");
    // Checking still works in the re-skinned drop-down.
    C->SetChecked(1, true);
    EXPECT_EQ(C->Text(), "two");
}

} // namespace
} // namespace kx::test
