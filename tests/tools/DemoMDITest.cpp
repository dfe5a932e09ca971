// The gallery's MDI window, headless: opened by its button, its skinned
// documents tiled, cascaded, maximised into the window and pushed out so
// that the skinned scroll bars come, and its tabs bar following them, in
// both of the library's skins.
#include "GalleryFixture.h"
#include "controls/SkinCtrls.h"
#include "forms/NorvaneMDITabs.h"
#include "menus/SkinMenuEngine.h"
#include "tools/demo/GalleryMDI.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoMDITest : public GalleryFixture {
protected:
    DemoMDITest() { page_ = gpMenus; }
    void ClickOn(TControl* C) {
        const TPoint p = Centre(ScreenRectOf(C));
        Click(p.X, p.Y);
        Advance(kGallerySettleMs);
    }
    static TRect Of(TForm* F) { return Bounds(F->Left(), F->Top(), F->Width(), F->Height()); }
    // The skin's "tab" record, which the tabs bar takes its height from:
    // the tab's own height and the page-frame strip under the tabs.
    static TkxDataSkinTabControl* TabRecord(TkxSkinData* SD) {
        const Integer i = SD->GetControlIndex("tab");
        if (i < 0) return nullptr;
        return dynamic_cast<TkxDataSkinTabControl*>(SD->CtrlList[size_t(i)].get());
    }
    TMDIWindow* OpenIn(TGallerySkin Skin) {
        TGalleryForm* gallery = Open(1280, 1024);
        // The gallery's own skin switch, as a user chooses it.
        ClickOn(gallery->Find(Skin == gsLight ? "SkinLight" : "SkinDark"));
        EXPECT_EQ(gallery->CurrentSkin(), Skin);
        TMDIWindow* w = OpenMDIWindow(gallery);
        Advance(kGallerySettleMs);
        return w;
    }
    // A point of tab I on the screen, Dx from its left edge, at half height.
    TPoint OnTab(TkxSkinMDITabsBar* Bar, Integer I, Integer Dx) const {
        const TRect r = Bar->ObjectList.at(size_t(I))->ObjectRect;
        return Bar->ClientToScreen({r.Left + Dx, (r.Top + r.Bottom) / 2});
    }
    static std::vector<String> Captions(TkxSkinMDITabsBar* Bar) {
        std::vector<String> out;
        for (auto& t : Bar->ObjectList) out.push_back(t->Child->Caption());
        return out;
    }
};

// Each skin on a desktop of its own.
class DemoMDISkins : public DemoMDITest, public testing::WithParamInterface<TGallerySkin> {};

TEST_F(DemoMDITest, TheGallerysButtonOpensTheWindowAndClosingItGivesTheGalleryItsPlaceBack) {
    TGalleryForm* gallery = Open(1280, 1536);
    TControl* open = gallery->Find("MDIOpen");
    ASSERT_NE(open, nullptr);
    ASSERT_LE(ScreenRectOf(open).Bottom, 1536) << "the button is off the screen";
    ClickOn(open);
    TMDIWindow* w = OpenedMDIWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Application()->MainForm(), w);
    EXPECT_EQ(w->MDIChildCount(), 3);
    w->Close();
    PumpUntilIdle();
    EXPECT_EQ(OpenedMDIWindow(), nullptr);
    EXPECT_EQ(Application()->MainForm(), gallery);
    // Opened again it comes back as it was.
    ClickOn(open);
    EXPECT_EQ(OpenedMDIWindow(), w);
    EXPECT_EQ(Application()->MainForm(), w);
    EXPECT_EQ(w->MDIChildCount(), 3);
    // Freed, it takes its documents with it and leaves the gallery working.
    w->Close();
    PumpUntilIdle();
    delete w;
    PumpUntilIdle();
    EXPECT_EQ(OpenedMDIWindow(), nullptr);
    Click(Centre(ScreenRectOf(open)).X, Centre(ScreenRectOf(open)).Y);
    Advance(kGallerySettleMs);
    ASSERT_NE(OpenedMDIWindow(), nullptr);
}

