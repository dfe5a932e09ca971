/*
 * Drives the skinned scroll bar through a test form and checks positions, part rectangles, painted
 * pixels and fired events, first in the built-in look and then with skin records. The base fixture
 * creates bars whose events feed shared counters. The derived one adds skin data whose picture
 * gives back the coordinates of its own pixels, so a colour read from the screen tells which
 * source pixel was drawn. Mouse tests move the pointer first, then press, and advance a clock by
 * exact milliseconds, so repeat steps can be counted. Changes to skin or geometry are followed by
 * pumping messages before pixels are read.
 */
#include "RangeTestSupport.h"

#include <functional>

#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

// Fixture for the built-in look. Default bars are 200 x 19 with the arrows at 1 .. 17 and 183 ..
// 199, which leaves a track of 166 from 17 to 183. Most pointer coordinates and expected positions
// in the tests below are worked out from these numbers.
class SkinScrollBar : public RangeFixture {
protected:
    // Counted by the handlers NewBar installs. The test framework builds a new fixture for each
    // test, so they start at 0 there, but several bars made within one test add to the same
    // counters.
    int Changes = 0, LastChanges = 0, PageUps = 0, PageDowns = 0;

    // Creates a bar on the form at 10, 10 and hooks its four events to the counters. Two calls in
    // one test put both bars on the same spot, so the caller has to move one or delete the first.
    TkxSkinScrollBar* NewBar(Integer w = 200, Integer h = 19, bool vertical = false) {
        auto* b = new TkxSkinScrollBar(Form);
        // The direction is set before the bar is placed, so w and h are already meant for the
        // turned bar. The record name is changed by hand along with it, because the skin tests
        // look for a vertical record under that name.
        if (vertical) {
            b->SetKind(sbVertical);
            b->SetSkinDataName("vscrollbar");
        }
        b->OnChange = [this](TObject*) { ++Changes; };
        b->OnLastChange = [this](TObject*) { ++LastChanges; };
        b->OnPageUp = [this](TObject*) { ++PageUps; };
        b->OnPageDown = [this](TObject*) { ++PageDowns; };
        return Place(b, 10, 10, w, h);
    }
};

// ---------------------------------------------------------------------------
// Values

