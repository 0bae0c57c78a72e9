/*
 * Runs the music room: Init places the fixed controls, ShowPage builds the track rows, and OnGUI
 * turns their events into page changes and player calls. The cursor counts tracks across both
 * pages and is separate from the page shown, so turning a page neither moves it nor changes the
 * music. The play state decides how Play starts a track and what the pause button does, so each
 * stop, start or resume of the player is paired with SetPlayState.
 */
#include "scene/BGM/CSceneBGMImpl.h"

#include "CApp.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "scene/BGM/BGM_ButtonListener.h"
#include "scene/Menu/MenuFrame.h"

namespace {

// Cursor -> music track: 1 to 29, then 35, 30 to 34, 36 to 39.
constexpr int kTrackList[CSceneBGMImpl::kTracks] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
    21, 22, 23, 24, 25, 26, 27, 28, 29, 35, 30, 31, 32, 33, 34, 36, 37, 38, 39,
};

// Screen position of a fixed control, then its normal and focused cells in the parts picture.
struct Control {
    int x, y;
    QelSDK::RECT image, focused;
};
// Controls 0-7.
constexpr Control kControls[8] = {
    {500, 425, {360, 200, 500, 240}, {360, 160, 500, 200}},
    {479, 40, {180, 360, 220, 400}, {260, 360, 300, 400}},
    {537, 40, {220, 360, 260, 400}, {300, 360, 340, 400}},
    {220, 388, {200, 440, 240, 480}, {200, 400, 240, 440}},
    {380, 388, {360, 440, 400, 480}, {360, 400, 400, 440}},
    {260, 388, {240, 440, 280, 480}, {240, 400, 280, 440}},
    {300, 388, {280, 440, 320, 480}, {280, 400, 320, 440}},
    {340, 388, {320, 440, 360, 480}, {320, 400, 360, 440}},
};
constexpr QelSDK::RECT kBackHit{9, 7, 130, 34};
// Measured from the control's corner: a 16 by 16 area in the middle of the 40 by 40 tab image.
constexpr QelSDK::RECT kTabHit{12, 13, 28, 29};

// The arrow-key moves of the fixed controls: id, left, up, right, down.
constexpr int kNeighbours[8][5] = {
    {0, 4, 31, -1, -1}, {4, 7, 31, 0, -1},  {7, 6, 31, 4, -1},  {6, 5, 31, 7, -1},
    {5, 3, 19, 6, -1},  {3, -1, 19, 5, -1}, {1, -1, -1, 2, 20}, {2, 1, -1, -1, 20},
};

// The title of row k of a page in the parts picture.
QelSDK::RECT TitleCell(int page, int k) {
    // Titles are 20 pixels high. Row 4 keeps its regular place in the column but is 240 wide
    // instead of 180.
    if (page == 0) {
        if (k == 4) return {0, 80, 240, 100};
        return {0, 20 * k, 180, 20 * k + 20};
    }
    // From row 4 on, this column lies 20 pixels lower, because the strip at y 80 is partly taken
    // by the wide title of page 0. Row 5 is also at its regular place, y 120, only wider.
    if (k == 5) return {180, 120, 440, 140};
    if (k < 4) return {180, 20 * k, 360, 20 * k + 20};
    return {180, 20 * k + 20, 360, 20 * k + 40};
}

}  // namespace

int CSceneBGMImpl::TrackOf(int cursor) {
    // Cursor 29 gives track 35 and cursor 30 gives track 30; outside the list the result is -1.
    return cursor >= 0 && cursor < kTracks ? kTrackList[cursor] : -1;
}

