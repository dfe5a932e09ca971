// The image-grid menu opened: its window's layout and size, the keys, the
// mouse, the order of its events and the window's release.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "NorvaneTestSupport.h"
#include "hint/SkinHint.h"
#include "menus/SkinMenus.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinDataRecordsAll.h"

namespace kx::test {
namespace {

constexpr Integer kImg = 16, kCell = kImg + 10;
constexpr Integer kAnchorX = 120, kAnchorY = 90;

std::unique_ptr<TCustomImageList> NewImages(Integer count) {
    auto list = std::make_unique<TCustomImageList>(kImg, kImg);
    TBitmap strip;
    strip.SetPixelFormat(pf24bit);
    strip.SetSize(kImg * count, kImg);
    for (Integer i = 0; i < count; ++i)
        for (Integer y = 0; y < kImg; ++y)
            for (Integer x = 0; x < kImg; ++x) strip.Canvas()->SetPixels(i * kImg + x, y, RGB(10 * i + 3, 7, 99));
    list->Add(&strip, nullptr);
    return list;
}

// Item kinds of a grid description: 'o' ordinary, 'b' button, 'h' header.
class ImagesMenuWindow : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        Form = NewForm(Rect(40, 40, 400, 300));
        Menu = new TkxSkinImagesMenu(Form);
        Menu->SetImages(Images.get());
        Menu->OnMenuPopup = [this](TObject*) { Log.push_back("popup"); };
        Menu->OnInternalMenuClose = [this](TObject*) { Log.push_back("internal close"); };
        Menu->OnMenuClose = [this](TObject*) { Log.push_back("close"); };
        Menu->OnItemClick = [this](TObject*) { Log.push_back("item click " + std::to_string(Menu->ItemIndex())); };
        Menu->OnInternalChange = [this](TObject*) { Log.push_back("internal change"); };
        Menu->OnChange = [this](TObject*) { Log.push_back("change " + std::to_string(Menu->ItemIndex())); };
    }
    void Fill(const std::string& kinds) {
        Menu->ImagesItems()->Clear();
        for (char k : kinds) {
            TkxImagesMenuItem* it = Menu->ImagesItems()->Add();
            const Integer i = Menu->ImagesItems()->Count() - 1;
            it->SetImageIndex(i % 4);
            it->SetButton(k == 'b');
            it->SetHeader(k == 'h');
            it->SetCaption(String("c").append(std::to_string(i)));
            it->OnClick = [this, i](TObject*) { Log.push_back("click " + std::to_string(i)); };
        }
    }
    TkxSkinImagesMenuPopupWindow* Open() {
        Menu->PopupFromRect(Rect(kAnchorX, kAnchorY - 20, kAnchorX + 60, kAnchorY));
        PumpUntilIdle();
        return Menu->PopupWindow();
    }
    TRect ItemRect(Integer i) const { return Menu->ImagesItems()->Items(i)->ItemRect; }
    // The screen point of item i's centre in the open window.
    TPoint Centre(Integer i) const {
        TkxSkinImagesMenuPopupWindow* w = Menu->PopupWindow();
        const TRect r = ItemRect(i);
        return Point(w->Left() + (r.Left + r.Right) / 2, w->Top() + (r.Top + r.Bottom) / 2);
    }

    TForm* Form = nullptr;
    std::unique_ptr<TCustomImageList> Images = NewImages(4);
    TkxSkinImagesMenu* Menu = nullptr;
    std::vector<std::string> Log;
};

