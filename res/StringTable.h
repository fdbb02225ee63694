#pragma once

#include <QString>

#include "res/ResourceIds.h"

// The string table: every text the program shows, by id. An id without a
// string gives the empty text.
QString LoadString(int id);

// What a command shows in the status bar: its string up to the first line feed.
QString CommandPrompt(int id);

// The file-error text for an errno value, with %1 replaced by the full path.
QString FileErrorText(int errnoValue, const QString& fullPath);
