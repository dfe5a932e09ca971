// The gallery's MDI window, headless: opened by its button, its skinned
// documents tiled, cascaded, maximised into the window and pushed out so
// that the skinned scroll bars come, in both of the library's skins.
#include "GalleryFixture.h"
#include "controls/SkinCtrls.h"
#include "tools/demo/GalleryMDI.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoMDITest : public GalleryFixture {
protected:
    void ClickOn(TControl* C) {
        const TPoint p = Centre(ScreenRectOf(C));
        Click(p.X, p.Y);
        Advance(kGallerySettleMs);
    }
    static TRect Of(TForm* F) { return Bounds(F->Left(), F->Top(), F->Width(), F->Height()); }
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
        const TGallerySkin skin = GetParam();
        TGalleryForm* gallery = Open(1280, 1024);
        // The gallery's own skin switch, as a user chooses it.
        ClickOn(gallery->Find(skin == gsLight ? "SkinLight" : "SkinDark"));
        ASSERT_EQ(gallery->CurrentSkin(), skin);
        TMDIWindow* w = OpenMDIWindow(gallery);
        Advance(kGallerySettleMs);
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

        // The strip at the top is left out of the work area.
        const TRect wa = w->Skinner->GetMDIWorkArea();
        EXPECT_EQ(wa.Top, w->TileButton->Parent()->Height());
        const Integer W = RectWidth(wa), H = RectHeight(wa);

        // Three documents tile into one column, the first at the top.
        ClickOn(w->TileButton);
        for (Integer i = 0; i < 3; ++i) {
            TForm* d = w->MDIChildren(i);
            EXPECT_EQ(Of(d), Bounds(0, H - (3 - i) * (H / 3), W, H / 3)) << d->Name();
        }

        // Cascaded a caption's height apart, the rearmost at the top left.
        ClickOn(w->CascadeButton);
        const Integer step = std::max<Integer>(w->Skinner->NewClRect.Top, 1);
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
        TkxSkinScrollBar* hb = w->Skinner->FMDIHScrollBar;
        TkxSkinScrollBar* vb = w->Skinner->FMDIVScrollBar;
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

INSTANTIATE_TEST_SUITE_P(BothSkins, DemoMDISkins, testing::Values(gsLight, gsDark),
                         [](const auto& info) { return std::string(info.param == gsLight ? "Light" : "Dark"); });

} // namespace
} // namespace kx::test
