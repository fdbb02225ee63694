#include "chart/HertzText.h"

#include <charconv>
#include <cmath>
#include <iterator>

#include "platform/text/NumberFormat.h"

namespace {

struct Prefix {
    double scale;
    const char* unit;
};

constexpr Prefix kPrefixes[] = {
    {1e9, " GHz"}, {1e6, " MHz"}, {1e3, " kHz"}, {1, " Hz"}, {1e-3, " mHz"}, {1e-6, " uHz"},
};

}  // namespace

std::string Significant(double value, int digits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

std::string HertzText(double hz, int significantDigits)
{
    if (!std::isfinite(hz))
        return platform::FormatExact(hz) + " Hz";
    // Rounded first, so that 999.99996 kHz at six digits becomes 1 MHz, not 1000 kHz.
    const std::string rounded = Significant(hz, significantDigits);
    double value = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), value);
    if (value == 0)
        return "0 Hz";
    const Prefix* chosen = &kPrefixes[std::size(kPrefixes) - 1];
    for (const Prefix& prefix : kPrefixes) {
        if (std::fabs(value) >= prefix.scale) {
            chosen = &prefix;
            break;
        }
    }
    return Significant(value / chosen->scale, significantDigits) + chosen->unit;
}
