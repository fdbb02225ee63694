/*
 * Both choosers build a fresh dialog, run it modally and destroy it on return. The parent is a
 * QPointer: once that window is gone, dialogs get a null parent.
 */
#include "app/document/QtFileCommandUi.h"

#include <QFileDialog>

#include "app/document/FileDialogs.h"
#include "app/document/FileFailureBox.h"

namespace {

std::optional<QString> RunFileDialog(QFileDialog& dialog)
{
    // Accepting with nothing selected counts as Cancel, keeping first() off an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace

std::optional<QString> QtFileCommandUi::ChooseFileToOpen()
{
    return RunFileDialog(*MakeOpenFileDialog(m_parent));
}

std::optional<QString> QtFileCommandUi::ChooseFileToSaveAs(const QString& proposedName)
{
    return RunFileDialog(*MakeSaveAsFileDialog(m_parent, proposedName));
}

void QtFileCommandUi::ReportFailure(const QString& text)
{
    ShowFileFailureBox(m_parent, text);
}
