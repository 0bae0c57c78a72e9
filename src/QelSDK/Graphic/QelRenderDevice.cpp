/*
 * Holds the video-card driver and leads it through creation, frames and screen-mode changes.
 * Create initializes and resets the driver, then makes it current and installs the file factories.
 * created_ and lost_ record whether the device can be used, and CheckReady tests them before state
 * changes such as SetCamera. A frame runs RenderBegin, the drawing, RenderEnd and Flip.
 * ChangeScreenMode puts the driver's reset between the lost and reset broadcasts; if the reset
 * fails, lost_ stays set until a later change succeeds or Create is called again.
 */
#include "QelSDK/Graphic/QelRenderDevice.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParserFactory.h"
#include "QelSDK/Graphic/SceneRenderFile/QelSceneRenderFile.h"
#include "QelSDK/Graphic/QelCamera.h"
#include "QelSDK/Graphic/QelDeviceResource.h"

namespace QelSDK {

CRenderDevice::CRenderDevice() { CreateGlyphCache(); }

CRenderDevice::~CRenderDevice() {
    // The glyph textures are cleared while the driver is still running, so this comes before
    // Finalize.
    ClearGlyphCache();
    if (driver_) driver_->Finalize();
    DestroyGlyphCache();
    LetDriverGo();
}

// The current pointer is cleared only when it still names this driver, so a driver that someone
// else has made current stays in place.
void CRenderDevice::LetDriverGo() {
    // Nothing may reach a driver through the current pointer once the
    // device has let it go.
    if (driver_ && GetVideoCardDriver() == driver_.get()) SetVideoCardDriver(nullptr);
    driver_.reset();
    created_ = false;
}

bool CRenderDevice::CheckDriver() const {
    AssertReport(QEL_HERE, !driver_, SJIS("ドライバが作成されていません"));
    return static_cast<bool>(driver_);
}

bool CRenderDevice::CheckReady(const char* operation) const {
    if (!CheckDriver()) return false;
    // created_ is false until Create's reset has succeeded, and lost_ is true after a failed mode
    // change, so both are needed to know that the driver can take calls.
    if (created_ && !lost_) return true;
    LogMessage(QEL_HERE, 0, SJIS("%s: デバイスが使えません"), operation);
    return false;
}

int CRenderDevice::Create(const std::shared_ptr<IVideoCardDriver>& driver,
                          const RENDERDEVICEPARAM* param) {
    // A null param keeps the settings of the previous call.
    if (param) param_ = *param;
    // The same driver given again is kept, but is still initialized and reset below. A null driver
    // lets the old one go and then ends at CheckDriver with 1.
    if (driver_ != driver) LetDriverGo();
    driver_ = driver;
    created_ = false;
    lost_ = false;
    blendKind_ = 0;
    if (!CheckDriver()) return 1;
    if (int n = driver_->Initialize(); n != 0) {
        LogMessage(QEL_HERE, 0, SJIS("ビデオドライバの作成に失敗 %d"), n);
        return 1;
    }
    // This needs the mode list of an initialized driver and must come before ScreenSizeFor, which
    // reads the sizes found here.
    if (param_.extendScreen) FindExtendedSizes();
    const SCREENSIZE size = ScreenSizeFor(param_.screenMode);
    if (driver_->ResetDevice(size.width, size.height, param_.screenMode, param_.refreshRate,
                             param_.tnlCode, param_.verticalSync, param_.multipleBuffering) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("スクリーンモードの変更に失敗 %d %d"), size.width,
                   size.height);
        return 1;
    }
    SetVideoCardDriver(driver_.get());
    SetImageFileFactory(std::make_shared<CImageFileFactory>());
    SetModelFileParserFactory(std::make_shared<CModelFileParserFactory>());
    SetSceneRenderFileFactory(std::make_shared<CSceneRenderFileFactory>());
    // Set before SetDefaultRenderState, whose CheckReady would otherwise refuse and leave the
    // states unset.
    created_ = true;
    SetDefaultRenderState();
    const COLOR32 black(0, 0, 0, 0);
    driver_->ClearTarget(&black, nullptr, 0);
    const VIEWPORT viewport = GetViewport();
    driver_->SetViewport(&viewport);
    D3DXMatrixIdentity(&drawMatrix_);
    return 0;
}

