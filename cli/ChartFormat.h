#pragma once

#include <optional>
#include <string>

enum class ChartFormat { Png, Svg, Pdf };

// By the file name's extension, in any letter case; none for any other.
std::optional<ChartFormat> ChartFormatFromPath(const std::string& path);
