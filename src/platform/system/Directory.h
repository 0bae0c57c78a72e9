#pragma once
// The process's folders: its executable's path, the current directory and
// folder creation. Paths here are the file system's bytes (UTF-8 on Linux).

#include <string>

namespace platform {

// The full path of the running executable (from /proc/self/exe), or empty.
std::string GetModuleFileName();

// The current directory, or empty when it cannot be read.
std::string GetCurrentDirectory();

// Makes `path` the current directory; false when it cannot. The game
// folder is the current directory; the loose-file lookup notices any change
// of it (FolderListing.h).
bool SetCurrentDirectory(const std::string& path);

// Makes one folder (its parent must exist); true when it was made or
// already exists as a folder.
bool CreateDirectory(const std::string& path);

}  // namespace platform
