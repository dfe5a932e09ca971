#include <cmath>

#include "SkinTestSupport.h"

namespace kx::test {
namespace {

constexpr Integer kFormX = 50, kFormY = 50;
constexpr Integer kCtlX = 10, kCtlY = 10;
constexpr TColor kFormColor = RGB(200, 40, 90);

// A nine-part skin rectangle inside the coded picture with 3-pixel left,
// 2-pixel top, 4-pixel right and 3-pixel bottom borders and a 7 x 7 middle.
const TNinePart kNine{Rect(2, 1, 16, 13), Point(3, 2), Point(10, 2), Point(3, 9), Point(10, 9), Rect(3, 2, 10, 9)};
const TNinePart kHorz{Rect(2, 1, 16, 9), Point(3, 0), Point(10, 0), Point(0, 0), Point(0, 0), Rect(3, 0, 10, 8)};
const TNinePart kVert{Rect(2, 1, 16, 13), Point(0, 2), Point(0, 0), Point(0, 9), Point(0, 0), Rect(0, 2, 14, 9)};
const TNinePart kFixed{Rect(4, 3, 13, 10), Point(0, 0), Point(0, 0), Point(0, 0), Point(0, 0), Rect(1, 1, 8, 6)};
const TNinePart kEmpty{Rect(4, 3, 4, 10), Point(3, 2), Point(10, 2), Point(3, 9), Point(10, 9), Rect(3, 2, 10, 9)};

// Where a pixel of a border-and-tiled-middle image comes from along one
// axis: Lead pixels at the start, Trail at the end, the middle tiled from
// its start with step Mid.
Integer SourceAlong(Integer pos, Integer size, Integer lead, Integer mid, Integer trail) {
    if (pos < lead) return pos;
    if (pos >= size - trail) return lead + mid + (pos - (size - trail));
    return lead + (pos - lead) % mid;
}

class TProbeControl : public TkxSkinCustomControl {
public:
    using TkxSkinCustomControl::TkxSkinCustomControl;
    std::vector<bool> PaintedFromWMPaint;
    using TkxSkinCustomControl::FRgn;

protected:
    void CreateControlDefaultImage(TBitmap* B) override {
        PaintedFromWMPaint.push_back(FromWMPaint);
        TkxSkinCustomControl::CreateControlDefaultImage(B);
    }
};

class SkinControl : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* Skin = nullptr;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFormX, kFormY, 200, 150), kFormColor);
        Skin = NewSkin(Form);
    }
    TProbeControl* NewControl(const String& name, Integer w, Integer h) {
        auto* c = new TProbeControl(Form);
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

TEST_F(SkinControl, ResizeModeFollowsTheRecordPoints) {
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
        AddRecord(Skin, c.Name, c.Geometry);
        auto* ctl = NewControl(c.Name, 20, 20);
        ctl->SetBounds(kCtlX, kCtlY, c.AskW, c.AskH);
        EXPECT_EQ(ctl->ResizeMode, c.Mode);
        EXPECT_EQ(ctl->Width(), c.GotW);
        EXPECT_EQ(ctl->Height(), c.GotH);
        delete ctl;
    }
}

TEST_F(SkinControl, CalcSizeMovesThePointsAndClientRectByTheGrowth) {
    AddRecord(Skin, "nine", kNine);
    auto* ctl = NewControl("nine", 14, 12);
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

TEST_F(SkinControl, EachResizeModePaintsTheSkinPixelsAtSeveralSizes) {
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
    AddRecord(Skin, "nine", kNine);
    AddRecord(Skin, "horz", kHorz);
    AddRecord(Skin, "vert", kVert);
    AddRecord(Skin, "fixed", kFixed);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.W) + "x" + std::to_string(c.H));
        auto* ctl = NewControl(c.Name, c.W, c.H);
        ASSERT_EQ(ctl->Width(), c.W);
        ASSERT_EQ(ctl->Height(), c.H);
        TSnapshot s = SnapshotScreen();
        const TNinePart& g = c.Geometry;
        const Integer sw = RectWidth(g.SkinRect), sh = RectHeight(g.SkinRect);
        const bool tileX = g.RT.X != 0, tileY = g.LB.Y != 0;
        const Integer lead = g.LT.X, trail = sw - (g.RT.X ? g.RT.X : sw), midX = sw - lead - trail;
        const Integer top = g.LT.Y, bottom = sh - (g.LB.Y ? g.LB.Y : sh), midY = sh - top - bottom;
        int bad = 0;
        for (Integer y = 0; y < c.H; ++y)
            for (Integer x = 0; x < c.W; ++x) {
                const Integer sx = tileX ? SourceAlong(x, c.W, lead, midX, trail) : x;
                const Integer sy = tileY ? SourceAlong(y, c.H, top, midY, bottom) : y;
                const COLORREF want = CodedPixel(g.SkinRect.Left + sx, g.SkinRect.Top + sy);
                if (ScreenAt(s, x, y) != want && ++bad < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << ScreenAt(s, x, y)
                                  << " not " << want;
            }
        EXPECT_EQ(bad, 0);
        EXPECT_EQ(ScreenAt(s, c.W, 0), static_cast<COLORREF>(kFormColor));
        delete ctl;
    }
}

