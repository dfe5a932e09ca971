/*
 * Drives combo boxes of several styles with the mouse, keys and window messages, and reads back
 * both the control's state and its list window. The fixture makes one drop-down list with five
 * items; tests of other styles add a second combo box to the same form. Both write their
 * drop-down, close-up and select events to one shared log, so a test checks the order of events as
 * well as the result. A test that has already caused events clears the log before the part it
 * checks.
 */
#include "ControlsTestSupport.h"

#include "platform/controls/StdCtrls.h"

namespace kx::test {
namespace {

// The members are public because the closing cases further down are lambdas that reach the form
// and the combo box through a Combos reference, which protected members would not allow from a
// test's derived class.
class Combos : public ControlsFixture {
public:
    TForm* Form = nullptr;
    TComboBox* Combo = nullptr;
    std::vector<std::string> Log;
    void SetUp() override {
        ControlsFixture::SetUp();
        Form = NewForm({100, 100, 500, 400});
        Combo = NewCombo(csDropDownList, {10, 10, 160, 31});
    }
    // The rectangle gives edges, not sizes: {10, 10, 160, 31} is 150 wide and 21 high. For
    // csSimple it has to leave room for the list too. OnSelect logs the index as it stands when
    // the event fires, so the log also shows that the selection was already made by then.
    TComboBox* NewCombo(TComboBoxStyle style, TRect r) {
        auto* c = new TComboBox(Form);
        c->SetParent(Form);
        c->SetBoundsRect(r);
        c->SetStyle(style);
        for (const char* s : {"one", "two", "three", "four", "five"}) c->Items()->Add(s);
        c->OnDropDown = [this](TObject*) { Log.push_back("dropdown"); };
        c->OnCloseUp = [this](TObject*) { Log.push_back("closeup"); };
        c->OnSelect = [this, c](TObject*) { Log.push_back("select " + std::to_string(c->ItemIndex())); };
        PumpUntilIdle();
        return c;
    }
    HWND List() const { return Combo->ListHandle(); }
    TRect ListRect() const {
        RECT r{};
        GetWindowRect(List(), &r);
        return r;
    }
    // The screen point of item i of the open list.
    TPoint ListItem(Integer i) const {
        RECT r{};
        // The list answers in its own client coordinates, hence the conversion to the screen
        // before the point can be used for the mouse. The list must have been opened first, or the
        // point is of no use for a click.
        SendMessage(List(), LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        POINT p = {r.Left + 5, (r.Top + r.Bottom) / 2};
        ClientToScreen(List(), &p);
        return p;
    }
    TPoint ComboPoint() const { return Combo->ClientToScreen(TPoint{20, Combo->ClientHeight() / 2}); }
    void ClickCombo() {
        const TPoint p = ComboPoint();
        Click(p.X, p.Y);
        // A second passes after the click, so that the next one at the same spot is not taken as
        // the second half of a double click.
        Advance(1000);
    }
    static void Keys(std::initializer_list<UINT> held, UINT vk) {
        // Held keys go down first and come up last, in reverse order, as a hand would do it.
        // Keys({VK_MENU}, VK_DOWN) is Alt down, Down pressed and released, Alt up.
        for (UINT h : held) KeyDown(h);
        KeyDown(vk);
        KeyUp(vk);
        for (auto it = std::rbegin(held); it != std::rend(held); ++it) KeyUp(*it);
    }
};

TEST_F(Combos, AClickOpensTheListBelowWithoutTakingActivation) {
    // Remembered to show that the list, a window of its own, does not take activation from the
    // form when it opens or when one of its items is clicked.
    const HWND active = GetActiveWindow();
    ClickCombo();
    ASSERT_TRUE(Combo->DroppedDown());
    EXPECT_TRUE(IsWindowVisible(List()));
    const TRect combo = Combo->BoundsRect();
    const TPoint origin = Form->ClientToScreen(TPoint{combo.Left, combo.Bottom});
    EXPECT_EQ(ListRect().Left, origin.X);
    EXPECT_EQ(ListRect().Top, origin.Y);
    EXPECT_EQ(ListRect().Width(), Combo->Width());
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(GetFocus(), Combo->Handle());
    EXPECT_EQ(Log, std::vector<std::string>{"dropdown"});
    COMBOBOXINFO info;
    ASSERT_TRUE(GetComboBoxInfo(Combo->Handle(), &info));
    EXPECT_EQ(info.hwndList, List());
    // The drop-down list style has no edit child, so there is no item window to report.
    EXPECT_EQ(info.hwndItem, nullptr);
    EXPECT_EQ(info.stateButton, STATE_SYSTEM_PRESSED);
    EXPECT_EQ(info.rcButton.Right, Combo->ClientWidth());

    // A click on an item takes it and closes the list; the form stays active.
    const TPoint item = ListItem(2);
    Click(item.X, item.Y);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_FALSE(IsWindowVisible(List()));
    EXPECT_EQ(Combo->ItemIndex(), 2);
    EXPECT_EQ(Combo->Text(), "three");
    EXPECT_EQ(GetActiveWindow(), active);
    // The close-up comes before the select, so a handler of OnSelect finds the list closed
    // already.
    EXPECT_EQ(Log, (std::vector<std::string>{"dropdown", "closeup", "select 2"}));
}

// Each way of closing the open list, and whether it takes the item that the
// pointer or the keys highlighted.
struct TCloseCase {
    const char* Name;
    // Does the closing on the fixture it is given; the loop opens the list and highlights an item
    // before calling it.
    std::function<void(Combos&)> Close;
    bool Takes;
};

// Each case starts from item 0 with the list open and the pointer on item 3. While the list is
// open the combo box already reports 3, so a way of closing that does not take the item has to put
// 0 and "one" back, and must log no select.
TEST_F(Combos, EveryWayOfClosingTheList) {
    const std::vector<TCloseCase> cases = {
        {"escape", [](Combos&) { Keys({}, VK_ESCAPE); }, false},
        {"enter", [](Combos&) { Keys({}, VK_RETURN); }, true},
        {"f4", [](Combos&) { Keys({}, VK_F4); }, true},
        {"alt up", [](Combos&) { Keys({VK_MENU}, VK_UP); }, true},
        {"a click elsewhere on the form", [](Combos& t) {
             const TPoint p = t.Form->ClientToScreen(TPoint{300, 250});
             Click(p.X, p.Y);
         }, false},
        {"a click on the combo box itself", [](Combos& t) { t.ClickCombo(); }, false},
        {"the focus leaving", [](Combos& t) {
             auto* other = new TListBox(t.Form);
             other->SetParent(t.Form);
             other->SetBoundsRect({200, 10, 300, 100});
             other->SetFocus();
         }, false},
        {"another control taking over", [](Combos& t) {
             // The message names the control that takes over. It is the form here, not the combo
             // box, so the list closes; the next test sends the combo box itself and the list
             // stays.
             t.Combo->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(t.Form));
         }, false},
        {"the window's cancel mode", [](Combos& t) { SendMessage(t.Combo->Handle(), WM_CANCELMODE, 0, 0); }, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.Name);
        Combo->SetItemIndex(0);
        Combo->SetFocus();
        PumpUntilIdle();
        Log.clear();
        Keys({VK_MENU}, VK_DOWN);
        ASSERT_TRUE(Combo->DroppedDown());
        // The pointer highlights the fourth item.
        const TPoint hover = ListItem(3);
        Move(hover.X, hover.Y);
        EXPECT_EQ(SendMessage(List(), LB_GETCURSEL, 0, 0), 3);
        EXPECT_EQ(Combo->ItemIndex(), 3) << "the list's highlight is the combo box's current item";
        tc.Close(*this);
        PumpUntilIdle();
        EXPECT_FALSE(Combo->DroppedDown());
        EXPECT_FALSE(IsWindowVisible(List()));
        EXPECT_EQ(Combo->ItemIndex(), tc.Takes ? 3 : 0);
        EXPECT_EQ(Combo->Text(), tc.Takes ? "four" : "one");
        const std::vector<std::string> expected =
            tc.Takes ? std::vector<std::string>{"dropdown", "closeup", "select 3"}
                     : std::vector<std::string>{"dropdown", "closeup"};
        EXPECT_EQ(Log, expected);
        EXPECT_NE(GetCapture(), List());
        // The pointer leaves the spot where the next case opens its list, so that moving onto the
        // item there is a real movement again.
        Move(0, 0);
    }
}

TEST_F(Combos, TheControlItselfNamedByCancelModeKeepsItOpen) {
    Combo->SetFocus();
    Keys({}, VK_F4);
    ASSERT_TRUE(Combo->DroppedDown());
    Combo->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Combo));
    EXPECT_TRUE(Combo->DroppedDown());
    Keys({}, VK_F4);
    EXPECT_FALSE(Combo->DroppedDown());
}

