/*
 * Exercises the header control, tree view and list view as a user and as a Windows program would:
 * through mouse and keys, through window messages, and through the controls' own methods. A shared
 * fixture creates the form, and its helpers place a control and read a scroll bar. The tree and
 * list fixtures build on it with a function that fills the control, which a test calls before it
 * touches the control's pointer. Checks compare object state with what the window reports, and a
 * few read pixels from a snapshot of the screen.
 */
#include "ControlsTestSupport.h"

#include "platform/controls/ComCtrlsViews.h"

namespace kx::test {
namespace {

class Views : public ControlsFixture {
protected:
    TForm* Form = nullptr;
    void SetUp() override {
        ControlsFixture::SetUp();
        Form = NewForm({0, 0, 400, 300});
    }
    // Places a control on the form and lets pending messages run, so that its window and layout
    // are settled when the test goes on. The same pointer comes back, which allows creation and
    // placement in one expression.
    template <class T>
    T* Put(T* c, TRect r) {
        c->SetParent(Form);
        c->SetBoundsRect(r);
        PumpUntilIdle();
        return c;
    }
    // Reads a scroll bar the way a program would. The range is inclusive: 20 rows give nMin 0 and
    // nMax 19, and the furthest position is nMax - nPage + 1.
    static SCROLLINFO Bar(HWND h, int bar) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        GetScrollInfo(h, bar, &si);
        return si;
    }
};

// ---------------------------------------------------------------------------
// Header control

TEST_F(Views, HeaderClickResizeAndReorderThroughTheMouse) {
    auto* hc = Put(new THeaderControl(Form), {10, 10, 310, 30});
    // A header aligns itself to the top by default, which overrides the bounds given to Put.
    // Alignment is switched off first and the bounds are then set again.
    hc->SetAlign(alNone);
    hc->SetBoundsRect({10, 10, 310, 30});
    for (const char* t : {"Name", "Size", "Date"}) {
        auto* s = hc->Sections()->Add();
        s->SetText(t);
        s->SetWidth(80);
    }
    std::vector<Integer> clicks;
    hc->OnSectionClick = [&](TCustomHeaderControl*, THeaderSection* s) { clicks.push_back(s->Index()); };
    // The header starts at x 10 and its sections are 80 wide, so 120 within the header falls in
    // section 1, which covers 80 to 160.
    Click(10 + 120, 20);
    EXPECT_EQ(clicks, std::vector<Integer>{1});

    // A press and release on different sections is no click.
    Drag({10 + 20, 20}, {10 + 100, 20});
    // The drag went from x 20 in section 0 to x 100 in section 1, so the earlier click remains the
    // only one.
    EXPECT_EQ(clicks.size(), 1u);

    // The divider between the first two sections resizes the first.
    Drag({10 + 80, 20}, {10 + 100, 20});
    // The divider moved from 80 to 100, which adds 20 to the first section. Resizing must not
    // count as a click either.
    EXPECT_EQ(hc->Sections()->Items(0)->Width(), 100);
    EXPECT_EQ(clicks.size(), 1u);

    HDHITTESTINFO hit;
    // Hit-test points are relative to the header, not the screen. The divider of section 0 is now
    // at x 100, and section 1 covers 100 to 180, so x 150 is on its body.
    hit.pt = {100, 5};
    SendMessage(hc->Handle(), HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.flags, HHT_ONDIVIDER);
    EXPECT_EQ(hit.iItem, 0);
    hit.pt = {150, 5};
    SendMessage(hc->Handle(), HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.flags, HHT_ONHEADER);
    EXPECT_EQ(hit.iItem, 1);

    // With drag reorder the last section is dragged to the front.
    hc->SetDragReorder(true);
    PumpUntilIdle();
    std::vector<Integer> dragged;
    // The handler records the section's index, which stays 2 after the move; only its place in the
    // order changes.
    hc->OnSectionEndDrag = [&](TCustomHeaderControl*, THeaderSection* s) { dragged.push_back(s->Index()); };
    Drag({10 + 220, 20}, {10 + 10, 20}, 4);
    // The array is read by position and holds section indexes. Section 2 covered 180 to 260 and
    // was taken at 220, then dropped on the left part of section 0, which gives 2, 0, 1.
    int order[3] = {};
    ASSERT_TRUE(SendMessage(hc->Handle(), HDM_GETORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
    EXPECT_EQ(order[0], 2);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 1);
    EXPECT_EQ(dragged, std::vector<Integer>{2});
    EXPECT_EQ(clicks.size(), 1u);
    RECT r{};
    // The message takes a section index, not a position. Section 2 is now leftmost, so its
    // rectangle starts at 0 and keeps its width of 80.
    SendMessage(hc->Handle(), HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r, (RECT{0, 0, 80, 20}));
}

TEST_F(Views, HeaderOrderArrayRefusesWhatIsNoPermutation) {
    auto* hc = Put(new THeaderControl(Form), {0, 0, 300, 20});
    hc->Sections()->Add();
    hc->Sections()->Add();
    // The length is right, but index 1 appears twice and index 0 is missing.
    int bad[2] = {1, 1};
    EXPECT_FALSE(SendMessage(hc->Handle(), HDM_SETORDERARRAY, 2, reinterpret_cast<LPARAM>(bad)));
    // A valid permutation of three, refused because the header has two sections.
    int wrongCount[3] = {0, 1, 2};
    EXPECT_FALSE(SendMessage(hc->Handle(), HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(wrongCount)));
    int good[2] = {1, 0};
    EXPECT_TRUE(SendMessage(hc->Handle(), HDM_SETORDERARRAY, 2, reinterpret_cast<LPARAM>(good)));
    // After the order 1, 0 the first position holds section 1.
    EXPECT_EQ(SendMessage(hc->Handle(), HDM_ORDERTOINDEX, 0, 0), 1);
}

TEST_F(Views, OwnerDrawnSectionsReachDrawSection) {
    auto* hc = Put(new THeaderControl(Form), {0, 0, 300, 20});
    auto* s = hc->Sections()->Add();
    s->SetWidth(60);
    s->SetStyle(hsOwnerDraw);
    std::vector<TRect> drawn;
    hc->OnDrawSection = [&](TCustomHeaderControl*, THeaderSection*, const TRect& r, bool) { drawn.push_back(r); };
    hc->Repaint();
    // The section may be painted more than once, so the test asks for at least one call and looks
    // at the last rectangle.
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), (TRect{0, 0, 60, 20}));
}