TEST_F(SkinControl, BuiltInLookWithoutARecordAndTheBlankImageWithDrawDefaultOff) {
    AddRecord(Skin, "empty", kEmpty);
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
        auto* ctl = new TProbeControl(Form);
        ctl->SetDrawDefault(c.DrawDefault);
        ctl->SetBounds(kCtlX, kCtlY, 25, 15);
        ctl->SetSkinDataName(c.Name);
        ctl->SetParent(Form);
        ctl->SetSkinData(Skin);
        PumpUntilIdle();
        TSnapshot s = SnapshotScreen();
        for (TPoint p : {Point(0, 0), Point(24, 14), Point(12, 7)}) EXPECT_EQ(ScreenAt(s, p.X, p.Y), c.Want);
        EXPECT_EQ(ScreenAt(s, 25, 7), static_cast<COLORREF>(kFormColor));
        delete ctl;
    }
    // No skin data at all is the built-in look too.
    auto* bare = new TProbeControl(Form);
    bare->SetBounds(kCtlX, kCtlY, 25, 15);
    bare->SetParent(Form);
    PumpUntilIdle();
    EXPECT_EQ(bare->SkinIndex(), -1);
    EXPECT_EQ(ScreenAt(SnapshotScreen(), 3, 3), face);
}

TEST_F(SkinControl, ARecordThatIsNotNinePartGivesModeZeroWithoutPicture) {
    auto r = std::make_unique<TkxDataSkinControl>("plain");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 5, 5);
    Skin->CtrlList.push_back(std::move(r));
    auto* ctl = NewControl("plain", 20, 20);
    EXPECT_EQ(ctl->SkinIndex(), 0);
    EXPECT_EQ(ctl->ResizeMode, 0);
    EXPECT_EQ(ctl->Picture, nullptr);
    EXPECT_EQ(ctl->MaskPicture, nullptr);
}

TEST_F(SkinControl, PictureAndMaskIndexesOutsideTheSkinGiveNoPicture) {
    AddRecord(Skin, "far", kNine, 5, 7);
    AddRecord(Skin, "none", kNine, -1, -1);
    for (const char* name : {"far", "none"}) {
        SCOPED_TRACE(name);
        auto* ctl = NewControl(name, 20, 20);
        EXPECT_EQ(ctl->Picture, nullptr);
        EXPECT_EQ(ctl->MaskPicture, nullptr);
        EXPECT_EQ(ctl->FRgn, nullptr);
        delete ctl;
    }
}

