// The fade-in of a skinned form on the platform's clock: layered at alpha 0
// from the show, about fifteen steps more than 5 ms apart on its first
// timer tick, unlayered at full opacity; a constant alpha without the
// animation.
#include <gtest/gtest.h>

#include "platform/win/Clock.h"
#include "system/KXUtilsSystem.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

// Every alpha given to a window, with the clock's time, in order.
struct TAlphaStep {
    HWND Wnd;
    Byte Alpha;
    uint64_t Time;
    bool operator==(const TAlphaStep&) const = default;
};
std::vector<TAlphaStep>* Recorded = nullptr;

BOOL recordAlpha(HWND Wnd, COLORREF Key, BYTE Alpha, DWORD Flags) {
    if (Recorded) Recorded->push_back({Wnd, Alpha, GetTickCount64()});
    return SetLayeredWindowAttributes(Wnd, Key, Alpha, Flags);
}

class AlphaRecorder {
public:
    AlphaRecorder() {
        Recorded = &Steps;
        SetLayeredWindowAttributesFunc = &recordAlpha;
    }
    ~AlphaRecorder() {
        SetLayeredWindowAttributesFunc = &SetLayeredWindowAttributes;
        Recorded = nullptr;
    }
    std::vector<TAlphaStep> Steps;
};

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

TEST_F(FadeIn, TheAlphaRisesBySeventeenAStepMoreThanFiveMillisecondsApart) {
    Open();
    N->SetAlphaBlendAnimation(true);
    AlphaRecorder rec;
    F->Show();
    const HWND h = F->WindowHandle();
    const uint64_t shown = GetTickCount64();
    ASSERT_EQ(rec.Steps.size(), 1u);
    EXPECT_EQ(rec.Steps[0], (TAlphaStep{h, 0, shown}));
    // On timer 1's tick the first step comes at once, each later one on the
    // first millisecond more than 5 after the one before.
    Advance(10);
    ASSERT_GT(rec.Steps.size(), 1u);
    std::vector<TAlphaStep> want{{h, 0, shown}};
    const uint64_t first = rec.Steps[1].Time;
    EXPECT_LE(first, shown + 10);
    for (Integer i = 1; i <= 15; ++i) want.push_back({h, Byte(17 * i), first + uint64_t(6 * (i - 1))});
    EXPECT_EQ(rec.Steps, want);
    EXPECT_FALSE(Layered());
    EXPECT_FALSE(KillTimer(h, 1)) << "timer 1 still set";
}

TEST_F(FadeIn, AConstantValueBelowFullIsGivenOnceWithTheAnimationItCapsTheSteps) {
    Open();
    N->SetAlphaBlend(true);
    N->SetAlphaBlendValue(100);
    AlphaRecorder rec;
    F->Show();
    Advance(10);
    ASSERT_EQ(rec.Steps.size(), 2u);
    EXPECT_EQ(rec.Steps[0].Alpha, 0);
    EXPECT_EQ(rec.Steps[1].Alpha, 100);
    // With the animation the steps go to the value: 100 div 15 = 6 a step,
    // the last one cut to 100.
    F->Hide();
    N->SetAlphaBlendAnimation(true);
    rec.Steps.clear();
    F->Show();
    Advance(200);
    std::vector<Integer> alphas;
    for (const auto& st : rec.Steps) alphas.push_back(st.Alpha);
    std::vector<Integer> want{0};
    for (Integer a = 6; a < 100; a += 6) want.push_back(a);
    want.push_back(100);
    EXPECT_EQ(alphas, want);
    EXPECT_TRUE(Layered());
}

// The application's messages run once before the steps; a form freed by
// one of them ends the fade without anything touching it.
TEST_F(FadeIn, AFormFreedWhileTheFadeLetsMessagesRunIsLeftAlone) {
    Open();
    N->SetAlphaBlendAnimation(true);
    AlphaRecorder rec;
    F->Show();
    const HWND h = F->WindowHandle();
    // The release is posted as timer 1's tick reaches the window, so the
    // fade's own message run is what frees the form.
    static WNDPROC previous = nullptr;
    static bool posted = false;
    posted = false;
    previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC));
    SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND W, UINT M, WPARAM WP, LPARAM LP) -> LRESULT {
                         if (M == WM_TIMER && WP == 1 && !posted) {
                             posted = true;
                             PostMessage(W, CM_RELEASE, 0, 0);
                         }
                         return CallWindowProc(previous, W, M, WP, LP);
                     }));
    Advance(50);
    EXPECT_TRUE(posted);
    EXPECT_EQ(rec.Steps.size(), 1u);
    EXPECT_FALSE(IsWindow(h));
}

} // namespace
} // namespace kx::test
