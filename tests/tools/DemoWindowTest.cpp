#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <thread>

#include "DemoWindowFixture.h"
#include "controls/SkinCtrls.h"
#include "platform/controls/ComCtrlsViews.h"
#include "platform/win/ShellApi.h"
#include "controls/SkinCtrlsButtonsBar.h"
#include "controls/SkinCtrlsCheckBox.h"
#include "controls/SkinCtrlsControlBar.h"
#include "forms/Norvane.h"
#include "forms/NorvaneMDITabs.h"
#include "menus/SkinMenuEngine.h"
#include "menus/SkinMenus.h"
#include "tools/demo/GalleryMDI.h"

#if KX_TEST_HAVE_X11
#include "platform/display/x11/X11DesktopPresenter.h"
#include "platform/display/x11/X11Presenter.h"
#include "skindata/DefaultSkin.h"
#include "forms/NorvaneMainMenuBar.h"
#include "hint/SkinHint.h"

namespace kx::test {
namespace {

using namespace demo;
using TSteady = std::chrono::steady_clock;

// User and system time of a process so far, from /proc.
double ProcessCpuMs(int pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: fields are counted after its ')'.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

class DemoWindowTest : public DemoWindowFixture {};

TEST_F(DemoWindowTest, TheWindowShowsTheHeadlessRenderBeforeAndAfterClicks) {
    ASSERT_TRUE(StartServer(1024, 768)) << "Xvfb did not start";

    // The same states rendered headless here.
    TGalleryForm* form = Open(640, 480);
    const TPoint at = Centre(ScreenRectOf(form, "SkinButtonNormal"));
    // The gallery puts its pointer over the hot push button.
    const TPoint hot = Centre(ScreenRectOf(form, "SkinButtonHot"));
    const TSnapshot before = SnapshotScreen();
    Click(at.X, at.Y);
    // What the click set going (fades of the buttons it left) runs to its end.
    Advance(kGallerySettleMs);
    const TSnapshot after = SnapshotScreen();
    ASSERT_NE(before.Pixels, after.Pixels);
    // A skinned speed button pressed in its group.
    const TPoint group = Centre(ScreenRectOf(form, "SpeedGroupUp2"));
    Click(group.X, group.Y);
    Advance(kGallerySettleMs);
    const TSnapshot grouped = SnapshotScreen();
    ASSERT_NE(after.Pixels, grouped.Pixels);

    TRunningDemo run(Server(), "640x480");
    ASSERT_NO_FATAL_FAILURE(run.Check());
    TChild& demo = run.Demo;
    // The real pointer goes where the gallery's is, as a user's hand would
    // be, so that no stray pointer event of the server can take it away.
    run.MoveTo(hot);
    std::string why;
    EXPECT_TRUE(run.Shows(before, why)) << why;

    // Shown and idle, it waits on the connection instead of spinning.
    const double cpuBefore = ProcessCpuMs(demo.Pid());
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_LT(ProcessCpuMs(demo.Pid()) - cpuBefore, 60.0);

    EXPECT_TRUE(run.ClickShows(at, after, why)) << why;
    EXPECT_TRUE(run.ClickShows(group, grouped, why)) << why;

    // Closing the window ends the program normally.
    EXPECT_EQ(run.Close(), 0);
}

// The panels, check boxes and labels of the lower rows, in the skin and
// built in: the window at the gallery's default size shows what the
// headless render shows, before and after a check box and a radio button
// are clicked.
TEST_F(DemoWindowTest, ThePanelAndCheckBoxSectionsShowInTheWindowAsHeadless) {
    const TGalleryOptions size;
    ASSERT_TRUE(StartServer(size.Width, size.Height + 64)) << "Xvfb did not start";

    page_ = gpPanels;
    TGalleryForm* form = Open(size.Width, size.Height);
    const TPoint hot = RestPointer(form);
    const TPoint check = Centre(ScreenRectOf(form, "SkinCheckOff"));
    const TPoint radio = Centre(ScreenRectOf(form, "BuiltInRadioOff"));
    const TSnapshot before = SnapshotScreen();
    Click(check.X, check.Y);
    Click(radio.X, radio.Y);
    Advance(kGallerySettleMs);
    const TSnapshot after = SnapshotScreen();
    ASSERT_NE(before.Pixels, after.Pixels);
    ASSERT_TRUE(static_cast<TkxSkinCheckBox*>(form->Find("SkinCheckOff"))->Checked());

    TRunningDemo run(Server(), std::to_string(size.Width) + "x" + std::to_string(size.Height), PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(hot);
    std::string why;
    EXPECT_TRUE(run.Shows(before, why)) << why;
    run.Click(check);
    EXPECT_TRUE(run.ClickShows(radio, after, why)) << why;
    EXPECT_EQ(run.Close(), 0);
}

// The bars and the views in the skin: a section of the buttons bar opened,
// a control-bar band dragged by its grabber into a row of its own, a cool
// bar band sized by its grip, a tree node chosen by the mouse and the next
// one by the keys, and the tree scrolled by the wheel. The window shows what
// the headless render shows.
TEST_F(DemoWindowTest, TheBarsAndViewsAnswerMouseAndKeysInTheWindowAsHeadless) {
    const TGalleryOptions size;
    ASSERT_TRUE(StartServer(size.Width, size.Height + 64)) << "Xvfb did not start";

    page_ = gpBars;
    TGalleryForm* form = Open(size.Width, size.Height);
    const TPoint hot = RestPointer(form);
    auto* buttons = dynamic_cast<TkxSkinButtonsBar*>(form->Find("SkinButtonsBar"));
    ASSERT_NE(buttons, nullptr);
    TControl* notesButton = nullptr;
    for (TkxSectionButton* b : buttons->SectionButtons())
        if (b->FItemIndex == 2) notesButton = b;
    ASSERT_NE(notesButton, nullptr);
    const TPoint notes = Centre(ScreenRectOf(notesButton));
    const TRect band = ScreenRectOf(form, "SkinControlBarBand1");
    const TPoint grab{band.Left - 6, band.Top + 10}, drop{band.Left - 6, band.Top + 40};
    auto* cool = dynamic_cast<TkxSkinCoolBar*>(form->Find("SkinCoolBar"));
    ASSERT_NE(cool, nullptr);
    TCoolBand* second = cool->Bands()->Items(1);
    const TPoint grip = cool->ClientToScreen({second->BandRect().Left + 5, second->BandRect().Top + 10});
    const TPoint gripTo{grip.X - 10, grip.Y};
    const Integer secondLeft = second->BandRect().Left;
    TControl* tree = form->Find("SkinTree");
    ASSERT_NE(tree, nullptr);
    // The tree stands on the views' page, which its tab brings forward.
    const TPoint viewsTab = TabAt(form, gpViews);

    const TSnapshot before = SnapshotScreen();
    Click(notes.X, notes.Y);
    Drag(grab, drop, 3);
    Drag(grip, gripTo, 3);
    Advance(kGallerySettleMs);
    const TSnapshot bars = SnapshotScreen();
    Click(viewsTab.X, viewsTab.Y);
    ASSERT_EQ(form->ShownPage(), gpViews);
    const TPoint node{ScreenRectOf(tree).Left + 40, ScreenRectOf(tree).Top + 8};
    Click(node.X, node.Y);
    KeyDown(VK_DOWN);
    KeyUp(VK_DOWN);
    // The wheel scrolls the focused tree.
    auto* treeView = dynamic_cast<TCustomTreeView*>(tree);
    ASSERT_NE(treeView, nullptr);
    const TTreeNode* top = treeView->TopItem();
    Wheel(-WHEEL_DELTA);
    EXPECT_NE(treeView->TopItem(), top);
    Advance(kGallerySettleMs);
    const TSnapshot after = SnapshotScreen();
    ASSERT_NE(before.Pixels, bars.Pixels);
    ASSERT_EQ(buttons->SectionIndex(), 2);
    ASSERT_EQ(form->Find("SkinControlBarBand1")->Top(), 32) << "a row of its own";
    ASSERT_EQ(second->BandRect().Left, secondLeft - 10) << "the band before it gave up 10 pixels";

    TRunningDemo run(Server(), std::to_string(size.Width) + "x" + std::to_string(size.Height), PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    TX11Client& client = run.Client;
    run.MoveTo(hot);
    std::string why;
    EXPECT_TRUE(run.Shows(before, why)) << why;
    run.Click(notes);
    run.Drag(grab, drop);
    run.Drag(grip, gripTo);
    EXPECT_TRUE(run.Shows(bars, why)) << why;
    run.Click(viewsTab);
    run.Click(node);
    run.Key(0xFF54 /* Down */);
    client.Button(5, true);
    client.Button(5, false);
    EXPECT_TRUE(run.Shows(after, why)) << why;
    EXPECT_EQ(run.Close(), 0);
}

// The gallery's skin choice in the window: the dark skin, no skin and the
// light skin again, each time the whole window as the headless render
// shows it after the same click.
TEST_F(DemoWindowTest, TheSkinChoiceReskinsTheWholeWindowAsHeadless) {
    const Integer w = 1280, h = 1024;
    ASSERT_TRUE(StartServer(w, h + 64)) << "Xvfb did not start";

    TGalleryForm* form = Open(w, h);
    const TPoint hot = Centre(ScreenRectOf(form, "SkinButtonHot"));
    const TSnapshot light = SnapshotScreen();
    struct TStep {
        TPoint At;
        TSnapshot Shown;
    };
    std::vector<TStep> steps;
    for (const char* name : {"SkinDark", "SkinNone", "SkinLight"}) {
        // The frame of each skin moves the choices: each is found where the
        // skin before left it.
        const TRect r = ScreenRectOf(form, name);
        const TPoint at{r.Left + 8, (r.Top + r.Bottom) / 2};
        Click(at.X, at.Y);
        PumpUntilIdle();
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        steps.push_back({at, SnapshotScreen()});
    }
    ASSERT_EQ(form->CurrentSkin(), gsLight);
    ASSERT_NE(steps[0].Shown.Pixels, light.Pixels);
    ASSERT_NE(steps[1].Shown.Pixels, steps[0].Shown.Pixels);

    TRunningDemo run(Server(), std::to_string(w) + "x" + std::to_string(h));
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(hot);
    std::string why;
    EXPECT_TRUE(run.Shows(light, why)) << why;
    const char* names[] = {"dark", "none", "light again"};
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_TRUE(run.ClickShows(steps[i].At, steps[i].Shown, why)) << names[i] << ": " << why;
    }
    EXPECT_EQ(run.Close(), 0);
}

TEST_F(DemoWindowTest, TheGalleryMovesByItsCaptionLiveAndEndsWhereThePointerWasReleased) {
    ASSERT_TRUE(StartServer(1024, 768)) << "Xvfb did not start";

    // Headless: the gallery dragged by its caption to the half-way point,
    // then, in a second gesture, on to the end.
    const TPoint grip{300, 10}, half{350, 50}, end{400, 90};
    Open(640, 480);
    const TPoint hot = Centre(ScreenRectOf(static_cast<demo::TGalleryForm*>(Application()->MainForm()), "SkinButtonHot"));
    Drag(grip, half, 3);
    Advance(kGallerySettleMs);
    const TSnapshot halfWay = SnapshotScreen();
    Drag(half, end, 3);
    Advance(kGallerySettleMs);
    const TSnapshot moved = SnapshotScreen();
    RECT r;
    GetWindowRect(Application()->MainForm()->Handle(), &r);
    ASSERT_EQ(TRect(r).TopLeft(), TPoint(100, 80));
    ASSERT_NE(halfWay.Pixels, moved.Pixels);

    TRunningDemo run(Server(), "640x480");
    ASSERT_NO_FATAL_FAILURE(run.Check());
    TX11Client& client = run.Client;
    const uint64_t window = run.Window;
    run.MoveTo(hot);
    // One drag with the button held throughout: the window follows while
    // the button is down, not only at the release.
    run.MoveTo(grip);
    client.Button(1, true);
    for (int i = 1; i <= 5; ++i)
        client.MovePointer(window, grip.X + (half.X - grip.X) * i / 5, grip.Y + (half.Y - grip.Y) * i / 5);
    std::string why;
    EXPECT_TRUE(run.Shows(halfWay, why)) << "while held half-way: " << why;
    for (int i = 1; i <= 5; ++i)
        client.MovePointer(window, half.X + (end.X - half.X) * i / 5, half.Y + (end.Y - half.Y) * i / 5);
    client.Button(1, false);
    EXPECT_TRUE(run.Shows(moved, why)) << "after the release: " << why;
    EXPECT_EQ(run.Close(), 0);
}

// The caption buttons and the frame of the skinned gallery in the window:
// the roll-up button rolls the form up and down, the corner sizes it and
// the maximise button maximises it, as headless; the close button ends the
// program.
TEST_F(DemoWindowTest, TheCaptionButtonsRollUpMaximiseAndCloseTheGalleryAndItsCornerSizesIt) {
    ASSERT_TRUE(StartServer(1024, 768)) << "Xvfb did not start";

    TGalleryForm* form = Open(640, 480);
    const TPoint hot = Centre(ScreenRectOf(form, "SkinButtonHot"));
    auto centreOf = [&](const char* Name) {
        TkxActiveSkinObject* o =
            form->Skinner->FindObjectIf([&](TkxActiveSkinObject& x) { return x.IDName == Name; });
        return o ? TPoint{form->Left() + (o->ObjectRect.Left + o->ObjectRect.Right) / 2,
                          form->Top() + (o->ObjectRect.Top + o->ObjectRect.Bottom) / 2}
                 : TPoint{-1, -1};
    };
    const TPoint roll = centreOf("rollupbutton");
    ASSERT_GE(roll.X, 0);
    Click(roll.X, roll.Y);
    Advance(kGallerySettleMs);
    ASSERT_TRUE(form->Skinner->FRollUpState());
    const TSnapshot rolled = SnapshotScreen();
    Click(roll.X, roll.Y);
    Advance(kGallerySettleMs);
    ASSERT_FALSE(form->Skinner->FRollUpState());
    const TSnapshot unrolled = SnapshotScreen();
    ASSERT_NE(rolled.Pixels, unrolled.Pixels);
    // Sized by its bottom-right corner (the first point of the rounded
    // shape on the way in), then maximised by its button.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(form->Handle(), region);
    Integer in = 1;
    while (in < 20 && !PtInRegion(region, form->Width() - in, form->Height() - in)) ++in;
    DeleteObject(region);
    const TPoint corner{form->Left() + form->Width() - in, form->Top() + form->Height() - in},
        sized{corner.X - 120, corner.Y - 90};
    Drag(corner, sized, 3);
    Advance(kGallerySettleMs);
    ASSERT_EQ(form->Width(), 520);
    const TSnapshot smaller = SnapshotScreen();
    const TPoint max = centreOf("maxbutton");
    Click(max.X, max.Y);
    Advance(kGallerySettleMs);
    ASSERT_EQ(form->Skinner->WindowState(), wsMaximized);
    const TSnapshot maximised = SnapshotScreen();
    ASSERT_NE(smaller.Pixels, maximised.Pixels);
    const TPoint close = centreOf("closebutton");
    ASSERT_GE(close.X, 0);

    TRunningDemo run(Server(), "640x480");
    ASSERT_NO_FATAL_FAILURE(run.Check());
    TX11Client& client = run.Client;
    const uint64_t window = run.Window;
    run.MoveTo(hot);
    std::string why;
    EXPECT_TRUE(run.ClickShows(roll, rolled, why)) << "rolled up: " << why;
    EXPECT_TRUE(run.ClickShows(roll, unrolled, why)) << "rolled down: " << why;
    run.MoveTo(corner);
    client.Button(1, true);
    for (int i = 1; i <= 5; ++i)
        client.MovePointer(window, corner.X + (sized.X - corner.X) * i / 5, corner.Y + (sized.Y - corner.Y) * i / 5);
    client.Button(1, false);
    EXPECT_TRUE(run.Shows(smaller, why)) << "sized: " << why;
    EXPECT_TRUE(run.ClickShows(max, maximised, why)) << "maximised: " << why;
    run.Click(close);
    EXPECT_EQ(run.Demo.Wait(10000), 0);
}

// The gallery's context menu and its system menu open as skinned menus in
// the window as they do headless, and their commands run there.
TEST_F(DemoWindowTest, TheContextMenuAndTheSystemMenuOpenSkinnedAndRunTheirCommandsAsHeadless) {
    ASSERT_TRUE(StartServer(1024, 768)) << "Xvfb did not start";

    TGalleryForm* form = Open(640, 480);
    const TPoint hot = Centre(ScreenRectOf(form, "SkinButtonHot"));
    const TPoint context = Centre(ScreenRectOf(form, "SpeedButtonClicks"));
    const TPoint caption{form->Left() + form->Width() / 2, form->Top() + 10};
    TkxSkinMenu* engine = form->Skinner->SkinMenu;
    auto itemNamed = [&](const char* Name) {
        TkxSkinPopupWindow* l = engine->DeepestLevel();
        RECT w{};
        GetWindowRect(l->WindowHandle(), &w);
        for (Integer i = 0; i < l->ItemCount(); ++i)
            if (l->Item(i)->MenuItem->Name() == Name)
                return TPoint{w.Left + (l->Item(i)->ObjectRect.Left + l->Item(i)->ObjectRect.Right) / 2,
                              w.Top + (l->Item(i)->ObjectRect.Top + l->Item(i)->ObjectRect.Bottom) / 2};
        return TPoint{-1, -1};
    };
    Move(hot.X, hot.Y);
    Advance(kGallerySettleMs);
    Click(context.X, context.Y, ibRight);
    Advance(kGallerySettleMs);
    ASSERT_EQ(engine->LevelCount(), 1);
    const TSnapshot contextMenu = SnapshotScreen();
    const TPoint paste = itemNamed("MenuPaste");
    Click(paste.X, paste.Y);
    Advance(kGallerySettleMs);
    ASSERT_EQ(form->Caption(), "Context menu ran Paste");
    const TSnapshot pasted = SnapshotScreen();
    Click(caption.X, caption.Y, ibRight);
    Advance(kGallerySettleMs);
    ASSERT_EQ(engine->LevelCount(), 1);
    const TSnapshot systemMenu = SnapshotScreen();
    const TPoint roll = itemNamed("NRV_ROLLUP");
    ASSERT_GE(roll.X, 0);
    Click(roll.X, roll.Y);
    Advance(kGallerySettleMs);
    ASSERT_TRUE(form->Skinner->FRollUpState());
    const TSnapshot rolled = SnapshotScreen();

    TRunningDemo run(Server(), "640x480");
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(hot);
    std::string why;
    run.Click(context, 3);
    EXPECT_TRUE(run.Shows(contextMenu, why)) << "context menu: " << why;
    run.Click(paste, 1);
    EXPECT_TRUE(run.Shows(pasted, why)) << "its command: " << why;
    run.Click(caption, 3);
    EXPECT_TRUE(run.Shows(systemMenu, why)) << "system menu: " << why;
    run.Click(roll, 1);
    EXPECT_TRUE(run.Shows(rolled, why)) << "rolled up: " << why;
    EXPECT_EQ(run.Close(10000), 0);
}

TEST_F(DemoWindowTest, TheMainMenuBarOpensItsSkinnedDropDownAndTheSkinnedHintShowsAsHeadless) {
    const TGalleryOptions size;
    ASSERT_TRUE(StartServer(size.Width, size.Height + 64)) << "Xvfb did not start";

    page_ = gpMenus;
    TGalleryForm* form = Open(size.Width, size.Height);
    auto* bar = dynamic_cast<TkxSkinMainMenuBar*>(form->Find("MenuBarSkinned"));
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->Items().size(), 2u);
    const TRect file = bar->Items()[0]->ObjectRect;
    const TPoint fileAt = bar->ClientToScreen(Point((file.Left + file.Right) / 2, (file.Top + file.Bottom) / 2));
    const TPoint hot = RestPointer(form);
    auto* hint = dynamic_cast<TkxSkinHint*>(form->FindComponent("GallerySkinHint"));
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->IsVisible()) << "the staged hint shows in the skin's hint window";
    Move(hot.X, hot.Y);
    Advance(kGallerySettleMs);
    const TSnapshot before = SnapshotScreen();
    Move(fileAt.X, fileAt.Y);
    Advance(100);
    Click(fileAt.X, fileAt.Y);
    Advance(kGallerySettleMs);
    TkxSkinMenu* engine = form->Skinner->SkinMenu;
    ASSERT_EQ(engine->LevelCount(), 1);
    EXPECT_TRUE(bar->Items()[0]->FDown);
    const TSnapshot opened = SnapshotScreen();

    TRunningDemo run(Server(), std::to_string(size.Width) + "x" + std::to_string(size.Height), PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    TX11Client& client = run.Client;
    run.MoveTo(hot);
    std::string why;
    EXPECT_TRUE(run.Shows(before, why)) << "the bars and the hint: " << why;
    run.MoveTo(fileAt);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client.Button(1, true);
    client.Button(1, false);
    EXPECT_TRUE(run.Shows(opened, why)) << "File's drop-down: " << why;
    EXPECT_EQ(run.Close(10000), 0);
}

// The gallery's in-frame main menu opens in the window as it does
// headless, and its item's command runs there.
TEST_F(DemoWindowTest, TheMainMenuInTheFrameOpensAndRunsItsItemAsHeadless) {
    ASSERT_TRUE(StartServer(1024, 768)) << "Xvfb did not start";

    TGalleryForm* form = Open(640, 480);
    const TPoint hot = Centre(ScreenRectOf(form, "SkinButtonHot"));
    TkxActiveSkinObject* view =
        form->Skinner->FindObjectIf([](TkxActiveSkinObject& o) { return o.IDName == "MainView"; });
    ASSERT_NE(view, nullptr);
    const TRect v = view->ObjectRect.Offset(form->Left(), form->Top());
    const TPoint viewAt{(v.Left + v.Right) / 2, (v.Top + v.Bottom) / 2};
    TkxSkinMenu* engine = form->Skinner->SkinMenu;
    Move(hot.X, hot.Y);
    Advance(kGallerySettleMs);
    Click(viewAt.X, viewAt.Y);
    Advance(kGallerySettleMs);
    ASSERT_EQ(engine->LevelCount(), 1);
    const TSnapshot opened = SnapshotScreen();
    TkxSkinPopupWindow* l = engine->DeepestLevel();
    RECT w{};
    GetWindowRect(l->WindowHandle(), &w);
    ASSERT_GE(l->ItemCount(), 2);
    const TRect close = l->Item(1)->ObjectRect;
    const TPoint closeAt{w.Left + (close.Left + close.Right) / 2, w.Top + (close.Top + close.Bottom) / 2};
    Click(closeAt.X, closeAt.Y);
    Advance(kGallerySettleMs);
    ASSERT_EQ(form->Caption(), "Main menu ran View Close");
    const TSnapshot ran = SnapshotScreen();

    TRunningDemo run(Server(), "640x480");
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(hot);
    std::string why;
    EXPECT_TRUE(run.ClickShows(viewAt, opened, why)) << "main menu: " << why;
    EXPECT_TRUE(run.ClickShows(closeAt, ran, why)) << "its command: " << why;
    EXPECT_EQ(run.Close(10000), 0);
}

// The gallery's MDI window over it (kxdemo --mdi): its skinned documents
// tile, maximise into the window, cascade and scroll from its buttons in the
// X11 window as they do headless.
TEST_F(DemoWindowTest, TheMDIWindowsDocumentsTileMaximiseCascadeAndScrollInTheWindowAsHeadless) {
    ASSERT_TRUE(StartServer(1024, 768)) << "Xvfb did not start";

    TGalleryForm* form = Open(800, 600);
    const TPoint hot = Centre(ScreenRectOf(form, "SkinButtonHot"));
    TMDIWindow* w = OpenMDIWindow(form);
    Advance(kGallerySettleMs);
    const TSnapshot opened = SnapshotScreen();
    const TPoint tile = Centre(ScreenRectOf(w->TileButton));
    const TPoint maximise = Centre(ScreenRectOf(w->MaximizeButton));
    Click(tile.X, tile.Y);
    Advance(kGallerySettleMs);
    ASSERT_EQ(w->MDIChildren(0)->Width(), RectWidth(w->Skinner->GetMDIWorkArea()));
    const TSnapshot tiled = SnapshotScreen();
    Click(maximise.X, maximise.Y);
    Advance(kGallerySettleMs);
    ASSERT_TRUE(w->Skinner->IsMDIChildMaximized());
    const TSnapshot maximised = SnapshotScreen();
    ASSERT_NE(tiled.Pixels, maximised.Pixels);
    // Restored, cascaded, and one document pushed out: the skinned bars.
    const TPoint cascade = Centre(ScreenRectOf(w->CascadeButton));
    const TPoint push = Centre(ScreenRectOf(w->ScrollButton));
    Click(maximise.X, maximise.Y);
    Advance(kGallerySettleMs);
    Click(cascade.X, cascade.Y);
    Advance(kGallerySettleMs);
    const TSnapshot cascaded = SnapshotScreen();
    Click(push.X, push.Y);
    Advance(kGallerySettleMs);
    ASSERT_TRUE(w->Skinner->GetMDIHScrollBar()->Visible());
    const TSnapshot pushed = SnapshotScreen();

    TRunningDemo run(Server(), "800x600", {"--mdi"});
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(hot);
    std::string why;
    EXPECT_TRUE(run.Shows(opened, why)) << "opened: " << why;
    EXPECT_TRUE(run.ClickShows(tile, tiled, why)) << "tiled: " << why;
    EXPECT_TRUE(run.ClickShows(maximise, maximised, why)) << "maximised: " << why;
    run.Click(maximise);
    EXPECT_TRUE(run.ClickShows(cascade, cascaded, why)) << "cascaded: " << why;
    EXPECT_TRUE(run.ClickShows(push, pushed, why)) << "pushed out: " << why;
    // Closing the X window ends the program, the MDI window open or not.
    EXPECT_EQ(run.Close(10000), 0);
}

// The MDI window's tabs bar in the X11 window, in each of the library's
// skins chosen by the gallery's switch: the window opened by the gallery's
// button, a click on the first tab activates its document and the second
// tab's close button closes its document, each showing as it does headless.
class DemoWindowSkins : public DemoWindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(DemoWindowSkins, TheMDIWindowsTabsActivateAndCloseTheirDocumentsInTheWindowAsHeadless) {
    const Integer W = 1280, H = 1536;
    ASSERT_TRUE(StartServer(W, H)) << "Xvfb did not start";
    const char* skin = GetParam();
    {
        struct TStep {
            TPoint At;
            TSnapshot Shown;
        };
        std::vector<TStep> steps;
        TPoint hot;
        {
            TGalleryForm* form = Open(W, H);
            hot = Centre(ScreenRectOf(form, "SkinButtonHot"));
            auto step = [&](TPoint At) {
                Click(At.X, At.Y);
                Advance(kGallerySettleMs);
                PumpUntilIdle();
                steps.push_back({At, SnapshotScreen()});
            };
            const TRect choice = ScreenRectOf(form, skin);
            step({choice.Left + 8, (choice.Top + choice.Bottom) / 2});
            // The MDI window's section stands on the page of menus and forms.
            step(TabAt(form, gpMenus));
            step(Centre(ScreenRectOf(form, "MDIOpen")));
            TMDIWindow* w = OpenedMDIWindow();
            ASSERT_NE(w, nullptr);
            TkxSkinMDITabsBar* bar = w->TabsBar;
            ASSERT_EQ(bar->ObjectList.size(), 3u);
            const TRect t0 = bar->ObjectList[0]->ObjectRect;
            step(bar->ClientToScreen({t0.Left + 20, (t0.Top + t0.Bottom) / 2}));
            ASSERT_EQ(w->ActiveMDIChild(), w->Documents.front());
            ASSERT_NE(steps[1].Shown.Pixels, steps[2].Shown.Pixels);
            TkxMDITab* second = bar->ObjectList[1].get();
            const TRect b = second->ButtonRect;
            step(bar->ClientToScreen(
                {second->ObjectRect.Left + (b.Left + b.Right) / 2, second->ObjectRect.Top + (b.Top + b.Bottom) / 2}));
            ASSERT_EQ(w->MDIChildCount(), 2);
        }

        TRunningDemo run(Server(), std::to_string(W) + "x" + std::to_string(H));
        ASSERT_NO_FATAL_FAILURE(run.Check());
        run.MoveTo(hot);
        const char* names[] = {"skin chosen", "MDI window opened", "first tab", "closed by its tab"};
        std::string why;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_TRUE(run.ClickShows(steps[i].At, steps[i].Shown, why)) << names[i] << ": " << why;
        }
        EXPECT_EQ(run.Close(10000), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSkins, DemoWindowSkins, testing::Values("SkinLight", "SkinDark"),
                         [](const auto& info) { return std::string(info.param + 4); });

// The presenter in this process, on a private server.
class X11PresenterTest : public DemoWindowFixture {
protected:
    void TearDown() override {
        // The connection goes before the server does.
        SetPresenter(nullptr);
        DemoWindowFixture::TearDown();
    }
};

TEST_F(X11PresenterTest, PutsWhatChangedFeedsInputAndWaitsWithoutSpinning) {
    ASSERT_TRUE(StartServer(800, 600)) << "Xvfb did not start";
    auto owned = std::make_unique<TX11Presenter>(Server().Display(), "presenter-test");
    TX11Presenter* presenter = owned.get();
    bool closed = false;
    presenter->OnClose = [&] { closed = true; };
    SetPresenter(std::move(owned));

    page_ = gpPlatform;
    TGalleryForm* form = Open(800, 600);
    PresentScreen();
    TX11Client client(Server().Display());
    ASSERT_TRUE(client.Connected());
    const uint64_t window = client.FindWindow("presenter-test", 5000);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(window, presenter->WindowId());
    std::string why;
    // Exposure of the new window is answered from what was presented.
    auto settle = [&](uint32_t ms) {
        auto until = TSteady::now() + std::chrono::milliseconds(ms);
        while (TSteady::now() < until) presenter->WaitForEvents(10);
    };
    settle(100);
    EXPECT_TRUE(WaitForPixels(client, window, SnapshotScreen(), 3000, why)) << why;

    // Nothing changed: nothing is put.
    uint64_t puts = presenter->PutCount();
    PresentScreen();
    EXPECT_EQ(presenter->PutCount(), puts);

    // A check box changes: one band of rows is put, and the window shows it.
    TControl* check = form->Find("CheckOff");
    ASSERT_NE(check, nullptr);
    TRect r = ScreenRectOf(check);
    Click(r.Left + 5, (r.Top + r.Bottom) / 2);
    Move(790, 590);
    puts = presenter->PutCount();
    PresentScreen();
    EXPECT_GE(presenter->PutCount(), puts + 1);
    EXPECT_LE(presenter->PutCount(), puts + 3);
    EXPECT_TRUE(WaitForPixels(client, window, SnapshotScreen(), 3000, why)) << why;

    // A covered window is painted again from what was presented, without
    // anything new to present.
    client.ClearAndExpose(window);
    client.Sync();
    EXPECT_NE(client.Grab(window).Pixels, SnapshotScreen().Pixels);
    settle(100);
    EXPECT_TRUE(WaitForPixels(client, window, SnapshotScreen(), 3000, why)) << why;

    // Idle: the wait lasts its time and uses next to no processor time.
    settle(50);
    std::clock_t cpu = std::clock();
    auto start = TSteady::now();
    EXPECT_FALSE(presenter->WaitForEvents(200));
    double waited = std::chrono::duration<double, std::milli>(TSteady::now() - start).count();
    double used = 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC;
    EXPECT_GE(waited, 190.0);
    EXPECT_LT(used, 40.0);

    // Pointer and keys from the server reach the controls.
    TControl* box = form->Find("TypeHere");
    ASSERT_NE(box, nullptr);
    TPoint at = Centre(ScreenRectOf(box));
    client.MovePointer(window, at.X, at.Y);
    client.Button(1, true);
    client.Button(1, false);
    for (uint32_t keysym : {0x68u /* h */, 0x69u /* i */}) {
        client.Key(keysym, true);
        client.Key(keysym, false);
    }
    auto deadline = TSteady::now() + std::chrono::seconds(3);
    while (box->Text() != "hi" && TSteady::now() < deadline) {
        presenter->WaitForEvents(50);
        PumpUntilIdle();
    }
    EXPECT_EQ(box->Text(), "hi");
    EXPECT_EQ(Desktop::CursorPos(), at);

    // Shift makes a capital; the wheel goes to the focus; the right button
    // to the window under the pointer.
    HWND boxWindow = static_cast<TWinControl*>(box)->Handle();
    TMessageRecorder recorder(boxWindow);
    recorder.Only({WM_MOUSEWHEEL, WM_RBUTTONDOWN, WM_RBUTTONUP});
    client.Key(0xFFE1 /* Shift_L */, true);
    client.Key(0x78 /* x */, true);
    client.Key(0x78, false);
    client.Key(0xFFE1, false);
    client.Button(4, true);
    client.Button(4, false);
    client.Button(5, true);
    client.Button(5, false);
    client.Button(3, true);
    client.Button(3, false);
    deadline = TSteady::now() + std::chrono::seconds(3);
    while ((box->Text() != "hiX" || recorder.Messages().size() < 4) && TSteady::now() < deadline) {
        presenter->WaitForEvents(50);
        PumpUntilIdle();
    }
    EXPECT_EQ(box->Text(), "hiX");
    auto wheels = recorder.Of(WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(short(HIWORD(wheels[0].WParam)), WHEEL_DELTA);
    EXPECT_EQ(short(HIWORD(wheels[1].WParam)), -WHEEL_DELTA);
    EXPECT_EQ(recorder.Of(WM_RBUTTONDOWN).size(), 1u);
    EXPECT_EQ(recorder.Of(WM_RBUTTONUP).size(), 1u);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);

    // A key whose symbol has no key code of ours arrives as its character.
    recorder.Clear();
    recorder.Only({WM_CHAR, WM_KEYDOWN});
    ASSERT_TRUE(client.MapKeySym(0xE9 /* eacute */));
    // The presenter hears of the new mapping before the key comes.
    settle(100);
    client.Key(0xE9, true);
    client.Key(0xE9, false);
    deadline = TSteady::now() + std::chrono::seconds(3);
    while (recorder.Of(WM_CHAR).empty() && TSteady::now() < deadline) {
        presenter->WaitForEvents(50);
        PumpUntilIdle();
    }
    auto chars = recorder.Of(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].WParam, WPARAM(0xE9));
    EXPECT_TRUE(recorder.Of(WM_KEYDOWN).empty());

    // The window manager's close request.
    client.RequestClose(window);
    deadline = TSteady::now() + std::chrono::seconds(3);
    while (!closed && TSteady::now() < deadline) presenter->WaitForEvents(50);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(presenter->Closed());
}

TEST_F(X11PresenterTest, ANotifyIconShowsInTheStripAndItsClickReachesTheWindow) {
    ASSERT_TRUE(StartServer(640, 480)) << "Xvfb did not start";
    auto owned = std::make_unique<TX11Presenter>(Server().Display(), "tray-test");
    TX11Presenter* presenter = owned.get();
    SetPresenter(std::move(owned));
    Desktop::SetScreenSize(640, 480);
    std::vector<LPARAM> got;
    HWND tray = AllocateHWnd([&](TMessage& m) {
        if (m.Msg == WM_APP + 1) got.push_back(m.LParam);
    });
    NOTIFYICONDATA d;
    d.hWnd = tray;
    d.uID = 1;
    d.uFlags = NIF_MESSAGE | NIF_ICON;
    d.uCallbackMessage = WM_APP + 1;
    d.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    PumpUntilIdle();
    PresentScreen();
    TX11Client client(Server().Display());
    ASSERT_TRUE(client.Connected());
    const uint64_t window = client.FindWindow("tray-test", 5000);
    ASSERT_NE(window, 0u);
    std::string why;
    auto until = TSteady::now() + std::chrono::milliseconds(100);
    while (TSteady::now() < until) presenter->WaitForEvents(10);
    EXPECT_TRUE(WaitForPixels(client, window, SnapshotScreen(), 3000, why)) << "the strip shows: " << why;
    const TRect icon = Desktop::NotifyIcons().at(0).Rect;
    client.MovePointer(window, (icon.Left + icon.Right) / 2, (icon.Top + icon.Bottom) / 2);
    client.Button(1, true);
    client.Button(1, false);
    auto deadline = TSteady::now() + std::chrono::seconds(3);
    while (std::count(got.begin(), got.end(), LPARAM(WM_LBUTTONUP)) == 0 && TSteady::now() < deadline) {
        presenter->WaitForEvents(50);
        PumpUntilIdle();
    }
    EXPECT_EQ(std::count(got.begin(), got.end(), LPARAM(WM_LBUTTONDOWN)), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), LPARAM(WM_LBUTTONUP)), 1);
    DeallocateHWnd(tray);
}

TEST_F(X11PresenterTest, TheWindowFollowsTheScreenSize) {
    ASSERT_TRUE(StartServer(800, 600)) << "Xvfb did not start";
    auto owned = std::make_unique<TX11Presenter>(Server().Display(), "resize-test");
    TX11Presenter* presenter = owned.get();
    SetPresenter(std::move(owned));
    TX11Client client(Server().Display());
    ASSERT_TRUE(client.Connected());
    // No pixels: no window, and a zero wait does not block.
    presenter->Present(TSurface{}, {TRect{0, 0, 10, 10}});
    EXPECT_EQ(presenter->WindowId(), 0u);
    auto start = TSteady::now();
    EXPECT_FALSE(presenter->WaitForEvents(0));
    const double waited = std::chrono::duration<double, std::milli>(TSteady::now() - start).count();
    EXPECT_LT(waited, 50.0);
    std::string why;
    for (TSize size : {TSize{320, 200}, TSize{500, 300}, TSize{200, 150}}) {
        Desktop::SetScreenSize(size.cx, size.cy);
        PresentScreen();
        const uint64_t window = client.FindWindow("resize-test", 5000);
        ASSERT_NE(window, 0u);
        auto until = TSteady::now() + std::chrono::milliseconds(100);
        while (TSteady::now() < until) presenter->WaitForEvents(10);
        // The bare desktop in its colour, at the new size.
        TSnapshot expected;
        expected.Width = size.cx;
        expected.Height = size.cy;
        const COLORREF desk = GetSysColor(COLOR_DESKTOP);
        expected.Pixels.assign(size_t(size.cx) * size_t(size.cy),
                               (uint32_t(GetRValue(desk)) << 16) | (uint32_t(GetGValue(desk)) << 8) | GetBValue(desk));
        EXPECT_TRUE(WaitForPixels(client, window, expected, 3000, why)) << size.cx << "x" << size.cy << ": " << why;
    }
}

// Without a server to reach.
class X11PresenterWithoutServer : public GalleryFixture {};

TEST_F(X11PresenterWithoutServer, AnUnreachableDisplayIsAClearError) {
    EXPECT_THROW(TX11Presenter(":65000", "nowhere"), Exception);
    // The program says so and fails.
    TChild demo(KX_DEMO_EXE, {"--window"}, {"DISPLAY=:65000", "KX_X11_MODE=onewindow"}, true);
    EXPECT_EQ(demo.Wait(10000), 1);
}

TEST_F(DemoWindowTest, TheRangeControlsAnswerMouseKeysAndWheelAsHeadless) {
    ASSERT_TRUE(StartServer(1024, 768)) << "Xvfb did not start";

    // Headless: the skinned bar's thumb dragged, the built-in vertical bar's
    // increase arrow clicked, the skinned slider's ruler clicked right of its
    // thumb and then the right arrow key, the built-in track bar's thumb
    // clicked and the wheel turned toward the user.
    page_ = gpRange;
    TGalleryForm* form = Open(1024, 720);
    const TPoint hot = RestPointer(form);
    auto* bar = dynamic_cast<TkxSkinScrollBar*>(form->Find("SkinHScrollBar"));
    ASSERT_NE(bar, nullptr);
    const TPoint thumb = bar->ClientToScreen(Centre(bar->Buttons[0].R));
    const TRect vbar = ScreenRectOf(form, "BuiltInVScrollBar");
    const TPoint arrow{vbar.Left + 8, vbar.Bottom - 8};
    auto* slider = dynamic_cast<TkxSkinSlider*>(form->Find("SkinHSlider"));
    ASSERT_NE(slider, nullptr);
    const TPoint ruler =
        slider->ClientToScreen({slider->FThumbRect.Right + 30, slider->FRulerOrg.Y + slider->Ruler()->Height() / 2});
    auto* track = dynamic_cast<TkxSkinTrackBar*>(form->Find("BuiltInHTrackBar"));
    ASSERT_NE(track, nullptr);
    const TPoint knob = track->ClientToScreen(Centre(track->BR));
    const Integer position = bar->Position(), arrowPos = dynamic_cast<TkxSkinScrollBar*>(form->Find("BuiltInVScrollBar"))->Position();
    const Integer sliderValue = slider->Value(), trackValue = track->Value();
    std::vector<TSnapshot> steps;
    auto settle = [&] {
        Advance(kGallerySettleMs);
        steps.push_back(SnapshotScreen());
    };
    Move(thumb.X, thumb.Y);
    Press();
    for (int i = 1; i <= 5; ++i) Move(thumb.X + 6 * i, thumb.Y);
    Release();
    settle();
    Click(arrow.X, arrow.Y);
    settle();
    Click(ruler.X, ruler.Y);
    settle();
    KeyDown(VK_RIGHT);
    KeyUp(VK_RIGHT);
    settle();
    Click(knob.X, knob.Y);
    settle();
    Wheel(-120);
    settle();
    ASSERT_GT(bar->Position(), position);
    ASSERT_EQ(dynamic_cast<TkxSkinScrollBar*>(form->Find("BuiltInVScrollBar"))->Position(), arrowPos + 1);
    ASSERT_EQ(slider->Value(), sliderValue + 20);
    ASSERT_EQ(track->Value(), trackValue + 1);

    TRunningDemo run(Server(), "1024x720", PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    TX11Client& client = run.Client;
    const uint64_t window = run.Window;
    run.MoveTo(hot);
    std::string why;
    run.MoveTo(thumb);
    client.Button(1, true);
    for (int i = 1; i <= 5; ++i) client.MovePointer(window, thumb.X + 6 * i, thumb.Y);
    client.Button(1, false);
    EXPECT_TRUE(run.Shows(steps[0], why)) << "thumb dragged: " << why;
    EXPECT_TRUE(run.ClickShows(arrow, steps[1], why)) << "arrow clicked: " << why;
    EXPECT_TRUE(run.ClickShows(ruler, steps[2], why)) << "ruler clicked: " << why;
    run.Key(0xFF53 /* Right */);
    EXPECT_TRUE(run.Shows(steps[3], why)) << "right arrow key: " << why;
    EXPECT_TRUE(run.ClickShows(knob, steps[4], why)) << "track bar focused: " << why;
    client.Button(5, true);
    client.Button(5, false);
    EXPECT_TRUE(run.Shows(steps[5], why)) << "wheel turned: " << why;
    EXPECT_EQ(run.Close(), 0);
}

// The README's example: Run() shows its form on the X display by itself.
class ExampleWindowTest : public DemoWindowFixture {
protected:
    // The example's form, built here the same way and shown headless.
    TForm* OpenExampleForm() {
        auto* form = new TForm(Application());
        form->SetBounds(100, 100, 320, 200);
        form->SetCaption("Hello");
        auto* skin = new TkxSkinData(form);
        LoadDefaultSkin(skin);
        auto* skinner = new TkxNorvane(form);
        skinner->SetSkinData(skin);
        auto* about = new TkxSkinButton(form);
        about->SetName("About");
        about->SetParent(form);
        about->SetBounds(50, 80, 100, 28);
        about->SetCaption("About");
        about->SetSkinDataName("button");
        about->SetSkinData(skin);
        auto* ok = new TkxSkinButton(form);
        ok->SetName("OK");
        ok->SetParent(form);
        ok->SetBounds(170, 80, 100, 28);
        ok->SetCaption("OK");
        ok->SetSkinDataName("button");
        ok->SetSkinData(skin);
        Application()->SetMainForm(form);
        form->Show();
        PumpUntilIdle();
        Advance(kGallerySettleMs);
        return form;
    }
};

TEST_F(ExampleWindowTest, RunShowsTheFormInAnX11WindowAndItsButtonEndsTheProgram) {
    ASSERT_TRUE(StartServer()) << "Xvfb did not start";
    TForm* form = OpenExampleForm();
    const TSnapshot expected = SnapshotScreen();
    const TRect ok = ScreenRectOf(dynamic_cast<TControl*>(form->FindComponent("OK")));

    TChild example(KX_EXAMPLE_EXE, {}, {"DISPLAY=" + Server().Display(), "KX_X11_MODE=onewindow"});
    ASSERT_TRUE(example.Started());
    TX11Client client(Server().Display());
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.HasXTest());
    // The window takes the main form's caption.
    const uint64_t window = client.FindWindow("Hello", 10000);
    ASSERT_NE(window, 0u) << "no window appeared";
    std::string why;
    EXPECT_TRUE(WaitForPixels(client, window, expected, kSettleMs, why, std::nullopt, {example.Pid(), Server().Pid()})) << why;

    // A click on OK closes the main form, which ends the program normally.
    client.MovePointer(window, (ok.Left + ok.Right) / 2, (ok.Top + ok.Bottom) / 2);
    client.Button(1, true);
    client.Button(1, false);
    EXPECT_EQ(example.Wait(kSettleMs), 0);
}

TEST_F(ExampleWindowTest, RunShowsTheFormAsAWindowOfTheDesktopByDefault) {
    ASSERT_TRUE(StartServer()) << "Xvfb did not start";
    TForm* form = OpenExampleForm();
    const TSnapshot expected = SnapshotWindow(form->Handle());
    const TRect ok = ScreenRectOf(dynamic_cast<TControl*>(form->FindComponent("OK")));
    const TRect place = Bounds(100, 100, 320, 200);

    // An empty mode is the default.
    TChild example(KX_EXAMPLE_EXE, {}, {"DISPLAY=" + Server().Display(), "KX_X11_MODE="});
    ASSERT_TRUE(example.Started());
    TX11Client client(Server().Display());
    ASSERT_TRUE(client.HasXTest());
    // The form is the window, at its place and size, with its caption.
    const uint64_t window = client.FindWindow("Hello", 10000);
    ASSERT_NE(window, 0u) << "no window appeared";
    TRect shownAt;
    for (const TX11WindowFacts& f : ListX11Windows(Server().Display()))
        if (f.Id == window) shownAt = f.Rect;
    EXPECT_EQ(shownAt, place);
    // Inside its rounded frame it shows what the form shows headless.
    std::string why;
    EXPECT_TRUE(WaitForPixels(client, window, expected, kSettleMs, why, Rect(10, 10, 310, 190),
                              {example.Pid(), Server().Pid()}))
        << why;

    client.MovePointer(window, (ok.Left + ok.Right) / 2 - place.Left, (ok.Top + ok.Bottom) / 2 - place.Top);
    client.Button(1, true);
    client.Button(1, false);
    EXPECT_EQ(example.Wait(kSettleMs), 0);
}

TEST(Example, TheReadmeShowsTheExampleAsItStands) {
    const std::string readme = ReadText(KX_SOURCE_DIR "/README.md");
    const size_t section = readme.find("\n## Using it\n");
    ASSERT_NE(section, std::string::npos);
    const size_t start = readme.find("```cpp\n", section);
    ASSERT_NE(start, std::string::npos);
    const size_t end = readme.find("```\n", start + 7);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(readme.substr(start + 7, end - start - 7), ReadText(KX_SOURCE_DIR "/examples/hello.cpp"));
}

TEST(Example, WithoutADisplayOrWithASkinThatCannotBeLoadedItSaysWhy) {
    TRunResult r = RunProgram(KX_EXAMPLE_EXE, {}, 20000, {"DISPLAY="});
    EXPECT_EQ(r.Code, 1) << r.Out;
    EXPECT_NE(r.Out.find("DISPLAY is not set"), std::string::npos) << r.Out;
    const std::string missing = "/nonexistent/skin.skn";
    r = RunProgram(KX_EXAMPLE_EXE, {missing}, 20000, {"DISPLAY="});
    EXPECT_EQ(r.Code, 1) << r.Out;
    EXPECT_NE(r.Out.find("\"" + missing + "\". No such file"), std::string::npos) << r.Out;
    r = RunProgram(KX_EXAMPLE_EXE, {KX_SOURCE_DIR "/README.md"}, 20000, {"DISPLAY="});
    EXPECT_EQ(r.Code, 1) << r.Out;
    EXPECT_NE(r.Out.find("README.md: not a skin"), std::string::npos) << r.Out;
}

} // namespace
} // namespace kx::test

