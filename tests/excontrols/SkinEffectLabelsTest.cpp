/*
 * Checks the three labels that draw their caption with a shadow, a glow or a wave: starting
 * values, range limits, automatic sizing, colours taken from a skin, accelerator keys and the
 * painted wave text. Most tests build a label on the fixture's form, change a property and compare
 * it with a value worked out by hand. Sizes are compared with a separate measurement of the same
 * text in the same font, and the wave is compared pixel by pixel with a plain drawing of the
 * caption.
 */
#include "controls/RangeTestSupport.h"

#include "excontrols/SkinExCtrls.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/controls/StdCtrls.h"

namespace kx::test {
namespace {

class EffectLabels : public RangeFixture {
protected:
    // Setting the parent before the caption gives the label a window to live in when the text
    // changes, and pumping at the end settles pending messages before a test reads the size.
    template <class C>
    C* NewLabel(const String& Caption) {
        auto* l = new C(Form);
        l->SetParent(Form);
        l->SetLeft(10);
        l->SetTop(10);
        l->SetCaption(Caption);
        PumpUntilIdle();
        return l;
    }
    // The caption measured by hand in the label's font on the screen, as
    // the label measures it: one line, tabs expanded.
    static TSize Measured(TControl* L, const String& Text, UINT Extra = 0) {
        HDC dc = GetDC(nullptr);
        TCanvas c;
        c.SetHandle(dc);
        c.SetFont(L->Font());
        // The font is selected into the device context here; DrawText works on the raw handle and
        // would otherwise measure with whatever font the context holds.
        c.RequiredState({csHandleValid, csFontValid});
        TRect r = Rect(0, 0, 1, 1);
        String t = Text;
        // DT_CALCRECT draws nothing and grows the rectangle to the text, so its starting size of 1
        // x 1 does not matter. The length of -1 means the text runs to its terminating zero.
        DrawText(c.Handle(), t, -1, &r, DT_EXPANDTABS | DT_CALCRECT | Extra);
        c.SetHandle(nullptr);
        ReleaseDC(nullptr, dc);
        return TSize{r.Width(), r.Height()};
    }
};

TEST_F(EffectLabels, StartAsPublished) {
    auto* s = new TkxSkinShadowLabel(Form);
    EXPECT_EQ(s->Width(), 65);
    EXPECT_EQ(s->Height(), 17);
    EXPECT_TRUE(s->AutoSize());
    EXPECT_EQ(s->ShadowSize(), 2);
    EXPECT_EQ(s->ShadowOffset(), 0);
    EXPECT_EQ(s->ShadowColor(), clBlack);
    EXPECT_EQ(s->Alignment(), taLeftJustify);
    EXPECT_TRUE(s->ShowAccelChar());
    EXPECT_FALSE(s->ControlStyle().Contains(csOpaque));
    s->SetDoubleBuffered(true);
    EXPECT_TRUE(s->ControlStyle().Contains(csOpaque));
    auto* g = new TkxSkinVistaGlowLabel(Form);
    EXPECT_EQ(g->GlowColor(), clWhite);
    EXPECT_EQ(g->GlowSize(), 10);
    auto* w = new TkxSkinWaveLabel(Form);
    EXPECT_EQ(w->Width(), 200);
    EXPECT_EQ(w->Height(), 40);
    EXPECT_EQ(w->SkinDataName(), "stdlabel");
    EXPECT_EQ(w->Alignment(), taCenter);
    EXPECT_EQ(w->Font()->Name(), "Tahoma");
    EXPECT_EQ(w->Font()->Size(), 15);
    EXPECT_TRUE(w->Font()->Style().Contains(fsBold));
    EXPECT_TRUE(w->ControlStyle().Contains(csOpaque));
    EXPECT_EQ(w->XDiv(), 20);
    EXPECT_EQ(w->RatioVal(), 5);
    EXPECT_TRUE(w->Antialiasing());
}

TEST_F(EffectLabels, ShadowSizeAndOffsetOutsideTheirRangesAreIgnored) {
    auto* s = NewLabel<TkxSkinShadowLabel>("Ag");
    // Both ends just outside 1 .. 10 and a negative size are tried. A bad value is dropped, not
    // clamped: 11 leaves 2 and does not become 10.
    for (Integer v : {0, 11, -3}) s->SetShadowSize(v);
    EXPECT_EQ(s->ShadowSize(), 2);
    s->SetShadowSize(10);
    EXPECT_EQ(s->ShadowSize(), 10);
    for (Integer v : {-1, 101}) s->SetShadowOffset(v);
    EXPECT_EQ(s->ShadowOffset(), 0);
    s->SetShadowOffset(100);
    EXPECT_EQ(s->ShadowOffset(), 100);
}

TEST_F(EffectLabels, AutoSizeAddsTheEffectToTheMeasuredText) {
    auto* s = NewLabel<TkxSkinShadowLabel>("Shadow text");
    s->SetShadowOffset(3);
    s->SetCaption("Shadowed text");
    const TSize t = Measured(s, "Shadowed text");
    // 2 x size 2 + offset 3 + 8.
    EXPECT_EQ(s->Width(), t.cx + 15);
    EXPECT_EQ(s->Height(), t.cy + 15);
    auto* g = NewLabel<TkxSkinVistaGlowLabel>("Glowing");
    const TSize gt = Measured(g, "Glowing");
    // The same sum as for the shadow, without an offset: 2 x glow size 10 + 8 = 28 on both axes.
    EXPECT_EQ(g->Width(), gt.cx + 28);
    EXPECT_EQ(g->Height(), gt.cy + 28);
    // A lone "&" measures as one blank; without the accelerator it is itself.
    g->SetCaption("&");
    EXPECT_EQ(g->Width(), Measured(g, " ").cx + 28);
    g->SetShowAccelChar(false);
    // The label already holds "&", so going through "x" makes the next assignment a real change of
    // text, measured with the accelerator switched off.
    g->SetCaption("x");
    g->SetCaption("&");
    EXPECT_EQ(g->Width(), Measured(g, "&", DT_NOPREFIX).cx + 28);
}

TEST_F(EffectLabels, RightAlignedAutoSizeKeepsTheRightEdge) {
    auto* s = NewLabel<TkxSkinShadowLabel>("A rather long caption");
    s->SetAlignment(taRightJustify);
    // Taken after the alignment is set, since from then on a shorter caption has to move Left by
    // as much as the width shrinks.
    const Integer right = s->Left() + s->Width();
    s->SetCaption("Short");
    EXPECT_EQ(s->Left() + s->Width(), right);
    s->SetAutoSize(false);
    // With automatic sizing off, a longer caption must leave the width alone.
    const Integer w = s->Width();
    s->SetCaption("A rather long caption again");
    EXPECT_EQ(s->Width(), w);
}

TEST_F(EffectLabels, SkinColoursFollowEachSkinChangeAndOwnColoursLastUntilTheNext) {
    auto* sd = new TkxSkinData(Form);
    sd->Empty = false;
    sd->FSkinColors->FcBtnText = RGB(1, 2, 3);
    sd->FSkinColors->FcBtnFace = RGB(200, 100, 50);
    sd->FSkinColors->FcHighLight = RGB(9, 190, 250);
    auto* s = NewLabel<TkxSkinShadowLabel>("Ag");
    auto* g = NewLabel<TkxSkinVistaGlowLabel>("Ag");
    s->SetSkinData(sd);
    g->SetSkinData(sd);
    EXPECT_EQ(s->Font()->Color(), RGB(1, 2, 3));
    // Each channel loses 80 per cent of itself.
    EXPECT_EQ(ColorToRGB(s->ShadowColor()), RGB(40, 20, 10));
    EXPECT_EQ(g->GlowColor(), RGB(9, 190, 250));
    s->SetShadowColor(RGB(0, 90, 0));
    EXPECT_EQ(s->ShadowColor(), RGB(0, 90, 0));
    sd->FSkinColors->FcBtnFace = RGB(100, 100, 100);
    // The skin change overwrites the shadow colour set by hand above: 100 less 80 per cent is 20
    // in each channel.
    s->ChangeSkinData();
    EXPECT_EQ(ColorToRGB(s->ShadowColor()), RGB(20, 20, 20));
    // Without the skin the labels' own colours come back: the font's from
    // before the skin, the shadow set last, the glow's own.
    s->SetSkinData(nullptr);
    EXPECT_EQ(s->ShadowColor(), RGB(0, 90, 0));
    EXPECT_EQ(s->Font()->Color(), clWindowText);
    // The glow label is still attached to this skin. Destroying the skin must detach it and bring
    // back the label's own white.
    delete sd;
    EXPECT_EQ(g->GlowColor(), clWhite);
}

TEST_F(EffectLabels, AcceleratorFocusesTheFocusControl) {
    auto* edit = new TEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(10, 60, 80, 22);
    auto* other = new TEdit(Form);
    other->SetParent(Form);
    other->SetBounds(10, 90, 80, 22);
    auto* s = NewLabel<TkxSkinShadowLabel>("&Name");
    s->SetFocusControl(edit);
    // Focus starts on another control, so the edit can gain it through Alt+N alone.
    other->SetFocus();
    PumpUntilIdle();
    KeyDown(VK_MENU);
    KeyDown('N');
    KeyUp('N');
    KeyUp(VK_MENU);
    EXPECT_TRUE(edit->Focused());
    // The label holds a plain pointer to the edit; it has to be cleared when the edit dies, or the
    // next accelerator would reach a destroyed control.
    delete edit;
    EXPECT_EQ(s->FocusControl(), nullptr);
}

TEST_F(EffectLabels, WaveWithADivisorOfZeroShowsTheTextUndistorted) {
    auto* w = new TkxSkinWaveLabel(Form);
    w->SetParent(Form);
    w->SetBounds(10, 10, 200, 40);
    w->SetCaption("Wave");
    // Without antialiasing a pixel is either the full font colour or the form, which makes an
    // exact comparison possible.
    w->SetAntialiasing(false);
    w->Font()->SetColor(RGB(200, 0, 0));
    w->SetXDiv(0);
    PumpUntilIdle();
    // The text drawn black on white where the label puts it: its inked
    // pixels take the font colour over the white form, the rest is the form.
    TBitmap mask;
    mask.SetPixelFormat(pf24bit);
    mask.SetSize(200, 40);
    TCanvas* m = mask.Canvas();
    m->Brush()->SetColor(clWhite);
    m->FillRect(Rect(0, 0, 200, 40));
    m->SetFont(w->Font());
    m->Font()->SetColor(clBlack);
    m->Brush()->SetStyle(bsClear);
    // Centres the text by hand in the 200 x 40 label: half the text width left of 100 and half its
    // height above 20.
    m->TextOut(100 - m->TextWidth("Wave") / 2, 20 - m->TextHeight("Wave") / 2, "Wave");
    const TSnapshot s = SnapshotScreen();
    Integer inked = 0;
    for (Integer y = 0; y < 40; ++y)
        for (Integer x = 0; x < 200; ++x) {
            // Whatever is not pure white in the mask counts as ink, and the label must show the
            // full font colour there.
            const bool ink = (m->Pixels(x, y) & 0xFFFFFF) != 0xFFFFFF;
            inked += ink;
            ASSERT_EQ(s.ColorAt(kFormX + 10 + x, kFormY + 10 + y), ink ? RGB(200, 0, 0) : RGB(255, 255, 255))
                << x << "," << y;
        }
    // Guards against a caption that was not drawn at all: a blank mask and a blank label would
    // also agree in the loop above.
    EXPECT_GT(inked, 50);
    // With the wave the same text lands elsewhere.
    w->SetXDiv(6);
    w->SetRatioVal(4);
    PumpUntilIdle();
    const TSnapshot waved = SnapshotScreen();
    Integer moved = 0;
    for (Integer y = 0; y < 40; ++y)
        for (Integer x = 0; x < 200; ++x)
            moved += waved.ColorAt(kFormX + 10 + x, kFormY + 10 + y) != s.ColorAt(kFormX + 10 + x, kFormY + 10 + y);
    EXPECT_GT(moved, 20);
}

TEST_F(EffectLabels, WaveFillsInTheStandardLabelsColourOfTheSkin) {
    auto* sd = new TkxSkinData(Form);
    sd->Empty = false;
    auto rec = std::make_unique<TkxDataSkinStdLabelControl>("stdlabel");
    rec->FontColor = RGB(0, 0, 180);
    sd->CtrlList.push_back(std::move(rec));
    auto* w = new TkxSkinWaveLabel(Form);
    w->SetParent(Form);
    w->Font()->SetColor(RGB(200, 0, 0));
    // Without a skin the fill is the label's own font colour. The skin's record then takes over,
    // and switching off the use of skin colours brings the own colour back while the skin stays
    // attached.
    EXPECT_EQ(w->FillColor(), RGB(200, 0, 0));
    w->SetSkinData(sd);
    EXPECT_EQ(w->FillColor(), RGB(0, 0, 180));
    w->SetUseSkinColor(false);
    EXPECT_EQ(w->FillColor(), RGB(200, 0, 0));
}

} // namespace
} // namespace kx::test
