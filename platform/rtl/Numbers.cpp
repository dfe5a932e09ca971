/*
 * Converts floating-point values to Int64, scales integers through a 64-bit product and runs a
 * linear congruential generator. Both Random functions step the shared RandSeed through nextSeed,
 * so a draw from one moves the sequence of the other, and Randomize replaces the seed from the
 * clocks. Float conversions report failure by raising through invalidOp, while MulDiv returns -1,
 * which can also be a genuine result.
 */
#include "platform/rtl/Numbers.h"

#include <chrono>
#include <cmath>

namespace kx {

namespace {

// 2^63 is exactly representable; everything below it in magnitude fits Int64.
constexpr double kInt64Limit = 9223372036854775808.0;

[[noreturn]] void invalidOp() { throw EInvalidOp("Invalid floating point operation"); }

} // namespace

Int64 Round(Extended X) {
    if (std::isnan(X)) invalidOp();
    double f = std::floor(X);
    double diff = X - f;
    // -2.5 has floor -3 and diff 0.5; -3 is odd, so f becomes -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) f += 1;
    if (f >= kInt64Limit || f < -kInt64Limit) invalidOp();
    return static_cast<Int64>(f);
}

Int64 Trunc(Extended X) {
    if (std::isnan(X)) invalidOp();
    double t = std::trunc(X);
    if (t >= kInt64Limit || t < -kInt64Limit) invalidOp();
    return static_cast<Int64>(t);
}

Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator) {
    if (Denominator == 0) return -1;
    Int64 product = Int64{Number} * Numerator;
    Int64 d = Denominator;
    bool negative = (product < 0) != (d < 0);
    // Work on magnitudes: |product| <= 2^62, so nothing here overflows.
    Int64 p = product < 0 ? -product : product;
    Int64 q = d < 0 ? -d : d;
    // Adding half of q makes the division round: 5 / 2 gives (5 + 1) / 2 = 3.
    Int64 r = (p + q / 2) / q;
    if (negative) r = -r;
    if (r > 2147483647 || r < -2147483648LL) return -1;
    return static_cast<Integer>(r);
}

Integer RandSeed = 0;

void Randomize() {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                 std::chrono::system_clock::now().time_since_epoch().count();
    RandSeed = static_cast<Integer>(static_cast<Cardinal>(ticks) ^ static_cast<Cardinal>(ticks >> 32));
}

namespace {
Cardinal nextSeed() {
    Cardinal s = static_cast<Cardinal>(RandSeed) * 0x08088405u + 1u;
    RandSeed = static_cast<Integer>(s);
    return s;
}
} // namespace

Integer Random(Integer Range) {
    Cardinal s = nextSeed();
    // An empty range still uses up one step of the sequence.
    if (Range <= 0) return 0;
    return static_cast<Integer>((UInt64{s} * static_cast<UInt64>(Range)) >> 32);
}

Extended Random() { return nextSeed() * (1.0 / 4294967296.0); }

} // namespace kx