TEST_F(SkinScrollBar, TheSettersKeepThePositionWithinItsLimits) {
    // Expected state after each action. With a page the highest position is max - page + 1, for
    // example 99 - 10 + 1 = 90; without a page it is max itself. Where that limit falls below min,
    // min wins: 9 - 20 + 1 = -10 gives 0. Changes tells whether OnChange fired: a position pulled
    // in by a new range or limit is silent, while SetPosition to a different value reports it.
    struct Case {
        const char* Name;
        std::function<void(TkxSkinScrollBar*)> Act;
        Integer Position, PageSize;
        int Changes;
    } cases[] = {
        {"range: position beyond the last page", [](auto* b) { b->SetRange(0, 99, 95, 10); }, 90, 10, 0},
        {"range: position below min", [](auto* b) { b->SetRange(0, 99, -5, 10); }, 0, 10, 0},
        {"range: without a page the limit is max", [](auto* b) { b->SetRange(0, 99, 150, 0); }, 99, 0, 0},
        {"range: a page larger than the range", [](auto* b) { b->SetRange(0, 9, 5, 20); }, 0, 20, 0},
        {"set position beyond the last page",
         [](auto* b) {
             b->SetRange(0, 99, 0, 10);
             b->SetPosition(95);
         },
         90, 10, 1},
        {"set position to the current value",
         [](auto* b) {
             b->SetRange(0, 99, 40, 0);
             b->SetPosition(40);
         },
         40, 0, 0},
        {"simply set position",
         [](auto* b) {
             b->SetRange(0, 99, 40, 0);
             // Moves the bar like SetPosition but without OnChange, so the count stays at 0
             // although the position goes from 40 to 70.
             b->SimplySetPosition(70);
         },
         70, 0, 0},
        {"set min raises the position",
         [](auto* b) {
             b->SetRange(0, 99, 10, 0);
             b->SetMin(20);
         },
         20, 0, 0},
        {"set max lowers the position, min taken into account",
         [](auto* b) {
             b->SetRange(10, 200, 95, 10);
             // The limit is 100 - 10 + 1 = 91, an absolute position. Taking min off the range as
             // well would give 81, which is why min is 10 here and not 0.
             b->SetMax(100);
         },
         91, 10, 0},
        {"set max without a page",
         [](auto* b) {
             b->SetRange(0, 200, 150, 0);
             b->SetMax(100);
         },
         100, 0, 0},
        {"set max below the page leaves the position at min",
         [](auto* b) {
             b->SetRange(5, 100, 50, 10);
             // 8 - 10 + 1 = -1 lies below min, so the position stops at 5.
             b->SetMax(8);
         },
         5, 10, 0},
        {"set page size that does not fit behind the position",
         [](auto* b) {
             b->SetRange(0, 99, 80, 0);
             // With a page of 30 the last position would be 70. The bar stands at 80, so the new
             // page size is refused and stays 0; the position is not moved to make room.
             b->SetPageSize(30);
         },
         80, 0, 0},
        {"set page size that fits",
         [](auto* b) {
             b->SetRange(0, 99, 70, 0);
             b->SetPageSize(30);
         },
         70, 30, 0},
        {"set page size with min: the page fits behind the position",
         [](auto* b) {
             b->SetRange(10, 100, 81, 0);
             // 100 - 20 + 1 = 81 is exactly where the bar stands, so the page is accepted. A check
             // on the length of the range instead of its end would wrongly refuse it.
             b->SetPageSize(20);
         },
         81, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* b = NewBar();
        // The counter belongs to the fixture and would otherwise carry over from the previous
        // case.
        Changes = 0;
        c.Act(b);
        EXPECT_EQ(b->Position(), c.Position);
        EXPECT_EQ(b->PageSize(), c.PageSize);
        EXPECT_EQ(Changes, c.Changes);
        delete b;
    }
}

TEST_F(SkinScrollBar, PublishesItsPropertiesWithTheirDefaultsAndStreams) {
    auto* b = NewBar();
    b->SetName("Bar1");
    EXPECT_EQ(b->Width(), 200);
    EXPECT_EQ(b->Height(), 19);
    EXPECT_EQ(b->SkinDataName(), "hscrollbar");
    EXPECT_EQ(b->BothSkinDataName(), "bothhscrollbar");
    EXPECT_FALSE(b->TabStop());
    const TPropInfo* tabOrder = GetPropInfo(b, "TabOrder");
    ASSERT_NE(tabOrder, nullptr);
    EXPECT_TRUE(tabOrder->HasDefault);
    EXPECT_EQ(tabOrder->Default, -1);
    // Without a declared default the value has no reason to be left out of the stream, even when
    // it equals the one a new bar starts with.
    EXPECT_FALSE(GetPropInfo(b, "Max")->HasDefault);
    b->SetKind(sbVertical);
    b->SetRange(5, 50, 20, 10);
    b->SetCanFocused(true);
    // TabStop was false above and was not set directly: it follows CanFocused.
    EXPECT_TRUE(b->TabStop());

    const String text = ComponentToText(b);
    SCOPED_TRACE(text);
    // SmallChange and Both were not touched by this test, yet they are expected in the text, so
    // they are written at their initial values too.
    for (const char* line : {"Kind = sbVertical", "Min = 5", "Max = 50", "Position = 20", "PageSize = 10",
                             "SmallChange = 1", "Both = False", "CanFocused = True", "TabStop = True"})
        EXPECT_NE(text.find(line), String::npos) << line;
    EXPECT_EQ(text.find("Align ="), String::npos);
    // The copy gets an owner of its own on the stack, which frees it at the end of the test and
    // keeps it apart from the form's bar.
    TComponent owner(nullptr);
    auto* copy = new TkxSkinScrollBar(&owner);
    TextToComponent(text, copy);
    EXPECT_EQ(copy->Kind(), sbVertical);
    EXPECT_EQ(copy->Min(), 5);
    EXPECT_EQ(copy->Max(), 50);
    EXPECT_EQ(copy->Position(), 20);
    EXPECT_EQ(copy->PageSize(), 10);
    EXPECT_TRUE(copy->CanFocused());
    EXPECT_NE(GetClass("TkxSkinScrollBar"), nullptr);
}

// ---------------------------------------------------------------------------
// The built-in look

TEST_F(SkinScrollBar, BuiltInGeometryWithAndWithoutTheCornerSquare) {
    const COLORREF face = Rgb(clBtnFace), shadow = Rgb(clBtnShadow);
    struct Case {
        const char* Name;
        bool Both;
        Integer IncLeft; // the increase arrow spans IncLeft .. IncLeft + 16
        // The thumb's centre at position 50: 25 + round((IncLeft - 8 - 25) / 2).
        Integer Centre;
    } cases[] = {{"single", false, 183, 100}, {"beside a vertical bar", true, 164, 91}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* b = NewBar();
        // Set in both cases, but it takes effect only together with Both: the increase arrow moves
        // from 183 to 183 - 19 = 164 in the second case and stays in the first.
        b->SetBothMarkerWidth(19);
        b->SetBoth(c.Both);
        b->SetPosition(50);
        PumpUntilIdle();
        // The decrease arrow: a frame around a face with a black arrow.
        EXPECT_EQ(At(b, 1, 1), shadow);
        EXPECT_EQ(At(b, 16, 17), shadow);
        EXPECT_EQ(At(b, 0, 0), face);
        EXPECT_EQ(At(b, 4, 9), face);
        EXPECT_EQ(At(b, 9, 9), RGB(0, 0, 0));
        // The increase arrow.
        EXPECT_EQ(At(b, c.IncLeft - 1, 5), face);
        EXPECT_EQ(At(b, c.IncLeft, 5), shadow);
        EXPECT_EQ(At(b, c.IncLeft + 15, 5), shadow);
        EXPECT_EQ(At(b, c.IncLeft + 16, 5), face);
        EXPECT_EQ(At(b, c.IncLeft + 8, 9), RGB(0, 0, 0));
        // Thumb 16 long on the track from 17 to IncLeft.
        const Integer centre = c.Centre;
        EXPECT_EQ(At(b, centre - 9, 9), face);
        EXPECT_EQ(At(b, centre - 8, 9), shadow);
        EXPECT_EQ(At(b, centre - 7, 9), face);
        EXPECT_EQ(At(b, centre + 7, 9), shadow);
        EXPECT_EQ(At(b, centre + 8, 9), face);
        // Buttons[0] is the thumb. Right and bottom are exclusive, so the last frame column is
        // centre + 7, as the pixels above show.
        EXPECT_EQ(b->Buttons[0].R, Rect(centre - 8, 1, centre + 8, 18));
        if (c.Both) {
            // The 19 columns 181 .. 199 are left free for the corner where the two bars meet, and
            // show the plain face.
            for (Integer x = 181; x < 200; ++x) EXPECT_EQ(At(b, x, 9), face) << x;
        }
        delete b;
    }
}

TEST_F(SkinScrollBar, BuiltInVerticalBarAndItsStates) {
    auto* b = NewBar(19, 200, true);
    // Index 2 is the decrease arrow, 1 the increase arrow and 0 the thumb; the order is the same
    // for both directions.
    EXPECT_EQ(b->Buttons[2].R, Rect(1, 1, 18, 17));
    EXPECT_EQ(b->Buttons[1].R, Rect(1, 183, 18, 199));
    EXPECT_EQ(b->Buttons[0].R, Rect(1, 17, 18, 33));
    // Hot increase arrow, then pressed.
    MoveTo(b, 9, 190);
    EXPECT_EQ(At(b, 1, 190), Rgb(kxDefFrameHotColor));
    EXPECT_EQ(At(b, 4, 186), Rgb(kxDefHotColor));
    Press();
    EXPECT_EQ(At(b, 4, 186), Rgb(kxDefDownColor));
    EXPECT_EQ(b->Position(), 1);
    Release();
    EXPECT_EQ(At(b, 4, 186), Rgb(kxDefHotColor));
    // Disabled: the arrows stay, the thumb goes.
    b->SetEnabled(false);
    PumpUntilIdle();
    // The press moved the bar to 1, so the thumb would span 17 + round(1.5) = 19 .. 35 and its
    // frame would cross this pixel. The face colour here therefore proves that the thumb is gone.
    EXPECT_EQ(At(b, 1, 20), Rgb(clBtnFace));
    EXPECT_EQ(At(b, 1, 5), Rgb(clBtnShadow));
}

// ---------------------------------------------------------------------------
// Mouse

TEST_F(SkinScrollBar, AHeldArrowRepeatsAfter550MsThenEvery50AndPausesOffTheArrow) {
    auto* b = NewBar();
    MoveTo(b, 190, 9);
    Press();
    // The press itself makes the first step; the clock only adds the repeats.
    EXPECT_EQ(b->Position(), 1);
    Advance(549);
    EXPECT_EQ(b->Position(), 1);
    Advance(1);
    EXPECT_EQ(b->Position(), 2);
    Advance(50);
    EXPECT_EQ(b->Position(), 3);
    Advance(49);
    EXPECT_EQ(b->Position(), 3);
    // Off the arrow (onto the track) the repeat pauses.
    MoveTo(b, 120, 9);
    Advance(500);
    EXPECT_EQ(b->Position(), 3);
    // Back on it, it resumes at the repeat interval.
    MoveTo(b, 190, 9);
    // The interval starts afresh on return: the 49 ms that had run before the pointer left are not
    // counted, otherwise the step would come after 1 ms.
    Advance(49);
    EXPECT_EQ(b->Position(), 3);
    Advance(1);
    EXPECT_EQ(b->Position(), 4);
    Release();
    Advance(500);
    EXPECT_EQ(b->Position(), 4);
    // Arrow steps do not raise OnLastChange; of the actions tested here a finished thumb drag
    // does.
    EXPECT_EQ(LastChanges, 0);
    // The decrease arrow steps the other way.
    MoveTo(b, 5, 9);
    Press();
    Release();
    EXPECT_EQ(b->Position(), 3);
}

TEST_F(SkinScrollBar, TheArrowEventReplacesTheStep) {
    auto* b = NewBar();
    int ups = 0, downs = 0;
    b->OnUpButtonClick = [&](TObject*) { ++ups; };
    b->OnDownButtonClick = [&](TObject*) { ++downs; };
    MoveTo(b, 190, 9);
    Press();
    Advance(600);
    Release();
    // One call for the press, one at 550 ms and one at 600 ms. The handler takes over the repeats
    // as well, so the position stays 0.
    EXPECT_EQ(ups, 3);
    EXPECT_EQ(b->Position(), 0);
    ClickAt(b, 5, 9);
    EXPECT_EQ(downs, 1);
}

TEST_F(SkinScrollBar, APageRepeatStopsWhenTheThumbPassesThePointer) {
    auto* b = NewBar();
    b->SetLargeChange(10);
    // The thumb of position p spans 17 + round(1.5 p) .. 33 + round(1.5 p).
    MoveTo(b, 120, 9);
    Press();
    EXPECT_EQ(b->Position(), 10);
    EXPECT_EQ(PageDowns, 1);
    Advance(550);
    EXPECT_EQ(b->Position(), 20);
    // Four more repeats of 50 ms. At 50 the thumb spans 92 .. 108 and has not reached the pointer
    // at 120, so one more page is made.
    Advance(200);
    EXPECT_EQ(b->Position(), 60); // its thumb, 107 .. 123, holds the pointer
    Advance(1000);
    EXPECT_EQ(b->Position(), 60);
    // One event per page actually made: 10, 20, 30, 40, 50 and 60. The second of holding
    // afterwards adds none.
    EXPECT_EQ(PageDowns, 6);
    Release();
    // Toward Min.
    MoveTo(b, 40, 9);
    Press();
    Release();
    EXPECT_EQ(b->Position(), 50);
    EXPECT_EQ(PageUps, 1);
    EXPECT_EQ(LastChanges, 0);
}

TEST_F(SkinScrollBar, APageRepeatStopsWhenThePointerLeavesTheBar) {
    auto* b = NewBar();
    b->SetLargeChange(5);
    // Far enough along the track that the thumb cannot stop the repeat by itself: at position 10
    // it spans only 32 .. 48.
    MoveTo(b, 190 - 20, 9);
    Press();
    Advance(550);
    EXPECT_EQ(b->Position(), 10);
    // The bar is 19 high, so y = 60 lies below it while the button is still held. Without the
    // stop, the next 500 ms would bring ten more pages.
    MoveTo(b, 100, 60);
    Advance(500);
    EXPECT_EQ(b->Position(), 10);
    Release();
}

TEST_F(SkinScrollBar, DraggingTheThumbFollowsThePointer) {
    auto* b = NewBar();
    // Without a page: 0 .. 100 over the centre's travel 25 .. 175.
    MoveTo(b, 25, 9);
    Press();
    MoveTo(b, 100, 9);
    EXPECT_EQ(b->Position(), 50);
    MoveTo(b, 101, 9);
    EXPECT_EQ(b->Position(), 51); // round(76 / 150 * 100) = 51
    // Beyond the bar's edge the drag goes on and the position stops at the limits.
    MoveTo(b, 400, 9);
    EXPECT_EQ(b->Position(), 100);
    MoveTo(b, -50, 9);
    EXPECT_EQ(b->Position(), 0);
    EXPECT_EQ(LastChanges, 0);
    Release();
    // OnLastChange fires once, on release, however many positions the drag went through.
    EXPECT_EQ(LastChanges, 1);

    // With a page: the thumb is round(166 * 20 / 101) = 33 long, its centre
    // travels 33 .. 167; the positions run 0 .. 81.
    b->SetRange(0, 100, 0, 20);
    PumpUntilIdle();
    EXPECT_EQ(b->Buttons[0].R, Rect(17, 1, 49, 18));
    // Pressed 3 pixels left of the centre at 33. The drag counts the distance moved, 67, not the
    // pointer's place on the track; centring the thumb on the pointer would give round(81 * 64 /
    // 134) = 39 instead of 40.
    MoveTo(b, 30, 9);
    Press();
    MoveTo(b, 30 + 67, 9);
    EXPECT_EQ(b->Position(), 40); // round(81 * 67 / 134): 40.5 rounds to the even 40
    MoveTo(b, 300, 9);
    EXPECT_EQ(b->Position(), 81);
    Release();
    EXPECT_EQ(LastChanges, 2);
}

TEST_F(SkinScrollBar, EqualMinAndMaxPutTheThumbAtTheStart) {
    auto* b = NewBar();
    // An empty range leaves nothing to divide by when position and pixels are converted, so the
    // thumb has to stay at the start and a long drag must leave the position at 5.
    b->SetRange(5, 5, 5, 0);
    PumpUntilIdle();
    EXPECT_EQ(b->Buttons[0].R, Rect(17, 1, 33, 18));
    MoveTo(b, 25, 9);
    Press();
    MoveTo(b, 150, 9);
    Release();
    EXPECT_EQ(b->Position(), 5);
}

TEST_F(SkinScrollBar, ARightPressFiresOnMouseDownOnceAndChangesNothing) {
    auto* b = NewBar();
    int downs = 0;
    b->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++downs; };
    // One right click on the increase arrow and one on the track, the two places where a left
    // press would start a repeat. The clock then runs on to show that no repeat was started.
    ClickAt(b, 190, 9, ibRight);
    ClickAt(b, 120, 9, ibRight);
    Advance(1000);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(b->Position(), 0);
    EXPECT_EQ(Changes, 0);
}