TEST_F(Combos, PressDragAndReleaseTakesTheItemInOneGesture) {
    // The list opens on the press, not on the release. That is why the item's position can be
    // asked for between Press and Release, and why one gesture can open the list, reach an item
    // and take it.
    const TPoint start = ComboPoint();
    Move(start.X, start.Y);
    Press();
    ASSERT_TRUE(Combo->DroppedDown());
    // Released over the combo box it stays open.
    Release();
    EXPECT_TRUE(Combo->DroppedDown());
    // Time passes before the next click for the same reason as in ClickCombo: the press above was
    // at the same point.
    Advance(1000);
    ClickCombo();
    EXPECT_FALSE(Combo->DroppedDown());
    Log.clear();
    Move(start.X, start.Y);
    Press();
    const TPoint item = ListItem(4);
    Move(item.X, item.Y);
    Release();
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Combo->ItemIndex(), 4);
    EXPECT_EQ(Log, (std::vector<std::string>{"dropdown", "closeup", "select 4"}));
}

// Nothing is selected at first, so the first Down goes to item 0. At the last item a further Down
// changes nothing and logs nothing, which is why the six inputs leave five entries. One wheel
// notch of 120 steps back from 4 to 3.
TEST_F(Combos, KeysAndWheelStepTheSelectionWhileClosed) {
    Combo->SetFocus();
    Keys({}, VK_DOWN);
    EXPECT_EQ(Combo->ItemIndex(), 0);
    Keys({}, VK_DOWN);
    Keys({}, VK_DOWN);
    EXPECT_EQ(Combo->ItemIndex(), 2);
    Keys({}, VK_END);
    EXPECT_EQ(Combo->ItemIndex(), 4);
    Keys({}, VK_DOWN);
    EXPECT_EQ(Combo->ItemIndex(), 4);
    Wheel(120);
    EXPECT_EQ(Combo->ItemIndex(), 3);
    EXPECT_EQ(Log, (std::vector<std::string>{"select 0", "select 1", "select 2", "select 4", "select 3"}));
    EXPECT_FALSE(Combo->DroppedDown());
    // Typed letters find items, walking on with the same letter after a pause.
    Log.clear();
    // The search starts after the current item and wraps: from "four" the letter t finds "two",
    // and after the pause "three". The 600 ms let the typed prefix lapse, or the second t would
    // make it "tt". In "fi" the f stops at "four" first and the i moves on to "five", hence both
    // select 3 and select 4.
    Type("t");
    EXPECT_EQ(Combo->ItemIndex(), 1);
    Advance(600);
    Type("t");
    EXPECT_EQ(Combo->ItemIndex(), 2);
    Advance(600);
    Type("fi");
    EXPECT_EQ(Combo->ItemIndex(), 4);
    EXPECT_EQ(Log, (std::vector<std::string>{"select 1", "select 2", "select 3", "select 4"}));
}

