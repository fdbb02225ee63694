/*
 * Formats a response sweep as plain text and delivers finished output to standard output or a
 * file, reporting a failure as text.
 */
#include "cli/PlotOutputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/text/NumberFormat.h"
#include "platform/files/WholeFileWriter.h"

using platform::FormatExact;

// One "name value" pair a line. The peak lines are printed even when peak_found is 0, so a reader
// checks that first.
std::string SweepSummary(double k, double Q, const ResponseSweep& sweep)
{
    std::string out;
    out += "ratio " + FormatExact(k) + "\n";
    out += "quality " + FormatExact(Q) + "\n";
    out += std::string("peak_found ") + (sweep.bPeakFound ? "1" : "0") + "\n";
    out += "peak_freq " + FormatExact(sweep.dPeakFreq) + "\n";
    out += "peak_response " + FormatExact(sweep.dPeakResponse) + "\n";
    out += "units " + std::to_string(sweep.nUnits) + "\n";
    return out;
}

bool WriteOutput(const std::string& path, const std::string& contents, std::string& error)
{
    if (path == "-") {
        // Cleared so that an older error isn't given as the reason; if it is still 0 after a
        // failure, the message has none.
        errno = 0;
        // The flush brings out errors that buffering would otherwise hide until after success was
        // returned.
        if (std::fwrite(contents.data(), 1, contents.size(), stdout) != contents.size() || std::fflush(stdout) != 0) {
            error = std::string("cannot write to standard output") + (errno ? ": " + std::string(std::strerror(errno)) : "");
            return false;
        }
        return true;
    }
    if (const platform::WriteFailure failure = platform::WriteFileWhole(path, contents)) {
        error = platform::WriteFailureText(path, failure);
        return false;
    }
    return true;
}
