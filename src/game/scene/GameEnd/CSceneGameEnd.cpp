/*
 * Runs the quit question from opening to answer. Start builds the implementation and Init wires
 * input, callback and buttons; from then on Update feeds the GUI, whose events come back through
 * OnGUI. No and the back input finish the scene, while Yes asks the application to quit and leaves
 * the scene unfinished. End must follow Init, since it pops the cursor pushed there.
 */
#include "scene/GameEnd/CSceneGameEnd.h"

#include "CApp.h"
#include "scene/GameEnd/CSceneGameEndImpl.h"
#include "scene/GameEnd/GameEnd_ButtonListener.h"
#include "scene/Menu/MenuFrame.h"

CSceneGameEnd::~CSceneGameEnd() { impl_.reset(); }

void CSceneGameEnd::Start(const std::shared_ptr<CSceneInput>& input) {
    impl_ = std::make_shared<CSceneGameEndImpl>(GetApp(), this);
    // The cast gives null for a missing input or another record type, and the screen is then
    // dimmed.
    const auto* record = dynamic_cast<const CSceneGameEndInput*>(input.get());
    impl_->Init(record ? record->dim : true);
}

void CSceneGameEnd::End(std::shared_ptr<CSceneOutput>&) {
    if (impl_) impl_->End();
}

void CSceneGameEnd::Update() {
    if (impl_) impl_->Update();
}

void CSceneGameEnd::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}

void CSceneGameEndImpl::Init(bool dim) {
    dim_ = dim;
    MenuFrame::SetInput(gui_, *app_);
    gui_.SetCallback([this](int id, int event) { OnGUI(id, event); });
    panel_.Create<GameEnd_ButtonListener>(gui_);
    MenuFrame::Play(*app_, MenuFrame::kConfirm);
    app_->GetMouse().PushCursor(0);
}

void CSceneGameEndImpl::End() { app_->GetMouse().PopCursor(); }

void CSceneGameEndImpl::Update() {
    // Back is checked first and returns, so a click in the same update cannot also answer.
    if (MenuFrame::IsBack(*app_)) {
        scene_->SetFinished(true);
        MenuFrame::Play(*app_, MenuFrame::kCancel);
        return;
    }
    gui_.Update();
}

void CSceneGameEndImpl::OnGUI(int id, int event) {
    if (event == MenuFrame::kFocusGained) {
        MenuFrame::Play(*app_, MenuFrame::kFocus);
    } else if (event == MenuFrame::kClicked) {
        if (id == ConfirmPanel::kYes) {
            // Further clicks on Yes neither quit again nor replay the sound.
            if (quitPosted_) return;
            quitPosted_ = true;
            app_->Quit();
            MenuFrame::Play(*app_, MenuFrame::kConfirm);
        } else if (id == ConfirmPanel::kNo) {
            scene_->SetFinished(true);
            MenuFrame::Play(*app_, MenuFrame::kCancel);
        }
    }
}

void CSceneGameEndImpl::Draw(QelSDK::CRenderDevice& device) {
    panel_.Draw(device, gui_, dim_, QelSDK::RECT{250, 100, 450, 125}, 231, 186);
}
