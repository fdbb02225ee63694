#include "app/document/Document.h"

#include <unistd.h>

#include "app/document/DocumentFailureText.h"
#include "app/document/DocumentFileAccess.h"
#include "app/document/DocumentNames.h"
#include "app/document/QtFileCommandUi.h"
#include "app/document/WaitCursor.h"
#include "platform/files/FileNameBytes.h"
#include "res/StringTable.h"

Document::Document(QObject* parent) : QObject(parent), m_pFileUi(std::make_unique<QtFileCommandUi>()) {}

Document::~Document() = default;

void Document::SetTitle(const QString& title)
{
    m_strTitle = title;
    emit TitleChanged(m_strTitle);
}

void Document::SetPathName(const QString& pathName)
{
    m_strPathName = DocumentFullPath(pathName);
    SetTitle(DocumentFileTitle(m_strPathName));
}

void Document::SetFileUi(std::unique_ptr<FileCommandUi> ui)
{
    m_pFileUi = std::move(ui);
}

bool Document::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool Document::OnOpenDocument(const QString& fullPath)
{
    DocumentFileResult result;
    {
        WaitCursor wait;
        result = LoadDocumentFile(fullPath, [this](DocumentArchive& ar) { Serialize(ar); });
    }
    if (result.status != DocumentFileStatus::Done) {
        m_pFileUi->ReportFailure(DocumentFailureText(result, fullPath, AFX_IDP_FAILED_TO_OPEN_DOC));
        if (result.bOpened) {
            // Whatever was loaded is gone: the document is a new one again.
            SetTitle(LoadString(AFX_IDS_UNTITLED));
            OnNewDocument();
        }
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool Document::SaveModified()
{
    // Nothing in this program ever modifies its document: there is nothing
    // to ask about before New, Open or Exit.
    return true;
}

bool Document::DoSave(const QString& fullPath)
{
    QString newName = fullPath;
    const bool bSaveAs = newName.isEmpty();
    if (bSaveAs) {
        const auto chosen = m_pFileUi->ChooseFileToSaveAs(ProposedSaveAsName(m_strPathName, m_strTitle));
        if (!chosen)
            return false;
        newName = DocumentFullPath(*chosen);
    }
    if (!SaveFile(newName, bSaveAs))
        return false;
    if (bSaveAs)
        SetPathName(newName);
    return true;
}

bool Document::SaveFile(const QString& fullPath, bool bSaveAs)
{
    DocumentFileResult result;
    {
        WaitCursor wait;
        result = StoreDocumentFile(fullPath, [this](DocumentArchive& ar) { Serialize(ar); });
        // A file that was there before keeps whatever the failed write left;
        // only one this save made itself is taken away again.
        if (result.status != DocumentFileStatus::Done && bSaveAs && result.bCreated)
            ::unlink(platform::FileNameToBytes(fullPath).constData());
    }
    if (result.status != DocumentFileStatus::Done) {
        m_pFileUi->ReportFailure(DocumentFailureText(result, fullPath, AFX_IDP_FAILED_TO_SAVE_DOC));
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void Document::OnFileSave()
{
    // A new document, or one whose file went away or became read-only, needs
    // a name first.
    DoSave(m_strPathName.isEmpty() || !CanSaveInPlace(m_strPathName) ? QString() : m_strPathName);
}

void Document::OnFileSaveAs()
{
    DoSave(QString());
}
