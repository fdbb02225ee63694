/*
 * Turns an operating range, or the two designs of a search, into one JSON text. Small builders
 * each return one object, and the two public functions at the end put them together; a range and a
 * search design share TankJson and AddRange, which keeps their keys alike. The JSON type keeps
 * keys in the order they are first assigned, so the order of the statements is the order of the
 * output. A figure that does not exist is written as null and keeps its key.
 */
#include "cli/RangeJson.h"

#include <nlohmann/json.hpp>

#include "cli/RangeTable.h"
#include "model/TankCandidate.h"

namespace {

using Json = nlohmann::ordered_json;

// Both branches are made Json because a double and nullptr have no common type for the
// conditional.
Json OrNull(const std::optional<double>& v)
{
    return v ? Json(*v) : Json(nullptr);
}

// The upper frequency limit comes from the caller, not from r.fmaxHz, which may be empty:
// RangeJson passes the range's own, SearchJson what FmaxHz returns.
Json RequirementsJson(const Requirements& r, double fmaxHz)
{
    Json object;
    object["vin_min_v"] = r.vinMin;
    object["vin_nom_v"] = r.vinNom;
    object["vin_max_v"] = r.vinMax;
    object["vout_v"] = r.vout;
    object["pout_w"] = r.pout;
    object["light"] = r.light;
    object["fmin_hz"] = OrNull(r.fminHz);
    object["fmax_hz"] = fmaxHz;
    object["bridge"] = r.bridge == Bridge::Full ? "full" : "half";
    object["vf_v"] = r.vf;
    object["margin"] = r.margin;
    object["dead_time_s"] = OrNull(r.deadTime);
    object["coss_f"] = OrNull(r.coss);
    return object;
}

// The operating point, the stresses and the remaining optionals are each tested on their own, so a
// corner without an operating point still has the same keys as the others.
Json CornerJson(const RangeCorner& c)
{
    const std::optional<ExactPoint>& p = c.operating.point;
    const std::optional<CornerStresses>& s = c.stresses;
    // Takes a pointer to the member, so one test for missing stresses serves all five figures
    // below.
    const auto stress = [&s](double CornerStresses::*figure) { return s ? Json((*s).*figure) : Json(nullptr); };
    Json object;
    object["name"] = c.name;
    object["vin_v"] = c.vin;
    object["p_w"] = c.pout;
    object["m_required"] = c.mRequired;
    object["q"] = c.q;
    object["g"] = p ? Json(p->g) : Json(nullptr);
    object["fs_hz"] = OrNull(c.fsHz);
    object["fha_fs_hz"] = OrNull(c.fhaFsHz);
    object["fha_error_percent"] = OrNull(c.fhaErrorPercent);
    object["states"] = p ? Json(p->states) : Json(nullptr);
    // Undecided is neither: null, as where there is no operating point.
    object["zvs"] = c.zvs && *c.zvs != Zvs::Undecided ? Json(*c.zvs == Zvs::Yes) : Json(nullptr);
    object["zvs_margin"] = OrNull(c.zvsMargin);
    object["i_rms_a"] = stress(&CornerStresses::iRmsA);
    object["i_off_a"] = stress(&CornerStresses::iOffA);
    object["i_m_peak_a"] = stress(&CornerStresses::imPeakA);
    object["v_cr_peak_v"] = stress(&CornerStresses::vCrPeakV);
    object["i_sec_rms_a"] = stress(&CornerStresses::iSecRmsA);
    return object;
}

// Without a point, gain, g and f_hz are null, while required and met are still written.
Json HeadroomJson(const OperatingRange& range)
{
    const Headroom& h = range.headroom;
    Json object;
    object["gain"] = h.point ? Json(h.point->gain) : Json(nullptr);
    object["required"] = h.required;
    object["met"] = h.met;
    object["g"] = h.point ? Json(h.point->g) : Json(nullptr);
    // g is a frequency relative to resonance: g 0.8 at an fr of 100000 Hz gives 80000 Hz.
    object["f_hz"] = h.point ? Json(h.point->g * range.frHz) : Json(nullptr);
    return object;
}

// The primary's RMS current at the nominal full-load corner: what the search minimises.
Json NominalCurrent(const OperatingRange& range)
{
    // Read by a fixed index, so the range must hold its corners in the order that index expects.
    const std::optional<CornerStresses>& s = range.corners[kNomFullCorner].stresses;
    return s ? Json(s->iRmsA) : Json(nullptr);
}

// Leaves out rms_objective_a, since its source differs: DesignJson adds the search's figure,
// RangeJson the nominal corner's.
Json TankJson(const OperatingRange& range, const char* foundBy)
{
    Json object;
    object["found_by"] = foundBy;
    object["n"] = range.tank.n;
    object["k"] = range.k;
    object["q"] = range.qFull;
    object["q_light"] = range.qLight;
    object["z0_ohm"] = range.z0;
    object["lr_h"] = range.tank.lr;
    object["cr_f"] = range.tank.cr;
    object["lm_h"] = range.tank.lm;
    object["fr_hz"] = range.frHz;
    return object;
}

// The range's own answers: its corners, headroom and verdict.
void AddRange(Json& object, const OperatingRange& range)
{
    // Made an array before anything is pushed: an untouched Json value would be written as null,
    // not as an empty list. The same holds for misses below.
    object["corners"] = Json::array();
    for (const RangeCorner& c : range.corners)
        object["corners"].push_back(CornerJson(c));
    object["headroom"] = HeadroomJson(range);
    object["meets"] = range.Meets();
    object["misses"] = Json::array();
    for (const RangeMiss& miss : range.misses)
        object["misses"].push_back(MissText(range, miss));
}

// One search's answer: its tank and that tank's exact range, or no tank and what stops every tank.
Json DesignJson(const TankDesign& design)
{
    Json object;
    // Both are needed, since the tank's k, Q and impedance are read from the range.
    if (design.tank && design.range) {
        Json tank = TankJson(*design.range, "search");
        tank["rms_objective_a"] = design.rmsObjectiveA;
        tank["k_at_bound"] = design.kAtBound;
        tank["q_at_bound"] = design.qAtBound;
        object["tank"] = tank;
        AddRange(object, *design.range);
    } else {
        // Keeps the top-level keys of a design that was found, so a reader tests tank for null;
        // the obstacles take the place of the misses.
        object["tank"] = nullptr;
        object["corners"] = Json::array();
        object["headroom"] = nullptr;
        object["meets"] = false;
        object["misses"] = design.obstacles;
    }
    // Braces holding pairs that start with a string become an object. It is written for both
    // outcomes, so the effort spent shows even when no tank was found.
    object["search"] = {{"evaluations", design.evaluations}, {"budget_spent", design.budgetSpent}};
    return object;
}

}  // namespace

std::string RangeJson(const OperatingRange& range)
{
    Json document;
    document["requirements"] = RequirementsJson(range.requirements, range.fmaxHz);
    document["tank"] = TankJson(range, "given");
    // Added after TankJson, so it comes last in the tank; null when the nominal corner has no
    // stresses.
    document["tank"]["rms_objective_a"] = NominalCurrent(range);
    AddRange(document, range);
    return document.dump(2) + "\n";
}

// The requirements must carry frHz here, as it is read without a test.
std::string SearchJson(const Requirements& requirements, const SearchedDesigns& designs)
{
    Json document;
    document["requirements"] = RequirementsJson(requirements, FmaxHz(requirements, *requirements.frHz));
    // Merges the exact design's keys into the top level, where RangeJson has them too; the FHA
    // design stays nested under its own key, so the two cannot overwrite each other.
    document.update(DesignJson(designs.exact));
    document["fha_design"] = DesignJson(designs.fha);
    return document.dump(2) + "\n";
}
