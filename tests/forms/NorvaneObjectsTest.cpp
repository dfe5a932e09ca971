// The frame objects' host and the rest of the caption buttons, through the
// input pipeline and the manual clock: the built-in frame's buttons and
// their glyphs, the glow layer of a hot button, the hint texts, the caption
// double click in its order of tests, user objects, the skin's cursors and
// the drag of a picture form, the animation timer, a button's menu and a
// release outside the window.
#include <gtest/gtest.h>

#include <typeinfo>

#include "forms/NorvaneObjects.h"
#include "graphics/KXUtilsGlyphs.h"
#include "bitmap/kxeffbmp.h"
#include "skindata/SkinDataResStr.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

constexpr COLORREF kNormal = RGB(10, 20, 30), kHot = RGB(210, 220, 230), kDown = RGB(90, 0, 90);

class FrameObjects : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        F = NewForm(Rect(100, 100, 260, 225));
        N = new TkxNorvane(F);
        PumpUntilIdle();
    }
    // The caption buttons' picture: normal, hot and pressed cells of 16 x 16.
    void UseSmallSkin() {
        auto p = solid(48, 16, kNormal);
        const COLORREF cells[3] = {kNormal, kHot, kDown};
        for (Integer i = 0; i < 3; ++i) {
            p->Canvas()->Brush()->SetColor(cells[i]);
            p->Canvas()->FillRect(Rect(i * 16, 0, i * 16 + 16, 16));
        }
        Small.SD->FActivePictures.push_back(std::move(p));
        N->SetSkinData(Small.SD.get());
        PumpUntilIdle();
    }
    static std::unique_ptr<TBitmap> solid(Integer W, Integer H, COLORREF C) {
        auto p = std::make_unique<TBitmap>();
        p->SetPixelFormat(pf24bit);
        p->SetSize(W, H);
        p->Canvas()->Brush()->SetColor(C);
        p->Canvas()->FillRect(Rect(0, 0, W, H));
        return p;
    }
    TkxSkinStdButtonObject* AddButton(const char* Name, TStdCommand Command) {
        TkxDataSkinStdButton d(Name);
        d.Command = Command;
        d.ActivePictureIndex = 0;
        d.SkinRectInAPicture = true;
        d.SkinRect = Rect(0, 0, 16, 16);
        d.ActiveSkinRect = Rect(16, 0, 32, 16);
        d.DownRect = Rect(32, 0, 48, 16);
        d.GlowLayerPictureIndex = GlowIndex;
        d.GlowLayerMaskPictureIndex = GlowIndex + 1;
        d.GlowLayerOffsetX = 4;
        d.GlowLayerOffsetY = 3;
        d.GlowLayerAlphaBlendValue = 200;
        auto o = std::make_unique<TkxSkinStdButtonObject>(N, &d);
        auto* raw = o.get();
        N->ObjectList.push_back(std::move(o));
        N->CalcAllRealObjectRect();
        return raw;
    }
    void RepaintFrame() {
        RedrawWindow(F->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpUntilIdle();
    }
    static TPoint Mid(const TkxActiveSkinObject* O) {
        return {(O->ObjectRect.Left + O->ObjectRect.Right) / 2, (O->ObjectRect.Top + O->ObjectRect.Bottom) / 2};
    }
    TPoint Screen(TPoint P) const { return {F->Left() + P.X, F->Top() + P.Y}; }
    void MoveTo(TPoint WindowPoint) {
        const TPoint s = Screen(WindowPoint);
        Move(s.X, s.Y);
        PumpUntilIdle();
    }
    void ClickOn(const TkxActiveSkinObject* O) {
        MoveTo(Mid(O));
        Press();
        PumpUntilIdle();
        Release();
        PumpUntilIdle();
    }
    template <class T>
    T* Find(const char* Name) {
        for (auto& o : N->ObjectList)
            if (o->IDName == Name) return dynamic_cast<T*>(o.get());
        return nullptr;
    }

    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TSmallSkin Small;
    Integer GlowIndex = -1;
};

// ---- the built-in frame ----

// The look DefaultDraw is asked for, built here from the built-in look's colours and
// the glyph routine: a face, framed while hot or pressed, and the glyph at
// (w div 2 - 5, h div 2 - 4).
std::unique_ptr<TBitmap> ExpectedButton(Integer W, Integer H, TColor Fill, bool Framed,
                                        void (*Glyph)(TCanvas*, Integer, Integer, TColor)) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(W, H);
    b->Canvas()->Brush()->SetColor(Fill);
    b->Canvas()->FillRect(Rect(0, 0, W, H));
    if (Framed) {
        b->Canvas()->Brush()->SetColor(TColor(0xB76B3B));
        b->Canvas()->FrameRect(Rect(0, 0, W, H));
    }
    Glyph(b->Canvas(), W / 2 - 5, H / 2 - 4, clBtnText);
    return b;
}