// ---------------------------------------------------------------------------
// Tree view

struct TreeFixture : Views {
    TTreeView* Tree = nullptr;
    // The nodes belong to the tree; these are plain pointers to its root nodes in the order they
    // were added.
    std::vector<TTreeNode*> Roots;
    // Builds the tree with all nodes collapsed. Child names start again at 0 under each root, so a
    // name like "Child 0" does not identify a node by itself. Roots is appended to and not
    // cleared, so a test calls this once.
    void MakeTree(Integer roots, Integer children) {
        Tree = Put(new TTreeView(Form), {10, 10, 210, 110});
        for (Integer i = 0; i < roots; ++i) {
            TTreeNode* r = Tree->Items()->Add(nullptr, "Node " + std::to_string(i));
            for (Integer k = 0; k < children; ++k) Tree->Items()->AddChild(r, "Child " + std::to_string(k));
            Roots.push_back(r);
        }
        PumpUntilIdle();
    }
    Integer H() const { return static_cast<Integer>(SendMessage(Tree->Handle(), TVM_GETITEMHEIGHT, 0, 0)); }
    // Gives a point just inside the left edge and halfway down the row, which makes it a sure
    // target for a click on the label.
    TPoint ScreenOf(TRect r) const { return Tree->ClientToScreen(TPoint{r.Left + 2, r.Top + r.Height() / 2}); }
};

