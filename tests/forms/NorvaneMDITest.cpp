// MDI management of skinned forms: arranging the children, keeping them all
// maximised while one is, the window menu's child items, the skinned
// scroll bars over the client and the client window's procedure.
#include <algorithm>
#include <cmath>

#include "NorvaneTestSupport.h"
#include "controls/SkinCtrls.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "support/MDIForms.h"

namespace kx::test {
namespace {

class NorvaneMDI : public NorvaneFixture {
protected:
    TForm* Main = nullptr;
    TkxNorvane* MainNRV = nullptr;
    TMainMenu* Menu = nullptr;
    TMenuItem* Window = nullptr;

    void MakeMain(bool WithWindowMenu = false) {
        Main = NewMDIMainForm();
        Main->SetCaption("Main");
        if (WithWindowMenu) {
            Menu = new TMainMenu(Main);
            Window = new TMenuItem(Menu);
            Window->SetCaption("&Window");
            Menu->Items()->Add(Window);
            Main->SetWindowMenu(Window);
        }
        MainNRV = ShowSkinned(Main);
    }

    TkxNorvane* NewChild(const String& Name, TRect R, TComponent* Owner = nullptr) {
        auto* c = NewMDIChildForm(R, Owner);
        c->SetName(Name);
        c->SetCaption(Name);
        return ShowSkinned(c);
    }

    std::vector<TForm*> Children() const {
        std::vector<TForm*> out;
        for (Integer i = 0; i < Main->MDIChildCount(); ++i) out.push_back(Main->MDIChildren(i));
        return out;
    }

