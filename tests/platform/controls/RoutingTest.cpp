/*
 * Drives forms and small test controls with simulated mouse, keyboard and wheel input, or with
 * messages sent by hand, and checks which control, handler or event gets each one. The tests build
 * a form, place children on it by client coordinates, hook events with lambdas that record what
 * arrives, then send input in screen coordinates and compare the records. Small subclasses of the
 * panel box add message handlers or overrides where events alone can't show the route. Several
 * tests first set the focus and pump the queue until idle, because the keys and wheel turns that
 * follow start from the focused control. The application and screen objects are shared, and their
 * hooks and cursor are set directly by the tests that need them.
 */
#include "ControlsTestSupport.h"

#include "platform/controls/ExtCtrls.h"

namespace kx::test {
namespace {

class Routing : public ControlsFixture {};

TEST_F(Routing, RightClickPopsUpTheMenuOfTheControlUnderThePointer) {
    TForm* form = NewForm({100, 100, 300, 250});
    auto* block = new TBlock(form, form, {10, 10, 50, 50}, RGB(255, 0, 0));
    auto* box = new TPanelBox(form, form, {60, 10, 100, 50}, RGB(0, 0, 255));
    auto* plain = new TBlock(form, form, {110, 10, 150, 50}, RGB(0, 255, 0));
    auto* blockMenu = new TPopupMenu(form);
    auto* boxMenu = new TPopupMenu(form);
    auto* formMenu = new TPopupMenu(form);
    block->SetPopupMenu(blockMenu);
    box->SetPopupMenu(boxMenu);
    form->SetPopupMenu(formMenu);
    // Holds the menus in the order they popped up, each with the component it popped up for, read
    // while OnPopup runs.
    std::vector<std::pair<TPopupMenu*, TComponent*>> popups;
    for (TPopupMenu* m : {blockMenu, boxMenu, formMenu})
        m->OnPopup = [&popups, m](TObject*) { popups.emplace_back(m, m->PopupComponent()); };

    // The form's client area starts at its corner (100, 100), so adding 100 turns client positions
    // into screen ones: (120, 120) is client (20, 20), inside the block's 10 to 50.
    Click(100 + 20, 100 + 20, ibRight);
    Click(100 + 70, 100 + 20, ibRight);
    // Controls without a menu of their own leave it to the parent.
    Click(100 + 120, 100 + 20, ibRight);
    // The third click hits the plain block, yet the popup component is the form: it is the control
    // whose menu was used, not the one that was hit.
    const std::vector<std::pair<TPopupMenu*, TComponent*>> expected = {
        {blockMenu, block}, {boxMenu, box}, {formMenu, form}};
    EXPECT_EQ(popups, expected);
    EXPECT_EQ(blockMenu->PopupPoint(), TPoint(120, 120));

    // OnContextPopup may take the click.
    block->OnContextPopup = [](TObject*, TPoint pos, bool& handled) {
        // The position is relative to the control: screen (120, 121) less the form's 100 and the
        // block's 10 gives (10, 11).
        EXPECT_EQ(pos, TPoint(10, 11));
        handled = true;
    };
    Click(100 + 20, 100 + 21, ibRight);
    // Still the three popups from before: a handled context popup keeps the block's own menu shut
    // and doesn't go on to the form's.
    EXPECT_EQ(popups.size(), 3u);
    (void)plain;
}

// Each number reaches the handler of the nearest class that has one: a null
// entry passes it on upwards, of two entries of one number in a class the
// first counts, and what none handles finds nothing.
namespace thunks {
// The bodies stay empty because the test only compares which function a lookup returns. Eight
// names keep each map entry distinguishable from the others.
void A(TObject*, TMessage&) {}
void B(TObject*, TMessage&) {}
void C(TObject*, TMessage&) {}
void D(TObject*, TMessage&) {}
void E(TObject*, TMessage&) {}
void F(TObject*, TMessage&) {}
void G(TObject*, TMessage&) {}
void H(TObject*, TMessage&) {}
} // namespace thunks

TEST_F(Routing, EachMessageFindsTheNearestClassesHandler) {
    using namespace thunks;
    // Entries are deliberately out of numeric order, in this map and the next two, so a lookup may
    // not rely on the order in which they were given.
    const TMessageMap base(nullptr, {{9, C}, {1, A}, {5, B}});
    // Number 3 has a null entry here and no entry in the base, so passing it upwards ends in
    // nothing.
    const TMessageMap middle(&base, {{7, E}, {5, D}, {3, nullptr}, {7, F}});
    const TMessageMap top(&middle, {{1, nullptr}, {9, G}, {2, H}});
    struct Case {
        UINT Msg;
        TMessageThunk Top, Middle;
    };
    // Number 9 is G from the top, but C from the middle, which has no entry for it and goes on to
    // the base. Number 1 is null in the top, absent in the middle and so A from the base. Number 5
    // stops at the middle's D and never gets to B. 0, 4, 10 and 0xFFFFFFFF probe below, between
    // and above the numbers in use.
    const Case cases[] = {{0, nullptr, nullptr}, {1, A, A},       {2, H, nullptr}, {3, nullptr, nullptr},
                          {4, nullptr, nullptr}, {5, D, D},       {7, E, E},       {9, G, C},
                          {10, nullptr, nullptr}, {0xFFFFFFFF, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Msg);
        EXPECT_EQ(top.Find(c.Msg), c.Top);
        EXPECT_EQ(middle.Find(c.Msg), c.Middle);
    }
    // A class's own entries and its base stay as they were given.
    EXPECT_EQ(top.Own(1), nullptr);
    // Own doesn't climb: Find gives D for 5 through the middle map, but the top map has no entry
    // of its own.
    EXPECT_EQ(top.Own(5), nullptr);
    EXPECT_EQ(middle.Own(7), E);
    EXPECT_EQ(top.Base(), &middle);
    // Building maps on top of the base adds nothing to it: 7 exists only in the middle one.
    EXPECT_EQ(base.Find(7), nullptr);
}

// Every windowed control is found by its handle, and a handle that is gone
// finds none, also when its slot in the window table has been given again.
TEST_F(Routing, EachWindowFindsItsControlAndAGoneOneNone) {
    TForm* form = NewForm({0, 0, 400, 300});
    std::vector<TPanelBox*> boxes;
    std::vector<HWND> handles;
    for (int i = 0; i < 300; ++i) {
        // Twenty boxes to a row, 20 pixels apart: box 299 lands in column 19 of row 14, at (380,
        // 280), still inside the form.
        boxes.push_back(new TPanelBox(form, form, Bounds(i % 20 * 20, i / 20 * 20, 18, 18), RGB(1, 2, 3)));
        // Handles are kept apart from the boxes, since half of the boxes are deleted below and
        // their old handles are still looked up afterwards.
        handles.push_back(boxes.back()->Handle());
    }
    // The second pass repeats each lookup after all the others have been made, so an answer may
    // not depend on what was looked up before it.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < boxes.size(); ++i) ASSERT_EQ(FindControl(handles[i]), boxes[i]) << i;
    // Deletes the boxes with even indices, 150 of the 300. The loop after it makes 150 new ones,
    // which gives the freed window slots a chance to be taken again.
    for (size_t i = 0; i < boxes.size(); i += 2) delete boxes[i];
    std::vector<TPanelBox*> again;
    for (int i = 0; i < 150; ++i) again.push_back(new TPanelBox(form, form, Bounds(i, 0, 5, 5), RGB(1, 2, 3)));
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 0) {
            // An old handle must not lead to the new box that may now use the same slot.
            EXPECT_EQ(FindControl(handles[i]), nullptr);
            EXPECT_FALSE(IsWindow(handles[i]));
        } else {
            EXPECT_EQ(FindControl(handles[i]), boxes[i]);
        }
    }
    for (TPanelBox* b : again) EXPECT_EQ(FindControl(b->Handle()), b);
    // A window of the system's own has no control.
    HWND plain = CreateWindowEx(0, "Static", "", WS_CHILD, 0, 0, 10, 10, form->Handle(), nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    // The static window is a child of the form, but the lookup doesn't fall back to the parent's
    // control.
    EXPECT_EQ(FindControl(plain), nullptr);
    DestroyWindow(plain);
    EXPECT_EQ(FindControl(nullptr), nullptr);
    delete form;
}

// A control that plays the default button: it answers Enter from anywhere
// on the form.
class TDefaultBox : public TPanelBox {
    KX_MESSAGE_MAP(TDefaultBox, TPanelBox)
    using TPanelBox::TPanelBox;
    // The tests read these fields from outside although a class starts out private, so the message
    // map macro above has to leave the access public.
    int Presses = 0;
    bool WantArrows = false;

protected:
    // Counts Enter and sets a non-zero result to mark the key as taken. Other keys, such as the
    // arrows, go on to the base class, so focus movement still works.
    void CMDialogKey(TWMKey& Message) {
        if (Message.CharCode() == VK_RETURN) {
            ++Presses;
            Message.Result() = 1;
            return;
        }
        InheritedMessage<TDefaultBox>(Message);
    }
    // Answers without asking the base class. DLGC_WANTARROWS tells the dialog key handling to
    // leave the arrows to this control; 0 asks for nothing.
    void WMGetDlgCode(TMessage& Message) { Message.Result = WantArrows ? DLGC_WANTARROWS : 0; }
};

// The handlers are not virtual, so these entries are what connects them to their messages. A
// handler without an entry would compile and never be called.
KX_BEGIN_MESSAGE_MAP(TDefaultBox)
KX_MESSAGE(CM_DIALOGKEY, CMDialogKey)
KX_MESSAGE(WM_GETDLGCODE, WMGetDlgCode)
KX_END_MESSAGE_MAP

TEST_F(Routing, DialogKeysReachTheFormsControlsUnlessTheFocusedControlWantsThem) {
    TForm* form = NewForm({0, 0, 300, 200});
    auto* first = new TDefaultBox(form, form, {10, 10, 50, 50}, RGB(1, 1, 1));
    auto* second = new TDefaultBox(form, form, {60, 10, 100, 50}, RGB(1, 1, 1));
    auto* def = new TDefaultBox(form, form, {110, 10, 150, 50}, RGB(1, 1, 1));
    first->SetFocus();
    PumpUntilIdle();

    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
    // The sum shows that exactly one box answered; with three candidates, a key passed on after
    // being taken would count twice or more.
    EXPECT_EQ(first->Presses + second->Presses + def->Presses, 1);

    // Arrows move the focus among the siblings...
    KeyDown(VK_RIGHT);
    KeyUp(VK_RIGHT);
    EXPECT_TRUE(second->Focused());
    KeyDown(VK_LEFT);
    KeyUp(VK_LEFT);
    EXPECT_TRUE(first->Focused());
    // ...unless the focused control asks for them.
    first->WantArrows = true;
    KeyDown(VK_RIGHT);
    KeyUp(VK_RIGHT);
    EXPECT_TRUE(first->Focused());
}

TEST_F(Routing, TheCursorOfTheControlUnderThePointer) {
    TForm* form = NewForm({100, 100, 300, 250});
    auto* block = new TBlock(form, form, {10, 10, 50, 50}, RGB(255, 0, 0));
    auto* box = new TPanelBox(form, form, {60, 10, 100, 50}, RGB(0, 0, 255));
    block->SetCursor(crHandPoint);
    box->SetCursor(crIBeam);
    form->SetCursor(crCross);
    Move(100 + 20, 100 + 20);
    EXPECT_EQ(GetCursor(), Screen()->Cursors(crHandPoint));
    Move(100 + 70, 100 + 20);
    EXPECT_EQ(GetCursor(), Screen()->Cursors(crIBeam));
    // Client (150, 100) lies outside both children, so the form's own cursor shows.
    Move(100 + 150, 100 + 100);
    EXPECT_EQ(GetCursor(), Screen()->Cursors(crCross));
    // The screen's cursor overrides them all.
    Screen()->SetCursor(crHourGlass);
    Move(100 + 20, 100 + 21);
    EXPECT_EQ(GetCursor(), Screen()->Cursors(crHourGlass));
    Screen()->SetCursor(crDefault);

    // The standard table by number; unknown numbers give the default one.
    EXPECT_EQ(Screen()->Cursors(crArrow), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(Screen()->Cursors(crSizeNS), LoadCursor(nullptr, IDC_SIZENS));
    EXPECT_EQ(Screen()->Cursors(crHandPoint), LoadCursor(nullptr, IDC_HAND));
    // 12345 has no entry in the table, so it resolves to the same cursor as crDefault.
    EXPECT_EQ(Screen()->Cursors(12345), Screen()->Cursors(crDefault));
    Screen()->SetCursors(1, LoadCursor(nullptr, IDC_HELP));
    EXPECT_EQ(Screen()->Cursors(1), LoadCursor(nullptr, IDC_HELP));
}

// Notes each wheel turn that reaches it, then lets the base class decide whether it is handled, so
// the recording doesn't change the route.
class TWheelBox : public TPanelBox {
public:
    using TPanelBox::TPanelBox;
    std::vector<Integer> Deltas;

protected:
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override {
        Deltas.push_back(WheelDelta);
        return TPanelBox::DoMouseWheel(Shift, WheelDelta, MousePos);
    }
};

TEST_F(Routing, TheWheelGoesToTheFocusedControlAndUpToItsParents) {
    TForm* form = NewForm({0, 0, 300, 200});
    auto* outer = new TWheelBox(form, form, {10, 10, 200, 150}, RGB(1, 1, 1));
    auto* inner = new TWheelBox(form, outer, {10, 10, 50, 50}, RGB(1, 1, 1));
    inner->SetFocus();
    PumpUntilIdle();
    // Puts the pointer outside the outer box, which ends at (200, 150), so the turn can only reach
    // the inner box through the focus.
    Move(250, 180);
    Wheel(-120);
    EXPECT_EQ(inner->Deltas, (std::vector<Integer>{-120}));
    // Not handled by the inner control: the outer one has it next.
    EXPECT_EQ(outer->Deltas, (std::vector<Integer>{-120}));
    inner->OnMouseWheel = [](TObject*, TShiftState, Integer, TPoint, bool& handled) { handled = true; };
    Wheel(240);
    // The inner box still records 240, because the delta is noted before the base class runs the
    // event that takes it. The outer list stays as it was.
    EXPECT_EQ(inner->Deltas, (std::vector<Integer>{-120, 240}));
    EXPECT_EQ(outer->Deltas, (std::vector<Integer>{-120}));
}

TEST_F(Routing, AWheelTurnOnMouseWheelLeavesGoesToTheUpOrDownEvent) {
    TForm* form = NewForm({0, 0, 300, 200});
    auto* box = new TWheelBox(form, form, {10, 10, 200, 150}, RGB(1, 1, 1));
    box->SetFocus();
    PumpUntilIdle();
    Move(50, 50);
    std::vector<String> seen;
    // Captured by reference, so changing it later changes what the down handler answers without
    // setting a new handler.
    bool handleDown = true;
    box->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
        seen.push_back("down");
        handled = handleDown;
    };
    box->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& handled) {
        seen.push_back("up");
        handled = true;
    };
    // The sign picks the event: -120 raises the down event and 120 the up event.
    Wheel(-120);
    Wheel(120);
    EXPECT_EQ(seen, (std::vector<String>{"down", "up"}));
    // OnMouseWheel that takes the turn leaves the other two silent.
    box->OnMouseWheel = [](TObject*, TShiftState, Integer, TPoint, bool& handled) { handled = true; };
    Wheel(-120);
    EXPECT_EQ(seen.size(), 2u);
    // An up or down event that leaves it unhandled lets the parent have it.
    box->OnMouseWheel = nullptr;
    handleDown = false;
    int formTurns = 0;
    form->OnMouseWheel = [&](TObject*, TShiftState, Integer, TPoint, bool& handled) {
        ++formTurns;
        handled = true;
    };
    // The down handler runs again but now leaves the turn unhandled, so it goes on to the form,
    // whose OnMouseWheel takes it.
    Wheel(-120);
    EXPECT_EQ(seen.back(), "down");
    EXPECT_EQ(formTurns, 1);
}

