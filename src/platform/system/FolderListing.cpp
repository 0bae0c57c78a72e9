#include "platform/system/FolderListing.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/text/AsciiCase.h"

namespace platform {
namespace {

void BeforeFork();
void AfterForkInParent();
void AfterForkInChild();

// Whatever changes the names in a folder, or the folder itself.
constexpr std::uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// One folder's names, grouped by their ASCII lower case, each group in
// byte order.
using Names = std::unordered_map<std::string, std::vector<std::string>>;

bool ReadFolder(const std::string& folder, Names& names) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    while (struct dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        names[AsciiLower(name)].push_back(name);
    }
    ::closedir(dir);
    for (auto& group : names) std::sort(group.second.begin(), group.second.end());
    return true;
}

void Answer(const Names& names, const std::string& name, std::vector<std::string>& found) {
    found.clear();
    const auto group = names.find(AsciiLower(name));
    if (group == names.end()) return;
    const std::vector<std::string>& all = group->second;
    if (std::binary_search(all.begin(), all.end(), name)) found.push_back(name);
    for (const std::string& other : all) {
        if (other != name) found.push_back(other);
    }
}

class Listings {
public:
    Listings() { ::pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild); }

    bool Find(const std::string& folder, const std::string& name, std::vector<std::string>& found,
              bool takeChanges) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (takeChanges) {
            FollowCurrentDirectory();
            TakeChanges();
        }
        Names unkept;
        const Folder* listed = Listed(folder, unkept);
        if (!listed && !readable_) return false;
        Answer(listed ? listed->names : unkept, name, found);
        return true;
    }

    std::uint64_t Id(const std::string& folder) {
        std::lock_guard<std::mutex> lock(mutex_);
        FollowCurrentDirectory();
        TakeChanges();
        Names unkept;
        const Folder* listed = Listed(folder, unkept);
        return listed ? listed->id : 0;
    }

    void Forget() {
        std::lock_guard<std::mutex> lock(mutex_);
        Close();  // the watches go with the descriptor
    }

    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }
    // In a child just made by fork, where the lock is held (BeforeFork).
    void StartAfresh() {
        Close();
        mutex_.unlock();
    }

private:
    struct Folder {
        Names names;
        int wd;
        std::uint64_t id;  // never the same for two listings
    };

    // The kept listing of `folder`, read now when there is none. When it
    // cannot be kept (not watched) it is read into `unkept` and null is
    // answered; readable_ tells whether the folder could be read at all.
    const Folder* Listed(const std::string& folder, Names& unkept) {
        readable_ = true;
        auto it = folders_.find(folder);
        if (it != folders_.end()) return &it->second;
        // Watched before it is read, so that no change after the read goes
        // unreported.
        const int wd = Watch(folder);
        Names names;
        if (!ReadFolder(folder, names)) {
            readable_ = false;
            return nullptr;
        }
        if (wd < 0) {
            unkept = std::move(names);
            return nullptr;
        }
        it = folders_.emplace(folder, Folder{std::move(names), wd, ++lastId_}).first;
        std::vector<std::string>& paths = watched_[wd];
        if (std::find(paths.begin(), paths.end(), folder) == paths.end()) paths.push_back(folder);
        return &it->second;
    }

    int Watch(const std::string& folder) {
        if (fd_ < 0 && !failed_) {
            fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            failed_ = fd_ < 0;
        }
        if (fd_ < 0) return -1;
        return ::inotify_add_watch(fd_, folder.empty() ? "." : folder.c_str(), kWatchMask);
    }

    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        failed_ = false;
        folders_.clear();
        watched_.clear();
    }

    // The listings are of folders relative to the current directory: when
    // another folder became current (by any means: this process's chdir,
    // a library's, a shell's cd before an exec), they all go. One stat.
    void FollowCurrentDirectory() {
        struct stat st;
        const bool known = ::stat(".", &st) == 0;
        if (known && haveCurrent_ && st.st_dev == currentDevice_ && st.st_ino == currentInode_)
            return;
        Close();
        haveCurrent_ = known;
        currentDevice_ = known ? st.st_dev : 0;
        currentInode_ = known ? st.st_ino : 0;
    }

    // Drops a folder's listing and every listing below it.
    void Drop(const std::string& folder) {
        if (folder.empty()) {
            folders_.clear();
            watched_.clear();
            return;
        }
        folders_.erase(folder);
        const std::string below = folder + "/";
        auto it = folders_.lower_bound(below);
        while (it != folders_.end() && it->first.compare(0, below.size(), below) == 0)
            it = folders_.erase(it);
    }

    void DropWatched(int wd) {
        const auto paths = watched_.find(wd);
        if (paths == watched_.end()) return;
        const std::vector<std::string> folders = std::move(paths->second);
        watched_.erase(paths);
        for (const std::string& folder : folders) {
            const auto it = folders_.find(folder);
            if (it != folders_.end() && it->second.wd == wd) Drop(folder);
        }
    }

    // Takes in what the system reported since the last lookup: one call
    // when nothing changed.
    void TakeChanges() {
        if (fd_ < 0) return;
        int pending = 0;
        if (::ioctl(fd_, FIONREAD, &pending) != 0 || pending <= 0) return;
        alignas(struct inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) return;
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
                if (e->mask & IN_Q_OVERFLOW) {
                    folders_.clear();  // changes were lost: nothing can be trusted
                    watched_.clear();
                } else {
                    DropWatched(e->wd);
                }
                at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
            }
        }
    }

    std::mutex mutex_;
    std::uint64_t lastId_ = 0;
    bool readable_ = true;  // of the folder Listed last
    int fd_ = -1;
    bool failed_ = false;       // inotify cannot be had: folders are read every time
    bool haveCurrent_ = false;  // the current directory the listings belong to
    dev_t currentDevice_ = 0;
    ino_t currentInode_ = 0;
    std::map<std::string, Folder> folders_;
    std::unordered_map<int, std::vector<std::string>> watched_;  // watch -> folders
};

// Never destroyed, so that lookups from other static destructors stay safe.
Listings& TheListings() {
    static Listings* const listings = new Listings;
    return *listings;
}

// A child process shares the parent's inotify queue: were it to read the
// queue, the parent would miss what it read. It starts afresh instead.
void BeforeFork() { TheListings().Lock(); }
void AfterForkInParent() { TheListings().Unlock(); }
void AfterForkInChild() { TheListings().StartAfresh(); }

}  // namespace

bool FindNamesInFolder(const std::string& folder, const std::string& name,
                       std::vector<std::string>& found, bool takeChanges) {
    return TheListings().Find(folder, name, found, takeChanges);
}

std::uint64_t FolderListingId(const std::string& folder) { return TheListings().Id(folder); }

void ForgetFolderListings() { TheListings().Forget(); }

}  // namespace platform
