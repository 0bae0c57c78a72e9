#pragma once
// The save screen's work over the shared slot screen: saving into the
// selected slot (asking first when it is used), deleting it (asking first),
// and the quick save's thumbnail beside the pages.

#include <string>

#include "scene/Save/SaveLoadScreen.h"

class CSceneSaveImpl : public SaveLoadScreen {
public:
    enum Mode : int { kBrowse = 0, kEditing = 1, kOverwrite = 2, kDeleting = 3 };
    enum SaveId : int { kSave = 0, kCommentBox = 35, kYes = 36, kNo = 37 };
    static constexpr const char* kPartsFile = "system\\save\\parts01.png";
    static constexpr const char* kBackgroundFile = "system\\save\\parts02.png";

    using SaveLoadScreen::SaveLoadScreen;
    // The comment and thumbnail number the saves take.
    void Init(const std::string& comment, int thumbnailNo);
    void End() { Leave(); }
    void Update();
    void Draw(QelSDK::CRenderDevice& device);
    void OnGUI(int id, int event) override;
    int Navigate(int current, int key) const override;
    // Indexes 0 to 19; -1 selects nothing.
    void SelectSlot(int index) override;

    const std::string& GetInputComment() const { return comment_; }
    int GetInputThumbnailNo() const { return thumbnailNo_; }
    bool HasQuickThumb() const { return quickThumb_.IsLoaded(); }

private:
    void OnBack() override;
    void OnDialogYes(int asked) override;
    void SaveRequest();
    void SaveSlot();

    std::string comment_;
    int thumbnailNo_ = -1;
    QelSDK::CTextuerImage quickThumb_;
};
