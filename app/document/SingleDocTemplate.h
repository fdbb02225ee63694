#pragma once

#include <functional>

#include <QPointer>
#include <QString>
#include <QWidget>

class Document;

// New and Open for a program with one document in one frame: both reuse the
// document, the frame and its view.
class SingleDocTemplate {
public:
    // initialUpdate rebuilds the view for the document it now shows.
    SingleDocTemplate(Document& document, QWidget* frame, std::function<void()> initialUpdate);

    // An empty name gives a new document; else the file becomes the document.
    // bInitialUpdate false leaves the view's initial update to the caller (at
    // start-up, once the frame has its size). False when nothing changed
    // because the document could not be made or opened.
    bool OpenDocumentFile(const QString& name, bool bInitialUpdate = true);

private:
    bool NewDocument(bool bInitialUpdate);
    void ActivateFrame();

    Document& m_document;
    QPointer<QWidget> m_pFrame;
    std::function<void()> m_initialUpdate;
};
