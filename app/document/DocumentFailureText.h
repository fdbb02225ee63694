#pragma once

#include <QString>

#include "app/document/DocumentFileAccess.h"

// What a failed Open or Save tells the user: the cause with the file's full
// path, or idOtherFailure (AFX_IDP_FAILED_TO_OPEN_DOC or
// AFX_IDP_FAILED_TO_SAVE_DOC) when the file itself did not fail.
QString DocumentFailureText(const DocumentFileResult& result, const QString& fullPath, int idOtherFailure);
