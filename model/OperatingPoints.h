#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "model/ExactGain.h"

// Where a frequency controller coming down from the top of the chart's range first meets a gain:
// the highest g ≤ kSweepEnd at which the exact curve equals it.

enum class Reach {
    Found,
    AboveAtTop,    // the curve is still above the gain at the top of the range
    NeverReached,  // the curve stays below the gain down to the bottom of the range
    Gap,           // an orbit was not found on the way down before the gain was met
};

struct OperatingPoint {
    Reach reach = Reach::NeverReached;
    std::optional<ExactPoint> point;   // Found: the orbit at the operating point
    double gapG = 0;                    // Gap: the first g without an orbit
    std::optional<double> topGain;      // AboveAtTop: the curve's gain at the top
    std::optional<double> highestGain;  // NeverReached: the most the curve reaches on the range
};

// Steps a decade of g on the way down: about 1.2 % apart, as fine as the chart's grid at its bottom.
inline constexpr int kScanStepsPerDecade = 200;

struct DownwardScan {
    std::vector<ExactSample> samples;    // in falling g, from kSweepEnd
    std::vector<OperatingPoint> points;  // one for each gain asked for, in its order
};

// Samples the exact curve of k and Q from kSweepEnd down, each orbit continued from the one above,
// until every gain is met, or to kSweepStart with wholeRange. Each crossing is polished between its
// two samples; a sampled maximum below a gain not yet met is polished too, so that a peak between
// two samples is not passed over.
DownwardScan ScanDown(double k, double Q, const std::vector<double>& gains, bool wholeRange);

// A figure of a point on the curve, as a function to solve for or to maximise along it.
using PointFigure = std::function<double(const ExactPoint&)>;

// Between two points of the curve where figure differs in sign: the point where it is 0, to full
// precision in g. None where an orbit on the way is not found.
std::optional<ExactPoint> PointWhere(const PointFigure& figure, const ExactPoint& a, const ExactPoint& b, double k,
                                     double Q);

// The point of the largest figure in [lo, hi], around a point inside at least as high as both ends.
std::optional<ExactPoint> HighestBetween(const PointFigure& figure, double lo, double hi, const ExactPoint& inside,
                                         double k, double Q);
