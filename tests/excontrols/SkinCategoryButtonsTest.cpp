// The category buttons through the input pipeline and the virtual clock:
// the metrics and layout with the worked numbers of their rules, the
// gutter-step scroll range and its scroll bar, hit tests, the built-in
// category, chevrons and button states against exact pixels, clicks that
// select and collapse, the keys, hints, buttons freed under the bar, and
// dragging with insertion marks and the timed auto-scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/RangeTestSupport.h"
#include "excontrols/ButtonBarsTestSupport.h"
#include "excontrols/kxCategoryButtons.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/DragDrop.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/IconCodec.h"
#include "platform/graphics/Icons.h"
#include "system/KXMessages.h"

namespace kx::test {
namespace {

class TimedBar : public TkxSkinCategoryButtons {
public:
    using TkxSkinCategoryButtons::TkxSkinCategoryButtons;
    std::vector<std::pair<Integer, DWORD>> Steps;
    void ScrollPosChanged(TScrollCode ScrollCode, Integer ScrollPos) override {
        const Integer before = GetScrollPos();
        TkxSkinCategoryButtons::ScrollPosChanged(ScrollCode, ScrollPos);
        if (GetScrollPos() != before) Steps.push_back({GetScrollPos(), GetTickCount()});
    }
    // The scroll position at each paint.
    std::vector<Integer> Painted;

protected:
    void Paint() override {
        Painted.push_back(GetScrollPos());
        TkxSkinCategoryButtons::Paint();
    }
};

class CategoryButtons : public RangeFixture {
protected:
    std::vector<TkxButtonItem*> Clicked;
    std::vector<TkxButtonItem*> Selections;

