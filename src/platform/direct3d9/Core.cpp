/*
 * Binds the GL entry points, maps Direct3D pixel formats to GL ones with their memory sizes, and
 * keeps the GL context usable from its one thread. GL work starts with Current(), which makes the
 * context current and then empties the queues that DeleteTexture and DeleteRenderbuffer fill when
 * GL can't be called. Shutdown ends this: once alive is false, Current() refuses and deletes do
 * nothing. None of these methods locks, so the queues rely on the caller holding the mutex.
 */
#include <SDL.h>

#include <algorithm>

#include "platform/direct3d9/D3D9Objects.h"
#include "platform/window/WindowSystem.h"

namespace platform::d3d9 {

// Goes on after a missing function, so every pointer is assigned even when the answer is false.
// SDL looks the names up for a context, so one must exist first.
bool GlApi::Load() {
    bool complete = true;
#define QEL_GL_LOAD(name)                                                       \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name)); \
    complete = complete && name != nullptr;
    QEL_GL_FUNCTIONS(QEL_GL_LOAD)
#undef QEL_GL_LOAD
    return complete;
}

namespace {

// Pixels are stored as Direct3D stores them: little-endian words, so an
// A8R8G8B8 pixel is the bytes B, G, R, A (GL_BGRA with bytes).
const FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, 0, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE},
    {D3DFMT_X8R8G8B8, 4, 0, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE},
    {D3DFMT_A4R4G4B4, 2, 0, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {D3DFMT_R5G6B5, 2, 0, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {D3DFMT_X1R5G5B5, 2, 0, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {D3DFMT_A1R5G5B5, 2, 0, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {D3DFMT_DXT1, 0, 8, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0},
    {D3DFMT_DXT3, 0, 16, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0},
    {D3DFMT_DXT5, 0, 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0},
};

const FormatInfo* Find(D3DFORMAT format) {
    for (const FormatInfo& f : kFormats)
        if (f.format == format) return &f;
    return nullptr;
}

}  // namespace

const FormatInfo* TextureFormat(D3DFORMAT format, bool s3tc) {
    const FormatInfo* f = Find(format);
    if (f && f->blockBytes && !s3tc) return nullptr;
    return f;
}

// Block-compressed formats are refused because they can't be drawn into.
const FormatInfo* TargetFormat(D3DFORMAT format) {
    const FormatInfo* f = Find(format);
    return f && !f->blockBytes ? f : nullptr;
}

bool IsDepthFormat(D3DFORMAT format) {
    return format == D3DFMT_D16 || format == D3DFMT_D24X8 || format == D3DFMT_D24S8;
}

// A started block counts whole: a DXT1 row 5 pixels wide takes (5 + 3) / 4 = 2 blocks, 16 bytes.
// Uncompressed rows have no padding, so 3 pixels of R5G6B5 take 6 bytes, not a multiple of 4.
int PitchOf(const FormatInfo& info, UINT width) {
    if (info.blockBytes)
        return static_cast<int>(std::max<UINT>(1, (width + 3) / 4)) * info.blockBytes;
    return static_cast<int>(width) * info.bytesPerPixel;
}

// Compressed rows are rows of blocks: a 5 x 5 DXT5 level has 2 rows of 32 bytes, 64 in all.
std::size_t LevelBytes(const FormatInfo& info, UINT width, UINT height) {
    std::size_t rows = info.blockBytes ? std::max<UINT>(1, (height + 3) / 4) : height;
    return rows * static_cast<std::size_t>(PitchOf(info, width));
}

bool Core::Current() {
    if (!alive || std::this_thread::get_id() != glThread) return false;
    if (SDL_GL_GetCurrentContext() != context) {
        // The context belongs to the device window; another context may
        // have been made current meanwhile.
        SDL_Window* window = detail::SdlWindowOf(hwnd);
        if (!window || SDL_GL_MakeCurrent(window, context) != 0) return false;
    }
    // Names queued from elsewhere can be deleted only now that the context is current.
    FlushDeletes();
    return true;
}

void Core::DeleteTexture(GLuint name) {
    if (!name || !alive) return;
    if (std::this_thread::get_id() == glThread && SDL_GL_GetCurrentContext() == context)
        gl.DeleteTextures(1, &name);
    else
        deadTextures_.push_back(name);
}

void Core::DeleteRenderbuffer(GLuint name) {
    if (!name || !alive) return;
    if (std::this_thread::get_id() == glThread && SDL_GL_GetCurrentContext() == context)
        gl.DeleteRenderbuffers(1, &name);
    else
        deadRenderbuffers_.push_back(name);
}

void Core::FlushDeletes() {
    if (!deadTextures_.empty())
        gl.DeleteTextures(static_cast<GLsizei>(deadTextures_.size()), deadTextures_.data());
    if (!deadRenderbuffers_.empty())
        gl.DeleteRenderbuffers(static_cast<GLsizei>(deadRenderbuffers_.size()),
                               deadRenderbuffers_.data());
    deadTextures_.clear();
    deadRenderbuffers_.clear();
}

void Core::Shutdown() {
    if (!alive) return;
    // Must run while alive is still true, or Current() would refuse; it also flushes the queued
    // deletes.
    if (Current()) {
        GLuint fbos[] = {targetFbo, readFbo, drawFbo};
        gl.DeleteFramebuffers(3, fbos);
        gl.DeleteTextures(1, &whiteTexture);
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(context);
    }
    // A context can only be deleted on its own thread; elsewhere it is
    // left to the process's end.
    context = nullptr;
    // Set even when the context couldn't be deleted, so objects released later return early.
    alive = false;
    deadTextures_.clear();
    deadRenderbuffers_.clear();
}

}  // namespace platform::d3d9
