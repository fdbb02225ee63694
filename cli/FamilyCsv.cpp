/*
 * Writes the sweeps side by side as CSV, building the header from the names and then one row for
 * each grid point. Columns are matched by index, so names, sweeps and any exact curves must come
 * in the same order and number.
 */
#include "cli/FamilyCsv.h"

#include "platform/text/NumberFormat.h"

using platform::FormatExact;

std::string FamilyCsv(const std::vector<ResponseSweep>& sweeps, const std::vector<std::string>& names,
                      const std::vector<ExactCurve>& exact)
{
    const bool single = names.size() == 1;
    std::string out = "g";
    for (const std::string& name : names) {
        out += "," + name;
        if (!exact.empty()) {
            const std::string prefix = single ? "" : name + " ";
            out += "," + prefix + "exact," + prefix + "states," + prefix + "i_switch";
        }
    }
    // The grid is taken from the first sweep, so at least one is required.
    out += '\n';
    // Every sweep has the same grid, whatever its inputs.
    const std::vector<ResponseSample>& grid = sweeps.front().samples;
    // Only an estimate, at 24 characters a cell; a longer text still grows the string.
    out.reserve(grid.size() * 24 * (sweeps.size() + 1) * (exact.empty() ? 1 : 4));
    for (std::size_t i = 0; i < grid.size(); ++i) {
        out += FormatExact(grid[i].g);
        for (std::size_t c = 0; c < sweeps.size(); ++c) {
            out += ',';
            out += FormatExact(sweeps[c].samples[i].h);
            if (exact.empty())
                continue;
            if (const std::optional<ExactPoint>& point = exact[c].samples[i].point)
                out += ',' + FormatExact(point->gain) + ',' + point->states + ',' + FormatExact(point->iSwitch);
            else
                out += ",,,";
        }
        out += '\n';
    }
    return out;
}
