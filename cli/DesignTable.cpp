/*
 * Lays the design report out as labelled rows, the resonance once at the top if known and then a
 * block for each curve. DesignTable writes the FHA answers itself, with GainRow wording each
 * requested gain, and hands an exact design to ExactRows, which words each side of its peak
 * through ExactSideText. The optional resonant frequency is passed down so that TableG can use it.
 * Missing answers become words, so a row says why there is no number.
 */
#include "cli/DesignTable.h"

#include <cmath>

#include "chart/HertzText.h"
#include "cli/TableText.h"
#include "platform/text/NumberFormat.h"

using platform::FormatFixed;
using platform::FormatShortest;

namespace {

std::string GainRow(const GainAnswer& answer, const CurveDesign& curve, const std::optional<double>& frHz)
{
    const GainCrossings& crossings = answer.crossings;
    if (!crossings.reachable)
        return curve.peak ? "unreachable: the peak is " + RoundedFigure(curve.peak->gain, 3) : "unreachable";
    // A reachable gain is taken to have a crossing below the peak, so this is read without a test;
    // the one above may be absent.
    std::string text = TableG(*crossings.belowPeakG, frHz) + " below the peak, ";
    // zvs is read on the strength of abovePeakG alone, because DesignCurve sets it whenever that
    // crossing exists.
    if (crossings.abovePeakG)
        text += TableG(*crossings.abovePeakG, frHz) + " above it, " + (*answer.zvs ? "with ZVS" : "without ZVS");
    else
        text += "none above it";
    if (answer.belowNoLoad)
        text += "; below the no-load gain " + RoundedFigure(curve.noLoadGain, 3) + ", out of reach at light load";
    return text;
}

std::string Percent(double value)
{
    // Negative figures bring their own minus sign, so just the plus is added here.
    return (value > 0 ? "+" : "") + RoundedFigure(value, 2) + " %";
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
    // Tested before the missing point, since a gap means the answer is unknown, not that the curve
    // has no crossing there.
    if (c.outcome == CrossingOutcome::Gap)
        return std::string("no orbit found on the way ") + where;
    if (c.outcome == CrossingOutcome::NotOnGrid || !c.point)
        return std::string("none ") + where;
    std::string text = TableG(c.point->g, frHz) + " " + where + ", " + ZvsText(c.point->zvs);
    // An empty error is worded as FHA having no crossing on this side to compare with.
    text += side.fhaErrorPercent ? ", FHA's g " + Percent(*side.fhaErrorPercent) : ", none by FHA";
    return text;
}

// The exact curve's answers: a gap is said as such, never bridged by a number.
std::string ExactRows(const ExactDesign& exact, const std::optional<double>& frHz)
{
    const std::optional<GainPoint>& peak = exact.curve.peak;
    // Worded in advance but shown just when the peak is missing; an outcome other than BesideGap
    // reads as no orbit at all.
    const std::string noPeak = exact.curve.peakOutcome == PeakOutcome::BesideGap
                                   ? "none on the grid: the highest sample is beside one without an orbit"
                                   : "none: no orbit found on the chart's range";
    std::string out = TableRow("exact peak", peak ? "gain " + ExactFigure(peak->gain) + " at " + TableG(peak->g, frHz) : noPeak);
    for (const ExactGainAnswer& answer : exact.gains) {
        std::string text;
        // Without an exact peak there is nothing to hold the gain against, so the row says unknown
        // and not unreachable.
        if (!answer.reachable)
            text = peak ? "unreachable: the exact peak is " + RoundedFigure(peak->gain, 3) : "unknown: no exact peak";
        else
            text = ExactSideText(answer.below, "below the peak", frHz) + "; "
                + ExactSideText(answer.above, "above it", frHz);
        out += TableRow("exact gain " + FormatShortest(answer.gain), text);
    }
    // The count and the two ends are separate facts: the range runs from the first gap to the
    // last.
    if (exact.gaps > 0)
        out += TableRow("exact gaps", "no orbit found at " + std::to_string(exact.gaps) + " grid points, g "
                                     + ExactFigure(exact.firstGapG) + " to " + ExactFigure(exact.lastGapG));
    return out;
}

}  // namespace

std::string DesignTable(const DesignReport& report)
{
    std::string out;
    if (report.frHz)
        out += TableRow("resonance Fr", HertzText(*report.frHz, kTableHertzDigits));
    for (const CurveDesign& curve : report.curves) {
        out += TableRow("ratio Lm/Lr", FormatShortest(curve.ratio));
        out += TableRow("quality Q", FormatShortest(curve.quality));
        const SampledPeak& sweep = curve.sweep;
        // This is the chart's own sample, so it can differ from the peak in the next row, which
        // comes from ExactPeak.
        out += TableRow("sampled peak", sweep.bPeakFound ? "Fmin = " + FormatFixed(sweep.dPeakFreq, 3) + "Fr, gain "
                                                          + RoundedFigure(sweep.dPeakResponse, 6) + ", "
                                                          + std::to_string(sweep.nUnits) + " units on the chart"
                                                    : "none on the chart");
        out += TableRow("peak", curve.peak ? "gain " + ExactFigure(curve.peak->gain) + " at " + TableG(curve.peak->g, report.frHz)
                                      : "unbounded at fr2 (no load)");
        out += TableRow("lower resonance fr2", TableG(curve.fr2G, report.frHz));
        out += TableRow("no-load gain", ExactFigure(curve.noLoadGain));
        // Without load the zero-phase point is fr2, where the gain is unbounded.
        const std::string zeroPhaseGain =
            std::isfinite(curve.zeroPhase.gain) ? ExactFigure(curve.zeroPhase.gain) : std::string("unbounded");
        out += TableRow("zero phase", TableG(curve.zeroPhase.g, report.frHz) + ", gain " + zeroPhaseGain
                                     + "; capacitive below (no ZVS)");
        for (const GainAnswer& answer : curve.gains)
            out += TableRow("gain " + FormatShortest(answer.gain), GainRow(answer, curve, report.frHz));
        // Holds entries for gains above 1 only, so this loop may print fewer rows than the one
        // before.
        for (const LargestQ& q : curve.largestQ)
            out += TableRow("largest Q for " + FormatShortest(q.gain),
                       ExactFigure(q.byPeak) + " by the peak, " + ExactFigure(q.byZeroPhase) + " with ZVS");
        if (curve.exact)
            out += ExactRows(*curve.exact, report.frHz);
    }
    return out;
}
