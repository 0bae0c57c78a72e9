#include "platform/system/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/system/FolderListing.h"
#include "platform/text/Text.h"

namespace platform {
namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Splits a game path into UTF-8 parts. "." and empty parts are dropped;
// absolute paths (a leading separator or a drive letter), ".." parts, NUL
// bytes and names that are not valid CP932 refuse the whole path.
bool SplitGamePath(std::string_view path, std::vector<std::string>& parts) {
    parts.clear();
    if (path.empty() || path[0] == '\\' || path[0] == '/') return false;
    std::vector<std::string_view> raw;
    size_t start = 0;
    for (size_t i = 0; i < path.size();) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (IsLeadByte(c)) {
            i += 2;  // the trail byte may be 0x5C; it never separates
            continue;
        }
        if (c == '\\' || c == '/') {
            raw.push_back(path.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    if (start < path.size()) raw.push_back(path.substr(start));
    for (size_t k = 0; k < raw.size(); ++k) {
        std::string_view part = raw[k];
        if (part.empty() || part == ".") continue;
        if (part == "..") return false;
        if (part.find('\0') != std::string_view::npos) return false;
        if (k == 0 && part.size() == 2 && part[1] == ':' &&
            ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z')))
            return false;
        // ASCII is the same in CP932 and UTF-8, and most names are ASCII.
        if (std::all_of(part.begin(), part.end(), [](char c) { return (c & 0x80) == 0; })) {
            parts.emplace_back(part);
            continue;
        }
        bool complete = false;
        std::string utf8 = Cp932ToUtf8(part, &complete);
        if (!complete || utf8.empty()) return false;
        parts.push_back(std::move(utf8));
    }
    return !parts.empty();
}

enum class Kind { Missing, File, Folder, Other };

Kind KindOf(const std::string& path, struct stat* status = nullptr) {
    struct stat own;
    struct stat& st = status ? *status : own;
    if (::stat(path.c_str(), &st) != 0) return Kind::Missing;
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    return Kind::Other;
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// Resolves parts[from...] below `folder` to an entry of kind `want`: the
// exact name first, then the names that differ from it only in case (two
// folders whose names differ only in case are both searched).
bool Resolve(const std::vector<std::string>& parts, size_t from, const std::string& folder,
             Kind want, std::string& out, struct stat* status = nullptr) {
    bool last = from + 1 == parts.size();
    Kind kind = last ? want : Kind::Folder;
    std::vector<std::string> names;
    // A folder that cannot be listed may still let its entries be reached.
    // The changes reported so far are taken in once, for the first part.
    if (!FindNamesInFolder(folder, parts[from], names, from == 0)) names.assign(1, parts[from]);
    for (const std::string& name : names) {
        std::string path = Join(folder, name);
        if (KindOf(path, last ? status : nullptr) != kind) continue;
        if (last) {
            out = std::move(path);
            return true;
        }
        if (Resolve(parts, from + 1, path, want, out, status)) return true;
    }
    return false;
}

std::mutex& HookLock() {
    static std::mutex lock;
    return lock;
}

ReplaceHook& Hook() {
    static ReplaceHook hook;
    return hook;
}

bool RunReplaceHook(const std::string& temporary, const std::string& target) {
    std::lock_guard<std::mutex> guard(HookLock());
    return !Hook() || Hook()(temporary, target);
}

// Makes a rename durable; file systems that cannot sync a folder are fine.
void SyncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool ResolveExistingFile(std::string_view gamePath, std::string& out) {
    std::vector<std::string> parts;
    return SplitGamePath(gamePath, parts) && Resolve(parts, 0, "", Kind::File, out);
}

bool ResolveFileToWrite(std::string_view gamePath, std::string& out) {
    std::vector<std::string> parts;
    if (!SplitGamePath(gamePath, parts)) return false;
    // An existing file of any case is written over.
    if (Resolve(parts, 0, "", Kind::File, out)) return true;
    std::string folder;
    if (parts.size() > 1) {
        std::vector<std::string> folders(parts.begin(), parts.end() - 1);
        if (!Resolve(folders, 0, "", Kind::Folder, folder)) return false;
    }
    out = Join(folder, parts.back());
    // A folder (or anything else) of that name cannot be written over.
    return KindOf(out) == Kind::Missing;
}

bool FileExists(std::string_view gamePath) {
    std::string path;
    return ResolveExistingFile(gamePath, path);
}

bool RemoveFile(std::string_view gamePath) {
    std::string path;
    if (!ResolveExistingFile(gamePath, path) || ::unlink(path.c_str()) != 0) return false;
    SyncFolderOf(path);
    return true;
}

// ---- FileReader

FileReader::~FileReader() { Close(); }

bool FileReader::Open(std::string_view gamePath) {
    Close();
    std::string path;
    if (!ResolveExistingFile(gamePath, path)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file) return false;
    struct stat st;
    if (::fstat(::fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file);
        return false;
    }
    file_ = file;
    size_ = static_cast<std::int64_t>(st.st_size);
    return true;
}

void FileReader::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
}

std::size_t FileReader::Read(void* buffer, std::size_t count) {
    if (!file_ || count == 0) return 0;
    return std::fread(buffer, 1, count, file_);
}

bool FileReader::Seek(std::int64_t offset, SeekFrom from) {
    if (!file_) return false;
    int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::End ? SEEK_END : SEEK_CUR;
    return ::fseeko(file_, static_cast<off_t>(offset), whence) == 0;
}

std::int64_t FileReader::Tell() const {
    if (!file_) return 0;
    off_t at = ::ftello(file_);
    return at < 0 ? 0 : static_cast<std::int64_t>(at);
}

// ---- FileAt

std::shared_ptr<FileAt> FileAt::Open(std::string_view gamePath) {
    std::string path;
    if (!ResolveExistingFile(gamePath, path)) return nullptr;
    // Not blocking, so that a pipe in the file's place cannot hang the open;
    // reads of a regular file do not heed the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<FileAt>(new FileAt(fd, static_cast<std::int64_t>(st.st_size),
                                              static_cast<std::uint64_t>(st.st_dev),
                                              static_cast<std::uint64_t>(st.st_ino)));
}

bool FileAt::IsAt(std::string_view gamePath) {
    // Nothing was made, removed or renamed in its folder or above since
    // the file was last found there: the path still names it.
    if (listing_ != 0 && gamePath == checkedPath_ && FolderListingId(folder_) == listing_)
        return true;
    listing_ = 0;
    std::vector<std::string> parts;
    std::string path;
    struct stat st;
    if (!SplitGamePath(gamePath, parts) || !Resolve(parts, 0, "", Kind::File, path, &st) ||
        !IsThisFile(st))
        return false;
    // The listing's id is taken before the second look, so that a change
    // after that look changes the id.
    const size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    const std::uint64_t id = FolderListingId(folder);
    if (::stat(path.c_str(), &st) != 0 || !IsThisFile(st)) return false;
    folder_ = std::move(folder);
    checkedPath_ = std::string(gamePath);
    listing_ = id;
    return true;
}

bool FileAt::IsThisFile(const struct stat& st) const {
    return S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_dev) == device_ &&
           static_cast<std::uint64_t>(st.st_ino) == inode_;
}

FileAt::~FileAt() { ::close(fd_); }

std::size_t FileAt::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
    if (offset < 0) return 0;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd_, static_cast<char*>(buffer) + done, count - done,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// ---- FileWriter

FileWriter::~FileWriter() { Close(); }

bool FileWriter::Open(std::string_view gamePath, Mode mode) {
    Close();
    std::string target;
    if (!ResolveFileToWrite(gamePath, target)) return false;
    if (mode == Mode::AppendText) {
        std::FILE* file = std::fopen(target.c_str(), "abe");
        if (!file) return false;
        file_ = file;
    } else {
        size_t slash = target.rfind('/');
        std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
        std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        std::string pattern = folder + "." + name + ".XXXXXX";
        int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st;
        mode_t perms = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
        ::fchmod(fd, perms);
        std::FILE* file = ::fdopen(fd, "wb");
        if (!file) {
            ::close(fd);
            ::unlink(pattern.c_str());
            return false;
        }
        file_ = file;
        temporary_ = std::move(pattern);
    }
    mode_ = mode;
    failed_ = false;
    target_ = std::move(target);
    return true;
}

bool FileWriter::Write(const void* data, std::size_t size) {
    if (!file_) return false;
    if (size == 0) return true;
    bool ok = true;
    if (mode_ == Mode::AppendText) {
        // Text mode: every line feed goes out as CR LF.
        const char* p = static_cast<const char*>(data);
        const char* end = p + size;
        while (ok && p < end) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
            const char* stop = lf ? lf : end;
            if (stop > p) ok = std::fwrite(p, stop - p, 1, file_) == 1;
            if (ok && lf) ok = std::fwrite("\r\n", 2, 1, file_) == 1;
            p = lf ? lf + 1 : end;
        }
    } else {
        ok = std::fwrite(data, size, 1, file_) == 1;
    }
    if (!ok) failed_ = true;
    return ok;
}