TEST_F(FrameObjects, TheBuiltInFrameDrawsItsButtonsWithTheirGlyphsInEachLook) {
    RepaintFrame();
    auto* close = Find<TkxSkinStdButtonObject>("closebutton");
    auto* max = Find<TkxSkinStdButtonObject>("maxbutton");
    auto* min = Find<TkxSkinStdButtonObject>("minbutton");
    auto* roll = Find<TkxSkinStdButtonObject>("rollupbutton");
    auto* sys = Find<TkxSkinStdButtonObject>("sysmenubutton");
    auto* tray = Find<TkxSkinStdButtonObject>("traybutton");
    ASSERT_TRUE(close && max && min && roll && sys && tray);
    // From the right: close, maximise, minimise, roll up, each 17 wide; the
    // tray button is off with its border icon; the system menu at the left.
    const Integer right = F->Width() - 3;
    EXPECT_EQ(close->ObjectRect, Rect(right - 17, 4, right, 21));
    EXPECT_EQ(max->ObjectRect, Rect(right - 34, 4, right - 17, 21));
    EXPECT_EQ(min->ObjectRect, Rect(right - 51, 4, right - 34, 21));
    EXPECT_EQ(roll->ObjectRect, Rect(right - 68, 4, right - 51, 21));
    EXPECT_EQ(sys->ObjectRect, Rect(3, 4, 20, 21));
    EXPECT_FALSE(tray->Visible);

    auto expectLook = [&](const TkxActiveSkinObject* O, TColor Fill, bool Framed,
                          void (*Glyph)(TCanvas*, Integer, Integer, TColor), const char* What) {
        const TRect& r = O->ObjectRect;
        auto want = ExpectedButton(r.Width(), r.Height(), Fill, Framed, Glyph);
        TSnapshot shot = SnapshotWindow(F->WindowHandle());
        Integer wrong = 0;
        for (Integer y = 0; y < r.Height(); ++y)
            for (Integer x = 0; x < r.Width(); ++x)
                if (shot.ColorAt(r.Left + x, r.Top + y) != ColorToRGB(want->Canvas()->Pixels(x, y))) ++wrong;
        EXPECT_EQ(wrong, 0) << What;
    };
    expectLook(close, clBtnFace, false, DrawCloseImage, "close");
    expectLook(max, clBtnFace, false, DrawMaximizeImage, "maximise");
    expectLook(min, clBtnFace, false, DrawMinimizeImage, "minimise");
    expectLook(roll, clBtnFace, false, DrawRollUpImage, "roll up");
    expectLook(sys, clBtnFace, false, DrawSysMenuImage, "system menu");

    MoveTo(Mid(close));
    expectLook(close, TColor(0xF3D4C1), true, DrawCloseImage, "hot close");
    Press();
    PumpUntilIdle();
    expectLook(close, TColor(0xE4BCA2), true, DrawCloseImage, "pressed close");
    // Off the button while held: its face comes back and the release there
    // closes nothing.
    MoveTo({60, 60});
    Release();
    PumpUntilIdle();
    EXPECT_TRUE(F->Visible());
    expectLook(close, clBtnFace, false, DrawCloseImage, "close left");

    ClickOn(max);
    EXPECT_EQ(N->WindowState(), wsMaximized);
    MoveTo({200, 200});
    Advance(60);
    PumpUntilIdle();
    expectLook(max, clBtnFace, false, DrawRestoreImage, "maximised");
    ClickOn(max);
    EXPECT_EQ(N->WindowState(), wsNormal);
    ClickOn(roll);
    EXPECT_TRUE(N->FRollUpState());
    MoveTo({60, 8});
    Advance(60);
    PumpUntilIdle();
    expectLook(roll, clBtnFace, false, DrawRestoreRollUpImage, "rolled up");
    ClickOn(roll);
    EXPECT_FALSE(N->FRollUpState());
    ClickOn(close);
    EXPECT_FALSE(F->Visible());
}

// ---- glow layers ----

