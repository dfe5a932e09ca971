// The gallery's section of the skinned lists: the captioned list shows its
// caption band and buttons from the skin's captioned-list record in each of
// the gallery's skins, and its buttons step its choice when clicked.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "boxcontrols/SkinBoxCtrls.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoBoxLists : public GalleryFixture {
protected:
    DemoBoxLists() { page_ = gpLists; }
};

TEST_F(DemoBoxLists, TheSkinnedCaptionedListShowsItsButtonsInBothSkinsAndTheyStepItsChoice) {
    TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
    auto* list = dynamic_cast<TkxSkinListBox*>(form->Find("SkinCaptionList"));
    ASSERT_NE(list, nullptr);
    for (TGallerySkin s : {gsDark, gsLight}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(form->SwitchSkin(s));
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        auto* rec = SkinRecord<TkxDataSkinListBox>(form->Skin(), "captionlistbox");
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(list->SkinIndex(), form->Skin()->GetControlIndex("captionlistbox"));
        TBitmap& pic = *form->Skin()->FActivePictures[static_cast<size_t>(rec->PictureIndex)];

        // The buttons keep their distance from the right edge; with the
        // pointer elsewhere each shows its normal look one to one.
        const Integer dw = list->Width() - rec->SkinRect.Width();
        auto placed = [&](TRect R) {
            OffsetRect(R, dw, 0);
            return R;
        };
        const TRect up = placed(rec->UpButtonRect), down = placed(rec->DownButtonRect);
        const TRect screen = ScreenRectOf(list);
        Move(screen.Left - 20, screen.Top - 20);
        PumpUntilIdle();
        const TSnapshot shot = SnapshotWindow(list->Handle());
        Integer wrong = 0;
        for (const TRect& b : {rec->UpButtonRect, rec->DownButtonRect, rec->CheckButtonRect})
            for (Integer y = b.Top; y < b.Bottom; ++y)
                for (Integer x = b.Left; x < b.Right; ++x)
                    if (shot.ColorAt(x + dw, y) !=
                            (pic.Canvas()->Pixels(rec->SkinRect.Left + x, rec->SkinRect.Top + y) & 0xFFFFFF) &&
                        ++wrong < 5)
                        ADD_FAILURE() << "button pixel " << x + dw << "," << y;
        EXPECT_EQ(wrong, 0);

        list->SetItemIndex(2);
        const TPoint downAt = Centre(down), upAt = Centre(up);
        Click(screen.Left + downAt.X, screen.Top + downAt.Y);
        Advance(1000);
        EXPECT_EQ(list->ItemIndex(), 3);
        for (Integer i = 0; i < 2; ++i) {
            Click(screen.Left + upAt.X, screen.Top + upAt.Y);
            Advance(1000);
        }
        EXPECT_EQ(list->ItemIndex(), 1);
    }
}

} // namespace
} // namespace kx::test
