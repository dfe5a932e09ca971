// The office combo box through the input pipeline: its published defaults
// and form file, the layout of its parts, where its list opens, the events
// of opening and closing, the capture that tracks the mouse across the list
// with its auto-scroll on the clock, the keys and the wheel, and its
// built-in, tool-button and skinned faces against exact pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/RangeTestSupport.h"
#include "excontrols/SkinExCtrls.h"
#include "forms/NorvaneSkinFrame.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"
#include "platform/win/Desktop.h"
#include "system/KXUtilsSystem.h"

namespace kx::test {
namespace {

// Fixture with a ten-item combo box on the form and counters for its events. Stage, ScreenOf,
// ClickOn and C are public because the closing cases reach the fixture through a plain pointer and
// ArrowInk is a free function; protected members would be out of reach for them.
class OfficeComboBox : public RangeFixture {
public:
    TForm* Stage() const { return Form; }
    static TPoint ScreenOf(TControl* c, Integer x, Integer y) { return OnScreen(c, x, y); }
    static void ClickOn(TControl* c, Integer x, Integer y) { ClickAt(c, x, y); }

protected:
    // Combos made by NewCombo share these counters, so a test with two combos counts the events of
    // both.
    int Clicks = 0, Changes = 0, CloseUps = 0, DropDowns = 0;
    std::vector<Integer> ItemClicks;

public:
    // The combo that the helpers below work on. A test that wants them to act on another combo
    // points this at it.
    TkxSkinOfficeComboBox* C = nullptr;

protected:

