#pragma once
// The choice window: the items of a "<MenuStart>" ... "<MenuEnd>" block as a
// column of up to five buttons in the middle of the screen. It reports the
// id of the item clicked; clicks in the first 36 frames after Show choose
// nothing, so the click that ended the previous wait cannot choose.
//
// Typical use by the scene:
//   menu.Init(&keybord, &mouse, device.GetFont(0, 12, 24), &sePlayer);   // scene start
//   menu.Clear(); menu.AddItem(1, caption); menu.AddPlaceholder(); menu.Show();
//   per frame: menu.Update(); menu.Draw(&device);
//              if (menu.GetSelected() != -1) ...variable 2 := GetSelected()...

#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "QelSDK/Graphic/QelFont.h"

namespace QelSDK {
class CDataTag;
class CKeybord;
class CMouse;
class CRenderDevice;
class CSEPlayer;
}  // namespace QelSDK

class CMenuWindow {
public:
    // The row table ends at five.
    static constexpr int kMaxItems = 5;
    static constexpr int kInputDelay = 36;

    struct ITEM {
        int id;
        std::string caption;
    };

    void Init(QelSDK::CKeybord* keybord, QelSDK::CMouse* mouse,
              const std::shared_ptr<QelSDK::IFont>& font, QelSDK::CSEPlayer* sePlayer);
    void Clear();
    // Id -1 is reported and still added; a sixth item is reported and
    // dropped.
    void AddItem(int id, const std::string& caption);
    // "？？？", an item that cannot be chosen.
    void AddPlaceholder();
    void Show();
    void Update();
    void Draw(QelSDK::CRenderDevice* device);
    // -1 until an item is clicked.
    int GetSelected() const { return selection_; }
    void OnGuiEvent(int partId, int eventCode);

    // The "selectmenu" values of the resume data.
    void WriteState(QelSDK::CDataTag& tag) const;
    // Rebuilds the items (placeholders for id -1) and shows them.
    void ReadState(const QelSDK::CDataTag& tag, unsigned first);

    const std::vector<ITEM>& GetItems() const { return items_; }
    QelSDK::CGUIButton* GetButton(int i) const {
        return i >= 0 && i < static_cast<int>(buttons_.size()) ? buttons_[i].get() : nullptr;
    }
    QelSDK::CGUIManager& GetManager() { return manager_; }

private:
    void Append(int id, const std::string& caption);

    std::vector<ITEM> items_;
    QelSDK::CGUIManager manager_;
    std::vector<std::unique_ptr<QelSDK::CGUIButton>> buttons_;
    std::shared_ptr<QelSDK::IFont> font_;
    int selection_ = -1;
    int inputDelay_ = 0;
    QelSDK::CSEPlayer* sePlayer_ = nullptr;
};
