// A live resize of a skinned form: each size step repaints the frame and
// the stretched client background, but not the controls that kept their
// places, and the window region is given again only when its shape changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/NorvaneObjects.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/testing/Driver.h"
#include "system/KXMessages.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

// Opaque controls that count their paints, windowless and windowed.
class TCountingGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    Integer Paints = 0;
    TColor Fill = clRed;

protected:
    void Paint() override {
        ++Paints;
        Canvas()->Brush()->SetColor(Fill);
        Canvas()->FillRect(ClientRect());
    }
};

class TCountingWindowed : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    Integer Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        Canvas()->Brush()->SetColor(clBlue);
        Canvas()->FillRect(ClientRect());
    }
};

// Controls the form's background shows through: a windowless one that
// paints nothing, and a windowed one that paints its parent's picture of
// what lies under it and paints again when told the parent's background
// changed.
class TSeeThroughGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override {}
};

class TSeeThroughWindowed : public TCustomControl {
public:
    explicit TSeeThroughWindowed(TComponent* AOwner) : TCustomControl(AOwner) {
        SetControlStyle(ControlStyle() - csOpaque);
    }

protected:
    void Paint() override { GetParentImage(this, Canvas()); }
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_CHECKPARENTBG) Invalidate();
        else if (Message.Msg == WM_ERASEBKGND) Message.Result = 1;
        else TCustomControl::WndProc(Message);
    }
};

// An object of the frame's top strip, which is drawn with every frame paint
// at the width the frame is painted for.
class TCountingObject : public TkxActiveSkinObject {
public:
    using TkxActiveSkinObject::TkxActiveSkinObject;
    std::vector<Integer> PaintedAtWidth;
    void Draw(TCanvas* Cnvs, bool) override { PaintedAtWidth.push_back(Cnvs->ClipRect().Right); }
};

class LiveResize : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        Small.SD->StretchEffect = true;
        F = NewForm(Rect(100, 100, 300, 260));
        N = new TkxNorvane(F);
        N->SetSkinData(Small.SD.get());
        PumpUntilIdle();
        Still = new TCountingGraphic(F);
        Still->SetControlStyle(Still->ControlStyle() + csOpaque);
        Still->SetBounds(10, 10, 30, 20);
        Still->SetParent(F);
        Windowed = new TCountingWindowed(F);
        Windowed->SetBounds(50, 10, 30, 20);
        Windowed->SetParent(F);
        PumpUntilIdle();
    }
    void Step(Integer W, Integer H) {
        Still->Paints = Windowed->Paints = 0;
        F->SetBounds(100, 100, W, H);
        PumpUntilIdle();
        UpdateWindow(F->WindowHandle());
    }

    TSmallSkin Small;
    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TCountingGraphic* Still = nullptr;
    TCountingWindowed* Windowed = nullptr;
};

TEST_F(LiveResize, ControlsThatKeepTheirPlacesAreNotPaintedAgain) {
    ASSERT_GT(Still->Paints + Windowed->Paints, 0) << "the controls were never painted";
    for (TPoint size : {Point(204, 163), Point(200, 160), Point(190, 150)}) {
        SCOPED_TRACE(testing::Message() << size.X << " x " << size.Y);
        Step(size.X, size.Y);
        ASSERT_EQ(F->Width(), size.X);
        EXPECT_EQ(Still->Paints, 0);
        EXPECT_EQ(Windowed->Paints, 0);
    }
    // What they show is still theirs, beside the repainted background.
    const TSnapshot shot = SnapshotWindow(F->WindowHandle());
    const TRect c = ClientInWindow(F);
    EXPECT_EQ(shot.ColorAt(c.Left + 20, c.Top + 20), ColorToRGB(clRed));
    EXPECT_EQ(shot.ColorAt(c.Left + 60, c.Top + 20), ColorToRGB(clBlue));
    EXPECT_EQ(shot.ColorAt(c.Left + 45, c.Top + 40), RGB(200, 210, 220));
}

TEST_F(LiveResize, AControlThatMovesOrSizesWithTheFormIsPainted) {
    Still->SetAnchors(TAnchors{akLeft, akTop, akRight});
    Windowed->SetAnchors(TAnchors{akLeft, akTop, akRight});
    PumpUntilIdle();
    Step(230, 170);
    EXPECT_GT(Still->Paints, 0);
    EXPECT_GT(Windowed->Paints, 0);
}

