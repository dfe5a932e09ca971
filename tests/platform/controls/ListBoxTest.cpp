/*
 * Drives TListBox through simulated mouse and keyboard input, window messages and its own methods,
 * then checks that the control and its window agree. The fixture makes a form for each test, and
 * its helpers build lists, turn item indexes into screen points and collect the selection into a
 * set. Input helpers act on the screen and the focus, so a list must be laid out and pumped idle
 * before it is clicked, and focused before keys or the wheel reach it. Expected positions are
 * mostly computed from the measured item and client heights, so they do not depend on one font.
 */
#include "ControlsTestSupport.h"

#include <set>

#include "platform/controls/StdCtrls.h"

namespace kx::test {
namespace {

class Lists : public ControlsFixture {
protected:
    TForm* Form = nullptr;
    void SetUp() override {
        ControlsFixture::SetUp();
        Form = NewForm({0, 0, 400, 300});
    }
    // The form owns the list, yet a test may delete it earlier. Texts run "Item 0", "Item 1" and
    // so on; a count of 0 gives an empty list for tests that set properties before adding. The
    // extended flag is on by default, but selection stays single unless multi is passed as well.
    TListBox* NewList(TRect r, Integer items, bool multi = false, bool extended = true) {
        auto* lb = new TListBox(Form);
        lb->SetParent(Form);
        lb->SetBoundsRect(r);
        lb->SetMultiSelect(multi);
        lb->SetExtendedSelect(extended);
        lb->Items()->BeginUpdate();
        for (Integer i = 0; i < items; ++i) lb->Items()->Add("Item " + std::to_string(i));
        lb->Items()->EndUpdate();
        // Pending layout and paint messages are worked off here, so callers can click or take a
        // snapshot at once.
        PumpUntilIdle();
        return lb;
    }
    // The screen point a hand clicks to hit an item.
    static TPoint At(TCustomListBox* lb, Integer i) {
        const TRect r = lb->ItemRect(i);
        // Five pixels in and half a row down is well inside the row, so rounding or a border
        // cannot make the click land on a neighbour.
        return lb->ClientToScreen(TPoint{r.Left + 5, r.Top + r.Height() / 2});
    }
    // The modifiers are held for the whole of the action and released in reverse order. They must
    // be up again afterwards, or the next step of a case would run with Shift or Ctrl still down.
    static void WithKeys(bool shift, bool ctrl, const std::function<void()>& act) {
        if (shift) KeyDown(VK_SHIFT);
        if (ctrl) KeyDown(VK_CONTROL);
        act();
        if (ctrl) KeyUp(VK_CONTROL);
        if (shift) KeyUp(VK_SHIFT);
    }
    // Asks item by item instead of reading a selection list, so it works the same for single and
    // multiple selection.
    static std::set<Integer> SelectedSet(TCustomListBox* lb) {
        std::set<Integer> s;
        for (Integer i = 0; i < lb->Count(); ++i)
            if (lb->Selected(i)) s.insert(i);
        return s;
    }
    static SCROLLINFO Bar(HWND h, int bar) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        GetScrollInfo(h, bar, &si);
        return si;
    }
};

// ---------------------------------------------------------------------------
// Selection modes, through the mouse and the keyboard.

enum TMode { mSingle, mMultiple, mExtended };

// One input of a case. Value is read according to Kind: an item index for a click, a virtual key
// code for a key.
struct TStep {
    enum { Click, Key } Kind;
    Integer Value; // item or virtual key
    bool Shift = false;
    bool Ctrl = false;
};

struct TSelectionCase {
    const char* Name;
    TMode Mode;
    std::vector<TStep> Steps;
    std::set<Integer> Selected;
    // In the multiple modes this is the focused item, which need not be selected: after toggling
    // 1, 3 and 1 again, only 3 is selected while the caret is on 1.
    Integer Caret;
    // The fixed end from which a Shift range is measured. Clicking 1 and then Shift+clicking 4 and
    // 2 leaves 1 and 2 selected, because each range starts again from anchor 1.
    Integer Anchor; // -2: not checked
};

// Short builders that keep the case table readable; both take Shift before Ctrl, so C(3, false,
// true) is a Ctrl+click on item 3.
TStep C(Integer i, bool shift = false, bool ctrl = false) { return {TStep::Click, i, shift, ctrl}; }
TStep K(Integer vk, bool shift = false, bool ctrl = false) { return {TStep::Key, vk, shift, ctrl}; }

// Each case gets a fresh list of eight items, replays its steps and then compares selection,
// caret, anchor and count. The three modes come from two properties: multiple selection is on for
// both non-single modes, and the extended flag tells them apart.
TEST_F(Lists, SelectionModesFollowClicksAndKeysWithShiftAndCtrl) {
    const std::vector<TSelectionCase> cases = {
        {"single click", mSingle, {C(2)}, {2}, 2, -2},
        {"single ignores shift", mSingle, {C(1), C(4, true)}, {4}, 4, -2},
        {"single arrow", mSingle, {C(1), K(VK_DOWN), K(VK_DOWN)}, {3}, 3, -2},
        {"single end and home", mSingle, {C(3), K(VK_END), K(VK_HOME), K(VK_DOWN)}, {1}, 1, -2},
        {"multiple toggles", mMultiple, {C(1), C(3), C(1)}, {3}, 1, 1},
        {"multiple arrows move the caret only", mMultiple, {C(1), K(VK_DOWN), K(VK_DOWN), K(VK_SPACE)}, {1, 3}, 3, 3},
        {"extended shift range", mExtended, {C(1), C(4, true)}, {1, 2, 3, 4}, 4, 1},
        {"extended shift range shrinks", mExtended, {C(1), C(4, true), C(2, true)}, {1, 2}, 2, 1},
        {"extended ctrl toggles", mExtended, {C(1), C(3, false, true), C(5, false, true)}, {1, 3, 5}, 5, 5},
        {"extended ctrl off again", mExtended, {C(1), C(3, false, true), C(1, false, true)}, {3}, 1, 1},
        {"extended shift ctrl adds a range", mExtended, {C(1), C(3, false, true), C(5, true, true)}, {1, 3, 4, 5}, 5, 3},
        {"extended shift arrows", mExtended, {C(2), K(VK_DOWN, true), K(VK_DOWN, true)}, {2, 3, 4}, 4, 2},
        {"extended shift arrows up", mExtended, {C(4), K(VK_UP, true), K(VK_UP, true)}, {2, 3, 4}, 2, 4},
        {"extended plain arrow collapses", mExtended, {C(4), K(VK_UP, true), K(VK_DOWN)}, {4}, 4, 4},
        {"extended ctrl arrows and space", mExtended,
         {C(2), K(VK_DOWN, false, true), K(VK_DOWN, false, true), K(VK_SPACE, false, true)}, {2, 4}, 4, 4},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.Name);
        auto* lb = NewList({10, 10, 210, 200}, 8, tc.Mode != mSingle, tc.Mode == mExtended);
        Integer clicks = 0;
        lb->OnClick = [&](TObject*) { ++clicks; };
        for (const TStep& st : tc.Steps) {
            WithKeys(st.Shift, st.Ctrl, [&] {
                // A click step needs no explicit focus call, and the key steps that follow it rely
                // on the focus the click gave the list. That is why the cases in the table start
                // with a click.
                if (st.Kind == TStep::Click) {
                    const TPoint p = At(lb, st.Value);
                    Click(p.X, p.Y);
                } else {
                    KeyDown(static_cast<UINT>(st.Value));
                    KeyUp(static_cast<UINT>(st.Value));
                }
            });
            // No two clicks make a double click.
            Advance(1000);
        }
        EXPECT_EQ(SelectedSet(lb), tc.Selected);
        EXPECT_EQ(SendMessage(lb->Handle(), LB_GETCARETINDEX, 0, 0), tc.Caret);
        // ItemIndex reports the caret in the multiple modes too, not the first selected item.
        EXPECT_EQ(lb->ItemIndex(), tc.Caret);
        if (tc.Anchor != -2) {
            EXPECT_EQ(SendMessage(lb->Handle(), LB_GETANCHORINDEX, 0, 0), tc.Anchor);
        }
        // A single-selection list has no selection count to give and answers -1, even with an item
        // selected.
        if (tc.Mode == mSingle) EXPECT_EQ(lb->SelCount(), -1);
        else EXPECT_EQ(lb->SelCount(), static_cast<Integer>(tc.Selected.size()));
        EXPECT_GT(clicks, 0);
        // The next case puts its list at the same place on the same form, so this one has to go
        // first or two lists would overlap under the clicks.
        delete lb;
    }
}

