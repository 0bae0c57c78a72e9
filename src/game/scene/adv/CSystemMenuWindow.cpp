/*
 * Builds a column of menu buttons from one table and turns clicks into request codes. Init ties
 * the buttons to their listeners, places and neighbours and routes the manager's events to
 * OnGuiEvent; Open then prepares them for normal or replay mode. The row number is the common key:
 * it is the button id, the part id and the listener slot.
 */
#include "scene/adv/CSystemMenuWindow.h"

#include "QelSDK/Sound/QelSEPlayer.h"
#include "scene/adv/CSystemMenuWindow_ButtonListener.h"

namespace {

// The request codes do not follow the row order: row 3 (skip) gives 5 and row 5 (backlog) gives 4.
// A part id must therefore be looked up here, not used as a code.
struct BUTTONROW {
    int x, y;
    QelSDK::RECT normal, focused;
    int request;
};

// Rectangles of "system\adv\parts01.png".
constexpr BUTTONROW kRows[CSystemMenuWindow::kButtons] = {
    {354, 25, {0, 0, 200, 40}, {200, 0, 400, 40}, CSystemMenuWindow::kSave},
    {369, 65, {0, 40, 200, 80}, {200, 40, 400, 80}, CSystemMenuWindow::kLoad},
    {390, 103, {0, 80, 200, 120}, {200, 80, 400, 120}, CSystemMenuWindow::kConfig},
    {404, 144, {0, 120, 200, 160}, {200, 120, 400, 160}, CSystemMenuWindow::kSkip},
    {414, 182, {0, 160, 200, 200}, {200, 160, 400, 200}, CSystemMenuWindow::kAuto},
    {419, 223, {0, 200, 200, 240}, {200, 200, 400, 240}, CSystemMenuWindow::kBackLog},
    {429, 261, {0, 240, 200, 280}, {200, 240, 400, 280}, CSystemMenuWindow::kHideWindow},
    {434, 302, {0, 280, 200, 320}, {200, 280, 400, 320}, CSystemMenuWindow::kStampCard},
    {439, 340, {0, 320, 200, 360}, {200, 320, 400, 360}, CSystemMenuWindow::kBackToTitle},
};
// The last button in replay mode: back to the gallery.
constexpr QelSDK::RECT kReplayNormal{0, 450, 200, 490};
constexpr QelSDK::RECT kReplayFocused{200, 450, 400, 490};
constexpr QelSDK::RECT kHit{9, 7, 190, 34};

constexpr int kConfirmSound = 0;
constexpr int kFocusSound = 4;

}  // namespace

CSystemMenuWindow::CSystemMenuWindow() = default;
CSystemMenuWindow::~CSystemMenuWindow() = default;

void CSystemMenuWindow::Init(QelSDK::CKeybord* keybord, QelSDK::CMouse* mouse,
                             QelSDK::CSEPlayer* sePlayer) {
    sePlayer_ = sePlayer;
    manager_.SetInput(keybord, mouse, nullptr);
    // The callback keeps this and the manager is given the buttons' addresses, so the window must
    // stay at one address once set up.
    manager_.SetCallback([this](int id, int code) { OnGuiEvent(id, code); });
    for (int i = 0; i < kButtons; ++i) {
        const BUTTONROW& row = kRows[i];
        listeners_[i] =
            std::make_shared<CSystemMenuWindow_ButtonListener>(row.normal, row.focused, kHit);
        buttons_[i].SetListener(listeners_[i]);
        buttons_[i].SetPosition(row.x, row.y);
        buttons_[i].SetId(i);
        manager_.AddParts(i, &buttons_[i]);
        QelSDK::GUINEIGHBOUR neighbour;
        // The column does not wrap: row 0 has -1 above it and row 8 has -1 below.
        neighbour.up = i > 0 ? i - 1 : -1;
        neighbour.down = i + 1 < kButtons ? i + 1 : -1;
        manager_.SetNeighbour(i, neighbour);
    }
}

void CSystemMenuWindow::Open(bool replayMode) {
    request_ = kNone;
    buttons_[0].SetEnableVisible(!replayMode, !replayMode);
    buttons_[1].SetEnableVisible(!replayMode, !replayMode);
    const BUTTONROW& last = kRows[kButtons - 1];
    // Set in both modes, since an earlier replay opening would otherwise leave its pictures
    // behind. Only the pictures change: the request stays kBackToTitle, so the scene must tell the
    // two cases apart itself.
    if (listeners_[kButtons - 1]) {
        listeners_[kButtons - 1]->SetPictures(replayMode ? kReplayNormal : last.normal,
                                              replayMode ? kReplayFocused : last.focused);
    }
    for (int i = 0; i < kButtons; ++i) {
        if (listeners_[i]) listeners_[i]->Restart(i);
    }
    manager_.Refresh();
}

// The range test guards the table lookup. A second click before the scene reads the request
// replaces the first, and a null sound player just means silence.
void CSystemMenuWindow::OnGuiEvent(int partId, int eventCode) {
    if (eventCode == QelSDK::GUI_FOCUS_GAINED) {
        if (sePlayer_) sePlayer_->Play(kFocusSound, 1);
    } else if (eventCode == QelSDK::GUI_CLICKED && partId >= 0 && partId < kButtons) {
        request_ = kRows[partId].request;
        if (sePlayer_) sePlayer_->Play(kConfirmSound, 1);
    }
}
