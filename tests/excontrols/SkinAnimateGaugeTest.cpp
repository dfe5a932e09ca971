/*
 * Checks the animated gauge on a virtual clock: a run of frames, then a pause, then the next run.
 * Each skinned test puts a gauge record into a hand-built skin, creates a gauge on it, starts the
 * animation and moves time on with Advance. The record decides between a strip of frames, one
 * sliding picture and the built-in imitation, which is also used without a skin. Pixel checks call
 * PumpUntilIdle first so that pending paints are done before the screen is read.
 */
#include "controls/RangeTestSupport.h"

#include "excontrols/SkinExCtrls.h"

namespace kx::test {
namespace {

// A nine-part gauge record 100 x 20 whose progress area runs from x 2 to 98.
TkxDataSkinGaugeControl* AddGauge(TkxSkinData* sd, Integer Frames, TRect Animation, Integer Interval = 30) {
    auto r = std::make_unique<TkxDataSkinGaugeControl>("gauge");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 100, 20);
    r->LTPoint = Point(2, 2);
    r->RTPoint = Point(98, 2);
    r->LBPoint = Point(2, 18);
    r->RBPoint = Point(98, 18);
    r->ClRect = Rect(2, 2, 98, 18);
    r->ProgressArea = Rect(2, 2, 98, 18);
    r->ProgressRect = Rect(0, 20, 20, 36);
    r->AnimationSkinRect = Animation;
    r->AnimationCountFrames = Frames;
    r->AnimationTimerInterval = Interval;
    // The plain pointer is taken before the move, as r is null afterwards; the record itself
    // belongs to the skin's list.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

class AnimateGauge : public RangeFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the skin is created with Form as its owner.
        RangeFixture::SetUp();
        Skin = new TkxSkinData(Form);
        Skin->FActivePictures.push_back(CodedPicture(120, 80));
        Skin->Empty = false;
    }
    TkxSkinAnimateGauge* NewGauge(TkxSkinData* sd) {
        auto* g = new TkxSkinAnimateGauge(Form);
        // A null sd is allowed and gives the unskinned gauge.
        g->SetSkinData(sd);
        return Place(g, 10, 10, 100, 20);
    }
    TkxSkinData* Skin = nullptr;
};

TEST_F(AnimateGauge, StartsAsPublished) {
    auto* g = new TkxSkinAnimateGauge(Form);
    EXPECT_EQ(g->SkinDataName(), "gauge");
    EXPECT_EQ(g->Width(), 100);
    EXPECT_EQ(g->Height(), 20);
    EXPECT_EQ(g->AnimationPause(), 1000);
    EXPECT_FALSE(g->ShowProgressText());
    EXPECT_FALSE(g->Animating());
    // A negative pause is ignored and the earlier value stays.
    g->SetAnimationPause(-1);
    EXPECT_EQ(g->AnimationPause(), 1000);
}

TEST_F(AnimateGauge, TheImitationRunsFifteenFramesThenPauses) {
    auto* g = NewGauge(nullptr);
    g->StartAnimation();
    EXPECT_TRUE(g->Imitation());
    EXPECT_EQ(g->CountFrames(), 15);
    EXPECT_EQ(g->FrameInterval(), 40u);
    EXPECT_TRUE(g->Running());
    for (Integer f = 1; f <= 15; ++f) {
        Advance(40);
        EXPECT_EQ(g->AnimationFrame(), f);
    }
    // The sixteenth tick, at 640 ms, ends the run and puts the frame back to 0. Animating stays
    // true through the pause, while Running is true only during a run; the next run starts 1000 ms
    // later.
    Advance(40);
    EXPECT_FALSE(g->Running());
    EXPECT_EQ(g->AnimationFrame(), 0);
    EXPECT_TRUE(g->Animating());
    Advance(1000);
    EXPECT_TRUE(g->Running());
    g->StopAnimation();
    EXPECT_FALSE(g->Animating());
    // Stopping a stopped gauge only repaints.
    g->StopAnimation();
    EXPECT_FALSE(g->Animating());
}

TEST_F(AnimateGauge, TheRecordDecidesTheKindFramesAndTiming) {
    struct Case {
        Integer Frames;
        TRect Animation;
        bool Imitation;
        Integer CountFrames;
    } cases[] = {
        {4, Rect(0, 40, 60, 80), false, 4},
        // One picture 30 wide slides in steps of 10 across 96 + 2 x 30 pixels.
        {1, Rect(0, 40, 30, 56), false, 15},
        {3, Rect(0, 0, 0, 0), true, 15}, // no animation picture
        {0, Rect(0, 40, 60, 80), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Frames);
        // The old record goes first, so the list holds only the one for this case. The gauge
        // skinned from it was already deleted at the end of the previous pass.
        Skin->CtrlList.clear();
        AddGauge(Skin, c.Frames, c.Animation);
        auto* g = NewGauge(Skin);
        g->StartAnimation();
        EXPECT_EQ(g->Imitation(), c.Imitation);
        EXPECT_EQ(g->CountFrames(), c.CountFrames);
        // The imitation has its own 40 ms interval; the other kinds use the record's, here
        // AddGauge's default of 30.
        EXPECT_EQ(g->FrameInterval(), c.Imitation ? 40u : 30u);
        delete g;
    }
}

