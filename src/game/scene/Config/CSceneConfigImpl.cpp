/*
 * Runs the settings screen. Init builds the controls of both pages, fills them from the system
 * data and shows page 0; after that EnterPage only shows and hides them. Each frame Update runs
 * the GUI manager, which calls back into OnGUI for clicks, slider moves and toggles and into
 * Navigate for arrow keys. The controls themselves hold the values being edited: sound and screen
 * mode are passed on as they change, while Store copies the rest to the system data on leaving.
 * The font list is a window of kRows rows over fonts_, placed by firstRow_ and marked by
 * selected_.
 */
#include "scene/Config/CSceneConfigImpl.h"

#include <algorithm>
#include <cstdint>

#include "CApp.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "scene/Config/ConfigFontList.h"
#include "scene/Config/ConfigListeners.h"
#include "scene/Menu/MenuFrame.h"
#include "scene/Menu/MenuPictures.h"

using QelSDK::CGUIButton;
using QelSDK::CGUICheckButton;
using QelSDK::CGUIParts;
using QelSDK::CGUISlider;
using QelSDK::RECT;

namespace {

// Upper ends of the sliders, which all start at 0. The two speeds are stored the other way round,
// as range minus slider value: a text speed slider at 45 is stored as 5.
constexpr int kTextSpeedRange = 50;
constexpr int kAutoSpeedRange = 180;
constexpr int kOpacityRange = 255;
constexpr int kVolumeRange = 100;
constexpr int kEvent300 = QelSDK::GUI_CHECK_TOGGLED;
constexpr int kEvent200 = QelSDK::GUI_SLIDER_CHANGED;

struct ButtonRow {
    int id, x, y;
    RECT normal, focused, hit;
};
// A cell is left, top, right, bottom in the parts picture, so {384, 192, 512, 224} is 128 by 32.
// The hit area counts from the button's own corner, and for the two font arrows it is smaller than
// the picture.
constexpr ButtonRow kButtons[] = {
    {0, 328, 426, {384, 192, 512, 224}, {384, 224, 512, 256}, {0, 0, 128, 32}},
    {1, 471, 426, {384, 256, 512, 288}, {384, 288, 512, 320}, {0, 0, 128, 32}},
    {2, 462, 107, {128, 32, 224, 64}, {128, 0, 224, 32}, {0, 0, 96, 32}},
    {3, 462, 127, {128, 32, 224, 64}, {128, 0, 224, 32}, {0, 0, 96, 32}},
    {4, 286, 87, {455, 40, 480, 72}, {455, 8, 480, 40}, {0, 0, 16, 16}},
    {5, 286, 278, {488, 40, 512, 65}, {488, 8, 512, 33}, {0, 0, 16, 16}},
};

// The looks are ordered checked, focused, normal, whereas ButtonRow starts with normal. Swapping
// two of them still compiles and shows the wrong picture.
struct CheckRow {
    int id, x, y;
    RECT checked, focused, normal, hit;
};
constexpr RECT kPairHit{0, 0, 64, 32};
constexpr RECT kOnChecked{0, 0, 64, 32}, kOnFocused{0, 32, 64, 64}, kOnNormal{0, 64, 64, 96};
constexpr RECT kOffChecked{64, 0, 128, 32}, kOffFocused{64, 32, 128, 64},
    kOffNormal{64, 64, 128, 96};
// The hit area is an inset of the 32 by 32 cell, 20 wide and 19 high.
constexpr RECT kSwitchOn{224, 0, 256, 32}, kSwitchOff{256, 0, 288, 32}, kSwitchHit{7, 10, 27, 29};
constexpr RECT kModeHit{0, 0, 96, 32};
constexpr RECT kTabHit{0, 0, 128, 32};
// The ids must keep their order and have no gaps: other methods step through them with sums such
// as kSoundAll + i or kMode0 + m, and find a pair's off member as the on member plus 1.
constexpr CheckRow kChecks[] = {
    {6, 44, 426, {128, 192, 256, 224}, {128, 256, 256, 288}, {128, 224, 256, 256}, kTabHit},
    {7, 186, 426, {256, 192, 384, 224}, {256, 256, 384, 288}, {256, 224, 384, 256}, kTabHit},
    {8, 107, 207, kOnChecked, kOnFocused, kOnNormal, kPairHit},
    {9, 175, 207, kOffChecked, kOffFocused, kOffNormal, kPairHit},
    {10, 107, 264, kOnChecked, kOnFocused, kOnNormal, kPairHit},
    {11, 175, 264, kOffChecked, kOffFocused, kOffNormal, kPairHit},
    {12, 107, 353, kOnChecked, kOnFocused, kOnNormal, kPairHit},
    {13, 175, 353, kOffChecked, kOffFocused, kOffNormal, kPairHit},
    {14, 377, 207, kOnChecked, kOnFocused, kOnNormal, kPairHit},
    {15, 445, 207, kOffChecked, kOffFocused, kOffNormal, kPairHit},
    {16, 377, 264, kOnChecked, kOnFocused, kOnNormal, kPairHit},
    {17, 445, 264, kOffChecked, kOffFocused, kOffNormal, kPairHit},
    {18, 308, 355, {0, 96, 96, 128}, {0, 128, 96, 160}, {0, 160, 96, 192}, kModeHit},
    {19, 391, 355, {96, 96, 192, 128}, {96, 128, 192, 160}, {96, 160, 192, 192}, kModeHit},
    {20, 476, 355, {192, 96, 288, 128}, {192, 128, 288, 160}, {192, 160, 288, 192}, kModeHit},
    {21, 153, 56, kSwitchOn, kSwitchOff, kSwitchOff, kSwitchHit},
    {22, 153, 78, kSwitchOn, kSwitchOff, kSwitchOff, kSwitchHit},
    {23, 153, 100, kSwitchOn, kSwitchOff, kSwitchOff, kSwitchHit},
    {24, 153, 122, kSwitchOn, kSwitchOff, kSwitchOff, kSwitchHit},
};

// The page labels of page 0; `dims` follow the all-sound switch.
struct Label {
    RECT cell;
    int x, y;
    bool dims;
};
constexpr Label kLabels[] = {
    {{0, 192, 96, 224}, 179, 60, false}, {{288, 0, 352, 32}, 415, 60, false},
    {{352, 0, 416, 32}, 69, 81, false},  {{0, 224, 96, 256}, 69, 102, true},
    {{0, 256, 96, 288}, 69, 123, true},  {{0, 288, 96, 320}, 179, 80, true},
    {{288, 0, 352, 32}, 179, 102, true}, {{288, 0, 352, 32}, 179, 123, true},
    {{288, 0, 352, 32}, 415, 80, true},  {{352, 0, 416, 32}, 415, 102, true},
    {{352, 0, 416, 32}, 415, 123, true},
};

// The controls of page 0 that page 1 hides, and those of page 1.
constexpr int kPage0Buttons[] = {2, 3};
constexpr int kPage1Buttons[] = {4, 5};

// The strings are converted once, on the first call, and handed out by reference. The mask keeps
// the index at 0 or 1 for whatever number comes in.
const std::string& SampleText(int which) {
    static const std::string texts[2] = {
        SJIS("テキスト表示のサンプルです"),
        SJIS("画面中央のスクロールバーを\n移動させて調節して下さい"),
    };
    return texts[which & 1];
}

// A stored value v shown as range - v, held to the slider's range however
// large the stored value is.
int Reversed(int range, int stored) {
    // The subtraction is done in 64 bits because a very negative stored value would overflow an
    // int. With range 50, a stored 5 gives 45, a stored 70 gives -20 and is held to 0, and a
    // stored -2147483648 is held to 50.
    const std::int64_t value = std::int64_t{range} - stored;
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, range));
}

}  // namespace

