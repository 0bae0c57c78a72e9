// The voice player, unthreaded and threaded.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LogCapture.h"
#include "QelSDK/Sound/QelVoicePlayer.h"
#include "SoundTestSupport.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using namespace qeltest;
using Clock = std::chrono::steady_clock;

namespace {

class VoicePlayer : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        folder.WriteFile("a.wav", MakeWave(44100, 2, std::vector<std::int16_t>(2 * 44100, 8000)));
        folder.WriteFile("b.wav", MakeWave(44100, 2, std::vector<std::int16_t>(2 * 44100, -32768)));
    }

    // Waits, up to a few seconds, until the threaded player has carried out
    // what was posted far enough for `done` to hold. The machine may be slow
    // (sanitizers, other builds), so only the end state is checked.
    template <typename Done>
    static void WaitUntil(Done done) {
        for (int i = 0; i < 500 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    LogCapture log;
};

TEST_F(VoicePlayer, APlayedVoiceIsHeardAtItsVolumeWithItsLevel) {
    CVoicePlayer voice;
    voice.Initialize(false);
    voice.LoadFile("b.wav");
    EXPECT_EQ(voice.GetLevel(0), 0.0f) << "not playing yet";
    voice.Play(0);
    EXPECT_FALSE(voice.IsEnd());
    EXPECT_FLOAT_EQ(voice.GetLevel(0), 100.0f);
    EXPECT_EQ(voice.GetLevel(1), 0.0f);
    EXPECT_EQ(voice.GetLevel(-1), 0.0f);
    // 5000, the volume after construction, is about -6 dB.
    EXPECT_NEAR(Render(1)[0], -32768 / 2, 200);
    voice.SetVolume(10000);
    EXPECT_EQ(Render(1)[0], -32768);
}

TEST_F(VoicePlayer, StopAllFadesEachPlayingChannelOutInTenSteps) {
    CVoicePlayer voice;
    voice.Initialize(false);
    voice.Load({"a.wav", "b.wav"});
    voice.PlayAll();
    auto start = Clock::now();
    voice.StopAll();
    auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(38)) << "about 20 ms per playing channel";
    EXPECT_LT(took, std::chrono::milliseconds(400));
    EXPECT_TRUE(voice.IsEnd());
}

TEST_F(VoicePlayer, MutedPlaysDoNothingAndUnmutingStartsNothing) {
    CVoicePlayer voice;
    voice.Initialize(false);
    voice.LoadFile("a.wav");
    voice.Play(0);
    voice.SetMute(true);
    EXPECT_TRUE(voice.IsEnd()) << "muting stops what plays";
    voice.Play(0);
    EXPECT_TRUE(voice.IsEnd());
    voice.SetMute(false);
    EXPECT_TRUE(voice.IsEnd());
    voice.Play(0);
    EXPECT_FALSE(voice.IsEnd());
}

TEST_F(VoicePlayer, AnEmptyNameKeepsItsChannel) {
    CVoicePlayer voice;
    voice.Initialize(false);
    voice.LoadFile("a.wav");
    voice.Load({"", "b.wav"});
    voice.Play(0);
    EXPECT_GT(voice.GetLevel(0), 0.0f) << "channel 0 still holds a.wav";
    voice.Play(1);
    EXPECT_FLOAT_EQ(voice.GetLevel(1), 100.0f);
    voice.Play(2);  // beyond the channels: nothing
}

TEST_F(VoicePlayer, AMissingVoiceIsReportedAndEndsTheList) {
    MessageBoxAnswer answer(platform::IDNO);
    CVoicePlayer voice;
    voice.Initialize(false);
    voice.Load({"gone.ogg", "a.wav"});
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_NE(answer.LastText().find(SJIS("gone.ogg ファイルがありません")), std::string::npos);
    voice.PlayAll();
    EXPECT_TRUE(voice.IsEnd()) << "neither the missing voice nor the one after it plays";
}

TEST_F(VoicePlayer, AVoiceThatGetsNoBufferIsReportedOnceAndNeverPlays) {
    // Three channels open as a file but no buffer takes them.
    folder.WriteFile("wide.wav", Riff(Chunk("fmt ", WaveFormatData(44100, 16, 3)) +
                                      Chunk("data", std::string(3 * 2 * 4410, '\x10'))));
    MessageBoxAnswer answer(platform::IDNO);
    CVoicePlayer voice;
    voice.Initialize(false);
    voice.LoadFile("wide.wav");
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(log.Count(SJIS("wide.wav のバッファ作成に失敗")), 1);
    for (int i = 0; i < 3; ++i) voice.Play(0);
    voice.PlayAll();
    EXPECT_EQ(answer.Count(), 1) << "playing it does nothing, without reports";
    EXPECT_TRUE(voice.IsEnd());
    EXPECT_EQ(voice.GetLevel(0), 0.0f);
}

TEST_F(VoicePlayer, ThreadedANewerLoadDiscardsEarlierLoadsAndPlaysButNotOtherCommands) {
    MessageBoxAnswer answer(platform::IDNO);
    CVoicePlayer voice;
    voice.Initialize(true);
    voice.Load({"a.wav", "a.wav"});
    voice.PlayAll();
    WaitUntil([&] { return voice.GetLevel(0) > 0 && voice.GetLevel(1) > 0; });
    ASSERT_FALSE(voice.IsEnd());
    // The worker spends about 40 ms fading these out; the rest queues up.
    voice.StopAll();
    voice.LoadFile("gone.ogg");
    voice.Play(0);
    voice.SetVolume(10000);
    voice.LoadFile("b.wav");
    voice.Play(0);
    EXPECT_FALSE(voice.IsEnd()) << "commands wait in the queue";
    // b.wav alone is at full level; a.wav, fading out, never is.
    WaitUntil([&] { return voice.GetLevel(0) == 100.0f && voice.GetLevel(1) == 0.0f; });
    EXPECT_EQ(answer.Count(), 0) << "the missing voice was never loaded";
    EXPECT_FLOAT_EQ(voice.GetLevel(0), 100.0f);
    EXPECT_EQ(voice.GetLevel(1), 0.0f) << "the list of one name left one channel";
    EXPECT_EQ(Render(1)[0], -32768) << "the volume command was kept";
}

TEST_F(VoicePlayer, ThreadedStopAllAndDestructionEndPromptly) {
    auto voice = std::make_unique<CVoicePlayer>();
    voice->Initialize(true);
    voice->LoadFile("a.wav");
    voice->Play(0);
    WaitUntil([&] { return voice->GetLevel(0) > 0; });
    EXPECT_FALSE(voice->IsEnd());
    voice->StopAll();
    for (int i = 0; i < 100 && !voice->IsEnd(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(voice->IsEnd());
    auto start = Clock::now();
    voice.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(250));
}

TEST_F(VoicePlayer, ThreadedIsEndAnswersWhileTheWorkerIsBusy) {
    // Auto mode and lip-sync ask every frame: the answer must not wait for
    // a command the worker is carrying out (here fading out 20 channels,
    // 20 ms or more each).
    CVoicePlayer voice;
    voice.Initialize(true);
    voice.Load(std::vector<std::string>(20, "a.wav"));
    voice.PlayAll();
    WaitUntil([&] { return voice.GetLevel(19) > 0; });
    ASSERT_FALSE(voice.IsEnd());
    voice.StopAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the fades are under way
    const auto start = Clock::now();
    EXPECT_FALSE(voice.IsEnd()) << "the command being carried out is not ended";
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    WaitUntil([&] { return voice.IsEnd(); });
    EXPECT_TRUE(voice.IsEnd());
}

}  // namespace
