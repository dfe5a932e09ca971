#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "bitmap/kxeffbmp.h"
#include "platform/gdi/BlendKernels.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

TkxColor referenceLine(TkxColor s, TkxColor d) {
    uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    return ReferenceBlend(s, d);
}

TEST(PixelKernels, BlendTable) {
    struct Case {
        TkxColor Src, Dst, Pixel, Line;
    } cases[] = {
        // Red at half alpha over opaque blue: alpha (128*128 + 255*128) div 256 = 191.
        {Argb(128, 255, 0, 0), Argb(255, 0, 0, 255), Argb(191, 127, 0, 127), Argb(191, 127, 0, 127)},
        // Alpha 255: the pixel kernel has no special case, the line kernel copies.
        {Argb(255, 200, 100, 50), Argb(255, 0, 0, 0), Argb(255, 199, 99, 49), Argb(255, 200, 100, 50)},
        {Argb(255, 10, 20, 30), Argb(255, 255, 255, 255), Argb(255, 10, 20, 30), Argb(255, 10, 20, 30)},
        // Alpha 0 keeps the destination in both.
        {Argb(0, 255, 255, 255), Argb(77, 1, 2, 3), Argb(77, 1, 2, 3), Argb(77, 1, 2, 3)},
        {Argb(1, 255, 255, 255), Argb(0, 0, 0, 0), Argb(0, 0, 0, 0), Argb(0, 0, 0, 0)},
        {Argb(254, 255, 255, 255), Argb(0, 0, 0, 0), Argb(252, 253, 253, 253), Argb(252, 253, 253, 253)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelAlphaBlendFunc(c.Src, c.Dst), c.Pixel) << std::hex << c.Src << " over " << c.Dst;
        EXPECT_EQ(c.Pixel, ReferenceBlend(c.Src, c.Dst));
        TkxColor d = c.Dst;
        LineAlphaBlendFunc(&c.Src, &d, 1);
        EXPECT_EQ(d, c.Line) << std::hex << c.Src << " over " << c.Dst;
    }
}

// The vector line kernels against the formula and their scalar twins, on
// lengths that cover whole blocks, tails and mixed blocks.
TEST(PixelKernels, VectorLinesMatchScalarTwins) {
    std::mt19937 rng(1234);
    const TkxColor alphas[] = {0, 255, 1, 128, 254};
    for (Integer n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 64, 333}) {
        std::vector<TkxColor> src(n), dst(n);
        for (Integer i = 0; i < n; ++i) {
            TkxColor a = (rng() % 3 == 0) ? alphas[rng() % 5] : (rng() & 0xFF);
            src[i] = (a << 24) | (rng() & 0xFFFFFF);
            if (rng() % 5 == 0) src[i] = (src[i] & 0xFF000000u) | kxTransparentKey;
            dst[i] = rng();
        }
        // Whole blocks of opaque and of clear pixels take the kernels' short cuts.
        for (Integer i = 0; i < n && n >= 64; ++i) {
            if (i < 16) src[i] |= 0xFF000000u;
            else if (i < 32) src[i] &= 0x00FFFFFFu;
        }
        std::vector<TkxColor> v = dst, s = dst, expect(n);
        kxkernels::LineAlphaBlend(src.data(), v.data(), n);
        kxkernels::LineAlphaBlendScalar(src.data(), s.data(), n);
        for (Integer i = 0; i < n; ++i) expect[i] = referenceLine(src[i], dst[i]);
        EXPECT_EQ(v, expect) << n;
        EXPECT_EQ(s, expect) << n;
#if defined(__x86_64__) || defined(__i386__)
        if (kxkernels::HasAvx2()) {
            std::vector<TkxColor> w = dst;
            kxkernels::LineAlphaBlendAvx2(src.data(), w.data(), n);
            EXPECT_EQ(w, expect) << n;
        }
#endif
        std::vector<TkxColor> t = dst;
        LineAlphaBlendFunc(src.data(), t.data(), n);
        EXPECT_EQ(t, expect) << n;

        v = dst;
        s = dst;
        kxkernels::LineTransparent(src.data(), v.data(), n);
        kxkernels::LineTransparentScalar(src.data(), s.data(), n);
        for (Integer i = 0; i < n; ++i)
            expect[i] = (src[i] & 0xFFFFFF) == 0x7F007F ? dst[i] : (src[i] | 0xFF000000u);
        EXPECT_EQ(v, expect) << n;
        EXPECT_EQ(s, expect) << n;
    }
}