    static TRect Of(TForm* F) { return Bounds(F->Left(), F->Top(), F->Width(), F->Height()); }
};

// Where Tile puts each child, first child first: its column counted from
// the left among Cols, and its row counted from the top among the rows of
// its column. Columns are cut from the right edge of the work area and
// rows from its bottom edge, so a remainder pixel shows at the left or top.
struct TTilePlace {
    int Col, Rows, Row;
};

TEST_F(NorvaneMDI, TileFillsColumnsFromTheRightAndEachFromTheBottomUp) {
    const std::vector<std::vector<TTilePlace>> places{
        {{0, 1, 0}},
        {{0, 2, 0}, {0, 2, 1}},
        {{0, 3, 0}, {0, 3, 1}, {0, 3, 2}},
        {{0, 2, 0}, {0, 2, 1}, {1, 2, 0}, {1, 2, 1}},
        {{0, 2, 0}, {0, 2, 1}, {1, 3, 0}, {1, 3, 1}, {1, 3, 2}},
        {{0, 3, 0}, {0, 3, 1}, {0, 3, 2}, {1, 3, 0}, {1, 3, 1}, {1, 3, 2}},
        {{0, 3, 0}, {0, 3, 1}, {0, 3, 2}, {1, 4, 0}, {1, 4, 1}, {1, 4, 2}, {1, 4, 3}},
    };
    const std::vector<int> cols{1, 1, 1, 2, 2, 2, 2};
    for (size_t n = 1; n <= 7; ++n) {
        SCOPED_TRACE(testing::Message() << n << " children");
        MakeMain();
        for (size_t i = 0; i < n; ++i) NewChild(String(1, static_cast<char>('A' + i)), Bounds(5, 5, 150, 100));
        MainNRV->Tile();
        const TRect wa = MainNRV->GetMDIWorkArea();
        const int w = RectWidth(wa), h = RectHeight(wa);
        ASSERT_GT(w, 100);
        const int colW = w / cols[n - 1];
        std::vector<TForm*> docs = Children();
        ASSERT_EQ(docs.size(), n);
        for (size_t i = 0; i < n; ++i) {
            const TTilePlace& p = places[n - 1][i];
            const int rowH = h / p.Rows;
            const TRect want = Bounds(std::max(w - (cols[n - 1] - p.Col) * colW, 0),
                                      std::max(h - (p.Rows - p.Row) * rowH, 0), colW, rowH);
            EXPECT_EQ(Of(docs[i]), want) << "child " << i;
        }
        for (TForm* f : docs) delete f;
        delete Main;
    }
}

TEST_F(NorvaneMDI, TileLeavesTheAlignedBarsFreeAndRestoresMaximisedChildrenFirst) {
    MakeMain();
    auto* bar = new TBevel(Main);
    bar->SetParent(Main);
    bar->SetAlign(alLeft);
    bar->SetWidth(40);
    PumpUntilIdle();
    const TRect c = Main->ClientRect();
    EXPECT_EQ(MainNRV->GetMDIWorkArea(), Rect(40, 0, RectWidth(c), RectHeight(c)));
    TkxNorvane* a = NewChild("A", Bounds(5, 5, 150, 100));
    a->SetWindowState(wsMaximized);
    MainNRV->Tile();
    EXPECT_EQ(a->WindowState(), wsNormal);
    EXPECT_EQ(Of(a->FForm), Bounds(0, 0, RectWidth(c) - 40, RectHeight(c)));
}

// Cascade steps by the skin's caption height (the built-in caption plus 3
// without a skin), never by less than a pixel; a fixed-size child keeps its
// size; the cascade size leaves room for the steps up to a fifth of the
// width.
TEST_F(NorvaneMDI, CascadeStepsByTheCaptionAndKeepsFixedChildrensSize) {
    MakeMain();
    TkxNorvane* a = NewChild("A", Bounds(200, 200, 150, 100));
    TkxNorvane* b = NewChild("B", Bounds(200, 200, 150, 100));
    TkxNorvane* f = NewChild("F", Bounds(200, 200, 120, 90));
    f->FForm->SetBorderStyle(bsSingle);
    PumpUntilIdle();
    const TRect fixedSize = Bounds(0, 0, f->FForm->Width(), f->FForm->Height());
    MainNRV->Cascade();
    const TRect wa = MainNRV->GetMDIWorkArea();
    const int w = RectWidth(wa), h = RectHeight(wa);
    const int step = MainNRV->GetDefCaptionHeight() + 3;
    const int fifth = w - static_cast<int>(std::lround(w * 0.8));
    const int steps = fifth / step > 3 ? 2 : fifth / step;
    const int cw = std::max(w - steps * step, MainNRV->GetMinWidth());
    const int ch = std::max(h - steps * step, MainNRV->GetMinHeight());
    // Children go from the last to the first: the rearmost at the top left.
    std::vector<TForm*> docs = Children();
    ASSERT_EQ(docs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const bool isFixed = docs[i] == f->FForm;
        const int at = static_cast<int>(2 - i) * step;
        EXPECT_EQ(Of(docs[i]), Bounds(at, at, isFixed ? fixedSize.Width() : cw, isFixed ? fixedSize.Height() : ch))
            << docs[i]->Name();
    }
    EXPECT_NE(Of(a->FForm).Width(), 150);
    EXPECT_NE(Of(b->FForm).Width(), 150);

    // A skin whose client starts at the top edge still steps by a pixel.
    TSmallSkin skin;
    skin.SD->ClRect = Rect(4, 0, 96, 76);
    skin.SD->LTPoint = Point(20, 0);
    skin.SD->RTPoint = Point(80, 0);
    MainNRV->SetSkinData(skin.SD.get());
    PumpUntilIdle();
    MainNRV->Cascade();
    docs = Children();
    EXPECT_EQ(Of(docs[1]).Left - Of(docs[2]).Left, std::max<Integer>(MainNRV->NewClRect().Top, 1));
    EXPECT_EQ(Of(docs[0]).Left - Of(docs[1]).Left, std::max<Integer>(MainNRV->NewClRect().Top, 1));
    MainNRV->SetSkinData(nullptr);
}

// One child maximised by its skinner maximises its siblings that may
// maximise, into the work area; minimising it restores the others to their
// bounds and activates the next child.
TEST_F(NorvaneMDI, MaximisingOneChildMaximisesTheOthersAndMinimisingItRestoresThem) {
    MakeMain();
    TkxNorvane* a = NewChild("A", Bounds(10, 10, 150, 100));
    TkxNorvane* b = NewChild("B", Bounds(30, 30, 150, 100));
    TkxNorvane* fixed = NewChild("C", Bounds(50, 50, 150, 100));
    fixed->SetBorderIcons({kxbiSystemMenu, kxbiMinimize});
    TkxNorvane* d = NewChild("D", Bounds(70, 70, 150, 100));
    const TRect wa = MainNRV->GetMDIWorkArea();
    d->SetWindowState(wsMaximized);
    PumpUntilIdle();
    EXPECT_TRUE(MainNRV->IsMDIChildMaximized());
    for (TkxNorvane* n : {a, b, d}) {
        EXPECT_EQ(n->WindowState(), wsMaximized) << n->FForm->Name();
        EXPECT_EQ(Of(n->FForm), Bounds(0, 0, RectWidth(wa), RectHeight(wa))) << n->FForm->Name();
        // No frame of its own: the client is the whole window.
        EXPECT_EQ(ClientInWindow(n->FForm), Bounds(0, 0, RectWidth(wa), RectHeight(wa)));
    }
    EXPECT_EQ(fixed->WindowState(), wsNormal);
    EXPECT_EQ(MainNRV->GetMaximizeMDIChild(), d->FForm); // the active one first
    EXPECT_EQ(SendMessage(Main->WindowHandle(), WM_MDIQUERYMAXIMIZED, 0, 0), 1);
    ASSERT_EQ(Main->ActiveMDIChild(), d->FForm);
    d->SetWindowState(wsMinimized);
    PumpUntilIdle();
    EXPECT_FALSE(MainNRV->IsMDIChildMaximized());
    EXPECT_EQ(d->WindowState(), wsMinimized);
    EXPECT_EQ(Of(a->FForm), Bounds(10, 10, 150, 100));
    EXPECT_EQ(Of(b->FForm), Bounds(30, 30, 150, 100));
    EXPECT_EQ(a->WindowState(), wsNormal);
    EXPECT_EQ(Main->ActiveMDIChild(), fixed->FForm); // the next one
    EXPECT_EQ(MainNRV->GetMaximizeMDIChild(), nullptr);
    // A child shown while one is maximised comes up maximised.
    a->SetWindowState(wsMaximized);
    TkxNorvane* e = NewChild("E", Bounds(90, 90, 150, 100));
    EXPECT_EQ(e->WindowState(), wsMaximized);
    a->SetWindowState(wsNormal);
    EXPECT_EQ(Of(e->FForm), Bounds(90, 90, 150, 100));
    // Restoring a lone maximised child leaves nothing maximised.
    b->SetWindowState(wsMaximized);
    EXPECT_EQ(a->WindowState(), wsMaximized);
    b->SetWindowState(wsNormal);
    EXPECT_FALSE(MainNRV->IsMDIChildMaximized());
    EXPECT_EQ(a->WindowState(), wsNormal);
    EXPECT_EQ(Of(b->FForm), Bounds(30, 30, 150, 100));
}

// Each shown child has an item "<Name>_NRVCHILDITEM" at the end of the
// window menu, captioned with its text and checked while it is active;
// clicking it shows (and un-minimises) every child of that name.
TEST_F(NorvaneMDI, TheWindowMenuListsEachChildAndItsClickShowsIt) {
    MakeMain(true);
    auto* own = new TMenuItem(Menu);
    own->SetCaption("&Tile");
    Window->Add(own);
    TkxNorvane* a = NewChild("A", Bounds(10, 10, 150, 100));
    TkxNorvane* b = NewChild("B", Bounds(30, 30, 150, 100));
    auto names = [&] {
        std::vector<String> out;
        for (Integer i = 0; i < Window->Count(); ++i) {
            TMenuItem* it = Window->Items(i);
            out.push_back(it->Name() + "|" + it->Caption() + (it->Checked() ? "|x" : ""));
        }
        return out;
    };
    EXPECT_EQ(names(), (std::vector<String>{"|&Tile", "A_NRVCHILDITEM|A", "B_NRVCHILDITEM|B|x"}));
    b->FForm->SetCaption("Report");
    SendMessage(Main->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->FForm->WindowHandle()), 0);
    EXPECT_EQ(names(), (std::vector<String>{"|&Tile", "A_NRVCHILDITEM|A|x", "B_NRVCHILDITEM|Report"}));

