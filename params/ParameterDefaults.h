#pragma once

// What the chart starts with when nothing was saved.
inline constexpr const char* kDefaultRatio = "5";
inline constexpr const char* kDefaultQuality = "0.4";
