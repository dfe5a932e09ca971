/*
 * Checks the divider in two ways: its list of opacities is compared number by number, and the
 * painted line is read back from the screen over a white form. The paint tests place a divider on
 * the fixture's form, change its size, type or skin, pump messages until the paint is done, and
 * then read pixels. The expected colours are blended from the same opacity list, so the paint
 * tests lean on the arithmetic test being right.
 */
#include "controls/RangeTestSupport.h"

#include "excontrols/SkinExCtrls.h"

namespace kx::test {
namespace {

class SkinDivider : public RangeFixture {
protected:
    TkxSkinDivider* NewDivider(Integer w = 20, Integer h = 50) { return Place(new TkxSkinDivider(Form), 10, 10, w, h); }
    // What a pixel of colour C at opacity A over the white form gives.
    static COLORREF OverWhite(COLORREF C, Byte A) {
        // Adding 127 before dividing by 255 rounds to the nearest value instead of cutting off.
        // Channel 160 at opacity 128 gives 20480 + 32385 + 127 = 52992, which divides to 207.
        auto ch = [A](Integer c) { return static_cast<Byte>((c * A + 255 * (255 - A) + 127) / 255); };
        return RGB(ch(GetRValue(C)), ch(GetGValue(C)), ch(GetBValue(C)));
    }
    // One unit of slack per channel lets a blend that rounds differently from OverWhite still
    // pass.
    static bool Near(COLORREF A, COLORREF B) {
        return std::abs(GetRValue(A) - GetRValue(B)) <= 1 && std::abs(GetGValue(A) - GetGValue(B)) <= 1 &&
               std::abs(GetBValue(A) - GetBValue(B)) <= 1;
    }
};

TEST(DividerRamp, AThirdOfTheLengthFadesAtEachEnd) {
    // 50 pixels: a = 16, step round(255 / 16) = 16; 17 pixels fade at each end.
    std::vector<Byte> want(50, 255);
    // The loop stops at i = 15 with 240, because 16 * 16 = 256 no longer fits a byte. Pixels 16
    // and 33 keep the 255 from the fill.
    for (Integer i = 0; i < 16; ++i) want[size_t(i)] = want[size_t(49 - i)] = Byte(16 * i);
    EXPECT_EQ(divider::LineAlphas(50), want);
    struct Case {
        Integer Length;
        std::vector<Byte> Alphas;
    } cases[] = {
        {0, {}},
        {1, {255}},
        {2, {255, 255}},  // too short to fade: the whole line
        {3, {0, 255, 0}}, // a = 1, step 255
        {6, {0, 128, 255, 255, 128, 0}}, // a = 2, step round(127.5) = 128 (halves to even)
        {9, {0, 85, 170, 255, 255, 255, 170, 85, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Length);
        EXPECT_EQ(divider::LineAlphas(c.Length), c.Alphas);
    }
}

TEST_F(SkinDivider, StartsAsPublished) {
    auto* d = new TkxSkinDivider(Form);
    EXPECT_EQ(d->Width(), 20);
    EXPECT_EQ(d->Height(), 50);
    EXPECT_EQ(d->SkinDataName(), "bevel");
    EXPECT_EQ(d->DividerType(), kxdtVerticalLine);
    EXPECT_FALSE(d->ControlStyle().Contains(csOpaque));
}

TEST_F(SkinDivider, AVerticalLineFadesAtBothEndsOverTheBackground) {
    auto* d = NewDivider();
    PumpUntilIdle();
    const COLORREF dark = Rgb(clBtnShadow);
    const std::vector<Byte> alphas = divider::LineAlphas(50);
    for (Integer y = 0; y < 50; ++y) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(Near(At(d, 10, y), OverWhite(dark, alphas[size_t(y)])));
        // Beside the line the form shows through.
        EXPECT_EQ(At(d, 9, y), RGB(255, 255, 255));
        EXPECT_EQ(At(d, 11, y), RGB(255, 255, 255));
    }
    // The loop takes its expectations from LineAlphas itself; these two pixels pin the absolute
    // result, form colour at the end and full line colour in the middle.
    EXPECT_EQ(At(d, 10, 0), RGB(255, 255, 255));
    EXPECT_EQ(At(d, 10, 25), dark);
}

TEST_F(SkinDivider, SwitchingTheTypeDrawsAcrossTheOtherAxis) {
    auto* d = NewDivider(60, 20);
    d->SetDividerType(kxdtHorizontalLine);
    PumpUntilIdle();
    const COLORREF dark = Rgb(clBtnShadow);
    EXPECT_EQ(At(d, 30, 10), dark);
    EXPECT_EQ(At(d, 30, 9), RGB(255, 255, 255));
    EXPECT_EQ(At(d, 30, 3), RGB(255, 255, 255)); // nothing of a vertical line
    EXPECT_EQ(At(d, 0, 10), RGB(255, 255, 255));      // alpha 0 at the end
}

TEST_F(SkinDivider, ColourFromTheBevelRecordElseTheSkinElseTheSystem) {
    auto* sd = new TkxSkinData(Form);
    sd->Empty = false;
    sd->FSkinColors->FcBtnShadow = RGB(10, 120, 30);
    auto* d = NewDivider();
    d->SetSkinData(sd);
    PumpUntilIdle();
    // The skin has no bevel record yet, so the line takes the skin's shadow colour.
    EXPECT_EQ(At(d, 10, 25), RGB(10, 120, 30));
    auto bevel = std::make_unique<TkxDataSkinBevel>("bevel");
    bevel->DarkColor = RGB(200, 0, 100);
    sd->CtrlList.push_back(std::move(bevel));
    // The record went straight into the list, so the divider has to be told of it before the next
    // paint.
    d->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(At(d, 10, 25), RGB(200, 0, 100));
    // A second skin with its own bevel, then none.
    auto* other = new TkxSkinData(Form);
    other->Empty = false;
    auto b2 = std::make_unique<TkxDataSkinBevel>("bevel");
    b2->DarkColor = RGB(0, 0, 250);
    other->CtrlList.push_back(std::move(b2));
    d->SetSkinData(other);
    PumpUntilIdle();
    EXPECT_EQ(At(d, 10, 25), RGB(0, 0, 250));
    d->SetSkinData(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(At(d, 10, 25), Rgb(clBtnShadow));
}

TEST_F(SkinDivider, TinyAndEmptyDividersDrawWhatTheyCan) {
    auto* d = NewDivider(20, 2);
    PumpUntilIdle();
    EXPECT_EQ(At(d, 10, 0), Rgb(clBtnShadow));
    // A height of 0 leaves no pixel to read; the check is that the resize and the paint run
    // through.
    d->SetBounds(10, 10, 20, 0);
    PumpUntilIdle();
}

} // namespace
} // namespace kx::test
