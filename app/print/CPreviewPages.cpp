/*
 * Carries the preview's page count from its toolbar button to the profile at exit. Switch stores
 * the count and sets a flag; without that flag WriteAtExit leaves the disk alone, otherwise it
 * puts the count in the INI file that ProfilePath names.
 */
#include "app/print/CPreviewPages.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

void CPreviewPages::Switch(int pages)
{
    m_nNumPreviewPages = pages;
    m_bSwitched = true;
}

void CPreviewPages::WriteAtExit() const
{
    if (m_bSwitched)
        WriteAtExit(ProfilePath());
}

void CPreviewPages::WriteAtExit(const QString& profilePath) const
{
    if (!m_bSwitched || profilePath.isEmpty())
        return;
    // Only a regular file is read and replaced: reading a FIFO would wait for
    // a writer, and the exit with it.
    struct stat status {};
    // A path where nothing exists yet passes, because stat then fails and QSettings creates the
    // file.
    if (::stat(QFile::encodeName(profilePath).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return;
    if (!QDir().mkpath(QFileInfo(profilePath).absolutePath()))
        return;
    QSettings profile(profilePath, QSettings::IniFormat);
    profile.setValue(QStringLiteral("Settings/PreviewPages"), m_nNumPreviewPages);
    profile.sync();
}

QString CPreviewPages::ProfilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty())
        return {};
    // Only the last suffix goes: an executable called a.b.c gives a.b.INI.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return folder + QLatin1Char('/') + name + QStringLiteral(".INI");
}
