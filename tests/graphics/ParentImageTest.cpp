/*
 * Checks that GetParentImage paints into a canvas what lies behind a control: its parent's
 * background and painting, then the graphic siblings below it. Tests place swatches on a panel or
 * form, take the image for one of them, and compare it pixel by pixel with the colour expected at
 * the matching point of the parent. The canvas starts at the target's top-left corner, so the
 * target's position is added to get parent coordinates. Background painters and the MDI client
 * resolver are global hooks, which the fixture clears after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"
#include "graphics/KXUtilsPaint.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

// A panel: erases with its colour, then paints a blue square at (10, 10, 30, 30).
class TPanelLike : public TCustomControl {
public:
    explicit TPanelLike(TComponent* owner) : TCustomControl(owner) {}
    // A copy of the flags taken during Paint, because csPaintCopy is set just for that time and
    // could not be seen afterwards.
    TControlState StateWhilePainting;
    // Runs last in Paint, so what it draws covers both the erased background and the blue square.
    std::function<void(TCanvas*)> Extra;

protected:
    void Paint() override {
        StateWhilePainting = ControlState();
        Canvas()->Brush()->SetColor(clBlue);
        Canvas()->FillRect({10, 10, 30, 30});
        if (Extra) Extra(Canvas());
    }
};

// Gives the tests a grey form with a lime panel on it. The panel sits at (5, 5) in the form, so an
// origin taken from the form instead of the panel would shift the picture and fail the
// comparisons.
class ParentImageTest : public test::TAppFixture {
protected:
    void SetUp() override {
        test::TAppFixture::SetUp();
        form = new TForm(Application());
        form->SetBounds(0, 0, 200, 160);
        form->SetColor(clGray);
        // The form owns the panel, so deleting the form frees both.
        panel = new TPanelLike(form);
        panel->SetParent(form);
        panel->SetBounds(5, 5, 120, 100);
        panel->SetColor(clLime);
    }
    void TearDown() override {
        // The hooks hold lambdas that refer to the test's local variables and must not outlive the
        // test. They are cleared before the form goes, so its destruction cannot reach them.
        ClearParentBackgroundPainters();
        SetMDIClientResolver(nullptr);
        delete form;
        test::TAppFixture::TearDown();
    }
    TForm* form = nullptr;
    TPanelLike* panel = nullptr;
};

TEST_F(ParentImageTest, GraphicSiblingsBelowArePaintedAndNothingElse) {
    // Siblings in the parent's order: two below the control, the control, one above.
    TSwatch below1(panel, {0, 0, 25, 20}, clRed);        // overlaps the control's top-left
    TSwatch below2(panel, {60, 40, 90, 70}, clYellow);   // overlaps its bottom-right
    TSwatch hidden(panel, {20, 20, 40, 40}, clMaroon);
    // It lies below the target and overlaps it, so being hidden is the one reason for it to be
    // left out.
    hidden.SetVisible(false);
    TSwatch apart(panel, {100, 80, 110, 90}, clNavy);    // below, but not overlapping
    TSwatch target(panel, {20, 15, 80, 60}, clBlack);
    TSwatch above(panel, {30, 30, 50, 50}, clFuchsia);
    // A windowed sibling inside the target's area. Its aqua is not among the expected colours, so
    // painting it would fail the comparison.
    auto* windowed = new TPanelLike(form);
    windowed->SetParent(panel);
    windowed->SetBounds(40, 20, 10, 10);
    windowed->SetColor(clAqua);

    auto canvas = Filled(target.Width(), target.Height(), clWhite);
    GetParentImage(&target, canvas->Canvas());
    for (Integer y = 0; y < target.Height(); ++y)
        for (Integer x = 0; x < target.Width(); ++x) {
            // The target stands at (20, 15) in the panel, so canvas (0, 0) is that point. It lies
            // in the blue square and in below1, and must come out red.
            const TPoint p{x + 20, y + 15};  // in the panel
            // The tests below run in painting order and later ones overwrite earlier ones: erase,
            // the panel's own square, then the siblings from the bottom up.
            COLORREF want = ColorToRGB(clLime);
            if (p.X >= 10 && p.X < 30 && p.Y >= 10 && p.Y < 30) want = ColorToRGB(clBlue);
            if (p.X < 25 && p.Y < 20) want = ColorToRGB(clRed);
            if (p.X >= 60 && p.X < 90 && p.Y >= 40 && p.Y < 70) want = ColorToRGB(clYellow);
            ASSERT_EQ(PixelAt(*canvas, x, y), want) << x << "," << y;
        }
    EXPECT_EQ(apart.Paints, 0);
    EXPECT_EQ(above.Paints, 0);
    EXPECT_EQ(hidden.Paints, 0);
    // The mark must be there while the controls paint and gone afterwards, for the sibling as well
    // as for the parent.
    EXPECT_TRUE(below1.StateWhilePainting.Contains(csPaintCopy));
    EXPECT_TRUE(panel->StateWhilePainting.Contains(csPaintCopy));
    EXPECT_FALSE(below1.ControlState().Contains(csPaintCopy));
    EXPECT_FALSE(panel->ControlState().Contains(csPaintCopy));
}

TEST_F(ParentImageTest, RectVariantStartsAtTheRectanglesCorner) {
    // Reaches just past the requested corner (30, 20), so red is expected in four pixels: canvas
    // columns 0 and 1, rows 0 and 1. The panel's blue square ends at column 30 and stays outside.
    TSwatch below(panel, {0, 0, 32, 22}, clRed);
    TSwatch target(panel, {20, 15, 80, 60}, clBlack);
    auto canvas = Filled(20, 15, clWhite);
    // The rectangle is in the target's own coordinates: 20 + 10 = 30 and 15 + 5 = 20 in the panel.
    GetParentImageRect(&target, {10, 5, 30, 20}, canvas->Canvas());
    // Canvas (0, 0) shows the panel's (30, 20).
    for (Integer y = 0; y < 15; ++y)
        for (Integer x = 0; x < 20; ++x) {
            const TPoint p{x + 30, y + 20};
            COLORREF want = ColorToRGB(clLime);
            if (p.X < 30 && p.Y < 30) want = ColorToRGB(clBlue);
            if (p.X < 32 && p.Y < 22) want = ColorToRGB(clRed);
            ASSERT_EQ(PixelAt(*canvas, x, y), want) << x << "," << y;
        }
}

TEST_F(ParentImageTest, FormGivesItsErasedBackgroundOnly) {
    bool painted = false;
    form->OnPaint = [&](TObject*) { painted = true; };
    // Lies to the right of the panel, which ends at x = 125, so nothing but the form is behind it.
    TSwatch target(form, {130, 10, 170, 40}, clBlack);
    auto canvas = Filled(40, 30, clWhite);
    GetParentImage(&target, canvas->Canvas());
    EXPECT_FALSE(painted);
    for (Integer y = 0; y < 30; ++y)
        for (Integer x = 0; x < 40; ++x) ASSERT_EQ(PixelAt(*canvas, x, y), ColorToRGB(clGray));
}

TEST_F(ParentImageTest, MdiFormGivesItsClientWindowsBackground) {
    auto* client = new TPanelLike(form);
    client->SetParent(form);
    client->SetBounds(0, 0, 200, 160);
    client->SetColor(clYellow);
    form->SetFormStyle(fsMDIForm);
    TSwatch target(form, {130, 10, 170, 40}, clBlack);
    auto canvas = Filled(40, 30, clWhite);
    // Without a known client window the form's own erase stands in.
    GetParentImage(&target, canvas->Canvas());
    EXPECT_EQ(PixelAt(*canvas, 0, 0), ColorToRGB(clGray));
    // The resolver answers with a window handle for this form and null for others. The target is
    // out of reach of the client's blue square, so plain yellow is expected.
    SetMDIClientResolver([&](TWinControl* f) { return f == form ? client->Handle() : nullptr; });
    GetParentImage(&target, canvas->Canvas());
    for (Integer y = 0; y < 30; ++y)
        for (Integer x = 0; x < 40; ++x) ASSERT_EQ(PixelAt(*canvas, x, y), ColorToRGB(clYellow));
}

TEST_F(ParentImageTest, ParentThatPaintsItsOwnBackgroundReplacesTheErase) {
    int asked = 0;
    // The return value says whether the painter did the job: true replaces the parent's own erase,
    // false leaves the parent to erase itself.
    RegisterParentBackgroundPainter([&](TWinControl* parent, HDC dc) {
        ++asked;
        if (parent != panel) return false;
        // The context's origin is the parent's corner, not the target's, so the painter can fill
        // the parent from (0, 0) and the right part lands in the canvas.
        RECT r{0, 0, parent->Width(), parent->Height()};
        HBRUSH brush = CreateSolidBrush(ColorToRGB(clPurple));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        return true;
    });
    TSwatch target(panel, {50, 50, 70, 70}, clBlack);
    auto canvas = Filled(20, 20, clWhite);
    GetParentImage(&target, canvas->Canvas());
    EXPECT_EQ(asked, 1);
    for (Integer y = 0; y < 20; ++y)
        for (Integer x = 0; x < 20; ++x) ASSERT_EQ(PixelAt(*canvas, x, y), ColorToRGB(clPurple));
}

TEST_F(ParentImageTest, AlphaBlendedParentShowsItsOwnParentThroughIt) {
    // The panel mixes half of red over what lies under it; the control on it gets that mix.
    auto* inner = new TPanelLike(form);
    inner->SetParent(panel);
    inner->SetBounds(40, 30, 60, 50);
    inner->Extra = [&](TCanvas* c) {
        // A nested call made while the outer one is painting inner. It covers inner's own erase
        // and blue square, which the target overlaps, so neither may show in the result.
        GetParentImage(inner, c);
        TkxBitmap veil;
        veil.SetSize(60, 50);
        // The value is ARGB: alpha 128 and full red.
        veil.Clear(0x80FF0000u);
        veil.SetAlphaBlend(true);
        veil.Draw(c, 0, 0);
    };
    TSwatch target(inner, {5, 5, 25, 25}, clBlack);
    auto canvas = Filled(20, 20, clWhite);
    GetParentImage(&target, canvas->Canvas());
    // The blend divides by 256, not 255: 255 * 128 = 32640, shifted right by 8, gives 127. Over
    // lime the result is therefore (127, 127, 0).
    auto mix = [](Byte s, Byte d) { return Byte((s * 128 + d * 128) >> 8); };
    const COLORREF lime = ColorToRGB(clLime), blue = ColorToRGB(clBlue);
    for (Integer y = 0; y < 20; ++y)
        for (Integer x = 0; x < 20; ++x) {
            // In the outer panel: x + 45, y + 35; its blue square is not reached there.
            const TPoint p{x + 45, y + 35};
            const COLORREF under = (p.X < 30 && p.Y < 30) ? blue : lime;
            const COLORREF want = RGB(mix(255, GetRValue(under)), mix(0, GetGValue(under)), mix(0, GetBValue(under)));
            ASSERT_EQ(PixelAt(*canvas, x, y), want) << x << "," << y;
        }
}

TEST_F(ParentImageTest, NoParentLeavesTheCanvasAlone) {
    TSwatch orphan(nullptr, {0, 0, 10, 10}, clBlack);
    auto canvas = Filled(10, 10, clWhite);
    GetParentImage(&orphan, canvas->Canvas());
    // A null control is accepted in the same way as one without a parent: nothing is drawn and
    // nothing is thrown.
    GetParentImage(nullptr, canvas->Canvas());
    for (Integer y = 0; y < 10; ++y)
        for (Integer x = 0; x < 10; ++x) ASSERT_EQ(PixelAt(*canvas, x, y), RGB(255, 255, 255));
}

TEST_F(ParentImageTest, FailingSiblingLeavesNoMarksAndTheDeviceContextRestored) {
    TSwatch bad(panel, {0, 0, 40, 40}, clRed);
    bad.Throws = true;
    TSwatch target(panel, {20, 15, 80, 60}, clBlack);
    auto canvas = Filled(60, 45, clWhite);
    HDC dc = canvas->Canvas()->Handle();
    const int depth = SaveDC(dc);
    RestoreDC(dc, depth);
    EXPECT_THROW(GetParentImage(&target, canvas->Canvas()), std::runtime_error);
    // Shows that the sibling had really begun painting with the mark set, so the next checks prove
    // that the exception path removed it.
    EXPECT_TRUE(bad.StateWhilePainting.Contains(csPaintCopy));
    EXPECT_FALSE(bad.ControlState().Contains(csPaintCopy));
    EXPECT_FALSE(panel->ControlState().Contains(csPaintCopy));
    // Starts at a value other than the expected one, so a query that fills in nothing would fail
    // the check.
    POINT org{1, 1};
    GetViewportOrgEx(dc, &org);
    EXPECT_EQ(org, (TPoint{0, 0}));
    // Drawing is no longer clipped to the sibling.
    canvas->Canvas()->Brush()->SetColor(clNavy);
    // The sibling covers the canvas up to (20, 25), so this rectangle lies wholly outside it and a
    // clip region left behind would swallow the fill.
    canvas->Canvas()->FillRect({50, 40, 60, 45});
    EXPECT_EQ(PixelAt(*canvas, 55, 42), ColorToRGB(clNavy));
}

} // namespace
} // namespace kx
