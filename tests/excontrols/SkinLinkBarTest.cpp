// The link bar through the input pipeline: the hot item and the hand
// cursor as the mouse moves over links, headers and out, when the events
// fire with and without a held selection, the glow's indent, an index past
// the items, the form file, and the built-in and skinned looks against
// exact pixels.
#include <gtest/gtest.h>

#include <vector>

#include "controls/RangeTestSupport.h"
#include "excontrols/SkinExCtrls.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

// Moves the mouse over a live link bar and checks which link is hot, which cursor shows, when
// events fire and what is painted. NewBar builds the bar from a string of item kinds with handlers
// that fill Clicked and ItemClicks, and Over brings the mouse to the middle of an item by reading
// the ItemRect of the last layout. ItemIndex has two roles that the tests keep apart: it follows
// the hot link by default, but stays on the chosen link once HoldSelectedItem is set. Since
// hovering alone changes state here, tests use Away to take the mouse off the bar.
class LinkBar : public RangeFixture {
protected:
    int ItemClicks = 0;
    // The index of each link whose OnClick fired, in order; a header or disabled link has a
    // handler too, so a wrong event would be recorded.
    std::vector<Integer> Clicked;

    // One item per letter: 'i' a link, 'h' a header, 'd' a disabled link.
    TkxSkinLinkBar* NewBar(const char* kinds, TkxSkinData* sd = nullptr) {
        auto* b = new TkxSkinLinkBar(Form);
        b->SetParent(Form);
        b->SetBounds(10, 10, 150, 150);
        if (sd) b->SetSkinData(sd);
        for (const char* k = kinds; *k; ++k) {
            const Integer index = Integer(k - kinds);
            TkxSkinLinkBarItem* it = b->Items()->Add();
            it->SetCaption("link " + std::to_string(index));
            it->SetHeader(*k == 'h');
            it->SetEnabled(*k != 'd');
            // Capturing the index by value ties each handler to its own item after the loop has
            // ended.
            it->OnClick = [this, index](TObject*) { Clicked.push_back(index); };
        }
        b->OnItemClick = [this](TObject*) { ++ItemClicks; };
        // Over and Mid depend on laid-out rectangles, so the bar is returned only after its first
        // layout.
        PumpUntilIdle();
        return b;
    }
    // The middle of item Index, in the bar's coordinates.
    static TPoint Mid(TkxSkinLinkBar* b, Integer Index) {
        const TRect r = b->Item(Index)->ItemRect;
        return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    static void Over(TkxSkinLinkBar* b, Integer Index) {
        const TPoint p = Mid(b, Index);
        MoveTo(b, p.X, p.Y);
        // The hot item and the cursor change as the mouse message is handled, so the move is
        // complete only after this.
        PumpUntilIdle();
    }
};

TEST_F(LinkBar, StartsAsThePublishedDefaults) {
    auto* form = new TForm(Application());
    form->SetName("LinkForm");
    auto* b = new TkxSkinLinkBar(form);
    b->SetName("Links");
    b->SetParent(form);
    EXPECT_EQ(b->Width(), 150);
    EXPECT_EQ(b->Height(), 150);
    EXPECT_EQ(b->SkinDataName(), "listbox");
    EXPECT_EQ(b->HeaderSkinDataName(), "menuheader");
    EXPECT_EQ(b->ItemIndex(), -1);
    EXPECT_EQ(b->ItemHeight(), 30);
    EXPECT_EQ(b->HeaderHeight(), 20);
    EXPECT_TRUE(b->ShowItemTitles());
    EXPECT_TRUE(b->HeaderBold());
    EXPECT_FALSE(b->GlowEffect());
    EXPECT_EQ(b->GlowSize(), 10);
    EXPECT_TRUE(b->ShowTextUnderLine());
    EXPECT_FALSE(b->ShowBlurMarker());
    EXPECT_EQ(b->Spacing(), 5);
    EXPECT_FALSE(b->HoldSelectedItem());
    // Gives the text an item, so that ActiveImageIndex and CustomGlowColor are checked for being
    // left out as well.
    TkxSkinLinkBarItem* it = b->Items()->Add();
    EXPECT_EQ(it->ImageIndex(), -1);
    EXPECT_EQ(it->ActiveImageIndex(), -1);
    EXPECT_EQ(it->CustomGlowColor(), TColor(0xFFFF00));
    EXPECT_FALSE(it->UseCustomGlowColor());
    const String text = ComponentToText(form);
    // Names are searched with a space before and " =" after, so that "Spacing" or "ItemIndex" has
    // to match as a full property name.
    for (const char* name : {"ItemIndex", "GlowSize", "Spacing", "HeaderBold", "ActiveImageIndex",
                             "CustomGlowColor", "HoldSelectedItem"})
        EXPECT_EQ(text.find(" " + String(name) + " ="), String::npos) << name << "\n" << text;
    delete form;
}

TEST_F(LinkBar, TheHotItemAndTheHandCursorFollowTheMouseAndAHeaderOrLeavingClearsThem) {
    auto* b = NewBar("hiidi");
    Over(b, 1);
    EXPECT_TRUE(b->Item(1)->Active);
    EXPECT_EQ(b->ItemIndex(), 1) << "without a held item the index follows the hot one";
    EXPECT_EQ(b->Cursor(), crHandPoint);
    Over(b, 2);
    EXPECT_FALSE(b->Item(1)->Active);
    EXPECT_TRUE(b->Item(2)->Active);
    // Moving straight from a link to a header stays inside the bar, so the clearing here cannot
    // come from the mouse leaving it.
    Over(b, 0);
    EXPECT_FALSE(b->Item(2)->Active) << "a header clears the hot item";
    EXPECT_EQ(b->ItemIndex(), -1);
    EXPECT_EQ(b->Cursor(), crDefault);
    // The mouse arrives from a header, with nothing hot, so a hot item 3 or a hand cursor could
    // only come from the disabled link itself.
    Over(b, 3);
    EXPECT_FALSE(b->Item(3)->Active) << "a disabled link is never hot";
    EXPECT_EQ(b->Cursor(), crDefault);
    Over(b, 4);
    EXPECT_TRUE(b->Item(4)->Active);
    Away();
    PumpUntilIdle();
    EXPECT_FALSE(b->Item(4)->Active);
    EXPECT_EQ(b->Cursor(), crDefault);
    EXPECT_TRUE(Clicked.empty());
    EXPECT_EQ(ItemClicks, 0);
}

TEST_F(LinkBar, TheEventsFireOnTheReleaseOrWithAHeldItemOnThePress) {
    for (bool hold : {false, true}) {
        SCOPED_TRACE(hold);
        auto* b = NewBar("hii");
        b->SetHoldSelectedItem(hold);
        // Both passes share one fixture, so the events of the first would otherwise be counted in
        // the second.
        Clicked.clear();
        ItemClicks = 0;
        Over(b, 2);
        Press();
        PumpUntilIdle();
        EXPECT_EQ(Clicked, hold ? std::vector<Integer>{2} : std::vector<Integer>{});
        Release();
        PumpUntilIdle();
        // The same result is due in both modes. With a held item the press has already fired, and
        // the release must not add a second event.
        EXPECT_EQ(Clicked, std::vector<Integer>{2});
        EXPECT_EQ(ItemClicks, 1);
        // Hovering over another link and leaving shows the difference: without holding the index
        // goes to 1 and then to -1, with holding it stays at 2.
        Over(b, 1);
        Away();
        PumpUntilIdle();
        // The held item stays the index when the mouse goes; else it follows.
        EXPECT_EQ(b->ItemIndex(), hold ? 2 : -1);
        EXPECT_FALSE(b->Item(1)->Active);
        if (hold) {
            // Turning the option off gives up the held selection at once, even with the mouse
            // elsewhere.
            b->SetHoldSelectedItem(false);
            EXPECT_EQ(b->ItemIndex(), -1);
        }
        // The next pass puts its bar at the same place, so this one must not be left there to take
        // the mouse.
        delete b;
    }
}

TEST_F(LinkBar, AnIndexPastTheItemsIsKeptWithoutMarkingAndAFormFileMarksTheItemMadeThere) {
    auto* b = NewBar("ii");
    EXPECT_NO_THROW(b->SetItemIndex(5));
    // The index is stored although only items 0 and 1 exist; no item is marked and no event fires.
    EXPECT_EQ(b->ItemIndex(), 5);
    EXPECT_FALSE(b->Item(0)->Active);
    EXPECT_FALSE(b->Item(1)->Active);
    EXPECT_EQ(ItemClicks, 0);
    b->SetItemIndex(1);
    EXPECT_TRUE(b->Item(1)->Active);
    // Setting an index that has an item does more than mark it: the item's OnClick fires as well.
    EXPECT_EQ(Clicked, std::vector<Integer>{1});
    delete b;

    auto* form = new TForm(Application());
    form->SetName("LinkForm");
    auto* held = new TkxSkinLinkBar(form);
    held->SetName("Links");
    held->SetParent(form);
    held->SetHoldSelectedItem(true);
    for (const char* s : {"one", "two", "three"}) held->Items()->Add()->SetCaption(s);
    held->Items()->Items(1)->SetActiveImageIndex(3);
    held->SetGlowSize(4);
    held->SetItemIndex(1);
    const String text = ComponentToText(form);
    delete form;
    SCOPED_TRACE(text);
    // The second text asks for item 9 of three. It must load without an error and leave every item
    // unmarked.
    for (const String& replaced : {String("ItemIndex = 1"), String("ItemIndex = 9")}) {
        String t = text;
        const size_t at = t.find("ItemIndex = 1");
        ASSERT_NE(at, String::npos);
        // The found text and both replacements have 13 characters, so nothing else in the form
        // text shifts.
        t.replace(at, 13, replaced);
        auto* back = new TForm(Application());
        ASSERT_NO_THROW(TextToComponent(t, back));
        auto* loaded = dynamic_cast<TkxSkinLinkBar*>(back->FindComponent("Links"));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->Count(), 3);
        EXPECT_EQ(loaded->Item(1)->ActiveImageIndex(), 3);
        EXPECT_EQ(loaded->GlowSize(), 4);
        EXPECT_TRUE(loaded->HoldSelectedItem());
        const bool kept = replaced == "ItemIndex = 1";
        EXPECT_EQ(loaded->Item(1)->Active, kept);
        for (Integer i : {0, 2}) EXPECT_FALSE(loaded->Item(i)->Active);
        delete back;
    }
}

