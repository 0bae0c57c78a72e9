// The fire scene of effects 048 and 064 to 067.
#include "LayerEffectFireScene.h"

#include <string>

#include "LayerEffectKeys.h"
#include "LayerEffectSprite.h"

using namespace QelSDK;

namespace LayerEffect {

namespace {
// Loads, steps and draws a fire scene in one of two modes, picked by the number given to Init.
// Before Init the mode is -1, and Update and Draw do nothing. Update moves the flame of the
// current mode and, in mode 0, the flicker; Draw only reads that state.
constexpr const char* kFlameSprite = "adv\\effect\\008_009\\sprite.txt";
}

// In mode 0 the folder must be non-null and end with a separator, since the file names are
// appended directly to it.
void CFireScene::Init(const FireSceneLayout& layout, int mode) {
    layout_ = layout;
    mode_ = mode;
    flicker_ = {};
    if (mode == 0) {
        back_.Load(std::string(layout.folder) + "bg01.png");
        fore_.Load(std::string(layout.folder) + "bg02.png");
        LoadSprite(flame0_, kFlameSprite, 1);
        // Six updates use up the frames and the seventh swaps the ends, so one swing takes seven
        // updates.
        flicker_ = {51, 0, 6, 0};
    } else if (mode == 1) {
        LoadSprite(flame1_, kFlameSprite, 0);
    }
}

void CFireScene::Update() {
    if (mode_ == 1) {
        NextFrame(flame1_);
    } else if (mode_ == 0) {
        NextFrame(flame0_);
        StepPingPong(flicker_);
    }
}

void CFireScene::Draw(CRenderDevice& device) const {
    if (mode_ == 0) {
        // At 2.52 the 256 x 192 picture measures about 645 x 484, slightly more than the 640 x 480
        // screen.
        if (back_.IsLoaded())
            device.DrawTexture3DScale({320, 240, 0}, back_, {0, 0, 256, 192}, {2.52f, 2.52f},
                                      {128, 96, 0}, 255);
        const D3DXVECTOR3 at{320, layout_.spriteY, 0};
        const D3DXVECTOR2 scale{5.5f, layout_.spriteScaleY};
        // The flame is drawn twice in the same place: at about half alpha for its body, then
        // additively at full alpha for the glow.
        DrawSpriteScale(device, at, flame0_, scale, 127);
        device.SetBlendMode(1);
        DrawSpriteScale(device, at, flame0_, scale, 255);
        device.SetBlendMode(0);
        if (fore_.IsLoaded()) {
            const int b = layout_.foreBottom;
            const RECT cell{0, 0, 512, b};
            // The origin is the middle of the cell's bottom edge, so changing foreBottom moves the
            // crop and the anchor together.
            const D3DXVECTOR3 origin{256, static_cast<float>(b), 0};
            device.DrawTexture3DScale({320, -2, 0}, fore_, cell, {1.26f, 1.26f}, origin, 255);
            device.SetBlendMode(1);
            // At 0 the additive copy would add nothing, so the draw is skipped.
            if (const std::uint8_t f = flicker_.GetValue(); f != 0)
                device.DrawTexture3DScale({320, -2, 0}, fore_, cell, {1.26f, 1.26f}, origin, f);
            device.SetBlendMode(0);
        }
    } else if (mode_ == 1) {
        const D3DXVECTOR3 at{layout_.flameX, -2, 0};
        const D3DXVECTOR2 scale{3.5f, layout_.flameScaleY};
        DrawSpriteScale(device, at, flame1_, scale, 127);
        device.SetBlendMode(1);
        DrawSpriteScale(device, at, flame1_, scale, 255);
        device.SetBlendMode(0);
        device.SetBlendMode(1);
        // Colours (blue, green, red, alpha): an orange glow from the top,
        // a red-orange one from the bottom.
        const COLOR32 orange(0, 108, 194, 210), clear(0, 0, 0, 0), redOrange(0, 81, 160, 248);
        // Corner colours go top-left, top-right, bottom-left, bottom-right. The clear ends add no
        // light, so the bands fade out without an edge.
        device.DrawRect({0, 0}, {640, 230}, orange, orange, clear, clear);
        device.DrawRect({0, 140}, {640, 340}, clear, clear, redOrange, redOrange);
        device.SetBlendMode(0);
    }
}

}  // namespace LayerEffect
