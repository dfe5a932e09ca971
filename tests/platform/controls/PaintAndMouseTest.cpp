#include "ControlsTestSupport.h"

#include "platform/gdi/Gdi.h"

namespace kx::test {
namespace {

constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 255);
constexpr TColor kGreen = RGB(0, 160, 0);

class PaintAndMouse : public ControlsFixture {};

TEST_F(PaintAndMouse, WindowlessChildrenPaintInZOrderClippedToTheirBounds) {
    TForm* form = NewForm({100, 100, 300, 250}, kWhite, false);
    auto* below = new TBlock(form, form, {10, 10, 60, 40}, kRed);
    auto* above = new TBlock(form, form, {40, 20, 90, 50}, kBlue);
    above->Overpaint = true;
    auto* box = new TPanelBox(form, form, {120, 60, 180, 120}, kGreen);
    form->Show();
    PumpUntilIdle();

    TSnapshot s = SnapshotScreen();
    struct Probe {
        Integer X, Y;
        TColor Color;
    };
    const Probe probes[] = {
        {100 + 10, 100 + 10, kRed},  {100 + 39, 100 + 39, kRed},   {100 + 59, 100 + 15, kRed},
        {100 + 40, 100 + 20, kBlue}, {100 + 89, 100 + 49, kBlue},  {100 + 45, 100 + 39, kBlue},
        {100 + 90, 100 + 30, kWhite}, {100 + 40, 100 + 50, kWhite}, {100 + 9, 100 + 9, kWhite},
        {100 + 120, 100 + 60, kGreen}, {100 + 179, 100 + 119, kGreen}, {100 + 180, 100 + 60, kWhite},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.X) + "," + std::to_string(p.Y));
        EXPECT_EQ(s.ColorAt(p.X, p.Y), static_cast<COLORREF>(p.Color));
    }

    // Bringing the lower one to the front repaints it over the other.
    below->BringToFront();
    PumpUntilIdle();
    s = SnapshotScreen();
    EXPECT_EQ(s.ColorAt(100 + 45, 100 + 25), static_cast<COLORREF>(kRed));
    EXPECT_EQ(form->Controls(0), above);
    EXPECT_EQ(form->Controls(1), below);
    EXPECT_EQ(form->Controls(2), box);

    // Hiding invalidates the area: the parent shows through.
    below->SetVisible(false);
    above->SetVisible(false);
    PumpUntilIdle();
    s = SnapshotScreen();
    EXPECT_EQ(s.ColorAt(100 + 45, 100 + 25), static_cast<COLORREF>(kWhite));
}

// An opaque windowless control that paints nothing: what shows in its
// place is what the parent left there.
class THollow : public TGraphicControl {
public:
    THollow(TComponent* owner, TWinControl* parent, TRect bounds) : TGraphicControl(owner) {
        SetControlStyle(ControlStyle() + csOpaque);
        SetBoundsRect(bounds);
        SetParent(parent);
    }

protected:
    void Paint() override {}
};

// The parent paints around its opaque windowless children, also around one
// that lies only partly inside the painted rectangle, and under the others.
TEST_F(PaintAndMouse, TheParentPaintsAroundOpaqueWindowlessChildren) {
    TForm* form = NewForm({0, 0, 200, 100}, kWhite, false);
    TColor paint = kGreen;
    form->OnPaint = [form, &paint](TObject*) {
        form->Canvas()->Brush()->SetColor(paint);
        form->Canvas()->FillRect(form->ClientRect());
    };
    new THollow(form, form, {50, 20, 100, 60});
    auto* clear = new TBlock(form, form, {150, 20, 190, 60}, kBlue);
    clear->SetControlStyle(clear->ControlStyle() - csOpaque);
    form->Show();
    PumpUntilIdle();
    TSnapshot s = SnapshotScreen();
    EXPECT_EQ(s.ColorAt(60, 30), static_cast<COLORREF>(kWhite)) << "the erased background under the opaque one";
    EXPECT_EQ(s.ColorAt(10, 10), static_cast<COLORREF>(kGreen));

    paint = kRed;
    RECT part{80, 40, 160, 90}; // over a corner of each control
    InvalidateRect(form->Handle(), &part, TRUE);
    PumpUntilIdle();
    s = SnapshotScreen();
    EXPECT_EQ(s.ColorAt(85, 45), static_cast<COLORREF>(kWhite));
    EXPECT_EQ(s.ColorAt(70, 30), static_cast<COLORREF>(kWhite));
    EXPECT_EQ(s.ColorAt(110, 45), static_cast<COLORREF>(kRed));
    EXPECT_EQ(s.ColorAt(110, 30), static_cast<COLORREF>(kGreen)) << "outside the painted rectangle";
    EXPECT_EQ(s.ColorAt(155, 45), static_cast<COLORREF>(kBlue));
}

