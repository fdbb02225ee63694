#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/ExactGain.h"
#include "model/ResponseModel.h"
#include "platform/gdi/MulDiv.h"
#include "platform/text/NumberFormat.h"
#include "support/ChartScale.h"
#include "support/RunProgram.h"

// Design charts from rezonix-plot, checked at the positions the model gives.

namespace {

ProgramRun Plot(const std::vector<std::string>& args)
{
    return RunProgram(REZONIX_PLOT, args);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QImage Chart(const QTemporaryDir& dir, std::vector<std::string> args)
{
    const QString path = dir.filePath("chart.png");
    args.insert(args.end(), {"-o", path.toStdString()});
    const ProgramRun run = Plot(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

using Scale = DefaultPictureScale;

Scale ScaleFor(int units)
{
    return DefaultPictureScale::ForUnits(units);
}

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kShade = qRgb(228, 228, 228);
const QRgb kGainGrey = qRgb(96, 96, 96);

// Three quality factors: each curve in its own colour, where the model puts
// it, on the scale of the highest peak (2.52: three units).
TEST(DesignChart, FamilyCurvesHaveTheirColoursWhereTheModelPutsThem)
{
    QTemporaryDir dir;
    const QImage image = Chart(dir, {"--quality", "0.2", "--quality", "0.4", "--quality", "0,6"});
    ASSERT_EQ(image.size(), QSize(1000, 500));
    const Scale scale = ScaleFor(3);
    const struct {
        double Q;
        QRgb colour;
    } curves[] = {{0.2, qRgb(0, 0, 255)}, {0.4, qRgb(213, 94, 0)}, {0.6, qRgb(0, 158, 115)}};
    for (const auto& curve : curves) {
        const ResponseSweep sweep = SweepResponse(5, curve.Q);
        int samples = 0, coloured = 0;
        for (const ResponseSample& s : sweep.samples) {
            // Where the three lie apart; elsewhere a later curve may cover an earlier one.
            if (s.g < 0.35 || s.g > 0.8)
                continue;
            ++samples;
            coloured += image.pixel(scale.Pixel(s.g, s.h)) == curve.colour;
        }
        EXPECT_GT(coloured, samples * 9 / 10) << "Q=" << curve.Q << ": " << coloured << " of " << samples;
    }
    // The top of the scale is 3.0: the line of 3 is there, nothing above it.
    EXPECT_EQ(image.pixel(scale.Pixel(1.5, 3.0)), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(scale.Pixel(1.5, 3.0) - QPoint(0, 3)), kWhite);
}

// A gain between grid lines is a dashed line on its own row, in its own grey,
// across the plot; the capacitive side of the zero-phase boundary is shaded:
// everything below fr2, and below the boundary 1/sqrt(1 + (1 - 1/g²)/k) up to Fr.
TEST(DesignChart, GainLineAndCapacitiveShade)
{
    QTemporaryDir dir;
    const QImage image = Chart(dir, {"--quality", "1", "--gain", "1.23", "--zvs"});
    const Scale scale = ScaleFor(2);
    // Dashes of 3 mm every 5 mm from g = 0.1: their middles, across the whole plot.
    int grey = 0;
    for (int x = 15; x < 1477; x += 50) {
        const QPoint dash(38 + platform::MulDiv(x, 1920, 5080), scale.Pixel(1, 1.23).y());
        grey += image.pixel(dash) == kGainGrey;
        EXPECT_NE(image.pixel(dash + QPoint(0, 3)), kGainGrey);
        EXPECT_NE(image.pixel(dash - QPoint(0, 3)), kGainGrey);
    }
    EXPECT_GE(grey, 27) << "of 30 dashes; the curve may cross one";

    const auto boundary = [](double g) { return 1 / std::sqrt(1 + (1 - 1 / (g * g)) / 5); };
    ASSERT_NEAR(boundary(0.65), 1.1731, 1e-4);
    const struct {
        double g, gain;
        QRgb colour;
    } points[] = {
        {0.25, 0.45, kShade},  // below fr2 = 0.408: every Q is capacitive
        {0.25, 1.85, kShade},
        {0.65, 1.05, kShade},  // below the boundary
        {0.65, 1.25, kWhite},  // above it
        {1.5, 1.05, kWhite},   // above Fr there is none
        {1.5, 0.45, kWhite},
    };
    for (const auto& p : points)
        EXPECT_EQ(image.pixel(scale.Pixel(p.g, p.gain)), p.colour) << "g=" << p.g << " gain=" << p.gain;
}

// Gain lines above the curves' scale grow it to the next whole value past the
// highest, its values sparse enough to stay apart: each line on its own row.
TEST(DesignChart, ScaleGrowsToTheHighestGainLine)
{
    const struct {
        std::vector<std::string> args;
        std::vector<double> gains;
        int top;
        int step;  // half a unit: what 612 units of scale leave for each, whole
    } cases[] = {
        {{"--gain", "12", "--gain", "25"}, {12, 25}, 26, 612 / 26},
        {{"--gain", "1.2", "--gain", "100"}, {1.2, 100}, 105, 612 / 105},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QImage image = Chart(dir, c.args);
        const Scale scale{c.step};
        for (const double G : c.gains) {
            int grey = 0;
            for (int x = 15; x < 1477; x += 50)
                grey += image.pixel(38 + platform::MulDiv(x, 1920, 5080), scale.Pixel(1, G).y()) == kGainGrey;
            EXPECT_GE(grey, 27) << "G = " << G << " of 30 dashes";
        }
        EXPECT_EQ(image.pixel(scale.Pixel(1.5, c.top)), qRgb(0, 0, 0)) << c.top;
        EXPECT_EQ(image.pixel(scale.Pixel(1.5, c.top) - QPoint(0, 3)), kWhite) << c.top;
    }
}

// Text stays text: the legend, the gain line's label and the scale in hertz.
TEST(DesignChart, SvgCarriesLegendAndHertzAsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("design.svg");
    const ProgramRun run = Plot({"--quality", "0.2", "--quality", "0.4", "--fr", "85k", "--gain", "1.2", "--zvs", "-o",
                                 path.toStdString()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QByteArray svg = ReadAll(path);
    for (const char* text : {">8.5 kHz<", ">42.5 kHz<", ">85 kHz<", ">170 kHz<", ">255 kHz<",
                             ">Q = 0.2: peak 2.522 at 36.2 kHz<", ">Q = 0.4: peak 1.388 at 41.9 kHz<",
                             ">G = 1.2<", ">no ZVS<"})
        EXPECT_TRUE(svg.contains(text)) << text;
    EXPECT_FALSE(svg.contains("Fmin")) << "a family names its peaks in the legend";
}

// The family's CSV is the single curves' CSVs side by side.
TEST(DesignChart, FamilyCsvIsTheSingleCurvesSideBySide)
{
    const ProgramRun family = Plot({"--ratio", "3", "--ratio", "8,5", "--csv", "-"});
    ASSERT_EQ(family.exitCode, 0) << family.err;
    const ProgramRun first = Plot({"--ratio", "3", "--csv", "-"});
    const ProgramRun second = Plot({"--ratio", "8.5", "--csv", "-"});
    std::istringstream f(family.out), a(first.out), b(second.out);
    std::string lf, la, lb;
    std::getline(f, lf);
    EXPECT_EQ(lf, "g,Lm/Lr = 3,Lm/Lr = 8.5");
    std::getline(a, la);
    std::getline(b, lb);
    int rows = 0;
    while (std::getline(f, lf)) {
        ASSERT_TRUE(std::getline(a, la) && std::getline(b, lb));
        ASSERT_EQ(lf, la + lb.substr(lb.find(','))) << "row " << rows;
        ++rows;
    }
    EXPECT_EQ(rows, 2901);

    const struct {
        std::vector<std::string> args;
        std::string mentions;
    } refused[] = {
        {{"--ratio", "3", "--ratio", "4", "--quality", "0.3", "--quality", "0.4"}, "not both"},
        {{"--quality", "0.3", "--quality", "0.4", "--params", "parameters.ini"}, "--params"},
        {{"--gain", "-1", "-o", "chart.png"}, "bad gain -1"},
        {{"--fr", "0", "-o", "chart.png"}, "bad value 0 for --fr"},
        {{"--gain", "1.2", "--gain", "1e9", "-o", "chart.png"}, "gain 1e+09 is above 100"},
    };
    for (const auto& c : refused) {
        const ProgramRun run = Plot(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.mentions;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// The rows of pixels of this colour in a column, within `reach` of row y.
int ColouredRows(const QImage& image, int x, int y, int reach, QRgb colour)
{
    int rows = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        rows += image.pixel(x, y + dy) == colour;
    return rows;
}

// Whether a peak's diamond is there: its top corner, 1.4 mm above the peak.
bool PeakMarked(const QImage& image, const Scale& scale, const GainPoint& peak, QRgb colour)
{
    const QPoint at = scale.Pixel(peak.g, peak.gain) - QPoint(0, platform::MulDiv(14, 1080, 2860));
    int marked = 0;
    for (int dx = -1; dx <= 1; ++dx)
        marked += ColouredRows(image, at.x() + dx, at.y(), 1, colour);
    return marked > 0;
}

// The units of a scale that shows both the first-harmonic and the exact peaks.
int ExactUnits(const std::vector<std::pair<ResponseSweep, ExactCurve>>& curves)
{
    int units = 1;
    for (const auto& [sweep, exact] : curves)
        units = std::max({units, sweep.nUnits, AmplitudeUnits(exact.peak->gain)});
    return units;
}

// The exact curve, thick, in the curve's colour where the model puts it, the
// first-harmonic curve thin over it; the legend tells them apart and names the
// peaks, which are marked as a family's.
TEST(DesignChart, ExactCurveBesideTheFirstHarmonicOne)
{
    const double k = 5, Q = 0.4;
    const ResponseSweep sweep = SweepResponse(k, Q);
    const ExactCurve exact = SweepExact(k, Q);
    ASSERT_TRUE(exact.peak);
    ASSERT_GT(exact.peak->gain, sweep.dPeakResponse * 1.1) << "the exact peak stands above FHA's";
    const int units = ExactUnits({{sweep, exact}});
    const Scale scale = ScaleFor(units);
    const QRgb blue = qRgb(0, 0, 255);

    QTemporaryDir dir;
    const QImage image = Chart(dir, {"--exact"});
    int samples = 0, onExact = 0, onFha = 0;
    for (std::size_t j = 0; j < exact.samples.size(); ++j) {
        const ExactSample& s = exact.samples[j];
        if (!s.point)
            continue;
        // Where the two are a few pixels apart.
        const QPoint e = scale.Pixel(s.g, s.point->gain), f = scale.Pixel(s.g, sweep.samples[j].h);
        if (std::abs(e.y() - f.y()) < 6)
            continue;
        ++samples;
        onExact += image.pixel(e) == blue;
        onFha += image.pixel(f) == blue;
        // Thicker: the exact curve fills more rows of its column than the first-harmonic one.
        if (std::abs(s.g - 2) < 5e-4) {
            EXPECT_GT(ColouredRows(image, e.x(), e.y(), 3, blue), ColouredRows(image, f.x(), f.y(), 3, blue));
        }
    }
    ASSERT_GT(samples, 1000);
    EXPECT_GT(onExact, samples * 95 / 100) << onExact << " of " << samples;
    EXPECT_GT(onFha, samples * 95 / 100) << onFha << " of " << samples;
    EXPECT_TRUE(PeakMarked(image, scale, *exact.peak, blue));
    EXPECT_TRUE(PeakMarked(image, scale, *ExactPeak(k, Q), blue));
    // The scale is the exact peak's: its top line, nothing above it.
    EXPECT_EQ(image.pixel(scale.Pixel(1.5, units)), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(scale.Pixel(1.5, units) - QPoint(0, 3)), kWhite);

    const QString svgPath = dir.filePath("exact.svg");
    ASSERT_EQ(Plot({"--exact", "-o", svgPath.toStdString()}).exitCode, 0);
    const QByteArray svg = ReadAll(svgPath);
    const std::string texts[] = {
        ">Lm/Lr = 5, Q = 0.4, FHA: peak " + platform::FormatFixed(sweep.dPeakResponse, 3) + " at ",
        ">Lm/Lr = 5, Q = 0.4, exact: peak " + platform::FormatFixed(exact.peak->gain, 3) + " at "
            + platform::FormatFixed(exact.peak->g, 3) + "Fr<",
    };
    for (const std::string& text : texts)
        EXPECT_TRUE(svg.contains(text.c_str())) << text;
    EXPECT_FALSE(svg.contains("Fmin")) << "the legend names both peaks";
}

// A family: every exact curve in its own curve's colour, its peak marked with
// the diamond of the first-harmonic peaks.
TEST(DesignChart, FamilyExactCurvesAndPeakMarks)
{
    const double k = 5;
    const struct {
        double Q;
        QRgb colour;
    } members[] = {{0.2, qRgb(0, 0, 255)}, {0.6, qRgb(213, 94, 0)}};
    std::vector<std::pair<ResponseSweep, ExactCurve>> curves;
    for (const auto& m : members)
        curves.push_back({SweepResponse(k, m.Q), SweepExact(k, m.Q)});
    const Scale scale = ScaleFor(ExactUnits(curves));

    QTemporaryDir dir;
    const QImage image = Chart(dir, {"--quality", "0.2", "--quality", "0.6", "--exact"});
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const auto& [sweep, exact] = curves[i];
        int samples = 0, coloured = 0;
        for (const ExactSample& s : exact.samples) {
            // Where the two exact curves and the first-harmonic ones lie apart.
            if (!s.point || s.g < 1.3 || s.g > 2.8)
                continue;
            ++samples;
            coloured += image.pixel(scale.Pixel(s.g, s.point->gain)) == members[i].colour;
        }
        EXPECT_GT(coloured, samples * 9 / 10) << "Q=" << members[i].Q << ": " << coloured << " of " << samples;
        EXPECT_TRUE(PeakMarked(image, scale, *exact.peak, members[i].colour)) << "Q=" << members[i].Q;
    }
}

// Qt's SVG generator writes its own bytes in each release: the one-curve
// SVG pinned for the Qt releases we build on (Debian 12 and 13).
const char* SvgOfThisQt()
{
    switch (QT_VERSION_MINOR) {
    case 4: return "eac713b8195f94b24561c825c2b6542f6daf382bda8763fb58cc293bfe4a2106";
    case 8: return "d7bd2d909404ff00cf66cc4757f2106ee6926daab9c41f198a7b6db0202ec4a6";
    default: return nullptr;
    }
}

// Without the design options a chart file keeps its very bytes: the PNG
// and the SVG of the one curve, pinned by their SHA-256.
TEST(DesignChart, OneCurveFilesKeepTheirBytes)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* sha256;
    } files[] = {
        {"chart.png", {}, "1af7bd97fddd4400afa3bfa91e34a7598809461c430459e4d3e643f3920cb0fa"},
        {"small.png", {"--size", "333x77"}, "c97cb77bc27bbc29cee6d14790caf1440312f2b504d87e4ed3ae781e240289f8"},
        {"doubled.png", {"--size", "2000x1000", "--dpi", "192"},
         "b4a0c9dcdfd470fe91f0f47c6660bff01d5fd56ed8e8302a22601094c225761a"},
        {"chart.svg", {}, SvgOfThisQt()},
    };
    for (const auto& f : files) {
        if (!f.sha256) {
            std::cout << f.name << ": no pinned bytes for Qt " << qVersion() << "\n";
            continue;
        }
        const QString path = dir.filePath(f.name);
        std::vector<std::string> args = f.args;
        args.insert(args.end(), {"-o", path.toStdString()});
        const ProgramRun run = Plot(args);
        ASSERT_EQ(run.exitCode, 0) << f.name << ": " << run.err;
        const QByteArray bytes = ReadAll(path);
        EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(), f.sha256)
            << f.name << " (" << bytes.size() << " bytes) is not the pinned file";
    }
}

}  // namespace

namespace {

// The sign of the quality changes no answer: the chart of -0.4 is the chart of 0.4, its exact
// curve included, where the overlay once found no steady state at a negative Q.
TEST(DesignChart, NegativeQualityDrawsTheSameExactCurve)
{
    QTemporaryDir dir;
    const QString negative = dir.filePath("negative.svg");
    const QString positive = dir.filePath("positive.svg");
    ASSERT_EQ(Plot({"--exact", "--quality", "-0.4", "-o", negative.toStdString()}).exitCode, 0);
    ASSERT_EQ(Plot({"--exact", "--quality", "0.4", "-o", positive.toStdString()}).exitCode, 0);
    const QByteArray svg = ReadAll(negative);
    EXPECT_FALSE(svg.contains("no steady state")) << "the exact curve of |Q| is there";
    EXPECT_EQ(svg, ReadAll(positive));
}

}  // namespace
