// Where the gallery's sections go: packed into the client area so that at
// the default size every one shows whole, in each of the library's skins,
// and at any size the frame stays the skin's own under sections that do not
// fit.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "boxcontrols/SkinTabs.h"
#include "forms/Norvane.h"
#include "skindata/SkinData.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoLayout : public GalleryFixture, public testing::WithParamInterface<TGallerySkin> {
protected:
    // The gallery's own skin switch, as a user chooses it.
    void Choose(TGalleryForm* Form, TGallerySkin Skin) {
        const TRect r = ScreenRectOf(Form, Skin == gsLight ? "SkinLight" : "SkinDark");
        Click(r.Left + 8, (r.Top + r.Bottom) / 2);
        PumpUntilIdle();
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        ASSERT_EQ(Form->CurrentSkin(), Skin);
    }
    static const char* Name(TGallerySkin Skin) { return Skin == gsLight ? "Light" : "Dark"; }
};

TEST(PackSections, EachTakesTheHighestThenLeftmostPlaceWhereItFits) {
    // Room 8 + 100 + 8 + 50 + 8 wide: the tall one, the short one beside it,
    // the next below the short one, one as wide as the room below both, one
    // too wide for the room on a row of its own below all, and a last one
    // below that.
    const std::vector<TSize> sizes{{100, 60}, {50, 20}, {50, 30}, {158, 10}, {300, 10}, {20, 20}};
    const std::vector<TRect> placed = PackSections(sizes, 174, 8);
    const TRect expected[] = {Bounds(8, 8, 100, 60),  Bounds(116, 8, 50, 20), Bounds(116, 36, 50, 30),
                              Bounds(8, 76, 158, 10), Bounds(8, 94, 300, 10), Bounds(8, 112, 20, 20)};
    ASSERT_EQ(placed.size(), std::size(expected));
    for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i], expected[i]) << i;
}

TEST(PackSections, ASmallSectionFillsTheHoleUnderAShortOneBesideATallOne) {
    // The hole under the short first section, beside the tall second one,
    // takes the third; the wide fourth goes below the tall one.
    const std::vector<TRect> placed = PackSections({{40, 10}, {40, 100}, {40, 40}, {90, 10}}, 106, 8);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[2], Bounds(8, 26, 40, 40));
    EXPECT_EQ(placed[3], Bounds(8, 116, 90, 10));
}

// Every section's title shows whole between the panel's margins, in the
// bold font it is painted in.
class DemoSectionTitles : public GalleryFixture {};

TEST_F(DemoSectionTitles, EachFitsItsSectionsWidth) {
    TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
    form->BuildAllPages();
    for (TSectionPanel* panel : form->SectionPanels()) {
        TBitmap m;
        m.SetSize(1, 1);
        m.Canvas()->Font()->Assign(panel->Font());
        m.Canvas()->Font()->SetStyle({fsBold});
        EXPECT_LE(m.Canvas()->TextWidth(panel->Title()), panel->Width() - 16) << panel->Title();
    }
}

// At the default size every section lies whole inside its page, apart from
// every other on that page, and so does every pop-up floating over its own
// section while its page shows: after a switch to either skin, whose
// frames differ.
TEST_P(DemoLayout, AtTheDefaultSizeEverySectionShowsWholeAndApartOnItsPage) {
    const TGallerySkin skin = GetParam();
    TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
    form->BuildAllPages();
    Choose(form, skin == gsLight ? gsDark : gsLight);
    const TRect other = form->ClientRect();
    Choose(form, skin);
    ASSERT_NE(form->ClientRect(), other) << "the skins' frames differ";
    const auto& panels = form->SectionPanels();
    const auto sections = GallerySections();
    ASSERT_EQ(panels.size(), sections.size());
    for (size_t i = 0; i < panels.size(); ++i) {
        TTabSheet* sheet = form->PageSheet(sections[i].Page);
        ASSERT_NE(sheet, nullptr) << panels[i]->Title();
        EXPECT_EQ(panels[i]->Parent(), sheet) << panels[i]->Title();
        form->ShowPage(sections[i].Page);
        PumpUntilIdle();
        const TRect room = sheet->ClientRect();
        const TRect r = panels[i]->BoundsRect();
        EXPECT_EQ(r.Intersected(room), r)
            << Name(skin) << ": \"" << panels[i]->Title() << "\" " << r.Left << "," << r.Top << " " << r.Right << ","
            << r.Bottom << " outside its page " << room.Right << "x" << room.Bottom;
        for (size_t j = i + 1; j < panels.size(); ++j) {
            if (panels[j]->Parent() != sheet) continue;
            const TRect o = panels[j]->BoundsRect();
            EXPECT_TRUE(r.Intersected(o).IsEmpty())
                << Name(skin) << ": \"" << panels[i]->Title() << "\" overlaps \"" << panels[j]->Title() << "\"";
        }
    }
    for (const auto& popup : form->Popups) {
        ASSERT_TRUE(form->ShowPage(popup.Page)) << popup.Control->Name();
        PumpUntilIdle();
        // A top-level window's bounds are on the screen.
        const TRect p = popup.Control->BoundsRect();
        int holders = 0;
        for (TSectionPanel* panel : panels)
            if (form->PageOf(panel) == popup.Page && p.Intersected(ScreenRectOf(panel)) == p) ++holders;
        EXPECT_EQ(holders, 1) << Name(skin) << ": " << popup.Control->Name() << " floats outside its section";
        EXPECT_TRUE(IsWindowVisible(popup.Control->Handle())) << popup.Control->Name();
        // Over another page it is hidden.
        for (TGalleryPage page : GalleryPagesShown(sections))
            if (page != popup.Page) {
                form->ShowPage(page);
                EXPECT_FALSE(IsWindowVisible(popup.Control->Handle())) << popup.Control->Name();
                break;
            }
    }
}

