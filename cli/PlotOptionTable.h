#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/PlotOptions.h"

// Every option of rezonix-plot, once: the parser reads its value by the kind
// the row names and hands it to the row's store, --help prints the rows in
// order. A new option is one row.

// What follows an option on the command line.
enum class OptionValue {
    None,       // a switch
    Text,       // a parameter text, kept as typed: the chart reads it as the window does
    File,       // a file name; "-" is standard output where the option writes
    ChartFile,  // a file name ending in .png, .svg or .pdf
    Number,     // a positive number (SiValue.h)
    SiValue,    // a positive number with an optional SI prefix (SiValue.h)
    Size,       // WxH in pixels
    Dpi,        // a whole number of dots per inch
    Bridge,     // half or full
    Amount,     // 0 or a positive number with an optional SI prefix
    Voltages,   // V, or MIN:NOM:MAX, each a positive number with an optional SI prefix
};

// The outputs: each is asked for by one option, and an option that serves
// some of them changes nothing without them (the user is told so). Without
// any, the summary is written.
enum PlotOutput : unsigned {
    kChartOutput = 1,
    kDesignOutput = 2,
    kJsonOutput = 4,
    kCsvOutput = 8,
    kSummaryOutput = 16,
    kPointOutput = 32,    // --at
    kNetlistOutput = 64,
    kMapOutput = 128,     // requirements only
};

// What an option is to a run that answers for requirements (--vin MIN:NOM:MAX --vout --pout).
enum class RangeRole {
    Shared,       // it means the same to both kinds of run
    Requirement,  // giving it makes the run one for requirements
    CurveOnly,    // it answers for a curve: refused with requirements
};

// An option's value as read by its kind.
struct OptionArgument {
    std::string text;     // as given
    double number = 0;    // Number, SiValue
    int whole = 0;        // Dpi
    int width = 0;        // Size
    int height = 0;
    Bridge bridge = Bridge::Half;
    std::vector<double> numbers;  // Voltages: one, or three
};

struct PlotOptionRow {
    const char* name;       // "--output"
    const char* alias;      // "-o", or nullptr
    OptionValue value;
    const char* valueName;  // in --help: "FILE"; nullptr for a switch
    int most;               // how many times it may be given
    unsigned output;        // the PlotOutput it asks for, written to its file (or "-"),
                            // or, for a switch, to standard output; 0 for none
    unsigned usedBy;        // the PlotOutputs it serves; 0 when every run uses it
    RangeRole role;
    unsigned rangeUsedBy;   // in a run for requirements, the PlotOutputs it serves there; 0: every one
    const char* help;       // --help's text, '\n' between its lines
    void (*store)(PlotOptions& options, const OptionArgument& argument);
    const char* reads = nullptr;  // an option this one's value is read by ("--fr" for --at in hertz):
                                  // used whenever this one is given
};

// A family is at most this many curves, a command at most this many gains:
// their legend rows and labels still fit a chart, and their answers a screen.
inline constexpr int kMaxFamilyCurves = 64;
inline constexpr int kMaxGains = 32;
// Switches may be repeated: saying a thing twice changes nothing.
inline constexpr int kAnyNumberOfTimes = 1 << 30;

std::span<const PlotOptionRow> PlotOptionRows();
