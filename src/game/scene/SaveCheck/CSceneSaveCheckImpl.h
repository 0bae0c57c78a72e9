/*
 * Holds the state of the prompt: the mode decides whether the buttons or the child scene get the
 * updates and the drawing. Init must come before Update and Draw, and End after them.
 */
#pragma once
// The save prompt's work: two buttons, then the child save screen.

#include <memory>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class CApp;
class IScene;
class CSceneSave;
namespace QelSDK {
class CRenderDevice;
}

class CSceneSaveCheckImpl {
public:
    enum Mode : int { kAsking = 0, kSaving = 1 };
    enum Id : int { kYes = 0, kNo = 1 };
    static constexpr const char* kPartsFile = "system\\SaveCheck\\parts01.png";
    static constexpr const char* kBackgroundFile = "system\\system_bg.bmp";

    CSceneSaveCheckImpl(CApp* app, IScene* scene) : app_(app), scene_(scene) {}
    ~CSceneSaveCheckImpl();
    void Init();
    void End();
    void Update();
    void Draw(QelSDK::CRenderDevice& device);
    void OnGUI(int id, int event);

    int GetMode() const { return mode_; }
    CSceneSave* GetChild() const { return child_.get(); }
    // The thumbnail cell a save made here takes: the chapter's.
    int ThumbnailNo() const;

private:
    // Both are borrowed, not owned, and must outlive this object.
    CApp* app_;
    IScene* scene_;
    int mode_ = kAsking;
    QelSDK::CTextuerImage parts_;
    QelSDK::CTextuerImage background_;
    QelSDK::CGUIManager gui_;
    std::unique_ptr<QelSDK::CGUIButton> yes_, no_;
    // Null while asking, set on yes, and released again once the child has finished.
    std::shared_ptr<CSceneSave> child_;
};
