#pragma once

#include <memory>

#include <QString>

class QPrinter;

// The application's printer settings, shared by print, preview, print setup
// and page setup. Empty until first needed; then the system's default CUPS
// printer. The Print and Print Setup dialogs replace them with what was chosen,
// whole: the queue, its page layout, copies, colour, duplex, page order, paper
// source and every CUPS option (pages per sheet, job hold, the queue's own
// options).
class CPrinterSettings {
public:
    CPrinterSettings();
    ~CPrinterSettings();
    CPrinterSettings(const CPrinterSettings&) = delete;
    CPrinterSettings& operator=(const CPrinterSettings&) = delete;

    // True while CUPS offers at least one printer.
    static bool AnyPrinterInstalled();
    // True when name is a printer CUPS offers.
    static bool PrinterInstalled(const QString& name);

    // The settings, choosing the default printer first if there are none yet;
    // nullptr when there is no printer at all.
    QPrinter* GetPrinterDeviceDefaults();
    bool HasSettings() const { return m_printer != nullptr; }

    // Takes over the printer and settings someone chose. Printing to a file and
    // the pages of one job (range, odd or even pages) are the job's business,
    // never kept.
    void Replace(const QPrinter& chosen);

    // A separate printer with the same settings, for a job or a dialog whose
    // choices must not leak back; nullptr when the source's queue is gone,
    // since QPrinter would quietly put another queue in its place.
    static std::unique_ptr<QPrinter> Copy(const QPrinter& source);
    // A printer for the named CUPS queue; nullptr when CUPS does not offer it.
    static std::unique_ptr<QPrinter> CreateNamedPrinter(const QString& name);

    // The CUPS options a printer carries, as name, value, name, value...
    static QStringList CupsOptions(const QPrinter& printer);
    static void SetCupsOptions(QPrinter& printer, const QStringList& options);

private:
    std::unique_ptr<QPrinter> m_printer;
};
