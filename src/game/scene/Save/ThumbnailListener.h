#pragma once
// A slot's thumbnail on the save and load screens: the slot's own picture
// (thumbnail number -1), a cell of the scenario thumbnails, or the empty
// frame; a white veil while focused, the selection frame while checked and
// the protect mark when the slot's flags are exactly 1. All at alpha 255
// when enabled, 128 when disabled.
//
//   listener->SetOwnPicture("data/thumb003.dat");  // after a save: read afresh
//   listener->SetCell(scenarioThumbs, 2);
//   listener->Clear();                             // an empty slot

#include <string>

#include "QelSDK/Etc/Gui/QelGUICheckButton.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class ThumbnailListener : public QelSDK::CheckButtonListener {
public:
    static constexpr int kWidth = 84;
    static constexpr int kHeight = 63;
    // Scenario thumbnail cells exist for these numbers.
    static constexpr int kCellCount = 6;

    explicit ThumbnailListener(const QelSDK::CTextuerImage& parts) : parts_(parts) {}

    // The slot's own picture file. The picture is read from the file again,
    // so a slot saved over shows its new picture.
    void SetOwnPicture(const std::string& path);
    // Cell n of the scenario thumbnails; numbers without a cell draw the
    // empty frame.
    void SetCell(const QelSDK::CTextuerImage& scenarioThumbs, int n);
    // No picture and no mark.
    void Clear();
    void SetMark(int flags) { mark_ = flags; }

    bool HasPicture() const { return hasPicture_; }
    int GetThumbnailNo() const { return thumbnailNo_; }
    int GetMark() const { return mark_; }
    bool IsFocused() const { return focused_; }
    const QelSDK::CTextuerImage& GetPicture() const { return picture_; }

    bool HitTest(QelSDK::GUIPOINT point, bool checked) override;
    void OnFocus(bool focused) override { focused_ = focused; }
    void OnEnable(bool enabled, bool) override { enabled_ = enabled; }
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device, bool checked) override;

private:
    QelSDK::CTextuerImage parts_;
    QelSDK::CTextuerImage picture_;
    bool hasPicture_ = false;
    int thumbnailNo_ = -1;
    int mark_ = 0;
    bool focused_ = false;
    bool enabled_ = true;
};