CSceneConfigImpl::CSceneConfigImpl(CApp* app, IScene* scene) : app_(app), scene_(scene) {}

CSceneConfigImpl::~CSceneConfigImpl() {
    // The controls leave the manager before it goes.
    controls_.clear();
}

// The order counts: fonts_ must be filled before CreateControls sizes the scroll slider, the
// controls must exist before ReadSettings sets them, and modeAvailable_ must be known before
// ReadSettings reaches SetRadio. A null font list has ConfigFontList supply one.
void CSceneConfigImpl::Init(bool fromGame, const std::vector<std::string>* fonts) {
    fromGame_ = fromGame;
    fonts_ = fonts ? *fonts : ConfigFontList::Enumerate();
    if (!fromGame_) tittleBackground_.Load(MenuPictures::kTittleBackground);
    MenuFrame::SetInput(gui_, *app_);
    // Both callbacks capture this, so the object must stay at its address from here on.
    gui_.SetCallback([this](int id, int event) { OnGUI(id, event); });
    gui_.SetNavigationCallback([this](int id, int key) { return Navigate(id, key); });
    app_->GetSEPlayer().Load(MenuFrame::kConfigSound, kSEFile, false);
    CreateControls();
    parts_.Load(kPartsFile);
    CreateFontRows();
    const std::shared_ptr<QelSDK::IVideoCardDriver>& driver = app_->GetRenderDevice().GetDriver();
    // With no driver to ask, every mode counts as available. EnterPage asks again whenever page 0
    // is entered.
    for (int m = 0; m < 3; ++m)
        modeAvailable_[m] = !driver || driver->GetScreenModeFormat(m) != QelSDK::PF_NONE;
    ReadSettings();
    // Has to follow ReadSettings, whose ShowFont call makes the font rows visible; entering page 0
    // hides them again.
    EnterPage(0);
    // EnterPage enables the switch pairs through Show, so the auto-skip pair must be disabled once
    // more when skip-unread is on.
    ApplyAutoSkipEnabling();
    app_->GetMouse().PushCursor(0);
    pushedCursor_ = true;
}