    // Two children of one name (made by different owners) share the name.
    auto* other = new TComponent(nullptr);
    TkxNorvane* b2 = NewChild("B", Bounds(50, 50, 150, 100), other);
    b->SetWindowState(wsMinimized);
    b2->SetWindowState(wsMinimized);
    SendMessage(Main->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->FForm->WindowHandle()), 0);
    Window->Items(2)->Click();
    PumpUntilIdle();
    EXPECT_EQ(b->WindowState(), wsNormal);
    EXPECT_EQ(b2->WindowState(), wsNormal);
    EXPECT_TRUE(Main->ActiveMDIChild() == b->FForm || Main->ActiveMDIChild() == b2->FForm);

    // A freed child's item goes with it.
    delete other;
    PumpUntilIdle();
    delete a->FForm;
    PumpUntilIdle();
    EXPECT_EQ(names(), (std::vector<String>{"|&Tile", "B_NRVCHILDITEM|Report|x"}));
    // The tabs bar hears nothing without one; a refusing child is still listed.
    EXPECT_EQ(Window->Count(), 2);
}

// The bars that show the children hear of them through the skinner: the
// main menu bar of a maximised child coming and going, the tabs bar of each
// shown child unless the child refuses, which keeps it in the window menu.
class TFakeMenuBar : public TComponent, public IkxMDIMenuBar {
public:
    using TComponent::TComponent;
    std::vector<String> Log;
    void MDIChildMaximize() override { Log.push_back("maximize"); }
    void MDIChildRestore() override { Log.push_back("restore"); }
    bool HoldsChildMenu() const override { return true; }
    void UpDateItems() override { Log.push_back("items"); }
};

