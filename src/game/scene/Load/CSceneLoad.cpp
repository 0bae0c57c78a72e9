/*
 * Runs the load screen on top of the shared slot screen and turns one choice into an output
 * record. Clicks reach OnGUI and lead through SelectSlot or LoadSelected to Finish, which fills
 * output_ and marks the scene finished. From then on the set output_ stops updates, events and a
 * second choice. End calls Leave and hands the record over, or an empty pointer if nothing was
 * chosen.
 */
#include "scene/Load/CSceneLoad.h"

#include "CApp.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "scene/Load/CSceneLoadImpl.h"
#include "scene/Menu/MenuFrame.h"
#include "scene/Menu/MenuPictures.h"
#include "scene/Save/ThumbnailListener.h"

CSceneLoad::~CSceneLoad() { impl_.reset(); }

void CSceneLoad::Start(const std::shared_ptr<CSceneInput>& input) {
    impl_ = std::make_shared<CSceneLoadImpl>(GetApp(), this);
    // A missing record, or one of another type, casts to null and counts as opened from the title.
    const auto* record = dynamic_cast<const CSceneLoadInput*>(input.get());
    impl_->Init(record ? record->fromGame : 0);
}

void CSceneLoad::End(std::shared_ptr<CSceneOutput>& output) {
    if (!impl_) return;
    // The caller's pointer is left as it was when the screen ended without a choice.
    if (auto out = impl_->End()) output = out;
}

void CSceneLoad::Update() {
    if (impl_) impl_->Update();
}

void CSceneLoad::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}

void CSceneLoadImpl::Init(int fromGame) {
    if (fromGame == 0) titlePicture_.Load(MenuPictures::kTittleBackground);
    Create({kPartsFile, kBackgroundFile, SaveSlots::kSlotsPerPage + 1, kCommentBox, kYes, false,
            kDeleting});
    // The remembered page counts when it is one of the screen's; the
    // screen opens with nothing selected, so the first click selects.
    SelectPage(SaveSlots::ValidPage(app_->GetSystemData().GetSavePage()));
    SelectSlot(-1);
    mode_ = kBrowse;
    app_->GetMouse().PushCursor(0);
}

std::shared_ptr<CSceneLoadOutput> CSceneLoadImpl::End() {
    Leave();
    return output_;
}

void CSceneLoadImpl::SelectSlot(int index) {
    if (index < -1 || index > SaveSlots::kQuickIndex) return;
    // The old check goes first, so that moving the selection does not leave two thumbnails
    // checked.
    if (selected_ >= 0) GetThumb(selected_).SetCheck(false);
    if (Exists(index)) {
        selected_ = index;
        GetThumb(index).SetCheck(true);
        GetButton(kLoad).SetEnable(true);
        ShowSelectedControls(true);
        return;
    }
    selected_ = -1;
    // The click itself may have checked an unused slot's thumbnail, so the check is taken back
    // here as well.
    if (index >= 0) {
        GetThumb(index).SetCheck(false);
        GetThumb(index).SetEnable(false);
    }
    GetButton(kLoad).SetEnable(false);
    ShowSelectedControls(false);
}

void CSceneLoadImpl::Finish(int type, int slot) {
    if (output_) return;
    output_ = std::make_shared<CSceneLoadOutput>();
    output_->type = type;
    output_->slot = slot;
    scene_->SetFinished(true);
}

void CSceneLoadImpl::LoadSelected() {
    // The slot is looked up again, so a selection whose save is gone does not end the screen.
    if (Exists(selected_)) Finish(1, Slot(selected_));
}

void CSceneLoadImpl::Update() {
    if (output_) return;
    UpdateScreen();
}

void CSceneLoadImpl::OnBack() { Finish(0, -1); }

void CSceneLoadImpl::Draw(QelSDK::CRenderDevice& device) {
    if (titlePicture_.IsLoaded())
        device.DrawTexture({0, 0}, titlePicture_, QelSDK::RECT{0, 0, 640, 480}, {0, 0}, 255);
    DrawScreen(device);
    if (mode_ == kDeleting) DrawDialog(device, QelSDK::RECT{240, 280, 400, 320});
}

void CSceneLoadImpl::OnGUI(int id, int event) {
    // Once the choice is made, later events of the frame change nothing.
    if (output_) return;
    if (OnCommonGUI(id, event)) return;
    if (event == QelSDK::GUI_CHECK_TOGGLED && id >= kFirstThumb && id <= kQuickThumb) {
        const int index = id - kFirstThumb;
        if (index == selected_) {
            // The second click has toggled the selected thumbnail's check, so it is set again
            // before loading.
            GetThumb(index).SetCheck(true);
            LoadSelected();
        } else {
            SelectSlot(index);
        }
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
        return;
    }
    if (event == MenuFrame::kClicked && id == kLoad) {
        LoadSelected();
        MenuFrame::Play(*app_, MenuFrame::kConfirm);
    }
}