TEST_F(Routing, DoubleClicksOnlyForControlsThatTakeThem) {
    TForm* form = NewForm({0, 0, 300, 200});
    auto* takes = new TBlock(form, form, {10, 10, 50, 50}, RGB(1, 1, 1));
    auto* refuses = new TBlock(form, form, {60, 10, 100, 50}, RGB(1, 1, 1));
    // Only the style flag differs between the two blocks; both have handlers for both events.
    refuses->SetControlStyle(refuses->ControlStyle() - csDoubleClicks);
    int takesClicks = 0, takesDouble = 0, refusesClicks = 0, refusesDouble = 0;
    takes->OnClick = [&](TObject*) { ++takesClicks; };
    takes->OnDblClick = [&](TObject*) { ++takesDouble; };
    refuses->OnClick = [&](TObject*) { ++refusesClicks; };
    refuses->OnDblClick = [&](TObject*) { ++refusesDouble; };
    DoubleClick(20, 20);
    DoubleClick(70, 20);
    // The first press gives OnClick and the second gives OnDblClick in its place, so the double
    // click adds one to each count.
    EXPECT_EQ(takesClicks, 1);
    EXPECT_EQ(takesDouble, 1);
    // The second press comes as a plain press: two clicks.
    EXPECT_EQ(refusesClicks, 2);
    EXPECT_EQ(refusesDouble, 0);
}