TEST_F(Combos, TheListOpensAboveWhenTheWorkAreaEndsBelow) {
    // The form starts 45 pixels above the bottom of the screen, which leaves too little room under
    // the field for three rows. The list's bottom edge then meets the top of the combo box's
    // window.
    Form->SetBounds(100, Desktop::VirtualScreen().Bottom - 45, 300, 40);
    PumpUntilIdle();
    Combo->SetDropDownCount(3);
    Combo->SetDroppedDown(true);
    ASSERT_TRUE(Combo->DroppedDown());
    const TPoint top = Combo->ClientToScreen(TPoint{0, 0});
    RECT w{};
    GetWindowRect(Combo->Handle(), &w);
    EXPECT_EQ(ListRect().Bottom, w.Top) << ListRect().Top << " " << w.Bottom << " " << Desktop::VirtualScreen().Bottom;
    // Three rows show although there are five items, and the frame adds 2 pixels to their height.
    EXPECT_EQ(ListRect().Height(), 3 * static_cast<Integer>(SendMessage(List(), LB_GETITEMHEIGHT, 0, 0)) + 2);
    (void)top;
    Combo->SetDroppedDown(false);
}

TEST_F(Combos, DropDownCountAndItemHeightFromPropertiesAreChecked) {
    // Zero and negative counts are ignored and leave the 8 in place. The messages keep the same
    // rule: they report failure and change nothing.
    Combo->SetDropDownCount(0);
    Combo->SetDropDownCount(-3);
    EXPECT_EQ(Combo->DropDownCount(), 8);
    EXPECT_EQ(SendMessage(Combo->Handle(), CB_SETMINVISIBLE, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(Combo->Handle(), CB_GETMINVISIBLE, 0, 0), 8);
    Combo->SetItemHeight(0);
    EXPECT_GT(Combo->ItemHeight(), 0);
    EXPECT_EQ(SendMessage(Combo->Handle(), CB_SETITEMHEIGHT, 0, 0), CB_ERR);
    // An empty list still opens with room for one row.
    Combo->Items()->Clear();
    Combo->SetDroppedDown(true);
    // More than 2 means more than the bare frame.
    EXPECT_GT(ListRect().Height(), 2);
    Combo->SetDroppedDown(false);
}

TEST_F(Combos, ARecreatedWindowKeepsItemsDataAndSelection) {
    // The 42 is a plain number in the place of an object pointer and is never dereferenced. It has
    // to travel with its string: sorting moves "three" from index 2 to 3, and the 42 is looked for
    // there.
    Combo->Items()->SetObjects(2, reinterpret_cast<TObject*>(intptr_t(42)));
    Combo->SetItemIndex(2);
    const HWND before = Combo->Handle();
    // Sorting is part of the window's style, so the change makes a new window, as the new handle
    // shows. Items and their data must be carried over to it.
    Combo->SetSorted(true);
    PumpUntilIdle();
    EXPECT_NE(Combo->Handle(), before);
    ASSERT_EQ(Combo->Items()->Count(), 5);
    // Sorted: five, four, one, three, two.
    EXPECT_EQ(Combo->Items()->Strings(0), "five");
    const Integer three = Combo->Items()->IndexOf("three");
    EXPECT_EQ(three, 3);
    EXPECT_EQ(reinterpret_cast<intptr_t>(Combo->Items()->Objects(three)), 42);
    // Add returns the sorted place, not the end: "eight" comes before "five".
    EXPECT_EQ(Combo->Items()->Add("eight"), 0);
}

TEST_F(Combos, OwnerDrawnFieldAndItemsAreAskedFor) {
    auto* c = NewCombo(csOwnerDrawFixed, {10, 50, 160, 71});
    c->SetItemHeight(18);
    std::vector<std::pair<Integer, TOwnerDrawState>> drawn;
    c->OnDrawItem = [&](TWinControl*, Integer i, const TRect& r, TOwnerDrawState st) {
        drawn.emplace_back(i, st);
        c->Canvas()->FillRect(r);
    };
    c->SetItemIndex(1);
    c->SetFocus();
    PumpUntilIdle();
    // Selecting and focusing have painted the field already. With the record emptied, the repaint
    // must ask for exactly one drawing, that of the field, marked by odComboBoxEdit.
    drawn.clear();
    c->Repaint();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].first, 1);
    EXPECT_EQ(drawn[0].second, (TOwnerDrawState{odSelected, odFocused, odComboBoxEdit}));
    drawn.clear();
    c->SetDroppedDown(true);
    PumpUntilIdle();
    std::vector<Integer> items;
    // The field may be drawn again while the list opens, so its entries are left out and just the
    // list's rows are compared.
    for (auto& d : drawn)
        if (!d.second.Contains(odComboBoxEdit)) items.push_back(d.first);
    EXPECT_EQ(items, (std::vector<Integer>{0, 1, 2, 3, 4}));
    EXPECT_EQ(SendMessage(c->ListHandle(), LB_GETITEMHEIGHT, 0, 0), 18);
    c->SetDroppedDown(false);
}

