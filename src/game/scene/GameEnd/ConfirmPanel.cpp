/*
 * Lays out the two answer buttons and paints the question in layers: dim, panel, question text,
 * then buttons on top.
 */
#include "scene/GameEnd/ConfirmPanel.h"

#include "QelSDK/Graphic/QelRenderDevice.h"
#include "scene/GameEnd/GameEnd_ButtonListener.h"

void ConfirmPanel::Add(QelSDK::CGUIManager& gui, int id,
                       std::shared_ptr<QelSDK::ButtonListener> listener) {
    static constexpr int kX[2] = {235, 335};
    // The id is also the array index, so it must be 0 or 1: kYes goes to x 235, kNo to x 335.
    QelSDK::CGUIButton& button = buttons_[id];
    button.SetListener(listener);
    button.SetPosition(kX[id], 230);
    gui.AddParts(id, &button);
    QelSDK::GUINEIGHBOUR n;
    if (id == kYes) n.right = kNo;
    if (id == kNo) n.left = kYes;
    gui.SetNeighbour(id, n);
    // The first button added loads the picture; the second call tries again just when that load
    // failed.
    if (!panel_.IsLoaded()) panel_.Load(GameEnd_ButtonListener::kPanelFile);
}

void ConfirmPanel::Draw(QelSDK::CRenderDevice& device, QelSDK::CGUIManager& gui, bool dim,
                        const QelSDK::RECT& question, float qx, float qy) {
    if (dim) {
        // Alpha 204 of 255 covers the 640 by 480 screen with 80% black.
        const QelSDK::COLOR32 black(0, 0, 0, kDimAlpha);
        device.DrawRect(QelSDK::D3DXVECTOR2{0, 0}, QelSDK::D3DXVECTOR2{640, 480}, black, black,
                        black, black);
    }
    if (panel_.IsLoaded()) {
        device.DrawTexture(QelSDK::D3DXVECTOR2{216, 154}, panel_, QelSDK::RECT{0, 0, 240, 144},
                           QelSDK::D3DXVECTOR2{0, 0}, 255);
        device.DrawTexture(QelSDK::D3DXVECTOR2{qx, qy}, panel_, question,
                           QelSDK::D3DXVECTOR2{0, 0}, 255);
    }
    gui.Draw(&device);
}
