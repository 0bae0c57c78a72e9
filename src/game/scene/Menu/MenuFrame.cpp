/*
 * Wraps the application's sound player, mouse, keyboard and IME in small helpers for the menu
 * scenes, and keeps no state between calls.
 */
#include "scene/Menu/MenuFrame.h"

#include "CApp.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"

namespace MenuFrame {

namespace {
constexpr unsigned kEscape = 27;
}

void Play(CApp& app, unsigned slot) { app.GetSEPlayer().Play(slot, 1); }

bool IsBack(CApp& app) {
    return app.GetMouse().IsRightPressed() || app.GetKeybord().IsKeyPressed(kEscape);
}

void SetInput(QelSDK::CGUIManager& gui, CApp& app) {
    gui.SetInput(&app.GetKeybord(), &app.GetMouse(), &app.GetIME());
}

}  // namespace MenuFrame
