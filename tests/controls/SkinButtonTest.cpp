/*
 * Drives skinned buttons through simulated pointer moves, presses, keys and time steps, then
 * compares screen pixels, click counts and state with what the skin record asks for. The expected
 * colours come from a coded picture in which CodedPixel gives the colour at a source coordinate,
 * so a pixel on the screen tells which part of the picture was drawn there. A test fills a skin
 * record, makes a button on the form, sends input, and pumps messages before it reads the screen,
 * because painting is queued. The later fixture builds on the first one and checks the image cache
 * that equal buttons share.
 */
#include <algorithm>
#include <cmath>

#include "SkinTestSupport.h"
#include "controls/SkinCtrlsCheckBox.h"
#include "graphics/SkinRenderer.h"

namespace kx::test {
namespace {

// Positions add up to screen coordinates: with these values the button's pixel (0, 0) is expected
// at screen (60 + 20, 40 + 10) = (80, 50).
constexpr Integer kFormX = 60, kFormY = 40;
constexpr Integer kBtnX = 20, kBtnY = 10;
// Stands for "nothing drawn here": tests expect this colour where a glow has gone or a transparent
// button lets its parent through.
constexpr TColor kFormColor = RGB(250, 250, 240);

// One-to-one button looks, 9 x 7 each, at four places of the coded picture.
const TRect kNormal = Rect(0, 0, 9, 7), kHot = Rect(10, 0, 19, 7), kDown = Rect(0, 10, 9, 17),
            kDisabled = Rect(10, 10, 19, 17);

// Appends a record that cuts its looks one-to-one from picture 0. The skin's list owns the record;
// the returned pointer is for changing it afterwards and is good until that list is cleared or the
// skin is freed. An all-zero rectangle stands for a look the record does not have.
TkxDataSkinButtonControl* AddButtonRecord(TkxSkinData* sd, const TRect& active, const TRect& down,
                                          const TRect& disabled) {
    auto r = std::make_unique<TkxDataSkinButtonControl>("button");
    r->PictureIndex = 0;
    r->SkinRect = kNormal;
    r->ClRect = Rect(2, 2, 7, 5);
    r->ActiveSkinRect = active;
    r->DownSkinRect = down;
    r->DisabledSkinRect = disabled;
    // Taken before the move, which leaves r null. The record itself stays where it is on the heap,
    // so the pointer holds even when the list grows.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

// A focusable control that is not a button.
class TFocusBox : public TCustomControl {
public:
    explicit TFocusBox(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
};

// Gives each test a fresh form with an empty record list in its skin. GoogleTest makes a new
// fixture object per test, so Clicks starts from 0 without a reset.
class SkinButton : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* Skin = nullptr;
    // Counts through the handler that NewButton installs; a test that sets its own OnClick has to
    // count for itself.
    int Clicks = 0;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFormX, kFormY, 200, 120), kFormColor);
        Skin = NewSkin(Form);
    }
    // Makes a button on the form and pumps, so it has been painted once when the caller gets it.
    // The size asked for is kept with a null skin, but a one-to-one record replaces it: 75 x 25
    // becomes 9 x 7. Handlers or properties set on the result come after that first paint.
    TkxSkinButton* NewButton(TkxSkinData* sd, Integer x = kBtnX, Integer w = 75, Integer h = 25) {
        auto* b = new TkxSkinButton(Form);
        b->SetBounds(x, kBtnY, w, h);
        b->SetParent(Form);
        b->SetSkinData(sd);
        b->OnClick = [this](TObject*) { ++Clicks; };
        PumpUntilIdle();
        return b;
    }
    // Turns a point inside the button into a screen point for the mouse calls. The default (2, 2)
    // lies inside even a 9 x 7 button: at the usual place it is (60 + 20 + 2, 40 + 10 + 2) = (82,
    // 52).
    static TPoint On(TkxSkinButton* b, Integer x = 2, Integer y = 2) {
        return Point(kFormX + b->Left() + x, kFormY + b->Top() + y);
    }
    // Takes a new snapshot per call, so two reads can see different paints if messages are pumped
    // between them. Loops over many pixels elsewhere take one snapshot and read from that.
    static COLORREF At(TkxSkinButton* b, Integer x, Integer y) {
        return SnapshotScreen().ColorAt(kFormX + b->Left() + x, kFormY + b->Top() + y);
    }
    // The corners of the look cut from R.
    static void ExpectLook(TkxSkinButton* b, const TRect& R) {
        // The right and bottom edges of a rectangle are exclusive, so the last pixel of a 9 x 7
        // look is (8, 6).
        EXPECT_EQ(At(b, 0, 0), CodedPixel(R.Left, R.Top));
        EXPECT_EQ(At(b, 8, 6), CodedPixel(R.Left + 8, R.Top + 6));
        EXPECT_EQ(At(b, 8, 0), CodedPixel(R.Left + 8, R.Top));
    }
};