TEST_F(LinkBar, WithTheGlowLinksAreIndentedByGlowSizeLessFiveNeverLeftOfTheEdge) {
    struct Case {
        bool Glow;
        // The glow size and the left edge expected for the link: 2 plus the size less 5, with the
        // difference held at 0 or more. A size of 10 gives 7, 5 gives 2, and 3 gives 2 rather than
        // 0.
        Integer Size, Left;
    } cases[] = {{false, 10, 2}, {true, 10, 7}, {true, 5, 2}, {true, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Glow << " " << c.Size);
        auto* b = NewBar("hi");
        b->SetGlowEffect(c.Glow);
        b->SetGlowSize(c.Size);
        // The rectangles are read from a new layout, so a repaint is asked for and awaited after
        // both settings have changed.
        b->Invalidate();
        PumpUntilIdle();
        EXPECT_EQ(b->Item(0)->ItemRect.Left, 2) << "headers are not indented";
        EXPECT_EQ(b->Item(1)->ItemRect.Left, c.Left);
        // The indent shifts the link without narrowing it: at a left edge of 7 it ends at 153,
        // beyond the inner edge of 148.
        EXPECT_EQ(RectWidth(b->Item(1)->ItemRect), 146);
        delete b;
    }
}

TEST_F(LinkBar, TheBuiltInLookFillsHeadersAndLinksAndColoursTheHotLink) {
    auto* b = NewBar("hi");
    // A wide caption gives the search below plenty of text pixels to find.
    b->Item(1)->SetCaption("WWWW");
    PumpUntilIdle();
    EXPECT_EQ(At(b, 0, 0), Rgb(clBtnShadow));
    EXPECT_EQ(At(b, 140, 4), Rgb(clBtnShadow));
    EXPECT_EQ(At(b, 140, 25), Rgb(clWindow));
    // The caption's ink: window text while plain, highlight while hot.
    auto inkOf = [&](COLORREF Colour) {
        // A new snapshot is taken on each call, so the same search can be run before and after the
        // link turns hot. Rows 22 .. 51 are the link's, below the header.
        const TSnapshot s = SnapshotWindow(b->Handle());
        for (Integer y = 22; y < 52; ++y)
            for (Integer x = 2; x < 100; ++x)
                if (s.ColorAt(x, y) == Colour) return true;
        return false;
    };
    EXPECT_TRUE(inkOf(Rgb(clWindowText)));
    // Checked while the link is plain, so that finding the highlight colour later can only be due
    // to the mouse.
    EXPECT_FALSE(inkOf(Rgb(clHighlight)));
    Over(b, 1);
    EXPECT_TRUE(inkOf(Rgb(clHighlight)));
}

