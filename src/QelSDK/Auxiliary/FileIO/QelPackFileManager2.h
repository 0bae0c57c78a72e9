#pragma once
// The process-wide pack-archive manager. Archives are mounted under
// directory keys; a relative path is resolved by walking its directory
// levels from the deepest upwards, asking at each level the archives mounted
// there from the most recently mounted to the first. Mounting happens on the
// main thread at start-up; afterwards lookups only read, from any thread.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/FileIO/QelPackFile2.h"

namespace QelSDK {

class CPackFileManager2 {
public:
    // Opens the archive and mounts it under `mount`, or under the archive's
    // path without its extension when `mount` is empty ("adv.dat" mounts
    // under \adv). 0 mounted; 1 the archive did not open (logged).
    int AddArchive(const std::string& path, const std::string& mount);

    bool Exists(const std::string& path);
    // 0 with `out` filled; 1 not found (`out` untouched).
    int Open(const std::string& path, std::shared_ptr<IFileRead>& out);

    // '/' becomes '\', and a path that does not begin with '\' (or with a
    // double-byte character) gets one in front: system/a.png -> \system\a.png.
    static std::string NormalizePath(const std::string& path);

private:
    using Archives = std::vector<std::shared_ptr<CPackFile2>>;
    // Calls ask(archive, name) for every archive on the path's walk until it
    // answers true; answers whether one did.
    template <typename Ask>
    bool Walk(const std::string& path, Ask ask);

    bool verify_ = false;  // entries are opened without the digest check
    std::unordered_map<std::string, Archives> mounts_;
};

// The process-wide manager.
CPackFileManager2& GetPackFileManager();

}  // namespace QelSDK
