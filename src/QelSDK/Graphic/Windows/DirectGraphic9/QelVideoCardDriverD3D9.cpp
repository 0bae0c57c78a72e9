/*
 * Drives rendering into one window through Direct3D 9, turning engine enums, colours and matrices
 * into Direct3D values and device calls. Initialize loads the DLL, makes the Direct3D object and
 * caches the adapter's modes; ResetDevice then creates the device, or resets the one it has, and
 * TakeDeviceSurfaces records its back buffer, render target and depth surface. Without a device
 * the binding, state and draw methods stop at a check, usually HasDevice. depthUsable_ links the
 * target and depth records to ClearDepth, and two repeated-failure counters keep a failing Flip or
 * draw from filling the log.
 */
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "QelSDK/Graphic/QelScreenQuad.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/DirectGraphic9Macro.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelIndexBufferD3D9.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelPixelShaderBufferD3D9.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelTextuerBufferD3D9.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVertexBufferD3D9.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVertexShaderBufferD3D9.h"
#include "platform/window/MessageBox.h"

namespace QelSDK {

using namespace platform;

namespace {

const char* NoDevice() { return SJIS("デバイスが作成されていません"); }
const char* NoDeviceYet() { return SJIS("デバイスがまだ作成されていません"); }
const char* NoDriver() { return SJIS("ドライバが作成されていません"); }

// Engine values to Direct3D values, by table.
constexpr DWORD kTextureOp[] = {D3DTOP_DISABLE,  D3DTOP_SELECTARG1, D3DTOP_SELECTARG2,
                                D3DTOP_MODULATE, D3DTOP_MODULATE2X, D3DTOP_MODULATE4X,
                                D3DTOP_ADD,      D3DTOP_ADDSIGNED,  D3DTOP_ADDSIGNED2X,
                                D3DTOP_SUBTRACT, D3DTOP_ADDSMOOTH,  D3DTOP_DOTPRODUCT3};
// The engine's order differs from Direct3D's, where DIFFUSE is 0, CURRENT 1 and TEXTURE 2, so an
// engine value can't be cast; ArgBack does the reverse mapping and must change with this table.
constexpr DWORD kTextureArg[] = {D3DTA_CURRENT, D3DTA_DIFFUSE, D3DTA_TEXTURE};
constexpr DWORD kFilter[] = {D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC};
constexpr DWORD kAddress[] = {D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP,
                              D3DTADDRESS_BORDER, D3DTADDRESS_MIRRORONCE};
// ZERO and ONE stand at indices 8 and 9 here but are 1 and 2 in Direct3D, so the lookup can't be
// replaced by adding an offset. SetSrcBlend and SetDestBlend also hold the length, 10, as a
// literal.
constexpr DWORD kBlend[] = {D3DBLEND_SRCCOLOR,     D3DBLEND_INVSRCCOLOR,  D3DBLEND_DESTCOLOR,
                            D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA,     D3DBLEND_INVSRCALPHA,
                            D3DBLEND_DESTALPHA,    D3DBLEND_INVDESTALPHA, D3DBLEND_ZERO,
                            D3DBLEND_ONE};
constexpr DWORD kBlendOp[] = {D3DBLENDOP_ADD, D3DBLENDOP_SUBTRACT, D3DBLENDOP_REVSUBTRACT,
                              D3DBLENDOP_MIN, D3DBLENDOP_MAX};
constexpr DWORD kCull[] = {D3DCULL_NONE, D3DCULL_CW, D3DCULL_CCW};
constexpr DWORD kFill[] = {D3DFILL_POINT, D3DFILL_WIREFRAME, D3DFILL_SOLID};
constexpr DWORD kMaterialSource[] = {D3DMCS_MATERIAL, D3DMCS_COLOR1, D3DMCS_COLOR2};
// D3DVBF_0WEIGHTS is 256 in Direct3D while the others run from 0 to 3, so index 1 stands for a
// value far out of line with its neighbours.
constexpr DWORD kVertexBlend[] = {D3DVBF_DISABLE, D3DVBF_0WEIGHTS, D3DVBF_1WEIGHTS, D3DVBF_2WEIGHTS,
                                  D3DVBF_3WEIGHTS};
// Typed as D3DPRIMITIVETYPE, so InTable, which takes DWORD tables, doesn't fit it. The draw
// methods test the range 0 to 5 themselves and must follow if an entry is added.
constexpr D3DPRIMITIVETYPE kPrimitive[] = {D3DPT_POINTLIST,     D3DPT_LINELIST,
                                           D3DPT_LINESTRIP,     D3DPT_TRIANGLELIST,
                                           D3DPT_TRIANGLESTRIP, D3DPT_TRIANGLEFAN};

// Guards a table lookup by an engine value. N is deduced from the array, so the limit follows the
// table when entries are added; for kCull, with three entries, 0 to 2 pass while 3 and -1 don't.
template <std::size_t N>
bool InTable(const DWORD (&)[N], int value) {
    return value >= 0 && static_cast<std::size_t>(value) < N;
}

// Copies element by element between two separate matrix types, without transposing: row and column
// keep their places, and FromD3D undoes it exactly.
D3DMATRIX ToD3D(const D3DXMATRIX& m) {
    D3DMATRIX out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[r][c];
    return out;
}

D3DXMATRIX FromD3D(const D3DMATRIX& m) {
    D3DXMATRIX out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[r][c];
    return out;
}

D3DCOLORVALUE ToColorValue(const FLOATCOLOR& c) { return {c.r, c.g, c.b, c.a}; }

// Packs the colour as 0x00RRGGBB, so r 0x12, g 0x34, b 0x56 gives 0x00123456. The alpha byte stays
// 0 whatever the colour holds, and a null colour is black.
DWORD Rgb(const COLOR32* c) {
    return c ? (static_cast<DWORD>(c->r) << 16 | static_cast<DWORD>(c->g) << 8 | c->b) : 0;
}

// The default light of a light never set.
D3DLIGHT9 DefaultLight() {
    // The braces zero the whole struct, so position, falloff, attenuations and spot angles stay 0
    // unless a setter fills them later.
    D3DLIGHT9 l{};
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    l.Specular = {0.2f, 0.2f, 0.2f, 0.0f};
    l.Ambient = {0.5f, 0.5f, 0.5f, 0.0f};
    l.Direction = {0.0f, 0.0f, 1.0f};
    l.Range = 1000.0f;
    return l;
}

// The attribute makes the compiler check the arguments against the format string, which is
// parameter 2, with the values starting at parameter 3. It needs this separate declaration because
// it can't be placed on the definition in this position.
void AppendLine(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendLine(std::string& text, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts a longer line at 1023 characters and still ends it with a zero, so the append
    // below reads a proper string.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    text += line;
    text += "\r\n";
}

}  // namespace

// --- repeated failures ---------------------------------------------------

void CRepeatedFailure::Failed(const SOURCELOCATION& where, long code) {
    // Only the first failure of a run with the same code is logged; the rest are just counted.
    // Five equal failures give one line now and, once the run ends, one summary with the count 5.
    if (count_ == 0 || code != code_) {
        // The summary of the old run has to come before code_ is overwritten, since Succeeded
        // prints the old code and count.
        if (count_ > 1) Succeeded(where);
        LogMessage(where, 0, message_, code);
        // Needed for an old run of exactly one failure, where Succeeded isn't called. The
        // increment below then makes this failure number 1 of the new run.
        count_ = 0;
        code_ = code;
    }
    ++count_;
}

// Ends a run. A single failure gets no summary because its line is already in the log, and with no
// failure since the last success nothing is written.
void CRepeatedFailure::Succeeded(const SOURCELOCATION& where) {
    if (count_ > 1) {
        // The joined text is one format string: the placeholder in message_ takes code_ and the
        // appended one takes count_, so the message must hold exactly one placeholder, for the
        // code.
        std::string line = std::string(message_) + SJIS(" (%d回続きました)");
        LogMessage(where, 0, line.c_str(), code_, count_);
    }
    count_ = 0;
}

// --- construction and the Direct3D object -----------------------------------

CVideoCardDriverD3D9::CVideoCardDriverD3D9(WindowHandle hwnd)
    : m_hWnd(hwnd),
      renderTarget_(this),
      depthSurface_(this),
      defaultDepthSurface_(this),
      fontSet_(std::make_shared<CFontSetWindows>()),
      flipFailure_(SJIS("D3D9::Flip()に失敗 %d")),
      drawFailure_(SJIS("描画失敗 %x")) {}

// Release order matters: Finalize lets go of the surfaces and then the device, and the Direct3D
// object that made them goes last. It is released in the body, thus before the members, dll_ among
// them, are destroyed.
CVideoCardDriverD3D9::~CVideoCardDriverD3D9() {
    Finalize();
    displayModes_.clear();
    fontSet_.reset();
    d3d_.Release();
}

// Answers 0 when the object exists or was made, 1 when the DLL can't be loaded and 2 when its
// entry point is absent or gives no object. The DLL is loaded at run time, so a machine without it
// gets a message box here. The mode list and screen formats are filled once, along with the
// object.
int CVideoCardDriverD3D9::CreateDirect3D() {
    if (d3d_) return 0;
    RegisterDirect3D9Module();
    if (dll_.Load("D3D9.dll") != 0) {
        MessageBox(0, SJIS("DirectX9がインストールされていません"), "", MB_OK);
        return 1;
    }
    auto create = dll_.GetProc<Direct3DCreate9Proc>("Direct3DCreate9");
    IDirect3D9* d3d = create ? create(D3D_SDK_VERSION) : nullptr;
    if (!d3d) return 2;
    d3d_ = d3d;
    // A failed query leaves a zeroed identifier, so GetCapsReport prints empty names and zero ids
    // rather than leftovers.
    if (Failed(d3d_->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier_))) identifier_ = {};

