/*
 * Tests a speed button by moving the mouse over it and comparing screen colours with the part of
 * the skin picture that should be showing. The fixture makes a form and a skin with a button
 * record; a test creates buttons with that skin, or with none for the built-in look, then hovers,
 * presses and releases and reads the screen. The skin picture has coded pixels, so a colour tells
 * which source place was drawn. Two tests change the record before making their buttons, to try a
 * frame strip and a face tiled to the button's width.
 */
#include <algorithm>
#include <functional>

#include "SkinTestSupport.h"
#include "graphics/SkinRenderer.h"

namespace kx::test {
namespace {

constexpr Integer kFormX = 70, kFormY = 50;
constexpr Integer kBtnY = 10;
constexpr TColor kFormColor = RGB(240, 230, 250);

// Four faces of 9 x 7 with a gap between them, so a face cut too wide or taken from the wrong
// state brings in pixels from elsewhere in the picture.
const TRect kNormal = Rect(0, 0, 9, 7), kHot = Rect(10, 0, 19, 7), kDown = Rect(0, 10, 9, 17),
            kDisabled = Rect(10, 10, 19, 17);

void AddToolButtonRecord(TkxSkinData* sd) {
    auto r = std::make_unique<TkxDataSkinButtonControl>("toolbutton");
    r->PictureIndex = 0;
    // With no points to split it, the face has one size, and a button linked to the record shrinks
    // from 25 x 25 to 9 x 7.
    r->SkinRect = kNormal;
    r->ClRect = Rect(2, 2, 7, 5);
    r->ActiveSkinRect = kHot;
    r->DownSkinRect = kDown;
    r->DisabledSkinRect = kDisabled;
    sd->CtrlList.push_back(std::move(r));
}

class SkinSpeedButton : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* Skin = nullptr;
    int Clicks = 0;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFormX, kFormY, 200, 100), kFormColor);
        Skin = NewSkin(Form);
        AddToolButtonRecord(Skin);
        Move(kFormX + 190, kFormY + 90);
    }
    TkxSkinSpeedButton* NewButton(TkxSkinData* sd, Integer x, bool flat = false) {
        auto* b = new TkxSkinSpeedButton(Form);
        b->SetBounds(x, kBtnY, 25, 25);
        b->SetFlat(flat);
        b->SetParent(Form);
        b->SetSkinData(sd);
        b->OnClick = [this](TObject*) { ++Clicks; };
        PumpUntilIdle();
        return b;
    }
    static void Hover(TkxSkinSpeedButton* b) {
        // 3, 3 lies inside even the 9 x 7 face, so the same point serves both looks.
        Move(kFormX + b->Left() + 3, kFormY + b->Top() + 3);
        PumpUntilIdle();
    }
    static void Away() {
        Move(kFormX + 190, kFormY + 90);
        PumpUntilIdle();
    }
    // Takes a whole new snapshot for each pixel, which suits single checks; scans over a button's
    // area take one snapshot and read it many times.
    static COLORREF At(TkxSkinSpeedButton* b, Integer x, Integer y) {
        return SnapshotScreen().ColorAt(kFormX + b->Left() + x, kFormY + b->Top() + y);
    }
    static void ExpectLook(TkxSkinSpeedButton* b, const TRect& R) {
        EXPECT_EQ(At(b, 0, 0), CodedPixel(R.Left, R.Top));
        EXPECT_EQ(At(b, 8, 6), CodedPixel(R.Left + 8, R.Top + 6));
    }
};

TEST_F(SkinSpeedButton, LooksByStateOnTheParentSurface) {
    auto* b = NewButton(Skin, 20);
    ASSERT_EQ(b->Width(), 9);
    ASSERT_EQ(b->Height(), 7);
    ExpectLook(b, kNormal);
    EXPECT_EQ(At(b, 9, 3), static_cast<COLORREF>(kFormColor));
    Hover(b);
    ExpectLook(b, kHot);
    Press();
    PumpUntilIdle();
    ExpectLook(b, kDown);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 1);
    ExpectLook(b, kHot);
    Away();
    b->SetEnabled(false);
    PumpUntilIdle();
    ExpectLook(b, kDisabled);
}

