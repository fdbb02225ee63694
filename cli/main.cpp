#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/AmplitudeScale.h"
#include "chart/ChartOverlays.h"
#include "cli/ChartFormat.h"
#include "cli/ChartModule.h"
#include "cli/ChartModuleLoader.h"
#include "cli/DesignJson.h"
#include "cli/DesignTable.h"
#include "cli/DesignReport.h"
#include "cli/ExactPointText.h"
#include "cli/FamilyCsv.h"
#include "cli/MemoryHeadroom.h"
#include "cli/PlotAnswers.h"
#include "cli/PlotOptionTable.h"
#include "cli/PlotOptions.h"
#include "cli/PlotOutputs.h"
#include "cli/PlotRequest.h"
#include "cli/RangeJson.h"
#include "cli/RangeTable.h"
#include "cli/SearchTable.h"
#include "model/ExactGain.h"
#include "model/ExactNetlist.h"
#include "model/OperatingRange.h"
#include "model/ResponseModel.h"
#include "model/Tank.h"
#include "platform/text/NumberFormat.h"

namespace {

// Running out of memory also ends as kFileError.
enum ExitStatus { kOk = 0, kFileError = 1, kUsageError = 2 };

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "rezonix-plot: %s\n", message.c_str());
    return status;
}

// One run: what was asked, what was answered, and what Qt needs of the command line.
struct PlotRun {
    const PlotRequest& request;
    const PlotAnswers& answers;
    int& argc;
    char** argv;
};

// Room above the highest gain the operating region reaches, so that its peak is not on the frame.
constexpr double kRegionHeadroom = 0.1;

// The top of a requirements chart's scale: the region the tank works in, every corner, gain line and
// the full load's peaks (the exact one the headroom's) with some room; the light load's much higher
// peak would squeeze all of that into the bottom of the plot.
std::optional<double> OperatingRegionTop(const OperatingRange& range, const ChartContent& content)
{
    double top = 0;
    for (const ChartMark& mark : content.marks)
        top = std::max(top, mark.gain);
    for (const double G : content.gains)
        top = std::max(top, G);
    if (const std::optional<ExactPoint>& point = range.headroom.point)
        top = std::max(top, point->gain);
    const ChartCurve& full = content.curves.front();
    if (full.sweep.bPeakFound)
        top = std::max(top, full.sweep.dPeakResponse);
    if (full.exact && full.exact->peak)
        top = std::max(top, full.exact->peak->gain);
    // Nothing to show: the chart's own scale.
    if (!(top > 0) || !std::isfinite(top))
        return std::nullopt;
    return top * (1 + kRegionHeadroom);
}

// A curve's chart: the sweeps the run made for every output.
ChartContent ChartOf(const PlotRun& run)
{
    const PlotRequest& request = run.request;
    ChartContent content{{}, request.gains, request.chart->zvs, request.frHz, request.exact, {}};
    for (std::size_t i = 0; i < request.curves.size(); ++i) {
        const PlotCurve& curve = request.curves[i];
        const CurveAnswers& a = run.answers.curves[i];
        content.curves.push_back({curve.k, curve.Q, curve.name, a.sweep,
                                  a.exact ? std::optional(a.exact->curve) : std::nullopt});
    }
    // The requirements' corners, each on its load's curve: the full load's first, the light load's second.
    if (const std::optional<OperatingRange>& range = run.answers.range) {
        for (const RangeCorner& corner : range->corners) {
            if (const std::optional<ExactPoint>& point = corner.operating.point)
                content.marks.push_back(
                    {corner.pout == range->requirements.pout ? 0u : 1u, point->g, point->gain, corner.name});
        }
        content.scaleTop = OperatingRegionTop(*range, content);
    }
    content.exactZvs = ExactZvsBoundariesOf(content);
    return content;
}

// Whether the picture's pixels can be had, before the chart module is loaded for it.
bool HasRoomForPicture(const ChartOutput& picture, std::string& error)
{
    // Only the PNG holds its pixels: 4 bytes each.
    const std::size_t pixels = picture.format == ChartFormat::Png
        ? static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4
        : 0;
    if (HasRoomForChart(pixels))
        return true;
    error = NoRoomForChartMessage(pixels, picture.width, picture.height);
    return false;
}

template <typename Request>
using ModuleEntry = bool (*)(int& argc, char** argv, const Request& request, std::string& error);

