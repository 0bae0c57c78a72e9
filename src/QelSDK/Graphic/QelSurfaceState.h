#pragma once
// What every plain surface and image reader keeps: width, height and
// format, with the getters that report use before creation, and the line
// access handed out by a lock.

#include <cstdint>
#include <memory>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceSize.h"

namespace QelSDK {

template <class Interface>
class CSurfaceState : public Interface {
public:
    // The stored values, also after a report.
    int GetWidth() const override {
        CheckCreated();
        return width_;
    }
    int GetHeight() const override {
        CheckCreated();
        return height_;
    }
    PIXELFORMAT GetFormat() const override {
        CheckCreated();
        return format_;
    }

protected:
    // Whether the pixel store exists.
    virtual bool IsCreated() const = 0;

    bool CheckCreated() const {
        const bool created = IsCreated();
        AssertReport(QEL_HERE, !created, SJIS("まだ作成されていません"));
        return created;
    }

    void SetShape(int width, int height, PIXELFORMAT format) {
        width_ = width;
        height_ = height;
        format_ = format;
    }

    // Bytes of one row without padding.
    int PackedPitch() const {
        return static_cast<int>(PackedSurfaceBytes(width_, 1, GetPixelFormatBits(format_)));
    }

    // Reports and answers 1 when not created; else hands out the line
    // access over `bits` (`rows` rows, the height when negative).
    int HandOut(std::shared_ptr<ISurfaceBufferInfo>& info, std::uint8_t* bits,
                const std::uint8_t* palette, int pitch, bool bottomUp, int rows = -1) const {
        if (!CheckCreated()) return 1;
        if (rows < 0) rows = height_;
        if (bottomUp) {
            info = std::make_shared<ISurfaceBufferInfoReverse>(bits, palette, width_, rows, format_,
                                                               pitch);
        } else {
            info = std::make_shared<ISurfaceBufferInfoNormal>(bits, palette, width_, rows, format_,
                                                              pitch);
        }
        return 0;
    }

    int width_ = 0;
    int height_ = 0;
    PIXELFORMAT format_ = PF_NONE;
};

}  // namespace QelSDK