class TFakeTabsBar : public TComponent, public IkxMDITabsBar {
public:
    using TComponent::TComponent;
    std::vector<String> Log;
    void AddTab(TForm* Child) override { Log.push_back("add " + Child->Name()); }
    void DeleteTab(TForm* Child) override { Log.push_back("delete " + Child->Name()); }
    void CheckActive() override { Log.push_back("active"); }
    void RefreshTab(TForm* Child) override { Log.push_back("refresh " + Child->Name()); }
};

TEST_F(NorvaneMDI, TheMenuBarAndTabsBarHearOfTheChildrenAndARefusingChildStaysInTheWindowMenu) {
    MakeMain(true);
    auto* menuBar = new TFakeMenuBar(Main);
    auto* tabs = new TFakeTabsBar(Main);
    MainNRV->SetMainMenuBar(menuBar);
    MainNRV->SetMDITabsBar(tabs);
    auto* c = NewMDIChildForm(Bounds(10, 10, 150, 100));
    c->SetName("Refusing");
    auto* refusing = new TkxNorvane(c);
    refusing->OnAcceptToMDITabsBar = [](bool& Accept) { Accept = false; };
    c->Show();
    PumpUntilIdle();
    TkxNorvane* a = NewChild("A", Bounds(30, 30, 150, 100));
    auto count = [](const std::vector<String>& Log, const String& What) {
        return std::count(Log.begin(), Log.end(), What);
    };
    EXPECT_EQ(count(tabs->Log, "add Refusing"), 0);
    EXPECT_EQ(count(tabs->Log, "add A"), 1);
    EXPECT_EQ(Window->Count(), 2); // both in the window menu
    EXPECT_GT(count(tabs->Log, "active"), 0);
    EXPECT_GT(count(menuBar->Log, "items"), 0);
    a->FForm->SetCaption("Renamed");
    EXPECT_EQ(count(tabs->Log, "refresh A"), 1);

    menuBar->Log.clear();
    a->SetWindowState(wsMaximized);
    EXPECT_EQ(count(menuBar->Log, "maximize"), 1);
    a->SetWindowState(wsNormal);
    EXPECT_EQ(count(menuBar->Log, "restore"), 2); // the check and the restore of all
    delete a->FForm;
    PumpUntilIdle();
    EXPECT_EQ(count(tabs->Log, "delete A"), 1); // a freed child is hidden first
    MainNRV->SetMainMenuBar(nullptr);
    MainNRV->SetMDITabsBar(nullptr);
}