TEST_F(ImagesMenuWindow, TwentyItemsInEightColumnsMakeThreeRowsAndTheBuiltInSize) {
    Fill(std::string(20, 'o'));
    Menu->SetColumnsCount(8);
    TkxSkinImagesMenuPopupWindow* w = Open();
    ASSERT_NE(w, nullptr);
    for (Integer i = 0; i < 20; ++i) {
        const Integer col = i % 8, row = i / 8;
        const Integer x = 5 + col * kCell, y = 5 + row * (kCell + 1);
        EXPECT_EQ(ItemRect(i), Rect(x, y, x + kCell, y + kCell)) << "item " << i;
    }
    EXPECT_EQ(w->Width(), 8 * kCell + 10);
    EXPECT_EQ(w->Height(), 3 * kCell + 2 + 10);
    // Below the anchor, at its left edge.
    EXPECT_EQ(w->Left(), kAnchorX);
    EXPECT_EQ(w->Top(), kAnchorY);
}

TEST_F(ImagesMenuWindow, ButtonsAndHeadersTakeWholeRows) {
    struct Case {
        const char* kinds;
        Integer columns;
        std::vector<TRect> rects;
    };
    const Integer GR = 5 + 3 * kCell, S = kCell + 1;
    const std::vector<Case> cases = {
        // A button in the middle of a row starts a new row; the next
        // ordinary item starts at the left again.
        {"obo", 3, {Rect(5, 5, 5 + kCell, 5 + kCell), Rect(5, 5 + S, GR, 5 + S + kCell),
                    Rect(5, 5 + 2 * S, 5 + kCell, 5 + 2 * S + kCell)}},
        // A header at the top, then a full row ending exactly at the edge.
        {"hooo", 3, {Rect(5, 5, GR, 5 + kCell), Rect(5, 5 + S, 5 + kCell, 5 + S + kCell),
                     Rect(5 + kCell, 5 + S, 5 + 2 * kCell, 5 + S + kCell),
                     Rect(5 + 2 * kCell, 5 + S, GR, 5 + S + kCell)}},
        // After a full row the header needs no extra step.
        {"oooh", 3, {Rect(5, 5, 5 + kCell, 5 + kCell), Rect(5 + kCell, 5, 5 + 2 * kCell, 5 + kCell),
                     Rect(5 + 2 * kCell, 5, GR, 5 + kCell), Rect(5, 5 + S, GR, 5 + S + kCell)}},
    };
    for (const Case& c : cases) {
        Fill(c.kinds);
        Menu->SetColumnsCount(c.columns);
        TkxSkinImagesMenuPopupWindow* w = Open();
        ASSERT_NE(w, nullptr) << c.kinds;
        for (size_t i = 0; i < c.rects.size(); ++i) EXPECT_EQ(ItemRect(Integer(i)), c.rects[i]) << c.kinds << " " << i;
        EXPECT_EQ(w->Height(), c.rects.back().Bottom - c.rects.front().Top + 10) << c.kinds;
        Menu->Hide();
        PumpUntilIdle();
    }
}

TEST_F(ImagesMenuWindow, AHeaderTakesTheHeightOfTheSkinsLabelRecord) {
    TSmallSkin skin;
    auto label = std::make_unique<TkxDataSkinLabelControl>("label");
    label->SkinRect = Rect(0, 0, 40, 13);
    skin.SD->CtrlList.push_back(std::move(label));
    Menu->SetSkinData(skin.SD.get());
    Fill("hoo");
    Menu->SetColumnsCount(2);
    TkxSkinImagesMenuPopupWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ItemRect(0), Rect(5, 5, 5 + 2 * kCell, 18));
    EXPECT_EQ(ItemRect(1), Rect(5, 19, 5 + kCell, 19 + kCell));
    Menu->Hide();
    PumpUntilIdle();
}

TEST_F(ImagesMenuWindow, WithoutImagesNothingOpensButThePopupEventFires) {
    Fill("oo");
    Menu->SetImages(nullptr);
    EXPECT_EQ(Open(), nullptr);
    auto empty = std::make_unique<TCustomImageList>(kImg, kImg);
    Menu->SetImages(empty.get());
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(Log, (std::vector<std::string>{"popup", "popup"}));
    Menu->SetImages(nullptr);
}

