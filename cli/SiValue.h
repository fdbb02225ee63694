#pragma once

#include <optional>
#include <string>

// A component value as engineers write it: a positive finite decimal number
// with at most one SI prefix letter after it, p n u m k M ("53u", "66n",
// "85k", "1.2M"). None for anything else.
std::optional<double> ParseSiValue(const std::string& text);

// A positive finite decimal number without a prefix.
std::optional<double> ParsePositiveNumber(const std::string& text);