TEST_F(FrameObjects, AHotButtonShowsTheSkinsGlowLayerAroundItAndTakesItAway) {
    GlowIndex = 1;
    UseSmallSkin();
    Small.SD->FActivePictures.push_back(solid(24, 22, RGB(255, 0, 0)));
    Small.SD->FActivePictures.push_back(solid(24, 22, RGB(0, 0, 0)));
    auto* b = AddButton("maxbutton", cmMaximize);
    RepaintFrame();
    EXPECT_FALSE(N->GetLayerManager()->IsVisible);
    MoveTo(Mid(b));
    ASSERT_TRUE(N->GetLayerManager()->IsVisible);
    ASSERT_NE(N->GetLayerManager()->LayerWindow, nullptr);
    RECT r{};
    GetWindowRect(N->GetLayerManager()->LayerWindow->Handle(), &r);
    const TRect at = b->ObjectRect.Offset(F->Left() - 4, F->Top() - 3);
    EXPECT_EQ(TRect(r), Rect(at.Left, at.Top, at.Left + 24, at.Top + 22));
    // It fades in to the record's value on the layer manager's timer.
    for (int i = 0; i < 20; ++i) {
        Advance(50);
        PumpUntilIdle();
    }
    EXPECT_EQ(N->GetLayerManager()->BeginAlphaBlendValue, 200);
    // The pointer leaves: the mouse timer notices and the glow goes.
    MoveTo({40, 60});
    Advance(60);
    PumpUntilIdle();
    EXPECT_FALSE(N->GetLayerManager()->IsVisible);

    // The skin may turn caption-button glows off.
    Small.SD->SetShowCaptionButtonGlowFrames(false);
    MoveTo(Mid(b));
    EXPECT_FALSE(N->GetLayerManager()->IsVisible);
    Small.SD->SetShowCaptionButtonGlowFrames(true);
    MoveTo({40, 60});
    Advance(60);
    PumpUntilIdle();
    // The icon in place of the system-menu button never glows nor presses.
    auto* sys = AddButton("sysmenubutton", cmSysMenu);
    N->SetShowIcon(true);
    MoveTo(Mid(sys));
    EXPECT_FALSE(N->GetLayerManager()->IsVisible);
    EXPECT_TRUE(sys->InActiveMask(100, 100));
    Press();
    PumpUntilIdle();
    EXPECT_FALSE(sys->FDown);
    Release();
    PumpUntilIdle();
}

// ---- hints ----

TEST_F(FrameObjects, TheCaptionButtonsTakeTheirHintsFromTheTextsOrTheLibrarysDefaults) {
    UseSmallSkin();
    struct {
        const char* Name;
        TStdCommand Command;
        const char* Hint;
    } rows[] = {{"closebutton", cmClose, "Close"},         {"maxbutton", cmMaximize, "Maximize"},
                {"minbutton", cmMinimize, "Minimize"},     {"sysmenubutton", cmSysMenu, "System menu"},
                {"rollupbutton", cmRollUp, "Roll Up"},     {"traybutton", cmMinimizeToTray, "Minimize to Tray"},
                {"custom", cmDefault, "the record's own"}};
    for (const auto& r : rows) AddButton(r.Name, r.Command)->Hint = r.Hint == rows[6].Hint ? r.Hint : "";
    N->CheckObjectsHint();
    for (const auto& r : rows) {
        auto* b = Find<TkxSkinStdButtonObject>(r.Name);
        EXPECT_EQ(b->Hint, r.Hint) << r.Name;
        EXPECT_EQ(b->FTempHint, r.Hint) << r.Name;
        EXPECT_EQ(b->RestoreHint, "Restore") << r.Name;
    }
    // An attached text component without a key gives no hint at all.
    TkxResourceStrData texts(nullptr);
    texts.ResStrings()->Clear();
    texts.ResStrings()->Add("CLOSEBUTTON_HINT=Schliessen");
    texts.ResStrings()->Add("RESTORE_HINT=Wiederherstellen");
    Small.SD->SetResourceStrData(&texts);
    N->CheckObjectsHint();
    EXPECT_EQ(Find<TkxSkinStdButtonObject>("closebutton")->Hint, "Schliessen");
    EXPECT_EQ(Find<TkxSkinStdButtonObject>("maxbutton")->Hint, "");
    EXPECT_EQ(Find<TkxSkinStdButtonObject>("custom")->Hint, "the record's own");
    // Maximised, the maximise button's hint is the restore text.
    N->SetWindowState(wsMaximized);
    PumpUntilIdle();
    N->CalcAllRealObjectRect();
    auto* max = Find<TkxSkinStdButtonObject>("maxbutton");
    max->MouseEnter();
    EXPECT_EQ(max->Hint, "Wiederherstellen");
    max->MouseLeave();
    Small.SD->SetResourceStrData(nullptr);
}

