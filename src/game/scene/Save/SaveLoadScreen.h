#pragma once
// What the save and load screens have in common: four buttons (the
// screen's own action, delete, protect, comment), ten page checks, the
// slot thumbnails, the comment box and a yes/no dialog on a second GUI
// manager; the current page, the selection and the mode. The save and
// load screens derive from it and add what they do with a slot.
//
//   screen.Create(config);        // controls, textures, font
//   screen.SelectPage(page);      // thumbnails of the page
//   each frame: the screen's Update and Draw
//
// Selections are indexes on the page (0 to 19; on the load screen 20 is
// the quick save), -1 for none. Mode 0 is browsing, 1 editing the comment,
// any other a question in the yes/no dialog.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUICheckButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "QelSDK/Etc/Gui/QelGUITextBox.h"
#include "QelSDK/Graphic/QelTextuerImage.h"
#include "scene/Save/SaveSlots.h"

class CApp;
class IScene;
class ThumbnailListener;
namespace QelSDK {
class IFont;
class CRenderDevice;
}  // namespace QelSDK

class SaveLoadScreen {
public:
    enum Id : int { kAction = 0, kDelete = 1, kProtect = 2, kComment = 3, kFirstPage = 5,
                    kFirstThumb = 15 };
    struct Config {
        const char* partsFile;
        const char* backgroundFile;
        int thumbCount;  // 20, or 21 with the quick save
        int boxId;
        int yesId;       // no is yesId + 1
        // Whether an empty slot's thumbnail can be clicked.
        bool emptyThumbsEnabled;
        int deleteMode;  // the mode of the delete question
    };

    SaveLoadScreen(CApp* app, IScene* scene) : app_(app), scene_(scene) {}
    virtual ~SaveLoadScreen();
    SaveLoadScreen(const SaveLoadScreen&) = delete;
    SaveLoadScreen& operator=(const SaveLoadScreen&) = delete;

    // Shows the page's thumbnails; pages outside 0 to 9 change nothing.
    void SelectPage(int page);
    virtual void SelectSlot(int index) = 0;
    virtual void OnGUI(int id, int event) = 0;
    virtual int Navigate(int current, int key) const = 0;

    int GetMode() const { return mode_; }
    int GetPage() const { return page_; }
    int GetSelected() const { return selected_; }
    // The slot of an index on the current page.
    int Slot(int index) const { return SaveSlots::SlotOf(page_, index); }
    QelSDK::CGUIButton& GetButton(int id) const { return *buttons_[static_cast<size_t>(id)]; }
    QelSDK::CGUIButton& GetDialogButton(int id) const {
        return *dialog_[static_cast<size_t>(id - config_.yesId)];
    }
    QelSDK::CGUICheckButton& GetPageCheck(int page) const { return *pages_[static_cast<size_t>(page)]; }
    QelSDK::CGUICheckButton& GetThumb(int index) const { return *thumbs_[static_cast<size_t>(index)]; }
    ThumbnailListener& GetThumbListener(int index) const {
        return *thumbListeners_[static_cast<size_t>(index)];
    }
    QelSDK::CGUITextBox& GetCommentBox() { return box_; }

protected:
    void Create(const Config& config);
    // One frame of input by mode: browsing, back calls OnBack, else the
    // main controls; editing, the main controls (Esc ends the editing);
    // a question, back closes it, else the dialog's buttons.
    void UpdateScreen();
    // Back while browsing.
    virtual void OnBack() = 0;
    // Yes to a question other than the delete question.
    virtual void OnDialogYes(int /*asked*/) {}
    // Ends the screen: remembers the page and the selection, pops the cursor.
    void Leave();
    bool Exists(int index) const;
    // The thumbnail's picture and mark as the index has the slot.
    void ShowSlotPicture(int index);
    // Buttons 1 to 3 and the comment box by whether the selected slot is
    // used; the box shows its comment.
    void ShowSelectedControls(bool used);
    void ToggleProtect();
    // Deletes the selected slot, when used, and shows it empty.
    void DeleteSelected();
    void BeginEditing();
    // False when not editing.
    bool CommitEditing();
    void ShowDialog();
    void HideDialog();
    // The action button, the page checks and the thumbnails, enabled or not
    // (they stay visible); the current page's check stays disabled.
    void EnableBrowsing(bool enabled);
    // Background, main controls, the selected slot's chapter and date.
    void DrawScreen(QelSDK::CRenderDevice& device);
    // The dialog's panel with its question cell, then its buttons.
    void DrawDialog(QelSDK::CRenderDevice& device, const QelSDK::RECT& question);
    // Events every screen answers alike (focus, comment box, pages,
    // protect, comment, delete and the dialog's buttons); true when handled.
    bool OnCommonGUI(int id, int event);
    // Whether a part (button, page check, thumbnail or the box) is enabled.
    bool IsPartEnabled(int id) const;
    // The arrow-key move along the page checks from page check `id`, past
    // the current page's; -1 for none (up and down are the screen's own).
    int PageMove(int id, int key) const;

    CApp* app_;
    IScene* scene_;
    Config config_{};
    int mode_ = 0;
    int page_ = 0;
    int selected_ = -1;
    // Textures before the parts whose listeners share them.
    QelSDK::CTextuerImage parts_;
    QelSDK::CTextuerImage background_;
    QelSDK::CTextuerImage scenarioThumbs_;
    std::shared_ptr<QelSDK::IFont> font_;
    QelSDK::CGUIManager gui_;
    QelSDK::CGUIManager dialogGui_;
    std::array<std::unique_ptr<QelSDK::CGUIButton>, 4> buttons_;
    std::array<std::unique_ptr<QelSDK::CGUIButton>, 2> dialog_;
    std::array<std::unique_ptr<QelSDK::CGUICheckButton>, SaveSlots::kPageCount> pages_;
    std::vector<std::unique_ptr<QelSDK::CGUICheckButton>> thumbs_;
    std::vector<std::shared_ptr<ThumbnailListener>> thumbListeners_;
    QelSDK::CGUITextBox box_;
};