// ---------------------------------------------------------------------------
// Keys and wheel

TEST_F(SkinScrollBar, KeysAndWheelActOnlyWithCanFocused) {
    auto* b = NewBar();
    b->SetPosition(50);
    // Asked for the focus while CanFocused is off, the bar must ignore both the key and the wheel.
    b->SetFocus();
    PumpUntilIdle();
    KeyDown(VK_RIGHT);
    KeyUp(VK_RIGHT);
    Wheel(-120);
    EXPECT_EQ(b->Position(), 50);

    b->SetCanFocused(true);
    b->SetSmallChange(3);
    b->SetFocus();
    PumpUntilIdle();
    // Key input goes to the focused control, so without the focus the steps below would prove
    // nothing about the bar.
    ASSERT_TRUE(b->IsFocused());
    struct Step {
        UINT Key;
        Integer Want;
    } steps[] = {{VK_RIGHT, 53}, {VK_DOWN, 56}, {VK_LEFT, 53}, {VK_UP, 50}};
    for (const Step& s : steps) {
        KeyDown(s.Key);
        KeyUp(s.Key);
        EXPECT_EQ(b->Position(), s.Want) << s.Key;
    }
    // One wheel notch is 120. Turned forward it goes toward min by one SmallChange, here 3; turned
    // back it goes toward max.
    Wheel(120);
    EXPECT_EQ(b->Position(), 47);
    Wheel(-120);
    EXPECT_EQ(b->Position(), 50);
}

