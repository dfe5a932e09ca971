/*
 * Checks a gauge control's arithmetic and its painting, first with the built-in look and then with
 * a skin record. Each drawing test puts a gauge on the fixture's form, sets its state, pumps
 * messages so that the painting is done, and then compares screen pixels with computed ones. The
 * skinned tests share one skin whose picture gives pixels by position, so a match shows which
 * picture pixel landed where. They add a record to the skin's control list before giving the skin
 * to a gauge. The last test needs no form and checks only how the text's font is chosen.
 */
#include "RangeTestSupport.h"

#include "platform/classes/Properties.h"

namespace kx::test {
namespace {

// The same colour as the TColor literal 0x0013B200 used for the reference bitmap below: red is the
// low byte and blue the high one.
const COLORREF kGreen = RGB(0x00, 0xB2, 0x13);

class SkinGauge : public RangeFixture {
protected:
    // The place 10, 10 is part of the contract: the tests that read the snapshot directly add 10
    // to the form's origin to find the gauge's pixels.
    TkxSkinGauge* NewGauge(Integer w = 100, Integer h = 20) { return Place(new TkxSkinGauge(Form), 10, 10, w, h); }
};

TEST_F(SkinGauge, BuiltInFillCoversTheTruncatedFraction) {
    struct Case {
        bool Vertical;
        Integer W, H, Value;
        TRect Fill; // green; the rest of the inner area is the window colour
    } cases[] = {
        {false, 100, 20, 50, Rect(1, 1, 50, 19)},  // trunc(0.5 x 98) = 49 pixels
        {false, 100, 20, 0, Rect(1, 1, 1, 19)},
        {false, 100, 20, 100, Rect(1, 1, 99, 19)},
        {false, 100, 20, 33, Rect(1, 1, 33, 19)},  // trunc(32.34)
        {true, 20, 100, 25, Rect(1, 75, 19, 99)},  // trunc(24.5) rows from the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        auto* g = NewGauge(c.W, c.H);
        g->SetVertical(c.Vertical);
        g->SetValue(c.Value);
        PumpUntilIdle();
        // The area passed in leaves out the one-pixel frame, so a 100-pixel gauge has 98 to fill.
        // In the vertical case 24 rows up from the exclusive bottom 99 give the top 75.
        EXPECT_EQ(g->CalcProgressRect(Rect(1, 1, c.W - 1, c.H - 1)), c.Fill);
        const TSnapshot s = SnapshotScreen();
        for (Integer y = 0; y < c.H; ++y)
            for (Integer x = 0; x < c.W; ++x) {
                const bool frame = x == 0 || y == 0 || x == c.W - 1 || y == c.H - 1;
                const COLORREF want = frame ? Rgb(clBtnShadow) : PtInRect(c.Fill, Point(x, y)) ? kGreen : Rgb(clWindow);
                ASSERT_EQ(s.ColorAt(kFormX + 10 + x, kFormY + 10 + y), want) << x << "," << y;
            }
        // The next case places its gauge on the same spot, so this one has to go before the next
        // snapshot.
        delete g;
    }
}

TEST_F(SkinGauge, ValuesStayWithinTheLimits) {
    auto* g = NewGauge();
    EXPECT_EQ(g->Value(), 50);
    g->SetValue(150);
    EXPECT_EQ(g->Value(), 100);
    g->SetValue(-5);
    EXPECT_EQ(g->Value(), 0);
    g->SetValue(80);
    // Changing a limit moves the value too: lowering the maximum pulls 80 down to 60, and the
    // minimum of 70 then pushes it up to 70, although that is above the maximum.
    g->SetMaxValue(60);
    EXPECT_EQ(g->Value(), 60);
    g->SetMinValue(70);
    EXPECT_EQ(g->Value(), 70);
    // A minimum above the maximum is accepted; the fill is empty, the percentage 0.
    g->SetShowPercent(true);
    EXPECT_EQ(g->ShownText(), "0%");
    EXPECT_EQ(g->CalcProgressRect(Rect(0, 0, 10, 10)), Rect(0, 0, 0, 10));
}

TEST_F(SkinGauge, PercentageTextIsTruncatedAndCentred) {
    auto* g = NewGauge();
    g->SetShowPercent(true);
    EXPECT_EQ(g->ShownText(), "50%");
    g->SetValue(1);
    g->SetMaxValue(3);
    EXPECT_EQ(g->ShownText(), "33%");
    g->SetShowProgressText(true);
    g->SetProgressText("Copied ");
    EXPECT_EQ(g->ShownText(), "Copied 33%");
    // With both limits at 1 the range is zero, and the percentage must come out as 0 instead of
    // dividing by it.
    g->SetMaxValue(1);
    g->SetMinValue(1);
    EXPECT_EQ(g->ShownText(), "Copied 0%");

    // The text's place, against the same text drawn where the rule puts it:
    // half the width less half the text, one pixel higher for an odd height.
    g->SetMinValue(0);
    g->SetMaxValue(100);
    g->SetValue(50);
    g->SetShowProgressText(false);
    PumpUntilIdle();
    TBitmap ref;
    ref.SetPixelFormat(pf32bit);
    ref.SetSize(100, 20);
    TCanvas* c = ref.Canvas();
    c->Brush()->SetColor(clWindow);
    c->FillRect(Rect(0, 0, 100, 20));
    c->Brush()->SetColor(clBtnShadow);
    c->FrameRect(Rect(0, 0, 100, 20));
    c->Brush()->SetColor(0x0013B200);
    c->FillRect(Rect(1, 1, 50, 19));
    c->Font()->Assign(g->DefaultFont());
    // The extra pixel subtracted from y below holds only for an odd font height. A negative odd
    // height would give -1 here and fail as well.
    ASSERT_EQ(c->Font()->Height() % 2, 1);
    const Integer x = 50 - c->TextWidth("50%") / 2, y = 10 - c->TextHeight("50%") / 2 - 1;
    // A clear brush leaves the fill and the window colour visible behind the glyphs; the text
    // straddles the fill's edge at x = 50.
    c->Brush()->SetStyle(bsClear);
    c->TextOut(x, y, "50%");
    const TSnapshot s = SnapshotScreen();
    Integer inked = 0;
    for (Integer yy = 0; yy < 20; ++yy)
        for (Integer xx = 0; xx < 100; ++xx) {
            const COLORREF want = c->Pixels(xx, yy);
            ASSERT_EQ(s.ColorAt(kFormX + 10 + xx, kFormY + 10 + yy), want) << xx << "," << yy;
            // Counts pixels in none of the three flat colours, which can only come from the text.
            // Without this count, a reference and a gauge that both lacked text would still match.
            inked += want != kGreen && want != Rgb(clWindow) && want != Rgb(clBtnShadow);
        }
    EXPECT_GT(inked, 20);
}

TEST_F(SkinGauge, OnGaugePaintReplacesFillAndText) {
    auto* g = NewGauge();
    g->SetShowPercent(true);
    TRect area, filled;
    int calls = 0;
    // The handler draws nothing, so the row checked below must be plain window colour, even where
    // the half-full bar and the percentage would have been.
    g->OnGaugePaint = [&](TObject*, TCanvas*, const TRect& a, const TRect& p) {
        area = a;
        filled = p;
        ++calls;
    };
    g->Repaint();
    PumpUntilIdle();
    // Only a lower bound, since the number of paints is not what is tested here.
    EXPECT_GE(calls, 1);
    EXPECT_EQ(area, Rect(1, 1, 99, 19));
    EXPECT_EQ(filled, Rect(1, 1, 50, 19));
    for (Integer x = 1; x < 99; ++x) ASSERT_EQ(At(g, x, 10), Rgb(clWindow)) << x;
}

// ---------------------------------------------------------------------------
// The skinned gauge

class SkinnedGauge : public SkinGauge {
protected:
    TkxSkinData* Skin = nullptr;
    void SetUp() override {
        SkinGauge::SetUp();
        Skin = NewSkin(Form);
        // Slot 0 is the one the records name in PictureIndex. Tests compare with CodedPixel of the
        // picture position they expect.
        Skin->FActivePictures[0] = CodedPicture(60, 30);
    }
    // A one-to-one gauge 40 x 10 whose whole face is the progress area;
    // the fill picture 8 x 10 below it, its caps 2 wide.
    TkxDataSkinGaugeControl* AddGaugeRecord(const String& name = "gauge") {
        auto r = std::make_unique<TkxDataSkinGaugeControl>(name);
        r->PictureIndex = 0;
        r->SkinRect = Rect(0, 0, 40, 10);
        r->ProgressArea = Rect(0, 0, 40, 10);
        r->ProgressRect = Rect(0, 10, 8, 20);
        r->BeginOffset = r->EndOffset = 2;
        // Taken before the move, which leaves r null. The list owns the record; the returned
        // pointer lets a test adjust it while it stays in the list.
        auto* raw = r.get();
        Skin->CtrlList.push_back(std::move(r));
        return raw;
    }
    // The size equals the default record's SkinRect, so picture and screen pixels correspond one
    // to one.
    TkxSkinGauge* NewSkinnedGauge() {
        auto* g = NewGauge(40, 10);
        g->SetSkinData(Skin);
        PumpUntilIdle();
        return g;
    }
};

TEST_F(SkinnedGauge, TilesTheMiddleBetweenTheCaps) {
    AddGaugeRecord();
    auto* g = NewSkinnedGauge();
    ASSERT_EQ(g->Width(), 40);
    // Value 50: 20 pixels; caps 0..1 and 18..19, the middle (picture x 2..5) tiled from the left.
    for (Integer x = 0; x < 40; ++x) {
        // -1 stands for a pixel outside the fill, where the face shows. The right cap maps x = 18
        // to picture column 6, and the 16 pixels between the caps hold four whole tiles of 4.
        Integer px = -1;
        if (x < 2) px = x;
        else if (x >= 18 && x < 20) px = x - 12;
        else if (x < 18) px = 2 + (x - 2) % 4;
        // Screen row 5 is picture row 15 in the fill, whose picture starts at row 10, and row 5 in
        // the face.
        const COLORREF want = px >= 0 ? CodedPixel(px, 15) : CodedPixel(x, 5);
        EXPECT_EQ(At(g, x, 5), want) << x;
    }
}

TEST_F(SkinnedGauge, AVerticalFillTilesFromTheBottomUp) {
    auto* r = AddGaugeRecord("vgauge");
    r->Vertical = true;
    r->SkinRect = Rect(40, 0, 50, 30);
    r->ProgressArea = Rect(0, 0, 10, 30);
    r->ProgressRect = Rect(50, 0, 60, 10); // caps: rows 0..1 on top, 8..9 below; middle rows 2..7
    auto* g = NewGauge(10, 30);
    g->SetSkinDataName("vgauge");
    g->SetSkinData(Skin);
    g->SetValue(60); // 18 rows: 12 .. 29
    PumpUntilIdle();
    ASSERT_TRUE(g->Vertical());
    for (Integer y = 0; y < 30; ++y) {
        Integer py = -1;
        if (y >= 12 && y < 14) py = y - 12;
        else if (y >= 28) py = y - 20;
        else if (y >= 14) py = 7 - (27 - y) % 6; // tiles of 6 from row 27 upward
        // Column 3 of the gauge is picture column 53 in the fill and 43 in the face, from the left
        // edges 50 and 40 of their rectangles.
        const COLORREF want = py >= 0 ? CodedPixel(53, py) : CodedPixel(43, y);
        EXPECT_EQ(At(g, 3, y), want) << y;
    }
}

TEST_F(SkinnedGauge, TheShineRunsItsFramesThenPauses) {
    auto* r = AddGaugeRecord();
    r->BeginOffset = r->EndOffset = 0;
    r->ProgressRect = Rect(0, 10, 10, 20);
    // Five frames side by side, 10 wide each.
    r->ProgressAnimationSkinRect = Rect(10, 10, 60, 20);
    r->ProgressAnimationCountFrames = 5;
    r->ProgressAnimationTimerInterval = 40;
    auto* g = NewSkinnedGauge();
    g->SetValue(25); // 10 pixels, one frame's width
    PumpUntilIdle();
    EXPECT_EQ(At(g, 3, 4), CodedPixel(3, 14));
    g->StartProgressAnimation();
    ASSERT_TRUE(g->Animating());
    EXPECT_EQ(g->AnimationFrame(), 0);
    // Frame 0 is the plain fill, and frame n comes from picture column 10 * n onward. Stepping 39
    // and then 1 pins each change to exactly the 40 interval.
    for (Integer n = 1; n <= 5; ++n) {
        Advance(39);
        EXPECT_EQ(g->AnimationFrame(), n - 1);
        Advance(1);
        ASSERT_EQ(g->AnimationFrame(), n);
        EXPECT_EQ(At(g, 3, 4), CodedPixel(10 * n + 3, 14)) << n;
    }
    Advance(40);
    EXPECT_EQ(g->AnimationFrame(), 0);
    EXPECT_EQ(At(g, 3, 4), CodedPixel(3, 14));
    // The plain progress for the pause, then the next pass.
    Advance(999);
    EXPECT_EQ(g->AnimationFrame(), 0);
    // This step ends the pause of 1000; the first shine frame comes one full interval later, not
    // with the end of the pause.
    Advance(1);
    Advance(40);
    EXPECT_EQ(g->AnimationFrame(), 1);

    // A new skin restarts the animation with its own interval.
    r->ProgressAnimationTimerInterval = 100;
    g->ChangeSkinData();
    EXPECT_EQ(g->AnimationFrame(), 0);
    Advance(99);
    EXPECT_EQ(g->AnimationFrame(), 0);
    Advance(1);
    EXPECT_EQ(g->AnimationFrame(), 1);
    g->StopProgressAnimation();
    EXPECT_FALSE(g->Animating());
    // Longer than the pause and an interval together, so a timer left running would have moved the
    // frame.
    Advance(2000);
    EXPECT_EQ(g->AnimationFrame(), 0);
}

TEST_F(SkinnedGauge, NoAnimationWithoutARecordOrAShine) {
    auto* bare = NewGauge();
    bare->StartProgressAnimation();
    EXPECT_FALSE(bare->Animating());
    AddGaugeRecord();
    auto* g = NewSkinnedGauge();
    // This gauge has a record, but the record sets neither a shine rectangle nor a frame count.
    g->StartProgressAnimation();
    EXPECT_FALSE(g->Animating());
}

TEST_F(SkinnedGauge, PublishesItsPropertiesAndTheRecordDecidesTheDirection) {
    AddGaugeRecord();
    auto* g = NewGauge();
    EXPECT_EQ(g->SkinDataName(), "gauge");
    EXPECT_EQ(g->ProgressAnimationPause(), 1000);
    // A negative pause is ignored and the former value kept, not clamped to 0.
    g->SetProgressAnimationPause(-1);
    EXPECT_EQ(g->ProgressAnimationPause(), 1000);
    EXPECT_EQ(g->TextAlphaBlendValue(), 200);
    EXPECT_TRUE(GetPropInfo(g, "Enabled")->HasDefault);
    EXPECT_FALSE(GetPropInfo(g, "Value")->HasDefault);
    EXPECT_NE(GetClass("TkxSkinGauge"), nullptr);
    // The record does not set Vertical, so the direction chosen here is lost once the skin is
    // applied.
    g->SetVertical(true);
    g->SetSkinData(Skin);
    PumpUntilIdle();
    EXPECT_FALSE(g->Vertical());
}

TEST_F(SkinnedGauge, WithoutTheSkinSizeTheImageIsStretchedAndTheTextStillDrawn) {
    AddGaugeRecord();
    auto* g = NewGauge(80, 20);
    // Set before the skin is given, so that the gauge keeps 80 x 20 instead of taking the record's
    // 40 x 10.
    g->SetUseSkinSize(false);
    g->SetValue(100);
    g->SetSkinData(Skin);
    PumpUntilIdle();
    EXPECT_EQ(g->Width(), 80);
    EXPECT_EQ(g->Height(), 20);
    // Twice the skin's size: each pixel of the 40 x 10 image doubled.
    EXPECT_EQ(At(g, 0, 0), CodedPixel(0, 10));
    EXPECT_EQ(At(g, 3, 3), CodedPixel(1, 11));
    // Pixel 79, 19 halves to 39, 9 of the unstretched image, the last column of the right cap:
    // picture column 7, row 10 + 9.
    EXPECT_EQ(At(g, 79, 19), CodedPixel(7, 19));
}

TEST(GaugeTextFont, TheRecordsFontTakesOverOnlyWithARecordAndItsNameSizeAndStyleOnlyWithUseSkinFont) {
    TFont base;
    base.SetName("Base Sans");
    base.SetHeight(11);
    base.SetStyle(TFontStyles{fsItalic});
    base.SetColor(clBlue);
    TkxGaugeLook look;
    look.FontName = "Look Serif";
    look.FontHeight = 17;
    look.FontStyle = TFontStyles{fsBold};
    look.FontColor = clRed;
    const struct {
        bool Record, UseSkinFont;
        const char* Name;
        Integer Height;
        TFontStyles Style;
        TColor Color;
    } cases[] = {
        {false, true, "Base Sans", 11, TFontStyles{fsItalic}, clBlue},
        {false, false, "Base Sans", 11, TFontStyles{fsItalic}, clBlue},
        {true, false, "Base Sans", 11, TFontStyles{fsItalic}, clRed},
        {true, true, "Look Serif", 17, TFontStyles{fsBold}, clRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "record " << c.Record << ", skin font " << c.UseSkinFont);
        TFont f;
        // Values found in neither source, so a name or colour the function failed to set would
        // show up.
        f.SetName("Left Over");
        f.SetColor(clLime);
        // A null look stands for having no record; the first two cases show that UseSkinFont then
        // makes no difference.
        SetGaugeTextFont(&f, &base, c.Record ? &look : nullptr, c.UseSkinFont, nullptr);
        EXPECT_EQ(f.Name(), c.Name);
        EXPECT_EQ(f.Height(), c.Height);
        EXPECT_EQ(f.Style(), c.Style);
        EXPECT_EQ(f.Color(), c.Color);
    }
}

} // namespace
} // namespace kx::test