TEST_F(TreeFixture, ButtonsAndKeysExpandCollapseAndSelect) {
    MakeTree(3, 2);
    std::vector<String> events;
    Tree->OnExpanded = [&](TObject*, TTreeNode* n) { events.push_back("+" + n->Text()); };
    Tree->OnCollapsed = [&](TObject*, TTreeNode* n) { events.push_back("-" + n->Text()); };
    Tree->OnChange = [&](TObject*, TTreeNode* n) { events.push_back("sel " + (n ? n->Text() : String("-"))); };

    // The button sits in the indent slot left of the node's image.
    const TRect row = Roots[0]->DisplayRect(true);
    // The first indent slot starts at the left edge of the client area, so half the indent is its
    // middle. The height comes from the row itself.
    const TPoint button = Tree->ClientToScreen(TPoint{Tree->Indent() / 2, row.Top + row.Height() / 2});
    Click(button.X, button.Y);
    EXPECT_TRUE(Roots[0]->Expanded());
    // Node 0 now shows two children, so the rows are Node 0, Child 0, Child 1, Node 1, and Node 1
    // starts three rows down.
    EXPECT_EQ(Roots[1]->DisplayRect(false).Top, 3 * H());

    // The rectangle is fetched after the expansion because Node 1 has moved; an older one would
    // point at a child of Node 0.
    const TPoint label = ScreenOf(Roots[1]->DisplayRect(true));
    Click(label.X, label.Y);
    EXPECT_EQ(Tree->Selected(), Roots[1]);

    KeyDown(VK_RIGHT); // expand
    KeyUp(VK_RIGHT);
    KeyDown(VK_RIGHT); // into the first child
    KeyUp(VK_RIGHT);
    EXPECT_EQ(Tree->Selected(), Roots[1]->Item(0));
    KeyDown(VK_LEFT); // to the parent
    KeyUp(VK_LEFT);
    KeyDown(VK_LEFT); // collapse
    KeyUp(VK_LEFT);
    EXPECT_FALSE(Roots[1]->Expanded());
    // Node 1 is collapsed again, so the last visible row is Node 2, and one step up from there
    // skips the hidden children.
    KeyDown(VK_END);
    KeyUp(VK_END);
    EXPECT_EQ(Tree->Selected(), Roots[2]);
    KeyDown(VK_UP);
    KeyUp(VK_UP);
    EXPECT_EQ(Tree->Selected(), Roots[1]);
    // The order matters as much as the content. Clicking the button expands without selecting, and
    // expanding or collapsing by key adds no selection event of its own.
    const std::vector<String> expected = {"+Node 0", "sel Node 1", "+Node 1", "sel Child 0", "sel Node 1",
                                          "-Node 1", "sel Node 2", "sel Node 1"};
    EXPECT_EQ(events, expected);
}

TEST_F(TreeFixture, CollapsingTheSelectionsParentSelectsTheParent) {
    MakeTree(2, 3);
    Roots[0]->Expand(false);
    // The selected child is about to be hidden by the collapse, so the selection has to move to a
    // row that is still visible.
    Tree->SetSelected(Roots[0]->Item(2));
    Roots[0]->Collapse(false);
    EXPECT_EQ(Tree->Selected(), Roots[0]);
}

