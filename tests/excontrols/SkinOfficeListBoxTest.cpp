// The office list box through the input pipeline: its column layout and
// on-demand scroll bar, keeping an item in view, selection by release and
// by hovering, the keys' moves past headers and disabled items, check
// boxes, the wheel, a stale index, and its built-in and skinned looks
// against exact pixels of the coded picture.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/RangeTestSupport.h"
#include "excontrols/SkinExCtrls.h"
#include "forms/NorvaneSkinFrame.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

// Fixture for the list box tests. The counters and the index log are written by the handlers that
// NewList hangs on the list and its items, so a list built directly with new leaves them
// untouched. A test that builds several lists in a loop deletes each one before the next, because
// they sit at the same place on the one Form.
class OfficeListBox : public RangeFixture {
protected:
    // ItemClicks counts the list's own OnItemClick and OwnClicks the OnClick of the single items,
    // so the two routes of one selection can be told apart. CheckClicks counts check box toggles.
    int ItemClicks = 0, OwnClicks = 0, CheckClicks = 0;
    // Holds the index each item had when NewList added it, in the order of the events. Deleting
    // items later does not renumber what their handlers report.
    std::vector<Integer> ClickedIndexes;

    // One item per letter of kinds: 'i' an item, 'h' a header, 'd' a
    // disabled item; captions "a", "b", ... by index.
    TkxSkinOfficeListBox* NewList(const char* kinds, Integer w = 100, Integer h = 100, TkxSkinData* sd = nullptr) {
        auto* l = new TkxSkinOfficeListBox(Form);
        l->SetParent(Form);
        l->SetBounds(10, 10, w, h);
        // The skin goes in before the items, and without one the list keeps its built-in look. The
        // two differ in geometry: at 100 x 100 the items start at 2 in the built-in look and at 4
        // under the skin record used further down.
        if (sd) l->SetSkinData(sd);
        for (const char* k = kinds; *k; ++k) {
            TkxSkinOfficeItem* it = l->Items()->Add();
            it->SetCaption(std::string(1, char('a' + (k - kinds))));
            it->SetHeader(*k == 'h');
            it->SetEnabled(*k != 'd');
            // Computed per item and captured by value, since k has moved on by the time a click
            // arrives.
            const Integer index = Integer(k - kinds);
            it->OnClick = [this, index](TObject*) {
                ++OwnClicks;
                ClickedIndexes.push_back(index);
            };
        }
        l->OnItemClick = [this](TObject*) { ++ItemClicks; };
        l->OnItemCheckClick = [this](TObject*) { ++CheckClicks; };
        // The layout and the scroll bar are read straight after this function returns, so pending
        // messages are run off first.
        PumpUntilIdle();
        return l;
    }
    // Selecting through SetItemIndex fires the click events just as a user's choice does. Tests
    // therefore call this after setting their starting index, or the setup would be counted with
    // the action under test.
    static void ResetCounts(OfficeListBox* f) {
        f->ItemClicks = f->OwnClicks = f->CheckClicks = 0;
        f->ClickedIndexes.clear();
    }
    // The key tests need this before KeyDown and KeyUp, because simulated keys go to the focused
    // control. The pump lets the focus change finish first.
    static void Focus(TkxSkinOfficeListBox* l) {
        l->SetFocus();
        PumpUntilIdle();
    }
};

TEST_F(OfficeListBox, StartsAsThePublishedDefaults) {
    auto* l = new TkxSkinOfficeListBox(Form);
    EXPECT_EQ(l->Width(), 150);
    EXPECT_EQ(l->Height(), 150);
    EXPECT_EQ(l->SkinDataName(), "listbox");
    EXPECT_EQ(l->ItemSkinDataName(), "listbox");
    EXPECT_EQ(l->HeaderSkinDataName(), "menuheader");
    EXPECT_EQ(l->ItemIndex(), -1);
    EXPECT_EQ(l->ItemHeight(), 30);
    EXPECT_EQ(l->HeaderHeight(), 20);
    EXPECT_TRUE(l->ShowItemTitles());
    EXPECT_FALSE(l->ShowCheckBoxes());
    EXPECT_FALSE(l->ShowLines());
    EXPECT_FALSE(l->HeaderLeftAlignment());
    EXPECT_FALSE(l->MouseMoveChangeIndex());
    EXPECT_TRUE(l->UseSkinFont());
    EXPECT_EQ(l->DefaultFont()->Name(), "Tahoma");
    EXPECT_EQ(l->ScrollBar, nullptr);
    EXPECT_TRUE(l->ControlStyle().Contains(csAcceptsControls));
    EXPECT_TRUE(l->ControlStyle().Contains(csReplicatable));
    // One untouched item is added so that the text form below also covers the items' own defaults,
    // such as ImageIndex and Checked.
    TkxSkinOfficeItem* it = l->Items()->Add();
    EXPECT_EQ(it->ImageIndex(), -1);
    EXPECT_TRUE(it->Enabled());
    EXPECT_FALSE(it->Header());
    EXPECT_FALSE(it->Checked());
    EXPECT_EQ(l->Items()->GetOwner(), l);
    // Only what differs from the declared defaults reaches a form file.
    const String text = ComponentToText(l);
    // The leading space and the trailing " =" make the search match a whole property name, not the
    // tail of a longer one.
    for (const char* name : {"ItemIndex", "ItemHeight", "HeaderHeight", "ShowItemTitles", "ShowCheckBoxes",
                             "ImageIndex", "Checked"})
        EXPECT_EQ(text.find(" " + String(name) + " ="), String::npos) << name << "\n" << text;
}

