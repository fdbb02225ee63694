#pragma once

#include <string>

// Reading "parameters.ini" back, without Qt, so that rezonix-plot can do it too.
// The file holds the two parameter texts as two length-prefixed archive
// strings, the quality first. The view passes kParameterFileName, which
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
    // Opened, but not exactly the two strings the program writes: damaged, cut
    // short, with bytes after the strings, or another program's file of that
    // name. Its bytes are worth keeping before the file is written over.
    bool bDamaged = false;
};

// What may be read under the name. The program's own file must be a regular
// file: anything else there (a FIFO, a folder, a device) counts as no file, and
// opening it never waits. A path the user hands over on purpose may be a pipe.
// A folder is never a file.
enum class ParameterFileKind {
    RegularOnly,
    AnyReadable,
};

// Never fails and never reports: whatever happens, the caller gets two texts.
// The path is in the file system's own encoding.
ParameterLoadResult LoadParameterFile(const std::string& path,
                                      ParameterFileKind kind = ParameterFileKind::AnyReadable);

// Whether the regular file open at fd holds the program's two strings and
// nothing else: only then is it the program's own file. Reads on from where
// the descriptor stands.
bool HoldsParameterStrings(int fd);
