#pragma once
// Effect 064: the fire scene (LayerEffectFireScene.h) from the pictures
// of "adv\effect\064\". Mode 0 or 1; another mode draws nothing.

#include "LayerEffectFireScene.h"

inline constexpr LayerEffect::FireSceneLayout kEffect064Layout{
    "adv\\effect\\064\\", 40, 7.0f, 384, 320, 3.5f};

class CLayerDrawEffect064 : public LayerEffect::CFireSceneEffect<kEffect064Layout> {};