TEST_F(TreeFixture, ScrollInformationFollowsRowsAndKeys) {
    MakeTree(20, 0);
    const HWND h = Tree->Handle();
    const Integer visible = static_cast<Integer>(SendMessage(h, TVM_GETVISIBLECOUNT, 0, 0));
    // Rows that fit only partly do not count, hence the integer division.
    EXPECT_EQ(visible, Tree->ClientHeight() / H());
    SCROLLINFO si = Bar(h, SB_VERT);
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 19);
    EXPECT_EQ(static_cast<Integer>(si.nPage), visible);
    EXPECT_EQ(si.nPos, 0);

    Tree->SetSelected(Roots[0]);
    Tree->SetFocus();
    // Starting at row 0, visible + 2 steps end on row visible + 2. To show it as the last full row
    // the top must be row 3: with 6 visible rows the selection is row 8 and rows 3 to 8 are shown.
    for (Integer i = 0; i < visible + 2; ++i) {
        KeyDown(VK_DOWN);
        KeyUp(VK_DOWN);
    }
    EXPECT_EQ(Bar(h, SB_VERT).nPos, 3);
    EXPECT_EQ(Tree->TopItem(), Roots[3]);

    SendMessage(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
    EXPECT_EQ(Tree->TopItem(), Roots[10]);
    // Position 50 is beyond the end and is held at the last full page, 20 - visible.
    SendMessage(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
    EXPECT_EQ(Bar(h, SB_VERT).nPos, 20 - visible);

    // A positive delta of 120 is one notch away from the user, which scrolls up by three rows.
    Wheel(120);
    EXPECT_EQ(Bar(h, SB_VERT).nPos, 20 - visible - 3);
}

TEST_F(TreeFixture, HitTestsNameThePartsOfARow) {
    MakeTree(2, 1);
    const TRect text = Roots[0]->DisplayRect(true);
    const Integer y = text.Top + 2;
    EXPECT_EQ(Tree->GetHitTestInfoAt(Tree->Indent() / 2, y), (THitTests{htOnButton}));
    EXPECT_EQ(Tree->GetHitTestInfoAt(text.Left + 3, y), (THitTests{htOnLabel, htOnItem}));
    EXPECT_EQ(Tree->GetHitTestInfoAt(text.Right + 5, y), (THitTests{htOnRight}));
    // Both roots are collapsed, so there are only two rows and this point lies 3 pixels below the
    // last one.
    EXPECT_EQ(Tree->GetHitTestInfoAt(5, 2 * H() + 3), (THitTests{htNowhere}));
    EXPECT_EQ(Tree->GetNodeAt(text.Left + 3, H() + 2), Roots[1]);
}

TEST_F(TreeFixture, CustomDrawCanTakeOverAnItem) {
    MakeTree(3, 0);
    std::vector<String> drawn;
    // The last parameter decides whether the tree paints the item itself. Clearing it for Node 1
    // keeps the red fill from being painted over.
    Tree->OnAdvancedCustomDrawItem = [&](TCustomTreeView* tv, TTreeNode* n, TCustomDrawState, TCustomDrawStage,
                                         bool&, bool& def) {
        drawn.push_back(n->Text());
        if (n == Roots[1]) {
            tv->Canvas()->Brush()->SetColor(RGB(255, 0, 0));
            tv->Canvas()->FillRect(n->DisplayRect(false));
            def = false;
        }
    };
    Tree->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(drawn, (std::vector<String>{"Node 0", "Node 1", "Node 2"}));
    const TRect r = Roots[1]->DisplayRect(false);
    // The point is near the right edge and the top of the row, away from where the label would be
    // drawn.
    const TPoint p = Tree->ClientToScreen(TPoint{r.Right - 3, r.Top + 2});
    // The snapshot gives colours as 0xRRGGBB, so red is 0xFF0000 here although RGB packs red into
    // the lowest byte.
    EXPECT_EQ(SnapshotScreen().Rgb(p.X, p.Y), 0xFF0000u);
}

TEST_F(TreeFixture, ARecreatedWindowKeepsNodesExpansionAndSelection) {
    MakeTree(2, 2);
    Roots[1]->Expand(false);
    Tree->SetSelected(Roots[1]->Item(1));
    Tree->SetShowRoot(false);
    // The window is destroyed and made again, while the node objects have to live on: the checks
    // below use the same pointers as before.
    Tree->Perform(CM_RECREATEWND, 0, 0);
    PumpUntilIdle();
    EXPECT_TRUE(Roots[1]->Expanded());
    EXPECT_EQ(Tree->Selected(), Roots[1]->Item(1));
    // The count includes hidden children: 2 roots and 2 children under each make 6.
    EXPECT_EQ(SendMessage(Tree->Handle(), TVM_GETCOUNT, 0, 0), 6);
}

// ---------------------------------------------------------------------------
// List view

struct ListFixture : Views {
    TListView* List = nullptr;
    // Fills a list with two columns of 100 and rows such as "Item 3" with "30 KB". The columns are
    // added for every style, though only the report style shows them. Each call makes a new list
    // and overwrites the pointer.
    void MakeList(TViewStyle style, Integer items, TRect bounds = {10, 10, 260, 170}) {
        List = Put(new TListView(Form), bounds);
        List->SetViewStyle(style);
        for (const char* c : {"Name", "Size"}) {
            auto* col = List->Columns()->Add();
            col->SetCaption(c);
            col->SetWidth(100);
        }
        for (Integer i = 0; i < items; ++i) {
            auto* it = List->Items()->Add();
            it->SetCaption("Item " + std::to_string(i));
            it->AddSubItem(std::to_string(i * 10) + " KB");
        }
        PumpUntilIdle();
    }
    TPoint Screen(TRect r) const { return List->ClientToScreen(TPoint{r.Left + 3, r.Top + r.Height() / 2}); }
};

TEST_F(ListFixture, ReportViewHasAHeaderChildAndRowsBelowIt) {
    MakeList(vsReport, 30);
    HWND header = List->HeaderHandle();
    ASSERT_TRUE(header);
    EXPECT_EQ(GetClassNameString(header), "SysHeader32");
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 2);
    RECT hr{};
    GetClientRect(header, &hr);
    const TRect first = List->Items()->Item(0)->DisplayRect(drBounds);
    // Row rectangles are relative to the list's client area, which the header shares, so the first
    // row begins where the header ends.
    EXPECT_EQ(first.Top, hr.Bottom);
    const Integer rowH = first.Height();
    // The header's height is taken off before dividing, and a partly visible row is not counted.
    const Integer perPage = (List->ClientHeight() - hr.Bottom) / rowH;
    EXPECT_EQ(List->VisibleRowCount(), perPage);
    SCROLLINFO si = Bar(List->Handle(), SB_VERT);
    EXPECT_EQ(si.nMax, 29);
    EXPECT_EQ(static_cast<Integer>(si.nPage), perPage);

    // Scrolling by pixels moves whole rows.
    List->Scroll(0, 5 * rowH);
    EXPECT_EQ(List->TopItem(), List->Items()->Item(5));
    EXPECT_EQ(Bar(List->Handle(), SB_VERT).nPos, 5);

    // A column resized in the header moves the sub-items.
    Drag(List->ClientToScreen(TPoint{100, 5}), List->ClientToScreen(TPoint{140, 5}));
    // The first column was 100 wide, so its divider was at x 100; pulling it to 140 widens the
    // list's own column and not just the header's section.
    EXPECT_EQ(List->Columns()->Items(0)->Width(), 140);
}