    // R5G6B5 after X1R5G5B5 and A8R8G8B8 after X8R8G8B8: the last found wins.
    static constexpr D3DFORMAT kModeFormats[] = {D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                                                 D3DFMT_R5G6B5,   D3DFMT_X8R8G8B8,
                                                 D3DFMT_A8R8G8B8, D3DFMT_A2R10G10B10};
    // Slot 0 takes a 16-bit format, slot 1 a 32-bit one and slot 2 the desktop's.
    // GetScreenModeD3DFormat uses the screen mode as the index; a slot that stays UNKNOWN means no
    // fitting mode was found.
    screenFormats_[0] = screenFormats_[1] = screenFormats_[2] = D3DFMT_UNKNOWN;
    displayModes_.clear();
    for (D3DFORMAT format : kModeFormats) {
        UINT count = d3d_->GetAdapterModeCount(D3DADAPTER_DEFAULT, format);
        for (UINT i = 0; i < count; ++i) {
            D3DDISPLAYMODE mode{};
            if (Failed(d3d_->EnumAdapterModes(D3DADAPTER_DEFAULT, format, i, &mode))) continue;
            // Each mode that can be read is kept, including A1R5G5B5 and A2R10G10B10 modes, which
            // set neither slot below. MakePresentParameters searches this list for refresh rates
            // and EnumDisplayModes hands it out.
            displayModes_.push_back(mode);
            if (mode.Format == D3DFMT_R5G6B5 || mode.Format == D3DFMT_X1R5G5B5)
                screenFormats_[0] = mode.Format;
            if (mode.Format == D3DFMT_X8R8G8B8 || mode.Format == D3DFMT_A8R8G8B8)
                screenFormats_[1] = mode.Format;
        }
    }
    D3DDISPLAYMODE desktop{};
    if (!Failed(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) {
        // A desktop in another format, such as a 10-bit one, leaves slot 2 at UNKNOWN. For a
        // windowed back buffer Direct3D takes that to mean the current display format.
        switch (desktop.Format) {
            case D3DFMT_A8R8G8B8:
            case D3DFMT_X8R8G8B8:
            case D3DFMT_R5G6B5:
            case D3DFMT_X1R5G5B5:
            case D3DFMT_A1R5G5B5:
                screenFormats_[2] = desktop.Format;
                break;
            default:
                break;
        }
    }
    return 0;
}

// A mode outside 0 to 2 gives UNKNOWN instead of reading past the array.
D3DFORMAT CVideoCardDriverD3D9::GetScreenModeD3DFormat(int screenMode) const {
    return screenMode >= 0 && screenMode <= 2 ? screenFormats_[screenMode] : D3DFMT_UNKNOWN;
}

// Builds the parameters from its arguments, the window handle and the cached formats and modes,
// without touching the device. CreateDevice and ResetDevice both use it, so a created and a reset
// device get the same settings.
D3DPRESENT_PARAMETERS CVideoCardDriverD3D9::MakePresentParameters(int width, int height,
                                                                  int screenMode, int refreshRate,
                                                                  bool verticalSync,
                                                                  bool multipleBuffering) const {
    D3DPRESENT_PARAMETERS pp{};
    const bool windowed = screenMode == kScreenModeWindow;
    // A negative size becomes 0 before the cast, which would otherwise turn -1 into 4294967295. In
    // a window, Direct3D reads 0 as the size of the client area.
    pp.BackBufferWidth = static_cast<UINT>(width > 0 ? width : 0);
    pp.BackBufferHeight = static_cast<UINT>(height > 0 ? height : 0);
    pp.BackBufferFormat = GetScreenModeD3DFormat(screenMode);
    pp.BackBufferCount = 1;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    // multipleBuffering matters only in full screen with vertical sync, where it picks FLIP over
    // DISCARD; the back buffer count is 1 in either case. COPY, used for the rest, allows no more
    // than one back buffer.
    if (windowed || !verticalSync)
        pp.SwapEffect = D3DSWAPEFFECT_COPY;
    else
        pp.SwapEffect = multipleBuffering ? D3DSWAPEFFECT_FLIP : D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = m_hWnd;
    pp.Windowed = windowed ? 1 : 0;
    pp.EnableAutoDepthStencil = 1;
    // D16 has 16 bits of depth and no stencil bits.
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    // The requested rate is used only when a cached mode matches in size, rate and format. Asking
    // for 640x480 at 75 Hz where only 60 Hz is listed leaves the field at 0, the adapter's default
    // rate, instead of a rate that would make device creation fail. A windowed device must have 0
    // here.
    if (!windowed) {
        for (const D3DDISPLAYMODE& m : displayModes_)
            if (m.Width == pp.BackBufferWidth && m.Height == pp.BackBufferHeight &&
                static_cast<int>(m.RefreshRate) == refreshRate &&
                (pp.BackBufferFormat == D3DFMT_UNKNOWN || m.Format == pp.BackBufferFormat)) {
                pp.FullScreen_RefreshRateInHz = static_cast<UINT>(refreshRate);
                break;
            }
    }
    // Presenting without waiting for the display is chosen only in full screen with vertical sync
    // off; a window gets the default interval whatever verticalSync says.
    pp.PresentationInterval =
        windowed || verticalSync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    return pp;
}

// --- device life -----------------------------------------------------------

int CVideoCardDriverD3D9::Initialize() {
    // AssertReport takes the condition of the bad case, not of the good one; here that is a zero
    // window handle. The other calls in this code follow the same sense.
    AssertReport(QEL_HERE, m_hWnd == 0,
                 SJIS("初期化するにはウィンドウハンドルを設定しておく必要があります"));
    // Drops an earlier device but keeps the Direct3D object, so a second Initialize doesn't load
    // the DLL or list the modes again. No device exists after this method: ResetDevice makes it.
    Finalize();
    if (!d3d_ && CreateDirect3D() != 0) return 1;
    return 0;
}

// Lets go of the references the driver holds on the device's own surfaces. Reset fails while such
// references are outstanding, so this has to run before it, and Finalize runs it before releasing
// the device.
void CVideoCardDriverD3D9::DropDeviceSurfaces() {
    depthSurface_.Drop();
    defaultDepthSurface_.Drop();
    renderTarget_.Drop();
    backBuffer_.reset();
}

// Also runs with no device, as on the first Initialize. d3d_, the cached modes and the last
// present parameters stay, so ResetDevice can build a new device afterwards.
void CVideoCardDriverD3D9::Finalize() {
    DropDeviceSurfaces();
    m_pDevice.Release();
    depthUsable_ = false;
    // Windows moved aside for full screen are not put back: this system
    // has no list of other programs' windows (see the note on the driver).
}

// Tries a list of vertex processing flags until one works. Mode 0 tries hardware twice, mode 1
// software twice, and mode 2 hardware twice and then software; another mode has an empty list and
// gives 1. It makes the device only: ResetDevice goes on to record the surfaces.
int CVideoCardDriverD3D9::CreateDevice(int width, int height, int screenMode, int refreshRate,
                                       int vertexProcessing, bool verticalSync,
                                       bool multipleBuffering) {
    if (!d3d_) return 1;
    D3DPRESENT_PARAMETERS pp = MakePresentParameters(width, height, screenMode, refreshRate,
                                                     verticalSync, multipleBuffering);
    vertexProcessing_ = vertexProcessing;
    // Neither set has D3DCREATE_PUREDEVICE. The getters here read transforms, lights, render
    // states and stage states back from the device, which a pure device refuses.
    // D3DCREATE_MULTITHREADED makes the device guard its calls with a lock, at some cost in speed.
    const DWORD hardware = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
    const DWORD software = D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
    std::vector<DWORD> attempts;
    switch (vertexProcessing) {
        case 0:
            attempts = {hardware, hardware};
            break;
        case 1:
            attempts = {software, software};
            break;
        case 2:
            attempts = {hardware, hardware, software};
            break;
        default:
            break;
    }
    for (DWORD flags : attempts) {
        D3DPRESENT_PARAMETERS tried = pp;  // the device may write its choices back
        IDirect3DDevice9* device = nullptr;
        if (!Failed(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_hWnd, flags, &tried,
                                       &device)) &&
            device) {
            if (device != m_pDevice.get()) m_pDevice = device;
            // Keeps the parameters as the device wrote them back, not as asked for; GetCapsReport
            // takes its back buffer count from here.
            present_ = tried;
            hasPresentParameters_ = true;
            return 0;
        }
    }
    return 1;
}

// Records the surfaces of a device just created or reset. ResetDevice calls it on both paths,
// after the old records were dropped or when there were none.
void CVideoCardDriverD3D9::TakeDeviceSurfaces(int width, int height) {
    backBuffer_ = std::make_shared<CBackBufferD3D9>(this, width, height, PF_NONE);
    // The automatic depth surface is made in the size of the back buffer, so the pair fits until
    // SetRenderTarget or SetDepthSurface changes one of them.
    depthUsable_ = true;
    IDirect3DSurface9* surface = nullptr;
    if (!Failed(m_pDevice->GetDepthStencilSurface(&surface)) && surface) {
        // GetDepthStencilSurface added a reference. Both records are assigned from it and then it
        // is given back by Release; the render target's reference below is instead handed over
        // through Attach, with no Release. Mixing up the two ways would leak a reference or drop
        // one too many.
        depthSurface_.Assign(surface);
        // The second record remembers the automatic depth surface, so a caller that switched to
        // its own can fetch this one by GetDefaultDepthSurface and set it again.
        defaultDepthSurface_.Assign(surface);
        surface->Release();
    }
    surface = nullptr;
    if (!Failed(m_pDevice->GetRenderTarget(0, &surface)) && surface) renderTarget_.Attach(surface);
    // With the caps zeroed after a failure, IsTextureOpSupported answers false for the operations
    // it looks up.
    if (Failed(m_pDevice->GetDeviceCaps(&caps_))) caps_ = {};
    // Lets GDI dialogs appear over a full-screen device. Direct3D ties this to a lockable back
    // buffer without multisampling, both set in MakePresentParameters.
    m_pDevice->SetDialogBoxMode(1);
}

// Creates the device on the first call and resets it on later ones; vertexProcessing counts only
// at creation, since a reset can't change it. Answers 1 when creation fails and 2 when the reset
// fails. After a 2 the device is kept but its surface records are gone, and a later call tries the
// reset again.
int CVideoCardDriverD3D9::ResetDevice(int width, int height, int screenMode, int refreshRate,
                                      int vertexProcessing, bool verticalSync,
                                      bool multipleBuffering) {
    if (!m_pDevice) {
        if (CreateDevice(width, height, screenMode, refreshRate, vertexProcessing, verticalSync,
                         multipleBuffering) != 0)
            return 1;
    } else {
        m_pDevice->SetDialogBoxMode(0);
        // Takes away the device's hold on the texture of stage 0, the vertex buffer of stream 0
        // and the index buffer before the reset.
        m_pDevice->SetTexture(0, nullptr);
        m_pDevice->SetStreamSource(0, nullptr, 0, 0);
        m_pDevice->SetIndices(nullptr);
        // Read before the reset, which puts the device's states back to their defaults. Only view
        // and projection are carried over; world matrices, render states, lights and bindings have
        // to be set again by the caller.
        D3DMATRIX view = ToD3D(GetViewMatrix()), projection = ToD3D(GetProjectionMatrix());
        D3DPRESENT_PARAMETERS pp = MakePresentParameters(width, height, screenMode, refreshRate,
                                                         verticalSync, multipleBuffering);
        // Must stay ahead of Reset, which fails as long as the driver refers to the old back
        // buffer, target or depth surface.
        DropDeviceSurfaces();
        if (Failed(m_pDevice->Reset(&pp))) return 2;
        present_ = pp;
        hasPresentParameters_ = true;
        // Frees the video memory copies of managed resources; Direct3D uploads them again from
        // system memory when they are next used.
        m_pDevice->EvictManagedResources();
        m_pDevice->SetTransform(D3DTS_VIEW, &view);
        m_pDevice->SetTransform(D3DTS_PROJECTION, &projection);
    }
    TakeDeviceSurfaces(width, height);
    return 0;
}

// Writes the adapter and device description as text. The report is gathered in r and added to text
// in one go at the end, so text is unchanged when there is no device; the answer is 0 in that case
// too.
int CVideoCardDriverD3D9::GetCapsReport(std::string& text) {
    if (!HasDevice(NoDevice()) || !d3d_) return 0;
    std::string r;
    const std::string dashes(64, '-');
    AppendLine(r, "Adapter Caps%s", dashes.c_str());
    AppendLine(r, "Driver %s", identifier_.Driver);
    AppendLine(r, "Description %s", identifier_.Description);
    AppendLine(r, "VendorId %x", identifier_.VendorId);
    AppendLine(r, "DeviceId %x", identifier_.DeviceId);
    AppendLine(r, "SubSysId %x", identifier_.SubSysId);
    AppendLine(r, "Revision %x", identifier_.Revision);
    AppendLine(r, "%s", "");
    AppendLine(r, "Device Caps%s", dashes.c_str());

    // The query's result isn't tested: a failure leaves zeros, which print as a 0 by 0 mode with
    // the pixel format UNKNOWN.
    D3DDISPLAYMODE desktop{};
    d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop);
    AppendLine(r, "DisplayMode");
    AppendLine(r, "\tWidth=%d Height=%d", static_cast<int>(desktop.Width),
               static_cast<int>(desktop.Height));
    AppendLine(r, "\tRefreshRate=%d", static_cast<int>(desktop.RefreshRate));
    AppendLine(r, "\tBackBufferNum=%d", static_cast<int>(present_.BackBufferCount));
    const char* pixel = desktop.Format == D3DFMT_A8R8G8B8   ? "A8R8G8B8"
                        : desktop.Format == D3DFMT_X8R8G8B8 ? "X8R8G8B8"
                        : desktop.Format == D3DFMT_R5G6B5   ? "R5G6B5"
                        : desktop.Format == D3DFMT_X1R5G5B5 ? "X1R5G5B5"
                                                            : "UNKNOWN";
    AppendLine(r, "\tPixelFormat=%s", pixel);

