// The gallery's skinned menus headless: the system menu from the caption's
// right click, Alt+Space and the caption's system-menu button, and the
// gallery's context menu, each opening a skinned level and running its
// commands.
#include "GalleryFixture.h"
#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "forms/NorvaneMainMenuBar.h"
#include "menus/SkinMenus.h"
#include "forms/kxTrayIcon.h"
#include "platform/win/Desktop.h"
#include "tools/demo/GalleryMenus.h"

namespace kx::test {
namespace {

using namespace demo;

// Each test opens a gallery on the menus page and drives it with simulated mouse and keys. The
// helpers read positions from the live windows, so a click goes where the menu really is on the
// screen.
class GalleryMenus : public GalleryFixture {
protected:
    GalleryMenus() { page_ = gpMenus; }
    // The system menu, main menu, context menu and menu bars all open through this one engine, so
    // LevelCount() tells for each of them how many skinned drop-downs are open.
    TkxSkinMenu* Engine(TGalleryForm* Form) { return Form->Skinner->SkinMenu; }
    // Needs at least one open level, which is why the tests assert LevelCount() first. With a
    // submenu open this is the submenu's rectangle, not its parent's.
    TRect LevelRect(TGalleryForm* Form) {
        RECT r{};
        GetWindowRect(Engine(Form)->DeepestLevel()->WindowHandle(), &r);
        return r;
    }
    // The middle of the item of the first level whose menu item is so named.
    TPoint ItemNamed(TGalleryForm* Form, const String& Name) {
        // Call this with exactly one level open: the items come from the first level, but the
        // origin in LevelRect is that of the deepest.
        TkxSkinPopupWindow* l = Engine(Form)->FPopupList.at(0);
        const TRect w = LevelRect(Form);
        for (Integer i = 0; i < l->ItemCount(); ++i)
            if (l->Item(i)->MenuItem->Name() == Name) {
                // ObjectRect is relative to the level's window. With the window at (100, 50) and
                // an item at 0..80 by 20..40, the point is (140, 80).
                const TRect r = l->Item(i)->ObjectRect;
                return Point(w.Left + (r.Left + r.Right) / 2, w.Top + (r.Top + r.Bottom) / 2);
            }
        // The failure is recorded but does not stop the test, so the caller still gets a point,
        // one outside the screen's origin.
        ADD_FAILURE() << "no item " << Name;
        return Point(-1, -1);
    }
    TPoint Caption(TGalleryForm* Form) { return Point(Form->Left() + Form->Width() / 2, Form->Top() + 10); }
};

TEST_F(GalleryMenus, TheCaptionsRightClickOpensTheSkinnedSystemMenuWhoseRollUpRuns) {
    TGalleryForm* form = Open(800, 600);
    const TPoint c = Caption(form);
    Click(c.X, c.Y, ibRight);
    ASSERT_EQ(Engine(form)->LevelCount(), 1);
    const TRect r = LevelRect(form);
    // Opened by the right button, the menu has its top left corner exactly at the pointer.
    EXPECT_EQ(Point(r.Left, r.Top), c);
    // Drawn from the skin's pop-up window picture.
    EXPECT_NE(Engine(form)->DeepestLevel()->PW, nullptr);
    const TPoint roll = ItemNamed(form, "NRV_ROLLUP");
    Click(roll.X, roll.Y);
    // Choosing an item must also take the menu down, not only run the command.
    EXPECT_EQ(Engine(form)->LevelCount(), 0);
    EXPECT_TRUE(form->Skinner->FRollUpState());
}

TEST_F(GalleryMenus, AltSpaceAndTheCaptionIconOpenTheSystemMenuBelowTheIcon) {
    TGalleryForm* form = Open(800, 600);
    // The icon is found by the command it carries and not by its name, so the test does not depend
    // on what the skin calls it.
    TkxActiveSkinObject* icon =
        form->Skinner->FindObjectIf([](TkxActiveSkinObject& o) {
            auto* b = dynamic_cast<TkxSkinStdButtonObject*>(&o);
            return b && b->Command == cmSysMenu;
        });
    ASSERT_NE(icon, nullptr);
    // Frame objects keep their rectangles relative to the form's window; adding the form's
    // position gives screen coordinates. The result holds only while the form stays where it is.
    const TRect s = icon->ObjectRect.Offset(form->Left(), form->Top());
    TGesture().KeyDown(VK_MENU).Key(VK_SPACE).KeyUp(VK_MENU).Run();
    ASSERT_EQ(Engine(form)->LevelCount(), 1);
    // From the keys there is no pointer position to use, so the menu hangs from the icon's bottom
    // left corner, and a click on the icon below must give the same place.
    EXPECT_EQ(Point(LevelRect(form).Left, LevelRect(form).Top), Point(s.Left, s.Bottom));
    // Closed again first, so that the click on the icon starts with no level open and the count of
    // 1 after it is the click's own doing.
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Engine(form)->LevelCount(), 0);
    Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    ASSERT_EQ(Engine(form)->LevelCount(), 1);
    EXPECT_EQ(Point(LevelRect(form).Left, LevelRect(form).Top), Point(s.Left, s.Bottom));
    const TPoint max = ItemNamed(form, "NRV_MAXITEM");
    Click(max.X, max.Y);
    // Maximising comes last because it changes the form's bounds, from which s was worked out.
    EXPECT_EQ(form->Skinner->WindowState(), wsMaximized);
}

TEST_F(GalleryMenus, TheGallerysContextMenuOpensAsASkinnedMenuAndRunsItsCommand) {
    TGalleryForm* form = Open(1280, 1280);
    auto* target = dynamic_cast<TContextTarget*>(form->Find("MenuContextTarget"));
    ASSERT_NE(target, nullptr);
    const TPoint at = Centre(ScreenRectOf(target));
    Click(at.X, at.Y, ibRight);
    ASSERT_EQ(Engine(form)->LevelCount(), 1);
    EXPECT_EQ(Point(LevelRect(form).Left, LevelRect(form).Top), at);
    // The submenu by the keys, then its command.
    const TPoint paste = ItemNamed(form, "MenuPaste");
    Click(paste.X, paste.Y);
    // The command leaves its mark twice, in the target's own text and in the form's caption.
    EXPECT_EQ(target->Last, "Ran: Paste");
    EXPECT_EQ(form->Caption(), "Context menu ran Paste");
    // Anywhere on the gallery: the same menu, from the keys this time.
    Click(form->Left() + 300, form->Top() + 200, ibRight);
    // Without an open menu the keys below would go to the gallery itself, so the test stops here
    // if there is none.
    ASSERT_EQ(Engine(form)->LevelCount(), 1);
    // The letter opens the submenu as a second level while the first stays open. One Down from
    // where that leaves the selection reaches "Second".
    KeyDown('M');
    ASSERT_EQ(Engine(form)->LevelCount(), 2);
    KeyDown(VK_DOWN);
    KeyDown(VK_RETURN);
    EXPECT_EQ(target->Last, "Ran: Second");
}

TEST_F(GalleryMenus, TheGallerysMainMenuShowsInItsFrameAndItsItemsRun) {
    TGalleryForm* form = Open(800, 600);
    TkxActiveSkinObject* view =
        form->Skinner->FindObjectIf([](TkxActiveSkinObject& o) { return o.IDName == "MainView"; });
    ASSERT_NE(view, nullptr);
    const TRect s = view->ObjectRect.Offset(form->Left(), form->Top());
    // Both rectangles are relative to the form's window, so they are compared without the offset
    // that the click needs.
    EXPECT_GE(view->ObjectRect.Left, form->Skinner->NewMainMenuRect().Left);
    Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    ASSERT_EQ(Engine(form)->LevelCount(), 1);
    EXPECT_EQ(Point(LevelRect(form).Left, LevelRect(form).Top), Point(s.Left, s.Bottom));
    KeyDown('C');
    EXPECT_EQ(form->Caption(), "Main menu ran View Close");
    // Alt and a letter, then Return on the open menu's first item.
    TGesture().KeyDown(VK_MENU).Key('F').KeyUp(VK_MENU).Run();
    ASSERT_EQ(Engine(form)->LevelCount(), 1);
    KeyDown(VK_RETURN);
    EXPECT_EQ(form->Caption(), "Main menu ran File Open");
}

// The gallery's main menu is the form's: the frame shows it in both skins;
// without a skin the form has it back as its own menu bar.
TEST_F(GalleryMenus, TheMainMenuFollowsTheSkinBetweenTheFrameAndTheForm) {
    TGalleryForm* form = Open(800, 600);
    auto* menu = dynamic_cast<TMainMenu*>(form->FindComponent("GalleryMainMenu"));
    ASSERT_NE(menu, nullptr);
    // Looked up again after every switch, because the frame has no such object while there is no
    // skin.
    auto view = [form] {
        return form->Skinner->FindObjectIf([](TkxActiveSkinObject& o) { return o.IDName == "MainView"; });
    };
    // The menu is held in one place at a time: while the frame shows it, the form's own Menu() is
    // null and the skinner has it.
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_EQ(form->Skinner->MainMenu(), menu);
    // Going through gsNone before each skin checks that the menu is handed back and taken again
    // twice, once for the dark skin and once for the light.
    for (TGallerySkin skin : {gsNone, gsDark, gsNone, gsLight}) {
        SCOPED_TRACE(int(skin));
        ASSERT_TRUE(form->SwitchSkin(skin, nullptr));
        PumpUntilIdle();
        if (skin == gsNone) {
            EXPECT_EQ(form->Menu(), menu);
            EXPECT_EQ(view(), nullptr);
            continue;
        }
        EXPECT_EQ(form->Menu(), nullptr);
        TkxActiveSkinObject* v = view();
        ASSERT_NE(v, nullptr);
        // Sent, not posted: the frame has handled the paint message before the item's rectangle is
        // read below.
        SendMessage(form->WindowHandle(), WM_NCPAINT, 0, 0);
        PumpUntilIdle();
        const TRect s = v->ObjectRect.Offset(form->Left(), form->Top());
        Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
        ASSERT_EQ(Engine(form)->LevelCount(), 1);
        EXPECT_EQ(Point(LevelRect(form).Left, LevelRect(form).Top), Point(s.Left, s.Bottom));
        KeyDown('O');
        EXPECT_EQ(form->Caption(), "Main menu ran View Open");
        // Cleared so that the next skin's round cannot pass on the caption left by this one.
        form->SetCaption("kxskin gallery");
    }
}

// Without a skin the form's main menu is the system's menu bar, with its
// keys; a skin with an in-frame menu takes it into the frame again.
TEST_F(GalleryMenus, WithoutASkinTheSystemMenuBarShowsTheMainMenuAndAltFOpensFile) {
    TGalleryForm* form = Open(800, 600);
    // Counts only visible windows of the system's pop-up menu class. A skinned level is not among
    // them, which the end of this test relies on.
    auto popups = [] {
        Integer n = 0;
        EnumWindows([&n](HWND h) {
            if (GetClassNameString(h) == kPopupMenuClass && IsWindowVisible(h)) ++n;
            return TRUE;
        });
        return n;
    };
    EXPECT_EQ(GetMenu(form->Handle()), nullptr);
    ASSERT_TRUE(form->SwitchSkin(gsNone, nullptr));
    PumpUntilIdle();
    HMENU bar = GetMenu(form->Handle());
    ASSERT_NE(bar, nullptr);
    // The ampersand marks F as the letter that Alt+F picks.
    EXPECT_EQ(GetMenuString(bar, 0, MF_BYPOSITION), "&File");
    RECT item{};
    // Given a window, this call answers in screen coordinates, so the client area's origin is
    // converted to the screen before the two are compared.
    ASSERT_TRUE(GetMenuItemRect(form->Handle(), bar, 0, &item));
    POINT client{0, 0};
    ClientToScreen(form->Handle(), &client);
    // The bar lies in the frame, above the client area.
    EXPECT_EQ(item.Bottom, client.Y);
    // Read close to the item's corner, away from its text, while nothing is selected. After Alt+F
    // the item's other top corner must show the highlight colour instead.
    EXPECT_EQ(SnapshotScreen().ColorAt(item.Right - 2, item.Top + 1), GetSysColor(COLOR_MENU));

    TGesture().KeyDown(VK_MENU).Key('F').KeyUp(VK_MENU).Run();
    EXPECT_EQ(popups(), 1);
    EXPECT_EQ(SnapshotScreen().ColorAt(item.Left + 1, item.Top + 1), GetSysColor(COLOR_HIGHLIGHT));
    RECT first{};
    // With a null window the system looks for the window showing this submenu, so success means
    // the drop-down is really up.
    EXPECT_TRUE(GetMenuItemRect(nullptr, GetSubMenu(bar, 0), 0, &first));
    KeyDown(VK_RETURN);
    EXPECT_EQ(popups(), 0);
    EXPECT_EQ(form->Caption(), "Main menu ran File Open");

    ASSERT_TRUE(form->SwitchSkin(gsLight, nullptr));
    PumpUntilIdle();
    EXPECT_EQ(GetMenu(form->Handle()), nullptr);
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_NE(form->Skinner->FindObjectIf([](TkxActiveSkinObject& o) { return o.IDName == "MainView"; }), nullptr);
    // The same keys now open a level of the skinned engine and no system pop-up.
    TGesture().KeyDown(VK_MENU).Key('F').KeyUp(VK_MENU).Run();
    EXPECT_EQ(popups(), 0);
    EXPECT_EQ(Engine(form)->LevelCount(), 1);
}

// With one drop-down of the main menu open, the pointer alone moves it on.
TEST_F(GalleryMenus, MovingFromTheOpenMainMenuItemToTheNextOpensItsDropDown) {
    TGalleryForm* form = Open(800, 600);
    auto find = [form](const char* name) {
        return form->Skinner->FindObjectIf([name](TkxActiveSkinObject& o) { return o.IDName == name; });
    };
    TkxActiveSkinObject* file = find("MainFile");
    TkxActiveSkinObject* view = find("MainView");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(view, nullptr);
    const TRect f = file->ObjectRect.Offset(form->Left(), form->Top());
    const TRect v = view->ObjectRect.Offset(form->Left(), form->Top());
    Click((f.Left + f.Right) / 2, (f.Top + f.Bottom) / 2);
    ASSERT_EQ(Engine(form)->LevelCount(), 1);
    // A single jump to the middle of View, with no button pressed.
    for (Integer x : {(v.Left + v.Right) / 2}) {
        Move(x, (v.Top + v.Bottom) / 2);
        Advance(20);
    }
    Advance(100);
    // Still one level: View's drop-down replaces File's and is not stacked on it.
    ASSERT_EQ(Engine(form)->LevelCount(), 1);
    EXPECT_EQ(Point(LevelRect(form).Left, LevelRect(form).Top), Point(v.Left, v.Bottom));
    KeyDown(VK_RETURN);
    EXPECT_EQ(form->Caption(), "Main menu ran View Open");
}

// The same on the section's main menu bars, in the skin and built in.
TEST_F(GalleryMenus, MovingFromTheOpenMenuBarItemToTheNextOpensItsDropDown) {
    TGalleryForm* form = Open(1280, 900);
    for (const char* name : {"MenuBarSkinned", "MenuBarBuiltIn"}) {
        SCOPED_TRACE(name);
        auto* bar = dynamic_cast<TkxSkinMainMenuBar*>(form->Find(name));
        ASSERT_NE(bar, nullptr);
        const auto items = bar->Items();
        ASSERT_GE(items.size(), 2u);
        // The bar's items are relative to the bar, not to the form's frame, so the offset is the
        // bar's own origin on the screen.
        const TPoint origin = bar->ClientToScreen(Point(0, 0));
        const TRect f = items[0]->ObjectRect.Offset(origin.X, origin.Y);
        const TRect e = items[1]->ObjectRect.Offset(origin.X, origin.Y);
        Click((f.Left + f.Right) / 2, (f.Top + f.Bottom) / 2);
        // The built-in bar opens its drop-down through the form's engine too, so both rounds can
        // check the same counts.
        ASSERT_EQ(Engine(form)->LevelCount(), 1);
        EXPECT_EQ(Point(LevelRect(form).Left, LevelRect(form).Top), Point(f.Left, f.Bottom));
        for (Integer x : {(e.Left + e.Right) / 2}) {
            Move(x, (e.Top + e.Bottom) / 2);
            Advance(20);
        }
        Advance(100);
        ASSERT_EQ(Engine(form)->LevelCount(), 1);
        // The pressed look has to move along with the drop-down, leaving the first item up.
        EXPECT_TRUE(items[1]->FDown);
        EXPECT_FALSE(items[0]->FDown);
        EXPECT_EQ(Point(LevelRect(form).Left, LevelRect(form).Top), Point(e.Left, e.Bottom));
        KeyDown(VK_RETURN);
        EXPECT_EQ(form->Caption(), "Menu bar ran Edit First");
        // The next bar's round counts levels from zero, so nothing may stay open here.
        EXPECT_EQ(Engine(form)->LevelCount(), 0);
    }
}

// The menu buttons' section: the push menu button opens the context menu
// below itself, the picker's drop-down strip its colour grid, whose choice
// the picker then shows; its main part only clicks.
TEST_F(GalleryMenus, TheMenuButtonsOpenTheContextMenuAndTheColourGrid) {
    TGalleryForm* form = Open(1280, 1536);
    const TRect menu = ScreenRectOf(form, "MenuButtonMenu");
    ASSERT_FALSE(IsRectEmpty(menu));
    Click(Centre(menu).X, Centre(menu).Y);
    ASSERT_EQ(Engine(form)->LevelCount(), 1);
    EXPECT_EQ(LevelRect(form).Left, menu.Left);
    auto* button = dynamic_cast<TkxSkinMenuButton*>(form->Find("MenuButtonMenu"));
    ASSERT_NE(button, nullptr);
    // The button stays tracked for as long as its menu is open and is released once an item is
    // chosen.
    EXPECT_TRUE(button->MenuTracked());
    const TPoint paste = ItemNamed(form, "MenuPaste");
    Click(paste.X, paste.Y);
    EXPECT_EQ(form->Caption(), "Context menu ran Paste");
    EXPECT_FALSE(button->MenuTracked());

    auto* grid = dynamic_cast<TkxSkinImagesMenu*>(form->FindComponent("MenuButtonColourGrid"));
    ASSERT_NE(grid, nullptr);
    const TRect pick = ScreenRectOf(form, "MenuButtonPicker");
    // Ten pixels from the left is the main part, which must not open the grid; five from the right
    // is the drop-down strip, which must.
    Click(pick.Left + 10, Centre(pick).Y);
    EXPECT_EQ(grid->PopupWindow(), nullptr);
    Click(pick.Right - 5, Centre(pick).Y);
    TkxSkinImagesMenuPopupWindow* w = grid->PopupWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Top(), pick.Bottom);
    // The first swatch (item 1, after the header), in the grid's own skin.
    const TRect cell = grid->ImagesItems()->Items(1)->ItemRect;
    // The colour is taken before the click, since choosing a swatch closes the grid and w must not
    // be used after that.
    const TSnapshot open = SnapshotScreen();
    const COLORREF first = open.ColorAt(w->Left() + cell.Left + 5 + 7, w->Top() + cell.Top + 5 + 7);
    Click(w->Left() + (cell.Left + cell.Right) / 2, w->Top() + (cell.Top + cell.Bottom) / 2);
    EXPECT_EQ(grid->ItemIndex(), 1);
    EXPECT_EQ(grid->PopupWindow(), nullptr);
    // The picker shows that swatch now.
    Move(form->Left() + 5, form->Top() + form->Height() - 5);
    // The pointer has left the picker; pending painting is finished before the snapshot is taken.
    PumpUntilIdle();
    const TSnapshot after = SnapshotScreen();
    int found = 0;
    // Each pixel of exactly the swatch's colour adds one. The rightmost 15 columns, where the
    // drop-down strip was clicked, are left out.
    for (Integer y = pick.Top; y < pick.Bottom; ++y)
        for (Integer x = pick.Left; x < pick.Right - 15; ++x) found += after.ColorAt(x, y) == first;
    // At least 144 matching pixels, counted anywhere in the main part, so a few stray ones of that
    // colour are not enough.
    EXPECT_GE(found, 12 * 12);
}

TEST_F(GalleryMenus, TheTrayIconsRightClickOpensTheSkinnedContextMenu) {
    TGalleryForm* form = Open(1280, 1536);
    auto* tray = dynamic_cast<TkxTrayIcon*>(form->FindComponent("GalleryTrayIcon"));
    ASSERT_NE(tray, nullptr);
    // The icon is addressed by its handle and not by a point on the screen. If the click is not
    // delivered the test stops before looking for a menu.
    ASSERT_TRUE(ClickNotifyIcon(tray->GetIconHandle(), 1, ibRight));
    ASSERT_EQ(Engine(form)->LevelCount(), 1);
    const TPoint paste = ItemNamed(form, "MenuPaste");
    Click(paste.X, paste.Y);
    EXPECT_EQ(form->Caption(), "Context menu ran Paste");
}

} // namespace
} // namespace kx::test