TEST_F(ListFixture, ClicksKeysAndCheckBoxesSelectAndCheck) {
    MakeList(vsReport, 10);
    List->SetCheckboxes(true);
    // Extending the selection with Shift needs multiple selection.
    List->SetMultiSelect(true);
    PumpUntilIdle();
    std::vector<Integer> changes;
    List->OnChange = [&](TObject*, TListItem* it) { changes.push_back(it ? it->Index() : -1); };
    const TPoint second = Screen(List->Items()->Item(2)->DisplayRect(drLabel));
    Click(second.X, second.Y);
    EXPECT_EQ(List->Selected(), List->Items()->Item(2));
    KeyDown(VK_DOWN);
    KeyUp(VK_DOWN);
    EXPECT_EQ(List->Selected(), List->Items()->Item(3));
    EXPECT_FALSE(List->Items()->Item(2)->Selected());
    // Shift is held while Down moves from item 3 to item 4, so both stay selected; the plain Down
    // before it had dropped item 2.
    KeyDown(VK_SHIFT);
    KeyDown(VK_DOWN);
    KeyUp(VK_DOWN);
    KeyUp(VK_SHIFT);
    EXPECT_TRUE(List->Items()->Item(3)->Selected());
    EXPECT_TRUE(List->Items()->Item(4)->Selected());

    const TRect icon = List->Items()->Item(1)->DisplayRect(drIcon);
    // The check box is left of the icon, so the point is taken 8 pixels before the icon's left
    // edge.
    const TPoint box = List->ClientToScreen(TPoint{icon.Left - 8, icon.Top + icon.Height() / 2});
    Click(box.X, box.Y);
    EXPECT_TRUE(List->Items()->Item(1)->Checked());
    // Space acts on item 4, which shows that clicking the box of item 1 did not move the keyboard
    // focus there.
    KeyDown(VK_SPACE);
    KeyUp(VK_SPACE);
    EXPECT_TRUE(List->Items()->Item(4)->Checked());
    EXPECT_FALSE(changes.empty());
}

