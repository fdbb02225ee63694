#include "cli/ExactPointText.h"

#include <cmath>
#include <vector>

#include "chart/HertzText.h"
#include "cli/TableText.h"
#include "platform/text/NumberFormat.h"

using platform::FormatShortest;

namespace {

// The inputs, as the tables give a figure: float noise of the components ("5.000000000000001") left off.
constexpr int kInputDigits = 12;

// One answer in the model's terms and, where the circuit is known, in its unit.
struct Figure {
    const char* name;  // as a refusal names it
    double value;
    std::optional<double> inUnits;
    const char* unit;  // "A" or "V"
};

// The point's answers, each scaled once for the text and for the range check.
std::vector<Figure> Figures(const ExactPoint& point, const std::optional<CircuitScale>& scale)
{
    const auto scaled = [&](double value, double base) {
        return scale ? std::optional(value * base) : std::nullopt;
    };
    const double volts = scale ? scale->baseVolts : 0;
    const double amperes = scale ? scale->baseVolts / scale->z0 : 0;
    return {
        // M is n·Vo over the base voltage.
        {"the exact gain M", point.gain, scaled(point.gain, volts), "V"},
        {"the current at switching", point.iSwitch, scaled(point.iSwitch, amperes), "A"},
        {"the RMS current", point.iRms, scaled(point.iRms, amperes), "A"},
        {"the peak current", point.iPeak, scaled(point.iPeak, amperes), "A"},
        {"the capacitor's peak voltage", point.vPeak, scaled(point.vPeak, volts), "V"},
    };
}

std::string WithUnit(const Figure& figure)
{
    std::string text = FormatShortest(figure.value);
    if (figure.inUnits)
        text += " (" + FormatShortest(*figure.inUnits) + " " + figure.unit + ")";
    return text;
}

const char* ZvsText(const ExactPoint& point)
{
    return point.zvs == Zvs::Yes  ? ", lagging: ZVS"
           : point.zvs == Zvs::No ? ", leading: no ZVS"
                                  : ", inside the solver's tolerance of 0: ZVS undecided";
}

// A double holds it: finite, and not fallen below the normal range (a switching current may be 0).
bool Holds(double value)
{
    return std::isnormal(value) || value == 0;
}

}  // namespace

std::string ExactPointText(double g, const std::optional<double>& frHz, double k, double Q,
                           const std::optional<ExactPoint>& point, const std::optional<CircuitScale>& scale)
{
    std::string out = TableRow("ratio Lm/Lr", Significant(k, kInputDigits));
    out += TableRow("quality Q", Significant(Q, kInputDigits));
    out += TableRow("operating point",
                    "g " + Significant(g, kInputDigits)
                        + (frHz ? " (" + HertzText(g * *frHz, kTableHertzDigits) + ")" : ""));
    if (!point)
        return out + TableRow("exact gain M", "none: no half-wave-symmetric orbit found here");
    const std::vector<Figure> figures = Figures(*point, scale);
    out += TableRow("exact gain M", FormatShortest(point->gain));
    if (const std::optional<double>& nVo = figures[0].inUnits) {
        out += TableRow("reflected output n*Vo", FormatShortest(*nVo) + " V");
        if (scale->turns)
            out += TableRow("output Vo", FormatShortest(*nVo / *scale->turns) + " V");
    }
    out += TableRow("states", point->states);
    out += TableRow("I at switching", WithUnit(figures[1]) + ZvsText(*point));
    out += TableRow("I rms", WithUnit(figures[2]));
    out += TableRow("I peak", WithUnit(figures[3]));
    out += TableRow("V peak (Cr)", WithUnit(figures[4]));
    return out;
}

std::string ExactPointBeyondRange(double g, const std::optional<double>& frHz, const ExactPoint& point,
                                  const std::optional<CircuitScale>& scale)
{
    if (frHz && !Holds(g * *frHz))
        return "the operating point in hertz";
    for (const Figure& figure : Figures(point, scale)) {
        if (!Holds(figure.value))
            return figure.name;
        if (figure.inUnits && !Holds(*figure.inUnits))
            return std::string(figure.name) + " in " + (figure.unit == std::string("A") ? "amperes" : "volts");
    }
    if (scale && scale->turns && !Holds(point.gain * scale->baseVolts / *scale->turns))
        return "the output voltage Vo";
    return {};
}
