// The buttons bar: where the section buttons stand around the open section,
// the items shown, scrolled and their scroll buttons placed, clicks on
// sections and items, web-style items acting on the press, and the item
// passed to AddItem.
#include "SkinTestSupport.h"
#include "controls/SkinCtrlsButtonsBar.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

// These tests drive a real bar in a shown form and check it from outside: button positions,
// visible items, event counts and screen pixels. The fixture builds the form and one bar for each
// test, and AddSections fills it. Order then turns the layout into a list of section indexes,
// while ScreenOf gives the points for simulated mouse input. PumpUntilIdle lets pending messages
// run, so it stands between an input or rebuild and the checks that depend on it. The last test
// needs no bar and reads the two scroll glyphs straight from the resources.
constexpr Integer kFX = 40, kFY = 30;

class SkinButtonsBar : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinButtonsBar* Bar = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFX, kFY, 400, 400), RGB(255, 255, 255));
        Bar = new TkxSkinButtonsBar(Form);
        // Alignment is switched off before the bounds are set, so that the 150 by 300 size is not
        // overridden by docking to the form.
        Bar->SetAlign(alNone);
        Bar->SetBounds(10, 10, 150, 300);
        Bar->SetParent(Form);
        PumpUntilIdle();
    }
    // Adds Count sections with Items items each inside one update block, then pumps so that the
    // buttons exist on return. On an empty bar the captions match the indexes: "Section 0" is
    // section 0.
    void AddSections(Integer Count, Integer Items = 0) {
        Bar->Sections()->BeginUpdate();
        for (Integer i = 0; i < Count; ++i) {
            auto* s = Bar->Sections()->Add();
            s->SetText("Section " + std::to_string(i));
            for (Integer k = 0; k < Items; ++k) s->Items()->Add()->SetText("Item " + std::to_string(k));
        }
        Bar->Sections()->EndUpdate();
        PumpUntilIdle();
    }
    // Searches by the section index stored in the button, so the result does not depend on the
    // order of the button list. It gives nullptr when the section has no button; the tests use the
    // result unchecked and so must pass an existing section.
    TkxSectionButton* ButtonOf(Integer Section) {
        for (TkxSectionButton* b : Bar->SectionButtons())
            if (b->FItemIndex == Section) return b;
        return nullptr;
    }
    // The section indexes from the top of the bar down, and where the items
    // panel lies among them (-1).
    std::vector<Integer> Order() {
        // Pairs sort by Top first and by index second. The panel's -1 would therefore come before
        // a button at the same Top. With tops 0 and 25 for sections 0 and 1, 50 for the panel and
        // 200 for section 2, the result is 0, 1, -1, 2.
        std::vector<std::pair<Integer, Integer>> placed;
        for (TkxSectionButton* b : Bar->SectionButtons()) placed.push_back({b->Top(), b->FItemIndex});
        placed.push_back({Bar->ItemsPanel()->Top(), -1});
        std::sort(placed.begin(), placed.end());
        std::vector<Integer> order;
        for (auto& p : placed) order.push_back(p.second);
        return order;
    }
    // Click and Move take screen coordinates, so points inside a control are converted here.
    TPoint ScreenOf(TControl* c, Integer x, Integer y) { return c->ClientToScreen({x, y}); }
};

TEST_F(SkinButtonsBar, SectionButtonsStandAroundTheOpenSectionInSectionOrder) {
    AddSections(3, 1);
    Bar->SetSectionIndex(1);
    PumpUntilIdle();
    EXPECT_EQ(Order(), (std::vector<Integer>{0, 1, -1, 2}));
    EXPECT_EQ(ButtonOf(0)->Height(), 25);
    // No pump follows this call or the next one, so the buttons must already have moved when
    // SetSectionIndex returns.
    Bar->SetSectionIndex(2);
    EXPECT_EQ(Order(), (std::vector<Integer>{0, 1, 2, -1}));
    Bar->SetSectionIndex(0);
    EXPECT_EQ(Order(), (std::vector<Integer>{0, -1, 1, 2}));
    // A full rebuild lays them out the same way.
    Bar->SetShowButtons(true);
    EXPECT_EQ(Order(), (std::vector<Integer>{0, -1, 1, 2}));
    // Out of range: ignored.
    Bar->SetSectionIndex(5);
    EXPECT_EQ(Bar->SectionIndex(), 0);
}