TEST_F(ImagesMenuWindow, ArrowKeysMoveTheHotItemThroughTheGrid) {
    // Row 0: header; row 1: items 1, 2, 3; row 2: item 4; row 3: button 5;
    // row 4: items 6, 7.
    Fill("hoooobo" "o");
    Menu->SetColumnsCount(3);
    TkxSkinImagesMenuPopupWindow* w = Open();
    ASSERT_NE(w, nullptr);
    struct Step {
        UINT key;
        Integer from, to;
    };
    const std::vector<Step> steps = {
        {VK_RIGHT, -1, 1}, {VK_DOWN, -1, 1}, {VK_LEFT, -1, 7}, {VK_UP, -1, 7},
        {VK_RIGHT, 7, 1},  // on the last: the first choosable
        {VK_LEFT, 1, 7},   // on the first choosable: the last
        {VK_RIGHT, 2, 3},  {VK_LEFT, 3, 2},
        {VK_DOWN, 1, 4},   // the same left edge lower down
        {VK_DOWN, 2, 5},   // no item under it: the button row
        {VK_DOWN, 5, 6},   // from a button row: the next row's item at the left edge
        {VK_UP, 6, 5},     {VK_UP, 5, 4},   {VK_UP, 4, 1},
        {VK_UP, 1, 1},     // only the header above: no move
        {VK_DOWN, 7, 7},   // nothing lower
    };
    for (const Step& s : steps) {
        w->MouseInItem = s.from;
        KeyDown(s.key);
        KeyUp(s.key);
        EXPECT_EQ(w->MouseInItem, s.to) << "key " << s.key << " from " << s.from;
        ASSERT_EQ(Menu->PopupWindow(), w);
    }
    EXPECT_EQ(Log, (std::vector<std::string>{"popup"}));
}

TEST_F(ImagesMenuWindow, ChoosingWithTheKeysRunsTheEventsInOrder) {
    Fill("oooo");
    Menu->SetColumnsCount(2);
    Menu->SetItemIndex(1);
    ASSERT_NE(Open(), nullptr);
    KeyDown(VK_DOWN); // item 0
    KeyDown(VK_RIGHT); // item 1
    KeyDown(VK_DOWN); // item 3
    KeyDown(VK_RETURN);
    EXPECT_EQ(Menu->PopupWindow(), nullptr);
    EXPECT_EQ(Menu->ItemIndex(), 3);
    EXPECT_EQ(Log, (std::vector<std::string>{"popup", "internal close", "close", "click 3", "item click 3",
                                             "internal change", "change 3"}));
}

TEST_F(ImagesMenuWindow, EnterWithoutAHotItemOrOnTheChosenOneChangesNothing) {
    Fill("ooo");
    Menu->SetItemIndex(2);
    for (UINT key : {UINT(VK_RETURN), UINT(VK_SPACE)}) {
        Log.clear();
        ASSERT_NE(Open(), nullptr);
        KeyDown(key);
        EXPECT_EQ(Menu->ItemIndex(), 2);
        EXPECT_EQ(Log, (std::vector<std::string>{"popup", "internal close", "close", "click 2", "item click 2"}));
    }
    // The chosen item chosen again by the mouse: clicks, no change.
    Log.clear();
    ASSERT_NE(Open(), nullptr);
    const TPoint p = Centre(2);
    Click(p.X, p.Y);
    EXPECT_EQ(Menu->PopupWindow(), nullptr);
    EXPECT_EQ(Log, (std::vector<std::string>{"popup", "internal close", "close", "click 2", "item click 2"}));
}

TEST_F(ImagesMenuWindow, EscapeAndAClickOutsideCloseWithoutAChoice) {
    Fill("ooo");
    Menu->SetItemIndex(0);
    ASSERT_NE(Open(), nullptr);
    KeyDown(VK_RIGHT);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Menu->PopupWindow(), nullptr);
    ASSERT_NE(Open(), nullptr);
    Click(10, 10);
    EXPECT_EQ(Menu->PopupWindow(), nullptr);
    EXPECT_EQ(Menu->ItemIndex(), 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"popup", "internal close", "close", "popup", "internal close", "close"}));
}

