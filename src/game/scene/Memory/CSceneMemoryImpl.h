#pragma once
// The gallery's work: the background and the parts sheet, the back button,
// the six tab check buttons and the open tab's thumbnail buttons, and the
// output entry.

#include <array>
#include <memory>
#include <vector>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUICheckButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class CApp;
class IScene;
class CSceneMemoryOutput;

class CSceneMemoryImpl {
public:
    static constexpr int kTabs = 6;
    static constexpr int kBackId = 0;       // the back button's part id
    static constexpr int kFirstTabId = 9;   // tabs 0-5 are parts 9-14
    static constexpr int kBackEntry = 23;   // the output of the back button
    static constexpr int kMusicTrack = 38;  // the gallery's music
    static constexpr int kFadeTicks = 60;   // the music's fade-out before a replay
    static constexpr const char* kBackgroundFile = "system\\memory\\bg.bmp";
    static constexpr const char* kPartsFile = "system\\memory\\parts01.png";

    // A tab: its picture, its thumbnail sheet, its entries and the number
    // added to a thumbnail's part id (1-8) to give its entry.
    struct Tab {
        const char* picture;
        const char* sheet;
        int entries;
        int offset;
    };
    static const Tab kTabTable[kTabs];

    CSceneMemoryImpl(CApp* app, IScene* scene, std::shared_ptr<CSceneMemoryOutput> output)
        : app_(app), scene_(scene), output_(std::move(output)) {}
    // Tabs outside 0-5 leave the page empty, with no tab checked.
    void Init(int tab);
    // The tab's thumbnails in place of the open tab's; its button checked
    // and disabled. Nothing for a tab outside 0-5.
    void SetTab(int tab);
    // Ends the scene with the entry; the music fades out for a replay.
    void Finish(int entry);
    void Update();
    void Draw(QelSDK::CRenderDevice& device);
    void OnGUI(int id, int event);

    // For checks: the open tab (-1 none), a thumbnail by part id (1-8) or
    // null, a tab's check button.
    int GetTab() const { return tab_; }
    int GetEntryCount() const { return static_cast<int>(entries_.size()); }
    QelSDK::CGUIButton* GetEntry(int partId) const;
    QelSDK::CGUICheckButton* GetTabButton(int tab) {
        return &tabs_.at(static_cast<std::size_t>(tab));
    }
    QelSDK::CGUIButton* GetBackButton() { return &back_; }

private:
    CApp* app_;
    IScene* scene_;
    std::shared_ptr<CSceneMemoryOutput> output_;
    QelSDK::CTextuerImage background_;
    QelSDK::CTextuerImage parts_;
    QelSDK::CTextuerImage picture_;
    QelSDK::CGUIManager gui_;
    QelSDK::CGUIButton back_;
    std::array<QelSDK::CGUICheckButton, kTabs> tabs_;
    std::vector<std::unique_ptr<QelSDK::CGUIButton>> entries_;
    int tab_ = -1;
};
