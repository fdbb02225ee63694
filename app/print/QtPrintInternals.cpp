#include "app/print/QtPrintInternals.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPushButton>

namespace {

// The object names of Qt's page setup widget (its .ui form), Qt 6.4 to 6.8.
constexpr auto kUnitBox = "unitCombo";
constexpr const char* kMarginBoxes[] = {"leftMargin", "topMargin", "rightMargin", "bottomMargin"};

// Where Qt's CUPS print engine and dialogs keep the job's CUPS options
// (name, value pairs): a private key of Qt's, stable since Qt 5.
const auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

}  // namespace

std::optional<QPageLayout::Unit> QtPrintInternals::MarginUnit(const QPageSetupDialog& dialog)
{
    auto* units = dialog.findChild<QComboBox*>(QString::fromLatin1(kUnitBox));
    if (!units || !units->currentData().canConvert<QPageLayout::Unit>())
        return std::nullopt;
    return units->currentData().value<QPageLayout::Unit>();
}

std::array<QDoubleSpinBox*, 4> QtPrintInternals::MarginBoxes(const QPageSetupDialog& dialog)
{
    std::array<QDoubleSpinBox*, 4> boxes{};
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = dialog.findChild<QDoubleSpinBox*>(QString::fromLatin1(kMarginBoxes[i]));
    return boxes;
}

QPushButton* QtPrintInternals::AcceptButton(const QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
}

QStringList QtPrintInternals::CupsOptions(const QPrinter& printer)
{
    return printer.printEngine()->property(kCupsOptionsKey).toStringList();
}

void QtPrintInternals::SetCupsOptions(QPrinter& printer, const QStringList& options)
{
    printer.printEngine()->setProperty(kCupsOptionsKey, options);
}
