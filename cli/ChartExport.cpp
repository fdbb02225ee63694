/*
 * Scales the exporter's fixed screen to a dpi, and writes a chart by handing WritePictureFile a
 * callback that draws it.
 */
#include "cli/ChartExport.h"

#include "chart/DrawChart.h"
#include "cli/PictureFile.h"

using namespace platform;

DeviceCaps ExportScreen(int dpi)
{
    const auto scaled = [dpi](int pixels) {
        // Adding half the divisor rounds to nearest: 1080 at 110 dpi is 1237.5 and gives 1238.
        return static_cast<int>((static_cast<long long>(pixels) * dpi + kExportDpi / 2) / kExportDpi);
    };
    return {scaled(1920), scaled(1080), 508, 286};
}

bool ExportChart(const std::string& path, ChartFormat format, int width, int height, int dpi,
                 const ChartContent& content, std::string& error)
{
    return WritePictureFile(
        path, format, width, height, dpi,
        [&content](Surface& dc, Size sizePicture) {
            std::string label;
            DrawChart(dc, sizePicture, content, label);
        },
        error);
}
