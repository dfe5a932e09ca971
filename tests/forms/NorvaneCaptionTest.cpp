// The caption object: where its text goes (alignment, quick buttons, odd
// font heights, the ellipsis, the MDI suffix), what replaces it (caption
// tabs in the middle, OnCaptionPaint), its background at a wider caption
// (ends kept, middle stretched or tiled) and its animation frames.
#include <gtest/gtest.h>

#include "graphics/KXUtilsPaint.h"
#include "forms/NorvaneMainMenu.h"
#include "bitmap/kxeffbmp.h"
#include "system/KXUtilsSystem.h"
#include "tests/forms/NorvaneTestSupport.h"
#include "support/MDIForms.h"

namespace kx::test {
namespace {

constexpr COLORREF kBack = RGB(200, 210, 220), kText = RGB(20, 30, 160);

class CaptionObject : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        F = NewForm(Rect(100, 100, 400, 300));
        N = new TkxNorvane(F);
        N->SetSkinData(Small.SD.get());
        N->PreviewMode = true; // always the active look
        PumpUntilIdle();
        Rec.SkinRect = Rect(10, 0, 70, 20);
        Rec.TextRct = Rect(4, 0, 56, 20);
        Rec.DefaultCaption = true;
        Rec.FontName = "Tahoma";
        Rec.FontHeight = 14;
        Rec.ActiveFontColor = kText;
        Rec.Alignment = taLeftJustify;
    }
    std::unique_ptr<TkxSkinCaptionObject> Make() {
        auto c = std::make_unique<TkxSkinCaptionObject>(N, &Rec);
        c->ObjectRect = Rect(10, 0, 130, 20);
        return c;
    }
    // A canvas of the caption row's size filled with the background.
    static std::unique_ptr<TBitmap> Row() {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf24bit);
        b->SetSize(160, 24);
        b->Canvas()->Brush()->SetColor(kBack);
        b->Canvas()->FillRect(Rect(0, 0, 160, 24));
        return b;
    }
    // The text as the rules place it: in TR (object coordinates), aligned,
    // raised a pixel for an odd font height, shortened to TR's width.
    std::unique_ptr<TBitmap> Expected(String Text, TRect TR, TAlignment Align, Integer FontHeight) {
        auto b = Row();
        TCanvas* c = b->Canvas();
        c->Font()->SetName("Tahoma");
        c->Font()->SetHeight(FontHeight);
        c->Font()->SetColor(kText);
        CorrectTextbyWidthW(c, Text, TR.Width());
        const Integer tw = c->TextWidth(Text), th = c->TextHeight(Text);
        Integer x = Align == taLeftJustify ? TR.Left : Align == taRightJustify ? TR.Right - tw
                                                                                 : TR.Left + TR.Width() / 2 - tw / 2;
        Integer y = TR.Top + TR.Height() / 2 - th / 2 - (FontHeight % 2);
        x += 10;
        TRect r(x, y, x, y);
        KXDrawSkinText(c, Text, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        c->Brush()->SetStyle(bsClear);
        KXDrawSkinText(c, Text, r, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        return b;
    }
    // Columns From..To of two bitmaps differ nowhere.
    static void ExpectSameColumns(TBitmap& A, TBitmap& B, Integer From, Integer To) {
        for (Integer y = 0; y < A.Height(); ++y)
            for (Integer x = From; x < To; ++x)
                ASSERT_EQ(A.Canvas()->Pixels(x, y), B.Canvas()->Pixels(x, y)) << "at " << x << ", " << y;
    }
    static bool HasInk(TBitmap& B, Integer From, Integer To) {
        for (Integer y = 0; y < B.Height(); ++y)
            for (Integer x = From; x < To; ++x)
                if (B.Canvas()->Pixels(x, y) != kBack) return true;
        return false;
    }
    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TSmallSkin Small;
    TkxDataSkinCaption Rec{"caption"};
};

TEST_F(CaptionObject, TheTextSitsInTheTextRectangleThatGrowsWithTheCaption) {
    // The text rectangle ends as far from the caption's end as TextRct from
    // the skin rectangle's: 120 - (60 - 56) = 116.
    const TRect tr = Rect(4, 0, 116, 20);
    struct {
        TAlignment Align;
        Integer FontHeight;
        String Text;
    } rows[] = {
        {taLeftJustify, 14, "Title"},
        {taRightJustify, 14, "Title"},
        {taCenter, 14, "Title"},
        {taCenter, 13, "Odd height"},
        {taLeftJustify, 14, "A caption far too long to fit in the text rectangle"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Text + " " + std::to_string(r.Align) + " " + std::to_string(r.FontHeight));
        Rec.Alignment = r.Align;
        Rec.FontHeight = r.FontHeight;
        F->SetCaption(r.Text);
        auto c = Make();
        auto got = Row();
        c->Draw(got->Canvas(), false);
        auto want = Expected(r.Text, tr, r.Align, r.FontHeight);
        ExpectSameColumns(*got, *want, 0, 160);
        // Nothing past the text rectangle's end.
        EXPECT_FALSE(HasInk(*got, 10 + tr.Right + 1, 160));
    }
}

TEST_F(CaptionObject, TheTextTakesTheWiderRoomBesideTheInFrameMainMenu) {
    // The caption spans the frame's columns 10 .. 130, its text 14 .. 126.
    TkxDataSkinMainMenuItem rec("MAINMENUITEM");
    TMenuItem top(nullptr);
    top.SetCaption("&File");
    struct {
        TRect Menu;     // the items' span in frame coordinates
        TRect TR;       // the text's room in object coordinates
        const char* Text;
    } rows[] = {
        // 26 pixels before the menu, 56 after: after it.
        {Rect(40, 2, 70, 18), Rect(60, 0, 116, 20), "Title"},
        {Rect(40, 2, 70, 18), Rect(60, 0, 116, 20), "A caption far too long to fit"},
        // The menu up to the text's end: the room before it, cut with an ellipsis.
        {Rect(60, 2, 126, 18), Rect(4, 0, 50, 20), "A caption far too long to fit"},
        // A menu below the caption's row leaves the text alone.
        {Rect(40, 22, 70, 38), Rect(4, 0, 116, 20), "Title"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.Text) + " at " + std::to_string(r.Menu.Left));
        // Set first: the frame's repaint lays out items of its own.
        F->SetCaption(r.Text);
        N->ObjectList.clear();
        // Two items side by side over the span.
        const Integer mid = (r.Menu.Left + r.Menu.Right) / 2;
        for (TRect at : {Rect(r.Menu.Left, r.Menu.Top, mid, r.Menu.Bottom),
                         Rect(mid, r.Menu.Top, r.Menu.Right, r.Menu.Bottom)}) {
            auto item = std::make_unique<TkxSkinMainMenuItem>(N, &rec);
            item->MenuItem = &top;
            item->ObjectRect = at;
            N->ObjectList.push_back(std::move(item));
        }
        auto c = Make();
        auto got = Row();
        c->Draw(got->Canvas(), false);
        auto want = Expected(r.Text, r.TR, taLeftJustify, 14);
        ExpectSameColumns(*got, *want, 0, 160);
    }
    N->ObjectList.clear();
}

