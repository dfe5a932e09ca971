// The form skinner's menus: the skinned system menu's items and commands,
// Alt+Space, the right click on the caption and on the system-menu button,
// a control's context menu, menu mode and the in-frame main menu.
#include <algorithm>
#include <new>

#include "forms/NorvaneMainMenu.h"
#include "platform/controls/ExtCtrls.h"
#include "system/KXUtilsSystem.h"
#include "forms/NorvaneMainMenuBar.h"
#include "tests/forms/SkinMenuTestSupport.h"
#include "support/MDIForms.h"

namespace kx::test {
namespace {

// Adds to the fixture two readers that tests compare with each other: one walks a TMenuItem tree,
// the other the items of the menu window that is open. A test can so tell what a menu holds from
// what the user is shown. The caption point and the MDI helpers serve the tests that open menus
// with the mouse or in a child form.
class FormMenus : public SkinMenuFixture {
protected:
    std::vector<String> Names(TMenuItem* Root) {
        // Separators come out as "-" whatever they are named, so a single vector comparison checks
        // the order of the items and the places of the separators together.
        std::vector<String> names;
        for (Integer i = 0; i < Root->Count(); ++i)
            names.push_back(Root->Items(i)->IsLine() ? String("-") : Root->Items(i)->Name());
        return names;
    }
    // Reads the first level of the open menu through Level(0) with no check of its own, so a test
    // must first assert that a level is open.
    std::vector<String> ShownNames() {
        std::vector<String> names;
        for (Integer i = 0; i < Level(0)->ItemCount(); ++i) {
            TMenuItem* m = Level(0)->Item(i)->MenuItem;
            names.push_back(m->IsLine() ? String("-") : m->Name());
        }
        return names;
    }
    // A point on the caption, in screen coordinates.
    TPoint Caption() const {
        // The window rectangle is read afresh on each call, because several tests maximise,
        // restore or roll up the form between two clicks and a stored point could then lie off the
        // caption.
        RECT w{};
        GetWindowRect(F->WindowHandle(), &w);
        // Halfway across and 8 pixels below the top edge: for a window from 100 to 400 with its
        // top at 50, that is (250, 58).
        return Point((w.Left + w.Right) / 2, w.Top + 8);
    }
    // An MDI main form with its skinner, made the application's main form,
    // and a shown child of it with its own.
    TkxNorvane* NewMDIFrame() { return ShowSkinned(NewMDIMainForm()); }
    TkxNorvane* NewMDIChild(const TRect& Bounds) { return ShowSkinned(NewMDIChildForm(Bounds)); }
    // Filled by handlers that a test installs itself. The fixture's own entries, such as
    // "form:close" and "command:...", go to Log, so either list can be compared whole without the
    // other's entries in between.
    std::vector<String> Events;
};

// The menu is asked for again after every change of state or border icons, since its list depends
// on both. An item that does not apply is absent from the list, not merely disabled.
TEST_F(FormMenus, TheSystemMenuFollowsTheWindowState) {
    EXPECT_EQ(Names(N->GetSystemMenu()), (std::vector<String>{"NRV_MINITEM", "NRV_MAXITEM", "NRV_ROLLUP", "-",
                                                              "NRV_CLOSE"}));
    // Index 4 is Close only because the list just checked has five entries with the separator
    // counted at index 3.
    TMenuItem* close = N->GetSystemMenu()->Items(4);
    EXPECT_EQ(close->Caption(), "&Close");
    EXPECT_EQ(ShortCutToText(close->ShortCut()), "Alt+F4");
    // Maximised, NRV_RESTORE takes the second place from NRV_MAXITEM and the other entries keep
    // theirs.
    N->SetWindowState(wsMaximized);
    EXPECT_EQ(Names(N->GetSystemMenu()), (std::vector<String>{"NRV_MINITEM", "NRV_RESTORE", "NRV_ROLLUP", "-",
                                                              "NRV_CLOSE"}));
    // Back to normal first, so that the lists below differ from the first one through the border
    // icons alone and NRV_MAXITEM is expected again.
    N->SetWindowState(wsNormal);
    // This set has no roll-up in it, so NRV_ROLLUP goes and NRV_MINTOTRAY stands in its place,
    // before the separator.
    N->SetBorderIcons({kxbiSystemMenu, kxbiMinimize, kxbiMaximize, biMinimizeToTray});
    EXPECT_EQ(Names(N->GetSystemMenu()), (std::vector<String>{"NRV_MINITEM", "NRV_MAXITEM", "NRV_MINTOTRAY", "-",
                                                              "NRV_CLOSE"}));
    N->SetBorderIcons({kxbiSystemMenu});
    EXPECT_EQ(Names(N->GetSystemMenu()), (std::vector<String>{"NRV_CLOSE"})) << "no separator before Close alone";
}

// The application's item must end up between the skinner's items, three before it and one after.
// Asking for the menu repeatedly must not put them in again.
TEST_F(FormMenus, AnApplicationsSystemMenuGetsTheSkinnersItemsOnceAroundItsOwn) {
    auto* own = new TPopupMenu(F);
    auto* mine = new TMenuItem(own);
    mine->SetName("Mine");
    mine->SetCaption("Mine");
    own->Items()->Add(mine);
    N->SetSystemMenu(own);
    // The result is dropped on purpose: this call lets the skinner fill the menu, and the next one
    // would show eight or nine entries instead of five if filling were repeated.
    N->GetSystemMenu();
    const std::vector<String> expected = {"NRV_MINITEM", "NRV_MAXITEM", "NRV_ROLLUP", "Mine", "NRV_CLOSE"};
    EXPECT_EQ(Names(N->GetSystemMenu()), expected);
    // Turning the default menu off afterwards does not take the skinner's items out of a menu that
    // already has them.
    N->SetUseDefaultSysMenu(false);
    EXPECT_EQ(Names(N->GetSystemMenu()), expected) << "left as it was";
}

TEST_F(FormMenus, ARightClickOnTheCaptionOpensTheSystemMenuAndItsCommandsRun) {
    // Kept in a constant because the menu's top left corner is compared with the very point that
    // was clicked.
    const TPoint c = Caption();
    Click(c.X, c.Y, ibRight);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), c);
    EXPECT_EQ(ShownNames(), (std::vector<String>{"NRV_MINITEM", "NRV_MAXITEM", "NRV_ROLLUP", "-", "NRV_CLOSE"}));
    EXPECT_TRUE(N->InMenu());
    // Level 0, item 1 is NRV_MAXITEM in the list just checked, which is why the click must leave
    // the form maximised.
    const TPoint p = ItemCentre(0, 1);
    Click(p.X, p.Y);
    EXPECT_EQ(Levels(), 0);
    EXPECT_EQ(N->WindowState(), wsMaximized);
    EXPECT_FALSE(N->InMenu());
    // Restore from the keys: the accelerator of "&Restore".
    Click(Caption().X, Caption().Y, ibRight);
    ASSERT_EQ(Levels(), 1);
    KeyDown('R');
    EXPECT_EQ(N->WindowState(), wsNormal);
    // Roll up, then Restore unrolls.
    Click(Caption().X, Caption().Y, ibRight);
    // The letter picks the roll-up item, as the state checked next shows. The menu closes with it,
    // so Alt+Space below starts from no open level.
    KeyDown('L');
    EXPECT_TRUE(N->FRollUpState());
    TGesture().KeyDown(VK_MENU).Key(VK_SPACE).KeyUp(VK_MENU).Run();
    ASSERT_EQ(Levels(), 1);
    // Rolled up, Restore replaces NRV_ROLLUP at the third place while NRV_MAXITEM stays. On a
    // maximised form it is the second place that changes.
    EXPECT_EQ(ShownNames(), (std::vector<String>{"NRV_MINITEM", "NRV_MAXITEM", "NRV_RESTORE", "-", "NRV_CLOSE"}));
    KeyDown('R');
    EXPECT_FALSE(N->FRollUpState());
}

// Both ways of opening the menu are tried, because the mouse and the keyboard reach it along
// different paths and the setting has to close each of them.
TEST_F(FormMenus, DisableSystemMenuKeepsTheRightClickAndAltSpaceClosed) {
    N->SetDisableSystemMenu(true);
    Click(Caption().X, Caption().Y, ibRight);
    EXPECT_EQ(Levels(), 0);
    TGesture().KeyDown(VK_MENU).Key(VK_SPACE).KeyUp(VK_MENU).Run();
    EXPECT_EQ(Levels(), 0);
}

TEST_F(FormMenus, AltSpaceOpensTheSystemMenuBelowItsButtonAndCloseClosesTheForm) {
    // The button is looked up by its command and not by its name. The dynamic_cast passes over
    // frame objects of other kinds, and the assertion below ends the test before a null pointer is
    // used.
    TkxSkinStdButtonObject* sys = nullptr;
    for (auto& o : N->ObjectList)
        if (auto* b = dynamic_cast<TkxSkinStdButtonObject*>(o.get()); b && b->Command == cmSysMenu) sys = b;
    ASSERT_NE(sys, nullptr) << "the built-in frame has a system-menu button";
    TGesture().KeyDown(VK_MENU).Key(VK_SPACE).KeyUp(VK_MENU).Run();
    ASSERT_EQ(Levels(), 1);
    // ObjectRect counts from the window's top left corner, so adding the form's position gives
    // screen coordinates, the ones LevelRect uses.
    const TRect s = sys->ObjectRect.Offset(F->Left(), F->Top());
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), Point(s.Left, s.Bottom));
    // The handler records the close and answers caHide, so the form is hidden and not freed, and
    // the rest of the test can still use it.
    F->OnClose = [this](TObject*, TCloseAction& Action) {
        Events.push_back("closed");
        Action = caHide;
    };
    KeyDown('C');
    EXPECT_EQ(Events, (std::vector<String>{"closed"}));
    EXPECT_EQ(Levels(), 0);
}

// Checks the whole round: a click puts the button down and opens the menu, and closing the menu by
// key, with no mouse message to the button, must still bring the button up and end the menu mode.
TEST_F(FormMenus, TheSystemMenuButtonOpensTheMenuAndComesUpWhenItCloses) {
    TkxSkinStdButtonObject* sys = nullptr;
    for (auto& o : N->ObjectList)
        if (auto* b = dynamic_cast<TkxSkinStdButtonObject*>(o.get()); b && b->Command == cmSysMenu) sys = b;
    ASSERT_NE(sys, nullptr);
    const TRect s = sys->ObjectRect.Offset(F->Left(), F->Top());
    // The middle of the button, in screen coordinates like the rectangle above, so the press
    // cannot fall on its edge.
    Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    ASSERT_EQ(Levels(), 1);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Levels(), 0);
    EXPECT_FALSE(sys->FDown);
    EXPECT_FALSE(N->InMenu());
}

