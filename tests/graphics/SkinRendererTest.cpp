// The skin renderer: the built-in looks of its element kinds against the
// colours written out, a record's nine parts against the picture pixels
// they must come from, and the cache of built images across paints and
// skin changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "graphics/SkinRenderer.h"
#include "platform/testing/AppFixture.h"
#include "skindata/SkinData.h"
#include "system/KXMessages.h"

namespace kx {
namespace {

// The built-in colours as the look defines them, red, green, blue.
const COLORREF kHotFrame = RGB(59, 107, 183);
const COLORREF kHotFill = RGB(193, 212, 243);
const COLORREF kDownFill = RGB(162, 188, 228);
// The sentinel marks pixels that nothing has painted. It differs from the fixed built-in colours
// above, and its blue of 3 can't be confused with a coded picture pixel, whose blue is 99.
const COLORREF kSentinel = RGB(1, 2, 3);

// ColorToRGB resolves system colours to plain red, green, blue, so the result can be compared
// directly with an RGB() value.
COLORREF pixel(TBitmap& B, Integer X, Integer Y) { return ColorToRGB(B.Canvas()->Pixels(X, Y)); }

// Each canvas starts out wholly in the sentinel colour, so a test sees both a pixel painted
// outside the target rectangle and one inside it that was missed.
std::unique_ptr<TBitmap> canvasOf(Integer W, Integer H) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(W, H);
    b->Canvas()->Brush()->SetColor(kSentinel);
    b->Canvas()->FillRect(Rect(0, 0, W, H));
    return b;
}

using TDraw = std::function<void(TkxSkinRenderer&, TCanvas*, const TRect&)>;

// Frame is the colour expected on the outermost ring of pixels and Fill the colour of everything
// within it. A flat look, such as the hot tab, is written by giving the same colour twice.
struct TBuiltInCase {
    const char* Name;
    TDraw Draw;
    COLORREF Frame;
    COLORREF Fill;
};

// Every table row is drawn by a renderer of its own on a fresh canvas, and all 12 x 9 pixels are
// compared. A row therefore can't lean on what an earlier one left behind, and painting outside
// the rectangle fails as surely as a wrong colour inside it.
TEST(SkinRendererBuiltIn, EachKindAndStateDrawsItsFrameAroundItsFill) {
    const COLORREF face = ColorToRGB(clBtnFace), shadow = ColorToRGB(clBtnShadow), window = ColorToRGB(clWindow);
    // These small factories bind a state and return a drawing function with the common TDraw
    // signature. Face and ScrollPart get null for both skin data and record, which leaves them
    // only the built-in look.
    auto face_ = [](TkxFaceState S) {
        return [S](TkxSkinRenderer& R, TCanvas* C, const TRect& Rc) { R.Face(C, nullptr, nullptr, S, Rc); };
    };
    auto scroll = [](TkxFaceState S) {
        return [S](TkxSkinRenderer& R, TCanvas* C, const TRect& Rc) { R.ScrollPart(C, nullptr, nullptr, S, Rc); };
    };
    auto caption = [](TkxFaceState S) {
        return [S](TkxSkinRenderer& R, TCanvas* C, const TRect& Rc) { R.CaptionButton(C, S, Rc); };
    };
    auto tab = [](TkxFaceState S) {
        return [S](TkxSkinRenderer& R, TCanvas* C, const TRect& Rc) { R.Tab(C, S, Rc); };
    };
    auto item = [](TkxFaceState S) {
        return [S](TkxSkinRenderer& R, TCanvas* C, const TRect& Rc) { R.MenuItem(C, S, Rc); };
    };
    const TBuiltInCase cases[] = {
        {"face idle", face_(kxfsIdle), shadow, face},
        {"face hot", face_(kxfsHot), kHotFrame, kHotFill},
        {"face pressed", face_(kxfsPressed), kHotFrame, kDownFill},
        {"scroll part hot", scroll(kxfsHot), kHotFrame, kHotFill},
        {"scroll part pressed", scroll(kxfsPressed), kHotFrame, kDownFill},
        {"caption button idle", caption(kxfsIdle), face, face},
        {"caption button hot", caption(kxfsHot), kHotFrame, kHotFill},
        {"caption button pressed", caption(kxfsPressed), kHotFrame, kDownFill},
        {"tab idle", tab(kxfsIdle), face, face},
        {"tab hot", tab(kxfsHot), kHotFill, kHotFill},
        {"tab pressed", tab(kxfsPressed), kDownFill, kDownFill},
        {"menu item idle", item(kxfsIdle), window, window},
        {"menu item hot", item(kxfsHot), kHotFill, kHotFill},
        {"menu item pressed", item(kxfsPressed), kHotFill, kHotFill},
        {"frame", [](TkxSkinRenderer& R, TCanvas* C, const TRect& Rc) { R.Frame(C, Rc); }, shadow, window},
        {"frame in its own colours",
         [](TkxSkinRenderer& R, TCanvas* C, const TRect& Rc) { R.Frame(C, Rc, kxDefFrameHotColor, clBtnFace); },
         kHotFrame, face},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TkxSkinRenderer r;
        auto b = canvasOf(12, 9);
        // Right and bottom are exclusive: x from 2 to 9 and y from 1 to 7 are painted. That leaves
        // two untouched columns at either side and one untouched row above and below to catch
        // overdrawing.
        c.Draw(r, b->Canvas(), Rect(2, 1, 10, 8));
        for (Integer y = 0; y < 9; ++y)
            for (Integer x = 0; x < 12; ++x) {
                const bool inside = x >= 2 && x < 10 && y >= 1 && y < 8;
                // The edge test uses the last painted column and row, 10 - 1 = 9 and 8 - 1 = 7, so
                // the frame has to be exactly one pixel thick.
                const bool edge = inside && (x == 2 || x == 9 || y == 1 || y == 7);
                ASSERT_EQ(pixel(*b, x, y), !inside ? kSentinel : edge ? c.Frame : c.Fill) << x << "," << y;
            }
    }
}

TEST(SkinRendererBuiltIn, DotMarkIsARoundDotOfSixPixels) {
    TkxSkinRenderer r;
    auto b = canvasOf(10, 10);
    r.Mark(b->Canvas(), kxmkDot, 2, 2, clRed);
    const COLORREF red = RGB(255, 0, 0);
    // Inside the 6 x 6 box only: the middle rows are full, the corners left out.
    for (Integer y = 0; y < 10; ++y)
        for (Integer x = 0; x < 10; ++x)
            if (x < 2 || x >= 8 || y < 2 || y >= 8) {
                ASSERT_EQ(pixel(*b, x, y), kSentinel) << x << "," << y;
            }
    // The box covers rows 2 to 7, so rows 4 and 5 are its middle pair. Row 5 must be red from side
    // to side, while the two opposite corners below must still show the sentinel.
    for (Integer x = 2; x < 8; ++x) EXPECT_EQ(pixel(*b, x, 5), red) << x;
    EXPECT_EQ(pixel(*b, 2, 2), kSentinel);
    EXPECT_EQ(pixel(*b, 7, 7), kSentinel);
}

// ---------------------------------------------------------------------------
// Record looks

// Picture pixels tell where they came from.
COLORREF coded(Integer X, Integer Y) { return RGB(4 * X + 1, 4 * Y + 2, 99); }

// Coding a position into red and green keeps pixels distinct only while 4 * X + 1 and 4 * Y + 2
// fit a byte, which means coordinates up to 63. The 40 x 30 pictures used here stay well inside
// that.
std::unique_ptr<TBitmap> codedPicture(Integer W, Integer H) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(W, H);
    for (Integer y = 0; y < H; ++y) {
        auto* row = static_cast<uint32_t*>(b->ScanLine(y));
        for (Integer x = 0; x < W; ++x) {
            const COLORREF c = coded(x, y);
            // A 32-bit scan line holds 0x00RRGGBB while a COLORREF holds 0x00BBGGRR, so the
            // channels are put in place one by one. Pixel (1, 2) has the colour RGB(5, 10, 99) and
            // is stored as 0x00050A63.
            row[x] = (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
        }
    }
    return b;
}

// Along one axis of a border-and-tiled-middle image: Lead pixels kept at
// the start, Trail at the end, the middle of Mid pixels repeated between.
Integer along(Integer Pos, Integer Size, Integer Lead, Integer Mid, Integer Trail) {
    if (Pos < Lead) return Pos;
    // The trailing border is counted from the far end. With Size 23, Lead 2, Mid 6 and Trail 2,
    // position 21 gives 2 + 6 + 21 - 21 = 8, the first pixel of the right border.
    if (Pos >= Size - Trail) return Lead + Mid + Pos - (Size - Trail);
    // The middle repeats from its own start, so with the same sizes position 10 gives 2 + 8 % 6 =
    // 4. Mid must not be zero.
    return Lead + (Pos - Lead) % Mid;
}

// The fixture holds one skin data with a single coded picture and one button record that points
// into it. Tests change the record in place through Rec, and gtest makes a new fixture for each
// test, so such changes don't reach the next one.
class SkinRendererRecord : public test::TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        SD = std::make_unique<TkxSkinData>(nullptr);
        SD->FActivePictures.push_back(codedPicture(40, 30));
        SD->Empty = false;
        auto rec = std::make_unique<TkxDataSkinButtonControl>("button");
        // A 10 x 8 look with borders of 2 (left), 3 (top), 2 (right), 1
        // (bottom); the hot look beside it, the pressed one below.
        rec->PictureIndex = 0;
        rec->SkinRect = Rect(0, 0, 10, 8);
        rec->ActiveSkinRect = Rect(12, 0, 22, 8);
        rec->DownSkinRect = Rect(0, 10, 10, 18);
        // The four points are the corners of the tiled middle, measured from the corner of the
        // state's rectangle and not from the picture. They leave a middle of 8 - 2 = 6 by 7 - 3 =
        // 4 pixels, the sizes that expected() passes to along(), and they serve all three states.
        rec->LTPoint = Point(2, 3);
        rec->RTPoint = Point(8, 3);
        rec->LBPoint = Point(2, 7);
        rec->RBPoint = Point(8, 7);
        rec->ClRect = Rect(2, 3, 8, 7);
        // The plain pointer is taken before the move empties the unique_ptr. Moving hands over
        // ownership without moving the record itself, so Rec stays good for as long as CtrlList
        // holds it.
        Rec = rec.get();
        SD->CtrlList.push_back(std::move(rec));
    }
    void TearDown() override {
        // The skin data goes before the base fixture is torn down, the reverse of the order in
        // SetUp. Rec must not be used after this point, as its owner is gone.
        SD.reset();
        TAppFixture::TearDown();
    }

    // The picture pixel the record's look puts at (X, Y) of a W x H face
    // cut from Src: every edge and the middle tiled.
    COLORREF expected(const TRect& Src, Integer X, Integer Y, Integer W, Integer H) const {
        // For the hot look on a 23 x 13 face, the last pixel (22, 12) maps to 9 across and 7 down,
        // which is picture pixel (12 + 9, 0 + 7) = (21, 7).
        return coded(Src.Left + along(X, W, 2, 6, 2), Src.Top + along(Y, H, 3, 4, 1));
    }

    std::unique_ptr<TkxSkinData> SD;
    TkxDataSkinButtonControl* Rec = nullptr;
};