TEST_F(Lists, ItemIndexTakesMinusOneAndRefusesWhatIsNoItem) {
    auto* lb = NewList({10, 10, 210, 200}, 5);
    lb->SetItemIndex(3);
    EXPECT_EQ(lb->ItemIndex(), 3);
    EXPECT_TRUE(lb->Selected(3));
    lb->SetItemIndex(-1);
    EXPECT_EQ(lb->ItemIndex(), -1);
    EXPECT_EQ(SendMessage(lb->Handle(), LB_SETCURSEL, 2, 0), 2);
    // An index past the end is an error but still clears the selection, just as -1 does; the next
    // line shows item 2 no longer current.
    EXPECT_EQ(SendMessage(lb->Handle(), LB_SETCURSEL, 99, 0), LB_ERR);
    EXPECT_EQ(lb->ItemIndex(), -1);
    // A multiple-selection list has no single current item to set.
    auto* multi = NewList({220, 10, 390, 200}, 5, true);
    // The message fails here although item 1 exists. Selection in this mode goes through
    // SetSelected, which adds items without dropping the earlier ones.
    EXPECT_EQ(SendMessage(multi->Handle(), LB_SETCURSEL, 1, 0), LB_ERR);
    multi->SetSelected(1, true);
    multi->SetSelected(3, true);
    EXPECT_EQ(multi->SelCount(), 2);
    multi->ClearSelection();
    EXPECT_EQ(multi->SelCount(), 0);
    // Through the class an index outside the five items raises, where the window message would
    // only return an error value.
    EXPECT_THROW(multi->Selected(9), EListError);
}

