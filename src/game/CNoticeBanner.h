#pragma once
// The small notice in the top-left corner that confirms a quick save, a
// quick load and the switching of the automatic advance: fully visible at
// once, held for 60 frames, faded out over 60 frames. Drawn over every
// scene, under the mouse cursor.
//
// Typical use: CApp calls Init once at start-up, then Update and Draw every
// active frame; the save entry points and the story call Show.

#include "CKeyTrack.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

namespace QelSDK {
class CRenderDevice;
}

class CNoticeBanner {
public:
    // Kinds: 0 none, 1 quick save, 2 quick load, 3 automatic advance on,
    // 4 automatic advance off.
    static constexpr int kKindCount = 5;
    static constexpr const char* kPictureFile = "system\\GameEnd\\parts01.png";

    // Loads the banner strips; kind 0.
    void Init();
    // 0 hides the banner; 1 to 4 show that banner from the start of its
    // fade (a visible one restarts at once); other kinds change nothing.
    void Show(int kind);
    // One frame of the fade; once it has ended the kind returns to 0.
    void Update();
    // The kind's strip at (0, 0) with the fade's alpha; nothing when no
    // banner is showing.
    void Draw(QelSDK::CRenderDevice& device);

    int GetKind() const { return kind_; }

private:
    QelSDK::CTextuerImage texture_;
    int kind_ = 0;
    CByteKeyTrack alpha_;
};
