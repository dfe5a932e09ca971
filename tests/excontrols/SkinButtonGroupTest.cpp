// The button group through the input pipeline and the virtual clock: its
// grid and whole-row scrolling, hit testing, the built-in and skinned
// looks against exact pixels, hot tracking, clicks and the group style's
// selection, the keys, the wheel, hints, items freed under the group, and
// drag reordering with its insertion marks and the timed auto-scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/RangeTestSupport.h"
#include "excontrols/ButtonBarsTestSupport.h"
#include "excontrols/kxButtonGroup.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/DragDrop.h"
#include "platform/controls/Forms.h"

namespace kx::test {
namespace {

// Records every scroll step with the time it was taken.
class TimedGroup : public TkxSkinButtonGroup {
public:
    using TkxSkinButtonGroup::TkxSkinButtonGroup;
    std::vector<std::pair<Integer, DWORD>> Steps;
    void ScrollPosChanged(TScrollCode ScrollCode, Integer ScrollPos) override {
        const Integer before = HiddenItems();
        TkxSkinButtonGroup::ScrollPosChanged(ScrollCode, ScrollPos);
        if (HiddenItems() != before) Steps.push_back({HiddenItems(), GetTickCount()});
    }
    // The scroll position at each paint.
    std::vector<Integer> Painted;

protected:
    void Paint() override {
        Painted.push_back(HiddenItems());
        TkxSkinButtonGroup::Paint();
    }
};

class ButtonGroup : public RangeFixture {
protected:
    std::vector<Integer> Clicked;
    std::vector<Integer> Hot;
    int OwnClicks = 0;

