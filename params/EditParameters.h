#pragma once

#include <string>

class CParametrs;

// The dialog half of the Parameters command: copies the texts into the dialog,
// shows it, and copies them back on OK only. Returns true on OK; the caller
// then redraws the chart and invalidates its window.
bool EditParameters(CParametrs& dlg, std::string& ratio, std::string& quality);
