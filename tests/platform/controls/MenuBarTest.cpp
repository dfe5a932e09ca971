// The system's menu bar of a plain form and the system's pop-up menus,
// driven as a user drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/controls/Menus.h"
#include "platform/win/Windows.h"

namespace kx {
namespace {

using test::ControlsFixture;

// The width of a caption in the menu font, "&" prefixes taken out, as an
// independent measure of what the bar and the pop-ups lay out.
Integer MenuTextWidth(const String& text) {
    NONCLIENTMETRICS m;
    // The call reads cbSize to learn which layout of the structure it may fill, so it must be set
    // first.
    m.cbSize = sizeof m;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    // A memory DC made from null matches the screen, so the text is measured at screen resolution
    // without a window.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirect(&m.lfMenuFont);
    HGDIOBJ old = SelectObject(dc, font);
    String plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // An "&" is skipped and the character after it kept, so "Save &As..." becomes "Save As..."
        // and "&&" becomes one "&". A lone "&" at the very end has nothing after it and stays.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    SIZE size{};
    GetTextExtentPoint32(dc, plain.c_str(), static_cast<int>(plain.size()), &size);
    // The old font goes back in first, because a font must not be deleted while it is selected
    // into a DC.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return size.cx;
}

// Counts the open menu levels as the desktop sees them: one window for a drop-down, two with a
// sub-menu beside it. Hidden windows of the class are left out, so a menu that was merely hidden
// counts as closed.
std::vector<HWND> PopupMenuWindows() {
    std::vector<HWND> out;
    EnumWindows([&](HWND h) {
        if (GetClassNameString(h) == kPopupMenuClass && IsWindowVisible(h)) out.push_back(h);
        // TRUE keeps the enumeration going; FALSE would stop it at the first window.
        return TRUE;
    });
    return out;
}

// Gives the item's place in screen coordinates, ready for Click and for reading pixels. Bar items
// need the form's window, while items of a pop-up are asked for with a null window. A failed query
// gives an empty rectangle, and Open relies on that.
TRect ItemRect(HWND hwnd, HMENU menu, UINT pos) {
    RECT r{};
    if (!GetMenuItemRect(hwnd, menu, pos, &r)) return {};
    return r;
}

TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// Shows a form at (100, 100), 400 by 300, with the bar File, Edit, Help. The tests address items
// by position: File holds Open 0, Save 1, a separator 2 and Exit 3; Edit holds Copy 0 and More 1,
// and More holds Deep. Adding or moving an item here shifts the positions and key counts used
// below.
class MenuBar : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        form = new TForm(Application());
        form->SetBounds(100, 100, 400, 300);
        menu = new TMainMenu(form);
        file = Add(menu->Items(), "&File");
        open = Add(file, "&Open", static_cast<TShortCut>(scCtrl | 'O'));
        save = Add(file, "&Save", static_cast<TShortCut>(scCtrl | 'S'));
        Add(file, "-");
        Add(file, "E&xit");
        edit = Add(menu->Items(), "&Edit");
        Add(edit, "&Copy");
        more = Add(edit, "&More");
        deep = Add(more, "&Deep");
        Add(menu->Items(), "&Help");
        form->SetMenu(menu);
        form->Show();
        // Pending messages are worked off here so that the bar is laid out and painted before a
        // test reads rectangles or pixels.
        PumpUntilIdle();
    }

    // Parents such as File get the same recording handler as the leaves, so a menu that ran a
    // click on merely opening would leave an entry in clicked. The items are owned by the form,
    // and parent->Add places them in the menu tree.
    TMenuItem* Add(TMenuItem* parent, const char* caption, TShortCut shortCut = scNone) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        item->SetShortCut(shortCut);
        // Both this and item are captured by value, so each handler records its own item. The
        // vector keeps order and repeats, which lets a test detect a second run.
        item->OnClick = [this, item](TObject*) { clicked.push_back(item); };
        parent->Add(item);
        return item;
    }

    HWND Wnd() const { return form->Handle(); }
    HMENU Bar() const { return GetMenu(Wnd()); }
    // Gives the drop-down at a bar position: 0 for File, 1 for Edit. Help has no children, so
    // position 2 has no drop-down.
    HMENU Sub(int pos) const { return GetSubMenu(Bar(), pos); }
    TRect BarItem(UINT pos) const { return ItemRect(Wnd(), Bar(), pos); }
    // The items of a pop-up have a rectangle only while it is on screen, so a first item with a
    // non-empty one means the menu is open.
    bool Open(HMENU m) const { return !ItemRect(nullptr, m, 0).IsEmpty(); }
    // Takes a new snapshot on each call, so the colour reflects the input sent just before. The
    // point is in screen coordinates.
    COLORREF At(TPoint p) const { return SnapshotScreen().ColorAt(p.X, p.Y); }

    TForm* form = nullptr;
    TMainMenu* menu = nullptr;
    TMenuItem *file = nullptr, *open = nullptr, *save = nullptr, *edit = nullptr, *more = nullptr, *deep = nullptr;
    std::vector<TMenuItem*> clicked;
};

