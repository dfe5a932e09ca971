/*
 * Checks how a skinned control without a window, and its windowed twin, size and paint themselves
 * from a skin record. The fixture puts a plain coloured form and a skin on the screen, and the
 * tests add records to that skin before creating the controls that name them. Results are read
 * back from screen snapshots and compared with the coded picture, whose pixels tell their own
 * position. Because painting runs through the message queue, each change has to be followed by
 * pumping until idle before a snapshot means anything.
 */
#include <cmath>

#include "SkinTestSupport.h"

namespace kx::test {
namespace {

// The form's corner on the screen and the control's corner in the form. Control pixel (0, 0) is
// therefore screen pixel (52, 38).
constexpr Integer kFormX = 40, kFormY = 30;
constexpr Integer kCtlX = 12, kCtlY = 8;
constexpr TColor kFormColor = RGB(30, 160, 220);

// A 14 x 12 part of the picture starting at (2, 1), with points counted from that corner. The
// borders are 3 left, 2 top, 14 - 10 = 4 right and 12 - 9 = 3 bottom, which leaves a 7 x 7 middle.
const TNinePart kNine{Rect(2, 1, 16, 13), Point(3, 2), Point(10, 2), Point(3, 9), Point(10, 9), Rect(3, 2, 10, 9)};
// All four corner points are zero, so there are no borders to stretch between and the control must
// take the rectangle's own size: 13 - 4 = 9 by 10 - 3 = 7.
const TNinePart kFixed{Rect(4, 3, 13, 10), Point(0, 0), Point(0, 0), Point(0, 0), Point(0, 0), Rect(1, 1, 8, 6)};

class TGraphicProbe : public TkxGraphicSkinCustomControl {
public:
    using TkxGraphicSkinCustomControl::TkxGraphicSkinCustomControl;
    // Only differences of this counter mean anything, since creating and showing the control
    // already paints it.
    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        TkxGraphicSkinCustomControl::Paint();
    }
};

class TWindowedProbe : public TkxSkinCustomControl {
public:
    using TkxSkinCustomControl::TkxSkinCustomControl;
};

class GraphicSkinControl : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* Skin = nullptr;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFormX, kFormY, 160, 120), kFormColor);
        Skin = NewSkin(Form);
    }
    // Creates a control owned by the form, with the record name set before the skin is attached.
    // It returns after the first painting, so a snapshot can follow at once.
    template <class C>
    C* NewControl(const String& name, Integer w, Integer h) {
        auto* c = new C(Form);
        c->SetBounds(kCtlX, kCtlY, w, h);
        c->SetSkinDataName(name);
        c->SetParent(Form);
        c->SetSkinData(Skin);
        PumpUntilIdle();
        return c;
    }
    static COLORREF ScreenAt(const TSnapshot& s, Integer x, Integer y) {
        return s.ColorAt(kFormX + kCtlX + x, kFormY + kCtlY + y);
    }
};

