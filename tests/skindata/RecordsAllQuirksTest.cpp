/*
 * Runs a table of named cases against the skin record classes, each case holding its own small
 * check. The first cases read INI text into a record made from its type word, then look at the
 * fields or at the lines the record writes back. The later cases build alpha images from four
 * small in-memory bitmaps, chosen so that a pixel's value tells which picture and which mask it
 * came from. One loop at the end runs the cases in order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RecordsAllSupportTest.h"

using namespace kx;
using namespace kx::rectest;

// The skins' own spellings and pairings that the records keep on purpose.
TEST(RecordsAllQuirks, KeptAsTheSkinsHaveThem) {
    // The image cases capture p by reference, so it must outlive the loop that calls them.
    TPictures p;
    // Picture: red ramp across; mask: white in its top-left 2x2 only.
    p.list.push_back(MakeBitmap(6, 4, [](Integer x, Integer) { return uint32_t(x * 40) << 16; }));
    p.list.push_back(MakeBitmap(6, 4, [](Integer x, Integer y) { return x < 2 && y < 2 ? 0xFFFFFFu : 0u; }));
    // Each of the two flat masks has one grey level, and a mask pixel's alpha is the mean of its
    // channels: 0x30 gives 48 and 0x90 gives 144. The top byte of a result pixel therefore names
    // the mask that was used.
    p.list.push_back(MakeBitmap(6, 4, [](Integer, Integer) { return 0x303030u; })); // alpha 48
    p.list.push_back(MakeBitmap(6, 4, [](Integer, Integer) { return 0x909090u; })); // alpha 144
    p.frame.PictureIndex = 0;
    p.frame.FullBorder = true;

    struct TQuirk {
        const char* What;
        std::function<void()> Check;
    };
    const std::vector<TQuirk> quirks{
        {"the disabled look of a form button is stored under \"disableskinrsect\"",
         [] {
             auto r = Read<TkxDataSkinObject>("button", "[rec]\ndisableskinrsect=1,2,3,4\n");
             EXPECT_EQ(dynamic_cast<TkxDataSkinButton&>(*r).DisableSkinRect, (TRect{1, 2, 3, 4}));
             EXPECT_EQ(TkxDataSkinButton::Fields().Key(1), "disableskinrsect");
         }},
        {"the caption's reflection colours are stored under \"reflactioncolor\" and "
         "\"reflactionactivecolor\"",
         [] {
             auto r =
                 Read<TkxDataSkinObject>("caption", "[rec]\nreflactioncolor=5\nreflactionactivecolor=6\n");
             EXPECT_EQ(dynamic_cast<TkxDataSkinCaption&>(*r).ReflectionColor, 5);
             EXPECT_EQ(dynamic_cast<TkxDataSkinCaption&>(*r).ReflectionActiveColor, 6);
         }},
        {"the main-menu item's disabled colour is written as \"unenabledfontColor\"",
         [] {
             auto r = Read<TkxDataSkinObject>("mainmenuitem", "");
             auto keys = KeysOf(Written(*r));
             // The search compares exact text, so the capital C is part of what is checked.
             EXPECT_NE(std::find(keys.begin(), keys.end(), "unenabledfontColor"), keys.end());
         }},
        {"caption menu buttons, caption tabs and labels read \"fontName\" and write \"fontname\"",
         [] {
             for (const char* w : {"captionmenubutton", "captiontab", "label"}) {
                 auto r = Read<TkxDataSkinObject>(w, "[rec]\nfontName=Verdana\n");
                 auto lines = Written(*r);
                 EXPECT_NE(std::find(lines.begin(), lines.end(), "fontname=Verdana"), lines.end()) << w;
             }
         }},
        {"the list box's both-bars name is stored under \"bothhscrollbarname\"",
         [] {
             auto r = Read<TkxDataSkinControl>("listbox", "[rec]\nbothhscrollbarname=bars\n");
             EXPECT_EQ(dynamic_cast<TkxDataSkinListBox&>(*r).BothScrollBarName, "bars");
         }},
        {"the standard label's hot colour defaults to blue as a colour value",
         [] {
             auto r = Read<TkxDataSkinControl>("stdlabel", "");
             // Colour values keep red in the low byte, so 0xFF0000 is blue here, while the same
             // number passed to MakeBitmap would be red.
             EXPECT_EQ(dynamic_cast<TkxDataSkinStdLabelControl&>(*r).ActiveFontColor, 0xFF0000);
         }},
        {"an image with a mask draws without the blend flag, one without a mask with it",
         [&] {
             TkxDataSkinButton b("b");
             b.ActivePictureIndex = 0;
             TkxAlphaImage with, without;
             b.InitAlphaImage(&p, with, TRect{0, 0, 2, 2}, 1);
             // A mask index of -1 stands for no mask; the rectangle and picture are the same as
             // above, so the flag can differ only through the mask.
             b.InitAlphaImage(&p, without, TRect{0, 0, 2, 2}, -1);
             ASSERT_TRUE(with && without);
             EXPECT_FALSE(with->AlphaBlend());
             EXPECT_TRUE(without->AlphaBlend());
         }},
        {"the mask is taken from its own top-left corner, not from the image's rectangle",
         [&] {
             TkxDataSkinButton b("b");
             b.ActivePictureIndex = 0;
             TkxAlphaImage img;
             // The image's own columns 3 and 4 of the ramp give reds of 3 * 40 = 120 and 4 * 40 =
             // 160.
             b.InitAlphaImage(&p, img, TRect{3, 2, 5, 4}, 1);
             ASSERT_TRUE(img);
             // The mask is black at 3..4, 2..3, yet the image is opaque: it took mask 0..1, 0..1.
             EXPECT_EQ(img->GetPixel(0, 0), 0xFF000000u | (120u << 16));
             EXPECT_EQ(img->GetPixel(1, 1), 0xFF000000u | (160u << 16));
         }},
        {"the pressed look of a button takes the active mask",
         [&] {
             TkxDataSkinButton b("b");
             b.ActivePictureIndex = 0;
             b.AlphaMaskPictureIndex = 2;
             b.AlphaMaskActivePictureIndex = 3;
             // Only the down rectangle matters here; an alpha of 48 instead of 144 would mean the
             // normal mask had been taken.
             b.DownRect = TRect{0, 0, 1, 1};
             b.InitAlphaImages(&p);
             ASSERT_TRUE(b.FAlphaDownImage);
             EXPECT_EQ(b.FAlphaDownImage->GetPixel(0, 0) >> 24, 144u);
         }},
        {"the caption tab swaps the normal and the inactive masks and has no inactive image",
         [&] {
             TkxDataSkinCaptionTab t("t");
             t.ActivePictureIndex = 0;
             t.AlphaMaskPictureIndex = 2;
             t.AlphaMaskInActivePictureIndex = 3;
             // All three looks get a real 1x1 rectangle, so the missing inactive image is not due
             // to an empty one.
             t.SkinRect = t.DownRect = t.InActiveSkinRect = TRect{0, 0, 1, 1};
             t.InitAlphaImages(&p);
             ASSERT_TRUE(t.FAlphaNormalImage && t.FAlphaDownImage);
             EXPECT_EQ(t.FAlphaNormalImage->GetPixel(0, 0) >> 24, 144u);
             EXPECT_EQ(t.FAlphaDownImage->GetPixel(0, 0) >> 24, 48u);
             EXPECT_FALSE(t.FAlphaInActiveImage);
         }},
    };
    for (const auto& q : quirks) {
        // The trace adds the case's description to a failure. A failed ASSERT returns from that
        // case's lambda only, so the remaining cases still run.
        SCOPED_TRACE(q.What);
        q.Check();
    }
}
