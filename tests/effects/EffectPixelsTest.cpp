// Layer effects on the software driver: what ends up on screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../../tools/DemoEffectPictures.h"
#include "../software/DriverFixtures.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelCamera.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect034.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;

namespace {

// Runs effects through the software driver and compares whole screens of pixels read from its back
// buffer. SetUp installs the image factory and creates the device; a test then saves its pictures,
// makes the effect and skips ahead with bare updates. Frame adds an update of its own before it
// draws, so n bare updates followed by Frame show frame n + 1. All then compares the returned
// pixels with one colour.
class EffectPixels : public ::testing::Test {
protected:
    void SetUp() override {
        SetImageFileFactory(std::make_shared<CImageFileFactory>());
        RENDERDEVICEPARAM param;
        param.screenMode = 2;
        ASSERT_EQ(device.Create(driver, &param), 0);
        camera.Set2D(640, 480, 1, 1000);
    }
    void TearDown() override { SetImageFileFactory(nullptr); }

    void Pictures(std::initializer_list<const char*> effects) {
        for (const char* n : effects)
            ASSERT_EQ(demo::SaveEffectPictures(std::string("adv/effect/") + n + "/"), 0);
    }
    // One frame: cleared to `ground`, the camera, the effect's draw; the
    // screen read back as B, G, R words.
    std::vector<std::uint32_t> Frame(CLayerDrawEffectBase& e, COLOR32 ground = {0, 0, 0, 0}) {
        e.Update();
        device.RenderBegin();
        // Clearing each time keeps the pixels of the previous frame out of the comparison.
        device.GetDriver()->ClearTarget(&ground, nullptr, 0);
        device.SetCamera(camera);
        // The device keeps the blend mode of the last draw, so it is put back to 0 to start every
        // frame from the same state.
        device.SetBlendMode(0);
        e.Draw(device);
        device.RenderEnd();
        std::vector<std::uint32_t> out;
        const std::shared_ptr<ISurfaceBuffer> target = driver->GetBackBuffer()->GetSurface(0);
        std::shared_ptr<ISurfaceBufferInfo> info;
        CSurfaceBufferLock lock(target.get(), info);
        // A failed lock gives an empty list, which All turns down by its size.
        if (!info) return out;
        for (int y = 0; y < info->GetHeight(); ++y) {
            const std::uint8_t* row = info->GetLine(static_cast<std::uint32_t>(y));
            for (int x = 0; x < info->GetWidth(); ++x) {
                std::uint32_t v;
                // Copying the four bytes avoids reading the row through a pointer of another type;
                // the mask below drops the top byte, so alpha never takes part.
                std::memcpy(&v, row + 4 * x, 4);
                out.push_back(v & 0xFFFFFFu);
            }
        }
        return out;
    }
    static bool All(const std::vector<std::uint32_t>& pixels, std::uint32_t v) {
        // Without the size check an empty list would pass, since the loop would find no pixel that
        // differs.
        if (pixels.size() != 640u * 480u) return false;
        for (std::uint32_t p : pixels)
            if (p != v) return false;
        return true;
    }
    std::shared_ptr<CLayerDrawEffectBase> Make(int n, std::initializer_list<int> values) {
        CDataTag args;
        for (int v : values) args.AddInt(v);
        return LayerEffect::MakeEffect(n, args);
    }

    qeltest::ScratchDir dir;
    softtest::FakeDisplay display{{}};
    qeltest::MessageBoxAnswer answer{platform::IDNO};
    std::shared_ptr<CVideoCardDriverFS> driver = std::make_shared<CVideoCardDriverFS>(1);
    CRenderDevice device;
    CCamera camera;
};

// 019, 025 and 049 end on an opaque white screen.
TEST_F(EffectPixels, EndWhite) {
    Pictures({"019", "025", "049"});
    for (int n : {19, 25, 49}) {
        auto e = Make(n, {});
        ASSERT_NE(e, nullptr);
        // With the update inside Frame the screen shown is that of frame 66, past the latest of
        // the three starts.
        for (int f = 0; f < 65; ++f) e->Update();  // white from 50, 64 and 52
        const auto last = Frame(*e);
        EXPECT_TRUE(All(last, 0xFFFFFFu)) << n;
    }
}

// 035's fade is all black on frames 58 to 68 over a grey ground.
TEST_F(EffectPixels, Effect035FadeIsBlack) {
    Pictures({"035"});
    auto e = Make(35, {});
    ASSERT_NE(e, nullptr);
    const COLOR32 grey(128, 128, 128, 0);
    // Stops after 56 updates, so the first Frame of the next loop shows frame 57.
    for (int f = 1; f < 57; ++f) e->Update();
    for (int f = 57; f <= 69; ++f) {
        const auto pixels = Frame(*e, grey);
        if (f >= 58 && f <= 68) {
            EXPECT_TRUE(All(pixels, 0)) << f;
        }
        if (f == 69) {
            EXPECT_TRUE(All(pixels, 0x808080u)) << f;
        }
    }
}

// 047 leaves the ground untouched once its eleven frames are over.
TEST_F(EffectPixels, Effect047LeavesTheGroundAfterItsFrames) {
    Pictures({"047"});
    auto e = Make(47, {});
    ASSERT_NE(e, nullptr);
    const COLOR32 ground(40, 80, 120, 0);
    std::vector<std::uint32_t> pixels;
    for (int f = 1; f <= 10; ++f) pixels = Frame(*e, ground);
    // The word has blue in its low byte: 0x28 is 40, 0x50 is 80 and 0x78 is 120, the ground's
    // three values. Only the tenth frame is compared here, as each pass overwrites the one before.
    EXPECT_FALSE(All(pixels, 0x785028u));
    for (int f = 11; f <= 14; ++f) EXPECT_TRUE(All(Frame(*e, ground), 0x785028u)) << f;
}

// A zero rotation axis draws like axis (0, 0, 1) at angle 0.
TEST_F(EffectPixels, Effect034ZeroAxisLikeNoRotation) {
    Pictures({"034"});
    Effect034Params zero{{-300, -100, 300, 100, 0, 0}, 1000, 3000, {0, 0, 0}, 30, 10, 30, 20};
    Effect034Params still = zero;
    still.axis = {0, 0, 1};
    still.angleDegrees = 0;
    // The same seed goes before both Init calls, and another before both frames, so the two
    // effects get equal random numbers and differ only in axis and angle.
    RandSeed(3);
    CLayerDrawEffect034 a;
    a.Init(zero);
    RandSeed(3);
    CLayerDrawEffect034 b;
    b.Init(still);
    RandSeed(4);
    const auto pa = Frame(a);
    RandSeed(4);
    const auto pb = Frame(b);
    EXPECT_EQ(pa, pb);
    // Two black screens would also be equal, so this makes sure that something was drawn.
    EXPECT_FALSE(All(pa, 0));  // streaks are on screen
}

}  // namespace
