/*
 * Finds files in mounted archives by splitting a path into a mount key and a name inside the
 * archive. AddArchive stores each archive under a lower-cased, normalized key; Exists and Open
 * send their paths through the same conversion in Walk and differ only in what they ask of each
 * archive.
 */
#include "QelSDK/Auxiliary/FileIO/QelPackFileManager2.h"

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

CPackFileManager2& GetPackFileManager() {
    static CPackFileManager2 manager;
    return manager;
}

std::string CPackFileManager2::NormalizePath(const std::string& path) {
    std::string n = ToBackslashes(path);
    if (n.empty() || (n[0] != '\\' && !IsSjisLeadByte(static_cast<unsigned char>(n[0])))) {
        n.insert(n.begin(), '\\');
    }
    return n;
}

int CPackFileManager2::AddArchive(const std::string& path, const std::string& mount) {
    auto archive = std::make_shared<CPackFile2>();
    if (archive->Open(path) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("アーカイブデータの展開に失敗 %s"), path.c_str());
        return 1;
    }
    std::string key;
    if (!mount.empty()) {
        key = mount;
    } else {
        std::string extension = GetPathExtension(path);
        // The extra 1 drops the dot: "adv.dat" has 7 characters and a 3-character extension, so
        // the first 3 remain.
        key = extension.empty() ? path : path.substr(0, path.size() - extension.size() - 1);
    }
    mounts_[NormalizePath(ToLower(key))].push_back(std::move(archive));
    return 0;
}

template <typename Ask>
bool CPackFileManager2::Walk(const std::string& path, Ask ask) {
    std::string n = NormalizePath(ToLower(path));
    std::string dir = GetPathDirectory(n);
    std::string name = GetPathFileName(n);
    // Each round moves the deepest directory level from the key to the name. For \system\bg\a.png
    // it asks \system\bg for a.png, then \system for bg\a.png, and ends when no parent is left.
    while (!dir.empty()) {
        auto it = mounts_.find(dir);
        if (it != mounts_.end()) {
            for (auto a = it->second.rbegin(); a != it->second.rend(); ++a) {
                if (ask(**a, name)) return true;
            }
        }
        std::string parent = GetPathDirectory(dir);
        std::size_t from = parent.size();
        if (from < dir.size() && dir[from] == '\\') ++from;
        name = dir.substr(from) + '\\' + name;
        dir = std::move(parent);
    }
    return false;
}

bool CPackFileManager2::Exists(const std::string& path) {
    return Walk(path,
                [](CPackFile2& archive, const std::string& name) { return archive.Exists(name); });
}

int CPackFileManager2::Open(const std::string& path, std::shared_ptr<IFileRead>& out) {
    bool found = Walk(path, [&](CPackFile2& archive, const std::string& name) {
        std::shared_ptr<IFileRead> reader;
        // Any non-zero answer (missing, damaged, unreadable) goes on with the
        // next archive.
        if (archive.OpenEntry(name, reader, verify_) != 0) return false;
        // Assigned only on success, since OpenEntry may fill its reader and still fail the digest
        // check.
        out = std::move(reader);
        return true;
    });
    return found ? 0 : 1;
}

}  // namespace QelSDK
