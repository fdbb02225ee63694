/*
 * Runs the built program as a child process with option lists assembled from a few shared
 * constants, then checks its exit status, its two output streams and the files it leaves. Bad or
 * contradictory options must end in status 2 with one line on standard error and nothing on
 * standard output, whereas requirements the tank misses are an ordinary answer with status 0.
 * Numeric checks go through RangeJsonOf, which parses the JSON printed on standard output, and
 * compare it with HalfBridgeGain's independent formula. The last test carries those numbers on
 * into the exact model and an ngspice netlist.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/ExactGain.h"
#include "model/ExactNetlist.h"
#include "support/Ngspice.h"
#include "support/RunProgram.h"

// rezonix-plot for a designer's requirements: the run through the program itself, from the
// options to the outputs; the numbers of the range are OperatingRangeTest's.

namespace {

using Json = nlohmann::json;

// Output names given without a folder land in workDir, which is how the chart tests keep their
// files in a temporary directory.
ProgramRun Plot(const std::vector<std::string>& args, const std::string& workDir = {})
{
    return RunProgram(REZONIX_PLOT, args, workDir);
}

// Takes args by value and appends to the copy, so the shared lists below stay as they are and
// calls can be nested.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A tank designed on FHA for 337-400-410 V in, 12 V / 300 W out, 85 kHz, half bridge: n = 200 V / 12 V,
// k = 5, Q from FHA's peak at 1.1 times M at 337 V (the README's example).
constexpr double kVout = 12;
constexpr double kPout = 300;
constexpr double kTurns = 16.67;
// The options repeat kVout, kPout and kTurns as text. Change both sides together, or
// HalfBridgeGain no longer describes the tank and load the program was given.
const std::vector<std::string> kOutput = {"--vout", "12", "--pout", "300"};
const std::vector<std::string> kTank = {"--lr", "88.3u", "--cr", "39.7n", "--lm", "442u", "--n", "16.67"};
// A complete, valid set of requirements: a test that adds one option to it sees the effect of that
// option alone. It is built from the lists above at start-up, in order of definition, so it has to
// stay below them.
const std::vector<std::string> kRange = With(With({"--vin", "337:400:410"}, kOutput), kTank);

// Even places are full load and odd ones light load, at the lowest, nominal and highest input in
// turn. Tests below pick corners by these places, 2 for vin_nom_full and 5 for vin_max_light.
const char* const kCornerNames[] = {"vin_min_full", "vin_min_light", "vin_nom_full",
                                    "vin_nom_light", "vin_max_full", "vin_max_light"};

// The message for a --vin that cannot be read: two or four parts, an empty part or a zero. Three
// good numbers in the wrong order are read and then refused with a message of their own.
std::string BadVin(const std::string& text)
{
    return "bad value " + text
        + " for --vin (V, or MIN:NOM:MAX: positive numbers, optionally with p n u m k M) (try --help)";
}

TEST(RequirementsCli, EachContradictionIsOneUsageLine)
{
    const std::vector<std::string> vin = {"--vin", "337:400:410"};
    // line is the message without the program's name and the line end. A single --vin 400 is a
    // readable value, so it is refused for not being a range, not as a bad value. For --fmin 300k
    // the limit comes from the tank: its fr is about 85 kHz, so the default fmax is about 255 kHz.
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {With(With({"--vin", "400:337:410"}, kOutput), kTank), "--vin MIN:NOM:MAX: MIN is above NOM"},
        {With(With({"--vin", "337:420:410"}, kOutput), kTank), "--vin MIN:NOM:MAX: NOM is above MAX"},
        {With(With({"--vin", "337:400"}, kOutput), kTank), BadVin("337:400")},
        {With(With({"--vin", "337:0:410"}, kOutput), kTank), BadVin("337:0:410")},
        {With(With({"--vin", "337:400:410:420"}, kOutput), kTank), BadVin("337:400:410:420")},
        {With(With({"--vin", "337::410"}, kOutput), kTank), BadVin("337::410")},
        {With(With({"--vin", "337:400:"}, kOutput), kTank), BadVin("337:400:")},
        {With(With({"--vin", "400"}, kOutput), kTank), "the requirements take --vin as MIN:NOM:MAX (try --help)"},
        {With(With(vin, {"--pout", "300"}), kTank),
         "the requirements need --vin MIN:NOM:MAX, --vout and --pout: --vout missing (try --help)"},
        {With({"--light", "0.2"}, kTank),
         "the requirements need --vin MIN:NOM:MAX, --vout and --pout: --vin MIN:NOM:MAX --vout --pout missing"
         " (try --help)"},
        {With(kRange, {"--light", "1.5"}), "--light must lie in (0, 1]: the light load's share of --pout"},
        {With(kRange, {"--vf", "-1"}),
         "bad value -1 for --vf (0 or a positive number, optionally with p n u m k M) (try --help)"},
        {With(kRange, {"--fmin", "100k", "--fmax", "90k"}), "--fmin must be below --fmax"},
        {With(kRange, {"--fmin", "300k"}), "--fmin must be below --fmax (by default 3 times fr)"},
        {With(kRange, {"--dead-time", "200n"}), "--dead-time needs --coss"},
        {With(kRange, {"--coss", "200p"}), "--coss needs --dead-time"},
        {With(kRange, {"--fr", "85k"}), "--fr and --lr --cr both give the resonant frequency; use one"},
        {With(With(vin, kOutput), {"--lr", "88.3u", "--cr", "39.7n", "--lm", "442u"}),
         "the tank needs all four of --lr --cr --lm --n: --n missing"},
        // Without a tank the search chooses one at --fr: --n alone fixes its turns ratio, any other
        // part alone is a tank given in part.
        {With(With(vin, kOutput), {"--n", "16.67"}), "the requirements need --fr, or the tank (--lr --cr --lm --n)"},
        {With(With(vin, kOutput), {"--fr", "85k", "--lr", "88.3u"}),
         "the tank needs all four of --lr --cr --lm --n: --cr --lm --n missing"},
        {With(With(vin, kOutput), {"--fr", "85k", "--lm", "442u", "--n", "16.67"}),
         "the tank needs all four of --lr --cr --lm --n: --lr --cr missing"},
        {With(With(vin, kOutput), {"--fr", "85k", "--n", "0"}),
         "bad value 0 for --n (a positive number, optionally with p n u m k M) (try --help)"},
        {With(vin, kOutput), "the requirements need --fr, or the tank (--lr --cr --lm --n)"},
        {With(kRange, {"--map", "map.txt"}), "unknown chart format of map.txt (use .png, .svg or .pdf) (try --help)"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Plot(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.line;
        // The whole stream is compared, so a second line or a stray warning fails the case as
        // well.
        EXPECT_EQ(run.err, "rezonix-plot: " + c.line + "\n");
        EXPECT_EQ(run.out, "") << c.line;
    }
}

// What answers for one curve has no meaning beside the requirements' own tank and load.
TEST(RequirementsCli, OptionsForOneCurveAreRefused)
{
    // The first word of each list is the option the message must name; with both --at and
    // --netlist given, that is --at.
    const std::vector<std::vector<std::string>> extras = {
        {"--ratio", "5"}, {"--quality", "0.4"}, {"--params", "p.ini"}, {"--gain", "1.2"},     {"--summary"},
        {"--at", "0.8"},  {"--at", "0.8", "--netlist", "t.cir"},     {"--rac", "100"}, {"--rload", "0.48"},
    };
    for (const std::vector<std::string>& extra : extras) {
        const ProgramRun run = Plot(With(kRange, extra));
        EXPECT_EQ(run.exitCode, 2) << extra[0];
        EXPECT_EQ(run.err, "rezonix-plot: " + extra[0]
                               + " is for one curve, not for the requirements (--vin MIN:NOM:MAX --vout --pout): their"
                                 " tank gives the curves and the load (try --help)\n");
        EXPECT_EQ(run.out, "");
    }
}

// The name "-" sends the JSON to standard output. A failed run is noted with EXPECT because
// gtest's ASSERT macros cannot be used in a function that returns a value; if the output is then
// not JSON, parse throws and the calling test fails.
Json RangeJsonOf(const std::vector<std::string>& args)
{
    const ProgramRun run = Plot(With(args, {"--json", "-"}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return Json::parse(run.out);
}

// The gain each corner needs, from its definition: n (Vout + Vf) over Vin/2.
double HalfBridgeGain(double vin, double vf = 0)
{
    // For 337 V without a drop: 16.67 x 12 / 168.5 = 1.187. At 410 V it is 200.04 / 205 = 0.976,
    // so the range asks for gains on both sides of 1.
    return kTurns * (kVout + vf) / (vin / 2);
}

TEST(RequirementsCli, JsonOfATankThatMeetsThem)
{
    const Json range = RangeJsonOf(kRange);
    for (const char* key : {"requirements", "tank", "corners", "headroom", "meets", "misses"})
        EXPECT_TRUE(range.contains(key)) << key;
    const Json& tank = range["tank"];
    for (const char* key : {"n", "k", "q", "z0_ohm", "lr_h", "cr_f", "lm_h", "fr_hz"})
        EXPECT_TRUE(tank.contains(key)) << key;
    EXPECT_DOUBLE_EQ(tank["n"].get<double>(), kTurns);
    // Worked out here from the same parts as kTank passes as text, about 85.0 kHz. The tight
    // tolerance would show an SI prefix read wrongly or digits lost in the JSON.
    const double frHz = 1 / (2 * std::numbers::pi * std::sqrt(88.3e-6 * 39.7e-9));
    EXPECT_NEAR(tank["fr_hz"].get<double>(), frHz, 1e-9 * frHz);

    const Json& corners = range["corners"];
    ASSERT_EQ(corners.size(), std::size(kCornerNames));
    const double vins[] = {337, 337, 400, 400, 410, 410};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Json& c = corners[i];
        EXPECT_EQ(c["name"], kCornerNames[i]);
        EXPECT_EQ(c["vin_v"].get<double>(), vins[i]);
        // Without --light the light load is a tenth of --pout, so the odd corners carry 30 W.
        EXPECT_EQ(c["p_w"].get<double>(), i % 2 == 0 ? kPout : kPout / 10) << c["name"];
        EXPECT_NEAR(c["m_required"].get<double>(), HalfBridgeGain(vins[i]), 1e-12) << c["name"];
        // Asks for the keys alone, since a value may be null: without a dead time zvs_margin is.
        for (const char* key : {"q", "g", "fs_hz", "fha_fs_hz", "states", "zvs", "zvs_margin", "i_rms_a", "i_off_a",
                                "i_m_peak_a", "v_cr_peak_v", "i_sec_rms_a"})
            EXPECT_TRUE(c.contains(key)) << c["name"] << " " << key;
        // Stops the test here, because reading a null as a double would throw.
        ASSERT_FALSE(c["fs_hz"].is_null()) << c["name"];
        EXPECT_NEAR(c["fs_hz"].get<double>(), c["g"].get<double>() * frHz, 1e-6 * frHz) << c["name"];
        EXPECT_TRUE(c["zvs_margin"].is_null()) << "no dead time given";
    }
    for (const char* key : {"gain", "required", "met"})
        EXPECT_TRUE(range["headroom"].contains(key)) << key;
    // Without --margin the headroom asks for a tenth more than the gain at the lowest input: 1.1 x
    // 1.187 = 1.306.
    EXPECT_NEAR(range["headroom"]["required"].get<double>(), 1.1 * HalfBridgeGain(337), 1e-12);
    EXPECT_EQ(range["meets"], true);
    // A tank with nothing missed gives an empty array, not null, so a reader can loop over it
    // without a special case.
    EXPECT_EQ(range["misses"], Json::array());
}

// 500 V in leaves the light load's M below the exact curve at the top of the range: no operating
// point there, an answer, not an error; fmax 100 kHz is below the full load's fs at 500 V.
TEST(RequirementsCli, AMissedCornerIsNamedAndItsFrequencyIsNull)
{
    const std::vector<std::string> args =
        With(With({"--vin", "337:400:500"}, kOutput), With(kTank, {"--fmax", "100k"}));
    // M at 500 V is 200.04 / 250 = 0.80. RangeJsonOf also checks for status 0 here, so a missed
    // corner must not turn into a failed run.
    const Json range = RangeJsonOf(args);
    const Json& light = range["corners"][5];
    ASSERT_EQ(light["name"], "vin_max_light");
    EXPECT_TRUE(light["fs_hz"].is_null());
    EXPECT_TRUE(light["g"].is_null());
    EXPECT_EQ(range["meets"], false);
    // Exactly two, and the count is asserted before the entries are read by index. They come in
    // corner order: full load at the highest input, then light load.
    ASSERT_EQ(range["misses"].size(), 2u) << range["misses"];
    // rfind from position 0 can match at the very start only, which makes this a test of the
    // prefix.
    EXPECT_EQ(range["misses"][0].get<std::string>().rfind("vin_max_full: fs ", 0), 0u) << range["misses"][0];
    EXPECT_NE(range["misses"][0].get<std::string>().find("above fmax 100 kHz"), std::string::npos);
    EXPECT_EQ(range["misses"][1].get<std::string>().rfind("vin_max_light: no operating point", 0), 0u);

    // The table names the same misses in its verdict, and without an output it is what is printed.
    for (const std::vector<std::string>& table : {With(args, {"--design"}), args}) {
        const ProgramRun run = Plot(table);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        for (const char* name : kCornerNames)
            EXPECT_NE(run.out.find(std::string("\n") + name + " "), std::string::npos) << name;
        EXPECT_NE(run.out.find("misses 2:"), std::string::npos) << run.out;
        // Takes the texts from the JSON run, so table and JSON cannot drift apart in how they word
        // a miss.
        for (const Json& miss : range["misses"])
            EXPECT_NE(run.out.find("  " + miss.get<std::string>() + "\n"), std::string::npos) << miss;
    }
    const ProgramRun meets = Plot(With(kRange, {"--design"}));
    EXPECT_NE(meets.out.find("meets the requirements"), std::string::npos) << meets.out;
}

// With a dead time each corner has a ZVS margin, Vf (700m: an SI prefix) moves every required gain,
// and a margin of 0 asks for M itself at Vin min.
TEST(RequirementsCli, DeadTimeDropAndMarginReachTheAnswers)
{
    const Json range =
        RangeJsonOf(With(kRange, {"--dead-time", "200n", "--coss", "100p", "--vf", "700m", "--margin", "0"}));
    for (const Json& c : range["corners"]) {
        EXPECT_FALSE(c["zvs_margin"].is_null()) << c["name"];
        // The drop adds to the output voltage before the turns ratio applies: at 337 V the gain
        // rises from 1.187 to 16.67 x 12.7 / 168.5 = 1.256.
        EXPECT_NEAR(c["m_required"].get<double>(), HalfBridgeGain(c["vin_v"].get<double>(), 0.7), 1e-12);
    }
    EXPECT_NEAR(range["headroom"]["required"].get<double>(), HalfBridgeGain(337, 0.7), 1e-12);
    // A drop of 0 is accepted, unlike a negative one, and gives the same gain as leaving --vf out.
    EXPECT_NEAR(RangeJsonOf(With(kRange, {"--vf", "0"}))["corners"][0]["m_required"].get<double>(),
                HalfBridgeGain(337), 1e-12);
}

// The table gives the parts as they were typed, with their prefixes, not every digit of a double.
TEST(RequirementsCli, TheTableWritesThePartsAsTyped)
{
    const ProgramRun run = Plot(With(kRange, {"--dead-time", "200n", "--coss", "100p", "--design"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("n 16.67, Lr 88.3 uH, Cr 39.7 nF, Lm 442 uH\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("dead time 200 ns, Coss 100 pF:"), std::string::npos) << run.out;
}

// A file that cannot be opened reads as empty, so the contains and startsWith checks on it fail
// instead of passing unnoticed.
QByteArray ContentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RequirementsCli, ChartAndMapInEachFormat)
{
    QTemporaryDir dir;
    const std::string work = dir.path().toStdString();
    // The three runs pair the formats differently, so chart and map are each written once as PNG,
    // SVG and PDF, two files from one run.
    const ProgramRun first = Plot(With(kRange, {"-o", "chart.png", "--map", "map.svg", "--size", "800x400"}), work);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "");
    const ProgramRun second = Plot(With(kRange, {"-o", "chart.svg", "--map", "map.png", "--zvs"}), work);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const ProgramRun third = Plot(With(kRange, {"-o", "chart.pdf", "--map", "map.pdf"}), work);
    ASSERT_EQ(third.exitCode, 0) << third.err;

    EXPECT_EQ(QImage(dir.filePath("chart.png")).size(), QSize(800, 400));
    // The second run gave no --size, so its map has the default 1000 x 500, while the first run's
    // chart above has the size asked for.
    EXPECT_EQ(QImage(dir.filePath("map.png")).size(), QSize(1000, 500));
    // The map names the corners, the chart its two loads.
    const QByteArray map = ContentOf(dir.filePath("map.svg"));
    // Looking for the names in the SVG's bytes works because its labels are kept as text, not
    // drawn as outlines.
    for (const char* name : kCornerNames)
        EXPECT_TRUE(map.contains(name)) << name;
    const QByteArray chart = ContentOf(dir.filePath("chart.svg"));
    EXPECT_TRUE(chart.contains("full load"));
    EXPECT_TRUE(chart.contains("light load"));
    EXPECT_TRUE(ContentOf(dir.filePath("chart.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(ContentOf(dir.filePath("map.pdf")).startsWith("%PDF"));
}

// The note on options given for nothing, for the requirements' outputs.
TEST(RequirementsCli, UnusedOptionsAreNoted)
{
    // An option that no requested output uses is noted on standard error and the run still
    // succeeds. The note lists, for each such option, the outputs that would use it, in an order
    // that need not be the command line's: --margin is given before --fmax but named after it. The
    // cases with an empty note show that one output using an option is enough to keep it quiet.
    const struct {
        std::vector<std::string> more;
        const char* note;  // empty: none
    } cases[] = {
        {{"--json", "-", "--size", "800x400"}, "nothing here uses --size (for -o, --map)"},
        {{"--json", "-", "--zvs"}, "nothing here uses --zvs (for -o)"},
        {{"--csv", "-", "--margin", "0.2", "--fmax", "200k"},
         "nothing here uses --fmax (for --design, --json, --map), --margin (for --design, --json)"},
        {{"--csv", "-", "--dead-time", "200n", "--coss", "100p"},
         "nothing here uses --dead-time (for --design, --json, --map), --coss (for --design, --json, --map)"},
        {{"--design", "--fmax", "200k", "--margin", "0.2", "--dead-time", "200n", "--coss", "100p"}, ""},
        {{"--json", "-", "--bridge", "half", "--light", "0.2", "--vf", "0.5", "--exact"}, ""},
        {{"--map", "m.svg", "--dpi", "192", "--fmin", "50k"}, ""},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const ProgramRun run = Plot(With(kRange, c.more), dir.path().toStdString());
        ASSERT_EQ(run.exitCode, 0) << c.note << ": " << run.err;
        // An empty note demands an empty standard error, so a needless note fails too.
        EXPECT_EQ(run.err, *c.note ? "rezonix-plot: " + std::string(c.note) + "\n" : std::string());
    }
}

// The simulator's check: the nominal full-load corner as a netlist at the fs the program reports
// gives Vout + Vf out of the ideal rectifier: the output, the diodes' drop below it, is Vout.
TEST(RequirementsCli, NgspiceGivesTheOutputAtTheNominalCorner)
{
    constexpr double kVf = 0.7;
    const Json range = RangeJsonOf(With(kRange, {"--vf", "0.7"}));
    // Place 2 is the nominal input at full load; the name is asserted next so that a changed order
    // cannot lead to simulating another corner.
    const Json& corner = range["corners"][2];
    ASSERT_EQ(corner["name"], "vin_nom_full");
    const Json& tank = range["tank"];
    const double fs = corner["fs_hz"].get<double>();
    // The model works with frequency relative to fr, so fs is divided by the fr from the same JSON
    // and not by one worked out anew.
    const double g = fs / tank["fr_hz"].get<double>();
    const double k = tank["k"].get<double>();
    const double Q = corner["q"].get<double>();
    // The netlist needs the whole solved point, which the JSON does not hand over, so it is solved
    // again from the reported g, k and Q. The gain check below then proves that these numbers
    // belong to the corner before anything is simulated.
    const std::optional<ExactPoint> point = ExactGainAt(g, k, Q);
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->gain, corner["m_required"].get<double>(), 1e-9);

    // R' = (Vout + Vf)/Io: the load that Q is of.
    const double rload = (kVout + kVf) / (kPout / kVout);
    // 400 is the nominal input from kRange. With Io = 300 / 12 = 25 A the load is 12.7 / 25 =
    // 0.508 ohm, not the 0.48 ohm of 12 V alone: the simulated rectifier has no drop of its own,
    // so the load must take the drop's share.
    const NetlistCircuit circuit{400, Bridge::Half, tank["lr_h"].get<double>(), tank["cr_f"].get<double>(),
                                 tank["lm_h"].get<double>(), kTurns, rload};
    const SpiceRun run = RunNgspice(ExactNetlist(circuit, *point), "range-nominal");
    // 127 is the shell's status for a command that is not found. The test is skipped then, but the
    // model checks above have already run.
    if (run.status == 127)
        GTEST_SKIP() << "ngspice cannot run here (scripts/install-deps.sh installs it)";
    ASSERT_EQ(run.status, 0) << run.output;
    const std::optional<double> vo = Measured(run.output, "vo_avg");
    ASSERT_TRUE(vo) << run.output;
    // Allows 12 mV around 12.7 V, far less than the 0.7 V drop, so a netlist that left the drop
    // out would not pass.
    EXPECT_NEAR(*vo, kVout + kVf, 1e-3 * kVout);
}

}  // namespace
