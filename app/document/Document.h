#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "app/document/DocumentArchive.h"
#include "app/document/FileCommandUi.h"

// What every single-document program's document has, whatever it stores: a
// title, the path of its file, a modified flag, and the Save and Save As
// commands. A new document is "Untitled" and has no path.
class Document : public QObject {
    Q_OBJECT

public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // The document now lives in that file: its path, and the file's title.
    void SetPathName(const QString& pathName);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    // The dialogs and the warning box of the file commands; Qt's own unless
    // replaced (tests answer them themselves).
    FileCommandUi& FileUi() const { return *m_pFileUi; }
    void SetFileUi(std::unique_ptr<FileCommandUi> ui);

    // Empties the document and its path; true when it is ready.
    virtual bool OnNewDocument();
    // Loads the document from the file; on failure reports it and returns
    // false. Title and path are the caller's to set.
    virtual bool OnOpenDocument(const QString& fullPath);
    // Whether the document may be replaced or closed.
    virtual bool SaveModified();

    // Writes the document to fullPath, or, for an empty one, to the file Save
    // As lets the user choose, which then becomes the document's file.
    bool DoSave(const QString& fullPath);

public slots:
    void OnFileSave();
    void OnFileSaveAs();

signals:
    void TitleChanged(const QString& title);

protected:
    // Stores into or loads from the archive's file.
    virtual void Serialize(DocumentArchive& ar) = 0;
    // Forgets whatever the document holds.
    virtual void DeleteContents() {}

private:
    bool SaveFile(const QString& fullPath, bool bSaveAs);

    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    std::unique_ptr<FileCommandUi> m_pFileUi;
};