TEST_F(Lists, DoubleClickAndSelectionChangeReachTheControl) {
    auto* lb = NewList({10, 10, 210, 200}, 5);
    std::vector<std::string> log;
    lb->OnClick = [&](TObject*) { log.push_back("click " + std::to_string(lb->ItemIndex())); };
    lb->OnDblClick = [&](TObject*) { log.push_back("dbl " + std::to_string(lb->ItemIndex())); };
    const TPoint p = At(lb, 2);
    DoubleClick(p.X, p.Y);
    // The double click gives one click and one double click in that order, not a second click
    // event, and the selection is already on item 2 when the first handler runs.
    EXPECT_EQ(log, (std::vector<std::string>{"click 2", "dbl 2"}));
    // A change by the program is no user's selection.
    log.clear();
    lb->SetItemIndex(4);
    EXPECT_TRUE(log.empty());
}

TEST_F(Lists, KeysPageThroughAndScrollTheTopIndex) {
    auto* lb = NewList({10, 10, 210, 110}, 50);
    // Whole rows only; a partly visible row at the bottom does not count towards a page.
    const Integer page = lb->ClientHeight() / lb->ItemHeight();
    // With a page of one row, page - 1 would be 0 and the expectations below could not tell a page
    // step from no movement.
    ASSERT_GT(page, 1);
    lb->SetItemIndex(0);
    lb->SetFocus();
    KeyDown(VK_NEXT);
    KeyUp(VK_NEXT);
    // The first Page Down goes to the last row fully in view. With a page of 7 that is item 6.
    EXPECT_EQ(lb->ItemIndex(), page - 1);
    KeyDown(VK_NEXT);
    KeyUp(VK_NEXT);
    EXPECT_EQ(lb->ItemIndex(), 2 * (page - 1));
    // A page step keeps one row of overlap. With a page of 7 the second step goes from 6 to 12,
    // and the top becomes 12 - 7 + 1 = 6, so the old bottom row is now the top one.
    EXPECT_EQ(lb->TopIndex(), 2 * (page - 1) - page + 1);
    KeyDown(VK_END);
    KeyUp(VK_END);
    EXPECT_EQ(lb->ItemIndex(), 49);
    // The last page is filled to the bottom: with a page of 7 the top stops at 43, showing 43 to
    // 49.
    EXPECT_EQ(lb->TopIndex(), 50 - page);
    KeyDown(VK_HOME);
    KeyUp(VK_HOME);
    EXPECT_EQ(lb->TopIndex(), 0);
}

// ---------------------------------------------------------------------------
// Items, sorting and finding.

