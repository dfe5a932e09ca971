#include "controls/RangeTestSupport.h"

#include "boxcontrols/SkinBoxCtrls.h"
#include "graphics/SkinRenderer.h"

namespace kx::test {
namespace {

class SkinUpDown : public RangeFixture {
protected:
    int Changes = 0, Ups = 0, Downs = 0;

    TkxSkinUpDown* NewPair(TUDOrientation o = udVertical, Integer w = 25, Integer h = 50) {
        auto* u = new TkxSkinUpDown(Form);
        u->SetOrientation(o);
        u->OnChange = [this](TObject*) { ++Changes; };
        u->OnUpButtonClick = [this](TObject*) { ++Ups; };
        u->OnDownButtonClick = [this](TObject*) { ++Downs; };
        return Place(u, 10, 10, w, h);
    }
};

TEST_F(SkinUpDown, StartsAsThePublishedDefaults) {
    auto* u = new TkxSkinUpDown(Form);
    EXPECT_EQ(u->SkinDataName(), "hupdown");
    EXPECT_TRUE(u->UseSkinSize());
    EXPECT_EQ(u->Orientation(), udHorizontal);
    EXPECT_EQ(u->Min(), 0);
    EXPECT_EQ(u->Max(), 100);
    EXPECT_EQ(u->Increment(), 1);
    EXPECT_EQ(u->Position(), 0);
    EXPECT_EQ(u->Width(), 25);
    EXPECT_EQ(u->Height(), 50);
    EXPECT_EQ(u->ActiveButton(), -1);
    EXPECT_EQ(u->CaptureButton(), -1);
    EXPECT_EQ(u->Repeat.Mode, 0);
}

TEST_F(SkinUpDown, TheSettersIgnoreOutOfRangePositionsAndMoveItOntoANewLimitSilently) {
    struct Case {
        const char* Name;
        std::function<void(TkxSkinUpDown*)> Act;
        Integer Position;
        int Changes;
    } cases[] = {
        {"position above max is ignored", [](auto* u) { u->SetPosition(101); }, 50, 0},
        {"position below min is ignored", [](auto* u) { u->SetPosition(-1); }, 50, 0},
        {"the same position still fires", [](auto* u) { u->SetPosition(50); }, 50, 1},
        {"max itself is allowed", [](auto* u) { u->SetPosition(100); }, 100, 1},
        {"min above the position raises it", [](auto* u) { u->SetMin(60); }, 60, 0},
        {"max below the position lowers it", [](auto* u) { u->SetMax(40); }, 40, 0},
        {"limits around the position leave it", [](auto* u) { u->SetMin(-10), u->SetMax(70); }, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* u = NewPair();
        u->SetPosition(50);
        Changes = 0;
        c.Act(u);
        EXPECT_EQ(u->Position(), c.Position);
        EXPECT_EQ(Changes, c.Changes);
        delete u;
    }
}

TEST_F(SkinUpDown, AClickStepsOnceOnReleaseAndFiresItsButtonsEvent) {
    // Pointer places in a 25 x 50 pair (vertical: top half up) or a 50 x 25
    // pair (horizontal: right half up).
    struct Case {
        const char* Name;
        TUDOrientation Orientation;
        Integer X, Y;
        TInputButton Button;
        Integer Start, Increment;
        Integer Position;
        int Ups, Downs, Changes;
    } cases[] = {
        {"vertical up", udVertical, 12, 5, ibLeft, 10, 1, 11, 1, 0, 1},
        {"vertical down", udVertical, 12, 45, ibLeft, 10, 3, 7, 0, 1, 1},
        {"horizontal right half is up", udHorizontal, 45, 12, ibLeft, 10, 1, 11, 1, 0, 1},
        {"horizontal left half is down", udHorizontal, 5, 12, ibLeft, 10, 1, 9, 0, 1, 1},
        {"a right-button press works the same", udVertical, 12, 5, ibRight, 10, 1, 11, 1, 0, 1},
        {"at max the click fires but the position stays", udVertical, 12, 5, ibLeft, 100, 1, 100, 1, 0, 0},
        {"increment 0: only the click", udVertical, 12, 45, ibLeft, 10, 0, 10, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool h = c.Orientation == udHorizontal;
        auto* u = NewPair(c.Orientation, h ? 50 : 25, h ? 25 : 50);
        u->SetPosition(c.Start);
        u->SetIncrement(c.Increment);
        Changes = Ups = Downs = 0;
        MoveTo(u, c.X, c.Y);
        Press(c.Button);
        EXPECT_EQ(u->Position(), c.Start) << "nothing moves on the press";
        if (c.Increment == 0) { EXPECT_EQ(u->Repeat.Mode, 0); }
        Advance(300);
        Release(c.Button);
        EXPECT_EQ(u->Position(), c.Position);
        EXPECT_EQ(Ups, c.Ups);
        EXPECT_EQ(Downs, c.Downs);
        EXPECT_EQ(Changes, c.Changes);
        Away();
        delete u;
    }
}

TEST_F(SkinUpDown, AHeldButtonRepeatsAfter600MsThenEvery100AndPausesOffTheButton) {
    auto* u = NewPair();
    MoveTo(u, 12, 5);
    Press();
    EXPECT_EQ(u->Repeat.Mode, 2);
    Advance(599);
    EXPECT_EQ(u->Position(), 0);
    Advance(1);
    EXPECT_EQ(u->Position(), 1);
    Advance(99);
    EXPECT_EQ(u->Position(), 1);
    Advance(1);
    EXPECT_EQ(u->Position(), 2);
    // Off the held button, even onto the other one, the repeat pauses.
    MoveTo(u, 12, 45);
    EXPECT_EQ(u->ActiveButton(), -1);
    Advance(1000);
    EXPECT_EQ(u->Position(), 2);
    // Back over it, the repeat goes on every 50 ms.
    MoveTo(u, 12, 5);
    Advance(49);
    EXPECT_EQ(u->Position(), 2);
    Advance(1);
    EXPECT_EQ(u->Position(), 3);
    Advance(50);
    EXPECT_EQ(u->Position(), 4);
    Release();
    EXPECT_EQ(u->Position(), 5) << "one more step on release";
    EXPECT_EQ(u->Repeat.Mode, 0);
    Advance(1000);
    EXPECT_EQ(u->Position(), 5);
    EXPECT_EQ(Ups, 1);
}

TEST_F(SkinUpDown, ReturningBeforeTheFirstWaitEndsStillWaitsOnce) {
    auto* u = NewPair();
    u->SetOrientation(udVertical);
    MoveTo(u, 12, 45);
    Press();
    MoveTo(u, 12, 5);
    MoveTo(u, 12, 45);
    // The first 50 ms tick ends the wait; the steps then come every 100 ms.
    Advance(50);
    EXPECT_EQ(u->Position(), 0);
    u->SetPosition(50);
    Advance(100);
    EXPECT_EQ(u->Position(), 49);
    Advance(100);
    EXPECT_EQ(u->Position(), 48);
    Release();
}

TEST_F(SkinUpDown, ReleasedOffTheControlTheStepAndTheClickStillCount) {
    auto* u = NewPair();
    MoveTo(u, 12, 5);
    Press();
    Away();
    Release();
    EXPECT_EQ(u->Position(), 1);
    EXPECT_EQ(Ups, 1);
    EXPECT_EQ(u->CaptureButton(), -1);
    EXPECT_FALSE(u->Buttons[0].MouseIn);
    EXPECT_FALSE(u->Buttons[0].Down);
}

TEST_F(SkinUpDown, TheBuiltInLookFramesEachHalfInItsStateWithItsArrowCentred) {
    auto* u = NewPair(udHorizontal, 50, 25);
    EXPECT_EQ(u->Buttons[1].R, Rect(0, 0, 25, 25));
    EXPECT_EQ(u->Buttons[0].R, Rect(25, 0, 50, 25));
    // Idle: both halves framed in the button shadow around the face.
    EXPECT_EQ(At(u, 0, 0), Rgb(clBtnShadow));
    EXPECT_EQ(At(u, 3, 3), Rgb(clBtnFace));
    EXPECT_EQ(At(u, 25, 0), Rgb(clBtnShadow));
    // Each arrow's middle column passes through its button's centre.
    EXPECT_EQ(At(u, 12, 12), Rgb(clBlack));
    EXPECT_EQ(At(u, 37, 12), Rgb(clBlack));
    // The right arrow points right: its tip two pixels right of the centre,
    // nothing two pixels left of it on the middle row's ends.
    EXPECT_EQ(At(u, 39, 12), Rgb(clBlack));
    EXPECT_EQ(At(u, 35, 10), Rgb(clBtnFace));
    EXPECT_EQ(At(u, 10, 10), Rgb(clBtnFace));
    EXPECT_EQ(At(u, 14, 10), Rgb(clBtnFace));

    MoveTo(u, 40, 20);
    EXPECT_EQ(At(u, 25, 0), Rgb(kxDefFrameHotColor));
    EXPECT_EQ(At(u, 28, 3), Rgb(kxDefHotColor));
    EXPECT_EQ(At(u, 3, 3), Rgb(clBtnFace));
    Press();
    EXPECT_EQ(At(u, 28, 3), Rgb(kxDefDownColor));
    // Held but off the button: shown idle.
    MoveTo(u, 5, 20);
    EXPECT_EQ(At(u, 28, 3), Rgb(clBtnFace));
    EXPECT_EQ(At(u, 3, 3), Rgb(clBtnFace));
    Release();

    u->SetEnabled(false);
    u->Invalidate();
    PumpUntilIdle();
    EXPECT_EQ(At(u, 12, 12), RGB(128, 128, 128));
}

// A "vupdown" record of 10 x 20 at the coded picture's origin: the up
// button the top half, its hot look the 10 x 10 square right of it.
TkxDataSkinUpDownControl* AddPairRecord(TkxSkinData* sd) {
    auto r = std::make_unique<TkxDataSkinUpDownControl>("vupdown");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 10, 20);
    // A division the pair must not use: its picture is never stretched.
    r->LTPoint = Point(2, 2);
    r->RTPoint = Point(8, 2);
    r->LBPoint = Point(2, 18);
    r->RBPoint = Point(8, 18);
    r->ClRect = Rect(2, 2, 8, 18);
    r->UpButtonRect = Rect(0, 0, 10, 10);
    r->DownButtonRect = Rect(0, 10, 10, 20);
    r->ActiveUpButtonRect = Rect(10, 0, 20, 10);
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

TEST_F(SkinUpDown, SkinnedItTakesTheRecordsSizeAndCutsTheHotAndPressedButtonFromIt) {
    auto* sd = NewSkin(Form);
    AddPairRecord(sd);
    auto* u = new TkxSkinUpDown(Form);
    u->SetSkinDataName("vupdown");
    u->SetOrientation(udVertical);
    u->SetSkinData(sd);
    Place(u, 10, 10, 40, 60);
    EXPECT_EQ(u->Width(), 10);
    EXPECT_EQ(u->Height(), 20);
    EXPECT_EQ(u->Buttons[0].R, Rect(0, 0, 10, 10));
    EXPECT_EQ(u->Buttons[1].R, Rect(0, 10, 10, 20));
    EXPECT_EQ(u->DownUpButtonRect, Rect(10, 0, 20, 10)) << "an empty pressed look is the hot one";
    auto expect = [&](Integer dx, const char* what) {
        SCOPED_TRACE(what);
        for (auto [x, y] : {std::pair{0, 0}, {9, 9}, {4, 5}}) EXPECT_EQ(At(u, x, y), CodedPixel(x + dx, y));
        // The down button shows the record's picture one to one throughout.
        for (auto [x, y] : {std::pair{0, 10}, {9, 19}, {5, 14}}) EXPECT_EQ(At(u, x, y), CodedPixel(x, y));
    };
    expect(0, "idle");
    MoveTo(u, 5, 5);
    expect(10, "hot");
    Press();
    expect(10, "pressed");
    Release();
    // With no hot look of its own the down button stays as drawn.
    MoveTo(u, 5, 15);
    expect(0, "down button hot");

    // Without its own size each half is a "resizebutton", which this skin
    // lacks: the buttons are blank.
    u->SetUseSkinSize(false);
    u->SetBounds(10, 10, 30, 40);
    u->Invalidate();
    PumpUntilIdle();
    EXPECT_EQ(u->Buttons[0].R, Rect(0, 0, 30, 20));
    EXPECT_EQ(At(u, 15, 10), Rgb(clWhite));
    EXPECT_EQ(At(u, 15, 30), Rgb(clWhite));
    delete u;
}

TEST_F(SkinUpDown, TheIntPairHalvesAnySizeAndAReleaseOffTheButtonDoesNothing) {
    auto* u = new TkxSkinIntUpDown(Form);
    EXPECT_EQ(u->Width(), 50);
    EXPECT_EQ(u->Height(), 25);
    u->SetOrientation(udVertical);
    int upChanges = 0;
    u->OnUpChange = [&](TObject*) { ++upChanges; };
    u->OnUpButtonClick = [this](TObject*) { ++Ups; };
    Place(u, 10, 10, 30, 40);
    EXPECT_EQ(u->Buttons[0].R, Rect(0, 0, 30, 20));
    EXPECT_EQ(u->Buttons[1].R, Rect(0, 20, 30, 40));
    // Held at the top of the range: each repeat still tells its owner.
    u->SetPosition(99);
    MoveTo(u, 15, 5);
    Press();
    Advance(800);
    EXPECT_EQ(u->Position(), 100);
    EXPECT_EQ(upChanges, 3);
    Away();
    Release();
    EXPECT_EQ(u->Position(), 100);
    EXPECT_EQ(Ups, 0) << "released off the button: no click";
    EXPECT_FALSE(u->Buttons[0].Down);
    u->SetPosition(10);
    ClickAt(u, 15, 30);
    EXPECT_EQ(u->Position(), 9);
    // Its built-in arrow stays black when disabled.
    u->SetEnabled(false);
    u->Invalidate();
    PumpUntilIdle();
    EXPECT_EQ(At(u, 15, 10), Rgb(clBlack));
    delete u;
}

} // namespace
} // namespace kx::test
