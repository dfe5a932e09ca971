/*
 * Checks the records that a skin holds once each, such as the layer frame, hint window, popup
 * window and colours. The layer frame tests combine a picture and a mask into a bitmap with alpha,
 * fetching both by index through TkxSkinPictureSource. TPictures supplies them from a plain list,
 * and the last test lets a loaded TkxSkinData play that part. The remaining test compares starting
 * values, reader defaults and values read back after saving.
 */
#include <gtest/gtest.h>

#include "SkinDataSupportTest.h"
#include "bitmap/kxeffbmp.h"
#include "platform/controls/Forms.h"

using namespace kx;
using namespace kx::skintest;

namespace {

std::unique_ptr<TMemIniFile> Ini(const String& Text) {
    auto f = std::make_unique<TMemIniFile>("");
    TStringList l;
    l.SetText(Text);
    f->SetStrings(l);
    return f;
}

// Pictures held by a test, without a skin-data component.
class TPictures : public TkxSkinPictureSource {
public:
    Integer ActivePictureCount() const override { return static_cast<Integer>(list.size()); }
    // Indexes outside the list give null, including the -1 that stands for no picture. With two
    // pictures, 0 and 1 are valid and 2 is already out of range.
    TBitmap* ActivePicture(Integer Index) const override {
        return Index >= 0 && Index < ActivePictureCount() ? list[static_cast<size_t>(Index)].get() : nullptr;
    }
    // The interface asks for a frame, but the tests call InitAlphaImages on frames of their own.
    const TkxDataSkinLayerFrame& LayerFrameRecord() const override { return frame; }
    // The list owns the bitmaps. ActivePicture hands out plain pointers that hold as long as the
    // entry stays in the list.
    std::vector<std::unique_ptr<TBitmap>> list;
    TkxDataSkinLayerFrame frame;
};

// Gives each position its own colour, so a shifted or mirrored copy is noticed. Red is x * 40 and
// green is y * 50; pixel (2, 1) is 0x503233. On a 5 by 4 picture the largest values are 160 and
// 150, which still fit in a byte.
uint32_t Picture(Integer x, Integer y) { return static_cast<uint32_t>(x * 40) << 16 | static_cast<uint32_t>(y * 50) << 8 | 0x33; }

} // namespace

// The expected alpha is worked out from the mask pixel by pixel. The three masks cover one middle
// grey, pure black and white, and channels that differ from each other.
TEST(RecordsFixed, LayerFrameAlphaComesFromTheGreyLevelOfItsMask) {
    TPictures p;
    p.list.push_back(MakeBitmap(5, 4, Picture));                                           // 0 picture
    p.list.push_back(MakeBitmap(5, 4, [](Integer, Integer) { return 0x808080u; }));         // 1 mid grey
    p.list.push_back(MakeBitmap(5, 4, [](Integer x, Integer) { return x < 2 ? 0u : 0xFFFFFFu; }));  // 2 black/white
    p.list.push_back(MakeBitmap(5, 4, [](Integer x, Integer y) {                            // 3 uneven channels
        return static_cast<uint32_t>(x * 50) << 16 | static_cast<uint32_t>(y * 60) << 8 | 7u;
    }));
    struct Case {
        Integer Mask;
        // Blending is expected when the mask has levels between 0 and 255. The black and white
        // mask has just the two extremes, so its bitmap needs no blending.
        bool Blend;
    } cases[] = {{1, true}, {2, false}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mask);
        TkxDataSkinLayerFrame f;
        f.PictureIndex = 0;
        f.MaskPictureIndex = c.Mask;
        f.InitAlphaImages(&p);
        ASSERT_TRUE(f.FSourceBitmap);
        EXPECT_FALSE(f.FSourceInActiveBitMap);
        TkxBitmap& b = *f.FSourceBitmap;
        ASSERT_EQ(b.Width(), 5);
        ASSERT_EQ(b.Height(), 4);
        EXPECT_EQ(b.AlphaBlend(), c.Blend);
        for (Integer y = 0; y < 4; ++y)
            for (Integer x = 0; x < 5; ++x) {
                uint32_t m = PixelRgb(*p.list[static_cast<size_t>(c.Mask)], x, y);
                // The grey level is the plain average of the channels, rounded down. In the uneven
                // mask, pixel (1, 1) has 50, 60 and 7, which gives 117 / 3 = 39.
                uint32_t alpha = ((m >> 16 & 0xFF) + (m >> 8 & 0xFF) + (m & 0xFF)) / 3;
                uint32_t px = b.GetPixel(x, y);
                EXPECT_EQ(px >> 24, alpha) << x << "," << y;
                // The colour is kept as it was in the picture, not multiplied by alpha, even where
                // the mask is black.
                EXPECT_EQ(px & 0xFFFFFF, Picture(x, y)) << x << "," << y;
            }
    }
}

