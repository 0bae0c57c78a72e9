/*
 * Exercises the surface classes through their own calls: a surface is created, locked to get an
 * info object, and its row addresses, pitch and palette are compared with worked-out numbers.
 * Failures are seen in return codes, in the log, and in message boxes that a `MessageBoxAnswer`
 * answers with No and counts. Box counts add up over a test, so the order of the calls is part of
 * what is checked. Code that only makes or reads pixels goes through the `surfacetest` helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/DazeZivozad/QelSurfaceFS.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"
#include "QelSDK/Graphic/Windows/QelSurfaceDIB.h"
#include "QelTestSupport.h"
#include "SurfaceFixtures.h"
#include "platform/Types.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using surfacetest::Bytes;

namespace {

// The message of the last box, without the box's frame text.
bool Reported(const qeltest::MessageBoxAnswer& box, const char* utf8) {
    // The box holds CP932 text, so it is converted before the UTF-8 literal is searched for. Only
    // the latest box is looked at, so call this before anything else can report.
    return FromSjis(box.LastText()).find(utf8) != std::string::npos;
}

// `format` is a plain int because the table also holds values outside the known formats, such as 9
// and -1.
struct BitsCase {
    int format;
    unsigned bits;
    bool reported;
};

TEST(PixelFormatBits, TableOfEveryFormatAndTheValuesBetween) {
    // A result of 0 bits does not by itself mean an unknown format: 104 gives 0 silently, while 9,
    // 49, 55, 99, 105 and -1 give 0 with one box. Those values lie just outside the runs 0 to 8,
    // 50 to 54 and 100 to 104.
    const BitsCase cases[] = {
        {0, 32, false},   {1, 32, false},   {2, 24, false},   {3, 16, false},  {4, 16, false},
        {5, 16, false},   {6, 16, false},   {7, 8, false},    {8, 8, false},   {50, 4, false},
        {51, 8, false},   {52, 8, false},   {53, 8, false},   {54, 8, false},  {100, 16, false},
        {101, 32, false}, {102, 32, false}, {103, 32, false}, {104, 0, false}, {9, 0, true},
        {49, 0, true},    {55, 0, true},    {99, 0, true},    {105, 0, true},  {-1, 0, true},
    };
    for (const BitsCase& c : cases) {
        // Made anew for each case so that the count starts at zero and an earlier report cannot
        // hide a missing one.
        qeltest::MessageBoxAnswer box(platform::IDNO);
        EXPECT_EQ(GetPixelFormatBits(static_cast<PIXELFORMAT>(c.format)), c.bits) << c.format;
        EXPECT_EQ(box.Count(), c.reported ? 1 : 0) << c.format;
        if (c.reported) {
            EXPECT_TRUE(Reported(box, "不明なフォーマットです"));
        }
    }
}

struct PitchCase {
    PIXELFORMAT format;
    int width, height;
    int pitch;
};

TEST(MemorySurface, RowsArePackedWithoutPadding) {
    // The sizes are picked so that padding would show: 5 pixels of 3 bytes are 15, which rounding
    // to four bytes would make 16, and 7 pixels of one byte would become 8.
    const PitchCase cases[] = {
        {PF_R8G8B8, 5, 3, 15}, {PF_A4R4G4B4, 5, 3, 10}, {PF_A8R8G8B8, 3, 2, 12}, {PF_P8, 7, 1, 7}};
    for (const PitchCase& c : cases) {
        CSurfaceBufferMemory s;
        ASSERT_EQ(s.Create(c.width, c.height, c.format), 0);
        std::shared_ptr<ISurfaceBufferInfo> info;
        ASSERT_EQ(s.Lock(info), 0);
        EXPECT_EQ(info->GetPitch(), c.pitch);
        EXPECT_EQ(info->GetLine(c.height - 1) - info->GetLine(0), (c.height - 1) * c.pitch);
        EXPECT_EQ(info->GetPalette(), nullptr);
        EXPECT_EQ(info->GetWidth(), c.width);
        EXPECT_EQ(info->GetFormat(), c.format);
        s.Unlock();
    }
}

TEST(MemorySurface, CreateKeepsOrGrowsTheStoreAndResetsTheRowOrder) {
    auto s = surfacetest::MakeSurface(PF_R8G8B8, 2, 2, 0x5A);
    ASSERT_EQ(s->Create(2, 2, PF_R8G8B8), 0);
    EXPECT_EQ(surfacetest::ReadAll(*s), Bytes(12, 0x5A));

    ASSERT_EQ(s->Create(4, 2, PF_R8G8B8), 0);  // grown: old bytes stay, new ones are 0
    // The store is kept by byte offset, not by pixel position. The two old rows of 6 bytes now
    // both lie in the first new row of 4 * 3 = 12 bytes, and the second row is the zeroed part.
    Bytes grown = surfacetest::ReadAll(*s);
    EXPECT_EQ(Bytes(grown.begin(), grown.begin() + 12), Bytes(12, 0x5A));
    EXPECT_EQ(Bytes(grown.begin() + 12, grown.end()), Bytes(12, 0));

    // If the reversed order outlived `Create`, row 0 would be at `GetBits() + 12`, the second
    // stored row.
    s->SetReverse(1);
    s->Create(4, 2, PF_R8G8B8);
    std::shared_ptr<ISurfaceBufferInfo> info;
    s->Lock(info);
    EXPECT_EQ(info->GetLine(0), info->GetBits());  // top-down again
}

TEST(MemorySurface, ReverseRowOrderHandsOutTheLastStoredRowFirst) {
    CSurfaceBufferMemory s;
    s.Create(2, 3, PF_A8R8G8B8);
    s.SetReverse(1);
    std::shared_ptr<ISurfaceBufferInfo> info;
    s.Lock(info);
    // The pitch is 2 * 4 = 8 bytes, so the last of three rows starts at byte 16. `GetBits` stays
    // at the start of the store in either order.
    EXPECT_EQ(info->GetLine(0), info->GetBits() + 2 * 8);
    EXPECT_EQ(info->GetLine(2), info->GetBits());
}

TEST(MemorySurface, ReleaseMakesTheGettersAndLockReport) {
    CSurfaceBufferMemory s;
    s.Create(4, 4, PF_R5G6B5);
    s.Release();
    qeltest::MessageBoxAnswer box(platform::IDNO);
    EXPECT_EQ(s.GetWidth(), 4);  // still stored
    EXPECT_EQ(box.Count(), 1);
    EXPECT_TRUE(Reported(box, "まだ作成されていません"));
    // The results do not matter here. These two getters and the failed `Lock` add one box each to
    // the one from `GetWidth`, which makes four.
    s.GetHeight();
    s.GetFormat();
    std::shared_ptr<ISurfaceBufferInfo> info;
    EXPECT_NE(s.Lock(info), 0);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(box.Count(), 4);
}

TEST(MemorySurface, SizesOutsideTheLimitsAreRefused) {
    qeltest::ScratchDir dir;  // the refusal is logged
    // A side of 16385 is refused, while 16384 is a legal side, so 16384 x 16384 is turned down for
    // its total. The last two entries have products that do not fit in 32 bits, which a check on a
    // wrapped product could miss.
    const int sizes[][2] = {{0, 5},         {5, 0},         {-1, 5},
                            {5, -1},        {16385, 1},     {1, 16385},
                            {16384, 16384}, {65535, 65535}, {1 << 30, 1 << 30}};
    for (const auto& size : sizes) {
        CSurfaceBufferMemory s;
        // Starting from a valid surface shows that a refused `Create` drops the earlier store
        // instead of leaving the 2 x 2 one lockable.
        s.Create(2, 2, PF_A8R8G8B8);
        EXPECT_EQ(s.Create(size[0], size[1], PF_A8R8G8B8), 1) << size[0] << "x" << size[1];
        qeltest::MessageBoxAnswer box(platform::IDNO);
        std::shared_ptr<ISurfaceBufferInfo> info;
        EXPECT_NE(s.Lock(info), 0);  // left empty
    }
    CSurfaceBufferMemory largest;
    EXPECT_EQ(largest.Create(16384, 4096, PF_P8), 0);
}

TEST(SurfaceFS, IsATopDownMemorySurface) {
    CSurfaceFS s;
    s.Create(3, 2, PF_X8R8G8B8);
    std::shared_ptr<ISurfaceBufferInfo> info;
    s.Lock(info);
    EXPECT_EQ(info->GetLine(1), info->GetBits() + 12);
}

// Three rows of four one-byte pixels. The box lives as long as the test, so its count runs on
// across both row orders.
class LineAccess : public ::testing::Test {
protected:
    Bytes store_ = Bytes(4 * 3);
    qeltest::MessageBoxAnswer box_{platform::IDNO};
};

TEST_F(LineAccess, RowPastTheHeightIsReportedAndHeldToTheLastRow) {
    ISurfaceBufferInfoNormal normal(store_.data(), nullptr, 4, 3, PF_P8, 4);
    EXPECT_EQ(normal.GetLine(2), store_.data() + 8);
    EXPECT_EQ(box_.Count(), 0);
    EXPECT_EQ(normal.GetLine(3), store_.data() + 8);
    EXPECT_EQ(box_.Count(), 1);
    EXPECT_TRUE(Reported(box_, "指定した範囲を超えています 3 3"));
    // As an unsigned row, -1 is 4294967295, so it is held to the last row and not the first. This
    // is the second box.
    EXPECT_EQ(normal.GetLine(static_cast<std::uint32_t>(-1)), store_.data() + 8);  // unsigned

    // In the reversed order the last row is the first one stored, so the same clamp ends at the
    // start of the store.
    ISurfaceBufferInfoReverse reverse(store_.data(), nullptr, 4, 3, PF_P8, 4);
    EXPECT_EQ(reverse.GetLine(3), store_.data());
    EXPECT_EQ(box_.Count(), 3);
}

TEST(DibSurface, WidthIsRoundedToFourPixelsInThePitchOnly) {
    // Rounding is by pixels, not bytes: 5 pixels become 8, and 8 * 3 = 24, where rounding 15 bytes
    // up to a multiple of four would give 16. A width of 8 is already a multiple and stays.
    struct Case {
        PIXELFORMAT format;
        int width, pitch;
    } cases[] = {{PF_R8G8B8, 5, 24}, {PF_A8R8G8B8, 6, 32}, {PF_X8R8G8B8, 8, 32}, {PF_R5G6B5, 1, 8}};
    for (const Case& c : cases) {
        CSurfaceDIB s;
        ASSERT_EQ(s.Create(c.width, 3, c.format), 0);
        EXPECT_EQ(s.GetWidth(), c.width);
        std::shared_ptr<ISurfaceBufferInfo> info;
        ASSERT_EQ(s.Lock(info), 0);
        EXPECT_EQ(info->GetPitch(), c.pitch);
        EXPECT_EQ(info->GetLine(2) - info->GetLine(0), 2 * c.pitch);  // top-down
        // The bitmap and the locked info share one block of memory, so what is written through the
        // lock is in the bitmap without a copy. Its size counts the padding, for example 3 * 24 =
        // 72 bytes.
        HDIBBITMAP bitmap = s.GetBitmap();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->pitch, c.pitch);
        EXPECT_EQ(bitmap->pixels.size(), static_cast<std::size_t>(3 * c.pitch));
        EXPECT_EQ(bitmap->pixels.data(), info->GetBits());
    }
}

TEST(DibSurface, RefusedSizeLogsAndLeavesNoBitmap) {
    qeltest::ScratchDir dir;
    std::string logged;
    SetLogHandler(0, [&](const char*, int, int, const char* m) { logged = FromSjis(m); });
    CSurfaceDIB s;
    EXPECT_EQ(s.Create(0, 10, PF_X8R8G8B8), 2);
    EXPECT_EQ(logged, "DIB確保に失敗");
    qeltest::MessageBoxAnswer box(platform::IDNO);
    EXPECT_EQ(s.GetBitmap(), nullptr);
    EXPECT_EQ(box.Count(), 1);
    // The handler refers to the local `logged`, so it must be gone before the test returns. The
    // checks above are `EXPECT`s, which carry on after a failure, so this line is still reached.
    SetLogHandler(0, LogHandler());
}

TEST(SurfaceLock, ReportsAMissingSurfaceAndFailedLockAndUnlock) {
    qeltest::MessageBoxAnswer box(platform::IDNO);
    std::shared_ptr<ISurfaceBufferInfo> info;
    { CSurfaceBufferLock lock(nullptr, info); }
    EXPECT_EQ(box.Count(), 1);
    EXPECT_TRUE(Reported(box, "作成されていないサーフェスをロックしようとしています"));

    // `TestSurface` fills `info` even when it returns an error, so the null below shows that the
    // lock object clears it.
    surfacetest::TestSurface failing(PF_A8R8G8B8, 1, 1, 4);
    failing.lockResult = 1;
    { CSurfaceBufferLock lock(&failing, info); }
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(box.Count(), 2);
    EXPECT_TRUE(Reported(box, "ロックに失敗しました"));

    surfacetest::TestSurface stuck(PF_A8R8G8B8, 1, 1, 4);
    stuck.unlockResult = 1;
    {
        // Unlocking happens when the lock object is destroyed: the count is still 2 inside the
        // scope, and the third box appears only after it closes.
        CSurfaceBufferLock lock(&stuck, info);
        EXPECT_NE(info, nullptr);
        EXPECT_EQ(box.Count(), 2);
    }
    EXPECT_EQ(box.Count(), 3);
    EXPECT_TRUE(Reported(box, "アンロックに失敗しました"));
}

// A window's client rectangle is a surface rectangle as it stands: the
// engine and the platform layer share one rectangle type.
TEST(SurfaceRect, IsThePlatformsRectangle) {
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((std::is_same_v<QelSDK::RECT, platform::RECT>));
}

}  // namespace
