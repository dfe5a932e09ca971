// The control bar's rows, snapping and band dragging, and the cool bar's
// bands, caption room, rows and sizing, all through the mouse.
#include "ControlsTestSupport.h"

#include "platform/controls/ControlBar.h"
#include "platform/controls/CoolBar.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

// Each test gets a fresh 500 by 300 form. The tests put children into a bar, let the message queue
// run dry so that posted layout work is done, and compare exact pixel positions. A change to the
// bars' default row size, grip width or borders therefore shows up here at once.
class Bars : public ControlsFixture {
protected:
    TForm* Form = nullptr;
    void SetUp() override {
        ControlsFixture::SetUp();
        Form = NewForm({0, 0, 500, 300});
    }
    // The rectangle is in the parent's client coordinates. The panel is a windowed control, which
    // it must be to get a band in a cool bar; the windowless TBlock used below gets none.
    TPanelBox* Child(TWinControl* parent, TRect r) {
        auto* b = new TPanelBox(Form, parent, r, RGB(0, 128, 0));
        return b;
    }
    // A cool bar of 400 x 80 in the form's corner, not aligned.
    TCoolBar* NewCoolBar() {
        auto* bar = new TCoolBar(Form);
        // The alignment goes first, so that the form does not stretch the bar once it is its
        // parent. The band tests count on the width: the last band of a row ends at exactly 400.
        bar->SetAlign(alNone);
        bar->SetParent(Form);
        bar->SetBounds(0, 0, 400, 80);
        return bar;
    }
    // The screen point of a client point of a control.
    static TPoint At(TControl* c, Integer x, Integer y) { return c->ClientToScreen({x, y}); }
};

// ---------------------------------------------------------------------------
// Control bar

TEST_F(Bars, ControlBarPutsBandsInRowsWithoutOverlap) {
    auto* bar = new TControlBar(Form);
    bar->SetParent(Form);
    bar->SetBevelKind(bkNone);
    bar->SetBounds(10, 10, 400, 100);
    // The band of a runs from 11 - 11 = 0 to 61 + 2 = 63. The band of b asks to start at 30 - 11 =
    // 19, inside it, so it moves to 63 and its child lands at 74. Tops line up with the row, so b
    // goes from 4 to 2.
    auto* a = Child(bar, Bounds(11, 2, 50, 20));
    auto* b = Child(bar, Bounds(30, 4, 50, 20));   // overlaps a: pushed right
    auto* c = Child(bar, Bounds(200, 40, 60, 20)); // a second row
    bar->SetAutoSize(true);
    PumpUntilIdle();
    // A band is its child widened by 11 left and 2 on the other sides.
    EXPECT_EQ(a->BoundsRect(), Bounds(11, 2, 50, 20));
    EXPECT_EQ(b->BoundsRect(), Bounds(63 + 11, 2, 50, 20));
    EXPECT_EQ(c->BoundsRect(), Bounds(200, 26 + 2, 60, 20));
    EXPECT_EQ(bar->RowTops(), (std::vector<Integer>{0, 26}));
    EXPECT_EQ(bar->ClientHeight(), 52) << "AutoSize: two rows of RowSize";
    // The child now covers 200 to 260 by 28 to 48, which widens to this rectangle. The point at x
    // 190 lies in the band's left margin, outside the child, and still finds the band; x 300 is
    // past 262 and finds nothing.
    EXPECT_EQ(bar->BandRect(c), Rect(189, 26, 262, 50));
    EXPECT_EQ(bar->BandAt({190, 30}), c);
    EXPECT_EQ(bar->BandAt({300, 30}), nullptr);
}

// Row snapping rounds a row up to a multiple of the row size. The tall band is 40 + 4 = 44 high,
// so the next row starts at 52 with snapping and at 44 without. The lower child sits 2 below its
// row's top, at 54 and then 46.
TEST_F(Bars, ControlBarRowSnapRowsOfRowSizeAndTallBandsSpanRows) {
    auto* bar = new TControlBar(Form);
    bar->SetParent(Form);
    bar->SetBounds(10, 10, 400, 150);
    auto* tall = Child(bar, Bounds(11, 2, 40, 40)); // 44 high: two rows of 26
    auto* next = Child(bar, Bounds(11, 60, 40, 20));
    PumpUntilIdle();
    EXPECT_EQ(bar->RowTops(), (std::vector<Integer>{0, 52}));
    EXPECT_EQ(next->Top(), 54);
    bar->SetRowSnap(false);
    PumpUntilIdle();
    EXPECT_EQ(bar->RowTops(), (std::vector<Integer>{0, 44}));
    EXPECT_EQ(next->Top(), 46);
    (void)tall;
}

