/*
 * A wanted pixel format is turned into an ordered list of substitutes, and the current driver is
 * asked for each in turn until one is accepted. CreateTextuerBuffer picks the list by the driver's
 * 16-bit preference and repeats the search at halved sizes. The exact variant runs the same search
 * once with a list of one format. No state is kept between calls, and the result travels through
 * the caller's holder.
 */
#include "QelSDK/Graphic/QelTextuer.h"

#include "QelSDK/Graphic/QelVideoCardDriver.h"

namespace QelSDK {

CTextuer::~CTextuer() { m_pTextuerBuffer.reset(); }

// The order is the order of the attempts. A format that HasAlphaPixelFormat accepts is given only
// substitutes it also accepts, so a fallback does not lose the alpha channel. Each list that is
// not empty ends with PF_A4R4G4B4.
std::vector<PIXELFORMAT> GetTextuerFormatList(PIXELFORMAT format) {
    switch (format) {
        case PF_A8R8G8B8:
            return {PF_A8R8G8B8, PF_A4R4G4B4};
        case PF_X8R8G8B8:
            return {PF_X8R8G8B8, PF_R8G8B8,   PF_A8R8G8B8, PF_X1R5G5B5,
                    PF_R5G6B5,   PF_A1R5G5B5, PF_A4R4G4B4};
        case PF_R8G8B8:
            return {PF_R8G8B8,   PF_X8R8G8B8, PF_A8R8G8B8, PF_R5G6B5,
                    PF_X1R5G5B5, PF_A1R5G5B5, PF_A4R4G4B4};
        case PF_A4R4G4B4:
            return {PF_A4R4G4B4};
        case PF_R5G6B5:
            return {PF_R5G6B5, PF_X1R5G5B5, PF_A1R5G5B5, PF_A4R4G4B4};
        case PF_X1R5G5B5:
            return {PF_X1R5G5B5, PF_R5G6B5, PF_A1R5G5B5, PF_A4R4G4B4};
        case PF_A1R5G5B5:
            return {PF_A1R5G5B5, PF_A4R4G4B4};
        // The paletted formats are not requested from the device; their pictures go into a texture
        // with direct colours and alpha.
        case PF_P8:
        case PF_A8P8:
            return {PF_A8R8G8B8, PF_A4R4G4B4};
        case PF_DXT1:
            return {PF_DXT1, PF_A8R8G8B8, PF_A1R5G5B5, PF_A4R4G4B4};
        case PF_DXT2:
        case PF_DXT3:
        case PF_DXT4:
        case PF_DXT5:
            return {format, PF_A8R8G8B8, PF_A4R4G4B4};
        default:
            return {};
    }
}

// These cases hold the same formats as the other table, with the 16-bit ones moved ahead of the
// 24-bit and 32-bit ones. A device that refuses the small formats therefore still gets a texture.
std::vector<PIXELFORMAT> GetTextuerFormatList16(PIXELFORMAT format) {
    switch (format) {
        case PF_A8R8G8B8:
            return {PF_A4R4G4B4, PF_A8R8G8B8};
        case PF_X8R8G8B8:
            return {PF_X1R5G5B5, PF_R5G6B5, PF_A1R5G5B5, PF_A4R4G4B4,
                    PF_X8R8G8B8, PF_R8G8B8, PF_A8R8G8B8};
        case PF_R8G8B8:
            return {PF_R5G6B5, PF_X1R5G5B5, PF_A1R5G5B5, PF_A4R4G4B4,
                    PF_R8G8B8, PF_X8R8G8B8, PF_A8R8G8B8};
        case PF_DXT1:
            return {PF_DXT1, PF_A1R5G5B5, PF_A4R4G4B4, PF_A8R8G8B8};
        case PF_DXT2:
        case PF_DXT3:
        case PF_DXT4:
        case PF_DXT5:
            return {format, PF_A4R4G4B4, PF_A8R8G8B8};
        default:
            return GetTextuerFormatList(format);  // the same either way
    }
}

bool IsCompressedPixelFormat(PIXELFORMAT format) { return format >= 50 && format <= 99; }

// PF_DXT1 and PF_P8 answer false here.
bool HasAlphaPixelFormat(PIXELFORMAT format) {
    return format == PF_A8R8G8B8 || format == PF_A4R4G4B4 || format == PF_A1R5G5B5 ||
           format == PF_A8P8 || (format >= PF_DXT2 && format <= PF_DXT5);
}

int CTextuer::CreateFromFormatList(std::shared_ptr<ITextuerBuffer>& holder, std::uint32_t width,
                                   std::uint32_t height, const std::vector<PIXELFORMAT>& list,
                                   bool renderTarget, int mipLevels) {
    IVideoCardDriver* driver = GetVideoCardDriver();
    if (!driver) {
        holder.reset();
        return 1;
    }
    // One object serves the whole list, since its Create releases any earlier texture.
    std::shared_ptr<ITextuerBuffer> texture = driver->CreateTextuerBuffer();
    bool created = false;
    if (texture) {
        for (PIXELFORMAT format : list) {
            if (texture->Create(static_cast<int>(width), static_cast<int>(height), format,
                                renderTarget, mipLevels) == 0) {
                created = true;
                break;
            }
        }
    }
    // Assigned on failure too, so a holder that is not empty does not prove success; it is null
    // when the driver made no object.
    holder = texture;
    return created ? 0 : 1;
}

int CTextuer::CreateTextuerBuffer(std::shared_ptr<ITextuerBuffer>& holder, std::uint32_t width,
                                  std::uint32_t height, PIXELFORMAT format, bool renderTarget,
                                  int mipLevels) {
    IVideoCardDriver* driver = GetVideoCardDriver();
    if (!driver) return 1;
    std::vector<PIXELFORMAT> list =
        driver->m_bIs16BitTextuer ? GetTextuerFormatList16(format) : GetTextuerFormatList(format);
    // The whole list is tried at one size before the size is halved, so a less suitable format is
    // preferred to a smaller picture. A request of 300 x 2 is tried as 300 x 2 and 150 x 1, then
    // 75 x 0 ends the loop.
    while (width != 0 && height != 0) {
        if (CreateFromFormatList(holder, width, height, list, renderTarget, mipLevels) == 0)
            return 0;
        width >>= 1;
        height >>= 1;
    }
    return 1;
}

int CTextuer::CreateTextuerBufferExact(std::shared_ptr<ITextuerBuffer>& holder, std::uint32_t width,
                                       std::uint32_t height, PIXELFORMAT format, bool renderTarget,
                                       int mipLevels) {
    if (width == 0 || height == 0) return 1;
    return CreateFromFormatList(holder, width, height, {format}, renderTarget, mipLevels);
}

}  // namespace QelSDK