TEST_F(SkinScrollBar, AFocusableBarTakesTheFocusOnAPress) {
    auto* other = NewBar();
    other->SetCanFocused(true);
    // Another bar holds the focus first, so that the press has to take it away.
    other->SetFocus();
    auto* b = NewBar();
    b->SetTop(60);
    b->SetCanFocused(true);
    PumpUntilIdle();
    ClickAt(b, 190, 9);
    EXPECT_TRUE(b->Focused());
    // The press that brings the focus also makes its step; it is not used up by the focus change.
    EXPECT_EQ(b->Position(), 1);
    // The focused thumb shows pressed.
    EXPECT_EQ(At(b, 20, 9), Rgb(kxDefDownColor));
}

// ---------------------------------------------------------------------------
// The skinned look

class SkinnedScrollBar : public SkinScrollBar {
protected:
    TkxSkinData* Skin = nullptr;
    void SetUp() override {
        SkinScrollBar::SetUp();
        Skin = NewSkin(Form);
        Skin->FActivePictures[0] = CodedPicture(60, 30);
    }
    // A bar 40 x 10 with arrows 10 long in its fixed ends, its thumb picture
    // 8 x 6 below it; the hot and pressed looks beside.
    TkxDataSkinScrollBarControl* AddBarRecord(const String& name) {
        auto r = std::make_unique<TkxDataSkinScrollBarControl>(name);
        r->PictureIndex = 0;
        r->SkinRect = Rect(0, 0, 40, 10);
        r->LTPoint = Point(10, 0);
        r->RTPoint = Point(30, 0);
        r->ClRect = Rect(10, 0, 30, 10);
        r->TrackArea = Rect(10, 0, 30, 10);
        r->DownButtonRect = Rect(0, 0, 10, 10);
        r->UpButtonRect = Rect(30, 0, 40, 10);
        r->ActiveUpButtonRect = Rect(40, 0, 50, 10);
        r->DownUpButtonRect = Rect(50, 0, 60, 10);
        r->ThumbRect = Rect(0, 10, 8, 16);
        r->ActiveThumbRect = Rect(10, 10, 18, 16);
        auto* raw = r.get();
        Skin->CtrlList.push_back(std::move(r));
        return raw;
    }
    // A vertical bar 10 x 30, its arrows in the fixed ends 10 long: the
    // record holds the bar's width.
    void AddVerticalBarRecord() {
        // Tests call this again after ClearSkin to bring the skin back, so the picture is added
        // only when there is none, and the skin is marked as not empty once more.
        if (Skin->FActivePictures.empty()) Skin->FActivePictures.push_back(CodedPicture(60, 30));
        Skin->Empty = false;
        auto r = std::make_unique<TkxDataSkinScrollBarControl>("vscrollbar");
        r->PictureIndex = 0;
        r->SkinRect = Rect(0, 0, 10, 30);
        r->LTPoint = Point(0, 10);
        r->LBPoint = Point(0, 20);
        r->ClRect = Rect(0, 10, 10, 20);
        r->TrackArea = Rect(0, 10, 10, 20);
        r->DownButtonRect = Rect(0, 0, 10, 10);
        r->UpButtonRect = Rect(0, 20, 10, 30);
        r->ThumbRect = Rect(10, 0, 16, 8);
        Skin->CtrlList.push_back(std::move(r));
    }
};