// The 23 x 13 face is chosen so that the tiles don't come out even. Its middle is 19 x 9 pixels,
// which is three tiles of 6 and one column more, and two tiles of 4 and one row more, so the
// cutting of the last tile is checked too.
TEST_F(SkinRendererRecord, FaceIsTheStatesRectangleInNineParts) {
    struct {
        TkxFaceState State;
        TRect Src;
    } const cases[] = {
        {kxfsIdle, Rect(0, 0, 10, 8)},
        {kxfsHot, Rect(12, 0, 22, 8)},
        {kxfsPressed, Rect(0, 10, 10, 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.State);
        TkxSkinRenderer r;
        auto b = canvasOf(30, 20);
        const Integer W = 23, H = 13;
        r.Face(b->Canvas(), SD.get(), Rec, c.State, Rect(4, 5, 4 + W, 5 + H));
        for (Integer y = 0; y < 20; ++y)
            for (Integer x = 0; x < 30; ++x) {
                const bool inside = x >= 4 && x < 4 + W && y >= 5 && y < 5 + H;
                ASSERT_EQ(pixel(*b, x, y), inside ? expected(c.Src, x - 4, y - 5, W, H) : kSentinel)
                    << x << "," << y;
            }
    }
}

// The fallback goes from pressed to hot to normal, and a hot look falls straight to normal even
// when a pressed one exists. Both the rectangle StateRect chooses and the pixels Face then paints
// are checked.
TEST_F(SkinRendererRecord, AnEmptyStateRectangleFallsBackTowardsTheNormalLook) {
    struct {
        const char* Name;
        bool KeepHot, KeepDown;
        TkxFaceState State;
        TRect Src;
    } const cases[] = {
        {"pressed without its own look is hot", true, false, kxfsPressed, Rect(12, 0, 22, 8)},
        {"pressed without pressed or hot is normal", false, false, kxfsPressed, Rect(0, 0, 10, 8)},
        {"hot without its own look is normal", false, true, kxfsHot, Rect(0, 0, 10, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.KeepHot) Rec->ActiveSkinRect = TRect{};
        if (!c.KeepDown) Rec->DownSkinRect = TRect{};
        EXPECT_EQ(TkxSkinRenderer::StateRect(*Rec, c.State), c.Src);
        TkxSkinRenderer r;
        auto b = canvasOf(10, 8);
        // At 10 x 8 the face is as large as the look itself. No tile repeats, and pixel (x, y)
        // comes directly from that offset in the source rectangle.
        r.Face(b->Canvas(), SD.get(), Rec, c.State, Rect(0, 0, 10, 8));
        for (Integer y = 0; y < 8; ++y)
            for (Integer x = 0; x < 10; ++x)
                ASSERT_EQ(pixel(*b, x, y), coded(c.Src.Left + x, c.Src.Top + y)) << x << "," << y;
        // The cases share one record, so the rectangles cleared above are put back before the next
        // case clears its own.
        Rec->ActiveSkinRect = Rect(12, 0, 22, 8);
        Rec->DownSkinRect = Rect(0, 10, 10, 18);
    }
}

TEST_F(SkinRendererRecord, WithoutThePictureTheBuiltInFaceIsDrawn) {
    // The skin holds one picture, so 0 is the only valid index. The values tried are below the
    // range, just past its end and far beyond it.
    for (Integer index : {-1, 1, 7}) {
        SCOPED_TRACE(index);
        Rec->PictureIndex = index;
        TkxSkinRenderer r;
        auto b = canvasOf(6, 6);
        // SkinFace reports false and leaves the canvas alone when it can't draw from a picture.
        // Face, given the same arguments, paints the built-in look instead, and since no image is
        // made for it the build count stays at zero.
        EXPECT_FALSE(r.SkinFace(b->Canvas(), SD.get(), Rec, kxfsHot, Rect(0, 0, 6, 6)));
        EXPECT_EQ(pixel(*b, 3, 3), kSentinel);
        r.Face(b->Canvas(), SD.get(), Rec, kxfsHot, Rect(0, 0, 6, 6));
        EXPECT_EQ(pixel(*b, 0, 0), kHotFrame);
        EXPECT_EQ(pixel(*b, 3, 3), kHotFill);
        EXPECT_EQ(r.Builds(), 0u);
    }
}

TEST_F(SkinRendererRecord, FaceImageIsTheSameLookToDrawOn) {
    TkxSkinRenderer r;
    TBitmap img;
    // The image is sized by the call to the width and height asked for; img itself starts out with
    // no size set.
    ASSERT_TRUE(r.SkinFaceImage(&img, SD.get(), Rec, kxfsPressed, 17, 11));
    ASSERT_EQ(img.Width(), 17);
    ASSERT_EQ(img.Height(), 11);
    for (Integer y = 0; y < 11; ++y)
        for (Integer x = 0; x < 17; ++x)
            ASSERT_EQ(pixel(img, x, y), expected(Rect(0, 10, 10, 18), x, y, 17, 11)) << x << "," << y;
    // Drawing on the copy leaves the kept image as it was.
    img.Canvas()->Brush()->SetColor(clBlack);
    img.Canvas()->FillRect(Rect(0, 0, 17, 11));
    auto b = canvasOf(17, 11);
    r.Face(b->Canvas(), SD.get(), Rec, kxfsPressed, Rect(0, 0, 17, 11));
    // One build in all means that Face was served by the image SkinFaceImage had already caused to
    // be made. The pressed look at (8, 5) shows that the black fill touched only the caller's
    // copy.
    EXPECT_EQ(r.Builds(), 1u);
    EXPECT_EQ(pixel(*b, 8, 5), expected(Rect(0, 10, 10, 18), 8, 5, 17, 11));
}

// ---------------------------------------------------------------------------
// The cache

TEST_F(SkinRendererRecord, ASecondPaintOfTheSameLookTakesTheBuiltImage) {
    TkxSkinRenderer r;
    auto b = canvasOf(40, 30);
    r.Face(b->Canvas(), SD.get(), Rec, kxfsHot, Rect(0, 0, 20, 10));
    ASSERT_EQ(r.Builds(), 1u);
    // The same record, state and size elsewhere on the canvas.
    r.Face(b->Canvas(), SD.get(), Rec, kxfsHot, Rect(15, 12, 35, 22));
    EXPECT_EQ(r.Builds(), 1u);
    // The rectangle (15, 12, 35, 22) is again 20 x 10, so only its position is new. The pixel
    // tested is the bottom right one, which shows that the whole image was painted at the new
    // place.
    EXPECT_EQ(pixel(*b, 15 + 19, 12 + 9), expected(Rect(12, 0, 22, 8), 19, 9, 20, 10));
    // Another state or another size is another image.
    r.Face(b->Canvas(), SD.get(), Rec, kxfsPressed, Rect(0, 0, 20, 10));
    EXPECT_EQ(r.Builds(), 2u);
    r.Face(b->Canvas(), SD.get(), Rec, kxfsHot, Rect(0, 0, 21, 10));
    EXPECT_EQ(r.Builds(), 3u);
    // A record's field changed in place is another key as well.
    Rec->ActiveSkinRect = Rect(24, 0, 34, 8);
    // State and size are those of the first paint again, so the record's altered rectangle is the
    // only thing that can make this a miss.
    r.Face(b->Canvas(), SD.get(), Rec, kxfsHot, Rect(0, 0, 20, 10));
    EXPECT_EQ(r.Builds(), 4u);
    EXPECT_EQ(pixel(*b, 0, 0), coded(24, 0));
    // The image made from the old rectangle still counts: a changed field makes a new entry beside
    // it and doesn't remove the former one.
    EXPECT_EQ(r.CachedImages(), 4u);
}

TEST_F(SkinRendererRecord, ASkinChangeRetiresTheImagesOfTheOldSkin) {
    TkxSkinRenderer r;
    auto b = canvasOf(10, 8);
    r.Face(b->Canvas(), SD.get(), Rec, kxfsIdle, Rect(0, 0, 10, 8));
    ASSERT_EQ(pixel(*b, 5, 4), coded(5, 4));
    // The picture's pixels change under the same record and picture
    // objects; until the skin says so the kept image stands.
    TBitmap* pic = SD->FActivePictures[0].get();
    // Painting straight into the picture alters no object address and no record field, so the
    // cache has nothing to notice it by. Code that edits pictures in place has to send
    // WM_CHANGESKINDATA before the new pixels show.
    pic->Canvas()->Brush()->SetColor(clLime);
    pic->Canvas()->FillRect(Rect(0, 0, 40, 30));
    r.Face(b->Canvas(), SD.get(), Rec, kxfsIdle, Rect(0, 0, 10, 8));
    EXPECT_EQ(r.Builds(), 1u);
    EXPECT_EQ(pixel(*b, 5, 4), coded(5, 4));
    const uint64_t before = SD->LookSerial();
    SD->SendSkinDataMessage(WM_CHANGESKINDATA);
    // The serial only has to be different, not larger. The next paint then builds again and picks
    // up the lime pixels.
    EXPECT_NE(SD->LookSerial(), before);
    r.Face(b->Canvas(), SD.get(), Rec, kxfsIdle, Rect(0, 0, 10, 8));
    EXPECT_EQ(r.Builds(), 2u);
    EXPECT_EQ(pixel(*b, 5, 4), RGB(0, 255, 0));
}

TEST_F(SkinRendererRecord, TheImagesOfAChangedOrFreedSkinAreLetGoAtOnce) {
    TkxSkinRenderer r;
    auto b = canvasOf(20, 10);
    auto other = std::make_unique<TkxSkinData>(nullptr);
    other->FActivePictures.push_back(codedPicture(40, 30));
    for (TkxFaceState s : {kxfsIdle, kxfsHot}) {
        r.Face(b->Canvas(), SD.get(), Rec, s, Rect(0, 0, 20, 10));
        // The record belongs to SD but is drawn with the other skin as well. Two skins and two
        // states must give four images, so the record alone can't be what identifies an image.
        r.Face(b->Canvas(), other.get(), Rec, s, Rect(0, 0, 20, 10));
    }
    ASSERT_EQ(r.CachedImages(), 4u);
    // Four images of 20 x 10 pixels at 4 bytes each make 3200 bytes.
    ASSERT_EQ(r.CachedBytes(), 4u * 20 * 10 * 4);
    // A change of one skin drops its images and leaves the other's.
    SD->SendSkinDataMessage(WM_CHANGESKINDATA);
    // No paint comes between the message and this check, so the images are dropped by the change
    // itself and not at the next lookup.
    EXPECT_EQ(r.CachedImages(), 2u);
    EXPECT_EQ(r.CachedBytes(), 2u * 20 * 10 * 4);
    r.Face(b->Canvas(), other.get(), Rec, kxfsHot, Rect(0, 0, 20, 10));
    EXPECT_EQ(r.Builds(), 4u);
    // Freeing a skin data drops the rest; a new one, perhaps at the same
    // address, builds afresh from its own picture.
    other.reset();
    EXPECT_EQ(r.CachedImages(), 0u);
    EXPECT_EQ(r.CachedBytes(), 0u);
    other = std::make_unique<TkxSkinData>(nullptr);
    auto lime = codedPicture(40, 30);
    lime->Canvas()->Brush()->SetColor(clLime);
    lime->Canvas()->FillRect(Rect(0, 0, 40, 30));
    other->FActivePictures.push_back(std::move(lime));
    r.Face(b->Canvas(), other.get(), Rec, kxfsHot, Rect(0, 0, 20, 10));
    EXPECT_EQ(r.Builds(), 5u);
    // A leftover image of the freed skin would show a coded colour here, with a blue of 99,
    // instead of lime.
    EXPECT_EQ(pixel(*b, 10, 5), RGB(0, 255, 0));
}

TEST_F(SkinRendererRecord, TheCacheKeepsItsPixelsWithinItsBudget) {
    TkxSkinRenderer r;
    // Images of a quarter of the budget each: at most four stand at once.
    const Integer w = 1024, h = Integer(TkxSkinRenderer::MaxCachedBytes / 4 / 4 / 1024);
    // The height is the budget divided by 4 for the quarter, by 4 for the bytes of a pixel and by
    // 1024 for the width. Taking i rows off makes every size a different image while each stays
    // close to a quarter.
    for (Integer i = 0; i < 6; ++i) {
        // NinePart is called directly, so images this large can be made without a canvas of the
        // same size to paint on.
        ASSERT_NE(r.NinePart(SD.get(), *Rec, *Rec, Rec, SD->FActivePictures[0].get(), Rec->SkinRect, Rec->SkinRect,
                             w, h - i),
                  nullptr);
        EXPECT_LE(r.CachedBytes(), TkxSkinRenderer::MaxCachedBytes) << i;
    }
    EXPECT_EQ(r.CachedImages(), 4u);
    // One image above the whole budget is still built, and kept alone.
    const TBitmap* big = r.NinePart(SD.get(), *Rec, *Rec, Rec, SD->FActivePictures[0].get(), Rec->SkinRect,
                                    Rec->SkinRect, w, 4 * h + 1);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->Height(), 4 * h + 1);
    // The budget is thus no hard limit for a single image: the four earlier ones are dropped to
    // make room, and the large one stays although it exceeds the budget by itself.
    EXPECT_EQ(r.CachedImages(), 1u);
}

TEST_F(SkinRendererRecord, TheImageUsedLastIsKeptLongest) {
    TkxSkinRenderer r;
    auto b = canvasOf(10, 10);
    r.Face(b->Canvas(), SD.get(), Rec, kxfsIdle, Rect(0, 0, 11, 8));
    // Widths 12 to 10 + MaxCachedImages join the first image of width 11, which fills the cache
    // exactly. The faces are larger than the canvas, which doesn't matter because only the build
    // counts are read.
    for (Integer w = 2; w <= static_cast<Integer>(TkxSkinRenderer::MaxCachedImages); ++w) {
        r.Face(b->Canvas(), SD.get(), Rec, kxfsIdle, Rect(0, 0, 10 + w, 8));
        // The first image stays in use all along.
        r.Face(b->Canvas(), SD.get(), Rec, kxfsIdle, Rect(0, 0, 11, 8));
    }
    const size_t built = r.Builds();
    r.Face(b->Canvas(), SD.get(), Rec, kxfsIdle, Rect(0, 0, 500, 8));
    r.Face(b->Canvas(), SD.get(), Rec, kxfsIdle, Rect(0, 0, 11, 8));
    // Only width 500 was built; width 11 was still held because each round had used it again.
    // Width 500 must stay above 10 + MaxCachedImages, or it would already be in the cache.
    EXPECT_EQ(r.Builds(), built + 1);
    // The one pushed out was the one used longest ago.
    r.Face(b->Canvas(), SD.get(), Rec, kxfsIdle, Rect(0, 0, 12, 8));
    // Width 12 was painted once, before all the other widths, so it was the one to go and has to
    // be built again.
    EXPECT_EQ(r.Builds(), built + 2);
}

class SkinRendererSerial : public test::TAppFixture {};

// Serials are drawn from one sequence of values shared by all skin data: creation, ClearObjects
// and ClearSkin each have to give a value that no instance has had. The five numbers gathered are
// compared pair by pair.
TEST_F(SkinRendererSerial, EveryChangeOfAnySkinGivesANumberNotSeenBefore) {
    auto a = std::make_unique<TkxSkinData>(nullptr);
    auto b = std::make_unique<TkxSkinData>(nullptr);
    std::vector<uint64_t> seen{a->LookSerial(), b->LookSerial()};
    a->ClearObjects();
    seen.push_back(a->LookSerial());
    b->ClearSkin();
    seen.push_back(b->LookSerial());
    // The old object is freed before the new one is made, so the allocator may hand out the same
    // address. The serial is what tells the two apart then.
    a.reset();
    a = std::make_unique<TkxSkinData>(nullptr); // perhaps at the old address
    seen.push_back(a->LookSerial());
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]) << i << " " << j;
}

