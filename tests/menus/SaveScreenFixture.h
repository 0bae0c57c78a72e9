/*
 * Takes a running story into the save, load or save-prompt screen and works it with input events.
 * StartStory has to come first, because it creates the story that Ask hands its interrupt request
 * to. OpenSave and OpenLoad then keep the interrupt scene that came up, and S and L reach its
 * implementation through that pointer. The click helpers turn an index into window coordinates and
 * run the frames a click needs. The story's shade goes into both its resume data and its
 * thumbnail, and Shade reads it back from a shown picture, so a test can tell which story state a
 * slot holds.
 */
#pragma once
// The save, load and save-prompt screens over the real application: a
// story stand-in with resume data and a thumbnail of one grey shade, the
// screens' pictures in the scratch game folder, and clicks on the screens'
// controls by id.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelTextuerBuffer.h"
#include "platform/window/WindowSystem.h"
#include "scene/Load/CSceneLoad.h"
#include "scene/Load/CSceneLoadImpl.h"
#include "scene/Save/CSceneSave.h"
#include "scene/Save/CSceneSaveImpl.h"
#include "scene/Save/ThumbnailListener.h"

namespace savetest {

namespace fs = std::filesystem;

// The story's stand-in with what a save takes from it.
class ThumbStory : public menutest::StoryScene {
public:
    void Start(const std::shared_ptr<CSceneInput>& in) override {
        // Any other input type makes the cast give null, so input is set only when the story was
        // started with a CSceneAdvInput.
        input = std::dynamic_pointer_cast<CSceneAdvInput>(in);
    }
    int GetResumeData(std::vector<std::uint8_t>& bytes) override {
        bytes = {'R', 'E', 'S', shade};
        return 0;
    }
    int DrawThumbnail(QelSDK::ISurfaceBuffer& surface) override {
        std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
        if (surface.Lock(info) != 0 || !info) return 1;
        for (int y = 0; y < surface.GetHeight(); ++y) {
            auto* line = static_cast<std::uint8_t*>(info->GetLine(static_cast<std::uint32_t>(y)));
            // Three bytes per pixel: a width of 10 sets 30 bytes. The same value in all three
            // channels gives grey.
            for (int x = 0; x < surface.GetWidth() * 3; ++x) line[x] = shade;
        }
        surface.Unlock();
        return 0;
    }
    std::shared_ptr<CSceneAdvInput> input;
    // Read at the time of each call, so a change affects only resume data and thumbnails taken
    // afterwards.
    std::uint8_t shade = 40;
};

inline constexpr int kThumbX[5] = {53, 141, 228, 315, 402};
inline constexpr int kThumbY[4] = {83, 150, 216, 282};
inline constexpr int kButtonX[4] = {30, 176, 326, 471};

class SaveScreens : public menutest::MenuApp {
protected:
    void WriteFiles() override {
        MenuApp::WriteFiles();
        for (const char* p : {"system/save/parts01.png", "system/Load/parts01.png"})
            menutest::WritePicture(p, 512, 512);
        for (const char* p : {"system/save/parts02.png", "system/Load/parts02.png"})
            menutest::WritePicture(p, 512, 480);
        menutest::WritePicture("system/ScenarioThumb.png", 256, 256);
        menutest::WritePicture("system/SaveCheck/parts01.png", 512, 128);
        menutest::WritePicture("system/system_bg.bmp", 640, 480);
        menutest::WritePicture("system/tittle/bg.bmp", 640, 480);
    }
    // The application with the story stand-in as its main scene.
    void StartStory() {
        Start(false);
        // The maker replaces story whenever the scene manager builds the scene again, so tests
        // talk to the current object, and stories tells how often it was built.
        Admin().SetMaker(SceneNo::Adv, [this] {
            story = std::make_shared<ThumbStory>();
            ++stories;
            return story;
        });
        Admin().ChangeScene(SceneNo::Adv, std::make_shared<CSceneAdvInput>(16), 0);
        Frames(2);
        app->GetMouse().SetCursor(-1);
    }
    void Ask(int sceneNo, const std::string& comment = "") {
        auto r = std::make_shared<CSceneAdvOutput_Interrupt>();
        r->sceneNo = sceneNo;
        r->text = comment;
        story->request = r;
        Frames(2);
    }
    void OpenSave(const std::string& comment = "") {
        Ask(SceneNo::Save, comment);
        // The cast gives null both when no interrupt scene came up and when it is another screen.
        // The assertion leaves only this helper, so the calling test runs on after a failure.
        save = std::dynamic_pointer_cast<CSceneSave>(Admin().GetInterruptScene());
        ASSERT_NE(save, nullptr);
    }
    void OpenLoad() {
        Ask(SceneNo::Load);
        load = std::dynamic_pointer_cast<CSceneLoad>(Admin().GetInterruptScene());
        ASSERT_NE(load, nullptr);
    }
    CSceneSaveImpl& S() { return *save->GetImpl(); }
    CSceneLoadImpl& L() { return *load->GetImpl(); }

    // A whole click: the press's frame and the release's.
    void ClickAt(int x, int y) {
        Click(x, y);
        Frame();
    }
    void ClickThumb(int index) {
        // Index 20 lies outside the grid of 20 and has a position of its own. The others are
        // numbered row by row: 7 is column 2, row 1, and is clicked at 268, 180.
        if (index == 20) return ClickAt(499 + 40, 277 + 30);
        ClickAt(kThumbX[index % 5] + 40, kThumbY[index / 5] + 30);
    }
    void ClickPage(int page) { ClickAt(70 + 36 * page + 20, 46 + 20); }
    // The id is an index from 0 to 3 into kButtonX; 1 is clicked at 246, 442.
    void ClickButton(int id) { ClickAt(kButtonX[id] + 70, 422 + 20); }
    void ClickYes() { ClickAt(245 + 40, 230 + 20); }
    void ClickNo() { ClickAt(345 + 40, 230 + 20); }
    void PressKey(unsigned vk) {
        Key(vk);
        Frame();
    }
    // Text typed into the window, as the IME commits it.
    void Type(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(platform::detail::SdlWindowOf(Hwnd()));
        // Text longer than the event's fixed buffer is cut off here, so a long string needs
        // several calls.
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        // SDL_PushEvent returns 0 for a filtered event and a negative value on an error; only 1
        // means it was queued.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        Frame();
    }

    CSaveFileIndex& Index() { return app->GetSaveFileIndex(); }
    static std::uintmax_t Size(const char* path) {
        std::error_code ec;
        auto n = fs::file_size(path, ec);
        // A missing file counts as size 0, the same as an empty one.
        return ec ? 0 : n;
    }
    static std::string Read(const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The first byte of the thumbnail's picture as uploaded; -1 without one.
    static int Shade(const ThumbnailListener& thumb) {
        const auto& buffer = thumb.GetPicture().GetTextuerBuffer();
        if (!buffer) return -1;
        auto surface = buffer->GetSurface(0);
        std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
        if (!surface || surface->Lock(info) != 0 || !info) return -1;
        // DrawThumbnail fills the picture with one value, so a single byte stands for all of it.
        // It is copied before Unlock, while the line pointer may still be used.
        const int value = static_cast<const std::uint8_t*>(info->GetLine(0))[0];
        surface->Unlock();
        return value;
    }

    std::shared_ptr<ThumbStory> story;
    int stories = 0;
    // Shared ownership keeps the scene object alive after the scene manager lets go of it, so a
    // test can still question a closed screen.
    std::shared_ptr<CSceneSave> save;
    std::shared_ptr<CSceneLoad> load;
};

}  // namespace savetest
