/*
 * Collects the model's answers for one curve and words the errors for curves that cannot be
 * answered. The order is DesignInputError first, because DesignCurve expects inputs it accepts,
 * then DesignCurve, then DesignAnswerError on the result. The resonant frequency enters only in
 * that last check, so the curve itself stays in terms of g. DesignCurve leaves the exact pointer
 * null.
 */
#include "cli/DesignReport.h"

#include <cmath>

#include "platform/text/NumberFormat.h"

namespace {

// Every answer is a positive number; one that is infinite or 0 (or has lost
// digits below the normal range) lies beyond what a double holds.
bool Holds(double value)
{
    return std::isnormal(value);
}

// The name of the first answer a double cannot hold, or empty.
std::string AnswerBeyondRange(const CurveDesign& curve, const std::optional<double>& frHz)
{
    std::string beyond;
    const auto check = [&](double value, const std::string& name) {
        // The first failure wins, so the order of the calls below decides which answer the message
        // names.
        if (beyond.empty() && !Holds(value))
            beyond = name;
    };
    const auto checkG = [&](double g, const std::string& name) {
        check(g, name);
        // A g within range can still overflow once multiplied: 1e10 times 1e300 is infinite.
        if (frHz)
            check(g * *frHz, name + " in hertz");
    };
    if (curve.peak) {
        checkG(curve.peak->g, "the peak's g");
        check(curve.peak->gain, "the peak gain");
    }
    checkG(curve.fr2G, "fr2");
    check(curve.noLoadGain, "the no-load gain");
    checkG(curve.zeroPhase.g, "the zero-phase g");
    // Without a peak there is no load, and the zero-phase gain is then unbounded by nature, so
    // testing it would refuse the whole curve.
    if (curve.peak)
        check(curve.zeroPhase.gain, "the zero-phase gain");
    for (const GainAnswer& answer : curve.gains) {
        const std::string gain = platform::FormatShortest(answer.gain);
        if (answer.crossings.belowPeakG)
            checkG(*answer.crossings.belowPeakG, "the g below the peak for gain " + gain);
        if (answer.crossings.abovePeakG)
            checkG(*answer.crossings.abovePeakG, "the g above the peak for gain " + gain);
    }
    for (const LargestQ& q : curve.largestQ) {
        check(q.byPeak, "the largest Q for gain " + platform::FormatShortest(q.gain));
        check(q.byZeroPhase, "the largest Q with ZVS for gain " + platform::FormatShortest(q.gain));
    }
    return beyond;
}

}  // namespace

CurveDesign DesignCurve(const std::string& ratioText, const std::string& qualityText, double k, double Q,
                        const ResponseSweep& sweep, const std::vector<double>& gains)
{
    const SampledPeak sampled{sweep.bPeakFound, sweep.dPeakFreq, sweep.dPeakResponse, sweep.nUnits};
    // Positional initialisation: the values must follow the field order of CurveDesign. The sign
    // of Q is dropped for the stored quality, while the model functions get it as given.
    CurveDesign curve{ratioText, qualityText, k, std::fabs(Q), sampled, ExactPeak(k, Q),
                      LowerResonanceG(k), NoLoadGain(k), ZeroPhase(k, Q), {}, {}, nullptr};
    for (const double G : gains) {
        GainAnswer answer{G, CrossingsOf(k, Q, G), std::nullopt, G < curve.noLoadGain};
        // Equality counts as ZVS: with the zero-phase point at 0.7, crossings at 0.7 and 0.8 give
        // true and 0.65 gives false. No crossing above the peak leaves zvs empty.
        if (answer.crossings.abovePeakG)
            answer.zvs = *answer.crossings.abovePeakG >= curve.zeroPhase.g;
        curve.gains.push_back(answer);
        // A gain of 1 or less gets no entry, so largestQ can be shorter than gains.
        if (G > 1)
            curve.largestQ.push_back({G, LargestQByPeak(k, G), LargestQByZeroPhase(k, G)});
    }
    return curve;
}

std::string DesignInputError(const std::string& ratioText, const std::string& qualityText, double k, double Q)
{
    switch (DesignInputFaultOf(k, Q)) {
    case DesignInputFault::Ratio:
        return "the ratio \"" + ratioText + "\" is " + platform::FormatExact(k)
            + "; design answers need a positive finite Lm/Lr";
    case DesignInputFault::Quality:
        return "the quality \"" + qualityText + "\" is " + platform::FormatExact(Q)
            + "; design answers need a finite quality factor";
    case DesignInputFault::None:
        break;
    }
    return {};
}

std::string DesignAnswerError(const CurveDesign& curve, const std::optional<double>& frHz)
{
    const std::string beyond = AnswerBeyondRange(curve, frHz);
    if (beyond.empty())
        return {};
    return BeyondDoubleError(curve.ratioText, curve.qualityText, beyond, "design answers");
}

std::string BeyondDoubleError(const std::string& ratioText, const std::string& qualityText,
                              const std::string& beyond, const std::string& answers)
{
    return "for the ratio \"" + ratioText + "\" and the quality \"" + qualityText + "\", " + beyond
        + " lies beyond the range of a double (about 2.2e-308 to 1.8e308); " + answers
        + " need every answer within it";
}