// The skin's object records become objects in their list order, the first
// matching class deciding; the records that serve the menus, the menu bar
// and the caption tabs (the menu bar's buttons among them, though they are
// standard buttons too) become none.
TEST_F(FrameObjects, TheSkinsRecordsBecomeObjectsInTheirOrder) {
    auto& list = Small.SD->ObjectList;
    list.push_back(std::make_unique<TkxDataSkinMainMenuItem>("mainmenuitem"));
    list.push_back(std::make_unique<TkxDataSkinStdButton>("closebutton"));
    list.push_back(std::make_unique<TkxDataSkinMainMenuBarButton>("barbutton"));
    auto button = std::make_unique<TkxDataSkinButton>("button");
    button->SkinRect = Rect(30, 4, 46, 20);
    list.push_back(std::move(button));
    list.push_back(std::make_unique<TkxDataSkinMainMenuBarItem>("baritem"));
    list.push_back(std::make_unique<TkxDataSkinCaptionMenuButton>("captionmenubutton"));
    list.push_back(std::make_unique<TkxDataSkinCaptionTab>("captiontab"));
    list.push_back(std::make_unique<TkxDataSkinCaption>("caption"));
    list.push_back(std::make_unique<TkxDataSkinMenuItem>("menuitem"));
    list.push_back(std::make_unique<TkxDataUserObject>("userobject"));
    list.push_back(std::make_unique<TkxDataSkinObject>("plain"));
    list.push_back(std::make_unique<TkxDataSkinAnimate>("animate"));
    UseSmallSkin();
    const std::vector<std::pair<String, const std::type_info*>> want{
        {"closebutton", &typeid(TkxSkinStdButtonObject)},
        {"button", &typeid(TkxSkinButtonObject)},
        {"captionmenubutton", &typeid(TkxSkinCaptionMenuButton)},
        {"caption", &typeid(TkxSkinCaptionObject)},
        {"userobject", &typeid(TkxUserObject)},
        {"animate", &typeid(TkxSkinAnimateObject)}};
    ASSERT_EQ(N->ObjectList.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const TkxActiveSkinObject& o = *N->ObjectList[i];
        EXPECT_EQ(o.IDName, want[i].first);
        EXPECT_TRUE(typeid(o) == *want[i].second) << want[i].first;
    }
    // A skin change builds them afresh, nothing hot or held, and checks
    // them once: the custom button's question is asked once.
    MoveTo(Mid(N->ObjectList[1].get()));
    Press();
    PumpUntilIdle();
    ASSERT_EQ(N->FrameObjectHost().Hot, 1);
    ASSERT_EQ(N->FrameObjectHost().Captured, 1);
    Integer asked = 0;
    N->OnActivateCustomObject = [&](const String& Name, bool&) { asked += Name == "closebutton"; };
    N->ChangeSkinData();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(N->ObjectList.size(), want.size());
    EXPECT_EQ(N->FrameObjectHost().Hot, -1);
    EXPECT_EQ(N->FrameObjectHost().Captured, -1);
    Release();
}

// Each case: the border icons, DisableSystemMenu, HideCaptionButtons, and
// what each button is afterwards: E enabled, V shown, - for either off.
TEST_F(FrameObjects, CheckObjectsShowsAndEnablesTheButtonsByTheBorderIcons) {
    UseSmallSkin();
    const char* names[] = {"closebutton", "dialogclosebutton", "maxbutton", "maxbutton2", "minbutton",
                           "sysmenubutton",  "rollupbutton",      "traybutton", "custom"};
    const TStdCommand commands[] = {cmClose, cmClose, cmMaximize, cmMaximize, cmMinimize,
                                    cmSysMenu, cmRollUp, cmMinimizeToTray, cmDefault};
    for (size_t i = 0; i < std::size(names); ++i) AddButton(names[i], commands[i]);
    // The first maximise button is part of the frame picture.
    Find<TkxSkinStdButtonObject>("maxbutton")->SkinRectInAPicture = false;
    std::vector<String> asked;
    N->OnActivateCustomObject = [&](const String& Name, bool& Visible) {
        asked.push_back(Name);
        Visible = true;
    };
    struct {
        TkxBorderIcons Icons;
        bool NoSystemMenu, Hide;
        const char* Want[9];
    } cases[] = {
        {{kxbiSystemMenu, kxbiMinimize, kxbiMaximize}, false, false,
         {"EV", "--", "EV", "EV", "EV", "EV", "--", "--", "EV"}},
        // A dialog's icons: the dialog close button replaces the ordinary one;
        // a button of the frame picture stays in place, disabled.
        {{}, false, false, {"--", "EV", "-V", "--", "--", "--", "--", "--", "EV"}},
        {{kxbiSystemMenu}, true, false, {"--", "EV", "-V", "--", "--", "--", "--", "--", "EV"}},
        // Back to a main window's icons, the ordinary close button returns.
        {{kxbiSystemMenu, kxbiMinimize, biRollUp, biMinimizeToTray}, false, false,
         {"EV", "--", "-V", "--", "EV", "EV", "EV", "EV", "EV"}},
        {{kxbiSystemMenu, kxbiMinimize, kxbiMaximize}, false, true,
         {"--", "--", "-V", "--", "--", "--", "--", "--", "--"}},
    };
    for (const auto& c : cases) {
        N->SetDisableSystemMenu(c.NoSystemMenu);
        N->SetHideCaptionButtons(c.Hide);
        N->SetBorderIcons(c.Icons);
        for (size_t i = 0; i < std::size(names); ++i) {
            const auto* b = Find<TkxSkinStdButtonObject>(names[i]);
            const String got = String(b->Enabled ? "E" : "-") + (b->Visible ? "V" : "-");
            EXPECT_EQ(got, c.Want[i]) << names[i] << " in case " << (&c - cases);
        }
    }
    // Only the custom button is asked about, once for each case that does
    // not hide the buttons.
    EXPECT_EQ(asked, std::vector<String>(4, "custom"));
    // The hints come with every check.
    EXPECT_EQ(Find<TkxSkinStdButtonObject>("closebutton")->Hint, "Close");
    EXPECT_EQ(Find<TkxSkinStdButtonObject>("rollupbutton")->FTempHint, "Roll Up");
}

