/*
 * Building the box is separate from running it, so it can be had without blocking.
 */
#include "app/document/FileFailureBox.h"

#include <QMessageBox>

#include "platform/process/MessageBox.h"
#include "res/StringTable.h"

std::unique_ptr<QMessageBox> MakeFileFailureBox(QWidget* parent, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, LoadString(AFX_IDS_APP_TITLE), text,
                                             QMessageBox::Ok, parent);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

void ShowFileFailureBox(QWidget* parent, const QString& text)
{
    // The temporary pointer lasts until the full expression ends, so the box outlives its modal
    // run.
    platform::ExecMessageBox(*MakeFileFailureBox(parent, text));
}
