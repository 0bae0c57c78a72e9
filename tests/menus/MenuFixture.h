#pragma once
// The real application over the recording driver, the dummy audio device
// and an offscreen window, in a scratch game folder holding the system
// sounds and the menu pictures. Input goes in as window-system events and
// takes the whole way through the message pump; a frame is one pump and
// one loop pass. A stand-in story scene (scene 1) can ask for interrupts.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CApp.h"
#include "QelSDK/FrameWork/Windows/QelInitializeWindows.h"
#include "QelSDK/Graphic/ImageFile/QelImageFilePNG.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelTestSupport.h"
#include "QelSDK/Graphic/QelFVF.h"
#include "RecordingVideoCardDriver.h"
#include "SoundFixtures.h"
#include "platform/system/Module.h"
#include "platform/window/InputReplay.h"
#include "scene/adv/CSceneAdvInput.h"

namespace menutest {

// The story's stand-in: draws nothing, asks for one interrupt when told,
// and notes its resumes.
class StoryScene : public CSceneBase {
public:
    void Start(const std::shared_ptr<CSceneInput>&) override {}
    void End(std::shared_ptr<CSceneOutput>&) override {}
    void Update() override { ++updates; }
    void Draw(QelSDK::CRenderDevice&) override {}
    bool IsInterruptRequest() override { return request != nullptr; }
    void GetInterruptRequest(std::shared_ptr<CSceneOutput>& out) override {
        out = request;
        request.reset();
    }
    void ResumeFromInterrupt() override { ++resumes; }
    void Ask(int sceneNo) {
        auto r = std::make_shared<CSceneAdvOutput_Interrupt>();
        r->sceneNo = sceneNo;
        request = r;
    }
    std::shared_ptr<CSceneOutput> request;
    int updates = 0;
    int resumes = 0;
};

// A blank scene for the numbers a test does not exercise.
class BlankScene : public CSceneBase {
public:
    explicit BlankScene(int number) : number(number) {}
    void Start(const std::shared_ptr<CSceneInput>& in) override { input = in; }
    void End(std::shared_ptr<CSceneOutput>&) override {}
    void Update() override {}
    void Draw(QelSDK::CRenderDevice&) override {}
    int number;
    std::shared_ptr<CSceneInput> input;
};

// A picture of the size with every pixel opaque grey, as PNG.
// The path is relative to the game folder, which is the current directory.
inline void WritePicture(const std::string& path, int width, int height) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QelSDK::CImageFilePNG png;
    ASSERT_EQ(png.Create(width, height, QelSDK::PF_A8R8G8B8), 0);
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
    ASSERT_EQ(png.Lock(info), 0);
    for (int y = 0; y < height; ++y) {
        auto* line = static_cast<std::uint8_t*>(info->GetLine(static_cast<std::uint32_t>(y)));
        for (int x = 0; x < width * 4; ++x) line[x] = 128;
    }
    png.Unlock();
    ASSERT_EQ(png.Save(path), 0);
}

