// The tool bar ex through the input pipeline: its centred item rectangles,
// the scrolled window of items and its arrows, auto size, selection by
// press or release, disabled items, its look against exact pixels, its form
// file, and its colours taken from each of the two default skins.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "controls/RangeTestSupport.h"
#include "excontrols/SkinExCtrls.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"
#include "forms/NorvaneSkinFrame.h"
#include "hint/SkinHint.h"

namespace kx::test {

// A form whose published methods every event of the bar binds to by name.
class TBarForm : public TForm {
public:
    using TForm::TForm;
    // The bodies stay empty because the form-file tests ask only whether an event finds a method
    // by name. A signature must match each event it serves: this one is bound to OnClick, OnChange
    // and OnDblClick.
    void BarNotify(TObject*) {}
    void BarContextPopup(TObject*, TPoint, bool&) {}
    void BarDragDrop(TObject*, TObject*, Integer, Integer) {}
    void BarDragOver(TObject*, TObject*, Integer, Integer, TDragState, bool&) {}
    // Serves both OnEndDock and OnEndDrag, as BarMouse below serves both OnMouseDown and
    // OnMouseUp.
    void BarEndDrag(TObject*, TObject*, Integer, Integer) {}
    void BarMouse(TObject*, TMouseButton, TShiftState, Integer, Integer) {}
    void BarMouseMove(TObject*, TShiftState, Integer, Integer) {}
    void BarStartDock(TObject*, TDragDockObject*&) {}
    void BarStartDrag(TObject*, TDragObject*&) {}
};

// The strings are the names that SetMethodProp looks up and the form text carries, so they must
// stay in step with the event table in the form-file test. A renamed method needs changing in both
// places.
KX_PUBLISHED(TBarForm, Method("BarNotify", &TBarForm::BarNotify),
             Method("BarContextPopup", &TBarForm::BarContextPopup), Method("BarDragDrop", &TBarForm::BarDragDrop),
             Method("BarDragOver", &TBarForm::BarDragOver), Method("BarEndDrag", &TBarForm::BarEndDrag),
             Method("BarMouse", &TBarForm::BarMouse), Method("BarMouseMove", &TBarForm::BarMouseMove),
             Method("BarStartDock", &TBarForm::BarStartDock), Method("BarStartDrag", &TBarForm::BarStartDrag));

namespace {

// A list of W x H images, each opaque in its own colour.
TkxPngImageList* NewImages(TComponent* Owner, Integer W, Integer H, const std::vector<TColor>& Colors) {
    // The owner given here frees the list, so tests create lists without deleting them. An image's
    // index is its colour's position in Colors.
    auto* list = new TkxPngImageList(Owner);
    list->SetPngWidth(W);
    list->SetPngHeight(H);
    for (TColor c : Colors) {
        TkxPngImage png(COLOR_RGBALPHA, 8, W, H);
        for (Integer y = 0; y < H; ++y) {
            Byte* a = png.AlphaScanline(y);
            for (Integer x = 0; x < W; ++x) {
                // Colour and opacity are written separately: SetPixels sets the colour, and the
                // alpha row fetched for this y sets the opacity. With alpha at 255 the drawn image
                // keeps its exact colour, which the pixel tests compare for equality.
                png.SetPixels(x, y, c);
                a[x] = 255;
            }
        }
        static_cast<TkxPngImageItem*>(list->PngImages()->Add())->SetPngImage(&png);
    }
    return list;
}

// NewBar passes these in this order, so image 0 is red, 1 green, 2 blue and 3 grey. Tests that set
// an image index rely on that order.
constexpr TColor kRed = RGB(255, 0, 0), kGreen = RGB(0, 160, 0), kBlue = RGB(0, 0, 255), kGrey = RGB(90, 90, 90);

// Bars built by NewBar report to the two counters here. A test drives the bar through the mouse
// helpers, pumps the messages, then compares the counters and the bar's own state.
class ToolBarEx : public RangeFixture {
protected:
    // Item indexes in the order their OnClick ran, so a repeated click shows up as a repeated
    // entry.
    std::vector<Integer> Clicks;
    int Changes = 0;