    const char* type = caps_.DeviceType == D3DDEVTYPE_HAL   ? "D3DDEVTYPE_HAL"
                       : caps_.DeviceType == D3DDEVTYPE_REF ? "D3DDEVTYPE_REF"
                       : caps_.DeviceType == D3DDEVTYPE_SW  ? "D3DDEVTYPE_SW"
                                                            : "";
    D3DDEVICE_CREATION_PARAMETERS creation{};
    m_pDevice->GetCreationParameters(&creation);
    const char* processing =
        creation.BehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING   ? "HardwareT&L"
        : creation.BehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING    ? "MixedT&L"
        : creation.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING ? "SoftwareT&L"
                                                                       : "";
    AppendLine(r, "DeviceType\t%s\t%s", type, processing);

    auto ok = [](bool yes) { return yes ? "OK" : "NONE"; };
    for (const char* name : {"SrcBlendCaps", "DestBlendCaps"}) {
        // The first letter of the name picks the caps field, so renaming the labels in this list
        // can switch the value printed under them.
        DWORD bits = name[0] == 'S' ? caps_.SrcBlendCaps : caps_.DestBlendCaps;
        AppendLine(r, "%s", name);
        AppendLine(r, "\tINVSRCALPHA\t%s", ok(bits & D3DPBLENDCAPS_INVSRCALPHA));
        AppendLine(r, "\tONE\t\t%s", ok(bits & D3DPBLENDCAPS_ONE));
        AppendLine(r, "\tSRCALPHA\t%s", ok(bits & D3DPBLENDCAPS_SRCALPHA));
    }
    AppendLine(r, "MaxTextuer Width=%d Height=%d", static_cast<int>(caps_.MaxTextureWidth),
               static_cast<int>(caps_.MaxTextureHeight));
    UINT memory = m_pDevice->GetAvailableTextureMem();
    // Shown in bytes and, shifted right by 20, in whole megabytes: 268435456 gives 256M.
    AppendLine(r, "GetAvailableTextureMem %d (%dM)", static_cast<int>(memory),
               static_cast<int>(memory >> 20));
    AppendLine(r, "MaxSimultaneousTextures %d", static_cast<int>(caps_.MaxSimultaneousTextures));

    AppendLine(r, "TextureFormat");
    static constexpr struct {
        const char* name;
        D3DFORMAT format;
    } kFormats[] = {{"D3DFMT_R8G8B8", D3DFMT_R8G8B8},
                    {"D3DFMT_A8R8G8B8", D3DFMT_A8R8G8B8},
                    {"D3DFMT_X8R8G8B8", D3DFMT_X8R8G8B8},
                    {"D3DFMT_R5G6B5", D3DFMT_R5G6B5},
                    {"D3DFMT_X1R5G5B5", D3DFMT_X1R5G5B5},
                    {"D3DFMT_A1R5G5B5", D3DFMT_A1R5G5B5},
                    {"D3DFMT_A4R4G4B4", D3DFMT_A4R4G4B4},
                    {"D3DFMT_X4R4G4B4", D3DFMT_X4R4G4B4},
                    {"D3DFMT_DXT1", D3DFMT_DXT1},
                    {"D3DFMT_DXT2", D3DFMT_DXT2},
                    {"D3DFMT_DXT3", D3DFMT_DXT3},
                    {"D3DFMT_DXT4", D3DFMT_DXT4},
                    {"D3DFMT_DXT5", D3DFMT_DXT5},
                    {"D3DFMT_A8P8", D3DFMT_A8P8},
                    {"D3DFMT_P8", D3DFMT_P8}};
    // A format is OK when the adapter can make a plain texture of it while the desktop has its
    // current format, so the same card may report differently after a desktop mode change.
    for (const auto& f : kFormats)
        AppendLine(
            r, "\t%s\t%s", f.name,
            ok(!Failed(d3d_->CheckDeviceFormat(D3DADAPTER_DEFAULT, caps_.DeviceType, desktop.Format,
                                               0, D3DRTYPE_TEXTURE, f.format))));
    AppendLine(r, "TextureOpCaps");
    AppendLine(r, "\tADD\t\t%s", ok(caps_.TextureOpCaps & D3DTEXOPCAPS_ADD));
    AppendLine(r, "\tSUB\t\t%s", ok(caps_.TextureOpCaps & D3DTEXOPCAPS_SUBTRACT));
    AppendLine(r, "\tMODULATE\t%s", ok(caps_.TextureOpCaps & D3DTEXOPCAPS_MODULATE));
    AppendLine(r, "\tSELECTARG1\t%s", ok(caps_.TextureOpCaps & D3DTEXOPCAPS_SELECTARG1));
    AppendLine(r, "\tSELECTARG2\t%s", ok(caps_.TextureOpCaps & D3DTEXOPCAPS_SELECTARG2));
    AppendLine(r, "ShaderVersion");
    // Printed as the raw hexadecimal version word: vertex shader 3.0 reads fffe0300, and pixel
    // shader 3.0 below reads ffff0300.
    AppendLine(r, "\tVertexShader %x", caps_.VertexShaderVersion);
    AppendLine(r, "\tPixelShader %x", caps_.PixelShaderVersion);
    text += r;
    return 0;
}

