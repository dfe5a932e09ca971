// The value-holding frame objects and the animated object on a skinned
// frame, and the skinner's by-name interface to them: values to thumb
// places, frames and fills in tables, the pixels each paints, drags through
// the input pipeline, and the animation's frames on the manual clock.
#include <gtest/gtest.h>

#include <vector>

#include "forms/NorvaneFrameObjects.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

constexpr COLORREF kFrameFace = RGB(200, 210, 220); // the small skin's frame picture
// Each colour marks one area of the additional picture, so a pixel on screen tells which area it
// was copied from. They must stay distinct from one another and from the frame face, or a wrong
// source rectangle could still pass. kKey is the colour left out when the thumb is copied.
constexpr COLORREF kFill = RGB(0, 160, 0), kKey = RGB(255, 0, 255), kThumb = RGB(200, 0, 0),
                   kHeld = RGB(0, 0, 200), kHot = RGB(250, 250, 120);
// Frame k (1-based) of the strip at (0, 20), frames of 10 x 10 side by side.
COLORREF FrameColor(Integer K) { return RGB(K * 40, 0, 255 - K * 40); }
// The bit font's cells of 8 x 8 at (60, 0): "AB" on the first row, "C" below.
constexpr COLORREF kSymA = RGB(255, 255, 0), kSymB = RGB(0, 255, 255), kSymC = RGB(255, 128, 0);

// Shared ground for the tests: a 160 x 125 form with a skinner on it, one additional picture, and
// helpers that add objects from records and read pixels back. A test fills a record, calls Add,
// usually repaints the frame once, then sets values and compares the screen or the object's
// fields.
class ValueObjects : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        F = NewForm(Rect(100, 100, 260, 225));
        N = new TkxNorvane(F);
        PumpUntilIdle();
        // The additional picture: a filled track, thumbs, a frame strip and
        // a bit font.
        auto p = std::make_unique<TBitmap>();
        p->SetPixelFormat(pf24bit);
        p->SetSize(100, 40);
        // Holds p by reference, so it can be used only until the picture is moved into the skin
        // data below.
        auto fill = [&](TRect R, COLORREF C) {
            p->Canvas()->Brush()->SetColor(TColor(C));
            p->Canvas()->FillRect(R);
        };
        // A background colour that no test expects: a copy taken from outside the painted areas
        // shows up as a mismatch.
        fill(Rect(0, 0, 100, 40), RGB(1, 2, 3));
        fill(Rect(0, 0, 40, 10), kFill);
        fill(Rect(40, 0, 50, 10), kKey);
        // The 6 x 6 thumb sits in a 10 x 10 cell of the key colour, which leaves a ring two pixels
        // wide. With the key in force the ring must let the track show through.
        fill(Rect(42, 2, 48, 8), kThumb);
        // The held thumb's cell is filled to its edges and has no key colour, so it covers all 10
        // x 10 pixels wherever it is drawn.
        fill(Rect(50, 0, 60, 10), kHeld);
        fill(Rect(0, 10, 40, 20), kHot);
        // Frame 1 starts at x = 0 and frame 5 at x = 40, so the strip is the rectangle (0, 20, 50,
        // 30) that the frame objects and the animation name as their active image.
        for (Integer k = 1; k <= 5; ++k) fill(Bounds(10 * (k - 1), 20, 10, 10), FrameColor(k));
        fill(Bounds(60, 0, 8, 8), kSymA);
        fill(Bounds(68, 0, 8, 8), kSymB);
        fill(Bounds(60, 8, 8, 8), kSymC);
        // The skin data takes the picture over before the skinner is given that data. Add points
        // its records at picture 0, which has to be this one.
        Small.SD->FActivePictures.push_back(std::move(p));
        // The skinner gets a bare pointer; the skin data still belongs to Small, a member of the
        // fixture, and so lives until after TearDown.
        N->SetSkinData(Small.SD.get());
        PumpUntilIdle();
    }
    // The objects go before the records the tests made them from.
    void TearDown() override {
        N->ObjectList.clear();
        NorvaneFixture::TearDown();
    }
    // Makes an object of class T from the record, hands it to the skinner's list and returns a
    // bare pointer that is good until the list is cleared. The record is changed on the way: its
    // picture index becomes 0. Objects keep the order of the calls, which is also the order of
    // their indexes.
    template <class T, class D>
    T* Add(D& Data) {
        Data.ActivePictureIndex = 0;
        auto o = std::make_unique<T>(N, &Data);
        T* raw = o.get();
        N->ObjectList.push_back(std::move(o));
        // ObjectRect is worked out here, after the object is in the list; Row, At and Screen all
        // depend on it.
        N->CalcAllRealObjectRect();
        return raw;
    }
    // Paints the whole frame at once. RDW_FRAME has an effect only together with RDW_INVALIDATE,
    // and RDW_UPDATENOW sends the paint messages before RedrawWindow returns, so pixels can be
    // read right after this.
    void RepaintFrame() {
        RedrawWindow(F->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpUntilIdle();
    }
    // The object's row Y (object coordinates) as the screen shows it.
    std::vector<COLORREF> Row(const TkxActiveSkinObject* O, Integer Y) {
        // One snapshot serves the whole row, so its pixels all come from the same moment.
        // ObjectRect counts from the window's corner, not the client area's, and the snapshot is
        // indexed the same way.
        TSnapshot shot = SnapshotWindow(F->WindowHandle());
        std::vector<COLORREF> r;
        for (Integer x = O->ObjectRect.Left; x < O->ObjectRect.Right; ++x) r.push_back(shot.ColorAt(x, O->ObjectRect.Top + Y));
        return r;
    }
    COLORREF At(const TkxActiveSkinObject* O, Integer X, Integer Y) {
        return SnapshotWindow(F->WindowHandle()).ColorAt(O->ObjectRect.Left + X, O->ObjectRect.Top + Y);
    }
    // Turns object coordinates into the screen coordinates that Move and Click take, by adding the
    // form's position and the object's place in the window.
    TPoint Screen(const TkxActiveSkinObject* O, Integer X, Integer Y) const {
        return {F->Left() + O->ObjectRect.Left + X, F->Top() + O->ObjectRect.Top + Y};
    }
    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TSmallSkin Small;
};

