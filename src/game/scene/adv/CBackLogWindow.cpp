/*
 * Stores the passed pages in order and shows a run of them in a fixed set of reusable rows. The
 * slider's value is the index of the entry in the top row; the wheel, the two step buttons and the
 * slider itself all lead to ShowFrom, which refills the rows. Init must come first, since it
 * creates the row listeners and registers the parts and callbacks with the manager. Open then
 * chooses the starting entry, and Update and Draw run per frame.
 */
#include "scene/adv/CBackLogWindow.h"

#include <algorithm>

#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Input/QelMouse.h"
#include "QelSDK/Sound/QelVoicePlayer.h"
#include "scene/adv/BackLog_ButtonListener.h"
#include "scene/adv/BackLog_SliderListener.h"
#include "scene/adv/BackLog_TextButtonListener.h"

namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr unsigned kEsc = 27;

// The index in the table plus kClose is the button's id, so the order must follow kClose, kBack,
// kOn.
struct BUTTONROW {
    int x, y;
    QelSDK::RECT normal, focused, hit;
};

// Close, one entry back, one entry on: rectangles of "system\adv\parts01.png".
constexpr BUTTONROW kButtonRows[3] = {
    {616, -8, {480, 0, 512, 32}, {480, 32, 512, 64}, {5, 0, 32, 25}},
    {616, 8, {480, 64, 512, 96}, {480, 96, 512, 128}, {5, 0, 32, 25}},
    {616, 455, {480, 128, 512, 160}, {480, 160, 512, 196}, {5, 5, 32, 32}},
};

}  // namespace

// No row shows an entry yet, and -1 makes OnGuiEvent ignore a click on it.
CBackLogWindow::CBackLogWindow() { rowEntries_.fill(-1); }
CBackLogWindow::~CBackLogWindow() = default;

void CBackLogWindow::Init(QelSDK::CKeybord* keybord, QelSDK::CMouse* mouse,
                          const std::shared_ptr<QelSDK::IFont>& font,
                          QelSDK::CVoicePlayer* voicePlayer) {
    font_ = font;
    keybord_ = keybord;
    mouse_ = mouse;
    voicePlayer_ = voicePlayer;
    bar_.Load("system\\adv\\parts01.png");
    manager_.SetInput(keybord, mouse, nullptr);

    slider_.SetListener(std::make_shared<BackLog_SliderListener>());
    slider_.SetDirection(QelSDK::CGUISlider::kVertical);
    slider_.SetRange(0, 10000);
    slider_.SetPosition(616, 25);
    slider_.SetId(kSlider);
    slider_.SetEnableVisible(false, false);
    // The manager receives the addresses of members, and the callbacks below capture this, so the
    // window must stay where it is in memory.
    manager_.AddParts(kSlider, &slider_);

    for (int i = 0; i < kRows; ++i) {
        // The listener is also kept under its own type, because ShowFrom calls Setup and
        // GetLineCount on it.
        rowListeners_[i] = std::make_shared<BackLog_TextButtonListener>();
        rows_[i].SetListener(rowListeners_[i]);
        rows_[i].SetId(kFirstRow + i);
        rows_[i].SetEnableVisible(false, false);
        manager_.AddParts(kFirstRow + i, &rows_[i]);
    }
    for (int b = 0; b < 3; ++b) {
        const BUTTONROW& row = kButtonRows[b];
        buttons_[b].SetListener(
            std::make_shared<BackLog_ButtonListener>(row.normal, row.focused, row.hit));
        buttons_[b].SetPosition(row.x, row.y);
        buttons_[b].SetId(kClose + b);
        // Only the close button starts enabled; the others wait for Open to see how many entries
        // there are.
        if (b != 0) buttons_[b].SetEnableVisible(false, false);
        manager_.AddParts(kClose + b, &buttons_[b]);
    }
    manager_.SetCallback([this](int id, int code) { OnGuiEvent(id, code); });
    manager_.SetNavigationCallback([this](int id, int key) { return Navigate(id, key); });
}

void CBackLogWindow::AddEntry(const std::vector<std::string>& names,
                              const std::vector<std::string>& texts,
                              const std::vector<std::string>& voices) {
    entries_.push_back({names, texts, voices});
}

void CBackLogWindow::Open() {
    closed_ = false;
    if (entries_.empty()) return;
    const bool many = entries_.size() > 1;
    if (many) {
        // Five entries give the range 0 to 4, one slider step per entry.
        slider_.SetRange(0, LastEntry());
        slider_.SetValue(LastEntry());
    } else {
        slider_.SetValue(0);
    }
    slider_.SetEnableVisible(many, many);
    // Button ids start at 1, so the array index is the id less one.
    buttons_[kBack - 1].SetEnableVisible(many, many);
    buttons_[kOn - 1].SetEnableVisible(many, many);
    // The newest entry goes to the top row and stands alone. With three entries the window opens
    // on entry 2; one step back shows entries 1 and 2, older above newer.
    ShowFrom(LastEntry());
    manager_.Refresh();
}

void CBackLogWindow::ShowFrom(int first) {
    // The inner max keeps the upper bound from being -1 when there are no entries, as clamp needs
    // its bounds in order.
    first = std::clamp(first, 0, std::max(LastEntry(), 0));
    const int height = font_ ? font_->GetHeight() : 0;
    long long y = 16;
    int row = 0;
    // At most the 20 rows; stop at the newest entry or once y passed 480.
    for (; row < kRows; ++row) {
        const int entry = first + row;
        if (entry > LastEntry() || y > 480) break;
        const ENTRY& e = entries_[static_cast<std::size_t>(entry)];
        // Setup must run before GetLineCount is read below, or the spacing would come from the
        // row's former page.
        rowListeners_[row]->Setup(e.names, e.texts, font_, !e.voices.empty());
        rows_[row].SetPosition(16, static_cast<int>(y));
        rows_[row].SetEnableVisible(true, true);
        rowEntries_[row] = entry;
        // Three lines of height 24 move the next row from y = 16 to 112, gap of 24 included.
        y += static_cast<long long>(height) * rowListeners_[row]->GetLineCount() + 24;
    }
    // The rows left over are disabled and unbound, so neither a click nor an arrow key reaches a
    // page shown there earlier.
    for (; row < kRows; ++row) {
        rows_[row].SetEnableVisible(false, false);
        rowEntries_[row] = -1;
    }
}