// --- creators and getters ----------------------------------------------------

std::shared_ptr<ISurfaceBuffer> CVideoCardDriverD3D9::CreateSurface() {
    // The creators hand the new object this driver as a plain pointer and don't test for a device.
    // The binding methods later cast the interfaces back to these same classes, so only objects of
    // these types may be passed to them.
    return std::make_shared<CSurfaceD3D9>(this);
}
std::shared_ptr<ITextuerBuffer> CVideoCardDriverD3D9::CreateTextuerBuffer() {
    return std::make_shared<CTextuerBufferD3D9>(this);
}
std::shared_ptr<IVertexBuffer> CVideoCardDriverD3D9::CreateVertexBuffer() {
    return std::make_shared<CVertexBufferD3D9>(this);
}
std::shared_ptr<IIndexBuffer> CVideoCardDriverD3D9::CreateIndexBuffer() {
    return std::make_shared<CIndexBufferD3D9>(this);
}
std::shared_ptr<IVertexShaderBuffer> CVideoCardDriverD3D9::CreateVertexShader() {
    return std::make_shared<CVertexShaderBufferD3D9>(this);
}
std::shared_ptr<IPixelShaderBuffer> CVideoCardDriverD3D9::CreatePixelShader() {
    return std::make_shared<CPixelShaderBufferD3D9>(this);
}

// After a failed reset the records hold nothing: the getters answer null
// until the next reset builds them again.
IBackBuffer* CVideoCardDriverD3D9::GetBackBuffer() { return backBuffer_.get(); }
ISurfaceBuffer* CVideoCardDriverD3D9::GetDefaultDepthSurface() {
    return defaultDepthSurface_.GetD3DSurface() ? &defaultDepthSurface_ : nullptr;
}
ISurfaceBuffer* CVideoCardDriverD3D9::GetRenderTarget() {
    return renderTarget_.GetD3DSurface() ? &renderTarget_ : nullptr;
}
ISurfaceBuffer* CVideoCardDriverD3D9::GetDepthSurface() {
    return depthSurface_.GetD3DSurface() ? &depthSurface_ : nullptr;
}
IFontSet* CVideoCardDriverD3D9::GetFontSet() { return fontSet_.get(); }
// Points at the driver's own copy, which holds the last viewport SetViewport accepted and isn't
// read from the device; ResetDevice leaves it as it was. The contents change under the caller with
// the next successful SetViewport.
const VIEWPORT* CVideoCardDriverD3D9::GetViewport() { return &viewport_; }

// Reports the given message when there is no device and tells the caller whether to go on. What
// the caller then answers varies: SetStreamSource, SetIndices and the shader bindings give 0,
// while SetTextuer and the state setters give 1.
bool CVideoCardDriverD3D9::HasDevice(const char* message) const {
    AssertReport(QEL_HERE, !m_pDevice, message);
    return m_pDevice.get() != nullptr;
}

// --- bindings ------------------------------------------------------------------

int CVideoCardDriverD3D9::SetTextuer(int stage, ITextuerBuffer* texture) {
    if (!HasDevice(NoDeviceYet())) return 1;
    // An unchecked downcast, right only for textures of this driver's own class. Null stays null
    // and unbinds the stage.
    auto* t = static_cast<CTextuerBufferD3D9*>(texture);
    return Failed(
               m_pDevice->SetTexture(static_cast<DWORD>(stage), t ? t->GetD3DTexture() : nullptr))
               ? 1
               : 0;
}

int CVideoCardDriverD3D9::SetStreamSource(int stream, IVertexBuffer* buffer) {
    if (!HasDevice(NoDeviceYet())) return 0;
    auto* b = static_cast<CVertexBufferD3D9*>(buffer);
    // No buffer unbinds the stream.
    if (!b || !b->GetD3DBuffer()) {
        m_pDevice->SetStreamSource(static_cast<UINT>(stream), nullptr, 0, 0);
        return 0;
    }
    // The stride comes from the buffer itself, so a buffer must know its vertex size before it is
    // bound. The device's result isn't passed on: the method answers 0 either way.
    m_pDevice->SetStreamSource(static_cast<UINT>(stream), b->GetD3DBuffer(), 0,
                               static_cast<UINT>(b->GetStride()));
    return 0;
}

// The unnamed second argument is ignored. Draws use a base vertex of 0, set in
// DrawIndexedPrimitive.
int CVideoCardDriverD3D9::SetIndices(IIndexBuffer* buffer, int) {
    if (!HasDevice(NoDeviceYet())) return 0;
    auto* b = static_cast<CIndexBufferD3D9*>(buffer);
    m_pDevice->SetIndices(b ? b->GetD3DBuffer() : nullptr);
    return 0;
}

// Shader and vertex declaration are switched together, since the declaration tells the device how
// to feed the shader's inputs. Null clears both, and SetFVF then has to give the layout for
// drawing without a shader.
int CVideoCardDriverD3D9::SetVertexShader(IVertexShaderBuffer* shader) {
    if (!HasDevice(NoDeviceYet())) return 0;
    auto* s = static_cast<CVertexShaderBufferD3D9*>(shader);
    m_pDevice->SetVertexShader(s ? s->GetD3DShader() : nullptr);
    m_pDevice->SetVertexDeclaration(s ? s->GetD3DDeclaration() : nullptr);
    return 0;
}

// count is in registers of four floats, not in floats, so data must hold 4 * count values: a 4x4
// matrix is a count of 4. SetPixelShaderConstant counts the same way.
int CVideoCardDriverD3D9::SetVertexShaderConstant(int firstRegister, const float* data, int count) {
    if (!HasDevice(NoDeviceYet())) return 0;
    m_pDevice->SetVertexShaderConstantF(static_cast<UINT>(firstRegister), data,
                                        static_cast<UINT>(count));
    return 0;
}

int CVideoCardDriverD3D9::SetPixelShader(IPixelShaderBuffer* shader) {
    if (!HasDevice(NoDeviceYet())) return 0;
    auto* s = static_cast<CPixelShaderBufferD3D9*>(shader);
    m_pDevice->SetPixelShader(s ? s->GetD3DShader() : nullptr);
    return 0;
}

int CVideoCardDriverD3D9::SetPixelShaderConstant(int firstRegister, const float* data, int count) {
    if (!HasDevice(NoDeviceYet())) return 0;
    m_pDevice->SetPixelShaderConstantF(static_cast<UINT>(firstRegister), data,
                                       static_cast<UINT>(count));
    return 0;
}

// Changes the target even when the current depth surface is too small for it, and notes that in
// depthUsable_. Answers 2 without a device or surface; if the device refuses, 2 when the depth
// surface would have fitted and 1 when not.
int CVideoCardDriverD3D9::SetRenderTarget(ISurfaceBuffer* surface) {
    if (!HasDevice(NoDeviceYet())) return 2;
    auto* s = static_cast<CSurfaceD3D9*>(surface);
    if (!s || !s->GetD3DSurface()) {
        // Target 0 can't be unbound in Direct3D 9, so a missing surface is logged with the code
        // for an invalid call without asking the device.
        LogMessage(QEL_HERE, 0, SJIS("m_pDevice->SetRenderTarget()に失敗 エラーコード 0x%x"),
                   static_cast<unsigned>(D3DERR_INVALIDCALL));
        return 2;
    }
    // Both sides must be at least as large as the target's: a 640x480 depth surface doesn't fit a
    // 1024x256 target, though it is taller. With no depth surface this is false as well.
    const bool fits = depthSurface_.GetD3DSurface() && depthSurface_.GetWidth() >= s->GetWidth() &&
                      depthSurface_.GetHeight() >= s->GetHeight();
    HRESULT hr = m_pDevice->SetRenderTarget(0, s->GetD3DSurface());
    if (Failed(hr)) {
        LogMessage(QEL_HERE, 0, SJIS("m_pDevice->SetRenderTarget()に失敗 エラーコード 0x%x"),
                   static_cast<unsigned>(hr));
        return fits ? 2 : 1;
    }
    // Set only after the device took the target, so the flag and the record describe what is
    // really bound.
    depthUsable_ = fits;
    renderTarget_.Assign(s->GetD3DSurface());
    return 0;
}

// Refuses with 1 a surface smaller than the current target. When both are to shrink, set the
// target first: a 256x256 depth surface is refused while a 640x480 target is bound. Answers 2
// without a device or when the device refuses.
int CVideoCardDriverD3D9::SetDepthSurface(ISurfaceBuffer* surface) {
    if (!HasDevice(NoDeviceYet())) return 2;
    auto* s = static_cast<CSurfaceD3D9*>(surface);
    // No surface draws without depth.
    if (!s || !s->GetD3DSurface()) {
        m_pDevice->SetDepthStencilSurface(nullptr);
        depthSurface_.Drop();
        depthUsable_ = false;
        return 0;
    }
    if (renderTarget_.GetD3DSurface() &&
        (renderTarget_.GetWidth() > s->GetWidth() || renderTarget_.GetHeight() > s->GetHeight())) {
        LogMessage(QEL_HERE, 0, SJIS("Zバッファの方が小さいです"));
        return 1;
    }
    if (Failed(m_pDevice->SetDepthStencilSurface(s->GetD3DSurface()))) return 2;
    depthUsable_ = true;
    depthSurface_.Assign(s->GetD3DSurface());
    return 0;
}

