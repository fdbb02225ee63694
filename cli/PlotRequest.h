#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/ChartOverlays.h"
#include "cli/ChartFormat.h"
#include "cli/PlotOptions.h"
#include "cli/TankFor.h"
#include "model/Requirements.h"
#include "model/Tank.h"

// What rezonix-plot was asked, resolved once from the options: numbers, never
// texts to be read again, and the outputs asked for. Everything after this
// works from it alone.

// One curve: the texts it was read from (errors and the JSON name them) and its numbers.
struct PlotCurve {
    std::string ratioText;
    std::string qualityText;
    double k;
    double Q;          // TankQuality of the typed one
    std::string name;  // "Q = 0.4" in a family's legend and CSV
};

// A real tank, for answers in volts and amperes and its netlist (--vin).
struct PlotCircuit {
    double vin;  // V
    double lr;   // H
    double cr;   // F
    std::optional<double> turns;  // n; none with --rac, where a 1:1 transformer stands for it
    double rload;  // ohm: the load on the output
};

struct ChartOutput {
    std::string path;
    ChartFormat format;
    int width;  // pixels of the exporter's screen
    int height;
    int dpi;
    bool zvs;
};

// The designer's requirements and the tank answered for them: with these, the curves are the
// tank's at full and light load, and the gains the M of Vin min, nom and max.
struct PlotRange {
    Requirements requirements;
    std::optional<TankComponents> tank;  // none: the search found none, and nothing is drawn
    std::optional<SearchedDesigns> search;  // where the search chose the tank
};

struct PlotRequest {
    unsigned outputs = 0;  // the PlotOutputs (PlotOptionTable.h)
    std::vector<PlotCurve> curves;  // one, or a family in the order given
    ChartFamily family = ChartFamily::None;
    std::vector<double> gains;
    std::optional<double> frHz;
    bool exact = false;  // the exact curve in the outputs that show curves
    std::optional<double> at;    // --at as given
    std::optional<double> atG;   // and as g
    Bridge bridge = Bridge::Half;
    std::optional<PlotCircuit> circuit;
    std::optional<ChartOutput> chart;
    std::optional<PlotRange> range;
    std::optional<ChartOutput> map;  // the range's operating map (--map)
    std::optional<std::string> csvPath;
    std::optional<std::string> jsonPath;
    std::optional<std::string> netlistPath;

    bool Wants(unsigned output) const { return (outputs & output) != 0; }
};

struct PlotRequestResult {
    PlotRequest request;
    std::string error;  // one line; empty when resolved
    bool fileError = false;  // the parameter file could not be read, else a usage error
};

// The options after ParsePlotOptions accepted them, and the outputs it found asked for.
PlotRequestResult ResolvePlotRequest(const PlotOptions& options, unsigned outputs);
