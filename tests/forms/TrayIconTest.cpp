// The notification-area icon: clicks and double clicks on the manual clock,
// icon cycling, the balloon's limits, the shell's restart and the menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/kxTrayIcon.h"
#include "menus/SkinPopupMenu.h"
#include "platform/graphics/Icons.h"
#include "tests/forms/SkinMenuTestSupport.h"

namespace kx::test {
namespace {

// A list of solid 16 x 16 images, image i in Colour(i).
COLORREF Colour(Integer i) { return RGB(40 * i + 20, 200 - 30 * i, 90); }

// Each image has a colour of its own, so the colour read back from an icon tells which index it
// shows. Image 0 is RGB(20, 200, 90) and image 4 is RGB(180, 80, 90). Index 5 is the last whose
// red fits a byte, 40 * 5 + 20 = 220; index 6 would give 260.
std::unique_ptr<TCustomImageList> NewIcons(Integer count) {
    auto list = std::make_unique<TCustomImageList>(16, 16);
    for (Integer i = 0; i < count; ++i) {
        TBitmap b;
        b.SetPixelFormat(pf24bit);
        b.SetSize(16, 16);
        b.Canvas()->Brush()->SetColor(Colour(i));
        b.Canvas()->FillRect(Rect(0, 0, 16, 16));
        list->Add(&b, nullptr);
    }
    return list;
}

// The colour in the middle of an icon.
COLORREF IconColour(HICON h) {
    ICONINFO ii{};
    // CLR_INVALID equals no colour of the list, so a bad handle fails the comparison. On success
    // GetIconInfo hands over two new bitmaps that the caller has to delete.
    if (!GetIconInfo(h, &ii)) return CLR_INVALID;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ii.hbmColor);
    const COLORREF c = GetPixel(dc, 8, 8);
    // The old bitmap goes back first, because a bitmap still selected into a device context cannot
    // be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    return c;
}

// Builds on the menu fixture and writes into the same Log, so the order of tray events and menu
// commands can be compared in one list.
class TrayIcon : public SkinMenuFixture {
protected:
    void SetUp() override {
        SkinMenuFixture::SetUp();
        T = new TkxTrayIcon(F);
        T->OnClick = [this](TObject*) { Log.push_back("click"); };
        T->OnDblClick = [this](TObject*) { Log.push_back("dblclick"); };
        T->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, Integer, Integer) {
            Log.push_back(b == mbLeft ? "down left" : b == mbRight ? "down right" : "down middle");
        };
        T->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, Integer, Integer) {
            Log.push_back(b == mbLeft ? "up left" : b == mbRight ? "up right" : "up middle");
        };
        // The icon gets a plain pointer while Icons keeps the ownership. A test that puts in a
        // shorter-lived list has to give this one back.
        T->SetIconList(Icons.get());
        // A component read from a form file has Loaded called by the reader. This one is made in
        // code, so the call is made by hand, after its properties are set.
        T->Loaded();
        PumpUntilIdle();
    }
    // Asks the desktop anew at each call and picks out this component's entries by window handle,
    // so an empty result means the icon is not in the strip and a size of 1 also rules out
    // duplicates.
    std::vector<TNotifyIcon> Mine() const {
        std::vector<TNotifyIcon> out;
        for (const TNotifyIcon& i : Desktop::NotifyIcons())
            if (i.Window == T->GetIconHandle()) out.push_back(i);
        return out;
    }
    TPoint IconCentre() const {
        // With no icon in the strip, at(0) throws, which fails the test instead of giving a false
        // point.
        const TRect r = Mine().at(0).Rect;
        return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    std::unique_ptr<TCustomImageList> Icons = NewIcons(5);
    TkxTrayIcon* T = nullptr;
};

TEST_F(TrayIcon, TheIconShowsInTheStripWithItsTip) {
    T->SetHint("Tray demo");
    ASSERT_EQ(Mine().size(), 1u);
    EXPECT_EQ(Mine()[0].Tip, "Tray demo");
    EXPECT_EQ(Mine()[0].CallbackMessage, WM_TRAYNOTIFY);
    // The hint text stays set; turning ShowHint off is enough to empty the tip.
    T->SetShowHint(false);
    EXPECT_EQ(Mine()[0].Tip, "");
    T->SetIconVisible(false);
    EXPECT_TRUE(Mine().empty());
}