TEST_F(SkinButtonsBar, ButtonsMadeWithTheWindowStandInSectionOrderToo) {
    auto* early = new TkxSkinButtonsBar(Form);
    early->SetAlign(alNone);
    early->SetBounds(200, 10, 150, 300);
    for (Integer i = 0; i < 4; ++i) early->Sections()->Add()->SetText(std::to_string(i));
    // The open section is chosen while the bar has no parent; the choice has to be kept until the
    // buttons are made.
    early->SetSectionIndex(2);
    EXPECT_TRUE(early->SectionButtons().empty()) << "no window yet";
    early->SetParent(Form);
    PumpUntilIdle();
    ASSERT_EQ(early->SectionButtons().size(), 4u);
    // Order reads the fixture's Bar, so the same sort is repeated here for the second bar.
    std::vector<std::pair<Integer, Integer>> placed;
    for (TkxSectionButton* b : early->SectionButtons()) placed.push_back({b->Top(), b->FItemIndex});
    placed.push_back({early->ItemsPanel()->Top(), -1});
    std::sort(placed.begin(), placed.end());
    std::vector<Integer> order;
    for (auto& p : placed) order.push_back(p.second);
    EXPECT_EQ(order, (std::vector<Integer>{0, 1, 2, -1, 3}));
}

TEST_F(SkinButtonsBar, NoOpenSectionPutsAllButtonsAtTheTopAndARebuildAtTheBottom) {
    AddSections(3, 2);
    // Nothing has chosen a section yet, so two item buttons show that the first section opens by
    // itself.
    ASSERT_EQ(Bar->SectionItems().size(), 2u);
    Bar->SetSectionIndex(-1);
    // Closing the section leaves the panel below the last button, whereas the rebuild further down
    // puts the panel first. The two results differ on purpose in this test.
    EXPECT_EQ(Order(), (std::vector<Integer>{0, 1, 2, -1}));
    EXPECT_TRUE(Bar->SectionItems().empty());
    Bar->SetShowButtons(true);
    EXPECT_EQ(Order(), (std::vector<Integer>{-1, 0, 1, 2}));
}

TEST_F(SkinButtonsBar, DeletingSectionsBeyondTheOpenOneOpensTheLast) {
    AddSections(4, 1);
    Bar->SetSectionIndex(3);
    // Sections 0 to 3 exist and 3 is open. Deleting 3 and then 2 leaves 0 and 1, so the open index
    // has to end at 1.
    Bar->Sections()->Delete(3);
    Bar->Sections()->Delete(2);
    PumpUntilIdle();
    EXPECT_EQ(Bar->SectionIndex(), 1);
    EXPECT_EQ(Order(), (std::vector<Integer>{0, 1, -1}));
    EXPECT_EQ(Bar->SectionItems().size(), 1u);
}

TEST_F(SkinButtonsBar, ItemsScrollOneAtATimeWithButtonsOverThePanel) {
    AddSections(1, 5);
    // Items panel 130 high: two items of 60 show.
    const Integer chrome = Bar->Height() - Bar->ItemsPanel()->Height();
    // The part of the bar outside the panel keeps its height, so adding it to 130 gives a panel of
    // exactly 130.
    Bar->SetHeight(130 + chrome);
    PumpUntilIdle();
    TkxSkinPanel* panel = Bar->ItemsPanel();
    ASSERT_EQ(panel->Height(), 130);
    // 130 / 60 gives two whole items; the remaining 10 pixels do not count as a third.
    EXPECT_EQ(Bar->VisibleCount, 2);
    EXPECT_EQ(Bar->UpButton(), nullptr);
    ASSERT_NE(Bar->DownButton(), nullptr);
    // The button is 18 pixels square and 5 away from the right and bottom edges, which puts its
    // top at 130 - 18 - 5 = 107.
    EXPECT_EQ(Bar->DownButton()->BoundsRect(), Bounds(panel->Width() - 18 - 5, 130 - 18 - 5, 18, 18));
    // Collects the indexes of the visible item buttons. It reads the bar anew on each call, so it
    // can be used again after every scroll.
    auto shown = [&] {
        std::vector<Integer> v;
        for (size_t i = 0; i < Bar->SectionItems().size(); ++i)
            if (Bar->SectionItems()[i]->Visible()) v.push_back(Integer(i));
        return v;
    };
    EXPECT_EQ(shown(), (std::vector<Integer>{0, 1}));
    Bar->ScrollDown();
    ASSERT_NE(Bar->UpButton(), nullptr) << "after the first step";
    EXPECT_EQ(Bar->UpButton()->BoundsRect(), Bounds(panel->Width() - 18 - 5, 5, 18, 18));
    EXPECT_EQ(shown(), (std::vector<Integer>{1, 2}));
    // The first visible item starts at the panel's top and takes its full width, so the scroll
    // button lies over it and takes no room from it.
    EXPECT_EQ(Bar->SectionItems()[1]->BoundsRect(), Bounds(0, 0, panel->Width(), 60));
    EXPECT_EQ(Bar->SectionItems()[2]->Top(), 60);
    Bar->ScrollDown();
    Bar->ScrollDown();
    // With five items and two showing, the last top index is 5 - 2 = 3. One more step down must
    // leave it there.
    EXPECT_EQ(Bar->TopIndex, 3);
    EXPECT_EQ(Bar->DownButton(), nullptr) << "at the end";
    Bar->ScrollDown();
    EXPECT_EQ(Bar->TopIndex, 3);
    // Growing the panel at the end brings earlier items back from the top.
    Bar->SetHeight(190 + chrome);
    PumpUntilIdle();
    // 190 / 60 gives three items, so the top index has to fall from 3 to 5 - 3 = 2 to keep the
    // panel filled.
    EXPECT_EQ(Bar->VisibleCount, 3);
    EXPECT_EQ(shown(), (std::vector<Integer>{2, 3, 4}));
    EXPECT_EQ(Bar->SectionItems()[2]->Top(), 0);
    Bar->ScrollUp();
    EXPECT_EQ(shown(), (std::vector<Integer>{1, 2, 3}));
    // Items 1 to 3 are showing and item 4 is hidden again, so the down button must return.
    ASSERT_NE(Bar->DownButton(), nullptr);
}

