#pragma once

#include <optional>
#include <string>
#include <vector>

// The text tables' pieces (--design, --at): a row, and numbers to the digits a reader compares.

// "label" padded to the table's column, then text and a newline.
std::string TableRow(const std::string& label, const std::string& text);

// An exact answer: 12 digits in all, the units digit counted even when it is
// 0 (0.49278771554, 1.38753684321, 25001.2499887), or 12 significant digits
// with an exponent outside 1e-3 to 1e12.
std::string ExactFigure(double value);

// A figure rounded to a few decimals, as the chart writes it, unless that
// would show fewer than 3 significant digits or more than 12: then the same
// number of digits after the first, with an exponent.
std::string RoundedFigure(double value, int decimals);

// In hertz, to the tables' digits.
inline constexpr int kTableHertzDigits = 9;

// "g 0.5 (50 kHz)": g as an exact figure, in hertz too where Fr is known.
std::string TableG(double g, const std::optional<double>& frHz);

// Rows of cells in columns as wide as their widest cell, two spaces apart, a line each.
std::string ColumnsText(const std::vector<std::vector<std::string>>& rows);
