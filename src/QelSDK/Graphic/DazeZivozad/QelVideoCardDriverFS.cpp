/*
 * Keeps the state of a software-rendered device in plain members that the setters overwrite:
 * bindings, matrices, viewport and render states. Initialize lists the display modes; ResetDevice
 * then switches the display if needed, makes the back buffer and depth surface, restores the
 * defaults and marks the device created. SetFVF derives two render-state fields from the vertex
 * layout. The 2-D calls build four corners, bind texture and layout through the ordinary setters
 * and draw a strip with DrawPrimitiveUP. Flip copies the back buffer to the window.
 */
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/DazeZivozad/QelIndexBufferFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelTextuerBufferFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelVertexBufferFS.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceSize.h"
#include "QelSDK/Graphic/Windows/QelFontSetWindows.h"
#include "platform/window/WindowPresent.h"

namespace QelSDK {

namespace {

// The device checks' messages, by the operations that report them.
const char* NotYetCreated() { return SJIS("デバイスがまだ作成されていません"); }
// The binding setters report the message above; the calls from SetMaterial on report this one,
// except DrawQuad.
const char* NotCreated() { return SJIS("デバイスが作成されていません"); }
const char* NoDriver() { return SJIS("ドライバが作成されていません"); }

// 1/255 to float accuracy, the same figure as fspixel::kInv255.
constexpr float kInv255 = 0.003921569f;

// A rectangle clipped to a surface of width x height; false when empty.
bool ClipRect(const D3DRECT& in, int width, int height, RECT* out) {
    // The right and bottom edges are exclusive. On 640 x 480, (-5, 10) to (50, 900) becomes (0,
    // 10) to (50, 480); a rectangle given backwards or lying wholly outside fails the last test.
    out->left = std::max(in.x1, 0);
    out->top = std::max(in.y1, 0);
    out->right = std::min(in.x2, width);
    out->bottom = std::min(in.y2, height);
    return out->left < out->right && out->top < out->bottom;
}

}  // namespace

CVideoCardDriverFS::CVideoCardDriverFS(platform::WindowHandle window)
    : window_(window), memory_(kRoutineLimit) {
    // Identity lets the Multiply calls build on these before a Set call has been made; a zero
    // matrix would stay zero through them.
    world_.fill(D3DXMatrixIdentityValue());
    view_ = projection_ = viewportMatrix_ = D3DXMatrixIdentityValue();
    fontSet_ = std::make_shared<CFontSetWindows>();
}

// Finalize puts the display mode back if the driver is still full screen.
CVideoCardDriverFS::~CVideoCardDriverFS() { Finalize(); }

// Reports a call made before ResetDevice has succeeded but does not stop it; the caller decides by
// the answer. Setters such as SetViewMatrix ignore the answer and store their value, which a later
// ResetDevice overwrites, while Flip, ClearTarget, ClearDepth and the quads return early with 0.
bool CVideoCardDriverFS::CheckDevice(const char* message) const {
    AssertReport(QEL_HERE, !created_, message);
    return created_;
}

// Valid stages are 0 to 3. Callers must test the answer before indexing state_.stage, since a bad
// stage is only reported here.
bool CVideoCardDriverFS::CheckStage(int stage) const {
    const bool ok = stage >= 0 && stage < kStageCountFS;
    AssertReport(QEL_HERE, !ok, SJIS("指定したステージは存在しません %d"), stage);
    return ok;
}

// --- device ------------------------------------------------------------

int CVideoCardDriverFS::Initialize() {
    AssertReport(QEL_HERE, window_ == 0,
                 SJIS("初期化するにはウィンドウハンドルを設定しておく必要があります"));
    // Runs before the list is filled, so a second Initialize does not append to the old one, and
    // before screenMode_ is set to windowed, because Finalize reads it to see whether the display
    // must be put back.
    Finalize();
    for (std::uint32_t number = 0;; ++number) {
        platform::DEVMODEA mode{};
        // The Win32 call expects the structure size and the extra byte count to be filled in
        // beforehand. Mode numbers run up from 0, and the first one refused ends the list.
        mode.dmSize = sizeof(platform::DEVMODEA);
        mode.dmDriverExtra = 0;
        if (!platform::EnumDisplaySettingsA(nullptr, number, &mode)) break;
        modes_.push_back(mode);
    }
    screenMode_ = kScreenModeWindow;
    return 0;
}

void CVideoCardDriverFS::Finalize() {
    // A null mode with no flags asks for the registry's desktop mode. A windowed device has not
    // changed the display, so it is left alone.
    if (screenMode_ != kScreenModeWindow) {
        platform::ChangeDisplaySettingsA(window_, nullptr, 0);
    }
    modes_.clear();
}

// Takes the first listed mode that agrees in all four numbers and that the display accepts. When
// the switch to a match fails, the search goes on to the next match. The answer 1 means none
// worked, which is also the result while modes_ is empty.
int CVideoCardDriverFS::ChangeToDisplayMode(int width, int height, int bits, int frequency) {
    for (const platform::DEVMODEA& listed : modes_) {
        if (listed.dmPelsWidth != static_cast<std::uint32_t>(width) ||
            listed.dmPelsHeight != static_cast<std::uint32_t>(height) ||
            listed.dmBitsPerPel != static_cast<std::uint32_t>(bits) ||
            listed.dmDisplayFrequency != static_cast<std::uint32_t>(frequency)) {
            continue;
        }
        platform::DEVMODEA mode = listed;
        // dmFields names the members that count in the change. The entry is copied so that the
        // list keeps what the enumeration gave.
        mode.dmFields = platform::DM_BITSPERPEL | platform::DM_PELSWIDTH | platform::DM_PELSHEIGHT |
                        platform::DM_DISPLAYFLAGS | platform::DM_DISPLAYFREQUENCY;
        if (platform::ChangeDisplaySettingsA(window_, &mode, platform::CDS_FULLSCREEN) ==
            platform::DISP_CHANGE_SUCCESSFUL) {
            return 0;
        }
    }
    return 1;
}

// The steps that can answer 1, the size check and the mode switch, come first, so a refusal leaves
// the driver's surfaces, bindings and states as they were. After them everything is rebuilt, and
// callers must set their bindings, matrices and render states again.
int CVideoCardDriverFS::ResetDevice(int width, int height, int screenMode, int refreshRate, int,
                                    bool, bool) {
    // A size no surface can take is refused before the display changes.
    const std::int64_t stored = (std::int64_t{width} + 3) & ~std::int64_t{3};
    // The width is checked as rounded up to a multiple of 4: 637 becomes 640 and 640 stays. The
    // sum is taken in 64 bits so that adding 3 cannot overflow.
    if (!IsSurfaceSizeAllowed(stored, height)) return 1;
    if (screenMode == kScreenModeWindow) {
        // Only the step from full screen to a window touches the display.
        if (screenMode_ != kScreenModeWindow) platform::ChangeDisplaySettingsA(window_, nullptr, 0);
    } else {
        // A full-screen mode other than kScreenModeFull16 asks for 32 bits. Three refresh rates
        // are tried in turn: the one the display runs at now, the one the caller asked for, then
        // 0. The first success ends the && chain, and only three failures answer 1.
        const int bits = screenMode == kScreenModeFull16 ? 16 : 32;
        const int current = platform::GetDisplayRefreshRate();
        if (ChangeToDisplayMode(width, height, bits, current) != 0 &&
            ChangeToDisplayMode(width, height, bits, refreshRate) != 0 &&
            ChangeToDisplayMode(width, height, bits, 0) != 0) {
            return 1;
        }
    }
    // Stored only after the switch has worked, because Finalize and the next reset read it to
    // decide whether the display must be put back.
    screenMode_ = screenMode;
    // The back buffer does not follow the screen depth: it has 32 bits per pixel even when the
    // mode chosen above has 16.
    backBuffer_.Create(width, height, PF_X8R8G8B8, 1);
    defaultDepth_.Create(width, height, PF_D32);

    // Both targets are plain pointers that own nothing. The first relies on backBuffer_ holding on
    // to its surface, so it has to be fetched again after Create.
    renderTarget_ = backBuffer_.GetSurface(0).get();
    depthSurface_ = &defaultDepth_;
    indexBuffer_ = nullptr;
    indexValue_ = 0;
    streams_.fill(nullptr);
    textures_.fill(nullptr);
    world_.fill(D3DXMatrixIdentityValue());
    view_ = projection_ = D3DXMatrixIdentityValue();

    using namespace fsvalue;
    // SetFVF writes these two fields, and zeroing the block below would lose them. fvf_ is not
    // reset either, so the three still agree afterwards.
    const std::uint32_t texCoords = state_.texCoordCount;
    const std::uint32_t supported = state_.formatSupported;
    state_ = FSRENDERSTATE{};
    // The zeroed block has alpha test, depth, lighting and blending off. With factors one and zero
    // under add, turning blending on still just replaces the old pixel until other factors are
    // set.
    state_.alphaFunc = CMPFUNC_LESS;
    state_.zFunc = CMPFUNC_LESS;
    state_.srcBlend = kBlendOne;
    state_.destBlend = kBlendZero;
    state_.blendOp = kBlendOpAdd;
    // The vertex format is not a render state: it stays as set.
    state_.texCoordCount = texCoords;
    state_.formatSupported = supported;
    for (FSSTAGESTATE& stage : state_.stage) {
        // The values follow the field order of FSSTAGESTATE: operation, third, first and second
        // argument for colour, the same for alpha, then the two filters and the two address modes.
        stage = {kOpDisable,  kArgTexture, kArgTexture, kArgCurrent, kOpDisable,   kArgTexture,
                 kArgTexture, kArgCurrent, 1,           1,           kAddressWrap, kAddressWrap};
    }
    // Only stage 0 starts active. With the arguments above, its colour is texture times current
    // and its alpha is the texture's own.
    state_.stage[0].colorOp = kOpModulate;
    state_.stage[0].alphaOp = kOpSelectArg1;

    viewport_ = VIEWPORT(0, 0, width, height, 0.0f, 1.0f);
    // From here on CheckDevice answers true. The early returns above do not clear the flag, so
    // after a refused reset an earlier device stays in use.
    created_ = true;
    return 0;
}

int CVideoCardDriverFS::GetCapsReport(std::string& text) {
    // Appended, so what the caller already has in the string stays.
    text += "Adapter Caps----------------------------------------------------------------\r\n";
    text += "DazeZivozad 3DRenderer\r\n";
    return 0;
}

// --- creators ------------------------------------------------------------

std::shared_ptr<ISurfaceBuffer> CVideoCardDriverFS::CreateSurface() {
    // The creators do not check the device, so they also work before ResetDevice.
    return std::make_shared<CSurfaceFS>();
}
std::shared_ptr<ITextuerBuffer> CVideoCardDriverFS::CreateTextuerBuffer() {
    // The texture comes back empty, as the vertex buffer does, and reports itself not created
    // until its own Create succeeds.
    return std::make_shared<CTextuerBufferFS>();
}
std::shared_ptr<IVertexBuffer> CVideoCardDriverFS::CreateVertexBuffer() {
    return std::make_shared<CVertexBufferFS>();
}
std::shared_ptr<IIndexBuffer> CVideoCardDriverFS::CreateIndexBuffer() {
    return std::make_shared<CIndexBufferFS>();
}
std::shared_ptr<IVertexShaderBuffer> CVideoCardDriverFS::CreateVertexShader() {
    // The condition is constant, so each call reports, and callers must be ready for null.
    AssertReport(QEL_HERE, true, SJIS("未実装"));
    return nullptr;
}
std::shared_ptr<IPixelShaderBuffer> CVideoCardDriverFS::CreatePixelShader() {
    AssertReport(QEL_HERE, true, SJIS("未実装"));
    return nullptr;
}

// Points at a member, so the pointer lasts as long as the driver and must not be deleted. A
// missing device gives null without a report.
IBackBuffer* CVideoCardDriverFS::GetBackBuffer() { return created_ ? &backBuffer_ : nullptr; }
ISurfaceBuffer* CVideoCardDriverFS::GetDefaultDepthSurface() {
    return created_ ? &defaultDepth_ : nullptr;
}

ITextuerBuffer* CVideoCardDriverFS::GetTextuer(int stage) const {
    // Unlike SetTextuer, a bad stage answers null without a report.
    return stage >= 0 && stage < kStageCountFS ? textures_[static_cast<std::size_t>(stage)]
                                               : nullptr;
}

// --- bindings --------------------------------------------------------------

int CVideoCardDriverFS::SetTextuer(int stage, ITextuerBuffer* texture) {
    CheckDevice(NotYetCreated());
    const bool ok = stage >= 0 && stage < kStageCountFS;
    AssertReport(QEL_HERE, !ok, SJIS("テクスチャステージは８までです %d"), stage);
    if (!ok) return 1;
    // Only the pointer is kept, so the texture must outlive its binding. Null unbinds the stage,
    // as DrawRect2D does.
    textures_[static_cast<std::size_t>(stage)] = texture;
    return 0;
}

int CVideoCardDriverFS::SetStreamSource(int stream, IVertexBuffer* buffer) {
    CheckDevice(NotYetCreated());
    const bool ok = stream >= 0 && stream < kStreamCount;
    AssertReport(QEL_HERE, !ok, SJIS("設定値が大きすぎます %d"), stream);
    if (!ok) return 1;
    // Not owned either: the buffer has to live until it is replaced or ResetDevice clears the
    // streams.
    streams_[static_cast<std::size_t>(stream)] = buffer;
    return 0;
}

int CVideoCardDriverFS::SetIndices(IIndexBuffer* buffer, int unused) {
    CheckDevice(NotYetCreated());
    indexBuffer_ = buffer;
    indexValue_ = unused;
    return 0;
}

int CVideoCardDriverFS::SetVertexShader(IVertexShaderBuffer*) {
    CheckDevice(NotYetCreated());
    // Reports, stores nothing and answers 0, as do the three other shader setters below.
    AssertReport(QEL_HERE, true, SJIS("未実装"));
    return 0;
}
int CVideoCardDriverFS::SetVertexShaderConstant(int, const float*, int) {
    CheckDevice(NotYetCreated());
    AssertReport(QEL_HERE, true, SJIS("未実装"));
    return 0;
}
int CVideoCardDriverFS::SetPixelShader(IPixelShaderBuffer*) {
    CheckDevice(NotYetCreated());
    AssertReport(QEL_HERE, true, SJIS("未実装"));
    return 0;
}
int CVideoCardDriverFS::SetPixelShaderConstant(int, const float*, int) {
    CheckDevice(NotYetCreated());
    AssertReport(QEL_HERE, true, SJIS("未実装"));
    return 0;
}

int CVideoCardDriverFS::SetRenderTarget(ISurfaceBuffer* surface) {
    CheckDevice(NotYetCreated());
    // Null is accepted and turns ClearTarget into a call that does nothing. ResetDevice points
    // this back at the back buffer.
    renderTarget_ = surface;
    return 0;
}

int CVideoCardDriverFS::SetDepthSurface(ISurfaceBuffer* surface) {
    CheckDevice(NotYetCreated());
    // Null is accepted here too, and ClearDepth then does nothing.
    depthSurface_ = surface;
    return 0;
}

int CVideoCardDriverFS::SetMaterial(const POLYGONMATERIAL*) {
    // Nothing is lit, so no material is kept.
    CheckDevice(NotCreated());
    return 0;
}

// --- frame -------------------------------------------------------------------

int CVideoCardDriverFS::BeginScene() {
    // A scene needs no bookkeeping here; EndScene likewise only checks the device.
    CheckDevice(NotCreated());
    return 0;
}

int CVideoCardDriverFS::EndScene() {
    CheckDevice(NotCreated());
    return 0;
}

int CVideoCardDriverFS::Flip() {
    if (!CheckDevice(NotCreated())) return 0;
    std::shared_ptr<CSurfaceDIB> surface = backBuffer_.GetSurfaceDIB(0);
    if (!surface) return 0;
    HDIBBITMAP bitmap = surface->GetBitmap();
    if (bitmap == nullptr) return 0;
    // The whole surface goes to the window's top-left corner at its own size, without scaling.
    // With no device, surface or bitmap the window stays as it is, and the answer is 0 all the
    // same.
    platform::BitBlt(window_, 0, 0, surface->GetWidth(), surface->GetHeight(),
                     bitmap->pixels.data(), bitmap->pitch, bitmap->width, bitmap->height, 0, 0);
    return 0;
}

int CVideoCardDriverFS::CopySurface(ISurfaceBuffer*, ISurfaceBuffer*, const POINT*, const RECT*,
                                    int) {
    // The software pipeline copies nothing between surfaces.
    return 0;
}

int CVideoCardDriverFS::ClearTarget(const COLOR32* color, const D3DRECT* rects, int count) {
    // Having nothing to clear, or no colour to clear with, counts as done and answers 0.
    if (!CheckDevice(NotCreated()) || renderTarget_ == nullptr || color == nullptr) return 0;
    // The bytes are in memory order, blue first, as a little-endian A8R8G8B8 pixel lies. Alpha
    // becomes 255 whatever the colour holds.
    const std::uint8_t bytes[4] = {color->b, color->g, color->r, 255};
    std::shared_ptr<ISurfaceBufferInfo> info;
    int width = 0, height = 0;
    {
        // The lock serves only to read the size. The inner scope ends it, so the surface is
        // unlocked again when Fill receives it.
        CSurfaceBufferLock lock(renderTarget_, info);
        if (!info) return 0;
        width = info->GetWidth();
        height = info->GetHeight();
    }
    // A missing list or a count of zero or less means the whole surface, not nothing.
    if (rects == nullptr || count <= 0) {
        const RECT whole{0, 0, width, height};
        CPlaneTransiter::Fill(renderTarget_, &whole, bytes);
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        RECT clipped;
        // Each rectangle is clipped on its own; an empty one is skipped and the rest are still
        // filled.
        if (ClipRect(rects[i], width, height, &clipped)) {
            CPlaneTransiter::Fill(renderTarget_, &clipped, bytes);
        }
    }
    return 0;
}

int CVideoCardDriverFS::ClearDepth(float depth, const D3DRECT* rects, int count) {
    if (!CheckDevice(NotCreated()) || depthSurface_ == nullptr) return 0;
    std::shared_ptr<ISurfaceBufferInfo> info;
    // Here the lock lasts to the end of the function, because the rows are written through info.
    // Being declared after info, it is released first.
    CSurfaceBufferLock lock(depthSurface_, info);
    // The loops below write 4 bytes per pixel, so a format of another width has to be turned away.
    if (!info || GetPixelFormatBits(info->GetFormat()) != 32) return 0;
    // The float's bits are stored, not a converted number: 1.0f becomes 0x3F800000. From 0.0 up,
    // such patterns sort like the floats themselves, which the pixel routines' unsigned depth
    // comparison needs.
    const std::uint32_t pattern = std::bit_cast<std::uint32_t>(depth);
    const D3DRECT whole{0, 0, info->GetWidth(), info->GetHeight()};
    // A full clear runs as a list of one, so both cases share the loop. rects then points at
    // whole, which is why whole is declared outside this block.
    if (rects == nullptr || count <= 0) {
        rects = &whole;
        count = 1;
    }
    for (int i = 0; i < count; ++i) {
        RECT r;
        if (!ClipRect(rects[i], info->GetWidth(), info->GetHeight(), &r)) continue;
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint8_t* row = info->GetLine(static_cast<std::uint32_t>(y));
            // x counts pixels, hence 4 * x for the byte offset. With left 3 and right 22 the first
            // loop writes 3 to 10 and 11 to 18, and the second writes 19, 20 and 21.
            int x = r.left;
            // Eight words at a time, then the rest one by one.
            for (; x + 8 <= r.right; x += 8) {
                const std::uint32_t eight[8] = {pattern, pattern, pattern, pattern,
                                                pattern, pattern, pattern, pattern};
                // memcpy lets words go into a byte row without alignment or aliasing concerns.
                std::memcpy(row + 4 * x, eight, sizeof(eight));
            }
            for (; x < r.right; ++x) std::memcpy(row + 4 * x, &pattern, 4);
        }
    }
    return 0;
}

