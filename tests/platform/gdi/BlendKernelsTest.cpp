// The row kernels against a per-channel computation of the documented formulas.
#include "platform/gdi/BlendKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace kx::gdi {
namespace {

uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }
uint32_t RoundDiv255(uint32_t x) { return (2 * x + 255) / 510; } // nearest, by a different route than the code

uint32_t ExpectConstant(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t out = 0;
    for (int sh : {0, 8, 16}) out |= RoundDiv255(Channel(s, sh) * a + Channel(d, sh) * (255 - a)) << sh;
    return out;
}

uint32_t ExpectPremultiplied(uint32_t s, uint32_t d, uint32_t ca) {
    uint32_t sa = RoundDiv255(Channel(s, 24) * ca);
    uint32_t out = 0;
    for (int sh : {0, 8, 16}) {
        uint32_t v = RoundDiv255(Channel(s, sh) * ca) + RoundDiv255(Channel(d, sh) * (255 - sa));
        out |= std::min<uint32_t>(v, 255) << sh;
    }
    return out;
}

// Runs the body at every kernel level the processor has, then restores the best.
template <typename F>
void ForEachLevel(F body) {
    TKernelLevel best = KernelLevel();
    for (TKernelLevel want : {klScalar, klSse2, klAvx2}) {
        TKernelLevel got = SetKernelLevel(want);
        if (got != want) continue;
        SCOPED_TRACE("kernel level " + std::to_string(int(got)));
        body();
    }
    SetKernelLevel(best);
}

TEST(BlendKernels, Div255IsNearestForEveryProduct) {
    for (uint32_t x = 0; x <= 255 * 255; ++x) {
        ASSERT_EQ(Div255(x), RoundDiv255(x)) << x;
        uint32_t lanes = Div255Lanes(x | (255 * 255 - x) << 16);
        ASSERT_EQ(lanes & 0xFFFF, RoundDiv255(x)) << x;
        ASSERT_EQ(lanes >> 16, RoundDiv255(255 * 255 - x)) << x;
    }
}

struct TRandomRows {
    std::vector<uint32_t> Src, Dst;
    explicit TRandomRows(unsigned seed, bool validPremultiplied, int n = 4096) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<uint32_t> byte(0, 255);
        for (int i = 0; i < n; ++i) {
            uint32_t a = byte(rng);
            // Hit the special alphas often.
            if (i % 7 == 0) a = 0;
            if (i % 7 == 1) a = 255;
            uint32_t r = byte(rng), g = byte(rng), b = byte(rng);
            if (validPremultiplied) r = r * a / 255, g = g * a / 255, b = b * a / 255;
            if (i % 11 == 0) r = g = b = 0;
            Src.push_back(a << 24 | r << 16 | g << 8 | b);
            Dst.push_back(byte(rng) << 16 | byte(rng) << 8 | byte(rng));
        }
    }
};

TEST(BlendKernels, OpaqueCopyDropsTheAlphaByte) {
    ForEachLevel([&] {
        TRandomRows rows(1, false);
        std::vector<uint32_t> dst = rows.Dst;
        CopyRowOpaque(dst.data(), rows.Src.data(), int(dst.size()));
        for (size_t i = 0; i < dst.size(); ++i) ASSERT_EQ(dst[i], rows.Src[i] & 0xFFFFFF) << i;
    });
}

TEST(BlendKernels, ConstantAlphaMatchesTheFormula) {
    ForEachLevel([&] {
        TRandomRows rows(2, false);
        for (uint32_t a : {0u, 1u, 64u, 127u, 128u, 200u, 254u, 255u}) {
            std::vector<uint32_t> dst = rows.Dst;
            BlendRowConstant(dst.data(), rows.Src.data(), int(dst.size()), a);
            for (size_t i = 0; i < dst.size(); ++i)
                ASSERT_EQ(dst[i], ExpectConstant(rows.Src[i], rows.Dst[i], a)) << "alpha " << a << " at " << i;
        }
    });
}

