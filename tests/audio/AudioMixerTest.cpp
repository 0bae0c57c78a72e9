// The software mixer, driven through its pull interface.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"

using platform::AudioBuffer;
using platform::AudioMixer;
using platform::PcmFormat;

namespace {

// One frame takes 4 bytes. Cursors and lock offsets count bytes, hence the factor 4 in the checks
// below.
constexpr PcmFormat kStereo16{44100, 16, 2};

// No audio device takes part: the mix advances by exactly the frames a test asks for, so samples
// and cursors can be compared to exact values.
class Mixer : public ::testing::Test {
protected:
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create(44100);

    // A buffer whose frames hold the given 16-bit samples.
    std::shared_ptr<AudioBuffer> Buffer(const PcmFormat& format,
                                        const std::vector<std::int16_t>& samples) {
        // Each sample takes two bytes. The samples must make up whole frames and at least 4 bytes,
        // or the mixer refuses the buffer.
        auto b = mixer->CreateBuffer(format, static_cast<std::uint32_t>(samples.size() * 2));
        EXPECT_TRUE(b);
        Fill(*b, samples.data(), samples.size() * 2);
        return b;
    }

    // The range starts at 0 and fits the buffer, so it arrives in one piece and the second pointer
    // is not needed. A failed ASSERT leaves this helper but not the calling test.
    static void Fill(AudioBuffer& b, const void* bytes, std::size_t n) {
        void* p1;
        void* p2;
        std::uint32_t n1, n2;
        ASSERT_TRUE(b.Lock(0, static_cast<std::uint32_t>(n), &p1, &n1, &p2, &n2));
        ASSERT_EQ(n1, n);
        std::memcpy(p1, bytes, n);
    }

    std::vector<std::int16_t> Render(int frames) {
        // The filler value makes samples the mixer leaves untouched stand out from silence.
        std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames), 12345);
        mixer->Render(out.data(), frames);
        return out;
    }
};

// Sample i is from + i * step, so Ramp(8, 1, 1) gives 1 to 8. Distinct values reveal shifted or
// swapped samples; results must fit in 16 bits.
std::vector<std::int16_t> Ramp(int count, int step, int from = 0) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) v[i] = static_cast<std::int16_t>(from + i * step);
    return v;
}

TEST_F(Mixer, AStereoBufferAtTheOutputRateComesOutSampleForSample) {
    auto samples = Ramp(200, 7, -700);
    auto b = Buffer(kStereo16, samples);
    b->Play(false);
    // 200 samples are 100 stereo frames, so this call ends exactly at the buffer's end.
    auto out = Render(100);
    EXPECT_EQ(out, samples);
    EXPECT_FALSE(b->IsPlaying()) << "a non-looping buffer stops at its end";
    EXPECT_EQ(b->PlayCursor(), 0u) << "and its cursor returns to the start";
    EXPECT_EQ(Render(10), std::vector<std::int16_t>(20, 0)) << "nothing plays: silence";
}

TEST_F(Mixer, MonoAndEightBitSamplesAreSpreadToBothChannels) {
    auto mono = Buffer({44100, 16, 1}, {1000, -2000});
    // 8-bit samples are unsigned around 0x80 and scaled by 256: 16 above the middle becomes 4096,
    // 32 below becomes -8192.
    std::uint8_t bytes[2] = {0x80 + 16, 0x80 - 32};
    // The buffer has the minimum size of 4 bytes. Two are filled, and two frames are rendered.
    auto eight = mixer->CreateBuffer({44100, 8, 1}, 4);
    Fill(*eight, bytes, 2);
    mono->Play(false);
    eight->Play(false);
    auto out = Render(2);
    EXPECT_EQ(out,
              (std::vector<std::int16_t>{1000 + 4096, 1000 + 4096, -2000 - 8192, -2000 - 8192}));
}

TEST_F(Mixer, TheSumSaturatesInsteadOfWrapping) {
    auto a = Buffer(kStereo16, {30000, -30000, 30000, -30000});
    auto b = Buffer(kStereo16, {30000, -30000, 30000, -30000});
    a->Play(true);
    b->Play(true);
    auto out = Render(2);
    // The sum of 60000 is held at 32767; wrapping would have given -5536.
    EXPECT_EQ(out, (std::vector<std::int16_t>{32767, -32768, 32767, -32768}));
}

