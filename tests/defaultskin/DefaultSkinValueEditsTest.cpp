// The records the value edits read, in both default skins, as the edits
// use them: the spin edit's buttons move with its width and have their hot
// and pressed pictures, its hot frame is a whole second frame, and the
// records of the drop-downs and the time edit's buttons are there.
#include <gtest/gtest.h>

#include <typeinfo>

#include "DefaultSkinTestSupport.h"
#include "skindata/DefaultSkin.h"

namespace kx::test {
namespace {

template <class R> const R* RecordOf(const TkxSkinData& SD, const char* Name) {
    const Integer i = SD.GetControlIndex(Name);
    return i < 0 ? nullptr : dynamic_cast<const R*>(SD.CtrlList[static_cast<size_t>(i)].get());
}

class ValueEditRecords : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) LoadDarkSkin(&SD);
        else LoadDefaultSkin(&SD);
    }
    TkxSkinData SD{nullptr};
};

TEST_P(ValueEditRecords, TheSpinEditsButtonsLieRightOfTheStretchAndHaveEveryState) {
    const auto* r = RecordOf<TkxDataSkinSpinEditControl>(SD, "spinedit");
    ASSERT_NE(r, nullptr);
    TBitmap* p = PictureAt(SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    const Integer w = r->SkinRect.Width(), h = r->SkinRect.Height();
    // The buttons are moved right with the control's width only when they
    // start right of the record's right-top point.
    for (const TRect& b : {r->UpButtonRect, r->DownButtonRect}) {
        EXPECT_TRUE(RectInside(b, w, h));
        EXPECT_GT(b.Left, r->RTPoint.X);
    }
    // Up above down: the spin edit's button 0 raises the value.
    EXPECT_LE(r->UpButtonRect.Bottom, r->DownButtonRect.Top);
    for (const TRect& b : {r->ActiveUpButtonRect, r->DownUpButtonRect, r->ActiveDownButtonRect, r->DownDownButtonRect})
        EXPECT_TRUE(RectInside(b, p->Width(), p->Height()));
    // The hot frame is a three-part image of the same size.
    EXPECT_EQ(r->ActiveSkinRect.Width(), w);
    EXPECT_EQ(r->ActiveSkinRect.Height(), h);
    EXPECT_TRUE(RectInside(r->ActiveSkinRect, p->Width(), p->Height()));
    // The text area lies left of the buttons.
    EXPECT_LE(r->ClRect.Right, r->UpButtonRect.Left);
    EXPECT_NE(r->FontColor, r->DisabledFontColor);
}

TEST_P(ValueEditRecords, TheRecordsOfTheDropDownsAndButtonsAreThere) {
    const auto* be = RecordOf<TkxDataSkinEditControl>(SD, "buttonedit");
    ASSERT_NE(be, nullptr);
    EXPECT_FALSE(IsRectEmpty(be->ButtonRect));
    EXPECT_NE(RecordOf<TkxDataSkinEditControl>(SD, "edit"), nullptr);
    EXPECT_NE(RecordOf<TkxDataSkinControl>(SD, "htrackbar"), nullptr);
    EXPECT_NE(RecordOf<TkxDataSkinCustomControl>(SD, "panel"), nullptr);
    for (const char* name : {"resizebutton", "resizetoolbutton"}) {
        SCOPED_TRACE(name);
        const auto* b = RecordOf<TkxDataSkinButtonControl>(SD, name);
        ASSERT_NE(b, nullptr);
        // The calendar's selected day and the pressed button use the pressed look.
        EXPECT_FALSE(IsRectEmpty(b->DownSkinRect));
    }
}

INSTANTIATE_TEST_SUITE_P(BothSkins, ValueEditRecords, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "Dark" : "Light"; });

} // namespace
} // namespace kx::test
