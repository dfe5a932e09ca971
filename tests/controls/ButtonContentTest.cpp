// What the push and speed buttons draw as their content: which glyph of
// the strip, an image list's image or the glyph, an action's image, and
// the menu marker.
#include <functional>

#include "SkinTestSupport.h"
#include "platform/controls/ActnList.h"

namespace kx::test {
namespace {

constexpr Integer kFormX = 50, kFormY = 40;
constexpr Integer kBtnX = 10, kBtnY = 8, kBtnW = 40, kBtnH = 20;
constexpr COLORREF kClear = RGB(255, 0, 255);

// Glyph n of the strips and image n of the lists, each one colour.
COLORREF GlyphColor(Integer n) { return RGB(30 * n, 200 - 20 * n, 90); }
// Images count from 0 and glyphs from 1. Within the indexes used here no two of these colours are
// equal and none is black, so one pixel tells which picture was drawn.
COLORREF ImageColor(Integer n) { return RGB(200 - 30 * n, 60, 20 * n + 10); }

// NumGlyphs glyphs of 6 x 6 side by side, each with its lower-left pixel
// in the strip's transparent colour.
std::unique_ptr<TBitmap> GlyphStrip(Integer count) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(6 * count, 6);
    for (Integer n = 1; n <= count; ++n) {
        b->Canvas()->Brush()->SetColor(GlyphColor(n));
        b->Canvas()->FillRect(Rect(6 * (n - 1), 0, 6 * n, 6));
        // Row 5 is the last of the six. The pixel is set after the fill, which would otherwise
        // paint over it; for glyph 2 it lies at (6, 5).
        b->Canvas()->SetPixels(6 * (n - 1), 5, kClear);
    }
    return b;
}

// Builds a list of 8 x 8 images from one bitmap 8 * count wide, handed over in a single Add
// without a mask. The bitmap is local and dies on return, while the caller owns the list.
std::unique_ptr<TCustomImageList> ImageStrip(Integer count) {
    auto list = std::make_unique<TCustomImageList>(8, 8);
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(8 * count, 8);
    for (Integer n = 0; n < count; ++n) {
        b.Canvas()->Brush()->SetColor(ImageColor(n));
        b.Canvas()->FillRect(Rect(8 * n, 0, 8 * n + 8, 8));
    }
    list->Add(&b, nullptr);
    return list;
}

// The centre of a picture of W x H laid out alone in the button (centred
// with the spacing of 1 counted after it).
TPoint PictureCentre(Integer W, Integer H) {
    // Integer halves make the order of the terms matter. For 6 x 6 the left edge is 20 - 7 / 2 =
    // 17 and the centre 17 + 3 = 20; for 8 x 8 it is 20 - 9 / 2 = 16 and 16 + 4 = 20. Both heights
    // give 10, so glyph and image share the centre (20, 10).
    return Point(kBtnW / 2 - (W + 1) / 2 + W / 2, kBtnH / 2 - H / 2 + H / 2);
}

enum TKind { kPush, kSpeed };
const char* KindName(TKind k) { return k == kPush ? "push" : "speed"; }

class ButtonContent : public SkinFixture {
protected:
    TForm* Form = nullptr;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFormX, kFormY, 160, 80));
        Away();
    }
    // Parks the pointer at (200, 110), inside the form but off the button, which covers x 60 to 99
    // and y 48 to 67, so that a button is not drawn hot by accident.
    static void Away() {
        Move(kFormX + 150, kFormY + 70);
        PumpUntilIdle();
    }
    // Every button goes to the same place, so a test must delete one before it creates the next,
    // or the two would overlap under the sampled pixels. The push button is kept from taking the
    // focus by the click of the pressed cases.
    TControl* NewButton(TKind kind) {
        TControl* c;
        if (kind == kPush) {
            auto* b = new TkxSkinButton(Form);
            b->SetCanFocused(false);
            c = b;
        } else {
            c = new TkxSkinSpeedButton(Form);
        }
        c->SetBounds(kBtnX, kBtnY, kBtnW, kBtnH);
        c->SetParent(Form);
        PumpUntilIdle();
        return c;
    }
    // Takes coordinates relative to the button and a fresh snapshot of the screen per call, so
    // pending painting has to be pumped before it.
    static COLORREF At(Integer x, Integer y) { return SnapshotScreen().ColorAt(kFormX + kBtnX + x, kFormY + kBtnY + y); }
    static COLORREF AtCentre(Integer W, Integer H) {
        const TPoint p = PictureCentre(W, H);
        return At(p.X, p.Y);
    }
};