void CRenderDevice::FindExtendedSizes() {
    // A large starting size, so that the first fitting mode of smaller area replaces it. When no
    // mode of a depth fits, the value stays.
    best16_ = best32_ = SCREENSIZE{32000, 24000};
    for (const DISPLAYMODE& mode : driver_->EnumDisplayModes()) {
        // 32-bit products, so the mode has exactly the reference aspect.
        const std::uint32_t lhs = static_cast<std::uint32_t>(mode.width) *
                                  static_cast<std::uint32_t>(param_.screenHeight);
        const std::uint32_t rhs = static_cast<std::uint32_t>(mode.height) *
                                  static_cast<std::uint32_t>(param_.screenWidth);
        // The products compare the aspects without division. With a reference of 640 x 480, a mode
        // of 1024 x 768 gives 491520 on both sides and passes; 1280 x 1024 gives 614400 against
        // 655360 and is skipped.
        if (lhs != rhs || mode.width < param_.width || mode.height < param_.height) continue;
        const std::int64_t area = static_cast<std::int64_t>(mode.width) * mode.height;
        SCREENSIZE* best = nullptr;
        // Each depth keeps its own smallest mode. The continue under default belongs to the loop,
        // so best is not null after the switch.
        switch (GetPixelFormatBits(mode.format)) {
            case 16:
                best = &best16_;
                break;
            case 32:
                best = &best32_;
                break;
            default:
                continue;
        }
        // The comparison is strict, so of two modes with equal area the one listed first stays.
        if (area < static_cast<std::int64_t>(best->width) * best->height)
            *best = SCREENSIZE{mode.width, mode.height};
    }
}

// Numbers other than 0 and 1 get the configured size even when the screen is extended.
SCREENSIZE CRenderDevice::ScreenSizeFor(int screenMode) const {
    if (param_.extendScreen && screenMode == 0) return best16_;
    if (param_.extendScreen && screenMode == 1) return best32_;
    return SCREENSIZE{param_.width, param_.height};
}

SCREENSIZE CRenderDevice::GetScreenSize() const { return ScreenSizeFor(param_.screenMode); }

// Centres the drawing area on the screen. An area of 640 x 480 on 1024 x 768 gets left 192, top
// 144, right 832 and bottom 624.
VIEWPORT CRenderDevice::ViewportFor(SCREENSIZE screen) const {
    const std::int32_t w = param_.width, h = param_.height;
    // Halved as unsigned numbers; a screen smaller than the area puts the
    // area at 0 instead of far outside.
    const std::int32_t left =
        screen.width >= w
            ? static_cast<std::int32_t>(static_cast<std::uint32_t>(screen.width - w) / 2)
            : 0;
    const std::int32_t top =
        screen.height >= h
            ? static_cast<std::int32_t>(static_cast<std::uint32_t>(screen.height - h) / 2)
            : 0;
    return VIEWPORT(left, top, left + w, top + h, 0.0f, 1.0f);
}

VIEWPORT CRenderDevice::GetViewport() const { return ViewportFor(GetScreenSize()); }

void CRenderDevice::RenderBegin() {
    if (!CheckDriver()) return;
    if (!IsDeviceReady() || driver_->BeginScene() != 0) {
        LogMessage(QEL_HERE, 0, SJIS("CRenderDevice::RenderBegin()に失敗"));
        return;
    }
    // Set only after BeginScene has succeeded, so Flip does not try to end a scene that was never
    // begun.
    inScene_ = true;
}

