// Effect 054: the awakening (blackout, eyes opening, shaking).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../tools/DemoEffectPictures.h"
#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect054.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;
using qeltest::EffectArgs;
using qeltest::Placed;
using qeltest::ReadPlaced;

namespace {

class Effect054 : public qeltest::EffectFixture {
protected:
    void SetUp() override {
        EffectFixture::SetUp();
        ASSERT_EQ(demo::SaveEffectPictures("adv/effect/054/"), 0);
        ASSERT_EQ(demo::SaveEffectPictures("adv/effect/汎用青Oグラデ.png"), 0);
        effect.Init();
    }
    // The picture draws at a point relative to the drift.
    std::vector<Placed> At(const std::vector<qeltest::RecordedDraw>& draws, float px,
                           float py) const {
        std::vector<Placed> out;
        for (const Placed& p : ReadPlaced(draws))
            if (p.textured && std::fabs(p.x - (effect.DriftX() + px)) < 1e-3f &&
                std::fabs(p.y - (effect.DriftY() + py)) < 1e-3f)
                out.push_back(p);
        return out;
    }
    // Runs up to the counter; the draws of that frame.
    std::vector<qeltest::RecordedDraw> FrameAt(int counter) {
        std::vector<qeltest::RecordedDraw> draws;
        while (effect.Counter() < counter) draws = Frame(effect);
        return draws;
    }
    CLayerDrawEffect054 effect;
};

constexpr RECT kEyes[11] = {{250, 0, 320, 70},    {320, 0, 390, 70},   {390, 0, 460, 70},
                            {160, 80, 230, 150},  {230, 80, 300, 150}, {300, 80, 370, 150},
                            {370, 80, 440, 150},  {440, 80, 510, 150}, {160, 150, 230, 220},
                            {230, 150, 300, 220}, {300, 150, 370, 220}};

int EyeNumber(const Placed& p) {
    for (int k = 0; k < 11; ++k)
        if (p.left == kEyes[k].left && p.top == kEyes[k].top && p.right == kEyes[k].right &&
            p.bottom == kEyes[k].bottom)
            return k;
    return -1;
}

// Made from no arguments, and from more, without a report.
TEST_F(Effect054, MadeWithoutArguments) {
    EXPECT_NE(LayerEffect::MakeEffect(54, EffectArgs({})), nullptr);
    EXPECT_NE(LayerEffect::MakeEffect(54, EffectArgs({1, 2, 3})), nullptr);
    EXPECT_EQ(boxes.Count(), 0);
}

// Nothing at all on counters 150 and 151; eye cell 0 steadily at full
// alpha on 140 to 174 and never outside them.
TEST_F(Effect054, BlackoutAndSteadyEye) {
    for (int c = 1; c <= 200; ++c) {
        const auto draws = Frame(effect);
        ASSERT_EQ(effect.Counter(), c);
        if (c == 150 || c == 151) {
            EXPECT_TRUE(draws.empty()) << c;
            continue;
        }
        EXPECT_FALSE(draws.empty()) << c;
        const auto steady = At(draws, 315.4f, 70);
        ASSERT_EQ(steady.size(), c >= 140 && c <= 174 ? 1u : 0u) << c;
        if (!steady.empty()) {
            EXPECT_EQ(EyeNumber(steady[0]), 0) << c;
            EXPECT_EQ(steady[0].alpha, 255) << c;
        }
    }
    EXPECT_EQ(device.GetBlendMode(), 0);
    EXPECT_EQ(boxes.Count(), 0);
}

// The opening eyes advance a cell every 8 frames from 174 (eye 1) and 178
// (eye 2). Their fades outlast the eleven cells by a frame (262 and 266
// would be cell 11): there the last cell stays; after the fades nothing.
TEST_F(Effect054, EyeCellsStayInTheTable) {
    const struct {
        int counter;
        std::vector<int> cells;  // eye 1's first, then eye 2's
    } cases[] = {
        {173, {}},       {174, {0}},      {177, {0}},      {178, {0, 0}}, {181, {0, 0}},
        {182, {1, 0}},   {186, {1, 1}},   {190, {2, 1}},   {253, {9, 9}}, {254, {10, 9}},
        {258, {10, 10}}, {261, {10, 10}}, {262, {10, 10}}, {263, {10}},   {266, {10}},
        {267, {}},       {300, {}},
    };
    for (const auto& c : cases) {
        const auto eyes = At(FrameAt(c.counter), 320, 70);
        std::vector<int> cells;
        for (const Placed& p : eyes) cells.push_back(EyeNumber(p));
        EXPECT_EQ(cells, c.cells) << c.counter;
    }
    EXPECT_EQ(CLayerDrawEffect054::EyeCell(262, 174), 10);
    EXPECT_EQ(CLayerDrawEffect054::EyeCell(266, 178), 10);
}

// Before the blackout the close-up walks a step of -1, 0 or 1 a frame;
// from then on it shakes about the centre and never wanders off.
TEST_F(Effect054, DriftWalksThenShakes) {
    float x = 0, y = 0;
    for (int u = 0; u < 400; ++u) {
        effect.Update();
        if (u < 150) {
            EXPECT_LE(std::fabs(effect.DriftX() - x), 1.0f) << u;
            EXPECT_LE(std::fabs(effect.DriftY() - y), 1.0f) << u;
        } else {
            EXPECT_TRUE(effect.DriftX() >= -10 && effect.DriftX() <= 9) << u;
            EXPECT_TRUE(effect.DriftY() >= -15 && effect.DriftY() <= 14) << u;
        }
        x = effect.DriftX();
        y = effect.DriftY();
    }
}

// At rest the effect keeps drawing its last state, the same every frame
// but for the shake.
TEST_F(Effect054, KeepsDrawingAtRest) {
    const auto rested = FrameAt(400);
    EXPECT_EQ(Frame(effect).size(), rested.size());
    EXPECT_FALSE(rested.empty());
    EXPECT_EQ(device.GetBlendMode(), 0);
}

TEST_F(Effect054, Restore) {
    EXPECT_GT(qeltest::ExpectRestoredFrame(*driver, device, 54, {}, 200), 5u);
}

}  // namespace
