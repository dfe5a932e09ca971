// The library's second skin: the light skin's records in dark colours, with
// a frame of another shape, written as files and built into the library.
#include <gtest/gtest.h>

#include <set>

#include "platform/graphics/Colors.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinData.h"

namespace kx::test {
namespace {

std::set<String> ControlNames(const TkxSkinData& SD) {
    std::set<String> names;
    for (const auto& r : SD.CtrlList) names.insert(r->IDName);
    return names;
}
std::set<String> ObjectNames(const TkxSkinData& SD) {
    std::set<String> names;
    for (const auto& r : SD.ObjectList) names.insert(r->IDName);
    return names;
}
Integer Luminance(TColor C) {
    const COLORREF c = ColorToRGB(C);
    return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000;
}

class DarkSkin : public ::testing::Test {
protected:
    TkxSkinData Light{nullptr}, Dark{nullptr}, DarkFile{nullptr}, DarkIni{nullptr};
    void SetUp() override {
        LoadDefaultSkin(&Light);
        LoadDarkSkin(&Dark);
        DarkFile.LoadFromCompressedFile(KX_DARK_SKIN_SKN);
        DarkIni.LoadFromFile(KX_DARK_SKIN_INI);
    }
};

TEST_F(DarkSkin, ItHoldsEveryRecordOfTheLightSkinInEachOfItsForms) {
    for (TkxSkinData* sd : {&Dark, &DarkFile, &DarkIni}) {
        ASSERT_FALSE(sd->Empty);
        EXPECT_EQ(sd->SkinName, "Dark");
        EXPECT_EQ(ControlNames(*sd), ControlNames(Light));
        // Its frame's status strip adds the frame objects and their picture.
        std::set<String> objects = ObjectNames(Light);
        objects.insert({"status", "power", "volume", "progress", "level", "dial", "clock", "spinner"});
        EXPECT_EQ(ObjectNames(*sd), objects);
        EXPECT_EQ(sd->ActivePictureCount(), Light.ActivePictureCount() + 1);
    }
    // The built-in bytes are the generator's file.
    EXPECT_EQ(DarkFile.FPicture->Width(), Dark.FPicture->Width());
}

TEST_F(DarkSkin, ItsColoursAreDarkWithLightText) {
    const TkxSkinColors& c = *Dark.FSkinColors;
    EXPECT_LT(Luminance(c.FcBtnFace), 64);
    EXPECT_LT(Luminance(c.FcWindow), 64);
    EXPECT_GT(Luminance(c.FcBtnText), 192);
    EXPECT_GT(Luminance(Light.FSkinColors->FcBtnFace), 192);
    // The client part of the frame picture, where the form's background comes from.
    const TRect& cl = Dark.ClRect;
    EXPECT_LT(Luminance(Dark.FPicture->Canvas()->Pixels((cl.Left + cl.Right) / 2, (cl.Top + cl.Bottom) / 2)), 64);
}

TEST_F(DarkSkin, ItsFrameHasAnotherShape) {
    // A taller caption, wider borders, a larger picture.
    EXPECT_EQ(Dark.FPicture->Width(), 300);
    EXPECT_EQ(Dark.FPicture->Height(), 180);
    EXPECT_EQ(Light.FPicture->Width(), 280);
    EXPECT_EQ(Dark.LTPoint.Y, 36);
    EXPECT_EQ(Light.LTPoint.Y, 30);
    EXPECT_EQ(Dark.BorderW, 8);
    // The client ends above a status strip of 22 rows.
    EXPECT_EQ(Dark.ClRect, Rect(8, 36, 292, 150));
    // Corners of twice the radius: the mask cuts (2, 2) away in the dark
    // skin, which the light skin's corner keeps; black is inside.
    auto inside = [](TkxSkinData& sd, Integer x, Integer y) {
        return (ColorToRGB(sd.FMask->Canvas()->Pixels(x, y)) & 0xFFFFFF) == 0;
    };
    EXPECT_FALSE(inside(Dark, 2, 2));
    EXPECT_TRUE(inside(Light, 2, 2));
    EXPECT_TRUE(inside(Dark, 12, 2));
    const Integer w = Dark.FMask->Width(), h = Dark.FMask->Height();
    EXPECT_FALSE(inside(Dark, w - 3, h - 3));
    EXPECT_TRUE(inside(Dark, w / 2, h / 2));
}

} // namespace
} // namespace kx::test