TEST_F(Combos, EditStylesMakeTheirEditWhenTheClassExists) {
    auto* c = NewCombo(csDropDown, {10, 50, 160, 71});
    WNDCLASS wc;
    // The edit child depends on whether the EDIT class is registered in this process, so the test
    // compares the two instead of requiring an edit.
    const bool editClass = GetClassInfo(nullptr, "EDIT", &wc) != 0;
    EXPECT_EQ(c->EditHandle() != nullptr, editClass);
    c->SetItemIndex(3);
    EXPECT_EQ(c->Text(), "four");
    c->SetText("typed");
    EXPECT_EQ(c->Text(), "typed");
    // A text set from code does not undo the selection, even when it matches no item.
    EXPECT_EQ(c->ItemIndex(), 3);
    // The button opens the list; the text part does not.
    const TPoint field = c->ClientToScreen(TPoint{10, c->ClientHeight() / 2});
    Click(field.X, field.Y);
    EXPECT_FALSE(c->DroppedDown());
    Advance(1000);
    const TPoint button = c->ClientToScreen(TPoint{c->ClientWidth() - 5, c->ClientHeight() / 2});
    Click(button.X, button.Y);
    EXPECT_TRUE(c->DroppedDown());
    Keys({}, VK_ESCAPE);
    EXPECT_FALSE(c->DroppedDown());
}

