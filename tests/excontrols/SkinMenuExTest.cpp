// The menu ex through the input pipeline: its grid geometry with and
// without the skin's pop-up record, its placement at a point and at a tool
// bar ex for each MenuExPosition with the work-area corrections, its keys,
// its events, the application's message handler it hands on to, and an
// owner freed during its fade or its own click handler.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/RangeTestSupport.h"
#include "excontrols/SkinExCtrls.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

// Builds a list with one solid picture per colour, so an item's image index is the position of its
// colour in Colors and a single pixel tells which image was drawn.
TkxPngImageList* NewImages(TComponent* Owner, Integer W, Integer H, const std::vector<TColor>& Colors) {
    auto* list = new TkxPngImageList(Owner);
    list->SetPngWidth(W);
    list->SetPngHeight(H);
    for (TColor c : Colors) {
        TkxPngImage png(COLOR_RGBALPHA, 8, W, H);
        for (Integer y = 0; y < H; ++y) {
            Byte* a = png.AlphaScanline(y);
            for (Integer x = 0; x < W; ++x) {
                png.SetPixels(x, y, c);
                // Full alpha keeps the window colour from mixing into the image, so probes can
                // compare exact colours.
                a[x] = 255;
            }
        }
        static_cast<TkxPngImageItem*>(list->PngImages()->Add())->SetPngImage(&png);
    }
    return list;
}

// A skin whose pop-up window record points at a 40 x 40 picture with its
// items rectangle 3 pixels in from each side.
TkxSkinData* PopupSkin(TComponent* Owner, Integer Inset) {
    auto* sd = NewSkin(Owner);
    sd->FActivePictures.push_back(CodedPicture(40, 40));
    TkxDataSkinPopupWindow& pw = *sd->PopupWindow;
    // Index 1 is the picture pushed above, which relies on NewSkin having put one picture in the
    // list already.
    pw.WindowPictureIndex = 1;
    pw.MaskPictureIndex = -1;
    pw.LTPoint = Point(Inset, Inset);
    // The four corner points follow the same inset as the items rectangle: with Inset 3 this one
    // is (37, 3) and the lower right one (37, 37).
    pw.RTPoint = Point(40 - Inset, Inset);
    pw.LBPoint = Point(Inset, 40 - Inset);
    pw.RBPoint = Point(40 - Inset, 40 - Inset);
    pw.ItemsRect = Rect(Inset, Inset, 40 - Inset, 40 - Inset);
    return sd;
}

// Fixture for the menu tests. Menus from NewMenu write each event they fire into one shared list,
// so a test can check the order of events as well as their number.
class MenuEx : public RangeFixture {
protected:
    // Opening a menu adds "popup" here, so tests clear the list just before the action they
    // measure.
    std::vector<std::string> Events;

    void TearDown() override {
        // Queued messages run first, before the base fixture takes down what they may still refer
        // to.
        PumpUntilIdle();
        RangeFixture::TearDown();
    }