// A form of many windowless controls finds those under a repaint through
// its index of them; a repaint after each kind of change to the list or the
// bounds must still paint exactly what a walk over all of them would. The
// expected screen is worked out from the controls: the topmost block over a
// pixel shows, else an opaque hollow control leaves the erased background,
// else the form's own paint shows.
TEST_F(PaintAndMouse, ManyWindowlessControlsRepaintExactlyAfterEveryChange) {
    constexpr Integer kW = 420, kH = 300;
    TForm* form = NewForm({0, 0, kW, kH}, kWhite, false);
    form->OnPaint = [form](TObject*) {
        form->Canvas()->Brush()->SetColor(kGreen);
        form->Canvas()->FillRect(form->ClientRect());
    };
    // Under them all a large block, which the index keeps apart.
    new TBlock(form, form, {30, 20, 330, 250}, RGB(200, 200, 0));
    for (Integer i = 0; i < 64; ++i) {
        const Integer x = (i % 8) * 50 + (i / 8) % 3 * 7 - 10, y = (i / 8) * 36 + i % 5 - 8;
        const TRect r{x, y, x + 44 + i % 4 * 5, y + 28 + i % 3 * 4}; // neighbours overlap
        if (i % 7 == 3) new THollow(form, form, r);
        else {
            auto* b = new TBlock(form, form, r, RGB(i * 3, 255 - i * 3, i % 2 * 255));
            if (i % 3 == 0) b->SetControlStyle(b->ControlStyle() + csOpaque);
        }
    }
    form->Show();
    PumpUntilIdle();

    auto compare = [&]() {
        std::vector<COLORREF> want(size_t(kW) * kH, static_cast<COLORREF>(kGreen));
        std::vector<bool> block(want.size(), false);
        for (Integer i = 0; i < form->ControlCount(); ++i) {
            TControl* c = form->Controls(i);
            if (!c->Visible()) continue;
            const TRect r = c->BoundsRect().Intersected({0, 0, kW, kH});
            const bool hollow = dynamic_cast<THollow*>(c) != nullptr;
            for (Integer y = r.Top; y < r.Bottom; ++y)
                for (Integer x = r.Left; x < r.Right; ++x) {
                    const size_t at = size_t(y) * kW + x;
                    if (!hollow) {
                        want[at] = static_cast<COLORREF>(c->Color());
                        block[at] = true;
                    } else if (!block[at]) {
                        want[at] = static_cast<COLORREF>(kWhite);
                    }
                }
        }
        TSnapshot s = SnapshotScreen();
        int wrong = 0;
        for (Integer y = 0; y < kH; ++y)
            for (Integer x = 0; x < kW; ++x)
                if (s.ColorAt(x, y) != want[size_t(y) * kW + x] && wrong++ < 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << s.ColorAt(x, y) << " not "
                                  << want[size_t(y) * kW + x];
        EXPECT_EQ(wrong, 0);
    };
    // The change's own repaint, then the form repainted a small piece at a
    // time, each piece through the index.
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        compare();
        for (Integer y = 0; y < kH; y += 37)
            for (Integer x = 0; x < kW; x += 53) {
                RECT piece{x, y, x + 53, y + 37};
                InvalidateRect(form->Handle(), &piece, TRUE);
                UpdateWindow(form->Handle());
            }
        SCOPED_TRACE("repainted in pieces");
        compare();
    };
    check("shown");

    auto* moved = form->Controls(10);
    moved->SetBounds(360, 250, 50, 40);
    PumpUntilIdle();
    check("a block moved to a corner of its own");

    TControl* hollow = nullptr;
    for (Integer i = 0; i < form->ControlCount() && !hollow; ++i)
        if (dynamic_cast<THollow*>(form->Controls(i))) hollow = form->Controls(i);
    ASSERT_NE(hollow, nullptr);
    hollow->SetBounds(150, 100, 60, 40);
    PumpUntilIdle();
    check("a hollow control moved over others");

    form->Controls(0)->BringToFront(); // the large block now covers most of them
    PumpUntilIdle();
    check("the large one brought to the front");
    form->Controls(form->ControlCount() - 1)->SendToBack();
    PumpUntilIdle();
    check("and sent back again");

    form->Controls(20)->SetVisible(false);
    PumpUntilIdle();
    check("one hidden");

    form->ScrollBy(57, 41);
    PumpUntilIdle();
    check("scrolled");
    form->Controls(30)->SetBounds(5, 260, 40, 30);
    PumpUntilIdle();
    check("one moved after the scroll");

    delete form->Controls(40);
    PumpUntilIdle();
    check("one freed");
    new TBlock(form, form, {280, 200, 330, 240}, kBlue);
    PumpUntilIdle();
    check("one added on top");
}

