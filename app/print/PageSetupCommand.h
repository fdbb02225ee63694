#pragma once

#include <functional>

class CPrinterSettings;
class QPageSetupDialog;
class QWidget;

// Page setup: the system's dialog opened with the current printer's
// unprintable margins as both the minimum and the initial margins. The dialog
// works on a copy of the settings and nothing chosen there is taken back.
// No printer, or one whose resolution cannot be read: nothing happens.
class PageSetupCommand {
public:
    // Shows the prepared dialog; tests look at it instead.
    using ShowDialog = std::function<void(QPageSetupDialog&)>;

    static void Run(CPrinterSettings& settings, QWidget* owner);
    static void Run(CPrinterSettings& settings, QWidget* owner, const ShowDialog& show);
};
