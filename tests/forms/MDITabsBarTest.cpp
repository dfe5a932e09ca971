// The MDI tabs bar on a main form with documents: the tabs' layout, the
// list buttons and their menus, the add button, dragging tabs into another
// order, closing by the tabs' close buttons, and the looks.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/NorvaneMDITabs.h"
#include "tests/forms/SkinMenuTestSupport.h"
#include "support/MDIForms.h"

namespace kx::test {
namespace {

class MDITabsBar : public NorvaneFixture {
protected:
    // The bar is created after the main form is shown, and the messages are pumped after each step
    // so that a test starts from a settled window. The bar starts 400 wide and 21 high.
    void SetUp() override {
        NorvaneFixture::SetUp();
        Frame = NewMDIMainForm(Rect(0, 0, 800, 500));
        Frame->Show();
        PumpUntilIdle();
        Bar = new TkxSkinMDITabsBar(Frame);
        Bar->SetBounds(0, 0, 400, 21);
        Bar->SetParent(Frame);
        PumpUntilIdle();
    }
    // Shows a new document and gives it a tab explicitly through AddTab. The name is built from
    // the list's size before the push, so the first document is Doc1 without a space, while Layout
    // passes the caption "Doc 1" with one.
    TForm* AddChild(const String& caption) {
        auto* child = NewMDIChildForm(Bounds(20, 40, 200, 150));
        child->SetName("Doc" + std::to_string(Children.size() + 1));
        child->SetCaption(caption);
        child->OnClose = [this, caption](TObject*, TCloseAction& a) {
            Log.push_back("close " + caption);
            // The request to close is logged and then refused, so the document and its tab are
            // still there for the next step of a test.
            a = caNone;
        };
        child->Show();
        Bar->AddTab(child);
        Children.push_back(child);
        PumpUntilIdle();
        return child;
    }
    // Sets the width and adds only the documents still lacking, up to count; with enough of them
    // already open it just lays the tabs out again. The rectangles are computed last, so a test
    // can read them without waiting for a repaint.
    void Layout(Integer width, Integer count) {
        Bar->SetWidth(width);
        for (Integer i = static_cast<Integer>(Children.size()); i < count; ++i) AddChild("Doc " + std::to_string(i + 1));
        Bar->CalcObjectRects();
    }
    TRect TabRect(Integer i) const { return Bar->ObjectList.at(size_t(i))->ObjectRect; }
    TPoint OnScreen(Integer x, Integer y) const { return Bar->ClientToScreen(Point(x, y)); }
    // The documents in the order of their tabs, compared by pointer, so captions do not matter.
    std::vector<TCustomForm*> Order() const {
        std::vector<TCustomForm*> out;
        for (auto& t : Bar->ObjectList) out.push_back(t->Child);
        return out;
    }

