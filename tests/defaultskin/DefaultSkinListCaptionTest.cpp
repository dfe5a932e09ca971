// The captioned lists of both built-in skins: a caption band above the
// client with its up, down and check buttons, which follow the right edge in
// three looks, and a plain strip of the band that covers hidden buttons.
#include <gtest/gtest.h>

#include <typeinfo>

#include "DefaultSkinTestSupport.h"
#include "platform/graphics/Colors.h"
#include "skindata/DefaultSkin.h"

namespace kx::test {
namespace {

class DefaultSkinListCaption : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDefaultSkin(&Light);
        LoadDarkSkin(&Dark);
    }
    template <class R> static R* RecordOf(TkxSkinData& SD, const char* Name) {
        const Integer i = SD.GetControlIndex(Name);
        return i < 0 ? nullptr : dynamic_cast<R*>(SD.CtrlList[static_cast<size_t>(i)].get());
    }
    // Whether two equal-sized picture rectangles differ in any pixel.
    static bool Differ(TBitmap& P, const TRect& A, const TRect& B) {
        for (Integer y = 0; y < A.Height(); ++y)
            for (Integer x = 0; x < A.Width(); ++x)
                if (PixelOf(P, A.Left + x, A.Top + y) != PixelOf(P, B.Left + x, B.Top + y)) return true;
        return false;
    }
    TkxSkinData Light{nullptr}, Dark{nullptr};
};

TEST_F(DefaultSkinListCaption, TheCaptionedListsHaveABandAboveTheClientWithThreeButtonsAtItsRight) {
    struct Case {
        const char* Name;
        const char* Plain;
    };
    const Case cases[] = {{"captionlistbox", "listbox"}, {"captionchecklistbox", "checklistbox"}};
    for (TkxSkinData* sd : {&Light, &Dark})
        for (const Case& c : cases) {
            SCOPED_TRACE(sd->SkinName + " " + c.Name);
            auto* r = RecordOf<TkxDataSkinListBox>(*sd, c.Name);
            auto* plain = RecordOf<TkxDataSkinListBox>(*sd, c.Plain);
            ASSERT_TRUE(r && plain);
            EXPECT_EQ(typeid(*r), typeid(*plain));
            TBitmap* p = PictureAt(*sd, r->PictureIndex);
            ASSERT_NE(p, nullptr);

            // The band lies in the fixed top row, above the client, and
            // widens with the control.
            const TRect& cap = r->CaptionRect;
            ASSERT_FALSE(IsRectEmpty(cap));
            EXPECT_LE(cap.Bottom, r->ClRect.Top);
            EXPECT_GE(r->LTPoint.Y, cap.Bottom);
            EXPECT_GE(r->RTPoint.Y, cap.Bottom);
            EXPECT_GE(cap.Right, r->RTPoint.X);
            EXPECT_GT(r->ClRect.Height(), 0);

            // Check, down and up from left to right, right of the caption
            // text, in the band's rows, following the right edge.
            const TRect normal[] = {r->UpButtonRect, r->DownButtonRect, r->CheckButtonRect};
            const TRect hot[] = {r->ActiveUpButtonRect, r->ActiveDownButtonRect, r->ActiveCheckButtonRect};
            const TRect down[] = {r->DownUpButtonRect, r->DownDownButtonRect, r->DownCheckButtonRect};
            EXPECT_LE(r->CheckButtonRect.Right, r->DownButtonRect.Left);
            EXPECT_LE(r->DownButtonRect.Right, r->UpButtonRect.Left);
            for (Integer i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                const TRect& b = normal[i];
                ASSERT_FALSE(IsRectEmpty(b));
                EXPECT_GE(b.Top, 0);
                EXPECT_LE(b.Bottom, r->LTPoint.Y);
                EXPECT_GT(b.Left, r->RTPoint.X);
                EXPECT_GE(b.Left, cap.Right);
                const TRect& area = r->ButtonsArea;
                EXPECT_TRUE(b.Left >= area.Left && b.Top >= area.Top && b.Right <= area.Right &&
                            b.Bottom <= area.Bottom);
                // Three distinct looks of one size.
                TRect shown = b;
                OffsetRect(shown, r->SkinRect.Left, r->SkinRect.Top);
                for (const TRect& look : {hot[i], down[i]}) {
                    EXPECT_EQ(look.Width(), b.Width());
                    EXPECT_EQ(look.Height(), b.Height());
                }
                EXPECT_TRUE(Differ(*p, shown, hot[i]));
                EXPECT_TRUE(Differ(*p, shown, down[i]));
                EXPECT_TRUE(Differ(*p, hot[i], down[i]));
            }

            // The strip that covers hidden buttons is the band itself: each of
            // its rows is the band's colour of that row just left of the buttons.
            const TRect& strip = r->DisabledButtonsRect;
            ASSERT_EQ(strip.Width(), r->ButtonsArea.Width());
            ASSERT_EQ(strip.Height(), r->ButtonsArea.Height());
            const Integer bandX = r->SkinRect.Left + r->ButtonsArea.Left - 1;
            for (Integer y = 0; y < strip.Height(); ++y) {
                const COLORREF band = PixelOf(*p, bandX, r->SkinRect.Top + r->ButtonsArea.Top + y);
                for (Integer x = 0; x < strip.Width(); ++x)
                    ASSERT_EQ(PixelOf(*p, strip.Left + x, strip.Top + y), band) << x << "," << y;
            }

            // The band stands apart from the client, and its text from the band.
            const COLORREF bandMid = PixelOf(*p, r->SkinRect.Left + cap.Left + 2,
                                             r->SkinRect.Top + (cap.Top + cap.Bottom) / 2);
            const COLORREF client = PixelOf(*p, r->SkinRect.Left + (r->ClRect.Left + r->ClRect.Right) / 2,
                                            r->SkinRect.Top + (r->ClRect.Top + r->ClRect.Bottom) / 2);
            EXPECT_NE(bandMid, client);
            EXPECT_NE(COLORREF(ColorToRGB(r->CaptionFontColor)), bandMid);
            // The items read as in the plain list.
            EXPECT_EQ(r->ItemTextRect, plain->ItemTextRect);
            EXPECT_EQ(r->SItemRect.Height(), plain->SItemRect.Height());
        }
}

} // namespace
} // namespace kx::test
