#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/DesignReport.h"
#include "cli/ExactPointText.h"
#include "cli/PlotRequest.h"
#include "model/ExactDesign.h"
#include "model/ExactGain.h"
#include "model/ExactNetlist.h"
#include "model/OperatingMap.h"
#include "model/OperatingRange.h"
#include "model/ResponseModel.h"

// The answers of one run, each computed once for every output that shows it.

// What an output needs computed: the outputs say so (main.cpp's table), the answers follow.
enum PlotNeed : unsigned {
    kNeedsSweeps = 1,       // each curve's first-harmonic sweep
    kNeedsExactCurves = 2,  // its exact sweep and the answers on it, when --exact asks for them
    kNeedsDesigns = 4,      // the first-harmonic design answers
    kNeedsPoints = 8,       // the exact answers at --at
    kNeedsRange = 16,       // the requirements' operating range
    kNeedsMap = 32,         // and its operating map
};

struct CurveAnswers {
    ResponseSweep sweep;
    std::optional<ExactDesign> exact;
    std::optional<CurveDesign> design;  // its exact part in exact
    std::optional<ExactPoint> point;    // none: no orbit at --at
};

struct PlotAnswers {
    std::vector<CurveAnswers> curves;  // one for each of the request's
    std::optional<CircuitScale> scale;  // with --vin
    std::optional<OperatingRange> range;
    std::optional<OperatingMap> map;
};

// Why the request's inputs have no answers for what needs them, as one line, or empty.
std::string PlotInputError(const PlotRequest& request, unsigned needs);

PlotAnswers AnswerPlot(const PlotRequest& request, unsigned needs);

// Why an answer cannot be given (it lies beyond a double), as one line, or empty.
std::string PlotAnswerError(const PlotRequest& request, const PlotAnswers& answers);

// The tank of the first curve, at --at: the circuit's own, or the normalised one on the bridge asked for.
NetlistCircuit NetlistCircuitOf(const PlotRequest& request);
