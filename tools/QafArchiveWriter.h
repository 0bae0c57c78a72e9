#pragma once
// Writes pack archives ("QAF2") exactly as the engine reads them: the
// 48-byte header, the directory of entry records (zlib-compressed when that
// is asked and makes it smaller) and the data area, each entry stored or
// zlib-compressed, with the MD5 digest of its content.
//
// Scrambling: the header's entry count, name-table hint, directory stored
// size, directory size and reserved word, and the first four words of every
// record (record length, data offset, stored size, size) are XOR-ed with a
// key made of bytes 3, 14, 7 and 10 of the 16-byte key area, lowest byte
// first (PackFileFormat::FormKey). The key area is filled from the MD5 of
// the entries, so the same input always gives the same archive.
//
// Header-only: the packer tool, the tests and the benchmarks share it.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/Compress/QelCompressZlib.h"
#include "QelSDK/Auxiliary/Compress/QelMD5.h"
#include "QelSDK/Auxiliary/FileIO/QelPackFileFormat.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"

namespace qaf {

struct Entry {
    std::string name;  // CP932, relative to the mount directory; '/' or '\'
    std::string content;
};

struct Options {
    bool deflateEntries = true;    // each entry compressed when that pays
    bool deflateDirectory = true;  // the directory compressed when that pays
};

namespace detail {

inline void Append(std::string& out, std::uint32_t v) {
    std::uint8_t b[4];
    QelSDK::PackFileFormat::StoreWord(b, v);
    out.append(reinterpret_cast<const char*>(b), 4);
}

inline void Scramble(std::string& bytes, std::size_t at, std::uint32_t key) {
    auto* p = reinterpret_cast<std::uint8_t*>(bytes.data() + at);
    QelSDK::PackFileFormat::StoreWord(p, QelSDK::PackFileFormat::LoadWord(p) ^ key);
}

// True with `out` set to the zlib stream of `bytes` when that is shorter
// than they are; false otherwise (`out` is then of no use).
inline bool Deflate(const std::string& bytes, std::string& out) {
    if (bytes.empty()) return false;
    out.assign(bytes.size() - 1, '\0');
    int produced = 0;
    QelSDK::CCompressZlib zlib;
    if (zlib.Compress(bytes.data(), static_cast<std::uint32_t>(bytes.size()), out.data(),
                      static_cast<std::uint32_t>(out.size()), produced) != 0)
        return false;
    out.resize(static_cast<std::size_t>(produced));
    return true;
}

inline std::string Hex(const std::string& content) {
    QelSDK::CMD5 md5;
    md5.Update(content.data(), content.size());
    return QelSDK::CMD5::ToHex(md5.Finish());
}

}  // namespace detail

// The whole archive. Names are lower-cased and take '\' as separator.
inline std::string BuildArchive(const std::vector<Entry>& entries, const Options& options = {}) {
    namespace fmt = QelSDK::PackFileFormat;
    std::string directory;
    std::string data;
    std::vector<std::size_t> recordStarts;
    QelSDK::CMD5 keySource;
    for (const Entry& entry : entries) {
        std::string name = QelSDK::ToLower(QelSDK::ToBackslashes(entry.name));
        std::string stored;
        std::uint32_t method = fmt::kMethodZlib;
        if (!options.deflateEntries || !detail::Deflate(entry.content, stored)) {
            stored = entry.content;
            method = fmt::kMethodStored;
        }
        std::string digest = detail::Hex(entry.content);
        keySource.Update(digest.data(), digest.size());
        keySource.Update(name.data(), name.size() + 1);

        recordStarts.push_back(directory.size());
        detail::Append(directory, static_cast<std::uint32_t>(fmt::kNameAt + name.size() + 1));
        detail::Append(directory, static_cast<std::uint32_t>(data.size()));
        detail::Append(directory, static_cast<std::uint32_t>(stored.size()));
        detail::Append(directory, static_cast<std::uint32_t>(entry.content.size()));
        directory += digest;
        detail::Append(directory, method);
        directory.append(name.c_str(), name.size() + 1);
        data += stored;
    }

    QelSDK::CMD5::Digest keyArea = keySource.Finish();
    std::uint32_t key = fmt::FormKey(keyArea.data());
    for (std::size_t start : recordStarts) {
        for (std::size_t w = 0; w < fmt::kScrambledRecordWords; ++w) {
            detail::Scramble(directory, start + w * 4, key);
        }
    }
    std::uint32_t directorySize = static_cast<std::uint32_t>(directory.size());
    std::uint32_t compression = 0;
    std::string packed;
    if (options.deflateDirectory && detail::Deflate(directory, packed)) {
        directory = std::move(packed);
        compression = fmt::kDirectoryZlib;
    }

    std::string archive(fmt::kMagic, 4);
    detail::Append(archive, fmt::kVersion);
    detail::Append(archive, static_cast<std::uint32_t>(entries.size()));
    detail::Append(archive, static_cast<std::uint32_t>(entries.size()));  // name-table hint
    detail::Append(archive, static_cast<std::uint32_t>(directory.size()));
    detail::Append(archive, directorySize);
    detail::Append(archive, compression);
    detail::Append(archive, 0);  // reserved
    archive.append(reinterpret_cast<const char*>(keyArea.data()), keyArea.size());
    for (std::size_t at : fmt::kScrambledHeaderWords) detail::Scramble(archive, at, key);
    archive += directory;
    archive += data;
    return archive;
}

}  // namespace qaf
