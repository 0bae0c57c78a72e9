/*
 * Holds the size and colour of a filled rectangle and draws it with the layer's fade; until SetUp
 * or ReadParams is called it is black and 0 x 0, so it covers nothing.
 */
#pragma once
// Layer kind 3: a rectangle of one colour (statement Create).
#include "scene/adv/CLayerDraw.h"

class CLayerDrawColor : public CLayerDraw {
public:
    int SetUp(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    bool Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state, QelSDK::CRenderDevice& device,
              int pass) override;
    int ReadParams(const QelSDK::CDataTag& tag, int first) override;
    int WriteParams(QelSDK::CDataTag& tag) override;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::uint8_t blue_ = 0, green_ = 0, red_ = 0;
    int width_ = 0, height_ = 0;
};
