#pragma once
// Appending one record to a file with a single write, so that records from
// several threads or processes never interleave.

#include <string_view>

namespace platform {

// Opens `path` (relative to the current directory; created when missing),
// appends `bytes` with one write and closes it. False when it cannot.
bool AppendToFile(const char* path, std::string_view bytes);

}  // namespace platform
