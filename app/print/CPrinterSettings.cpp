#include "app/print/CPrinterSettings.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Qt cannot read a CUPS queue's own resolution, so every printer gets the
// same fine grid of dots; the picture is stretched onto it either way.
constexpr QPrinter::PrinterMode kPrinterMode = QPrinter::HighResolution;

void CopySettings(const QPrinter& from, QPrinter& to)
{
    if (!from.printerName().isEmpty())
        to.setPrinterName(from.printerName());
    to.setPageLayout(from.pageLayout());
    to.setCopyCount(from.copyCount());
    to.setCollateCopies(from.collateCopies());
    to.setColorMode(from.colorMode());
    to.setDuplex(from.duplex());
    to.setPageOrder(from.pageOrder());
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
    if (m_printer)
        return m_printer.get();
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty())
        return nullptr;
    QString name = QPrinterInfo::defaultPrinterName();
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
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(kPrinterMode);
    CopySettings(chosen, *m_printer);
}

std::unique_ptr<QPrinter> CPrinterSettings::Copy(const QPrinter& source)
{
    auto copy = std::make_unique<QPrinter>(kPrinterMode);
    CopySettings(source, *copy);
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
