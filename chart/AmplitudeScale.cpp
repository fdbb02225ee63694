#include "chart/AmplitudeScale.h"

#include <algorithm>
#include <iterator>

#include "platform/text/NumberFormat.h"

namespace {

constexpr int kFineLinesPerStep = 5;
constexpr int kLabelClearance = 10;  // between two values' texts, 1 mm

// Once past the curves' units, values go every 1, 2, 5, ... units, the fine
// lines at round fractions of that.
constexpr struct {
    int labelHalves;
    int fineSplit;
} kGrownSpacings[] = {{2, 5}, {4, 4}, {10, 5}, {20, 5}, {40, 4}, {100, 5}};

}  // namespace

std::string AmplitudeScale::Label(int halves) const
{
    // Half units carry a decimal; whole ones need none, and a value of three
    // digits must still fit left of the scale.
    return labelHalves == 1 ? platform::FormatFixed(halves * 0.5, 1) : platform::FormatFixed(halves / 2, 0);
}

AmplitudeScale ChartAmplitudeScale(int curveUnits, double highestGain, int height, int labelHeight)
{
    if (!(highestGain > curveUnits)) {
        // A multiple of 5, so that the fine grid divides it.
        const int step = (((height / 2) / curveUnits) / kFineLinesPerStep) * kFineLinesPerStep;
        return {curveUnits, step, 1, kFineLinesPerStep};
    }
    const double gain = std::min(highestGain, kMaxChartGain);
    AmplitudeScale scale{};
    for (const auto& spacing : kGrownSpacings) {
        const int every = spacing.labelHalves / 2;
        const int units = (static_cast<int>(gain) / every + 1) * every;
        scale = {units, (height / 2) / units, spacing.labelHalves, spacing.fineSplit};
        if (scale.step * scale.labelHalves >= labelHeight + kLabelClearance)
            break;
    }
    return scale;
}

std::string ChartGainError(double gain)
{
    if (gain <= kMaxChartGain)
        return {};
    return "gain " + platform::FormatShortest(gain) + " is above " + platform::FormatShortest(kMaxChartGain)
        + ", the highest a chart's amplitude scale grows to: every curve would lie flat under it";
}
