#include "chart/RoundScale.h"

#include <algorithm>
#include <cmath>

#include "platform/text/NumberFormat.h"

namespace {

constexpr double kMantissas[] = {1, 2, 5};
// More steps than any double's range holds: the search always ends.
constexpr int kMostSteps = 2000;

// The smallest round step of at least `least`.
double RoundStepAtLeast(double least)
{
    const double decade = std::pow(10.0, std::floor(std::log10(least)));
    for (const double mantissa : kMantissas) {
        // A hair of slack, so that 0.2 asked for is 0.2 and not 0.5.
        if (mantissa * decade >= least * (1 - 1e-12))
            return mantissa * decade;
    }
    return 10 * decade;
}

RoundScale RoundedOut(double lo, double hi, double step)
{
    // A hair of slack again: 360 on a step of 10 stays 360.
    const double first = std::floor(lo / step + 1e-9);
    const double last = std::max(std::ceil(hi / step - 1e-9), first + 1);
    return {first * step, last * step, step};
}

}  // namespace

int RoundScale::Intervals() const
{
    return static_cast<int>(std::lround((hi - lo) / step));
}

double RoundScale::Value(int i) const
{
    const double value = (std::round(lo / step) + i) * step;
    return value == 0 ? 0 : value;  // never "-0"
}

std::string RoundScale::Label(int i) const
{
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return platform::FormatFixed(Value(i), decimals);
}

RoundScale RoundScaleOver(double lo, double hi, int length, const std::function<int(const RoundScale&)>& spacing)
{
    // The finest step first, one tick a unit of length; coarser ones until the labels fit.
    double step = RoundStepAtLeast((hi - lo) / std::max(length, 1));
    RoundScale scale = RoundedOut(lo, hi, step);
    for (int tries = 0; tries < kMostSteps && std::isfinite(step); ++tries) {
        scale = RoundedOut(lo, hi, step);
        const double apart = length * scale.step / (scale.hi - scale.lo);
        if (scale.Intervals() <= 1 || apart >= spacing(scale))
            return scale;
        step = RoundStepAtLeast(step * (1 + 1e-9));
    }
    return scale;
}
