#include "cli/PlotOptions.h"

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
        } else if (arg == "--summary") {
            options.summary = true;
        } else if (arg == "--ratio") {
            if (!value(options.ratio))
                return result;
        } else if (arg == "--quality") {
            if (!value(options.quality))
                return result;
        } else if (arg == "--csv") {
            std::string path;
            if (!value(path))
                return result;
            options.csvPath = path;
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
           "  --csv FILE       write the sweep as CSV (g,h); '-' writes to standard output\n"
           "  --summary        print the inputs, the peak and the amplitude units\n"
           "  --help           show this text\n"
           "\n"
           "Without --csv, --summary is printed.\n"
           "Exit status: 0 done, 1 a file could not be written, 2 bad usage.\n";
}
