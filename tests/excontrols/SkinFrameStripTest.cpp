/*
 * Checks the controls that show one frame of a picture strip: a switch, an animation, a gauge and
 * a regulator. A test adds a strip record to a skin, builds a control that finds it by name, and
 * then checks that the control has the size of one frame and shows the frame its value, state or
 * timer asks for. The pictures carry a colour worked out from the pixel's position, so a pixel on
 * the screen tells which frame it came from. Timed tests advance the clock and then pump messages;
 * without both steps the frame would not move.
 */
#include <functional>

#include "controls/RangeTestSupport.h"

#include "excontrols/SkinExCtrls.h"
#include "platform/classes/Properties.h"

namespace kx::test {
namespace {

// A picture wide enough for strips of five 40 x 40 frames side by side.
constexpr Integer kPicW = 200, kPicH = 80;

template <class R>
R* AddStrip(TkxSkinData* sd, const String& Name, TRect SkinRect, Integer Frames,
            TFramesPlacement Placement = fpHorizontal, Integer Mask = -1) {
    // The record is filled in completely before it goes into the skin's list. The list then owns
    // it, and the raw pointer returned for later changes lives no longer than the record does
    // there.
    auto r = std::make_unique<R>(Name);
    r->PictureIndex = 0;
    r->MaskPictureIndex = Mask;
    r->SkinRect = SkinRect;
    r->FramesCount = Frames;
    r->FramesPlacement = Placement;
    R* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

class FrameStrip : public RangeFixture {
protected:
    void SetUp() override {
        RangeFixture::SetUp();
        Skin = new TkxSkinData(Form);
        Skin->FActivePictures.push_back(CodedPicture(kPicW, kPicH));
        // A skin marked empty counts as no skin, so this is cleared once the picture is in place.
        Skin->Empty = false;
    }
    template <class C>
    C* NewStrip(const String& Record, Integer w = 60, Integer h = 60) {
        auto* c = new C(Form);
        // The record name is set before the skin, so the lookup on attaching already has the right
        // name. Place then asks for a size, which a control with a strip answers with its frame
        // size.
        c->SetSkinDataName(Record);
        c->SetSkinData(Skin);
        return Place(c, 10, 10, w, h);
    }
    TkxSkinData* Skin = nullptr;
};

TEST(FrameArithmetic, ValueToFrame) {
    // Frames count from 1. The step is the range divided by the frame count less one, cut to a
    // whole number, and the frame is the distance from the minimum in whole steps plus one. For 99
    // in 0 .. 100 on 11 frames: step 10, 99 / 10 = 9, frame 10.
    struct Case {
        Integer Value, Min, Max, Frames, Frame;
    } cases[] = {
        {50, 0, 100, 11, 6},  // step 10
        {0, 0, 100, 11, 1},   {100, 0, 100, 11, 11}, {99, 0, 100, 11, 10},
        {7, 0, 10, 1, 1},     // a one-frame strip divides by 1: the whole range is one step
        {3, 0, 5, 11, 4},     // a step of 0 counts as 1
        {-20, -50, 50, 5, 2}, // step 25 from the minimum
        {5, 5, 5, 3, 1},      // an empty range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(frames::FrameOfValue(c.Value, c.Min, c.Max, c.Frames), c.Frame);
    }
}

TEST(FrameArithmetic, AngleAroundTheCentreGrowsClockwiseFromBelow) {
    // The box is 50 x 50 with its centre at (25, 25), and y grows downward. The fraction is cut
    // before the subtraction from 270, so the result comes out rounded up: (10, 35) lies at 56.3
    // degrees and gives 57.
    struct Case {
        Integer X, Y, Angle;
    } cases[] = {
        {25, 40, 0},   {10, 25, 90}, {25, 10, 180}, {40, 25, 270},
        {10, 35, 57},  // below-left: 270 - trunc(180 + asin(10 / 18.03) = 33.7)
        {40, 15, 237}, // above-right: 270 - trunc(0 + 33.7)
        {26, 45, 358}, // just right of straight below: 270 - trunc(270 + 2.86) + 360
        {24, 45, 3},   // just left of it: 270 - trunc(180 + 87.1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        Integer a = -1;
        ASSERT_TRUE(frames::AngleOfPoint(50, 50, c.X, c.Y, a));
        EXPECT_EQ(a, c.Angle);
    }
    // The exact centre has no angle: the call reports failure and must leave the caller's variable
    // as it was.
    Integer a = 123;
    EXPECT_FALSE(frames::AngleOfPoint(50, 50, 25, 25, a));
    EXPECT_EQ(a, 123);
}

TEST_F(FrameStrip, StartsAsPublished) {
    auto* s = new TkxSkinSwitch(Form);
    EXPECT_EQ(s->Width(), 25);
    EXPECT_EQ(s->Height(), 50);
    EXPECT_EQ(s->State(), swOff);
    EXPECT_EQ(s->TimerInterval(), 50u);
    EXPECT_EQ(s->SkinDataName(), "");
    EXPECT_EQ(s->Frame(), 1);
    auto* g = new TkxSkinFrameGauge(Form);
    EXPECT_EQ(g->Value(), 50);
    EXPECT_EQ(g->MaxValue(), 100);
    auto* r = new TkxSkinFrameRegulator(Form);
    EXPECT_EQ(r->DefaultKind(), rkRound);
    // These properties are also reached by name, with the enum value as text, so the registered
    // names have to match the code.
    EXPECT_EQ(GetEnumProp(r, "DefaultKind"), "rkRound");
    SetEnumProp(r, "DefaultFramesPlacement", "fpVertical");
    EXPECT_EQ(r->DefaultFramesPlacement(), fpVertical);
    EXPECT_EQ(GetEnumProp(s, "State"), "swOff");
    auto* a = new TkxSkinAnimate(Form);
    EXPECT_FALSE(a->Active());
    EXPECT_FALSE(a->Running());
    EXPECT_EQ(a->Width(), 50);
}

TEST_F(FrameStrip, AStripControlIsExactlyOneFrameAndShowsItsFrame) {
    // 160 pixels over 4 frames make a frame 40 wide, and the strip's height of 40 is the frame's
    // height.
    AddStrip<TkxDataSkinFrameGauge>(Skin, "framegauge", Rect(0, 10, 160, 50), 4);
    auto* g = NewStrip<TkxSkinFrameGauge>("framegauge", 77, 33);
    EXPECT_EQ(g->Width(), 40);
    EXPECT_EQ(g->Height(), 40);
    g->SetBounds(10, 10, 90, 15);
    EXPECT_EQ(g->Width(), 40);
    EXPECT_EQ(g->Height(), 40);
    // 0 .. 100 on 4 frames: step 33, value 70 shows frame 3.
    g->SetValue(70);
    EXPECT_EQ(g->Frame(), 3);
    PumpUntilIdle();
    const TSnapshot s = SnapshotScreen();
    // Frame 3 starts at 2 x 40 = 80, and the strip lies 10 down in the picture, hence the offsets
    // 80 and 10. Corners and middle are sampled to catch a shift or a stretch.
    for (Integer y : {0, 17, 39})
        for (Integer x : {0, 21, 39})
            EXPECT_EQ(s.ColorAt(kFormX + 10 + x, kFormY + 10 + y), CodedPixel(80 + x, 10 + y)) << x << "," << y;
}

// Outside its own paint each strip control puts its current frame into a
// device context it is given (a parent painting a child's background, a
// copy of the control): every pixel the one its window shows.
TEST_F(FrameStrip, AskedToEraseIntoADeviceContextEachPaintsItsFrameThere) {
    // The four strips share one picture as bands 20 pixels high, with frames of 20 x 20. A control
    // that reads the wrong band shows wrong colours.
    AddStrip<TkxDataSkinSwitchControl>(Skin, "switch", Rect(0, 0, 40, 20), 2);
    AddStrip<TkxDataSkinAnimateControl>(Skin, "animate", Rect(0, 20, 60, 40), 3);
    AddStrip<TkxDataSkinFrameGauge>(Skin, "framegauge", Rect(0, 40, 80, 60), 4);
    AddStrip<TkxDataSkinFrameRegulator>(Skin, "frameregulator", Rect(0, 60, 100, 80), 5);
    auto* sw = NewStrip<TkxSkinSwitch>("switch");
    sw->SetState(swOn);
    auto* an = NewStrip<TkxSkinAnimate>("animate");
    auto* ga = NewStrip<TkxSkinFrameGauge>("framegauge");
    ga->SetValue(70);
    auto* re = NewStrip<TkxSkinFrameRegulator>("frameregulator");
    re->SetValue(100);
    Integer x = 10;
    // NewStrip puts the controls on the same spot; they are spread out so that none covers another
    // when the screen is read.
    for (TkxFrameSkinControl* c : std::initializer_list<TkxFrameSkinControl*>{sw, an, ga, re}) {
        c->SetLeft(x);
        x += c->Width() + 5;
    }
    Advance(2000);
    PumpUntilIdle();
    for (TkxFrameSkinControl* c : std::initializer_list<TkxFrameSkinControl*>{sw, an, ga, re}) {
        SCOPED_TRACE(c->ClassName());
        TBitmap copy;
        copy.SetPixelFormat(pf32bit);
        copy.SetSize(c->Width(), c->Height());
        // A green ground makes a pixel that the erase leaves untouched stand out in the comparison
        // below.
        copy.Canvas()->Brush()->SetColor(TColor(0x00FF00));
        copy.Canvas()->FillRect(Rect(0, 0, copy.Width(), copy.Height()));
        EXPECT_EQ(SendMessage(c->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(copy.Canvas()->Handle()), 0), 1);
        auto pixel = [&](Integer px, Integer py) {
            // A 32-bit bitmap keeps red in bits 16 to 23 and blue in the lowest byte, while
            // COLORREF has them the other way round, so the channels are taken apart and put
            // together again.
            const uint32_t p = static_cast<uint32_t*>(copy.ScanLine(py))[px];
            return COLORREF(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        };
        // The frame shown comes from the strip at the control's frame.
        const Integer fw = c->FrameW;
        EXPECT_EQ(pixel(0, 0), CodedPixel(c->SkinRect.Left + (c->Frame() - 1) * fw, c->SkinRect.Top));
        Integer differ = 0;
        // Compares the copy with the window over the whole frame; the count is reported once
        // instead of one failure per pixel.
        for (Integer py = 0; py < copy.Height(); ++py)
            for (Integer px = 0; px < copy.Width(); ++px) differ += pixel(px, py) != At(c, px, py);
        EXPECT_EQ(differ, 0);
    }
    // Without a device context nothing is drawn and the erase is still done.
    EXPECT_EQ(SendMessage(ga->Handle(), WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(FrameStrip, VerticalStripsStepDown) {
    AddStrip<TkxDataSkinFrameGauge>(Skin, "framegauge", Rect(5, 0, 25, 80), 4, fpVertical);
    auto* g = NewStrip<TkxSkinFrameGauge>("framegauge");
    EXPECT_EQ(g->Width(), 20);
    EXPECT_EQ(g->Height(), 20);
    g->SetValue(100);
    EXPECT_EQ(g->Frame(), 4);
    PumpUntilIdle();
    // The fourth frame starts 3 x 20 = 60 down, and the strip starts at x 5, so pixel (3, 4) comes
    // from (8, 64).
    EXPECT_EQ(At(g, 3, 4), CodedPixel(8, 64));
}

TEST_F(FrameStrip, AFramePastThePictureReadsNothingOutsideIt) {
    // Four 80-pixel frames, of which the picture holds two and a half.
    AddStrip<TkxDataSkinFrameGauge>(Skin, "framegauge", Rect(0, 0, 320, 20), 4);
    auto* g = NewStrip<TkxSkinFrameGauge>("framegauge");
    g->SetValue(70);
    EXPECT_EQ(g->Frame(), 3);
    PumpUntilIdle();
    EXPECT_EQ(At(g, 10, 5), CodedPixel(170, 5));
    g->SetValue(100);
    PumpUntilIdle();
    EXPECT_EQ(g->Frame(), 4);
    // Frame 4 would start at x 240, beyond the 200-pixel picture. Nothing is copied and the white
    // form stays visible.
    EXPECT_EQ(At(g, 10, 5), RGB(255, 255, 255));
}

TEST_F(FrameStrip, WithoutAStripAPlainFramedBoxAndNoStateMachine) {
    auto* s = new TkxSkinSwitch(Form);
    Place(s, 10, 10, 30, 20);
    EXPECT_EQ(s->Width(), 30);
    s->SetState(swOn);
    // With no frames to walk through there is no timer to start: the state is taken at once and
    // the frame stays at 1.
    EXPECT_FALSE(s->Animating());
    EXPECT_EQ(s->Frame(), 1);
    PumpUntilIdle();
    EXPECT_EQ(At(s, 0, 0), Rgb(clBtnShadow));
    EXPECT_EQ(At(s, 29, 19), Rgb(clBtnShadow));
    EXPECT_EQ(At(s, 5, 5), Rgb(clBtnFace));
}

TEST_F(FrameStrip, AnOwnPictureIsCutIntoFrames) {
    auto* r = new TkxSkinFrameRegulator(Form);
    Place(r, 10, 10, 60, 60);
    // 90 pixels cut into 3 frames give 30 x 30. The picture is held here to the end of the test,
    // so it outlives the paint below.
    auto own = CodedPicture(90, 30);
    r->SetDefaultFramesCount(0);
    // A count of 0 is raised to 1, which keeps the division of the picture width by the count
    // valid.
    EXPECT_EQ(r->DefaultFramesCount(), 1);
    r->SetDefaultFramesCount(3);
    r->SetDefaultImage(own.get());
    EXPECT_EQ(r->Width(), 30);
    EXPECT_EQ(r->Height(), 30);
    r->SetValue(100);
    EXPECT_EQ(r->Frame(), 3);
    PumpUntilIdle();
    EXPECT_EQ(At(r, 4, 7), CodedPixel(64, 7));
}

TEST_F(FrameStrip, SwitchJumpsOnATwoFrameStripAndWalksALongerOne) {
    AddStrip<TkxDataSkinSwitchControl>(Skin, "switch", Rect(0, 0, 40, 20), 2);
    AddStrip<TkxDataSkinSwitchControl>(Skin, "longswitch", Rect(0, 20, 100, 40), 5);
    int changes = 0;
    auto* two = NewStrip<TkxSkinSwitch>("switch");
    two->OnChange = [&](TObject*) { ++changes; };
    ClickAt(two, 5, 5);
    EXPECT_EQ(two->State(), swOn);
    EXPECT_EQ(two->Frame(), 2);
    EXPECT_EQ(changes, 1);
    // Setting the same state still reports it.
    two->SetState(swOn);
    EXPECT_EQ(changes, 2);

    auto* five = NewStrip<TkxSkinSwitch>("longswitch");
    five->SetLeft(80);
    five->SetState(swOn);
    EXPECT_TRUE(five->Animating());
    // The walk starts on frame 1 and moves one frame per 50 ms interval, so four intervals lead to
    // frame 5, where the timer stops.
    for (Integer want = 2; want <= 5; ++want) {
        Advance(50);
        PumpUntilIdle();
        EXPECT_EQ(five->Frame(), want);
    }
    EXPECT_FALSE(five->Animating());
    five->SetState(swOff);
    // Six intervals are more than the four steps back to frame 1; the surplus shows that the walk
    // stops there.
    Advance(50 * 6);
    PumpUntilIdle();
    EXPECT_EQ(five->Frame(), 1);
    EXPECT_FALSE(five->Animating());
}

TEST_F(FrameStrip, AnimationInButtonModeRunsForwardWhileHoveredAndBackAfter) {
    AddStrip<TkxDataSkinAnimateControl>(Skin, "animate", Rect(0, 0, 160, 40), 4);
    auto* a = NewStrip<TkxSkinAnimate>("animate");
    a->SetButtonMode(true);
    int starts = 0, stops = 0;
    a->OnStart = [&](TObject*) { ++starts; };
    a->OnStop = [&](TObject*) { ++stops; };
    MoveTo(a, 20, 20);
    PumpUntilIdle();
    EXPECT_EQ(starts, 1);
    Advance(50 * 6);
    PumpUntilIdle();
    EXPECT_EQ(a->Frame(), 4);
    // Reaching the last frame does not end the run while the mouse stays over the control, so no
    // stop has been reported up to here.
    EXPECT_TRUE(a->Running());
    Away();
    PumpUntilIdle();
    // Leaving counts as a second start, now backward. The single stop comes when that run arrives
    // at frame 1.
    EXPECT_EQ(starts, 2);
    Advance(50 * 6);
    PumpUntilIdle();
    EXPECT_EQ(a->Frame(), 1);
    EXPECT_FALSE(a->Running());
    EXPECT_EQ(stops, 1);
}

TEST_F(FrameStrip, OneShotAnimationStaysOnItsLastFrameAndACyclicOneWraps) {
    AddStrip<TkxDataSkinAnimateControl>(Skin, "animate", Rect(0, 0, 120, 40), 3);
    auto* a = NewStrip<TkxSkinAnimate>("animate");
    int stops = 0;
    a->OnStop = [&](TObject*) { ++stops; };
    a->SetActive(true);
    // Eight intervals for three frames: without cycle mode the animation holds the last frame,
    // stays running and reports its stop when it is switched off.
    Advance(50 * 8);
    PumpUntilIdle();
    EXPECT_EQ(a->Frame(), 3);
    EXPECT_TRUE(a->Running());
    EXPECT_EQ(stops, 0);
    a->SetActive(false);
    EXPECT_EQ(stops, 1);

    a->SetCycleMode(true);
    a->SetActive(true);
    std::vector<Integer> seen;
    for (int i = 0; i < 4; ++i) {
        Advance(50);
        PumpUntilIdle();
        seen.push_back(a->Frame());
    }
    // The first interval after the start shows frame 1, not 2, and after frame 3 the count wraps
    // to 1.
    EXPECT_EQ(seen, (std::vector<Integer>{1, 2, 3, 1}));
}

// Both keep the value inside the bounds and show the frame of it: five
// frames over 0 .. 100 step by 25. Only the regulator tells of changes.
template <class Control>
void CheckValueInsideTheBounds(Control* c, const int* changes) {
    SCOPED_TRACE(typeid(Control).name());
    // 50 is the value already held, and the other two lie just outside the bounds. None of them
    // may change the value or report a change.
    for (Integer v : {50, -1, 101}) {
        c->SetValue(v);
        EXPECT_EQ(c->Value(), 50);
    }
    EXPECT_EQ(*changes, 0);
    c->SetValue(100);
    EXPECT_EQ(c->Frame(), 5);
    c->SetValue(25);
    EXPECT_EQ(c->Frame(), 2);
    // A new bound pulls the value in, on either side.
    c->SetMaxValue(20);
    EXPECT_EQ(c->Value(), 20);
    // The new minimum of 30 lies above the maximum of 20. The bounds are not adjusted to each
    // other, and the value follows the bound set last.
    c->SetMinValue(30);
    EXPECT_EQ(c->Value(), 30);
    EXPECT_EQ(c->MinValue(), 30);
    EXPECT_EQ(c->MaxValue(), 20);
}

TEST_F(FrameStrip, GaugeAndRegulatorIgnoreValuesOutsideOrEqual) {
    AddStrip<TkxDataSkinFrameRegulator>(Skin, "frameregulator", Rect(0, 0, 200, 40), 5);
    AddStrip<TkxDataSkinFrameGauge>(Skin, "framegauge", Rect(0, 40, 200, 80), 5);
    int regulated = 0, gauged = 0;
    auto* r = NewStrip<TkxSkinFrameRegulator>("frameregulator");
    r->OnChange = [&](TObject*) { ++regulated; };
    CheckValueInsideTheBounds(r, &regulated);
    // The two values taken through SetValue.
    EXPECT_EQ(regulated, 2);
    auto* g = NewStrip<TkxSkinFrameGauge>("framegauge");
    CheckValueInsideTheBounds(g, &gauged);
}

class RoundRegulator : public FrameStrip {
protected:
    void SetUp() override {
        FrameStrip::SetUp();
        // Five 40 x 40 frames: steps of 90 degrees and 25 values.
        AddStrip<TkxDataSkinFrameRegulator>(Skin, "frameregulator", Rect(0, 0, 200, 40), 5);
        R = NewStrip<TkxSkinFrameRegulator>("frameregulator");
        ASSERT_EQ(R->Width(), 40);
    }
    // Presses at the first point, visits the others in order and releases at the last. The path
    // must hold at least one point, since the first is read without a check.
    void Drag(std::initializer_list<TPoint> Path) {
        auto p = Path.begin();
        MoveTo(R, p->X, p->Y);
        Press();
        for (++p; p != Path.end(); ++p) MoveTo(R, p->X, p->Y);
        Release();
        PumpUntilIdle();
    }
    TkxSkinFrameRegulator* R = nullptr;
};

TEST_F(RoundRegulator, TurningStepsByOneStepPerMove) {
    // From below the centre to the left (90 degrees) and on to above.
    Drag({Point(20, 35), Point(5, 20), Point(20, 5)});
    // The angles run 0, 90, 180, so each move is one full step: 50, 75, 100. Value 100 is frame 5.
    EXPECT_EQ(R->Value(), 100);
    EXPECT_EQ(R->Frame(), 5);
    // Straight from above to below: 180 degrees in one move, one step.
    Drag({Point(20, 5), Point(20, 35)});
    EXPECT_EQ(R->Value(), 75);
    // Less than a step does nothing.
    Drag({Point(20, 35), Point(8, 30)});
    // (8, 30) lies about 50 degrees from straight below, short of the 90 a step needs.
    EXPECT_EQ(R->Value(), 75);
}

TEST_F(RoundRegulator, CrossingTheSeamBelowKeepsTheDirection) {
    // From the right (270) clockwise past straight below (357, then 4).
    Drag({Point(35, 20), Point(21, 39), Point(19, 39)});
    // From 270 to 357 is 87 degrees, just under a step. The next move drops the raw angle to 4,
    // yet it has to count as turning on clockwise: one step up, 50 to 75.
    EXPECT_EQ(R->Value(), 75);
    // And back the other way.
    Drag({Point(19, 39), Point(21, 39)});
    // Here the raw angle jumps up from 4 to 357, which must still be taken as turning back, one
    // step down.
    EXPECT_EQ(R->Value(), 50);
}

TEST_F(RoundRegulator, APressAtTheCentreChangesNothing) {
    // The press has no angle to start from, so the first move that has one, straight below, must
    // not be taken for a turn.
    Drag({Point(20, 20), Point(20, 20), Point(20, 21)});
    EXPECT_EQ(R->Value(), 50);
}

TEST_F(FrameStrip, LinearRegulatorFollowsItsAxisOneStepAtATime) {
    auto* rec = AddStrip<TkxDataSkinFrameRegulator>(Skin, "frameregulator", Rect(0, 0, 200, 40), 5);
    // Set before the control is built, because the control copies the kind when it takes the skin.
    rec->Kind = rkVertical;
    auto* r = NewStrip<TkxSkinFrameRegulator>("frameregulator");
    EXPECT_EQ(r->Kind, rkVertical);
    // Frame height 40 over 4 steps: 10 pixels a step; upward grows.
    MoveTo(r, 20, 35);
    Press();
    MoveTo(r, 20, 5);
    // The move covers 30 pixels, three steps' worth, but one move changes the value by one step:
    // 50 to 75.
    EXPECT_EQ(r->Value(), 75);
    MoveTo(r, 20, 4);
    // One more pixel does nothing, which shows that the distance is counted from the last step's
    // position; from the press at 35 it would be 31 pixels.
    EXPECT_EQ(r->Value(), 75);
    MoveTo(r, 20, 30);
    EXPECT_EQ(r->Value(), 50);
    Release();
}

TEST_F(FrameStrip, ReSkinnedBetweenTwoSkinsTakesTheNewStrip) {
    AddStrip<TkxDataSkinSwitchControl>(Skin, "switch", Rect(0, 0, 200, 40), 5);
    auto* s = NewStrip<TkxSkinSwitch>("switch");
    s->SetState(swOn);
    Advance(50 * 6);
    PumpUntilIdle();
    EXPECT_EQ(s->Frame(), 5);

    auto* other = new TkxSkinData(Form);
    other->FActivePictures.push_back(CodedPicture(kPicW, kPicH));
    other->Empty = false;
    // 90 pixels over 3 frames give 30 x 30. The switch is on, so it goes straight to the new
    // strip's last frame, at (60, 40), without walking there.
    AddStrip<TkxDataSkinSwitchControl>(other, "switch", Rect(0, 40, 90, 70), 3);
    s->SetSkinData(other);
    EXPECT_EQ(s->Width(), 30);
    EXPECT_EQ(s->Height(), 30);
    EXPECT_EQ(s->Frame(), 3);
    PumpUntilIdle();
    EXPECT_EQ(At(s, 2, 2), CodedPixel(62, 42));
    s->SetSkinData(Skin);
    EXPECT_EQ(s->Width(), 40);
    EXPECT_EQ(s->Frame(), 5);
}

TEST_F(FrameStrip, TheMaskCutsTheWindowRegion) {
    // This becomes picture 1, the index handed to the strip as its mask. It has the size of one
    // frame and leaves a border of 5 pixels out of the window.
    Skin->FActivePictures.push_back(MaskPicture(40, 40, Rect(5, 5, 35, 35)));
    AddStrip<TkxDataSkinFrameGauge>(Skin, "framegauge", Rect(0, 0, 160, 40), 4, fpHorizontal, 1);
    auto* g = NewStrip<TkxSkinFrameGauge>("framegauge");
    PumpUntilIdle();
    EXPECT_EQ(At(g, 2, 2), RGB(255, 255, 255)); // the form shows through
    // The starting value 50 is frame 2 of 4 (step 33), so the picture is read from x 40 on.
    EXPECT_EQ(At(g, 10, 10), CodedPixel(40 + 10, 10));
}

// The skin gone, a strip control without a picture of its own has the size
// it was last asked for, in the skin too, as one never skinned has it, and
// a skin again sizes it to the frame: the plain framed box of that size.
TEST_F(FrameStrip, WithoutTheSkinEachTakesBackTheSizeItWasAskedFor) {
    // The record is added by a function of its own, apart from building the control, because
    // clearing the skin drops the record and the same control needs it a second time.
    struct TCase {
        const char* Name;
        std::function<void()> AddRecord;
        std::function<TkxFrameSkinControl*()> Make;
        TSize Frame;
    } cases[] = {
        {"switch", [&] { AddStrip<TkxDataSkinSwitchControl>(Skin, "switch", Rect(0, 0, 40, 20), 2); },
         [&] { return NewStrip<TkxSkinSwitch>("switch"); }, {20, 20}},
        {"animation", [&] { AddStrip<TkxDataSkinAnimateControl>(Skin, "animate", Rect(0, 20, 60, 40), 3); },
         [&] { return NewStrip<TkxSkinAnimate>("animate"); }, {20, 20}},
        {"gauge", [&] { AddStrip<TkxDataSkinFrameGauge>(Skin, "framegauge", Rect(0, 0, 40, 80), 2, fpVertical); },
         [&] { return NewStrip<TkxSkinFrameGauge>("framegauge"); }, {40, 40}},
        {"regulator",
         [&] { AddStrip<TkxDataSkinFrameRegulator>(Skin, "frameregulator", Rect(0, 0, 150, 30), 5); },
         [&] { return NewStrip<TkxSkinFrameRegulator>("frameregulator"); }, {30, 30}},
    };
    // Checks the box pixel by pixel: a one-pixel edge in the shadow colour around the face colour.
    // A failed ASSERT leaves this lambda alone, and the test goes on with its next step.
    auto plainBox = [&](const char* Step, TControl* c, Integer w, Integer h) {
        SCOPED_TRACE(Step);
        ASSERT_EQ(c->Width(), w);
        ASSERT_EQ(c->Height(), h);
        PumpUntilIdle();
        const TSnapshot s = SnapshotScreen();
        for (Integer y = 0; y < h; ++y)
            for (Integer x = 0; x < w; ++x) {
                const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                ASSERT_EQ(s.ColorAt(kFormX + c->Left() + x, kFormY + c->Top() + y),
                          Rgb(edge ? clBtnShadow : clBtnFace))
                    << x << "," << y;
            }
    };
    auto picture = [&] {
        Skin->FActivePictures.push_back(CodedPicture(kPicW, kPicH));
        Skin->Empty = false;
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        k.AddRecord();
        TkxFrameSkinControl* c = k.Make();
        EXPECT_EQ(c->Width(), k.Frame.cx);
        EXPECT_EQ(c->Height(), k.Frame.cy);
        // Asked in the skin: the frame still, but the size is kept.
        c->SetBounds(10, 10, 70, 50);
        // The asked size of 70 x 50 is not visible now; it has to be remembered until the skin is
        // gone.
        EXPECT_EQ(c->Width(), k.Frame.cx);
        // What a form's skinner does for each of its controls on a skin change.
        Skin->ClearSkin();
        c->ChangeSkinData();
        plainBox("the skin cleared", c, 70, 50);
        // A skin again, and none again: the skin's sizing asked nothing.
        picture();
        k.AddRecord();
        // The control shrinks to the frame again. If that resize were stored as the asked size,
        // the box after the next step would be the frame's size instead of 70 x 50.
        c->ChangeSkinData();
        EXPECT_EQ(c->Width(), k.Frame.cx);
        EXPECT_EQ(c->Height(), k.Frame.cy);
        c->SetSkinData(nullptr);
        plainBox("the skin taken away", c, 70, 50);
        // The control goes before the skin is emptied and refilled, so the next case starts with a
        // picture and no records.
        delete c;
        Skin->ClearSkin();
        picture();
    }
}

} // namespace
} // namespace kx::test
