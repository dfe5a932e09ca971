// The horizontal list box through the input pipeline: its row layout and
// the scroll bar along the bottom, keeping an item in view, widening after
// scrolling, selection by release and by hovering, the keys' moves and
// pages, the wheel, a stale index, and its built-in and skinned looks
// against exact pixels.
#include <gtest/gtest.h>

#include <vector>

#include "controls/RangeTestSupport.h"
#include "excontrols/SkinExCtrls.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

// Puts a live list on the fixture's form, feeds it mouse, wheel and key input, and checks the
// row's rectangles, its scroll offset, the events and the pixels. NewList builds the list from a
// string of item kinds and connects handlers that fill Clicked and ItemClicks; Reset empties both
// between the phases of one test. The scroll offset ties the checks together: an item's place on
// screen is its place in the unscrolled row less FScrollOffset. Scrolling and layout settle in the
// message loop, so the tests pump messages before they read either.
class HorzListBox : public RangeFixture {
protected:
    int ItemClicks = 0;
    // Indexes of the items whose OnClick fired, oldest first, while ItemClicks counts the list's
    // own event.
    std::vector<Integer> Clicked;

    // One item per letter: 'i' an item, 'd' a disabled one.
    TkxSkinHorzListBox* NewList(const char* kinds, Integer w = 250, Integer h = 100, TkxSkinData* sd = nullptr) {
        auto* l = new TkxSkinHorzListBox(Form);
        l->SetParent(Form);
        l->SetBounds(10, 10, w, h);
        // With no skin given the list keeps its built-in look, whose items lie two pixels inside
        // each edge.
        if (sd) l->SetSkinData(sd);
        for (const char* k = kinds; *k; ++k) {
            const Integer index = Integer(k - kinds);
            TkxSkinHorzItem* it = l->Items()->Add();
            it->SetCaption(std::string(1, char('a' + index)));
            it->SetEnabled(*k != 'd');
            // The handler keeps its own copy of the index, because the loop's variable is gone by
            // the time a click arrives.
            it->OnClick = [this, index](TObject*) { Clicked.push_back(index); };
        }
        l->OnItemClick = [this](TObject*) { ++ItemClicks; };
        PumpUntilIdle();
        return l;
    }
    // Forgets the events so far, so that a later check of 0 speaks only for the steps after it.
    void Reset() {
        ItemClicks = 0;
        Clicked.clear();
    }
};

TEST_F(HorzListBox, StartsAsThePublishedDefaults) {
    auto* form = new TForm(Application());
    form->SetName("RowForm");
    auto* l = new TkxSkinHorzListBox(form);
    l->SetName("Row");
    l->SetParent(form);
    EXPECT_EQ(l->Width(), 250);
    EXPECT_EQ(l->Height(), 100);
    EXPECT_EQ(l->SkinDataName(), "listbox");
    EXPECT_EQ(l->ItemIndex(), -1);
    EXPECT_EQ(l->ItemWidth(), 70);
    EXPECT_EQ(l->ItemLayout(), blGlyphTop);
    EXPECT_EQ(l->ItemMargin(), -1);
    EXPECT_EQ(l->ItemSpacing(), 1);
    EXPECT_FALSE(l->ShowGlow());
    EXPECT_TRUE(l->ShowItemTitles());
    EXPECT_FALSE(l->MouseMoveChangeIndex());
    EXPECT_TRUE(l->ControlStyle().Contains(csAcceptsControls));
    EXPECT_TRUE(l->ControlStyle().Contains(csReplicatable));
    // The item lets the text below cover item properties too: ImageIndex and Enabled must be left
    // out while they hold their defaults.
    TkxSkinHorzItem* it = l->Items()->Add();
    EXPECT_EQ(it->ImageIndex(), -1);
    EXPECT_TRUE(it->Enabled());
    EXPECT_EQ(l->Items()->GetOwner(), l);
    const String text = ComponentToText(form);
    // The space before the name and the " =" after it keep "ItemIndex" or "Enabled" from matching
    // as part of a longer property name.
    for (const char* name : {"ItemIndex", "ItemWidth", "ItemLayout", "ItemMargin", "ItemSpacing", "ShowGlow",
                             "ImageIndex", "Enabled"})
        EXPECT_EQ(text.find(String(" ").append(name).append(" =")), String::npos) << name << "\n" << text;
    delete form;
}

