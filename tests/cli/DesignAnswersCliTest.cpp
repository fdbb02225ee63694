/*
 * Runs the plotting program with command-line options and checks its exit status, its JSON, its
 * text table and its error line. The tests go through Plot and look at the exitCode, out and err
 * of the run it returns. Expected JSON values come from calling the model's functions in the test
 * itself, so they follow the model, while the table is compared with literal text and changes only
 * by hand. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "model/DesignAnswers.h"
#include "model/ResponseModel.h"
#include "support/RunProgram.h"

namespace {

using Json = nlohmann::ordered_json;

ProgramRun Plot(const std::vector<std::string>& args)
{
    return RunProgram(REZONIX_PLOT, args);
}

// The keys come in the order they were written, because Json is ordered_json; the plain
// nlohmann::json would sort them and the checks on key order would fail.
std::vector<std::string> Keys(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

// For 53 uH and 66 nF this gives about 85.1 kHz. The product is formed before the root, so it
// would underflow to zero for 1e-300 and 1e-300; the rows with such inputs write their expected
// value out instead.
double Fr(double lr, double cr)
{
    return 1 / (2 * std::numbers::pi * std::sqrt(lr * cr));
}

// The loop leaves a refused row before it reads the three numbers, so they are just zeros there,
// and mentions stays empty for a row that succeeds.
struct ComponentCase {
    std::vector<std::string> args;
    int status;
    std::string mentions;  // for a usage error
    double ratio, quality, frHz;  // for a run; frHz 0: none
};

// Each run asks for JSON on standard output: a refused one must leave it empty.
TEST(DesignAnswersCli, ComponentsGiveTheRatiosOrAUsageError)
{
    // The load as the resonant tank sees it, 8 N² R / π²: with N = 16.5 and 0.48 ohm about 105.9
    // ohm. The impedance sqrt(53u / 66n) is about 28.3 ohm, so the row that uses this expects a
    // quality near 0.268.
    const double rac = 8 * 16.5 * 16.5 * 0.48 / (std::numbers::pi * std::numbers::pi);
    // Rows that set no ratio or quality expect the defaults, 5 and 0.4. With Lr and Lm but no Cr
    // the ratio is still known, 265 / 53 = 5, but no resonant frequency is, hence the 0 in frHz.
    const ComponentCase cases[] = {
        {{"--fr", "85k"}, 0, "", 5, 0.4, 85000},
        {{"--fr", "1.2M"}, 0, "", 5, 0.4, 1.2e6},
        {{"--lr", "53u", "--cr", "66n"}, 0, "", 5, 0.4, Fr(53e-6, 66e-9)},
        {{"--lr", "53u", "--lm", "265u", "--quality", "0.3"}, 0, "", 5, 0.3, 0},
        {{"--lr", "53u", "--cr", "66n", "--rac", "100", "--ratio", "6"}, 0, "", 6, std::sqrt(53e-6 / 66e-9) / 100,
         Fr(53e-6, 66e-9)},
        // The published design of the solver's test: Lp = Lm + Lr = 690 uH, N = 16.5, 12 V at 25 A.
        {{"--lr", "53u", "--cr", "66n", "--lm", "637u", "--n", "16.5", "--rload", "0.48"}, 0, "", 637.0 / 53,
         std::sqrt(53e-6 / 66e-9) / rac, Fr(53e-6, 66e-9)},
        {{"--fr", "85x"}, 2, "bad value 85x for --fr", 0, 0, 0},
        {{"--lr", "-53u"}, 2, "-53u", 0, 0, 0},
        {{"--cr", "inf"}, 2, "inf", 0, 0, 0},
        {{"--fr", "0"}, 2, "bad value 0", 0, 0, 0},
        {{"--fr"}, 2, "--fr needs a value", 0, 0, 0},
        {{"--lr", "53u"}, 2, "--lr needs --cr", 0, 0, 0},
        {{"--cr", "66n"}, 2, "--cr needs --lr", 0, 0, 0},
        {{"--lm", "600u"}, 2, "--lm needs --lr", 0, 0, 0},
        {{"--rac", "100"}, 2, "--rac needs --lr and --cr", 0, 0, 0},
        {{"--lr", "53u", "--cr", "66n", "--n", "16"}, 2, "--n needs --rload", 0, 0, 0},
        {{"--lr", "53u", "--cr", "66n", "--rload", "1"}, 2, "--rload needs --n", 0, 0, 0},
        {{"--lr", "53u", "--cr", "66n", "--rac", "9", "--n", "2", "--rload", "1"}, 2, "both give the load", 0, 0, 0},
        {{"--fr", "85k", "--lr", "53u", "--cr", "66n"}, 2, "both give the resonant frequency", 0, 0, 0},
        {{"--lr", "53u", "--lm", "600u", "--ratio", "5"}, 2, "leave out --ratio", 0, 0, 0},
        {{"--lr", "53u", "--lm", "600u", "--params", "parameters.ini"}, 2, "--params", 0, 0, 0},
        {{"--lr", "53u", "--cr", "66n", "--rac", "100", "--quality", "0.4"}, 2, "leave out --quality", 0, 0, 0},
        {{"--gain", "0"}, 2, "bad gain 0", 0, 0, 0},
        {{"--gain", "1.2x"}, 2, "bad gain 1.2x", 0, 0, 0},
        {{"--ratio", "0"}, 2, "positive finite Lm/Lr", 0, 0, 0},
        {{"--ratio", "abc"}, 2, "\"abc\"", 0, 0, 0},
        {{"--ratio", "-2"}, 2, "positive finite Lm/Lr", 0, 0, 0},
        {{"--ratio", "1e999"}, 2, "inf", 0, 0, 0},
        {{"--quality", "1e999"}, 2, "finite quality", 0, 0, 0},
        // Products beyond a double on the way to an answer that is not.
        {{"--lr", "1e-300", "--cr", "1e-300"}, 0, "", 5, 0.4, 1 / (2 * std::numbers::pi * 1e-300)},
        {{"--lr", "1e300", "--cr", "1e300"}, 0, "", 5, 0.4, 1 / (2 * std::numbers::pi * 1e300)},
        // Answers beyond a double.
        {{"--lr", "1e-300", "--lm", "1e300"}, 2, "ratio Lm/Lr beyond the range of a double", 0, 0, 0},
        {{"--lr", "1e300", "--cr", "1e-300", "--rac", "1e-300"}, 2, "quality factor beyond the range", 0, 0, 0},
        {{"--ratio", "1e-320", "--gain", "1.1"}, 2, "the peak gain lies beyond the range of a double", 0, 0, 0},
        {{"--quality", "5e-324", "--gain", "0.5"}, 2, "beyond the range of a double", 0, 0, 0},
    };
    for (const ComponentCase& c : cases) {
        std::vector<std::string> args{"--json", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = Plot(args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        // Has to stop the test on a mismatch: the output of a run that was unexpectedly refused
        // could not be parsed as JSON below.
        ASSERT_EQ(run.exitCode, c.status) << run.err;
        if (c.status != 0) {
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
            // One newline means the error is a single line, with no usage text after it.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            continue;
        }
        const Json json = Json::parse(run.out);
        const Json& curve = json["curves"][0];
        // The tolerance is relative, a few units in the last place of a double, so the same check
        // serves a ratio of 5 and a frequency near 1.6e299.
        EXPECT_NEAR(curve["ratio"].get<double>(), c.ratio, 1e-15 * c.ratio);
        EXPECT_NEAR(curve["quality"].get<double>(), c.quality, 1e-15 * c.quality);
        if (c.frHz == 0)
            EXPECT_TRUE(json["fr_hz"].is_null());
        else
            EXPECT_NEAR(json["fr_hz"].get<double>(), c.frHz, 1e-15 * c.frHz);
    }
}

// The JSON carries the very doubles the answers are, in the documented shape.
TEST(DesignAnswersCli, JsonShapeReadsBack)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("design.json").toStdString();
    // The quality has a decimal comma and a minus sign: its text must come back as typed, its
    // number as 0.4. The gains are out of order on purpose of the checks below, which expect them
    // back as given. No ratio is set, so the model is called with 5.
    const ProgramRun run =
        Plot({"--json", path, "--fr", "100k", "--quality", "-0,4", "--gain", "1.2", "--gain", "1.5", "--gain", "0.8"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "") << "JSON to a file, nothing else asked for";
    std::ifstream in(path);
    const Json json = Json::parse(in);

    EXPECT_EQ(Keys(json), (std::vector<std::string>{"version", "fr_hz", "curves"}));
    EXPECT_EQ(json["version"], "1.3");
    EXPECT_EQ(json["fr_hz"], 100000.0);
    ASSERT_EQ(json["curves"].size(), 1u);
    const Json& curve = json["curves"][0];
    EXPECT_EQ(Keys(curve), (std::vector<std::string>{"ratio_text", "quality_text", "ratio", "quality", "sweep", "peak",
                                                     "fr2_g", "fr2_f_hz", "no_load_gain", "zero_phase", "gains",
                                                     "q_max"}));
    EXPECT_EQ(curve["ratio_text"], "5");
    EXPECT_EQ(curve["quality_text"], "-0,4");
    EXPECT_EQ(curve["quality"], 0.4);
    const ResponseSweep sweep = SweepResponse(5, 0.4);
    // Equality of ordered_json objects depends on the order of their keys, so this checks the
    // order of the sweep's members as well as their values.
    EXPECT_EQ(curve["sweep"], (Json{{"peak_found", true}, {"peak_g", sweep.dPeakFreq},
                                    {"peak_gain", sweep.dPeakResponse}, {"units", 2}}));
    // The exact peak is not the sampled one: g is 0.49278771554 here, against 0.494 in the sweep.
    // Dereferencing needs a peak to exist, which holds for a loaded curve such as this one.
    const GainPoint peak = *ExactPeak(5, 0.4);
    EXPECT_EQ(curve["peak"]["g"], peak.g);
    EXPECT_EQ(curve["peak"]["gain"], peak.gain);
    EXPECT_EQ(curve["peak"]["f_hz"], peak.g * 100000);
    // For a ratio of 5 these are 1/sqrt(6), about 0.408, and 5/6, about 0.833.
    EXPECT_EQ(curve["fr2_g"], LowerResonanceG(5));
    EXPECT_EQ(curve["no_load_gain"], NoLoadGain(5));
    EXPECT_EQ(curve["zero_phase"]["g"], ZeroPhase(5, 0.4).g);

    const Json& gains = curve["gains"];
    ASSERT_EQ(gains.size(), 3u);
    const GainCrossings at12 = CrossingsOf(5, 0.4, 1.2);
    EXPECT_EQ(Keys(gains[0]), (std::vector<std::string>{"gain", "reachable", "below_peak_g", "below_peak_f_hz",
                                                         "above_peak_g", "above_peak_f_hz", "zvs", "below_no_load"}));
    EXPECT_EQ(gains[0]["below_peak_g"], *at12.belowPeakG);
    EXPECT_EQ(gains[0]["above_peak_g"], *at12.abovePeakG);
    EXPECT_EQ(gains[0]["zvs"], true);
    // The peak is about 1.388, so 1.5 cannot be reached, and the entry then has these three keys
    // only, without crossings or zvs.
    EXPECT_EQ(gains[1], Json::parse(R"({"gain": 1.5, "reachable": false, "below_no_load": false})"));
    EXPECT_EQ(gains[2]["below_no_load"], true);
    // The largest Q only for gains above 1, which any Q reaches otherwise.
    ASSERT_EQ(curve["q_max"].size(), 2u);
    EXPECT_EQ(Keys(curve["q_max"][0]), (std::vector<std::string>{"gain", "peak_criterion", "zero_phase_criterion"}));
    // Index 1 is the gain of 1.5, since 0.8 gets no entry. It is unreachable at a quality of 0.4
    // but still has a largest Q, about 0.361 by the peak.
    EXPECT_EQ(curve["q_max"][1]["peak_criterion"], LargestQByPeak(5, 1.5));
    EXPECT_EQ(curve["q_max"][1]["zero_phase_criterion"], LargestQByZeroPhase(5, 1.5));

    // No resonant frequency: every hertz null. No load: no peak, no finite zero-phase gain.
    const ProgramRun noLoad = Plot({"--json", "-", "--quality", "0", "--gain", "2"});
    ASSERT_EQ(noLoad.exitCode, 0) << noLoad.err;
    const Json unloaded = Json::parse(noLoad.out);
    EXPECT_TRUE(unloaded["curves"][0]["fr2_f_hz"].is_null());
    EXPECT_TRUE(unloaded["curves"][0]["zero_phase"]["f_hz"].is_null());
    EXPECT_TRUE(unloaded["curves"][0]["gains"][0]["above_peak_f_hz"].is_null());
    EXPECT_TRUE(unloaded["fr_hz"].is_null());
    EXPECT_TRUE(unloaded["curves"][0]["peak"].is_null());
    EXPECT_TRUE(unloaded["curves"][0]["zero_phase"]["gain"].is_null());
    EXPECT_EQ(unloaded["curves"][0]["gains"][0]["reachable"], true);

    // A family: one entry per member, in the order given.
    const ProgramRun family = Plot({"--json", "-", "--ratio", "3", "--ratio", "8", "--quality", "0.3"});
    ASSERT_EQ(family.exitCode, 0) << family.err;
    // Taken as a copy, because the parsed document is a temporary that ends with this statement.
    const Json members = Json::parse(family.out)["curves"];
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]["ratio"], 3.0);
    EXPECT_EQ(members[1]["ratio"], 8.0);
    EXPECT_EQ(members[1]["peak"]["g"], ExactPeak(8, 0.3)->g);
}

// Every g has its hertz beside it, null where the g or the resonant frequency is unknown.
TEST(DesignAnswersCli, EveryGHasItsHertzBesideIt)
{
    // The first run knows the resonant frequency but has a g that is null; the second has known
    // values of g but no frequency. Together they cover both reasons for a null hertz.
    const std::vector<std::string> runs[] = {
        {"--fr", "100k", "--quality", "0", "--gain", "0.5", "--gain", "1.2", "--gain", "2"},
        {"--gain", "0.5", "--gain", "1.2", "--gain", "2"},
    };
    for (const std::vector<std::string>& extra : runs) {
        SCOPED_TRACE(testing::PrintToString(extra));
        std::vector<std::string> args{"--json", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramRun run = Plot(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Json json = Json::parse(run.out);
        const bool frKnown = !json["fr_hz"].is_null();
        int pairs = 0;
        // A std::function, because the lambda calls itself by name. The ASSERT inside it returns
        // from the current call only, not from the test.
        const std::function<void(const Json&)> walk = [&](const Json& object) {
            for (const auto& item : object.items()) {
                const std::string& key = item.key();
                if (key == "g" || (key.size() > 2 && key.ends_with("_g"))) {
                    // Drops the final g and adds f_hz: "g" gives "f_hz", and "below_peak_g" gives
                    // "below_peak_f_hz".
                    const std::string hertz = key.substr(0, key.size() - 1) + "f_hz";
                    // Must come before the lookup below, since operator[] on a const object
                    // requires the key to exist.
                    ASSERT_TRUE(object.contains(hertz)) << key;
                    EXPECT_EQ(object[hertz].is_null(), item.value().is_null() || !frKnown) << hertz;
                    ++pairs;
                }
                // The sweep's peak is a sample of the chart, in g only.
                if (item.value().is_structured() && key != "sweep")
                    walk(item.value());
            }
        };
        walk(json);
        // Guards against a walk that matched no key and so checked nothing.
        EXPECT_GT(pairs, 0);
    }
    // Without load, 0.5 is below the no-load gain: nothing above the peak.
    const ProgramRun noLoad = Plot({"--json", "-", "--fr", "100k", "--quality", "0", "--gain", "0.5"});
    const Json gain = Json::parse(noLoad.out)["curves"][0]["gains"][0];
    // With no load the gain above the lower resonance falls towards 5/6 and not below it, so it
    // never comes down to 0.5 on that side.
    EXPECT_TRUE(gain["above_peak_g"].is_null());
    EXPECT_TRUE(gain["above_peak_f_hz"].is_null());
}

// Far outside a designer's range the table still holds only numbers a reader
// can compare: no nan, no inf, no zero that stands for a small value, no
// long runs of digits.
TEST(DesignAnswersCli, TableOfExtremeInputs)
{
    const std::vector<std::string> runs[] = {
        {"--gain", "1e-300", "--gain", "1e9", "--fr", "100k"},
        {"--quality", "1e200", "--gain", "1.2"},
        {"--ratio", "1e200", "--quality", "0.5", "--gain", "0.9"},
        {"--ratio", "1e-15", "--quality", "0.5", "--gain", "1e10"},
        {"--quality", "1e-200", "--gain", "1e100"},
        {"--quality", "0", "--gain", "0.5"},
        {"--lr", "1e-300", "--cr", "1e-300"},
    };
    // Matches nan or inf as a word, a zero with eleven decimals, or thirteen digits in a row.
    // Ordinary values pass: 1.38753684321 has a run of only eleven.
    const std::regex unreadable(R"(\b-?(nan|inf)\b|\b0\.00000000000\b|\d{13})");
    for (const std::vector<std::string>& extra : runs) {
        SCOPED_TRACE(testing::PrintToString(extra));
        std::vector<std::string> args{"--design"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramRun run = Plot(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_FALSE(std::regex_search(run.out, unreadable)) << run.out;
    }
    // The no-load gain is 1e-4 / 1.0001, which needs an exponent to keep its digits. So light a
    // load puts the peak at the lower resonance, 1/sqrt(1.0001) = 0.99995000375, where the gain is
    // 1 / (Q (1/g - g)), about 1.00005e204.
    const ProgramRun lightLoad = Plot({"--design", "--quality", "1e-200", "--ratio", "1e-4"});
    EXPECT_NE(lightLoad.out.find("no-load gain          9.99900009999e-05\n"), std::string::npos) << lightLoad.out;
    EXPECT_NE(lightLoad.out.find("peak                  gain 1.00004999875e+204 at g 0.99995000375\n"),
              std::string::npos)
        << lightLoad.out;
}

TEST(DesignAnswersCli, TableForTheDefaults)
{
    const ProgramRun run = Plot({"--design", "--fr", "100k", "--gain", "1.2", "--gain", "1.5", "--gain", "0.8"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The whole text is compared, so spacing and rounding count too. The peak at g 0.493 lies
    // below the zero phase at 0.556, on the capacitive side; this is why the largest Q with ZVS is
    // smaller than the one by the peak, 0.479 against 0.502 for a gain of 1.2. The upper crossing
    // of 1.2, at 0.685, lies above the zero phase and so counts as with ZVS.
    EXPECT_EQ(run.out,
              "resonance Fr          100 kHz\n"
              "ratio Lm/Lr           5\n"
              "quality Q             0.4\n"
              "sampled peak          Fmin = 0.494Fr, gain 1.387514, 2 units on the chart\n"
              "peak                  gain 1.38753684321 at g 0.49278771554 (49.2787716 kHz)\n"
              "lower resonance fr2   g 0.40824829046 (40.824829 kHz)\n"
              "no-load gain          0.83333333333\n"
              "zero phase            g 0.55589297025 (55.589297 kHz), gain 1.34499702393; capacitive below (no ZVS)\n"
              "gain 1.2              g 0.40255470764 (40.2554708 kHz) below the peak, "
              "g 0.68471118325 (68.4711183 kHz) above it, with ZVS\n"
              "gain 1.5              unreachable: the peak is 1.388\n"
              "gain 0.8              g 0.33040891611 (33.0408916 kHz) below the peak, "
              "g 1.82804001036 (182.804001 kHz) above it, with ZVS; below the no-load gain 0.833, out of reach at "
              "light load\n"
              "largest Q for 1.2     0.50183097730 by the peak, 0.47937248544 with ZVS\n"
              "largest Q for 1.5     0.36088247335 by the peak, 0.34769079494 with ZVS\n");
}

}  // namespace