// Undoes the cursor push of Init once. The flag makes a second End, or an End without Init, leave
// the cursor stack alone.
void CSceneConfigImpl::End() {
    if (pushedCursor_) app_->GetMouse().PopCursor();
    pushedCursor_ = false;
}

void CSceneConfigImpl::CreateControls() {
    for (const ButtonRow& row : kButtons) {
        auto button = std::make_unique<CGUIButton>();
        button->SetListener(
            std::make_shared<ConfigButtonListener>(&parts_, row.normal, row.focused, row.hit));
        button->SetPosition(row.x, row.y);
        // The manager gets a plain pointer and controls_ keeps the ownership. The pointer has to
        // be taken before the move below empties the local one.
        gui_.AddParts(row.id, button.get());
        controls_[row.id] = std::move(button);
    }
    for (const CheckRow& row : kChecks) {
        auto check = std::make_unique<CGUICheckButton>();
        check->SetListener(std::make_shared<ConfigCheckListener>(&parts_, row.checked, row.focused,
                                                                 row.normal, row.hit));
        check->SetPosition(row.x, row.y);
        gui_.AddParts(row.id, check.get());
        controls_[row.id] = std::move(check);
    }
    auto addSlider = [this](int id, int x, int y, int direction, int range,
                            std::shared_ptr<QelSDK::SliderListener> listener) {
        auto slider = std::make_unique<CGUISlider>();
        slider->SetListener(listener);
        slider->SetDirection(direction);
        slider->SetRange(0, range);
        slider->SetPosition(x, y);
        gui_.AddParts(id, slider.get());
        controls_[id] = std::move(slider);
    };
    // The four volume sliders lie 22 pixels apart, at y 66, 88, 110 and 132, in the order of the
    // sound indexes 0 to 3 used by the system data.
    for (int i = 0; i < 4; ++i)
        addSlider(kMaster + i, 235, 66 + 22 * i, CGUISlider::kHorizontal, kVolumeRange,
                  std::make_shared<ConfigSoundSliderListener>(&parts_));
    addSlider(kTextSpeed, 346, 114, CGUISlider::kHorizontal, kTextSpeedRange,
              std::make_shared<ConfigPage2SliderListener>(&parts_));
    addSlider(kAutoSpeed, 346, 178, CGUISlider::kHorizontal, kAutoSpeedRange,
              std::make_shared<ConfigPage2SliderListener>(&parts_));
    addSlider(kOpacity, 346, 242, CGUISlider::kHorizontal, kOpacityRange,
              std::make_shared<ConfigPage2SliderListener>(&parts_));
    // The slider's value is the index of the font in the top row, so it ends at count - kRows: ten
    // fonts too many give 0 to 10. When all fonts fit, the range is 1 so that it is not empty, and
    // the slider is disabled below.
    const int count = static_cast<int>(fonts_.size());
    addSlider(kFontScroll, 287, 101, CGUISlider::kVertical, count > kRows ? count - kRows : 1,
              std::make_shared<ConfigFontSelectSliderListener>(&parts_));
    if (count <= kRows) GetSlider(kFontScroll)->SetEnable(false);
}

// Creates the rows without fonts, 18 pixels apart from y 92. RefreshRows gives them their fonts
// and decides which are visible, so the same rows serve the list at any scroll position.
void CSceneConfigImpl::CreateFontRows() {
    for (int row = 0; row < kRows; ++row) {
        auto check = std::make_unique<CGUICheckButton>();
        check->SetListener(std::make_shared<ConfigFontCheckListener>());
        check->SetPosition(85, 92 + 18 * row);
        gui_.AddParts(kFirstRow + row, check.get());
        controls_[kFirstRow + row] = std::move(check);
    }
}

// Sets the controls from the system data; Store is the way back, and a change to the scale of a
// value must be made in both.
void CSceneConfigImpl::ReadSettings() {
    const CSystemData& data = app_->GetSystemData();
    SetPair(kVoiceGroup0, data.IsVoiceGroupOn(0));
    SetPair(kVoiceGroup1, data.IsVoiceGroupOn(1));
    SetPair(kEffect, data.IsEffectOn());
    SetPair(kSkipUnread, data.IsSkipUnread());
    SetPair(kAutoSkipRead, data.IsAutoSkipRead());
    screenMode_ = data.GetScreenMode();
    SetRadio(screenMode_);
    app_->SetScreenMode(screenMode_, false);
    for (int i = 0; i < 4; ++i) {
        GetCheck(kSoundAll + i)->SetCheck(data.IsSoundOn(i));
        // Volumes are stored in hundredths of a slider step: 5000 shows as 50. The division drops
        // a remainder, so 5050 also shows as 50 and would be stored back as 5000.
        GetSlider(kMaster + i)->SetValue(data.GetVolume(i) / 100);
    }
    GetSlider(kTextSpeed)->SetValue(Reversed(kTextSpeedRange, data.GetTextSpeed()));
    GetSlider(kAutoSpeed)->SetValue(Reversed(kAutoSpeedRange, data.GetAutoSpeed()));
    GetSlider(kOpacity)->SetValue(data.GetWindowAlpha());
    data.GetFontName(storedFont_);
    // A name that is not in the list ends as no selection, and Store then leaves the font name
    // untouched.
    ShowFont(ConfigFontList::Find(fonts_, storedFont_));
    // Loaded ahead so that the voice test button has only to start it.
    app_->GetVoicePlayer().LoadFile(kVoiceFile);
    ApplySoundDimming();
    // Needed again here: SetPair on skip-unread may have disabled the auto-skip pair, but the
    // SetPair call for auto-skip after it enabled one member again.
    ApplyAutoSkipEnabling();
}

