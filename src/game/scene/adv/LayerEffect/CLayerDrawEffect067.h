#pragma once
// Effect 067: the fire scene (LayerEffectFireScene.h) from the pictures
// of "adv\effect\067\". Mode 0 or 1; another mode draws nothing.

#include "LayerEffectFireScene.h"

inline constexpr LayerEffect::FireSceneLayout kEffect067Layout{
    "adv\\effect\\067\\", 0, 7.2f, 384, 320, 3.5f};

class CLayerDrawEffect067 : public LayerEffect::CFireSceneEffect<kEffect067Layout> {};