TEST_F(OfficeListBox, ItemsLayOutInAColumnAndTheScrollBarComesAndGoesWithTheOverflow) {
    // A 100 x 100 list without a skin lays its items in (2, 2, 98, 98).
    struct Case {
        const char* Name;
        const char* Kinds;
        Integer ItemHeight, HeaderHeight, ControlHeight;
        bool Bar;
        std::vector<std::pair<Integer, Integer>> TopsBottoms;
    } cases[] = {
        {"three items fit", "iii", 30, 20, 100, false, {{2, 32}, {32, 62}, {62, 92}}},
        {"four items overflow", "iiii", 30, 20, 100, true, {{2, 32}, {32, 62}, {62, 92}, {92, 122}}},
        {"headers take their own height", "hii", 30, 20, 100, false, {{2, 22}, {22, 52}, {52, 82}}},
        {"a header tips it over", "hiii", 30, 20, 100, true, {{2, 22}, {22, 52}, {52, 82}, {82, 112}}},
        {"lower items fit again", "iiii", 20, 20, 100, false, {{2, 22}, {22, 42}, {42, 62}, {62, 82}}},
        {"a taller control fits them", "iiii", 30, 20, 130, false, {{2, 32}, {32, 62}, {62, 92}, {92, 122}}},
        {"exactly full needs no bar", "iii", 32, 20, 100, false, {{2, 34}, {34, 66}, {66, 98}}},
    };
    // Tops and bottoms add up from 2, and a bar is due only when the last bottom passes the
    // control height less 2. Three items of 30 end at 92, within 98, while four end at 122 and
    // need one. Three of 32 end at exactly 98 and do not. At height 130 the limit is 128, so the
    // same 122 fits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* l = new TkxSkinOfficeListBox(Form);
        l->SetParent(Form);
        l->SetBounds(10, 10, 100, c.ControlHeight);
        l->SetItemHeight(c.ItemHeight);
        l->SetHeaderHeight(c.HeaderHeight);
        for (const char* k = c.Kinds; *k; ++k) l->Items()->Add()->SetHeader(*k == 'h');
        // The bar is created or dropped as the layout is brought up to date, so both are read only
        // after the queue is empty.
        PumpUntilIdle();
        ASSERT_EQ(l->ScrollBar != nullptr, c.Bar);
        // The bar takes its 19 pixels from the items, not from the frame: they end at 79 with a
        // bar and at 98 without.
        const Integer right = c.Bar ? 98 - 19 : 98;
        if (c.Bar) {
            EXPECT_EQ(l->ScrollBar->Width(), 19);
            EXPECT_EQ(l->ScrollBar->Left(), 98 - 19);
            EXPECT_EQ(l->ScrollBar->Top(), 2);
            // The bar spans the inside of the frame, 2 pixels short at the top and at the bottom.
            EXPECT_EQ(l->ScrollBar->Height(), c.ControlHeight - 4);
        }
        for (Integer i = 0; i < l->Count(); ++i) {
            const TRect r = l->Item(i)->ItemRect;
            EXPECT_EQ(r, Rect(2, c.TopsBottoms[size_t(i)].first, right, c.TopsBottoms[size_t(i)].second)) << i;
        }
        delete l;
    }
}

TEST_F(OfficeListBox, RemovingTheOverflowFreesTheBarAndWidensTheItems) {
    // Five items need 150 pixels and have 96. After two deletions the remaining three need 90,
    // which fits.
    auto* l = NewList("iiiii");
    ASSERT_NE(l->ScrollBar, nullptr);
    EXPECT_EQ(l->Item(0)->ItemRect.Right, 79);
    // The higher index goes first, so that index 3 still names the fourth item in the second call.
    l->Items()->Delete(4);
    l->Items()->Delete(3);
    PumpUntilIdle();
    EXPECT_EQ(l->ScrollBar, nullptr);
    EXPECT_EQ(l->Item(0)->ItemRect.Right, 98);
}

TEST_F(OfficeListBox, SelectingAnItemScrollsItIntoViewAndTheHeaderAboveTheFirstItemStaysInView) {
    struct Case {
        const char* Name;
        const char* Kinds;
        Integer First, Then;
        Integer OffsetAfterFirst, OffsetAfterThen;
    } cases[] = {
        // Item 5 of a header and five items: its unscrolled bottom 172, so
        // 172 + 2 - 100 + 1.
        {"down to the last item", "hiiiii", 5, -1, 75, 75},
        {"back to item 1 shows the header too", "hiiiii", 5, 1, 75, 0},
        {"without a header item 1 comes to the top", "iiiiii", 5, 1, 85, 30},
        {"an item in view does not scroll", "iiiiii", 1, 2, 0, 0},
        {"item 2 after a header scrolls to its own top", "hiiiii", 5, 2, 75, 50},
    };
    // Going down, the offset is the item's bottom + 2 - 100 + 1: item 5 of six plain items ends at
    // 182, which gives 85. Going up, the item's top is brought to 2: item 1 starts at 32, which
    // gives 30. Item 1 below a header starts at 22 and would give 20, but the offset goes to 0 so
    // that the header shows as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* l = NewList(c.Kinds);
        l->SetItemIndex(c.First);
        EXPECT_EQ(l->FScrollOffset, c.OffsetAfterFirst);
        // A Then of -1 stands for no second selection, so both offsets in that row are the same.
        if (c.Then >= 0) l->SetItemIndex(c.Then);
        EXPECT_EQ(l->FScrollOffset, c.OffsetAfterThen);
        ASSERT_NE(l->ScrollBar, nullptr);
        // The bar's position and the offset are kept as one value in the same pixel units,
        // whichever of them an action starts from.
        EXPECT_EQ(l->ScrollBar->Position(), c.OffsetAfterThen);
        delete l;
    }
}

