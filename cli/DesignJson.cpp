/*
 * Builds the design report as an ordered JSON tree and prints it with two-space indentation.
 * DesignJson walks the curves, CurveJson assembles each one from the smaller builders, and the
 * report's single resonant frequency is passed down so that they can turn g into hertz. Keys come
 * out in the order they are first assigned, so moving a statement changes the text. Nothing is
 * calculated here beyond that multiplication.
 */
#include "cli/DesignJson.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The version of the document's shape, not of the program.
constexpr const char* kShapeVersion = "1.3";

// Every g has its frequency in hertz beside it, null where either is not known.
void PutFrequency(Json& object, const std::string& prefix, const std::optional<double>& g,
                  const std::optional<double>& frHz)
{
    // Writes two keys, so the prefix "below_peak_" gives below_peak_g and below_peak_f_hz; a g of
    // 0.5 with a resonance of 100000 Hz gives 50000.
    object[prefix + "g"] = g ? Json(*g) : Json(nullptr);
    object[prefix + "f_hz"] = g && frHz ? Json(*g * *frHz) : Json(nullptr);
}

Json PointJson(const GainPoint& point, const std::optional<double>& frHz)
{
    Json object;
    object["g"] = point.g;
    object["gain"] = point.gain;
    object["f_hz"] = frHz ? Json(point.g * *frHz) : Json(nullptr);
    return object;
}

Json SweepJson(const SampledPeak& sweep)
{
    Json object;
    object["peak_found"] = sweep.bPeakFound;
    // The flag decides, since the two numbers are plain doubles that cannot themselves say there
    // was no peak.
    object["peak_g"] = sweep.bPeakFound ? Json(sweep.dPeakFreq) : Json(nullptr);
    object["peak_gain"] = sweep.bPeakFound ? Json(sweep.dPeakResponse) : Json(nullptr);
    object["units"] = sweep.nUnits;
    return object;
}

Json GainJson(const GainAnswer& answer, const std::optional<double>& frHz)
{
    Json object;
    object["gain"] = answer.gain;
    object["reachable"] = answer.crossings.reachable;
    // An unreachable gain has no crossing or zvs keys at all, whereas a reachable one with a side
    // missing has them as null.
    if (answer.crossings.reachable) {
        PutFrequency(object, "below_peak_", answer.crossings.belowPeakG, frHz);
        PutFrequency(object, "above_peak_", answer.crossings.abovePeakG, frHz);
        object["zvs"] = answer.zvs ? Json(*answer.zvs) : Json(nullptr);
    }
    object["below_no_load"] = answer.belowNoLoad;
    return object;
}

// One side of the exact peak: its g and frequency, its ZVS, and FHA's error against it; null where
// there is none.
Json ZvsJson(Zvs zvs)
{
    // Three states share one key: true, false or the string "undecided", so a reader must not
    // assume a boolean.
    return zvs == Zvs::Undecided ? Json("undecided") : Json(zvs == Zvs::Yes);
}

void PutExactSide(Json& object, const std::string& prefix, const ExactSide& side, const std::optional<double>& frHz)
{
    const std::optional<ExactPoint>& point = side.crossing.point;
    PutFrequency(object, prefix, point ? std::optional<double>(point->g) : std::nullopt, frHz);
    object[prefix + "zvs"] = point ? ZvsJson(point->zvs) : Json(nullptr);
    object[prefix + "fha_error_percent"] = side.fhaErrorPercent ? Json(*side.fhaErrorPercent) : Json(nullptr);
    // Tells a null g caused by a gap from one where the curve has no crossing on that side.
    object[prefix + "gap"] = side.crossing.outcome == CrossingOutcome::Gap;
}

Json ExactJson(const ExactDesign& exact, const std::optional<double>& frHz)
{
    Json object;
    object["peak"] = exact.curve.peak ? PointJson(*exact.curve.peak, frHz) : Json(nullptr);
    object["gains"] = Json::array();
    for (const ExactGainAnswer& answer : exact.gains) {
        Json gain;
        gain["gain"] = answer.gain;
        gain["reachable"] = answer.reachable;
        if (answer.reachable) {
            PutExactSide(gain, "below_peak_", answer.below, frHz);
            // Must come before the copy below, which reads the key this call writes.
            PutExactSide(gain, "above_peak_", answer.above, frHz);
            // As FHA's: ZVS where the curve comes down above the peak.
            gain["zvs"] = gain["above_peak_zvs"];
        }
        object["gains"].push_back(gain);
    }
    object["gap_points"] = exact.gaps;
    return object;
}

Json CurveJson(const CurveDesign& curve, const std::optional<double>& frHz)
{
    Json object;
    object["ratio_text"] = curve.ratioText;
    object["quality_text"] = curve.qualityText;
    object["ratio"] = curve.ratio;
    object["quality"] = curve.quality;
    object["sweep"] = SweepJson(curve.sweep);
    object["peak"] = curve.peak ? PointJson(*curve.peak, frHz) : Json(nullptr);
    PutFrequency(object, "fr2_", curve.fr2G, frHz);
    object["no_load_gain"] = curve.noLoadGain;
    // Without load this gain can be infinite, which the library writes as null.
    object["zero_phase"] = PointJson(curve.zeroPhase, frHz);
    object["gains"] = Json::array();
    for (const GainAnswer& answer : curve.gains)
        object["gains"].push_back(GainJson(answer, frHz));
    object["q_max"] = Json::array();
    for (const LargestQ& q : curve.largestQ)
        object["q_max"].push_back({{"gain", q.gain}, {"peak_criterion", q.byPeak}, {"zero_phase_criterion", q.byZeroPhase}});
    // The key is left out, not null, when the curve carries no exact design.
    if (curve.exact)
        object["exact"] = ExactJson(*curve.exact, frHz);
    return object;
}

}  // namespace

std::string DesignJson(const DesignReport& report)
{
    Json document;
    document["version"] = kShapeVersion;
    document["fr_hz"] = report.frHz ? Json(*report.frHz) : Json(nullptr);
    document["curves"] = Json::array();
    for (const CurveDesign& curve : report.curves)
        document["curves"].push_back(CurveJson(curve, report.frHz));
    // Texts from a parameter file may hold any bytes: never refuse them.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