// Null stands for a plain white material. The failure code tells the two uses apart, 2 for a given
// material and 1 for the null one.
int CVideoCardDriverD3D9::SetMaterial(const POLYGONMATERIAL* material) {
    if (!HasDevice(NoDevice())) return material ? 2 : 1;
    D3DMATERIAL9 m{};
    if (material) {
        m.Diffuse = ToColorValue(material->diffuse);
        m.Ambient = ToColorValue(material->ambient);
        m.Specular = ToColorValue(material->specular);
        m.Emissive = ToColorValue(material->emissive);
        m.Power = material->power;
    } else {
        // Emissive is white too, so with lighting on and the material as colour source, surfaces
        // come out fully bright whatever the lights. Power stays 0 from the braces above.
        m.Diffuse = m.Ambient = m.Specular = m.Emissive = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    if (Failed(m_pDevice->SetMaterial(&m))) return material ? 2 : 1;
    return 0;
}

// --- frame -----------------------------------------------------------------------

int CVideoCardDriverD3D9::BeginScene() {
    if (!HasDevice(NoDevice())) return 1;
    return Failed(m_pDevice->BeginScene()) ? 1 : 0;
}

int CVideoCardDriverD3D9::EndScene() {
    if (!HasDevice(NoDevice())) return 1;
    return Failed(m_pDevice->EndScene()) ? 1 : 0;
}

// Presents the whole back buffer. A failure, such as a lost device, isn't repaired here: the
// caller gets 1 on each try, while flipFailure_ logs a run of equal failures once and its length
// at the end.
int CVideoCardDriverD3D9::Flip() {
    if (!HasDevice(NoDevice())) return 1;
    HRESULT hr = m_pDevice->Present(nullptr, nullptr, 0, nullptr);
    if (Failed(hr)) {
        flipFailure_.Failed(QEL_HERE, hr);
        return 1;
    }
    flipFailure_.Succeeded(QEL_HERE);
    return 0;
}

// Copies without scaling, because the destination rectangle is given the source's size. A null
// point means the top left corner and a null rectangle the whole source; the last argument is
// ignored.
int CVideoCardDriverD3D9::CopySurface(ISurfaceBuffer* destination, ISurfaceBuffer* source,
                                      const POINT* destinationPoint, const RECT* sourceRect, int) {
    if (!HasDevice(NoDevice())) return 1;
    auto* dst = static_cast<CSurfaceD3D9*>(destination);
    auto* src = static_cast<CSurfaceD3D9*>(source);
    if (!dst || !src || !dst->GetD3DSurface() || !src->GetD3DSurface()) return 1;
    const POINT at = destinationPoint ? *destinationPoint : POINT{};
    const int w = sourceRect ? sourceRect->right - sourceRect->left : src->GetWidth();
    const int h = sourceRect ? sourceRect->bottom - sourceRect->top : src->GetHeight();
    // With the point (10, 20) and a source rectangle from (0, 0) to (64, 32) this is (10, 20) to
    // (74, 52).
    const RECT to{at.x, at.y, at.x + w, at.y + h};
    return Failed(m_pDevice->StretchRect(src->GetD3DSurface(), sourceRect, dst->GetD3DSurface(),
                                         &to, D3DTEXF_NONE))
               ? 1
               : 0;
}

// With no rectangles and a count of 0 the whole viewport area is cleared; a negative count is
// treated as 0. The alpha written is 0, as Rgb leaves it out, and a null colour clears to black.
int CVideoCardDriverD3D9::ClearTarget(const COLOR32* color, const D3DRECT* rects, int count) {
    if (!HasDevice(NoDevice())) return 1;
    return Failed(m_pDevice->Clear(static_cast<DWORD>(count > 0 ? count : 0),
                                   reinterpret_cast<const platform::D3DRECT*>(rects),
                                   D3DCLEAR_TARGET, Rgb(color), 0.0f, 0))
               ? 1
               : 0;
}

int CVideoCardDriverD3D9::ClearDepth(float depth, const D3DRECT* rects, int count) {
    if (!HasDevice(NoDevice())) return 1;
    // A depth surface smaller than the target is not in use: nothing to clear.
    if (!depthUsable_) return 0;
    return Failed(m_pDevice->Clear(static_cast<DWORD>(count > 0 ? count : 0),
                                   reinterpret_cast<const platform::D3DRECT*>(rects),
                                   D3DCLEAR_ZBUFFER, 0, depth, 0))
               ? 1
               : 0;
}

// Goes to the device without looking at depthUsable_, unlike ClearDepth, so its result depends on
// the depth surface the device has bound.
int CVideoCardDriverD3D9::ClearStencil(int stencil, const D3DRECT* rects, int count) {
    if (!HasDevice(NoDevice())) return 1;
    return Failed(m_pDevice->Clear(static_cast<DWORD>(count > 0 ? count : 0),
                                   reinterpret_cast<const platform::D3DRECT*>(rects),
                                   D3DCLEAR_STENCIL, 0, 0.0f, static_cast<DWORD>(stencil)))
               ? 1
               : 0;
}

int CVideoCardDriverD3D9::SetFVF(FVF layout) {
    if (!HasDevice(NoDevice())) return 1;
    // A vertex shader left bound would be used in place of the fixed pipeline, so it is dropped
    // before the layout is set. Shader users must call SetVertexShader again after this, and so
    // after DrawQuad or DrawRect2D.
    m_pDevice->SetVertexShader(nullptr);
    return Failed(m_pDevice->SetFVF(GetFVFFlags(layout))) ? 1 : 0;
}

// Turns edges into a size: left 10 and right 650 give a width of 640. Inverted or negative edges
// are refused with 1.
int CVideoCardDriverD3D9::SetViewport(const VIEWPORT* viewport) {
    if (!HasDevice(NoDevice()) || !viewport) return 1;
    D3DVIEWPORT9 v{static_cast<DWORD>(viewport->left),
                   static_cast<DWORD>(viewport->top),
                   static_cast<DWORD>(viewport->right - viewport->left),
                   static_cast<DWORD>(viewport->bottom - viewport->top),
                   viewport->minZ,
                   viewport->maxZ};
    // These tests stand before the device call in the same condition, so the unsigned values made
    // above from a bad rectangle never reach the device.
    if (viewport->left < 0 || viewport->top < 0 || viewport->right < viewport->left ||
        viewport->bottom < viewport->top || Failed(m_pDevice->SetViewport(&v)))
        return 1;
    // Stored only after the device accepted it, so GetViewport keeps the former one after a
    // refusal.
    viewport_ = *viewport;
    return 0;
}

// --- transforms --------------------------------------------------------------------

int CVideoCardDriverD3D9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX* matrix) {
    if (!HasDevice(NoDevice()) || !matrix) return 1;
    D3DMATRIX m = ToD3D(*matrix);
    return Failed(m_pDevice->SetTransform(state, &m)) ? 1 : 0;
}

// Answers the identity matrix when there is no device or the read fails, so a caller can't tell a
// failure from a real identity. ResetDevice uses it through the view and projection getters to
// save those matrices.
D3DXMATRIX CVideoCardDriverD3D9::GetTransform(D3DTRANSFORMSTATETYPE state) {
    D3DMATRIX m;
    if (!HasDevice(NoDevice()) || Failed(m_pDevice->GetTransform(state, &m)))
        return D3DXMatrixIdentityValue();
    return FromD3D(m);
}

// The device puts the given matrix to the left of the current one, so with row vectors it acts on
// a vertex before the transform already set.
int CVideoCardDriverD3D9::MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX* matrix) {
    if (!HasDevice(NoDevice()) || !matrix) return 1;
    D3DMATRIX m = ToD3D(*matrix);
    return Failed(m_pDevice->MultiplyTransform(state, &m)) ? 1 : 0;
}

// The index selects one of the world matrices used for vertex blending; 0 is the ordinary world
// matrix.
int CVideoCardDriverD3D9::SetWorldMatrix(int index, const D3DXMATRIX* matrix) {
    return SetTransform(D3DTS_WORLDMATRIX(index), matrix);
}
int CVideoCardDriverD3D9::SetViewMatrix(const D3DXMATRIX* matrix) {
    return SetTransform(D3DTS_VIEW, matrix);
}
int CVideoCardDriverD3D9::SetProjectionMatrix(const D3DXMATRIX* matrix) {
    return SetTransform(D3DTS_PROJECTION, matrix);
}
D3DXMATRIX CVideoCardDriverD3D9::GetWorldMatrix(int index) {
    return GetTransform(D3DTS_WORLDMATRIX(index));
}
D3DXMATRIX CVideoCardDriverD3D9::GetViewMatrix() { return GetTransform(D3DTS_VIEW); }
D3DXMATRIX CVideoCardDriverD3D9::GetProjectionMatrix() { return GetTransform(D3DTS_PROJECTION); }
int CVideoCardDriverD3D9::MultiplyWorldMatrix(int index, const D3DXMATRIX* matrix) {
    return MultiplyTransform(D3DTS_WORLDMATRIX(index), matrix);
}
int CVideoCardDriverD3D9::MultiplyViewMatrix(const D3DXMATRIX* matrix) {
    return MultiplyTransform(D3DTS_VIEW, matrix);
}
int CVideoCardDriverD3D9::MultiplyProjectionMatrix(const D3DXMATRIX* matrix) {
    return MultiplyTransform(D3DTS_PROJECTION, matrix);
}