TEST_F(SkinButtonsBar, ScrollButtonClicksScrollThroughTheMouse) {
    AddSections(1, 5);
    Bar->SetHeight(130 + Bar->Height() - Bar->ItemsPanel()->Height());
    PumpUntilIdle();
    ASSERT_NE(Bar->DownButton(), nullptr);
    // (9, 9) is the middle of the 18 pixel button.
    const TPoint p = ScreenOf(Bar->DownButton(), 9, 9);
    Click(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_EQ(Bar->TopIndex, 1);
}

TEST_F(SkinButtonsBar, ASectionClickFiresItsOnClickOnceAndItemClicksAreKept) {
    AddSections(2, 3);
    Integer clicks0 = 0, clicks1 = 0, changes = 0;
    Bar->Sections()->Items(0)->OnClick = [&](TObject*) { ++clicks0; };
    Bar->Sections()->Items(1)->OnClick = [&](TObject*) { ++clicks1; };
    Bar->OnChange = [&](TObject*) { ++changes; };
    // Section 0 is open, so this button stands below the panel. The click moves it above the
    // panel, which is why its position is worked out again before the second click.
    const TPoint closed = ScreenOf(ButtonOf(1), 20, 10);
    Click(closed.X, closed.Y);
    PumpUntilIdle();
    EXPECT_EQ(Bar->SectionIndex(), 1);
    EXPECT_EQ(clicks1, 1);
    EXPECT_EQ(changes, 1);
    const TPoint open = ScreenOf(ButtonOf(1), 20, 10);
    Click(open.X, open.Y);
    PumpUntilIdle();
    // Clicking the section that is already open still fires its OnClick, but OnChange stays at 1
    // because the index did not change.
    EXPECT_EQ(clicks1, 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks0, 0);
    // An item's click fires its OnClick with the item and is remembered.
    TObject* sender = nullptr;
    Bar->Sections()->Items(1)->Items()->Items(2)->OnClick = [&](TObject* s) { sender = s; };
    ASSERT_EQ(Bar->SectionItems().size(), 3u);
    TkxSectionItem* item = Bar->SectionItems()[2];
    ASSERT_TRUE(item->Visible());
    const TPoint ip = ScreenOf(item, 30, 30);
    Click(ip.X, ip.Y);
    PumpUntilIdle();
    // The sender is the item in the collection, not the button that was clicked on the screen.
    EXPECT_EQ(sender, Bar->Sections()->Items(1)->Items()->Items(2));
    EXPECT_EQ(Bar->GetItemIndex(), 2);
    // SetItemIndex opens the section and clicks the item.
    sender = nullptr;
    Bar->Sections()->Items(0)->Items()->Items(1)->OnClick = [&](TObject* s) { sender = s; };
    Bar->SetItemIndex(0, 1);
    EXPECT_EQ(Bar->SectionIndex(), 0);
    EXPECT_EQ(sender, Bar->Sections()->Items(0)->Items()->Items(1));
    EXPECT_EQ(Bar->GetItemIndex(), 1);
    // Only sections 0 and 1 exist, so section 7 raises the list error.
    EXPECT_THROW(Bar->SetItemIndex(7, 0), EListError);
}

TEST_F(SkinButtonsBar, WebStyleItemsActOnThePressOfAnyButtonAndNeverOnTheRelease) {
    // The style is set before the sections are added, so the item buttons are created with it
    // already on.
    Bar->SetWebStyle(true);
    AddSections(1, 2);
    Integer clicks = 0;
    Bar->Sections()->Items(0)->Items()->Items(0)->OnClick = [&](TObject*) { ++clicks; };
    TkxSectionItem* item = Bar->SectionItems()[0];
    EXPECT_EQ(item->Cursor(), crHandPoint);
    EXPECT_TRUE(item->Flat());
    const TPoint p = ScreenOf(item, 30, 30);
    // Press takes no position, so the pointer has to be over the item first.
    Move(p.X, p.Y);
    Press();
    PumpUntilIdle();
    EXPECT_EQ(clicks, 1);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(clicks, 1);
    // The right button counts as well: its press brings the count to 2 and its release adds
    // nothing.
    Press(ibRight);
    PumpUntilIdle();
    EXPECT_EQ(clicks, 2);
    Release(ibRight);
    PumpUntilIdle();
    EXPECT_EQ(clicks, 2);
}

TEST_F(SkinButtonsBar, AHoveredWebStyleItemTurnsBlueAndUnderlinedWithoutASkin) {
    Bar->SetWebStyle(true);
    AddSections(1, 1);
    Bar->Sections()->Items(0)->Items()->Items(0)->SetImageIndex(-1);
    PumpUntilIdle();
    TkxSectionItem* item = Bar->SectionItems()[0];
    const TPoint o = item->ClientToScreen({0, 0});
    const TRect r = Bounds(o.X, o.Y, item->Width(), item->Height());
    // Ink of the caption: the pixels that are nearly the colour, and the
    // longest run of them in a row (an underline is far longer than a stroke).
    auto ink = [&](COLORREF colour, Integer& longestRun) {
        const TSnapshot s = SnapshotScreen();
        // Each channel may differ by up to 47, so pixels slightly blended with the background
        // still count as ink.
        auto near = [&](COLORREF c) {
            return std::abs(int(GetRValue(c)) - int(GetRValue(colour))) < 48 &&
                   std::abs(int(GetGValue(c)) - int(GetGValue(colour))) < 48 &&
                   std::abs(int(GetBValue(c)) - int(GetBValue(colour))) < 48;
        };
        Integer n = 0;
        longestRun = 0;
        for (Integer y = r.Top; y < r.Bottom; ++y) {
            // The run starts again on each row and after each gap, so only unbroken horizontal
            // stretches are measured.
            Integer run = 0;
            for (Integer x = r.Left; x < r.Right; ++x) {
                if (near(s.ColorAt(x, y))) {
                    ++n;
                    longestRun = std::max(longestRun, ++run);
                } else {
                    run = 0;
                }
            }
        }
        return n;
    };
    // A font colour may be a symbolic system colour; it is resolved to real channel values before
    // pixels are compared with it.
    const COLORREF text = ColorToRGB(item->DefaultFont()->Color());
    Integer run = 0;
    EXPECT_GT(ink(text, run), 0);
    EXPECT_LE(run, 12) << "no underline before the pointer comes";
    Move(r.Left + 2, r.Top + 2);
    PumpUntilIdle();
    EXPECT_TRUE(item->MouseIn());
    EXPECT_GT(ink(RGB(0, 0, 255), run), 0);
    // This check has to come before the next call of ink, which overwrites run.
    EXPECT_GT(run, 12) << "underlined";
    // No pixel of the normal text colour may remain, so the caption is fully repainted in blue and
    // not drawn over in part.
    EXPECT_EQ(ink(text, run), 0);
    Move(r.Right + 40, r.Top + 2);
    PumpUntilIdle();
    EXPECT_FALSE(item->MouseIn());
    EXPECT_EQ(ink(RGB(0, 0, 255), run), 0) << "nothing of the hot look is left behind";
    EXPECT_GT(ink(text, run), 0);
    EXPECT_LE(run, 12);
}

TEST_F(SkinButtonsBar, AddAndInsertTakeACopyOfTheItemAndFreeIt) {
    AddSections(2);
    // The item is made without a collection and belongs to no section. After AddItem the pointer
    // is no longer valid, so the checks below read the copy in section 0.
    auto* item = new TkxButtonBarItem(nullptr);
    item->SetText("Mail");
    item->SetHint("not copied");
    item->SetImageIndex(4);
    Bar->AddItem(0, item); // freed by the bar: the leak checker sees it
    auto* first = new TkxButtonBarItem(nullptr);
    first->SetText("Inbox");
    // Inserting at position 0 pushes "Mail" to position 1.
    Bar->InsertItem(0, 0, first);
    auto* items = Bar->Sections()->Items(0)->Items();
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Items(0)->Text(), "Inbox");
    EXPECT_EQ(items->Items(1)->Text(), "Mail");
    EXPECT_EQ(items->Items(1)->ImageIndex(), 4);
    EXPECT_EQ(items->Items(1)->Hint(), "");
    ASSERT_EQ(Bar->SectionItems().size(), 2u) << "the open section's buttons follow";
    EXPECT_EQ(Bar->SectionItems()[0]->Caption(), "Inbox");
    Bar->DeleteItem(0, 0);
    EXPECT_EQ(Bar->SectionItems().size(), 1u);
    // No item is handed over here, so nothing is left to free when the missing section 5 raises
    // the error.
    EXPECT_THROW(Bar->AddItem(5, nullptr), EListError);
}