// A picture through the chart module: room for its pixels first, then the module's entry for it.
template <typename Request>
bool ExportPicture(const PlotRun& run, const ChartOutput& picture, ModuleEntry<Request> (*load)(std::string&),
                   const Request& request, std::string& error)
{
    if (!HasRoomForPicture(picture, error))
        return false;
    const auto entry = load(error);
    return entry && entry(run.argc, run.argv, request, error);
}

bool WriteChart(const PlotRun& run, std::string& error)
{
    const ChartOutput& c = *run.request.chart;
    const ChartRequest request{c.path, c.format, c.width, c.height, c.dpi, ChartOf(run)};
    return ExportPicture(run, c, LoadChartModule, request, error);
}

bool WritePoints(const PlotRun& run, std::string& error)
{
    const PlotRequest& request = run.request;
    std::string text;
    for (std::size_t i = 0; i < request.curves.size(); ++i)
        text += ExactPointText(*request.atG, request.frHz, request.curves[i].k, request.curves[i].Q,
                               run.answers.curves[i].point, run.answers.scale);
    return WriteOutput("-", text, error);
}

bool WriteNetlist(const PlotRun& run, std::string& error)
{
    const std::optional<ExactPoint>& point = run.answers.curves.front().point;
    if (!point) {
        error = "no netlist: no orbit found at g " + platform::FormatExact(*run.request.atG);
        return false;
    }
    return WriteOutput(*run.request.netlistPath, ExactNetlist(NetlistCircuitOf(run.request), *point), error);
}

bool WriteCsv(const PlotRun& run, std::string& error)
{
    std::vector<ResponseSweep> sweeps;
    std::vector<std::string> names;
    std::vector<ExactCurve> exactCurves;
    for (std::size_t i = 0; i < run.request.curves.size(); ++i) {
        const CurveAnswers& a = run.answers.curves[i];
        sweeps.push_back(a.sweep);
        names.push_back(run.request.curves.size() == 1 ? "h" : run.request.curves[i].name);
        if (a.exact)
            exactCurves.push_back(a.exact->curve);
    }
    return WriteOutput(*run.request.csvPath, FamilyCsv(sweeps, names, exactCurves), error);
}

bool WriteSummary(const PlotRun& run, std::string& error)
{
    std::string summary;
    for (std::size_t i = 0; i < run.request.curves.size(); ++i)
        summary += SweepSummary(run.request.curves[i].k, run.request.curves[i].Q, run.answers.curves[i].sweep);
    return WriteOutput("-", summary, error);
}

DesignReport ReportOf(const PlotRun& run)
{
    DesignReport report{run.request.frHz, {}};
    for (const CurveAnswers& a : run.answers.curves) {
        report.curves.push_back(*a.design);
        report.curves.back().exact = a.exact ? &*a.exact : nullptr;
    }
    return report;
}

bool WriteDesign(const PlotRun& run, std::string& error)
{
    return WriteOutput("-", DesignTable(ReportOf(run)), error);
}

bool WriteJson(const PlotRun& run, std::string& error)
{
    return WriteOutput(*run.request.jsonPath, DesignJson(ReportOf(run)), error);
}

bool WriteMap(const PlotRun& run, std::string& error)
{
    const ChartOutput& m = *run.request.map;
    const MapRequest request{m.path, m.format, m.width, m.height, m.dpi, *run.answers.map};
    return ExportPicture(run, m, LoadMapModule, request, error);
}

bool WriteRangeTable(const PlotRun& run, std::string& error)
{
    const PlotRange& range = *run.request.range;
    if (range.search)
        return WriteOutput("-", SearchTable(range.requirements, *range.search), error);
    return WriteOutput("-", RangeTable(*run.answers.range), error);
}

bool WriteRangeJson(const PlotRun& run, std::string& error)
{
    const PlotRange& range = *run.request.range;
    if (range.search)
        return WriteOutput(*run.request.jsonPath, SearchJson(range.requirements, *range.search), error);
    return WriteOutput(*run.request.jsonPath, RangeJson(*run.answers.range), error);
}

// Every output, in the order they are written, with what it needs computed.
struct OutputStep {
    PlotOutput output;
    unsigned needs;
    bool (*write)(const PlotRun& run, std::string& error);
    bool drawsTank = false;  // the requirements' tank's curves: nothing to write where none was found
};

