#pragma once
// The listeners of the configuration screen's controls. Each draws its
// control from cells of the screen's parts picture (owned by the scene,
// which outlives its controls) and answers the hit tests of its area.
// Dimmed controls draw at a lower alpha, which the scene sets.

#include <memory>
#include <string>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUICheckButton.h"
#include "QelSDK/Etc/Gui/QelGUISlider.h"
#include "QelSDK/Graphic/QelFont.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

namespace ConfigDraw {
// A cell of the parts picture at the point, the cell's `origin` placed there.
void Cell(QelSDK::CRenderDevice* device, const QelSDK::CTextuerImage* parts, int x, int y,
          const QelSDK::RECT& cell, int originX, int originY, std::uint8_t alpha);
// Whether the point lies in the area, right and bottom excluded.
bool Inside(const QelSDK::RECT& area, QelSDK::GUIPOINT p);
}  // namespace ConfigDraw

// The alpha a dimmed control draws at.
inline constexpr std::uint8_t kConfigDimmed = 128;

class ConfigButtonListener : public QelSDK::ButtonListener {
public:
    ConfigButtonListener(const QelSDK::CTextuerImage* parts, const QelSDK::RECT& normal,
                         const QelSDK::RECT& focused, const QelSDK::RECT& hit)
        : parts_(parts), normal_(normal), focusedCell_(focused), hit_(hit) {}
    bool HitTest(QelSDK::GUIPOINT p) override { return ConfigDraw::Inside(hit_, p); }
    void OnEnable(bool, bool) override {}
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;
    void OnFocus(bool focused) override { focused_ = focused; }

    void SetAlpha(std::uint8_t alpha) { alpha_ = alpha; }
    std::uint8_t GetAlpha() const { return alpha_; }

private:
    const QelSDK::CTextuerImage* parts_;
    QelSDK::RECT normal_, focusedCell_, hit_;
    bool focused_ = false;
    std::uint8_t alpha_ = 255;
};

class ConfigCheckListener : public QelSDK::CheckButtonListener {
public:
    ConfigCheckListener(const QelSDK::CTextuerImage* parts, const QelSDK::RECT& checked,
                        const QelSDK::RECT& focused, const QelSDK::RECT& normal,
                        const QelSDK::RECT& hit)
        : parts_(parts), checked_(checked), focusedCell_(focused), normal_(normal), hit_(hit) {}
    bool HitTest(QelSDK::GUIPOINT p, bool) override { return ConfigDraw::Inside(hit_, p); }
    void OnPress(bool) override { pressed_ = true; }
    void OnRelease(bool) override { pressed_ = false; }
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device, bool checked) override;
    void OnFocus(bool focused) override { focused_ = focused; }
    void OnEnable(bool, bool) override {}

    void SetAlpha(std::uint8_t alpha) { alpha_ = alpha; }
    std::uint8_t GetAlpha() const { return alpha_; }

private:
    const QelSDK::CTextuerImage* parts_;
    QelSDK::RECT checked_, focusedCell_, normal_, hit_;
    bool pressed_ = false;
    bool focused_ = false;
    std::uint8_t alpha_ = 255;
};

// One visible row of the font list: the font's name in the font itself.
class ConfigFontCheckListener : public QelSDK::CheckButtonListener {
public:
    static constexpr int kWidth = 145, kHeight = 17;
    bool HitTest(QelSDK::GUIPOINT p, bool) override;
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device, bool checked) override;
    void OnFocus(bool focused) override { focused_ = focused; }
    void OnEnable(bool, bool) override {}

    void SetFont(const std::string& name, std::shared_ptr<QelSDK::IFont> font) {
        name_ = name;
        font_ = std::move(font);
    }
    const std::string& GetName() const { return name_; }

private:
    std::string name_;
    std::shared_ptr<QelSDK::IFont> font_;
    bool focused_ = false;
};

