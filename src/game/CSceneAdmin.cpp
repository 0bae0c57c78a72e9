/*
 * Runs the game's scenes on three layers, main, interrupt and top, where mode_ decides whether an
 * Update advances one of them or the fade. The main scene runs until it finishes or asks for an
 * interrupt, which OpenInterrupt then builds above it. When that interrupt ends, UpdateInterrupt
 * either resumes the main scene or ends and replaces it. The top layer holds the game-end
 * confirmation and pauses everything below. Draw paints the main scene first in every mode, so
 * paused scenes stay visible. Scenes come from registered makers, so a number needs its SetMaker
 * call before it can be created.
 */
#include "CSceneAdmin.h"

#include <cstdio>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"
#include "QelSDK/Graphic/QelBackBuffer.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "GameRoutine/CGameRoutine.h"
#include "scene/adv/CSceneAdvInput.h"

using QelSDK::AssertReport;

namespace {
constexpr int kGameWidth = 640;
constexpr int kGameHeight = 480;

// The format must take exactly one int.
std::string SlotFile(const char* format, int slot) {
    char name[64];
    std::snprintf(name, sizeof name, format, slot);
    return name;
}
}  // namespace

// An empty maker unregisters the number, and CreateScene then treats it as one that cannot be
// made.
void CSceneAdmin::SetMaker(int sceneNo, SceneMaker maker) {
    if (maker)
        makers_[sceneNo] = std::move(maker);
    else
        makers_.erase(sceneNo);
}

// Returns a reference so that CreateScene can replace the stored pointer through it. Any number
// other than the two upper layers means the main one.
std::shared_ptr<CSceneBase>& CSceneAdmin::LayerScene(int layer) {
    if (layer == kInterruptLayer) return interrupt_;
    if (layer == kTopLayer) return top_;
    return main_;
}

void CSceneAdmin::Init(CApp* app) {
    app_ = app;
    previous_ = current_;
    CreateScene(kMainLayer, SceneNo::Logo, nullptr);
    current_ = SceneNo::Logo;
    memoryPage_ = 0;
    mode_ = kMain;
}

void CSceneAdmin::CreateScene(int layer, int sceneNo, const std::shared_ptr<CSceneInput>& input) {
    std::shared_ptr<CSceneBase>& slot = LayerScene(layer);
    // Emptied first, so a failed creation leaves the layer empty instead of keeping the old scene.
    // OpenInterrupt and OpenGameEnd rely on this to detect failure.
    slot.reset();
    auto maker = makers_.find(sceneNo);
    std::shared_ptr<CSceneBase> scene;
    if (maker != makers_.end()) scene = maker->second();
    if (!scene) {
        // Numbers 6 and outside 1 to 14, and scenes not built: nothing.
        if (reportedMissing_.insert(sceneNo).second)
            QelSDK::LogMessage(QEL_HERE, 0, SJIS("シーン %d は作成できません"), sceneNo);
        return;
    }
    // Stored before Start runs, so the layer already holds the scene by then. The local pointer
    // keeps it alive until Start returns, even if the layer is replaced meanwhile.
    slot = scene;
    scene->SetApp(app_);
    scene->Start(input);
}

void CSceneAdmin::ChangeScene(int sceneNo, const std::shared_ptr<CSceneInput>& input,
                              int fadeFrames) {
    if (fadeFrames != 0) {
        // The last frame presented, to fade out over the new scene.
        fadeTexture_.Release();
        QelSDK::IVideoCardDriver* driver =
            services_.device ? services_.device->GetDriver().get() : nullptr;
        QelSDK::IBackBuffer* back = driver ? driver->GetBackBuffer() : nullptr;
        std::shared_ptr<QelSDK::ISurfaceBuffer> surface = back ? back->GetSurface(0) : nullptr;
        if (surface) fadeTexture_.CopyFrom(*surface);
        fadeAlpha_.start = 255;
        fadeAlpha_.target = 0;
        fadeAlpha_.frames = fadeFrames;
        fadeAlpha_.elapsed = 0;
        // Set even when no picture could be copied; DrawFade then draws nothing while the frames
        // still run down. In this mode the new scene is drawn but not updated.
        mode_ = kFading;
    }
    previous_ = current_;
    CreateScene(kMainLayer, sceneNo, input);
    // Set last, so current_ still names the old scene while the new one starts, and set even when
    // no scene could be made.
    current_ = sceneNo;
}