    // Even items show image 0, red, and odd ones image 1, blue. The handlers keep a pointer to the
    // fixture, and the item's handler holds its index by value, so "click 2" names the item
    // itself.
    TkxSkinMenuEx* NewMenu(Integer Items, Integer Columns = 1, Integer ImageSize = 20) {
        auto* m = new TkxSkinMenuEx(Form);
        m->SetImages(NewImages(Form, ImageSize, ImageSize, {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0)}));
        m->SetColumnsCount(Columns);
        for (Integer i = 0; i < Items; ++i) {
            TkxSkinMenuExItem* it = m->Items()->Add();
            it->SetImageIndex(i % 2);
            it->OnClick = [this, i](TObject*) { Events.push_back("click " + std::to_string(i)); };
        }
        m->OnItemClick = [this](TObject*) { Events.push_back("item"); };
        m->OnChange = [this](TObject*) { Events.push_back("change"); };
        m->OnMenuClose = [this](TObject*) { Events.push_back("close"); };
        m->OnInternalMenuClose = [this](TObject*) { Events.push_back("internal close"); };
        m->OnMenuPopup = [this](TObject*) { Events.push_back("popup"); };
        return m;
    }
    // Null while the menu is closed, which the tests use as their check for open or closed.
    static TkxSkinMenuExPopupWindow* Window(TkxSkinMenuEx* m) { return m->PopupWindow(); }
    static TRect ScreenRect(TkxSkinMenuExPopupWindow* w) { return Bounds(w->Left(), w->Top(), w->Width(), w->Height()); }
    // The pointer over item I of the open grid.
    static void OverItem(TkxSkinMenuEx* m, Integer I) {
        TkxSkinMenuExPopupWindow* w = Window(m);
        // ItemRect is relative to the grid window, so the window's corner is added; 5 pixels in
        // lands inside the cell and clear of its neighbours.
        const TRect r = m->Items()->Items(I)->ItemRect;
        Move(w->Left() + r.Left + 5, w->Top() + r.Top + 5);
    }
    static TRect WorkArea(TComponent* Owner) { return TkxSkinPopupLevelWindow::PopupWorkArea(Owner); }
};

TEST_F(MenuEx, StartsAsPublishedAndKeepsColumnsInRange) {
    auto* m = new TkxSkinMenuEx(Form);
    EXPECT_TRUE(m->ShowActiveCursor());
    EXPECT_TRUE(m->ShowGlow());
    EXPECT_TRUE(m->ShowHints());
    EXPECT_TRUE(m->UseSkinFont());
    EXPECT_EQ(m->DefaultFont()->Name(), "Tahoma");
    EXPECT_EQ(m->DefaultFont()->Height(), 13);
    EXPECT_EQ(m->ColumnsCount(), 1);
    EXPECT_FALSE(m->AlphaBlend());
    EXPECT_FALSE(m->AlphaBlendAnimation());
    EXPECT_EQ(m->AlphaBlendValue(), 200);
    EXPECT_EQ(m->ItemIndex(), -1);
    EXPECT_EQ(m->GetSelectedItem(), nullptr);
    EXPECT_EQ(m->Items()->GetOwner(), m);
    TkxSkinMenuExItem* it = m->Items()->Add();
    EXPECT_EQ(it->ImageIndex(), -1);
    EXPECT_EQ(it->ActiveImageIndex(), -1);
    EXPECT_EQ(it->CustomGlowColor(), RGB(0, 255, 255));
    for (Integer bad : {0, 51, -3}) {
        // A valid count is set before each bad one, so a refused value shows as 7 left in place.
        // The accepted range ends at 50, and 0 is already outside it.
        m->SetColumnsCount(7);
        m->SetColumnsCount(bad);
        EXPECT_EQ(m->ColumnsCount(), 7) << bad;
    }
    m->SetColumnsCount(50);
    EXPECT_EQ(m->ColumnsCount(), 50);
    // There is one item, so index 3 points past the end and the selection has to come back as
    // null.
    m->SetItemIndex(3);
    EXPECT_EQ(m->GetSelectedItem(), nullptr);
}