TEST_F(OfficeListBox, GrowingTallerAfterScrollingToTheEndPullsTheItemsBackDown) {
    // Five items scrolled to the last: offset 152 + 2 - 100 + 1 = 55, the
    // last item ending at 97.
    struct Case {
        const char* Name;
        Integer NewHeight;
        Integer Offset;
        bool Bar;
    } cases[] = {
        {"a little taller: the last item ends at the new bottom", 130, 55 - (128 - 97), true},
        {"tall enough for all: back to the top, no bar", 160, 0, false},
        {"shorter: the offset stays", 90, 55, true},
    };
    // At height 130 the inner bottom is 128 while the last item ends at 97, so the items come down
    // by 31 and the offset falls from 55 to 24. At 160 the inner bottom of 158 holds all five,
    // which end at 152. At 90 the last item already runs past the bottom, so there is no gap to
    // close.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* l = NewList("iiiii");
        l->SetItemIndex(4);
        ASSERT_EQ(l->FScrollOffset, 55);
        l->SetHeight(c.NewHeight);
        // The offset is corrected while the resize is being handled, so the queue is emptied
        // before it is read.
        PumpUntilIdle();
        EXPECT_EQ(l->FScrollOffset, c.Offset);
        EXPECT_EQ(l->ScrollBar != nullptr, c.Bar);
        if (c.Bar) {
            EXPECT_EQ(l->ScrollBar->Height(), c.NewHeight - 4);
        }
        delete l;
    }
}

TEST_F(OfficeListBox, AnItemAddedAtTheIndexLeftByADeletionStartsSelected) {
    auto* l = NewList("iii");
    l->SetItemIndex(2);
    l->Items()->Delete(2);
    // Deleting the selected item does not reset the index, which now points one past the end. The
    // next item added lands on exactly that index and so is born active; the one after it gets
    // index 3 and is not.
    EXPECT_EQ(l->ItemIndex(), 2);
    TkxSkinOfficeItem* back = l->Items()->Add();
    EXPECT_TRUE(back->Active);
    EXPECT_FALSE(l->Items()->Add()->Active);
}

TEST_F(OfficeListBox, APressMarksTheItemAndOnlyTheReleaseFiresTheClickEvents) {
    // The header covers 2 .. 22, item 1 covers 22 .. 52 and item 2 covers 52 .. 82, which is where
    // the y values 30, 60 and 10 below fall.
    auto* l = NewList("hii");
    MoveTo(l, 40, 30); // item 1
    Press();
    // The press changes the index at once but holds the events back, unlike SetItemIndex, which
    // fires them directly. A drag can thus pass over several items and still report one click.
    EXPECT_EQ(l->ItemIndex(), 1);
    EXPECT_TRUE(l->Item(1)->Active);
    EXPECT_EQ(ItemClicks, 0);
    MoveTo(l, 40, 60); // dragged onto item 2
    EXPECT_EQ(l->ItemIndex(), 2);
    EXPECT_FALSE(l->Item(1)->Active);
    EXPECT_EQ(ItemClicks, 0);
    Release();
    EXPECT_EQ(l->ItemIndex(), 2);
    EXPECT_EQ(ItemClicks, 1);
    // Only the item under the pointer at the release gets its own event; item 1, where the press
    // began, gets none.
    EXPECT_EQ(ClickedIndexes, std::vector<Integer>{2});
    // A header is never selected by the mouse.
    ClickAt(l, 40, 10);
    EXPECT_EQ(l->ItemIndex(), 2);
    EXPECT_EQ(ItemClicks, 1);
}

TEST_F(OfficeListBox, HoveringMovesTheSelectionOnlyWithMouseMoveChangeIndexAndFiresNothing) {
    for (bool follow : {false, true}) {
        SCOPED_TRACE(follow);
        ResetCounts(this);
        auto* l = NewList("iii");
        l->SetMouseMoveChangeIndex(follow);
        // Two moves, over item 0 and then item 1, so that following the pointer means leaving one
        // item for another. The index must end at 1, not stay at the first item touched.
        MoveTo(l, 40, 10);
        MoveTo(l, 40, 40);
        EXPECT_EQ(l->ItemIndex(), follow ? 1 : -1);
        EXPECT_EQ(ItemClicks, 0);
        // A click selects and fires in both modes. With following on, the pointer has already
        // selected item 2 before the release, and the event must still come exactly once.
        ClickAt(l, 40, 70);
        EXPECT_EQ(l->ItemIndex(), 2);
        EXPECT_EQ(ItemClicks, 1);
        delete l;
        Away();
    }
}

