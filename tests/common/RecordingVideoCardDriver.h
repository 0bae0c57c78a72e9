/*
 * Stands in for a video card in tests by answering the driver interface from ordinary members, so
 * a test can steer the answers and then inspect what came in. The driver and the surfaces,
 * textures and back buffer hold one reference-counted log, and what a test changes there reaches
 * them together. Control runs from a test's settings through the interface calls into the call
 * list, the state fields and the list of draws, which the test reads afterwards. Textures, targets
 * and buffers handed in by raw pointer are not owned, so whoever passes them keeps them alive for
 * as long as they are looked at.
 */
#pragma once
// A video-card driver for tests: it implements the whole interface over
// memory, logs every call by name with its arguments, keeps the states it
// was given (so getters answer them and transforms multiply), records every
// draw with its vertices and the matrices in force, and can be told to
// refuse formats, sizes, Initialize, BeginScene, ResetDevice, Flip and
// surface copies.
//
// Typical use:
//   auto driver = std::make_shared<qeltest::RecordingDriver>();
//   driver->Log().refusedFormats.insert(QelSDK::PF_X1R5G5B5);
//   device.Create(driver, &param);           // or SetVideoCardDriver
//   ... driver->Calls() / driver->draws / driver->Count("Flip()") ...
//
// Objects it makes share the log with it and stay safe to use and destroy
// after the driver is gone (they then log nothing).

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

