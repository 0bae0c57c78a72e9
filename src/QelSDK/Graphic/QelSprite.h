#pragma once
// Plays the animations of one sprite file frame by frame. Call NextFrame
// once per frame before drawing GetCurrentSprite: each step then shows for
// its number of frames. An animation without steps, or a jump outside the
// list or onto another jump, ends the animation. Main thread only.

#include <string>

#include "QelSDK/Graphic/QelSpriteFile.h"

namespace QelSDK {

class CSprite {
public:
    CSprite() = default;
    virtual ~CSprite() = default;
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // 0, or 1 when the file does not load. No animation runs until
    // SetAnimation.
    int Load(const std::string& path);
    void Release() { file_.Release(); }
    bool IsLoaded() const { return file_.IsLoaded(); }

    // Starts animation n from its first step.
    void SetAnimation(int n);
    int GetAnimation() const;
    SPRITEFRAME GetCurrentSprite() const;
    // True once the animation has run past its last step.
    bool IsEnd() const;
    void NextFrame();
    void PrevFrame();
    // n frames forward (n > 0) or -n back.
    void StepFrame(int n);

    const CSpriteFile& GetFile() const { return file_; }

private:
    bool CheckLoaded() const;
    const SPRITESTEPLIST& Steps() const;
    void End() { framesLeft_ = -1; }

    CSpriteFile file_;
    int sprite_ = 0;
    int framesLeft_ = -1;
    int animation_ = 0;
    int step_ = 0;
    bool started_ = false;
};

}  // namespace QelSDK
