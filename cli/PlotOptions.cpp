/*
 * Reads the arguments of rezonix-plot into PlotOptions, driven by the option table, and writes the
 * usage text from the same table. ParsePlotOptions goes through the arguments once, counting each
 * row's uses, reading its value, noting where an output goes and storing the result. Checks of
 * options against each other wait until the loop is over, because options may come in any order.
 * The first error found ends the parsing and is returned as text. The counters in given run
 * parallel to the table's rows, which the helpers that receive them rely on.
 */
#include "cli/PlotOptions.h"

#include <charconv>
#include <cstddef>
#include <span>
#include <string_view>

#include "cli/ChartFormat.h"
#include "cli/OutputDestinations.h"
#include "cli/PlotOptionTable.h"
#include "cli/SiValue.h"

namespace {

// Larger pictures only exhaust memory; no screen comes close.
constexpr int kMaxPictureSide = 20000;

// From a screen too coarse for any label to one far sharper than any printer.
constexpr int kMinDpi = 24;
constexpr int kMaxDpi = 2400;

// --vin MIN:NOM:MAX.
constexpr std::size_t kRangeVoltages = 3;

// Where --help starts a row's text.
constexpr std::size_t kHelpColumn = 19;

bool ParseInRange(const char* first, const char* last, int low, int high, int& value)
{
    // from_chars skips no spaces, takes no '+' and reports overflow through ec. Requiring end ==
    // last refuses trailing text such as "96px". The emptiness test must stand before *first is
    // read. value may already be overwritten when a number is refused for its range, so callers
    // use it only on true.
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
    // Splits at the first 'x': in "1000x500" x is 4, leaving "1000" and "500". "1x2x3" fails
    // because the second side, "2x3", is not read to its end, and "x500" fails on its empty first
    // side.
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const char* data = text.data();
    return ParsePositive(data, data + x, width) && ParsePositive(data + x + 1, data + text.size(), height);
}

// Where an output goes: the file its option names, or standard output.
bool IsFile(OptionValue value)
{
    return value == OptionValue::File || value == OptionValue::ChartFile;
}

const PlotOptionRow* FindRow(const std::string& arg)
{
    for (const PlotOptionRow& row : PlotOptionRows()) {
        if (arg == row.name || (row.alias && arg == row.alias))
            return &row;
    }
    return nullptr;
}

// Reads the value of arg by its row's kind into a; the usage error, or empty.
std::string ReadValue(const PlotOptionRow& row, const std::string& arg, OptionArgument& a)
{
    const std::string& text = a.text;
    switch (row.value) {
    case OptionValue::None:
    case OptionValue::Text:
        return {};
    case OptionValue::File:
        if (!text.empty())
            return {};
        return "an empty file name for " + arg;
    case OptionValue::ChartFile:
        if (text.empty())
            return "an empty file name for " + arg;
        if (ChartFormatFromPath(text))
            return {};
        return "unknown chart format of " + text + " (use .png, .svg or .pdf)";
    case OptionValue::Number:
        if (const std::optional<double> number = ParsePositiveNumber(text)) {
            a.number = *number;
            return {};
        }
        // Cuts the leading "--", so "--gain 0" gives "bad gain 0". The rows of this kind have no
        // short alias, which would lose its letter here.
        return "bad " + arg.substr(2) + " " + text + " (a positive number)";
    case OptionValue::SiValue:
        if (const std::optional<double> number = ParseSiValue(text)) {
            a.number = *number;
            return {};
        }
        return "bad value " + text + " for " + arg + " (a positive number, optionally with p n u m k M)";
    case OptionValue::Size:
        if (ParseSize(text, a.width, a.height))
            return {};
        return "bad size " + text + " (WxH in pixels, each 1 to " + std::to_string(kMaxPictureSide) + ")";
    case OptionValue::Dpi:
        if (ParseInRange(text.data(), text.data() + text.size(), kMinDpi, kMaxDpi, a.whole))
            return {};
        return "bad dpi " + text + " (a whole number from " + std::to_string(kMinDpi) + " to "
            + std::to_string(kMaxDpi) + ")";
    case OptionValue::Amount:
        if (const std::optional<double> number = ParseSiAmount(text)) {
            a.number = *number;
            return {};
        }
        return "bad value " + text + " for " + arg + " (0 or a positive number, optionally with p n u m k M)";
    case OptionValue::Voltages: {
        // V, or MIN:NOM:MAX.
        std::size_t from = 0;
        // Runs one step past the last character so that the end closes a part just as ':' does.
        // "350:390:410" has 11 characters: parts end at 3, 7 and 11, and from moves to 4, 8 and
        // then 12. Only from == size + 1 shows that the last part was read, as a break leaves from
        // at the start of the bad part. "350:410" reads to the end but is refused for holding two
        // numbers.
        for (std::size_t to = 0; to <= text.size(); ++to) {
            if (to < text.size() && text[to] != ':')
                continue;
            const std::optional<double> number = ParseSiValue(text.substr(from, to - from));
            if (!number)
                break;
            a.numbers.push_back(*number);
            from = to + 1;
        }
        if (from == text.size() + 1 && (a.numbers.size() == 1 || a.numbers.size() == kRangeVoltages))
            return {};
        return "bad value " + text + " for " + arg
            + " (V, or MIN:NOM:MAX: positive numbers, optionally with p n u m k M)";
    }
    case OptionValue::Bridge:
        if (text == "half" || text == "full") {
            a.bridge = text == "full" ? Bridge::Full : Bridge::Half;
            return {};
        }
        return "bad bridge " + text + " (half or full)";
    }
    return {};
}

std::string RepeatError(const PlotOptionRow& row, const std::string& arg)
{
    if (row.most == 1)
        return arg + " may be given only once";
    return arg + " may be given at most " + std::to_string(row.most) + " times";
}

// "-o, --design, --json": the options that ask for these outputs.
std::string OutputNames(unsigned outputs)
{
    std::string text;
    for (const PlotOptionRow& row : PlotOptionRows()) {
        // Prefers the short alias and keeps the table's order: kChartOutput | kMapOutput gives
        // "-o, --map".
        if (row.output & outputs)
            text += (text.empty() ? "" : ", ") + std::string(row.alias ? row.alias : row.name);
    }
    return text;
}

// The outputs the given options ask for; when none, the summary, or for requirements their table.
unsigned AskedOutputs(std::span<const int> given, bool requirements)
{
    const std::span<const PlotOptionRow> rows = PlotOptionRows();
    unsigned outputs = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        outputs |= given[i] > 0 ? rows[i].output : 0u;
    // Options that ask for no output leave the mask at 0, so "--ratio 7" alone still prints the
    // summary.
    if (outputs)
        return outputs;
    return requirements ? unsigned{kDesignOutput} : unsigned{kSummaryOutput};
}

// Options given for outputs none of which was asked for: harmless, but the
// user meant something by them.
std::string UnusedNote(std::span<const int> given, unsigned outputs, bool requirements)
{
    const std::span<const PlotOptionRow> rows = PlotOptionRows();
    // --at names --fr in its reads field, so --fr beside --at is not reported, although its own
    // usedBy mask lacks kPointOutput.
    const auto readByAnother = [&](const PlotOptionRow& row) {
        for (std::size_t j = 0; j < rows.size(); ++j) {
            if (given[j] > 0 && rows[j].reads && std::string_view(rows[j].reads) == row.name)
                return true;
        }
        return false;
    };
    std::string unused;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const unsigned usedBy = requirements ? rows[i].rangeUsedBy : rows[i].usedBy;
        // For "--zvs --csv a.csv" usedBy is 1 and outputs is 8, so 1 & 8 is 0 and the note says
        // "nothing here uses --zvs (for -o)". A usedBy of 0 means that every run uses the option,
        // so it must be let through before the mask test.
        if (given[i] > 0 && usedBy != 0 && (usedBy & outputs) == 0 && !readByAnother(rows[i]))
            unused += (unused.empty() ? "" : ", ") + std::string(rows[i].name) + " (for " + OutputNames(usedBy) + ")";
    }
    return unused.empty() ? unused : "nothing here uses " + unused;
}