TEST_F(HorzListBox, ItemsLayOutInARowAndTheBarAlongTheBottomComesWithTheOverflow) {
    // Without a skin the items lie in (2, 2, w - 2, h - 2).
    struct Case {
        const char* Name;
        Integer Items, ItemWidth, ControlWidth;
        // Whether the row is wider than the control less 4. Two items of 123 fill the 246 pixels
        // exactly and need no bar; four of 70 take 280 and do, until a control of 300 offers 296.
        bool Bar;
    } cases[] = {
        {"three fit", 3, 70, 250, false},
        {"exactly full", 2, 123, 250, false},
        {"four overflow", 4, 70, 250, true},
        {"a wider control fits them", 4, 70, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* l = new TkxSkinHorzListBox(Form);
        l->SetParent(Form);
        l->SetBounds(10, 10, c.ControlWidth, 100);
        l->SetItemWidth(c.ItemWidth);
        for (Integer i = 0; i < c.Items; ++i) l->Items()->Add();
        PumpUntilIdle();
        ASSERT_EQ(l->ScrollBar != nullptr, c.Bar);
        // The bar takes its 19 pixels from the items' height, so with it the items end at 79
        // instead of 98.
        const Integer bottom = c.Bar ? 98 - 19 : 98;
        if (c.Bar) {
            EXPECT_EQ(l->ScrollBar->Height(), 19);
            EXPECT_EQ(l->ScrollBar->Left(), 2);
            EXPECT_EQ(l->ScrollBar->Top(), 98 - 19);
            EXPECT_EQ(l->ScrollBar->Width(), c.ControlWidth - 4);
        }
        for (Integer i = 0; i < c.Items; ++i) {
            EXPECT_EQ(l->Item(i)->ItemRect, Rect(2 + i * c.ItemWidth, 2, 2 + (i + 1) * c.ItemWidth, bottom)) << i;
            // In the overflowing case item 3 spans 212 .. 282, beyond the right edge of 248, and
            // still counts as visible.
            EXPECT_TRUE(l->Item(i)->IsVisible) << "every item of the row is drawn, clipped";
        }
        // Every case places its list at the same spot, so the old one is removed before the next
        // is made.
        delete l;
    }
}

TEST_F(HorzListBox, SelectingScrollsTheItemIntoViewAndWideningPullsTheRowBack) {
    auto* l = NewList("iiiiiiiiii");
    ASSERT_NE(l->ScrollBar, nullptr);
    l->SetItemIndex(9);
    PumpUntilIdle();
    // The items rectangle is 2 .. 248: item 9 ends at 702 unscrolled.
    EXPECT_EQ(l->FScrollOffset, 702 + 2 - 250 + 1);
    EXPECT_EQ(l->Item(9)->ItemRect.Right, 247);
    l->SetItemIndex(2);
    PumpUntilIdle();
    // Item 2 starts at 2 + 2 * 70 = 142 unscrolled, left of the view at offset 455. Scrolling back
    // stops as soon as its left edge reaches 2, which gives 140.
    EXPECT_EQ(l->FScrollOffset, 140) << "the item's left edge at the items' left edge";
    EXPECT_EQ(l->Item(2)->ItemRect.Left, 2);
    l->SetItemIndex(9);
    PumpUntilIdle();
    // At the old offset of 455 the row would end at 247 and leave a gap up to the new edge of 398.
    // The offset has to shrink to 304 to close it.
    l->SetWidth(400);
    PumpUntilIdle();
    EXPECT_EQ(l->Item(9)->ItemRect.Right, 398) << "the last item ends at the right edge";
    EXPECT_EQ(l->FScrollOffset, 702 - 398);
}

TEST_F(HorzListBox, APressMarksAndTheReleaseFiresAndHoveringFollowsOnlyWhenAsked) {
    auto* l = NewList("iidi");
    // The items are 70 wide from x = 2, so 30, 100, 160 and 230 fall in items 0, 1, 2 (disabled)
    // and 3.
    MoveTo(l, 30, 40);
    Press();
    PumpUntilIdle();
    EXPECT_EQ(l->ItemIndex(), 0);
    EXPECT_TRUE(Clicked.empty());
    MoveTo(l, 100, 40);
    PumpUntilIdle();
    EXPECT_EQ(l->ItemIndex(), 1) << "a pressed mouse drags the mark";
    Release();
    PumpUntilIdle();
    // The press was on item 0 but only item 1, where the button came up, may fire.
    EXPECT_EQ(Clicked, std::vector<Integer>{1});
    EXPECT_EQ(ItemClicks, 1);
    Reset();
    MoveTo(l, 230, 40);
    PumpUntilIdle();
    // With no button down and MouseMoveChangeIndex off, passing over item 3 leaves the mark where
    // it was.
    EXPECT_EQ(l->ItemIndex(), 1);
    l->SetMouseMoveChangeIndex(true);
    MoveTo(l, 30, 40);
    PumpUntilIdle();
    EXPECT_EQ(l->ItemIndex(), 0);
    // Following the mouse only moves the mark; it must not count as a click.
    EXPECT_EQ(ItemClicks, 0);
    ClickAt(l, 160, 40);
    PumpUntilIdle();
    EXPECT_EQ(l->ItemIndex(), 0) << "a disabled item ignores the mouse";
}

TEST_F(HorzListBox, TheKeysMoveOneItemOrAPageSkippingDisabledItems) {
    auto* l = NewList("iiiiiiiiii");
    l->SetFocus();
    PumpUntilIdle();
    struct Case {
        Integer From;
        UINT Key;
        Integer To;
    } cases[] = {
        {-1, VK_RIGHT, 0}, {-1, VK_LEFT, -1}, {0, VK_LEFT, 0},  {3, VK_UP, 2},    {3, VK_DOWN, 4},
        {9, VK_RIGHT, 9},  {0, VK_NEXT, 4},   {8, VK_NEXT, 9},  {9, VK_PRIOR, 5}, {2, VK_PRIOR, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.From << " key " << k.Key);
        // Every case starts from its own index, so the order of the cases does not matter.
        l->SetItemIndex(k.From);
        KeyDown(k.Key);
        KeyUp(k.Key);
        PumpUntilIdle();
        EXPECT_EQ(l->ItemIndex(), k.To);
    }
    auto* gaps = NewList("iddi");
    // The second list needs the focus, or the keys would still go to the first.
    gaps->SetFocus();
    gaps->SetItemIndex(0);
    KeyDown(VK_RIGHT);
    KeyUp(VK_RIGHT);
    PumpUntilIdle();
    // The step passes over both disabled items in one key press instead of stopping at the first.
    EXPECT_EQ(gaps->ItemIndex(), 3);
}

TEST_F(HorzListBox, AnItemWidthOfZeroNeverDividesAndAStaleIndexIsIgnored) {
    auto* l = NewList("iii");
    // The page size comes from dividing the view by the item width, so a page key with a width of
    // 0 is the case to try.
    l->SetItemWidth(0);
    l->SetFocus();
    l->SetItemIndex(0);
    KeyDown(VK_NEXT);
    KeyUp(VK_NEXT);
    PumpUntilIdle();
    // A page of one item: the walk spans the next item and one more.
    EXPECT_EQ(l->ItemIndex(), 2);
    Reset();
    // Indexes 0 to 2 exist. An index of 3 is just past the end and must leave the selection at 2
    // without firing an event.
    EXPECT_NO_THROW(l->SetItemIndex(3));
    EXPECT_EQ(l->ItemIndex(), 2);
    EXPECT_EQ(ItemClicks, 0);
    // An index of -1 clears the selection: no item may stay marked, and clearing is not a click.
    l->SetItemIndex(-1);
    for (Integer i = 0; i < 3; ++i) EXPECT_FALSE(l->Item(i)->Active);
    EXPECT_EQ(ItemClicks, 0);
}

TEST_F(HorzListBox, ItemsGoThroughTheFormFileAndAStaleIndexStillLoads) {
    auto* form = new TForm(Application());
    form->SetName("RowForm");
    auto* l = new TkxSkinHorzListBox(form);
    l->SetName("Row");
    l->SetParent(form);
    for (const char* s : {"one", "two"}) l->Items()->Add()->SetCaption(s);
    l->Items()->Items(1)->SetImageIndex(4);
    l->Items()->Items(1)->SetEnabled(false);
    l->SetItemWidth(50);
    l->SetItemLayout(blGlyphLeft);
    // The default of -1 would not be written, so a real index is set to give the text a line that
    // can be replaced.
    l->SetItemIndex(0);
    const String text = ComponentToText(form);
    delete form;
    SCOPED_TRACE(text);
    // One pass loads the saved index, the other an index of 5 that the two items do not reach.
    for (const String& replaced : {String("ItemIndex = 0"), String("ItemIndex = 5")}) {
        String t = text;
        const size_t at = t.find("ItemIndex = 0");
        ASSERT_NE(at, String::npos);
        // The length of 13 fits both strings, so the replacement leaves the lines around it alone.
        t.replace(at, 13, replaced);
        auto* back = new TForm(Application());
        ASSERT_NO_THROW(TextToComponent(t, back));
        auto* loaded = dynamic_cast<TkxSkinHorzListBox*>(back->FindComponent("Row"));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->Count(), 2);
        EXPECT_EQ(loaded->Item(1)->Caption(), "two");
        EXPECT_EQ(loaded->Item(1)->ImageIndex(), 4);
        EXPECT_FALSE(loaded->Item(1)->Enabled());
        EXPECT_EQ(loaded->ItemWidth(), 50);
        EXPECT_EQ(loaded->ItemLayout(), blGlyphLeft);
        // An index without an item loads as no selection, while the items and other properties
        // still come through.
        EXPECT_EQ(loaded->ItemIndex(), replaced == "ItemIndex = 0" ? 0 : -1);
        delete back;
    }
}

