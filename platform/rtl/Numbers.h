// Rounding, integer scaling, range helpers and the class library's
// pseudo-random generator.
#pragma once

#include <type_traits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

namespace kx {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). NaN and values outside Int64 raise EInvalidOp.
Int64 Round(Extended X);
// Towards zero; NaN and values outside Int64 raise EInvalidOp.
Int64 Trunc(Extended X);

// Number * Numerator / Denominator with a 64-bit intermediate, rounded half
// away from zero; -1 when Denominator is 0 or the result leaves 32 bits.
Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator);

// The generator's state. A fixed seed gives a fixed sequence on every
// platform: each step is RandSeed = RandSeed * 0x08088405 + 1.
extern Integer RandSeed;
// Seeds from the clock.
void Randomize();
// 0 <= result < Range (0 when Range <= 0).
Integer Random(Integer Range);
// 0 <= result < 1.
Extended Random();

template <typename A, typename B>
constexpr std::common_type_t<A, B> Min(A a, B b) {
    using T = std::common_type_t<A, B>;
    return static_cast<T>(b) < static_cast<T>(a) ? static_cast<T>(b) : static_cast<T>(a);
}

template <typename A, typename B>
constexpr std::common_type_t<A, B> Max(A a, B b) {
    using T = std::common_type_t<A, B>;
    return static_cast<T>(a) < static_cast<T>(b) ? static_cast<T>(b) : static_cast<T>(a);
}

// AValue limited to AMin .. AMax; AMin wins when the range is reversed.
template <typename T, typename L, typename H>
constexpr T EnsureRange(T AValue, L AMin, H AMax) {
    T r = AValue;
    if (r > static_cast<T>(AMax)) r = static_cast<T>(AMax);
    if (r < static_cast<T>(AMin)) r = static_cast<T>(AMin);
    return r;
}

template <typename T, typename L, typename H>
constexpr bool InRange(T AValue, L AMin, H AMax) {
    return !(AValue < static_cast<T>(AMin)) && !(static_cast<T>(AMax) < AValue);
}

} // namespace kx