TEST_F(FormMenus, AControlsContextMenuOpensAsASkinnedMenuAndRunsItsCommand) {
    // This panel reports to Events, so Log holds only what the fixture records and the two orders
    // can be checked apart.
    auto* panel = new TLoggingOpener(F, &Events);
    panel->SetParent(F);
    panel->SetBounds(20, 20, 100, 60);
    panel->SetPopupMenu(PM);
    Add("&Copy");
    Add("&Paste");
    // Emptied right before the click, so the comparison at the end covers this one menu from
    // opening to command.
    Log.clear();
    N->OnSkinMenuOpen = [this](TObject*) { Events.push_back("open"); };
    // The point is inside the panel's client area of 100 by 60 and is turned into screen
    // coordinates, where the menu's corner is expected.
    const TPoint at = panel->ClientToScreen(Point(30, 30));
    Click(at.X, at.Y, ibRight);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), at);
    EXPECT_EQ(Events, (std::vector<String>{"open"}));
    // Keys go to the menu, not to the focused control.
    KeyDown(VK_DOWN);
    // One Down followed by Return runs Paste, the second item. That fits a menu which opens with
    // its first item active; were none active, Down would stop at Copy.
    KeyDown(VK_RETURN);
    // The order matters: the menu reports its close before the command runs, so a command's
    // handler finds the menu mode already over.
    EXPECT_EQ(Log, (std::vector<String>{"form:close", "command:&Paste"}));
    EXPECT_EQ(Levels(), 0);
}

// The second call is made with the first menu still open. The close event between the two opens
// shows that the old menu mode ends completely and is not carried over into the new menu.
TEST_F(FormMenus, DoPopupMenuEndsTheOpenMenusModeBeforeTheNewOneOpens) {
    Add("One");
    N->OnSkinMenuOpen = [this](TObject*) { Events.push_back("open"); };
    N->OnSkinMenuClose = [this](TObject*) { Events.push_back("close"); };
    N->DoPopupMenu(PM, 300, 200);
    N->DoPopupMenu(PM, 320, 220);
    EXPECT_EQ(Events, (std::vector<String>{"open", "close", "open"}));
    EXPECT_EQ(Levels(), 1);
}

TEST_F(FormMenus, AnMDIChildsSystemMenuRunsInTheMainFormsMenuModeAndLeavesItOnEscapeAndOnACommand) {
    // The main form has to exist before the child. Each has a skinner of its own, but the child's
    // menus are expected in the main skinner's engine.
    TkxNorvane* mainSkinner = NewMDIFrame();
    TkxNorvane* childSkinner = NewMDIChild(Rect(10, 10, 310, 210));
    TCustomForm* child = childSkinner->FForm;
    // A child closes with Ctrl+F4; maximised, it has no roll-up.
    TMenuItem* sys = childSkinner->GetSystemMenu();
    // Close is the last entry whatever precedes it, so it is found by Count() - 1 and not by a
    // fixed index.
    EXPECT_EQ(ShortCutToText(sys->Items(sys->Count() - 1)->ShortCut()), "Ctrl+F4");
    childSkinner->SetWindowState(wsMaximized);
    EXPECT_EQ(Names(childSkinner->GetSystemMenu()),
              (std::vector<String>{"NRV_MINITEM", "NRV_RESTORE", "-", "NRV_CLOSE"}));
    // Back to normal and pumped idle before the handlers are installed, so that nothing left over
    // from the change of state gets into the recorded modes.
    childSkinner->SetWindowState(wsNormal);
    PumpUntilIdle();
    // Both skinners write to this one list under their own prefix. No "child:" entry in the final
    // comparison proves that the child's skinner entered no menu mode itself.
    std::vector<String> modes;
    for (TkxNorvane* n : {mainSkinner, childSkinner}) {
        const String who = n == mainSkinner ? "main" : "child";
        n->OnSkinMenuOpen = [&modes, who](TObject*) { modes.push_back(who + ":open"); };
        n->OnSkinMenuClose = [&modes, who](TObject*) { modes.push_back(who + ":close"); };
    }
    TkxSkinMenu* engine = mainSkinner->SkinMenu;
    // Called on the child's skinner, yet the level appears in the main skinner's engine while the
    // child's engine stays at zero levels.
    childSkinner->TrackSystemMenu(200, 200);
    ASSERT_EQ(engine->LevelCount(), 1);
    EXPECT_EQ(childSkinner->SkinMenu->LevelCount(), 0);
    // The menu opens with its first item active, so the single Down that follows must lead to
    // index 1.
    EXPECT_EQ(engine->DeepestLevel()->ActiveItem, 0);
    // The keys reach the open menu, whichever skinner hooked them.
    KeyDown(VK_DOWN);
    EXPECT_EQ(engine->DeepestLevel()->ActiveItem, 1);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(engine->LevelCount(), 0);
    EXPECT_FALSE(mainSkinner->InMenu() || childSkinner->InMenu());
    // An OnMessage handler left behind would go on taking the application's keys after the menu is
    // gone, so it has to be empty here and again after the command.
    EXPECT_FALSE(Application()->OnMessage) << "no skinner keeps the keys";
    // A command ends the menu mode too.
    childSkinner->TrackSystemMenu(200, 200);
    ASSERT_EQ(engine->LevelCount(), 1);
    child->OnClose = [&](TObject*, TCloseAction& Action) {
        modes.push_back("child closed");
        Action = caHide;
    };
    // The letter of "&Close" runs the child's close. In the expected list "main:close" comes
    // before "child closed", so the menu mode ends ahead of the command.
    KeyDown('C');
    EXPECT_FALSE(mainSkinner->InMenu() || childSkinner->InMenu());
    EXPECT_FALSE(Application()->OnMessage);
    EXPECT_EQ(modes, (std::vector<String>{"main:open", "main:close", "main:open", "main:close", "child closed"}));
}

// Three ways to open the same popup menu are told apart by two things: the skin the engine uses
// and whether OnPopup fires. Each call after the first is made while the former menu is still
// open.
TEST_F(FormMenus, TheSkinnersPopupsOpenInTheMenusSkinAndDoPopupMenuInTheFormsSkin) {
    Add("One");
    TSmallSkin formSkin, menuSkin;
    N->SetSkinData(formSkin.SD.get());
    N->SetMenusSkinData(menuSkin.SD.get());
    Integer popups = 0;
    PM->OnPopup = [&](TObject*) { ++popups; };
    // With true the menu goes above the rectangle: its bottom edge meets the rectangle's top at
    // 300, and the 20 pixels down to 320 stay uncovered.
    N->PopupSkinMenu1(PM, Rect(300, 300, 340, 320), true);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Engine()->SkinData, menuSkin.SD.get());
    EXPECT_EQ(LevelRect(0).Bottom, 300);
    N->PopupSkinMenu(PM, Point(310, 200));
    EXPECT_EQ(Engine()->SkinData, menuSkin.SD.get());
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), Point(310, 200));
    // Neither of the two calls so far has fired OnPopup; DoPopupMenu below does, and raises the
    // count to 1.
    EXPECT_EQ(popups, 0);
    N->DoPopupMenu(PM, 320, 210);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(Engine()->SkinData, formSkin.SD.get());
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), Point(320, 210));
    // Without a menus' skin the form's skin serves.
    N->SetMenusSkinData(nullptr);
    N->PopupSkinMenu(PM, Point(310, 200));
    EXPECT_EQ(Engine()->SkinData, formSkin.SD.get());
    // Closes the menu while the local skins it is drawn from still exist, since they go at the end
    // of the test.
    Engine()->Hide();
}

// ---- the popup-menu component ----

