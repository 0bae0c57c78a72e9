#pragma once
// Scene 11, the movie: plays the movie file its input names full screen,
// with the music faded out and the cursor hidden. Ends when the movie
// ends, or on a right click, Esc or Enter; a movie that cannot be opened
// shows a message until one of those.

#include <memory>

#include "CSceneBase.h"

class CSceneMovieImpl;

class CSceneMovie : public CSceneBase {
public:
    ~CSceneMovie() override;
    // The input is a CSceneMovieInput.
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    // For checks: null before Start.
    CSceneMovieImpl* GetImpl() const { return impl_.get(); }

private:
    std::shared_ptr<CSceneMovieImpl> impl_;
};
