// The label, the bevel and the 3-D frame, drawn on a form and read back
// from the screen.
#include "ControlsTestSupport.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"

namespace kx::test {
namespace {

constexpr Integer kFX = 40, kFY = 30;
// Not pure white, so that a light bevel edge can be told from the form.
constexpr COLORREF kBack = RGB(250, 250, 250);

class LabelBevel : public ControlsFixture {
protected:
    TForm* Form = nullptr;
    void SetUp() override {
        ControlsFixture::SetUp();
        Form = NewForm(Bounds(kFX, kFY, 300, 200), kBack);
    }
    // Takes a new snapshot per call and adds only the offsets of the form and of the control
    // itself, so it is right only for a control directly on the form. Pump the messages first, or
    // the pixel may be an old one.
    static COLORREF At(TControl* c, Integer x, Integer y) {
        return SnapshotScreen().ColorAt(kFX + c->Left() + x, kFY + c->Top() + y);
    }
    // The text as DrawText puts it on a bitmap of the label's size: the
    // independent picture the label is compared with.
    static std::unique_ptr<TBitmap> Reference(TControl* c, const String& text, UINT flags,
                                              std::vector<std::pair<TPoint, TColor>> passes,
                                              TColor back = kBack) {
        // The passes are drawn in the given order, so a later one covers an earlier one where they
        // meet. The clear brush style keeps the text's background from wiping out what is already
        // there.
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf32bit);
        b->SetSize(c->Width(), c->Height());
        b->Canvas()->Brush()->SetColor(back);
        b->Canvas()->FillRect(Rect(0, 0, c->Width(), c->Height()));
        b->Canvas()->Brush()->SetStyle(bsClear);
        b->Canvas()->Font()->Assign(c->Font());
        for (auto& [offset, colour] : passes) {
            b->Canvas()->Font()->SetColor(colour);
            TRect r = Rect(0, 0, c->Width(), c->Height()).Offset(offset.X, offset.Y);
            // DrawText goes straight to the device context, past the canvas, so the canvas must
            // first put its font and brush into the handle. This is done in each pass because the
            // font colour has just changed.
            b->Canvas()->RequiredState({csHandleValid, csFontValid, csBrushValid});
            DrawText(b->Canvas()->Handle(), text, -1, &r, flags);
        }
        return b;
    }
    // Counts the pixels that differ between the control on the screen and the reference; 0 is an
    // exact match. One snapshot serves the whole loop, so the pixels belong to the same moment.
    static Integer Differences(TControl* c, TBitmap* ref) {
        TSnapshot s = SnapshotScreen();
        Integer n = 0;
        for (Integer y = 0; y < c->Height(); ++y)
            for (Integer x = 0; x < c->Width(); ++x)
                if (s.ColorAt(kFX + c->Left() + x, kFY + c->Top() + y) != COLORREF(ref->Canvas()->Pixels(x, y))) ++n;
        return n;
    }
};

TEST_F(LabelBevel, Frame3DOwnsCornersToTheBottomColourAndReturnsTheInside) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(8, 6);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, 8, 6));
    TRect r = Rect(1, 1, 7, 5);
    Frame3D(b.Canvas(), r, clRed, clBlue, 2);
    // Each of the two rounds moves the sides in by one: (1,1)-(7,5), then (2,2)-(6,4), then
    // (3,3)-(5,3). The height is used up, so the returned rectangle is empty.
    EXPECT_EQ(r, Rect(3, 3, 5, 3));
    // Outer frame of (1,1)-(7,5): top row and left column red except the two
    // shared corners, which are blue.
    for (Integer x = 1; x <= 5; ++x) EXPECT_EQ(b.Canvas()->Pixels(x, 1), clRed) << x;
    EXPECT_EQ(b.Canvas()->Pixels(6, 1), clBlue);
    for (Integer y = 1; y <= 3; ++y) EXPECT_EQ(b.Canvas()->Pixels(1, y), clRed) << y;
    EXPECT_EQ(b.Canvas()->Pixels(1, 4), clBlue);
    for (Integer x = 1; x <= 6; ++x) EXPECT_EQ(b.Canvas()->Pixels(x, 4), clBlue) << x;
    for (Integer y = 1; y <= 4; ++y) EXPECT_EQ(b.Canvas()->Pixels(6, y), clBlue) << y;
    // Inner frame (2,2)-(6,4): two red pixels on top, blue below.
    EXPECT_EQ(b.Canvas()->Pixels(2, 2), clRed);
    EXPECT_EQ(b.Canvas()->Pixels(4, 2), clRed);
    EXPECT_EQ(b.Canvas()->Pixels(5, 2), clBlue);
    EXPECT_EQ(b.Canvas()->Pixels(2, 3), clBlue);
    // Right and bottom are exclusive, so (7,5) is the first pixel past the far corner, as (0,0) is
    // the last before the near one. Neither may be touched.
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clWhite);
    EXPECT_EQ(b.Canvas()->Pixels(7, 5), clWhite);
}

