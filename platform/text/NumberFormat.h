#pragma once

#include <string>

namespace platform {

// printf's "%.Nf" and "%.17g" as the "C" locale writes them, whatever locale
// the process runs under (Qt sets LC_ALL from the environment at start-up).
std::string FormatFixed(double value, int precision);
std::string FormatExact(double value);
// The shortest text that reads back as the same double: 1.2, not 1.19999999999999996.
std::string FormatShortest(double value);

}  // namespace platform
