/*
 * Puts a scene shell around an implementation object that Start creates; until then the shell's
 * other calls do nothing. Each update checks the back input and then the GUI manager, and both
 * routes meet in Close, which marks the scene finished. Init and End belong together, since one
 * pushes a cursor and the other pops it.
 */
#include "scene/Stamp/CSceneStamp.h"

#include "CApp.h"
#include "scene/Menu/MenuFrame.h"
#include "scene/Stamp/CSceneStampImpl.h"
#include "scene/Stamp/Stamp_ButtonListener.h"

CSceneStamp::~CSceneStamp() { impl_.reset(); }

void CSceneStamp::Start(const std::shared_ptr<CSceneInput>&) {
    impl_ = std::make_shared<CSceneStampImpl>(GetApp(), this);
    impl_->Init();
}

void CSceneStamp::End(std::shared_ptr<CSceneOutput>&) {
    if (impl_) impl_->End();
}

void CSceneStamp::Update() {
    if (impl_) impl_->Update();
}

void CSceneStamp::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}

void CSceneStampImpl::Init() {
    MenuFrame::SetInput(gui_, *app_);
    // The callback holds a bare this, which works because the manager is a member of the same
    // object and goes with it.
    gui_.SetCallback([this](int id, int event) { OnGUI(id, event); });
    back_.SetListener(std::make_shared<Stamp_ButtonListener>());
    back_.SetPosition(250, 420);
    gui_.AddParts(0, &back_);
    background_.Load(kBackgroundFile);
    parts_.Load(Stamp_ButtonListener::kPartsFile);
    app_->GetMouse().PushCursor(0);
}

void CSceneStampImpl::End() { app_->GetMouse().PopCursor(); }

void CSceneStampImpl::Close() {
    // The back input and a click on the button can both arrive in one Update; the second is
    // dropped here, so the cancel sound plays once.
    if (scene_->IsFinished()) return;
    scene_->SetFinished(true);
    MenuFrame::Play(*app_, MenuFrame::kCancel);
}

void CSceneStampImpl::Update() {
    if (MenuFrame::IsBack(*app_)) Close();
    gui_.Update();
}

void CSceneStampImpl::OnGUI(int id, int event) {
    if (event == MenuFrame::kFocusGained)
        MenuFrame::Play(*app_, MenuFrame::kFocus);
    else if (event == MenuFrame::kClicked && id == 0)
        Close();
}

void CSceneStampImpl::Draw(QelSDK::CRenderDevice& device) {
    static constexpr float kX[3] = {150, 260, 372};
    static constexpr float kY[3] = {50, 160, 275};
    if (background_.IsLoaded())
        device.DrawTexture(QelSDK::D3DXVECTOR2{0, 0}, background_, QelSDK::RECT{0, 0, 640, 480},
                           QelSDK::D3DXVECTOR2{0, 0}, 255);
    gui_.Draw(&device);
    // Without the parts picture the background and the button are still shown, only the stamps are
    // left out.
    if (!parts_.IsLoaded()) return;
    const CSystemData& data = app_->GetSystemData();
    for (int i = 0; i < kStamps; ++i) {
        if (!data.IsStamp(i)) continue;
        // Stamp 5 gives column 2 and row 1: the cell from (240,120) to (360,240), drawn at
        // (372,160).
        const int col = i % 3, row = i / 3;
        const QelSDK::RECT cell{120 * col, 120 * row, 120 * col + 120, 120 * row + 120};
        device.DrawTexture(QelSDK::D3DXVECTOR2{kX[col], kY[row]}, parts_, cell,
                           QelSDK::D3DXVECTOR2{0, 0}, 255);
    }
}
