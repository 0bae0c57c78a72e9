#include "QelSDK/Auxiliary/FileIO/QelPackFile2.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "QelSDK/Auxiliary/Compress/QelCompressZlib.h"
#include "QelSDK/Auxiliary/Compress/QelMD5.h"
#include "QelSDK/Auxiliary/FileIO/QelFileReadFileRange.h"
#include "QelSDK/Auxiliary/FileIO/QelFileReadMemory.h"
#include "QelSDK/Auxiliary/FileIO/QelFileReadNormal.h"
#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

namespace fmt = PackFileFormat;

namespace {

constexpr int kMD5Piece = 262144;

std::uint32_t HeaderWord(const std::array<std::uint8_t, fmt::kHeaderSize>& header, std::size_t at) {
    return fmt::LoadWord(header.data() + at);
}

}  // namespace

int CPackFile2::Open(const std::string& path) {
    names_.clear();
    directory_.clear();
    path_ = path;
    dataStart_ = 0;
    file_.reset();
    int result = ReadHeaderAndDirectory();
    // The file stays open for the entries: opening it for each one would
    // cost more than reading a small entry.
    if (result == 0) {
        file_ = platform::FileAt::Open(path_);
        if (!file_) result = 1;
    }
    if (result != 0) {
        if (result == 5) LogMessage(QEL_HERE, 0, SJIS("ファイルが破損しています %s"), path.c_str());
        names_.clear();
        directory_.clear();
        path_.clear();
        file_.reset();
    }
    return result;
}

// The archive's file as it is at its path now: the one held open while it
// stays there, else the file put in its place, or null when there is none,
// just as if every entry opened the path anew.
std::shared_ptr<platform::FileAt> CPackFile2::EntryFile() {
    std::lock_guard<std::mutex> lock(fileLock_);
    if (file_ && !file_->IsAt(path_)) file_ = platform::FileAt::Open(path_);
    return file_;
}

int CPackFile2::ReadHeaderAndDirectory() {
    std::int64_t fileSize;
    {
        CFileReadNormal file;
        if (file.Open(path_) != 0) return 1;
        fileSize = file.GetSize64();
        header_.fill(0);
        // A file shorter than the header cannot be an archive.
        if (file.Read(header_.data(), fmt::kHeaderSize) != static_cast<int>(fmt::kHeaderSize))
            return 2;
    }
    key_ = fmt::FormKey(header_.data() + fmt::kKeyAreaAt);
    for (std::size_t at : fmt::kScrambledHeaderWords) {
        fmt::StoreWord(header_.data() + at, HeaderWord(header_, at) ^ key_);
    }
    if (std::memcmp(header_.data() + fmt::kMagicAt, fmt::kMagic, 4) != 0) return 2;
    std::uint32_t version = HeaderWord(header_, fmt::kVersionAt);
    AssertReport(QEL_HERE, version != fmt::kVersion, SJIS("バージョンがおかしいです %x"), version);

    // Every size is checked against the file and sane limits before
    // anything is allocated for it.
    std::uint32_t storedSize = HeaderWord(header_, fmt::kDirectoryStoredSizeAt);
    std::uint32_t size = HeaderWord(header_, fmt::kDirectorySizeAt);
    bool compressed = HeaderWord(header_, fmt::kDirectoryCompressionAt) == fmt::kDirectoryZlib;
    if (storedSize > fileSize - static_cast<std::int64_t>(fmt::kHeaderSize)) return 5;
    if (storedSize > fmt::kMaxDirectorySize) return 5;
    if (compressed && (size > fmt::kMaxDirectorySize ||
                       size > std::uint64_t{storedSize} * CCompressZlib::kMaxInflateRatio))
        return 5;
    dataStart_ = static_cast<std::int64_t>(fmt::kHeaderSize) + storedSize;

    std::vector<std::uint8_t> stored(storedSize);
    {
        CFileReadNormal file;
        if (file.Open(path_) != 0) return 3;
        file.Seek(static_cast<int>(fmt::kHeaderSize), kSeekBegin);
        if (storedSize > 0 &&
            file.Read(stored.data(), static_cast<int>(storedSize)) != static_cast<int>(storedSize))
            return 5;  // the file shrank under us
    }
    if (compressed) {
        directory_.assign(size, 0);
        CCompressZlib zlib;
        int produced = 0;
        if (zlib.Decompress(stored.data(), storedSize, directory_.data(), size, produced) != 0) {
            LogMessage(QEL_HERE, 0, SJIS("アーカイブの展開に失敗"));
            return 4;
        }
        directory_.resize(static_cast<std::size_t>(produced));
    } else {
        directory_ = std::move(stored);
    }
    return IndexRecords(fileSize) ? 0 : 5;
}

