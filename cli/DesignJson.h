#pragma once

#include <string>

#include "cli/DesignReport.h"

// The design answers as one JSON document: numbers as the shortest text that
// reads back as the same double, null where a value does not exist, and a
// frequency in hertz beside every g, null when the resonant frequency is not known.
std::string DesignJson(const DesignReport& report);
