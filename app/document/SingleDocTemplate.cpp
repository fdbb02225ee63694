/*
 * Moves the single document on to new or opened content. OpenDocumentFile sends an empty name to
 * NewDocument and a path the document already has to ActivateFrame; other names go to the document
 * to be read. Both ways of replacing the content first let SaveModified refuse, and run the
 * initial-update callback only once the document has succeeded.
 */
#include "app/document/SingleDocTemplate.h"

#include "app/document/Document.h"
#include "app/document/DocumentNames.h"
#include "res/StringTable.h"

SingleDocTemplate::SingleDocTemplate(Document& document, QWidget* frame, std::function<void()> initialUpdate)
    : m_document(document), m_pFrame(frame), m_initialUpdate(std::move(initialUpdate))
{
}

bool SingleDocTemplate::OpenDocumentFile(const QString& name, bool bInitialUpdate)
{
    if (name.isEmpty())
        return NewDocument(bInitialUpdate);

    const QString fullPath = DocumentFullPath(name);
    // The file is already the document: nothing to read, nothing to redraw.
    if (IsSameDocumentPath(fullPath, m_document.GetPathName())) {
        ActivateFrame();
        return true;
    }
    if (!m_document.SaveModified() || !m_document.OnOpenDocument(fullPath))
        return false;
    // Comes after the read, so a refused save or failed open never gets this far.
    m_document.SetPathName(fullPath);
    if (bInitialUpdate && m_initialUpdate)
        m_initialUpdate();
    return true;
}

bool SingleDocTemplate::NewDocument(bool bInitialUpdate)
{
    if (!m_document.SaveModified())
        return false;
    m_document.SetTitle(LoadString(AFX_IDS_UNTITLED));
    if (!m_document.OnNewDocument())
        return false;
    if (bInitialUpdate && m_initialUpdate)
        m_initialUpdate();
    return true;
}

void SingleDocTemplate::ActivateFrame()
{
    if (!m_pFrame)
        return;
    // Clears the minimized bit alone, so a frame that was maximized comes back maximized.
    if (m_pFrame->isMinimized())
        m_pFrame->setWindowState(m_pFrame->windowState() & ~Qt::WindowMinimized);
    m_pFrame->show();
    m_pFrame->raise();
    m_pFrame->activateWindow();
}
