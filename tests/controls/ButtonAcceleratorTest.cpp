// The caption's accelerator of the push and speed buttons, typed by a user.
#include <functional>

#include "SkinTestSupport.h"

namespace kx::test {
namespace {

// A focusable control that is not a button and takes no characters.
class TFocusBox : public TCustomControl {
public:
    explicit TFocusBox(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
};

class ButtonAccelerator : public SkinFixture {
public:
    // These members are public because the case lambdas further down reach them through a
    // ButtonAccelerator&; from a test's derived class, protected access through a base reference
    // does not compile.
    TForm* Form = nullptr;
    TFocusBox* Box = nullptr;
    TkxSkinButton* Push = nullptr;
    TkxSkinSpeedButton* Speed = nullptr;
    int PushClicks = 0, SpeedClicks = 0;

    // The box takes the focus last, once all three controls have their parent, so a test starts
    // with the focus on neither button.
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(30, 30, 200, 80));
        Box = new TFocusBox(Form);
        Box->SetBounds(150, 40, 30, 20);
        Box->SetParent(Form);
        Push = new TkxSkinButton(Form);
        Push->SetBounds(10, 10, 60, 24);
        Push->SetCaption("&Go");
        Push->OnClick = [this](TObject*) { ++PushClicks; };
        Push->SetParent(Form);
        Speed = new TkxSkinSpeedButton(Form);
        Speed->SetBounds(80, 10, 60, 24);
        Speed->SetCaption("&Stop");
        Speed->OnClick = [this](TObject*) { ++SpeedClicks; };
        Speed->SetParent(Form);
        Box->SetFocus();
        PumpUntilIdle();
    }

protected:
    // Sends the letter down and up while Alt is still held, then lets the queue drain so the
    // clicks are counted on return. vk must be an upper-case letter: 'G' equals its virtual-key
    // code, whereas 'g' (0x67) is VK_NUMPAD7.
    static void AltKey(UINT vk) {
        KeyDown(VK_MENU);
        KeyDown(vk);
        KeyUp(vk);
        KeyUp(VK_MENU);
        PumpUntilIdle();
    }
};

TEST_F(ButtonAccelerator, AltAndTheLetterClickTheButtonWhoseCaptionMarksIt) {
    AltKey('G');
    EXPECT_EQ(PushClicks, 1);
    EXPECT_EQ(SpeedClicks, 0);
    EXPECT_TRUE(Push->Focused()); // the push button takes the focus first
    // The push button kept the focus, so it must go back to the box or the Focused check after
    // Alt+S would prove nothing.
    Box->SetFocus();
    PumpUntilIdle();
    AltKey('S');
    EXPECT_EQ(SpeedClicks, 1);
    EXPECT_TRUE(Box->Focused()); // a windowless button takes no focus
    // No caption marks X, so both counts must stay at 1.
    AltKey('X');
    EXPECT_EQ(PushClicks, 1);
    EXPECT_EQ(SpeedClicks, 1);
}

TEST_F(ButtonAccelerator, AButtonThatCannotActIgnoresItsLetter) {
    struct Case {
        const char* Name;
        std::function<void(ButtonAccelerator&)> Make, Undo;
        bool SpeedActs;
    } cases[] = {
        {"disabled", [](ButtonAccelerator& t) { t.Push->SetEnabled(false), t.Speed->SetEnabled(false); },
         [](ButtonAccelerator& t) { t.Push->SetEnabled(true), t.Speed->SetEnabled(true); }, false},
        {"hidden", [](ButtonAccelerator& t) { t.Push->SetVisible(false), t.Speed->SetVisible(false); },
         [](ButtonAccelerator& t) { t.Push->SetVisible(true), t.Speed->SetVisible(true); }, false},
        {"push button that cannot take the focus", [](ButtonAccelerator& t) { t.Push->SetCanFocused(false); },
         [](ButtonAccelerator& t) { t.Push->SetCanFocused(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Make(*this);
        PumpUntilIdle();
        AltKey('G');
        AltKey('S');
        EXPECT_EQ(PushClicks, 0);
        EXPECT_EQ(SpeedClicks, c.SpeedActs ? 1 : 0);
        c.Undo(*this);
        // A case may leave one speed click behind. PushClicks needs no reset, as it must stay 0
        // through the whole table.
        SpeedClicks = 0;
        Box->SetFocus();
        PumpUntilIdle();
    }
    // Back in order, both act again.
    AltKey('G');
    Box->SetFocus();
    AltKey('S');
    EXPECT_EQ(PushClicks, 1);
    EXPECT_EQ(SpeedClicks, 1);
}

} // namespace
} // namespace kx::test