// Gives each fixed control its listener and position, links the arrow keys, then opens page 0 with
// the first track selected and the buttons showing stopped.
void CSceneBGMImpl::Init() {
    background_.Load(kBackgroundFile);
    parts_.Load(kPartsFile);
    MenuFrame::SetInput(gui_, *app_);
    gui_.SetCallback([this](int id, int event) { OnGUI(id, event); });
    for (int id = 0; id < 8; ++id) {
        const Control& c = kControls[id];
        QelSDK::CGUIParts* part = GetControl(id);
        if (id <= kPage2) {
            buttons_[static_cast<std::size_t>(id)].SetListener(
                std::make_shared<BGM_RectButtonListener>(c.image, c.focused,
                                                         id == kBack ? kBackHit : kTabHit));
        } else if (id <= kNext) {
            steps_[static_cast<std::size_t>(id - kPrevious)].SetListener(
                std::make_shared<BGM_MaruButtonListener>(c.image, c.focused));
        } else {
            states_[static_cast<std::size_t>(id - kStop)].SetListener(
                std::make_shared<BGM_PlayCheckListener>(c.image, c.focused));
        }
        part->SetPosition(c.x, c.y);
        gui_.AddParts(id, part);
    }
    for (const auto& n : kNeighbours) gui_.SetNeighbour(n[0], {n[1], n[2], n[3], n[4]});
    // Rows form two columns of 12, so right adds 12 to the id. Row 8 goes right to 20, up to page
    // tab 1 and down to 9.
    for (int id = 8; id <= 18; ++id)
        gui_.SetNeighbour(id, {-1, id == 8 ? 1 : id - 1, id + 12, id + 1});
    // The last row of the left column leads down to the previous button, as row 31 leads down to
    // the next button.
    gui_.SetNeighbour(19, {-1, 18, 31, 3});
    for (int id = 20; id <= 30; ++id)
        gui_.SetNeighbour(id, {id - 12, id == 20 ? 1 : id - 1, -1, id + 1});
    gui_.SetNeighbour(31, {19, 30, -1, 4});

    // Set before ShowPage, which uses the cursor to decide whether a row of the page is selected.
    cursor_ = 0;
    ShowPage(0);
    SelectRow(0);
    app_->GetBGMPlayer().Stop();
    SetPlayState(kStopped);
    app_->GetBGMPlayer().FadePlay(kFadeTicks, -1, 0, true);
    app_->GetMouse().SetCursor(0);
}

QelSDK::CGUIParts* CSceneBGMImpl::GetControl(int id) {
    if (id >= kBack && id <= kPage2) return &buttons_[static_cast<std::size_t>(id)];
    if (id >= kPrevious && id <= kNext) return &steps_[static_cast<std::size_t>(id - kPrevious)];
    if (id >= kStop && id <= kPause) return &states_[static_cast<std::size_t>(id - kStop)];
    return nullptr;
}

// Gives null for a row that the current page does not have; SelectRow relies on this.
QelSDK::CGUICheckButton* CSceneBGMImpl::GetRow(int k) const {
    if (k < 0 || k >= GetRowCount()) return nullptr;
    return rows_[static_cast<std::size_t>(k)].get();
}

// Rebuilds the rows of page 0 or 1. The old ones go first because the new ones take the same ids,
// counted from kFirstRow.
void CSceneBGMImpl::ShowPage(int page) {
    page_ = page;
    // Destroying a row removes it from the manager.
    rows_.clear();
    for (int k = 0; k < kPageRows[page]; ++k) {
        auto row = std::make_unique<QelSDK::CGUICheckButton>();
        row->SetListener(std::make_shared<BGM_TrackCheckListener>(TitleCell(page, k)));
        // Twelve rows to a column, 22 pixels apart: row 0 is at (50, 95), row 13 at (330, 117).
        row->SetPosition(k < 12 ? 50 : 330, 95 + 22 * (k % 12));
        gui_.AddParts(kFirstRow + k, row.get());
        // Moving the owner does not move the button itself, so the pointer given to the manager
        // stays valid as the vector grows.
        rows_.push_back(std::move(row));
    }
    // If the first page has 24 rows, cursor 30 is row 6 of page 1. On the page that does not hold
    // the cursor, no row is selected.
    if (cursor_ / kPageRows[0] == page) SelectRow(cursor_ % kPageRows[0]);
}

// Makes the rows act as one choice: all are released, then row k is checked and disabled. It moves
// neither the cursor nor the music; a k beyond the page leaves every row unchecked.
void CSceneBGMImpl::SelectRow(int k) {
    QelSDK::AssertReport(QEL_HERE, k > 23,
                         SJIS("0-23までの値でお願いします。指定数が大きすぎます %d"), k);
    for (auto& row : rows_) {
        row->SetCheck(false);
        row->SetEnable(true);
    }
    if (QelSDK::CGUICheckButton* row = GetRow(k)) {
        row->SetCheck(true);
        row->SetEnable(false);
    }
}

void CSceneBGMImpl::Play() {
    // The cursor must be inside the list here, since the -1 for an outside one would become a huge
    // unsigned number below. Step and the row handling keep it inside.
    const int track = TrackOf(cursor_);
    // A track that is playing is faded over to the new one; from stopped or paused the track
    // starts directly. The state must therefore be read before it is set to playing.
    if (playState_ == kPlaying)
        app_->GetBGMPlayer().FadePlay(kFadeTicks, track, 0, true);
    else
        app_->GetBGMPlayer().Play(static_cast<unsigned>(track), 0, true);
    SetPlayState(kPlaying);
}

