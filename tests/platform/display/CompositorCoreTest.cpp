// The compositor on layer lists, without the window system.
#include "platform/display/Compositor.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace kx {
namespace {

// Builds layer lists over pixel buffers owned by the tests, composes them and compares single
// screen pixels or whole snapshots with expected values. Those values come from Blend and Over,
// which repeat the blending arithmetic on the test's side, or are written out as constants. Layers
// borrow their pixels from TPixels, so a buffer has to outlive the composing that reads it. One
// test keeps a compositor through a series of changes and compares it after each with a freshly
// built one. Background and key colours are COLORREFs with red in the low byte, whereas screen
// pixels are 0xRRGGBB.
constexpr uint32_t kDesk = 0x3A6EA5; // kDefaultDesktopColor as a pixel

// Mixes each channel in one division, rounded to nearest by the 127, and leaves the top byte zero.
// Red 0x80 over 0xF0 at 128 is (128 * 128 + 240 * 127 + 127) / 255 = 184.
uint32_t Blend(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t out = 0;
    for (int sh : {0, 8, 16})
        out |= ((((s >> sh) & 0xFF) * a + ((d >> sh) & 0xFF) * (255 - a) + 127) / 255) << sh;
    return out;
}

// The source is already multiplied by its own alpha, so the constant alpha scales both its colour
// and its alpha. The two terms are rounded separately, which can push the sum past 255, hence the
// clamp. For 0xC0604020 at 100 over red 0xF0, sa is 75 and red is 38 + 169 = 207.
uint32_t Over(uint32_t s, uint32_t d, uint32_t ca) {
    uint32_t sa = ((s >> 24) * ca + 127) / 255;
    uint32_t out = 0;
    for (int sh : {0, 8, 16}) {
        uint32_t v = (((s >> sh) & 0xFF) * ca + 127) / 255 + (((d >> sh) & 0xFF) * (255 - sa) + 127) / 255;
        out |= std::min<uint32_t>(v, 255) << sh;
    }
    return out;
}

// A window's pixels, owned by the test.
struct TPixels {
    Integer W, H;
    std::vector<uint32_t> Bits;
    TPixels(Integer w, Integer h, uint32_t fill) : W(w), H(h), Bits(size_t(w) * h, fill) {}
    // Hands out a pointer into Bits with the width as stride, counted in pixels. Resizing Bits
    // would leave layers made earlier pointing at old storage.
    TSurface Surface() { return {Bits.data(), W, H, W}; }
    uint32_t& At(Integer x, Integer y) { return Bits[size_t(y) * W + x]; }
};

TCompositorLayer Layer(TPixels& p, Integer x, Integer y, uintptr_t id = 0) {
    TCompositorLayer l;
    l.Window = reinterpret_cast<HWND>(id);
    l.Bounds = Bounds(x, y, p.W, p.H);
    l.Surface = p.Surface();
    return l;
}

uint32_t At(TCompositor& c, Integer x, Integer y) {
    TSurface s = c.Screen();
    return s.Bits[size_t(y) * s.Stride + x];
}

TEST(Compositor, EmptyScreenIsTheDesktopColour) {
    TCompositor c(64, 48);
    c.Compose({});
    EXPECT_EQ(At(c, 0, 0), kDesk);
    EXPECT_EQ(At(c, 63, 47), kDesk);
    // The argument is a COLORREF, so red is 0x33 and the pixel reads 0x332211. The layer list is
    // empty both times, so the new colour alone has to cause a redraw.
    c.SetBackground(0x00112233);
    c.Compose({});
    EXPECT_EQ(At(c, 10, 10), 0x332211u);
}

TEST(Compositor, KindsOfLayerOverAnOpaqueWindow) {
    // An opaque white-ish window (alpha byte 0 as GDI leaves it) under a 20x20 layer at (10,10).
    const uint32_t under = 0x00F0E0D0;
    struct TCase {
        const char* Name;
        uint32_t Src;
        bool PerPixel;
        Byte Alpha;
        uint32_t Expected;
    };
    const TCase cases[] = {
        {"opaque ignores alpha byte", 0x12345678, false, 255, 0x345678},
        {"constant alpha 128", 0x00804020, false, 128, Blend(0x804020, under, 128)},
        {"constant alpha 1", 0x00FFFFFF, false, 1, Blend(0xFFFFFF, under, 1)},
        {"premultiplied half red", 0x80800000, true, 255, Over(0x80800000, under, 255)},
        {"premultiplied with constant", 0xC0604020, true, 100, Over(0xC0604020, under, 100)},
        {"premultiplied transparent", 0x00000000, true, 255, under},
        {"premultiplied opaque", 0xFF0A0B0C, true, 255, 0x0A0B0C},
        {"constant alpha 0 draws nothing", 0x00FFFFFF, false, 0, under},
    };
    for (const TCase& k : cases) {
        TCompositor c(64, 64);
        TPixels back(40, 40, under), top(20, 20, k.Src);
        TCompositorLayer lt = Layer(top, 10, 10);
        lt.PerPixelAlpha = k.PerPixel;
        lt.Alpha = k.Alpha;
        c.Compose({Layer(back, 0, 0), lt});
        // The three probes lie in the overlap, on the back window alone, and beyond its 40 x 40
        // pixels.
        EXPECT_EQ(At(c, 15, 15), k.Expected) << k.Name;
        EXPECT_EQ(At(c, 5, 5), under & 0xFFFFFF) << k.Name;
        EXPECT_EQ(At(c, 45, 45), kDesk) << k.Name;
    }
    // Worked by hand: 50% premultiplied red over F0E0D0 gives 80+78, 70, 68.
    EXPECT_EQ(Over(0x80800000, under, 255), 0xF87068u);
}

TEST(Compositor, ColourKeyAndRegionLeaveTheWindowBeneathVisible) {
    TCompositor c(50, 50);
    TPixels back(50, 50, 0x00101010), top(20, 20, 0x00FF00FF);
    // These two pixels differ in the top byte alone. Without per-pixel alpha that byte is ignored,
    // so both must blend to the same value at (15,15) and (16,15).
    top.At(5, 5) = 0x00AABBCC;
    top.At(6, 5) = 0xFFAABBCC;
    TCompositorLayer lt = Layer(top, 10, 10);
    lt.UseColorKey = true;
    lt.ColorKey = 0x00FF00FF; // magenta in COLORREF order is the same bytes
    lt.Alpha = 128;
    c.Compose({Layer(back, 0, 0), lt});
    EXPECT_EQ(At(c, 11, 11), 0x101010u);
    EXPECT_EQ(At(c, 15, 15), Blend(0xAABBCC, 0x101010, 128));
    EXPECT_EQ(At(c, 16, 15), Blend(0xAABBCC, 0x101010, 128));

    // COLORREF 0x00BBGGRR: a key of pure red is 0x000000FF.
    TCompositor c2(50, 50);
    // The pixel 0x00FF0000 is red and the key 0x000000FF is red as a COLORREF, so the fill
    // disappears. The blue pixel at (0,0) has the same number as the key and must stay, which
    // fails if the two are compared without swapping bytes.
    TPixels red(20, 20, 0x00FF0000);
    red.At(0, 0) = 0x000000FF;
    TCompositorLayer lr = Layer(red, 0, 0);
    lr.UseColorKey = true;
    lr.ColorKey = 0x000000FF;
    c2.Compose({lr});
    EXPECT_EQ(At(c2, 1, 1), kDesk);
    EXPECT_EQ(At(c2, 0, 0), 0x0000FFu);

    // Region: two rectangles in window coordinates; outside them nothing is drawn.
    TCompositor c3(50, 50);
    TPixels win(30, 30, 0x00ABCDEF);
    TCompositorLayer lg = Layer(win, 10, 10);
    lg.HasRegion = true;
    // Right and bottom edges are exclusive. With the window at (10,10) the rectangles cover x 10
    // to 19, y 10 to 14, and x and y 15 to 39, so (19,14) is drawn and (20,10) is not.
    lg.Region = {{0, 0, 10, 5}, {5, 5, 30, 30}};
    c3.Compose({lg});
    EXPECT_EQ(At(c3, 10, 10), 0xABCDEFu);
    EXPECT_EQ(At(c3, 19, 14), 0xABCDEFu);
    EXPECT_EQ(At(c3, 20, 10), kDesk);
    EXPECT_EQ(At(c3, 10, 15), kDesk);
    EXPECT_EQ(At(c3, 15, 15), 0xABCDEFu);
    EXPECT_EQ(At(c3, 39, 39), 0xABCDEFu);
    EXPECT_EQ(At(c3, 40, 39), kDesk);
    // HasRegion stays true, which is what sets an empty region apart from having no region.
    lg.Region.clear(); // an empty region hides the window
    c3.Compose({lg});
    EXPECT_EQ(At(c3, 15, 15), kDesk);
}

TEST(Compositor, LayersOffScreenOrLargerThanTheirSurfaceAreClipped) {
    TCompositor c(60, 50);
    TPixels big(100, 100, 0x00111111), small(10, 10, 0x00222222);
    TCompositorLayer ls = Layer(small, 30, 20);
    ls.Bounds = Bounds(30, 20, 50, 50); // the surface covers only its first 10 x 10
    // At (-80,-90) the 100 x 100 window reaches the screen with its last 20 columns and 10 rows,
    // so (19,9) is its final visible pixel.
    c.Compose({Layer(big, -80, -90), ls});
    EXPECT_EQ(At(c, 0, 0), 0x111111u);
    EXPECT_EQ(At(c, 19, 9), 0x111111u);
    EXPECT_EQ(At(c, 20, 9), kDesk);
    EXPECT_EQ(At(c, 19, 10), kDesk);
    EXPECT_EQ(At(c, 39, 29), 0x222222u);
    EXPECT_EQ(At(c, 40, 29), kDesk);
    EXPECT_EQ(At(c, 39, 30), kDesk);
}

TEST(Compositor, MalformedLayersDrawNothingAndDoNotOverflow) {
    TPixels p(8, 8, 0x00FFFFFF);
    struct TCase {
        const char* Name;
        void (*Spoil)(TCompositorLayer&);
        uint32_t Alone; // what RenderLayer gives inside the window
    };
    const TCase cases[] = {
        {"no pixels", [](TCompositorLayer& l) { l.Surface.Bits = nullptr; }, 0},
        {"zero width", [](TCompositorLayer& l) { l.Surface.Width = 0; }, 0},
        {"negative height", [](TCompositorLayer& l) { l.Surface.Height = -3; }, 0},
        {"stride below width", [](TCompositorLayer& l) { l.Surface.Stride = 4; }, 0},
        {"inverted bounds", [](TCompositorLayer& l) { l.Bounds = {6, 6, 2, 2}; }, 0},
        // Off the screen, but still a window with a picture of its own.
        {"far left", [](TCompositorLayer& l) { l.Bounds = {INT32_MIN, 0, INT32_MIN + 8, 8}; }, 0xFFFFFFFF},
        {"far right", [](TCompositorLayer& l) { l.Bounds = {INT32_MAX - 4, 0, INT32_MAX, 8}; }, 0xFFFFFFFF},
        {"region far away", [](TCompositorLayer& l) {
             l.HasRegion = true;
             l.Region = {{INT32_MAX - 2, INT32_MAX - 2, INT32_MAX, INT32_MAX}, {INT32_MIN, 0, INT32_MIN + 1, 1}};
         }, 0},
    };
    for (const TCase& c : cases) {
        TCompositor comp(16, 16);
        // Each case starts from a valid 8 x 8 white layer and spoils one property, so a failure
        // points at that property.
        TCompositorLayer l = Layer(p, 0, 0, 1);
        c.Spoil(l);
        comp.Compose({l});
        TSnapshot s = comp.Snapshot();
        for (uint32_t px : s.Pixels) ASSERT_EQ(px, kDesk) << c.Name;
        TSnapshot alone = RenderLayer(l);
        for (uint32_t px : alone.Pixels) ASSERT_EQ(px, c.Alone) << c.Name;
    }
    TCompositorLayer huge = Layer(p, 0, 0);
    // The width would be 4294967295, too large for a signed 32-bit number, so the answer has to be
    // an empty snapshot.
    huge.Bounds = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_TRUE(RenderLayer(huge).Empty());
}

// Drawing only what changed must give the same screen as drawing everything.
TEST(Compositor, IncrementalCompositionEqualsFullComposition) {
    // The fixed seed gives the same pixels on each run, so a mismatch can be reproduced.
    std::mt19937 rng(7);
    std::vector<TPixels> pixels;
    for (int i = 0; i < 6; ++i) {
        pixels.emplace_back(30 + 7 * i, 25 + 5 * i, 0);
        for (uint32_t& p : pixels.back().Bits) {
            uint32_t a = rng() & 0xFF, v = rng() & 0xFFFFFF;
            // Colour is multiplied by alpha so that no channel exceeds it, as per-pixel blending
            // expects: 200 at alpha 128 becomes 100.
            p = a << 24 | ((v >> 16 & 0xFF) * a / 255) << 16 | ((v >> 8 & 0xFF) * a / 255) << 8 | (v & 0xFF) * a / 255;
        }
    }
    std::vector<TCompositorLayer> layers;
    for (int i = 0; i < 6; ++i) {
        TCompositorLayer l = Layer(pixels[i], 10 * i, 8 * i, uintptr_t(i + 1));
        l.PerPixelAlpha = i % 2 == 1;
        l.Alpha = i == 2 ? 150 : 255;
        layers.push_back(l);
    }
    TCompositor inc(120, 100);
    // Gives the incremental compositor its starting picture; the steps below build on one another
    // from here.
    inc.Compose(layers);
    // Applies one change, lets the long-lived compositor redraw what it finds different, and
    // compares it with a new compositor that has no earlier state to rely on. The rectangles
    // redrawn are returned for checks on how much work was done.
    auto step = [&](const char* what, auto change) {
        change();
        std::vector<TRect> redone = inc.Compose(layers);
        TCompositor full(120, 100);
        full.Compose(layers);
        EXPECT_EQ(inc.Snapshot().Pixels, full.Snapshot().Pixels) << what;
        return redone;
    };
    EXPECT_TRUE(step("nothing", [] {}).empty());
    std::vector<TRect> moved = step("move", [&] { layers[3].Bounds = layers[3].Bounds.Offset(17, -5); });
    ASSERT_FALSE(moved.empty());
    // Layer 3 is 51 x 40, so a redrawn rectangle may cover at most its old and new places
    // together, 4080 of the 12000 screen pixels.
    for (const TRect& r : moved) EXPECT_LE(r.Width() * r.Height(), 2 * 51 * 40);
    step("raise", [&] { std::swap(layers[1], layers[4]); });
    step("hide", [&] { layers.erase(layers.begin() + 2); });
    step("alpha", [&] { layers[0].Alpha = 40; });
    step("region", [&] { layers[1].HasRegion = true, layers[1].Region = {{3, 3, 20, 9}}; });
    step("content", [&] {
        std::fill(pixels[0].Bits.begin(), pixels[0].Bits.end(), 0x00777777u);
        // The bounds and the pixel pointer are unchanged, so the version number is what tells the
        // compositor that the pixels differ.
        layers[0].ContentVersion++;
    });
    std::vector<TRect> declared = step("declared", [&] {
        pixels[5].At(1, 1) = 0xFFFFFFFF;
        // No version is raised here; the change is announced as one pixel in screen coordinates.
        // After the erase above, the last layer is still the one that shows pixels[5].
        inc.Damage(Bounds(layers.back().Bounds.Left + 1, layers.back().Bounds.Top + 1, 1, 1));
    });
    ASSERT_EQ(declared.size(), 1u);
    EXPECT_EQ(declared[0].Width() * declared[0].Height(), 1);
}

TEST(Compositor, RenderLayerAloneIsPremultipliedInsideItsRegion) {
    TPixels p(4, 2, 0x00204080);
    p.At(3, 1) = 0x00FF00FF;
    TCompositorLayer l = Layer(p, 100, 100);
    l.HasRegion = true;
    l.Region = {{1, 0, 4, 2}};
    // The window sits at (100,100), but the snapshot counts from the window's own corner. Opaque
    // pixels gain alpha 0xFF and those outside the region are 0.
    TSnapshot s = RenderLayer(l);
    ASSERT_EQ(s.Width, 4);
    ASSERT_EQ(s.Height, 2);
    EXPECT_EQ(s.Pixel(0, 0), 0u);
    EXPECT_EQ(s.Pixel(1, 0), 0xFF204080u);
    EXPECT_EQ(s.Pixel(3, 1), 0xFFFF00FFu);
    l.UseColorKey = true;
    l.ColorKey = 0x00FF00FF;
    l.Alpha = 128;
    s = RenderLayer(l);
    EXPECT_EQ(s.Pixel(3, 1), 0u);
    // The constant alpha goes into the alpha byte and scales the colour: 0x20, 0x40 and 0x80 at
    // 128 become 0x10, 0x20 and 0x40.
    EXPECT_EQ(s.Pixel(1, 1), 0x80102040u);

    TPixels pp(1, 1, 0x80402010);
    TCompositorLayer lp = Layer(pp, 0, 0);
    lp.PerPixelAlpha = true;
    lp.Alpha = 51;
    EXPECT_EQ(RenderLayer(lp).Pixel(0, 0), 0x1A0D0603u); // 128*51/255=25.6, 64->12.8, 32->6.4, 16->3.2
}

} // namespace
} // namespace kx
