/*
 * Checks the places where a program hooks into the controls or changes how they behave: its own
 * hint window, its own window procedure, form order, frames, mirroring and menu separators. The
 * fixture tests build a real form, send it simulated input or change a setting, then compare
 * screen pixels, window handles or bounds. Where pixels are read, messages are pumped first so
 * that pending painting is done. The separator test needs no window and runs without the fixture.
 */
#include "ControlsTestSupport.h"

namespace kx::test {
namespace {

class Hooks : public ControlsFixture {};

// The library replaces the hint window class; the application must use it.
class TRecordingHint : public THintWindow {
public:
    using THintWindow::THintWindow;
    // Static, because the application creates the hint window itself and the test holds no
    // instance to ask. The list outlives a test, so a user of it must clear it first.
    static inline std::vector<String> Shown;
    void ActivateHint(TRect Rect, const String& AHint) override {
        Shown.push_back(AHint);
        THintWindow::ActivateHint(Rect, AHint);
    }
};

TEST_F(Hooks, TheApplicationMakesItsHintWindowFromHintWindowClass) {
    TRecordingHint::Shown.clear();
    Application()->HintWindowClass = HintWindowClassOf<TRecordingHint>();
    TForm* form = NewForm({0, 0, 200, 200});
    auto* block = new TBlock(form, form, {10, 10, 60, 60}, RGB(1, 1, 1));
    block->SetHint("Skinned");
    block->SetShowHint(true);
    Move(20, 20);
    Advance(Application()->HintPause());
    EXPECT_EQ(TRecordingHint::Shown, (std::vector<String>{"Skinned"}));
    EXPECT_NE(dynamic_cast<TRecordingHint*>(Application()->HintWindow()), nullptr);
    // A hint that shows never takes the activation or the pointer.
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    EXPECT_EQ(WindowFromPoint({20, 20 + GetSystemMetrics(SM_CYCURSOR) + 2}), form->Handle());
}

TEST_F(Hooks, AMethodAsTheWindowProcedureOfAForeignWindow) {
    TForm* form = NewForm({0, 0, 200, 200});
    HWND h = form->Handle();
    WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC));
    std::vector<UINT> seen;
    WNDPROC hook = MakeObjectInstance([&](TMessage& m) {
        seen.push_back(m.Msg);
        // Passing the message on keeps the form working; the click count below depends on it.
        m.Result = CallWindowProc(old, h, m.Msg, m.WParam, m.LParam);
    });
    SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook));
    int clicks = 0;
    form->OnClick = [&](TObject*) { ++clicks; };
    Click(50, 50);
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(std::find(seen.begin(), seen.end(), UINT(WM_LBUTTONDOWN)), seen.end());
    // The old procedure goes back before the instance is freed. In the other order the window
    // would still call into freed code.
    SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    FreeObjectInstance(hook);
}

TEST_F(Hooks, StayOnTopFormsStayAboveNormalOnes) {
    TForm* top = NewForm({0, 0, 100, 100}, RGB(255, 0, 0));
    top->SetFormStyle(fsStayOnTop);
    TForm* normal = NewForm({50, 50, 150, 150}, RGB(0, 0, 255));
    normal->Show();
    PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), normal->Handle());
    // (75, 75) lies in both forms, which overlap from (50, 50) to (100, 100). Red there shows that
    // the active form is still below the other.
    EXPECT_EQ(SnapshotScreen().ColorAt(75, 75), static_cast<COLORREF>(RGB(255, 0, 0)));
    top->SetFormStyle(fsNormal);
    normal->BringToFront();
    PumpUntilIdle();
    EXPECT_EQ(SnapshotScreen().ColorAt(75, 75), static_cast<COLORREF>(RGB(0, 0, 255)));
}

