// The grid view through the input pipeline: its rows and columns under
// headers, the on-demand bar, the header rule of keeping an item in view,
// item sizes of 0, selection by release, the four-way and page keys past
// headers, a stale index, and its built-in and skinned looks against exact
// pixels.
#include <gtest/gtest.h>

#include <vector>

#include "controls/RangeTestSupport.h"
#include "excontrols/SkinExCtrls.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

// Drives a live grid on the fixture's form and compares its rectangles, selection, events and
// pixels with worked numbers. NewGrid builds the grid from a string of item kinds and hooks
// handlers that record into Clicked and ItemClicks, so a test can tell which item fired and how
// often. Layout, scrolling and painting settle in the message loop, so the tests pump messages
// before they read an ItemRect, the bar or a pixel. The tests of defaults and of the form file
// build a form of their own, because the text they examine covers the whole form. Each test gets a
// fresh fixture, so both records start empty.
class GridView : public RangeFixture {
protected:
    int ItemClicks = 0;
    // Item indexes in the order their OnClick fired; an event fired twice shows up as a second
    // entry.
    std::vector<Integer> Clicked;

    // One item per letter: 'i' an item, 'h' a header, 'd' a disabled one.
    TkxSkinGridView* NewGrid(const char* kinds, Integer w = 150, Integer h = 150, TkxSkinData* sd = nullptr) {
        auto* g = new TkxSkinGridView(Form);
        g->SetParent(Form);
        g->SetBounds(10, 10, w, h);
        if (sd) g->SetSkinData(sd);
        for (const char* k = kinds; *k; ++k) {
            // The distance from the start of the string is the item's index, so a letter's
            // position in kinds is the number the tests use.
            const Integer index = Integer(k - kinds);
            TkxSkinGridViewItem* it = g->Items()->Add();
            it->SetCaption(std::string(1, char('a' + index)));
            it->SetHeader(*k == 'h');
            it->SetEnabled(*k != 'd');
            // The index is captured by value because it belongs to one pass of the loop, while the
            // handler runs long after it.
            it->OnClick = [this, index](TObject*) { Clicked.push_back(index); };
        }
        g->OnItemClick = [this](TObject*) { ++ItemClicks; };
        // Callers read rectangles right away, so the first layout has to be done before the grid
        // is handed out.
        PumpUntilIdle();
        return g;
    }
    // Sends a full press and release and waits for the effect. The tests focus the grid first,
    // since keys go to the focused control.
    static void Key(UINT vk) {
        KeyDown(vk);
        KeyUp(vk);
        PumpUntilIdle();
    }
};

TEST_F(GridView, StartsAsThePublishedDefaults) {
    auto* form = new TForm(Application());
    form->SetName("GridForm");
    auto* g = new TkxSkinGridView(form);
    g->SetName("Grid");
    g->SetParent(form);
    EXPECT_EQ(g->Width(), 150);
    EXPECT_EQ(g->Height(), 150);
    EXPECT_EQ(g->SkinDataName(), "listbox");
    EXPECT_EQ(g->ItemSkinDataName(), "listbox");
    EXPECT_EQ(g->HeaderSkinDataName(), "menuheader");
    EXPECT_EQ(g->ItemIndex(), -1);
    EXPECT_EQ(g->ItemWidth(), 30);
    EXPECT_EQ(g->ItemHeight(), 30);
    EXPECT_EQ(g->HeaderHeight(), 20);
    EXPECT_EQ(g->ItemLayout(), blGlyphTop);
    EXPECT_EQ(g->ItemMargin(), -1);
    EXPECT_EQ(g->ItemSpacing(), 1);
    EXPECT_FALSE(g->HeaderLeftAlignment());
    EXPECT_FALSE(g->MouseMoveChangeIndex());
    // An item is added so that the text below would also show the item's own properties, Header
    // and ImageIndex.
    TkxSkinGridViewItem* it = g->Items()->Add();
    EXPECT_FALSE(it->Header());
    EXPECT_EQ(it->ImageIndex(), -1);
    const String text = ComponentToText(form);
    // A property at its default must not be written. The leading space and the trailing " =" match
    // whole names, so "Header" is not found inside "HeaderHeight".
    for (const char* name : {"ItemIndex", "ItemWidth", "ItemHeight", "HeaderHeight", "ItemLayout", "ItemMargin",
                             "ItemSpacing", "Header", "ImageIndex"})
        EXPECT_EQ(text.find(" " + String(name) + " ="), String::npos) << name << "\n" << text;
    delete form;
}