// The application's messages while the grid is open: those that close a
// menu level close the grid without a choice, and so do the system keys; a
// left press is the grid's own, and other messages pass.
TEST_F(ImagesMenuWindow, TheMessagesThatCloseAMenuLevelCloseTheGridToo) {
    Fill("oo");
    Menu->SetItemIndex(0);
    struct Case {
        UINT Msg;
        bool Closes;
    };
    for (Case c : {Case{WM_MOVE, true}, {WM_SIZE, true}, {WM_ACTIVATE, true}, {WM_KILLFOCUS, true},
                   {WM_CANCELMODE, true}, {WM_MOUSEACTIVATE, true}, {WM_NCLBUTTONDOWN, true}, {WM_NCRBUTTONDOWN, true},
                   {WM_NCMBUTTONDOWN, true}, {WM_RBUTTONDOWN, true}, {WM_MBUTTONDOWN, true}, {WM_PARENTNOTIFY, true},
                   {WM_SYSKEYDOWN, true}, {WM_SYSCHAR, true}, {WM_LBUTTONDOWN, false}, {WM_MOUSEMOVE, false},
                   {WM_CHAR, false}, {WM_LBUTTONUP, false}}) {
        TkxSkinImagesMenuPopupWindow* w = Open();
        ASSERT_NE(w, nullptr) << c.Msg;
        MSG m{};
        m.hwnd = Form->WindowHandle();
        m.message = c.Msg;
        bool handled = false;
        w->NewAppMessage(m, handled);
        EXPECT_EQ(Menu->PopupWindow() == nullptr, c.Closes) << c.Msg;
        EXPECT_EQ(Menu->ItemIndex(), 0) << c.Msg;
        if (TkxSkinImagesMenuPopupWindow* open = Menu->PopupWindow()) open->Hide(false);
        PumpUntilIdle();
    }
}

TEST_F(ImagesMenuWindow, APressOutsideTheItemsButInsideTheWindowKeepsItOpen) {
    Fill("oo");
    Menu->SetColumnsCount(3); // the third cell is empty
    TkxSkinImagesMenuPopupWindow* w = Open();
    ASSERT_NE(w, nullptr);
    Click(w->Left() + 5 + 2 * kCell + 8, w->Top() + 12);
    ASSERT_EQ(Menu->PopupWindow(), w);
    EXPECT_EQ(GetCapture(), w->WindowHandle());
    // The capture taken again, the next click chooses.
    const TPoint p = Centre(1);
    Click(p.X, p.Y);
    EXPECT_EQ(Menu->ItemIndex(), 1);
    EXPECT_EQ(Menu->PopupWindow(), nullptr);
}

TEST_F(ImagesMenuWindow, TheWindowIsReleasedAfterItsOwnHandlingHasReturned) {
    Fill("oo");
    // The choice's handler opens the grid again from inside the closing
    // window's mouse handling; the old window must outlive that handling.
    Menu->OnItemClick = [this](TObject*) { Menu->Popup(300, 200); };
    TkxSkinImagesMenuPopupWindow* first = Open();
    ASSERT_NE(first, nullptr);
    const TPoint p = Centre(0);
    Click(p.X, p.Y);
    TkxSkinImagesMenuPopupWindow* second = Menu->PopupWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(IsWindowVisible(second->WindowHandle()));
    EXPECT_EQ(GetCapture(), second->WindowHandle());
    Menu->OnItemClick = nullptr;
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Menu->PopupWindow(), nullptr);
    // The application's message event is back where it was.
    EXPECT_FALSE(static_cast<bool>(Application()->OnMessage));
}

