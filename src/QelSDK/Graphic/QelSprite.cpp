/*
 * Steps through an animation's list with a countdown: framesLeft_ holds the frames still due for
 * the step at step_, and -1 means ended. SetAnimation must follow Load before anything plays.
 * NextFrame counts down and follows jumps, while PrevFrame counts up and walks back through the
 * list.
 */
#include "QelSDK/Graphic/QelSprite.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

bool CSprite::CheckLoaded() const {
    const bool loaded = file_.IsLoaded();
    AssertReport(QEL_HERE, !loaded, SJIS("ファイルが読み込まれていません"));
    return loaded;
}

const SPRITESTEPLIST& CSprite::Steps() const {
    return file_.GetAnimation(static_cast<unsigned int>(animation_));
}

int CSprite::Load(const std::string& path) {
    file_.Release();
    if (file_.Load(path) != 0) return 1;
    CheckLoaded();
    started_ = true;
    framesLeft_ = -1;
    return 0;
}

// An n outside the file yields an empty list, so the animation ends at once; n is still stored and
// sprite_ keeps its old value.
void CSprite::SetAnimation(int n) {
    if (!CheckLoaded()) return;
    const SPRITESTEPLIST& steps = file_.GetAnimation(static_cast<unsigned int>(n));
    animation_ = n;
    step_ = 0;
    if (steps.empty() || steps[0].IsJump()) {
        // Nothing to show: the animation has ended at once.
        End();
        return;
    }
    sprite_ = steps[0].sprite;
    // The full count is set here because NextFrame runs before the first draw: 3 frames are drawn
    // at 2, 1 and 0.
    framesLeft_ = steps[0].frames;
}

int CSprite::GetAnimation() const {
    CheckLoaded();
    return animation_;
}

SPRITEFRAME CSprite::GetCurrentSprite() const {
    if (!CheckLoaded()) return SPRITEFRAME{};
    return file_.GetFrame(static_cast<unsigned int>(sprite_));
}

bool CSprite::IsEnd() const {
    CheckLoaded();
    return framesLeft_ == -1;
}

void CSprite::NextFrame() {
    if (!CheckLoaded() || !started_ || framesLeft_ == -1) return;
    if (framesLeft_ > 0) {
        --framesLeft_;
        return;
    }
    const SPRITESTEPLIST& s = Steps();
    const int count = static_cast<int>(s.size());
    ++step_;
    if (step_ >= count) {
        // Resting one past the end lets PrevFrame return to the last step.
        step_ = count;
        End();
        return;
    }
    int i = step_;
    if (s[i].IsJump()) {
        // For a jump, frames is the target index. With steps {0,10}, {1,10}, jump 0, leaving step
        // 1 lands on step 0 with 9 frames left.
        const int j = s[i].frames;
        if (j < 0 || j >= count || s[j].IsJump()) {
            End();  // step_ stays on the jump, so PrevFrame goes back before it
            return;
        }
        i = j;
        step_ = j;
    }
    sprite_ = s[i].sprite;
    // This call already counts as the step's first frame, hence one less.
    framesLeft_ = s[i].frames - 1;
}

void CSprite::PrevFrame() {
    if (!CheckLoaded() || !started_) return;
    const SPRITESTEPLIST& s = Steps();
    const int count = static_cast<int>(s.size());
    // Within a step the count climbs back to its full value, and only the call after that leaves
    // the step.
    if (framesLeft_ != -1 && step_ >= 0 && step_ < count && framesLeft_ != s[step_].frames) {
        ++framesLeft_;
        return;
    }
    if (framesLeft_ != -1 && step_ == 0) return;
    // Back to the step before, stepping over jumps.
    int i = (step_ > count ? count : step_) - 1;
    while (i >= 0 && s[i].IsJump()) --i;
    // With no earlier step to show, the state stays as it is.
    if (i < 0) return;
    step_ = i;
    sprite_ = s[i].sprite;
    // Zero left is the last frame of the earlier step, so the next NextFrame moves on again.
    framesLeft_ = 0;
}

void CSprite::StepFrame(int n) {
    for (int i = 0; i < n; ++i) NextFrame();
    for (int i = 0; i > n; --i) PrevFrame();
}

}  // namespace QelSDK