TEST_F(MenuBar, TheBarTakesOneRowBeneathTheCaptionAndItsItemsStandSideBySide) {
    ASSERT_TRUE(Bar());
    EXPECT_EQ(GetMenuItemCount(Bar()), 3);
    // Frame 4, caption 19, one bar row of SM_CYMENU: the client starts beneath.
    POINT origin{0, 0};
    ClientToScreen(Wnd(), &origin);
    EXPECT_EQ(TPoint(origin), TPoint(104, 100 + 4 + 19 + 19));
    // AdjustWindowRect, told by TRUE that there is a menu, adds the frame, the caption and one bar
    // row to the client size. The sum must come back to the height of 300 given to SetBounds,
    // which ties its arithmetic to the real layout.
    RECT wr{0, 0, form->ClientWidth(), form->ClientHeight()};
    AdjustWindowRect(&wr, static_cast<DWORD>(GetWindowLongPtr(Wnd(), GWL_STYLE)), TRUE);
    EXPECT_EQ(wr.Bottom - wr.Top, 300);

    // The first item starts at the form's left edge 100 plus the frame of 4.
    Integer x = 104;
    const char* captions[] = {"&File", "&Edit", "&Help"};
    for (UINT i = 0; i < 3; ++i) {
        SCOPED_TRACE(captions[i]);
        // Each item is its text plus 12 pixels, and the next begins where it ends. With a text
        // width of 20 the first item would span 104 to 136 and the second start at 136. The top,
        // 123, is 100 + 4 + 19.
        Integer w = MenuTextWidth(captions[i]) + 12;
        EXPECT_EQ(BarItem(i), Bounds(x, 123, w, 19));
        x += w;
    }
    // The bar is in the menu colour, nothing highlighted yet.
    EXPECT_EQ(At({BarItem(0).Left + 1, BarItem(0).Top + 1}), GetSysColor(COLOR_MENU));
    // After the loop x is the right edge of Help, so this point lies on the empty rest of the bar;
    // 130 falls inside the row from 123 to 142.
    EXPECT_EQ(At({x + 20, 130}), GetSysColor(COLOR_MENU));
    // WM_NCHITTEST carries its point in screen coordinates in the second parameter.
    EXPECT_EQ(SendMessage(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(BarItem(1).Left + 2, 130)), HTMENU);
    EXPECT_TRUE(PopupMenuWindows().empty());
}

