#pragma once
// What every menu and system scene shares: the system sound slots, the
// back gesture (right button or Esc), and the GUI manager's input.
//
//   MenuFrame::SetInput(gui, app);           // in the initialisation
//   if (MenuFrame::IsBack(app)) { ...; MenuFrame::Play(app, MenuFrame::kCancel); }
//   else gui.Update();

class CApp;
namespace QelSDK {
class CGUIManager;
}

namespace MenuFrame {

// The system sound slots loaded by the application.
enum Sound : unsigned {
    kConfirm = 0,
    kCancel = 1,
    kConfigSound = 2,  // no file: silent
    kSaveSound = 3,
    kFocus = 4,
};
// The GUI events the scenes answer.
enum Event : int { kFocusGained = 0, kClicked = 102 };

// Plays a system sound once.
void Play(CApp& app, unsigned slot);
// The right button went down or Esc was pressed this frame.
bool IsBack(CApp& app);
// The keyboard, the cursor and the IME of the application.
void SetInput(QelSDK::CGUIManager& gui, CApp& app);

}  // namespace MenuFrame