int CVideoCardDriverFS::ClearStencil(int, const D3DRECT*, int) {
    CheckDevice(NotCreated());
    return 0;
}

// Reduces the layout to what the pixel routine key needs: whether a diffuse colour is carried and
// how many coordinate sets there are. Layouts that differ only in position or normal therefore
// give the same two values, while fvf_ keeps the full layout. Both fields are set in each case, so
// nothing is left over from the layout before.
int CVideoCardDriverFS::SetFVF(FVF layout) {
    CheckDevice(NotCreated());
    fvf_ = layout;
    switch (layout) {
        case FVF_XYZRHW_DIFFUSE:
        case FVF_XYZ_DIFFUSE:
        case FVF_XYZ_NORMAL_DIFFUSE:
            state_.formatSupported = 1;
            state_.texCoordCount = 0;
            break;
        case FVF_XYZRHW_DIFFUSE_TEX1:
        case FVF_XYZ_DIFFUSE_TEX1:
        case FVF_XYZ_NORMAL_DIFFUSE_TEX1:
            state_.formatSupported = 1;
            state_.texCoordCount = 1;
            break;
        case FVF_XYZRHW_DIFFUSE_TEX2:
        case FVF_XYZ_DIFFUSE_TEX2:
        case FVF_XYZ_NORMAL_DIFFUSE_TEX2:
            state_.formatSupported = 1;
            state_.texCoordCount = 2;
            break;
        default:
            // Another layout is still kept in fvf_, but it is marked unsupported and has no
            // coordinates.
            state_.formatSupported = 0;
            state_.texCoordCount = 0;
            break;
    }
    return 0;
}

