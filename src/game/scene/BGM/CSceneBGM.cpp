/*
 * Passes the scene calls on to an implementation object that each Start makes anew; until the
 * first Start, updating and drawing do nothing.
 */
#include "scene/BGM/CSceneBGM.h"

#include "scene/BGM/CSceneBGMImpl.h"

CSceneBGM::~CSceneBGM() { impl_.reset(); }

void CSceneBGM::Start(const std::shared_ptr<CSceneInput>&) {
    impl_ = std::make_shared<CSceneBGMImpl>(GetApp(), this);
    impl_->Init();
}

void CSceneBGM::End(std::shared_ptr<CSceneOutput>&) {}

void CSceneBGM::Update() {
    if (impl_) impl_->Update();
}

void CSceneBGM::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}
