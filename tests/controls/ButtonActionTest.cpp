// A push or speed button linked to an action, clicked by a user: the
// button's own OnClick, when set, stands for the action's handler, as with
// every control of the class library.
#include <string>

#include "SkinTestSupport.h"
#include "platform/controls/ActnList.h"

namespace kx::test {
namespace {

// The form's origin on the screen, shared by the form's bounds and the pointer positions in
// ClickAt.
constexpr Integer kFormX = 40, kFormY = 30;

class ButtonAction : public SkinFixture {
protected:
    TForm* Form = nullptr;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFormX, kFormY, 160, 80));
    }
    // Adds the form's origin to the button's position: a button at (10, 10) is pressed at (55,
    // 45). The queue is drained before the press so the move is handled first, and the pointer is
    // then parked at (190, 100), inside the form but clear of the button, so that the next one
    // starts without it.
    static void ClickAt(TControl* b) {
        Move(kFormX + b->Left() + 5, kFormY + b->Top() + 5);
        PumpUntilIdle();
        Press();
        Release();
        PumpUntilIdle();
        Move(kFormX + 150, kFormY + 70);
        PumpUntilIdle();
    }
};

TEST_F(ButtonAction, OwnOnClickRunsInsteadOfTheActionsHandlerAndTheActionOtherwise) {
    struct Case {
        const char* Name;
        bool OnClick, Action, ActionHandler;
        int WantClicks, WantExecutes;
    } cases[] = {
        {"own OnClick and an action with a handler", true, true, true, 1, 0},
        {"an action with a handler alone", false, true, true, 0, 1},
        {"own OnClick and an action without a handler", true, true, false, 1, 0},
        {"own OnClick alone", true, false, false, 1, 0},
    };
    for (bool speed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(speed ? "speed: " : "push: ") + c.Name);
            int clicks = 0, executes = 0;
            TControl* b = nullptr;
            if (speed) {
                b = new TkxSkinSpeedButton(Form);
            } else {
                auto* push = new TkxSkinButton(Form);
                push->SetCanFocused(false);
                b = push;
            }
            b->SetBounds(10, 10, 40, 24);
            b->SetParent(Form);
            TAction* action = nullptr;
            if (c.Action) {
                action = new TAction(Form);
                if (c.ActionHandler) action->OnExecute = [&](TObject*) { ++executes; };
                else action->SetDisableIfNoHandler(false); // else the idle update disables the button
                b->SetAction(action);
            }
            // Assigned after the action is linked, so nothing SetAction does to the button can
            // replace the test's own handler.
            if (c.OnClick) b->OnClick = [&](TObject*) { ++clicks; };
            PumpUntilIdle();
            ClickAt(b);
            EXPECT_EQ(clicks, c.WantClicks);
            EXPECT_EQ(executes, c.WantExecutes);
            // Both handlers capture this round's local counters by reference, so button and action
            // go before those leave scope. Deleting them here also frees the spot at (10, 10) for
            // the next button; the button goes first, while its linked action still exists.
            delete b;
            delete action;
            PumpUntilIdle();
        }
    }
}

} // namespace
} // namespace kx::test