// Builds the matrix from the -1 to 1 range to pixels, for row vectors, so the offsets sit in row
// 3. For 640 x 480 at 0, 0: x = -1 gives -320 + 320 = 0 and x = 1 gives 640; y = 1 gives -240 +
// 240 = 0, the top row, and y = -1 gives 480.
void CVideoCardDriverFS::ApplyViewportMatrix() {
    const float w = static_cast<float>(viewport_.right - viewport_.left);
    const float h = static_cast<float>(viewport_.bottom - viewport_.top);
    D3DXMATRIX& m = viewportMatrix_;
    // Starts afresh, since only seven of the sixteen entries are set below.
    m = D3DXMATRIX{};
    m(0, 0) = w * 0.5f;
    // Negative because y points up before this step and down in surface rows.
    m(1, 1) = h * -0.5f;
    // Depth 0 lands on minZ and depth 1 on maxZ.
    m(2, 2) = viewport_.maxZ - viewport_.minZ;
    m(3, 0) = static_cast<float>(viewport_.left) + w * 0.5f;
    m(3, 1) = static_cast<float>(viewport_.top) + h * 0.5f;
    m(3, 2) = viewport_.minZ;
    m(3, 3) = 1.0f;
}

int CVideoCardDriverFS::SetViewport(const VIEWPORT* viewport) {
    CheckDevice(NotCreated());
    if (viewport == nullptr) return 1;
    viewport_ = *viewport;
    // The matrix is worked out from viewport_, so it has to follow the copy.
    ApplyViewportMatrix();
    return 0;
}

