#pragma once
// The software driver's chain of back buffers: DIB surfaces in system
// memory, of which surface 0 is drawn into and shown by Flip.
//
// Typical use: Create(640, 480, PF_X8R8G8B8, 1) -> GetSurface(0).

#include <memory>
#include <vector>

#include "QelSDK/Graphic/QelBackBuffer.h"
#include "QelSDK/Graphic/Windows/QelSurfaceDIB.h"

namespace QelSDK {

class CBackBufferFS : public IBackBuffer {
public:
    // Makes `count` new surfaces of the size and format; a surface whose
    // Create fails stays in the list uncreated. Answers how many failed.
    int Create(int width, int height, PIXELFORMAT format, int count);

    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    PIXELFORMAT GetFormat() override { return format_; }
    // Empty for an index outside the list.
    std::shared_ptr<ISurfaceBuffer> GetSurface(int index) override;
    // The same surface as its own type (empty outside the list).
    std::shared_ptr<CSurfaceDIB> GetSurfaceDIB(int index) const;
    int GetCount() const { return static_cast<int>(surfaces_.size()); }

private:
    std::vector<std::shared_ptr<CSurfaceDIB>> surfaces_;
    int width_ = 0;
    int height_ = 0;
    PIXELFORMAT format_ = PF_NONE;
};

}  // namespace QelSDK
