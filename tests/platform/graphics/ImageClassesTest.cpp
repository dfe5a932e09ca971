/*
 * Drives the graphic classes for PNG, JPEG, icons, image lists, pictures and resources, largely by
 * drawing on small surfaces and comparing pixels. Surface makes a 32-bit target, a Draw call or
 * DrawIconEx paints on it, and Rgb reads it back, with Over and Near giving the expected blend and
 * the allowed rounding. Tests that read the PNG suite begin with KX_SKIP_WITHOUT_TESTDATA. The
 * resource registry, the running drag image and the drag image screen are shared between tests, so
 * a test that touches them unregisters, ends or restores what it set.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <tuple>
#include <unistd.h>
#include <filesystem>

#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Icons.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/Resources.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/graphics/CodecTestUtil.h"

namespace kx {
namespace {

using test::ReadFileBytes;
using test::TestData;

// Needs a pf32bit bitmap, since the row is read as 32-bit words. The result has red in the high
// byte, the reverse of TColor: a clRed pixel reads as 0xFF0000. The top byte is dropped because
// plain drawing makes no promise about it here.
uint32_t Rgb(TBitmap& b, Integer x, Integer y) { return static_cast<uint32_t*>(b.ScanLine(y))[x] & 0xFFFFFF; }

// The caller owns the returned bitmap. The whole area is painted, so a test can tell untouched
// pixels from drawn ones by the fill colour.
std::unique_ptr<TBitmap> Surface(Integer w, Integer h, TColor fill) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(fill);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

std::unique_ptr<TPngImage> LoadPng(const std::string& name) {
    auto png = std::make_unique<TPngImage>();
    png->LoadFromFile(TestData("pngsuite/png/" + name + ".png"));
    return png;
}

// Source-over of a straight-alpha colour on a background, channel by channel.
uint32_t Over(uint32_t argb, uint32_t bg) {
    uint32_t a = argb >> 24, out = 0;
    for (int s = 0; s < 24; s += 8) {
        uint32_t c = (argb >> s) & 0xFF, b = (bg >> s) & 0xFF;
        // Adding 127 rounds to nearest. For 0x80FF0000 on white, green is (0 * 128 + 255 * 127 +
        // 127) / 255 = 127 and red stays 255, giving 0xFF7F7F.
        out |= ((c * a + b * (255 - a) + 127) / 255) << s;
    }
    return out;
}

// Compares the three colour channels and ignores the top byte. A difference equal to the tolerance
// still passes.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) return false;
    return true;
}

TEST(PngImage, HeaderAndTransparencyKinds) {
    KX_SKIP_WITHOUT_TESTDATA();
    struct Case { const char* Name; Byte ColorType; Byte Depth; TPngTransparencyMode Mode; };
    const Case cases[] = {
        {"basn6a08", COLOR_RGBALPHA, 8, ptmPartial}, {"basn4a16", COLOR_GRAYSCALEALPHA, 16, ptmPartial},
        {"tbrn2c08", COLOR_RGB, 8, ptmBit},          {"tbbn3p08", COLOR_PALETTE, 8, ptmBit},
        {"basn2c08", COLOR_RGB, 8, ptmNone},         {"basn0g04", COLOR_GRAYSCALE, 4, ptmNone},
    };
    for (const Case& c : cases) {
        auto png = LoadPng(c.Name);
        EXPECT_EQ(png->Header().ColorType, c.ColorType) << c.Name;
        EXPECT_EQ(png->Header().BitDepth, c.Depth) << c.Name;
        EXPECT_EQ(png->TransparencyMode(), c.Mode) << c.Name;
        EXPECT_EQ(png->Transparent(), c.Mode != ptmNone) << c.Name;
        EXPECT_EQ(png->Width(), 32);
        // An alpha row exists just for the two colour types that store alpha. The ptmBit images
        // are transparent too, yet return null here, so callers have to test the pointer and not
        // Transparent().
        EXPECT_EQ(png->AlphaScanline(0) != nullptr, c.ColorType == COLOR_RGBALPHA || c.ColorType == COLOR_GRAYSCALEALPHA);
    }
}

TEST(PngImage, PixelsAndAlphaMatchTheReference) {
    KX_SKIP_WITHOUT_TESTDATA();
    auto png = LoadPng("basn6a08");
    std::vector<int> want = test::ReadJsonInts(TestData("pngsuite/json/basn6a08.json"));
    for (Integer y : {0, 7, 31})
        for (Integer x : {0, 13, 31}) {
            // The reference is a flat list of red, green, blue, alpha per pixel in a 32-wide
            // image: x = 13, y = 7 starts at 4 * (7 * 32 + 13) = 948.
            size_t i = 4 * (static_cast<size_t>(y) * 32 + x);
            // TColor keeps red in its low byte, hence the shifts of 0, 8 and 16.
            EXPECT_EQ(png->Pixels(x, y), TColor(want[i] | want[i + 1] << 8 | want[i + 2] << 16));
            EXPECT_EQ(png->AlphaScanline(y)[x], want[i + 3]);
        }
}

TEST(PngImage, DrawsWithAlphaOverTheCanvas) {
    KX_SKIP_WITHOUT_TESTDATA();
    auto png = LoadPng("basn6a08");
    auto target = Surface(32, 32, clWhite);
    target->Canvas()->Draw(0, 0, png.get());
    std::vector<int> want = test::ReadJsonInts(TestData("pngsuite/json/basn6a08.json"));
    int bad = 0;
    // Stopping after five mismatches keeps a broken blend from printing a message for each of the
    // 1024 pixels.
    for (size_t i = 0; i < 32 * 32 && bad < 5; ++i) {
        // Packs the reference as alpha, red, green, blue from the top byte down, the layout that
        // Over and Rgb use.
        uint32_t src = uint32_t(want[4 * i + 3]) << 24 | uint32_t(want[4 * i]) << 16 | uint32_t(want[4 * i + 1]) << 8 |
                       uint32_t(want[4 * i + 2]);
        uint32_t got = Rgb(*target, static_cast<Integer>(i % 32), static_cast<Integer>(i / 32));
        // Premultiplying and blending round twice.
        if (!Near(got, Over(src, 0xFFFFFF), 2)) {
            ++bad;
            ADD_FAILURE() << i << ": " << test::Hex(got) << " vs " << test::Hex(Over(src, 0xFFFFFF));
        }
    }
}

TEST(PngImage, DrawingFollowsAlphaWrittenThroughTheScanline) {
    // A new image with an alpha channel starts fully transparent, and SetPixels writes colour
    // without touching alpha. Pixel 1 therefore stays invisible although it is red.
    TPngImage png(COLOR_RGBALPHA, 8, 2, 1);
    png.SetPixels(0, 0, clRed);
    png.SetPixels(1, 0, clRed);
    png.AlphaScanline(0)[0] = 255;
    auto target = Surface(2, 1, clWhite);
    target->Canvas()->Draw(0, 0, &png);
    EXPECT_EQ(Rgb(*target, 0, 0), 0xFF0000u);
    EXPECT_EQ(Rgb(*target, 1, 0), 0xFFFFFFu);
    // Guards against a drawing copy that is built once and kept: a write through the pointer gives
    // the image no call by which to notice the change.
    png.AlphaScanline(0)[1] = 255; // after a draw: the next draw must see it
    target->Canvas()->Draw(0, 0, &png);
    EXPECT_EQ(Rgb(*target, 1, 0), 0xFF0000u);
}

TEST(PngImage, CreateAlphaRemoveTransparencyAndSaving) {
    KX_SKIP_WITHOUT_TESTDATA();
    auto png = LoadPng("tbrn2c08");
    // Read before CreateAlpha, which replaces the single transparent colour with an alpha channel.
    TColor key = png->TransparentColor();
    png->CreateAlpha();
    EXPECT_EQ(png->Header().ColorType, COLOR_RGBALPHA);
    EXPECT_EQ(png->TransparencyMode(), ptmPartial);
    Integer keyed = 0;
    for (Integer y = 0; y < 32; ++y)
        for (Integer x = 0; x < 32; ++x) {
            Byte a = png->AlphaScanline(y)[x];
            // The conversion gives alpha 0 to the pixels of the key colour and 255 to the others,
            // and leaves the colours as they were, so the key can still be found by colour.
            EXPECT_EQ(a == 0, png->Pixels(x, y) == key);
            EXPECT_TRUE(a == 0 || a == 255);
            keyed += a == 0;
        }
    // Without this the loop would also pass on an image where the key colour never occurs.
    EXPECT_GT(keyed, 0);

    TBytesStream s;
    png->SaveToStream(s);
    // Saving leaves the stream at its end, so it has to be rewound before it is read.
    s.SetPosition(0);
    TPngImage back;
    back.LoadFromStream(s);
    EXPECT_EQ(back.Header().ColorType, COLOR_RGBALPHA);
    EXPECT_EQ(back.AlphaScanline(3)[3], png->AlphaScanline(3)[3]);

    // Changes the colour type as well as the mode, so the alpha row obtained earlier is gone and
    // AlphaScanline returns null.
    back.RemoveTransparency();
    EXPECT_EQ(back.TransparencyMode(), ptmNone);
    EXPECT_EQ(back.Header().ColorType, COLOR_RGB);
    EXPECT_EQ(back.AlphaScanline(0), nullptr);

    TPngImage blank(COLOR_RGBALPHA, 8, 4, 2);
    EXPECT_EQ(blank.Width(), 4);
    EXPECT_EQ(blank.AlphaScanline(1)[3], 0);
    blank.SetPixels(1, 1, clRed);
    EXPECT_EQ(blank.Pixels(1, 1), clRed);
}

TEST(PngImage, AssignsToAndFromBitmaps) {
    KX_SKIP_WITHOUT_TESTDATA();
    auto png = LoadPng("basn6a08");
    TBitmap b;
    b.Assign(png.get());
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    std::vector<int> want = test::ReadJsonInts(TestData("pngsuite/json/basn6a08.json"));
    uint32_t px = static_cast<uint32_t*>(b.ScanLine(5))[9];
    size_t i = 4 * (5 * 32 + 9);
    // The bitmap receives straight alpha: the colour bytes equal the reference unscaled, with no
    // premultiplying. Row 5, column 9 is pixel 169, so i is 676.
    EXPECT_EQ(px, uint32_t(want[i + 3]) << 24 | uint32_t(want[i]) << 16 | uint32_t(want[i + 1]) << 8 | uint32_t(want[i + 2]));

    TPngImage again;
    again.Assign(&b);
    EXPECT_EQ(again.Header().ColorType, COLOR_RGBALPHA);
    EXPECT_EQ(again.AlphaScanline(5)[9], want[i + 3]);

    auto opaque = Surface(2, 2, clRed);
    TPngImage rgb;
    rgb.Assign(opaque.get());
    // A pf32bit source does not by itself lead to an alpha channel; this opaque surface becomes
    // plain RGB.
    EXPECT_EQ(rgb.Header().ColorType, COLOR_RGB);
    EXPECT_EQ(rgb.Pixels(1, 1), clRed);

    TPngImage copy;
    copy.Assign(png.get());
    EXPECT_EQ(copy.Pixels(4, 4), png->Pixels(4, 4));
    // This file of the suite has a wrong checksum in its image data, which must be reported and
    // not decoded.
    EXPECT_THROW(copy.LoadFromFile(TestData("pngsuite/png/xcsn0g01.png")), EInvalidGraphic);
}

TEST(JpegImage, DecodesDrawsAndBecomesABitmap) {
    auto src = Surface(16, 8, clRed);
    src->Canvas()->Brush()->SetColor(clBlue);
    src->Canvas()->FillRect(Rect(8, 0, 16, 8));
    TJPEGImage jpg;
    jpg.Assign(src.get());
    EXPECT_EQ(jpg.Width(), 16);
    EXPECT_EQ(jpg.Height(), 8);
    EXPECT_FALSE(jpg.Grayscale());
    auto target = Surface(16, 8, clWhite);
    target->Canvas()->Draw(0, 0, &jpg);
    // JPEG is lossy, so the colours are compared within 12, at points well away from the edge at x
    // = 8 where red and blue bleed into each other.
    EXPECT_TRUE(Near(Rgb(*target, 2, 2), 0xFF0000, 12)) << test::Hex(Rgb(*target, 2, 2));
    EXPECT_TRUE(Near(Rgb(*target, 13, 5), 0x0000FF, 12)) << test::Hex(Rgb(*target, 13, 5));
    TBitmap b;
    b.Assign(&jpg);
    // JPEG carries no alpha, so three bytes per pixel are enough for the bitmap.
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    EXPECT_EQ(b.Width(), 16);

    TBytesStream saved;
    jpg.SaveToStream(saved);
    TBytes bytes = saved.Bytes();
    // Half the file keeps a valid start, so the failure comes partway in. The image must then be
    // empty and not half filled.
    bytes.resize(bytes.size() / 2);
    TBytesStream damaged(bytes);
    TJPEGImage bad;
    EXPECT_THROW(bad.LoadFromStream(damaged), EInvalidGraphic);
    EXPECT_TRUE(bad.Empty());
}

TIconFile TwoPixelIcon() {
    // Pixel 0: screen shows through; pixel 1: red; pixel 2: white XOR on a
    // transparent mask inverts the screen.
    TIconFrame f;
    f.Image.Allocate(3, 1);
    // Colours double as the XOR part: where the mask is 1, black leaves the screen alone and white
    // flips it. Alpha agrees with the mask, 0 where it is 1.
    f.Image.Pixels = {0x00000000, 0xFFFF0000, 0x00FFFFFF};
    f.AndMask = {1, 0, 1};
    f.BitCount = 24;
    TIconFile file;
    file.Frames.push_back(f);
    return file;
}

TEST(Icons, DrawIconExAppliesAndThenXor) {
    // The frame comes from a temporary that dies at the end of this statement, so the icon must
    // hold its own copy of the pixels.
    HICON icon = CreateIconFromFrame(TwoPixelIcon().Frames[0], false);
    ASSERT_TRUE(icon);
    auto target = Surface(3, 1, TColor(0x00304050));
    // Width and height of 0 mean the icon's own size here, so the three pixels map one to one. The
    // fill 0x00304050 is a TColor and reads back through Rgb as 0x504030.
    EXPECT_TRUE(DrawIconEx(target->Canvas()->Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(Rgb(*target, 0, 0), 0x504030u);
    EXPECT_EQ(Rgb(*target, 1, 0), 0xFF0000u);
    EXPECT_EQ(Rgb(*target, 2, 0), 0xAFBFCFu); // 0x504030 inverted
    EXPECT_TRUE(DestroyIcon(icon));
    // A destroyed handle must be recognised: destroying it again and drawing with it both return
    // false.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIconEx(target->Canvas()->Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST(Icons, AlphaIconsBlendAndInfoRoundTrips) {
    TIconFrame f;
    f.Image.Allocate(2, 1);
    f.Image.Pixels = {0x80FF0000, 0xFF00FF00};
    f.AndMask = {0, 0};
    f.HasAlpha = true;
    f.BitCount = 32;
    HICON icon = CreateIconFromFrame(f, false);
    auto target = Surface(2, 1, clWhite);
    DrawIconEx(target->Canvas()->Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    // Half-transparent red on white comes to 0xFF7F7F; the tolerance of 2 covers rounding in
    // premultiplying and blending.
    EXPECT_TRUE(Near(Rgb(*target, 0, 0), Over(0x80FF0000, 0xFFFFFF), 2)) << test::Hex(Rgb(*target, 0, 0));
    EXPECT_EQ(Rgb(*target, 1, 0), 0x00FF00u);

    ICONINFO info{};
    // The two bitmaps in info belong to the caller, who has to delete them. The new icon must not
    // depend on them, since its pixels are read after both are gone.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    HICON copy = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    ASSERT_TRUE(copy);
    EXPECT_EQ(IconFrameOf(copy)->Image.Pixels, f.Image.Pixels);
    HICON big = static_cast<HICON>(CopyImage(copy, IMAGE_ICON, 4, 2, 0));
    ASSERT_TRUE(big);
    EXPECT_EQ(IconFrameOf(big)->Image.Width, 4);
    // Doubling 2 x 1 to 4 x 2 gives eight pixels. Index 7 is the bottom right one and comes from
    // the green source pixel.
    EXPECT_EQ(IconFrameOf(big)->Image.Pixels[7], 0xFF00FF00u);
    DestroyIcon(big);
    DestroyIcon(copy);
    DestroyIcon(icon);
}

TEST(Icons, TIconAndCursorFiles) {
    // Encoding turns the mask into alpha, so this icon differs from the frame it came from: the
    // white XOR pixel has alpha 0 and now shows the screen.
    std::vector<Byte> bytes = EncodeIcon(TwoPixelIcon());
    TBytesStream s(TBytes(bytes.begin(), bytes.end()));
    TIcon icon;
    icon.LoadFromStream(s);
    EXPECT_EQ(icon.Width(), 3);
    EXPECT_TRUE(icon.Transparent());
    auto target = Surface(3, 1, TColor(0x00304050));
    target->Canvas()->Draw(0, 0, &icon);
    // Written icons are 32-bit with alpha, which leaves no inverting pixels.
    EXPECT_EQ(Rgb(*target, 0, 0), 0x504030u);
    EXPECT_EQ(Rgb(*target, 1, 0), 0xFF0000u);
    EXPECT_EQ(Rgb(*target, 2, 0), 0x504030u);
    TBitmap b;
    b.Assign(&icon);
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    // Assigning to a bitmap keeps alpha in the top byte, so opaque red reads as 0xFFFF0000.
    EXPECT_EQ(static_cast<uint32_t*>(b.ScanLine(0))[1], 0xFFFF0000u);

    // The process id in the folder name keeps test runs at the same time from sharing files.
    auto dir = std::filesystem::temp_directory_path() / ("kx-icons-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TIconFile cur = TwoPixelIcon();
    cur.Cursor = true;
    cur.Frames[0].HotSpot = TPoint(2, 0);
    std::vector<Byte> curBytes = EncodeIcon(cur);
    const std::string good = (dir / "arrow.cur").string(), bad = (dir / "broken.cur").string();
    TBytesStream(TBytes(curBytes.begin(), curBytes.end())).SaveToFile(good);
    // Ten bytes hold the 6-byte header and just part of the first 16-byte directory entry.
    TBytesStream(TBytes(curBytes.begin(), curBytes.begin() + 10)).SaveToFile(bad);
    HCURSOR c = LoadCursorFromFile(good);
    ASSERT_TRUE(c);
    EXPECT_EQ(IconFrameOf(c)->HotSpot, TPoint(2, 0));
    EXPECT_EQ(IconStepCount(c), 1);
    DestroyCursor(c);
    // A damaged file and a missing one both give a null handle; neither lets an exception out.
    EXPECT_EQ(LoadCursorFromFile(bad), nullptr);
    EXPECT_EQ(LoadCursorFromFile((dir / "missing.cur").string()), nullptr);
    std::filesystem::remove_all(dir);
}

// A 4 x 4 image: black pixel at (1, 1), blue at (2, 2), the rest the mask colour.
std::unique_ptr<TBitmap> Glyph() {
    // The clFuchsia background is what the tests pass to AddMasked as the mask colour, leaving two
    // visible pixels on the diagonal.
    auto b = Surface(4, 4, clFuchsia);
    b->Canvas()->SetPixels(1, 1, clBlack);
    b->Canvas()->SetPixels(2, 2, clBlue);
    return b;
}

TEST(ImageList, AddDeleteAndSizeChangeClears) {
    TImageList list(4, 4);
    auto g = Glyph();
    auto strip = Surface(12, 4, clRed); // three images side by side
    EXPECT_EQ(list.AddMasked(g.get(), clFuchsia), 0);
    // A bitmap wider than the list's images is cut into pieces: 12 / 4 gives three. The result is
    // the index of the first piece, here 1, after the glyph at 0.
    EXPECT_EQ(list.Add(strip.get(), nullptr), 1);
    EXPECT_EQ(list.Count(), 4);
    int changes = 0;
    // Attached after the two adds, so the count covers just the Delete, Insert and SetWidth below.
    list.OnChange = [&](TObject*) { ++changes; };
    list.Delete(2);
    EXPECT_EQ(list.Count(), 3);
    list.Insert(0, strip.get(), nullptr);
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.Image(3).Pixels[0] >> 24, 0u); // the masked glyph moved to 3
    // With six images the last valid index is 5.
    EXPECT_THROW(list.Delete(6), EInvalidOperation);
    // Stored images have the old size and cannot be kept at the new one, so the list is emptied.
    list.SetWidth(8);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_GE(changes, 3);
}

// The drag image is the system's one at a time: a second list's drag ends
// the first, and ImageList_EndDrag ends whichever runs.
TEST(ImageList, DragImageIsOneAtATime) {
    TImageList empty(4, 4), a(4, 4), b(4, 4);
    auto g = Glyph();
    a.AddMasked(g.get(), clFuchsia);
    a.AddMasked(g.get(), clFuchsia);
    b.AddMasked(g.get(), clFuchsia);

    EXPECT_FALSE(empty.BeginDrag(nullptr, 0, 0));
    // List a has images 0 and 1, so index 2 is refused.
    EXPECT_FALSE(a.SetDragImage(2, 1, 1));
    EXPECT_TRUE(a.SetDragImage(1, 2, 3));
    EXPECT_EQ(a.DragImageIndex(), 1);
    EXPECT_EQ(a.DragHotspot(), TPoint(2, 3));
    EXPECT_FALSE(a.DragMove(5, 5)); // not dragging yet

    // Starting a drag shows the image at once, without a call to ShowDragImage.
    ASSERT_TRUE(a.BeginDrag(nullptr, 10, 20));
    EXPECT_TRUE(a.Dragging());
    EXPECT_TRUE(a.DragImageShowing());
    a.HideDragImage();
    EXPECT_FALSE(a.DragImageShowing());
    // Moving works while the image is hidden, so it reappears at the latest position.
    EXPECT_TRUE(a.DragMove(30, 40));
    EXPECT_EQ(a.DragPos(), TPoint(30, 40));
    a.ShowDragImage();
    EXPECT_TRUE(a.DragImageShowing());

    ASSERT_TRUE(b.BeginDrag(nullptr, 1, 1));
    EXPECT_FALSE(a.Dragging());
    EXPECT_TRUE(b.Dragging());
    // The free function knows which list is dragging and clears that list's state as well. Once
    // nothing is dragged, both it and the list's own EndDrag return false.
    EXPECT_TRUE(ImageList_EndDrag());
    EXPECT_FALSE(b.Dragging());
    EXPECT_FALSE(ImageList_EndDrag());
    EXPECT_FALSE(b.EndDrag());

    // A list freed while it drags leaves no drag behind.
    auto c = std::make_unique<TImageList>(4, 4);
    c->AddMasked(g.get(), clFuchsia);
    ASSERT_TRUE(c->BeginDrag(nullptr, 0, 0));
    // The destructor has to end the drag, or the shared state would go on pointing at a freed
    // list.
    c.reset();
    EXPECT_FALSE(ImageList_EndDrag());
}

// Change links: every link registered with a list hears each change with the
// list as Sender, once however often it registered, until it leaves.
TEST(ImageListChangeLinks, EveryRegisteredLinkIsToldOfEachChange) {
    TImageList list(4, 4), other(4, 4);
    auto g = Glyph();
    std::vector<std::string> heard;
    TChangeLink a, b;
    a.OnChange = [&](TObject* Sender) { heard.push_back(Sender == &list ? "a" : Sender == &other ? "a other" : "a ?"); };
    b.OnChange = [&](TObject* Sender) { heard.push_back(Sender == &list ? "b" : "b ?"); };
    list.RegisterChanges(&a);
    list.RegisterChanges(&b);
    // The repeated registration must neither add a second entry nor move the link: the order heard
    // below is still a, then b.
    list.RegisterChanges(&a);
    EXPECT_EQ(a.Sender(), &list);
    struct Case {
        const char* Name;
        std::function<void()> Change;
    } cases[] = {
        {"add", [&] { list.AddMasked(g.get(), clFuchsia); }},
        {"replace", [&] { list.ReplaceMasked(0, g.get(), clFuchsia); }},
        {"background", [&] { list.SetBkColor(clRed); }},
        {"delete", [&] { list.Delete(0); }},
        {"size", [&] { list.SetSize(8, 8); }},
    };
    // The cases share one list and depend on their order: "replace" and "delete" use image 0,
    // which "add" has put there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        heard.clear();
        c.Change();
        // Comparing the whole vector also proves that one call reports one change, even SetSize,
        // which alters both width and height.
        EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    }
    // Leaving, and moving to another list, which then tells it alone.
    list.UnRegisterChanges(&b);
    EXPECT_EQ(b.Sender(), nullptr);
    // Taking off a link that has already left does nothing.
    list.UnRegisterChanges(&b);
    // Setting the sender does the work of both calls: it leaves the old list and registers with
    // the new one.
    a.SetSender(&other);
    heard.clear();
    list.SetBkColor(clBlue);
    EXPECT_TRUE(heard.empty());
    other.SetBkColor(clBlue);
    EXPECT_EQ(heard, (std::vector<std::string>{"a other"}));
    // A link that goes leaves its list, which goes on telling the others.
    auto gone = std::make_unique<TChangeLink>();
    gone->OnChange = [&](TObject*) { heard.push_back("gone"); };
    other.RegisterChanges(gone.get());
    // The link's destructor takes it off the list, so the next change does not reach a freed
    // object.
    gone.reset();
    heard.clear();
    other.SetBkColor(clRed);
    EXPECT_EQ(heard, (std::vector<std::string>{"a other"}));
}

// What a handler does to the links, or to the list, while a change is being
// told: a link that left (or moved away) before its turn is not told, one
// that came is told from the next change, and a list freed stops the telling.
TEST(ImageListChangeLinks, LinksMayLeaveMoveOrGoWhileBeingTold) {
    TImageList other(4, 4);
    struct Case {
        const char* Name;
        // What the first link's handler does, the first time it is told.
        std::function<void(TImageList& list, TChangeLink& first, TChangeLink*& second)> First;
        // Heard is what the change that runs First produces; HeardNext is what the following
        // change produces, when the links have settled.
        std::vector<std::string> Heard, HeardNext;
    } cases[] = {
        {"the first leaves itself", [](TImageList& l, TChangeLink& f, TChangeLink*&) { l.UnRegisterChanges(&f); },
         {"first", "second"}, {"second"}},
        {"the second is taken off", [](TImageList& l, TChangeLink&, TChangeLink*& s) { l.UnRegisterChanges(s); },
         {"first"}, {"first"}},
        {"the second moves away", [&](TImageList&, TChangeLink&, TChangeLink*& s) { s->SetSender(&other); },
         {"first"}, {"first"}},
        {"the second is freed",
         [](TImageList&, TChangeLink&, TChangeLink*& s) {
             delete s;
             // Cleared so that the delete at the end of the loop body does nothing in this case.
             s = nullptr;
         },
         {"first"}, {"first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageList list(4, 4);
        std::vector<std::string> heard;
        TChangeLink first;
        // On the heap because one case frees it in the middle of a notification. It is deleted by
        // hand, before the list goes out of scope.
        auto* second = new TChangeLink;
        bool once = false;
        first.OnChange = [&](TObject*) {
            heard.push_back("first");
            // The first link is still registered in three of the four cases, so without the flag
            // its action would run again on the second change.
            if (once) return;
            once = true;
            c.First(list, first, second);
        };
        second->OnChange = [&](TObject*) { heard.push_back("second"); };
        list.RegisterChanges(&first);
        list.RegisterChanges(second);
        list.SetBkColor(clRed);
        EXPECT_EQ(heard, c.Heard);
        heard.clear();
        list.SetBkColor(clBlue);
        EXPECT_EQ(heard, c.HeardNext);
        // Here the link may be on the list, on none or on the other list, and its destructor must
        // cope with each.
        delete second;
    }
    // A handler that frees the list: the others are not told by a list gone,
    // and the links are free of it.
    auto list = std::make_unique<TImageList>(4, 4);
    TChangeLink killer, after;
    int afterHeard = 0;
    // Destroys the list while its SetBkColor is still on the stack, so the code that tells the
    // links must not touch the list after a handler returns without knowing that it still exists.
    killer.OnChange = [&](TObject*) { list.reset(); };
    after.OnChange = [&](TObject*) { ++afterHeard; };
    list->RegisterChanges(&killer);
    list->RegisterChanges(&after);
    list->SetBkColor(clRed);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(afterHeard, 0);
    // The list's destructor clears the sender of both links, the one being told as well as the one
    // still waiting. They outlive the list here, so a stale pointer would be used by their own
    // destructors.
    EXPECT_EQ(killer.Sender(), nullptr);
    EXPECT_EQ(after.Sender(), nullptr);
}

// The list freed first lets go of its links: freeing them afterwards, or
// moving them on, touches nothing of it.
TEST(ImageListChangeLinks, AFreedListLetsGoOfItsLinks) {
    auto link = std::make_unique<TChangeLink>();
    TImageList kept(4, 4);
    {
        TImageList list(4, 4);
        list.RegisterChanges(link.get());
    }
    EXPECT_EQ(link->Sender(), nullptr);
    // A link without a list accepts null again, and can still join another list afterwards.
    link->SetSender(nullptr);
    kept.RegisterChanges(link.get());
    EXPECT_EQ(link->Sender(), &kept);
    // Freed before the list changes, so the change below would reach a dead link if it had not
    // been removed.
    link.reset();
    kept.SetBkColor(clRed);
}

// The drag image screen hears of every step of the drag image: begun,
// moved, hidden and shown (a repeat is no step), the picture changed, ended.
TEST(ImageList, TheDragImageScreenHearsEveryStep) {
    // Records the state it reads back from the list during the call. The texts therefore prove
    // that visibility and position are already updated when the screen is told.
    class TRecordingScreen : public TDragImageScreen {
    public:
        std::vector<std::string> Steps;
        void DragImageChanged(TDragImageList* List) override {
            Steps.push_back((List->DragImageShowing() ? "show " : "hide ") + std::to_string(List->DragPos().X) + "," +
                            std::to_string(List->DragPos().Y));
        }
        void DragImageEnded(TDragImageList*) override { Steps.push_back("end"); }
    } screen;
    // Returns the previous screen, which is put back at the end because this one is local to the
    // test.
    TDragImageScreen* before = SetDragImageScreen(&screen);
    auto g = Glyph();
    auto list = std::make_unique<TImageList>(4, 4);
    list->AddMasked(g.get(), clFuchsia);
    list->SetDragImage(0, 1, 1);
    EXPECT_TRUE(screen.Steps.empty()) << "no drag yet";
    ASSERT_TRUE(list->BeginDrag(nullptr, 10, 20));
    list->DragMove(11, 20);
    // Same position as before, so no step is recorded. The second HideDragImage below is swallowed
    // in the same way.
    list->DragMove(11, 20);
    list->HideDragImage();
    list->HideDragImage();
    // A move while hidden is still reported, as "hide 12,21".
    list->DragMove(12, 21);
    list->ShowDragImage();
    // Changing the list in the middle of a drag can change the picture, so the screen is told
    // again at the unchanged position.
    list->AddMasked(g.get(), clFuchsia);
    list->EndDrag();
    EXPECT_EQ(screen.Steps, (std::vector<std::string>{"show 10,20", "show 11,20", "hide 11,20", "hide 12,21",
                                                      "show 12,21", "show 12,21", "end"}));
    screen.Steps.clear();
    ASSERT_TRUE(list->BeginDrag(nullptr, 0, 0));
    // Freeing the list must still report the end, so that the screen can remove what it shows.
    list.reset();
    EXPECT_EQ(screen.Steps, (std::vector<std::string>{"show 0,0", "end"}));
    SetDragImageScreen(before);
}

TEST(ImageList, DrawEnabledAndDisabled) {
    TImageList list(4, 4);
    auto g = Glyph();
    list.AddMasked(g.get(), clFuchsia);

    auto target = Surface(6, 6, clWhite);
    // Drawn at (1, 1), the glyph's black pixel at (1, 1) lands on (2, 2) and its blue one at (2,
    // 2) lands on (3, 3).
    list.Draw(target->Canvas(), 1, 1, 0, true);
    EXPECT_EQ(Rgb(*target, 2, 2), 0x000000u);
    EXPECT_EQ(Rgb(*target, 3, 3), 0x0000FFu);
    EXPECT_EQ(Rgb(*target, 1, 1), 0xFFFFFFu); // masked

    // Disabled: each non-white pixel becomes highlight one pixel down-right,
    // then shadow in place.
    auto gray = Surface(6, 6, clWhite);
    list.Draw(gray->Canvas(), 0, 0, 0, false);
    // Resolves a system colour and swaps red and blue, since COLORREF has red in the low byte and
    // Rgb returns it in the high one.
    auto rgb = [](TColor c) {
        COLORREF v = ColorToRGB(c);
        return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    };
    const uint32_t hi = rgb(clBtnHighlight), sh = rgb(clBtnShadow);
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 6; ++x) {
            uint32_t want = 0xFFFFFF;
            // The order of these two lines is the order of painting. At (2, 2) the highlight of
            // the first pixel meets the shadow of the second, and the shadow wins.
            if ((x == 2 && y == 2) || (x == 3 && y == 3)) want = hi;
            if ((x == 1 && y == 1) || (x == 2 && y == 2)) want = sh;
            EXPECT_EQ(Rgb(*gray, x, y), want) << x << "," << y;
        }

    TBitmap out;
    EXPECT_TRUE(list.GetBitmap(0, &out));
    EXPECT_EQ(out.Width(), 4);
    EXPECT_EQ(out.Canvas()->Pixels(1, 1), clBlack);
    // Masked pixels come out white in the copied bitmap, not in the mask colour they were added
    // with.
    EXPECT_EQ(out.Canvas()->Pixels(0, 0), clWhite);
    EXPECT_FALSE(list.GetBitmap(5, &out));
}

// A descendant's DoDraw receives every Draw with the style it asked for.
class RecordingList : public TImageList {
public:
    using TImageList::TImageList;
    // One entry per call, in order: image index, ILD style bits, enabled flag.
    std::vector<std::tuple<Integer, UINT, bool>> Calls;

protected:
    // Paints nothing and does not call the base method, so the tests may pass indices that an
    // empty list does not have.
    void DoDraw(Integer Index, TCanvas*, Integer, Integer, UINT Style, bool Enabled) override {
        Calls.emplace_back(Index, Style, Enabled);
    }
};

TEST(ImageList, DrawGoesThroughDoDraw) {
    RecordingList list(4, 4);
    auto target = Surface(4, 4, clWhite);
    // Indices 3, 1 and 2 all reach DoDraw although the list is empty, which shows that Draw leaves
    // the range check to the drawing step.
    list.Draw(target->Canvas(), 0, 0, 3, false);
    list.SetDrawingStyle(dsTransparent);
    list.Draw(target->Canvas(), 0, 0, 1);
    // An explicit style replaces the list's dsTransparent for this call, so the transparent bit is
    // missing from the expected value.
    list.Draw(target->Canvas(), 0, 0, 2, dsSelected, itMask);
    ASSERT_EQ(list.Calls.size(), 3u);
    EXPECT_EQ(list.Calls[0], std::make_tuple(3, ILD_NORMAL, false));
    EXPECT_EQ(list.Calls[1], std::make_tuple(1, ILD_TRANSPARENT, true));
    EXPECT_EQ(list.Calls[2], std::make_tuple(2, ILD_SELECTED | ILD_MASK, true));
}

TEST(Resources, RegisteredBitmapsLoadByNameInAnyCase) {
    TRawImage img;
    img.Allocate(2, 1);
    img.Pixels = {0xFFFF0000, 0xFF0000FF};
    std::vector<Byte> bmp = EncodeBmp(img, 24);
    // Registration lasts beyond the test, so both names are taken out again at the end. They are
    // looked up below in a different case from the one registered.
    RegisterResource("KX_TEST_BMP", bmp);
    TBitmap b;
    b.LoadFromResourceName(nullptr, "kx_test_bmp");
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);

    TRawImage alpha = img;
    // Alpha 0x40 must survive unscaled, with blue still 0xFF.
    alpha.Pixels[1] = 0x400000FF;
    alpha.Transparency = rtAlpha;
    RegisterResource("Kx_Test_Png", EncodePng(alpha));
    // The same call loads a PNG, so the format is found from the data; the name gives no hint that
    // the call could rely on.
    b.LoadFromResourceName(nullptr, "KX_TEST_PNG");
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    EXPECT_EQ(static_cast<uint32_t*>(b.ScanLine(0))[1], 0x400000FFu);
    EXPECT_THROW(b.LoadFromResourceName(nullptr, "KX_NOT_THERE"), EResNotFound);
    EXPECT_TRUE(UnregisterResource("kx_test_bmp"));
    EXPECT_EQ(FindNamedResource("KX_TEST_BMP"), nullptr);
    UnregisterResource("KX_TEST_PNG");
}

TEST(Picture, LoadsByExtension) {
    KX_SKIP_WITHOUT_TESTDATA();
    auto dir = std::filesystem::temp_directory_path() / ("kx-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto b = Surface(3, 2, clLime);
    // The upper-case extension checks that the choice of graphic class ignores case.
    b->SaveToFile((dir / "a.BMP").string());
    TPicture pic;
    int changes = 0;
    pic.OnChange = [&](TObject*) { ++changes; };
    pic.LoadFromFile((dir / "a.BMP").string());
    EXPECT_TRUE(dynamic_cast<TBitmap*>(pic.Graphic()));
    EXPECT_EQ(pic.Width(), 3);
    EXPECT_GE(changes, 1);
    pic.LoadFromFile(TestData("pngsuite/png/basn6a08.png"));
    EXPECT_TRUE(dynamic_cast<TPngImage*>(pic.Graphic()));
    // Bitmap replaces any other kind of graphic.
    EXPECT_EQ(pic.Bitmap()->Width(), 0);
    // No such file exists, yet the error is EInvalidGraphic: the unknown extension is refused as a
    // format.
    EXPECT_THROW(pic.LoadFromFile((dir / "a.xyz").string()), EInvalidGraphic);
    TPicture other;
    // The test keeps ownership of b, and the picture holds its own graphic. Assign likewise gives
    // the other picture a separate object of the same size.
    pic.SetGraphic(b.get());
    other.Assign(&pic);
    ASSERT_TRUE(other.Graphic());
    EXPECT_NE(other.Graphic(), pic.Graphic());
    EXPECT_EQ(other.Width(), 3);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// Every file of resources/ is compiled in under its upper-cased base name.
TEST(Resources, LoadImageFromTheRegistryAndFromFiles) {
    TRawImage img;
    img.Allocate(4, 2);
    std::fill(img.Pixels.begin(), img.Pixels.end(), 0xFF00FF00u);
    RegisterResource("KX_LOADIMAGE", EncodeBmp(img, 24));
    HBITMAP b = LoadBitmap(nullptr, "kx_loadimage");
    ASSERT_TRUE(b);
    BITMAP bm{};
    // GetObject returns the number of bytes it filled in, so this also confirms that a full BITMAP
    // was written.
    ASSERT_EQ(GetObject(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 4);
    DeleteObject(b);
    // A size other than the stored 4 x 2 stretches the bitmap. Each handle belongs to the test and
    // needs its own DeleteObject.
    HBITMAP big = static_cast<HBITMAP>(LoadImage(nullptr, "KX_LOADIMAGE", IMAGE_BITMAP, 8, 4, 0));
    ASSERT_TRUE(big);
    ASSERT_EQ(GetObject(big, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 8);
    DeleteObject(big);
    EXPECT_EQ(LoadBitmap(nullptr, "KX_NO_SUCH"), nullptr);
    UnregisterResource("KX_LOADIMAGE");

    TIconFrame f;
    f.Image.Allocate(16, 16);
    f.AndMask.assign(256, 0);
    TIconFile file;
    file.Frames.push_back(f);
    // push_back stored a copy, so f can be resized for the second frame. The mask has one entry
    // per pixel: 16 * 16 = 256, then 32 * 32 = 1024.
    f.Image.Allocate(32, 32);
    f.AndMask.assign(1024, 0);
    file.Frames.push_back(f);
    RegisterResource("KX_ICON", EncodeIcon(file));
    HICON small = static_cast<HICON>(LoadImage(nullptr, "KX_ICON", IMAGE_ICON, 16, 16, 0));
    ASSERT_TRUE(small);
    EXPECT_EQ(IconFrameOf(small)->Image.Width, 16);
    // Zero sizes give the 32 x 32 frame although the 16 x 16 one comes first in the file.
    HICON standard = static_cast<HICON>(LoadImage(nullptr, "KX_ICON", IMAGE_ICON, 0, 0, 0));
    EXPECT_EQ(IconFrameOf(standard)->Image.Width, 32);
    DestroyIcon(small);
    DestroyIcon(standard);
    UnregisterResource("KX_ICON");
}

TEST(ImageList, DefaultMaskColourIsTheLowerLeftPixel) {
    TImageList list(2, 2);
    auto b = Surface(2, 2, clWhite);
    // (0, 1) is the lower left pixel, index 2, and sets the mask colour. (1, 0), index 1, has the
    // same colour and must vanish too. White at the upper left stays opaque, which it would not if
    // that corner were used.
    b->Canvas()->SetPixels(0, 1, clAqua);
    b->Canvas()->SetPixels(1, 0, clAqua);
    list.AddMasked(b.get(), clDefault);
    const TRawImage& img = list.Image(0);
    EXPECT_EQ(img.Pixels[1] >> 24, 0u);
    EXPECT_EQ(img.Pixels[2] >> 24, 0u);
    EXPECT_EQ(img.Pixels[0] >> 24, 255u);
}

TEST(Resources, EveryResourceFileIsEmbedded) {
    std::filesystem::path dir = std::filesystem::path(KX_SOURCE_DIR) / "resources";
    // With the error code the iterator does not throw for a missing folder but equals the end, so
    // the loop runs zero times and the test passes.
    std::error_code none; // git keeps no empty folder: a clone may have no resources yet
    for (auto& e : std::filesystem::directory_iterator(dir, none)) {
        if (!e.is_regular_file()) continue;
        std::string name = e.path().stem().string();
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::vector<Byte>* data = FindNamedResource(name);
        ASSERT_NE(data, nullptr) << name;
        EXPECT_EQ(*data, ReadFileBytes(e.path().string())) << name;
    }
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// Appends the low byte first, as RIFF and its chunks require.
void Put32(std::vector<Byte>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<Byte>(x >> (8 * i)));
}
// Appends to v, so chunks nest by filling one vector and passing it as the body of the next. The
// size is that of the body alone; the pad byte after an odd body is left out.
void Chunk(std::vector<Byte>& v, const char* tag, const std::vector<Byte>& body) {
    v.insert(v.end(), tag, tag + 4);
    Put32(v, static_cast<uint32_t>(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    if (body.size() & 1) v.push_back(0);
}

TEST(Icons, AnimatedCursorFilesLoadWithTheirSteps) {
    std::vector<Byte> anih, rate, seq, fram, body, file;
    // Two frames, three steps, a default rate of 6 that the "rate" chunk overrides, and flags
    // announcing icon data and a sequence.
    for (uint32_t v : {36u, 2u, 3u, 0u, 0u, 0u, 0u, 6u, 3u}) Put32(anih, v);
    for (uint32_t v : {4u, 8u, 12u}) Put32(rate, v);
    for (uint32_t v : {1u, 0u, 1u}) Put32(seq, v);
    fram.insert(fram.end(), {'f', 'r', 'a', 'm'});
    // Frame 0 is one pixel wide and frame 1 two, so the width alone tells which frame a step
    // shows.
    for (uint32_t w : {1u, 2u}) {
        TIconFile cur;
        cur.Cursor = true;
        TIconFrame f;
        f.Image.Allocate(static_cast<Integer>(w), 1);
        f.AndMask.assign(w, 0);
        cur.Frames.push_back(f);
        Chunk(fram, "icon", EncodeIcon(cur));
    }
    body.insert(body.end(), {'A', 'C', 'O', 'N'});
    Chunk(body, "anih", anih);
    Chunk(body, "rate", rate);
    Chunk(body, "seq ", seq);
    Chunk(body, "LIST", fram);
    // The outer RIFF header has the same form as a chunk, with "ACON" as the first four bytes of
    // its body.
    Chunk(file, "RIFF", body);

    auto path = std::filesystem::temp_directory_path() / ("kx-ani-" + std::to_string(::getpid()) + ".ani");
    TBytesStream(TBytes(file.begin(), file.end())).SaveToFile(path.string());
    HCURSOR c = LoadCursorFromFile(path.string());
    // Removed before the first assertion, so a failure leaves no file behind. The checks below
    // also show that the cursor no longer needs it.
    std::filesystem::remove(path);
    ASSERT_TRUE(c);
    EXPECT_EQ(IconStepCount(c), 3);
    // The second argument is a step, not a frame: the sequence 1, 0, 1 makes step 0 show frame 1,
    // which is two pixels wide.
    EXPECT_EQ(IconFrameOf(c, 0)->Image.Width, 2);
    EXPECT_EQ(IconFrameOf(c, 1)->Image.Width, 1);
    EXPECT_EQ(IconStepRate(c, 2), 12);
    auto target = Surface(2, 1, clWhite);
    // The seventh argument selects the step. Step 1 is one pixel wide, so the second pixel of the
    // target keeps its white.
    EXPECT_TRUE(DrawIconEx(target->Canvas()->Handle(), 0, 0, c, 0, 0, 1, nullptr, DI_NORMAL));
    EXPECT_EQ(Rgb(*target, 0, 0), 0u); // step 1 shows the 1-pixel black frame
    EXPECT_EQ(Rgb(*target, 1, 0), 0xFFFFFFu);
    DestroyCursor(c);
}

} // namespace
} // namespace kx
