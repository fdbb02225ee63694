#include <cmath>
#include <csignal>
#include <cstdio>
#include <new>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "chart/AmplitudeScale.h"
#include "chart/ChartOverlays.h"
#include "model/ExactGain.h"
#include "model/ExactNetlist.h"
#include "model/ResponseModel.h"
#include "cli/ChartExport.h"
#include "cli/ChartModuleLoader.h"
#include "cli/DesignJson.h"
#include "cli/DesignTable.h"
#include "model/ExactDesign.h"
#include "cli/ExactPointText.h"
#include "cli/FamilyCsv.h"
#include "cli/MemoryHeadroom.h"
#include "cli/PlotOptions.h"
#include "cli/ParameterFileInput.h"
#include "cli/PlotOutputs.h"
#include "params/ParameterToNumber.h"
#include "platform/text/NumberFormat.h"

namespace {

enum ExitStatus { kOk = 0, kFileError = 1, kUsageError = 2 };

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "rezonix-plot: %s\n", message.c_str());
    return status;
}

// Why the exact model cannot answer for this curve, as one line, or empty.
std::string ExactInputError(const std::string& ratioText, const std::string& qualityText, double k, double Q)
{
    if (!(k > 0 && std::isfinite(k)))
        return "the ratio \"" + ratioText + "\" is " + platform::FormatExact(k)
            + "; the exact gain needs a positive finite Lm/Lr";
    if (Q == 0)
        return "the quality \"" + qualityText + "\" is 0 (no load): the exact model has no steady state without a load";
    if (!std::isfinite(Q))
        return "the quality \"" + qualityText + "\" is " + platform::FormatExact(Q)
            + "; the exact gain needs a finite quality factor";
    return {};
}

// The circuit behind --vin: the components ResolveComponents accepted, the supply and the bridge.
TankComponents CircuitOf(const PlotOptions& options, double k)
{
    const ComponentValues& c = options.components;
    const double lr = *c.lr;
    // With --rac the turns are unknown: a 1:1 transformer into the load the tank sees.
    const double n = c.n ? *c.n : 1;
    const double rload = c.rload ? *c.rload : *c.rac * std::numbers::pi * std::numbers::pi / 8;
    return {*options.vin, options.bridge == "full", lr, *c.cr, k * lr, n, rload};
}

