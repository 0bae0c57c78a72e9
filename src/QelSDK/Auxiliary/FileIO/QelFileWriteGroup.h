#pragma once
// A set of files that replace their old versions together, as one save
// does. While the group lives, every file that CFileWrite replaces on this
// thread is written out whole and synced beside its target, and waits; the
// group then renames them over their targets one after another, in the
// order they were written. A stop at any point leaves every target whole
// (old or new), and only a stop between two renames can mix the two.
//
// Typical use:
//   CFileWriteGroup group;
//   if (a.Save() != 0 || b.Save() != 0) return 1;  // nothing replaced yet
//   if (group.Commit() != 0) return 1;              // a and b replaced
// A group destroyed with files waiting drops them; their targets stay.

#include <cstddef>
#include <limits>

#include "platform/system/FileSystem.h"

namespace QelSDK {

class CFileWriteGroup {
public:
    CFileWriteGroup() = default;
    CFileWriteGroup(const CFileWriteGroup&) = delete;
    CFileWriteGroup& operator=(const CFileWriteGroup&) = delete;

    // Files written and waiting for their rename.
    std::size_t GetPending() const { return group_.Pending(); }
    // Renames the next `count` waiting files (all by default). 0 when each
    // replaced its target; 1 at the first that failed (logged): it and the
    // files after it are dropped, the ones before it stay replaced.
    int Commit(std::size_t count = std::numeric_limits<std::size_t>::max());

private:
    platform::ReplaceGroup group_;
};

}  // namespace QelSDK