bool FileWriter::Close() {
    if (!file_) return true;
    std::FILE* file = file_;
    file_ = nullptr;
    if (mode_ == Mode::AppendText) {
        bool ok = std::fflush(file) == 0 && !failed_;
        if (std::fclose(file) != 0) ok = false;
        return ok;
    }
    bool ok = !failed_ && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    if (std::fclose(file) != 0) ok = false;
    if (ok && ReplaceGroup::Current()) {
        // The group renames it with the rest of its set.
        ReplaceGroup::Current()->Add(std::move(temporary_), std::move(target_));
        temporary_.clear();
        return true;
    }
    if (ok) ok = RunReplaceHook(temporary_, target_);
    if (ok) ok = std::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (ok) {
        SyncFolderOf(target_);
    } else {
        ::unlink(temporary_.c_str());
    }
    temporary_.clear();
    return ok;
}

void FileWriter::Abandon() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    if (mode_ == Mode::Replace) ::unlink(temporary_.c_str());
    temporary_.clear();
}

// ---- ReplaceGroup

namespace {
thread_local ReplaceGroup* currentGroup = nullptr;
}  // namespace

ReplaceGroup::ReplaceGroup() : outer_(currentGroup) { currentGroup = this; }

ReplaceGroup::~ReplaceGroup() {
    DropAll();
    currentGroup = outer_;
}

ReplaceGroup* ReplaceGroup::Current() { return currentGroup; }

void ReplaceGroup::Add(std::string temporary, std::string target) {
    pending_.push_back({std::move(temporary), std::move(target)});
}

bool ReplaceGroup::Commit(std::size_t count) {
    count = std::min(count, pending_.size());
    std::size_t done = 0;
    for (; done < count; ++done) {
        const Waiting& w = pending_[done];
        if (!RunReplaceHook(w.temporary, w.target) ||
            std::rename(w.temporary.c_str(), w.target.c_str()) != 0) {
            failed_ = w.target;
            break;
        }
        SyncFolderOf(w.target);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
    if (done == count) return true;
    DropAll();
    return false;
}

void ReplaceGroup::DropAll() {
    for (const Waiting& w : pending_) ::unlink(w.temporary.c_str());
    pending_.clear();
}

void SetReplaceHook(ReplaceHook hook) {
    std::lock_guard<std::mutex> guard(HookLock());
    Hook() = std::move(hook);
}

}  // namespace platform
