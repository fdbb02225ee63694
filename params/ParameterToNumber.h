#pragma once

#include <string>

// The number at the start of a parameter text, as the classic "C" atof reads it:
// blanks, sign, digits with an optional point, an optional e/E/d/D exponent.
// No hexadecimal, no "inf"/"nan" names; a text without a number gives 0.
double ParameterToNumber(const std::string& text);

// Length of the prefix of text that forms that number (0 when there is none).
std::size_t NumberPrefixLength(const std::string& text);