// What a slider of the screen looks like: its hit areas, its bar along
// which the knob moves, and its cells (the bar's may be empty: none drawn).
struct ConfigSliderLook {
    QelSDK::RECT barHit, knobHit;
    int barOrigin, barLength;
    QelSDK::RECT bar;
    QelSDK::RECT knob, focusedKnob;  // each drawn with its origin at the knob
    int knobOriginX, knobOriginY, focusedOriginX, focusedOriginY;
};

// A slider drawn from a look; the alpha stays 255 unless the scene dims it.
class ConfigSliderListener : public QelSDK::SliderListener {
public:
    ConfigSliderListener(const QelSDK::CTextuerImage* parts, const ConfigSliderLook& look)
        : parts_(parts), look_(look) {}
    bool HitTestBar(QelSDK::GUIPOINT p) override { return ConfigDraw::Inside(look_.barHit, p); }
    bool HitTestKnob(QelSDK::GUIPOINT p) override { return ConfigDraw::Inside(look_.knobHit, p); }
    void Draw(QelSDK::GUIPOINT position, QelSDK::GUIPOINT knob, QelSDK::CRenderDevice* device,
              int value) override;
    void OnFocus(bool focused) override { focused_ = focused; }
    int GetBarOrigin() override { return look_.barOrigin; }
    int GetBarLength() override { return look_.barLength; }

    void SetAlpha(std::uint8_t alpha) { alpha_ = alpha; }
    std::uint8_t GetAlpha() const { return alpha_; }

private:
    const QelSDK::CTextuerImage* parts_;
    ConfigSliderLook look_;
    bool focused_ = false;
    std::uint8_t alpha_ = 255;
};

// The three looks: the four volume sliders (the only ones the scene dims);
// text speed, auto-advance speed and window opacity; the scroll of the font
// list, a knob without a bar.
inline constexpr ConfigSliderLook kConfigSoundSlider{
    .barHit = {0, 0, 177, 17},
    .knobHit = {-5, 0, 5, 14},
    .barOrigin = 5,
    .barLength = 167,
    .bar = {230, 41, 407, 58},
    .knob = {140, 72, 150, 87},
    .focusedKnob = {454, 65, 476, 94},
    .knobOriginX = 5,
    .knobOriginY = 0,
    .focusedOriginX = 11,
    .focusedOriginY = 7,
};
inline constexpr ConfigSliderLook kConfigPage2Slider{
    .barHit = {0, 0, 198, 21},
    .knobHit = {0, 0, 10, 21},
    .barOrigin = 0,
    .barLength = 188,
    .bar = {200, 69, 398, 90},
    .knob = {171, 69, 181, 90},
    .focusedKnob = {490, 69, 503, 90},
    .knobOriginX = 0,
    .knobOriginY = 0,
    .focusedOriginX = 1,
    .focusedOriginY = 0,
};
inline constexpr ConfigSliderLook kConfigFontSelectSlider{
    .barHit = {0, 0, 14, 180},
    .knobHit = {0, 0, 16, 16},
    .barOrigin = 0,
    .barLength = 164,
    .bar = {0, 0, 0, 0},
    .knob = {424, 41, 440, 56},
    .focusedKnob = {424, 9, 440, 25},
    .knobOriginX = 0,
    .knobOriginY = 0,
    .focusedOriginX = 0,
    .focusedOriginY = 0,
};

// A slider of one look, a type of its own so the scene tells them apart.
template <const ConfigSliderLook& Look>
class ConfigLookSliderListener : public ConfigSliderListener {
public:
    explicit ConfigLookSliderListener(const QelSDK::CTextuerImage* parts)
        : ConfigSliderListener(parts, Look) {}
};

using ConfigSoundSliderListener = ConfigLookSliderListener<kConfigSoundSlider>;
using ConfigPage2SliderListener = ConfigLookSliderListener<kConfigPage2Slider>;
using ConfigFontSelectSliderListener = ConfigLookSliderListener<kConfigFontSelectSlider>;