TEST_F(LabelBevel, BevelEdgesPerShapeAndStyle) {
    // Which colour each listed pixel of a 10 x 8 bevel has: L the light
    // edge, D the dark one, "." the form's background.
    struct Case {
        TBevelShape Shape;
        TBevelStyle Style;
        // Only telling pixels are listed. A lowered bsFrame, for example, is a dark outline from
        // (0,0) to (8,6) and a light one shifted by one pixel, from (1,1) to (9,7). The corner
        // (9,0) is on neither and keeps the background.
        std::vector<std::pair<TPoint, char>> Pixels;
    } cases[] = {
        {bsBox, bsLowered, {{{0, 0}, 'D'}, {{8, 0}, 'D'}, {{0, 7}, 'D'}, {{9, 0}, 'L'}, {{9, 7}, 'L'}, {{1, 7}, 'L'}, {{4, 4}, '.'}}},
        {bsBox, bsRaised, {{{0, 0}, 'L'}, {{0, 7}, 'L'}, {{9, 1}, 'D'}, {{5, 7}, 'D'}}},
        {bsFrame, bsLowered, {{{0, 0}, 'D'}, {{8, 0}, 'D'}, {{0, 6}, 'D'}, {{8, 6}, 'D'}, {{1, 1}, 'L'}, {{9, 1}, 'L'}, {{9, 7}, 'L'}, {{1, 7}, 'L'}, {{9, 0}, '.'}, {{4, 4}, '.'}}},
        {bsTopLine, bsLowered, {{{0, 0}, 'D'}, {{9, 0}, 'D'}, {{0, 1}, 'L'}, {{9, 1}, 'L'}, {{0, 2}, '.'}}},
        {bsBottomLine, bsRaised, {{{3, 6}, 'L'}, {{3, 7}, 'D'}, {{3, 5}, '.'}}},
        {bsLeftLine, bsLowered, {{{0, 0}, 'D'}, {{0, 7}, 'D'}, {{1, 3}, 'L'}, {{2, 3}, '.'}}},
        {bsRightLine, bsLowered, {{{8, 0}, 'D'}, {{9, 7}, 'L'}, {{7, 3}, '.'}}},
        {bsSpacer, bsLowered, {{{0, 0}, '.'}, {{9, 7}, '.'}}},
    };
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    // If the system's highlight colour equalled the form's, an 'L' pixel would pass with nothing
    // drawn.
    ASSERT_NE(light, kBack);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << int(c.Shape) << " style " << int(c.Style));
        auto* bevel = new TBevel(Form);
        bevel->SetBounds(20, 20, 10, 8);
        bevel->SetShape(c.Shape);
        bevel->SetStyle(c.Style);
        bevel->SetParent(Form);
        PumpUntilIdle();
        for (auto& [p, want] : c.Pixels) {
            const COLORREF w = want == 'L' ? light : want == 'D' ? dark : kBack;
            EXPECT_EQ(At(bevel, p.X, p.Y), w) << p.X << "," << p.Y;
        }
        // The next bevel takes the same place, so this one must be gone and the form repainted, or
        // its old edges could show up in the next case.
        delete bevel;
        PumpUntilIdle();
    }
}

TEST_F(LabelBevel, AutoSizeFollowsTheTextAndKeepsARightAlignedEdge) {
    auto* l = new TLabel(Form);
    l->SetParent(Form);
    l->SetBounds(100, 10, 65, 17);
    l->SetCaption("Hello");
    TSize ext = l->Canvas()->TextExtent("Hi");
    (void)ext;
    // The size DrawText measures in the label's font on the screen.
    auto measure = [&](const String& text) {
        TBitmap b;
        b.SetSize(1, 1);
        b.Canvas()->Font()->Assign(l->Font());
        TRect r = Rect(0, 0, 200, 0);
        b.Canvas()->RequiredState({csHandleValid, csFontValid, csBrushValid});
        // DT_CALCRECT draws nothing and sets r to the text's size. As r starts at (0, 0), Right is
        // the width and Bottom the height.
        DrawText(b.Canvas()->Handle(), text, -1, &r, DT_CALCRECT | DT_EXPANDTABS);
        return r;
    };
    EXPECT_EQ(l->Width(), measure("Hello").Right);
    EXPECT_EQ(l->Height(), measure("Hello").Bottom);
    // An empty caption still measures one line, so does a lone "&".
    l->SetCaption("");
    EXPECT_EQ(l->Width(), measure(" ").Right);
    EXPECT_GT(l->Height(), 0);
    l->SetCaption("&");
    EXPECT_EQ(l->Width(), measure(" ").Right);
    l->SetAlignment(taRightJustify);
    l->SetCaption("Hi");
    // Noted while the caption is short. When the longer one widens the label, Left has to move so
    // that this edge stays.
    const Integer right = l->Left() + l->Width();
    l->SetCaption("A much longer caption");
    EXPECT_EQ(l->Left() + l->Width(), right);
    EXPECT_EQ(l->Width(), measure("A much longer caption").Right);
    l->SetAutoSize(false);
    l->SetCaption("x");
    // Without auto-size the width stays that of the long caption, however short the new text is.
    EXPECT_EQ(l->Width(), measure("A much longer caption").Right);
}

