#include <gtest/gtest.h>

#include "skindata/SkinData.h"

namespace kx {
namespace {

TEST(NinePart, GeometryBuiltFromABorderOrAClient) {
    EXPECT_EQ(TkxNinePartGeometry::Border(30, 20, 4),
              (TkxNinePartGeometry{{4, 4}, {26, 4}, {4, 16}, {26, 16}, {4, 4, 26, 16}}));
    EXPECT_EQ(TkxNinePartGeometry::AroundClient({3, 5, 17, 11}),
              (TkxNinePartGeometry{{3, 5}, {17, 5}, {3, 11}, {17, 11}, {3, 5, 17, 11}}));
}

// The right points and the client's right edge follow the width, the lower
// ones the height; the left and top parts stay where they are.
TEST(NinePart, GrownToANewSize) {
    const TkxNinePartGeometry g{{10, 8}, {31, 9}, {12, 22}, {29, 24}, {6, 5, 34, 26}};
    EXPECT_EQ(g.Grown(57, 41), (TkxNinePartGeometry{{10, 8}, {88, 9}, {12, 63}, {86, 65}, {6, 5, 91, 67}}));
    EXPECT_EQ(g.Place({3, 2, 43, 32}, 97, 71), g.Grown(57, 41));
    EXPECT_EQ(g.Place({3, 2, 43, 32}, 40, 30), g);
    EXPECT_EQ(g.Grown(-20, -10), (TkxNinePartGeometry{{10, 8}, {11, 9}, {12, 12}, {9, 14}, {6, 5, 14, 16}}));
}

// Placed on images of a table of sizes drawn from a skin rectangle of
// 40 x 30 at (3, 2); below the fixed parts (10 + 9 across, 8 + 8 down) the
// right and bottom points cross the left and top ones.
TEST(NinePart, PlacedOnATargetSize) {
    const TkxNinePartGeometry g{{10, 8}, {31, 9}, {12, 22}, {29, 24}, {6, 5, 34, 26}};
    const TRect skin{3, 2, 43, 32};
    const struct {
        Integer W, H;
        TkxNinePartGeometry Expected;
    } cases[] = {
        {40, 30, g},
        {100, 30, {{10, 8}, {91, 9}, {12, 22}, {89, 24}, {6, 5, 94, 26}}},
        {40, 75, {{10, 8}, {31, 9}, {12, 67}, {29, 69}, {6, 5, 34, 71}}},
        {25, 20, {{10, 8}, {16, 9}, {12, 12}, {14, 14}, {6, 5, 19, 16}}},
        {19, 14, {{10, 8}, {10, 9}, {12, 6}, {8, 8}, {6, 5, 13, 10}}},
        {5, 4, {{10, 8}, {-4, 9}, {12, -4}, {-6, -2}, {6, 5, -1, 0}}},
        {0, 0, {{10, 8}, {-9, 9}, {12, -8}, {-11, -6}, {6, 5, -6, -4}}},
    };
    for (const auto& c : cases) EXPECT_EQ(g.Place(skin, c.W, c.H), c.Expected) << c.W << " x " << c.H;
}

TEST(NinePart, ResizeModeByTheRecordsPoints) {
    const TRect skin{0, 0, 40, 20};
    const struct {
        TRect Skin;
        TPoint RT, LB, RB;
        TkxResizeMode Mode;
    } cases[] = {
        {skin, {30, 5}, {5, 15}, {30, 15}, rmNinePart},
        {skin, {30, 0}, {5, 15}, {30, 0}, rmHorizontal},  // RBPoint needs both coordinates
        {skin, {0, 0}, {0, 15}, {0, 0}, rmVertical},
        {skin, {0, 3}, {0, 0}, {0, 0}, rmHorizontal},
        {skin, {0, 0}, {0, 0}, {0, 0}, rmCopy},
        {{5, 5, 5, 30}, {30, 5}, {5, 15}, {30, 15}, rmNone},  // empty skin rectangle
        {{0, 0, 40, -1}, {30, 5}, {5, 15}, {30, 15}, rmNone},
    };
    for (const auto& c : cases) {
        TkxNinePartGeometry g;
        g.RTPoint = c.RT;
        g.LBPoint = c.LB;
        g.RBPoint = c.RB;
        EXPECT_EQ(GetResizeMode(c.Skin, g), c.Mode) << c.RT.X << "," << c.LB.Y << "," << c.RB.X;
    }
    EXPECT_TRUE(IsThreePart(rmHorizontal));
    EXPECT_TRUE(IsThreePart(rmVertical));
    EXPECT_FALSE(IsThreePart(rmNinePart));
    EXPECT_FALSE(IsThreePart(rmCopy));
    EXPECT_FALSE(IsThreePart(rmNone));
}

// A record reads its nine-part keys into the shared types, so the geometry
// and rules can be handed on as they are.
TEST(NinePart, RecordsHoldTheGeometryAndRules) {
    TMemIniFile ini("");
    ini.WriteString("btn", "lefttoppoint", "4,3");
    ini.WriteString("btn", "righttoppoint", "36,3");
    ini.WriteString("btn", "leftbottompoint", "4,17");
    ini.WriteString("btn", "rightbottompoint", "36,17");
    ini.WriteString("btn", "clientrect", "4,3,36,17");
    ini.WriteString("btn", "topstretch", "1");
    ini.WriteString("btn", "stretcheffect", "1");
    ini.WriteString("btn", "stretchtype", "sthorz");
    TkxDataSkinButtonControl r("btn");
    r.LoadFromFile(&ini);
    const TkxNinePartGeometry& g = r;
    const TkxStretchRules& s = r;
    EXPECT_EQ(g, (TkxNinePartGeometry{{4, 3}, {36, 3}, {4, 17}, {36, 17}, {4, 3, 36, 17}}));
    EXPECT_EQ(s, (TkxStretchRules{false, true, false, false, true, kxstHorz}));
}

} // namespace
} // namespace kx