TEST_F(CaptionObject, QuickButtonsTakeTheirRoomAndCentreTheText) {
    TCustomImageList images(16, 16);
    TBitmap glyph;
    glyph.SetSize(16, 16);
    glyph.Canvas()->Brush()->SetColor(RGB(0, 160, 0));
    glyph.Canvas()->FillRect(Rect(0, 0, 16, 16));
    images.Add(&glyph, nullptr);
    N->SetQuickImageList(&images);
    N->QuickButtons()->Add()->SetImageIndex(0);
    N->QuickButtons()->Add()->SetImageIndex(0);
    F->SetCaption("Title");
    auto c = Make();
    auto got = Row();
    c->Draw(got->Canvas(), false);
    // Two buttons of 16 + 8 and 2 more: the text starts at 4 + 50.
    const TRect tr = Rect(54, 0, 116, 20);
    auto want = Expected("Title", tr, taCenter, 14);
    ExpectSameColumns(*got, *want, 10 + tr.Left, 160);
    // The buttons: 20 x 20 from the caption's left + 5, 24 apart, images
    // centred in them.
    TkxQuickButtonItem* a = N->QuickButtons()->Items(0);
    TkxQuickButtonItem* b = N->QuickButtons()->Items(1);
    EXPECT_EQ(a->ItemRect, Rect(15, 0, 35, 20));
    EXPECT_EQ(b->ItemRect, Rect(39, 0, 59, 20));
    EXPECT_EQ(got->Canvas()->Pixels(17, 2), RGB(0, 160, 0));
    EXPECT_EQ(got->Canvas()->Pixels(16, 2), kBack);
    N->SetQuickImageList(nullptr);
}

