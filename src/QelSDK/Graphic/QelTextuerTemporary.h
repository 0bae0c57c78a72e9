#pragma once
// A texture of its own: an empty texture of a size and format, optionally
// a render target, or a copy of a surface (the scene-change fade copies
// the back buffer). It is made again, empty, after a device reset. Main
// thread only.

#include <cstdint>

#include "QelSDK/Graphic/QelTextuer.h"

namespace QelSDK {

class CTextuerTemporary : public CTextuer {
public:
    CTextuerTemporary();
    ~CTextuerTemporary() override;
    CTextuerTemporary(const CTextuerTemporary&) = delete;
    CTextuerTemporary& operator=(const CTextuerTemporary&) = delete;

    // An ordinary texture with the format fall-back and halving: 0, or 1.
    // Asking again with the same values keeps the texture and its contents.
    int Create(int width, int height, PIXELFORMAT format);
    // The same, usable as a render target through its level-0 surface.
    int CreateRenderTarget(int width, int height, PIXELFORMAT format);
    // A render target of the surface's exact size and format holding its
    // pixels: 0 copied; 1 no texture could be made; 2 the copy failed.
    int CopyFrom(ISurfaceBuffer& surface);

    // The size asked for; "テクスチャが作成されていません" when not created.
    int GetWidth() const;
    int GetHeight() const;
    bool IsCreated() const { return created_; }
    bool IsLost() const { return lost_; }

    void OnLostDevice() override;
    int OnResetDevice() override;
    // Drops the texture; not created, not lost.
    void Release() override;

private:
    int Make(int width, int height, PIXELFORMAT format, bool renderTarget, int mipLevels,
             bool exactFormat);

    int width_ = 0;
    int height_ = 0;
    PIXELFORMAT format_ = PF_A8R8G8B8;
    bool renderTarget_ = false;
    int mipLevels_ = 0;
    bool exactFormat_ = false;
    bool created_ = false;
    bool lost_ = false;
};

}  // namespace QelSDK
