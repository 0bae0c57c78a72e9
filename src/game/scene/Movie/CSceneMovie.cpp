/*
 * Passes the scene's calls to a CSceneMovieImpl made in Start; before that, Update and Draw do
 * nothing.
 */
#include "scene/Movie/CSceneMovie.h"

#include "scene/Movie/CSceneMovieImpl.h"
#include "scene/Movie/CSceneMovieInput.h"

CSceneMovie::~CSceneMovie() { impl_.reset(); }

void CSceneMovie::Start(const std::shared_ptr<CSceneInput>& input) {
    impl_ = std::make_shared<CSceneMovieImpl>(GetApp(), this);
    const auto movie = std::dynamic_pointer_cast<CSceneMovieInput>(input);
    // A null input or one of another type gives an empty file name.
    impl_->Init(movie ? movie->fileName : std::string());
}

void CSceneMovie::End(std::shared_ptr<CSceneOutput>&) {}

void CSceneMovie::Update() {
    if (impl_) impl_->Update();
}

void CSceneMovie::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}
