// The sound-effect player, frame by frame over the held mix.
#include <gtest/gtest.h>

#include <cmath>

#include "LogCapture.h"
#include "QelSDK/Sound/QelSEPlayer.h"
#include "QelSDK/Sound/QelSoundVolume.h"
#include "SoundTestSupport.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using namespace qeltest;

namespace {

// 44100 / 60 = 735.
constexpr int kFrame = 735;  // output frames in one frame at 60 per second

class SEPlayer : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        folder.WriteFile("count.wav", MakeWave(44100, 2, CountingFrames(2, 44100)));
        // 100 frames are less than the 735 of one game frame, so an effect still playing after a
        // Frame has been started again or loops.
        folder.WriteFile("short.wav", MakeWave(44100, 2, CountingFrames(2, 100)));
        folder.WriteFile("dc.wav", MakeWave(44100, 2, std::vector<std::int16_t>(2 * 44100, 20000)));
    }

    // One frame of the game: the mix runs a frame's worth, then the player.
    void Frame() {
        // Rendering comes first so that an effect which ran out during this frame has already
        // ended when Update looks at it.
        Render(kFrame);
        se.Update();
    }

    CSEPlayer se;
};

TEST_F(SEPlayer, ACallOneToFiveFramesAfterAStartIsIgnored) {
    ASSERT_EQ(se.Load(3, "count.wav", false), 0);
    for (int after = 0; after <= 7; ++after) {
        // Stop also ends the guard of the round before. Otherwise the Play below could be ignored,
        // leaving silence, and a sample of 0 would pass for a restart.
        se.Stop(3);
        se.Play(3, 1);
        for (int f = 0; f < after; ++f) Frame();
        se.Play(3, 1);
        // The counting file begins at 0, so 0 means the effect is at its beginning. An ignored
        // call leaves it further on: three frames after the start it reads 3 x 735 = 2205.
        int at = Render(1)[0];
        bool restarted = at == 0;
        EXPECT_EQ(restarted, after == 0 || after >= 6) << after << " frames after the start";
    }
}

TEST_F(SEPlayer, ACountPlaysThatManyTimesInARow) {
    ASSERT_EQ(se.Load(4, "short.wav", false), 0);
    se.Play(4, 3);
    // The effect lasts less than a frame, so every frame after which it
    // plays has started it once more.
    int starts = 1;
    for (int f = 0; f < 20; ++f) {
        Frame();
        // Adds one for each Update that started the effect again: two of them after the first
        // start make three, and the remaining frames add nothing.
        starts += se.IsPlay(4);
    }
    EXPECT_EQ(starts, 3);
    EXPECT_FALSE(se.IsPlay(4));
}

TEST_F(SEPlayer, PausingDropsPlaysButRemembersEndlessLoops) {
    ASSERT_EQ(se.Load(3, "short.wav", false), 0);
    se.Pause(true);
    se.Play(3, 1);
    EXPECT_FALSE(se.IsPlay(3));
    se.Pause(false);
    EXPECT_FALSE(se.IsPlay(3)) << "a single play made while paused is dropped";

    se.Pause(true);
    // A count of -1 loops without end. The pause holds back the sound but keeps the wish, so the
    // effect starts when the pause is lifted, without another Play.
    se.Play(3, -1);
    EXPECT_FALSE(se.IsPlay(3));
    se.Pause(false);
    EXPECT_TRUE(se.IsPlay(3));
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_TRUE(se.IsPlay(3)) << "looping";
}

TEST_F(SEPlayer, ALoopSwitchedOffAndOnSoonAfterItsStartResumes) {
    // A resume is not a new play: the re-trigger guard does not hold it.
    ASSERT_EQ(se.Load(3, "short.wav", false), 0);
    // Covers every distance inside the guard's one to five frames and both sides of it; the loop
    // must come back in all of them.
    for (int after = 0; after <= 7; ++after) {
        se.Stop(3);
        se.Play(3, -1);
        for (int f = 0; f < after; ++f) Frame();
        se.Pause(true);
        Frame();
        se.Pause(false);
        EXPECT_TRUE(se.IsPlay(3)) << "switched off " << after << " frames after the start";
        for (int f = 0; f < 3; ++f) Frame();
        EXPECT_TRUE(se.IsPlay(3)) << "still looping, " << after << " frames after the start";
    }
}

