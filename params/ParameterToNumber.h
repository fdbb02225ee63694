#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The number at the start of a parameter text, as the classic "C" atof reads it:
// blanks, sign, digits with an optional point, an optional e/E/d/D exponent.
// No hexadecimal, no "inf"/"nan" names; a text without a number gives 0.
double ParameterToNumber(const std::string& text);

// Length of the prefix of text that forms that number (0 when there is none).
std::size_t NumberPrefixLength(const std::string& text);

// The number a parameter text stands for, wherever one is read (the window's
// chart, the exporter, the design answers): each ',' counts as '.', then the
// leading number as above.
double ParameterTextNumber(std::string_view text);

// The same, leaving the text normalised in place: the window's dialog shows
// its own texts with '.' next time.
double NormalizeParameterText(std::string& text);
