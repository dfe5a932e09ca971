// The skinned labels and the bevel: fonts and colours from their records,
// sizes, the disabled look, the button label's glyph rule and re-skinning.
#include <functional>
#include <utility>
#include <vector>

#include "SkinTestSupport.h"
#include "controls/SkinCtrlsLabel.h"

namespace kx::test {
namespace {

// The form's corner on the screen. At and Differences add it to a control's Left and Top, which
// gives the right pixel only for controls placed directly on the form.
constexpr Integer kFX = 50, kFY = 40;
// Both the form's background and the ground of each reference picture in Differences, so pixels a
// label leaves unpainted compare equal.
constexpr TColor kBack = RGB(240, 240, 240);

// Adds a record under the name "stdlabel" and hands it to the skin's list; the returned pointer is
// only borrowed. The active colour differs from the font colours the tests pass, so a label drawn
// in it by mistake would not match.
TkxDataSkinStdLabelControl* AddStdLabel(TkxSkinData* sd, TColor color, Integer height = 13) {
    auto r = std::make_unique<TkxDataSkinStdLabelControl>("stdlabel");
    r->FontName = "Tahoma";
    r->FontHeight = height;
    r->FontColor = color;
    r->ActiveFontColor = RGB(200, 0, 0);
    // Taken before the move below, which leaves r empty.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

class SkinLabel : public SkinFixture {
protected:
    // Owner as well as parent of the tests' controls, which is why they are created with new and
    // not deleted here.
    TForm* Form = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFX, kFY, 320, 220), kBack);
    }
    // Reads one pixel, counted from the control's top-left corner. Each call takes a new snapshot,
    // so pending paints must be pumped through first. For a control at (20, 20), the point (20,
    // 15) is screen pixel (90, 75).
    static COLORREF At(TControl* c, Integer x, Integer y) {
        return SnapshotScreen().ColorAt(kFX + c->Left() + x, kFY + c->Top() + y);
    }
    // The control's pixels against a picture of its size drawn by Paint.
    template <class F>
    static Integer Differences(TControl* c, F Paint) {
        // The picture takes the control's current size, so a wrong size is not noticed here and
        // needs an expectation of its own.
        TBitmap ref;
        ref.SetPixelFormat(pf32bit);
        ref.SetSize(c->Width(), c->Height());
        ref.Canvas()->Brush()->SetColor(kBack);
        ref.Canvas()->FillRect(Rect(0, 0, c->Width(), c->Height()));
        // Cleared only after the fill, which needs the solid brush. From here on text is drawn
        // without a box of background behind its letters.
        ref.Canvas()->Brush()->SetStyle(bsClear);
        Paint(ref.Canvas());
        // One snapshot serves the whole comparison, so all pixels come from the same moment.
        TSnapshot s = SnapshotScreen();
        Integer n = 0;
        for (Integer y = 0; y < c->Height(); ++y)
            for (Integer x = 0; x < c->Width(); ++x)
                if (s.ColorAt(kFX + c->Left() + x, kFY + c->Top() + y) != COLORREF(ref.Canvas()->Pixels(x, y))) ++n;
        // Zero means that the control and the picture agree in every pixel.
        return n;
    }
    // Draws the expected text through the Windows call itself, in the font a record from
    // AddStdLabel describes; the default heights of the two helpers match. The rectangle is passed
    // by value, so whatever DrawText does to it stays in here.
    static void Text(TCanvas* C, const String& text, TRect r, UINT flags, TColor colour, Integer height = 13) {
        C->Font()->SetName("Tahoma");
        C->Font()->SetHeight(height);
        C->Font()->SetColor(colour);
        // DrawText works on the bare handle, so the font and brush set on the canvas must be
        // selected into it first.
        C->RequiredState({csHandleValid, csFontValid, csBrushValid});
        String t = text;
        DrawText(C->Handle(), t, -1, &r, flags);
    }
};

