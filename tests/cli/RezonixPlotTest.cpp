#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <sstream>

#include "model/ResponseModel.h"
#include "support/RunProgram.h"

namespace {

ProgramRun Plot(const std::vector<std::string>& args, const std::string& workDir = {})
{
    return RunProgram(REZONIX_PLOT, args, workDir);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(RezonixPlot, SummaryAtTheDefaults)
{
    const ProgramRun run = Plot({"--summary"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 6u) << run.out;
    EXPECT_EQ(lines[0], "ratio 5");
    EXPECT_EQ(lines[1], "quality 0.40000000000000002");
    EXPECT_EQ(lines[2], "peak_found 1");
    EXPECT_EQ(lines[3].substr(0, 15), "peak_freq 0.494");
    EXPECT_EQ(lines[4].substr(0, 22), "peak_response 1.387513");
    EXPECT_EQ(lines[5], "units 2");
}

TEST(RezonixPlot, TextsAreReadAsTheChartReadsThem)
{
    const struct {
        std::string ratio, quality, expectRatio, expectQuality, expectFound;
    } cases[] = {
        {"5,0", "0,4", "ratio 5", "quality 0.40000000000000002", "peak_found 1"},
        {"5abc", "4d-1", "ratio 5", "quality 0.40000000000000002", "peak_found 1"},
        {"", "0.4", "ratio 0", "quality 0.40000000000000002", "peak_found 0"},
        {"abc", "0x1", "ratio 0", "quality 0", "peak_found 0"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Plot({"--ratio", c.ratio, "--quality", c.quality, "--summary"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0], c.expectRatio) << c.ratio;
        EXPECT_EQ(lines[1], c.expectQuality) << c.quality;
        EXPECT_EQ(lines[2], c.expectFound) << c.ratio;
    }
    const auto noPeak = Lines(Plot({"--ratio", "", "--summary"}).out);
    EXPECT_EQ(noPeak[3], "peak_freq 0");
    EXPECT_EQ(noPeak[4], "peak_response 0");
}

TEST(RezonixPlot, CsvHoldsEverySampleExactly)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("sweep.csv").toStdString();
    const ProgramRun run = Plot({"--csv", path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "") << "with --csv and without --summary nothing else is printed";

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto lines = Lines(file.readAll().toStdString());
    ASSERT_EQ(lines.size(), 2902u);
    EXPECT_EQ(lines[0], "g,h");
    EXPECT_EQ(lines[1].substr(0, 20), "0.10000000000000001,");
    EXPECT_EQ(lines[2901].substr(0, 12), "2.9999999999");
    // %.17g round-trips: every number gives back the very double the chart draws.
    const ResponseSweep sweep = SweepResponse(5, 0.4);
    for (std::size_t i = 0; i < sweep.samples.size(); ++i) {
        const std::string& line = lines[i + 1];
        const std::size_t comma = line.find(',');
        ASSERT_EQ(std::strtod(line.substr(0, comma).c_str(), nullptr), sweep.samples[i].g) << line;
        ASSERT_EQ(std::strtod(line.substr(comma + 1).c_str(), nullptr), sweep.samples[i].h) << line;
    }

    const ProgramRun toStdout = Plot({"--csv", "-"});
    ASSERT_EQ(toStdout.exitCode, 0);
    EXPECT_EQ(Lines(toStdout.out).size(), 2902u);
}

TEST(RezonixPlot, ErrorsNameTheProblemAndLeaveNoFile)
{
    QTemporaryDir dir;
    const struct {
        std::vector<std::string> args;
        int status;
        std::string mentions;
    } cases[] = {
        {{"--frobnicate"}, 2, "--frobnicate"},
        {{"--ratio"}, 2, "--ratio"},
        {{"--csv"}, 2, "--csv"},
        {{"--csv", dir.filePath("no/such/folder/out.csv").toStdString()}, 1, "out.csv"},
        {{"--size", "0x500", "-o", dir.filePath("a.png").toStdString()}, 2, "0x500"},
        {{"--size", "1000x", "-o", dir.filePath("a.png").toStdString()}, 2, "1000x"},
        {{"--size", "1000*500"}, 2, "1000*500"},
        {{"--size", "99999x500"}, 2, "99999x500"},
        {{"--dpi", "0"}, 2, "bad dpi 0"},
        {{"--dpi", "96.5"}, 2, "96.5"},
        {{"--dpi", "9999"}, 2, "9999"},
        {{"--dpi"}, 2, "--dpi"},
        {{"-o", dir.filePath("chart.bmp").toStdString()}, 2, "chart.bmp"},
        {{"-o", dir.filePath("no/such/folder/chart.png").toStdString()}, 1, "chart.png"},
        {{"-o", dir.filePath("no/such/folder/chart.pdf").toStdString()}, 1, "chart.pdf"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Plot(c.args);
        EXPECT_EQ(run.exitCode, c.status) << c.args[0];
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }

    // A target that cannot be replaced by a file: nothing is left beside it.
    QDir(dir.path()).mkdir("taken");
    const ProgramRun taken = Plot({"--csv", dir.filePath("taken").toStdString()});
    EXPECT_EQ(taken.exitCode, 1);
    QDir(dir.path()).mkdir("taken.svg");
    const ProgramRun takenChart = Plot({"-o", dir.filePath("taken.svg").toStdString()});
    EXPECT_EQ(takenChart.exitCode, 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"taken", "taken.svg"}));
}

// The sweep's texts, the help and the version need no Qt library at all; a
// chart needs the GUI. The dynamic loader names every library it loads.
TEST(RezonixPlot, OnlyChartsLoadQt)
{
    QTemporaryDir dir;
    const struct {
        std::vector<std::string> args;
        bool chart;
    } cases[] = {
        {{"--summary"}, false},
        {{"--csv", "-"}, false},
        {{"--csv", dir.filePath("sweep.csv").toStdString()}, false},
        {{"--params", dir.filePath("missing.ini").toStdString()}, false},
        {{"--help"}, false},
        {{"--version"}, false},
        {{"--dpi", "0"}, false},
        {{"--design", "--gain", "1.2", "--lr", "53u", "--cr", "66n"}, false},
        {{"--json", "-", "--gain", "1.2"}, false},
        {{"--quality", "0.2", "--quality", "0.4", "--csv", dir.filePath("family.csv").toStdString(), "--design"}, false},
        {{"--json", dir.filePath("design.json").toStdString()}, false},
        {{"-o", dir.filePath("chart.png").toStdString()}, true},
    };
    qputenv("LD_DEBUG", "files");
    for (const auto& c : cases) {
        const ProgramRun run = Plot(c.args);
        if (c.chart)
            EXPECT_NE(run.err.find("libQt6Gui"), std::string::npos) << c.args[0];
        else
            EXPECT_EQ(run.err.find("libQt6"), std::string::npos) << c.args[0];
    }
    qunsetenv("LD_DEBUG");
}

// A program copied away from its chart module still does everything else, and
// for a chart says what is missing, leaving no file.
TEST(RezonixPlot, WithoutItsChartModuleOnlyChartsFail)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("rezonix-plot");
    ASSERT_TRUE(QFile::copy(REZONIX_PLOT, program));
    const ProgramRun summary = Plot({"--summary"});
    EXPECT_EQ(RunProgram(program.toStdString(), {"--summary"}).out, summary.out);

    const ProgramRun chart = RunProgram(program.toStdString(), {"-o", dir.filePath("chart.png").toStdString()});
    EXPECT_EQ(chart.exitCode, 1);
    EXPECT_NE(chart.err.find("rezonix-plot-chart.so"), std::string::npos) << chart.err;
    EXPECT_EQ(std::count(chart.err.begin(), chart.err.end(), '\n'), 1) << chart.err;
    EXPECT_FALSE(QFile::exists(dir.filePath("chart.png")));
}

// A small container has no /proc: the chart module is found and the files
// are written all the same.
TEST(RezonixPlot, WithoutProcChartsAndFilesAreWritten)
{
    QTemporaryDir dir;
    const std::string chart = dir.filePath("chart.png").toStdString();
    const std::string csv = dir.filePath("sweep.csv").toStdString();
    const ProgramRun run = RunProgram(
        "unshare", {"-m", "sh", "-c", "mount -t tmpfs tmpfs /proc || exit 77; exec \"$@\"", "sh", REZONIX_PLOT, "-o",
                    chart, "--csv", csv});
    if (run.exitCode == 77 || run.err.rfind("unshare:", 0) == 0)
        GTEST_SKIP() << "cannot hide /proc here: " << run.err;
    // A sanitizer's runtime reads its options and, at exit, the threads to
    // check for leaks from /proc: that build cannot run there at all.
    if (run.err.find("LeakSanitizer has encountered a fatal error") != std::string::npos)
        GTEST_SKIP() << "the sanitizer runtime needs /proc";
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(QImage(QString::fromStdString(chart)).isNull());
    QFile sweep(QString::fromStdString(csv));
    ASSERT_TRUE(sweep.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sweep.readAll().startsWith("g,h\n"));
}

// --dpi 192 is a screen at twice the scale: 3840 x 2160 pixels on the same
// 508 x 286 mm, so a 2000 x 1000 picture has its origin on (76, 962), twice
// as far in as on the 96 dpi screen. 96 is the default.
TEST(RezonixPlot, DpiScalesTheScreenOfThePng)
{
    QTemporaryDir dir;
    const QString doubled = dir.filePath("doubled.png");
    const ProgramRun run = Plot({"--dpi", "192", "--size", "2000x1000", "-o", doubled.toStdString()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage image = QImage(doubled).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(2000, 1000));
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    // The line g = 0.1 runs up column 76 to the top of the scale, 1220 units (921 px)
    // high; the curve starts across it a little above the base line.
    for (int y = 45; y < 900; ++y) {
        ASSERT_EQ(image.pixel(76, y), black) << y;
        ASSERT_EQ(image.pixel(70, y), white) << y;
    }
    EXPECT_EQ(image.pixel(76, 30), white);
    EXPECT_EQ(image.pixel(600, 962), black) << "the base line";
    EXPECT_EQ(image.pixel(600, 966), white);

    const QString plain = dir.filePath("plain.png");
    const QString stated = dir.filePath("stated.png");
    ASSERT_EQ(Plot({"-o", plain.toStdString()}).exitCode, 0);
    ASSERT_EQ(Plot({"--dpi", "96", "-o", stated.toStdString()}).exitCode, 0);
    EXPECT_EQ(QImage(plain), QImage(stated));

    // Vector files have no pixels: the same file whatever the dpi.
    const QString svg96 = dir.filePath("96.svg");
    const QString svg192 = dir.filePath("192.svg");
    ASSERT_EQ(Plot({"-o", svg96.toStdString()}).exitCode, 0);
    ASSERT_EQ(Plot({"--dpi", "192", "-o", svg192.toStdString()}).exitCode, 0);
    QFile a(svg96), b(svg192);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// The PNG says its resolution, so a 300 dpi chart placed in a document comes
// out at its size in millimetres.
TEST(RezonixPlot, PngCarriesItsDpi)
{
    QTemporaryDir dir;
    for (const int dpi : {96, 192, 300}) {
        const QString path = dir.filePath(QString("chart%1.png").arg(dpi));
        ASSERT_EQ(Plot({"--dpi", std::to_string(dpi), "-o", path.toStdString()}).exitCode, 0) << dpi;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const qsizetype at = bytes.indexOf("pHYs");
        ASSERT_GT(at, 0) << dpi;
        const auto be32 = [&](qsizetype i) {
            return quint32(quint8(bytes[i])) << 24 | quint32(quint8(bytes[i + 1])) << 16
                | quint32(quint8(bytes[i + 2])) << 8 | quint32(quint8(bytes[i + 3]));
        };
        const quint32 perMetre = static_cast<quint32>(std::lround(dpi / 0.0254));
        EXPECT_EQ(be32(at + 4), perMetre) << dpi;
        EXPECT_EQ(be32(at + 8), perMetre) << dpi;
        EXPECT_EQ(bytes[at + 12], 1) << "per metre";
    }
}

// Under a memory limit every format ends in one line and status 1, whether
// the limit leaves too little for Qt itself or only for the picture.
TEST(RezonixPlot, MemoryLimitEndsInAMessageNotASignal)
{
#ifdef REZONIX_SANITIZED
    GTEST_SKIP() << "the sanitisers' shadow memory cannot start under a limit";
#endif
    QTemporaryDir dir;
    const struct {
        const char* limitKiB;
        const char* size;
        const char* name;
    } cases[] = {
        {"80000", "1000x500", "chart.png"}, {"120000", "1000x500", "chart.pdf"}, {"100000", "1000x500", "chart.svg"},
        {"1000000", "20000x20000", "huge.png"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.filePath(c.name).toStdString();
        const ProgramRun run = RunProgram("bash", {"-c", std::string("ulimit -v ") + c.limitKiB + " && exec \"$@\"",
                                                   "bash", REZONIX_PLOT, "--size", c.size, "-o", path});
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.err;
        // Each names what it could not have: Qt and its fonts, and a PNG's pixels.
        const std::string size = std::string(c.size).replace(std::string(c.size).find('x'), 1, "\u00D7");
        const bool png = QString(c.name).endsWith(".png");
        EXPECT_EQ(run.err.rfind("rezonix-plot: not enough memory to draw a chart: about ", 0), 0u) << run.err;
        EXPECT_TRUE(run.err.ends_with(png ? "for Qt, its fonts and a " + size + " picture\n" : "for Qt and its fonts\n"))
            << run.err;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << c.name;
    }
}

// With no thread to be had (the user's processes at their limit) every kind of
// chart is still written: the exporter works on the one thread it starts with.
TEST(RezonixPlot, ChartsNeedNoThreadBesideTheirOwn)
{
    QTemporaryDir dir;
    std::string asan = qEnvironmentVariable("ASAN_OPTIONS").toStdString();
    asan += (asan.empty() ? "" : ":") + std::string("verify_asan_link_order=0");
    const struct {
        const char* name;
        std::vector<std::string> args;
    } charts[] = {
        {"chart.png", {}},
        {"chart.svg", {}},
        {"chart.pdf", {}},
        {"design.png", {"--quality", "0.2", "--quality", "0.4", "--gain", "1.2", "--zvs"}},
    };
    for (const auto& c : charts) {
        const std::string path = dir.filePath(c.name).toStdString();
        std::vector<std::string> args = {"LD_PRELOAD=" NO_THREAD_PRELOAD, "ASAN_OPTIONS=" + asan, REZONIX_PLOT};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"-o", path});
        const ProgramRun run = RunProgram("env", args);
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.name;
        EXPECT_TRUE(QFile::exists(QString::fromStdString(path))) << c.name;
    }
}

TEST(RezonixPlot, VectorFilesHaveThePicturesSizeInMillimetres)
{
    QTemporaryDir dir;
    for (const char* name : {"chart.svg", "chart.pdf"}) {
        const QString path = dir.filePath(name);
        const ProgramRun run = Plot({"-o", path.toStdString(), "--size", "1000x500"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (QByteArray(name).endsWith(".svg")) {
            EXPECT_TRUE(bytes.contains("width=\"264.6mm\" height=\"132.4mm\"")) << name;
            EXPECT_TRUE(bytes.contains("Fmin = 0.494Fr")) << "text stays text";
        } else {
            EXPECT_TRUE(bytes.startsWith("%PDF")) << name;
            EXPECT_TRUE(bytes.contains("/MediaBox [0 0 750")) << "264.6 mm is 750 pt";
        }
    }
}

// What the help holds is the option table (PlotOptionsTest).
TEST(RezonixPlot, HelpDescribesTheOptions)
{
    const ProgramRun run = Plot({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    const ProgramRun shortForm = Plot({"-h"});
    EXPECT_EQ(shortForm.exitCode, 0);
    EXPECT_EQ(shortForm.out, run.out);

    // Output that cannot be written is a failure, for these as for any other.
    for (const char* option : {"--help", "--version"}) {
        const ProgramRun full = RunProgram("bash", {"-c", "exec \"$@\" > /dev/full", "bash", REZONIX_PLOT, option});
        EXPECT_EQ(full.exitCode, 1) << option;
        EXPECT_EQ(full.err, "rezonix-plot: cannot write to standard output: No space left on device\n") << option;
    }
}

// The version comes from the build; it wins over any work asked for beside it.
TEST(RezonixPlot, VersionIsTheBuildsOwn)
{
    QTemporaryDir dir;
    const ProgramRun run = Plot({"--version", "--csv", dir.filePath("sweep.csv").toStdString()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "rezonix-plot " REZONIX_VERSION "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(QFile::exists(dir.filePath("sweep.csv")));
}

}  // namespace