// Until the system's edit class is there, a small one of its shape: it
// keeps its text, takes the focus when pressed, appends typed characters
// and tells its parent EN_CHANGE.
LRESULT StandInEditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    constexpr WORD kEnChange = 0x0300;
    // Characters below 32, such as Enter or Backspace, are not text and go on to the default
    // procedure.
    if (msg == WM_CHAR && w >= 32) {
        const String t = GetWindowTextString(h) + static_cast<char>(w);
        SetWindowText(h, t.c_str());
        // This has the shape of a real edit's notice: control id in the low word, the code in the
        // high word and the sender's handle in the other parameter. Without it the combo box would
        // not learn that its text has changed.
        SendMessage(GetParent(h), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(h)), kEnChange),
                    reinterpret_cast<LPARAM>(h));
        return 0;
    }
    if (msg == 0x00B0 || msg == 0x00B1) return 0; // selection messages
    if (msg == WM_LBUTTONDOWN) {
        SetFocus(h);
        return 0;
    }
    return DefWindowProc(h, msg, w, l);
}

TEST_F(Combos, TheEditChildTakesFocusKeysAndTheSelectedText) {
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, "EDIT", &wc)) {
        WNDCLASS edit;
        edit.lpfnWndProc = StandInEditProc;
        edit.lpszClassName = "EDIT";
        edit.hCursor = LoadCursor(nullptr, IDC_IBEAM);
        ASSERT_TRUE(RegisterClass(&edit));
    }
    auto* c = NewCombo(csDropDown, {10, 50, 160, 71});
    const HWND edit = c->EditHandle();
    ASSERT_TRUE(edit);
    EXPECT_EQ(GetParent(edit), c->Handle());
    std::string typed;
    Integer changes = 0;
    // The keys go to the edit child, yet the handlers are the combo box's: it reports its edit's
    // typing as its own. In the same way it counts as the form's active control while the child
    // has the focus.
    c->OnKeyPress = [&](TObject*, char& k) { typed += k; };
    c->OnChange = [&](TObject*) { ++changes; };

    const TPoint field = c->ClientToScreen(TPoint{10, c->ClientHeight() / 2});
    Click(field.X, field.Y);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Form->ActiveControl(), c);
    Type("x");
    EXPECT_EQ(c->Text(), "x");
    EXPECT_EQ(typed, "x");
    EXPECT_EQ(changes, 1);
    // Typed text that starts an item is completed to it, keeping the case typed.
    SetWindowText(edit, "");
    // The first item starting with t is "two". The typed T stays and the rest of the item is
    // added, which gives "Two" and selects item 1.
    Type("T");
    EXPECT_EQ(c->Text(), "Two");
    EXPECT_EQ(c->ItemIndex(), 1);
    c->SetAutoComplete(false);
    SetWindowText(edit, "");
    Type("f");
    EXPECT_EQ(c->Text(), "f");
    c->SetAutoComplete(true);
    // Back to a known start: no item selected, and a text that matches none, so the first Down in
    // the open list goes to "one".
    c->SetItemIndex(-1);
    SetWindowText(edit, "x");

    // Alt+Down in the edit opens; Down highlights and shows the item; Enter takes it.
    Log.clear();
    Keys({VK_MENU}, VK_DOWN);
    ASSERT_TRUE(c->DroppedDown());
    Keys({}, VK_DOWN);
    EXPECT_EQ(c->Text(), "one");
    Keys({}, VK_DOWN);
    Keys({}, VK_RETURN);
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(c->Text(), "two");
    // Two items were highlighted and shown in the field on the way, but just the one taken with
    // Enter is logged.
    EXPECT_EQ(Log, (std::vector<std::string>{"dropdown", "closeup", "select 1"}));

    // Escape puts the text back as it was.
    Keys({}, VK_F4);
    ASSERT_TRUE(c->DroppedDown());
    Keys({}, VK_DOWN);
    EXPECT_EQ(c->Text(), "three");
    Keys({}, VK_ESCAPE);
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(c->Text(), "two");
    EXPECT_EQ(c->ItemIndex(), 1);

    // The focus leaving the edit closes the list.
    Keys({}, VK_F4);
    ASSERT_TRUE(c->DroppedDown());
    Combo->SetFocus();
    PumpUntilIdle();
    EXPECT_FALSE(c->DroppedDown());
}

