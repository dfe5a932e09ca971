// The form skinner's menus: the skinned system menu's items and commands,
// Alt+Space, the right click on the caption and on the system-menu button,
// a control's context menu, menu mode and the in-frame main menu.
#include "forms/NorvaneMainMenu.h"
#include "platform/controls/ExtCtrls.h"
#include "skindata/KXUtilsSystem.h"
#include "forms/NorvaneMainMenuBar.h"
#include "tests/forms/SkinMenuTestSupport.h"

namespace kx::test {
namespace {

class FormMenus : public SkinMenuFixture {
protected:
    std::vector<String> Names(TMenuItem* Root) {
        std::vector<String> names;
        for (Integer i = 0; i < Root->Count(); ++i)
            names.push_back(Root->Items(i)->IsLine() ? String("-") : Root->Items(i)->Name());
        return names;
    }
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
        RECT w{};
        GetWindowRect(F->WindowHandle(), &w);
        return Point((w.Left + w.Right) / 2, w.Top + 8);
    }
    std::vector<String> Events;
};

TEST_F(FormMenus, TheSystemMenuFollowsTheWindowState) {
    EXPECT_EQ(Names(N->GetSystemMenu()), (std::vector<String>{"NRV_MINITEM", "NRV_MAXITEM", "NRV_ROLLUP", "-",
                                                              "NRV_CLOSE"}));
    TMenuItem* close = N->GetSystemMenu()->Items(4);
    EXPECT_EQ(close->Caption(), "&Close");
    EXPECT_EQ(ShortCutToText(close->ShortCut()), "Alt+F4");
    N->SetWindowState(wsMaximized);
    EXPECT_EQ(Names(N->GetSystemMenu()), (std::vector<String>{"NRV_MINITEM", "NRV_RESTORE", "NRV_ROLLUP", "-",
                                                              "NRV_CLOSE"}));
    N->SetWindowState(wsNormal);
    N->SetBorderIcons({kxbiSystemMenu, kxbiMinimize, kxbiMaximize, biMinimizeToTray});
    EXPECT_EQ(Names(N->GetSystemMenu()), (std::vector<String>{"NRV_MINITEM", "NRV_MAXITEM", "NRV_MINTOTRAY", "-",
                                                              "NRV_CLOSE"}));
    N->SetBorderIcons({kxbiSystemMenu});
    EXPECT_EQ(Names(N->GetSystemMenu()), (std::vector<String>{"NRV_CLOSE"})) << "no separator before Close alone";
}

TEST_F(FormMenus, AnApplicationsSystemMenuGetsTheSkinnersItemsOnceAroundItsOwn) {
    auto* own = new TPopupMenu(F);
    auto* mine = new TMenuItem(own);
    mine->SetName("Mine");
    mine->SetCaption("Mine");
    own->Items()->Add(mine);
    N->SetSystemMenu(own);
    N->GetSystemMenu();
    const std::vector<String> expected = {"NRV_MINITEM", "NRV_MAXITEM", "NRV_ROLLUP", "Mine", "NRV_CLOSE"};
    EXPECT_EQ(Names(N->GetSystemMenu()), expected);
    N->SetUseDefaultSysMenu(false);
    EXPECT_EQ(Names(N->GetSystemMenu()), expected) << "left as it was";
}

TEST_F(FormMenus, ARightClickOnTheCaptionOpensTheSystemMenuAndItsCommandsRun) {
    const TPoint c = Caption();
    Click(c.X, c.Y, ibRight);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), c);
    EXPECT_EQ(ShownNames(), (std::vector<String>{"NRV_MINITEM", "NRV_MAXITEM", "NRV_ROLLUP", "-", "NRV_CLOSE"}));
    EXPECT_TRUE(N->InMenu);
    const TPoint p = ItemCentre(0, 1);
    Click(p.X, p.Y);
    EXPECT_EQ(Levels(), 0);
    EXPECT_EQ(N->WindowState(), wsMaximized);
    EXPECT_FALSE(N->InMenu);
    // Restore from the keys: the accelerator of "&Restore".
    Click(Caption().X, Caption().Y, ibRight);
    ASSERT_EQ(Levels(), 1);
    KeyDown('R');
    EXPECT_EQ(N->WindowState(), wsNormal);
    // Roll up, then Restore unrolls.
    Click(Caption().X, Caption().Y, ibRight);
    KeyDown('L');
    EXPECT_TRUE(N->FRollUpState);
    TGesture().KeyDown(VK_MENU).Key(VK_SPACE).KeyUp(VK_MENU).Run();
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(ShownNames(), (std::vector<String>{"NRV_MINITEM", "NRV_MAXITEM", "NRV_RESTORE", "-", "NRV_CLOSE"}));
    KeyDown('R');
    EXPECT_FALSE(N->FRollUpState);
}

