// Frame objects and caption buttons of a skinned form, driven through the
// input pipeline: the hot image and its morph steps on the morph timer, the
// window commands on a release over the pressed button, and a press that
// moves off and releases elsewhere.
#include <gtest/gtest.h>

#include "forms/SkinHint.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

constexpr COLORREF kNormal = RGB(10, 20, 30), kHot = RGB(210, 220, 230), kDown = RGB(90, 0, 90);

class CaptionButtons : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        // The buttons' own picture: normal, hot and pressed cells of 16 x 16.
        auto p = std::make_unique<TBitmap>();
        p->SetPixelFormat(pf24bit);
        p->SetSize(48, 16);
        const COLORREF cells[3] = {kNormal, kHot, kDown};
        for (Integer i = 0; i < 3; ++i) {
            p->Canvas()->Brush()->SetColor(cells[i]);
            p->Canvas()->FillRect(Rect(i * 16, 0, i * 16 + 16, 16));
        }
        Small.SD->FActivePictures.push_back(std::move(p));
        F = NewForm(Rect(100, 100, 260, 225));
        N = new TkxNorvane(F);
        N->SetSkinData(Small.SD.get());
        PumpUntilIdle();
    }
    TkxSkinStdButtonObject* AddButton(const char* Name, TStdCommand Command, Integer Left, bool Morph = false) {
        TkxDataSkinStdButton d(Name);
        d.Command = Command;
        d.ActivePictureIndex = 0;
        d.SkinRectInAPicture = true;
        d.SkinRect = Rect(0, 0, 16, 16);
        d.ActiveSkinRect = Rect(16, 0, 32, 16);
        d.DownRect = Rect(32, 0, 48, 16);
        d.Morphing = Morph;
        auto o = std::make_unique<TkxSkinStdButtonObject>(N, &d);
        auto* raw = o.get();
        N->ObjectList.push_back(std::move(o));
        (void)Left;
        N->CalcAllRealObjectRect();
        return raw;
    }
    void UpDateFormNCNow() {
        RedrawWindow(F->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpUntilIdle();
    }
    static TPoint Mid(const TkxActiveSkinObject* O) {
        return {(O->ObjectRect.Left + O->ObjectRect.Right) / 2, (O->ObjectRect.Top + O->ObjectRect.Bottom) / 2};
    }
    TPoint Screen(Integer X, Integer Y) const { return {F->Left() + X, F->Top() + Y}; }
    COLORREF At(Integer X, Integer Y) { return SnapshotWindow(F->WindowHandle()).ColorAt(X, Y); }
    void ClickAt(Integer X, Integer Y) {
        const TPoint s = Screen(X, Y);
        Move(s.X, s.Y);
        PumpUntilIdle();
        Press();
        PumpUntilIdle();
        Release();
        PumpUntilIdle();
    }

    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TSmallSkin Small;
};

TEST_F(CaptionButtons, HoverShowsTheHotImageAndPressTheDownImage) {
    const TPoint m = Mid(AddButton("b", cmDefault, 0));
    UpDateFormNCNow();
    EXPECT_EQ(At(m.X, m.Y), kNormal);
    const TPoint s = Screen(m.X, m.Y);
    Move(s.X, s.Y);
    PumpUntilIdle();
    EXPECT_EQ(At(m.X, m.Y), kHot);
    Press();
    PumpUntilIdle();
    EXPECT_EQ(At(m.X, m.Y), kDown);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(At(m.X, m.Y), kHot);
    // Away from it, with the mouse timer noticing.
    Move(s.X - 60, s.Y + 60);
    Advance(60);
    PumpUntilIdle();
    EXPECT_EQ(At(m.X, m.Y), kNormal);
}

TEST_F(CaptionButtons, TheHoverMorphTakesFiveStepsAndStopsAtTheHotImage) {
    TkxSkinStdButtonObject* b = AddButton("b", cmDefault, 0, true);
    const TPoint m = Mid(b);
    UpDateFormNCNow();
    const TPoint s = Screen(m.X, m.Y);
    Move(s.X, s.Y);
    PumpUntilIdle();
    std::vector<Integer> reds;
    for (int i = 0; i < 7; ++i) {
        Advance(25);
        PumpUntilIdle();
        reds.push_back(GetRValue(At(m.X, m.Y)));
    }
    // 0.2 of the way per tick: 50, 90, 130, 170, 210, then held.
    const std::vector<Integer> expected{50, 90, 130, 170, 210, 210, 210};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(reds[i], expected[i], 1) << "tick " << i + 1;
    EXPECT_EQ(b->FMorphKf, 1.0);
    EXPECT_FALSE(N->MorphTimer->Enabled());
    // The factor is clamped both ways.
    b->SetMorphKf(1.3);
    EXPECT_EQ(b->FMorphKf, 1.0);
    b->SetMorphKf(-0.5);
    EXPECT_EQ(b->FMorphKf, 0.0);
}

