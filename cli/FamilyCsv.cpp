#include "cli/FamilyCsv.h"

#include "platform/NumberFormat.h"

using platform::FormatExact;

std::string FamilyCsv(const std::vector<ResponseSweep>& sweeps, const std::vector<std::string>& names)
{
    std::string out = "g";
    for (const std::string& name : names)
        out += "," + name;
    out += '\n';
    // Every sweep has the same grid, whatever its inputs.
    const std::vector<ResponseSample>& grid = sweeps.front().samples;
    out.reserve(grid.size() * 24 * (sweeps.size() + 1));
    for (std::size_t i = 0; i < grid.size(); ++i) {
        out += FormatExact(grid[i].g);
        for (const ResponseSweep& sweep : sweeps) {
            out += ',';
            out += FormatExact(sweep.samples[i].h);
        }
        out += '\n';
    }
    return out;
}
