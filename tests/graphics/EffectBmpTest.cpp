/*
 * Checks the 24-bit effect bitmap: memory layout, rejected sizes, exchange with platform bitmaps,
 * copying, resizing, and the transitions that bring a second image into the first by a factor Kf.
 * The transition table works on one-row images: rowImage builds them, the operation changes the
 * first in place, and rowOf reads it back for comparison with a row from an expect function. Those
 * functions restate the formulas on plain vectors, so a deliberate change to a transition needs
 * the same change here. Pixels are 0xRRGGBB, so a bare number below 256 is pure blue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "bitmap/kxeffbmpEffects.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

using Row = std::vector<Integer>;  // 0xRRGGBB per pixel

// A one-row image from a list of pixels.
std::unique_ptr<TkxEffectBmp> rowImage(const Row& px) {
    // The row must not be empty: a width of 0 makes the constructor raise EInvalidGraphic.
    auto e = std::make_unique<TkxEffectBmp>(Integer(px.size()), 1);
    for (size_t x = 0; x < px.size(); ++x) e->SetPixel(Integer(x), 0, px[x]);
    return e;
}

Row rowOf(const TkxEffectBmp& e, Integer y = 0) {
    Row r;
    for (Integer x = 0; x < e.Width; ++x) r.push_back(e.GetPixel(x, y));
    return r;
}

// Each channel: round half-even of m x a + (1 - m) x b.
Integer mixRef(Integer a, Integer b, double m) {
    Integer out = 0;
    for (int s = 0; s < 24; s += 8) {
        double v = m * ((a >> s) & 255) + (1 - m) * ((b >> s) & 255);
        // nearbyint follows the current rounding mode, which by default sends ties to the even
        // neighbour: 10.5 gives 10 and 11.5 gives 12. std::round would give 11 for the first and
        // break the comparison.
        double r = std::nearbyint(v);
        r = std::max(0.0, std::min(255.0, r));
        out |= Integer(r) << s;
    }
    return out;
}

TEST(EffectBmp, SectionLayout) {
    struct Case {
        Integer W, H, Stride, Size;
    } cases[] = {{5, 2, 16, 32}, {4, 3, 12, 36}, {1, 1, 4, 4}, {3, 2, 12, 24}, {6, 1, 20, 20}};
    for (auto c : cases) {
        TkxEffectBmp e(c.W, c.H);
        // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and use 16, 6 take
        // 18 and use 20. Size is the stride times the height.
        EXPECT_EQ(e.RowStride(), c.Stride) << c.W;
        EXPECT_EQ(e.Size, c.Size) << c.W;
        EXPECT_EQ(e.BmpHeader.biSize, 40u);
        // A negative height marks a top-down bitmap, which is why row 0 lies at the start of Bits.
        EXPECT_EQ(e.BmpHeader.biHeight, -c.H);
        EXPECT_EQ(e.BmpHeader.biBitCount, 24);
        EXPECT_EQ(e.BmpInfo.bmiHeader.biWidth, c.W);
        const Byte* b = static_cast<const Byte*>(e.Bits);
        // This has to run before SetPixel below, while the new bitmap should still be all zero,
        // padding included.
        for (Integer i = 0; i < c.Size; ++i) ASSERT_EQ(b[i], 0);
        // Row y starts at Bits + y x stride.
        e.SetPixel(c.W - 1, c.H - 1, 0x112233);
        // Bytes within a pixel run blue, green, red, so 0x33 comes first and 0x11 two bytes later.
        EXPECT_EQ(b[(c.H - 1) * c.Stride + 3 * (c.W - 1)], 0x33);
        EXPECT_EQ(b[(c.H - 1) * c.Stride + 3 * (c.W - 1) + 2], 0x11);
    }
}

TEST(EffectBmp, BadSizesRaise) {
    EXPECT_THROW(TkxEffectBmp(0, 5), EInvalidGraphic);
    EXPECT_THROW(TkxEffectBmp(5, -1), EInvalidGraphic);
    // The byte count, 300000 x 100000, is far beyond 32 bits, so the size has to be rejected
    // instead of wrapping to a small allocation.
    EXPECT_THROW(TkxEffectBmp(100000, 100000), EInvalidGraphic);
    EXPECT_THROW(TkxEffectBmp::CreateFromhWnd(nullptr), EInvalidGraphic);
}

TEST(EffectBmp, FromPlatformBitmapAndBack) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(5, 3);
    for (Integer y = 0; y < 3; ++y) {
        auto* row = static_cast<uint32_t*>(b.ScanLine(y));
        for (Integer x = 0; x < 5; ++x) row[x] = uint32_t(Rgb(10 * x, 20 * y, 7 + x + y));
    }
    auto e = TkxEffectBmp::CreateFromhWnd(b.Handle());
    ASSERT_EQ(e->Width, 5);
    ASSERT_EQ(e->Height, 3);
    for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < 5; ++x) EXPECT_EQ(e->GetPixel(x, y), Rgb(10 * x, 20 * y, 7 + x + y)) << x << "," << y;

    auto copy = TkxEffectBmp::CreateCopy(*e);
    // Compares whole rows with their padding: at width 5 each row has one byte that GetPixel would
    // not show.
    EXPECT_EQ(0, std::memcmp(copy->Bits, e->Bits, size_t(e->Size)));

    // Drawn back one to one, and stretched to twice the size.
    TBitmap out;
    out.SetPixelFormat(pf32bit);
    out.SetSize(12, 8);
    // The target is larger than the image and the offset is (1, 1), so swapped or ignored offsets
    // would show. The comparisons mask off the top byte, which is not part of the colour.
    e->Draw(out.Canvas()->Handle(), 1, 1);
    for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < 5; ++x)
            EXPECT_EQ(static_cast<uint32_t*>(out.ScanLine(y + 1))[x + 1] & 0xFFFFFF, uint32_t(e->GetPixel(x, y)));
    // COLORONCOLOR repeats pixels without averaging, so at exactly twice the size target pixel x
    // must equal source pixel x / 2.
    SetStretchBltMode(out.Canvas()->Handle(), COLORONCOLOR);
    e->Stretch(out.Canvas()->Handle(), 0, 0, 10, 6);
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 10; ++x)
            EXPECT_EQ(static_cast<uint32_t*>(out.ScanLine(y))[x] & 0xFFFFFF, uint32_t(e->GetPixel(x / 2, y / 2)));
    // Target corner (7, 4), source corner (2, 1), size 3 x 2. The call paints over part of the
    // stretched picture, so a call that did nothing would leave the old pixels there.
    e->DrawRect(out.Canvas()->Handle(), 7, 4, 2, 1, 3, 2);
    for (Integer y = 0; y < 2; ++y)
        for (Integer x = 0; x < 3; ++x)
            EXPECT_EQ(static_cast<uint32_t*>(out.ScanLine(4 + y))[7 + x] & 0xFFFFFF,
                      uint32_t(e->GetPixel(2 + x, 1 + y)));
}

TEST(EffectBmp, LinesAndCopyRect) {
    TkxEffectBmp a(4, 3), b(4, 3);
    std::vector<TFColor> line(4);
    for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < 4; ++x) b.SetPixel(x, y, Rgb(x, y, 100));
    b.GetScanLine(2, line.data());
    EXPECT_EQ(line[3].b, 100);
    EXPECT_EQ(line[3].g, 2);
    EXPECT_EQ(line[3].r, 3);
    a.SetLine(0, line.data());
    EXPECT_EQ(rowOf(a, 0), rowOf(b, 2));

    // Inclusive rectangle; the part reaching outside either bitmap is left out.
    TkxEffectBmp c(4, 3);
    // The last two arguments are the source point for the rectangle's top-left corner: target (1,
    // 1) reads b at (2, 0) and target (2, 1) reads (3, 0).
    c.CopyRect(&b, {1, 1, 2, 1}, 2, 0);
    EXPECT_EQ(rowOf(c, 1), (Row{0, Rgb(2, 0, 100), Rgb(3, 0, 100), 0}));
    TkxEffectBmp d(4, 3);
    // With the source starting at (1, 1), b runs out after three columns and two rows, so the last
    // column and row of d stay 0.
    d.CopyRect(&b, {0, 0, 10, 10}, 1, 1);
    EXPECT_EQ(rowOf(d, 0), (Row{Rgb(1, 1, 100), Rgb(2, 1, 100), Rgb(3, 1, 100), 0}));
    EXPECT_EQ(rowOf(d, 1), (Row{Rgb(1, 2, 100), Rgb(2, 2, 100), Rgb(3, 2, 100), 0}));
    EXPECT_EQ(rowOf(d, 2), (Row{0, 0, 0, 0}));
    // Clipping must move both corners together. Target row -5 pairs with source row 0, so target
    // row 0 would need source row 5, and b has only three rows.
    d.CopyRect(&b, {-5, -5, 3, 2}, -3, 0);  // nothing inside: nothing written
    EXPECT_EQ(rowOf(d, 2), (Row{0, 0, 0, 0}));
}

TEST(EffectBmp, ResizeReplicatesBlocks) {
    auto src = rowImage({1, 2, 3});
    TkxEffectBmp dst(7, 1);
    src->Resize(&dst);
    // fx = 6 / 3 = 2: pixel x covers columns 2x .. 2x + 2.
    EXPECT_EQ(rowOf(dst), (Row{1, 1, 2, 2, 3, 3, 3}));
}

// Old row and new row of ten pixels, channels chosen so that mixes round
// differently per channel.
const Row kOld = {Rgb(10, 20, 30), Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(1, 2, 3),  Rgb(100, 150, 200),
                  Rgb(7, 8, 9),    Rgb(200, 100, 50), Rgb(13, 17, 19),    Rgb(60, 0, 0), Rgb(0, 90, 0)};
const Row kNew = {Rgb(11, 21, 31), Rgb(255, 255, 255), Rgb(0, 0, 0),  Rgb(3, 2, 1),   Rgb(50, 50, 50),
                  Rgb(70, 80, 90), Rgb(0, 0, 0),       Rgb(29, 31, 37), Rgb(0, 0, 60), Rgb(90, 0, 90)};

using Transition = void (TkxEffectBmp::*)(const TkxEffectBmp*, Double);

// Expected rows from the formulas, written out independently.
Row expectMorph(double kf) {
    // NaN must be replaced first: std::clamp compares, comparisons with NaN are false, and the NaN
    // would come straight back.
    if (std::isnan(kf)) kf = 0;
    kf = std::clamp(kf, 0.0, 1.0);
    Row r;
    for (size_t x = 0; x < kOld.size(); ++x) r.push_back(mixRef(kOld[x], kNew[x], 1 - kf));
    return r;
}

// The slide and gradient functions turn the result into an int, which is undefined for NaN, so
// they go through here first.
double clampKf(double kf) { return std::isnan(kf) ? 0 : std::clamp(kf, 0.0, 1.0); }

Row expectLeftSlide(double kf) {
    const int W = 10;
    // A stays within 1 .. 9, so Kf = 0 already shows one new column and Kf = 1 still leaves one
    // old one. At Kf = 0.25 the tie 2.5 rounds to 2, and columns 0 and 1 take new columns 8 and 9.
    int A = std::clamp(int(std::nearbyint(W * clampKf(kf))), 1, W - 1);
    Row r = kOld;
    for (int x = 0; x < A; ++x) r[x] = kNew[W - A + x];
    return r;
}

Row expectRightSlide(double kf) {
    const int W = 10;
    int A = std::clamp(int(std::nearbyint(W * clampKf(kf))), 1, W - 1);
    Row r = kOld;
    // The new image enters from the right with its left edge first: for A = 2, columns 8 and 9
    // take new columns 0 and 1.
    for (int x = 0; x < A; ++x) r[W - A + x] = kNew[x];
    return r;
}

Row expectPush(double kf) {
    const int W = 10;
    // The lower limit is 0 here because A + 1 columns enter. Kf = 0 therefore moves the row by
    // one, and Kf = 1 gives A = 9 and replaces all ten columns.
    int A = std::clamp(int(std::nearbyint(W * clampKf(kf))), 0, W - 1);
    Row r(W);
    // Old columns shift right by A + 1; BMP's last A + 1 columns enter at the left.
    for (int x = A + 1; x < W; ++x) r[x] = kOld[x - A - 1];
    for (int x = 0; x <= A; ++x) r[x] = kNew[W - A - 1 + x];
    return r;
}

Row expectLeftGrad(double kf) {
    const int W = 10;
    int A = std::clamp(int(std::nearbyint(W * clampKf(kf))), 1, W - 1);
    Row r = kOld;
    double m = 0;
    // m is the weight of the old pixel. For A = 2 it runs 0, 0.5, 1 over columns 0 .. 2, so column
    // A is already old again. The limit of 1.0 catches rounding in the repeated sum.
    for (int x = 0; x <= A; ++x, m = std::min(m + 1.0 / A, 1.0)) r[x] = mixRef(kOld[x], kNew[x], m);
    return r;
}

Row expectRightGrad(double kf) {
    const int W = 10;
    // Kf = 0 would give B = 10, one past the row, so the clamp to 9 keeps the last column in play
    // and makes it new.
    int B = std::clamp(W - int(std::nearbyint(W * clampKf(kf))), 0, W - 1);
    Row r = kOld;
    double m = 0;
    // This ramp ends one step short of fully old, unlike the left one: for B = 8, column 9 has
    // weight 0 and column 8 has 0.5.
    for (int x = W - 1; x >= B; --x, m = std::min(m + 1.0 / (W - B), 1.0)) r[x] = mixRef(kOld[x], kNew[x], m);
    return r;
}

Row expectHGrad(double kf) {
    const int W = 10;
    kf = clampKf(kf);
    int A = int(std::nearbyint(W * kf)), B = A / 2, C = (W - A) / 2;
    // At Kf = 1, A is 10 and C is 0, so the fallback step avoids dividing by zero.
    double E = C ? 1.0 / C : 1.0;
    // For Kf = 0.25, A = 2, B = 1, C = 4 and E = 0.25: the new band is 4 .. 6, and old weights
    // going left are 0.25, 0.5, 0.75 and 1. At Kf = 1, R would be 10 and is held at 9.
    int L = std::max(W / 2 - B, 0), R = std::min(W / 2 + B, W - 1);
    Row r = kOld;
    for (int x = L; x <= R; ++x) r[x] = kNew[x];
    double m = 0;
    for (int x = L; x >= 0; --x, m = std::min(m + E, 1.0)) r[x] = mixRef(r[x], kNew[x], m);
    m = 0;
    for (int x = R; x < W; ++x, m = std::min(m + E, 1.0)) r[x] = mixRef(r[x], kNew[x], m);
    return r;
}

TEST(EffectBmp, TransitionTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* Name;
        Transition Op;
        Row (*Expect)(double);
    } ops[] = {
        {"Morph", &TkxEffectBmp::Morph, expectMorph},
        {"MorphHGrad", &TkxEffectBmp::MorphHGrad, expectHGrad},
        {"MorphGrad (wide image)", &TkxEffectBmp::MorphGrad, expectHGrad},
        {"MorphLeftGrad", &TkxEffectBmp::MorphLeftGrad, expectLeftGrad},
        {"MorphRightGrad", &TkxEffectBmp::MorphRightGrad, expectRightGrad},
        {"MorphPush", &TkxEffectBmp::MorphPush, expectPush},
        {"MorphLeftSlide", &TkxEffectBmp::MorphLeftSlide, expectLeftSlide},
        {"MorphRightSlide", &TkxEffectBmp::MorphRightSlide, expectRightSlide},
    };
    for (const auto& op : ops) {
        // -1 and NaN must act like 0, and 2 like 1. 0.25 makes 10 x Kf a tie.
        for (double kf : {0.0, 0.25, 0.5, 0.74, 1.0, -1.0, 2.0, nan}) {
            // Transitions write into their own image, so each factor needs a fresh pair.
            auto own = rowImage(kOld);
            auto other = rowImage(kNew);
            (own.get()->*op.Op)(other.get(), kf);
            EXPECT_EQ(rowOf(*own), op.Expect(kf)) << op.Name << " Kf=" << kf;
            EXPECT_EQ(rowOf(*other), kNew) << op.Name << ": BMP untouched";
        }
        // A BMP one pixel narrower, or none, changes nothing.
        auto own = rowImage(kOld);
        Row narrow(kNew.begin(), kNew.end() - 1);
        auto other = rowImage(narrow);
        (own.get()->*op.Op)(other.get(), 0.5);
        (own.get()->*op.Op)(nullptr, 0.5);
        EXPECT_EQ(rowOf(*own), kOld) << op.Name;
    }
}

TEST(EffectBmp, TransitionEdgeCases) {
    // Kf = 0.5 between (10, 20, 30) and (11, 21, 31): every half rounds to the even neighbour.
    auto a = rowImage({Rgb(10, 20, 30)});
    auto b = rowImage({Rgb(11, 21, 31)});
    a->Morph(b.get(), 0.5);
    EXPECT_EQ(a->GetPixel(0, 0), Rgb(10, 20, 30));

    // MorphHGrad with Kf 0 on 100 columns: band 50 .. 50, columns 49 and 51 at weight 0.02.
    TkxEffectBmp o(100, 1), n(100, 1);
    for (Integer x = 0; x < 100; ++x) n.SetPixel(x, 0, Rgb(0, 0, 100));
    o.MorphHGrad(&n, 0);
    EXPECT_EQ(o.GetPixel(50, 0), 100);
    EXPECT_EQ(o.GetPixel(49, 0), 98);  // 0.02 x 0 + 0.98 x 100
    EXPECT_EQ(o.GetPixel(51, 0), 98);
    // Column 0 is 50 steps of 0.02 from the band, so its old weight has reached 1.
    EXPECT_EQ(o.GetPixel(0, 0), 0);

    // MorphPush with Kf 0: column 0 is BMP's last, the rest the old columns shifted by one.
    Row old10, new10;
    for (Integer x = 0; x < 10; ++x) old10.push_back(x + 1), new10.push_back(100 + x);
    auto p = rowImage(old10);
    auto q = rowImage(new10);
    p->MorphPush(q.get(), 0);
    EXPECT_EQ(rowOf(*p), (Row{109, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    p = rowImage(old10);
    // A is limited to 9, but A + 1 = 10 columns enter, so nothing old remains.
    p->MorphPush(q.get(), 1);
    EXPECT_EQ(rowOf(*p), new10);
}

TEST(EffectBmp, VerticalGradientOnRows) {
    // Five rows of one column: a taller image takes the vertical form.
    TkxEffectBmp o(1, 5), n(1, 5);
    for (Integer y = 0; y < 5; ++y) o.SetPixel(0, y, 200), n.SetPixel(0, y, 0);
    o.MorphGrad(&n, 0.4);
    // A = 2, B = 1, D = (5 - 1 - 2) div 2 = 1, E = 1: rows 1 .. 3 new, row 0 and 4 fully old.
    Row col;
    for (Integer y = 0; y < 5; ++y) col.push_back(o.GetPixel(0, y));
    EXPECT_EQ(col, (Row{200, 0, 0, 0, 200}));

    // A zero gradient length gives step 0: rows outside the band keep BMP's pixels.
    TkxEffectBmp o2(1, 3), n2(1, 3);
    for (Integer y = 0; y < 3; ++y) o2.SetPixel(0, y, 200), n2.SetPixel(0, y, 10);
    o2.MorphVGrad(&n2, 0.5);  // A = 2, B = 1, D = 0: T = 0, U = 2
    // The band 0 .. 2 is the whole image, so each row shows the new value.
    for (Integer y = 0; y < 3; ++y) EXPECT_EQ(o2.GetPixel(0, y), 10);
    TkxEffectBmp o3(1, 4), n3(1, 4);
    for (Integer y = 0; y < 4; ++y) o3.SetPixel(0, y, 200), n3.SetPixel(0, y, 10);
    o3.MorphVGrad(&n3, 0.25);  // A = 1, B = 0, D = 1, E = 1: row 2 new, rows 1 and 3 old, row 0 old
    Row col3;
    for (Integer y = 0; y < 4; ++y) col3.push_back(o3.GetPixel(0, y));
    EXPECT_EQ(col3, (Row{200, 200, 10, 200}));
}

TEST(EffectBmp, MorphRectMixesInsideBothBitmaps) {
    TkxEffectBmp a(4, 2), b(3, 3);
    for (Integer y = 0; y < 2; ++y)
        for (Integer x = 0; x < 4; ++x) a.SetPixel(x, y, 100);
    for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < 3; ++x) b.SetPixel(x, y, 200 + x + 10 * y);
    // Rct (1, 0, 4, 2) from (1, 1): the last column would read past b's edge and is left out.
    a.MorphRect(&b, 1, {1, 0, 4, 2}, 1, 1);
    EXPECT_EQ(rowOf(a, 0), (Row{100, 211, 212, 100}));
    EXPECT_EQ(rowOf(a, 1), (Row{100, 221, 222, 100}));
    a.MorphRect(&b, 0.5, {0, 0, 1, 1}, 0, 0);
    EXPECT_EQ(a.GetPixel(0, 0), 150);
}

} // namespace
} // namespace kx
