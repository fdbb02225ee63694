#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "model/ExactGain.h"
#include "model/OperatingPoints.h"
#include "model/Requirements.h"
#include "model/TankCandidate.h"
#include "model/TankVerdict.h"

// The search's judge of a tank on the exact model: the operating range's corners, ZVS with the
// charge criterion and headroom, read off a coarser scan of each load's curve than the operating
// range's own, kept while only n changes (n moves M, not the curves). The tank the search ends with
// is checked on the operating range itself.
class ExactTankJudge {
public:
    explicit ExactTankJudge(const Requirements& requirements) : requirements_(requirements) {}

    CandidateVerdict operator()(const TankCandidate& t);

private:
    // One load's curve from the top of the range down, far enough for the gains asked so far.
    struct Curve {
        double k = 0;
        double q = 0;
        std::vector<ExactSample> samples;  // in falling g
        bool complete = false;             // down past the peak, or to the bottom of the range
        double highest = 0;
        // The headroom for the last charge needed: n moves the charge only with a dead time.
        std::optional<double> headroomNeeded;
        std::optional<ExactPoint> headroom;
        std::vector<ExactPoint> crossings;  // found so far, as n moved M: the next one's guesses
        std::vector<ExactPoint> zvsEdges;   // the same for the ZVS boundary, as n moved the charge needed
        std::vector<std::pair<std::size_t, std::optional<ExactPoint>>> peaks;  // polished, by sample
    };

    // The highest g where the curve meets gain, between a sample below it and the one above.
    std::optional<ExactPoint> Crossing(const Curve& curve, double gain, const ExactPoint& below, const ExactPoint& above) const;
    // Where figure is 0 between two samples, by inverse quadratic steps from the points already
    // found there (known) and the samples, to `accepted`; none where the steps do not reach it.
    std::optional<ExactPoint> FromKnown(const Curve& curve, const std::vector<ExactPoint>& known, const PointFigure& figure,
                                        double accepted, const ExactPoint& below, const ExactPoint& above) const;
    // The maximum of the gain polished around the sample at i, kept.
    std::optional<ExactPoint> PeakAt(Curve& curve, std::size_t i) const;
    // The operating range's headroom, its ZVS boundaries found from the last ones and its peaks kept.
    std::optional<ExactPoint> HeadroomOf(Curve& curve, double needed) const;

    Curve& CurveOf(Curve& curve, double k, double q, double gain);

    Requirements requirements_;
    Curve full_;
    Curve light_;
};