TEST_F(MenuEx, TheGridLaysCellsOutInRowsOneApart) {
    struct Case {
        Integer Items, Columns;
        std::vector<TRect> Cells;
        TSize Window;
    } cases[] = {
        // 20-pixel images: 30 x 30 cells from (10, 10).
        {1, 1, {Rect(10, 10, 40, 40)}, {50, 50}},
        {3, 1, {Rect(10, 10, 40, 40), Rect(10, 41, 40, 71), Rect(10, 72, 40, 102)}, {50, 112}},
        {3, 2, {Rect(10, 10, 40, 40), Rect(40, 10, 70, 40), Rect(10, 41, 40, 71)}, {80, 81}},
        {2, 3, {Rect(10, 10, 40, 40), Rect(40, 10, 70, 40)}, {110, 50}},
    };
    // The width follows the number of columns, even when a row is not full: 2 items in 3 columns
    // give 10 + 3 * 30 + 10 = 110. Rows have one pixel between them, so 3 rows give 10 + 30 + 1 +
    // 30 + 1 + 30 + 10 = 112.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Items << " items in " << c.Columns << " columns");
        auto* m = NewMenu(c.Items, c.Columns);
        m->Popup(100, 100);
        TkxSkinMenuExPopupWindow* w = Window(m);
        ASSERT_NE(w, nullptr);
        std::vector<TRect> cells;
        for (Integer i = 0; i < c.Items; ++i) cells.push_back(m->Items()->Items(i)->ItemRect);
        EXPECT_EQ(cells, c.Cells);
        EXPECT_EQ(w->Width(), c.Window.cx);
        EXPECT_EQ(w->Height(), c.Window.cy);
        EXPECT_FALSE(w->FSkinSupport);
        m->Hide();
        EXPECT_EQ(Window(m), nullptr);
        delete m;
    }
}

TEST_F(MenuEx, WithTheSkinsPopupRecordTheGridStartsInsideItsItemsRectangle) {
    // Items rectangle (3, 3, 37, 37) of a 40 x 40 picture: cells from (13, 13);
    // 40 + 60 - 34 + 20 = 86 wide, 40 + 61 - 34 + 20 = 87 high.
    auto* light = PopupSkin(Form, 3);
    // An inset of 6 leaves an items rectangle 28 wide, so cells start at 6 + 10 = 16 and the
    // window is 40 + 60 - 28 + 20 = 92 wide.
    auto* other = PopupSkin(Form, 6);
    auto* m = NewMenu(4, 2);
    struct Step {
        TkxSkinData* SD;
        TPoint First;
        TSize Window;
        bool Skinned;
    } steps[] = {
        {light, {13, 13}, {86, 87}, true},
        {other, {16, 16}, {40 + 60 - 28 + 20, 40 + 61 - 28 + 20}, true},
        {nullptr, {10, 10}, {80, 81}, false},
        {light, {13, 13}, {86, 87}, true},
    };
    // One menu goes through all steps, so the layout must be worked out afresh at each opening.
    // The first skin returns at the end to show that nothing of the second skin or the plain look
    // is left behind.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.First.X);
        m->SetSkinData(s.SD);
        m->Popup(100, 100);
        TkxSkinMenuExPopupWindow* w = Window(m);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->FSkinSupport, s.Skinned);
        const TRect first = m->Items()->Items(0)->ItemRect;
        EXPECT_EQ(first.Left, s.First.X);
        EXPECT_EQ(first.Top, s.First.Y);
        // Item 3 is the second cell of the second row: one cell of 30 to the right, and 30 plus
        // the one pixel gap down.
        EXPECT_EQ(m->Items()->Items(3)->ItemRect, Rect(s.First.X + 30, s.First.Y + 31, s.First.X + 60, s.First.Y + 61));
        EXPECT_EQ(w->Width(), s.Window.cx);
        EXPECT_EQ(w->Height(), s.Window.cy);
        if (s.Skinned) {
            // The corner point keeps its distance from the far edges as the window grows. For the
            // first skin it is (86 - 13 + 10, 87 - 13 + 10) = (83, 84), which is 3 in from both
            // sides, as in the picture.
            EXPECT_EQ(w->NewRBPoint, Point(s.Window.cx - s.First.X + 10, s.Window.cy - s.First.Y + 10));
        }
        m->Hide();
    }
    // A window picture index outside the skin's pictures: the plain look.
    light->PopupWindow->WindowPictureIndex = 9;
    m->SetSkinData(light);
    m->Popup(100, 100);
    ASSERT_NE(Window(m), nullptr);
    EXPECT_FALSE(Window(m)->FSkinSupport);
    EXPECT_EQ(Window(m)->Width(), 80);
    m->Hide();
}