TEST_F(SkinControl, AlphaBlendMixesWithTheParentByAlphaBlendValue) {
    const COLORREF own = GetSysColor(COLOR_BTNFACE);
    for (int v : {255, 0, 200, 128, 77}) {
        SCOPED_TRACE(v);
        auto* ctl = new TProbeControl(Form);
        ctl->SetBounds(kCtlX, kCtlY, 20, 10);
        ctl->SetParent(Form);
        ctl->SetAlphaBlendValue(static_cast<Byte>(v));
        ctl->SetAlphaBlend(true);
        PumpUntilIdle();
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

TEST_F(SkinControl, MovingRepaintsOnlyAnAlphaBlendedControl) {
    // The image under the control changes with its place; an opaque
    // control's own image does not.
    for (bool blended : {true, false}) {
        SCOPED_TRACE(blended);
        auto* ctl = new TProbeControl(Form);
        ctl->SetBounds(kCtlX, kCtlY, 20, 10);
        ctl->SetParent(Form);
        ctl->SetAlphaBlend(blended);
        PumpUntilIdle();
        const size_t before = ctl->PaintedFromWMPaint.size();
        ctl->SetLeft(kCtlX + 30);
        EXPECT_EQ(ctl->PaintedFromWMPaint.size() > before, blended);
        delete ctl;
    }
}

TEST_F(SkinControl, TheWindowRegionComesFromTheMask) {
    // Mask 1: a 9 x 7 one-to-one skin whose inside is (2, 1)-(8, 6).
    Skin->FActivePictures.push_back(MaskPicture(9, 7, Rect(2, 1, 8, 6)));
    AddRecord(Skin, "fixed", kFixed, 0, 1);
    // Mask 2: a nine-part mask, all inside but the top-left and bottom-right pixels.
    auto nineMask = MaskPicture(14, 12, Rect(0, 0, 14, 12));
    static_cast<uint32_t*>(nineMask->ScanLine(0))[0] = 0xFFFFFF;
    static_cast<uint32_t*>(nineMask->ScanLine(11))[13] = 0xFFFFFF;
    Skin->FActivePictures.push_back(std::move(nineMask));
    AddRecord(Skin, "nine", kNine, 0, 2);

    struct Probe {
        Integer X, Y;
        bool Inside;
    };
    struct Case {
        const char* Name;
        Integer W, H;
        std::vector<Probe> Probes;
    } cases[] = {
        {"fixed", 9, 7, {{2, 1, true}, {7, 5, true}, {1, 1, false}, {8, 5, false}, {4, 0, false}, {4, 6, false}}},
        {"nine", 30, 25, {{0, 0, false}, {1, 0, true}, {15, 12, true}, {29, 24, false}, {28, 24, true}, {29, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* ctl = NewControl(c.Name, c.W, c.H);
        ASSERT_NE(ctl->FRgn, nullptr);
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(ctl->Handle(), r), 0);
        TSnapshot s = SnapshotScreen();
        for (const Probe& p : c.Probes) {
            SCOPED_TRACE(std::to_string(p.X) + "," + std::to_string(p.Y));
            EXPECT_EQ(PtInRegion(r, p.X, p.Y) != 0, p.Inside);
            // Inside, the skin's own pixel: one to one, or by the nine-part tiling.
            const COLORREF skin = c.W == 9 ? CodedPixel(4 + p.X, 3 + p.Y)
                                           : CodedPixel(2 + SourceAlong(p.X, c.W, 3, 7, 4),
                                                        1 + SourceAlong(p.Y, c.H, 2, 7, 3));
            EXPECT_EQ(ScreenAt(s, p.X, p.Y), p.Inside ? skin : static_cast<COLORREF>(kFormColor));
        }
        DeleteObject(r);
        delete ctl;
    }
}

TEST_F(SkinControl, ReskinningFromOneSkinToAnotherAndToNone) {
    AddRecord(Skin, "btn", kNine);
    auto* other = NewSkin(Form);
    AddRecord(other, "btn", kHorz);
    auto* ctl = NewControl("btn", 30, 25);
    ctl->SetDefaultWidth(50);
    ctl->SetDefaultHeight(21);
    EXPECT_EQ(ctl->Width(), 30); // a record is in use: the defaults wait
    EXPECT_EQ(ctl->SkinIndex(), 0);

    // The walk: before the skin changes nothing paints from it.
    ctl->BeforeChangeSkinData();
    EXPECT_EQ(ctl->SkinIndex(), -1);
    ctl->SetSkinData(other);
    EXPECT_EQ(ctl->ResizeMode, 2);
    EXPECT_EQ(ctl->Height(), 8);
    PumpUntilIdle();
    EXPECT_EQ(ScreenAt(SnapshotScreen(), 0, 0), CodedPixel(2, 1));

    // The skin is cleared: the control takes its default size and look.
    ctl->BeforeChangeSkinData();
    other->Empty = true;
    ctl->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(ctl->SkinIndex(), -1);
    EXPECT_EQ(ctl->Width(), 50);
    EXPECT_EQ(ctl->Height(), 21);
    EXPECT_EQ(ScreenAt(SnapshotScreen(), 40, 15), GetSysColor(COLOR_BTNFACE));

    // Freeing the skin data leaves no dangling link.
    delete other;
    EXPECT_EQ(ctl->SkinData(), nullptr);
    ctl->Repaint();
    EXPECT_EQ(ctl->SkinIndex(), -1);
}

TEST_F(SkinControl, SkinDataNameIsTakenAtTheNextPaint) {
    AddRecord(Skin, "a", kFixed);
    AddRecord(Skin, "b", kNine);
    auto* ctl = NewControl("a", 9, 7);
    EXPECT_EQ(ctl->SkinIndex(), 0);
    ctl->SetSkinDataName("b");
    EXPECT_EQ(ctl->SkinIndex(), 0);
    ctl->Repaint();
    EXPECT_EQ(ctl->SkinIndex(), 1);
    EXPECT_EQ(ctl->ResizeMode, 1);
}

TEST_F(SkinControl, EraseIsSwallowedAndFromWMPaintMarksOnlyThePaintMessage) {
    auto* ctl = new TProbeControl(Form);
    ctl->SetBounds(kCtlX, kCtlY, 20, 10);
    ctl->SetParent(Form);
    PumpUntilIdle();
    ASSERT_FALSE(ctl->PaintedFromWMPaint.empty());
    EXPECT_TRUE(ctl->PaintedFromWMPaint.back());
    EXPECT_FALSE(ctl->FromWMPaint);

    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(20, 10);
    b.Canvas()->Brush()->SetColor(RGB(1, 2, 3));
    b.Canvas()->FillRect(Rect(0, 0, 20, 10));
    EXPECT_EQ(SendMessage(ctl->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(b.Canvas()->Handle()), 0), 1);
    EXPECT_EQ(b.Canvas()->Pixels(5, 5), RGB(1, 2, 3));
    EXPECT_FALSE(ctl->FromWMPaint);
}

TEST_F(SkinControl, GetNewRectMapsRectanglesByTheirCornerZones) {
    AddRecord(Skin, "nine", kNine);
    AddRecord(Skin, "horz", kHorz);
    AddRecord(Skin, "vert", kVert);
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
        auto* ctl = NewControl(c.Name, c.W, c.H);
        EXPECT_EQ(ctl->GetNewRect(c.In), c.Out);
        delete ctl;
    }
}

TEST_F(SkinControl, DefaultSizeAppliesOnlyWithoutARecordAndAboveZero) {
    auto* ctl = new TProbeControl(Form);
    ctl->SetBounds(kCtlX, kCtlY, 20, 10);
    ctl->SetParent(Form);
    ctl->SetDefaultWidth(0);
    ctl->SetDefaultHeight(-3);
    EXPECT_EQ(ctl->Width(), 20);
    EXPECT_EQ(ctl->Height(), 10);
    ctl->SetDefaultWidth(44);
    ctl->SetDefaultHeight(17);
    EXPECT_EQ(ctl->Width(), 44);
    EXPECT_EQ(ctl->Height(), 17);
}

TEST_F(SkinControl, TheBackgroundNoticeTravelsOnlyThroughAlphaBlendedControls) {
    auto* outer = new TProbeControl(Form);
    outer->SetBounds(kCtlX, kCtlY, 100, 80);
    outer->SetParent(Form);
    auto* inner = new TProbeControl(Form);
    inner->SetBounds(5, 5, 40, 30);
    inner->SetParent(outer);
    auto* leaf = new TProbeControl(Form);
    leaf->SetBounds(2, 2, 10, 10);
    leaf->SetParent(inner);
    leaf->SetAlphaBlend(true);
    PumpUntilIdle();
    auto painted = [&] { return leaf->PaintedFromWMPaint.size(); };

    size_t before = painted();
    outer->CheckControlsBackground(); // inner is not blended: the notice stops there
    PumpUntilIdle();
    EXPECT_EQ(painted(), before);

    inner->SetAlphaBlend(true);
    PumpUntilIdle();
    before = painted();
    outer->CheckControlsBackground();
    PumpUntilIdle();
    EXPECT_GT(painted(), before);
}

TEST_F(SkinControl, TheForcedBackgroundPathPaintsBordersAndTilesTheClientDirectly) {
    AddRecord(Skin, "nine", kNine);
    for (bool drawBackground : {true, false}) {
        SCOPED_TRACE(drawBackground);
        auto* ctl = new TProbeControl(Form);
        ctl->SetForcebackGround(true);
        ctl->SetDrawbackGround(drawBackground);
        ctl->SetBounds(kCtlX, kCtlY, 30, 25);
        ctl->SetSkinDataName("nine");
        ctl->SetParent(Form);
        ctl->SetSkinData(Skin);
        PumpUntilIdle();
        TSnapshot s = SnapshotScreen();
        int bad = 0;
        for (Integer y = 0; y < 25; ++y)
            for (Integer x = 0; x < 30; ++x) {
                const bool inX = x >= 3 && x < 26, inY = y >= 2 && y < 22;
                if (inX && inY && !drawBackground) continue; // left to the control's own erase
                // The border strips tile their edge from the strip's own
                // start (x 0 for top and bottom, the client top for the
                // sides); the client tiles from its corner.
                Integer sx = SourceAlong(x, 30, 3, 7, 4), sy = SourceAlong(y, 25, 2, 7, 3);
                if (inX && !inY) sx = 3 + x % 7;
                if (inY && !inX) sy = 2 + (y - 2) % 7;
                const COLORREF want = CodedPixel(2 + sx, 1 + sy);
                if (ScreenAt(s, x, y) != want && ++bad < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << ScreenAt(s, x, y);
            }
        EXPECT_EQ(bad, 0);
        delete ctl;
        PumpUntilIdle();
    }
}

} // namespace
} // namespace kx::test