TEST_F(Lists, SortedAddsFindTheirPlaceAndFindsIgnoreCase) {
    auto* lb = NewList({10, 10, 210, 200}, 0);
    // Sorting is switched on while the list is empty, so each Add below must return the index
    // where the item landed, not the end of the list.
    lb->SetSorted(true);
    EXPECT_EQ(lb->Items()->Add("pear"), 0);
    EXPECT_EQ(lb->Items()->Add("Apple"), 0);
    EXPECT_EQ(lb->Items()->Add("banana"), 1);
    EXPECT_EQ(lb->Items()->Add("apple"), 1); // after its equal
    EXPECT_EQ(lb->Items()->Add("apricot"), 2);
    const std::vector<String> order = {"Apple", "apple", "apricot", "banana", "pear"};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(lb->Items()->Strings(Integer(i)), order[i]);
    // An insert at a place is taken where it is asked for.
    lb->Items()->Insert(0, "zebra");
    // The unsorted insert shifts the rest by one. The searches below rely on this order: zebra 0,
    // Apple 1, apple 2, apricot 3, banana 4, pear 5.
    EXPECT_EQ(lb->Items()->Strings(0), "zebra");

    const HWND h = lb->Handle();
    // The start index is the item before the first one examined, so -1 begins at item 0 and 1
    // begins at item 2.
    auto find = [&](UINT msg, int start, const char* s) {
        return SendMessage(h, msg, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(s));
    };
    EXPECT_EQ(lb->Items()->IndexOf("BANANA"), 4);
    // IndexOf wants the whole text, ignoring case, while LB_FINDSTRING is content with a prefix.
    EXPECT_EQ(lb->Items()->IndexOf("ban"), -1);
    EXPECT_EQ(find(LB_FINDSTRING, -1, "AP"), 1);
    EXPECT_EQ(find(LB_FINDSTRING, 1, "ap"), 2);
    EXPECT_EQ(find(LB_FINDSTRING, 3, "ap"), 1); // wraps past the end
    EXPECT_EQ(find(LB_FINDSTRING, -1, "kiwi"), LB_ERR);
    EXPECT_EQ(find(LB_FINDSTRINGEXACT, -1, "APPLE"), 1);
    // Finds by prefix like LB_FINDSTRING and also selects the hit, which the deletion below needs.
    EXPECT_EQ(find(LB_SELECTSTRING, -1, "pe"), 5);
    EXPECT_EQ(lb->ItemIndex(), 5);
    // The answer is the number of items left: six minus one is 5. Since the selected item was the
    // one deleted, nothing is selected afterwards, and index 5 is now out of range for the second
    // attempt.
    EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 5, 0), 5);
    EXPECT_EQ(lb->ItemIndex(), -1);
    EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 5, 0), LB_ERR);
    lb->Items()->Clear();
    EXPECT_EQ(lb->Count(), 0);
}

TEST_F(Lists, ItemDataAndObjectsAreTheSame) {
    auto* lb = NewList({10, 10, 210, 200}, 3);
    TObject marker;
    lb->Items()->SetObjects(1, &marker);
    // The object pointer and the window's item data are one slot: written through either side, it
    // is read back through the other.
    EXPECT_EQ(SendMessage(lb->Handle(), LB_GETITEMDATA, 1, 0), reinterpret_cast<LRESULT>(&marker));
    SendMessage(lb->Handle(), LB_SETITEMDATA, 2, 77);
    EXPECT_EQ(reinterpret_cast<intptr_t>(lb->Items()->Objects(2)), 77);
    EXPECT_EQ(SendMessage(lb->Handle(), LB_GETITEMDATA, 3, 0), LB_ERR);
    // Replacing a line keeps its object.
    lb->Items()->SetStrings(1, "changed");
    EXPECT_EQ(lb->Items()->Objects(1), &marker);
    EXPECT_EQ(lb->Items()->Strings(1), "changed");
}

// The item-data routines are the place a descendant keeps its own data;
// a re-created window must hand every item back through them.
class TDataListBox : public TListBox {
public:
    using TListBox::TListBox;
    // The index and value of each call, in call order.
    std::vector<std::pair<Integer, LRESULT>> Sets;

protected:
    // The call is recorded and then passed on; without the base call the data would not be stored
    // and could not survive the new window.
    void SetItemData(Integer Index, LRESULT AData) override {
        Sets.emplace_back(Index, AData);
        TListBox::SetItemData(Index, AData);
    }
};

