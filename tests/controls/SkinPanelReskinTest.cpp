// Controls of the panel, label and check-box families moved from one skin to
// another: each shows the new record's pixels exactly.
#include "SkinTestSupport.h"
#include "controls/SkinCtrlsCheckBox.h"

namespace kx::test {
namespace {

// Adds a record of type R to the skin and returns a pointer to it, so a test can set further
// fields afterwards. ClRect is measured from the record's own corner, 2 in from each side: a 20 x
// 12 skin gives (2, 2)-(18, 10).
template <class R>
R* AddOneToOne(TkxSkinData* sd, const String& name, const TRect& skin) {
    auto r = std::make_unique<R>(name);
    r->PictureIndex = 0;
    r->SkinRect = skin;
    r->ClRect = Rect(2, 2, skin.Width() - 2, skin.Height() - 2);
    // Taken before the move, which leaves r empty. CtrlList owns the record from then on, so the
    // pointer lasts only as long as the record stays in the list.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

class SkinReskin : public SkinFixture {
protected:
    TForm* Form = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(30, 30, 300, 200));
    }
    // x and y count from the control's own client corner. Every call takes a fresh snapshot of the
    // screen, so pending painting has to be pumped before it.
    static COLORREF At(TControl* c, Integer x, Integer y) {
        const TPoint p = c->ClientToScreen({x, y});
        return SnapshotScreen().ColorAt(p.X, p.Y);
    }
};

// The two skins' records differ in both origin and size, so a pixel or a measure left over from
// the first skin cannot pass for the second. CodedPixel(x, y) is the colour the skin picture has
// at that point.
TEST_F(SkinReskin, WindowedLabelAndStatusPanelTakeTheNewRecord) {
    auto* sd1 = NewSkin(Form);
    auto* sd2 = NewSkin(Form);
    AddOneToOne<TkxDataSkinLabelControl>(sd1, "label", Rect(0, 0, 20, 12));
    AddOneToOne<TkxDataSkinLabelControl>(sd2, "label", Rect(5, 6, 27, 20));
    AddOneToOne<TkxDataSkinPanelControl>(sd1, "statuspanel", Rect(1, 1, 19, 11));
    AddOneToOne<TkxDataSkinPanelControl>(sd2, "statuspanel", Rect(3, 2, 29, 16));
    auto* l = new TkxSkinLabel(Form);
    l->SetParent(Form);
    l->SetBounds(10, 10, 60, 21);
    l->SetSkinData(sd1);
    auto* p = new TkxSkinStatusPanel(Form);
    p->SetParent(Form);
    p->SetBounds(10, 60, 60, 21);
    p->SetSkinData(sd1);
    PumpUntilIdle();
    // The label gives up the 60 x 21 it was set to and takes the record's 20 x 12, so (19, 11) is
    // its last pixel.
    EXPECT_EQ(l->Width(), 20);
    EXPECT_EQ(At(l, 0, 0), CodedPixel(0, 0));
    EXPECT_EQ(At(l, 19, 11), CodedPixel(19, 11));
    EXPECT_EQ(At(p, 0, 0), CodedPixel(1, 1));
    l->SetSkinData(sd2);
    p->SetSkinData(sd2);
    PumpUntilIdle();
    EXPECT_EQ(l->Width(), 22);
    EXPECT_EQ(l->Height(), 14);
    EXPECT_EQ(At(l, 0, 0), CodedPixel(5, 6));
    // The last pixel of the 22 x 14 label: 5 + 21 = 26 across and 6 + 13 = 19 down in the picture.
    EXPECT_EQ(At(l, 21, 13), CodedPixel(26, 19));
    EXPECT_EQ(At(p, 0, 0), CodedPixel(3, 2));
    // The panel's record starts at (3, 2) and is 26 x 14, so its last pixel comes from (3 + 25, 2
    // + 13).
    EXPECT_EQ(At(p, 25, 13), CodedPixel(28, 15));
}

TEST_F(SkinReskin, StatusBarGripPictureFollowsTheSkin) {
    auto* sd1 = NewSkin(Form);
    auto* sd2 = NewSkin(Form);
    auto* r1 = AddOneToOne<TkxDataSkinPanelControl>(sd1, "statusbar", Rect(0, 0, 30, 21));
    r1->LTPoint = Point(2, 2);
    r1->RTPoint = Point(28, 2);
    r1->LBPoint = Point(2, 19);
    r1->RBPoint = Point(28, 19);
    // A 6 x 6 grip picture that lies below the bar's own skin rectangle, so its pixels cannot be
    // mistaken for those of the bar.
    r1->GripperRect = Rect(10, 22, 16, 28);
    auto* r2 = AddOneToOne<TkxDataSkinPanelControl>(sd2, "statusbar", Rect(0, 0, 30, 21));
    // The corner points are the same in both records, which leaves the grip picture as the only
    // difference between the skins.
    r2->LTPoint = r1->LTPoint;
    r2->RTPoint = r1->RTPoint;
    r2->LBPoint = r1->LBPoint;
    r2->RBPoint = r1->RBPoint;
    r2->GripperRect = Rect(20, 20, 28, 28);
    auto* bar = new TkxSkinStatusBar(Form);
    bar->SetParent(Form);
    bar->SetSizeGrip(true);
    bar->SetSkinData(sd1);
    PumpUntilIdle();
    // A borderless nine-part bar without caption keeps its whole window as
    // the client area, shortened by the grip picture's width.
    const Integer W = bar->Width();
    EXPECT_EQ(bar->GetSkinClientRect(), Rect(0, 0, W - 6, 21));
    TRect g = bar->GetGripRect();
    // The grip sits in the bottom right corner at the size of its picture, and its last pixel is
    // (10 + 5, 22 + 5).
    EXPECT_EQ(g, Rect(W - 6, 21 - 6, W, 21));
    EXPECT_EQ(At(bar, g.Left, g.Top), CodedPixel(10, 22));
    EXPECT_EQ(At(bar, g.Right - 1, g.Bottom - 1), CodedPixel(15, 27));
    bar->SetSkinData(sd2);
    PumpUntilIdle();
    // The rectangle has to be asked for again: the second grip picture is 8 x 8, so its left and
    // top edges have moved.
    g = bar->GetGripRect();
    EXPECT_EQ(g, Rect(W - 8, 21 - 8, W, 21));
    EXPECT_EQ(At(bar, g.Left, g.Top), CodedPixel(20, 20));
    EXPECT_EQ(At(bar, g.Right - 1, g.Bottom - 1), CodedPixel(27, 27));
}

TEST_F(SkinReskin, FullSkinnedCheckBoxPlacesItsMarkInTheAreaAndMovesARightHandMark) {
    auto* sd1 = NewSkin(Form);
    auto* sd2 = NewSkin(Form);
    for (TkxSkinData* sd : {sd1, sd2}) {
        auto* r = AddOneToOne<TkxDataSkinCheckRadioControl>(sd, "checkbox", Rect(0, 0, 30, 10));
        // The outer 10 pixels on each side stay fixed and the middle 10 take up the extra width.
        // That lets the control keep its 80 while its height becomes the record's 10.
        r->RTPoint = Point(20, 0); // three-part across: the width is free
        r->LTPoint = Point(10, 0);
        r->CheckImageRect = Rect(0, 12, 6, 18);
        r->UnCheckImageRect = Rect(8, 12, 14, 18);
        r->FontColor = RGB(1, 2, 3);
    }
    // Each list holds just the one record added above, so index 0 is the check-box record. The
    // cast is needed to reach the fields of that type.
    auto* left = dynamic_cast<TkxDataSkinCheckRadioControl*>(sd1->CtrlList[0].get());
    left->CheckImageArea = Rect(0, 0, 10, 10);
    left->TextArea = Rect(10, 0, 30, 10);
    auto* right = dynamic_cast<TkxDataSkinCheckRadioControl*>(sd2->CtrlList[0].get());
    right->CheckImageArea = Rect(20, 0, 30, 10);
    right->TextArea = Rect(0, 0, 20, 10);
    auto* c = new TkxSkinCheckBox(Form);
    c->SetParent(Form);
    c->SetFlat(false);
    c->SetCanFocused(false);
    c->SetCaption("");
    c->SetBounds(10, 10, 80, 25);
    c->SetSkinData(sd1);
    PumpUntilIdle();
    EXPECT_EQ(c->Height(), 10); // the record's height
    EXPECT_EQ(c->Width(), 80);
    // The mark centred in the area (0, 0)-(10, 10): at (2, 2).
    EXPECT_EQ(c->CIRect, Rect(2, 2, 8, 8));
    // The box starts unchecked, so its first mark pixel is the corner of UnCheckImageRect.
    EXPECT_EQ(At(c, 2, 2), CodedPixel(8, 12));
    c->SetChecked(true);
    PumpUntilIdle();
    // (4, 4) lies 2 in from the mark's corner both ways, and CheckImageRect starts at (0, 12),
    // which gives (2, 14).
    EXPECT_EQ(At(c, 4, 4), CodedPixel(2, 14));
    // The other skin's mark stands on the right and moves with the width.
    c->SetSkinData(sd2);
    PumpUntilIdle();
    // The control is 80 wide and the record 30, so the right-hand area moves by 50. A 6-wide mark
    // centred in 20 to 30 starts at 22, and so at 72 here.
    EXPECT_EQ(c->CIRect, Rect(50 + 22, 2, 50 + 28, 8));
    // 74 - 72 = 2 and 4 - 2 = 2 lead to the same mark pixel as before: the checked state outlives
    // the skin change.
    EXPECT_EQ(At(c, 74, 4), CodedPixel(2, 14));
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

TEST_F(SkinReskin, FullSkinnedCheckBoxMorphsInFifthsAndTransparentPanelShowsItsParent) {
    auto* sd = NewSkin(Form);
    auto* r = AddOneToOne<TkxDataSkinCheckRadioControl>(sd, "checkbox", Rect(0, 0, 30, 10));
    // The hot look lies 10 rows below the normal one, so control pixel (15, 5) reads (15, 5) when
    // normal and (15, 15) when hot.
    r->ActiveSkinRect = Rect(0, 10, 30, 20);
    r->Morphing = true;
    auto* c = new TkxSkinCheckBox(Form);
    c->SetParent(Form);
    c->SetFlat(false);
    c->SetCanFocused(false);
    c->SetCaption("");
    // The same size as the record, so control and skin pixels match one to one.
    c->SetBounds(10, 10, 30, 10);
    c->SetSkinData(sd);
    // The pointer is parked away from the box first, so that the first look is the normal one and
    // the later move counts as an entry.
    Move(250, 200);
    PumpUntilIdle();
    EXPECT_EQ(At(c, 15, 5), CodedPixel(15, 5));
    const TPoint in = c->ClientToScreen({15, 5});
    Move(in.X, in.Y);
    EXPECT_TRUE(c->MouseIn());
    Advance(20);
    // One step of 20 adds a fifth, and four more bring the morph to 1.0.
    EXPECT_DOUBLE_EQ(c->MorphKf(), 0.2);
    Advance(20 * 4);
    EXPECT_DOUBLE_EQ(c->MorphKf(), 1.0);
    Advance(40);
    EXPECT_EQ(At(c, 15, 5), CodedPixel(15, 15)); // the hot look, whole
    sd->SetEnableSkinEffects(false);
    Move(250, 200);
    PumpUntilIdle();
    EXPECT_EQ(At(c, 15, 5), CodedPixel(15, 5)); // no morph: at once

    // A transparent skinned panel: the parent's colour with a thin frame in
    // the skin's shadow colour.
    auto pr = std::make_unique<TkxDataSkinPanelControl>("panel");
    pr->PictureIndex = 0;
    pr->SkinRect = Rect(0, 0, 20, 20);
    pr->LTPoint = Point(4, 4);
    pr->RTPoint = Point(16, 4);
    pr->LBPoint = Point(4, 16);
    pr->RBPoint = Point(16, 16);
    pr->ClRect = Rect(4, 4, 16, 16);
    sd->CtrlList.push_back(std::move(pr));
    sd->FSkinColors->FcBtnShadow = RGB(200, 10, 10);
    Form->SetColor(RGB(10, 200, 10));
    auto* p = new TkxSkinPanel(Form);
    p->SetParent(Form);
    p->SetBounds(100, 10, 60, 40);
    p->SetTransparentMode(true);
    p->SetSkinData(sd);
    PumpUntilIdle();
    // Only the outermost pixels are checked for the frame. The middle must show the form's colour
    // and nothing of the skin picture.
    EXPECT_EQ(At(p, 0, 0), RGB(200, 10, 10));
    EXPECT_EQ(At(p, 59, 39), RGB(200, 10, 10));
    EXPECT_EQ(At(p, 30, 20), RGB(10, 200, 10));
    // The client area is 2 in from each side of the 60 x 40 panel. The record's own borders of 4
    // do not count in transparent mode.
    EXPECT_EQ(p->GetSkinClientRect(), Rect(2, 2, 58, 38));
}

} // namespace
} // namespace kx::test