// Walks one button per case through normal, hot, pressed and disabled. A missing hot look falls
// back to the normal one, a missing down look to the hot one and from there to the normal one, and
// a missing disabled look to the normal one.
TEST_F(SkinButton, TheLookChainAndItsFallbacks) {
    const TRect none{};
    struct Case {
        const char* Name;
        TRect Active, Down, Disabled;
        TRect WantNormal, WantHot, WantDown, WantDisabled;
    } cases[] = {
        {"all looks", kHot, kDown, kDisabled, kNormal, kHot, kDown, kDisabled},
        {"no hot look", none, kDown, kDisabled, kNormal, kNormal, kDown, kDisabled},
        {"no down look", kHot, none, kDisabled, kNormal, kHot, kHot, kDisabled},
        {"no hot or down look", none, none, kDisabled, kNormal, kNormal, kNormal, kDisabled},
        {"no disabled look", kHot, kDown, none, kNormal, kHot, kDown, kNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Frees the record of the previous round, whose button has already been deleted at the end
        // of the loop body.
        Skin->CtrlList.clear();
        AddButtonRecord(Skin, c.Active, c.Down, c.Disabled);
        // Parks the pointer at screen (210, 140), on the form but well off the button, which
        // covers (80, 50) to (89, 57). Otherwise the first look checked could be the hot one.
        Move(kFormX + 150, kFormY + 100);
        auto* b = NewButton(Skin);
        b->SetCanFocused(false); // the focus would show the hot look
        // The record's size has replaced the 75 x 25 that NewButton asked for; ExpectLook relies
        // on it, since it reads pixel (8, 6) as a corner.
        ASSERT_EQ(b->Width(), 9);
        ASSERT_EQ(b->Height(), 7);
        {
            SCOPED_TRACE("normal");
            ExpectLook(b, c.WantNormal);
        }
        TPoint p = On(b);
        Move(p.X, p.Y);
        PumpUntilIdle();
        {
            SCOPED_TRACE("hot");
            ExpectLook(b, c.WantHot);
        }
        Press();
        PumpUntilIdle();
        {
            SCOPED_TRACE("pressed");
            ExpectLook(b, c.WantDown);
        }
        // The pointer is still over the button, so this release is a click, one per round.
        Release();
        PumpUntilIdle();
        Move(kFormX + 150, kFormY + 100);
        b->SetEnabled(false);
        PumpUntilIdle();
        {
            SCOPED_TRACE("disabled");
            ExpectLook(b, c.WantDisabled);
        }
        // The next round puts its button at the same place and clears the record this one uses, so
        // the button goes first.
        delete b;
        PumpUntilIdle();
    }
    // One click from each of the five cases; the moves and the disabling add none.
    EXPECT_EQ(Clicks, 5);
}

TEST_F(SkinButton, DisabledFontColourEqualToTheNormalOneBecomesGray) {
    auto* r = AddButtonRecord(Skin, kHot, kDown, TRect{});
    r->FontColor = RGB(1, 2, 3);
    r->DisabledFontColor = RGB(1, 2, 3);
    auto* b = NewButton(Skin);
    EXPECT_EQ(b->DisabledFontColor, clGray);
    // The record is changed in place, and a repaint is enough for the button to read the colours
    // again.
    r->DisabledFontColor = RGB(9, 9, 9);
    b->Repaint();
    EXPECT_EQ(b->DisabledFontColor, RGB(9, 9, 9));
}

// With no skin the button draws a one-pixel frame around a fill. At 75 x 25 the frame's corners
// are (0, 0) and (74, 24), and the fill runs from (1, 1) to (73, 23).
TEST_F(SkinButton, BuiltInLookFramesAndFillsByState) {
    Move(kFormX + 190, kFormY + 110);
    auto* b = NewButton(nullptr);
    b->SetCanFocused(false);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(At(b, 0, 0), shadow);
    EXPECT_EQ(At(b, 74, 24), shadow);
    EXPECT_EQ(At(b, 1, 1), face);
    TPoint p = On(b, 3, 3);
    Move(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_EQ(At(b, 0, 0), static_cast<COLORREF>(kxDefFrameHotColor));
    EXPECT_EQ(At(b, 1, 1), static_cast<COLORREF>(kxDefHotColor));
    EXPECT_EQ(At(b, 73, 23), static_cast<COLORREF>(kxDefHotColor));
    // Only the fill changes on a press: the frame keeps its hot colour.
    Press();
    PumpUntilIdle();
    EXPECT_EQ(At(b, 74, 0), static_cast<COLORREF>(kxDefFrameHotColor));
    EXPECT_EQ(At(b, 1, 1), static_cast<COLORREF>(kxDefDownColor));
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 1);
    // The pointer has not moved, so after the release the button goes back to hot and not to the
    // plain face colour.
    EXPECT_EQ(At(b, 1, 1), static_cast<COLORREF>(kxDefHotColor));
}

TEST_F(SkinButton, PressDragOutAndReleaseGivesNoClickAndDraggingBackPressesAgain) {
    AddButtonRecord(Skin, kHot, kDown, kDisabled);
    Move(kFormX + 150, kFormY + 100);
    auto* b = NewButton(Skin);
    b->SetCanFocused(false);
    TPoint in = On(b);
    Move(in.X, in.Y);
    Press();
    PumpUntilIdle();
    ExpectLook(b, kDown);
    // Goes to x = 82 + 30 = 112, past the button's right edge at 89, with the mouse button still
    // held. The button is then expected to show its normal look, not the hot one.
    Move(in.X + 30, in.Y);
    PumpUntilIdle();
    {
        SCOPED_TRACE("dragged out");
        ExpectLook(b, kNormal);
    }
    Move(in.X, in.Y);
    PumpUntilIdle();
    {
        SCOPED_TRACE("dragged back");
        ExpectLook(b, kDown);
    }
    // Leaves again before the release, so the press ends outside: no click, and Down is cleared.
    Move(in.X + 30, in.Y);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 0);
    EXPECT_FALSE(b->Down());
    ExpectLook(b, kNormal);
    // The same press released over the button clicks.
    Move(in.X, in.Y);
    Press();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 1);
}

// The first delay and the interval are separate phases: the tick at 500 ms gives no click and
// starts the 100 ms interval. The clicks then come at 600, 700 and 800 ms, and the release adds
// one more.
TEST_F(SkinButton, RepeatClicksFromTheTickAfterTheFirstThenEveryIntervalAndOnRelease) {
    auto* b = NewButton(nullptr);
    b->SetRepeatMode(true);
    b->SetRepeatInterval(100);
    TPoint p = On(b);
    Move(p.X, p.Y);
    Press();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 0);
    Advance(500); // the first tick switches to the interval
    EXPECT_EQ(Clicks, 0);
    // Stops at 599 ms, one short of the first click, so that the next single millisecond pins the
    // moment exactly.
    Advance(99);
    EXPECT_EQ(Clicks, 0);
    Advance(1);
    EXPECT_EQ(Clicks, 1);
    // Two whole intervals, from 600 to 800 ms, bring the count from 1 to 3.
    Advance(200);
    EXPECT_EQ(Clicks, 3);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 4);
    // Ten intervals' worth of time after the release shows that the timer has stopped.
    Advance(1000);
    EXPECT_EQ(Clicks, 4);
}

// Two buttons in group 1 act as a pair in which pressing one lets the other up. The loop runs the
// same clicks with AllowAllUp off and on; the difference shows in the second press on the button
// that is already down.
TEST_F(SkinButton, GroupsReleaseEachOtherAndAllowAllUpLetsThePressedOneUp) {
    for (bool allowAllUp : {false, true}) {
        SCOPED_TRACE(allowAllUp);
        // Both rounds share the fixture's counter, so it has to start again here.
        Clicks = 0;
        // At the default width of 75 the two cover x = 10 to 85 and 100 to 175 on the 200 wide
        // form, so they do not overlap.
        auto* a = NewButton(nullptr, 10);
        auto* b = NewButton(nullptr, 100);
        for (auto* x : {a, b}) {
            x->SetGroupIndex(1);
            x->SetAllowAllUp(allowAllUp);
        }
        // Setting the group index has turned focusing off; nothing here called SetCanFocused.
        EXPECT_FALSE(a->CanFocused());
        Click(On(a).X, On(a).Y);
        PumpUntilIdle();
        EXPECT_TRUE(a->Down());
        EXPECT_EQ(Clicks, 1);
        Click(On(b).X, On(b).Y);
        PumpUntilIdle();
        EXPECT_TRUE(b->Down());
        EXPECT_FALSE(a->Down());
        EXPECT_EQ(Clicks, 2);
        // A second press on the pressed one.
        Click(On(b).X, On(b).Y);
        PumpUntilIdle();
        // Without AllowAllUp the pressed button stays down and the press gives no click, so the
        // count stays 2. With it the button comes up and the count goes to 3.
        EXPECT_EQ(b->Down(), !allowAllUp);
        EXPECT_EQ(Clicks, allowAllUp ? 3 : 2);
        delete a;
        delete b;
        PumpUntilIdle();
    }
}

