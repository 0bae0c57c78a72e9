#pragma once
// Effect 065: the fire scene (LayerEffectFireScene.h) from the pictures
// of "adv\effect\065\". Mode 0 or 1; another mode draws nothing.

#include "LayerEffectFireScene.h"

inline constexpr LayerEffect::FireSceneLayout kEffect065Layout{
    "adv\\effect\\065\\", 40, 7.0f, 384, 380, 3.0f};

class CLayerDrawEffect065 : public LayerEffect::CFireSceneEffect<kEffect065Layout> {};
