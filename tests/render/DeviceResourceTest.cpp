// The device-resource registry and the texture base's creation: the format
// preference lists, the 16-bit preference and the halving retry.
#include <gtest/gtest.h>

#include <memory>

#include "QelSDK/Graphic/QelDeviceResource.h"
#include "QelSDK/Graphic/QelTextuer.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "RecordingVideoCardDriver.h"

using namespace QelSDK;

namespace {

// Counts its callbacks; whole once constructed.
class CountingResource : public IDeviceResource {
public:
    // The base class registers the object; this call, made once the object is complete, opens it
    // to broadcasts.
    CountingResource() { EnterDeviceResource(); }
    // The counters are left out of the copy and start at 0, so a copy counts only its own
    // callbacks. It has to enter by itself, as this constructor does not run the default one.
    CountingResource(const CountingResource& other) : IDeviceResource(other) {
        EnterDeviceResource();
    }
    // Leaves while the object is still whole, so no broadcast can reach it once its destruction
    // has gone on to the base class.
    ~CountingResource() override { LeaveDeviceResource(); }
    void OnLostDevice() override { ++lost; }
    int OnResetDevice() override {
        ++reset;
        return 0;
    }
    void Release() override {}
    int lost = 0;
    int reset = 0;
};

// Never says it is whole (as a class still being built).
class HalfBuiltResource : public IDeviceResource {
public:
    void OnLostDevice() override { ++lost; }
    int OnResetDevice() override { return 0; }
    void Release() override {}
    int lost = 0;
};

TEST(DeviceResourceTest, BroadcastsReachEveryWholeResource) {
    // Counts are compared with this starting value, since other resources may already be
    // registered in the process.
    std::size_t before = GetDeviceResourceCount();
    CountingResource a, b;
    HalfBuiltResource half;
    // The half-built resource is counted too: registration happens in the base class, before
    // EnterDeviceResource.
    EXPECT_EQ(GetDeviceResourceCount(), before + 3);
    BroadcastLostDevice();
    BroadcastResetDevice();
    EXPECT_EQ(a.lost, 1);
    EXPECT_EQ(b.reset, 1);
    // Registered but never entered, so the broadcast passes it over.
    EXPECT_EQ(half.lost, 0);
}

TEST(DeviceResourceTest, CopiesRegisterAndDestructionLeaves) {
    std::size_t before = GetDeviceResourceCount();
    {
        CountingResource a;
        {
            CountingResource copy(a);
            EXPECT_EQ(GetDeviceResourceCount(), before + 2);
            BroadcastLostDevice();
            EXPECT_EQ(copy.lost, 1);
            EXPECT_EQ(a.lost, 1);
        }
        EXPECT_EQ(GetDeviceResourceCount(), before + 1);
    }
    EXPECT_EQ(GetDeviceResourceCount(), before);
    // With no half-built resource left, the active ones and the registered ones are the same
    // number.
    EXPECT_EQ(GetActiveDeviceResourceCount(), GetDeviceResourceCount());
}

TEST(DeviceResourceTest, UnbroadcastResourceIsNeverCalledBack) {
    CountingResource a;
    EXPECT_EQ(a.lost + a.reset, 0);
}

TEST(TextuerFormatListTest, ListsFollowTheTable) {
    using L = std::vector<int>;
    struct Row {
        PIXELFORMAT format;
        L normal;
        L preferred16;
    };
    // Turns the formats into plain numbers, so they compare with the short lists in the table.
    auto ints = [](const std::vector<PIXELFORMAT>& list) { return L(list.begin(), list.end()); };
    // Each row holds the formats to try, best first, without and with the 16-bit preference. For
    // PF_X8R8G8B8 the preference moves 5, 4, 6, 3 ahead of 1, 2, 0. The palette formats keep {0,
    // 3} either way, and formats that cannot become a texture have empty lists.
    const Row rows[] = {
        {PF_A8R8G8B8, {0, 3}, {3, 0}},
        {PF_X8R8G8B8, {1, 2, 0, 5, 4, 6, 3}, {5, 4, 6, 3, 1, 2, 0}},
        {PF_R8G8B8, {2, 1, 0, 4, 5, 6, 3}, {4, 5, 6, 3, 2, 1, 0}},
        {PF_A4R4G4B4, {3}, {3}},
        {PF_R5G6B5, {4, 5, 6, 3}, {4, 5, 6, 3}},
        {PF_X1R5G5B5, {5, 4, 6, 3}, {5, 4, 6, 3}},
        {PF_A1R5G5B5, {6, 3}, {6, 3}},
        {PF_P8, {0, 3}, {0, 3}},
        {PF_A8P8, {0, 3}, {0, 3}},
        {PF_DXT1, {50, 0, 6, 3}, {50, 6, 3, 0}},
        {PF_DXT3, {52, 0, 3}, {52, 3, 0}},
        {PF_DXT5, {54, 0, 3}, {54, 3, 0}},
        {static_cast<PIXELFORMAT>(9), {}, {}},
        {PF_D16, {}, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ints(GetTextuerFormatList(row.format)), row.normal) << row.format;
        EXPECT_EQ(ints(GetTextuerFormatList16(row.format)), row.preferred16) << row.format;
    }
}

class TextuerCreateTest : public ::testing::Test {
protected:
    // Only the raw pointer is passed on; the fixture's shared_ptr keeps the driver alive. TearDown
    // takes the pointer back before the members are destroyed, and holder, declared after the
    // driver, is destroyed before it.
    void SetUp() override { SetVideoCardDriver(driver.get()); }
    void TearDown() override { SetVideoCardDriver(nullptr); }
    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
    std::shared_ptr<ITextuerBuffer> holder;
};

TEST_F(TextuerCreateTest, SixteenBitPreferenceTakesTheFirstFormatTheDeviceMakes) {
    struct Row {
        PIXELFORMAT wanted;
        bool prefer16;
        std::set<PIXELFORMAT> refused;
        PIXELFORMAT made;
    };
    // The second row refuses all four 16-bit formats, so the search goes on through the same list
    // to PF_X8R8G8B8. The PF_P8 row shows that the preference does not change every format: it
    // still gets PF_A8R8G8B8.
    const Row rows[] = {
        {PF_X8R8G8B8, true, {}, PF_X1R5G5B5},
        {PF_X8R8G8B8, true, {PF_X1R5G5B5, PF_R5G6B5, PF_A1R5G5B5, PF_A4R4G4B4}, PF_X8R8G8B8},
        {PF_X8R8G8B8, false, {}, PF_X8R8G8B8},
        {PF_P8, true, {}, PF_A8R8G8B8},
        {PF_A8R8G8B8, true, {}, PF_A4R4G4B4},
        {PF_R8G8B8, true, {}, PF_R5G6B5},
    };
    for (const Row& row : rows) {
        driver->m_bIs16BitTextuer = row.prefer16;
        driver->Log().refusedFormats = row.refused;
        ASSERT_EQ(CTextuer::CreateTextuerBuffer(holder, 64, 32, row.wanted, false, 0), 0);
        EXPECT_EQ(holder->GetFormat(), row.made) << row.wanted;
        EXPECT_EQ(holder->GetWidth(), 64u);
    }
}

TEST_F(TextuerCreateTest, HalvesUntilASizeIsMade) {
    // Both sides must fit: 1000 x 600 fails, 500 x 300 is still too wide, and 250 x 150 is made.
    // Both sides are halved together, which keeps the proportions.
    driver->Log().maxTextureSide = 300;
    ASSERT_EQ(CTextuer::CreateTextuerBuffer(holder, 1000, 600, PF_A8R8G8B8, false, 0), 0);
    EXPECT_EQ(holder->GetWidth(), 250u);
    EXPECT_EQ(holder->GetHeight(), 150u);
    // Two formats tried at 1000 x 600 and at 500 x 300, one at 250 x 150.
    EXPECT_EQ(driver->Log().textureCreates, 5);
}

TEST_F(TextuerCreateTest, FormatsWithoutAListFailAtEverySize) {
    EXPECT_EQ(CTextuer::CreateTextuerBuffer(holder, 8, 4, static_cast<PIXELFORMAT>(9), false, 0),
              1);
    EXPECT_EQ(CTextuer::CreateTextuerBuffer(holder, 8, 4, PF_D16, false, 0), 1);
    // An empty list gives nothing to try at any size, so the call fails without one request to the
    // driver.
    EXPECT_EQ(driver->Log().textureCreates, 0);
}

TEST_F(TextuerCreateTest, ZeroSideAsksTheDriverForNothing) {
    // Drops the calls recorded so far, so the check at the end sees only what the three creations
    // below asked for.
    driver->ClearCalls();
    EXPECT_EQ(CTextuer::CreateTextuerBuffer(holder, 0, 480, PF_A8R8G8B8, false, 0), 1);
    EXPECT_EQ(CTextuer::CreateTextuerBuffer(holder, 640, 0, PF_A8R8G8B8, false, 0), 1);
    EXPECT_EQ(CTextuer::CreateTextuerBufferExact(holder, 0, 0, PF_A8R8G8B8, true, 0), 1);
    EXPECT_TRUE(driver->Calls().empty());
}

TEST_F(TextuerCreateTest, ExactTriesOnlyTheWantedFormatOnce) {
    driver->Log().refusedFormats = {PF_X8R8G8B8};
    // CreateTextuerBuffer would go on to the next format or to half the size; the exact variant
    // gives up after one request, as the count of 1 shows.
    EXPECT_EQ(CTextuer::CreateTextuerBufferExact(holder, 640, 480, PF_X8R8G8B8, true, 0), 1);
    EXPECT_EQ(driver->Log().textureCreates, 1);
    driver->Log().refusedFormats.clear();
    EXPECT_EQ(CTextuer::CreateTextuerBufferExact(holder, 640, 480, PF_X8R8G8B8, true, 0), 0);
    EXPECT_EQ(holder->GetFormat(), PF_X8R8G8B8);
}

TEST(TextuerNoDriverTest, CreationWithoutACurrentDriverFails) {
    SetVideoCardDriver(nullptr);
    std::shared_ptr<ITextuerBuffer> holder;
    EXPECT_EQ(CTextuer::CreateTextuerBuffer(holder, 64, 64, PF_A8R8G8B8, false, 0), 1);
    // A failed creation leaves the empty holder empty.
    EXPECT_FALSE(holder);
}

TEST(PixelFormatKindTest, AlphaAndCompressedKinds) {
    for (int f : {0, 3, 6, 8, 51, 52, 53, 54}) EXPECT_TRUE(HasAlphaPixelFormat(PIXELFORMAT(f)));
    // 50 is PF_DXT1: it counts as having no alpha, although its list of substitutes contains
    // formats with alpha.
    for (int f : {1, 2, 4, 5, 7, 50, 100}) EXPECT_FALSE(HasAlphaPixelFormat(PIXELFORMAT(f)));
    EXPECT_TRUE(IsCompressedPixelFormat(PF_DXT1));
    // The number is converted without having to be one of the named compressed formats, and still
    // counts as compressed.
    EXPECT_TRUE(IsCompressedPixelFormat(static_cast<PIXELFORMAT>(99)));
    EXPECT_FALSE(IsCompressedPixelFormat(PF_D16));
    EXPECT_FALSE(IsCompressedPixelFormat(PF_A8P8));
}

}  // namespace
