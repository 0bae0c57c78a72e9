/*
 * Runs the title screen as a small state machine over button pages. The scene shell forwards to an
 * implementation whose BuildPage fills the GUI manager from a fixed table. A click comes back
 * through OnGUI, which either records a result code and finishes the scene or asks for another
 * page; Update carries out that request once the manager has returned. End then hands the recorded
 * code to the output record.
 */
#include "scene/Tittle/CSceneTittle.h"

#include "CApp.h"
#include "scene/Menu/MenuFrame.h"
#include "scene/Menu/MenuPictures.h"
#include "scene/Tittle/CSceneTittleImpl.h"
#include "scene/Tittle/TittleButtonListener.h"

namespace {

constexpr unsigned kTittleTrack = 38;

// One line of the button table: the page it is shown on, its GUI id, its resting position and its
// two rectangles in the parts picture. The narrow flag selects the shorter hit area.
struct ButtonRow {
    int page;
    int id;
    int x, y;
    QelSDK::RECT normal, focused;
    bool narrow;
};

// The buttons of the three pages in the order they slide in; the back
// button (5) belongs to pages 1 and 2.
constexpr ButtonRow kButtons[] = {
    {0, 0, 125, 260, {0, 300, 250, 350}, {250, 300, 500, 350}, false},
    {0, 1, 90, 300, {0, 350, 250, 400}, {250, 350, 500, 400}, false},
    {0, 2, 60, 340, {0, 400, 250, 450}, {250, 400, 500, 450}, false},
    {0, 3, 40, 380, {0, 250, 250, 300}, {250, 250, 500, 300}, false},
    {0, 4, 30, 420, {500, 150, 750, 200}, {750, 150, 950, 200}, false},
    {1, 10, 175, 220, {0, 0, 250, 50}, {250, 0, 500, 50}, false},
    {1, 11, 125, 260, {0, 50, 250, 100}, {250, 50, 500, 100}, false},
    {1, 12, 90, 300, {0, 100, 250, 150}, {250, 100, 500, 150}, false},
    {1, 13, 60, 340, {0, 150, 250, 200}, {250, 150, 500, 200}, false},
    {1, 14, 40, 380, {0, 200, 250, 250}, {250, 200, 500, 250}, false},
    {1, 15, 30, 420, {0, 250, 250, 300}, {250, 250, 500, 300}, false},
    {2, 6, 90, 300, {0, 450, 250, 500}, {250, 450, 500, 500}, false},
    {2, 7, 60, 340, {500, 0, 750, 50}, {750, 0, 950, 50}, false},
    {2, 8, 40, 380, {500, 50, 750, 100}, {750, 50, 950, 100}, false},
    {2, 9, 30, 420, {500, 100, 750, 150}, {750, 100, 950, 150}, false},
};
// Page -1 matches no real page; BuildPage adds this row itself, because its delay depends on the
// page.
constexpr ButtonRow kBackButton = {-1, 5, 260, 420, {500, 200, 650, 250}, {750, 200, 900, 250},
                                   true};

}  // namespace

CSceneTittle::~CSceneTittle() { impl_.reset(); }

void CSceneTittle::Start(const std::shared_ptr<CSceneInput>&) {
    impl_ = std::make_shared<CSceneTittleImpl>(GetApp(), this);
    impl_->Init();
}

void CSceneTittle::End(std::shared_ptr<CSceneOutput>& output) {
    // The record is made even when Start never ran; its code then keeps the default 0.
    auto out = std::make_shared<CSceneTittleOutput>();
    if (impl_) out->code = impl_->End();
    output = out;
}

void CSceneTittle::Update() {
    if (impl_) impl_->Update();
}

void CSceneTittle::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}

void CSceneTittleImpl::Init() {
    const CSystemData& data = app_->GetSystemData();
    unlocked_ = 0;
    // Searching from the top makes the count the highest unlocked episode plus one, whatever lies
    // below it: if episode 3 is the highest, unlocked_ is 4 and episodes 0 to 3 are all offered.
    // With none unlocked it stays 0.
    for (int episode = 5; episode >= 0; --episode)
        if (data.IsUnlocked(episode)) {
            unlocked_ = episode + 1;
            break;
        }
    background_.Load(MenuPictures::kTittleBackground);
    MenuFrame::SetInput(gui_, *app_);
    gui_.SetCallback([this](int id, int event) { OnGUI(id, event); });
    // The callback is set before this because BuildPage ends in a Refresh that can already move
    // the focus.
    BuildPage(0);
    app_->GetMouse().SetCursor(0);
    app_->GetBGMPlayer().Play(kTittleTrack, 0, true);
}

// The pointer belongs to buttons_ and is valid only until the next BuildPage.
QelSDK::CGUIButton* CSceneTittleImpl::GetButton(int id) const {
    for (const auto& b : buttons_)
        if (b->GetId() == id) return b.get();
    return nullptr;
}

