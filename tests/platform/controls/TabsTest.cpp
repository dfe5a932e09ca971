/*
 * Checks a tab control and a page control: where tabs and pages lie, how selection moves and which
 * events it raises, how a row scrolls and what is painted. Expected sizes are not fixed numbers.
 * Measure asks the control's font for the text size, and the tests add layout constants such as
 * kTabPadX, so Put sets a known font first. Results are read through window messages as well as
 * methods, and the two have to agree. Mouse input needs screen points, which At and Centre make
 * from client coordinates. Pages builds on the Tabs fixture and adds three sheets.
 */
#include "ControlsTestSupport.h"

#include "platform/controls/ComCtrlsTabs.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

namespace kx::test {
namespace {

class Tabs : public ControlsFixture {
protected:
    TForm* Form = nullptr;
    void SetUp() override {
        ControlsFixture::SetUp();
        Form = NewForm({0, 0, 500, 400});
    }
    // Font and parent are set before the bounds, and the message queue is drained before
    // returning, so callers can read the layout at once. The negative font height asks for a
    // character height of 11 pixels rather than a cell height.
    template <class T>
    T* Put(T* c, TRect r) {
        c->Font()->SetName("DejaVu Sans");
        c->Font()->SetHeight(-11);
        c->SetParent(Form);
        c->SetBoundsRect(r);
        PumpUntilIdle();
        return c;
    }
    // The captions go in before Put sets the font, so the widths read later also show that the
    // font applies to tabs that were already there.
    TTabControl* NewTabs(TRect r, std::initializer_list<const char*> captions) {
        auto* tc = new TTabControl(Form);
        for (const char* c : captions) tc->Tabs()->Add(c);
        return Put(tc, r);
    }
    // The text measures of the control's font, taken apart from the control.
    static SIZE Measure(TControl* c, const char* text) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, c->Font()->Handle());
        SIZE sz{};
        GetTextExtentPoint32(dc, text, -1, &sz);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        // The control's font has to be out of the device context before the context is deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        // The height is the font's line height and not the extent of the text, so it is the same
        // for any caption.
        return {sz.cx, tm.tmHeight};
    }
    // The rectangle is in client coordinates. A refused message is recorded as a failure, and the
    // test goes on with an empty rectangle.
    static RECT ItemRect(TWinControl* c, int i) {
        RECT r{};
        EXPECT_TRUE(SendMessage(c->Handle(), TCM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    // Screen point of a client point of c.
    static TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
    // Uses the layout of the moment, so the point has to be asked for again after tabs have moved
    // or changed size.
    static TPoint Centre(TWinControl* c, int i) {
        RECT r = ItemRect(c, i);
        return At(c, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};

TEST_F(Tabs, CaptionSizedTabsInOneRowOnTop) {
    auto* tc = NewTabs({10, 10, 310, 210}, {"One", "Two", "Three"});
    const int th = Measure(tc, "X").cy + 2 * kTabPadY;
    // The tabs stand edge to edge: x starts at the margin and grows by each width, with no gap
    // added.
    int x = kTabMargin;
    for (int i = 0; i < 3; ++i) {
        const int w = Measure(tc, tc->Tabs()->Strings(i).c_str()).cx + 2 * kTabPadX;
        EXPECT_EQ(ItemRect(tc, i), RECT(x, kTabMargin, x + w, kTabMargin + th)) << i;
        x += w;
    }
    EXPECT_EQ(tc->RowCount(), 1);
    // The control runs from 10 to 310 and from 10 to 210, so its own client area is 300 by 200,
    // and the page is what remains inside the frame below the tabs.
    EXPECT_EQ(tc->DisplayRect(), TRect(kFrameInset, kTabMargin + th + kFrameInset, 300 - kFrameInset, 200 - kFrameInset));
    EXPECT_EQ(tc->TabIndex(), 0); // the first tab comes selected
    // The page area and the control rectangle convert both ways.
    RECT r = tc->DisplayRect();
    // TRUE asks for the control rectangle that belongs to a page area, so the page area just read
    // must give back the whole 300 by 200.
    SendMessage(tc->Handle(), TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r, RECT(0, 0, 300, 200));
}

// Each caption's width is measured once and kept: a caption written again
// and a new font are measured afresh, whatever was asked before.
TEST_F(Tabs, TabsFollowANewCaptionAndANewFont) {
    auto* tc = NewTabs({10, 10, 410, 210}, {"One", "Two", "Three"});
    // Asks the control, while measured works the widths out anew from the present captions and
    // font. A stale width kept in the control would make the two differ.
    auto widths = [&] {
        std::vector<int> w;
        for (int i = 0; i < 3; ++i) w.push_back(ItemRect(tc, i).Right - ItemRect(tc, i).Left);
        return w;
    };
    auto measured = [&] {
        std::vector<int> w;
        for (int i = 0; i < 3; ++i) w.push_back(Measure(tc, tc->Tabs()->Strings(i).c_str()).cx + 2 * kTabPadX);
        return w;
    };
    EXPECT_EQ(widths(), measured());
    tc->Tabs()->SetStrings(1, "A much longer caption");
    // Nothing is pumped after the caption is written, so the new width has to be there at the next
    // question.
    EXPECT_EQ(widths(), measured());
    EXPECT_GT(widths()[1], widths()[0] * 3);
    tc->Font()->SetHeight(-20);
    PumpUntilIdle();
    EXPECT_EQ(widths(), measured());
    // This change arrives as a message instead of through Tabs, so the expected width is measured
    // from "W" itself and not from the string list.
    TCITEM ti{};
    ti.mask = TCIF_TEXT;
    ti.pszText = const_cast<char*>("W");
    SendMessage(tc->Handle(), TCM_SETITEM, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(widths()[0], Measure(tc, "W").cx + 2 * kTabPadX);
}

TEST_F(Tabs, ExactRectanglesForEachPositionAndStyle) {
    // 11-pixel DejaVu Sans: "Ab" and the line height measured once, the
    // rectangles written out from the layout rules.
    struct Case {
        TTabPosition Pos;
        TTabStyle Style;
    };
    const Case cases[] = {{tpTop, tsTabs},       {tpBottom, tsTabs},       {tpLeft, tsTabs},
                          {tpRight, tsTabs},     {tpTop, tsButtons},       {tpBottom, tsButtons},
                          {tpLeft, tsFlatButtons}, {tpRight, tsFlatButtons}};
    for (const Case& c : cases) {
        auto* tc = new TTabControl(Form);
        tc->Tabs()->Add("Ab");
        tc->Tabs()->Add("Ab");
        tc->SetTabPosition(c.Pos);
        tc->SetStyle(c.Style);
        Put(tc, {0, 0, 200, 150});
        const SIZE m = Measure(tc, "Ab");
        // len runs along the strip and th across it, so a tab at the left or right is th wide and
        // len tall.
        const int len = m.cx + 2 * kTabPadX, th = m.cy + 2 * kTabPadY;
        const bool buttons = c.Style != tsTabs;
        // Buttons start right at the edge with a gap between them and no page frame. Tabs have a
        // margin and a frame but no gap.
        const int margin = buttons ? 0 : kTabMargin, gap = buttons ? kButtonGap : 0;
        const int strip = buttons ? th + kButtonGap : kTabMargin + th;
        const int inset = buttons ? 0 : kFrameInset;
        // The page starts as the whole 200 by 150 control less the inset. The switch then moves in
        // just the side where the tabs are, by the depth of the strip.
        RECT first{}, second{}, page{inset, inset, 200 - inset, 150 - inset};
        switch (c.Pos) {
        case tpTop:
            first = {margin, margin, margin + len, margin + th};
            page.Top += strip;
            break;
        case tpBottom:
            first = {margin, 150 - margin - th, margin + len, 150 - margin};
            page.Bottom -= strip;
            break;
        case tpLeft:
            first = {margin, margin, margin + th, margin + len};
            page.Left += strip;
            break;
        case tpRight:
            first = {200 - margin - th, margin, 200 - margin, margin + len};
            page.Right -= strip;
            break;
        }
        // The second tab has the same caption, so it is the first one moved along the strip by its
        // length and the gap.
        second = first;
        if (c.Pos == tpLeft || c.Pos == tpRight) OffsetRect(second, 0, len + gap);
        else OffsetRect(second, len + gap, 0);
        SCOPED_TRACE(testing::Message() << "position " << c.Pos << " style " << c.Style);
        EXPECT_EQ(ItemRect(tc, 0), first);
        EXPECT_EQ(ItemRect(tc, 1), second);
        EXPECT_EQ(tc->DisplayRect(), TRect(page));
        // The page lies clear of every tab.
        RECT overlap{};
        EXPECT_FALSE(IntersectRect(overlap, page, first));
        // All the cases use the same place on the form, so the control goes before the next one is
        // made.
        delete tc;
    }
}

TEST_F(Tabs, MultiLineRowsPutTheSelectedRowNextToThePage) {
    auto* tc = NewTabs({0, 0, 120, 200}, {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"});
    tc->SetMultiLine(true);
    PumpUntilIdle();
    const int th = Measure(tc, "X").cy + 2 * kTabPadY;
    const int rows = tc->RowCount();
    // With a single row there would be no order of rows to check.
    ASSERT_GE(rows, 2);
    // Tab 0's row lies next to the page while tab 0 is selected.
    EXPECT_EQ(ItemRect(tc, 0).Bottom, kTabMargin + rows * th);
    EXPECT_EQ(tc->DisplayRect().Top, kTabMargin + rows * th + kFrameInset);
    // Rows are stretched to the full length.
    int lastInRow0 = 0;
    // The index rises through the loop, so the last match is the rightmost tab in tab 0's row, the
    // one that has to reach the far margin.
    for (int i = 0; i < 5; ++i)
        if (ItemRect(tc, i).Top == ItemRect(tc, 0).Top) lastInRow0 = i;
    EXPECT_EQ(ItemRect(tc, lastInRow0).Right, 120 - kTabMargin);
    // Selecting a tab of the outer row brings that row next to the page.
    tc->SetTabIndexValue(4);
    EXPECT_EQ(ItemRect(tc, 4).Bottom, kTabMargin + rows * th);
    // The row of tab 0 has given up its place and now ends higher up.
    EXPECT_LT(ItemRect(tc, 0).Bottom, kTabMargin + rows * th);
}

TEST_F(Tabs, FixedSizesAndImageRoom) {
    auto* tc = NewTabs({0, 0, 300, 200}, {"One", "Two"});
    tc->SetTabWidth(80);
    tc->SetTabHeight(30);
    // The second tab starts one fixed width, 80, after the margin and ends at 160 after it.
    EXPECT_EQ(ItemRect(tc, 1), RECT(kTabMargin + 80, kTabMargin, kTabMargin + 160, kTabMargin + 30));
    EXPECT_EQ(tc->DisplayRect().Top, kTabMargin + 30 + kFrameInset);
    // Zero or negative sizes fall back to caption-sized tabs.
    tc->SetTabWidth(-4);
    tc->SetTabHeight(0);
    const int w = Measure(tc, "One").cx + 2 * kTabPadX;
    EXPECT_EQ(ItemRect(tc, 0).Right, kTabMargin + w);
    // With images every tab with an image index keeps room for one.
    TCustomImageList images(16, 20);
    tc->SetImages(&images);
    PumpUntilIdle();
    // The image's width of 16 is added to the caption with a gap, while its height of 20 counts
    // only where it exceeds the line of text.
    EXPECT_EQ(ItemRect(tc, 0).Right - ItemRect(tc, 0).Left, w + 16 + kTabImageGap);
    EXPECT_EQ(ItemRect(tc, 0).Bottom - ItemRect(tc, 0).Top, std::max<int>(20, Measure(tc, "X").cy) + 2 * kTabPadY);
    // The image list is a local object, so it is detached before it goes out of scope.
    tc->SetImages(nullptr);
    // TCM_SETITEMSIZE answers the size in use before.
    const LRESULT old = SendMessage(tc->Handle(), TCM_SETITEMSIZE, 0, MAKELPARAM(50, 25));
    EXPECT_EQ(LOWORD(old), w);
    EXPECT_EQ(ItemRect(tc, 0), RECT(kTabMargin, kTabMargin, kTabMargin + 50, kTabMargin + 25));
}

TEST_F(Tabs, APressSelectsAfterAskingTheParent) {
    auto* tc = NewTabs({10, 10, 310, 210}, {"One", "Two", "Three"});
    std::vector<std::string> log;
    bool allow = true;
    // Runs while the old tab is still selected, so it logs the index being left, and it answers
    // through the reference. OnChange logs the index arrived at: a press on tab 1 gives "changing
    // 0", then "change 1".
    tc->OnChanging = [&](TObject*, bool& a) {
        log.push_back("changing " + std::to_string(tc->TabIndex()));
        a = allow;
    };
    tc->OnChange = [&](TObject*) { log.push_back("change " + std::to_string(tc->TabIndex())); };
    const TPoint p = Centre(tc, 1);
    Move(p.X, p.Y);
    Press();
    // The press alone selects.
    EXPECT_EQ(tc->TabIndex(), 1);
    Release();
    EXPECT_EQ(log, (std::vector<std::string>{"changing 0", "change 1"}));
    EXPECT_TRUE(tc->Focused());

    allow = false;
    log.clear();
    const TPoint q = Centre(tc, 2);
    Click(q.X, q.Y);
    EXPECT_EQ(tc->TabIndex(), 1);
    // A refusal ends the matter after the question: no change event follows and the selection
    // stays.
    EXPECT_EQ(log, std::vector<std::string>{"changing 1"});

    // TCM_SETCURSEL and TabIndex select without asking.
    log.clear();
    tc->SetTabIndexValue(2);
    EXPECT_EQ(tc->TabIndex(), 2);
    EXPECT_TRUE(log.empty());
    // There are three tabs, so 7 is out of range: the message answers -1 and leaves the selection
    // alone.
    EXPECT_EQ(SendMessage(tc->Handle(), TCM_SETCURSEL, 7, 0), -1);
    EXPECT_EQ(tc->TabIndex(), 2);

    // Arrow keys move the selection through the same questions.
    allow = true;
    // The control has had the focus since the first press, so the key reaches it. Permission had
    // to be given back first, as OnChanging is asked here too.
    KeyDown(VK_LEFT);
    KeyUp(VK_LEFT);
    EXPECT_EQ(tc->TabIndex(), 1);
}

TEST_F(Tabs, RecreatedWindowKeepsTabsAndSelection) {
    auto* tc = NewTabs({0, 0, 300, 200}, {"One", "Two", "Three"});
    tc->SetTabIndexValue(2);
    tc->SetStyle(tsButtons); // recreates the window
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(tc->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(tc->TabIndex(), 2);
    char buf[16] = {};
    TCITEM ti;
    ti.mask = TCIF_TEXT;
    ti.pszText = buf;
    ti.cchTextMax = sizeof buf;
    ASSERT_TRUE(SendMessage(tc->Handle(), TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_STREQ(buf, "Two");
    tc->Tabs()->Delete(0);
    // The selection stays with the tab and not with the number: "Three" was at 2 and moves to 1
    // when the tab before it goes.
    EXPECT_EQ(tc->TabIndex(), 1);
    tc->Tabs()->SetStrings(0, "Zwei");
    ti.mask = TCIF_TEXT;
    // Both the A and the W message fill the same char buffer here, so the text can be compared in
    // the same way.
    ASSERT_TRUE(SendMessage(tc->Handle(), TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_STREQ(buf, "Zwei");
}

TEST_F(Tabs, ARowThatDoesNotFitScrollsThroughItsUpDown) {
    auto* tc = NewTabs({0, 0, 160, 120}, {"First", "Second", "Third", "Fourth", "Fifth"});
    HWND scroller = FindWindowEx(tc->Handle(), nullptr, UPDOWN_CLASS, nullptr);
    ASSERT_NE(scroller, nullptr);
    const int th = Measure(tc, "X").cy + 2 * kTabPadY;
    RECT sr{};
    GetWindowRect(scroller, &sr);
    const TPoint tl = tc->ScreenToClient(Point(sr.Left, sr.Top));
    // The scroller is two line heights wide, one for each half, and ends flush with the control's
    // right edge at 160.
    EXPECT_EQ(tl, Point(160 - 2 * th, kTabMargin));
    EXPECT_EQ(sr.Right - sr.Left, 2 * th);

    const int w0 = ItemRect(tc, 0).Right - ItemRect(tc, 0).Left;
    // A click on the scroller's right half brings the second tab to the front.
    Click(sr.Right - 3, sr.Top + th / 2);
    EXPECT_EQ(ItemRect(tc, 1).Left, kTabMargin);
    EXPECT_EQ(ItemRect(tc, 0).Right, kTabMargin);
    EXPECT_EQ(ItemRect(tc, 0).Left, kTabMargin - w0);
    // The position counts tabs, not pixels: 1 means that one tab has been pushed out to the left
    // and tab 1 stands at the margin.
    EXPECT_EQ(SendMessage(scroller, UDM_GETPOS32, 0, 0), 1);

    // WM_HSCROLL SB_THUMBPOSITION from outside scrolls too, and the
    // scroller follows.
    SendMessage(tc->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
    EXPECT_EQ(ItemRect(tc, 3).Left, kTabMargin);
    EXPECT_EQ(SendMessage(scroller, UDM_GETPOS32, 0, 0), 3);
    // Past the end it stops where the last tab shows whole.
    SendMessage(tc->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0);
    // Position 40 is far past the five tabs. The row stops early enough for the last tab to end
    // before the scroller.
    EXPECT_LE(ItemRect(tc, 4).Right, 160 - 2 * th);

    // Destroyed from outside, it comes back with the next layout.
    DestroyWindow(scroller);
    EXPECT_EQ(FindWindowEx(tc->Handle(), nullptr, UPDOWN_CLASS, nullptr), nullptr);
    // Room for every tab takes it away and scrolls back.
    tc->SetWidth(480);
    PumpUntilIdle();
    EXPECT_EQ(FindWindowEx(tc->Handle(), nullptr, UPDOWN_CLASS, nullptr), nullptr);
    EXPECT_EQ(ItemRect(tc, 0).Left, kTabMargin);
    // At 480 all the tabs fitted, so nothing had to replace the destroyed scroller. Back at 160 a
    // new one is needed.
    tc->SetWidth(160);
    PumpUntilIdle();
    EXPECT_NE(FindWindowEx(tc->Handle(), nullptr, UPDOWN_CLASS, nullptr), nullptr);
    // Multi-line rows never scroll.
    tc->SetMultiLine(true);
    PumpUntilIdle();
    EXPECT_EQ(FindWindowEx(tc->Handle(), nullptr, UPDOWN_CLASS, nullptr), nullptr);
}

TEST_F(Tabs, SelectingAHiddenTabScrollsItIntoView) {
    auto* tc = NewTabs({0, 0, 160, 120}, {"First", "Second", "Third", "Fourth", "Fifth"});
    tc->SetTabIndexValue(4);
    const RECT sr = [&] {
        RECT r{};
        GetWindowRect(FindWindowEx(tc->Handle(), nullptr, UPDOWN_CLASS, nullptr), &r);
        return r;
    }();
    const TPoint tl = tc->ScreenToClient(Point(sr.Left, sr.Top));
    EXPECT_GT(ItemRect(tc, 4).Left, 0);
    // The scroller covers the right end of the row, so a tab in full view has to end at its left
    // edge, not at the control's.
    EXPECT_LE(ItemRect(tc, 4).Right, tl.X);
}

TEST_F(Tabs, SelectedTabCoversTheFrameAndHotTabsLightUp) {
    auto* tc = NewTabs({10, 10, 310, 210}, {"One", "Two"});
    tc->SetHotTrack(true);
    PumpUntilIdle();
    const int frameTop = tc->DisplayRect().Top - kFrameInset;
    const RECT t0 = ItemRect(tc, 0), t1 = ItemRect(tc, 1);
    // Takes a new snapshot with each call, so it shows the state of the screen at that moment.
    auto screen = [&](int x, int y) {
        const TPoint p = At(tc, x, y);
        return SnapshotScreen().ColorAt(p.X, p.Y);
    };
    const COLORREF face = ColorToRGB(clBtnFace);
    // The page frame's highlighted top edge runs under the unselected tab
    // and not under the selected one.
    EXPECT_EQ(screen((t0.Left + t0.Right) / 2, frameTop + 1), face);
    EXPECT_EQ(screen((t1.Left + t1.Right) / 2, frameTop + 1), ColorToRGB(clBtnHighlight));
    // Reads the whole rectangle from one snapshot. The tests ask for more than zero and not for a
    // number, as the count of coloured pixels depends on how the font is drawn.
    auto countHot = [&](const RECT& r) {
        TSnapshot s = SnapshotScreen();
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                const TPoint p = At(tc, x, y);
                if (s.ColorAt(p.X, p.Y) == GetSysColor(COLOR_HOTLIGHT)) ++n;
            }
        return n;
    };
    EXPECT_EQ(countHot(t1), 0);
    const TPoint c1 = Centre(tc, 1);
    Move(c1.X, c1.Y);
    EXPECT_GT(countHot(t1), 0);
    // Leaving the control puts it out.
    Move(400, 300);
    // The pointer is now at 400, 300, past the control's corner at 310, 210 but within the form's
    // 500 by 400.
    EXPECT_EQ(countHot(t1), 0);
}

// ---------------------------------------------------------------------------
// Page control

class Pages : public Tabs {
protected:
    TPageControl* PC = nullptr;
    // The form owns the sheets, and the page control only shows them. Entries are not cleared on
    // deletion, so a test must not use an entry after deleting its sheet.
    TTabSheet* Sheet[3] = {};
    void SetUp() override {
        Tabs::SetUp();
        PC = new TPageControl(Form);
        const char* names[] = {"Alpha", "Beta", "Gamma"};
        for (int i = 0; i < 3; ++i) {
            Sheet[i] = new TTabSheet(Form);
            Sheet[i]->SetCaption(names[i]);
            Sheet[i]->SetPageControl(PC);
        }
        Put(PC, {10, 10, 310, 210});
    }
};

TEST_F(Pages, PagesFillTheDisplayRectAndOneShows) {
    EXPECT_EQ(PC->PageCount(), 3);
    EXPECT_EQ(PC->Pages(1), Sheet[1]);
    EXPECT_EQ(PC->ActivePage(), Sheet[0]);
    EXPECT_EQ(Sheet[0]->BoundsRect(), PC->DisplayRect());
    EXPECT_TRUE(Sheet[0]->Visible());
    EXPECT_FALSE(Sheet[1]->Visible());
    EXPECT_EQ(SendMessage(PC->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
    // The tab image is the page's.
    Sheet[2]->SetImageIndex(5);
    TCITEM ti;
    ti.mask = TCIF_IMAGE;
    SendMessage(PC->Handle(), TCM_GETITEM, 2, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(ti.iImage, 5);
}

TEST_F(Pages, TabIndexCountsVisibleTabsOnly) {
    std::vector<std::string> log;
    PC->OnChange = [&](TObject*) { log.push_back("change " + std::string(PC->ActivePage()->Caption())); };
    // From here the two ways of counting part: with Beta's tab hidden, Gamma is tab 1 but still
    // page 2, and Beta has tab index -1.
    Sheet[1]->SetTabVisible(false);
    EXPECT_EQ(SendMessage(PC->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(Sheet[1]->TabIndex(), -1);
    EXPECT_EQ(Sheet[2]->TabIndex(), 1);
    EXPECT_EQ(Sheet[2]->PageIndex(), 2);
    // The second visible tab is the third page.
    const TPoint p = Centre(PC, 1);
    Click(p.X, p.Y);
    EXPECT_EQ(PC->ActivePage(), Sheet[2]);
    EXPECT_EQ(PC->TabIndex(), 1);
    EXPECT_EQ(PC->ActivePageIndex(), 2);
    EXPECT_TRUE(Sheet[2]->Visible());
    EXPECT_FALSE(Sheet[0]->Visible());
    EXPECT_EQ(log, std::vector<std::string>{"change Gamma"});
    // ActivePage selects its tab without the events.
    PC->SetActivePage(Sheet[0]);
    EXPECT_EQ(PC->TabIndex(), 0);
    // The log still holds the single entry from the click.
    EXPECT_EQ(log.size(), 1u);
    // A page whose tab is hidden can be active; no tab is selected then.
    PC->SetActivePage(Sheet[1]);
    EXPECT_EQ(PC->ActivePage(), Sheet[1]);
    EXPECT_EQ(PC->TabIndex(), -1);
    // Its tab coming back shows it in page order.
    Sheet[1]->SetTabVisible(true);
    EXPECT_EQ(Sheet[1]->TabIndex(), 1);
    char buf[16] = {};
    TCITEM ti;
    ti.mask = TCIF_TEXT;
    ti.pszText = buf;
    ti.cchTextMax = sizeof buf;
    SendMessage(PC->Handle(), TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(buf, "Beta");
}

TEST_F(Pages, RefusedChangeKeepsThePageAndCaptionsFollow) {
    PC->OnChanging = [](TObject*, bool& allow) { allow = false; };
    const TPoint p = Centre(PC, 2);
    Click(p.X, p.Y);
    EXPECT_EQ(PC->ActivePage(), Sheet[0]);
    EXPECT_EQ(PC->TabIndex(), 0);
    PC->OnChanging = nullptr;

    const int before = ItemRect(PC, 1).Right - ItemRect(PC, 1).Left;
    Sheet[1]->SetCaption("A much longer caption");
    EXPECT_GT(ItemRect(PC, 1).Right - ItemRect(PC, 1).Left, before);
}

TEST_F(Pages, FreeingPagesMovesTheActivePageOn) {
    delete Sheet[0];
    EXPECT_EQ(PC->PageCount(), 2);
    EXPECT_EQ(PC->ActivePage(), Sheet[1]);
    EXPECT_EQ(SendMessage(PC->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
    // The search wraps round at both ends: forward from the last page, Gamma, comes to Beta, and
    // backward from Beta comes to Gamma.
    EXPECT_EQ(PC->FindNextPage(Sheet[2], true, true), Sheet[1]);
    EXPECT_EQ(PC->FindNextPage(Sheet[1], false, true), Sheet[2]);
    PC->SelectNextPage(true);
    EXPECT_EQ(PC->ActivePage(), Sheet[2]);
    // The control going first leaves pages owned elsewhere working.
    delete PC;
    // The sheets belong to the form, so they outlive the page control and must no longer point to
    // it.
    EXPECT_EQ(Sheet[1]->PageControl(), nullptr);
    EXPECT_EQ(Sheet[1]->TabIndex(), -1);
}

TEST_F(Pages, CtrlTabCyclesThePages) {
    // Keys go to the focused window, so the page control needs the focus before Ctrl+Tab can move
    // it from Alpha to Beta.
    PC->SetFocus();
    PumpUntilIdle();
    KeyDown(VK_CONTROL);
    KeyDown(VK_TAB);
    KeyUp(VK_TAB);
    KeyUp(VK_CONTROL);
    EXPECT_EQ(PC->ActivePage(), Sheet[1]);
}

} // namespace
} // namespace kx::test