// Windowless controls between windowed ones, repainted through a clip of
// many holes (the windowed ones cut out of a repaint of several pieces):
// each one the clip meets is painted and, when opaque, kept from the
// parent's paint, whatever its place: touching a windowed one or a piece's
// edge, under a windowed one, hidden, of no size, reaching out of the
// client. The expected screen is worked out from the controls and pieces.
TEST_F(PaintAndMouse, WindowlessControlsBetweenWindowedOnesRepaintThroughAClipOfHoles) {
    constexpr Integer kW = 320, kH = 220;
    TForm* form = NewForm({0, 0, kW, kH}, kWhite, false);
    TColor paint = kGreen;
    form->OnPaint = [form, &paint](TObject*) {
        form->Canvas()->Brush()->SetColor(paint);
        form->Canvas()->FillRect(form->ClientRect());
    };
    std::vector<TRect> windowed;
    for (Integer i = 0; i < 80; ++i) {
        const Integer x = (i % 10) * 32 + 2, y = (i / 10) * 27 + 3;
        if ((i + i / 10) % 2) {
            windowed.push_back({x, y, x + 24, y + 20});
            new TPanelBox(form, form, windowed.back(), kBlue);
        } else if (i % 9 == 4) {
            new THollow(form, form, {x, y, x + 28, y + 20});
        } else {
            auto* b = new TBlock(form, form, {x, y, x + 26 + i % 3 * 3, y + 20 + i % 2 * 4},
                                 RGB(i * 3, 250 - i * 3, 40 + i % 4 * 50));
            if (i % 3 == 0) b->SetControlStyle(b->ControlStyle() + csOpaque);
            if (i % 13 == 6) b->SetVisible(false);
            if (i % 17 == 8) b->SetBounds(x, y, 0, 12);
        }
    }
    // Touching a windowed one's right edge, under one, out past the client.
    new TBlock(form, form, {windowed[0].Right, windowed[0].Top, windowed[0].Right + 6, windowed[0].Bottom}, kRed);
    auto* under = new TBlock(form, form, {windowed[3].Left + 4, windowed[3].Top + 4, windowed[3].Right - 4, windowed[3].Bottom - 4}, kRed);
    under->SetControlStyle(under->ControlStyle() + csOpaque);
    new TBlock(form, form, {kW - 10, kH - 15, kW + 30, kH + 30}, RGB(90, 20, 200));
    form->Show();
    PumpUntilIdle();

    auto expected = [&](TColor formPaint, const std::vector<TRect>& pieces, std::vector<COLORREF> before) {
        for (Integer y = 0; y < kH; ++y)
            for (Integer x = 0; x < kW; ++x) {
                auto in = [x, y](const TRect& r) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; };
                if (!pieces.empty() && std::none_of(pieces.begin(), pieces.end(), in)) continue;
                COLORREF want = static_cast<COLORREF>(formPaint);
                bool hollow = false, block = false;
                for (Integer i = 0; i < form->ControlCount(); ++i) {
                    TControl* c = form->Controls(i);
                    if (!c->Visible() || !in(c->BoundsRect())) continue;
                    if (dynamic_cast<TWinControl*>(c)) {
                        want = static_cast<COLORREF>(c->Color());
                        block = true;
                        break; // windowed ones stand above every windowless one
                    }
                    if (dynamic_cast<THollow*>(c)) hollow = true;
                    else {
                        want = static_cast<COLORREF>(c->Color());
                        block = true;
                    }
                }
                if (hollow && !block) want = static_cast<COLORREF>(kWhite);
                before[size_t(y) * kW + x] = want;
            }
        return before;
    };
    auto compare = [&](const std::vector<COLORREF>& want, const char* step) {
        TSnapshot s = SnapshotScreen();
        int wrong = 0;
        for (Integer y = 0; y < kH; ++y)
            for (Integer x = 0; x < kW; ++x)
                if (s.ColorAt(x, y) != want[size_t(y) * kW + x] && wrong++ < 3)
                    ADD_FAILURE() << step << " at " << x << "," << y << ": " << std::hex << s.ColorAt(x, y) << " not "
                                  << want[size_t(y) * kW + x];
        EXPECT_EQ(wrong, 0) << step;
    };
    std::vector<COLORREF> screen = expected(kGreen, {}, std::vector<COLORREF>(size_t(kW) * kH));
    compare(screen, "shown");

    // Pieces across rows of controls, one edge on a control's edge, one
    // piece of a single row of pixels, one off the client.
    const std::vector<std::vector<TRect>> repaints = {
        {{0, 0, kW, kH}},
        {{10, 5, 200, 60}, {150, 100, 300, 170}, {0, 200, kW, 201}},
        {{windowed[0].Right, 0, windowed[0].Right + 3, kH}, {40, 30, 41, 200}, {300, 200, 400, 300}},
        {{2, 3, 28, 23}},
    };
    for (size_t k = 0; k < repaints.size(); ++k) {
        paint = k % 2 ? kRed : RGB(250, 200, 0);
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        for (const TRect& r : repaints[k]) {
            HRGN one = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
            CombineRgn(rgn, rgn, one, RGN_OR);
            DeleteObject(one);
        }
        InvalidateRgn(form->Handle(), rgn, TRUE);
        DeleteObject(rgn);
        UpdateWindow(form->Handle());
        std::vector<TRect> pieces = repaints[k];
        screen = expected(paint, pieces, screen);
        compare(screen, ("repaint " + std::to_string(k)).c_str());
    }
}

