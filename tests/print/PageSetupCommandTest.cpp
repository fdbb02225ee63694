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
