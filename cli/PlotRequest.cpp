#include "cli/PlotRequest.h"

#include <cmath>
#include <string>
#include <utility>

#include "cli/ComponentInputs.h"
#include "cli/ParameterFileInput.h"
#include "cli/RangeRequest.h"
#include "cli/TankFor.h"
#include "model/Tank.h"
#include "params/ParameterToNumber.h"
#include "platform/text/NumberFormat.h"

namespace {

// A curve of its texts, or of the numbers the components gave (their texts only name them).
PlotCurve CurveOf(ChartFamily family, const std::string& ratioText, const std::string& qualityText,
                  const ComponentAnswers& components)
{
    const double k = components.ratio ? *components.ratio : ParameterTextNumber(ratioText);
    const double Q = TankQuality(components.quality ? *components.quality : ParameterTextNumber(qualityText));
    return {ratioText, qualityText, k, Q, CurveName(family, k, Q)};
}

// The components --vin turns into a circuit; ParsePlotOptions has made sure they are there.
PlotCircuit CircuitOf(double vin, const ComponentValues& c)
{
    if (c.rac)
        return {vin, *c.lr, *c.cr, std::nullopt, LoadOfAcResistance(*c.rac)};
    return {vin, *c.lr, *c.cr, c.n, *c.rload};
}

// A required gain as the chart labels its line: to the table's digits, not a double's 17.
double ChartGain(double M)
{
    constexpr int kDigits = 6;
    const double scale = std::pow(10.0, kDigits - 1 - std::floor(std::log10(M)));
    return std::round(M * scale) / scale;
}

ChartOutput PictureOf(const PlotOptions& options, const std::string& path)
{
    return {path, *ChartFormatFromPath(path), options.chartWidth, options.chartHeight, options.dpi, options.zvs};
}

// The requirements' run: their tank's two loads as the curves, and the gains they need.
PlotRequestResult ResolveRange(const PlotOptions& options, unsigned outputs)
{
    PlotRequestResult result;
    PlotRequest& request = result.request;
    const Requirements requirements = RequirementsOf(options);
    const TankInputs inputs = TankInputsOf(options);
    result.error = RequirementsError(requirements, inputs);
    if (!result.error.empty())
        return result;
    TankChoice choice = TankFor(requirements, inputs);
    request.outputs = outputs;
    request.range = PlotRange{requirements, choice.tank, std::move(choice.search)};
    request.bridge = requirements.bridge;
    request.jsonPath = options.jsonPath;
    request.csvPath = options.csvPath;
    if (options.chartPath)
        request.chart = PictureOf(options, *options.chartPath);
    if (options.mapPath)
        request.map = PictureOf(options, *options.mapPath);
    if (!choice.tank) {
        // No tank meets them: the table and the JSON say why; there are no curves to draw.
        request.frHz = requirements.frHz;
        return result;
    }
    const TankComponents& tank = *choice.tank;
    const double k = tank.lm / tank.lr;
    const std::pair<const char*, double> loads[] = {{"full load", requirements.pout},
                                                    {"light load", requirements.light * requirements.pout}};
    for (const auto& [name, pout] : loads) {
        const double Q = LoadQuality(requirements, tank, pout);
        request.curves.push_back({platform::FormatExact(k), platform::FormatExact(Q), k, Q,
                                  name});
    }
    for (const double vin : {requirements.vinMin, requirements.vinNom, requirements.vinMax})
        request.gains.push_back(ChartGain(RequiredGain(requirements, tank, vin)));
    request.frHz = ResonantFrequency(tank.lr, tank.cr);
    request.exact = true;
    return result;
}

}  // namespace

PlotRequestResult ResolvePlotRequest(const PlotOptions& options, unsigned outputs)
{
    if (options.requirements)
        return ResolveRange(options, outputs);
    PlotRequestResult result;
    PlotRequest& request = result.request;
    const ComponentAnswers components = ResolveComponents(
        options.components, options.ratioGiven || options.paramsPath.has_value(),
        options.qualityGiven || options.paramsPath.has_value());
    if (!components.error.empty()) {
        result.error = components.error + " (try --help)";
        return result;
    }
    std::string ratio = options.ratio;
    std::string quality = options.quality;
    // A component's ratio is named, in errors and the JSON, by its exact number (%.17g) as if typed.
    if (components.ratio)
        ratio = platform::FormatExact(*components.ratio);
    if (components.quality)
        quality = platform::FormatExact(*components.quality);
    if (options.paramsPath && !ReadParameterTexts(*options.paramsPath, ratio, quality, result.error)) {
        result.fileError = true;
        return result;
    }

    request.outputs = outputs;
    request.family = !options.moreRatios.empty()      ? ChartFamily::Ratio
                     : !options.moreQualities.empty() ? ChartFamily::Quality
                                                      : ChartFamily::None;
    request.curves.push_back(CurveOf(request.family, ratio, quality, components));
    for (const std::string& more : options.moreRatios)
        request.curves.push_back(CurveOf(request.family, more, quality, components));
    for (const std::string& more : options.moreQualities)
        request.curves.push_back(CurveOf(request.family, ratio, more, components));

    request.gains = options.gains;
    request.frHz = components.frHz;
    request.exact = options.exact;
    request.at = options.at;
    // --at is a frequency where the resonant frequency is known, else g.
    if (options.at)
        request.atG = components.frHz ? *options.at / *components.frHz : *options.at;
    request.bridge = options.bridge;
    if (options.vin)
        request.circuit = CircuitOf(*options.vin, options.components);
    if (options.chartPath)
        request.chart = PictureOf(options, *options.chartPath);
    request.csvPath = options.csvPath;
    request.jsonPath = options.jsonPath;
    request.netlistPath = options.netlistPath;
    return result;
}
