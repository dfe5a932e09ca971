// The check-list records of both default skins hold what the check list
// box and the check combo box's drop-down read: two marks of one size in
// the picture, a check place inside the item left of its text, and (for
// the captioned one) the caption with its three buttons.
#include <gtest/gtest.h>

#include "DefaultSkinTestSupport.h"
#include "skindata/DefaultSkin.h"

namespace kx::test {
namespace {

TEST(CheckListRecords, BothSkinsGiveEachCheckListRecordMarksAndACheckPlaceInsideItsPicture) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        TkxSkinData sd(nullptr);
        if (dark) LoadDarkSkin(&sd);
        else LoadDefaultSkin(&sd);
        ASSERT_GE(sd.GetControlIndex("combobox"), 0);
        for (const char* name : {"checklistbox", "captionchecklistbox"}) {
            SCOPED_TRACE(name);
            const Integer i = sd.GetControlIndex(name);
            ASSERT_GE(i, 0);
            auto* r = dynamic_cast<TkxDataSkinCheckListBox*>(sd.CtrlList[static_cast<size_t>(i)].get());
            ASSERT_NE(r, nullptr);
            TBitmap* p = PictureAt(sd, r->PictureIndex);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(RectInside(r->CheckImageRect, p->Width(), p->Height()));
            EXPECT_TRUE(RectInside(r->UnCheckImageRect, p->Width(), p->Height()));
            EXPECT_EQ(r->CheckImageRect.Width(), r->UnCheckImageRect.Width());
            EXPECT_EQ(r->CheckImageRect.Height(), r->UnCheckImageRect.Height());
            EXPECT_TRUE(RectInside(r->SItemRect, p->Width(), p->Height()));
            EXPECT_TRUE(RectInside(r->ItemCheckRect, r->SItemRect.Width(), r->SItemRect.Height()));
            // The mark fits its place, and the place stands left of the text
            // so that it keeps to the item's left edge.
            EXPECT_GE(r->ItemCheckRect.Width(), r->CheckImageRect.Width());
            EXPECT_GE(r->ItemCheckRect.Height(), r->CheckImageRect.Height());
            EXPECT_LE(r->ItemCheckRect.Right, r->ItemTextRect.Left);
            // The check mark differs from the uncheck mark somewhere, or the
            // two states would look alike.
            bool differs = false;
            for (Integer y = 0; y < r->CheckImageRect.Height() && !differs; ++y)
                for (Integer x = 0; x < r->CheckImageRect.Width() && !differs; ++x)
                    differs = PixelOf(*p, r->CheckImageRect.Left + x, r->CheckImageRect.Top + y) !=
                              PixelOf(*p, r->UnCheckImageRect.Left + x, r->UnCheckImageRect.Top + y);
            EXPECT_TRUE(differs);
            if (String(name) == "captionchecklistbox") {
                EXPECT_FALSE(r->CaptionRect.IsEmpty());
                for (const TRect& b : {r->UpButtonRect, r->DownButtonRect, r->CheckButtonRect})
                    EXPECT_TRUE(RectInside(b, r->SkinRect.Width(), r->SkinRect.Height()));
            }
        }
    }
}

} // namespace
} // namespace kx::test