TEST_F(Combos, ASimpleComboShowsItsListAlways) {
    auto* c = NewCombo(csSimple, {10, 50, 160, 150});
    const HWND list = c->ListHandle();
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(GetParent(list), c->Handle());
    // The list of this style is a child that stays in view, so there is nothing to drop: the call
    // leaves DroppedDown false, and choosing an item logs a select without drop-down or close-up.
    c->SetDroppedDown(true);
    EXPECT_FALSE(c->DroppedDown());
    Log.clear();
    RECT r{};
    // The fixture's ListItem asks the list of its own combo box, so the point is worked out here
    // for this one.
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    POINT p = {r.Left + 5, (r.Top + r.Bottom) / 2};
    ClientToScreen(list, &p);
    Click(p.X, p.Y);
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(Log, std::vector<std::string>{"select 1"});
}

// A simple combo box's list is its child and paints itself, its scroll bar
// included; the field's paint after it must not cover any of it. Shown
// again, every column of the list's scroll bar holds the bar's face, none
// the list's own colour (one no part of a bar has).
TEST_F(Combos, ASimpleCombosPaintLeavesItsListsScrollBar) {
    auto* c = NewCombo(csSimple, {10, 50, 160, 110});
    constexpr COLORREF kList = RGB(250, 236, 190);
    c->SetColor(kList);
    // With the fixture's five this makes 25 items, far more than fit in the 60 pixels of height,
    // so the list needs its scroll bar.
    for (int i = 0; i < 20; ++i) c->Items()->Add("more " + std::to_string(i));
    PumpUntilIdle();
    const HWND list = c->ListHandle();
    ASSERT_TRUE(GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL);
    // Hiding and showing makes the field and the list paint anew, which is when the one could
    // cover the other.
    c->Hide();
    PumpUntilIdle();
    c->Show();
    PumpUntilIdle();
    RECT wr{}, cr{};
    GetWindowRect(list, &wr);
    GetClientRect(list, &cr);
    POINT o{0, 0};
    ClientToScreen(list, &o);
    const auto shot = SnapshotScreen();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The bar lies right of the client, inside the list's frame.
    const int barLeft = o.X + cr.Right, barRight = std::min<int>(wr.Right, barLeft + 17);
    ASSERT_GT(barRight, barLeft);
    // Goes column by column, so that even a strip one pixel wide painted over the bar is found and
    // named by its distance from the bar's left edge.
    for (int x = barLeft; x < barRight; ++x) {
        int faces = 0, listed = 0;
        for (int y = o.Y; y < o.Y + cr.Bottom; ++y) {
            faces += shot.ColorAt(x, y) == face;
            listed += shot.ColorAt(x, y) == kList;
        }
        EXPECT_EQ(listed, 0) << x - barLeft;
        EXPECT_GT(faces, 0) << x - barLeft;
    }
}