TEST(BlendKernels, PremultipliedMatchesTheFormula) {
    ForEachLevel([&] {
        for (bool valid : {true, false}) {
            TRandomRows rows(valid ? 3 : 4, valid);
            for (uint32_t ca : {0u, 1u, 100u, 128u, 254u, 255u}) {
                std::vector<uint32_t> dst = rows.Dst;
                BlendRowPremultiplied(dst.data(), rows.Src.data(), int(dst.size()), ca);
                for (size_t i = 0; i < dst.size(); ++i)
                    ASSERT_EQ(dst[i], ExpectPremultiplied(rows.Src[i], rows.Dst[i], ca))
                        << std::hex << "src " << rows.Src[i] << " dst " << rows.Dst[i] << " ca " << std::dec << ca;
            }
        }
    });
}

// The bitmaps' blend, all four channels, per pixel or at a constant alpha.
uint32_t ExpectOver(uint32_t s, uint32_t d, uint32_t ca, bool perPixel) {
    uint32_t cover = perPixel ? RoundDiv255(Channel(s, 24) * ca) : ca;
    uint32_t out = 0;
    for (int sh : {0, 8, 16, 24}) {
        uint32_t v = RoundDiv255(Channel(s, sh) * ca) + RoundDiv255(Channel(d, sh) * (255 - cover));
        out |= std::min<uint32_t>(v, 255) << sh;
    }
    return out;
}

// Every width from 1 to 41 at every offset of the row, so that each level's
// wide loop, its tail and the hand-over between them meet every pixel kind.
TEST(BlendKernels, BitmapOverMatchesTheFormulaAtEveryWidth) {
    ForEachLevel([&] {
        for (bool valid : {true, false}) {
            TRandomRows rows(valid ? 6 : 7, valid, 64);
            for (uint32_t& d : rows.Dst) d |= (d * 7) << 24 & 0xFF000000u; // destinations with alpha
            for (bool perPixel : {true, false})
                for (uint32_t ca : {1u, 77u, 128u, 254u, 255u})
                    for (int n = 1; n <= 41; n += (n < 18 ? 1 : 7)) {
                        std::vector<uint32_t> dst = rows.Dst;
                        BlendRowOver(dst.data() + 3, rows.Src.data() + 5, n, ca, perPixel);
                        for (int i = 0; i < 64; ++i) {
                            uint32_t want = i >= 3 && i < 3 + n ? ExpectOver(rows.Src[size_t(i + 2)], rows.Dst[size_t(i)], ca, perPixel)
                                                                : rows.Dst[size_t(i)];
                            ASSERT_EQ(dst[size_t(i)], want) << std::hex << "at " << std::dec << i << " width " << n
                                                            << " ca " << ca << " per pixel " << perPixel;
                        }
                    }
        }
    });
}

// 24-bit rows at every width up to 40 and every start in the byte buffer,
// ending where the buffer ends, so a wide load past the row would show.
TEST(BlendKernels, TwentyFourBitRowsReadAsThreeBytesEach) {
    ForEachLevel([&] {
        std::mt19937 rng(8);
        for (int n = 0; n <= 40; ++n)
            for (int skip : {0, 1, 2}) {
                std::vector<uint8_t> bytes(size_t(skip + 3 * n));
                for (uint8_t& b : bytes) b = uint8_t(rng());
                std::vector<uint32_t> out(size_t(n) + 1, 0xDEADBEEFu);
                ReadRow24(out.data(), bytes.data() + skip, n);
                for (int i = 0; i < n; ++i) {
                    const uint8_t* p = bytes.data() + skip + 3 * i;
                    ASSERT_EQ(out[size_t(i)], uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) << i << " of " << n;
                }
                ASSERT_EQ(out[size_t(n)], 0xDEADBEEFu) << "written past " << n;
            }
    });
}