TEST_F(OfficeListBox, TheKeysMovePastHeadersAndDisabledItemsAndPagesStopAfterAHeader) {
    // 0 a, 1 disabled, 2 c, 3 header, 4..9 items; a page is 96 / 30 = 3.
    struct Case {
        const char* Name;
        Integer Start;
        UINT Key;
        Integer Index;
    } cases[] = {
        {"up from none does nothing", -1, VK_UP, -1},
        {"down from none takes the first", -1, VK_DOWN, 0},
        {"right is down", -1, VK_RIGHT, 0},
        {"down skips a disabled item", 0, VK_DOWN, 2},
        {"down skips a header", 2, VK_DOWN, 4},
        {"left is up and skips a header", 4, VK_LEFT, 2},
        {"up skips a disabled item", 2, VK_UP, 0},
        {"up from a disabled selection", 1, VK_UP, 0},
        {"down from a disabled selection", 1, VK_DOWN, 2},
        {"down at the last stays", 9, VK_DOWN, 9},
        {"up at the first stays", 0, VK_UP, 0},
        {"page down stops just after the header", 2, VK_NEXT, 4},
        {"page down without a header goes a page", 4, VK_NEXT, 8},
        {"page down near the end stops at the last", 8, VK_NEXT, 9},
        {"page up without a header goes a page", 8, VK_PRIOR, 4},
        {"page up stops just beyond the header", 5, VK_PRIOR, 2},
        {"page up from the first does nothing", 0, VK_PRIOR, 0},
        {"page down from none walks from the top", -1, VK_NEXT, 2},
    };
    // Single steps pass over headers and disabled items: down from 2 skips header 3 and lands on
    // 4. A page without a header in its way moves four items, from 4 to 8 or back. A header cuts
    // it short at the first item past it, so page down from 2 gives 4 and page up from 5 gives 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* l = NewList("idihiiiiii");
        // SetItemIndex accepts a disabled item, which is how the two cases that start from index 1
        // get there. It also fires the click events, so the counts are reset only after it.
        l->SetItemIndex(c.Start);
        Focus(l);
        ResetCounts(this);
        KeyDown(c.Key);
        KeyUp(c.Key);
        EXPECT_EQ(l->ItemIndex(), c.Index);
        // A key that moves the selection fires one click event, and a key that finds nowhere to go
        // fires none.
        EXPECT_EQ(ItemClicks, c.Index != c.Start ? 1 : 0);
        delete l;
    }
}

TEST_F(OfficeListBox, AnIndexLeftPastTheItemsByDeletionsStillMovesWithoutFailing) {
    auto* l = NewList("iiiii");
    l->SetItemIndex(4);
    // Items 0 to 2 remain while the index stays 4. Down finds nothing beyond it and leaves it
    // alone; up comes back to the last item that exists, 2.
    l->Items()->Delete(4);
    l->Items()->Delete(3);
    Focus(l);
    KeyDown(VK_DOWN);
    EXPECT_EQ(l->ItemIndex(), 4);
    KeyDown(VK_UP);
    EXPECT_EQ(l->ItemIndex(), 2);
    l->SetItemIndex(2);
    // With no items at all, index 2 is stale again. The paging keys and the space bar must neither
    // look up an item nor change the index.
    l->Items()->Clear();
    KeyDown(VK_PRIOR);
    KeyDown(VK_NEXT);
    KeyUp(VK_SPACE);
    EXPECT_EQ(l->ItemIndex(), 2);
}

TEST_F(OfficeListBox, CheckBoxesToggleOnTheReleaseOfAnyButtonOverTheSelectedItemsBox) {
    // Item 1 (32 .. 62) is selected; its box is the first 14 pixels from x 2.
    struct Case {
        const char* Name;
        Integer X, Y;
        TInputButton Button;
        bool Checks;
        Integer Index;
    } cases[] = {
        {"left on the box", 8, 40, ibLeft, true, 1},
        {"right on the box", 8, 40, ibRight, true, 1},
        {"middle on the box", 8, 40, ibMiddle, true, 1},
        {"left beside the box selects only", 40, 40, ibLeft, false, 1},
        {"left on another item's box selects and checks it", 8, 70, ibLeft, true, 2},
        {"right on another item's box does nothing", 8, 70, ibRight, false, 1},
    };
    // The box covers x 2 .. 16, and y 40 and 70 lie in items 1 and 2. A left press selects the
    // item first, so by the release the box under the pointer belongs to the selected item and
    // toggles. The right button does not move the selection, so on item 2 it finds a box that is
    // not the selected item's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* l = NewList("iii");
        l->SetShowCheckBoxes(true);
        l->SetItemIndex(1);
        PumpUntilIdle();
        // Without a skin the check column is 14 pixels wide, which is what puts x 8 on the box and
        // x 40 beside it.
        EXPECT_EQ(l->FCheckOffset, 14);
        ResetCounts(this);
        ClickAt(l, c.X, c.Y, c.Button);
        EXPECT_EQ(l->ItemIndex(), c.Index);
        EXPECT_EQ(l->Item(c.Index)->Checked(), c.Checks);
        EXPECT_EQ(CheckClicks, c.Checks ? 1 : 0);
        delete l;
        Away();
    }
}