// Compares the label with text drawn by hand under one skin, then a second, then disabled, and at
// last deletes the skin while the label still uses it.
TEST_F(SkinLabel, StdLabelTakesTheRecordsFontAndColourAndReskins) {
    auto* sd1 = NewSkin(Form);
    AddStdLabel(sd1, RGB(10, 90, 160));
    auto* sd2 = NewSkin(Form);
    // Height 17 against the first skin's 13, so that auto size has to make the label taller after
    // the switch.
    AddStdLabel(sd2, RGB(150, 30, 20), 17);
    auto* l = new TkxSkinStdLabel(Form);
    l->SetParent(Form);
    l->SetLeft(10);
    l->SetTop(10);
    l->SetCaption("Skinned");
    l->SetSkinData(sd1);
    PumpUntilIdle();
    EXPECT_EQ(Differences(l, [&](TCanvas* C) { Text(C, "Skinned", Rect(0, 0, l->Width(), l->Height()), DT_EXPANDTABS, RGB(10, 90, 160)); }), 0);
    const Integer h1 = l->Height();
    l->SetSkinData(sd2);
    PumpUntilIdle();
    EXPECT_GT(l->Height(), h1); // auto size follows the new skin's font
    EXPECT_EQ(Differences(l, [&](TCanvas* C) { Text(C, "Skinned", Rect(0, 0, l->Width(), l->Height()), DT_EXPANDTABS, RGB(150, 30, 20), 17); }), 0);
    // Disabled: highlight one pixel right and down, the skin's shadow on top.
    sd2->FSkinColors->FcBtnHighLight = RGB(255, 255, 0);
    // Both colours are set before the label is disabled, so that the repaint this causes already
    // finds them.
    sd2->FSkinColors->FcBtnShadow = RGB(0, 0, 255);
    l->SetEnabled(false);
    PumpUntilIdle();
    // The order of the two calls matters: where the copies overlap, the shadow colour drawn second
    // must win. The highlight's rectangle is the same size, moved by one pixel.
    EXPECT_EQ(Differences(l, [&](TCanvas* C) {
                  Text(C, "Skinned", Rect(1, 1, l->Width() + 1, l->Height() + 1), DT_EXPANDTABS, RGB(255, 255, 0), 17);
                  Text(C, "Skinned", Rect(0, 0, l->Width(), l->Height()), DT_EXPANDTABS, RGB(0, 0, 255), 17);
              }),
              0);
    // Without a skin the built-in default font in the system's colours.
    delete sd2;
    // Checked straight after the delete, with no pumping between: the label has to let go of the
    // skin while it is being destroyed, or it would keep a dangling pointer. An index of -1 stands
    // for no record.
    EXPECT_EQ(l->SkinData(), nullptr);
    EXPECT_EQ(l->SkinIndex(), -1);
}

TEST_F(SkinLabel, StdLabelEmptyCaptionMeasuresOneBlank) {
    auto* l = new TkxSkinStdLabel(Form);
    l->SetParent(Form);
    // Never shown; a one-pixel bitmap is enough to get a canvas that measures text in the label's
    // font.
    TBitmap m;
    m.SetSize(1, 1);
    m.Canvas()->Font()->Assign(l->DefaultFont());
    const Integer blank = m.Canvas()->TextWidth(" ");
    // A lone "&" is only the prefix of an access key and shows no character, so it has to measure
    // like the empty caption.
    for (const char* caption : {"", "&"}) {
        SCOPED_TRACE(caption);
        // Gives the label another caption first, so that each case is a real change and has to
        // measure again.
        l->SetCaption("x");
        l->SetCaption(caption);
        EXPECT_EQ(l->Width(), blank);
        EXPECT_EQ(l->Height(), m.Canvas()->TextHeight(" "));
    }
    // An ellipsis shortens a label that is too narrow for its text.
    l->SetAutoSize(false);
    // Set after auto size is off; otherwise the long caption would widen the label and nothing
    // would need shortening.
    l->SetCaption("A caption far too long for the label");
    l->SetWidth(60);
    l->SetEllipsType(kxetEndEllips);
    PumpUntilIdle();
    EXPECT_EQ(Differences(l, [&](TCanvas* C) {
                  // No skin is set, so the expected text uses the label's own default font; the
                  // Text helper would force Tahoma.
                  C->Font()->Assign(l->DefaultFont());
                  C->RequiredState({csHandleValid, csFontValid, csBrushValid});
                  String t = "A caption far too long for the label";
                  TRect r = Rect(0, 0, 60, l->Height());
                  DrawText(C->Handle(), t, -1, &r, DT_EXPANDTABS | DT_END_ELLIPSIS);
              }),
              0);
}

