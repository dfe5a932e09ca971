// The skinned list box through the input pipeline: layout and bars of the
// container, selection through the inner list, the caption buttons' repeat
// on the virtual clock, and the items' looks against the coded picture.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/RangeTestSupport.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/Menus.h"

namespace kx::test {
namespace {

// A list record over the coded 30 x 30 picture: nine parts with 4-pixel
// borders, items 10 high cut from the top rows, the active and focus items
// below them.
TkxDataSkinListBox* AddListRecord(TkxSkinData* sd, Integer itemHeight = 10) {
    // The record is built in a unique_ptr that then moves into sd->CtrlList, so the skin data owns
    // it. The raw pointer returned stays valid as long as the record stays in that list, and
    // callers must not delete it.
    auto r = std::make_unique<TkxDataSkinListBox>("listbox");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 30, 30);
    r->LTPoint = Point(4, 4);
    r->RTPoint = Point(26, 4);
    r->LBPoint = Point(4, 26);
    r->RBPoint = Point(26, 26);
    r->ClRect = Rect(4, 4, 26, 26);
    // The three item pictures share the rows 0 to itemHeight and differ only in their left edge: 0
    // plain, 10 active, 20 focused. A pixel sampled from an item therefore tells which state was
    // drawn. An itemHeight of 0 makes all three, and the text rectangle, empty.
    r->SItemRect = Rect(0, 0, 6, itemHeight);
    r->ActiveItemRect = Rect(10, 0, 16, itemHeight);
    r->FocusItemRect = Rect(20, 0, 26, itemHeight);
    r->ItemTextRect = Rect(1, 0, 5, itemHeight);
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

// Base for the list tests. Lists are created with Form as owner and parent, and NewList returns
// after the message queue has run dry, so a test can read the layout at once. Clicks go to the
// container in its own coordinates, and the input pipeline has to carry them on to the inner list.
class SkinListBox : public RangeFixture {
protected:
    TkxSkinListBox* NewList(Integer items, Integer w = 120, Integer h = 120, TkxSkinData* sd = nullptr) {
        auto* l = new TkxSkinListBox(Form);
        l->SetParent(Form);
        l->SetBounds(10, 10, w, h);
        // The skin is set before the items are added, so the items arrive in a list that already
        // has its record's item height and borders.
        if (sd) l->SetSkinData(sd);
        for (Integer i = 0; i < items; ++i) l->Items()->Add("item " + std::to_string(i));
        PumpUntilIdle();
        return l;
    }
    static TRect BoundsOf(TControl* c) { return Bounds(c->Left(), c->Top(), c->Width(), c->Height()); }
    // A point of the inner list, in the container's coordinates.
    static void ClickItem(TkxSkinListBox* l, Integer index) {
        // ItemRect is relative to the inner list, so the list's own offset in the container is
        // added. The point 5 right and 3 down lies inside the item for rows of 20 as well as for
        // the skinned rows of 10.
        const TRect r = l->ItemRect(index);
        ClickAt(l, l->ListBox->Left() + r.Left + 5, l->ListBox->Top() + r.Top + 3);
    }
};

// ---------------------------------------------------------------------------
// Layout

TEST_F(SkinListBox, TheInnerListAndTheBarsArePlacedByRecordCaptionAndColumns) {
    // Every control is 120 x 120. Built-in rows are 20 high, so 3 items need 60 pixels and fit
    // while 30 need 600 and do not. The skinned borders of 4 leave 4 to 116, and a bar 19 wide
    // ending at 116 starts at 97, which is where the list then stops. With columns the bar lies
    // along the bottom but is still held in ScrollBar, not in HScrollBar.
    struct Case {
        const char* Name;
        bool Skinned;
        bool Caption;
        Integer Columns;
        Integer Items;
        TRect List;
        TRect Bar; // empty: no bar
    } cases[] = {
        {"built-in, fits", false, false, 0, 3, Rect(2, 2, 118, 118), TRect{}},
        {"built-in, overflows", false, false, 0, 30, Rect(2, 2, 100, 118), Bounds(100, 1, 19, 118)},
        {"built-in caption, fits", false, true, 0, 3, Rect(2, 21, 118, 118), TRect{}},
        {"built-in caption, overflows", false, true, 0, 30, Rect(2, 21, 100, 118), Bounds(100, 20, 19, 99)},
        {"built-in columns, overflow", false, false, 2, 30, Rect(2, 2, 118, 100), Bounds(1, 100, 118, 19)},
        {"skinned, fits", true, false, 0, 3, Rect(4, 4, 116, 116), TRect{}},
        // The bar keeps its own width (19 in its built-in look) and height.
        {"skinned, overflows", true, false, 0, 30, Rect(4, 4, 97, 116), Bounds(97, 4, 19, 112)},
        {"skinned columns, overflow", true, false, 2, 30, Rect(4, 4, 116, 97), Bounds(4, 97, 112, 19)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TkxSkinData* sd = nullptr;
        if (c.Skinned) {
            sd = NewSkin(Form);
            AddListRecord(sd);
        }
        auto* l = new TkxSkinListBox(Form);
        l->SetParent(Form);
        l->SetBounds(10, 10, 120, 120);
        // Caption mode and columns are set before the skin and the items, and the queue is pumped
        // once at the end, so the check sees the final layout and none of the steps between.
        l->SetCaptionMode(c.Caption);
        l->SetColumns(c.Columns);
        if (sd) l->SetSkinData(sd);
        for (Integer i = 0; i < c.Items; ++i) l->Items()->Add("item " + std::to_string(i));
        PumpUntilIdle();
        EXPECT_EQ(BoundsOf(l->ListBox), c.List);
        // An empty rectangle in the table stands for "no bar", and then the pointer itself must be
        // null: a bar that is not needed does not exist, rather than being hidden.
        if (c.Bar.IsEmpty()) {
            EXPECT_EQ(l->ScrollBar, nullptr);
        } else {
            ASSERT_NE(l->ScrollBar, nullptr);
            EXPECT_EQ(BoundsOf(l->ScrollBar), c.Bar);
        }
        // The list goes first because it refers to the skin data. Both are deleted in each round
        // so that the next case starts on a form without an older list at the same place.
        delete l;
        delete sd;
    }
}

TEST_F(SkinListBox, TheVerticalBarComesWithTheFirstItemThatDoesNotFitWithAPageOfTheVisibleRows) {
    // 116 pixels of list hold five rows of 20 fully.
    auto* l = NewList(5);
    EXPECT_EQ(l->ScrollBar, nullptr);
    l->Items()->Add("sixth");
    PumpUntilIdle();
    ASSERT_NE(l->ScrollBar, nullptr);
    // Six items give a Max of 5, the last index and not the count. With a page of 5 that leaves
    // exactly one line to scroll.
    EXPECT_EQ(l->ScrollBar->PageSize(), 5);
    EXPECT_EQ(l->ScrollBar->Max(), 5);
    // Index 5 is the sixth item. Back at five items the bar must be gone again, so the layout is
    // checked in both directions.
    l->Items()->Delete(5);
    PumpUntilIdle();
    EXPECT_EQ(l->ScrollBar, nullptr);
}

TEST_F(SkinListBox, ItemsAddedInOneUpdateShowTheBarAtTheEndOfIt) {
    auto* l = NewList(0);
    l->Items()->BeginUpdate();
    for (int i = 0; i < 12; ++i) l->Items()->Add("item");
    // No pumping follows here: EndUpdate has to lay the container out before it returns, and the
    // bar is expected right away. The same holds for Clear below, which must take the bar away
    // within the call.
    l->Items()->EndUpdate();
    ASSERT_NE(l->ScrollBar, nullptr);
    EXPECT_EQ(l->ScrollBar->PageSize(), 5);
    l->Items()->Clear();
    EXPECT_EQ(l->ScrollBar, nullptr);
}

TEST_F(SkinListBox, ARowCountSizesTheControlAndShowsABarOnlyBeyondIt) {
    auto* l = NewList(5);
    l->SetRowCount(5);
    PumpUntilIdle();
    // Five rows of 20 plus the 2-pixel frame above and below give 104. The five items then fit
    // exactly, which is the border case for showing no bar.
    EXPECT_EQ(l->Height(), 5 * 20 + 4);
    EXPECT_EQ(l->ScrollBar, nullptr);
    l->Items()->Add("sixth");
    PumpUntilIdle();
    EXPECT_NE(l->ScrollBar, nullptr);
}

TEST_F(SkinListBox, AnItemOnePixelWiderThanTheTextAreaShowsTheHorizontalBarAboveWhichTheListEnds) {
    auto* l = NewList(0);
    l->SetHorizontalExtent(true);
    TCanvas* c = l->GetCanvas();
    // The canvas gets the inner list's font so that the widths measured here are the ones the list
    // finds for its own items.
    c->Font()->Assign(l->ListBox->Font());
    // The text area of the built-in look is the list's width less 4.
    String wide = "W";
    while (c->TextWidth(wide) < l->ListBox->Width() - 4 + 1) wide += "i";
    ASSERT_EQ(c->TextWidth(wide), l->ListBox->Width() - 4 + 1) << "no string of the exact width";
    l->Items()->Add("short");
    PumpUntilIdle();
    EXPECT_EQ(l->HScrollBar, nullptr);
    l->Items()->Add(wide);
    PumpUntilIdle();
    ASSERT_NE(l->HScrollBar, nullptr);
    EXPECT_EQ(l->HScrollBar->SmallChange(), c->TextWidth("0"));
    // The list ends at 120 - 2 - 18 = 100, the same line at which the bar of the built-in column
    // layout starts.
    EXPECT_EQ(l->ListBox->Top() + l->ListBox->Height(), l->Height() - 2 - 18);
    // With room to scroll, an arrow key moves the text one "0" to the
    // right; removing the wide items takes the bar and the offset away.
    l->Items()->Add(wide + wide + wide);
    ClickItem(l, 0);
    KeyDown(VK_RIGHT);
    KeyUp(VK_RIGHT);
    PumpUntilIdle();
    EXPECT_EQ(l->ListBox->FHorizontalExtentValue, c->TextWidth("0"));
    EXPECT_EQ(l->HScrollBar->Position(), c->TextWidth("0"));
    // The higher index goes first, so the second call still finds the wide item at index 1. Only
    // "short" is left, and both the bar and the offset must be reset.
    l->Items()->Delete(2);
    l->Items()->Delete(1);
    PumpUntilIdle();
    EXPECT_EQ(l->HScrollBar, nullptr);
    EXPECT_EQ(l->ListBox->FHorizontalExtentValue, 0);
}

TEST_F(SkinListBox, ShrinkingTheListMovesTheScrolledTextFurtherLeftAndGrowingBringsItBack) {
    auto* l = NewList(1);
    // The offset is written straight into the field, without a bar or wide items, to look at the
    // resize rule alone. 10 pixels less width turn 30 into 40; 50 more would give 40 - 50 = -10,
    // which stops at 0.
    l->ListBox->FHorizontalExtentValue = 30;
    l->SetWidth(l->Width() - 10);
    EXPECT_EQ(l->ListBox->FHorizontalExtentValue, 40);
    l->SetWidth(l->Width() + 50);
    EXPECT_EQ(l->ListBox->FHorizontalExtentValue, 0);
}

TEST_F(SkinListBox, AnItemHeightOfZeroFallsBackToTheFontsItemHeightAndTheBuiltInItems) {
    // The expected height is taken from the font of a plain list, so the test does not depend on
    // which font the system supplies.
    const Integer fontH = FontTextHeight(NewList(0)->ListBox->Font());
    TkxSkinData* sd = NewSkin(Form);
    AddListRecord(sd, 0);
    auto* l = NewList(30, 120, 120, sd);
    EXPECT_EQ(l->ListBox->ItemHeight(), fontH);
    ASSERT_NE(l->ScrollBar, nullptr);
    // Whole rows only: the integer division drops a row that is cut off at the bottom, as in the
    // layout with a fixed item height.
    EXPECT_EQ(l->ScrollBar->PageSize(), RectHeight(l->ListRect) / fontH);
    // The items show in the built-in look: the chosen one highlighted.
    l->SetItemIndex(0);
    PumpUntilIdle();
    EXPECT_EQ(At(l, l->ListBox->Left() + 60, l->ListBox->Top() + 1), Rgb(clHighlight));
    // The same from the property, without a skin.
    auto* plain = NewList(3);
    plain->SetDefaultItemHeight(0);
    EXPECT_EQ(plain->ListBox->ItemHeight(), fontH);
}

// ---------------------------------------------------------------------------
// Selection and input through the inner list

TEST_F(SkinListBox, MouseAndKeysSelectThroughTheInnerListAndTheContainerIsTheSender) {
    auto* l = NewList(10);
    std::vector<TObject*> clicks;
    l->OnListBoxClick = [&](TObject* s) { clicks.push_back(s); };
    Integer keys = 0;
    // The comparison adds 1 only when the sender is the container. A count of 1 later proves both
    // that the key arrived once and that the inner list did not name itself as sender.
    l->OnListBoxKeyDown = [&](TObject* s, Word&, TShiftState) { keys += s == l; };
    ClickItem(l, 2);
    EXPECT_EQ(l->ItemIndex(), 2);
    // The assertion must come before back(), which is undefined on an empty vector.
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back(), l);
    // The earlier click left the focus in the inner list, so the key goes there and moves the
    // selection from 2 to 3.
    KeyDown(VK_DOWN);
    KeyUp(VK_DOWN);
    PumpUntilIdle();
    EXPECT_EQ(l->ItemIndex(), 3);
    EXPECT_EQ(keys, 1);
}

TEST_F(SkinListBox, AWheelNotchOfAnySizeScrollsExactlyOneLine) {
    auto* l = NewList(40);
    ClickItem(l, 0);
    for (Integer notches : {1, 3}) {
        SCOPED_TRACE(notches);
        const Integer top = l->GetTopIndex();
        // One notch is 120, and a negative value scrolls down. The second round sends -360 in a
        // single message and must still move one line: the top goes from 0 to 1 and then from 1 to
        // 2. It is read anew each round for that reason.
        Wheel(-notches * 120);
        PumpUntilIdle();
        EXPECT_EQ(l->GetTopIndex(), top + 1);
        EXPECT_EQ(l->ScrollBar->Position(), top + 1);
    }
}

TEST_F(SkinListBox, MovingTheBarScrollsTheList) {
    auto* l = NewList(40);
    ASSERT_NE(l->ScrollBar, nullptr);
    // The position is set from code, not with the mouse. The bar has to report that change to the
    // container, which hands it to the list as the new top index.
    l->ScrollBar->SetPosition(7);
    PumpUntilIdle();
    EXPECT_EQ(l->GetTopIndex(), 7);
}

// ---------------------------------------------------------------------------
// Caption buttons

class SkinListBoxButtons : public SkinListBox {
protected:
    // The shared list for the button tests has 20 items with item 10 selected, so a test can step
    // several times up or down without reaching an end, where further steps would show no change.
    TkxSkinListBox* L = nullptr;
    void SetUp() override {
        SkinListBox::SetUp();
        L = NewList(20);
        L->SetCaptionMode(true);
        L->SetItemIndex(10);
        PumpUntilIdle();
    }
    // The buttons' rectangles are in the container's coordinates, ready for MoveTo. As the tests
    // use them, index 0 steps up, 1 steps down and 2 is the check button.
    TPoint Centre(Integer i) const {
        const TRect& r = L->Buttons[i].R;
        return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // The button is left held down. The caller has to send Release, either here or after moving
    // away, since what happens depends on where the pointer is by then.
    void PressOn(Integer i) {
        MoveTo(L, Centre(i).X, Centre(i).Y);
        Press();
        PumpUntilIdle();
    }
};

TEST_F(SkinListBoxButtons, TheBuiltInButtonsTakeTheCaptionHeightUpTo17Pixels) {
    // A caption of 30 reaches the limit of 17, while one of 15 gives 15 - 3 = 12. On a list 120
    // wide, button 0 then spans 101 to 118 or 106 to 118, from the right edge inwards, with button
    // 1 directly to its left. The rectangle is one pixel less high than wide, as it runs from 2 to
    // size + 1.
    for (auto [height, size] : {std::pair{30, 17}, std::pair{15, 12}}) {
        L->SetDefaultCaptionHeight(height);
        // Repainting and pumping come before the rectangles are read, so that they reflect the new
        // caption height.
        L->Repaint();
        PumpUntilIdle();
        EXPECT_EQ(L->Buttons[0].R, Rect(L->Width() - size - 2, 2, L->Width() - 2, size + 1));
        EXPECT_EQ(L->Buttons[1].R.Right, L->Buttons[0].R.Left);
        EXPECT_EQ(RectWidth(L->Buttons[2].R), size);
    }
}

TEST_F(SkinListBoxButtons, AShortClickStepsOnceOnRelease) {
    PressOn(1);
    // Pressing alone must change nothing; the step belongs to the release. Otherwise a short click
    // would step twice.
    EXPECT_EQ(L->ItemIndex(), 10);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(L->ItemIndex(), 11);
}

TEST_F(SkinListBoxButtons, AHeldButtonStepsAfter600MsThenEvery100AndOnceMoreOnRelease) {
    PressOn(1);
    // Traced on the virtual clock: nothing at 599 ms, item 11 at 600, still 11 at 699, 12 at 700
    // and 14 at 900. Stopping one millisecond short of each border shows that the step comes
    // neither early nor late.
    Advance(599);
    EXPECT_EQ(L->ItemIndex(), 10);
    Advance(1);
    EXPECT_EQ(L->ItemIndex(), 11);
    Advance(99);
    EXPECT_EQ(L->ItemIndex(), 11);
    Advance(1);
    EXPECT_EQ(L->ItemIndex(), 12);
    Advance(200);
    EXPECT_EQ(L->ItemIndex(), 14);
    // The release adds its own step even after repeats, so 14 becomes 15. The 500 ms after it then
    // prove that the repeat has stopped.
    Release();
    PumpUntilIdle();
    EXPECT_EQ(L->ItemIndex(), 15);
    Advance(500);
    EXPECT_EQ(L->ItemIndex(), 15);
}

TEST_F(SkinListBoxButtons, TheRepeatPausesOffTheButtonAndResumesEvery50MsBackOnIt) {
    PressOn(0);
    Advance(600);
    EXPECT_EQ(L->ItemIndex(), 9);
    // The point (10, 60) is below the caption, over the list. The mouse button stays down, so the
    // repeat is paused and not ended, and the 400 ms spent there are not made up for later.
    MoveTo(L, 10, 60);
    PumpUntilIdle();
    Advance(400);
    EXPECT_EQ(L->ItemIndex(), 9);
    MoveTo(L, Centre(0).X, Centre(0).Y);
    PumpUntilIdle();
    // Back on the button there is no new wait of 600 ms. The first step comes after 50 ms, from 9
    // to 8, and the next 100 ms bring two more, down to 6.
    Advance(50);
    EXPECT_EQ(L->ItemIndex(), 8);
    Advance(100);
    EXPECT_EQ(L->ItemIndex(), 6);
    Release();
    PumpUntilIdle();
}

TEST_F(SkinListBoxButtons, TheCheckButtonFiresItsEventOverItAndClicksTheListElsewhere) {
    int checks = 0, listClicks = 0;
    L->OnCheckButtonClick = [&](TObject* s) { checks += s == L; };
    L->OnListBoxClick = [&](TObject*) { ++listClicks; };
    PressOn(2);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(listClicks, 0);
    // Pressed on the button but released over the list: the check event stays at one, and the
    // release counts as a click on the list instead. The first half showed that a complete click
    // on the button does not reach the list.
    PressOn(2);
    MoveTo(L, 10, 60);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(listClicks, 1);
}

TEST_F(SkinListBoxButtons, TheBuiltInButtonShowsTheHotAndPressedFills) {
    const TRect r = L->Buttons[1].R;
    // The sample point is near the lower left corner, inside the border, so the fill is measured
    // there and the frame separately at the top left corner.
    const Integer x = r.Left + 2, y = r.Bottom - 2;
    EXPECT_EQ(At(L, x, y), Rgb(clBtnShadow));
    MoveTo(L, x, y);
    PumpUntilIdle();
    // A TColor keeps blue in its high byte, so 0xF3D4C1 is red C1, green D4, blue F3. Reading it
    // as a web colour would swap red and blue.
    EXPECT_EQ(At(L, x, y), Rgb(TColor(0xF3D4C1)));
    EXPECT_EQ(At(L, r.Left, r.Top), Rgb(TColor(0xB76B3B)));
    Press();
    PumpUntilIdle();
    EXPECT_EQ(At(L, x, y), Rgb(TColor(0xE4BCA2)));
    Release();
    PumpUntilIdle();
}

TEST_F(SkinListBoxButtons, ARightAlignedCaptionEndsTwoPixelsLeftOfItsRectangle) {
    TkxSkinData* sd = NewSkin(Form);
    auto* r = AddListRecord(sd);
    // The right edge at 26 is 4 pixels short of the 30-pixel picture. That distance is kept when
    // the picture is stretched to the control, so on a list 120 wide the caption rectangle ends at
    // 116.
    r->CaptionRect = Rect(4, 0, 26, 4);
    L->SetCaption("x");
    L->SetShowCaptionButtons(false);
    L->SetAlignment(taRightJustify);
    L->SetSkinData(sd);
    PumpUntilIdle();
    EXPECT_EQ(L->NewCaptionRect.Right, L->Width() - 4);
}

// ---------------------------------------------------------------------------
// Item looks

TEST_F(SkinListBox, BuiltInItemsFillWithTheWindowAndHighlightColours) {
    auto* l = NewList(0);
    // Empty strings keep letters out of the sampled pixels. With rows of 20, the offsets 10 and 30
    // are the middle of items 0 and 1, and 60 lies below both.
    l->Items()->Add("");
    l->Items()->Add("");
    l->SetItemIndex(1);
    PumpUntilIdle();
    const Integer lx = l->ListBox->Left(), ly = l->ListBox->Top();
    EXPECT_EQ(At(l, lx + 10, ly + 10), Rgb(clWindow));
    EXPECT_EQ(At(l, lx + 10, ly + 30), Rgb(clHighlight));
    // Below the last item the window colour runs on.
    EXPECT_EQ(At(l, lx + 10, ly + 60), Rgb(clWindow));
    // The frame: shadow outside, the list's colour inside.
    EXPECT_EQ(At(l, 0, 50), Rgb(clBtnShadow));
    EXPECT_EQ(At(l, 1, 50), Rgb(l->ListBox->Color()));
}

TEST_F(SkinListBox, SkinnedItemsAreCutFromTheirPictureRectanglesByState) {
    TkxSkinData* sd = NewSkin(Form);
    AddListRecord(sd);
    auto* l = NewList(0, 120, 120, sd);
    for (int i = 0; i < 3; ++i) l->Items()->Add("");
    l->SetItemIndex(1);
    PumpUntilIdle();
    const Integer lx = l->ListBox->Left(), ly = l->ListBox->Top();
    // Items tile their 6-pixel picture strip across the width.
    for (Integer x : {0, 3, 8, 20}) {
        SCOPED_TRACE(x);
        // Both samples are picture row 4 of their item, as item 1 starts at 10. For x = 8 the
        // strip has repeated once, so 8 % 6 = 2 gives column 2 for the plain item and 12 for the
        // active one.
        EXPECT_EQ(At(l, lx + x, ly + 4), CodedPixel(x % 6, 4));
        EXPECT_EQ(At(l, lx + x, ly + 14), CodedPixel(10 + x % 6, 4));
    }
    // Without items the client part of the record tiles the rest.
    const Integer below = ly + 35;
    // Three items end at 30, and the tiling starts there and not at the top of the list. Offset 35
    // is therefore row 5 of the 22-row client part, picture point (4, 9); counting from the top
    // would give row 17.
    EXPECT_EQ(At(l, lx, below), CodedPixel(4 + 0, 4 + (35 - 30) % 22));
}

TEST_F(SkinListBox, AFocusedItemShowsTheFocusPicture) {
    TkxSkinData* sd = NewSkin(Form);
    AddListRecord(sd);
    auto* l = NewList(0, 120, 120, sd);
    for (int i = 0; i < 3; ++i) l->Items()->Add("");
    ClickItem(l, 2);
    PumpUntilIdle();
    // Focus has to be certain first, because a selected item without it shows the active picture
    // at column 10 instead. The sample below is then column 20 + 2 = 22, row 4, of the picture.
    ASSERT_TRUE(l->ListBox->Focused());
    const Integer lx = l->ListBox->Left(), ly = l->ListBox->Top();
    EXPECT_EQ(At(l, lx + 8, ly + 24), CodedPixel(20 + 8 % 6, 4));
}

// ---------------------------------------------------------------------------
// Tab stops

TEST_F(SkinListBox, TabStopsThatAreNotDigitsOrBeyondTheIntegerRangeCountZero) {
    // The lambda draws the same text with the given stops and returns all pixels, so two lists of
    // stops are equal when their pictures are. The white fill gives each picture the same ground
    // to compare.
    auto draw = [](std::vector<String> stops) {
        TStringList tabs;
        for (const String& s : stops) tabs.Add(s);
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf32bit);
        b->SetSize(200, 20);
        b->Canvas()->Brush()->SetColor(clWhite);
        b->Canvas()->FillRect(Rect(0, 0, 200, 20));
        b->Canvas()->Brush()->SetStyle(bsClear);
        TkxListBox::DrawTabbedString("a\tW\tW", &tabs, 0, Rect(0, 0, 200, 20), b->Canvas());
        std::vector<uint32_t> px;
        // With pf32bit a pixel is exactly one uint32_t, which is what allows the scan line to be
        // read through that pointer type.
        for (Integer y = 0; y < 20; ++y)
            for (Integer x = 0; x < 200; ++x) px.push_back(static_cast<uint32_t*>(b->ScanLine(y))[x]);
        return px;
    };
    EXPECT_EQ(draw({"40", "x", "120"}), draw({"40", "0", "120"}));
    EXPECT_EQ(draw({"40", "99999999999", "120"}), draw({"40", "0", "120"}));
    EXPECT_EQ(draw({"40", "", "120"}), draw({"40", "0", "120"}));
    // The counter-check: a valid second stop must change the picture. Without it the equalities
    // above would also hold if the stops were ignored.
    EXPECT_NE(draw({"40", "80", "120"}), draw({"40", "0", "120"}));
}

// ---------------------------------------------------------------------------
// Form files

TEST_F(SkinListBox, AListBoxComesBackFromItsFormFileWithItsItemsAndNoInnerParts) {
    // The text is declared outside the block because it has to outlive the form, which is deleted
    // before the second one is loaded.
    String text;
    {
        auto* form = new TForm(Application());
        form->SetName("ListForm");
        auto* l = new TkxSkinListBox(form);
        l->SetName("Names");
        l->SetParent(form);
        l->Items()->Add("alpha");
        l->Items()->Add("beta");
        l->SetCaptionMode(true);
        l->SetCaption("People");
        text = ComponentToText(form);
        delete form;
    }
    SCOPED_TRACE(text);
    // The inner list and the bars are parts the container makes for itself. If they were written
    // too, loading would create them a second time.
    EXPECT_EQ(text.find("TkxListBox"), String::npos);
    EXPECT_EQ(text.find("TkxSkinScrollBar"), String::npos);
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* l = dynamic_cast<TkxSkinListBox*>(back->FindComponent("Names"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Items()->Count(), 2);
    EXPECT_EQ(l->Items()->Strings(1), "beta");
    EXPECT_TRUE(l->CaptionMode());
    EXPECT_EQ(l->Caption(), "People");
    delete back;
}

TEST_F(SkinListBox, TheInnerListsMenuAndDragSettingsAreWrittenOnlyWhenChangedAndComeBack) {
    // Writes the same form with or without changed settings. The menu exists in both, so any
    // difference between the texts comes from the list's own properties.
    auto write = [](bool Change) {
        auto* form = new TForm(Application());
        form->SetName("DragForm");
        auto* menu = new TPopupMenu(form);
        menu->SetName("ItemsMenu");
        auto* l = new TkxSkinListBox(form);
        l->SetName("Names");
        l->SetParent(form);
        if (Change) {
            l->SetListBoxPopupMenu(menu);
            l->SetListBoxDragMode(dmAutomatic);
            l->SetListBoxDragKind(dkDock);
            l->SetListBoxDragCursor(crHandPoint);
        }
        String text = ComponentToText(form);
        delete form;
        return text;
    };
    const String plain = write(false);
    for (const char* name : {"ListBoxPopupMenu", "ListBoxDragMode", "ListBoxDragKind", "ListBoxDragCursor"})
        EXPECT_EQ(plain.find(name), String::npos) << name << " at its default is not written";
    const String text = write(true);
    SCOPED_TRACE(text);
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* l = dynamic_cast<TkxSkinListBox*>(back->FindComponent("Names"));
    ASSERT_NE(l, nullptr);
    // The menu is stored as a reference by name, so it must resolve to the menu of the loaded
    // form. The next line checks that the container passes it on to the inner list.
    EXPECT_EQ(l->ListBoxPopupMenu(), back->FindComponent("ItemsMenu"));
    EXPECT_EQ(l->ListBox->PopupMenu(), l->ListBoxPopupMenu());
    EXPECT_EQ(l->ListBox->DragMode(), dmAutomatic);
    EXPECT_EQ(l->ListBox->DragKind(), dkDock);
    EXPECT_EQ(l->ListBox->DragCursor(), crHandPoint);
    delete back;
}

TEST_F(SkinListBox, ThePublishedDragEventsAreTheInnerListsOwn) {
    auto* l = new TkxSkinListBox(Application());
    TObject* seen = nullptr;
    // The variable has the exact event type on purpose: std::any remembers the type it was given,
    // and a bare lambda would be stored as its own closure type.
    const TDragDropEvent drop = [&](TObject* Sender, TObject*, Integer, Integer) { seen = Sender; };
    const TPropInfo* p = GetPropInfo(l, "OnListBoxDragDrop");
    ASSERT_NE(p, nullptr);
    p->SetEvent(l, std::any(drop));
    ASSERT_TRUE(l->ListBox->OnDragDrop);
    EXPECT_TRUE(p->EventAssigned(l));
    // The event is fired on the inner list directly. Unlike the click and key events, where the
    // container is the sender, this one reaches the handler with the inner list as sender.
    l->ListBox->OnDragDrop(l->ListBox, nullptr, 0, 0);
    EXPECT_EQ(seen, l->ListBox) << "the inner list is the sender";
    // An empty std::any stands for no handler and clears the event.
    p->SetEvent(l, std::any());
    EXPECT_FALSE(l->ListBox->OnDragDrop);
    for (const char* name : {"OnListBoxDragOver", "OnListBoxStartDrag", "OnListBoxEndDrag"})
        EXPECT_NE(GetPropInfo(l, name), nullptr) << name;
    delete l;
}

} // namespace
} // namespace kx::test