// The 7 x 7 middle of the nine-part skin stretched to twice its size, the
// borders tiled: each middle pixel covers two by two image pixels.
template <class C>
void ExpectStretchedMiddle(GraphicSkinControl& f, C* ctl) {
    (void)f;
    TSnapshot s = SnapshotScreen();
    int bad = 0;
    // The control is 21 x 19. Less the borders that leaves a middle of 14 x 14, exactly twice the
    // record's 7 x 7.
    for (Integer y = 0; y < 19; ++y)
        for (Integer x = 0; x < 21; ++x) {
            // Maps a control coordinate to one in the record: the leading border is copied, the
            // trailing border is counted from the far end, and the stretch between repeats every 7
            // pixels. Across the width, 10 gives 3 + 7 % 7 = 3 and 20 gives 3 + 7 + 3 = 13.
            auto along = [](Integer p, Integer size, Integer lead, Integer trail) {
                if (p < lead) return p;
                if (p >= size - trail) return lead + 7 + (p - (size - trail));
                return lead + (p - lead) % 7;
            };
            Integer sx = along(x, 21, 3, 4), sy = along(y, 19, 2, 3);
            // The middle is stretched instead of tiled, so it replaces the mapping above. For x =
            // 16 the source is 3 + 13 / 2 = 9, the last middle column.
            if (x >= 3 && x < 17 && y >= 2 && y < 16) {
                sx = 3 + (x - 3) / 2;
                sy = 2 + (y - 2) / 2;
            }
            const COLORREF want = CodedPixel(2 + sx, 1 + sy);
            const COLORREF got = s.ColorAt(kFormX + kCtlX + x, kFormY + kCtlY + y);
            // Only the first four wrong pixels are printed, while the count runs on for the final
            // check.
            if (got != want && ++bad < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << " not " << want;
        }
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(ctl->ResizeMode, 1);
}

TEST_F(GraphicSkinControl, AStretchedMiddleFillsByStretchTypeInBothTwins) {
    // The returned record is changed before any control uses it, so both twins are first painted
    // with the stretched middle.
    auto* r = AddRecord(Skin, "nine", kNine);
    r->StretchEffect = true;
    r->StretchType = kxstFull;
    {
        SCOPED_TRACE("windowless");
        auto* g = NewControl<TGraphicProbe>("nine", 21, 19);
        ExpectStretchedMiddle(*this, g);
        // The first twin has to be gone and the form repainted, because the second one is placed
        // on the same spot.
        delete g;
        PumpUntilIdle();
    }
    {
        SCOPED_TRACE("windowed");
        auto* w = NewControl<TWindowedProbe>("nine", 21, 19);
        ExpectStretchedMiddle(*this, w);
        delete w;
    }
}

TEST_F(GraphicSkinControl, SizeRulesAndBuiltInLook) {
    AddRecord(Skin, "fixed", kFixed);
    auto* g = NewControl<TGraphicProbe>("fixed", 30, 30);
    // The control was asked for 30 x 30, but a record without stretchable parts imposes its own
    // size.
    EXPECT_EQ(g->ResizeMode, 0);
    EXPECT_EQ(g->Width(), 9);
    EXPECT_EQ(g->Height(), 7);
    TSnapshot s = SnapshotScreen();
    EXPECT_EQ(ScreenAt(s, 0, 0), CodedPixel(4, 3));
    // The last pixel, (8, 6), comes from (4 + 8, 3 + 6) of the picture. One pixel further right
    // the form must show.
    EXPECT_EQ(ScreenAt(s, 8, 6), CodedPixel(12, 9));
    EXPECT_EQ(ScreenAt(s, 9, 6), static_cast<COLORREF>(kFormColor));

    // The name changes the look at the next repaint, with no other call.
    g->SetSkinDataName("missing");
    g->SetDefaultWidth(25);
    g->Repaint();
    PumpUntilIdle();
    // The repaint alone has already dropped the old record. The new width is checked only after
    // the skin change below, and the height stays at 7.
    EXPECT_EQ(g->SkinIndex(), -1);
    g->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(g->Width(), 25);
    EXPECT_EQ(g->Height(), 7);
    s = SnapshotScreen();
    // Column 20 lies outside the old width of 9, so this also proves that the widened area was
    // painted.
    EXPECT_EQ(ScreenAt(s, 20, 3), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ScreenAt(s, 0, 0), GetSysColor(COLOR_BTNFACE));
}

TEST_F(GraphicSkinControl, AlphaBlendMixesWithTheParentSurface) {
    const COLORREF own = GetSysColor(COLOR_BTNFACE);
    // The two ends and a value between them: 0 shows only the form, 255 only the control.
    for (int v : {0, 255, 150}) {
        SCOPED_TRACE(v);
        auto* g = new TGraphicProbe(Form);
        g->SetBounds(kCtlX, kCtlY, 16, 9);
        g->SetParent(Form);
        g->SetAlphaBlendValue(static_cast<Byte>(v));
        g->SetAlphaBlend(true);
        PumpUntilIdle();
        const double kf = 1.0 - v / 255.0;
        // The parent's share is kf. At 150 it is 105 / 255, so an own value of 240 over the form's
        // red of 30 gives 153.5..., rounded to 154.
        auto mix = [&](int a, int b) { return int(std::nearbyint((1 - kf) * a + kf * b)); };
        const COLORREF want = RGB(mix(GetRValue(own), GetRValue(kFormColor)), mix(GetGValue(own), GetGValue(kFormColor)),
                                  mix(GetBValue(own), GetBValue(kFormColor)));
        TSnapshot s = SnapshotScreen();
        EXPECT_EQ(ScreenAt(s, 0, 0), want);
        EXPECT_EQ(ScreenAt(s, 15, 8), want);
        delete g;
        PumpUntilIdle();
    }
}

TEST_F(GraphicSkinControl, OnlyAnAlphaBlendedOneRepaintsOnTheBackgroundNotice) {
    for (bool blended : {true, false}) {
        SCOPED_TRACE(blended);
        auto* g = new TGraphicProbe(Form);
        g->SetBounds(kCtlX, kCtlY, 16, 9);
        g->SetParent(Form);
        g->SetAlphaBlend(blended);
        PumpUntilIdle();
        // The baseline is taken after the first painting has settled, so that only paints caused
        // by the notice are counted.
        const int before = g->Paints;
        g->Perform(WM_CHECKPARENTBG, 0, 0);
        PumpUntilIdle();
        // Tests for growth and not for an exact number, as one notice may lead to more than one
        // paint.
        EXPECT_EQ(g->Paints > before, blended);
        delete g;
        PumpUntilIdle();
    }
}

TEST_F(GraphicSkinControl, FreeingTheSkinOrWalkingItLeavesTheControlUnskinned) {
    AddRecord(Skin, "fixed", kFixed);
    auto* g = NewControl<TGraphicProbe>("fixed", 9, 7);
    EXPECT_EQ(g->SkinIndex(), 0);
    // This call drops the record index, and the change call after it looks the record up again by
    // name.
    g->BeforeChangeSkinData();
    EXPECT_EQ(g->SkinIndex(), -1);
    g->ChangeSkinData();
    EXPECT_EQ(g->SkinIndex(), 0);
    delete Skin;
    // The fixture's pointer is cleared because the object it named has just been freed.
    Skin = nullptr;
    EXPECT_EQ(g->SkinData(), nullptr);
    g->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(g->SkinIndex(), -1);
    EXPECT_EQ(ScreenAt(SnapshotScreen(), 2, 2), GetSysColor(COLOR_BTNFACE));
}

} // namespace
} // namespace kx::test
