#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/ComponentInputs.h"
#include "model/Tank.h"
#include "params/ParameterDefaults.h"

struct PlotOptions {
    std::string ratio = kDefaultRatio;
    std::string quality = kDefaultQuality;
    std::optional<std::string> paramsPath;  // a parameter file, read over both texts
    std::optional<std::string> csvPath;  // "-" is standard output
    std::optional<std::string> chartPath;  // the chart as .png, .svg or .pdf
    std::optional<std::string> jsonPath;  // the design answers as JSON; "-" is standard output
    bool design = false;  // the design answers as a table on standard output
    std::vector<double> gains;  // each --gain, in order
    ComponentValues components;
    bool ratioGiven = false;  // --ratio or --quality on the command line
    bool qualityGiven = false;
    // A family: the values of --ratio or --quality after the first, in order.
    std::vector<std::string> moreRatios;
    std::vector<std::string> moreQualities;
    bool zvs = false;  // the zero-phase boundary on the chart
    bool exact = false;  // the switched tank's exact steady state beside FHA
    std::optional<double> at;  // one operating point: g, or Hz where the resonant frequency is known
    std::optional<std::string> netlistPath;  // the tank at that point for ngspice
    std::optional<double> vin;  // V, the bridge's supply: answers at the point in amperes and volts
    std::optional<std::array<double, 3>> vinRange;  // V, MIN:NOM:MAX: a requirement
    // The other requirements, each as given (none: its default).
    std::optional<double> vout;  // V
    std::optional<double> pout;  // W
    std::optional<double> light;  // a share of pout
    std::optional<double> fminHz;
    std::optional<double> fmaxHz;
    std::optional<double> vf;  // V
    std::optional<double> margin;
    std::optional<double> deadTime;  // s
    std::optional<double> coss;      // F
    bool requirements = false;  // any requirement given: the run answers for them, not for a curve
    std::optional<std::string> mapPath;  // the operating map as .png, .svg or .pdf
    Bridge bridge = Bridge::Half;  // the tank sees ±Vin/2 or, on a full bridge, ±Vin
    int chartWidth = 1000;   // the picture in pixels
    int chartHeight = 500;
    int dpi = 96;  // of the screen the picture's pixels belong to
    bool summary = false;
    bool help = false;
    bool version = false;
};

struct PlotOptionsResult {
    PlotOptions options;
    unsigned outputs = 0;  // the PlotOutputs asked for (PlotOptionTable.h); the summary when none was
    std::string error;  // empty when the command line was understood
    std::string note;   // options that no output asked for uses; empty when none
};

// Reads the command line by the option table (PlotOptionTable.h). A repeated
// option beyond its count, or two outputs to one destination, is an error.
PlotOptionsResult ParsePlotOptions(const std::vector<std::string>& args);

// --help: the option table, with what it says about numbers and repeats.
std::string PlotUsage();

// "rezonix-plot 1.0": the version the build was given.
std::string PlotVersion();
