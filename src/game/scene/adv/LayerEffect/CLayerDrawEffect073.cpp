// Effect 073.
#include "CLayerDrawEffect073.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;

int CLayerDrawEffect073::Init(int lastFrame) {
    const char* names[4] = {"adv\\event\\06\\06_203_55.bmp", "adv\\event\\06\\06_203_56.bmp",
                            "adv\\event\\06\\06_203_57.bmp", "adv\\event\\06\\06_203_58.bmp"};
    for (int i = 0; i < 4; ++i) pictures_[static_cast<std::size_t>(i)].Load(names[i]);
    last_ = lastFrame;
    counter_ = 0;
    return 0;
}

void CLayerDrawEffect073::Update() { LayerEffect::CountFrame(counter_); }

int CLayerDrawEffect073::GetPictureIndex() const {
    // Each picture lasts two counts: 0 and 1 give picture 0, 6 and 7 give picture 3, and 8 starts
    // again at 0. The last frame itself still belongs to the loop: with last_ 10, count 10 shows
    // picture 1 and count 11 jumps to the held picture 3.
    if (last_ < 0 || last_ >= counter_) return (counter_ % 8) / 2;
    return 3;
}

void CLayerDrawEffect073::Draw(CRenderDevice& device) {
    const CTextuerImage& p = pictures_[static_cast<std::size_t>(GetPictureIndex())];
    // The 512 x 480 cell is scaled to 704 x 528 about its own centre.
    if (p.IsLoaded())
        device.DrawTexture3DScale({320, 240, 0}, p, {0, 0, 512, 480}, {1.375f, 1.1f},
                                  {256, 240, 0}, 255);
}