TEST(RecordsFixed, LayerFrameBuildsImagesOnlyFromPicturesThatExist) {
    TPictures p;
    p.list.push_back(MakeBitmap(3, 3, Picture));
    p.list.push_back(MakeBitmap(3, 3, [](Integer, Integer) { return 0xFFFFFFu; }));
    // The source holds two pictures, so indexes 2 and 3 are missing. An image is built when both
    // its picture and its mask exist, and the active and inactive pairs are judged separately: in
    // the third case the active mask is missing, yet the inactive image is built.
    struct Case {
        Integer Pic, Mask, InPic, InMask;
        bool Active, InActive;
    } cases[] = {
        {0, -1, -1, -1, false, false}, {3, 1, -1, -1, false, false}, {0, 2, 0, 1, false, true},
        {0, 1, 1, 0, true, true},      {-1, 1, 0, -5, false, false},
    };
    for (const auto& c : cases) {
        TkxDataSkinLayerFrame f;
        f.PictureIndex = c.Pic;
        f.MaskPictureIndex = c.Mask;
        f.InActivePictureIndex = c.InPic;
        f.InActiveMaskPictureIndex = c.InMask;
        f.InitAlphaImages(&p);
        EXPECT_EQ(static_cast<bool>(f.FSourceBitmap), c.Active) << c.Pic << c.Mask;
        EXPECT_EQ(static_cast<bool>(f.FSourceInActiveBitMap), c.InActive) << c.InPic << c.InMask;
        // A second call has to drop images left from the first one, or a frame would go on showing
        // a picture it no longer names.
        f.PictureIndex = f.InActivePictureIndex = -1;
        f.InitAlphaImages(&p);
        EXPECT_FALSE(f.FSourceBitmap);
        EXPECT_FALSE(f.FSourceInActiveBitMap);
    }
}

