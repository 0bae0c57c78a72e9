/*
 * Shows a short column of choices and remembers which one was clicked. Items are collected first,
 * then Show turns them into buttons in the GUI manager, and Update and Draw run that manager. Its
 * callback comes back with a button's index, which is turned into the item's id. Init must come
 * before Show, since it supplies the font, the input and the callback.
 */
#include "scene/adv/CMenuWindow.h"

#include <algorithm>

#include "QelSDK/Auxiliary/QelDataTag.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Sound/QelSEPlayer.h"
#include "scene/adv/MenuButtonListener.h"

namespace {

// The y of each button's centre by number of items; x is always 320.
constexpr int kRows[CMenuWindow::kMaxItems][CMenuWindow::kMaxItems] = {
    {240}, {210, 270}, {180, 240, 300}, {150, 210, 270, 330}, {120, 180, 240, 300, 360},
};

constexpr int kFocusSound = 4;

}  // namespace

void CMenuWindow::Init(QelSDK::CKeybord* keybord, QelSDK::CMouse* mouse,
                       const std::shared_ptr<QelSDK::IFont>& font, QelSDK::CSEPlayer* sePlayer) {
    font_ = font;
    sePlayer_ = sePlayer;
    manager_.SetInput(keybord, mouse, nullptr);
    // The callback holds this window's address, so the window must stay in place while the manager
    // can call it.
    manager_.SetCallback([this](int id, int code) { OnGuiEvent(id, code); });
}

void CMenuWindow::Clear() {
    items_.clear();
    // A destroyed button leaves the manager.
    buttons_.clear();
    manager_.Refresh();
}

void CMenuWindow::Append(int id, const std::string& caption) {
    // The row table has no positions for more items, so a surplus one is reported and dropped.
    if (static_cast<int>(items_.size()) >= kMaxItems) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS("選択肢は%d個までです"), kMaxItems);
        return;
    }
    items_.push_back({id, caption});
}

void CMenuWindow::AddItem(int id, const std::string& caption) {
    // -1 is reserved: it marks a placeholder among the items and "nothing chosen" in the
    // selection.
    QelSDK::AssertReport(QEL_HERE, id == -1, SJIS("ＩＤに-1は使用できません"));
    Append(id, caption);
}

void CMenuWindow::AddPlaceholder() { Append(-1, SJIS("？？？")); }

void CMenuWindow::Show() {
    // The old buttons must leave the manager before new ones are added under the same numbers.
    buttons_.clear();
    const int n = static_cast<int>(items_.size());
    for (int i = 0; i < n; ++i) {
        auto listener = std::make_shared<MenuButtonListener>();
        // The listener gets the id's hundreds: 205 gives 2, and a placeholder's -1 gives 0, as
        // integer division cuts towards zero.
        listener->Setup(items_[i].caption, font_, items_[i].id / 100);
        auto button = std::make_unique<QelSDK::CGUIButton>();
        button->SetListener(listener);
        // Three items use the row 180, 240, 300, centred on 240. With no items the loop is
        // skipped, so the row index never becomes -1.
        button->SetPosition(320, kRows[n - 1][i]);
        button->SetId(i);
        // A placeholder is visible but disabled.
        if (items_[i].id == -1) button->SetEnableVisible(false, true);
        // The manager gets a bare pointer; buttons_ owns the button.
        manager_.AddParts(i, button.get());
        QelSDK::GUINEIGHBOUR neighbour;
        // The ends do not wrap: of three items the first has no upper neighbour and the last no
        // lower one.
        neighbour.up = i > 0 ? i - 1 : -1;
        neighbour.down = i + 1 < n ? i + 1 : -1;
        manager_.SetNeighbour(i, neighbour);
        buttons_.push_back(std::move(button));
    }
    selection_ = -1;
    // Input is held back for this many updates, while drawing goes on.
    inputDelay_ = kInputDelay;
}

void CMenuWindow::Update() {
    if (inputDelay_ > 0) {
        --inputDelay_;
        return;
    }
    manager_.Update();
}

void CMenuWindow::Draw(QelSDK::CRenderDevice* device) { manager_.Draw(device); }

void CMenuWindow::OnGuiEvent(int partId, int eventCode) {
    if (eventCode == QelSDK::GUI_FOCUS_GAINED) {
        if (sePlayer_) sePlayer_->Play(kFocusSound, 1);
    } else if (eventCode == QelSDK::GUI_CLICKED) {
        if (partId >= 0 && partId < static_cast<int>(items_.size())) {
            selection_ = items_[partId].id;
        }
    }
}

void CMenuWindow::WriteState(QelSDK::CDataTag& tag) const {
    // The count, then an id and a caption for each item: three items make seven values. The
    // selection is not written.
    tag.AddInt(static_cast<int>(items_.size()));
    for (const ITEM& item : items_) {
        tag.AddInt(item.id);
        tag.AddString(item.caption);
    }
}

void CMenuWindow::ReadState(const QelSDK::CDataTag& tag, unsigned first) {
    Clear();
    const unsigned count = tag.GetValueCount();
    // A start beyond the end of the tag gives an empty menu.
    const int claimed = first < count ? tag.GetInt(first, 0) : 0;
    // An item takes two values: no more than the tag holds.
    const int present = first < count ? static_cast<int>((count - first - 1) / 2) : 0;
    // With 10 values and first = 3, (10 - 3 - 1) / 2 = 3 items fit, so a claimed 50 is cut to 3
    // and a negative count to 0.
    const int n = std::clamp(claimed, 0, present);
    for (int i = 0; i < n; ++i) {
        const unsigned at = first + 1 + 2 * static_cast<unsigned>(i);
        const int id = tag.GetInt(at, -1);
        std::string caption;
        tag.GetString(caption, at + 1, std::string());
        // Placeholders take their own way in, because AddItem would report the -1.
        if (id == -1) {
            AddPlaceholder();
        } else {
            AddItem(id, caption);
        }
    }
    // The restored menu starts with nothing chosen and the full input delay.
    Show();
}