TEST_F(ImagesMenuWindow, ABuiltInGridPaintsFrameCellsAndTheChosenItemPressed) {
    Fill("ooo");
    Menu->SetColumnsCount(3);
    Menu->SetItemIndex(1);
    TkxSkinImagesMenuPopupWindow* w = Open();
    ASSERT_NE(w, nullptr);
    w->MouseInItem = 2;
    w->Invalidate();
    PumpUntilIdle();
    const TSnapshot s = SnapshotScreen();
    const Integer X = w->Left(), Y = w->Top();
    EXPECT_EQ(s.ColorAt(X, Y), ColorToRGB(clBtnShadow));
    EXPECT_EQ(s.ColorAt(X + 2, Y + 2), ColorToRGB(clWindow));
    // Item 1 pressed, item 2 hot, item 0 plain.
    const TRect r1 = ItemRect(1), r2 = ItemRect(2), r0 = ItemRect(0);
    EXPECT_EQ(s.ColorAt(X + r1.Left, Y + r1.Top), COLORREF(0xB76B3B));
    EXPECT_EQ(s.ColorAt(X + r1.Left + 2, Y + r1.Top + 2), COLORREF(0xE4BCA2));
    EXPECT_EQ(s.ColorAt(X + r2.Left + 2, Y + r2.Top + 2), COLORREF(0xF3D4C1));
    EXPECT_EQ(s.ColorAt(X + r0.Left + 2, Y + r0.Top + 2), ColorToRGB(clWindow));
    // Each image at the cell's corner plus 5.
    for (Integer i = 0; i < 3; ++i)
        EXPECT_EQ(s.ColorAt(X + ItemRect(i).Left + 5, Y + ItemRect(i).Top + 5), RGB(10 * i + 3, 7, 99)) << i;
    Menu->Hide();
    PumpUntilIdle();
}

TEST_F(ImagesMenuWindow, NoRoomBelowPutsTheGridAboveTheAnchor) {
    Fill("oo");
    TRect wa{};
    GetMonitorWorkArea(nullptr, true, wa);
    Menu->PopupFromRect(Rect(wa.Right - 10, wa.Bottom - 20, wa.Right, wa.Bottom - 2));
    TkxSkinImagesMenuPopupWindow* w = Menu->PopupWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Top(), wa.Bottom - 20 - w->Height());
    EXPECT_EQ(w->Left(), wa.Right - w->Width());
    Menu->Hide();
    PumpUntilIdle();
}

TEST_F(ImagesMenuWindow, AHandlerMayFreeTheMenuFromInsideTheWindowsOwnHandling) {
    // By the mouse (inside the window's own message) and by the keys
    // (inside the application's message event).
    for (bool byKey : {false, true}) {
        Fill("oo");
        Menu->OnItemClick = [this](TObject*) {
            Log.push_back("freed");
            delete Menu;
            Menu = nullptr;
        };
        ASSERT_NE(Open(), nullptr);
        if (byKey) {
            KeyDown(VK_RIGHT);
            KeyDown(VK_RETURN);
        } else {
            const TPoint p = Centre(1);
            Click(p.X, p.Y);
        }
        ASSERT_EQ(Menu, nullptr);
        PumpUntilIdle();
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_FALSE(static_cast<bool>(Application()->OnMessage));
        EXPECT_EQ(Log.back(), "freed");
        // No change event after the menu went.
        EXPECT_EQ(std::count(Log.begin(), Log.end(), "internal change"), 0);
        Log.clear();
        Menu = new TkxSkinImagesMenu(Form);
        Menu->SetImages(Images.get());
    }
}