    void SetUp() override {
        RangeFixture::SetUp();
        C = NewCombo("iiiiiiiiii");
    }
    // One item per letter: 'i' an item, 'h' a header, 'd' a disabled one;
    // captions "item 0", "item 1", ... by index.
    TkxSkinOfficeComboBox* NewCombo(const char* kinds, Integer x = 10, Integer y = 10) {
        auto* c = new TkxSkinOfficeComboBox(Form);
        c->SetParent(Form);
        c->SetBounds(x, y, 120, 41);
        for (const char* k = kinds; *k; ++k) {
            // The distance from the start of the string gives the item's index, used for both its
            // caption and its click record.
            const Integer index = Integer(k - kinds);
            TkxSkinOfficeItem* it = c->Items()->Add();
            it->SetCaption("item " + std::to_string(index));
            it->SetHeader(*k == 'h');
            it->SetEnabled(*k != 'd');
            it->OnClick = [this, index](TObject*) { ItemClicks.push_back(index); };
        }
        c->OnClick = [this](TObject*) { ++Clicks; };
        c->OnChange = [this](TObject*) { ++Changes; };
        c->OnCloseUp = [this](TObject*) { ++CloseUps; };
        c->OnDropDown = [this](TObject*) { ++DropDowns; };
        // Pumped here so that the layout is settled before a test reads rectangles.
        PumpUntilIdle();
        return c;
    }
    // Called after a test has set its starting index, so events from the setup are not counted.
    void Reset() {
        Clicks = Changes = CloseUps = DropDowns = 0;
        ItemClicks.clear();
    }
    static TRect WorkArea() {
        RECT r{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
        return r;
    }
    // A point inside item Index of the open list, on the screen.
    TPoint ItemOnScreen(Integer Index) const {
        // The row's rectangle is relative to the list, so it goes through the list's own
        // conversion. The item must be in view, or the point falls outside the list.
        const TRect r = C->ListBox()->Item(Index)->ItemRect;
        return C->ListBox()->ClientToScreen(Point(r.Left + 10, (r.Top + r.Bottom) / 2));
    }
    TRect ListOnScreen() const {
        RECT r{};
        GetWindowRect(C->ListBox()->Handle(), &r);
        return r;
    }
    void PressOnButton() {
        // Five pixels from the right edge is inside the button, which is 19 wide without a skin.
        // The mouse button stays down afterwards, so the caller has to release it.
        MoveTo(C, C->Width() - 5, 10);
        PumpUntilIdle();
        Press();
        PumpUntilIdle();
    }
    static void Key(UINT vk) {
        KeyDown(vk);
        KeyUp(vk);
        PumpUntilIdle();
    }
};

TEST_F(OfficeComboBox, StartsAsThePublishedDefaults) {
    auto* c = new TkxSkinOfficeComboBox(Form);
    EXPECT_EQ(c->Width(), 120);
    EXPECT_EQ(c->Height(), 41);
    EXPECT_EQ(c->SkinDataName(), "combobox");
    EXPECT_EQ(c->ItemIndex(), -1);
    EXPECT_EQ(c->DropDownCount(), 7);
    EXPECT_EQ(c->ListBoxWidth(), 0);
    EXPECT_EQ(c->ListBoxHeight(), 0);
    EXPECT_FALSE(c->ToolButtonStyle());
    EXPECT_FALSE(c->UseSkinSize());
    EXPECT_TRUE(c->ShowItemTitle());
    EXPECT_TRUE(c->ShowItemImage());
    EXPECT_TRUE(c->ShowItemText());
    EXPECT_EQ(c->DefaultColor(), clWindow);
    EXPECT_TRUE(c->HideSelection());
    EXPECT_FALSE(c->AlphaBlend());
    EXPECT_FALSE(c->AlphaBlendAnimation());
    EXPECT_EQ(c->AlphaBlendValue(), 0);
    EXPECT_TRUE(c->TabStop());
    EXPECT_EQ(c->Font()->Name(), "Tahoma");
    EXPECT_EQ(c->Font()->Height(), 13);
    EXPECT_EQ(c->Font()->Color(), clWindowText);
    for (auto s : {csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable})
        EXPECT_TRUE(c->ControlStyle().Contains(s));
    EXPECT_TRUE(c->ListBox()->MouseMoveChangeIndex());
    EXPECT_FALSE(c->ListBox()->Visible());
    EXPECT_EQ(c->ListBox()->Owner(), c);
    EXPECT_EQ(c->ListBox()->Parent(), c);
    EXPECT_EQ(c->ListBoxItemHeight(), 30);
    EXPECT_EQ(c->ListBoxSkinDataName(), "listbox");
    // In a form file, as the form's component: the list it owns stays out.
    auto* form = new TForm(Application());
    form->SetName("ComboForm");
    auto* onForm = new TkxSkinOfficeComboBox(form);
    onForm->SetName("Choice");
    onForm->SetParent(form);
    const String text = ComponentToText(form);
    delete form;
    // The list is both owned by the combo and its child, so this guards against the form writer
    // taking it for a component of the form.
    EXPECT_EQ(text.find("TkxPopupOfficeListBox"), String::npos) << text;
    // Properties still at their defaults are left out of the form text. The name is searched with
    // a space in front, so the end of a longer property name cannot match.
    for (const char* name : {"ItemIndex", "DropDownCount", "ToolButtonStyle", "UseSkinSize", "ShowItemTitle",
                             "DefaultColor", "AlphaBlendValue", "ListBoxItemHeight"})
        EXPECT_EQ(text.find(String(" ").append(name).append(" =")), String::npos) << name << "\n" << text;
    delete c;
}

TEST_F(OfficeComboBox, ANegativeDropDownCountIsIgnoredAndZeroKeepsTheListsHeight) {
    C->SetDropDownCount(-2);
    EXPECT_EQ(C->DropDownCount(), 7);
    C->SetDropDownCount(0);
    EXPECT_EQ(C->DropDownCount(), 0);
    // With a count of 0 the opening does not work out a height, so whatever the list has is kept;
    // any value other than the default would do here.
    C->ListBox()->SetHeight(77);
    C->DropDown();
    PumpUntilIdle();
    EXPECT_EQ(C->ListBox()->Height(), 77);
    C->CloseUp(false);
}

TEST_F(OfficeComboBox, ItemsAndTheDropDownsSettingsComeBackFromTheFormFileAndAStaleIndexStillLoads) {
    auto* form = new TForm(Application());
    form->SetName("ComboForm");
    auto* c = new TkxSkinOfficeComboBox(form);
    c->SetName("Choice");
    c->SetParent(form);
    for (const char* s : {"one", "two", "three"}) c->Items()->Add()->SetCaption(s);
    c->Items()->Items(0)->SetTitle("Title");
    c->SetItemIndex(1);
    c->SetListBoxItemHeight(24);
    c->SetListBoxShowLines(true);
    c->SetToolButtonStyle(true);
    c->SetShowItemImage(false);
    c->SetAlphaBlendValue(180);
    const String text = ComponentToText(form);
    delete form;
    SCOPED_TRACE(text);
    // The second round changes the stored index to 7, past the three items. Loading must not fail,
    // and the index comes back as -1 with everything else intact.
    for (const String& replaced : {String("ItemIndex = 1"), String("ItemIndex = 7")}) {
        String t = text;
        const size_t at = t.find("ItemIndex = 1");
        ASSERT_NE(at, String::npos);
        // 13 is the length of "ItemIndex = 1".
        t.replace(at, 13, replaced);
        auto* back = new TForm(Application());
        ASSERT_NO_THROW(TextToComponent(t, back));
        auto* loaded = dynamic_cast<TkxSkinOfficeComboBox*>(back->FindComponent("Choice"));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->Items()->Count(), 3);
        EXPECT_EQ(loaded->Items()->Items(0)->Title(), "Title");
        EXPECT_EQ(loaded->Items()->Items(2)->Caption(), "three");
        EXPECT_EQ(loaded->ItemIndex(), replaced == "ItemIndex = 1" ? 1 : -1);
        EXPECT_EQ(loaded->ListBoxItemHeight(), 24);
        EXPECT_TRUE(loaded->ListBoxShowLines());
        EXPECT_TRUE(loaded->ToolButtonStyle());
        EXPECT_FALSE(loaded->ShowItemImage());
        EXPECT_EQ(loaded->AlphaBlendValue(), 180);
        delete back;
    }
}

TEST_F(OfficeComboBox, WithoutASkinTheButtonTakesTheRight19PixelsAndTheItemTheRest) {
    struct Case {
        Integer W, H;
        bool Tool;
    } cases[] = {{120, 41, false}, {200, 25, false}, {90, 30, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.W);
        C->SetToolButtonStyle(k.Tool);
        C->SetBounds(10, 10, k.W, k.H);
        PumpUntilIdle();
        // For a width of 120 the button covers 101 to 120 and the item area 2 to 100, which leaves
        // column 100 between them.
        EXPECT_EQ(C->Button.R, Rect(k.W - 19, 0, k.W, k.H));
        EXPECT_EQ(C->CBItem.R, Rect(2, 2, k.W - 20, k.H - 2));
    }
}

// ---------------------------------------------------------------------------
// Opening and closing

TEST_F(OfficeComboBox, TheListOpensRightAlignedBelowAndAboveOnlyWhenItWouldPassTheWorkAreasBottom) {
    const TRect wa = WorkArea();
    // Seven rows of 30 and 5 for the borders make 215, the height used for placing the list below.
    const Integer listH = C->ListBox()->CalcHeight(7);
    ASSERT_EQ(listH, 7 * 30 + 5);
    struct Case {
        const char* Name;
        Integer ListWidth;
        Integer ComboBottom; // on the screen
        bool Above;
    } cases[] = {
        {"room below", 0, 200, false},
        {"a wider list extends to the left", 200, 200, false},
        {"ending on the bottom edge stays below", 0, wa.Bottom - listH, false},
        {"one pixel past it opens above", 0, wa.Bottom - listH + 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        C->SetListBoxWidth(k.ListWidth);
        // The combo stands 10 pixels down in the form, so this top puts its lower edge on
        // ComboBottom. For 200 the form goes to 200 - 10 - 41 = 149.
        Form->SetBounds(kFormX + 100, k.ComboBottom - 10 - C->Height(), 400, 300);
        PumpUntilIdle();
        C->DropDown();
        PumpUntilIdle();
        ASSERT_TRUE(C->IsPopupVisible());
        const TRect r = ListOnScreen();
        const TPoint o = C->ClientToScreen(Point(0, 0));
        EXPECT_EQ(RectHeight(r), listH);
        EXPECT_EQ(RectWidth(r), k.ListWidth ? k.ListWidth : C->Width());
        // The right edges line up whatever the list's width, so a 200 wide list under the 120 wide
        // combo starts 80 pixels to its left.
        EXPECT_EQ(r.Right, o.X + C->Width());
        // A list that ends exactly on the work area's bottom still fits below. One pixel more
        // sends it above the combo by its full height.
        EXPECT_EQ(r.Top, k.Above ? o.Y - listH : o.Y + C->Height());
        C->CloseUp(false);
    }
}

TEST_F(OfficeComboBox, OpeningOnItemZeroFiresTheClicksOfItemsOneAndZero) {
    struct Case {
        const char* Kinds;
        Integer Index;
        std::vector<Integer> Fired;
    } cases[] = {
        {"iii", 0, {1, 0}},
        {"i", 0, {}},
        {"iii", 2, {}},
        {"iii", -1, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.Kinds << " " << k.Index);
        auto* c = NewCombo(k.Kinds, 10, 100);
        c->SetItemIndex(k.Index);
        // Setting the index may fire events itself, so the counters are cleared before the opening
        // that is measured.
        Reset();
        c->DropDown();
        PumpUntilIdle();
        // Opening on index 0 runs the click of item 1 and then of item 0, and the index ends where
        // it began. With a single item there is no item 1 to visit, and other starting indexes
        // fire nothing.
        EXPECT_EQ(ItemClicks, k.Fired);
        EXPECT_EQ(DropDowns, 1);
        EXPECT_EQ(c->ItemIndex(), k.Index);
        // Opening stores the chosen index here. A close without a choice goes back to it, since
        // the highlight moves the list's own index in the meantime.
        EXPECT_EQ(c->FOldItemIndex, k.Index);
        EXPECT_EQ(Clicks, 0) << "the combo's own click waits for the choice";
        c->CloseUp(false);
        delete c;
    }
}

TEST_F(OfficeComboBox, WithoutItemsTheListDoesNotOpen) {
    auto* c = NewCombo("");
    c->DropDown();
    PumpUntilIdle();
    EXPECT_FALSE(c->IsPopupVisible());
    // An empty combo does not announce an opening either, so handlers are not called for a list
    // that never shows.
    EXPECT_EQ(DropDowns, 0);
    EXPECT_FALSE(c->FDropDown);
}

TEST_F(OfficeComboBox, AClickOpensTheListAndAPressAndReleaseOnAnItemTakesIt) {
    C->SetItemIndex(1);
    Reset();
    PressOnButton();
    Release();
    PumpUntilIdle();
    ASSERT_TRUE(C->IsPopupVisible()) << "a release without entering the list leaves it open";
    EXPECT_TRUE(C->FDropDown);
    const TPoint p = ItemOnScreen(4);
    Move(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_EQ(C->ListBox()->ItemIndex(), 4) << "the hovering mouse moves the highlight";
    // Two indexes are in play while the list is open: the list's index follows the mouse, and the
    // stored one keeps the earlier choice.
    EXPECT_EQ(C->FOldItemIndex, 1);
    Press();
    PumpUntilIdle();
    EXPECT_EQ(GetCapture(), C->Handle()) << "the press in the list captures the mouse for the combo";
    // The choice is made on the release, not on the press, so the list is still open up to this
    // line.
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_FALSE(C->FDropDown);
    EXPECT_EQ(C->ItemIndex(), 4);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(CloseUps, 1);
}

TEST_F(OfficeComboBox, DraggingIntoTheListTakesTheItemUnderTheReleaseAndOutsideRestoresTheOldOne) {
    // The second round hovers the item the first one left the mouse on: a
    // list opened again follows the mouse from scratch.
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside);
        C->SetItemIndex(2);
        Reset();
        PressOnButton();
        ASSERT_TRUE(C->IsPopupVisible());
        const TPoint p = ItemOnScreen(5);
        Move(p.X, p.Y);
        PumpUntilIdle();
        EXPECT_EQ(C->ListBox()->ItemIndex(), 5);
        if (!inside) {
            const TRect r = ListOnScreen();
            // The highlight stays on item 5 when the pointer leaves sideways, so what decides is
            // where the release happens and not which item is highlighted.
            Move(r.Right + 30, r.Top + 20);
            PumpUntilIdle();
        }
        Release();
        PumpUntilIdle();
        EXPECT_FALSE(C->IsPopupVisible());
        EXPECT_EQ(C->ItemIndex(), inside ? 5 : 2);
        EXPECT_EQ(Clicks, inside ? 1 : 0);
        EXPECT_EQ(Changes, inside ? 1 : 0);
        // The close event reports an accepted choice. A list closed without one hides silently.
        EXPECT_EQ(CloseUps, inside ? 1 : 0);
    }
}

TEST_F(OfficeComboBox, HoldingTheMouseBelowTheListMovesTheHighlightEvery25Ms) {
    PressOnButton();
    ASSERT_NE(C->ListBox()->ScrollBar, nullptr) << "ten items overflow seven rows";
    const TPoint p = ItemOnScreen(3);
    // The pointer has to enter the list once before it leaves below, so the scrolling starts from
    // a known row, item 3.
    Move(p.X, p.Y);
    PumpUntilIdle();
    ASSERT_EQ(C->ListBox()->ItemIndex(), 3);
    const TRect r = ListOnScreen();
    Move(p.X, r.Bottom + 5);
    PumpUntilIdle();
    // Mode 2 moves the highlight down, 1 moves it up and 0 means the clock is stopped.
    EXPECT_EQ(C->TimerMode, 2);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 3);
    // Checks the exact period: nothing has moved after 24 ms, and the one millisecond that follows
    // brings the first step.
    Advance(24);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 3);
    Advance(1);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 4);
    Advance(50);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 6);
    // 2000 ms would be 80 steps, far more than the rows left, so the highlight must stop at index
    // 9.
    Advance(2000);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 9) << "no wrap past the last item";
    // Above the list the highlight climbs.
    Move(p.X, r.Top - 5);
    PumpUntilIdle();
    EXPECT_EQ(C->TimerMode, 1);
    // Two steps of 25 ms, from 9 to 7.
    Advance(50);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 7);
    // Back inside, the clock stops.
    Move(p.X, r.Top + 10);
    PumpUntilIdle();
    EXPECT_EQ(C->TimerMode, 0);
    // Coming back inside may itself move the highlight to the row under the mouse, so the index is
    // read now and merely has to stay the same.
    const Integer at = C->ListBox()->ItemIndex();
    Advance(200);
    EXPECT_EQ(C->ListBox()->ItemIndex(), at);
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(C->IsPopupVisible());
}