TEST_P(DemoMDISkins, TheDocumentsTileCascadeMaximiseIntoTheWindowAndScroll) {
    {
        TMDIWindow* w = OpenIn(GetParam());
        TGalleryForm* gallery = w->Gallery;
        ASSERT_EQ(w->MDIChildCount(), 3);
        for (TForm* d : w->Documents) {
            TkxNorvane* n = GetNorvaneComponent(d);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->SkinData(), gallery->Skin());
        }
        // The frame's "Window" menu: the arrangements, then the documents,
        // the active one checked; an item activates its document.
        TMenuItem* menu = w->WindowMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->Count(), 7);
        for (Integer i = 0; i < 3; ++i) {
            TMenuItem* item = menu->Items(4 + i);
            EXPECT_EQ(item->Name(), "MDIDocument" + std::to_string(i + 1) + "_NRVCHILDITEM");
            EXPECT_EQ(item->Caption(), "Document " + std::to_string(i + 1));
            EXPECT_EQ(item->Checked(), i == 2);
        }
        menu->Items(4)->Click();
        PumpUntilIdle();
        EXPECT_EQ(w->ActiveMDIChild(), w->Documents.front());
        EXPECT_TRUE(menu->Items(4)->Checked());
        EXPECT_FALSE(menu->Items(6)->Checked());

        // The strip and the tabs bar under it are left out of the work
        // area: the bar is as high as the record's tab and its frame strip.
        TkxDataSkinTabControl* tab = TabRecord(gallery->Skin());
        ASSERT_NE(tab, nullptr);
        const TRect wa = w->Skinner->GetMDIWorkArea();
        EXPECT_EQ(wa.Top, w->TileButton->Parent()->Height() + RectHeight(tab->TabRect) + tab->ClRect.Top);
        EXPECT_EQ(wa.Left, 0);
        EXPECT_EQ(RectWidth(wa), RectWidth(w->ClientRect()));
        EXPECT_EQ(wa.Bottom, RectHeight(w->ClientRect()));
        const Integer W = RectWidth(wa), H = RectHeight(wa);

        // Three documents tile into one column, the first at the top.
        ClickOn(w->TileButton);
        for (Integer i = 0; i < 3; ++i) {
            TForm* d = w->MDIChildren(i);
            EXPECT_EQ(Of(d), Bounds(0, H - (3 - i) * (H / 3), W, H / 3)) << d->Name();
        }

        // Cascaded a caption's height apart, the rearmost at the top left.
        ClickOn(w->CascadeButton);
        const Integer step = std::max<Integer>(w->Skinner->NewClRect().Top, 1);
        for (Integer i = 0; i < 3; ++i) {
            TForm* d = w->MDIChildren(i);
            EXPECT_EQ(d->Left(), (2 - i) * step) << d->Name();
            EXPECT_EQ(d->Top(), (2 - i) * step) << d->Name();
        }

        // Maximised into the window: every document fills the work area
        // without a frame; the button again restores them.
        ClickOn(w->MaximizeButton);
        EXPECT_TRUE(w->Skinner->IsMDIChildMaximized());
        for (TForm* d : w->Documents) {
            EXPECT_EQ(GetNorvaneComponent(d)->WindowState(), wsMaximized);
            EXPECT_EQ(Of(d), Bounds(0, 0, W, H));
            RECT c{};
            GetClientRect(d->WindowHandle(), &c);
            EXPECT_EQ(TRect(c), Bounds(0, 0, W, H));
        }
        ClickOn(w->MaximizeButton);
        EXPECT_FALSE(w->Skinner->IsMDIChildMaximized());
        for (Integer i = 0; i < 3; ++i) EXPECT_EQ(w->MDIChildren(i)->Left(), (2 - i) * step);

        // Pushed half out at the bottom left: both skinned bars, the
        // horizontal one's position the hidden width.
        ClickOn(w->ScrollButton);
        TkxSkinScrollBar* hb = w->Skinner->GetMDIHScrollBar();
        TkxSkinScrollBar* vb = w->Skinner->GetMDIVScrollBar();
        ASSERT_TRUE(hb->Visible());
        ASSERT_TRUE(vb->Visible());
        TForm* pushed = w->Documents.front();
        EXPECT_EQ(hb->Position(), pushed->Width() / 2);
        EXPECT_EQ(hb->SkinData(), gallery->Skin());
        EXPECT_EQ(ScreenRectOf(hb).Bottom, ScreenRectOf(w->TileButton->Parent()).Top + RectHeight(w->ClientRect()));
        // The bar's decrease arrow, pressed where it shows, brings the
        // hidden part 10 pixels into view.
        hb->CalcRects();
        const TRect arrow = hb->Buttons[2].R;
        const TPoint at = hb->ClientToScreen({(arrow.Left + arrow.Right) / 2, (arrow.Top + arrow.Bottom) / 2});
        const Integer before = pushed->Left();
        Click(at.X, at.Y);
        Advance(50);
        EXPECT_EQ(pushed->Left(), before + 10);
    }
}