TEST_F(OfficeListBox, SpaceTogglesTheSelectedItemsCheckBoxOnlyWithCheckBoxesShown) {
    for (bool boxes : {false, true}) {
        SCOPED_TRACE(boxes);
        ResetCounts(this);
        auto* l = NewList("iii");
        l->SetShowCheckBoxes(boxes);
        Focus(l);
        // The toggle hangs on the key's release, so a lone KeyUp is enough to try it without a
        // selection.
        KeyUp(VK_SPACE); // nothing selected
        EXPECT_EQ(CheckClicks, 0);
        l->SetItemIndex(2);
        KeyDown(VK_SPACE);
        KeyUp(VK_SPACE);
        EXPECT_EQ(l->Item(2)->Checked(), boxes);
        EXPECT_EQ(CheckClicks, boxes ? 1 : 0);
        delete l;
    }
}

TEST_F(OfficeListBox, ANotchOfTheWheelMovesTheListByOneItemWhateverItsDelta) {
    // Seven items end at 212, far enough below the view that an offset of 60 is not cut off by the
    // end of the list.
    auto* l = NewList("iiiiiii");
    Focus(l);
    MoveTo(l, 40, 40);
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(l->FScrollOffset, 30);
    // A delta of three notches in one message still moves one item height, 30, so the size of the
    // delta counts for nothing and only its sign does.
    Wheel(-3 * WHEEL_DELTA);
    EXPECT_EQ(l->FScrollOffset, 60);
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(l->FScrollOffset, 30);
    // Item 1 starts at 32 unscrolled, and ItemRect already has the offset of 30 taken off.
    EXPECT_EQ(l->Item(1)->ItemRect.Top, 2);
}

TEST_F(OfficeListBox, ClearingTheIndexUnmarksEveryItemSilentlyAndAStaleIndexIsIgnored) {
    auto* l = NewList("iii");
    l->SetItemIndex(1);
    EXPECT_EQ(ClickedIndexes, std::vector<Integer>{1});
    ResetCounts(this);
    l->SetItemIndex(-1);
    EXPECT_EQ(l->ItemIndex(), -1);
    for (Integer i = 0; i < 3; ++i) EXPECT_FALSE(l->Item(i)->Active);
    l->SetItemIndex(2);
    ResetCounts(this);
    // Index 3 equals the count and is the first one out of range; 100 is far outside. Both leave
    // the earlier selection and its mark in place and fire nothing.
    EXPECT_NO_THROW(l->SetItemIndex(3));
    EXPECT_NO_THROW(l->SetItemIndex(100));
    EXPECT_EQ(l->ItemIndex(), 2);
    EXPECT_TRUE(l->Item(2)->Active);
    EXPECT_EQ(ItemClicks, 0);
}

TEST_F(OfficeListBox, ItemsGoThroughTheFormFileAndAStaleIndexStillLoads) {
    auto* form = new TForm(Application());
    form->SetName("OfficeForm");
    auto* l = new TkxSkinOfficeListBox(form);
    l->SetName("List");
    l->SetParent(form);
    l->Items()->Add()->SetHeader(true);
    l->Items()->Items(0)->SetCaption("Group");
    TkxSkinOfficeItem* it = l->Items()->Add();
    it->SetTitle("Title");
    it->SetCaption("Body");
    it->SetImageIndex(3);
    it->SetChecked(true);
    it->SetEnabled(false);
    l->SetItemHeight(40);
    l->SetShowLines(true);
    l->SetItemIndex(1);
    // The text is taken once, before the form goes, and both rounds below load from it.
    const String text = ComponentToText(form);
    delete form;
    SCOPED_TRACE(text);
    // The second round changes only the stored index. 9 is out of range for two items, so loading
    // must not throw and leaves the index at -1, with the items themselves read in full.
    for (const String& replaced : {String("ItemIndex = 1"), String("ItemIndex = 9")}) {
        String t = text;
        const size_t at = t.find("ItemIndex = 1");
        ASSERT_NE(at, String::npos);
        // 13 is the length of "ItemIndex = 1", so the whole assignment is swapped and not just its
        // digit.
        t.replace(at, 13, replaced);
        auto* back = new TForm(Application());
        ASSERT_NO_THROW(TextToComponent(t, back));
        auto* loaded = dynamic_cast<TkxSkinOfficeListBox*>(back->FindComponent("List"));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->Count(), 2);
        EXPECT_TRUE(loaded->Item(0)->Header());
        EXPECT_EQ(loaded->Item(0)->Caption(), "Group");
        EXPECT_EQ(loaded->Item(1)->Title(), "Title");
        EXPECT_EQ(loaded->Item(1)->Caption(), "Body");
        EXPECT_EQ(loaded->Item(1)->ImageIndex(), 3);
        EXPECT_TRUE(loaded->Item(1)->Checked());
        EXPECT_FALSE(loaded->Item(1)->Enabled());
        EXPECT_EQ(loaded->ItemHeight(), 40);
        EXPECT_TRUE(loaded->ShowLines());
        EXPECT_EQ(loaded->ItemIndex(), replaced == "ItemIndex = 1" ? 1 : -1);
        delete back;
    }
}

