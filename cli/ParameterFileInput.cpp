/*
 * Turns the result of loading a parameter file into two texts or one line of error.
 */
#include "cli/ParameterFileInput.h"

#include <cstring>

#include "params/ParameterFileLoad.h"

bool ReadParameterTexts(const std::string& path, std::string& ratio, std::string& quality, std::string& error)
{
    const ParameterLoadResult loaded = LoadParameterFile(path);
    switch (loaded.status) {
    case ParameterLoadStatus::Loaded:
        // The texts are assigned only here, so after a failure the caller's ratio and quality are
        // unchanged.
        ratio = loaded.ratio;
        quality = loaded.quality;
        return true;
    case ParameterLoadStatus::NotOpened:
        error = "cannot read " + path + ": " + std::strerror(loaded.errnoValue);
        return false;
    case ParameterLoadStatus::Malformed:
        break;
    }
    error = path + " is not a whole parameter file";
    return false;
}
