/*
 * Checks that a scroll box keeps two separate bars, its children's positions and its frame in
 * agreement. The fixture puts a 300 x 300 child into a 150 x 150 box, so both directions overflow
 * at the start, and links the bars last. A case then changes children, bars, styles or skin, and
 * reads properties or screen pixels once the messages have run. The form stands at the screen's
 * origin, so the box's corner is screen pixel (10, 10).
 */
#include "controls/SkinTestSupport.h"

#include "boxcontrols/SkinScrollBox.h"

namespace kx::test {
namespace {

// COLORREF keeps red in the lowest byte, while the snapshot's values are 0xRRGGBB: RGB(1, 200, 3)
// becomes 0x01C803.
uint32_t Rgb(COLORREF c) { return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c); }
uint32_t Coded(Integer x, Integer y) { return Rgb(CodedPixel(x, y)); }

class SkinScrollBox : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinScrollBox* Box = nullptr;
    TkxSkinScrollBar* VBar = nullptr;
    TkxSkinScrollBar* HBar = nullptr;
    TWinControl* Child = nullptr;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm({0, 0, 400, 300});
        Box = new TkxSkinScrollBox(Form);
        Box->SetParent(Form);
        Box->SetBounds(10, 10, 150, 150);
        Child = new TWinControl(Form);
        Child->SetParent(Box);
        Child->SetBounds(0, 0, 300, 300);
        VBar = NewBar(sbVertical, {170, 10, 186, 160});
        HBar = NewBar(sbHorizontal, {10, 170, 160, 186});
        Box->SetVScrollBar(VBar);
        Box->SetHScrollBar(HBar);
        PumpUntilIdle();
    }
    TkxSkinScrollBar* NewBar(TScrollBarKind Kind, TRect Bounds) {
        auto* b = new TkxSkinScrollBar(Form);
        b->SetKind(Kind);
        b->SetParent(Form);
        b->SetBoundsRect(Bounds);
        return b;
    }
    static uint32_t Screen(Integer x, Integer y) { return SnapshotScreen().Rgb(x, y); }
};

TEST_F(SkinScrollBox, ContentLargerThanTheBoxShowsBarsAndScrollsTheChild) {
    // The built-in frame takes one pixel on each side: 150 - 2 = 148. Max below is the last index
    // of the content, 300 - 1 = 299.
    EXPECT_EQ(Box->ClientWidth(), 148);
    EXPECT_EQ(Box->ClientHeight(), 148);
    ASSERT_TRUE(VBar->Visible());
    ASSERT_TRUE(HBar->Visible());
    EXPECT_EQ(VBar->Max(), 299);
    EXPECT_EQ(VBar->PageSize(), 148);
    EXPECT_TRUE(HBar->Both()) << "room for the corner while the vertical bar shows";
    VBar->SetPosition(50);
    PumpUntilIdle();
    EXPECT_EQ(Child->Top(), -50);
    EXPECT_EQ(Child->Left(), 0);
    Box->HScroll(30);
    EXPECT_EQ(Child->Left(), -30);

    // Shrunk while scrolled: back to the start, no bars.
    Child->SetBounds(Child->Left(), Child->Top(), 100, 100);
    Box->UpdateScrollRange();
    PumpUntilIdle();
    EXPECT_EQ(Child->Top(), 0);
    EXPECT_EQ(Child->Left(), 0);
    EXPECT_FALSE(VBar->Visible());
    EXPECT_FALSE(HBar->Visible());
    EXPECT_FALSE(HBar->Both());
}

// The ranges for a table of children and box sizes: a bar shows exactly
// while its direction does not fit, with the range of the content.
TEST_F(SkinScrollBox, RangesFollowTheVisibleChildrenExtent) {
    struct TCase {
        TRect Child;
        TRect Second; // empty: none
        bool SecondVisible;
        Integer VMax, HMax; // -1: the bar hidden
    };
    // The child's far edge counts, not its size: {10, 20, 210, 60} is 200 wide but reaches 210, so
    // HMax is 209. An edge at 148 just fits, and 149 brings up the bar with Max 148. A hidden
    // second child adds nothing, so the last case has no bars.
    const TCase cases[] = {
        {{0, 0, 100, 100}, {}, true, -1, -1},
        {{0, 0, 148, 148}, {}, true, -1, -1},
        {{0, 0, 148, 149}, {}, true, 148, -1},
        {{10, 20, 210, 60}, {}, true, -1, 209},
        {{0, 0, 50, 50}, {0, 100, 40, 400}, true, 399, -1},
        {{0, 0, 50, 50}, {0, 100, 40, 400}, false, -1, -1},
    };
    TWinControl* second = new TWinControl(Form);
    second->SetParent(Box);
    for (const TCase& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.Child.Right << "x" << k.Child.Bottom);
        Child->SetBoundsRect(k.Child);
        // A case without a second child hides it and gives it a 1 x 1 rectangle, so bounds from an
        // earlier case cannot count.
        second->SetVisible(!IsRectEmpty(k.Second) && k.SecondVisible);
        second->SetBoundsRect(IsRectEmpty(k.Second) ? Rect(0, 0, 1, 1) : k.Second);
        Box->UpdateScrollRange();
        PumpUntilIdle();
        EXPECT_EQ(VBar->Visible(), k.VMax >= 0);
        EXPECT_EQ(HBar->Visible(), k.HMax >= 0);
        if (k.VMax >= 0) {
            EXPECT_EQ(VBar->Max(), k.VMax);
        }
        if (k.HMax >= 0) {
            EXPECT_EQ(HBar->Max(), k.HMax);
        }
    }
}