// Gives null for an unknown id. The map keeps the ownership, so the pointer must not be deleted or
// kept beyond the map entry.
QelSDK::CGUIParts* CSceneConfigImpl::GetPart(int id) const {
    auto at = controls_.find(id);
    return at == controls_.end() ? nullptr : at->second.get();
}

// Null for a missing id and for a control of another kind. Many callers use the result unchecked,
// which relies on CreateControls and CreateFontRows having run.
QelSDK::CGUICheckButton* CSceneConfigImpl::GetCheck(int id) const {
    return dynamic_cast<CGUICheckButton*>(GetPart(id));
}

QelSDK::CGUISlider* CSceneConfigImpl::GetSlider(int id) const {
    return dynamic_cast<CGUISlider*>(GetPart(id));
}

// The alpha lives in the listener that draws the control, and each kind has its own listener
// class, hence the casts. A missing control or a listener of another class counts as fully opaque.
int CSceneConfigImpl::GetAlpha(int id) const {
    CGUIParts* part = GetPart(id);
    if (auto* b = dynamic_cast<CGUIButton*>(part))
        if (auto l = std::dynamic_pointer_cast<ConfigButtonListener>(b->GetListener()))
            return l->GetAlpha();
    if (auto* c = dynamic_cast<CGUICheckButton*>(part))
        if (auto l = std::dynamic_pointer_cast<ConfigCheckListener>(c->GetListener()))
            return l->GetAlpha();
    if (auto* s = dynamic_cast<CGUISlider*>(part))
        if (auto l = std::dynamic_pointer_cast<ConfigSoundSliderListener>(s->GetListener()))
            return l->GetAlpha();
    return 255;
}

// Takes the same route as GetAlpha and does nothing where that would answer its default.
void CSceneConfigImpl::SetAlpha(int id, std::uint8_t alpha) {
    CGUIParts* part = GetPart(id);
    if (auto* b = dynamic_cast<CGUIButton*>(part)) {
        if (auto l = std::dynamic_pointer_cast<ConfigButtonListener>(b->GetListener()))
            l->SetAlpha(alpha);
    } else if (auto* c = dynamic_cast<CGUICheckButton*>(part)) {
        if (auto l = std::dynamic_pointer_cast<ConfigCheckListener>(c->GetListener()))
            l->SetAlpha(alpha);
    } else if (auto* s = dynamic_cast<CGUISlider*>(part)) {
        if (auto l = std::dynamic_pointer_cast<ConfigSoundSliderListener>(s->GetListener()))
            l->SetAlpha(alpha);
    }
}

// Sets both flags together, so showing a control also enables it. Whatever should be visible but
// disabled has to be disabled after this call.
void CSceneConfigImpl::Show(int id, bool shown) {
    if (CGUIParts* part = GetPart(id)) part->SetEnableVisible(shown, shown);
}

// --- switches ---

bool CSceneConfigImpl::IsOn(int id) const {
    // A missing id, or one that is not a check button, counts as off.
    const CGUICheckButton* check = GetCheck(id);
    return check && check->IsCheck();
}

// Exactly one member is checked, and that one is disabled so that a click cannot uncheck it; the
// pair changes by clicking the other. With value true the on member is checked and disabled, the
// off member unchecked and enabled.
void CSceneConfigImpl::SetPair(int on, bool value) {
    CGUICheckButton* onMember = GetCheck(on);
    CGUICheckButton* offMember = GetCheck(on + 1);
    onMember->SetCheck(value);
    onMember->SetEnable(!value);
    offMember->SetCheck(!value);
    offMember->SetEnable(value);
    if (on == kSkipUnread) ApplyAutoSkipEnabling();
}

// Skipping unread text takes away the auto-skip choice: both members are disabled and dimmed but
// keep their checks. Since SetPair on the auto-skip pair enables one member, this must run after
// it.
void CSceneConfigImpl::ApplyAutoSkipEnabling() {
    const bool skipping = IsOn(kSkipUnread);
    for (int id : {static_cast<int>(kAutoSkipRead), kAutoSkipRead + 1}) {
        GetPart(id)->SetEnable(!skipping);
        SetAlpha(id, skipping ? kConfigDimmed : 255);
    }
}

