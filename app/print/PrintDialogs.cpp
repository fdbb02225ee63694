#include "app/print/PrintDialogs.h"

#include <QAbstractPrintDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "app/print/QtPrintInternals.h"
#include "platform/process/MessageBox.h"
#include "res/StringTable.h"

namespace {

// Qt has no set-up form of its Print dialog: without the page range and the
// file entry it is one, once it stops calling itself "Print".
constexpr auto kPrintSetupTitle = "Print Setup";
constexpr auto kOkText = "OK";

void ShowAsSetupDialog(QPrintDialog& dialog)
{
    dialog.setWindowTitle(QString::fromLatin1(kPrintSetupTitle));
    // Without the button it says "Print", and still only sets up.
    if (QPushButton* ok = QtPrintInternals::AcceptButton(dialog))
        ok->setText(QString::fromLatin1(kOkText));
}

}  // namespace

bool PrintDialogs::ExecPrintDialog(QPrinter& printer, QWidget* owner)
{
    QPrintDialog dialog(&printer, owner);
    // All pages or a range; no selection, no current page.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, 65535);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintDialogs::ExecPrintSetupDialog(QPrinter& printer, QWidget* owner)
{
    QPrintDialog dialog(&printer, owner);
    dialog.setOptions(QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    ShowAsSetupDialog(dialog);
    return dialog.exec() == QDialog::Accepted;
}

QString PrintDialogs::AskOutputFile(const QString& suggested, QWidget* owner)
{
    QFileDialog dialog(owner, LoadString(AFX_IDS_SAVEFILE), suggested, QStringLiteral("*"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void PrintDialogs::ShowMessage(const QString& text, QWidget* owner)
{
    QMessageBox box(QMessageBox::Warning, LoadString(AFX_IDS_APP_TITLE), text, QMessageBox::Ok, owner);
    platform::ExecMessageBox(box);
}
