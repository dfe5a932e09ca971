// The windowed and windowless skinned-control twins, held to the same rules
// by one typed suite: what a control takes from its record, how it sizes
// and paints itself by the resize mode, its built-in look, alpha blending
// and re-skinning. What only the windowed twin has (region, erase, the
// notice to children, the forced background) is in SkinControlTest.cpp.
#include <cmath>
#include <type_traits>

#include "SkinTestSupport.h"

namespace kx::test {
namespace {

using namespace stage;

// 14 x 8 of the coded picture, stretched along x only: a left border of 3, a middle of 10 - 3 = 7
// and a right border of 14 - 10 = 4. The zero lower points are what marks the height as fixed.
const TNinePart kHorz{Rect(2, 1, 16, 9), Point(3, 0), Point(10, 0), Point(0, 0), Point(0, 0), Rect(3, 0, 10, 8)};
// The same split turned upright, 14 x 12: a top border of 2, a middle of 7 and a bottom border of
// 12 - 9 = 3. The upper right point is zero, so the width is fixed.
const TNinePart kVert{Rect(2, 1, 16, 13), Point(0, 2), Point(0, 0), Point(0, 9), Point(0, 0), Rect(0, 2, 14, 9)};
// Left equals Right, so the skin rectangle has no width although the corner points are a full
// nine-part set. It shows that the empty rectangle decides, not the points.
const TNinePart kEmpty{Rect(4, 3, 4, 10), Point(3, 2), Point(10, 2), Point(3, 9), Point(10, 9), Rect(3, 2, 10, 9)};

// Either twin, counting its paints.
template <class Base>
class TTwinProbe : public Base {
public:
    using Base::Base;
    int Paints = 0;
    // Whether each paint's image was made from scratch or kept from before
    // (the image and its size), and what the canvas held when it came.
    std::vector<TBitmap*> Images;
    // Filled together with Images, one entry a call, so the same index means the same paint in all
    // three vectors.
    std::vector<TColor> BrushAtStart;
    std::vector<String> FontAtStart;

protected:
    void Paint() override {
        ++Paints;
        Base::Paint();
    }
    // Records the canvas before the base class draws and spoils it afterwards. The order matters:
    // spoiled first, or recorded last, the values would tell nothing about the state in which the
    // image arrived.
    void CreateControlDefaultImage(TBitmap* B) override {
        // The pointer is only noted, not owned. An earlier entry may be compared, but only the
        // latest one may be followed, since a change of size can replace the image.
        Images.push_back(B);
        BrushAtStart.push_back(B->Canvas()->Brush()->Color());
        FontAtStart.push_back(B->Canvas()->Font()->Name());
        Base::CreateControlDefaultImage(B);
        // Leaves the canvas as no new one is.
        B->Canvas()->Brush()->SetColor(clRed);
        B->Canvas()->Font()->SetName("Courier");
    }
};
using TWindowedTwin = TTwinProbe<TkxSkinCustomControl>;
using TWindowlessTwin = TTwinProbe<TkxGraphicSkinCustomControl>;

// Used with if constexpr, so that what a test asks of the windowed twin alone, such as MaskPicture
// or Handle(), is not even instantiated for the windowless one.
template <class C>
constexpr bool kWindowed = std::is_base_of_v<TWinControl, C>;

// The fixture's base depends on C, so the tests have to reach Form, Skin and NewControl through
// this->.
template <class C>
class SkinTwins : public StagedControlFixture<C> {};

// Google Test calls GetName for each type, and the suites are then listed as SkinTwins/Windowed
// and SkinTwins/Windowless instead of by a bare number.
struct TwinNames {
    template <class C>
    static std::string GetName(int) {
        return kWindowed<C> ? "Windowed" : "Windowless";
    }
};
using TTwins = ::testing::Types<TWindowedTwin, TWindowlessTwin>;
TYPED_TEST_SUITE(SkinTwins, TTwins, TwinNames);

// The mode follows from which points are set, and the mode decides which asked dimension is kept.
// Of 37 x 29, the horizontal skin keeps the width and forces its height of 8, the vertical one
// forces its width of 14, and the fixed one forces both. With the empty rectangle the mode is -1
// and no size is forced.
TYPED_TEST(SkinTwins, ResizeModeFollowsTheRecordPoints) {
    struct Case {
        const char* Name;
        TNinePart Geometry;
        Integer Mode;
        Integer AskW, AskH, GotW, GotH;
    } cases[] = {
        {"nine", kNine, 1, 37, 29, 37, 29},
        {"horz", kHorz, 2, 37, 29, 37, 8},
        {"vert", kVert, 3, 37, 29, 14, 29},
        {"fixed", kFixed, 0, 37, 29, 9, 7},
        {"empty", kEmpty, -1, 37, 29, 37, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AddRecord(this->Skin, c.Name, c.Geometry);
        auto* ctl = this->NewControl(c.Name, 20, 20);
        // Sized again after the skin is in use, so the control itself has to correct the asked
        // size, whatever it did at creation.
        ctl->SetBounds(kCtlX, kCtlY, c.AskW, c.AskH);
        EXPECT_EQ(ctl->ResizeMode, c.Mode);
        EXPECT_EQ(ctl->Width(), c.GotW);
        EXPECT_EQ(ctl->Height(), c.GotH);
        delete ctl;
    }
}

// The skin is 14 x 12, so 30 x 25 is a growth of 16 and 13. Points on the right move by 16 (10 +
// 16 = 26), points at the bottom by 13 (9 + 13 = 22), and the left and top ones stay. The client
// rectangle moves its far edges alike, which leaves a client width of 26 - 3 = 23.
TYPED_TEST(SkinTwins, CalcSizeMovesThePointsAndClientRectByTheGrowth) {
    AddRecord(this->Skin, "nine", kNine);
    auto* ctl = this->NewControl("nine", 14, 12);
    Integer w = 30, h = 25;
    ctl->CalcSize(w, h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 25);
    EXPECT_EQ(ctl->NewLTPoint, Point(3, 2));
    EXPECT_EQ(ctl->NewRTPoint, Point(26, 2));
    EXPECT_EQ(ctl->NewLBPoint, Point(3, 22));
    EXPECT_EQ(ctl->NewRBPoint, Point(26, 22));
    EXPECT_EQ(ctl->NewClRect, Rect(3, 2, 26, 22));
    EXPECT_EQ(ctl->RealClientWidth(), 23);
    EXPECT_EQ(ctl->RealClientTop(), 2);
}

// The sizes cover the skin's own size, middles that are whole tiles and middles cut within a tile.
// At 21 wide the middle is 21 - 3 - 4 = 14, two tiles of 7; at 30 it is 23, three tiles and 2
// pixels of a fourth.
TYPED_TEST(SkinTwins, EachResizeModePaintsTheSkinPixelsAtSeveralSizes) {
    struct Case {
        const char* Name;
        TNinePart Geometry;
        Integer W, H;
    } cases[] = {
        {"nine", kNine, 14, 12}, {"nine", kNine, 30, 25}, {"nine", kNine, 21, 19}, {"nine", kNine, 16, 40},
        {"horz", kHorz, 14, 8},  {"horz", kHorz, 33, 8},  {"horz", kHorz, 21, 8},
        {"vert", kVert, 14, 12}, {"vert", kVert, 14, 31}, {"vert", kVert, 14, 19},
        {"fixed", kFixed, 9, 7},
    };
    AddRecord(this->Skin, "nine", kNine);
    AddRecord(this->Skin, "horz", kHorz);
    AddRecord(this->Skin, "vert", kVert);
    AddRecord(this->Skin, "fixed", kFixed);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.W) + "x" + std::to_string(c.H));
        auto* ctl = this->NewControl(c.Name, c.W, c.H);
        // A wrong size would make every pixel comparison below meaningless, so it ends the test
        // here.
        ASSERT_EQ(ctl->Width(), c.W);
        ASSERT_EQ(ctl->Height(), c.H);
        TSnapshot s = SnapshotScreen();
        const TNinePart& g = c.Geometry;
        const Integer sw = RectWidth(g.SkinRect), sh = RectHeight(g.SkinRect);
        // A zero point means that the axis is not tiled and the position is used as it is. For the
        // horizontal skin RT.X is 10, so trail is 14 - 10 = 4 and midX is 7. Its LB.Y is 0, so
        // bottom becomes 8 - 8 = 0 and the values for y go unused.
        const bool tileX = g.RT.X != 0, tileY = g.LB.Y != 0;
        const Integer lead = g.LT.X, trail = sw - (g.RT.X ? g.RT.X : sw), midX = sw - lead - trail;
        const Integer top = g.LT.Y, bottom = sh - (g.LB.Y ? g.LB.Y : sh), midY = sh - top - bottom;
        int bad = 0;
        for (Integer y = 0; y < c.H; ++y)
            for (Integer x = 0; x < c.W; ++x) {
                const Integer sx = tileX ? SourceAlong(x, c.W, lead, midX, trail) : x;
                const Integer sy = tileY ? SourceAlong(y, c.H, top, midY, bottom) : y;
                const COLORREF want = CodedPixel(g.SkinRect.Left + sx, g.SkinRect.Top + sy);
                // Each wrong pixel is counted but only the first four are reported, as && raises
                // the count before comparing it. The total shows in the check after the loops.
                if (ScreenAt(s, x, y) != want && ++bad < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << ScreenAt(s, x, y)
                                  << " not " << want;
            }
        EXPECT_EQ(bad, 0);
        // The first column to the right of the control still belongs to the form, so the tiling
        // does not run over the edge.
        EXPECT_EQ(ScreenAt(s, c.W, 0), static_cast<COLORREF>(kFormColor));
        delete ctl;
    }
}

TYPED_TEST(SkinTwins, BuiltInLookWithoutARecordAndTheBlankImageWithDrawDefaultOff) {
    AddRecord(this->Skin, "empty", kEmpty);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    struct Case {
        const char* Name;
        bool DrawDefault;
        COLORREF Want;
    } cases[] = {
        {"nosuchrecord", true, face},
        // A new platform bitmap is white, as the class library makes it.
        {"nosuchrecord", false, RGB(255, 255, 255)},
        {"empty", true, RGB(255, 255, 255)}, // an empty skin rectangle draws nothing into the blank image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (c.DrawDefault ? " default" : " no default"));
        auto* ctl = new TypeParam(this->Form);
        // Set before the control has a parent, so that its first paint already follows it.
        ctl->SetDrawDefault(c.DrawDefault);
        ctl->SetBounds(kCtlX, kCtlY, 25, 15);
        ctl->SetSkinDataName(c.Name);
        ctl->SetParent(this->Form);
        ctl->SetSkinData(this->Skin);
        PumpUntilIdle();
        TSnapshot s = SnapshotScreen();
        // Both outermost corners and the middle of 25 x 15; x 25 in the next check is the first
        // column outside.
        for (TPoint p : {Point(0, 0), Point(24, 14), Point(12, 7)}) EXPECT_EQ(ScreenAt(s, p.X, p.Y), c.Want);
        EXPECT_EQ(ScreenAt(s, 25, 7), static_cast<COLORREF>(kFormColor));
        delete ctl;
    }
    // No skin data at all is the built-in look too.
    auto* bare = new TypeParam(this->Form);
    bare->SetBounds(kCtlX, kCtlY, 25, 15);
    bare->SetParent(this->Form);
    PumpUntilIdle();
    EXPECT_EQ(bare->SkinIndex(), -1);
    EXPECT_EQ(ScreenAt(SnapshotScreen(), 3, 3), face);
}

// The record is found, hence index 0, but it is of the plain class, which has no corner points.
// Its PictureIndex of 0 is one that nine-part records do paint from, so the missing picture comes
// from the class of the record and not from the index.
TYPED_TEST(SkinTwins, ARecordThatIsNotNinePartGivesModeZeroWithoutPicture) {
    auto r = std::make_unique<TkxDataSkinControl>("plain");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 5, 5);
    this->Skin->CtrlList.push_back(std::move(r));
    auto* ctl = this->NewControl("plain", 20, 20);
    EXPECT_EQ(ctl->SkinIndex(), 0);
    EXPECT_EQ(ctl->ResizeMode, 0);
    EXPECT_EQ(ctl->Picture, nullptr);
    if constexpr (kWindowed<TypeParam>) {
        EXPECT_EQ(ctl->MaskPicture, nullptr);
    }
}

