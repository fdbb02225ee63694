/*
 * Writes small parameter files byte by byte, runs the program in the folder that holds each, and
 * compares the exit status and the start of what it prints.
 */
#include <gtest/gtest.h>

#include <string>

#include <QFile>
#include <QTemporaryDir>

#include "support/RunProgram.h"

namespace {

// rezonix-plot --params FILE --summary, run in a folder holding FILE with the given bytes.
struct ParamsCase {
    const char* name;
    const char* bytes;  // nullptr: no file at all
    // Given apart because the bytes may hold a zero: "\x00" is one byte long, but strlen would say
    // 0.
    std::size_t size;
    int exitCode;
    std::string firstLines;  // of standard output, or the message on standard error
};

TEST(RezonixPlotParams, ReadsTheTextsOrNamesTheFaultyFile)
{
    // A length byte precedes each text, quality first and then ratio: 4, "0,25", 1, "1" makes 7
    // bytes. A length of 10 with five bytes after it is cut short. The literals are split so that
    // a hex escape does not swallow the digits behind it.
    const ParamsCase cases[] = {
        {"whole file", "\x04" "0,25" "\x01" "1", 7, 0, "ratio 1\nquality 0.25\n"},
        {"extra bytes", "\x03" "0.4" "\x01" "5xyz", 9, 0, "ratio 5\nquality 0.40000000000000002\n"},
        {"cut short", "\x0A" "12345", 6, 1, "rezonix-plot: parameters.ini is not a whole parameter file\n"},
        {"second missing", "\x00", 1, 1, "rezonix-plot: parameters.ini is not a whole parameter file\n"},
        {"no file", nullptr, 0, 1, "rezonix-plot: cannot read parameters.ini: No such file or directory\n"},
    };
    for (const ParamsCase& c : cases) {
        QTemporaryDir dir;
        // The file closes at the end of this block, which flushes it before the program reads it.
        if (c.bytes) {
            QFile file(dir.filePath("parameters.ini"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes, static_cast<qint64>(c.size));
        }
        const ProgramRun run =
            RunProgram(REZONIX_PLOT, {"--params", "parameters.ini", "--summary"}, dir.path().toStdString());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << run.err;
        const std::string& shown = c.exitCode == 0 ? run.out : run.err;
        EXPECT_EQ(shown.substr(0, c.firstLines.size()), c.firstLines) << c.name;
    }
}

}  // namespace