// --- transforms ----------------------------------------------------------

int CVideoCardDriverFS::SetWorldMatrix(int index, const D3DXMATRIX* matrix) {
    CheckDevice(NotCreated());
    const bool ok = index >= 0 && index < kWorldMatrixCount;
    AssertReport(QEL_HERE, !ok, SJIS("設定値が大きすぎます %d"), index);
    // A null matrix answers 1 like a bad index, but only the index is reported.
    if (!ok || matrix == nullptr) return 1;
    world_[static_cast<std::size_t>(index)] = *matrix;
    return 0;
}

int CVideoCardDriverFS::SetViewMatrix(const D3DXMATRIX* matrix) {
    CheckDevice(NotCreated());
    if (matrix == nullptr) return 1;
    view_ = *matrix;
    return 0;
}

int CVideoCardDriverFS::SetProjectionMatrix(const D3DXMATRIX* matrix) {
    CheckDevice(NotCreated());
    if (matrix == nullptr) return 1;
    projection_ = *matrix;
    return 0;
}

D3DXMATRIX CVideoCardDriverFS::GetWorldMatrix(int index) {
    CheckDevice(NotCreated());
    const bool ok = index >= 0 && index < kWorldMatrixCount;
    AssertReport(QEL_HERE, !ok, SJIS("指定した値は範囲を超えています %d"), index);
    // A bad index gives identity, which changes nothing when the caller multiplies by it.
    return ok ? world_[static_cast<std::size_t>(index)] : D3DXMatrixIdentityValue();
}