constexpr OutputStep kSteps[] = {
    {kChartOutput, kNeedsSweeps | kNeedsExactCurves, WriteChart},
    {kPointOutput, kNeedsPoints, WritePoints},
    {kNetlistOutput, kNeedsPoints, WriteNetlist},
    {kCsvOutput, kNeedsSweeps | kNeedsExactCurves, WriteCsv},
    {kSummaryOutput, kNeedsSweeps, WriteSummary},
    {kDesignOutput, kNeedsSweeps | kNeedsDesigns | kNeedsExactCurves, WriteDesign},
    {kJsonOutput, kNeedsSweeps | kNeedsDesigns | kNeedsExactCurves, WriteJson},
};

// For requirements: their tank's curves, its corners on them, and the range's own outputs.
// ParsePlotOptions refuses the rest.
constexpr OutputStep kRangeSteps[] = {
    {kChartOutput, kNeedsSweeps | kNeedsExactCurves | kNeedsRange, WriteChart, true},
    {kMapOutput, kNeedsMap, WriteMap, true},
    {kCsvOutput, kNeedsSweeps | kNeedsExactCurves, WriteCsv, true},
    {kDesignOutput, kNeedsRange, WriteRangeTable},
    {kJsonOutput, kNeedsRange, WriteRangeJson},
};

// The file a tank's drawing goes to.
std::string OutputPathOf(const PlotRequest& request, PlotOutput output)
{
    if (output == kChartOutput)
        return request.chart->path;
    if (output == kMapOutput)
        return request.map->path;
    return *request.csvPath;
}

std::span<const OutputStep> StepsOf(const PlotRequest& request)
{
    if (request.range)
        return kRangeSteps;
    return kSteps;
}

unsigned NeedsOf(const PlotRequest& request)
{
    unsigned needs = 0;
    for (const OutputStep& step : StepsOf(request))
        needs |= request.Wants(step.output) ? step.needs : 0u;
    return request.exact ? needs : needs & ~unsigned{kNeedsExactCurves};
}

// A gain line the chart's scale cannot reach.
std::string ChartInputError(const PlotRequest& request)
{
    if (!request.chart)
        return {};
    for (const double G : request.gains) {
        std::string error = ChartGainError(G);
        if (!error.empty())
            return error;
    }
    return {};
}

int Run(int argc, char** argv)
{
    const PlotOptionsResult parsed = ParsePlotOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty())
        return Fail(kUsageError, parsed.error + " (try --help)");
    std::string error;
    if (parsed.options.help || parsed.options.version) {
        if (!WriteOutput("-", parsed.options.help ? PlotUsage() : PlotVersion(), error))
            return Fail(kFileError, error);
        return kOk;
    }
    const PlotRequestResult resolved = ResolvePlotRequest(parsed.options, parsed.outputs);
    if (!resolved.error.empty())
        return Fail(resolved.fileError ? kFileError : kUsageError, resolved.error);
    const PlotRequest& request = resolved.request;

    const unsigned needs = NeedsOf(request);
    error = PlotInputError(request, needs);
    if (error.empty())
        error = ChartInputError(request);
    if (!error.empty())
        return Fail(kUsageError, error);
    const PlotAnswers answers = AnswerPlot(request, needs);
    error = PlotAnswerError(request, answers);
    if (!error.empty())
        return Fail(kUsageError, error);
    // Every usage error is behind us: what was given for nothing can be said.
    if (!parsed.note.empty())
        std::fprintf(stderr, "rezonix-plot: %s\n", parsed.note.c_str());

    const PlotRun run{request, answers, argc, argv};
    for (const OutputStep& step : StepsOf(request)) {
        if (!request.Wants(step.output))
            continue;
        if (step.drawsTank && request.range && !request.range->tank) {
            // An answer, not a fault: the table and the JSON say why no tank meets them.
            std::fprintf(stderr, "rezonix-plot: no tank meets the requirements: nothing to draw in %s\n",
                         OutputPathOf(request, step.output).c_str());
            continue;
        }
        if (!step.write(run, error))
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
    // The handler prints a fixed text directly, because Fail takes a std::string, and building one
    // could need memory again.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // The outputs are each written whole or not at all, so none is cut short.
        std::fputs("rezonix-plot: not enough memory\n", stderr);
        return kFileError;
    }
}