void CSceneAdmin::Update() {
    switch (mode_) {
        case kFading:
            if (fadeAlpha_.frames != 0 && fadeAlpha_.elapsed < fadeAlpha_.frames) {
                fadeAlpha_.Step();
            } else {
                // This call only ends the fade; the new scene gets its first Update from the next
                // one.
                fadeTexture_.Release();
                mode_ = kMain;
            }
            break;
        case kMain:
            if (!main_) break;
            // Finishing is checked before an interrupt request, so a scene that reports both is
            // replaced. In either case its own Update is not called this frame.
            if (main_->IsFinished()) {
                NextScene();
            } else if (main_->IsInterruptRequest()) {
                std::shared_ptr<CSceneOutput> request;
                main_->GetInterruptRequest(request);
                if (OpenInterrupt(request)) mode_ = kInterrupt;
            } else {
                main_->Update();
            }
            break;
        case kInterrupt:
            UpdateInterrupt();
            break;
        case kTop:
            UpdateTop();
            break;
        default:
            break;
    }
}

void CSceneAdmin::UpdateInterrupt() {
    if (!interrupt_) {
        mode_ = kMain;
        return;
    }
    if (!interrupt_->IsFinished()) {
        interrupt_->Update();
        return;
    }
    std::shared_ptr<CSceneOutput> output;
    interrupt_->End(output);
    std::shared_ptr<CSceneOutput> discarded;
    if (interruptKind_ == SceneNo::Load) {
        auto load = std::dynamic_pointer_cast<CSceneLoadOutput>(output);
        // The cast gives null for a missing or different output, and that, like any other type,
        // falls through to the resume at the end.
        if (load && load->type == 1) {
            if (main_) main_->End(discarded);
            // Released first, so a finished scene is never ended twice.
            interrupt_.reset();
            if (services_.load) services_.load(load->slot);
            // The load starts the story with a fade; without one, the
            // manager stands on the main layer.
            if (mode_ == kInterrupt) mode_ = kMain;
            return;
        }
    }
    if (interruptKind_ == SceneNo::GotoTittle) {
        auto answer = std::dynamic_pointer_cast<CSceneGotoTittleOutput>(output);
        if (answer && answer->yes) {
            // The main scene is ended, not resumed, because ChangeScene is about to replace it.
            if (main_) main_->End(discarded);
            interrupt_.reset();
            if (memoryPage_ == 0) {
                ChangeScene(SceneNo::Tittle, nullptr, kFadeFrames);
            } else {
                // memoryPage_ counts from 1, with 0 for none: a stored 3 opens the scene with 2.
                // It is cleared afterwards so that a later return goes to the title.
                ChangeScene(SceneNo::Memory, std::make_shared<CSceneMemoryInput>(memoryPage_ - 1),
                            kFadeFrames);
                memoryPage_ = 0;
            }
            // A change without a fade picture still leaves the interrupt.
            if (mode_ == kInterrupt) mode_ = kMain;
            interruptKind_ = SceneNo::NoInterrupt;
            return;
        }
    }
    // Reached by each interrupt that does not replace the main scene, which is told to go on
    // before the interrupt scene is released.
    if (main_) main_->ResumeFromInterrupt();
    interrupt_.reset();
    mode_ = kMain;
    interruptKind_ = SceneNo::NoInterrupt;
}

void CSceneAdmin::UpdateTop() {
    if (top_ && !top_->IsFinished()) {
        top_->Update();
        return;
    }
    if (top_) {
        std::shared_ptr<CSceneOutput> output;
        top_->End(output);
        top_.reset();
    }
    // An interrupt that was open beneath gets control back. A fade does not, since OpenGameEnd has
    // already released its picture.
    mode_ = interrupt_ ? kInterrupt : kMain;
}

void CSceneAdmin::Draw(QelSDK::CRenderDevice& device) {
    if (main_) main_->Draw(device);
    switch (mode_) {
        case kFading:
            DrawFade(device);
            break;
        case kInterrupt:
            if (interrupt_) interrupt_->Draw(device);
            break;
        case kTop:
            if (interrupt_) interrupt_->Draw(device);
            if (top_) top_->Draw(device);
            break;
        default:
            break;
    }
}

