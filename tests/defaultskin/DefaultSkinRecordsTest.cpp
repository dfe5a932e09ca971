// The built-in skin loads as a compressed skin and holds every record the
// built controls look up, each pointing inside its pictures.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/classes/Component.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinData.h"

namespace kx {
namespace {

bool Inside(const TRect& R, const TBitmap& B) {
    return R.Left >= 0 && R.Top >= 0 && R.Right <= B.Width() && R.Bottom <= B.Height() && R.Right > R.Left &&
           R.Bottom > R.Top;
}

TBitmap* Picture(const TkxSkinData& SD, Integer Index) {
    if (Index < 0 || Index >= SD.ActivePictureCount()) return nullptr;
    return SD.FActivePictures[static_cast<size_t>(Index)].get();
}

TEST(DefaultSkin, EmbeddedSkinLoadsAsACompressedSkin) {
    const auto bytes = DefaultSkinData();
    ASSERT_GT(bytes.size(), 8u);
    // Header version 2, then the length of the zlib stream that follows.
    Integer version = 0, length = 0;
    std::memcpy(&version, bytes.data(), 4);
    std::memcpy(&length, bytes.data() + 4, 4);
    EXPECT_EQ(version, 2);
    EXPECT_EQ(static_cast<size_t>(length) + 8, bytes.size());

    TkxSkinData sd(nullptr);
    Integer loads = 0;
    sd.OnLoadData = [&](TObject*) { ++loads; };
    LoadDefaultSkin(&sd);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(sd.Empty);
    EXPECT_EQ(sd.SkinName, "Light");
    EXPECT_GT(sd.ActivePictureCount(), 0);
    EXPECT_EQ(sd.FActivePicturesNames->Count(), sd.ActivePictureCount());
    LoadDefaultSkin(nullptr);
}

// Resize modes as the skinned controls derive them from the corner points.
Integer ResizeMode(const TkxDataSkinCustomControl& R) {
    if (R.SkinRect.Width() <= 0 || R.SkinRect.Height() <= 0) return -1;
    if (R.RBPoint.X != 0 && R.RBPoint.Y != 0) return 1;
    if (R.RTPoint.X != 0 || R.RTPoint.Y != 0) return 2;
    if (R.LBPoint.X != 0 || R.LBPoint.Y != 0) return 3;
    return 0;
}

struct ButtonCase {
    const char* Name;
    Integer Mode;
    bool Glow;
};

class DefaultSkinButtons : public ::testing::TestWithParam<ButtonCase> {
protected:
    static void SetUpTestSuite() {
        SD = new TkxSkinData(nullptr);
        LoadDefaultSkin(SD);
    }
    static void TearDownTestSuite() {
        delete SD;
        SD = nullptr;
    }
    static TkxSkinData* SD;
};
TkxSkinData* DefaultSkinButtons::SD = nullptr;

TEST_P(DefaultSkinButtons, RecordIsCompleteAndInsideItsPicture) {
    const ButtonCase& c = GetParam();
    const Integer i = SD->GetControlIndex(c.Name);
    ASSERT_GE(i, 0) << c.Name;
    auto* r = dynamic_cast<TkxDataSkinButtonControl*>(SD->CtrlList[static_cast<size_t>(i)].get());
    ASSERT_NE(r, nullptr) << c.Name;
    EXPECT_EQ(ResizeMode(*r), c.Mode) << c.Name;
    TBitmap* p = Picture(*SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    for (const TRect& s : {r->SkinRect, r->ActiveSkinRect, r->DownSkinRect, r->FocusedSkinRect, r->DisabledSkinRect}) {
        EXPECT_TRUE(Inside(s, *p)) << c.Name;
        EXPECT_EQ(s.Width(), r->SkinRect.Width());
        EXPECT_EQ(s.Height(), r->SkinRect.Height());
    }
    // The client and the corner points lie inside the skin rectangle.
    const Integer w = r->SkinRect.Width(), h = r->SkinRect.Height();
    EXPECT_TRUE(r->ClRect.Left > 0 && r->ClRect.Top > 0 && r->ClRect.Right < w && r->ClRect.Bottom < h);
    for (const TPoint& pt : {r->LTPoint, r->RTPoint, r->LBPoint, r->RBPoint})
        EXPECT_TRUE(pt.X >= 0 && pt.X <= w && pt.Y >= 0 && pt.Y <= h);
    EXPECT_TRUE(r->Morphing);
    // Distinct colours: a disabled colour equal to the normal one reads as grey.
    EXPECT_NE(r->DisabledFontColor, r->FontColor);
    EXPECT_NE(r->DownFontColor, r->FontColor);
    if (c.Glow) {
        TBitmap* g = Picture(*SD, r->GlowLayerPictureIndex);
        TBitmap* m = Picture(*SD, r->GlowLayerMaskPictureIndex);
        ASSERT_NE(g, nullptr);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(g->Width(), m->Width());
        EXPECT_EQ(g->Height(), m->Height());
        // The glow surrounds the button by its show offsets on every side.
        EXPECT_EQ(g->Width(), w + 2 * r->GlowLayerShowOffsetX);
        EXPECT_EQ(g->Height(), h + 2 * r->GlowLayerShowOffsetY);
        EXPECT_LT(r->GlowLayerOffsetLeft + r->GlowLayerOffsetRight, g->Width());
        EXPECT_LT(r->GlowLayerOffsetTop + r->GlowLayerOffsetBottom, g->Height());
    }
}

INSTANTIATE_TEST_SUITE_P(Records, DefaultSkinButtons,
                         ::testing::Values(ButtonCase{"button", 1, true}, ButtonCase{"resizebutton", 1, false},
                                           ButtonCase{"resizetoolbutton", 1, false},
                                           ButtonCase{"toolbutton", 2, false}, ButtonCase{"bigtoolbutton", 2, false}),
                         [](const auto& info) { return String(info.param.Name); });

} // namespace
} // namespace kx