TEST_F(FormMenus, APopupMenuFindsItsSkinnerThroughSkinComponentComponentFormOrItsOwners) {
    // A second form with a skinner of its own gives the lookup a wrong answer to find. With one
    // skinner in play, most of the rows below would pass whatever the order of the search.
    auto* other = NewForm(Rect(520, 100, 700, 250));
    auto* otherSkinner = new TkxNorvane(other);
    auto* holder = new TComponent(F);
    // One row per way of finding the skinner. Owner, ComponentForm and SkinComponent are the
    // inputs, and a null Expected stands for a menu that finds none and must open nothing.
    struct Case {
        const char* What;
        TComponent* Owner;
        TCustomForm* ComponentForm;
        TComponent* SkinComponent;
        TkxNorvane* Expected;
    };
    // The rows fix the order of precedence. SkinComponent wins over ComponentForm, which wins over
    // the owner, and the owner counts directly or through its own owners. In the fourth row the
    // form has ComponentForm pointing elsewhere, and SkinComponent still brings the answer back.
    const Case cases[] = {
        {"owned by the form", F, nullptr, nullptr, N},
        {"owned by a component of the form", holder, nullptr, nullptr, N},
        {"ComponentForm over the owner", F, other, nullptr, otherSkinner},
        {"SkinComponent over ComponentForm", F, other, N, N},
        {"SkinComponent over the owner", other, nullptr, N, N},
        {"an owner that is no form and has none", Application(), nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        auto* menu = new TkxSkinPopupMenu(c.Owner);
        menu->ComponentForm = c.ComponentForm;
        menu->SkinComponent = c.SkinComponent;
        // An item is needed because a menu with nothing to show opens no level, and a wrong
        // skinner could then not be told from an empty menu.
        auto* item = new TMenuItem(menu);
        item->SetCaption("Item");
        menu->Items()->Add(item);
        Integer popups = 0;
        menu->OnPopup = [&](TObject*) { ++popups; };
        EXPECT_EQ(menu->FindSkinner(), c.Expected) << c.What;
        menu->Popup(300, 200);
        EXPECT_EQ(popups, 1) << c.What << ": OnPopup fires before anything is looked up";
        // Both engines are checked in every row: the expected one must have a level and the other
        // none. In the row without a skinner, both must stay empty.
        for (TkxNorvane* n : {N, otherSkinner})
            EXPECT_EQ(n->SkinMenu->LevelCount(), n == c.Expected ? 1 : 0) << c.What;
        // Closed before the menu is deleted, so the next row starts with both engines at zero
        // levels.
        if (c.Expected) c.Expected->SkinMenu->Hide();
        delete menu;
    }
}

// The menu belongs to the child form, but the lookup ends at the main form's skinner, whose engine
// then shows it, as with the child's system menu.
TEST_F(FormMenus, APopupMenuOnAnMDIChildOpensThroughTheMainFormsSkinnerInItsMenuSkin) {
    TkxNorvane* mainSkinner = NewMDIFrame();
    TSmallSkin frameSkin, menuSkin;
    // The frame gets one skin and its menus another, so the checks below can tell which of them
    // the popup took.
    mainSkinner->SetSkinData(frameSkin.SD.get());
    mainSkinner->SetMenusSkinData(menuSkin.SD.get());
    TkxNorvane* childSkinner = NewMDIChild(Rect(10, 10, 210, 160));
    auto* menu = new TkxSkinPopupMenu(childSkinner->FForm);
    auto* item = new TMenuItem(menu);
    item->SetCaption("Item");
    menu->Items()->Add(item);
    EXPECT_EQ(menu->FindSkinner(), mainSkinner);
    menu->Popup(200, 200);
    EXPECT_EQ(mainSkinner->SkinMenu->LevelCount(), 1);
    EXPECT_EQ(childSkinner->SkinMenu->LevelCount(), 0);
    // Opening has put the skin into the menu component itself, which is why it can be read back
    // from the menu as well as from the engine.
    EXPECT_EQ(menu->SkinData(), menuSkin.SD.get()) << "the menus' skin first, and kept";
    EXPECT_EQ(mainSkinner->SkinMenu->SkinData, menuSkin.SD.get());
    mainSkinner->SkinMenu->Hide();
}

// Log receives the closes of the opener, of the form and of the menu itself, so the order of its
// entries shows who is told and when. The steps build on one another: each opening finds the menu
// that the step before left open or closed.
TEST_F(FormMenus, APopupMenusOpeningsAndTheHandlerOfItsClose) {
    Add("One");
    auto* opener = new TLoggingOpener(F, &Log);
    opener->SetParent(F);
    // Without skin data only Popup2 stays closed; the others draw the
    // built-in look.
    PM->Popup2(opener, 300, 200);
    EXPECT_EQ(Levels(), 0);
    EXPECT_FALSE(N->InMenu());
    // This rectangle spans 200 to 220 vertically. With true the menu ends at 200, and the later
    // call with false starts at 220.
    PM->PopupFromRect2(opener, Rect(300, 200, 340, 220), true);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Level(0)->PW, nullptr);
    EXPECT_EQ(LevelRect(0).Bottom, 200) << "above the rectangle";
    // A handler set while the menu is open is not this menu's.
    PM->OnMenuClose = [this](TObject*) { Log.push_back("onmenuclose"); };
    // The opener hears of the close first, then the form. The handler assigned a line earlier is
    // missing from Log because the menu keeps the one it had on opening.
    Engine()->Hide();
    EXPECT_EQ(Log, (std::vector<String>{"opener:close", "form:close"}));
    Log.clear();
    // This opening is the first to pick up the OnMenuClose handler set above, so it is the first
    // whose close reports it.
    PM->PopupFromRect(Rect(300, 200, 340, 220), false);
    EXPECT_EQ(LevelRect(0).Top, 220) << "below the rectangle";
    // An empty menu opens nothing, but the menu that was open still closes.
    auto* empty = new TkxSkinPopupMenu(F);
    empty->Popup(300, 200);
    EXPECT_EQ(Levels(), 0);
    // No "opener:close" this time, because PopupFromRect was given no opener. The menu's own
    // handler comes after the form's.
    EXPECT_EQ(Log, (std::vector<String>{"form:close", "onmenuclose"}));
    // So does a menu whose items are all hidden.
    auto* hidden = new TkxSkinPopupMenu(F);
    auto* h = new TMenuItem(hidden);
    h->SetCaption("Hidden");
    h->SetVisible(false);
    // The menu has one item, so its count is not zero, and it must still stay closed because that
    // item is not visible.
    hidden->Items()->Add(h);
    hidden->Popup(300, 200);
    EXPECT_EQ(Levels(), 0);
}

TEST_F(FormMenus, TheTrayMenuTakesTheSkinnersSkinAndItsItemsAreNamed) {
    // The tray menu is handed out as a plain popup menu. The cast proves that it is the skinned
    // kind, which the calls to FindSkinner and SkinData need.
    auto* tray = dynamic_cast<TkxSkinPopupMenu*>(N->SysTrayMenu());
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(Names(tray->Items()), (std::vector<String>{"TRAY_NRV_RESTORE", "-", "TRAY_NRV_CLOSE"}));
    EXPECT_EQ(tray->Items()->Items(0)->Caption(), "&Restore");
    EXPECT_EQ(tray->Items()->Items(2)->Caption(), "&Close");
    EXPECT_EQ(tray->FindSkinner(), N);
    {
        // The inner block exists to destroy this skin at its closing brace while the tray menu
        // still refers to it.
        TSmallSkin gone;
        N->SetSkinData(gone.SD.get());
        EXPECT_EQ(tray->SkinData(), gone.SD.get());
    }
    EXPECT_EQ(tray->SkinData(), nullptr) << "a freed skin is dropped";
    TSmallSkin small;
    // SetSkinData on the skinner passes the new skin on to the tray menu at once, with no popup in
    // between.
    N->SetSkinData(small.SD.get());
    EXPECT_EQ(tray->SkinData(), small.SD.get());
    F->OnClose = [this](TObject*, TCloseAction& Action) {
        Events.push_back("closed");
        Action = caHide;
    };
    tray->Popup(300, 200);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(ShownNames(), (std::vector<String>{"TRAY_NRV_RESTORE", "-", "TRAY_NRV_CLOSE"}));
    // The letter of "&Close" runs TRAY_NRV_CLOSE, which closes the form and so reaches the OnClose
    // handler above.
    KeyDown('C');
    EXPECT_EQ(Events, (std::vector<String>{"closed"}));
}

// ---- menus of frame objects and their keys ----

class FrameObjectMenus : public FormMenus {
protected:
    // Adds three records to the small skin, a caption, a caption menu button and a tool button,
    // before the skin is given to the skinner. The frame objects are built from the records when
    // the skin is set, so a record added later has no object until the skin is set again.
    void SetUp() override {
        FormMenus::SetUp();
        auto* caption = new TkxDataSkinCaption("caption");
        caption->SkinRect = Rect(10, 0, 70, 20);
        // The raw pointer passes to the skin's list, which owns the record from here on. The
        // variable is not used after the list has it.
        Small.SD->ObjectList.emplace_back(caption);
        auto* menuButton = new TkxDataSkinCaptionMenuButton("captionmenubutton");
        menuButton->SkinRect = Rect(0, 0, 30, 16);
        menuButton->TopPosition = 2;
        menuButton->LeftOffset = menuButton->RightOffset = 10;
        Small.SD->ObjectList.emplace_back(menuButton);
        auto* tool = new TkxDataSkinButton("toolbutton");
        // The tool button is 12 pixels wide and 16 high and lies to the right of the caption's
        // record, which ends at 70, so a press on it cannot be taken for one on the caption.
        tool->SkinRect = Rect(84, 4, 96, 20);
        Small.SD->ObjectList.emplace_back(tool);
        N->SetSkinData(Small.SD.get());
        PumpUntilIdle();
    }
    // Finds a frame object by name and returns it as the kind asked for. The first object of that
    // name decides: null comes back for an unknown name and also for an object of another kind, so
    // callers assert before use.
    template <class T>
    T* Object(const String& Name) {
        for (auto& o : N->ObjectList)
            if (o->IDName == Name) return dynamic_cast<T*>(o.get());
        return nullptr;
    }
    // A member and not a local of SetUp, so that the skin and its records stay alive while the
    // test body works with the frame objects made from them.
    TSmallSkin Small;
};

TEST_F(FrameObjectMenus, LinkMenuGivesAButtonObjectItsMenuAndNothingElse) {
    Add("One");
    auto* tool = Object<TkxSkinButtonObject>("toolbutton");
    ASSERT_NE(tool, nullptr);
    N->LinkMenu("toolbutton", PM, true);
    // The object keeps the menu's root item and not the menu itself. The tests that free a menu
    // therefore go back to it through GetParentMenu().
    EXPECT_EQ(tool->MenuItem, PM->Items());
    EXPECT_TRUE(tool->FPopupUp);
    // Neither an object of another kind nor an unknown name takes a menu.
    N->LinkMenu("caption", PM, true);
    N->LinkMenu("nosuchobject", PM, true);
    // Goes through the whole frame to prove that the two refused calls left no menu on some other
    // button by mistake.
    for (auto& o : N->ObjectList) {
        auto* b = dynamic_cast<TkxSkinButtonObject*>(o.get());
        if (b && b != tool) {
            EXPECT_EQ(b->MenuItem, nullptr) << b->IDName;
        }
    }
    // Paints the frame and lets the queue run dry before the button's rectangle is read and
    // clicked.
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    const TRect s = N->ObjectScreenRect(tool->ObjectRect);
    Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    ASSERT_EQ(Levels(), 1);
    // The true given to LinkMenu became FPopupUp, so the menu's bottom edge meets the button's top
    // and their left edges agree.
    EXPECT_EQ(LevelRect(0).Bottom, s.Top) << "opens above the button";
    EXPECT_EQ(LevelRect(0).Left, s.Left);
}

// A plain popup menu, which the skinner's engine shows, with one item,
// owned as the application likes.
TPopupMenu* NewMenu(TComponent* Owner) {
    auto* m = new TPopupMenu(Owner);
    // The menu owns its item, so deleting the menu frees the item too. The menu itself goes with
    // whatever owner the caller passes, unless a test deletes it first.
    auto* one = new TMenuItem(m);
    one->SetCaption("One");
    m->Items()->Add(one);
    return m;
}

// Each owner goes through two cases, a menu freed while idle and one freed while open. Both owners
// are needed because the skinner must hear of the deletion whether or not it shares an owner with
// the menu.
TEST_F(FrameObjectMenus, AMenuFreedWhileLinkedIsForgottenByItsObject) {
    TComponent elsewhere(nullptr);
    auto* tool = Object<TkxSkinButtonObject>("toolbutton");
    ASSERT_NE(tool, nullptr);
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    const TRect s = N->ObjectScreenRect(tool->ObjectRect);
    // Owned by the form as the skinner is, or by another owner.
    for (TComponent* owner : {static_cast<TComponent*>(&elsewhere), static_cast<TComponent*>(F)}) {
        SCOPED_TRACE(owner == F ? "owned by the form" : "owned elsewhere");
        N->LinkMenu("toolbutton", NewMenu(owner), false);
        ASSERT_NE(tool->MenuItem, nullptr);
        // No messages are pumped between the deletion and the check that follows, so the object
        // must drop its pointer within the delete itself.
        delete tool->MenuItem->GetParentMenu();
        ASSERT_EQ(tool->MenuItem, nullptr);
        // A press on the button opens nothing.
        Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
        EXPECT_EQ(Levels(), 0);
        // Freed while its menu is open: the menu closes and the button is up.
        N->LinkMenu("toolbutton", NewMenu(owner), false);
        Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
        ASSERT_EQ(Levels(), 1);
        ASSERT_TRUE(tool->FDown);
        // The menu on screen shows an item that is freed here. The pump gives the close and the
        // button's release time to finish before the three checks.
        delete tool->MenuItem->GetParentMenu();
        PumpUntilIdle();
        EXPECT_EQ(tool->MenuItem, nullptr);
        EXPECT_EQ(Levels(), 0);
        EXPECT_FALSE(tool->FDown);
    }
}