void CRenderDevice::RenderEnd() {
    if (!CheckDriver()) return;
    // On failure inScene_ stays true, so the next Flip tries to end the scene again.
    if (!IsDeviceReady() || driver_->EndScene() != 0) {
        LogMessage(QEL_HERE, 0, SJIS("CRenderDevice::RenderEnd()に失敗"));
        return;
    }
    inScene_ = false;
}

void CRenderDevice::Flip() {
    if (!CheckDriver()) return;
    // A scene the caller left open is ended before it is presented. The glyph cache is then
    // trimmed once per call, even if the flip fails.
    if (inScene_) RenderEnd();
    TrimGlyphCache();
    if (!IsDeviceReady() || driver_->Flip() != 0)
        LogMessage(QEL_HERE, 0, SJIS("CRenderDevice::Flip()に失敗"));
}

void CRenderDevice::SetCamera(CCamera& camera) {
    if (!CheckReady("CRenderDevice::SetCamera()")) return;
    driver_->SetViewMatrix(&camera.GetViewMatrix());
    driver_->SetProjectionMatrix(&camera.GetProjectionMatrix());
}

void CRenderDevice::SetBlendMode(int kind) {
    // Stored before the checks, so the kind asked for is remembered even when the device cannot
    // take it.
    blendKind_ = kind;
    AssertReport(QEL_HERE, kind == 2, SJIS("現在未実装です"));
    if (!CheckReady("CRenderDevice::SetBlendMode()")) return;
    // With additive blending, a source of 0.8 with alpha 0.5 over 0.4 gives 0.4 + 0.2 = 0.6 for
    // kind 0, 0.4 + 0.4 = 0.8 for kind 1, 0.4 * 0.8 = 0.32 for kind 3 and 0.16 + 0.2 = 0.36 for
    // kind 4. Kinds without a case leave the factors as they were.
    switch (kind) {
        case 0:
            driver_->SetDestBlend(BLENDMODE_INVSRCALPHA);
            driver_->SetSrcBlend(BLENDMODE_SRCALPHA);
            break;
        case 1:
            driver_->SetDestBlend(BLENDMODE_ONE);
            driver_->SetSrcBlend(BLENDMODE_SRCALPHA);
            break;
        case 3:
            driver_->SetDestBlend(BLENDMODE_SRCCOLOR);
            driver_->SetSrcBlend(BLENDMODE_ZERO);
            break;
        case 4:
            driver_->SetDestBlend(BLENDMODE_INVSRCALPHA);
            driver_->SetSrcBlend(BLENDMODE_INVSRCCOLOR);
            break;
        default:
            break;
    }
}

void CRenderDevice::SetRenderTarget(const std::shared_ptr<ISurfaceBuffer>& target,
                                    const std::shared_ptr<ISurfaceBuffer>& depth,
                                    bool keepTargetViewport) {
    if (!CheckReady("CRenderDevice::SetRenderTarget()")) return;
    // Direct3D sets the viewport to the whole surface when the target changes, so the old one is
    // copied first and put back unless the caller wants the target's own.
    const VIEWPORT* current = driver_->GetViewport();
    const VIEWPORT kept = current ? *current : GetViewport();
    driver_->SetRenderTarget(target.get());
    driver_->SetDepthSurface(depth.get());
    if (!keepTargetViewport) driver_->SetViewport(&kept);
}

void CRenderDevice::RestoreRenderTarget() {
    if (!CheckReady("CRenderDevice::RestoreRenderTarget()")) return;
    IBackBuffer* back = driver_->GetBackBuffer();
    std::shared_ptr<ISurfaceBuffer> surface = back ? back->GetSurface(0) : nullptr;
    if (!surface) {
        LogMessage(QEL_HERE, 0, SJIS("CRenderDevice::RestoreRenderTarget()に失敗"));
        return;
    }
    driver_->SetRenderTarget(surface.get());
    driver_->SetDepthSurface(driver_->GetDefaultDepthSurface());
    const VIEWPORT viewport = GetViewport();
    driver_->SetViewport(&viewport);
}

