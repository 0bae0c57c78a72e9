#pragma once
// Fixture archives for the pack-archive tests, written with the packer's own
// writer, and field surgery on them for the hostile cases.

#include <string>
#include <vector>

#include "../../tools/QafArchiveWriter.h"
#include "QelSDK/Auxiliary/FileIO/QelPackFileFormat.h"

namespace archivetest {

namespace fmt = QelSDK::PackFileFormat;

inline std::uint32_t KeyOf(const std::string& archive) {
    return fmt::FormKey(reinterpret_cast<const std::uint8_t*>(archive.data()) + fmt::kKeyAreaAt);
}

inline std::uint32_t Word(const std::string& bytes, std::size_t at) {
    return fmt::LoadWord(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at);
}

inline void SetWord(std::string& bytes, std::size_t at, std::uint32_t value) {
    fmt::StoreWord(reinterpret_cast<std::uint8_t*>(bytes.data()) + at, value);
}

inline bool IsScrambledHeaderWord(std::size_t at) {
    for (std::size_t w : fmt::kScrambledHeaderWords) {
        if (w == at) return true;
    }
    return false;
}

// The clear value of a header word.
inline std::uint32_t HeaderField(const std::string& archive, std::size_t at) {
    std::uint32_t v = Word(archive, at);
    return IsScrambledHeaderWord(at) ? v ^ KeyOf(archive) : v;
}

// Sets a header word to a clear value (scrambling it where the format does).
inline void SetHeaderField(std::string& archive, std::size_t at, std::uint32_t value) {
    SetWord(archive, at, IsScrambledHeaderWord(at) ? value ^ KeyOf(archive) : value);
}

// Where record `index` starts, in an archive whose directory is stored.
inline std::size_t RecordAt(const std::string& archive, int index) {
    std::size_t at = fmt::kHeaderSize;
    for (int i = 0; i < index; ++i) at += Word(archive, at) ^ KeyOf(archive);
    return at;
}

// Sets a field of record `index` (directory stored) to a clear value.
inline void SetRecordField(std::string& archive, int index, std::size_t field,
                           std::uint32_t value) {
    bool scrambled = field < fmt::kScrambledRecordWords * 4;
    SetWord(archive, RecordAt(archive, index) + field, scrambled ? value ^ KeyOf(archive) : value);
}

inline std::uint32_t RecordField(const std::string& archive, int index, std::size_t field) {
    std::uint32_t v = Word(archive, RecordAt(archive, index) + field);
    return field < fmt::kScrambledRecordWords * 4 ? v ^ KeyOf(archive) : v;
}

// Text that compresses well, so zlib entries really are compressed.
inline std::string Compressible(std::size_t size, int seed = 0) {
    std::string s;
    for (int i = 0; s.size() < size; ++i) s += "entry " + std::to_string(seed + i % 13) + " text\n";
    s.resize(size);
    return s;
}

// Bytes that do not compress, so a deflating writer stores them.
inline std::string Incompressible(std::size_t size, std::uint32_t seed = 1) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s[i] = static_cast<char>(seed >> 24);
    }
    return s;
}

}  // namespace archivetest