// Every length through the wide kernel's head, body and overlapping tail,
// at each offset of the destination within a 32-byte line; nothing around
// the row is touched.
TEST(BlendKernels, RowCopiesTakeEveryPixelAndStayInTheRow) {
    ForEachLevel([&] {
        std::mt19937 rng(9);
        std::vector<uint32_t> src(200);
        for (uint32_t& v : src) v = rng();
        for (int n = 0; n <= 90; ++n)
            for (int at = 0; at < 8; ++at) {
                std::vector<uint32_t> dst(size_t(n) + 16, 0xDEADBEEFu);
                CopyRow32(dst.data() + at, src.data() + 3, n);
                for (int i = 0; i < at; ++i) ASSERT_EQ(dst[size_t(i)], 0xDEADBEEFu) << "written before, n " << n;
                for (int i = 0; i < n; ++i) ASSERT_EQ(dst[size_t(at + i)], src[size_t(3 + i)]) << i << " of " << n;
                for (size_t i = size_t(at + n); i < dst.size(); ++i)
                    ASSERT_EQ(dst[i], 0xDEADBEEFu) << "written past " << n << " at offset " << at;
            }
    });
}

// Blocks of rows copied in one call: rows shorter and longer than the wide
// kernel's body, pitches wider than the row on either side, and blocks read
// and written bottom-up (negative pitches); every pixel of each row lands
// where CopyRow32 would put it, and the gaps between the rows keep what
// they held.
TEST(BlendKernels, RowBlocksCopyEachRowAndLeaveTheGapsBetweenThem) {
    ForEachLevel([&] {
        std::mt19937 rng(21);
        struct TCase {
            int Count, Rows, DstStride, SrcStride; // strides in pixels; negative: bottom-up
        } cases[] = {
            {75, 25, 1920, 75}, {400, 3, 403, -400}, {7, 9, -11, 7}, {16, 2, 16, 16}, {33, 5, -40, -35}, {90, 1, 90, 90},
            {0, 4, 8, 8},       {5, 0, 8, 8},
        };
        for (const TCase& c : cases) {
            const int rows = std::max(c.Rows, 1);
            const size_t srcSize = size_t(std::abs(c.SrcStride)) * size_t(rows) + 8;
            const size_t dstSize = size_t(std::abs(c.DstStride)) * size_t(rows) + 8;
            std::vector<uint32_t> src(srcSize), dst(dstSize, 0xDEADBEEFu);
            for (uint32_t& v : src) v = rng();
            // The first row's place: at the end of the block for a bottom-up one.
            const size_t src0 = c.SrcStride < 0 ? size_t(-c.SrcStride) * size_t(rows - 1) : 0;
            const size_t dst0 = c.DstStride < 0 ? size_t(-c.DstStride) * size_t(rows - 1) + 3 : 3;
            CopyRows32(reinterpret_cast<uint8_t*>(dst.data() + dst0), ptrdiff_t(c.DstStride) * 4,
                       reinterpret_cast<const uint8_t*>(src.data() + src0), ptrdiff_t(c.SrcStride) * 4, c.Count,
                       c.Rows);
            std::vector<uint32_t> want(dstSize, 0xDEADBEEFu);
            for (int j = 0; j < c.Rows; ++j)
                for (int i = 0; i < c.Count; ++i)
                    want[size_t(ptrdiff_t(dst0) + ptrdiff_t(j) * c.DstStride + i)] =
                        src[size_t(ptrdiff_t(src0) + ptrdiff_t(j) * c.SrcStride + i)];
            for (size_t i = 0; i < dstSize; ++i)
                ASSERT_EQ(dst[i], want[i]) << "pixel " << i << ", " << c.Count << " x " << c.Rows << " rows, pitches "
                                           << c.DstStride << " and " << c.SrcStride;
        }
    });
}