D3DXMATRIX CVideoCardDriverFS::GetViewMatrix() {
    CheckDevice(NotCreated());
    return view_;
}

D3DXMATRIX CVideoCardDriverFS::GetProjectionMatrix() {
    CheckDevice(NotCreated());
    return projection_;
}

int CVideoCardDriverFS::MultiplyWorldMatrix(int index, const D3DXMATRIX* matrix) {
    CheckDevice(NotCreated());
    const bool ok = index >= 0 && index < kWorldMatrixCount;
    AssertReport(QEL_HERE, !ok, SJIS("設定値が大きすぎます %d"), index);
    if (!ok || matrix == nullptr) return 1;
    D3DXMATRIX& world = world_[static_cast<std::size_t>(index)];
    // The argument goes on the left, so with row vectors it acts before what the matrix already
    // holds. The result is written over the second input, so the multiply has to cope with the two
    // being the same object, here and in the two calls below.
    D3DXMatrixMultiply(&world, matrix, &world);
    return 0;
}

int CVideoCardDriverFS::MultiplyViewMatrix(const D3DXMATRIX* matrix) {
    CheckDevice(NotCreated());
    if (matrix == nullptr) return 1;
    // The order is that of the world matrices: the new matrix acts first.
    D3DXMatrixMultiply(&view_, matrix, &view_);
    return 0;
}