TEST_F(MenuBar, NoMenuNoBarAndTakingTheMenuAwayGivesTheRoomBack) {
    form->SetMenu(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(GetMenu(Wnd()), nullptr);
    POINT origin{0, 0};
    ClientToScreen(Wnd(), &origin);
    EXPECT_EQ(origin.Y, 100 + 4 + 19);
    form->SetMenu(menu);
    // ClientToScreen converts in place and origin still holds the earlier screen point, so it is
    // set back to zero first. There is no pumping before the check: the client area must have
    // moved from 123 down to 142 as soon as SetMenu returns.
    ClientToScreen(Wnd(), &(origin = POINT{0, 0}));
    EXPECT_EQ(origin.Y, 100 + 4 + 19 + 19);
}

TEST_F(MenuBar, AChangedCaptionLaysTheBarOutAgain) {
    file->SetCaption("&Document");
    PumpUntilIdle();
    // The width leaves out the "&", while the menu's own string below keeps it, since the
    // accelerator is read from there.
    EXPECT_EQ(BarItem(0).Width(), MenuTextWidth("&Document") + 12);
    EXPECT_EQ(GetMenuString(Bar(), 0, MF_BYPOSITION), "&Document");
}

TEST_F(MenuBar, AClickOpensTheDropDownAndTheHighlightFollowsThePointerAlongTheBar) {
    Click(Centre(BarItem(0)).X, Centre(BarItem(0)).Y);
    ASSERT_EQ(PopupMenuWindows().size(), 1u);
    // The first item is expected 3 pixels right of and below the bar item's lower left corner.
    // Those 3 pixels are the pop-up's edge, which also enters the width sum in the pop-up tests.
    EXPECT_TRUE(Open(Sub(0)));
    // Opened below its bar item, the item highlighted in the system colours.
    EXPECT_EQ(ItemRect(nullptr, Sub(0), 0).TopLeft(), TPoint(BarItem(0).Left + 3, BarItem(0).Bottom + 3));
    EXPECT_EQ(At({BarItem(0).Left + 1, BarItem(0).Top + 1}), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(At({BarItem(1).Left + 1, BarItem(1).Top + 1}), GetSysColor(COLOR_MENU));

    // A move without a click is enough once a drop-down is open. The window count stays at one
    // because File's menu closes as Edit's opens.
    Move(Centre(BarItem(1)).X, Centre(BarItem(1)).Y);
    EXPECT_FALSE(Open(Sub(0)));
    EXPECT_TRUE(Open(Sub(1)));
    EXPECT_EQ(PopupMenuWindows().size(), 1u);
    EXPECT_EQ(At({BarItem(0).Left + 1, BarItem(0).Top + 1}), GetSysColor(COLOR_MENU));
    EXPECT_EQ(At({BarItem(1).Left + 1, BarItem(1).Top + 1}), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(clicked.empty());
}

TEST_F(MenuBar, ClickingAnItemRunsItsOnClickOnceAndClosesTheMenu) {
    Click(Centre(BarItem(0)).X, Centre(BarItem(0)).Y);
    // Position 1 is Save. The rectangle has to be fetched while the drop-down is open, and the
    // assertion stops the test before an empty one turns into a click at (0, 0).
    TRect saveRect = ItemRect(nullptr, Sub(0), 1);
    ASSERT_FALSE(saveRect.IsEmpty());
    Click(Centre(saveRect).X, Centre(saveRect).Y);
    // Comparing the whole vector covers both the right item and the single run.
    EXPECT_EQ(clicked, std::vector<TMenuItem*>{save});
    EXPECT_TRUE(PopupMenuWindows().empty());
    EXPECT_EQ(At({BarItem(0).Left + 1, BarItem(0).Top + 1}), GetSysColor(COLOR_MENU));
}

TEST_F(MenuBar, AClickOutsideClosesEverythingWithoutACommand) {
    Click(Centre(BarItem(0)).X, Centre(BarItem(0)).Y);
    // The point lies within the form, which spans 100 to 500 by 100 to 400, but away from the bar
    // and the drop-down.
    Click(350, 350);
    EXPECT_TRUE(PopupMenuWindows().empty());
    EXPECT_TRUE(clicked.empty());
    // Started after the first menu has closed, so a failure prints just the messages of the second
    // opening.
    test::TMessageRecorder rec(Wnd());
    Click(Centre(BarItem(0)).X, Centre(BarItem(0)).Y);
    EXPECT_EQ(PopupMenuWindows().size(), 1u) << rec.Dump();
    // A second click on the open item closes it too.
    Click(Centre(BarItem(0)).X, Centre(BarItem(0)).Y);
    EXPECT_TRUE(PopupMenuWindows().empty());
    EXPECT_TRUE(clicked.empty());
}

TEST_F(MenuBar, AltAndTheLetterOpenTheItemWithThatAccelerator) {
    // Alt is still down when E arrives, and that combination is what is matched against the "&E"
    // of Edit.
    KeyDown(VK_MENU);
    KeyDown('E');
    KeyUp('E');
    KeyUp(VK_MENU);
    EXPECT_TRUE(Open(Sub(1)));
    EXPECT_EQ(At({BarItem(1).Left + 1, BarItem(1).Top + 1}), GetSysColor(COLOR_HIGHLIGHT));
    // The first item is selected: Enter runs it.
    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
    // Stops here on a wrong count, because the next line indexes the vector.
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0]->Caption(), "&Copy");
    EXPECT_TRUE(PopupMenuWindows().empty());
}

TEST_F(MenuBar, F10SelectsTheFirstItemAndDownOpensIt) {
    KeyDown(VK_F10);
    KeyUp(VK_F10);
    // F10 alone opens no window, so the highlighted bar item is the one visible sign of menu mode.
    EXPECT_TRUE(PopupMenuWindows().empty());
    EXPECT_EQ(At({BarItem(0).Left + 1, BarItem(0).Top + 1}), GetSysColor(COLOR_HIGHLIGHT));
    KeyDown(VK_DOWN);
    KeyUp(VK_DOWN);
    EXPECT_TRUE(Open(Sub(0)));
    // Down past Open to Save, Enter runs it.
    for (UINT vk : {VK_DOWN, VK_RETURN}) {
        KeyDown(vk);
        KeyUp(vk);
    }
    EXPECT_EQ(clicked, std::vector<TMenuItem*>{save});
}

TEST_F(MenuBar, AltAloneEntersMenuModeAndArrowsMoveAlongTheBarAndIntoSubMenus) {
    // Alt pressed and released with no key in between is what enters menu mode; with a letter in
    // between it opens that letter's item instead.
    KeyDown(VK_MENU);
    KeyUp(VK_MENU);
    EXPECT_EQ(At({BarItem(0).Left + 1, BarItem(0).Top + 1}), GetSysColor(COLOR_HIGHLIGHT));
    // Right moves from File to Edit, and Down opens Edit with Copy selected.
    for (UINT vk : {VK_RIGHT, VK_DOWN}) {
        KeyDown(vk);
        KeyUp(vk);
    }
    EXPECT_TRUE(Open(Sub(1)));
    HMENU moreMenu = GetSubMenu(Sub(1), 1);
    // Down goes from Copy to More, and Right opens the sub-menu of More.
    for (UINT vk : {VK_DOWN, VK_RIGHT}) {
        KeyDown(vk);
        KeyUp(vk);
    }
    EXPECT_TRUE(Open(moreMenu));
    EXPECT_EQ(PopupMenuWindows().size(), 2u);
    // Left closes just the sub-menu and leaves More selected, so Right opens it again with Deep
    // selected and Enter runs Deep. The keys act on the press; no releases are sent here.
    KeyDown(VK_LEFT);
    EXPECT_FALSE(Open(moreMenu));
    KeyDown(VK_RIGHT);
    KeyDown(VK_RETURN);
    EXPECT_EQ(clicked, std::vector<TMenuItem*>{deep});
}

TEST_F(MenuBar, EscapeClosesTheDropDownThenLeavesMenuMode) {
    // Recording starts before the first key so that the message counts below cover the whole menu
    // session.
    test::TMessageRecorder rec(Wnd());
    KeyDown(VK_MENU);
    KeyDown('F');
    KeyUp('F');
    KeyUp(VK_MENU);
    ASSERT_TRUE(Open(Sub(0)));
    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
    EXPECT_FALSE(Open(Sub(0)));
    // After the first Escape the bar item is still highlighted and no WM_EXITMENULOOP has been
    // sent: menu mode goes on without a drop-down.
    EXPECT_EQ(At({BarItem(0).Left + 1, BarItem(0).Top + 1}), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(rec.Count(WM_EXITMENULOOP), 0u);
    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
    EXPECT_EQ(At({BarItem(0).Left + 1, BarItem(0).Top + 1}), GetSysColor(COLOR_MENU));
    // One session with one drop-down gives one of each message, although it took two Escapes to
    // leave.
    EXPECT_EQ(rec.Count(WM_ENTERMENULOOP), 1u);
    EXPECT_EQ(rec.Count(WM_INITMENU), 1u);
    EXPECT_EQ(rec.Count(WM_INITMENUPOPUP), 1u);
    EXPECT_EQ(rec.Count(WM_EXITMENULOOP), 1u);
    EXPECT_TRUE(clicked.empty());
    // Keys reach the form again.
    KeyDown(VK_DOWN);
    // In menu mode Down would open File, as the F10 test does it, so a closed menu here shows that
    // the mode has ended.
    EXPECT_TRUE(PopupMenuWindows().empty());
}

TEST_F(MenuBar, ASubMenuOpensAfterTheHoverDelayOrAtOnceOnAClick) {
    Click(Centre(BarItem(1)).X, Centre(BarItem(1)).Y);
    HMENU moreMenu = GetSubMenu(Sub(1), 1);
    TRect moreRect = ItemRect(nullptr, Sub(1), 1);
    Move(Centre(moreRect).X, Centre(moreRect).Y);
    UINT delay = 0;
    SystemParametersInfo(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
    // The steps below split the delay read from the system; this pins it to 400 so that a changed
    // setting shows up here.
    ASSERT_EQ(delay, 400u);
    // Tests both sides of the limit: after 399 the sub-menu is still closed, and 1 more opens it.
    Advance(delay - 1);
    EXPECT_FALSE(Open(moreMenu));
    Advance(1);
    EXPECT_TRUE(Open(moreMenu));
    // The sub-menu stands at the right of its item.
    EXPECT_EQ(ItemRect(nullptr, moreMenu, 0).Top, moreRect.Top);
    EXPECT_GE(ItemRect(nullptr, moreMenu, 0).Left, moreRect.Right);

    TRect copyRect = ItemRect(nullptr, Sub(1), 0);
    // Moving to Copy closes the sub-menu at once. No time is advanced before the click on More
    // either, so that opening cannot come from the hover delay.
    Move(Centre(copyRect).X, Centre(copyRect).Y);
    EXPECT_FALSE(Open(moreMenu));
    Click(Centre(moreRect).X, Centre(moreRect).Y);
    EXPECT_TRUE(Open(moreMenu));
}

TEST_F(MenuBar, CtrlShortCutsStillRunWithTheBarShown) {
    // Ctrl stays down while S is pressed, which makes the short cut given to Save in SetUp; no
    // menu is opened on the way.
    KeyDown(VK_CONTROL);
    KeyDown('S');
    KeyUp('S');
    KeyUp(VK_CONTROL);
    EXPECT_EQ(clicked, std::vector<TMenuItem*>{save});
}

// ---------------------------------------------------------------------------
// Pop-up menus

class PopupMenus : public ControlsFixture {
protected:
    // Builds a menu straight from system calls, with no TMenuItem behind it. Positions and
    // commands differ: Open is 0 with command 11, Save As 1 with 12, the separator 2, and the
    // greyed Close 3 with 13. The tab in a caption parts the text from the short cut column.
    void SetUp() override {
        ControlsFixture::SetUp();
        owner = NewForm(Bounds(50, 50, 300, 200));
        popup = CreatePopupMenu();
        AppendMenu(popup, MF_STRING, 11, "&Open\tCtrl+O");
        AppendMenu(popup, MF_STRING | MF_CHECKED, 12, "Save &As...\tShift+Ctrl+S");
        AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
        AppendMenu(popup, MF_STRING | MF_GRAYED, 13, "&Close");
    }
    void TearDown() override {
        // The handle belongs to the fixture and hangs on no window that would destroy it, so it is
        // freed here, before the base class takes the rest down.
        DestroyMenu(popup);
        ControlsFixture::TearDown();
    }
    TForm* owner = nullptr;
    HMENU popup = nullptr;
};

TEST_F(PopupMenus, TrackPopupMenuWithReturnCmdGivesThePickedCommand) {
    test::TMessageRecorder rec(owner->Handle());
    // The keys are queued beforehand because a call with TPM_RETURNCMD does not return until
    // something is picked or the input is used up. The first Down selects Open, the second Save
    // As, and Enter returns its command, 12.
    for (UINT vk : {VK_DOWN, VK_DOWN, VK_RETURN}) {
        Desktop::InputKey(vk, true);
        Desktop::InputKey(vk, false);
    }
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 200, 150, 0, owner->Handle(), nullptr), 12);
    EXPECT_TRUE(PopupMenuWindows().empty());
    // A command posted by mistake would still be in the queue, so it is delivered before the count
    // is taken.
    PumpUntilIdle();
    EXPECT_EQ(rec.Count(WM_COMMAND), 0u);
    EXPECT_EQ(rec.Count(WM_ENTERMENULOOP), 1u);
    EXPECT_EQ(rec.Count(WM_EXITMENULOOP), 1u);

    // Nothing picked when the input runs out, and nothing told with TPM_NONOTIFY.
    test::TMessageRecorder quiet(owner->Handle());
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, 200, 150, 0, owner->Handle(), nullptr), 0);
    EXPECT_EQ(quiet.Count(WM_ENTERMENULOOP), 0u);
    EXPECT_EQ(quiet.Count(WM_INITMENUPOPUP), 0u);
}