// Whether the options ask for requirements' answers: a requirement, or --vin as a range.
bool AsksForRequirements(std::span<const int> given, const PlotOptions& o)
{
    const std::span<const PlotOptionRow> rows = PlotOptionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (given[i] > 0 && rows[i].role == RangeRole::Requirement)
            return true;
    }
    return o.vinRange.has_value();
}

// With requirements: each of them there, and nothing that answers for one curve.
std::string RequirementOptionsError(std::span<const int> given, const PlotOptions& o)
{
    const std::span<const PlotOptionRow> rows = PlotOptionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (given[i] > 0 && rows[i].role == RangeRole::CurveOnly)
            return std::string(rows[i].name) + " is for one curve, not for the requirements"
                   " (--vin MIN:NOM:MAX --vout --pout): their tank gives the curves and the load";
    }
    // Comes before the list of missing options, or a single voltage would be reported as no --vin
    // at all.
    if (o.vin)
        return "the requirements take --vin as MIN:NOM:MAX";
    // Collects all that is missing into one message: --vout alone yields "--vin MIN:NOM:MAX --pout
    // missing".
    std::string missing;
    if (!o.vinRange)
        missing += " --vin MIN:NOM:MAX";
    if (!o.vout)
        missing += " --vout";
    if (!o.pout)
        missing += " --pout";
    if (!missing.empty())
        return "the requirements need --vin MIN:NOM:MAX, --vout and --pout:" + missing + " missing";
    return {};
}

// The operating point's options against each other.
std::string ExactPointError(const PlotOptions& o)
{
    const ComponentValues& c = o.components;
    if (o.netlistPath && !o.at)
        return "--netlist needs --at";
    // The point's answers are the standard output of any run with --at.
    if (o.netlistPath && *o.netlistPath == "-")
        return "--netlist writes a file: standard output takes --at's answers";
    if (o.netlistPath && (!o.moreRatios.empty() || !o.moreQualities.empty()))
        return "--netlist takes one curve, not a family";
    // The load may come as --rac or as the pair --n and --rload; one of that pair alone is not
    // enough.
    if (o.vin && !(c.lr && c.cr && (c.rac || (c.n && c.rload))))
        return "--vin needs the components: --lr --cr and --n --rload (or --rac)";
    return {};
}

}  // namespace