TEST_F(MenuEx, ThePlainLookDrawsTheFrameTheImagesAndTheHoveredItemsCursor) {
    auto* m = NewMenu(2, 2);
    m->Popup(200, 150);
    PumpUntilIdle();
    TkxSkinMenuExPopupWindow* w = Window(m);
    ASSERT_NE(w, nullptr);
    const TSnapshot s = SnapshotScreen();
    EXPECT_EQ(s.ColorAt(200, 150), ColorToRGB(clBtnShadow));
    EXPECT_EQ(s.ColorAt(202, 152), ColorToRGB(clWindow));
    // The first cell starts at 10 and its 20 pixel image is centred in 30, so the image begins at
    // 15. The second cell starts at 40 and its image at 45.
    EXPECT_EQ(s.ColorAt(200 + 15, 150 + 15), RGB(255, 0, 0));
    EXPECT_EQ(s.ColorAt(200 + 45, 150 + 15), RGB(0, 0, 255));
    // Row 38 lies below the image, which ends at 35, but still inside the cell, so it shows the
    // bare window colour while nothing is hovered.
    EXPECT_EQ(s.ColorAt(200 + 25, 150 + 38), ColorToRGB(clWindow));
    OverItem(m, 0);
    PumpUntilIdle();
    EXPECT_EQ(w->MouseInItem, 0);
    // The cursor bar along the cell's bottom, aqua over the window colour.
    const COLORREF bar = SnapshotScreen().ColorAt(200 + 25, 150 + 40);
    EXPECT_NE(bar, ColorToRGB(clWindow));
    // Aqua has no red in it, so blending it over the window colour lowers red more than green. The
    // check holds without fixing the strength of the blend.
    EXPECT_LT(GetRValue(bar), GetGValue(bar));
    m->Hide();
}

TEST_F(MenuEx, AtAPointItOpensBelowAndRightAndMovesInsideTheWorkArea) {
    auto* m = NewMenu(3, 1); // 50 x 112
    const TRect wa = WorkArea(Form);
    struct Case {
        // At is the point passed to Popup and Want the window's upper left corner.
        TPoint At;
        TPoint Want;
    } cases[] = {
        {{wa.Left + 100, wa.Top + 100}, {wa.Left + 100, wa.Top + 100}},
        // Near the bottom: above the point (its own height, the point's rectangle is empty).
        {{wa.Left + 100, wa.Bottom - 50}, {wa.Left + 100, wa.Bottom - 50 - 112}},
        // Near the right: flush with the right edge.
        {{wa.Right - 20, wa.Top + 100}, {wa.Right - 50, wa.Top + 100}},
        // Left of the work area: raised to its left.
        {{wa.Left - 30, wa.Top + 100}, {wa.Left, wa.Top + 100}},
        // Above it: down to its top.
        {{wa.Left + 100, wa.Top - 40}, {wa.Left + 100, wa.Top}},
    };
    // The grid is 50 x 112. Opened 50 above the lower edge it would pass that edge by 62, so it
    // goes up by its whole height; opened 20 from the right edge it would pass by 30, so it is
    // moved left until it fits.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.At.X << ", " << c.At.Y);
        m->Popup(c.At.X, c.At.Y);
        ASSERT_NE(Window(m), nullptr);
        EXPECT_EQ(Window(m)->Left(), c.Want.X);
        EXPECT_EQ(Window(m)->Top(), c.Want.Y);
        m->Hide();
    }
}