// The two halves of the toggle click at different moments: setting acts on the press, clearing on
// the release. The button therefore stays down through the first release and through the second
// press.
TEST_F(SkinButton, CheckedModeClicksOnThePressThatSetsAndTheReleaseThatClears) {
    auto* b = NewButton(nullptr);
    b->SetCheckedMode(true);
    // Checked mode is carried by the group index: turning it on gives -1 and turning it off puts
    // back 0, as the last line checks.
    EXPECT_EQ(b->GroupIndex(), -1);
    TPoint p = On(b);
    Move(p.X, p.Y);
    Press();
    PumpUntilIdle();
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(Clicks, 1);
    Release();
    PumpUntilIdle();
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(Clicks, 1);
    // The pointer has stayed over the button, so no new move is needed. A count still at 1 after
    // this press shows that clearing waits for the release.
    Press();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 1);
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(Clicks, 2);
    b->SetCheckedMode(false);
    EXPECT_EQ(b->GroupIndex(), 0);
}

// Sends Enter and Escape while the focus stands first on a control that is not a button, then on a
// button, then with the Cancel button disabled. The order matters, because the click counts run on
// from one part to the next.
TEST_F(SkinButton, DefaultAndCancelKeys) {
    auto* box = new TFocusBox(Form);
    box->SetBounds(120, 60, 40, 20);
    box->SetParent(Form);
    auto* ok = NewButton(nullptr, 10);
    auto* cancel = NewButton(nullptr, 100);
    int okClicks = 0, cancelClicks = 0;
    // Separate counters replace the shared one, so a key that reaches the wrong button shows up in
    // the other count.
    ok->OnClick = [&](TObject*) { ++okClicks; };
    cancel->OnClick = [&](TObject*) { ++cancelClicks; };
    ok->SetDefault(true);
    cancel->SetCancel(true);
    // A click on this button also hands its result to the form, which is checked after Enter.
    ok->SetModalResult(mrOk);
    box->SetFocus();
    PumpUntilIdle();
    EXPECT_TRUE(ok->MouseIn()); // the default button looks hot while a non-button has the focus
    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
    PumpUntilIdle();
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(Form->ModalResult(), mrOk);
    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_EQ(cancelClicks, 1);
    EXPECT_EQ(okClicks, 1);

    // Enter on a focused button clicks that button once; the default one stays still.
    cancel->SetFocus();
    PumpUntilIdle();
    // The default button gives up its hot state once another button has the focus, as Enter now
    // belongs to that one.
    EXPECT_FALSE(ok->MouseIn());
    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
    PumpUntilIdle();
    EXPECT_EQ(cancelClicks, 2);
    EXPECT_EQ(okClicks, 1);

    // Escape does not reach a Cancel button that cannot take the focus.
    cancel->SetEnabled(false);
    // The focus goes back to the box so that Escape again comes from a control that is not a
    // button, as it did when it worked.
    box->SetFocus();
    PumpUntilIdle();
    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_EQ(cancelClicks, 2);
}

// The keyboard press has the same two halves as the mouse one: Space down only presses, and the
// click comes when the key goes up.
TEST_F(SkinButton, SpaceDownPressesAndSpaceUpClicks) {
    auto* b = NewButton(nullptr);
    // Keys go to the focused control, so the button must have the focus before Space is sent.
    b->SetFocus();
    PumpUntilIdle();
    KeyDown(VK_SPACE);
    PumpUntilIdle();
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(Clicks, 0);
    KeyUp(VK_SPACE);
    PumpUntilIdle();
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(Clicks, 1);
}

// Follows the fade at each of its five ticks, comparing both the factor and a pixel. Halfway
// values are mixes of the two looks: at a factor of 0.4, a channel going from 10 to 60 should read
// 0.6 * 10 + 0.4 * 60 = 30.
TEST_F(SkinButton, MorphingFadesToTheHotLookInFiveTwentyMillisecondSteps) {
    auto* r = AddButtonRecord(Skin, kHot, kDown, kDisabled);
    r->Morphing = true;
    Move(kFormX + 150, kFormY + 100);
    auto* b = NewButton(Skin);
    b->SetCanFocused(false);
    TPoint p = On(b);
    Move(p.X, p.Y);
    PumpUntilIdle();
    // The middle pixel of the 9 x 7 look, taken at the same offset in both source rectangles.
    const COLORREF from = CodedPixel(kNormal.Left + 4, kNormal.Top + 3), to = CodedPixel(kHot.Left + 4, kHot.Top + 3);
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        Advance(20);
        const double kf = std::min(1.0, step * 0.2);
        // Mixes one colour channel and rounds to the nearest whole number; cutting off instead
        // would give values one too low for many mixes.
        auto mix = [&](int a, int c) { return int(std::nearbyint((1 - kf) * a + kf * c)); };
        // The last step is held to the hot look's own colour and not to a computed mix, so the
        // fade must end exactly on the picture.
        const COLORREF want = step == 5 ? to
                                        : RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                                              mix(GetBValue(from), GetBValue(to)));
        // The product can differ from the button's own factor in the last bits, as 3 * 0.2 is not
        // exactly 0.6 in doubles; hence the tolerance.
        EXPECT_NEAR(b->MorphKf(), kf, 1e-9);
        EXPECT_EQ(At(b, 4, 3), want);
    }
    // Leaving fades back the same way.
    Move(kFormX + 150, kFormY + 100);
    PumpUntilIdle();
    // Five ticks take the factor from 1 to 0; the further tick below shows that it stays there.
    Advance(100);
    Advance(20);
    EXPECT_EQ(b->MorphKf(), 0);
    EXPECT_EQ(At(b, 4, 3), from);
}

// Checks that the factor reaches exact values on the way back. Taking 0.2 from 1 five times in
// doubles leaves a tiny rest above 0, which is enough for a slide to keep a column of the hot
// look.
TEST_F(SkinButton, LeavingEndsOnTheIdleLookAtTheFifthTickWithNoSliverOfTheHotOne) {
    auto* r = AddButtonRecord(Skin, kHot, kDown, kDisabled);
    r->Morphing = true;
    r->MorphKind = mkLeftSlide;
    Move(kFormX + 150, kFormY + 100);
    auto* b = NewButton(Skin);
    b->SetCanFocused(false);
    PumpUntilIdle();
    // Read from the screen before the pointer enters, from an edge column of the button, as the
    // colour to return to.
    const COLORREF idle = At(b, 0, 3);
    TPoint p = On(b);
    Move(p.X, p.Y);
    PumpUntilIdle();
    // One tick more than the five the change needs, so it has surely finished and the way back
    // starts from exactly 1.
    Advance(20 * 6);
    ASSERT_EQ(b->MorphKf(), 1);
    Move(kFormX + 150, kFormY + 100);
    PumpUntilIdle();
    Advance(20 * 4);
    // An exact comparison on purpose: repeated subtraction would stand slightly above 0.2 here.
    EXPECT_EQ(b->MorphKf(), 0.2);
    // A slide shows at least one column of the hot look while the factor is
    // above 0: the fifth tick has to land on 0 itself.
    Advance(20);
    EXPECT_EQ(b->MorphKf(), 0);
    EXPECT_EQ(At(b, 0, 3), idle);
}

