/*
 * Shares one output record with its CSceneMemoryImpl: Start makes both anew, the impl writes the
 * chosen entry into the record, and End hands it over. An input of another type opens tab 0.
 */
#include "scene/Memory/CSceneMemory.h"

#include "scene/Memory/CSceneMemoryImpl.h"
#include "scene/SceneRecords.h"

CSceneMemory::~CSceneMemory() { impl_.reset(); }

void CSceneMemory::Start(const std::shared_ptr<CSceneInput>& input) {
    auto in = std::dynamic_pointer_cast<CSceneMemoryInput>(input);
    output_ = std::make_shared<CSceneMemoryOutput>();
    impl_ = std::make_shared<CSceneMemoryImpl>(GetApp(), this, output_);
    impl_->Init(in ? in->tab : 0);
}

void CSceneMemory::End(std::shared_ptr<CSceneOutput>& output) { output = output_; }

void CSceneMemory::Update() {
    if (impl_) impl_->Update();
}

void CSceneMemory::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}
