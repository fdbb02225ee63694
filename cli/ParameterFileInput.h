#pragma once

#include <string>

// Takes both texts from a parameter file, as the program reads it at start-up.
// A file that cannot be read, or is not whole, is an error here that names it.
bool ReadParameterTexts(const std::string& path, std::string& ratio, std::string& quality, std::string& error);
