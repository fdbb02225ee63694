/*
 * Builds a small operating map by hand, exports it through ExportOperatingMap to a temporary
 * directory and inspects the files. Each format is checked by what can be read back from it:
 * pixels for PNG, text for SVG, the signature for PDF. A second test covers the path that cannot
 * be written.
 */
#include <gtest/gtest.h>

#include <string>

#include <QFile>
#include <QImage>
#include <QSize>
#include <QTemporaryDir>

#include "chart/CurvePalette.h"
#include "cli/MapExport.h"
#include "model/OperatingMap.h"

namespace {

OperatingMap TwoPointMap()
{
    // fmin, fmax and fr; Vin min, nom and max.
    OperatingMap map{{}, {}, 80e3, 150e3, 100e3, 360, 390, 420};
    // The corners repeat the input voltage and frequency of the line's two points, 360 V at 90 kHz
    // and 420 V at 120 kHz.
    map.lines = {{1, {{360, 90e3, 88e3, Zvs::Yes}, {420, 120e3, 117e3, Zvs::No}}}};
    map.corners = {{"vin_min_full", 360, 90e3}, {"vin_max_full", 420, 120e3}};
    return map;
}

// An unreadable file gives empty content, so the checks on it fail normally.
QByteArray ContentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each format as -o writes the chart: the PNG at its pixels with the full
// load's colour on it, the vector files at 0.1 mm a unit with the map's texts.
TEST(MapExport, WritesEachFormat)
{
    QTemporaryDir dir;
    const OperatingMap map = TwoPointMap();
    std::string error;

    const std::string png = dir.filePath("map.png").toStdString();
    ASSERT_TRUE(ExportOperatingMap(png, ChartFormat::Png, 1000, 500, 96, map, error)) << error;
    const QImage image(QString::fromStdString(png));
    // A PNG that does not load gives a null image, which stops here before any pixel is read.
    ASSERT_EQ(image.size(), QSize(1000, 500));
    // The palette's colour is taken apart by channel and rebuilt as an opaque QRgb. Only exact
    // matches count below, so blended edge pixels do not.
    const QRgb blue = qRgb(platform::GetRValue(kCurvePalette[0]), platform::GetGValue(kCurvePalette[0]),
                           platform::GetBValue(kCurvePalette[0]));
    int bluePixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            bluePixels += image.pixel(x, y) == blue ? 1 : 0;
    EXPECT_GT(bluePixels, 200) << "the full load's line";

    const QString svg = dir.filePath("map.svg");
    ASSERT_TRUE(ExportOperatingMap(svg.toStdString(), ChartFormat::Svg, 1000, 500, 96, map, error)) << error;
    const QByteArray svgText = ContentOf(svg);
    // 1000 pixels at 96 dpi are 1000 / 96 * 25.4 = 264.58 mm, which is 264.6 in steps of 0.1 mm.
    EXPECT_TRUE(svgText.contains("width=\"264.6mm\"")) << svgText.left(300).toStdString();
    EXPECT_TRUE(svgText.contains("vin_max_full"));
    EXPECT_TRUE(svgText.contains("fmax 150 kHz"));

    const QString pdf = dir.filePath("map.pdf");
    ASSERT_TRUE(ExportOperatingMap(pdf.toStdString(), ChartFormat::Pdf, 1000, 500, 96, map, error)) << error;
    EXPECT_TRUE(ContentOf(pdf).startsWith("%PDF"));
}

TEST(MapExport, NamesTheFileItCannotWrite)
{
    QTemporaryDir dir;
    // The directory "missing" is never created, so opening the file must fail.
    const std::string path = dir.filePath("missing/map.png").toStdString();
    std::string error;
    EXPECT_FALSE(ExportOperatingMap(path, ChartFormat::Png, 400, 300, 96, TwoPointMap(), error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

}  // namespace