TEST_F(LiveResize, AControlChangedDuringTheStepIsPainted) {
    Still->Fill = clLime;
    Still->Invalidate();
    Step(204, 163);
    EXPECT_GT(Still->Paints, 0);
    const TSnapshot shot = SnapshotWindow(F->WindowHandle());
    const TRect c = ClientInWindow(F);
    EXPECT_EQ(shot.ColorAt(c.Left + 20, c.Top + 20), ColorToRGB(clLime));
}

TEST_F(LiveResize, EachStepPaintsTheFrameOnceAtTheNewSize) {
    TkxDataSkinObject rec{"counter"};
    rec.SkinRect = Rect(30, 4, 40, 14);
    auto object = std::make_unique<TCountingObject>(N, &rec);
    TCountingObject* counter = object.get();
    N->ObjectList.push_back(std::move(object));
    for (TPoint size : {Point(204, 163), Point(200, 160), Point(230, 150)}) {
        SCOPED_TRACE(testing::Message() << size.X << " x " << size.Y);
        counter->PaintedAtWidth.clear();
        Step(size.X, size.Y);
        EXPECT_EQ(counter->PaintedAtWidth, std::vector<Integer>{size.X});
    }
    N->ObjectList.clear();
}

// A windowed child that notes each time it is told its parent's background
// changed, then may act on it.
class TListening : public TCustomControl {
public:
    TListening(TComponent* AOwner, std::vector<std::string>* Log, std::string Name)
        : TCustomControl(AOwner), FLog(Log), FName(std::move(Name)) {}
    std::function<void()> OnCheck;

protected:
    void Paint() override {}
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_CHECKPARENTBG) {
            FLog->push_back(FName);
            if (OnCheck) OnCheck();
        }
        TCustomControl::WndProc(Message);
    }

private:
    std::vector<std::string>* FLog;
    std::string FName;
};

// Each windowed child hears of the new background once a step, through
// whatever stands in front of its WndProc: a subclass of its window, a
// replaced WindowProc. One whose window a handler destroys, or that a
// handler frees, during the sends hears nothing, and the sends go on past it.
TEST_F(LiveResize, EachWindowedChildIsToldOfTheNewBackgroundThroughItsHooks) {
    std::vector<std::string> log;
    auto add = [&](const char* name) {
        auto* c = new TListening(F, &log, name);
        c->SetBounds(10, 40, 10, 10);
        c->SetParent(F);
        return c;
    };
    add("plain");
    TListening* subclassed = add("subclassed");
    TListening* hooked = add("hooked");
    TListening* destroyer = add("destroyer");
    TListening* unwindowed = add("unwindowed");
    TListening* freed = add("freed");
    add("last");
    PumpUntilIdle();

    TWindowSubclass link;
    link.Install(subclassed->WindowHandle(), [&](TMessage& m) {
        if (m.Msg == WM_CHECKPARENTBG) log.push_back("subclass");
        link.CallPrevious(m);
    });
    TWindowProcHook hook;
    hook.Install(hooked, [&](TMessage& m) {
        if (m.Msg == WM_CHECKPARENTBG) log.push_back("hook");
        hook.CallPrevious(m);
    });
    destroyer->OnCheck = [&] {
        DestroyWindow(unwindowed->WindowHandle());
        delete freed;
        destroyer->OnCheck = nullptr;
    };
    log.clear();
    Step(210, 170);
    EXPECT_EQ(log, (std::vector<std::string>{"plain", "subclass", "subclassed", "hook", "hooked", "destroyer", "last"}));
    EXPECT_FALSE(unwindowed->HandleAllocated());

    // Taken out again, the subclass and the hook let the message by as before.
    link.Remove();
    hook.Remove();
    log.clear();
    unwindowed->SetParent(nullptr);
    Step(220, 175);
    EXPECT_EQ(log, (std::vector<std::string>{"plain", "subclassed", "hooked", "destroyer", "last"}));
}

