// What only the windowed skinned control has: the window region cut from
// the mask, the swallowed erase and the WM_PAINT flag, the background
// notice to its children, the forced-background path of containers. The
// rules both twins share are in SkinControlTwinsTest.cpp.
#include "SkinTestSupport.h"

namespace kx::test {
namespace {

using namespace stage;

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

using SkinControl = StagedControlFixture<TProbeControl>;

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
