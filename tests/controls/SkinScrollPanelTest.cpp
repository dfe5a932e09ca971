// The scroll panel: arrows appearing in the non-client area, hit codes 119
// and 120, steps, the hold and hover repeats on the manual clock, the
// range recomputed with the content pulled back, keys and wheel, the
// arrows' looks and the paint requests.
#include "SkinTestSupport.h"
#include "controls/SkinCtrlsScrollPanel.h"

namespace kx::test {
namespace {

constexpr Integer kFX = 40, kFY = 30;

class TBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

class SkinScrollPanel : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinScrollPanel* P = nullptr;
    std::vector<TControl*> Kids;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFX, kFY, 400, 300), RGB(255, 255, 255));
        P = new TkxSkinScrollPanel(Form);
        P->SetBounds(10, 10, 150, 30);
        P->SetParent(Form);
        PumpUntilIdle();
    }
    void AddKids(Integer n, Integer w = 50) {
        for (Integer i = 0; i < n; ++i) {
            auto* b = new TBox(Form);
            b->SetBounds(static_cast<Integer>(Kids.size()) * w, 2, w, 20);
            b->SetParent(P);
            Kids.push_back(b);
        }
        P->UpDateSize();
        PumpUntilIdle();
    }
    // The screen point over arrow I, or over the client at X.
    TPoint ArrowAt(Integer i) const {
        return {kFX + P->Left() + (i == 0 ? 5 : P->Width() - 5), kFY + P->Top() + 10};
    }
    LRESULT Hit(TPoint p) { return SendMessage(P->Handle(), WM_NCHITTEST, 0, MAKELPARAM(p.X, p.Y)); }
};

TEST_F(SkinScrollPanel, ArrowsComeWhenChildrenReachBeyondAndGoWhenTheyFit) {
    AddKids(2);
    EXPECT_FALSE(P->CheckActivation());
    EXPECT_EQ(P->ClientWidth(), 150);
    AddKids(3);
    ASSERT_TRUE(P->CheckActivation());
    EXPECT_EQ(P->ClientWidth(), 126);
    EXPECT_EQ(P->SMax(), 249);
    EXPECT_EQ(P->SPage(), 126);
    EXPECT_EQ(Hit(ArrowAt(0)), 119);
    EXPECT_EQ(Hit(ArrowAt(1)), 120);
    EXPECT_NE(Hit({kFX + P->Left() + 60, kFY + P->Top() + 10}), 119);

    // A click steps once on release, a client width, clamped to the end.
    Click(ArrowAt(1).X, ArrowAt(1).Y);
    PumpUntilIdle();
    EXPECT_EQ(P->SPosition(), 124) << "SMax - SPage + 1";
    EXPECT_EQ(Kids[0]->Left(), -124);
    Click(ArrowAt(1).X, ArrowAt(1).Y);
    EXPECT_EQ(P->SPosition(), 124);
    EXPECT_EQ(P->TimerMode(), 0) << "a step that cannot move stops the repeat";

    // Hiding children until the rest all fit brings those back to their
    // places, also when all of them stood left of the client area.
    for (Integer i = 2; i < 5; ++i) Kids[size_t(i)]->SetVisible(false);
    P->UpDateSize();
    PumpUntilIdle();
    EXPECT_FALSE(P->CheckActivation());
    EXPECT_EQ(P->SPosition(), 0);
    EXPECT_EQ(Kids[0]->Left(), 0);
    EXPECT_EQ(P->ClientWidth(), 150);
}

// Over an arrow the cursor is the panel's own, as over its client; in the
// designer the arrows take no hits, so that the children can be picked.
TEST_F(SkinScrollPanel, OverAnArrowTheCursorIsTheClientsAndTheDesignerGetsNoArrowHits) {
    AddKids(5);
    ASSERT_TRUE(P->CheckActivation());
    P->SetCursor(crHandPoint);
    ASSERT_NE(GetCursor(), Screen()->Cursors(crHandPoint));
    const TPoint back = ArrowAt(0);
    Move(back.X, back.Y);
    PumpUntilIdle();
    EXPECT_EQ(GetCursor(), Screen()->Cursors(crHandPoint));
    P->SetDesigning(true);
    EXPECT_NE(Hit(back), 119);
    EXPECT_NE(Hit(ArrowAt(1)), 120);
    P->SetDesigning(false);
    EXPECT_EQ(Hit(back), 119);
}