TEST_F(CaptionObject, TheDividerStandsBeforeTheQuickButtonsWithTheFormsIcon) {
    // The divider, 4 x 12, in the caption's own picture: dark, with a key
    // colour column that the transparent divider leaves out.
    constexpr COLORREF kDivider = RGB(60, 60, 60), kKey = RGB(255, 0, 255);
    auto p = std::make_unique<TBitmap>();
    p->SetPixelFormat(pf24bit);
    p->SetSize(4, 12);
    p->Canvas()->Brush()->SetColor(kDivider);
    p->Canvas()->FillRect(Rect(0, 0, 4, 12));
    p->Canvas()->Brush()->SetColor(kKey);
    p->Canvas()->FillRect(Rect(3, 0, 4, 12));
    Small.SD->FActivePictures.push_back(std::move(p));
    Rec.ActivePictureIndex = Integer(Small.SD->FActivePictures.size()) - 1;
    Rec.DividerRect = Rect(0, 0, 4, 12);
    Rec.DividerTransparent = true;
    Rec.DividerTransparentColor = kKey;
    TCustomImageList images(16, 16);
    TBitmap glyph;
    glyph.SetSize(16, 16);
    images.Add(&glyph, nullptr);
    N->SetQuickImageList(&images);
    N->QuickButtons()->Add()->SetImageIndex(0);
    N->SetShowIcon(true);
    F->SetCaption("");
    auto c = Make();
    auto got = Row();
    c->Draw(got->Canvas(), false);
    // At the caption's left + 3, centred on the text rectangle's height:
    // rows 4 to 15; the key column stays the background.
    EXPECT_EQ(got->Canvas()->Pixels(13, 4), kDivider);
    EXPECT_EQ(got->Canvas()->Pixels(15, 15), kDivider);
    EXPECT_EQ(got->Canvas()->Pixels(13, 3), kBack);
    EXPECT_EQ(got->Canvas()->Pixels(16, 8), kBack);
    // The quick button moves right of it: caption left + its width + 6.
    EXPECT_EQ(N->QuickButtons()->Items(0)->ItemRect.Left, 10 + 4 + 6);
    // On the layered border the divider keeps the image's alpha.
    TkxBitmap border;
    border.SetSize(160, 24);
    for (Integer y = 0; y < 24; ++y)
        for (Integer x = 0; x < 160; ++x) border.GetScanLine(y)[x] = 0x50102030u;
    c->DrawAlpha(border.Canvas(), &border);
    EXPECT_EQ(border.GetScanLine(8)[13], 0x503C3C3Cu);
    EXPECT_EQ(border.GetScanLine(8)[16], 0x50102030u);
    N->SetQuickImageList(nullptr);
}