std::shared_ptr<IFont> CRenderDevice::CreateFont(const std::string& faceName, int width,
                                                 int height) {
    // Only a driver is asked for, not a ready device, so a font is also tried after a failed mode
    // change.
    if (!CheckDriver()) return nullptr;
    IFontSet* fonts = driver_->GetFontSet();
    return fonts ? fonts->CreateFont(faceName, width, height) : nullptr;
}

std::shared_ptr<IFont> CRenderDevice::GetFont(int number, int width, int height) {
    if (!CheckDriver()) return nullptr;
    IFontSet* fonts = driver_->GetFontSet();
    return fonts ? fonts->GetFont(number, width, height) : nullptr;
}

int CRenderDevice::ChangeScreenMode(int screenMode) {
    if (!CheckDriver() || !created_) return 1;
    // After a failed change there is no back buffer to make the target.
    if (!lost_) RestoreRenderTarget();
    // All of this has to come before the reset, because Direct3D refuses one while video-memory
    // resources that do not survive it are still held.
    ClearGlyphCache();
    BroadcastLostDevice();
    const SCREENSIZE size = ScreenSizeFor(screenMode);
    if (driver_->ResetDevice(size.width, size.height, screenMode, param_.refreshRate,
                             param_.tnlCode, param_.verticalSync, param_.multipleBuffering) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("スクリーンモードの変更に失敗 %d %d"), size.width,
                   size.height);
        // The resources have heard of the loss but not of a reset, and the next attempt broadcasts
        // the loss again, so OnLostDevice must bear two calls in a row. param_ keeps the old mode.
        lost_ = true;
        inScene_ = false;
        return 1;
    }
    // Cleared first, because SetDefaultRenderState goes through CheckReady and would be refused
    // while the device counts as lost.
    lost_ = false;
    BroadcastResetDevice();
    // A device reset puts the render states back to Direct3D's own defaults, so they are set anew.
    SetDefaultRenderState();
    // Stored only after success, and before GetViewport, which works out the screen size from it.
    param_.screenMode = screenMode;
    const COLOR32 black(0, 0, 0, 0);
    driver_->ClearTarget(&black, nullptr, 0);
    const VIEWPORT viewport = GetViewport();
    driver_->SetViewport(&viewport);
    return 0;
}

void CRenderDevice::SetDefaultRenderState() {
    if (!CheckReady("CRenderDevice::SetDefaultRenderState()")) return;
    IVideoCardDriver& d = *driver_;
    d.SetAlphaBlendEnable(true);
    d.SetLightingEnable(false);
    d.SetSrcBlend(BLENDMODE_SRCALPHA);
    d.SetDestBlend(BLENDMODE_INVSRCALPHA);
    d.SetCullMode(CULLMODE_NONE);
    d.SetZFunc(CMPFUNC_LESS);
    d.SetZWriteEnable(false);
    // Colour and alpha are both texture times vertex colour, so a vertex alpha of 128 draws an
    // opaque texel at about half strength.
    d.SetColorOp(0, TEXTUREOP_MODULATE);
    d.SetColorArg1(0, TEXTUREARG_TEXTURE);
    d.SetColorArg2(0, TEXTUREARG_DIFFUSE);
    d.SetAlphaOp(0, TEXTUREOP_MODULATE);
    d.SetAlphaArg1(0, TEXTUREARG_TEXTURE);
    d.SetAlphaArg2(0, TEXTUREARG_DIFFUSE);
    // Clamping keeps linear filtering at a texture's edge from mixing in texels of the opposite
    // edge.
    for (int stage = 0; stage < 4; ++stage) {
        d.SetMinFilter(stage, TEXTUREFILTER_LINEAR);
        d.SetMagFilter(stage, TEXTUREFILTER_LINEAR);
        d.SetAddressU(stage, TEXTUREADDRESS_CLAMP);
        d.SetAddressV(stage, TEXTUREADDRESS_CLAMP);
    }
}

}  // namespace QelSDK
