#pragma once
// Bounds-checked reading of the fields of an image file's bytes. Every
// read answers false, and takes nothing, when fewer bytes remain than it
// needs; a reader can be narrowed to a declared section of the bytes.

#include <cstddef>
#include <cstdint>

#include "QelSDK/Auxiliary/QelLittleEndian.h"

namespace QelSDK {

// Big-endian fields (PNG, PSD); little-endian ones are in QelLittleEndian.h.
inline std::uint16_t LoadBE16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}
inline std::uint32_t LoadBE32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

class CByteReader {
public:
    CByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Remaining() const { return size_ - position_; }

    // The next n bytes, or null (nothing taken) when fewer remain.
    const std::uint8_t* Take(std::uint64_t n) {
        if (n > Remaining()) return nullptr;
        const std::uint8_t* p = data_ + position_;
        position_ += static_cast<std::size_t>(n);
        return p;
    }
    bool Skip(std::uint64_t n) { return Take(n) != nullptr; }
    // Takes the next n bytes as a reader of their own.
    bool Section(std::uint64_t n, CByteReader& section) {
        const std::uint8_t* p = Take(n);
        if (!p) return false;
        section = CByteReader(p, static_cast<std::size_t>(n));
        return true;
    }

    bool U8(std::uint8_t& v) {
        return Field(v, 1, [](const std::uint8_t* p) { return *p; });
    }
    bool BE16(std::uint16_t& v) { return Field(v, 2, LoadBE16); }
    bool BE32(std::uint32_t& v) { return Field(v, 4, LoadBE32); }
    bool BE16(std::int16_t& v) { return Field(v, 2, LoadBE16); }
    bool BE32(std::int32_t& v) { return Field(v, 4, LoadBE32); }

private:
    template <class T, class Load>
    bool Field(T& v, std::uint64_t n, Load load) {
        const std::uint8_t* p = Take(n);
        if (!p) return false;
        v = static_cast<T>(load(p));
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace QelSDK