TEST_F(TrayIcon, ASingleClickFiresOnceWhenTheDoubleClickTimeIsOver) {
    ASSERT_TRUE(ClickNotifyIcon(T->GetIconHandle(), 1));
    // The press and the release are reported at once, but the click is held back, since a second
    // press could still make it a double click.
    EXPECT_EQ(Log, (std::vector<String>{"down left", "up left"}));
    Advance(GetDoubleClickTime() + 10);
    EXPECT_EQ(Log, (std::vector<String>{"down left", "up left", "click"}));
    // Two more periods pass to show that the wait ends with one click and does not repeat.
    Advance(2 * GetDoubleClickTime());
    EXPECT_EQ(Log.size(), 3u);
}

// When the button is held past the double-click time, the wait is already over at the release. The
// click then comes straight away, and before "up left", the reverse of the order after a short
// click.
TEST_F(TrayIcon, AReleaseAfterTheDoubleClickTimeClicksAtOnce) {
    const TPoint p = IconCentre();
    Move(p.X, p.Y);
    Press();
    Advance(GetDoubleClickTime() + 10);
    EXPECT_EQ(Log, (std::vector<String>{"down left"}));
    Release();
    EXPECT_EQ(Log, (std::vector<String>{"down left", "click", "up left"}));
}

TEST_F(TrayIcon, ADoubleClickFiresOnDblClickAndNoClick) {
    ASSERT_TRUE(DoubleClickNotifyIcon(T->GetIconHandle(), 1));
    Advance(2 * GetDoubleClickTime());
    std::vector<String> clicks;
    // The log also holds the button presses and releases, which do not matter here, so the clicks
    // are picked out first.
    for (const String& s : Log)
        if (s == "click" || s == "dblclick") clicks.push_back(s);
    EXPECT_EQ(clicks, (std::vector<String>{"dblclick"}));
}

TEST_F(TrayIcon, ADoubleClickRunsTheMenusDefaultItemAfterOnDblClick) {
    Add("First");
    TMenuItem* second = Add("Second");
    second->SetDefault(true);
    T->SetPopupMenu(PM);
    ASSERT_TRUE(DoubleClickNotifyIcon(T->GetIconHandle(), 1));
    auto dbl = std::find(Log.begin(), Log.end(), "dblclick");
    ASSERT_NE(dbl, Log.end());
    // The search starts at the "dblclick" entry, so it proves the order as well: a command logged
    // earlier would not be found.
    EXPECT_NE(std::find(dbl, Log.end(), "command:Second"), Log.end());
    EXPECT_EQ(std::find(Log.begin(), Log.end(), "command:First"), Log.end());
    // Opening the menu by the left button leaves the default item alone.
    Log.clear();
    // The log was emptied just before, so a "command:Second" found below could come from this
    // second double click alone.
    T->SetPopupByLeftButton(true);
    DoubleClickNotifyIcon(T->GetIconHandle(), 1);
    EXPECT_EQ(std::find(Log.begin(), Log.end(), "command:Second"), Log.end());
    // The double click may have left the menu open, so it is closed before the fixture is taken
    // down.
    N->SkinMenuClose();
    PumpUntilIdle();
}

TEST_F(TrayIcon, ARightClickOpensTheSkinnedMenuAtTheCursor) {
    Add("Restore");
    Add("Exit");
    T->SetPopupMenu(PM);
    ASSERT_TRUE(ClickNotifyIcon(T->GetIconHandle(), 1, ibRight));
    ASSERT_EQ(Levels(), 1);
    // No room below the cursor at the screen's bottom: the menu stands above it.
    EXPECT_LE(LevelRect(0).Bottom, IconCentre().Y);
    // A second right click comes while the menu is open. The item's position is read after it,
    // because the menu may have been opened anew, and the click on Exit must still work.
    ClickNotifyIcon(T->GetIconHandle(), 1, ibRight);
    const TPoint p = ItemCentre(0, 1);
    Click(p.X, p.Y);
    EXPECT_EQ(Levels(), 0);
    EXPECT_NE(std::find(Log.begin(), Log.end(), "command:Exit"), Log.end());
}

