#pragma once
// The back-to-title question's work: the shared panel, the question of the
// story or of a replay, and the answer.

#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "scene/GameEnd/ConfirmPanel.h"

class CApp;
class IScene;

class CSceneGotoTittleImpl {
public:
    CSceneGotoTittleImpl(CApp* app, IScene* scene) : app_(app), scene_(scene) {}
    void Init(bool dim, int variant);
    // The answer.
    bool End();
    void Update();
    void Draw(QelSDK::CRenderDevice& device);
    void OnGUI(int id, int event);

private:
    void Answer(bool yes);

    CApp* app_;
    IScene* scene_;
    QelSDK::CGUIManager gui_;
    ConfirmPanel panel_;
    bool dim_ = true;
    int variant_ = 0;
    bool answer_ = false;
};