TEST_F(FrameObjectMenus, AnItemFreedWhileLinkedToAnAnimatedButtonIsForgotten) {
    auto* spinner = new TkxDataSkinAnimate("spinner");
    spinner->SkinRect = Rect(100, 4, 110, 14);
    // The spinner is given button behaviour, and LinkMenu then accepts it as it does the tool
    // button.
    spinner->ButtonStyle = true;
    Small.SD->ObjectList.emplace_back(spinner);
    // Taking the skin off and putting it back builds the frame objects anew, now with one for the
    // spinner's record that was just added.
    N->SetSkinData(nullptr);
    N->SetSkinData(Small.SD.get());
    auto* a = Object<TkxSkinAnimateObject>("spinner");
    ASSERT_NE(a, nullptr);
    TPopupMenu* m = NewMenu(F);
    TMenuItem* one = m->Items()->Items(0);
    // Linked here is a single item and not a whole menu, so deleting just that item must clear the
    // link while its menu lives on.
    N->LinkMenu("spinner", one, false);
    ASSERT_EQ(a->MenuItem, one);
    delete one;
    EXPECT_EQ(a->MenuItem, nullptr);
    // Its menu's items, freed with the menu.
    N->LinkMenu("spinner", m->Items(), false);
    // Frees the menu's root item, the one linked now, together with the menu.
    delete m;
    EXPECT_EQ(a->MenuItem, nullptr);
}

// This button gets its menu from a property of the skinner and takes the items when the pointer is
// over it or when its menu is opened. Two pointers can therefore go stale, the skinner's and the
// button's, and both are checked.
TEST_F(FrameObjectMenus, TheCaptionMenuButtonForgetsItsFreedMenu) {
    N->SetMenuButtonCaption("&Tools");
    N->SetMenuButtonVisible(true);
    PumpUntilIdle();
    auto* button = N->GetCaptionMenuButton();
    ASSERT_NE(button, nullptr);
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    // Under the pointer it holds the menu's items.
    N->SetMenuButtonPopupMenu(NewMenu(F));
    const TRect s = N->ObjectScreenRect(button->ObjectRect);
    // Bringing the pointer over the button is what gives it the menu's items. Without this step
    // its MenuItem could be null from the start and the check after the deletion would prove
    // nothing.
    Move((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    PumpUntilIdle();
    ASSERT_NE(button->MenuItem, nullptr);
    delete N->MenuButtonPopupMenu();
    EXPECT_EQ(N->MenuButtonPopupMenu(), nullptr);
    EXPECT_EQ(button->MenuItem, nullptr);
    // Takes the pointer away from the button, 40 pixels to the left and 60 below, so that the
    // second half does not start under the pointer.
    Move(s.Left - 40, s.Bottom + 60);
    PumpUntilIdle();
    // Open from its accelerator's path, then freed.
    N->SetMenuButtonPopupMenu(NewMenu(F));
    // Opens the menu with no mouse press, so the button is down on account of the menu alone and
    // must come up when the menu is freed.
    N->MenuButtonTrackMenu();
    ASSERT_EQ(Levels(), 1);
    ASSERT_TRUE(button->FDown);
    delete N->MenuButtonPopupMenu();
    PumpUntilIdle();
    EXPECT_EQ(button->MenuItem, nullptr);
    EXPECT_EQ(Levels(), 0);
    EXPECT_FALSE(button->FDown);
}

TEST_F(FrameObjectMenus, AltAndTheMenuButtonsAcceleratorOpenItsMenuAndItsShortCutsRun) {
    TMenuItem* find = Add("&Find");
    // The short cut belongs to an item inside the menu, so it has to be found while that menu is
    // closed.
    find->SetShortCut(TextToShortCut("Ctrl+K"));
    N->SetMenuButtonCaption("&Tools");
    N->SetMenuButtonPopupMenu(PM);
    N->SetMenuButtonVisible(true);
    PumpUntilIdle();
    auto* button = N->GetCaptionMenuButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Visible);
    // The letter comes from the ampersand in "&Tools", the button's caption, and not from an item
    // of the menu.
    TGesture().KeyDown(VK_MENU).Key('T').KeyUp(VK_MENU).Run();
    ASSERT_EQ(Levels(), 1);
    EXPECT_TRUE(button->FDown);
    const TRect s = N->ObjectScreenRect(button->ObjectRect);
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), Point(s.Left, s.Bottom));
    // A second Alt+T while it is down opens nothing more.
    N->MenuButtonTrackMenu();
    EXPECT_EQ(Levels(), 1);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Levels(), 0);
    EXPECT_FALSE(button->FDown);
    // Removes what the close by Escape has logged, so that the next comparison sees the short cut
    // alone.
    Log.clear();
    TGesture().KeyDown(VK_CONTROL).Key('K').KeyUp(VK_CONTROL).Run();
    // The command is the only entry. A "form:close" beside it would mean that the short cut had
    // opened a menu on the way.
    EXPECT_EQ(Log, (std::vector<String>{"command:&Find"}));
    // A hidden menu button takes neither.
    N->SetMenuButtonVisible(false);
    Log.clear();
    // The same two gestures as before, now with the button hidden. The caption, the menu and the
    // short cut are unchanged, so visibility alone makes the difference.
    TGesture().KeyDown(VK_MENU).Key('T').KeyUp(VK_MENU).Run();
    TGesture().KeyDown(VK_CONTROL).Key('K').KeyUp(VK_CONTROL).Run();
    EXPECT_EQ(Levels(), 0);
    EXPECT_TRUE(Log.empty());
}

TEST_F(FormMenus, AltAndATabsAcceleratorSelectsTheFirstVisibleTabWithIt) {
    // Two tabs share the letter S, and "T&wo" has its letter in the middle, so the search must go
    // by the ampersand and not by the first letter.
    for (const char* c : {"&One", "&Second", "&Sun", "T&wo"}) N->CaptionTabs()->Add()->SetCaption(c);
    // Hides "&Second", the first of the two tabs with S, so that the search has to pass it and go
    // on to "&Sun" at index 2.
    N->CaptionTabs()->Items(1)->SetVisible(false);
    struct Step {
        UINT Key;
        Integer Expected;
    };
    // Each step starts from the tab the step before selected. S gives 2, W gives 3 and O gives 0;
    // X belongs to no tab and leaves the index at 0.
    const Step steps[] = {{'S', 2}, {'W', 3}, {'O', 0}, {'X', 0}};
    for (const Step& st : steps) {
        TGesture().KeyDown(VK_MENU).Key(st.Key).KeyUp(VK_MENU).Run();
        EXPECT_EQ(N->CaptionTabIndex(), st.Expected) << "key " << char(st.Key);
    }
    // Without Alt the letters are the focused control's.
    KeyDown('S');
    // With Alt the same key chose index 2, so an index still at 0 shows that the plain letter was
    // left alone.
    EXPECT_EQ(N->CaptionTabIndex(), 0);
}

// ---- the in-frame main menu ----

class MainMenu : public FormMenus {
protected:
    // Builds a skin with a main-menu record and a form menu of three top-level items with one
    // subitem each. The skin must be complete before SetSkinData and the menu before SetMainMenu,
    // because the frame's item objects are made from both.
    void SetUp() override {
        FormMenus::SetUp();
        Small.SD->FActivePictures.push_back(Picture());
        auto rec = std::make_unique<TkxDataSkinMainMenuItem>("MAINMENUITEM");
        // Refers to the picture pushed just above by its place in the list, so that picture has to
        // be the first one there.
        rec->ActivePictureIndex = 0;
        // The picture is three bands of 16 rows: normal from 0, active from 16, down from 32.
        // These rectangles have to match the bands that Picture() paints, since tests recognise a
        // state by the colour of its band.
        rec->SkinRect = Rect(0, 0, 20, 16);
        rec->ActiveSkinRect = Rect(0, 16, 20, 32);
        rec->DownRect = Rect(0, 32, 20, 48);
        rec->TextRct = Rect(4, 1, 16, 15);
        rec->ItemLO = rec->ItemRO = 2;
        Small.SD->ObjectList.push_back(std::move(rec));
        Small.SD->MainMenuRect = Rect(20, 0, 60, 16);
        Menu = new TMainMenu(F);
        for (const char* c : {"&File", "&Edit", "&Help"}) {
            auto* top = new TMenuItem(Menu);
            top->SetCaption(c);
            // The name is the caption without its leading ampersand, "File" for "&File". The
            // mouse-down event later reports a frame item under such a name.
            top->SetName(String(c).substr(1));
            Menu->Items()->Add(top);
            auto* sub = new TMenuItem(Menu);
            sub->SetCaption(String("Do ") + (c + 1));
            // Copied into the handler, so that Log tells the three commands apart by the top-level
            // caption, as in "command:&File".
            const String name = c;
            sub->OnClick = [this, name](TObject*) { Log.push_back("command:" + name); };
            top->Add(sub);
        }
        // The skin comes first, then the menu. From here on tests find three item objects in the
        // frame.
        N->SetSkinData(Small.SD.get());
        N->SetMainMenu(Menu);
        PumpUntilIdle();
    }
    // Each of the three bands has one plain colour, so a single pixel is enough to tell the
    // normal, active and down images apart.
    static std::unique_ptr<TBitmap> Picture() {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf24bit);
        b->SetSize(20, 48);
        b->Canvas()->Brush()->SetColor(RGB(220, 220, 220));
        b->Canvas()->FillRect(Rect(0, 0, 20, 16));
        b->Canvas()->Brush()->SetColor(RGB(180, 200, 250));
        b->Canvas()->FillRect(Rect(0, 16, 20, 32));
        b->Canvas()->Brush()->SetColor(RGB(90, 120, 200));
        b->Canvas()->FillRect(Rect(0, 32, 20, 48));
        return b;
    }
    // Collects the item objects in the order of the skinner's list, which is their order in the
    // menu. The pointers are borrowed: a new skin or UpdateMainMenu makes new objects, so the list
    // must be fetched again after either.
    std::vector<TkxSkinMainMenuItem*> Items() {
        std::vector<TkxSkinMainMenuItem*> v;
        for (auto& o : N->ObjectList)
            if (auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get())) v.push_back(m);
        return v;
    }
    TSmallSkin Small;
    TMainMenu* Menu = nullptr;
};

