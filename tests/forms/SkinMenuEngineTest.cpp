// The menu engine's protocol through the input pipeline: the order of the
// close and command notifications, the closing messages, Escape, Left and
// Right, the keys' wrap-around, accelerators and the submenu delay.
#include "tests/forms/SkinMenuTestSupport.h"

namespace kx::test {
namespace {

using MenuEngine = SkinMenuFixture;

TEST_F(MenuEngine, ChoosingAnItemTellsTheOpenerTheCloseBeforeTheCommandAndTheDispatchAfterIt) {
    TSmallSkin small;
    N->SetSkinData(small.SD.get());
    auto* opener = new TLoggingOpener(F, &Log);
    opener->SetParent(F);
    opener->SetBounds(10, 10, 50, 20);
    Add("&Open");
    Add("&Save");
    PM->OnMenuClose = [this](TObject* Sender) {
        Log.push_back("onmenuclose");
        EXPECT_EQ(Sender, Engine());
    };
    PM->Popup2(opener, 300, 200);
    ASSERT_EQ(Levels(), 1);
    EXPECT_TRUE(IsWindowVisible(Level(0)->WindowHandle()));
    EXPECT_TRUE(N->InMenu());
    const TPoint p = ItemCentre(0, 1);
    Click(p.X, p.Y);
    EXPECT_EQ(Log, (std::vector<String>{"opener:close", "onmenuclose", "form:close", "command:&Save",
                                        "opener:afterdispatch"}));
    EXPECT_EQ(Levels(), 0);
    EXPECT_FALSE(Engine()->Visible);
    EXPECT_FALSE(N->InMenu());
    // A second close does not fire the handler of the first menu again.
    Log.clear();
    PM->OnMenuClose = nullptr;
    PM->Popup2(opener, 300, 200);
    Engine()->Hide();
    EXPECT_EQ(Log, (std::vector<String>{"opener:close", "form:close"}));
}

TEST_F(MenuEngine, ACommandThatFreesItsOpenerRunsAndTheFreedOpenerHearsNothingMore) {
    TSmallSkin small;
    N->SetSkinData(small.SD.get());
    auto* opener = new TLoggingOpener(F, &Log);
    opener->SetParent(F);
    TMenuItem* free = Add("&Free");
    free->OnClick = [&](TObject*) {
        Log.push_back("command");
        delete opener;
    };
    PM->Popup2(opener, 300, 200);
    const TPoint p = ItemCentre(0, 0);
    Click(p.X, p.Y);
    EXPECT_EQ(Log, (std::vector<String>{"opener:close", "form:close", "command"}));
    EXPECT_EQ(Engine()->DCtrl, nullptr);
    // An opener freed while its menu is open is not told of the close,
    // which its window's end brings to the form (WM_PARENTNOTIFY).
    auto* second = new TLoggingOpener(F, &Log);
    second->SetParent(F);
    PM->Popup2(second, 300, 200);
    ASSERT_EQ(Levels(), 1);
    Log.clear();
    delete second;
    EXPECT_EQ(Engine()->PopupCtrl, nullptr);
    EXPECT_EQ(Levels(), 0);
    EXPECT_EQ(Log, (std::vector<String>{"form:close"}));
}

TEST_F(MenuEngine, OpeningASecondMenuClosesTheFirstAndDoesNotFadeIn) {
    Add("One");
    auto* second = new TkxSkinPopupMenu(F);
    auto* item = new TMenuItem(second);
    item->SetCaption("Two");
    second->Items()->Add(item);
    PM->OnMenuClose = [this](TObject*) { Log.push_back("first closed"); };
    second->OnPopup = [this](TObject*) { Log.push_back("second opens"); };
    N->SetMenusAlphaBlend(true);
    N->SetMenusAlphaBlendAnimation(true);
    PM->Popup(300, 200);
    const uint64_t before = GetTickCount64();
    second->Popup(300, 200);
    EXPECT_EQ(GetTickCount64(), before) << "no fade on a menu opened over another";
    // The skinner leaves the first menu's mode, then the engine closes it.
    EXPECT_EQ(Log, (std::vector<String>{"second opens", "form:close", "first closed"}));
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Level(0)->Item(0)->MenuItem, item);
}

TEST_F(MenuEngine, CanMenuCloseIsTrueForExactlyTheClosingMessages) {
    const std::vector<UINT> closing = {WM_MOVE,          WM_SIZE,          WM_ACTIVATE,      WM_KILLFOCUS,   WM_CANCELMODE,
                                       WM_MOUSEACTIVATE, WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN,
                                       WM_LBUTTONDOWN,   WM_RBUTTONDOWN,   WM_MBUTTONDOWN,   WM_PARENTNOTIFY};
    for (UINT m = 0; m < 0x10000; ++m) {
        const bool expected = std::find(closing.begin(), closing.end(), m) != closing.end();
        ASSERT_EQ(CanMenuClose(m), expected) << "message " << m;
    }
}

TEST_F(MenuEngine, AClickOnTheFormClosesTheMenuWithoutACommand) {
    Add("One");
    PM->Popup(300, 200);
    ASSERT_EQ(Levels(), 1);
    Click(150, 380);
    EXPECT_EQ(Levels(), 0);
    EXPECT_EQ(Log, (std::vector<String>{"form:close"}));
}

TEST_F(MenuEngine, EscapeClosesTheDeepestLevelThenTheMenu) {
    TMenuItem* sub = Add("&More");
    Add(sub, "Inner");
    TMenuItem* subsub = Add(sub, "&Deeper");
    Add(subsub, "Deepest");
    Add("Last");
    PM->Popup(300, 200);
    KeyDown(VK_RIGHT);
    ASSERT_EQ(Levels(), 2);
    EXPECT_TRUE(Level(0)->Item(0)->Down);
    KeyDown(VK_DOWN);
    KeyDown(VK_RIGHT);
    ASSERT_EQ(Levels(), 3);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Levels(), 2);
    EXPECT_FALSE(Level(1)->Item(1)->Down);
    KeyDown(VK_LEFT);
    EXPECT_EQ(Levels(), 1);
    KeyDown(VK_LEFT);
    EXPECT_EQ(Levels(), 1) << "Left on the first level does nothing";
    EXPECT_TRUE(N->InMenu());
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Levels(), 0);
    EXPECT_FALSE(N->InMenu());
    // Only the clicks of the items whose submenus opened ran.
    EXPECT_EQ(Log, (std::vector<String>{"command:&More", "command:&Deeper", "form:close"}));
}

