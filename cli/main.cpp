#include <cmath>
#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "chart/AmplitudeScale.h"
#include "chart/ChartOverlays.h"
#include "chart/ResponseModel.h"
#include "cli/ChartExport.h"
#include "cli/ChartModuleLoader.h"
#include "cli/DesignJson.h"
#include "cli/DesignTable.h"
#include "cli/FamilyCsv.h"
#include "cli/MemoryHeadroom.h"
#include "cli/PlotOptions.h"
#include "cli/ParameterFileInput.h"
#include "cli/PlotOutputs.h"
#include "params/ParameterToNumber.h"
#include "platform/NumberFormat.h"

namespace {

enum ExitStatus { kOk = 0, kFileError = 1, kUsageError = 2 };

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "rezonix-plot: %s\n", message.c_str());
    return status;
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
        if (!options.csvPath && !options.summary && !answers)
            return kOk;
    }

    std::vector<ResponseSweep> sweeps;
    std::vector<std::string> names;
    for (const auto& [k, Q] : numbers) {
        sweeps.push_back(SweepResponse(k, Q));
        names.push_back(members.size() == 1 ? "h" : CurveName(overlays.family, k, Q));
    }
    if (options.csvPath) {
        if (!WriteOutput(*options.csvPath, FamilyCsv(sweeps, names), error))
            return Fail(kFileError, error);
    }
    if (options.summary || (!options.csvPath && !options.chartPath && !answers)) {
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
