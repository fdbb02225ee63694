#include "app/CRezonixDoc.h"

#include <QFileInfo>

#include "res/StringTable.h"

CRezonixDoc::CRezonixDoc(QObject* parent) : QObject(parent) {}

bool CRezonixDoc::OnNewDocument()
{
    m_strPathName.clear();
    SetTitle(LoadString(AFX_IDS_UNTITLED));
    return true;
}

void CRezonixDoc::SetTitle(const QString& title)
{
    m_strTitle = title;
    emit TitleChanged(m_strTitle);
}

void CRezonixDoc::SetPathName(const QString& pathName)
{
    m_strPathName = QFileInfo(pathName).absoluteFilePath();
    SetTitle(QFileInfo(pathName).fileName());
}

// Saving the (empty) document comes with the file commands.
void CRezonixDoc::OnFileSave() {}

void CRezonixDoc::OnFileSaveAs() {}