TEST_F(OfficeListBox, AssignCopiesTheItemsLookButNotItsDataOrEvent) {
    auto* l = NewList("ii");
    TkxSkinOfficeItem* a = l->Item(0);
    TkxSkinOfficeItem* b = l->Item(1);
    int dummy = 0;
    a->SetHeader(true), a->SetTitle("T"), a->SetImageIndex(2), a->SetChecked(true), a->SetEnabled(false);
    a->SetData(&dummy);
    b->Assign(a);
    EXPECT_TRUE(b->Header());
    EXPECT_EQ(b->Title(), "T");
    // The caption "a" came from NewList, which names items by their index. It shows that item 1
    // has taken item 0's caption in place of its own "b".
    EXPECT_EQ(b->Caption(), "a");
    EXPECT_EQ(b->ImageIndex(), 2);
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(b->Enabled());
    EXPECT_EQ(b->Data(), nullptr);
    ResetCounts(this);
    // The header and disabled states were copied too, so item 1 is made an ordinary item again
    // before it is selected. Had the event been copied, the log would show 0.
    b->SetHeader(false), b->SetEnabled(true);
    l->SetItemIndex(1);
    EXPECT_EQ(ClickedIndexes, std::vector<Integer>{1}); // its own event stayed
}

TEST_F(OfficeListBox, CalcHeightCountsItemsOnlyUpToTheItemCount) {
    // The header counts as a full item of 30, not as its own height of 20: all four entries give 4
    // * 30 + 5 = 125. A request for 10 is cut down to those four, and a request for 0 leaves just
    // the fixed 5.
    auto* l = NewList("hiii");
    EXPECT_EQ(l->CalcHeight(2), 2 * 30 + 5);
    EXPECT_EQ(l->CalcHeight(10), 4 * 30 + 5);
    EXPECT_EQ(l->CalcHeight(0), 5);
}

// ---------------------------------------------------------------------------
// The built-in look

TEST_F(OfficeListBox, TheBuiltInLookFillsHeadersSelectionAndLinesInTheSystemColours) {
    // The header covers rows 2 .. 22, the selected item 22 .. 52 and the disabled one 52 .. 82. A
    // line takes the last row of its item, hence 51 and 81, while row 21 of the header keeps the
    // header's fill. Probing at x 95 keeps clear of the short captions.
    auto* l = NewList("hid");
    l->SetShowLines(true);
    l->SetItemIndex(1);
    PumpUntilIdle();
    struct Probe {
        const char* Name;
        Integer X, Y;
        TColor Color;
    } probes[] = {
        {"the frame", 0, 0, clBtnShadow},
        {"the frame's far edge", 99, 50, clBtnShadow},
        {"the window inside", 1, 1, clWindow},
        {"a header", 95, 4, clBtnShadow},
        {"a header has no line", 95, 21, clBtnShadow},
        {"the selection", 95, 25, clHighlight},
        {"the selection's line", 95, 51, clBtnFace},
        {"a disabled item", 95, 55, clWindow},
        {"its line", 95, 81, clBtnFace},
        {"below the items", 95, 90, clWindow},
    };
    for (const Probe& p : probes) EXPECT_EQ(At(l, p.X, p.Y), Rgb(p.Color)) << p.Name;
}

TEST_F(OfficeListBox, OwnerDrawingGetsTheTextColourOfTheItemsStateAndTheMarkAndLineStillFollow) {
    auto* l = NewList("iid");
    l->SetShowCheckBoxes(true);
    l->SetShowLines(true);
    l->Item(0)->SetChecked(true);
    // Starting from clNone makes an item that was never drawn show up as a mismatch.
    std::vector<TColor> colours(3, clNone);
    std::vector<TRect> rects(3);
    l->OnDrawItem = [&](TObject*, TCanvas* C, Integer Index, const TRect& R) {
        colours[size_t(Index)] = C->Font()->Color();
        rects[size_t(Index)] = R;
    };
    l->SetItemIndex(1);
    PumpUntilIdle();
    EXPECT_EQ(colours, (std::vector<TColor>{clWindowText, clHighlightText, clGray}));
    // The handler gets the whole item, including the check column and the line's row, so it has to
    // leave room for both itself.
    EXPECT_EQ(rects[0], Rect(2, 2, 98, 32));
    // The check mark of item 0, drawn in window text from (4, 12): the
    // platform's mark has ink somewhere in its 8 x 8 box; the line below.
    bool ink = false;
    for (Integer y = 12; y < 22; ++y)
        for (Integer x = 4; x < 14; ++x) ink = ink || At(l, x, y) == Rgb(clWindowText);
    EXPECT_TRUE(ink);
    EXPECT_EQ(At(l, 95, 31), Rgb(clBtnFace));
}

// ---------------------------------------------------------------------------
// The skinned look

