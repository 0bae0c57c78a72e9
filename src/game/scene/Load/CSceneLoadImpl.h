#pragma once
// The load screen's work over the shared slot screen: choosing a used slot
// (index 20 is the quick save) and the output record naming it.

#include <memory>

#include "scene/Save/SaveLoadScreen.h"
#include "scene/SceneRecords.h"

class CSceneLoadImpl : public SaveLoadScreen {
public:
    enum Mode : int { kBrowse = 0, kEditing = 1, kDeleting = 2 };
    enum LoadId : int { kLoad = 0, kQuickThumb = 35, kCommentBox = 36, kYes = 37, kNo = 38 };
    static constexpr const char* kPartsFile = "system\\Load\\parts01.png";
    static constexpr const char* kBackgroundFile = "system\\Load\\parts02.png";

    using SaveLoadScreen::SaveLoadScreen;
    // fromGame 0: opened from the title, whose picture lies underneath.
    void Init(int fromGame);
    // The record the screen ended with; empty unless it chose to end.
    std::shared_ptr<CSceneLoadOutput> End();
    void Update();
    void Draw(QelSDK::CRenderDevice& device);
    void OnGUI(int id, int event) override;
    int Navigate(int current, int key) const override;
    // Indexes 0 to 20 (20 the quick save); an unused slot's thumbnail is
    // disabled and nothing is selected.
    void SelectSlot(int index) override;

    bool HasTitlePicture() const { return titlePicture_.IsLoaded(); }

private:
    void Finish(int type, int slot);
    void OnBack() override;
    void LoadSelected();

    QelSDK::CTextuerImage titlePicture_;
    std::shared_ptr<CSceneLoadOutput> output_;
};
