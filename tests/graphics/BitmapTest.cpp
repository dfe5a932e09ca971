/*
 * Checks TkxBitmap from the outside: sizing, pixel access, stream formats, alpha and colour
 * operations, drawing, tiling and conversion to and from class library graphics. The tests build
 * small bitmaps locally, often with numbered(), run one operation and compare pixels with
 * hand-worked values, a reference bitmap or ReferenceBlend from the test support. Drawing is
 * exercised both straight into another TkxBitmap and through a device context or canvas, since the
 * two routes have to agree. Some tests alter process-wide state, namely the kernel pointers,
 * EnableDibOperation and the registered resources, and put it back at the end so that later tests
 * see the usual setup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Resources.h"
#include "platform/win/Windows.h"
#include "bitmap/kxeffbmp.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

// Every pixel a distinct value: x + 16 * y with the given alpha.
void numbered(TkxBitmap& b, Integer w, Integer h, TkxColor alpha = 255) {
    // The added 1 keeps pixel (0, 0) from being zero when alpha is 0, so a drawn pixel can be told
    // from an untouched one. Values stay distinct only while w is at most 16: beyond that, (16, 0)
    // and (0, 1) would both give 17.
    b.SetSize(w, h);
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x) b.SetPixel(x, y, (alpha << 24) | TkxColor(x + 16 * y + 1));
}

// A negative dimension counts by its absolute value, so -20 gives width 20. A zero dimension makes
// the call do nothing, and a request for the size already held keeps the pixels. Only a real
// change of size starts again with zeroed pixels.
TEST(KxBitmap, SizeRules) {
    TkxBitmap b;
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.DC(), nullptr);
    b.SetSize(-20, 10);
    EXPECT_EQ(b.Width(), 20);
    EXPECT_EQ(b.Height(), 10);
    for (Integer y = 0; y < 10; ++y)
        for (Integer x = 0; x < 20; ++x) ASSERT_EQ(b.GetPixel(x, y), 0u);
    b.SetPixel(3, 4, 0x12345678);
    b.SetSize(0, 10);
    b.SetSize(20, 0);
    // After the sign is dropped this is 20 x 10 again, so the pixel at (3, 4) has to survive.
    b.SetSize(20, -10);
    EXPECT_EQ(b.Width(), 20);
    EXPECT_EQ(b.GetPixel(3, 4), 0x12345678u);
    b.SetSize(5, 5);
    EXPECT_EQ(b.GetPixel(3, 4), 0u);
}

// FindBitmapByDC maps a device context back to the bitmap that owns it. Three sizes are set first,
// because the entry has to match the context in use after the last change, and it has to be gone
// once the bitmap is destroyed.
TEST(KxBitmap, RegistryFollowsTheDeviceContext) {
    HDC dc = nullptr;
    {
        TkxBitmap b;
        b.SetSize(4, 4);
        b.SetSize(8, 2);
        b.SetSize(3, 3);
        // Kept beyond the scope on purpose: the handle is only used as a lookup key after its
        // bitmap has died.
        dc = b.DC();
        EXPECT_EQ(FindBitmapByDC(dc), &b);
        TkxBitmap other;
        other.SetSize(1, 1);
        EXPECT_EQ(FindBitmapByDC(other.DC()), &other);
    }
    EXPECT_EQ(FindBitmapByDC(dc), nullptr);
    EXPECT_EQ(FindBitmapByDC(nullptr), nullptr);
}

// Reads outside give 0 and writes outside do nothing, also on a bitmap that has no size yet.
TEST(KxBitmap, PixelAccessOutsideIsIgnored) {
    TkxBitmap b;
    EXPECT_EQ(b.GetPixel(0, 0), 0u);
    b.SetPixel(0, 0, 1);
    b.SetSize(3, 2);
    b.Clear(0xAAAAAAAA);
    // With a row length of 3, an unchecked (3, 0) would land on pixel (0, 1), and (-1, 0) would
    // fall before the buffer. The loop after the writes catches such wrapped writes inside the
    // bitmap.
    const TPoint outside[] = {{3, 0}, {0, 2}, {-1, 0}, {0, -1}, {3, 2}};
    for (TPoint p : outside) {
        EXPECT_EQ(b.GetPixel(p.X, p.Y), 0u);
        b.SetPixel(p.X, p.Y, 0x55);
    }
    for (Integer y = 0; y < 2; ++y)
        for (Integer x = 0; x < 3; ++x) EXPECT_EQ(b.GetPixel(x, y), 0xAAAAAAAAu);
    // Rows lie top-down without padding: 1 * 3 + 1 = 4 pixels from the start.
    EXPECT_EQ(b.GetPixelPtr(1, 1), b.Bits() + 4);
}

// The layout is a 4-byte count of UTF-16 units, the units, width, height, then the pixels, with
// integers in little-endian order. Here that makes 4 + 4 + 4 + 4 + 8 = 24 bytes. Stored files
// depend on it, so a change here breaks reading them.
TEST(KxBitmap, StreamLayoutByteForByte) {
    TkxBitmap b;
    b.SetSize(2, 1);
    // The name is held as UTF-8, where the second letter takes two bytes, yet the stored count is
    // 2 because it counts UTF-16 units and not bytes.
    b.FName = "A\xC3\xA9"; // "Aé": two UTF-16 units
    b.SetPixel(0, 0, 0x11223344);
    b.SetPixel(1, 0, 0xAABBCCDD);
    TMemoryStream s;
    b.SaveToStream(s);
    const Byte expect[] = {2, 0, 0, 0, 'A', 0, 0xE9, 0, 2, 0, 0, 0, 1, 0, 0, 0,
                           0x44, 0x33, 0x22, 0x11, 0xDD, 0xCC, 0xBB, 0xAA};
    ASSERT_EQ(s.Size(), Int64(sizeof expect));
    EXPECT_EQ(std::memcmp(s.Memory(), expect, sizeof expect), 0);

    s.SetPosition(0);
    TkxBitmap c;
    c.LoadFromStream(s);
    EXPECT_EQ(c.FName, b.FName);
    EXPECT_EQ(c.Width(), 2);
    EXPECT_EQ(c.Height(), 1);
    EXPECT_EQ(c.GetPixel(0, 0), 0x11223344u);
    EXPECT_EQ(c.GetPixel(1, 0), 0xAABBCCDDu);
    // The load has to consume exactly what was saved, so that data following the bitmap in a
    // stream can be read next.
    EXPECT_EQ(s.Position(), s.Size());
}

// Writes the start of a bitmap stream with an empty name (a count of 0) and freely chosen
// dimensions. The caller appends the pixels and must rewind the stream before loading.
TMemoryStream* header(TMemoryStream& s, Integer w, Integer h) {
    Byte name[4] = {0, 0, 0, 0};
    s.WriteBuffer(name, 4);
    s.WriteBuffer(&w, 4);
    s.WriteBuffer(&h, 4);
    return &s;
}

// A stored height of -3 means three rows in the opposite vertical order: the first value in the
// stream, 1, ends up in row 2 and the last, 3, in row 0. The loaded height is positive.
TEST(KxBitmap, StoredNegativeHeightIsFlipped) {
    TMemoryStream s;
    header(s, 1, -3);
    const uint32_t px[3] = {1, 2, 3};
    s.WriteBuffer(px, sizeof px);
    s.SetPosition(0);
    TkxBitmap b;
    b.LoadFromStream(s);
    ASSERT_EQ(b.Height(), 3);
    EXPECT_EQ(b.GetPixel(0, 0), 3u);
    EXPECT_EQ(b.GetPixel(0, 2), 1u);
}

// Loading is all or nothing: when it raises EReadError, size, pixels and name have to be those
// from before the call.
TEST(KxBitmap, DamagedStreamsRaiseAndLeaveTheBitmap) {
    struct Case {
        const char* What;
        Integer W, H, PixelBytes;
    } cases[] = {
        {"short pixels", 4, 4, 60},
        {"wide", 40000, 1, 0},
        {"tall", 1, -40000, 0},
        {"huge area", 32768, 32768, 16},
        {"min int", INT32_MIN, 1, 0},
    };
    for (const Case& c : cases) {
        TMemoryStream s;
        header(s, c.W, c.H);
        std::vector<Byte> px(c.PixelBytes, 7);
        if (!px.empty()) s.WriteBuffer(px.data(), Integer(px.size()));
        s.SetPosition(0);
        TkxBitmap b;
        b.SetSize(2, 2);
        b.Clear(0x01020304);
        b.FName = "keep";
        EXPECT_THROW(b.LoadFromStream(s), EReadError) << c.What;
        EXPECT_EQ(b.Width(), 2) << c.What;
        EXPECT_EQ(b.GetPixel(1, 1), 0x01020304u) << c.What;
        EXPECT_EQ(b.FName, "keep") << c.What;
    }
    // A name count beyond the stream.
    TMemoryStream s;
    // The count is in UTF-16 units, so the byte length it stands for no longer fits a signed
    // 32-bit integer. It has to be checked against the stream before anything is read.
    Integer count = 0x7FFFFFFF;
    s.WriteBuffer(&count, 4);
    s.SetPosition(0);
    TkxBitmap b;
    EXPECT_THROW(b.LoadFromStream(s), EReadError);
    // With no bytes at all, even the name count cannot be read.
    TMemoryStream empty;
    EXPECT_THROW(b.LoadFromStream(empty), EReadError);
}

// Both checks recompute their flag from the pixels. Blending is needed only if some alpha lies
// strictly between 0 and 255, so alphas 0 and 255 switch it off and a single 128 switches it on
// again.
TEST(KxBitmap, CheckingAlphaBlendAndTransparent) {
    TkxBitmap b;
    b.SetSize(2, 1);
    b.SetPixel(0, 0, Argb(0, 1, 1, 1));
    b.SetPixel(1, 0, Argb(255, 1, 1, 1));
    b.FAlphaBlend = true;
    b.CheckingAlphaBlend();
    EXPECT_FALSE(b.FAlphaBlend);
    b.SetPixel(1, 0, Argb(128, 1, 1, 1));
    b.CheckingAlphaBlend();
    EXPECT_TRUE(b.FAlphaBlend);

    // The key colour matches within 5 on each of red, green and blue, and alpha is ignored.
    // Against (200, 100, 50), red 205 still matches and 206 does not. A matching pixel is
    // rewritten to 0x007F007F, the marker that keyed drawing skips, and the flag tells whether
    // there was a match.
    struct Case {
        TkxColor Pixel;
        bool Keyed;
    } cases[] = {
        {Argb(255, 205, 95, 45), true}, {Argb(255, 206, 100, 50), false}, {Argb(3, 200, 100, 50), true},
        {Argb(255, 195, 105, 55), true}, {Argb(255, 194, 100, 50), false}, {Argb(255, 200, 106, 50), false},
    };
    for (const Case& c : cases) {
        TkxBitmap k;
        k.SetSize(1, 1);
        k.SetPixel(0, 0, c.Pixel);
        k.FTransparent = true;
        k.CheckingTransparent(Argb(255, 200, 100, 50));
        EXPECT_EQ(k.FTransparent, c.Keyed) << std::hex << c.Pixel;
        EXPECT_EQ(k.GetPixel(0, 0), c.Keyed ? 0x007F007Fu : c.Pixel);
    }
}

// CheckRGBA caps each colour byte at the alpha, while CheckRGBA2 multiplies by alpha / 255 and
// rounds. For alpha 128 and green 100 the first leaves 100 and the second gives round(50.2) = 50.
TEST(KxBitmap, AlphaCorrections) {
    TkxBitmap b;
    b.SetSize(3, 1);
    const TkxColor px[3] = {Argb(128, 255, 100, 0), Argb(0, 9, 9, 9), Argb(200, 201, 199, 7)};
    for (Integer x = 0; x < 3; ++x) b.SetPixel(x, 0, px[x]);
    TkxBitmap c;
    // The copy is taken before CheckRGBA changes b, so both corrections start from the same
    // pixels.
    c.Assign(&b);
    b.CheckRGBA();
    EXPECT_EQ(b.GetPixel(0, 0), Argb(128, 128, 100, 0));
    EXPECT_EQ(b.GetPixel(1, 0), Argb(0, 0, 0, 0));
    EXPECT_EQ(b.GetPixel(2, 0), Argb(200, 200, 199, 7));
    c.CheckRGBA2();
    for (Integer x = 0; x < 3; ++x) {
        TkxColor a = px[x] >> 24, expect = a << 24;
        for (int shift = 0; shift < 24; shift += 8)
            expect |= TkxColor(std::lround(double(a) * ((px[x] >> shift) & 0xFF) / 255.0)) << shift;
        EXPECT_EQ(c.GetPixel(x, 0), expect) << x;
    }
}

// Every pixel of bitmaps of many widths (whole groups of pixels and the
// ones left over), each colour byte bounded by its own pixel's alpha.
TEST(KxBitmap, AlphaBoundOnEveryPixel) {
    // A fixed seed makes the same pixels on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (Integer w : {1, 3, 4, 5, 8, 13, 64}) {
        TkxBitmap b;
        b.SetSize(w, 3);
        std::vector<TkxColor> px;
        for (Integer y = 0; y < 3; ++y)
            for (Integer x = 0; x < w; ++x) {
                TkxColor p = next();
                // Forces the two extremes among the random alphas: 255, where the cap changes
                // nothing, and 0, where the whole pixel becomes 0. At x = 15 both conditions hold
                // and the second one wins.
                if (x % 5 == 0) p |= 0xFF000000u;
                if (x % 7 == 1) p &= 0x00FFFFFFu;
                px.push_back(p);
                b.SetPixel(x, y, p);
            }
        b.CheckRGBA();
        for (Integer y = 0; y < 3; ++y)
            for (Integer x = 0; x < w; ++x) {
                // px was filled row by row, so y * w + x finds the value the pixel had before the
                // correction.
                const TkxColor p = px[size_t(y * w + x)], a = p >> 24;
                TkxColor expect = a << 24;
                for (int shift = 0; shift < 24; shift += 8) expect |= std::min((p >> shift) & 0xFF, a) << shift;
                ASSERT_EQ(b.GetPixel(x, y), expect) << w << " " << x << "," << y;
            }
    }
}

// Only the alpha byte changes, and right and bottom are exclusive. The rectangle is clipped to the
// bitmap: (-5, -5, 1, 9) leaves column 0, which is indices 0 and 3.
TEST(KxBitmap, SetAlphaInRectangle) {
    struct Case {
        TRect R;
        std::vector<int> Set; // indices of a 3 x 2 bitmap
    } cases[] = {
        {{1, 0, 3, 1}, {1, 2}},
        {{-5, -5, 1, 9}, {0, 3}},
        {{2, 1, 2, 5}, {}},
        {{5, 0, 9, 2}, {}},
        {{0, 0, 3, 2}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        TkxBitmap b;
        b.SetSize(3, 2);
        b.Clear(0x00ABCDEF);
        b.SetAlpha(0x40, c.R);
        for (int i = 0; i < 6; ++i) {
            bool set = std::find(c.Set.begin(), c.Set.end(), i) != c.Set.end();
            EXPECT_EQ(b.GetPixel(i % 3, i / 3), set ? 0x40ABCDEFu : 0x00ABCDEFu) << i;
        }
    }
    TkxBitmap b;
    b.SetAlpha(1); // empty: nothing
    b.SetSize(2, 1);
    // Without a rectangle the whole bitmap is set.
    b.SetAlpha(9);
    EXPECT_EQ(b.GetPixel(1, 0), 0x09000000u);
}

// The three variants flip the bitmap vertically and fade it to nothing at half height, differing
// only in how far they divide the alpha. Row 1 of 10 has round(0.8 * 255) = 204, which gives 68,
// 51 and 102 for the divisors 3, 4 and 2.
TEST(KxBitmap, ReflectionFadesRowByRow) {
    struct Case {
        void (TkxBitmap::*Op)();
        Integer Divisor;
    } cases[] = {{&TkxBitmap::Reflection, 3}, {&TkxBitmap::Reflection2, 4}, {&TkxBitmap::Reflection3, 2}};
    for (const Case& c : cases) {
        TkxBitmap b;
        b.SetSize(2, 10);
        for (Integer y = 0; y < 10; ++y) {
            b.SetPixel(0, y, Argb(255, y, 0, 0));
            // The right column is fully clear at the start, so the fade has to leave its alpha at
            // 0 while its rows are still swapped.
            b.SetPixel(1, y, Argb(0, y, 0, 0));
        }
        (b.*c.Op)();
        const Integer scaled[10] = {255, 204, 153, 102, 51, 0, 0, 0, 0, 0}; // round((1 - y/5) * 255)
        for (Integer y = 0; y < 10; ++y) {
            // Red holds the original row number, so 9 - y proves the flip. The division is an
            // integer one: 153 / 2 gives 76.
            EXPECT_EQ(b.GetPixel(0, y), Argb(TkxColor(scaled[y] / c.Divisor), 9 - y, 0, 0)) << y;
            EXPECT_EQ(b.GetPixel(1, y), Argb(0, 9 - y, 0, 0)) << y;
        }
    }
    TkxBitmap b;
    b.SetSize(1, 10);
    b.Clear(0xFF000000);
    b.Reflection();
    EXPECT_EQ(b.GetPixel(0, 0) >> 24, 85u);
    EXPECT_EQ(b.GetPixel(0, 1) >> 24, 68u);
}

// Without FAlphaBlend the colour replaces the pixel, alpha included; with it the colour is blended
// over the pixel.
TEST(KxBitmap, FillRectClipsAndBlends) {
    TkxBitmap b;
    b.SetSize(3, 3);
    b.Clear(Argb(255, 0, 0, 255));
    // Clipping to the 3 x 3 bitmap leaves column 2 of rows 0 and 1.
    b.FillRect(TRect{2, -4, 10, 2}, 0x80FF0000);
    for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < 3; ++x)
            EXPECT_EQ(b.GetPixel(x, y), x == 2 && y < 2 ? 0x80FF0000u : Argb(255, 0, 0, 255));

    b.Clear(Argb(255, 0, 0, 255));
    b.FAlphaBlend = true;
    // Alpha 0 contributes nothing when blending, so the white must not show.
    b.FillRect(TRect{0, 0, 3, 3}, 0x00FFFFFF);
    EXPECT_EQ(b.GetPixel(1, 1), Argb(255, 0, 0, 255));
    b.FillRect(TRect{-1, -1, 1, 1}, Argb(128, 255, 0, 0));
    EXPECT_EQ(b.GetPixel(0, 0), ReferenceBlend(Argb(128, 255, 0, 0), Argb(255, 0, 0, 255)));
    EXPECT_EQ(b.GetPixel(1, 0), Argb(255, 0, 0, 255));
    // This rectangle lies wholly outside and the next one has its right edge left of its left
    // edge. Neither contains a pixel.
    b.FillRect(TRect{5, 5, 9, 9}, 0);
    b.FillRect(TRect{2, 2, 1, 1}, 0);
}

// The destination is treated as the upper layer: where its alpha is 0 the source shows fully, at
// 255 the source is hidden, and in between the old destination pixel is blended over the source.
TEST(KxBitmap, MergeDrawGoesBehind) {
    TkxBitmap src, dst;
    src.SetSize(3, 1);
    src.Clear(Argb(255, 0, 200, 0));
    dst.SetSize(3, 1);
    dst.SetPixel(0, 0, Argb(0, 1, 2, 3));
    dst.SetPixel(1, 0, Argb(100, 250, 0, 0));
    dst.SetPixel(2, 0, Argb(255, 4, 5, 6));
    dst.MergeDraw(&src, 0, 0, TRect{0, 0, 3, 1});
    EXPECT_EQ(dst.GetPixel(0, 0), Argb(255, 0, 200, 0));
    EXPECT_EQ(dst.GetPixel(1, 0), ReferenceBlend(Argb(100, 250, 0, 0), Argb(255, 0, 200, 0)));
    EXPECT_EQ(dst.GetPixel(2, 0), Argb(255, 4, 5, 6));

    // At a negative X only the part inside lands; a negative source left moves X right.
    TkxBitmap n, d2;
    numbered(n, 4, 2);
    d2.SetSize(3, 2);
    // The four source columns fall on -2 to 1, so columns 2 and 3 land on 0 and 1, and column 2 of
    // the destination stays untouched. Row 0 stays clear because Y is 1.
    d2.MergeDraw(&n, -2, 1, TRect{0, 0, 4, 2});
    EXPECT_EQ(d2.GetPixel(0, 1), n.GetPixel(2, 0));
    EXPECT_EQ(d2.GetPixel(1, 1), n.GetPixel(3, 0));
    EXPECT_EQ(d2.GetPixel(2, 1), 0u);
    EXPECT_EQ(d2.GetPixel(0, 0), 0u);
    TkxBitmap d3;
    d3.SetSize(3, 1);
    // The source left of -1 moves the start to column 1, and the width is cut at the edge of the
    // destination, so source columns 0 and 1 appear at 1 and 2.
    d3.MergeDraw(&n, 0, 0, TRect{-1, 0, 9, 1});
    EXPECT_EQ(d3.GetPixel(0, 0), 0u);
    EXPECT_EQ(d3.GetPixel(1, 0), n.GetPixel(0, 0));
    EXPECT_EQ(d3.GetPixel(2, 0), n.GetPixel(1, 0));
}

// FAlphaBlend takes precedence over FTransparent, which takes precedence over a plain copy. The
// single source pixel is both half transparent and of the key colour, so each of the three modes
// gives a different result.
TEST(KxBitmap, DrawModeFollowsTheFlags) {
    const TkxColor under = Argb(255, 0, 0, 255);
    const TkxColor keyed = Argb(128, 127, 0, 127);
    struct Case {
        bool Alpha, Key;
        TkxColor Expect;
    } cases[] = {
        {false, false, keyed},
        {false, true, under},
        {true, false, ReferenceBlend(keyed, under)},
        {true, true, ReferenceBlend(keyed, under)},
    };
    for (const Case& c : cases) {
        TkxBitmap src, dst;
        src.SetSize(1, 1);
        src.SetPixel(0, 0, keyed);
        src.FAlphaBlend = c.Alpha;
        src.FTransparent = c.Key;
        dst.SetSize(1, 1);
        dst.Clear(under);
        src.Draw(&dst, 0, 0);
        EXPECT_EQ(dst.GetPixel(0, 0), c.Expect) << c.Alpha << c.Key;
        // The same through the canvas of the destination (the registry path).
        dst.Clear(under);
        // The destination has to be restored first, or a blend would be applied on top of the
        // previous one.
        src.Draw(dst.GetCanvas(), 0, 0);
        EXPECT_EQ(dst.GetPixel(0, 0), c.Expect) << c.Alpha << c.Key;
    }
}

// Writing directly into the bitmap behind a device context must give what drawing through that
// context would: its origins shift the position and its clip region limits the pixels.
TEST(KxBitmap, DrawToAnotherBitmapsDeviceContextHonoursOriginAndClip) {
    TkxBitmap src;
    numbered(src, 4, 4);
    TkxBitmap dst;
    dst.SetSize(8, 8);
    HDC dc = dst.GetCanvas()->Handle();

    // With the window origin at (10, 10), logical (10, 10) is device pixel (0, 0). The origin is
    // reset afterwards because the context belongs to dst and is used again below.
    SetWindowOrgEx(dc, 10, 10, nullptr);
    src.Draw(dc, 10, 10);
    EXPECT_EQ(dst.GetPixel(0, 0), src.GetPixel(0, 0));
    EXPECT_EQ(dst.GetPixel(3, 3), src.GetPixel(3, 3));
    EXPECT_EQ(dst.GetPixel(4, 4), 0u);
    SetWindowOrgEx(dc, 0, 0, nullptr);

    dst.Clear(0);
    // The viewport origin shifts the other way: logical (0, 0) arrives at device pixel (2, 1).
    SetViewportOrgEx(dc, 2, 1, nullptr);
    src.Draw(dc, 0, 0);
    EXPECT_EQ(dst.GetPixel(2, 1), src.GetPixel(0, 0));
    EXPECT_EQ(dst.GetPixel(1, 1), 0u);
    SetViewportOrgEx(dc, 0, 0, nullptr);

    // Two clip rectangles: only their pixels change, stretched sampling unchanged.
    dst.Clear(0);
    HRGN a = CreateRectRgn(0, 0, 2, 8), b = CreateRectRgn(6, 6, 8, 8);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(dc, a);
    // SelectClipRgn works with a copy of the region, so both handles can be deleted right away.
    DeleteObject(a);
    DeleteObject(b);
    TkxBitmap expect;
    expect.SetSize(8, 8);
    // The unclipped stretch is the reference. Scaling has to be worked out from the full target
    // rectangle; starting it afresh for each clip rectangle would pick other source pixels.
    src.Draw(&expect, TRect{0, 0, 8, 8});
    src.Draw(dc, TRect{0, 0, 8, 8});
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x) {
            bool in = x < 2 || (x >= 6 && y >= 6);
            EXPECT_EQ(dst.GetPixel(x, y), in ? expect.GetPixel(x, y) : 0u) << x << "," << y;
        }
    SelectClipRgn(dc, nullptr);
}

// Source and destination overlap here. A simple left-to-right copy shifted by one would read
// pixels it had just written and spread column 0 over the whole row.
TEST(KxBitmap, DrawingOntoItselfCopiesAsThroughATemporary) {
    TkxBitmap b, ref;
    numbered(b, 6, 1);
    ref.Assign(&b);
    b.Draw(&b, 1, 0, TRect{0, 0, 5, 1});
    EXPECT_EQ(b.GetPixel(0, 0), ref.GetPixel(0, 0));
    for (Integer x = 1; x < 6; ++x) EXPECT_EQ(b.GetPixel(x, 0), ref.GetPixel(x - 1, 0)) << x;
    numbered(b, 6, 1);
    // The three columns 2 to 4 are stretched over six pixels. At x = 3 the step gives 3 * 2 / 5 =
    // 1.2, truncated to 1, which added to the left edge 2 is column 3.
    b.Draw(b.GetCanvas(), TRect{0, 0, 6, 1}, TRect{2, 0, 5, 1});
    const Integer cols[6] = {2, 2, 2, 3, 3, 4}; // fx = 2/5, truncated
    for (Integer x = 0; x < 6; ++x) EXPECT_EQ(b.GetPixel(x, 0), ref.GetPixel(cols[x], 0)) << x;
}

// Tiles start at the top left of the target area and are cut at its right and bottom edges.
// Drawing through a canvas has to give the same pixels.
TEST(KxBitmap, TileLaysOutTilesFromTheTopLeft) {
    TkxBitmap src, dst;
    numbered(src, 5, 5);
    dst.SetSize(7, 5);
    // Tile of 3 x 2 taken at (1, 1) into (0, 0, 7, 5): columns 0..2, 3..5, 6; rows 0..1, 2..3, 4.
    src.Tile(&dst, TRect{0, 0, 7, 5}, TRect{1, 1, 4, 3});
    for (Integer y = 0; y < 5; ++y)
        for (Integer x = 0; x < 7; ++x) EXPECT_EQ(dst.GetPixel(x, y), src.GetPixel(1 + x % 3, 1 + y % 2)) << x << "," << y;

    TkxBitmap dc;
    dc.SetSize(7, 5);
    src.Tile(dc.GetCanvas(), TRect{0, 0, 7, 5}, TRect{1, 1, 4, 3});
    for (Integer y = 0; y < 5; ++y)
        for (Integer x = 0; x < 7; ++x) EXPECT_EQ(dc.GetPixel(x, y), dst.GetPixel(x, y));

    // TileClip draws the tiles that meet the clip, whole.
    TkxBitmap clip;
    clip.SetSize(7, 5);
    // The clip is the single pixel (4, 0). It meets only the tile covering columns 3 to 5 and rows
    // 0 to 1, and that tile is drawn in full.
    src.TileClip(&clip, TRect{0, 0, 7, 5}, TRect{4, 0, 5, 1}, TRect{1, 1, 4, 3});
    for (Integer y = 0; y < 5; ++y)
        for (Integer x = 0; x < 7; ++x)
            EXPECT_EQ(clip.GetPixel(x, y), (x >= 3 && x < 6 && y < 2) ? dst.GetPixel(x, y) : 0u) << x << "," << y;

    TkxBitmap none;
    none.SetSize(2, 2);
    // The source rectangle has zero width, so there is no tile to repeat and the target stays as
    // it was.
    src.Tile(&none, TRect{0, 0, 2, 2}, TRect{1, 1, 1, 3});
    EXPECT_EQ(none.GetPixel(0, 0), 0u);
}

// Opaque tiles into another bitmap, row by row: every pixel is the source's
// pixel its tile puts there, all four bytes, also for tiles that start left
// of or above the bitmap, partial tiles at the far edges and a tile wider
// than the area; the pixels outside the area keep their value. With the
// opaque kernel replaced, each tile goes through it.
TEST(KxBitmap, OpaqueTilesIntoABitmapRowByRow) {
    TkxBitmap src;
    numbered(src, 9, 7, 0);
    // Gives the pixels varying alphas so that a lost or altered alpha byte shows. The largest, 8 *
    // 29 + 6 = 238, still fits in the top byte.
    for (Integer y = 0; y < 7; ++y)
        for (Integer x = 0; x < 9; ++x) src.GetScanLine(y)[x] |= TkxColor(x * 29 + y) << 24;
    struct TCase {
        TRect Dst, Src;
    };
    const TCase cases[] = {
        {{0, 0, 40, 30}, {1, 1, 4, 3}},    {{-5, -3, 33, 29}, {2, 0, 9, 5}}, {{7, 4, 12, 30}, {0, 0, 9, 7}},
        {{3, 2, 39, 27}, {8, 6, 9, 7}},    {{-100, 5, 100, 6}, {0, 2, 5, 3}}, {{0, 0, 3, 2}, {0, 0, 9, 7}},
    };
    for (const TCase& c : cases) {
        TkxBitmap dst;
        dst.SetSize(37, 26);
        // The background numbers its pixels too, so a write outside the area is noticed wherever
        // it lands.
        for (Integer y = 0; y < 26; ++y)
            for (Integer x = 0; x < 37; ++x) dst.GetScanLine(y)[x] = 0x5A000000u | TkxColor(y * 37 + x);
        src.Tile(&dst, c.Dst, c.Src);
        const Integer w = c.Src.Width(), h = c.Src.Height();
        for (Integer y = 0; y < 26; ++y)
            for (Integer x = 0; x < 37; ++x) {
                const bool inside = x >= c.Dst.Left && x < c.Dst.Right && y >= c.Dst.Top && y < c.Dst.Bottom;
                // The tile pattern is anchored at the area's corner, even if that lies off the
                // bitmap. With Left = -5 and tiles 7 wide, x = 0 is offset 5 in its tile, which is
                // source column 2 + 5 = 7.
                const TkxColor want = inside ? src.GetPixel(c.Src.Left + (x - c.Dst.Left) % w, c.Src.Top + (y - c.Dst.Top) % h)
                                             : 0x5A000000u | TkxColor(y * 37 + x);
                ASSERT_EQ(dst.GetPixel(x, y), want) << x << "," << y << " tiles of " << w << " x " << h << " from "
                                                    << c.Dst.Left << "," << c.Dst.Top;
            }
    }

    const TkxStretchOpaque saved = StretchOpaqueFunc;
    // A lambda can become a plain function pointer only if it captures nothing, so the counter has
    // to be static. It is set to 0 separately because a static keeps its value if the test is
    // repeated in one process.
    static int calls;
    calls = 0;
    StretchOpaqueFunc = [](TkxBitmap*, const TRect&, const TRect&, TkxBitmap*, const TRect&) { ++calls; };
    TkxBitmap dst;
    dst.SetSize(10, 10);
    src.Tile(&dst, TRect{0, 0, 10, 10}, TRect{0, 0, 3, 4});
    // Restored before the check, so the replaced kernel does not stay in place for other tests.
    StretchOpaqueFunc = saved;
    // Tiles 3 wide start at 0, 3, 6 and 9, and tiles 4 high at 0, 4 and 8.
    EXPECT_EQ(calls, 4 * 3) << "one call of the replaced kernel per tile";
}

// A 32-bit bitmap of the class library is a bottom-up section: tiles go
// straight into its memory, through the window and viewport origins.
TEST(KxBitmap, TileIntoABottomUpSection) {
    TkxBitmap src;
    numbered(src, 2, 2);
    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(5, 4);
    HDC dc = target.Canvas()->Handle();
    // Read from the bitmap instead of assumed. Row 3 lies below the tiled area and has to keep
    // this value.
    const TkxColor initial = static_cast<const TkxColor*>(target.ScanLine(3))[0];
    Integer w, h, bpp;
    ASSERT_NE(GetBitsFromDCFunc(dc, w, h, bpp), nullptr);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(bpp, 32);
    // Moves logical column 1 to device column 0, so the area from 1 to 6 covers the five columns
    // exactly.
    SetWindowOrgEx(dc, 1, 0, nullptr);
    src.Tile(dc, TRect{1, 0, 6, 3}, TRect{0, 0, 2, 2});
    SetWindowOrgEx(dc, 0, 0, nullptr);
    for (Integer y = 0; y < 4; ++y) {
        const auto* row = static_cast<const TkxColor*>(target.ScanLine(y));
        for (Integer x = 0; x < 5; ++x) EXPECT_EQ(row[x], y < 3 ? src.GetPixel(x % 2, y % 2) : initial) << x << "," << y;
    }
    // Without a device context there is no pointer, and the width is set to 0 instead of keeping
    // the 5 from the earlier call.
    EXPECT_EQ(GetBitsFromDCFunc(nullptr, w, h, bpp), nullptr);
    EXPECT_EQ(w, 0);
}

// Runs the same keyed draw through two interchangeable kernels, which must give the same picture:
// key-coloured pixels let the target show through and the others replace it.
TEST(KxBitmap, ColourKeyedDrawOntoAPlainDeviceContext) {
    const TkxStretchToDCTransparent saved = StretchToDCTransparentFunc;
    for (TkxStretchToDCTransparent kernel :
         {&kxkernels::StretchToDCTransparentBlt, &kxkernels::StretchToDCThroughBitmap}) {
        StretchToDCTransparentFunc = kernel;
        TkxBitmap src;
        src.SetSize(3, 1);
        src.SetPixel(0, 0, 0x007F007F);
        src.SetPixel(1, 0, Argb(255, 10, 20, 30));
        src.SetPixel(2, 0, 0xFF7F007F); // the key is compared on red, green and blue only
        src.FTransparent = true;
        TBitmap target;
        target.SetPixelFormat(pf32bit);
        target.SetSize(3, 1);
        auto* row = static_cast<TkxColor*>(target.ScanLine(0));
        for (int i = 0; i < 3; ++i) row[i] = Argb(255, 1, 2, 3);
        src.Draw(target.Canvas(), 0, 0);
        row = static_cast<TkxColor*>(target.ScanLine(0));
        // Alpha is masked out, so only the colours are required to match.
        EXPECT_EQ(row[0] & 0xFFFFFF, 0x010203u);
        EXPECT_EQ(row[1] & 0xFFFFFF, 0x0A141Eu);
        EXPECT_EQ(row[2] & 0xFFFFFF, 0x010203u);
    }
    StretchToDCTransparentFunc = saved;
}

// The target is a class library bitmap and not a TkxBitmap, yet the result has to equal the
// reference blend in all four bytes.
TEST(KxBitmap, AlphaDrawOntoAPlainDeviceContextBlends) {
    TkxBitmap src;
    src.SetSize(1, 1);
    src.SetPixel(0, 0, Argb(128, 255, 0, 0));
    src.FAlphaBlend = true;
    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(1, 1);
    static_cast<TkxColor*>(target.ScanLine(0))[0] = Argb(255, 0, 0, 255);
    src.Draw(target.Canvas(), 0, 0);
    EXPECT_EQ(static_cast<TkxColor*>(target.ScanLine(0))[0], ReferenceBlend(Argb(128, 255, 0, 0), Argb(255, 0, 0, 255)));
}

// Assign takes the route that suits the type of its source, and a source it has no conversion for
// raises EConvertError.
TEST(KxBitmap, AssignFromAndToTheClassLibrary) {
    TkxBitmap a;
    numbered(a, 3, 2);
    a.FName = "n";
    a.FTransparent = true;
    TkxBitmap b;
    b.Assign(&a);
    EXPECT_EQ(b.FName, "n");
    EXPECT_TRUE(b.FTransparent);
    EXPECT_EQ(b.GetPixel(2, 1), a.GetPixel(2, 1));

    // A 32-bit bitmap keeps its alpha and decides the blending flag.
    TBitmap bmp32;
    bmp32.SetPixelFormat(pf32bit);
    bmp32.SetSize(2, 1);
    static_cast<TkxColor*>(bmp32.ScanLine(0))[0] = Argb(77, 1, 2, 3);
    static_cast<TkxColor*>(bmp32.ScanLine(0))[1] = Argb(255, 4, 5, 6);
    TkxBitmap c;
    // The flag follows from the pixels: the alpha of 77 makes blending necessary.
    c.Assign(&bmp32);
    EXPECT_EQ(c.GetPixel(0, 0), Argb(77, 1, 2, 3));
    EXPECT_TRUE(c.FAlphaBlend);

    // Any other bitmap comes through a copy and opaque alpha.
    TBitmap bmp24;
    bmp24.SetPixelFormat(pf24bit);
    bmp24.SetSize(2, 1);
    bmp24.Canvas()->SetPixels(1, 0, static_cast<TColor>(RGB(9, 8, 7)));
    c.Assign(&bmp24);
    EXPECT_EQ(c.Width(), 2);
    EXPECT_EQ(c.GetPixel(1, 0), Argb(255, 9, 8, 7));
    // Every pixel of wider ones, top-down or as read from a file (bottom-up),
    // and with the source's window origin moved, which moves the copy.
    for (Integer w : {1, 4, 5, 7, 13})
        for (int kind = 0; kind < 3; ++kind) {
            TBitmap wide;
            wide.SetPixelFormat(pf24bit);
            wide.SetSize(w, 3);
            for (Integer y = 0; y < 3; ++y)
                for (Integer x = 0; x < w; ++x) wide.Canvas()->SetPixels(x, y, static_cast<TColor>(RGB(x * 17, y * 40 + 1, 255 - x)));
            // Kind 0 uses the bitmap as created, kind 1 sends it through a stream first and kind 2
            // moves its window origin.
            if (kind == 1) {
                TMemoryStream bytes;
                wide.SaveToStream(bytes);
                bytes.SetPosition(0);
                wide.LoadFromStream(bytes);
            }
            if (kind == 2) SetWindowOrgEx(wide.Canvas()->Handle(), 1, 0, nullptr);
            TkxBitmap d;
            d.Assign(&wide);
            for (Integer y = 0; y < 3; ++y)
                for (Integer x = 0; x < w; ++x) {
                    // The origin at 1 puts the source's column x - 1 at x; nothing reaches column 0.
                    const Integer sx = kind == 2 ? x - 1 : x;
                    const TkxColor want = sx >= 0 ? Argb(255, sx * 17, y * 40 + 1, 255 - sx) : Argb(255, 0, 0, 0);
                    ASSERT_EQ(d.GetPixel(x, y), want) << x << "," << y << " width " << w << " kind " << kind;
                }
        }

    // To a bitmap: 32-bit, drawn with the mode rules.
    TBitmap out;
    // With both drawing flags off the pixels are copied as they are, so alpha can be compared as
    // well.
    a.FTransparent = false;
    out.Assign(&a);
    EXPECT_EQ(out.PixelFormat(), pf32bit);
    EXPECT_EQ(out.Width(), 3);
    EXPECT_EQ(static_cast<TkxColor*>(out.ScanLine(1))[2], a.GetPixel(2, 1));

    TkxBitmapLink link;
    EXPECT_THROW(c.Assign(&link), EConvertError);
}

// Behaviour callers rely on.
TEST(KxBitmap, QuirksCallersRelyOn) {
    // DrawGraphic: RGB(255, 0, 255) in the graphic counts as background.
    TBitmap g;
    g.SetPixelFormat(pf32bit);
    g.SetSize(2, 1);
    static_cast<TkxColor*>(g.ScanLine(0))[0] = Argb(0, 255, 0, 255);
    // One step of blue away from the background colour is already enough to be drawn: the match is
    // exact, with no tolerance.
    static_cast<TkxColor*>(g.ScanLine(0))[1] = Argb(0, 255, 0, 254);
    TkxBitmap b;
    b.SetSize(3, 1);
    b.Clear(0x11111111);
    b.DrawGraphic(&g, TRect{0, 0, 2, 1});
    EXPECT_EQ(b.GetPixel(0, 0), 0x11111111u);
    EXPECT_EQ(b.GetPixel(1, 0) & 0xFFFFFF, 0xFF00FEu);
    EXPECT_EQ(b.GetPixel(2, 0), 0x11111111u);

    // RectToString and StringToRect are not inverse.
    struct Case {
        String Text;
        TRect Rect;
    } cases[] = {
        {RectToString(TRect{10, 20, 30, 40}), TRect{0, 0, 0, 0}},
        {"10, 20, 30, 40", TRect{10, 20, 30, 40}},
        {"10,20,30,40", TRect{10, 20, 30, 40}},
        {"1 2 3 4", TRect{1, 2, 3, 4}},
        {"10,20,x,40", TRect{0, 0, 0, 0}},
        {"10,20,30", TRect{0, 0, 0, 0}},
        {"-1,-2,3,4", TRect{-1, -2, 3, 4}},
    };
    EXPECT_EQ(RectToString(TRect{0, 0, 10, 20}), "(0,0,10,20)");
    for (const Case& c : cases) EXPECT_EQ(StringToRect(c.Text), c.Rect) << c.Text;
}

// Hue, brightness and saturation changes leave pixels with alpha 0 alone and keep the alpha of the
// others. Brightness saturates: 250 + 10 becomes 255.
TEST(KxBitmap, WholeBitmapColourChangesSkipClearPixels) {
    TkxBitmap b;
    b.SetSize(2, 1);
    b.SetPixel(0, 0, Argb(0, 100, 100, 100));
    b.SetPixel(1, 0, Argb(90, 100, 150, 250));
    b.ChangeBitmapBrightness(10);
    EXPECT_EQ(b.GetPixel(0, 0), Argb(0, 100, 100, 100));
    EXPECT_EQ(b.GetPixel(1, 0), Argb(90, 110, 160, 255));
    b.ChangeBitmapBrightness(0);
    EXPECT_EQ(b.GetPixel(1, 0), Argb(90, 110, 160, 255));
    // Read anew before each step, since every operation works on the result of the one before. The
    // expected colour comes from the single-colour function, and 0x5A is the original alpha of 90.
    TkxColor before = b.GetPixel(1, 0);
    b.ChangeBitmapHue(20);
    EXPECT_EQ(b.GetPixel(1, 0), (ChangeHue(before, 20) & 0xFFFFFF) | 0x5A000000u);
    before = b.GetPixel(1, 0);
    b.SetBitmapHue(0);
    EXPECT_EQ(b.GetPixel(1, 0), (SetHue(before, 0) & 0xFFFFFF) | 0x5A000000u);
    before = b.GetPixel(1, 0);
    b.ChangeBitmapSat(-30);
    EXPECT_EQ(b.GetPixel(1, 0), (ChangeSat(before, -30) & 0xFFFFFF) | 0x5A000000u);
    EXPECT_EQ(b.GetPixel(0, 0), Argb(0, 100, 100, 100));
}

// The heights cover odd and even counts: with 3 rows the middle one stays where it is, and with 1
// row nothing moves.
TEST(KxBitmap, FlipVertSwapsRows) {
    for (Integer h : {1, 2, 3, 4}) {
        TkxBitmap b;
        numbered(b, 2, h);
        TkxBitmap ref;
        ref.Assign(&b);
        b.FlipVert();
        for (Integer y = 0; y < h; ++y)
            for (Integer x = 0; x < 2; ++x) EXPECT_EQ(b.GetPixel(x, y), ref.GetPixel(x, h - 1 - y));
    }
}

// A failed SetSize does not bring back the earlier bitmap: size, pixels and device context are
// gone, but the object can be sized again afterwards.
TEST(KxBitmap, SetSizeFailureLeavesItEmpty) {
    TkxBitmap b;
    b.SetSize(2, 2);
    EXPECT_THROW(b.SetSize(INT32_MIN, 1), Exception);
    EXPECT_TRUE(b.Empty());
    b.SetSize(1, 1);
    try {
        b.SetSize(20000, 20000); // beyond what the graphics layer allocates
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Can't allocate the DIB handle");
    }
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.DC(), nullptr);
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
    b.SetSize(1, 1);
    EXPECT_FALSE(b.Empty());
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// The route decides what happens to alpha: a 32-bit resource keeps it, while a picture or another
// kind of graphic ends up opaque.
TEST(KxBitmapSources, ResourcesPicturesAndOtherGraphics) {
    // A 32-bit bitmap resource keeps its alpha; a missing one changes nothing.
    TBitmap bmp;
    bmp.SetPixelFormat(pf32bit);
    bmp.SetSize(2, 1);
    static_cast<TkxColor*>(bmp.ScanLine(0))[0] = Argb(60, 1, 2, 3);
    static_cast<TkxColor*>(bmp.ScanLine(0))[1] = Argb(255, 4, 5, 6);
    TMemoryStream s;
    bmp.SaveToStream(s);
    RegisterResource("KX_TEST_ALPHA_BMP", static_cast<const Byte*>(s.Memory()), size_t(s.Size()));
    TkxBitmap b;
    // The name was registered in capitals and is asked for in small letters, so the lookup must
    // ignore case.
    b.LoadFromResource("unused.dll", "kx_test_alpha_bmp");
    ASSERT_EQ(b.Width(), 2);
    EXPECT_EQ(b.GetPixel(0, 0), Argb(60, 1, 2, 3));
    EXPECT_TRUE(b.FAlphaBlend);
    b.LoadFromResource("unused.dll", "KX_NO_SUCH_RESOURCE");
    EXPECT_EQ(b.GetPixel(1, 0), Argb(255, 4, 5, 6));
    // The registration is global and was made from the memory of s, so it is removed while s still
    // exists.
    UnregisterResource("KX_TEST_ALPHA_BMP");

    // A picture holding a 32-bit bitmap still comes through opaque alpha.
    TPicture pic;
    pic.SetBitmap(&bmp);
    TkxBitmap p;
    p.Assign(&pic);
    ASSERT_EQ(p.Width(), 2);
    EXPECT_EQ(p.GetPixel(0, 0) >> 24, 255u);
    EXPECT_EQ(p.GetPixel(1, 0), Argb(255, 4, 5, 6));

    // Another graphic is drawn in and made opaque.
    TBitmap flat;
    flat.SetPixelFormat(pf24bit);
    flat.SetSize(4, 2);
    flat.Canvas()->Brush()->SetColor(static_cast<TColor>(RGB(0, 0, 250)));
    flat.Canvas()->FillRect(TRect{0, 0, 4, 2});
    TJPEGImage jpeg;
    jpeg.Assign(&flat);
    TkxBitmap j;
    j.Assign(&jpeg);
    ASSERT_EQ(j.Width(), 4);
    ASSERT_EQ(j.Height(), 2);
    TkxColor c = j.GetPixel(2, 1);
    EXPECT_EQ(c >> 24, 255u);
    // JPEG compression is lossy, so the colour is only required to come close to the original blue
    // of 250.
    EXPECT_NEAR(double(c & 0xFF), 250, 8);
    EXPECT_LT((c >> 16) & 0xFF, 10u);
}

// With the direct memory route on or off, the pixels have to be identical, so both routes must
// respect the clip region.
TEST(KxBitmapSources, TileIntoASectionHonoursItsClipAndTheSwitch) {
    TkxBitmap src;
    numbered(src, 2, 2);
    for (bool dib : {true, false}) {
        EnableDibOperation = dib;
        TBitmap target;
        target.SetPixelFormat(pf32bit);
        target.SetSize(4, 4);
        HDC dc = target.Canvas()->Handle();
        const TkxColor initial = static_cast<const TkxColor*>(target.ScanLine(0))[0];
        // Leaves columns 1 and 2 of rows 1 to 3. The tiles are still counted from (0, 0), so
        // column 1 shows source column 1.
        IntersectClipRect(dc, 1, 1, 3, 4);
        src.Tile(dc, TRect{0, 0, 4, 4}, TRect{0, 0, 2, 2});
        SelectClipRgn(dc, nullptr);
        for (Integer y = 0; y < 4; ++y) {
            const auto* row = static_cast<const TkxColor*>(target.ScanLine(y));
            for (Integer x = 0; x < 4; ++x) {
                bool in = x >= 1 && x < 3 && y >= 1;
                EXPECT_EQ(row[x], in ? src.GetPixel(x % 2, y % 2) : initial) << dib << " " << x << "," << y;
            }
        }
    }
    // The loop ends with the switch off, and it applies to the whole process.
    EnableDibOperation = true;
}

// Damaged copies of valid streams either load or raise EReadError; the
// sanitizers watch for reads and writes outside the buffers.
TEST(KxBitmapSources, RandomDamageToStreams) {
    TkxBitmap b;
    b.SetSize(5, 3);
    for (Integer i = 0; i < 15; ++i) b.Bits()[i] = 0x01010101u * TkxColor(i);
    b.FName = "damaged";
    TMemoryStream good;
    b.SaveToStream(good);
    // Odd rounds damage this PCX stream, even rounds the saved bitmap. It has 128 header bytes, 40
    // data bytes and 769 at the end, 937 in total.
    std::vector<Byte> pcx(128, 0);
    pcx[0] = 10;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[8] = 6;
    pcx[10] = 3;
    pcx[65] = 1;
    pcx[66] = 8;
    // The values wrap at i = 10, where 260 becomes 4. That mixes bytes from 192 up, which PCX
    // takes as run lengths, with plain ones.
    for (int i = 0; i < 40; ++i) pcx.push_back(Byte(i * 7 + 190));
    pcx.resize(pcx.size() + 769, 3);

    uint32_t seed = 99;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 300; ++round) {
        std::vector<Byte> bytes(static_cast<const Byte*>(good.Memory()),
                                static_cast<const Byte*>(good.Memory()) + good.Size());
        if (round % 2) bytes = pcx;
        int flips = 1 + next() % 4;
        for (int k = 0; k < flips; ++k) bytes[next() % bytes.size()] = Byte(next() >> 16);
        // About a third of the streams are also cut short, possibly to nothing, which is why the
        // write below checks for an empty vector.
        if (next() % 3 == 0) bytes.resize(next() % bytes.size());
        TMemoryStream s;
        if (!bytes.empty()) s.WriteBuffer(bytes.data(), Integer(bytes.size()));
        s.SetPosition(0);
        TkxBitmap t;
        // Only EReadError is accepted. Any other exception escapes from here and fails the test.
        try {
            if (round % 2) {
                t.LoadFromPcxStream(s);
            } else {
                t.LoadFromStream(s);
            }
        } catch (const EReadError&) {
        }
        // A stream that still loads may have damaged dimensions, but its area has to stay within
        // the limit. The product is formed in 64 bits so that it cannot overflow.
        if (!t.Empty()) {
            EXPECT_LE(Int64(t.Width()) * t.Height(), Int64(32768) * 32768);
        }
    }
}

} // namespace
} // namespace kx