// Each tick shows the current image and then reports the index that comes next, so the reports run
// one ahead of the pictures. With three images the four ticks show 0, 1, 2, 0 and report 1, 2, 0,
// 1.
TEST_F(TrayIcon, CyclingShowsEachImageInTurnAndReportsTheNext) {
    auto three = NewIcons(3);
    std::vector<Integer> reported;
    T->OnCycle = [&](TObject*, Integer next) { reported.push_back(next); };
    T->SetIconList(three.get());
    T->SetAnimateTimerInterval(100);
    T->SetCycleIcons(true);
    std::vector<COLORREF> shown;
    for (int i = 0; i < 4; ++i) {
        // The step equals the timer interval, so each pass of the loop sees one tick.
        Advance(100);
        shown.push_back(IconColour(Mine().at(0).Icon));
    }
    EXPECT_EQ(reported, (std::vector<Integer>{1, 2, 0, 1}));
    EXPECT_EQ(shown, (std::vector<COLORREF>{Colour(0), Colour(1), Colour(2), Colour(0)}));
    T->SetCycleIcons(false);
    // Three intervals pass without a new report, which shows that the timer has stopped.
    Advance(300);
    EXPECT_EQ(reported.size(), 4u);
    // The list of three dies with this test, so the icon gets the fixture's list back before that.
    T->SetIconList(Icons.get());
}

TEST_F(TrayIcon, SetIconIndexIsClampedToTheList) {
    struct Case {
        Integer value, expected;
    };
    // The fixture's list has five images, so 4 is the last valid index and 7 is cut to it. The
    // icon's colour is compared too, which shows that the picture follows the property.
    for (const Case& c : {Case{7, 4}, Case{4, 4}, Case{2, 2}, Case{0, 0}}) {
        T->SetIconIndex(c.value);
        EXPECT_EQ(T->IconIndex(), c.expected) << c.value;
        EXPECT_EQ(IconColour(Mine().at(0).Icon), Colour(c.expected)) << c.value;
    }
    T->SetIconList(nullptr);
    T->SetIconIndex(3);
    // Without a list there is no valid index, and 3 falls back to 0.
    EXPECT_EQ(T->IconIndex(), 0);
}

