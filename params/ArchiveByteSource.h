#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// Where archive strings are read from: bytes in memory, an open file, a pipe.
class ArchiveByteSource {
public:
    virtual ~ArchiveByteSource() = default;

    // Up to count bytes into out; returns how many, 0 at the end or on an error.
    virtual std::size_t Read(char* out, std::size_t count) = 0;

    // How many bytes are left, where the source knows (memory, a regular file).
    // A stream does not, and is read as its bytes arrive.
    virtual std::optional<std::uint64_t> Left() const = 0;
};
