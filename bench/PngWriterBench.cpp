#include <benchmark/benchmark.h>

#include <QBuffer>

#include "chart/ChartPicture.h"
#include "chart/DrawChart.h"
#include "cli/ChartExport.h"
#include "cli/PngWriter.h"
#include "platform/gdi/MemorySurface.h"

using namespace platform;

namespace {

// The exporter's default chart, drawn once; the bytes written are a counter.
void BM_WritePng(benchmark::State& state)
{
    MemorySurface dcMem;
    Bitmap bmpPicture;
    // range(1) is the width, and the height is half of it: 1000 gives 1000 x 500, the size the
    // other two benchmarks use.
    const Size sizePicture = CreateChartPicture(dcMem, bmpPicture, static_cast<int>(state.range(1)),
                                                static_cast<int>(state.range(1)) / 2, ExportScreen(kExportDpi));
    std::string ratio = "5", quality = "0.4", label;
    DrawChart(dcMem, sizePicture, ratio, quality, label);
    const QImage& picture = bmpPicture.Image();
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // range(0) is the level under test; the design chart's benchmark leaves this argument at
        // its default.
        WritePng(picture, buffer, 96, static_cast<int>(state.range(0)));
        bytes = buffer.size();
    }
    // Set once after the loop from the last run's size, not summed over the runs, so it is the
    // length of one file.
    state.counters["bytes"] = static_cast<double>(bytes);
}
// Five levels by two widths make ten benchmarks, the arguments in the order range(0), range(1).
BENCHMARK(BM_WritePng)
    ->ArgsProduct({{0, 1, 3, 6, 9}, {1000, 4000}})
    ->ArgNames({"level", "width"})
    ->Unit(benchmark::kMillisecond);

// A design chart (eight curves, two gains, --zvs): more colours, and rows
// that differ from the one above wherever a curve crosses them.
void BM_WritePngDesignChart(benchmark::State& state)
{
    MemorySurface dcMem;
    Bitmap bmpPicture;
    const Size sizePicture = CreateChartPicture(dcMem, bmpPicture, 1000, 500, ExportScreen(kExportDpi));
    std::string ratio = "5", quality = "0.1", label;
    const ChartOverlays overlays{ChartFamily::Quality, {"0.2", "0.3", "0.4", "0.5", "0.6", "0.8", "1"}, {1.2, 0.9},
                                true, 85e3};
    DrawChart(dcMem, sizePicture, ratio, quality, label, overlays);
    const QImage& picture = bmpPicture.Image();
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WritePng(picture, buffer, 96);
        bytes = buffer.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WritePngDesignChart)->Unit(benchmark::kMillisecond);

// Qt's own writer of the same picture, 32-bit RGB, as the exporter used it.
void BM_QImageSavePng(benchmark::State& state)
{
    MemorySurface dcMem;
    Bitmap bmpPicture;
    const Size sizePicture = CreateChartPicture(dcMem, bmpPicture, 1000, 500, ExportScreen(kExportDpi));
    // The same texts and size as BM_WritePng at width 1000, so the two times can be compared
    // directly.
    std::string ratio = "5", quality = "0.4", label;
    DrawChart(dcMem, sizePicture, ratio, quality, label);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        bmpPicture.Image().save(&buffer, "PNG");
    }
}
BENCHMARK(BM_QImageSavePng)->Unit(benchmark::kMillisecond);

}  // namespace