TEST_F(ListFixture, ListStyleScrollsByColumns) {
    MakeList(vsList, 40);
    const HWND h = List->Handle();
    SCROLLINFO v = Bar(h, SB_VERT);
    // Items run down a column and then on to the next one, so there is nothing to scroll
    // vertically.
    EXPECT_EQ(v.nMax, 0);
    const TRect a = List->Items()->Item(0)->DisplayRect(drBounds);
    const Integer rows = List->ClientHeight() / a.Height();
    // The second column starts with item "rows".
    EXPECT_EQ(List->Items()->Item(rows)->DisplayRect(drBounds).Top, 0);
    const Integer colW = List->Items()->Item(rows)->DisplayRect(drBounds).Left;
    EXPECT_GT(colW, 0);
    SCROLLINFO hs = Bar(h, SB_HORZ);
    // The range counts columns, rounded up, and ends at the last index: with 9 rows, (40 + 8) / 9
    // = 5 columns, so nMax is 4.
    EXPECT_EQ(hs.nMax, (40 + rows - 1) / rows - 1);
    EXPECT_EQ(static_cast<Integer>(hs.nPage), List->ClientWidth() / colW);
    SendMessage(h, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(Bar(h, SB_HORZ).nPos, 1);
    // One step to the right moves a whole column, so the second column now starts at the left
    // edge.
    EXPECT_EQ(List->Items()->Item(rows)->DisplayRect(drBounds).Left, 0);
}

TEST_F(ListFixture, IconStylesWrapCellsAndScrollByPixels) {
    for (TViewStyle style : {vsIcon, vsSmallIcon}) {
        MakeList(style, 60);
        const TRect a = List->Items()->Item(0)->DisplayRect(drBounds);
        const TRect b = List->Items()->Item(1)->DisplayRect(drBounds);
        EXPECT_EQ(a.Top, b.Top) << style;
        EXPECT_GT(b.Left, a.Left) << style;
        SCROLLINFO v = Bar(List->Handle(), SB_VERT);
        // Here the range is measured in pixels, and 60 items are enough to make it taller than the
        // client area.
        EXPECT_GT(v.nMax, List->ClientHeight()) << style;
        EXPECT_EQ(static_cast<Integer>(v.nPage), List->ClientHeight()) << style;
        SendMessage(List->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
        // A thumb position of 7 shifts the items by exactly 7 pixels, with no rounding to a row of
        // cells.
        EXPECT_EQ(List->Items()->Item(0)->DisplayRect(drBounds).Top, a.Top - 7) << style;
        // The list is deleted so that the next style starts on an empty form.
        delete List;
    }
}

TEST_F(ListFixture, ShowColumnHeadersOffAndOnMakesANewHeader) {
    MakeList(vsReport, 3);
    HWND first = List->HeaderHandle();
    ASSERT_TRUE(first);
    List->SetShowColumnHeaders(false);
    PumpUntilIdle();
    EXPECT_EQ(List->HeaderHandle(), nullptr);
    // The old header window has to be destroyed and not merely hidden, so a handle fetched earlier
    // is no longer valid.
    EXPECT_FALSE(IsWindow(first));
    List->SetShowColumnHeaders(true);
    PumpUntilIdle();
    ASSERT_TRUE(List->HeaderHandle());
    // The new header is filled from the list's columns, which outlive the window, and the items
    // are untouched.
    EXPECT_EQ(SendMessage(List->HeaderHandle(), HDM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(List->Items()->Count(), 3);
    EXPECT_EQ(SendMessage(List->Handle(), LVM_GETITEMCOUNT, 0, 0), 3);
}

TEST_F(ListFixture, ImageListHandlesAreCheckedAndDraw) {
    TImageList images(16, 16);
    auto b = std::make_unique<TBitmap>();
    b->SetSize(16, 16);
    b->Canvas()->Brush()->SetColor(RGB(0, 0, 255));
    b->Canvas()->FillRect({0, 0, 16, 16});
    images.Add(b.get(), nullptr);
    HIMAGELIST h = images.Handle();
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(h, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(ImageList_GetImageCount(h), 1);
    // An arbitrary number is no image list handle. The call has to fail instead of treating it as
    // an address.
    EXPECT_FALSE(ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(0x12345), &cx, &cy));
    MakeList(vsReport, 2);
    List->SetSmallImages(&images);
    List->Items()->Item(0)->SetImageIndex(0);
    List->Repaint();
    const TRect icon = List->Items()->Item(0)->DisplayRect(drIcon);
    EXPECT_EQ(icon.Width(), 16);
    // Half of the 16 pixel width puts the point in the middle of the image.
    const TPoint p = List->ClientToScreen(TPoint{icon.Left + 8, icon.Top + icon.Height() / 2});
    EXPECT_EQ(SnapshotScreen().Rgb(p.X, p.Y), 0x0000FFu);
    // The image list is a local object and ends before the fixture's form does, so the view lets
    // go of it first.
    List->SetSmallImages(nullptr);
}

} // namespace
} // namespace kx::test
