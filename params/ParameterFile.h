#pragma once

#include <string>

#include <QString>

#include "params/ParameterFileLoad.h"

// "parameters.ini" as the program keeps it between runs: loading it under a
// QString name, and saving it.

// The loading above, under a name as the program holds it.
ParameterLoadResult LoadParameterFile(const QString& path, ParameterFileKind kind = ParameterFileKind::AnyReadable);

enum class ParameterSaveStatus {
    Saved,
    Skipped,  // could not be opened for writing (read-only file, not a regular file, ...): silent, old file intact
    Failed,   // writing failed once opened (disk full, ...): old file intact, report it once
};

struct ParameterSaveResult {
    ParameterSaveStatus status = ParameterSaveStatus::Saved;
    int errnoValue = 0;  // Failed only
    QString fullPath;    // absolute path of the file, for the message
};

// Writes both texts as narrow strings. First choice, the whole file or nothing:
// the new content goes to a temporary file in the same folder that replaces the
// old file only once complete. Where the folder refuses that temporary file or
// the replacement (read-only folder, someone else's file in a sticky folder)
// but the file itself may be written, it is rewritten in place.
ParameterSaveResult SaveParameterFile(const QString& path, const std::string& quality, const std::string& ratio);
