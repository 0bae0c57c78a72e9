#pragma once
// A glyph texture: one character of one font, its cell rasterised by the
// font and copied into a device texture (A8R8G8B8, or A4R4G4B4 when the
// driver prefers 16-bit textures). Handed around by value: a copy shares
// the texture and the font and is a device resource of its own.
//
// Typical use (through the glyph cache):
//   CTextuerFontChar glyph;
//   if (glyph.Create(font, 0x82A0) == 0) ... glyph.GetTextuerBuffer(), glyph.GetWidth() ...

#include <cstdint>
#include <memory>

#include "QelSDK/Graphic/QelFont.h"
#include "QelSDK/Graphic/QelTextuer.h"

namespace QelSDK {

class CTextuerFontChar : public CTextuer {
public:
    // Holds no texture and no font.
    CTextuerFontChar();
    CTextuerFontChar(const CTextuerFontChar& other);
    CTextuerFontChar& operator=(const CTextuerFontChar& other);
    ~CTextuerFontChar() override;

    // Drops the texture.
    void OnLostDevice() override;
    // Makes the texture again from the kept font and code; a glyph that
    // holds nothing has nothing to make and answers 0.
    int OnResetDevice() override;
    // Drops the texture, then the font.
    void Release() override;

    // 0 made; 1 no texture could be made for the cell; 2 the font failed
    // to rasterise (or there is none, after its report). On failure the
    // glyph holds no texture.
    virtual int Create(const std::shared_ptr<IFont>& font, std::uint16_t code);

    // The cell: the font's width (twice it for a double-width code) and
    // height. Both report a glyph that holds no font and answer 0.
    int GetWidth() const;
    int GetHeight() const;
    std::uint16_t GetCode() const { return m_code; }

private:
    std::uint16_t m_code = 0;
    std::shared_ptr<IFont> m_pFont;  // empty in a glyph that holds nothing
    int m_width = 0;
    int m_height = 0;
};

}  // namespace QelSDK
