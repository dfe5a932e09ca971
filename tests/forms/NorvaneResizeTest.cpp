// A live resize of a skinned form: each size step repaints the frame and
// the stretched client background, but not the controls that kept their
// places, and the window region is given again only when its shape changes.
#include <gtest/gtest.h>

#include "forms/NorvaneObjects.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

// Opaque controls that count their paints, windowless and windowed.
class TCountingGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    Integer Paints = 0;
    TColor Fill = clRed;

protected:
    void Paint() override {
        ++Paints;
        Canvas()->Brush()->SetColor(Fill);
        Canvas()->FillRect(ClientRect());
    }
};

class TCountingWindowed : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    Integer Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        Canvas()->Brush()->SetColor(clBlue);
        Canvas()->FillRect(ClientRect());
    }
};

// An object of the frame's top strip, which is drawn with every frame paint
// at the width the frame is painted for.
class TCountingObject : public TkxActiveSkinObject {
public:
    using TkxActiveSkinObject::TkxActiveSkinObject;
    std::vector<Integer> PaintedAtWidth;
    void Draw(TCanvas* Cnvs, bool) override { PaintedAtWidth.push_back(Cnvs->ClipRect().Right); }
};

class LiveResize : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        Small.SD->StretchEffect = true;
        F = NewForm(Rect(100, 100, 300, 260));
        N = new TkxNorvane(F);
        N->SetSkinData(Small.SD.get());
        PumpUntilIdle();
        Still = new TCountingGraphic(F);
        Still->SetControlStyle(Still->ControlStyle() + csOpaque);
        Still->SetBounds(10, 10, 30, 20);
        Still->SetParent(F);
        Windowed = new TCountingWindowed(F);
        Windowed->SetBounds(50, 10, 30, 20);
        Windowed->SetParent(F);
        PumpUntilIdle();
    }
    void Step(Integer W, Integer H) {
        Still->Paints = Windowed->Paints = 0;
        F->SetBounds(100, 100, W, H);
        PumpUntilIdle();
        UpdateWindow(F->WindowHandle());
    }

    TSmallSkin Small;
    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TCountingGraphic* Still = nullptr;
    TCountingWindowed* Windowed = nullptr;
};

TEST_F(LiveResize, ControlsThatKeepTheirPlacesAreNotPaintedAgain) {
    ASSERT_GT(Still->Paints + Windowed->Paints, 0) << "the controls were never painted";
    for (TPoint size : {Point(204, 163), Point(200, 160), Point(190, 150)}) {
        SCOPED_TRACE(testing::Message() << size.X << " x " << size.Y);
        Step(size.X, size.Y);
        ASSERT_EQ(F->Width(), size.X);
        EXPECT_EQ(Still->Paints, 0);
        EXPECT_EQ(Windowed->Paints, 0);
    }
    // What they show is still theirs, beside the repainted background.
    const TSnapshot shot = SnapshotWindow(F->WindowHandle());
    const TRect c = ClientInWindow(F);
    EXPECT_EQ(shot.ColorAt(c.Left + 20, c.Top + 20), ColorToRGB(clRed));
    EXPECT_EQ(shot.ColorAt(c.Left + 60, c.Top + 20), ColorToRGB(clBlue));
    EXPECT_EQ(shot.ColorAt(c.Left + 45, c.Top + 40), RGB(200, 210, 220));
}

TEST_F(LiveResize, AControlThatMovesOrSizesWithTheFormIsPainted) {
    Still->SetAnchors(TAnchors{akLeft, akTop, akRight});
    Windowed->SetAnchors(TAnchors{akLeft, akTop, akRight});
    PumpUntilIdle();
    Step(230, 170);
    EXPECT_GT(Still->Paints, 0);
    EXPECT_GT(Windowed->Paints, 0);
}

TEST_F(LiveResize, AControlChangedDuringTheStepIsPainted) {
    Still->Fill = clLime;
    Still->Invalidate();
    Step(204, 163);
    EXPECT_GT(Still->Paints, 0);
    const TSnapshot shot = SnapshotWindow(F->WindowHandle());
    const TRect c = ClientInWindow(F);
    EXPECT_EQ(shot.ColorAt(c.Left + 20, c.Top + 20), ColorToRGB(clLime));
}

TEST_F(LiveResize, EachStepPaintsTheFrameOnceAtTheNewSize) {
    TkxDataSkinObject rec{"counter"};
    rec.SkinRect = Rect(30, 4, 40, 14);
    auto object = std::make_unique<TCountingObject>(N, &rec);
    TCountingObject* counter = object.get();
    N->ObjectList.push_back(std::move(object));
    for (TPoint size : {Point(204, 163), Point(200, 160), Point(230, 150)}) {
        SCOPED_TRACE(testing::Message() << size.X << " x " << size.Y);
        counter->PaintedAtWidth.clear();
        Step(size.X, size.Y);
        EXPECT_EQ(counter->PaintedAtWidth, std::vector<Integer>{size.X});
    }
    N->ObjectList.clear();
}

} // namespace
} // namespace kx::test