TEST_F(MenuEx, AtABarItCentresOnItAboveOrBelowByItsPosition) {
    const TRect wa = WorkArea(Form);
    // The form spans the work area so that its bar can stand at either edge.
    Form->SetBoundsRect(wa);
    PumpUntilIdle();
    auto* m = NewMenu(3, 1); // 50 x 112
    auto* bar = new TkxSkinToolBarEx(Form);
    bar->SetParent(Form);
    struct Case {
        const char* Name;
        TkxMenuExPosition Position;
        TAlign Align;
        Integer BarTop; // in the form; ignored when aligned
        bool Above;
    } cases[] = {
        {"auto, free", kxmpAuto, alNone, 300, false},
        {"auto, bottom-aligned", kxmpAuto, alBottom, 0, true},
        {"top", kxmpTop, alNone, 300, true},
        {"bottom", kxmpBottom, alNone, 300, false},
        // No room below the bar: above it.
        {"bottom, at the foot", kxmpBottom, alBottom, 0, true},
        // No room above: below it.
        {"top, at the head", kxmpTop, alTop, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The alignment left by the previous round is taken off before the bounds are set, since
        // an aligned bar gets its place from the form and would not keep these.
        bar->SetAlign(alNone);
        bar->SetBounds(40, c.BarTop, 300, 50);
        bar->SetAlign(c.Align);
        bar->SetMenuExPosition(c.Position);
        PumpUntilIdle();
        m->Popup(bar);
        TkxSkinMenuExPopupWindow* w = Window(m);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(m->ToolBarEx(), bar);
        const TPoint p = bar->ClientToScreen(Point(bar->Width() / 2, bar->Height()));
        // The grid is centred on the bar by half its width of 50, then held between the left and
        // right edges of the work area.
        EXPECT_EQ(w->Left(), std::max(wa.Left, std::min(p.X - 25, wa.Right - 50)));
        // P lies on the bar's lower edge, so opening above means going up by the bar's 50 and then
        // by the grid's 112.
        EXPECT_EQ(w->Top(), c.Above ? p.Y - 50 - 112 : p.Y);
        m->Hide();
        // Closing forgets the bar: the next opening is at the point.
        EXPECT_EQ(m->ToolBarEx(), nullptr);
    }
    m->Popup(wa.Left + 10, wa.Top + 20);
    ASSERT_NE(Window(m), nullptr);
    EXPECT_EQ(Window(m)->Left(), wa.Left + 10);
    m->Hide();
}

TEST_F(MenuEx, ReopeningAtABarKeepsThatBar) {
    auto* m = NewMenu(2);
    auto* bar = Place(new TkxSkinToolBarEx(Form), 10, 100, 300, 50);
    m->Popup(20, 20);
    // The grid is still open at a point here. Closing a grid forgets its bar, so reopening must
    // not let the close of the first grid wipe out the bar given for the second.
    m->Popup(bar);
    ASSERT_NE(Window(m), nullptr);
    EXPECT_EQ(m->ToolBarEx(), bar);
    const TPoint p = bar->ClientToScreen(Point(150, 50));
    EXPECT_EQ(Window(m)->Top(), p.Y);
    m->Hide();
    // A freed bar is forgotten.
    m->Popup(bar);
    // The menu is still open when its bar goes, so it must drop its pointer at once, and the Hide
    // below must work without a bar.
    delete bar;
    EXPECT_EQ(m->ToolBarEx(), nullptr);
    m->Hide();
}

TEST_F(MenuEx, TheKeysMoveTheHoveredItemAcrossTheGrid) {
    // Two columns of five items:  0 1 / 2 3 / 4
    auto* m = NewMenu(5, 2);
    // Left and right step through the items in order and wrap at the ends. Up and down move by a
    // whole row and stay put when no item is there: down from 3 would be 5, past the last item.
    // With nothing hovered, left and up start at the last item, right and down at the first.
    struct Case {
        Integer From;
        UINT Key;
        Integer To;
    } cases[] = {
        {-1, VK_LEFT, 4},  {-1, VK_RIGHT, 0}, {-1, VK_UP, 4},  {-1, VK_DOWN, 0}, {0, VK_LEFT, 4},
        {4, VK_RIGHT, 0},  {2, VK_LEFT, 1},   {1, VK_RIGHT, 2}, {0, VK_DOWN, 2},  {2, VK_DOWN, 4},
        {4, VK_DOWN, 4},   {1, VK_DOWN, 3},   {3, VK_DOWN, 3}, {3, VK_UP, 1},    {4, VK_UP, 2},
        {0, VK_UP, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.From << " key " << c.Key);
        m->Popup(100, 100);
        TkxSkinMenuExPopupWindow* w = Window(m);
        ASSERT_NE(w, nullptr);
        // From no hovered item, five presses of the right key are enough to reach item 4, the
        // furthest start in the table.
        for (Integer k = 0; k < 5 && c.From != -1 && w->MouseInItem != c.From; ++k) KeyDown(VK_RIGHT);
        ASSERT_EQ(w->MouseInItem, c.From);
        KeyDown(c.Key);
        EXPECT_EQ(w->MouseInItem, c.To);
        KeyDown(VK_ESCAPE);
        EXPECT_EQ(Window(m), nullptr);
    }
}

TEST_F(MenuEx, EnterChoosesTheHoveredItemAndWithNoneReRunsTheCurrentOne) {
    auto* m = NewMenu(3);
    m->Popup(100, 100);
    // In a single column the first press goes from nothing to item 0 and the second to item 1.
    KeyDown(VK_DOWN);
    KeyDown(VK_DOWN);
    Events.clear();
    KeyDown(VK_RETURN);
    EXPECT_EQ(Window(m), nullptr);
    EXPECT_EQ(m->ItemIndex(), 1);
    // The grid is closed before any of the choice's events fire, so handlers run with the menu
    // already shut. The change event comes last, and it comes because the index really moved.
    EXPECT_EQ(Events, (std::vector<std::string>{"internal close", "close", "click 1", "item", "change"}));
    // Nothing hovered: the current item counts as chosen again, no change.
    m->Popup(100, 100);
    Events.clear();
    // Space acts like Enter. The reopened grid has no hovered item, although the current index is
    // still 1.
    KeyDown(VK_SPACE);
    EXPECT_EQ(Events, (std::vector<std::string>{"internal close", "close", "click 1", "item"}));
}

TEST_F(MenuEx, EscapeAClickOutsideAndTheSystemKeyCloseWithoutAChoice) {
    auto* m = NewMenu(3);
    // The index starts at 0 while the pointer rests on item 2, so a close that wrongly took the
    // hovered item would show up as 2.
    m->SetItemIndex(0);
    struct Step {
        const char* Name;
        std::function<void()> Do;
    } steps[] = {
        {"escape", [] { KeyDown(VK_ESCAPE); }},
        {"click outside", [] { Click(kFormX + 300, kFormY + 250); }},
        {"right click outside", [] { Click(kFormX + 300, kFormY + 250, ibRight); }},
        {"the system key", [] { PostMessage(Screen()->ActiveForm() ? Screen()->ActiveForm()->Handle() : nullptr, WM_SYSKEYDOWN, VK_MENU, 0); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        m->Popup(kFormX + 20, kFormY + 20);
        ASSERT_NE(Window(m), nullptr);
        OverItem(m, 2);
        PumpUntilIdle();
        Events.clear();
        s.Do();
        PumpUntilIdle();
        EXPECT_EQ(Window(m), nullptr);
        EXPECT_EQ(Events, (std::vector<std::string>{"internal close", "close"}));
        EXPECT_EQ(m->ItemIndex(), 0);
    }
}

TEST_F(MenuEx, AClickOnAnItemChoosesItAndTellsTheBar) {
    auto* m = NewMenu(3);
    auto* bar = Place(new TkxSkinToolBarEx(Form), 10, 200, 300, 50);
    // The bar needs a real item before item 0 can be marked as hovered.
    bar->Items()->Add();
    bar->MouseInItem = 0; // as if hovered when the menu opened
    bar->Item(0)->Active = true;
    m->Popup(bar);
    OverItem(m, 2);
    Events.clear();
    Press();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Window(m), nullptr);
    EXPECT_EQ(m->ItemIndex(), 2);
    EXPECT_EQ(Events, (std::vector<std::string>{"internal close", "close", "click 2", "item", "change"}));
    // A choice in the grid also takes back the bar's hover state, both the index and the item's
    // own flag.
    EXPECT_EQ(bar->MouseInItem, -1);
    EXPECT_FALSE(bar->Item(0)->Active);
}

TEST_F(MenuEx, WhileOpenItHandsOnEveryMessageItDoesNotConsume) {
    std::vector<UINT> seen;
    // Set before the menu opens, because the open grid puts its own handler in front and passes
    // messages on to the one it found. The filter drops other traffic such as painting, so the
    // list can be compared exactly.
    Application()->OnMessage = [&seen](MSG& Msg, bool&) {
        if (Msg.message == WM_USER + 7 || Msg.message == WM_KEYDOWN || Msg.message == WM_CANCELMODE)
            seen.push_back(Msg.message);
    };
    auto* m = NewMenu(3);
    m->Popup(100, 100);
    ASSERT_NE(Window(m), nullptr);
    PostMessage(Form->Handle(), WM_USER + 7, 0, 0);
    PumpUntilIdle();
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 7}));
    // A key is the grid's own.
    KeyDown(VK_DOWN);
    EXPECT_EQ(seen.size(), 1u);
    // A closing message closes the grid and still reaches the handler.
    PostMessage(Form->Handle(), WM_CANCELMODE, 0, 0);
    PumpUntilIdle();
    EXPECT_EQ(Window(m), nullptr);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 7, WM_CANCELMODE}));
    // Closed: the handler is the application's again.
    KeyDown(VK_DOWN);
    EXPECT_EQ(seen.back(), UINT(WM_KEYDOWN));
    // The handler refers to the local list, so it has to come off before the test returns.
    Application()->OnMessage = nullptr;
}

