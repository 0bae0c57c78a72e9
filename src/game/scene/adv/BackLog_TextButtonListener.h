#pragma once
// One row of the backlog: a page's names and texts, the names in a column
// as wide as the widest; a row whose page has voices turns yellow while it
// has the focus.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Graphic/QelFont.h"

class BackLog_TextButtonListener : public QelSDK::ButtonListener {
public:
    static constexpr std::uint32_t kWhite = 0xFFFFFFFF;
    static constexpr std::uint32_t kYellow = 0xFFFFFF00;

    void Setup(const std::vector<std::string>& names, const std::vector<std::string>& texts,
               const std::shared_ptr<QelSDK::IFont>& font, bool hasVoices);
    // The number of texts; one text counts 1 plus its line feeds.
    static int LineCount(const std::vector<std::string>& texts);
    int GetLineCount() const { return lineCount_; }
    std::uint32_t GetColor() const { return color_; }

    bool HitTest(QelSDK::GUIPOINT point) override;
    void OnEnable(bool, bool) override {}
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;
    void OnFocus(bool focused) override;

private:
    std::vector<std::string> names_;
    std::vector<std::string> texts_;
    std::shared_ptr<QelSDK::IFont> font_;
    std::uint32_t color_ = kWhite;
    bool hasVoices_ = false;
    int lineCount_ = 0;
};