int CVideoCardDriverFS::MultiplyProjectionMatrix(const D3DXMATRIX* matrix) {
    CheckDevice(NotCreated());
    if (matrix == nullptr) return 1;
    D3DXMatrixMultiply(&projection_, matrix, &projection_);
    return 0;
}

// --- 2-D quads ---------------------------------------------------------------

int CVideoCardDriverFS::DrawQuad(ITextuerBuffer* texture, const D3DXVECTOR2& position,
                                 const RECT& source, const D3DXVECTOR2& scale,
                                 const SCREENQUADROTATION* rotation, const D3DXVECTOR2& origin,
                                 const COLOR32* c0, const COLOR32* c1, const COLOR32* c2,
                                 const COLOR32* c3) {
    // The four textured 2-D calls all end here; a scale of 1, 1 and a null rotation stand for
    // plain drawing.
    if (!CheckDevice(NoDriver())) return 0;
    // A null texture is allowed: its size is passed on as 0 x 0 and the quad is still drawn.
    const std::uint32_t w = texture != nullptr ? texture->GetWidth() : 0;
    const std::uint32_t h = texture != nullptr ? texture->GetHeight() : 0;
    VERTEX_XYZRHW_DIFFUSE_TEX1 corners[4];
    MakeScreenQuad(corners, position, source, w, h, scale, rotation, origin, c0, c1, c2, c3);
    // These are the ordinary setters, so the texture on stage 0 and the vertex layout stay changed
    // after the quad. Both must come before the draw, as SetFVF also sets the coordinate count to
    // 1. Callers that go on with other geometry have to set them again.
    SetTextuer(0, texture);
    SetFVF(FVF_XYZRHW_DIFFUSE_TEX1);
    // A strip needs two vertices more than it has triangles, so four corners make two; the last
    // argument is the byte step from one corner to the next.
    DrawPrimitiveUP(corners, PRIMITIVETYPE_TRIANGLESTRIP, 2, sizeof(corners[0]));
    return 0;
}

int CVideoCardDriverFS::DrawTextuer2D(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                      const RECT& source, const D3DXVECTOR2& origin,
                                      const COLOR32* c0, const COLOR32* c1, const COLOR32* c2,
                                      const COLOR32* c3) {
    return DrawQuad(texture, position, source, D3DXVECTOR2{1.0f, 1.0f}, nullptr, origin, c0, c1, c2,
                    c3);
}

int CVideoCardDriverFS::DrawTextuer2DScale(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                           const RECT& source, const D3DXVECTOR2& scale,
                                           const D3DXVECTOR2& origin, const COLOR32* c0,
                                           const COLOR32* c1, const COLOR32* c2,
                                           const COLOR32* c3) {
    return DrawQuad(texture, position, source, scale, nullptr, origin, c0, c1, c2, c3);
}

