#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "chart/ResponseModel.h"
#include "cli/ChartExport.h"
#include "cli/ChartModuleLoader.h"
#include "cli/MemoryHeadroom.h"
#include "cli/PlotOptions.h"
#include "cli/ParameterFileInput.h"
#include "cli/PlotOutputs.h"
#include "params/NormalizeDecimalPoint.h"
#include "params/ParameterToNumber.h"

namespace {

enum ExitStatus { kOk = 0, kFileError = 1, kUsageError = 2 };

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "rezonix-plot: %s\n", message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    // Past a file size limit a write fails with EFBIG and is reported; the
    // signal would end the run with nothing said.
    std::signal(SIGXFSZ, SIG_IGN);
    const PlotOptionsResult parsed = ParsePlotOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty())
        return Fail(kUsageError, parsed.error + " (try --help)");
    PlotOptions options = parsed.options;
    std::string error;
    if (options.help || options.version) {
        if (!WriteWholeFile("-", options.help ? PlotUsage() : PlotVersion(), error))
            return Fail(kFileError, error);
        return kOk;
    }
    if (options.paramsPath) {
        if (!ReadParameterTexts(*options.paramsPath, options.ratio, options.quality, error))
            return Fail(kFileError, error);
    }

    if (options.chartPath) {
        const ChartFormat format = *ChartFormatFromPath(*options.chartPath);
        // Only the PNG holds its pixels: 4 bytes each.
        const std::size_t pixels = format == ChartFormat::Png
            ? static_cast<std::size_t>(options.chartWidth) * static_cast<std::size_t>(options.chartHeight) * 4
            : 0;
        if (!HasRoomForChart(pixels)) {
            return Fail(kFileError, NoMemoryMessage(options.chartWidth, options.chartHeight));
        }
        const ChartModuleEntry exportChart = LoadChartModule(error);
        if (!exportChart)
            return Fail(kFileError, error);
        const ChartRequest request{*options.chartPath, format,
                                   options.chartWidth, options.chartHeight, options.dpi, options.ratio,
                                   options.quality};
        if (!exportChart(argc, argv, request, error))
            return Fail(kFileError, error);
        if (!options.csvPath && !options.summary)
            return kOk;
    }

    // Same order as the chart: normalise both texts, then convert both.
    NormalizeDecimalPoint(options.ratio);
    NormalizeDecimalPoint(options.quality);
    const double k = ParameterToNumber(options.ratio);
    const double Q = ParameterToNumber(options.quality);
    const ResponseSweep sweep = SweepResponse(k, Q);

    if (options.csvPath && !WriteWholeFile(*options.csvPath, SweepCsv(sweep), error))
        return Fail(kFileError, error);
    if (options.summary || (!options.csvPath && !options.chartPath)) {
        if (!WriteWholeFile("-", SweepSummary(k, Q, sweep), error))
            return Fail(kFileError, error);
    }
    return kOk;
}
