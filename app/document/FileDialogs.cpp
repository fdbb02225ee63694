#include "app/document/FileDialogs.h"

#include <QFileDialog>
#include <QSettings>

#include "res/StringTable.h"

namespace {

// Qt takes a filter's patterns from its last parentheses and, with the details
// hidden, shows the text before them: "All Files (*.*)" on screen, "*" applied.
QString AllFilesFilter()
{
    return LoadString(AFX_IDS_ALLFILTER) + QStringLiteral(" (*)");
}

// Qt's file dialogs keep their history, last folder and layout in the user's
// "QtProject.conf". Opening and saving here leave nothing anywhere, and the
// program has no settings of that kind, so that scope points at a folder that
// cannot exist: the dialog starts fresh and its writing comes to nothing.
void KeepNoDialogHistory()
{
    const QString nowhere = QStringLiteral("/dev/null/rezonix");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, int idTitle)
{
    KeepNoDialogHistory();
    auto dialog = std::make_unique<QFileDialog>(parent, LoadString(idTitle));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilter(AllFilesFilter());
    dialog->setDefaultSuffix(QString());
    return dialog;
}

}  // namespace

std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* parent)
{
    auto dialog = MakeFileDialog(parent, AFX_IDS_OPENFILE);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeSaveAsFileDialog(QWidget* parent, const QString& proposedName)
{
    auto dialog = MakeFileDialog(parent, AFX_IDS_SAVEFILE);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->selectFile(proposedName);
    return dialog;
}
