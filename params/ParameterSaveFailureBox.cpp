/*
 * Builds a critical message box from a save result; the status is tested first because a result
 * carries an errno only when it is Failed.
 */
#include "params/ParameterSaveFailureBox.h"

#include <QMessageBox>

#include "platform/process/MessageBox.h"
#include "res/StringTable.h"

void ReportParameterSaveFailure(const ParameterSaveResult& result, QWidget* parent)
{
    if (result.status != ParameterSaveStatus::Failed)
        return;
    QMessageBox box(QMessageBox::Critical, LoadString(AFX_IDS_APP_TITLE),
                    FileErrorText(result.errnoValue, result.fullPath), QMessageBox::Ok, parent);
    platform::ExecMessageBox(box);
}
