// The movie scene draws its movie from a texture: the player fills the
// texture's level-0 surface, whatever the driver made it.
#include <gtest/gtest.h>

#include "../movie/MovieTestSupport.h"
#include "QelSDK/Etc/Windows/QelMoviePlayer.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"
#include "RecordingVideoCardDriver.h"

using namespace QelSDK;
using namespace std::chrono_literals;

namespace {

// Plays a real movie into a texture's surface and checks the pixels that arrive. SetUp publishes
// the recording driver as the current one before a test creates its texture, and TearDown
// withdraws it before the fixture's pointer goes. The test then plays, pumps messages until a
// frame is copied, and reads the surface under a lock.
class MovieTextuerTest : public movietest::MovieWindowTest {
protected:
    void SetUp() override {
        MovieWindowTest::SetUp();
        SetVideoCardDriver(driver.get());
    }
    void TearDown() override {
        SetVideoCardDriver(nullptr);
        MovieWindowTest::TearDown();
    }
    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
};

TEST_F(MovieTextuerTest, FrameLandsInTheTexturesLevelZero) {
    // Padding makes the 161 pixel width 256, so the surface is wider than the movie and the copy
    // must respect the area.
    driver->Log().padTexturesToPowerOfTwo = true;
    CTextuerTemporary texture;
    ASSERT_EQ(texture.Create(161, 120, PF_X8R8G8B8), 0);
    std::shared_ptr<ISurfaceBuffer> level0 = texture.GetTextuerBuffer()->GetSurfaceLevel0();
    ASSERT_EQ(level0->GetWidth(), 256);
    CMoviePlayer player;
    ASSERT_EQ(player.Open(Hwnd(), "movie1.ampg"), 0);
    player.Play();
    bool taken = false;
    ASSERT_TRUE(PumpUntil([&] {
        const RECT area{0, 0, 161, 120};
        // The new-frame check comes first, and a failed copy just leaves taken false for another
        // try.
        if (player.IsNewFrame() && player.GetFrame(level0.get(), &area) == 0) taken = true;
        return taken;
    }));
    std::shared_ptr<ISurfaceBufferInfo> info;
    CSurfaceBufferLock lock(level0.get(), info);
    ASSERT_TRUE(info);
    const int probes[4][2] = {{20, 20}, {140, 20}, {20, 100}, {140, 100}};
    for (int q = 0; q < 4; ++q) {
        // A pixel is four bytes stored blue, green, red, so red is px[2].
        const std::uint8_t* px = info->GetLine(probes[q][1]) + probes[q][0] * 4;
        qeltest::QuarterColor c = qeltest::MovieQuarterColor(q);
        EXPECT_NEAR(px[2], c.r, 24) << "quarter " << q;
        EXPECT_NEAR(px[1], c.g, 24) << "quarter " << q;
        EXPECT_NEAR(px[0], c.b, 24) << "quarter " << q;
    }
    // Nothing is drawn past the movie's own width.
    EXPECT_EQ(info->GetLine(60)[200 * 4 + 2], 0);
}

}  // namespace
