/*
 * Asks a yes/no question and hands the answer to the caller as the scene's output. Clicks and the
 * back input both end in Answer, which stores the choice and finishes the scene. End then pops the
 * cursor pushed by Init and copies the stored choice into the output record.
 */
#include "scene/GotoTittle/CSceneGotoTittle.h"

#include "CApp.h"
#include "scene/GotoTittle/CSceneGotoTittleImpl.h"
#include "scene/GotoTittle/GotoTittle_ButtonListener.h"
#include "scene/Menu/MenuFrame.h"

CSceneGotoTittle::~CSceneGotoTittle() { impl_.reset(); }

void CSceneGotoTittle::Start(const std::shared_ptr<CSceneInput>& input) {
    impl_ = std::make_shared<CSceneGotoTittleImpl>(GetApp(), this);
    const auto* record = dynamic_cast<const CSceneGotoTittleInput*>(input.get());
    // Without a matching record the screen is dimmed and variant 0 is used.
    impl_->Init(record ? record->dim : true, record ? record->variant : 0);
}

void CSceneGotoTittle::End(std::shared_ptr<CSceneOutput>& output) {
    // An output record is made even when Start never ran, in which case its answer keeps the
    // record's default.
    auto out = std::make_shared<CSceneGotoTittleOutput>();
    if (impl_) out->yes = impl_->End();
    output = out;
}

void CSceneGotoTittle::Update() {
    if (impl_) impl_->Update();
}

void CSceneGotoTittle::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}

void CSceneGotoTittleImpl::Init(bool dim, int variant) {
    dim_ = dim;
    variant_ = variant;
    MenuFrame::SetInput(gui_, *app_);
    gui_.SetCallback([this](int id, int event) { OnGUI(id, event); });
    panel_.Create<GotoTittle_ButtonListener>(gui_);
    app_->GetMouse().PushCursor(0);
    // No is the answer until a button says otherwise, so ending the scene early reports false.
    answer_ = false;
}

bool CSceneGotoTittleImpl::End() {
    app_->GetMouse().PopCursor();
    return answer_;
}

void CSceneGotoTittleImpl::Answer(bool yes) {
    answer_ = yes;
    scene_->SetFinished(true);
    MenuFrame::Play(*app_, yes ? MenuFrame::kConfirm : MenuFrame::kCancel);
}

void CSceneGotoTittleImpl::Update() {
    if (MenuFrame::IsBack(*app_)) {
        Answer(false);
        return;
    }
    gui_.Update();
}

void CSceneGotoTittleImpl::OnGUI(int id, int event) {
    if (event == MenuFrame::kFocusGained) {
        MenuFrame::Play(*app_, MenuFrame::kFocus);
    } else if (event == MenuFrame::kClicked) {
        if (id == ConfirmPanel::kYes || id == ConfirmPanel::kNo) Answer(id == ConfirmPanel::kYes);
    }
}

void CSceneGotoTittleImpl::Draw(QelSDK::CRenderDevice& device) {
    // The variant 1 text is 50 high and drawn from y 174, the other 25 high from y 186, so both
    // are centred near y 199.
    if (variant_ == 1)
        panel_.Draw(device, gui_, dim_, QelSDK::RECT{250, 150, 450, 200}, 247, 174);
    else
        panel_.Draw(device, gui_, dim_, QelSDK::RECT{250, 125, 450, 150}, 231, 186);
}
