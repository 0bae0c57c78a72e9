/*
 * Hands the scene's calls to a CSceneConfigImpl that Start creates afresh; End, Update and Draw do
 * nothing while there is none, and a missing or differently typed input counts as not from the
 * game.
 */
#include "scene/Config/CSceneConfig.h"

#include "scene/Config/CSceneConfigImpl.h"

CSceneConfig::~CSceneConfig() { impl_.reset(); }

void CSceneConfig::Start(const std::shared_ptr<CSceneInput>& input) {
    auto config = std::dynamic_pointer_cast<CSceneConfigInput>(input);
    impl_ = std::make_shared<CSceneConfigImpl>(GetApp(), this);
    impl_->Init(config && config->fromGame != 0);
}

void CSceneConfig::End(std::shared_ptr<CSceneOutput>&) {
    if (impl_) impl_->End();
}

void CSceneConfig::Update() {
    if (impl_) impl_->Update();
}

void CSceneConfig::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}