TEST_F(CaptionObject, CentredTabsAndOnCaptionPaintReplaceTheText) {
    F->SetCaption("Title");
    // A tab row in the middle: no caption text at all.
    auto tab = std::make_unique<TkxDataSkinCaptionTab>("captiontab");
    tab->SkinRect = Rect(0, 0, 30, 16);
    tab->TopPosition = 2;
    tab->FontColor = RGB(0, 0, 0);
    Small.SD->ObjectList.push_back(std::move(tab));
    N->CaptionTabs()->Add()->SetCaption("One");
    N->SetCaptionTabPos(kxtpCenter);
    auto c = Make();
    auto got = Row();
    c->Draw(got->Canvas(), false);
    const TRect t = N->CaptionTabs()->Items(0)->ItemRect;
    ASSERT_FALSE(IsNullRect(t));
    EXPECT_FALSE(HasInk(*got, 0, t.Left));
    EXPECT_FALSE(HasInk(*got, t.Right, 160));
    N->CaptionTabs()->Clear();
    // The application paints instead: on the canvas the caption was given,
    // over its whole rectangle.
    TCanvas* seen = nullptr;
    TRect seenRect{};
    N->OnCaptionPaint = [&](TCanvas* C, TRect R, bool A) {
        seen = C;
        seenRect = R;
        EXPECT_TRUE(A);
    };
    auto painted = Row();
    c->Draw(painted->Canvas(), false);
    EXPECT_EQ(seen, painted->Canvas());
    EXPECT_EQ(seenRect, Rect(10, 0, 130, 20));
    EXPECT_FALSE(HasInk(*painted, 0, 160));
    N->OnCaptionPaint = nullptr;
}

TEST_F(CaptionObject, AWiderCaptionKeepsItsEndsAndStretchesOrTilesItsMiddle) {
    // The caption's own active picture: 10 columns of dark ends and a middle
    // of two 30-column halves, red then blue.
    auto p = std::make_unique<TBitmap>();
    p->SetPixelFormat(pf24bit);
    p->SetSize(80, 20);
    TCanvas* pc = p->Canvas();
    const struct {
        TRect R;
        COLORREF C;
    } parts[] = {{Rect(0, 0, 10, 20), RGB(10, 10, 10)},
                 {Rect(10, 0, 40, 20), RGB(220, 0, 0)},
                 {Rect(40, 0, 70, 20), RGB(0, 0, 220)},
                 {Rect(70, 0, 80, 20), RGB(50, 50, 50)}};
    for (const auto& part : parts) {
        pc->Brush()->SetColor(part.C);
        pc->FillRect(part.R);
    }
    Small.SD->FActivePictures.push_back(std::move(p));
    Rec.ActivePictureIndex = Integer(Small.SD->FActivePictures.size()) - 1;
    // On the top border, between the corner points' columns 20 and 80:
    // 10 fixed columns on each end.
    Rec.SkinRect = Rect(10, 0, 90, 20);
    Rec.ActiveSkinRect = Rect(0, 0, 80, 20);
    Rec.TextRct = Rect(0, 0, 0, 0);
    for (bool stretch : {true, false}) {
        SCOPED_TRACE(stretch ? "stretched" : "tiled");
        Rec.StretchEffect = stretch;
        auto c = std::make_unique<TkxSkinCaptionObject>(N, &Rec);
        c->ObjectRect = Rect(0, 0, 140, 20);
        auto got = Row();
        c->Draw(got->Canvas(), true);
        TCanvas* g = got->Canvas();
        EXPECT_EQ(g->Pixels(0, 5), RGB(10, 10, 10));
        EXPECT_EQ(g->Pixels(9, 5), RGB(10, 10, 10));
        EXPECT_EQ(g->Pixels(130, 5), RGB(50, 50, 50));
        EXPECT_EQ(g->Pixels(139, 5), RGB(50, 50, 50));
        // The middle is 120 columns: stretched, 60 red then 60 blue; tiled,
        // 30 red, 30 blue, 30 red, 30 blue.
        const COLORREF red = RGB(220, 0, 0), blue = RGB(0, 0, 220);
        const std::vector<std::pair<Integer, COLORREF>> samples =
            stretch ? std::vector<std::pair<Integer, COLORREF>>{{12, red}, {65, red}, {75, blue}, {128, blue}}
                    : std::vector<std::pair<Integer, COLORREF>>{{12, red}, {45, blue}, {75, red}, {105, blue}};
        for (const auto& [x, colour] : samples) EXPECT_EQ(g->Pixels(x, 10), colour) << x;
    }
}