TEST_F(Hooks, FramesHostControlsAndPaintThem) {
    TForm* form = NewForm({0, 0, 200, 200}, RGB(255, 255, 255));
    auto* frame = new TFrame(form);
    frame->SetParent(form);
    frame->SetBounds(20, 20, 100, 100);
    frame->SetColor(RGB(0, 0, 255));
    auto* block = new TBlock(form, frame, {10, 10, 30, 30}, RGB(255, 0, 0));
    int clicks = 0;
    block->OnClick = [&](TObject*) { ++clicks; };
    PumpUntilIdle();
    TSnapshot s = SnapshotScreen();
    EXPECT_EQ(s.ColorAt(20 + 5, 20 + 5), static_cast<COLORREF>(RGB(0, 0, 255)));
    // 15 inside the frame falls within the block's 10 to 30, while 5 inside, read above, hits the
    // frame alone.
    EXPECT_EQ(s.ColorAt(20 + 15, 20 + 15), static_cast<COLORREF>(RGB(255, 0, 0)));
    Click(20 + 15, 20 + 15);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetParentForm(block), form);
}

TEST_F(Hooks, FlipChildrenMirrorsPlacesAndAlignments) {
    TForm* form = NewForm({0, 0, 200, 100});
    auto* left = new TBlock(form, form, {0, 0, 30, 10}, RGB(1, 1, 1));
    left->SetAlign(alLeft);
    auto* free = new TBlock(form, form, {40, 10, 60, 30}, RGB(1, 1, 1));
    free->SetAnchors({akRight, akTop});
    form->FlipChildren(false);
    EXPECT_EQ(left->Align(), alRight);
    EXPECT_EQ(left->BoundsRect(), TRect(170, 0, 200, 100));
    // Mirroring in a width of 200 swaps the edges: the new left is 200 - 60 = 140, the new right
    // 200 - 40 = 160.
    EXPECT_EQ(free->BoundsRect(), TRect(140, 10, 160, 30));
    EXPECT_EQ(free->Anchors(), (TAnchors{akLeft, akTop}));
}

TEST_F(Hooks, RightToLeftControlsFlipTheirTextAlignment) {
    TForm* form = NewForm({0, 0, 200, 100});
    auto* block = new TBlock(form, form, {0, 0, 30, 10}, RGB(1, 1, 1));
    EXPECT_EQ(block->DrawTextBiDiModeFlags(DT_LEFT), static_cast<UINT>(DT_LEFT));
    form->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(block->BiDiMode(), bdRightToLeft);
    EXPECT_EQ(block->DrawTextBiDiModeFlags(DT_LEFT), static_cast<UINT>(DT_RIGHT | DT_RTLREADING));
    EXPECT_EQ(block->DrawTextBiDiModeFlags(DT_RIGHT), static_cast<UINT>(DT_LEFT | DT_RTLREADING));
    EXPECT_EQ(block->DrawTextBiDiModeFlags(DT_CENTER), static_cast<UINT>(DT_CENTER | DT_RTLREADING));
    // A mode set on the block itself ends its following of the form. This one changes the reading
    // order but leaves the text on its side.
    block->SetBiDiMode(bdRightToLeftReadingOnly);
    EXPECT_FALSE(block->ParentBiDiMode());
    EXPECT_EQ(block->DrawTextBiDiModeFlags(DT_LEFT), static_cast<UINT>(DT_LEFT | DT_RTLREADING));
}

TEST(MenuLines, RedundantSeparatorsAreHidden) {
    TComponent owner(nullptr);
    auto* root = new TMenuItem(&owner);
    std::vector<TMenuItem*> items;
    for (const char* c : {"-", "Open", "-", "-", "Close", "-"}) {
        auto* i = new TMenuItem(&owner);
        i->SetCaption(c);
        root->Add(i);
        items.push_back(i);
    }
    EXPECT_TRUE(root->RethinkLines());
    std::vector<bool> visible;
    for (TMenuItem* i : items) visible.push_back(i->Visible());
    EXPECT_EQ(visible, (std::vector<bool>{false, true, true, false, true, false}));
    // The first call hid the leading and trailing lines and the second of the adjacent pair, so
    // nothing is left to change.
    EXPECT_FALSE(root->RethinkLines());
}

} // namespace
} // namespace kx::test
