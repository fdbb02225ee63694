#include "cli/DesignTable.h"

#include "chart/HertzText.h"
#include "platform/NumberFormat.h"

using platform::FormatFixed;
using platform::FormatShortest;

namespace {

constexpr std::size_t kLabelWidth = 22;
constexpr int kDecimals = 11;  // an exact answer, to the digits a reader can still compare
constexpr int kHertzDigits = 9;

std::string Row(const std::string& label, const std::string& text)
{
    std::string row = label;
    row.resize(std::max(kLabelWidth, label.size() + 1), ' ');
    return row + text + "\n";
}


std::string Exact(double value)
{
    return FormatFixed(value, kDecimals);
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
        return curve.peak ? "unreachable: the peak is " + FormatFixed(curve.peak->gain, 3) : "unreachable";
    std::string text = WithHertz(*crossings.belowPeakG, frHz) + " below the peak, ";
    if (crossings.abovePeakG)
        text += WithHertz(*crossings.abovePeakG, frHz) + " above it, " + (*answer.zvs ? "with ZVS" : "without ZVS");
    else
        text += "none above it";
    if (answer.belowNoLoad)
        text += "; below the no-load gain " + FormatFixed(curve.noLoadGain, 3) + ", out of reach at light load";
    return text;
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
                                                          + FormatFixed(sweep.dPeakResponse, 6) + ", "
                                                          + std::to_string(sweep.nUnits) + " units on the chart"
                                                    : "none on the chart");
        out += Row("peak", curve.peak ? "gain " + Exact(curve.peak->gain) + " at " + WithHertz(curve.peak->g, report.frHz)
                                      : "unbounded at fr2 (no load)");
        out += Row("lower resonance fr2", WithHertz(curve.fr2G, report.frHz));
        out += Row("no-load gain", Exact(curve.noLoadGain));
        out += Row("zero phase", WithHertz(curve.zeroPhase.g, report.frHz) + ", gain " + Exact(curve.zeroPhase.gain)
                                     + "; capacitive below (no ZVS)");
        for (const GainAnswer& answer : curve.gains)
            out += Row("gain " + FormatShortest(answer.gain), GainRow(answer, curve, report.frHz));
        for (const LargestQ& q : curve.largestQ)
            out += Row("largest Q for " + FormatShortest(q.gain),
                       Exact(q.byPeak) + " by the peak, " + Exact(q.byZeroPhase) + " with ZVS");
    }
    return out;
}