    TForm* Frame = nullptr;
    TkxSkinMDITabsBar* Bar = nullptr;
    std::vector<TForm*> Children;
    std::vector<String> Log;
};

TEST_F(MDITabsBar, TabsFillTheBarUpToTheirWidestAndTheLastReachesTheEnd) {
    struct Case {
        Integer width, count;
        bool add;
        std::vector<TRect> tabs;
        TRect addButton;
    };
    // The tabs start at 15, after the left list button. In 200 pixels three tabs share 185: 61
    // each, and the last takes the 2 left over and ends at 200. In 500 pixels two tabs stop at 100
    // each and end at 215. The add button's rectangle is 14 wide and starts 2 after the last tab,
    // at 202 and 217, and is computed even while the button is switched off.
    const std::vector<Case> cases = {
        {200, 3, false, {Rect(15, 0, 76, 21), Rect(76, 0, 137, 21), Rect(137, 0, 200, 21)}, Rect(202, 2, 216, 16)},
        {500, 2, true, {Rect(15, 0, 115, 21), Rect(115, 0, 215, 21)}, Rect(217, 2, 231, 16)},
    };
    for (const Case& c : cases) {
        Bar->SetShowAddButton(c.add);
        Layout(c.width, c.count);
        ASSERT_EQ(Bar->ObjectList.size(), c.tabs.size());
        for (size_t i = 0; i < c.tabs.size(); ++i) {
            EXPECT_EQ(TabRect(Integer(i)), c.tabs[i]) << c.width << " tab " << i;
            EXPECT_TRUE(Bar->ObjectList[i]->Visible);
        }
        EXPECT_EQ(Bar->FAddButtonRect, c.addButton) << c.width;
        EXPECT_EQ(Bar->FInVisibleCount, 0);
        // The tabs go before their forms are freed, since each tab holds a pointer to its form.
        // Clearing the list makes the next case's Layout start again from no documents.
        for (TForm* f : Children) Bar->DeleteTab(f);
        for (TForm* f : Children) delete f;
        Children.clear();
    }
    EXPECT_EQ(Bar->FListButton, nullptr) << "no tab, no list button";
}

TEST_F(MDITabsBar, TabsBelowTheirMinimumWidthOverflowIntoTheRightListButtonsMenu) {
    Bar->SetMinTabWidth(60);
    // An even share would be 385 / 10 = 38, below the minimum of 60, so the tabs stay 60 wide. Six
    // of them end at 15 + 360 = 375; a seventh would end at 435, beyond the right list button that
    // starts at 385.
    Layout(400, 10);
    for (Integer i = 0; i < 6; ++i) EXPECT_EQ(TabRect(i), Rect(15 + 60 * i, 0, 75 + 60 * i, 21)) << i;
    for (Integer i = 6; i < 10; ++i) {
        EXPECT_FALSE(Bar->ObjectList[size_t(i)]->Visible) << i;
        EXPECT_TRUE(IsRectEmpty(TabRect(i))) << i;
    }
    EXPECT_EQ(Bar->FInVisibleCount, 4);
    // The list buttons are looked at only after a repaint and a pump, not straight after the
    // layout.
    Bar->Repaint();
    PumpUntilIdle();
    ASSERT_NE(Bar->FHideListButton, nullptr);
    ASSERT_NE(Bar->FListButton, nullptr);
    EXPECT_EQ(Bar->FListButton->Left(), 0);
    EXPECT_EQ(Bar->FHideListButton->Left(), 400 - 15);
    // The menu is filled by hand here, without opening it. It holds just the tabs that did not
    // fit, in tab order.
    Bar->UpdateHideListMenu();
    std::vector<String> hidden;
    for (Integer i = 0; i < Bar->FHideListMenu->Items()->Count(); ++i)
        hidden.push_back(Bar->FHideListMenu->Items()->Items(i)->Caption());
    EXPECT_EQ(hidden, (std::vector<String>{"Doc 7", "Doc 8", "Doc 9", "Doc 10"}));
    // The item's name begins with the form's name, Doc7, and not with its caption, which has a
    // space.
    EXPECT_EQ(Bar->FHideListMenu->Items()->Items(0)->Name(), "Doc7_NRVCHILDITEMBARHIDE");
    Bar->UpdateListMenu();
    // The left button's menu lists every document, whether its tab is visible or not.
    EXPECT_EQ(Bar->FListMenu->Items()->Count(), 10);
    // Wide enough again: the right list button goes.
    Bar->SetWidth(700);
    // At 700 the share is 685 / 10 = 68, above the minimum of 60, so all ten tabs fit.
    Bar->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(Bar->FInVisibleCount, 0);
    EXPECT_EQ(Bar->FHideListButton, nullptr);
}

TEST_F(MDITabsBar, AListMenuItemShowsItsChildThroughTheSkinner) {
    auto* skinner = new TkxNorvane(Frame);
    Bar->SetNorvane(skinner);
    Layout(400, 3);
    Bar->UpdateListMenu();
    // The document is minimised first, so the item has to restore it as well as activate it. Click
    // on the item runs it without a menu on the screen.
    Children[0]->SetWindowState(wsMinimized);
    PumpUntilIdle();
    Bar->FListMenu->Items()->Items(0)->Click();
    PumpUntilIdle();
    EXPECT_EQ(Children[0]->WindowState(), wsNormal);
    EXPECT_EQ(Frame->ActiveMDIChild(), Children[0]);
}

TEST_F(MDITabsBar, ClickingATabShowsItsChildAndRestoresAMinimisedOne) {
    Layout(400, 3);
    Children[1]->SetWindowState(wsMinimized);
    PumpUntilIdle();
    // The second tab runs from 115 to 215, so the click lands at 135, well inside it.
    const TPoint p = OnScreen(TabRect(1).Left + 20, 10);
    Click(p.X, p.Y);
    EXPECT_EQ(Children[1]->WindowState(), wsNormal);
    EXPECT_EQ(Frame->ActiveMDIChild(), Children[1]);
    // The Active flags are brought up to date by this call before they are read.
    Bar->CheckActive();
    EXPECT_TRUE(Bar->ObjectList[1]->Active);
    EXPECT_FALSE(Bar->ObjectList[0]->Active);
}

TEST_F(MDITabsBar, DraggingATabPastTheNextOnesMiddleMovesItThere) {
    Layout(400, 3);
    const std::vector<TCustomForm*> start = Order();
    // Each tab 100 wide: the dragged tab's right edge must pass 165, the
    // second tab's middle.
    const Integer y = 10;
    // The first tab spans 15 to 115. Moved by 45 its right edge is at 160, short of 165; moved by
    // 55 it is at 170 and the two tabs change places.
    Drag(OnScreen(40, y), OnScreen(40 + 45, y), 3);
    EXPECT_EQ(Order(), start) << "before the middle nothing moves";
    Drag(OnScreen(40, y), OnScreen(40 + 55, y), 3);
    EXPECT_EQ(Order(), (std::vector<TCustomForm*>{start[1], start[0], start[2]}));
    // Back to the left past the first tab's middle (65).
    Drag(OnScreen(150, y), OnScreen(150 - 60, y), 3);
    // The dragged tab now starts at 115, so 60 to the left puts its left edge at 55, past 65, and
    // the first order is back.
    EXPECT_EQ(Order(), start);
    // With the button released no tab is being dragged, and the index is back at -1.
    EXPECT_EQ(Bar->DragIndex, -1);
}

TEST_F(MDITabsBar, TheCloseButtonClosesOnlyWhenThePressBeganOnIt) {
    Bar->SetShowCloseButtons(true);
    Layout(400, 2);
    Bar->Repaint();
    PumpUntilIdle();
    const TRect b = Bar->ObjectList[0]->ButtonRect;
    ASSERT_FALSE(IsRectEmpty(b));
    EXPECT_EQ(RectWidth(b), 14);
    // ButtonRect is measured from the tab's left edge, so the tab's own position is added before
    // the point is turned into screen coordinates.
    const TPoint close = OnScreen(TabRect(0).Left + (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    // Pressed on the tab, released over the button: no close (and no drag).
    Bar->SetMoveTabs(false);
    TGesture().MoveTo(OnScreen(30, 10).X, OnScreen(30, 10).Y).Press().MoveTo(close.X, close.Y).Release().Run();
    EXPECT_TRUE(Log.empty());
    // A whole click on the button asks the document to close once. The refusal in AddChild keeps
    // the tab, so the gesture after this can use the same point.
    Click(close.X, close.Y);
    EXPECT_EQ(Log, (std::vector<String>{"close Doc 1"}));
    // Pressed on the button, released off it: no close either.
    TGesture().MoveTo(close.X, close.Y).Press().MoveTo(OnScreen(30, 10).X, OnScreen(30, 10).Y).Release().Run();
    EXPECT_EQ(Log.size(), 1u);
}

TEST_F(MDITabsBar, TheAddButtonFiresOnItsClick) {
    int added = 0;
    Bar->OnAddButtonClick = [&](TObject*) { ++added; };
    Bar->SetShowAddButton(true);
    Layout(500, 2);
    // Read after Layout, which computes the rectangle with the add button switched on: 217 to 231,
    // its centre at 224.
    const TRect a = Bar->FAddButtonRect;
    const TPoint p = OnScreen((a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2);
    // Hovering alone marks the button as active; the count changes only with the click.
    Move(p.X, p.Y);
    EXPECT_TRUE(Bar->FAddButtonActive);
    Click(p.X, p.Y);
    EXPECT_EQ(added, 1);
    // Pressed on it and released elsewhere: nothing.
    TGesture().MoveTo(p.X, p.Y).Press().MoveTo(OnScreen(30, 10).X, OnScreen(30, 10).Y).Release().Run();
    EXPECT_EQ(added, 1);
}

TEST_F(MDITabsBar, TheBuiltInLookMarksTheActiveAndTheHotTab) {
    Layout(400, 3);
    // The flag is set by hand, without showing the document, so the look is tested apart from
    // activation.
    Bar->ObjectList[0]->Active = true;
    // The pointer stands near the tab's bottom, away from the pixel compared at its top left
    // corner.
    const TPoint hot = OnScreen(TabRect(1).Left + 10, 18);
    Move(hot.X, hot.Y);
    Bar->Repaint();
    PumpUntilIdle();
    const TSnapshot s = SnapshotScreen();
    auto at = [&](Integer x, Integer y) { const TPoint p = OnScreen(x, y); return s.ColorAt(p.X, p.Y); };
    // A COLORREF keeps blue in the high byte, so 0xE4BCA2 is red A2, green BC, blue E4.
    EXPECT_EQ(at(TabRect(0).Left + 1, 1), COLORREF(0xE4BCA2));
    EXPECT_EQ(at(TabRect(1).Left + 1, 1), COLORREF(0xF3D4C1));
    EXPECT_EQ(at(TabRect(2).Left + 1, 1), ColorToRGB(clBtnFace));
}

// A small skin whose "tab" record draws from a picture of solid blocks of
// colour over a dark ground: its tabs 30 x 20 from the top-left corner.
struct TTabSkin {
    TSmallSkin Skin;
    // Points into the record owned by Skin, so a test can change it in place; it is valid only as
    // long as this struct lives.
    TkxDataSkinTabControl* Rec = nullptr;
    explicit TTabSkin(std::initializer_list<std::pair<TRect, COLORREF>> Blocks) {
        auto pic = std::make_unique<TBitmap>();
        pic->SetPixelFormat(pf24bit);
        pic->SetSize(90, 30);
        auto fill = [&](const TRect& R, COLORREF C) {
            pic->Canvas()->Brush()->SetColor(TColor(C));
            pic->Canvas()->FillRect(R);
        };
        // The ground goes first and the blocks over it. A part cut from the wrong place shows this
        // dark colour, which none of the tests expects.
        fill(Rect(0, 0, 90, 30), RGB(10, 20, 30));
        for (const auto& [r, c] : Blocks) fill(r, c);
        Skin.SD->FActivePictures.push_back(std::move(pic));
        auto rec = std::make_unique<TkxDataSkinTabControl>("tab");
        // The index is a position in FActivePictures, so the picture pushed above has to be the
        // first one there.
        rec->PictureIndex = 0;
        rec->TabRect = Rect(0, 0, 30, 20);
        rec->TabLeftOffset = rec->TabRightOffset = 3;
        // Taken before the move below, which leaves rec empty.
        Rec = rec.get();
        Skin.SD->CtrlList.push_back(std::move(rec));
    }
};

TEST_F(MDITabsBar, TheSkinsBackgroundStripIsTiledAndAnEmptyOneGivesTheBuiltInBackground) {
    // The strip: 4 pixels, two columns of each of two colours.
    TTabSkin tabs({{Rect(40, 0, 42, 20), RGB(200, 0, 0)}, {Rect(42, 0, 44, 20), RGB(0, 0, 200)}});
    TkxSkinData* sd = tabs.Skin.SD.get();
    TkxDataSkinTabControl* r = tabs.Rec;
    // Tiled from the left edge, the strip repeats every 4 pixels: x % 4 of 0 or 1 gives red, 2 or
    // 3 gives blue. So 396 is red and 398 blue, and 400 pixels hold exactly 100 copies.
    r->TabsBGRect = Rect(40, 0, 44, 20);
    Bar->SetSkinData(sd);
    Bar->ChangeSkinData();
    PumpUntilIdle();
    // The height now comes from the record's TabRect, 20 high, in place of the 21 set in SetUp.
    EXPECT_EQ(Bar->Height(), 20);
    TSnapshot s = SnapshotScreen();
    for (Integer x : {0, 1, 4, 5, 396, 397})
        EXPECT_EQ(s.ColorAt(OnScreen(x, 5).X, OnScreen(x, 5).Y), RGB(200, 0, 0)) << x;
    for (Integer x : {2, 3, 6, 398, 399})
        EXPECT_EQ(s.ColorAt(OnScreen(x, 5).X, OnScreen(x, 5).Y), RGB(0, 0, 200)) << x;
    r->TabsBGRect = TRect{};
    // The record was changed in place, so the bar has to be told to take it up again.
    Bar->ChangeSkinData();
    PumpUntilIdle();
    s = SnapshotScreen();
    EXPECT_EQ(s.ColorAt(OnScreen(200, 5).X, OnScreen(200, 5).Y), ColorToRGB(clBtnFace));
    // The bar outlives the skin, which is a local of this test, so the link is cut before the skin
    // is destroyed.
    Bar->SetSkinData(nullptr);
}

TEST_F(MDITabsBar, EmptyStatePartsOfTheRecordAreDrawnAsTheCalmerOnes) {
    // Every part of a tab and of its close button in a colour of its own.
    constexpr COLORREF kTab = RGB(200, 0, 0), kHotTab = RGB(200, 0, 200), kClose = RGB(0, 160, 0),
                       kHotClose = RGB(0, 0, 200), kDownClose = RGB(220, 220, 0);
    TTabSkin parts({{Rect(0, 0, 30, 20), kTab},
                    {Rect(30, 0, 60, 20), kHotTab},
                    {Rect(60, 0, 74, 14), kClose},
                    {Rect(60, 14, 74, 28), kHotClose},
                    {Rect(74, 0, 88, 14), kDownClose}});
    parts.Rec->CloseButtonRect = Rect(60, 0, 74, 14);
    Bar->SetShowCloseButtons(true);
    Bar->SetSkinData(parts.Skin.SD.get());
    Bar->ChangeSkinData();
    Layout(400, 3);
    // Without captions no text can cover the pixels that are compared.
    for (TForm* c : Children) c->SetCaption("");
    EXPECT_EQ(Bar->Height(), 20);
    EXPECT_EQ(Bar->FCloseSize, 14) << "the record's close button width";
    EXPECT_EQ(Bar->TabLook().TabHeightDelta(), 0);

    auto at = [&](const TSnapshot& s, const TPoint& P) {
        const TPoint q = OnScreen(P.X, P.Y);
        return s.ColorAt(q.X, q.Y);
    };
    auto tabPixel = [&](Integer i) { return Point(TabRect(i).Left + 5, 3); };
    auto closeCentre = [&](Integer i) {
        const TRect b = Bar->ObjectList[size_t(i)]->ButtonRect;
        return Point(TabRect(i).Left + (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    };
    // The rectangles are the optional state parts put into the record; the colours are what the
    // hot tab, the hot close button and the pressed one must then show.
    struct Case {
        const char* name;
        TRect mouseInTab, closeActive, closeDown;
        COLORREF hotTab, hotClose, downClose;
    };
    // An empty part falls back one step at a time: pressed to hot, hot to normal. With hot parts
    // only, the pressed button is drawn in kHotClose; with the pressed part only, the hot button
    // keeps kClose.
    const Case cases[] = {
        {"no state parts", {}, {}, {}, kTab, kClose, kClose},
        {"hot parts only", Rect(30, 0, 60, 20), Rect(60, 14, 74, 28), {}, kHotTab,
         kHotClose, kHotClose},
        {"pressed part only", {}, {}, Rect(74, 0, 88, 14), kTab, kClose,
         kDownClose},
    };
    for (const Case& c : cases) {
        parts.Rec->MouseInTabRect = c.mouseInTab;
        parts.Rec->CloseButtonActiveRect = c.closeActive;
        parts.Rec->CloseButtonDownRect = c.closeDown;
        Bar->ChangeSkinData();
        Frame->SetActiveControl(nullptr);
        // The first tab is made active and the pointer goes to the third, which leaves the second
        // calm, so one snapshot shows three states.
        Children[0]->Show();
        Bar->CheckActive();
        ASSERT_TRUE(Bar->ObjectList[0]->Active) << c.name;
        // The pointer over the third tab's close button: that tab and its
        // button are hot.
        const TPoint hot = closeCentre(2);
        Move(OnScreen(hot.X, hot.Y).X, OnScreen(hot.X, hot.Y).Y);
        Bar->Repaint();
        PumpUntilIdle();
        TSnapshot s = SnapshotScreen();
        EXPECT_EQ(at(s, tabPixel(0)), kTab) << c.name << ": the active tab without its own part";
        EXPECT_EQ(at(s, tabPixel(1)), kTab) << c.name << ": a calm tab";
        EXPECT_EQ(at(s, tabPixel(2)), c.hotTab) << c.name << ": the hot tab";
        EXPECT_EQ(at(s, closeCentre(1)), kClose) << c.name << ": a calm close button";
        EXPECT_EQ(at(s, closeCentre(2)), c.hotClose) << c.name << ": the hot close button";
        // The gesture ends with the button still held, so that the snapshot catches the pressed
        // state.
        TGesture().MoveTo(OnScreen(hot.X, hot.Y).X, OnScreen(hot.X, hot.Y).Y).Press().Run();
        PumpUntilIdle();
        s = SnapshotScreen();
        EXPECT_EQ(at(s, closeCentre(2)), c.downClose) << c.name << ": the pressed close button";
        // Released over the same button, this completes a click and asks the document to close;
        // the refusal in AddChild keeps the third tab for the next case.
        TGesture().MoveTo(OnScreen(hot.X, hot.Y).X, OnScreen(hot.X, hot.Y).Y).Release().Run();
        PumpUntilIdle();
    }
    Bar->SetSkinData(nullptr);
}

TEST_F(MDITabsBar, ARecordOfAnotherClassUnderItsNameOrWithoutItsPictureLeavesTheBuiltInLook) {
    struct TCase {
        const char* Name;
        // Fills Skin; true when it holds a tab record.
        bool (*Fill)(TSmallSkin& Skin);
        Integer Height;
    };
    const TCase cases[] = {
        {"a record of another class",
         [](TSmallSkin& skin) {
             // It has the name the bar looks for but another class, so it is passed over: the bar
             // stays 21 high and does not take the 30 of this record.
             auto rec = std::make_unique<TkxDataSkinButtonControl>("tab");
             rec->SkinRect = Rect(0, 0, 40, 30);
             skin.SD->CtrlList.push_back(std::move(rec));
             return false;
         },
         21},
        // The record still gives the bar its height; its close button,
        // with no picture to be cut from, has the built-in size.
        {"a tab record without its picture",
         [](TSmallSkin& skin) {
             auto rec = std::make_unique<TkxDataSkinTabControl>("tab");
             // No picture is added to this skin, so index 3 leads to none. The tab height of 24 is
             // still used, but the close button stays 14 wide, not 18.
             rec->PictureIndex = 3;
             rec->TabRect = Rect(0, 0, 30, 24);
             rec->CloseButtonRect = Rect(60, 0, 78, 18);
             skin.SD->CtrlList.push_back(std::move(rec));
             return true;
         },
         24},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSmallSkin skin;
        const bool tabRecord = c.Fill(skin);
        Bar->SetShowCloseButtons(true);
        Bar->SetSkinData(skin.SD.get());
        Bar->ChangeSkinData();
        // The documents are created in the first pass only; the second finds three and just lays
        // them out anew.
        Layout(400, 3);
        Bar->ObjectList[0]->Active = true;
        Bar->Repaint();
        PumpUntilIdle();
        // SkinIndex is -1 when no usable record was found; a tab record counts as found even
        // without its picture.
        EXPECT_EQ(Bar->SkinIndex() != -1, tabRecord);
        EXPECT_EQ(Bar->Height(), c.Height);
        EXPECT_EQ(Bar->FCloseSize, 14);
        const TSnapshot s = SnapshotScreen();
        auto at = [&](Integer x, Integer y) { const TPoint p = OnScreen(x, y); return s.ColorAt(p.X, p.Y); };
        EXPECT_EQ(at(TabRect(0).Left + 1, 1), COLORREF(0xE4BCA2)) << "the built-in active tab";
        EXPECT_EQ(at(TabRect(1).Left + 1, 1), ColorToRGB(clBtnFace));
        // Each pass has its own skin, destroyed at the end of the pass, so the bar has to let go
        // of it first.
        Bar->SetSkinData(nullptr);
    }
}

} // namespace
} // namespace kx::test
