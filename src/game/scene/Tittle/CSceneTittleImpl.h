#pragma once
// The title's work: pages of buttons, the unlocked episode count and the
// code it ends with.

#include <memory>
#include <vector>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class CApp;
class IScene;

class CSceneTittleImpl {
public:
    // The codes the scene ends with (0 to 5 are the episodes).
    enum Code : int { kLoad = 6, kConfig = 7, kExtra = 8, kMemory = 9, kMusic = 10,
                      kStamp = 11, kQuit = 12 };
    enum Id : int { kStart = 0, kLoadButton = 1, kConfigButton = 2, kExtras = 3,
                    kQuitButton = 4, kBack = 5, kFirstEpisode = 10 };

    CSceneTittleImpl(CApp* app, IScene* scene) : app_(app), scene_(scene) {}
    void Init();
    int End() const { return code_; }
    void Update();
    void Draw(QelSDK::CRenderDevice& device);
    void OnGUI(int id, int event);
    // Replaces the buttons by the page's.
    void BuildPage(int page);

    int GetPage() const { return page_; }
    int GetUnlockedCount() const { return unlocked_; }
    // The button of an id on the current page; null when it is not there.
    QelSDK::CGUIButton* GetButton(int id) const;

private:
    void Finish(int code);
    void SetNeighbours();

    CApp* app_;
    IScene* scene_;
    int code_ = 0;
    int page_ = 0;
    int unlocked_ = 0;
    // A page asked for by a button waits until the manager's update has
    // returned: the buttons are not destroyed under the event that chose it.
    int pendingPage_ = -1;
    QelSDK::CTextuerImage background_;
    QelSDK::CGUIManager gui_;
    std::vector<std::unique_ptr<QelSDK::CGUIButton>> buttons_;
};
