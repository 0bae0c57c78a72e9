/*
 * Builds the controls two slot screens share and turns their events into changes of page,
 * selection and mode. UpdateScreen picks one GUI manager per frame by mode_. Both managers report
 * to OnGUI, and OnCommonGUI answers the events that need nothing screen-specific. Create has to
 * run first, because the control getters dereference pointers that it fills. Slot numbers are
 * computed from page_ at the moment of use, so page_ must be current before a slot is looked up.
 */
#include "scene/Save/SaveLoadScreen.h"

#include "CApp.h"
#include "QelSDK/Etc/Gui/QelGUIKeys.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "scene/Menu/MenuFrame.h"
#include "scene/Save/PageSelectListener.h"
#include "scene/Save/SaveButtonListener.h"
#include "scene/Save/SaveFepListener.h"
#include "scene/Save/ThumbnailListener.h"

namespace {

// UpdateScreen treats any other value as an open question, so config_.deleteMode and a derived
// screen's own question modes must differ from these two.
constexpr int kBrowsing = 0, kEditing = 1;
using QelSDK::guikey::kLeft;
using QelSDK::guikey::kRight;
constexpr int kNone = -1;

// Screen position and the two source cells in the parts texture, each as left, top, right, bottom:
// {0, 160, 140, 200} is 140 wide and 40 high.
struct ButtonRow {
    int x, y;
    QelSDK::RECT normal, focused;
};
// In id order, kAction to kComment, because Create uses the loop index as both row and id.
constexpr ButtonRow kButtons[4] = {
    {30, 422, {0, 160, 140, 200}, {0, 120, 140, 160}},
    {176, 422, {140, 160, 280, 200}, {140, 120, 280, 160}},
    {326, 422, {0, 240, 140, 280}, {0, 200, 140, 240}},
    {471, 422, {140, 240, 280, 280}, {140, 200, 280, 240}},
};
constexpr QelSDK::RECT kButtonHit{7, 6, 134, 35};
constexpr ButtonRow kDialog[2] = {
    {245, 230, {280, 120, 360, 160}, {280, 160, 360, 200}},
    {345, 230, {280, 200, 360, 240}, {280, 240, 360, 280}},
};
constexpr QelSDK::RECT kDialogHit{10, 10, 74, 33};
constexpr int kThumbX[5] = {53, 141, 228, 315, 402};
constexpr int kThumbY[4] = {83, 150, 216, 282};
constexpr int kQuickThumbX = 499, kQuickThumbY = 277;
constexpr QelSDK::RECT kDialogPanel{0, 280, 240, 420};
constexpr QelSDK::COLOR32 kWhite{255, 255, 255, 255};

// The manager gets a plain pointer and the caller the owning one, so the result must be kept for
// as long as the manager uses it.
std::unique_ptr<QelSDK::CGUIButton> MakeButton(QelSDK::CGUIManager& gui, int id,
                                               const QelSDK::CTextuerImage& parts,
                                               const ButtonRow& row, const QelSDK::RECT& hit) {
    auto button = std::make_unique<QelSDK::CGUIButton>();
    button->SetListener(std::make_shared<SaveButtonListener>(parts, row.normal, row.focused, hit));
    button->SetPosition(row.x, row.y);
    gui.AddParts(id, button.get());
    return button;
}

}  // namespace

SaveLoadScreen::~SaveLoadScreen() = default;

