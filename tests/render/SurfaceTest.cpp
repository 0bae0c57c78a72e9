// Device surfaces across the loss and reset of the device.
#include <gtest/gtest.h>

#include "QelSDK/Graphic/QelDeviceResource.h"
#include "QelSDK/Graphic/QelSurface.h"
#include "RenderFixture.h"

using namespace QelSDK;

namespace {

using SurfaceTest = qeltest::RenderFixture;

TEST_F(SurfaceTest, NeverCreatedSurfaceIsUntouchedByAModeChange) {
    CSurface surface;
    // Cleared after construction, so that only calls made by the two broadcasts are counted.
    driver->ClearCalls();
    BroadcastLostDevice();
    BroadcastResetDevice();
    EXPECT_EQ(driver->Count("CreateSurface"), 0);
    EXPECT_FALSE(surface.IsCreated());
}

TEST_F(SurfaceTest, LostSurfaceComesBackAsANewDeviceSurface) {
    CSurface surface;
    ASSERT_EQ(surface.Create(640, 480, PF_D16), 0);
    ISurfaceBuffer* first = surface.GetSurfaceBuffer().get();
    ASSERT_NE(first, nullptr);
    surface.OnLostDevice();
    // A lost surface still counts as created: that state is what tells the reset to make it again.
    EXPECT_TRUE(surface.IsCreated());
    {
        qeltest::MessageBoxAnswer no(7);
        // Between loss and reset there is no buffer to give, so the getter reports it and returns
        // an empty pointer.
        EXPECT_FALSE(surface.GetSurfaceBuffer());
        EXPECT_EQ(no.Count(), 1);  // "まだ作成されていません"
    }
    driver->ClearCalls();
    surface.OnResetDevice();
    EXPECT_EQ(driver->Count("CreateSurface()"), 1);
    EXPECT_EQ(driver->Count("Surface::Create(640,480,100)"), 1);
    const auto& again = surface.GetSurfaceBuffer();
    EXPECT_EQ(again->GetWidth(), 640);
    EXPECT_EQ(again->GetFormat(), PF_D16);
}

TEST_F(SurfaceTest, ReleasedSurfaceIsNotMadeAgain) {
    CSurface surface;
    surface.Create(64, 64, PF_D16);
    // Release also forgets the size and format request, so the later reset has nothing to restore.
    surface.Release();
    driver->ClearCalls();
    BroadcastLostDevice();
    BroadcastResetDevice();
    EXPECT_EQ(driver->Count("CreateSurface"), 0);
}

TEST_F(SurfaceTest, SecondCreateDropsTheFirstAndRefusalStillCounts) {
    CSurface surface;
    surface.Create(64, 64, PF_D16);
    // A weak pointer watches the first buffer without keeping it alive; a shared one would hide a
    // missing release.
    std::weak_ptr<ISurfaceBuffer> first = surface.GetSurfaceBuffer();
    driver->Log().refusedFormats = {PF_D24S8};
    // A format the driver refuses does not make Create fail, and the surface still counts as
    // created.
    EXPECT_EQ(surface.Create(32, 32, PF_D24S8), 0);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(surface.IsCreated());
}

TEST(SurfaceNoDriverTest, CreateWithoutADriverFailsAndKeepsNothing) {
    // This test has no fixture, so it clears the shared driver pointer itself.
    SetVideoCardDriver(nullptr);
    CSurface surface;
    EXPECT_EQ(surface.Create(64, 64, PF_D16), 1);
    EXPECT_FALSE(surface.IsCreated());
}

}  // namespace
