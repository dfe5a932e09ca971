/*
 * Drives the properties of forms, panels and windowless blocks through a simulated desktop and
 * checks both the values read back and the pixels or messages they lead to. Controls are built on
 * a form from the fixture, changed through their setters, and inspected at once where the effect
 * is immediate. Effects that wait for painting, posted messages or idle work need PumpUntilIdle
 * first, so its place between a change and a check matters. Expected pixels treat the form's
 * client origin as the screen's origin, so a child's position is added to its parent's.
 */
#include "ControlsTestSupport.h"

#include "platform/controls/Menus.h"
#include "platform/testing/MessageRecorder.h"

namespace kx::test {
namespace {

class Properties : public ControlsFixture {};

// Records the component messages a control performs on itself.
class TNoticeBlock : public TBlock {
public:
    using TBlock::TBlock;
    std::vector<UINT> Notices;

protected:
    void WndProc(TMessage& Message) override {
        // Recorded before the base class acts, so a message sent from inside another's handling
        // lands after the one that caused it. The window takes in offsets 0 to 99 from CM_BASE and
        // leaves ordinary window messages out.
        if (Message.Msg >= CM_BASE && Message.Msg < CM_BASE + 100) Notices.push_back(Message.Msg);
        TBlock::WndProc(Message);
    }
};

TEST_F(Properties, ChangesAnnounceThemselvesWithComponentMessages) {
    TForm* form = NewForm({0, 0, 200, 200});
    auto* block = new TNoticeBlock(form, form, {10, 10, 50, 50}, RGB(1, 1, 1));
    // The comparison at the end is exact in order and number, so anything announced during
    // construction has to go first.
    block->Notices.clear();
    block->SetEnabled(false);
    block->SetVisible(false);
    block->SetCaption("x");
    block->SetColor(RGB(9, 9, 9));
    block->Font()->SetSize(20);
    block->SetCursor(crCross);
    block->SetShowHint(true);
    // Setting the same value again says nothing.
    block->SetEnabled(false);
    block->SetCaption("x");
    const std::vector<UINT> expected = {CM_ENABLEDCHANGED, CM_VISIBLECHANGED, CM_TEXTCHANGED, CM_COLORCHANGED,
                                        CM_FONTCHANGED,    CM_CURSORCHANGED,  CM_SHOWHINTCHANGED};
    EXPECT_EQ(block->Notices, expected);
}

TEST_F(Properties, ParentColorFontAndShowHintFlowDownUntilAChildSetsItsOwn) {
    TForm* form = NewForm({0, 0, 200, 200}, RGB(10, 20, 30));
    auto* box = new TPanelBox(form, form, {10, 10, 150, 150}, RGB(0, 0, 0));
    // The box starts with a black of its own; turning the flag on must replace it at once, without
    // waiting for the form's next change.
    box->SetParentColor(true);
    auto* inner = new TBlock(form, box, {5, 5, 20, 20}, RGB(0, 0, 0));
    inner->SetParentColor(true);
    EXPECT_EQ(box->Color(), RGB(10, 20, 30));
    EXPECT_EQ(inner->Color(), RGB(10, 20, 30));

    form->SetColor(RGB(40, 50, 60));
    EXPECT_EQ(box->Color(), RGB(40, 50, 60));
    EXPECT_EQ(inner->Color(), RGB(40, 50, 60));
    EXPECT_TRUE(inner->ParentColor());

    // An explicit colour clears ParentColor, which is what stops the form's next change from
    // reaching this block.
    inner->SetColor(RGB(1, 2, 3));
    EXPECT_FALSE(inner->ParentColor());
    form->SetColor(RGB(70, 80, 90));
    EXPECT_EQ(inner->Color(), RGB(1, 2, 3));

    form->Font()->SetName("Arial");
    form->Font()->SetSize(14);
    EXPECT_EQ(box->Font()->Name(), "Arial");
    EXPECT_EQ(inner->Font()->Size(), 14);
    EXPECT_TRUE(inner->ParentFont());
    // Breaking the chain in the middle: the box stops following the form, but the block inside
    // still follows the box, so it goes from 14 to 9.
    box->Font()->SetSize(9);
    EXPECT_FALSE(box->ParentFont());
    EXPECT_EQ(inner->Font()->Size(), 9);

    form->SetShowHint(true);
    EXPECT_TRUE(inner->ShowHint());
    EXPECT_TRUE(inner->ParentShowHint());

    // The window's background brush follows the colour.
    PumpUntilIdle();
    // The box covers 10 to 150, so (160, 160) shows the form itself. The point (12, 12) lies in
    // the box but before the inner block, which starts at 10 + 5 = 15, so it shows the box's
    // inherited colour.
    EXPECT_EQ(SnapshotScreen().ColorAt(160, 160), static_cast<COLORREF>(RGB(70, 80, 90)));
    EXPECT_EQ(SnapshotScreen().ColorAt(12, 12), static_cast<COLORREF>(RGB(70, 80, 90)));
}

TEST_F(Properties, CaptionOfAWindowedControlIsTheWindowText) {
    TForm* form = NewForm({0, 0, 200, 200});
    form->SetCaption("Hello");
    EXPECT_EQ(GetWindowTextString(form->Handle()), "Hello");
    // This goes round SetCaption, so Caption has to reflect the window's text and not just the
    // last value set through the property.
    SetWindowText(form->Handle(), "From outside");
    EXPECT_EQ(form->Caption(), "From outside");
    // The text survives a new window.
    form->SetBorderStyle(bsSingle);
    // The handle is asked for again because one kept from before the border change would name the
    // old window.
    EXPECT_EQ(GetWindowTextString(form->Handle()), "From outside");
}

class TActionBox : public TPanelBox {
public:
    using TPanelBox::TPanelBox;
    using TPanelBox::Click;
};

TEST_F(Properties, LinkedControlsFollowTheirAction) {
    TForm* form = NewForm({0, 0, 200, 200});
    auto* action = new TAction(form);
    action->SetCaption("&Run");
    action->SetHint("Runs it");
    int runs = 0;
    action->OnExecute = [&](TObject*) { ++runs; };
    auto* box = new TActionBox(form, form, {10, 10, 50, 50}, RGB(1, 1, 1));
    box->SetAction(action);
    EXPECT_EQ(box->Caption(), "&Run");
    EXPECT_EQ(box->Hint(), "Runs it");
    action->SetEnabled(false);
    EXPECT_FALSE(box->Enabled());
    action->SetEnabled(true);
    action->SetVisible(false);
    EXPECT_FALSE(box->Visible());
    // The box must be both enabled and visible again here, or the click below would not reach it
    // and runs would stay 0.
    action->SetVisible(true);
    Click(20, 20);
    EXPECT_EQ(runs, 1);
    // Idle time updates the actions of the visible forms.
    bool enable = false;
    // The handler reads enable by reference, so flipping the local changes what the next idle pass
    // applies to the action and, through it, to the box.
    action->OnUpdate = [&](TObject*) { action->SetEnabled(enable); };
    PumpUntilIdle();
    EXPECT_FALSE(box->Enabled());
    enable = true;
    PumpUntilIdle();
    EXPECT_TRUE(box->Enabled());
    // Deleting the action has to clear the box's link, or the box would keep a dangling pointer.
    delete action;
    EXPECT_EQ(box->Action(), nullptr);
}

// Idle time asks every action-linked component the form owns, a control
// or a menu item, among others that have no action or are no control, and
// the form itself.
TEST_F(Properties, IdleTimeUpdatesTheFormsLinkedControlsAndMenuItems) {
    TForm* form = NewForm({0, 0, 200, 200});
    auto* action = new TAction(form);
    action->OnExecute = [](TObject*) {};
    bool enable = false;
    action->OnUpdate = [&](TObject*) { action->SetEnabled(enable); };
    // This box and the menu item after it carry no action and are created ahead of the linked
    // ones, so the idle walk has to get past them.
    new TActionBox(form, form, {60, 10, 90, 40}, RGB(2, 2, 2));
    new TMenuItem(form);
    auto* box = new TActionBox(form, form, {10, 10, 50, 50}, RGB(1, 1, 1));
    box->SetAction(action);
    auto* item = new TMenuItem(form);
    item->SetAction(action);
    form->SetAction(action);
    // The second round starts with the form disabled by the first, so a disabled form must still
    // have its action updated.
    for (bool e : {false, true, false}) {
        enable = e;
        PumpUntilIdle();
        EXPECT_EQ(box->Enabled(), e);
        EXPECT_EQ(item->Enabled(), e);
        EXPECT_EQ(form->Enabled(), e);
    }
    // OnUpdate refers to the local enable, so the action goes before that variable does.
    delete action;
}

TEST_F(Properties, CanvasesDrawOutsidePaintingToo) {
    TForm* form = NewForm({0, 0, 200, 200}, RGB(255, 255, 255));
    auto* box = new TPanelBox(form, form, {10, 10, 110, 110}, RGB(0, 0, 255));
    auto* block = new TBlock(form, form, {120, 10, 160, 50}, RGB(0, 255, 0));
    PumpUntilIdle();
    EXPECT_GT(box->Canvas()->TextWidth("Wide text"), box->Canvas()->TextWidth("W"));
    // A windowless control's canvas is its place on the parent.
    block->Canvas()->Brush()->SetColor(RGB(255, 0, 0));
    block->Canvas()->FillRect({0, 0, 10, 10});
    block->Canvas()->FillRect({-20, -20, -1, -1}); // outside the control: clipped away
    box->Canvas()->Brush()->SetColor(RGB(255, 0, 0));
    // The box is 100 wide and high, so only 90 to 100 of this fill may show: (105, 105) on screen
    // turns red, while (115, 115), past the box's edge at 110, stays white.
    box->Canvas()->FillRect({90, 90, 200, 200});
    TSnapshot s = SnapshotScreen();
    EXPECT_EQ(s.ColorAt(120 + 5, 10 + 5), static_cast<COLORREF>(RGB(255, 0, 0)));
    EXPECT_EQ(s.ColorAt(120 - 5, 10 + 5), static_cast<COLORREF>(RGB(255, 255, 255)));
    EXPECT_EQ(s.ColorAt(10 + 95, 10 + 95), static_cast<COLORREF>(RGB(255, 0, 0)));
    EXPECT_EQ(s.ColorAt(10 + 105, 10 + 105), static_cast<COLORREF>(RGB(255, 255, 255)));
    // Idle time gives the DCs back.
    PumpUntilIdle();
    EXPECT_FALSE(box->Canvas()->HandleAllocated());
    EXPECT_FALSE(block->Canvas()->HandleAllocated());
}

TEST_F(Properties, AutoSizeFitsTheChildren) {
    TForm* form = NewForm({0, 0, 300, 300});
    auto* box = new TPanelBox(form, form, {10, 10, 200, 200}, RGB(1, 1, 1));
    new TBlock(form, box, {5, 5, 40, 30}, RGB(2, 2, 2));
    new TBlock(form, box, {20, 50, 60, 70}, RGB(2, 2, 2));
    box->SetAutoSize(true);
    // The top left corner stays put and the size reaches the furthest child edges, 60 and 70,
    // giving 10 + 60 = 70 and 10 + 70 = 80. The gap before the first child is kept.
    EXPECT_EQ(box->BoundsRect(), TRect(10, 10, 70, 80));
}

TEST_F(Properties, DoubleBufferedControlsPaintTheSamePixels) {
    TForm* form = NewForm({0, 0, 200, 200}, RGB(255, 255, 255));
    auto* box = new TPanelBox(form, form, {10, 10, 110, 110}, RGB(0, 128, 0));
    new TBlock(form, box, {20, 20, 40, 40}, RGB(255, 0, 0));
    box->SetDoubleBuffered(true);
    box->Invalidate();
    PumpUntilIdle();
    TSnapshot s = SnapshotScreen();
    // The four samples are the box's own background, the child at 30 to 50 on screen, the box's
    // last pixel at 109 and the form outside. A buffer copied short or at a wrong offset would
    // miss one of them.
    EXPECT_EQ(s.ColorAt(10 + 5, 10 + 5), static_cast<COLORREF>(RGB(0, 128, 0)));
    EXPECT_EQ(s.ColorAt(10 + 25, 10 + 25), static_cast<COLORREF>(RGB(255, 0, 0)));
    EXPECT_EQ(s.ColorAt(10 + 99, 10 + 99), static_cast<COLORREF>(RGB(0, 128, 0)));
    EXPECT_EQ(s.ColorAt(5, 5), static_cast<COLORREF>(RGB(255, 255, 255)));
}

TEST_F(Properties, ReleaseFreesTheFormAfterTheQueuedMessages) {
    TForm* form = NewForm({0, 0, 100, 100});
    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    // Kept because the form pointer is dead after the pump, while IsWindow can still be asked
    // about the old handle.
    HWND h = form->Handle();
    PostMessage(h, WM_USER, 0, 0);
    form->Release();
    EXPECT_FALSE(destroyed);
    PumpUntilIdle();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(Screen()->FormCount(), 0);
}

TEST_F(Properties, ActiveControlChosenBeforeShowingTakesTheFocus) {
    TForm* form = NewForm({0, 0, 200, 200}, RGB(1, 1, 1), false);
    new TPanelBox(form, form, {10, 10, 40, 40}, RGB(1, 1, 1));
    // The chosen control is not the first child, so focus simply falling to the first one would
    // fail the test.
    auto* second = new TPanelBox(form, form, {50, 10, 80, 40}, RGB(1, 1, 1));
    form->SetActiveControl(second);
    form->Show();
    PumpUntilIdle();
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(Screen()->ActiveControl(), second);
}

TEST_F(Properties, MinimizeAndRestoreTheMainForm) {
    TForm* main = NewForm({0, 0, 200, 200});
    Application()->SetMainForm(main);
    int minimized = 0, restored = 0;
    Application()->OnMinimize = [&](TObject*) { ++minimized; };
    Application()->OnRestore = [&](TObject*) { ++restored; };
    Application()->Minimize();
    PumpUntilIdle();
    EXPECT_EQ(main->WindowState(), wsMinimized);
    Application()->Restore();
    PumpUntilIdle();
    EXPECT_EQ(main->WindowState(), wsNormal);
    EXPECT_EQ(minimized, 1);
    EXPECT_EQ(restored, 1);
    // Done after the counters are checked, so maximizing has no part in the counts of one.
    main->SetWindowState(wsMaximized);
    PumpUntilIdle();
    EXPECT_TRUE(IsZoomed(main->Handle()));
}

TEST_F(Properties, ScreenMetrics) {
    // The first rectangle is the whole monitor, the second its work area. They differ by 40 rows,
    // 768 against 728, so a mix-up between the two would show.
    Desktop::SetMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 728}}});
    EXPECT_EQ(Screen()->Width(), 1024);
    EXPECT_EQ(Screen()->Height(), 768);
    EXPECT_EQ(Screen()->WorkAreaRect(), TRect(0, 0, 1024, 728));
    EXPECT_FALSE(Screen()->Fonts().empty());
}

} // namespace
} // namespace kx::test
