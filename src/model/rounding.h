// The exact roundings of extended-precision values the calculation stores and prints, inline: a large network rounds
// millions of them.
#pragma once

#include <cmath>

// 2^63: from here on a long double (64-bit significand) has no fraction bits left.
inline constexpr long double kTwoTo63 = 9223372036854775808.0L;

// `x` (|x| < 2^63) rounded to the nearest integer, ties to even. Adding 2^63 of the same sign pushes every
// fraction bit out of the significand, so the addition itself does the rounding and taking 2^63 away again is
// exact; the result is never -0. This spares the switches of the FPU control word that trunc and the integer
// conversions of long double make, which cost more than the rest of a rounding together.
inline long double NearestEven(long double x) {
    return x >= 0 ? (x + kTwoTo63) - kTwoTo63 : (x - kTwoTo63) + kTwoTo63;
}

// `x` (|x| < 2^63) rounded to an integer: a positive tie up, a negative tie to the even neighbour; never -0.
inline long double NearestPositiveTiesUp(long double x) {
    const long double nearest = NearestEven(x);
    return x > 0 && x - nearest == 0.5L ? nearest + 1 : nearest;  // the difference is exact
}

// `x` (|x| < 2^63) without its fraction; a zero result is +0 whatever the sign of `x`.
inline long double TowardZero(long double x) {
    long double nearest = NearestEven(x);
    if (x >= 0 ? nearest > x : nearest < x) nearest += x >= 0 ? -1 : 1;
    return nearest;
}

// `value` rounded to `decimals` places: only the fraction is scaled, so the integer part keeps its precision.
// The scaled fraction is rounded by RoundHalf: a positive tie goes up, a negative tie to the even neighbour of
// the scaled fraction (-0.125 -> -0.12, -0.375 -> -0.38, -3.5 at 0 places -> -3). Non-finite values and
// values too large to carry a fraction come back unchanged.
inline long double RoundDecimals(int decimals, long double value) {
    // Non-finite values, and from 2^63 on values without a fraction, stay as they are.
    if (!(std::fabs(value) < kTwoTo63)) return value;
    // The scaled fraction is below one half: nothing of it survives, the integer part keeps the sign (as std::trunc).
    if (decimals < 0) return std::copysign(TowardZero(value), value);
    if (value == 0) return 0;  // what the sum below makes of 0 and -0, without the work
    // The sign of a zero integer part never reaches the sum below (the rounded fraction is never -0).
    const long double whole = TowardZero(value);
    const long double fraction = value - whole;
    // Powers of ten up to 10^18 are exact in extended precision; a table spares powl on every stored result.
    constexpr long double kPowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L, 1e9L,
                                            1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L};
    const long double scale =
        decimals <= 18 ? kPowersOfTen[decimals] : std::pow(10.0L, static_cast<long double>(decimals));
    const long double scaled = fraction * scale;
    // From 2^62 on the scaled fraction has no digits left to round away.
    if (!(std::fabs(scaled) < 4611686018427387904.0L)) return value;
    return whole + NearestPositiveTiesUp(scaled) / scale;
}

// `x` as the calculation stores a result in a float field: rounded to 3 decimals, kept as a double.
inline double StoredValue(long double x) {
    return static_cast<double>(RoundDecimals(3, x));
}