// A gallery too small for its sections: those that reach past the client
// area are cut at its edge, and the frame's bottom rows are the skin's
// form picture's, its tiled or stretched middle included, pixel for pixel.
TEST_P(DemoLayout, SectionsPastTheClientAreaLeaveTheBottomOfTheFrameTheSkins) {
    const TGallerySkin skin = GetParam();
    TGalleryForm* form = Open(1024, 330);
    form->BuildAllPages();
    Choose(form, skin == gsLight ? gsDark : gsLight);
    Choose(form, skin);
    const TkxNorvane& n = *form->Skinner;
    const TkxSkinData& sd = *form->Skin();
    TBitmap& pic = *sd.FPicture;
    const Integer w = form->Width(), h = form->Height(), pw = pic.Width(), ph = pic.Height();
    const Integer dx = w - pw, dy = h - ph;
    const Integer bottom = n.NewClRect().Bottom;
    bool past = false;
    for (TSectionPanel* panel : form->SectionPanels()) {
        const Integer room = panel->Parent()->ClientHeight();
        past = past || (form->PageOf(panel) == form->ShownPage() && panel->Top() < room && panel->Top() + panel->Height() > room);
    }
    ASSERT_TRUE(past) << "no section reaches past the client area";

    const TSnapshot s = SnapshotWindow(form->Handle());
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool shaped = GetWindowRgn(form->Handle(), region) != 0;
    int compared = 0, wrong = 0;
    for (Integer y = bottom; y < h; ++y) {
        const Integer py = y - dy;
        // The middle repeats the picture's run between the bottom corners
        // from the frame's left edge on, or stretches it over the middle,
        // each pixel the run's nearest to the pixel's centre.
        const Integer run = sd.RBPoint.X - sd.LBPoint.X, span = run + dx;
        ASSERT_GT(run, 0);
        auto source = [&](Integer x) { return COLORREF(pic.Canvas()->Pixels(x, py) & 0xFFFFFF); };
        auto middle = [&](Integer x) {
            if (!sd.BottomStretch) return source(sd.LBPoint.X + x % run);
            const Integer j = x - sd.LBPoint.X;
            return source(sd.LBPoint.X + Integer(((2 * int64_t(j) + 1) * run - 1) / (2 * int64_t(span))));
        };
        for (Integer x = 0; x < w; ++x) {
            if (shaped && !PtInRegion(region, x, y)) continue;
            if (onObject(form, Point(x, y))) continue;
            const COLORREF seen = s.ColorAt(x, y);
            const COLORREF expected = x < sd.LBPoint.X        ? source(x)
                                      : x >= sd.RBPoint.X + dx ? source(x - dx)
                                                               : middle(x);
            ++compared;
            if (seen != expected && ++wrong < 5)
                ADD_FAILURE() << Name(skin) << ": window " << x << "," << y << " is " << std::hex << seen
                              << ", the skin's " << expected;
        }
    }
    DeleteObject(region);
    EXPECT_GT(compared, w * (h - bottom) / 2);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(BothSkins, DemoLayout, testing::Values(gsLight, gsDark),
                         [](const auto& info) { return std::string(info.param == gsLight ? "Light" : "Dark"); });

} // namespace
} // namespace kx::test