// Indexes past the end of the pictures and negative ones are both taken as no picture. Neither may
// fail while the control is being created and painted.
TYPED_TEST(SkinTwins, PictureAndMaskIndexesOutsideTheSkinGiveNoPicture) {
    AddRecord(this->Skin, "far", kNine, 5, 7);
    AddRecord(this->Skin, "none", kNine, -1, -1);
    for (const char* name : {"far", "none"}) {
        SCOPED_TRACE(name);
        auto* ctl = this->NewControl(name, 20, 20);
        EXPECT_EQ(ctl->Picture, nullptr);
        if constexpr (kWindowed<TypeParam>) {
            EXPECT_EQ(ctl->MaskPicture, nullptr);
            // GetWindowRgn copies into a region that must already exist, so an empty one is made
            // for it; it belongs to the test, which deletes it.
            HRGN r = CreateRectRgn(0, 0, 0, 0);
            EXPECT_EQ(GetWindowRgn(ctl->Handle(), r), 0); // no window region
            DeleteObject(r);
        }
        delete ctl;
    }
}

TYPED_TEST(SkinTwins, AlphaBlendMixesWithTheParentByAlphaBlendValue) {
    const COLORREF own = GetSysColor(COLOR_BTNFACE);
    for (int v : {255, 0, 200, 150, 128, 77}) {
        SCOPED_TRACE(v);
        auto* ctl = new TypeParam(this->Form);
        ctl->SetBounds(kCtlX, kCtlY, 20, 10);
        ctl->SetParent(this->Form);
        ctl->SetAlphaBlendValue(static_cast<Byte>(v));
        ctl->SetAlphaBlend(true);
        PumpUntilIdle();
        // kf is the parent's share: 0 at a value of 255, where only the control shows, and 1 at 0,
        // where only the form does. For 128 it is about 0.498, so a channel of 240 over one of 100
        // gives 120.5 + 49.8, rounded to 170.
        const double kf = 1.0 - v / 255.0;
        auto mix = [&](int a, int b) { return int(std::nearbyint((1 - kf) * a + kf * b)); };
        const COLORREF want = RGB(mix(GetRValue(own), GetRValue(kFormColor)), mix(GetGValue(own), GetGValue(kFormColor)),
                                  mix(GetBValue(own), GetBValue(kFormColor)));
        TSnapshot s = SnapshotScreen();
        EXPECT_EQ(ScreenAt(s, 0, 0), want);
        EXPECT_EQ(ScreenAt(s, 19, 9), want);
        delete ctl;
    }
}