TEST_F(SkinScrollPanel, HoldRepeatsOnTheClockAndHotScrollRunsUntilTheEnd) {
    P->SetScrollOffset(10);
    AddKids(6); // 300 wide: SMax 299, SPage 126, the end at 174
    const TPoint fwd = ArrowAt(1);
    Move(fwd.X, fwd.Y);
    Press();
    PumpUntilIdle();
    EXPECT_EQ(P->SPosition(), 0) << "the first step comes one interval after the press";
    Advance(50);
    PumpUntilIdle();
    EXPECT_EQ(P->SPosition(), 10);
    Advance(100);
    PumpUntilIdle();
    EXPECT_EQ(P->SPosition(), 30);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(P->SPosition(), 40) << "and one more on release";

    // Hover: every interval one step, up to the end, without a press.
    P->SetHotScroll(true);
    Move(kFX + P->Left() + 60, kFY + P->Top() + 26);
    PumpUntilIdle();
    Move(fwd.X - 2, fwd.Y);
    PumpUntilIdle();
    for (int i = 0; i < 20; ++i) {
        Advance(50);
        PumpUntilIdle();
    }
    EXPECT_EQ(P->SPosition(), 174);
    EXPECT_EQ(P->TimerMode(), 0);
    // Moving off into the client stops a running hover.
    const TPoint back = ArrowAt(0);
    Move(back.X, back.Y);
    PumpUntilIdle();
    Advance(50);
    PumpUntilIdle();
    EXPECT_EQ(P->SPosition(), 164);
    Move(kFX + P->Left() + 60, kFY + P->Top() + 26);
    PumpUntilIdle();
    Advance(200);
    PumpUntilIdle();
    EXPECT_EQ(P->SPosition(), 164);
    EXPECT_FALSE(P->Buttons(0).MouseIn);
}

TEST_F(SkinScrollPanel, GrowingWhileScrolledPullsTheContentBack) {
    AddKids(4); // 200 wide
    P->SetScrollOffset(40);
    P->ButtonClick(1);
    P->ButtonClick(1);
    EXPECT_EQ(P->SPosition(), 74) << "clamped at 199 - 126 + 1";
    EXPECT_EQ(Kids[0]->Left(), -74);
    // 40 wider: the client grows to 166; the content moves right by 40.
    P->SetBounds(P->Left(), P->Top(), 190, P->Height());
    PumpUntilIdle();
    EXPECT_EQ(P->SPosition(), 34);
    EXPECT_EQ(Kids[0]->Left(), -34);
}

TEST_F(SkinScrollPanel, ShrinkingTheContentWhileScrolledClosesTheGap) {
    AddKids(6); // 300 wide, the end at 174
    P->SetScrollOffset(200);
    P->ButtonClick(1);
    EXPECT_EQ(P->SPosition(), 174);
    Kids[5]->SetVisible(false);
    P->GetScrollInfo();
    EXPECT_EQ(P->SMax(), 249);
    EXPECT_EQ(P->SPosition(), 124);
    EXPECT_EQ(Kids[4]->Left() + Kids[4]->Width(), P->ClientWidth());
}

TEST_F(SkinScrollPanel, KeysAndWheelOnlyWithCanFocusedAndTheTypeResets) {
    AddKids(5);
    P->SetScrollOffset(20);
    KeyDown(VK_RIGHT);
    KeyUp(VK_RIGHT);
    EXPECT_EQ(P->SPosition(), 0);
    P->SetCanFocused(true);
    Click(kFX + P->Left() + 60, kFY + P->Top() + 25);
    PumpUntilIdle();
    EXPECT_TRUE(P->Focused());
    KeyDown(VK_RIGHT);
    KeyUp(VK_RIGHT);
    PumpUntilIdle();
    EXPECT_EQ(P->SPosition(), 20);
    Wheel(-120);
    PumpUntilIdle();
    EXPECT_EQ(P->SPosition(), 40);
    KeyDown(VK_UP);
    KeyUp(VK_UP);
    PumpUntilIdle();
    EXPECT_EQ(P->SPosition(), 20);
    P->SetScrollType(stVertical);
    EXPECT_FALSE(P->CheckActivation());
    EXPECT_EQ(P->SPosition(), 0);
}

TEST_F(SkinScrollPanel, AVerticalPanelStepsByItsClientHeight) {
    P->SetScrollType(stVertical);
    P->SetBounds(10, 10, 60, 100);
    for (Integer i = 0; i < 6; ++i) {
        auto* b = new TBox(Form);
        b->SetBounds(2, i * 50, 40, 50);
        b->SetParent(P);
    }
    P->UpDateSize();
    PumpUntilIdle();
    ASSERT_TRUE(P->CheckActivation());
    const Integer page = P->ClientHeight();
    EXPECT_EQ(page, 100 - 24);
    EXPECT_NE(page, P->ClientWidth());
    P->ButtonClick(1);
    EXPECT_EQ(P->SPosition(), page);
    P->ButtonClick(0);
    EXPECT_EQ(P->SPosition(), 0);
}