TEST_F(MenuEx, WithoutImagesItFiresPopupAndOpensNothing) {
    auto* m = NewMenu(2);
    m->SetImages(nullptr);
    m->Popup(10, 10);
    EXPECT_EQ(Window(m), nullptr);
    // The popup event fires before the menu looks for images, so it is seen even though no window
    // follows, and no close events come after it.
    EXPECT_EQ(Events, (std::vector<std::string>{"popup"}));
}

TEST_F(MenuEx, AnOwnerFreedInTheItemsClickHandlerLeavesCleanly) {
    // The menu gets an owner of its own so that it can be freed without the form. The image list
    // belongs to the form and outlives it.
    auto* owner = new TComponent(Application());
    auto* m = new TkxSkinMenuEx(owner);
    m->SetImages(NewImages(Form, 20, 20, {RGB(255, 0, 0)}));
    m->Items()->Add()->SetImageIndex(0);
    int after = 0;
    // This frees the menu and the item whose handler is still running. The code after the call
    // must not touch either of them, and the menu's own item event must not fire.
    m->Items()->Items(0)->OnClick = [owner](TObject*) { delete owner; };
    m->OnItemClick = [&after](TObject*) { ++after; };
    m->Popup(100, 100);
    OverItem(m, 0);
    Press();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(after, 0);
}

