#pragma once
// The back-to-title question's buttons draw and hit as the quit question's.

#include "scene/GameEnd/GameEnd_ButtonListener.h"

class GotoTittle_ButtonListener : public GameEnd_ButtonListener {
public:
    using GameEnd_ButtonListener::GameEnd_ButtonListener;
};