// Only records the state and shows it on the buttons; callers work the player themselves. All
// three are first enabled and unchecked, so that nothing of the previous state remains.
void CSceneBGMImpl::SetPlayState(int state) {
    playState_ = state;
    for (auto& button : states_) {
        button.SetEnableVisible(true, true);
        button.SetCheck(false);
    }
    QelSDK::CGUICheckButton& stop = states_[0];
    QelSDK::CGUICheckButton& play = states_[1];
    QelSDK::CGUICheckButton& pause = states_[2];
    if (state == kStopped) {
        stop.SetCheck(true);
        stop.SetEnable(false);
        // With nothing playing there is nothing to pause.
        pause.SetEnable(false);
    } else if (state == kPlaying) {
        play.SetCheck(true);
        play.SetEnable(false);
    } else {
        // Paused stays enabled, so that a second press resumes.
        pause.SetCheck(true);
    }
}

void CSceneBGMImpl::Step(int by) {
    const int next = cursor_ + by;
    // The list does not wrap: previous on the first track and next on the last do nothing.
    if (next < 0 || next >= kTracks) return;
    cursor_ = next;
    // Also brings back the cursor's page if the other one was being viewed, and selects the new
    // row.
    ShowPage(cursor_ >= kPageRows[0] ? 1 : 0);
    // While stopped, a step only moves the selection. From paused it starts the new track instead
    // of resuming the old one.
    if (playState_ == kPlaying || playState_ == kPaused) Play();
}

void CSceneBGMImpl::Finish() {
    // Once this flag is set, Update and OnGUI ignore further input.
    scene_->SetFinished(true);
    MenuFrame::Play(*app_, MenuFrame::kCancel);
}

void CSceneBGMImpl::Update() {
    if (scene_->IsFinished()) return;
    // A right press acts as the back button and leaves before the controls are updated, so no
    // control reacts in that frame.
    if (app_->GetMouse().IsRightPressed()) {
        Finish();
        return;
    }
    gui_.Update();
}

void CSceneBGMImpl::OnGUI(int id, int event) {
    // Clicks after the back button in the same frame change nothing. The
    // room plays no sound on a focus change.
    if (scene_->IsFinished()) return;
    // Back, tabs and step buttons arrive as clicks; the play controls and rows are check buttons
    // and arrive as toggles.
    if (event == MenuFrame::kClicked) {
        if (id == kBack)
            Finish();
        else if (id == kPage1 || id == kPage2)
            ShowPage(id - kPage1);
        else if (id == kPrevious)
            Step(-1);
        else if (id == kNext)
            Step(1);
    } else if (event == QelSDK::GUI_CHECK_TOGGLED) {
        if (id == kStop) {
            app_->GetBGMPlayer().Stop();
            SetPlayState(kStopped);
        } else if (id == kPlay) {
            Play();
        } else if (id == kPause) {
            if (playState_ == kStopped) {
                Play();
            } else if (playState_ == kPlaying) {
                // The player gets the same call as for a stop. Only the paused state makes the
                // next press resume the track.
                app_->GetBGMPlayer().Stop();
                SetPlayState(kPaused);
            } else {
                app_->GetBGMPlayer().Resume();
                SetPlayState(kPlaying);
            }
        } else if (id >= kFirstRow && id < kFirstRow + GetRowCount()) {
            const int k = id - kFirstRow;
            SelectRow(k);
            // The row number is turned into a position across both pages before Play looks up the
            // track: with 24 rows on the first page, row 6 of page 1 becomes cursor 30.
            cursor_ = page_ == 0 ? k : k + kPageRows[0];
            Play();
        }
    }
}

void CSceneBGMImpl::Draw(QelSDK::CRenderDevice& device) {
    const QelSDK::D3DXVECTOR2 corner{0, 0};
    if (background_.IsLoaded())
        device.DrawTexture(corner, background_, QelSDK::RECT{0, 0, 640, 480}, corner, 255);
    gui_.Draw(&device);
    if (parts_.IsLoaded()) {
        // The page mark is 40 by 20 and sits between the two tabs. It is drawn after the controls
        // because it overlaps the edges of their images.
        const QelSDK::RECT mark =
            page_ == 0 ? QelSDK::RECT{360, 240, 400, 260} : QelSDK::RECT{400, 240, 440, 260};
        device.DrawTexture(QelSDK::D3DXVECTOR2{507, 50}, parts_, mark, corner, 255);
    }
}