TEST_F(Lists, ARecreatedWindowKeepsItemsDataSelectionAndPlace) {
    auto* lb = new TDataListBox(Form);
    lb->SetParent(Form);
    lb->SetBoundsRect({10, 10, 210, 110});
    lb->SetMultiSelect(true);
    // The data are plain numbers cast to pointers, 100 for row 0 up to 129 for row 29, so each row
    // can be told apart after the window is replaced.
    for (Integer i = 0; i < 30; ++i) lb->Items()->AddObject("Row " + std::to_string(i), reinterpret_cast<TObject*>(intptr_t(100 + i)));
    lb->SetSelected(3, true);
    lb->SetSelected(17, true);
    lb->SetItemIndex(17);
    // Set after the caret, because moving the caret can scroll the list by itself.
    lb->SetTopIndex(12);
    const HWND before = lb->Handle();
    // Filling the list has already gone through the override, so the log is emptied to count only
    // the calls made for the new window.
    lb->Sets.clear();
    lb->SetBorderStyle(bsNone); // makes a new window
    PumpUntilIdle();
    EXPECT_NE(lb->Handle(), before);
    EXPECT_FALSE(IsWindow(before));
    ASSERT_EQ(lb->Count(), 30);
    EXPECT_EQ(lb->Items()->Strings(29), "Row 29");
    EXPECT_EQ(reinterpret_cast<intptr_t>(lb->Items()->Objects(29)), 129);
    // Exactly one call for each item, beginning with item 0 and its value 100.
    EXPECT_EQ(lb->Sets.size(), 30u);
    EXPECT_EQ(lb->Sets.front(), (std::pair<Integer, LRESULT>{0, 100}));
    EXPECT_EQ(SelectedSet(lb), (std::set<Integer>{3, 17}));
    EXPECT_EQ(lb->ItemIndex(), 17);
    EXPECT_EQ(lb->TopIndex(), 12);

    // Switching the sorting re-adds them in order.
    lb->Items()->Add("Row 05");
    lb->SetSorted(true);
    EXPECT_EQ(lb->Items()->Strings(0), "Row 0");
    // The row added last moves from index 30 to 1: "Row 0" is a prefix of "Row 05" and sorts
    // before it, and "Row 1" comes after both.
    EXPECT_EQ(lb->Items()->Strings(1), "Row 05");
}

TEST_F(Lists, TypedLettersSpellAPrefixUntilAPause) {
    auto* lb = new TListBox(Form);
    lb->SetParent(Form);
    lb->SetBoundsRect({10, 10, 210, 200});
    for (const char* s : {"alpha", "beta", "bravo", "brick", "charlie"}) lb->Items()->Add(s);
    lb->SetFocus();
    PumpUntilIdle();
    Type("bri");
    // The three letters act together as one prefix: "b" alone would fit beta and "br" bravo, but
    // only brick at index 3 starts with "bri".
    EXPECT_EQ(lb->ItemIndex(), 3);
    Advance(600);
    // A new single letter walks on from the current item.
    Type("b");
    // The search starts behind brick and wraps: charlie and alpha do not match, beta at index 1
    // does.
    EXPECT_EQ(lb->ItemIndex(), 1);
    Advance(600);
    Type("b");
    EXPECT_EQ(lb->ItemIndex(), 2);
    // Without it, each letter finds the next item starting with it.
    lb->SetAutoComplete(false);
    Advance(600);
    Type("c");
    EXPECT_EQ(lb->ItemIndex(), 4);
    // Typed with no pause after "c"; if the letters were still gathered, "ca" would match nothing
    // and the index would stay at 4.
    Type("a");
    EXPECT_EQ(lb->ItemIndex(), 0);
}

// ---------------------------------------------------------------------------
// Geometry, scroll state and columns.

TEST_F(Lists, ScrollStateIsKeptWhileTheBarIsHidden) {
    auto* lb = NewList({10, 10, 210, 110}, 3);
    const HWND h = lb->Handle();
    EXPECT_FALSE(GetWindowLongPtr(h, GWL_STYLE) & WS_VSCROLL);
    const Integer page = lb->ClientHeight() / lb->ItemHeight();
    SCROLLINFO si = Bar(h, SB_VERT);
    // The range is kept up to date although no bar is shown: three items give a last position of
    // 2.
    EXPECT_EQ(si.nMax, 2);
    for (Integer i = 3; i < 40; ++i) lb->Items()->Add("more");
    EXPECT_TRUE(GetWindowLongPtr(h, GWL_STYLE) & WS_VSCROLL);
    si = Bar(h, SB_VERT);
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 39);
    EXPECT_EQ(static_cast<Integer>(si.nPage), lb->ClientHeight() / lb->ItemHeight());
    (void)page;
    // The message carries the scroll code in the low word and the position in the high word, so
    // this asks for item 20 at the top.
    SendMessage(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
    EXPECT_EQ(lb->TopIndex(), 20);
    EXPECT_EQ(Bar(h, SB_VERT).nPos, 20);
    Wheel(120);
    EXPECT_EQ(lb->TopIndex(), 20); // the wheel goes to the focus, not here yet
    lb->SetFocus();
    Wheel(120);
    // One notch of 120 scrolls up three lines, from 20 to 17.
    EXPECT_EQ(lb->TopIndex(), 17);
}

