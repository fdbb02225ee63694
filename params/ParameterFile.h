#pragma once

#include <string>

#include <QString>

#include "params/ParameterFileLoad.h"

// Saving "parameters.ini" as the program keeps it between runs.

enum class ParameterSaveStatus {
    Saved,
    Skipped,  // could not be written (read-only file or folder, not a regular file, ...): silent, old file intact
    Failed,   // writing failed (disk full, no room for the copy of a damaged file, a file that cannot be read,
              // a symbolic link to anything but the program's own file, ...): old file intact, report it once
};

struct ParameterSaveResult {
    ParameterSaveStatus status = ParameterSaveStatus::Saved;
    int errnoValue = 0;  // Failed only
    QString fullPath;    // absolute path of the file, for the message
};

// The name a damaged file's old bytes are kept under, beside it.
std::string ParameterBackupPath(const std::string& path);

// Writes both texts as narrow strings, the whole file or nothing: where the
// folder refuses a temporary file but the file itself may be written, it is
// rewritten in place once its new length is reserved. bKeepOld: the file as it
// is now is first copied to ParameterBackupPath, and without that copy it is
// not written over. A symbolic link is written through only to a regular file
// that holds the program's own two strings, and never one that somebody else
// put in a folder anyone may write to. The path is in the file system's own bytes.
ParameterSaveResult SaveParameterFile(const std::string& path, const std::string& quality, const std::string& ratio,
                                      bool bKeepOld = false);
