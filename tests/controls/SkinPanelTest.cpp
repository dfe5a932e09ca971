// The skinned panel, group box, paint panel and status bar: client areas,
// caption clicks, roll-up, the grip, and their looks with and without a skin.
#include "SkinTestSupport.h"
#include "controls/SkinCtrlsPanel.h"

namespace kx::test {
namespace {

constexpr Integer kFX = 40, kFY = 30;
constexpr TColor kBack = RGB(240, 240, 240);

// A nine-part panel record over the coded picture: 30 x 30, borders 4.
TkxDataSkinPanelControl* AddPanelRecord(TkxSkinData* sd, const String& name = "panel") {
    auto r = std::make_unique<TkxDataSkinPanelControl>(name);
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 30, 30);
    r->LTPoint = Point(4, 4);
    r->RTPoint = Point(26, 4);
    r->LBPoint = Point(4, 26);
    r->RBPoint = Point(26, 26);
    r->ClRect = Rect(4, 4, 26, 26);
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

class SkinPanel : public SkinFixture {
protected:
    TForm* Form = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFX, kFY, 400, 300), kBack);
    }
    template <class P = TkxSkinPanel>
    P* NewPanel(TkxSkinData* sd, TRect bounds = Bounds(10, 10, 100, 80)) {
        auto* p = new P(Form);
        p->SetBoundsRect(bounds);
        p->SetParent(Form);
        p->SetSkinData(sd);
        PumpUntilIdle();
        return p;
    }
    static COLORREF At(TControl* c, Integer x, Integer y) {
        return SnapshotScreen().ColorAt(kFX + c->Left() + x, kFY + c->Top() + y);
    }
};