TEST_F(SkinnedScrollBar, StretchesItsTrackAndMovesTheArrowOfTheFixedEnd) {
    AddBarRecord("hscrollbar");
    auto* b = NewBar(100, 10);
    b->SetSkinData(Skin);
    b->SetPosition(50);
    PumpUntilIdle();
    ASSERT_EQ(b->Height(), 10);
    // The ends keep their 10 pixels, so the record's track of 20 grows to 80 on a bar 100 long.
    EXPECT_EQ(b->NewTrackArea, Rect(10, 0, 90, 10));
    EXPECT_EQ(b->Buttons[1].R, Rect(90, 0, 100, 10));
    EXPECT_EQ(b->Buttons[2].R, Rect(0, 0, 10, 10));
    // Thumb 8 x 6, centred across: 2 .. 8; its centre travels 14 .. 86.
    EXPECT_EQ(b->Buttons[0].R, Rect(46, 2, 54, 8));
    EXPECT_EQ(At(b, 46, 2), CodedPixel(0, 10));
    EXPECT_EQ(At(b, 53, 7), CodedPixel(7, 15));
    // The ends one to one.
    EXPECT_EQ(At(b, 3, 4), CodedPixel(3, 4));
    // The far end moves with the bar's edge: 95 is 5 pixels into the arrow at 90, which is 30 + 5
    // in the picture.
    EXPECT_EQ(At(b, 95, 4), CodedPixel(35, 4));
    // Hot and pressed increase arrow from their own rectangles.
    MoveTo(b, 95, 4);
    EXPECT_EQ(At(b, 95, 4), CodedPixel(45, 4));
    EXPECT_EQ(At(b, 46, 2), CodedPixel(0, 10));
    Press();
    EXPECT_EQ(At(b, 95, 4), CodedPixel(55, 4));
    Release();
    // The hot thumb, one step on.
    ASSERT_EQ(b->Position(), 51);
    // 72 * 51 / 100 = 36.72 rounds to 37, which puts the centre at 51. The pixel checked next lies
    // 1, 1 into this rectangle, hence 10 + 1 in both directions of the hot thumb's picture.
    ASSERT_EQ(b->Buttons[0].R, Rect(47, 2, 55, 8));
    MoveTo(b, 50, 5);
    EXPECT_EQ(At(b, 48, 3), CodedPixel(11, 11));
}

