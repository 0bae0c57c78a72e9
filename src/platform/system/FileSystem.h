#pragma once
// Files of the game folder (the current directory), named the way the game
// data names them: CP932 bytes, '\' or '/' between the parts, letters in
// any case. A game path resolves to the file system's UTF-8 path below the
// game folder by matching each part without regard to ASCII case; a path
// that is absolute, climbs out with "..", or does not convert is refused.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace platform {

// The file system path (relative to the current directory) of the regular
// file at `gamePath`; false when there is none or the path is refused.
bool ResolveExistingFile(std::string_view gamePath, std::string& out);

// The path to write `gamePath` at: every folder must exist (matched without
// regard to case), an existing file of any case is reused, a new file takes
// the name as given. False when refused or when a folder is missing.
bool ResolveFileToWrite(std::string_view gamePath, std::string& out);

// Whether a regular file exists at `gamePath`.
bool FileExists(std::string_view gamePath);

// Removes the regular file at `gamePath` (durably); false when there is
// none or it cannot be removed.
bool RemoveFile(std::string_view gamePath);

enum class SeekFrom { Begin, End, Current };

// A buffered read-only file stream with 64-bit sizes and positions.
class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Opens the regular file at `gamePath` (closing first); false when it
    // cannot. The size is taken from the file's status now.
    bool Open(std::string_view gamePath);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    std::int64_t Size() const { return size_; }
    // Reads up to `count` bytes; answers how many were read.
    std::size_t Read(void* buffer, std::size_t count);
    // False when the stream refuses (a position before the start).
    bool Seek(std::int64_t offset, SeekFrom from);
    std::int64_t Tell() const;

private:
    std::FILE* file_ = nullptr;
    std::int64_t size_ = 0;
};

// A regular file open for reads at given offsets, with no position of its
// own, so that readers on several threads may share it. Reads go to the
// system directly, unbuffered: for reads of whole blocks.
class FileAt {
public:
    // The regular file at `gamePath`; null when it cannot be opened.
    static std::shared_ptr<FileAt> Open(std::string_view gamePath);
    ~FileAt();
    FileAt(const FileAt&) = delete;
    FileAt& operator=(const FileAt&) = delete;

    // The size when it was opened.
    std::int64_t Size() const { return size_; }
    // Reads up to `count` bytes from `offset`; answers how many were read
    // (fewer where the file ends, 0 on failure).
    std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;
    // Whether the regular file at `gamePath` is this file now (and not
    // gone, or another file put in its place). While nothing changes in its
    // folder or above, this costs no look at the file (FolderListing.h).
    // Not for several threads at once.
    bool IsAt(std::string_view gamePath);

private:
    FileAt(int fd, std::int64_t size, std::uint64_t device, std::uint64_t inode)
        : fd_(fd), size_(size), device_(device), inode_(inode) {}
    bool IsThisFile(const struct stat& st) const;

    int fd_;
    std::int64_t size_;
    std::uint64_t device_, inode_;
    // Where IsAt found the file last, and the id its folder's listing had.
    std::string checkedPath_, folder_;
    std::uint64_t listing_ = 0;
};

// A buffered file writer. `Replace` writes a temporary file beside the
// target and renames it over the target on a successful Close, so the old
// file stays whole until the new one is complete on disk. `AppendText`
// appends to the file itself, storing each line feed as CR LF.
class FileWriter {
public:
    enum class Mode { Replace, AppendText };

    FileWriter() = default;
    ~FileWriter();  // closes (and so commits) an open file
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool Open(std::string_view gamePath, Mode mode);
    bool IsOpen() const { return file_ != nullptr; }
    // False when the bytes did not all reach the stream; a replacement is
    // then abandoned at Close.
    bool Write(const void* data, std::size_t size);
    // Finishes the file: for a replacement, flushes, syncs and closes the
    // temporary file and renames it over the target. False on any failure,
    // which leaves the target as it was. Nothing happens when not open.
    bool Close();
    // Drops an open replacement without touching the target.
    void Abandon();

private:
    std::FILE* file_ = nullptr;
    Mode mode_ = Mode::Replace;
    bool failed_ = false;
    std::string target_;
    std::string temporary_;
};

// A set of replacements that reach their targets together: while a group is
// open on a thread, a replacement closed on that thread stops once its
// temporary file is complete and synced, and the group later renames the
// waiting files over their targets one after another, in the order they
// were closed. So every new file of a set is whole on disk before the first
// old one is replaced, and a stop part-way leaves each target whole, old or
// new. Groups nest; a replacement joins the innermost.
class ReplaceGroup {
public:
    ReplaceGroup();
    // Removes the temporaries not renamed yet; their targets stay as they are.
    ~ReplaceGroup();
    ReplaceGroup(const ReplaceGroup&) = delete;
    ReplaceGroup& operator=(const ReplaceGroup&) = delete;

    // Replacements waiting for their rename.
    std::size_t Pending() const { return pending_.size(); }
    // Renames the next `count` waiting files (every one when fewer wait).
    // False at the first that fails (the replace hook, or the rename): that
    // one and every later one are dropped, their targets untouched.
    bool Commit(std::size_t count);
    // The file system path of the target whose rename failed last.
    const std::string& FailedTarget() const { return failed_; }

    // For FileWriter: the group open on this thread, or null.
    static ReplaceGroup* Current();
    void Add(std::string temporary, std::string target);

private:
    struct Waiting {
        std::string temporary;
        std::string target;
    };
    void DropAll();

    std::vector<Waiting> pending_;
    std::string failed_;
    ReplaceGroup* outer_;
};

// Test hook: called with (temporary, target) after the temporary file of a
// replacement is complete and closed, just before the rename; answering
// false fails the replacement there. An empty function removes the hook.
using ReplaceHook = std::function<bool(const std::string& temporary, const std::string& target)>;
void SetReplaceHook(ReplaceHook hook);

}  // namespace platform