// Each step stretches the client part of the picture over the client at
// its new size: what shows through a control, or where a control was, must
// be that stretch, not the one of the size before. The picture's client part
// is a gradient, so that each source pixel differs from its neighbours.
class LiveResizeGradient : public LiveResize {
protected:
    void SetUp() override {
        LiveResize::SetUp();
        TBitmap* picture = Small.SD->FPicture.get();
        const TRect cl = Small.SD->ClRect;
        for (Integer y = cl.Top; y < cl.Bottom; ++y)
            for (Integer x = cl.Left; x < cl.Right; ++x)
                picture->Canvas()->SetPixels(x, y, RGB(Byte(x * 2), Byte(y * 3), Byte(255 - x - y)));
    }
    // The client pixels of R (client coordinates) outside Skip that are not
    // the stretch at the client's size; the first one is reported.
    Integer NotTheStretch(const TRect& R, const char* What, const std::vector<TRect>& Skip = {}) {
        // The source pixel under a destination pixel's centre, a centre on
        // a pixel edge taking the pixel before it.
        auto source = [](Integer D, Integer DLen, Integer SLen) {
            return Integer(((2 * int64_t(D) + 1) * SLen + 2 * int64_t(DLen) - 1) / (2 * int64_t(DLen)) - 1);
        };
        TBitmap* picture = Small.SD->FPicture.get();
        const TRect cl = Small.SD->ClRect;
        const TSnapshot shot = SnapshotWindow(F->WindowHandle());
        const TRect c = ClientInWindow(F);
        Integer wrong = 0;
        for (Integer y = R.Top; y < R.Bottom; ++y)
            for (Integer x = R.Left; x < R.Right; ++x) {
                if (std::any_of(Skip.begin(), Skip.end(),
                                [&](const TRect& k) { return k.Contains(Point(x, y)); }))
                    continue;
                const Integer sx = cl.Left + source(x, c.Width(), cl.Width());
                const Integer sy = cl.Top + source(y, c.Height(), cl.Height());
                const COLORREF want = ColorToRGB(picture->Canvas()->Pixels(sx, sy));
                if (shot.ColorAt(c.Left + x, c.Top + y) != want && wrong++ == 0)
                    ADD_FAILURE() << What << " at " << x << ", " << y;
            }
        return wrong;
    }
};

TEST_F(LiveResizeGradient, ControlsTheBackgroundShowsThroughShowTheNewStretch) {
    auto* graphic = new TSeeThroughGraphic(F);
    graphic->SetBounds(90, 10, 40, 30);
    graphic->SetParent(F);
    auto* windowed = new TSeeThroughWindowed(F);
    windowed->SetBounds(20, 45, 50, 30);
    windowed->SetParent(F);
    PumpUntilIdle();
    for (TPoint size : {Point(204, 163), Point(200, 160), Point(237, 181), Point(190, 150)}) {
        SCOPED_TRACE(testing::Message() << size.X << " x " << size.Y);
        Step(size.X, size.Y);
        EXPECT_EQ(NotTheStretch(graphic->BoundsRect(), "windowless"), 0);
        EXPECT_EQ(NotTheStretch(windowed->BoundsRect(), "windowed"), 0);
    }
}

// An opaque control the steps left alone that is hidden, moved or sized
// between two steps leaves its old place to the background of the next.
TEST_F(LiveResizeGradient, AStillControlsOldPlaceTakesTheNextStretch) {
    struct TCase {
        const char* Name;
        std::function<void(TControl*)> Change;
    };
    const TCase cases[] = {
        {"hidden", [](TControl* k) { k->SetVisible(false); }},
        {"moved", [](TControl* k) { k->SetBounds(k->Left() + 40, k->Top() + 30, k->Width(), k->Height()); }},
        {"shrunk", [](TControl* k) { k->SetBounds(k->Left(), k->Top(), 5, 5); }},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        Still->SetBounds(10, 10, 30, 20);
        Still->SetVisible(true);
        Step(204, 163);
        Step(200, 160);
        const TRect old = Still->BoundsRect();
        t.Change(Still);
        PumpUntilIdle();
        Step(223, 171);
        EXPECT_EQ(NotTheStretch(old, t.Name, {Still->Visible() ? Still->BoundsRect() : TRect{}}), 0);
    }
}

// An opaque windowless control that goes between two steps, or stops being
// opaque, leaves its place to the background of the next step; one that
// comes is left alone by it.
TEST_F(LiveResizeGradient, AStillControlThatGoesComesOrTurnsSeeThroughIsSeenByTheNextStep) {
    auto* k = new TCountingGraphic(F);
    k->SetControlStyle(k->ControlStyle() + csOpaque);
    k->SetBounds(90, 40, 30, 20);
    k->SetParent(F);
    Step(204, 163);
    Step(200, 160);
    // Made see-through, its place is painted again: the background, then it.
    k->SetControlStyle(k->ControlStyle() - csOpaque);
    k->Paints = 0;
    Step(210, 166);
    EXPECT_GT(k->Paints, 0);
    // Opaque again, the next steps leave it alone.
    k->SetControlStyle(k->ControlStyle() + csOpaque);
    Step(204, 163);
    k->Paints = 0;
    Step(200, 160);
    EXPECT_EQ(k->Paints, 0);
    // Freed, its place takes the next stretch.
    const TRect old = k->BoundsRect();
    delete k;
    PumpUntilIdle();
    Step(223, 171);
    EXPECT_EQ(NotTheStretch(old, "freed"), 0);
    // A new one is painted once, then left alone by the steps.
    auto* n = new TCountingGraphic(F);
    n->SetControlStyle(n->ControlStyle() + csOpaque);
    n->SetBounds(90, 40, 30, 20);
    n->SetParent(F);
    PumpUntilIdle();
    Step(204, 163);
    n->Paints = 0;
    Step(200, 160);
    EXPECT_EQ(n->Paints, 0);
    EXPECT_EQ(NotTheStretch(Rect(70, 35, 140, 65), "around it", {n->BoundsRect()}), 0);
}