// A maximised child keeps filling the work area when the main form is
// sized; CloseAll closes every child, the last first, and children that
// free themselves on closing leave cleanly.
TEST_F(NorvaneMDI, MaximisedChildrenFollowTheWorkAreaAndCloseAllClosesFromTheLast) {
    MakeMain();
    TkxNorvane* a = NewChild("A", Bounds(10, 10, 150, 100));
    TkxNorvane* b = NewChild("B", Bounds(30, 30, 150, 100));
    b->SetWindowState(wsMaximized);
    Main->SetBounds(0, 0, 500, 400);
    PumpUntilIdle();
    const TRect wa = MainNRV->GetMDIWorkArea();
    EXPECT_EQ(RectWidth(wa), Main->ClientRect().Right);
    for (TkxNorvane* n : {a, b}) EXPECT_EQ(Of(n->FForm), Bounds(0, 0, RectWidth(wa), RectHeight(wa)));
    std::vector<String> closed;
    for (TkxNorvane* n : {a, b})
        n->FForm->OnClose = [&closed, n](TObject*, TCloseAction& Action) {
            closed.push_back(n->FForm->Name());
            Action = caFree;
        };
    const std::vector<String> frontToBack{Children()[0]->Name(), Children()[1]->Name()};
    MainNRV->CloseAll();
    PumpUntilIdle();
    EXPECT_EQ(closed, (std::vector<String>{frontToBack[1], frontToBack[0]}));
    EXPECT_EQ(Main->MDIChildCount(), 0);
    EXPECT_FALSE(MainNRV->IsMDIChildMaximized());
}

// Minimised children become caption tiles at their skinners' minimise
// places; without the MDI scroll bars a resize of the work area puts a
// moved tile back in its place.
TEST_F(NorvaneMDI, MinimiseAllMakesTilesThatTheArrangementKeepsInPlace) {
    MakeMain();
    TkxNorvane* a = NewChild("A", Bounds(10, 10, 150, 100));
    TkxNorvane* b = NewChild("B", Bounds(30, 30, 150, 100));
    MainNRV->MinimizeAll();
    PumpUntilIdle();
    for (TkxNorvane* n : {a, b}) {
        EXPECT_EQ(n->WindowState(), wsMinimized);
        EXPECT_EQ(n->FForm->Width(), n->GetMinWidth());
        EXPECT_EQ(n->FForm->Height(), n->GetMinHeight());
    }
    // Two tiles never share a place.
    EXPECT_NE(Point(a->FForm->Left(), a->FForm->Top()), Point(b->FForm->Left(), b->FForm->Top()));
    const TPoint place = b->GetMinimizeCoord();
    MainNRV->SetShowMDIScrollBars(false);
    b->FForm->SetBounds(200, 5, b->FForm->Width(), b->FForm->Height());
    MainNRV->ResizeMDIChilds();
    EXPECT_EQ(Point(b->FForm->Left(), b->FForm->Top()), b->GetMinimizeCoord());
    EXPECT_EQ(b->GetMinimizeCoord(), place);
    // Restoring all gives the children their bounds back.
    MainNRV->RestoreAll();
    EXPECT_EQ(Of(a->FForm), Bounds(10, 10, 150, 100));
    EXPECT_EQ(Of(b->FForm), Bounds(30, 30, 150, 100));
}

