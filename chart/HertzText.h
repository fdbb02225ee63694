#pragma once

#include <string>

// A frequency in hertz with an SI prefix, to the given significant digits and
// without trailing zeros: "8.5 kHz", "42.5 kHz", "85 kHz", "1.2 MHz".
// Locale-free, as every number rezonix writes.
std::string HertzText(double hz, int significantDigits);

// Any value in its unit the same way, with prefixes from G down to p: "88.3 uH", "39.7 nF".
std::string SiText(double value, const std::string& unit, int significantDigits);

// value to that many significant digits, in the shortest of fixed and exponent forms ("5e+06").
std::string Significant(double value, int digits);
