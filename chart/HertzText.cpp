/*
 * Turns numbers into short text with an SI prefix and a unit. HertzText and SiText pass different
 * lengths of one prefix table to PrefixedText, which rounds, picks a prefix, then scales and
 * formats through Significant. No state is kept between calls.
 */
#include "chart/HertzText.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <span>

#include "platform/text/NumberFormat.h"

namespace {

struct Prefix {
    double scale;
    const char* letter;
};

// A frequency goes no lower than micro; a component's value down to pico.
constexpr Prefix kPrefixes[] = {
    {1e9, "G"}, {1e6, "M"}, {1e3, "k"}, {1, ""}, {1e-3, "m"}, {1e-6, "u"}, {1e-9, "n"}, {1e-12, "p"},
};
// Counts the entries from G to u, so it must change if a prefix is added or removed among them.
constexpr std::size_t kHertzPrefixes = 6;

std::string PrefixedText(double value, const std::string& unit, int significantDigits, std::span<const Prefix> prefixes)
{
    if (!std::isfinite(value))
        return platform::FormatExact(value) + " " + unit;
    // Rounded first, so that 999.99996 kHz at six digits becomes 1 MHz, not 1000 kHz.
    const std::string rounded = Significant(value, significantDigits);
    double number = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), number);
    // Catches negative zero too, which would otherwise print as "-0".
    if (number == 0)
        return "0 " + unit;
    // Stands when the value is below every scale: 2e-7 Hz becomes "0.2 uHz".
    const Prefix* chosen = &prefixes.back();
    // The first match wins, so the table must run from largest to smallest.
    for (const Prefix& prefix : prefixes) {
        if (std::fabs(number) >= prefix.scale) {
            chosen = &prefix;
            break;
        }
    }
    return Significant(number / chosen->scale, significantDigits) + " " + chosen->letter + unit;
}

}  // namespace

std::string Significant(double value, int digits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    // to_chars writes no terminator, so its end pointer sets the length.
    return std::string(buffer, result.ptr);
}

std::string HertzText(double hz, int significantDigits)
{
    return PrefixedText(hz, "Hz", significantDigits, std::span(kPrefixes).first(kHertzPrefixes));
}

std::string SiText(double value, const std::string& unit, int significantDigits)
{
    return PrefixedText(value, unit, significantDigits, kPrefixes);
}