TEST_F(OfficeComboBox, EveryClosingPathHidesTheListAndOnlyTheAcceptingOnesTakeTheItem) {
    struct Case {
        const char* Name;
        std::function<void(OfficeComboBox*)> Close;
        bool Takes;
    } cases[] = {
        {"Enter", [](OfficeComboBox*) { Key(VK_RETURN); }, true},
        {"Escape", [](OfficeComboBox*) { Key(VK_ESCAPE); }, false},
        {"Alt+Up",
         [](OfficeComboBox*) {
             KeyDown(VK_MENU);
             Key(VK_UP);
             KeyUp(VK_MENU);
         },
         false},
        {"cancel mode from elsewhere", [](OfficeComboBox* t) { t->C->Perform(CM_CANCELMODE, 0, 0); }, false},
        {"focus lost", [](OfficeComboBox* t) { SetFocus(t->Stage()->Handle()); }, false},
        {"a press on the combo", [](OfficeComboBox* t) { ClickOn(t->C, 20, 10); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // Index 2 is chosen and row 5 highlighted before each close, so 5 afterwards means the
        // item was taken and 2 that the old one was put back.
        C->SetItemIndex(2);
        // Focus is set again in each round because one of the closing paths gives it to the form,
        // and the keys below go to the focused control.
        C->SetFocus();
        PumpUntilIdle();
        KeyDown(VK_MENU);
        Key(VK_DOWN);
        KeyUp(VK_MENU);
        ASSERT_TRUE(C->IsPopupVisible());
        const TPoint row = ItemOnScreen(5);
        Move(row.X, row.Y);
        PumpUntilIdle();
        ASSERT_EQ(C->ListBox()->ItemIndex(), 5);
        Reset();
        k.Close(this);
        PumpUntilIdle();
        EXPECT_FALSE(C->IsPopupVisible());
        EXPECT_FALSE(C->FDropDown);
        EXPECT_EQ(CloseUps, k.Takes ? 1 : 0);
        EXPECT_EQ(C->ItemIndex(), k.Takes ? 5 : 2);
        // The pointer leaves row 5 so that moving there in the next round is a real move.
        Away();
        PumpUntilIdle();
    }
}

TEST_F(OfficeComboBox, CancelModeFromTheComboOrItsListLeavesTheListOpen) {
    C->DropDown();
    PumpUntilIdle();
    // These controls belong to the combo itself, so a cancel message naming one of them as sender
    // is not a reason to close. The scroll bar exists because ten items do not fit in seven rows.
    for (TControl* sender : std::vector<TControl*>{C, C->ListBox(), C->ListBox()->ScrollBar}) {
        ASSERT_NE(sender, nullptr);
        C->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(sender));
        EXPECT_TRUE(C->IsPopupVisible());
    }
    C->CloseUp(false);
}

TEST_F(OfficeComboBox, AnAnimatedListFadesInFromZeroInStepsOfAFifteenthAndAPlainOneTakesItsValueOnce) {
    // Layered windows came with Windows 2000; without them there is no alpha to read.
    if (!CheckW2KWXP()) GTEST_SKIP();
    std::vector<Integer> alphas;
    auto record = [&] {
        // The callback runs whenever the screen changes and reads the list's alpha from its
        // window. A value is noted when it differs from the last one, so several repaints at the
        // same step count once.
        Desktop::SetDamageCallback([&] {
            HWND h = C->ListBox()->HandleAllocated() ? C->ListBox()->Handle() : nullptr;
            BYTE a = 0;
            if (h && IsWindowVisible(h) && GetLayeredWindowAttributes(h, nullptr, &a, nullptr) &&
                (alphas.empty() || alphas.back() != a))
                alphas.push_back(a);
        });
    };
    C->SetAlphaBlend(true);
    C->SetAlphaBlendAnimation(true);
    for (Integer target : {200, 10}) {
        SCOPED_TRACE(target);
        C->SetAlphaBlendValue(static_cast<Byte>(target));
        alphas.clear();
        record();
        C->DropDown();
        // The fade has finished by the time DropDown returns, so the recording can stop here,
        // before the closing adds more changes.
        Desktop::SetDamageCallback(nullptr);
        std::vector<Integer> expected;
        // For 200 the step is 13, giving 0, 13 and so on up to 195, then 200 itself. For 10 the
        // division gives 0 and the step is raised to 1, so the values run from 0 to 10 one by one.
        const Integer step = std::max<Integer>(1, target / 15);
        for (Integer a = 0; a < target; a += step) expected.push_back(a);
        expected.push_back(target);
        EXPECT_EQ(alphas, expected);
        C->CloseUp(false);
        PumpUntilIdle();
    }
    // The cast reaches the base class's property, which the combo's own of the same name hides.
    // The combo's property is meant for its list.
    EXPECT_FALSE(static_cast<TkxSkinCustomControl*>(C)->AlphaBlend()) << "the combo box itself is never blended";
    C->SetAlphaBlendAnimation(false);
    C->SetAlphaBlendValue(150);
    C->DropDown();
    HWND h = C->ListBox()->Handle();
    BYTE a = 0;
    ASSERT_TRUE(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_LAYERED);
    ASSERT_TRUE(GetLayeredWindowAttributes(h, nullptr, &a, nullptr));
    EXPECT_EQ(a, 150);
    C->CloseUp(false);
    C->SetAlphaBlend(false);
    C->DropDown();
    // With blending switched off the window must lose the layered style it had at the last
    // opening.
    EXPECT_FALSE(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_LAYERED);
    C->CloseUp(false);
}

// ---------------------------------------------------------------------------
// Keys and wheel

TEST_F(OfficeComboBox, ArrowAndPageKeysChooseAtOnceSkippingHeadersAndDisabledItems) {
    // Index 0 and 5 are headers, 3 is disabled, and the rest up to 14 can be chosen.
    auto* c = NewCombo("hiidihiiiiiiiii", 10, 100);
    // The helpers work on C, so it is pointed at this combo. The form still owns the one from
    // SetUp.
    C = c;
    c->SetFocus();
    PumpUntilIdle();
    struct Case {
        Integer From;
        UINT Key;
        Integer To;
    } cases[] = {
        {-1, VK_DOWN, 1}, {2, VK_DOWN, 4}, {4, VK_UP, 2}, {1, VK_UP, 1},
        {4, VK_RIGHT, 6}, {6, VK_LEFT, 4}, {14, VK_DOWN, 14},
        // A page stops at the first item past a header.
        {1, VK_NEXT, 6}, {9, VK_PRIOR, 4},
    };
    // Down from 2 passes the disabled 3 and lands on 4, and right from 4 passes the header 5 and
    // lands on 6. Page down from 1 stops at 6, just behind that header, and page up from 9 at 4,
    // just before it. Where nothing selectable lies further on, the index stays.
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.From << " key " << k.Key);
        // The starting index is set on the list directly, and the events this causes are cleared
        // on the next line.
        c->ListBox()->SetItemIndex(k.From);
        Reset();
        Key(k.Key);
        EXPECT_EQ(c->ItemIndex(), k.To);
        EXPECT_FALSE(c->IsPopupVisible());
        // The combo's click and change fire once per key, even when the index could not move. The
        // item's own click needs a real move.
        EXPECT_EQ(Clicks, 1);
        EXPECT_EQ(Changes, 1);
        // The item's own click fires once, for the item reached.
        EXPECT_EQ(ItemClicks, k.To == k.From ? std::vector<Integer>{} : std::vector<Integer>{k.To});
    }
    // F4, which opens an ordinary Windows combo box, does nothing here.
    Key(VK_F4);
    EXPECT_FALSE(c->IsPopupVisible());
    KeyDown(VK_MENU);
    Key(VK_DOWN);
    KeyUp(VK_MENU);
    EXPECT_TRUE(c->IsPopupVisible()) << "Alt+Down opens";
    // While open, a key still chooses at once; the edit area follows it.
    Reset();
    Key(VK_UP);
    EXPECT_EQ(Clicks, 1);
    // A key counts as a choice even with the list open, so the stored index moves along with it,
    // unlike with the mouse or the wheel.
    EXPECT_EQ(c->FOldItemIndex, c->ItemIndex());
    c->CloseUp(false);
}