TEST_F(SkinScrollPanel, ArrowLooksBuiltInAndFromTheRecordAndPaintRequests) {
    AddKids(5);
    TSnapshot shot = SnapshotScreen();
    const Integer x0 = kFX + P->Left(), y0 = kFY + P->Top();
    EXPECT_EQ(shot.ColorAt(x0, y0), ColorToRGB(clBtnShadow)) << "idle frame";
    EXPECT_EQ(shot.ColorAt(x0 + 1, y0 + 1), ColorToRGB(clBtnFace));
    // Hot.
    Move(ArrowAt(0).X, ArrowAt(0).Y + 8);
    PumpUntilIdle();
    shot = SnapshotScreen();
    EXPECT_EQ(shot.ColorAt(x0, y0), ColorToRGB(TColor(0xB76B3B)));
    EXPECT_EQ(shot.ColorAt(x0 + 1, y0 + 1), ColorToRGB(TColor(0xF3D4C1)));

    // From "resizebutton": the record's frame cut from its picture.
    auto* sd = NewSkin(Form);
    auto r = std::make_unique<TkxDataSkinButtonControl>("resizebutton");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 12, 30);
    r->LTPoint = Point(3, 3);
    r->RTPoint = Point(9, 3);
    r->LBPoint = Point(3, 27);
    r->RBPoint = Point(9, 27);
    r->ClRect = Rect(3, 3, 9, 27);
    sd->CtrlList.push_back(std::move(r));
    P->SetSkinData(sd);
    Move(kFX + 300, kFY + 200);
    PumpUntilIdle();
    Advance(200);
    PumpUntilIdle();
    SendMessage(P->Handle(), WM_NCPAINT, 0, 0);
    shot = SnapshotScreen();
    EXPECT_EQ(shot.ColorAt(x0 + P->Width() - 12, y0), CodedPixel(0, 0));
    EXPECT_EQ(shot.ColorAt(x0 + P->Width() - 1, y0 + 29), CodedPixel(11, 29));

    // CM_BENCPAINT only with the tag; CM_SENCPAINT answers the reply.
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(P->Width(), P->Height());
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, b.Width(), b.Height()));
    HDC dc = b.Canvas()->Handle();
    EXPECT_EQ(P->Perform(CM_BENCPAINT, reinterpret_cast<WPARAM>(dc), 1), 0);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), ColorToRGB(clWhite));
    EXPECT_EQ(P->Perform(CM_BENCPAINT, reinterpret_cast<WPARAM>(dc), KX_PAINTREQUEST_TAG), KX_PAINTREQUEST_TAG);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), CodedPixel(0, 0));
    EXPECT_EQ(P->Perform(CM_SENCPAINT, reinterpret_cast<WPARAM>(dc), 0), KX_PAINTREQUEST_REPLY);
    EXPECT_EQ(P->Perform(CM_SENCPAINT, 0, 0), 0);
    // A handle that is no device context is neither painted nor answered.
    EXPECT_EQ(P->Perform(CM_BENCPAINT, 0x7654321, KX_PAINTREQUEST_TAG), 0);
    EXPECT_EQ(P->Perform(CM_SENCPAINT, 0x7654321, 0), 0);
    // Once everything fits there are no arrows: nothing painted, no tag back.
    for (Integer i = 0; i < P->ControlCount(); ++i) P->Controls(i)->SetVisible(false);
    P->GetScrollInfo();
    PumpUntilIdle();
    ASSERT_FALSE(P->CheckActivation());
    b.Canvas()->FillRect(Rect(0, 0, b.Width(), b.Height()));
    EXPECT_EQ(P->Perform(CM_BENCPAINT, reinterpret_cast<WPARAM>(dc), KX_PAINTREQUEST_TAG), 0);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), ColorToRGB(clWhite));
}

// Between the notice of a coming skin change and the change itself the
// skin's records are freed; the arrows painted meanwhile take the built-in
// look instead of the record they had.
TEST_F(SkinScrollPanel, BeforeASkinChangeTheArrowsLetGoOfTheirRecord) {
    AddKids(5);
    auto* sd = NewSkin(Form);
    auto r = std::make_unique<TkxDataSkinButtonControl>("resizebutton");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 12, 30);
    r->LTPoint = Point(3, 3);
    r->RTPoint = Point(9, 3);
    r->LBPoint = Point(3, 27);
    r->RBPoint = Point(9, 27);
    r->ClRect = Rect(3, 3, 9, 27);
    sd->CtrlList.push_back(std::move(r));
    P->SetSkinData(sd);
    Move(kFX + 300, kFY + 200);
    PumpUntilIdle();
    Advance(200);
    PumpUntilIdle();
    const Integer x0 = kFX + P->Left(), y0 = kFY + P->Top();
    SendMessage(P->Handle(), WM_NCPAINT, 0, 0);
    ASSERT_EQ(SnapshotScreen().ColorAt(x0 + P->Width() - 12, y0), CodedPixel(0, 0));
    P->BeforeChangeSkinData();
    sd->CtrlList.clear();
    SendMessage(P->Handle(), WM_NCPAINT, 0, 0);
    EXPECT_EQ(SnapshotScreen().ColorAt(x0, y0), ColorToRGB(clBtnShadow));
}

} // namespace
} // namespace kx::test
