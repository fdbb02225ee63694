#pragma once

#include <string>

#include <QString>

// "parameters.ini": the two parameter texts between runs, as two length-prefixed
// archive strings, the quality first. The view passes kParameterFileName, which
// resolves against the current directory at the moment of each call.
inline constexpr const char* kParameterFileName = "parameters.ini";

enum class ParameterLoadStatus {
    Loaded,     // both strings read whole
    NotOpened,  // no file, or it cannot be opened for reading: the defaults
    Malformed,  // opened, but a string was not read whole: that text and any after it take their default
};

struct ParameterLoadResult {
    ParameterLoadStatus status = ParameterLoadStatus::NotOpened;
    std::string quality;  // what the view takes, read or default
    std::string ratio;
    int errnoValue = 0;   // why it could not be opened (NotOpened only)
};

// What may be read under the name. The program's own file must be a regular
// file: anything else there (a FIFO, a folder, a device) counts as no file, and
// opening it never waits. A path the user hands over on purpose may be a pipe.
enum class ParameterFileKind {
    RegularOnly,
    AnyReadable,
};

// Never fails and never reports: whatever happens, the caller gets two texts.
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
