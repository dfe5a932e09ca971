/*
 * Drives a track bar with the mouse, the keys and the wheel and checks its value, its events and
 * the place and pixels of its thumb, first in the built-in look and then with skin records. The
 * expected numbers share one rule: the thumb's centre moves in proportion to the value between two
 * ends set in by half a thumb, from left to right or, when vertical, from bottom to top. The
 * second fixture builds on the first and adds a skin, which a test hands to its bar before the
 * pump and the pixel checks.
 */
#include "RangeTestSupport.h"

#include "platform/classes/Properties.h"

namespace kx::test {
namespace {

class SkinTrackBar : public RangeFixture {
protected:
    // Counted over all the bars a test makes, so a second bar's events add to the first one's
    // until the test sets a counter back to 0.
    int Changes = 0, LastChanges = 0, Starts = 0;
    TkxSkinTrackBar* NewBar(Integer w = 100, Integer h = 20, bool vertical = false) {
        auto* b = new TkxSkinTrackBar(Form);
        // A new bar stands at 50 in a range of 0 to 100, which the tests take as their start. A
        // second one lands on the first until its Left is changed.
        b->SetVertical(vertical);
        b->OnChange = [this](TObject*) { ++Changes; };
        b->OnLastChange = [this](TObject*) { ++LastChanges; };
        b->OnStartDragButton = [this](TObject*) { ++Starts; };
        return Place(b, 10, 10, w, h);
    }
};

TEST_F(SkinTrackBar, BuiltInThumbRectangle) {
    auto* b = NewBar();
    // The thumb is 8 x 16 with 2 pixels free around its range, so its centre runs from 6 to 94, 88
    // pixels. Value 50 is 44 from the start: centre 50, thumb 46 to 54, the right and bottom edges
    // not included.
    EXPECT_EQ(b->BR, Rect(46, 2, 54, 18));
    EXPECT_EQ(b->Offset1, 6);
    EXPECT_EQ(b->Offset2, 94);
    EXPECT_EQ(b->BOffset, 44);
    // The groove and the thumb: frames in the shadow colour on the face.
    EXPECT_EQ(At(b, 4, 9), Rgb(clBtnShadow));
    EXPECT_EQ(At(b, 30, 10), Rgb(clBtnShadow));
    EXPECT_EQ(At(b, 30, 8), Rgb(clBtnFace));
    EXPECT_EQ(At(b, 46, 2), Rgb(clBtnShadow));
    EXPECT_EQ(At(b, 53, 17), Rgb(clBtnShadow));
    EXPECT_EQ(At(b, 47, 3), Rgb(clBtnFace));
    EXPECT_EQ(At(b, 54, 5), Rgb(clBtnFace));

    // Vertical, at MinValue: the thumb touches the bottom of its range.
    auto* v = NewBar(20, 100, true);
    v->SetLeft(150);
    v->SetValue(0);
    PumpUntilIdle();
    EXPECT_EQ(v->BR, Rect(2, 90, 18, 98));
    v->SetValue(100);
    PumpUntilIdle();
    EXPECT_EQ(v->BR, Rect(2, 2, 18, 10));
}

TEST_F(SkinTrackBar, DraggingTheThumbPerOrientation) {
    auto* b = NewBar();
    MoveTo(b, 50, 10);
    Press();
    EXPECT_EQ(Starts, 1);
    EXPECT_EQ(At(b, 48, 5), Rgb(kxDefDownColor));
    MoveTo(b, 72, 10); // 22 of 88 pixels: a quarter
    EXPECT_EQ(b->Value(), 75);
    MoveTo(b, 300, 10);
    EXPECT_EQ(b->Value(), 100);
    EXPECT_EQ(LastChanges, 0);
    Release();
    EXPECT_EQ(LastChanges, 1);
    EXPECT_EQ(At(b, 92, 5), Rgb(clBtnFace));

    // Vertical: up raises the value.
    auto* v = NewBar(20, 100, true);
    v->SetLeft(150);
    PumpUntilIdle();
    ASSERT_EQ(v->BR, Rect(2, 46, 18, 54));
    MoveTo(v, 10, 50);
    Press();
    MoveTo(v, 10, 28);
    EXPECT_EQ(v->Value(), 75);
    // Measured from the press at y 50 and not from the last move: 22 pixels below it give 25,
    // although the value was 75 just before.
    MoveTo(v, 10, 72);
    EXPECT_EQ(v->Value(), 25);
    Release();
    EXPECT_EQ(LastChanges, 2);
}

TEST_F(SkinTrackBar, ARightPressOnTheThumbDragsToo) {
    auto* b = NewBar();
    MoveTo(b, 53, 17); // the thumb's last pixel; one more to the right and below counts
    Press(ibRight);
    MoveTo(b, 31, 17);
    EXPECT_EQ(b->Value(), 25);
    Release(ibRight);
    EXPECT_EQ(Starts, 1);
    b->SetMouseSupport(false);
    // At 25 the thumb's centre is at 6 + 22 = 28, so this press lands on the thumb, and what stops
    // the drag is MouseSupport and not a miss.
    MoveTo(b, 28, 10);
    Press();
    MoveTo(b, 80, 10);
    Release();
    EXPECT_EQ(b->Value(), 25);
    EXPECT_EQ(Starts, 1);
}

TEST_F(SkinTrackBar, AClickOnTheTrackJumpsOnlyWithJumpWhenClick) {
    auto* b = NewBar();
    ClickAt(b, 28, 10);
    EXPECT_EQ(b->Value(), 50);
    b->SetJumpWhenClick(true);
    ClickAt(b, 28, 10); // the thumb's centre to x 28: 22 of 88 pixels
    EXPECT_EQ(b->Value(), 25);
    EXPECT_EQ(LastChanges, 0);

    auto* v = NewBar(20, 100, true);
    v->SetLeft(150);
    v->SetJumpWhenClick(true);
    PumpUntilIdle();
    ClickAt(v, 10, 72); // 22 pixels above the value-0 centre at y 94
    EXPECT_EQ(v->Value(), 25);
}

TEST_F(SkinTrackBar, KeysAndWheelStepByOneWithTheirSignsPerOrientation) {
    struct Case {
        bool Vertical;
        Integer WheelAway; // the step of a wheel turn away from the user
    } cases[] = {{false, -1}, {true, +1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Vertical);
        auto* b = NewBar(c.Vertical ? 20 : 100, c.Vertical ? 100 : 20, c.Vertical);
        b->SetFocus();
        PumpUntilIdle();
        // Until CanFocused is set the bar does not take the focus, so the key and the wheel turn
        // leave the value at 50.
        KeyDown(VK_RIGHT);
        Wheel(120);
        EXPECT_EQ(b->Value(), 50);
        b->SetCanFocused(true);
        EXPECT_TRUE(b->TabStop());
        b->SetFocus();
        PumpUntilIdle();
        LastChanges = 0;
        struct Step {
            UINT Key;
            Integer Want;
        } steps[] = {{VK_RIGHT, 51}, {VK_UP, 52}, {VK_LEFT, 51}, {VK_DOWN, 50}};
        for (const Step& s : steps) {
            KeyDown(s.Key);
            KeyUp(s.Key);
            EXPECT_EQ(b->Value(), s.Want) << s.Key;
        }
        Wheel(120);
        EXPECT_EQ(b->Value(), 50 + c.WheelAway);
        Wheel(-120);
        EXPECT_EQ(b->Value(), 50);
        // Four keys and two wheel turns, each ending a change of its own.
        EXPECT_EQ(LastChanges, 6);
        // At the maximum a step still ends a change, though nothing changed.
        b->SetValue(100);
        Changes = 0;
        KeyDown(VK_UP);
        EXPECT_EQ(Changes, 0);
        EXPECT_EQ(LastChanges, 7);
        delete b;
    }
}

TEST_F(SkinTrackBar, EqualLimitsPutTheThumbAtTheStart) {
    auto* b = NewBar();
    // The maximum now equals the minimum, which pulls the value down to 0 and leaves a range of 0
    // that nothing may be divided by. A click with jumping on has to give 0 as well.
    b->SetMaxValue(0);
    PumpUntilIdle();
    EXPECT_EQ(b->BR, Rect(2, 2, 10, 18));
    b->SetJumpWhenClick(true);
    ClickAt(b, 80, 10);
    EXPECT_EQ(b->Value(), 0);
}

TEST_F(SkinTrackBar, ThePropertiesAndTheirDefaults) {
    auto* b = NewBar();
    EXPECT_EQ(b->SkinDataName(), "htrackbar");
    EXPECT_TRUE(b->MouseSupport());
    EXPECT_FALSE(b->JumpWhenClick());
    EXPECT_EQ(GetPropInfo(b, "TabOrder")->Default, -1);
    EXPECT_FALSE(GetPropInfo(b, "Value")->HasDefault);
    EXPECT_NE(GetClass("TkxSkinTrackBar"), nullptr);
    b->SetValue(50);
    EXPECT_EQ(Changes, 0);
    b->SetValue(500);
    EXPECT_EQ(b->Value(), 100);
    EXPECT_EQ(Changes, 1);
    // Lowering the limit cuts the value to 40 without OnChange, while the cut from 500 to 100 in
    // SetValue did raise it.
    b->SetMaxValue(40);
    EXPECT_EQ(b->Value(), 40);
    EXPECT_EQ(Changes, 1);
}

class SkinnedTrackBar : public SkinTrackBar {
protected:
    TkxSkinData* Skin = nullptr;
    void SetUp() override {
        SkinTrackBar::SetUp();
        Skin = NewSkin(Form);
        // NewSkin's picture is 30 wide, too narrow for a 40-pixel track. In this one rows 0 to 9
        // hold the normal track, 10 to 19 the active one and 20 to 29 both thumbs, so a pixel's
        // source row tells which part was drawn.
        Skin->FActivePictures[0] = CodedPicture(60, 30);
        auto r = std::make_unique<TkxDataSkinTrackBarControl>("htrackbar");
        r->PictureIndex = 0;
        r->SkinRect = Rect(0, 0, 40, 10);
        r->ActiveSkinRect = Rect(0, 10, 40, 20);
        r->TrackArea = Rect(4, 0, 36, 10);
        r->ButtonRect = Rect(0, 20, 6, 30);
        r->ActiveButtonRect = Rect(10, 20, 16, 30);
        Skin->CtrlList.push_back(std::move(r));
    }
};

TEST_F(SkinnedTrackBar, TheFilledTrackRunsToTheThumbsCentre) {
    auto* b = NewBar(40, 10);
    b->SetSkinData(Skin);
    PumpUntilIdle();
    ASSERT_EQ(b->Width(), 40);
    // Thumb 6 x 10: centre travel 7 .. 33, at 50: 17 .. 23.
    EXPECT_EQ(b->BR, Rect(17, 0, 23, 10));
    for (Integer x = 0; x < 40; ++x) {
        // Left of the centre at 20 the active track shows, row 10 + 5, and from there on the
        // normal one, row 5. Under the thumb the source is column x - 17 of row 20 + 5.
        COLORREF want = x < 20 ? CodedPixel(x, 15) : CodedPixel(x, 5);
        if (x >= 17 && x < 23) want = CodedPixel(x - 17, 25);
        EXPECT_EQ(At(b, x, 5), want) << x;
    }
    // Dragged, the thumb shows its active look.
    MoveTo(b, 19, 5);
    Press();
    EXPECT_EQ(At(b, 18, 3), CodedPixel(11, 23));
    Release();
    EXPECT_EQ(At(b, 18, 3), CodedPixel(1, 23));
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// A vertical track whose two ends differ: the jump still puts the thumb's
// centre on the click, measured from the track's bottom end.
TEST_F(SkinnedTrackBar, AVerticalJumpMeasuresFromTheBottomOfTheTrack) {
    auto r = std::make_unique<TkxDataSkinTrackBarControl>("trackbar");
    r->PictureIndex = 0;
    r->SkinRect = Rect(40, 0, 50, 40);
    // The track leaves 2 pixels above and 10 below in a 40-pixel bar. A 6-pixel thumb between 2
    // and 30 has its centre between 5 and 27, 22 pixels; the click at 16 is 11 above the lower
    // end, which is half, and the thumb then spans 13 to 19.
    r->TrackArea = Rect(0, 2, 10, 30);
    r->ButtonRect = Rect(20, 0, 30, 6);
    r->Vertical = true;
    Skin->CtrlList.push_back(std::move(r));
    auto* b = NewBar(10, 40, true);
    b->SetSkinDataName("trackbar");
    b->SetJumpWhenClick(true);
    b->SetSkinData(Skin);
    PumpUntilIdle();
    // The thumb's centre travels from 27 (MinValue) up to 5.
    ClickAt(b, 5, 16);
    EXPECT_EQ(b->Value(), 50);
    EXPECT_EQ(b->BR, Rect(0, 13, 10, 19));
}

} // namespace
} // namespace kx::test