TEST_F(Routing, OnMessageSeesQueuedMessagesFirstAndCanSwallowThem) {
    TForm* form = NewForm({0, 0, 300, 200});
    int clicks = 0;
    form->OnClick = [&](TObject*) { ++clicks; };
    int seen = 0;
    Application()->OnMessage = [&](MSG& msg, bool& handled) {
        if (msg.message == WM_LBUTTONDOWN) {
            ++seen;
            // Swallows only the first press. The second one is counted too but goes on to the
            // form.
            handled = seen == 1;
        }
    };
    Click(50, 50);
    // Only the press was swallowed, not the release, and a release without its press makes no
    // click.
    EXPECT_EQ(clicks, 0);
    // Lets the double-click time run out. Otherwise the next press could arrive as a double-click
    // message, which the handler above doesn't count.
    Advance(1000);
    Click(50, 50);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, 2);
}

TEST_F(Routing, RunLoopsUntilTerminateWithIdleInBetween) {
    TForm* main = nullptr;
    Application()->CreateForm(main);
    // The first form created through the application becomes its main form.
    EXPECT_EQ(Application()->MainForm(), main);
    main->SetBounds(10, 10, 100, 100);
    int idles = 0;
    Application()->OnIdle = [&](TObject*, bool& done) {
        ++idles;
        // Reporting done lets the loop wait for the next message instead of calling the idle event
        // again at once.
        done = true;
    };
    auto* timer = new TTimer(main);
    timer->SetInterval(250);
    // Run returns only after Terminate, and this timer is the one thing here that calls it.
    timer->SetOnTimer([&](TObject*) { Application()->Terminate(); });
    Application()->Run();
    EXPECT_TRUE(Application()->Terminated());
    // The test never shows the form itself; Run does.
    EXPECT_TRUE(main->Visible());
    EXPECT_GE(idles, 1);
    EXPECT_GE(GetTickCount64(), 250u);
}