TEST_F(MainMenu, ItemsFollowOneAnotherAndOpenTheirMenusBelowThemselves) {
    // A skin change builds them again with the other frame objects.
    N->SetSkinData(nullptr);
    EXPECT_TRUE(Items().empty());
    N->SetSkinData(Small.SD.get());
    auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    // The first item starts at the left edge of the menu area and the next one where the first
    // ends, so there is no gap between them. The height of 16 is that of the record's image.
    const TRect mm = N->NewMainMenuRect();
    EXPECT_EQ(items[0]->ObjectRect.Left, mm.Left);
    EXPECT_EQ(items[1]->ObjectRect.Left, items[0]->ObjectRect.Right);
    EXPECT_EQ(RectHeight(items[0]->ObjectRect), 16);
    const TRect s = items[1]->ObjectRect.Offset(F->Left(), F->Top());
    Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    ASSERT_EQ(Levels(), 1);
    EXPECT_TRUE(items[1]->FDown);
    EXPECT_TRUE(N->InMainMenu());
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), Point(s.Left, s.Bottom));
    // Return runs the first item of the menu that is open, "Do Edit", and that ends both the
    // item's down state and main-menu mode.
    KeyDown(VK_RETURN);
    EXPECT_EQ(Log.back(), "command:&Edit");
    EXPECT_FALSE(items[1]->FDown);
    EXPECT_FALSE(N->InMainMenu());
}

// The class library's way: the menu given to the form itself.
TEST_F(MainMenu, TheFormsOwnMenuIsTakenOnShowAndShownInTheFrame) {
    // Undoes what SetUp has set, because a menu given to the skinner directly would keep the
    // form's own from being taken.
    N->SetMainMenu(nullptr);
    ASSERT_TRUE(Items().empty());
    // The form is hidden while its menu is set, since taking the menu over happens when the form
    // is shown.
    F->Hide();
    F->SetMenu(Menu);
    F->Show();
    PumpUntilIdle();
    EXPECT_EQ(F->Menu(), nullptr) << "the frame shows it instead";
    EXPECT_EQ(N->MainMenu(), Menu);
    auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    const TRect s = items[0]->ObjectRect.Offset(F->Left(), F->Top());
    Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    ASSERT_EQ(Levels(), 1);
    KeyDown(VK_RETURN);
    EXPECT_EQ(Log.back(), "command:&File");
}

TEST_F(MainMenu, ANewMenuOfTheFormReplacesTheTakenOneButNotTheSkinnersOwn) {
    N->SetMainMenu(nullptr);
    F->Hide();
    F->SetMenu(Menu);
    F->Show();
    PumpUntilIdle();
    ASSERT_EQ(N->MainMenu(), Menu);
    auto* other = new TMainMenu(F);
    auto* item = new TMenuItem(other);
    item->SetCaption("&Only");
    other->Items()->Add(item);
    // Hidden and shown again so that the skinner looks at the form's menu a second time and finds
    // another one there.
    F->Hide();
    F->SetMenu(other);
    F->Show();
    PumpUntilIdle();
    EXPECT_EQ(N->MainMenu(), other);
    EXPECT_EQ(F->Menu(), nullptr);
    EXPECT_EQ(Items().size(), 1u);
    // The skinner's own main menu is not the form's to replace.
    N->SetMainMenu(Menu);
    // An empty menu is enough here. The skinner keeps its own, and the form's property is still
    // cleared, so no second menu bar appears beside the frame's.
    auto* third = new TMainMenu(F);
    F->Hide();
    F->SetMenu(third);
    F->Show();
    PumpUntilIdle();
    EXPECT_EQ(N->MainMenu(), Menu);
    EXPECT_EQ(F->Menu(), nullptr);
}

// Follows one menu back and forth between the form and the frame. Whenever the frame cannot draw
// it, the form must have it back, and it must at no point be lost or shown twice.
TEST_F(MainMenu, WithoutTheSkinsMainMenuRecordTheFormKeepsItsOwnMenuBar) {
    N->SetMainMenu(nullptr);
    F->Hide();
    F->SetMenu(Menu);
    F->Show();
    PumpUntilIdle();
    // The starting point: the frame has the menu and the form's property is empty. Without it, the
    // checks below would not show that the menu was given back.
    ASSERT_EQ(F->Menu(), nullptr);
    // No skin: the form's own menu bar and its keys are back.
    N->SetSkinData(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(F->Menu(), Menu);
    EXPECT_TRUE(Items().empty());
    // Its short cuts run once, though both the form and the skinner know the menu.
    Menu->Items()->Items(0)->Items(0)->SetShortCut(TextToShortCut("Ctrl+D"));
    KeyDown(VK_CONTROL);
    KeyDown('D');
    KeyUp('D');
    KeyUp(VK_CONTROL);
    PumpUntilIdle();
    // Exactly one entry is counted, because a short cut handled by both the form and the skinner
    // would run the command twice.
    EXPECT_EQ(std::count(Log.begin(), Log.end(), String("command:&File")), 1);
    // Shown again without a skin it stays the form's.
    F->Hide();
    F->Show();
    PumpUntilIdle();
    EXPECT_EQ(F->Menu(), Menu);
    // A skin without the record shows no menu either.
    TSmallSkin plain;
    // A skin is set this time, but with no main-menu record it counts for the menu as no skin at
    // all.
    N->SetSkinData(plain.SD.get());
    PumpUntilIdle();
    EXPECT_EQ(F->Menu(), Menu);
    EXPECT_TRUE(Items().empty());
    // The record back: the frame shows the menu again.
    N->SetSkinData(Small.SD.get());
    PumpUntilIdle();
    EXPECT_EQ(F->Menu(), nullptr);
    EXPECT_EQ(Items().size(), 3u);
    // The skinner gone, the form has its menu again.
    delete N;
    // Cleared together with the deletion, so that nothing after this line reaches the skinner
    // through the old pointer.
    N = nullptr;
    PumpUntilIdle();
    EXPECT_EQ(F->Menu(), Menu);
}

// The bar and the frame both show the same menu, and only one of them may do so at a time. Linking
// the bar empties the frame, unlinking fills it again.
TEST_F(MainMenu, ALinkedMainMenuBarTakesTheMenuOutOfTheFrameAndGivesItBack) {
    ASSERT_EQ(Items().size(), 3u);
    auto* bar = new TkxSkinMainMenuBar(F);
    bar->SetParent(F);
    // The bar gets its skinner and its menu before it is linked, so it can show the items from the
    // moment the frame gives them up.
    bar->SetNorvane(N);
    bar->SetMainMenu(Menu);
    N->SetMainMenuBar(bar);
    EXPECT_TRUE(Items().empty());
    // The Alt keys now go to the bar.
    TGesture().KeyDown(VK_MENU).Key('E').KeyUp(VK_MENU).Run();
    ASSERT_EQ(Levels(), 1);
    // Alt+E leads to index 1 of the bar's own items, "&Edit". The frame has no item objects at
    // this point that could have taken the key.
    EXPECT_TRUE(bar->Items().at(1)->FDown);
    // The menu is closed and main-menu mode ended before the bar is unlinked, so that the frame's
    // items come back in their idle state.
    Engine()->Hide();
    PumpUntilIdle();
    N->SkinMainMenuClose();
    N->SetMainMenuBar(nullptr);
    EXPECT_EQ(Items().size(), 3u);
    N->SetMainMenuBar(bar);
    // Deleted while linked, so the skinner has to drop its pointer by itself.
    delete bar;
    EXPECT_EQ(N->MainMenuBar(), nullptr) << "a freed bar is dropped";
}

TEST_F(MainMenu, AMainMenuWithASkinOfItsOwnOpensItsMenusInThatSkin) {
    TSmallSkin other;
    auto* own = new TkxSkinMainMenu(F);
    auto* top = new TMenuItem(own);
    top->SetCaption("&Own");
    own->Items()->Add(top);
    auto* sub = new TMenuItem(own);
    sub->SetCaption("Sub");
    top->Add(sub);
    // The menu carries its own skin, while its top-level items are still drawn in the frame by the
    // skinner's. Only the drop-down is expected in the menu's skin.
    own->SetSkinData(other.SD.get());
    N->SetMainMenu(own);
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    auto items = Items();
    ASSERT_EQ(items.size(), 1u);
    const TRect s = items[0]->ObjectRect.Offset(F->Left(), F->Top());
    Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Engine()->SkinData, other.SD.get());
    // Closed before the skin is destroyed below, so no open window is still drawn from it.
    Engine()->Hide();
    PumpUntilIdle();
    // Its skin gone, the skinner's own again.
    other.SD.reset();
    EXPECT_EQ(own->SkinData(), nullptr);
    Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    ASSERT_EQ(Levels(), 1);
    // With the menu's own skin gone, the same click falls back to the skin of the frame.
    EXPECT_EQ(Engine()->SkinData, Small.SD.get());
}

TEST_F(MainMenu, AltAndALetterOpensTheItemAndTheArrowsMoveAlongTheTopLevelWithWrapAround) {
    auto items = Items();
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    TGesture().KeyDown(VK_MENU).Key('E').KeyUp(VK_MENU).Run();
    ASSERT_EQ(Levels(), 1);
    EXPECT_TRUE(items[1]->FDown);
    // From Edit at index 1 Right goes to Help at 2, Right again wraps to File at 0, and Left wraps
    // back to Help. The item left must come up each time, so that one item at most is down.
    KeyDown(VK_RIGHT);
    EXPECT_TRUE(items[2]->FDown);
    EXPECT_FALSE(items[1]->FDown);
    KeyDown(VK_RIGHT);
    EXPECT_TRUE(items[0]->FDown) << "wraps to the first";
    KeyDown(VK_LEFT);
    EXPECT_TRUE(items[2]->FDown) << "and back to the last";
    ASSERT_EQ(Levels(), 1);
    // Escape closes the menu and keeps main-menu mode; a second leaves it.
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Levels(), 0);
    EXPECT_TRUE(N->InMainMenu());
    KeyDown(VK_ESCAPE);
    EXPECT_FALSE(N->InMainMenu());
}