TEST_F(SkinButton, AButtonFreedByItsOwnClickHandlerIsNotTouchedAfterwards) {
    auto* b = NewButton(nullptr);
    b->OnClick = [&](TObject*) {
        // The count goes up before the delete, because the handler is stored in the button and its
        // captures die with it.
        ++Clicks;
        delete b;
    };
    TPoint p = On(b);
    Click(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 1);
    // The button has also left the form's list of controls, so nothing there still points to it.
    EXPECT_EQ(Form->ControlCount(), 0);
}

// Changes the skin twice on one living button: first to another record with another size, then to
// an empty skin.
TEST_F(SkinButton, ReskinningTakesTheNewRecordAndFallsBackToTheBuiltInLook) {
    AddButtonRecord(Skin, kHot, kDown, kDisabled);
    auto* other = NewSkin(Form);
    auto r = std::make_unique<TkxDataSkinButtonControl>("button");
    r->PictureIndex = 0;
    // A 6 x 5 look at another place of the picture, so both the new size and the new source can be
    // told from the old ones. Its last pixel (5, 4) comes from (20 + 5, 20 + 4) = (25, 24).
    r->SkinRect = Rect(20, 20, 26, 25);
    other->CtrlList.push_back(std::move(r));
    Move(kFormX + 150, kFormY + 100);
    auto* b = NewButton(Skin);
    b->SetCanFocused(false);
    ExpectLook(b, kNormal);
    // Called before the skin is replaced, and again below before it is emptied.
    b->BeforeChangeSkinData();
    b->SetSkinData(other);
    PumpUntilIdle();
    EXPECT_EQ(b->Width(), 6);
    EXPECT_EQ(b->Height(), 5);
    EXPECT_EQ(At(b, 0, 0), CodedPixel(20, 20));
    EXPECT_EQ(At(b, 5, 4), CodedPixel(25, 24));
    b->BeforeChangeSkinData();
    // An empty skin offers no record, although its list still holds one. The button then has the
    // skin index -1 and draws its built-in look.
    other->Empty = true;
    b->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(b->SkinIndex(), -1);
    EXPECT_EQ(At(b, 0, 0), GetSysColor(COLOR_BTNSHADOW));
}

