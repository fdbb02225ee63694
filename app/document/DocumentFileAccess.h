#pragma once

#include <functional>

#include <QString>

#include "app/document/DocumentArchive.h"

// Opening and writing document files. A serialize step may throw
// std::system_error for a failure of the file itself (its errno is reported)
// or any other std::exception for a failure that is not the file's.

enum class DocumentFileStatus {
    Done,
    FileError,   // errnoValue says why
    OtherError,  // not a failure of the file: "Failed to open/save document."
};

struct DocumentFileResult {
    DocumentFileStatus status = DocumentFileStatus::Done;
    int errnoValue = 0;     // FileError only
    bool bOpened = false;   // the file was opened before the failure
    bool bCreated = false;  // storing: the file did not exist before this call
};

using SerializeStep = std::function<void(DocumentArchive&)>;

// Opens the file for reading and, if it is not empty, lets serialize load from
// it. A directory is refused; a FIFO or device never blocks the program.
DocumentFileResult LoadDocumentFile(const QString& fullPath, const SerializeStep& serialize);

// Creates the file, or empties it if it exists, lets serialize store into it
// and closes it. Nothing is removed on failure: whether a created file goes
// again is the caller's choice (bCreated).
DocumentFileResult StoreDocumentFile(const QString& fullPath, const SerializeStep& serialize);

// Save writes in place only to a file that still exists and is not read-only;
// otherwise it becomes Save As. Read-only means the owner's write permission
// is off, as file managers and "chmod -w" set it: a property of the file, not
// of who runs us, so it holds for root too.
bool CanSaveInPlace(const QString& fullPath);