void CSceneTittleImpl::BuildPage(int page) {
    // The manager holds plain pointers to the buttons, so they are taken out of it before clear()
    // destroys them.
    for (const auto& b : buttons_) gui_.RemoveParts(b->GetId());
    buttons_.clear();
    auto add = [this](const ButtonRow& row, int delay) {
        auto button = std::make_unique<QelSDK::CGUIButton>();
        button->SetListener(
            std::make_shared<TittleButtonListener>(row.normal, row.focused, row.narrow, delay));
        button->SetPosition(row.x, row.y);
        gui_.AddParts(row.id, button.get());
        // The vector owns the button through a unique_ptr, so its address, already given to the
        // manager, stays the same when the vector grows.
        buttons_.push_back(std::move(button));
    };
    int index = 0;
    for (const ButtonRow& row : kButtons) {
        if (row.page != page) continue;
        // With unlocked_ at 3, ids 10, 11 and 12 pass and 13 is left out, since 13 - 10 is not
        // below 3.
        if (page == 1 && row.id - kFirstEpisode >= unlocked_) continue;
        // index counts only the rows shown, so they start two frames apart without gaps: delays 0,
        // 2, 4 and so on.
        add(row, 2 * index++);
    }
    // On the episode page back starts at once; on page 2 it follows the four rows with a delay of
    // 8.
    if (page == 1) add(kBackButton, 0);
    if (page == 2) add(kBackButton, 2 * index);
    // Must be set before SetNeighbours, which reads page_ to decide whether there is a back button
    // to link.
    page_ = page;
    SetNeighbours();
    if (page == 0)
        if (QelSDK::CGUIButton* extras = GetButton(kExtras)) extras->SetEnableVisible(false, false);
    // A pointer resting over a new button gives it the focus.
    gui_.Refresh();
}

void CSceneTittleImpl::SetNeighbours() {
    // The column's ids top-down, without the back button.
    std::vector<int> column;
    for (const auto& b : buttons_)
        if (b->GetId() != kBack) column.push_back(b->GetId());
    const int n = static_cast<int>(column.size());
    for (int i = 0; i < n; ++i) {
        QelSDK::GUINEIGHBOUR nb;
        // Adding n keeps the index from going negative: with three entries, up from entry 0 gives
        // (0 + 3 - 1) % 3 = 2, the last one.
        nb.up = column[(i + n - 1) % n];
        nb.down = column[(i + 1) % n];
        if (page_ != 0) nb.right = kBack;
        // The last episode leads down to back.
        if (page_ == 1 && i == n - 1) nb.down = kBack;
        gui_.SetNeighbour(column[i], nb);
    }
    // Page 0 has no back button, and an empty column has no first or last entry to link to.
    if (page_ == 0 || n == 0) return;
    QelSDK::GUINEIGHBOUR back;
    if (page_ == 1) {
        // Back's left and right go to the last episode shown.
        back = {column[n - 1], column[0], column[n - 1], column[0]};
    } else {
        back = {column[0], column[0], column[0], column[0]};
    }
    gui_.SetNeighbour(kBack, back);
}

// Only records the result; the scene manager sees the finished flag and End later returns the
// code.
void CSceneTittleImpl::Finish(int code) {
    code_ = code;
    scene_->SetFinished(true);
}

void CSceneTittleImpl::Update() {
    // Pages 1 and 2 go back to page 0; on page 0 the back input does nothing. The page can be
    // rebuilt directly here because no manager event is running, and the return keeps the new
    // buttons out of this frame's GUI update.
    if (page_ != 0 && MenuFrame::IsBack(*app_)) {
        BuildPage(0);
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
        return;
    }
    gui_.Update();
    // Page 0 is a valid request, so "none" is -1 and the test is >= 0.
    if (pendingPage_ >= 0) {
        const int page = pendingPage_;
        pendingPage_ = -1;
        BuildPage(page);
    }
}

void CSceneTittleImpl::OnGUI(int id, int event) {
    if (event == MenuFrame::kFocusGained) {
        MenuFrame::Play(*app_, MenuFrame::kFocus);
        return;
    }
    // After the scene is finished further clicks are ignored, so the first choice's code stands.
    if (event != MenuFrame::kClicked || scene_->IsFinished()) return;
    switch (id) {
        case kStart:
            // With at most one episode unlocked there is nothing to choose, and the scene ends
            // with code 0, the first episode.
            if (unlocked_ >= 2)
                pendingPage_ = 1;
            else
                Finish(0);
            break;
        case kLoadButton: Finish(kLoad); break;
        case kConfigButton: Finish(kConfig); break;
        case kExtras: pendingPage_ = 2; break;
        case kQuitButton: Finish(kQuit); break;
        case kBack: pendingPage_ = 0; break;
        case 6: Finish(kExtra); break;
        case 7: Finish(kMemory); break;
        case 8: Finish(kMusic); break;
        case 9: Finish(kStamp); break;
        default:
            // Ids 10 to 15 become codes 0 to 5, so id 12 ends with 2. Any other id leaves before
            // the confirm sound.
            if (id < kFirstEpisode || id >= kFirstEpisode + 6) return;
            Finish(id - kFirstEpisode);
            break;
    }
    MenuFrame::Play(*app_, MenuFrame::kConfirm);
}

void CSceneTittleImpl::Draw(QelSDK::CRenderDevice& device) {
    if (background_.IsLoaded())
        device.DrawTexture(QelSDK::D3DXVECTOR2{0, 0}, background_, QelSDK::RECT{0, 0, 640, 480},
                           QelSDK::D3DXVECTOR2{0, 0}, 255);
    gui_.Draw(&device);
}