namespace qeltest {

// What the driver and its objects share: the call log and the refusals.
// Textures are made and filled from a second thread too, so the log and the
// counters change under the lock.
struct RecordingLog {
    // Add and Counted take this lock themselves and the mutex is not recursive, so a caller that
    // already holds it must not call either of them.
    std::mutex lock;
    // RecordingDriver::Calls() hands out a reference to this vector without taking the lock, so
    // read it only once no other thread can still be adding entries.
    std::vector<std::string> calls;
    bool open = true;  // false once the driver is destroyed
    // This set and the plain settings near it are not covered by Add or Counted, so fill them in
    // before a second thread starts creating textures.
    std::set<QelSDK::PIXELFORMAT> refusedFormats;
    int maxTextureSide = 16384;  // textures and surfaces above it are refused
    int textureCreates = 0;      // ITextuerBuffer::Create calls
    int surfaceCreates = 0;      // ISurfaceBuffer::Create calls of driver surfaces
    bool padTexturesToPowerOfTwo = false;
    void Add(const std::string& call) {
        // The test of open and the append share one hold of the lock. If open is cleared under the
        // same lock, no entry can slip in after that.
        std::lock_guard<std::mutex> hold(lock);
        if (open) calls.push_back(call);
    }
    // The counter comes in by reference while the lock is this log's own, so pass a counter of
    // this same log. One from another log would be changed under the wrong mutex.
    void Counted(int& counter) {
        std::lock_guard<std::mutex> hold(lock);
        ++counter;
    }
};

// A memory surface of the driver (also formats the memory surface lacks,
// such as depth formats, through the same store).
class RecordingSurface : public QelSDK::CSurfaceBufferMemory {
public:
    explicit RecordingSurface(std::shared_ptr<RecordingLog> log, std::string name = "surface")
        : log_(std::move(log)), name_(std::move(name)) {}
    int Create(int width, int height, QelSDK::PIXELFORMAT format) override;
    const std::string& Name() const { return name_; }
    // Zero means no number has been given, since the driver's nextId_ starts at 1.
    int id = 0;

private:
    // Shared ownership keeps the log alive for as long as this surface exists, even when the
    // driver has already let go of it.
    std::shared_ptr<RecordingLog> log_;
    std::string name_;
};

// A texture backed by a single memory surface. Before Create it has no surface, a size of 0 by 0
// and the format PF_NONE.
class RecordingTextuer : public QelSDK::ITextuerBuffer {
public:
    explicit RecordingTextuer(std::shared_ptr<RecordingLog> log) : log_(std::move(log)) {}
    // Size and format are answered from the texture's own fields and not from the surface, so
    // these getters work even while surface_ is still null.
    std::uint32_t GetWidth() override { return width_; }
    std::uint32_t GetHeight() override { return height_; }
    QelSDK::PIXELFORMAT GetFormat() override { return format_; }
    std::shared_ptr<QelSDK::ISurfaceBuffer> GetSurface(int level) override;
    int Create(int width, int height, QelSDK::PIXELFORMAT format, bool renderTarget,
               int mipLevels) override;
    bool IsRenderTarget() const { return renderTarget_; }
    // Having a surface is what counts as created, so there is no separate flag to keep in step
    // with it.
    bool IsCreated() const { return static_cast<bool>(surface_); }
    int id = 0;

private:
    std::shared_ptr<RecordingLog> log_;
    std::shared_ptr<RecordingSurface> surface_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    QelSDK::PIXELFORMAT format_ = QelSDK::PF_NONE;
    bool renderTarget_ = false;
};

// Wraps one recording surface as the back buffer. Its size and format are not stored a second
// time, so they cannot drift from those of the surface.
class RecordingBackBuffer : public QelSDK::IBackBuffer {
public:
    RecordingBackBuffer(std::shared_ptr<RecordingLog> log, int width, int height,
                        QelSDK::PIXELFORMAT format);
    // The getters use surface_ without a null check, so the constructor has to leave a surface in
    // place.
    int GetWidth() override { return surface_->GetWidth(); }
    int GetHeight() override { return surface_->GetHeight(); }
    QelSDK::PIXELFORMAT GetFormat() override { return surface_->GetFormat(); }
    std::shared_ptr<QelSDK::ISurfaceBuffer> GetSurface(int index) override;

private:
    std::shared_ptr<RecordingSurface> surface_;
};

// A font of blank cells whose glyphs cover their whole cell.
class RecordingFont : public QelSDK::IFont {
public:
    RecordingFont(std::string face, int width, int height)
        : face_(std::move(face)), width_(width), height_(height) {}
    std::string GetFaceName() override { return face_; }
    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    // The glyph pointer is passed by reference, so the callee can put a different surface into the
    // caller's pointer as well as draw into the one it got.
    int Rasterize(std::shared_ptr<QelSDK::ISurfaceBuffer>& glyph, std::uint16_t code) override;

private:
    std::string face_;
    int width_;
    int height_;
};

class RecordingFontSet : public QelSDK::IFontSet {
public:
    std::shared_ptr<QelSDK::IFont> CreateFont(const std::string& faceName, int width,
                                              int height) override;
    std::shared_ptr<QelSDK::IFont> GetFont(int number, int width, int height) override;
    int GetFontCount() override { return 2; }
    std::string GetFontName(int number) override;
};

// One recorded draw.
struct RecordedDraw {
    std::string kind;  // "DrawPrimitiveUP", "DrawTextuer2D", "DrawRect2D", ...
    QelSDK::PRIMITIVETYPE type = QelSDK::PRIMITIVETYPE_TRIANGLELIST;
    int primitiveCount = 0;
    // Bytes from one vertex to the next. Zero means the record has no vertex layout to step
    // through.
    int stride = 0;
    QelSDK::FVF fvf = QelSDK::FVF_XYZRHW_DIFFUSE;
    // Not owned. Comparing the address is fine at any time, but follow it only while the texture
    // still exists.
    QelSDK::ITextuerBuffer* texture = nullptr;  // stage 0 at the draw
    std::vector<std::uint8_t> vertices;         // copies of the vertex bytes
    // Held by value, so later matrix changes in the driver leave earlier records as they were.
    QelSDK::D3DXMATRIX world, view, projection;
    bool alphaBlend = false;
    bool lighting = false;
    QelSDK::TEXTUREOP colorOp = QelSDK::TEXTUREOP_DISABLE;
    QelSDK::TEXTUREARG colorArg2 = QelSDK::TEXTUREARG_CURRENT;

