#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

#include "chart/ChartPicture.h"
#include "chart/DrawChart.h"
#include "chart/DrawOperatingMap.h"
#include "model/ExactZvsBoundary.h"
#include "model/OperatingPoints.h"
#include "model/ResponseModel.h"
#include "platform/gdi/MemorySurface.h"

using namespace platform;

namespace {

// The figures ScreenDeviceCaps gives for a 1920 x 1080 screen at 96 dpi and pixel ratio 1.
constexpr DeviceCaps kScreen{1920, 1080, 508, 286};

// The whole chart into a maximised window's picture, at the defaults.
void BM_DrawChartDefaults(benchmark::State& state)
{
    MemorySurface dcMem;
    Bitmap bmpPicture;
    const Size sizePicture = CreateChartPicture(dcMem, bmpPicture, 1920, 1000, kScreen);
    std::string ratio = "5", quality = "0.4", label;
    for (auto _ : state) {
        DrawChart(dcMem, sizePicture, ratio, quality, label);
        // Handing the pixels to DoNotOptimize keeps the drawing from being optimised away;
        // constBits, unlike bits, never makes QImage copy a shared picture first.
        benchmark::DoNotOptimize(bmpPicture.Image().constBits());
    }
}
BENCHMARK(BM_DrawChartDefaults)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A design chart: eight quality factors, two gain lines, the ZVS boundary and
// its shade, hertz on the frequency scale.
void BM_DrawDesignChart(benchmark::State& state)
{
    MemorySurface dcMem;
    Bitmap bmpPicture;
    const Size sizePicture = CreateChartPicture(dcMem, bmpPicture, 1920, 1000, kScreen);
    std::string ratio = "5", quality = "0.1", label;
    // The seven texts join the quality of 0.1 above, which makes the eight curves.
    const ChartOverlays overlays{ChartFamily::Quality, {"0.2", "0.3", "0.4", "0.5", "0.6", "0.8", "1"}, {1.2, 0.9},
                                true, 85e3};
    for (auto _ : state) {
        DrawChart(dcMem, sizePicture, ratio, quality, label, overlays);
        benchmark::DoNotOptimize(bmpPicture.Image().constBits());
    }
}
BENCHMARK(BM_DrawDesignChart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The exact curve beside FHA's, without and with the ZVS boundaries: the second adds the exact
// boundary (a sign change in Q at each of its g) and the curve's own sign change to the first.
void DrawExactChart(benchmark::State& state, bool zvs)
{
    MemorySurface dcMem;
    Bitmap bmpPicture;
    const Size sizePicture = CreateChartPicture(dcMem, bmpPicture, 1920, 1000, kScreen);
    std::string ratio = "5", quality = "0.4", label;
    ChartOverlays overlays;
    overlays.exact = true;
    overlays.zvs = zvs;
    for (auto _ : state) {
        DrawChart(dcMem, sizePicture, ratio, quality, label, overlays);
        benchmark::DoNotOptimize(bmpPicture.Image().constBits());
    }
}
void BM_DrawExactChart(benchmark::State& state)
{
    DrawExactChart(state, false);
}
BENCHMARK(BM_DrawExactChart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
void BM_DrawExactZvsChart(benchmark::State& state)
{
    DrawExactChart(state, true);
}
BENCHMARK(BM_DrawExactZvsChart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The exact boundary alone, at a ratio where it costs most among usual ones (k = 1) and at the
// default one.
void BM_ExactZvsBoundary(benchmark::State& state)
{
    const double k = static_cast<double>(state.range(0)) / 10;
    for (auto _ : state)
        benchmark::DoNotOptimize(ExactZvsBoundaryOf(k).points.size());
}
BENCHMARK(BM_ExactZvsBoundary)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A tank's design chart as the requirements draw it, its content made once: full and light load
// with their exact curves and boundaries, three gains and six corners, each labelled clear of the
// curves. The drawing alone, each curve's own sign change included.
void BM_DrawDesignChartWithMarks(benchmark::State& state)
{
    MemorySurface dcMem;
    Bitmap bmpPicture;
    const Size sizePicture = CreateChartPicture(dcMem, bmpPicture, 1920, 1000, kScreen);
    constexpr double k = 5;
    const double loads[] = {0.45, 0.2};
    const double gains[] = {1.15, 1.04, 0.98};
    ChartContent content;
    content.exact = content.zvs = true;
    content.frHz = 85e3;
    content.gains.assign(std::begin(gains), std::end(gains));
    for (const double Q : loads)
        content.curves.push_back({k, Q, CurveName(ChartFamily::Quality, k, Q), SweepResponse(k, Q), SweepExact(k, Q)});
    for (std::size_t j = 0; j < std::size(gains); ++j)
        for (std::size_t i = 0; i < std::size(loads); ++i)
            if (const std::optional<ExactPoint> p = ScanDown(k, loads[i], {gains[j]}, false).points.front().point)
                content.marks.push_back({i, p->g, p->gain, "corner " + std::to_string(2 * j + i)});
    content.exactZvs = ExactZvsBoundariesOf(content);
    std::string label;
    for (auto _ : state) {
        DrawChart(dcMem, sizePicture, content, label);
        benchmark::DoNotOptimize(bmpPicture.Image().constBits());
    }
}
BENCHMARK(BM_DrawDesignChartWithMarks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The operating map of a 337–400 V range: five loads of 61 points each, FHA
// beside the exact lines, ZVS lost over part of the light load's, six corners.
void BM_DrawOperatingMap(benchmark::State& state)
{
    MemorySurface dcMem;
    Bitmap bmpPicture;
    const Size sizePicture = CreateChartPicture(dcMem, bmpPicture, 1920, 1000, kScreen);
    // fmin, fmax and fr; Vin min, nom and max.
    OperatingMap map{{}, {}, 60e3, 100e3, 85e3, 337, 390, 400};
    for (const double share : {1.0, 0.75, 0.5, 0.25, 0.1}) {
        MapLine line{share, {}, share == 0.1};
        for (int i = 0; i <= 60; ++i) {
            const double vin = 337 + 63.0 * i / 60;
            const double fs = 77e3 + 330 * (vin - 337) * (1.2 - share);
            line.points.push_back({vin, fs, fs * 0.98, share < 0.2 && vin > 380 ? Zvs::No : Zvs::Yes});
        }
        map.lines.push_back(line);
    }
    for (const char* name : {"vin_min_full", "vin_min_light", "vin_nom_full", "vin_nom_light", "vin_max_full",
                             "vin_max_light"}) {
        const MapLine& line = map.lines[map.corners.size() % 2 == 0 ? 0 : 4];
        const MapPoint& point = map.corners.size() < 2 ? line.points.front()
            : map.corners.size() < 4                   ? line.points[50]
                                                       : line.points.back();
        map.corners.push_back({name, point.vin, point.fsHz});
    }
    for (auto _ : state) {
        DrawOperatingMap(dcMem, sizePicture, map);
        benchmark::DoNotOptimize(bmpPicture.Image().constBits());
    }
}
BENCHMARK(BM_DrawOperatingMap)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Its parts: the labels alone (measure and draw), and the curve alone.
void BM_LabelsOnly(benchmark::State& state)
{
    MemorySurface dcMem;
    Bitmap bmpPicture;
    CreateChartPicture(dcMem, bmpPicture, 1920, 1000, kScreen);
    Font font;
    font.CreateFontA(35, 0, 0, 0, FW_SEMIBOLD, false, false, false, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    Font* old = dcMem.SelectObject(&font);
    const std::string texts[] = {"Fr", "0.1Fr", "0.5Fr", "2Fr", "3Fr", "0.0", "0.5", "1.0", "1.5", "2.0",
                                 " Fmin = 0.494Fr "};
    for (auto _ : state) {
        for (const std::string& text : texts) {
            const Size extent = dcMem.GetTextExtent(text);
            // The rectangle is just as wide and high as the measured text, its vertical values
            // falling from 100, to 60 for an extent of 40, so centring has no spare width to share
            // out.
            dcMem.DrawText(text, Rect{0, 100, extent.cx, 100 - extent.cy}, DT_CENTER);
        }
        // Selecting the font again is part of every run of the chart.
        dcMem.SelectObject(old);
        dcMem.SelectObject(&font);
    }
    // font is declared after dcMem and so destroyed before it; the old font goes back first, so
    // that the surface does not keep a pointer to a dead one.
    dcMem.SelectObject(old);
}
BENCHMARK(BM_LabelsOnly)->Unit(benchmark::kMicrosecond);

void BM_CurveOnly(benchmark::State& state)
{
    MemorySurface dcMem;
    Bitmap bmpPicture;
    CreateChartPicture(dcMem, bmpPicture, 1920, 1000, kScreen);
    dcMem.SetViewportOrg(38, 900);
    // Computed once outside the loop: the timing covers the conversion to coordinates and the
    // lines, not the response model.
    const ResponseSweep sweep = SweepResponse(5, 0.4);
    Pen pen(PS_SOLID, 3, RGB(0, 0, 255));
    Pen* old = dcMem.SelectObject(&pen);
    for (auto _ : state) {
        dcMem.MoveTo(0, 0);
        // The cast cuts the height to a whole unit: an h of 0.5 is drawn at 635.
        for (const ResponseSample& s : sweep.samples)
            dcMem.LineTo(FreqToX(s.g), static_cast<int>(s.h * 1270));
        dcMem.MoveTo(0, 0);
        benchmark::DoNotOptimize(bmpPicture.Image().constBits());
    }
    dcMem.SelectObject(old);
}
BENCHMARK(BM_CurveOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