// Checks the automatic size first, then turns it off and gives the label a fixed box of 200 by 100
// to see where each layout puts the block of lines.
TEST_F(SkinLabel, TextLabelSizesToItsLinesAndPlacesThemByLayout) {
    auto* sd = NewSkin(Form);
    AddStdLabel(sd, RGB(0, 0, 0));
    auto* l = new TkxSkinTextLabel(Form);
    l->SetParent(Form);
    l->SetLeft(10);
    l->SetTop(10);
    l->SetSkinData(sd);
    l->Lines()->Add("one");
    l->Lines()->Add("two");
    l->Lines()->Add("three lines");
    TBitmap m;
    m.SetSize(1, 1);
    m.Canvas()->Font()->SetName("Tahoma");
    m.Canvas()->Font()->SetHeight(13);
    const Integer line = m.Canvas()->TextHeight("A");
    EXPECT_EQ(l->Height(), 3 * line);
    EXPECT_EQ(l->Width(), m.Canvas()->TextWidth("three lines"));
    // Right-aligned, it keeps its right edge as it grows.
    l->SetAlignment(taRightJustify);
    // Noted before the line is added. The wider text must move Left back instead of pushing the
    // right edge out.
    const Integer right = l->Left() + l->Width();
    l->Lines()->Add("a much longer fourth line");
    EXPECT_EQ(l->Left() + l->Width(), right);
    // tlBottom puts the last line on the bottom edge.
    l->SetAutoSize(false);
    l->SetBounds(10, 10, 200, 100);
    l->SetAlignment(taLeftJustify);
    l->SetLayout(tlBottom);
    PumpUntilIdle();
    // Each line ends in a break, the last one too, yet the block counts as four lines and not
    // five.
    const String all = "one\r\ntwo\r\nthree lines\r\na much longer fourth line\r\n";
    // The block is four lines high, so it starts at 100 - 4 * line. With lines of 13 pixels that
    // is 100 - 52 = 48, and the last line ends at 100.
    EXPECT_EQ(Differences(l, [&](TCanvas* C) { Text(C, all, Rect(0, 100 - 4 * line, 200, 200 - 4 * line), DT_EXPANDTABS, 0); }), 0);
    l->SetLayout(tlCenter);
    PumpUntilIdle();
    // Half of the free height goes above the text: with lines of 13 pixels, (100 - 52) / 2 = 24.
    EXPECT_EQ(Differences(l, [&](TCanvas* C) { Text(C, all, Rect(0, (100 - 4 * line) / 2, 200, 100 + (100 - 4 * line) / 2), DT_EXPANDTABS, 0); }), 0);
}

