#pragma once

#include <QObject>
#include <QString>

// The document carries no data: a title for the caption and, once a file has
// been opened or saved, its path. The file commands land here as they come.
class CRezonixDoc : public QObject {
    Q_OBJECT

public:
    explicit CRezonixDoc(QObject* parent = nullptr);

    // A new document is "Untitled" and has no path.
    bool OnNewDocument();

    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // Also takes the file's name as the title.
    void SetPathName(const QString& pathName);

public slots:
    void OnFileSave();
    void OnFileSaveAs();

signals:
    void TitleChanged(const QString& title);

private:
    QString m_strTitle;
    QString m_strPathName;
};
