/*
 * Holds the state behind the stamp card for one run of the scene: the GUI manager with its single
 * button, and the two pictures that Draw combines with the stamp flags of the system data.
 */
#pragma once
// The stamp card's work: its background, the stamps earned and the back
// button.

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class CApp;
class IScene;

class CSceneStampImpl {
public:
    static constexpr int kStamps = 9;
    static constexpr const char* kBackgroundFile = "system\\Stamp\\bg.bmp";

    CSceneStampImpl(CApp* app, IScene* scene) : app_(app), scene_(scene) {}
    void Init();
    void End();
    void Update();
    void Draw(QelSDK::CRenderDevice& device);
    void OnGUI(int id, int event);

private:
    void Close();

    CApp* app_;
    IScene* scene_;
    QelSDK::CGUIManager gui_;
    // Registered with gui_ by address, so this object must not be copied or moved after Init.
    QelSDK::CGUIButton back_;
    QelSDK::CTextuerImage background_;
    QelSDK::CTextuerImage parts_;
};