    // One category per count, its buttons without captions.
    TimedBar* NewBar(std::vector<Integer> counts, Integer w, Integer h,
                     TkxCatButtonOptions options = {kxboShowCaptions}) {
        auto* b = new TimedBar(Form);
        b->SetParent(Form);
        b->SetBounds(10, 10, w, h);
        b->SetCatButtonOptions(options);
        b->Categories()->BeginUpdate();
        for (Integer n : counts) {
            TkxButtonCategory* c = b->Categories()->Add();
            for (Integer i = 0; i < n; ++i) c->Items()->Add();
        }
        b->Categories()->EndUpdate();
        b->OnButtonClicked = [this](TObject*, TkxButtonItem* Button) { Clicked.push_back(Button); };
        b->OnSelectedItemChange = [this](TObject*, TkxButtonItem* Button) { Selections.push_back(Button); };
        PumpUntilIdle();
        return b;
    }
    static TkxButtonItem* Button(TkxSkinCategoryButtons* b, Integer c, Integer i) {
        return b->Categories()->Items(c)->Items()->Items(i);
    }
    static void Key(UINT vk) {
        KeyDown(vk);
        KeyUp(vk);
    }
    // The text height of "Wg" in the bar's font, measured on a canvas of
    // our own.
    static Integer WgHeight(TkxSkinCategoryButtons* b) {
        TBitmap bmp;
        bmp.SetSize(4, 4);
        bmp.Canvas()->Font()->Assign(b->Font());
        return bmp.Canvas()->TextHeight("Wg");
    }
};

TEST_F(CategoryButtons, StartsAsThePublishedDefaults) {
    auto* b = new TkxSkinCategoryButtons(Form);
    EXPECT_EQ(b->Width(), 100);
    EXPECT_EQ(b->Height(), 100);
    EXPECT_TRUE(b->UsesSkinFont());
    EXPECT_FALSE(b->ShowBoder());
    EXPECT_EQ(b->ButtonsSkinDataName(), "resizetoolbutton");
    EXPECT_EQ(b->CategorySkinDataName(), "resizetoolpanel");
    EXPECT_EQ(b->ButtonFlow(), mwcbfVertical);
    EXPECT_EQ(b->ButtonWidth(), 24);
    EXPECT_EQ(b->ButtonHeight(), 24);
    EXPECT_EQ(b->ButtonOptions(), (TkxCatButtonOptions{kxboShowCaptions, kxboVerticalCategoryCaptions}));
    EXPECT_EQ(b->HotButtonColor(), TColor(0xF3D4C1));
    EXPECT_EQ(b->Font()->Name(), "Tahoma");
    EXPECT_EQ(b->ControlStyle(),
              (TControlStyle{csAcceptsControls, csCaptureMouse, csDoubleClicks, csDisplayDragImage}));
    EXPECT_TRUE(b->TabStop());
    EXPECT_EQ(b->Categories()->GetOwner(), b);
    // No window yet: no metrics.
    EXPECT_EQ(b->GutterSize(), 0);
    const String text = ComponentToText(b);
    for (const char* name : {"ButtonWidth", "ButtonHeight", "ButtonOptions"})
        EXPECT_EQ(text.find(" " + String(name) + " ="), String::npos) << name << "\n" << text;
    // The hot colour differs from its declared default, so it is written.
    EXPECT_NE(text.find(" HotButtonColor ="), String::npos) << text;
}

TEST_F(CategoryButtons, MetricsAndCategoryExtentsFollowTheCaptionFont) {
    TimedBar* b = NewBar({10, 0, 3}, 200, 300);
    const Integer h = WgHeight(b), g = h + 5;
    EXPECT_EQ(b->CollapsedHeight(), h);
    EXPECT_EQ(b->GutterSize(), g);
    EXPECT_EQ(b->SideBufferSize(), 8) << "horizontal captions in vertical flow";
    // (200 - 0 - 8 - 1) div 24 = 7 buttons per row.
    EXPECT_EQ(b->CalcButtonsPerRow(), 7);
    struct Case {
        Integer Index, Start, End;
    } cases[] = {
        {0, 0, 2 * 24 + 15 + g},                                      // 10 buttons in 2 rows
        {1, 2 * 24 + 15 + g, 2 * 24 + 15 + g + h + 15},               // empty: only its caption
        {2, 2 * 24 + 15 + g + h + 15, 2 * 24 + 15 + g + h + 15 + 24 + 15 + g},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b->Categories()->Items(c.Index)->FStart, c.Start) << c.Index;
        EXPECT_EQ(b->Categories()->Items(c.Index)->FEnd, c.End) << c.Index;
    }
    // With the worked font: a collapsed category 28 high, the ten 81.
    if (h == 13) {
        EXPECT_EQ(cases[0].End, 81);
    }
    b->Categories()->Items(0)->SetCollapsed(true);
    EXPECT_EQ(b->Categories()->Items(0)->FEnd, h + 15);
    // Vertical captions beside the buttons: the side buffer is one gutter
    // and no gutter is added along the flow.
    b->SetCatButtonOptions({kxboVerticalCategoryCaptions});
    EXPECT_EQ(b->SideBufferSize(), g);
    EXPECT_EQ(b->CalcButtonsPerRow(), (200 - g - 1) / 24);
    EXPECT_EQ(b->Categories()->Items(2)->FEnd - b->Categories()->Items(2)->FStart, 24 + 15);
    // Narrower than the side buffer: one per row.
    b->SetWidth(10);
    PumpUntilIdle();
    EXPECT_EQ(b->CalcButtonsPerRow(), 1);
}

TEST_F(CategoryButtons, AStackThatDoesNotFitScrollsInGutterStepsWithABarOfItsFlow) {
    // Collapsed categories of h + 15 each, stacked past the client.
    TimedBar* b = NewBar({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 120, 150);
    for (Integer i = 0; i < b->Categories()->Count(); ++i) b->Categories()->Items(i)->SetCollapsed(true);
    PumpUntilIdle();
    const Integer h = b->CollapsedHeight(), g = b->GutterSize();
    const Integer T = 12 * (h + 15), E = 150;
    ASSERT_GT(T, E);
    const Integer M = T / g, page = std::min(E / g, M);
    ASSERT_NE(b->ScrollBar(), nullptr);
    EXPECT_EQ(b->ScrollBar()->Kind(), sbVertical);
    EXPECT_EQ(b->ScrollBar()->SkinDataName(), "vscrollbar");
    EXPECT_EQ(b->ScrollBar()->Left(), 120 - b->ScrollBar()->Width());
    EXPECT_EQ(b->ScrollBar()->Max(), M);
    EXPECT_EQ(b->ScrollBar()->PageSize(), page);
    EXPECT_EQ(b->PageAmount(), page);
    EXPECT_EQ(b->ScrollBarMax(), M - page + 1);
    // The worked numbers: 500 of 300 with a gutter of 18 give a range of
    // 27, a page of 16 and the highest position 12.
    if (g == 18) {
        EXPECT_EQ((500 / 18) - std::min(300 / 18, 500 / 18) + 1, 12);
    }
    b->ScrollPosChanged(scLineDown, 0);
    EXPECT_EQ(b->GetScrollPos(), 1);
    EXPECT_EQ(b->GetCategoryRect(b->Categories()->Items(0)).Top, -g);
    b->ScrollPosChanged(scBottom, 0);
    EXPECT_EQ(b->GetScrollPos(), b->ScrollBarMax());
    // Fitting again frees the bar and scrolls back to the start.
    b->SetHeight(T + 10);
    PumpUntilIdle();
    EXPECT_EQ(b->ScrollBar(), nullptr);
    EXPECT_EQ(b->GetScrollPos(), 0);
    // Horizontal flow: the bar along the bottom.
    b->SetHeight(60);
    b->SetButtonFlow(mwcbfHorizontal);
    PumpUntilIdle();
    ASSERT_NE(b->ScrollBar(), nullptr);
    EXPECT_EQ(b->ScrollBar()->Kind(), sbHorizontal);
    EXPECT_EQ(b->ScrollBar()->SkinDataName(), "hscrollbar");
    EXPECT_EQ(b->ScrollBar()->Top(), 60 - b->ScrollBar()->Height());
}

TEST_F(CategoryButtons, ScrollRectIntoViewMovesWholeGutters) {
    TimedBar* b = NewBar({40, 40}, 120, 150);
    const Integer g = b->GutterSize();
    ASSERT_GT(b->ScrollBarMax(), 6);
    b->ScrollPosChanged(scPosition, 5);
    // A rectangle 40 pixels above the view: ceil(40 / g) steps back.
    b->ScrollRectIntoView(Rect(0, -40, 10, -30));
    EXPECT_EQ(b->GetScrollPos(), 5 - (40 + g - 1) / g);
    // Taller than the view and starting 50 below its end: ceil(start / g)
    // steps on, at most to the highest position.
    b->ScrollPosChanged(scPosition, 0);
    b->ScrollRectIntoView(Rect(0, 200, 10, 400));
    EXPECT_EQ(b->GetScrollPos(), std::min(b->ScrollBarMax(), (200 + g - 1) / g));
}

TEST_F(CategoryButtons, HitTestsMissTheRowsRemainderAndPastTheLastButton) {
    // 7 per row in 200 wide, horizontal captions: buttons from x 8.
    TimedBar* b = NewBar({10}, 200, 300);
    const Integer g = b->GutterSize();
    const Integer top = 8 + g;
    struct Case {
        Integer X, Y;
        Integer Index; // -1 none
    } cases[] = {
        {8, top, 0},          {8 + 24, top, 1},        {8 + 6 * 24 + 23, top + 23, 6},
        {8 + 7 * 24 + 2, top, -1}, // the remainder of the row, narrower than a button
        {8 + 3 * 24, top + 24, -1}, // the last row past its last button
        {8 + 2 * 24, top + 24, 9}, {8, top - 1, -1},
    };
    for (const Case& c : cases) {
        TkxButtonItem* hit = b->GetButtonAt(c.X, c.Y);
        EXPECT_EQ(hit ? hit->Index() : -1, c.Index) << c.X << "," << c.Y;
    }
    EXPECT_EQ(b->GetButtonRect(Button(b, 0, 9)), Rect(8 + 2 * 24, top + 24, 8 + 3 * 24, top + 48));
    // A collapsed category has nothing to hit.
    b->Categories()->Items(0)->SetCollapsed(true);
    EXPECT_EQ(b->GetButtonAt(8, top), nullptr);
}

TEST_F(CategoryButtons, TheBuiltInCategoryAndItsChevronsArePaintedPixelByPixel) {
    // Two categories, the second collapsed; no captions, no images.
    TimedBar* b = NewBar({2, 1}, 150, 200);
    b->Categories()->Items(1)->SetCollapsed(true);
    PumpUntilIdle();
    const COLORREF face = Rgb(clBtnFace), shadow = Rgb(clBtnShadow);
    for (Integer c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const TRect R = b->GetCategoryRect(b->Categories()->Items(c));
        // Filled and outlined.
        EXPECT_EQ(At(b, R.Left, R.Top), shadow);
        EXPECT_EQ(At(b, R.Right - 1, R.Bottom - 1), shadow);
        EXPECT_EQ(At(b, R.Right - 3, R.Top + 3), face);
        // The chevrons' origins (R.Left + 8, R.Top + 6) and (R.Left + 8, R.Top + 11).
        const bool collapsed = c == 1;
        std::vector<std::vector<Integer>> rows = {{-1, 0, 4, 5}, {0, 1, 3, 4}, {1, 2, 3}, {2}};
        if (!collapsed) std::reverse(rows.begin(), rows.end());
        for (Integer v : {R.Top + 6, R.Top + 11})
            for (Integer r = 0; r < 4; ++r)
                for (Integer u = R.Left + 8 - 2; u <= R.Left + 8 + 6; ++u) {
                    const bool on = std::find(rows[size_t(r)].begin(), rows[size_t(r)].end(), u - (R.Left + 8)) !=
                                    rows[size_t(r)].end();
                    EXPECT_EQ(At(b, u, v + r), on ? shadow : face) << u << "," << v + r;
                }
    }
}

TEST_F(CategoryButtons, ButtonsArePaintedInTheColoursOfTheirState) {
    TimedBar* b = NewBar({4}, 150, 120);
    b->SetFocus();
    PumpUntilIdle();
    b->SetSelectedItem(Button(b, 0, 1));
    b->SetFocusedItem(Button(b, 0, 1));
    const TRect hotRect = b->GetButtonRect(Button(b, 0, 2));
    MoveTo(b, hotRect.Left + 5, hotRect.Top + 5);
    PumpUntilIdle();
    const COLORREF face = Rgb(clBtnFace);
    struct Case {
        const char* Name;
        Integer Index;
        COLORREF Fill, Frame;
    } cases[] = {
        {"plain", 0, face, Rgb(Darker(clBtnFace, 15))},
        {"selected", 1, Rgb(0xE4BCA2), Rgb(clBtnShadow)},
        {"hot", 2, Rgb(0xF3D4C1), Rgb(0xB76B3B)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRect r = b->GetButtonRect(Button(b, 0, c.Index));
        EXPECT_EQ(At(b, r.Left, r.Top), face) << "the rectangle is shrunk by one";
        EXPECT_EQ(At(b, r.Left + 1, r.Top + 1), c.Frame);
        EXPECT_EQ(At(b, r.Right - 2, r.Bottom - 2), c.Frame);
        EXPECT_EQ(At(b, r.Left + 12, r.Top + 12), c.Fill);
    }
    // The focused look, once the selection moved on: a double frame.
    b->SetSelectedItem(Button(b, 0, 3));
    b->SetFocusedItem(Button(b, 0, 0));
    PumpUntilIdle();
    const TRect r = b->GetButtonRect(Button(b, 0, 0));
    EXPECT_EQ(At(b, r.Left + 1, r.Top + 1), Rgb(0xB76B3B));
    EXPECT_EQ(At(b, r.Left + 2, r.Top + 2), Rgb(0xB76B3B));
    EXPECT_EQ(At(b, r.Left + 3, r.Top + 3), face);
}

TEST_F(CategoryButtons, ClicksSelectButtonsAndToggleCategories) {
    TimedBar* b = NewBar({3, 2, 0}, 150, 260);
    const TRect r = b->GetButtonRect(Button(b, 0, 1));
    ClickAt(b, r.Left + 5, r.Top + 5);
    EXPECT_EQ(b->SelectedItem(), Button(b, 0, 1));
    EXPECT_EQ(Clicked, (std::vector<TkxButtonItem*>{Button(b, 0, 1)}));
    EXPECT_EQ(Selections, (std::vector<TkxButtonItem*>{Button(b, 0, 1)}));
    // A click on an expanded category's caption collapses it; again expands it.
    TkxButtonCategory* second = b->Categories()->Items(1);
    const TRect c2 = b->GetCategoryRect(second);
    ClickAt(b, c2.Left + 40, c2.Top + 4);
    EXPECT_TRUE(second->Collapsed());
    ClickAt(b, c2.Left + 40, c2.Top + 4);
    EXPECT_FALSE(second->Collapsed());
    // A category without buttons never toggles.
    TkxButtonCategory* empty = b->Categories()->Items(2);
    const TRect c3 = b->GetCategoryRect(empty);
    ClickAt(b, c3.Left + 40, c3.Top + 4);
    EXPECT_FALSE(empty->Collapsed());
    // Press on a button, release on an empty part of another category:
    // that category toggles, nothing is clicked.
    Clicked.clear();
    MoveTo(b, r.Left + 5, r.Top + 5);
    Press();
    MoveTo(b, c2.Left + 40, c2.Top + 4);
    Release();
    EXPECT_TRUE(Clicked.empty());
    EXPECT_TRUE(second->Collapsed());
}

TEST_F(CategoryButtons, TheWheelScrollsByGuttersOrWithShiftWalksTheSelection) {
    // Down is a negative delta. Shift steps the selection to the next or
    // previous button across categories; Ctrl scrolls a page; Alt does
    // nothing; the wheel itself never clears the selection.
    enum Sel { Same, Next, Prev };
    struct Case {
        const char* Name;
        UINT Modifier;
        int Delta;
        bool PageDown;
        Integer Lines;
        Sel Selection;
    } cases[] = {
        {"plain down", 0, -120, false, 1, Same},
        {"plain up at the top", 0, 120, false, 0, Same},
        {"ctrl down", VK_CONTROL, -120, true, 0, Same},
        {"shift down", VK_SHIFT, -120, false, 0, Next},
        {"shift up", VK_SHIFT, 120, false, 0, Prev},
        {"alt down", VK_MENU, -120, false, 0, Same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TimedBar* b = NewBar({3, 3, 3, 3, 3, 3}, 120, 100);
        ASSERT_GT(b->ScrollBarMax(), 0);
        std::vector<TkxButtonItem*> hot;
        b->OnHotButton = [&](TObject*, TkxButtonItem* Button) { hot.push_back(Button); };
        // The selection sits inside the first category, so that both
        // neighbours exist.
        b->SetSelectedItem(Button(b, 0, 1));
        // The wheel goes to the focused window.
        b->SetFocus();
        PumpUntilIdle();
        const TRect r = b->GetButtonRect(Button(b, 0, 0));
        MoveTo(b, r.Left + 5, r.Top + 5);
        ASSERT_EQ(b->HotButton(), Button(b, 0, 0));
        hot.clear();
        if (c.Modifier) KeyDown(c.Modifier);
        Wheel(c.Delta);
        if (c.Modifier) KeyUp(c.Modifier);
        const Integer expected = c.PageDown ? std::min(b->PageAmount(), b->ScrollBarMax()) : c.Lines;
        EXPECT_EQ(b->GetScrollPos(), expected);
        // The turn drops the hot button without telling of it.
        EXPECT_EQ(b->HotButton(), nullptr);
        EXPECT_TRUE(hot.empty());
        TkxButtonItem* want = c.Selection == Next ? Button(b, 0, 2)
                              : c.Selection == Prev ? Button(b, 0, 0)
                                                    : Button(b, 0, 1);
        EXPECT_EQ(b->SelectedItem(), want);
        delete b;
        PumpUntilIdle();
    }
}

TEST_F(CategoryButtons, LeavingTheBarClearsTheHotButtonAndTellsOfIt) {
    TimedBar* b = NewBar({3, 2}, 150, 200);
    std::vector<TkxButtonItem*> hot;
    int left = 0;
    b->OnHotButton = [&](TObject*, TkxButtonItem* Button) { hot.push_back(Button); };
    b->OnMouseLeave = [&](TObject* Sender) {
        EXPECT_EQ(Sender, b);
        ++left;
    };
    const TRect r = b->GetButtonRect(Button(b, 1, 1));
    MoveTo(b, r.Left + 5, r.Top + 5);
    EXPECT_EQ(hot, (std::vector<TkxButtonItem*>{Button(b, 1, 1)}));
    Away();
    PumpUntilIdle();
    EXPECT_EQ(b->HotButton(), nullptr);
    EXPECT_EQ(hot, (std::vector<TkxButtonItem*>{Button(b, 1, 1), nullptr}));
    EXPECT_EQ(left, 1);
}

TEST_F(CategoryButtons, KeysMoveThroughTheGridAndPageDownPassesRows) {
    // 3 buttons per row: (24 * 3 + 8 + 1) = 81 wide.
    TimedBar* b = NewBar({9, 4}, 81, 400);
    ASSERT_EQ(b->CalcButtonsPerRow(), 3);
    b->SetFocus();
    PumpUntilIdle();
    Key(VK_UP);
    EXPECT_EQ(b->SelectedItem(), nullptr) << "Up without a selection does nothing";
    Key(VK_DOWN);
    EXPECT_EQ(b->SelectedItem(), Button(b, 0, 0));
    struct Case {
        const char* Name;
        Integer FromC, FromI;
        UINT Key;
        Integer ToC, ToI;
    } cases[] = {
        {"down a row", 0, 1, VK_DOWN, 0, 4},
        {"down past the last row goes to the next category's column", 0, 7, VK_DOWN, 1, 1},
        {"up into the last row of the category before", 1, 2, VK_UP, 0, 8},
        {"right", 0, 0, VK_RIGHT, 0, 1},
        {"right at the row's end stays in vertical flow", 0, 2, VK_RIGHT, 0, 2},
        {"left", 0, 4, VK_LEFT, 0, 3},
        {"home", 1, 3, VK_HOME, 0, 0},
        {"end", 0, 3, VK_END, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        b->SetSelectedItem(Button(b, c.FromC, c.FromI));
        Key(c.Key);
        EXPECT_EQ(b->SelectedItem(), Button(b, c.ToC, c.ToI));
    }
    EXPECT_TRUE(Clicked.empty()) << "moving never clicks";
    // Enter clicks the current button.
    Key(VK_RETURN);
    EXPECT_EQ(Clicked.size(), 1u);
}

TEST_F(CategoryButtons, PageDownSelectsTheButtonWhoseIndexIsTheRowsPassed) {
    // One category of 12 buttons, 3 per row (4 rows), in a bar 60 high:
    // from the first button y = 60 + its top, and the index taken is the
    // count of rows from the buttons' top to y, not a row-and-column place.
    TimedBar* b = NewBar({12}, 81, 60);
    b->SetFocus();
    PumpUntilIdle();
    b->SetSelectedItem(Button(b, 0, 0));
    b->ScrollPosChanged(scTop, 0);
    TkxButtonCategory* c = b->Categories()->Items(0);
    TRect cr, bb;
    b->GetCategoryBounds(c, c->FStart, cr, bb);
    const Integer y = std::min(60 + b->GetButtonRect(Button(b, 0, 0)).Top, c->FEnd - 1);
    const Integer passed = (std::max(y - bb.Top, 0) + 23) / 24;
    ASSERT_LT(passed, 12);
    Key(VK_NEXT);
    EXPECT_EQ(b->SelectedItem(), Button(b, 0, passed));
    EXPECT_LT(passed, 3 * passed) << "the index is the rows passed, three per row would give more";
}

TEST_F(CategoryButtons, AFreedButtonLeavesNothingPointingAtIt) {
    TimedBar* b = NewBar({3, 2}, 150, 260, {kxboShowCaptions, kxboAllowReorder});
    TkxButtonItem* gone = Button(b, 0, 1);
    b->SetSelectedItem(gone);
    const TRect r = b->GetButtonRect(gone);
    MoveTo(b, r.Left + 5, r.Top + 5);
    Press();
    ASSERT_EQ(b->HotButton(), gone);
    ASSERT_EQ(b->DownButton(), gone);
    ASSERT_EQ(b->DragButton(), gone);
    ASSERT_EQ(b->FocusedItem(), gone);
    Selections.clear();
    delete gone;
    EXPECT_EQ(b->HotButton(), nullptr);
    EXPECT_EQ(b->DownButton(), nullptr);
    EXPECT_EQ(b->DragButton(), nullptr);
    EXPECT_EQ(b->FocusedItem(), nullptr);
    EXPECT_EQ(b->SelectedItem(), nullptr);
    EXPECT_EQ(Selections, (std::vector<TkxButtonItem*>{nullptr}));
    Release();
    EXPECT_TRUE(Clicked.empty());
    // Enter has no current button now: nothing is clicked.
    b->SetFocus();
    Key(VK_RETURN);
    EXPECT_TRUE(Clicked.empty());
    // A freed category drops the drag that held it.
    TkxButtonCategory* second = b->Categories()->Items(1);
    const TRect c2 = b->GetCategoryRect(second);
    MoveTo(b, c2.Left + 60, c2.Top + 4);
    Press();
    ASSERT_EQ(b->DragCategory(), second);
    delete second;
    EXPECT_EQ(b->DragCategory(), nullptr);
    Release();
}

TEST_F(CategoryButtons, HintsNameTheButtonOrTheCategoryUnderThePointer) {
    TimedBar* b = NewBar({2}, 150, 200);
    b->Categories()->Items(0)->SetCaption("Tools");
    Button(b, 0, 0)->SetCaption("Pen");
    Button(b, 0, 1)->SetHint("Fill it");
    const Integer g = b->GutterSize();
    auto hint = [&](Integer X, Integer Y, THintInfo& info) {
        info = THintInfo{};
        info.HintControl = b;
        info.CursorPos = Point(X, Y);
        return b->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    };
    THintInfo info;
    const TRect r0 = b->GetButtonRect(Button(b, 0, 0)), r1 = b->GetButtonRect(Button(b, 0, 1));
    ASSERT_EQ(hint(r0.Left + 3, r0.Top + 3, info), 0);
    EXPECT_EQ(info.HintStr, "Pen");
    EXPECT_EQ(info.CursorRect, r0);
    ASSERT_EQ(hint(r1.Left + 3, r1.Top + 3, info), 0);
    EXPECT_EQ(info.HintStr, "Fill it");
    ASSERT_EQ(hint(100, 3, info), 0);
    EXPECT_EQ(info.HintStr, "Tools");
    const TRect cr = b->GetCategoryRect(b->Categories()->Items(0));
    EXPECT_EQ(info.CursorRect, Rect(cr.Left, cr.Top, cr.Left + g, cr.Bottom));
    EXPECT_EQ(hint(100, 190, info), 1) << "nothing under the pointer";
    b->OnGetHint = [](TObject*, TkxButtonItem*, TkxButtonCategory*, String& HintStr, bool& Handled) {
        HintStr = "mine";
        Handled = true;
    };
    ASSERT_EQ(hint(r0.Left + 3, r0.Top + 3, info), 0);
    EXPECT_EQ(info.HintStr, "mine");
}

TEST_F(CategoryButtons, PaintRequestsWithoutTheirTagOrContextAreRefused) {
    TimedBar* b = NewBar({1}, 100, 100);
    b->SetShowBorder(true);
    PumpUntilIdle();
    EXPECT_EQ(b->Perform(CM_SENCPAINT, 0, 0), 0);
    EXPECT_EQ(b->Perform(CM_BENCPAINT, 0, 12345), 0);
    HDC dc = GetWindowDC(b->WindowHandle());
    EXPECT_EQ(b->Perform(CM_BENCPAINT, reinterpret_cast<WPARAM>(dc), KX_PAINTREQUEST_TAG), KX_PAINTREQUEST_TAG);
    EXPECT_EQ(b->Perform(CM_SENCPAINT, reinterpret_cast<WPARAM>(dc), 0), KX_PAINTREQUEST_REPLY);
    ReleaseDC(b->WindowHandle(), dc);
    // The built-in border: 2 pixels on every side.
    EXPECT_EQ(b->ClientWidth(), 96);
}

TEST_F(CategoryButtons, DraggingAButtonReordersItWithInsertionMarks) {
    TimedBar* b = NewBar({4, 2}, 150, 260, {kxboShowCaptions, kxboAllowReorder});
    for (Integer i = 0; i < 4; ++i) Button(b, 0, i)->SetCaption(String(1, char('a' + i)));
    std::vector<TkxButtonItem*> reordered;
    b->OnReorderButton = [&](TObject*, TkxButtonItem* Btn, TkxButtonCategory*, TkxButtonCategory*) {
        reordered.push_back(Btn);
    };
    TkxButtonItem* d = Button(b, 0, 3);
    const TRect from = b->GetButtonRect(d), to = b->GetButtonRect(Button(b, 0, 0));
    MoveTo(b, from.Left + 12, from.Top + 12);
    Press();
    MoveTo(b, from.Left + 2, from.Top + 12);
    ASSERT_TRUE(b->Dragging());
    MoveTo(b, to.Left + 4, to.Top + 12);
    EXPECT_EQ(b->InsertLeft(), Button(b, 0, 0));
    EXPECT_EQ(b->InsertRight(), nullptr);
    Release();
    EXPECT_EQ(reordered, (std::vector<TkxButtonItem*>{d}));
    EXPECT_EQ(Button(b, 0, 0)->Caption(), "d");
    EXPECT_EQ(b->InsertLeft(), nullptr);
    EXPECT_EQ(b->DragButton(), nullptr);
    EXPECT_TRUE(Clicked.empty());
    // Onto the right half of the button before it: refused.
    const TRect at1 = b->GetButtonRect(Button(b, 0, 1));
    const TRect at2 = b->GetButtonRect(Button(b, 0, 2));
    MoveTo(b, at2.Left + 12, at2.Top + 12);
    Press();
    MoveTo(b, at2.Left + 2, at2.Top + 12);
    MoveTo(b, at1.Left + 20, at1.Top + 12);
    EXPECT_EQ(b->InsertLeft(), nullptr);
    Release();
    EXPECT_EQ(reordered.size(), 1u);
}

TEST_F(CategoryButtons, TheAutoScrollWaitsByThePointersDepthInTheZone) {
    // A stack far taller than the bar; the pointer held 9 pixels from the
    // bottom edge steps every trunc(9 / D * 400) + 20 ms with D = 2 gutters.
    TimedBar* b = NewBar({60}, 81, 120, {kxboShowCaptions, kxboAllowReorder});
    const Integer D = std::max(2 * b->GutterSize(), 6);
    const DWORD wait = DWORD(9 * 400 / D) + 20;
    const TRect r = b->GetButtonRect(Button(b, 0, 0));
    MoveTo(b, r.Left + 12, r.Top + 12);
    Press();
    MoveTo(b, r.Left + 2, r.Top + 12);
    ASSERT_TRUE(b->Dragging());
    const DWORD start = GetTickCount();
    b->Painted.clear();
    MoveTo(b, 30, 120 - 9);
    // Each step was painted on the way, while the pointer stayed put.
    for (Integer pos = 1; pos <= b->ScrollBarMax(); ++pos)
        EXPECT_NE(std::find(b->Painted.begin(), b->Painted.end(), pos), b->Painted.end()) << pos;
    ASSERT_EQ(b->GetScrollPos(), b->ScrollBarMax());
    ASSERT_EQ(b->Steps.size(), size_t(b->ScrollBarMax()));
    for (size_t i = 0; i < b->Steps.size(); ++i) EXPECT_EQ(b->Steps[i].second - start, DWORD(i) * wait) << i;
    if (b->GutterSize() == 18) {
        EXPECT_EQ(wait, 120u);
    }
    Release();
}

TEST_F(CategoryButtons, TheSkinnedLookComposesCategoriesButtonsAndBackgroundFromTheRecords) {
    // The panel and the category record share one nine-part rectangle of
    // the coded picture; the buttons have three 10 x 10 states.
    TkxSkinData* sd = NewSkin(Form);
    AddRecord(sd, "panel", stage::kNine);
    AddRecord(sd, "resizetoolpanel", stage::kNine);
    auto rec = std::make_unique<TkxDataSkinButtonControl>("resizebutton");
    rec->PictureIndex = 0;
    rec->SkinRect = Rect(0, 14, 10, 24);
    rec->ActiveSkinRect = Rect(10, 14, 20, 24);
    rec->DownSkinRect = Rect(20, 14, 30, 24);
    rec->LTPoint = Point(3, 3);
    rec->RTPoint = Point(7, 3);
    rec->LBPoint = Point(3, 7);
    rec->RBPoint = Point(7, 7);
    rec->ClRect = Rect(3, 3, 7, 7);
    sd->CtrlList.push_back(std::move(rec));
    TimedBar* b = NewBar({3}, 150, 200);
    b->SetSkinData(sd);
    b->SetSelectedItem(Button(b, 0, 1));
    PumpUntilIdle();
    TkxButtonCategory* c = b->Categories()->Items(0);
    const TRect R = b->GetCategoryRect(c);
    EXPECT_EQ(At(b, R.Left, R.Top), CodedPixel(2, 1)) << "the category's corner";
    EXPECT_EQ(At(b, R.Right - 1, R.Bottom - 1), CodedPixel(15, 12));
    // Buttons are shrunk by one and keep their state's corners.
    const TRect b0 = b->GetButtonRect(Button(b, 0, 0)), b1 = b->GetButtonRect(Button(b, 0, 1));
    EXPECT_EQ(At(b, b0.Left + 1, b0.Top + 1), CodedPixel(0, 14));
    EXPECT_EQ(At(b, b1.Left + 1, b1.Top + 1), CodedPixel(20, 14)) << "selected: the down state";
    // Below the last category, the panel's client part tiled from the
    // area's corner.
    EXPECT_EQ(At(b, 0, c->FEnd), CodedPixel(5, 3));
    EXPECT_EQ(At(b, 7, c->FEnd + 7), CodedPixel(5, 3));
    EXPECT_EQ(At(b, 1, c->FEnd), CodedPixel(6, 3));
    // Re-skinned to a skin without the records: the built-in look.
    b->SetSkinData(NewSkin(Form));
    PumpUntilIdle();
    EXPECT_EQ(At(b, R.Left, R.Top), Rgb(clBtnShadow));
    EXPECT_EQ(At(b, 0, c->FEnd + 3), Rgb(clBtnFace));
}

TEST_F(CategoryButtons, ACopyDragShowsTheCopyCursorFromTheScreensTable) {
    TimedBar* b = NewBar({3, 2}, 150, 260, {kxboShowCaptions, kxboAllowReorder, kxboAllowCopyingButtons});
    HCURSOR copy = Screen()->Cursors(crKxCatDragCopy);
    ASSERT_NE(copy, Screen()->Cursors(crDefault));
    const TIconFrame* frame = IconFrameOf(copy);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->HotSpot, Point(0, 0));
    std::vector<TkxButtonItem*> copies;
    b->OnCopyButton = [&](TObject*, TkxButtonItem*, TkxButtonItem* Copied) { copies.push_back(Copied); };
    Button(b, 0, 0)->SetCaption("Pen");
    const TRect from = b->GetButtonRect(Button(b, 0, 0));
    const TRect to = b->GetButtonRect(Button(b, 1, 1));
    MoveTo(b, from.Left + 12, from.Top + 12);
    Press();
    MoveTo(b, from.Left + 2, from.Top + 12);
    KeyDown(VK_CONTROL);
    MoveTo(b, to.Left + 4, to.Top + 12);
    EXPECT_EQ(b->DragCursor(), crKxCatDragCopy);
    Release();
    KeyUp(VK_CONTROL);
    ASSERT_EQ(copies.size(), 1u);
    // The copy stands before the target, the source stays where it was.
    EXPECT_EQ(copies[0], Button(b, 1, 1));
    EXPECT_EQ(copies[0]->Caption(), "Pen");
    EXPECT_EQ(Button(b, 0, 0)->Caption(), "Pen");
    EXPECT_EQ(b->Categories()->Items(1)->Items()->Count(), 3);
}

// The bar hears of its image list's changes through its change link and
// shows the new picture where the old one was, whole; a list replaced no
// longer reaches it, and one freed takes itself out of the bar.
TEST_F(CategoryButtons, AChangedImageListRepaintsTheButtonsWithTheNewPicture) {
    const COLORREF before = RGB(250, 10, 120), after = RGB(20, 230, 90);
    struct Case {
        const char* Name;
        TkxCatButtonOptions Options;
        TkxCatButtonFlow Flow;
        Integer W, H;
    } cases[] = {
        {"vertical, without captions", {}, mwcbfVertical, 40, 36},
        {"vertical, with captions", {kxboShowCaptions}, mwcbfVertical, 40, 36},
        {"horizontal", {}, mwcbfHorizontal, 40, 36},
        {"the default size, with captions", {kxboShowCaptions}, mwcbfVertical, 24, 24},
        {"the default size, without captions", {}, mwcbfVertical, 24, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto images = std::make_unique<TImageList>(16, 16);
        images->Add(SolidPicture(16, 16, before, pf32bit).get(), nullptr);
        TimedBar* b = NewBar({2}, 150, 120, c.Options);
        b->SetButtonFlow(c.Flow);
        b->SetButtonWidth(c.W);
        b->SetButtonHeight(c.H);
        Button(b, 0, 0)->SetImageIndex(0);
        b->SetImages(images.get());
        PumpUntilIdle();
        const TPoint origin = OnScreen(b, 0, 0);
        const TColourBox old = FindColour(origin, b->ClientWidth(), b->ClientHeight(), before);
        ASSERT_EQ(old.Count, 16 * 16) << "the whole picture shows";
        EXPECT_TRUE(PtInRect(b->GetButtonRect(Button(b, 0, 0)), old.Box.TopLeft()));
        images->Replace(0, SolidPicture(16, 16, after, pf32bit).get(), nullptr);
        PumpUntilIdle();
        EXPECT_EQ(FindColour(origin, b->ClientWidth(), b->ClientHeight(), before).Count, 0);
        const TColourBox now = FindColour(origin, b->ClientWidth(), b->ClientHeight(), after);
        EXPECT_EQ(now.Count, 16 * 16);
        EXPECT_EQ(now.Box, old.Box);
        TImageList other(16, 16);
        b->SetImages(&other);
        PumpUntilIdle();
        images->Replace(0, SolidPicture(16, 16, before, pf32bit).get(), nullptr);
        PumpUntilIdle();
        EXPECT_EQ(FindColour(origin, b->ClientWidth(), b->ClientHeight(), before).Count, 0)
            << "a list the bar left does not repaint it";
        b->SetImages(images.get());
        images.reset();
        EXPECT_EQ(b->Images(), nullptr);
        PumpUntilIdle();
        delete b;
    }
}

// The buttons name their bar by its own type.
TEST_F(CategoryButtons, ButtonsNameTheirBar) {
    TimedBar* b = NewBar({1, 2}, 100, 100);
    TkxSkinCategoryButtons* named = Button(b, 1, 1)->ButtonGroup();
    EXPECT_EQ(named, b);
    EXPECT_EQ(Button(b, 1, 1)->Site(), static_cast<TkxCategoryButtonsSite*>(b));
}

} // namespace
} // namespace kx::test
