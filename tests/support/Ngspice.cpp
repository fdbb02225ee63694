/*
 * Hands a netlist to the ngspice program through a temporary file, gathers all it prints, and
 * picks single measurements out of that text by name.
 */
#include "support/Ngspice.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

SpiceRun RunNgspice(const std::string& netlist, const std::string& name)
{
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("rezonix-exact-" + std::to_string(getpid()) + "-" + name + ".cir");
    // The unnamed stream closes at the end of this statement, so the netlist is on disk before
    // ngspice opens it.
    std::ofstream(file) << netlist;
    SpiceRun run;
    const std::string command = "ngspice -b '" + file.string() + "' 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.output.append(buffer, n);
        const int status = pclose(pipe);
        // -1 also stands for a shell ended by a signal.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::remove(file);
    return run;
}

std::optional<double> Measured(const std::string& output, const std::string& name)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // The added space keeps "gain" from matching a line that starts with "gain2".
        if (line.rfind(name + ' ', 0) != 0)
            continue;
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            return std::strtod(line.c_str() + equals + 1, nullptr);
    }
    return std::nullopt;
}
