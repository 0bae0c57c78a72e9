#pragma once
// The game's scene base: the application pointer (set by the scene manager
// before Start) and the operations only the story scene gives meaning to:
// its interrupt requests, its resume data and its save thumbnail. The
// defaults here are those of every other scene.

#include <cstdint>
#include <vector>

#include "IScene.h"

class CApp;
namespace QelSDK {
class ISurfaceBuffer;
}

class CSceneBase : public IScene {
public:
    void SetApp(CApp* app) { app_ = app; }
    CApp* GetApp() const { return app_; }

    // True while the scene asks for a scene to be opened over it.
    virtual bool IsInterruptRequest() { return false; }
    // The request (a CSceneAdvOutput_Interrupt); empty by default.
    virtual void GetInterruptRequest(std::shared_ptr<CSceneOutput>& /*request*/) {}
    // The scene opened over it has closed.
    virtual void ResumeFromInterrupt() {}
    virtual int LoadResumeData(const std::vector<std::uint8_t>& /*bytes*/) { return 0; }
    virtual int GetResumeData(std::vector<std::uint8_t>& bytes) {
        bytes.clear();
        return 0;
    }
    // Draws the save thumbnail into the surface.
    virtual int DrawThumbnail(QelSDK::ISurfaceBuffer& /*surface*/) { return 0; }

private:
    CApp* app_ = nullptr;
};