// A track 40 x 10 in size whose thumb centre runs from x = 5 to x = 37. These 32 pixels are a
// power of two, so with a maximum of 64 or 16 many values fall exactly on half a pixel or half a
// value, which is where the rounding shows.
void HorizontalTrack(TkxDataSkinTrackBar& d, Integer Max) {
    d.SkinRect = Rect(22, 2, 62, 12);
    d.ActiveSkinRect = Rect(0, 0, 40, 10);
    d.ButtonRect = Rect(40, 0, 50, 10);
    d.ActiveButtonRect = Rect(50, 0, 60, 10);
    d.BeginPoint = Point(5, 5);
    d.EndPoint = Point(37, 5);
    d.MinValue = 0;
    d.MaxValue = Max;
    d.ButtonTransparent = true;
    d.ButtonTransparentColor = TColor(kKey);
}

// ---- track bar ----

TEST_F(ValueObjects, TrackBarValuesAndThumbPlacesFollowEachOtherWithHalvesToEven) {
    // 32 pixels for 0..64: a value moves the thumb half a pixel.
    TkxDataSkinTrackBar h("volume");
    HorizontalTrack(h, 64);
    auto* t = Add<TkxSkinTrackBarObject>(h);
    EXPECT_EQ(t->TrackKind, tkHorizontal);
    EXPECT_EQ(t->FButtonPos, Point(5, 5));
    const struct {
        Integer Value, Kept, X;
    } values[] = {{1, 1, 5}, {3, 3, 7}, {5, 5, 7}, {7, 7, 9}, {32, 32, 21}, {64, 64, 37}, {99, 64, 37}, {-3, 0, 5}};
    // The offset is Value * 32 / 64, rounded with halves to the even side: 1 gives 0.5 and so 0, 3
    // gives 1.5 and so 2, 5 gives 2.5 and so 2, 7 gives 3.5 and so 4. Adding the start at 5 gives
    // the X column. 99 and -3 are first brought into the range.
    for (const auto& v : values) {
        t->SimplySetValue(v.Value);
        EXPECT_EQ(t->FValue, v.Kept) << v.Value;
        EXPECT_EQ(t->FButtonPos, Point(v.X, 5)) << v.Value;
    }
    // 32 pixels for 0..16: a pixel is half a value.
    TkxDataSkinTrackBar h16("volume");
    HorizontalTrack(h16, 16);
    auto* t15 = Add<TkxSkinTrackBarObject>(h16);
    const struct {
        Integer X, Value;
    } places[] = {{6, 0}, {8, 2}, {10, 2}, {12, 4}, {37, 16}, {5, 0}};
    // The other way round the value is (X - 5) * 16 / 32: X = 6 gives 0.5 and so 0, 8 gives 1.5
    // and so 2, 10 gives 2.5 and so 2. The thumb was placed by hand, and the value follows it.
    for (const auto& p : places) {
        t15->SetButtonPos(Point(p.X, 5));
        EXPECT_EQ(t15->FValue, p.Value) << p.X;
    }

    // Upright: the minimum at the bottom (BeginPoint), the maximum on top.
    TkxDataSkinTrackBar v("level");
    v.SkinRect = Rect(22, 2, 32, 22);
    v.ButtonRect = Rect(40, 0, 50, 10);
    v.BeginPoint = Point(5, 15);
    v.EndPoint = Point(5, 5);
    v.MaxValue = 20;
    auto* tv = Add<TkxSkinTrackBarObject>(v);
    EXPECT_EQ(tv->TrackKind, tkVertical);
    EXPECT_EQ(tv->FButtonPos, Point(5, 15));
    tv->SimplySetValue(20);
    EXPECT_EQ(tv->FButtonPos, Point(5, 5));
    tv->SimplySetValue(5);
    EXPECT_EQ(tv->FButtonPos, Point(5, 13)); // 5 + round(7.5) = 5 + 8
    // One pixel above the bottom is a tenth of the track, and a tenth of 0..20 is 2.
    tv->SetButtonPos(Point(5, 14));
    EXPECT_EQ(tv->FValue, 2);

    // Equal spans in x and y make an upright track; a range of nothing and
    // a track of no length keep the minimum instead of dividing by zero.
    TkxDataSkinTrackBar sq("square");
    sq.BeginPoint = Point(0, 10);
    sq.EndPoint = Point(10, 0);
    // With both ends of the range at 7, the requested 9 is held to 7 and the thumb's place must be
    // found without dividing by the range.
    sq.MinValue = sq.MaxValue = 7;
    auto* ts = Add<TkxSkinTrackBarObject>(sq);
    EXPECT_EQ(ts->TrackKind, tkVertical);
    ts->SimplySetValue(9);
    EXPECT_EQ(ts->FValue, 7);
    TkxDataSkinTrackBar dot("dot");
    // Both ends on one point give a track length of 0, the divisor when a place is turned into a
    // value.
    dot.BeginPoint = dot.EndPoint = Point(4, 4);
    dot.MaxValue = 10;
    auto* td = Add<TkxSkinTrackBarObject>(dot);
    td->SetButtonPos(Point(4, 5));
    EXPECT_EQ(td->FValue, 0);
}

TEST_F(ValueObjects, TrackBarReportsEveryQuietSetButOnlyChangesThroughTheSkinner) {
    TkxDataSkinTrackBar h("volume");
    HorizontalTrack(h, 64);
    auto* t = Add<TkxSkinTrackBarObject>(h);
    std::vector<std::pair<String, Integer>> events;
    N->OnTrackBarChangeValueEvent = [&](const String& Name, Integer V) { events.emplace_back(Name, V); };
    N->TrackBarSetValue("volume", 20);
    N->TrackBarSetValue("volume", 20);
    // Setting 20 twice by name gives one event, because the second call finds the value unchanged.
    EXPECT_EQ(events, (std::vector<std::pair<String, Integer>>{{"volume", 20}}));
    EXPECT_EQ(N->TrackBarGetValue("volume"), 20);
    // The object's own quiet setter reports even a value it already holds, so the count goes up to
    // two. A handler must be ready for repeated values from this path.
    t->SimplySetValue(20);
    EXPECT_EQ(events.size(), 2u);
    // Another name, another case, or another class changes nothing.
    N->TrackBarSetValue("Volume", 40);
    EXPECT_EQ(t->FValue, 20);
    EXPECT_EQ(N->TrackBarGetValue("Volume"), 0);
}