void SaveLoadScreen::Create(const Config& config) {
    config_ = config;
    // Loaded before any listener is made: ThumbnailListener copies parts_ in its constructor.
    parts_.Load(config.partsFile);
    background_.Load(config.backgroundFile);
    scenarioThumbs_.Load("system\\ScenarioThumb.png");
    // Both managers share one callback, so yesId and yesId + 1 must not collide with the ids of
    // the main controls.
    for (QelSDK::CGUIManager* gui : {&gui_, &dialogGui_}) {
        MenuFrame::SetInput(*gui, *app_);
        gui->SetCallback([this](int id, int event) { OnGUI(id, event); });
    }
    gui_.SetNavigationCallback([this](int current, int key) { return Navigate(current, key); });
    for (int i = 0; i < 4; ++i)
        buttons_[static_cast<size_t>(i)] = MakeButton(gui_, i, parts_, kButtons[i], kButtonHit);
    for (int p = 0; p < SaveSlots::kPageCount; ++p) {
        auto check = std::make_unique<QelSDK::CGUICheckButton>();
        check->SetListener(std::make_shared<PageSelectListener>(parts_, p));
        check->SetPosition(70 + 36 * p, 46);
        gui_.AddParts(kFirstPage + p, check.get());
        pages_[static_cast<size_t>(p)] = std::move(check);
    }
    for (int i = 0; i < config.thumbCount; ++i) {
        auto check = std::make_unique<QelSDK::CGUICheckButton>();
        auto listener = std::make_shared<ThumbnailListener>(parts_);
        check->SetListener(listener);
        // Indexes 0 to 19 fill the grid row by row: 7 is column 2, row 1, at (228, 150). Index 20
        // has a place of its own.
        if (i < SaveSlots::kSlotsPerPage) {
            check->SetPosition(kThumbX[i % 5], kThumbY[i / 5]);
        } else {
            check->SetPosition(kQuickThumbX, kQuickThumbY);
        }
        gui_.AddParts(kFirstThumb + i, check.get());
        // Both vectors grow together, so one index finds a thumbnail and its listener.
        thumbs_.push_back(std::move(check));
        thumbListeners_.push_back(listener);
    }
    for (int i = 0; i < 2; ++i) {
        auto& button = dialog_[static_cast<size_t>(i)];
        button = MakeButton(dialogGui_, config.yesId + i, parts_, kDialog[i], kDialogHit);
        button->SetEnableVisible(false, false);
    }
    // The dialog has no navigation callback; these links join yes and no instead.
    QelSDK::GUINEIGHBOUR yes, no;
    yes.right = config.yesId + 1;
    no.left = config.yesId;
    dialogGui_.SetNeighbour(config.yesId, yes);
    dialogGui_.SetNeighbour(config.yesId + 1, no);
    font_ = app_->GetRenderDevice().GetFont(0, 7, 14);
    box_.SetListener(std::make_shared<SaveFepListener>(font_));
    box_.SetPosition(125, 376);
    box_.SetMaxLength(SaveSlots::kCommentBytes);
    gui_.AddParts(config.boxId, &box_);
    box_.SetEnable(false);
}

void SaveLoadScreen::UpdateScreen() {
    switch (mode_) {
        case kBrowsing:
            // Back is tested before the controls are updated and ends the frame, so a click cannot
            // act on a screen that is being left.
            if (MenuFrame::IsBack(*app_)) {
                OnBack();
                MenuFrame::Play(*app_, MenuFrame::kCancel);
                return;
            }
            gui_.Update();
            break;
        case kEditing:
            // Esc reaches the comment box, which ends the editing.
            gui_.Update();
            break;
        default:
            // Back answers like the no button, with the cancel sound instead of the confirm sound.
            if (MenuFrame::IsBack(*app_)) {
                HideDialog();
                mode_ = kBrowsing;
                MenuFrame::Play(*app_, MenuFrame::kCancel);
                return;
            }
            dialogGui_.Update();
            break;
    }
}

void SaveLoadScreen::Leave() {
    CSystemData& data = app_->GetSystemData();
    data.SetSavePage(page_);
    data.SetSaveCursor(selected_);
    app_->GetMouse().PopCursor();
}

// The range test must come before Slot: on page 3, index -1 would give 3 * 20 - 1 = 59, a slot of
// page 2.
bool SaveLoadScreen::Exists(int index) const {
    return index >= 0 && index < config_.thumbCount &&
           app_->GetSaveFileIndex().IsExist(Slot(index));
}

void SaveLoadScreen::ShowSlotPicture(int index) {
    ThumbnailListener& thumb = GetThumbListener(index);
    CSaveFileIndex& saves = app_->GetSaveFileIndex();
    const int slot = Slot(index);
    if (!saves.IsExist(slot)) {
        thumb.Clear();
        return;
    }
    const SaveIndexEntry& entry = saves.GetEntry(slot);
    // -1 means the slot has a picture file of its own; any other number is a cell of the shared
    // scenario picture.
    if (entry.thumbnailNo == -1) {
        std::string file;
        saves.GetThumbFileName(file, slot);
        thumb.SetOwnPicture(file);
    } else {
        thumb.SetCell(scenarioThumbs_, entry.thumbnailNo);
    }
    // Setting a picture leaves the mark alone, so it is set here for both kinds; Clear resets it
    // for empty slots.
    thumb.SetMark(entry.flags);
}

