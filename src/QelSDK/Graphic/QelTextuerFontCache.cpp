/*
 * Two maps describe the same entries: m_keyIndex finds a glyph by its key, and m_useList orders
 * the glyphs by a growing use stamp. The index stores iterators into the list, so every change has
 * to be made to both. Get moves a hit to the newest end or adds a new glyph there, and Trim
 * removes from the oldest end.
 */
#include "QelSDK/Graphic/QelTextuerFontCache.h"

#include <tuple>

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

bool operator<(const GLYPHKEY& a, const GLYPHKEY& b) {
    const auto ua = static_cast<unsigned>(a.width), ub = static_cast<unsigned>(b.width);
    const auto ha = static_cast<unsigned>(a.height), hb = static_cast<unsigned>(b.height);
    // std::string compares its bytes unsigned, as memcmp does.
    return std::tie(a.code, a.faceName, ua, ha) < std::tie(b.code, b.faceName, ub, hb);
}

CTextuerFontCache::CTextuerFontCache(std::int64_t firstUse) : m_useCounter(firstUse) {}

CTextuerFontCache::~CTextuerFontCache() { Clear(); }

CTextuerFontChar CTextuerFontCache::Get(const std::shared_ptr<IFont>& font, std::uint16_t code) {
    AssertReport(QEL_HERE, !font, "NULL");
    if (!font) return CTextuerFontChar();
    GLYPHKEY key{font->GetFaceName(), font->GetWidth(), font->GetHeight(), code};

    auto found = m_keyIndex.find(key);
    if (found != m_keyIndex.end()) {
        ++m_useCounter;
        // A map key cannot be changed in place, so the node is taken out, given the new stamp and
        // put back. The index must then take the new position.
        auto node = m_useList.extract(found->second);
        node.key() = m_useCounter;
        node.mapped().stamp = m_useCounter;
        found->second = m_useList.insert(std::move(node)).position;
        return *found->second->second.glyph;
    }

    auto glyph = std::make_shared<CTextuerFontChar>();
    // A failure returns before the counter or either map is touched.
    if (glyph->Create(font, code) != 0) return CTextuerFontChar();
    ++m_useCounter;
    auto placed = m_useList.emplace(m_useCounter, Entry{key, glyph, m_useCounter}).first;
    m_keyIndex.emplace(std::move(key), placed);
    if (m_trimOnInsert) Trim();
    return *glyph;
}

void CTextuerFontCache::Trim() {
    while (m_keyIndex.size() > m_capacity && !m_useList.empty()) {
        auto oldest = m_useList.begin();
        // The index goes first because its key is read from the list node that the next line
        // destroys. With 203 entries and a capacity of 200, the three lowest stamps go.
        m_keyIndex.erase(oldest->second.key);
        m_useList.erase(oldest);
    }
}

void CTextuerFontCache::Clear() {
    m_keyIndex.clear();
    m_useList.clear();
}

}  // namespace QelSDK
