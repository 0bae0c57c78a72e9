/*
 * Runs the save screen: CSceneSave passes its calls to a CSceneSaveImpl, which adds saving to the
 * shared SaveLoadScreen. Init comes first, as it creates the parts and stores the comment and
 * thumbnail number that go into each save. Clicks reach OnGUI, which selects a slot or calls
 * SaveRequest. That saves directly into an empty slot, or shows a dialog whose answer returns
 * through OnDialogYes. The steps share selected_ and mode_.
 */
#include "scene/Save/CSceneSave.h"

#include "CApp.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "scene/Menu/MenuFrame.h"
#include "scene/Save/CSceneSaveImpl.h"
#include "scene/Save/ThumbnailListener.h"

CSceneSave::~CSceneSave() { impl_.reset(); }

void CSceneSave::Start(const std::shared_ptr<CSceneInput>& input) {
    impl_ = std::make_shared<CSceneSaveImpl>(GetApp(), this);
    const auto* record = dynamic_cast<const CSceneSaveInput*>(input.get());
    // Without a CSceneSaveInput, saves take an empty comment and thumbnail number -1.
    impl_->Init(record ? record->comment : std::string(), record ? record->thumbnailNo : -1);
}

void CSceneSave::End(std::shared_ptr<CSceneOutput>&) {
    if (impl_) impl_->End();
}

void CSceneSave::Update() {
    if (impl_) impl_->Update();
}

void CSceneSave::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}

void CSceneSaveImpl::Init(const std::string& comment, int thumbnailNo) {
    // The story's text may hold line breaks; no comment keeps control bytes.
    comment_ = SaveSlots::CleanComment(comment);
    thumbnailNo_ = thumbnailNo;
    Create({kPartsFile, kBackgroundFile, SaveSlots::kSlotsPerPage, kCommentBox, kYes, true,
            kDeleting});
    CSaveFileIndex& saves = app_->GetSaveFileIndex();
    // Draw checks that this picture is loaded, so its place stays blank when there is no quick
    // save.
    if (saves.IsExist(SaveSlots::kQuickSlot)) {
        std::string file;
        saves.GetThumbFileName(file, SaveSlots::kQuickSlot);
        quickThumb_.Release();
        quickThumb_.Load(file);
    }
    // A damaged system data file may remember any page and cursor: only
    // the screen's own count.
    const CSystemData& data = app_->GetSystemData();
    // The page goes first: the cursor is only an index from 0 to 19 within a page, so the slot it
    // means depends on the page.
    SelectPage(SaveSlots::ValidPage(data.GetSavePage()));
    SelectSlot(SaveSlots::ValidIndex(data.GetSaveCursor(), SaveSlots::kSlotsPerPage - 1));
    mode_ = kBrowse;
    app_->GetMouse().PushCursor(0);
}

void CSceneSaveImpl::SelectSlot(int index) {
    if (index < -1 || index >= SaveSlots::kSlotsPerPage) return;
    // Clearing the old check before setting the new one keeps the check when the same index is
    // selected again.
    if (selected_ >= 0) GetThumb(selected_).SetCheck(false);
    selected_ = index;
    if (index >= 0) GetThumb(index).SetCheck(true);
    ShowSelectedControls(Exists(index));
}

void CSceneSaveImpl::SaveRequest() {
    // Nothing is selected: there is no slot to save into.
    if (selected_ < 0) return;
    if (Exists(selected_)) {
        // Nothing is written yet. The mode makes Draw show the overwrite dialog, and SaveSlot runs
        // only after a yes.
        mode_ = kOverwrite;
        ShowDialog();
        return;
    }
    SaveSlot();
}

void CSceneSaveImpl::SaveSlot() {
    if (selected_ < 0) return;
    const int failed = app_->Save(Slot(selected_), comment_, thumbnailNo_);
    // A failed save keeps the slot as the index has it (an empty one stays
    // empty) and sounds like a refusal.
    MenuFrame::Play(*app_, failed != 0 ? MenuFrame::kCancel : MenuFrame::kSaveSound);
    ShowSlotPicture(selected_);
    ShowSelectedControls(Exists(selected_));
}

void CSceneSaveImpl::Update() { UpdateScreen(); }

void CSceneSaveImpl::OnBack() { scene_->SetFinished(true); }

void CSceneSaveImpl::OnDialogYes(int asked) {
    if (asked == kOverwrite) SaveSlot();
}

void CSceneSaveImpl::Draw(QelSDK::CRenderDevice& device) {
    DrawScreen(device);
    if (quickThumb_.IsLoaded())
        device.DrawTexture({500, 277}, quickThumb_,
                           QelSDK::RECT{0, 0, ThumbnailListener::kWidth, ThumbnailListener::kHeight},
                           {0, 0}, 255);
    if (mode_ == kOverwrite) DrawDialog(device, QelSDK::RECT{240, 320, 400, 360});
    if (mode_ == kDeleting) DrawDialog(device, QelSDK::RECT{240, 280, 400, 320});
}

void CSceneSaveImpl::OnGUI(int id, int event) {
    // Events the shared screen has dealt with must not be handled a second time below.
    if (OnCommonGUI(id, event)) return;
    if (event == QelSDK::GUI_CHECK_TOGGLED && id >= kFirstThumb &&
        id < kFirstThumb + SaveSlots::kSlotsPerPage) {
        const int index = id - kFirstThumb;
        if (index == selected_) {
            // The toggle that brought us here may have cleared the check of the selected
            // thumbnail, so it is set again before the save is asked for.
            GetThumb(index).SetCheck(true);
            SaveRequest();
        } else {
            SelectSlot(index);
            if (!Exists(index)) SaveRequest();
        }
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
        return;
    }
    if (event == MenuFrame::kClicked && id == kSave) {
        SaveRequest();
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
    }
}