// ---- the caption double click ----

TEST_F(FrameObjects, ADoubleClickOnTheCaptionTakesTheFirstRuleThatApplies) {
    auto* caption = new TkxDataSkinCaption("caption");
    caption->SkinRect = Rect(10, 0, 70, 20);
    Small.SD->ObjectList.emplace_back(caption);
    UseSmallSkin();
    // The skin's caption runs from x 10 to the buttons; (40, 10) is on it.
    const TPoint on{40, 10};
    auto doubleClick = [&] {
        const TPoint s = Screen(on);
        DoubleClick(s.X, s.Y);
        PumpUntilIdle();
    };
    ASSERT_EQ(SendMessage(F->WindowHandle(), WM_NCHITTEST, 0, MakeLParam(Screen(on).X, Screen(on).Y)),
              HTCAPTION);
    // Sizeable with the maximise icon: maximised, then restored.
    doubleClick();
    EXPECT_EQ(N->WindowState(), wsMaximized);
    doubleClick();
    EXPECT_EQ(N->WindowState(), wsNormal);
    EXPECT_FALSE(N->FRollUpState());
    // Rolled up, the unroll comes before the maximise.
    N->SetRollUpState(true);
    PumpUntilIdle();
    doubleClick();
    EXPECT_FALSE(N->FRollUpState());
    EXPECT_EQ(N->WindowState(), wsNormal);
    // Without the maximise icon: roll up and down.
    N->SetBorderIcons({kxbiSystemMenu, kxbiMinimize, biRollUp});
    doubleClick();
    EXPECT_TRUE(N->FRollUpState());
    EXPECT_EQ(N->WindowState(), wsNormal);
    doubleClick();
    EXPECT_FALSE(N->FRollUpState());
    // Minimised and sizeable: the first rule restores, whatever else holds.
    N->SetBorderIcons({kxbiSystemMenu, kxbiMinimize, kxbiMaximize, biRollUp});
    N->SetWindowState(wsMinimized);
    PumpUntilIdle();
    SendMessage(F->WindowHandle(), WM_NCLBUTTONDBLCLK, HTCAPTION, MakeLParam(F->Left() + 5, F->Top() + 5));
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsNormal);
}

// ---- user objects ----

TEST_F(FrameObjects, AUserObjectIsPaintedByTheApplicationInItsRectangle) {
    auto* rec = new TkxDataUserObject("clock");
    rec->SkinRect = Rect(30, 2, 60, 18);
    Small.SD->ObjectList.emplace_back(rec);
    std::vector<TRect> painted;
    N->OnPaintEvent = [&](const String& id, TCanvas* c, TRect r) {
        EXPECT_EQ(id, "clock");
        painted.push_back(r);
        c->Brush()->SetColor(RGB(1, 2, 3));
        c->FillRect(r);
    };
    UseSmallSkin();
    auto* u = Find<TkxUserObject>("clock");
    ASSERT_NE(u, nullptr);
    RepaintFrame();
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.back(), u->ObjectRect);
    EXPECT_EQ(SnapshotWindow(F->WindowHandle()).ColorAt(Mid(u).X, Mid(u).Y), RGB(1, 2, 3));
    // Without a handler the frame shows through.
    N->OnPaintEvent = nullptr;
    RepaintFrame();
    EXPECT_EQ(SnapshotWindow(F->WindowHandle()).ColorAt(Mid(u).X, Mid(u).Y), RGB(200, 210, 220));
}

// ---- the picture mode ----

