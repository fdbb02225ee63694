#include "app/print/PrintSetupCommand.h"

#include <QPrinter>

#include "app/print/CPrinterSettings.h"
#include "app/print/PrintDialogs.h"

bool PrintSetupCommand::Run(CPrinterSettings& settings, PrintDialogs& dialogs, QWidget* owner)
{
    // A cancelled dialog must leave the current settings as they were.
    const QPrinter* current = settings.GetPrinterDeviceDefaults();
    std::unique_ptr<QPrinter> printer = current ? CPrinterSettings::Copy(*current) : nullptr;
    // No printer, or its queue has gone: the dialog starts on the default one.
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!dialogs.ExecPrintSetupDialog(*printer, owner))
        return false;
    settings.Replace(*printer);
    return true;
}