void CSceneAdmin::DrawFade(QelSDK::CRenderDevice& device) {
    if (!fadeTexture_.IsCreated()) return;
    // The game area of the back-buffer copy: the centred viewport.
    const QelSDK::VIEWPORT area = device.GetViewport();
    // With a 1280 x 720 back buffer, the centred area starts at 320, 120, so the source runs to
    // 960, 600.
    const QelSDK::RECT source{static_cast<int>(area.left), static_cast<int>(area.top),
                              static_cast<int>(area.left) + kGameWidth,
                              static_cast<int>(area.top) + kGameHeight};
    device.DrawTexture(QelSDK::D3DXVECTOR2{0.0f, 0.0f}, fadeTexture_, source,
                       QelSDK::D3DXVECTOR2{0.0f, 0.0f}, fadeAlpha_.GetValue());
}

// True only when a scene now stands on the interrupt layer; on false, Update leaves the mode on
// the main layer.
bool CSceneAdmin::OpenInterrupt(const std::shared_ptr<CSceneOutput>& request) {
    if (current_ != SceneNo::Adv) {
        AssertReport(QEL_HERE, true, SJIS("予定外のシーンで作成されました"));
        return false;
    }
    auto asked = std::dynamic_pointer_cast<CSceneAdvOutput_Interrupt>(request);
    if (!asked) return false;
    std::shared_ptr<CSceneInput> input;
    switch (asked->sceneNo) {
        case SceneNo::Config:
            input = std::make_shared<CSceneConfigInput>(1);
            break;
        case SceneNo::Save: {
            auto save = std::make_shared<CSceneSaveInput>();
            save->comment = asked->text;
            // Gives the slot its own thumbnail and resume data, both taken from the main scene
            // paused below.
            save->thumbnailNo = -1;
            input = save;
            break;
        }
        case SceneNo::Load:
            input = std::make_shared<CSceneLoadInput>(1);
            break;
        case SceneNo::Stamp:
            // This scene gets no input, so its Start receives null.
            break;
        case SceneNo::GameEnd: {
            auto end = std::make_shared<CSceneGameEndInput>();
            end->dim = true;
            input = end;
            break;
        }
        case SceneNo::GotoTittle: {
            auto back = std::make_shared<CSceneGotoTittleInput>();
            back->dim = true;
            back->variant = memoryPage_ != 0 ? 1 : 0;
            input = back;
            break;
        }
        default:
            return false;
    }
    interruptKind_ = asked->sceneNo;
    CreateScene(kInterruptLayer, asked->sceneNo, input);
    return interrupt_ != nullptr;
}

void CSceneAdmin::OpenGameEnd() {
    // Ignored while the confirmation is already up, whether as an interrupt or on the top layer.
    if (interruptKind_ == SceneNo::GameEnd || mode_ == kTop) return;
    // A fade under way ends here: the confirmation stands over the new scene.
    fadeTexture_.Release();
    auto input = std::make_shared<CSceneGameEndInput>();
    input->dim = true;
    CreateScene(kTopLayer, SceneNo::GameEnd, input);
    if (top_) mode_ = kTop;
}

void CSceneAdmin::StartAdv(int slot, bool resume) {
    auto input = std::make_shared<CSceneAdvInput>();
    // The slot's save data must be loaded before this call, as CAppSaveLoad::Load does, or the
    // number comes from the game as it was.
    if (services_.routine) input->scriptNo = services_.routine->GetSaveData().GetScenario();
    if (resume) input->resumeFile = SlotFile("data/resume%03d.dat", slot);
    // If it were left in place, UpdateTop would hand control back to it when the next top scene
    // closes.
    interrupt_.reset();
    ChangeScene(SceneNo::Adv, input, kFadeFrames);
}

int CSceneAdmin::WriteThumbAndResume(int slot) {
    if (!main_) {
        AssertReport(QEL_HERE, true, SJIS("シーンがありません"));
        return 1;
    }
    QelSDK::CImageFileBitmap thumb;
    if (thumb.Create(kThumbWidth, kThumbHeight, QelSDK::PF_R8G8B8) != 0) return 1;
    // Drawn by the main scene alone, so a save screen open above it does not appear in the
    // picture.
    main_->DrawThumbnail(thumb);
    if (thumb.Save(SlotFile("data/thumb%03d.dat", slot)) != 0) return 1;
    std::vector<std::uint8_t> resume;
    main_->GetResumeData(resume);
    // Empty resume data is not a failure: no file is written and the result is still 0.
    if (!resume.empty() &&
        QelSDK::CFileWrite::WriteFile(SlotFile("data/resume%03d.dat", slot), resume.data(),
                                      static_cast<int>(resume.size())) != 0)
        return 1;
    return 0;
}