// Both buttons share the property names; the test reaches them through one door.
template <class F>
void With(TControl* c, F f) {
    // A generic lambda passed as f is compiled for both classes, so it may use just the members
    // they have in common. The static_cast in the other branch relies on c being one of the two
    // kinds.
    if (auto* b = dynamic_cast<TkxSkinButton*>(c)) f(b);
    else f(static_cast<TkxSkinSpeedButton*>(c));
}

TEST_F(ButtonContent, TheGlyphOfTheStripFollowsTheStateAndTheNumberOfGlyphs) {
    enum TState { sNormal, sHot, sPressed, sDisabled };
    // Glyph 3 pressed when there are three, 4 hot when there are four,
    // 2 disabled when there are two; glyph 1 otherwise.
    struct Case {
        Integer NumGlyphs;
        TState State;
        Integer Want;
    } cases[] = {
        {1, sNormal, 1}, {1, sHot, 1}, {1, sPressed, 1}, {1, sDisabled, 1},
        {2, sNormal, 1}, {2, sHot, 1}, {2, sPressed, 1}, {2, sDisabled, 2},
        {3, sNormal, 1}, {3, sHot, 1}, {3, sPressed, 3}, {3, sDisabled, 2},
        {4, sNormal, 1}, {4, sHot, 4}, {4, sPressed, 3}, {4, sDisabled, 2},
    };
    for (TKind kind : {kPush, kSpeed}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(KindName(kind)) + " " + std::to_string(c.NumGlyphs) + " glyphs, state " +
                         std::to_string(c.State));
            TControl* b = NewButton(kind);
            auto strip = GlyphStrip(c.NumGlyphs);
            With(b, [&](auto* x) {
                x->SetGlyph(strip.get());
                x->SetNumGlyphs(c.NumGlyphs);
            });
            if (c.State == sDisabled) b->SetEnabled(false);
            // Pressed needs the pointer over the button as well, so it goes through the hot state
            // first.
            if (c.State == sHot || c.State == sPressed) {
                Move(kFormX + kBtnX + 2, kFormY + kBtnY + 2);
                PumpUntilIdle();
            }
            if (c.State == sPressed) {
                Press();
                PumpUntilIdle();
            }
            EXPECT_EQ(AtCentre(6, 6), GlyphColor(c.Want));
            // The strip's transparent corner shows the built-in fill beneath.
            const COLORREF fill = c.State == sHot       ? static_cast<COLORREF>(kxDefHotColor)
                                  : c.State == sPressed ? static_cast<COLORREF>(kxDefDownColor)
                                                        : GetSysColor(COLOR_BTNFACE);
            const TPoint p = PictureCentre(6, 6);
            // With the centre at (20, 10) the 6 x 6 glyph covers x 17 to 22 and y 7 to 12, so (17,
            // 12) is its lower-left, keyed pixel. Its neighbour (18, 12) must still show the
            // glyph, which proves that the key removes that one pixel and that the picture has not
            // shifted in the pressed state.
            EXPECT_EQ(At(p.X - 3, p.Y + 2), fill);
            EXPECT_EQ(At(p.X - 2, p.Y + 2), GlyphColor(c.Want));
            // The mouse button is let go before the control is deleted, so no press is carried
            // into the next case.
            if (c.State == sPressed) Release();
            Away();
            delete b;
            PumpUntilIdle();
        }
    }
}