TEST_F(CaptionObject, InactiveItTakesTheSkinsInactiveEffectActiveItsOwnLookAndMorphsBetween) {
    // The form picture is one colour; its caption part comes out inverted.
    Small.SD->AutoRenderingInActiveImage = true;
    Small.SD->InActiveEffect = ieInvert;
    Rec.TextRct = Rect(0, 0, 0, 0);
    // An active look of its own, green, so that the caption paints itself.
    auto p = std::make_unique<TBitmap>();
    p->SetPixelFormat(pf24bit);
    p->SetSize(60, 20);
    p->Canvas()->Brush()->SetColor(RGB(0, 200, 0));
    p->Canvas()->FillRect(Rect(0, 0, 60, 20));
    Small.SD->FActivePictures.push_back(std::move(p));
    Rec.ActivePictureIndex = Integer(Small.SD->FActivePictures.size()) - 1;
    Rec.ActiveSkinRect = Rect(0, 0, 60, 20);
    N->PreviewMode = false;
    NCActivate(F, false);
    auto c = Make();
    c->ObjectRect = Rect(10, 0, 70, 20);
    auto got = Row();
    c->Draw(got->Canvas(), true);
    EXPECT_EQ(got->Canvas()->Pixels(40, 10), RGB(255 - 200, 255 - 210, 255 - 220));
    EXPECT_EQ(got->Canvas()->Pixels(5, 10), kBack);
    // During a full frame paint the inactive caption leaves the frame's
    // background alone; active, it shows its own look untouched.
    auto frame = Row();
    frame->Canvas()->Brush()->SetColor(RGB(1, 2, 3));
    frame->Canvas()->FillRect(Rect(0, 0, 160, 24));
    c->Draw(frame->Canvas(), false);
    EXPECT_EQ(frame->Canvas()->Pixels(40, 10), RGB(1, 2, 3));
    N->PreviewMode = true;
    auto active = Row();
    c->Draw(active->Canvas(), false);
    EXPECT_EQ(active->Canvas()->Pixels(40, 10), RGB(0, 200, 0));
    // Half way through the morph: half the form picture, half its own look.
    c->Morphing = true;
    c->FMorphKf = 0.5;
    auto morphed = Row();
    c->Draw(morphed->Canvas(), false);
    const COLORREF m = morphed->Canvas()->Pixels(40, 10);
    EXPECT_NEAR(GetRValue(m), (200 + 0) / 2, 2);
    EXPECT_NEAR(GetGValue(m), (210 + 200) / 2, 2);
    EXPECT_NEAR(GetBValue(m), (220 + 0) / 2, 2);
}

TEST_F(CaptionObject, TheAnimationRunsItsFramesForwardAndBackward) {
    // Three frames side by side, each its own colour.
    auto p = std::make_unique<TBitmap>();
    p->SetPixelFormat(pf24bit);
    p->SetSize(180, 20);
    const COLORREF frames[3] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    for (Integer i = 0; i < 3; ++i) {
        p->Canvas()->Brush()->SetColor(frames[i]);
        p->Canvas()->FillRect(Rect(i * 60, 0, i * 60 + 60, 20));
    }
    Small.SD->FActivePictures.push_back(std::move(p));
    Rec.ActivePictureIndex = Integer(Small.SD->FActivePictures.size()) - 1;
    Rec.AnimateSkinRect = Rect(0, 0, 180, 20);
    Rec.FrameCount = 3;
    Rec.AnimateInterval = 25;
    Rec.InActiveAnimation = true;
    Rec.TextRct = Rect(0, 0, 0, 0);
    auto c = Make();
    c->ObjectRect = Rect(10, 0, 70, 20);
    ASSERT_TRUE(c->EnableAnimation());
    c->Active = true;
    c->StartAnimation(true);
    std::vector<Integer> seen{c->CurrentFrame};
    while (c->AnimateStep()) seen.push_back(c->CurrentFrame);
    // Frame 4 ends it with the plain active look.
    EXPECT_EQ(seen, (std::vector<Integer>{1, 2, 3}));
    EXPECT_EQ(c->CurrentFrame, 4);
    // Frame 2 shows its own strip while it runs.
    c->CurrentFrame = 2;
    auto got = Row();
    c->Draw(got->Canvas(), false);
    EXPECT_EQ(got->Canvas()->Pixels(40, 10), frames[1]);
    // Deactivated, it plays backward to none.
    N->PreviewMode = false;
    NCActivate(F, false);
    c->Active = false;
    c->StartAnimation(false);
    seen = {c->CurrentFrame};
    while (c->AnimateStep()) seen.push_back(c->CurrentFrame);
    EXPECT_EQ(seen, (std::vector<Integer>{3, 2, 1}));
    EXPECT_EQ(c->CurrentFrame, 0);
    // Without skin effects nothing animates.
    Small.SD->SetEnableSkinEffects(false);
    EXPECT_FALSE(c->EnableAnimation());
}