TEST_F(SkinScrollBox, AnAlignedBoxGrownWhileScrolledPullsTheContentDown) {
    // Left alignment ties the box's height to the form, so growing the form below enlarges the
    // box.
    Box->SetAlign(alLeft);
    PumpUntilIdle();
    Child->SetBounds(0, 0, 100, 600);
    Box->UpdateScrollRange();
    PumpUntilIdle();
    const Integer page = Box->ClientHeight();
    // The last useful position, where the child's bottom meets the client's. With a page of 298
    // this is 302; 40 pixels more make the page 338, and a child left at -302 would end 40 pixels
    // short, so Top has to become -262.
    VBar->SetPosition(600 - page);
    PumpUntilIdle();
    ASSERT_EQ(Child->Top(), -(600 - page));
    Form->SetHeight(Form->Height() + 40);
    PumpUntilIdle();
    EXPECT_EQ(Child->Top() + Child->Height(), Box->ClientHeight()) << "no gap under the content";
    EXPECT_EQ(VBar->Position(), -Child->Top());
}

TEST_F(SkinScrollBox, BuiltInFrameByBorderStyle) {
    // A shown child would cover the pixels read below.
    Child->SetVisible(false);
    struct TCase {
        TkxSkinBorderStyle Style;
        TColor TopLeft, BottomRight;
        Integer Client;
    };
    // clNone marks the style without a line; that box keeps all 150 pixels and its corners show
    // the plain fill.
    const TCase cases[] = {
        {bvFrame, clBtnShadow, clBtnShadow, 148},
        {bvRaised, clBtnHighlight, clBtnShadow, 148},
        {bvLowered, clBtnShadow, clBtnHighlight, 148},
        {bvNone, clNone, clNone, 150},
    };
    Box->SetColor(RGB(1, 200, 3));
    for (const TCase& k : cases) {
        SCOPED_TRACE(int(k.Style));
        Box->SetBorderStyle(k.Style);
        PumpUntilIdle();
        EXPECT_EQ(Box->ClientWidth(), k.Client);
        const uint32_t inside = Rgb(RGB(1, 200, 3));
        // (10, 10) is the box's first pixel and 10 + 150 - 1 = 159 gives its last.
        EXPECT_EQ(Screen(10, 10), k.TopLeft == clNone ? inside : Rgb(ColorToRGB(k.TopLeft)));
        EXPECT_EQ(Screen(159, 159), k.BottomRight == clNone ? inside : Rgb(ColorToRGB(k.BottomRight)));
        EXPECT_EQ(Screen(12, 12), inside);
    }
}

// With a record: the frame is the nine-part image's borders around the
// record's client rectangle, the background its client part tiled; a
// background picture takes the frame away.
TEST_F(SkinScrollBox, SkinFrameAndBackground) {
    Child->SetVisible(false);
    auto* sd = NewSkin(Form);
    auto rec = std::make_unique<TkxDataSkinScrollBoxControl>("scrollbox");
    rec->PictureIndex = 0;
    rec->SkinRect = stage::kNine.SkinRect;
    rec->LTPoint = stage::kNine.LT;
    rec->RTPoint = stage::kNine.RT;
    rec->LBPoint = stage::kNine.LB;
    rec->RBPoint = stage::kNine.RB;
    rec->ClRect = stage::kNine.Cl;
    // Kept because the record is changed again after the list has taken it over.
    auto* r = rec.get();
    sd->CtrlList.push_back(std::move(rec));
    Box->SetSkinData(sd);
    PumpUntilIdle();
    // Borders 3 left, 2 top, 4 right, 3 bottom.
    EXPECT_EQ(Box->ClientWidth(), 150 - 3 - 4);
    EXPECT_EQ(Box->ClientHeight(), 150 - 2 - 3);
    const TRect s = stage::kNine.SkinRect;
    EXPECT_EQ(Screen(10, 10), Coded(s.Left, s.Top));
    EXPECT_EQ(Screen(159, 159), Coded(s.Right - 1, s.Bottom - 1));
    // The client part (3, 2)-(10, 9) of the skin rectangle, tiled from the
    // client's corner.
    for (Integer y = 0; y < 16; ++y)
        for (Integer x = 0; x < 16; ++x)
            ASSERT_EQ(Screen(10 + 3 + x, 10 + 2 + y), Coded(s.Left + 3 + x % 7, s.Top + 2 + y % 7)) << x << "," << y;

    sd->FActivePictures.push_back(CodedPicture(6, 5));
    r->BGPictureIndex = 1;
    // The record's field was changed in place, so the box has to be told to take up the skin
    // again.
    Box->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(Box->ClientWidth(), 150);
    EXPECT_EQ(Screen(10, 10), Coded(0, 0));
    // With no frame left the tiling starts at the box's own corner: 13 % 6 = 1 and 11 % 5 = 1 give
    // pixel (1, 1).
    EXPECT_EQ(Screen(10 + 13, 10 + 11), Coded(13 % 6, 11 % 5));
}

TEST_F(SkinScrollBox, AClickFocusesTheBoxWhenItMayTakeTheFocus) {
    Child->SetVisible(false);
    Integer downs = 0;
    Box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++downs; };
    Click(60, 60);
    PumpUntilIdle();
    // By default a click does not give the box the focus, yet the mouse event still reaches the
    // handler.
    EXPECT_FALSE(Box->Focused());
    EXPECT_EQ(downs, 1);
    Box->SetCanFocused(true);
    Click(60, 60);
    PumpUntilIdle();
    EXPECT_TRUE(Box->Focused());
    EXPECT_EQ(downs, 2) << "the click goes on after focusing";
}

} // namespace
} // namespace kx::test