// A windowed control that logs the paint messages it gets. Its erase paints
// the top half of its client in its erase colour, or is refused (answers 0
// and paints nothing); its paint fills the rest, or all of it after a
// refused erase.
class TErasingBox : public TCustomControl {
public:
    TErasingBox(TComponent* owner, TWinControl* parent, TRect bounds, TColor color, TColor erase, bool refuse,
                TLog* log, const char* name)
        : TCustomControl(owner), EraseColor(erase), Refuse(refuse), Log(log), Label(name) {
        SetBoundsRect(bounds);
        SetColor(color);
        SetParent(parent);
    }
    TColor EraseColor;
    bool Refuse;
    TLog* Log;
    std::string Label;

    // Its own picture at a point of its client.
    TColor Expected(Integer y) const { return !Refuse && y < Height() / 2 ? EraseColor : Color(); }

protected:
    void WndProc(TMessage& m) override {
        const char* what = m.Msg == WM_ERASEBKGND ? "erase " : m.Msg == WM_PAINT ? "paint " : m.Msg == WM_NCPAINT ? "frame " : nullptr;
        if (what) Log->push_back(what + Label);
        if (m.Msg == WM_ERASEBKGND) {
            if (!Refuse) {
                HBRUSH b = CreateSolidBrush(ColorToRGB(EraseColor));
                RECT top{0, 0, Width(), Height() / 2};
                ::kx::FillRect(reinterpret_cast<HDC>(m.WParam), &top, b);
                DeleteObject(b);
            }
            m.Result = Refuse ? 0 : 1;
            return;
        }
        TCustomControl::WndProc(m);
    }
    void Paint() override {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(Refuse ? ClientRect() : TRect{0, Height() / 2, Width(), Height()});
    }
};

