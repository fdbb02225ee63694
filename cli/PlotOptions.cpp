#include "cli/PlotOptions.h"

#include <charconv>

#include "cli/ChartExport.h"
#include "cli/SiValue.h"

namespace {

// Larger pictures only exhaust memory; no screen comes close.
constexpr int kMaxPictureSide = 20000;

// From a screen too coarse for any label to one far sharper than any printer.
constexpr int kMinDpi = 24;
constexpr int kMaxDpi = 2400;

bool ParseInRange(const char* first, const char* last, int low, int high, int& value)
{
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last && *first != '-' && value >= low && value <= high;
}

bool ParsePositive(const char* first, const char* last, int& value)
{
    return ParseInRange(first, last, 1, kMaxPictureSide, value);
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

// The component options and where each keeps its value.
struct ComponentOption {
    const char* name;
    std::optional<double> ComponentValues::*value;
};

constexpr ComponentOption kComponentOptions[] = {
    {"--fr", &ComponentValues::fr},   {"--lr", &ComponentValues::lr},   {"--cr", &ComponentValues::cr},
    {"--lm", &ComponentValues::lm},   {"--rac", &ComponentValues::rac}, {"--n", &ComponentValues::n},
    {"--rload", &ComponentValues::rload},
};

const ComponentOption* FindComponentOption(const std::string& arg)
{
    for (const ComponentOption& option : kComponentOptions) {
        if (arg == option.name)
            return &option;
    }
    return nullptr;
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
            std::string text;
            if (!value(text))
                return result;
            (options.ratioGiven ? options.moreRatios.emplace_back() : options.ratio) = text;
            options.ratioGiven = true;
        } else if (arg == "--quality") {
            std::string text;
            if (!value(text))
                return result;
            (options.qualityGiven ? options.moreQualities.emplace_back() : options.quality) = text;
            options.qualityGiven = true;
        } else if (arg == "--zvs") {
            options.zvs = true;
        } else if (arg == "--design") {
            options.design = true;
        } else if (arg == "--json") {
            std::string path;
            if (!value(path))
                return result;
            options.jsonPath = path;
        } else if (arg == "--gain") {
            std::string text;
            if (!value(text))
                return result;
            const std::optional<double> gain = ParsePositiveNumber(text);
            if (!gain) {
                result.error = "bad gain " + text + " (a positive number)";
                return result;
            }
            options.gains.push_back(*gain);
        } else if (const ComponentOption* component = FindComponentOption(arg)) {
            std::string text;
            if (!value(text))
                return result;
            const std::optional<double> parsed = ParseSiValue(text);
            if (!parsed) {
                result.error = "bad value " + text + " for " + arg + " (a positive number, optionally with p n u m k M)";
                return result;
            }
            options.components.*(component->value) = *parsed;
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
        } else if (arg == "--dpi") {
            std::string dpi;
            if (!value(dpi))
                return result;
            if (!ParseInRange(dpi.data(), dpi.data() + dpi.size(), kMinDpi, kMaxDpi, options.dpi)) {
                result.error = "bad dpi " + dpi + " (a whole number from " + std::to_string(kMinDpi) + " to "
                    + std::to_string(kMaxDpi) + ")";
                return result;
            }
        } else {
            result.error = "unknown option " + arg;
            return result;
        }
    }
    if (!options.moreRatios.empty() && !options.moreQualities.empty())
        result.error = "a family varies one of --ratio and --quality, not both";
    else if ((!options.moreRatios.empty() || !options.moreQualities.empty()) && options.paramsPath)
        result.error = "--params gives one ratio and one quality, not a family";
    return result;
}

std::string PlotUsage()
{
    return "Usage: rezonix-plot [options]\n"
           "Computes the LLC resonant tank's gain curve the way the Rezonix chart does.\n"
           "\n"
           "  --ratio TEXT     ratio Lm/Lr as typed (default \"5\"; ',' counts as '.')\n"
           "  --quality TEXT   quality factor of the circuit as typed (default \"0.4\")\n"
           "                   either of the two given more than once: a family of curves,\n"
           "                   one for each value, in every output\n"
           "  --params FILE    take both texts from a parameter file (over --ratio and --quality)\n"
           "  --csv FILE       write the sweep as CSV (g,h); '-' writes to standard output\n"
           "  --summary        print the inputs, the peak and the amplitude units\n"
           "  -o, --output FILE  write the chart: .png as the window shows it, .svg or .pdf\n"
           "                   as vector drawings at the picture's size in millimetres\n"
           "  --size WxH       the picture in pixels of the screen (default 1000x500)\n"
           "  --dpi N          the screen's dots per inch (default 96): 1920 x 1080 pixels\n"
           "                   per 96 dpi on 508 x 286 mm, so 192 is a screen at twice the\n"
           "                   scale; a PNG gets N/96 times the pixels per millimetre,\n"
           "                   SVG and PDF files do not change\n"
           "  --design         print the design answers: the exact peak, fr2, the no-load\n"
           "                   gain, the zero-phase point and, for each --gain, where the\n"
           "                   curve reaches it and the largest Q that still does\n"
           "  --json FILE      write the design answers as JSON; '-' is standard output\n"
           "  --gain G         a gain the design must reach; may be given more than once;\n"
           "                   on a chart, a dashed line marked where each curve meets it\n"
           "  --zvs            on a chart, the zero-phase boundary with its capacitive\n"
           "                   side (no ZVS) shaded\n"
           "  --fr FREQ        the resonant frequency Fr in Hz, for answers in hertz and\n"
           "                   a chart's frequency scale in hertz\n"
           "  --lr L --cr C    the resonant inductance and capacitance: give Fr\n"
           "  --lm L           the magnetising inductance, with --lr: gives the ratio\n"
           "  --rac R          the load the tank sees, with --lr --cr: gives the quality\n"
           "  --n N --rload R  turns ratio and output load instead: Rac = 8 N^2 R / pi^2\n"
           "                   (component values take p n u m k M: 53u, 66n, 85k, 1.2M)\n"
           "  -h, --help       show this text\n"
           "  --version        show the program's version\n"
           "\n"
           "Without --csv, -o, --design or --json, --summary is printed.\n"
           "Exit status: 0 done, 1 a file could not be read or written, 2 bad usage.\n";
}

std::string PlotVersion()
{
    return "rezonix-plot " REZONIX_VERSION "\n";
}
