#include "app/print/PageSetupCommand.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>

#include "app/print/CPrinterSettings.h"
#include "app/print/PageSetupMargins.h"
#include "app/print/PrinterDeviceCaps.h"

namespace {

QMarginsF ToMillimetres(const PageMargins& margins)
{
    constexpr double kHundredths = 100.0;
    return QMarginsF(margins.left / kHundredths, margins.top / kHundredths, margins.right / kHundredths,
                     margins.bottom / kHundredths);
}

}  // namespace

void PageSetupCommand::Run(CPrinterSettings& settings, QWidget* owner)
{
    Run(settings, owner, [](QPageSetupDialog& dialog) { dialog.exec(); });
}

void PageSetupCommand::Run(CPrinterSettings& settings, QWidget* owner, const ShowDialog& show)
{
    const QPrinter* current = settings.GetPrinterDeviceDefaults();
    if (!current)
        return;
    const std::optional<PageMargins> margins = UnprintableMargins(ReadPrinterDeviceCaps(*current));
    if (!margins)
        return;

    std::unique_ptr<QPrinter> printer = CPrinterSettings::Copy(*current);
    QPageLayout layout = printer->pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    layout.setMinimumMargins(ToMillimetres(*margins));
    layout.setMargins(ToMillimetres(*margins));
    printer->setPageLayout(layout);

    QPageSetupDialog dialog(printer.get(), owner);
    show(dialog);
}