TEST_F(HorzListBox, AWheelNotchMovesTheRowByOneItemWidth) {
    auto* l = NewList("iiiiiiiiii");
    l->SetFocus();
    MoveTo(l, 50, 40);
    // A turn of -360 is three notches of 120, yet the row moves 70 and not 210: the distance does
    // not grow with the size of the turn.
    Wheel(-360);
    PumpUntilIdle();
    EXPECT_EQ(l->FScrollOffset, 70);
    Wheel(120);
    PumpUntilIdle();
    EXPECT_EQ(l->FScrollOffset, 0);
}

TEST_F(HorzListBox, TheBuiltInLookFillsTheSelectionAndCentresTheCaptionUnderItsImage) {
    auto* l = NewList("iid");
    l->SetItemIndex(1);
    PumpUntilIdle();
    EXPECT_EQ(At(l, 0, 0), Rgb(clBtnShadow));
    EXPECT_EQ(At(l, 5, 5), Rgb(clWindow));
    // Item 1 covers 72 .. 142, so this point is three pixels inside its corner, away from the
    // centred caption.
    EXPECT_EQ(At(l, 75, 5), Rgb(clHighlight));
    EXPECT_EQ(At(l, 145, 5), Rgb(clWindow));
    // With a glow the selection keeps the window colour.
    l->SetShowGlow(true);
    PumpUntilIdle();
    EXPECT_EQ(At(l, 75, 5), Rgb(clWindow));
    // The caption without an image is centred in its item: its ink lies
    // around the item's middle column.
    l->SetShowGlow(false);
    // The selection is cleared so that its fill cannot be taken for ink in the scan below.
    l->SetItemIndex(-1);
    l->Item(0)->SetCaption("WWW");
    PumpUntilIdle();
    // Starting values outside the scanned range: if no ink is found, right stays below left and
    // the assertion stops the test.
    Integer left = 1000, right = -1;
    const TSnapshot s = SnapshotWindow(l->Handle());
    for (Integer y = 2; y < 98; ++y)
        for (Integer x = 2; x < 72; ++x)
            if (s.ColorAt(x, y) != Rgb(clWindow)) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left);
    // Item 0 covers 2 .. 72, so its middle is 37. Two pixels of play allow for rounding and the
    // shape of the letters.
    EXPECT_LE(std::abs((left + right) / 2 - 37), 2);
}