TEST_F(MenuEx, AnOwnerFreedDuringTheFadeLeavesCleanly) {
    auto* owner = new TComponent(Application());
    auto* m = new TkxSkinMenuEx(owner);
    m->SetImages(NewImages(Form, 20, 20, {RGB(255, 0, 0)}));
    m->Items()->Add()->SetImageIndex(0);
    m->SetAlphaBlend(true);
    m->SetAlphaBlendAnimation(true);
    // The fade pumps once before it starts: the owner goes then.
    constexpr UINT kFree = WM_USER + 9;
    Application()->OnMessage = [owner](MSG& Msg, bool& Handled) {
        if (Msg.message == kFree) {
            delete owner;
            Handled = true;
        }
    };
    // Posted before Popup is called, so the message is already waiting when the fade first pumps
    // the queue.
    PostMessage(Form->Handle(), kFree, 0, 0);
    // The menu no longer exists when this call returns, so m must not be used from here on.
    m->Popup(100, 100);
    PumpUntilIdle();
    EXPECT_EQ(Application()->OnMessage != nullptr, true); // the grid never hooked in
    Application()->OnMessage = nullptr;
}

TEST_F(MenuEx, AGridClosedDuringTheFadeIsFreedOnceTheFadeHasReturned) {
    auto* m = NewMenu(1);
    m->SetAlphaBlend(true);
    m->SetAlphaBlendAnimation(true);
    constexpr UINT kClose = WM_USER + 9;
    Application()->OnMessage = [m](MSG& Msg, bool& Handled) {
        if (Msg.message == kClose) {
            // Hide is called from inside Popup, while the fade still works with the window. The
            // window must therefore outlive the fade, although the menu already reports none once
            // Popup is back.
            m->Hide();
            Handled = true;
        }
    };
    PostMessage(Form->Handle(), kClose, 0, 0);
    m->Popup(100, 100);
    EXPECT_EQ(Window(m), nullptr);
    // The grid closed before it was fully shown still fires both close events, once each and after
    // the popup event.
    EXPECT_EQ(Events, (std::vector<std::string>{"popup", "internal close", "close"}));
    EXPECT_EQ(GetCapture(), nullptr);
    PumpUntilIdle();
    EXPECT_EQ(Application()->OnMessage != nullptr, true); // the grid never hooked in
    Application()->OnMessage = nullptr;
}

