#pragma once

class CPrinterSettings;
class PrintDialogs;
class QWidget;

// Print Setup: the Print dialog in its setup form, over a copy of the
// application's printer settings; OK makes the choice the application's.
class PrintSetupCommand {
public:
    // False on Cancel.
    static bool Run(CPrinterSettings& settings, PrintDialogs& dialogs, QWidget* owner);
};
