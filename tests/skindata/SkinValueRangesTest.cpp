// Integers of a skin outside what their fields can mean read as the fields'
// defaults, scalars and rectangle parts alike; what still cannot be read
// says where it stands.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "SkinDataSupportTest.h"
#include "platform/graphics/RawImage.h"

using namespace kx;
using namespace kx::skintest;

namespace {

String Skin(const String& Sections) {
    return "[VERSION]\nver=2\nskinname=Ranges\n[PICTURES]\npicture=picture.bmp\nactivepicturescount=0\n" + Sections;
}

// Gives "(no error)" when F returns normally, so a search for the expected words fails and shows
// that nothing was raised. Only Exception is caught; anything else leaves the helper.
String Message(const std::function<void()>& F) {
    try {
        F();
    } catch (Exception& e) {
        return e.Message();
    }
    return "(no error)";
}

// Each part is searched for on its own, so neither their order nor the words between them matter.
void ExpectSays(const String& Message, const std::vector<String>& Parts) {
    for (const String& p : Parts) EXPECT_NE(Message.find(p), String::npos) << "\"" << p << "\" not in: " << Message;
}

class SkinValueRanges : public ::testing::Test {
protected:
    // The text from Skin() names picture.bmp, so the file has to exist before a test loads
    // anything.
    void SetUp() override { WriteBmp(dir / "picture.bmp", 40, 30, 0x102030); }
    TkxSkinData& Load(const String& Text) {
        WriteText(dir / "skin.ini", Text);
        skin.LoadFromFile(dir / "skin.ini");
        EXPECT_FALSE(skin.Empty);
        return skin;
    }
    // Uses EXPECT because an ASSERT may only stand in a function that returns void.
    template <class R>
    R& Ctrl(const char* Name) {
        const Integer i = skin.GetControlIndex(Name);
        EXPECT_GE(i, 0) << Name;
        auto* r = dynamic_cast<R*>(skin.CtrlList.at(size_t(i)).get());
        EXPECT_NE(r, nullptr) << Name;
        return *r;
    }
    // Declared before skin, so it outlives it: members are destroyed in reverse order.
    TTempDir dir;
    TkxSkinData skin{nullptr};
};

TEST_F(SkinValueRanges, ValuesOutsideTheirFieldsRangeReadAsTheDefault) {
    // The values sit on both sides of the limits. 2147483648 is one more than an Integer holds.
    // 4294967296 is 2 to the power of 32 and would turn into 0, a usable index, if it were cut to
    // 32 bits. 32767 and -32767 are the outermost values kept for coordinates and offsets.
    Load(Skin("[FORMINFO]\nclientrect=2147483647,1,2,3\nformminwidth=2147483647\nformminheight=32767\n"
              "borderwidth=-1\nbgpictureindex=4294967296\nmdibgpictureindex=7\nmaskrectarea=1,2,3,32768\n"
              "[POPUPWINDOW]\nleftbottompoint=2147483648,0\nitemsrect=0,0,99999999999999999999,10\ncursorindex=-2\n"
              "righttoppoint=32767,1\n"
              "[LAYERFRAME]\nheightoffset=2147483647\nwidthoffset=-32767\ntopoffset=-32768\nalphablendvalue=256\n"
              "inactivealphablendvalue=0\n"
              "[SKINCOLORS]\ncbtnface=2147483647\ncbtntext=-2147483648\ncwindow=2147483648\n"
              "[SKINOBJECTS]\ncount=1\n0=menuitem:menuitem\n"
              "[menuitem]\nitemleftoffset=-2147483647\nitemrightoffset=-32767\nfontheight=2147483648\n"
              "[SKINCONTROLS]\ncount=3\n0=hscrollbar:scrollbar\n1=button:button\n2=gauge:gauge\n"
              "[hscrollbar]\nrightbottompoint=2147483647,0\nthumbminsize=-2147483647\nlefttoppoint=32767,32767\n"
              "pictureindex=4294967296\nthumbminpagesize=-1\n"
              "[button]\nrighttoppoint=2147483647,2147483647\nskinrect=-1,-2,-3,-4\n"
              "[gauge]\nprogressrect=1,2,3,2147483648\nskinrect=00000000000000000001,2,3,4\n"));
    // A rectangle or point with a part out of range is the default as a whole.
    EXPECT_EQ(skin.ClRect, (TRect{0, 0, 0, 0}));
    // Only the last part, 32768, is too large, yet 1, 2 and 3 are dropped with it.
    EXPECT_EQ(skin.MaskRectArea, (TRect{0, 0, 0, 0}));
    EXPECT_EQ(skin.FormMinWidth, 0);
    EXPECT_EQ(skin.FormMinHeight, 32767);
    EXPECT_EQ(skin.BorderW, 0); // a size is never negative
    EXPECT_EQ(skin.BGPictureIndex, -1);
    EXPECT_EQ(skin.MDIBGPictureIndex, 7);
    EXPECT_EQ(skin.PopupWindow->LBPoint, (TPoint{0, 0}));
    EXPECT_EQ(skin.PopupWindow->RTPoint, (TPoint{32767, 1}));
    EXPECT_EQ(skin.PopupWindow->ItemsRect, (TRect{0, 0, 0, 0}));
    EXPECT_EQ(skin.PopupWindow->CursorIndex, -1);
    EXPECT_EQ(skin.LayerFrame->HeightOffset, 0);
    // The range of the offsets is symmetric: -32767 is kept, while -32768 for TopOffset gives the
    // default 0.
    EXPECT_EQ(skin.LayerFrame->WidthOffset, -32767);
    EXPECT_EQ(skin.LayerFrame->TopOffset, 0);
    EXPECT_EQ(skin.LayerFrame->AlphaBlendValue, 255);
    EXPECT_EQ(skin.LayerFrame->InActiveAlphaBlendValue, 0);
    // Colours take every Integer, and only those.
    EXPECT_EQ(skin.FSkinColors->FcBtnFace, 2147483647);
    // Written as a subtraction because the literal 2147483648 does not fit an int.
    EXPECT_EQ(skin.FSkinColors->FcBtnText, -2147483647 - 1);
    EXPECT_EQ(skin.FSkinColors->FcWindow, 0);

    const Integer mi = skin.GetIndex("menuitem");
    ASSERT_GE(mi, 0);
    auto* item = dynamic_cast<TkxDataSkinMenuItem*>(skin.ObjectList[size_t(mi)].get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ItemLO, 0);
    EXPECT_EQ(item->ItemRO, -32767);
    // A default need not be 0: a font height out of range reads as 13.
    EXPECT_EQ(item->FontHeight, 13);

    auto& sb = Ctrl<TkxDataSkinScrollBarControl>("hscrollbar");
    EXPECT_EQ(sb.RBPoint, (TPoint{0, 0}));
    EXPECT_EQ(sb.LTPoint, (TPoint{32767, 32767}));
    EXPECT_EQ(sb.ThumbMinSize, 0);
    EXPECT_EQ(sb.ThumbMinPageSize, 0);
    EXPECT_EQ(sb.PictureIndex, -1);
    auto& b = Ctrl<TkxDataSkinButtonControl>("button");
    EXPECT_EQ(b.RTPoint, (TPoint{0, 0}));
    EXPECT_EQ(b.SkinRect, (TRect{1, 2, 3, 4})); // digits only: the minus signs go
    auto& g = Ctrl<TkxDataSkinGaugeControl>("gauge");
    EXPECT_EQ(g.ProgressRect, (TRect{0, 0, 0, 0}));
    EXPECT_EQ(g.SkinRect, (TRect{1, 2, 3, 4})); // leading zeros are no overflow
}

TEST_F(SkinValueRanges, AValueThatCannotBeReadNamesFileSectionKeyAndLine) {
    // A skin cut off inside a rectangle.
    const String text = Skin("[FORMINFO]\nclientrect=5,5,35,25\n[SKINOBJECTS]\ncount=0\n"
                             "[SKINCONTROLS]\ncount=1\n0=button:button\n[button]\npictureindex=0\nskinrect=0,0,");
    // The text ends after the second comma, so the third part is empty. That is a value that
    // cannot be read, not one out of range, and it raises instead of giving the default.
    WriteText(dir / "cut.ini", text);
    const String m = Message([&] { skin.LoadFromFile(dir / "cut.ini"); });
    ExpectSays(m, {dir / "cut.ini", "section [button], key \"skinrect\" (line 16)", "'' is not a valid integer value"});

    // The same in an area entry.
    WriteText(dir / "area.ini", Skin("[FORMINFO]\nclientrect=5,5,35,25\n[SKINOBJECTS]\ncount=0\n"
                                     "[SKINCONTROLS]\ncount=0\n[SKINAREAS]\ncount=1\n0=a:1,,3,4;0,0,0,0,0\n"));
    ExpectSays(Message([&] { skin.LoadFromFile(dir / "area.ini"); }),
               {dir / "area.ini", "section [SKINAREAS], key \"0\" (line 15)"});
}

// A 1-bit BMP of W x H pixels, complete: every row of pixels is there.
void WriteMonoBmp(const String& Path, int32_t W, int32_t H) {
    // BMP rows are padded to a multiple of 4 bytes. For W = 8200 this is 8231 / 32 = 257 words, so
    // 1028 bytes, where the pixels alone need 1025.
    const uint32_t row = uint32_t((W + 31) / 32 * 4);
    const uint32_t bits = row * uint32_t(H);
    // File header, info header and a palette of two 4-byte colours; the pixels start right behind
    // them.
    const uint32_t off = 14 + 40 + 8;
    std::string b(off, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, off + bits);
    put32(10, off);
    put32(14, 40);
    put32(18, uint32_t(W));
    put32(22, uint32_t(H));
    put16(26, 1);
    put16(28, 1);
    put32(34, bits);
    put32(46, 2);
    // The palette starts at 54. Its first entry keeps the zeros of the buffer, which makes it
    // black, and this is the second.
    put32(58, 0x00FFFFFF); // palette: black, white
    std::ofstream f(Path, std::ios::binary);
    f.write(b.data(), std::streamsize(b.size()));
    const std::string zeros(row, '\0');
    for (int32_t y = 0; y < H; ++y) f.write(zeros.data(), std::streamsize(row));
}

TEST_F(SkinValueRanges, APictureOverTheReadersCapSaysItIsTheCap) {
    // Just over the cap in pixels, within the largest side, all data present.
    const int32_t side = 8200;
    // Checks the premise: if the cap were ever raised above 67,240,000 pixels, the test stops here
    // instead of failing on the message.
    ASSERT_GT(Int64{side} * side, kMaxDecodedPixels);
    WriteMonoBmp(dir / "huge.bmp", side, side);
    // Spelled out without Skin(), which sets activepicturescount to 0 and so could not list the
    // large picture.
    WriteText(dir / "huge.ini", "[VERSION]\nver=2\n[PICTURES]\npicture=picture.bmp\nactivepicturescount=1\n"
                                "0=huge.bmp\n[FORMINFO]\nclientrect=5,5,35,25\n[SKINOBJECTS]\ncount=0\n"
                                "[SKINCONTROLS]\ncount=0\n");
    const String m = Message([&] { skin.LoadFromFile(dir / "huge.ini"); });
    ExpectSays(m, {dir / "huge.ini", dir / "huge.bmp", "section [PICTURES], key \"0\" (line 6)",
                   "8200 x 8200 pixels exceeds the readers' cap of " + IntToStr(kMaxDecodedPixels) + " pixels"});
    // The file is complete, so blaming missing data would send the user after the wrong cause.
    EXPECT_EQ(m.find("exceeds the data present"), String::npos) << m;
}

} // namespace