int CBackLogWindow::GetRowEntry(int row) const {
    return row >= 0 && row < kRows ? rowEntries_[row] : -1;
}

void CBackLogWindow::Update() {
    const bool right = mouse_ && mouse_->IsRightPressed();
    const bool esc = keybord_ && keybord_->IsKeyPressed(kEsc);
    // Closing returns before the manager runs, so no part handles input in the same frame.
    if (right || esc) {
        closed_ = true;
        if (voicePlayer_) voicePlayer_->StopAll();
        return;
    }
    manager_.Update();
    if (!mouse_ || entries_.empty()) return;
    // Read after the manager's update, so a wheel step starts from the value the slider has by
    // then.
    const int wheel = mouse_->GetWheel();
    // Away from the user goes one entry back, towards the user one on.
    if (wheel > 0) StepValue(-1);
    if (wheel < 0) StepValue(1);
}

void CBackLogWindow::StepValue(int delta) {
    const int value = slider_.GetValue();
    const int next = std::clamp(value + delta, 0, std::max(LastEntry(), 0));
    // At either end the clamped value is unchanged and the rows are not refilled: with three
    // entries, value 2 and delta 1 stay at 2.
    if (next == value) return;
    slider_.SetValue(next);
    ShowFrom(next);
}

void CBackLogWindow::Draw(QelSDK::CRenderDevice* device) {
    if (!device) return;
    const QelSDK::D3DXVECTOR2 at{616, -7};
    if (bar_.IsLoaded()) device->DrawTexture(at, bar_, QelSDK::RECT{448, 0, 480, 512}, {0, 0}, 255);
    manager_.Draw(device);
    // The second strip goes to the same place as the first but after the parts, so the order of
    // these calls decides what covers what.
    if (bar_.IsLoaded()) device->DrawTexture(at, bar_, QelSDK::RECT{416, 0, 448, 512}, {0, 0}, 255);
}

void CBackLogWindow::OnGuiEvent(int partId, int eventCode) {
    if (eventCode == QelSDK::GUI_SLIDER_CHANGED && partId == kSlider) {
        ShowFrom(slider_.GetValue());
        return;
    }
    if (eventCode != QelSDK::GUI_CLICKED) return;
    if (partId >= kFirstRow && partId < kFirstRow + kRows) {
        // Only an entry that exists, and only when it has voices.
        const int entry = rowEntries_[partId - kFirstRow];
        // The entry number comes from the last ShowFrom and is checked against the list before it
        // is used as an index.
        if (entry < 0 || entry > LastEntry() || !voicePlayer_) return;
        const ENTRY& e = entries_[static_cast<std::size_t>(entry)];
        if (e.voices.empty()) return;
        voicePlayer_->Load(e.voices);
        voicePlayer_->PlayAll();
    } else if (partId == kClose) {
        closed_ = true;
        if (voicePlayer_) voicePlayer_->StopAll();
    } else if (partId == kBack || partId == kOn) {
        const int value = slider_.GetValue();
        const int next = partId == kBack ? std::max(value - 1, 0)
                                         : std::min(value + 1, std::max(LastEntry(), 0));
        slider_.SetValue(next);
        // Called directly, so the rows follow the button whether or not SetValue raises a slider
        // event.
        ShowFrom(next);
    }
}

// ShowFrom fills rows from the top without gaps, so after it has run this is row 0, or -1 when no
// page is shown.
int CBackLogWindow::FirstEnabledRow() const {
    for (int i = 0; i < kRows; ++i) {
        if (rows_[i].IsEnable()) return kFirstRow + i;
    }
    return -1;
}

int CBackLogWindow::Navigate(int partId, int key) {
    // With no focus yet, whichever key is pressed leads to the close button.
    if (partId == -1) return kClose;
    if (partId == kSlider) return key == kLeft ? FirstEnabledRow() : -1;
    if (partId == kClose) {
        if (key == kLeft) return FirstEnabledRow();
        // The same condition under which Open enables the back button, so focus does not move to a
        // disabled part.
        if (key == kDown && entries_.size() >= 2) return kBack;
        return -1;
    }
    if (partId == kBack) {
        if (key == kLeft) return FirstEnabledRow();
        if (key == kUp) return kClose;
        if (key == kDown) return kSlider;
        return -1;
    }
    if (partId == kOn) {
        if (key == kLeft) return FirstEnabledRow();
        if (key == kUp) return kSlider;
        return -1;
    }
    if (partId >= kFirstRow && partId < kFirstRow + kRows) {
        const int n = partId - kFirstRow;
        if (key == kUp) {
            // Looks outward from the current row for the nearest enabled one; at the top the focus
            // stays.
            for (int i = n - 1; i >= 0; --i)
                if (rows_[i].IsEnable()) return kFirstRow + i;
            return -1;
        }
        if (key == kDown) {
            for (int i = n + 1; i < kRows; ++i)
                if (rows_[i].IsEnable()) return kFirstRow + i;
            return -1;
        }
        if (key == kRight) return kClose;
    }
    return -1;
}