TEST_F(OfficeComboBox, TheWheelChoosesWhenClosedAndOnlyMovesTheHighlightWhenOpen) {
    C->SetItemIndex(5);
    C->SetFocus();
    Reset();
    MoveTo(C, 20, 10);
    // One wheel notch is 120, and a negative value turns it towards the user, which selects the
    // next item.
    Wheel(-120);
    PumpUntilIdle();
    EXPECT_EQ(C->ItemIndex(), 6);
    EXPECT_EQ(Clicks, 1);
    Wheel(120);
    PumpUntilIdle();
    EXPECT_EQ(C->ItemIndex(), 5);
    EXPECT_EQ(Clicks, 2);
    C->DropDown();
    PumpUntilIdle();
    MoveTo(C, 20, 10);
    Wheel(-120);
    PumpUntilIdle();
    EXPECT_EQ(C->ListBox()->ItemIndex(), 6);
    // With the list open the wheel acts like hovering: the stored index and the click count stay
    // as they were, so the close below goes back to 5.
    EXPECT_EQ(C->FOldItemIndex, 5);
    EXPECT_EQ(Clicks, 2);
    C->CloseUp(false);
    EXPECT_EQ(C->ItemIndex(), 5);
}

// ---------------------------------------------------------------------------
// The built-in look