TEST_F(SkinPanel, ClientAreaByCaptionTransparencyBorderAndSkin) {
    auto* sd = NewSkin(Form);
    AddPanelRecord(sd);
    struct Case {
        const char* Name;
        bool Skinned, Caption, Transparent, UseSkinSize, Ribbon;
        TkxSkinBorderStyle Border;
        TRect Want;
    } cases[] = {
        {"plain frame", false, false, false, true, false, bvFrame, Rect(1, 1, 99, 79)},
        {"plain no border", false, false, false, true, false, bvNone, Rect(0, 0, 100, 80)},
        {"plain caption", false, true, false, true, false, bvRaised, Rect(1, 23, 99, 79)},
        {"plain ribbon", false, true, false, true, true, bvLowered, Rect(1, 1, 99, 57)},
        {"skin client", true, false, false, true, false, bvFrame, Rect(4, 4, 96, 76)},
        {"skin caption not skin-sized", true, true, false, false, false, bvFrame, Rect(4, 22, 96, 76)},
        {"skin borderless nine-part", true, false, false, true, false, bvNone, Rect(0, 0, 100, 80)},
        {"skin transparent", true, false, true, true, false, bvFrame, Rect(2, 2, 98, 78)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* p = NewPanel(c.Skinned ? sd : nullptr);
        p->SetBorderStyle(c.Border);
        p->SetCaptionMode(c.Caption);
        p->SetTransparentMode(c.Transparent);
        p->SetUseSkinSize(c.UseSkinSize);
        p->SetRibbonStyle(c.Ribbon);
        EXPECT_EQ(p->GetSkinClientRect(), c.Want);
        // Children are placed there.
        auto* child = new TkxSkinPanel(Form);
        child->SetParent(p);
        child->SetAlign(alClient);
        EXPECT_EQ(child->BoundsRect(), c.Want);
        delete p;
    }
    // EmptyDrawing: the whole window.
    auto* e = NewPanel(sd);
    e->SetEmptyDrawing(true);
    e->SetCaptionMode(true);
    EXPECT_EQ(e->GetSkinClientRect(), Rect(0, 0, 100, 80));
}

TEST_F(SkinPanel, RollUpKeepsTheApplicationsConstraintsAndRestoresTheHeight) {
    auto* p = NewPanel(nullptr, Bounds(10, 10, 150, 150));
    p->SetCaptionMode(true);
    p->SetRollUpMode(true);
    p->Constraints()->SetMinHeight(100);
    p->Constraints()->SetMaxWidth(300);
    auto* child = new TkxSkinPanel(Form);
    child->SetParent(p);
    child->SetBounds(5, 30, 20, 20);
    auto* hidden = new TkxSkinPanel(Form);
    hidden->SetParent(p);
    hidden->SetVisible(false);
    int changes = 0;
    p->OnChangeRollUpState = [&](TObject*) { ++changes; };
    // A click on the caption rolls up.
    Click(kFX + 10 + 50, kFY + 10 + 8);
    EXPECT_TRUE(p->RollUpState());
    EXPECT_EQ(p->Height(), 23);
    EXPECT_EQ(p->RealHeight(), 150);
    EXPECT_FALSE(child->Visible());
    EXPECT_EQ(changes, 1);
    // Rolled down: height back, every child shown, constraints back.
    Click(kFX + 10 + 50, kFY + 10 + 8);
    EXPECT_FALSE(p->RollUpState());
    EXPECT_EQ(p->Height(), 150);
    EXPECT_EQ(p->RealHeight(), -1);
    EXPECT_TRUE(child->Visible());
    EXPECT_TRUE(hidden->Visible());
    EXPECT_EQ(p->Constraints()->MinHeight(), 100);
    EXPECT_EQ(p->Constraints()->MaxWidth(), 300);
    EXPECT_EQ(changes, 2);
    // A click below the caption does nothing.
    Click(kFX + 10 + 50, kFY + 10 + 60);
    EXPECT_FALSE(p->RollUpState());
    // Without RollUpMode the state stays off.
    p->SetRollUpMode(false);
    p->SetRollUpState(true);
    EXPECT_FALSE(p->RollUpState());
    EXPECT_EQ(p->Height(), 150);
}

TEST_F(SkinPanel, RolledUpSkinnedPanelKeepsOnlyItsFrameAndSurvivesASkinChange) {
    auto* sd = NewSkin(Form);
    AddPanelRecord(sd);
    auto* p = NewPanel(sd, Bounds(10, 10, 150, 120));
    p->SetCaptionMode(true);
    p->SetRollUpMode(true);
    p->SetRollUpState(true);
    // The frame only: the client part of 120 - 8 goes.
    EXPECT_EQ(p->Height(), 8);
    EXPECT_EQ(p->RealHeight(), 120);
    p->ChangeSkinData();
    EXPECT_TRUE(p->RollUpState());
    EXPECT_EQ(p->Height(), 8);
    EXPECT_EQ(p->RealHeight(), 120);
    p->SetRollUpState(false);
    EXPECT_EQ(p->Height(), 120);
}

TEST_F(SkinPanel, CheckedCaptionTogglesAndEnablesTheChildrenOnEveryAssignment) {
    auto* p = NewPanel(nullptr, Bounds(10, 10, 150, 100));
    p->SetCaptionMode(true);
    p->SetCheckedMode(true);
    auto* child = new TkxSkinPanel(Form);
    child->SetParent(p);
    child->SetBounds(5, 40, 20, 20);
    int fired = 0;
    p->OnChecked = [&](TObject*) { ++fired; };
    Click(kFX + 10 + 60, kFY + 10 + 10);
    EXPECT_TRUE(p->Checked());
    EXPECT_TRUE(child->Enabled());
    p->SetChecked(false);
    EXPECT_FALSE(child->Enabled());
    child->SetEnabled(true);
    p->SetChecked(false); // the same value again still fires and sets the children
    EXPECT_FALSE(child->Enabled());
    EXPECT_EQ(fired, 3);
    PumpUntilIdle();
    // The built-in look: clBtnShadow caption bar, a clWindow box at x 5.
    EXPECT_EQ(At(p, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(p, 30, 3), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(p, 6, 11), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(At(p, 30, 40), GetSysColor(COLOR_BTNFACE));
}

TEST_F(SkinPanel, SkinImageAndReskinBetweenTwoSkins) {
    auto* sd1 = NewSkin(Form);
    AddPanelRecord(sd1);
    auto* sd2 = NewSkin(Form);
    auto* r2 = AddPanelRecord(sd2);
    r2->SkinRect = Rect(0, 0, 20, 20);
    r2->RTPoint = Point(16, 4);
    r2->LBPoint = Point(4, 16);
    r2->RBPoint = Point(16, 16);
    r2->ClRect = Rect(4, 4, 16, 16);
    auto* p = NewPanel(sd1, Bounds(10, 10, 60, 50));
    // The corners one to one, the client part tiled from its top-left.
    EXPECT_EQ(At(p, 0, 0), CodedPixel(0, 0));
    EXPECT_EQ(At(p, 59, 49), CodedPixel(29, 29));
    EXPECT_EQ(At(p, 4, 4), CodedPixel(4, 4));
    EXPECT_EQ(At(p, 4 + 22, 4), CodedPixel(4, 4));
    p->SetSkinData(sd2);
    PumpUntilIdle();
    EXPECT_EQ(At(p, 59, 49), CodedPixel(19, 19));
    EXPECT_EQ(At(p, 4 + 12, 4), CodedPixel(4, 4));
    EXPECT_EQ(p->GetSkinClientRect(), Rect(4, 4, 56, 46));
    // The borderless nine-part panel shows only its tiled client part.
    p->SetBorderStyle(bvNone); // a skinned panel repaints on its own later
    p->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(At(p, 0, 0), CodedPixel(4, 4));
    EXPECT_EQ(At(p, 13, 1), CodedPixel(5, 5));
}

// The caption shows the image of the list it has now: a new list, a change
// of the list's images, the list taken away and the list freed each repaint
// it, the last at once. Each image is one colour no other part of the panel
// has, so what shows is counted over the whole panel, wherever the caption
// puts it.
TEST_F(SkinPanel, TheCaptionFollowsItsImageListAndTheListsChanges) {
    auto* p = NewPanel(nullptr, Bounds(10, 10, 150, 80));
    p->SetCaptionMode(true);
    p->SetCaption("");
    p->SetCaptionImageIndex(0);
    constexpr COLORREF kRed = RGB(230, 0, 0), kGreen = RGB(0, 190, 0);
    TCustomImageList list(8, 8);
    list.Add(SolidPicture(8, 8, kRed).get(), nullptr);
    auto shown = [&](COLORREF c) {
        const auto shot = SnapshotScreen();
        Integer n = 0;
        for (Integer y = 0; y < p->Height(); ++y)
            for (Integer x = 0; x < p->Width(); ++x) n += shot.ColorAt(kFX + p->Left() + x, kFY + p->Top() + y) == c;
        return n;
    };
    PumpUntilIdle();
    EXPECT_EQ(shown(kRed), 0);
    p->SetCaptionImageList(&list);
    PumpUntilIdle();
    EXPECT_EQ(shown(kRed), 64);
    list.Replace(0, SolidPicture(8, 8, kGreen).get(), nullptr);
    PumpUntilIdle();
    EXPECT_EQ(shown(kRed), 0);
    EXPECT_EQ(shown(kGreen), 64);
    p->SetCaptionImageList(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(shown(kGreen), 0);
    // A list the panel no longer has changes nothing of it.
    list.Replace(0, SolidPicture(8, 8, kRed).get(), nullptr);
    PumpUntilIdle();
    EXPECT_EQ(shown(kRed), 0);
    // A list freed under the panel: its image goes with it, before anything
    // else is painted.
    auto* freed = new TCustomImageList(8, 8);
    freed->Add(SolidPicture(8, 8, kGreen).get(), nullptr);
    p->SetCaptionImageList(freed);
    PumpUntilIdle();
    EXPECT_EQ(shown(kGreen), 64);
    delete freed;
    EXPECT_EQ(p->CaptionImageList(), nullptr);
    EXPECT_EQ(shown(kGreen), 0);
    PumpUntilIdle();
    EXPECT_EQ(shown(kGreen), 0);
}

TEST_F(SkinPanel, GroupBoxCaptionAndPaintPanelEvent) {
    auto* sd = NewSkin(Form);
    auto* g = AddPanelRecord(sd, "groupbox");
    g->CaptionRect = Rect(6, 0, 24, 4);
    auto* box = NewPanel<TkxSkinGroupBox>(sd);
    EXPECT_TRUE(box->CaptionMode());
    EXPECT_EQ(box->SkinDataName(), "groupbox");
    EXPECT_TRUE(box->ForcebackGround());
    // A caption under the client area: the frame is built in one piece.
    g->CaptionRect = Rect(6, 27, 24, 30);
    box->Repaint();
    EXPECT_FALSE(box->ForcebackGround());
    g->CaptionRect = Rect(6, 0, 24, 4);
    box->Repaint();
    EXPECT_FALSE(box->ForcebackGround());

    auto* pp = NewPanel<TkxSkinPaintPanel>(nullptr, Bounds(150, 10, 60, 40));
    TRect seen{};
    pp->OnPanelPaint = [&](TObject*, TCanvas* c, const TRect& r) {
        seen = r;
        c->Brush()->SetColor(RGB(9, 99, 199));
        c->FillRect(r);
    };
    pp->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(seen, Rect(1, 1, 59, 39));
    EXPECT_EQ(At(pp, 10, 10), RGB(9, 99, 199));
    EXPECT_EQ(At(pp, 0, 0), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(SkinPanel, StatusBarGripRectangleHitTestAndItSizesTheForm) {
    auto* bar = new TkxSkinStatusBar(Form);
    bar->SetParent(Form);
    PumpUntilIdle();
    EXPECT_EQ(bar->Align(), alBottom);
    EXPECT_EQ(bar->Height(), 21);
    const Integer W = bar->Width();
    EXPECT_EQ(W, 400);
    // SizeGrip without ShowGrip: no grip, the whole width, the usual hit test.
    bar->SetSizeGrip(true);
    bar->SetShowGrip(false);
    EXPECT_EQ(bar->GetSkinClientRect(), Rect(0, 0, W, 21));
    bar->SetShowGrip(true);
    EXPECT_EQ(bar->GetSkinClientRect(), Rect(0, 0, W - 21, 21));
    EXPECT_EQ(bar->GetGripRect(), Rect(W - 19, 0, W, 19));
    const TPoint origin = bar->ClientToScreen({0, 0});
    auto hit = [&](Integer x, Integer y) {
        return SendMessage(bar->Handle(), WM_NCHITTEST, 0, MAKELPARAM(origin.X + x, origin.Y + y));
    };
    EXPECT_EQ(hit(W - 19, 0), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(W - 1, 19), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(W - 20, 5), HTCLIENT);
    EXPECT_EQ(hit(5, 5), HTCLIENT);
    PumpUntilIdle();
    // The drawn grip: its first groove, shadow then highlight.
    const TRect g = bar->GetGripRect();
    const TRect G = Rect(g.Left + 2, g.Top + 2, g.Right - 2, g.Bottom - 2);
    EXPECT_EQ(At(bar, G.Right - 1, G.Top + 4 + 1), GetSysColor(COLOR_BTNSHADOW));
    // A drag from the grip sizes the form, not the bar.
    Form->SetBorderStyle(bsSizeable);
    PumpUntilIdle();
    const TRect before = Form->BoundsRect();
    const TPoint grip = bar->ClientToScreen({W - 8, 12});
    // The system's size loop takes the whole gesture from the queue.
    Drag(grip, {grip.X + 30, grip.Y + 20});
    EXPECT_EQ(Form->Width(), before.Width() + 30);
    EXPECT_EQ(Form->Height(), before.Height() + 20);
    EXPECT_EQ(bar->Height(), 21);
}

} // namespace
} // namespace kx::test