// The tabs bar under the strip: a tab per document in the order they came,
// laid out from the list button on; a click on a tab activates its
// document, its close button closes it, the add button makes a new one and
// the list button's menu lists them all and activates the one chosen.
TEST_P(DemoMDISkins, TheTabsBarFollowsTheDocumentsAndItsButtonsWork) {
    TMDIWindow* w = OpenIn(GetParam());
    TGalleryForm* gallery = w->Gallery;
    TkxSkinMDITabsBar* bar = w->TabsBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->SkinData(), gallery->Skin());
    EXPECT_EQ(w->Skinner->MDITabsBar(), bar);
    EXPECT_EQ(bar->Norvane(), w->Skinner);
    TkxDataSkinTabControl* rec = TabRecord(gallery->Skin());
    ASSERT_NE(rec, nullptr);
    const Integer tabH = RectHeight(rec->TabRect);
    const TRect strip = ScreenRectOf(w->TileButton->Parent());
    EXPECT_EQ(ScreenRectOf(bar), Bounds(strip.Left, strip.Bottom, RectWidth(w->ClientRect()), tabH + rec->ClRect.Top));

    ASSERT_EQ(Captions(bar), (std::vector<String>{"Document 1", "Document 2", "Document 3"}));
    // Three tabs fit at their widest (100) after the 15-pixel list button,
    // with the add button's 19 pixels kept free at the right.
    ASSERT_GE(bar->Width() - 19 - 15, 300);
    bar->CalcObjectRects();
    for (Integer i = 0; i < 3; ++i) {
        EXPECT_EQ(bar->ObjectList[size_t(i)]->ObjectRect, Rect(15 + 100 * i, 0, 115 + 100 * i, tabH)) << i;
        EXPECT_EQ(bar->ObjectList[size_t(i)]->Active, i == 2) << "the last shown is active";
    }
    EXPECT_EQ(bar->FAddButtonRect, Bounds(317, bar->Height() / 2 - 8, 14, 14));

    // A click on the first tab (left of its close button) activates it.
    const TPoint first = OnTab(bar, 0, 20);
    Click(first.X, first.Y);
    Advance(kGallerySettleMs);
    EXPECT_EQ(w->ActiveMDIChild(), w->Documents.front());
    EXPECT_TRUE(bar->ObjectList[0]->Active);
    EXPECT_FALSE(bar->ObjectList[2]->Active);
    // A right click on a tab opens its document's skinned system menu.
    const TPoint third = OnTab(bar, 2, 20);
    Click(third.X, third.Y, ibRight);
    Advance(kGallerySettleMs);
    TkxSkinMenu* engine = w->Skinner->SkinMenu;
    ASSERT_EQ(engine->LevelCount(), 1);
    ASSERT_GT(engine->DeepestLevel()->ItemCount(), 0);
    EXPECT_EQ(engine->DeepestLevel()->Item(0)->MenuItem->Parent(),
              GetNorvaneComponent(w->Documents.back())->GetSysMenu()->Items());
    engine->Hide();
    PumpUntilIdle();

    // The second tab's close button closes "Document 2" for good: its tab
    // and its window-menu item go, the others stay in order.
    TkxMDITab* second = bar->ObjectList[1].get();
    const TRect b = second->ButtonRect;
    ASSERT_EQ(RectWidth(b), bar->FCloseSize);
    const TPoint close = bar->ClientToScreen(
        {second->ObjectRect.Left + (b.Left + b.Right) / 2, second->ObjectRect.Top + (b.Top + b.Bottom) / 2});
    Move(close.X, close.Y);
    Advance(60);
    Click(close.X, close.Y);
    Advance(kGallerySettleMs);
    PumpUntilIdle();
    EXPECT_EQ(w->MDIChildCount(), 2);
    EXPECT_EQ(w->Documents.size(), 2u);
    EXPECT_EQ(Captions(bar), (std::vector<String>{"Document 1", "Document 3"}));
    EXPECT_EQ(w->WindowMenu()->Count(), 4 + 2);

    // The add button (right of the last tab) makes "Document 4", active.
    bar->CalcObjectRects();
    const TRect a = bar->FAddButtonRect;
    EXPECT_EQ(a.Left, 15 + 2 * 100 + 2);
    const TPoint add = bar->ClientToScreen({(a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2});
    Move(add.X, add.Y);
    Advance(60);
    Click(add.X, add.Y);
    Advance(kGallerySettleMs);
    ASSERT_EQ(w->MDIChildCount(), 3);
    EXPECT_EQ(Captions(bar), (std::vector<String>{"Document 1", "Document 3", "Document 4"}));
    EXPECT_EQ(w->ActiveMDIChild()->Caption(), "Document 4");
    EXPECT_TRUE(bar->ObjectList[2]->Active);
    TkxNorvane* n4 = GetNorvaneComponent(w->ActiveMDIChild());
    ASSERT_NE(n4, nullptr);
    EXPECT_EQ(n4->SkinData(), gallery->Skin());

    // The list button opens the skinned list of every document, the
    // active one checked; choosing one activates it.
    ASSERT_NE(bar->FListButton, nullptr);
    EXPECT_EQ(ScreenRectOf(bar->FListButton).Left, ScreenRectOf(bar).Left);
    ClickOn(bar->FListButton);
    ASSERT_EQ(engine->LevelCount(), 1);
    TkxSkinPopupWindow* level = engine->DeepestLevel();
    ASSERT_EQ(level->ItemCount(), 3);
    for (Integer i = 0; i < 3; ++i) {
        TMenuItem* item = level->Item(i)->MenuItem;
        EXPECT_EQ(item->Caption(), bar->ObjectList[size_t(i)]->Child->Caption());
        EXPECT_EQ(item->Checked(), i == 2);
    }
    RECT lw{};
    GetWindowRect(level->WindowHandle(), &lw);
    const TRect r = level->Item(0)->ObjectRect;
    Click(lw.Left + (r.Left + r.Right) / 2, lw.Top + (r.Top + r.Bottom) / 2);
    Advance(kGallerySettleMs);
    EXPECT_EQ(engine->LevelCount(), 0);
    EXPECT_EQ(w->ActiveMDIChild(), w->Documents.front());
    EXPECT_TRUE(bar->ObjectList[0]->Active);

    // More documents than fit at the tabs' least width (70): the first
    // (W - 30) div 70 show, the rest are in the right list button's menu,
    // and choosing one there activates it.
    const Integer W = bar->Width() - 19;
    Integer count = 3;
    while ((W - 15) / count >= 70) {
        bar->CalcObjectRects();
        const TRect more = bar->FAddButtonRect;
        const TPoint at = bar->ClientToScreen({(more.Left + more.Right) / 2, (more.Top + more.Bottom) / 2});
        Move(at.X, at.Y);
        Advance(60);
        Click(at.X, at.Y);
        Advance(kGallerySettleMs);
        ASSERT_EQ(w->MDIChildCount(), ++count);
    }
    const Integer shown = (W - 30) / 70;
    ASSERT_LT(shown, count);
    ASSERT_NE(bar->FHideListButton, nullptr);
    EXPECT_EQ(ScreenRectOf(bar->FHideListButton).Right, ScreenRectOf(bar).Right);
    for (Integer i = 0; i < count; ++i)
        EXPECT_EQ(bar->ObjectList[size_t(i)]->Visible, i < shown) << i;
    // The first tab's document active, so that the chosen one changes it.
    const TPoint firstAgain = OnTab(bar, 0, 20);
    Click(firstAgain.X, firstAgain.Y);
    Advance(kGallerySettleMs);
    ClickOn(bar->FHideListButton);
    ASSERT_EQ(engine->LevelCount(), 1);
    level = engine->DeepestLevel();
    ASSERT_EQ(level->ItemCount(), count - shown);
    for (Integer i = 0; i < count - shown; ++i)
        EXPECT_EQ(level->Item(i)->MenuItem->Caption(), bar->ObjectList[size_t(shown + i)]->Child->Caption());
    TForm* hidden = dynamic_cast<TForm*>(bar->ObjectList[size_t(shown)]->Child);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(w->ActiveMDIChild(), hidden);
    GetWindowRect(level->WindowHandle(), &lw);
    const TRect h0 = level->Item(0)->ObjectRect;
    Click(lw.Left + (h0.Left + h0.Right) / 2, lw.Top + (h0.Top + h0.Bottom) / 2);
    Advance(kGallerySettleMs);
    EXPECT_EQ(engine->LevelCount(), 0);
    EXPECT_EQ(w->ActiveMDIChild(), hidden);

    // The gallery's other skin, chosen while the window is open: the bar
    // takes that skin's tab height and the work area follows it.
    ASSERT_TRUE(gallery->SwitchSkin(GetParam() == gsLight ? gsDark : gsLight));
    Advance(kGallerySettleMs);
    TkxDataSkinTabControl* other = TabRecord(gallery->Skin());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(bar->Height(), RectHeight(other->TabRect) + other->ClRect.Top);
    EXPECT_EQ(w->Skinner->GetMDIWorkArea().Top, w->TileButton->Parent()->Height() + bar->Height());
    EXPECT_EQ(bar->ObjectList.size(), size_t(count));
}

INSTANTIATE_TEST_SUITE_P(BothSkins, DemoMDISkins, testing::Values(gsLight, gsDark),
                         [](const auto& info) { return std::string(info.param == gsLight ? "Light" : "Dark"); });

} // namespace
} // namespace kx::test