TEST_F(SEPlayer, CountZeroPlaysOnceButIsKeptAsAnEndlessMark) {
    ASSERT_EQ(se.Load(11, "short.wav", false), 0);
    // Zero sounds like a single play, and the effect has ended after five frames. Yet the slot
    // keeps it as it keeps -1, so switching the pause on and off starts it as a loop.
    se.Play(11, 0);
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_FALSE(se.IsPlay(11)) << "played once";
    se.Pause(true);
    se.Pause(false);
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_TRUE(se.IsPlay(11)) << "resumed as a loop";
}

TEST_F(SEPlayer, TheLoopSwitchStaysOnAfterAnEndlessPlay) {
    ASSERT_EQ(se.Load(11, "short.wav", false), 0);
    se.Play(11, -1);
    Frame();
    se.Stop(11);
    for (int f = 0; f < 6; ++f) Frame();
    // Asks for one play, but the loop switch set by the earlier -1 is still on: the 100-frame
    // effect is heard five frames later. Six frames have passed, so the guard plays no part.
    se.Play(11, 1);
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_TRUE(se.IsPlay(11));
}

// The first sample of the mix for a constant 20000 at `volume`.
double Expected(int volume) {
    return 20000.0 * std::pow(10.0, VolumeToHundredths(volume) / 2000.0);
}

TEST_F(SEPlayer, FadeInRisesAThirtiethOfTheMasterEachFrame) {
    ASSERT_EQ(se.Load(11, "dc.wav", false), 0);
    se.Play(11, 1);
    se.FadeIn(11, 30);
    EXPECT_EQ(Render(1)[0], 0) << "from silence";
    // The volume grows by a thirtieth per Update and is cut to a whole number: 333 after one
    // frame, 10000 after thirty. The one-second file outlasts these 30 x 735 = 22050 frames, so a
    // single play is enough.
    for (int f = 1; f <= 30; ++f) {
        Frame();
        int volume = static_cast<int>(static_cast<float>(f) / 30.0f * 10000.0f);
        EXPECT_NEAR(Render(1)[0], Expected(volume), Expected(volume) * 0.01 + 2) << f;
    }
}

TEST_F(SEPlayer, MasterVolumeScalesEverySlotAtOnce) {
    ASSERT_EQ(se.Load(5, "dc.wav", false), 0);
    se.Play(5, -1);
    // The slot's own factor and the master multiply: 0.5 x 5000 = 2500. No Update runs before the
    // sample is taken, so both must act at once.
    se.SetFade(5, 0.5f, 0);
    se.SetMasterVolume(5000);
    EXPECT_NEAR(Render(1)[0], Expected(2500), Expected(2500) * 0.01 + 2);
    se.FadeOut(5, 10);
    for (int f = 0; f < 12; ++f) Frame();
    EXPECT_EQ(Render(1)[0], 0);
    EXPECT_TRUE(se.IsPlay(5)) << "a faded-out effect plays on silently";
}

TEST_F(SEPlayer, SlotsAreBoundedAndAFailedLoadKeepsTheSlot) {
    LogCapture log;
    ASSERT_EQ(se.Load(40, "short.wav", false), 0);
    // The load fails before the slot is touched, so slot 40 still holds short.wav and plays it
    // below.
    EXPECT_EQ(se.Load(40, "missing.ogg", true), 1);
    se.Play(40, 1);
    EXPECT_TRUE(se.IsPlay(40));
    // An index this large must be refused, not answered by growing the slots up to it.
    EXPECT_EQ(se.Load(0xFFFFFFF0u, "short.wav", false), 1);
    EXPECT_FALSE(se.IsPlay(0xFFFFFFF0u));
    se.Play(0xFFFFFFF0u, 1);  // beyond the slots: nothing
    MessageBoxAnswer answer(platform::IDNO);
    // Slot 7 lies below the loaded slot 40 but was never filled; this raises a message, while an
    // index beyond the slots is passed over silently.
    se.Play(7, 1);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_NE(answer.LastText().find(SJIS("ＳＥが読み込まれていません")), std::string::npos);
}

TEST_F(SEPlayer, AStreamedEffectPlaysAndStops) {
    ASSERT_EQ(se.Load(12, "count.wav", true), 0);
    se.Play(12, 1);
    // The mix is interleaved stereo, so index 2 is the left sample of the second frame, which
    // counts 1.
    EXPECT_EQ(Render(2)[2], 1);
    EXPECT_TRUE(se.IsPlay(12));
    se.StopAll();
    EXPECT_FALSE(se.IsPlay(12));
}

}  // namespace