TEST(RecordsFixed, StartingValuesReaderDefaultsAndRoundTrips) {
    TkxDataSkinHintWindow h;
    EXPECT_EQ(h.FontHeight, 12);
    EXPECT_EQ(h.FontName, "Tahoma");
    // The section exists but has no height, so loading replaces the constructor's 12 with the
    // reader's 13.
    auto empty = Ini("[HINTWINDOW]\nfontcolor=255\n");
    h.LoadFromFile(empty.get());
    EXPECT_EQ(h.FontHeight, 13);
    EXPECT_EQ(h.WindowPictureIndex, -1);
    EXPECT_EQ(h.FontColor, 255);

    TkxDataSkinLayerFrame l;
    auto f = Ini("[LAYERFRAME]\npictureindex=3\nalphablendvalue=200\nfullborder=1\nhittestsize=6\n");
    l.LoadFromFile(f.get());
    EXPECT_EQ(l.PictureIndex, 3);
    EXPECT_EQ(l.MaskPictureIndex, -1);
    EXPECT_EQ(l.AlphaBlendValue, 200);
    EXPECT_EQ(l.InActiveAlphaBlendValue, 255);
    EXPECT_EQ(l.BlurMaskPictureIndex, -1);
    EXPECT_TRUE(l.FullBorder);
    TMemIniFile out("");
    // A key the record doesn't know, put there to show that saving replaces the whole section.
    out.WriteString("LAYERFRAME", "stale", "1");
    l.SaveToFile(&out);
    EXPECT_FALSE(out.ValueExists("LAYERFRAME", "stale"));
    TkxDataSkinLayerFrame back;
    back.LoadFromFile(&out);
    EXPECT_EQ(back.AlphaBlendValue, 200);
    EXPECT_EQ(back.PictureIndex, 3);
    EXPECT_EQ(back.HitTestSize, 6);
    EXPECT_TRUE(back.FullBorder);

    TkxDataSkinPopupWindow pw;
    // The colour is a signed decimal number: -16777196 is 0xFF000014, the system colour
    // clBtnHighlight.
    auto pf = Ini("[POPUPWINDOW]\nitemsrect=1,2,3,4\nscrollmarkercolor=-16777196\nstretchtype=stvert\n");
    pw.LoadFromFile(pf.get());
    EXPECT_EQ(pw.ItemsRect, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(pw.ScrollMarkerColor, clBtnHighlight);
    EXPECT_EQ(pw.StretchType, kxstVert);
    EXPECT_EQ(pw.CursorIndex, -1);

    TkxSkinColors c;
    // New colours are all zero until SetColorsToDefault or a load fills them.
    EXPECT_EQ(c.FcBtnFace, 0);
    EXPECT_EQ(c.FcHighLight, 0);
    c.SetColorsToDefault();
    TColor expected[] = {clBtnFace, clBtnText, clWindow, clWindowText, clHighlight, clHighlightText,
                         clBtnHighlight, clBtnShadow, cl3DLight, cl3DDkShadow};
    TColor got[] = {c.FcBtnFace, c.FcBtnText, c.FcWindow, c.FcWindowText, c.FcHighLight, c.FcHighLightText,
                    c.FcBtnHighLight, c.FcBtnShadow, c.Fc3DLight, c.Fc3DDkShadow};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], expected[i]) << i;
    // System colours carry 0xFF in the top byte, which makes them negative as a TColor. The cast
    // lets the bits be compared.
    EXPECT_EQ(static_cast<uint32_t>(c.FcBtnFace), 0xFF00000Fu);
    auto cf = Ini("[SKINCOLORS]\ncbtnface=16777215\n");
    c.LoadFromFile(cf.get());
    EXPECT_EQ(c.FcBtnFace, 0xFFFFFF);
    EXPECT_EQ(c.FcBtnText, 0);  // read with a default of 0
}

TEST(RecordsFixed, TheSkinDataIsAPictureSourceForItsRecords) {
    TTempDir dir;
    WriteMinimalPictures(dir);
    // This becomes picture 2, the mask named in the layer frame section below.
    WriteBmp(dir / "grey.bmp", 8, 6, 0x808080);
    String text = MinimalSkin("[LAYERFRAME]\npictureindex=0\nmaskpictureindex=2\n");
    // The 21 characters replaced are exactly "activepicturescount=2". The new text raises the
    // count and adds the line for the third picture.
    text.replace(text.find("activepicturescount=2"), 21, "activepicturescount=3\n2=grey.bmp");
    WriteText(dir / "s.ini", text);
    TkxSkinData d(nullptr);
    d.LoadFromFile(dir / "s.ini");
    ASSERT_EQ(d.ActivePictureCount(), 3);
    ASSERT_TRUE(d.LayerFrame->FSourceBitmap);
    EXPECT_TRUE(d.LayerFrame->FSourceBitmap->AlphaBlend());
    // The alpha 0x80 comes from the grey mask and the red from picture 0.
    EXPECT_EQ(d.LayerFrame->FSourceBitmap->GetPixel(2, 2), 0x80FF0000u);
    d.ClearSkin();
    EXPECT_FALSE(d.LayerFrame->FSourceBitmap);
    // Clearing the skin frees the built image but leaves the record's index fields at their loaded
    // values.
    EXPECT_EQ(d.LayerFrame->MaskPictureIndex, 2);
    ResetApplication();
}
