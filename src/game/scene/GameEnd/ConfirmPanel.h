#pragma once
// The yes/no panel the quit and back-to-title confirmations share: the two
// buttons with their listeners and neighbours, the panel picture, and the
// drawing of the dimmed screen, the panel and one question.

#include <memory>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class ConfirmPanel {
public:
    enum Id : int { kYes = 0, kNo = 1 };
    static constexpr std::uint8_t kDimAlpha = 204;

    // Makes the two buttons with listeners of type Listener (a
    // GameEnd_ButtonListener or one that behaves like it) in the manager.
    template <class Listener>
    void Create(QelSDK::CGUIManager& gui);

    // The dim (when asked), the panel, the question from the panel picture
    // at the point, then the buttons.
    void Draw(QelSDK::CRenderDevice& device, QelSDK::CGUIManager& gui, bool dim,
              const QelSDK::RECT& question, float qx, float qy);

private:
    void Add(QelSDK::CGUIManager& gui, int id, std::shared_ptr<QelSDK::ButtonListener> listener);

    QelSDK::CTextuerImage panel_;
    QelSDK::CGUIButton buttons_[2];
};

template <class Listener>
void ConfirmPanel::Create(QelSDK::CGUIManager& gui) {
    const QelSDK::RECT hit{16, 6, 76, 28};
    Add(gui, kYes,
        std::make_shared<Listener>(QelSDK::RECT{240, 0, 324, 30}, QelSDK::RECT{240, 48, 324, 80},
                                   hit));
    Add(gui, kNo,
        std::make_shared<Listener>(QelSDK::RECT{336, 0, 424, 30}, QelSDK::RECT{336, 48, 424, 80},
                                   hit));
}