TEST_F(Bars, ControlBarDragsABandBetweenRowsByItsGrabber) {
    auto* bar = new TControlBar(Form);
    bar->SetParent(Form);
    bar->SetBevelKind(bkNone);
    bar->SetBounds(10, 10, 400, 100);
    auto* a = Child(bar, Bounds(11, 2, 50, 20));
    auto* b = Child(bar, Bounds(11, 28, 50, 20));
    PumpUntilIdle();
    ASSERT_EQ(bar->RowTops().size(), 2u);
    std::vector<TControl*> moved;
    bar->OnBandMove = [&](TObject*, TControl* c, TRect&) { moved.push_back(c); };
    // Press on b's grabber and pull it up and right of a: one row is left.
    const TPoint grip = At(bar, 5, 35);
    Move(grip.X, grip.Y);
    Press();
    EXPECT_EQ(bar->DragBand(), b);
    // The band moves as far as the pointer does: b's child goes from 11 to 111, and from 28 to 4,
    // which falls in the first row and settles at 2. Its band starts at 100, clear of a's end at
    // 63, so a stays put and the emptied row goes away.
    const TPoint to = At(bar, 5 + 100, 35 - 24);
    Move(to.X, to.Y);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(bar->DragBand(), nullptr);
    EXPECT_FALSE(moved.empty());
    EXPECT_EQ(moved.back(), b);
    EXPECT_EQ(bar->RowTops(), (std::vector<Integer>{0}));
    EXPECT_EQ(b->Top(), 2);
    EXPECT_EQ(b->Left(), 111);
    EXPECT_EQ(a->Left(), 11);
    // Dragged past the middle of a, b goes first and pushes a right.
    const TPoint g2 = At(bar, 105, 10);
    // The band of b now starts at 111 - 11 = 100, so x 105 is on its grabber. Pulled back by 100
    // it starts at 0, left of the middle of a's band at about 31, and so takes the first place.
    Move(g2.X, g2.Y);
    Press();
    const TPoint t2 = At(bar, 5, 10);
    Move(t2.X, t2.Y);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(b->Left(), 11);
    EXPECT_EQ(a->Left(), 63 + 11);
    // Below the last row: a new row.
    const TPoint g3 = At(bar, 68, 10);
    // The band of a starts at 63, so x 68 is 5 pixels into it, on the grabber. The drop at y 70 is
    // well below the row's end at 26, yet the new row follows at 26 without a gap.
    Move(g3.X, g3.Y);
    Press();
    const TPoint t3 = At(bar, 68, 10 + 60);
    Move(t3.X, t3.Y);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(bar->RowTops(), (std::vector<Integer>{0, 26}));
    EXPECT_EQ(a->Top(), 28);
}

TEST_F(Bars, ControlBarBandDragEventCanRefuseAndBevelTakesTwoPixels) {
    auto* bar = new TControlBar(Form);
    bar->SetParent(Form);
    bar->SetBounds(10, 10, 300, 60);
    // The bevel takes 2 pixels on each side, so 300 becomes 296 and 60 becomes 56.
    EXPECT_EQ(bar->ClientRect(), Rect(0, 0, 296, 56)) << "etched bevel of 2";
    auto* a = Child(bar, Bounds(11, 2, 50, 20));
    PumpUntilIdle();
    bar->OnBandDrag = [](TObject*, TControl*, bool& Drag) { Drag = false; };
    const TPoint grip = At(bar, 5, 10), to = At(bar, 150, 10);
    Move(grip.X, grip.Y);
    Press();
    Move(to.X, to.Y);
    Release();
    EXPECT_EQ(a->Left(), 11);
    bar->SetBevelKind(bkNone);
    PumpUntilIdle();
    EXPECT_EQ(bar->ClientRect(), Rect(0, 0, 300, 60));
}