TEST_F(LinkBar, SkinnedHeadersAndLinksFollowTheirRecordsAcrossReskins) {
    TkxSkinData* sd = NewSkin(Form);
    auto list = std::make_unique<TkxDataSkinListBox>("listbox");
    list->PictureIndex = 0;
    list->SkinRect = Rect(0, 0, 30, 30);
    list->LTPoint = Point(4, 4);
    list->RTPoint = Point(26, 4);
    list->LBPoint = Point(4, 26);
    list->RBPoint = Point(26, 26);
    list->ClRect = Rect(4, 4, 26, 26);
    // The link's caption takes this colour, which the search below looks for by exact match.
    list->FontColor = RGB(1, 2, 3);
    sd->CtrlList.push_back(std::move(list));
    auto header = std::make_unique<TkxDataSkinLabelControl>("menuheader");
    header->PictureIndex = 0;
    header->SkinRect = Rect(0, 20, 10, 30);
    header->ClRect = Rect(2, 2, 8, 8);
    sd->CtrlList.push_back(std::move(header));
    TkxSkinData* bare = NewSkin(Form);
    auto* b = NewBar("hi", sd);
    // The header is 4 .. 24 of the record's client; its corners are 2 x 2.
    EXPECT_EQ(At(b, 4, 4), CodedPixel(0, 20));
    // The header's last pixel, (145, 23), shows the last pixel of its picture, (9, 29), because
    // right and bottom edges are exclusive.
    EXPECT_EQ(At(b, 145, 23), CodedPixel(9, 29));
    // The link is drawn over the control's own middle, its caption in the
    // record's colour.
    auto ink = [&](COLORREF Colour) {
        const TSnapshot s = SnapshotWindow(b->Handle());
        for (Integer y = 24; y < 54; ++y)
            for (Integer x = 4; x < 100; ++x)
                if (s.ColorAt(x, y) == Colour) return true;
        return false;
    };
    EXPECT_TRUE(ink(RGB(1, 2, 3)));
    // This skin has neither record, so the frame and the header must both fall back to the
    // built-in colours.
    b->SetSkinData(bare);
    PumpUntilIdle();
    EXPECT_EQ(At(b, 0, 0), Rgb(clBtnShadow));
    EXPECT_EQ(At(b, 140, 4), Rgb(clBtnShadow));
    b->SetSkinData(sd);
    PumpUntilIdle();
    EXPECT_EQ(At(b, 4, 4), CodedPixel(0, 20));
    // The bar still exists at this point, so its skin is taken away before the skin objects are
    // deleted.
    b->SetSkinData(nullptr);
    delete sd;
    delete bare;
}

} // namespace
} // namespace kx::test
