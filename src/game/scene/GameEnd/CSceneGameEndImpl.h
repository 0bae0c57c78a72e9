#pragma once
// The quit question's work: its panel, its two buttons and its answers.

#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "scene/GameEnd/ConfirmPanel.h"

class CApp;
class IScene;

class CSceneGameEndImpl {
public:
    CSceneGameEndImpl(CApp* app, IScene* scene) : app_(app), scene_(scene) {}
    void Init(bool dim);
    void End();
    void Update();
    void Draw(QelSDK::CRenderDevice& device);
    void OnGUI(int id, int event);

private:
    CApp* app_;
    IScene* scene_;
    QelSDK::CGUIManager gui_;
    ConfirmPanel panel_;
    bool dim_ = true;
    // Yes asks the application to quit once; the loop ends at its next
    // message pump, and clicks before then ask nothing more.
    bool quitPosted_ = false;
};
