// The gallery's section of the category buttons and the button group: in
// each of the gallery's skins the skinned bars draw their buttons from the
// skin's button record and the built-in ones keep their own look; a click
// collapses a category and selects a button, and a drag reorders.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "excontrols/kxButtonGroup.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoButtonBars : public GalleryFixture {
protected:
    DemoButtonBars() { page_ = gpButtonBars; }
};

TRect OnScreen(TControl* Control, const TRect& R) {
    const TPoint p = Control->ClientToScreen(Point(R.Left, R.Top));
    return Bounds(p.X, p.Y, R.Width(), R.Height());
}

TEST_F(DemoButtonBars, TheBarsStandInBothSkinsAndTakeClicksAndDrags) {
    TGalleryForm* form = Open(TGalleryOptions{}.Width, 3000);
    auto* bar = dynamic_cast<TkxSkinCategoryButtons*>(form->Find("SkinCategoryButtons"));
    auto* plainBar = dynamic_cast<TkxSkinCategoryButtons*>(form->Find("BuiltInCategoryButtons"));
    auto* group = dynamic_cast<TkxSkinButtonGroup*>(form->Find("SkinButtonGroup"));
    auto* plainGroup = dynamic_cast<TkxSkinButtonGroup*>(form->Find("BuiltInButtonGroup"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(plainBar, nullptr);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(plainGroup, nullptr);
    for (TGallerySkin s : {gsDark, gsLight}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(form->SwitchSkin(s));
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        EXPECT_EQ(bar->SkinData(), form->Skin());
        EXPECT_EQ(plainBar->SkinData(), nullptr);
        // The group's plain button takes the top-left pixel of the record's
        // plain state, as its nine parts keep their corners.
        auto* rec = SkinRecord<TkxDataSkinButtonControl>(form->Skin(), "resizebutton");
        ASSERT_NE(rec, nullptr);
        TBitmap& pic = *form->Skin()->FActivePictures[static_cast<size_t>(rec->PictureIndex)];
        const TRect r = group->GetButtonRect(3);
        const TSnapshot shot = SnapshotWindow(group->Handle());
        EXPECT_EQ(shot.ColorAt(r.Left, r.Top), pic.Canvas()->Pixels(rec->SkinRect.Left, rec->SkinRect.Top) & 0xFFFFFF);
        // The built-in group's selected button in its fixed colour.
        const TRect sel = plainGroup->GetButtonRect(plainGroup->ItemIndex());
        const TSnapshot plainShot = SnapshotWindow(plainGroup->Handle());
        EXPECT_EQ(plainShot.ColorAt(sel.Left + 5, sel.Top + 3), ColorToRGB(0xF3D4C1));
    }
    // The form moves up until the bars show whole on the screen.
    const Integer over = ScreenRectOf(bar).Bottom - GetSystemMetrics(SM_CYSCREEN) + 10;
    if (over > 0) form->SetTop(form->Top() - over);
    PumpUntilIdle();
    // A click on the first category's caption collapses it.
    TkxButtonCategory* first = bar->Categories()->Items(0);
    const TRect fr = OnScreen(bar, bar->GetCategoryRect(first));
    Click(fr.Left + 60, fr.Top + 4);
    Advance(100);
    PumpUntilIdle();
    EXPECT_TRUE(first->Collapsed());
    // A click on a button of the last category selects it.
    TkxButtonItem* target = bar->Categories()->Items(2)->Items()->Items(1);
    const TRect tr = OnScreen(bar, bar->GetButtonRect(target));
    Click(tr.Left + 6, tr.Top + 6);
    Advance(100);
    PumpUntilIdle();
    EXPECT_EQ(bar->SelectedItem(), target);
    // A drag moves the group's last button before its first.
    const Integer last = group->Items()->Count() - 1;
    const String moved = group->Items()->Items(last)->Caption();
    const TRect from = OnScreen(group, group->GetButtonRect(last));
    const TRect to = OnScreen(group, group->GetButtonRect(0));
    Drag(Point(from.Left + 10, from.Top + 10), Point(to.Left + 3, to.Top + 10), 6);
    Advance(100);
    PumpUntilIdle();
    EXPECT_EQ(group->Items()->Items(0)->Caption(), moved);
}

} // namespace
} // namespace kx::test
