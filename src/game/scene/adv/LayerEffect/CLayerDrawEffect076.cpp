// Effect 076.
#include "CLayerDrawEffect076.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;

namespace {
// One rise takes two fades. This 2 to 1 ratio makes a copy's jump back to the start fall where its
// alpha is 0, so changing one constant without the other makes the jump visible.
constexpr int kRiseFrames = 180;
constexpr int kFadeFrames = 90;
}  // namespace

int CLayerDrawEffect076::Init(int variant) {
    scrollers_.clear();
    const char* name = nullptr;
    float from = 0, to = 0;
    if (variant == 0) {
        name = "adv\\effect\\076\\parts12.png";
        from = 480;
        to = 570;
    } else if (variant == 1) {
        name = "adv\\effect\\076\\parts22.png";
        from = 530;
        to = 820;
    } else {
        // The list was cleared above, so Update and Draw have nothing to loop over.
        return 0;
    }
    scrollers_.resize(2);
    for (Scroller& s : scrollers_) s.picture.Load(name);
    scrollers_[0].alpha = {255, 0, kFadeFrames, 0};
    // This copy starts halfway up at full alpha (y 525 for variant 0) and has faded out after 90
    // frames, just as its y reaches the end.
    scrollers_[0].y = {from, to, kRiseFrames, kRiseFrames / 2};
    scrollers_[1].alpha = {0, 255, kFadeFrames, 0};
    scrollers_[1].y = {from, to, kRiseFrames, 0};
    return 0;
}

void CLayerDrawEffect076::Update() {
    for (Scroller& s : scrollers_) {
        // The reset comes as soon as elapsed reaches 180, so Draw sees steps 0 to 179 and not the
        // end height itself.
        if (++s.y.elapsed >= kRiseFrames) {
            s.y.elapsed = 0;
            LayerEffect::CountFrame(s.loops);
        }
        // A finished fade is replaced before the step below, so the reversed fade is already at
        // elapsed 1 in this frame and stays in step with y.
        if (!LayerEffect::Running(s.alpha)) {
            const bool fadingIn = s.alpha.start < s.alpha.target;
            s.alpha = fadingIn ? CLinearValue<unsigned char>{255, 0, kFadeFrames, 0}
                               : CLinearValue<unsigned char>{0, 255, kFadeFrames, 0};
        }
        ++s.alpha.elapsed;
    }
}

void CLayerDrawEffect076::Draw(CRenderDevice& device) {
    for (const Scroller& s : scrollers_) {
        if (!s.picture.IsLoaded()) continue;
        const RECT whole{0, 0, s.picture.GetWidth(), s.picture.GetHeight()};
        device.DrawTexture3DScale({s.x, s.y.GetValue(), 0}, s.picture, whole, {2.5f, 2.5f},
                                  {0, 0, 0}, s.alpha.GetValue());
    }
}