TEST_F(MenuEngine, TheKeysMoveOverSelectableItemsAndWrapOnlyFromTheLastItem) {
    Add("A");
    Add("-");
    Add("B", false);
    Add("C");
    Add("D", false);
    PM->Popup(300, 200);
    EXPECT_EQ(Active(), 0);
    struct Step {
        UINT Key;
        Integer Expected;
    };
    // Down from C keeps C (only a disabled item follows); Up from A starts
    // at the last item and finds C.
    const Step steps[] = {{VK_DOWN, 3}, {VK_DOWN, 3}, {VK_UP, 0}, {VK_UP, 3}, {VK_UP, 0}};
    for (const Step& s : steps) {
        KeyDown(s.Key);
        EXPECT_EQ(Active(), s.Expected) << "key " << s.Key;
        EXPECT_TRUE(Level(0)->Item(s.Expected)->Active);
    }
    // Down on the very last item wraps to the first selectable one.
    Add("E");
    Engine()->Hide();
    PM->Popup(300, 200);
    KeyDown(VK_DOWN);
    KeyDown(VK_DOWN);
    EXPECT_EQ(Active(), 5);
    KeyDown(VK_DOWN);
    EXPECT_EQ(Active(), 0);
    KeyDown(VK_RETURN);
    EXPECT_EQ(Log.back(), "command:A");
}

TEST_F(MenuEngine, OpeningMarksTheFirstEnabledOrdinaryItemHot) {
    PM->SetAutoLineReduction(maManual);
    Add("-");
    Add("Off", false);
    Add("On");
    PM->Popup(300, 200);
    EXPECT_EQ(Active(), 2);
    EXPECT_TRUE(Level(0)->Item(2)->WaitCommand);
    // With the automatic line reduction the leading separator is not shown.
    Engine()->Hide();
    PM->SetAutoLineReduction(maAutomatic);
    PM->Popup(300, 200);
    ASSERT_EQ(Level(0)->ItemCount(), 2);
    EXPECT_EQ(Active(), 1);
}

TEST_F(MenuEngine, AnAcceleratorRunsItsItemAndOnADisabledItemOnlyMakesItHot) {
    Add("&Alpha");
    Add("&Beta", false);
    Add("&Gamma");
    PM->Popup(300, 200);
    KeyDown('B');
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Active(), 1);
    EXPECT_TRUE(Level(0)->Item(1)->Active);
    EXPECT_FALSE(Level(0)->Item(0)->Active);
    KeyDown('G');
    EXPECT_EQ(Levels(), 0);
    EXPECT_EQ(Log.back(), "command:&Gamma");
}