TEST_F(Lists, ItemAtPosAndItemRect) {
    auto* lb = NewList({10, 10, 210, 110}, 4);
    const Integer h = lb->ItemHeight();
    EXPECT_EQ(lb->ItemRect(1), (TRect{0, h, lb->ClientWidth(), 2 * h}));
    EXPECT_EQ(lb->ItemAtPos({5, h + 1}, true), 1);
    // The point lies just below the last of four items. Asked for an existing item the answer is
    // -1; otherwise it is 4, the count, meaning the place after the end.
    EXPECT_EQ(lb->ItemAtPos({5, 4 * h + 1}, true), -1);
    EXPECT_EQ(lb->ItemAtPos({5, 4 * h + 1}, false), 4);
    EXPECT_EQ(lb->ItemAtPos({-3, 1}, true), -1);
    // The index equal to the count is allowed and gives the empty row after the last item.
    EXPECT_EQ(lb->ItemRect(4), (TRect{0, 4 * h, lb->ClientWidth(), 5 * h}));
}

TEST_F(Lists, ColumnsFlowDownThenAcrossAndScrollSideways) {
    auto* lb = NewList({10, 10, 210, 110}, 0);
    lb->SetColumns(2);
    for (Integer i = 0; i < 30; ++i) lb->Items()->Add(std::to_string(i));
    PumpUntilIdle();
    const HWND h = lb->Handle();
    const Integer rows = lb->ClientHeight() / lb->ItemHeight();
    // For this list, 200 wide, the sum is (200 + 2 - 3) / 2 = 99 pixels for a column.
    const Integer colW = (lb->Width() + 2 - 3) / 2;
    // Items fill a column from top to bottom, so the item whose index equals the row count is the
    // first one of the second column.
    EXPECT_EQ(lb->ItemRect(rows), (TRect{colW, 0, 2 * colW, lb->ItemHeight()}));
    EXPECT_EQ(lb->ItemRect(1).Left, 0);
    const SCROLLINFO si = Bar(h, SB_HORZ);
    // The range counts columns, rounded up. With 7 rows, 30 items need (30 + 6) / 7 = 5 columns,
    // so the last position is 4.
    EXPECT_EQ(si.nMax, (30 + rows - 1) / rows - 1);
    EXPECT_EQ(si.nPos, 0);
    lb->SetItemIndex(0);
    lb->SetFocus();
    KeyDown(VK_RIGHT);
    KeyUp(VK_RIGHT);
    EXPECT_EQ(lb->ItemIndex(), rows);
    KeyDown(VK_END);
    KeyUp(VK_END);
    EXPECT_GT(lb->TopIndex(), 0);
    // The list scrolls by whole columns, so the top item is the first of its column and dividing
    // by the rows gives the bar position.
    EXPECT_EQ(lb->TopIndex() % rows, 0);
    EXPECT_EQ(Bar(h, SB_HORZ).nPos, lb->TopIndex() / rows);
}

TEST_F(Lists, HeightsFromPropertiesAreChecked) {
    auto* lb = NewList({10, 10, 210, 110}, 10);
    lb->SetStyle(lbOwnerDrawFixed);
    lb->SetItemHeight(20);
    // Zero, a negative and an oversized height are each ignored without an exception, and the 20
    // set before stays.
    for (Integer bad : {0, -4, 1000}) {
        lb->SetItemHeight(bad);
        EXPECT_EQ(lb->ItemHeight(), 20);
    }
    EXPECT_EQ(SendMessage(lb->Handle(), LB_SETITEMHEIGHT, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb->Handle(), LB_GETITEMHEIGHT, 0, 0), 20);
    lb->SetColumns(-1);
    // A negative column count is taken as 0, a list without columns.
    EXPECT_EQ(lb->Columns(), 0);
    // Nothing is compared here; the repaint only has to get through with owner draw on and no draw
    // handler assigned.
    lb->Repaint();
}

