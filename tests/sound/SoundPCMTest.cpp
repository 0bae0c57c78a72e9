// Loaded sounds: decoded whole, and streamed through the refilled ring.
#include <gtest/gtest.h>

#include <chrono>

#include "LogCapture.h"
#include "QelSDK/Sound/QelSoundPCMStatic.h"
#include "QelSDK/Sound/QelSoundPCMStream.h"
#include "SoundTestSupport.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using namespace qeltest;

namespace {

// A stream whose refill rounds the test can run itself, between steps of
// the mix, as the refill thread would.
class DrivenStream : public CSoundPCMStream {
public:
    using CSoundPCMStream::Refill;
};

// The source frame that a mixed frame of CountingFrames holds.
int FrameOf(const std::vector<std::int16_t>& out, std::size_t frame) { return out[2 * frame]; }

// Output is mixed only when a test calls Render, so the play cursor moves by exact frame counts
// and not by the clock.
class LoadedSounds : public SoundTest {
protected:
    // Quarter-second steps of the mix, each followed by a refill round,
    // while the stream plays: the rounds it took to stop, `most` at most.
    int RoundsUntilStopped(DrivenStream& stream, int most) {
        int rounds = 0;
        for (; stream.IsPlay() && rounds < most; ++rounds) {
            Render(44100 / 4);
            stream.Refill();
        }
        // A result equal to `most` can also mean that the stream still plays, which is why callers
        // check IsPlay as well.
        return rounds;
    }