int Run(int argc, char** argv)
{
    const PlotOptionsResult parsed = ParsePlotOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty())
        return Fail(kUsageError, parsed.error + " (try --help)");
    PlotOptions options = parsed.options;
    std::string error;
    if (options.help || options.version) {
        if (!WriteOutput("-", options.help ? PlotUsage() : PlotVersion(), error))
            return Fail(kFileError, error);
        return kOk;
    }
    const ComponentAnswers components = ResolveComponents(
        options.components, options.ratioGiven || options.paramsPath.has_value(),
        options.qualityGiven || options.paramsPath.has_value());
    if (!components.error.empty())
        return Fail(kUsageError, components.error + " (try --help)");
    // A component's number becomes the text, exactly: %.17g reads back as the same double.
    if (components.ratio)
        options.ratio = platform::FormatExact(*components.ratio);
    if (components.quality)
        options.quality = platform::FormatExact(*components.quality);

    if (options.paramsPath) {
        if (!ReadParameterTexts(*options.paramsPath, options.ratio, options.quality, error))
            return Fail(kFileError, error);
    }

    // One curve, or a family over the ratio or the quality, in the order given.
    ChartOverlays overlays{ChartFamily::None, {}, options.gains, options.zvs, components.frHz, options.exact};
    std::vector<std::pair<std::string, std::string>> members{{options.ratio, options.quality}};
    if (!options.moreRatios.empty()) {
        overlays.family = ChartFamily::Ratio;
        overlays.moreTexts = options.moreRatios;
        for (const std::string& ratio : options.moreRatios)
            members.push_back({ratio, options.quality});
    } else if (!options.moreQualities.empty()) {
        overlays.family = ChartFamily::Quality;
        overlays.moreTexts = options.moreQualities;
        for (const std::string& quality : options.moreQualities)
            members.push_back({options.ratio, quality});
    }
    std::vector<std::pair<double, double>> numbers;
    for (const auto& [ratio, quality] : members)
        numbers.push_back({ParameterTextNumber(ratio), ParameterTextNumber(quality)});

    const bool answers = options.design || options.jsonPath;
    if (answers) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            const std::string inputError = DesignInputError(members[i].first, members[i].second, numbers[i].first,
                                                            numbers[i].second, options.gains, components.frHz);
            if (!inputError.empty())
                return Fail(kUsageError, inputError);
        }
    }
    const bool exact = options.exact || options.at;
    if (exact) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            const std::string inputError =
                ExactInputError(members[i].first, members[i].second, numbers[i].first, numbers[i].second);
            if (!inputError.empty())
                return Fail(kUsageError, inputError);
        }
    }
    // --at is a frequency where the resonant frequency is known, else g.
    const double atG = options.at ? (components.frHz ? *options.at / *components.frHz : *options.at) : 0;
    if (options.at && !(atG > 0 && std::isfinite(atG)))
        return Fail(kUsageError, "--at " + platform::FormatExact(*options.at) + " gives no finite positive g");
    // Every usage error is behind us: what was given for nothing can be said.
    if (!parsed.note.empty())
        std::fprintf(stderr, "rezonix-plot: %s\n", parsed.note.c_str());

    if (options.chartPath) {
        for (const double G : options.gains) {
            const std::string gainError = ChartGainError(G);
            if (!gainError.empty())
                return Fail(kUsageError, gainError);
        }
    }

    if (options.chartPath) {
        const ChartFormat format = *ChartFormatFromPath(*options.chartPath);
        // Only the PNG holds its pixels: 4 bytes each.
        const std::size_t pixels = format == ChartFormat::Png
            ? static_cast<std::size_t>(options.chartWidth) * static_cast<std::size_t>(options.chartHeight) * 4
            : 0;
        if (!HasRoomForChart(pixels))
            return Fail(kFileError, NoRoomForChartMessage(pixels, options.chartWidth, options.chartHeight));
        const ChartModuleEntry exportChart = LoadChartModule(error);
        if (!exportChart)
            return Fail(kFileError, error);
        const ChartRequest request{*options.chartPath, format,
                                   options.chartWidth, options.chartHeight, options.dpi, options.ratio,
                                   options.quality, overlays};
        if (!exportChart(argc, argv, request, error))
            return Fail(kFileError, error);
        if (!options.csvPath && !options.summary && !answers && !options.at)
            return kOk;
    }

    if (options.at) {
        std::string text;
        std::optional<ExactPoint> first;
        for (std::size_t i = 0; i < members.size(); ++i) {
            const auto [k, Q] = numbers[i];
            const std::optional<ExactPoint> point = ExactGainAt(atG, k, std::fabs(Q));
            std::optional<CircuitScale> scale;
            if (options.vin) {
                const TankComponents tank = CircuitOf(options, k);
                scale = CircuitScale{tank.fullBridge ? tank.vin : tank.vin / 2, std::sqrt(tank.lr / tank.cr),
                                     options.components.n};
            }
            text += ExactPointText(atG, components.frHz, k, std::fabs(Q), point, scale);
            if (i == 0)
                first = point;
        }
        if (!WriteOutput("-", text, error))
            return Fail(kFileError, error);
        if (options.netlistPath) {
            const auto [k, Q] = numbers.front();
            if (!first)
                return Fail(kFileError, "no netlist: no orbit found at g " + platform::FormatExact(atG));
            TankComponents tank = options.vin ? CircuitOf(options, k) : NormalisedTank(k, std::fabs(Q));
            if (!options.vin && options.bridge == "full") {
                // The same normalised answers on a full bridge's ±1 V.
                tank.vin /= 2;
                tank.fullBridge = true;
            }
            if (!WriteOutput(*options.netlistPath, ExactNetlist(tank, *first), error))
                return Fail(kFileError, error);
        }
        if (!options.csvPath && !options.summary && !answers)
            return kOk;
    }

    std::vector<ResponseSweep> sweeps;
    std::vector<std::string> names;
    for (const auto& [k, Q] : numbers) {
        sweeps.push_back(SweepResponse(k, Q));
        names.push_back(members.size() == 1 ? "h" : CurveName(overlays.family, k, Q));
    }
    // Each curve's exact sweep, once, for every output that shows it.
    std::vector<ExactDesign> exactDesigns;
    if (options.exact && (options.csvPath || answers)) {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const auto [k, Q] = numbers[i];
            std::vector<GainCrossings> fha;
            for (const double G : options.gains)
                fha.push_back(CrossingsOf(k, std::fabs(Q), G));
            exactDesigns.push_back(ExactDesignOf(k, std::fabs(Q), answers ? options.gains : std::vector<double>{}, fha));
        }
    }
    if (options.csvPath) {
        std::vector<ExactCurve> exactCurves;
        for (const ExactDesign& design : exactDesigns)
            exactCurves.push_back(design.curve);
        if (!WriteOutput(*options.csvPath, FamilyCsv(sweeps, names, exactCurves), error))
            return Fail(kFileError, error);
    }
    if (options.summary || (!options.csvPath && !options.chartPath && !answers && !options.at)) {
        std::string summary;
        for (std::size_t i = 0; i < members.size(); ++i)
            summary += SweepSummary(numbers[i].first, numbers[i].second, sweeps[i]);
        if (!WriteOutput("-", summary, error))
            return Fail(kFileError, error);
    }
    if (answers) {
        DesignReport report{components.frHz, {}};
        for (std::size_t i = 0; i < members.size(); ++i)
            report.curves.push_back(DesignCurve(members[i].first, members[i].second, numbers[i].first,
                                                numbers[i].second, sweeps[i], options.gains));
        for (std::size_t i = 0; i < exactDesigns.size(); ++i)
            report.curves[i].exact = std::move(exactDesigns[i]);
        if (options.design && !WriteOutput("-", DesignTable(report), error))
            return Fail(kFileError, error);
        if (options.jsonPath && !WriteOutput(*options.jsonPath, DesignJson(report), error))
            return Fail(kFileError, error);
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv)
{
    // Past a file size limit a write fails with EFBIG and is reported; the
    // signal would end the run with nothing said.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // The outputs are each written whole or not at all, so none is cut short.
        std::fputs("rezonix-plot: not enough memory\n", stderr);
        return kFileError;
    }
}