TEST_F(FormMenus, DisableSystemMenuKeepsTheRightClickAndAltSpaceClosed) {
    N->SetDisableSystemMenu(true);
    Click(Caption().X, Caption().Y, ibRight);
    EXPECT_EQ(Levels(), 0);
    TGesture().KeyDown(VK_MENU).Key(VK_SPACE).KeyUp(VK_MENU).Run();
    EXPECT_EQ(Levels(), 0);
}

TEST_F(FormMenus, AltSpaceOpensTheSystemMenuBelowItsButtonAndCloseClosesTheForm) {
    TkxSkinStdButtonObject* sys = nullptr;
    for (auto& o : N->ObjectList)
        if (auto* b = dynamic_cast<TkxSkinStdButtonObject*>(o.get()); b && b->Command == cmSysMenu) sys = b;
    ASSERT_NE(sys, nullptr) << "the built-in frame has a system-menu button";
    TGesture().KeyDown(VK_MENU).Key(VK_SPACE).KeyUp(VK_MENU).Run();
    ASSERT_EQ(Levels(), 1);
    const TRect s = sys->ObjectRect.Offset(F->Left(), F->Top());
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), Point(s.Left, s.Bottom));
    F->OnClose = [this](TObject*, TCloseAction& Action) {
        Events.push_back("closed");
        Action = caHide;
    };
    KeyDown('C');
    EXPECT_EQ(Events, (std::vector<String>{"closed"}));
    EXPECT_EQ(Levels(), 0);
}

TEST_F(FormMenus, TheSystemMenuButtonOpensTheMenuAndComesUpWhenItCloses) {
    TkxSkinStdButtonObject* sys = nullptr;
    for (auto& o : N->ObjectList)
        if (auto* b = dynamic_cast<TkxSkinStdButtonObject*>(o.get()); b && b->Command == cmSysMenu) sys = b;
    ASSERT_NE(sys, nullptr);
    const TRect s = sys->ObjectRect.Offset(F->Left(), F->Top());
    Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    ASSERT_EQ(Levels(), 1);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Levels(), 0);
    EXPECT_FALSE(sys->FDown);
    EXPECT_FALSE(N->InMenu);
}

TEST_F(FormMenus, AControlsContextMenuOpensAsASkinnedMenuAndRunsItsCommand) {
    auto* panel = new TLoggingOpener(F, &Events);
    panel->SetParent(F);
    panel->SetBounds(20, 20, 100, 60);
    panel->SetPopupMenu(PM);
    Add("&Copy");
    Add("&Paste");
    Log.clear();
    N->OnSkinMenuOpen = [this](TObject*) { Events.push_back("open"); };
    const TPoint at = panel->ClientToScreen(Point(30, 30));
    Click(at.X, at.Y, ibRight);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), at);
    EXPECT_EQ(Events, (std::vector<String>{"open"}));
    // Keys go to the menu, not to the focused control.
    KeyDown(VK_DOWN);
    KeyDown(VK_RETURN);
    EXPECT_EQ(Log, (std::vector<String>{"form:close", "command:&Paste"}));
    EXPECT_EQ(Levels(), 0);
}