TEST_F(OfficeComboBox, TheBuiltInFaceHasItsTwoFramesAndAButtonThatFollowsTheMouse) {
    // No item is chosen, so the item area is empty and its probes see the bare background.
    C->SetItemIndex(-1);
    C->SetDefaultColor(RGB(250, 240, 200));
    PumpUntilIdle();
    const Integer w = C->Width(), h = C->Height();
    const TRect b = C->Button.R;
    struct Probe {
        const char* Name;
        Integer X, Y;
        COLORREF Color;
    } plain[] = {
        {"the outer frame", 0, 0, Rgb(clBtnShadow)},
        {"the outer frame's far corner", w - 20, h - 1, Rgb(clBtnShadow)},
        {"the inner frame", 1, h / 2, RGB(250, 240, 200)},
        {"the empty item area", 10, h / 2, RGB(250, 240, 200)},
        {"the button's frame", b.Left, h / 2, Rgb(clBtnShadow)},
        {"the button's face", b.Left + 2, 3, Rgb(clBtnFace)},
    };
    for (const Probe& p : plain) EXPECT_EQ(At(C, p.X, p.Y), p.Color) << p.Name;
    MoveTo(C, b.Left + 5, 5);
    PumpUntilIdle();
    // A TColor holds blue, green and red from the high byte down, so 0xF3D4C1 is a light blue with
    // red 0xC1.
    EXPECT_EQ(At(C, b.Left + 2, 3), Rgb(TColor(0xF3D4C1)));
    EXPECT_EQ(At(C, b.Left, h / 2), Rgb(TColor(0xB76B3B)));
    Press();
    PumpUntilIdle();
    EXPECT_EQ(At(C, b.Left + 2, 3), Rgb(TColor(0xE4BCA2)));
    Release();
    // The press opened the list and the release left it open, so Escape has to close it before the
    // test ends.
    Key(VK_ESCAPE);
    Away();
    PumpUntilIdle();
}

