/*
 * Pins down how command-line arguments become a shell command, flags and names, which commands run
 * without a window, and when a display counts as missing. The parsing rules live in one table of
 * named rows, each run as a test of its own; the other two tests loop over small tables. Nothing
 * here starts the application or reads the real environment: arguments and variable values are
 * passed in as plain strings.
 */
#include <gtest/gtest.h>

#include "app/CommandLineInfo.h"
#include "app/DisplayEnvironment.h"

namespace {

// The defaults let a row state only what differs from a plain start. GoogleTest uses name as part
// of the test's name, so it must be unique and made of letters, digits and underscores.
struct CommandLineCase {
    const char* name;
    QStringList args;
    CommandLineInfo::ShellCommand command;
    bool embedded = false;
    bool automated = false;
    QString fileName = {};
    QString printer = {};
    QString driver = {};
    QString port = {};
};

class CommandLineInfoTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineInfoTest, ParsesLeftToRight)
{
    // The list has no program name in front: in {"a.rzx"} the first element is already the file.
    const CommandLineCase& c = GetParam();
    const CommandLineInfo info = CommandLineInfo::Parse(c.args);
    // Every field is compared in every row, so a switch that also sets something it should not is
    // noticed.
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
    EXPECT_EQ(info.m_bRunAutomated, c.automated);
    EXPECT_EQ(info.m_strFileName, c.fileName);
    EXPECT_EQ(info.m_strPrinterName, c.printer);
    EXPECT_EQ(info.m_strDriverName, c.driver);
    EXPECT_EQ(info.m_strPortName, c.port);
}

using CLI = CommandLineInfo;

// Read together, the rows give the rules. A bare argument turns FileNew into FileOpen but leaves
// FilePrint alone, so {"/p", "a.rzx"} and {"a.rzx", "-p"} end the same. After "pt" the bare
// arguments fill file, printer, driver and port in turn, and a fifth is dropped. "p", "pt" and
// "dde" must be lower case, while the registration switches match in any case. An unknown switch
// takes no value: in "-style SOMEFILE" the second word is the file.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineInfoTest,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, CLI::FileNew},
        CommandLineCase{"FileAlone", {"a.rzx"}, CLI::FileOpen, false, false, "a.rzx"},
        CommandLineCase{"SecondFileIgnored", {"a.rzx", "b.rzx"}, CLI::FileOpen, false, false, "a.rzx"},
        CommandLineCase{"Print", {"/p", "a.rzx"}, CLI::FilePrint, false, false, "a.rzx"},
        CommandLineCase{"PrintAfterFile", {"a.rzx", "-p"}, CLI::FilePrint, false, false, "a.rzx"},
        CommandLineCase{"PrintWithoutFile", {"/p"}, CLI::FilePrint},
        CommandLineCase{"PrintIsCaseSensitive", {"/P", "a.rzx"}, CLI::FileOpen, false, false, "a.rzx"},
        CommandLineCase{"PrintTo", {"/pt", "a.rzx", "PDF", "drv", "port"}, CLI::FilePrintTo, false, false,
                        "a.rzx", "PDF", "drv", "port"},
        CommandLineCase{"PrintToExtraIgnored", {"/pt", "a", "p", "d", "o", "x"}, CLI::FilePrintTo, false, false,
                        "a", "p", "d", "o"},
        CommandLineCase{"PrintToIsCaseSensitive", {"/PT", "a", "p"}, CLI::FileOpen, false, false, "a"},
        CommandLineCase{"Register", {"/Register"}, CLI::AppRegister},
        CommandLineCase{"RegserverAnyCase", {"-REGSERVER"}, CLI::AppRegister},
        CommandLineCase{"Unregister", {"/unregister"}, CLI::AppUnregister},
        CommandLineCase{"UnregserverEmbedded", {"/Unregserver", "/Embedding"}, CLI::AppUnregister, true},
        CommandLineCase{"LastShellCommandWins", {"/Unregister", "/Register"}, CLI::AppRegister},
        CommandLineCase{"Embedding", {"-embedding"}, CLI::FileNew, true},
        CommandLineCase{"Automation", {"/Automation"}, CLI::FileNew, false, true},
        CommandLineCase{"Dde", {"/dde"}, CLI::FileDDE},
        CommandLineCase{"DdeIsCaseSensitive", {"/DDE"}, CLI::FileNew},
        CommandLineCase{"OtherSwitchIgnored", {"/x", "--verbose", "a"}, CLI::FileOpen, false, false, "a"},
        CommandLineCase{"BareSlashIgnored", {"/"}, CLI::FileNew},
        CommandLineCase{"QtOptionsAreOrdinarySwitches", {"-reverse", "-style", "SOMEFILE", "-platform"}, CLI::FileOpen,
                        false, false, "SOMEFILE"},
        CommandLineCase{"AbsolutePathIsAFile", {"/p", "/tmp/a.rzx"}, CLI::FilePrint, false, false, "/tmp/a.rzx"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

TEST(CommandLineInfoTest, OnlyRegistrationAndPrintingShowNoWindow)
{
    // The extra "a" is a file name, which must not turn a registration or print run into one with
    // a window.
    for (const char* arg : {"/Register", "/Unregister", "-p", "-pt"})
        EXPECT_TRUE(CommandLineInfo::Parse({arg, "a"}).ShowsNoWindow()) << arg;
    for (const char* arg : {"-dde", "-Embedding", "-x"})
        EXPECT_FALSE(CommandLineInfo::Parse({arg, "a"}).ShowsNoWindow()) << arg;
    EXPECT_FALSE(CommandLineInfo::Parse({}).ShowsNoWindow());
}

TEST(DisplayEnvironmentTest, MissingWhenEveryPlatformQtWouldTryNeedsAServerThatIsNotNamed)
{
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool missing;
    };
    // The platform value is a list split at ';', with options after ':'. One entry that needs no
    // server is enough: "wayland;offscreen" is not missing, while "wayland-egl;xcb" is when
    // neither display is named.
    const Case cases[] = {
        {"", "", "", true},
        {"", ":0", "", false},
        {"", "", "wayland-0", false},
        {"xcb", "", "", true},
        {"xcb:nograb", "", "", true},
        {"wayland-egl;xcb", "", "", true},
        {"wayland;xcb", ":1", "", false},
        {"offscreen", "", "", false},
        {"vnc:size=800x600", "", "", false},
        {"wayland;offscreen", "", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayIsMissing(c.platform, c.display, c.wayland), c.missing)
            << "QT_QPA_PLATFORM=" << c.platform << " DISPLAY=" << c.display << " WAYLAND_DISPLAY=" << c.wayland;
}

}  // namespace
