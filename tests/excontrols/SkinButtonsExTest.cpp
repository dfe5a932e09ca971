/*
 * Checks two button controls by reading pixels off the screen: one with a title above its caption
 * text and an optional glow, one that takes its size and outline from pictures. The first fixture
 * builds a one-record skin, and its helper places equal-sized buttons on the form so that two of
 * them can be compared point by point. The second fixture adds a shaped button. Each visual check
 * lets pending painting finish or moves the pointer before it reads the screen, because the
 * expected colours depend on the current state.
 */
#include "controls/RangeTestSupport.h"

#include "excontrols/SkinExCtrls.h"

namespace kx::test {
namespace {

// A nine-part "resizebutton" record over the coded picture: its idle look
// at the top left, hot and pressed beside it.
TkxDataSkinButtonControl* AddButtonRecord(TkxSkinData* sd) {
    // The corner points leave 3-pixel borders in each 20 x 20 state: 17 - 3 = 14, so the middle
    // part is 14 x 14, the same area as ClRect. The three states end at x 60, inside the 80 x 40
    // picture that SetUp adds.
    auto r = std::make_unique<TkxDataSkinButtonControl>("resizebutton");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 20, 20);
    r->ActiveSkinRect = Rect(20, 0, 40, 20);
    r->DownSkinRect = Rect(40, 0, 60, 20);
    r->LTPoint = Point(3, 3);
    r->RTPoint = Point(17, 3);
    r->LBPoint = Point(3, 17);
    r->RBPoint = Point(17, 17);
    r->ClRect = Rect(3, 3, 17, 17);
    r->FontColor = RGB(0, 0, 0);
    r->ActiveFontColor = RGB(0, 0, 0);
    // Taken before the move, since r is null afterwards; CtrlList owns the record and the caller
    // only borrows it.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

class ButtonsEx : public RangeFixture {
protected:
    void SetUp() override {
        RangeFixture::SetUp();
        Skin = new TkxSkinData(Form);
        // This is the first picture pushed here, the one the record's PictureIndex of 0 is meant
        // to reach.
        Skin->FActivePictures.push_back(CodedPicture(80, 40));
        Skin->Empty = false;
        AddButtonRecord(Skin);
    }
    // Passing null for sd gives the built-in look. Tests that place two buttons use Y 10 and 80:
    // the first ends at 60, so they don't overlap.
    template <class C>
    C* NewButton(Integer Y, TkxSkinData* sd) {
        auto* b = new C(Form);
        b->SetSkinDataName("resizebutton");
        b->SetCaption("Go");
        b->SetSkinData(sd);
        return Place(b, 10, Y, 100, 50);
    }
    // Counts the differing pixels at equal offsets within A and B, both read from one snapshot.
    // The loops run over A's size, so B must be at least as large, and painting must be finished
    // before the call.
    static Integer Differ(TControl* A, TControl* B) {
        const TSnapshot s = SnapshotScreen();
        Integer n = 0;
        for (Integer y = 0; y < A->Height(); ++y)
            for (Integer x = 0; x < A->Width(); ++x)
                n += s.ColorAt(kFormX + A->Left() + x, kFormY + A->Top() + y) !=
                     s.ColorAt(kFormX + B->Left() + x, kFormY + B->Top() + y);
        return n;
    }
    TkxSkinData* Skin = nullptr;
};

TEST_F(ButtonsEx, StartAsPublished) {
    auto* b = new TkxSkinButtonEx(Form);
    EXPECT_EQ(b->Width(), 100);
    EXPECT_EQ(b->Height(), 50);
    EXPECT_EQ(b->SkinDataName(), "resizebutton");
    EXPECT_EQ(b->Title(), "Title");
    EXPECT_EQ(b->TitleAlignment(), taLeftJustify);
    EXPECT_FALSE(b->GlowEffect());
    EXPECT_EQ(b->GlowSize(), 3);
    auto* x = new TkxSkinXFormButton(Form);
    EXPECT_FALSE(x->CanFocused());
    EXPECT_EQ(x->DefActiveFontColor(), clBlack);
    EXPECT_TRUE(x->DefImage()->Empty());
}

TEST_F(ButtonsEx, AnEmptyTitleGivesThePlainSkinnedButtonsContent) {
    auto* ex = NewButton<TkxSkinButtonEx>(10, Skin);
    ex->SetTitle("");
    auto* plain = NewButton<TkxSkinButton>(80, Skin);
    PumpUntilIdle();
    EXPECT_EQ(Differ(ex, plain), 0);
    ex->SetTitle("Heading");
    PumpUntilIdle();
    EXPECT_GT(Differ(ex, plain), 0);
}

TEST_F(ButtonsEx, TheGlowShowsOnlyInTheHotSkinnedLook) {
    auto* glow = NewButton<TkxSkinButtonEx>(10, Skin);
    auto* none = NewButton<TkxSkinButtonEx>(80, Skin);
    glow->SetGlowEffect(true);
    glow->SetGlowSize(4);
    glow->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(Differ(glow, none), 0) << "idle";
    // Only one button can be under the pointer at a time, so each hot look gets its own snapshot,
    // with the pointer at the same offset in both.
    MoveTo(glow, 50, 30);
    const TSnapshot hot = SnapshotScreen();
    MoveTo(none, 50, 30);
    const TSnapshot hotPlain = SnapshotScreen();
    Integer n = 0;
    // The 100 x 50 area and the tops 10 and 80 repeat what NewButton was given; change them
    // together.
    for (Integer y = 0; y < 50; ++y)
        for (Integer x = 0; x < 100; ++x)
            n += hot.ColorAt(kFormX + 10 + x, kFormY + 10 + y) != hotPlain.ColorAt(kFormX + 10 + x, kFormY + 80 + y);
    EXPECT_GT(n, 0) << "hot";
    // Never in the built-in look.
    Away();
    glow->SetSkinData(nullptr);
    none->SetSkinData(nullptr);
    MoveTo(glow, 50, 30);
    const TSnapshot bare = SnapshotScreen();
    MoveTo(none, 50, 30);
    const TSnapshot barePlain = SnapshotScreen();
    n = 0;
    for (Integer y = 0; y < 50; ++y)
        for (Integer x = 0; x < 100; ++x)
            n += bare.ColorAt(kFormX + 10 + x, kFormY + 10 + y) != barePlain.ColorAt(kFormX + 10 + x, kFormY + 80 + y);
    EXPECT_EQ(n, 0) << "built in";
}

TEST_F(ButtonsEx, TheBuiltInFaceByState) {
    auto* b = NewButton<TkxSkinButtonEx>(10, nullptr);
    // Without text, the centre pixel at (50, 25) shows the fill alone.
    b->SetCaption("");
    b->SetTitle("");
    PumpUntilIdle();
    EXPECT_EQ(At(b, 0, 0), Rgb(clBtnShadow));
    EXPECT_EQ(At(b, 50, 25), Rgb(clBtnFace));
    MoveTo(b, 50, 25);
    EXPECT_EQ(At(b, 0, 0), RGB(59, 107, 183));
    EXPECT_EQ(At(b, 50, 25), RGB(243, 212, 193));
    Press();
    EXPECT_EQ(At(b, 0, 0), RGB(59, 107, 183));
    EXPECT_EQ(At(b, 50, 25), RGB(162, 188, 228));
    Release();
}

TEST_F(ButtonsEx, ARightAlignedTitleKeepsTwoPixelsFromTheRightEdge) {
    auto* b = NewButton<TkxSkinButtonEx>(10, nullptr);
    b->SetCaption("");
    b->SetTitle("W");
    b->SetTitleAlignment(taRightJustify);
    PumpUntilIdle();
    // Stays -1 if no title is drawn, which fails the lower bound. The scan skips the frame; a last
    // column of at most 97 leaves columns 98 and 99 free.
    Integer rightmost = -1;
    for (Integer y = 2; y < 18; ++y)
        for (Integer x = 1; x < 99; ++x)
            if (At(b, x, y) != Rgb(clBtnFace)) rightmost = std::max(rightmost, x);
    EXPECT_LE(rightmost, 97);
    EXPECT_GE(rightmost, 90);
}

class XFormButton : public ButtonsEx {
protected:
    // Asks for 90 x 90 on purpose, so the picture's 40 x 30 has to win. Both local pictures are
    // destroyed on return, so later painting must not depend on them.
    TkxSkinXFormButton* NewShaped() {
        auto* b = new TkxSkinXFormButton(Form);
        b->SetParent(Form);
        auto idle = CodedPicture(40, 30);
        b->SetDefImage(idle.get());
        auto mask = MaskPicture(40, 30, Rect(5, 5, 35, 25));
        b->SetDefMask(mask.get());
        b->SetBounds(10, 10, 90, 90);
        PumpUntilIdle();
        return b;
    }
};

TEST_F(XFormButton, ItIsExactlyItsPicturesSizeAndCutByItsMask) {
    auto* b = NewShaped();
    EXPECT_EQ(b->Width(), 40);
    EXPECT_EQ(b->Height(), 30);
    b->SetBounds(10, 10, 70, 10);
    EXPECT_EQ(b->Width(), 40);
    EXPECT_TRUE(b->HasRegion());
    PumpUntilIdle();
    // The mask's rectangle runs from (5, 5) to (35, 25), so (2, 2) is cut away while (30, 8) stays
    // visible.
    EXPECT_EQ(At(b, 2, 2), RGB(255, 255, 255)); // outside the mask: the form
    EXPECT_EQ(At(b, 30, 8), CodedPixel(30, 8));
    b->SetDefMask(nullptr);
    EXPECT_FALSE(b->HasRegion());
    PumpUntilIdle();
    EXPECT_EQ(At(b, 2, 2), CodedPixel(2, 2));
}

TEST_F(XFormButton, ItsHotPictureShowsUnderThePointerAndItTakesNoFocus) {
    auto* b = NewShaped();
    auto hot = MaskPicture(40, 30, Rect(0, 0, 40, 30)); // all black
    b->SetDefActiveImage(hot.get());
    MoveTo(b, 30, 8);
    EXPECT_EQ(At(b, 30, 8), RGB(0, 0, 0));
    EXPECT_FALSE(b->TabStop());
}

TEST_F(XFormButton, ASkinWithItsRecordSwitchesItToTheSkinnedLookAndBack) {
    auto* b = NewShaped();
    b->SetSkinDataName("resizebutton");
    b->SetSkinData(Skin);
    EXPECT_FALSE(b->OwnLook());
    // In the skinned look the width is free again: 70 is kept, where the button's own look would
    // go back to 40.
    b->SetBounds(10, 10, 70, 40);
    EXPECT_EQ(b->Width(), 70);
    b->SetSkinData(nullptr);
    b->ChangeSkinData();
    EXPECT_TRUE(b->OwnLook());
    EXPECT_EQ(b->Width(), 40);
    EXPECT_EQ(b->Height(), 30);
}

} // namespace
} // namespace kx::test
