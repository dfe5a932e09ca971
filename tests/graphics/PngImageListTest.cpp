/*
 * Checks the PNG image list, the storage and the view that shows an image from either, along with
 * the half-transparent copies used for the disabled look. Images are made in memory from one
 * colour and a pattern of alpha values, handed to collection items, and drawn into small bitmaps
 * whose pixels are compared. The list has one size for its items and empties itself when that size
 * changes, so tests set the size before they add images. The view reacts to each setter by
 * choosing its image, resizing and rebuilding its mirror. The last tests place it on a parent and
 * send it through form files.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/kxpngimagelist.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

// An RGBA image of one colour whose alpha runs through Alphas row by row.
std::unique_ptr<TkxPngImage> rgba(Integer w, Integer h, TColor color, const std::vector<Byte>& alphas) {
    auto img = std::make_unique<TkxPngImage>(COLOR_RGBALPHA, 8, w, h);
    TkxPngImage& p = *img;
    for (Integer y = 0; y < h; ++y) {
        Byte* a = p.AlphaScanline(y);
        for (Integer x = 0; x < w; ++x) {
            p.SetPixels(x, y, color);
            // The index wraps around, so one value gives a uniform image. With two values and an
            // even width the columns alternate: {255, 0} makes the odd columns clear.
            a[x] = alphas[(y * w + x) % alphas.size()];
        }
    }
    return img;
}

std::vector<Byte> alphasOf(TPngImage& p) {
    std::vector<Byte> out;
    for (Integer y = 0; y < p.Height(); ++y) {
        const Byte* a = p.AlphaScanline(y);
        // An image without an alpha row counts as opaque, so callers can compare any kind of image
        // in the same way.
        for (Integer x = 0; x < p.Width(); ++x) out.push_back(a ? a[x] : 255);
    }
    return out;
}

TEST(PngImageListTest, DisabledCopyHalvesAlphaByColourType) {
    // True colour with alpha: round(a / 2), halves to the even neighbour.
    {
        auto p = rgba(6, 1, clRed, {255, 1, 3, 0, 128, 254});
        auto c = MakeDisabledPngCopy(p.get());
        // The halves show the rounding: 127.5 goes to 128, 0.5 to 0 and 1.5 to 2, each time to the
        // even neighbour.
        EXPECT_EQ(alphasOf(*c), (std::vector<Byte>{128, 0, 2, 0, 64, 127}));
        EXPECT_EQ(ColorToRGB(c->Pixels(2, 0)), RGB(255, 0, 0));
    }
    // Grey with alpha.
    {
        TkxPngImage p(COLOR_GRAYSCALEALPHA, 8, 3, 1);
        // All three values are odd, so each one gives a half: 2.5 goes to 2, 52.5 to 52 and 102.5
        // to 102.
        for (Integer x = 0; x < 3; ++x) p.AlphaScanline(0)[x] = Byte(100 * x + 5);  // 5, 105, 205
        auto c = MakeDisabledPngCopy(&p);
        EXPECT_EQ(alphasOf(*c), (std::vector<Byte>{2, 52, 102}));
    }
    // True colour without alpha gets one, then halves it.
    {
        TkxPngImage p(COLOR_RGB, 8, 2, 2);
        p.SetPixels(0, 0, clBlue);
        auto c = MakeDisabledPngCopy(&p);
        // The added alpha starts as fully opaque, and 255 halves to 128 as above.
        EXPECT_EQ(alphasOf(*c), (std::vector<Byte>(4, 128)));
        EXPECT_EQ(ColorToRGB(c->Pixels(0, 0)), RGB(0, 0, 255));
    }
    // True colour with a transparent colour: that colour stays fully transparent.
    {
        TkxPngImage p(COLOR_RGB, 8, 3, 1);
        p.SetPixels(0, 0, clLime);
        p.SetPixels(1, 0, clRed);
        p.SetPixels(2, 0, clLime);
        p.SetTransparentColor(clLime);
        auto c = MakeDisabledPngCopy(&p);
        // Zero halves to zero, so the transparent pixels stay clear and the red one between them
        // gets 128.
        EXPECT_EQ(alphasOf(*c), (std::vector<Byte>{0, 128, 0}));
    }
    // Greyscale: rebuilt with alpha 127.
    {
        TkxPngImage p(COLOR_GRAYSCALE, 8, 2, 1);
        auto c = MakeDisabledPngCopy(&p);
        EXPECT_EQ(c->Header().ColorType, COLOR_RGBALPHA);
        // The value here is a fixed 127, not the 128 that halving an opaque 255 gives, so the two
        // paths cannot share one expected number.
        EXPECT_EQ(alphasOf(*c), (std::vector<Byte>{127, 127}));
    }
    // Palette with one transparent entry: 127, and 0 for that colour.
    {
        TRawImage raw;
        raw.Allocate(3, 1);
        raw.ColorType = COLOR_PALETTE;
        raw.BitDepth = 8;
        // The entries are ARGB: the first has alpha 0 and the second is opaque blue. Pixels
        // repeats the same picture with the indices already looked up, so the two must agree.
        raw.Palette = {0x00FF00FFu, 0xFF0000FFu};
        raw.Indices = {0, 1, 0};
        raw.Pixels = {0x00FF00FFu, 0xFF0000FFu, 0x00FF00FFu};
        raw.Transparency = rtAlpha;
        TkxPngImage p;
        p.FromRaw(raw);
        // Makes sure the image really is of the kind with one transparent colour; otherwise the
        // checks below would test another path.
        ASSERT_EQ(p.TransparencyMode(), ptmBit);
        auto c = MakeDisabledPngCopy(&p);
        EXPECT_EQ(alphasOf(*c), (std::vector<Byte>{0, 127, 0}));
        // The picture is rebuilt in true colour, so the palette entry's colour must survive along
        // with its alpha.
        EXPECT_EQ(ColorToRGB(c->Pixels(1, 0)), RGB(0, 0, 255));
    }
}

TEST(PngImageListTest, ListDrawsItsPngsEnabledAndAtHalfAlphaDisabled) {
    // There is no owner, so the list is an ordinary local and is freed at the end of the test.
    TkxPngImageList list(nullptr);
    list.SetPngWidth(4);
    list.SetPngHeight(4);
    auto* item = static_cast<TkxPngImageItem*>(list.PngImages()->Add());
    auto opaque = rgba(4, 4, clWhite, {255});
    item->SetPngImage(opaque.get());
    EXPECT_EQ(list.Count(), 1);
    // A new item gets its name from its position at the time it was added.
    EXPECT_EQ(item->Name(), "PngImage0");

    auto enabled = Filled(10, 10, clBlack), disabled = Filled(10, 10, clBlack), expected = Filled(10, 10, clBlack);
    list.Draw(enabled->Canvas(), 3, 2, 0, true);
    list.Draw(disabled->Canvas(), 3, 2, 0, false);
    // The reference: the same white at alpha 128, drawn by the PNG class itself.
    auto half = rgba(4, 4, clWhite, {128});
    // The rectangle is the drawing position (3, 2) plus the list's size of 4 by 4. Alpha 128 is
    // what the disabled copy makes of an opaque 255.
    half->Draw(expected->Canvas(), {3, 2, 7, 6});
    for (Integer y = 0; y < 10; ++y)
        for (Integer x = 0; x < 10; ++x) {
            const bool inside = x >= 3 && x < 7 && y >= 2 && y < 6;
            EXPECT_EQ(PixelAt(*enabled, x, y), inside ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x << "," << y;
            EXPECT_EQ(PixelAt(*disabled, x, y), PixelAt(*expected, x, y)) << x << "," << y;
        }
    // The comparison above would also pass if both drawings were blank or fully opaque, so these
    // two checks make sure a real blend took place.
    EXPECT_NE(PixelAt(*disabled, 4, 3), RGB(0, 0, 0));
    EXPECT_NE(PixelAt(*disabled, 4, 3), RGB(255, 255, 255));
}

TEST(PngImageListTest, ItemsKeepTheListCountAndASizeChangeDeletesThem) {
    TkxPngImageList list(nullptr);
    list.SetPngWidth(8);
    list.PngImages()->Add();
    list.PngImages()->Add();
    list.PngImages()->Add();
    EXPECT_EQ(list.Count(), 3);
    list.PngImages()->Delete(1);
    EXPECT_EQ(list.Count(), 2);
    // The third item moves up to index 1 but keeps the name it was given when added.
    EXPECT_EQ(list.PngImages()->Items(1)->Name(), "PngImage2");
    list.SetPngWidth(8);  // unchanged: nothing happens
    EXPECT_EQ(list.PngImages()->Count(), 2);
    // The height really changes here, and the images no longer fit the list's size, so the items
    // go and the count drops to 0 with them.
    list.SetPngHeight(20);
    EXPECT_EQ(list.PngImages()->Count(), 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.PngHeight(), 20);
    auto canvas = Filled(2, 2, clBlack);
    // The list is empty by now, so index 0 is out of range and drawing must throw instead of
    // painting nothing.
    EXPECT_ANY_THROW(list.Draw(canvas->Canvas(), 0, 0, 0, true));
}

TEST(PngImageListTest, ItemsAssignOnlyFromTheirOwnClass) {
    TkxPngImageList list(nullptr);
    auto* a = static_cast<TkxPngImageItem*>(list.PngImages()->Add());
    auto* b = static_cast<TkxPngImageItem*>(list.PngImages()->Add());
    auto img = rgba(3, 2, clRed, {200});
    a->SetPngImage(img.get());
    a->SetName("arrow");
    // Assign takes over the name and the image. The 3 by 2 picture shows that an item may hold an
    // image of another size than the list's.
    b->Assign(a);
    EXPECT_EQ(b->Name(), "arrow");
    EXPECT_EQ(b->PngImage()->Width(), 3);
    EXPECT_EQ(b->DisplayName(), "arrow");
    b->SetName("");
    // An item without a name still needs something to show, so its class name stands in.
    EXPECT_EQ(b->DisplayName(), b->ClassName());
    TkxPngImageStorage store(nullptr);
    auto* s = static_cast<TkxPngStorageImageItem*>(store.PngImages()->Add());
    // The item classes of the list and the storage look alike but must refuse each other, and this
    // is checked in both directions.
    EXPECT_ANY_THROW(s->Assign(a));
    EXPECT_ANY_THROW(a->Assign(s));
}

// Provides a storage with one red image, a list with three blue ones and a fresh view. Index 0
// exists in both, 1 and 2 in the list alone, and 3 in neither, which the tests use to tell where
// an image came from.
class PngImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<TkxPngImageStorage>(nullptr);
        list = std::make_unique<TkxPngImageList>(nullptr);
        // The size comes before the items, since changing it later would delete them.
        list->SetPngWidth(16);
        list->SetPngHeight(10);
        auto red = rgba(32, 24, clRed, {255});
        // The local images are freed when SetUp ends, so the tests rely on the items keeping
        // copies of their own.
        static_cast<TkxPngStorageImageItem*>(store->PngImages()->Add())->SetPngImage(red.get());
        auto blue = rgba(16, 10, clBlue, {255});
        for (int i = 0; i < 3; ++i) static_cast<TkxPngImageItem*>(list->PngImages()->Add())->SetPngImage(blue.get());
        view = std::make_unique<TkxPngImageView>(nullptr);
    }
    // The view's own painting into a white bitmap.
    std::unique_ptr<TBitmap> paint() {
        auto b = Filled(60, 60, clWhite);
        // The device context travels in wParam, so the view paints straight into the bitmap and
        // needs neither a parent nor a window. The bitmap is larger than the default view, so
        // drawing outside the view can be seen.
        view->Perform(WM_PAINT, reinterpret_cast<WPARAM>(b->Canvas()->Handle()), 0);
        return b;
    }
    // Members are destroyed in reverse order, so the view goes first, while the list and storage
    // it may refer to still exist.
    std::unique_ptr<TkxPngImageStorage> store;
    std::unique_ptr<TkxPngImageList> list;
    std::unique_ptr<TkxPngImageView> view;
};

TEST_F(PngImageViewTest, NewViewIsFiftySquareAndShowsNothing) {
    EXPECT_EQ(view->Width(), 50);
    EXPECT_EQ(view->Height(), 50);
    EXPECT_EQ(view->ImageIndex(), -1);
    EXPECT_TRUE(view->AutoSize());
    EXPECT_FALSE(view->ControlStyle().Contains(csOpaque));
    EXPECT_TRUE(view->ControlStyle().Contains(csReplicatable));
    auto b = paint();
    for (Integer y = 0; y < 60; ++y)
        for (Integer x = 0; x < 60; ++x) ASSERT_EQ(PixelAt(*b, x, y), RGB(255, 255, 255));
    // Double buffering makes the view fill its whole area itself, so it then counts as opaque.
    view->SetDoubleBuffered(true);
    EXPECT_TRUE(view->ControlStyle().Contains(csOpaque));
}

TEST_F(PngImageViewTest, DesigningDrawsADashedFrameAroundTheView) {
    view->SetDesigning(true);
    auto b = paint();
    Integer framed = 0;
    // A comparison adds 1 or 0, so the loop counts the black pixels in the top row.
    for (Integer x = 0; x < 50; ++x) framed += PixelAt(*b, x, 0) == RGB(0, 0, 0);
    EXPECT_GT(framed, 10);
    EXPECT_LT(framed, 50);  // dashed
    // The dash pattern, 18 on and 6 off, runs clockwise from the corner.
    EXPECT_EQ(framed, 38);
    // Over the 50 pixels of the top row the pattern gives 18 on, 6 off, 18 on, 6 off and 2 on, so
    // 38 are black. Column 20 falls in the first gap, which covers 18 to 23.
    EXPECT_EQ(PixelAt(*b, 20, 0), RGB(255, 255, 255));
    // The third dash starts at column 48 and goes on round the corner, so the next pixel down the
    // right edge is black too.
    EXPECT_EQ(PixelAt(*b, 49, 1), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(*b, 25, 25), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(*b, 55, 0), RGB(255, 255, 255));
}

TEST_F(PngImageViewTest, BoundsFollowTheShownImageAndTheReflection) {
    // With a reflection the height is the image's own, plus half of it for the mirror, plus 5.
    // Without one it is the image's height.
    struct Case { bool useStore, useList, reflection, autoSize; Integer index; TSize size; };
    const Case cases[] = {
        {true, false, true, true, 0, {32, 41}},   // 24 + 12 + 5
        {true, false, false, true, 0, {32, 24}},
        {false, true, true, true, 1, {16, 20}},   // 10 + 5 + 5
        {false, true, false, true, -1, {16, 10}}, // a list sizes the view whatever the index
        {true, true, false, true, 2, {16, 10}},   // index only in the list
        {true, false, true, false, 0, {50, 50}},
    };
    for (const Case& c : cases) {
        // A fresh view for each case, so that it starts at 50 by 50 and no size or source is left
        // from the case before.
        view = std::make_unique<TkxPngImageView>(nullptr);
        // Set before the sources, so that with AutoSize off none of the later setters can change
        // the size.
        view->SetAutoSize(c.autoSize);
        if (c.useStore) view->SetPngImageStorage(store.get());
        if (c.useList) view->SetPngImageList(list.get());
        view->SetReflectionEffect(c.reflection);
        view->SetImageIndex(c.index);
        EXPECT_EQ(view->Width(), c.size.cx) << "case index " << c.index << " store " << c.useStore;
        EXPECT_EQ(view->Height(), c.size.cy) << "case index " << c.index << " store " << c.useStore;
    }
}

TEST_F(PngImageViewTest, StoreWinsOverListWhenItHasTheIndex) {
    // The view stays 50 wide, so the pixel just right of the 32 wide image still lies inside it
    // and shows where the image ends.
    view->SetAutoSize(false);
    view->SetPngImageStorage(store.get());
    view->SetPngImageList(list.get());
    struct Case { Integer index; COLORREF at00; Integer width; };
    const Case cases[] = {{0, RGB(255, 0, 0), 32}, {2, RGB(0, 0, 255), 16}, {3, RGB(255, 255, 255), 0}};
    for (const Case& c : cases) {
        view->SetImageIndex(c.index);
        auto b = paint();
        EXPECT_EQ(PixelAt(*b, 0, 0), c.at00) << c.index;
        // Width 0 marks the case where neither source has the index, so there is no right edge to
        // look at.
        if (c.width) {
            EXPECT_EQ(PixelAt(*b, c.width - 1, 0), c.at00) << c.index;
            EXPECT_EQ(PixelAt(*b, c.width, 0), RGB(255, 255, 255)) << c.index;
        }
    }
}

TEST_F(PngImageViewTest, NegativeIndexBelowMinusOneIsIgnored) {
    view->SetPngImageList(list.get());
    view->SetImageIndex(1);
    // A value below -1 leaves the old index in place, while -1 itself is accepted and clears the
    // view.
    view->SetImageIndex(-5);
    EXPECT_EQ(view->ImageIndex(), 1);
    view->SetImageIndex(-1);
    EXPECT_EQ(view->ImageIndex(), -1);
    auto b = paint();
    EXPECT_EQ(PixelAt(*b, 0, 0), RGB(255, 255, 255));
}

TEST_F(PngImageViewTest, CentredImageAndItsFadingMirror) {
    view->SetAutoSize(false);
    // The bounds match the bitmap from paint(), so view and bitmap coordinates are the same.
    view->SetBounds(0, 0, 60, 60);
    view->SetPngImageList(list.get());
    view->SetReflectionEffect(true);
    view->SetCenter(true);
    view->SetImageIndex(0);
    ASSERT_NE(view->ReflectionImage(), nullptr);
    auto b = paint();
    // X = 30 - 8 = 22; Y = 30 - (10 + 5) div 2 = 23; the mirror from Y + 10.
    EXPECT_EQ(PixelAt(*b, 21, 23), RGB(255, 255, 255));
    // The 16 by 10 image covers columns 22 to 37 and rows 23 to 32. The checks take two opposite
    // corners and the pixels just outside the first.
    EXPECT_EQ(PixelAt(*b, 22, 23), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(*b, 37, 32), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(*b, 22, 22), RGB(255, 255, 255));
    // Mirror rows carry the bitmap core's own reflection of the opaque blue.
    TkxBitmap mirror;
    auto blue = rgba(16, 10, clBlue, {255});
    MakeCopyFromPng(&mirror, blue.get());
    mirror.Reflection();
    auto ref = Filled(60, 60, clWhite);
    // Drawn at the same column and directly below the image, at 23 + 10 = 33, so the two bitmaps
    // can be compared at equal coordinates.
    mirror.Draw(ref->Canvas(), 22, 33);
    for (Integer y = 33; y < 43; ++y) EXPECT_EQ(PixelAt(*b, 25, y), PixelAt(*ref, 25, y)) << y;
    // Guards against both mirrors being blank, which the loop above would accept.
    EXPECT_NE(PixelAt(*b, 25, 33), RGB(255, 255, 255));
    // Disabled: the mirror is rebuilt fainter.
    TkxColor enabledTop = view->ReflectionImage()->GetPixel(5, 0) >> 24;
    // The top alpha is read into a local first, because disabling replaces the mirror. The shift
    // by 24 leaves just the alpha byte of the pixel.
    view->SetEnabled(false);
    ASSERT_NE(view->ReflectionImage(), nullptr);
    EXPECT_LT(view->ReflectionImage()->GetPixel(5, 0) >> 24, enabledTop);
    // Turning the effect off drops the mirror at once, without waiting for the next paint.
    view->SetReflectionEffect(false);
    EXPECT_EQ(view->ReflectionImage(), nullptr);
}

TEST_F(PngImageViewTest, FreedComponentsLeaveTheView) {
    view->SetPngImageList(list.get());
    view->SetPngImageStorage(store.get());
    view->SetImageIndex(0);
    // The view outlives both sources here. It has to be told when they go and clear its pointers,
    // or the paint below would use freed objects.
    list.reset();
    store.reset();
    EXPECT_EQ(view->PngImageList(), nullptr);
    EXPECT_EQ(view->PngImageStorage(), nullptr);
    auto b = paint();
    EXPECT_EQ(PixelAt(*b, 0, 0), RGB(255, 255, 255));
}

TEST_F(PngImageViewTest, MouseEventsOnlyWhileEnabled) {
    int enters = 0, leaves = 0;
    view->OnMouseEnter = [&](TObject*) { ++enters; };
    view->OnMouseLeave = [&](TObject*) { ++leaves; };
    view->Perform(CM_MOUSEENTER, 0, 0);
    view->Perform(CM_MOUSELEAVE, 0, 0);
    view->SetEnabled(false);
    // The disabled view gets the same two messages again, and the counters must stay at 1.
    view->Perform(CM_MOUSEENTER, 0, 0);
    view->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(leaves, 1);
}

TEST(PngImageStorageTest, DrawsAtTheImageSizeAndRefusesBadIndexes) {
    TkxPngImageStorage store(nullptr);
    auto green = rgba(5, 3, clLime, {255});
    auto* item = static_cast<TkxPngStorageImageItem*>(store.PngImages()->Add());
    item->SetPngImage(green.get());
    // The storage has no common size, so an item reports the size of its own image.
    EXPECT_EQ(item->PngWidth(), 5);
    EXPECT_EQ(item->PngHeight(), 3);
    auto b = Filled(10, 10, clWhite);
    // The index comes first here, whereas the list's Draw takes the canvas and position before it.
    store.Draw(0, b->Canvas(), 2, 1, true);
    for (Integer y = 0; y < 10; ++y)
        for (Integer x = 0; x < 10; ++x)
            EXPECT_EQ(PixelAt(*b, x, y), (x >= 2 && x < 7 && y >= 1 && y < 4) ? RGB(0, 255, 0) : RGB(255, 255, 255));
    // One item is stored, so 1 is the first index past the end; -1 checks the lower side.
    EXPECT_ANY_THROW(store.Draw(1, b->Canvas(), 0, 0, true));
    EXPECT_ANY_THROW(store.Draw(-1, b->Canvas(), 0, 0, true));
}

class PngImageViewOnPanelTest : public test::TAppFixture {};

TEST_F(PngImageViewOnPanelTest, DoubleBufferedViewShowsItsParentThroughClearPixels) {
    auto* form = new TForm(Application());
    auto* panel = new TCustomControl(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 100, 80);
    panel->SetColor(clLime);
    TkxPngImageStorage store(nullptr);
    // The width is even, so each row starts opaque and the clear pixels form whole columns.
    auto img = rgba(6, 4, clRed, {255, 0});  // every other pixel clear
    static_cast<TkxPngStorageImageItem*>(store.PngImages()->Add())->SetPngImage(img.get());
    auto* view = new TkxPngImageView(form);
    view->SetParent(panel);
    view->SetBounds(10, 10, 6, 4);
    view->SetPngImageStorage(&store);
    view->SetImageIndex(0);
    // Unbuffered, the view leaves clear pixels alone and the white canvas stays. Buffered, it
    // first fetches its parent's picture, so the same pixels turn lime.
    for (bool buffered : {false, true}) {
        view->SetDoubleBuffered(buffered);
        auto b = Filled(6, 4, clWhite);
        view->Perform(WM_PAINT, reinterpret_cast<WPARAM>(b->Canvas()->Handle()), 0);
        for (Integer y = 0; y < 4; ++y)
            for (Integer x = 0; x < 6; ++x) {
                const bool opaque = (y * 6 + x) % 2 == 0;
                EXPECT_EQ(PixelAt(*b, x, y), opaque ? RGB(255, 0, 0) : (buffered ? RGB(0, 255, 0) : RGB(255, 255, 255)))
                    << "buffered " << buffered << " at " << x << "," << y;
            }
    }
    // The store is a local of this test, while the view belongs to the form. They are separated
    // before the form deletes the view.
    view->SetPngImageStorage(nullptr);
    delete form;
}

class PngImageFormFileTest : public test::TAppFixture {
protected:
    void SetUp() override {
        test::TAppFixture::SetUp();
        // Reading creates components by class name, so the classes have to be registered before
        // the first form is read.
        RegisterClasses<TForm, TkxPngImageList, TkxPngImageStorage, TkxPngImageView>();
    }
};

TEST_F(PngImageFormFileTest, ListStoreAndViewSurviveAFormFile) {
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text form" : "binary form");
        auto* form = new TForm(Application());
        form->SetName("PngForm");
        auto* list = new TkxPngImageList(form);
        list->SetName("List1");
        list->SetPngWidth(8);
        list->SetPngHeight(6);
        auto* first = static_cast<TkxPngImageItem*>(list->PngImages()->Add());
        auto* second = static_cast<TkxPngImageItem*>(list->PngImages()->Add());
        // These two stay alive after the form is deleted, so the copy that was read can be
        // compared with the original pixels.
        auto a = rgba(8, 6, clRed, {255, 40});
        auto b = rgba(8, 6, clLime, {255});
        first->SetPngImage(a.get());
        second->SetPngImage(b.get());
        second->SetName("go");
        auto* view = new TkxPngImageView(form);
        view->SetName("View1");
        view->SetParent(form);
        view->SetPngImageList(list);
        view->SetReflectionEffect(true);
        view->SetImageIndex(1);

        TMemoryStream binary;
        String text;
        if (asText)
            text = ComponentToText(form);
        else
            WriteComponent(binary, form);
        // Deleted before reading, so nothing in the copy can lean on the original objects.
        delete form;

        auto* copy = new TForm(Application());
        if (asText) {
            TextToComponent(text, copy);
        } else {
            binary.SetPosition(0);
            ReadComponent(binary, copy);
        }
        auto* list2 = dynamic_cast<TkxPngImageList*>(copy->FindComponent("List1"));
        auto* view2 = dynamic_cast<TkxPngImageView*>(copy->FindComponent("View1"));
        ASSERT_TRUE(list2 && view2);
        // The size read after the items keeps them.
        ASSERT_EQ(list2->PngImages()->Count(), 2);
        EXPECT_EQ(list2->Count(), 2);
        // Outside of reading, a new width would empty the list. Here the items must still be there
        // along with the stored size.
        EXPECT_EQ(list2->PngWidth(), 8);
        EXPECT_EQ(list2->PngHeight(), 6);
        EXPECT_EQ(list2->PngImages()->Items(1)->Name(), "go");
        EXPECT_EQ(alphasOf(*list2->PngImages()->Items(0)->PngImage()), alphasOf(*a));
        EXPECT_EQ(ColorToRGB(list2->PngImages()->Items(1)->PngImage()->Pixels(3, 3)), RGB(0, 255, 0));
        EXPECT_EQ(view2->PngImageList(), list2);
        EXPECT_EQ(view2->ImageIndex(), 1);
        // The mirror is not a value the test could have set, so it must be built again from the
        // list, index and effect that were read.
        ASSERT_NE(view2->ReflectionImage(), nullptr);
        EXPECT_EQ(view2->Width(), 8);
        // Image height, half of it for the mirror, and 5, which makes 14.
        EXPECT_EQ(view2->Height(), 6 + 3 + 5);
        delete copy;
    }
}

} // namespace
} // namespace kx