TEST_F(SkinSpeedButton, AFlatButtonShowsOnlyItsContentUntilTheMouseComes) {
    auto* b = NewButton(Skin, 20, true);
    // csOpaque follows the look: an idle flat button gives it up so that the parent shows behind
    // it, and takes it back while it draws a face of its own.
    EXPECT_FALSE(b->ControlStyle().Contains(csOpaque));
    EXPECT_EQ(At(b, 0, 0), static_cast<COLORREF>(kFormColor));
    EXPECT_EQ(At(b, 8, 6), static_cast<COLORREF>(kFormColor));
    Hover(b);
    EXPECT_TRUE(b->ControlStyle().Contains(csOpaque));
    ExpectLook(b, kHot);
    Away();
    EXPECT_FALSE(b->ControlStyle().Contains(csOpaque));
    EXPECT_EQ(At(b, 0, 0), static_cast<COLORREF>(kFormColor));

    // Pressed in a group it keeps the pressed look without the mouse.
    b->SetGroupIndex(1);
    Hover(b);
    Press();
    Release();
    PumpUntilIdle();
    Away();
    EXPECT_TRUE(b->Down());
    ExpectLook(b, kDown);
}

// Dragged out while held it shows its idle face; released outside it gives
// no click and lets the parent show through again.
TEST_F(SkinSpeedButton, AFlatButtonReleasedOutsideEndsTransparentAndIdle) {
    for (bool skinned : {true, false}) {
        SCOPED_TRACE(skinned);
        auto* b = NewButton(skinned ? Skin : nullptr, 20, true);
        b->SetBounds(20, kBtnY, 25, 25);
        Hover(b);
        Press();
        PumpUntilIdle();
        EXPECT_TRUE(b->ControlStyle().Contains(csOpaque));
        EXPECT_NE(At(b, 0, 0), static_cast<COLORREF>(kFormColor));
        // The mouse button stays down during this move, so the control has to go idle without
        // having seen a release.
        Move(kFormX + 150, kFormY + 80);
        PumpUntilIdle();
        EXPECT_FALSE(b->MouseIn());
        EXPECT_EQ(At(b, 0, 0), static_cast<COLORREF>(kFormColor));
        // Dragged back in it is pressed again.
        Hover(b);
        EXPECT_TRUE(b->ControlStyle().Contains(csOpaque));
        if (skinned) ExpectLook(b, kDown);
        else EXPECT_EQ(At(b, 3, 3), static_cast<COLORREF>(kxDefDownColor));
        Move(kFormX + 150, kFormY + 80);
        PumpUntilIdle();
        Release();
        PumpUntilIdle();
        // Clicks is not reset between the two rounds, so 0 here covers the round before as well.
        EXPECT_EQ(Clicks, 0);
        EXPECT_FALSE(b->Down());
        EXPECT_FALSE(b->ControlStyle().Contains(csOpaque));
        for (const TPoint p : {Point(0, 0), Point(b->Width() - 1, b->Height() - 1), Point(1, b->Height() / 2)})
            EXPECT_EQ(At(b, p.X, p.Y), static_cast<COLORREF>(kFormColor)) << p.X << "," << p.Y;
        // Coming back over it, it lights up as any flat button does.
        Hover(b);
        EXPECT_TRUE(b->ControlStyle().Contains(csOpaque));
        EXPECT_NE(At(b, 0, 0), static_cast<COLORREF>(kFormColor));
        Away();
        delete b;
        PumpUntilIdle();
    }
}