// The all-sound switch and the master slider are left out of the list, so they stay usable and the
// sound can be turned on again.
void CSceneConfigImpl::ApplySoundDimming() {
    const bool on = IsOn(kSoundAll);
    for (int id : {kSoundBGM, kSoundSE, kSoundVoice, kBGMVolume, kSEVolume, kVoiceVolume, kSETest,
                   kVoiceTest}) {
        GetPart(id)->SetEnable(on);
        SetAlpha(id, on ? 255 : kConfigDimmed);
    }
}

// A kind of sound is heard only with its own switch and the all-sound switch both on: with all
// sound off and music on, the music is still muted. Sound effects are paused rather than muted.
// Other ids have no effect.
void CSceneConfigImpl::ApplyOneSwitch(int id) {
    const bool on = IsOn(kSoundAll) && IsOn(id);
    if (id == kSoundBGM) app_->GetBGMPlayer().SetMute(!on);
    if (id == kSoundSE) app_->GetSEPlayer().Pause(!on);
    if (id == kSoundVoice) app_->GetVoicePlayer().SetMute(!on);
}

void CSceneConfigImpl::ApplySoundSwitches() {
    for (int id : {kSoundBGM, kSoundSE, kSoundVoice}) ApplyOneSwitch(id);
    ApplySoundDimming();
}

// Players get the product of the master and their own slider, 0 to 10000: master 50 and music 80
// give 4000. Moving the master changes all three players, any other slider just its own. Store
// saves the sliders separately, not this product.
void CSceneConfigImpl::ApplyVolumes(int slider) {
    const int master = GetSlider(kMaster)->GetValue();
    if (slider == kMaster || slider == kBGMVolume)
        app_->GetBGMPlayer().SetVolume(master * GetSlider(kBGMVolume)->GetValue());
    if (slider == kMaster || slider == kSEVolume)
        app_->GetSEPlayer().SetMasterVolume(master * GetSlider(kSEVolume)->GetValue());
    if (slider == kMaster || slider == kVoiceVolume)
        app_->GetVoicePlayer().SetVolume(master * GetSlider(kVoiceVolume)->GetValue());
}

// Marks the mode on the buttons without switching the display; a mode outside 0 to 2 changes
// nothing. The current mode stays visible but disabled, like the checked member of a pair.
void CSceneConfigImpl::SetRadio(int mode) {
    if (mode < 0 || mode > 2) return;
    screenMode_ = mode;
    for (int m = 0; m < 3; ++m) {
        CGUICheckButton* member = GetCheck(kMode0 + m);
        member->SetCheck(m == mode);
        // A mode the display cannot show stays hidden.
        member->SetEnableVisible(m != mode && modeAvailable_[m], modeAvailable_[m]);
    }
}

void CSceneConfigImpl::ChooseScreenMode(int mode) {
    SetRadio(mode);
    // The new mode has to reach the system data through this call, because Update marks the
    // buttons from there on the next frame and would otherwise go back to the old one.
    app_->SetScreenMode(mode, false);
}

// --- pages ---

void CSceneConfigImpl::EnterPage(int page) {
    page_ = page;
    const bool first = page == 0;
    pageBackground_.Load(first ? kPage0File : kPage1File);
    // The two tabs work like a pair: the one of the current page is checked and disabled, so a
    // click can only lead to the other page.
    GetCheck(kTab0)->SetCheck(first);
    GetCheck(kTab0)->SetEnable(!first);
    GetCheck(kTab1)->SetCheck(!first);
    GetCheck(kTab1)->SetEnable(first);
    for (int id : kPage0Buttons) Show(id, first);
    // Runs over a whole span of ids, so a new id placed inside it would be shown with page 0. The
    // screen-mode buttons are in the span too and are set again below by what the display offers.
    for (int id = kVoiceGroup0; id <= kSoundVoice; ++id) Show(id, first);
    for (int id = kMaster; id <= kVoiceVolume; ++id) Show(id, first);
    for (int id : kPage1Buttons) Show(id, !first);
    for (int id = kTextSpeed; id <= kFontScroll; ++id) Show(id, !first);
    if (first) {
        const std::shared_ptr<QelSDK::IVideoCardDriver>& driver =
            app_->GetRenderDevice().GetDriver();
        for (int m = 0; m < 3; ++m) {
            modeAvailable_[m] = !driver || driver->GetScreenModeFormat(m) != QelSDK::PF_NONE;
            Show(kMode0 + m, modeAvailable_[m]);
        }
        // The checks are cleared as well as hidden. Nothing is lost, since selected_ keeps the
        // choice and RefreshRows marks it again on page 1.
        for (int id = kFirstRow; id <= kLastRow; ++id) {
            Show(id, false);
            GetCheck(id)->SetCheck(false);
        }
        return;
    }
    RefreshRows();
    // Show has just enabled the scroll slider. When all fonts fit there is nothing to scroll, so
    // it stays visible but disabled.
    if (static_cast<int>(fonts_.size()) <= kRows)
        GetPart(kFontScroll)->SetEnableVisible(false, true);
    RestartSample();
}