TEST(PixelKernels, ColourKeyTable) {
    struct Case {
        TkxColor Src, Dst, Result;
    } cases[] = {
        {Argb(0, 127, 0, 127), 0x11223344, 0x11223344},
        {Argb(255, 127, 0, 127), 0x11223344, 0x11223344},
        {Argb(0, 127, 0, 126), 0x11223344, Argb(255, 127, 0, 126)},
        {Argb(9, 1, 2, 3), 0, Argb(255, 1, 2, 3)},
    };
    for (const Case& c : cases) {
        TkxColor d = c.Dst;
        LineTransparentFunc(&c.Src, &d, 1);
        EXPECT_EQ(d, c.Result) << std::hex << c.Src;
    }
}

TEST(PixelKernels, CountsOfZeroOrLessTouchNothing) {
    TkxColor src[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    TkxColor dst[2] = {1, 2};
    for (Integer n : {0, -1, -100}) {
        LineAlphaBlendFunc(src, dst, n);
        LineTransparentFunc(src, dst, n);
        MoveLongwordFunc(src, dst, n);
        FillLongwordFunc(dst, n, 7);
        FillAlphaFunc(dst, n, 7);
        ClearAlphaFunc(dst, n, 1);
        EXPECT_EQ(dst[0], 1u);
        EXPECT_EQ(dst[1], 2u);
    }
}

TEST(PixelKernels, InclusiveRectangleFills) {
    struct Case {
        Integer X1, Y1, X2, Y2;
        int Filled;
    } cases[] = {
        {1, 1, 1, 1, 1},  // one pixel
        {1, 1, 0, 1, 0},  // X2 = X1 - 1
        {1, 1, 1, 0, 0},
        {0, 0, 3, 2, 12}, // all of 4 x 3
        {2, 0, 3, 2, 6},
        {-5, -5, 99, 99, 12}, // kept inside W x H
    };
    for (const Case& c : cases) {
        std::vector<TkxColor> px(12, 0);
        FillLongwordRectFunc(px.data(), 4, 3, c.X1, c.Y1, c.X2, c.Y2, 0xABCDEF01);
        int n = 0;
        for (Integer y = 0; y < 3; ++y)
            for (Integer x = 0; x < 4; ++x) {
                bool inside = x >= c.X1 && x <= c.X2 && y >= c.Y1 && y <= c.Y2;
                EXPECT_EQ(px[y * 4 + x], inside ? 0xABCDEF01u : 0u);
                n += px[y * 4 + x] != 0;
            }
        EXPECT_EQ(n, c.Filled);

        std::vector<TkxColor> al(12, 0x00123456);
        FillAlphaRectFunc(al.data(), 4, 3, c.X1, c.Y1, c.X2, c.Y2, 0x80);
        int m = 0;
        for (TkxColor p : al) {
            EXPECT_EQ(p & 0xFFFFFF, 0x123456u);
            m += (p >> 24) == 0x80;
        }
        EXPECT_EQ(m, c.Filled);
    }
}

TEST(PixelKernels, ClearAlphaClearsOnlyMatchingColours) {
    TkxColor px[3] = {Argb(255, 1, 2, 3), Argb(200, 1, 2, 4), Argb(9, 1, 2, 3)};
    ClearAlphaFunc(px, 3, Argb(77, 1, 2, 3));
    EXPECT_EQ(px[0], Argb(0, 1, 2, 3));
    EXPECT_EQ(px[1], Argb(200, 1, 2, 4));
    EXPECT_EQ(px[2], Argb(0, 1, 2, 3));
}

// A source whose pixel value is its column (and row * 100): the columns a
// stretch samples can be read back from the destination.
TkxBitmap* columnBitmap(TkxBitmap& b, Integer w, Integer h) {
    b.SetSize(w, h);
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x) b.SetPixel(x, y, 0xFF000000u | TkxColor(y * 100 + x));
    return &b;
}

