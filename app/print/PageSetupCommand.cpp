#include "app/print/PageSetupCommand.h"

#include <cmath>

#include <QDoubleSpinBox>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>

#include "app/print/CPrinterSettings.h"
#include "app/print/PageSetupMargins.h"
#include "app/print/PrinterDeviceCaps.h"
#include "app/print/QtPrintInternals.h"

namespace {

QMarginsF ToMillimetres(const PageMargins& margins)
{
    constexpr double kHundredths = 100.0;
    return QMarginsF(margins.left / kHundredths, margins.top / kHundredths, margins.right / kHundredths,
                     margins.bottom / kHundredths);
}

// The printer takes the margins only if none lies inside its unprintable area;
// false when it kept its own.
bool GiveMargins(QPrinter& printer, const QMarginsF& millimetres)
{
    QPageLayout current = printer.pageLayout();
    current.setUnits(QPageLayout::Millimeter);
    const QPageLayout wanted(current.pageSize(), current.orientation(), millimetres, QPageLayout::Millimeter,
                             current.minimumMargins());
    return printer.setPageLayout(wanted) && printer.pageLayout().isEquivalentTo(wanted);
}

// A value as the box shows it, at its decimals, rounded up so that what the
// user sees is never inside the unprintable area.
double RoundedUp(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // A value already whole at those decimals stays as it is.
    constexpr double kSlack = 1e-6;
    return std::ceil(value * scale - kSlack) / scale;
}

// Qt's dialog asks no print device for its margins and opens every box at 0,
// whatever the printer's layout says: the margins and their minimum go into
// the boxes, in the unit the dialog shows.
void ShowMargins(QPageSetupDialog& dialog, const QMarginsF& millimetres)
{
    const QPageLayout::Unit unit = QtPrintInternals::MarginUnit(dialog).value_or(QPageLayout::Millimeter);
    QPageLayout converted = dialog.printer()->pageLayout();
    converted.setUnits(QPageLayout::Millimeter);
    converted.setMinimumMargins(QMarginsF());
    converted.setMargins(millimetres);
    converted.setUnits(unit);
    const QMarginsF shown = converted.margins();

    const qreal values[] = {shown.left(), shown.top(), shown.right(), shown.bottom()};
    const std::array<QDoubleSpinBox*, 4> boxes = QtPrintInternals::MarginBoxes(dialog);
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Without the box the dialog opens as Qt has it.
        if (!boxes[i])
            continue;
        const double rounded = RoundedUp(values[i], boxes[i]->decimals());
        boxes[i]->setMinimum(rounded);
        boxes[i]->setValue(rounded);
    }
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
    // A queue removed since cannot be measured: nothing happens, as without a printer.
    std::unique_ptr<QPrinter> printer = CPrinterSettings::Copy(*current);
    if (!printer)
        return;
    const std::optional<PageMargins> margins = UnprintableMargins(ReadPrinterDeviceCaps(*printer));
    if (!margins)
        return;

    QMarginsF millimetres = ToMillimetres(*margins);
    if (!GiveMargins(*printer, millimetres)) {
        // Then the device's own unprintable margins, as it states them.
        QPageLayout own = printer->pageLayout();
        own.setUnits(QPageLayout::Millimeter);
        millimetres = own.minimumMargins();
        if (!GiveMargins(*printer, millimetres))
            return;
    }

    QPageSetupDialog dialog(printer.get(), owner);
    ShowMargins(dialog, millimetres);
    show(dialog);
}
