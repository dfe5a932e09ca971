/*
 * Checks the rectangle helpers and the set template by value. The rectangle functions write their
 * result through the first argument and return whether it is non-empty, so both are checked.
 */
#include "platform/rtl/Types.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(Rect, IntersectionAndUnionFollowTheSystemRules) {
    TRect r;
    EXPECT_TRUE(IntersectRect(r, Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
    EXPECT_EQ(r, Rect(5, 5, 10, 10));
    // Right and bottom edges are exclusive: rectangles that share only x = 10 do not meet, and the
    // result is cleared.
    EXPECT_FALSE(IntersectRect(r, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
    EXPECT_EQ(r, TRect{});
    EXPECT_TRUE(UnionRect(r, TRect{}, Rect(1, 2, 3, 4)));
    EXPECT_EQ(r, Rect(1, 2, 3, 4));
    EXPECT_FALSE(PtInRect(Rect(0, 0, 10, 10), Point(10, 5)));
    EXPECT_TRUE(PtInRect(Rect(0, 0, 10, 10), Point(0, 9)));
}

TEST(Rect, SubtractOnlyShrinksOnAFullCut) {
    TRect r;
    SubtractRect(r, Rect(0, 0, 10, 10), Rect(0, 0, 10, 4));
    EXPECT_EQ(r, Rect(0, 4, 10, 10));
    // A hole in the middle cannot be expressed as one rectangle, so the source comes back whole.
    SubtractRect(r, Rect(0, 0, 10, 10), Rect(2, 2, 4, 4));
    EXPECT_EQ(r, Rect(0, 0, 10, 10));
    EXPECT_FALSE(SubtractRect(r, Rect(0, 0, 10, 10), Rect(-1, -1, 11, 11)));
}

enum TTestEnum { teA, teB, teC };

TEST(Set, BehavesLikeAClassLibrarySet) {
    TSet<TTestEnum> s{teA, teC};
    EXPECT_TRUE(s.Contains(teA));
    EXPECT_FALSE(s.Contains(teB));
    s += teB;
    s -= teA;
    EXPECT_EQ(s, (TSet<TTestEnum>{teB, teC}));
    EXPECT_TRUE((TSet<TTestEnum>{teB}) <= s);
    EXPECT_EQ(s * TSet<TTestEnum>{teC}, TSet<TTestEnum>{teC});
}

} // namespace
} // namespace kx