TEST_F(Bars, ControlBarPaintsRaisedBandFramesAndSkipsHiddenBands) {
    auto* bar = new TControlBar(Form);
    bar->SetParent(Form);
    bar->SetBevelKind(bkNone);
    bar->SetBounds(10, 10, 300, 60);
    auto* a = Child(bar, Bounds(11, 2, 50, 20));
    // Its band would start at 111 - 11 = 100, the x sampled further down. A frame drawn for it
    // would leave the highlight colour there instead of the bar's face.
    auto* hidden = Child(bar, Bounds(111, 2, 50, 20));
    hidden->SetVisible(false);
    std::vector<TControl*> painted;
    bar->OnBandPaint = [&](TObject*, TControl* c, TCanvas*, TRect&, TBandPaintOptions&) { painted.push_back(c); };
    bar->Invalidate();
    PumpUntilIdle();
    const TSnapshot s = SnapshotScreen();
    const TPoint o = At(bar, 0, 0);
    EXPECT_EQ(s.ColorAt(o.X + 0, o.Y + 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(s.ColorAt(o.X + 62, o.Y + 23), ColorToRGB(clBtnShadow));
    // The grabber's first groove: highlight at its left, shadow at its right.
    EXPECT_EQ(s.ColorAt(o.X + 3, o.Y + 10), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(s.ColorAt(o.X + 5, o.Y + 10), ColorToRGB(clBtnShadow));
    // Where the hidden band would stand: the bar's face.
    EXPECT_EQ(s.ColorAt(o.X + 100, o.Y + 0), ColorToRGB(clBtnFace));
    // The loop would pass on an empty list, so one paint is required first. The number of paints
    // is left open; what counts is that none was for the hidden band.
    ASSERT_FALSE(painted.empty());
    for (TControl* c : painted) EXPECT_EQ(c, a);
}

// ---------------------------------------------------------------------------
// Cool bar

TEST(ComCtlVersion, IsAtLeastTheOneWithTheNarrowGrip) { EXPECT_GE(GetComCtlVersion(), ComCtlVersionIE4); }

// GetCaptionSize adds up the space before a band's control: 9 for the grip, 4 more for a shown
// text or an image index, the image's width (its height in a vertical bar), and 2 between text and
// image. "Tools" with the 16 wide image takes 2 + 16 + 4 + 9 = 31 plus the text's own width.
TEST_F(Bars, CoolBarCaptionRoomFollowsTextImagesAndOrder) {
    auto* bar = new TCoolBar(Form);
    bar->SetParent(Form);
    bar->SetBounds(0, 0, 400, 60);
    PumpUntilIdle();
    TCustomImageList images(nullptr);
    images.SetSize(16, 12);
    TBitmap measure;
    measure.SetSize(1, 1);
    measure.Canvas()->Font()->Assign(bar->Font());
    const Integer textW = measure.Canvas()->TextWidth("Tools");
    ASSERT_GT(textW, 0);
    struct Case {
        const char* Text;
        Integer ImageIndex;
        bool WithImages, ShowText, FixedOrder, FixedSize, Vertical;
        Integer Expected; // with textW standing for the text's extent
        bool UsesText;
    } cases[] = {
        {"", -1, false, true, false, false, false, 9, false},
        {"Tools", -1, false, true, false, false, false, 4 + 9, true},
        {"Tools", -1, false, false, false, false, false, 9, false},
        {"", 0, false, true, false, false, false, 4 + 9, false},
        {"", 0, true, true, false, false, false, 16 + 4 + 9, false},
        {"Tools", 0, true, true, false, false, false, 2 + 16 + 4 + 9, true},
        {"Tools", 0, false, true, false, false, false, 2 + 4 + 9, true},
        {"", 0, true, true, false, false, true, 12 + 4 + 9, false},
        {"", -1, false, true, true, false, false, 0, false}, // the first band of a fixed order
        {"", -1, false, true, false, true, false, 0, false},
    };
    TCoolBand* band = bar->Bands()->Add();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " image " + std::to_string(c.ImageIndex));
        band->SetText(c.Text);
        band->SetImageIndex(c.ImageIndex);
        band->SetFixedSize(c.FixedSize);
        bar->SetImages(c.WithImages ? &images : nullptr);
        bar->SetShowText(c.ShowText);
        bar->SetFixedOrder(c.FixedOrder);
        bar->SetVertical(c.Vertical);
        EXPECT_EQ(bar->GetCaptionSize(band), c.Expected + (c.UsesText ? textW : 0));
    }
    // The image list lives on this function's stack while the bar stays with the form, so the bar
    // has to let go of it before the function ends, whatever the table's last case chose.
    bar->SetImages(nullptr);
    // A later band of a fixed order still moves.
    bar->SetFixedOrder(true);
    band->SetText("");
    band->SetImageIndex(-1);
    band->SetFixedSize(false);
    TCoolBand* second = bar->Bands()->Add();
    EXPECT_EQ(bar->GetCaptionSize(second), 9);
    EXPECT_EQ(bar->GetCaptionSize(nullptr), 0);
    second->SetVisible(false);
    EXPECT_EQ(bar->GetCaptionSize(second), 0);
}

TEST_F(Bars, CoolBarLaysBandsInRowsAndTheLastTakesTheRest) {
    auto* bar = NewCoolBar();
    auto* a = Child(bar, Bounds(0, 0, 80, 22));
    auto* b = Child(bar, Bounds(0, 0, 60, 30));
    auto* c = Child(bar, Bounds(0, 0, 50, 22));
    PumpUntilIdle();
    ASSERT_EQ(bar->Bands()->Count(), 3) << "each control put in gets a band";
    TCoolBand* ba = bar->Bands()->FindBand(a);
    TCoolBand* bb = bar->Bands()->FindBand(b);
    TCoolBand* bc = bar->Bands()->FindBand(c);
    ASSERT_TRUE(ba && bb && bc);
    bb->SetBreak(false);
    bc->SetBreak(false);
    // This gives a 0 to 120, b 120 to 220, and c, whose width is not set, the remaining 220 to
    // 400. The 22 high a is centred in the row of 34: (34 - 22) / 2 = 6, so it runs from 6 to 28.
    ba->SetWidth(120);
    bb->SetWidth(100);
    PumpUntilIdle();
    // One row as thick as b (30 + borders of 2); a band's control starts
    // after the border and the caption room (9 for the grip).
    EXPECT_EQ(ba->BandRect(), Rect(0, 0, 120, 34));
    EXPECT_EQ(bb->BandRect(), Rect(120, 0, 220, 34));
    EXPECT_EQ(bc->BandRect(), Rect(220, 0, 400, 34));
    EXPECT_EQ(a->BoundsRect(), Rect(2 + 9, 6, 118, 28));
    EXPECT_EQ(b->Left(), 120 + 2 + 9);
    EXPECT_EQ(c->BoundsRect().Right, 398);
    // A break puts c on a row of its own, below the first row's 34 pixels. That leaves b last in
    // its row, where it stretches to 400 although its width was set to 100.
    bc->SetBreak(true);
    PumpUntilIdle();
    EXPECT_EQ(bc->BandRect(), Rect(0, 34, 400, 34 + 29));
    EXPECT_EQ(bb->BandRect().Right, 400) << "now the last of the first row";
    // Taking a control out drops its band.
    b->SetParent(nullptr);
    EXPECT_EQ(bar->Bands()->Count(), 2);
    delete b;
    // A windowless control gets no band.
    new TBlock(Form, bar, Bounds(0, 0, 10, 10), RGB(0, 0, 255));
    EXPECT_EQ(bar->Bands()->Count(), 2);
}

TEST_F(Bars, CoolBarGripSizesTheBandBeforeAndMovesBandsBetweenRows) {
    auto* bar = NewCoolBar();
    auto* a = Child(bar, Bounds(0, 0, 80, 22));
    auto* b = Child(bar, Bounds(0, 0, 60, 22));
    PumpUntilIdle();
    TCoolBand* ba = bar->Bands()->FindBand(a);
    TCoolBand* bb = bar->Bands()->FindBand(b);
    bb->SetBreak(false);
    // The width of a decides where b's band and its grip begin: at 150 now, and at 110 after the
    // pull of 40. The control in b follows to 110 + 2 + 9 = 121.
    ba->SetWidth(150);
    PumpUntilIdle();
    Integer changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    // Pull b's grip 40 pixels left: a shrinks by 40.
    TPoint grip = At(bar, bb->BandRect().Left + 5, 10);
    Move(grip.X, grip.Y);
    Press();
    EXPECT_EQ(bar->DragBand(), bb);
    Move(grip.X - 40, grip.Y);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(ba->Width(), 110);
    EXPECT_EQ(bb->BandRect().Left, 110);
    EXPECT_EQ(b->Left(), 110 + 2 + 9);
    // Never below the band's minimum: its caption room and borders.
    grip = At(bar, bb->BandRect().Left + 5, 10);
    // The grip was looked up again because the last drag moved it. This pull would take a to 110 -
    // 300 = -190; it stops at 13 instead.
    Move(grip.X, grip.Y);
    Press();
    Move(grip.X - 300, grip.Y);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(ba->Width(), 9 + 4);
    EXPECT_GT(changes, 0);
    // Down off the row: b opens a second row.
    grip = At(bar, bb->BandRect().Left + 5, 10);
    Move(grip.X, grip.Y);
    Press();
    Move(grip.X, grip.Y + 40);
    Release();
    PumpUntilIdle();
    EXPECT_TRUE(bb->Break());
    EXPECT_EQ(bb->BandRect().Top, 29);
    EXPECT_EQ(ba->BandRect(), Rect(0, 0, 400, 29));
    // With a fixed order the first band has no grip and does not move.
    bar->SetFixedOrder(true);
    PumpUntilIdle();
    grip = At(bar, 3, 10);
    Move(grip.X, grip.Y);
    Press();
    EXPECT_EQ(bar->DragBand(), nullptr);
    Release();
}

// The form is written to text and deleted before a second form reads that text, so nothing found
// later can come from the first one. The test made both forms itself and deletes both.
TEST_F(Bars, CoolBarBandsGoThroughTheFormFileWithTheirControls) {
    auto* form = new TForm(Application());
    form->SetName("CoolForm");
    auto* bar = new TCoolBar(form);
    bar->SetName("Cool");
    bar->SetParent(form);
    auto* a = Child(bar, Bounds(0, 0, 40, 20));
    a->SetName("First");
    auto* b = Child(bar, Bounds(0, 0, 40, 20));
    b->SetName("Second");
    bar->Bands()->Items(0)->SetText("Tools");
    bar->Bands()->Items(0)->SetWidth(90);
    bar->Bands()->Items(1)->SetBreak(false);
    const String text = ComponentToText(form);
    delete form;
    SCOPED_TRACE(text);
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* cool = dynamic_cast<TCoolBar*>(back->FindComponent("Cool"));
    ASSERT_NE(cool, nullptr);
    // Putting a control into a cool bar makes a band for it. If that also happened during loading,
    // those bands would come on top of the ones read from the text.
    ASSERT_EQ(cool->Bands()->Count(), 2) << "loading adds no bands of its own";
    EXPECT_EQ(cool->Bands()->Items(0)->Control(), back->FindComponent("First"));
    EXPECT_EQ(cool->Bands()->Items(1)->Control(), back->FindComponent("Second"));
    EXPECT_EQ(cool->Bands()->Items(0)->Text(), "Tools");
    EXPECT_EQ(cool->Bands()->Items(0)->Width(), 90);
    EXPECT_FALSE(cool->Bands()->Items(1)->Break());
    delete back;
}

// In a vertical bar the axes swap: a band's Width is its length down the bar. So a covers 0 to 80
// downwards and 30 + 4 = 34 across, and b, being last, takes the rest of the height. The control
// in b starts after the border and the grip, at 80 + 2 + 9 = 91.
TEST_F(Bars, VerticalCoolBarStacksAlongItsHeight) {
    auto* bar = new TCoolBar(Form);
    bar->SetAlign(alLeft);
    bar->SetParent(Form);
    bar->SetWidth(60);
    bar->SetVertical(true);
    auto* a = Child(bar, Bounds(0, 0, 30, 40));
    auto* b = Child(bar, Bounds(0, 0, 30, 50));
    PumpUntilIdle();
    TCoolBand* bb = bar->Bands()->FindBand(b);
    bb->SetBreak(false);
    bar->Bands()->FindBand(a)->SetWidth(80);
    PumpUntilIdle();
    EXPECT_EQ(bar->Bands()->FindBand(a)->BandRect(), Rect(0, 0, 34, 80));
    EXPECT_EQ(bb->BandRect(), Rect(0, 80, 34, bar->ClientHeight()));
    EXPECT_EQ(b->Top(), 80 + 2 + 9);
    EXPECT_EQ(b->Left(), 2);
}

} // namespace
} // namespace kx::test