TEST_F(SkinnedScrollBar, BothSwitchesToTheCornerRecordAndBack) {
    AddBarRecord("hscrollbar");
    auto* corner = AddBarRecord("bothhscrollbar");
    // The corner record takes its picture from 20 rows further down, so the same bar pixel shows
    // which of the two records is in use.
    corner->SkinRect = Rect(0, 20, 40, 30);
    auto* b = NewBar(100, 10);
    b->SetSkinData(Skin);
    PumpUntilIdle();
    EXPECT_EQ(At(b, 3, 4), CodedPixel(3, 4));
    b->SetBoth(true);
    PumpUntilIdle();
    // The bar swaps the name itself when Both changes, and restores the former one afterwards.
    EXPECT_EQ(b->SkinDataName(), "bothhscrollbar");
    EXPECT_EQ(At(b, 3, 4), CodedPixel(3, 24));
    b->SetBoth(false);
    PumpUntilIdle();
    EXPECT_EQ(b->SkinDataName(), "hscrollbar");
    EXPECT_EQ(At(b, 3, 4), CodedPixel(3, 4));
}

// A bar turned vertical in code keeps its length when its skin goes and
// comes back: without a skin it takes its default thickness across it.
TEST_F(SkinnedScrollBar, AVerticalBarKeepsItsLengthAcrossSkinNoneSkin) {
    AddVerticalBarRecord();
    auto* b = NewBar(19, 150, true);
    // Turning the bar moved its default thickness of 19 from the height to the width. A default of
    // 0 leaves that dimension as it is, which is what keeps the length.
    EXPECT_EQ(b->DefaultWidth(), 19);
    EXPECT_EQ(b->DefaultHeight(), 0);
    b->SetSkinData(Skin);
    PumpUntilIdle();
    ASSERT_EQ(b->SkinIndex(), 0);
    const Integer skinnedWidth = b->Width();
    EXPECT_EQ(b->Height(), 150);

    // What a form's skinner does for each of its controls on a skin change.
    Skin->ClearSkin();
    b->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(b->SkinIndex(), -1);
    EXPECT_EQ(b->Width(), 19);
    EXPECT_EQ(b->Height(), 150);

    AddVerticalBarRecord();
    b->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(b->SkinIndex(), 0);
    EXPECT_EQ(b->Width(), skinnedWidth);
    EXPECT_EQ(b->Height(), 150);

    // Turned back, the thickness is its height again.
    b->SetKind(sbHorizontal);
    EXPECT_EQ(b->DefaultWidth(), 0);
    EXPECT_EQ(b->DefaultHeight(), 19);
}