// Guards against a size that creeps: if measuring an empty text added anything to the rectangle it
// was given, each further call would make the label larger.
TEST_F(SkinLabel, ATextLabelWithoutLinesKeepsItsSizeHoweverOftenItIsMeasured) {
    auto* sd = NewSkin(Form);
    AddStdLabel(sd, RGB(0, 0, 0), 15);
    auto* l = new TkxSkinTextLabel(Form);
    l->SetParent(Form);
    l->SetBounds(10, 10, 80, 40);
    // No text measures as the rectangle it is given. Each measuring: a
    // font change, a skin change, the end of loading, the call itself, and
    // emptying the lines.
    const std::vector<std::pair<const char*, std::function<void()>>> measures = {
        {"font", [&] { l->Font()->SetSize(l->Font()->Size() + 1); }},
        {"skin", [&] { l->SetSkinData(sd); }},
        {"loaded", [&] { l->Loaded(); }},
        {"adjust", [&] { l->AdjustBounds(); }},
        {"adjust again", [&] { l->AdjustBounds(); }},
        {"lines emptied", [&] { l->Lines()->Clear(); }},
    };
    // The steps run in this order on the same label, so their effects add up; the skin set by the
    // second one stays in force for the rest.
    for (const auto& [what, measure] : measures) {
        SCOPED_TRACE(what);
        measure();
        EXPECT_EQ(l->BoundsRect(), Bounds(10, 10, 80, 40));
    }
    // A line measures one line, the final line break not counted.
    l->Lines()->Add("back");
    TBitmap m;
    m.SetSize(1, 1);
    m.Canvas()->Font()->SetName("Tahoma");
    m.Canvas()->Font()->SetHeight(15);
    // The same label now shrinks or grows to its text in the record's font of height 15, while its
    // corner stays at (10, 10).
    EXPECT_EQ(l->BoundsRect(), Bounds(10, 10, m.Canvas()->TextWidth("back"), m.Canvas()->TextHeight("A")));
}

