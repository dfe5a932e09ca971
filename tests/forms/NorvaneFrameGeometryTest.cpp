// The frame geometry and hit tests as values, without a form: skins given
// number by number, moved to several sizes and compared with rectangles
// worked out by hand; hit tests asked at tables of points and states.
#include <gtest/gtest.h>

#include "forms/NorvaneGeometry.h"
#include "platform/win/Messages.h"

namespace kx::test {
namespace {

// A 100 x 80 picture with its buttons on the right and a main menu under
// the caption.
TkxFrameSkin RightButtonsSkin() {
    TkxFrameSkin s;
    s.PictureWidth = 100;
    s.PictureHeight = 80;
    s.LTPoint = {20, 25};
    s.RTPoint = {80, 25};
    s.LBPoint = {20, 70};
    s.RBPoint = {80, 70};
    s.ClRect = {4, 25, 96, 76};
    s.CaptionRect = {10, 0, 70, 20};
    s.ButtonsRect = {72, 4, 96, 20};
    s.MaskRectArea = {3, 3, 97, 77};
    s.MainMenuRect = {4, 20, 60, 24};
    s.IconRect = {2, 2, 18, 18};
    s.HitTestLTPoint = {6, 6};
    s.HitTestRTPoint = {94, 6};
    s.HitTestLBPoint = {6, 74};
    s.HitTestRBPoint = {94, 74};
    s.ButtonsOffset = 2;
    return s;
}

// A 120 x 90 picture with its buttons from the left, the main menu in the
// bottom-left corner piece and the icon in the bottom-right one.
TkxFrameSkin LeftButtonsSkin() {
    TkxFrameSkin s;
    s.PictureWidth = 120;
    s.PictureHeight = 90;
    s.LTPoint = {30, 30};
    s.RTPoint = {90, 30};
    s.LBPoint = {30, 60};
    s.RBPoint = {90, 60};
    s.ClRect = {5, 30, 115, 85};
    s.CaptionRect = {40, 2, 110, 26};
    s.ButtonsRect = {4, 4, 36, 24};
    s.MaskRectArea = {2, 2, 118, 88};
    s.MainMenuRect = {6, 64, 100, 72};
    s.IconRect = {95, 65, 110, 80};
    s.HitTestLTPoint = {4, 4};
    s.HitTestRTPoint = {116, 4};
    s.HitTestLBPoint = {4, 86};
    s.HitTestRBPoint = {116, 86};
    s.ButtonsOffset = 1;
    s.CapButtonsInLeft = true;
    return s;
}

// An 80 x 60 picture whose corner points leave no middle across, with its
// buttons area starting exactly at the picture's middle.
TkxFrameSkin FixedSkin() {
    TkxFrameSkin s;
    s.PictureWidth = 80;
    s.PictureHeight = 60;
    s.LTPoint = {10, 10};
    s.RTPoint = {70, 10};
    s.LBPoint = {10, 50};
    s.RBPoint = {10, 50};
    s.ClRect = {3, 12, 77, 57};
    s.CaptionRect = {12, 0, 50, 10};
    s.ButtonsRect = {40, 2, 60, 8};
    s.MaskRectArea = {1, 1, 79, 59};
    s.MainMenuRect = {4, 12, 40, 16};
    s.IconRect = {2, 2, 8, 8};
    s.HitTestLTPoint = {3, 3};
    s.HitTestRTPoint = {77, 3};
    s.HitTestLBPoint = {3, 57};
    s.HitTestRBPoint = {77, 57};
    return s;
}

TkxFrameGeometry Expected(TPoint LT, TPoint RT, TPoint LB, TPoint RB, TRect Cl, TRect Caption, TRect Buttons,
                          TRect Mask, TRect MainMenu, TRect Icon, TPoint HLT, TPoint HRT, TPoint HLB, TPoint HRB,
                          Integer Offset, bool CapLeft, bool AreaLeft) {
    TkxFrameGeometry g;
    g.LTPoint = LT;
    g.RTPoint = RT;
    g.LBPoint = LB;
    g.RBPoint = RB;
    g.ClRect = Cl;
    g.CaptionRect = Caption;
    g.ButtonsRect = Buttons;
    g.MaskRectArea = Mask;
    g.MainMenuRect = MainMenu;
    g.IconRect = Icon;
    g.HitTestLTPoint = HLT;
    g.HitTestRTPoint = HRT;
    g.HitTestLBPoint = HLB;
    g.HitTestRBPoint = HRB;
    g.ButtonsOffset = Offset;
    g.CapButtonsInLeft = CapLeft;
    g.ButtonsAreaInLeft = AreaLeft;
    return g;
}

void ExpectSame(const TkxFrameGeometry& A, const TkxFrameGeometry& E) {
    EXPECT_EQ(A.LTPoint, E.LTPoint);
    EXPECT_EQ(A.RTPoint, E.RTPoint);
    EXPECT_EQ(A.LBPoint, E.LBPoint);
    EXPECT_EQ(A.RBPoint, E.RBPoint);
    EXPECT_EQ(A.ClRect, E.ClRect);
    EXPECT_EQ(A.CaptionRect, E.CaptionRect);
    EXPECT_EQ(A.ButtonsRect, E.ButtonsRect);
    EXPECT_EQ(A.MaskRectArea, E.MaskRectArea);
    EXPECT_EQ(A.MainMenuRect, E.MainMenuRect);
    EXPECT_EQ(A.IconRect, E.IconRect);
    EXPECT_EQ(A.HitTestLTPoint, E.HitTestLTPoint);
    EXPECT_EQ(A.HitTestRTPoint, E.HitTestRTPoint);
    EXPECT_EQ(A.HitTestLBPoint, E.HitTestLBPoint);
    EXPECT_EQ(A.HitTestRBPoint, E.HitTestRBPoint);
    EXPECT_EQ(A.ButtonsOffset, E.ButtonsOffset);
    EXPECT_EQ(A.CapButtonsInLeft, E.CapButtonsInLeft);
    EXPECT_EQ(A.ButtonsAreaInLeft, E.ButtonsAreaInLeft);
    // The comparison the skinner relies on agrees field by field.
    EXPECT_TRUE(A == E);
}

TEST(FrameGeometry, ComputedForSkinsAndSizes) {
    struct TCase {
        const char* Name;
        TkxFrameSkin Skin;
        Integer W, H;
        TkxFrameGeometry Want;
    } cases[] = {
        {"right buttons at the picture's size", RightButtonsSkin(), 100, 80,
         Expected({20, 25}, {80, 25}, {20, 70}, {80, 70}, {4, 25, 96, 76}, {10, 0, 70, 20}, {72, 4, 96, 20},
                  {3, 3, 97, 77}, {4, 20, 60, 24}, {2, 2, 18, 18}, {6, 6}, {94, 6}, {6, 74}, {94, 74}, 2, false,
                  false)},
        // 200 wider, 120 higher: right and bottom parts move, the caption,
        // mask and main menu stretch, the buttons go right with the edge.
        {"right buttons grown", RightButtonsSkin(), 300, 200,
         Expected({20, 25}, {280, 25}, {20, 190}, {280, 190}, {4, 25, 296, 196}, {10, 0, 270, 20},
                  {272, 4, 296, 20}, {3, 3, 297, 197}, {4, 20, 260, 24}, {2, 2, 18, 18}, {6, 6}, {294, 6},
                  {6, 194}, {294, 194}, 2, false, false)},
        // 40 narrower, 30 lower: the same moves, backwards.
        {"right buttons shrunk", RightButtonsSkin(), 60, 50,
         Expected({20, 25}, {40, 25}, {20, 40}, {40, 40}, {4, 25, 56, 46}, {10, 0, 30, 20}, {32, 4, 56, 20},
                  {3, 3, 57, 47}, {4, 20, 20, 24}, {2, 2, 18, 18}, {6, 6}, {54, 6}, {6, 44}, {54, 44}, 2, false,
                  false)},
        // 100 wider, 50 higher: the buttons stay at the left, the main menu
        // stretches and goes down with its corner piece, the icon moves
        // with the bottom-right piece.
        {"left buttons grown", LeftButtonsSkin(), 220, 140,
         Expected({30, 30}, {190, 30}, {30, 110}, {190, 110}, {5, 30, 215, 135}, {40, 2, 210, 26}, {4, 4, 36, 24},
                  {2, 2, 218, 138}, {6, 114, 200, 122}, {195, 115, 210, 130}, {4, 4}, {216, 4}, {4, 136},
                  {216, 136}, 1, true, true)},
        // 80 wider, 40 higher, no stretchable middle: the main menu keeps
        // the picture's place; buttons at the exact middle neither move
        // nor count as on the left.
        {"fixed picture grown", FixedSkin(), 160, 100,
         Expected({10, 10}, {150, 10}, {10, 90}, {90, 90}, {3, 12, 157, 97}, {12, 0, 130, 10}, {40, 2, 60, 8},
                  {1, 1, 159, 99}, {4, 12, 40, 16}, {2, 2, 8, 8}, {3, 3}, {157, 3}, {3, 97}, {157, 97}, 0, false,
                  false)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectSame(TkxFrameGeometry::Compute(c.Skin, c.W, c.H), c.Want);
    }
    EXPECT_TRUE(RightButtonsSkin().Stretches());
    EXPECT_FALSE(FixedSkin().Stretches());
}

// Without a caption rectangle in the skin there is none on the form either,
// however wide it grows.
TEST(FrameGeometry, ANullCaptionStaysNull) {
    TkxFrameSkin s = RightButtonsSkin();
    s.CaptionRect = {};
    EXPECT_EQ(TkxFrameGeometry::Compute(s, 300, 200).CaptionRect, TRect());
}

// The size grip goes with the corner piece that holds it, as a frame object
// does; a skin without one has none at any size. The right-buttons skin
// (100 x 80, bottom corners from (20, 70) and (80, 70)) grown to 300 x 200.
TEST(FrameGeometry, TheSizeGripMovesWithItsCornerPiece) {
    const struct {
        const char* Name;
        TRect Skin, Want;
    } cases[] = {
        {"bottom right", {84, 72, 98, 79}, {284, 192, 298, 199}},
        {"bottom left", {2, 72, 16, 79}, {2, 192, 16, 199}},
        {"across the bottom", {10, 72, 90, 79}, {10, 192, 290, 199}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        TkxFrameSkin s = RightButtonsSkin();
        s.SizeGripArea = c.Skin;
        EXPECT_EQ(TkxFrameGeometry::Compute(s, 300, 200).SizeGripArea, c.Want) << c.Name;
    }
}

// ---------------------------------------------------------------------------

struct THitCase {
    const char* State;
    TkxFrameHitState S;
    TPoint P;
    bool OnCaption;
    Integer Want;
};

// The right-buttons skin on a 200 x 150 form: client (4, 25, 196, 146),
// hit-test points (6, 6), (194, 6), (6, 144), (194, 144), border 4.
TEST(FrameHitTest, TheSkinnedFrameAtATableOfPointsAndStates) {
    const TkxFrameGeometry g = TkxFrameGeometry::Compute(RightButtonsSkin(), 200, 150);
    const TkxFrameHitState normal{.FormWidth = 200, .FormHeight = 150};
    TkxFrameHitState maximized = normal, fixed = normal, rolled = normal, minimized = normal, hot = normal;
    maximized.Maximized = true;
    fixed.Sizeable = false;
    rolled.RolledUp = true;
    minimized.Minimized = true;
    hot.HotObject = true;
    TkxFrameHitState hotSizing = hot;
    hotSizing.SizeMoving = true;
    const THitCase cases[] = {
        {"normal", normal, {0, 0}, false, HTTOPLEFT},
        {"normal", normal, {199, 0}, false, HTTOPRIGHT},
        {"normal", normal, {0, 149}, false, HTBOTTOMLEFT},
        {"normal", normal, {199, 149}, false, HTBOTTOMRIGHT},
        {"normal", normal, {100, 1}, false, HTTOP},
        {"normal", normal, {100, 148}, false, HTBOTTOM},
        {"normal", normal, {1, 70}, false, HTLEFT},
        {"normal", normal, {3, 80}, false, HTLEFT},
        {"normal", normal, {198, 70}, false, HTRIGHT},
        // A sizing zone counts only within the border of the edge.
        {"normal", normal, {4, 5}, false, HTOBJECT},
        {"normal", normal, {100, 10}, true, HTCAPTION},
        {"normal", normal, {100, 10}, false, HTOBJECT},
        {"normal", normal, {100, 80}, false, HTCLIENT},
        {"normal", normal, {195, 145}, false, HTCLIENT},
        {"maximised", maximized, {0, 0}, false, HTOBJECT},
        {"maximised", maximized, {100, 10}, true, HTCAPTION},
        {"maximised", maximized, {100, 80}, false, HTCLIENT},
        {"not sizeable", fixed, {199, 149}, false, HTOBJECT},
        {"not sizeable", fixed, {100, 80}, false, HTCLIENT},
        {"rolled up", rolled, {100, 80}, false, HTOBJECT},
        {"rolled up", rolled, {100, 10}, true, HTCAPTION},
        {"minimised", minimized, {0, 0}, false, HTOBJECT},
        {"minimised", minimized, {100, 10}, true, HTCAPTION},
        {"hot object", hot, {0, 0}, false, HTOBJECT},
        {"hot object", hot, {100, 10}, true, HTCAPTION},
        {"hot object", hot, {100, 80}, false, HTCLIENT},
        // In the size loop the frame sizes whatever was hot.
        {"hot object sizing", hotSizing, {0, 0}, false, HTTOPLEFT},
    };
    for (const THitCase& c : cases) {
        const bool near = NearFrameEdge(g, c.S, 4, c.P);
        EXPECT_EQ(FrameHitTest(g, c.S, c.P, c.OnCaption, near), c.Want)
            << c.State << " at " << c.P.X << "," << c.P.Y;
    }
}

TEST(FrameHitTest, AShapeDecidesTheEdgeOutsideTheMasksRectangle) {
    const TkxFrameGeometry g = TkxFrameGeometry::Compute(RightButtonsSkin(), 200, 150); // mask (3, 3, 197, 147)
    const TkxFrameHitState s{.FormWidth = 200, .FormHeight = 150};
    // Corners cut off diagonally.
    auto shape = [](const TPoint& P) {
        const Integer r = 199 - P.X, b = 149 - P.Y;
        return P.X >= 0 && P.Y >= 0 && r >= 0 && b >= 0 && P.X + P.Y >= 10 && r + P.Y >= 10 && P.X + b >= 10 &&
               r + b >= 10;
    };
    struct TCase {
        TPoint P;
        Integer Border;
        bool Near;
    } cases[] = {
        {{2, 8}, 1, true},    // (1, 8) is cut off
        {{50, 2}, 1, false},  // all four neighbours inside the shape
        {{10, 10}, 40, false}, // inside the mask's rectangle nothing is near
        {{1, 70}, 4, true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(NearFrameEdge(g, s, c.Border, c.P, shape), c.Near) << c.P.X << "," << c.P.Y;
    // Without the shape only the form's rectangle counts.
    EXPECT_FALSE(NearFrameEdge(g, s, 1, {2, 8}));
}

// The built-in frame on a 200 x 150 form, caption 18 high at (3, 3, 150, 18):
// two-pixel sizing bands, the client from (3, 21) to (197, 147).
TEST(FrameHitTest, TheBuiltInFrame) {
    const TkxFrameHitState normal{.FormWidth = 200, .FormHeight = 150};
    TkxFrameHitState maximized = normal, hot = normal;
    maximized.Maximized = true;
    hot.HotObject = true;
    const TRect caption(3, 3, 150, 18);
    const THitCase cases[] = {
        {"normal", normal, {0, 0}, false, HTTOPLEFT},
        {"normal", normal, {198, 1}, false, HTTOPRIGHT},
        {"normal", normal, {1, 148}, false, HTBOTTOMLEFT},
        {"normal", normal, {199, 149}, false, HTBOTTOMRIGHT},
        {"normal", normal, {2, 60}, false, HTLEFT},
        {"normal", normal, {100, 2}, false, HTTOP},
        {"normal", normal, {198, 60}, false, HTRIGHT},
        {"normal", normal, {100, 148}, false, HTBOTTOM},
        {"normal", normal, {100, 10}, false, HTCAPTION},
        {"normal", normal, {170, 10}, false, HTOBJECT},
        {"normal", normal, {50, 60}, false, HTCLIENT},
        {"normal", normal, {50, 20}, false, HTOBJECT},
        {"maximised", maximized, {0, 0}, false, HTOBJECT},
        {"maximised", maximized, {100, 10}, false, HTCAPTION},
        {"hot object", hot, {100, 10}, false, HTOBJECT},
    };
    for (const THitCase& c : cases)
        EXPECT_EQ(DefaultFrameHitTest(c.S, 18, caption, c.P), c.Want) << c.State << " at " << c.P.X << "," << c.P.Y;
}

// A form drawn as one picture: the right-buttons skin at 160 x 125, the
// size grip (82, 70, 96, 78) in the bottom-right piece moved to
// (142, 115, 156, 123).
TEST(FrameHitTest, ThePictureMode) {
    TkxFrameSkin skin = RightButtonsSkin();
    skin.SizeGripArea = {82, 70, 96, 78};
    const TkxFrameGeometry g = TkxFrameGeometry::Compute(skin, 160, 125);
    ASSERT_EQ(g.SizeGripArea, TRect(142, 115, 156, 123));
    const TkxFrameHitState normal{.FormWidth = 160, .FormHeight = 125};
    TkxFrameHitState maximized = normal, hot = normal;
    maximized.Maximized = true;
    hot.HotObject = true;
    const THitCase cases[] = {
        {"normal", normal, {0, 0}, false, HTTOPLEFT},
        {"normal", normal, {1, 60}, false, HTLEFT},
        {"normal", normal, {30, 10}, false, HTCLIENT},
        {"normal", normal, {145, 115}, false, HTBOTTOMRIGHT},
        {"normal", normal, {141, 118}, false, HTCLIENT},
        {"maximised", maximized, {0, 0}, false, HTCLIENT},
        {"hot object", hot, {0, 0}, false, HTCLIENT},
    };
    for (const THitCase& c : cases)
        EXPECT_EQ(PictureHitTest(g, c.S, c.P, NearFrameEdge(g, c.S, 4, c.P)), c.Want)
            << c.State << " at " << c.P.X << "," << c.P.Y;
}

} // namespace
} // namespace kx::test