void SaveLoadScreen::SelectPage(int page) {
    if (page < 0 || page >= SaveSlots::kPageCount) return;
    // Set before the loop, because ShowSlotPicture and Exists work out their slots from page_. The
    // selection keeps its index but now means another slot (index 4 goes from slot 4 to 44 between
    // pages 0 and 2), so OnCommonGUI calls SelectSlot afterwards.
    page_ = page;
    for (int i = 0; i < config_.thumbCount; ++i) {
        ShowSlotPicture(i);
        if (!config_.emptyThumbsEnabled) GetThumb(i).SetEnable(Exists(i));
    }
    for (int p = 0; p < SaveSlots::kPageCount; ++p) {
        GetPageCheck(p).SetCheck(p == page);
        // Disabling the checked page keeps a click from unchecking it, so the checks behave as a
        // group with one choice.
        GetPageCheck(p).SetEnable(p != page);
    }
}

// Pass true only when Exists(selected_) holds: the entry is then read without another test.
void SaveLoadScreen::ShowSelectedControls(bool used) {
    for (int id : {kDelete, kProtect, kComment}) GetButton(id).SetEnableVisible(used, true);
    box_.SetEnable(used);
    box_.SetText(
        used ? SaveSlots::CleanComment(app_->GetSaveFileIndex().GetEntry(Slot(selected_)).comment)
             : std::string());
}

void SaveLoadScreen::ToggleProtect() {
    if (!Exists(selected_)) return;
    CSaveFileIndex& saves = app_->GetSaveFileIndex();
    const int slot = Slot(selected_);
    // The whole value becomes 0 or 1, not just the lowest bit: 1 gives 0, 0 gives 1. The listener
    // draws the mark for exactly 1.
    const int flags = (saves.GetEntry(slot).flags & 1) != 0 ? 0 : 1;
    saves.SetFlags(slot, flags);
    GetThumbListener(selected_).SetMark(flags);
}

void SaveLoadScreen::DeleteSelected() {
    if (!Exists(selected_)) return;
    app_->GetSaveFileIndex().Delete(Slot(selected_));
    GetThumbListener(selected_).Clear();
    box_.SetText(std::string());
    // The index stays selected; selecting it again lets the derived screen react to the slot now
    // being empty.
    SelectSlot(selected_);
}

// Enabling recomputes each state instead of restoring an old one: empty slots stay off unless the
// config allows them.
void SaveLoadScreen::EnableBrowsing(bool enabled) {
    GetButton(kAction).SetEnable(enabled && (config_.emptyThumbsEnabled || Exists(selected_)));
    for (int p = 0; p < SaveSlots::kPageCount; ++p)
        GetPageCheck(p).SetEnable(enabled && p != page_);
    for (int i = 0; i < config_.thumbCount; ++i)
        GetThumb(i).SetEnable(enabled && (config_.emptyThumbsEnabled || Exists(i)));
}

void SaveLoadScreen::BeginEditing() {
    if (mode_ == kEditing || !box_.IsEnable()) return;
    // Set before the box is activated: a GUI_ACTIVATED event comes back to this method and must
    // stop at the guard above. The comment button stays enabled so that a click on it can end the
    // editing.
    mode_ = kEditing;
    EnableBrowsing(false);
    GetButton(kDelete).SetEnable(false);
    GetButton(kProtect).SetEnable(false);
    gui_.SetFocus(config_.boxId);
    gui_.ActivateFocus();
}

bool SaveLoadScreen::CommitEditing() {
    if (mode_ != kEditing) return false;
    // Reset first, so that a GUI_DEACTIVATED event raised by DeactivateFocus finds the editing
    // over and does not store the comment again. Every way of ending through here stores the text;
    // there is no discard.
    mode_ = kBrowsing;
    if (Exists(selected_))
        app_->GetSaveFileIndex().SetComment(Slot(selected_),
                                            SaveSlots::CleanComment(box_.GetText()));
    EnableBrowsing(true);
    gui_.DeactivateFocus();
    SelectSlot(selected_);
    return true;
}

// Does not set mode_. The caller sets it to the question, otherwise UpdateScreen keeps serving the
// main controls, which are all disabled here.
void SaveLoadScreen::ShowDialog() {
    box_.SetEnable(false);
    EnableBrowsing(false);
    for (int id : {kDelete, kProtect, kComment}) GetButton(id).SetEnable(false);
    for (auto& button : dialog_) button->SetEnableVisible(true, true);
    dialogGui_.Refresh();
}

// Leaves mode_ to the caller and derives the controls' states afresh from whether the selected
// slot is used.
void SaveLoadScreen::HideDialog() {
    for (auto& button : dialog_) button->SetEnableVisible(false, false);
    EnableBrowsing(true);
    ShowSelectedControls(Exists(selected_));
    gui_.Refresh();
}

