#pragma once
// Effect 066: the fire scene (LayerEffectFireScene.h) from the pictures
// of "adv\effect\066\". Mode 0 or 1; another mode draws nothing.

#include "LayerEffectFireScene.h"

inline constexpr LayerEffect::FireSceneLayout kEffect066Layout{
    "adv\\effect\\066\\", 40, 7.0f, 298, 320, 3.5f};

class CLayerDrawEffect066 : public LayerEffect::CFireSceneEffect<kEffect066Layout> {};
