// The fade-in of a skinned form on the platform's clock: layered at alpha 0
// from the show, about fifteen steps more than 5 ms apart on its first
// timer tick, unlayered at full opacity; a constant alpha without the
// animation.
#include <gtest/gtest.h>

#include "platform/win/Clock.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

class FadeIn : public NorvaneFixture {
protected:
    Byte Alpha() {
        BYTE a = 0;
        DWORD flags = 0;
        GetLayeredWindowAttributes(F->WindowHandle(), nullptr, &a, &flags);
        return a;
    }
    bool Layered() { return (GetWindowLongPtr(F->WindowHandle(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }
    void Open() {
        F = NewForm(Rect(100, 100, 300, 250), false);
        N = new TkxNorvane(F);
        Small.SD->FPicture->SetSize(TSmallSkin::W, TSmallSkin::H);
        N->SetSkinData(Small.SD.get());
    }
    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TSmallSkin Small;
};

TEST_F(FadeIn, TheAnimationRunsFifteenStepsOnTheClockAndEndsUnlayered) {
    Open();
    N->SetAlphaBlendAnimation(true);
    F->Show();
    EXPECT_TRUE(Layered());
    EXPECT_EQ(Alpha(), 0);
    const uint64_t start = GetTickCount64();
    Advance(10);
    // 255 / 15 = 17 a step: the first at once, fourteen more 6 ms apart.
    EXPECT_EQ(GetTickCount64() - start, 10u + 14u * 6u);
    EXPECT_FALSE(Layered());
}

TEST_F(FadeIn, AConstantAlphaWithoutTheAnimationStaysLayered) {
    Open();
    N->SetAlphaBlend(true);
    N->SetAlphaBlendValue(180);
    F->Show();
    Advance(10);
    EXPECT_TRUE(Layered());
    EXPECT_EQ(Alpha(), 180);
}

TEST_F(FadeIn, AllWindowsAnimationWithAZeroValueFadesToFull) {
    Open();
    Small.SD->SetAnimationForAllWindows(true);
    N->SetAlphaBlendValue(0);
    F->Show();
    Advance(10);
    EXPECT_EQ(N->AlphaBlendValue(), 255);
    EXPECT_FALSE(Layered());
}

} // namespace
} // namespace kx::test