int CVideoCardDriverFS::DrawTextuer2DRotate(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                            const RECT& source, float angle,
                                            const D3DXVECTOR3& axis, const D3DXVECTOR2& origin,
                                            const COLOR32* c0, const COLOR32* c1, const COLOR32* c2,
                                            const COLOR32* c3) {
    // DrawQuad tells rotated quads from plain ones by this pointer, so even an angle of 0 goes the
    // rotated way.
    const SCREENQUADROTATION rotation{angle, axis};
    return DrawQuad(texture, position, source, D3DXVECTOR2{1.0f, 1.0f}, &rotation, origin, c0, c1,
                    c2, c3);
}

int CVideoCardDriverFS::DrawTextuer2DRotateScale(const D3DXVECTOR2& position,
                                                 ITextuerBuffer* texture, const RECT& source,
                                                 const D3DXVECTOR2& scale, float angle,
                                                 const D3DXVECTOR3& axis, const D3DXVECTOR2& origin,
                                                 const COLOR32* c0, const COLOR32* c1,
                                                 const COLOR32* c2, const COLOR32* c3) {
    const SCREENQUADROTATION rotation{angle, axis};
    return DrawQuad(texture, position, source, scale, &rotation, origin, c0, c1, c2, c3);
}

int CVideoCardDriverFS::DrawRect2D(const RECTF& rect, const D3DXVECTOR2& scale, float angle,
                                   const D3DXVECTOR3& axis, const D3DXVECTOR2& origin,
                                   const COLOR32* c0, const COLOR32* c1, const COLOR32* c2,
                                   const COLOR32* c3) {
    if (!CheckDevice(NotCreated())) return 0;
    VERTEX_XYZRHW_DIFFUSE corners[4];
    MakeScreenRectQuad(corners, rect, scale, SCREENQUADROTATION{angle, axis}, origin, c0, c1, c2,
                       c3);
    // The layout has no coordinate set, so texCoordCount becomes 0, no stage enters the routine
    // key, and the colour comes from the corners alone. As in DrawQuad, the unbound stage and the
    // layout outlast the call.
    SetTextuer(0, nullptr);
    SetFVF(FVF_XYZRHW_DIFFUSE);
    DrawPrimitiveUP(corners, PRIMITIVETYPE_TRIANGLESTRIP, 2, sizeof(corners[0]));
    return 0;
}

// --- render states -------------------------------------------------------

