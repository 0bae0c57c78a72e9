#pragma once
// The layout of a pack archive ("QAF2"), shared by the reader and the tool
// that writes archives. All numbers are 32-bit little-endian.
//
//   0   header (48 bytes)
//   48  directory: entry records, zlib-compressed when the header says so
//   48 + directory stored size: the data area
//
// The header words marked scrambled below and the first four words of every
// entry record are stored XOR-ed with a key formed from the key area.

#include <cstddef>
#include <cstdint>

#include "QelSDK/Auxiliary/QelLittleEndian.h"

namespace QelSDK::PackFileFormat {

inline constexpr char kMagic[4] = {'Q', 'A', 'F', '2'};
inline constexpr std::uint32_t kVersion = 0x100;
inline constexpr std::uint32_t kDirectoryZlib = 1;

// Header offsets.
inline constexpr std::size_t kHeaderSize = 48;
inline constexpr std::size_t kMagicAt = 0;
inline constexpr std::size_t kVersionAt = 4;
inline constexpr std::size_t kEntryCountAt = 8;            // scrambled
inline constexpr std::size_t kNameHintAt = 12;             // scrambled
inline constexpr std::size_t kDirectoryStoredSizeAt = 16;  // scrambled
inline constexpr std::size_t kDirectorySizeAt = 20;        // scrambled, size after inflation
inline constexpr std::size_t kDirectoryCompressionAt = 24;
inline constexpr std::size_t kReservedAt = 28;  // scrambled
inline constexpr std::size_t kKeyAreaAt = 32;
inline constexpr std::size_t kKeyAreaSize = 16;
static_assert(kKeyAreaAt + kKeyAreaSize == kHeaderSize);
inline constexpr std::size_t kScrambledHeaderWords[] = {
    kEntryCountAt, kNameHintAt, kDirectoryStoredSizeAt, kDirectorySizeAt, kReservedAt};

// Entry record offsets. The first four words are scrambled.
inline constexpr std::size_t kRecordLengthAt = 0;
inline constexpr std::size_t kDataOffsetAt = 4;  // from the start of the data area
inline constexpr std::size_t kStoredSizeAt = 8;
inline constexpr std::size_t kSizeAt = 12;
inline constexpr std::size_t kDigestAt = 16;  // 32 lower-case hex digits, no terminator
inline constexpr std::size_t kDigestSize = 32;
inline constexpr std::size_t kMethodAt = 48;
inline constexpr std::size_t kNameAt = 52;  // zero-terminated, '\' separated, lower case
inline constexpr std::size_t kScrambledRecordWords = 4;
static_assert(kDigestAt + kDigestSize == kMethodAt && kMethodAt + 4 == kNameAt);
// A record holds at least its fixed part and a name's terminator.
inline constexpr std::size_t kMinRecordSize = kNameAt + 1;

inline constexpr std::uint32_t kMethodStored = 0;
inline constexpr std::uint32_t kMethodZlib = 1;

// The key: bytes 3, 14, 7 and 10 of the key area, lowest byte first.
inline std::uint32_t FormKey(const std::uint8_t* keyArea) {
    return std::uint32_t{keyArea[3]} | std::uint32_t{keyArea[14]} << 8 |
           std::uint32_t{keyArea[7]} << 16 | std::uint32_t{keyArea[10]} << 24;
}

// The format's words, in the engine's one little-endian helper.
inline std::uint32_t LoadWord(const std::uint8_t* p) { return LoadLE32(p); }
inline void StoreWord(std::uint8_t* p, std::uint32_t v) { StoreLE32(p, v); }

// The largest directory an archive may claim, as stored and after inflation.
inline constexpr std::uint64_t kMaxDirectorySize = 256u << 20;

}  // namespace QelSDK::PackFileFormat
