// The gallery's section of the office combo boxes and views: in each of the
// gallery's skins the skinned controls take their records and the built-in
// ones keep their own look; a click opens a combo's list and a click on an
// item of it chooses that item, headless and in the X11 window alike.
#include <gtest/gtest.h>

#include "DemoWindowFixture.h"
#include "GalleryFixture.h"
#include "excontrols/SkinExCtrls.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoOfficeViews : public GalleryFixture {
protected:
    // Find below can only return controls of a page that has been built, and the gallery builds a
    // page when it is first shown, so the page is set before any test calls Open.
    DemoOfficeViews() { page_ = gpOffice; }
};

TEST_F(DemoOfficeViews, TheOfficeCombosStandInBothSkinsAndAClickOnTheirListChoosesAnItem) {
    TGalleryForm* form = Open(TGalleryOptions{}.Width, 800);
    // The cast gives null for a missing control and for one of another type alike, so the asserts
    // below catch both before the pointers are used.
    auto* combo = dynamic_cast<TkxSkinOfficeComboBox*>(form->Find("SkinOfficeCombo"));
    auto* plain = dynamic_cast<TkxSkinOfficeComboBox*>(form->Find("BuiltInOfficeCombo"));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(plain, nullptr);
    for (const char* name : {"SkinOfficeToolCombo", "SkinOfficeComboOff", "BuiltInOfficeToolCombo",
                             "BuiltInOfficeComboOff"})
        EXPECT_NE(form->Find(name), nullptr) << name;
    for (TGallerySkin s : {gsDark, gsLight}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(form->SwitchSkin(s));
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        EXPECT_EQ(combo->SkinIndex(), form->Skin()->GetControlIndex("combobox"));
        // The comparison above would also hold if both sides were -1, the index the built-in combo
        // reports, so this rules that out.
        EXPECT_NE(combo->SkinIndex(), -1);
        EXPECT_EQ(plain->SkinIndex(), -1);
        EXPECT_EQ(combo->ListBox()->SkinData(), form->Skin());
        auto* row = dynamic_cast<TkxSkinHorzListBox*>(form->Find("SkinHorzList"));
        auto* plainRow = dynamic_cast<TkxSkinHorzListBox*>(form->Find("BuiltInHorzList"));
        ASSERT_NE(row, nullptr);
        ASSERT_NE(plainRow, nullptr);
        EXPECT_EQ(row->SkinIndex(), form->Skin()->GetControlIndex("listbox"));
        EXPECT_EQ(plainRow->SkinIndex(), -1);
        EXPECT_NE(row->ScrollBar, nullptr) << "the row overflows";
        // Nothing in the loop chooses an item in the row, the grid or the link bar, so their
        // indexes must come through both skin switches unchanged.
        EXPECT_EQ(row->ItemIndex(), 1);
        auto* grid = dynamic_cast<TkxSkinGridView*>(form->Find("SkinGridView"));
        auto* plainGrid = dynamic_cast<TkxSkinGridView*>(form->Find("BuiltInGridView"));
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(plainGrid, nullptr);
        EXPECT_EQ(grid->SkinIndex(), form->Skin()->GetControlIndex("listbox"));
        EXPECT_EQ(plainGrid->SkinIndex(), -1);
        EXPECT_EQ(grid->ItemIndex(), 2);
        auto* bar = dynamic_cast<TkxSkinLinkBar*>(form->Find("SkinLinkBar"));
        auto* plainBar = dynamic_cast<TkxSkinLinkBar*>(form->Find("BuiltInLinkBar"));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(plainBar, nullptr);
        EXPECT_EQ(bar->SkinIndex(), form->Skin()->GetControlIndex("listbox"));
        EXPECT_EQ(plainBar->SkinIndex(), -1);
        EXPECT_EQ(bar->ItemIndex(), 1) << "the held link";
        for (TkxSkinOfficeComboBox* c : {combo, plain}) {
            SCOPED_TRACE(c->Name());
            // The round before leaves item 4 chosen, so without this reset the last check could
            // pass in the second skin though the click did nothing.
            c->SetItemIndex(1);
            const TRect r = ScreenRectOf(c);
            Click(r.Right - 5, r.Top + 5);
            Advance(100);
            PumpUntilIdle();
            ASSERT_TRUE(c->IsPopupVisible());
            const TRect item = c->ListBox()->Item(4)->ItemRect;
            // ItemRect is in the list's client coordinates while Move and Click take screen ones.
            // An item from top 80 to bottom 100 is hit at its middle, 90, and 20 pixels in from
            // its left.
            const TPoint p = c->ListBox()->ClientToScreen(Point(item.Left + 20, (item.Top + item.Bottom) / 2));
            Move(p.X, p.Y);
            PumpUntilIdle();
            Click(p.X, p.Y);
            Advance(100);
            PumpUntilIdle();
            EXPECT_FALSE(c->IsPopupVisible());
            EXPECT_EQ(c->ItemIndex(), 4);
        }
    }
}

#if KX_TEST_HAVE_X11
class DemoOfficeViewsWindow : public DemoWindowFixture {
protected:
    DemoOfficeViewsWindow() { page_ = gpOffice; }
};

// The headless gallery is drawn and captured first, then the real program runs on the X server
// with the same size and is compared with that capture.
TEST_F(DemoOfficeViewsWindow, TheSectionShowsInTheWindowAsHeadless) {
    const Integer w = TGalleryOptions{}.Width, h = 800;
    // The server's screen is 64 pixels taller than the gallery, 864 for a height of 800.
    ASSERT_TRUE(StartServer(w, h + 64)) << "Xvfb did not start";
    Open(w, h);
    const TSnapshot before = SnapshotScreen();
    TRunningDemo run(Server(), SizeArg(w, h), PageArgs());
    // A fatal assert inside Check returns only from Check, so the wrapper is what ends the test
    // here.
    ASSERT_NO_FATAL_FAILURE(run.Check());
    std::string why;
    EXPECT_TRUE(run.Shows(before, why)) << why;
    EXPECT_EQ(run.Close(), 0);
}
#endif

} // namespace
} // namespace kx::test