TEST_F(SkinSpeedButton, GroupedSpeedButtonsReleaseEachOther) {
    auto* a = NewButton(nullptr, 10);
    auto* c = NewButton(nullptr, 50);
    auto* push = new TkxSkinButton(Form);
    push->SetBounds(100, kBtnY, 30, 20);
    push->SetParent(Form);
    push->SetGroupIndex(1);
    // push is down before the others join group 1, so a later press that released it would show.
    push->SetDown(true);
    for (auto* x : {a, c}) x->SetGroupIndex(1);
    Hover(a);
    Press();
    Release();
    PumpUntilIdle();
    EXPECT_TRUE(a->Down());
    Hover(c);
    Press();
    Release();
    PumpUntilIdle();
    EXPECT_TRUE(c->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(push->Down()); // push buttons are not in a speed button's group
    EXPECT_EQ(Clicks, 2);
}

TEST_F(SkinSpeedButton, AButtonFreedOrHiddenByItsOwnClickHandlerIsNotTouchedAfterwards) {
    auto* freed = NewButton(Skin, 10);
    // The count comes first, since deleting the button may destroy this handler and its captures
    // with it.
    freed->OnClick = [&](TObject*) {
        ++Clicks;
        delete freed;
    };
    Hover(freed);
    Press();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 1);

    auto* hidden = NewButton(Skin, 50);
    int mouseUps = 0;
    // OnMouseUp would follow OnClick in the same release; a count of 0 shows that the release goes
    // no further once the handler has hidden the button.
    hidden->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++mouseUps; };
    hidden->OnClick = [&](TObject*) {
        ++Clicks;
        hidden->SetVisible(false);
    };
    Hover(hidden);
    Press();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 2);
    EXPECT_EQ(mouseUps, 0);
}

TEST_F(SkinSpeedButton, ShowCaptionSwitchesBetweenItsTwoWidths) {
    auto* b = NewButton(nullptr, 10);
    b->SetCaption("Go");
    b->SetWidthWithCaption(60);
    b->SetWidthWithoutCaption(24);
    b->SetShowCaption(false);
    EXPECT_EQ(b->Width(), 24);
    b->SetShowCaption(true);
    EXPECT_EQ(b->Width(), 60);
    // With one width unset the width stays.
    b->SetWidthWithoutCaption(0);
    b->SetShowCaption(false);
    EXPECT_EQ(b->Width(), 60);
}

TEST_F(SkinSpeedButton, BuiltInLookFramesByState) {
    auto* b = NewButton(nullptr, 10);
    const COLORREF idleFrame = ColorToRGB(Darker(clBtnFace, 15));
    EXPECT_EQ(At(b, 0, 0), idleFrame);
    EXPECT_EQ(At(b, 3, 3), GetSysColor(COLOR_BTNFACE));
    Hover(b);
    EXPECT_EQ(At(b, 0, 0), static_cast<COLORREF>(kxDefFrameHotColor));
    EXPECT_EQ(At(b, 3, 3), static_cast<COLORREF>(kxDefHotColor));
    Press();
    PumpUntilIdle();
    EXPECT_EQ(At(b, 3, 3), static_cast<COLORREF>(kxDefDownColor));
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 1);
}

TEST_F(SkinSpeedButton, RepeatsWhileHeld) {
    auto* b = NewButton(nullptr, 10);
    b->SetRepeatMode(true);
    b->SetRepeatInterval(50);
    Hover(b);
    Press();
    PumpUntilIdle();
    // The first 500 ms of holding give no click. The next 150 hold three intervals of 50, so three
    // clicks, and the release adds its own to make 4.
    Advance(500);
    EXPECT_EQ(Clicks, 0);
    Advance(150);
    EXPECT_EQ(Clicks, 3);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 4);
}

