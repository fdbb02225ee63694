#include "cli/ExactPointText.h"

#include <algorithm>
#include <cmath>

#include "chart/HertzText.h"
#include "platform/text/NumberFormat.h"

using platform::FormatShortest;

namespace {

constexpr std::size_t kLabelWidth = 22;
constexpr int kHertzDigits = 9;

std::string Row(const std::string& label, const std::string& text)
{
    std::string row = label;
    row.resize(std::max(kLabelWidth, label.size() + 1), ' ');
    return row + text + "\n";
}

// A normalised value, with its value in the circuit's unit beside it where the circuit is known.
std::string WithUnit(double value, const std::optional<CircuitScale>& scale, double base, const char* unit)
{
    std::string text = FormatShortest(value);
    if (scale)
        text += " (" + FormatShortest(value * base) + " " + unit + ")";
    return text;
}

}  // namespace

std::string ExactPointText(double g, const std::optional<double>& frHz, double k, double Q,
                           const std::optional<ExactPoint>& point, const std::optional<CircuitScale>& scale)
{
    std::string out = Row("ratio Lm/Lr", FormatShortest(k));
    out += Row("quality Q", FormatShortest(Q));
    out += Row("operating point", "g " + FormatShortest(g) + (frHz ? " (" + HertzText(g * *frHz, kHertzDigits) + ")" : ""));
    if (!point)
        return out + Row("exact gain M", "none: no half-wave-symmetric orbit found here");
    const double volts = scale ? scale->baseVolts : 0;
    const double amperes = scale ? scale->baseVolts / scale->z0 : 0;
    out += Row("exact gain M", FormatShortest(point->gain));
    if (scale) {
        // M is n·Vo over the base voltage.
        out += Row("reflected output n*Vo", FormatShortest(point->gain * volts) + " V");
        if (scale->turns)
            out += Row("output Vo", FormatShortest(point->gain * volts / *scale->turns) + " V");
    }
    out += Row("states", point->states);
    const char* zvs = point->zvs == Zvs::Yes  ? ", lagging: ZVS"
                      : point->zvs == Zvs::No ? ", leading: no ZVS"
                                              : ", inside the solver's tolerance of 0: ZVS undecided";
    out += Row("I at switching", WithUnit(point->iSwitch, scale, amperes, "A") + zvs);
    out += Row("I rms", WithUnit(point->iRms, scale, amperes, "A"));
    out += Row("I peak", WithUnit(point->iPeak, scale, amperes, "A"));
    out += Row("V peak (Cr)", WithUnit(point->vPeak, scale, volts, "V"));
    return out;
}