TEST_F(MenuEngine, RestingOnAnItemOpensItsSubmenuAfterTheDelayAndLeavingEarlyOpensNothing) {
    Add("First");
    TMenuItem* sub = Add("Sub");
    Add(sub, "Inner");
    Add("Third");
    PM->Popup(300, 200);
    Hover(0, 1);
    Advance(300);
    EXPECT_EQ(Levels(), 1);
    Hover(0, 2);
    Advance(600);
    EXPECT_EQ(Levels(), 1) << "left before the delay";
    // The poll sees the pointer within 50 ms; the delay runs from there.
    Hover(0, 1);
    Advance(440);
    EXPECT_EQ(Levels(), 1);
    Advance(60);
    ASSERT_EQ(Levels(), 2);
    EXPECT_TRUE(Level(0)->Item(1)->Down);
    // The submenu starts level with its parent item, beside it.
    const TRect parent = LevelRect(0), child = LevelRect(1);
    EXPECT_EQ(child.Left, parent.Left + Level(0)->Item(1)->ObjectRect.Right + 1);
    EXPECT_EQ(child.Top, parent.Top + Level(0)->Item(1)->ObjectRect.Top - Level(1)->NewItemsRect.Top);
    // Entering another enabled item closes the submenu.
    Hover(0, 2);
    EXPECT_EQ(Levels(), 1);
    // Clicking an item with children opens its submenu at once.
    const TPoint p = ItemCentre(0, 1);
    Log.clear();
    Click(p.X, p.Y);
    EXPECT_EQ(Levels(), 2);
    EXPECT_EQ(Log, (std::vector<String>{"command:Sub"}));
    // A separator between: moving back onto the open item keeps its submenu.
    Hover(0, 1);
    EXPECT_EQ(Levels(), 2);
}

TEST_F(MenuEngine, TheHotItemsHintBecomesTheLevelsAndSoTheApplicationsHint) {
    Add("&Open")->SetHint("Open|Opens a file");
    Add("&Save")->SetHint("Saves the file");
    Add("&Quit");
    PM->Popup(300, 200);
    EXPECT_EQ(Level(0)->Hint(), "Open|Opens a file") << "the item the level marks on opening";
    Hover(0, 1);
    EXPECT_EQ(Level(0)->Hint(), "Saves the file");
    PumpUntilIdle();
    EXPECT_EQ(Application()->Hint(), "Saves the file");
    Hover(0, 0);
    PumpUntilIdle();
    EXPECT_EQ(Application()->Hint(), "Opens a file") << "the long part, as for any control";
    Hover(0, 2);
    PumpUntilIdle();
    EXPECT_EQ(Application()->Hint(), "");
}

TEST_F(MenuEngine, AnItemsClickRunsBeforeItsSubmenuIsBuiltAndCanFillIt) {
    TMenuItem* recent = Add("&Recent");
    Add(recent, "(empty)");
    recent->OnClick = [&](TObject*) {
        recent->Clear();
        for (const char* f : {"a.txt", "b.txt"}) Add(recent, f);
    };
    PM->Popup(300, 200);
    KeyDown(VK_RIGHT);
    ASSERT_EQ(Levels(), 2);
    ASSERT_EQ(Level(1)->ItemCount(), 2);
    EXPECT_EQ(Level(1)->Item(0)->MenuItem->Caption(), "a.txt");
    EXPECT_EQ(Level(1)->Item(1)->MenuItem->Caption(), "b.txt");
    KeyDown(VK_RETURN);
    EXPECT_EQ(Log.back(), "command:a.txt");
    EXPECT_EQ(Levels(), 0);
}

TEST_F(MenuEngine, APopupOverTwoItemsStartsInsideTheSecond) {
    Add("A");
    Add("B");
    auto* other = new TPopupMenu(F);
    for (const char* c : {"X", "Y", "Z"}) {
        auto* i = new TMenuItem(other);
        i->SetCaption(c);
        other->Items()->Add(i);
    }
    Engine()->Popup2(nullptr, nullptr, 3, Rect(300, 200, 300, 200), PM->Items(), other->Items(), false);
    ASSERT_EQ(Levels(), 1);
    ASSERT_EQ(Level(0)->ItemCount(), 2);
    EXPECT_EQ(Level(0)->Item(0)->MenuItem->Caption(), "Y");
}

} // namespace
} // namespace kx::test