TEST_F(Lists, TabStopsInDialogUnitsPlaceTheTextAfterATab) {
    auto* lb = NewList({10, 10, 210, 110}, 0);
    lb->SetBorderStyle(bsNone);
    lb->SetTabWidth(40);
    lb->Items()->Add("a\tb");
    PumpUntilIdle();
    // Where the stop falls, measured on the list's own font.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, lb->Font()->Handle());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SIZE a{};
    GetTextExtentPoint32(dc, "a", 1, &a);
    // The old font goes back in before the context is deleted; the list's font belongs to the list
    // and must not stay selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    // Four horizontal dialog units make one average character width. With an average of 6 pixels
    // the stop is 2 + 40 * 6 / 4 = 62, where 2 is the left margin of the text.
    const Integer stop = 2 + 40 * tm.tmAveCharWidth / 4;
    // The stop has to lie clear to the right of the "a", or the tab could pass it and the scan
    // below would measure something else.
    ASSERT_GT(stop, 2 + a.cx + 4);
    const TSnapshot shot = SnapshotScreen();
    const TPoint o = lb->ClientToScreen(TPoint{0, 0});
    // A pixel far to the right of the short text serves as the background colour to compare with.
    const uint32_t win = shot.Rgb(o.X + 190, o.Y + 2);
    auto inkAt = [&](Integer x) {
        for (Integer y = 0; y < lb->ItemHeight(); ++y)
            if (shot.Rgb(o.X + x, o.Y + y) != win) return true;
        return false;
    };
    Integer first = -1;
    // The scan begins just after the "a", so the first inked column belongs to the "b". It stays
    // at -1 if nothing is found, which fails the check that follows.
    for (Integer x = 2 + a.cx + 1; x < 190 && first < 0; ++x)
        if (inkAt(x)) first = x;
    EXPECT_GE(first, stop);
    // A few pixels are allowed for the blank space a glyph may have on its left side.
    EXPECT_LE(first, stop + 3);
}

TEST_F(Lists, SelectingAFarVariableItemScrollsItToTheBottom) {
    auto* lb = new TListBox(Form);
    lb->SetParent(Form);
    lb->SetBoundsRect({10, 10, 210, 110});
    lb->SetStyle(lbOwnerDrawVariable);
    // Heights repeat as 10, 11, 12, 13 and 14, so the top index cannot be had by dividing by one
    // fixed height.
    lb->OnMeasureItem = [](TWinControl*, Integer i, Integer& h) { h = 10 + Integer(i) % 5; };
    lb->Items()->BeginUpdate();
    for (Integer i = 0; i < 5000; ++i) lb->Items()->Add("v");
    lb->Items()->EndUpdate();
    lb->SetItemIndex(4999);
    const Integer top = lb->TopIndex();
    const TRect last = lb->ItemRect(4999);
    EXPECT_LE(last.Bottom, lb->ClientHeight());
    // One more item above would not fit.
    EXPECT_GT(last.Bottom + (10 + (top - 1) % 5), lb->ClientHeight());
    EXPECT_EQ(lb->ItemRect(top).Top, 0);
}

// ---------------------------------------------------------------------------
// Owner draw.

struct TDrawn {
    Integer Index;
    TRect Rect;
    TOwnerDrawState State;
};