// Follows the strip frame by frame. CurrentFrame counts from 1 while the strip plays and is 0 when
// it does not, so frame n is cut from x = (n - 1) * 9 to n * 9.
TEST_F(SkinButton, FrameAnimationPlaysTheStripOnEnterAndEndsOnTheHotLook) {
    auto* r = AddButtonRecord(Skin, kHot, kDown, kDisabled);
    r->AnimateSkinRect = Rect(0, 20, 27, 27); // three 9 x 7 frames side by side
    r->FrameCount = 3;
    r->AnimateInterval = 30;
    Move(kFormX + 150, kFormY + 100);
    auto* b = NewButton(Skin);
    b->SetCanFocused(false);
    TPoint p = On(b);
    Move(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_EQ(b->CurrentFrame, 1);
    ExpectLook(b, Rect(0, 20, 9, 27));
    // One interval per frame: frame 1 shows on entering, frame 2 after 30 ms, frame 3 after 60 ms,
    // and the hot look takes over at 90 ms.
    Advance(30);
    ExpectLook(b, Rect(9, 20, 18, 27));
    Advance(30);
    ExpectLook(b, Rect(18, 20, 27, 27));
    Advance(30);
    EXPECT_EQ(b->CurrentFrame, 0);
    ExpectLook(b, kHot);
    // Leaving plays it backwards, the strip standing in for the normal look.
    Move(kFormX + 150, kFormY + 100);
    PumpUntilIdle();
    // The way back starts at the last frame, so it too takes three intervals of 30 ms before the
    // normal look returns.
    EXPECT_EQ(b->CurrentFrame, 3);
    ExpectLook(b, Rect(18, 20, 27, 27));
    Advance(90);
    EXPECT_EQ(b->CurrentFrame, 0);
    ExpectLook(b, kNormal);
}

// The glow is a window of its own around the button. Either the skin's switch or the button's own
// one is enough to show it; with both off the record's glow pictures are not used.
TEST_F(SkinButton, TheGlowFrameIsALayeredWindowShownOnEnterAndHiddenOnLeave) {
    // Added behind the picture the other looks are cut from, so the glow gets index 1 and its mask
    // index 2.
    Skin->FActivePictures.push_back(CodedPicture(15, 13));
    Skin->FActivePictures.push_back(MaskPicture(15, 13, Rect(0, 0, 0, 0)));
    auto* r = AddButtonRecord(Skin, kHot, kDown, kDisabled);
    r->GlowLayerPictureIndex = 1;
    r->GlowLayerMaskPictureIndex = 2;
    // Three pixels on each side fit the glow to the button: 9 + 2 * 3 = 15 wide and 7 + 2 * 3 = 13
    // high.
    r->GlowLayerShowOffsetX = 3;
    r->GlowLayerShowOffsetY = 3;
    struct Case {
        bool SkinFrames, Always, Shown;
    } cases[] = {{true, false, true}, {false, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.SkinFrames) + std::to_string(c.Always));
        Skin->SetShowButtonGlowFrames(c.SkinFrames);
        Move(kFormX + 150, kFormY + 100);
        auto* b = NewButton(Skin);
        b->SetCanFocused(false);
        b->SetAlwaysShowLayeredFrame(c.Always);
        TPoint p = On(b);
        Move(p.X, p.Y);
        PumpUntilIdle();
        EXPECT_EQ(b->LayerManager()->IsVisible, c.Shown);
        if (c.Shown) {
            ASSERT_NE(b->LayerManager()->LayerWindow, nullptr);
            HWND w = b->LayerManager()->LayerWindow->Handle();
            EXPECT_NE(GetWindowLong(w, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
            TRect wr{};
            GetWindowRect(w, &wr);
            // The window starts at (80 - 3, 50 - 3) = (77, 47) on the screen and has the size of
            // the glow picture.
            EXPECT_EQ(wr, Bounds(kFormX + kBtnX - 3, kFormY + kBtnY - 3, 15, 13));
            // It fades in from nothing in steps of a tenth every 25 ms; then
            // the glow picture, opaque by its white mask, stands over the button.
            EXPECT_EQ(SnapshotScreen().ColorAt(wr.Left, wr.Top), static_cast<COLORREF>(kFormColor));
            // Ten steps of 25 ms bring the glow to full strength; the eleventh is to spare.
            Advance(11 * 25);
            TSnapshot s = SnapshotScreen();
            // Counts wrong pixels in full but reports the first four, so a broken picture does not
            // flood the output.
            int bad = 0;
            for (Integer y = 0; y < 13; ++y)
                for (Integer x = 0; x < 15; ++x)
                    if (s.ColorAt(wr.Left + x, wr.Top + y) != CodedPixel(x, y) && ++bad < 5)
                        ADD_FAILURE() << "glow pixel " << x << "," << y;
            EXPECT_EQ(bad, 0);
        }
        Move(kFormX + 150, kFormY + 100);
        PumpUntilIdle();
        // No time is advanced after leaving, so the glow must go at once and not fade out.
        EXPECT_FALSE(b->LayerManager()->IsVisible);
        EXPECT_EQ(SnapshotScreen().ColorAt(kFormX + kBtnX - 3, kFormY + kBtnY - 3), static_cast<COLORREF>(kFormColor));
        delete b;
        PumpUntilIdle();
    }
}

// Hiding asks nothing of what made the glow show: switched off while it
// shows, or the skin changed under it, it still goes.
TEST_F(SkinButton, AShownGlowGoesWhenItsFramesAreSwitchedOffOrTheSkinChanges) {
    Skin->FActivePictures.push_back(CodedPicture(15, 13));
    Skin->FActivePictures.push_back(MaskPicture(15, 13, Rect(0, 0, 0, 0)));
    auto* r = AddButtonRecord(Skin, kHot, kDown, kDisabled);
    r->GlowLayerShowOffsetX = 3;
    r->GlowLayerShowOffsetY = 3;
    auto* b = NewButton(Skin);
    b->SetCanFocused(false);
    // The glow's top-left corner lies on the form, beside the button.
    const TPoint glowAt = Point(kFormX + kBtnX - 3, kFormY + kBtnY - 3);
    // Leaves first, so that the move onto the button counts as entering. It sets the picture
    // indices and the switch again because the blocks below change them, and waits until the glow
    // has its full colour.
    auto showOver = [&] {
        Move(kFormX + 150, kFormY + 100);
        PumpUntilIdle();
        r->GlowLayerPictureIndex = 1;
        r->GlowLayerMaskPictureIndex = 2;
        Skin->SetShowButtonGlowFrames(true);
        const TPoint p = On(b);
        Move(p.X, p.Y);
        PumpUntilIdle();
        Advance(11 * 25);
        ASSERT_TRUE(b->LayerManager()->IsVisible);
        ASSERT_EQ(SnapshotScreen().ColorAt(glowAt.X, glowAt.Y), CodedPixel(0, 0));
    };
    auto expectGone = [&] {
        EXPECT_FALSE(b->LayerManager()->IsVisible);
        // The window has been given up altogether, not just hidden.
        EXPECT_EQ(b->LayerManager()->LayerWindow, nullptr);
        EXPECT_EQ(SnapshotScreen().ColorAt(glowAt.X, glowAt.Y), static_cast<COLORREF>(kFormColor));
    };
    {
        SCOPED_TRACE("switched off, then left");
        showOver();
        Skin->SetShowButtonGlowFrames(false);
        Move(kFormX + 150, kFormY + 100);
        PumpUntilIdle();
        expectGone();
    }
    {
        SCOPED_TRACE("a new skin without a glow, the pointer still over the button");
        showOver();
        // The pointer stays where it is, so the skin change itself has to take the glow down; no
        // leaving follows.
        r->GlowLayerPictureIndex = -1;
        b->ChangeSkinData();
        PumpUntilIdle();
        expectGone();
    }
    {
        SCOPED_TRACE("the skin cleared, then left");
        showOver();
        // Nothing tells the button that the skin is empty, so when the pointer leaves it has to
        // hide a glow whose record it can no longer get.
        Skin->Empty = true;
        Move(kFormX + 150, kFormY + 100);
        PumpUntilIdle();
        expectGone();
        Skin->Empty = false;
    }
}

// A default button takes the hot look while the focus stands on a control
// that is no button; the glow goes with the pointer only, so a skin change
// then brings none.
TEST_F(SkinButton, ASkinChangeShowsNoGlowOnADefaultButtonThePointerIsNotOver) {
    Skin->FActivePictures.push_back(CodedPicture(15, 13));
    Skin->FActivePictures.push_back(MaskPicture(15, 13, Rect(0, 0, 0, 0)));
    auto* r = AddButtonRecord(Skin, kHot, kDown, kDisabled);
    r->GlowLayerPictureIndex = 1;
    r->GlowLayerMaskPictureIndex = 2;
    Skin->SetShowButtonGlowFrames(true);
    Move(kFormX + 150, kFormY + 100);
    auto* b = NewButton(Skin);
    b->SetDefault(true);
    // A check box can take the focus but is no button, which leaves the default button in its hot
    // state.
    auto* other = new TkxSkinCheckRadioBox(Form);
    other->SetParent(Form);
    other->SetBounds(10, 100, 80, 20);
    other->SetFocus();
    PumpUntilIdle();
    // MouseIn is true although the pointer is at the far side of the form, so it cannot by itself
    // decide whether the glow shows.
    ASSERT_TRUE(b->MouseIn());
    b->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_FALSE(b->LayerManager()->IsVisible);
    // With the pointer over it, the new skin's glow shows.
    const TPoint p = On(b);
    Move(p.X, p.Y);
    PumpUntilIdle();
    b->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_TRUE(b->LayerManager()->IsVisible);
}

// The box of the pixels inside the frame that are not the fill colour, and
// the darkest channel value among them; the box is empty when none differ.
struct TInk {
    // Left and top are inclusive, right and bottom exclusive: a single pixel at (3, 4) gives (3,
    // 4, 4, 5).
    TRect Box;
    int Darkest = 255;
};
// Scans one snapshot inside the one-pixel frame and grows the box around whatever differs from
// fill. The button must be painted and uncovered when this is called.
TInk InkOf(TkxSkinButton* b, COLORREF fill) {
    TSnapshot s = SnapshotScreen();
    // Starts inside out, with left and top at the far end and right and bottom at -1, so the first
    // differing pixel sets all four sides. If none differs, Right stays below Left, which is how
    // callers notice it.
    TInk ink{{b->Width(), b->Height(), -1, -1}};
    for (Integer y = 1; y < b->Height() - 1; ++y)
        for (Integer x = 1; x < b->Width() - 1; ++x) {
            const COLORREF c = s.ColorAt(kFormX + b->Left() + x, kFormY + b->Top() + y);
            if (c == fill) continue;
            ink.Box.Left = std::min(ink.Box.Left, x);
            ink.Box.Top = std::min(ink.Box.Top, y);
            ink.Box.Right = std::max(ink.Box.Right, x + 1);
            ink.Box.Bottom = std::max(ink.Box.Bottom, y + 1);
            ink.Darkest = std::min({ink.Darkest, int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))});
        }
    return ink;
}

