/*
 * Checks the banner frame by frame on a recording driver, which keeps each draw's vertices and its
 * calls as text. Show picks a kind, and Frame runs Update and then Draw as one turn of the main
 * loop, giving the alpha drawn. The kind decides the strip of the picture, and the count of frames
 * since Show decides the alpha. The last test looks at the demo game's own picture instead and
 * checks that the strips hold text.
 */
#include <string>
#include <vector>

#include "../../tools/DemoPictures.h"
#include "CNoticeBanner.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "RenderState.h"

namespace {

using namespace QelSDK;

class NoticeBanner : public statetest::RenderGameFolder {
protected:
    NoticeBanner() {
        // The picture must exist before Init, and its height of 320 reaches the bottom of the
        // lowest strip.
        WritePicture("system/GameEnd/parts01.png", 256, 320);
        RENDERDEVICEPARAM p;
        p.screenMode = 2;
        EXPECT_EQ(device_.Create(driver, &p), 0);
        banner_.Init();
    }

    // One frame of the main loop; the alpha drawn, or -1 for no draw.
    int Frame() {
        banner_.Update();
        // Earlier draws go first, so an empty list means that this frame drew nothing.
        driver->draws.clear();
        driver->ClearCalls();
        banner_.Draw(device_);
        if (driver->draws.empty()) return -1;
        // The colour holds the alpha in its top eight bits.
        return int(driver->draws.back().Vertex<VERTEX_XYZRHW_DIFFUSE_TEX1>(0).color >> 24);
    }

    CRenderDevice device_;
    CNoticeBanner banner_;
};

TEST_F(NoticeBanner, QuickSaveStripShowsFadesAndGoes) {
    EXPECT_EQ(Frame(), -1);  // nothing before a Show
    banner_.Show(1);
    std::vector<int> alphas;
    for (int i = 0; i < 60; ++i) {
        alphas.push_back(Frame());
        if (i == 0) {
            EXPECT_EQ(driver->Count("DrawTextuer2D(0,0,0,192,224,224,0,0)"), 1);
        }
    }
    EXPECT_EQ(alphas, std::vector<int>(60, 255));
    int previous = 255;
    // Frames 61 to 119 after Show: each is fainter than the last, and the 120th draws nothing. The
    // kind stays 1 through that frame and turns 0 in the 121st.
    for (int i = 0; i < 59; ++i) {
        int alpha = Frame();
        EXPECT_LT(alpha, previous) << i;
        EXPECT_GE(alpha, 0);
        previous = alpha;
    }
    EXPECT_EQ(Frame(), -1);  // the fade has reached 0
    EXPECT_EQ(banner_.GetKind(), 1);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(banner_.GetKind(), 0);
}

TEST_F(NoticeBanner, EachKindDrawsItsStrip) {
    const char* strips[] = {"DrawTextuer2D(0,0,0,224,224,256,0,0)",
                            "DrawTextuer2D(0,0,0,256,224,288,0,0)",
                            "DrawTextuer2D(0,0,0,288,224,320,0,0)"};
    // Kind k takes 32 rows from 192 + (k - 1) * 32, so kind 4 takes 288 to 320.
    for (int kind = 2; kind <= 4; ++kind) {
        banner_.Show(kind);
        EXPECT_EQ(Frame(), 255);
        EXPECT_EQ(driver->Count(strips[kind - 2]), 1) << kind;
    }
}

TEST_F(NoticeBanner, ShowRestartsHidesOrChangesNothing) {
    banner_.Show(3);
    for (int i = 0; i < 100; ++i) Frame();
    banner_.Show(1);  // a new kind restarts the fade at once
    EXPECT_EQ(Frame(), 255);
    EXPECT_EQ(driver->Count("DrawTextuer2D(0,0,0,192,224,224,0,0)"), 1);
    for (int i = 0; i < 70; ++i) Frame();
    // The 72nd frame of kind 1, already fading; a restart by either of the next two calls would
    // bring 255 back and break the comparison.
    int alpha = Frame();
    banner_.Show(5);  // not a kind
    banner_.Show(-1);
    EXPECT_EQ(banner_.GetKind(), 1);
    EXPECT_LT(Frame(), alpha);
    banner_.Show(0);
    EXPECT_EQ(banner_.GetKind(), 0);
    EXPECT_EQ(Frame(), -1);
}

class NoticeBannerWithoutPicture : public statetest::RenderGameFolder {};

TEST_F(NoticeBannerWithoutPicture, DrawsNothingAndReportsNothing) {
    CRenderDevice device;
    RENDERDEVICEPARAM p;
    p.screenMode = 2;
    ASSERT_EQ(device.Create(driver, &p), 0);
    CNoticeBanner banner;
    banner.Init();
    banner.Show(1);
    driver->draws.clear();
    for (int i = 0; i < 3; ++i) {
        banner.Update();
        banner.Draw(device);
    }
    EXPECT_TRUE(driver->draws.empty());
    EXPECT_EQ(Asserts(), 0);
}

}  // namespace

// The demo game's banner picture: each strip is a covered panel holding
// light text; outside the strips the picture is transparent.
TEST(DemoBannerPicture, StripsHoldTheirNoticesAtTheirRectangles) {
    auto image = demo::DrawGameEndParts().ToImage();
    ASSERT_TRUE(image);
    ASSERT_GE(image->GetWidth(), 224);
    ASSERT_GE(image->GetHeight(), 320);
    std::shared_ptr<ISurfaceBufferInfo> info;
    ASSERT_EQ(image->Lock(info), 0);
    auto pixel = [&](int x, int y) { return info->GetLine(std::uint32_t(y)) + x * 4; };
    for (int strip = 0; strip < 4; ++strip) {
        const int top = 192 + strip * 32;
        int light = 0;
        // The first and last row of each strip are left out, so 30 rows of 224 pixels are
        // examined.
        for (int y = top + 1; y < top + 31; ++y) {
            for (int x = 0; x < 224; ++x) {
                ASSERT_GT(pixel(x, y)[3], 0) << x << "," << y;
                light += pixel(x, y)[0] > 200 && pixel(x, y)[1] > 200 && pixel(x, y)[2] > 200;
            }
        }
        EXPECT_GT(light, 200) << strip;  // the text, not only the border
    }
    // Above the strips stands the confirmations' panel (0, 0)-(240, 144).
    for (int y = 144; y < 192; ++y) ASSERT_EQ(pixel(100, y)[3], 0) << y;
    for (int y = 192; y < 320; ++y) ASSERT_EQ(pixel(240, y)[3], 0) << y;
    image->Unlock();
}