// --- the font list ---

void CSceneConfigImpl::SelectFont(int index) {
    // Changes the selection and the sample's font but not the rows, which RefreshRows or ClickRow
    // must mark. An index outside the list, such as -1, shows the sample in the device's font 0 at
    // the same size.
    selected_ = index;
    if (index >= 0 && index < static_cast<int>(fonts_.size()))
        sampleFont_ = app_->GetRenderDevice().CreateFont(fonts_[index], 12, 24);
    else
        sampleFont_ = app_->GetRenderDevice().GetFont(0, 12, 24);
}

// Selects a font and scrolls it into view. Normally it goes to the top row; when fewer than kRows
// fonts remain from it to the end, the last full window is shown instead, and a list shorter than
// the window starts at 0. An index outside the list becomes -1 and leaves the scroll position to
// RefreshRows.
void CSceneConfigImpl::ShowFont(int index) {
    const int count = static_cast<int>(fonts_.size());
    if (index < 0 || index >= count) index = -1;
    SelectFont(index);
    if (index >= 0) {
        firstRow_ = index;
        if (count <= kRows - 1)
            firstRow_ = 0;
        else if (count - index <= kRows - 1)
            firstRow_ = count - kRows;
    }
    RefreshRows();
}

void CSceneConfigImpl::RefreshRows() {
    const int count = static_cast<int>(fonts_.size());
    // The inner max keeps the upper bound from going below 0 for a short list, which std::clamp
    // does not allow.
    firstRow_ = std::clamp(firstRow_, 0, std::max(0, count - kRows));
    // Stays -1 when the selected font is scrolled out of the window, which ClickRow has to allow
    // for.
    selectionRow_ = -1;
    for (int row = 0; row < kRows; ++row) {
        CGUICheckButton* check = GetCheck(kFirstRow + row);
        // The cast is unchecked and relies on CreateFontRows having given the rows this listener
        // class.
        auto listener = std::static_pointer_cast<ConfigFontCheckListener>(check->GetListener());
        const int index = firstRow_ + row;
        check->SetCheck(false);
        // Rows past the end of the list give up their font and are hidden and disabled, so they
        // take no clicks.
        if (index >= count) {
            listener->SetFont(std::string(), nullptr);
            check->SetEnableVisible(false, false);
            continue;
        }
        listener->SetFont(fonts_[index], app_->GetRenderDevice().CreateFont(fonts_[index], 8, 16));
        check->SetEnableVisible(true, true);
        // Must come after SetEnableVisible, which would enable the row again. The selected row is
        // checked and disabled, as in a pair.
        if (index == selected_) {
            selectionRow_ = kFirstRow + row;
            check->SetEnable(false);
            check->SetCheck(true);
        }
    }
}

// Moves the mark from the old row to the clicked one without rebuilding the list. With firstRow_
// at 7, a click on row 3 selects font 10.
void CSceneConfigImpl::ClickRow(int id) {
    const int index = firstRow_ + (id - kFirstRow);
    if (index >= static_cast<int>(fonts_.size())) return;
    SelectFont(index);
    // The old selection may be scrolled out of the window, and then there is no row to release.
    if (selectionRow_ >= 0 && selectionRow_ != id) {
        GetCheck(selectionRow_)->SetEnable(true);
        GetCheck(selectionRow_)->SetCheck(false);
    }
    GetCheck(id)->SetCheck(true);
    GetCheck(id)->SetEnable(false);
    selectionRow_ = id;
}

void CSceneConfigImpl::PreviousFont() {
    // Below 1 covers both the first font and no selection.
    if (fonts_.empty() || selected_ < 1) return;
    const int index = selected_ - 1;
    if (index < firstRow_) {
        firstRow_ = index;
        GetSlider(kFontScroll)->SetValue(firstRow_);
    }
    // RefreshRows finds the row to mark by selected_, so it is set first; SelectFont then changes
    // the sample's font.
    selected_ = index;
    RefreshRows();
    SelectFont(index);
}

// With no selection, -1, this goes to font 0. On the last font it does nothing.
void CSceneConfigImpl::NextFont() {
    const int count = static_cast<int>(fonts_.size());
    if (count == 0 || selected_ >= count - 1) return;
    const int index = selected_ + 1;
    if (index >= firstRow_ + kRows) {
        // Scrolls just far enough to put the new font in the bottom row: with the window at 0 and
        // the new index equal to kRows, the window moves to 1.
        firstRow_ = index - (kRows - 1);
        GetSlider(kFontScroll)->SetValue(firstRow_);
    }
    selected_ = index;
    RefreshRows();
    SelectFont(index);
}