    LogCapture log;
};

TEST_F(LoadedSounds, LoadFailuresTellWhichStepFailed) {
    struct Case {
        const char* name;
        // 1 when the factory gives no decoder, 2 when a decoder was made but could not open the
        // file. A missing .wav reaches the second step because its name alone selects the decoder.
        int result;
        const char* logged;
        int lines;  // for the two sounds together
    };
    // Carries both marks but no chunks, so it gets past the factory and fails in the decoder's
    // Open.
    folder.WriteFile("broken.wav", "RIFF....WAVE");
    const Case cases[] = {
        {"missing.ogg", 1, "missing.ogg の読み取りクラスの作成に失敗", 2},
        // The decoder logs the missing file too.
        {"missing.wav", 2, "missing.wav の読み込みに失敗", 4},
        {"broken.wav", 2, "broken.wav の読み込みに失敗", 2},
    };
    for (const Case& c : cases) {
        CSoundPCMStatic still;
        DrivenStream stream;
        EXPECT_EQ(still.Load(c.name), c.result) << c.name;
        EXPECT_EQ(stream.Load(c.name), c.result) << c.name;
        // The log runs on through all cases; the file name in each message keeps their counts
        // apart.
        EXPECT_EQ(log.Count(ToSjis(c.logged)), c.lines) << c.name;
        EXPECT_FALSE(still.IsPlay());
        EXPECT_FALSE(stream.IsPlay());
    }
}

TEST_F(LoadedSounds, WithoutADeviceNoBufferCanBeMade) {
    folder.WriteFile("a.wav", MakeWave(22050, 1, CountingFrames(1, 100)));
    // Ends the device that SetUp created and builds an uncreated one in the same storage. The
    // fixture's destructor then still finds a live object to destroy.
    device.~CSoundDevice();
    new (&device) CSoundDevice();
    CSoundPCMStatic still;
    EXPECT_EQ(still.Load("a.wav"), 2);
    EXPECT_EQ(log.Count(SJIS("a.wav のバッファ作成に失敗")), 1);
}

TEST_F(LoadedSounds, CallsWithoutABufferAreReportedAndDoNothing) {
    // Stays in place to the end of the test, so boxes raised by the stream calls below are
    // answered too.
    MessageBoxAnswer answer(platform::IDNO);
    CSoundPCMStatic still;
    still.Play();
    still.SetPosition(10);
    EXPECT_EQ(still.GetPosition(), 0);
    EXPECT_EQ(still.GetVolume(), 0);
    // One report for each of the four calls: the two setters and starters as well as the two
    // getters, which answer 0.
    EXPECT_EQ(answer.Count(), 4);
    EXPECT_NE(answer.LastText().find(SJIS("バッファが初期化されていません")), std::string::npos);
    DrivenStream stream;
    stream.SetLoop(true);
    EXPECT_TRUE(stream.IsLoop()) << "the flag is kept all the same";
    EXPECT_EQ(stream.GetPosition(), 0);
}

TEST_F(LoadedSounds, AStaticSoundPlaysItsFramesOnceOrLooping) {
    auto pcm = CountingFrames(2, 441);
    folder.WriteFile("se.wav", MakeWave(44100, 2, pcm));
    CSoundPCMStatic se;
    ASSERT_EQ(se.Load("se.wav"), 0);
    SOUNDFORMAT f = se.GetFormat();
    EXPECT_EQ(f.rate, 44100);
    EXPECT_EQ(f.bits, 16);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(se.GetFileName(), "se.wav");
    se.Play();
    auto out = Render(441);
    for (int i = 0; i < 441; ++i) ASSERT_EQ(FrameOf(out, i), i);
    // Rendering exactly the 441 frames is enough to end the sound; no further mix is needed to
    // notice it.
    EXPECT_FALSE(se.IsPlay());

    se.SetLoop(true);
    se.Play();
    Render(500);
    EXPECT_TRUE(se.IsPlay());
    // 500 frames into a loop of 441 leave the cursor at frame 59, which is 59000 / 44100 = 1 ms in
    // whole milliseconds.
    EXPECT_EQ(se.GetPosition(), 59 * 1000 / 44100);
    se.SetLoop(false);  // while playing: the position stays
    EXPECT_EQ(se.GetPosition(), 59 * 1000 / 44100);
    // Only 441 - 59 = 382 frames remain once looping is off, so this passes the end.
    Render(441);
    EXPECT_FALSE(se.IsPlay());
    EXPECT_EQ(se.Reload(), 0);
    se.Close();
    EXPECT_EQ(se.GetFileName(), "");
    EXPECT_FALSE(se.IsPlay());
}

TEST_F(LoadedSounds, AStaticSoundHasNoLevel) {
    folder.WriteFile("se.wav", MakeWave(44100, 1, CountingFrames(1, 10)));
    CSoundPCMStatic se;
    ASSERT_EQ(se.Load("se.wav"), 0);
    MessageBoxAnswer answer(platform::IDNO);
    float level = -1;
    EXPECT_FALSE(se.GetCurrentLevel(&level));
    EXPECT_NE(answer.LastText().find(SJIS("現在未実装です")), std::string::npos);
}

TEST_F(LoadedSounds, StaticPositionsDoNotOverflowThirtyTwoBits) {
    // 22 s at 200000 Hz: 22000 ms x 200000 passes 2^32.
    std::string eightBit(200000 * 22 + 1000, '\x80');
    // 200000 Hz is the highest rate the WAVE decoder accepts. The 1000 extra frames keep the 22 s
    // mark inside the sound.
    folder.WriteFile("long.wav",
                     Riff(Chunk("fmt ", WaveFormatData(200000, 8, 1)) + Chunk("data", eightBit)));
    CSoundPCMStatic se;
    ASSERT_EQ(se.Load("long.wav"), 0);
    // 22000 ms is frame 4400000. A product cut to 32 bits would be 105032704 and land near frame
    // 105032, about half a second in.
    se.SetPosition(22000);
    EXPECT_EQ(se.GetPosition(), 22000);
}

// --- streams ---

TEST_F(LoadedSounds, AStreamPlaysAcrossItsRingToTheEndThenStopsRewound) {
    // Longer than the ring of two seconds, so the last third is heard only if refills replace what
    // was already played.
    const int frames = 3 * 44100;
    folder.WriteFile("voice.wav", MakeWave(44100, 2, CountingFrames(2, frames)));
    DrivenStream stream;
    ASSERT_EQ(stream.Load("voice.wav"), 0);
    stream.Play();
    std::vector<std::int16_t> all;
    // Quarter-second steps, each followed by a refill round.
    for (int step = 0; step < 12; ++step) {
        auto out = Render(44100 / 4);
        all.insert(all.end(), out.begin(), out.end());
        stream.Refill();
    }
    // The twelve steps mix 12 x 11025 = 132300 frames, exactly the whole sound. The counting
    // values wrap at 30000 to fit 16 bits.
    for (int i = 0; i < frames; ++i) ASSERT_EQ(FrameOf(all, i), i % 30000) << "frame " << i;
    EXPECT_TRUE(stream.IsPlay()) << "the end is seen by the next round";
    int rounds = RoundsUntilStopped(stream, 4);
    EXPECT_FALSE(stream.IsPlay());
    EXPECT_LE(rounds, 2) << "stopped within about half a second after its end";
    EXPECT_EQ(stream.GetPosition(), 0);
    stream.Play();
    auto again = Render(100);
    EXPECT_EQ(FrameOf(again, 99), 99) << "a later play starts from the beginning";
}

TEST_F(LoadedSounds, AStreamEndsWhereItsSamplesEndWhateverItsFileStates) {
    // Half a second of noise (so that it spans several pages) in a file
    // whose last page states 100 seconds.
    std::vector<std::int16_t> noise(2 * 22050);
    // A fixed seed gives the same file on each run.
    std::uint32_t x = 1;
    for (auto& s : noise) {
        x = x * 1664525u + 1013904223u;
        // Keeps the top 12 bits, so the samples lie between 0 and 4095.
        s = static_cast<std::int16_t>(x >> 20);
    }
    folder.WriteFile("voice.ogg", WithStatedOggEnd(EncodeOgg(44100, 2, noise), 100 * 44100));
    DrivenStream stream;
    ASSERT_EQ(stream.Load("voice.ogg"), 0);
    stream.Play();
    // Twelve rounds are 3 s. A stream that went by the stated 100 s would still be playing then,
    // while the real half second ends within four rounds.
    int rounds = RoundsUntilStopped(stream, 12);
    EXPECT_FALSE(stream.IsPlay()) << "not silence for the rest of what the file states";
    EXPECT_LE(rounds, 4);
    EXPECT_EQ(stream.GetPosition(), 0);
}

TEST_F(LoadedSounds, ALoopingStreamGoesBackToItsLoopStart) {
    const int frames = 4 * 44100;
    folder.WriteFile("bgm.wav", MakeWave(44100, 2, CountingFrames(2, frames)));
    DrivenStream stream;
    ASSERT_EQ(stream.Load("bgm.wav"), 0);
    // Needs no fresh fill although Load has already made one: the ring's two seconds do not reach
    // the end of this 4 s sound.
    stream.SetLoop(true);
    stream.SetLoopStart(1000);
    stream.Play();
    std::vector<std::int16_t> all;
    for (int step = 0; step < 22; ++step) {  // 5.5 s
        auto out = Render(44100 / 4);
        all.insert(all.end(), out.begin(), out.end());
        stream.Refill();
    }
    EXPECT_TRUE(stream.IsPlay());
    // 5.5 s were mixed: 4 s to the end, then 1.5 s from the loop start at 1000 ms, which gives
    // 2500. The margin allows for rounding to milliseconds.
    EXPECT_NEAR(stream.GetPosition(), 2500, 2);
    // The frame after the last is source frame 44100, holding 44100 - 30000 = 14100. A loop back
    // to the very beginning would hold 0 there.
    for (int k = 0; k < 1000; ++k)
        ASSERT_EQ(FrameOf(all, frames + k), (44100 + k) % 30000) << "after the loop point";
}

TEST_F(LoadedSounds, AVeryShortLoopFillsTheWholeRing) {
    // 100 frames go round hundreds of times within one fill of the ring.
    folder.WriteFile("tick.wav", MakeWave(44100, 2, CountingFrames(2, 100)));
    DrivenStream stream;
    ASSERT_EQ(stream.Load("tick.wav"), 0);
    stream.SetLoop(true);
    // The first fill was made before the loop was set: take a fresh one.
    stream.SetPosition(0);
    stream.Play();
    std::vector<std::int16_t> all;
    for (int step = 0; step < 8; ++step) {  // 2 s, past a refill of the ring
        auto out = Render(44100 / 4);
        all.insert(all.end(), out.begin(), out.end());
        stream.Refill();
    }
    // One fill of the ring takes 88200 / 100 = 882 passes; silence or a skipped frame at a single
    // seam would break the pattern.
    for (int i = 0; i < 2 * 44100; ++i) ASSERT_EQ(FrameOf(all, i), i % 100) << "frame " << i;
}

TEST_F(LoadedSounds, SetPositionSeeksAndPlacesTheRingCursor) {
    folder.WriteFile("bgm.wav", MakeWave(44100, 2, CountingFrames(2, 4 * 44100)));
    DrivenStream stream;
    ASSERT_EQ(stream.Load("bgm.wav"), 0);
    // Beyond the two seconds of the ring, so the source must be moved as well as the cursor.
    stream.SetPosition(2500);
    EXPECT_EQ(stream.GetPosition(), 2500);
    stream.Play();
    auto out = Render(2);
    // 2500 ms is frame 110250, whose counting value is 20250.
    EXPECT_EQ(FrameOf(out, 0), 110250 % 30000);
    EXPECT_TRUE(stream.IsPlay());
}

TEST_F(LoadedSounds, AStreamTellsTheLevelOfTheFrameBeingPlayed) {
    std::vector<std::int16_t> silent(2 * 44100, 0);
    folder.WriteFile("quiet.wav", MakeWave(44100, 2, silent));
    DrivenStream stream;
    ASSERT_EQ(stream.Load("quiet.wav"), 0);
    float level = -1;
    EXPECT_FALSE(stream.GetCurrentLevel(&level)) << "not playing";
    stream.Play();
    EXPECT_TRUE(stream.GetCurrentLevel(&level));
    EXPECT_EQ(level, 0.0f);

    // The lowest sample has a magnitude of 32768, which a 16-bit integer cannot hold, so the level
    // must be worked out in a wider type to reach 100.
    std::vector<std::int16_t> loud(2 * 44100, -32768);
    folder.WriteFile("loud.wav", MakeWave(44100, 2, loud));
    // Loads over the quiet sound in the same object, which must not leave the old ring contents to
    // be measured.
    ASSERT_EQ(stream.Load("loud.wav"), 0);
    stream.Play();
    Render(10);
    EXPECT_TRUE(stream.GetCurrentLevel(&level));
    EXPECT_FLOAT_EQ(level, 100.0f);
}

// 8-bit samples are unsigned around 0x80: their silence is 0x80, and their
// level is read around it.
struct EightBitCase {
    char fill;
    float level;
};

// Goes through unsigned char because plain char may be signed, and '\xff' would then print as -1.
void PrintTo(const EightBitCase& c, std::ostream* os) {
    *os << "byte " << static_cast<int>(static_cast<unsigned char>(c.fill));
}

class EightBitStreams : public LoadedSounds, public ::testing::WithParamInterface<EightBitCase> {};

TEST_P(EightBitStreams, LevelIsReadAroundTheMiddle) {
    // Half a second, so that the first fill of the ring passes its end.
    folder.WriteFile("voice.wav", Riff(Chunk("fmt ", WaveFormatData(44100, 8, 1)) +
                                       Chunk("data", std::string(22050, GetParam().fill))));
    DrivenStream stream;
    ASSERT_EQ(stream.Load("voice.wav"), 0);
    stream.Play();
    // Moves the cursor off the start but keeps it well inside the 22050 frames of sound, so the
    // level is not read from the silence after them.
    Render(100);
    float level = -1;
    EXPECT_TRUE(stream.GetCurrentLevel(&level));
    EXPECT_NEAR(level, GetParam().level, 0.01);
}

// The levels are logarithmic and fit 100 * log2(m) / 15, with m the distance from 0x80 scaled to
// 16 bits. One step, 0x7f, is 256 or 2^8, so 800 / 15 = 53.33; 0xff is 127 x 256 = 32512, or
// 99.92. Silence is 0.
INSTANTIATE_TEST_SUITE_P(Bytes, EightBitStreams,
                         ::testing::Values(EightBitCase{'\x80', 0.0f}, EightBitCase{'\x00', 100.0f},
                                           EightBitCase{'\x7f', 53.33f},
                                           EightBitCase{'\xff', 99.92f}));

TEST_F(LoadedSounds, AnEightBitStreamEndsInSilenceNotAThump) {
    folder.WriteFile("voice.wav", Riff(Chunk("fmt ", WaveFormatData(44100, 8, 1)) +
                                       Chunk("data", std::string(22050, '\x80'))));
    DrivenStream stream;
    ASSERT_EQ(stream.Load("voice.wav"), 0);
    stream.Play();
    // 0.9 s is 39690 frames, so 17640 of them come from the ring after the sound has ended.
    // Filling that part with zero bytes would play as the lowest sample, not as silence.
    auto out = Render(44100 * 9 / 10);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "sample " << i;
}

TEST_F(LoadedSounds, ReleasingAStreamDoesNotWaitOutItsRefillSleep) {
    folder.WriteFile("bgm.wav", MakeWave(44100, 2, CountingFrames(2, 4 * 44100)));
    auto stream = std::make_unique<DrivenStream>();
    ASSERT_EQ(stream->Load("bgm.wav"), 0);
    stream->Play();
    Render(4410);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the thread now sleeps 500 ms
    auto start = std::chrono::steady_clock::now();
    // Only the destructor is timed. Waiting out the sleep would take about 450 ms more, well over
    // the limit.
    stream.reset();
    // Well below the 500 ms sleep, with room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(LoadedSounds, ARateNoCardPlaysIsRefusedWhenTheBufferIsMade) {
    std::string ogg = EncodeOgg(22050, 1, SineTone(22050, 1, 2205, 500));
    // The largest rates a header can state: the ring of two seconds is
    // more frames than an int counts.
    for (std::uint32_t rate : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
        // The samples stay valid and only the stated rate changes, so the decoder opens the file
        // and the failure falls on making the buffer. Twice 0x7FFFFFFF is already past an int, and
        // 0xFFFFFFFF reads as -1 when signed.
        folder.WriteFile("odd.ogg", WithStatedOggRate(ogg, rate));
        CSoundPCMStatic still;
        DrivenStream stream;
        EXPECT_EQ(still.Load("odd.ogg"), 2) << rate;
        EXPECT_EQ(stream.Load("odd.ogg"), 2) << rate;
        EXPECT_FALSE(stream.IsPlay());
        EXPECT_EQ(stream.GetFormat().rate, 0) << "left unloaded";
    }
    // Two rates, each tried by a static sound and a stream.
    EXPECT_EQ(log.Count(SJIS("odd.ogg のバッファ作成に失敗")), 4);
}

TEST_F(LoadedSounds, AStreamOfAnOggFileAtItsOwnRatePlays) {
    folder.WriteFile("voice.ogg", EncodeOgg(22050, 1, SineTone(22050, 1, 22050, 500)));
    DrivenStream stream;
    ASSERT_EQ(stream.Load("voice.ogg"), 0);
    EXPECT_EQ(stream.GetFormat().rate, 22050);
    EXPECT_EQ(stream.GetFormat().channels, 1);
    stream.Play();
    int peak = 0;
    for (int step = 0; step < 4; ++step) {
        auto out = Render(44100 / 4);
        // Widened before abs, since the lowest 16-bit sample has no positive counterpart in its
        // own type.
        for (auto s : out) peak = std::max(peak, std::abs(int(s)));
        stream.Refill();
    }
    EXPECT_GT(peak, 10000);
    // The four steps covered the whole second of sound; this runs past it so that the next refill
    // round can stop the stream.
    Render(44100 / 2);
    stream.Refill();
    EXPECT_FALSE(stream.IsPlay());
}

}  // namespace