TEST(Stretch, NearestSamplingPositions) {
    struct Case {
        Integer SrcW, DstW;
        std::vector<Integer> Bitmap, Dib; // sampled columns: truncated, rounded
    } cases[] = {
        {2, 4, {0, 0, 0, 1}, {0, 0, 1, 1}},
        {4, 2, {0, 3}, {0, 3}},
        {5, 1, {2}, {2}},
        {3, 7, {0, 0, 0, 1, 1, 1, 2}, {0, 0, 1, 1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        TkxBitmap src, dst;
        columnBitmap(src, c.SrcW, 1);
        dst.SetSize(c.DstW, 1);
        StretchOpaqueFunc(&dst, TRect{0, 0, c.DstW, 1}, TRect{0, 0, c.DstW, 1}, &src, TRect{0, 0, c.SrcW, 1});
        std::vector<TkxColor> raw(c.DstW, 0);
        StretchToDibOpaqueFunc(raw.data(), TRect{0, 0, c.DstW, 1}, TRect{0, 0, c.DstW, 1}, c.DstW, 1, &src,
                               TRect{0, 0, c.SrcW, 1});
        for (Integer i = 0; i < c.DstW; ++i) {
            EXPECT_EQ(dst.GetPixel(i, 0) & 0xFFFF, TkxColor(c.Bitmap[i])) << c.SrcW << "->" << c.DstW << " @" << i;
            EXPECT_EQ(raw[i] & 0xFFFF, TkxColor(c.Dib[i])) << c.SrcW << "->" << c.DstW << " @" << i;
        }
    }
}

// Long rows sampled at every kernel level: a widening whose sampled
// columns lie close together, one that repeats each column many times, one
// that barely widens, a narrowing, and source rectangles that end at the
// source's last column or start inside it, clipped on the left or not.
// Each destination pixel is the source column truncated (bitmaps) or
// rounded (raw memory) from its position times (SW - 1) / (DW - 1).
TEST(Stretch, LongRowsAtEveryKernelLevel) {
    struct Case {
        Integer SrcW, From, To, DstW, ClipLeft;
    } cases[] = {
        {300, 22, 278, 776, 0}, {300, 22, 278, 777, 13}, {9, 0, 9, 85, 0},  {64, 0, 64, 67, 5},
        {40, 31, 40, 53, 0},    {90, 0, 90, 31, 2},      {20, 3, 20, 20, 0}, {7, 6, 7, 29, 1},
    };
    const gdi::TKernelLevel was = gdi::KernelLevel();
    for (gdi::TKernelLevel level : {gdi::klScalar, gdi::klSse2, gdi::klAvx2}) {
        gdi::SetKernelLevel(level);
        for (const Case& c : cases) {
            TkxBitmap src, dst;
            columnBitmap(src, c.SrcW, 3);
            dst.SetSize(c.DstW, 2);
            dst.Clear(0xEEEEEEEE);
            const TRect to{0, 0, c.DstW, 2}, clip{c.ClipLeft, 0, c.DstW, 2}, from{c.From, 1, c.To, 3};
            StretchOpaqueFunc(&dst, to, clip, &src, from);
            std::vector<TkxColor> raw(size_t(c.DstW) * 2, 0xEEEEEEEE);
            StretchToDibOpaqueFunc(raw.data(), to, clip, c.DstW, 2, &src, from);
            const double f = double(float(c.To - c.From - 1) / float(c.DstW - 1));
            for (Integer y = 0; y < 2; ++y)
                for (Integer x = 0; x < c.DstW; ++x) {
                    TkxColor truncated = 0xEEEEEEEE, rounded = 0xEEEEEEEE;
                    if (x >= c.ClipLeft) {
                        const double at = x * f;
                        const Integer sx = std::min<Integer>(c.From + Integer(at), c.To - 1),
                                      rx = std::min<Integer>(c.From + Integer(std::floor(at + 0.5)), c.To - 1);
                        truncated = 0xFF000000u | TkxColor((y + 1) * 100 + sx);
                        rounded = 0xFF000000u | TkxColor((y + 1) * 100 + rx);
                    }
                    ASSERT_EQ(dst.GetPixel(x, y), truncated)
                        << "level " << level << " " << c.SrcW << "->" << c.DstW << " @" << x << "," << y;
                    // Raw memory is bottom-up: destination row y is memory row 1 - y.
                    ASSERT_EQ(raw[size_t(1 - y) * size_t(c.DstW) + size_t(x)], rounded)
                        << "level " << level << " raw " << c.SrcW << "->" << c.DstW << " @" << x << "," << y;
                }
        }
    }
    gdi::SetKernelLevel(was);
}

TEST(Stretch, RowsClipAndBounds) {
    TkxBitmap src, dst;
    columnBitmap(src, 3, 3);
    dst.SetSize(6, 6);
    dst.Clear(0xEEEEEEEE);
    // 3 x 3 onto 6 x 6, clipped to the lower-right quarter: fx = fy = 2/5.
    StretchOpaqueFunc(&dst, TRect{0, 0, 6, 6}, TRect{3, 3, 9, 9}, &src, TRect{0, 0, 3, 3});
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 6; ++x) {
            TkxColor expect = 0xEEEEEEEE;
            if (x >= 3 && y >= 3) {
                Integer sx = Integer(x * (2.0f / 5.0f)), sy = Integer(y * (2.0f / 5.0f));
                expect = 0xFF000000u | TkxColor(sy * 100 + sx);
            }
            EXPECT_EQ(dst.GetPixel(x, y), expect) << x << "," << y;
        }

    // A source rectangle one pixel beyond the source draws nothing.
    dst.Clear(0);
    StretchOpaqueFunc(&dst, TRect{0, 0, 6, 6}, TRect{0, 0, 6, 6}, &src, TRect{0, 0, 4, 3});
    StretchOpaqueFunc(&dst, TRect{0, 0, 3, 3}, TRect{0, 0, 6, 6}, &src, TRect{-1, 0, 2, 3});
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 6; ++x) EXPECT_EQ(dst.GetPixel(x, y), 0u);

    // Rectangles wider than 32 bits can span: sampled in 64 bits, no overflow.
    dst.Clear(0);
    StretchOpaqueFunc(&dst, TRect{-2000000000, 0, 2000000000, 1}, TRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                      &src, TRect{0, 0, 3, 3});
    StretchToDibOpaqueFunc(dst.Bits(), TRect{INT32_MIN, 0, INT32_MAX, 1}, TRect{0, 0, 6, 6}, 6, 6, &src,
                           TRect{0, 0, 3, 3});
    // One destination row: the middle source row; column 0 lies at the middle of 4e9 columns over 3.
    EXPECT_EQ((dst.GetPixel(0, 0) & 0xFFFF) / 100, 1u);
    EXPECT_EQ(dst.GetPixel(0, 5), 0xFF000000u | 101u);

    // A destination one pixel high samples the middle row.
    TkxBitmap line;
    line.SetSize(3, 1);
    StretchOpaqueFunc(&line, TRect{0, 0, 3, 1}, TRect{0, 0, 3, 1}, &src, TRect{0, 0, 3, 3});
    EXPECT_EQ(line.GetPixel(2, 0), 0xFF000000u | 102u);
}

