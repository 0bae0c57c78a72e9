// The factory rows of effects 019 onwards: argument counts, variants and
// their reports.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect022.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect026.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;
using qeltest::EffectArgs;

namespace {

using EffectFactoryRows = qeltest::EffectFixture;

struct RowCase {
    int n;
    std::initializer_list<int> args;
    int printed;  // the count the report prints, 0: made without a report
};

// Counts below a row's minimum report the printed count; counts a row
// accepts "exactly" are made without one.
TEST_F(EffectFactoryRows, CountsAndReports) {
    const RowCase cases[] = {
        {19, {}, 0},         {20, {}, 0},     {21, {}, 0},
        {22, {}, 0},         {23, {}, 0},     {24, {}, 0},
        {25, {}, 0},         {26, {}, 5},     {26, {1}, 5},
        {26, {0, 0}, 0},     {26, {0, 0, 1}, 0}, {27, {}, 0},
        {28, {}, 0},         {29, {}, 3},     {29, {0}, 0},
        {30, {}, 0},         {31, {}, 0},     {32, {}, 0},
        {33, {}, 0},         {34, {}, 17},    {34, {1}, 0},
        {34, {0, 0}, 17},    {35, {}, 0},     {35, {1}, 0},
        {37, {}, 0},         {39, {}, 0},     {40, {}, 0},
        {41, {}, 0},         {42, {}, 0},     {43, {}, 0},
        {43, {1}, 0},        {44, {}, 0},     {44, {3}, 0},
        {45, {}, 4},         {45, {3}, 0},    {45, {3, 5}, 0},
        {46, {}, 0},         {47, {}, 0},     {48, {}, 3},
        {48, {1}, 0},        {49, {}, 0},
    };
    for (const RowCase& c : cases) {
        const int before = boxes.Count();
        auto e = LayerEffect::MakeEffect(c.n, EffectArgs(c.args));
        if (c.printed == 0) {
            EXPECT_NE(e, nullptr) << c.n;
            EXPECT_EQ(boxes.Count(), before) << c.n << " " << boxes.LastText();
        } else {
            EXPECT_EQ(e, nullptr) << c.n;
            ASSERT_EQ(boxes.Count(), before + 1) << c.n;
            char text[96];
            std::snprintf(text, sizeof text, SJIS("引数が足りません %d個必要です EffectNo=%d"),
                          c.printed, c.n);
            EXPECT_EQ(boxes.LastText().find(text) != std::string::npos, true)
                << c.n << ": " << boxes.LastText();
        }
    }
}

// 026 with exactly two values takes blend mode 0; with three, the third.
TEST_F(EffectFactoryRows, Effect026TwoValuesMeanBlendZero) {
    auto two = LayerEffect::MakeEffect(26, EffectArgs({0, 0}));
    auto three = LayerEffect::MakeEffect(26, EffectArgs({0, 0, 1}));
    ASSERT_TRUE(two && three);
    EXPECT_EQ(static_cast<CLayerDrawEffect026&>(*two).GetBlend(), 0);
    EXPECT_EQ(static_cast<CLayerDrawEffect026&>(*three).GetBlend(), 1);
    device.SetBlendMode(1);
    two->Update();
    two->Draw(device);
    EXPECT_EQ(device.GetBlendMode(), 0);
}

// Rows with "none (0, 0), one (a0, 0), two (a0, a1)": 022 without
// arguments is strike set 0 in colour 0 (035 and 044 follow the same
// rule through the same make function).
TEST_F(EffectFactoryRows, MissingArgumentsReadAsZero) {
    auto e = LayerEffect::MakeEffect(22, EffectArgs({}));
    ASSERT_NE(e, nullptr);
    const auto& strikes = static_cast<CLayerDrawEffect022&>(*e);
    EXPECT_EQ(strikes.GetStrike(0).start, 0);
    EXPECT_EQ(strikes.GetStrike(1).start, 34);
    EXPECT_EQ(strikes.GetStrike(2).start, 70);
    EXPECT_EQ(boxes.Count(), 0);
}

}  // namespace