// Keyboard use without a letter: Alt pressed and released on its own enters the mode with the
// first item highlighted and no menu open. From there the arrows, Return and a second Alt are
// followed to each way out.
TEST_F(MainMenu, AltAloneEntersMainMenuModeAndReturnOpensAndRunsTheHighlightedItem) {
    auto items = Items();
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    N->OnMainMenuEnter = [this](TObject*) { Events.push_back("enter"); };
    N->OnMainMenuExit = [this](TObject*) { Events.push_back("exit"); };
    TGesture().KeyDown(VK_MENU).KeyUp(VK_MENU).Run();
    EXPECT_TRUE(N->InMainMenu());
    EXPECT_TRUE(items[0]->Active);
    EXPECT_EQ(Levels(), 0);
    // Without an open menu the arrows move the highlight only.
    KeyDown(VK_RIGHT);
    EXPECT_FALSE(items[0]->Active);
    EXPECT_TRUE(items[1]->Active);
    EXPECT_EQ(Levels(), 0);
    // Return has two meanings here. On a highlighted item with no open menu it opens the menu, and
    // in the open menu it runs the active item.
    KeyDown(VK_RETURN);
    ASSERT_EQ(Levels(), 1);
    EXPECT_TRUE(items[1]->FDown);
    KeyDown(VK_RETURN);
    EXPECT_EQ(Log.back(), "command:&Edit");
    EXPECT_FALSE(N->InMainMenu());
    // The menu key again, twice: in and out.
    TGesture().KeyDown(VK_MENU).KeyUp(VK_MENU).Run();
    EXPECT_TRUE(N->InMainMenu());
    TGesture().KeyDown(VK_MENU).KeyUp(VK_MENU).Run();
    EXPECT_FALSE(N->InMainMenu());
    EXPECT_FALSE(items[0]->Active || items[1]->Active || items[2]->Active);
    // Each entry has its exit, whether the mode ended through a command or through the menu key.
    EXPECT_EQ(Events, (std::vector<String>{"enter", "exit", "enter", "exit"}));
}

TEST_F(MainMenu, TheShortCutsOfTheMainMenuAndOfTheSystemMenuRunTheirItems) {
    Menu->Items()->Items(1)->Items(0)->SetShortCut(TextToShortCut("Ctrl+E"));
    auto* sys = new TPopupMenu(F);
    auto* own = new TMenuItem(sys);
    own->SetCaption("&About");
    own->SetShortCut(TextToShortCut("Ctrl+B"));
    own->OnClick = [this](TObject*) { Log.push_back("command:about"); };
    sys->Items()->Add(own);
    // The short cut of the application's own item has to be found in the system menu just as one
    // in the main menu is.
    N->SetSystemMenu(sys);
    struct Case {
        UINT Key;
        std::vector<String> Expected;
    };
    // Ctrl+E is in the main menu and Ctrl+B in the system menu. Ctrl+Q belongs to neither and must
    // leave Log empty.
    const Case cases[] = {{'E', {"command:&Edit"}}, {'B', {"command:about"}}, {'Q', {}}};
    for (const Case& c : cases) {
        Log.clear();
        TGesture().KeyDown(VK_CONTROL).Key(c.Key).KeyUp(VK_CONTROL).Run();
        EXPECT_EQ(Log, c.Expected) << char(c.Key);
        EXPECT_EQ(Levels(), 0);
        EXPECT_FALSE(N->InMainMenu());
    }
}

TEST_F(MainMenu, AltF4IsNeverTakenAsAMainMenuHotKey) {
    auto* f4 = new TMenuItem(Menu);
    // The accelerator is the digit 4, which a careless match could confuse with the function key
    // F4. The expected result is the form's close and no open menu.
    f4->SetCaption("F&4 item");
    Menu->Items()->Add(f4);
    N->UpdateMainMenu(true);
    F->OnClose = [this](TObject*, TCloseAction& Action) {
        Events.push_back("closed");
        Action = caHide;
    };
    TGesture().KeyDown(VK_MENU).Key(VK_F4).KeyUp(VK_MENU).Run();
    EXPECT_EQ(Events, (std::vector<String>{"closed"}));
    EXPECT_EQ(Levels(), 0);
}

TEST_F(MainMenu, ANarrowFormHidesTheItemsThatDoNotFitUntilItWidens) {
    auto* wide = new TMenuItem(Menu);
    wide->SetCaption("A rather long caption");
    // Disabled from the start, so that the return to view can be told from a plain enabling: its
    // former state is false.
    wide->SetEnabled(false);
    Menu->Items()->Add(wide);
    N->UpdateMainMenu(true);
    PumpUntilIdle();
    auto items = Items();
    ASSERT_EQ(items.size(), 4u);
    // Whether four items fit at the first width depends on the width of their captions in the font
    // used, so the test notes the outcome and does not assume one.
    const bool fitsNow = items[3]->Visible;
    F->SetWidth(F->Width() + 400);
    PumpUntilIdle();
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    if (!fitsNow) {
        EXPECT_TRUE(items[3]->Visible);
        EXPECT_FALSE(items[3]->Enabled) << "its former state comes back";
    }
    // At a width of 200 the last item must be hidden, whatever the first width gave.
    F->SetWidth(200);
    PumpUntilIdle();
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    EXPECT_FALSE(items[3]->Visible);
}

// A skin change closes an open skinned menu: its windows are drawn from the
// skin's menu records, which go with the old skin.
TEST_F(FormMenus, ASkinChangeClosesTheOpenMenu) {
    TSmallSkin small;
    N->SetSkinData(small.SD.get());
    PumpUntilIdle();
    Add("One");
    PM->Popup(300, 200);
    ASSERT_EQ(Levels(), 1);
    Log.clear();
    // The skin is emptied in place while the skinner still points to it, so the pointer does not
    // change and the close has to follow from the skin's own notice.
    small.SD->ClearSkin();
    PumpUntilIdle();
    EXPECT_EQ(Levels(), 0);
    EXPECT_EQ(Log, std::vector<String>{"form:close"});
    // Takes the skin off before the local object that holds it is destroyed.
    N->SetSkinData(nullptr);
}

// Compares pixels with colours worked out beforehand. The picture and the record are changed
// first, the item objects are then rebuilt from them, and the normal, disabled, hot and open
// states are read from snapshots in turn.
TEST_F(MainMenu, AnItemsImageKeepsItsEndsAndTilesItsMiddleAndItsCaptionTakesTheColourOfItsState) {
    constexpr COLORREF kLeft = RGB(200, 0, 0), kRight = RGB(0, 0, 200), kMark = RGB(0, 160, 0);
    constexpr COLORREF kBack = RGB(220, 220, 220), kHotBack = RGB(180, 200, 250), kDownBack = RGB(90, 120, 200);
    constexpr COLORREF kText = RGB(10, 10, 10), kHotText = RGB(250, 250, 0), kDownText = RGB(255, 255, 255),
                       kOffText = RGB(128, 0, 128);
    // The normal image: two fixed columns at each end, a middle of 16 whose
    // first column is marked, so that the tiling shows.
    TCanvas* pic = Small.SD->FActivePictures.back()->Canvas();
    // Columns 0 and 1 are the left end, 18 and 19 the right end, and 2 to 17 the middle of 16
    // columns, marked at column 2. Only the normal band, rows 0 to 15, is changed.
    for (Integer y = 0; y < 16; ++y) {
        for (Integer x : {0, 1}) pic->SetPixels(x, y, kLeft);
        for (Integer x : {18, 19}) pic->SetPixels(x, y, kRight);
        pic->SetPixels(2, y, kMark);
    }
    auto* rec = dynamic_cast<TkxDataSkinMainMenuItem*>(Small.SD->ObjectList.back().get());
    ASSERT_NE(rec, nullptr);
    // The snapshots are compared with exact colours, so Morphing is off.
    rec->Morphing = false;
    rec->FontColor = kText;
    rec->ActiveFontColor = kHotText;
    rec->DownFontColor = kDownText;
    rec->UnEnabledFontColor = kOffText;
    Menu->Items()->Items(2)->SetEnabled(false);
    // Rebuilds the item objects after the changes to the record and to the Help item, so that the
    // checks see the new values.
    N->UpdateMainMenu(true);
    PumpUntilIdle();
    auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    // Paints the frame and runs the queue dry before it reads the window, so that a snapshot shows
    // the state the test has just brought about.
    auto snapshot = [&] {
        SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
        PumpUntilIdle();
        return SnapshotWindow(F->WindowHandle());
    };
    // Row 0 lies above the caption (TextRct starts at row 1).
    {
        const auto shot = snapshot();
        for (TkxSkinMainMenuItem* m : items) {
            // Used without the form's position, because a snapshot counts from the window's own
            // corner as ObjectRect does.
            const TRect r = m->ObjectRect;
            const Integer w = RectWidth(r);
            // At 20 columns, the image's own width, no column would repeat and tiling could not be
            // told from a plain copy.
            ASSERT_GT(w, 20) << "wide enough to tile";
            for (Integer x = 0; x < w; ++x) {
                // For an item 40 wide, columns 0 and 1 are left, 38 and 39 right, and the mark
                // shows at 2, 18 and 34, once per 16 columns. The last tile is cut off where the
                // right end begins.
                COLORREF expected = kBack;
                if (x < 2) expected = kLeft;
                else if (x >= w - 2) expected = kRight;
                else if ((x - 2) % 16 == 0) expected = kMark;
                ASSERT_EQ(shot.ColorAt(r.Left + x, r.Top), expected) << m->IDName << " column " << x;
            }
        }
    }
    // Which of the caption colours the caption area of an item holds.
    auto captionColours = [&](const TSnapshot& shot, TkxSkinMainMenuItem* m) {
        std::vector<COLORREF> found;
        const TRect r = m->ObjectRect;
        for (COLORREF c : {kText, kHotText, kDownText, kOffText}) {
            bool any = false;
            for (Integer y = r.Top + 1; y < r.Top + 15 && !any; ++y)
                for (Integer x = r.Left + 4; x < r.Right - 2 && !any; ++x) any = shot.ColorAt(x, y) == c;
            if (any) found.push_back(c);
        }
        return found;
    };
    {
        const auto shot = snapshot();
        EXPECT_EQ(captionColours(shot, items[0]), (std::vector<COLORREF>{kText}));
        EXPECT_EQ(captionColours(shot, items[2]), (std::vector<COLORREF>{kOffText})) << "a disabled menu item";
    }
    // Hot: the active image and colour.
    const TRect s0 = items[0]->ObjectRect.Offset(F->Left(), F->Top());
    Move(s0.Left + 3, s0.Top + 3);
    // Lets time pass so that the item under the pointer becomes active before the assertion.
    Advance(100);
    ASSERT_TRUE(items[0]->Active);
    {
        const auto shot = snapshot();
        // Column 3 of the top row lies in the middle part and above the caption, so it shows the
        // plain colour of the active band.
        EXPECT_EQ(shot.ColorAt(items[0]->ObjectRect.Left + 3, items[0]->ObjectRect.Top), kHotBack);
        EXPECT_EQ(captionColours(shot, items[0]), (std::vector<COLORREF>{kHotText}));
    }
    // Open: the down image and colour.
    Click(s0.Left + 3, s0.Top + 3);
    ASSERT_TRUE(items[0]->FDown);
    {
        const auto shot = snapshot();
        EXPECT_EQ(shot.ColorAt(items[0]->ObjectRect.Left + 3, items[0]->ObjectRect.Top), kDownBack);
        EXPECT_EQ(captionColours(shot, items[0]), (std::vector<COLORREF>{kDownText}));
    }
}

