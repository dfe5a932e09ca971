/*
 * Checks the in-place image effects, the rotations and the flip against expected pixels worked out
 * in the test. Small images come from image() or gradient(), the effect runs on them or on a copy,
 * and pixels() reads the result back in row order for comparison. Where an effect reads pixels it
 * has already changed, the test replays the same order of steps, because an average taken from the
 * untouched source would differ. Further cases cover arguments and masks that must leave the image
 * as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/rtl/Numbers.h"
#include "bitmap/kxeffbmpEffects.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

// An image whose pixels are given row by row.
std::unique_ptr<TkxEffectBmp> image(Integer w, Integer h, const std::vector<Integer>& px) {
    // px must hold at least w * h values in row order, since the index is not checked.
    auto e = std::make_unique<TkxEffectBmp>(w, h);
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x) e->SetPixel(x, y, px[size_t(y * w + x)]);
    return e;
}

std::vector<Integer> pixels(const TkxEffectBmp& e) {
    std::vector<Integer> v;
    for (Integer y = 0; y < e.Height; ++y)
        for (Integer x = 0; x < e.Width; ++x) v.push_back(e.GetPixel(x, y));
    return v;
}

// Pixels whose channels encode position, with a salt so channels differ.
std::unique_ptr<TkxEffectBmp> gradient(Integer w, Integer h) {
    // The products wrap at 256, giving sharp jumps between neighbours. Pixel (1, 1) is (48, 8,
    // 204), so a mixed-up channel or coordinate changes the result.
    std::vector<Integer> px;
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x) px.push_back(Rgb((37 * x + 11 * y) & 255, (5 * x * y + 3) & 255, (200 - 9 * x + 13 * y) & 255));
    return image(w, h, px);
}

// Applies f to each colour byte on its own, rounds, then clamps to 0 .. 255. nearbyint sends ties
// to the even number in the default rounding mode, and the effects are expected to do the same.
Integer perChannel(Integer c, double (*f)(double)) {
    Integer out = 0;
    for (int s = 0; s < 24; s += 8) {
        double v = std::nearbyint(f((c >> s) & 255));
        out |= Integer(std::max(0.0, std::min(255.0, v))) << s;
    }
    return out;
}

TEST(ImageEffects, PointEffectExamples) {
    auto a = image(1, 1, {Rgb(0, 100, 255)});
    // A strength of 0.5 moves each channel halfway to 255, so 255 itself stays put.
    a->ChangeBrightness(0.5);
    EXPECT_EQ(a->GetPixel(0, 0), Rgb(128, 178, 255));  // 127.5 -> 128, 177.5 -> 178

    auto d = image(2, 1, {Rgb(100, 100, 100), Rgb(10, 10, 10)});
    d->ChangeDarkness(0.3);
    EXPECT_EQ(pixels(*d), (std::vector<Integer>{Rgb(70, 70, 70), Rgb(7, 7, 7)}));

    // The tie 0.3 * 255 = 76.5 must go down to 76. Together with 127.5 going up to 128 this pins
    // rounding to even, which neither truncation nor rounding halves up would satisfy.
    auto g = image(1, 1, {Rgb(255, 0, 0)});
    g->GrayScale();
    EXPECT_EQ(g->GetPixel(0, 0), Rgb(76, 76, 76));  // 76.5 -> 76
}

TEST(ImageEffects, PointEffectsMatchFormulas) {
    // Both members are plain function pointers, so the lambdas cannot capture and each strength is
    // repeated in its formula. Change the two together.
    struct Case {
        const char* Name;
        void (*Apply)(TkxEffectBmp&);
        double (*Channel)(double);
    } cases[] = {
        {"brightness 0.3", [](TkxEffectBmp& e) { e.ChangeBrightness(0.3); }, [](double c) { return 0.7 * c + 0.3 * 255; }},
        {"brightness clamps above 1", [](TkxEffectBmp& e) { e.ChangeBrightness(7); }, [](double) { return 255.0; }},
        {"brightness NaN counts as 0", [](TkxEffectBmp& e) { e.ChangeBrightness(std::nan("")); }, [](double c) { return c; }},
        {"darkness 0.45", [](TkxEffectBmp& e) { e.ChangeDarkness(0.45); }, [](double c) { return (1 - 0.45) * c; }},
        {"darkness clamps below 0", [](TkxEffectBmp& e) { e.ChangeDarkness(-3); }, [](double c) { return c; }},
        {"invert", [](TkxEffectBmp& e) { e.Invert(); }, [](double c) { return 255 - c; }},
    };
    auto src = gradient(7, 5);
    for (const auto& c : cases) {
        // A fresh copy for each case, because the effects work in place and would otherwise pile
        // up.
        auto e = TkxEffectBmp::CreateCopy(*src);
        c.Apply(*e);
        std::vector<Integer> expect;
        for (Integer p : pixels(*src)) expect.push_back(perChannel(p, c.Channel));
        EXPECT_EQ(pixels(*e), expect) << c.Name;
    }
    // Grey from the weighted sum of each pixel.
    auto e = TkxEffectBmp::CreateCopy(*src);
    e->GrayScale();
    std::vector<Integer> expect;
    for (Integer p : pixels(*src)) {
        // The weighted sum is rounded once at the end. Rounding each channel's share first could
        // give a different grey.
        Integer v = Integer(std::nearbyint(0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255)));
        expect.push_back(Rgb(v, v, v));
    }
    EXPECT_EQ(pixels(*e), expect);
    // Invert twice restores the image.
    e = TkxEffectBmp::CreateCopy(*src);
    e->Invert();
    e->Invert();
    EXPECT_EQ(pixels(*e), pixels(*src));
}

TEST(ImageEffects, NoiseIsSeededAndBounded) {
    auto src = gradient(9, 4);
    // The same seed draws the same noise; each draw follows the generator.
    for (bool mono : {true, false}) {
        auto a = TkxEffectBmp::CreateCopy(*src);
        // RandSeed is shared state of the generator. It is set again before the replay below so
        // that both sides draw the same sequence.
        RandSeed = 1234;
        if (mono) a->AddMonoNoise(50);
        else a->AddColorNoise(50);
        RandSeed = 1234;
        std::vector<Integer> expect;
        for (Integer p : pixels(*src)) {
            Integer out = 0;
            if (mono) {
                // Random(50) gives 0 .. 49, so the shift is -25 .. 24. Mono noise makes one draw
                // per pixel and uses it for all three channels.
                Integer n = Random(50) - 25;
                for (int s = 0; s < 24; s += 8) out |= std::clamp(((p >> s) & 255) + n, 0, 255) << s;
            } else {
                // Three draws per pixel, in the order red, green, blue. Another order would hand
                // the same numbers to the wrong channels.
                for (int s : {16, 8, 0}) out |= std::clamp(((p >> s) & 255) + Random(50) - 25, 0, 255) << s;
            }
            expect.push_back(out);
        }
        EXPECT_EQ(pixels(*a), expect) << (mono ? "mono" : "colour");
    }
}

// The four-pixel average written pixel by pixel in place, as the effect does.
void splitBlurRef(std::vector<std::vector<Integer>>& img, int amount) {
    // amount must be smaller than both the width and the height: at y = 0 a larger one would make
    // d equal h, one past the last row.
    int h = int(img.size()), w = int(img[0].size());
    for (int y = 0; y < h; ++y) {
        // A neighbour above the image is replaced by the row itself, one below it by row h - y.
        // With h = 6, amount = 2 and y = 5 that gives u = 3 and d = 1.
        int u = y - amount >= 0 ? y - amount : y, d = y + amount < h ? y + amount : h - y;
        for (int x = 0; x < w; ++x) {
            int l = x - amount >= 0 ? x - amount : x, r = x + amount < w ? x + amount : w - x;
            Integer out = 0;
            for (int s = 0; s < 24; s += 8) {
                int sum = ((img[u][l] >> s) & 255) + ((img[d][l] >> s) & 255) + ((img[u][r] >> s) & 255) +
                          ((img[d][r] >> s) & 255);
                out |= (sum / 4) << s;
            }
            // Written back at once, so pixels further right and in later rows average values that
            // are already blurred.
            img[y][x] = out;
        }
    }
}

TEST(ImageEffects, SplitBlur) {
    // 3 x 3: the centre becomes the average of the corners, the top ones already changed.
    auto e = image(3, 3, {0, 40, 80, 120, 160, 200, 240, 20, 60});
    std::vector<std::vector<Integer>> ref = {{0, 40, 80}, {120, 160, 200}, {240, 20, 60}};
    e->SplitBlur(1);
    splitBlurRef(ref, 1);
    EXPECT_EQ(e->GetPixel(1, 1), ref[1][1]);
    EXPECT_EQ(ref[1][1], (ref[0][0] + ref[0][2] + 240 + 60) / 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(e->GetPixel(x, y), ref[y][x]) << x << "," << y;

    for (int amount : {1, 2, 3}) {
        auto g = gradient(8, 6);
        std::vector<std::vector<Integer>> r(6, std::vector<Integer>(8));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) r[y][x] = g->GetPixel(x, y);
        g->SplitBlur(amount);
        splitBlurRef(r, amount);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) ASSERT_EQ(g->GetPixel(x, y), r[y][x]) << amount << " " << x << "," << y;
    }
    auto z = gradient(4, 4);
    auto before = pixels(*z);
    // With amount 0 all four samples are the pixel itself, so the average changes nothing.
    z->SplitBlur(0);
    EXPECT_EQ(pixels(*z), before);
    z->SplitBlur(40);  // beyond the image: stays inside its memory
}

TEST(ImageEffects, MosaicBlocks) {
    // Each 2 x 2 block takes the value of its upper-left pixel. Blocks cut off by the right and
    // bottom edges do the same with what is left of them.
    auto e = image(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    e->Mosaic(2);
    EXPECT_EQ(pixels(*e), (std::vector<Integer>{1, 1, 3, 1, 1, 3, 7, 7, 9}));
    auto f = image(3, 1, {1, 2, 3});
    f->Mosaic(1);
    EXPECT_EQ(pixels(*f), (std::vector<Integer>{1, 2, 3}));
}

TEST(ImageEffects, Wave) {
    auto src = gradient(10, 8);
    auto e = TkxEffectBmp::CreateCopy(*src);
    // The third argument scales the shift, so 0 moves nothing. The first divides x, and 0 there
    // must also leave the image alone. Both calls have to be without effect, as the third one
    // starts from the same bitmap.
    e->Wave(3, 4, 0);
    EXPECT_EQ(pixels(*e), pixels(*src));
    e->Wave(0, 4, 5);
    EXPECT_EQ(pixels(*e), pixels(*src));
    e->Wave(3, 4, 2);
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 10; ++x) {
            // Rows shift sideways by a sine of y, columns up or down by a sine of x, and positions
            // outside are clamped to the edge. At x = 9, y = 6 the sum 10.995 rounds to 11 and is
            // clamped to 9. Sampling is compared with the untouched source, so the effect must not
            // read pixels it has already moved.
            int sx = std::clamp(int(std::nearbyint(std::sin(y / 4.0) * 2 + x)), 0, 9);
            int sy = std::clamp(int(std::nearbyint(y + 2 * std::sin(x / 3.0))), 0, 7);
            ASSERT_EQ(e->GetPixel(x, y), src->GetPixel(sx, sy)) << x << "," << y;
        }
}

TEST(ImageEffects, MaskedEffects) {
    const Integer W = 0xFFFFFF;
    // Left half white (kept), right half black (changed).
    auto mask = image(4, 2, {W, W, 0, 0, W, W, 0, 0});
    auto src = gradient(4, 2);

    auto f = TkxEffectBmp::CreateCopy(*src);
    f->MaskFillColor(mask.get(), TColor(0x302010), 1);  // class-library colour: red 0x10, green 0x20, blue 0x30
    for (Integer y = 0; y < 2; ++y)
        for (Integer x = 0; x < 4; ++x)
            EXPECT_EQ(f->GetPixel(x, y), x < 2 ? src->GetPixel(x, y) : Rgb(0x10, 0x20, 0x30)) << x;
    auto half = TkxEffectBmp::CreateCopy(*src);
    // At strength 0.5 each channel ends midway between its old value and 255, hence 0.5 * c +
    // 127.5.
    half->MaskFillColor(mask.get(), TColor(0xFFFFFF), 0.5);
    EXPECT_EQ(half->GetPixel(3, 1), perChannel(src->GetPixel(3, 1), [](double c) { return 0.5 * c + 127.5; }));

    // A mask lower than the image, or of another width, changes nothing.
    auto low = image(4, 1, {0, 0, 0, 0});
    auto narrow = image(3, 2, {0, 0, 0, 0, 0, 0});
    for (TkxEffectBmp* m : {low.get(), narrow.get(), static_cast<TkxEffectBmp*>(nullptr)}) {
        auto e = TkxEffectBmp::CreateCopy(*src);
        e->MaskFillColor(m, clBlack, 1);
        e->MaskBlur(m, 1);
        e->MaskAntialiasing(m, 1);
        EXPECT_EQ(pixels(*e), pixels(*src));
    }

    // MaskBlur averages like SplitBlur, but only where the mask is not white.
    auto b = TkxEffectBmp::CreateCopy(*src);
    b->MaskBlur(mask.get(), 1);
    std::vector<std::vector<Integer>> r(2, std::vector<Integer>(4));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) r[y][x] = src->GetPixel(x, y);
    // Row by row, only columns 2 and 3 change; replay the effect's rule there.
    for (int y = 0; y < 2; ++y) {
        // With two rows and amount 1, both rows end up with u = 0 and d = 1. Row 1 therefore
        // averages values that row 0 has just changed.
        int u = y - 1 >= 0 ? y - 1 : y, d = y + 1 < 2 ? y + 1 : 2 - y;
        for (int x = 2; x < 4; ++x) {
            // Column 2 reads the kept column 1 and column 3. Column 3 reads the already changed
            // column 2 and, mirrored, 4 - 3 = 1.
            int l = x - 1, rr = x + 1 < 4 ? x + 1 : 4 - x;
            Integer out = 0;
            for (int s = 0; s < 24; s += 8)
                out |= ((((r[u][l] >> s) & 255) + ((r[d][l] >> s) & 255) + ((r[u][rr] >> s) & 255) +
                         ((r[d][rr] >> s) & 255)) / 4) << s;
            r[y][x] = out;
        }
    }
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(b->GetPixel(x, y), r[y][x]) << x << "," << y;

    // Antialiasing changes only pixels next to the white region: column 2
    // reaches the white column 1, column 3 (neighbours 2 and 1: mirrored) too.
    auto wide = image(6, 1, {W, W, 0, 0, 0, 0});
    auto s6 = image(6, 1, {10, 20, 30, 40, 50, 60});
    s6->MaskAntialiasing(wide.get(), 1);
    // Column 2: L = 1 (white) -> average of (1,0),(1,0),(3,0),(3,0) = (20 + 20 + 40 + 40) / 4.
    // Column 3: L = 2, R = 4, no white neighbour -> unchanged; column 5: R = 6 - 5 = 1 (white).
    EXPECT_EQ(s6->GetPixel(2, 0), 30);
    EXPECT_EQ(s6->GetPixel(3, 0), 40);
    EXPECT_EQ(s6->GetPixel(4, 0), 50);
    // Columns 4 and 1 hold 50 and 20, and the single row makes each count twice: 140 / 4 = 35.
    EXPECT_EQ(s6->GetPixel(5, 0), (50 + 50 + 20 + 20) / 4);
    // Column 0 is white in the mask and so is kept.
    EXPECT_EQ(s6->GetPixel(0, 0), 10);
}

TEST(ImageEffects, RotationsAndFlip) {
    auto src = gradient(5, 3);
    TkxEffectBmp turned(3, 5), back(5, 3), flipped(5, 3);
    src->Rotate90_1(&turned);
    // A quarter turn to the left: the source's top right pixel (4, 0) lands at (0, 0), its top
    // left at (0, 4).
    for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < 5; ++x) EXPECT_EQ(turned.GetPixel(y, 4 - x), src->GetPixel(x, y));
    // The second rotation must undo the first exactly.
    turned.Rotate90_2(&back);
    EXPECT_EQ(pixels(back), pixels(*src));
    src->FlipVert(&flipped);
    for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < 5; ++x) EXPECT_EQ(flipped.GetPixel(x, 2 - y), src->GetPixel(x, y));
    // A target of the wrong size is left alone.
    TkxEffectBmp wrong(5, 5);
    src->Rotate90_1(&wrong);
    src->FlipVert(&wrong);
    for (Integer v : pixels(wrong)) EXPECT_EQ(v, 0);
}

} // namespace
} // namespace kx
