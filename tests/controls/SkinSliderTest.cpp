/*
 * Tests a slider control through its calls, simulated keys and mouse, and the pixels on the
 * screen. The fixture places a slider on the form and counts its change events; a test then sends
 * input, lets pending work run where the screen or the focus matters, and compares value, geometry
 * or colours. Many numbers rest on the size of 150 x 40: a ruler of 150 - 2 x 6 = 138 and, less
 * the 5 wide thumb, a travel of 133 pixels for the values 0 to 100. A second fixture adds a skin
 * record, whose pictures change those sizes.
 */
#include "RangeTestSupport.h"

#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"
#include "platform/rtl/Numbers.h"

namespace kx::test {
namespace {

class SkinSlider : public RangeFixture {
protected:
    // Changeds counts OnChanged, which marks the end of a change: a key that moves the value
    // raises it once, while a drag or a held press on the ruler raises it only at the release.
    int Changes = 0, Changeds = 0;
    TkxSkinSlider* NewSlider(Integer w = 150, Integer h = 40) {
        auto* s = new TkxSkinSlider(Form);
        s->OnChange = [this](TObject*) { ++Changes; };
        s->OnChanged = [this](TObject*) { ++Changeds; };
        return Place(s, 10, 10, w, h);
    }
    void Key(UINT vk) {
        KeyDown(vk);
        KeyUp(vk);
    }
};

TEST_F(SkinSlider, ThePackagePicturesAndTheDefaults) {
    auto* s = NewSlider();
    // A thumb picture holds two states side by side, so the horizontal one, 10 wide, gives a thumb
    // of 5; the vertical one gives 31 / 2 = 15, the odd column falling away.
    const struct {
        TBitmap* Picture;
        Integer W, H;
    } pictures[] = {{s->ImageHThumb(), 10, 15}, {s->ImageHRuler(), 10, 7}, {s->ImageVThumb(), 31, 7},
                    {s->ImageVRuler(), 7, 10}};
    for (const auto& p : pictures) {
        EXPECT_EQ(p.Picture->Width(), p.W);
        EXPECT_EQ(p.Picture->Height(), p.H);
    }
    EXPECT_EQ(s->SkinDataName(), "slider");
    EXPECT_TRUE(s->TabStop());
    EXPECT_EQ(s->Increment(), 10);
    EXPECT_EQ(s->Options(), (TkxSliderOptions{soShowFocus, soShowPoints, soSmooth}));
    EXPECT_TRUE(GetPropInfo(s, "Increment")->HasDefault);
    EXPECT_EQ(GetPropInfo(s, "Increment")->Default, 10);
    EXPECT_NE(GetClass("TkxSkinSlider"), nullptr);
    // The thumb (15 high) is taller than the ruler (7): both start 6 in,
    // the ruler centred on the thumb.
    EXPECT_EQ(s->FThumbRect, Rect(6, 6, 11, 21));
    EXPECT_EQ(s->FRulerOrg, Point(6, 10));
    EXPECT_EQ(s->Ruler()->Width(), 138);
    EXPECT_EQ(s->GetRulerLength(), 133);
    EXPECT_EQ(s->FPointsRect, Rect(6, 22, 144, 39));
}

TEST_F(SkinSlider, JumpsRoundHalvesToEven) {
    auto* s = NewSlider();
    s->SetFocus();
    PumpUntilIdle();
    // A jump first rounds the value to a whole number of increments, then goes one on or back, and
    // the result is held to the range: from 95, round(9.5) = 10 and one more gives 110, cut to
    // 100; from 3, 0 less one gives -10, raised to 0.
    struct Case {
        Integer From;
        UINT Key;
        Integer Want;
    } cases[] = {
        {47, VK_RIGHT, 60}, // 10 x round(4.7) + 10
        {47, VK_LEFT, 40},
        {45, VK_RIGHT, 50}, // round(4.5) = 4
        {45, VK_LEFT, 30},
        {55, VK_RIGHT, 70}, // round(5.5) = 6
        {95, VK_RIGHT, 100},
        {3, VK_LEFT, 0},
        {47, VK_HOME, 0},
        {47, VK_END, 100},
        {47, VK_UP, 47}, // not a key of a horizontal slider
    };
    for (const Case& c : cases) {
        s->SetValue(c.From);
        Changeds = 0;
        Key(c.Key);
        EXPECT_EQ(s->Value(), c.Want) << c.From << " key " << c.Key;
        EXPECT_EQ(Changeds, c.Want == c.From ? 0 : 1) << c.From << " key " << c.Key;
    }
    // With the shift key held Home and End do nothing.
    s->SetValue(47);
    KeyDown(VK_SHIFT);
    Key(VK_HOME);
    Key(VK_END);
    KeyUp(VK_SHIFT);
    EXPECT_EQ(s->Value(), 47);
    // Vertical: up is next, down prior.
    s->SetOrientation(soVertical);
    s->SetValue(47);
    Key(VK_UP);
    EXPECT_EQ(s->Value(), 60);
    Key(VK_DOWN);
    EXPECT_EQ(s->Value(), 50);
    Key(VK_RIGHT);
    EXPECT_EQ(s->Value(), 50);
    // Read-only: no key moves it.
    s->SetReadOnly(true);
    Key(VK_UP);
    EXPECT_EQ(s->Value(), 50);
}

TEST_F(SkinSlider, RangesAreRefusedBackwardsAndShrinkTheIncrement) {
    auto* s = NewSlider();
    s->SetValue(70);
    s->SetRange(50, 40);
    EXPECT_EQ(s->MinValue(), 0);
    EXPECT_EQ(s->MaxValue(), 100);
    // A range of 5 is narrower than the increment of 10, so the increment drops to 5, and the
    // value of 70 is pulled down to the new maximum.
    s->SetRange(0, 5);
    EXPECT_EQ(s->Increment(), 5);
    EXPECT_EQ(s->Value(), 5);
    // Zero and negative steps are ignored; the jumps divide by the increment, so it has to stay
    // above zero.
    s->SetIncrement(0);
    s->SetIncrement(-3);
    EXPECT_EQ(s->Increment(), 5);
}

TEST_F(SkinSlider, TickMarksOfTheRange) {
    auto* s = NewSlider();
    Away();
    PumpUntilIdle();
    // 0 .. 100 by 10 over a travel of 133: 11 marks at 6 + round(13.3 v / 10)
    // + 2, the first and last 5 pixels long, the others 3.
    const TSnapshot snap = SnapshotScreen();
    auto pixel = [&](Integer x, Integer y) { return snap.ColorAt(kFormX + 10 + x, kFormY + 10 + y); };
    std::vector<Integer> marks;
    // The 2 is half the thumb's width, 5 / 2, which puts a mark under the thumb's middle: value 0
    // is at 8 and value 100 at 6 + 133 + 2 = 141.
    for (Integer v = 0; v <= 100; v += 10) marks.push_back(6 + static_cast<Integer>(Round(1.33 * v)) + 2);
    for (Integer x = 6; x < 144; ++x) {
        const bool mark = std::find(marks.begin(), marks.end(), x) != marks.end();
        const Integer len = x == marks.front() || x == marks.back() ? 5 : 3;
        EXPECT_EQ(pixel(x, 22), mark ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x;
        if (!mark) continue;
        EXPECT_EQ(pixel(x, 22 + len - 1), RGB(0, 0, 0)) << x;
        EXPECT_EQ(pixel(x, 22 + len), RGB(255, 255, 255)) << x;
    }
    // A step too fine for the width: the marks thin out to every 4 pixels or more.
    s->SetIncrement(1);
    PumpUntilIdle();
    const TSnapshot fine = SnapshotScreen();
    Integer count = 0, last = -100;
    for (Integer x = 6; x < 144; ++x)
        if (fine.ColorAt(kFormX + 10 + x, kFormY + 10 + 22) == RGB(0, 0, 0)) {
            EXPECT_GE(x - last, 4) << x;
            last = x;
            ++count;
        }
    EXPECT_EQ(count, 34); // step 3: round(100 / 3) + 1 marks
}

TEST_F(SkinSlider, TheRulerIsItsPictureWithTheMiddleRepeated) {
    auto* s = NewSlider();
    auto coded = CodedPicture(10, 7);
    s->SetImageHRuler(coded.get());
    PumpUntilIdle();
    EXPECT_EQ(s->UserImages(), TkxSliderImages{siHRuler});
    struct Case {
        Integer Edge;
    } cases[] = {{2}, {3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Edge);
        s->SetEdgeSize(c.Edge);
        TBitmap* ruler = s->Ruler();
        ASSERT_EQ(ruler->Width(), 138);
        ASSERT_EQ(ruler->Height(), 7);
        // n whole copies of the middle fit between the edges, and what is left over joins the
        // right edge in tail. For edge 2: M = 6, L = 134, n = 22, tail = 2 + 2 = 4. For edge 3
        // nothing is left over.
        const Integer E = c.Edge, P = 10, M = P - 2 * E, L = 138 - 2 * E, n = L / M, tail = E + L % M;
        for (Integer x = 0; x < 138; ++x) {
            Integer src;
            // The tail reads the picture's last columns in one run, so with edge 2 the columns 134
            // to 137 show 6 to 9. Tested first, as the tiling below would start again at column 2
            // there.
            if (x >= E + n * M) src = P - tail + (x - E - n * M);
            else if (x < P - E) src = x;
            else src = E + (x - E) % M;
            ASSERT_EQ(ruler->Canvas()->Pixels(x, 3), CodedPixel(src, 3)) << x;
        }
    }
    // An edge of half the picture or more is refused.
    s->SetEdgeSize(5);
    // An edge of 5 would leave 10 - 2 x 5 = 0 columns to repeat, so the 3 of the last case stays.
    EXPECT_EQ(s->EdgeSize(), 3);
}

TEST_F(SkinSlider, DraggingSnapsOnlyWithoutSmooth) {
    auto* s = NewSlider();
    MoveTo(s, 8, 10); // 2 into the thumb
    Press();
    // The grip of 2 pixels is kept, so the pointer at 48 puts the thumb at 46, which is 40 along
    // the travel.
    MoveTo(s, 48, 10);
    EXPECT_EQ(s->Value(), 30); // round(40 x 100 / 133)
    MoveTo(s, 54, 10);
    EXPECT_EQ(s->Value(), 35); // round(34.59)
    EXPECT_EQ(Changeds, 0);
    Release();
    EXPECT_EQ(Changeds, 1);
    // The thumb sits on the value's own place.
    EXPECT_EQ(s->FThumbRect.Left, 6 + 47);

    // Without soSmooth the dragged value is rounded twice, first to a whole number and then to a
    // multiple of the increment. At 54 a single rounding of 34.59 / 10 would give 30, not 40.
    s->SetOptions(TkxSliderOptions{soShowPoints});
    s->SetValue(0);
    Advance(1000); // the next press is no double click
    MoveTo(s, 8, 10);
    Press();
    MoveTo(s, 48, 10);
    EXPECT_EQ(s->Value(), 30); // round(30.08) = 30, a multiple of 10
    MoveTo(s, 54, 10);
    EXPECT_EQ(s->Value(), 40); // round(34.59) = 35, then 10 x round(3.5)
    MoveTo(s, 68, 10);
    EXPECT_EQ(s->Value(), 40); // round(45.11) = 45, then 10 x round(4.5): halves to even
    Release();
}

TEST_F(SkinSlider, HoldingTheRulerJumpsEvery400MsUntilTheThumbPassesThePointer) {
    auto* s = NewSlider();
    MoveTo(s, 100, 13);
    // The press itself makes the first jump at once; the later ones come from the timer.
    Press();
    EXPECT_EQ(s->Value(), 10);
    Advance(399);
    EXPECT_EQ(s->Value(), 10);
    Advance(1);
    EXPECT_EQ(s->Value(), 20);
    // 2000 ms hold five more steps of 400, from 20 to 70. At 60 the thumb spans 86 .. 91, still
    // short of the pointer at 100.
    Advance(2000);
    // At 70 the thumb spans 99 .. 104 and holds the pointer.
    EXPECT_EQ(s->Value(), 70);
    Advance(2000);
    EXPECT_EQ(s->Value(), 70);
    EXPECT_EQ(Changeds, 0);
    Release();
    EXPECT_EQ(Changeds, 1);
    // Outside the ruler's band nothing happens.
    MoveTo(s, 20, 36);
    Press();
    Release();
    EXPECT_EQ(s->Value(), 70);
}

TEST_F(SkinSlider, UserImagesByteInTheFormFile) {
    String text;
    {
        auto* s = NewSlider();
        s->SetName("Slider1");
        auto coded = CodedPicture(31, 7);
        // A picture goes into the text only when it was set by hand, and UserImages says which
        // ones were; here that is the vertical thumb alone.
        s->SetImageVThumb(coded.get());
        text = ComponentToText(s);
    }
    SCOPED_TRACE(text);
    const size_t user = text.find("UserImages = {");
    ASSERT_NE(user, String::npos);
    // 14 is the length of the text searched for. The byte may start on a new line, hence the
    // skipped blanks; siVThumb is bit 2 of the set, so it is written as 04.
    const size_t byte = text.find_first_not_of(" \r\n", user + 14);
    EXPECT_EQ(text.substr(byte, 3), "04}");
    EXPECT_NE(text.find("ImageVThumb.Data"), String::npos);
    EXPECT_EQ(text.find("ImageHThumb"), String::npos);
    EXPECT_EQ(text.find("ImageHRuler"), String::npos);
    TComponent owner(nullptr);
    auto* back = new TkxSkinSlider(&owner);
    TextToComponent(text, back);
    EXPECT_EQ(back->UserImages(), TkxSliderImages{siVThumb});
    ASSERT_EQ(back->ImageVThumb()->Width(), 31);
    EXPECT_EQ(back->ImageVThumb()->Canvas()->Pixels(5, 3), CodedPixel(5, 3));
    // Back to the package picture: the bit goes, and the property with it.
    back->SetImageVThumb(nullptr);
    EXPECT_EQ(back->UserImages(), TkxSliderImages{});
    const String plain = ComponentToText(back);
    EXPECT_EQ(plain.find("UserImages"), String::npos);
    EXPECT_EQ(plain.find("ImageVThumb"), String::npos);
}

TEST_F(SkinSlider, EqualLimitsFromAFormFileDrawTheThumbAtTheStart) {
    TComponent owner(nullptr);
    auto* s = new TkxSkinSlider(&owner);
    TextToComponent("object Slider2: TkxSkinSlider\r\n  MinValue = 100\r\n  Value = 100\r\nend\r\n", s);
    EXPECT_EQ(s->MinValue(), 100);
    EXPECT_EQ(s->MaxValue(), 100);
    EXPECT_EQ(s->FThumbRect.Left, 6);
    // The range is 100 - 100 = 0, so there is nothing to scale by, and offset 80 has to give the
    // one value left.
    EXPECT_EQ(s->GetValueByOffset(80), 100);
    s->SetParent(Form);
    PumpUntilIdle();
    s->Repaint();
    PumpUntilIdle();
    s->SetParent(nullptr);

    // A damaged file whose minimum lies above the maximum: read as it
    // stands, drawn and stepped without a fault.
    auto* bad = new TkxSkinSlider(&owner);
    // Reading takes the 200 although SetRange refuses such a pair; the maximum is still its
    // default of 100.
    TextToComponent("object Slider3: TkxSkinSlider\r\n  MinValue = 200\r\nend\r\n", bad);
    EXPECT_EQ(bad->MinValue(), 200);
    EXPECT_EQ(bad->FThumbRect.Left, 6);
    bad->SetParent(Form);
    bad->SetFocus();
    PumpUntilIdle();
    Key(VK_RIGHT);
    Key(VK_END);
    EXPECT_EQ(bad->GetValueByOffset(100), 100);
    bad->SetParent(nullptr);
}

TEST_F(SkinSlider, OrientationSwapsTheSize) {
    auto* s = NewSlider();
    s->SetValue(30);
    s->SetOrientation(soVertical);
    PumpUntilIdle();
    EXPECT_EQ(s->Width(), 40);
    EXPECT_EQ(s->Height(), 150);
    // The vertical pictures: a thumb of 15 x 7 over a ruler 7 wide; values grow upward.
    EXPECT_EQ(s->Ruler()->Height(), 138);
    EXPECT_EQ(RectWidth(s->FThumbRect), 15);
    EXPECT_EQ(RectHeight(s->FThumbRect), 7);
    // Measured from the bottom: the travel is 138 - 7 = 131 and value 30 lies round(39.3) = 39 up,
    // so the top is at 98.
    EXPECT_EQ(s->FThumbRect.Top, 150 - 6 - 7 - static_cast<Integer>(Round(131 * 0.3)));
    s->SetOrientation(soHorizontal);
    EXPECT_EQ(s->Width(), 150);
    EXPECT_EQ(s->Height(), 40);
}

TEST_F(SkinSlider, ATransparentSliderShowsItsParentAndFollowsItsChanges) {
    auto* s = NewSlider();
    s->SetColor(RGB(255, 0, 0));
    PumpUntilIdle();
    // x = 1 lies in the 6 pixel margin, where no thumb, ruler or mark hides the background.
    EXPECT_EQ(At(s, 1, 30), RGB(255, 0, 0));
    s->SetTransparent(true);
    PumpUntilIdle();
    EXPECT_EQ(At(s, 1, 30), RGB(255, 255, 255));
    Form->SetColor(RGB(20, 120, 220));
    PumpUntilIdle();
    SendMessage(s->Handle(), WM_CHECKPARENTBG, 0, 0);
    PumpUntilIdle();
    EXPECT_EQ(At(s, 1, 30), RGB(20, 120, 220));
}

// ---------------------------------------------------------------------------

class SkinnedSlider : public SkinSlider {
protected:
    TkxSkinData* Skin = nullptr;
    void SetUp() override {
        SkinSlider::SetUp();
        Skin = NewSkin(Form);
        Skin->FActivePictures[0] = CodedPicture(60, 30);
        auto r = std::make_unique<TkxDataSkinSlider>("slider");
        r->PictureIndex = 0;
        r->HRulerRect = Rect(0, 0, 20, 4);
        r->HThumbRect = Rect(0, 10, 16, 22); // two states 8 x 12
        r->VRulerRect = Rect(30, 0, 34, 20);
        r->VThumbRect = Rect(30, 22, 54, 30);
        r->EdgeSize = 3;
        r->BGColor = RGB(10, 20, 30);
        r->PointsColor = RGB(200, 0, 0);
        Skin->CtrlList.push_back(std::move(r));
    }
};

TEST_F(SkinnedSlider, TakesItsRulerThumbAndColoursFromTheRecord) {
    auto* s = NewSlider();
    s->SetSkinData(Skin);
    PumpUntilIdle();
    EXPECT_EQ(s->Ruler()->Width(), 138);
    EXPECT_EQ(s->Ruler()->Height(), 4);
    EXPECT_EQ(RectWidth(s->FThumbRect), 8);
    EXPECT_EQ(s->GetRulerLength(), 130);
    // The ruler's fixed ends one to one.
    EXPECT_EQ(s->Ruler()->Canvas()->Pixels(1, 1), CodedPixel(1, 1));
    // Column 136 is the last but one of 138, as column 18 is in a ruler picture 20 wide.
    EXPECT_EQ(s->Ruler()->Canvas()->Pixels(136, 1), CodedPixel(18, 1));
    EXPECT_EQ(At(s, 1, 38), RGB(10, 20, 30));
    // A tick mark in the record's colour.
    const Integer markX = s->GetOffsetByValue(50) + 4;
    EXPECT_EQ(At(s, markX, s->FPointsRect.Top), RGB(200, 0, 0));
    // The pressed thumb is the right half.
    const TPoint c = Point(s->FThumbRect.Left + 3, s->FThumbRect.Top + 5);
    // The thumb's picture starts at 0, 10, so 3, 5 inside it is 3, 15; pressed, the second state
    // lies 8 columns on, at 11, 15.
    EXPECT_EQ(At(s, c.X, c.Y), CodedPixel(3, 15));
    MoveTo(s, c.X, c.Y);
    Press();
    EXPECT_EQ(At(s, c.X, c.Y), CodedPixel(11, 15));
    Release();
    EXPECT_EQ(At(s, c.X, c.Y), CodedPixel(3, 15));
}

} // namespace
} // namespace kx::test
