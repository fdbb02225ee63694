/*
 * Holds the application's printer settings in one QPrinter and hands out independent copies.
 * GetPrinterDeviceDefaults creates that printer on first need, and Replace exchanges it for a
 * chosen one. QPrinter cannot be copied, so both Replace and Copy go through CopySettings, which
 * transfers the settings one by one and reports failure when the queue was not accepted. CUPS
 * options travel beside them as a flat list, read and written through QtPrintInternals.
 */
#include "app/print/CPrinterSettings.h"

#include <algorithm>

#include <QPrinter>
#include <QPrinterInfo>

#include "app/print/QtPrintInternals.h"

namespace {

// Qt cannot read a CUPS queue's own resolution, so every printer gets the
// same fine grid of dots; the picture is stretched onto it either way.
constexpr QPrinter::PrinterMode kPrinterMode = QPrinter::HighResolution;

// Options that pick the pages of one job: they go with the job, like its range.
const char* const kJobPageOptions[] = {"page-ranges", "page-set"};

QStringList WithoutJobPageOptions(const QStringList& options)
{
    QStringList kept;
    // Names stand at even positions with their values right after, hence the step of two. From
    // page-set, odd, sides, one-sided the last two are kept. A final name with no value is
    // dropped.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        const bool jobPages = std::any_of(std::begin(kJobPageOptions), std::end(kJobPageOptions),
                                          [&](const char* name) { return options[i] == QLatin1String(name); });
        if (!jobPages)
            kept << options[i] << options[i + 1];
    }
    return kept;
}

// The queue first: choosing it resets what depends on the device.
bool CopySettings(const QPrinter& from, QPrinter& to)
{
    if (from.outputFormat() == QPrinter::NativeFormat && !from.printerName().isEmpty()) {
        to.setPrinterName(from.printerName());
        // Reading the name back is how a refused queue is noticed; stopping here keeps its
        // settings from landing on another printer.
        if (to.printerName() != from.printerName())
            return false;
    }
    to.setOutputFormat(from.outputFormat());
    to.setOutputFileName(from.outputFileName());
    to.setResolution(from.resolution());
    to.setPageLayout(from.pageLayout());
    to.setCopyCount(from.copyCount());
    to.setCollateCopies(from.collateCopies());
    to.setColorMode(from.colorMode());
    to.setDuplex(from.duplex());
    to.setPageOrder(from.pageOrder());
    to.setPaperSource(from.paperSource());
    to.setFontEmbeddingEnabled(from.fontEmbeddingEnabled());
    if (from.outputFormat() == QPrinter::NativeFormat)
        CPrinterSettings::SetCupsOptions(to, CPrinterSettings::CupsOptions(from));
    return true;
}

}  // namespace

CPrinterSettings::CPrinterSettings() = default;
CPrinterSettings::~CPrinterSettings() = default;

bool CPrinterSettings::AnyPrinterInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool CPrinterSettings::PrinterInstalled(const QString& name)
{
    return !name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name);
}

QPrinter* CPrinterSettings::GetPrinterDeviceDefaults()
{
    // Existing settings are returned without asking whether their queue is still there; Copy finds
    // that out.
    if (m_printer)
        return m_printer.get();
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty())
        return nullptr;
    QString name = QPrinterInfo::defaultPrinterName();
    // The system may have no default, or name one that is not in the list; the first printer
    // listed then stands in.
    if (!names.contains(name))
        name = names.front();
    m_printer = std::make_unique<QPrinter>(kPrinterMode);
    m_printer->setPrinterName(name);
    return m_printer.get();
}

void CPrinterSettings::Replace(const QPrinter& chosen)
{
    if (chosen.outputFormat() != QPrinter::NativeFormat || chosen.printerName().isEmpty())
        return;
    // Built aside, so the current settings survive if the copy fails.
    auto replacement = std::make_unique<QPrinter>(kPrinterMode);
    if (!CopySettings(chosen, *replacement))
        return;
    // CopySettings has already put the full option list on the replacement, so the list without
    // page-ranges and page-set must be set after it.
    SetCupsOptions(*replacement, WithoutJobPageOptions(CupsOptions(chosen)));
    // Destroys the previous printer: a pointer obtained earlier from GetPrinterDeviceDefaults must
    // not be used after this.
    m_printer = std::move(replacement);
}

std::unique_ptr<QPrinter> CPrinterSettings::Copy(const QPrinter& source)
{
    auto copy = std::make_unique<QPrinter>(kPrinterMode);
    if (!CopySettings(source, *copy))
        return nullptr;
    return copy;
}

std::unique_ptr<QPrinter> CPrinterSettings::CreateNamedPrinter(const QString& name)
{
    // QPrinter keeps its old queue when given an unknown name, so ask CUPS first.
    if (!PrinterInstalled(name))
        return nullptr;
    auto printer = std::make_unique<QPrinter>(kPrinterMode);
    printer->setPrinterName(name);
    return printer;
}

QStringList CPrinterSettings::CupsOptions(const QPrinter& printer)
{
    return QtPrintInternals::CupsOptions(printer);
}

void CPrinterSettings::SetCupsOptions(QPrinter& printer, const QStringList& options)
{
    QtPrintInternals::SetCupsOptions(printer, options);
}