// --- draws -------------------------------------------------------------------------

int CVideoCardDriverD3D9::DrawResult(HRESULT hr) {
    // The four draw methods all end here and share one counter, so a success of one kind of draw
    // closes a run of failures of another.
    if (Failed(hr)) {
        drawFailure_.Failed(QEL_HERE, hr);
        return 1;
    }
    drawFailure_.Succeeded(QEL_HERE);
    return 0;
}

// A count of 0 is reported but not filtered out by the test below. The type is checked against
// kPrimitive's six entries before it is used as an index.
int CVideoCardDriverD3D9::DrawPrimitive(PRIMITIVETYPE type, int startVertex, int primitiveCount) {
    AssertReport(QEL_HERE, primitiveCount == 0, "PrimitiveCount==0");
    if (!HasDevice(NoDevice()) || type < 0 || type > 5) return 1;
    return DrawResult(m_pDevice->DrawPrimitive(kPrimitive[type], static_cast<UINT>(startVertex),
                                               static_cast<UINT>(primitiveCount)));
}

// Draws from the caller's memory, which is needed only during the call. Direct3D leaves stream 0
// unbound afterwards, so SetStreamSource has to be called again before the next draw from a
// buffer.
int CVideoCardDriverD3D9::DrawPrimitiveUP(const void* vertices, PRIMITIVETYPE type,
                                          int primitiveCount, int stride) {
    AssertReport(QEL_HERE, primitiveCount == 0, "PrimitiveCount==0");
    AssertReport(QEL_HERE, vertices == nullptr, "pVertexData==NULL");
    if (!HasDevice(NoDevice()) || type < 0 || type > 5) return 1;
    return DrawResult(m_pDevice->DrawPrimitiveUP(
        kPrimitive[type], static_cast<UINT>(primitiveCount), vertices, static_cast<UINT>(stride)));
}

// The base vertex is fixed at 0, so index values count from the start of the bound stream.
// minIndex and vertexCount tell the device which range of vertices the indices use.
int CVideoCardDriverD3D9::DrawIndexedPrimitive(PRIMITIVETYPE type, int minIndex, int vertexCount,
                                               int startIndex, int primitiveCount) {
    AssertReport(QEL_HERE, primitiveCount == 0, "PrimitiveCount==0");
    if (!HasDevice(NoDevice()) || type < 0 || type > 5) return 1;
    return DrawResult(m_pDevice->DrawIndexedPrimitive(
        kPrimitive[type], 0, static_cast<UINT>(minIndex), static_cast<UINT>(vertexCount),
        static_cast<UINT>(startIndex), static_cast<UINT>(primitiveCount)));
}

// An indexSize of 2 means 16-bit indices, and another value is taken as 32-bit. Direct3D clears
// both stream 0 and the index buffer after this call, so both need binding again.
int CVideoCardDriverD3D9::DrawIndexedPrimitiveUP(PRIMITIVETYPE type, int minIndex, int vertexCount,
                                                 const void* vertices, int stride,
                                                 int primitiveCount, const void* indices,
                                                 int indexSize) {
    AssertReport(QEL_HERE, primitiveCount == 0, "PrimitiveCount==0");
    if (!HasDevice(NoDevice()) || type < 0 || type > 5) return 1;
    return DrawResult(m_pDevice->DrawIndexedPrimitiveUP(
        kPrimitive[type], static_cast<UINT>(minIndex), static_cast<UINT>(vertexCount),
        static_cast<UINT>(primitiveCount), indices,
        indexSize == 2 ? D3DFMT_INDEX16 : D3DFMT_INDEX32, vertices, static_cast<UINT>(stride)));
}

// Common end of the DrawTextuer2D methods. rotation is a void pointer that must be null, for none,
// or point to a SCREENQUADROTATION, as it is cast without a check. The answer is 0 even when the
// draw fails; such a failure shows only in the log through DrawResult.
int CVideoCardDriverD3D9::DrawQuad(ITextuerBuffer* texture, const D3DXVECTOR2& position,
                                   const RECT& source, const D3DXVECTOR2& scale,
                                   const void* rotation, const D3DXVECTOR2& origin,
                                   const COLOR32* c0, const COLOR32* c1, const COLOR32* c2,
                                   const COLOR32* c3) {
    AssertReport(QEL_HERE, !m_pDevice, NoDriver());
    if (!m_pDevice || !texture) return 0;
    VERTEX_XYZRHW_DIFFUSE_TEX1 corners[4];
    MakeScreenQuad(corners, position, source, texture->GetWidth(), texture->GetHeight(), scale,
                   static_cast<const SCREENQUADROTATION*>(rotation), origin, c0, c1, c2, c3);
    // The quad leaves its traces on the device: its texture on stage 0, its vertex layout, no
    // vertex shader and no stream 0. Blending, filters and stage operations are taken as the
    // caller set them.
    SetTextuer(0, texture);
    SetFVF(FVF_XYZRHW_DIFFUSE_TEX1);
    // Four corners in a strip make two triangles, hence the count 2. The XYZRHW layout holds
    // finished screen positions, so the world, view and projection matrices have no effect.
    DrawPrimitiveUP(corners, PRIMITIVETYPE_TRIANGLESTRIP, 2, sizeof(VERTEX_XYZRHW_DIFFUSE_TEX1));
    return 0;
}

int CVideoCardDriverD3D9::DrawTextuer2D(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                        const RECT& source, const D3DXVECTOR2& origin,
                                        const COLOR32* c0, const COLOR32* c1, const COLOR32* c2,
                                        const COLOR32* c3) {
    return DrawQuad(texture, position, source, D3DXVECTOR2{1.0f, 1.0f}, nullptr, origin, c0, c1, c2,
                    c3);
}

int CVideoCardDriverD3D9::DrawTextuer2DScale(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                             const RECT& source, const D3DXVECTOR2& scale,
                                             const D3DXVECTOR2& origin, const COLOR32* c0,
                                             const COLOR32* c1, const COLOR32* c2,
                                             const COLOR32* c3) {
    return DrawQuad(texture, position, source, scale, nullptr, origin, c0, c1, c2, c3);
}

int CVideoCardDriverD3D9::DrawTextuer2DRotate(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                              const RECT& source, float angle,
                                              const D3DXVECTOR3& axis, const D3DXVECTOR2& origin,
                                              const COLOR32* c0, const COLOR32* c1,
                                              const COLOR32* c2, const COLOR32* c3) {
    // Rotation without scaling: the scale passed on is 1 by 1. The struct is local and is passed
    // by address, which holds as it outlives the call.
    SCREENQUADROTATION rotation{angle, axis};
    return DrawQuad(texture, position, source, D3DXVECTOR2{1.0f, 1.0f}, &rotation, origin, c0, c1,
                    c2, c3);
}

int CVideoCardDriverD3D9::DrawTextuer2DRotateScale(
    const D3DXVECTOR2& position, ITextuerBuffer* texture, const RECT& source,
    const D3DXVECTOR2& scale, float angle, const D3DXVECTOR3& axis, const D3DXVECTOR2& origin,
    const COLOR32* c0, const COLOR32* c1, const COLOR32* c2, const COLOR32* c3) {
    SCREENQUADROTATION rotation{angle, axis};
    return DrawQuad(texture, position, source, scale, &rotation, origin, c0, c1, c2, c3);
}

// Works like DrawQuad but with vertices that carry only position and colour. As there, a draw that
// fails still gives 0.
int CVideoCardDriverD3D9::DrawRect2D(const RECTF& rect, const D3DXVECTOR2& scale, float angle,
                                     const D3DXVECTOR3& axis, const D3DXVECTOR2& origin,
                                     const COLOR32* c0, const COLOR32* c1, const COLOR32* c2,
                                     const COLOR32* c3) {
    if (!HasDevice(NoDevice())) return 0;
    VERTEX_XYZRHW_DIFFUSE corners[4];
    MakeScreenRectQuad(corners, rect, scale, SCREENQUADROTATION{angle, axis}, origin, c0, c1, c2,
                       c3);
    // Unbinds the texture left from an earlier quad so it can't be drawn into the rectangle. The
    // next textured draw has to bind its own.
    SetTextuer(0, nullptr);
    SetFVF(FVF_XYZRHW_DIFFUSE);
    DrawPrimitiveUP(corners, PRIMITIVETYPE_TRIANGLESTRIP, 2, sizeof(VERTEX_XYZRHW_DIFFUSE));
    return 0;
}

// --- render states -------------------------------------------------------------------

int CVideoCardDriverD3D9::RenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (!HasDevice(NoDevice())) return 1;
    return Failed(m_pDevice->SetRenderState(state, value)) ? 1 : 0;
}

// True only for a value of exactly 1, which is what the setters taking a bool write. A missing
// device or a failed read gives false, the same as a state that is off.
bool CVideoCardDriverD3D9::ReadRenderState(D3DRENDERSTATETYPE state) {
    if (!HasDevice(NoDevice())) return false;
    DWORD value = 0;
    return !Failed(m_pDevice->GetRenderState(state, &value)) && value == 1;
}