TEST_F(MenuEx, AFadeWithAValueBelowFifteenStepsByOne) {
    auto* m = NewMenu(1);
    m->SetAlphaBlend(true);
    m->SetAlphaBlendAnimation(true);
    // A step of a fifteenth would be 7 / 15 = 0 in whole numbers and the fade would never end, so
    // the step must be at least 1.
    m->SetAlphaBlendValue(7);
    m->Popup(100, 100);
    ASSERT_NE(Window(m), nullptr);
    BYTE alpha = 0;
    COLORREF key = 0;
    DWORD flags = 0;
    // Reads the alpha from the window itself, so it shows where the fade ended and not just what
    // the property holds.
    ASSERT_TRUE(GetLayeredWindowAttributes(Window(m)->Handle(), &key, &alpha, &flags));
    EXPECT_EQ(alpha, 7);
    m->Hide();
}

TEST_F(MenuEx, ItemsGoThroughTheFormFile) {
    auto* form = new TForm(Application());
    form->SetName("MenuForm");
    auto* m = new TkxSkinMenuEx(form);
    m->SetName("Menu");
    TkxSkinMenuExItem* it = m->Items()->Add();
    it->SetImageIndex(2);
    it->SetActiveImageIndex(4);
    it->SetHint("two");
    it->SetUseCustomGlowColor(true);
    it->SetCustomGlowColor(RGB(9, 8, 7));
    // The second item keeps its defaults, to show that an untouched item is also written and comes
    // back with image index -1.
    m->Items()->Add();
    m->SetColumnsCount(4);
    m->SetAlphaBlendValue(120);
    const String text = ComponentToText(form);
    delete form;
    // Prints the whole form text with any failure below.
    SCOPED_TRACE(text);
    auto* back = new TForm(Application());
    ASSERT_NO_THROW(TextToComponent(text, back));
    auto* loaded = dynamic_cast<TkxSkinMenuEx*>(back->FindComponent("Menu"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Items()->Count(), 2);
    const TkxSkinMenuExItem* l = loaded->Items()->Items(0);
    EXPECT_EQ(l->ImageIndex(), 2);
    EXPECT_EQ(l->ActiveImageIndex(), 4);
    EXPECT_EQ(l->Hint(), "two");
    EXPECT_TRUE(l->UseCustomGlowColor());
    EXPECT_EQ(l->CustomGlowColor(), RGB(9, 8, 7));
    EXPECT_EQ(loaded->Items()->Items(1)->ImageIndex(), -1);
    EXPECT_EQ(loaded->ColumnsCount(), 4);
    EXPECT_EQ(loaded->AlphaBlendValue(), 120);
    delete back;
}

} // namespace
} // namespace kx::test
