// The scene that every driver must draw alike (tests/common/CrossDriverScene.h),
// on the software driver, checked against what it must show.
#include <gtest/gtest.h>

#include "CrossDriverScene.h"
#include "DriverFixtures.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"

using namespace QelSDK;

namespace {

TEST(SceneOnTheSoftwareDriver, DrawsEveryPartWhereItBelongs) {
    qeltest::ScratchDir dir;
    softtest::FakeDisplay display({});
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    auto driver = std::make_shared<CVideoCardDriverFS>(1);
    CRenderDevice device;
    RENDERDEVICEPARAM param;
    param.screenMode = 2;
    ASSERT_EQ(device.Create(driver, &param), 0);
    const softtest::SceneResult scene = softtest::DrawScene(device, dir);
    ASSERT_EQ(scene.width, 640);
    EXPECT_EQ(answer.Count(), 0) << answer.LastText();
    // The coloured rectangle, exactly; black around it.
    EXPECT_EQ(scene.At(20, 20), 0x64C80Au);
    EXPECT_EQ(scene.At(59, 49), 0x64C80Au);
    EXPECT_EQ(scene.At(60, 49), 0u);
    EXPECT_EQ(scene.At(19, 20), 0u);
    // The texture, texel for texel.
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 29; x += 3)
            EXPECT_EQ(scene.At(100 + x, 20 + y), softtest::SceneTexel(x, y) & 0xFFFFFFu)
                << x << ", " << y;
    // Half the veil over the texture: (veil x 128 + texel x 127) / 255 per
    // channel, to the nearest.
    const std::uint32_t under = softtest::SceneTexel(40, 35);
    const std::uint32_t blended = scene.At(140, 55);
    const int veil[3] = {200, 40, 60};
    for (int c = 0; c < 3; ++c) {
        const double expected = (veil[c] * 128.0 + ((under >> (8 * c)) & 0xFF) * 127.0) / 255.0;
        EXPECT_NEAR((blended >> (8 * c)) & 0xFF, expected, 1.0) << c;
    }
    // The sprite and the text left something on their places.
    int sprite = 0, text = 0;
    for (int y = 100; y < 116; ++y)
        for (int x = 200; x < 216; ++x) sprite += scene.At(x, y) != 0;
    for (int y = 200; y < 216; ++y)
        for (int x = 20; x < 120; ++x) text += scene.At(x, y) != 0;
    EXPECT_GT(sprite, 200);
    EXPECT_GT(text, 30);
}

}  // namespace