// A whole-form paint, and a paint of part of it, of windowless controls that
// overlap (opaque or not, one that paints nothing), windowed children whose
// erase paints or is refused, hidden ones of each kind and controls partly
// outside the painted part: every pixel is worked out from each control's
// picture laid down back to front, and each window hears its frame, erase
// and paint in that order, the form before its children, each once.
TEST_F(PaintAndMouse, AWholeFormPaintShowsEveryControlsPictureInOrder) {
    constexpr Integer kW = 220, kH = 160;
    TLog log;
    TForm* form = NewForm({0, 0, kW, kH}, kWhite, false);
    TColor formPaint = kGreen;
    form->OnPaint = [form, &formPaint](TObject*) {
        form->Canvas()->Brush()->SetColor(formPaint);
        form->Canvas()->FillRect(form->ClientRect());
    };
    const TWndMethod formProc = form->WindowProc;
    form->WindowProc = [&log, formProc](TMessage& m) {
        if (m.Msg == WM_ERASEBKGND) log.push_back("erase form");
        if (m.Msg == WM_PAINT) log.push_back("paint form");
        if (m.Msg == WM_NCPAINT) log.push_back("frame form");
        formProc(m);
    };
    auto* under = new TBlock(form, form, {10, 10, 70, 60}, RGB(200, 0, 0));
    auto* over = new TBlock(form, form, {40, 30, 100, 80}, RGB(0, 0, 200)); // over a corner of the first
    over->SetControlStyle(over->ControlStyle() + csOpaque);
    auto* hollow = new THollow(form, form, {60, 50, 130, 110});             // over the second, paints nothing
    auto* atop = new TBlock(form, form, {120, 100, 150, 130}, RGB(0, 200, 200));
    auto* hiddenBlock = new TBlock(form, form, {0, 0, 220, 160}, RGB(90, 90, 90));
    hiddenBlock->SetVisible(false);
    auto* erasing = new TErasingBox(form, form, {90, 20, 150, 60}, RGB(200, 200, 0), RGB(200, 0, 200), false, &log, "e");
    auto* refusing = new TErasingBox(form, form, {20, 90, 80, 140}, RGB(0, 100, 0), RGB(0, 0, 0), true, &log, "r");
    auto* hiddenBox = new TErasingBox(form, form, {0, 0, 220, 160}, RGB(50, 50, 50), RGB(60, 60, 60), false, &log, "h");
    hiddenBox->SetVisible(false);
    // A windowed child over the windowless ones, partly outside the form.
    auto* edge = new TErasingBox(form, form, {180, 70, 260, 120}, RGB(100, 0, 100), RGB(0, 100, 100), false, &log, "x");
    form->Show();
    PumpUntilIdle();

    // The expected picture, back to front: the form's erase, its paint
    // around the opaque windowless controls, each windowless control, then
    // the windowed ones.
    auto picture = [&]() {
        std::vector<COLORREF> want(size_t(kW) * kH, static_cast<COLORREF>(formPaint));
        std::vector<bool> painted(want.size(), false);
        for (Integer i = 0; i < form->ControlCount(); ++i) {
            TControl* c = form->Controls(i);
            if (!c->Visible()) continue;
            const TRect r = c->BoundsRect().Intersected({0, 0, kW, kH});
            auto* box = dynamic_cast<TErasingBox*>(c);
            const bool isHollow = c == hollow;
            for (Integer y = r.Top; y < r.Bottom; ++y)
                for (Integer x = r.Left; x < r.Right; ++x) {
                    const size_t at = size_t(y) * kW + x;
                    if (box) want[at] = static_cast<COLORREF>(box->Expected(y - c->Top()));
                    else if (!isHollow) want[at] = static_cast<COLORREF>(c->Color());
                    else if (!painted[at]) want[at] = static_cast<COLORREF>(kWhite);
                    if (!isHollow) painted[at] = true;
                }
        }
        return want;
    };
    auto compare = [&](const std::vector<COLORREF>& want) {
        TSnapshot s = SnapshotScreen();
        int wrong = 0;
        for (Integer y = 0; y < kH; ++y)
            for (Integer x = 0; x < kW; ++x)
                if (s.ColorAt(x, y) != want[size_t(y) * kW + x] && wrong++ < 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << s.ColorAt(x, y) << " not "
                                  << want[size_t(y) * kW + x];
        EXPECT_EQ(wrong, 0);
    };
    {
        SCOPED_TRACE("shown");
        compare(picture());
    }

    // Each window's messages of one paint, in the order they came.
    auto of = [&log](const std::string& name) {
        std::vector<std::string> r;
        for (const std::string& l : log)
            if (l.size() > name.size() && l.compare(l.size() - name.size(), name.size(), name) == 0 &&
                l[l.size() - name.size() - 1] == ' ')
                r.push_back(l.substr(0, l.size() - name.size() - 1));
        return r;
    };
    auto at = [&log](const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    {
        SCOPED_TRACE("the whole form");
        log.clear();
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // The children have no frame: their parts of the area stop at their clients.
        EXPECT_EQ(of("form"), (std::vector<std::string>{"frame", "erase", "paint"}));
        for (const char* k : {"e", "r", "x"}) {
            SCOPED_TRACE(k);
            EXPECT_EQ(of(k), (std::vector<std::string>{"erase", "paint"}));
            EXPECT_LT(at("paint form"), at(std::string("erase ") + k)) << "the parent is done first";
        }
        EXPECT_TRUE(of("h").empty()) << "a hidden window hears nothing";
        compare(picture());
    }

    // A part across every kind of control, painted with new colours: inside
    // it the new picture, outside it the old one.
    const std::vector<COLORREF> before = picture();
    formPaint = RGB(255, 128, 0);
    under->SetColor(RGB(128, 0, 0));
    over->SetColor(RGB(0, 0, 128));
    atop->SetColor(RGB(0, 128, 128));
    erasing->SetColor(RGB(128, 128, 0));
    erasing->EraseColor = RGB(128, 0, 128);
    refusing->SetColor(RGB(0, 60, 0));
    edge->SetColor(RGB(60, 0, 60));
    edge->EraseColor = RGB(0, 60, 60);
    // The colour changes asked for repaints of their own: done with first.
    ValidateRect(form->Handle(), nullptr);
    for (TWinControl* w : std::vector<TWinControl*>{erasing, refusing, edge}) ValidateRect(w->Handle(), nullptr);
    ASSERT_FALSE(GetUpdateRect(form->Handle(), nullptr, FALSE));
    const TRect part{50, 30, 190, 100};
    log.clear();
    RedrawWindow(form->Handle(), &part, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::vector<COLORREF> want = picture();
    for (Integer y = 0; y < kH; ++y)
        for (Integer x = 0; x < kW; ++x)
            if (!PtInRect(part, {x, y})) want[size_t(y) * kW + x] = before[size_t(y) * kW + x];
    {
        SCOPED_TRACE("a part");
        compare(want);
        const std::vector<std::string> inside{"erase", "paint"};
        EXPECT_EQ(of("form"), inside);
        EXPECT_EQ(of("e"), inside);
        EXPECT_EQ(of("r"), inside);
        EXPECT_EQ(of("x"), inside);
        EXPECT_TRUE(of("h").empty());
    }
}

// What a paint learns of its controls before the form's own paint runs no
// longer holds when that paint moves them: a windowless control moved into
// the painted area, or one uncovered by a windowed child moved away, is
// still painted by the same paint.
TEST_F(PaintAndMouse, ControlsMovedByTheFormsOwnPaintArePaintedWhereTheyNowAre) {
    struct Case {
        const char* Name;
        bool MoveWindowed; // else the windowless one moves
    };
    const Case cases[] = {{"a windowless control moves into the area", false},
                          {"a windowed child uncovers a windowless control", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm({0, 0, 200, 100}, kWhite, false);
        auto* moving = new TBlock(form, form, {45, 20, 75, 60}, kRed);
        new TBlock(form, form, {90, 20, 110, 60}, kBlue); // under the windowed child
        auto* cover = new TPanelBox(form, form, {85, 10, 115, 70}, kGreen);
        form->Show();
        PumpUntilIdle();
        bool armed = true;
        form->OnPaint = [&](TObject*) {
            form->Canvas()->Brush()->SetColor(kWhite);
            form->Canvas()->FillRect(form->ClientRect());
            if (!armed) return;
            armed = false;
            if (c.MoveWindowed) cover->SetBounds(150, 10, 30, 60);
            else moving->SetBounds(5, 20, 30, 40);
        };
        // Two strips: the moving control lies between them, inside their
        // box but outside the area, as the covered one lies under the child.
        ValidateRect(form->Handle(), nullptr);
        RECT left{0, 0, 40, 100}, right{80, 0, 120, 100};
        InvalidateRect(form->Handle(), &left, TRUE);
        InvalidateRect(form->Handle(), &right, TRUE);
        UpdateWindow(form->Handle());
        TSnapshot s = SnapshotScreen();
        if (c.MoveWindowed) {
            for (const TPoint p : {TPoint{90, 20}, TPoint{100, 40}, TPoint{109, 59}})
                EXPECT_EQ(s.ColorAt(p.X, p.Y), static_cast<COLORREF>(kBlue)) << p.X << "," << p.Y;
        } else {
            for (const TPoint p : {TPoint{5, 20}, TPoint{20, 40}, TPoint{34, 59}})
                EXPECT_EQ(s.ColorAt(p.X, p.Y), static_cast<COLORREF>(kRed)) << p.X << "," << p.Y;
        }
        EXPECT_EQ(s.ColorAt(2, 5), static_cast<COLORREF>(kWhite));
        delete form;
        PumpUntilIdle();
    }
}

TEST_F(PaintAndMouse, PaintToDrawsTheControlTreeIntoAnotherDC) {
    TForm* form = NewForm({0, 0, 100, 80}, kWhite);
    new TBlock(form, form, {10, 10, 30, 30}, kRed);
    new TPanelBox(form, form, {50, 40, 70, 60}, kBlue);
    PumpUntilIdle();

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 120;
    bi.bmiHeader.biHeight = -100;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bmp, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    form->PaintTo(dc, 5, 7);
    auto px = [&](int x, int y) { return static_cast<uint32_t*>(bits)[y * 120 + x] & 0xFFFFFF; };
    EXPECT_EQ(px(5 + 10, 7 + 10), 0xFF0000u);
    EXPECT_EQ(px(5 + 50, 7 + 40), 0x0000FFu);
    EXPECT_EQ(px(5 + 0, 7 + 0), 0xFFFFFFu);
    EXPECT_EQ(px(5 + 99, 7 + 79), 0xFFFFFFu);
    EXPECT_EQ(px(5 + 100, 7 + 79), 0u); // outside the form
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
}

class TClickBlock : public TBlock {
public:
    using TBlock::TBlock;
    std::vector<TPoint> Downs;
    int Clicks = 0;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
        Downs.push_back({X, Y});
        TBlock::MouseDown(Button, Shift, X, Y);
    }
};

TEST_F(PaintAndMouse, WindowlessChildrenTakeClicksFromTheirParent) {
    TForm* form = NewForm({100, 100, 300, 250});
    auto* block = new TClickBlock(form, form, {20, 30, 70, 60}, kRed);
    int blockClicks = 0, formClicks = 0;
    block->OnClick = [&](TObject*) { ++blockClicks; };
    form->OnClick = [&](TObject*) { ++formClicks; };

    Click(100 + 25, 100 + 35);
    EXPECT_EQ(blockClicks, 1);
    EXPECT_EQ(formClicks, 0);
    ASSERT_EQ(block->Downs.size(), 1u);
    EXPECT_EQ(block->Downs[0], TPoint(5, 5));

    Click(100 + 150, 100 + 100);
    EXPECT_EQ(blockClicks, 1);
    EXPECT_EQ(formClicks, 1);

    // Pressed on the control, released elsewhere: captured, but no click.
    Move(100 + 30, 100 + 40);
    Press();
    EXPECT_TRUE(block->MouseCapture());
    Move(100 + 150, 100 + 100);
    Release();
    EXPECT_FALSE(block->MouseCapture());
    EXPECT_EQ(blockClicks, 1);
    EXPECT_EQ(formClicks, 1);

    // A disabled windowless control lets the parent have the click.
    block->SetEnabled(false);
    Click(100 + 25, 100 + 35);
    EXPECT_EQ(blockClicks, 1);
    EXPECT_EQ(formClicks, 2);
}

TEST_F(PaintAndMouse, MouseEnterAndLeaveForBothKinds) {
    TLog log;
    TForm* form = NewForm({100, 100, 300, 250});
    new TBlock(form, form, {10, 10, 50, 50}, kRed, &log, "graphic");
    new TPanelBox(form, form, {100, 10, 150, 60}, kBlue, &log, "windowed");
    Move(5, 5);
    log.clear();

    Move(100 + 20, 100 + 20);
    Move(100 + 25, 100 + 25);
    Move(100 + 120, 100 + 30);
    Move(100 + 80, 100 + 100);
    Move(100 + 30, 100 + 30);
    Move(20, 20);
    const TLog expected = {"enter graphic", "leave graphic", "enter windowed", "leave windowed",
                           "enter graphic", "leave graphic"};
    EXPECT_EQ(log, expected);

    // A control hidden under the pointer has been left.
    log.clear();
    Move(100 + 20, 100 + 20);
    form->Controls(0)->Hide();
    EXPECT_EQ(log, (TLog{"enter graphic", "leave graphic"}));
}

class TParentLog : public TPanelBox {
    KX_MESSAGE_MAP(TParentLog, TPanelBox)
    using TPanelBox::TPanelBox;
    std::vector<std::pair<UINT, LPARAM>> Heard;

protected:
    void CMMouse(TMessage& Message) {
        Heard.emplace_back(Message.Msg, Message.LParam);
        InheritedMessage<TParentLog>(Message);
    }
};

KX_BEGIN_MESSAGE_MAP(TParentLog)
KX_MESSAGE(CM_MOUSEENTER, CMMouse)
KX_MESSAGE(CM_MOUSELEAVE, CMMouse)
KX_END_MESSAGE_MAP

TEST_F(PaintAndMouse, ParentsHearTheirChildrensEnterAndLeaveWithTheChildNamed) {
    TForm* form = NewForm({0, 0, 200, 200});
    auto* panel = new TParentLog(form, form, {10, 10, 150, 150}, RGB(1, 1, 1));
    auto* block = new TBlock(form, panel, {10, 10, 40, 40}, RGB(2, 2, 2));
    Move(5, 5);
    Move(10 + 60, 10 + 60);
    Move(10 + 20, 10 + 20);
    Move(10 + 60, 10 + 60);
    const std::vector<std::pair<UINT, LPARAM>> expected = {
        {CM_MOUSEENTER, 0},
        {CM_MOUSELEAVE, 0},
        {CM_MOUSEENTER, reinterpret_cast<LPARAM>(block)},
        {CM_MOUSELEAVE, reinterpret_cast<LPARAM>(block)},
        {CM_MOUSEENTER, 0},
    };
    EXPECT_EQ(panel->Heard, expected);
}

TEST_F(PaintAndMouse, BadDeviceContextsInMessagesAreRefusedQuietly) {
    TForm* form = NewForm({0, 0, 200, 200}, RGB(255, 255, 255));
    auto* box = new TPanelBox(form, form, {10, 10, 60, 60}, RGB(0, 0, 255));
    new TBlock(form, box, {5, 5, 20, 20}, RGB(255, 0, 0));
    PumpUntilIdle();
    const WPARAM bogus[] = {0x12345678u, 0xFFFFFFF0u, 1u};
    for (WPARAM dc : bogus) {
        SendMessage(box->Handle(), WM_PAINT, dc, 0);
        SendMessage(box->Handle(), WM_ERASEBKGND, dc, 0);
        SendMessage(box->Handle(), WM_PRINTCLIENT, dc, PRF_CLIENT | PRF_ERASEBKGND);
        SendMessage(box->Handle(), CN_CTLCOLORBTN, dc, 0);
        box->PaintTo(reinterpret_cast<HDC>(dc), 0, 0);
    }
    SendMessage(form->Handle(), WM_NOTIFY, 0, 0);
    SendMessage(form->Handle(), WM_GETMINMAXINFO, 0, 0);
    // Still painting normally.
    box->Invalidate();
    PumpUntilIdle();
    EXPECT_EQ(SnapshotScreen().ColorAt(10 + 30, 10 + 30), static_cast<COLORREF>(RGB(0, 0, 255)));
    EXPECT_EQ(SnapshotScreen().ColorAt(10 + 10, 10 + 10), static_cast<COLORREF>(RGB(255, 0, 0)));
}

// Message dispatch by number, an inherited chain, and WindowProc surviving
// a new window.
constexpr UINT WM_PROBE = WM_USER + 7;

class TBaseProbe : public TCustomControl {
    KX_MESSAGE_MAP(TBaseProbe, TCustomControl)
    using TCustomControl::TCustomControl;
    TLog Log;
    void Recreate() { RecreateWnd(); }

protected:
    void WMProbe(TMessage& Message) {
        Log.push_back("base " + std::to_string(Message.WParam));
        Message.Result = 10;
    }
    void DefaultHandler(TMessage& Message) override {
        if (Message.Msg == WM_PROBE + 1) Log.push_back("default");
        TCustomControl::DefaultHandler(Message);
    }
};

class TDerivedProbe : public TBaseProbe {
    KX_MESSAGE_MAP(TDerivedProbe, TBaseProbe)
    using TBaseProbe::TBaseProbe;

protected:
    void WMProbe(TMessage& Message) {
        Log.push_back("derived");
        InheritedMessage<TDerivedProbe>(Message);
        Message.Result += 1;
    }
    void WMProbe1(TMessage& Message) {
        Log.push_back("derived 1");
        InheritedMessage<TDerivedProbe>(Message);
    }
    void WMLButtonDown(TWMMouse& Message) {
        Log.push_back("down at " + std::to_string(Message.XPos()) + "," + std::to_string(Message.YPos()));
        InheritedMessage<TDerivedProbe>(Message);
    }
};

KX_BEGIN_MESSAGE_MAP(TBaseProbe)
KX_MESSAGE(WM_PROBE, WMProbe)
KX_END_MESSAGE_MAP

KX_BEGIN_MESSAGE_MAP(TDerivedProbe)
KX_MESSAGE(WM_PROBE, WMProbe)
KX_MESSAGE(WM_PROBE + 1, WMProbe1)
KX_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
KX_END_MESSAGE_MAP

TEST_F(PaintAndMouse, HandlersByNumberChainToAncestorsThenDefaultHandler) {
    TForm* form = NewForm({0, 0, 200, 200});
    auto* probe = new TDerivedProbe(form);
    probe->SetBoundsRect({10, 10, 60, 60});
    probe->SetParent(form);
    PumpUntilIdle();

    EXPECT_EQ(probe->Perform(WM_PROBE, 3, 0), 11);
    EXPECT_EQ(probe->Perform(WM_PROBE + 1, 0, 0), 0);
    EXPECT_EQ(probe->Log, (TLog{"derived", "base 3", "derived 1", "default"}));

    // Sent through the window: same dispatch.
    probe->Log.clear();
    EXPECT_EQ(SendMessage(probe->Handle(), WM_PROBE, 4, 0), 11);

    // A replaced WindowProc sees everything first and stays across a new window.
    int seen = 0;
    TWndMethod old = probe->WindowProc;
    probe->WindowProc = [&, old](TMessage& m) {
        if (m.Msg == WM_PROBE) ++seen;
        old(m);
    };
    HWND first = probe->Handle();
    probe->Recreate();
    PumpUntilIdle();
    EXPECT_NE(probe->Handle(), first);
    EXPECT_FALSE(IsWindow(first));
    SendMessage(probe->Handle(), WM_PROBE, 5, 0);
    EXPECT_EQ(seen, 1);

    probe->Log.clear();
    Click(10 + 7, 10 + 8);
    EXPECT_EQ(probe->Log, (TLog{"down at 7,8"}));
    probe->WindowProc = old;
}

} // namespace
} // namespace kx::test