// A list record over the coded 30 x 30 picture: nine parts with 4-pixel
// borders; the active and focused item pictures have 2-pixel borders.
TkxDataSkinListBox* AddOfficeListRecord(TkxSkinData* sd, TColor fontColor = RGB(1, 2, 3)) {
    // "listbox" is the default of both SkinDataName and ItemSkinDataName, so this one record skins
    // the control and its items alike.
    auto r = std::make_unique<TkxDataSkinListBox>("listbox");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 30, 30);
    r->LTPoint = Point(4, 4);
    r->RTPoint = Point(26, 4);
    r->LBPoint = Point(4, 26);
    r->RBPoint = Point(26, 26);
    // The client area keeps its 4-pixel margins when the picture is stretched, so a 100 x 100 list
    // lays its items in (4, 4, 96, 96).
    r->ClRect = Rect(4, 4, 26, 26);
    // The active and focus pictures are both 8 x 10 but start at x 10 and x 20, so the coded pixel
    // found on screen tells which of them was used.
    r->ActiveItemRect = Rect(10, 0, 18, 10);
    r->FocusItemRect = Rect(20, 0, 28, 10);
    // Measured inside the 8 x 10 item picture, this leaves 2 pixels on each side. An item at 4 ..
    // 34 therefore has its text area in rows 6 .. 32.
    r->ItemTextRect = Rect(2, 2, 6, 8);
    r->FontColor = fontColor;
    r->ActiveFontColor = RGB(4, 5, 6);
    r->FocusFontColor = RGB(7, 8, 9);
    // Taken before the move, which leaves r empty. The skin data owns the record from then on, and
    // the returned pointer is good only while the record stays in CtrlList.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

TkxDataSkinLabelControl* AddHeaderRecord(TkxSkinData* sd, const String& name, TRect skinRect) {
    auto r = std::make_unique<TkxDataSkinLabelControl>(name);
    r->PictureIndex = 0;
    r->SkinRect = skinRect;
    // Relative to the record's own rectangle, not to the picture: a 10 x 10 skinRect gives (2, 2,
    // 8, 8) wherever it lies.
    r->ClRect = Rect(2, 2, RectWidth(skinRect) - 2, RectHeight(skinRect) - 2);
    r->FontColor = RGB(10, 11, 12);
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

void AddEditRecord(TkxSkinData* sd, TColor disabled) {
    auto r = std::make_unique<TkxDataSkinEditControl>("edit");
    r->DisabledFontColor = disabled;
    sd->CtrlList.push_back(std::move(r));
}

TEST_F(OfficeListBox, TheSelectedItemIsCutFromTheActiveOrFocusPictureAsTheFocusComesAndGoes) {
    auto* sd = NewSkin(Form);
    AddOfficeListRecord(sd);
    auto* l = NewList("ii", 100, 100, sd);
    // A second control is needed only to take the focus away from the list later on.
    auto* other = new TkxSkinOfficeListBox(Form);
    other->SetParent(Form);
    other->SetBounds(200, 10, 50, 50);
    l->SetItemIndex(0);
    PumpUntilIdle();
    // Items lie in the record's client (4, 4, 96, 96); item 0 is 4 .. 34.
    auto corners = [&](Integer left) {
        // All four probes lie in the 2 x 2 corners, which are copied without stretching. The
        // item's last pixel (95, 33) is thus the picture's last, 7 right and 9 down from its
        // first.
        EXPECT_EQ(At(l, 4, 4), CodedPixel(left, 0));
        EXPECT_EQ(At(l, 5, 5), CodedPixel(left + 1, 1));
        EXPECT_EQ(At(l, 95, 33), CodedPixel(left + 7, 9));
        EXPECT_EQ(At(l, 94, 4), CodedPixel(left + 6, 0));
    };
    {
        SCOPED_TRACE("not focused: the active picture");
        corners(10);
    }
    Focus(l);
    {
        SCOPED_TRACE("focused: the focus picture");
        corners(20);
    }
    other->SetFocus();
    PumpUntilIdle();
    {
        SCOPED_TRACE("focus gone: the active picture again");
        corners(10);
    }
}

TEST_F(OfficeListBox, TheTextColourFollowsTheRecordAndDisabledItemsTheEditRecordOrGray) {
    struct Case {
        const char* Name;
        TColor FontColor;
        bool Edit;
        TColor EditDisabled;
        TColor Normal, Disabled;
    } cases[] = {
        {"black and black becomes gray", 0, true, 0, 0, clGray},
        {"the edit record's colour", 0, true, RGB(30, 31, 32), 0, RGB(30, 31, 32)},
        {"black disabled with coloured text stays black", RGB(1, 2, 3), true, 0, RGB(1, 2, 3), 0},
    };
    // Gray steps in only when the normal and the disabled colour are both black, since a disabled
    // item would then look like any other. With coloured text a black disabled colour is already
    // distinct and is kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* sd = NewSkin(Form);
        AddOfficeListRecord(sd, c.FontColor);
        if (c.Edit) AddEditRecord(sd, c.EditDisabled);
        auto* l = NewList("idi", 100, 100, sd);
        std::vector<TColor> colours(3, clNone);
        l->OnDrawItem = [&](TObject*, TCanvas* C, Integer Index, const TRect&) {
            colours[size_t(Index)] = C->Font()->Color();
        };
        l->SetItemIndex(2);
        // NewList has already painted the list before the handler was set, so a fresh paint is
        // asked for to fill colours.
        l->Repaint();
        PumpUntilIdle();
        // The selected item takes the record's ActiveFontColor, not FocusFontColor, because the
        // list never gets the focus here.
        EXPECT_EQ(colours, (std::vector<TColor>{c.Normal, c.Disabled, RGB(4, 5, 6)}));
        // The draw handler holds a reference to colours, so the list has to go before the vector
        // does at the end of the round.
        delete l;
    }
}

