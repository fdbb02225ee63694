#include "cli/PlotOutputs.h"

#include <cstdio>

#include <QSaveFile>

#include "platform/NumberFormat.h"

using platform::FormatExact;

std::string SweepCsv(const ResponseSweep& sweep)
{
    std::string out = "g,h\n";
    out.reserve(sweep.samples.size() * 44);
    for (const ResponseSample& s : sweep.samples) {
        out += FormatExact(s.g);
        out += ',';
        out += FormatExact(s.h);
        out += '\n';
    }
    return out;
}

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

bool WriteWholeFile(const std::string& path, const std::string& contents, std::string& error)
{
    if (path == "-") {
        if (std::fwrite(contents.data(), 1, contents.size(), stdout) != contents.size() || std::fflush(stdout) != 0) {
            error = "cannot write to standard output";
            return false;
        }
        return true;
    }
    // QSaveFile writes beside the target and renames only after a complete write.
    QSaveFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::WriteOnly)) {
        error = "cannot write " + path + ": " + file.errorString().toStdString();
        return false;
    }
    if (file.write(contents.data(), static_cast<qint64>(contents.size())) != static_cast<qint64>(contents.size())
        || !file.commit()) {
        error = "cannot write " + path + ": " + file.errorString().toStdString();
        file.cancelWriting();
        return false;
    }
    return true;
}