// Checks the caption by the extent of its pixels and not by its letters, so the result does not
// hang on the exact shapes of the font.
TEST_F(SkinButton, TheCaptionIsCentredInTheDefaultFontAndShadowedWhenDisabled) {
    Move(kFormX + 190, kFormY + 110);
    auto* b = NewButton(nullptr, kBtnX, 91, 31);
    b->SetCanFocused(false);
    b->DefaultFont()->SetColor(RGB(0, 0, 0));
    b->SetCaption("Hello");
    PumpUntilIdle();
    // The text cell of the caption in the button's font, measured apart.
    TBitmap m;
    m.SetSize(4, 4);
    m.Canvas()->Font()->Assign(b->DefaultFont());
    const TSize cell = m.Canvas()->TextExtent("Hello");
    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
    // Anything inside the frame that is not the face colour counts as text.
    const TInk ink = InkOf(b, face);
    ASSERT_GT(ink.Box.Right, ink.Box.Left) << "no caption drawn";
    // Where the text cell should start when centred: a cell 31 wide in the 91 wide button would
    // start at (91 - 31) / 2 = 30. The checks below allow one pixel on each side for strokes that
    // reach past the cell.
    const Integer cellLeft = (91 - cell.cx) / 2, cellTop = (31 - cell.cy) / 2;
    EXPECT_GE(ink.Box.Left, cellLeft - 1);
    EXPECT_LE(ink.Box.Right, cellLeft + cell.cx + 1);
    EXPECT_GE(ink.Box.Top, cellTop - 1);
    EXPECT_LE(ink.Box.Bottom, cellTop + cell.cy + 1);
    // Left plus right is twice the middle of the ink, and 91 is twice the middle of the button, so
    // the limit of 3 allows the ink to stand 1.5 pixels off.
    EXPECT_LE(std::abs((ink.Box.Left + ink.Box.Right) - 91), 3);
    EXPECT_LT(ink.Darkest, 40); // black text

    // Disabled: the same caption in clBtnShadow, never darker than it.
    b->SetEnabled(false);
    PumpUntilIdle();
    const TInk grey = InkOf(b, face);
    // Disabling must change the colour alone: the ink covers the same box as before.
    EXPECT_EQ(grey.Box, ink.Box);
    const int shadowDarkest = std::min({int(GetRValue(shadow)), int(GetGValue(shadow)), int(GetBValue(shadow))});
    EXPECT_GE(grey.Darkest, shadowDarkest);
    // At least one pixel comes close to the full shadow colour, so the caption is not merely some
    // pale mix.
    EXPECT_LE(grey.Darkest, shadowDarkest + 10);
}

// Covers the order of the looks: transparency replaces the normal look alone, while the focused
// look is drawn in full and also wins over the hot one.
TEST_F(SkinButton, TransparentNormalLookShowsTheParentAndTheFocusedLookItsRectangle) {
    auto* r = AddButtonRecord(Skin, kHot, kDown, kDisabled);
    r->FocusedSkinRect = Rect(20, 0, 29, 7);
    Move(kFormX + 150, kFormY + 100);
    auto* b = NewButton(Skin);
    auto* other = NewButton(nullptr, 120);
    // Takes the focus away from the button under test, which can have it here, so that its idle
    // look is what shows first.
    other->SetFocus();
    b->SetTransparent(true);
    PumpUntilIdle();
    EXPECT_EQ(At(b, 0, 0), static_cast<COLORREF>(kFormColor));
    EXPECT_EQ(At(b, 8, 6), static_cast<COLORREF>(kFormColor));
    b->SetFocus();
    PumpUntilIdle();
    ExpectLook(b, Rect(20, 0, 29, 7));
    TPoint p = On(b);
    // The pointer is now over the focused button, whose record does have a hot look, and the
    // focused look must stay.
    Move(p.X, p.Y);
    PumpUntilIdle();
    ExpectLook(b, Rect(20, 0, 29, 7));
}