// The edit styles edit in the system's edit even in a program that has
// made no edit of its own yet: the class library's combo box sees to it
// that the class exists, so typing into the field works.
TEST_F(Combos, TheEditStylesHaveTheirEditBeforeAnyEditWasMade) {
    for (TComboBoxStyle style : {csDropDown, csSimple}) {
        SCOPED_TRACE(int(style));
        auto* c = NewCombo(style, {10, 50, 160, style == csSimple ? 150 : 71});
        const HWND edit = c->EditHandle();
        ASSERT_TRUE(edit);
        EXPECT_EQ(GetClassNameString(edit), "EDIT");
        // Near the top rather than at half height, because in the simple style the middle of the
        // control belongs to the list.
        const TPoint field = c->ClientToScreen(TPoint{10, 10});
        Click(field.X, field.Y);
        EXPECT_EQ(GetFocus(), edit);
        Type("xyz");
        EXPECT_EQ(c->Text(), "xyz");
        delete c;
        // The next style's field stands at the same place, so time passes to keep its click from
        // being taken for a double click.
        Advance(1000);
    }
    EXPECT_EQ(Combo->EditHandle(), nullptr) << "the drop-down list has none";
}

// The class library asks for a vertical scroll bar; it is the list's, and
// the combo box's own frame has none: its client (the field with the
// button at its right, or the field over the list) fills the frame.
TEST_F(Combos, TheScrollBarAskedForIsTheListsNotTheFrames) {
    for (TComboBoxStyle style : {csDropDown, csDropDownList, csSimple}) {
        SCOPED_TRACE(int(style));
        auto* c = NewCombo(style, {10, 50, 160, style == csSimple ? 150 : 71});
        const HWND h = c->Handle();
        EXPECT_EQ(GetWindowLongPtr(h, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
        RECT window{}, client{};
        GetWindowRect(h, &window);
        GetClientRect(h, &client);
        // The width the frame takes is compared with what AdjustWindowRectEx adds to a client of
        // 100 for the same styles. That function leaves scroll bars out of account, so a bar in
        // the frame would make the two differ.
        const LONG edges = (window.Right - window.Left) - client.Right;
        RECT frame{0, 0, 100, 20};
        AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtr(h, GWL_STYLE)), FALSE, DWORD(GetWindowLongPtr(h, GWL_EXSTYLE)));
        EXPECT_EQ(edges, frame.Right - frame.Left - 100);
        COMBOBOXINFO info;
        ASSERT_TRUE(GetComboBoxInfo(h, &info));
        // The simple style has no button, so its rectangle is not checked.
        if (style != csSimple) {
            EXPECT_EQ(info.rcButton.Right, client.Right);
        }
        delete c;
    }
}

} // namespace
} // namespace kx::test
