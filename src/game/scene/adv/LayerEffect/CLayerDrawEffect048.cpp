// Effect 048.
#include "CLayerDrawEffect048.h"

// Gives the shared fire scene this effect's folder and layout; the variant picks the pictures.
int CLayerDrawEffect048::Init(int variant) {
    static constexpr LayerEffect::FireSceneLayout kLayout{"adv\\effect\\048\\", 40, 7, 298, 320,
                                                          3.5f};
    scene_.Init(kLayout, variant);
    return 0;
}