TEST_F(SkinButton, WithoutSkinSizeAOneToOneRecordIsStretchedOverTheButton) {
    AddButtonRecord(Skin, kHot, kDown, kDisabled);
    Move(kFormX + 150, kFormY + 100);
    // Built by hand because NewButton sets the skin with the skin's size in force, which would
    // shrink the button to 9 x 7 first.
    auto* b = new TkxSkinButton(Form);
    b->SetUseSkinSize(false);
    b->SetCanFocused(false);
    b->SetBounds(kBtnX, kBtnY, 18, 14);
    b->SetParent(Form);
    b->SetSkinData(Skin);
    PumpUntilIdle();
    ASSERT_EQ(b->Width(), 18);
    ASSERT_EQ(b->Height(), 14);
    // The size is twice that of the look, so each source pixel covers a 2 x 2 block: screen pixel
    // (17, 13) comes from (8, 6).
    int bad = 0;
    for (Integer y = 0; y < 14; ++y)
        for (Integer x = 0; x < 18; ++x)
            if (At(b, x, y) != CodedPixel(x / 2, y / 2) && ++bad < 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(bad, 0);
}

TEST_F(SkinButton, OnPaintDrawsOverTheBackgroundAndCanSuppressTheCaption) {
    Move(kFormX + 190, kFormY + 110);
    auto* b = NewButton(nullptr, kBtnX, 60, 20);
    b->SetCanFocused(false);
    b->SetCaption("Text");
    bool suppress = true;
    TRect given{};
    // Holds suppress by reference, so the test can flip it between two repaints. Setting
    // drawDefault to false keeps the caption away, while what the handler itself drew stays.
    b->OnPaint = [&](TObject*, TCanvas* c, const TRect& R, bool, bool, bool& drawDefault) {
        given = R;
        c->Brush()->SetColor(RGB(0, 200, 0));
        c->FillRect(Rect(1, 1, 5, 5));
        drawDefault = !suppress;
    };
    // The handler was set after the first paint, so it needs a new one to run.
    b->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(given, Rect(0, 0, 60, 20));
    EXPECT_EQ(At(b, 2, 2), RGB(0, 200, 0));
    // FillRect leaves out its right edge, so the square covers x = 1 to 4 and the ink ends at 5. A
    // caption in the middle would push that further right, as the second half shows.
    EXPECT_LT(InkOf(b, GetSysColor(COLOR_BTNFACE)).Box.Right, 6); // only the green square
    suppress = false;
    b->Repaint();
    PumpUntilIdle();
    EXPECT_GT(InkOf(b, GetSysColor(COLOR_BTNFACE)).Box.Right, 10);
}

// An erase sent with a DC while no paint is running must draw the whole button, as someone wants
// its picture there. During an ordinary repaint the same message is expected to leave the drawing
// to the paint.
TEST_F(SkinButton, EraseOutsidePaintingPaintsTheButtonIntoTheGivenDC) {
    AddButtonRecord(Skin, kHot, kDown, kDisabled);
    Move(kFormX + 150, kFormY + 100);
    auto* b = NewButton(Skin);
    b->SetCanFocused(false);
    TBitmap cap;
    cap.SetPixelFormat(pf32bit);
    cap.SetSize(9, 7);
    // The message carries the DC in wParam, and a result of 1 tells the sender that the background
    // has been dealt with.
    EXPECT_EQ(SendMessage(b->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(cap.Canvas()->Handle()), 0), 1);
    EXPECT_EQ(cap.Canvas()->Pixels(0, 0), CodedPixel(0, 0));
    EXPECT_EQ(cap.Canvas()->Pixels(8, 6), CodedPixel(8, 6));
    // The button's own painting still reaches the screen afterwards.
    b->Repaint();
    PumpUntilIdle();
    ExpectLook(b, kNormal);
}

// A repaint builds the button's image once: the erase its window gets before
// the paint leaves the drawing to the paint, which covers the same region.
TEST_F(SkinButton, EachRepaintBuildsTheImageOnce) {
    AddButtonRecord(Skin, kHot, kDown, kDisabled);
    Move(kFormX + 150, kFormY + 100);
    auto* b = NewButton(Skin);
    b->SetCanFocused(false);
    int builds = 0;
    // OnPaint runs while the image is built, so its calls count the builds.
    b->OnPaint = [&](TObject*, TCanvas*, const TRect&, bool, bool, bool&) { ++builds; };
    PumpUntilIdle();
    builds = 0;
    // Repaint paints before it returns, so the count is checked without pumping; Invalidate below
    // only queues the paint and does need it.
    b->Repaint();
    EXPECT_EQ(builds, 1);
    ExpectLook(b, kNormal);
    builds = 0;
    b->Invalidate();
    PumpUntilIdle();
    EXPECT_EQ(builds, 1) << "a queued paint";
    ExpectLook(b, kNormal);
    builds = 0;
    TPoint p = On(b);
    Move(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_EQ(builds, 1) << "the hot look";
    ExpectLook(b, kHot);
}

// A nine-part look writes every pixel of the button's kept image, so the
// image is not whitened first; each look must still show only its own
// pixels, and a paint that leaves pixels unwritten (no picture, or the
// parent's image under a transparent idle look) still starts from white.
TEST_F(SkinButton, KeptImageShowsOnlyTheCurrentLook) {
    using stage::kNine;
    // A second area of the same 14 x 12 size, so the corner points of the nine parts fit both
    // looks.
    const TRect normal = kNine.SkinRect, hot = Rect(2, 14, 16, 26);
    auto* r = AddButtonRecord(Skin, hot, hot, TRect{});
    // Replaces the one-to-one rectangle and adds the corner points, which is what makes this a
    // nine-part record. The button then keeps the size it was given.
    r->SkinRect = normal;
    r->LTPoint = kNine.LT;
    r->RTPoint = kNine.RT;
    r->LBPoint = kNine.LB;
    r->RBPoint = kNine.RB;
    r->ClRect = kNine.Cl;
    Move(kFormX + 190, kFormY + 110);
    constexpr Integer W = 31, H = 23;
    auto* b = NewButton(Skin, kBtnX, W, H);
    b->SetCanFocused(false);
    ASSERT_EQ(b->Width(), W);
    ASSERT_EQ(b->Height(), H);
    const Integer sw = RectWidth(normal), sh = RectHeight(normal);
    // The fixed margins of the source: what lies left of, right of, above and below the middle
    // part. They keep their size, and the middle is tiled over the rest of the 31 x 23 button.
    const Integer lead = kNine.LT.X, trail = sw - kNine.RT.X, top = kNine.LT.Y, bottom = sh - kNine.LB.Y;
    // The look cut from L, tiled as the nine parts are; a null look: one colour.
    auto expectEvery = [&](const TRect* L, COLORREF blank) {
        const TSnapshot s = SnapshotScreen();
        int bad = 0;
        for (Integer y = 0; y < H; ++y)
            for (Integer x = 0; x < W; ++x) {
                const COLORREF want =
                    L ? CodedPixel(L->Left + SourceAlong(x, W, lead, sw - lead - trail, trail),
                                   L->Top + SourceAlong(y, H, top, sh - top - bottom, bottom))
                      : blank;
                const COLORREF got = s.ColorAt(kFormX + b->Left() + x, kFormY + b->Top() + y);
                if (got != want && ++bad < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << " not " << want;
            }
        EXPECT_EQ(bad, 0);
    };
    {
        SCOPED_TRACE("idle");
        expectEvery(&normal, 0);
    }
    const TPoint p = On(b);
    Move(p.X, p.Y);
    PumpUntilIdle();
    {
        SCOPED_TRACE("hot over the idle look");
        expectEvery(&hot, 0);
    }
    Move(kFormX + 190, kFormY + 110);
    // The kept image still holds the hot look at this point, so any pixel of it left standing
    // would show against the form's colour.
    b->SetTransparent(true);
    PumpUntilIdle();
    {
        SCOPED_TRACE("transparent idle over the hot look");
        expectEvery(nullptr, static_cast<COLORREF>(kFormColor));
    }
    b->SetTransparent(false);
    // Brings the hot look back first, so that there is again an old image that could show through
    // once the picture is taken away.
    Move(p.X, p.Y);
    PumpUntilIdle();
    r->PictureIndex = -1;
    b->ChangeSkinData();
    PumpUntilIdle();
    {
        SCOPED_TRACE("no picture over the hot look");
        expectEvery(nullptr, RGB(255, 255, 255));
    }
}

} // namespace
// Buttons of one nine-part record paint one shared face, built once per
// state and size, drawn as it is and never drawn on.
class SkinButtonSharedFace : public SkinButton {
protected:
    const TRect Normal = stage::kNine.SkinRect;
    const TRect HotLook = Rect(2, 14, 16, 26);

    // Turns the one-to-one record into a nine-part one. The down look uses the hot rectangle, and
    // there is no disabled look.
    TkxDataSkinButtonControl* AddNineRecord(TkxSkinData* sd) {
        auto* r = AddButtonRecord(sd, HotLook, HotLook, TRect{});
        r->SkinRect = Normal;
        r->LTPoint = stage::kNine.LT;
        r->RTPoint = stage::kNine.RT;
        r->LBPoint = stage::kNine.LB;
        r->RBPoint = stage::kNine.RB;
        r->ClRect = stage::kNine.Cl;
        return r;
    }
    // The bad pixels of b against the look cut from L of Colour's picture
    // (the coded one when Colour is none), tiled as the nine parts are.
    int BadPixels(TkxSkinButton* b, const TRect& L, const COLORREF* Colour = nullptr, bool Report = true) {
        const TSnapshot s = SnapshotScreen();
        const Integer W = b->Width(), H = b->Height();
        const Integer sw = RectWidth(Normal), sh = RectHeight(Normal);
        const Integer lead = stage::kNine.LT.X, trail = sw - stage::kNine.RT.X, top = stage::kNine.LT.Y,
                      bottom = sh - stage::kNine.LB.Y;
        int bad = 0;
        for (Integer y = 0; y < H; ++y)
            for (Integer x = 0; x < W; ++x) {
                const COLORREF want = Colour ? *Colour
                                             : CodedPixel(L.Left + SourceAlong(x, W, lead, sw - lead - trail, trail),
                                                          L.Top + SourceAlong(y, H, top, sh - top - bottom, bottom));
                const COLORREF got = s.ColorAt(kFormX + b->Left() + x, kFormY + b->Top() + y);
                // The order counts: the counter goes up before Report is looked at, so the result
                // is the same with reporting off.
                if (got != want && ++bad < 4 && Report)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << " not " << want;
            }
        return bad;
    }
    // Turns focusing off and pumps again, so that the idle face is on the screen and its build is
    // already counted when the caller goes on.
    TkxSkinButton* NewIdleButton(TkxSkinData* sd, Integer x, Integer w, Integer h) {
        auto* b = NewButton(sd, x, w, h);
        b->SetCanFocused(false);
        PumpUntilIdle();
        return b;
    }
};

TEST_F(SkinButtonSharedFace, EqualButtonsBuildTheirFaceOnce) {
    AddNineRecord(Skin);
    Move(kFormX + 190, kFormY + 110);
    // The counter belongs to the renderer and not to the test, so only differences from this value
    // mean anything.
    const size_t before = SkinRenderer().Builds();
    auto* a = NewIdleButton(Skin, 5, 31, 23);
    auto* b = NewIdleButton(Skin, 40, 31, 23);
    auto* wider = NewIdleButton(Skin, 75, 32, 23);
    // Two builds for three buttons: one face at 31 x 23 shared by a and b, and one at 32 x 23, as
    // a single pixel of width already needs its own.
    EXPECT_EQ(SkinRenderer().Builds() - before, 2u);
    for (TkxSkinButton* each : {a, b, wider}) EXPECT_EQ(BadPixels(each, Normal), 0) << each->Left();
    // Repainting builds nothing; the hot look is one more build, shared too.
    for (TkxSkinButton* each : {a, b, wider}) each->Repaint();
    EXPECT_EQ(SkinRenderer().Builds() - before, 2u);
    Move(kFormX + a->Left() + 3, kFormY + a->Top() + 3);
    PumpUntilIdle();
    EXPECT_EQ(BadPixels(a, HotLook), 0);
    EXPECT_EQ(SkinRenderer().Builds() - before, 3u);
    // Moving from a to b makes a idle and b hot at once. Both faces exist by then, so the count
    // stays at 3.
    Move(kFormX + b->Left() + 3, kFormY + b->Top() + 3);
    PumpUntilIdle();
    EXPECT_EQ(BadPixels(b, HotLook), 0);
    EXPECT_EQ(BadPixels(a, Normal), 0);
    EXPECT_EQ(SkinRenderer().Builds() - before, 3u);
}

TEST_F(SkinButtonSharedFace, ACaptionIsDrawnOverTheSharedFaceNotIntoIt) {
    AddNineRecord(Skin);
    Move(kFormX + 190, kFormY + 110);
    auto* captioned = NewIdleButton(Skin, 5, 41, 23);
    captioned->SetCaption("WWW");
    PumpUntilIdle();
    // Reporting is off because the caption is supposed to make pixels differ from the bare face.
    EXPECT_GT(BadPixels(captioned, Normal, nullptr, false), 0) << "the caption shows";
    // A button of the same size after it takes the same face, as built.
    auto* plain = NewIdleButton(Skin, 60, 41, 23);
    EXPECT_EQ(BadPixels(plain, Normal), 0);
    // Paints the captioned button again before the plain one, so text drawn into the shared face
    // would turn up on the plain button.
    captioned->Repaint();
    plain->Repaint();
    EXPECT_EQ(BadPixels(plain, Normal), 0);
}

TEST_F(SkinButtonSharedFace, AFreedSkinLendsNothingToTheNextOne) {
    auto* first = NewSkin(Form);
    AddNineRecord(first);
    Move(kFormX + 190, kFormY + 110);
    auto* b = NewIdleButton(first, 5, 31, 23);
    ASSERT_EQ(BadPixels(b, Normal), 0);
    // Includes the face built for the button just shown, so freeing the skin has to bring the
    // number down.
    const size_t kept = SkinRenderer().CachedImages();
    // The button outlives its skin here and gets the next one below.
    delete first;
    EXPECT_LT(SkinRenderer().CachedImages(), kept);
    // A new skin of the same record over another picture, perhaps where the
    // freed one stood.
    auto* second = new TkxSkinData(Form);
    auto lime = CodedPicture(30, 30);
    lime->Canvas()->Brush()->SetColor(clLime);
    lime->Canvas()->FillRect(Rect(0, 0, 30, 30));
    second->FActivePictures.push_back(std::move(lime));
    second->Empty = false;
    AddNineRecord(second);
    b->SetSkinData(second);
    PumpUntilIdle();
    // Each source pixel is lime, so one colour is expected all over, and any pixel kept from the
    // freed skin would stand out.
    const COLORREF green = RGB(0, 255, 0);
    EXPECT_EQ(BadPixels(b, Normal, &green), 0);
}

// Counts the erase messages its window gets and passes them on, so the button behaves as it would
// without the counter.
class TEraseCountingButton : public TkxSkinButton {
public:
    using TkxSkinButton::TkxSkinButton;
    int Erases = 0;
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_ERASEBKGND) ++Erases;
        TkxSkinButton::WndProc(Message);
    }
};

