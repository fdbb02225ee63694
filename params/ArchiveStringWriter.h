#pragma once

#include <string>
#include <string_view>

// Appends text as a narrow archive string: the shortest length prefix that can
// carry its byte count, then the bytes.
void AppendArchiveString(std::string& out, std::string_view text);

// The whole content of a parameter file: the quality, then the ratio.
std::string ParameterFileBytes(std::string_view quality, std::string_view ratio);