int CVideoCardDriverFS::SetAlphaBlendEnable(bool enable) {
    CheckDevice(NotCreated());
    // The bool becomes 0 or 1 in its 32-bit slot, so its first byte holds the flag.
    state_.alphaBlend = enable;
    return 0;
}
int CVideoCardDriverFS::SetLightingEnable(bool enable) {
    CheckDevice(NotCreated());
    // Kept for GetLightingEnable; it does not enter the pixel routine key.
    state_.lighting = enable;
    return 0;
}
int CVideoCardDriverFS::SetSpecularEnable(bool) {
    // FSRENDERSTATE has no field for specular, vertex blending or fill mode, so these three calls
    // check the device and keep nothing.
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetVertexBlend(VERTEXBLEND) {
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetFillMode(FILLMODE) {
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetSrcBlend(BLENDMODE factor) {
    CheckDevice(NotCreated());
    // Stored by cast, so the enum's numbers must match the lists in fsvalue. A value outside them
    // is not refused here; NormalisePixelState is what replaces it.
    state_.srcBlend = static_cast<std::uint32_t>(factor);
    return 0;
}
int CVideoCardDriverFS::SetDestBlend(BLENDMODE factor) {
    CheckDevice(NotCreated());
    state_.destBlend = static_cast<std::uint32_t>(factor);
    return 0;
}
int CVideoCardDriverFS::SetBlendOp(BLENDOP op) {
    CheckDevice(NotCreated());
    state_.blendOp = static_cast<std::uint32_t>(op);
    return 0;
}
int CVideoCardDriverFS::SetCullMode(CULLMODE mode) {
    CheckDevice(NotCreated());
    state_.cullMode = static_cast<std::uint32_t>(mode);
    return 0;
}
int CVideoCardDriverFS::SetAmbient(const COLOR32*) {
    // Ambient light and the four material sources below are checked for a device and dropped as
    // well.
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetDiffuseMaterialSource(MATERIALSOURCE) {
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetSpecularMaterialSource(MATERIALSOURCE) {
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetAmbientMaterialSource(MATERIALSOURCE) {
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetEmissiveMaterialSource(MATERIALSOURCE) {
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetZWriteEnable(bool enable) {
    CheckDevice(NotCreated());
    // The state block has a single depth flag, so this call sets it and GetZWriteEnable reads it
    // back.
    state_.zEnable = enable;
    return 0;
}
int CVideoCardDriverFS::SetZFunc(CMPFUNC func) {
    CheckDevice(NotCreated());
    state_.zFunc = static_cast<std::uint32_t>(func);
    return 0;
}
int CVideoCardDriverFS::SetAlphaTestEnable(bool enable) {
    CheckDevice(NotCreated());
    state_.alphaTest = enable;
    return 0;
}
int CVideoCardDriverFS::SetAlphaRef(std::uint8_t reference) {
    CheckDevice(NotCreated());
    // Scales the byte to the 0.0 to 1.0 range of alphaRef; 128 becomes about 0.502. The reference
    // is not in the routine key, so changing it does not change the key.
    state_.alphaRef = static_cast<float>(reference) * kInv255;
    return 0;
}
int CVideoCardDriverFS::SetAlphaFunc(CMPFUNC func) {
    CheckDevice(NotCreated());
    state_.alphaFunc = static_cast<std::uint32_t>(func);
    return 0;
}
bool CVideoCardDriverFS::GetZWriteEnable() {
    CheckDevice(NotCreated());
    return state_.zEnable != 0;
}
bool CVideoCardDriverFS::GetLightingEnable() {
    CheckDevice(NotCreated());
    return state_.lighting != 0;
}
bool CVideoCardDriverFS::GetAlphaBlendEnable() {
    CheckDevice(NotCreated());
    return state_.alphaBlend != 0;
}

// --- texture stages ------------------------------------------------------

bool CVideoCardDriverFS::IsTextureOpSupported(TEXTUREOP) { return true; }

// Makes the ten stage setters, which differ only in name, enum type and field. The stage is
// checked before the array is indexed; a bad one is reported, answers 1 and changes nothing. The
// value itself is stored unchecked.
#define QEL_FS_STAGE_SETTER(Name, Type, field)                         \
    int CVideoCardDriverFS::Name(int stage, Type value) {              \
        CheckDevice(NotCreated());                                     \
        if (!CheckStage(stage)) return 1;                              \
        state_.stage[stage].field = static_cast<std::uint32_t>(value); \
        return 0;                                                      \
    }
// The list has no setter for colorArg0 or alphaArg0, which keep what ResetDevice gave them.
QEL_FS_STAGE_SETTER(SetColorOp, TEXTUREOP, colorOp)
QEL_FS_STAGE_SETTER(SetColorArg1, TEXTUREARG, colorArg1)
QEL_FS_STAGE_SETTER(SetColorArg2, TEXTUREARG, colorArg2)
QEL_FS_STAGE_SETTER(SetAlphaOp, TEXTUREOP, alphaOp)
QEL_FS_STAGE_SETTER(SetAlphaArg1, TEXTUREARG, alphaArg1)
QEL_FS_STAGE_SETTER(SetAlphaArg2, TEXTUREARG, alphaArg2)
QEL_FS_STAGE_SETTER(SetMinFilter, TEXTUREFILTER, minFilter)
QEL_FS_STAGE_SETTER(SetMagFilter, TEXTUREFILTER, magFilter)
QEL_FS_STAGE_SETTER(SetAddressU, TEXTUREADDRESS, addressU)
QEL_FS_STAGE_SETTER(SetAddressV, TEXTUREADDRESS, addressV)
#undef QEL_FS_STAGE_SETTER

TEXTUREOP CVideoCardDriverFS::GetColorOp(int stage) {
    CheckDevice(NotCreated());
    // A bad stage is reported and reads as a disabled one.
    if (!CheckStage(stage)) return TEXTUREOP_DISABLE;
    return static_cast<TEXTUREOP>(state_.stage[stage].colorOp);
}
TEXTUREARG CVideoCardDriverFS::GetColorArg1(int stage) {
    CheckDevice(NotCreated());
    // The same fallback that NormalisePixelState uses for arguments.
    if (!CheckStage(stage)) return TEXTUREARG_CURRENT;
    return static_cast<TEXTUREARG>(state_.stage[stage].colorArg1);
}
TEXTUREARG CVideoCardDriverFS::GetColorArg2(int stage) {
    CheckDevice(NotCreated());
    if (!CheckStage(stage)) return TEXTUREARG_CURRENT;
    return static_cast<TEXTUREARG>(state_.stage[stage].colorArg2);
}

// --- lights: nothing is lit ------------------------------------------------

int CVideoCardDriverFS::SetLightEnable(int, bool) {
    // The light calls neither test the index nor keep the value; they answer 0 whatever is passed.
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetLightType(int, LIGHTTYPE) {
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetLightDiffuse(int, const FLOATCOLOR*) {
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetLightSpecular(int, const FLOATCOLOR*) {
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetLightPosition(int, const D3DXVECTOR3*) {
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetLightDirection(int, const D3DXVECTOR3*) {
    CheckDevice(NotCreated());
    return 0;
}
int CVideoCardDriverFS::SetLightRange(int, float) {
    CheckDevice(NotCreated());
    return 0;
}

// --- display ---------------------------------------------------------------

PIXELFORMAT CVideoCardDriverFS::GetScreenModeFormat(int) { return PF_X8R8G8B8; }

// The list that Initialize gathers serves ChangeToDisplayMode and is not handed out here.
std::vector<DISPLAYMODE> CVideoCardDriverFS::EnumDisplayModes() { return {}; }

}  // namespace QelSDK