// The button's own erase draws nothing, so a repaint does not ask for one.
TEST_F(SkinButtonSharedFace, ARepaintAsksForNoEraseAndStillShowsTheWholeLook) {
    AddNineRecord(Skin);
    Move(kFormX + 190, kFormY + 110);
    auto* b = new TEraseCountingButton(Form);
    b->SetBounds(5, kBtnY, 31, 23);
    b->SetParent(Form);
    b->SetSkinData(Skin);
    b->SetCanFocused(false);
    PumpUntilIdle();
    ASSERT_EQ(BadPixels(b, Normal), 0);
    // Drops the erases that came with creating and first showing the window; just the repaints
    // below are meant.
    b->Erases = 0;
    // Covers both ways to ask for a paint, at once and queued, before the count is checked.
    b->Repaint();
    b->Invalidate();
    PumpUntilIdle();
    EXPECT_EQ(b->Erases, 0);
    EXPECT_EQ(BadPixels(b, Normal), 0);
}

// A copy of the button (PaintTo) paints it once, not in the erase as well.
TEST_F(SkinButtonSharedFace, ACopyPaintsTheButtonOnce) {
    AddNineRecord(Skin);
    Move(kFormX + 190, kFormY + 110);
    auto* b = NewIdleButton(Skin, 5, 31, 23);
    int paints = 0;
    b->OnPaint = [&](TObject*, TCanvas*, const TRect&, bool, bool, bool&) { ++paints; };
    TBitmap copy;
    copy.SetPixelFormat(pf32bit);
    copy.SetSize(31, 23);
    // Draws into a bitmap instead of the screen, and before any pump, so the single call counted
    // is the copy's own.
    b->PaintTo(copy.Canvas()->Handle(), 0, 0);
    EXPECT_EQ(paints, 1);
    const Integer sw = RectWidth(Normal), sh = RectHeight(Normal);
    const Integer lead = stage::kNine.LT.X, trail = sw - stage::kNine.RT.X, top = stage::kNine.LT.Y,
                  bottom = sh - stage::kNine.LB.Y;
    int bad = 0;
    for (Integer y = 0; y < 23; ++y)
        for (Integer x = 0; x < 31; ++x) {
            // The same mapping as BadPixels, written out because the pixels come from the bitmap
            // and not from a snapshot of the screen.
            const COLORREF want = CodedPixel(Normal.Left + SourceAlong(x, 31, lead, sw - lead - trail, trail),
                                             Normal.Top + SourceAlong(y, 23, top, sh - top - bottom, bottom));
            if (ColorToRGB(copy.Canvas()->Pixels(x, y)) != want && ++bad < 4)
                ADD_FAILURE() << x << "," << y;
        }
    EXPECT_EQ(bad, 0);
}

} // namespace kx::test
