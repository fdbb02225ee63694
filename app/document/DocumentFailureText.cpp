/*
 * Words a failure by its errno; a FileError with errnoValue 0 falls back to the caller's general
 * message.
 */
#include "app/document/DocumentFailureText.h"

#include "res/StringTable.h"

QString DocumentFailureText(const DocumentFileResult& result, const QString& fullPath, int idOtherFailure)
{
    if (result.status == DocumentFileStatus::FileError && result.errnoValue != 0)
        return FileErrorText(result.errnoValue, fullPath);
    return LoadString(idOtherFailure);
}
