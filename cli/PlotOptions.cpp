#include "cli/PlotOptions.h"

#include <charconv>

#include "cli/ChartExport.h"

namespace {

// Larger pictures only exhaust memory; no screen comes close.
constexpr int kMaxPictureSide = 20000;

bool ParsePositive(const char* first, const char* last, int& value)
{
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last && *first != '-' && value > 0
        && value <= kMaxPictureSide;
}

// "WxH" in pixels, both from 1 to kMaxPictureSide.
bool ParseSize(const std::string& text, int& width, int& height)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const char* data = text.data();
    return ParsePositive(data, data + x, width) && ParsePositive(data + x + 1, data + text.size(), height);
}

}  // namespace

PlotOptionsResult ParsePlotOptions(const std::vector<std::string>& args)
{
    PlotOptionsResult result;
    PlotOptions& options = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= args.size()) {
                result.error = "option " + arg + " needs a value";
                return false;
            }
            target = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--summary") {
            options.summary = true;
        } else if (arg == "--ratio") {
            if (!value(options.ratio))
                return result;
        } else if (arg == "--quality") {
            if (!value(options.quality))
                return result;
        } else if (arg == "--params") {
            std::string path;
            if (!value(path))
                return result;
            options.paramsPath = path;
        } else if (arg == "--csv") {
            std::string path;
            if (!value(path))
                return result;
            options.csvPath = path;
        } else if (arg == "-o" || arg == "--output") {
            std::string path;
            if (!value(path))
                return result;
            if (!ChartFormatFromPath(path)) {
                result.error = "unknown chart format of " + path + " (use .png, .svg or .pdf)";
                return result;
            }
            options.chartPath = path;
        } else if (arg == "--size") {
            std::string size;
            if (!value(size))
                return result;
            if (!ParseSize(size, options.chartWidth, options.chartHeight)) {
                result.error = "bad size " + size + " (WxH in pixels, each 1 to " + std::to_string(kMaxPictureSide)
                    + ")";
                return result;
            }
        } else {
            result.error = "unknown option " + arg;
            return result;
        }
    }
    return result;
}

std::string PlotUsage()
{
    return "Usage: rezonix-plot [options]\n"
           "Computes the LLC resonant tank's gain curve the way the Rezonix chart does.\n"
           "\n"
           "  --ratio TEXT     ratio Lm/Lr as typed (default \"5\"; ',' counts as '.')\n"
           "  --quality TEXT   quality factor of the circuit as typed (default \"0.4\")\n"
           "  --params FILE    take both texts from a parameter file (over --ratio and --quality)\n"
           "  --csv FILE       write the sweep as CSV (g,h); '-' writes to standard output\n"
           "  --summary        print the inputs, the peak and the amplitude units\n"
           "  -o, --output FILE  write the chart: .png as the window shows it, .svg or .pdf\n"
           "                   as vector drawings at the picture's size in millimetres\n"
           "  --size WxH       the picture in pixels of a 96 dpi screen (default 1000x500)\n"
           "  -h, --help       show this text\n"
           "  --version        show the program's version\n"
           "\n"
           "Without --csv or -o, --summary is printed.\n"
           "Exit status: 0 done, 1 a file could not be read or written, 2 bad usage.\n";
}

std::string PlotVersion()
{
    return "rezonix-plot " REZONIX_VERSION "\n";
}