TEST_F(PopupMenus, APickWithoutReturnCmdPostsWmCommandAndADisabledItemPicksNothing) {
    test::TMessageRecorder rec(owner->Handle());
    // Without TPM_RETURNCMD the call returns with the menu still open, and the clicks that follow
    // drive it.
    EXPECT_TRUE(TrackPopupMenu(popup, 0, 200, 150, 0, owner->Handle(), nullptr));
    TRect closeRect = ItemRect(nullptr, popup, 3);
    ASSERT_FALSE(closeRect.IsEmpty());
    Click(Centre(closeRect).X, Centre(closeRect).Y);
    // The click on the greyed item leaves the menu open, so Open can still be picked from the same
    // menu.
    EXPECT_EQ(PopupMenuWindows().size(), 1u);
    TRect openRect = ItemRect(nullptr, popup, 0);
    Click(Centre(openRect).X, Centre(openRect).Y);
    EXPECT_TRUE(PopupMenuWindows().empty());
    // Exactly one message also shows that the click on Close sent none, and it must exist before
    // back() reads it. Its low word is the command of Open, 11.
    ASSERT_EQ(rec.Count(WM_COMMAND), 1u);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(rec.Of(WM_COMMAND).back().WParam)), 11);
}

TEST_F(PopupMenus, TheWidestShortCutSetsItsColumnAndTheItemsDrawInTheSystemLook) {
    TrackPopupMenu(popup, 0, 200, 150, 0, owner->Handle(), nullptr);
    auto windows = PopupMenuWindows();
    ASSERT_EQ(windows.size(), 1u);
    RECT wr;
    GetWindowRect(windows[0], &wr);
    const Integer textW = MenuTextWidth("Save &As...");
    // The column is as wide as the widest short cut, whichever row that is in.
    const Integer shortW = std::max(MenuTextWidth("Ctrl+O"), MenuTextWidth("Shift+Ctrl+S"));
    EXPECT_EQ(TRect(wr).TopLeft(), TPoint(200, 150));
    // From left to right: edge 3, check column 18, captions, gap 16, short cuts, right margin 18,
    // edge 3. Captions of 60 and short cuts of 70 would give 188.
    EXPECT_EQ(wr.Right - wr.Left, 3 + 18 + textW + 16 + shortW + 18 + 3);
    // Never activated: the owner keeps the focus.
    EXPECT_EQ(GetActiveWindow(), owner->Handle());
    EXPECT_NE(GetWindowLongPtr(windows[0], GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    // One snapshot serves all the pixel checks down to the separator; it is taken before the
    // pointer highlights a row and changes the colours.
    TSnapshot shot = SnapshotScreen();
    const Integer columnRight = wr.Right - 3 - 18;
    // Both short cuts end at the column's right edge.
    for (UINT pos : {0u, 1u}) {
        SCOPED_TRACE(pos);
        TRect r = ItemRect(nullptr, popup, pos);
        // The start values lie outside any real column, so a row with no ink leaves rightmost at
        // -1 and fails the lower bound below.
        Integer rightmost = -1, leftmost = 1 << 20;
        // The scan begins one pixel past the widest caption, so whatever differs from the menu
        // colour there belongs to the short cut.
        for (Integer x = r.Left + 18 + textW + 1; x < r.Right; ++x)
            for (Integer y = r.Top; y < r.Bottom; ++y)
                if (shot.ColorAt(x, y) != GetSysColor(COLOR_MENU)) {
                    rightmost = std::max(rightmost, x);
                    leftmost = std::min(leftmost, x);
                }
        EXPECT_LE(rightmost, columnRight);
        // Up to 3 pixels of slack, since the ink of the last letter may end before its measured
        // width does.
        EXPECT_GE(rightmost, columnRight - 3);
        EXPECT_GE(leftmost, columnRight - shortW - 1);
    }
    // The check mark of Save As in the menu text colour, in the check column.
    TRect saveRect = ItemRect(nullptr, popup, 1);
    bool mark = false;
    for (Integer x = saveRect.Left; x < saveRect.Left + 18; ++x)
        for (Integer y = saveRect.Top; y < saveRect.Bottom; ++y)
            mark = mark || shot.ColorAt(x, y) == GetSysColor(COLOR_MENUTEXT);
    EXPECT_TRUE(mark);
    // The disabled item is written in grey; the separator is etched.
    TRect closeRect = ItemRect(nullptr, popup, 3);
    bool grey = false, black = false;
    // Starts after the check column and runs for the caption's width. Grey must occur and the
    // normal text colour must not, so a caption drawn in both would fail.
    for (Integer x = closeRect.Left + 18; x < closeRect.Left + 18 + MenuTextWidth("&Close"); ++x)
        for (Integer y = closeRect.Top; y < closeRect.Bottom; ++y) {
            grey = grey || shot.ColorAt(x, y) == GetSysColor(COLOR_GRAYTEXT);
            black = black || shot.ColorAt(x, y) == GetSysColor(COLOR_MENUTEXT);
        }
    EXPECT_TRUE(grey);
    EXPECT_FALSE(black);
    TRect sepRect = ItemRect(nullptr, popup, 2);
    // The etched line sits in the middle of the 9 pixels: a shadow row at offset 3 and a highlight
    // row right below it at 4.
    EXPECT_EQ(sepRect.Height(), 9);
    EXPECT_EQ(shot.ColorAt(sepRect.Left + 5, sepRect.Top + 3), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(shot.ColorAt(sepRect.Left + 5, sepRect.Top + 4), GetSysColor(COLOR_BTNHIGHLIGHT));

    // The hovered item in the highlight colours.
    TRect openRect = ItemRect(nullptr, popup, 0);
    Move(openRect.Left + 2, openRect.Top + 2);
    // A new snapshot is needed here, as shot dates from before the pointer moved.
    EXPECT_EQ(SnapshotScreen().ColorAt(openRect.Left + 1, openRect.Top + 1), GetSysColor(COLOR_HIGHLIGHT));
    KeyDown(VK_ESCAPE);
    EXPECT_TRUE(PopupMenuWindows().empty());
}

TEST_F(PopupMenus, AlignmentFlagsAndTheWorkAreaPlaceTheMenu) {
    // With these flags (600, 500) is the lower right corner of the menu instead of the upper left.
    TrackPopupMenu(popup, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 600, 500, 0, owner->Handle(), nullptr);
    RECT wr;
    // at(0) throws when no menu is open, which fails the test instead of reading past an empty
    // vector.
    GetWindowRect(PopupMenuWindows().at(0), &wr);
    EXPECT_EQ(wr.Right, 600);
    EXPECT_EQ(wr.Bottom, 500);
    // The call above returned with the menu open, so it has to be ended before the next one is
    // shown.
    EndMenu();
    EXPECT_TRUE(PopupMenuWindows().empty());

    // The work area ends at 994, 30 pixels above the bottom of the monitor.
    Desktop::SetMonitors({{Bounds(0, 0, 1280, 1024), Bounds(0, 0, 1280, 994)}});
    TrackPopupMenu(popup, 0, 1270, 990, 0, owner->Handle(), nullptr);
    GetWindowRect(PopupMenuWindows().at(0), &wr);
    // The bound is the requested 1270, not the screen's 1280: a menu with no room on the right is
    // placed to the left of the point and not just pushed in. Downwards it has to stay within the
    // work area.
    EXPECT_LE(wr.Right, 1270);
    EXPECT_LE(wr.Bottom, 994);
    EXPECT_GE(wr.Left, 0);
    EndMenu();
}

TEST_F(PopupMenus, TPopupMenuPopupShowsTheSystemMenuAndClicksThePick) {
    auto* pm = new TPopupMenu(owner);
    std::vector<String> log;
    for (const char* caption : {"&One", "&Two"}) {
        auto* item = new TMenuItem(owner);
        item->SetCaption(caption);
        // The log is shared by reference, but item is captured by value because the loop variable
        // is gone when the handler runs.
        item->OnClick = [&log, item](TObject*) { log.push_back(item->Caption()); };
        pm->Items()->Add(item);
    }
    pm->OnClose = [&log](TObject*) { log.push_back("closed"); };
    // Popup returns after the menu has closed, so the key that picks "&Two" must already be
    // waiting.
    Desktop::InputKey('T', true);
    Desktop::InputKey('T', false);
    pm->Popup(100, 100);
    // The order matters: the picked item's OnClick runs before OnClose.
    EXPECT_EQ(log, (std::vector<String>{"&Two", "closed"}));
    EXPECT_TRUE(PopupMenuWindows().empty());
}

} // namespace
} // namespace kx
