// The resampler against the four-point Lagrange rule computed exactly, over
// the rates and starting positions that reach both ends of a frame, the
// ends of the block and the loop seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio/Resampler.h"

using platform::ResampleBlock;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A slow sine, so that rounding the position to 1/1024 of a frame moves a
// sample by well under one step.
std::vector<std::int16_t> Sine(int frames, int channels) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            pcm[static_cast<std::size_t>(i) * channels + c] = static_cast<std::int16_t>(
                std::lround(10000 * std::sin(2 * kPi * (i + 40 * c) / 110.0)));
        }
    }
    return pcm;
}

// The rule at `position` (32.32), frames outside read as the block is heard.
double Expected(const std::vector<std::int16_t>& pcm, int channels, bool looping,
                std::uint64_t position, int c) {
    const auto frames = static_cast<std::int64_t>(pcm.size() / channels);
    const auto at = static_cast<std::int64_t>(position >> 32);
    const double f = static_cast<double>(position & 0xFFFFFFFFu) / 4294967296.0;
    auto sample = [&](std::int64_t i) -> double {
        if (i < 0 || i >= frames) {
            if (!looping) return 0;
            i = ((i % frames) + frames) % frames;
        }
        return pcm[static_cast<std::size_t>(i * channels + c)];
    };
    return -f * (f - 1) * (f - 2) / 6 * sample(at - 1) +
           (f + 1) * (f - 1) * (f - 2) / 2 * sample(at) -
           (f + 1) * f * (f - 2) / 2 * sample(at + 1) + (f + 1) * f * (f - 1) / 6 * sample(at + 2);
}

struct RuleCase {
    const char* what;
    int from, to;
    int channels;
    bool looping;
    std::uint64_t start;  // 32.32
};

TEST(Resampler, EveryFrameIsTheFourPointRuleAtItsPosition) {
    const std::uint64_t justBelow5 = (std::uint64_t{5} << 32) - 1;
    const RuleCase cases[] = {
        {"up by two, stereo", 22050, 44100, 2, true, 0},
        {"up to 48000, mono", 22050, 48000, 1, true, 0},
        {"up by four", 11025, 44100, 2, false, 0},
        {"down", 48000, 44100, 2, true, 0},
        {"from just below a whole frame", 22050, 48000, 2, true, justBelow5},
        {"from just below a whole frame, mono", 22050, 44100, 1, false, justBelow5},
        {"odd rates", 7919, 44100, 1, true, 123456789},
    };
    constexpr int kFrames = 330;  // three whole periods: the loop seam is smooth
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::int16_t> pcm = Sine(kFrames, c.channels);
        const ResampleBlock block{reinterpret_cast<const std::uint8_t*>(pcm.data()), kFrames, 16,
                                  c.channels, c.looping};
        const std::uint64_t step = platform::ResampleStep(c.from, c.to);
        // Far enough to wrap a looping block twice or end one that does not.
        const int n = static_cast<int>(2.5 * kFrames * c.to / c.from);
        std::vector<std::int32_t> sum(2 * static_cast<std::size_t>(n), 7);
        std::uint64_t position = c.start;
        const int done = platform::Resample(block, position, step, 1.0f, sum.data(), n);
        const std::uint64_t end = std::uint64_t{kFrames} << 32;
        if (c.looping) {
            EXPECT_EQ(done, n);
            EXPECT_LT(position, end);
        } else {
            EXPECT_LT(done, n);
            EXPECT_GE(position, end);
            EXPECT_EQ(static_cast<std::uint64_t>(done), (end - c.start + step - 1) / step)
                << "every frame before the end";
        }
        std::uint64_t at = c.start;
        int bad = 0;
        for (int j = 0; j < done; ++j, at += step) {
            if (c.looping) at %= end;
            for (int ch = 0; ch < 2; ++ch) {
                const double want =
                    7 + Expected(pcm, c.channels, c.looping, at, c.channels == 2 ? ch : 0);
                if (std::abs(sum[2 * static_cast<std::size_t>(j) + ch] - want) > 2.5 && bad++ < 3)
                    ADD_FAILURE() << "frame " << j << " channel " << ch << ": "
                                  << sum[2 * static_cast<std::size_t>(j) + ch] << ", want " << want;
            }
        }
        // What was not played is left alone.
        for (int j = done; j < n; ++j) EXPECT_EQ(sum[2 * static_cast<std::size_t>(j)], 7);
    }
}

TEST(Resampler, EightBitSamplesAreCentredOn128) {
    const std::vector<std::uint8_t> pcm(64, 0x80);
    const ResampleBlock block{pcm.data(), 64, 8, 1, true};
    std::vector<std::int32_t> sum(200, 0);
    std::uint64_t position = 0;
    platform::Resample(block, position, platform::ResampleStep(11025, 44100), 1.0f, sum.data(),
                       100);
    for (std::int32_t s : sum) EXPECT_EQ(s, 0);
}

}  // namespace
