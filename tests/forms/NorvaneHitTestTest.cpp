// Frame hit tests of the form skinner, asked through WM_NCHITTEST at screen
// points: the skinned frame with and without a mask, the window states
// that take the sizing zones away, the caption and NCDraggAble, the
// built-in frame's two-pixel bands, and the picture mode.
#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/ImageList.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

struct THit {
    Integer X, Y;
    LRESULT Answer;
};

class HitTest : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        Small.SD->BorderW = 4;
        F = NewForm(Rect(100, 100, 260, 225));
        N = new TkxNorvane(F);
    }
    void Skin() {
        N->SetSkinData(Small.SD.get());
        F->SetBounds(100, 100, 160, 125);
        PumpUntilIdle();
        auto caption = std::make_unique<TkxSkinCaptionObject>(N, nullptr);
        caption->IDName = "caption";
        caption->SkinRect = Rect(10, 0, 70, 20);
        N->ObjectList.push_back(std::move(caption));
        N->CalcAllRealObjectRect();
    }
    // The answer at a window point, no object hot from an earlier question.
    LRESULT Ask(Integer X, Integer Y) {
        N->TestActive(-1, -1, false);
        const LRESULT r = SendMessage(F->WindowHandle(), WM_NCHITTEST, 0,
                                      MAKELPARAM(WORD(F->Left() + X), WORD(F->Top() + Y)));
        N->GetMouseTimer()->SetEnabled(false);
        N->TestActive(-1, -1, false);
        return r;
    }
    void Check(std::initializer_list<THit> Table) {
        for (const THit& h : Table) EXPECT_EQ(Ask(h.X, h.Y), h.Answer) << "at " << h.X << "," << h.Y;
    }

    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TSmallSkin Small;
};

// A 160 x 125 form: client (4, 25, 156, 121), hit-test corner points
// (6, 6), (154, 6), (6, 119), (154, 119), caption (10, 0, 70, 20).
TEST_F(HitTest, TheSkinnedFrameWithoutAMask) {
    Skin();
    ASSERT_EQ(N->NewClRect(), Rect(4, 25, 156, 121));
    Check({{0, 0, HTTOPLEFT},      {5, 2, HTTOPLEFT},     {158, 1, HTTOPRIGHT},  {2, 123, HTBOTTOMLEFT},
           {159, 124, HTBOTTOMRIGHT}, {100, 2, HTTOP},    {30, 2, HTTOP},        {80, 123, HTBOTTOM},
           {1, 60, HTLEFT},        {3, 60, HTLEFT},        {158, 60, HTRIGHT},    {30, 10, HTCAPTION},
           {100, 10, HTOBJECT},    {50, 60, HTCLIENT},     {155, 120, HTCLIENT},  {4, 5, HTOBJECT}});
}

TEST_F(HitTest, WithAMaskTheSizingBandFollowsTheShape) {
    // The shape's corners are cut off diagonally.
    Small.SetMask([](Integer x, Integer y) {
        const Integer r = TSmallSkin::W - 1 - x, b = TSmallSkin::H - 1 - y;
        return x + y >= 10 && r + y >= 10 && x + b >= 10 && r + b >= 10;
    });
    Skin();
    Check({{2, 2, HTTOPLEFT},   {1, 60, HTLEFT},   {158, 60, HTRIGHT}, {157, 2, HTTOPRIGHT},
           // Inside the mask's rectangle no point is near the edge.
           {3, 60, HTOBJECT},   {30, 3, HTCAPTION}, {50, 60, HTCLIENT}});
}

TEST_F(HitTest, StatesWithoutSizingZones) {
    Skin();
    StatesOf(N).Want(wsMaximized);
    Check({{0, 0, HTOBJECT}, {30, 2, HTCAPTION}, {50, 60, HTCLIENT}, {1, 60, HTOBJECT}});
    StatesOf(N).Want(wsNormal);
    N->SetSizeable(false);
    Check({{0, 0, HTOBJECT}, {30, 2, HTCAPTION}, {50, 60, HTCLIENT}});
    N->SetSizeable(true);
    StatesOf(N).RollUp(true);
    Check({{50, 60, HTOBJECT}, {30, 10, HTCAPTION}, {0, 0, HTOBJECT}});
    StatesOf(N).RollUp(false);
    // Without NCDraggAble the caption is just a frame part.
    N->SetNCDraggAble(false);
    Check({{30, 10, HTOBJECT}, {0, 0, HTTOPLEFT}});
    N->SetNCDraggAble(true);
    // A hot object keeps the frame to itself, the client and caption aside.
    N->TestActive(30, 10, true);
    ASSERT_EQ(N->FrameObjectHost().Hot, 0);
    EXPECT_EQ(N->NewNCHitTest(Point(0, 0)), HTOBJECT);
    EXPECT_EQ(N->NewNCHitTest(Point(30, 10)), HTCAPTION);
    EXPECT_EQ(N->NewNCHitTest(Point(50, 60)), HTCLIENT);
    N->TestActive(-1, -1, false);
}

