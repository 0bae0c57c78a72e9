#pragma once
// The render device's glyph cache: glyph textures by font (face, width,
// height) and character code, so that a character is rasterised only once
// while it stays in use. Entries are ordered by their last use; Trim (once
// a frame, at the flip) keeps the 200 used last, so every character of a
// frame stays cached until the next flip however long the page.
//
// Typical use:
//   CTextuerFontChar glyph = cache.Get(font, code);  // empty on failure
//   ... draw it ...; at the flip: cache.Trim(); before a mode change: cache.Clear();
//
// Main thread only; it takes no lock.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "QelSDK/Graphic/QelFont.h"
#include "QelSDK/Graphic/QelTextuerFontChar.h"

namespace QelSDK {

// A cached character: the font's face, width and height, and the code. The
// font's anti-aliasing is not part of it, so fonts of one face and size
// share their glyphs.
struct GLYPHKEY {
    std::string faceName;
    int width = 0;
    int height = 0;
    std::uint16_t code = 0;
};

// Ordered by the code, the face (bytes, a proper prefix first), the width
// and the height, the numbers compared unsigned.
bool operator<(const GLYPHKEY& a, const GLYPHKEY& b);

class CTextuerFontCache {
public:
    // Empty; uses are counted from `firstUse` (0 for the device's cache).
    explicit CTextuerFontCache(std::int64_t firstUse = 0);
    ~CTextuerFontCache();
    CTextuerFontCache(const CTextuerFontCache&) = delete;
    CTextuerFontCache& operator=(const CTextuerFontCache&) = delete;

    // The cached glyph texture (its use is stamped anew), else a new one.
    // When the character cannot be made, or after the report of an empty
    // font, a glyph that holds nothing; nothing is cached then.
    CTextuerFontChar Get(const std::shared_ptr<IFont>& font, std::uint16_t code);
    // Drops the least recently used entries while more than the capacity
    // are held.
    void Trim();
    // Drops every entry; the use counter goes on.
    void Clear();

    std::size_t GetCount() const { return m_keyIndex.size(); }
    std::int64_t GetUseCounter() const { return m_useCounter; }
    static constexpr std::size_t kCapacity = 200;

private:
    struct Entry {
        GLYPHKEY key;
        std::shared_ptr<CTextuerFontChar> glyph;
        std::int64_t stamp;
    };
    using UseList = std::map<std::int64_t, Entry>;  // least recently used first

    std::map<GLYPHKEY, UseList::iterator> m_keyIndex;
    UseList m_useList;
    // 64 bits: a stamp per use never wraps, so the order of use holds.
    std::int64_t m_useCounter;
    std::size_t m_capacity = kCapacity;
    bool m_trimOnInsert = false;
};

}  // namespace QelSDK