PlotOptionsResult ParsePlotOptions(const std::vector<std::string>& args)
{
    PlotOptionsResult result;
    PlotOptions& options = result.options;
    const std::span<const PlotOptionRow> rows = PlotOptionRows();
    std::vector<int> given(rows.size());
    std::vector<OutputPlace> places;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const PlotOptionRow* row = FindRow(arg);
        if (!row) {
            result.error = "unknown option " + arg;
            return result;
        }
        OptionArgument argument;
        if (row->value != OptionValue::None) {
            if (i + 1 >= args.size()) {
                result.error = "option " + arg + " needs a value";
                return result;
            }
            // The next argument is the value whatever it looks like, which lets "-" through as
            // standard output. Advancing i keeps it from being read as an option.
            argument.text = args[++i];
        }
        const int times = ++given[static_cast<std::size_t>(row - rows.data())];
        if (times > row->most) {
            result.error = RepeatError(*row, arg);
            return result;
        }
        result.error = ReadValue(*row, arg, argument);
        if (!result.error.empty())
            return result;
        // Noted only the first time, or "--design --design" would clash with itself over standard
        // output. Outputs that name no file, such as --design and --at, count as "-", so "--design
        // --json -" is found to share a place.
        if (row->output && times == 1)
            places.push_back({arg, IsFile(row->value) ? argument.text : "-"});
        row->store(options, argument);
    }
    options.requirements = AsksForRequirements(given, options);
    if (options.requirements)
        result.error = RequirementOptionsError(given, options);
    else if (!options.moreRatios.empty() && !options.moreQualities.empty())
        result.error = "a family varies one of --ratio and --quality, not both";
    else if ((!options.moreRatios.empty() || !options.moreQualities.empty()) && options.paramsPath)
        result.error = "--params gives one ratio and one quality, not a family";
    else
        result.error = ExactPointError(options);
    // Help and version skip the checks on outputs, but an error found before this point is still
    // returned with them.
    if (!result.error.empty() || options.help || options.version)
        return result;
    result.error = SharedDestinationError(places);
    result.outputs = AskedOutputs(given, options.requirements);
    result.note = UnusedNote(given, result.outputs, options.requirements);
    return result;
}

std::string PlotUsage()
{
    std::string usage = "Usage: rezonix-plot [options]\n"
                        "Computes the LLC resonant tank's gain curve the way the Rezonix chart does.\n"
                        "\n";
    for (const PlotOptionRow& row : PlotOptionRows()) {
        // "  --csv FILE" is 12 characters and gets 7 spaces to reach column 19. "  -o, --output
        // FILE" is 19 already, so it gets two spaces and its text starts at 21.
        std::string names = std::string("  ") + (row.alias ? std::string(row.alias) + ", " : "") + row.name;
        if (row.valueName)
            names += std::string(" ") + row.valueName;
        // A long name pushes its first line along; the rest keep the column.
        names += names.size() + 2 > kHelpColumn ? std::string(2, ' ') : std::string(kHelpColumn - names.size(), ' ');
        usage += names;
        // Copies the help text line by line, ending each with a newline. At the terminator line
        // stays on it instead of stepping past, which ends the loop; an empty help text would
        // leave the row without a newline.
        for (const char* line = row.help; *line;) {
            const char* end = line;
            while (*end && *end != '\n')
                ++end;
            if (line != row.help)
                usage += std::string(kHelpColumn, ' ');
            usage.append(line, end);
            usage += '\n';
            line = *end ? end + 1 : end;
        }
    }
    usage += "\n"
             "A TEXT is read as the window reads it: ',' counts as '.', and the number\n"
             "it starts with counts, whatever follows (\"5x\" is 5, \"x\" is 0).\n"
             "Other numbers are positive: digits with '.' or ',' as the decimal point and\n"
             "an optional exponent (1.2, 1,2, 5e-3), and nothing after them;\n"
             "FREQ, L, C, R, N, V, W, T and M may end in one SI prefix p n u m k M\n"
             "(53u, 66n, 85k); --vf and --margin may be 0.\n"
             "--ratio or --quality may be given up to "
        + std::to_string(kMaxFamilyCurves) + " times (a family), --gain up to " + std::to_string(kMaxGains)
        + " times,\n"
          "any other option that takes a value once. Two outputs may not write one\n"
          "file, nor both write to standard output.\n"
          "Without --csv, -o, --design, --json or --at, --summary is printed;\n"
          "for the requirements, without --csv, -o, --json or --map, --design.\n"
          "Exit status: 0 done, 1 a file could not be read or written, 2 bad usage.\n";
    return usage;
}

std::string PlotVersion()
{
    // REZONIX_VERSION must expand to a string literal, as the three pieces are joined at compile
    // time.
    return "rezonix-plot " REZONIX_VERSION "\n";
}