// The box of the pixels of a colour, or of the pixels that are none of the
// given colours, inside the button.
TRect BoxWhere(TkxSkinSpeedButton* b, const std::function<bool(COLORREF)>& pick) {
    TSnapshot s = SnapshotScreen();
    // Starts inside out, so the first match sets all four sides. Without a match Right stays at
    // -1, which a caller can test for.
    TRect box{b->Width(), b->Height(), -1, -1};
    // The outermost pixels are left out because the built-in look draws its frame there.
    for (Integer y = 1; y < b->Height() - 1; ++y)
        for (Integer x = 1; x < b->Width() - 1; ++x)
            if (pick(s.ColorAt(kFormX + b->Left() + x, kFormY + b->Top() + y))) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

TEST_F(SkinSpeedButton, GlyphLayoutsPlaceTheGlyphBesideTheCaption) {
    const COLORREF red = RGB(200, 0, 0);
    TBitmap glyph;
    glyph.SetPixelFormat(pf32bit);
    glyph.SetSize(8, 8);
    glyph.Canvas()->Brush()->SetColor(red);
    glyph.Canvas()->FillRect(Rect(0, 0, 8, 8));
    // Set after the fill, which would paint over it. The other pixels of its row and column stay
    // red, so the red box is still 8 x 8.
    glyph.Canvas()->SetPixels(0, 7, RGB(255, 0, 255)); // the transparent colour of the strip
    auto* b = NewButton(nullptr, 10);
    b->SetBounds(10, 5, 70, 44);
    b->SetGlyph(&glyph);
    b->SetCaption("Ab");
    b->SetSpacing(4);
    b->DefaultFont()->SetColor(RGB(0, 0, 0));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    struct Case {
        TkxButtonLayout Layout;
        const char* Name;
    } cases[] = {{blGlyphLeft, "left"}, {blGlyphRight, "right"}, {blGlyphTop, "top"}, {blGlyphBottom, "bottom"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        b->SetLayout(c.Layout);
        b->Repaint();
        PumpUntilIdle();
        const TRect g = BoxWhere(b, [&](COLORREF p) { return p == red; });
        // What is neither glyph nor face counts as caption. The glyph's transparent corner would
        // land here too if it were drawn, and the box would then reach over the glyph.
        const TRect t = BoxWhere(b, [&](COLORREF p) { return p != red && p != face; });
        ASSERT_EQ(RectWidth(g), 8);
        ASSERT_EQ(RectHeight(g), 8);
        ASSERT_GT(t.Right, t.Left);
        switch (c.Layout) {
        case blGlyphLeft: EXPECT_LE(g.Right, t.Left); break;
        case blGlyphRight: EXPECT_GE(g.Left, t.Right); break;
        case blGlyphTop: EXPECT_LE(g.Bottom, t.Top); break;
        case blGlyphBottom: EXPECT_GE(g.Top, t.Bottom); break;
        }
        // Glyph and caption together sit in the middle of the button.
        const TRect all = Rect(std::min(g.Left, t.Left), std::min(g.Top, t.Top), std::max(g.Right, t.Right),
                               std::max(g.Bottom, t.Bottom));
        // Left plus right is twice the centre, so 70 means centred and 4 allows 2 pixels off. The
        // box holds only the inked pixels of the letters, hence the slack.
        EXPECT_LE(std::abs(all.Left + all.Right - 70), 4);
        EXPECT_LE(std::abs(all.Top + all.Bottom - 44), 6);
    }
    // Without the caption only the glyph is drawn, centred with the
    // spacing still counted after it, as the layout routine documents.
    b->SetLayout(blGlyphLeft);
    b->SetShowCaption(false);
    PumpUntilIdle();
    EXPECT_LT(BoxWhere(b, [&](COLORREF p) { return p != red && p != face; }).Right, 0);
    const TRect g = BoxWhere(b, [&](COLORREF p) { return p == red; });
    // This is Bounds(29, 18, 8, 8), two pixels left of the true centre at (70 - 8) / 2 = 31.
    EXPECT_EQ(g, Bounds((70 - 8 - 4) / 2, (44 - 8) / 2, 8, 8));
}

TEST_F(SkinSpeedButton, TheFrameStripPlaysForANonFlatButtonOnly) {
    // The record added in SetUp is the first in the list. It is changed before a button is made
    // from it.
    auto* r = static_cast<TkxDataSkinButtonControl*>(Skin->CtrlList[0].get());
    r->AnimateSkinRect = Rect(0, 20, 9, 29); // three 9 x 3 frames one under the other
    r->FrameCount = 3;
    r->AnimateInterval = 40;
    for (bool flat : {false, true}) {
        SCOPED_TRACE(flat);
        auto* b = NewButton(Skin, 20, flat);
        Hover(b);
        if (flat) {
            EXPECT_EQ(b->CurrentFrame, 0);
            ExpectLook(b, kHot);
        } else {
            // CurrentFrame counts from 1 while the strip plays. Frame n starts at row 20 + 3 x (n
            // - 1), so 20, 23 and 26, each for 40 ms; then it returns to 0 and the hot face is
            // drawn.
            EXPECT_EQ(b->CurrentFrame, 1);
            // Each frame is cut one to one from its own rows of the strip.
            EXPECT_EQ(At(b, 0, 0), CodedPixel(0, 20));
            Advance(40);
            EXPECT_EQ(At(b, 0, 0), CodedPixel(0, 23));
            Advance(40);
            EXPECT_EQ(At(b, 0, 0), CodedPixel(0, 26));
            Advance(40);
            EXPECT_EQ(b->CurrentFrame, 0);
            ExpectLook(b, kHot);
        }
        Away();
        // Longer than a full strip of 3 x 40 = 120 ms, so one started by the mouse leaving would
        // be over before the button is deleted.
        Advance(200);
        delete b;
        PumpUntilIdle();
    }
}

} // namespace
// A three-part record across: speed buttons of one size share one built
// face, drawn as it is.
TEST_F(SkinSpeedButton, EqualThreePartButtonsBuildTheirFaceOnce) {
    auto* r = dynamic_cast<TkxDataSkinButtonControl*>(Skin->CtrlList.back().get());
    ASSERT_NE(r, nullptr);
    // The points cut the 9 columns into 2 at the left, 4 in the middle and 3 at the right. Now
    // only the height is fixed: the button keeps its width of 25 and takes a height of 7.
    r->LTPoint = Point(2, 0);
    r->RTPoint = Point(6, 0);
    // The counter is compared as a difference, as the renderer may have built other faces before.
    const size_t before = SkinRenderer().Builds();
    auto* a = NewButton(Skin, 10);
    auto* b = NewButton(Skin, 50);
    ASSERT_EQ(a->ResizeMode, rmHorizontal);
    ASSERT_EQ(a->Width(), 25);
    ASSERT_EQ(a->Height(), 7);
    EXPECT_EQ(SkinRenderer().Builds() - before, 1u);
    a->Repaint();
    b->Repaint();
    EXPECT_EQ(SkinRenderer().Builds() - before, 1u);
    const TSnapshot s = SnapshotScreen();
    int bad = 0;
    // The middle is 25 - 2 - 3 = 20 pixels, five tiles of 4; columns 22 to 24 show source columns
    // 6 to 8.
    for (TkxSkinSpeedButton* each : {a, b})
        for (Integer y = 0; y < 7; ++y)
            for (Integer x = 0; x < 25; ++x) {
                // Two pixels kept at the left, three at the right, the four
                // between tiled.
                const COLORREF want = CodedPixel(kNormal.Left + SourceAlong(x, 25, 2, 4, 3), kNormal.Top + y);
                const COLORREF got = s.ColorAt(kFormX + each->Left() + x, kFormY + each->Top() + y);
                // Every wrong pixel is counted, but only the first three are reported, so that a
                // shifted face does not flood the log.
                if (got != want && ++bad < 4)
                    ADD_FAILURE() << each->Left() << ": " << x << "," << y << " is " << std::hex << got << " not "
                                  << want;
            }
    EXPECT_EQ(bad, 0);
}

} // namespace kx::test