int CVideoCardDriverD3D9::SetAlphaBlendEnable(bool enable) {
    return RenderState(D3DRS_ALPHABLENDENABLE, enable);
}
int CVideoCardDriverD3D9::SetLightingEnable(bool enable) {
    return RenderState(D3DRS_LIGHTING, enable);
}
int CVideoCardDriverD3D9::SetSpecularEnable(bool enable) {
    return RenderState(D3DRS_SPECULARENABLE, enable);
}

// Sets two states that belong together, the number of weights and whether matrices are picked by
// index, the latter on for every mode but DISABLE. The failure code names mode and step: for mode
// 2 it is 5 when the first call fails and 6 when the second does. An unknown mode gives 0, where
// the other table setters give 1.
int CVideoCardDriverD3D9::SetVertexBlend(VERTEXBLEND blend) {
    if (!InTable(kVertexBlend, blend)) return 0;
    if (!HasDevice(NoDevice())) return 1;
    const int step = 2 * static_cast<int>(blend);
    if (Failed(m_pDevice->SetRenderState(D3DRS_VERTEXBLEND, kVertexBlend[blend]))) return step + 1;
    if (Failed(m_pDevice->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE,
                                         blend != VERTEXBLEND_DISABLE)))
        return step + 2;
    return 0;
}

int CVideoCardDriverD3D9::SetFillMode(FILLMODE mode) {
    if (!InTable(kFill, mode)) return 1;
    return RenderState(D3DRS_FILLMODE, kFill[mode]);
}

int CVideoCardDriverD3D9::SetSrcBlend(BLENDMODE factor) {
    // The report covers only values past the end; InTable below also refuses negative ones. The
    // literal 10 is the length of kBlend and has to follow it.
    AssertReport(QEL_HERE, factor >= 10, SJIS("BLENDMODEが定義されていません"));
    if (!InTable(kBlend, factor)) return 1;
    return RenderState(D3DRS_SRCBLEND, kBlend[factor]);
}

int CVideoCardDriverD3D9::SetDestBlend(BLENDMODE factor) {
    AssertReport(QEL_HERE, factor >= 10, SJIS("BLENDMODEが定義されていません"));
    if (!InTable(kBlend, factor)) return 1;
    return RenderState(D3DRS_DESTBLEND, kBlend[factor]);
}

int CVideoCardDriverD3D9::SetBlendOp(BLENDOP op) {
    if (!InTable(kBlendOp, op)) return 1;
    return RenderState(D3DRS_BLENDOP, kBlendOp[op]);
}

int CVideoCardDriverD3D9::SetCullMode(CULLMODE mode) {
    if (!InTable(kCull, mode)) return 1;
    return RenderState(D3DRS_CULLMODE, kCull[mode]);
}

// Global ambient light, added to that of the lights. Null sets black, and alpha is dropped by Rgb.
int CVideoCardDriverD3D9::SetAmbient(const COLOR32* color) {
    return RenderState(D3DRS_AMBIENT, Rgb(color));
}

// Chooses whether lighting takes this colour from the material of SetMaterial or from one of the
// two vertex colours. The three setters below do the same for their part of the light.
int CVideoCardDriverD3D9::SetDiffuseMaterialSource(MATERIALSOURCE source) {
    if (!InTable(kMaterialSource, source)) return 1;
    return RenderState(D3DRS_DIFFUSEMATERIALSOURCE, kMaterialSource[source]);
}
int CVideoCardDriverD3D9::SetSpecularMaterialSource(MATERIALSOURCE source) {
    if (!InTable(kMaterialSource, source)) return 1;
    return RenderState(D3DRS_SPECULARMATERIALSOURCE, kMaterialSource[source]);
}
int CVideoCardDriverD3D9::SetAmbientMaterialSource(MATERIALSOURCE source) {
    if (!InTable(kMaterialSource, source)) return 1;
    return RenderState(D3DRS_AMBIENTMATERIALSOURCE, kMaterialSource[source]);
}
int CVideoCardDriverD3D9::SetEmissiveMaterialSource(MATERIALSOURCE source) {
    if (!InTable(kMaterialSource, source)) return 1;
    return RenderState(D3DRS_EMISSIVEMATERIALSOURCE, kMaterialSource[source]);
}

int CVideoCardDriverD3D9::SetZWriteEnable(bool enable) {
    return RenderState(D3DRS_ZWRITEENABLE, enable);
}

// No table here: the engine values 1 to 8 are passed on unchanged as Direct3D's compare functions,
// NEVER to ALWAYS, so the enum's numbers must stay equal to those.
int CVideoCardDriverD3D9::SetZFunc(CMPFUNC func) {
    AssertReport(QEL_HERE, func < 1 || func > 8, "CMPFUNC %d", static_cast<int>(func));
    if (func < 1 || func > 8) return 1;
    return RenderState(D3DRS_ZFUNC, static_cast<DWORD>(func));
}

int CVideoCardDriverD3D9::SetAlphaTestEnable(bool enable) {
    return RenderState(D3DRS_ALPHATESTENABLE, enable);
}
// The eight-bit type keeps the value in the 0 to 255 that the device compares alpha with, by the
// function set through SetAlphaFunc.
int CVideoCardDriverD3D9::SetAlphaRef(std::uint8_t reference) {
    return RenderState(D3DRS_ALPHAREF, reference);
}

int CVideoCardDriverD3D9::SetAlphaFunc(CMPFUNC func) {
    AssertReport(QEL_HERE, func < 1 || func > 8, "CMPFUNC %d", static_cast<int>(func));
    if (func < 1 || func > 8) return 1;
    return RenderState(D3DRS_ALPHAFUNC, static_cast<DWORD>(func));
}

bool CVideoCardDriverD3D9::GetZWriteEnable() { return ReadRenderState(D3DRS_ZWRITEENABLE); }
bool CVideoCardDriverD3D9::GetLightingEnable() { return ReadRenderState(D3DRS_LIGHTING); }
bool CVideoCardDriverD3D9::GetAlphaBlendEnable() { return ReadRenderState(D3DRS_ALPHABLENDENABLE); }

// --- texture stages --------------------------------------------------------------------

bool CVideoCardDriverD3D9::IsTextureOpSupported(TEXTUREOP op) {
    switch (op) {
        case TEXTUREOP_DISABLE:
            return true;
        case TEXTUREOP_SELECTARG1:
            return (caps_.TextureOpCaps & D3DTEXOPCAPS_SELECTARG1) != 0;
        case TEXTUREOP_SELECTARG2:
            return (caps_.TextureOpCaps & D3DTEXOPCAPS_SELECTARG2) != 0;
        case TEXTUREOP_MODULATE:
            return (caps_.TextureOpCaps & D3DTEXOPCAPS_MODULATE) != 0;
        case TEXTUREOP_ADD:
            return (caps_.TextureOpCaps & D3DTEXOPCAPS_ADD) != 0;
        case TEXTUREOP_SUBTRACT:
            return (caps_.TextureOpCaps & D3DTEXOPCAPS_SUBTRACT) != 0;
        // Operations without a case above, TEXTUREOP_DOTPRODUCT3 for one, answer true without a
        // look at the caps.
        default:
            return true;
    }
}

int CVideoCardDriverD3D9::StageState(int stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (!HasDevice(NoDevice())) return 1;
    return Failed(m_pDevice->SetTextureStageState(static_cast<DWORD>(stage), type, value)) ? 1 : 0;
}

// In Direct3D 9 filters and address modes belong to the sampler and not to the texture stage, so
// those setters come through here and the operation and argument setters through StageState.
int CVideoCardDriverD3D9::SamplerState(int stage, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (!HasDevice(NoDevice())) return 1;
    return Failed(m_pDevice->SetSamplerState(static_cast<DWORD>(stage), type, value)) ? 1 : 0;
}

int CVideoCardDriverD3D9::SetColorOp(int stage, TEXTUREOP op) {
    AssertReport(QEL_HERE, op >= 12, SJIS("TEXTUREOPが定義されていません"));
    if (!InTable(kTextureOp, op)) return 1;
    return StageState(stage, D3DTSS_COLOROP, kTextureOp[op]);
}

int CVideoCardDriverD3D9::SetColorArg1(int stage, TEXTUREARG arg) {
    AssertReport(QEL_HERE, arg >= 3, SJIS("TEXTUREARGが定義されていません"));
    if (!InTable(kTextureArg, arg)) return 1;
    return StageState(stage, D3DTSS_COLORARG1, kTextureArg[arg]);
}

int CVideoCardDriverD3D9::SetColorArg2(int stage, TEXTUREARG arg) {
    AssertReport(QEL_HERE, arg >= 3, SJIS("TEXTUREARGが定義されていません"));
    if (!InTable(kTextureArg, arg)) return 1;
    return StageState(stage, D3DTSS_COLORARG2, kTextureArg[arg]);
}

// Undoes kTextureOp. Without a device or on a failed read it gives DISABLE, the same as a stage
// that is off.
TEXTUREOP CVideoCardDriverD3D9::GetColorOp(int stage) {
    DWORD value = 0;
    if (!HasDevice(NoDevice()) ||
        Failed(m_pDevice->GetTextureStageState(static_cast<DWORD>(stage), D3DTSS_COLOROP, &value)))
        return TEXTUREOP_DISABLE;
    // DOTPRODUCT3 is 24 in Direct3D, away from the run of 1 to 11 that matches the table's order,
    // so it needs its own test. For the rest one is subtracted: MODULATE is 4 there and 3 here.
    if (value == D3DTOP_DOTPRODUCT3) return TEXTUREOP_DOTPRODUCT3;
    // A value no setter gives reads as DISABLE.
    return value >= 1 && value <= 11 ? static_cast<TEXTUREOP>(value - 1) : TEXTUREOP_DISABLE;
}