TEST_F(TrayIcon, BalloonTextsAreCutToTheShellsLimits) {
    struct Case {
        String title, text;
        String shownTitle, shownText;
    };
    String e200, e127;
    // One such letter takes two bytes in UTF-8. The title of 200 letters is 400 bytes long and is
    // cut to 127 letters, or 254 bytes, so the limit counts characters and not bytes, and no
    // letter is split.
    for (int i = 0; i < 200; ++i) e200 += "\xC3\xA9";
    for (int i = 0; i < 127; ++i) e127 += "\xC3\xA9";
    const std::vector<Case> cases = {
        {String(200, 't'), String(600, 'x'), String(127, 't'), String(511, 'x')},
        {"Short", "Text", "Short", "Text"},
        {e200, "y", e127, "y"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(T->ShowBalloonHint(c.title, c.text, kxbitWarning));
        ASSERT_EQ(Mine().size(), 1u);
        EXPECT_EQ(Mine()[0].InfoTitle, c.shownTitle);
        EXPECT_EQ(Mine()[0].Info, c.shownText);
        EXPECT_EQ(Mine()[0].InfoFlags, NIIF_WARNING);
        EXPECT_FALSE(IsRectEmpty(Desktop::NotifyBalloon()));
        // The balloon's flag must not stay in the stored data, or a later update of the icon or
        // its tip would send the balloon again.
        EXPECT_EQ(T->IconData.uFlags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    }
    bool clicked = false;
    T->OnBalloonHintClick = [&](TObject*) { clicked = true; };
    // The balloon of the last case is still up, and it is the one clicked here.
    ASSERT_TRUE(ClickNotifyBalloon());
    EXPECT_TRUE(clicked);
    // A new balloon is put up so that HideBalloonHint has something to hide.
    T->ShowBalloonHint("Again", "Shown", kxbitInfo);
    EXPECT_TRUE(T->HideBalloonHint());
    EXPECT_TRUE(IsRectEmpty(Desktop::NotifyBalloon()));
}

TEST_F(TrayIcon, AfterTheShellRestartsAVisibleIconComesBackAndAHiddenOneDoesNot) {
    RestartShell();
    // A restarted shell has forgotten its icons, so the component has to add its own again, and
    // just once.
    EXPECT_EQ(Mine().size(), 1u);
    T->SetIconVisible(false);
    RestartShell();
    EXPECT_TRUE(Mine().empty());
}

TEST_F(TrayIcon, NotificationsAreIgnoredWhileDisabled) {
    T->SetEnabled(false);
    ClickNotifyIcon(T->GetIconHandle(), 1);
    // Waiting past the double-click time rules out a delayed click as well as the immediate button
    // events.
    Advance(GetDoubleClickTime() + 10);
    EXPECT_TRUE(Log.empty());
}

TEST_F(TrayIcon, MinimisingToTheTrayHidesTheMainFormAndShowMainFormBringsItBack) {
    Application()->SetMainForm(F);
    Application()->SetMainFormOnTaskBar(false);
    // The icon starts hidden, so the one found after minimising must have been put there by the
    // minimising itself.
    T->SetIconVisible(false);
    T->SetMinimizeToTray(true);
    Application()->Minimize();
    PumpUntilIdle();
    EXPECT_FALSE(F->Visible());
    EXPECT_EQ(Mine().size(), 1u);
    std::vector<UINT> got;
    TWindowProcHook spy;
    // The hook passes every message on, so the form and the skinner still handle it and can clear
    // the mark.
    spy.Install(F, [&](TMessage& m) {
        if (m.Msg == WM_SHOWFROMTRAY) got.push_back(m.Msg);
        spy.CallPrevious(m);
    });
    T->ShowMainForm();
    // The mark the skinner reads, and clears when the message comes.
    EXPECT_EQ(F->Tag(), -10000);
    // The message is posted, not sent: the mark is still set before the queue is pumped and is
    // back at 0 afterwards.
    PumpUntilIdle();
    EXPECT_TRUE(F->Visible());
    EXPECT_EQ(got, (std::vector<UINT>{WM_SHOWFROMTRAY}));
    EXPECT_EQ(F->Tag(), 0);
    // The hook refers to local variables of this test, so it has to come off the form before they
    // go.
    spy.Remove();
}

TEST_F(TrayIcon, MinimizedOnStartStartsWithTheIconInsteadOfTheForm) {
    auto* t2 = new TkxTrayIcon(F);
    t2->SetIconVisible(false);
    // Both settings are made before Loaded, since that call is where the start in the tray takes
    // effect: it holds back the main form, turns MinimizeToTray on and shows the icon hidden
    // above.
    t2->SetMinimizedOnStart(true);
    t2->Loaded();
    EXPECT_FALSE(Application()->ShowMainForm());
    EXPECT_TRUE(t2->MinimizeToTray());
    bool shown = false;
    for (const TNotifyIcon& i : Desktop::NotifyIcons()) shown = shown || i.Window == t2->GetIconHandle();
    EXPECT_TRUE(shown);
    delete t2;
    for (const TNotifyIcon& i : Desktop::NotifyIcons()) EXPECT_NE(i.Window, nullptr);
    // The flag belongs to the application, not to t2, so deleting t2 does not set it back.
    Application()->SetShowMainForm(true);
}

// The skinner's tray link: the icon waits hidden until the form goes to the
// tray, takes the skinner's tray menu, and its double click brings the form
// back; without an icon the tray commands do nothing.
TEST_F(TrayIcon, TheSkinnerGoesToItsIconAndComesBackOnItsDoubleClick) {
    std::vector<std::string> events;
    N->OnMinimizeToTray = [&](TObject*) { events.push_back("to tray"); };
    N->OnRestoreFromTray = [&](TObject*) { events.push_back("from tray"); };
    N->MinimizeToTray();
    N->RestoreFromTray();
    PumpUntilIdle();
    EXPECT_TRUE(events.empty());
    EXPECT_NE(F->WindowState(), wsMinimized);

    auto* t2 = new TkxTrayIcon(F);
    t2->Loaded();
    N->SetTrayIcon(t2);
    EXPECT_FALSE(t2->IconVisible());
    // The cast brings both pointers to the common menu class so that they can be compared.
    EXPECT_EQ(static_cast<TPopupMenu*>(t2->PopupMenu()), N->SysTrayMenu());
    ASSERT_TRUE(bool(t2->OnDblClick));
    N->MinimizeToTray();
    PumpUntilIdle();
    EXPECT_TRUE(t2->MinimizeToTray());
    // The handler put in by SetTrayIcon is called directly, so no click timing takes part here.
    t2->OnDblClick(t2);
    PumpUntilIdle();
    // MinimizeToTray is on just while the form is in the tray: the skinner sets it on the way
    // there and clears it on the way back.
    EXPECT_FALSE(t2->MinimizeToTray());
    EXPECT_FALSE(t2->IconVisible());
    EXPECT_TRUE(F->Visible());
    EXPECT_NE(F->WindowState(), wsMinimized);
    EXPECT_EQ(events, (std::vector<std::string>{"to tray", "from tray"}));
    // The icon is freed before the skinner, which must then forget its pointer to it.
    delete t2;
    EXPECT_EQ(N->TrayIcon(), nullptr);
}

} // namespace
} // namespace kx::test
