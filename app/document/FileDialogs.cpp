#include "app/document/FileDialogs.h"

#include <QFileDialog>

#include "res/StringTable.h"

namespace {

// Qt takes a filter's patterns from its last parentheses and, with the details
// hidden, shows the text before them: "All Files (*.*)" on screen, "*" applied.
QString AllFilesFilter()
{
    return LoadString(AFX_IDS_ALLFILTER) + QStringLiteral(" (*)");
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, int idTitle)
{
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