// A strip of four 10 x 10 glyphs in four colours, each cell's lower-left
// pixel the transparent key.
std::unique_ptr<TBitmap> FourGlyphs() {
    auto g = std::make_unique<TBitmap>();
    g->SetPixelFormat(pf24bit);
    g->SetSize(40, 10);
    // In strip order: red is the normal glyph, green the disabled, blue the pressed and yellow the
    // hot one, so one pixel's colour tells which was drawn.
    const TColor colours[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
    for (Integer i = 0; i < 4; ++i) {
        g->Canvas()->Brush()->SetColor(colours[i]);
        g->Canvas()->FillRect(Bounds(10 * i, 0, 10, 10));
        // The key lies in the bottom row at the cell's left edge; for the third cell, i = 2, that
        // is (20, 9).
        g->Canvas()->SetPixels(10 * i, 9, clFuchsia);
    }
    return g;
}

// Leads one label through its states with real pointer moves and reads the glyph's colour after
// each. Every step depends on the state the one before it left.
TEST_F(SkinLabel, ButtonLabelGlyphFollowsHotPressedAndDisabled) {
    auto* l = new TkxSkinButtonLabel(Form);
    l->SetParent(Form);
    l->SetBounds(20, 20, 40, 30);
    auto glyphs = FourGlyphs();
    l->SetGlyph(glyphs.get());
    l->SetNumGlyphs(4);
    int clicks = 0;
    l->OnClick = [&](TObject*) { ++clicks; };
    // Parks the pointer away from the label, so that it starts out not hot.
    Move(kFX + 300, kFY + 200);
    PumpUntilIdle();
    // The label is 40 by 30, so a centred 10 by 10 glyph covers x 15 to 24 and y 10 to 19, and
    // this point lies well inside it.
    auto centre = [&] { return At(l, 20, 15); };
    EXPECT_EQ(centre(), RGB(200, 0, 0));
    Move(kFX + 40, kFY + 35);
    PumpUntilIdle();
    EXPECT_TRUE(l->MouseIn());
    EXPECT_EQ(centre(), RGB(200, 200, 0)); // hot: glyph 4
    Press();
    PumpUntilIdle();
    EXPECT_EQ(centre(), RGB(0, 0, 200)); // pressed and hot: glyph 3
    // Dragged out while held: no longer hot; dragged back: hot again.
    Move(kFX + 200, kFY + 150);
    PumpUntilIdle();
    EXPECT_FALSE(l->MouseIn());
    // The button is still held, but off the label the normal glyph shows, not the pressed one.
    EXPECT_EQ(centre(), RGB(200, 0, 0));
    Move(kFX + 40, kFY + 35);
    PumpUntilIdle();
    EXPECT_EQ(centre(), RGB(0, 0, 200));
    Release();
    PumpUntilIdle();
    // Leaving and coming back during the press neither loses the click nor adds a second.
    EXPECT_EQ(clicks, 1);
    // The pointer leaves before the label is disabled, so the later check of MouseIn starts from a
    // label that is not hot.
    Move(kFX + 300, kFY + 200);
    l->SetEnabled(false);
    PumpUntilIdle();
    EXPECT_EQ(centre(), RGB(0, 200, 0)); // disabled: glyph 2
    // A disabled label does not react to the pointer.
    Move(kFX + 40, kFY + 35);
    PumpUntilIdle();
    EXPECT_FALSE(l->MouseIn());
    // Margin -2 is refused.
    l->SetMargin(-2);
    // The refused value leaves the margin at -1.
    EXPECT_EQ(l->Margin(), -1);
}

// Two records with four different colours show which skin and which side a pixel came from. The
// bevel is 12 by 10, so its last pixel is (11, 9).
TEST_F(SkinLabel, BevelColoursComeFromTheRecordAndDividerModeDrawsAMiddleLine) {
    auto* sd1 = NewSkin(Form);
    auto rec = std::make_unique<TkxDataSkinBevel>("bevel");
    rec->LightColor = RGB(1, 200, 3);
    rec->DarkColor = RGB(100, 0, 100);
    sd1->CtrlList.push_back(std::move(rec));
    auto* sd2 = NewSkin(Form);
    auto rec2 = std::make_unique<TkxDataSkinBevel>("bevel");
    rec2->LightColor = RGB(250, 250, 0);
    rec2->DarkColor = RGB(0, 0, 80);
    sd2->CtrlList.push_back(std::move(rec2));
    auto* b = new TkxSkinBevel(Form);
    b->SetParent(Form);
    b->SetBounds(20, 20, 12, 10);
    b->SetSkinData(sd1);
    PumpUntilIdle();
    EXPECT_EQ(At(b, 0, 0), RGB(100, 0, 100)); // lowered: dark top-left
    EXPECT_EQ(At(b, 11, 0), RGB(1, 200, 3));
    b->SetStyle(bsRaised);
    PumpUntilIdle();
    EXPECT_EQ(At(b, 0, 0), RGB(1, 200, 3));
    // Read halfway down the right edge, away from the corners where two sides meet.
    EXPECT_EQ(At(b, 11, 5), RGB(100, 0, 100));
    b->SetSkinData(sd2);
    PumpUntilIdle();
    EXPECT_EQ(At(b, 0, 0), RGB(250, 250, 0));
    EXPECT_EQ(At(b, 11, 5), RGB(0, 0, 80));
    // A frame in divider mode is a vertical two-pixel line in the middle.
    b->SetShape(bsFrame);
    b->SetDividerMode(true);
    PumpUntilIdle();
    // The middle of 12 columns is the pair 5 and 6, light and then dark. The line starts at row 2,
    // so row 1 still shows the form.
    EXPECT_EQ(At(b, 5, 2), RGB(250, 250, 0));
    EXPECT_EQ(At(b, 6, 3), RGB(0, 0, 80));
    EXPECT_EQ(At(b, 5, 1), COLORREF(kBack));
    EXPECT_EQ(At(b, 0, 0), COLORREF(kBack));
    b->SetShape(bsTopLine);
    PumpUntilIdle();
    // Now the line lies flat: the middle of 10 rows is the pair 4 and 5, and it starts at column
    // 2.
    EXPECT_EQ(At(b, 2, 4), RGB(250, 250, 0));
    EXPECT_EQ(At(b, 3, 5), RGB(0, 0, 80));
    EXPECT_EQ(At(b, 1, 4), COLORREF(kBack));
    // No skin data: the system's colours at once.
    b->SetSkinData(nullptr);
    b->SetDividerMode(false);
    b->SetShape(bsBox);
    PumpUntilIdle();
    // The raised style set earlier still holds, so the highlight is at the top left and the shadow
    // at the bottom right.
    EXPECT_EQ(At(b, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(At(b, 11, 9), GetSysColor(COLOR_BTNSHADOW));
}

// The sizes are checked without pumping messages, so they must be right as soon as each setter
// returns.
TEST_F(SkinLabel, WindowedLabelAutoSizeGrowsThroughCalcSizeAndAFixedRecordSwitchesItOff) {
    auto* l = new TkxSkinLabel(Form);
    l->SetParent(Form);
    l->SetBounds(10, 10, 40, 21);
    l->SetAutoSize(true);
    l->SetCaption("A longer caption");
    TBitmap m;
    m.SetSize(1, 1);
    m.Canvas()->Font()->Assign(l->DefaultFont());
    EXPECT_EQ(l->Width(), m.Canvas()->TextWidth("A longer caption") + 4);
    l->SetCaption("Hi");
    // Auto size also shrinks: the width follows the shorter caption down again.
    EXPECT_EQ(l->Width(), m.Canvas()->TextWidth("Hi") + 4);
    l->SetAlign(alTop);
    l->SetCaption("A much much longer caption than before");
    // Aligned to the top, the label takes its width from the form, and the caption no longer
    // decides it.
    EXPECT_EQ(l->Width(), Form->ClientWidth());
    l->SetAlign(alNone);
    // A one-to-one record fixes the size: auto size goes off at the lookup.
    auto* sd = NewSkin(Form);
    auto r = std::make_unique<TkxDataSkinLabelControl>("label");
    r->PictureIndex = 0;
    // A 20 by 12 piece from the picture's origin, so the label's pixel (x, y) must be the
    // picture's pixel (x, y), up to the last one at (19, 11).
    r->SkinRect = Rect(0, 0, 20, 12);
    r->ClRect = Rect(2, 2, 18, 10);
    sd->CtrlList.push_back(std::move(r));
    l->SetSkinData(sd);
    EXPECT_FALSE(l->AutoSize());
    EXPECT_EQ(l->Width(), 20);
    EXPECT_EQ(l->Height(), 12);
    PumpUntilIdle();
    EXPECT_EQ(At(l, 0, 0), CodedPixel(0, 0));
    EXPECT_EQ(At(l, 19, 11), CodedPixel(19, 11));
}

TEST_F(SkinLabel, StatusPanelPrefersTheGlyphAndDrawsTheBuiltInLook) {
    auto* p = new TkxSkinStatusPanel(Form);
    p->SetParent(Form);
    p->SetBounds(10, 10, 120, 20);
    p->SetCaption("");
    auto glyphs = FourGlyphs();
    TBitmap one;
    one.SetPixelFormat(pf24bit);
    one.SetSize(10, 10);
    // Cuts out the first cell, the red one, together with its key pixel at the lower left.
    one.Canvas()->CopyRect(Rect(0, 0, 10, 10), glyphs->Canvas(), Rect(0, 0, 10, 10));
    p->SetGlyph(&one);
    PumpUntilIdle();
    EXPECT_EQ(At(p, 0, 3), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(p, 0, 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(At(p, 1, 1), GetSysColor(COLOR_BTNFACE));
    // The glyph at x = 3, centred: rows 5 .. 14.
    EXPECT_EQ(At(p, 3, 5), RGB(200, 0, 0));
    // Cell pixel (9, 8): the glyph spans columns 3 to 12, and the panel's height of 20 leaves (20
    // - 10) / 2 = 5 rows above it.
    EXPECT_EQ(At(p, 12, 13), RGB(200, 0, 0));
    EXPECT_EQ(At(p, 3, 14), GetSysColor(COLOR_BTNFACE)); // the key pixel
    // Disabled with a one-glyph strip: its only glyph still shows.
    p->SetEnabled(false);
    PumpUntilIdle();
    EXPECT_EQ(At(p, 5, 8), RGB(200, 0, 0));
}

} // namespace
} // namespace kx::test