// Unscrambles every record and enters it into the name table. Each record
// must lie inside the directory with its name terminated, name a known
// method, and point at data inside the file; otherwise the archive is bad.
bool CPackFile2::IndexRecords(std::int64_t fileSize) {
    std::uint32_t count = HeaderWord(header_, fmt::kEntryCountAt);
    if (count > directory_.size() / fmt::kMinRecordSize) return false;
    names_.reserve(std::min(HeaderWord(header_, fmt::kNameHintAt), count));
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (directory_.size() - at < fmt::kMinRecordSize) return false;
        std::uint8_t* record = directory_.data() + at;
        for (std::size_t w = 0; w < fmt::kScrambledRecordWords; ++w) {
            fmt::StoreWord(record + w * 4, fmt::LoadWord(record + w * 4) ^ key_);
        }
        std::uint32_t length = fmt::LoadWord(record + fmt::kRecordLengthAt);
        if (length < fmt::kMinRecordSize || length > directory_.size() - at) return false;
        const std::uint8_t* name = record + fmt::kNameAt;
        const void* end = std::memchr(name, 0, length - fmt::kNameAt);
        if (!end) return false;

        Record r;
        r.dataOffset = fmt::LoadWord(record + fmt::kDataOffsetAt);
        r.storedSize = fmt::LoadWord(record + fmt::kStoredSizeAt);
        r.size = fmt::LoadWord(record + fmt::kSizeAt);
        r.method = fmt::LoadWord(record + fmt::kMethodAt);
        r.at = at;
        if (r.size > INT_MAX || r.storedSize > INT_MAX) return false;
        if (r.method == fmt::kMethodStored) {
            if (r.storedSize != r.size) return false;
        } else if (r.method == fmt::kMethodZlib) {
            if (r.size > std::uint64_t{r.storedSize} * CCompressZlib::kMaxInflateRatio)
                return false;
        } else {
            return false;
        }
        if (dataStart_ + r.dataOffset + r.storedSize > fileSize) return false;

        // Of several records with one name the first wins.
        std::string key(reinterpret_cast<const char*>(name),
                        static_cast<const std::uint8_t*>(end) - name);
        names_.try_emplace(std::move(key), r);
        at += length;
    }
    return true;
}

const CPackFile2::Record* CPackFile2::Find(const std::string& name) {
    auto it = names_.find(name);
    return it == names_.end() ? nullptr : &it->second;
}

bool CPackFile2::Exists(const std::string& name) {
    AssertReport(QEL_HERE, directory_.empty(), SJIS("ファイルを読み込んでいません"));
    if (directory_.empty()) return false;
    return Find(name) != nullptr;
}

int CPackFile2::OpenEntry(const std::string& name, std::shared_ptr<IFileRead>& out, bool verify) {
    AssertReport(QEL_HERE, directory_.empty(), SJIS("ファイルを読み込んでいません"));
    if (directory_.empty()) return 1;
    const Record* record = Find(name);
    if (!record) return 2;

    std::int64_t start = dataStart_ + record->dataOffset;
    if (record->method == fmt::kMethodStored) {
        auto range = std::make_shared<CFileReadFileRange>();
        if (range->Open(EntryFile(), start, static_cast<int>(record->size)) != 0) return 5;
        out = range;
    } else {
        int result = InflateEntry(*record, start, out);
        if (result != 0) return result;
    }

    if (verify) {
        std::string digest = GetMD5String(*out);
        out->Seek(0, kSeekBegin);
        const char* expected =
            reinterpret_cast<const char*>(directory_.data() + record->at + fmt::kDigestAt);
        if (digest.size() != fmt::kDigestSize ||
            std::memcmp(digest.data(), expected, fmt::kDigestSize) != 0) {
            LogMessage(QEL_HERE, 0, SJIS("ファイルが破損しています %s"), name.c_str());
            return 3;
        }
    }
    return 0;
}

// Inflates a compressed entry into a block the reader owns. A stream that
// cannot be read whole, does not inflate, or inflates to another size is
// reported and answers 4: the lookup then goes on as for a missing entry.
int CPackFile2::InflateEntry(const Record& record, std::int64_t start,
                             std::shared_ptr<IFileRead>& out) {
    CFileReadFileRange range;
    if (range.Open(EntryFile(), start, static_cast<int>(record.storedSize)) != 0) return 5;
    std::vector<std::uint8_t> stored(record.storedSize);
    int got =
        record.storedSize > 0 ? range.Read(stored.data(), static_cast<int>(record.storedSize)) : 0;
    range.Close();

    // The block grows as inflation delivers, so a size the stream does not
    // hold costs nothing.
    std::shared_ptr<std::uint8_t[]> block;
    int produced = 0;
    bool ok = got == static_cast<int>(record.storedSize) &&
              CCompressZlib::DecompressToBlock(stored.data(), record.storedSize, record.size, block,
                                               produced) == 0;
    if (!ok) {
        AssertReport(QEL_HERE, true, SJIS("展開サイズが違います %d %d"),
                     static_cast<int>(record.size), produced);
        return 4;
    }
    auto memory = std::make_shared<CFileReadMemory>();
    memory->Open(std::move(block), static_cast<int>(record.size));
    out = memory;
    return 0;
}

std::string CPackFile2::GetMD5String(IFileRead& reader) {
    CMD5 md5;
    std::vector<std::uint8_t> piece(kMD5Piece);
    int left = reader.GetSize() - reader.GetPosition();
    while (left > 0) {
        int want = std::min(left, kMD5Piece);
        if (reader.Read(piece.data(), want) != want) return {};
        md5.Update(piece.data(), static_cast<std::size_t>(want));
        left -= want;
    }
    return CMD5::ToHex(md5.Finish());
}

}  // namespace QelSDK