// The pieces of one packed row put in their spans of several rows: spans
// shorter and longer than the wide kernel's body, touching ones, ones at the
// row's edges, and bottom-up rows; each pixel comes from its place in the
// packed row and everything outside the spans keeps what it held.
TEST(BlendKernels, PackedSpansLandInTheirColumnsOfEveryRow) {
    ForEachLevel([&] {
        std::mt19937 rng(33);
        struct TCase {
            std::vector<TPixelSpan> Spans;
            int Rows, Stride; // stride in pixels; negative: bottom-up
        } cases[] = {
            {{{0, 1}}, 3, 10},                                  // one pixel at the row's start
            {{{4, 38}, {64, 98}, {124, 158}}, 4, 160},          // the gaps of a row of children
            {{{0, 7}, {7, 40}, {41, 42}, {45, 80}}, 2, 80},     // touching, one wide, up to the row's end
            {{{3, 20}, {30, 31}, {33, 70}}, 5, -75},            // bottom-up rows
            {{{2, 9}}, 0, 12},                                  // no rows
            {{}, 2, 12},                                        // no spans
        };
        for (const TCase& c : cases) {
            const int rows = std::max(c.Rows, 1);
            const size_t stride = size_t(std::abs(c.Stride)), size = stride * size_t(rows) + 8;
            int packed = 0;
            for (const TPixelSpan& sp : c.Spans) packed += sp.X1 - sp.X0;
            std::vector<uint32_t> src(size_t(packed) + 1), dst(size, 0xDEADBEEFu);
            for (uint32_t& v : src) v = rng();
            const size_t dst0 = c.Stride < 0 ? stride * size_t(rows - 1) + 3 : 3;
            CopySpansRows32(reinterpret_cast<uint8_t*>(dst.data() + dst0), ptrdiff_t(c.Stride) * 4, src.data(),
                            c.Spans.data(), int(c.Spans.size()), c.Rows);
            std::vector<uint32_t> want(size, 0xDEADBEEFu);
            for (int j = 0; j < c.Rows; ++j) {
                int from = 0;
                for (const TPixelSpan& sp : c.Spans)
                    for (int x = sp.X0; x < sp.X1; ++x)
                        want[size_t(ptrdiff_t(dst0) + ptrdiff_t(j) * c.Stride + x)] = src[size_t(from++)];
            }
            for (size_t i = 0; i < size; ++i)
                ASSERT_EQ(dst[i], want[i]) << "pixel " << i << ", " << c.Spans.size() << " spans, " << c.Rows
                                           << " rows, stride " << c.Stride;
        }
    });
}