TEST_F(ImagesMenuWindow, AMenuFreedOrClosedDuringTheFadeLeavesCleanly) {
    // The fade pumps once before it starts: the menu goes, or the grid
    // closes, then.
    for (bool free : {false, true}) {
        SCOPED_TRACE(free ? "freed" : "closed");
        Fill("oo");
        Menu->SetAlphaBlend(true);
        Menu->SetAlphaBlendAnimation(true);
        constexpr UINT kDuringFade = WM_USER + 9;
        Application()->OnMessage = [this, free](MSG& Msg, bool& Handled) {
            if (Msg.message != kDuringFade) return;
            Handled = true;
            if (!free) {
                Menu->Hide();
                return;
            }
            delete Menu;
            Menu = nullptr;
        };
        PostMessage(Form->Handle(), kDuringFade, 0, 0);
        Log.clear();
        Menu->PopupFromRect(Rect(kAnchorX, kAnchorY - 20, kAnchorX + 60, kAnchorY));
        PumpUntilIdle();
        EXPECT_EQ(GetCapture(), nullptr);
        // The grid never watched the application's messages.
        EXPECT_TRUE(static_cast<bool>(Application()->OnMessage));
        Application()->OnMessage = nullptr;
        if (free) {
            EXPECT_EQ(Menu, nullptr);
        } else {
            EXPECT_EQ(Menu->PopupWindow(), nullptr);
            EXPECT_EQ(Log, (std::vector<std::string>{"popup", "internal close", "close"}));
        }
    }
}

TEST_F(ImagesMenuWindow, FreeingTheMenuWhileOpenLeavesNothingBehind) {
    Fill("oo");
    ASSERT_NE(Open(), nullptr);
    delete Menu;
    Menu = nullptr;
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(static_cast<bool>(Application()->OnMessage));
    KeyDown(VK_ESCAPE);
    PumpUntilIdle();
}

TEST_F(ImagesMenuWindow, AnItemsHintShowsThroughTheSkinnedHintAfterThePause) {
    Application()->SetMainForm(Form);
    auto* hint = new TkxSkinHint(Form);
    Application()->SetHintPause(500);
    Application()->SetHintHidePause(5000);
    Menu->SetSkinHint(hint);
    Fill("oooo");
    Menu->ImagesItems()->Items(0)->SetHint("first");
    Menu->ImagesItems()->Items(1)->SetHint("second");
    Menu->SetColumnsCount(4);
    ASSERT_NE(Open(), nullptr);
    auto hover = [this](Integer i) {
        const TPoint p = Centre(i);
        Move(p.X, p.Y);
        PumpUntilIdle();
    };
    hover(1);
    Advance(490);
    EXPECT_FALSE(hint->IsVisible());
    Advance(20);
    ASSERT_TRUE(hint->IsVisible());
    EXPECT_EQ(hint->HW->Caption(), "second");
    // Another item: its hint after a new pause.
    hover(0);
    EXPECT_FALSE(hint->IsVisible());
    Advance(510);
    ASSERT_TRUE(hint->IsVisible());
    EXPECT_EQ(hint->HW->Caption(), "first");
    // An item without a hint shows none; nor does the grid between items.
    hover(2);
    Advance(510);
    EXPECT_FALSE(hint->IsVisible());
    hover(0);
    Advance(510);
    ASSERT_TRUE(hint->IsVisible());
    const TPoint below = Centre(0);
    Move(below.X, below.Y + kCell);
    PumpUntilIdle();
    EXPECT_FALSE(hint->IsVisible());
    // A press takes it away, and so does the closing.
    hover(1);
    Advance(510);
    ASSERT_TRUE(hint->IsVisible());
    Press();
    PumpUntilIdle();
    EXPECT_FALSE(hint->IsVisible());
    Release();
    PumpUntilIdle();
    ASSERT_EQ(Menu->PopupWindow(), nullptr);
    ASSERT_NE(Open(), nullptr);
    hover(0);
    Advance(510);
    ASSERT_TRUE(hint->IsVisible());
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Menu->PopupWindow(), nullptr);
    EXPECT_FALSE(hint->IsVisible());
    // Without ShowHints the items show none.
    Menu->SetShowHints(false);
    ASSERT_NE(Open(), nullptr);
    hover(1);
    Advance(1000);
    EXPECT_FALSE(hint->IsVisible());
    KeyDown(VK_ESCAPE);
}

} // namespace
} // namespace kx::test
