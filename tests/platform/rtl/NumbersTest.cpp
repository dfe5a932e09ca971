/*
 * Checks the numeric helpers against tables of exact results, chosen around ties, range limits and
 * overflow. The random functions share the global RandSeed, so those checks set the seed first and
 * depend on the order of the calls after it.
 */
#include "platform/rtl/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace kx {
namespace {

TEST(Round, HalvesGoToTheEvenNeighbour) {
    struct Case { double x; Int64 expected; };
    // 0.49999999999999994 catches rounding by adding 0.5 and cutting off, because that sum becomes
    // 1.0 in double. 4503599627370497 is 2^52 + 1, where doubles have no fractions left and the
    // same trick would give an even neighbour.
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, 0},  {-1.5, -2}, {-2.5, -2},
        {2.4999999, 2}, {2.5000001, 3}, {-2.5000001, -3}, {0.49999999999999994, 0}, {1e15 + 0.5, 1000000000000000},
        {4503599627370497.0, 4503599627370497}, {-7.0, -7}, {0.0, 0}, {-0.0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Round(c.x), c.expected) << c.x;
}

TEST(Round, TruncTowardsZeroAndOutOfRangeRaises) {
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Trunc(-0.1), 0);
    // The last value is 2^63, one above the largest Int64. Its negative is the smallest Int64 and
    // must be accepted, as the check after the loop shows.
    const double bad[] = {std::nan(""), 1e19, -1e19, std::numeric_limits<double>::infinity(), 9223372036854775808.0};
    for (double x : bad) {
        EXPECT_THROW(Round(x), EInvalidOp) << x;
        EXPECT_THROW(Trunc(x), EInvalidOp) << x;
    }
    EXPECT_EQ(Trunc(-9223372036854775808.0), std::numeric_limits<Int64>::min());
}

TEST(MulDiv, RoundsHalfAwayFromZeroWithWideIntermediate) {
    struct Case { Integer a, b, c, expected; };
    // -1 stands for both a zero divisor and a result outside 32 bits, but can also be a true
    // quotient. In the last row the result would be 2147483648, one too large.
    const Case cases[] = {
        {10, 1, 4, 3},       // 2.5 -> 3
        {-10, 1, 4, -3},     // -2.5 -> -3
        {10, -1, 4, -3},     {10, 1, -4, -3}, {-10, -1, -4, -3},
        {7, 1, 3, 2},        // 2.33
        {8, 1, 3, 3},        // 2.67
        {100000, 100000, 100000, 100000}, // product exceeds 32 bits
        {2147483647, 2, 2, 2147483647},
        {0, 5, 7, 0},
        {5, 3, 0, -1},       // zero divisor
        {2147483647, 2, 1, -1}, // overflow
        {-2147483647 - 1, 1, 1, -2147483647 - 1},
        {-2147483647 - 1, -1, 1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Random, SeedGivesTheClassLibrarySequence) {
    // Each call first steps the seed to seed * 0x08088405 + 1, so 0 gives 1 and then 0x08088406.
    // Random(1000) is then 134775814000 / 2^32, cut to 31.
    RandSeed = 0;
    // Successive seeds are 1, 0x08088406, ...: Random(n) is the high half of seed * n.
    EXPECT_EQ(Random(100), 0);
    EXPECT_EQ(RandSeed, 1);
    EXPECT_EQ(Random(1000), static_cast<Integer>((UInt64{0x08088406u} * 1000) >> 32));
    // Unsigned arithmetic wraps at 2^32, which the sequence relies on.
    Cardinal s3 = 0x08088406u * 0x08088405u + 1u;
    EXPECT_DOUBLE_EQ(Random(), s3 / 4294967296.0);

    RandSeed = 12345;
    Integer first[10];
    for (Integer& v : first) v = Random(1000);
    RandSeed = 12345;
    for (Integer v : first) EXPECT_EQ(Random(1000), v);
    // A range of zero or less gives 0.
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);

    std::set<Integer> seen;
    for (int i = 0; i < 2000; ++i) {
        Integer v = Random(10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
        double f = Random();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
    EXPECT_EQ(seen.size(), 10u);
    // The seed is unpredictable from here on, so nothing about the values can be checked.
    Randomize();
    SUCCEED();
}

TEST(Range, MinMaxEnsureRangeInRange) {
    EXPECT_EQ(Min(3, 5), 3);
    EXPECT_EQ(Max(3, 5), 5);
    // Mixed argument types must compare in the wider one; 2^40 would be lost in 32 bits.
    EXPECT_EQ(Max(Int64{1} << 40, 7), Int64{1} << 40);
    EXPECT_DOUBLE_EQ(Min(2.5, 1), 1.0);
    EXPECT_EQ(EnsureRange(15, 0, 10), 10);
    EXPECT_EQ(EnsureRange(-3, 0, 10), 0);
    EXPECT_EQ(EnsureRange(4, 0, 10), 4);
    EXPECT_TRUE(InRange(0, 0, 10));
    EXPECT_TRUE(InRange(10, 0, 10));
    EXPECT_FALSE(InRange(11, 0, 10));
    EXPECT_FALSE(InRange(-1, 0, 10));
}

} // namespace
} // namespace kx