TEST_F(ValueObjects, TrackBarPaintsTheFilledPartLeftOfTheThumbAndKeysTheThumbsRing) {
    TkxDataSkinTrackBar h("volume");
    HorizontalTrack(h, 64);
    auto* t = Add<TkxSkinTrackBarObject>(h);
    RepaintFrame();
    N->TrackBarSetValue("volume", 32); // thumb centre at x = 21, image at (16, 0, 26, 10)
    // The ring row shows what lies under the thumb: filled left of x 21.
    std::vector<COLORREF> ring(40, kFrameFace), middle(40, kFrameFace);
    // Both rows start out filled up to the thumb's centre; the next loop then lays the thumb's six
    // solid columns over the middle row only. Its image starts at 16 and the solid part two pixels
    // further in, hence 18 to 23.
    for (Integer x = 0; x < 21; ++x) ring[x] = middle[x] = kFill;
    for (Integer x = 18; x < 24; ++x) middle[x] = kThumb;
    EXPECT_EQ(Row(t, 1), ring);
    EXPECT_EQ(Row(t, 5), middle);
    // While dragged, the held thumb's image, copied whole (it has no key).
    t->MoveActive = true;
    N->DrawSkinObject(t);
    std::vector<COLORREF> held = ring;
    for (Integer x = 16; x < 26; ++x) held[x] = kHeld;
    EXPECT_EQ(Row(t, 1), held);
}

TEST_F(ValueObjects, DraggingTheThumbStopsAtItsLastPlaceInsideAndAClickOnTheTrackMovesItWhenAsked) {
    TkxDataSkinTrackBar h("volume");
    HorizontalTrack(h, 64);
    auto* t = Add<TkxSkinTrackBarObject>(h);
    RepaintFrame();
    std::vector<TPoint> downs;
    N->OnMouseDownEvent = [&](const String&, Integer X, Integer Y, TRect, TMouseButton) { downs.push_back({X, Y}); };
    // Steps of 7 from the thumb's centre at 5: 12, 19, 26, 33, then 40 would
    // leave the track and is dropped.
    Move(Screen(t, 5, 5).X, Screen(t, 5, 5).Y);
    PumpUntilIdle();
    Press();
    PumpUntilIdle();
    EXPECT_TRUE(t->MoveActive);
    // The last two steps aim at 40 and 47, both past the end at 37. The thumb is not pulled to the
    // end but stays at 33, the last place that was accepted.
    for (Integer i = 1; i <= 6; ++i) {
        Move(Screen(t, 5 + 7 * i, 5).X, Screen(t, 5 + 7 * i, 5).Y);
        PumpUntilIdle();
    }
    EXPECT_EQ(t->FButtonPos, Point(33, 5));
    // (33 - 5) * 64 / 32 = 56.
    EXPECT_EQ(t->FValue, 56);
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(t->MoveActive);
    EXPECT_EQ(downs.size(), 1u);

    // A click on the track: only the event, unless the record asks for the
    // thumb to come there.
    const TPoint on = Screen(t, 10, 5);
    Click(on.X, on.Y);
    PumpUntilIdle();
    EXPECT_EQ(t->FValue, 56);
    EXPECT_EQ(downs.size(), 2u);
    // Set on the object itself, after the first click has shown the behaviour without it. The same
    // click now moves the thumb to x = 10, and the value becomes (10 - 5) * 2 = 10.
    t->MouseDownChangeValue = true;
    Click(on.X, on.Y);
    PumpUntilIdle();
    EXPECT_EQ(t->FButtonPos, Point(10, 5));
    EXPECT_EQ(t->FValue, 10);
}

// ---- switch ----