TEST_F(Routing, ALoopThatCanNeverGetAMessageFailsInsteadOfHanging) {
    TForm* main = nullptr;
    Application()->CreateForm(main);
    main->SetBorderStyle(bsNone);
    PumpUntilIdle();
    // There is no timer or other source of messages here, so nothing could wake the loop or end
    // it.
    EXPECT_THROW(Application()->Run(), EInvalidOperation);
    // The exception reaches Run's caller and is not shown to the user like one raised in an event
    // handler.
    EXPECT_TRUE(Application()->ShownExceptions().empty());
}

TEST_F(Routing, HintTextOfTheControlUnderThePointerReachesOnHint) {
    TForm* form = NewForm({0, 0, 300, 200});
    auto* block = new TBlock(form, form, {10, 10, 50, 50}, RGB(1, 1, 1));
    block->SetHint("Short|Long text");
    std::vector<String> hints;
    Application()->OnHint = [&](TObject*) { hints.push_back(Application()->Hint()); };
    Move(20, 20);
    Move(150, 150);
    // The part after the bar is what OnHint gets. Moving on to the form, which has no hint,
    // reports an empty one, so the old text is cleared.
    EXPECT_EQ(hints, (std::vector<String>{"Long text", ""}));
}

class TReflectBox : public TPanelBox {
    KX_MESSAGE_MAP(TReflectBox, TPanelBox)
    using TPanelBox::TPanelBox;
    std::vector<std::pair<UINT, UINT>> Got; // message, notification code

protected:
    // The 7 is an arbitrary mark: the test looks for it as the result of the message sent to the
    // form, which proves that the child's answer travels back.
    void CNCommand(TWMCommand& Message) {
        Got.emplace_back(CN_COMMAND, Message.NotifyCode());
        Message.Result() = 7;
    }
    void CNNotify(TWMNotify& Message) { Got.emplace_back(CN_NOTIFY, Message.NMHdr()->code); }
};

