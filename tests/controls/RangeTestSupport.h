// A form for the range controls' tests, and the pointer and pixels of a
// control in its own coordinates.
#pragma once

#include "SkinTestSupport.h"

namespace kx::test {

class RangeFixture : public SkinFixture {
protected:
    static constexpr Integer kFormX = 40, kFormY = 30;
    TForm* Form = nullptr;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFormX, kFormY, 400, 300), RGB(255, 255, 255));
        // Moves the pointer off the area where controls will be placed, so that none starts out
        // hovered.
        Away();
    }
    template <class C>
    C* Place(C* c, Integer x, Integer y, Integer w, Integer h) {
        c->SetParent(Form);
        c->SetBounds(x, y, w, h);
        PumpUntilIdle();
        return c;
    }
    // Holds for direct children of the form. Point (3, 4) of a control at (10, 20) is (53, 54) on
    // the screen.
    static TPoint OnScreen(TControl* c, Integer x, Integer y) {
        return Point(kFormX + c->Left() + x, kFormY + c->Top() + y);
    }
    static void MoveTo(TControl* c, Integer x, Integer y) {
        const TPoint p = OnScreen(c, x, y);
        Move(p.X, p.Y);
    }
    static void ClickAt(TControl* c, Integer x, Integer y, TInputButton b = ibLeft) {
        MoveTo(c, x, y);
        Press(b);
        Release(b);
    }
    // Five pixels inside the form's far corner; controls should stay clear of it.
    static void Away() { Move(kFormX + 395, kFormY + 295); }
    // Takes a new snapshot on each call, so it sees the current screen.
    static COLORREF At(TControl* c, Integer x, Integer y) {
        return SnapshotScreen().ColorAt(kFormX + c->Left() + x, kFormY + c->Top() + y);
    }
    static COLORREF Rgb(TColor c) { return ColorToRGB(c); }
};

} // namespace kx::test
