#pragma once
// The texture base of image textures, render textures and glyph textures:
// a device resource holding one texture buffer of the current driver, and
// the texture creation they share. A texture is made in the first pixel
// format of a preference list the device accepts, the list chosen by the
// wanted format and the driver's 16-bit preference; when no format of the
// list can be made, at half the size, and so on down to a side of 0.

#include <cstdint>
#include <memory>
#include <vector>

#include "QelSDK/Graphic/QelDeviceResource.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelTextuerBuffer.h"

namespace QelSDK {

class CTextuer : public IDeviceResource {
public:
    CTextuer() = default;
    // Registers the copy and shares the texture buffer.
    CTextuer(const CTextuer& other) = default;
    CTextuer& operator=(const CTextuer&) = default;
    // Releases the texture buffer, then the resource base.
    ~CTextuer() override;

    const std::shared_ptr<ITextuerBuffer>& GetTextuerBuffer() const { return m_pTextuerBuffer; }
    bool HasTextuerBuffer() const { return static_cast<bool>(m_pTextuerBuffer); }

    // 0 when a texture was made, 1 when none could be (also with no current
    // driver, or a side of 0, without asking the driver for anything). The
    // holder receives the texture object of every attempt; use it on 0
    // only. Mip levels 0 make a full chain.
    static int CreateTextuerBuffer(std::shared_ptr<ITextuerBuffer>& holder, std::uint32_t width,
                                   std::uint32_t height, PIXELFORMAT format, bool renderTarget,
                                   int mipLevels);
    // One attempt in exactly the wanted format, no halving.
    static int CreateTextuerBufferExact(std::shared_ptr<ITextuerBuffer>& holder,
                                        std::uint32_t width, std::uint32_t height,
                                        PIXELFORMAT format, bool renderTarget, int mipLevels);
    // The first format of the list the device makes at this size: 0, else 1.
    static int CreateFromFormatList(std::shared_ptr<ITextuerBuffer>& holder, std::uint32_t width,
                                    std::uint32_t height, const std::vector<PIXELFORMAT>& list,
                                    bool renderTarget, int mipLevels);

protected:
    std::shared_ptr<ITextuerBuffer> m_pTextuerBuffer;
};

// The preference lists: when 16-bit textures are not preferred, and when
// they are. Formats outside the table have empty lists.
std::vector<PIXELFORMAT> GetTextuerFormatList(PIXELFORMAT format);
std::vector<PIXELFORMAT> GetTextuerFormatList16(PIXELFORMAT format);

// The codes 50 to 99.
bool IsCompressedPixelFormat(PIXELFORMAT format);
// The codes 0, 3, 6, 8 and 51 to 54.
bool HasAlphaPixelFormat(PIXELFORMAT format);

}  // namespace QelSDK
