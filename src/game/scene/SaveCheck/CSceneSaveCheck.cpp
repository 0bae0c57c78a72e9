/*
 * Asks whether to save and, on yes, runs a whole save scene as a child inside this one. The scene
 * class forwards its calls to an implementation created in Start; before that they do nothing. The
 * implementation goes from asking to saving and never back, and it reports the end by marking the
 * outer scene finished.
 */
#include "scene/SaveCheck/CSceneSaveCheck.h"

#include "CApp.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "scene/Menu/MenuFrame.h"
#include "scene/Save/CSceneSave.h"
#include "scene/SaveCheck/CSceneSaveCheckImpl.h"
#include "scene/SaveCheck/SaveCheck_ButtonListener.h"

CSceneSaveCheck::~CSceneSaveCheck() { impl_.reset(); }

void CSceneSaveCheck::Start(const std::shared_ptr<CSceneInput>&) {
    impl_ = std::make_shared<CSceneSaveCheckImpl>(GetApp(), this);
    impl_->Init();
}

// Hands back no output; it only lets the implementation undo its cursor change.
void CSceneSaveCheck::End(std::shared_ptr<CSceneOutput>&) {
    if (impl_) impl_->End();
}

void CSceneSaveCheck::Update() {
    if (impl_) impl_->Update();
}

void CSceneSaveCheck::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}

CSceneSaveCheckImpl::~CSceneSaveCheckImpl() = default;

void CSceneSaveCheckImpl::Init() {
    MenuFrame::SetInput(gui_, *app_);
    gui_.SetCallback([this](int id, int event) { OnGUI(id, event); });
    parts_.Load(kPartsFile);
    background_.Load(kBackgroundFile);
    // Both buttons share the row at y 235. The manager gets a plain pointer, while yes_ and no_
    // own the buttons.
    auto make = [this](int id, int x, const QelSDK::RECT& normal, const QelSDK::RECT& focused) {
        auto button = std::make_unique<QelSDK::CGUIButton>();
        button->SetListener(std::make_shared<SaveCheck_ButtonListener>(parts_, normal, focused));
        button->SetPosition(x, 235);
        gui_.AddParts(id, button.get());
        return button;
    };
    yes_ = make(kYes, 245, {256, 0, 336, 32}, {256, 32, 336, 64});
    no_ = make(kNo, 345, {336, 0, 416, 32}, {336, 32, 416, 64});
    mode_ = kAsking;
    // Paired with the PopCursor in End, so each Init needs one End.
    app_->GetMouse().PushCursor(0);
}

void CSceneSaveCheckImpl::End() { app_->GetMouse().PopCursor(); }

int CSceneSaveCheckImpl::ThumbnailNo() const {
    // Only a chapter's first scenario (0, 10, ..., 70) has a cell of its
    // own. Elsewhere the chapter's cell: the save then loads the scenario
    // from its beginning, which is where the prompt stands; the prompt has
    // no resume data a slot's own thumbnail would need.
    CGameRoutine& routine = app_->GetGameRoutine();
    const int scenario = routine.GetSaveData().GetScenario();
    // Scenario 30 takes the routine's thumbnail number; 34 takes the episode number, and so does
    // anything below 0 or above 70.
    if (scenario >= 0 && scenario <= 70 && scenario % 10 == 0) return routine.GetThumbnailNo();
    return routine.GetEpisode();
}

void CSceneSaveCheckImpl::Update() {
    if (mode_ == kAsking) {
        // Esc and the right button do nothing here: only the buttons answer.
        gui_.Update();
        return;
    }
    // mode_ stays kSaving after the child is gone, so later updates stop here.
    if (!child_) return;
    if (!child_->IsFinished()) {
        child_->Update();
        return;
    }
    std::shared_ptr<CSceneOutput> dropped;
    // The child is ended and released before the outer scene is marked finished; its output is not
    // used.
    child_->End(dropped);
    child_.reset();
    scene_->SetFinished(true);
}

void CSceneSaveCheckImpl::Draw(QelSDK::CRenderDevice& device) {
    if (background_.IsLoaded())
        device.DrawTexture({0, 0}, background_, QelSDK::RECT{0, 0, 640, 480}, {0, 0}, 255);
    // While saving, the prompt's panel and buttons are left out and the child draws over the
    // background.
    if (mode_ == kSaving) {
        if (child_) child_->Draw(device);
        return;
    }
    if (parts_.IsLoaded()) {
        device.DrawTexture({216, 154}, parts_, QelSDK::RECT{0, 0, 230, 130}, {0, 0}, 255);
        device.DrawTexture({250, 174}, parts_, QelSDK::RECT{256, 64, 416, 128}, {0, 0}, 255);
    }
    gui_.Draw(&device);
}

void CSceneSaveCheckImpl::OnGUI(int id, int event) {
    // Once the child runs, a late button event must not start a second one.
    if (mode_ != kAsking) return;
    if (event == MenuFrame::kFocusGained) {
        MenuFrame::Play(*app_, MenuFrame::kFocus);
        return;
    }
    if (event != MenuFrame::kClicked) return;
    if (id == kYes) {
        auto input = std::make_shared<CSceneSaveInput>();
        input->thumbnailNo = ThumbnailNo();
        child_ = std::make_shared<CSceneSave>();
        // The child needs the application before Start, and it is started before mode_ lets Update
        // and Draw reach it.
        child_->SetApp(app_);
        child_->Start(input);
        mode_ = kSaving;
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
    } else if (id == kNo) {
        scene_->SetFinished(true);
        MenuFrame::Play(*app_, MenuFrame::kCancel);
    }
}
