/*
 * Plays the part of a video card driver without a card: calls add a text line to a shared log,
 * store state they set, and in places return results a test can choose. Surfaces and buffers keep
 * real memory, so buffers can be locked and CopySurface moves actual pixels. Draw calls meet in
 * Record, which copies matrices, selected render states and, where given, vertices into draws, so
 * a draw shows the state at its own moment. ResetDevice has to succeed before there is a back
 * buffer or default depth surface; Finalize and a failed reset take them away again.
 */
#include "RecordingVideoCardDriver.h"

#include <cstring>
#include <sstream>
#include <type_traits>

#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelScreenQuad.h"

using namespace QelSDK;

namespace qeltest {

namespace {

// The Put overloads fix how each kind of argument looks in a log line. A bool fits the template
// below as well, but the plain function wins, so it prints true or false instead of 1 or 0.
void Put(std::ostringstream& s, bool v) { s << (v ? "true" : "false"); }
void Put(std::ostringstream& s, float v) { s << v; }
// Integers and enums are widened first, so that a std::uint8_t of 65 prints as 65 and not as the
// letter A.
template <class T>
requires std::is_integral_v<T> || std::is_enum_v<T>
void Put(std::ostringstream& s, T v) { s << static_cast<long long>(v); }
// Addresses change from run to run, so a line tells only whether the pointer was null.
void Put(std::ostringstream& s, const void* v) { s << (v ? "ptr" : "null"); }

// Joins a name and its arguments into one line: "SetLightEnable" with 2 and true gives
// SetLightEnable(2,true). The Put overloads must be declared above, because lookup for built-in
// types such as float finds only those visible here.
template <class... A>
std::string Fmt(const char* name, A... args) {
    std::ostringstream s;
    s << name << '(';
    bool first = true;
    ((s << (first ? "" : ","), Put(s, args), first = false), ...);
    s << ')';
    return s.str();
}

// A texture or surface of the size the driver would make.
std::uint32_t Pad(std::uint32_t side, bool pow2) {
    // Without padding the side is kept. Otherwise the result is the smallest power of two not
    // below it: 161 gives 256, 128 stays 128. The side may be at most 2^31, beyond which no 32-bit
    // power of two is large enough.
    if (!pow2) return side;
    std::uint32_t p = 1;
    while (p < side) p <<= 1;
    return p;
}

}  // namespace

// ---------------------------------------------------------------- objects

int RecordingSurface::Create(int width, int height, PIXELFORMAT format) {
    // Logged and counted before the check, so that refused attempts leave a trace too. A side
    // equal to maxTextureSide still passes.
    log_->Add(Fmt("Surface::Create", width, height, format));
    log_->Counted(log_->surfaceCreates);
    if (log_->refusedFormats.count(format) || width > log_->maxTextureSide ||
        height > log_->maxTextureSide) {
        Release();
        return 1;
    }
    return CSurfaceBufferMemory::Create(width, height, format);
}

std::shared_ptr<ISurfaceBuffer> RecordingTextuer::GetSurface(int level) {
    // Only the top level exists, whatever mipLevels Create was asked for.
    if (level != 0) return nullptr;
    return surface_;
}

int RecordingTextuer::Create(int width, int height, PIXELFORMAT format, bool renderTarget,
                             int mipLevels) {
    log_->Add(Fmt("Textuer::Create", width, height, format, renderTarget, mipLevels));
    log_->Counted(log_->textureCreates);
    // Emptied before the checks, so a failed Create leaves a texture with no surface, size 0 and
    // PF_NONE, even if an earlier one succeeded.
    surface_.reset();
    width_ = height_ = 0;
    format_ = PF_NONE;
    if (width <= 0 || height <= 0 || width > log_->maxTextureSide ||
        height > log_->maxTextureSide || log_->refusedFormats.count(format))
        return 1;
    // The fields keep the padded size, not the size asked for: 161 x 120 becomes 256 x 128 when
    // padding is on.
    std::uint32_t w = Pad(static_cast<std::uint32_t>(width), log_->padTexturesToPowerOfTwo);
    std::uint32_t h = Pad(static_cast<std::uint32_t>(height), log_->padTexturesToPowerOfTwo);
    // The inner surface gets a log of its own. With log_ it would add a Surface::Create line and
    // count as a created surface.
    auto surface = std::make_shared<RecordingSurface>(std::make_shared<RecordingLog>(), "level0");
    if (surface->Create(static_cast<int>(w), static_cast<int>(h), format) != 0) return 1;
    surface_ = surface;
    width_ = w;
    height_ = h;
    format_ = format;
    renderTarget_ = renderTarget;
    return 0;
}

RecordingBackBuffer::RecordingBackBuffer(std::shared_ptr<RecordingLog> log, int width, int height,
                                         PIXELFORMAT format)
    : surface_(std::make_shared<RecordingSurface>(std::make_shared<RecordingLog>(), "back")) {
    (void)log;
    surface_->Create(width, height, format);
}

std::shared_ptr<ISurfaceBuffer> RecordingBackBuffer::GetSurface(int index) {
    return index == 0 ? surface_ : nullptr;
}

int RecordingFont::Rasterize(std::shared_ptr<ISurfaceBuffer>& glyph, std::uint16_t code) {
    // A code whose high byte is a CP932 lead byte is a double-byte character and gets twice the
    // width: 0x82A0 is wide, 0x0041 is not.
    bool wide =
        (code >> 8 >= 0x81 && code >> 8 <= 0x9F) || (code >> 8 >= 0xE0 && code >> 8 <= 0xFC);
    auto surface = std::make_shared<CSurfaceBufferMemory>();
    surface->Create(wide ? 2 * width_ : width_, height_, PF_A8R8G8B8);
    // A glyph is one solid block in place of a drawn letter. Only code 0x20 is left empty; the
    // wide space 0x8140 is filled like other characters.
    const std::uint8_t cover[4] = {0, 0, 0, static_cast<std::uint8_t>(code == 0x20 ? 0 : 255)};
    CPlaneTransiter::Fill(surface.get(), nullptr, cover);
    glyph = surface;
    return 0;
}

std::shared_ptr<IFont> RecordingFontSet::CreateFont(const std::string& faceName, int width,
                                                    int height) {
    return std::make_shared<RecordingFont>(faceName, width, height);
}

std::shared_ptr<IFont> RecordingFontSet::GetFont(int number, int width, int height) {
    return std::make_shared<RecordingFont>(GetFontName(number == 1 ? 0 : number), width, height);
}

std::string RecordingFontSet::GetFontName(int number) { return number == 1 ? "mincho" : "gothic"; }

namespace {

// A vertex buffer in plain memory. Create must succeed before Lock does; the pointer from Lock is
// good until the next Create or Release.
class RecordingVertexBuffer : public IVertexBuffer {
public:
    int GetStride() override { return stride_; }
    int GetCount() override { return count_; }
    FVF GetFormat() override { return format_; }
    int Create(int stride, int count, FVF format) override {
        // The product is taken in long long, since two large ints could overflow. The limit is
        // 2^26 bytes, 64 MiB; on refusal the old contents stay.
        if (stride <= 0 || count <= 0 || static_cast<long long>(stride) * count > (1 << 26))
            return 1;
        bytes_.assign(static_cast<std::size_t>(stride) * count, 0);
        stride_ = stride;
        count_ = count;
        format_ = format;
        return 0;
    }
    int Release() override {
        // Only the bytes go. Stride, count and format still report the last Create, while Lock
        // fails on the empty vector.
        bytes_.clear();
        return 0;
    }
    int Lock(void** data) override {
        if (bytes_.empty()) return 1;
        *data = bytes_.data();
        return 0;
    }
    int Unlock() override { return 0; }

private:
    std::vector<std::uint8_t> bytes_;
    int stride_ = 0, count_ = 0;
    FVF format_ = FVF_XYZ_DIFFUSE;
};

class RecordingIndexBuffer : public IIndexBuffer {
public:
    int GetIndexSize() override { return size_; }
    int GetCount() override { return count_; }
    int Create(int indexSize, int count) override {
        // Indices are 2 or 4 bytes wide. With at most 2^24 of them the buffer cannot pass 64 MiB.
        if ((indexSize != 2 && indexSize != 4) || count <= 0 || count > (1 << 24)) return 1;
        bytes_.assign(static_cast<std::size_t>(indexSize) * count, 0);
        size_ = indexSize;
        count_ = count;
        return 0;
    }
    int Release() override {
        bytes_.clear();
        return 0;
    }
    int Lock(void** data) override {
        if (bytes_.empty()) return 1;
        *data = bytes_.data();
        return 0;
    }
    int Unlock() override { return 0; }

private:
    std::vector<std::uint8_t> bytes_;
    int size_ = 0, count_ = 0;
};

// Accepts any shader without looking at it, so creation cannot fail in a test.
class RecordingVertexShader : public IVertexShaderBuffer {
public:
    int Create(FVF, const void*, int, std::uint32_t) override { return 0; }
    int CreateFromText(FVF, const char*, int, std::uint32_t) override { return 0; }
    void Release() override {}
};

class RecordingPixelShader : public IPixelShaderBuffer {
public:
    int Create(const void*, int) override { return 0; }
    int CreateFromText(const char*, int) override { return 0; }
    void Release() override {}
};

}  // namespace

// ---------------------------------------------------------------- driver

RecordingDriver::RecordingDriver() : log_(std::make_shared<RecordingLog>()) {
    D3DXMatrixIdentity(&view_);
    D3DXMatrixIdentity(&projection_);
}

// Surfaces and textures made by the driver share the log and can outlive it, so the flag lets a
// holder of the log see that the driver is gone.
RecordingDriver::~RecordingDriver() { log_->open = false; }

int RecordingDriver::Count(const std::string& prefix) const {
    int n = 0;
    // rfind from position 0 matches only at the start. A name alone takes in longer ones:
    // "DrawTextuer2D" also counts DrawTextuer2DScale lines, while "DrawTextuer2D(" does not.
    for (const std::string& call : log_->calls) n += call.rfind(prefix, 0) == 0;
    return n;
}

std::vector<std::string> RecordingDriver::Filter(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (const std::string& call : log_->calls)
        for (const std::string& prefix : prefixes)
            if (call.rfind(prefix, 0) == 0) {
                out.push_back(call);
                // One match is enough; without the break a call that fits two prefixes would be
                // listed twice. The result stays in call order, not prefix order.
                break;
            }
    return out;
}

ITextuerBuffer* RecordingDriver::StageTexture(int stage) const {
    // The lookup adds no entry and no log line. Null stands both for a stage never set and for one
    // set to null.
    auto it = stageTextures_.find(stage);
    return it == stageTextures_.end() ? nullptr : it->second;
}

int RecordingDriver::Initialize() {
    log_->Add("Initialize()");
    Finalize();
    return initializeResult;
}

void RecordingDriver::Finalize() {
    log_->Add("Finalize()");
    backBuffer_.reset();
    defaultDepth_.reset();
    // These raw pointers may point into the objects just released, so they must be cleared
    // together with them.
    renderTarget = depthSurface = nullptr;
}

int RecordingDriver::ResetDevice(int width, int height, int screenMode, int refreshRate,
                                 int vertexProcessing, bool verticalSync, bool multipleBuffering) {
    log_->Add(Fmt("ResetDevice", width, height, screenMode, refreshRate, vertexProcessing,
                  verticalSync, multipleBuffering));
    if (resetResult != 0) {
        // A failed reset leaves no usable device behind.
        backBuffer_.reset();
        defaultDepth_.reset();
        renderTarget = depthSurface = nullptr;
        return resetResult;
    }
    backBuffer_ = std::make_shared<RecordingBackBuffer>(log_, width, height, backBufferFormat);
    defaultDepth_ = std::make_shared<RecordingSurface>(std::make_shared<RecordingLog>(), "depth");
    defaultDepth_->Create(width, height, PF_D16);
    // Both raw pointers move to the new surfaces at once, since the old ones may be destroyed by
    // now. The driver owns the new ones through backBuffer_ and defaultDepth_.
    renderTarget = backBuffer_->GetSurface(0).get();
    depthSurface = defaultDepth_.get();
    resetWidth = width;
    resetHeight = height;
    resetMode = screenMode;
    // The viewport covers the whole new back buffer again. Matrices, stage textures and render
    // states are left as they were.
    viewport_ = VIEWPORT(0, 0, width, height);
    return 0;
}

int RecordingDriver::GetCapsReport(std::string& text) {
    log_->Add("GetCapsReport()");
    text += "Recording driver\r\n";
    return 0;
}

std::shared_ptr<ISurfaceBuffer> RecordingDriver::CreateSurface() {
    log_->Add("CreateSurface()");
    auto s = std::make_shared<RecordingSurface>(log_);
    // Surfaces and textures draw from one counter, so an id is unique across both kinds.
    s->id = nextId_++;
    return s;
}

std::shared_ptr<ITextuerBuffer> RecordingDriver::CreateTextuerBuffer() {
    log_->Add("CreateTextuerBuffer()");
    auto t = std::make_shared<RecordingTextuer>(log_);
    t->id = nextId_++;
    return t;
}

std::shared_ptr<IVertexBuffer> RecordingDriver::CreateVertexBuffer() {
    log_->Add("CreateVertexBuffer()");
    return std::make_shared<RecordingVertexBuffer>();
}

std::shared_ptr<IIndexBuffer> RecordingDriver::CreateIndexBuffer() {
    log_->Add("CreateIndexBuffer()");
    return std::make_shared<RecordingIndexBuffer>();
}

std::shared_ptr<IVertexShaderBuffer> RecordingDriver::CreateVertexShader() {
    log_->Add("CreateVertexShader()");
    return std::make_shared<RecordingVertexShader>();
}

std::shared_ptr<IPixelShaderBuffer> RecordingDriver::CreatePixelShader() {
    log_->Add("CreatePixelShader()");
    return std::make_shared<RecordingPixelShader>();
}

IBackBuffer* RecordingDriver::GetBackBuffer() {
    log_->Add("GetBackBuffer()");
    // Null before a successful ResetDevice and after Finalize. The driver keeps ownership, and the
    // next successful ResetDevice replaces the object.
    return backBuffer_.get();
}

ISurfaceBuffer* RecordingDriver::GetDefaultDepthSurface() {
    log_->Add("GetDefaultDepthSurface()");
    return defaultDepth_.get();
}

ISurfaceBuffer* RecordingDriver::GetRenderTarget() {
    log_->Add("GetRenderTarget()");
    return renderTarget;
}

ISurfaceBuffer* RecordingDriver::GetDepthSurface() {
    log_->Add("GetDepthSurface()");
    return depthSurface;
}

IFontSet* RecordingDriver::GetFontSet() {
    log_->Add("GetFontSet()");
    return &fontSet_;
}

const VIEWPORT* RecordingDriver::GetViewport() {
    log_->Add("GetViewport()");
    // Points at the driver's own copy, so a later SetViewport or ResetDevice changes what the
    // caller sees through it.
    return &viewport_;
}

int RecordingDriver::SetTextuer(int stage, ITextuerBuffer* texture) {
    log_->Add(Fmt("SetTextuer", stage, static_cast<const void*>(texture)));
    // Kept as a plain pointer without ownership: the texture has to live as long as anyone follows
    // the pointer from StageTexture or a recorded draw.
    stageTextures_[stage] = texture;
    return 0;
}

// The buffer is not remembered, which is why draws from it carry no vertices in their record.
int RecordingDriver::SetStreamSource(int stream, IVertexBuffer* buffer) {
    log_->Add(Fmt("SetStreamSource", stream, static_cast<const void*>(buffer)));
    return 0;
}

int RecordingDriver::SetIndices(IIndexBuffer* buffer, int unused) {
    log_->Add(Fmt("SetIndices", static_cast<const void*>(buffer), unused));
    return 0;
}

int RecordingDriver::SetVertexShader(IVertexShaderBuffer* shader) {
    log_->Add(Fmt("SetVertexShader", static_cast<const void*>(shader)));
    return 0;
}

int RecordingDriver::SetVertexShaderConstant(int firstRegister, const float*, int count) {
    log_->Add(Fmt("SetVertexShaderConstant", firstRegister, count));
    return 0;
}

int RecordingDriver::SetPixelShader(IPixelShaderBuffer* shader) {
    log_->Add(Fmt("SetPixelShader", static_cast<const void*>(shader)));
    return 0;
}

int RecordingDriver::SetPixelShaderConstant(int firstRegister, const float*, int count) {
    log_->Add(Fmt("SetPixelShaderConstant", firstRegister, count));
    return 0;
}

int RecordingDriver::SetRenderTarget(ISurfaceBuffer* surface) {
    log_->Add(Fmt("SetRenderTarget", static_cast<const void*>(surface)));
    // A target is required, so null is refused and the current one stays. SetDepthSurface accepts
    // null, which leaves the driver without a depth surface.
    if (!surface) return 1;
    renderTarget = surface;
    return 0;
}

int RecordingDriver::SetDepthSurface(ISurfaceBuffer* surface) {
    log_->Add(Fmt("SetDepthSurface", static_cast<const void*>(surface)));
    depthSurface = surface;
    return 0;
}

int RecordingDriver::SetMaterial(const POLYGONMATERIAL* material) {
    log_->Add(Fmt("SetMaterial", static_cast<const void*>(material)));
    return 0;
}

int RecordingDriver::BeginScene() {
    log_->Add("BeginScene()");
    // The call is logged before the chosen result is returned, so a test can make scenes fail and
    // still see the attempt.
    return beginSceneResult;
}

int RecordingDriver::EndScene() {
    log_->Add("EndScene()");
    return endSceneResult;
}

int RecordingDriver::Flip() {
    log_->Add("Flip()");
    return flipResult;
}

int RecordingDriver::CopySurface(ISurfaceBuffer* destination, ISurfaceBuffer* source,
                                 const POINT* destinationPoint, const RECT* sourceRect,
                                 int unused) {
    log_->Add(Fmt("CopySurface", static_cast<const void*>(destination),
                  static_cast<const void*>(source), static_cast<const void*>(destinationPoint),
                  static_cast<const void*>(sourceRect), unused));
    if (copyResult != 0) return copyResult;
    if (!destination || !source) return 1;
    // Null means the whole source, and a null point the top left corner of the destination. The
    // destination takes the size of the source: {10, 20, 30, 50} copied to (5, 5) fills {5, 5, 25,
    // 35}.
    RECT src = sourceRect ? *sourceRect : RECT{0, 0, source->GetWidth(), source->GetHeight()};
    POINT at = destinationPoint ? *destinationPoint : POINT{};
    RECT dst{at.x, at.y, at.x + src.right - src.left, at.y + src.bottom - src.top};
    return CPlaneTransiter::Transit(destination, &dst, source, &src) == 0 ? 0 : 1;
}

// Nothing is painted. The color is logged as a decimal number, so a packed 0xFF000000 reads
// 4278190080; null reads 0 and leaves lastClearColor unchanged.
int RecordingDriver::ClearTarget(const COLOR32* color, const D3DRECT*, int count) {
    log_->Add(Fmt("ClearTarget", color ? color->ToARGB() : 0u, count));
    if (color) lastClearColor = *color;
    return 0;
}

int RecordingDriver::ClearDepth(float depth, const D3DRECT*, int count) {
    log_->Add(Fmt("ClearDepth", depth, count));
    return 0;
}

int RecordingDriver::ClearStencil(int stencil, const D3DRECT*, int count) {
    log_->Add(Fmt("ClearStencil", stencil, count));
    return 0;
}

int RecordingDriver::SetFVF(FVF layout) {
    log_->Add(Fmt("SetFVF", layout));
    currentFVF = layout;
    return 0;
}

int RecordingDriver::SetViewport(const VIEWPORT* viewport) {
    if (!viewport) {
        log_->Add("SetViewport(null)");
        return 1;
    }
    log_->Add(Fmt("SetViewport", viewport->left, viewport->top, viewport->right, viewport->bottom,
                  viewport->minZ, viewport->maxZ));
    viewport_ = *viewport;
    return 0;
}

int RecordingDriver::SetWorldMatrix(int index, const D3DXMATRIX* matrix) {
    // The line names the index but not the values; those are read back through GetWorldMatrix or,
    // for index 0, a recorded draw. A null matrix is logged too before it is refused.
    log_->Add(Fmt("SetWorldMatrix", index));
    if (!matrix) return 1;
    world_[index] = *matrix;
    return 0;
}

int RecordingDriver::SetViewMatrix(const D3DXMATRIX* matrix) {
    log_->Add("SetViewMatrix()");
    if (!matrix) return 1;
    view_ = *matrix;
    return 0;
}

int RecordingDriver::SetProjectionMatrix(const D3DXMATRIX* matrix) {
    log_->Add("SetProjectionMatrix()");
    if (!matrix) return 1;
    projection_ = *matrix;
    return 0;
}

D3DXMATRIX RecordingDriver::GetWorldMatrix(int index) {
    log_->Add(Fmt("GetWorldMatrix", index));
    auto it = world_.find(index);
    // An index never set reads as identity, and asking does not add it to the map.
    return it == world_.end() ? D3DXMatrixIdentityValue() : it->second;
}

D3DXMATRIX RecordingDriver::GetViewMatrix() {
    log_->Add("GetViewMatrix()");
    return view_;
}

D3DXMATRIX RecordingDriver::GetProjectionMatrix() {
    log_->Add("GetProjectionMatrix()");
    return projection_;
}

int RecordingDriver::MultiplyWorldMatrix(int index, const D3DXMATRIX* matrix) {
    log_->Add(Fmt("MultiplyWorldMatrix", index));
    if (!matrix) return 1;
    auto it = world_.find(index);
    D3DXMATRIX current = it == world_.end() ? D3DXMatrixIdentityValue() : it->second;
    // The new matrix goes on the left. With the row vectors of D3DX it is therefore applied before
    // the current one: a scale multiplied onto a translation scales first and moves after.
    world_[index] = *matrix * current;
    return 0;
}

int RecordingDriver::MultiplyViewMatrix(const D3DXMATRIX* matrix) {
    log_->Add("MultiplyViewMatrix()");
    if (!matrix) return 1;
    view_ = *matrix * view_;
    return 0;
}

int RecordingDriver::MultiplyProjectionMatrix(const D3DXMATRIX* matrix) {
    log_->Add("MultiplyProjectionMatrix()");
    if (!matrix) return 1;
    projection_ = *matrix * projection_;
    return 0;
}

// Takes a copy of the state a draw depends on, so later calls do not alter earlier records.
// Callers must set the stage 0 texture and currentFVF first, as both are read here. Of the world
// matrices and texture stages only number 0 is kept.
void RecordingDriver::Record(const std::string& kind, const void* vertices, PRIMITIVETYPE type,
                             int primitiveCount, int stride) {
    RecordedDraw d;
    d.kind = kind;
    d.type = type;
    d.primitiveCount = primitiveCount;
    d.stride = stride;
    d.fvf = currentFVF;
    d.texture = StageTexture(0);
    int count = 0;
    // Turns primitives into vertices: 2 lines in a list have 4, in a strip 3. The default serves
    // strips and fans of triangles, where 2 triangles need 4 vertices.
    switch (type) {
        case PRIMITIVETYPE_POINTLIST:
            count = primitiveCount;
            break;
        case PRIMITIVETYPE_LINELIST:
            count = primitiveCount * 2;
            break;
        case PRIMITIVETYPE_LINESTRIP:
            count = primitiveCount + 1;
            break;
        case PRIMITIVETYPE_TRIANGLELIST:
            count = primitiveCount * 3;
            break;
        default:
            count = primitiveCount + 2;
            break;
    }
    // The bytes are copied because the caller's array may be a local one. Four vertices with a
    // stride of 28 give 112 bytes; draws that pass null keep an empty list.
    if (vertices && stride > 0 && count > 0) {
        const auto* bytes = static_cast<const std::uint8_t*>(vertices);
        d.vertices.assign(bytes, bytes + static_cast<std::size_t>(count) * stride);
    }
    auto it = world_.find(0);
    d.world = it == world_.end() ? D3DXMatrixIdentityValue() : it->second;
    d.view = view_;
    d.projection = projection_;
    d.alphaBlend = alphaBlend;
    d.lighting = lighting;
    // Read from the map directly, since GetColorOp would add a line to the log. The fallback is
    // the same as its own.
    d.colorOp = colorOp.count(0) ? colorOp[0] : TEXTUREOP_DISABLE;
    d.colorArg2 = colorArg2.count(0) ? colorArg2[0] : TEXTUREARG_CURRENT;
    draws.push_back(std::move(d));
}

int RecordingDriver::DrawPrimitive(PRIMITIVETYPE type, int startVertex, int primitiveCount) {
    log_->Add(Fmt("DrawPrimitive", type, startVertex, primitiveCount));
    Record("DrawPrimitive", nullptr, type, primitiveCount, 0);
    return 0;
}

int RecordingDriver::DrawPrimitiveUP(const void* vertices, PRIMITIVETYPE type, int primitiveCount,
                                     int stride) {
    log_->Add(Fmt("DrawPrimitiveUP", type, primitiveCount, stride));
    Record("DrawPrimitiveUP", vertices, type, primitiveCount, stride);
    // The draw is logged and recorded even when drawResult reports a failure.
    return drawResult;
}

int RecordingDriver::DrawIndexedPrimitive(PRIMITIVETYPE type, int minIndex, int vertexCount,
                                          int startIndex, int primitiveCount) {
    log_->Add(Fmt("DrawIndexedPrimitive", type, minIndex, vertexCount, startIndex, primitiveCount));
    Record("DrawIndexedPrimitive", nullptr, type, primitiveCount, 0);
    return 0;
}

int RecordingDriver::DrawIndexedPrimitiveUP(PRIMITIVETYPE type, int minIndex, int vertexCount,
                                            const void*, int stride, int primitiveCount,
                                            const void*, int indexSize) {
    log_->Add(Fmt("DrawIndexedPrimitiveUP", type, minIndex, vertexCount, stride, primitiveCount,
                  indexSize));
    // The vertex and index arrays are not copied; stride and primitive count reach the record, and
    // the index size just the log.
    Record("DrawIndexedPrimitiveUP", nullptr, type, primitiveCount, stride);
    return 0;
}

namespace {

struct TextuerQuad {
    // Four corners for a strip of two triangles. A vertex is 28 bytes long: 16 of position with
    // rhw, 4 of color and 8 of texture coordinates; the textured draws below pass that number as
    // stride, so the two must agree.
    VERTEX_XYZRHW_DIFFUSE_TEX1 v[4];
};

}  // namespace

int RecordingDriver::DrawTextuer2D(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                   const RECT& source, const D3DXVECTOR2& origin, const COLOR32* c0,
                                   const COLOR32* c1, const COLOR32* c2, const COLOR32* c3) {
    log_->Add(Fmt("DrawTextuer2D", position.x, position.y, source.left, source.top, source.right,
                  source.bottom, origin.x, origin.y));
    TextuerQuad q;
    // A null texture is passed on as size 0 x 0 rather than dereferenced.
    MakeScreenQuad(q.v, position, source, texture ? texture->GetWidth() : 0,
                   texture ? texture->GetHeight() : 0, D3DXVECTOR2{1.0f, 1.0f}, nullptr, origin, c0,
                   c1, c2, c3);
    // Set before Record, which reads both, and kept afterwards: the next draw starts with this
    // texture and layout.
    stageTextures_[0] = texture;
    currentFVF = FVF_XYZRHW_DIFFUSE_TEX1;
    Record("DrawTextuer2D", q.v, PRIMITIVETYPE_TRIANGLESTRIP, 2, 28);
    return 0;
}

int RecordingDriver::DrawTextuer2DScale(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                        const RECT& source, const D3DXVECTOR2& scale,
                                        const D3DXVECTOR2& origin, const COLOR32* c0,
                                        const COLOR32* c1, const COLOR32* c2, const COLOR32* c3) {
    log_->Add(Fmt("DrawTextuer2DScale", position.x, position.y, source.left, source.top,
                  source.right, source.bottom, scale.x, scale.y, origin.x, origin.y));
    TextuerQuad q;
    MakeScreenQuad(q.v, position, source, texture ? texture->GetWidth() : 0,
                   texture ? texture->GetHeight() : 0, scale, nullptr, origin, c0, c1, c2, c3);
    stageTextures_[0] = texture;
    currentFVF = FVF_XYZRHW_DIFFUSE_TEX1;
    Record("DrawTextuer2DScale", q.v, PRIMITIVETYPE_TRIANGLESTRIP, 2, 28);
    return 0;
}

int RecordingDriver::DrawTextuer2DRotate(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                         const RECT& source, float angle, const D3DXVECTOR3& axis,
                                         const D3DXVECTOR2& origin, const COLOR32* c0,
                                         const COLOR32* c1, const COLOR32* c2, const COLOR32* c3) {
    // Shorter than the line of DrawTextuer2D: source rectangle and axis are left out, so a test
    // has to judge them by the recorded vertices.
    log_->Add(Fmt("DrawTextuer2DRotate", position.x, position.y, angle, origin.x, origin.y));
    TextuerQuad q;
    SCREENQUADROTATION rotation{angle, axis};
    MakeScreenQuad(q.v, position, source, texture ? texture->GetWidth() : 0,
                   texture ? texture->GetHeight() : 0, D3DXVECTOR2{1.0f, 1.0f}, &rotation, origin,
                   c0, c1, c2, c3);
    stageTextures_[0] = texture;
    currentFVF = FVF_XYZRHW_DIFFUSE_TEX1;
    Record("DrawTextuer2DRotate", q.v, PRIMITIVETYPE_TRIANGLESTRIP, 2, 28);
    return 0;
}

int RecordingDriver::DrawTextuer2DRotateScale(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                              const RECT& source, const D3DXVECTOR2& scale,
                                              float angle, const D3DXVECTOR3& axis,
                                              const D3DXVECTOR2& origin, const COLOR32* c0,
                                              const COLOR32* c1, const COLOR32* c2,
                                              const COLOR32* c3) {
    log_->Add(Fmt("DrawTextuer2DRotateScale", position.x, position.y, scale.x, scale.y, angle,
                  origin.x, origin.y));
    TextuerQuad q;
    SCREENQUADROTATION rotation{angle, axis};
    MakeScreenQuad(q.v, position, source, texture ? texture->GetWidth() : 0,
                   texture ? texture->GetHeight() : 0, scale, &rotation, origin, c0, c1, c2, c3);
    stageTextures_[0] = texture;
    currentFVF = FVF_XYZRHW_DIFFUSE_TEX1;
    Record("DrawTextuer2DRotateScale", q.v, PRIMITIVETYPE_TRIANGLESTRIP, 2, 28);
    return 0;
}

int RecordingDriver::DrawRect2D(const RECTF& rect, const D3DXVECTOR2& scale, float angle,
                                const D3DXVECTOR3& axis, const D3DXVECTOR2& origin,
                                const COLOR32* c0, const COLOR32* c1, const COLOR32* c2,
                                const COLOR32* c3) {
    log_->Add(Fmt("DrawRect2D", rect.left, rect.top, rect.right, rect.bottom));
    VERTEX_XYZRHW_DIFFUSE v[4];
    MakeScreenRectQuad(v, rect, scale, SCREENQUADROTATION{angle, axis}, origin, c0, c1, c2, c3);
    // This draw has no texture, so stage 0 is cleared; otherwise the record would show the texture
    // of the draw before. The stride of 20 is a position with rhw and a color.
    stageTextures_[0] = nullptr;
    currentFVF = FVF_XYZRHW_DIFFUSE;
    Record("DrawRect2D", v, PRIMITIVETYPE_TRIANGLESTRIP, 2, 20);
    return 0;
}

int RecordingDriver::SetAlphaBlendEnable(bool enable) {
    log_->Add(Fmt("SetAlphaBlendEnable", enable));
    // Kept for the getter and for Record, so each draw shows whether blending was on.
    alphaBlend = enable;
    return 0;
}

int RecordingDriver::SetLightingEnable(bool enable) {
    log_->Add(Fmt("SetLightingEnable", enable));
    lighting = enable;
    return 0;
}

int RecordingDriver::SetSpecularEnable(bool enable) {
    log_->Add(Fmt("SetSpecularEnable", enable));
    specular = enable;
    return 0;
}

int RecordingDriver::SetVertexBlend(VERTEXBLEND blend) {
    log_->Add(Fmt("SetVertexBlend", blend));
    return 0;
}

int RecordingDriver::SetFillMode(FILLMODE mode) {
    log_->Add(Fmt("SetFillMode", mode));
    // Modes outside 0 to 2 give an error, though the attempt is logged first.
    return mode >= 0 && mode <= 2 ? 0 : 1;
}

int RecordingDriver::SetSrcBlend(BLENDMODE factor) {
    log_->Add(Fmt("SetSrcBlend", factor));
    srcBlend = factor;
    return 0;
}

int RecordingDriver::SetDestBlend(BLENDMODE factor) {
    log_->Add(Fmt("SetDestBlend", factor));
    destBlend = factor;
    return 0;
}

int RecordingDriver::SetBlendOp(BLENDOP op) {
    log_->Add(Fmt("SetBlendOp", op));
    return 0;
}

int RecordingDriver::SetCullMode(CULLMODE mode) {
    log_->Add(Fmt("SetCullMode", mode));
    cullMode = mode;
    return 0;
}

int RecordingDriver::SetAmbient(const COLOR32* color) {
    log_->Add(Fmt("SetAmbient", color ? color->ToARGB() : 0u));
    return 0;
}

int RecordingDriver::SetDiffuseMaterialSource(MATERIALSOURCE source) {
    log_->Add(Fmt("SetDiffuseMaterialSource", source));
    return 0;
}

int RecordingDriver::SetSpecularMaterialSource(MATERIALSOURCE source) {
    log_->Add(Fmt("SetSpecularMaterialSource", source));
    return 0;
}

int RecordingDriver::SetAmbientMaterialSource(MATERIALSOURCE source) {
    log_->Add(Fmt("SetAmbientMaterialSource", source));
    return 0;
}

int RecordingDriver::SetEmissiveMaterialSource(MATERIALSOURCE source) {
    log_->Add(Fmt("SetEmissiveMaterialSource", source));
    return 0;
}

int RecordingDriver::SetZWriteEnable(bool enable) {
    log_->Add(Fmt("SetZWriteEnable", enable));
    zWrite = enable;
    return 0;
}

int RecordingDriver::SetZFunc(CMPFUNC func) {
    log_->Add(Fmt("SetZFunc", func));
    zFunc = func;
    return 0;
}

int RecordingDriver::SetAlphaTestEnable(bool enable) {
    log_->Add(Fmt("SetAlphaTestEnable", enable));
    alphaTest = enable;
    return 0;
}

int RecordingDriver::SetAlphaRef(std::uint8_t reference) {
    log_->Add(Fmt("SetAlphaRef", reference));
    return 0;
}

int RecordingDriver::SetAlphaFunc(CMPFUNC func) {
    log_->Add(Fmt("SetAlphaFunc", func));
    return 0;
}

bool RecordingDriver::GetZWriteEnable() {
    // Reading is logged as well, so a test that compares whole logs has to expect these lines.
    log_->Add("GetZWriteEnable()");
    return zWrite;
}

bool RecordingDriver::GetLightingEnable() {
    log_->Add("GetLightingEnable()");
    return lighting;
}

bool RecordingDriver::GetAlphaBlendEnable() {
    log_->Add("GetAlphaBlendEnable()");
    return alphaBlend;
}

bool RecordingDriver::IsTextureOpSupported(TEXTUREOP op) {
    log_->Add(Fmt("IsTextureOpSupported", op));
    // Only TEXTUREOP_ADD can be reported as missing, by clearing addSupported; the rest count as
    // supported.
    return op != TEXTUREOP_ADD || addSupported;
}

int RecordingDriver::SetColorOp(int stage, TEXTUREOP op) {
    log_->Add(Fmt("SetColorOp", stage, op));
    colorOp[stage] = op;
    return 0;
}

int RecordingDriver::SetColorArg1(int stage, TEXTUREARG arg) {
    log_->Add(Fmt("SetColorArg1", stage, arg));
    colorArg1[stage] = arg;
    return 0;
}

int RecordingDriver::SetColorArg2(int stage, TEXTUREARG arg) {
    log_->Add(Fmt("SetColorArg2", stage, arg));
    colorArg2[stage] = arg;
    return 0;
}

TEXTUREOP RecordingDriver::GetColorOp(int stage) {
    log_->Add(Fmt("GetColorOp", stage));
    // count comes first because operator[] alone would insert an entry for the stage. A stage
    // never set reports TEXTUREOP_DISABLE.
    return colorOp.count(stage) ? colorOp[stage] : TEXTUREOP_DISABLE;
}

TEXTUREARG RecordingDriver::GetColorArg1(int stage) {
    log_->Add(Fmt("GetColorArg1", stage));
    return colorArg1.count(stage) ? colorArg1[stage] : TEXTUREARG_CURRENT;
}

TEXTUREARG RecordingDriver::GetColorArg2(int stage) {
    log_->Add(Fmt("GetColorArg2", stage));
    return colorArg2.count(stage) ? colorArg2[stage] : TEXTUREARG_CURRENT;
}

int RecordingDriver::SetAlphaOp(int stage, TEXTUREOP op) {
    log_->Add(Fmt("SetAlphaOp", stage, op));
    // Alpha settings are stored per stage like the color ones, but Record does not copy them.
    alphaOp[stage] = op;
    return 0;
}

int RecordingDriver::SetAlphaArg1(int stage, TEXTUREARG arg) {
    log_->Add(Fmt("SetAlphaArg1", stage, arg));
    alphaArg1[stage] = arg;
    return 0;
}

int RecordingDriver::SetAlphaArg2(int stage, TEXTUREARG arg) {
    log_->Add(Fmt("SetAlphaArg2", stage, arg));
    alphaArg2[stage] = arg;
    return 0;
}

int RecordingDriver::SetMinFilter(int stage, TEXTUREFILTER filter) {
    log_->Add(Fmt("SetMinFilter", stage, filter));
    minFilter[stage] = filter;
    return 0;
}

int RecordingDriver::SetMagFilter(int stage, TEXTUREFILTER filter) {
    log_->Add(Fmt("SetMagFilter", stage, filter));
    magFilter[stage] = filter;
    return 0;
}

int RecordingDriver::SetAddressU(int stage, TEXTUREADDRESS address) {
    log_->Add(Fmt("SetAddressU", stage, address));
    addressU[stage] = address;
    return 0;
}

int RecordingDriver::SetAddressV(int stage, TEXTUREADDRESS address) {
    log_->Add(Fmt("SetAddressV", stage, address));
    addressV[stage] = address;
    return 0;
}

// Lights have no state here: these setters leave a line and nothing else, so lights can be checked
// only through the log.
int RecordingDriver::SetLightEnable(int light, bool enable) {
    log_->Add(Fmt("SetLightEnable", light, enable));
    return 0;
}

int RecordingDriver::SetLightType(int light, LIGHTTYPE type) {
    log_->Add(Fmt("SetLightType", light, type));
    return 0;
}

int RecordingDriver::SetLightDiffuse(int light, const FLOATCOLOR*) {
    // The color is not in the line, so the log shows that it was set but not to what.
    log_->Add(Fmt("SetLightDiffuse", light));
    return 0;
}

int RecordingDriver::SetLightSpecular(int light, const FLOATCOLOR*) {
    log_->Add(Fmt("SetLightSpecular", light));
    return 0;
}

int RecordingDriver::SetLightPosition(int light, const D3DXVECTOR3*) {
    log_->Add(Fmt("SetLightPosition", light));
    return 0;
}

int RecordingDriver::SetLightDirection(int light, const D3DXVECTOR3*) {
    log_->Add(Fmt("SetLightDirection", light));
    return 0;
}

int RecordingDriver::SetLightRange(int light, float range) {
    log_->Add(Fmt("SetLightRange", light, range));
    return 0;
}

PIXELFORMAT RecordingDriver::GetScreenModeFormat(int screenMode) {
    log_->Add(Fmt("GetScreenModeFormat", screenMode));
    // The range is checked before the array is indexed, so an unknown mode falls through to
    // PF_NONE below. A mode marked unavailable gives PF_NONE too.
    if (screenMode >= 0 && screenMode < 3 && unavailableModes[screenMode]) return PF_NONE;
    switch (screenMode) {
        case 0:
            return PF_R5G6B5;
        case 1:
        case 2:
            return PF_X8R8G8B8;
        default:
            return PF_NONE;
    }
}

std::vector<DISPLAYMODE> RecordingDriver::EnumDisplayModes() {
    log_->Add("EnumDisplayModes()");
    // Returned by value, so the caller can change the list without touching the driver's.
    return displayModes;
}

}  // namespace qeltest
