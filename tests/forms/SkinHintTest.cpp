// The skinned hint window and the hint component: text rules, sizes in the
// built-in and the skinned look, placement at the work area's edges, the
// delayed hints on the manual clock, the fade-in, the cursor margin and the
// hand-over of the application's hint window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "controls/SkinCtrlsPanel.h"
#include "forms/Norvane.h"
#include "hint/SkinHint.h"
#include "platform/graphics/Icons.h"
#include "platform/win/Clock.h"
#include "system/KXUtilsSystem.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

// A hint picture of 40 x 24: a 1-pixel dark edge around a light inside;
// client (4, 3, 36, 21), corners 6 wide.
constexpr TColor kHintEdge = RGB(40, 60, 90), kHintInside = RGB(250, 240, 200);

// The pictures are appended while the record takes fixed indices, 0 for the window and 1 for the
// mask, so the skin data's picture list must be empty on entry.
void fillHintSkin(TkxSkinData* sd, bool WithMask) {
    auto pic = std::make_unique<TBitmap>();
    pic->SetPixelFormat(pf24bit);
    pic->SetSize(40, 24);
    pic->Canvas()->Brush()->SetColor(kHintEdge);
    pic->Canvas()->FillRect(Rect(0, 0, 40, 24));
    pic->Canvas()->Brush()->SetColor(kHintInside);
    pic->Canvas()->FillRect(Rect(1, 1, 39, 23));
    sd->FActivePictures.push_back(std::move(pic));
    TkxDataSkinHintWindow& r = *sd->HintWindow;
    r.WindowPictureIndex = 0;
    r.LTPoint = Point(6, 6);
    r.RTPoint = Point(34, 6);
    r.LBPoint = Point(6, 18);
    r.RBPoint = Point(34, 18);
    r.ClRect = Rect(4, 3, 36, 21);
    // The cast assigns only the stretch-rules base of the record, so the points and the client
    // rectangle set above keep their values.
    static_cast<TkxStretchRules&>(r) = TkxStretchRules::Stretched();
    r.FontName = "Tahoma";
    r.FontHeight = 12;
    r.FontColor = RGB(0, 0, 128);
    if (WithMask) {
        // Black inside, white in the top-left corner pixel only.
        auto m = std::make_unique<TBitmap>();
        m->SetPixelFormat(pf24bit);
        m->SetSize(40, 24);
        m->Canvas()->Brush()->SetColor(clBlack);
        m->Canvas()->FillRect(Rect(0, 0, 40, 24));
        m->Canvas()->SetPixels(0, 0, clWhite);
        sd->FActivePictures.push_back(std::move(m));
        r.MaskPictureIndex = 1;
    }
    // Cleared last, once the record is complete; while the flag is set a hint takes the built-in
    // look.
    sd->Empty = false;
}

// The returned pointer is the sole owner; the hint is handed only the bare pointer, so the caller
// must keep the skin data alive while it is in use.
std::unique_ptr<TkxSkinData> hintSkin(bool WithMask = false) {
    auto sd = std::make_unique<TkxSkinData>(nullptr);
    fillHintSkin(sd.get(), WithMask);
    return sd;
}

// Sets up a main form with one hint component whose default font is 13 high. The hint skin's font
// is 12 high, so the window's size alone tells which of the two fonts was measured.
class SkinHintFixture : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        Main = NewForm(Rect(100, 100, 500, 400));
        Application()->SetMainForm(Main);
        Hint = new TkxSkinHint(Main);
        Hint->DefaultFont()->SetName("Tahoma");
        Hint->DefaultFont()->SetHeight(13);
        PumpUntilIdle();
    }
    void TearDown() override {
        // Freed here and not by the member's destructor, which would run only after the base
        // fixture has been taken down.
        SkinData.reset();
        NorvaneFixture::TearDown();
    }

    // The text's size in a font, measured apart from the hint window.
    static TSize TextSize(const String& S, const String& FontName, Integer FontHeight, bool Bold = false) {
        // The bitmap only lends a canvas to select the font into; the extent does not depend on
        // its 4 x 4 size.
        TBitmap b;
        b.SetSize(4, 4);
        b.Canvas()->Font()->SetName(FontName);
        b.Canvas()->Font()->SetHeight(FontHeight);
        if (Bold) b.Canvas()->Font()->SetStyle(TFontStyles{fsBold});
        return b.Canvas()->TextExtent(S);
    }
    static TRect WindowRect(TControl* C) {
        RECT r{};
        // Screen coordinates. The cast is unchecked, so the control passed in must be a windowed
        // one.
        GetWindowRect(static_cast<TWinControl*>(C)->WindowHandle(), &r);
        return r;
    }
    // Goes through Hint on each call, so it must not be used after a test has freed Hint and set
    // it to nullptr.
    TkxSkinHintWindow* Window() const { return Hint->HW; }

    TForm* Main = nullptr;
    TkxSkinHint* Hint = nullptr;
    std::unique_ptr<TkxSkinData> SkinData;
};