TEST_F(AnimateGauge, AnEmptyStripEndsEachRunAtItsFirstTick) {
    AddGauge(Skin, 0, Rect(0, 40, 60, 80));
    auto* g = NewGauge(Skin);
    g->StartAnimation();
    // With a count of 0 there is no frame to move on to, so a single 30 ms tick ends the run.
    Advance(30);
    EXPECT_FALSE(g->Running());
    EXPECT_EQ(g->AnimationFrame(), 0);
}

TEST_F(AnimateGauge, WideningTheGaugeGivesASlidingPictureMoreFrames) {
    AddGauge(Skin, 1, Rect(0, 40, 30, 56));
    auto* g = NewGauge(Skin);
    g->StartAnimation();
    EXPECT_EQ(g->CountFrames(), 15);
    g->SetBounds(10, 10, 140, 20);
    // The progress area grows with the gauge: 96 + 40 = 136. The slide then covers 136 + 2 x 30 =
    // 196 pixels, which in steps of 10 gives 19 whole frames, against 156 and 15 before.
    EXPECT_EQ(RectWidth(g->NewProgressArea), 136);
    EXPECT_EQ(g->CountFrames(), 19);
    // Starting again frees the old timers and begins a fresh run.
    g->StartAnimation();
    EXPECT_TRUE(g->Running());
    EXPECT_EQ(g->AnimationFrame(), 0);
}

TEST_F(AnimateGauge, ASkinChangeKeepsItAnimatingWithTheNewKind) {
    AddGauge(Skin, 4, Rect(0, 40, 60, 80));
    auto* g = NewGauge(Skin);
    g->StartAnimation();
    EXPECT_FALSE(g->Imitation());
    g->SetSkinData(nullptr);
    g->ChangeSkinData();
    EXPECT_TRUE(g->Animating());
    EXPECT_TRUE(g->Imitation());
}

TEST_F(AnimateGauge, UnskinnedItShowsOnlyItsFrameAndText) {
    auto* g = NewGauge(nullptr);
    PumpUntilIdle();
    const TSnapshot still = SnapshotScreen();
    g->StartAnimation();
    // Five ticks of 40 ms stop in the middle of the 15-frame run, so the comparison with the still
    // picture is made while the imitation is running.
    Advance(40 * 5);
    PumpUntilIdle();
    const TSnapshot running = SnapshotScreen();
    for (Integer y = 0; y < 20; ++y)
        for (Integer x = 0; x < 100; ++x) {
            // The gauge sits at (10, 10) in the form, so both offsets are added to reach screen
            // coordinates.
            const COLORREF c = running.ColorAt(kFormX + 10 + x, kFormY + 10 + y);
            ASSERT_EQ(c, still.ColorAt(kFormX + 10 + x, kFormY + 10 + y)) << x << "," << y;
            const bool frame = x == 0 || y == 0 || x == 99 || y == 19;
            ASSERT_EQ(c, frame ? Rgb(clBtnShadow) : Rgb(clWindow)) << x << "," << y;
        }
    // An empty text writes nothing even when shown.
    g->SetShowProgressText(true);
    PumpUntilIdle();
    EXPECT_EQ(At(g, 50, 10), Rgb(clWindow));
}

TEST_F(AnimateGauge, AStripFrameIsStretchedOverTheProgressArea) {
    // Four bands of 10 rows in the strip (0, 40) .. (60, 80).
    AddGauge(Skin, 4, Rect(0, 40, 60, 80));
    auto* g = NewGauge(Skin);
    g->StartAnimation();
    // Two ticks of 30 ms lead to frame 2. Its band starts at row 40 + 2 x 10 = 50 of the picture.
    Advance(30 * 2);
    PumpUntilIdle();
    EXPECT_EQ(g->AnimationFrame(), 2);
    // Band 2 (rows 50 .. 59) stretched over 96 x 16: its first column at x 2.
    EXPECT_EQ(At(g, 2, 2), CodedPixel(0, 50));
    // Outside the area the frame of the record.
    EXPECT_EQ(At(g, 0, 0), CodedPixel(0, 0));
}

} // namespace
} // namespace kx::test