TkxDataSkinListBox* AddRowRecord(TkxSkinData* sd) {
    auto r = std::make_unique<TkxDataSkinListBox>("listbox");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 30, 30);
    r->LTPoint = Point(4, 4);
    r->RTPoint = Point(26, 4);
    r->LBPoint = Point(4, 26);
    r->RBPoint = Point(26, 26);
    r->ClRect = Rect(4, 4, 26, 26);
    r->ActiveItemRect = Rect(10, 0, 18, 10);
    r->FocusItemRect = Rect(20, 0, 28, 10);
    r->ItemTextRect = Rect(2, 2, 6, 8);
    r->FontColor = RGB(1, 2, 3);
    // Taken while r still owns the record; after the move the skin's list owns it and the returned
    // pointer is only for access.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

TEST_F(HorzListBox, TheSkinnedSelectionIsCutFromTheActiveOrFocusPictureAcrossReskins) {
    TkxSkinData* sd = NewSkin(Form);
    AddRowRecord(sd);
    TkxSkinData* bare = NewSkin(Form);
    auto* l = NewList("iii", 250, 100, sd);
    l->SetItemIndex(1);
    PumpUntilIdle();
    // Items lie in the record's client (4, 4, 246, 96): item 1 is 74 .. 144.
    ASSERT_EQ(l->Item(1)->ItemRect, Rect(74, 4, 144, 96));
    EXPECT_EQ(At(l, 74, 4), CodedPixel(10, 0));
    // The picture is stretched over the whole item: its last pixel, (17, 9), lands on the item's
    // last pixel, (143, 95), as right and bottom edges are exclusive.
    EXPECT_EQ(At(l, 143, 95), CodedPixel(17, 9));
    l->SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(At(l, 74, 4), CodedPixel(20, 0));
    // A skin without the list record: the built-in look.
    l->SetSkinData(bare);
    PumpUntilIdle();
    EXPECT_EQ(l->SkinIndex(), -1);
    EXPECT_EQ(At(l, 0, 0), Rgb(clBtnShadow));
    l->SetSkinData(sd);
    PumpUntilIdle();
    // The list kept the focus through both skin changes, so the focus picture returns and not the
    // active one.
    EXPECT_EQ(At(l, 74, 4), CodedPixel(20, 0));
    // The list lives on after this test's skins, so it is detached before they are deleted.
    l->SetSkinData(nullptr);
    delete sd;
    delete bare;
}

} // namespace
} // namespace kx::test
