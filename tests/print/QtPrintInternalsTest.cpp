#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/print/CPrinterSettings.h"
#include "app/print/QtPrintInternals.h"

// The details printing takes from inside Qt are all there in this Qt. A
// failure here means a Qt release dropped or renamed one: the program then
// goes on without it, and this is where it shows.
namespace {

std::unique_ptr<QPrinter> PdfQueue()
{
    return CPrinterSettings::CreateNamedPrinter(QStringLiteral("PDF"));
}

TEST(QtPrintInternals, PageSetupDialogHasItsUnitAndMarginBoxes)
{
    std::unique_ptr<QPrinter> printer = PdfQueue();
    ASSERT_NE(printer, nullptr);
    QPageSetupDialog dialog(printer.get());
    EXPECT_TRUE(QtPrintInternals::MarginUnit(dialog).has_value());
    const char* const sides[] = {"left", "top", "right", "bottom"};
    const std::array<QDoubleSpinBox*, 4> boxes = QtPrintInternals::MarginBoxes(dialog);
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_NE(boxes[i], nullptr) << sides[i];
}

TEST(QtPrintInternals, PrintDialogHasAnAcceptButton)
{
    std::unique_ptr<QPrinter> printer = PdfQueue();
    ASSERT_NE(printer, nullptr);
    QPrintDialog dialog(printer.get());
    EXPECT_NE(QtPrintInternals::AcceptButton(dialog), nullptr);
}

// Whether they reach the job is QueueTest's.
TEST(QtPrintInternals, PrintEngineKeepsCupsOptions)
{
    std::unique_ptr<QPrinter> printer = PdfQueue();
    ASSERT_NE(printer, nullptr);
    const QStringList options = {QStringLiteral("number-up"), QStringLiteral("2")};
    QtPrintInternals::SetCupsOptions(*printer, options);
    EXPECT_EQ(QtPrintInternals::CupsOptions(*printer), options);
}

}  // namespace