// A tone of two seconds at 22050 Hz: it still plays when a test looks.
inline void WriteSound(const std::filesystem::path& path, int frames = 44100) {
    std::filesystem::create_directories(path.parent_path());
    const std::string bytes =
        qeltest::MakeWave(22050, 1, qeltest::SineTone(22050, 1, frames, 440.0));
    FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

class MenuApp : public ::testing::Test {
protected:
    // Writes the game folder's files, then starts the application; the
    // story's stand-in is the main scene when `story` is set.
    void Start(bool story = false) {
        static QelSDK::CInitializeWindows framework(platform::GetModuleHandle(nullptr), nullptr,
                                                    "", platform::SW_SHOWDEFAULT);
        static const int started = framework.Initialize("QelMenuTest");
        ASSERT_EQ(started, 0);
        std::filesystem::current_path(dir.Path());
        WriteFiles();
        driver = std::make_shared<qeltest::RecordingDriver>();
        CApp::Hooks hooks;
        hooks.makeVideoDriver = [this](platform::WindowHandle, bool, bool) { return driver; };
        hooks.startupDialog = [](STARTUPSETTINGS& s) {
            s.screenMode = 2;
            return 0;
        };
        hooks.sleep = [this](unsigned ms) { now += ms; };
        hooks.clock = [this] { return now; };
        app = std::make_unique<CApp>(hooks);
        CSceneAdmin& admin = app->GetSceneAdmin();
        admin.SetMaker(SceneNo::Adv, [this] {
            storyScene = std::make_shared<StoryScene>();
            return storyScene;
        });
        for (int n : {SceneNo::Config, SceneNo::Logo, SceneNo::Memory})
            admin.SetMaker(n, [this, n] {
                auto s = std::make_shared<BlankScene>(n);
                blanks.push_back(s);
                return s;
            });
        ASSERT_EQ(app->StartUp(), 0);
        // The pointer rests in a corner, away from every button.
        Move(2, 2);
        Frame();
        if (story) {
            admin.ChangeScene(SceneNo::Adv, std::make_shared<CSceneAdvInput>(), 0);
            Frames(2);
            // The story hides the cursor.
            app->GetMouse().SetCursor(-1);
        }
    }
    virtual void WriteFiles() {
        for (const char* s : {"se/system/sys00.wav", "se/system/sys01.wav", "se/system/sys02.wav",
                              "se/system/se0102100.wav"})
            WriteSound(dir.Path() / s);
        WritePicture("system/GameEnd/parts01.png", 512, 512);
    }
    void TearDown() override {
        if (app) app->Shutdown();
        app.reset();
    }
    // One pump and one pass; false once the quit message came.
    bool Frame() {
        if (!app->DoEvents(false)) {
            quitSeen = true;
            return false;
        }
        app->RunFrame();
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    platform::WindowHandle Hwnd() { return app->GetWindow().GetHandle(); }
    // A press in one frame and the release in the next, as a user clicks;
    // the release's frame runs here, the press's is the caller's next.
    void Click(int x, int y, int button = 1) {
        ASSERT_TRUE(platform::ReplayButton(Hwnd(), button, true, x, y));
        Frame();
        ASSERT_TRUE(platform::ReplayButton(Hwnd(), button, false, x, y));
    }
    void RightClick(int x, int y) { Click(x, y, 3); }
    void Move(int x, int y) { ASSERT_TRUE(platform::ReplayMouseMove(Hwnd(), x, y)); }
    // As Click: the press's frame runs here, the release comes next frame.
    void Key(unsigned vk) {
        ASSERT_TRUE(platform::ReplayKeyState(Hwnd(), vk, true));
        Frame();
        ASSERT_TRUE(platform::ReplayKeyState(Hwnd(), vk, false));
    }
    void Close() { ASSERT_TRUE(platform::ReplayClose(Hwnd())); }
    bool Playing(unsigned slot) { return app->GetSEPlayer().IsPlay(slot); }
    void StopSounds() {
        for (unsigned s = 0; s <= 4; ++s) app->GetSEPlayer().Stop(s);
    }
    CSceneAdmin& Admin() { return app->GetSceneAdmin(); }
    // The untextured rectangles of the last frame drawn with the colour.
    int RectsOfColour(std::uint32_t argb) const {
        int n = 0;
        for (const auto& d : driver->draws)
            if (d.kind == "DrawRect2D" && d.VertexCount() > 0 &&
                d.Vertex<QelSDK::VERTEX_XYZRHW_DIFFUSE>(0).color == argb)
                ++n;
        return n;
    }
    // Draws of the last frames: clears the record.
    void ClearDraws() {
        driver->draws.clear();
        driver->ClearCalls();
    }

    qeltest::ScratchDir dir;
    std::shared_ptr<qeltest::RecordingDriver> driver;
    std::unique_ptr<CApp> app;
    std::shared_ptr<StoryScene> storyScene;
    std::vector<std::shared_ptr<BlankScene>> blanks;
    std::uint32_t now = 1000;
    bool quitSeen = false;
};

}  // namespace menutest