TEST(Stretch, RawMemoryIsBottomUp) {
    TkxBitmap src;
    columnBitmap(src, 2, 2);
    std::vector<TkxColor> raw(4 * 3, 0);
    // Equal sizes at (1, 0) of a 4 x 3 bottom-up image: image row 0 is the last memory row.
    StretchToDibOpaqueFunc(raw.data(), TRect{1, 0, 3, 2}, TRect{0, 0, 4, 3}, 4, 3, &src, TRect{0, 0, 2, 2});
    EXPECT_EQ(raw[2 * 4 + 1], 0xFF000000u | 0u);
    EXPECT_EQ(raw[2 * 4 + 2], 0xFF000000u | 1u);
    EXPECT_EQ(raw[1 * 4 + 1], 0xFF000000u | 100u);
    EXPECT_EQ(raw[1 * 4 + 2], 0xFF000000u | 101u);
    EXPECT_EQ(raw[0], 0u);
}

TEST(Stretch, StretchedKeyAndBlendUseTheLineKernels) {
    TkxBitmap src, dst;
    src.SetSize(2, 1);
    src.SetPixel(0, 0, Argb(0, 127, 0, 127));
    src.SetPixel(1, 0, Argb(128, 255, 0, 0));
    dst.SetSize(4, 1);
    dst.Clear(Argb(255, 0, 0, 255));
    StretchTransparentFunc(&dst, TRect{0, 0, 4, 1}, TRect{0, 0, 4, 1}, &src, TRect{0, 0, 2, 1});
    EXPECT_EQ(dst.GetPixel(0, 0), Argb(255, 0, 0, 255));
    EXPECT_EQ(dst.GetPixel(2, 0), Argb(255, 0, 0, 255));
    EXPECT_EQ(dst.GetPixel(3, 0), Argb(255, 255, 0, 0));
    dst.Clear(Argb(255, 0, 0, 255));
    StretchAlphaBlendFunc(&dst, TRect{0, 0, 4, 1}, TRect{0, 0, 4, 1}, &src, TRect{0, 0, 2, 1});
    EXPECT_EQ(dst.GetPixel(0, 0), Argb(255, 0, 0, 255));
    EXPECT_EQ(dst.GetPixel(3, 0), ReferenceBlend(Argb(128, 255, 0, 0), Argb(255, 0, 0, 255)));
}

TEST(PixelKernels, ProcessorAndLibraryTests) {
#if defined(__x86_64__)
    EXPECT_TRUE(HasMMX());
    EXPECT_EQ(LineAlphaBlendFunc == &kxkernels::LineAlphaBlendAvx2, kxkernels::HasAvx2());
#endif
    EXPECT_TRUE(IsMsImg());
    EMMS();
    EXPECT_EQ(kxTransparentVar, 0x7F007Fu);
}

} // namespace
} // namespace kx