    // A zero stride gives 0 instead of a division by zero. Otherwise a leftover part is dropped:
    // 96 bytes with a stride of 32 make 3 vertices, and so do 100 bytes.
    int VertexCount() const { return stride ? static_cast<int>(vertices.size()) / stride : 0; }
    // The offset comes from the recorded stride and not from the size of V: with a stride of 32,
    // vertex 2 starts at byte 64. V must match the recorded layout and be no larger than the
    // stride, and i must lie from 0 to VertexCount() - 1, as nothing is checked here. The
    // reference points into this record's bytes, so it ends when they do.
    template <class V>
    const V& Vertex(int i) const {
        return *reinterpret_cast<const V*>(vertices.data() + static_cast<std::size_t>(i) * stride);
    }
};

// The driver under test code's control. Its public fields come in two groups: answers that a test
// sets beforehand, and states that it checks afterwards.
class RecordingDriver : public QelSDK::IVideoCardDriver {
public:
    RecordingDriver();
    ~RecordingDriver() override;

    // --- what the driver was told ---
    const std::vector<std::string>& Calls() const { return log_->calls; }
    // How many calls begin with `prefix` ("Flip(", "SetCullMode(0)").
    int Count(const std::string& prefix) const;
    // The calls that begin with one of the prefixes, in order.
    std::vector<std::string> Filter(const std::vector<std::string>& prefixes) const;
    // Empties the call list only. The recorded draws, the creation counters and the kept states
    // stay, so a test that wants a fresh start for draws clears that vector too.
    void ClearCalls() { log_->calls.clear(); }
    std::vector<RecordedDraw> draws;

    // --- refusals and answers ---
    // Refused formats and sizes, counters: shared with the objects made.
    RecordingLog& Log() { return *log_; }
    // The result fields start at zero, so a test changes only the one whose call it wants to fail.
    int initializeResult = 0;
    int resetResult = 0;  // answered by every ResetDevice while non-zero
    int beginSceneResult = 0;
    int endSceneResult = 0;
    int flipResult = 0;
    int copyResult = 0;
    int drawResult = 0;        // answered by DrawPrimitiveUP
    bool addSupported = true;  // IsTextureOpSupported(ADD)
    std::vector<QelSDK::DISPLAYMODE> displayModes;
    QelSDK::PIXELFORMAT backBufferFormat = QelSDK::PF_X8R8G8B8;
    // Three entries, so only the modes 0 to 2 can be marked here.
    bool unavailableModes[3] = {false, false, false};  // GetScreenModeFormat answers none

    // --- state for checks ---
    bool HasDevice() const { return static_cast<bool>(backBuffer_); }
    // The mode starts at -1, which lets a check tell a reset to mode 0 from no reset at all.
    // Refresh rate, vertex processing, vertical sync and multiple buffering have no field of their
    // own.
    int resetWidth = 0, resetHeight = 0, resetMode = -1;
    // Being const, this cannot use operator[] on the stage map, which would insert an entry for a
    // stage that was not set.
    QelSDK::ITextuerBuffer* StageTexture(int stage) const;
    QelSDK::FVF currentFVF = QelSDK::FVF_XYZRHW_DIFFUSE;
    bool alphaBlend = false, lighting = false, zWrite = false, specular = false, alphaTest = false;
    // With these starting factors the source replaces the target: a source of 200 over a target of
    // 50 gives 200 * 1 + 50 * 0 = 200.
    QelSDK::BLENDMODE srcBlend = QelSDK::BLENDMODE_ONE, destBlend = QelSDK::BLENDMODE_ZERO;
    QelSDK::CULLMODE cullMode = QelSDK::CULLMODE_CCW;
    // Less-or-equal lets a pixel at the same depth as the stored one pass, so a second draw at
    // equal depth still shows.
    QelSDK::CMPFUNC zFunc = QelSDK::CMPFUNC_LESSEQUAL;
    // These maps are keyed by texture stage. Reading a missing stage with operator[] adds a
    // value-initialised entry, which a check could mistake for a state that was set, so use find
    // or count to ask whether it was.
    std::map<int, QelSDK::TEXTUREOP> colorOp, alphaOp;
    std::map<int, QelSDK::TEXTUREARG> colorArg1, colorArg2, alphaArg1, alphaArg2;
    std::map<int, QelSDK::TEXTUREFILTER> minFilter, magFilter;
    std::map<int, QelSDK::TEXTUREADDRESS> addressU, addressV;
    // Neither this pointer nor the depth one keeps its surface alive, so a check may compare
    // addresses but must not follow one whose surface is gone.
    QelSDK::ISurfaceBuffer* renderTarget = nullptr;
    QelSDK::ISurfaceBuffer* depthSurface = nullptr;
    QelSDK::COLOR32 lastClearColor;

