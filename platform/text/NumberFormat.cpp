/*
 * Formats doubles with std::to_chars, whose output does not depend on the locale, and spells
 * infinities and NaN itself.
 */
#include "platform/text/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

std::string NonFinite(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::string FormatFixed(double value, int precision)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    // The largest double has 309 digits before the point, which leaves 89 for decimals after the
    // sign and the point.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return std::string(buffer, result.ptr);
}

std::string FormatExact(double value)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    char buffer[64];
    // 17 significant digits tell any two doubles apart: 0.1 gives 0.10000000000000001.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

std::string FormatShortest(double value)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    char buffer[64];
    // Without a precision, to_chars picks the fewest digits that read back as the same value: 0.1
    // stays 0.1.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace platform