    // Builds a bar at (10, 10) with four square images and handlers that record into Clicks and
    // Changes. With the defaults, three items start at x = 300 / 2 - 80 / 2 = 110, and their
    // images fill y = 10 to 29.
    TkxSkinToolBarEx* NewBar(Integer Items, Integer W = 300, Integer H = 60, Integer ImageSize = 20) {
        auto* b = new TkxSkinToolBarEx(Form);
        b->SetImages(NewImages(Form, ImageSize, ImageSize, {kRed, kGreen, kBlue, kGrey}));
        for (Integer i = 0; i < Items; ++i) {
            TkxSkinToolBarExItem* it = b->Items()->Add();
            // More than four items reuse the images: item 4 gets image 0 again and item 5 image 1.
            it->SetImageIndex(i % 4);
            // The index is captured by value, so each handler reports its own item after the loop
            // has moved on.
            it->OnClick = [this, i](TObject*) { Clicks.push_back(i); };
        }
        b->OnChange = [this](TObject*) { ++Changes; };
        return Place(b, 10, 10, W, H);
    }
    // Lays the bar out as its paint does.
    static void Layout(TkxSkinToolBarEx* b) {
        // Scrolling is settled before the rectangles, since which items are visible, and where
        // they are centred, depends on the scrolled window. Tests call this to read ItemRect
        // without waiting for a paint.
        b->CheckScroll();
        b->CalcItemRects();
    }
};

TEST_F(ToolBarEx, StartsAsPublished) {
    // Built directly, not through NewBar, which would set images, size and handlers and so hide
    // the initial state.
    auto* b = new TkxSkinToolBarEx(Form);
    EXPECT_EQ(b->Width(), 300);
    EXPECT_EQ(b->Height(), 50);
    EXPECT_EQ(b->SkinDataName(), "resizetoolpanel");
    EXPECT_EQ(b->MenuExPosition(), kxmpAuto);
    EXPECT_TRUE(b->ShowGlow());
    EXPECT_FALSE(b->HoldSelectedItem());
    // -1 stands for no chosen item; the two mouse indexes below use it for no item under the
    // cursor.
    EXPECT_EQ(b->ItemIndex(), -1);
    EXPECT_FALSE(b->AutoSize());
    EXPECT_FALSE(b->ShowCaptions());
    EXPECT_TRUE(b->ShowBorder());
    EXPECT_FALSE(b->ShowHandPointCursor());
    EXPECT_TRUE(b->ShowActiveCursor());
    EXPECT_EQ(b->ItemSpacing(), 10);
    EXPECT_FALSE(b->ShowItemHints());
    EXPECT_EQ(b->MouseInItem, -1);
    EXPECT_EQ(b->OldMouseInItem, -1);
    EXPECT_TRUE(b->ControlStyle().Contains(csAcceptsControls));
    EXPECT_TRUE(b->ControlStyle().Contains(csReplicatable));
    EXPECT_EQ(b->Items()->GetOwner(), b);
    TkxSkinToolBarExItem* it = b->Items()->Add();
    EXPECT_EQ(it->ImageIndex(), -1);
    EXPECT_EQ(it->ActiveImageIndex(), -1);
    EXPECT_TRUE(it->Enabled());
    EXPECT_FALSE(it->UseCustomGlowColor());
    EXPECT_EQ(it->CustomGlowColor(), RGB(0, 255, 255));
    EXPECT_TRUE(it->IsVisible);
    // The item's image indexes have declared defaults and stay out of the file.
    const String text = ComponentToText(b);
    // The leading space matters: without it, a search for "ImageIndex =" would also match inside
    // "ActiveImageIndex =".
    for (const char* name : {"ImageIndex", "ActiveImageIndex"})
        EXPECT_EQ(text.find(" " + String(name) + " ="), String::npos) << name << "\n" << text;
}

// Each row gives a bar and the left edges expected after layout. The visible run is centred as a
// block: Width / 2 minus half of (visible items x 20 + gaps x Spacing).
TEST_F(ToolBarEx, ItemsAreCentredInTheBarWithTheirSpacing) {
    struct Case {
        Integer Items, Width, Spacing;
        std::vector<Integer> Lefts; // of the visible items
        // The highest index the window may start at, which is the item count less the number that
        // fit: 4 - 3 = 1 in the 100 pixel bar, and 2 - 0 = 2 where nothing fits.
        Integer ScrollMax;
    } cases[] = {
        // total = 3 x 20 + 2 x 10 = 80; 300 / 2 - 40 = 110
        {3, 300, 10, {110, 140, 170}, 0},
        {1, 300, 10, {140}, 0},
        {0, 300, 10, {}, 0},
        {2, 300, 0, {130, 150}, 0},
        // 4 x 20 + 3 x 10 = 110 does not fit in 100 - 2: three items fit
        // (x reaches 2 + 3 x 20 + 2 x 10 = 82 <= 98), centred as 80 pixels.
        {4, 100, 10, {10, 40, 70}, 1},
        // A bar narrower than one image: nothing fits, nothing is visible.
        {2, 20, 10, {}, 2},
        // The narrowest bar one item fits: 2 + 20 <= 24 - 2, at 24 / 2 - 10.
        {1, 24, 10, {2}, 0},
        {1, 23, 10, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Items << " items in " << c.Width << ", spacing " << c.Spacing);
        auto* b = NewBar(c.Items, c.Width);
        // Set before the layout, because the spacing decides both how many items fit and where
        // they start.
        b->SetItemSpacing(c.Spacing);
        Layout(b);
        std::vector<Integer> lefts;
        for (Integer i = 0; i < b->Count(); ++i) {
            const TkxSkinToolBarExItem* it = b->Item(i);
            // Items outside the window are skipped, so their rectangles are not checked.
            if (!it->IsVisible) continue;
            lefts.push_back(it->ItemRect.Left);
            EXPECT_EQ(it->ItemRect.Top, 10);
            EXPECT_EQ(it->ItemRect.Width(), 20);
            EXPECT_EQ(it->ItemRect.Height(), 20);
        }
        EXPECT_EQ(lefts, c.Lefts);
        EXPECT_EQ(b->ScrollMax(), c.ScrollMax);
        // Each bar is removed before the next case puts its own at the same place on the form.
        delete b;
    }
}

TEST_F(ToolBarEx, ANegativeSpacingIsIgnored) {
    auto* b = NewBar(2);
    b->SetItemSpacing(4);
    // 4 differs from the default of 10, so the check tells keeping the previous value apart from
    // falling back to the default or clamping to 0.
    b->SetItemSpacing(-1);
    EXPECT_EQ(b->ItemSpacing(), 4);
}

TEST_F(ToolBarEx, TheArrowsScrollOneItemAndStopAtTheFirstAndLastWindow) {
    // Six items need 6 x 20 + 5 x 10 = 170 pixels, far more than the 98 available, so the bar has
    // to scroll.
    auto* b = NewBar(6, 100, 60);
    PumpUntilIdle();
    // Three of six fit: the window can start at 0 .. 3.
    ASSERT_EQ(b->ScrollMax(), 3);
    // Button 0 scrolls back and button 1 forward. The rectangles are copied so that later clicks
    // use fixed positions.
    const TRect left = b->Buttons[0].R, right = b->Buttons[1].R;
    // Each arrow is 7 pixels wide and stands 2 pixels in from its side of the bar. It begins at y
    // = 30, where the images end (10 + 20), and reaches the bar's bottom.
    EXPECT_EQ(left, Rect(2, 30, 9, 60));
    EXPECT_EQ(right, Rect(91, 30, 98, 60));
    // Reads the flags afresh on each call, so the same lambda serves before and after every
    // scroll.
    auto visible = [b] {
        std::vector<Integer> v;
        for (Integer i = 0; i < b->Count(); ++i)
            if (b->Item(i)->IsVisible) v.push_back(i);
        return v;
    };
    EXPECT_EQ(visible(), (std::vector<Integer>{0, 1, 2}));
    // The window already starts at item 0, so a press on the back arrow must leave it there.
    ClickAt(b, left.Left + 3, left.Top + 5);
    PumpUntilIdle();
    EXPECT_EQ(b->ScrollIndex(), 0);
    // Five clicks for three possible steps: the index goes 1, 2, 3 and then stays at 3 for the
    // last two.
    for (Integer k = 1; k <= 5; ++k) {
        ClickAt(b, right.Left + 3, right.Top + 5);
        PumpUntilIdle();
        EXPECT_EQ(b->ScrollIndex(), std::min<Integer>(k, 3));
    }
    EXPECT_EQ(visible(), (std::vector<Integer>{3, 4, 5}));
    // The visible items stay centred.
    EXPECT_EQ(b->Item(3)->ItemRect.Left, 10);
    ClickAt(b, left.Left + 3, left.Top + 5);
    PumpUntilIdle();
    EXPECT_EQ(b->ScrollIndex(), 2);
    EXPECT_EQ(visible(), (std::vector<Integer>{2, 3, 4}));
    // The arrows lie below the item squares, so none of these clicks may count as a click on an
    // item.
    EXPECT_TRUE(Clicks.empty());
    // Room for every item: back to the start, no arrows.
    b->SetWidth(300);
    PumpUntilIdle();
    // 170 pixels fit in 300 - 2, so the start index of 2 has to drop to 0 along with ScrollMax.
    EXPECT_EQ(b->ScrollIndex(), 0);
    EXPECT_EQ(b->ScrollMax(), 0);
    EXPECT_EQ(visible().size(), 6u);
}

TEST_F(ToolBarEx, AShrinkingBarPullsTheWindowBackInsideTheItems) {
    // Five items reach 2 + 5 x 20 + 4 x 10 = 142, within 160 - 2 = 158; a sixth would reach 172.
    auto* b = NewBar(6, 160, 60);
    PumpUntilIdle();
    ASSERT_EQ(b->ScrollMax(), 1); // five fit
    ClickAt(b, b->Buttons[1].R.Left + 3, b->Buttons[1].R.Top + 5);
    PumpUntilIdle();
    ASSERT_EQ(b->ScrollIndex(), 1);
    b->SetWidth(100); // three fit: the window 1 .. 3 still lies inside
    PumpUntilIdle();
    // Narrowing raises the last allowed start from 1 to 6 - 3 = 3, so the current start of 1 is
    // still valid and must not be reset.
    EXPECT_EQ(b->ScrollIndex(), 1);
    EXPECT_TRUE(b->Item(1)->IsVisible && b->Item(3)->IsVisible && !b->Item(4)->IsVisible);
}

TEST_F(ToolBarEx, ArrowsMoveWithCaptionsAndArrowImages) {
    auto* b = NewBar(6, 100, 70);
    b->SetShowCaptions(true);
    Layout(b);
    // Captions push the top of the arrows from 30 to 50 while their width and sides stay as they
    // were.
    EXPECT_EQ(b->Buttons[0].R, Rect(2, 50, 9, 70));
    // With images set, the arrows take their size: 8 wide instead of 7, and a top measured up from
    // the bar's bottom, 70 - 12 - 3 = 55.
    b->SetArrowImages(NewImages(Form, 8, 12, {kRed, kBlue}));
    Layout(b);
    EXPECT_EQ(b->Buttons[0].R, Rect(2, 70 - 12 - 3, 10, 70));
    EXPECT_EQ(b->Buttons[1].R, Rect(100 - 8 - 2, 70 - 12 - 3, 98, 70));
    b->SetShowCaptions(false);
    Layout(b);
    // Without captions the top returns to 30, but the width still comes from the arrow image: 98 -
    // 8 = 90.
    EXPECT_EQ(b->Buttons[1].R, Rect(90, 30, 98, 70));
}

TEST_F(ToolBarEx, AutoSizeTakesTheImageHeightAndAHalfPlusTwelve) {
    // The images are 32 pixels here and the bar starts at 90, so the result of 60 can't be
    // mistaken for the height it was given.
    auto* b = NewBar(2, 300, 90, 32);
    b->SetAutoSize(true);
    EXPECT_EQ(b->Height(), 32 + 16 + 12);
    // Without images the height stays.
    auto* bare = Place(new TkxSkinToolBarEx(Form), 10, 100, 200, 77);
    // This bar has no image list, hence no image height to compute from, and 77 must survive.
    bare->SetAutoSize(true);
    EXPECT_EQ(bare->Height(), 77);
}

TEST_F(ToolBarEx, AReleaseChoosesTheItemAndTheCursorFollowsTheMouse) {
    auto* b = NewBar(3);
    // The item rectangles are needed for aiming the mouse before anything has been painted.
    Layout(b);
    const TRect r1 = b->Item(1)->ItemRect;
    MoveTo(b, r1.Left + 5, r1.Top + 5);
    PumpUntilIdle();
    EXPECT_EQ(b->MouseInItem, 1);
    EXPECT_TRUE(b->Item(1)->Active);
    Press();
    PumpUntilIdle();
    // Without HoldSelectedItem the press alone chooses nothing; the click, the new index and the
    // change come with the release.
    EXPECT_TRUE(Clicks.empty());
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, (std::vector<Integer>{1}));
    EXPECT_EQ(b->ItemIndex(), 1);
    EXPECT_EQ(Changes, 1);
    // Chosen again: the click runs, no change.
    ClickAt(b, r1.Left + 5, r1.Top + 5);
    PumpUntilIdle();
    EXPECT_EQ(Clicks, (std::vector<Integer>{1, 1}));
    EXPECT_EQ(Changes, 1);
    Away();
    PumpUntilIdle();
    // Leaving the bar clears the hover state, both the bar's index and the item's Active flag. The
    // chosen ItemIndex is a separate value.
    EXPECT_EQ(b->MouseInItem, -1);
    EXPECT_FALSE(b->Item(1)->Active);
}

TEST_F(ToolBarEx, HoldingTheSelectionChoosesOnThePressAndKeepsItAfterTheMouseLeaves) {
    auto* b = NewBar(3);
    b->SetHoldSelectedItem(true);
    Layout(b);
    const TRect r2 = b->Item(2)->ItemRect;
    MoveTo(b, r2.Left + 5, r2.Top + 5);
    Press();
    PumpUntilIdle();
    // Already recorded while the button is still down, unlike in the default mode.
    EXPECT_EQ(Clicks, (std::vector<Integer>{2}));
    EXPECT_EQ(b->ItemIndex(), 2);
    Release();
    PumpUntilIdle();
    // The release that ends the press must not run the click a second time.
    EXPECT_EQ(Clicks.size(), 1u);
    ClickAt(b, r2.Left + 5, r2.Top + 5);
    PumpUntilIdle();
    EXPECT_EQ(Clicks, (std::vector<Integer>{2, 2}));
    // Choosing the item that is already chosen runs its click again but is not a change.
    EXPECT_EQ(Changes, 1);
    Away();
    PumpUntilIdle();
    EXPECT_EQ(b->ItemIndex(), 2);
}

TEST_F(ToolBarEx, TheHandCursorFollowsTheItemsAndAFreedHintIsForgotten) {
    auto* hint = new TkxSkinHint(Form);
    auto* b = NewBar(2);
    b->SetSkinHint(hint);
    b->SetShowItemHints(true);
    b->SetShowHandPointCursor(true);
    b->Item(0)->SetHint("first");
    Layout(b);
    const TRect r0 = b->Item(0)->ItemRect;
    MoveTo(b, r0.Left + 5, r0.Top + 5);
    PumpUntilIdle();
    EXPECT_EQ(b->Cursor(), crHandPoint);
    // (2, 2) is inside the bar but outside the items, which start at x = 125 and y = 10, so the
    // cursor must return to the default without the mouse leaving the bar.
    MoveTo(b, 2, 2);
    PumpUntilIdle();
    EXPECT_EQ(b->Cursor(), crDefault);
    // The hint is freed while the bar still links to it. The bar has to drop the link itself, or
    // the next hover would use a dead pointer.
    delete hint;
    EXPECT_EQ(b->SkinHint(), nullptr);
    // Hovering with item hints on and no hint component left is harmless.
    MoveTo(b, r0.Left + 5, r0.Top + 5);
    PumpUntilIdle();
    EXPECT_EQ(b->MouseInItem, 0);
}

TEST_F(ToolBarEx, AnItemsHintShowsAboveABottomAlignedBarAndBelowAnyOther) {
    Application()->SetMainForm(Form);
    // The pause is checked from both sides below: nothing after 490 ms, shown after 490 + 20 = 510
    // ms.
    Application()->SetHintPause(500);
    Application()->SetHintHidePause(5000);
    auto* hint = new TkxSkinHint(Form);
    // One hint component serves the four bars in turn. Only alBottom expects the hint above the
    // bar.
    for (TAlign align : {alNone, alTop, alBottom, alLeft}) {
        SCOPED_TRACE(static_cast<int>(align));
        auto* b = NewBar(3, 300, 60);
        b->SetAlign(align);
        b->SetSkinHint(hint);
        b->SetShowItemHints(true);
        b->Item(1)->SetHint("second");
        PumpUntilIdle();
        // Aligning can change the bar's width and with it the centring, so the item's rectangle is
        // read only after the form has settled.
        Layout(b);
        const TRect r1 = b->Item(1)->ItemRect;
        MoveTo(b, r1.Left + 5, r1.Top + 5);
        PumpUntilIdle();
        Advance(490);
        EXPECT_FALSE(hint->IsVisible());
        Advance(20);
        ASSERT_TRUE(hint->IsVisible());
        EXPECT_EQ(hint->HW->Caption(), "second");
        RECT w{};
        GetWindowRect(hint->HW->WindowHandle(), &w);
        // GetWindowRect answers in screen coordinates, so the bar's points are converted to
        // compare with it.
        const TPoint barTop = b->ClientToScreen(Point(0, 0));
        const TPoint itemLeft = b->ClientToScreen(Point(r1.Left, 0));
        // Centred across the item's column of the bar.
        EXPECT_EQ(w.Left, itemLeft.X + RectWidth(r1) / 2 - RectWidth(w) / 2);
        // The vertical place follows the bar's edges, not the item's: the hint's bottom meets the
        // bar's top, or its top meets the bar's bottom.
        const Integer expected = align == alBottom ? barTop.Y - RectHeight(w) : barTop.Y + b->Height();
        EXPECT_EQ(w.Top, expected);
        // Moving away must hide the hint before this bar is freed, so that the next alignment
        // starts with none showing.
        Away();
        PumpUntilIdle();
        EXPECT_FALSE(hint->IsVisible());
        delete b;
    }
}

TEST_F(ToolBarEx, ThePlatformsPropertiesAndEventsStartAtTheClassLibrarysDefaults) {
    auto* form = new TBarForm(Application());
    // The names make the objects findable in the text below, where the bar's part begins with
    // "object Bar:".
    form->SetName("BarForm");
    auto* b = new TkxSkinToolBarEx(form);
    b->SetName("Bar");
    b->SetParent(form);
    EXPECT_EQ(b->Align(), alNone);
    EXPECT_EQ(b->Anchors(), (TAnchors{akLeft, akTop}));
    EXPECT_EQ(b->BiDiMode(), bdLeftToRight);
    EXPECT_TRUE(b->ParentBiDiMode());
    EXPECT_EQ(b->DragCursor(), crDrag);
    EXPECT_EQ(b->DragKind(), dkDrag);
    EXPECT_EQ(b->DragMode(), dmManual);
    EXPECT_TRUE(b->Enabled());
    EXPECT_TRUE(b->Visible());
    EXPECT_EQ(b->PopupMenu(), nullptr);
    EXPECT_EQ(b->Constraints()->MinWidth(), 0);
    EXPECT_EQ(b->Constraints()->MaxHeight(), 0);
    for (const char* e : {"OnClick", "OnChange", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
                          "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDock",
                          "OnStartDrag"})
        EXPECT_FALSE(IsEventAssigned(b, e)) << e;
    // At their defaults none of them goes to the form file.
    const String text = ComponentToText(form);
    // Cut from the bar's own heading on, so that the form's properties, some of which have the
    // same names, are not searched.
    const String bar = text.substr(text.find("object Bar:"));
    // These are prefixes, with no " =" after them: "Font" also catches a line such as "Font.Name",
    // and "On" catches an assigned event whatever its name.
    for (const char* name : {"Align", "Anchors", "BiDiMode", "Constraints", "DragCursor", "DragKind", "DragMode",
                             "Enabled", "Font", "ParentBiDiMode", "PopupMenu", "Visible", "On"})
        EXPECT_EQ(bar.find(String(" ").append(name)), String::npos) << name << "\n" << bar;
    delete form;
}

TEST_F(ToolBarEx, ThePlatformsPropertiesAndEventsGoThroughTheFormFile) {
    RegisterClass<TBarForm>();
    auto* form = new TBarForm(Application());
    form->SetName("BarForm");
    // The menu needs a name because the form file refers to it by name, and the loaded bar must
    // find its own form's menu that way.
    auto* menu = new TPopupMenu(form);
    menu->SetName("BarMenu");
    auto* b = new TkxSkinToolBarEx(form);
    b->SetName("Bar");
    b->SetParent(form);
    // The settings from here on differ from the defaults checked in the previous test, since a
    // default value would be left out of the text and prove nothing.
    b->SetAlign(alBottom);
    b->SetAnchors({akLeft, akBottom});
    b->SetBiDiMode(bdRightToLeft);
    b->SetDragCursor(crHandPoint);
    b->SetDragKind(dkDock);
    b->SetDragMode(dmAutomatic);
    b->SetEnabled(false);
    b->SetVisible(false);
    b->SetPopupMenu(menu);
    b->Constraints()->SetMinWidth(120);
    b->Font()->SetName("Arial");
    const std::vector<std::pair<const char*, const char*>> events = {
        {"OnClick", "BarNotify"},         {"OnChange", "BarNotify"},       {"OnDblClick", "BarNotify"},
        {"OnContextPopup", "BarContextPopup"}, {"OnDragDrop", "BarDragDrop"}, {"OnDragOver", "BarDragOver"},
        {"OnEndDock", "BarEndDrag"},      {"OnEndDrag", "BarEndDrag"},     {"OnMouseDown", "BarMouse"},
        {"OnMouseUp", "BarMouse"},        {"OnMouseMove", "BarMouseMove"}, {"OnStartDock", "BarStartDock"},
        {"OnStartDrag", "BarStartDrag"}};
    // Binds by published name, which is what allows the text to carry the handler.
    for (const auto& [event, method] : events) SetMethodProp(b, event, form, method);
    // Properties compared as plain values. Constraints and Font are objects with properties of
    // their own, so one setting of each is checked separately after loading.
    const std::vector<const char*> props = {"Align", "Anchors", "BiDiMode", "ParentBiDiMode", "DragCursor",
                                            "DragKind", "DragMode", "Enabled", "Visible", "PopupMenu",
                                            "ParentFont"};
    std::vector<String> values;
    // The values are read now because the original form is freed before the copy exists.
    for (const char* p : props) values.push_back(GetPropValue(b, p));
    const String text = ComponentToText(form);
    // With the original gone, the text is the only source for what the loaded bar shows.
    delete form;
    SCOPED_TRACE(text);
    auto* back = new TBarForm(Application());
    ASSERT_NO_THROW(TextToComponent(text, back));
    auto* loaded = dynamic_cast<TkxSkinToolBarEx*>(back->FindComponent("Bar"));
    ASSERT_NE(loaded, nullptr);
    for (size_t i = 0; i < props.size(); ++i) EXPECT_EQ(GetPropValue(loaded, props[i]), values[i]) << props[i];
    // The link must lead to the menu created with the copy, so the pointer is compared with the
    // one found in the new form.
    EXPECT_EQ(loaded->PopupMenu(), back->FindComponent("BarMenu"));
    EXPECT_EQ(loaded->DragKind(), dkDock);
    EXPECT_EQ(loaded->Constraints()->MinWidth(), 120);
    EXPECT_EQ(loaded->Font()->Name(), "Arial");
    for (const auto& [event, method] : events) EXPECT_EQ(GetMethodProp(loaded, event), method) << event;
    delete back;
}

TEST_F(ToolBarEx, ADisabledItemIsNotHitAndReflectsFainter) {
    auto* b = NewBar(3);
    b->Item(1)->SetEnabled(false);
    Layout(b);
    const TRect r1 = b->Item(1)->ItemRect;
    // A point well within the disabled item gives the same answer as a point on no item.
    EXPECT_EQ(b->ItemAtPos(r1.Left + 5, r1.Top + 5), -1);
    // The item's own top left pixel counts as inside it.
    EXPECT_EQ(b->ItemAtPos(b->Item(0)->ItemRect.Left, 10), 0);
    ClickAt(b, r1.Left + 5, r1.Top + 5);
    PumpUntilIdle();
    EXPECT_TRUE(Clicks.empty());
    // The first reflected row (the image's last row, mirrored) at its alpha:
    // the disabled item's is fainter than its enabled neighbour's.
    ASSERT_NE(b->Item(1)->ReflectionBitmap(), nullptr);
    ASSERT_NE(b->Item(0)->ReflectionBitmap(), nullptr);
    // The shift keeps the top byte, the alpha. Row 0 of the reflection is the row nearest the
    // image.
    const TkxColor enabledAlpha = b->Item(0)->ReflectionBitmap()->GetPixel(5, 0) >> 24;
    const TkxColor disabledAlpha = b->Item(1)->ReflectionBitmap()->GetPixel(5, 0) >> 24;
    EXPECT_GT(enabledAlpha, disabledAlpha);
    EXPECT_GT(disabledAlpha, 0u);
    // Enabling the item again must rebuild the reflection, with exactly the alpha of its enabled
    // neighbour.
    b->Item(1)->SetEnabled(true);
    EXPECT_EQ(b->Item(1)->ReflectionBitmap()->GetPixel(5, 0) >> 24, enabledAlpha);
    // An index outside the list makes no reflection and draws nothing.
    b->Item(2)->SetImageIndex(9);
    // The list holds images 0 to 3, so 9 is out of range.
    EXPECT_EQ(b->Item(2)->ReflectionBitmap(), nullptr);
}

TEST_F(ToolBarEx, TheBuiltInLookDrawsTheFaceTheFrameTheImagesAndTheirReflections) {
    auto* b = NewBar(2, 300, 60);
    PumpUntilIdle();
    // The system colours are resolved to RGB values, since the pixels read back are RGB.
    const COLORREF face = Rgb(clBtnFace), frame = Rgb(clBtnShadow);
    EXPECT_EQ(At(b, 0, 0), frame);
    EXPECT_EQ(At(b, 299, 59), frame);
    EXPECT_EQ(At(b, 5, 5), face);
    // 2 x 20 + 10 = 50: the first image at 125, the second at 155.
    EXPECT_EQ(At(b, 125, 10), RGB(255, 0, 0));
    // The last pixel of the first image: 125 + 20 - 1 = 144 across and 10 + 20 - 1 = 29 down.
    // Together with the corner above it pins both place and size.
    EXPECT_EQ(At(b, 144, 29), RGB(255, 0, 0));
    EXPECT_EQ(At(b, 155, 10), RGB(0, 160, 0));
    EXPECT_EQ(At(b, 145, 20), face); // the spacing
    // The reflection just below the image: red faded over the face.
    const COLORREF mirrored = At(b, 130, 30);
    EXPECT_NE(mirrored, face);
    EXPECT_GT(GetRValue(mirrored), GetGValue(mirrored));
    // No border: the face reaches the edge.
    b->SetShowBorder(false);
    PumpUntilIdle();
    EXPECT_EQ(At(b, 0, 0), face);
}

TEST_F(ToolBarEx, UnskinnedTheGlowIsAquaWhileTheCursorTakesTheCustomColour) {
    auto* b = NewBar(1, 200, 60);
    // With the glow off, the cursor bar can be judged alone before the glow is added further down.
    b->SetShowGlow(false);
    TkxSkinToolBarExItem* it = b->Item(0);
    it->SetUseCustomGlowColor(true);
    // Magenta has red and aqua has none, so the red channel tells which of the two colours was
    // used.
    it->SetCustomGlowColor(RGB(255, 0, 255));
    Layout(b);
    const TRect r = it->ItemRect;
    const COLORREF face = Rgb(clBtnFace);
    MoveTo(b, r.Left + 5, r.Top + 5);
    PumpUntilIdle();
    // The item has to be lit first, as the cursor is drawn only under the item the mouse is on.
    ASSERT_TRUE(it->Active);
    // The cursor bar along the bottom, in magenta over the face.
    const COLORREF bar = At(b, r.Left + 10, 50);
    EXPECT_NE(bar, face);
    EXPECT_GT(GetRValue(bar), GetGValue(bar));
    EXPECT_GT(GetBValue(bar), GetGValue(bar));
    // Just left of the image, nothing glows without ShowGlow.
    EXPECT_EQ(At(b, r.Left - 2, r.Top + 10), face);
    b->SetShowGlow(true);
    // Requests a repaint while the mouse stays where it is, so that the next pixel shows the glow.
    b->Invalidate();
    PumpUntilIdle();
    const COLORREF glow = At(b, r.Left - 2, r.Top + 10);
    EXPECT_NE(glow, face);
    // Aqua over the face: red drops below green and blue.
    EXPECT_LT(GetRValue(glow), GetGValue(glow));
    EXPECT_LT(GetRValue(glow), GetBValue(glow));
    // Off the item: no cursor.
    Away();
    PumpUntilIdle();
    EXPECT_EQ(At(b, r.Left + 10, 50), face);
}

TEST_F(ToolBarEx, ALitItemShowsItsActiveImage) {
    auto* b = NewBar(1, 200, 60);
    // Image 2 is the blue one, while the item's ordinary image 0 is red.
    b->Item(0)->SetActiveImageIndex(2);
    Layout(b);
    const TRect r = b->Item(0)->ItemRect;
    PumpUntilIdle();
    EXPECT_EQ(At(b, r.Left, r.Top), RGB(255, 0, 0));
    MoveTo(b, r.Left + 5, r.Top + 5);
    PumpUntilIdle();
    EXPECT_EQ(At(b, r.Left, r.Top), RGB(0, 0, 255));
    // An item with no valid image is not drawn at all, lit or not.
    b->Item(0)->SetImageIndex(7);
    // The mouse is still over the item, so this covers the lit case: image 7 does not exist and no
    // active image may stand in for it.
    b->Item(0)->SetActiveImageIndex(-1);
    PumpUntilIdle();
    EXPECT_EQ(At(b, r.Left + 5, r.Top + 5), Rgb(clBtnFace));
}

TEST_F(ToolBarEx, AnIndexSetWhileLoadingRunsNoEvents) {
    auto* form = new TForm(Application());
    form->SetName("BarForm");
    auto* b = new TkxSkinToolBarEx(form);
    b->SetName("Bar");
    b->SetParent(form);
    b->Items()->Add()->SetCaption("one");
    TkxSkinToolBarExItem* two = b->Items()->Add();
    two->SetCaption("two");
    two->SetHint("second");
    two->SetImageIndex(1);
    two->SetActiveImageIndex(3);
    two->SetEnabled(false);
    two->SetUseCustomGlowColor(true);
    two->SetCustomGlowColor(RGB(1, 2, 3));
    // The bar's settings, like the item's above, are moved off their defaults so that they are
    // written to the text.
    b->SetItemSpacing(4);
    b->SetMenuExPosition(kxmpBottom);
    b->SetHoldSelectedItem(true);
    b->SetItemIndex(1);
    const String text = ComponentToText(form);
    delete form;
    SCOPED_TRACE(text);
    int events = 0;
    auto* back = new TForm(Application());
    ASSERT_NO_THROW(TextToComponent(text, back));
    auto* loaded = dynamic_cast<TkxSkinToolBarEx*>(back->FindComponent("Bar"));
    ASSERT_NE(loaded, nullptr);
    loaded->OnChange = [&events](TObject*) { ++events; };
    ASSERT_EQ(loaded->Count(), 2);
    // The index survives even though item 1 is disabled and could not be chosen with the mouse.
    EXPECT_EQ(loaded->ItemIndex(), 1);
    EXPECT_EQ(loaded->ItemSpacing(), 4);
    EXPECT_EQ(loaded->MenuExPosition(), kxmpBottom);
    EXPECT_TRUE(loaded->HoldSelectedItem());
    const TkxSkinToolBarExItem* it = loaded->Item(1);
    EXPECT_EQ(it->Caption(), "two");
    EXPECT_EQ(it->Hint(), "second");
    EXPECT_EQ(it->ImageIndex(), 1);
    EXPECT_EQ(it->ActiveImageIndex(), 3);
    EXPECT_FALSE(it->Enabled());
    EXPECT_TRUE(it->UseCustomGlowColor());
    EXPECT_EQ(it->CustomGlowColor(), RGB(1, 2, 3));
    EXPECT_EQ(events, 0);
    delete back;
}

TEST_F(ToolBarEx, AClickHandlerMayFreeTheBar) {
    auto* b = NewBar(2);
    // The pointer is captured by value, so the handler frees the bar while SetItemIndex is still
    // running on it.
    b->Item(0)->OnClick = [b](TObject*) { delete b; };
    b->SetItemIndex(0); // OnChange would follow: it must not run on the freed bar
    // Changes belongs to the fixture and can still be read; b must not be touched after the call
    // above.
    EXPECT_EQ(Changes, 0);
}

TEST_F(ToolBarEx, FreeingTheImagesLeavesOnlyTheBackground) {
    auto* b = NewBar(2, 300, 60);
    PumpUntilIdle();
    // The bar has to drop its link when the list goes, as the next paint would otherwise draw from
    // freed images.
    delete b->Images();
    EXPECT_EQ(b->Images(), nullptr);
    b->Invalidate();
    PumpUntilIdle();
    // In a bar of this size (125, 10) is the first image's corner, which is red while the images
    // exist.
    EXPECT_EQ(At(b, 125, 10), Rgb(clBtnFace));
}

// Two skins: the bar takes each one's "resizetoolpanel" picture, its arrows
// each one's "stdlabel" colours, and a cleared link brings the built-in look
// back.
TEST_F(ToolBarEx, ReskinsBetweenTwoSkins) {
    struct TSkin {
        TkxSkinData* SD;
        // Where the bar's picture lies in the skin's bitmap. The two rectangles differ so that a
        // pixel shows which skin it came from.
        TRect SkinRect;
        TColor Arrow, ActiveArrow;
    } skins[] = {
        {NewSkin(Form), Rect(2, 1, 16, 13), RGB(10, 20, 30), RGB(40, 50, 60)},
        {NewSkin(Form), Rect(12, 11, 26, 23), RGB(70, 80, 90), RGB(100, 110, 120)},
    };
    for (TSkin& k : skins) {
        // A copy of the shared nine-part description with only the source rectangle replaced, so
        // the skins differ in nothing else there.
        TNinePart g = stage::kNine;
        g.SkinRect = k.SkinRect;
        AddRecord(k.SD, "resizetoolpanel", g);
        auto label = std::make_unique<TkxDataSkinStdLabelControl>("stdlabel");
        label->FontColor = k.Arrow;
        label->ActiveFontColor = k.ActiveArrow;
        // The move hands the label record over to the skin, so the colours have to be set before
        // this line.
        k.SD->CtrlList.push_back(std::move(label));
    }
    // Six items in 100 pixels overflow, so this bar has arrows for the colours to apply to.
    auto* b = NewBar(6, 100, 60);
    // Two rounds run first, second, first, second, so each skin is also applied over the other and
    // no colour or picture may linger.
    for (int round = 0; round < 2; ++round)
        for (const TSkin& k : skins) {
            SCOPED_TRACE(k.SkinRect.Left);
            b->SetSkinData(k.SD);
            PumpUntilIdle();
            EXPECT_NE(b->SkinIndex(), -1);
            EXPECT_EQ(b->FSkinArrowColor, k.Arrow);
            EXPECT_EQ(b->FSkinActiveArrowColor, k.ActiveArrow);
            // The bar's top left pixel must be the one at the top left of this skin's picture: (2,
            // 1) for the first and (12, 11) for the second.
            EXPECT_EQ(At(b, 0, 0), CodedPixel(k.SkinRect.Left, k.SkinRect.Top));
            // The items still stand on the skinned face.
            EXPECT_EQ(At(b, b->Item(0)->ItemRect.Left, 10), RGB(255, 0, 0));
        }
    // Clearing the link must bring back the built-in frame, whose colour the corner then shows.
    b->SetSkinData(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(At(b, 0, 0), Rgb(clBtnShadow));
}

TEST_F(ToolBarEx, TheSkinWalkReachesIt) {
    auto* sd = NewSkin(Form);
    AddRecord(sd, "resizetoolpanel", stage::kNine);
    auto* b = NewBar(1);
    // The search is given a list of one class and its length, 1.
    const TkxSkinWalkClass order[] = {kxwcSkinControl};
    const TkxSkinWalkHook* hook = FindSkinWalkClass(b, order, 1);
    ASSERT_NE(hook, nullptr);
    // The skin is set through the hook and not by the bar's own setter, so the checks below prove
    // that the walk reaches the same link.
    hook->SetSkinData(b, sd);
    PumpUntilIdle();
    EXPECT_EQ(hook->SkinData(b), sd);
    EXPECT_EQ(At(b, 0, 0), CodedPixel(2, 1));
}

} // namespace
} // namespace kx::test
