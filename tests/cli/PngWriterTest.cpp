#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "chart/ChartPicture.h"
#include "chart/DrawChart.h"
#include "cli/ChartExport.h"
#include "cli/PngWriter.h"
#include "support/RunProgram.h"

namespace {

QImage RoundTrip(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WritePng(image, buffer, 96));
    return QImage::fromData(buffer.data(), "PNG");
}

// Every bit depth of the palette, rows that end inside a byte, and a picture
// with too many colours for a palette: the same pixels come back. Each has
// rows unlike the one above and rows like it but for one pixel, which is
// all a curve changes from one row of a chart to the next, and rows just
// like the one above. Past four colours
// the rows are deflated in strips: pictures with fewer rows than strips, and
// with more, whose rows like the one above run across the strips' edges.
TEST(PngWriter, GivesBackEveryPixel)
{
    const struct {
        int colours, width, height;
        bool palette;
    } cases[] = {{1, 5, 6, true},    {2, 13, 6, true},    {3, 1000, 6, true},   {16, 7, 6, true},
                 {17, 9, 6, true},   {256, 300, 6, true}, {257, 300, 6, false}, {5, 1, 1, true},
                 {12, 333, 77, true}, {40, 64, 203, true}};
    for (const auto& c : cases) {
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        const auto colour = [&](int i) {
            i %= c.colours;
            return qRgb(i % 256, 255 - i % 256, i / 256 * 200);
        };
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, y < 3 ? colour(x * 7 + y) : image.pixel(x, y - 1));
        // Every third row the same as the one above.
        for (int y = 4; y < image.height(); ++y) {
            if (y % 3 != 0)
                image.setPixel((y * 5) % c.width, y, colour(y * 3 + 1));
        }
        const QImage back = RoundTrip(image);
        ASSERT_FALSE(back.isNull()) << c.colours;
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image) << c.colours << " colours";
        EXPECT_EQ(back.colorCount() > 0, c.palette) << c.colours << " colours";
        EXPECT_EQ(back.dotsPerMeterX(), 3780);
    }
}

// The exporter's PNG is the very picture the window would draw, pixel for
// pixel, as a palette image of its three colours.
TEST(PngWriter, ExportedChartIsThePictureDrawn)
{
    QTemporaryDir dir;
    const struct {
        int width, height;
        std::string ratio, quality;
    } cases[] = {{1000, 500, "5", "0.4"}, {333, 77, "1", "0,4"}, {1, 1, "5", "0.4"}, {640, 480, "", "0.4"}};
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        const QString path = dir.filePath(QString::fromStdString(size + ".png"));
        const ProgramRun run = RunProgram(REZONIX_PLOT, {"--ratio", c.ratio, "--quality", c.quality, "--size", size,
                                                         "-o", path.toStdString()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QImage written(path);
        ASSERT_FALSE(written.isNull()) << size;
        EXPECT_GT(written.colorCount(), 0) << size;

        platform::MemorySurface dcMem;
        platform::Bitmap bmpPicture;
        const platform::Size sizePicture = CreateChartPicture(dcMem, bmpPicture, c.width, c.height, ExportScreen(kExportDpi));
        std::string ratio = c.ratio, quality = c.quality, label;
        DrawChart(dcMem, sizePicture, ratio, quality, label);
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), bmpPicture.Image()) << size;
        ReleaseChartPicture(dcMem, bmpPicture);
    }
}

}  // namespace
