// A typical adventure frame through the render device on the Direct3D 9
// driver (GL-backed, llvmpipe under the offscreen video driver): a 640 x 480
// background, two blended 400 x 480 stand pictures, a blended message
// window and 80 blended glyph quads, presented. Each iteration also draws
// the same frame with bare GL calls (immediate mode, one context of its
// own) and both end with glFinish. Counters:
//   ms_per_frame   the driver's frame;
//   vs_bare_gl     the driver's time over the bare GL frame's (1 is as fast).
#include <SDL.h>
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AdventureFrame.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

using namespace QelSDK;

namespace {

using bench::FramePlacements;
using bench::kPictures;
using bench::Picture;
using bench::Placement;

// The yardstick for the driver's frame: Open makes a hidden window, a context and one texture per
// picture, and Draw, which needs a successful Open, repeats the frame with them.
class BareFrame {
public:
    bool Open() {
        window_ = SDL_CreateWindow("bare", 0, 0, 640, 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (!window_) return false;
        // Draw relies on matrix stacks and glBegin, which a core profile does not offer.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return false;
        SDL_GL_MakeCurrent(window_, context_);
        // Presenting must not wait for the display, just as the device is created with
        // verticalSync off; a wait would swamp the drawing time.
        SDL_GL_SetSwapInterval(0);
        // Textures are stored in the order of kPictures, so Placement::picture indexes both
        // arrays.
        for (const Picture& p : kPictures) {
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(p.width) * p.height);
            // Same pattern as bench::FillTexture, so both sides draw equal pixels. Only the low
            // four bits, in blue, change: at x = 5, y = 3 the XOR gives 6, turning 0xFFFFFFFF into
            // 0xFFFFFFF9.
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    pixels[static_cast<std::size_t>(y) * p.width + x] =
                        p.color ^ static_cast<std::uint32_t>((x ^ y) & 0x0F);
            GLuint name;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            // The default minifying filter expects mipmaps; with only level 0 uploaded, the
            // texture would be incomplete without this.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // On a little-endian machine 0xFF406080 lies in memory as 80 60 40 FF, which is the
            // blue, green, red, alpha order GL_BGRA reads.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_BGRA,
                         GL_UNSIGNED_BYTE, pixels.data());
            textures_.push_back(name);
        }
        return true;
    }
    // Also runs after a failed Open, hence the null checks. The textures are not deleted one by
    // one; they go with their context.
    ~BareFrame() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
    }
    void Draw(const std::vector<Placement>& frame) {
        // The device's context is current after its own frame, so this one has to be selected
        // before any GL call.
        SDL_GL_MakeCurrent(window_, context_);
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom is 480 and top is 0, so y grows downwards and one unit is one pixel, matching the
        // placements.
        glOrtho(0, 640, 480, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Texel and vertex colour are multiplied, so the picture's alpha scales the texel's: the
        // message window has 128/255 times 200/255, about 0.39.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        for (const Placement& p : frame) {
            const Picture& pic = kPictures[p.picture];
            glBindTexture(GL_TEXTURE_2D, textures_[static_cast<std::size_t>(p.picture)]);
            const float w = static_cast<float>(p.source.right - p.source.left);
            const float h = static_cast<float>(p.source.bottom - p.source.top);
            // Source pixels become fractions of the texture: glyph 5 spans 120 to 144 of 480, so u
            // runs from 0.25 to 0.3.
            const float u0 = static_cast<float>(p.source.left) / pic.width,
                        u1 = static_cast<float>(p.source.right) / pic.width;
            const float v0 = static_cast<float>(p.source.top) / pic.height,
                        v1 = static_cast<float>(p.source.bottom) / pic.height;
            glColor4ub(255, 255, 255, pic.alpha);
            glBegin(GL_TRIANGLE_STRIP);
            glTexCoord2f(u0, v0), glVertex2f(p.x, p.y);
            glTexCoord2f(u1, v0), glVertex2f(p.x + w, p.y);
            glTexCoord2f(u0, v1), glVertex2f(p.x, p.y + h);
            glTexCoord2f(u1, v1), glVertex2f(p.x + w, p.y + h);
            glEnd();
        }
        SDL_GL_SwapWindow(window_);
        // Waits for the queued drawing to end, so its cost counts here and does not leak into the
        // driver's next measurement.
        glFinish();
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::vector<GLuint> textures_;
};

void BM_AdventureFrame(benchmark::State& state) {
    // The last argument 0 keeps a video driver already chosen in the environment. This has to
    // precede the first window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::WNDCLASSEX wc;
    wc.procedure = &platform::DefWindowProc;
    wc.className = "BenchD3D9Frame";
    platform::RegisterClassEx(wc);
    platform::WindowHandle hwnd = platform::CreateWindowEx(
        wc.className, "bench", platform::WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr);
    auto driver = std::make_shared<CVideoCardDriverD3D9>(hwnd);
    auto device = std::make_unique<CRenderDevice>();
    RENDERDEVICEPARAM param;
    param.screenMode = kScreenModeWindow;
    param.verticalSync = false;
    if (!hwnd || device->Create(driver, &param) != 0) {
        state.SkipWithError("no Direct3D 9 device (no GL)");
        return;
    }
    std::vector<std::unique_ptr<CTextuerTemporary>> textures;
    for (const Picture& p : kPictures) {
        textures.push_back(std::make_unique<CTextuerTemporary>());
        textures.back()->Create(p.width, p.height, PF_A8R8G8B8);
        bench::FillTexture(*textures.back(), p.color);
    }
    BareFrame bare;
    if (!bare.Open()) {
        state.SkipWithError("no bare GL context");
        return;
    }
    const std::vector<Placement> frame = FramePlacements();
    const COLOR32 black(0, 0, 0, 0);
    double ours = 0, reference = 0;
    // Both frames are drawn in every iteration, so changes in machine load touch both sums alike.
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        device->RenderBegin();
        driver->ClearTarget(&black, nullptr, 0);
        driver->ClearDepth(1.0f, nullptr, 0);
        device->SetBlendMode(0);
        for (const Placement& p : frame)
            device->DrawTexture({p.x, p.y}, *textures[static_cast<std::size_t>(p.picture)],
                                p.source, {0, 0}, kPictures[p.picture].alpha);
        device->Flip();
        glFinish();  // the device's context is current after its present
        auto middle = std::chrono::steady_clock::now();
        bare.Draw(frame);
        auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        // Only the driver's part is reported as the iteration's time; the bare frame is left out.
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["ms_per_frame"] = ours * 1000.0 / static_cast<double>(state.iterations());
    // A ratio of totals: 30 ms against 20 ms gives 1.5, meaning the driver took half as long
    // again.
    state.counters["vs_bare_gl"] = reference > 0 ? ours / reference : 0;
    // Released in reverse order of creation, since the device was given the driver and the driver
    // the window.
    textures.clear();
    device.reset();
    driver.reset();
    platform::DestroyWindow(hwnd);
}
BENCHMARK(BM_AdventureFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
