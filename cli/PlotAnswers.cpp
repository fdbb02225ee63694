/*
 * Turns a plot request and a mask of needs into the numbers that the outputs show. PlotInputError
 * comes first and refuses inputs the models cannot take, AnswerPlot then computes only what the
 * mask asks for, and PlotAnswerError looks through the results for values that cannot be given.
 * Answers are held by curve index, so answers.curves[i] belongs to request.curves[i]. With
 * kNeedsPoints set, request.at and request.atG must hold values, because they are read here
 * without a test.
 */
#include "cli/PlotAnswers.h"

#include <cmath>
#include <cstddef>

#include "cli/PlotOptionTable.h"
#include "model/DesignAnswers.h"
#include "model/ExactNetlist.h"
#include "model/Tank.h"

#include "platform/text/NumberFormat.h"

using platform::FormatExact;

namespace {

// Why the exact model cannot answer for this curve, as one line, or empty.
std::string ExactInputError(const PlotCurve& curve)
{
    // Written as a negated "greater than" so that NaN fails too: every comparison with NaN is
    // false, which a plain k <= 0 test would let through.
    if (!(curve.k > 0 && std::isfinite(curve.k)))
        return "the ratio \"" + curve.ratioText + "\" is " + FormatExact(curve.k)
            + "; the exact gain needs a positive finite Lm/Lr";
    if (curve.Q == 0)
        return "the quality \"" + curve.qualityText
            + "\" is 0 (no load): the exact model has no steady state without a load";
    if (!std::isfinite(curve.Q))
        return "the quality \"" + curve.qualityText + "\" is " + FormatExact(curve.Q)
            + "; the exact gain needs a finite quality factor";
    return {};
}

// The range the exact answers cover, where --at must lie.
std::string AtError(const PlotRequest& request)
{
    const double g = *request.atG;
    if (g >= kExactLowestG && g <= kExactHighestG)
        return {};
    const std::string range = "g " + platform::FormatShortest(kExactLowestG) + " to "
        + platform::FormatShortest(kExactHighestG);
    const std::string given = "--at " + platform::FormatShortest(*request.at);
    return (request.frHz ? given + " is g " + platform::FormatShortest(g) : given)
        + ", outside the exact answers' range (" + range + ")";
}

std::optional<CircuitScale> ScaleOf(const PlotRequest& request)
{
    if (!request.circuit)
        return std::nullopt;
    const PlotCircuit& c = *request.circuit;
    // Takes sqrt(Lr/Cr) as the impedance: 64 uH with 1 uF gives 8 ohms. turns stays empty when the
    // circuit has none.
    return CircuitScale{BaseVoltage(c.vin, request.bridge), std::sqrt(c.lr / c.cr), c.turns};
}

}  // namespace

std::string PlotInputError(const PlotRequest& request, unsigned needs)
{
    for (const PlotCurve& curve : request.curves) {
        if (needs & kNeedsDesigns) {
            const std::string error = DesignInputError(curve.ratioText, curve.qualityText, curve.k, curve.Q);
            if (!error.empty())
                return error;
        }
    }
    for (const PlotCurve& curve : request.curves) {
        if (needs & (kNeedsExactCurves | kNeedsPoints)) {
            const std::string error = ExactInputError(curve);
            if (!error.empty())
                return error;
        }
    }
    if (needs & kNeedsPoints)
        return AtError(request);
    return {};
}