    TimedGroup* NewGroup(Integer count, Integer w, Integer h, TkxGrpButtonOptions options = {gboShowCaptions}) {
        auto* g = new TimedGroup(Form);
        g->SetParent(Form);
        g->SetBounds(10, 10, w, h);
        g->SetGrpButtonOptions(options);
        for (Integer i = 0; i < count; ++i) g->Items()->Add();
        g->OnButtonClicked = [this](TObject*, Integer Index) { Clicked.push_back(Index); };
        g->OnHotButton = [this](TObject*, Integer Index) { Hot.push_back(Index); };
        g->OnClick = [this](TObject*) { ++OwnClicks; };
        PumpUntilIdle();
        return g;
    }
    static void Key(UINT vk) {
        KeyDown(vk);
        KeyUp(vk);
    }
    static void Focus(TControl* c) {
        static_cast<TWinControl*>(c)->SetFocus();
        PumpUntilIdle();
    }
};

TEST_F(ButtonGroup, StartsAsThePublishedDefaults) {
    auto* g = new TkxSkinButtonGroup(Form);
    EXPECT_EQ(g->Width(), 100);
    EXPECT_EQ(g->Height(), 100);
    EXPECT_EQ(g->SkinDataName(), "panel");
    EXPECT_EQ(g->ButtonsSkinDataName(), "resizebutton");
    EXPECT_TRUE(g->UseSkinFont());
    EXPECT_FALSE(g->ShowFocus());
    EXPECT_FALSE(g->ShowBoder());
    EXPECT_EQ(g->ButtonWidth(), 24);
    EXPECT_EQ(g->ButtonHeight(), 24);
    EXPECT_EQ(g->ButtonOptions(), TkxGrpButtonOptions{gboShowCaptions});
    EXPECT_EQ(g->ItemIndex(), -1);
    EXPECT_EQ(g->FocusIndex(), -1);
    EXPECT_EQ(g->HotIndex(), -1);
    EXPECT_EQ(g->DragIndex(), -1);
    EXPECT_EQ(g->ScrollBar(), nullptr);
    EXPECT_TRUE(g->TabStop());
    EXPECT_TRUE(g->DoubleBuffered());
    EXPECT_EQ(g->ControlStyle(),
              (TControlStyle{csAcceptsControls, csCaptureMouse, csDoubleClicks, csDisplayDragImage}));
    EXPECT_EQ(g->Items()->GetOwner(), g);
    const String text = ComponentToText(g);
    for (const char* name : {"ButtonWidth", "ButtonHeight", "ButtonOptions", "ItemIndex"})
        EXPECT_EQ(text.find(String(" ").append(name).append(" =")), String::npos) << name << "\n" << text;
}

TEST_F(ButtonGroup, TheGridAndItsScrollRangeFollowTheClientSize) {
    struct Case {
        const char* Name;
        Integer W, H, Count;
        bool Bar;
        Integer PerRow, RowsSeen, Page, Max, RangeMax;
    } cases[] = {
        {"91 wide holds 3 and keeps 3 beside the bar", 91, 50, 10, true, 3, 2, 2, 2, 3},
        {"91 wide and all rows seen", 91, 100, 10, false, 3, 4, 0, 0, 0},
        {"100 wide holds 4, then 3 once the bar is there", 100, 50, 10, true, 3, 2, 2, 2, 3},
        {"100 wide fitting needs no bar", 100, 100, 10, false, 4, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TimedGroup* g = NewGroup(c.Count, c.W, c.H);
        ASSERT_EQ(g->ScrollBar() != nullptr, c.Bar);
        EXPECT_EQ(g->CalcButtonsPerRow(), c.PerRow);
        EXPECT_EQ(g->CalcRowsSeen(), c.RowsSeen);
        EXPECT_EQ(g->ScrollBarMax(), c.Max);
        if (c.Bar) {
            EXPECT_EQ(g->PageAmount(), c.Page);
            EXPECT_EQ(g->ScrollBar()->Min(), 0);
            EXPECT_EQ(g->ScrollBar()->Max(), c.RangeMax);
            EXPECT_EQ(g->ScrollBar()->PageSize(), c.Page);
            EXPECT_EQ(g->ScrollBar()->Width(), 19);
            EXPECT_EQ(g->ScrollBar()->Left(), c.W - 19);
            EXPECT_EQ(g->ScrollBar()->Height(), c.H);
        }
        delete g;
    }
}

TEST_F(ButtonGroup, ALayoutPassScrollsBackToTheTopAndAStackThatFitsFreesTheBar) {
    TimedGroup* g = NewGroup(10, 91, 50);
    g->ScrollPosChanged(scBottom, 0);
    EXPECT_EQ(g->HiddenItems(), 2);
    EXPECT_EQ(g->GetButtonRect(6), Rect(0, 0, 24, 24));
    g->SetHeight(60);
    PumpUntilIdle();
    EXPECT_EQ(g->HiddenItems(), 0);
    g->SetHeight(100);
    PumpUntilIdle();
    EXPECT_EQ(g->ScrollBar(), nullptr);
    EXPECT_EQ(g->ScrollBarMax(), 0);
}

TEST_F(ButtonGroup, OnlyWhollyVisibleButtonsAreHit) {
    // 91 wide, 60 high, 5 items, no bar: 3 per row (72 used), rows at 0
    // and 24, the third row cut at 60.
    TimedGroup* g = NewGroup(5, 91, 60);
    ASSERT_EQ(g->ScrollBar(), nullptr);
    struct Case {
        Integer X, Y, Index;
    } cases[] = {
        {0, 0, 0},   {23, 23, 0}, {24, 0, 1},  {71, 0, 2},  {72, 0, -1}, // column 3 is cut by the edge
        {0, 24, 3},  {47, 47, 4}, {48, 24, -1},                          // the free part of the last row
        {0, 48, -1},                                                     // a row cut at the bottom
        {-1, 0, -1}, {0, -1, -1}, {91, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(g->IndexOfButtonAt(c.X, c.Y), c.Index) << c.X << "," << c.Y;
    g->SetGrpButtonOptions({kxgboFullSize});
    PumpUntilIdle();
    // One full-width button per row: 5 rows overflow the 2 seen, so the
    // bar comes and the buttons end at its left; a hit anywhere across
    // the row, the bar's part included, is the row's button.
    ASSERT_NE(g->ScrollBar(), nullptr);
    EXPECT_EQ(g->IndexOfButtonAt(90, 0), 0);
    EXPECT_EQ(g->GetButtonRect(1), Rect(0, 24, 91 - 19, 48));
}

TEST_F(ButtonGroup, TheBuiltInLookPaintsEachStateWithItsColours) {
    // Empty captions and no images: each button is its fill and a frame
    // 2 in from the sides and 1 from top and bottom.
    TimedGroup* g = NewGroup(4, 100, 30, {kxgboGroupStyle});
    g->SetColor(RGB(10, 200, 30));
    g->SetItemIndex(2);
    MoveTo(g, 24 + 5, 5);   // button 1 hot
    Press();                // and down
    const COLORREF face = Rgb(clBtnFace);
    struct Case {
        const char* Name;
        Integer Index;
        COLORREF Fill, Frame;
    } cases[] = {
        {"plain", 0, face, Rgb(Darker(clBtnFace, 15))},
        {"hot and down", 1, Rgb(0xE4BCA2), Rgb(0xB76B3B)},
        {"selected", 2, Rgb(0xF3D4C1), Rgb(0xB76B3B)},
        {"plain again", 3, face, Rgb(Darker(clBtnFace, 15))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Integer x = c.Index * 24;
        EXPECT_EQ(At(g, x, 0), c.Fill);
        EXPECT_EQ(At(g, x + 1, 12), c.Fill);
        EXPECT_EQ(At(g, x + 2, 1), c.Frame);
        EXPECT_EQ(At(g, x + 21, 22), c.Frame);
        EXPECT_EQ(At(g, x + 12, 12), c.Fill);
    }
    // The rest of the row and the area below take the control's colour.
    EXPECT_EQ(At(g, 97, 5), RGB(10, 200, 30));
    EXPECT_EQ(At(g, 5, 27), RGB(10, 200, 30));
    Release();
    // Without items the whole client is clBtnFace.
    TimedGroup* empty = NewGroup(0, 60, 30);
    empty->SetColor(RGB(10, 200, 30));
    PumpUntilIdle();
    EXPECT_EQ(At(empty, 30, 15), face);
}

TEST_F(ButtonGroup, HotTrackingClicksAndTheGroupStyleSelection) {
    TimedGroup* g = NewGroup(4, 100, 30, {kxgboGroupStyle});
    MoveTo(g, 30, 5);
    EXPECT_EQ(g->HotIndex(), 1);
    MoveTo(g, 35, 6);
    MoveTo(g, 55, 6);
    EXPECT_EQ(Hot, (std::vector<Integer>{1, 2}));
    ClickAt(g, 55, 6);
    EXPECT_EQ(Clicked, (std::vector<Integer>{2}));
    EXPECT_EQ(g->ItemIndex(), 2);
    EXPECT_EQ(g->FocusIndex(), 2);
    EXPECT_EQ(OwnClicks, 1);
    // The selected button again: only OnClick.
    ClickAt(g, 55, 6);
    EXPECT_EQ(Clicked, (std::vector<Integer>{2}));
    EXPECT_EQ(OwnClicks, 2);
    // An item's own handler takes the click instead of OnButtonClicked.
    int own = 0;
    g->Items()->Items(0)->OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, g);
        ++own;
    };
    ClickAt(g, 5, 5);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(Clicked, (std::vector<Integer>{2}));
    // Press on one, release on another: no click, no selection.
    MoveTo(g, 30, 5);
    Press();
    MoveTo(g, 75, 5);
    Release();
    EXPECT_EQ(g->ItemIndex(), 0);
    EXPECT_EQ(g->DownIndex(), -1);
    // Leaving the group clears the hot button.
    Hot.clear();
    Away();
    PumpUntilIdle();
    EXPECT_EQ(g->HotIndex(), -1);
    EXPECT_EQ(Hot, (std::vector<Integer>{-1}));
}

TEST_F(ButtonGroup, ItemIndexIsTheGroupStylesOnlyAndIsRangeChecked) {
    TimedGroup* g = NewGroup(4, 100, 30);
    g->SetItemIndex(1);
    EXPECT_EQ(g->ItemIndex(), -1);
    g->SetGrpButtonOptions({kxgboGroupStyle});
    for (Integer bad : {4, 99, -2}) {
        g->SetItemIndex(bad);
        EXPECT_EQ(g->ItemIndex(), -1) << bad;
    }
    g->SetItemIndex(3);
    EXPECT_EQ(g->ItemIndex(), 3);
    g->SetDragIndex(7);
    EXPECT_EQ(g->DragIndex(), -1);
    EXPECT_FALSE(g->DragStarted());
    g->SetGrpButtonOptions({});
    EXPECT_EQ(g->ItemIndex(), -1);
}

TEST_F(ButtonGroup, KeysMoveTheCurrentIndexClampedToTheItems) {
    // 3 per row (91 wide with the bar) and 2 rows seen, 10 items.
    struct Case {
        const char* Name;
        Integer From;
        UINT Key;
        Integer To;
    } cases[] = {
        {"page down moves by the rows seen, not rows", 0, VK_NEXT, 2},
        {"down moves a row", 1, VK_DOWN, 4},
        {"up from the first row goes to 0", 1, VK_UP, 0},
        {"home", 5, VK_HOME, 0},
        {"end", 5, VK_END, 9},
        {"right on the last stays", 9, VK_RIGHT, 9},
        {"left", 5, VK_LEFT, 4},
        {"page up", 5, VK_PRIOR, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TimedGroup* g = NewGroup(10, 91, 50, {kxgboGroupStyle});
        Focus(g);
        g->SetItemIndex(c.From);
        Key(c.Key);
        EXPECT_EQ(g->ItemIndex(), c.To);
        EXPECT_EQ(g->FocusIndex(), c.To);
        // A move brings its target into view.
        if (c.To != c.From) {
            const TRect r = g->GetButtonRect(c.To);
            EXPECT_GE(r.Top, 0);
            EXPECT_LE(r.Bottom, g->ClientHeight());
        }
        EXPECT_TRUE(Clicked.empty());
        delete g;
    }
}

TEST_F(ButtonGroup, EnterAndSpaceClickOnlyInTheGroupStyleAndNeverAStaleIndex) {
    TimedGroup* g = NewGroup(4, 100, 30);
    Focus(g);
    EXPECT_EQ(g->FocusIndex(), 0);
    Key(VK_RIGHT);
    EXPECT_EQ(g->FocusIndex(), 1);
    Key(VK_RETURN);
    Key(VK_SPACE);
    EXPECT_TRUE(Clicked.empty());
    g->SetGrpButtonOptions({kxgboGroupStyle});
    Key(VK_RETURN);
    EXPECT_EQ(Clicked, (std::vector<Integer>{1})) << "no item index: the focused button";
    g->SetItemIndex(3);
    Key(VK_SPACE);
    EXPECT_EQ(Clicked, (std::vector<Integer>{1, 3}));
    // The selected item goes away: nothing is clicked.
    delete g->Items()->Items(3);
    PumpUntilIdle();
    EXPECT_EQ(g->ItemIndex(), -1);
    Clicked.clear();
    Key(VK_RETURN);
    Key(VK_SPACE);
    EXPECT_TRUE(Clicked.empty());
}

TEST_F(ButtonGroup, AFreedItemLeavesNoIndexPointingAtIt) {
    TimedGroup* g = NewGroup(5, 130, 30, {kxgboAllowReorder});
    MoveTo(g, 24 * 3 + 5, 5);
    Press();
    EXPECT_EQ(g->HotIndex(), 3);
    EXPECT_EQ(g->DownIndex(), 3);
    EXPECT_EQ(g->DragIndex(), 3);
    // The item before them goes: they follow their item to index 2.
    delete g->Items()->Items(1);
    EXPECT_EQ(g->HotIndex(), 2);
    EXPECT_EQ(g->DownIndex(), 2);
    EXPECT_EQ(g->DragIndex(), 2);
    // Their own item goes: none is left.
    delete g->Items()->Items(2);
    EXPECT_EQ(g->HotIndex(), -1);
    EXPECT_EQ(g->DownIndex(), -1);
    EXPECT_EQ(g->DragIndex(), -1);
    Release();
    EXPECT_TRUE(Clicked.empty());
    PumpUntilIdle();
}

TEST_F(ButtonGroup, TheWheelScrollsWholeRows) {
    TimedGroup* g = NewGroup(12, 91, 50);
    Focus(g);
    MoveTo(g, 5, 5);
    Wheel(-120);
    EXPECT_EQ(g->HiddenItems(), 1);
    EXPECT_EQ(g->HotIndex(), -1);
    EXPECT_EQ(g->ScrollBar()->Position(), 1);
    Wheel(120);
    EXPECT_EQ(g->HiddenItems(), 0);
    KeyDown(VK_CONTROL);
    Wheel(-120);
    KeyUp(VK_CONTROL);
    EXPECT_EQ(g->HiddenItems(), 2);
    EXPECT_EQ(g->GetButtonRect(6), Rect(0, 0, 24, 24));
}

TEST_F(ButtonGroup, AHintShowsTheItemsHintOrCaptionOverItsButton) {
    TimedGroup* g = NewGroup(3, 100, 30);
    g->Items()->Items(0)->SetCaption("first");
    g->Items()->Items(1)->SetCaption("second");
    g->Items()->Items(1)->SetHint("the second");
    struct Case {
        Integer X;
        LRESULT Result;
        const char* Text;
        TRect Cursor;
    } cases[] = {
        {5, 0, "first", Rect(0, 0, 24, 24)},
        {30, 0, "the second", Rect(24, 0, 48, 24)},
        {90, 1, "", Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        THintInfo info;
        info.HintControl = g;
        info.CursorPos = Point(c.X, 5);
        EXPECT_EQ(g->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), c.Result) << c.X;
        if (c.Result == 0) {
            EXPECT_EQ(info.HintStr, c.Text);
            EXPECT_EQ(info.CursorRect, c.Cursor);
        }
    }
}

TEST_F(ButtonGroup, DraggingAButtonMovesItAndItsSelectionFollows) {
    TimedGroup* g = NewGroup(4, 100, 30, {kxgboAllowReorder, kxgboGroupStyle});
    for (Integer i = 0; i < 4; ++i) g->Items()->Items(i)->SetCaption(String(1, char('a' + i)));
    g->SetItemIndex(2);
    std::vector<std::pair<Integer, Integer>> moves;
    g->OnReorderButton = [&](TObject*, Integer OldIndex, Integer NewIndex) { moves.push_back({OldIndex, NewIndex}); };
    // Item 2 onto the left half of item 0.
    const TPoint from = OnScreen(g, 48 + 10, 10), to = OnScreen(g, 5, 10);
    MoveTo(g, 58, 10);
    Press();
    Move(from.X - 6, from.Y);
    EXPECT_TRUE(g->Dragging());
    EXPECT_EQ(g->DownIndex(), -1);
    Move(to.X, to.Y);
    EXPECT_EQ(g->InsertLeft(), 0);
    EXPECT_EQ(g->InsertRight(), -1);
    Release();
    EXPECT_EQ(moves, (std::vector<std::pair<Integer, Integer>>{{2, 0}}));
    EXPECT_EQ(g->Items()->Items(0)->Caption(), "c");
    EXPECT_EQ(g->ItemIndex(), 0);
    EXPECT_EQ(g->DragIndex(), -1);
    EXPECT_EQ(g->InsertLeft(), -1);
    EXPECT_TRUE(Clicked.empty()) << "a drag's release clicks nothing";
}

TEST_F(ButtonGroup, DropsThatMeanThePlaceTheButtonHoldsAreRefused) {
    struct Case {
        const char* Name;
        Integer Count, DropX;
        bool Moves;
    } cases[] = {
        {"the left half of the next button", 4, 24 + 24 + 5, false},
        {"the right half of itself", 4, 24 + 20, false},
        {"the left half of itself", 4, 24 + 3, false},
        {"the right half of the next button", 4, 48 + 20, true},
        {"a single item", 1, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TimedGroup* g = NewGroup(c.Count, 100, 30, {kxgboAllowReorder});
        int moves = 0;
        g->OnReorderButton = [&](TObject*, Integer, Integer) { ++moves; };
        const Integer start = c.Count > 1 ? 24 + 12 : 12;
        MoveTo(g, start, 10);
        Press();
        MoveTo(g, start + 8, 10);
        MoveTo(g, c.DropX, 10);
        EXPECT_EQ(g->InsertLeft() != -1, c.Moves);
        Release();
        EXPECT_EQ(moves, c.Moves ? 1 : 0);
        delete g;
    }
}

TEST_F(ButtonGroup, TheAutoScrollStepsARowEveryIntervalOfItsZone) {
    // 30 items, 3 per row, 2 rows seen in a 91 x 50 group: 10 rows, the
    // highest position 8. The pointer held in the bottom zone scrolls to
    // the end on the virtual clock before the drag goes on.
    struct Case {
        const char* Name;
        Integer Y;
        DWORD Interval;
        Integer Steps;
    } cases[] = {
        {"seven from the bottom: outside the zone", 50 - 7, 0, 0},
        {"six from the bottom: every 500 ms", 50 - 6, 500, 8},
        {"four from the bottom: every 500 ms", 50 - 4, 500, 8},
        {"three from the bottom: every 250 ms", 50 - 3, 250, 8},
        {"at the edge: every 250 ms", 49, 250, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TimedGroup* g = NewGroup(30, 91, 50, {kxgboAllowReorder});
        MoveTo(g, 5, 5);
        Press();
        MoveTo(g, 15, 10);
        ASSERT_TRUE(g->Dragging());
        const DWORD start = GetTickCount();
        g->Painted.clear();
        MoveTo(g, 30, c.Y);
        ASSERT_EQ(g->Steps.size(), size_t(c.Steps));
        // Each step was painted on the way, while the pointer stayed put.
        for (Integer row = 1; row <= c.Steps; ++row)
            EXPECT_NE(std::find(g->Painted.begin(), g->Painted.end(), row), g->Painted.end()) << row;
        for (size_t i = 0; i < g->Steps.size(); ++i) {
            EXPECT_EQ(g->Steps[i].first, Integer(i) + 1);
            // The first step at once, then one per interval.
            EXPECT_EQ(g->Steps[i].second - start, DWORD(i) * c.Interval) << i;
        }
        Release();
        delete g;
    }
}

TEST_F(ButtonGroup, TheTopZoneScrollsBackUp) {
    TimedGroup* g = NewGroup(30, 91, 50, {kxgboAllowReorder});
    g->ScrollPosChanged(scPosition, 3);
    g->Steps.clear();
    MoveTo(g, 5, 20);
    Press();
    MoveTo(g, 15, 25);
    const DWORD start = GetTickCount();
    MoveTo(g, 30, 5);
    ASSERT_EQ(g->Steps.size(), 3u);
    EXPECT_EQ(g->HiddenItems(), 0);
    EXPECT_EQ(g->Steps[2].second - start, 1000u);
    Release();
}

TEST(ButtonBarsAutoScroll, ATickCountPastHalfTheRangeDoesNotDelayTheFirstStep) {
    Clock::Reset();
    Sleep(0x80000010u);
    const DWORD start = GetTickCount();
    std::vector<DWORD> steps;
    Integer zone = 3;
    buttonbars::RunAutoScroll(
        [&](Integer& Wait) {
            Wait = 120;
            return zone-- > 0;
        },
        [&] { steps.push_back(GetTickCount() - start); });
    EXPECT_EQ(steps, (std::vector<DWORD>{0, 120, 240}));
    Clock::Reset();
}

TEST_F(ButtonGroup, TheSkinnedLookTakesTheButtonRecordsStateRectangles) {
    // "resizebutton" of three 10 x 10 states side by side in the coded
    // picture, one-to-one corners: a 24 x 24 face stretches nothing at its
    // corners, so its top-left pixel is the state's top-left pixel.
    TkxSkinData* sd = NewSkin(Form);
    auto rec = std::make_unique<TkxDataSkinButtonControl>("resizebutton");
    rec->PictureIndex = 0;
    rec->SkinRect = Rect(0, 0, 10, 10);
    rec->ActiveSkinRect = Rect(10, 0, 20, 10);
    rec->DownSkinRect = Rect(20, 0, 30, 10);
    rec->LTPoint = Point(3, 3);
    rec->RTPoint = Point(7, 3);
    rec->LBPoint = Point(3, 7);
    rec->RBPoint = Point(7, 7);
    rec->ClRect = Rect(3, 3, 7, 7);
    sd->CtrlList.push_back(std::move(rec));
    TimedGroup* g = NewGroup(3, 100, 30, {kxgboGroupStyle});
    g->SetSkinData(sd);
    g->SetItemIndex(1);
    MoveTo(g, 48 + 5, 5);
    Press();
    PumpUntilIdle();
    EXPECT_EQ(At(g, 0, 0), CodedPixel(0, 0));
    EXPECT_EQ(At(g, 24, 0), CodedPixel(10, 0)) << "selected: the active state";
    EXPECT_EQ(At(g, 48, 0), CodedPixel(20, 0)) << "down";
    EXPECT_EQ(At(g, 23, 23), CodedPixel(9, 9));
    Release();
    // Re-skinned to a skin without the record: the built-in look again.
    TkxSkinData* other = NewSkin(Form);
    g->SetSkinData(other);
    PumpUntilIdle();
    EXPECT_EQ(At(g, 0, 0), Rgb(clBtnFace));
}

TEST_F(ButtonGroup, BringingAButtonIntoAViewLowerThanARowEndsAtTheLastRow) {
    // 10 high, buttons 24 high: no row is wholly seen, so no position
    // shows the button; scrolling stops at the highest one.
    TimedGroup* g = NewGroup(9, 91, 10);
    ASSERT_EQ(g->CalcRowsSeen(), 0);
    g->ScrollIntoView(8);
    EXPECT_EQ(g->HiddenItems(), g->ScrollBarMax());
    g->ScrollIntoView(0);
    EXPECT_EQ(g->HiddenItems(), 0);
    // Indexes outside the items are ignored.
    g->ScrollIntoView(9);
    g->ScrollIntoView(-1);
    EXPECT_EQ(g->HiddenItems(), 0);
}

// The group hears of its image list's changes through its change link and
// shows the new picture where the old one was, whole, in every look that
// draws images; a list freed or replaced leaves the group's link.
TEST_F(ButtonGroup, AChangedImageListRepaintsTheButtonsWithTheNewPicture) {
    const COLORREF before = RGB(250, 10, 120), after = RGB(20, 230, 90);
    struct Case {
        const char* Name;
        TkxGrpButtonOptions Options;
        Integer W, H;
    } cases[] = {
        {"without captions", {}, 40, 40},
        {"with captions", {gboShowCaptions}, 48, 40},
        {"the default size, with captions", {gboShowCaptions}, 24, 24},
        {"the default size, without captions", {}, 24, 24},
        {"full size", {kxgboFullSize}, 40, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto images = std::make_unique<TImageList>(16, 16);
        images->Add(SolidPicture(16, 16, before, pf32bit).get(), nullptr);
        TimedGroup* g = NewGroup(2, 120, 90, c.Options);
        g->SetButtonWidth(c.W);
        g->SetButtonHeight(c.H);
        g->Items()->Items(0)->SetImageIndex(0);
        g->SetImages(images.get());
        PumpUntilIdle();
        const TPoint origin = OnScreen(g, 0, 0);
        const TColourBox old = FindColour(origin, g->ClientWidth(), g->ClientHeight(), before);
        ASSERT_EQ(old.Count, 16 * 16) << "the whole picture shows";
        // Inside the button's frame, which is 2 in from its sides.
        const TRect button = g->GetButtonRect(0);
        EXPECT_GE(old.Box.Left, button.Left + 3);
        EXPECT_LE(old.Box.Right, button.Right - 3);
        const Integer paints = Integer(g->Painted.size());
        images->Replace(0, SolidPicture(16, 16, after, pf32bit).get(), nullptr);
        PumpUntilIdle();
        EXPECT_GT(Integer(g->Painted.size()), paints);
        EXPECT_EQ(FindColour(origin, g->ClientWidth(), g->ClientHeight(), before).Count, 0);
        const TColourBox now = FindColour(origin, g->ClientWidth(), g->ClientHeight(), after);
        EXPECT_EQ(now.Count, 16 * 16);
        EXPECT_EQ(now.Box, old.Box);
        // Another list: the old one's changes no longer reach the group.
        TImageList other(16, 16);
        g->SetImages(&other);
        PumpUntilIdle();
        const Integer quiet = Integer(g->Painted.size());
        images->Replace(0, SolidPicture(16, 16, before, pf32bit).get(), nullptr);
        PumpUntilIdle();
        EXPECT_EQ(Integer(g->Painted.size()), quiet);
        // Freed under the group, the list takes itself out of it.
        g->SetImages(images.get());
        images.reset();
        EXPECT_EQ(g->Images(), nullptr);
        PumpUntilIdle();
        delete g;
    }
}

// The items name their group by its own type.
TEST_F(ButtonGroup, ItemsNameTheirGroup) {
    TimedGroup* g = NewGroup(2, 100, 30);
    TkxSkinButtonGroup* named = g->Items()->Items(1)->ButtonGroup();
    EXPECT_EQ(named, g);
    EXPECT_EQ(g->Items()->Items(1)->Site(), static_cast<TkxButtonGroupSite*>(g));
}

} // namespace
} // namespace kx::test