    // --- the interface ---
    int Initialize() override;
    void Finalize() override;
    // A non-zero resetResult is not used up by one call. A test of recovery has to set it back to
    // zero before the reset that should succeed.
    int ResetDevice(int width, int height, int screenMode, int refreshRate, int vertexProcessing,
                    bool verticalSync, bool multipleBuffering) override;
    int GetCapsReport(std::string& text) override;
    // The create methods return shared pointers, so the caller has its own share in the object,
    // unlike the raw pointers from the getters below.
    std::shared_ptr<QelSDK::ISurfaceBuffer> CreateSurface() override;
    std::shared_ptr<QelSDK::ITextuerBuffer> CreateTextuerBuffer() override;
    std::shared_ptr<QelSDK::IVertexBuffer> CreateVertexBuffer() override;
    std::shared_ptr<QelSDK::IIndexBuffer> CreateIndexBuffer() override;
    std::shared_ptr<QelSDK::IVertexShaderBuffer> CreateVertexShader() override;
    std::shared_ptr<QelSDK::IPixelShaderBuffer> CreatePixelShader() override;
    // The driver keeps ownership of the back buffer, so the pointer must not be deleted, nor used
    // after the driver has replaced or dropped that buffer. HasDevice() tells whether there is
    // one.
    QelSDK::IBackBuffer* GetBackBuffer() override;
    QelSDK::ISurfaceBuffer* GetDefaultDepthSurface() override;
    QelSDK::ISurfaceBuffer* GetRenderTarget() override;
    QelSDK::ISurfaceBuffer* GetDepthSurface() override;
    QelSDK::IFontSet* GetFontSet() override;
    const QelSDK::VIEWPORT* GetViewport() override;
    // Only a raw pointer can be kept for the stage, so the texture must outlive its time there or
    // be replaced first.
    int SetTextuer(int stage, QelSDK::ITextuerBuffer* texture) override;
    int SetStreamSource(int stream, QelSDK::IVertexBuffer* buffer) override;
    int SetIndices(QelSDK::IIndexBuffer* buffer, int unused) override;
    int SetVertexShader(QelSDK::IVertexShaderBuffer* shader) override;
    int SetVertexShaderConstant(int firstRegister, const float* data, int count) override;
    int SetPixelShader(QelSDK::IPixelShaderBuffer* shader) override;
    int SetPixelShaderConstant(int firstRegister, const float* data, int count) override;
    int SetRenderTarget(QelSDK::ISurfaceBuffer* surface) override;
    int SetDepthSurface(QelSDK::ISurfaceBuffer* surface) override;
    int SetMaterial(const QelSDK::POLYGONMATERIAL* material) override;
    int BeginScene() override;
    int EndScene() override;
    int Flip() override;
    int CopySurface(QelSDK::ISurfaceBuffer* destination, QelSDK::ISurfaceBuffer* source,
                    const QelSDK::POINT* destinationPoint, const QelSDK::RECT* sourceRect,
                    int unused) override;
    int ClearTarget(const QelSDK::COLOR32* color, const QelSDK::D3DRECT* rects, int count) override;
    int ClearDepth(float depth, const QelSDK::D3DRECT* rects, int count) override;
    int ClearStencil(int stencil, const QelSDK::D3DRECT* rects, int count) override;
    int SetFVF(QelSDK::FVF layout) override;
    int SetViewport(const QelSDK::VIEWPORT* viewport) override;
    // World matrices are kept per index, while view and projection have one matrix each.
    int SetWorldMatrix(int index, const QelSDK::D3DXMATRIX* matrix) override;
    int SetViewMatrix(const QelSDK::D3DXMATRIX* matrix) override;
    int SetProjectionMatrix(const QelSDK::D3DXMATRIX* matrix) override;
    QelSDK::D3DXMATRIX GetWorldMatrix(int index) override;
    QelSDK::D3DXMATRIX GetViewMatrix() override;
    QelSDK::D3DXMATRIX GetProjectionMatrix() override;
    // The multiply calls work on the matrix left by earlier calls, so order matters: setting a
    // scale of 2 and multiplying by a scale of 3 gives 6, whereas a set after the multiply
    // discards the product.
    int MultiplyWorldMatrix(int index, const QelSDK::D3DXMATRIX* matrix) override;
    int MultiplyViewMatrix(const QelSDK::D3DXMATRIX* matrix) override;
    int MultiplyProjectionMatrix(const QelSDK::D3DXMATRIX* matrix) override;
    int DrawPrimitive(QelSDK::PRIMITIVETYPE type, int startVertex, int primitiveCount) override;
    // No vertex count is passed, so it has to follow from the type and the primitive count. Two
    // triangles need 6 vertices as a list but 4 as a strip, and the caller's array must hold that
    // many.
    int DrawPrimitiveUP(const void* vertices, QelSDK::PRIMITIVETYPE type, int primitiveCount,
                        int stride) override;
    int DrawIndexedPrimitive(QelSDK::PRIMITIVETYPE type, int minIndex, int vertexCount,
                             int startIndex, int primitiveCount) override;
    // Here the vertex count is given outright, because indexed vertices can be shared and the
    // primitive count does not settle how many there are.
    int DrawIndexedPrimitiveUP(QelSDK::PRIMITIVETYPE type, int minIndex, int vertexCount,
                               const void* vertices, int stride, int primitiveCount,
                               const void* indices, int indexSize) override;
    int DrawTextuer2D(const QelSDK::D3DXVECTOR2& position, QelSDK::ITextuerBuffer* texture,
                      const QelSDK::RECT& source, const QelSDK::D3DXVECTOR2& origin,
                      const QelSDK::COLOR32* c0, const QelSDK::COLOR32* c1,
                      const QelSDK::COLOR32* c2, const QelSDK::COLOR32* c3) override;
    int DrawTextuer2DScale(const QelSDK::D3DXVECTOR2& position, QelSDK::ITextuerBuffer* texture,
                           const QelSDK::RECT& source, const QelSDK::D3DXVECTOR2& scale,
                           const QelSDK::D3DXVECTOR2& origin, const QelSDK::COLOR32* c0,
                           const QelSDK::COLOR32* c1, const QelSDK::COLOR32* c2,
                           const QelSDK::COLOR32* c3) override;
    int DrawTextuer2DRotate(const QelSDK::D3DXVECTOR2& position, QelSDK::ITextuerBuffer* texture,
                            const QelSDK::RECT& source, float angle,
                            const QelSDK::D3DXVECTOR3& axis, const QelSDK::D3DXVECTOR2& origin,
                            const QelSDK::COLOR32* c0, const QelSDK::COLOR32* c1,
                            const QelSDK::COLOR32* c2, const QelSDK::COLOR32* c3) override;
    int DrawTextuer2DRotateScale(const QelSDK::D3DXVECTOR2& position,
                                 QelSDK::ITextuerBuffer* texture, const QelSDK::RECT& source,
                                 const QelSDK::D3DXVECTOR2& scale, float angle,
                                 const QelSDK::D3DXVECTOR3& axis, const QelSDK::D3DXVECTOR2& origin,
                                 const QelSDK::COLOR32* c0, const QelSDK::COLOR32* c1,
                                 const QelSDK::COLOR32* c2, const QelSDK::COLOR32* c3) override;
    int DrawRect2D(const QelSDK::RECTF& rect, const QelSDK::D3DXVECTOR2& scale, float angle,
                   const QelSDK::D3DXVECTOR3& axis, const QelSDK::D3DXVECTOR2& origin,
                   const QelSDK::COLOR32* c0, const QelSDK::COLOR32* c1, const QelSDK::COLOR32* c2,
                   const QelSDK::COLOR32* c3) override;
    int SetAlphaBlendEnable(bool enable) override;
    int SetLightingEnable(bool enable) override;
    int SetSpecularEnable(bool enable) override;
    int SetVertexBlend(QelSDK::VERTEXBLEND blend) override;
    int SetFillMode(QelSDK::FILLMODE mode) override;
    int SetSrcBlend(QelSDK::BLENDMODE factor) override;
    int SetDestBlend(QelSDK::BLENDMODE factor) override;
    int SetBlendOp(QelSDK::BLENDOP op) override;
    int SetCullMode(QelSDK::CULLMODE mode) override;
    int SetAmbient(const QelSDK::COLOR32* color) override;
    int SetDiffuseMaterialSource(QelSDK::MATERIALSOURCE source) override;
    int SetSpecularMaterialSource(QelSDK::MATERIALSOURCE source) override;
    int SetAmbientMaterialSource(QelSDK::MATERIALSOURCE source) override;
    int SetEmissiveMaterialSource(QelSDK::MATERIALSOURCE source) override;
    int SetZWriteEnable(bool enable) override;
    int SetZFunc(QelSDK::CMPFUNC func) override;
    int SetAlphaTestEnable(bool enable) override;
    int SetAlphaRef(std::uint8_t reference) override;
    int SetAlphaFunc(QelSDK::CMPFUNC func) override;
    bool GetZWriteEnable() override;
    bool GetLightingEnable() override;
    bool GetAlphaBlendEnable() override;
    bool IsTextureOpSupported(QelSDK::TEXTUREOP op) override;
    int SetColorOp(int stage, QelSDK::TEXTUREOP op) override;
    int SetColorArg1(int stage, QelSDK::TEXTUREARG arg) override;
    int SetColorArg2(int stage, QelSDK::TEXTUREARG arg) override;
    QelSDK::TEXTUREOP GetColorOp(int stage) override;
    QelSDK::TEXTUREARG GetColorArg1(int stage) override;
    QelSDK::TEXTUREARG GetColorArg2(int stage) override;
    int SetAlphaOp(int stage, QelSDK::TEXTUREOP op) override;
    int SetAlphaArg1(int stage, QelSDK::TEXTUREARG arg) override;
    int SetAlphaArg2(int stage, QelSDK::TEXTUREARG arg) override;
    int SetMinFilter(int stage, QelSDK::TEXTUREFILTER filter) override;
    int SetMagFilter(int stage, QelSDK::TEXTUREFILTER filter) override;
    int SetAddressU(int stage, QelSDK::TEXTUREADDRESS address) override;
    int SetAddressV(int stage, QelSDK::TEXTUREADDRESS address) override;
    // Single lights have no state field in this class, so checks on them go through the logged
    // calls.
    int SetLightEnable(int light, bool enable) override;
    int SetLightType(int light, QelSDK::LIGHTTYPE type) override;
    int SetLightDiffuse(int light, const QelSDK::FLOATCOLOR* color) override;
    int SetLightSpecular(int light, const QelSDK::FLOATCOLOR* color) override;
    int SetLightPosition(int light, const QelSDK::D3DXVECTOR3* position) override;
    int SetLightDirection(int light, const QelSDK::D3DXVECTOR3* direction) override;
    int SetLightRange(int light, float range) override;
    QelSDK::PIXELFORMAT GetScreenModeFormat(int screenMode) override;
    // Returns a copy, so a caller may sort or trim its list without touching displayModes.
    std::vector<QelSDK::DISPLAYMODE> EnumDisplayModes() override;

private:
    // The vertices come without a byte count, so their size rests on the other arguments. A strip
    // of 2 triangles with a stride of 20 has 4 vertices, which is 80 bytes. A wrong stride or
    // count would read past the caller's array.
    void Record(const std::string& kind, const void* vertices, QelSDK::PRIMITIVETYPE type,
                int primitiveCount, int stride);

    // Calls(), ClearCalls() and Log() use this without a null check, so it must be set from
    // construction on.
    std::shared_ptr<RecordingLog> log_;
    std::shared_ptr<RecordingBackBuffer> backBuffer_;
    std::shared_ptr<RecordingSurface> defaultDepth_;
    // Held by value, so its address stays the same for the driver's whole life.
    RecordingFontSet fontSet_;
    QelSDK::VIEWPORT viewport_;
    // Plain pointers that do not keep the textures alive.
    std::map<int, QelSDK::ITextuerBuffer*> stageTextures_;
    std::map<int, QelSDK::D3DXMATRIX> world_;
    QelSDK::D3DXMATRIX view_, projection_;
    // Atomic so that objects created on two threads at once cannot draw the same number.
    std::atomic<int> nextId_{1};
};

}  // namespace qeltest