TEST_F(ButtonContent, AnImageListImageOrTheGlyphInEachButtonsOrder) {
    auto images = ImageStrip(3);
    auto glyph = GlyphStrip(1);
    struct Case {
        const char* Name;
        TKind Kind;
        bool Glyph;
        Integer Index; // INT32_MIN: left at the button's initial index
        // Zero can serve as the mark because it is black, which none of the picture colours here
        // is.
        COLORREF Want; // 0: the plain look (neither picture)
    } cases[] = {
        {"push: the image", kPush, false, 2, ImageColor(2)},
        {"push: the image before the glyph", kPush, true, 1, ImageColor(1)},
        {"push: index outside the list gives the glyph", kPush, true, 3, GlyphColor(1)},
        {"push: index -1 gives the glyph", kPush, true, -1, GlyphColor(1)},
        {"push: starts at -1: no image", kPush, false, INT32_MIN, 0},
        {"speed: the image", kSpeed, false, 2, ImageColor(2)},
        {"speed: the glyph before the image", kSpeed, true, 1, GlyphColor(1)},
        {"speed: starts at 0: the first image", kSpeed, false, INT32_MIN, ImageColor(0)},
        {"speed: index outside the list: nothing", kSpeed, false, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TControl* b = NewButton(c.Kind);
        With(b, [&](auto* x) {
            if (c.Glyph) x->SetGlyph(glyph.get());
            x->SetImageList(images.get());
            if (c.Index != INT32_MIN) x->SetImageIndex(c.Index);
        });
        b->Repaint();
        PumpUntilIdle();
        const bool glyphShown = c.Want == GlyphColor(1);
        // A glyph is 6 x 6 and an image 8 x 8, so the centre is asked for by the size of the
        // picture expected; where neither is expected, the image's centre must show the plain
        // face.
        const COLORREF got = glyphShown ? AtCentre(6, 6) : AtCentre(8, 8);
        if (c.Want != 0) EXPECT_EQ(got, c.Want);
        else EXPECT_EQ(got, GetSysColor(COLOR_BTNFACE));
        delete b;
        PumpUntilIdle();
    }
    // A freed list is forgotten.
    TControl* b = NewButton(kSpeed);
    // The button is of the speed kind, whose index starts at 0, so a list still in use would show
    // its first image without any index being set.
    auto own = ImageStrip(1);
    With(b, [&](auto* x) { x->SetImageList(own.get()); });
    own.reset();
    With(b, [&](auto* x) { EXPECT_EQ(x->ImageList(), nullptr); });
    b->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(AtCentre(8, 8), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ButtonContent, AnActionsImageIsTakenOnlyByAButtonWithoutGlyph) {
    auto images = ImageStrip(3);
    auto glyph = GlyphStrip(1);
    auto* list = new TActionList(Form);
    list->SetImages(images.get());
    for (TKind kind : {kPush, kSpeed}) {
        for (bool withGlyph : {false, true}) {
            SCOPED_TRACE(std::string(KindName(kind)) + (withGlyph ? " with glyph" : " without glyph"));
            auto* action = new TAction(Form);
            action->SetActionList(list);
            // An empty handler is enough to keep the idle update from disabling the action and
            // with it the button.
            action->OnExecute = [](TObject*) {};
            action->SetImageIndex(2);
            TControl* b = NewButton(kind);
            // The glyph has to be in place before SetAction, since the link is where the button
            // decides whether to take the action's image.
            With(b, [&](auto* x) {
                if (withGlyph) x->SetGlyph(glyph.get());
            });
            b->SetAction(action);
            PumpUntilIdle();
            With(b, [&](auto* x) {
                EXPECT_EQ(x->ImageList(), withGlyph ? nullptr : images.get());
                if (!withGlyph) {
                    EXPECT_EQ(x->ImageIndex(), 2);
                }
            });
            if (withGlyph) EXPECT_EQ(AtCentre(6, 6), GlyphColor(1));
            else EXPECT_EQ(AtCentre(8, 8), ImageColor(2));
            delete b;
            delete action;
            PumpUntilIdle();
        }
    }
}

TEST_F(ButtonContent, TheMenuMarkerIsThePartForTheStateCentredWithItsTransparentColour) {
    auto* skin = NewSkin(Form);
    // Both entries get the same rectangles, so the table below can expect the same rows for either
    // kind of button. The four markers are 5 x 3 at x 20, with tops at 0, 4, 8 and 12.
    for (const char* name : {"button", "toolbutton"}) {
        auto r = std::make_unique<TkxDataSkinButtonControl>(name);
        r->PictureIndex = 0;
        r->SkinRect = Rect(0, 0, 9, 7);
        r->MenuMarkerRect = Rect(20, 0, 25, 3);
        r->MenuMarkerActiveRect = Rect(20, 4, 25, 7);
        r->MenuMarkerDownRect = Rect(20, 8, 25, 11);
        r->MenuMarkerFlatRect = Rect(20, 12, 25, 15);
        r->MenuMarkerTransparentColor = static_cast<TColor>(CodedPixel(22, 1)); // the middle pixel of the first row
        skin->CtrlList.push_back(std::move(r));
    }
    struct Case {
        TKind Kind;
        bool Active, Down, Flat;
        // The top row tells which part was chosen. Down wins over active and flat, and active wins
        // over flat: a flat speed button that is active expects 4, and one that is down expects 8.
        Integer Top; // the marker's rows in the picture
    } cases[] = {
        {kPush, false, false, false, 0}, {kPush, true, false, false, 4}, {kPush, true, true, false, 8},
        {kPush, false, true, false, 8},  {kSpeed, false, false, false, 0}, {kSpeed, false, false, true, 12},
        {kSpeed, true, false, true, 4},  {kSpeed, false, true, true, 8},
    };
    const COLORREF paper = RGB(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.Kind)) + " active " + std::to_string(c.Active) + " down " +
                     std::to_string(c.Down) + " flat " + std::to_string(c.Flat));
        TControl* b = NewButton(c.Kind);
        TBitmap B;
        B.SetPixelFormat(pf32bit);
        B.SetSize(20, 16);
        B.Canvas()->Brush()->SetColor(paper);
        B.Canvas()->FillRect(Rect(0, 0, 20, 16));
        // The middle is ((3 + 17) / 2, (2 + 13) / 2) = (10, 7) in whole numbers, and the marker
        // starts half its size before it: 10 - 5 / 2 = 8 and 7 - 3 / 2 = 6.
        const TRect R = Rect(3, 2, 17, 13); // centre (10, 7): the 5 x 3 marker at (8, 6)
        if (auto* p = dynamic_cast<TkxSkinButton*>(b)) {
            p->SetSkinData(skin);
            p->Repaint();
            p->DrawMenuMarker(B.Canvas(), R, c.Active, c.Down);
        } else {
            auto* s = static_cast<TkxSkinSpeedButton*>(b);
            s->SetSkinData(skin);
            s->Repaint();
            s->DrawMenuMarker(B.Canvas(), R, c.Active, c.Down, c.Flat);
        }
        int bad = 0;
        // Walks the whole bitmap and not just the marker, so a pixel drawn outside it is caught
        // too.
        for (Integer y = 0; y < 16; ++y)
            for (Integer x = 0; x < 20; ++x) {
                const bool in = x >= 8 && x < 13 && y >= 6 && y < 9;
                COLORREF want = paper;
                if (in) {
                    // Maps the bitmap back to the picture: with Top 4, pixel (8, 6) must come from
                    // (20, 4) and (12, 8) from (24, 6).
                    const COLORREF m = CodedPixel(20 + x - 8, c.Top + y - 6);
                    // The transparent colour lets the paper through wherever it occurs.
                    if (m != CodedPixel(22, 1)) want = m;
                }
                // The count goes up on a mismatch alone, and the first four are reported by
                // position; the total is checked after the loops.
                if (static_cast<COLORREF>(B.Canvas()->Pixels(x, y)) != want && ++bad < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y;
            }
        EXPECT_EQ(bad, 0);
        // Pixel (10, 7) maps to (22, Top + 1), which is the keyed pixel (22, 1) just when Top is
        // 0.
        if (c.Top == 0) {
            EXPECT_EQ(static_cast<COLORREF>(B.Canvas()->Pixels(10, 7)), paper); // the keyed pixel
        }
        delete b;
        PumpUntilIdle();
    }
}

} // namespace
} // namespace kx::test
