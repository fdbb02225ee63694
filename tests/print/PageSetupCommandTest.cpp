#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include "app/print/CPrinterSettings.h"
#include "app/print/PageSetupCommand.h"
#include "app/print/PageSetupMargins.h"
#include "app/print/PrinterDeviceCaps.h"

namespace {

// The margin boxes of Qt's page setup widget, by their object names.
double SpinValue(QPageSetupDialog& dialog, const char* name)
{
    auto* box = dialog.findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
    return box ? box->value() : -1;
}

// The PDF queue prints from the paper's edge: every margin is 0, by the same
// arithmetic from its device metrics.
TEST(PageSetupCommand, OpensWithThePrintersUnprintableMarginsOnACopy)
{
    CPrinterSettings settings;
    QPrinter* current = settings.GetPrinterDeviceDefaults();
    ASSERT_NE(current, nullptr);
    const QPageLayout before = current->pageLayout();
    const std::optional<PageMargins> expected = UnprintableMargins(ReadPrinterDeviceCaps(*current));
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(*expected, (PageMargins{0, 0, 0, 0}));

    int shown = 0;
    PageSetupCommand::Run(settings, nullptr, [&](QPageSetupDialog& dialog) {
        ++shown;
        ASSERT_NE(dialog.printer(), current);
        const QPageLayout layout = dialog.printer()->pageLayout();
        const QMarginsF mm = layout.margins(QPageLayout::Millimeter);
        EXPECT_DOUBLE_EQ(mm.left(), expected->left / 100.0);
        EXPECT_DOUBLE_EQ(mm.top(), expected->top / 100.0);
        EXPECT_DOUBLE_EQ(mm.right(), expected->right / 100.0);
        EXPECT_DOUBLE_EQ(mm.bottom(), expected->bottom / 100.0);
        for (const char* name : {"leftMargin", "topMargin", "rightMargin", "bottomMargin"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(SpinValue(dialog, name), 0.0);
        }
        // Whatever the user does there stays there.
        QPageLayout wider = layout;
        wider.setMargins(QMarginsF(30, 30, 30, 30));
        wider.setOrientation(QPageLayout::Landscape);
        dialog.printer()->setPageLayout(wider);
        dialog.accept();
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(settings.GetPrinterDeviceDefaults(), current);
    EXPECT_TRUE(current->pageLayout().isEquivalentTo(before));
    EXPECT_EQ(current->printerName(), QStringLiteral("PDF"));
}

}  // namespace

namespace {

// 12 pt is 4.2333 mm: rounded outward to 4.24 mm, never inside the printable
// area's edge, and the printer takes the layout; 24 pt is 8.4667 mm.
TEST(PageSetupCommand, OpensWithTheMarginsOfAPrinterThatHasThem)
{
    std::unique_ptr<QPrinter> margins = CPrinterSettings::CreateNamedPrinter(QStringLiteral("PDFMargins"));
    ASSERT_NE(margins, nullptr);
    CPrinterSettings settings;
    settings.Replace(*margins);

    int shown = 0;
    PageSetupCommand::Run(settings, nullptr, [&](QPageSetupDialog& dialog) {
        ++shown;
        const QPageLayout layout = dialog.printer()->pageLayout();
        EXPECT_EQ(layout.margins(QPageLayout::Millimeter), QMarginsF(4.24, 4.24, 4.24, 8.47));
        // The device's own minimum, as Qt keeps it in millimetres (to 0.01 mm).
        const QMarginsF minimum = layout.minimumMargins();
        const QMarginsF device = QMarginsF(12, 12, 12, 24) * 25.4 / 72;
        EXPECT_NEAR(minimum.left(), device.left(), 0.005);
        EXPECT_NEAR(minimum.top(), device.top(), 0.005);
        EXPECT_NEAR(minimum.right(), device.right(), 0.005);
        EXPECT_NEAR(minimum.bottom(), device.bottom(), 0.005);
        const std::pair<const char*, double> boxes[] = {
            {"leftMargin", 4.24}, {"topMargin", 4.24}, {"rightMargin", 4.24}, {"bottomMargin", 8.47}};
        for (const auto& [name, mm] : boxes) {
            SCOPED_TRACE(name);
            auto* box = dialog.findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr);
            EXPECT_DOUBLE_EQ(box->value(), mm);
            EXPECT_DOUBLE_EQ(box->minimum(), mm);
        }
        dialog.accept();
    });
    EXPECT_EQ(shown, 1);
}

}  // namespace