TYPED_TEST(SkinTwins, MovingRepaintsOnlyAnAlphaBlendedControl) {
    // The image under the control changes with its place; an opaque
    // control's own image does not.
    for (bool blended : {true, false}) {
        SCOPED_TRACE(blended);
        auto* ctl = new TypeParam(this->Form);
        ctl->SetBounds(kCtlX, kCtlY, 20, 10);
        ctl->SetParent(this->Form);
        ctl->SetAlphaBlend(blended);
        PumpUntilIdle();
        // Taken once the queue is empty, so the paints from creation and from setting the blending
        // are not counted as caused by the move.
        const int before = ctl->Paints;
        // A windowless control moved for real is painted at its new place
        // anyway: the move notice alone tells what it does of its own.
        if constexpr (kWindowed<TypeParam>) ctl->SetLeft(kCtlX + 30);
        else ctl->Perform(WM_MOVE, 0, 0);
        PumpUntilIdle();
        EXPECT_EQ(ctl->Paints > before, blended);
        delete ctl;
    }
}

// Both skins have a record of the same name but of different geometry, so the control finds a
// match in each without a change of its name, and the mode and height tell which skin is in use.
TYPED_TEST(SkinTwins, ReskinningFromOneSkinToAnotherAndToNone) {
    AddRecord(this->Skin, "btn", kNine);
    auto* other = NewSkin(this->Form);
    AddRecord(other, "btn", kHorz);
    auto* ctl = this->NewControl("btn", 30, 25);
    ctl->SetDefaultWidth(50);
    ctl->SetDefaultHeight(21);
    EXPECT_EQ(ctl->Width(), 30); // a record is in use: the defaults wait
    EXPECT_EQ(ctl->SkinIndex(), 0);

    // The walk: before the skin changes nothing paints from it.
    ctl->BeforeChangeSkinData();
    // The index is dropped already by this call, while the old skin is still linked.
    EXPECT_EQ(ctl->SkinIndex(), -1);
    ctl->SetSkinData(other);
    EXPECT_EQ(ctl->ResizeMode, 2);
    EXPECT_EQ(ctl->Height(), 8);
    PumpUntilIdle();
    EXPECT_EQ(ScreenAt(SnapshotScreen(), 0, 0), CodedPixel(2, 1));

    // The skin is cleared: the control takes its default size and look.
    ctl->BeforeChangeSkinData();
    // The record stays in the list; the flag alone makes the control treat the skin as having
    // none. ChangeSkinData is then needed for it to look again.
    other->Empty = true;
    ctl->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(ctl->SkinIndex(), -1);
    EXPECT_EQ(ctl->Width(), 50);
    EXPECT_EQ(ctl->Height(), 21);
    // The point lies outside the 30 x 8 the control had before, so the button face there also
    // shows that the new size was painted.
    EXPECT_EQ(ScreenAt(SnapshotScreen(), 40, 15), GetSysColor(COLOR_BTNFACE));

    // Freeing the skin data leaves no dangling link.
    delete other;
    EXPECT_EQ(ctl->SkinData(), nullptr);
    // With the link already null, this paint must get by without the freed skin.
    ctl->Repaint();
    EXPECT_EQ(ctl->SkinIndex(), -1);
}