#endif

namespace kx::test {
namespace {

#if KX_TEST_HAVE_X11
TEST(X11Keys, KeySymsBecomeTheKeysOfAUsLayout) {
    struct TCase {
        uint32_t KeySym;
        UINT Vk;
    } cases[] = {
        {0x61, 'A'},          {0x41, 'A'},          {0x7A, 'Z'},         {0x30, '0'},          {0x39, '9'},
        {0xFFBE, VK_F1},      {0xFFC9, VK_F12},     {0xFF0D, VK_RETURN}, {0xFF8D, VK_RETURN},  {0xFF1B, VK_ESCAPE},
        {0xFF08, VK_BACK},    {0xFF09, VK_TAB},     {0xFE20, VK_TAB},    {0x20, VK_SPACE},     {0xFFFF, VK_DELETE},
        {0xFF51, VK_LEFT},    {0xFF54, VK_DOWN},    {0xFF55, VK_PRIOR},  {0xFF50, VK_HOME},    {0xFFB5, VK_NUMPAD5},
        {0xFFE1, VK_SHIFT},   {0xFFE2, VK_SHIFT},   {0xFFE4, VK_CONTROL}, {0xFFE9, VK_MENU},   {0xFFE5, VK_CAPITAL},
        {0x3B, VK_OEM_1},     {0x2F, VK_OEM_2},     {0x5B, VK_OEM_4},    {0x27, VK_OEM_7},     {0x2D, VK_OEM_MINUS},
        // Text without a key of its own.
        {0x21, 0},            {0xE9, 0},            {0x10020AC, 0},      {0, 0},
    };
    for (const TCase& c : cases) EXPECT_EQ(KeySymToVirtualKey(c.KeySym), c.Vk) << std::hex << c.KeySym;
}

TEST(X11Keys, KeySymsThatAreCharacters) {
    struct TCase {
        uint32_t KeySym, Codepoint;
    } cases[] = {
        {0x61, 'a'},          {0x7E, '~'},      {0xE9, 0xE9},   {0xA0, 0xA0},   {0x10020AC, 0x20AC}, {0x1010000, 0x10000},
        {0xFF0D, 0},          {0x1F, 0},        {0x7F, 0},      {0x100D800, 0}, {0x1110000, 0},      {0x20AC, 0},
    };
    for (const TCase& c : cases) EXPECT_EQ(KeySymToCodepoint(c.KeySym), c.Codepoint) << std::hex << c.KeySym;
}
#endif

// The menu buttons' section in the window, as headless: the push menu
// button's context menu and its command, then the picker's colour grid and
// the colour chosen in it.
TEST_F(DemoWindowTest, TheMenuButtonsOpenTheirMenusInTheWindowAsHeadless) {
    ASSERT_TRUE(StartServer(1280, 1536)) << "Xvfb did not start";

    page_ = gpMenus;
    TGalleryForm* form = Open(1280, 1536);
    const TPoint hot = RestPointer(form);
    const TPoint menu = Centre(ScreenRectOf(form, "MenuButtonMenu"));
    const TRect pickRect = ScreenRectOf(form, "MenuButtonPicker");
    const TPoint pick{pickRect.Right - 5, (pickRect.Top + pickRect.Bottom) / 2};
    TkxSkinMenu* engine = form->Skinner->SkinMenu;
    Move(hot.X, hot.Y);
    Advance(kGallerySettleMs);
    Click(menu.X, menu.Y);
    Advance(kGallerySettleMs);
    ASSERT_EQ(engine->LevelCount(), 1);
    const TSnapshot contextMenu = SnapshotScreen();
    TkxSkinPopupWindow* l = engine->DeepestLevel();
    RECT lw{};
    GetWindowRect(l->WindowHandle(), &lw);
    TPoint paste{-1, -1};
    for (Integer i = 0; i < l->ItemCount(); ++i)
        if (l->Item(i)->MenuItem->Name() == "MenuPaste")
            paste = TPoint{lw.Left + (l->Item(i)->ObjectRect.Left + l->Item(i)->ObjectRect.Right) / 2,
                     lw.Top + (l->Item(i)->ObjectRect.Top + l->Item(i)->ObjectRect.Bottom) / 2};
    ASSERT_GE(paste.X, 0);
    Click(paste.X, paste.Y);
    Advance(kGallerySettleMs);
    ASSERT_EQ(form->Caption(), "Context menu ran Paste");
    const TSnapshot pasted = SnapshotScreen();
    Click(pick.X, pick.Y);
    Advance(kGallerySettleMs);
    auto* grid = dynamic_cast<TkxSkinImagesMenu*>(form->FindComponent("MenuButtonColourGrid"));
    ASSERT_NE(grid, nullptr);
    TkxSkinImagesMenuPopupWindow* w = grid->PopupWindow();
    ASSERT_NE(w, nullptr);
    const TSnapshot gridOpen = SnapshotScreen();
    const TRect cell = grid->ImagesItems()->Items(2)->ItemRect;
    const TPoint swatch{w->Left() + (cell.Left + cell.Right) / 2, w->Top() + (cell.Top + cell.Bottom) / 2};
    Click(swatch.X, swatch.Y);
    Advance(kGallerySettleMs);
    ASSERT_EQ(grid->ItemIndex(), 2);
    const TSnapshot chosen = SnapshotScreen();

    TRunningDemo run(Server(), "1280x1536", PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(hot);
    std::string why;
    EXPECT_TRUE(run.ClickShows(menu, contextMenu, why)) << "context menu: " << why;
    EXPECT_TRUE(run.ClickShows(paste, pasted, why)) << "its command: " << why;
    EXPECT_TRUE(run.ClickShows(pick, gridOpen, why)) << "colour grid: " << why;
    EXPECT_TRUE(run.ClickShows(swatch, chosen, why)) << "colour chosen: " << why;
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
} // namespace kx::test
