#pragma once
// The names in the folders of the game folder, kept so that the search for
// a loose file in any letter case costs no folder read. A folder's listing
// is read once, watched (inotify) from before it is read, and dropped, with
// the listings below it, as soon as anything in it is made, removed or
// renamed, or the folder itself goes; the next lookup reads it again. Every
// lookup first takes in the changes the system has reported, which it
// reports before the call that made them returns, so a file made or renamed
// just before is seen. Timestamps are never trusted.
//
// Folders are paths relative to the current directory ("" for it); the
// listings belong to the current directory, and a lookup that finds another
// folder current drops them all first. A forked child starts with none. Without inotify
// (or past its watch limit) every lookup reads the folder, as a plain
// search would.
// All functions may be called from any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The entries of `folder` whose names equal `name` without regard to ASCII
// case: the exact name first when it is there, then the others in byte
// order. False when the folder cannot be read. `takeChanges` false skips
// taking in the reported changes first: for the later parts of one path,
// whose first part took them in.
bool FindNamesInFolder(const std::string& folder, const std::string& name,
                       std::vector<std::string>& found, bool takeChanges = true);

// The id of the listing `folder` has now, reading it when needed. It stays
// the same until anything in the folder, or in a folder above it, is made,
// removed or renamed, so a path found in the folder still names the same
// file while the id stays. 0 when the folder cannot be listed or watched.
std::uint64_t FolderListingId(const std::string& folder);

// Drops every listing (a caller knows the folders changed in a way the
// system does not report).
void ForgetFolderListings();

}  // namespace platform
