#include "cli/DesignTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "chart/HertzText.h"
#include "platform/text/NumberFormat.h"

using platform::FormatFixed;
using platform::FormatShortest;

namespace {

constexpr std::size_t kLabelWidth = 22;
// An exact answer, to the digits a reader can still compare: 12 digits in
// all, the units digit counted even when it is 0 (0.49278771554, 1.38753684321,
// 25001.2499887), or 12 significant digits with an exponent outside
// kFixedFrom to 1e12.
constexpr int kExactDigits = 12;
constexpr double kFixedFrom = 1e-3;
constexpr int kHertzDigits = 9;
// A rounded figure in fixed form shows at least this many significant digits
// and at most kExactDigits, or it is written with an exponent.
constexpr int kLeastDigits = 3;

std::string Row(const std::string& label, const std::string& text)
{
    std::string row = label;
    row.resize(std::max(kLabelWidth, label.size() + 1), ' ');
    return row + text + "\n";
}


std::string Scientific(double value, int decimals)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    return std::string(buffer, result.ptr);
}

std::string Exact(double value)
{
    if (value == 0 || !std::isfinite(value))
        return FormatShortest(value);
    const std::string scientific = Scientific(value, kExactDigits - 1);
    // The exponent after rounding, so that 9.9999999999996 counts as 10.
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    if (std::fabs(value) < kFixedFrom || exponent >= kExactDigits)
        return scientific;
    return FormatFixed(value, kExactDigits - 1 - std::max(exponent, 0));
}

// A figure rounded to a few decimals, as the chart writes it, unless that
// would show fewer than kLeastDigits significant digits or more than
// kExactDigits: then the same number of digits after the first, with an exponent.
std::string Rounded(double value, int decimals)
{
    const double magnitude = std::fabs(value);
    if (value == 0 || !std::isfinite(value))
        return FormatShortest(value);
    if (magnitude >= std::pow(10.0, kLeastDigits - 1 - decimals) && magnitude < std::pow(10.0, kExactDigits - decimals))
        return FormatFixed(value, decimals);
    return Scientific(value, decimals);
}

std::string WithHertz(double g, const std::optional<double>& frHz)
{
    std::string text = "g " + Exact(g);
    if (frHz)
        text += " (" + HertzText(g * *frHz, kHertzDigits) + ")";
    return text;
}

std::string GainRow(const GainAnswer& answer, const CurveDesign& curve, const std::optional<double>& frHz)
{
    const GainCrossings& crossings = answer.crossings;
    if (!crossings.reachable)
        return curve.peak ? "unreachable: the peak is " + Rounded(curve.peak->gain, 3) : "unreachable";
    std::string text = WithHertz(*crossings.belowPeakG, frHz) + " below the peak, ";
    if (crossings.abovePeakG)
        text += WithHertz(*crossings.abovePeakG, frHz) + " above it, " + (*answer.zvs ? "with ZVS" : "without ZVS");
    else
        text += "none above it";
    if (answer.belowNoLoad)
        text += "; below the no-load gain " + Rounded(curve.noLoadGain, 3) + ", out of reach at light load";
    return text;
}

std::string Percent(double value)
{
    return (value > 0 ? "+" : "") + Rounded(value, 2) + " %";
}

std::string ZvsText(Zvs zvs)
{
    switch (zvs) {
    case Zvs::Yes:
        return "with ZVS";
    case Zvs::No:
        return "without ZVS";
    case Zvs::Undecided:
        break;
    }
    return "ZVS undecided (the switching current is inside the solver's tolerance)";
}

std::string ExactSideText(const ExactSide& side, const char* where, const std::optional<double>& frHz)
{
    const ExactCrossing& c = side.crossing;
    if (c.outcome == CrossingOutcome::Gap)
        return std::string("no orbit found on the way ") + where;
    if (c.outcome == CrossingOutcome::NotOnGrid || !c.point)
        return std::string("none ") + where;
    std::string text = WithHertz(c.point->g, frHz) + " " + where + ", " + ZvsText(c.point->zvs);
    text += side.fhaErrorPercent ? ", FHA's g " + Percent(*side.fhaErrorPercent) : ", none by FHA";
    return text;
}

// The exact curve's answers: a gap is said as such, never bridged by a number.
std::string ExactRows(const ExactDesign& exact, const std::optional<double>& frHz)
{
    const std::optional<GainPoint>& peak = exact.curve.peak;
    const std::string noPeak = exact.curve.peakOutcome == PeakOutcome::BesideGap
                                   ? "none on the grid: the highest sample is beside one without an orbit"
                                   : "none: no orbit found on the chart's range";
    std::string out = Row("exact peak", peak ? "gain " + Exact(peak->gain) + " at " + WithHertz(peak->g, frHz) : noPeak);
    for (const ExactGainAnswer& answer : exact.gains) {
        std::string text;
        if (!answer.reachable)
            text = peak ? "unreachable: the exact peak is " + Rounded(peak->gain, 3) : "unknown: no exact peak";
        else
            text = ExactSideText(answer.below, "below the peak", frHz) + "; "
                + ExactSideText(answer.above, "above it", frHz);
        out += Row("exact gain " + FormatShortest(answer.gain), text);
    }
    if (exact.gaps > 0)
        out += Row("exact gaps", "no orbit found at " + std::to_string(exact.gaps) + " grid points, g "
                                     + Exact(exact.firstGapG) + " to " + Exact(exact.lastGapG));
    return out;
}

}  // namespace

std::string DesignTable(const DesignReport& report)
{
    std::string out;
    if (report.frHz)
        out += Row("resonance Fr", HertzText(*report.frHz, kHertzDigits));
    for (const CurveDesign& curve : report.curves) {
        out += Row("ratio Lm/Lr", FormatShortest(curve.ratio));
        out += Row("quality Q", FormatShortest(curve.quality));
        const ResponseSweep& sweep = curve.sweep;
        out += Row("sampled peak", sweep.bPeakFound ? "Fmin = " + FormatFixed(sweep.dPeakFreq, 3) + "Fr, gain "
                                                          + Rounded(sweep.dPeakResponse, 6) + ", "
                                                          + std::to_string(sweep.nUnits) + " units on the chart"
                                                    : "none on the chart");
        out += Row("peak", curve.peak ? "gain " + Exact(curve.peak->gain) + " at " + WithHertz(curve.peak->g, report.frHz)
                                      : "unbounded at fr2 (no load)");
        out += Row("lower resonance fr2", WithHertz(curve.fr2G, report.frHz));
        out += Row("no-load gain", Exact(curve.noLoadGain));
        // Without load the zero-phase point is fr2, where the gain is unbounded.
        const std::string zeroPhaseGain =
            std::isfinite(curve.zeroPhase.gain) ? Exact(curve.zeroPhase.gain) : std::string("unbounded");
        out += Row("zero phase", WithHertz(curve.zeroPhase.g, report.frHz) + ", gain " + zeroPhaseGain
                                     + "; capacitive below (no ZVS)");
        for (const GainAnswer& answer : curve.gains)
            out += Row("gain " + FormatShortest(answer.gain), GainRow(answer, curve, report.frHz));
        for (const LargestQ& q : curve.largestQ)
            out += Row("largest Q for " + FormatShortest(q.gain),
                       Exact(q.byPeak) + " by the peak, " + Exact(q.byZeroPhase) + " with ZVS");
        if (curve.exact)
            out += ExactRows(*curve.exact, report.frHz);
    }
    return out;
}
