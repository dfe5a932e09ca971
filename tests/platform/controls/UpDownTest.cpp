/*
 * Drives an up-down control with simulated mouse input and a stepped clock, then checks the
 * position it reaches. The fixture puts one 20 by 30 control with a maximum of 10 on a form and
 * logs the direction of its clicks. Tests aim at one half of the control in screen coordinates.
 * Repeats are timed with Advance while the button is held, so a press has to come before the clock
 * is moved and a release ends the run.
 */
#include "ControlsTestSupport.h"

#include "platform/controls/ComCtrlsUpDown.h"

namespace kx::test {
namespace {

class UpDown : public ControlsFixture {
protected:
    TForm* Form = nullptr;
    TUpDown* UD = nullptr;
    std::vector<std::string> Log;
    void SetUp() override {
        ControlsFixture::SetUp();
        Form = NewForm({0, 0, 300, 200});
        UD = new TUpDown(Form);
        UD->SetMax(10);
        UD->SetParent(Form);
        UD->SetBounds(50, 40, 20, 30);
        UD->OnClick = [this](TObject*, TUDBtnType b) { Log.push_back(b == btNext ? "next" : "prev"); };
        PumpUntilIdle();
    }
    // The control is 30 high and splits at y 15, so y 5 and y 25 lie well inside the two halves.
    TPoint Upper() const { return UD->ClientToScreen(Point(10, 5)); }
    TPoint Lower() const { return UD->ClientToScreen(Point(10, 25)); }
};

TEST_F(UpDown, ClickStepsOnceEachWay) {
    Click(Upper().X, Upper().Y);
    Click(Upper().X, Upper().Y);
    EXPECT_EQ(UD->Position(), 2);
    Click(Lower().X, Lower().Y);
    EXPECT_EQ(UD->Position(), 1);
    EXPECT_EQ(Log, (std::vector<std::string>{"next", "next", "prev"}));
    // At the bottom of the range it stays.
    Click(Lower().X, Lower().Y);
    Click(Lower().X, Lower().Y);
    EXPECT_EQ(UD->Position(), 0);
}

TEST_F(UpDown, HeldButtonRepeatsOnTheClock) {
    Move(Upper().X, Upper().Y);
    Press();
    EXPECT_EQ(UD->Position(), 1);
    Advance(kUpDownRepeatDelay - 1);
    EXPECT_EQ(UD->Position(), 1);
    // The last millisecond of the delay brings the first repeat; one millisecond earlier the
    // position was still 1.
    Advance(1);
    EXPECT_EQ(UD->Position(), 2);
    Advance(kUpDownRepeatInterval);
    EXPECT_EQ(UD->Position(), 3);
    // One long advance has to deliver every step that falls due within it: 3 + 3 = 6.
    Advance(3 * kUpDownRepeatInterval);
    EXPECT_EQ(UD->Position(), 6);
    // Off the pressed half the repeat pauses, back on it goes on.
    Move(Lower().X, Lower().Y);
    Advance(2 * kUpDownRepeatInterval);
    EXPECT_EQ(UD->Position(), 6);
    Move(Upper().X, Upper().Y);
    Advance(kUpDownRepeatInterval);
    EXPECT_EQ(UD->Position(), 7);
    Release();
    Advance(10 * kUpDownRepeatInterval);
    EXPECT_EQ(UD->Position(), 7);
}

TEST_F(UpDown, AcceleratorsWrapAndRefusals) {
    // The window's accelerator table: after 2 seconds the step grows.
    UDACCEL accel[2] = {{0, 1}, {2, 3}};
    SendMessage(UD->Handle(), UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel));
    UD->SetMax(100);
    Move(Upper().X, Upper().Y);
    Press();
    Advance(kUpDownRepeatDelay + 14 * kUpDownRepeatInterval); // 1900 ms: 1 + 15 steps of 1
    EXPECT_EQ(UD->Position(), 16);
    // The second table entry takes over at exactly 2 seconds, so this single repeat adds 3: 16 + 3
    // = 19.
    Advance(kUpDownRepeatInterval); // 2000 ms
    EXPECT_EQ(UD->Position(), 19);
    Release();

    UD->SetMax(20);
    UD->SetWrap(true);
    UD->SetIncrement(2);
    // 19 + 2 = 21 passes the maximum of 20, so with wrapping on the click lands on 0 instead of
    // stopping at 20.
    UD->SetPosition(19);
    Click(Upper().X, Upper().Y);
    EXPECT_EQ(UD->Position(), 0);

    bool allow = false;
    // The handler reads allow by reference, so the same handler first refuses the step and later
    // lets it through.
    UD->OnChanging = [&](TObject*, bool& a) { a = allow; };
    Click(Upper().X, Upper().Y);
    EXPECT_EQ(UD->Position(), 0);
    allow = true;
    Click(Upper().X, Upper().Y);
    EXPECT_EQ(UD->Position(), 2);
}

TEST_F(UpDown, HorizontalAndNotifications) {
    UD->SetOrientation(udHorizontal);
    PumpUntilIdle();
    // Turning the control swaps its sides, 20 by 30 to 30 by 20, so the click points have to be
    // computed after this.
    EXPECT_EQ(UD->Width(), 30);
    EXPECT_TRUE(GetWindowLongPtr(UD->Handle(), GWL_STYLE) & UDS_HORZ);
    const TPoint right = UD->ClientToScreen(Point(25, 10));
    const TPoint left = UD->ClientToScreen(Point(3, 10));
    Click(right.X, right.Y);
    Click(right.X, right.Y);
    Click(left.X, left.Y);
    EXPECT_EQ(UD->Position(), 1);
    // Positions set from outside are kept within the range.
    SendMessage(UD->Handle(), UDM_SETPOS32, 0, 50);
    EXPECT_EQ(UD->Position(), 10);
    // With both limits at 0 there is no room to step, so the click must leave the position at 0.
    SendMessage(UD->Handle(), UDM_SETRANGE32, 0, 0);
    Click(right.X, right.Y);
    EXPECT_EQ(UD->Position(), 0);
}

} // namespace
} // namespace kx::test