namespace {
// Reverse of kTextureArg, by cases since the two orders differ. Another source, or a source
// combined with a modifier flag, reads as CURRENT.
TEXTUREARG ArgBack(DWORD value) {
    switch (value) {
        case D3DTA_DIFFUSE:
            return TEXTUREARG_DIFFUSE;
        case D3DTA_TEXTURE:
            return TEXTUREARG_TEXTURE;
        default:
            return TEXTUREARG_CURRENT;
    }
}
}  // namespace

TEXTUREARG CVideoCardDriverD3D9::GetColorArg1(int stage) {
    DWORD value = 0;
    if (!HasDevice(NoDevice()) || Failed(m_pDevice->GetTextureStageState(static_cast<DWORD>(stage),
                                                                         D3DTSS_COLORARG1, &value)))
        return TEXTUREARG_CURRENT;
    return ArgBack(value);
}

TEXTUREARG CVideoCardDriverD3D9::GetColorArg2(int stage) {
    DWORD value = 0;
    if (!HasDevice(NoDevice()) || Failed(m_pDevice->GetTextureStageState(static_cast<DWORD>(stage),
                                                                         D3DTSS_COLORARG2, &value)))
        return TEXTUREARG_CURRENT;
    return ArgBack(value);
}

// Uses the same table as the colour operation, but the device keeps a separate state for alpha:
// setting one leaves the other as it was.
int CVideoCardDriverD3D9::SetAlphaOp(int stage, TEXTUREOP op) {
    AssertReport(QEL_HERE, op >= 12, SJIS("TEXTUREOP_LISTが定義されていません"));
    if (!InTable(kTextureOp, op)) return 1;
    return StageState(stage, D3DTSS_ALPHAOP, kTextureOp[op]);
}

int CVideoCardDriverD3D9::SetAlphaArg1(int stage, TEXTUREARG arg) {
    AssertReport(QEL_HERE, arg >= 3, SJIS("TEXTUREARG_LISTPが定義されていません"));
    if (!InTable(kTextureArg, arg)) return 1;
    return StageState(stage, D3DTSS_ALPHAARG1, kTextureArg[arg]);
}

int CVideoCardDriverD3D9::SetAlphaArg2(int stage, TEXTUREARG arg) {
    AssertReport(QEL_HERE, arg >= 3, SJIS("TEXTUREARG_LISTが定義されていません"));
    if (!InTable(kTextureArg, arg)) return 1;
    return StageState(stage, D3DTSS_ALPHAARG2, kTextureArg[arg]);
}

int CVideoCardDriverD3D9::SetMinFilter(int stage, TEXTUREFILTER filter) {
    AssertReport(QEL_HERE, filter >= 3, SJIS("TEXTUREFILTER_LISTが定義されていません"));
    if (!InTable(kFilter, filter)) return 1;
    return SamplerState(stage, D3DSAMP_MINFILTER, kFilter[filter]);
}

int CVideoCardDriverD3D9::SetMagFilter(int stage, TEXTUREFILTER filter) {
    AssertReport(QEL_HERE, filter >= 3, SJIS("TEXTUREFILTER_LISTが定義されていません"));
    if (!InTable(kFilter, filter)) return 1;
    return SamplerState(stage, D3DSAMP_MAGFILTER, kFilter[filter]);
}

// Decides what is sampled for coordinates outside 0 to 1 along U; V has its own state, so both
// must be set for the same behaviour in both directions.
int CVideoCardDriverD3D9::SetAddressU(int stage, TEXTUREADDRESS address) {
    AssertReport(QEL_HERE, address >= 5, SJIS("TEXTUREADDRESSが定義されていません"));
    if (!InTable(kAddress, address)) return 1;
    return SamplerState(stage, D3DSAMP_ADDRESSU, kAddress[address]);
}

int CVideoCardDriverD3D9::SetAddressV(int stage, TEXTUREADDRESS address) {
    AssertReport(QEL_HERE, address >= 5, SJIS("TEXTUREADDRESSが定義されていません"));
    if (!InTable(kAddress, address)) return 1;
    return SamplerState(stage, D3DSAMP_ADDRESSV, kAddress[address]);
}

// --- lights ------------------------------------------------------------------------------

int CVideoCardDriverD3D9::SetLightEnable(int light, bool enable) {
    if (!HasDevice(NoDevice())) return 1;
    // Enabling an index that was never set makes Direct3D create its own default light there.
    // ReadLight then finds that light and doesn't fall back on DefaultLight.
    HRESULT hr = m_pDevice->LightEnable(static_cast<DWORD>(light), enable);
    if (Failed(hr)) {
        LogMessage(QEL_HERE, 0, SJIS("m_pDevice->SetLightEnable()に失敗 エラーコード 0x%x"),
                   static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}

// Callers must have tested for a device, as this uses it directly. GetLight fails for an index
// never set, and DefaultLight then gives the setter a full light to start from.
D3DLIGHT9 CVideoCardDriverD3D9::ReadLight(int light) {
    D3DLIGHT9 l{};
    if (Failed(m_pDevice->GetLight(static_cast<DWORD>(light), &l))) l = DefaultLight();
    return l;
}

// Needs a device, like ReadLight. Answers 2 on failure, leaving 1 to the setters for a missing
// device or argument. operation becomes part of the format string below, so it must not contain a
// percent sign.
int CVideoCardDriverD3D9::WriteLight(int light, const D3DLIGHT9& value, const char* operation) {
    HRESULT hr = m_pDevice->SetLight(static_cast<DWORD>(light), &value);
    if (Failed(hr)) {
        std::string line =
            std::string("m_pDevice->") + operation + SJIS("()に失敗 エラーコード 0x%x");
        LogMessage(QEL_HERE, 0, line.c_str(), static_cast<unsigned>(hr));
        return 2;
    }
    return 0;
}

// The device takes a light only as a whole, so this and the other light setters read it, change
// one field and write it back. On a new light the first setter starts from DefaultLight and the
// next one builds on what the first wrote.
int CVideoCardDriverD3D9::SetLightType(int light, LIGHTTYPE type) {
    if (!HasDevice(NoDevice())) return 1;
    D3DLIGHT9 l = ReadLight(light);
    // A type out of range leaves the light's type alone, yet the light is still written. The cast
    // relies on the engine's three values being equal to Direct3D's.
    if (type >= LIGHTTYPE_POINT && type <= LIGHTTYPE_DIRECTIONAL)
        l.Type = static_cast<D3DLIGHTTYPE>(type);
    return WriteLight(light, l, "SetLightType");
}

int CVideoCardDriverD3D9::SetLightDiffuse(int light, const FLOATCOLOR* color) {
    if (!HasDevice(NoDevice()) || !color) return 1;
    D3DLIGHT9 l = ReadLight(light);
    l.Diffuse = ToColorValue(*color);
    return WriteLight(light, l, "SetLightDiffuse");
}

int CVideoCardDriverD3D9::SetLightSpecular(int light, const FLOATCOLOR* color) {
    if (!HasDevice(NoDevice()) || !color) return 1;
    D3DLIGHT9 l = ReadLight(light);
    l.Specular = ToColorValue(*color);
    return WriteLight(light, l, "SetLightSpecular");
}

int CVideoCardDriverD3D9::SetLightPosition(int light, const D3DXVECTOR3* position) {
    if (!HasDevice(NoDevice()) || !position) return 1;
    D3DLIGHT9 l = ReadLight(light);
    l.Position = {position->x, position->y, position->z};
    return WriteLight(light, l, "SetLightPosition");
}

int CVideoCardDriverD3D9::SetLightDirection(int light, const D3DXVECTOR3* direction) {
    if (!HasDevice(NoDevice()) || !direction) return 1;
    D3DLIGHT9 l = ReadLight(light);
    l.Direction = {direction->x, direction->y, direction->z};
    return WriteLight(light, l, "SetLightDirection");
}

int CVideoCardDriverD3D9::SetLightRange(int light, float range) {
    if (!HasDevice(NoDevice())) return 1;
    D3DLIGHT9 l = ReadLight(light);
    l.Range = range;
    return WriteLight(light, l, "SetLightRange");
}

// --- display -------------------------------------------------------------------------------

PIXELFORMAT CVideoCardDriverD3D9::GetScreenModeFormat(int screenMode) {
    // UNKNOWN, from an empty slot or a mode outside 0 to 2, becomes PF_NONE here and isn't given
    // to ToPixelFormat.
    D3DFORMAT f = GetScreenModeD3DFormat(screenMode);
    return f == D3DFMT_UNKNOWN ? PF_NONE : ToPixelFormat(f);
}

// Converts the list cached by CreateDirect3D, one entry for each mode in the same order, so it is
// empty before Initialize. A size can occur several times, once for each format and refresh rate.
std::vector<DISPLAYMODE> CVideoCardDriverD3D9::EnumDisplayModes() {
    std::vector<DISPLAYMODE> modes;
    modes.reserve(displayModes_.size());
    for (const D3DDISPLAYMODE& m : displayModes_) {
        DISPLAYMODE mode;
        mode.width = static_cast<std::int32_t>(m.Width);
        mode.height = static_cast<std::int32_t>(m.Height);
        // A desktop format without an engine format (10-bit) is no format.
        if (!FindPixelFormat(m.Format, &mode.format)) mode.format = PF_NONE;
        mode.refreshRate = static_cast<std::int32_t>(m.RefreshRate);
        modes.push_back(mode);
    }
    return modes;
}

}  // namespace QelSDK