// A form without a system frame drawn as the skin's picture: its frame
// objects come with every paint of the form, and hover repaints one alone.
TEST_F(FrameObjects, APictureFormShowsItsObjectsAndTheirHover) {
    F->SetBorderStyle(bsNone);
    N->SetSupportNCArea(false);
    UseSmallSkin();
    TkxDataSkinButton d("button");
    d.ActivePictureIndex = 0;
    d.SkinRectInAPicture = true;
    d.SkinRect = Rect(0, 0, 16, 16);
    d.ActiveSkinRect = Rect(16, 0, 32, 16);
    N->ObjectList.push_back(std::make_unique<TkxSkinButtonObject>(N, &d));
    auto at = [&](Integer X, Integer Y) { return SnapshotWindow(F->WindowHandle()).ColorAt(X, Y); };
    F->Invalidate();
    PumpUntilIdle();
    const COLORREF face = RGB(200, 210, 220);
    EXPECT_EQ(at(8, 8), kNormal);
    EXPECT_EQ(at(15, 15), kNormal);
    EXPECT_EQ(at(16, 16), face);
    EXPECT_EQ(at(80, 60), face);
    const TPoint s = F->ClientToScreen({8, 8});
    Move(s.X, s.Y);
    Advance(50);
    PumpUntilIdle();
    EXPECT_EQ(at(8, 8), kHot);
    // A full repaint keeps the hot image.
    F->Invalidate();
    PumpUntilIdle();
    EXPECT_EQ(at(8, 8), kHot);
    const TPoint away = F->ClientToScreen({80, 60});
    Move(away.X, away.Y);
    Advance(50);
    PumpUntilIdle();
    EXPECT_EQ(at(8, 8), kNormal);
}

TEST_F(FrameObjects, APictureFormTakesTheSkinsCursorsAndIsDraggedByAFreeSpot) {
    UseSmallSkin();
    N->SetSupportNCArea(false);
    N->SetUseSkinCursors(true);
    N->SetDraggAble(true);
    auto o = std::make_unique<TkxActiveSkinObject>(N, nullptr);
    o->IDName = "spot";
    o->SkinRect = o->ObjectRect = Rect(10, 30, 40, 50);
    o->CursorIndex = 2;
    o->SD = Small.SD.get();
    N->ObjectList.push_back(std::move(o));
    Small.SD->StartCursorIndex = 1;
    Small.SD->CursorIndex = -1;
    const TPoint c = F->ClientToScreen({20, 40});
    Move(c.X, c.Y);
    PumpUntilIdle();
    Advance(50);
    PumpUntilIdle();
    EXPECT_EQ(F->Cursor(), 3);
    const TPoint free = F->ClientToScreen({80, 60});
    Move(free.X, free.Y);
    Advance(50);
    PumpUntilIdle();
    EXPECT_EQ(F->Cursor(), crDefault);
    Small.SD->CursorIndex = 4;
    Advance(50);
    PumpUntilIdle();
    EXPECT_EQ(F->Cursor(), 5);

    // A press on a free spot drags the form by the pointer's travel.
    const Integer left = F->Left(), top = F->Top();
    auto drag = [&](TPoint From, Integer DX, Integer DY) {
        Move(From.X, From.Y);
        PumpUntilIdle();
        Press();
        PumpUntilIdle();
        for (Integer i = 1; i <= 3; ++i) {
            Move(From.X + DX * i / 3, From.Y + DY * i / 3);
            PumpUntilIdle();
        }
        Release();
        PumpUntilIdle();
    };
    drag(free, 30, 20);
    EXPECT_EQ(F->Left(), left + 30);
    EXPECT_EQ(F->Top(), top + 20);
    EXPECT_FALSE(N->GetIsDragging());
    // A press on the object does not.
    drag(F->ClientToScreen({20, 40}), 30, 0);
    EXPECT_EQ(F->Left(), left + 30);
}

// ---- the animation timer ----

TEST_F(FrameObjects, TheAnimationTimerStepsEachRunningAnimationAtItsIntervalAndStops) {
    auto* rec = new TkxDataSkinAnimate("wheel");
    rec->CountFrames = 3;
    rec->TimerInterval = 50;
    rec->SkinRect = Rect(30, 2, 46, 18);
    Small.SD->ObjectList.emplace_back(rec);
    UseSmallSkin();
    auto* a = Find<TkxSkinAnimateObject>("wheel");
    ASSERT_NE(a, nullptr);
    a->Active = true;
    N->GetAnimateTimer()->SetEnabled(true);
    std::vector<Integer> frames;
    for (int i = 0; i < 5; ++i) {
        Advance(25);
        PumpUntilIdle();
        frames.push_back(a->FFrame);
    }
    // A frame every other tick; the last one ends a run that does not cycle.
    EXPECT_EQ(frames, (std::vector<Integer>{1, 2, 2, 3, 3}));
    EXPECT_FALSE(a->Active);
    EXPECT_FALSE(N->GetAnimateTimer()->Enabled());
}

