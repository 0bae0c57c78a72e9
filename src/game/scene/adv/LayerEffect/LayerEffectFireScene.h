#pragma once
// The fire scene of effects 048 and 064 to 067: mode 0 shows two background
// pictures with a glowing flame sprite and a foreground whose additive
// copy flickers on a ping-pong fade (51 <-> 0 over 6 frames); mode 1 a
// large glowing flame over two coloured gradient bands; any other mode
// loads and draws nothing. The effects differ only in their folder
// and in a few positions and sizes (FireSceneLayout).
//
// Typical use (an effect class):
//   Init (mode):  scene_.Init (kLayout, mode);
//   Update ():    scene_.Update ();
//   Draw (d):     scene_.Draw (d);

#include <cstdint>

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Graphic/QelSprite.h"

namespace LayerEffect {

struct FireSceneLayout {
    const char* folder;  // "adv\effect\NNN\" holding bg01.png and bg02.png
    float spriteY;       // mode 0: the flame's height (S)
    float spriteScaleY;  // mode 0: its vertical scale (T)
    int foreBottom;      // mode 0: the foreground cell's bottom and origin (B)
    float flameX;        // mode 1: the flame's x (X)
    float flameScaleY;   // mode 1: its vertical scale (U)
};

class CFireScene {
public:
    void Init(const FireSceneLayout& layout, int mode);
    void Update();
    void Draw(QelSDK::CRenderDevice& device) const;

    int GetMode() const { return mode_; }
    const QelSDK::CLinearValue<unsigned char>& GetFlicker() const { return flicker_; }

private:
    FireSceneLayout layout_{};
    QelSDK::CTextuerImage back_, fore_;
    QelSDK::CSprite flame0_, flame1_;  // the players of modes 0 and 1
    QelSDK::CLinearValue<unsigned char> flicker_;
    int mode_ = -1;
};

// An effect that is nothing but a fire scene of one layout (064 to 067).
template <const FireSceneLayout& kLayout>
class CFireSceneEffect : public CLayerDrawEffectBase {
public:
    int Init(int mode) {
        scene_.Init(kLayout, mode);
        return 0;
    }
    void Update() override { scene_.Update(); }
    void Draw(QelSDK::CRenderDevice& device) override { scene_.Draw(device); }
    bool IsEnd() override { return false; }

    const CFireScene& GetScene() const { return scene_; }

private:
    CFireScene scene_;
};

}  // namespace LayerEffect
