#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/ExtCtrls.h"
#include "platform/testing/AppFixture.h"
#include "graphics/SkinMorph.h"
#include "graphics/SkinObjectHost.h"
#include "bitmap/kxeffbmpEffects.h"

namespace kx {
namespace {

TEST(MorphValue, FiveTicksLandOnEachEndExactlyAndASixthDoesNothing) {
    TkxMorphValue v;
    for (int tick = 1; tick <= 5; ++tick) {
        EXPECT_TRUE(v.Step(true));
        EXPECT_EQ(Double(v), tick / 5.0) << "tick " << tick;
    }
    EXPECT_FALSE(v.Step(true));
    EXPECT_EQ(Double(v), 1.0);
    // Back down: sums of 0.2 would end on a sliver above 0 and need a
    // sixth tick.
    for (int tick = 4; tick >= 0; --tick) {
        EXPECT_TRUE(v.Step(false));
        EXPECT_EQ(Double(v), tick / 5.0) << "tick " << tick;
    }
    EXPECT_FALSE(v.Step(false));
    EXPECT_FALSE(v.Running(false));
    EXPECT_TRUE(v.Running(true));
}

TEST(MorphValue, TurningHalfWayGoesBackOnTheSameFifthsAndAssignmentsStayInside) {
    TkxMorphValue v;
    v.Step(true);
    v.Step(true);
    v.Step(true);
    v.Step(false);
    EXPECT_EQ(Double(v), 0.4);
    v = 1.3;
    EXPECT_EQ(Double(v), 1.0);
    v = -0.5;
    EXPECT_EQ(Double(v), 0.0);
    // A value set off the grid (a caption drawn half way) steps to the next
    // fifth either way.
    v = 0.5;
    v.Step(false);
    EXPECT_DOUBLE_EQ(Double(v), 0.4);
    v = 0.5;
    v.Step(true);
    EXPECT_DOUBLE_EQ(Double(v), 0.6);
    // A sum a rounding error above a fifth is on it.
    v = 0.2 + 0.2 + 0.2;
    v.Step(true);
    EXPECT_EQ(Double(v), 0.8);
    v = 0.2 + 0.2 + 0.2;
    v.Step(false);
    EXPECT_EQ(Double(v), 0.4);
}

// Each kind on a 10 x 1 row: idle black, hot red 10, 30, ..., 190 by
// column, at a factor of 0.4 (four columns of the ten).
struct TKindCase {
    TMorphKind Kind;
    std::vector<Integer> Red;
};

class MorphKinds : public ::testing::TestWithParam<TKindCase> {};

TEST_P(MorphKinds, MixTheHotLookInAsTheKindSays) {
    const TKindCase& c = GetParam();
    TkxEffectBmp idle(10, 1), hot(10, 1);
    for (Integer x = 0; x < 10; ++x) hot.SetPixel(x, 0, (20 * x + 10) << 16);
    MorphEffect(&idle, &hot, 0.4, c.Kind);
    for (Integer x = 0; x < 10; ++x) {
        const TFColor p = idle.GetLine(0)[x];
        EXPECT_EQ(Integer(p.r), c.Red[size_t(x)]) << "column " << x;
        EXPECT_EQ(Integer(p.g) + Integer(p.b), 0) << "column " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MorphKinds,
    ::testing::Values(
        // 0.6 x 0 + 0.4 x hot.
        TKindCase{mkDefault, {4, 12, 20, 28, 36, 44, 52, 60, 68, 76}},
        // The middle four and one more column hot, fading out over three
        // columns each way.
        TKindCase{mkGradient, {0, 10, 33, 70, 90, 110, 130, 150, 113, 63}},
        // From the left edge: hot weights 1, 3/4, 1/2, 1/4, 0 (halves to even).
        TKindCase{mkLeftGradient, {10, 22, 25, 18, 0, 0, 0, 0, 0, 0}},
        TKindCase{mkRightGradient, {0, 0, 0, 0, 0, 0, 32, 75, 128, 190}},
        // The hot row's right four columns slid in at the left, and so on.
        TKindCase{mkLeftSlide, {130, 150, 170, 190, 0, 0, 0, 0, 0, 0}},
        TKindCase{mkRightSlide, {0, 0, 0, 0, 0, 0, 10, 30, 50, 70}},
        TKindCase{mkPush, {110, 130, 150, 170, 190, 0, 0, 0, 0, 0}}));

TEST(MorphBitmaps, TheBitmapFormMorphsThePlatformBitmapInPlace) {
    TBitmap idle, hot;
    for (TBitmap* b : {&idle, &hot}) {
        b->SetPixelFormat(pf24bit);
        b->SetSize(4, 2);
    }
    idle.Canvas()->Brush()->SetColor(TColor(RGB(0, 0, 100)));
    idle.Canvas()->FillRect(Rect(0, 0, 4, 2));
    hot.Canvas()->Brush()->SetColor(TColor(RGB(200, 0, 0)));
    hot.Canvas()->FillRect(Rect(0, 0, 4, 2));
    MorphBitmap(&idle, &hot, 0.2, mkDefault);
    EXPECT_EQ(ColorToRGB(idle.Canvas()->Pixels(3, 1)), TColor(RGB(40, 0, 80)));
}

// The host's clock: each tick steps every running morph; once none ran the
// clock stops, on the tick after the last step.
class MorphClock : public test::TAppFixture {};

TEST_F(MorphClock, TheMorphsEndOnTheirFifthTickAndTheClockStopsOnTheNext) {
    struct TItem {
        TkxMorphValue Kf;
        bool Hot = false;
    };
    std::vector<TItem> items(3);
    TkxObjectHost<TItem> host;
    host.ItemAt = [&](Integer I) { return I >= 0 && I < Integer(items.size()) ? &items[size_t(I)] : nullptr; };
    TTimer clock(nullptr);
    clock.SetEnabled(false);
    clock.SetInterval(20);
    clock.OnTimer = [&](TObject*) {
        if (!host.Tick(Integer(items.size()), [](TItem& It) { return It.Kf.Step(It.Hot); })) clock.SetEnabled(false);
    };
    items[0].Hot = true;
    items[2].Kf = 1; // on its way back
    clock.SetEnabled(true);
    Advance(20 * 4);
    EXPECT_EQ(Double(items[0].Kf), 0.8);
    EXPECT_EQ(Double(items[2].Kf), 0.2);
    Advance(20);
    EXPECT_EQ(Double(items[0].Kf), 1.0);
    EXPECT_EQ(Double(items[1].Kf), 0.0);
    EXPECT_EQ(Double(items[2].Kf), 0.0);
    EXPECT_TRUE(clock.Enabled());
    Advance(20);
    EXPECT_FALSE(clock.Enabled());
}

} // namespace
} // namespace kx
