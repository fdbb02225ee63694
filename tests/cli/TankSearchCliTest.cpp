#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"

// rezonix-plot for requirements without a tank: the search through the program itself, from the
// options to the outputs; how well the search finds its tank is TankSearchTest's.

namespace {

using Json = nlohmann::json;

// The README's worked example: 337-400-410 V in, 12 V / 300 W out, 85 kHz, half bridge.
constexpr double kVout = 12;
constexpr double kPout = 300;
constexpr double kFr = 85e3;
const std::vector<std::string> kRequirements = {"--vin", "337:400:410", "--vout", "12", "--pout", "300", "--fr", "85k"};

const char* const kCornerNames[] = {"vin_min_full", "vin_min_light", "vin_nom_full",
                                    "vin_nom_light", "vin_max_full", "vin_max_light"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

ProgramRun Plot(const std::vector<std::string>& args, const std::string& workDir = {})
{
    return RunProgram(REZONIX_PLOT, args, workDir);
}

Json JsonOf(const ProgramRun& run)
{
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return Json::parse(run.out);
}

// The tank's parts from n, k, Q and fr by their definitions: R' = Vout/Io, Rac = 8 n² R'/π²,
// Z0 = Q·Rac, Lr = Z0/(2π fr), Cr = 1/(2π fr Z0), Lm = k·Lr.
void ExpectPartsOfNkQ(const Json& tank)
{
    const double n = tank["n"].get<double>();
    const double rac = 8 * n * n * (kVout / (kPout / kVout)) / (std::numbers::pi * std::numbers::pi);
    const double z0 = tank["q"].get<double>() * rac;
    const double w = 2 * std::numbers::pi * kFr;
    EXPECT_NEAR(tank["z0_ohm"].get<double>(), z0, 1e-9 * z0);
    EXPECT_NEAR(tank["lr_h"].get<double>(), z0 / w, 1e-9 * z0 / w);
    EXPECT_NEAR(tank["cr_f"].get<double>(), 1 / (w * z0), 1e-9 / (w * z0));
    EXPECT_NEAR(tank["lm_h"].get<double>(), tank["k"].get<double>() * z0 / w, 1e-9 * tank["k"].get<double>() * z0 / w);
    EXPECT_NEAR(tank["fr_hz"].get<double>(), kFr, 1e-9 * kFr);
}

void ExpectSixCorners(const Json& design)
{
    ASSERT_EQ(design["corners"].size(), std::size(kCornerNames));
    for (std::size_t i = 0; i < std::size(kCornerNames); ++i)
        EXPECT_EQ(design["corners"][i]["name"], kCornerNames[i]);
}

// One run gives both outputs: the JSON to a file, the table to stdout.
TEST(TankSearchCli, TheWorkedExampleFindsATankThatMeetsThemBesideFhas)
{
    QTemporaryDir dir;
    const ProgramRun run = Plot(With(kRequirements, {"--design", "--json", "search.json"}), dir.path().toStdString());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    QFile file(dir.filePath("search.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json found = Json::parse(file.readAll().toStdString());

    const Json& tank = found["tank"];
    ASSERT_TRUE(tank.is_object()) << found["misses"];
    EXPECT_EQ(tank["found_by"], "search");
    EXPECT_GE(tank["k"].get<double>(), 0.5);
    EXPECT_LE(tank["k"].get<double>(), 50);
    EXPECT_TRUE(tank["k_at_bound"].is_boolean());
    EXPECT_TRUE(tank["q_at_bound"].is_boolean());
    ExpectPartsOfNkQ(tank);
    EXPECT_EQ(found["meets"], true);
    EXPECT_EQ(found["misses"], Json::array());
    ExpectSixCorners(found);
    // What it minimised is the nominal full-load corner's primary RMS current.
    const double current = found["corners"][2]["i_rms_a"].get<double>();
    EXPECT_DOUBLE_EQ(tank["rms_objective_a"].get<double>(), current);

    const Json& fha = found["fha_design"];
    ASSERT_TRUE(fha["tank"].is_object()) << fha["misses"];
    EXPECT_EQ(fha["tank"]["found_by"], "search");
    ExpectPartsOfNkQ(fha["tank"]);
    ExpectSixCorners(fha);
    EXPECT_TRUE(fha["meets"].is_boolean());
    // Its own figure is FHA's current, not the exact one of its tank.
    const double fhaExact = fha["corners"][2]["i_rms_a"].get<double>();
    EXPECT_NE(fha["tank"]["rms_objective_a"].get<double>(), fhaExact);
    // The exact design is the least current among the tanks that meet them all exactly.
    if (fha["meets"] == true) {
        EXPECT_LE(current, fhaExact * (1 + 2e-3));
    }

    // The table: the search's line, the tank's corners, FHA's design, and the comparison last.
    EXPECT_EQ(run.out.rfind("search ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("found by the search"), std::string::npos);
    for (const char* name : kCornerNames)
        EXPECT_NE(run.out.find(std::string("\n") + name + " "), std::string::npos) << name;
    EXPECT_NE(run.out.find("\nFHA design "), std::string::npos) << run.out;
    const std::size_t last = run.out.rfind('\n', run.out.size() - 2);
    EXPECT_EQ(run.out.substr(last + 1, 8), "compare ") << run.out;
}

TEST(TankSearchCli, AFixedTurnsRatioIsKept)
{
    const Json found = JsonOf(Plot(With(kRequirements, {"--n", "20", "--json", "-"})));
    ASSERT_TRUE(found["tank"].is_object()) << found["misses"];
    EXPECT_EQ(found["tank"]["n"].get<double>(), 20);
    ExpectPartsOfNkQ(found["tank"]);
    EXPECT_EQ(found["meets"], true);
    ASSERT_TRUE(found["fha_design"]["tank"].is_object());
    EXPECT_EQ(found["fha_design"]["tank"]["n"].get<double>(), 20);
}

// 84-86 kHz cannot give 337 V its gain with headroom: an answer, not an error, and nothing to draw.
TEST(TankSearchCli, NoTankIsAnAnswerNamingTheObstacle)
{
    QTemporaryDir dir;
    const ProgramRun run =
        Plot(With(kRequirements, {"--fmin", "84k", "--fmax", "86k", "--json", "-", "-o", "chart.png"}), dir.path().toStdString());
    const Json none = JsonOf(run);
    EXPECT_TRUE(none["tank"].is_null());
    EXPECT_EQ(none["meets"], false);
    EXPECT_EQ(none["corners"], Json::array());
    ASSERT_FALSE(none["misses"].empty());
    const std::string miss = none["misses"][0].get<std::string>();
    EXPECT_EQ(miss.rfind("no tank keeps ", 0), 0u) << miss;
    EXPECT_NE(miss.find("fmax 86 kHz"), std::string::npos) << miss;
    EXPECT_NE(miss.find("would"), std::string::npos) << miss;
    EXPECT_EQ(run.err, "rezonix-plot: no tank meets the requirements: nothing to draw in chart.png\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("chart.png")));
}

}  // namespace