TEST_F(Mixer, ALoopingBufferWrapsAndKeepsItsCursor) {
    auto b = Buffer(kStereo16, Ramp(8, 1, 1));  // 4 frames
    b->Play(true);
    // Four frames reach the end and two more come from the start, which leaves the cursor at 8
    // bytes.
    auto out = Render(6);
    EXPECT_EQ(out, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_EQ(b->PlayCursor(), 2u * 4);
}

TEST_F(Mixer, StopKeepsTheCursorAndPlayOnAPlayingBufferOnlyChangesTheLoopSwitch) {
    auto b = Buffer(kStereo16, Ramp(8, 1, 1));
    b->Play(true);
    Render(3);
    b->Stop();
    EXPECT_EQ(b->PlayCursor(), 3u * 4);
    Render(5);
    EXPECT_EQ(b->PlayCursor(), 3u * 4) << "a stopped buffer does not move";
    b->Play(true);
    // The second call turns looping off without rewinding, so the one frame left, 7 and 8, plays
    // out and silence follows.
    b->Play(false);
    EXPECT_EQ(b->PlayCursor(), 3u * 4);
    EXPECT_FALSE(b->IsLooping());
    auto out = Render(2);
    EXPECT_EQ(out, (std::vector<std::int16_t>{7, 8, 0, 0}));
    EXPECT_FALSE(b->IsPlaying());
}

TEST_F(Mixer, VolumeScalesByTenToTheHundredthsOverTwoThousand) {
    struct Case {
        int hundredths;
        double gain;
    };
    // The gain is 10^(hundredths / 2000): -602 gives 10^-0.301, about 0.5. At -10000 it is
    // 0.00001, which turns 20000 into 0.2, so zero is expected. The tolerance is 41 sample steps.
    for (Case c : {Case{0, 1.0}, Case{-602, 0.5}, Case{-2000, 0.1}, Case{-10000, 0.0}}) {
        // The single frame does not loop, so it has ended before the next case adds its own
        // buffer.
        auto b = Buffer(kStereo16, {20000, -20000});
        ASSERT_TRUE(b->SetVolume(c.hundredths));
        EXPECT_EQ(b->Volume(), c.hundredths);
        b->Play(false);
        auto out = Render(1);
        EXPECT_NEAR(out[0], 20000 * c.gain, 20000 * 0.002 + 1) << c.hundredths;
        EXPECT_NEAR(out[1], -20000 * c.gain, 20000 * 0.002 + 1) << c.hundredths;
    }
}

TEST_F(Mixer, LevelsOutsideMinusTenThousandToZeroAreRefused) {
    auto b = Buffer(kStereo16, {0, 0});
    EXPECT_FALSE(b->SetVolume(1));
    EXPECT_FALSE(b->SetVolume(-10001));
    // A refused level leaves the old volume in place.
    EXPECT_EQ(b->Volume(), 0);
}

TEST_F(Mixer, BuffersOutsideTheMixableRangeAreRefused) {
    struct Case {
        PcmFormat format;
        std::uint32_t bytes;
        bool made;
    };
    // The accepted rows touch the limits: 100 and 200000 Hz, and sizes of 4 and 0x0FFFFFFC bytes,
    // the largest whole number of 4-byte frames below 0x10000000. The 24-bit and three-channel
    // rows have sizes of whole frames, so the format alone must refuse them. In the last row 6
    // bytes are one and a half frames.
    const Case cases[] = {
        {{44100, 16, 2}, 4, true},           {{100, 8, 1}, 4, true},
        {{200000, 16, 2}, 0x0FFFFFFC, true}, {{99, 16, 2}, 400, false},
        {{200001, 16, 2}, 400, false},       {{44100, 24, 2}, 600, false},
        {{44100, 16, 3}, 600, false},        {{44100, 16, 0}, 600, false},
        {{44100, 8, 1}, 3, false},           {{44100, 8, 1}, 0x10000000, false},
        {{44100, 16, 2}, 6, false},
    };
    for (const Case& c : cases) {
        auto b = mixer->CreateBuffer(c.format, c.bytes);
        EXPECT_EQ(b != nullptr, c.made) << c.format.rate << " Hz " << c.format.bits << " bits "
                                        << c.format.channels << " ch " << c.bytes << " bytes";
    }
}

TEST_F(Mixer, LockHandsOutTheTwoWrappedPartsOfTheLiveBuffer) {
    auto b = mixer->CreateBuffer(kStereo16, 88200 * 4);
    void* p1;
    void* p2;
    std::uint32_t n1, n2;
    // Frames 88000 to 88199 form the first part, and the other 200 wrap to the start.
    ASSERT_TRUE(b->Lock(88000 * 4, 400 * 4, &p1, &n1, &p2, &n2));
    EXPECT_EQ(n1, 200u * 4);
    EXPECT_EQ(n2, 200u * 4);
    // The distance between the pointers shows that both lead into the same storage, with the
    // second at its beginning.
    EXPECT_EQ(static_cast<std::uint8_t*>(p1) - static_cast<std::uint8_t*>(p2), 88000 * 4);
    ASSERT_TRUE(b->Lock(0, 400, &p1, &n1, &p2, &n2));
    EXPECT_EQ(n1, 400u);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(n2, 0u);
    // An empty range, an offset at the very end and a length above the buffer size are all
    // refused.
    EXPECT_FALSE(b->Lock(0, 0, &p1, &n1, &p2, &n2));
    EXPECT_FALSE(b->Lock(88200 * 4, 4, &p1, &n1, &p2, &n2));
    EXPECT_FALSE(b->Lock(0, 88200 * 4 + 4, &p1, &n1, &p2, &n2));
}

TEST_F(Mixer, SetPlayCursorTakesAFrameInsideTheBuffer) {
    auto b = Buffer(kStereo16, Ramp(8, 1, 1));
    // Byte 7 lies in frame 1, which begins at byte 4. Offset 16 equals the size and so is already
    // outside.
    EXPECT_TRUE(b->SetPlayCursor(7));
    EXPECT_EQ(b->PlayCursor(), 4u) << "a mid-frame offset goes to its frame";
    EXPECT_FALSE(b->SetPlayCursor(16));
    b->Play(false);
    EXPECT_EQ(Render(1), (std::vector<std::int16_t>{3, 4}));
}

// A 441 Hz square wave keeps its pitch and its length at another rate.
TEST_F(Mixer, ABufferAtAnotherRateIsResampledAndItsCursorRunsAtItsOwnRate) {
    const int rate = 22050;
    std::vector<std::int16_t> square(static_cast<std::size_t>(rate));  // one second, mono
    // The sign flips every 25 samples, so a period is 50 samples and 22050 / 50 = 441 Hz.
    for (int i = 0; i < rate; ++i) square[i] = (i / 25) % 2 ? -10000 : 10000;
    auto b = Buffer({rate, 16, 1}, square);
    b->Play(false);
    auto half = Render(22050);
    // A mono 16-bit frame has 2 bytes, so halving the cursor gives source frames.
    std::uint32_t cursor = b->PlayCursor() / 2;
    EXPECT_NEAR(cursor, 11025.0, 2.0) << "half a second of output played half the buffer";
    EXPECT_GE(b->WriteCursor() / 2, cursor) << "what is played has been taken";
    // Twice as many frames as are left, so the buffer and whatever the resampler holds back both
    // run out.
    auto rest = Render(44100);
    EXPECT_FALSE(b->IsPlaying());
    half.insert(half.end(), rest.begin(), rest.end());
    int crossings = 0, lastSign = 0, loud = 0;
    // Steps over the right channel, as both carry the same signal.
    for (std::size_t i = 0; i < half.size(); i += 2) {
        int s = half[i];
        // Samples near an edge may lie between the two levels or overshoot; counting from half the
        // amplitude keeps them from adding false crossings.
        if (std::abs(s) > 5000) {
            ++loud;
            int sign = s > 0 ? 1 : -1;
            if (lastSign && sign != lastSign) ++crossings;
            lastSign = sign;
        }
    }
    EXPECT_NEAR(crossings, 881, 4) << "441 periods have 881 sign changes";
    EXPECT_NEAR(loud, 44100, 1500) << "one second of sound at the output rate";
}

TEST_F(Mixer, AResampledBufferLoopsWithoutEnding) {
    // 100 frames at 11025 Hz last 400 output frames, so the render below goes round about 110
    // times. After looping is turned off, 4000 frames are ample to reach the end.
    auto b = Buffer({11025, 16, 2}, Ramp(200, 100, -10000));
    b->Play(true);
    Render(44100);
    EXPECT_TRUE(b->IsPlaying());
    b->Play(false);
    Render(4000);
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(b->PlayCursor(), 0u);
}

TEST_F(Mixer, ABufferKeepsItsMixerAlive) {
    auto b = Buffer(kStereo16, {5, 6});
    std::weak_ptr<AudioMixer> weak = mixer;
    auto keep = mixer;
    mixer.reset();
    // With both local pointers gone, the buffer holds the last reference to the mixer, and
    // dropping the buffer frees it.
    keep.reset();
    EXPECT_FALSE(weak.expired());
    b->Play(true);
    EXPECT_TRUE(b->IsPlaying());
    b.reset();
    EXPECT_TRUE(weak.expired());
}

// Buffers made, played and dropped on one thread while another mixes.
TEST_F(Mixer, ReleasingBuffersWhileTheMixRunsIsSafe) {
    std::atomic<bool> done{false};
    std::thread mixing([&] {
        std::vector<std::int16_t> out(2 * 256);
        while (!done) mixer->Render(out.data(), 256);
    });
    for (int i = 0; i < 2000; ++i) {
        // The rates alternate so that both plain and resampled buffers are dropped during the mix.
        auto b = mixer->CreateBuffer({i % 2 ? 44100 : 32000, 16, 2}, 4096);
        // A looping buffer never ends by itself, so it leaves the mix just because b is dropped at
        // the end of the pass.
        b->Play(i % 3 == 0);
        if (i % 5 == 0) std::this_thread::yield();
    }
    // Must come before the join, or the mixing thread would never leave its loop.
    done = true;
    mixing.join();
    EXPECT_EQ(mixer->PlayingCount(), 0);
}

TEST_F(Mixer, AStreamPlaysWhatIsWrittenThenSilence) {
    auto s = mixer->CreateStream(kStereo16);
    ASSERT_TRUE(s);
    auto samples = Ramp(8, 1000, 1000);
    ASSERT_TRUE(s->Write(samples.data(), samples.size() * 2));
    // The refused write adds nothing: the queue stays at the 16 bytes of the first one.
    EXPECT_FALSE(s->Write(samples.data(), 3)) << "only whole frames";
    EXPECT_EQ(s->QueuedBytes(), 16u);
    // Rendering a stopped stream uses up none of its data; all four frames still come out after
    // Play.
    auto out = Render(2);
    EXPECT_EQ(out, std::vector<std::int16_t>(4, 0)) << "a stopped stream is silent";
    s->Play();
    out = Render(6);
    EXPECT_EQ(out, (std::vector<std::int16_t>{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 0, 0,
                                              0, 0}));
    EXPECT_TRUE(s->IsPlaying()) << "a stream plays on after running dry";
    EXPECT_EQ(s->QueuedBytes(), 0u);
}

TEST_F(Mixer, AStreamAtAnotherRateIsResampledAndCountsItsPlayedTime) {
    auto s = mixer->CreateStream({48000, 16, 1});
    std::vector<std::int16_t> second(48000, 8000);
    ASSERT_TRUE(s->Write(second.data(), second.size() * 2));
    // Halves the level of 8000 to about 4000.
    ASSERT_TRUE(s->SetVolume(-602));
    s->Play();
    auto out = Render(22050);
    // Index 20000 is the left sample of frame 10000, far from the resampler's start.
    EXPECT_NEAR(out[20000], 4000, 40);
    // 22050 frames at the output rate of 44100 are 500 ms, whatever the stream's own rate.
    EXPECT_EQ(s->PlayedMilliseconds(), 500u);
    // Half the second is left, less what the resampler holds back.
    EXPECT_NEAR(static_cast<double>(s->QueuedBytes()), 48000.0, 1500.0);
    s->Clear();
    EXPECT_EQ(s->QueuedBytes(), 0u);
}

}  // namespace