TEST_F(CaptionObject, OnTheLayeredBorderTheTextBecomesOpaqueAndTheRestKeepsItsAlpha) {
    // The border's image: a premultiplied grey at alpha 100 everywhere.
    constexpr TkxColor kBorder = 0x64282828u;
    TkxBitmap border;
    border.SetSize(160, 24);
    for (Integer y = 0; y < 24; ++y)
        for (Integer x = 0; x < 160; ++x) border.GetScanLine(y)[x] = kBorder;
    Rec.Alignment = taLeftJustify;
    F->SetCaption("Title");
    auto c = Make();
    NCActivate(F, true);
    c->DrawAlpha(border.Canvas(), &border);
    // Where the text goes: in the whole caption, not in its text
    // rectangle, drawn as on a plain canvas.
    auto want = Expected("Title", Rect(0, 0, 120, 20), taLeftJustify, 14);
    Integer opaque = 0, changed = 0;
    for (Integer y = 0; y < 24; ++y)
        for (Integer x = 0; x < 160; ++x) {
            const TkxColor p = border.GetScanLine(y)[x];
            const bool ink = want->Canvas()->Pixels(x, y) != kBack;
            if (p == kBorder) continue;
            ++changed;
            // Only under the text, and the text's own colour where opaque.
            EXPECT_TRUE(ink) << x << "," << y;
            if ((p >> 24) != 255) continue;
            ++opaque;
            if (want->Canvas()->Pixels(x, y) == kText) {
                EXPECT_EQ(p & 0xFFFFFFu, TkxColor((GetRValue(kText) << 16) | (GetGValue(kText) << 8) | GetBValue(kText)));
            }
        }
    // The smoothed text is opaque only where a stroke covers a whole pixel.
    EXPECT_GT(opaque, 3);
    EXPECT_GT(changed, 20);
}

TEST_F(CaptionObject, AnMDIMainFormShowsItsMaximisedChildsCaption) {
    auto* frame = NewMDIMainForm();
    frame->SetCaption("Main");
    auto* main = new TkxNorvane(frame);
    main->SetSkinData(Small.SD.get());
    main->PreviewMode = true;
    frame->Show();
    PumpUntilIdle();
    auto* doc = NewMDIChildForm(Bounds(10, 10, 200, 150));
    doc->SetCaption("Doc");
    auto* child = ShowSkinned(doc);
    StatesOf(child).Want(wsMaximized);
    Rec.TextRct = Rect(4, 0, 200, 20);
    auto c = std::make_unique<TkxSkinCaptionObject>(main, &Rec);
    c->ObjectRect = Rect(10, 0, 150, 20);
    auto got = Row();
    c->Draw(got->Canvas(), false);
    // The text rectangle runs to 140 - (60 - 200) = 280.
    auto want = Expected("Main - [Doc]", Rect(4, 0, 280, 20), taLeftJustify, 14);
    ExpectSameColumns(*got, *want, 0, 160);
}

} // namespace
} // namespace kx::test
