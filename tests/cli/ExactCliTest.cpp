/*
 * Runs the REZONIX_PLOT program as a child process and compares what it prints for the exact
 * solution with the same model functions called directly in the test. Split cuts CSV into lines
 * and cells, Rows turns the --at table into a map, and Leading and InUnits read the figures back
 * out of a row. Doubles are compared bit for bit where the text should carry the whole value, and
 * within a tolerance where the test repeats the unit arithmetic. Further cases cover refused
 * arguments and ranges, and one feeds the written netlist to ngspice if the machine has it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/DesignAnswers.h"
#include "model/ExactGain.h"
#include "model/ResponseModel.h"
#include "support/RunProgram.h"

namespace {

using Json = nlohmann::json;

ProgramRun Plot(const std::vector<std::string>& args)
{
    return RunProgram(REZONIX_PLOT, args);
}

// getline yields nothing after a final separator, so the empty last part is added by hand: "a,b,"
// gives a, b and an empty third part. Empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// The --at table: label → text, the label being what comes before the 22nd column.
std::map<std::string, std::string> Rows(const std::string& out)
{
    std::map<std::string, std::string> rows;
    for (const std::string& line : Split(out, '\n')) {
        std::string label = line.substr(0, 22);
        // For an all-blank label find_last_not_of returns npos, and npos + 1 wraps to 0, so the
        // whole label is erased.
        label.erase(label.find_last_not_of(' ') + 1);
        // The length is tested first because substr throws when it starts past the end of a
        // shorter line. A label that occurs twice keeps its last text.
        rows[label] = line.size() > 22 ? line.substr(22) : "";
    }
    return rows;
}

// strtod stops at the first character that cannot continue the number, so a unit after the figure
// is ignored. Text without a number reads as 0, and so does a label missing from the map.
double Leading(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// The number in "(... A)" or "(... V)" after the normalised one.
double InUnits(const std::string& text)
{
    return std::strtod(text.c_str() + text.find('(') + 1, nullptr);
}

TEST(ExactCli, JsonCarriesTheExactPeakAndCrossingsInTheFhaShape)
{
    const ProgramRun run = Plot({"--json", "-", "--exact", "--gain", "1.2", "--gain", "3", "--fr", "100k"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json document = Json::parse(run.out);
    EXPECT_EQ(document["version"], "1.3");
    const Json& exact = document["curves"][0]["exact"];
    // The command got neither --ratio nor --quality, so this pins its defaults to 5 and 0.4.
    const ExactCurve curve = SweepExact(5, 0.4);
    ASSERT_TRUE(curve.peak);
    // Plain equality on doubles: the JSON must print enough digits to read back as the same value.
    EXPECT_EQ(exact["peak"]["g"].get<double>(), curve.peak->g);
    EXPECT_EQ(exact["peak"]["gain"].get<double>(), curve.peak->gain);
    // Hertz is g times the 100 kHz of --fr; the product may round differently in the program,
    // hence the few units in the last place allowed here.
    EXPECT_DOUBLE_EQ(exact["peak"]["f_hz"].get<double>(), curve.peak->g * 1e5);

    const Json& reached = exact["gains"][0];
    const ExactCrossings found = ExactCrossingsOf(curve, 5, 0.4, 1.2);
    ASSERT_TRUE(found.below.point && found.above.point);
    const GainCrossings crossings{found.reachable, found.below.point->g, found.above.point->g};
    const GainCrossings fha = CrossingsOf(5, 0.4, 1.2);
    ASSERT_TRUE(reached["reachable"].get<bool>());
    EXPECT_EQ(reached["below_peak_g"].get<double>(), *crossings.belowPeakG);
    EXPECT_EQ(reached["above_peak_g"].get<double>(), *crossings.abovePeakG);
    // The error is relative to the exact crossing and signed: it is positive when FHA puts the
    // crossing at a higher g than the exact solution does.
    EXPECT_DOUBLE_EQ(reached["above_peak_fha_error_percent"].get<double>(),
                     100 * (*fha.abovePeakG - *crossings.abovePeakG) / *crossings.abovePeakG);
    // Above the peak the current lags, below it (just inside the capacitive side) it leads.
    EXPECT_EQ(reached["zvs"], true);
    // A negative current at the switching instant is what counts as ZVS, so the flag must agree
    // with the sign the model gives at that crossing.
    EXPECT_EQ(reached["above_peak_zvs"], ExactGainAt(*crossings.abovePeakG, 5, 0.4)->iSwitch < 0);
    EXPECT_EQ(reached["below_peak_zvs"], ExactGainAt(*crossings.belowPeakG, 5, 0.4)->iSwitch < 0);
    EXPECT_EQ(reached["below_peak_gap"], false);

    const Json& unreachable = exact["gains"][1];
    // The peak stays below a gain of 3, and the crossing keys are then left out altogether, not
    // written as null.
    EXPECT_FALSE(unreachable["reachable"].get<bool>());
    EXPECT_FALSE(unreachable.contains("below_peak_g"));

    // Without --exact nothing of it: the FHA document keeps its keys.
    const ProgramRun fhaOnly = Plot({"--json", "-"});
    ASSERT_EQ(fhaOnly.exitCode, 0) << fhaOnly.err;
    EXPECT_FALSE(Json::parse(fhaOnly.out)["curves"][0].contains("exact"));
}

TEST(ExactCli, CsvPutsEachCurvesExactColumnsBesideItsOwn)
{
    const ProgramRun single = Plot({"--csv", "-", "--exact", "--ratio", "3", "--quality", "0.2"});
    ASSERT_EQ(single.exitCode, 0) << single.err;
    const std::vector<std::string> lines = Split(single.out, '\n');
    EXPECT_EQ(lines.front(), "g,h,exact,states,i_switch");
    const ResponseSweep sweep = SweepResponse(3, 0.2);
    const ExactCurve curve = SweepExact(3, 0.2);
    ASSERT_EQ(lines.size(), sweep.samples.size() + 2);  // the header and the last line's end
    // Every 97th sample is enough to cover the whole sweep; i + 1 skips the header line.
    for (std::size_t i = 0; i < curve.samples.size(); i += 97) {
        const std::vector<std::string> cells = Split(lines[i + 1], ',');
        // A gap still has five cells, since Split keeps the empty one after the last comma.
        ASSERT_EQ(cells.size(), 5u) << lines[i + 1];
        EXPECT_EQ(std::strtod(cells[0].c_str(), nullptr), curve.samples[i].g);
        if (const std::optional<ExactPoint>& point = curve.samples[i].point) {
            EXPECT_EQ(std::strtod(cells[2].c_str(), nullptr), point->gain);
            EXPECT_EQ(cells[3], point->states);
            EXPECT_EQ(std::strtod(cells[4].c_str(), nullptr), point->iSwitch);
        } else {
            EXPECT_EQ(cells[2] + cells[3] + cells[4], "") << "a gap is empty cells";
        }
    }

    const ProgramRun family = Plot({"--csv", "-", "--exact", "--quality", "0.4", "--quality", "1"});
    ASSERT_EQ(family.exitCode, 0) << family.err;
    const std::vector<std::string> header = Split(Split(family.out, '\n').front(), ',');
    // One shared g column plus four for each of the two curves: the second curve's own column is 5
    // and its i_switch column is 8.
    ASSERT_EQ(header.size(), 9u);
    EXPECT_EQ(header[2], header[1] + " exact");
    EXPECT_EQ(header[8], header[5] + " i_switch");
}

TEST(ExactCli, AtGivesTheModelsAnswersNormalisedAndInTheCircuitsUnits)
{
    const ProgramRun normalised = Plot({"--at", "0.7", "--ratio", "5", "--quality", "0.4"});
    ASSERT_EQ(normalised.exitCode, 0) << normalised.err;
    const std::optional<ExactPoint> expected = ExactGainAt(0.7, 5, 0.4);
    ASSERT_TRUE(expected);
    std::map<std::string, std::string> rows = Rows(normalised.out);
    EXPECT_EQ(Leading(rows["exact gain M"]), expected->gain);
    EXPECT_EQ(rows["states"], expected->states);
    EXPECT_EQ(Leading(rows["I at switching"]), expected->iSwitch);
    EXPECT_EQ(Leading(rows["I rms"]), expected->iRms);
    EXPECT_EQ(Leading(rows["I peak"]), expected->iPeak);
    EXPECT_EQ(Leading(rows["V peak (Cr)"]), expected->vPeak);

    // 53 uH, 66 nF, 16.5:1 into 0.48 ohm from 400 V, at 60 kHz: a half bridge's base is 200 V.
    const double lr = 53e-6, cr = 66e-9, n = 16.5, rload = 0.48;
    // About 28.3 ohm here, with fr about 85.1 kHz, so 60 kHz is g of about 0.705.
    const double z0 = std::sqrt(lr / cr);
    const double fr = 1 / (2 * std::numbers::pi * std::sqrt(lr * cr));
    // The load seen from the tank is 8 n² Rload / pi², about 106 ohm, and Q is z0 over that, about
    // 0.27.
    const double Q = z0 * std::numbers::pi * std::numbers::pi / (8 * n * n * rload);
    const std::optional<ExactPoint> point = ExactGainAt(60e3 / fr, 5, Q);
    ASSERT_TRUE(point);
    // A full bridge swings the whole Vin and a half bridge half of it. The normalised gain must
    // not depend on this, while each figure in volts or amperes scales with the base.
    for (const auto& [bridge, base] : {std::pair{"half", 200.0}, std::pair{"full", 400.0}}) {
        const ProgramRun run = Plot({"--at", "60k", "--lr", "53u", "--cr", "66n", "--n", "16.5", "--rload", "0.48",
                                     "--ratio", "5", "--vin", "400", "--bridge", bridge});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        rows = Rows(run.out);
        EXPECT_NEAR(Leading(rows["exact gain M"]), point->gain, 1e-12) << bridge;
        EXPECT_NEAR(Leading(rows["output Vo"]), point->gain * base / n, 1e-9 * base) << bridge;
        // Currents scale by base / z0, about 7.06 A for the half bridge. The tolerance scales
        // along, so it stays relative to the unit.
        EXPECT_NEAR(InUnits(rows["I rms"]), point->iRms * base / z0, 1e-9 * base / z0) << bridge;
        EXPECT_NEAR(InUnits(rows["I at switching"]), point->iSwitch * base / z0, 1e-9 * base / z0) << bridge;
        EXPECT_NEAR(InUnits(rows["V peak (Cr)"]), point->vPeak * base, 1e-9 * base) << bridge;
    }
}

TEST(ExactCli, UsageErrorsAreOneLineAndStatus2)
{
    // Each entry pairs a command line with a piece of the message it must produce. Adding --lr and
    // --cr alone still leaves --vin short of what it needs.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--exact", "--design", "--quality", "0"}, "no load"},
        {{"--at", "0.8", "--quality", "0"}, "no load"},
        {{"--at", "0"}, "bad value 0 for --at"},
        {{"--at", "-0.5"}, "--at"},
        {{"--at", "0.8", "--vin", "400"}, "--vin needs"},
        {{"--at", "0.8", "--vin", "400", "--lr", "53u", "--cr", "66n"}, "--vin needs"},
        {{"--netlist", "tank.cir"}, "--netlist needs --at"},
        {{"--at", "0.8", "--bridge", "quarter"}, "bad bridge quarter"},
        {{"--at", "0.8", "--netlist", "-"}, "standard output"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Plot(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.front() << " " << c.mentions;
        // Nothing may reach standard output before the refusal, so a script reading it never sees
        // half an answer.
        EXPECT_EQ(run.out, "") << c.mentions;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// The netlist the command writes, run by ngspice: its output averages the Vo the command printed.
TEST(ExactCli, NetlistAtThePointAgreesWithNgspice)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("tank.cir").toStdString();
    const ProgramRun run = Plot({"--at", "60k", "--lr", "53u", "--cr", "66n", "--lm", "265u", "--n", "16.5",
                                 "--rload", "0.48", "--vin", "400", "--netlist", path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const double vo = Leading(Rows(run.out)["output Vo"]);
    // A missing row would read as 0, so this also catches a table without an output voltage.
    ASSERT_GT(vo, 0);
    std::string output;
    int status = -1;
    // The single quotes keep the shell from splitting the path, and 2>&1 puts ngspice's errors
    // into the text shown on failure.
    if (FILE* pipe = popen(("ngspice -b '" + path + "' 2>&1").c_str(), "r")) {
        char buffer[4096];
        // The pipe is drained to its end before pclose, so ngspice cannot be cut off while still
        // writing.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        const int raw = pclose(pipe);
        // Death by a signal, like a failed popen, leaves -1 and fails the test instead of skipping
        // it.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // 127 is the shell's status for a command it cannot find.
    if (status == 127)
        GTEST_SKIP() << "ngspice cannot run here (scripts/install-deps.sh installs it)";
    ASSERT_EQ(status, 0) << output;
    // The leading newline ties the match to the start of a line, so the name inside other text is
    // not taken.
    const std::size_t at = output.find("\nvo_avg ");
    ASSERT_NE(at, std::string::npos) << output;
    const double average = std::strtod(output.c_str() + output.find('=', at) + 1, nullptr);
    // The simulated average may differ from the printed voltage by 0.1 percent.
    EXPECT_NEAR(average, vo, 1e-3 * vo);
}

}  // namespace

namespace {

// Exact answers the command cannot give truly: refused with one line naming why, status 2, and
// nothing written, where they used to print inf, 0 beside a current, or a netlist of zeros.
TEST(ExactCli, AnswersPastTheirRangeAreRefused)
{
    QTemporaryDir dir;
    const std::string netlist = dir.filePath("tank.cir").toStdString();
    const std::vector<std::string> circuit{"--lr", "53u", "--cr", "66n", "--n", "16.5", "--rload", "0.48"};
    // Takes its arguments by value, so each case gets its own copy with the circuit appended.
    const auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), circuit.begin(), circuit.end());
        return args;
    };
    // 1.7e308 still fits a double, whose largest value is about 1.8e308, so the option itself is
    // readable and only the scaled answers overflow. With --fr 100k a bare 0.8 means hertz, and
    // 0.8 / 100000 is the 8e-06 in the message.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {with({"--at", "60k", "--vin", "1.7e308", "--bridge", "full"}), "beyond the range of a double"},
        {with({"--at", "60k", "--vin", "1.7e308", "--bridge", "full", "--netlist", netlist}),
         "beyond the range of a double"},
        {{"--at", "1e308", "--netlist", netlist}, "g 0.1 to 30"},
        {{"--at", "1e10"}, "g 0.1 to 30"},
        {{"--at", "1e-4"}, "g 0.1 to 30"},
        // g typed while Fr is known: 0.8 Hz.
        {{"--at", "0.8", "--fr", "100k"}, "is g 8e-06, outside"},
        // The answers fit a double, the netlist's scaled rectifier does not.
        {with({"--at", "60k", "--vin", "1e300", "--lm", "265u", "--netlist", netlist}), "no netlist at --at"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Plot(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // All cases share this one path, so a file left by any of them fails the test.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(netlist)));
    }
    // The ends of the range are answered.
    for (const char* g : {"0.1", "30"})
        EXPECT_EQ(Plot({"--at", g}).exitCode, 0) << g;
}

// The inputs of the point's table as the tables give a figure: the components' float noise left off.
TEST(ExactCli, AtNamesItsInputsToTheTablesDigits)
{
    // Without --cr no resonant frequency follows from the parts, so 0.8 stays a g.
    const ProgramRun run = Plot({"--at", "0.8", "--lm", "250u", "--lr", "50u"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 250u / 50u is 5.000000000000001 as a double.
    std::map<std::string, std::string> rows = Rows(run.out);
    // Compared as text, so a single surplus digit fails.
    EXPECT_EQ(rows["ratio Lm/Lr"], "5");
    EXPECT_EQ(rows["operating point"], "g 0.8");
}

}  // namespace