KX_BEGIN_MESSAGE_MAP(TReflectBox)
KX_MESSAGE(CN_COMMAND, CNCommand)
KX_MESSAGE(CN_NOTIFY, CNNotify)
KX_END_MESSAGE_MAP

TEST_F(Routing, CommandsAndNotificationsAreReflectedToTheChildThatSentThem) {
    TForm* form = NewForm({0, 0, 200, 200});
    auto* box = new TReflectBox(form, form, {10, 10, 50, 50}, RGB(1, 1, 1));
    HWND child = box->Handle();
    constexpr WORD BN_DBLCLK = 5;
    // The low word carries the identifier 12 and the high word the code 5. The child is found by
    // the handle in the last parameter.
    EXPECT_EQ(SendMessage(form->Handle(), WM_COMMAND, MAKEWPARAM(12, BN_DBLCLK), reinterpret_cast<LPARAM>(child)), 7);
    NMHDR hdr;
    hdr.hwndFrom = child;
    hdr.idFrom = 12;
    // A code with the top bit set, which must come through as the same unsigned value.
    hdr.code = 0xFFFFFFF0u;
    SendMessage(form->Handle(), WM_NOTIFY, 12, reinterpret_cast<LPARAM>(&hdr));
    const std::vector<std::pair<UINT, UINT>> expected = {{CN_COMMAND, BN_DBLCLK}, {CN_NOTIFY, 0xFFFFFFF0u}};
    EXPECT_EQ(box->Got, expected);
    // A command from no child (a menu or an accelerator) stays with the form.
    EXPECT_EQ(SendMessage(form->Handle(), WM_COMMAND, 99, 0), 0);
    EXPECT_EQ(box->Got.size(), 2u);
}

