#pragma once
// The music room's work: the buttons and rows, the cursor into the track
// list, the page shown and the play state.
//
// Part ids: 0 back, 1 and 2 the page tabs, 3 previous, 4 next, 5 stop,
// 6 play, 7 pause, 8 + k the shown page's row k.

#include <array>
#include <memory>
#include <vector>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUICheckButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class CApp;
class IScene;

class CSceneBGMImpl {
public:
    enum Id : int {
        kBack = 0,
        kPage1 = 1,
        kPage2 = 2,
        kPrevious = 3,
        kNext = 4,
        kStop = 5,
        kPlay = 6,
        kPause = 7,
        kFirstRow = 8
    };
    enum PlayState : int { kStopped = 0, kPlaying = 1, kPaused = 2 };
    static constexpr int kTracks = 39;
    static constexpr int kPageRows[2] = {24, 15};
    static constexpr int kFadeTicks = 60;
    static constexpr const char* kBackgroundFile = "system\\BGM\\BG.bmp";
    static constexpr const char* kPartsFile = "system\\BGM\\parts01.png";

    // The music track of a cursor (0-38); -1 outside the list.
    static int TrackOf(int cursor);

    CSceneBGMImpl(CApp* app, IScene* scene) : app_(app), scene_(scene) {}
    void Init();
    void Update();
    void Draw(QelSDK::CRenderDevice& device);
    void OnGUI(int id, int event);

    int GetCursor() const { return cursor_; }
    int GetPage() const { return page_; }
    int GetPlayState() const { return playState_; }
    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    // A shown row (0-23) or null.
    QelSDK::CGUICheckButton* GetRow(int k) const;
    // Controls 0-7.
    QelSDK::CGUIParts* GetControl(int id);

private:
    void ShowPage(int page);
    void SelectRow(int k);
    void Play();
    void SetPlayState(int state);
    void Step(int by);
    void Finish();

    CApp* app_;
    IScene* scene_;
    QelSDK::CTextuerImage background_;
    QelSDK::CTextuerImage parts_;
    QelSDK::CGUIManager gui_;
    std::array<QelSDK::CGUIButton, 3> buttons_;                   // ids 0-2
    std::array<QelSDK::CGUIButton, 2> steps_;                     // ids 3-4
    std::vector<std::unique_ptr<QelSDK::CGUICheckButton>> rows_;  // ids from 8
    std::array<QelSDK::CGUICheckButton, 3> states_;               // ids 5-7
    int cursor_ = 0;
    int page_ = 0;
    int playState_ = kStopped;
};
