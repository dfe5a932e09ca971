// How the controls look in both default skins: a panel's caption band in
// caption mode only, the tool bars in the skin's own colours, windowed
// labels on their plate with their text, texts that read on what they
// stand on, menu buttons whose drop-down part keeps its place, and the
// rolled-sideways caption that holds its text. Records are checked against
// what the controls read of them, pixels against the skin's own pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "DefaultSkinTestSupport.h"
#include "boxcontrols/SkinBoxCtrlsCombo.h"
#include "excontrols/SkinExCtrls.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsExPanel.h"
#include "controls/SkinCtrlsLabel.h"
#include "controls/SkinCtrlsPanel.h"
#include "controls/SkinCtrlsRange.h"
#include "controls/SkinCtrlsToolBar.h"
#include "platform/controls/Forms.h"
#include "support/ApplicationFixture.h"
#include "skindata/DefaultSkin.h"

namespace kx::test {
namespace {

struct TSkinCase {
    const char* Name;
    void (*Load)(TkxSkinData*);
    // The tool bars' face, top and bottom row inside the outline.
    COLORREF BarTop, BarBottom;
};

const TSkinCase kLight{"Light", LoadDefaultSkin, RGB(0xFA, 0xFB, 0xFC), RGB(0xEC, 0xEF, 0xF3)};
const TSkinCase kDark{"Dark", LoadDarkSkin, RGB(0x33, 0x37, 0x3D), RGB(0x2B, 0x2F, 0x34)};

// The relative luminance of a colour and the contrast of two, as the
// accessibility guidelines define them.
double Luminance(COLORREF C) {
    auto lin = [](Byte v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(GetRValue(C)) + 0.7152 * lin(GetGValue(C)) + 0.0722 * lin(GetBValue(C));
}
double Contrast(COLORREF A, COLORREF B) {
    const double a = Luminance(A), b = Luminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

constexpr Integer kFormX = 20, kFormY = 20, kAt = 10;

class DefaultSkinLooks : public ApplicationFixture, public ::testing::WithParamInterface<TSkinCase> {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        SD = new TkxSkinData(Application());
        GetParam().Load(SD);
        Form = new TForm(Application());
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(kFormX, kFormY, 400, 300);
        Form->Show();
    }
    template <class R>
    R* Record(const char* Name) {
        const Integer i = SD->GetControlIndex(Name);
        return i < 0 ? nullptr : dynamic_cast<R*>(SD->CtrlList[size_t(i)].get());
    }
    // A control of the form at (kAt, kAt), skinned and painted.
    template <class C>
    C* Put(C* Control, Integer W, Integer H, const String& Caption) {
        Control->SetParent(Form);
        Control->SetBounds(kAt, kAt, W, H);
        Control->SetCaption(Caption);
        Control->SetSkinData(SD);
        return Control;
    }
    // The control's pixel (X, Y) on the screen.
    static COLORREF At(const TSnapshot& S, Integer X, Integer Y) { return S.ColorAt(kFormX + kAt + X, kFormY + kAt + Y); }
    static Integer CountOf(const TSnapshot& S, const TRect& R, COLORREF C) {
        Integer n = 0;
        for (Integer y = R.Top; y < R.Bottom; ++y)
            for (Integer x = R.Left; x < R.Right; ++x) n += At(S, x, y) == C;
        return n;
    }
    // Text is smoothed: its pixels of R that lie nearer to the ink than to
    // the background it stands on.
    static Integer InkedIn(const TSnapshot& S, const TRect& R, COLORREF Ink, COLORREF Back) {
        auto dist = [](COLORREF A, COLORREF B) {
            auto d = [](Integer a, Integer b) { return (a - b) * (a - b); };
            return d(GetRValue(A), GetRValue(B)) + d(GetGValue(A), GetGValue(B)) + d(GetBValue(A), GetBValue(B));
        };
        Integer n = 0;
        for (Integer y = R.Top; y < R.Bottom; ++y)
            for (Integer x = R.Left; x < R.Right; ++x) n += dist(At(S, x, y), Ink) < dist(At(S, x, y), Back);
        return n;
    }
    TkxSkinData* SD = nullptr;
    TForm* Form = nullptr;
};

// ---------------------------------------------------------------------------
// The panel's caption.

TEST_P(DefaultSkinLooks, ThePanelRecordPicturesACaptionBandAndCheckBoxBesideItsPlainFrame) {
    auto* r = Record<TkxDataSkinPanelControl>("panel");
    ASSERT_NE(r, nullptr);
    TBitmap* p = PictureAt(*SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    // The band and the marks lie in the picture but off the frame, so that
    // a panel without a caption shows none of them.
    for (const TRect& part : {r->CaptionRect, r->CheckImageRect, r->UnCheckImageRect}) {
        EXPECT_TRUE(RectInside(part, p->Width(), p->Height()));
        EXPECT_GE(part.Top, r->SkinRect.Bottom);
    }
    EXPECT_GT(r->CaptionRect.Width(), 2);
    EXPECT_GT(r->CaptionRect.Height(), 2);
    EXPECT_EQ(r->CheckImageRect.Width(), r->UnCheckImageRect.Width());
    EXPECT_EQ(r->CheckImageRect.Height(), r->UnCheckImageRect.Height());
    // The band differs from the frame's face; the two marks differ.
    const COLORREF band = PixelOf(*p, r->CaptionRect.Left + r->CaptionRect.Width() / 2,
                                  r->CaptionRect.Top + r->CaptionRect.Height() / 2);
    EXPECT_NE(band, PixelOf(*p, r->ClRect.Left + 2, r->ClRect.Top + 2));
    const TPoint mid{r->CheckImageRect.Width() / 2, r->CheckImageRect.Height() / 2};
    EXPECT_NE(PixelOf(*p, r->CheckImageRect.Left + mid.X, r->CheckImageRect.Top + mid.Y),
              PixelOf(*p, r->UnCheckImageRect.Left + mid.X, r->UnCheckImageRect.Top + mid.Y));
    // Its text reads on the band.
    EXPECT_GE(Contrast(ColorToRGB(r->FontColor), band), 4.5);
}

TEST_P(DefaultSkinLooks, OnlyAPanelInCaptionModeLaysTheBandWithItsCheckBoxAndRollUpArrow) {
    auto* r = Record<TkxDataSkinPanelControl>("panel");
    ASSERT_NE(r, nullptr);
    TBitmap* pic = PictureAt(*SD, r->PictureIndex);
    auto* panel = Put(new TkxSkinPanel(Form), 150, 60, "Caption");
    panel->SetUseSkinSize(false);
    panel->SetRollUpMode(true);
    panel->SetCheckedMode(true);
    panel->SetChecked(true);
    panel->SetCaptionMode(true);
    PumpUntilIdle();
    const TSnapshot s = SnapshotScreen();
    // The band: over the frame's client part, DefaultCaptionHeight - top - 1 high.
    const COLORREF band = PixelOf(*pic, r->CaptionRect.Left + r->CaptionRect.Width() / 2,
                                  r->CaptionRect.Top + r->CaptionRect.Height() / 2);
    const Integer top = r->ClRect.Top, bottom = panel->DefaultCaptionHeight() - 1;
    EXPECT_EQ(At(s, 100, top), band);
    EXPECT_EQ(At(s, 100, bottom - 1), band);
    EXPECT_NE(At(s, 100, bottom + 2), band);
    // The check box at the caption's left, centred in it, one to one but for
    // the picture's transparent colour (its lower-left pixel).
    const TRect& m = r->CheckImageRect;
    const Integer mx = r->ClRect.Left, my = (bottom - top) / 2 + top - m.Height() / 2;
    const COLORREF clear = PixelOf(*pic, m.Left, m.Bottom - 1);
    Integer same = 0, compared = 0;
    for (Integer y = 0; y < m.Height(); ++y)
        for (Integer x = 0; x < m.Width(); ++x) {
            const COLORREF want = PixelOf(*pic, m.Left + x, m.Top + y);
            if (want == clear) continue;
            ++compared;
            same += At(s, mx + x, my + y) == want;
        }
    EXPECT_GT(compared, 100);
    EXPECT_EQ(same, compared);
    // The roll-up arrow in the caption's font colour, in the last 12 pixels.
    const Integer right = 150 - r->ClRect.Left;
    EXPECT_GT(CountOf(s, Rect(right - 12, top, right, bottom), ColorToRGB(r->FontColor)), 4);
    // Its children start below the band.
    EXPECT_EQ(panel->GetSkinClientRect().Top, panel->DefaultCaptionHeight());

    // The same panel out of caption mode: the plain frame, no band.
    panel->SetCaptionMode(false);
    PumpUntilIdle();
    const TSnapshot plain = SnapshotScreen();
    EXPECT_EQ(At(plain, 100, top), PixelOf(*pic, r->ClRect.Left + 2, r->ClRect.Top + 2));
    EXPECT_EQ(CountOf(plain, Rect(0, 0, 150, bottom), band), 0);
}

// ---------------------------------------------------------------------------
// Tool bars.

TEST_P(DefaultSkinLooks, TheToolBarsAreFacedInTheSkinsOwnColours) {
    for (const char* name : {"toolpanel", "resizetoolpanel", "bigtoolpanel"}) {
        SCOPED_TRACE(name);
        auto* r = Record<TkxDataSkinPanelControl>(name);
        ASSERT_NE(r, nullptr);
        TBitmap* p = PictureAt(*SD, r->PictureIndex);
        ASSERT_NE(p, nullptr);
        const Integer x = r->SkinRect.Left + r->SkinRect.Width() / 2;
        EXPECT_EQ(PixelOf(*p, x, r->SkinRect.Top + 1), GetParam().BarTop);
        EXPECT_EQ(PixelOf(*p, x, r->SkinRect.Bottom - 2), GetParam().BarBottom);
    }
    // And the tool bar shows it.
    auto* bar = Put(new TkxSkinToolBar(Form), 200, 32, "");
    bar->SetAlign(alNone);
    bar->SetBounds(kAt, kAt, 200, 32);
    PumpUntilIdle();
    EXPECT_EQ(At(SnapshotScreen(), 100, 1), GetParam().BarTop);
}

// ---------------------------------------------------------------------------
// Windowed labels.

TEST_P(DefaultSkinLooks, AWindowedLabelAndItsShadowTextVariantShowTheirTextOnTheLabelPlate) {
    auto* r = Record<TkxDataSkinLabelControl>("label");
    ASSERT_NE(r, nullptr);
    TBitmap* p = PictureAt(*SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    const COLORREF plate = PixelOf(*p, r->ClRect.Left, r->ClRect.Top);
    const COLORREF ink = ColorToRGB(r->FontColor);
    EXPECT_GE(Contrast(ink, plate), 4.5);
    for (bool shadow : {false, true}) {
        SCOPED_TRACE(shadow ? "shadow" : "plain");
        auto* label = Put(new TkxSkinLabel(Form), 180, shadow ? 24 : 21, "Windowed label");
        label->SetShadowEffect(shadow);
        PumpUntilIdle();
        const TSnapshot s = SnapshotScreen();
        // The plate's client behind the text, past its end.
        EXPECT_EQ(At(s, 170, label->Height() / 2), plate);
        // The text in the record's colour inside the client part.
        EXPECT_GT(InkedIn(s, Rect(0, 0, 120, label->Height()), ink, plate), 60);
        delete label;
    }
}

// ---------------------------------------------------------------------------
// Readable texts.

TEST_P(DefaultSkinLooks, TheStatusPanelReadsItsFontFromALabelRecordAndShowsItOnItsFace) {
    auto* r = Record<TkxDataSkinLabelControl>("statuspanel");
    ASSERT_NE(r, nullptr);
    TBitmap* p = PictureAt(*SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    const COLORREF face = PixelOf(*p, r->ClRect.Left + 2, r->ClRect.Top + 2);
    const COLORREF ink = ColorToRGB(r->FontColor);
    EXPECT_GE(Contrast(ink, face), 4.5);
    auto* panel = Put(new TkxSkinStatusPanel(Form), 110, 19, "Ready");
    PumpUntilIdle();
    const TSnapshot s = SnapshotScreen();
    EXPECT_EQ(At(s, 100, 9), face);
    EXPECT_GT(InkedIn(s, Rect(0, 0, 60, panel->Height()), ink, face), 30);
}

TEST_P(DefaultSkinLooks, TheHintsTextReadsOnEveryRowOfItsPane) {
    const TkxDataSkinHintWindow& h = *SD->HintWindow;
    TBitmap* p = PictureAt(*SD, h.WindowPictureIndex);
    ASSERT_NE(p, nullptr);
    const COLORREF ink = ColorToRGB(h.FontColor);
    const Integer x = h.ClRect.Left + h.ClRect.Width() / 2;
    for (Integer y = h.ClRect.Top; y < h.ClRect.Bottom; ++y) {
        SCOPED_TRACE(y);
        EXPECT_GE(Contrast(ink, PixelOf(*p, x, y)), 4.5);
    }
}

TEST_P(DefaultSkinLooks, TheGaugesPercentageReadsOnItsFillAndOnItsTrack) {
    for (const char* name : {"gauge", "vgauge"}) {
        SCOPED_TRACE(name);
        auto* g = Record<TkxDataSkinGaugeControl>(name);
        ASSERT_NE(g, nullptr);
        TBitmap* p = PictureAt(*SD, g->PictureIndex);
        ASSERT_NE(p, nullptr);
        const COLORREF ink = ColorToRGB(g->FontColor);
        // The fill's face inside its outline, across the bar, and the track
        // beside it at the bar's middle.
        const TRect& f = g->ProgressRect;
        for (Integer i = 3; i < (g->Vertical ? f.Width() : f.Height()) - 3; ++i) {
            const COLORREF fill = g->Vertical ? PixelOf(*p, f.Left + i, f.Top + f.Height() / 2)
                                              : PixelOf(*p, f.Left + f.Width() / 2, f.Top + i);
            const COLORREF track = g->Vertical ? PixelOf(*p, g->SkinRect.Left + i, g->SkinRect.Top + 50)
                                               : PixelOf(*p, g->SkinRect.Left + 50, g->SkinRect.Top + i);
            EXPECT_GE(Contrast(ink, fill), 3.0) << i;
            EXPECT_GE(Contrast(ink, track), 4.5) << i;
        }
    }
    // The gauge draws its percentage in that colour, over fill and track.
    auto* g = Record<TkxDataSkinGaugeControl>("gauge");
    TBitmap* p = PictureAt(*SD, g->PictureIndex);
    const COLORREF fill = PixelOf(*p, g->ProgressRect.Left + g->ProgressRect.Width() / 2,
                                  g->ProgressRect.Top + g->ProgressRect.Height() / 2);
    auto* gauge = Put(new TkxSkinGauge(Form), 120, g->SkinRect.Height(), "");
    gauge->SetShowPercent(true);
    gauge->SetValue(50);
    PumpUntilIdle();
    const TSnapshot s = SnapshotScreen();
    EXPECT_GT(InkedIn(s, Rect(40, 0, 60, gauge->Height()), ColorToRGB(g->FontColor), fill), 10);
}

// ---------------------------------------------------------------------------
// Menu buttons.

TEST_P(DefaultSkinLooks, AMenuButtonsDropDownPartIsTheFixedRightEndOfItsRecord) {
    Integer records = 0;
    for (const auto& rec : SD->CtrlList) {
        auto* m = dynamic_cast<TkxDataSkinMenuButtonControl*>(rec.get());
        if (!m) continue;
        SCOPED_TRACE(m->IDName);
        ++records;
        const TRect& t = m->TrackButtonRect;
        ASSERT_FALSE(IsRectEmpty(t));
        EXPECT_EQ(t.Right, m->SkinRect.Width());
        EXPECT_GE(t.Left, m->RTPoint.X);
        EXPECT_GE(t.Left, m->RBPoint.X);
        EXPECT_LE(m->ClRect.Right, t.Left);
    }
    EXPECT_GE(records, 4);
}

TEST_P(DefaultSkinLooks, AWideMenuButtonKeepsItsDividerAtTheDropDownPartAndItsCaptionLeftOfIt) {
    auto* r = Record<TkxDataSkinMenuButtonControl>("toolmenubutton");
    ASSERT_NE(r, nullptr);
    TBitmap* p = PictureAt(*SD, r->PictureIndex);
    const Integer tw = r->TrackButtonRect.Width();
    auto* b = Put(new TkxSkinMenuButton(Form), 120, r->SkinRect.Height(), "Colour");
    b->SetTrackButtonMode(true);
    PumpUntilIdle();
    const TSnapshot s = SnapshotScreen();
    // The drop-down part one to one at the right end, its divider column too,
    for (Integer y = 0; y < r->SkinRect.Height(); ++y)
        for (Integer x = 0; x < tw; ++x)
            ASSERT_EQ(At(s, 120 - tw + x, y),
                      PixelOf(*p, r->SkinRect.Left + r->TrackButtonRect.Left + x, r->SkinRect.Top + y))
                << x << ", " << y;
    // so no caption pixel stands right of the client part; the caption is
    // drawn, left of it.
    const COLORREF face = PixelOf(*p, r->SkinRect.Left + r->ClRect.Left + 1, r->SkinRect.Top + r->ClRect.Top + 1);
    EXPECT_GT(InkedIn(s, Rect(0, 0, 120 - tw, b->Height()), ColorToRGB(r->FontColor), face), 40);
}

// ---------------------------------------------------------------------------
// The roll-up panel rolled on its side.

TEST_P(DefaultSkinLooks, ARolledSidewaysPanelHasRoomForItsWholeCaptionBelowItsButtons) {
    auto* r = Record<TkxDataSkinExPanelControl>("expanel");
    ASSERT_NE(r, nullptr);
    auto* panel = Put(new TkxSkinExPanel(Form), 60, 58, "Side");
    panel->SetRollKind(rkRollHorizontal);
    panel->SetRollState(true);
    PumpUntilIdle();
    // The caption's room by the record: its rectangle for the panel's
    // height, less the close and roll buttons with the gap between them.
    const Integer bottom = r->RollHCaptionRect.Bottom + panel->Height() - r->RollHSkinRect.Height();
    const Integer top = r->RollHCaptionRect.Top + r->CloseButtonRect.Height() + 2 + r->HRollButtonRect.Height();
    TBitmap m;
    m.SetSize(1, 1);
    m.Canvas()->Font()->SetName(r->FontName);
    m.Canvas()->Font()->SetHeight(r->FontHeight);
    m.Canvas()->Font()->SetStyle(r->FontStyle);
    EXPECT_GE(bottom - top, m.Canvas()->TextWidth("Side"));
    EXPECT_LE(bottom, panel->Height());
}

// ---------------------------------------------------------------------------
// The combo box's text.

// The fixed style draws the chosen item itself, the edit style shows it in
// its inner edit: both put it in one place of the text part. The text's
// pixels are those that change when the item is chosen.
TEST_P(DefaultSkinLooks, TheComboBoxShowsItsTextInOnePlaceInTheFixedAndTheEditStyle) {
    constexpr Integer kW = 140, kGap = 40;
    TkxSkinComboBox* combos[2] = {};
    const TkxSkinCustomComboBoxStyle styles[] = {kxcbFixedStyle, kxcbEditStyle};
    for (Integer i = 0; i < 2; ++i) {
        auto* c = Put(new TkxSkinComboBox(Form), kW, 22, "");
        c->SetLeft(kAt + i * (kW + kGap));
        c->SetStyle(styles[i]);
        c->Items()->Add("Mg");
        combos[i] = c;
    }
    PumpUntilIdle();
    const TSnapshot before = SnapshotScreen();
    for (TkxSkinComboBox* c : combos) c->SetItemIndex(0);
    PumpUntilIdle();
    const TSnapshot after = SnapshotScreen();
    TRect ink[2];
    for (Integer i = 0; i < 2; ++i) {
        const Integer x0 = i * (kW + kGap), h = combos[i]->Height();
        TRect box{kW, h, 0, 0};
        for (Integer y = 0; y < h; ++y)
            for (Integer x = 0; x < kW; ++x)
                if (At(before, x0 + x, y) != At(after, x0 + x, y)) {
                    box.Left = std::min(box.Left, x);
                    box.Top = std::min(box.Top, y);
                    box.Right = std::max(box.Right, x + 1);
                    box.Bottom = std::max(box.Bottom, y + 1);
                }
        ASSERT_LT(box.Left, box.Right) << "no text in style " << i;
        ink[i] = box;
    }
    EXPECT_EQ(ink[0], ink[1]);
}

// A disabled office combo shows its item in the disabled colour, at the
// record's size, stretched, and in the built-in look: none of its pixels is
// the enabled text colour, whose full-strength pixels the enabled combo has.
TEST_P(DefaultSkinLooks, ADisabledOfficeComboShowsItsItemInTheDisabledColourInEveryLook) {
    auto* combo = Record<TkxDataSkinComboBox>("combobox");
    auto* edit = Record<TkxDataSkinEditControl>("edit");
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(edit, nullptr);
    struct TCase {
        const char* Name;
        bool Skinned, UseSkinSize;
        Integer Height;
        COLORREF Enabled, Disabled;
    };
    const TCase cases[] = {
        {"stretched", true, false, 41, ColorToRGB(combo->FontColor), ColorToRGB(edit->DisabledFontColor)},
        {"at the record's size", true, true, 22, ColorToRGB(combo->FontColor), ColorToRGB(edit->DisabledFontColor)},
        {"built in", false, false, 41, ColorToRGB(clWindowText), ColorToRGB(clGrayText)},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        auto* c = new TkxSkinOfficeComboBox(Form);
        c->SetParent(Form);
        c->SetUseSkinSize(k.UseSkinSize);
        c->SetBounds(kAt, kAt, 130, k.Height);
        c->SetSkinData(k.Skinned ? SD : nullptr);
        c->SetShowItemTitle(false);
        c->Items()->Add()->SetCaption("Quarterly figures");
        c->SetItemIndex(0);
        auto count = [&](COLORREF Colour) {
            PumpUntilIdle();
            return CountOf(SnapshotScreen(), c->CBItem.R, Colour);
        };
        ASSERT_GT(count(k.Enabled), 0);
        c->SetEnabled(false);
        EXPECT_EQ(count(k.Enabled), 0);
        EXPECT_GT(count(k.Disabled), 0);
        delete c;
    }
}

// A combo box's chosen item stands on the field itself, focused or not, so
// its text must read there in both: the field's text colour with the focus
// rectangle, never the text colour of an accent the record has no picture
// for.
TEST_P(DefaultSkinLooks, AFocusedCombosTextReadsOnItsField) {
    auto* r = Record<TkxDataSkinComboBox>("combobox");
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->SItemRect, TRect());
    ASSERT_EQ(r->FocusItemRect, TRect());
    auto* c = new TkxSkinComboBox(Form);
    c->SetParent(Form);
    c->SetBounds(kAt, kAt, 130, 22);
    c->SetSkinData(SD);
    c->Items()->Add("Quarterly figures");
    c->SetItemIndex(0);
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        if (focused) c->SetFocus();
        PumpUntilIdle();
        ASSERT_EQ(c->Focused(), focused);
        const COLORREF ink = ColorToRGB(focused ? r->FocusFontColor : r->FontColor);
        // Inside the focus rectangle, whose ring is the item's outer pixels.
        TRect inner = c->CBItem.R;
        InflateRect(inner, -1, -1);
        const TSnapshot shot = SnapshotScreen();
        const COLORREF back = At(shot, inner.Left, inner.Top);
        auto light = [](COLORREF C) { return (30 * GetRValue(C) + 59 * GetGValue(C) + 11 * GetBValue(C)) / 100; };
        EXPECT_GE(std::abs(light(ink) - light(back)), 80) << "the text hardly stands out from the field";
        EXPECT_GT(InkedIn(shot, inner, ink, back), 20);
    }
    delete c;
}

// The hot and focused look is laid out at the combo's own height like the
// plain one: a combo shorter or taller than its record keeps its bottom
// border whichever look it shows.
TEST_P(DefaultSkinLooks, ACombosFocusedLookKeepsItsBorderAtAnyHeight) {
    auto* r = Record<TkxDataSkinComboBox>("combobox");
    ASSERT_NE(r, nullptr);
    ASSERT_FALSE(IsRectEmpty(r->ActiveSkinRect));
    TBitmap* p = PictureAt(*SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    // A column of the stretched middle part, clear of the text and the button.
    const Integer col = r->LTPoint.X + 2;
    for (Integer h : {RectHeight(r->SkinRect) - 2, RectHeight(r->SkinRect), RectHeight(r->SkinRect) + 4}) {
        auto* c = new TkxSkinComboBox(Form);
        c->SetParent(Form);
        c->SetBounds(kAt, kAt, 130, h);
        c->SetSkinData(SD);
        for (bool focused : {false, true}) {
            SCOPED_TRACE(String(focused ? "focused, " : "not focused, ") + std::to_string(h) + " high");
            if (focused) c->SetFocus();
            PumpUntilIdle();
            ASSERT_EQ(c->Focused(), focused);
            ASSERT_EQ(c->Height(), h);
            const TRect& from = focused ? r->ActiveSkinRect : r->SkinRect;
            const TSnapshot shot = SnapshotScreen();
            EXPECT_EQ(At(shot, col, h - 1), PixelOf(*p, from.Left + col, from.Bottom - 1)) << "bottom border";
            EXPECT_EQ(At(shot, col, 0), PixelOf(*p, from.Left + col, from.Top)) << "top border";
        }
        delete c;
    }
}

// The heading record of the menus and the item lists reads on its face.
TEST_P(DefaultSkinLooks, TheMenuHeadersTextReadsOnItsFace) {
    auto* r = Record<TkxDataSkinLabelControl>("menuheader");
    ASSERT_NE(r, nullptr);
    TBitmap* p = PictureAt(*SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    const COLORREF face = PixelOf(*p, (r->ClRect.Left + r->ClRect.Right) / 2, (r->ClRect.Top + r->ClRect.Bottom) / 2);
    EXPECT_GE(Contrast(ColorToRGB(r->FontColor), face), 4.5);
}

INSTANTIATE_TEST_SUITE_P(BothSkins, DefaultSkinLooks, ::testing::Values(kLight, kDark),
                         [](const ::testing::TestParamInfo<TSkinCase>& I) { return String(I.param.Name); });

} // namespace
} // namespace kx::test
