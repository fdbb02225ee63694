/*
 * Checks how the command line is read, partly by calling the number parsers and the option table
 * directly and partly by running the program. The runs look at exit status, standard output and
 * standard error together: 2 with one line for a usage error, 1 when memory runs out, 0 with at
 * most a note for options that no output uses. Tests that write files do so in a temporary
 * directory, and the refusal test compares its listing before and after the runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/PlotOptionTable.h"
#include "cli/SiValue.h"
#include "support/RunProgram.h"

namespace {

ProgramRun Plot(const std::vector<std::string>& args)
{
    return RunProgram(REZONIX_PLOT, args);
}

// Gives the option a different text each time, "1.1", "1.2" and so on up to "1.64" for 64 times.
std::vector<std::string> Repeated(const std::string& option, int times)
{
    std::vector<std::string> args;
    for (int i = 1; i <= times; ++i) {
        args.push_back(option);
        args.push_back("1." + std::to_string(i));
    }
    return args;
}

std::string ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Gains and component values share one grammar; a parameter text has its own
// (the window's), tested with the chart's reading of it.
TEST(PlotOptions, NumbersFollowOneGrammar)
{
    // Products such as 53 * 1e-6 are written out because the results are compared exactly, and a
    // literal 53e-6 could differ in the last bit. The suffix is case-sensitive: m is 1e-3, M is
    // 1e6 and K is refused. 1e305M is refused because the scaled value overflows, though 1e305
    // alone would fit.
    const struct {
        std::string text;
        std::optional<double> gain;  // as --gain reads it
        std::optional<double> si;    // as --fr, --lr ... read it
    } cases[] = {
        {"1.2", 1.2, 1.2},
        {"1,2", 1.2, 1.2},
        {".5", 0.5, 0.5},
        {"5.", 5.0, 5.0},
        {"2e-3", 2e-3, 2e-3},
        {"2,5E3", 2500.0, 2500.0},
        {"53u", std::nullopt, 53 * 1e-6},
        {"66n", std::nullopt, 66 * 1e-9},
        {"1,2M", std::nullopt, 1.2 * 1e6},
        {"85k", std::nullopt, 85 * 1e3},
        {"4.7p", std::nullopt, 4.7 * 1e-12},
        {"2m", std::nullopt, 2 * 1e-3},
        {"5x", std::nullopt, std::nullopt},
        {"1.2x", std::nullopt, std::nullopt},
        {"1,2,3", std::nullopt, std::nullopt},
        {"1.000,5", std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt},
        {"5 ", std::nullopt, std::nullopt},
        {"+5", std::nullopt, std::nullopt},
        {"-5", std::nullopt, std::nullopt},
        {"0", std::nullopt, std::nullopt},
        {"0k", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"k", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"1K", std::nullopt, std::nullopt},
        {"1kk", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"1e305M", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParsePositiveNumber(c.text), c.gain) << '"' << c.text << '"';
        EXPECT_EQ(ParseSiValue(c.text), c.si) << '"' << c.text << '"';
    }
    const ProgramRun comma = Plot({"--json", "-", "--gain", "1,2", "--fr", "85,5k"});
    ASSERT_EQ(comma.exitCode, 0) << comma.err;
    // The whole documents are compared, so the comma must not show up in any text of the output
    // either.
    EXPECT_EQ(comma.out, Plot({"--json", "-", "--gain", "1.2", "--fr", "85.5k"}).out);
}

// Every refusal is one line, status 2, and touches no output: the files that
// were there keep their bytes and no new one appears.
TEST(PlotOptions, UsageErrorsWriteNothing)
{
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(name).toStdString(); };
    // Lets "sub/../new.csv" pass through a directory that exists.
    QDir(dir.path()).mkdir("sub");
    QFile target(dir.filePath("target.json"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly) && target.write("{}\n") == 3);
    // Closed before any run, so the bytes are on file when the program looks at it.
    target.close();
    // The file now has two more names, a symbolic link here and a hard link next. Comparing path
    // texts would miss both.
    ASSERT_TRUE(QFile::link(dir.filePath("target.json"), dir.filePath("link.csv")));
    ASSERT_EQ(::link(at("target.json").c_str(), at("hard.csv").c_str()), 0);
    // Taken once the set-up is complete, so any later difference comes from the runs.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // new.csv does not exist yet, so its two spellings have to be matched by path and not by an
    // existing file. The Repeated rows go one past each limit: 65 curves and 33 gains. -o and
    // --output count as one option.
    const struct {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--json", at("same.png"), "-o", at("same.png")}, "both write"},
        {{"--csv", at("new.csv"), "--json", at("sub/../new.csv")}, "are the same file"},
        {{"--csv", at("link.csv"), "--json", at("target.json")}, "are the same file"},
        {{"--csv", at("hard.csv"), "--json", at("target.json")}, "are the same file"},
        {{"--json", "-", "--csv", "-"}, "standard output"},
        {{"--design", "--json", "-"}, "standard output"},
        {{"--summary", "--csv", "-"}, "standard output"},
        {{"--fr", "85k", "--fr", "90k", "--json", at("a.json")}, "--fr may be given only once"},
        {{"--json", at("a.json"), "--json", at("b.json")}, "--json may be given only once"},
        {{"-o", at("a.png"), "--output", at("b.png")}, "--output may be given only once"},
        {{"--size", "10x10", "--size", "20x20"}, "--size may be given only once"},
        {Repeated("--quality", kMaxFamilyCurves + 1), "--quality may be given at most 64 times"},
        {Repeated("--ratio", kMaxFamilyCurves + 1), "--ratio may be given at most 64 times"},
        {Repeated("--gain", kMaxGains + 1), "--gain may be given at most 32 times"},
        // An empty file name, rather than a failed write ("Is a directory") after the other outputs.
        {{"--at", "0.8", "--netlist", ""}, "an empty file name for --netlist"},
        {{"--csv", ""}, "an empty file name for --csv"},
        {{"--json", ""}, "an empty file name for --json"},
        {{"-o", ""}, "an empty file name for -o"},
        {{"--params", ""}, "an empty file name for --params"},
        {{"--at", "0.8", "--netlist", "-"}, "--netlist writes a file"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Plot(c.args);
        SCOPED_TRACE(c.mentions);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Standard output redirected into the file another output names.
    const ProgramRun redirected = RunProgram(
        "bash", {"-c", "exec \"$@\" >> \"$0\"", at("target.json"), REZONIX_PLOT, "--summary", "--csv", at("hard.csv")});
    // In bash -c the first argument after the script is $0, here target.json, and the rest are
    // "$@", the program with its options. Standard output thus goes to target.json while --csv
    // names hard.csv, the same file. Appending with >> keeps the shell itself from emptying it.
    EXPECT_EQ(redirected.exitCode, 2) << redirected.err;
    EXPECT_NE(redirected.err.find("which is standard output too"), std::string::npos) << redirected.err;

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Reading the bytes catches a file that was emptied or rewritten under an unchanged name.
    EXPECT_EQ(ReadFile(dir.filePath("target.json")), "{}\n");
}

// The largest family and the most gains are answered; a device takes any
// number of outputs.
TEST(PlotOptions, LimitsThemselvesAreAccepted)
{
    std::vector<std::string> args = Repeated("--quality", kMaxFamilyCurves);
    const std::vector<std::string> gains = Repeated("--gain", kMaxGains);
    args.insert(args.end(), gains.begin(), gains.end());
    args.insert(args.end(), {"--json", "-", "--csv", "/dev/null"});
    const ProgramRun run = Plot(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // 1.64 is the 64th quality, so finding it shows that the family was not cut short.
    EXPECT_NE(run.out.find("\"quality_text\": \"1.64\""), std::string::npos);
    // Two outputs may share a device, while two names of one regular file are refused.
    EXPECT_EQ(Plot({"--csv", "/dev/null", "--json", "/dev/null"}).exitCode, 0);
}

// Options for outputs none of which was asked for change nothing: one line
// says so, and the run goes on.
TEST(PlotOptions, OptionsNoOutputUsesAreNamed)
{
    QTemporaryDir dir;
    const std::string csv = dir.filePath("sweep.csv").toStdString();
    // The third case gives --fr first but expects it last in the note, so the names do not follow
    // the order of the command line.
    const struct {
        std::vector<std::string> args;
        std::string note;  // empty: none
    } cases[] = {
        {{"--gain", "1.2"}, "nothing here uses --gain (for -o, --design, --json)"},
        {{"--zvs", "--fr", "85k", "--json", "-"}, "nothing here uses --zvs (for -o)"},
        {{"--fr", "85k", "--size", "10x10", "--dpi", "192", "--csv", csv},
         "nothing here uses --size (for -o), --dpi (for -o), --fr (for -o, --design, --json)"},
        {{"--gain", "1.2", "--fr", "85k", "--design"}, ""},
        {{"--lr", "53u", "--cr", "66n", "--summary"}, ""},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Plot(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The whole of standard error is compared, so nothing may stand beside the note, and an
        // empty note means silence.
        EXPECT_EQ(run.err, c.note.empty() ? "" : "rezonix-plot: " + c.note + "\n");
    }
}

// --help is the option table: every row, under each of its names.
TEST(PlotOptions, HelpListsEveryOptionOfTheTable)
{
    const ProgramRun run = Plot({"--help"});
    ASSERT_EQ(run.exitCode, 0);
    for (const PlotOptionRow& row : PlotOptionRows()) {
        // An alias may be null and is then left out; the row for -o reads "-o, " and then its long
        // name. The value's name is optional in the same way.
        std::string shown = std::string(row.alias ? std::string(row.alias) + ", " : "") + row.name;
        if (row.valueName)
            shown += std::string(" ") + row.valueName;
        const std::string help = row.help;
        // The space after the text keeps a name from matching as the mere beginning of a longer
        // one.
        EXPECT_NE(run.out.find(shown + " "), std::string::npos) << shown;
        // Only the first line of the help is looked for, as further lines may be laid out
        // differently. Without a line break find gives npos, and substr then takes the whole text.
        EXPECT_NE(run.out.find(help.substr(0, help.find('\n')) + "\n"), std::string::npos) << help;
    }
}

// Memory runs out, at any size of input: one line and status 1, never an
// abort. The limit still lets the program start (--version runs under it).
TEST(PlotOptions, NoMemoryIsOneLine)
{
#ifdef REZONIX_SANITIZED
    GTEST_SKIP() << "the sanitisers' shadow memory cannot start under a limit";
#endif
    // 10 << 20 is 10485760 bytes, or 10 MiB, of address space.
    const std::string limit = "--as=" + std::to_string(10 << 20);
    std::vector<std::string> family;
    // Each quality is a valid number of just over 20000 characters, so the 64 of them bring about
    // 1.28 MB of text into the process.
    for (int i = 1; i <= kMaxFamilyCurves; ++i)
        family.insert(family.end(), {"--quality", "0." + std::to_string(i) + std::string(20000, '5')});
    // Shows first that the program starts under the limit; otherwise the failures below could come
    // from loading it.
    ASSERT_EQ(RunProgram("prlimit", {limit, "--", REZONIX_PLOT, "--version"}).exitCode, 0);
    const std::vector<std::string> outputs[] = {{"--json", "-"}, {"--design"}, {"--csv", "-"}};
    for (const std::vector<std::string>& output : outputs) {
        // The "--" ends prlimit's own options, so those that follow go to the program.
        std::vector<std::string> args{limit, "--", REZONIX_PLOT};
        args.insert(args.end(), family.begin(), family.end());
        args.insert(args.end(), output.begin(), output.end());
        const ProgramRun run = RunProgram("prlimit", args);
        EXPECT_EQ(run.exitCode, 1) << output[0] << ": " << run.err;
        EXPECT_EQ(run.err, "rezonix-plot: not enough memory\n") << output[0];
        // No part of a document may be printed before memory runs out.
        EXPECT_EQ(run.out, "") << output[0];
    }
}

}  // namespace

namespace {

// --netlist never writes to standard output, which --at's answers take: --help offers none.
TEST(PlotOptions, HelpOffersTheNetlistNoStandardOutput)
{
    const std::string help = Plot({"--help"}).out;
    // The search runs from the first mention of --netlist to the end of the help, so an option
    // listed after it that offers '-' in these words would fail this too.
    EXPECT_EQ(help.find("'-' is standard output", help.find("--netlist")), std::string::npos) << help;
}

// The note on unused options follows what the run does: --fr turns --at's hertz into g.
TEST(PlotOptions, OptionsTheRunUsesAreNotNamedUnused)
{
    // 60k with --fr 100k is g 0.6, so --fr is in use there. In the last case only --vin is named,
    // because --summary makes use of the component values.
    const struct {
        std::vector<std::string> args;
        std::string note;  // empty: none
    } cases[] = {
        {{"--at", "60k", "--fr", "100k"}, ""},
        {{"--at", "0.6", "--gain", "1.2"}, "nothing here uses --gain (for -o, --design, --json)"},
        {{"--summary", "--vin", "400", "--lr", "53u", "--cr", "66n", "--rac", "9"},
         "nothing here uses --vin (for --at, --netlist)"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Plot(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, c.note.empty() ? "" : "rezonix-plot: " + c.note + "\n");
    }
}

}  // namespace
