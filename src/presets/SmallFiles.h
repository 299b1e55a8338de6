#pragma once

#include <cstddef>
#include <string>

namespace vitrel {

// Whole-file reads and writes of the small files presets live in.
namespace SmallFiles {

// Reads a regular file of at most `maxBytes`. A folder, FIFO or device is
// refused before reading, so a stray name cannot block or exhaust memory.
// False with a reason in `error` on any failure.
bool read(const std::string& path, std::size_t maxBytes, std::string& content, std::string& error);

// Writes `content` into a new hidden file in the folder of `path`, flushes it
// to disk and renames it over `path`. A write that fails or is interrupted
// leaves whatever was at `path` as it was. False with a reason in `error`.
bool replace(const std::string& path, const std::string& content, std::string& error);

}  // namespace SmallFiles

}  // namespace vitrel
