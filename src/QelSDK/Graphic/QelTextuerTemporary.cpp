/*
 * Makes, fills and rebuilds one device texture. Create, CreateRenderTarget and CopyFrom all go
 * through Make, which records the request once the texture exists. OnLostDevice drops the buffer
 * but keeps that record, and OnResetDevice passes it to Make again. While a texture is lost,
 * created_ and lost_ are both true: the request stands, but there is no buffer behind it.
 */
#include "QelSDK/Graphic/QelTextuerTemporary.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

namespace QelSDK {

CTextuerTemporary::CTextuerTemporary() { EnterDeviceResource(); }

CTextuerTemporary::~CTextuerTemporary() { LeaveDeviceResource(); }

int CTextuerTemporary::Make(int width, int height, PIXELFORMAT format, bool renderTarget,
                            int mipLevels, bool exactFormat) {
    // The lost_ test matters because a lost texture still has matching values but no buffer. The
    // sizes compared are the ones asked for, so a repeated request matches even when the buffer
    // was made at another size.
    if (created_ && !lost_ && width == width_ && height == height_ && format == format_ &&
        renderTarget == renderTarget_ && mipLevels == mipLevels_ && exactFormat == exactFormat_)
        return 0;
    // Clears created_ and lost_ as well, so a failure below leaves the object not created.
    Release();
    // A negative side asks for nothing (it would wrap to a huge size).
    const std::uint32_t w = width > 0 ? static_cast<std::uint32_t>(width) : 0;
    const std::uint32_t h = height > 0 ? static_cast<std::uint32_t>(height) : 0;
    int failed =
        exactFormat
            ? CreateTextuerBufferExact(m_pTextuerBuffer, w, h, format, renderTarget, mipLevels)
            : CreateTextuerBuffer(m_pTextuerBuffer, w, h, format, renderTarget, mipLevels);
    if (failed != 0) {
        m_pTextuerBuffer.reset();
        LogMessage(QEL_HERE, 0, SJIS("%dx%d mode %d のレンダリングテクスチャの作成に失敗"), width,
                   height, static_cast<int>(format));
        return 1;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    renderTarget_ = renderTarget;
    mipLevels_ = mipLevels;
    exactFormat_ = exactFormat;
    created_ = true;
    return 0;
}

int CTextuerTemporary::Create(int width, int height, PIXELFORMAT format) {
    return Make(width, height, format, false, 0, false);
}

int CTextuerTemporary::CreateRenderTarget(int width, int height, PIXELFORMAT format) {
    return Make(width, height, format, true, 0, false);
}

int CTextuerTemporary::CopyFrom(ISurfaceBuffer& surface) {
    const int width = surface.GetWidth(), height = surface.GetHeight();
    // A surface with the size and format of the previous copy keeps the existing texture, and only
    // its pixels are overwritten. After a result of 2 the texture stays created.
    if (Make(width, height, surface.GetFormat(), true, 0, true) != 0) return 1;
    IVideoCardDriver* driver = GetVideoCardDriver();
    std::shared_ptr<ISurfaceBuffer> level0 = m_pTextuerBuffer->GetSurfaceLevel0();
    if (!driver || !level0 ||
        driver->CopySurface(level0.get(), &surface, nullptr, nullptr, 0) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%dx%d のテクスチャのコピーに失敗"), width, height);
        return 2;
    }
    return 0;
}

int CTextuerTemporary::GetWidth() const {
    AssertReport(QEL_HERE, !created_, SJIS("テクスチャが作成されていません"));
    return width_;
}

int CTextuerTemporary::GetHeight() const {
    AssertReport(QEL_HERE, !created_, SJIS("テクスチャが作成されていません"));
    return height_;
}

void CTextuerTemporary::OnLostDevice() {
    if (!created_) return;
    // created_ stays true, which is how OnResetDevice knows there is something to rebuild.
    m_pTextuerBuffer.reset();
    lost_ = true;
}

int CTextuerTemporary::OnResetDevice() {
    if (!created_) return 0;
    // Make keeps nothing of a lost texture: it releases and makes anew.
    const int width = width_, height = height_, mipLevels = mipLevels_;
    const PIXELFORMAT format = format_;
    const bool renderTarget = renderTarget_, exactFormat = exactFormat_;
    // If no loss came before this reset, the values match inside Make and the texture is kept with
    // its contents.
    if (Make(width, height, format, renderTarget, mipLevels, exactFormat) != 0) {
        // Stays lost with its values, to be made at the next reset.
        width_ = width;
        height_ = height;
        format_ = format;
        renderTarget_ = renderTarget;
        mipLevels_ = mipLevels;
        exactFormat_ = exactFormat;
        created_ = true;
        lost_ = true;
        return 1;
    }
    lost_ = false;
    return 0;
}

void CTextuerTemporary::Release() {
    m_pTextuerBuffer.reset();
    created_ = false;
    lost_ = false;
}

}  // namespace QelSDK