// A child moved partly out of the work area brings the skinned horizontal
// bar, its position the hidden width; the bar's arrow moves every child by
// 10 pixels.
TEST_F(NorvaneMDI, ChildrenOutsideTheWorkAreaBringTheSkinnedBarsThatScrollThem) {
    MakeMain();
    TkxNorvane* a = NewChild("A", Bounds(10, 10, 150, 100));
    TkxNorvane* b = NewChild("B", Bounds(200, 40, 150, 100));
    TkxSkinScrollBar* hb = MainNRV->GetMDIHScrollBar();
    TkxSkinScrollBar* vb = MainNRV->GetMDIVScrollBar();
    ASSERT_NE(hb, nullptr);
    ASSERT_NE(vb, nullptr);
    EXPECT_FALSE(hb->Visible());
    EXPECT_FALSE(vb->Visible());
    const TRect wa = MainNRV->GetMDIWorkArea();
    a->FForm->SetLeft(-50);
    PumpUntilIdle();
    ASSERT_TRUE(hb->Visible());
    EXPECT_FALSE(vb->Visible());
    EXPECT_EQ(hb->Position(), 50);
    EXPECT_EQ(hb->Min(), 0);
    EXPECT_EQ(hb->Max(), RectWidth(wa) + 50 - 1); // the work area's width is the largest right edge
    EXPECT_EQ(hb->PageSize(), RectWidth(wa));
    EXPECT_EQ(hb->LargeChange(), RectWidth(wa));
    EXPECT_EQ(Bounds(hb->Left(), hb->Top(), hb->Width(), hb->Height()),
              Bounds(wa.Left, wa.Bottom - 17, RectWidth(wa), 17));
    // At the far end (the hidden width): the increase arrow cannot go on;
    // the decrease arrow brings the hidden part 10 pixels into view.
    ASSERT_TRUE(hb->OnUpButtonClick);
    hb->OnUpButtonClick(hb);
    EXPECT_EQ(hb->Position(), 50);
    EXPECT_EQ(a->FForm->Left(), -50);
    hb->OnDownButtonClick(hb);
    EXPECT_EQ(hb->Position(), 40);
    EXPECT_EQ(a->FForm->Left(), -40);
    EXPECT_EQ(b->FForm->Left(), 210);
    hb->OnUpButtonClick(hb);
    EXPECT_EQ(hb->Position(), 50);
    EXPECT_EQ(a->FForm->Left(), -50);
    EXPECT_EQ(b->FForm->Left(), 200);
    // Back inside: the bar goes.
    a->FForm->SetLeft(0);
    b->FForm->SetLeft(10);
    PumpUntilIdle();
    EXPECT_FALSE(hb->Visible());
    // Too low as well: both bars, the vertical one ending above the other.
    b->FForm->SetBounds(RectWidth(wa) - 20, RectHeight(wa) - 20, 150, 100);
    PumpUntilIdle();
    ASSERT_TRUE(hb->Visible());
    ASSERT_TRUE(vb->Visible());
    EXPECT_TRUE(hb->Both());
    EXPECT_EQ(Bounds(vb->Left(), vb->Top(), vb->Width(), vb->Height()),
              Bounds(wa.Right - 17, wa.Top, 17, RectHeight(wa) - 17));
    EXPECT_EQ(vb->PageSize(), RectHeight(wa) - 17);
    EXPECT_EQ(vb->Max(), RectHeight(wa) - 20 + 100 - 1);
    // A maximised child hides them.
    a->SetWindowState(wsMaximized);
    EXPECT_FALSE(hb->Visible());
    EXPECT_FALSE(vb->Visible());
    // And without ShowMDIScrollBars they never show.
    a->SetWindowState(wsNormal);
    EXPECT_TRUE(hb->Visible());
    MainNRV->SetShowMDIScrollBars(false);
    MainNRV->GetMDIScrollInfo(true);
    EXPECT_FALSE(hb->Visible());
}