TYPED_TEST(SkinTwins, SkinDataNameIsTakenAtTheNextPaint) {
    AddRecord(this->Skin, "a", kFixed);
    AddRecord(this->Skin, "b", kNine);
    auto* ctl = this->NewControl("a", 9, 7);
    EXPECT_EQ(ctl->SkinIndex(), 0);
    ctl->SetSkinDataName("b");
    // Still the old record: setting the name does not look it up. The index is the record's place
    // in the list, 0 for "a" and 1 for "b", and the paint is what renews it.
    EXPECT_EQ(ctl->SkinIndex(), 0);
    ctl->Repaint();
    EXPECT_EQ(ctl->SkinIndex(), 1);
    EXPECT_EQ(ctl->ResizeMode, 1);
}

// The rectangles are given in the skin's own coordinates, from the corner of its rectangle. In
// these cases an edge at or past the far corner point moves by the growth and the others stay. So
// (1, 1)-(12, 11) becomes (1, 1)-(12 + 16, 11 + 13), a rectangle wholly in the right border is
// shifted without changing its width, and one inside the middle is left alone.
TYPED_TEST(SkinTwins, GetNewRectMapsRectanglesByTheirCornerZones) {
    AddRecord(this->Skin, "nine", kNine);
    AddRecord(this->Skin, "horz", kHorz);
    AddRecord(this->Skin, "vert", kVert);
    struct Case {
        const char* Name;
        Integer W, H;
        TRect In, Out;
    } cases[] = {
        // 14 x 12 grown to 30 x 25: dW 16, dH 13.
        {"nine", 30, 25, Rect(0, 0, 2, 1), Rect(0, 0, 2, 1)},
        {"nine", 30, 25, Rect(11, 0, 13, 1), Rect(27, 0, 29, 1)},
        {"nine", 30, 25, Rect(0, 10, 2, 11), Rect(0, 23, 2, 24)},
        {"nine", 30, 25, Rect(11, 10, 13, 11), Rect(27, 23, 29, 24)},
        {"nine", 30, 25, Rect(1, 1, 12, 11), Rect(1, 1, 28, 24)},
        {"nine", 30, 25, Rect(1, 1, 12, 2), Rect(1, 1, 28, 2)},
        {"nine", 30, 25, Rect(1, 10, 12, 11), Rect(1, 23, 28, 24)},
        {"nine", 30, 25, Rect(1, 1, 2, 11), Rect(1, 1, 2, 24)},
        {"nine", 30, 25, Rect(11, 1, 12, 11), Rect(27, 1, 28, 24)},
        {"nine", 30, 25, Rect(5, 5, 6, 6), Rect(5, 5, 6, 6)},
        // 14 wide grown to 40: dW 26.
        {"horz", 40, 8, Rect(2, 1, 12, 5), Rect(2, 1, 38, 5)},
        {"horz", 40, 8, Rect(11, 1, 13, 5), Rect(37, 1, 39, 5)},
        {"horz", 40, 8, Rect(4, 1, 6, 5), Rect(4, 1, 6, 5)},
        // 12 high grown to 30: dH 18.
        {"vert", 14, 30, Rect(1, 1, 5, 10), Rect(1, 1, 5, 28)},
        {"vert", 14, 30, Rect(1, 9, 5, 11), Rect(1, 27, 5, 29)},
        {"vert", 14, 30, Rect(1, 4, 5, 6), Rect(1, 4, 5, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.In.Left) + "," + std::to_string(c.In.Top) + "," +
                     std::to_string(c.In.Right) + "," + std::to_string(c.In.Bottom));
        auto* ctl = this->NewControl(c.Name, c.W, c.H);
        EXPECT_EQ(ctl->GetNewRect(c.In), c.Out);
        delete ctl;
    }
}

