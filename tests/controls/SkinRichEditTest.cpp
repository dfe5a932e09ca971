/*
 * Checks how the skinned rich edit takes its colours and font from a skin record, and when it
 * leaves them alone. The fixture prepares two skins with contrasting records and one control with
 * no skin, and each test assigns what it needs. Skin support is off at the start, so a test that
 * expects the record's values has to turn it on. Screen pixels are read only after the message
 * queue has been pumped, while properties are sometimes read straight after the assignment. The
 * remaining tests cover the wallpaper, an external scroll bar and the class registration.
 */
#include "SkinTestSupport.h"

#include "controls/SkinCtrlsViews.h"

namespace kx::test {
namespace {

// Two skins whose "richedit" records differ in every field the rich edit takes.
class SkinRichEdit : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* SD1 = nullptr;
    TkxSkinData* SD2 = nullptr;
    TkxSkinRichEdit* Rich = nullptr;

    // Makes a skin whose list holds a single "richedit" record, the name the control looks for by
    // default. The list takes over the record, and the skin gets the given owner.
    static TkxSkinData* WithRecord(TComponent* owner, const String& font, Integer height, TFontStyles style,
                                   TColor text, TColor back) {
        TkxSkinData* sd = NewSkin(owner);
        auto r = std::make_unique<TkxDataSkinRichEdit>("richedit");
        r->FontName = font;
        r->FontHeight = height;
        r->FontStyle = style;
        r->FontColor = text;
        r->BGColor = back;
        sd->CtrlList.push_back(std::move(r));
        return sd;
    }
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm({0, 0, 400, 300});
        SD1 = WithRecord(Form, "DejaVu Sans", 15, {fsBold}, RGB(10, 20, 30), RGB(250, 240, 230));
        SD2 = WithRecord(Form, "DejaVu Serif", 18, {fsItalic}, RGB(200, 0, 0), RGB(0, 40, 80));
        Rich = new TkxSkinRichEdit(Form);
        Rich->SetParent(Form);
        Rich->SetBounds(20, 20, 200, 100);
        PumpUntilIdle();
    }
    // Rgb packs red into the high byte, whereas a COLORREF keeps it in the low one. The channels
    // are taken apart and put together again so that the result compares with RGB().
    static COLORREF At(TWinControl* c, Integer x, Integer y) {
        const TPoint p = c->ClientToScreen(TPoint{x, y});
        const uint32_t v = SnapshotScreen().Rgb(p.X, p.Y);
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
};

TEST_F(SkinRichEdit, StartsWithItsDefaultsAndNoBorder) {
    EXPECT_EQ(Rich->SkinDataName(), "richedit");
    EXPECT_FALSE(Rich->SkinSupport());
    EXPECT_EQ(Rich->Font()->Name(), "Tahoma");
    EXPECT_EQ(Rich->Font()->Height(), 13);
    EXPECT_EQ(Rich->DefaultColor(), clWindow);
    EXPECT_EQ(Rich->ScrollBars(), ssBoth);
    EXPECT_EQ(GetWindowLong(Rich->Handle(), GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(GetWindowLong(Rich->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    // The full 200 given in SetUp: a border or a scroll bar inside the window would take some of
    // it.
    EXPECT_EQ(Rich->ClientWidth(), 200) << "no non-client area";
}

TEST_F(SkinRichEdit, TakesTheRecordAndFollowsASkinChange) {
    // Without this the skin's colour and font are not applied, as
    // WithoutSkinSupportASkinLeavesColourAndFont shows.
    Rich->SetSkinSupport(true);
    Rich->SetSkinData(SD1);
    PumpUntilIdle();
    EXPECT_EQ(Rich->Color(), RGB(250, 240, 230));
    EXPECT_EQ(Rich->Font()->Name(), "DejaVu Sans");
    EXPECT_EQ(Rich->Font()->Height(), 15);
    EXPECT_EQ(Rich->Font()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(Rich->Font()->Color(), RGB(10, 20, 30));
    EXPECT_EQ(At(Rich, 150, 80), RGB(250, 240, 230));
    Rich->SetSkinData(SD2);
    PumpUntilIdle();
    EXPECT_EQ(Rich->Color(), RGB(0, 40, 80));
    EXPECT_EQ(Rich->Font()->Name(), "DejaVu Serif");
    EXPECT_EQ(Rich->Font()->Style(), TFontStyles{fsItalic});
    EXPECT_EQ(At(Rich, 150, 80), RGB(0, 40, 80));
    // A skin without the record: the defaults.
    TkxSkinData* bare = NewSkin(Form);
    // A colour that neither record uses, so the check below can only pass if the control falls
    // back to its default.
    Rich->SetDefaultColor(RGB(1, 2, 3));
    Rich->SetSkinData(bare);
    // -1 stands for no record found in the current skin.
    EXPECT_EQ(Rich->FIndex, -1);
    EXPECT_EQ(Rich->Color(), RGB(1, 2, 3));
    EXPECT_EQ(Rich->Font()->Name(), "Tahoma");
}

// Text without a colour of its own follows the control's font colour, as
// the automatic colour does: text typed or loaded before a skin must read in
// the skin's colours (a dark skin's light text), not keep the old colour.
TEST_F(SkinRichEdit, TextWithoutItsOwnColourTakesTheNewSkinsFontColour) {
    // The text goes in before the skin, so it is first held under the old font colour.
    Rich->SetText("MMMM MMMM");
    Rich->SetSkinSupport(true);
    Rich->SetSkinData(SD2);
    PumpUntilIdle();
    // One snapshot serves the whole scan, so all the pixels come from the same moment.
    const auto shot = SnapshotScreen();
    const TPoint o = Rich->ClientToScreen(TPoint{0, 0});
    int reddish = 0, dark = 0;
    for (Integer y = 0; y < 24; ++y)
        for (Integer x = 0; x < 120; ++x) {
            const uint32_t v = shot.Rgb(o.X + x, o.Y + y);
            const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            // The record draws (200, 0, 0) on (0, 40, 80). Smoothed edges mix the two, so only
            // pixels close to the full text colour count as reddish.
            if (r > 150 && g < 60) ++reddish;
            // The background's green of 40 and the text's red of 200 both fall outside these
            // limits, so neither is counted as leftover black.
            if (r < 40 && g < 25 && b < 40) ++dark;
        }
    EXPECT_GT(reddish, 10) << "the text is drawn in the record's font colour";
    EXPECT_EQ(dark, 0) << "nothing is left in the old black";
}

TEST_F(SkinRichEdit, WithoutSkinSupportASkinLeavesColourAndFont) {
    Rich->SetColor(RGB(5, 6, 7));
    Rich->SetSkinData(SD1);
    EXPECT_EQ(Rich->Color(), RGB(5, 6, 7));
    EXPECT_EQ(Rich->Font()->Name(), "Tahoma");
}

// Each wallpaper pixel encodes its own place in the tile, and 63 * 4 = 252 still fits a colour
// byte. Control point (70, 10) falls in the second column at tile point (6, 10) and so must read
// (24, 40, 99).
TEST_F(SkinRichEdit, AWallpaperMakesItTransparentAndIsTiledFromTheCorner) {
    TBitmap wall;
    wall.SetSize(64, 64);
    for (Integer y = 0; y < 64; ++y)
        for (Integer x = 0; x < 64; ++x) wall.Canvas()->SetPixels(x, y, RGB(x * 4, y * 4, 99));
    Rich->SetWallPaper(&wall);
    EXPECT_TRUE(Rich->Transparent());
    // The window is made anew so that the extended style read below is the one it was created
    // with.
    Rich->RecreateWnd();
    PumpUntilIdle();
    EXPECT_NE(GetWindowLong(Rich->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
    // 200 x 100 takes 4 columns by 2 rows of tiles; the last ones cut.
    for (TPoint p : {TPoint{5, 5}, TPoint{70, 10}, TPoint{195, 90}, TPoint{130, 70}})
        EXPECT_EQ(At(Rich, p.X, p.Y), RGB((p.X % 64) * 4, (p.Y % 64) * 4, 99)) << p.X << "," << p.Y;
}

// One short line fits the 100-high control, so there is nothing to scroll. Both the control's own
// flag and the attached bar must show it.
TEST_F(SkinRichEdit, ShortTextDisablesTheExternalVerticalBar) {
    auto* v = new TkxSkinScrollBar(Form);
    v->SetKind(sbVertical);
    v->SetParent(Form);
    v->SetBounds(220, 20, 17, 100);
    Rich->SetVScrollBar(v);
    Rich->SetText("short");
    PumpUntilIdle();
    EXPECT_TRUE(Rich->VScrollDisabled());
    EXPECT_FALSE(v->Enabled());
}

// Form files name their classes as text, so the class has to be found by its name.
TEST_F(SkinRichEdit, IsKnownToFormFiles) { EXPECT_NE(GetClass("TkxSkinRichEdit"), nullptr); }

} // namespace
} // namespace kx::test