// --- the text sample ---

void CSceneConfigImpl::RestartSample() {
    const int bytes = static_cast<int>(SampleText(sampleText_).size());
    // Frames spent on each byte of the text. Slider 45 gives 5, so a 26-byte text takes 130
    // frames; at slider 50 it takes none.
    const int perByte = kTextSpeedRange - GetSlider(kTextSpeed)->GetValue();
    const int frames = bytes * perByte;
    reveal_ = QelSDK::CLinearValue<int>{0, bytes, frames, 0};
    // Counts the reveal plus a pause of 210 minus the auto speed slider. With 130 frames and the
    // slider at 155 it starts at 185, leaving 55 frames after the last byte; the pause is never
    // shorter than 30.
    countdown_ = frames - GetSlider(kAutoSpeed)->GetValue() + 210;
}

void CSceneConfigImpl::AdvanceSample() {
    // The countdown runs during the reveal as well, as its start value includes those frames. The
    // other text comes when both have run out.
    if (countdown_ > 0) --countdown_;
    if (reveal_.elapsed < reveal_.frames) {
        reveal_.Step();
        return;
    }
    if (countdown_ <= 0) {
        sampleText_ ^= 1;
        RestartSample();
    }
}

// --- leaving ---

void CSceneConfigImpl::Finish() { scene_->SetFinished(true); }

// The screen mode is missing here because ChooseScreenMode has already passed it to the app.
void CSceneConfigImpl::Store() {
    CSystemData& data = app_->GetSystemData();
    data.SetVoiceGroupOn(0, IsOn(kVoiceGroup0));
    data.SetVoiceGroupOn(1, IsOn(kVoiceGroup1));
    data.SetEffectOn(IsOn(kEffect));
    data.SetSkipUnread(IsOn(kSkipUnread));
    data.SetAutoSkipRead(IsOn(kAutoSkipRead));
    for (int i = 0; i < 4; ++i) {
        data.SetSoundOn(i, IsOn(kSoundAll + i));
        data.SetVolume(i, GetSlider(kMaster + i)->GetValue() * 100);
    }
    // No clamping is needed on the way back, as the sliders keep within 0 and their range.
    data.SetTextSpeed(kTextSpeedRange - GetSlider(kTextSpeed)->GetValue());
    data.SetAutoSpeed(kAutoSpeedRange - GetSlider(kAutoSpeed)->GetValue());
    data.SetWindowAlpha(GetSlider(kOpacity)->GetValue());
    // With no font chosen the stored one stays.
    if (selected_ >= 0 && selected_ < static_cast<int>(fonts_.size()))
        data.SetFontName(fonts_[selected_]);
}

// Changes the controls and the players but not the system data, which still waits for Store. The
// screen mode is not reset.
void CSceneConfigImpl::Defaults() {
    SetPair(kVoiceGroup0, true);
    SetPair(kVoiceGroup1, true);
    SetPair(kEffect, true);
    SetPair(kSkipUnread, false);
    SetPair(kAutoSkipRead, false);
    for (int i = 0; i < 4; ++i) {
        GetCheck(kSoundAll + i)->SetCheck(true);
        GetSlider(kMaster + i)->SetValue(50);
    }
    // In stored terms these are text speed 5, auto speed 25 and window alpha 204, which is 80
    // percent of 255.
    GetSlider(kTextSpeed)->SetValue(45);
    GetSlider(kAutoSpeed)->SetValue(155);
    GetSlider(kOpacity)->SetValue(204);
    const int gothic = ConfigFontList::Find(fonts_, SJIS(kSystemGothic));
    // If the list lacks this font, the current choice stays.
    if (gothic >= 0) ShowFont(gothic);
    ApplySoundDimming();
    ApplyAutoSkipEnabling();
    ApplySoundSwitches();
    ApplyVolumes(kMaster);
    // Enters the same page again: page 1 gets its rows and sample rebuilt, and page 0 hides the
    // rows that ShowFont made visible.
    EnterPage(page_);
}

// --- the frame ---

void CSceneConfigImpl::Update() {
    if (scene_->IsFinished()) return;
    // Tested before the manager runs, so no control reacts in the frame that leaves the screen.
    if (MenuFrame::IsBack(*app_)) {
        Store();
        Finish();
        MenuFrame::Play(*app_, MenuFrame::kCancel);
        return;
    }
    // Follows the mode in the system data every frame, and also disables the current mode's button
    // again after EnterPage has enabled it.
    if (page_ == 0) SetRadio(app_->GetSystemData().GetScreenMode());
    gui_.Update();
    // Both are tested after gui_.Update, because a click handled there may have changed the page
    // or finished the scene.
    if (page_ == 1 && !scene_->IsFinished()) AdvanceSample();
}

