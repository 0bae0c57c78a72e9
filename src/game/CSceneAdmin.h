#pragma once
// The scene manager: the main scene, an interrupt scene opened over the
// story (configuration, save, load, stamp card, game-end and back-to-title
// confirmations) and a top scene (the game-end confirmation opened by
// closing the window). It changes scenes with a fade of the last frame,
// turns the story's interrupt requests into interrupt scenes, decides the
// next scene when the main scene finishes, and writes the save thumbnail
// and resume data of the main scene.
//
// Scenes are made by number through a table of makers; a number without a
// maker makes nothing (logged once per number), and the layer it was asked
// for stays empty. Every use of a layer checks that it holds a scene.
//
//   admin.SetMaker(SceneNo::Logo, [] { return std::make_shared<CSceneLogo>(); });
//   admin.SetServices({&device, &routine, &limiter, load, quickLoad, quit});
//   admin.Init(&app);                    // the logo scene, no fade
//   each frame: admin.Update(); ... admin.Draw(device);
//
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "CSceneBase.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"
#include "scene/SceneRecords.h"

class CApp;
class CGameRoutine;
namespace QelSDK {
class CFrameRateLimiter;
}

class CSceneAdmin {
public:
    // What the manager uses of the application (CApp fills it in; a null
    // pointer or an empty function is not used).
    struct Services {
        QelSDK::CRenderDevice* device = nullptr;
        CGameRoutine* routine = nullptr;
        QelSDK::CFrameRateLimiter* limiter = nullptr;
        std::function<int(int slot)> load;  // CApp::Load
        std::function<int()> quickLoad;     // CApp::QuickLoad
        std::function<void()> quit;         // CApplicationWindows::Quit
    };

    using SceneMaker = std::function<std::shared_ptr<CSceneBase>()>;
    enum Layer { kInterruptLayer = 0, kMainLayer = 1, kTopLayer = 2 };
    enum Mode { kFading = 0, kMain = 1, kInterrupt = 2, kTop = 3 };
    static constexpr int kFadeFrames = 36;
    static constexpr int kThumbWidth = 84;
    static constexpr int kThumbHeight = 63;

    CSceneAdmin() = default;
    CSceneAdmin(const CSceneAdmin&) = delete;
    CSceneAdmin& operator=(const CSceneAdmin&) = delete;

    void SetServices(const Services& services) { services_ = services; }

    // The maker of a scene number (an empty function removes it).
    void SetMaker(int sceneNo, SceneMaker maker);
    // Whether a scene of that number can be made (it has a maker).
    bool HasMaker(int sceneNo) const { return makers_.count(sceneNo) != 0; }

    // Remembers the application and starts the logo scene without a fade.
    void Init(CApp* app);
    void Update();
    void Draw(QelSDK::CRenderDevice& device);

    // Makes the number's scene on the layer in place of the old one, gives
    // it the application and starts it. Numbers without a maker make
    // nothing and leave the layer empty.
    void CreateScene(int layer, int sceneNo, const std::shared_ptr<CSceneInput>& input);
    // A new main scene; with fade frames, the last frame fades out over it.
    void ChangeScene(int sceneNo, const std::shared_ptr<CSceneInput>& input, int fadeFrames);
    // Opens the scene the story asked for (a CSceneAdvOutput_Interrupt).
    // True when an interrupt scene was opened.
    bool OpenInterrupt(const std::shared_ptr<CSceneOutput>& request);
    // The game-end confirmation on top, unless one is open already.
    void OpenGameEnd();
    // The story for a loaded slot: from its resume data, or at the saved
    // scenario's beginning.
    void StartAdv(int slot, bool resume);
    // The save thumbnail and resume data of the main scene: 0 written; 1
    // without a main scene (nothing written) or when a file failed.
    int WriteThumbAndResume(int slot);
    // Ends the finished main scene and changes to the one that follows.
    void NextScene();

    int GetMode() const { return mode_; }
    int GetCurrent() const { return current_; }
    int GetPrevious() const { return previous_; }
    int GetInterruptKind() const { return interruptKind_; }
    int GetMemoryPage() const { return memoryPage_; }
    void SetMemoryPage(int page) { memoryPage_ = page; }
    const std::shared_ptr<CSceneBase>& GetMainScene() const { return main_; }
    const std::shared_ptr<CSceneBase>& GetInterruptScene() const { return interrupt_; }
    const std::shared_ptr<CSceneBase>& GetTopScene() const { return top_; }
    const QelSDK::CLinearValue<unsigned char>& GetFadeAlpha() const { return fadeAlpha_; }
    bool HasFadeTexture() const { return fadeTexture_.IsCreated(); }

private:
    std::shared_ptr<CSceneBase>& LayerScene(int layer);
    void UpdateInterrupt();
    void UpdateTop();
    void DrawFade(QelSDK::CRenderDevice& device);
    // The next scene after a story scene, by the routine.
    void ByRoutine(const std::shared_ptr<CSceneOutput>& output, int& next,
                   std::shared_ptr<CSceneInput>& input);

    std::shared_ptr<CSceneBase> interrupt_;
    std::shared_ptr<CSceneBase> main_;
    std::shared_ptr<CSceneBase> top_;
    CApp* app_ = nullptr;
    Services services_;
    int current_ = 0;
    int previous_ = 0;
    int interruptKind_ = SceneNo::NoInterrupt;
    int mode_ = kMain;
    QelSDK::CTextuerTemporary fadeTexture_;
    QelSDK::CLinearValue<unsigned char> fadeAlpha_;
    int memoryPage_ = 0;

    std::map<int, SceneMaker> makers_;
    std::set<int> reportedMissing_;
};
