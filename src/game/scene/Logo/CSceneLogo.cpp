/*
 * Forwards the scene's calls to a CSceneLogoImpl made anew by Start; without one, End, Update and
 * Draw do nothing.
 */
#include "scene/Logo/CSceneLogo.h"

#include "scene/Logo/CSceneLogoImpl.h"

CSceneLogo::~CSceneLogo() { impl_.reset(); }

void CSceneLogo::Start(const std::shared_ptr<CSceneInput>&) {
    impl_ = std::make_shared<CSceneLogoImpl>(GetApp(), this);
    impl_->Init();
}

void CSceneLogo::End(std::shared_ptr<CSceneOutput>&) {
    if (impl_) impl_->End();
}

void CSceneLogo::Update() {
    if (impl_) impl_->Update();
}

void CSceneLogo::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}
