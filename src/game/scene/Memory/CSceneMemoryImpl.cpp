/*
 * Shows the replay gallery and turns a click into an entry number. Init sets up the back button
 * and the tabs once, while SetTab rebuilds the thumbnails from kTabTable each time a tab opens.
 * The GUI manager's update reports events to OnGUI, which changes the tab or calls Finish; Finish
 * writes the entry into the shared output record and marks the scene finished, after which OnGUI
 * ignores events.
 */
#include "scene/Memory/CSceneMemoryImpl.h"

#include "CApp.h"
#include "scene/Memory/Memory_ButtonListener.h"
#include "scene/Menu/MenuFrame.h"
#include "scene/SceneRecords.h"

// The last number of a row is the sum of the entry counts before it, so the entries run on from
// tab to tab: 6, then 6 + 5 = 11, up to 20 + 2 = 22. A changed count must be carried into the rows
// below it.
const CSceneMemoryImpl::Tab CSceneMemoryImpl::kTabTable[kTabs] = {
    {"system\\memory\\std01.png", "system\\memory\\parts11.png", 6, 0},
    {"system\\memory\\std02.png", "system\\memory\\parts12.png", 5, 6},
    {"system\\memory\\std03.png", "system\\memory\\parts13.png", 3, 11},
    {"system\\memory\\std04.png", "system\\memory\\parts14.png", 3, 14},
    {"system\\memory\\std60.png", "system\\memory\\parts15.png", 3, 17},
    {"system\\memory\\std61.png", "system\\memory\\parts16.png", 2, 20},
};

namespace {

// The eight thumbnail places (part ids 1-8) and their cells in a sheet.
struct Place {
    int x, y;
    QelSDK::RECT cell;
};
// A tab fills these from the front, so its entry count must not exceed eight.
constexpr Place kPlaces[8] = {
    {222, 110, {0, 0, 96, 80}},      {322, 110, {96, 0, 192, 80}},
    {422, 110, {192, 0, 288, 80}},   {522, 110, {288, 0, 384, 80}},
    {222, 190, {0, 80, 96, 160}},    {322, 190, {96, 80, 192, 160}},
    {422, 190, {192, 80, 288, 160}}, {522, 190, {288, 80, 384, 160}},
};

// The row of each tab's looks in the parts sheet.
constexpr int kTabRows[CSceneMemoryImpl::kTabs] = {25, 0, 50, 75, 100, 125};

}  // namespace

void CSceneMemoryImpl::Init(int tab) {
    background_.Load(kBackgroundFile);
    parts_.Load(kPartsFile);
    MenuFrame::SetInput(gui_, *app_);
    gui_.SetCallback([this](int id, int event) { OnGUI(id, event); });
    back_.SetListener(std::make_shared<Memory_ButtonListener>());
    back_.SetPosition(500, 420);
    gui_.AddParts(kBackId, &back_);
    for (int t = 0; t < kTabs; ++t) {
        QelSDK::CGUICheckButton& button = tabs_[static_cast<std::size_t>(t)];
        button.SetListener(std::make_shared<Memory_TabListener>(kTabRows[t]));
        button.SetPosition(87 + 87 * t, 70);
        gui_.AddParts(kFirstTabId + t, &button);
    }
    // Opens the tab after the buttons have their listeners and places, since SetTab checks and
    // disables one of them.
    SetTab(tab);
    app_->GetMouse().SetCursor(0);
    app_->GetBGMPlayer().Play(kMusicTrack, 0, true);
}

void CSceneMemoryImpl::SetTab(int tab) {
    // A number outside the table changes nothing; coming from Init, it leaves the gallery without
    // thumbnails.
    if (tab < 0 || tab >= kTabs) return;
    // All tabs are released first, because the one open until now was disabled and could not be
    // clicked again otherwise.
    for (QelSDK::CGUICheckButton& button : tabs_) {
        button.SetCheck(false);
        button.SetEnableVisible(true, true);
    }
    // Destroying a thumbnail removes it from the manager.
    entries_.clear();
    const Tab& row = kTabTable[tab];
    picture_.Load(row.picture);
    for (int i = 0; i < row.entries; ++i) {
        const Place& place = kPlaces[i];
        auto button = std::make_unique<QelSDK::CGUIButton>();
        button->SetListener(std::make_shared<Memory_ThumbListener>(row.sheet, place.cell));
        button->SetPosition(place.x, place.y);
        // Thumbnail ids start at 1 on each tab, so the old ones must have left the manager by now.
        // The manager gets a plain pointer while entries_ owns the button; moving the unique_ptr
        // does not move the button itself.
        gui_.AddParts(i + 1, button.get());
        entries_.push_back(std::move(button));
    }
    QelSDK::CGUICheckButton& own = tabs_[static_cast<std::size_t>(tab)];
    own.SetCheck(true);
    // The open tab cannot be clicked, so its check cannot be toggled off.
    own.SetEnable(false);
    tab_ = tab;
}

void CSceneMemoryImpl::Finish(int entry) {
    output_->entry = entry;
    scene_->SetFinished(true);
    // Going back leaves the music alone; a chosen replay fades it.
    if (entry != kBackEntry) app_->GetBGMPlayer().FadePlay(kFadeTicks, -1, 0, false);
}

void CSceneMemoryImpl::Update() {
    // Escape and the right button are not this scene's: only its buttons
    // leave it.
    gui_.Update();
}

QelSDK::CGUIButton* CSceneMemoryImpl::GetEntry(int partId) const {
    // Part ids count from 1 and the vector from 0; an id without a thumbnail on the open tab gives
    // null.
    if (partId < 1 || partId > GetEntryCount()) return nullptr;
    return entries_[static_cast<std::size_t>(partId - 1)].get();
}

void CSceneMemoryImpl::OnGUI(int id, int event) {
    // A second click in the frame that finished the scene changes nothing.
    if (scene_->IsFinished()) return;
    if (event == MenuFrame::kFocusGained) {
        MenuFrame::Play(*app_, MenuFrame::kFocus);
    } else if (event == MenuFrame::kClicked) {
        if (id == kBackId) {
            Finish(kBackEntry);
            MenuFrame::Play(*app_, MenuFrame::kCancel);
            return;
        }
        // The offset turns a place on the tab into an entry: the third thumbnail of tab 1 gives 3
        // + 6 = 9. The test of tab_ keeps the table from being read before a tab has opened.
        if (id >= 1 && id <= 8 && tab_ >= 0) Finish(id + kTabTable[tab_].offset);
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
    } else if (event == QelSDK::GUI_CHECK_TOGGLED) {
        if (id >= kFirstTabId && id < kFirstTabId + kTabs) SetTab(id - kFirstTabId);
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
    }
}

void CSceneMemoryImpl::Draw(QelSDK::CRenderDevice& device) {
    const QelSDK::D3DXVECTOR2 corner{0, 0};
    if (background_.IsLoaded())
        device.DrawTexture(corner, background_, QelSDK::RECT{0, 0, 640, 480}, corner, 255);
    if (picture_.IsLoaded())
        device.DrawTexture(corner, picture_, QelSDK::RECT{0, 0, 256, 480}, corner, 255);
    if (parts_.IsLoaded())
        device.DrawTextureScale(QelSDK::D3DXVECTOR2{40, 60}, parts_, QelSDK::RECT{0, 475, 512, 512},
                                QelSDK::D3DXVECTOR2{1.1f, 1.0f}, corner, 255);
    // The buttons come last so that they lie over the background and the tab's picture.
    gui_.Draw(&device);
}
