#pragma once

#include <cstdint>

namespace platform {

// number * numerator / denominator in 64 bits, rounded half away from zero;
// -1 when denominator is 0 or the result does not fit an int.
int MulDiv(int number, int numerator, int denominator);

// (magnitude + divisor / 2) / divisor, for magnitude >= 0 and divisor > 0:
// a quotient rounded half up, exactly as the integer division gives it. Every
// point drawn is scaled with one per axis, and a 64-bit integer division
// costs several times a double one. Below 2^53 the double quotient, cut to an
// integer, is the integer one: it is off by less than quotient / 2^53, which
// is less than 1 / divisor, the least a quotient that is not whole can be
// from the next whole number.
inline std::int64_t RoundedQuotient(std::int64_t magnitude, std::int64_t divisor)
{
    const std::int64_t dividend = magnitude + divisor / 2;
    constexpr std::int64_t kExactInDouble = std::int64_t{1} << 53;
    if (dividend >= kExactInDouble)
        return dividend / divisor;
    return static_cast<std::int64_t>(static_cast<double>(dividend) / static_cast<double>(divisor));
}

}  // namespace platform
