#include "cli/SiValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::optional<double> PrefixScale(char letter)
{
    switch (letter) {
    case 'p': return 1e-12;
    case 'n': return 1e-9;
    case 'u': return 1e-6;
    case 'm': return 1e-3;
    case 'k': return 1e3;
    case 'M': return 1e6;
    default: return std::nullopt;
    }
}

// from_chars reads no sign but '-' and no "0x"; inf and nan are refused below,
// and so is a number out of the double's range (ec). Positive, or with zero 0 too (not -0).
std::optional<double> ParseNumber(std::string text, bool zero)
{
    std::replace(text.begin(), text.end(), ',', '.');
    const char* first = text.data();
    const char* last = first + text.size();
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    const bool allowed = value > 0 || (zero && value == 0 && !std::signbit(value));
    if (ec != std::errc() || end != last || first == last || !std::isfinite(value) || !allowed)
        return std::nullopt;
    return value;
}

std::optional<double> ParsePositive(const std::string& text)
{
    return ParseNumber(text, false);
}

// The SI grammar, with 0 allowed or not.
std::optional<double> ParseSi(const std::string& text, bool zero)
{
    if (text.empty())
        return std::nullopt;
    if (const std::optional<double> scale = PrefixScale(text.back())) {
        const std::optional<double> value = ParseNumber(text.substr(0, text.size() - 1), zero);
        if (!value || !std::isfinite(*value * *scale) || !(*value * *scale > 0 || (zero && *value == 0)))
            return std::nullopt;
        return *value * *scale;
    }
    return ParseNumber(text, zero);
}

}  // namespace

std::optional<double> ParseSiValue(const std::string& text)
{
    return ParseSi(text, false);
}

std::optional<double> ParseSiAmount(const std::string& text)
{
    return ParseSi(text, true);
}

std::optional<double> ParsePositiveNumber(const std::string& text)
{
    return ParsePositive(text);
}