TEST_F(MainMenu, MovingFromAnOpenItemToTheNextOpensItsMenuWithoutAClick) {
    auto items = Items();
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    // Both rectangles are taken before the first click, so the pointer can move straight from the
    // open item to its neighbour.
    const TRect s0 = items[0]->ObjectRect.Offset(F->Left(), F->Top());
    const TRect s1 = items[1]->ObjectRect.Offset(F->Left(), F->Top());
    Click(s0.Left + 3, s0.Top + 3);
    ASSERT_EQ(Levels(), 1);
    Move(s1.Left + 3, s1.Top + 3);
    Advance(100);
    EXPECT_FALSE(items[0]->FDown);
    EXPECT_TRUE(items[1]->FDown);
    ASSERT_EQ(Levels(), 1);
    // The down states alone would not prove that the drop-down changed. Its first item must now be
    // the one under Edit.
    EXPECT_EQ(Level(0)->Item(0)->MenuItem->Caption(), "Do Edit");
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), Point(s1.Left, s1.Bottom));
    // Log is empty altogether, so no "form:close" came either: the drop-down changed within one
    // menu mode.
    EXPECT_TRUE(Log.empty()) << "no command ran";
}

// Menu items made in code often have no names; the drop-down moves on all the same.
TEST_F(MainMenu, MovingBetweenUnnamedItemsMovesTheOpenMenuToo) {
    for (Integer i = 0; i < Menu->Items()->Count(); ++i) Menu->Items()->Items(i)->SetName("");
    // The item objects are made again after the names are cleared, so that none of them still
    // carries a name from SetUp.
    N->UpdateMainMenu(true);
    PumpUntilIdle();
    auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    const TRect s0 = items[0]->ObjectRect.Offset(F->Left(), F->Top());
    const TRect s2 = items[2]->ObjectRect.Offset(F->Left(), F->Top());
    Click(s0.Left + 3, s0.Top + 3);
    ASSERT_EQ(Levels(), 1);
    // Moves 4 pixels at a time with a pause after each step, so the pointer really crosses the
    // middle item. Its menu must not stay behind when Help is reached.
    for (Integer x = s0.Left + 3; x <= s2.Left + 3; x += 4) {
        Move(x, s2.Top + 3);
        Advance(20);
    }
    Advance(100);
    EXPECT_FALSE(items[0]->FDown);
    EXPECT_FALSE(items[1]->FDown);
    EXPECT_TRUE(items[2]->FDown);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Level(0)->Item(0)->MenuItem->Caption(), "Do Help");
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), Point(s2.Left, s2.Bottom));
}

TEST_F(MainMenu, AnItemWithoutSubItemsRunsOnThePressAndNeverShowsOpen) {
    auto* run = new TMenuItem(Menu);
    run->SetCaption("&Run");
    run->SetName("Run");
    run->OnClick = [this](TObject*) {
        Log.push_back("command:&Run");
        // Checked inside the handler, since only there can it be seen that no menu is open while
        // the command runs.
        EXPECT_EQ(Levels(), 0);
    };
    Menu->Items()->Add(run);
    N->UpdateMainMenu(true);
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    auto items = Items();
    ASSERT_EQ(items.size(), 4u);
    const TRect s = items[3]->ObjectRect.Offset(F->Left(), F->Top());
    Click(s.Left + 3, s.Top + 3);
    // The exact comparison shows that the command ran once and that no menu closed, as that would
    // have added "form:close".
    EXPECT_EQ(Log, (std::vector<String>{"command:&Run"}));
    EXPECT_FALSE(items[3]->FDown);
    EXPECT_EQ(Levels(), 0);
    EXPECT_FALSE(N->InMenu());
    // Alt and its letter run it too.
    Log.clear();
    TGesture().KeyDown(VK_MENU).Key('R').KeyUp(VK_MENU).Run();
    EXPECT_EQ(Log, (std::vector<String>{"command:&Run"}));
    EXPECT_EQ(Levels(), 0);
}

// The item objects made again with the successor of Pressed in the very
// block Pressed held, as an allocator that hands a freed block straight
// back gives it. The sanitizers' allocator never does, so the block is
// given back by hand: the object in it is ended and a new one begun.
void RebuildIntoTheBlockOf(TkxNorvane* N, TkxSkinData* SD, TkxSkinMainMenuItem* Pressed) {
    auto& list = N->ObjectList;
    // Finds the list's entry for the pressed object, so that ownership can be taken out of it in
    // the next step.
    auto at = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == Pressed; });
    ASSERT_NE(at, list.end());
    // Moving the pointer out first means that erasing the entry does not destroy the object. It
    // lives on outside the list and is not freed by the rebuild below.
    std::unique_ptr<TkxActiveSkinObject> block = std::move(*at);
    list.erase(at);
    // Read while the object is still alive, because the new object for the same menu item is
    // looked for by this value after the rebuild.
    TMenuItem* item = Pressed->MenuItem;
    N->UpdateMainMenu(false);
    auto made = std::find_if(list.begin(), list.end(), [&](const auto& o) {
        auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get());
        return m && m->MenuItem == item;
    });
    ASSERT_NE(made, list.end());
    // The successor needs the same data record as the objects the skinner builds, and that is
    // found by its name in the skin.
    auto* rec = dynamic_cast<TkxDataSkinMainMenuItem*>(SD->ObjectList[size_t(SD->GetIndex("MAINMENUITEM"))].get());
    auto* fresh = static_cast<TkxSkinMainMenuItem*>(made->get());
    // Ends the object but keeps its memory, and the next line builds one of the same type at the
    // same address. The block is still allocated, so its size and alignment fit.
    Pressed->~TkxSkinMainMenuItem();
    auto* successor = new (Pressed) TkxSkinMainMenuItem(N, rec);
    // Copies over what the rebuild had set on its own object, so that the successor can stand in
    // for it.
    successor->IDName = fresh->IDName;
    successor->Enabled = successor->OldEnabled = fresh->Enabled;
    successor->MenuItem = fresh->MenuItem;
    (void)block.release();
    // The list's entry frees the object the rebuild made and takes the successor. The old owner
    // has let go just before, so the block has one owner and is freed once.
    made->reset(successor);
    // Paints the frame once more, so that the successor, whose place was not copied, gets laid out
    // like its neighbours.
    SendMessage(N->FForm->WindowHandle(), WM_NCPAINT, 0, 0);
}

TEST_F(MainMenu, AnItemWhoseCommandRebuildsTheMenuIsNotTouchedAfterwards) {
    // The command frees the item objects (the pressed one among them) and
    // builds new ones; the press must not go on into the freed object, even
    // when its successor stands where it stood.
    for (const bool sameBlock : {false, true}) {
        SCOPED_TRACE(sameBlock ? "the successor in the freed block" : "the successor anywhere");
        Log.clear();
        // A new item for each round, added as the fourth after those of SetUp and without
        // subitems, so a press runs it directly.
        auto* go = new TMenuItem(Menu);
        go->SetCaption("&Go");
        go->SetName("Go");
        Menu->Items()->Add(go);
        std::vector<String> downs;
        // Reports the frame object that saw the press through. It must stay silent when the
        // command has replaced that object, and must report "Go" on the ordinary press later.
        N->OnMouseDownEvent = [&downs](const String& IDName, Integer, Integer, const TRect&, TMouseButton) {
            downs.push_back(IDName);
        };
        N->UpdateMainMenu(true);
        SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
        PumpUntilIdle();
        auto items = Items();
        ASSERT_EQ(items.size(), 4u);
        TkxSkinMainMenuItem* pressed = items[3];
        // Runs in the middle of the press. By the time it returns, the object that was pressed is
        // gone, in one round with a new one at the same address, so comparing addresses could not
        // reveal the change.
        go->OnClick = [&, this](TObject*) {
            Log.push_back("command:&Go");
            if (sameBlock) RebuildIntoTheBlockOf(N, Small.SD.get(), pressed);
            else N->UpdateMainMenu(true);
        };
        const TRect s = pressed->ObjectRect.Offset(F->Left(), F->Top());
        Click(s.Left + 3, s.Top + 3);
        EXPECT_EQ(Log, (std::vector<String>{"command:&Go"}));
        EXPECT_TRUE(downs.empty()) << "the press was reported by an object the command had freed";
        ASSERT_EQ(Items().size(), 4u);
        if (sameBlock) {
            // Guards the test itself: if the successor stood elsewhere, this round would repeat
            // the other one without trying the reused address.
            ASSERT_EQ(Items()[3], pressed) << "the successor is not in the freed block";
        }
        // The rebuilt item takes the next press as any other.
        Log.clear();
        go->OnClick = [this](TObject*) { Log.push_back("command:&Go"); };
        const TRect again = Items()[3]->ObjectRect.Offset(F->Left(), F->Top());
        Click(again.Left + 3, again.Top + 3);
        EXPECT_EQ(Log, (std::vector<String>{"command:&Go"}));
        // The event does arrive for an object that outlives its command, so the empty list above
        // was no accident of the set-up.
        EXPECT_EQ(downs, (std::vector<String>{"Go"}));
        // The handler refers to this round's local list, so it is taken off before that list goes.
        // Deleting the item leaves three for the next round to add to.
        N->OnMouseDownEvent = nullptr;
        delete go;
        PumpUntilIdle();
    }
}

TEST_F(MainMenu, InTheBottomBorderTheItemsAreDrawnThereAndHitAtTheirPlace) {
    // A frame whose bottom corner pieces are 30 high and hold the main menu.
    TkxSkinData& s = *Small.SD;
    // The skin's picture is 80 high, so corners that begin at 50 leave 30 rows for the bottom
    // border. The menu area from 55 to 71 lies inside them and below the client rectangle, which
    // ends at 50.
    s.LBPoint = Point(20, 50);
    s.RBPoint = Point(80, 50);
    s.ClRect = Rect(4, 25, 96, 50);
    s.MainMenuRect = Rect(4, 55, 19, 71);
    // The item objects are laid out from the skin's points and rectangles, so the skin is set anew
    // after these have changed.
    N->SetSkinData(nullptr);
    N->SetSkinData(Small.SD.get());
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    // The bottom border keeps its distance from the lower edge. Row 55 of 80 is 25 above the
    // bottom, so a form 300 high has its items at 275.
    const Integer top = F->Height() - 80 + 55;
    ASSERT_EQ(N->NewMainMenuRect().Top, top);
    ASSERT_GT(top, N->NewClRect().Bottom);
    const TSnapshot shot = SnapshotWindow(F->WindowHandle());
    for (TkxSkinMainMenuItem* m : items) {
        EXPECT_EQ(m->ObjectRect.Top, top) << m->IDName;
        // Items in the bottom border may have no temporary rectangle or one equal to their place.
        // A different one would mean that they are drawn or hit elsewhere.
        EXPECT_TRUE(IsRectEmpty(m->TempObjectRect) || m->TempObjectRect == m->ObjectRect) << m->IDName;
        // The item's normal image at its place, above the caption's rows.
        EXPECT_EQ(shot.ColorAt(m->ObjectRect.Left + 1, top), RGB(220, 220, 220)) << m->IDName;
        // One row higher the frame's own colour must show, so the items begin exactly at the
        // computed row.
        EXPECT_EQ(shot.ColorAt(m->ObjectRect.Left + 1, top - 1), RGB(200, 210, 220)) << m->IDName;
    }
    EXPECT_EQ(items[1]->ObjectRect.Left, items[0]->ObjectRect.Right);
    // The top strip shows no item.
    EXPECT_EQ(shot.ColorAt(N->NewMainMenuRect().Left + 1, 1), RGB(200, 210, 220));
    const TRect at = items[1]->ObjectRect.Offset(F->Left(), F->Top());
    Click(at.Left + 3, at.Top + 3);
    ASSERT_EQ(Levels(), 1);
    EXPECT_TRUE(items[1]->FDown);
    EXPECT_EQ(Level(0)->Item(0)->MenuItem->Caption(), "Do Edit");
}

