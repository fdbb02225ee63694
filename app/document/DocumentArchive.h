#pragma once

class QFile;

// What a document's Serialize is given: the open document file and the
// direction. Our documents carry no data, so nothing reads or writes through it.
class DocumentArchive {
public:
    enum Mode { store, load };

    DocumentArchive(QFile& file, Mode mode) : m_file(file), m_mode(mode) {}

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    QFile& GetFile() const { return m_file; }

private:
    QFile& m_file;
    Mode m_mode;
};
