#include "app/print/CPreviewPages.h"

#include <QCoreApplication>
#include <QDir>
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
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return folder + QLatin1Char('/') + name + QStringLiteral(".INI");
}
