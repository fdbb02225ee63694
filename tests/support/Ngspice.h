#pragma once

#include <optional>
#include <string>

// ngspice as the tests' outside check of the exact model: a netlist run in batch mode, and the
// measurements it prints.

struct SpiceRun {
    int status = -1;  // the shell's: 127 when ngspice is not there
    std::string output;
};

// Runs netlist through ngspice -b from a file in the tests' temporary folder, named after name.
SpiceRun RunNgspice(const std::string& netlist, const std::string& name);

// "name   =  1.234567e+00 ..." as ngspice prints a measurement.
std::optional<double> Measured(const std::string& output, const std::string& name);
