#pragma once

#include "params/ParameterFile.h"

class QWidget;

// Shows the one message a failed save deserves: "Vexel", stop icon, the file
// error text with the full path. Does nothing for Saved and Skipped.
void ReportParameterSaveFailure(const ParameterSaveResult& result, QWidget* parent = nullptr);
