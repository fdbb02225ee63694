/*
 * Picks the chart format by comparing the end of a lowercased copy of the path with the known
 * extensions.
 */
#include "cli/ChartFormat.h"

namespace {

// Changes ASCII letters only, so the result doesn't depend on the locale.
std::string Lowercase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // Strictly longer, so a path of just ".png" has no format.
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::optional<ChartFormat> ChartFormatFromPath(const std::string& path)
{
    const std::string lower = Lowercase(path);
    if (EndsWith(lower, ".png"))
        return ChartFormat::Png;
    if (EndsWith(lower, ".svg"))
        return ChartFormat::Svg;
    if (EndsWith(lower, ".pdf"))
        return ChartFormat::Pdf;
    return std::nullopt;
}