TEST_F(Lists, OwnerDrawnItemsAreAskedForWithTheirStates) {
    auto* lb = NewList({10, 10, 210, 110}, 100);
    lb->SetStyle(lbOwnerDrawFixed);
    lb->SetItemHeight(18);
    std::vector<TDrawn> drawn;
    // The handler logs each request as it arrives, so the log also shows the drawing order.
    lb->OnDrawItem = [&](TWinControl* c, Integer i, const TRect& r, TOwnerDrawState st) {
        EXPECT_EQ(c, lb);
        drawn.push_back({i, r, st});
        lb->Canvas()->FillRect(r);
    };
    const TPoint p = At(lb, 1);
    // The click both selects item 1 and focuses the list, which gives that item its two states
    // below.
    Click(p.X, p.Y);
    drawn.clear();
    lb->Repaint();
    // Only what shows, from the top item.
    const Integer visible = (lb->ClientHeight() + 17) / 18;
    ASSERT_EQ(static_cast<Integer>(drawn.size()), visible);
    EXPECT_EQ(drawn[0].Index, 0);
    EXPECT_EQ(drawn[0].State, TOwnerDrawState{});
    EXPECT_EQ(drawn[1].Index, 1);
    EXPECT_EQ(drawn[1].Rect, (TRect{0, 18, lb->ClientWidth(), 36}));
    EXPECT_EQ(drawn[1].State, (TOwnerDrawState{odSelected, odFocused}));

    // The focus gone, the selected item is only selected.
    auto* other = NewList({220, 10, 390, 110}, 1);
    other->SetFocus();
    PumpUntilIdle();
    drawn.clear();
    lb->Repaint();
    ASSERT_GT(drawn.size(), 1u);
    EXPECT_EQ(drawn[1].State, TOwnerDrawState{odSelected});

    // Scrolled, the first request is the new top item.
    lb->SetTopIndex(90);
    drawn.clear();
    lb->Repaint();
    ASSERT_FALSE(drawn.empty());
    // Compared with the list's own top index and not with 90, so the check holds even if the
    // requested top is limited.
    EXPECT_EQ(drawn[0].Index, lb->TopIndex());
    EXPECT_EQ(drawn[0].Rect.Top, 0);
}

TEST_F(Lists, VariableOwnerDrawMeasuresEachItem) {
    auto* lb = new TListBox(Form);
    lb->SetParent(Form);
    lb->SetBoundsRect({10, 10, 210, 200});
    lb->SetStyle(lbOwnerDrawVariable);
    lb->OnMeasureItem = [](TWinControl*, Integer i, Integer& h) { h = 10 + Integer(i); };
    for (Integer i = 0; i < 5; ++i) lb->Items()->Add(String("v").append(std::to_string(i)));
    EXPECT_EQ(lb->ItemRect(0), (TRect{0, 0, lb->ClientWidth(), 10}));
    // Each item starts where the ones before it end: 10 + 11 = 21, and 21 + 12 = 33. The point at
    // height 25 below therefore hits item 2.
    EXPECT_EQ(lb->ItemRect(2), (TRect{0, 21, lb->ClientWidth(), 33}));
    EXPECT_EQ(SendMessage(lb->Handle(), LB_GETITEMHEIGHT, 3, 0), 13);
    EXPECT_EQ(lb->ItemAtPos({3, 25}, true), 2);
    // A measure of nothing falls back to the font's height.
    lb->OnMeasureItem = [](TWinControl*, Integer, Integer& h) { h = 0; };
    lb->Items()->Add("zero");
    // The new handler is in place before "zero" is added, so item 5 is the one measured as 0; a
    // row of no height could be neither seen nor hit.
    EXPECT_GT(SendMessage(lb->Handle(), LB_GETITEMHEIGHT, 5, 0), 0);
}

TEST_F(Lists, StandardItemsPaintTheirTextAndTheHighlight) {
    auto* lb = NewList({10, 10, 210, 110}, 3);
    lb->SetBorderStyle(bsNone);
    lb->SetItemIndex(1);
    PumpUntilIdle();
    const TSnapshot shot = SnapshotScreen();
    const Integer h = lb->ItemHeight();
    const TPoint topLeft = lb->ClientToScreen(TPoint{0, 0});
    // The selected row is the highlight colour at its right end, the others
    // the window colour.
    const COLORREF hi = GetSysColor(COLOR_HIGHLIGHT), win = GetSysColor(COLOR_WINDOW);
    // COLORREF holds red in its lowest byte, while the snapshot's value has red in the highest of
    // three, so the bytes are swapped round before comparing.
    auto rgb = [](COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); };
    // At 150 pixels the short text has ended, so the sample shows only the row's background, taken
    // at the middle of the second row.
    EXPECT_EQ(shot.Rgb(topLeft.X + 150, topLeft.Y + h + h / 2), rgb(hi));
    EXPECT_EQ(shot.Rgb(topLeft.X + 150, topLeft.Y + h / 2), rgb(win));
    // Some text is drawn at the left of the first row.
    bool ink = false;
    for (Integer x = 2; x < 40 && !ink; ++x)
        for (Integer y = 0; y < h && !ink; ++y) ink = shot.Rgb(topLeft.X + x, topLeft.Y + y) != rgb(win);
    EXPECT_TRUE(ink);
}

} // namespace
} // namespace kx::test