TEST_F(Routing, WindowedChildrenKeepTheirZOrder) {
    TForm* form = NewForm({0, 0, 200, 200}, RGB(255, 255, 255));
    auto* below = new TPanelBox(form, form, {10, 10, 60, 60}, RGB(255, 0, 0));
    auto* above = new TPanelBox(form, form, {30, 30, 80, 80}, RGB(0, 0, 255));
    PumpUntilIdle();
    // The boxes overlap from (30, 30) to (60, 60), so (40, 40) shows whichever is in front: at
    // first the one created later.
    EXPECT_EQ(SnapshotScreen().ColorAt(40, 40), static_cast<COLORREF>(RGB(0, 0, 255)));
    above->SendToBack();
    PumpUntilIdle();
    EXPECT_EQ(SnapshotScreen().ColorAt(40, 40), static_cast<COLORREF>(RGB(255, 0, 0)));
    // Index 0 is the backmost child, so sending a box to the back also moves it to the start of
    // the list.
    EXPECT_EQ(form->Controls(0), above);
    EXPECT_EQ(form->Controls(1), below);
    int clicks = 0;
    below->OnClick = [&](TObject*) { ++clicks; };
    // The mouse follows the same order as the painting: the box now in front gets the click.
    Click(40, 40);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, AControlCanLiveInAForeignWindow) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ForeignHost";
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    ASSERT_TRUE(RegisterClass(&wc));
    // A popup window without border or caption, so its client area starts right at (300, 300) and
    // the sums below need no frame offset.
    HWND host = CreateWindowEx(0, "ForeignHost", "", WS_POPUP | WS_VISIBLE, 300, 300, 200, 150, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    // Owned by the application and without a parent control; the window handle set next takes the
    // parent's place.
    auto* box = new TPanelBox(Application(), nullptr, {10, 20, 60, 70}, RGB(255, 0, 0));
    box->SetParentWindow(host);
    PumpUntilIdle();
    ASSERT_TRUE(box->HandleAllocated());
    EXPECT_EQ(GetParent(box->Handle()), host);
    EXPECT_TRUE(box->Showing());
    // The box covers 310 to 360 across and 320 to 370 down on the screen, so (315, 325) is just
    // inside its corner.
    EXPECT_EQ(SnapshotScreen().ColorAt(300 + 15, 300 + 25), static_cast<COLORREF>(RGB(255, 0, 0)));
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    Click(300 + 15, 300 + 25);
    EXPECT_EQ(clicks, 1);
    // The box goes first, because destroying the host would destroy the child window while the
    // control still held its handle.
    delete box;
    DestroyWindow(host);
}

} // namespace
} // namespace kx::test