// Whether the button's middle holds ink of Colour, and of black.
void ArrowInk(TControl* c, const TRect& b, COLORREF Colour, bool& Found, bool& Black) {
    Found = Black = false;
    // One picture of the screen serves the whole scan, so all pixels come from the same moment.
    const TSnapshot s = SnapshotScreen();
    for (Integer y = b.Top; y < b.Bottom; ++y)
        for (Integer x = b.Left + 1; x < b.Right - 1; ++x) {
            const TPoint at = OfficeComboBox::ScreenOf(c, x, y);
            const COLORREF px = s.ColorAt(at.X, at.Y);
            Found = Found || px == Colour;
            Black = Black || px == RGB(0, 0, 0);
        }
}

TEST_F(OfficeComboBox, ADisabledComboDrawsItsArrowInTheShadowColour) {
    bool found = false, black = false;
    ArrowInk(C, C->Button.R, RGB(0, 0, 0), found, black);
    EXPECT_TRUE(black);
    C->SetEnabled(false);
    PumpUntilIdle();
    // The button's frame is in the shadow colour too: look inside it.
    TRect inner = C->Button.R;
    // Top and bottom rows are taken off here because ArrowInk skips just the outer columns at the
    // sides by itself.
    inner.Left += 1, inner.Top += 1, inner.Bottom -= 1;
    ArrowInk(C, inner, Rgb(clBtnShadow), found, black);
    EXPECT_TRUE(found);
    EXPECT_FALSE(black);
}

TEST_F(OfficeComboBox, TheItemAreaShowsTheTitleAndCaptionAndKeepsTheOldItemWhileTheListIsOpen) {
    C->Items()->Items(3)->SetTitle("Head");
    C->SetItemIndex(3);
    PumpUntilIdle();
    std::vector<Integer> drawn;
    std::vector<TRect> rects;
    C->OnDrawItem = [&](TObject* Sender, TCanvas*, Integer Index, const TRect& R) {
        // The list draws its rows through the same event, so the sender tells the combo's own item
        // area apart from them.
        if (Sender == C) drawn.push_back(Index), rects.push_back(R);
    };
    C->Invalidate();
    PumpUntilIdle();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), 3);
    const TRect item = C->CBItem.R;
    // The rectangle is relative to the item area and not to the combo: 98 x 37 pixels of area give
    // (2, 0, 96, 37).
    EXPECT_EQ(rects.back(), Rect(2, 0, RectWidth(item) - 2, RectHeight(item)));
    C->DropDown();
    PumpUntilIdle();
    // Item 6 becomes the highlight, so the area would draw 6 if it followed the list's index and
    // not the stored one.
    const TPoint p = ItemOnScreen(6);
    Move(p.X, p.Y);
    PumpUntilIdle();
    ASSERT_EQ(C->ListBox()->ItemIndex(), 6);
    drawn.clear();
    C->Invalidate();
    PumpUntilIdle();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), 3) << "the edit area keeps the item chosen when the list opened";
    C->CloseUp(false);
    // The handler replaced the built-in drawing and refers to locals, so it comes off before the
    // text is checked.
    C->OnDrawItem = nullptr;
    // Without owner drawing: the bold title above the caption, both ink in
    // the window text colour over the default colour.
    C->Invalidate();
    PumpUntilIdle();
    Integer inkRows = 0;
    for (Integer y = item.Top; y < item.Bottom; ++y) {
        bool ink = false;
        for (Integer x = item.Left + 2; x < item.Left + 40; ++x) ink = ink || At(C, x, y) != Rgb(clWindow);
        inkRows += ink ? 1 : 0;
    }
    // The font is 13 high, so one line of text cannot put ink on more than 13 rows.
    EXPECT_GT(inkRows, 13) << "two lines of text";
}

