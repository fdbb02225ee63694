/*
 * Lays out plain-text tables: label rows, aligned columns, and numbers in fixed form or, where
 * that shows too few or too many digits, with an exponent. Both figure functions hand zero and
 * non-finite values to FormatShortest before looking at magnitude, and share one scientific
 * fallback. Nothing is kept between calls.
 */
#include "cli/TableText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "chart/HertzText.h"
#include "platform/text/NumberFormat.h"

using platform::FormatFixed;
using platform::FormatShortest;

namespace {

constexpr std::size_t kLabelWidth = 22;
// An exact answer, to the digits a reader can still compare; with an exponent
// below kFixedFrom.
constexpr int kExactDigits = 12;
constexpr double kFixedFrom = 1e-3;
// A rounded figure in fixed form shows at least this many significant digits
// and at most kExactDigits, or it is written with an exponent.
constexpr int kLeastDigits = 3;

std::string Scientific(double value, int decimals)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    // to_chars writes no terminator, so the returned end bounds the text.
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string TableRow(const std::string& label, const std::string& text)
{
    std::string row = label;
    // A label of 22 or more bytes widens its own row, keeping one space before the text.
    row.resize(std::max(kLabelWidth, label.size() + 1), ' ');
    return row + text + "\n";
}

std::string ExactFigure(double value)
{
    if (value == 0 || !std::isfinite(value))
        return FormatShortest(value);
    const std::string scientific = Scientific(value, kExactDigits - 1);
    // The exponent after rounding, so that 9.9999999999996 counts as 10.
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    if (std::fabs(value) < kFixedFrom || exponent >= kExactDigits)
        return scientific;
    // 25001.25 has exponent 4 and gets 7 decimals; below 1 the negative exponent counts as 0, so
    // 0.05 gets 11.
    return FormatFixed(value, kExactDigits - 1 - std::max(exponent, 0));
}

std::string RoundedFigure(double value, int decimals)
{
    const double magnitude = std::fabs(value);
    if (value == 0 || !std::isfinite(value))
        return FormatShortest(value);
    // With 2 decimals, fixed form covers 1 up to 1e10: 1.00 shows 3 digits, 1e10 would show 13.
    if (magnitude >= std::pow(10.0, kLeastDigits - 1 - decimals) && magnitude < std::pow(10.0, kExactDigits - decimals))
        return FormatFixed(value, decimals);
    return Scientific(value, decimals);
}

std::string TableG(double g, const std::optional<double>& frHz)
{
    std::string text = "g " + ExactFigure(g);
    if (frHz)
        text += " (" + HertzText(g * *frHz, kTableHertzDigits) + ")";
    return text;
}

std::string ColumnsText(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::size_t> widths;
    for (const std::vector<std::string>& row : rows) {
        // Rows may differ in length: widths only grows, new columns starting at 0.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    }
    std::string out;
    for (const std::vector<std::string>& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            // A row's last cell is left unpadded, so no trailing blanks are added.
            if (i + 1 < row.size())
                line.resize(line.size() + widths[i] - row[i].size() + 2, ' ');
        }
        out += line + "\n";
    }
    return out;
}