// A top-level item freed by the application without telling the skinner:
// its place goes to the items after it, and nothing reaches the freed item.
TEST_F(MainMenu, AFreedItemLeavesTheFrameAndTheOthersCloseUp) {
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    // Copied by value, because the layout after the deletion is compared with where Edit used to
    // be.
    const TRect edit = items[1]->ObjectRect;
    delete Menu->Items()->Items(1);
    // The object stays in the skinner's list with its menu item cleared, so the pointers in items
    // remain usable and the indices do not shift.
    EXPECT_EQ(items[1]->MenuItem, nullptr);
    // The frame is painted again without it.
    PumpUntilIdle();
    // Help moves left into the place of Edit and again touches File, with no call to
    // UpdateMainMenu.
    EXPECT_EQ(items[2]->ObjectRect.Left, edit.Left);
    EXPECT_EQ(items[2]->ObjectRect.Left, items[0]->ObjectRect.Right);
    const TSnapshot shot = SnapshotWindow(F->WindowHandle());
    EXPECT_EQ(shot.ColorAt(items[2]->ObjectRect.Left + 1, items[2]->ObjectRect.Top), RGB(220, 220, 220));
    EXPECT_EQ(shot.ColorAt(items[2]->ObjectRect.Right + 1, items[2]->ObjectRect.Top), RGB(200, 210, 220))
        << "the freed item's image is gone";
    // The pointer over where it was, a click, and the keyboard's way along
    // the top level reach only the items still there.
    const TRect help = items[2]->ObjectRect.Offset(F->Left(), F->Top());
    Move(F->Left() + edit.Right - 2, F->Top() + edit.Top + 3);
    Advance(100);
    Click(help.Left + 3, help.Top + 3);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Level(0)->Item(0)->MenuItem->Caption(), "Do Help");
    // Left from Help passes the cleared object at index 1 and opens File, and Right passes it
    // again on the way back.
    KeyDown(VK_LEFT);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Level(0)->Item(0)->MenuItem->Caption(), "Do File");
    KeyDown(VK_RIGHT);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Level(0)->Item(0)->MenuItem->Caption(), "Do Help");
    // Two are needed: the first Escape closes the menu and the second leaves main-menu mode.
    KeyDown(VK_ESCAPE);
    KeyDown(VK_ESCAPE);
    ASSERT_EQ(Levels(), 0);
    Log.clear();
    // The whole menu freed: the frame draws none of its items and a click
    // on the menu area opens nothing.
    delete Menu;
    PumpUntilIdle();
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    Click(help.Left + 3, help.Top + 3);
    TGesture().KeyDown(VK_MENU).Key('F').KeyUp(VK_MENU).Run();
    EXPECT_EQ(Levels(), 0);
    EXPECT_TRUE(Log.empty()) << "no menu opened, no command ran";
    const TSnapshot bare = SnapshotWindow(F->WindowHandle());
    // The objects still know their old rectangles, which tell the test where to look, but the
    // pixel there must be the bare frame's.
    EXPECT_EQ(bare.ColorAt(items[0]->ObjectRect.Left + 1, items[0]->ObjectRect.Top), RGB(200, 210, 220));
}

// The menu key highlights the first item still there, not the freed one
// that keeps the first place in the skinner's list.
TEST_F(MainMenu, WithTheFirstItemFreedTheMenuKeyStartsAtTheNextOne) {
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    // The object at index 0 remains, now without a menu item, so the menu key has to look past it
    // for a start.
    delete Menu->Items()->Items(0);
    PumpUntilIdle();
    TGesture().KeyDown(VK_MENU).KeyUp(VK_MENU).Run();
    EXPECT_TRUE(N->InMainMenu());
    EXPECT_FALSE(items[0]->Active);
    EXPECT_TRUE(items[1]->Active);
    // Proves that the highlight and what Return opens belong together: both must be Edit.
    KeyDown(VK_RETURN);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Level(0)->Item(0)->MenuItem->Caption(), "Do Edit");
    KeyDown(VK_ESCAPE);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Levels(), 0);
}

// The menu that closes with a freed item lets the application rebuild its
// main menu at once: the skinner's objects are made again, more of them
// than there were, while the skinner still hears of the freed item.
TEST_F(MainMenu, AMainMenuRebuiltAsTheFreedItemsMenuClosesIsShownWhole) {
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    // Only the rectangle is kept, since the item objects are replaced later in this test and old
    // pointers to them must not be used.
    const TRect edit = Items()[1]->ObjectRect.Offset(F->Left(), F->Top());
    Click(edit.Left + 3, edit.Top + 3);
    ASSERT_EQ(Levels(), 1);
    // Runs while the open item is being deleted. The rebuild here happens inside the skinner's own
    // handling of that deletion, so the skinner cannot go on with a position or pointer into the
    // list it had before.
    N->OnSkinMenuClose = [this](TObject*) {
        N->OnSkinMenuClose = nullptr;
        for (int i = 0; i < 40; ++i) {
            auto* more = new TMenuItem(Menu);
            more->SetCaption("More");
            Menu->Items()->Add(more);
        }
        N->UpdateMainMenu(true);
    };
    // Deleting the open item closes its menu, which calls the handler above before the deletion is
    // finished.
    delete Menu->Items()->Items(1);
    PumpUntilIdle();
    EXPECT_EQ(Levels(), 0);
    const auto items = Items();
    // File and Help remain of the three, plus the 40 added by the handler. The freed item must
    // have no object.
    ASSERT_EQ(items.size(), 2u + 40u);
    EXPECT_EQ(items[1]->MenuItem, Menu->Items()->Items(1));
    EXPECT_EQ(items[1]->MenuItem->Caption(), "&Help");
}

// An item owned by the form, as the skinner is, is heard of through their
// owner.
TEST_F(MainMenu, AFreedItemOwnedByTheFormIsForgottenToo) {
    // The item sits in the menu but is owned by the form, so news of its deletion does not come by
    // way of the menu as owner.
    auto* tools = new TMenuItem(F);
    tools->SetCaption("&Tools");
    Menu->Items()->Add(tools);
    N->UpdateMainMenu(true);
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    auto items = Items();
    ASSERT_EQ(items.size(), 4u);
    ASSERT_EQ(items[3]->MenuItem, tools);
    delete tools;
    // Cleared within the deletion, before messages are pumped, so that no paint can reach the
    // freed item.
    EXPECT_EQ(items[3]->MenuItem, nullptr);
    PumpUntilIdle();
    TGesture().KeyDown(VK_MENU).Key('T').KeyUp(VK_MENU).Run();
    EXPECT_EQ(Levels(), 0);
}

// Freed while its menu is open: the menu, which shows the freed item's
// subitems, closes with it, and the menu mode ends.
TEST_F(MainMenu, AnItemFreedWhileItsMenuIsOpenClosesTheMenu) {
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    auto items = Items();
    const TRect edit = items[1]->ObjectRect.Offset(F->Left(), F->Top());
    const TRect file = items[0]->ObjectRect.Offset(F->Left(), F->Top());
    Click(edit.Left + 3, edit.Top + 3);
    ASSERT_EQ(Levels(), 1);
    // The drop-down on screen belongs to this item, so its subitems go with it and the window must
    // not outlive them.
    delete Menu->Items()->Items(1);
    PumpUntilIdle();
    EXPECT_EQ(Levels(), 0);
    EXPECT_FALSE(N->InMenu());
    // With the menu mode over, these keys must not reach the old menu. The click that follows
    // shows that the remaining items still open as usual.
    KeyDown(VK_DOWN);
    KeyDown(VK_RETURN);
    Click(file.Left + 3, file.Top + 3);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Level(0)->Item(0)->MenuItem->Caption(), "Do File");
    KeyDown(VK_RETURN);
    EXPECT_EQ(Log.back(), "command:&File");
}

TEST_F(MainMenu, AnItemThatDoesNotFitIsHiddenAndDisabledAndComesBackWithItsFormerState) {
    // Run with an enabled and a disabled item, because hiding disables both and only the return to
    // view shows whether the former state was kept.
    for (bool enabled : {true, false}) {
        auto* wide = new TMenuItem(Menu);
        wide->SetCaption("A rather long caption that needs room");
        wide->SetEnabled(enabled);
        Menu->Items()->Add(wide);
        N->UpdateMainMenu(true);
        // Resizes the form, then paints it and runs the queue dry, so that the visibility of the
        // items belongs to the new width when it is read.
        auto frame = [&](Integer Width) {
            F->SetWidth(Width);
            PumpUntilIdle();
            SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
            PumpUntilIdle();
        };
        // Narrow enough that the long fourth item does not fit, though its object still exists and
        // is counted.
        frame(160);
        auto items = Items();
        ASSERT_EQ(items.size(), 4u);
        EXPECT_FALSE(items[3]->Visible) << enabled;
        EXPECT_FALSE(items[3]->Enabled) << enabled;
        // A hidden item cannot be clicked: the press goes to the frame.
        frame(900);
        EXPECT_TRUE(items[3]->Visible) << enabled;
        EXPECT_EQ(items[3]->Enabled, enabled);
        // Being visible again also means lying wholly inside the menu area, not sticking out at
        // its right edge.
        EXPECT_LE(items[3]->ObjectRect.Right, N->NewMainMenuRect().Right);
        // Taken out of the menu and the objects rebuilt before the item is deleted, so the round
        // ends with no frame object referring to it.
        Menu->Items()->Remove(wide);
        N->UpdateMainMenu(true);
        delete wide;
        // Gives the form room again before the next round adds its item.
        frame(400);
    }
}

} // namespace
} // namespace kx::test
