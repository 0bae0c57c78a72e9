/*
 * Checks the pacing of a 60 Hz loop without real waiting. The limiter gets its clock and its sleep
 * from the fixture, where sleeping simply moves the clock on, so results are exact. Frame n is due
 * n * 1000 / 60 ms after the start, rounded down, and the tests compare sleeps, end times and
 * lateness with that schedule.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "QelSDK/FrameWork/Windows/QelFrameRateLimiter.h"

using QelSDK::CFrameRateLimiter;

namespace {

// A clock that moves only when the loop works or the limiter sleeps.
class FakeTime : public ::testing::Test {
protected:
    // Both callbacks hold the fixture's address, and the schedule starts at the clock's value on
    // construction, so set now_ before calling this.
    CFrameRateLimiter MakeLimiter() {
        return CFrameRateLimiter([this] { return now_; },
                                 [this](std::uint32_t ms) {
                                     sleeps_.push_back(ms);
                                     now_ += ms;
                                 });
    }
    // One pass of the loop: `work` ms, then the limiter's wait.
    void Frame(CFrameRateLimiter& limiter, std::uint32_t work) {
        now_ += work;
        limiter.Wait();
    }

    std::uint32_t now_ = 1000;
    std::vector<std::uint32_t> sleeps_;
};

TEST_F(FakeTime, FramesEndOnTheSixtiethsOfASecond) {
    CFrameRateLimiter limiter = MakeLimiter();
    std::uint32_t base = now_;
    std::vector<std::uint32_t> ends;
    for (int i = 0; i < 6; ++i) {
        Frame(limiter, 0);
        ends.push_back(now_ - base);
        EXPECT_FALSE(limiter.IsLate());
    }
    // Due times come from the frame number, not from adding 16 each time: 2 * 1000 / 60 = 33, and
    // 3 * 1000 / 60 = 50, so rounding never piles up.
    EXPECT_EQ(ends, (std::vector<std::uint32_t>{16, 33, 50, 66, 83, 100}));
}

TEST_F(FakeTime, WorkIsTakenOffTheSleep) {
    CFrameRateLimiter limiter = MakeLimiter();
    Frame(limiter, 5);
    Frame(limiter, 5);
    // Frame 1 works until 5 and is due at 16, hence 11. Frame 2 works until 21 and is due at 33,
    // hence 12.
    EXPECT_EQ(sleeps_, (std::vector<std::uint32_t>{11, 12}));
}

TEST_F(FakeTime, AStalledFrameStaysLateUntilItCatchesUp) {
    CFrameRateLimiter limiter = MakeLimiter();
    Frame(limiter, 100);  // frame 1 ends 100 ms after the reset
    EXPECT_TRUE(limiter.IsLate());
    for (int frame = 2; frame <= 6; ++frame) {
        Frame(limiter, 0);
        // Frame 6 is due at exactly 100, where the clock stands, and that still counts as late.
        EXPECT_TRUE(limiter.IsLate()) << frame;
    }
    EXPECT_TRUE(sleeps_.empty());
    Frame(limiter, 0);  // frame 7 ends at 116
    EXPECT_FALSE(limiter.IsLate());
    EXPECT_EQ(sleeps_, (std::vector<std::uint32_t>{16}));
}

TEST_F(FakeTime, ResetStartsTheScheduleFromNow) {
    CFrameRateLimiter limiter = MakeLimiter();
    Frame(limiter, 500);
    EXPECT_TRUE(limiter.IsLate());
    limiter.Reset();
    EXPECT_FALSE(limiter.IsLate());
    Frame(limiter, 5);
    EXPECT_EQ(sleeps_, (std::vector<std::uint32_t>{11}));
}

TEST_F(FakeTime, TheClocksWrapChangesNothing) {
    now_ = 0xFFFFFFFFu - 20;  // the 32-bit clock wraps during frame 2
    CFrameRateLimiter limiter = MakeLimiter();
    for (int i = 0; i < 4; ++i) Frame(limiter, 3);
    // Due times 16, 33, 50 and 66 less the clock after work, 3, 19, 36 and 53. The wrap comes 21
    // ms after the start, inside the second sleep.
    EXPECT_EQ(sleeps_, (std::vector<std::uint32_t>{13, 14, 14, 13}));
    EXPECT_FALSE(limiter.IsLate());
}

TEST_F(FakeTime, PacingHoldsPastTheThirtyTwoBitProducts) {
    // 60 x elapsed passes 2^32 after about 19.9 hours; run a day of frames.
    CFrameRateLimiter limiter = MakeLimiter();
    std::uint32_t base = now_;
    const std::uint64_t frames = 24ull * 3600 * 60;
    std::uint32_t longest = 0;
    for (std::uint64_t n = 1; n <= frames; ++n) {
        now_ += 2;
        limiter.Wait();
        if (!sleeps_.empty()) {
            longest = std::max(longest, sleeps_.back());
            // Emptied each frame, or the list would grow to millions of sleeps.
            sleeps_.clear();
        }
        ASSERT_FALSE(limiter.IsLate()) << n;
    }
    // Due times lie 16 or 17 ms apart, and 2 ms go to work, which leaves 15 at most.
    EXPECT_LE(longest, 15u);
    EXPECT_EQ(static_cast<std::uint32_t>(now_ - base), 24u * 3600 * 1000);
}

}  // namespace