// The client window's procedure: in front of the client's own, painting
// the background and keeping the client frameless; a skinnable-form switch
// puts a fresh link in front, and the skinner's end leaves the client
// working.
TEST_F(NorvaneMDI, TheClientsProcedureIsHookedInFrontAndReHookedOnASkinChange) {
    MakeMain();
    HWND client = Main->ClientHandle();
    EXPECT_EQ(SendMessage(client, WM_NCACTIVATE, 0, 0), 1);
    // The erase paints the default MDI background.
    HDC dc = GetDC(client);
    SetPixel(dc, 2, 2, RGB(1, 2, 3));
    SendMessage(client, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(GetPixel(dc, 2, 2), ColorToRGB(clAppWorkSpace));
    ReleaseDC(client, dc);

    // A later subclassing sees what the skinner passes on.
    int later = 0;
    TWindowSubclass probe;
    probe.Install(client, [&](TMessage& m) {
        if (m.Msg == WM_NCPAINT) ++later;
        probe.CallPrevious(m);
    });
    SendMessage(client, WM_NCPAINT, 1, 0);
    EXPECT_EQ(later, 1); // the probe runs in front of the skinner
    MainNRV->SetSkinnableForm(true);
    EXPECT_TRUE(MainNRV->GetClientHook().IsCurrent());
    EXPECT_FALSE(probe.IsCurrent());
    later = 0;
    SendMessage(client, WM_NCPAINT, 1, 0);
    EXPECT_EQ(later, 0); // the skinner is in front again and keeps it
    TkxNorvane* a = NewChild("A", Bounds(10, 10, 150, 100));
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), a->FForm->WindowHandle());
    EXPECT_EQ(Main->ActiveMDIChild(), a->FForm);
    probe.Remove();
}

TEST_F(NorvaneMDI, AControlOnTheMainFormHasTheClientWindowBehindIt) {
    MakeMain();
    Main->SetColor(clLime);
    auto* bar = new TWinControl(Main);
    bar->SetParent(Main);
    bar->SetBounds(10, 10, 40, 30);
    PumpUntilIdle();
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(40, 30);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, 40, 30));
    GetParentImage(bar, b.Canvas());
    // The unskinned client erases in the workspace colour, not the form's.
    ASSERT_NE(ColorToRGB(clAppWorkSpace), ColorToRGB(clLime));
    for (Integer y = 0; y < 30; ++y)
        for (Integer x = 0; x < 40; ++x) ASSERT_EQ(b.Canvas()->Pixels(x, y), ColorToRGB(clAppWorkSpace)) << x << "," << y;
}

// Under the skinner an MDI main form or child keeps the caption style from
// Windows Vista on and has none before, also when the skinner comes to a
// form whose window exists but is hidden.
class NorvaneMDICaption : public NorvaneMDI, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        SetWindowsVersion(10, 0, 19045);
        NorvaneMDI::TearDown();
    }
    static bool Caption(TWinControl* W) { return (GetWindowLongPtr(W->Handle(), GWL_STYLE) & WS_CAPTION) != 0; }
};

TEST_P(NorvaneMDICaption, TheSkinnersWindowOfAnMDIFormHasACaptionStyleOnlyFromVistaOn) {
    const bool vista = GetParam();
    if (vista) SetWindowsVersion(6, 0, 6000);
    else SetWindowsVersion(5, 1, 2600);
    Main = NewMDIMainForm();
    Main->HandleNeeded();
    ASSERT_TRUE(Caption(Main));
    MainNRV = new TkxNorvane(Main);
    EXPECT_EQ(Caption(Main), vista) << "the main form";
    Main->Show();
    PumpUntilIdle();
    EXPECT_EQ(Caption(Main), vista) << "the main form shown";
    // A shown child, skinned afterwards.
    auto* c = NewMDIChildForm(Rect(10, 10, 200, 150));
    c->Show();
    PumpUntilIdle();
    ASSERT_TRUE(Caption(c));
    new TkxNorvane(c);
    EXPECT_EQ(Caption(c), vista) << "the child";
}

INSTANTIATE_TEST_SUITE_P(Versions, NorvaneMDICaption, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& I) { return I.param ? "Vista" : "XP"; });

} // namespace
} // namespace kx::test