TEST_F(ValueObjects, ASwitchTogglesOnEachClickAndShowsItsStateNotTheHover) {
    TkxDataSkinSwitch d("power");
    d.SkinRect = Rect(22, 2, 62, 12);
    d.ActiveSkinRect = Rect(0, 0, 40, 10);
    auto* s = Add<TkxSkinSwitchObject>(d);
    RepaintFrame();
    std::vector<TSwitchState> states;
    N->OnSwitchChangeStateEvent = [&](const String&, TSwitchState S) { states.push_back(S); };
    const TPoint mid = Screen(s, 20, 5);
    Move(mid.X, mid.Y);
    PumpUntilIdle();
    // The pointer is over the switch, yet the pixel still shows the frame picture: the active
    // image stands for the on state and must not appear for a mere hover.
    EXPECT_EQ(At(s, 3, 3), kFrameFace);
    Click(mid.X, mid.Y);
    PumpUntilIdle();
    EXPECT_EQ(N->SwitchGetState("power"), swsOn);
    EXPECT_EQ(At(s, 3, 3), kFill);
    // Leaving and coming back changes nothing.
    Move(F->Left() + 60, F->Top() + 80);
    // The clock moves on before the check, so that a late effect of the pointer's leaving would be
    // seen too.
    Advance(60);
    PumpUntilIdle();
    EXPECT_EQ(At(s, 3, 3), kFill);
    // Nor does the form's activation, which drops every hover.
    SendMessage(F->WindowHandle(), WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessage(F->WindowHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
    PumpUntilIdle();
    EXPECT_EQ(At(s, 3, 3), kFill);
    Click(mid.X, mid.Y);
    PumpUntilIdle();
    EXPECT_EQ(At(s, 3, 3), kFrameFace);
    // Comparing the whole list also shows that the moves and the two activation messages reported
    // no change of state.
    EXPECT_EQ(states, (std::vector<TSwitchState>{swsOn, swsOff}));
}

TEST_F(ValueObjects, ASwitchSetOnDuringASkinChangeShowsItsOnImageAtOnceWithoutAMorph) {
    TkxDataSkinSwitch d("power");
    d.SkinRect = Rect(22, 2, 62, 12);
    d.ActiveSkinRect = Rect(0, 0, 40, 10);
    d.Morphing = true;
    auto* s = Add<TkxSkinSwitchObject>(d);
    // Without this the test would prove nothing: a switch that cannot morph would pass the timer
    // check at the end in any case.
    ASSERT_TRUE(s->EnableMorphing());
    Integer events = 0;
    N->OnSwitchChangeStateEvent = [&](const String&, TSwitchState) { ++events; };
    {
        // The guard marks a skin change for as long as it lives. The inner block ends it before
        // the repaint, so the on image is checked after the change is over.
        TInSkinChange change(N);
        N->SwitchSetState("power", swsOn);
    }
    EXPECT_EQ(events, 0);
    RepaintFrame();
    EXPECT_EQ(At(s, 3, 3), kFill);
    // A morph still under way would keep this timer running, and the pixel above could then be a
    // blend of the two images.
    EXPECT_FALSE(N->GetMorphTimer()->Enabled());
}

// ---- gauge ----

TEST_F(ValueObjects, AGaugeFillsFromTheLeftOrFromTheBottomByItsValue) {
    TkxDataSkinGauge d("cpu");
    d.SkinRect = Rect(22, 2, 54, 12);
    d.ActiveSkinRect = Rect(0, 0, 32, 10);
    d.MaxValue = 64;
    auto* g = Add<TkxSkinGaugeObject>(d);
    const struct {
        Integer Value, X;
    } fills[] = {{1, 0}, {3, 2}, {5, 2}, {7, 4}, {32, 16}, {64, 32}, {120, 32}, {-1, 0}};
    // A width of 32 for 0..64 makes half a pixel per value, rounded with halves to even as on the
    // track bar: 5 gives 2.5 and so 2, 7 gives 3.5 and so 4. Values outside the range end up at 0
    // or at the full 32.
    for (const auto& f : fills) {
        g->SimplySetValue(f.Value);
        EXPECT_EQ(g->FProgressPos, Point(f.X, 0)) << f.Value;
    }
    N->GaugeSetValue("cpu", 30); // 15 of 32 pixels
    std::vector<COLORREF> row(32, kFrameFace);
    for (Integer x = 0; x < 15; ++x) row[x] = kFill;
    EXPECT_EQ(Row(g, 4), row);

    TkxDataSkinGauge u("disk");
    u.SkinRect = Rect(22, 2, 32, 12);
    u.ActiveSkinRect = Rect(0, 0, 10, 10);
    u.MaxValue = 10;
    u.Kind = gkVertical;
    auto* gv = Add<TkxSkinGaugeObject>(u);
    N->GaugeSetValue("disk", 3);
    // An upright gauge keeps the top of its fill in Y: 3 of 10 fills the lowest three of ten rows,
    // so the fill starts at row 7.
    EXPECT_EQ(gv->FProgressPos, Point(0, 7));
    // This gauge lies over the left end of the first one, which is filled there. Finding the frame
    // picture in row 6 means the upright gauge also paints its empty part.
    EXPECT_EQ(At(gv, 4, 6), kFrameFace);
    EXPECT_EQ(At(gv, 4, 7), kFill);
    // A range of nothing keeps the gauge empty.
    TkxDataSkinGauge z("none");
    z.MinValue = z.MaxValue = 5;
    auto* gz = Add<TkxSkinGaugeObject>(z);
    gz->SimplySetValue(9);
    EXPECT_EQ(gz->FProgressPos, Point(0, 0));
}

TEST_F(ValueObjects, AnEmptyGaugeIsLeftToTheFramePaintButDrawnWhenPaintedAlone) {
    TkxDataSkinGauge d("cpu");
    d.SkinRect = Rect(22, 2, 62, 12);
    d.ActiveSkinRect = Rect(0, 0, 40, 10);
    d.MaxValue = 80;
    auto* g = Add<TkxSkinGaugeObject>(d);
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(100, 40);
    // Black appears neither in the frame picture nor in the gauge's image, so a black pixel
    // afterwards means that Draw left the spot alone.
    b.Canvas()->Brush()->SetColor(clBlack);
    b.Canvas()->FillRect(Rect(0, 0, 100, 40));
    g->Draw(b.Canvas(), false);
    EXPECT_EQ(ColorToRGB(b.Canvas()->Pixels(30, 5)), RGB(0, 0, 0));
    // With true the empty gauge paints the frame picture in its place. This is what wipes an old
    // fill when the value falls to the minimum without a repaint of the whole frame.
    g->Draw(b.Canvas(), true);
    EXPECT_EQ(ColorToRGB(b.Canvas()->Pixels(30, 5)), kFrameFace);
}

// ---- labels ----

TEST_F(ValueObjects, ALabelWritesItsTextInTheHoverColourOverItsHotImage) {
    TkxDataSkinLabel d("status");
    d.SkinRect = Rect(22, 2, 62, 22);
    // The image is 40 x 20: its upper half is the hot colour, its lower half frames 1 to 4 of the
    // strip. None of these colours passes the dark or the red test below, so the counts find text
    // pixels only.
    d.ActiveSkinRect = Rect(0, 10, 40, 30);
    d.TextValue = "Ready";
    d.FontColor = TColor(RGB(0, 0, 0));
    d.ActiveFontColor = TColor(RGB(255, 0, 0));
    d.Alignment = taLeftJustify;
    auto* l = Add<TkxSkinLabelObject>(d);
    RepaintFrame();
    // Text pixels: dark ones for the normal colour, red ones for the hover.
    auto dark = [](COLORREF C) { return GetRValue(C) < 90 && GetGValue(C) < 90 && GetBValue(C) < 90; };
    auto red = [](COLORREF C) { return GetRValue(C) > 200 && GetGValue(C) < 110 && GetBValue(C) < 110; };
    auto count = [&](auto Is, Integer& MinX, Integer& MaxX) {
        TSnapshot shot = SnapshotWindow(F->WindowHandle());
        Integer n = 0;
        // Start values outside any real column. If nothing matches, the range comes back as 1000
        // and -1, so check the returned count before relying on it.
        MinX = 1000;
        MaxX = -1;
        for (Integer y = l->ObjectRect.Top; y < l->ObjectRect.Bottom; ++y)
            for (Integer x = l->ObjectRect.Left; x < l->ObjectRect.Right; ++x)
                if (Is(shot.ColorAt(x, y))) {
                    ++n;
                    MinX = std::min(MinX, x - l->ObjectRect.Left);
                    MaxX = std::max(MaxX, x - l->ObjectRect.Left);
                }
        return n;
    };
    Integer lo = 0, hi = 0;
    EXPECT_GT(count(dark, lo, hi), 0);
    // lo belongs to the latest count, so this check has to come before the next call overwrites
    // it.
    EXPECT_LT(lo, 4);
    EXPECT_EQ(count(red, lo, hi), 0);
    const TPoint mid = Screen(l, 20, 10);
    Move(mid.X, mid.Y);
    PumpUntilIdle();
    EXPECT_EQ(count(dark, lo, hi), 0);
    EXPECT_GT(count(red, lo, hi), 0);
    EXPECT_EQ(At(l, 39, 0), kHot);
    // Right-aligned text ends at the right edge; a text set by name shows.
    l->Alignment = taRightJustify;
    N->LabelSetText("status", "Go");
    EXPECT_EQ(l->FTextValue, "Go");
    EXPECT_GT(count(red, lo, hi), 0);
    EXPECT_GT(hi, 35);
    EXPECT_GT(lo, 20);
}

TEST_F(ValueObjects, ABitLabelCopiesOneCellPerCharacterLeavesGapsAndCutsTheLastSymbol) {
    TkxDataSkinBitLabel d("clock");
    d.SkinRect = Rect(22, 2, 42, 10); // 20 wide: two whole cells and half a third
    d.ActiveSkinRect = Rect(60, 0, 76, 16);
    d.SymbolWidth = d.SymbolHeight = 8;
    // The strings describe the font's layout: the string's index is the row of cells and the
    // character's position in it the column. C is at index 1, position 0, so its cell starts 8
    // pixels below that of A.
    d.Symbols->Add("AB");
    d.Symbols->Add("C");
    d.TextValue = "CxBA";
    auto* b = Add<TkxSkinBitLabelObject>(d);
    RepaintFrame();
    std::vector<COLORREF> row(20, kFrameFace);
    // C fills columns 0 to 7. The x is not among the symbols and leaves 8 to 15 untouched, B
    // starts at 16 and is cut at the object's edge at 20, and A would start at 24 and is dropped.
    for (Integer x = 0; x < 8; ++x) row[x] = kSymC;
    for (Integer x = 16; x < 20; ++x) row[x] = kSymB;
    EXPECT_EQ(Row(b, 3), row);
    N->BitLabelSetText("clock", "AAAAAA");
    // Two whole cells and half a third fill all 20 columns; the old letters and the old gap are
    // gone.
    EXPECT_EQ(Row(b, 3), std::vector<COLORREF>(20, kSymA));
}

// ---- frame strips ----

TEST_F(ValueObjects, AFrameGaugeShowsTheFrameOfItsValueAndIgnoresValuesOutsideItsRange) {
    TkxDataSkinFrameGaugeObject d("meter");
    d.SkinRect = Rect(22, 2, 32, 12);
    d.ActiveSkinRect = Rect(0, 20, 50, 30);
    d.CountFrames = 5;
    d.MaxValue = 100;
    auto* g = Add<TkxSkinFrameGaugeObject>(d);
    RepaintFrame();
    EXPECT_EQ(g->FrameW, 10);
    EXPECT_EQ(g->FrameH, 10);
    // Steps of 25: 0..24 frame 1, 25..49 frame 2, ..., 100 frame 5.
    const struct {
        Integer Value, Frame;
    } frames[] = {{0, 1}, {24, 1}, {25, 2}, {49, 2}, {75, 4}, {99, 4}, {100, 5}};
    // Five frames have four steps between them, so a step is 100 / 4 = 25 and the frame is Value
    // div 25 + 1: 99 gives 3 + 1 = 4, and only the maximum itself reaches frame 5.
    for (const auto& f : frames) {
        N->FrameGaugeSetValue("meter", f.Value);
        EXPECT_EQ(g->CalcFrame(), f.Frame) << f.Value;
        EXPECT_EQ(At(g, 5, 5), FrameColor(f.Frame)) << f.Value;
    }
    // Unlike the track bar and the gauge, which bring such values into the range, a frame object
    // refuses them and keeps the 100 it had.
    N->FrameGaugeSetValue("meter", 101);
    N->FrameGaugeSetValue("meter", -1);
    EXPECT_EQ(g->FValue, 100);

    // 11 frames over 0..100.
    TkxDataSkinFrameGaugeObject e("eleven");
    e.ActiveSkinRect = Rect(0, 20, 55, 30);
    e.CountFrames = 11;
    e.MaxValue = 100;
    auto* g11 = Add<TkxSkinFrameGaugeObject>(e);
    // Ten steps of 10 here: 9 stays on frame 1, 19 on frame 2, and 100 reaches frame 11.
    for (const auto& [v, k] : std::vector<std::pair<Integer, Integer>>{{0, 1}, {9, 1}, {10, 2}, {19, 2}, {100, 11}}) {
        g11->SimplySetValue(v);
        EXPECT_EQ(g11->CalcFrame(), k) << v;
    }
    // One frame, or a range smaller than the strip: always frame 1.
    TkxDataSkinFrameGaugeObject one("one");
    one.ActiveSkinRect = Rect(0, 20, 10, 30);
    // One frame leaves zero steps between frames, which must not become a divisor.
    one.CountFrames = 1;
    one.MaxValue = 10;
    auto* g1 = Add<TkxSkinFrameGaugeObject>(one);
    g1->SimplySetValue(10);
    EXPECT_EQ(g1->CalcFrame(), 1);
    TkxDataSkinFrameGaugeObject narrow("narrow");
    narrow.CountFrames = 5;
    // A range of 3 over four steps gives a whole-number step of 0, the other way to a zero
    // divisor.
    narrow.MaxValue = 3;
    auto* gn = Add<TkxSkinFrameGaugeObject>(narrow);
    gn->SimplySetValue(3);
    EXPECT_EQ(gn->CalcFrame(), 1);
}

// Fills a record for a regulator of 20 x 20 over the five-frame strip with values 0..100. The
// round kind takes its angles from the object's centre, the upright one its pixel step from the
// frame's height.
void Regulator(TkxDataSkinFrameRegulatorObject& d, TRegulatorKind Kind) {
    d.SkinRect = Rect(22, 2, 42, 22);
    d.ActiveSkinRect = Rect(0, 20, 50, 30);
    d.CountFrames = 5;
    d.MinValue = 0;
    d.MaxValue = 100;
    d.Kind = Kind;
}

TEST_F(ValueObjects, BothFrameObjectsTakeOnlyNewValuesInRangeAndOnlyTheRegulatorReportsThem) {
    std::vector<Integer> reported;
    N->OnFrameRegulatorChangeValueEvent = [&](const String&, Integer V) { reported.push_back(V); };
    TkxDataSkinFrameRegulatorObject rd("knob");
    Regulator(rd, rkRound);
    TkxDataSkinFrameGaugeObject gd("meter");
    gd.ActiveSkinRect = Rect(0, 20, 50, 30);
    gd.CountFrames = 5;
    gd.MaxValue = 100;
    // The two classes are driven through their common base, so the same steps run on both. The
    // list is built left to right, the regulator first.
    TkxSkinFrameObject* objects[] = {Add<TkxSkinFrameRegulatorObject>(rd), Add<TkxSkinFrameGaugeObject>(gd)};
    for (TkxSkinFrameObject* o : objects) {
        const bool regulator = dynamic_cast<TkxSkinFrameRegulatorObject*>(o) != nullptr;
        SCOPED_TRACE(regulator ? "regulator" : "gauge");
        reported.clear();
        const struct {
            bool Quietly;
            Integer Value, Kept;
            bool Taken;
        } steps[] = {{false, 40, 40, true}, {false, 40, 40, false}, {true, 60, 60, true},
                     {true, 101, 60, false}, {false, -1, 60, false}, {true, 100, 100, true}};
        std::vector<Integer> expected;
        for (const auto& s : steps) {
            if (s.Quietly) o->SimplySetValue(s.Value);
            else o->SetValue(s.Value);
            EXPECT_EQ(o->FValue, s.Kept) << s.Value;
            // For the regulator this collects 40, 60 and 100: the repeated 40 and the values
            // outside the range are left out, whichever setter was used.
            if (s.Taken && regulator) expected.push_back(s.Value);
        }
        // Both ways of setting report the regulator's taken values; the
        // gauge has nothing to report.
        EXPECT_EQ(reported, expected);
        EXPECT_EQ(o->CalcFrame(), 5);
    }
}

TEST_F(ValueObjects, ARoundRegulatorReadsThePointersAngleClockwiseFromStraightDown) {
    TkxDataSkinFrameRegulatorObject d("knob");
    Regulator(d, rkRound);
    auto* r = Add<TkxSkinFrameRegulatorObject>(d); // 20 x 20, centre (10, 10)
    const struct {
        Integer X, Y, Angle;
    } angles[] = {{10, 20, 0},  {0, 15, 64},   {0, 10, 90},  {0, 5, 117},  {10, 0, 180}, {15, 0, 207},
                  {20, 10, 270}, {20, 15, 297}, {15, 20, 334}, {-50, 10, 90}, {10, 90, 0}};
    // Left is 90, up 180 and right 270. Fractions go up to the next degree: (0, 15) lies at 63.4
    // and gives 64, (0, 5) at 116.6 and gives 117. Distance does not matter, so (-50, 10) reads 90
    // just as (0, 10) does.
    for (const auto& a : angles) EXPECT_EQ(r->GetRoundValue(a.X, a.Y), a.Angle) << a.X << "," << a.Y;
    // The exact centre points nowhere: the angle stays.
    r->CurV = 123;
    EXPECT_EQ(r->GetRoundValue(10, 10), 123);
}

TEST_F(ValueObjects, RegulatorsStepTheirValueByTheirDragAndReportEachStep) {
    std::vector<Integer> values;
    N->OnFrameRegulatorChangeValueEvent = [&](const String&, Integer V) { values.push_back(V); };
    TkxDataSkinFrameRegulatorObject round("knob");
    Regulator(round, rkRound);
    auto* r = Add<TkxSkinFrameRegulatorObject>(round);
    const TRect o = r->ObjectRect;
    auto at = [&](Integer X, Integer Y) { return std::pair<Integer, Integer>{o.Left + X, o.Top + Y}; };
    // 5 frames: a step is 72 degrees and 20 of value. Clockwise from the
    // left (90) up (180) to the right (270), then across the bottom seam.
    auto [x0, y0] = at(0, 10);
    // The mouse methods are called directly and take window coordinates, which is why at adds the
    // object's corner.
    r->MouseDown(x0, y0, mbLeft);
    // The angle runs from 90 through 180 and 270 to 349 at (12, 20), then starts again at 12 and
    // ends at 45, which counts as 405. That is 315 degrees in all, four whole steps of 72, so the
    // value ends at 80.
    for (auto [x, y] : {at(0, 0), at(10, 0), at(20, 0), at(20, 10), at(20, 20), at(12, 20), at(8, 20), at(0, 20)})
        r->MouseMove(x, y);
    r->MouseUp(x0, y0, mbLeft);
    EXPECT_EQ(values, (std::vector<Integer>{20, 40, 60, 80}));
    EXPECT_EQ(N->FrameRegulatorGetValue("knob"), 80);

    // Upright: up increases, 10 pixels of the 10-pixel frame over 4 steps
    // make a step of 2 pixels.
    values.clear();
    TkxDataSkinFrameRegulatorObject vert("slider");
    Regulator(vert, rkVertical);
    auto* v = Add<TkxSkinFrameRegulatorObject>(vert);
    const TRect vo = v->ObjectRect;
    v->MouseDown(vo.Left + 5, vo.Top + 10, mbLeft);
    v->MouseMove(vo.Left + 5, vo.Top + 9);
    v->MouseMove(vo.Left + 5, vo.Top + 8);
    // Four pixels up in one move, twice the step, still raise the value by one step only, from 25
    // to 50.
    v->MouseMove(vo.Left + 5, vo.Top + 4);
    v->MouseMove(vo.Left + 5, vo.Top + 8);
    v->MouseUp(vo.Left + 5, vo.Top + 8, mbLeft);
    EXPECT_EQ(values, (std::vector<Integer>{25, 50, 25}));
    // Outside the range the setter does nothing; a strip of one frame steps
    // by its whole frame and the whole range instead of dividing by zero.
    N->FrameRegulatorSetValue("slider", 101);
    EXPECT_EQ(v->FValue, 25);
    // Changed on the live object. The frame's height stays 10, so a step is now 10 pixels and 100
    // of value.
    v->CountFrames = 1;
    v->MouseDown(vo.Left, vo.Top + 10, mbLeft);
    v->MouseMove(vo.Left, vo.Top + 1);
    // Nine pixels up fall short of the step.
    EXPECT_EQ(v->FValue, 25);
    v->MouseMove(vo.Left, vo.Top);
    // The tenth pixel completes the step: 25 + 100 is held to the maximum, whereas the setter
    // would have refused 125.
    EXPECT_EQ(v->FValue, 100);
}

// ---- animation ----

void Animation(TkxDataSkinAnimate& d) {
    d.SkinRect = Rect(22, 2, 32, 12);
    d.ActiveSkinRect = Rect(0, 20, 50, 30);
    d.SkinRectInAPicture = true;
    d.CountFrames = 5;
    d.TimerInterval = 60; // counted in ticks of 25: a frame every 75 ms
}

TEST_F(ValueObjects, AnAnimationPlaysItsFramesOnTheClockAndStopsOnTheLastOrCycles) {
    TkxDataSkinAnimate d("spinner");
    Animation(d);
    auto* a = Add<TkxSkinAnimateObject>(d);
    RepaintFrame();
    EXPECT_EQ(At(a, 5, 5), FrameColor(1));
    N->AnimateStart("spinner");
    std::vector<Integer> frames;
    // The clock goes forward one tick at a time with the messages handled in between, so each tick
    // is seen singly and the list shows on which one the frame changes.
    for (int tick = 0; tick < 15; ++tick) {
        Advance(25);
        PumpUntilIdle();
        frames.push_back(a->FFrame);
    }
    // The frame changes on ticks 3, 6, 9 and 12. At tick 15 the next change would be due, and
    // without cycling the animation ends there on frame 5.
    EXPECT_EQ(frames, (std::vector<Integer>{1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5}));
    EXPECT_FALSE(a->Active);
    EXPECT_EQ(At(a, 5, 5), FrameColor(5));
    EXPECT_FALSE(N->GetAnimateTimer()->Enabled());

    a->Cycle = true;
    // Starting again goes back to frame 1, although the last run ended on frame 5; the count to 15
    // ticks below relies on that.
    N->AnimateStart("spinner");
    for (int tick = 0; tick < 15; ++tick) {
        Advance(25);
        PumpUntilIdle();
    }
    EXPECT_EQ(a->FFrame, 1); // 5 frames on, wrapped round
    EXPECT_TRUE(a->Active);
    for (int tick = 0; tick < 3; ++tick) {
        Advance(25);
        PumpUntilIdle();
    }
    EXPECT_EQ(At(a, 5, 5), FrameColor(2));
    N->AnimateStop("spinner");
    EXPECT_FALSE(a->Active);
    // Stopping by name also goes back to the first frame, unlike running out, which leaves the
    // last one showing.
    EXPECT_EQ(a->FFrame, 1);
    EXPECT_EQ(At(a, 5, 5), FrameColor(1));
}

TEST_F(ValueObjects, AnAnimatedButtonPlaysForwardUnderThePointerAndBackWhenItLeaves) {
    TkxDataSkinAnimate d("spinner");
    Animation(d);
    d.ButtonStyle = true;
    // One tick per frame, so the four changes from frame 1 to 5 fit into the six ticks that the
    // loops below allow.
    d.TimerInterval = 25;
    d.DownSkinRect = Rect(0, 0, 10, 10);
    auto* a = Add<TkxSkinAnimateObject>(d);
    RepaintFrame();
    std::vector<String> seen;
    N->OnMouseEnterEvent = [&](const String& Id) { seen.push_back("enter " + Id); };
    N->OnMouseLeaveEvent = [&](const String& Id) { seen.push_back("leave " + Id); };
    const TPoint on = Screen(a, 5, 5);
    Move(on.X, on.Y);
    PumpUntilIdle();
    for (int i = 0; i < 6; ++i) {
        Advance(25);
        PumpUntilIdle();
    }
    EXPECT_EQ(a->FFrame, 5);
    Press();
    PumpUntilIdle();
    // The pressed image takes the place of the current frame, here the fifth, while the button is
    // held.
    EXPECT_EQ(At(a, 5, 5), kFill); // the pressed image
    Release();
    PumpUntilIdle();
    Move(F->Left() + 60, F->Top() + 80);
    PumpUntilIdle();
    Advance(60);
    PumpUntilIdle();
    for (int i = 0; i < 6; ++i) {
        Advance(25);
        PumpUntilIdle();
    }
    // After the leave the frames run backwards, and the animation ends at frame 1 by itself
    // instead of wrapping round.
    EXPECT_EQ(a->FFrame, 1);
    EXPECT_FALSE(a->Active);
    EXPECT_EQ(seen, (std::vector<String>{"enter spinner", "leave spinner"}));
}

// ---- by name ----

TEST_F(ValueObjects, EveryByNameOperationActsOnlyOnAnObjectOfItsClass) {
    TkxDataSkinTrackBar t("volume");
    HorizontalTrack(t, 64);
    TkxDataSkinGauge g("gauge");
    // The maximum must be at least 5, the number used throughout below: with a smaller range the
    // value would be cut or refused, and the last part of the test would fail.
    g.MaxValue = 10;
    TkxDataSkinSwitch s("switch");
    TkxDataSkinFrameRegulatorObject r("regulator");
    r.MaxValue = 10;
    r.CountFrames = 2;
    TkxDataSkinFrameGaugeObject fg("framegauge");
    fg.MaxValue = 10;
    fg.CountFrames = 2;
    TkxDataSkinLabel l("label");
    TkxDataSkinBitLabel bl("bitlabel");
    TkxDataSkinAnimate an("animate");
    TkxDataSkinButton bt("button");
    TkxDataUserObject uo("user");
    TkxDataSkinCaption ca("caption");
    auto* track = Add<TkxSkinTrackBarObject>(t);
    auto* gauge = Add<TkxSkinGaugeObject>(g);
    auto* sw = Add<TkxSkinSwitchObject>(s);
    auto* reg = Add<TkxSkinFrameRegulatorObject>(r);
    auto* fgauge = Add<TkxSkinFrameGaugeObject>(fg);
    auto* label = Add<TkxSkinLabelObject>(l);
    auto* bit = Add<TkxSkinBitLabelObject>(bl);
    auto* anim = Add<TkxSkinAnimateObject>(an);
    auto* button = Add<TkxSkinButtonObject>(bt);
    Add<TkxUserObject>(uo);
    auto* caption = Add<TkxSkinCaptionObject>(ca);

    // Indexes follow the order of the Add calls, so the gauge, added second, has 1. Names are
    // matched with case, and -1 stands for not found.
    EXPECT_EQ(N->GetIndex("gauge"), 1);
    EXPECT_EQ(N->GetIndex("Gauge"), -1);
    // Each operation given every other object's name changes nothing.
    const std::vector<String> names = {"volume", "gauge", "switch", "regulator", "framegauge", "label",
                                       "bitlabel", "animate", "button", "user", "caption", "missing"};
    Integer painted = 0;
    // The user object has no value to look at; the paint event is the visible sign that it was
    // drawn.
    N->OnPaintEvent = [&](const String&, TCanvas*, TRect) { ++painted; };
    // Each operation skips the name of its own class and gets all the others, including one that
    // no object has. The getters must then answer with their neutral result: 0, off or false.
    for (const String& n : names) {
        if (n != "volume") N->TrackBarSetValue(n, 5);
        if (n != "gauge") N->GaugeSetValue(n, 5);
        if (n != "framegauge") N->FrameGaugeSetValue(n, 5);
        if (n != "regulator") N->FrameRegulatorSetValue(n, 5);
        if (n != "label") N->LabelSetText(n, "x");
        if (n != "bitlabel") N->BitLabelSetText(n, "x");
        if (n != "switch") N->SwitchSetState(n, swsOn);
        if (n != "animate") N->AnimateStart(n);
        if (n != "button") N->ButtonSetDown(n, true);
        if (n != "user") N->UserObjectDraw(n);
        if (n != "caption") N->CaptionSetText(n, "x");
        if (n != "volume") {
            EXPECT_EQ(N->TrackBarGetValue(n), 0) << n;
        }
        if (n != "regulator") {
            EXPECT_EQ(N->FrameRegulatorGetValue(n), 0) << n;
        }
        if (n != "switch") {
            EXPECT_EQ(N->SwitchGetState(n), swsOff) << n;
        }
        if (n != "button") {
            EXPECT_FALSE(N->ButtonGetDown(n)) << n;
        }
    }
    EXPECT_EQ(track->FValue, 0);
    EXPECT_EQ(gauge->FValue, 0);
    EXPECT_EQ(fgauge->FValue, 0);
    EXPECT_EQ(reg->FValue, 0);
    EXPECT_EQ(label->FTextValue, "");
    EXPECT_EQ(bit->FTextValue, "");
    EXPECT_EQ(sw->FState, swsOff);
    EXPECT_FALSE(anim->Active);
    EXPECT_FALSE(button->FDown);
    EXPECT_EQ(caption->FTextValue, "");
    // Holds only if none of the calls above repainted the frame, since a frame paint draws the
    // user object as well.
    EXPECT_EQ(painted, 0);

    // And on its own class it acts.
    N->TrackBarSetValue("volume", 5);
    N->GaugeSetValue("gauge", 5);
    N->FrameGaugeSetValue("framegauge", 5);
    N->FrameRegulatorSetValue("regulator", 5);
    N->LabelSetText("label", "x");
    N->BitLabelSetText("bitlabel", "x");
    N->SwitchSetState("switch", swsOn);
    N->AnimateStart("animate");
    N->ButtonSetDown("button", true);
    N->UserObjectDraw("user");
    N->SetEnabled("gauge", false);
    EXPECT_EQ(N->TrackBarGetValue("volume"), 5);
    EXPECT_EQ(gauge->FValue, 5);
    EXPECT_EQ(fgauge->FValue, 5);
    EXPECT_EQ(N->FrameRegulatorGetValue("regulator"), 5);
    EXPECT_EQ(label->FTextValue, "x");
    EXPECT_EQ(bit->FTextValue, "x");
    EXPECT_EQ(N->SwitchGetState("switch"), swsOn);
    EXPECT_TRUE(anim->Active);
    EXPECT_TRUE(N->ButtonGetDown("button"));
    // Checked before the caption's text is set, because the repaint that follows it would raise
    // the count.
    EXPECT_EQ(painted, 1);
    EXPECT_FALSE(gauge->Enabled);
    // The caption's new text repaints the frame, the user object with it.
    N->CaptionSetText("caption", "x");
    EXPECT_EQ(caption->FTextValue, "x");
}

TEST_F(ValueObjects, ValuesSetDuringASkinChangePaintNothingUntilTheFrameIsPainted) {
    TkxDataSkinGauge d("cpu");
    d.SkinRect = Rect(22, 2, 62, 12);
    d.ActiveSkinRect = Rect(0, 0, 40, 10);
    d.MaxValue = 40;
    auto* g = Add<TkxSkinGaugeObject>(d);
    TkxDataSkinLabel l("status");
    l.SkinRect = Rect(22, 12, 62, 22);
    l.TextValue = "";
    auto* lab = Add<TkxSkinLabelObject>(l);
    RepaintFrame();
    {
        // While the guard lives, the setters store their values but leave the screen alone.
        TInSkinChange change(N);
        N->GaugeSetValue("cpu", 20);
        N->LabelSetText("status", "Busy");
    }
    EXPECT_EQ(g->FValue, 20);
    EXPECT_EQ(lab->FTextValue, "Busy");
    // The guard is already gone here, so its end does not repaint the objects either; the value
    // waits for the next frame paint.
    EXPECT_EQ(At(g, 5, 4), kFrameFace);
    RepaintFrame();
    // 20 of 40 over a width of 40 fills columns 0 to 19, so column 5 is filled and column 25 is
    // not.
    EXPECT_EQ(At(g, 5, 4), kFill);
    EXPECT_EQ(At(g, 25, 4), kFrameFace);
}

} // namespace
} // namespace kx::test
