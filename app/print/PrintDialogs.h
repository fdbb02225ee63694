#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The dialogs and messages a print job shows, so that tests can answer them.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;

    // The Print dialog over printer, whose page range it may set; false on Cancel.
    // A print to a file leaves the file it chose, its overwrite question asked.
    virtual bool ExecPrintDialog(QPrinter& printer, QWidget* owner);
    // Print Setup, "Print Setup" with OK and Cancel: printer choice and settings
    // only, no page range and no file; false on Cancel.
    virtual bool ExecPrintSetupDialog(QPrinter& printer, QWidget* owner);
    // The file a print to file goes to, when the Print dialog left none; empty on Cancel.
    virtual QString AskOutputFile(const QString& suggested, QWidget* owner);
    // An OK box with the application's caption.
    virtual void ShowMessage(const QString& text, QWidget* owner);
};