void SaveLoadScreen::DrawScreen(QelSDK::CRenderDevice& device) {
    if (background_.IsLoaded())
        device.DrawTextureScale({0, 0}, background_, QelSDK::RECT{0, 0, 512, 480}, {1.25f, 1.0f},
                                {0, 0}, 255);
    gui_.Draw(&device);
    if (!Exists(selected_) || !font_) return;
    const SaveIndexEntry& entry = app_->GetSaveFileIndex().GetEntry(Slot(selected_));
    std::string title;
    CGameRoutine::GetChapterTitle(title, entry.episode);
    device.DrawText({126, 357}, font_, kWhite, title, -1, 0);
    device.DrawText({420, 357}, font_, kWhite, SaveSlots::CleanComment(entry.date), -1, 0);
}

void SaveLoadScreen::DrawDialog(QelSDK::CRenderDevice& device, const QelSDK::RECT& question) {
    if (parts_.IsLoaded()) {
        device.DrawTexture({216, 154}, parts_, kDialogPanel, {0, 0}, 255);
        device.DrawTexture({252, 186}, parts_, question, {0, 0}, 255);
    }
    dialogGui_.Draw(&device);
}

// False leaves the event to the derived screen, as with clicks on the action button and toggles of
// thumbnails.
bool SaveLoadScreen::OnCommonGUI(int id, int event) {
    if (event == MenuFrame::kFocusGained) {
        MenuFrame::Play(*app_, MenuFrame::kFocus);
        return true;
    }
    if (id == config_.boxId) {
        if (event == QelSDK::GUI_ACTIVATED) BeginEditing();
        if (event == QelSDK::GUI_DEACTIVATED) CommitEditing();
        return true;
    }
    if (event == QelSDK::GUI_CHECK_TOGGLED && id >= kFirstPage && id < kFirstThumb) {
        // Id 8 is page 8 - 5 = 3.
        SelectPage(id - kFirstPage);
        SelectSlot(selected_);
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
        return true;
    }
    if (event != MenuFrame::kClicked) return false;
    if (id == kProtect) {
        ToggleProtect();
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
        return true;
    }
    if (id == kComment) {
        // One button both starts and ends the editing: CommitEditing returns false when there was
        // none to end.
        if (!CommitEditing()) BeginEditing();
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
        return true;
    }
    if (id == kDelete) {
        if (!Exists(selected_)) return true;
        mode_ = config_.deleteMode;
        ShowDialog();
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
        return true;
    }
    if (id == config_.yesId) {
        // Kept because mode_ is reset before the answer is carried out. That order lets
        // OnDialogYes set a new mode without it being overwritten.
        const int asked = mode_;
        HideDialog();
        mode_ = kBrowsing;
        if (asked == config_.deleteMode) {
            DeleteSelected();
        } else {
            OnDialogYes(asked);
        }
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
        return true;
    }
    if (id == config_.yesId + 1) {
        HideDialog();
        mode_ = kBrowsing;
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
        return true;
    }
    return false;
}

// Id 4 belongs to no control and must not be passed, as buttons_ ends at 3. Ids past the
// thumbnails are taken as the box.
bool SaveLoadScreen::IsPartEnabled(int id) const {
    if (id < kFirstPage) return GetButton(id).IsEnable();
    if (id < kFirstThumb) return GetPageCheck(id - kFirstPage).IsEnable();
    if (id < kFirstThumb + config_.thumbCount) return GetThumb(id - kFirstThumb).IsEnable();
    return box_.IsEnable();
}

int SaveLoadScreen::PageMove(int id, int key) const {
    // Takes control ids (5 to 14) despite the parameter's name. SelectPage leaves one page
    // checked, so stepping over a single id is enough: with id 8 checked, right from 7 gives 9.
    auto checked = [&](int page) { return GetPageCheck(page - kFirstPage).IsCheck(); };
    // a, or b when a is the checked page.
    auto skip = [&](int a, int b) { return checked(a) ? b : a; };
    const int first = kFirstPage, last = kFirstThumb - 1;
    if (key == kLeft) {
        // Handled apart because two steps left of id 6 would be 4, outside the row. Id 13 is the
        // mirror case for right.
        if (id == first + 1) return checked(first) ? kNone : first;
        if (id >= first + 2) return skip(id - 1, id - 2);
    }
    if (key == kRight) {
        if (id <= last - 2) return skip(id + 1, id + 2);
        if (id == last - 1) return checked(last) ? kNone : last;
    }
    return kNone;
}