TEST_F(SkinRendererRecord, TheCacheKeepsAtMostItsBoundOfImages) {
    TkxSkinRenderer r;
    auto b = canvasOf(10, 10);
    const Integer n = static_cast<Integer>(TkxSkinRenderer::MaxCachedImages) + 5;
    for (Integer w = 1; w <= n; ++w) r.Face(b->Canvas(), SD.get(), Rec, kxfsIdle, Rect(0, 0, 10 + w, 8));
    // Five more images than the bound are made, and each of the n widths is a miss that counts as
    // one build.
    EXPECT_EQ(r.CachedImages(), TkxSkinRenderer::MaxCachedImages);
    EXPECT_EQ(r.Builds(), static_cast<size_t>(n));
    // The newest are kept, the first ones went.
    r.Face(b->Canvas(), SD.get(), Rec, kxfsIdle, Rect(0, 0, 10 + n, 8));
    EXPECT_EQ(r.Builds(), static_cast<size_t>(n));
    r.Face(b->Canvas(), SD.get(), Rec, kxfsIdle, Rect(0, 0, 11, 8));
    // Width 11 was the first one made and never used again, so it was pushed out and costs another
    // build.
    EXPECT_EQ(r.Builds(), static_cast<size_t>(n) + 1);
    r.ClearCache();
    EXPECT_EQ(r.CachedImages(), 0u);
}

} // namespace
} // namespace kx
