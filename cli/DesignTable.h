#pragma once

#include <string>

#include "cli/DesignReport.h"

// The design answers as a short aligned table for a person to read.
std::string DesignTable(const DesignReport& report);