// ---- menus and the mouse held outside ----

TEST_F(FrameObjects, AButtonWithAMenuOpensItBelowItselfAndComesUpWhenItCloses) {
    UseSmallSkin();
    TkxDataSkinButton d("menubutton");
    d.ActivePictureIndex = 0;
    d.SkinRectInAPicture = true;
    d.SkinRect = Rect(0, 0, 16, 16);
    d.ActiveSkinRect = Rect(16, 0, 32, 16);
    d.SkinRect = d.SkinRect.Offset(0, 0);
    auto owned = std::make_unique<TkxSkinButtonObject>(N, &d);
    auto* b = owned.get();
    b->ObjectRect = Rect(30, 4, 46, 20);
    N->ObjectList.push_back(std::move(owned));
    auto* menu = new TPopupMenu(F);
    auto* item = new TMenuItem(menu);
    item->SetCaption("One");
    menu->Items()->Add(item);
    b->MenuItem = menu->Items();
    RepaintFrame();
    ClickOn(b);
    // The menu opens through the skinner's menu engine, below the button.
    ASSERT_EQ(N->SkinMenu->LevelCount(), 1);
    RECT level{};
    GetWindowRect(N->SkinMenu->DeepestLevel()->WindowHandle(), &level);
    const TRect s = b->ObjectRect.Offset(F->Left(), F->Top());
    EXPECT_EQ(Point(level.Left, level.Top), Point(s.Left, s.Bottom));
    EXPECT_TRUE(b->FDown);
    EXPECT_EQ(N->FMenuTrackObject(), nullptr);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(N->SkinMenu->LevelCount(), 0);
    EXPECT_FALSE(b->FDown);
}

TEST_F(FrameObjects, APressedButtonReleasedOutsideTheWindowComesUpAndRunsNothing) {
    UseSmallSkin();
    auto* close = AddButton("closebutton", cmClose);
    RepaintFrame();
    MoveTo(Mid(close));
    Press();
    PumpUntilIdle();
    EXPECT_TRUE(close->FDown);
    EXPECT_EQ(GetCapture(), F->WindowHandle());
    Move(F->Left() + F->Width() + 80, F->Top() - 40);
    PumpUntilIdle();
    EXPECT_EQ(SnapshotWindow(F->WindowHandle()).ColorAt(Mid(close).X, Mid(close).Y), kNormal);
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(close->FDown);
    EXPECT_NE(GetCapture(), F->WindowHandle());
    EXPECT_TRUE(F->Visible());
    // Back over it and held again, the pressed image returns with the pointer.
    MoveTo(Mid(close));
    Press();
    PumpUntilIdle();
    MoveTo({40, 60});
    MoveTo(Mid(close));
    EXPECT_EQ(SnapshotWindow(F->WindowHandle()).ColorAt(Mid(close).X, Mid(close).Y), kDown);
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(F->Visible());
}

// ---- per-pixel alpha onto the layered border ----

