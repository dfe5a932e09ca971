// The library's two skins hold the caption's tab row and menu button: a
// "captiontab" whose tabs stand on the client area's top edge, its selected
// look in the client's face, and a "captionmenubutton" pill centred in the
// caption with a hit mask and its four per-pixel-alpha images.
#include <gtest/gtest.h>

#include "DefaultSkinTestSupport.h"
#include "bitmap/kxeffbmp.h"
#include "skindata/DefaultSkin.h"

namespace kx::test {
namespace {

template <class R>
R* ObjectRecord(TkxSkinData& SD, const char* Name) {
    const Integer i = SD.GetIndex(Name);
    if (i < 0) return nullptr;
    return dynamic_cast<R*>(SD.ObjectList[size_t(i)].get());
}

Byte AlphaAt(const TkxBitmap& B, Integer X, Integer Y) { return Byte(B.Bits()[size_t(Y) * size_t(B.Width()) + size_t(X)] >> 24); }

class CaptionRowRecords : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) LoadDarkSkin(&SD);
        else LoadDefaultSkin(&SD);
    }
    TkxSkinData SD{nullptr};
};

TEST_P(CaptionRowRecords, TheTabRowStandsOnTheClientAreasTopEdge) {
    auto* t = ObjectRecord<TkxDataSkinCaptionTab>(SD, "captiontab");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TopPosition, -1);
    // The tabs fit in the caption above the client area.
    const Integer captionH = SD.ClRect.Top;
    EXPECT_LE(t->SkinRect.Height(), captionH);
    TBitmap* p = PictureAt(SD, t->ActivePictureIndex);
    ASSERT_NE(p, nullptr);
    for (const TRect& r : {t->SkinRect, t->ActiveSkinRect, t->DownRect}) {
        EXPECT_TRUE(RectInside(r, p->Width(), p->Height()));
        EXPECT_EQ(r.Height(), t->SkinRect.Height());
        EXPECT_EQ(r.Width(), t->SkinRect.Width());
    }
    // Ends that keep their size and a text rectangle inside the tab.
    EXPECT_GT(t->LeftOffset, 0);
    EXPECT_GT(t->RightOffset, 0);
    EXPECT_LT(t->LeftOffset + t->RightOffset, t->SkinRect.Width());
    EXPECT_TRUE(RectInside(t->ClRect, t->SkinRect.Width(), t->SkinRect.Height()));
    EXPECT_NE(t->DownFontColor, t->FontColor);
    // The three looks as per-pixel-alpha images: the top corners rounded
    // away, the foot square so that the tab joins the client area.
    for (const TkxAlphaImage* img : {&t->FAlphaNormalImage, &t->FAlphaActiveImage, &t->FAlphaDownImage}) {
        ASSERT_TRUE(*img);
        const TkxBitmap& b = **img;
        EXPECT_EQ(b.Width(), t->SkinRect.Width());
        EXPECT_EQ(AlphaAt(b, 0, 0), 0);
        EXPECT_EQ(AlphaAt(b, b.Width() - 1, 0), 0);
        EXPECT_EQ(AlphaAt(b, b.Width() / 2, b.Height() / 2), 255);
        EXPECT_EQ(AlphaAt(b, 0, b.Height() - 1), 255);
        EXPECT_EQ(AlphaAt(b, b.Width() - 1, b.Height() - 1), 255);
    }
}

TEST_P(CaptionRowRecords, TheSelectedTabTakesTheClientsFace) {
    auto* t = ObjectRecord<TkxDataSkinCaptionTab>(SD, "captiontab");
    ASSERT_NE(t, nullptr);
    TBitmap* p = PictureAt(SD, t->ActivePictureIndex);
    ASSERT_NE(p, nullptr);
    // The client's face as the frame picture shows it.
    const COLORREF client = PixelOf(*SD.FPicture, SD.ClRect.Left + 10, SD.ClRect.Top + 10);
    const TRect d = t->DownRect, n = t->SkinRect, h = t->ActiveSkinRect;
    EXPECT_EQ(PixelOf(*p, d.Left + d.Width() / 2, d.Top + d.Height() / 2), client);
    // Normal and hot differ from it and from each other.
    const COLORREF normal = PixelOf(*p, n.Left + n.Width() / 2, n.Top + n.Height() / 2);
    const COLORREF hot = PixelOf(*p, h.Left + h.Width() / 2, h.Top + h.Height() / 2);
    EXPECT_NE(normal, client);
    EXPECT_NE(hot, client);
    EXPECT_NE(hot, normal);
    if (!GetParam()) {
        EXPECT_EQ(hot, RGB(0xA9, 0xC8, 0xEE));
        EXPECT_EQ(normal, RGB(0xE4, 0xE7, 0xEB));
    }
}

TEST_P(CaptionRowRecords, TheMenuButtonIsAPillCentredInTheCaption) {
    auto* m = ObjectRecord<TkxDataSkinCaptionMenuButton>(SD, "captionmenubutton");
    ASSERT_NE(m, nullptr);
    const Integer captionH = SD.ClRect.Top, h = m->SkinRect.Height();
    EXPECT_EQ(m->TopPosition, (captionH - h) / 2);
    TBitmap* p = PictureAt(SD, m->ActivePictureIndex);
    ASSERT_NE(p, nullptr);
    for (const TRect& r : {m->SkinRect, m->ActiveSkinRect, m->DownRect, m->InActiveSkinRect}) {
        EXPECT_TRUE(RectInside(r, p->Width(), p->Height()));
        EXPECT_EQ(r.Height(), h);
    }
    EXPECT_TRUE(RectInside(m->ClRect, m->SkinRect.Width(), h));
    EXPECT_GT(m->LeftOffset, 0);
    EXPECT_GT(m->RightOffset, 0);
    // The active look's face is the accent on its first inner row (light
    // skin), and the inactive one's text is not the active one's.
    if (!GetParam()) {
        EXPECT_EQ(PixelOf(*p, m->SkinRect.Left + m->SkinRect.Width() / 2, m->SkinRect.Top + 1), look::Accent);
    }
    EXPECT_NE(m->InActiveFontColor, m->FontColor);
    // The hit mask: black inside the pill, not at its rounded corner.
    TBitmap* hit = PictureAt(SD, m->ActiveMaskPictureIndex);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Width(), m->SkinRect.Width());
    EXPECT_EQ(ColorToRGB(hit->Canvas()->Pixels(hit->Width() / 2, h / 2)) & 0xFFFFFF, 0u);
    EXPECT_NE(ColorToRGB(hit->Canvas()->Pixels(0, 0)) & 0xFFFFFF, 0u);
    // The four looks with per-pixel alpha, corners rounded on all sides.
    for (const TkxAlphaImage* img :
         {&m->FAlphaNormalImage, &m->FAlphaActiveImage, &m->FAlphaDownImage, &m->FAlphaInActiveImage}) {
        ASSERT_TRUE(*img);
        EXPECT_EQ(AlphaAt(**img, 0, 0), 0);
        EXPECT_EQ(AlphaAt(**img, 0, h - 1), 0);
        EXPECT_EQ(AlphaAt(**img, (*img)->Width() / 2, h / 2), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSkins, CaptionRowRecords, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& I) { return I.param ? "Dark" : "Light"; });

} // namespace
} // namespace kx::test