TEST_F(HitTest, MinimisedOrRolledUpOnlyTheCaptionMovesTheForm) {
    Skin();
    StatesOf(N).Want(wsMinimized);
    Check({{30, 10, HTCAPTION}, {0, 0, HTOBJECT}, {50, 60, HTOBJECT}, {159, 124, HTOBJECT}, {100, 10, HTOBJECT}});
    StatesOf(N).Want(wsNormal);
    N->SetNCDraggAble(false);
    StatesOf(N).RollUp(true);
    Check({{30, 10, HTOBJECT}});
    StatesOf(N).RollUp(false);
    N->SetNCDraggAble(true);
}

// A click on a caption tab or a quick button must reach it, so the system
// may not take it for the caption; the caption around them still moves.
TEST_F(HitTest, CaptionTabsAndQuickButtonsAreNoCaption) {
    Skin();
    TkxCaptionTab* tab = N->CaptionTabs()->Add();
    tab->ItemRect = Rect(12, 2, 30, 18);
    TkxCaptionTab* hidden = N->CaptionTabs()->Add();
    hidden->ItemRect = Rect(32, 2, 40, 18);
    hidden->SetVisible(false);
    Check({{20, 10, HTOBJECT}, {35, 10, HTCAPTION}, {60, 10, HTCAPTION}});
    N->CaptionTabs()->Clear();
    // Quick buttons alone count only with their image list.
    TkxQuickButtonItem* quick = N->QuickButtons()->Add();
    quick->ItemRect = Rect(50, 2, 66, 18);
    Check({{60, 10, HTCAPTION}, {20, 10, HTCAPTION}});
    TImageList images(nullptr);
    N->SetQuickImageList(&images);
    Check({{60, 10, HTOBJECT}, {45, 10, HTCAPTION}});
    N->SetQuickImageList(nullptr);
}

TEST_F(HitTest, TheBuiltInFramesBandsAreThreePixels) {
    F->SetBounds(100, 100, 200, 150);
    PumpUntilIdle();
    RedrawWindow(F->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpUntilIdle();
    Check({{0, 0, HTTOPLEFT},   {198, 1, HTTOPRIGHT}, {1, 148, HTBOTTOMLEFT}, {199, 149, HTBOTTOMRIGHT},
           {2, 60, HTLEFT},     {198, 75, HTRIGHT},   {100, 2, HTTOP},        {100, 148, HTBOTTOM},
           {3, 60, HTCLIENT},   {197, 75, HTOBJECT},  {100, 10, HTCAPTION}, {100, 20, HTOBJECT}, {196, 146, HTCLIENT}});
    StatesOf(N).Apply(wsMaximized);
    Check({{0, 0, HTOBJECT}, {2, 60, HTOBJECT}, {100, 10, HTCAPTION}, {50, 60, HTCLIENT}});
}

TEST_F(HitTest, ThePictureModeSizesByTheEdgesAndTheGrip) {
    Small.SD->SizeGripArea = Rect(85, 72, 95, 79);
    N->SetSupportNCArea(false);
    Skin();
    // The form has no system frame: client and window points coincide.
    EXPECT_EQ(N->NewHitTest(Point(0, 0)), HTTOPLEFT);
    EXPECT_EQ(N->NewHitTest(Point(1, 60)), HTLEFT);
    EXPECT_EQ(N->NewHitTest(Point(30, 10)), HTCLIENT);
    EXPECT_EQ(N->NewHitTest(Point(50, 60)), HTCLIENT);
    EXPECT_EQ(N->NewHitTest(Point(150, 120)), HTBOTTOMRIGHT); // the grip, moved with the corner
    StatesOf(N).Want(wsMaximized);
    EXPECT_EQ(N->NewHitTest(Point(0, 0)), HTCLIENT);
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// The frame objects answer the pointer only while nothing else has the form:
// each case alone decides, and the hover test goes by the same answer.
TEST_F(HitTest, TheFrameObjectsTakeTheHoverOnlyWhileNothingElseHasTheForm) {
    struct TCase {
        const char* Name;
        std::function<void(TkxNorvane*)> Set;
        bool Want;
    } cases[] = {
        {"the frame drawn active", [](TkxNorvane*) {}, true},
        {"the frame drawn inactive", [this](TkxNorvane*) { NCActivate(F, false); }, false},
        {"inactive, the form drawn as one picture",
         [this](TkxNorvane* n) {
             n->SetSupportNCArea(false);
             NCActivate(F, false);
         },
         true},
        {"inside the size loop", [this](TkxNorvane*) { SendMessage(F->WindowHandle(), WM_ENTERSIZEMOVE, 0, 0); },
         false},
        {"the layered border sizing the form", [](TkxNorvane* n) { n->SetBorderLayerChangeSize(true); }, false},
        {"a preview form", [](TkxNorvane* n) { n->PreviewMode = true; }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        delete F;
        F = NewForm(Rect(100, 100, 260, 225));
        N = new TkxNorvane(F);
        Skin();
        NCActivate(F, true);
        c.Set(N);
        EXPECT_EQ(N->ObjectsTakeHover(), c.Want);
        // The caption object at (10, 0, 70, 20) is the last one.
        N->TestActive(30, 10, true);
        EXPECT_EQ(N->FrameObjectHost().Hot == Integer(N->ObjectList.size()) - 1, c.Want);
        N->GetMouseTimer()->SetEnabled(false);
        N->TestActive(-1, -1, false);
        N->SetBorderLayerChangeSize(false);
        SendMessage(F->WindowHandle(), WM_EXITSIZEMOVE, 0, 0);
    }
}

} // namespace
} // namespace kx::test
