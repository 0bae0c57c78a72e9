#pragma once
// The backlog: every page passed in the current scene (names, texts and
// voice files), listed newest first in up to 20 rows with a slider on the
// right; clicking a row replays its page's voices. The right button, Esc
// and the close button close it.
//
// Typical use by the scene:
//   backlog.Init(&keybord, &mouse, device.GetFont(0, 12, 24), &voicePlayer);  // scene start
//   page end:  backlog.AddEntry(window.GetPageNames(), window.GetPageTexts(), voices);
//   opening:   backlog.Open();
//   per frame: backlog.Update(); backlog.Draw(&device); if (backlog.IsClosed()) ...

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "QelSDK/Etc/Gui/QelGUISlider.h"
#include "QelSDK/Graphic/QelFont.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

namespace QelSDK {
class CKeybord;
class CMouse;
class CRenderDevice;
class CVoicePlayer;
}  // namespace QelSDK
class BackLog_TextButtonListener;

class CBackLogWindow {
public:
    static constexpr int kRows = 20;
    static constexpr int kSlider = 0;
    static constexpr int kClose = 1;
    static constexpr int kBack = 2;
    static constexpr int kOn = 3;
    static constexpr int kFirstRow = 100;

    struct ENTRY {
        std::vector<std::string> names;
        std::vector<std::string> texts;
        std::vector<std::string> voices;
    };

    CBackLogWindow();
    ~CBackLogWindow();
    CBackLogWindow(const CBackLogWindow&) = delete;
    CBackLogWindow& operator=(const CBackLogWindow&) = delete;

    void Init(QelSDK::CKeybord* keybord, QelSDK::CMouse* mouse,
              const std::shared_ptr<QelSDK::IFont>& font, QelSDK::CVoicePlayer* voicePlayer);
    void AddEntry(const std::vector<std::string>& names, const std::vector<std::string>& texts,
                  const std::vector<std::string>& voices);
    // Starts at the newest entry.
    void Open();
    void Update();
    bool IsClosed() const { return closed_; }
    void Draw(QelSDK::CRenderDevice* device);
    void OnGuiEvent(int partId, int eventCode);
    // The part an arrow key leads to from `partId`; -1 keeps the focus.
    int Navigate(int partId, int key);

    const std::vector<ENTRY>& GetEntries() const { return entries_; }
    // The entry shown in row `row`, -1 when the row is not in use.
    int GetRowEntry(int row) const;
    QelSDK::CGUISlider& GetSlider() { return slider_; }
    QelSDK::CGUIButton& GetButton(int id) { return buttons_[static_cast<std::size_t>(id - 1)]; }
    QelSDK::CGUIButton& GetRow(int row) { return rows_[static_cast<std::size_t>(row)]; }
    BackLog_TextButtonListener& GetRowListener(int row) {
        return *rowListeners_[static_cast<std::size_t>(row)];
    }
    QelSDK::CGUIManager& GetManager() { return manager_; }

private:
    void ShowFrom(int first);
    int FirstEnabledRow() const;
    int LastEntry() const { return static_cast<int>(entries_.size()) - 1; }
    void StepValue(int delta);

    std::vector<ENTRY> entries_;
    QelSDK::CGUIManager manager_;
    QelSDK::CGUISlider slider_;
    std::array<QelSDK::CGUIButton, kRows> rows_;
    std::array<std::shared_ptr<BackLog_TextButtonListener>, kRows> rowListeners_;
    std::array<int, kRows> rowEntries_{};
    std::array<QelSDK::CGUIButton, 3> buttons_;
    std::shared_ptr<QelSDK::IFont> font_;
    QelSDK::CTextuerImage bar_;
    QelSDK::CVoicePlayer* voicePlayer_ = nullptr;
    QelSDK::CKeybord* keybord_ = nullptr;
    QelSDK::CMouse* mouse_ = nullptr;
    bool closed_ = false;
};