// Each step paints each pixel of the client's background once, whichever
// way the form goes and whether the form's code or the system's size loop
// sizes it: the background paints the form is asked for on screen
// are counted pixel by pixel, and the pixels after the step are the stretch
// at the new size. The controls that kept their places are painted over by
// none of them.
TEST_F(LiveResizeGradient, EachStepPaintsEachBackgroundPixelOnce) {
    const HWND h = F->WindowHandle();
    std::vector<Byte> paints;
    Integer width = 0;
    TWndMethod skinned = F->WindowProc;
    F->WindowProc = [&, skinned](TMessage& m) {
        const auto dc = reinterpret_cast<HDC>(m.WParam);
        if (m.Msg == WM_ERASEBKGND && WindowFromDC(dc) == h) {
            RECT c{};
            GetClientRect(h, &c);
            for (Integer y = 0; y < c.Bottom; ++y)
                for (Integer x = 0; x < c.Right; ++x)
                    if (x < width && size_t(y) * size_t(width) + size_t(x) < paints.size() &&
                        PtVisible(dc, x, y))
                        ++paints[size_t(y) * size_t(width) + size_t(x)];
        }
        skinned(m);
    };
    struct TRestore {
        TForm* Form;
        TWndMethod Proc;
        ~TRestore() { Form->WindowProc = Proc; }
    } restore{F, skinned};
    // A step of the form's own, or one of the system's size loop, dragged
    // from the frame's bottom right corner.
    struct TCase {
        const char* Name;
        bool Dragged;
        TPoint Size;
    };
    const TCase cases[] = {
        {"grow", false, Point(214, 171)},
        {"shrink", false, Point(205, 166)},
        {"wider, shorter", false, Point(219, 158)},
        {"narrower, taller", false, Point(200, 168)},
        {"wider only", false, Point(226, 168)},
        {"taller only", false, Point(226, 175)},
        {"dragged larger", true, Point(233, 180)},
        {"dragged smaller", true, Point(221, 172)},
        {"dragged wider, shorter", true, Point(227, 165)},
    };
    Small.SD->BorderW = 4; // a sizing band along the frame
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        // The client's size after the step, from the frame's own geometry:
        // the form's client keeps its place in the window.
        const TRect before = ClientInWindow(F);
        width = t.Size.X - (F->Width() - before.Width());
        const Integer height = t.Size.Y - (F->Height() - before.Height());
        paints.assign(size_t(width) * size_t(height), 0);
        if (t.Dragged) {
            const TPoint corner = Point(F->Left() + F->Width() - 1, F->Top() + F->Height() - 1);
            N->TestActive(-1, -1, false);
            ASSERT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(WORD(corner.X), WORD(corner.Y))),
                      LRESULT(HTBOTTOMRIGHT));
            N->TestActive(-1, -1, false);
            Drag(corner, Point(corner.X + t.Size.X - F->Width(), corner.Y + t.Size.Y - F->Height()), 1);
            UpdateWindow(h);
        } else {
            Step(t.Size.X, t.Size.Y);
        }
        ASSERT_EQ(F->Width(), t.Size.X);
        ASSERT_EQ(F->Height(), t.Size.Y);
        ASSERT_EQ(ClientInWindow(F).Width(), width);
        ASSERT_EQ(ClientInWindow(F).Height(), height);
        const std::vector<TRect> kept = {Still->BoundsRect(), Windowed->BoundsRect()};
        Integer wrong = 0;
        for (Integer y = 0; y < height; ++y)
            for (Integer x = 0; x < width; ++x) {
                const bool under = std::any_of(kept.begin(), kept.end(),
                                               [&](const TRect& k) { return k.Contains(Point(x, y)); });
                const Byte n = paints[size_t(y) * size_t(width) + size_t(x)];
                if (n != (under ? 0 : 1) && wrong++ == 0)
                    ADD_FAILURE() << "painted " << int(n) << " times at " << x << ", " << y;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(NotTheStretch(Rect(0, 0, width, height), "client", kept), 0);
    }
}

} // namespace
} // namespace kx::test
