#pragma once
// A texture of the software driver: one level in system memory, 32 bits per
// pixel (A8R8G8B8 or X8R8G8B8), at most 1024 a side, any size below that.
//
// Typical use: Create(w, h, PF_A8R8G8B8, false, 1) -> GetSurface(0), lock
// and fill it -> SetTextuer(stage, texture).

#include <memory>
#include <vector>

#include "QelSDK/Graphic/DazeZivozad/QelSurfaceFS.h"
#include "QelSDK/Graphic/QelTextuerBuffer.h"

namespace QelSDK {

class CTextuerBufferFS : public ITextuerBuffer {
public:
    static constexpr int kMaxSide = 1024;

    // Report "まだ作成されていません" while no level exists.
    std::uint32_t GetWidth() override;
    std::uint32_t GetHeight() override;
    PIXELFORMAT GetFormat() override;
    // Reports and answers empty for a level that does not exist.
    std::shared_ptr<ISurfaceBuffer> GetSurface(int level) override;
    // 0 made (one level, whatever the level count and render-target flag
    // say); 1 a format other than A8R8G8B8 or X8R8G8B8; 2 a side below 1 or
    // above 1024; 3 the surface could not be made. On failure the old
    // levels stay.
    int Create(int width, int height, PIXELFORMAT format, bool renderTarget,
               int mipLevels) override;

private:
    bool CheckCreated() const;

    std::vector<std::shared_ptr<CSurfaceFS>> levels_;
    int width_ = 0;
    int height_ = 0;
    PIXELFORMAT format_ = PF_NONE;
};

}  // namespace QelSDK