TEST_F(FrameObjects, DrawAlphaBlendsTheStatesAlphaImageOntoTheBordersBitmap) {
    UseSmallSkin();
    auto* b = AddButton("maxbutton", cmMaximize);
    // The frame paint of the activation lays the objects out again.
    NCActivate(F, true);
    b->ObjectRect = Rect(2, 2, 6, 6);
    TkxBitmap normal, hot;
    for (TkxBitmap* i : {&normal, &hot}) {
        i->SetSize(4, 4);
        i->SetAlphaBlend(true);
    }
    // Premultiplied: half-covered red, and opaque blue.
    normal.Clear(0x80800000);
    hot.Clear(0xFF0000FF);
    b->FAlphaNormalImage = &normal;
    b->FAlphaActiveImage = &hot;
    TkxBitmap target;
    target.SetSize(8, 8);
    target.Clear(0xFF00FF00);
    b->DrawAlpha(target.Canvas(), &target);
    // Source over: red 128 + green 255 x (1 - 128/255).
    const TkxColor blended = target.GetPixel(3, 3);
    EXPECT_EQ((blended >> 16) & 0xFF, 0x80u);
    EXPECT_NEAR(Integer((blended >> 8) & 0xFF), 255 - 128, 1);
    EXPECT_EQ(target.GetPixel(0, 0), 0xFF00FF00u);
    b->FMouseIn = true;
    b->DrawAlpha(target.Canvas(), &target);
    EXPECT_EQ(target.GetPixel(3, 3) & 0xFFFFFF, 0x0000FFu);
    // No image for the state: nothing drawn.
    b->FAlphaActiveImage = nullptr;
    target.Clear(0xFF00FF00);
    b->DrawAlpha(target.Canvas(), &target);
    EXPECT_EQ(target.GetPixel(3, 3), 0xFF00FF00u);
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// The objects point into the skin's records and pictures: when the skin
// data goes, they go with it and the built-in frame takes over.
TEST_F(FrameObjects, FreeingTheSkinDataTakesItsFrameObjectsWithIt) {
    UseSmallSkin();
    auto* b = AddButton("maxbutton", cmMaximize);
    MoveTo(Mid(b));
    ASSERT_EQ(N->FrameObjectHost().Hot, 0);
    Small.SD.reset();
    EXPECT_TRUE(N->ObjectList.empty());
    EXPECT_EQ(N->FrameObjectHost().Hot, -1);
    RepaintFrame();
    MoveTo({60, 8});
    Advance(60);
    PumpUntilIdle();
    EXPECT_NE(Find<TkxSkinStdButtonObject>("closebutton"), nullptr);
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

TEST_F(FrameObjects, TheCaptionMenuButtonShowsWhenAskedAndStretchesItsImageAndMaskToItsWidth) {
    auto* caption = new TkxDataSkinCaption("caption");
    caption->SkinRect = Rect(10, 0, 70, 20);
    Small.SD->ObjectList.emplace_back(caption);
    auto* rec = new TkxDataSkinCaptionMenuButton("captionmenubutton");
    rec->SkinRect = Rect(0, 0, 30, 16);
    rec->ActivePictureIndex = 1;
    rec->ActiveSkinRect = Rect(0, 0, 30, 16);
    rec->ActiveMaskPictureIndex = 0;
    rec->LeftOffset = rec->RightOffset = 10;
    rec->TopPosition = 2;
    Small.SD->ObjectList.emplace_back(rec);
    // The hit mask: the two ends in, the middle out.
    auto mask = solid(30, 16, RGB(0, 0, 0));
    mask->Canvas()->Brush()->SetColor(RGB(255, 255, 255));
    mask->Canvas()->FillRect(Rect(10, 0, 20, 16));
    Small.SD->FActivePictures.push_back(std::move(mask));
    UseSmallSkin();
    auto* b = Find<TkxSkinCaptionMenuButton>("captionmenubutton");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->Visible);
    // Opaque alpha images: red, green and blue thirds; the hot one yellow.
    TkxBitmap normal, hot;
    normal.SetSize(30, 16);
    normal.SetAlphaBlend(true);
    normal.FillRect(Rect(0, 0, 10, 16), 0xFFFF0000);
    normal.FillRect(Rect(10, 0, 20, 16), 0xFF00FF00);
    normal.FillRect(Rect(20, 0, 30, 16), 0xFF0000FF);
    hot.SetSize(30, 16);
    hot.SetAlphaBlend(true);
    hot.Clear(0xFFFFFF00);
    b->FAlphaNormalImage = &normal;
    b->FAlphaActiveImage = &hot;
    N->SetMenuButtonWidth(80);
    N->SetMenuButtonVisible(true);
    N->CalcAllRealObjectRect();
    ASSERT_TRUE(b->Visible);
    EXPECT_EQ(b->ObjectRect.Width(), 80);
    EXPECT_EQ(b->ObjectRect.Top, 2);
    RepaintFrame();
    const TRect r = b->ObjectRect;
    auto at = [&](Integer X) { return SnapshotWindow(F->WindowHandle()).ColorAt(r.Left + X, r.Top + 8); };
    EXPECT_EQ(at(2), RGB(255, 0, 0));
    EXPECT_EQ(at(40), RGB(0, 255, 0));
    EXPECT_EQ(at(77), RGB(0, 0, 255));
    // The mask's middle is tiled to the width, its ends kept.
    EXPECT_TRUE(b->InActiveMask(5, 5));
    EXPECT_FALSE(b->InActiveMask(40, 5));
    EXPECT_TRUE(b->InActiveMask(75, 5));
    // Hot: the frame is painted again with the hot image.
    MoveTo({r.Left + 5, r.Top + 5});
    EXPECT_TRUE(b->FMouseIn);
    EXPECT_EQ(at(40), RGB(255, 255, 0));
    MoveTo({r.Left + 40, r.Top + 5});
    Advance(60);
    PumpUntilIdle();
    EXPECT_FALSE(b->FMouseIn);
    b->FAlphaNormalImage = b->FAlphaActiveImage = nullptr;
}

} // namespace
} // namespace kx::test