// Draws from back to front, with the controls last. The page picture is 512 wide and is stretched
// by 1.25 to fill 640.
void CSceneConfigImpl::Draw(QelSDK::CRenderDevice& device) {
    if (!fromGame_ && tittleBackground_.IsLoaded())
        device.DrawTexture(QelSDK::D3DXVECTOR2{0, 0}, tittleBackground_, RECT{0, 0, 640, 480},
                           QelSDK::D3DXVECTOR2{0, 0}, 255);
    if (pageBackground_.IsLoaded())
        device.DrawTextureScale(QelSDK::D3DXVECTOR2{0, 0}, pageBackground_, RECT{0, 0, 512, 480},
                                QelSDK::D3DXVECTOR2{1.25f, 1.0f}, QelSDK::D3DXVECTOR2{0, 0}, 255);
    if (page_ == 0) {
        const std::uint8_t dim = IsOn(kSoundAll) ? 255 : kConfigDimmed;
        for (const Label& label : kLabels)
            ConfigDraw::Cell(&device, &parts_, label.x, label.y, label.cell, 0, 0,
                             label.dims ? dim : 255);
    } else {
        // Read from the slider each frame, so the preview follows it without an event. The first
        // cell takes this alpha and the second is drawn over it at full strength; at 0 neither
        // appears.
        const int opacity = GetSlider(kOpacity)->GetValue();
        if (opacity != 0) {
            ConfigDraw::Cell(&device, &parts_, 65, 300, RECT{0, 416, 512, 512}, 0, 0,
                             static_cast<std::uint8_t>(opacity));
            ConfigDraw::Cell(&device, &parts_, 65, 300, RECT{0, 320, 512, 416}, 0, 0, 255);
        }
        if (sampleFont_)
            device.DrawText(QelSDK::D3DXVECTOR2{170, 320}, sampleFont_,
                            QelSDK::COLOR32(255, 255, 255, 255), SampleText(sampleText_),
                            reveal_.GetValue(), 0);
    }
    gui_.Draw(&device);
}

// Focus sounds come before the finished test, so they still play while the screen is closing;
// clicks, slider moves and toggles are ignored by then.
void CSceneConfigImpl::OnGUI(int id, int event) {
    if (event == MenuFrame::kFocusGained) {
        MenuFrame::Play(*app_, MenuFrame::kFocus);
        return;
    }
    if (scene_->IsFinished()) return;
    if (event == MenuFrame::kClicked) {
        switch (id) {
            case kDefaults:
                Defaults();
                MenuFrame::Play(*app_, MenuFrame::kConfirm);
                break;
            case kClose:
                // What acted at once (volumes, mutes, screen mode) stays.
                Finish();
                MenuFrame::Play(*app_, MenuFrame::kCancel);
                break;
            case kSETest:
                MenuFrame::Play(*app_, MenuFrame::kConfigSound);
                break;
            case kVoiceTest:
                app_->GetVoicePlayer().Play(0);
                break;
            case kPrevFont:
                PreviousFont();
                MenuFrame::Play(*app_, MenuFrame::kConfirm);
                break;
            case kNextFont:
                NextFont();
                MenuFrame::Play(*app_, MenuFrame::kConfirm);
                break;
            default:
                break;
        }
        return;
    }
    if (event == kEvent200) {
        if (id >= kMaster && id <= kVoiceVolume) ApplyVolumes(id);
        // Both speeds enter the sample's timing, so it starts over with the new values.
        if (id == kTextSpeed || id == kAutoSpeed) RestartSample();
        if (id == kFontScroll) {
            // The slider gives the font for the top row; the selection stays, and RefreshRows
            // marks it if it is in view.
            firstRow_ = GetSlider(kFontScroll)->GetValue();
            RefreshRows();
        }
        return;
    }
    if (event != kEvent300) return;
    switch (id) {
        case kTab0:
            EnterPage(0);
            break;
        case kTab1:
            EnterPage(1);
            break;
        case kMode0:
        case kMode1:
        case kMode2:
            ChooseScreenMode(id - kMode0);
            break;
        case kSoundAll:
            // The all-sound switch affects all three players and the dimming, while a single
            // switch below affects only its own player.
            ApplySoundSwitches();
            break;
        case kSoundBGM:
        case kSoundSE:
        case kSoundVoice:
            ApplyOneSwitch(id);
            break;
        default:
            if (id >= kVoiceGroup0 && id <= kAutoSkipRead + 1) {
                // Finds the on member from either id: for 13, (13 - 8) % 2 is 1, so on is 12 and
                // the pair is set to off; for 12 the remainder is 0 and the pair is set to on.
                const int on = id - (id - kVoiceGroup0) % 2;
                SetPair(on, id == on);
            } else if (id >= kFirstRow && id <= kLastRow) {
                ClickRow(id);
            } else {
                // Returns rather than breaks, so an id not handled here makes no confirm sound.
                return;
            }
            break;
    }
    MenuFrame::Play(*app_, MenuFrame::kConfirm);
}
