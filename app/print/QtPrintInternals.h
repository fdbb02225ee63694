#pragma once

#include <array>
#include <optional>

#include <QPageLayout>
#include <QStringList>

class QDoubleSpinBox;
class QPageSetupDialog;
class QPrintDialog;
class QPrinter;
class QPushButton;

// What printing takes from inside Qt's print support beyond its public API:
// widget names in its page setup dialog, the button box of its print dialog,
// the engine key for CUPS options. None is promised from one Qt release to the
// next, so each is looked up here only, and a lookup that fails gives nothing:
// the dialog or the job then goes on without it. QtPrintInternalsTest fails
// on a Qt that has dropped one.
class QtPrintInternals {
public:
    // The unit the page setup dialog shows its margins in; empty when its unit box is gone.
    static std::optional<QPageLayout::Unit> MarginUnit(const QPageSetupDialog& dialog);
    // The page setup dialog's margin boxes, left, top, right, bottom; a box not found is nullptr.
    static std::array<QDoubleSpinBox*, 4> MarginBoxes(const QPageSetupDialog& dialog);

    // The print dialog's accepting button (Qt calls it "Print"); nullptr when not found.
    static QPushButton* AcceptButton(const QPrintDialog& dialog);

    // The CUPS options a printer's job carries, as name, value, name, value...
    // Empty, and not kept, when Qt's print engine no longer takes them under the key.
    static QStringList CupsOptions(const QPrinter& printer);
    static void SetCupsOptions(QPrinter& printer, const QStringList& options);
};
