#pragma once
// The in-game system menu: nine buttons in a column (save, load,
// configuration, skip, auto, backlog, hide window, stamp card, back to
// title) that slide and fade in one frame after another. A click leaves a
// request code that the scene reads and resets.
//
// Typical use by the scene:
//   menu.Init(&keybord, &mouse, &sePlayer);      // scene start
//   menu.Open(replayMode);                        // entering the menu state
//   per frame: menu.Update(); menu.Draw(&device);
//              switch (menu.GetRequest()) ...; Esc or a right click: SetRequest(kClose)

#include <array>
#include <memory>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"

namespace QelSDK {
class CKeybord;
class CMouse;
class CRenderDevice;
class CSEPlayer;
}  // namespace QelSDK
class CSystemMenuWindow_ButtonListener;

class CSystemMenuWindow {
public:
    enum Request {
        kClose = 0,
        kSave = 1,
        kLoad = 2,
        kConfig = 3,
        kBackLog = 4,
        kSkip = 5,
        kAuto = 6,
        kStampCard = 7,
        kHideWindow = 8,
        kBackToTitle = 9,
        kNone = 10,
    };
    static constexpr int kButtons = 9;

    CSystemMenuWindow();
    ~CSystemMenuWindow();
    CSystemMenuWindow(const CSystemMenuWindow&) = delete;
    CSystemMenuWindow& operator=(const CSystemMenuWindow&) = delete;

    void Init(QelSDK::CKeybord* keybord, QelSDK::CMouse* mouse, QelSDK::CSEPlayer* sePlayer);
    // Replay mode hides save and load and makes the last button go back to
    // the gallery.
    void Open(bool replayMode);
    void Update() { manager_.Update(); }
    void Draw(QelSDK::CRenderDevice* device) { manager_.Draw(device); }
    void OnGuiEvent(int partId, int eventCode);

    int GetRequest() const { return request_; }
    void SetRequest(int request) { request_ = request; }

    QelSDK::CGUIButton& GetButton(int i) { return buttons_[static_cast<std::size_t>(i)]; }
    CSystemMenuWindow_ButtonListener& GetListener(int i) {
        return *listeners_[static_cast<std::size_t>(i)];
    }
    QelSDK::CGUIManager& GetManager() { return manager_; }

private:
    QelSDK::CGUIManager manager_;
    std::array<QelSDK::CGUIButton, kButtons> buttons_;
    std::array<std::shared_ptr<CSystemMenuWindow_ButtonListener>, kButtons> listeners_;
    int request_ = kNone;
    QelSDK::CSEPlayer* sePlayer_ = nullptr;
};