TEST_F(FormMenus, DoPopupMenuEndsTheOpenMenusModeBeforeTheNewOneOpens) {
    Add("One");
    N->OnSkinMenuOpen = [this](TObject*) { Events.push_back("open"); };
    N->OnSkinMenuClose = [this](TObject*) { Events.push_back("close"); };
    N->DoPopupMenu(PM, 300, 200);
    N->DoPopupMenu(PM, 320, 220);
    EXPECT_EQ(Events, (std::vector<String>{"open", "close", "open"}));
    EXPECT_EQ(Levels(), 1);
}

// ---- the in-frame main menu ----

class MainMenu : public FormMenus {
protected:
    void SetUp() override {
        FormMenus::SetUp();
        Small.SD->FActivePictures.push_back(Picture());
        auto rec = std::make_unique<TkxDataSkinMainMenuItem>("MAINMENUITEM");
        rec->ActivePictureIndex = 0;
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
            top->SetName(String(c).substr(1));
            Menu->Items()->Add(top);
            auto* sub = new TMenuItem(Menu);
            sub->SetCaption(String("Do ") + (c + 1));
            const String name = c;
            sub->OnClick = [this, name](TObject*) { Log.push_back("command:" + name); };
            top->Add(sub);
        }
        N->SetSkinData(Small.SD.get());
        N->SetMainMenu(Menu);
        PumpUntilIdle();
    }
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
    const TRect mm = N->NewMainMenuRect;
    EXPECT_EQ(items[0]->ObjectRect.Left, mm.Left);
    EXPECT_EQ(items[1]->ObjectRect.Left, items[0]->ObjectRect.Right);
    EXPECT_EQ(RectHeight(items[0]->ObjectRect), 16);
    const TRect s = items[1]->ObjectRect.Offset(F->Left(), F->Top());
    Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    ASSERT_EQ(Levels(), 1);
    EXPECT_TRUE(items[1]->FDown);
    EXPECT_TRUE(N->InMainMenu);
    EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), Point(s.Left, s.Bottom));
    KeyDown(VK_RETURN);
    EXPECT_EQ(Log.back(), "command:&Edit");
    EXPECT_FALSE(items[1]->FDown);
    EXPECT_FALSE(N->InMainMenu);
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
    Engine()->Hide();
    PumpUntilIdle();
    // Its skin gone, the skinner's own again.
    other.SD.reset();
    EXPECT_EQ(own->SkinData(), nullptr);
    Click((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Engine()->SkinData, Small.SD.get());
}

TEST_F(MainMenu, AltAndALetterOpensTheItemAndTheArrowsMoveAlongTheTopLevelWithWrapAround) {
    auto items = Items();
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    TGesture().KeyDown(VK_MENU).Key('E').KeyUp(VK_MENU).Run();
    ASSERT_EQ(Levels(), 1);
    EXPECT_TRUE(items[1]->FDown);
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
    EXPECT_TRUE(N->InMainMenu);
    KeyDown(VK_ESCAPE);
    EXPECT_FALSE(N->InMainMenu);
}

TEST_F(MainMenu, AltF4IsNeverTakenAsAMainMenuHotKey) {
    auto* f4 = new TMenuItem(Menu);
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
    wide->SetEnabled(false);
    Menu->Items()->Add(wide);
    N->UpdateMainMenu(true);
    PumpUntilIdle();
    auto items = Items();
    ASSERT_EQ(items.size(), 4u);
    const bool fitsNow = items[3]->Visible;
    F->SetWidth(F->Width() + 400);
    PumpUntilIdle();
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    if (!fitsNow) {
        EXPECT_TRUE(items[3]->Visible);
        EXPECT_FALSE(items[3]->Enabled) << "its former state comes back";
    }
    F->SetWidth(200);
    PumpUntilIdle();
    SendMessage(F->WindowHandle(), WM_NCPAINT, 0, 0);
    PumpUntilIdle();
    EXPECT_FALSE(items[3]->Visible);
}

} // namespace
} // namespace kx::test
