/*
 * Scales an int by a ratio, working on magnitudes in 64 bits and putting the sign back last.
 */
#include "platform/gdi/MulDiv.h"

#include <climits>
#include <cstdint>

namespace platform {

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t magnitude = product < 0 ? -product : product;
    // Widened before negating, because the positive of INT_MIN does not fit an int.
    const std::int64_t divisor = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
    // For -7 * 1 / 2 the magnitude gives (7 + 1) / 2 = 4, and the result is -4.
    const std::int64_t rounded = RoundedQuotient(magnitude, divisor);
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t result = negative ? -rounded : rounded;
    if (result > INT_MAX || result < INT_MIN)
        return -1;
    return static_cast<int>(result);
}

}  // namespace platform