PlotAnswers AnswerPlot(const PlotRequest& request, unsigned needs)
{
    PlotAnswers answers{{}, ScaleOf(request), {}, {}};
    for (const PlotCurve& curve : request.curves) {
        CurveAnswers& a = answers.curves.emplace_back();
        if (needs & kNeedsSweeps)
            a.sweep = SweepResponse(curve.k, curve.Q);
        // Must follow the sweep, since it is handed a.sweep, which stays default-constructed
        // unless kNeedsSweeps is set as well.
        if (needs & kNeedsDesigns)
            a.design = DesignCurve(curve.ratioText, curve.qualityText, curve.k, curve.Q, a.sweep, request.gains);
        if (needs & kNeedsExactCurves) {
            // The gains' exact answers only for the outputs that give them, beside the design's own
            // FHA crossings.
            std::vector<double> gains;
            std::vector<GainCrossings> fha;
            // Both vectors grow together, so gains[i] and fha[i] speak of the same gain. Without
            // kNeedsDesigns both stay empty, and the exact design is asked for without any gains.
            if (a.design)
                for (const GainAnswer& answer : a.design->gains) {
                    gains.push_back(answer.gain);
                    fha.push_back(answer.crossings);
                }
            a.exact = ExactDesignOf(curve.k, curve.Q, gains, fha);
        }
        if (needs & kNeedsPoints)
            a.point = ExactGainAt(*request.atG, curve.k, curve.Q);
    }
    // The map is made from the range, so kNeedsMap alone also brings the range. Without a tank
    // both stay empty.
    if (request.range && request.range->tank && (needs & (kNeedsRange | kNeedsMap))) {
        // The search's tank has its range already.
        const std::optional<SearchedDesigns>& search = request.range->search;
        answers.range = search && search->exact.range
                            ? *search->exact.range
                            : OperatingRangeOf(request.range->requirements, *request.range->tank);
    }
    if (answers.range && (needs & kNeedsMap))
        answers.map = OperatingMapOf(*answers.range);
    return answers;
}

NetlistCircuit NetlistCircuitOf(const PlotRequest& request)
{
    // The request must hold at least one curve, as front() of an empty vector is undefined. Lm is
    // not stored but derived: a ratio of 5 with Lr 53 uH gives 265 uH. Turns count as 1 when the
    // circuit has none.
    const PlotCurve& curve = request.curves.front();
    if (const std::optional<PlotCircuit>& c = request.circuit)
        return {c->vin, request.bridge, c->lr, c->cr, curve.k * c->lr, c->turns.value_or(1), c->rload};
    NetlistCircuit tank = NormalisedTank(curve.k, curve.Q);
    // A half bridge drives the tank with ±Vin/2 and a full one with ±Vin, so 2 V on the first and
    // 1 V on the second give the same drive.
    if (request.bridge == Bridge::Full) {
        // The same normalised answers on a full bridge's ±1 V.
        tank.vin /= 2;
        tank.bridge = Bridge::Full;
    }
    return tank;
}

std::string PlotAnswerError(const PlotRequest& request, const PlotAnswers& answers)
{
    for (const CurveAnswers& a : answers.curves) {
        if (!a.design)
            continue;
        const std::string error = DesignAnswerError(*a.design, request.frHz);
        if (!error.empty())
            return error;
    }
    for (std::size_t i = 0; i < answers.curves.size(); ++i) {
        const std::optional<ExactPoint>& point = answers.curves[i].point;
        if (!point)
            continue;
        const std::string beyond = ExactPointBeyondRange(*request.atG, request.frHz, *point, answers.scale);
        if (!beyond.empty())
            return BeyondDoubleError(request.curves[i].ratioText, request.curves[i].qualityText,
                                     "at --at " + platform::FormatShortest(*request.at) + ", " + beyond,
                                     "the exact answers");
    }
    // Only the first curve goes into the netlist. With no curves this binds to an empty optional,
    // which lives as long as the reference, so front() is not called on an empty vector.
    const std::optional<ExactPoint>& first = answers.curves.empty() ? std::nullopt : answers.curves.front().point;
    if (request.Wants(kNetlistOutput) && first) {
        if (const std::optional<std::string> fault = NetlistFault(NetlistCircuitOf(request), *first))
            return "no netlist at --at " + platform::FormatShortest(*request.at) + ": " + *fault;
    }
    return {};
}
