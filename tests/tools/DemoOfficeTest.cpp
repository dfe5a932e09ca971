// The gallery's section of the office lists: in each of the gallery's
// skins the skinned list takes the skin's list record and draws its chosen
// item from the record's picture, the built-in one keeps its own look, and
// a click in the window chooses another item.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "excontrols/SkinExCtrls.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoOffice : public GalleryFixture {
protected:
    DemoOffice() { page_ = gpExtended; }
};

TEST_F(DemoOffice, TheOfficeListsStandInBothSkinsAndAClickChoosesAnItem) {
    // Tall enough that the last sections show whole until the gallery is on pages.
    TGalleryForm* form = Open(TGalleryOptions{}.Width, 3000);
    auto* list = dynamic_cast<TkxSkinOfficeListBox*>(form->Find("SkinOfficeList"));
    auto* plain = dynamic_cast<TkxSkinOfficeListBox*>(form->Find("BuiltInOfficeList"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(plain, nullptr);
    for (TGallerySkin s : {gsDark, gsLight}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(form->SwitchSkin(s));
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        EXPECT_EQ(list->SkinIndex(), form->Skin()->GetControlIndex("listbox"));
        EXPECT_EQ(plain->SkinIndex(), -1);
        ASSERT_NE(list->ScrollBar, nullptr) << "the items overflow the list";
        auto* rec = SkinRecord<TkxDataSkinListBox>(form->Skin(), "listbox");
        ASSERT_NE(rec, nullptr);
        TBitmap& pic = *form->Skin()->FActivePictures[static_cast<size_t>(rec->PictureIndex)];
        list->SetItemIndex(2);
        PumpUntilIdle();
        const TRect r = list->Item(2)->ItemRect;
        const TSnapshot shot = SnapshotWindow(list->Handle());
        const TRect& a = list->Focused() ? rec->FocusItemRect : rec->ActiveItemRect;
        EXPECT_EQ(shot.ColorAt(r.Left, r.Top), pic.Canvas()->Pixels(a.Left, a.Top) & 0xFFFFFF);

        // The form moves up until the list shows whole on the screen.
        const Integer over = ScreenRectOf(list).Bottom - GetSystemMetrics(SM_CYSCREEN) + 10;
        if (over > 0) form->SetTop(form->Top() - over);
        PumpUntilIdle();
        const TRect screen = ScreenRectOf(list);
        const TRect one = list->Item(1)->ItemRect;
        ASSERT_TRUE(list->Item(1)->IsVisible);
        Click(screen.Left + one.Left + 40, screen.Top + (one.Top + one.Bottom) / 2);
        Advance(100);
        PumpUntilIdle();
        EXPECT_EQ(list->ItemIndex(), 1);
    }
}

} // namespace
} // namespace kx::test