TEST_F(OfficeListBox, SkinnedCheckBoxesTakeTheirImagesWidthAndFallBackToTheMarkWithoutTheRecord) {
    for (bool record : {false, true}) {
        SCOPED_TRACE(record);
        auto* sd = NewSkin(Form);
        AddOfficeListRecord(sd);
        if (record) {
            auto r = std::make_unique<TkxDataSkinCheckListBox>("checklistbox");
            r->CheckImageRect = Rect(0, 20, 11, 29);
            r->UnCheckImageRect = Rect(12, 20, 23, 29);
            sd->CtrlList.push_back(std::move(r));
        }
        auto* l = NewList("ii", 100, 100, sd);
        l->SetShowCheckBoxes(true);
        l->Item(0)->SetChecked(true);
        PumpUntilIdle();
        // With the record the column is the image's 11 pixels plus 5, so 16; without it the
        // skinned list uses the same 14 as the built-in look.
        EXPECT_EQ(l->FCheckOffset, record ? 11 + 5 : 14);
        if (record) {
            // The 11 x 9 images sit at the text area's left (6), centred in
            // its 26 rows from 6: top 6 + 13 - 4 = 15; the transparent
            // bottom-left pixel shows what lies beneath.
            EXPECT_EQ(At(l, 7, 15), CodedPixel(1, 20));
            EXPECT_EQ(At(l, 14, 23), CodedPixel(8, 28));
            // Item 1 is unchecked and lies 30 lower, so its image starts at y 45. x 7 is one pixel
            // into it, and the unchecked picture starts at x 12, which gives 13.
            EXPECT_EQ(At(l, 7, 45), CodedPixel(13, 20));
        }
        delete l;
    }
}

TEST_F(OfficeListBox, HeadersComeFromTheHeaderRecordElseTheLabelRecordAcrossReskins) {
    // This skin holds both records, at different places in the picture, so the pixel at (4, 4)
    // shows that "menuheader" wins over "label".
    auto* withHeader = NewSkin(Form);
    AddOfficeListRecord(withHeader);
    AddHeaderRecord(withHeader, "menuheader", Rect(0, 20, 10, 30));
    AddHeaderRecord(withHeader, "label", Rect(20, 20, 30, 30));
    auto* labelOnly = NewSkin(Form);
    AddOfficeListRecord(labelOnly);
    AddHeaderRecord(labelOnly, "label", Rect(20, 20, 30, 30));
    auto* neither = NewSkin(Form);
    AddOfficeListRecord(neither);
    auto* l = NewList("hi", 100, 100, withHeader);
    // The header is 4 .. 24 in the items' column; its corners are 2 x 2.
    EXPECT_EQ(At(l, 4, 4), CodedPixel(0, 20));
    EXPECT_EQ(At(l, 95, 23), CodedPixel(9, 29));
    // The same list is reskinned throughout, so a header record remembered from the skin before
    // would show up as the wrong pixel.
    l->SetSkinData(labelOnly);
    PumpUntilIdle();
    EXPECT_EQ(At(l, 4, 4), CodedPixel(20, 20));
    EXPECT_EQ(At(l, 95, 23), CodedPixel(29, 29));
    l->SetSkinData(neither);
    PumpUntilIdle();
    // No header drawn: the control's own image (its nine-part middle) shows.
    EXPECT_EQ(At(l, 4, 4), CodedPixel(4, 4));
    l->SetSkinData(withHeader);
    PumpUntilIdle();
    EXPECT_EQ(At(l, 4, 4), CodedPixel(0, 20));
    // Without a skin the items move back to start at 2, so (4, 4) is still inside the header, now
    // in its plain fill colour.
    l->SetSkinData(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(At(l, 4, 4), Rgb(clBtnShadow));
    EXPECT_EQ(At(l, 0, 0), Rgb(clBtnShadow));
}

TEST_F(OfficeListBox, WithoutTheItemRecordASkinnedListDrawsNoItems) {
    auto* sd = NewSkin(Form);
    AddOfficeListRecord(sd);
    auto* l = NewList("ii", 100, 100, sd);
    l->SetItemIndex(0);
    PumpUntilIdle();
    // Makes sure the item picture was there to begin with, so that its absence below comes from
    // the changed name.
    ASSERT_EQ(At(l, 4, 4), CodedPixel(10, 0));
    // Only the items' record name changes. SkinDataName still finds "listbox", so the control's
    // own image goes on being drawn.
    l->SetItemSkinDataName("missing");
    l->Repaint();
    PumpUntilIdle();
    // Only the control's own image: the first pixel of its middle.
    EXPECT_EQ(At(l, 4, 4), CodedPixel(4, 4));
}

TEST_F(OfficeListBox, TheSkinWalkReachesItAndReskinsItsItems) {
    auto* sd = NewSkin(Form);
    AddOfficeListRecord(sd);
    auto* l = NewList("ii");
    l->SetItemIndex(0);
    const TkxSkinWalkClass order[] = {kxwcSkinControl};
    // The hook works on the control without the caller knowing its type. The list was built
    // without a skin, so the active picture at the end can only have come through the hook.
    const TkxSkinWalkHook* hook = FindSkinWalkClass(l, order, 1);
    ASSERT_NE(hook, nullptr);
    hook->SetSkinData(l, sd);
    PumpUntilIdle();
    EXPECT_EQ(hook->SkinData(l), sd);
    EXPECT_EQ(At(l, 4, 4), CodedPixel(10, 0));
}

} // namespace
} // namespace kx::test