// A thickness given across the direction the bar is turned to stays where
// it is: turned vertical after its default width was given, the bar keeps
// that width without a skin.
TEST_F(SkinnedScrollBar, ATurnedBarKeepsAThicknessGivenAcrossItsNewDirection) {
    AddVerticalBarRecord();
    auto* b = new TkxSkinScrollBar(Form);
    // Clears the thickness a horizontal bar starts with, so the only one given is the width of 23,
    // and turning the bar has nothing to move across.
    b->SetDefaultHeight(0);
    b->SetDefaultWidth(23);
    b->SetKind(sbVertical);
    EXPECT_EQ(b->DefaultWidth(), 23);
    EXPECT_EQ(b->DefaultHeight(), 0);
    b->SetSkinDataName("vscrollbar");
    b->SetSkinData(Skin);
    Place(b, 10, 10, 15, 150);
    PumpUntilIdle();
    ASSERT_EQ(b->Width(), 10);
    Skin->ClearSkin();
    b->ChangeSkinData();
    // Neither the 15 it was placed with nor the record's 10: the default width the application
    // gave decides once the record is gone.
    EXPECT_EQ(b->Width(), 23);
    EXPECT_EQ(b->Height(), 150);
    // Turned back, the width given becomes the height asked without a skin.
    b->SetKind(sbHorizontal);
    EXPECT_EQ(b->DefaultWidth(), 0);
    EXPECT_EQ(b->DefaultHeight(), 23);
    b->ChangeSkinData();
    EXPECT_EQ(b->Height(), 23);
}

