/*
 * One process-wide flag decides whether a message box is shown or its text goes to standard error
 * with OK as the answer.
 */
#include "platform/process/MessageBox.h"

#include <cstdio>

#include <QCoreApplication>
#include <QMessageBox>

namespace platform {

namespace {

bool g_toStandardError = false;

}  // namespace

void SetMessageBoxesToStandardError(bool toStandardError)
{
    g_toStandardError = toStandardError;
}

bool MessageBoxesGoToStandardError()
{
    return g_toStandardError;
}

int ExecMessageBox(QMessageBox& box)
{
    if (!g_toStandardError)
        return box.exec();
    const QByteArray line = (QCoreApplication::applicationName() + QStringLiteral(": ") + box.text()).toLocal8Bit();
    // The text is an argument, not the format, so percent signs in it print literally.
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
    return QMessageBox::Ok;
}

}  // namespace platform