// Stretched columns straight from 24-bit rows: the maps of stretches up and
// down, mirrored or not, over a buffer that ends where the row ends, so a
// load past it would show; every column against the three bytes it names.
TEST(BlendKernels, TwentyFourBitColumnsGatherTheBytesTheirMapNames) {
    ForEachLevel([&] {
        std::mt19937 rng(12);
        struct TCase { int SourceW, Count; bool Mirror; } cases[] = {
            {13, 40, false}, {13, 40, true}, {270, 790, false}, {1920, 2880, false}, {100, 150, true},
            {40, 39, false}, {40, 13, false}, {7, 7, false},     {5, 61, true},      {3, 3, true},
        };
        for (const TCase& c : cases) {
            std::vector<uint8_t> bytes(size_t(c.SourceW) * 3);
            for (uint8_t& b : bytes) b = uint8_t(rng());
            std::vector<int> map(size_t(c.Count));
            for (int j = 0; j < c.Count; ++j) {
                const int k = c.Mirror ? c.Count - 1 - j : j;
                map[size_t(j)] = int((int64_t(k) * 2 + 1) * c.SourceW / (2 * int64_t(c.Count)));
            }
            TGather24Plan plan;
            PlanGather24(map.data(), c.Count, c.SourceW, plan);
            std::vector<uint32_t> out(size_t(c.Count) + 1, 0xDEADBEEFu);
            GatherRow24(out.data(), bytes.data(), map.data(), c.Count, plan);
            for (int j = 0; j < c.Count; ++j) {
                const uint8_t* p = bytes.data() + size_t(map[size_t(j)]) * 3;
                ASSERT_EQ(out[size_t(j)], uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                    << j << " of " << c.Count << " from " << c.SourceW;
            }
            ASSERT_EQ(out[size_t(c.Count)], 0xDEADBEEFu) << "written past " << c.Count;
        }
    });
}

// One plan made again for the columns of another stretch, longer or shorter,
// with fours that go singly where the one before had picks and the other
// way round: it gathers as a plan made new would.
TEST(BlendKernels, APlanMadeAgainGathersAsANewOne) {
    ForEachLevel([&] {
        std::mt19937 rng(8);
        constexpr int kSourceW = 64;
        std::vector<uint8_t> bytes(size_t(kSourceW) * 3);
        for (uint8_t& b : bytes) b = uint8_t(rng());
        // Up (every four within five pixels), down by far (none is), a row
        // of both, then up again over fewer columns.
        const std::vector<std::vector<int>> maps = [] {
            std::vector<std::vector<int>> m(4);
            for (int j = 0; j < 200; ++j) m[0].push_back(j * kSourceW / 200);
            for (int j = 0; j < 40; ++j) m[1].push_back(j * 5 % kSourceW);
            for (int j = 0; j < 120; ++j) m[2].push_back(j < 60 ? j / 4 : (j * 7) % kSourceW);
            for (int j = 0; j < 30; ++j) m[3].push_back(kSourceW - 1 - j / 3);
            return m;
        }();
        TGather24Plan plan;
        for (const std::vector<int>& map : maps) {
            const int count = int(map.size());
            PlanGather24(map.data(), count, kSourceW, plan);
            std::vector<uint32_t> out(size_t(count) + 1, 0xDEADBEEFu);
            GatherRow24(out.data(), bytes.data(), map.data(), count, plan);
            for (int j = 0; j < count; ++j) {
                const uint8_t* p = bytes.data() + size_t(map[size_t(j)]) * 3;
                ASSERT_EQ(out[size_t(j)], uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                    << j << " of " << count;
            }
            ASSERT_EQ(out[size_t(count)], 0xDEADBEEFu) << "written past " << count;
        }
    });
}

// The boxes of a clip with holes each take a run of the columns one plan
// was made for: runs that start and end between the plan's fours, runs
// shorter than four and runs to the last column.
TEST(BlendKernels, RunsOfPlannedColumnsGatherFromTheOnePlan) {
    ForEachLevel([&] {
        std::mt19937 rng(31);
        constexpr int kSourceW = 270, kCount = 790;
        std::vector<uint8_t> bytes(size_t(kSourceW) * 3);
        for (uint8_t& b : bytes) b = uint8_t(rng());
        std::vector<int> map(static_cast<size_t>(kCount));
        for (int j = 0; j < kCount; ++j) map[size_t(j)] = int((int64_t(j) * 2 + 1) * kSourceW / (2 * int64_t(kCount)));
        TGather24Plan plan;
        PlanGather24(map.data(), kCount, kSourceW, plan);
        struct TRun { int First, Count; } runs[] = {
            {0, kCount}, {1, 1}, {1, 3}, {1, 4}, {2, 2}, {3, 9}, {5, 26}, {4, 26}, {7, 0}, {37, 401},
            {kCount - 1, 1}, {kCount - 5, 5}, {kCount - 7, 7}, {786, 4}, {123, 667},
        };
        for (const TRun& r : runs) {
            std::vector<uint32_t> out(size_t(r.Count) + 1, 0xDEADBEEFu);
            GatherRow24(out.data(), bytes.data(), map.data() + r.First, r.Count, plan, r.First);
            for (int j = 0; j < r.Count; ++j) {
                const uint8_t* p = bytes.data() + size_t(map[size_t(r.First + j)]) * 3;
                ASSERT_EQ(out[size_t(j)], uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                    << "column " << r.First + j << " of the run from " << r.First << ", " << r.Count << " long";
            }
            ASSERT_EQ(out[size_t(r.Count)], 0xDEADBEEFu) << "written past the run from " << r.First;
        }
    });
}

TEST(BlendKernels, ColourKeyedPixelsAreLeftAloneWhateverTheirAlpha) {
    ForEachLevel([&] {
        const uint32_t key = 0xFF00FF;
        // Long enough, and odd, for the wide kernels and their tails.
        const uint32_t pattern[] = {0x00FF00FF, 0xFFFF00FF, 0x80FF00FF, 0x80FF00FE, 0xFF102030, 0x00000000, 0x40201000};
        std::vector<uint32_t> src, base;
        for (int i = 0; i < 41; ++i) {
            src.push_back(pattern[(i * 3) % 7]);
            base.push_back(0x010101u * uint32_t(17 + i * 5));
        }
        struct TCase {
            const char* Name;
            void (*Run)(uint32_t*, const uint32_t*, int);
            uint32_t (*Expect)(uint32_t s, uint32_t d);
        };
        const TCase cases[] = {
            {"opaque", [](uint32_t* d, const uint32_t* s, int n) { CopyRowOpaqueKeyed(d, s, n, 0xFF00FF); },
             [](uint32_t s, uint32_t) { return s & 0xFFFFFF; }},
            {"constant", [](uint32_t* d, const uint32_t* s, int n) { BlendRowConstantKeyed(d, s, n, 90, 0xFF00FF); },
             [](uint32_t s, uint32_t d) { return ExpectConstant(s, d, 90); }},
            {"premultiplied",
             [](uint32_t* d, const uint32_t* s, int n) { BlendRowPremultipliedKeyed(d, s, n, 200, 0xFF00FF); },
             [](uint32_t s, uint32_t d) { return ExpectPremultiplied(s, d, 200); }},
        };
        for (const TCase& c : cases) {
            std::vector<uint32_t> dst = base;
            c.Run(dst.data(), src.data(), int(src.size()));
            for (size_t i = 0; i < src.size(); ++i) {
                uint32_t want = (src[i] & 0xFFFFFF) == key ? base[i] : c.Expect(src[i], base[i]);
                EXPECT_EQ(dst[i], want) << c.Name << " at " << i;
            }
        }
    });
}

#if defined(__x86_64__)
// Whether the upper halves of the vector registers hold anything, read from
// the processor's record of state in use; false when it cannot tell.
bool UpperHalvesInUse(bool& known) {
    unsigned a, b, c, d;
    known = __get_cpuid(1, &a, &b, &c, &d) && (c & bit_OSXSAVE) && __get_cpuid_count(0xD, 1, &a, &b, &c, &d) &&
            (a & 4); // XGETBV with ECX = 1
    if (!known) return false;
    uint32_t lo, hi;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & 4) != 0; // the AVX state component
}

__attribute__((target("avx"))) void ClearUpperHalves() { _mm256_zeroupper(); }

// A wide kernel that leaves the upper halves dirty makes every later SSE
// instruction of the process, in pixman or the C library, pay for the mixed
// state; each must clear them, also after handing a tail to its SSE2 twin.
TEST(BlendKernels, WideKernelsLeaveTheUpperHalvesClear) {
    if (SetKernelLevel(klAvx2) != klAvx2) GTEST_SKIP() << "no AVX2";
    bool known = false;
    ClearUpperHalves();
    if (UpperHalvesInUse(known) || !known) {
        SetKernelLevel(klAvx2);
        GTEST_SKIP() << "the processor does not tell which state is in use";
    }
    TRandomRows rows(5, true, 64);
    struct TCase {
        const char* Name;
        void (*Run)(uint32_t*, const uint32_t*, int);
    };
    const TCase cases[] = {
        {"opaque", [](uint32_t* d, const uint32_t* s, int n) { CopyRowOpaque(d, s, n); }},
        {"opaque keyed", [](uint32_t* d, const uint32_t* s, int n) { CopyRowOpaqueKeyed(d, s, n, 0xFF00FF); }},
        {"constant", [](uint32_t* d, const uint32_t* s, int n) { BlendRowConstant(d, s, n, 90); }},
        {"constant keyed", [](uint32_t* d, const uint32_t* s, int n) { BlendRowConstantKeyed(d, s, n, 90, 0xFF00FF); }},
        {"premultiplied", [](uint32_t* d, const uint32_t* s, int n) { BlendRowPremultiplied(d, s, n, 255); }},
        {"premultiplied at constant alpha", [](uint32_t* d, const uint32_t* s, int n) { BlendRowPremultiplied(d, s, n, 200); }},
        {"premultiplied keyed",
         [](uint32_t* d, const uint32_t* s, int n) { BlendRowPremultipliedKeyed(d, s, n, 200, 0xFF00FF); }},
        {"bitmap over", [](uint32_t* d, const uint32_t* s, int n) { BlendRowOver(d, s, n, 255, true); }},
        {"bitmap over at constant alpha", [](uint32_t* d, const uint32_t* s, int n) { BlendRowOver(d, s, n, 90, true); }},
        {"bitmap constant alpha", [](uint32_t* d, const uint32_t* s, int n) { BlendRowOver(d, s, n, 90, false); }},
        {"24-bit row", [](uint32_t* d, const uint32_t* s, int n) { ReadRow24(d, reinterpret_cast<const uint8_t*>(s), n); }},
        {"row copy", [](uint32_t* d, const uint32_t* s, int n) { CopyRow32(d, s, n); }},
        {"row block copy",
         [](uint32_t* d, const uint32_t* s, int n) {
             CopyRows32(reinterpret_cast<uint8_t*>(d), 0, reinterpret_cast<const uint8_t*>(s), 0, n, 1);
         }},
    };
    for (const TCase& c : cases)
        for (int n : {8, 13, 64}) {
            std::vector<uint32_t> dst = rows.Dst;
            c.Run(dst.data(), rows.Src.data(), n);
            EXPECT_FALSE(UpperHalvesInUse(known)) << c.Name << " over " << n << " pixels";
            ClearUpperHalves();
        }
}
#endif

} // namespace
// Nearest-pixel columns: widening, narrowing, mirrored, and maps that run up
// to the readable limit, where a wide load would reach past it. The source
// lives in a vector of exactly the limit, so a read beyond it is reported.
TEST(BlendKernels, GatherRowTakesTheMappedColumns) {
    std::mt19937 rng(5);
    struct Case {
        int Src, Dst;
        bool Mirror;
    } cases[] = {{10, 37, false}, {37, 10, false}, {16, 16, true}, {9, 64, true}, {64, 70, false}, {3, 40, false}};
    ForEachLevel([&] {
        for (const Case& c : cases) {
            std::vector<uint32_t> src(size_t(c.Src));
            for (auto& v : src) v = rng();
            std::vector<int> map(size_t(c.Dst));
            for (int j = 0; j < c.Dst; ++j) {
                const int k = int((2 * int64_t(j) + 1) * c.Src / (2 * int64_t(c.Dst)));
                map[size_t(j)] = c.Mirror ? c.Src - 1 - k : k;
            }
            std::vector<uint32_t> out(size_t(c.Dst), 0);
            GatherRow(out.data(), src.data(), map.data(), c.Dst, c.Src);
            for (int j = 0; j < c.Dst; ++j)
                ASSERT_EQ(out[size_t(j)], src[size_t(map[size_t(j)])]) << c.Src << " -> " << c.Dst << " at " << j;
        }
    });
}

} // namespace kx::gdi
