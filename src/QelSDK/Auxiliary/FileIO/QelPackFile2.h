#pragma once
// One opened pack archive: its header and directory are read at Open and
// kept in memory, and the file is kept open for reading the entries while it
// stays at its path (a file put in its place is opened then, as if every
// entry opened the path anew). Entries
// are stored as they are (read in place through a range reader) or
// zlib-compressed (inflated whole into memory at open).

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/FileIO/QelPackFileFormat.h"
#include "platform/system/FileSystem.h"

namespace QelSDK {

class CPackFile2 {
public:
    // Reads header and directory. 0 success; 1 the file cannot be opened;
    // 2 no "QAF2" magic (also a file shorter than the header); 3 the file
    // cannot be opened again for the directory; 4 the compressed directory
    // does not inflate; 5 the header or directory does not fit the file
    // (sizes, offsets or records out of bounds; logged).
    int Open(const std::string& path);

    // Whether the directory holds an entry of exactly that name.
    bool Exists(const std::string& name);

    // 0 success (out holds a reader over the content); 1 no directory;
    // 2 no such entry; 3 verify was asked and the digest differs (logged;
    // out keeps the reader); 4 the compressed content cannot be read or
    // does not inflate to its size (reported; out untouched); 5 the archive
    // file cannot be opened any more.
    int OpenEntry(const std::string& name, std::shared_ptr<IFileRead>& out, bool verify);

    // The MD5 digest of the reader's content from its position on, as 32
    // lower-case hex digits; empty when a read comes back short.
    static std::string GetMD5String(IFileRead& reader);

private:
    struct Record {
        std::uint32_t dataOffset;
        std::uint32_t storedSize;
        std::uint32_t size;
        std::uint32_t method;
        std::size_t at;  // the record's place in the directory
    };

    int ReadHeaderAndDirectory();
    bool IndexRecords(std::int64_t fileSize);
    const Record* Find(const std::string& name);
    std::shared_ptr<platform::FileAt> EntryFile();
    int InflateEntry(const Record& record, std::int64_t start, std::shared_ptr<IFileRead>& out);

    std::array<std::uint8_t, PackFileFormat::kHeaderSize> header_{};
    std::string path_;
    // Open from a successful Open on; every entry reads through it at its
    // own offsets, so entries opened on several threads never meet.
    std::shared_ptr<platform::FileAt> file_;
    std::mutex fileLock_;  // for entry opens; Open runs before them, alone
    std::uint32_t key_ = 0;
    std::vector<std::uint8_t> directory_;
    std::unordered_map<std::string, Record> names_;
    std::int64_t dataStart_ = 0;  // 48 + directory stored size
};

}  // namespace QelSDK