// The record gives a vertical bar its width while it lasts; when the skin
// goes, the bar has the width it was last asked for, as a bar never skinned
// has: one asked before the skin came or while it held the bar's width,
// the record's own width asked again, but not that width handed back by
// the parent's alignment; a default width the application gave wins.
TEST_F(SkinnedScrollBar, WithoutItsRecordABarHasTheWidthLastAskedFor) {
    struct TCase {
        const char* Name;
        std::function<void(TkxSkinScrollBar*)> WhileSkinned;
        Integer Width;
    } cases[] = {
        {"asked before the skin", [](TkxSkinScrollBar*) {}, 15},
        {"asked while skinned", [](TkxSkinScrollBar* b) { b->SetWidth(25); }, 25},
        {"asked its width again while skinned", [](TkxSkinScrollBar* b) { b->SetWidth(15); }, 15},
        {"asked the record's width", [](TkxSkinScrollBar* b) { b->SetWidth(10); }, 10},
        {"given a default width while skinned", [](TkxSkinScrollBar* b) { b->SetDefaultWidth(30); }, 30},
        {"asked, then given a default width", [](TkxSkinScrollBar* b) {
             b->SetWidth(25);
             b->SetDefaultWidth(30);
         }, 30},
        {"given a default width, then asked", [](TkxSkinScrollBar* b) {
             b->SetDefaultWidth(30);
             b->SetWidth(25);
         }, 30},
        {"given a default width, then 0 (keep)", [](TkxSkinScrollBar* b) {
             b->SetWidth(25);
             b->SetDefaultWidth(30);
             // Taking the default back uncovers the width asked for earlier, 25, which was kept in
             // the meantime.
             b->SetDefaultWidth(0);
         }, 25},
        {"aligned right", [](TkxSkinScrollBar* b) {
             b->SetAlign(alRight);
             // While the record holds the bar at 10, aligning hands that 10 back as a new width.
             // It must not count as asked for, so 15 is expected later.
             b->Parent()->Realign();
         }, 15},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The skin is shared by the cases, so the list is emptied to leave exactly one record to
        // be found.
        Skin->CtrlList.clear();
        AddVerticalBarRecord();
        // The turn leaves a default width of 19, but that one was not given by the application:
        // the first case expects the 15 asked for here.
        auto* b = NewBar(15, 150, true);
        b->SetSkinData(Skin);
        PumpUntilIdle();
        ASSERT_EQ(b->Width(), 10);
        c.WhileSkinned(b);
        PumpUntilIdle();
        EXPECT_EQ(b->Width(), 10) << "the record holds the width";
        // Read here instead of taken as 150, because aligning the bar may have changed its height.
        const Integer height = b->Height();

        Skin->ClearSkin();
        b->ChangeSkinData();
        PumpUntilIdle();
        EXPECT_EQ(b->Width(), c.Width);
        EXPECT_EQ(b->Height(), height);
        // And so again after another round in the skin.
        AddVerticalBarRecord();
        b->ChangeSkinData();
        EXPECT_EQ(b->Width(), 10);
        Skin->ClearSkin();
        b->ChangeSkinData();
        EXPECT_EQ(b->Width(), c.Width);
        delete b;
    }
}

} // namespace
} // namespace kx::test
