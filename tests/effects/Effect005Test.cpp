// Effect 005: the flying objects, the character flash, the white-out.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect005.h"

using namespace QelSDK;

namespace {

class Effect005 : public qeltest::EffectFixture {
protected:
    // The white screen's alpha at frame counter n (0 when none is drawn).
    static int White(int n) {
        if (n == 8 || n == 9 || n == 14 || n == 15) return 204;
        if (n >= 31 && n <= 45) return 6 * (n - 30);
        if (n >= 46 && n <= 54) return 186 + 6 * (n - 46);
        if (n >= 55 && n <= 75) return 255;
        if (n >= 76 && n <= 87) return 252 - 21 * (n - 76);
        return 0;
    }
};

// Object 1 arrives on its eighth update, object 0 on its fourteenth.
TEST_F(Effect005, ObjectsFinishOnUpdatesEightAndFourteen) {
    CLayerDrawEffect005 e;
    e.Init();
    for (int update = 1; update <= 16; ++update) {
        e.Update();
        EXPECT_EQ(e.IsFinished(1), update >= 8) << update;
        EXPECT_EQ(e.IsFinished(0), update >= 14) << update;
    }
}

// The white screen follows its table: none at 16-30 and none after 87.
TEST_F(Effect005, WhiteScreenFollowsItsTable) {
    CLayerDrawEffect005 e;
    e.Init();
    for (int n = 1; n <= 120; ++n) {
        auto rects = OfKind(Frame(e), "DrawRect2D");
        if (White(n) == 0) {
            EXPECT_TRUE(rects.empty()) << n;
            continue;
        }
        ASSERT_EQ(rects.size(), 1u) << n;
        EXPECT_EQ(AlphaOf(rects[0]), White(n)) << n;
    }
    EXPECT_EQ(device.GetBlendMode(), 0);
}

// The character's second cell flashes at frames 8 to 28 (255, then fading
// by 16); the picture flash covers the screen at 24-27.
TEST_F(Effect005, CharacterAndPictureFlashes) {
    WritePicture("adv/effect/005/haru.png", 128, 256);
    WritePicture("adv/effect/005/bom.png", 512, 512);
    CLayerDrawEffect005 e;
    e.Init();
    for (int n = 1; n <= 40; ++n) {
        auto quads = OfKind(Frame(e), "DrawTextuer2D");
        std::vector<int> character;
        for (const auto& q : quads)
            if (WidthOf(q) == 128) character.push_back(AlphaOf(q));
        const bool flash = n >= 8 && n <= 28;
        ASSERT_EQ(character.size(), flash ? 2u : 1u) << n;
        EXPECT_EQ(character[0], 255);
        if (flash) {
            EXPECT_EQ(character[1], n <= 13 ? 255 : 240 - 16 * (n - 14)) << n;
        }
        const auto scaled = OfKind(driver->draws, "DrawTextuer2DScale");
        if (n >= 24 && n <= 27) {
            ASSERT_EQ(scaled.size(), 1u) << n;
            EXPECT_EQ(AlphaOf(scaled[0]), n == 24 || n == 27 ? 128 : 255);
        } else {
            EXPECT_TRUE(scaled.empty()) << n;
        }
    }
}

}  // namespace