TEST_F(CaptionButtons, TheCommandsRunOnAReleaseOverThePressedButton) {
    auto* roll = AddButton("rollupbutton", cmRollUp, 0);
    auto* max = AddButton("maxbutton", cmMaximize, 0);
    auto* min = AddButton("minbutton", cmMinimize, 0);
    auto* cls = AddButton("closebutton", cmClose, 0);
    // The row from the right end of the skin's button rectangle (moved
    // with the form's width), 2 pixels apart: close, maximise, minimise,
    // roll up.
    EXPECT_EQ(cls->ObjectRect, Rect(140, 4, 156, 20));
    EXPECT_EQ(max->ObjectRect, Rect(122, 4, 138, 20));
    EXPECT_EQ(min->ObjectRect, Rect(104, 4, 120, 20));
    EXPECT_EQ(roll->ObjectRect, Rect(86, 4, 102, 20));
    UpDateFormNCNow();
    ClickAt(Mid(roll).X, Mid(roll).Y);
    EXPECT_TRUE(N->FRollUpState);
    ClickAt(Mid(roll).X, Mid(roll).Y);
    EXPECT_FALSE(N->FRollUpState);

    const TPoint mx = Mid(max);
    ClickAt(mx.X, mx.Y);
    EXPECT_EQ(N->WindowState(), wsMaximized);
    // Maximised, the same button restores, wherever the row now is.
    ClickAt(Mid(max).X, Mid(max).Y);
    EXPECT_EQ(N->WindowState(), wsNormal);

    // Pressed on close, moved off and released elsewhere: nothing runs.
    const TPoint close = Screen(Mid(cls).X, Mid(cls).Y), off = Screen(50, 60);
    Move(close.X, close.Y);
    PumpUntilIdle();
    Press();
    PumpUntilIdle();
    Move(off.X, off.Y);
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    EXPECT_TRUE(F->Visible());
    // Pressed elsewhere and released over close: nothing either.
    Move(off.X, off.Y);
    Press();
    PumpUntilIdle();
    Move(close.X, close.Y);
    Release();
    PumpUntilIdle();
    EXPECT_TRUE(F->Visible());

    ClickAt(Mid(cls).X, Mid(cls).Y);
    EXPECT_FALSE(F->Visible());
}

TEST_F(CaptionButtons, MinimiseAndAPictureIndexBeyondTheSkin) {
    auto* min = AddButton("minbutton", cmMinimize, 0);
    TkxDataSkinStdButton d("broken");
    d.ActivePictureIndex = 9;
    d.SkinRectInAPicture = true;
    d.SkinRect = Rect(0, 0, 16, 16);
    d.ActiveSkinRect = Rect(16, 0, 32, 16);
    auto broken = std::make_unique<TkxSkinStdButtonObject>(N, &d);
    // No picture: no hot image, and nothing drawn.
    EXPECT_EQ(broken->ActivePicture, nullptr);
    EXPECT_EQ(broken->ActiveSkinRect, Rect(0, 0, 0, 0));
    N->ObjectList.push_back(std::move(broken));
    N->CalcAllRealObjectRect();
    UpDateFormNCNow();
    const TPoint b = Mid(N->ObjectList.back().get());
    EXPECT_EQ(At(b.X, b.Y), RGB(200, 210, 220));
    ClickAt(Mid(min).X, Mid(min).Y);
    EXPECT_EQ(N->WindowState(), wsMinimized);
}

TEST_F(CaptionButtons, AnObjectsHintShowsInTheLinkedSkinnedHintAfterThePauseAndGoesWithTheHover) {
    Application()->SetMainForm(F);
    auto* hint = new TkxSkinHint(F);
    N->SetSkinHint(hint);
    N->SetShowObjectHint(true);
    F->SetFocus();
    PumpUntilIdle();
    TkxSkinStdButtonObject* b = AddButton("b", cmDefault, 0);
    b->Hint = "Close it";
    UpDateFormNCNow();
    const TPoint s = Screen(Mid(b).X, Mid(b).Y);
    Move(s.X, s.Y);
    PumpUntilIdle();
    Advance(Application()->HintPause() - 20);
    EXPECT_FALSE(hint->IsVisible());
    Advance(40);
    ASSERT_TRUE(hint->IsVisible());
    EXPECT_EQ(hint->HW->Caption(), "Close it");
    Move(s.X - 60, s.Y + 60);
    Advance(60);
    EXPECT_FALSE(hint->IsVisible());
}

} // namespace
} // namespace kx::test