TEST_F(OfficeComboBox, TheToolButtonFaceIsPressedWhileOpenAndHotWhileFocusedOrUnderTheMouse) {
    C->SetToolButtonStyle(true);
    PumpUntilIdle();
    // This point lies inside the face, away from text and arrow, while (0, 0) lies on the frame.
    const Integer x = 4, y = 4;
    EXPECT_EQ(At(C, x, y), Rgb(clBtnFace));
    EXPECT_EQ(At(C, 0, 0), Rgb(clBtnShadow));
    MoveTo(C, 10, 10);
    PumpUntilIdle();
    EXPECT_EQ(At(C, x, y), Rgb(TColor(0xF3D4C1)));
    EXPECT_EQ(At(C, 0, 0), Rgb(TColor(0xB76B3B)));
    Away();
    PumpUntilIdle();
    EXPECT_EQ(At(C, x, y), Rgb(clBtnFace));
    C->SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(At(C, x, y), Rgb(TColor(0xF3D4C1)));
    C->DropDown();
    PumpUntilIdle();
    EXPECT_EQ(At(C, x, y), Rgb(TColor(0xE4BCA2)));
    EXPECT_EQ(At(C, 0, 0), Rgb(TColor(0xB76B3B)));
    C->CloseUp(false);
    PumpUntilIdle();
    // Focus is still on the combo after the close, so the face goes back to hot and not to its
    // resting look.
    EXPECT_EQ(At(C, x, y), Rgb(TColor(0xF3D4C1)));
}

// ---------------------------------------------------------------------------
// The skinned look

// A combo record over the coded 30 x 30 picture: a nine-part body 30 x 20
// with the button at its right and the item area inside its borders.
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
    // This and ButtonRect are both 7 x 16, so the hot picture fits exactly over the plain button.
    r->ActiveButtonRect = Rect(0, 14, 7, 30);
    r->SItemRect = Rect(4, 20, 10, 30);
    r->ItemTextRect = Rect(1, 1, 5, 9);
    // The raw pointer is taken before the move. The skin owns the record, and the caller may still
    // change it as long as the skin lives.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