TEST_F(LabelBevel, DisabledTextIsDrawnTwiceHighlightBelowShadow) {
    auto* l = new TLabel(Form);
    l->SetParent(Form);
    l->SetAutoSize(false);
    l->SetBounds(10, 10, 120, 24);
    constexpr TColor grey = RGB(120, 130, 140);
    l->SetColor(grey);
    l->SetCaption("Disabled");
    l->SetEnabled(false);
    PumpUntilIdle();
    // The order of the passes matters: the highlight goes first, one pixel right and down, and the
    // shadow then covers it where the two overlap.
    auto ref = Reference(l, "Disabled", DT_EXPANDTABS | DT_LEFT,
                         {{Point(1, 1), clBtnHighlight}, {Point(0, 0), clBtnShadow}}, grey);
    EXPECT_EQ(Differences(l, ref.get()), 0);
    // The highlight pass shows: the shadow alone is another picture.
    auto shadowOnly = Reference(l, "Disabled", DT_EXPANDTABS | DT_LEFT, {{Point(0, 0), clBtnShadow}}, grey);
    EXPECT_GT(Differences(l, shadowOnly.get()), 10);
    l->SetEnabled(true);
    PumpUntilIdle();
    auto plain = Reference(l, "Disabled", DT_EXPANDTABS | DT_LEFT, {{Point(0, 0), l->Font()->Color()}}, grey);
    EXPECT_EQ(Differences(l, plain.get()), 0);
}

TEST_F(LabelBevel, LayoutMovesTheTextDownAndTransparencyShowsTheParent) {
    auto* l = new TLabel(Form);
    l->SetParent(Form);
    l->SetAutoSize(false);
    l->SetBounds(10, 10, 80, 60);
    l->SetColor(RGB(200, 220, 240));
    l->SetCaption("Low");
    l->SetLayout(tlBottom);
    PumpUntilIdle();
    TBitmap m;
    m.SetSize(1, 1);
    m.Canvas()->Font()->Assign(l->Font());
    TRect calc = Rect(0, 0, 80, 60);
    m.Canvas()->RequiredState({csHandleValid, csFontValid, csBrushValid});
    DrawText(m.Canvas()->Handle(), String("Low"), -1, &calc, DT_CALCRECT | DT_EXPANDTABS);
    // Bottom layout puts the spare height above the text: a text 16 high in this label of 60 would
    // start at 44.
    const Integer shift = 60 - calc.Bottom;
    auto ref = std::make_unique<TBitmap>();
    ref->SetPixelFormat(pf32bit);
    ref->SetSize(80, 60);
    ref->Canvas()->Brush()->SetColor(RGB(200, 220, 240));
    ref->Canvas()->FillRect(Rect(0, 0, 80, 60));
    ref->Canvas()->Brush()->SetStyle(bsClear);
    ref->Canvas()->Font()->Assign(l->Font());
    TRect r = Rect(0, shift, 80, 60 + shift);
    ref->Canvas()->RequiredState({csHandleValid, csFontValid, csBrushValid});
    DrawText(ref->Canvas()->Handle(), String("Low"), -1, &r, DT_EXPANDTABS);
    EXPECT_EQ(Differences(l, ref.get()), 0);
    // The text is at the left and the bottom, so the top right corner holds background only: the
    // label's own colour here, the form's once the label is transparent.
    EXPECT_EQ(At(l, 79, 0), RGB(200, 220, 240));
    l->SetTransparent(true);
    PumpUntilIdle();
    EXPECT_EQ(At(l, 79, 0), kBack);
}

TEST_F(LabelBevel, AcceleratorMovesTheFocusToTheFocusControl) {
    auto* target = new TPanelBox(Form, Form, Bounds(150, 10, 40, 20), clWhite);
    target->SetTabStop(true);
    auto* other = new TPanelBox(Form, Form, Bounds(150, 40, 40, 20), clWhite);
    other->SetTabStop(true);
    // The focus starts on another control, so finding it on the target later proves that the key
    // moved it.
    other->SetFocus();
    auto* l = new TLabel(Form);
    l->SetParent(Form);
    l->SetCaption("&Name");
    l->SetFocusControl(target);
    PumpUntilIdle();
    KeyDown(VK_MENU);
    KeyDown('N');
    KeyUp('N');
    KeyUp(VK_MENU);
    EXPECT_TRUE(target->Focused());
    // Freed, the focus control is forgotten.
    delete target;
    // The label keeps only a pointer to the target and does not own it, so the pointer must be
    // cleared when the target dies.
    EXPECT_EQ(l->FocusControl(), nullptr);
}

} // namespace
} // namespace kx::test