TEST_F(SkinButtonsBar, SectionsAndTheirItemsGoThroughTheFormFile) {
    auto* form = new TForm(Application());
    form->SetName("BarForm");
    auto* bar = new TkxSkinButtonsBar(form);
    // The loaded bar is looked up by this name, so it has to be set before the form is written
    // out.
    bar->SetName("Bar");
    bar->SetParent(form);
    for (const char* name : {"Mail", "Files"}) {
        auto* s = bar->Sections()->Add();
        s->SetText(name);
        s->Items()->Add()->SetText(String(name) + " item");
    }
    bar->Sections()->Items(1)->Items()->Items(0)->SetLayout(blGlyphLeft);
    bar->SetSectionIndex(1);
    const String text = ComponentToText(form);
    delete form;
    // If a check below fails, the form text is printed with it.
    SCOPED_TRACE(text);
    // The new form starts without a bar, so whatever FindComponent returns was created from the
    // text.
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* loaded = dynamic_cast<TkxSkinButtonsBar*>(back->FindComponent("Bar"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Sections()->Count(), 2);
    EXPECT_EQ(loaded->Sections()->Items(1)->Text(), "Files");
    ASSERT_EQ(loaded->Sections()->Items(1)->Items()->Count(), 1);
    EXPECT_EQ(loaded->Sections()->Items(1)->Items()->Items(0)->Text(), "Files item");
    EXPECT_EQ(loaded->Sections()->Items(1)->Items()->Items(0)->Layout(), blGlyphLeft);
    EXPECT_EQ(loaded->SectionIndex(), 1);
    delete back;
}

TEST(ButtonsBarGlyphs, AreElevenPixelTrianglesOnOlive) {
    for (const char* name : {"KX_BB_UP", "KX_BB_DOWN"}) {
        SCOPED_TRACE(name);
        TBitmap b;
        b.LoadFromResourceName(nullptr, name);
        ASSERT_EQ(b.Width(), 11);
        ASSERT_EQ(b.Height(), 11);
        // The same checks serve both glyphs; up mirrors the rows around the middle row 5.
        const bool up = std::string(name) == "KX_BB_UP";
        HDC dc = b.Canvas()->Handle();
        EXPECT_EQ(GetPixel(dc, 0, 10), RGB(128, 128, 0)) << "the transparent corner";
        // The base row is nine black pixels, the tip one.
        const int base = up ? 7 : 3, tip = up ? 3 : 7;
        for (int x = 1; x <= 9; ++x) EXPECT_EQ(GetPixel(dc, x, base), RGB(0, 0, 0)) << x;
        EXPECT_EQ(GetPixel(dc, 5, tip), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(dc, 4, tip), RGB(192, 192, 192)) << "outlined in silver";
        // The silver pixel beyond the tip is in row 2 for the up glyph and in row 8 for the down
        // glyph.
        EXPECT_EQ(GetPixel(dc, 5, tip + (up ? -1 : 1)), RGB(192, 192, 192));
    }
}

} // namespace
} // namespace kx::test
