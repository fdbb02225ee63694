#pragma once

#include <functional>
#include <string>

// A linear scale in round steps (1, 2 or 5 times a power of ten), its ends
// on whole steps: the values a reader finds on a chart's axis.
struct RoundScale {
    double lo = 0;
    double hi = 1;
    double step = 1;

    int Intervals() const;
    double Value(int i) const;  // lo + i steps, without the drift of adding them up
    // The value as its label shows it: as many decimals as the step needs.
    std::string Label(int i) const;
};

// The finest round scale over [lo, hi] (lo < hi, both finite) whose ticks lie
// at least as far apart as the labels of that scale need: spacing(scale)
// units, when the whole scale is `length` units long.
RoundScale RoundScaleOver(double lo, double hi, int length, const std::function<int(const RoundScale&)>& spacing);