// Zero and negative defaults leave the size as it is. A positive one is applied at once, without a
// paint, as no record is in use here.
TYPED_TEST(SkinTwins, DefaultSizeAppliesOnlyWithoutARecordAndAboveZero) {
    auto* ctl = new TypeParam(this->Form);
    ctl->SetBounds(kCtlX, kCtlY, 20, 10);
    ctl->SetParent(this->Form);
    ctl->SetDefaultWidth(0);
    ctl->SetDefaultHeight(-3);
    EXPECT_EQ(ctl->Width(), 20);
    EXPECT_EQ(ctl->Height(), 10);
    ctl->SetDefaultWidth(44);
    ctl->SetDefaultHeight(17);
    EXPECT_EQ(ctl->Width(), 44);
    EXPECT_EQ(ctl->Height(), 17);
}

TYPED_TEST(SkinTwins, AStretchedMiddleFillsByStretchType) {
    auto* r = AddRecord(this->Skin, "nine", kNine);
    // The skin owns the record, and the returned pointer is used to change it before a control
    // exists, so the first paint already stretches.
    r->StretchEffect = true;
    r->StretchType = kxstFull;
    auto* ctl = this->NewControl("nine", 21, 19);
    EXPECT_EQ(ctl->ResizeMode, 1);
    // The 7 x 7 middle stretched to twice its size, the borders tiled: each
    // middle pixel covers two by two image pixels.
    TSnapshot s = SnapshotScreen();
    int bad = 0;
    for (Integer y = 0; y < 19; ++y)
        for (Integer x = 0; x < 21; ++x) {
            Integer sx = SourceAlong(x, 21, 3, 7, 4), sy = SourceAlong(y, 19, 2, 7, 3);
            if (x >= 3 && x < 17 && y >= 2 && y < 16) {
                // The middle is 14 x 14 on the screen and 7 x 7 in the skin. Columns 5 and 6 both
                // give 3 + 1 = 4, where tiling would give 5 and 6. An exact factor of two leaves
                // no doubt about rounding.
                sx = 3 + (x - 3) / 2;
                sy = 2 + (y - 2) / 2;
            }
            const COLORREF want = CodedPixel(2 + sx, 1 + sy);
            if (ScreenAt(s, x, y) != want && ++bad < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << ScreenAt(s, x, y) << " not "
                              << want;
        }
    EXPECT_EQ(bad, 0);
}

TYPED_TEST(SkinTwins, SizeRulesAndTheBuiltInLookAfterTheNameChanges) {
    AddRecord(this->Skin, "fixed", kFixed);
    auto* ctl = this->NewControl("fixed", 30, 30);
    EXPECT_EQ(ctl->ResizeMode, 0);
    EXPECT_EQ(ctl->Width(), 9);
    EXPECT_EQ(ctl->Height(), 7);
    TSnapshot s = SnapshotScreen();
    EXPECT_EQ(ScreenAt(s, 0, 0), CodedPixel(4, 3));
    // The last pixel of the 9 x 7 control, 8 and 6 further on in the skin than its corner at (4,
    // 3).
    EXPECT_EQ(ScreenAt(s, 8, 6), CodedPixel(12, 9));
    EXPECT_EQ(ScreenAt(s, 9, 6), static_cast<COLORREF>(kFormColor));

    // The name changes the look at the next repaint, with no other call.
    ctl->SetSkinDataName("missing");
    // The default is stored while the old record still counts. The size is checked only after
    // ChangeSkinData, which makes the control choose its size anew; no default height is set, so
    // the 7 from the old skin remains.
    ctl->SetDefaultWidth(25);
    ctl->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(ctl->SkinIndex(), -1);
    ctl->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(ctl->Width(), 25);
    EXPECT_EQ(ctl->Height(), 7);
    s = SnapshotScreen();
    // Column 20 lies outside the old width of 9, so this pixel shows the widened control, and the
    // corner shows that the old skin is gone from the rest.
    EXPECT_EQ(ScreenAt(s, 20, 3), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ScreenAt(s, 0, 0), GetSysColor(COLOR_BTNFACE));
}

TYPED_TEST(SkinTwins, OnlyAnAlphaBlendedOneRepaintsOnTheBackgroundNotice) {
    for (bool blended : {true, false}) {
        SCOPED_TRACE(blended);
        auto* ctl = new TypeParam(this->Form);
        ctl->SetBounds(kCtlX, kCtlY, 16, 9);
        ctl->SetParent(this->Form);
        ctl->SetAlphaBlend(blended);
        PumpUntilIdle();
        const int before = ctl->Paints;
        // Sent straight to the control, so the result does not depend on a parent passing the
        // notice on.
        ctl->Perform(WM_CHECKPARENTBG, 0, 0);
        PumpUntilIdle();
        EXPECT_EQ(ctl->Paints > before, blended);
        delete ctl;
        PumpUntilIdle();
    }
}

TYPED_TEST(SkinTwins, FreeingTheSkinOrWalkingItLeavesTheControlUnskinned) {
    AddRecord(this->Skin, "fixed", kFixed);
    auto* ctl = this->NewControl("fixed", 9, 7);
    EXPECT_EQ(ctl->SkinIndex(), 0);
    ctl->BeforeChangeSkinData();
    EXPECT_EQ(ctl->SkinIndex(), -1);
    // With the same skin still linked, the walk ends where it began: the record is looked up again
    // and found at its old place.
    ctl->ChangeSkinData();
    EXPECT_EQ(ctl->SkinIndex(), 0);
    delete this->Skin;
    // The fixture's member would otherwise keep pointing at the freed skin.
    this->Skin = nullptr;
    EXPECT_EQ(ctl->SkinData(), nullptr);
    ctl->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(ctl->SkinIndex(), -1);
    EXPECT_EQ(ScreenAt(SnapshotScreen(), 2, 2), GetSysColor(COLOR_BTNFACE));
}

// A paint keeps its off-screen image for the next one while the size stays,
// yet each paint starts from what a new image is: white, with a new
// canvas's brush and font, whatever the last paint left.
TYPED_TEST(SkinTwins, EachPaintStartsFromANewImageKeptBetweenPaints) {
    auto* ctl = this->NewControl("none", 20, 10);
    ctl->Repaint();
    PumpUntilIdle();
    // Also guards front() and back(), which must not be called on an empty vector.
    ASSERT_GE(ctl->Images.size(), 2u);
    // The same pointer in the first and last paint shows that the image was kept; it holds only
    // because the size has not changed between them.
    EXPECT_EQ(ctl->Images.back(), ctl->Images.front());
    const TFont fresh;
    // The first entry may come from a truly new image. The later ones carry the proof, since the
    // probe left red and Courier behind after each paint before them.
    for (size_t i = 0; i < ctl->Images.size(); ++i) {
        EXPECT_EQ(ctl->BrushAtStart[i], clWhite) << i;
        EXPECT_EQ(ctl->FontAtStart[i], fresh.Name()) << i;
    }
    // Drawing nothing into it shows the blank image, not the last face.
    ctl->SetDrawDefault(false);
    ctl->Repaint();
    PumpUntilIdle();
    for (const TPoint p : {Point(0, 0), Point(10, 5), Point(19, 9)})
        EXPECT_EQ(ScreenAt(SnapshotScreen(), p.X, p.Y), RGB(255, 255, 255));
    // A new size, a new image of that size, in the built-in look again.
    ctl->SetDrawDefault(true);
    ctl->SetBounds(kCtlX, kCtlY, 33, 12);
    PumpUntilIdle();
    // The latest image may be followed here because the control keeps it after the paint.
    EXPECT_EQ(ctl->Images.back()->Width(), 33);
    EXPECT_EQ(ctl->Images.back()->Height(), 12);
    EXPECT_EQ(ScreenAt(SnapshotScreen(), 32, 11), GetSysColor(COLOR_BTNFACE));
}


} // namespace
} // namespace kx::test