using SkinHint = SkinHintFixture;

// With "||" the text "a||b|c||" loses the pairs at 1 and at the end, while the single bar stays.
// An empty separator must leave the text alone and not match at every position.
TEST_F(SkinHint, CheckTextReplacesEachSeparatorOnceFromLeftToRight) {
    struct TCase {
        const char* Separator;
        const char* In;
        const char* Out;
    } cases[] = {
        {"@", "one@two", "one\n\rtwo"},
        {"@", "@@", "\n\r\n\r"},
        {"@", "no separator", "no separator"},
        {"@", "", ""},
        {"||", "a||b|c||", "a\n\rb|c\n\r"},
        // The replacement holds the separator; it is not replaced again.
        {"\r", "a\rb", "a\n\rb"},
        {"", "a@b", "a@b"},
    };
    for (const TCase& c : cases) {
        Hint->SetLineSeparator(c.Separator);
        // CheckText is called here without a hint being shown first, so the window's link to its
        // component is set by hand.
        Window()->FkxHint = Hint;
        String s = c.In;
        Window()->CheckText(s);
        EXPECT_EQ(s, String(c.Out)) << "separator '" << c.Separator << "' in '" << c.In << "'";
    }
}

TEST_F(SkinHint, TheBuiltInLookIsTheTextPlusTwoPixelsEachSideOnOneOrTwoLines) {
    const TSize one = TextSize("Save the file", "Tahoma", 13);
    Hint->ActivateHint(Point(200, 150), "Save the file");
    ASSERT_TRUE(Hint->IsVisible());
    EXPECT_EQ(WindowRect(Window()), Bounds(200, 150, one.cx + 4, one.cy + 4));

    const TSize wide = TextSize("Save the file", "Tahoma", 13);
    // No separator is set in the fixture, so this relies on "@" being the component's default. The
    // longer line, "the file", is narrower than the whole text, hence the smaller width expected
    // below.
    Hint->ActivateHint(Point(200, 150), "Save@the file");
    const TRect two = WindowRect(Window());
    EXPECT_EQ(two.Height(), 2 * one.cy + 4) << "one separator makes two lines";
    EXPECT_LT(two.Width(), wide.cx + 4);

    // The frame in the button-shadow colour around the info background.
    const TSnapshot s = SnapshotWindow(Window()->WindowHandle());
    EXPECT_EQ(s.ColorAt(0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(s.ColorAt(two.Width() - 1, two.Height() - 1), ColorToRGB(clBtnShadow));
    // One pixel in from the bottom-left corner lies inside the frame but still in the two-pixel
    // margin, where no text can be.
    EXPECT_EQ(s.ColorAt(1, two.Height() - 2), ColorToRGB(clInfoBk));
}

TEST_F(SkinHint, TheSkinnedLookAddsTheRecordsFrameAndPaintsItsPictureAndFontColour) {
    SkinData = hintSkin();
    Hint->SetSkinData(SkinData.get());
    const TSize t = TextSize("Open", "Tahoma", 12);
    Hint->ActivateHint(Point(200, 150), "Open");
    // Width: text + client left (4) + right part (40 - 36) + 5; height: text + 3 + 3.
    const Integer w = std::max(t.cx + 13, 40 - (34 - 6));
    // The lower bound of the width is 40 - 28 = 12, the two corners of 6 side by side.
    const TRect r = WindowRect(Window());
    EXPECT_EQ(r, Bounds(200, 150, w, t.cy + 6));
    // The left and top stay, the right and bottom move by the difference to the 40 x 24 picture.
    // That may be negative: a window 35 wide puts the right edge at 36 - 5 = 31.
    EXPECT_EQ(Window()->NewClRect, Rect(4, 3, 36 + (w - 40), 21 + (t.cy + 6 - 24)));
    EXPECT_EQ(Window()->NewRBPoint, Point(34 + (w - 40), 18 + (t.cy + 6 - 24)));

    const TSnapshot s = SnapshotWindow(Window()->WindowHandle());
    EXPECT_EQ(s.ColorAt(0, 0), kHintEdge);
    EXPECT_EQ(s.ColorAt(2, r.Height() / 2), kHintInside);
    // The text in the record's navy inside the client part: strokes that
    // are dark and blue, where the picture has none.
    bool textInk = false;
    const TRect cl = Window()->NewClRect;
    for (Integer x = cl.Left; x < cl.Right; ++x)
        for (Integer y = cl.Top; y < cl.Bottom; ++y) {
            const COLORREF p = s.ColorAt(x, y);
            // The picture's edge colour (40, 60, 90) would pass this test as well, since 90 > 40 +
            // 30. The scan must therefore stay within the client part, where the light inside
            // fails on its red of 250.
            textInk = textInk || (GetRValue(p) < 100 && GetBValue(p) > GetRValue(p) + 30);
        }
    EXPECT_TRUE(textInk);

    // Turning UseSkinFont off measures in DefaultFont instead.
    Hint->SetUseSkinFont(false);
    // Only the font changes to the 13-high default; the 3 + 3 pixels of the skin's frame still
    // count in the height.
    const TSize d = TextSize("Open", "Tahoma", 13);
    Hint->ActivateHint(Point(200, 150), "Open");
    EXPECT_EQ(WindowRect(Window()).Height(), d.cy + 6);
}

TEST_F(SkinHint, CornersThatWouldCrossWidenTheWindow) {
    SkinData = hintSkin();
    TkxDataSkinHintWindow& r = *SkinData->HintWindow;
    // Corners 15 wide on each side: the window is never narrower than 40 - 10.
    r.LTPoint = Point(15, 6);
    // Together with the right corners, which take 40 - 25 = 15 pixels, the left ones need 30.
    r.LBPoint = Point(15, 18);
    r.RTPoint = Point(25, 6);
    r.RBPoint = Point(25, 18);
    Hint->SetSkinData(SkinData.get());
    Hint->ActivateHint(Point(200, 150), "i");
    const TSize t = TextSize("i", "Tahoma", 12);
    // Guards the test itself: if the text alone asked for 30 pixels or more, the minimum would not
    // be what decides the width.
    ASSERT_LT(t.cx + 13, 30);
    EXPECT_EQ(WindowRect(Window()).Width(), 30);
    // At the minimum the corners just meet: the right point moves from 25 to 25 + (30 - 40) = 15,
    // the left point's own x.
    EXPECT_EQ(Window()->NewRTPoint.X, Window()->NewLTPoint.X);
}

TEST_F(SkinHint, AnEmptySkinOrOneWithoutAPictureGivesTheBuiltInLook) {
    const TSize t = TextSize("Open", "Tahoma", 13);
    for (Integer variant = 0; variant < 3; ++variant) {
        // The assignment frees the skin data of the round before, which Hint was linked to; the
        // new link is made below before the next hint is shown.
        SkinData = hintSkin();
        if (variant == 0) SkinData->Empty = true;
        if (variant == 1) SkinData->HintWindow->WindowPictureIndex = -1;
        if (variant == 2) SkinData->HintWindow->WindowPictureIndex = 7; // not in the skin
        Hint->SetSkinData(SkinData.get());
        Hint->ActivateHint(Point(200, 150), "Open");
        // The size comes from the 13-high default font, so the fallback covers the font as well as
        // the picture.
        EXPECT_EQ(WindowRect(Window()), Bounds(200, 150, t.cx + 4, t.cy + 4)) << "variant " << variant;
        EXPECT_EQ(Window()->FSD, nullptr);
    }
}

// The skin data tells the forms of a change; the form's skinner passes it
// on to the hint shown, which is sized, cut and painted anew where it was.
TEST_F(SkinHint, AHintOnShowTakesTheNewSkinWhenTheSkinChanges) {
    new TkxNorvane(Main);
    SkinData = hintSkin();
    Hint->SetSkinData(SkinData.get());
    const TSize skinned = TextSize("Open", "Tahoma", 12), builtIn = TextSize("Open", "Tahoma", 13);
    // Both rectangles share the corner (200, 150), as a change of skin may alter the size but not
    // the place.
    const TRect skinnedRect = Bounds(200, 150, std::max(skinned.cx + 13, 40 - (34 - 6)), skinned.cy + 6);
    const TRect builtInRect = Bounds(200, 150, builtIn.cx + 4, builtIn.cy + 4);
    Hint->ActivateHint(Point(200, 150), "Open");
    ASSERT_EQ(WindowRect(Window()), skinnedRect);

    SkinData->ClearSkin();
    // ActivateHint is not called again between the change of skin and the checks, so the window
    // has to follow from the notice alone.
    PumpUntilIdle();
    ASSERT_TRUE(Hint->IsVisible());
    EXPECT_EQ(WindowRect(Window()), builtInRect);
    EXPECT_EQ(Window()->FSD, nullptr);
    TSnapshot s = SnapshotWindow(Window()->WindowHandle());
    EXPECT_EQ(s.ColorAt(0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(s.ColorAt(1, builtInRect.Height() - 2), ColorToRGB(clInfoBk));

    // And back: a skin read into the same skin data.
    SkinData->SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
    // Refilled between the two messages: the change message makes the visible hint measure itself
    // anew, so the record must be complete before it is sent.
    fillHintSkin(SkinData.get(), false);
    SkinData->SendSkinDataMessage(WM_CHANGESKINDATA);
    PumpUntilIdle();
    EXPECT_EQ(WindowRect(Window()), skinnedRect);
    s = SnapshotWindow(Window()->WindowHandle());
    EXPECT_EQ(s.ColorAt(0, 0), kHintEdge);
    EXPECT_EQ(s.ColorAt(2, skinnedRect.Height() / 2), kHintInside);

    // A hidden hint stays hidden.
    Hint->HideHint();
    SkinData->ClearSkin();
    PumpUntilIdle();
    EXPECT_FALSE(Hint->IsVisible());
}

TEST_F(SkinHint, AHintBeyondTheWorkAreasRightOrBottomEdgeJumpsToTheOtherSide) {
    // Shown once only to learn the size, which holds for the cases below because they use the same
    // text.
    Hint->ActivateHint(Point(0, 0), "Edge");
    const Integer w = WindowRect(Window()).Width(), h = WindowRect(Window()).Height();
    TRect area{};
    GetMonitorWorkArea(Main->WindowHandle(), true, area);
    // The jump is counted from the requested point, not from the edge, and each axis is treated by
    // itself. With a width of 40, a request at Right - 5 lands at Right - 47 and ends 2 pixels
    // short of the point. The last case ends exactly on both edges and must not move.
    struct TCase {
        TPoint At;
        TPoint Expected;
    } cases[] = {
        {Point(300, 200), Point(300, 200)},
        {Point(area.Right - 5, 200), Point(area.Right - 5 - (w + 2), 200)},
        {Point(300, area.Bottom - 3), Point(300, area.Bottom - 3 - (h + 2))},
        {Point(area.Right - 1, area.Bottom - 1), Point(area.Right - 1 - (w + 2), area.Bottom - 1 - (h + 2))},
        {Point(area.Right - w, area.Bottom - h), Point(area.Right - w, area.Bottom - h)},
    };
    for (const TCase& c : cases) {
        Hint->ActivateHint(c.At, "Edge");
        EXPECT_EQ(WindowRect(Window()).TopLeft(), c.Expected) << c.At.X << "," << c.At.Y;
    }
}

TEST_F(SkinHint, AHintByARectangleIsCentredAboveOrBelowIt) {
    // The middle of this rectangle is x = 320. Above it the hint's bottom touches 200, below it
    // the hint's top starts at 220, with no gap either way.
    const TRect from = Rect(300, 200, 340, 220);
    Hint->ActivateHint(Point(0, 0), "Beside");
    const Integer w = WindowRect(Window()).Width(), h = WindowRect(Window()).Height();
    Window()->ActivateHintFromRect(from, "Beside", true);
    EXPECT_EQ(WindowRect(Window()).TopLeft(), Point(320 - w / 2, 200 - h));
    Window()->ActivateHintFromRect(from, "Beside", false);
    EXPECT_EQ(WindowRect(Window()).TopLeft(), Point(320 - w / 2, 220));
}

// Times are counted from the first request at 0; the second comes at 300, so the hint is due at
// 300 + 500 = 800.
TEST_F(SkinHint, DelayedHintsShowAfterTheHintPauseAndHideAfterTheHidePause) {
    Application()->SetHintPause(500);
    Application()->SetHintHidePause(2500);
    Move(250, 250);
    Hint->ActivateHint2("first");
    Advance(300);
    Hint->ActivateHint2("second");
    // Now at 750: more than 500 since the first request but only 450 since the second.
    Advance(450);
    EXPECT_FALSE(Hint->IsVisible()) << "the second request restarts the pause";
    Advance(60);
    ASSERT_TRUE(Hint->IsVisible());
    EXPECT_EQ(Window()->Caption(), "second");
    EXPECT_EQ(WindowRect(Window()).Left, 250);
    // Shown at 800, hidden at 800 + 2500.
    Advance(2480);
    // Now at 810 + 2480 = 3290, just short of 3300; the next 20 take it past.
    EXPECT_TRUE(Hint->IsVisible());
    Advance(20);
    EXPECT_FALSE(Hint->IsVisible());
    Advance(5000);
    EXPECT_FALSE(Hint->IsVisible()) << "shown once";

    // Hidden before the pause is over: nothing shows.
    Hint->ActivateHint2("never");
    Advance(200);
    // Only 200 of the 500 have passed, so hiding has to cancel the waiting request too; the 1000
    // that follow would otherwise show it.
    Hint->HideHint();
    Advance(1000);
    EXPECT_FALSE(Hint->IsVisible());

    // By a rectangle, below it.
    Hint->ActivateHint3(Rect(100, 100, 200, 120), "below", false);
    Advance(510);
    ASSERT_TRUE(Hint->IsVisible());
    // The top is the rectangle's own bottom: the cursor margin plays no part in a hint placed by a
    // rectangle.
    EXPECT_EQ(WindowRect(Window()).Top, 120);
}

TEST_F(SkinHint, WithoutAMainFormADelayedHintShowsNothingAndLaterHintsStillShow) {
    Application()->SetHintPause(500);
    Application()->SetHintHidePause(2500);
    Move(250, 250);
    // The three delayed ways to ask for a hint, each run without a main form and then with it, so
    // that a request that came to nothing is shown not to block later ones.
    const std::vector<std::pair<const char*, std::function<void()>>> requests = {
        {"at the cursor", [this] { Hint->ActivateHint2("text"); }},
        {"by a rectangle", [this] { Hint->ActivateHint3(Rect(100, 100, 200, 120), "text", true); }},
        {"extended", [this] { Hint->ActivateHintEx2("Title", "text", -1, nullptr); }},
    };
    for (const auto& [name, request] : requests) {
        SCOPED_TRACE(name);
        Application()->SetMainForm(nullptr);
        request();
        Advance(510);
        EXPECT_FALSE(Hint->IsVisible());
        // A window without a handle counts as not showing, so the handle is asked for only once it
        // exists.
        EXPECT_FALSE(Window()->HandleAllocated() && IsWindowVisible(Window()->WindowHandle()));
        EXPECT_EQ(Window()->Caption(), "");
        Advance(5000);
        EXPECT_FALSE(Hint->IsVisible());
        // With the main form back the same request shows.
        Application()->SetMainForm(Main);
        request();
        Advance(510);
        ASSERT_TRUE(Hint->IsVisible());
        EXPECT_EQ(Window()->Caption(), "text");
        Hint->HideHint();
        // Cleared because the next round expects an empty caption and would otherwise find this
        // round's text.
        Window()->SetCaption("");
    }
}

TEST_F(SkinHint, TheExtendedHintHasABoldTitleAboveTheImageAndTheTextRightOfIt) {
    TImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(16);
    TBitmap glyph;
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(16, 16);
    glyph.Canvas()->Brush()->SetColor(RGB(0, 160, 0));
    glyph.Canvas()->FillRect(Rect(0, 0, 16, 16));
    images.Add(&glyph, nullptr);

    // The expected sizes below take the title in the plain style, with Bold left at its default.
    const TSize title = TextSize("Title", "Tahoma", 13);
    const TSize text = TextSize("Body", "Tahoma", 13);
    Hint->ActivateHintEx(Point(200, 150), "Title", "Body", 0, &images);
    const TRect r = WindowRect(Window());
    const Integer w = std::max(text.cx, title.cx) + 16 + 10 + 4;
    const Integer h = std::max(text.cy + title.cy + 10, 16 + title.cy + 5) + 4;
    EXPECT_EQ(r, Bounds(200, 150, w, h));
    const TSnapshot s = SnapshotWindow(Window()->WindowHandle());
    // The image under the title at x = 2.
    const Integer imageTop = title.cy + 5;
    EXPECT_EQ(s.ColorAt(2, imageTop), RGB(0, 160, 0));
    // The image's last pixel: 2 + 15 across and 15 rows down. Together with the first one it
    // proves that the image is drawn unscaled.
    EXPECT_EQ(s.ColorAt(17, imageTop + 15), RGB(0, 160, 0));
    EXPECT_NE(s.ColorAt(2, imageTop - 1), RGB(0, 160, 0));
    // No ink left of the text's start on the text's rows beyond the image.
    bool inkRightOfImage = false;
    // The text starts at 23: border 2, image 16, gap 5.
    for (Integer x = 2 + 16 + 5; x < r.Width() - 2; ++x)
        for (Integer y = 2 + imageTop; y < 2 + imageTop + text.cy; ++y)
            inkRightOfImage = inkRightOfImage || s.ColorAt(x, y) != ColorToRGB(clInfoBk);
    EXPECT_TRUE(inkRightOfImage);
}

TEST_F(SkinHint, TheApplicationsControlHintsShowInTheSkinnedWindowWithTheControlsTitle) {
    auto* plain = new TCustomControl(Main);
    plain->SetParent(Main);
    plain->SetBounds(10, 10, 100, 40);
    plain->SetHint("plain hint");
    plain->SetShowHint(true);
    // The control below, unlike the plain one, carries a hint title of its own, which is what the
    // second half of the test turns on.
    auto* skinned = new TkxSkinPanel(Main);
    skinned->SetParent(Main);
    skinned->SetBounds(10, 80, 100, 40);
    skinned->SetHint("skinned hint");
    skinned->SetShowHint(true);
    skinned->SetHintTitle("Skinned");
    PumpUntilIdle();
    EXPECT_EQ(Application()->HintShortPause(), 100);

    // Inside the plain control, which covers (10, 10) to (110, 50); the later point (30, 100) lies
    // in the skinned one.
    const TPoint p = Main->ClientToScreen(Point(30, 20));
    Move(p.X, p.Y);
    Advance(Application()->HintPause() + 20);
    // The pointer is used again after the move to the second control, so the application must keep
    // the same window object between the two hints.
    auto* w = dynamic_cast<TkxSkinHintWindow*>(Application()->HintWindow());
    ASSERT_NE(w, nullptr) << "the application's hint window is the skinned one";
    EXPECT_TRUE(w->Visible());
    EXPECT_FALSE(w->AExtendedStyle);
    EXPECT_EQ(w->Caption(), "plain hint");

    const TPoint q = Main->ClientToScreen(Point(30, 100));
    Move(q.X, q.Y);
    Advance(Application()->HintPause() + 20);
    EXPECT_TRUE(w->AExtendedStyle) << "a skinned control's HintTitle makes the hint extended";
    EXPECT_EQ(Hint->HintTitle(), "Skinned");
    EXPECT_EQ(w->Caption(), "skinned hint");
}

TEST_F(SkinHint, ASecondActiveHintSwitchesTheFirstOffAndFreeingHintsGivesTheApplicationBack) {
    bool userEvent = false;
    // This handler belongs to a component freed further down; a call to it afterwards would mean
    // the application still held its event.
    Hint->OnShowHint = [&](String&, bool&, THintInfo&) { userEvent = true; };
    auto* second = new TkxSkinHint(Main);
    second->SetActive(true);
    EXPECT_FALSE(Hint->Active());
    EXPECT_TRUE(second->Active());
    EXPECT_EQ(TkxSkinHintWindow::FindHintComponent(), second);

    // Freed in the reverse of the order they were made; the test after this one covers the other
    // order.
    delete second;
    delete Hint;
    Hint = nullptr;
    // The plain class again: the application's hints keep showing.
    auto* panel = new TCustomControl(Main);
    panel->SetParent(Main);
    panel->SetBounds(10, 10, 100, 40);
    panel->SetHint("still shows");
    panel->SetShowHint(true);
    PumpUntilIdle();
    const TPoint p = Main->ClientToScreen(Point(30, 20));
    Move(p.X, p.Y);
    Advance(Application()->HintPause() + 20);
    // Must come before the cast: a null window would also give a null cast and pass the next check
    // for the wrong reason.
    ASSERT_NE(Application()->HintWindow(), nullptr);
    EXPECT_EQ(dynamic_cast<TkxSkinHintWindow*>(Application()->HintWindow()), nullptr);
    EXPECT_TRUE(Application()->HintWindow()->Visible());
    EXPECT_FALSE(userEvent);
}

TEST_F(SkinHint, HintsFreedInTheOrderTheyCameLeaveNoEventOfAFreedOneBehind) {
    std::vector<String> seen;
    Application()->OnShowHint = [&](String& S, bool&, THintInfo&) { seen.push_back(S); };
    // The fixture's component was made before the handler was set, so it goes first and the two
    // made below are the ones that find the handler in place.
    delete Hint;
    Hint = nullptr;
    auto* first = new TkxSkinHint(Main);
    auto* second = new TkxSkinHint(Main);
    // The older one goes first. If the second simply put back the event it had found when made, it
    // could restore one belonging to the freed first.
    delete first;
    delete second;
    auto* panel = new TCustomControl(Main);
    panel->SetParent(Main);
    panel->SetBounds(10, 10, 100, 40);
    panel->SetHint("the application's own");
    panel->SetShowHint(true);
    PumpUntilIdle();
    const TPoint p = Main->ClientToScreen(Point(30, 20));
    Move(p.X, p.Y);
    Advance(Application()->HintPause() + 20);
    // Exactly one entry, so the application's handler is both restored and called only once for
    // the hint.
    EXPECT_EQ(seen, std::vector<String>{"the application's own"});
}

TEST_F(SkinHint, AlphaBlendSupportReadsBackOffOnASystemOlderThanWindows2000) {
    SetWindowsVersion(4, 10, 1998);
    Hint->SetAlphaBlendSupport(true);
    // Read while the old version is in force; the version is then put forward again before
    // anything is checked.
    const bool old = Hint->AlphaBlendSupport();
    SetWindowsVersion(10, 0, 19045);
    EXPECT_FALSE(old);
    // Asked for again, so the check does not depend on whether the request made under the old
    // version was kept.
    Hint->SetAlphaBlendSupport(true);
    EXPECT_TRUE(Hint->AlphaBlendSupport());
}

TEST_F(SkinHint, TheFadeInStepsAValueTenthEveryFourMillisecondsAndEndsAtTheValue) {
    Hint->SetAlphaBlend(true);
    Hint->SetAlphaBlendAnimation(true);
    // The step is a whole-number tenth, but at least 1. For 200 it is 20, giving 10 steps; for 25
    // it is 2, so 12 steps reach 24 and the 13th is cut to 25; for 5 it is 1, giving 5 steps.
    struct TCase {
        Byte Value;
        Integer Steps;
    } cases[] = {{200, 10}, {25, 13}, {5, 5}};
    for (const TCase& c : cases) {
        Hint->SetAlphaBlendValue(c.Value);
        // ActivateHint returns only when the fade is over, so the ticks passed across the call
        // give the number of steps: 36 ms for 10 steps, 48 for 13, 16 for 5.
        const uint64_t before = GetTickCount64();
        Hint->ActivateHint(Point(200, 150), "Fading");
        // The first step at once, each further one once more than 3 ms passed.
        EXPECT_EQ(GetTickCount64() - before, uint64_t(4 * (c.Steps - 1))) << int(c.Value);
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(Window()->WindowHandle(), nullptr, &alpha, &flags));
        EXPECT_EQ(alpha, c.Value);
    }
}

TEST_F(SkinHint, WithoutLayeredWindowsTheHintMixesItsImageWithTheScreenUnderIt) {
    // A form of one colour under the hint.
    Main->SetColor(RGB(0, 0, 255));
    // The blue has to be on the screen before the hint shows, since the hint mixes with what it
    // finds there.
    Main->Repaint();
    PumpUntilIdle();
    Hint->SetAlphaBlendSupport(false);
    Hint->SetAlphaBlend(true);
    Hint->SetAlphaBlendValue(128);
    const TPoint at = Main->ClientToScreen(Point(40, 40));
    Hint->ActivateHint(at, "Mixed");
    const TSnapshot s = SnapshotWindow(Window()->WindowHandle());
    // The screen's share, about 0.498 for a value of 128; the hint's own image gets the rest.
    const Double kf = 1 - 128 / 255.0;
    const TColor under = RGB(0, 0, 255), frame = ColorToRGB(clBtnShadow);
    // For example, an own value of 160 over the screen's 255 gives 80.3 + 127.0, rounded to 207.
    auto mix = [&](Integer Own, Integer Screen) { return Integer(std::lround((1 - kf) * Own + kf * Screen)); };
    const COLORREF got = s.ColorAt(0, 0);
    // A difference of 1 is allowed on each channel for rounding.
    EXPECT_NEAR(GetRValue(got), mix(GetRValue(frame), GetRValue(under)), 1);
    EXPECT_NEAR(GetGValue(got), mix(GetGValue(frame), GetGValue(under)), 1);
    EXPECT_NEAR(GetBValue(got), mix(GetBValue(frame), GetBValue(under)), 1);
}

TEST_F(SkinHint, TheSkinsMaskCutsTheWindowRegion) {
    SkinData = hintSkin(true);
    Hint->SetSkinData(SkinData.get());
    Hint->ActivateHint(Point(200, 150), "Cut");
    // GetWindowRgn copies into a region that must already exist, so an empty one is made first and
    // deleted by the test.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(Window()->WindowHandle(), rgn), ERROR);
    EXPECT_FALSE(PtInRegion(rgn, 0, 0)) << "the white mask pixel is cut away";
    // The neighbour of the white pixel stays, so the cut is exactly one pixel and the mask's
    // corner is not stretched.
    EXPECT_TRUE(PtInRegion(rgn, 1, 0));
    EXPECT_TRUE(PtInRegion(rgn, 10, 10));
    DeleteObject(rgn);

    // Without the mask the region goes.
    SkinData->HintWindow->MaskPictureIndex = -1;
    // The record was changed without any message, so it is this new showing that has to drop the
    // old region.
    Hint->ActivateHint(Point(200, 150), "Cut");
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    // ERROR here is the expected answer: it is what the call returns for a window without a
    // region.
    EXPECT_EQ(GetWindowRgn(Window()->WindowHandle(), none), ERROR);
    DeleteObject(none);
}

// A cursor whose AND mask shows rows 0 .. Bottom (pixels 0) in a W x H mask.
HCURSOR cursorWithBottomRow(Integer W, Integer H, Integer Bottom, Integer HotY) {
    TBitmap color;
    color.SetPixelFormat(pf32bit);
    color.SetSize(W, H);
    TBitmap mask;
    mask.SetPixelFormat(pf1bit);
    mask.SetSize(W, H);
    mask.Canvas()->Brush()->SetColor(clWhite);
    mask.Canvas()->FillRect(Rect(0, 0, W, H));
    mask.Canvas()->Brush()->SetColor(clBlack);
    // A negative Bottom leaves the mask all white, that is, a cursor with nothing visible.
    if (Bottom >= 0) mask.Canvas()->FillRect(Rect(0, 0, 3, Bottom + 1));
    // FALSE makes it a cursor, for which the hot spot counts. The call copies both bitmaps, so the
    // local ones may go; the caller has to destroy the cursor.
    ICONINFO info{FALSE, 0, static_cast<DWORD>(HotY), mask.Handle(), color.Handle()};
    return CreateIconIndirect(&info);
}

TEST_F(SkinHint, TheCursorMarginIsTheMasksLowestVisibleRowBelowTheHotSpot) {
    // The margin is the lowest visible row less the hot spot's row: 18 with the hot spot at 5
    // gives 13.
    struct TCase {
        Integer W, H, Bottom, HotY, Expected;
    } cases[] = {
        {32, 32, 18, 0, 18},
        {32, 32, 18, 5, 13},
        {32, 32, 31, 0, 31},
        // Lower than wide: only the mask's own bytes are read.
        {32, 16, 10, 0, 10},
        // Nothing visible: the system's cursor height.
        {32, 32, -1, 0, GetSystemMetrics(SM_CYCURSOR)},
    };
    for (const TCase& c : cases) {
        HCURSOR cur = cursorWithBottomRow(c.W, c.H, c.Bottom, c.HotY);
        ASSERT_NE(cur, nullptr);
        SetCursor(cur);
        EXPECT_EQ(TkxSkinHint::GetCursorHeightMargin(), c.Expected)
            << c.W << "x" << c.H << " bottom " << c.Bottom << " hot " << c.HotY;
        // Taken off the screen first, because a cursor must not be destroyed while it is in use.
        SetCursor(nullptr);
        DestroyCursor(cur);
    }
}

TEST_F(SkinHint, ADelayedHintAtTheCursorStartsTheCursorMarginBelowIt) {
    HCURSOR cur = cursorWithBottomRow(32, 32, 20, 2);
    SetCursor(cur);
    Move(300, 200);
    // Set once more because the mouse move may let a window put up its own cursor, and the margin
    // is taken from the current one.
    SetCursor(cur);
    Hint->ActivateHint2("below the cursor");
    Advance(Application()->HintPause() + 10);
    ASSERT_TRUE(Hint->IsVisible());
    // The lowest visible row 20 less the hot spot's 2 gives 18.
    EXPECT_EQ(WindowRect(Window()).TopLeft(), Point(300, 200 + 18));
    SetCursor(nullptr);
    DestroyCursor(cur);
}

} // namespace
} // namespace kx::test
