/*
 * Holds the command line's options as data: how each is spelt, what kind of value follows it, how
 * often it may come, which outputs it asks for or serves, and how its value is stored. The parser
 * finds a row by name, reads the argument by the row's kind and passes the result to the row's
 * store function, which writes it into PlotOptions. The stores check nothing themselves, so they
 * rely on the value having been read successfully first. The output masks are compared after
 * parsing, to pick the outputs and to tell the user about options that had no effect.
 */
#include "cli/PlotOptionTable.h"

#include <array>
#include <string>
#include <vector>

namespace {

using Argument = OptionArgument;

// --ratio and --quality: the first value replaces the default, each later one
// adds a curve to the family.
void AddText(std::string& text, bool& given, std::vector<std::string>& more, const std::string& value)
{
    (given ? more.emplace_back() : text) = value;
    // Set after the choice above, which needs the old value: the first call must overwrite the
    // default and later ones must append. "--ratio 5 --ratio 7 --ratio 9" leaves "5" in text and
    // "7", "9" in more. Setting it earlier would keep the default as an unwanted first curve.
    given = true;
}

// Masks are built from PlotOutput's bits, so one test with & tells whether an option serves any
// output of the run. kAnswers is 2 | 4 = 6: with --json alone the outputs are 4, 6 & 4 is not 0,
// and an option marked kAnswers counts as used.
constexpr unsigned kAnswers = kDesignOutput | kJsonOutput;
// Used only in the rangeUsedBy column, since a map exists only in a run for requirements. There
// --size and --dpi count as used when either picture is written; in a run for curves their usedBy
// column names the chart alone.
constexpr unsigned kPictures = kChartOutput | kMapOutput;
// The switching limits and ZVS: the verdict and the map show them, the chart does not.
constexpr unsigned kRangeLimits = kAnswers | kMapOutput;

// Values go to PlotOptionRow's fields by position: name, alias, kind, value name, most, output,
// usedBy, role, rangeUsedBy, help, store and, at the end where given, reads. The two numbers after
// most are easily swapped: output is what the option makes the run write, usedBy is what it merely
// affects. So --csv has output kCsvOutput and usedBy 0, while --zvs has output 0 and usedBy
// kChartOutput. The order of rows shows in --help and in the lists of names in messages. Stores
// must not capture anything, or they would not convert to the plain function pointer.
const PlotOptionRow kRows[] = {
    {"--ratio", nullptr, OptionValue::Text, "TEXT", kMaxFamilyCurves, 0, 0, RangeRole::CurveOnly, 0,
     "ratio Lm/Lr as typed in the window (default \"5\")",
     [](PlotOptions& o, const Argument& a) { AddText(o.ratio, o.ratioGiven, o.moreRatios, a.text); }},
    {"--quality", nullptr, OptionValue::Text, "TEXT", kMaxFamilyCurves, 0, 0, RangeRole::CurveOnly, 0,
     "quality factor of the circuit as typed (default \"0.4\");\n"
     "either of the two given more than once: a family of\n"
     "curves, one for each value, in every output",
     [](PlotOptions& o, const Argument& a) { AddText(o.quality, o.qualityGiven, o.moreQualities, a.text); }},
    {"--params", nullptr, OptionValue::File, "FILE", 1, 0, 0, RangeRole::CurveOnly, 0,
     "take both texts from a parameter file (over --ratio and --quality)",
     [](PlotOptions& o, const Argument& a) { o.paramsPath = a.text; }},
    {"--csv", nullptr, OptionValue::File, "FILE", 1, kCsvOutput, 0, RangeRole::Shared, 0,
     "write the sweep as CSV (g,h); '-' writes to standard output",
     [](PlotOptions& o, const Argument& a) { o.csvPath = a.text; }},
    {"--summary", nullptr, OptionValue::None, nullptr, kAnyNumberOfTimes, kSummaryOutput, 0, RangeRole::CurveOnly, 0,
     "print the inputs, the peak and the amplitude units",
     [](PlotOptions& o, const Argument&) { o.summary = true; }},
    {"--output", "-o", OptionValue::ChartFile, "FILE", 1, kChartOutput, 0, RangeRole::Shared, 0,
     "write the chart: .png as the window shows it, .svg or .pdf\n"
     "as vector drawings at the picture's size in millimetres",
     [](PlotOptions& o, const Argument& a) { o.chartPath = a.text; }},
    {"--size", nullptr, OptionValue::Size, "WxH", 1, 0, kChartOutput, RangeRole::Shared, kPictures,
     "the picture in pixels of the screen (default 1000x500)",
     [](PlotOptions& o, const Argument& a) {
         // Both sides come from a single "WxH" that was accepted as a whole, each from 1 to 20000
         // pixels, so the width is never replaced without the height. "800x600" stores 800 and
         // 600; a bad size ends the parsing before this runs.
         o.chartWidth = a.width;
         o.chartHeight = a.height;
     }},
    {"--dpi", nullptr, OptionValue::Dpi, "N", 1, 0, kChartOutput, RangeRole::Shared, kPictures,
     "the screen's dots per inch (default 96): 1920 x 1080 pixels\n"
     "per 96 dpi on 508 x 286 mm, so 192 is a screen at twice the\n"
     "scale; a PNG gets N/96 times the pixels per millimetre,\n"
     "SVG and PDF files do not change",
     [](PlotOptions& o, const Argument& a) { o.dpi = a.whole; }},
    {"--design", nullptr, OptionValue::None, nullptr, kAnyNumberOfTimes, kDesignOutput, 0, RangeRole::Shared, 0,
     "print the design answers: the exact peak, fr2, the no-load\n"
     "gain, the zero-phase point and, for each --gain, where the\n"
     "curve reaches it and the largest Q that still does",
     [](PlotOptions& o, const Argument&) { o.design = true; }},
    {"--json", nullptr, OptionValue::File, "FILE", 1, kJsonOutput, 0, RangeRole::Shared, 0,
     "write the design answers as JSON; '-' is standard output",
     [](PlotOptions& o, const Argument& a) { o.jsonPath = a.text; }},
    {"--gain", nullptr, OptionValue::Number, "G", kMaxGains, 0, kChartOutput | kAnswers, RangeRole::CurveOnly, 0,
     "a gain the design must reach; may be given more than once;\n"
     "on a chart, a dashed line marked where each curve meets it",
     [](PlotOptions& o, const Argument& a) { o.gains.push_back(a.number); }},
    {"--zvs", nullptr, OptionValue::None, nullptr, kAnyNumberOfTimes, 0, kChartOutput, RangeRole::Shared, kChartOutput,
     "on a chart, the zero-phase boundary with its capacitive\n"
     "side (no ZVS) shaded",
     [](PlotOptions& o, const Argument&) { o.zvs = true; }},
    {"--exact", nullptr, OptionValue::None, nullptr, kAnyNumberOfTimes, 0, kChartOutput | kAnswers | kCsvOutput,
     RangeRole::Shared, 0,
     "the switched tank's exact steady state beside FHA: its curve,\n"
     "peak and gain crossings in every output",
     [](PlotOptions& o, const Argument&) { o.exact = true; }},
    {"--at", nullptr, OptionValue::SiValue, "G", 1, kPointOutput, 0, RangeRole::CurveOnly, 0,
     "the exact answers at one operating point: g from 0.1 to 30,\n"
     "or a frequency in Hz where Fr is known (--fr, or --lr --cr)",
     [](PlotOptions& o, const Argument& a) { o.at = a.number; }, "--fr"},
    {"--vin", nullptr, OptionValue::Voltages, "V", 1, 0, kPointOutput | kNetlistOutput, RangeRole::Shared, 0,
     "the bridge's supply, for --at in amperes and volts too;\n"
     "needs --lr --cr and --n --rload (or --rac); as MIN:NOM:MAX,\n"
     "the input range of the requirements (see --vout)",
     [](PlotOptions& o, const Argument& a) {
         // The reader accepts one number or exactly three, so the other branch can index up to 2.
         // "400" sets vin to 400 and leaves vinRange empty; "350:390:410" sets vinRange to those
         // three and leaves vin empty. The choice matters beyond this row: a filled vinRange by
         // itself turns the run into one for requirements, where a single vin is refused. Since
         // --vin may be given once, the two are never both set.
         if (a.numbers.size() == 1)
             o.vin = a.numbers[0];
         else
             o.vinRange = std::array<double, 3>{a.numbers[0], a.numbers[1], a.numbers[2]};
     }},
    {"--bridge", nullptr, OptionValue::Bridge, "half|full", 1, 0, kPointOutput | kNetlistOutput, RangeRole::Shared, 0,
     "half (default): the tank sees +-Vin/2; full: +-Vin",
     [](PlotOptions& o, const Argument& a) { o.bridge = a.bridge; }},
    {"--netlist", nullptr, OptionValue::File, "FILE", 1, kNetlistOutput, 0, RangeRole::CurveOnly, 0,
     "write the tank at the --at point as an ngspice netlist,\n"
     "started on the exact orbit, to a file (--at's answers\n"
     "take standard output)",
     [](PlotOptions& o, const Argument& a) { o.netlistPath = a.text; }},
    {"--fr", nullptr, OptionValue::SiValue, "FREQ", 1, 0, kChartOutput | kAnswers, RangeRole::Shared, 0,
     "the resonant frequency Fr in Hz, for answers in hertz,\n"
     "a chart's frequency scale in hertz and --at in hertz",
     [](PlotOptions& o, const Argument& a) { o.components.fr = a.number; }},
    {"--lr", nullptr, OptionValue::SiValue, "L", 1, 0, 0, RangeRole::Shared, 0,
     "the resonant inductance; with --cr gives Fr",
     [](PlotOptions& o, const Argument& a) { o.components.lr = a.number; }},
    {"--cr", nullptr, OptionValue::SiValue, "C", 1, 0, 0, RangeRole::Shared, 0,
     "the resonant capacitance",
     [](PlotOptions& o, const Argument& a) { o.components.cr = a.number; }},
    {"--lm", nullptr, OptionValue::SiValue, "L", 1, 0, 0, RangeRole::Shared, 0,
     "the magnetising inductance; with --lr gives the ratio",
     [](PlotOptions& o, const Argument& a) { o.components.lm = a.number; }},
    {"--rac", nullptr, OptionValue::SiValue, "R", 1, 0, 0, RangeRole::CurveOnly, 0,
     "the load the tank sees; with --lr --cr gives the quality",
     [](PlotOptions& o, const Argument& a) { o.components.rac = a.number; }},
    {"--n", nullptr, OptionValue::SiValue, "N", 1, 0, 0, RangeRole::Shared, 0,
     "the turns ratio, with --rload in place of --rac:\n"
     "Rac = 8 N^2 R / pi^2",
     [](PlotOptions& o, const Argument& a) { o.components.n = a.number; }},
    {"--rload", nullptr, OptionValue::SiValue, "R", 1, 0, 0, RangeRole::CurveOnly, 0,
     "the load on the output, with --n",
     [](PlotOptions& o, const Argument& a) { o.components.rload = a.number; }},
    {"--vout", nullptr, OptionValue::SiValue, "V", 1, 0, 0, RangeRole::Requirement, 0,
     "the output voltage at full load: with --vin MIN:NOM:MAX and\n"
     "--pout, the requirements; with the tank (--lr --cr --lm --n),\n"
     "--design, --json, -o, --csv and --map answer for its six\n"
     "corners {Vin min, nom, max} x {full, light load}; with --fr\n"
     "and no tank, for the tank the search finds (--n fixes n),\n"
     "beside the one FHA would have chosen",
     [](PlotOptions& o, const Argument& a) { o.vout = a.number; }},
    {"--pout", nullptr, OptionValue::SiValue, "W", 1, 0, 0, RangeRole::Requirement, 0,
     "the output power at full load",
     [](PlotOptions& o, const Argument& a) { o.pout = a.number; }},
    {"--light", nullptr, OptionValue::Number, "F", 1, 0, 0, RangeRole::Requirement, 0,
     "the light load as a share of --pout, in (0, 1] (default 0.1)",
     [](PlotOptions& o, const Argument& a) { o.light = a.number; }},
    {"--fmin", nullptr, OptionValue::SiValue, "FREQ", 1, 0, 0, RangeRole::Requirement, kRangeLimits,
     "the lowest switching frequency allowed (default none)",
     [](PlotOptions& o, const Argument& a) { o.fminHz = a.number; }},
    {"--fmax", nullptr, OptionValue::SiValue, "FREQ", 1, 0, 0, RangeRole::Requirement, kRangeLimits,
     "the highest switching frequency allowed (default 3 Fr)",
     [](PlotOptions& o, const Argument& a) { o.fmaxHz = a.number; }},
    {"--vf", nullptr, OptionValue::Amount, "V", 1, 0, 0, RangeRole::Requirement, 0,
     "the rectifier's forward drop in each conduction path (default 0)",
     [](PlotOptions& o, const Argument& a) { o.vf = a.number; }},
    {"--margin", nullptr, OptionValue::Amount, "M", 1, 0, 0, RangeRole::Requirement, kAnswers,
     "the gain headroom over M at Vin min (default 0.1)",
     [](PlotOptions& o, const Argument& a) { o.margin = a.number; }},
    {"--dead-time", nullptr, OptionValue::SiValue, "T", 1, 0, 0, RangeRole::Requirement, kRangeLimits,
     "the bridge's dead time, with --coss: ZVS needs the switching\n"
     "current's charge to cover the bridge node's swing",
     [](PlotOptions& o, const Argument& a) { o.deadTime = a.number; }},
    {"--coss", nullptr, OptionValue::SiValue, "C", 1, 0, 0, RangeRole::Requirement, kRangeLimits,
     "each switch's equivalent linear output capacitance",
     [](PlotOptions& o, const Argument& a) { o.coss = a.number; }},
    {"--map", nullptr, OptionValue::ChartFile, "FILE", 1, kMapOutput, 0, RangeRole::Requirement, 0,
     "write the requirements' operating map, fs over Vin for five\n"
     "loads, as .png, .svg or .pdf like -o",
     [](PlotOptions& o, const Argument& a) { o.mapPath = a.text; }},
    {"--help", "-h", OptionValue::None, nullptr, kAnyNumberOfTimes, 0, 0, RangeRole::Shared, 0,
     "show this text",
     [](PlotOptions& o, const Argument&) { o.help = true; }},
    {"--version", nullptr, OptionValue::None, nullptr, kAnyNumberOfTimes, 0, 0, RangeRole::Shared, 0,
     "show the program's version",
     [](PlotOptions& o, const Argument&) { o.version = true; }},
};

}  // namespace

// Gives a view of the static table, so pointers to its rows stay good for the whole run and each
// call sees the same array. The parser depends on this: it subtracts the start of the table from a
// found row to get the index of that option's counter.
std::span<const PlotOptionRow> PlotOptionRows()
{
    // The span takes its length from the array itself, so a new row is seen by the parser, the
    // notes and --help without a count to update.
    return kRows;
}