TEST_F(OfficeComboBox, WithTheRecordsSizeTheButtonAndItemAreaComeFromThePicture) {
    TkxSkinData* sd = NewSkin(Form);
    // Three parts across: the record keeps its height.
    auto* r = AddComboRecord(sd);
    // Without lower corner points the record is in three parts and stretches across alone, so the
    // control takes the record's height of 20.
    r->LBPoint = r->RBPoint = Point(0, 0);
    C->SetItemIndex(-1);
    C->SetUseSkinSize(true);
    C->SetSkinData(sd);
    // 110 is 80 more than the record's 30, so everything to the right of the stretched part moves
    // by 80: the button goes from 21 to 101.
    C->SetWidth(110);
    PumpUntilIdle();
    ASSERT_EQ(C->Height(), 20) << "the record's height";
    ASSERT_EQ(C->Button.R, Rect(101, 2, 108, 18));
    ASSERT_EQ(C->CBItem.R, Rect(3, 3, 100, 17));
    // The plain button is part of the body: its right part, 80 further on.
    EXPECT_EQ(At(C, 103, 5), CodedPixel(23, 5));
    // The item area is the item strip in three parts: no ends, so tiled or
    // stretched across from its left.
    EXPECT_EQ(At(C, 3, 3), CodedPixel(4, 20));
    MoveTo(C, 103, 5);
    PumpUntilIdle();
    // The probe is 2 across and 3 down inside the button, and the hot picture starts at (0, 14),
    // so the pixel comes from (2, 17).
    EXPECT_EQ(At(C, 103, 5), CodedPixel(2, 17)) << "the hot button picture";
    Away();
    // The skin is taken off before it is deleted below, so the combo does not go on using it.
    C->SetSkinData(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(At(C, 0, 0), Rgb(clBtnShadow));
    delete sd;
}

TEST_F(OfficeComboBox, WithTheRecordsSizeADisabledItemTakesTheEditRecordsColourElseGrayText) {
    struct Case {
        const char* Name;
        bool Enabled, Edit;
        TColor Expected;
    } cases[] = {
        {"enabled: the record's colour", true, true, RGB(1, 2, 3)},
        {"disabled: the edit record's", false, true, RGB(30, 31, 32)},
        {"disabled without an edit record", false, false, clGrayText},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TkxSkinData* sd = NewSkin(Form);
        auto* r = AddComboRecord(sd);
        r->LBPoint = r->RBPoint = Point(0, 0);
        r->FontColor = RGB(1, 2, 3);
        if (k.Edit) {
            // The colour for a disabled item comes from another control's record, found in the
            // same skin under the name "edit".
            auto e = std::make_unique<TkxDataSkinEditControl>("edit");
            e->DisabledFontColor = RGB(30, 31, 32);
            sd->CtrlList.push_back(std::move(e));
        }
        C->SetUseSkinSize(true);
        C->SetSkinData(sd);
        // An item must be chosen, or there would be nothing to draw and no colour to see.
        C->SetItemIndex(1);
        C->SetEnabled(k.Enabled);
        TColor seen = clNone;
        C->OnDrawItem = [&](TObject* Sender, TCanvas* Cv, Integer, const TRect&) {
            // The font colour is read at the moment of drawing, since the canvas is set up for
            // each item before the handler is called.
            if (Sender == C) seen = Cv->Font()->Color();
        };
        C->Invalidate();
        PumpUntilIdle();
        EXPECT_EQ(seen, k.Expected);
        C->OnDrawItem = nullptr;
        C->SetEnabled(true);
        C->SetSkinData(nullptr);
        delete sd;
    }
}

TEST_F(OfficeComboBox, AtAnySizeTheBodyAndItemStretchAndTheButtonComesFromAButtonRecord) {
    TkxSkinData* sd = NewSkin(Form);
    AddComboRecord(sd);
    // The record is 10 x 10 and the button 7 x 26, so it has to be resized. That is why the checks
    // look at the corners, which keep their pixels.
    auto button = std::make_unique<TkxDataSkinButtonControl>("combobutton");
    button->PictureIndex = 0;
    button->SkinRect = Rect(10, 0, 20, 10);
    button->LTPoint = Point(2, 2);
    button->RTPoint = Point(8, 2);
    button->LBPoint = Point(2, 8);
    button->RBPoint = Point(8, 8);
    button->ClRect = Rect(2, 2, 8, 8);
    button->FontColor = RGB(1, 2, 3);
    sd->CtrlList.push_back(std::move(button));
    C->SetItemIndex(-1);
    C->SetSkinData(sd);
    C->SetBounds(10, 10, 110, 30);
    PumpUntilIdle();
    ASSERT_EQ(C->Height(), 30) << "the size asked for stays";
    // The combo is 80 wider and 10 higher than its record, so the button's right and bottom edges
    // move from 28 and 18 to 108 and 28.
    ASSERT_EQ(C->Button.R, Rect(101, 2, 108, 28));
    ASSERT_EQ(C->CBItem.R, Rect(3, 3, 100, 27));
    // The button record's corners sit at the button's corners.
    EXPECT_EQ(At(C, 101, 2), CodedPixel(10, 0));
    // The last pixel of the button, (107, 27), shows the last pixel of the record, (19, 9).
    EXPECT_EQ(At(C, 107, 27), CodedPixel(19, 9));
    // The body's corners are the record's corners.
    EXPECT_EQ(At(C, 0, 0), CodedPixel(0, 0));
    EXPECT_EQ(At(C, 109, 29), CodedPixel(29, 19));
    // The item strip's corners at the item area's corners.
    EXPECT_EQ(At(C, 3, 3), CodedPixel(4, 20));
    EXPECT_EQ(At(C, 99, 26), CodedPixel(9, 29));
    C->SetSkinData(nullptr);
    delete sd;
}

TEST_F(OfficeComboBox, TheListDrawsItsBuiltInLookWithoutAComboRecordAndItsOwnNameWithOne) {
    TkxSkinData* with = NewSkin(Form);
    AddComboRecord(with);
    TkxSkinData* without = NewSkin(Form);
    C->SetListBoxSkinDataName("memo");
    C->SetSkinData(without);
    PumpUntilIdle();
    // The list still gets the skin itself, but its record name is emptied, so it draws its
    // built-in look. The name set on the combo is kept and returns with a skin that has a combo
    // record.
    EXPECT_EQ(C->ListBox()->SkinDataName(), "");
    EXPECT_EQ(C->ListBox()->SkinData(), without);
    C->SetSkinData(with);
    PumpUntilIdle();
    EXPECT_EQ(C->ListBox()->SkinDataName(), "memo");
    EXPECT_EQ(C->ListBox()->SkinData(), with);
    C->SetSkinData(without);
    PumpUntilIdle();
    EXPECT_EQ(C->ListBox()->SkinDataName(), "");
    C->SetSkinData(nullptr);
    delete with;
    delete without;
}

TEST_F(OfficeComboBox, PaintSkinToDrawsTheFaceWithTheGivenText) {
    C->SetItemIndex(2);
    PumpUntilIdle();
    TBitmap with, without;
    // Both bitmaps start with the same red, so a pixel the drawing leaves alone cannot count as a
    // difference between them.
    for (TBitmap* b : {&with, &without}) {
        b->SetSize(C->Width(), C->Height());
        b->Canvas()->Brush()->SetColor(clRed);
        b->Canvas()->FillRect(Rect(0, 0, b->Width(), b->Height()));
    }
    C->PaintSkinTo(with.Canvas(), 0, 0, "WWWW");
    C->PaintSkinTo(without.Canvas(), 0, 0, "");
    // The face is the same; the text adds ink in the item area only.
    EXPECT_EQ(with.Canvas()->Pixels(0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(with.Canvas()->Pixels(C->Button.R.Left + 2, 3), ColorToRGB(clBtnFace));
    Integer changed = 0;
    for (Integer y = 0; y < C->Height(); ++y)
        for (Integer x = 0; x < C->Width(); ++x)
            if (with.Canvas()->Pixels(x, y) != without.Canvas()->Pixels(x, y)) {
                ++changed;
                EXPECT_TRUE(PtInRect(C->CBItem.R, Point(x, y))) << x << "," << y;
            }
    EXPECT_GT(changed, 0);
    // The text handed in is drawn in place of the current item's, and the selection stays as it
    // was.
    EXPECT_EQ(C->ItemIndex(), 2);
}

TEST_F(OfficeComboBox, TheSkinWalkReachesIt) {
    TkxSkinData* sd = NewSkin(Form);
    AddComboRecord(sd);
    const TkxSkinWalkClass order[] = {kxwcSkinControl};
    const TkxSkinWalkHook* hook = FindSkinWalkClass(C, order, 1);
    ASSERT_NE(hook, nullptr);
    // From here on the skin is set and read through the hook, the way a walk over a form's
    // controls would do it without knowing the combo's class.
    hook->SetSkinData(C, sd);
    PumpUntilIdle();
    EXPECT_EQ(hook->SkinData(C), sd);
    // The combo has looked up its own record in the new skin, so the hook did more than store a
    // pointer.
    EXPECT_EQ(C->SkinIndex(), sd->GetControlIndex("combobox"));
    C->SetSkinData(nullptr);
    delete sd;
}

} // namespace
} // namespace kx::test
