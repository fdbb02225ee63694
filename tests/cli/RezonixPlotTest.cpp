#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sstream>

#include "chart/ResponseModel.h"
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"taken"});
}

TEST(RezonixPlot, HelpDescribesTheOptions)
{
    const ProgramRun run = Plot({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--ratio", "--quality", "--csv", "--summary"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
