#pragma once

#include <string>

namespace platform {

// printf's "%.Nf" and "%.17g" as the "C" locale writes them, whatever locale
// the process runs under (Qt sets LC_ALL from the environment at start-up).
std::string FormatFixed(double value, int precision);
std::string FormatExact(double value);

}  // namespace platform
