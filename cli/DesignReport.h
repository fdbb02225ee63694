#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/DesignAnswers.h"
#include "model/ResponseModel.h"
#include "model/ExactDesign.h"

// Everything rezonix-plot answers about one curve, for the table and the JSON.

struct GainAnswer {
    double gain;
    GainCrossings crossings;
    std::optional<bool> zvs;  // the frequency above the peak at or above the zero-phase point
    bool belowNoLoad;  // light load cannot bring the gain this low
};

struct LargestQ {
    double gain;  // above 1
    double byPeak;
    double byZeroPhase;
};

// The chart's own peak sample and units, without the samples themselves.
struct SampledPeak {
    bool bPeakFound;
    double dPeakFreq;
    double dPeakResponse;
    int nUnits;
};

struct CurveDesign {
    std::string ratioText;  // as given, before normalisation
    std::string qualityText;
    double ratio;
    double quality;  // its absolute value: the sign changes nothing
    SampledPeak sweep;  // the chart's own
    std::optional<GainPoint> peak;
    double fr2G;
    double noLoadGain;
    GainPoint zeroPhase;
    std::vector<GainAnswer> gains;
    std::vector<LargestQ> largestQ;  // for each gain above 1
    const ExactDesign* exact = nullptr;  // with --exact: the run's own, made once for every output
};

struct DesignReport {
    std::optional<double> frHz;
    std::vector<CurveDesign> curves;
};

// k and Q such that CanBeAnswered (DesignInputError refuses anything else);
// sweep is SweepResponse(k, Q), which the caller has already made for its other outputs.
CurveDesign DesignCurve(const std::string& ratioText, const std::string& qualityText, double k, double Q,
                        const ResponseSweep& sweep, const std::vector<double>& gains);

// Why one curve's design answers cannot be given, as one line, or empty: a
// ratio or quality no real tank has. Every other input is answered...
std::string DesignInputError(const std::string& ratioText, const std::string& qualityText, double k, double Q);

// ... unless an answer (a frequency in hertz too) lies beyond the range of a
// double: the line that says which, or empty.
std::string DesignAnswerError(const CurveDesign& curve, const std::optional<double>& frHz);

// "for the ratio "5" and the quality "0.4", <beyond> lies beyond the range of
// a double (...); <answers> need every answer within it".
std::string BeyondDoubleError(const std::string& ratioText, const std::string& qualityText,
                              const std::string& beyond, const std::string& answers);
