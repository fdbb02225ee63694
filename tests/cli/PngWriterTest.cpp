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
// like the one above, in pictures of few rows and of many.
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

// The exporter's PNG is the very picture the window would draw for a client
// area of its size, pixel for pixel, as a palette image of its colours: at the
// defaults, at sizes that end rows inside a byte, with texts the chart
// normalises or cannot read, and on a screen at twice the scale.
TEST(PngWriter, ExportedChartIsThePictureDrawn)
{
    QTemporaryDir dir;
    const struct {
        std::vector<std::string> args;
        int width, height, dpi;
        std::string ratio, quality;
    } cases[] = {
        {{}, 1000, 500, 96, "5", "0.4"},
        {{"--ratio", "1", "--quality", "0,4", "--size", "333x77"}, 333, 77, 96, "1", "0,4"},
        {{"--size", "1x1"}, 1, 1, 96, "5", "0.4"},
        {{"--ratio", "", "--size", "640x480"}, 640, 480, 96, "", "0.4"},
        {{"--size", "2000x1000", "--dpi", "192"}, 2000, 1000, 192, "5", "0.4"},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "@" + std::to_string(c.dpi);
        const QString path = dir.filePath(QString::fromStdString(name + ".png"));
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", path.toStdString()});
        const ProgramRun run = RunProgram(REZONIX_PLOT, args);
        ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
        EXPECT_EQ(run.out, "") << name;
        const QImage written(path);
        ASSERT_EQ(written.size(), QSize(c.width, c.height)) << name;
        EXPECT_GT(written.colorCount(), 0) << name;

        platform::MemorySurface dcMem;
        platform::Bitmap bmpPicture;
        const platform::Size sizePicture =
            CreateChartPicture(dcMem, bmpPicture, c.width, c.height, ExportScreen(c.dpi));
        std::string ratio = c.ratio, quality = c.quality, label;
        DrawChart(dcMem, sizePicture, ratio, quality, label);
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), bmpPicture.Image()) << name;
        ReleaseChartPicture(dcMem, bmpPicture);
    }
}

}  // namespace