TEST_F(GridView, ItemsFillRowsOfColumnsAndHeadersCloseTheRowAboveThem) {
    // A 150 x 150 grid without a skin lays its items in (2, 2, 148, 148):
    // 146 div 30 = 4 columns.
    struct Case {
        const char* Name;
        const char* Kinds;
        // The expected ItemRect by item index. The loop runs over this list, so an item without an
        // entry here would go unchecked.
        std::vector<TRect> Rects;
    } cases[] = {
        {"a row of four, then the next row",
         "iiiii",
         {Rect(2, 2, 32, 32), Rect(32, 2, 62, 32), Rect(62, 2, 92, 32), Rect(92, 2, 122, 32), Rect(2, 32, 32, 62)}},
        {"five under a header take two rows; the next header is one row below the second's top",
         "hiiiiih",
         {Rect(2, 2, 148, 22), Rect(2, 22, 32, 52), Rect(32, 22, 62, 52), Rect(62, 22, 92, 52), Rect(92, 22, 122, 52),
          Rect(2, 52, 32, 82), Rect(2, 82, 148, 102)}},
        {"two headers in a row are one empty row apart",
         "hhi",
         {Rect(2, 2, 148, 22), Rect(2, 52, 148, 72), Rect(2, 72, 32, 102)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* g = NewGrid(c.Kinds);
        EXPECT_EQ(g->ColCount, 4);
        EXPECT_EQ(g->RowCount, 4);
        // In the second case the header takes 2 .. 22, items 1 to 4 take 22 .. 52 and item 5 alone
        // takes 52 .. 82. The next header then starts at 82, although three cells of that row are
        // empty.
        for (size_t i = 0; i < c.Rects.size(); ++i) EXPECT_EQ(g->Item(Integer(i))->ItemRect, c.Rects[i]) << i;
        delete g;
    }
}

TEST_F(GridView, TheBarTakesNineteenPixelsAndTheColumnsStayAtFour) {
    auto* g = NewGrid("iiiiiiiiiiiiiiii");
    EXPECT_EQ(g->ScrollBar, nullptr) << "four full rows fit 146 pixels";
    // The seventeenth item opens a fifth row at 2 + 4 * 30 = 122, which ends at 152, past the
    // bottom edge of 148.
    g->Items()->Add();
    PumpUntilIdle();
    ASSERT_NE(g->ScrollBar, nullptr);
    EXPECT_EQ(g->ScrollBar->Width(), 19);
    EXPECT_EQ(g->ScrollBar->Left(), 148 - 19);
    EXPECT_EQ(g->ColCount, 4) << "127 div 30";
    EXPECT_EQ(g->Item(16)->ItemRect, Rect(2, 122, 32, 152));
    // Back at sixteen items the rows end at 122, so the bar has to go away again.
    g->Items()->Delete(16);
    PumpUntilIdle();
    EXPECT_EQ(g->ScrollBar, nullptr);
}

TEST_F(GridView, SelectingScrollsIntoViewAndItemOneUnderAHeaderScrollsToTheTop) {
    auto* g = NewGrid("hiiiiiiiiiiiiiiiiiiiiii");
    ASSERT_NE(g->ScrollBar, nullptr);
    // Items 1 to 22 fill six rows of four under the header, so item 22 ends at 2 + 20 + 6 * 30 =
    // 202 before scrolling.
    g->SetItemIndex(22);
    PumpUntilIdle();
    EXPECT_GT(g->FScrollOffset, 0);
    // The scroll stops with the item's bottom one pixel inside the edge of 148, which is an offset
    // of 202 - 147 = 55.
    EXPECT_EQ(g->Item(22)->ItemRect.Bottom, 147);
    // Item 1 starts at 22 unscrolled. An offset of 20 would be enough to show it but would hide
    // its header, hence the expected 0.
    g->SetItemIndex(1);
    PumpUntilIdle();
    EXPECT_EQ(g->FScrollOffset, 0) << "the header above stays in view";
    EXPECT_TRUE(g->Item(0)->IsVisible);
}

TEST_F(GridView, ItemSizesOfZeroNeverDivideAndTakeTheWholeColumnOrRow) {
    auto* g = NewGrid("iii");
    // A width of 0 stands for the full 146 pixels. One column results, and item 1 moves to a
    // second row at 32.
    g->SetItemWidth(0);
    PumpUntilIdle();
    EXPECT_EQ(g->ColCount, 1);
    EXPECT_EQ(g->Item(1)->ItemRect, Rect(2, 32, 148, 62));
    // A height of 0 likewise makes a row as tall as the items area, 146 pixels, so item 1 runs
    // from 148 to 294.
    g->SetItemHeight(0);
    g->Invalidate();
    PumpUntilIdle();
    EXPECT_EQ(g->RowCount, 1);
    EXPECT_EQ(g->Item(1)->ItemRect, Rect(2, 148, 148, 294));
    g->SetFocus();
    g->SetItemIndex(0);
    // Paging depends on the row and column counts, so both keys are tried with the two sizes at 0.
    // Only the place after both is checked: the last item, 2.
    EXPECT_NO_THROW(Key(VK_NEXT));
    EXPECT_NO_THROW(Key(VK_DOWN));
    EXPECT_EQ(g->ItemIndex(), 2);
}

TEST_F(GridView, APressMarksTheReleaseFiresAndHeadersNeverSelect) {
    auto* g = NewGrid("hiii");
    // The header covers 2 .. 22, so y = 30 is in the item row; x = 10 hits item 1 (2 .. 32) and x
    // = 40 hits item 2 (32 .. 62).
    MoveTo(g, 10, 30);
    Press();
    PumpUntilIdle();
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_TRUE(Clicked.empty());
    MoveTo(g, 40, 30);
    PumpUntilIdle();
    EXPECT_EQ(g->ItemIndex(), 2);
    Release();
    PumpUntilIdle();
    // The item under the mouse at the release fires, not the one that was pressed, and it fires
    // once.
    EXPECT_EQ(Clicked, std::vector<Integer>{2});
    EXPECT_EQ(ItemClicks, 1);
    ClickAt(g, 60, 10);
    PumpUntilIdle();
    EXPECT_EQ(g->ItemIndex(), 2) << "a header is never chosen";
}

TEST_F(GridView, TheKeysMoveInFourDirectionsAndAcrossHeaders) {
    // Items 0 h; 1..5 (two rows: 1-4, 5); 6 h; 7..9; 10 disabled; 11.
    auto* g = NewGrid("hiiiiihiiidi");
    g->SetFocus();
    PumpUntilIdle();
    struct Case {
        Integer From;
        UINT Key;
        Integer To;
    } cases[] = {
        {-1, VK_DOWN, 1}, {-1, VK_UP, -1}, {-1, VK_RIGHT, 1}, {1, VK_LEFT, 1},  {2, VK_DOWN, 6 + 1},
        {1, VK_DOWN, 5},  {5, VK_UP, 1},   {3, VK_RIGHT, 4},  {7, VK_UP, 5},    {9, VK_RIGHT, 11},
        {5, VK_DOWN, 7},  {11, VK_LEFT, 9}, {11, VK_DOWN, 11}, {1, VK_NEXT, 7},  {11, VK_PRIOR, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.From << " key " << k.Key);
        // Each case sets its own starting index, so a failed move does not spoil the cases after
        // it.
        g->SetItemIndex(k.From);
        Key(k.Key);
        EXPECT_EQ(g->ItemIndex(), k.To);
    }
}

TEST_F(GridView, ItemsGoThroughTheFormFileAndAStaleIndexStillLoads) {
    auto* form = new TForm(Application());
    form->SetName("GridForm");
    auto* g = new TkxSkinGridView(form);
    g->SetName("Grid");
    g->SetParent(form);
    g->Items()->Add()->SetHeader(true);
    g->Items()->Items(0)->SetCaption("Group");
    g->Items()->Add()->SetImageIndex(2);
    g->SetItemWidth(40);
    g->SetItemIndex(1);
    const String text = ComponentToText(form);
    delete form;
    SCOPED_TRACE(text);
    // The text is loaded once as written and once with an index of 8, which two items cannot
    // satisfy.
    for (const String& replaced : {String("ItemIndex = 1"), String("ItemIndex = 8")}) {
        String t = text;
        const size_t at = t.find("ItemIndex = 1");
        ASSERT_NE(at, String::npos);
        // Both strings are 13 characters long, so only the digit changes and the rest of the text
        // stays as written.
        t.replace(at, 13, replaced);
        auto* back = new TForm(Application());
        ASSERT_NO_THROW(TextToComponent(t, back));
        auto* loaded = dynamic_cast<TkxSkinGridView*>(back->FindComponent("Grid"));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->Count(), 2);
        EXPECT_TRUE(loaded->Item(0)->Header());
        EXPECT_EQ(loaded->Item(0)->Caption(), "Group");
        EXPECT_EQ(loaded->Item(1)->ImageIndex(), 2);
        EXPECT_EQ(loaded->ItemWidth(), 40);
        // The stale index must come back as -1 rather than raise an error or stay at 8.
        EXPECT_EQ(loaded->ItemIndex(), replaced == "ItemIndex = 1" ? 1 : -1);
        delete back;
    }
}

TEST_F(GridView, TheBuiltInLookFillsHeadersSelectionAndItems) {
    auto* g = NewGrid("hiid");
    g->SetItemIndex(2);
    PumpUntilIdle();
    struct Probe {
        const char* Name;
        Integer X, Y;
        TColor Color;
    } probes[] = {
        {"the frame", 0, 0, clBtnShadow},      {"a header", 140, 4, clBtnShadow},
        {"an item", 3, 23, clWindow},          {"the selection", 33, 23, clHighlight},
        {"a disabled item", 63, 23, clWindow}, {"beside the items", 140, 40, clWindow},
    };
    // Items 1, 2 and 3 start at x = 2, 32 and 62 in the row at y = 22, so the probes sit one pixel
    // inside a corner, clear of the captions. The fourth column ends at 122, which leaves x = 140
    // beside the items.
    for (const Probe& p : probes) EXPECT_EQ(At(g, p.X, p.Y), Rgb(p.Color)) << p.Name;
}

TkxDataSkinListBox* AddGridRecord(TkxSkinData* sd) {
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
    // The plain pointer is taken before the move, since r is empty afterwards. CtrlList owns the
    // record and the caller must not delete it.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

TEST_F(GridView, TheSkinnedSelectionAndHeadersComeFromTheirPicturesAcrossReskins) {
    TkxSkinData* sd = NewSkin(Form);
    AddGridRecord(sd);
    auto header = std::make_unique<TkxDataSkinLabelControl>("menuheader");
    header->PictureIndex = 0;
    header->SkinRect = Rect(0, 20, 10, 30);
    header->ClRect = Rect(2, 2, 8, 8);
    sd->CtrlList.push_back(std::move(header));
    TkxSkinData* bare = NewSkin(Form);
    auto* g = NewGrid("hii", 150, 150, sd);
    g->SetItemIndex(2);
    PumpUntilIdle();
    // Items lie in (4, 4, 146, 146): the header 4 .. 24, item 2 at 34 .. 64.
    ASSERT_EQ(g->Item(2)->ItemRect, Rect(34, 24, 64, 54));
    EXPECT_EQ(At(g, 4, 4), CodedPixel(0, 20));
    EXPECT_EQ(At(g, 145, 23), CodedPixel(9, 29));
    EXPECT_EQ(At(g, 34, 24), CodedPixel(10, 0));
    // Rectangles exclude their right and bottom edges: the last pixel of the item, (63, 53), shows
    // the last pixel of ActiveItemRect, (17, 9).
    EXPECT_EQ(At(g, 63, 53), CodedPixel(17, 9));
    // Focus switches the selection to FocusItemRect, whose left edge is at 20 in the picture.
    g->SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(At(g, 34, 24), CodedPixel(20, 0));
    // This skin has neither record, so the grid must drop the pictures it took from the first one.
    g->SetSkinData(bare);
    PumpUntilIdle();
    EXPECT_EQ(At(g, 0, 0), Rgb(clBtnShadow));
    g->SetSkinData(sd);
    PumpUntilIdle();
    EXPECT_EQ(At(g, 34, 24), CodedPixel(20, 0));
    // The grid is still alive here, so it lets go of the skin before the skin is deleted.
    g->SetSkinData(nullptr);
    delete sd;
    delete bare;
}

} // namespace
} // namespace kx::test
