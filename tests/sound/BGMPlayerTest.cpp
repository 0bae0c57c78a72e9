// The music player and its track table, tick by tick over the held mix.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "LogCapture.h"
#include "QelSDK/Sound/QelBGMPlayerEx.h"
#include "QelSDK/Sound/QelSoundVolume.h"
#include "SoundTestSupport.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using namespace qeltest;

namespace {

// A player whose worker rounds the test runs itself.
class DrivenBGM : public CBGMPlayerEx {
public:
    using CBGMPlayer::Tick;
    using CBGMPlayerEx::ReadTrackTable;
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
};

// Fits a 16-bit sample, and a constant level makes the mix depend on the volume alone, not on how
// far the track has played.
constexpr int kLevel = 20000;

// The mix of one constant-level stream at `volume`.
double Heard(int volume) { return kLevel * std::pow(10.0, VolumeToHundredths(volume) / 2000.0); }

class BGMPlayer : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // Three seconds of stereo, two values per frame, so no track runs out within a test.
        std::vector<std::int16_t> dc(2 * 3 * 44100, kLevel);
        folder.WriteFile("bgm/dc1.wav", MakeWave(44100, 2, dc));
        folder.WriteFile("bgm/dc2.wav", MakeWave(44100, 2, dc));
        folder.WriteFile("bgm/count.wav", MakeWave(44100, 2, CountingFrames(2, 3 * 44100)));
        folder.WriteFile("system/BGMDATA.txt",
                         "; index, loop start, start, file\r\n"
                         "#track 1, 0, 0, \"bgm\\dc1.wav\"\r\n"
                         "#track 2, 0, 0, \"bgm\\dc2.wav\"\r\n"
                         "#track 5, 500, 0, \"bgm\\count.wav\"\r\n");
        // ReadTrackTable fills the table without starting the worker that LoadTrackTable starts,
        // so requests wait until the test calls Tick.
        ASSERT_EQ(bgm.ReadTrackTable("system\\BGMDATA.txt"), 0);
        bgm.SetVolume(20000);  // halved: the streams play at full level
        bgm.Tick();
    }

    // Output voices beside the device's silent buffer.
    int Streams() const { return mixer->PlayingCount() - 1; }
    // Each call renders one frame and so moves the playing tracks on by one; two calls in a row on
    // the counting track read n and n + 1.
    int Sample() { return Render(1)[0]; }

    DrivenBGM bgm;
    LogCapture log;
};

// Allows one percent plus 2 for the detour through whole hundredths of a decibel: a volume of
// 10000 is expected at about 20000, give or take 202. Renders a frame like Sample, and evaluates
// its argument more than once.
#define EXPECT_HEARD(volume) EXPECT_NEAR(Sample(), Heard(volume), Heard(volume) * 0.01 + 2)

TEST_F(BGMPlayer, PlayStartsATrackAndStopThenResumeContinuesWhereItStopped) {
    bgm.Play(5, 0, true);
    EXPECT_EQ(bgm.GetTrack(), 5);
    EXPECT_EQ(bgm.GetCurrentFile(), "bgm\\count.wav");
    EXPECT_EQ(Streams(), 0) << "nothing happens before the worker's round";
    bgm.Tick();
    EXPECT_EQ(Streams(), 1);
    // The counting track's samples equal their frame number, so after frames 0 to 999 the next
    // sample must be 1000.
    Render(1000);
    bgm.Stop();
    EXPECT_EQ(bgm.GetTrack(), -1);
    bgm.Tick();
    EXPECT_EQ(Streams(), 0);
    // The mix runs on while the music is stopped; these 500 frames must not show up in the
    // position after Resume.
    Render(500);
    bgm.Resume();
    bgm.Tick();
    EXPECT_EQ(Sample(), 1000);
}

// Resume plays the stopped music on, so it names its track and file again:
// playing that track next goes on rather than starting it anew. Music
// asked for after the Stop is what a Resume leaves current.
TEST_F(BGMPlayer, ResumeNamesTheStoppedTrackAgain) {
    bgm.Play(5, 0, true);
    bgm.Tick();
    Render(1000);
    bgm.Stop();
    bgm.Stop();  // twice: still the same stopped music
    bgm.Tick();
    EXPECT_EQ(bgm.GetTrack(), -1);
    EXPECT_EQ(bgm.GetCurrentFile(), "");
    bgm.Resume();
    EXPECT_EQ(bgm.GetTrack(), 5);
    EXPECT_EQ(bgm.GetCurrentFile(), "bgm\\count.wav");
    bgm.Tick();
    // Resume has made 5 the current track again, so this Play is taken as a repeat. Were the track
    // still -1 here, the music would start over and the sample below would be 0.
    bgm.Play(5, 0, true);
    bgm.Tick();
    EXPECT_EQ(Sample(), 1000) << "went on, not restarted";

    bgm.Stop();
    // A fade to -1 is itself a request for silence made after the Stop, so the Resume that follows
    // must not bring back the track's name or its sound.
    bgm.FadePlay(10, -1, 0, true);
    bgm.Resume();
    EXPECT_EQ(bgm.GetTrack(), -1) << "faded out after the stop";
    EXPECT_EQ(bgm.GetCurrentFile(), "");
    bgm.Tick();
    EXPECT_EQ(Sample(), 0) << "the stopped music stays silent";
    bgm.Stop();
    // No Tick runs between these calls: the track number is kept by the calls themselves, and only
    // the sound waits for the worker's round.
    bgm.Play(1, 0, true);
    bgm.Stop();
    bgm.Resume();
    EXPECT_EQ(bgm.GetTrack(), 1);
}

TEST_F(BGMPlayer, PlayingTheCurrentTrackAgainPostsNothing) {
    bgm.Play(5, 0, true);
    bgm.Tick();
    Render(2000);
    bgm.Play(5, 0, true);
    bgm.Tick();
    EXPECT_EQ(Sample(), 2000) << "not restarted";
    bgm.FadePlay(60, 5, 0, true);
    bgm.Tick();
    EXPECT_EQ(Streams(), 1) << "a fade to the music that plays changes nothing";
    // The Sample above used up frame 2000, so music that simply goes on gives 2001.
    EXPECT_EQ(Sample(), 2001);
}

TEST_F(BGMPlayer, VolumesAreHalved) {
    bgm.SetVolume(7000);
    bgm.Play(1, 0, false);
    bgm.Tick();
    EXPECT_HEARD(3500);
}

TEST_F(BGMPlayer, AFadeToNoTrackFadesOutThenRemovesTheStream) {
    bgm.Play(1, 0, true);
    bgm.Tick();
    bgm.FadePlay(60, -1, 0, true);
    EXPECT_EQ(bgm.GetTrack(), -1);
    EXPECT_EQ(bgm.GetCurrentFile(), "");
    // This round only starts the fade. The next 30 of its 60 ticks bring the volume from 10000 to
    // 5000, the 60th reaches silence, and one further round takes the stream away.
    bgm.Tick();  // carries the fade out
    bgm.Ticks(30);
    EXPECT_HEARD(5000);
    bgm.Ticks(30);
    EXPECT_EQ(Streams(), 1) << "silent, not yet removed";
    bgm.Tick();
    EXPECT_EQ(Streams(), 0);
    // Unlike a Stop, a finished fade-out keeps no stream aside for Resume.
    bgm.Resume();
    bgm.Tick();
    EXPECT_EQ(Streams(), 0) << "nothing is left to resume";
}

TEST_F(BGMPlayer, CrossFadesInARowKeepEveryStreamUntilItsFadeEnds) {
    bgm.Play(1, 0, true);
    bgm.Tick();
    bgm.FadePlay(60, 2, 0, true);
    bgm.Tick();
    bgm.Ticks(20);
    bgm.FadePlay(60, 5, 0, true);
    bgm.Tick();
    EXPECT_EQ(Streams(), 3);
    // The first track has now faded for at least 20 + 45 = 65 ticks, past its 60, and is gone. The
    // second began its fade-out 45 ticks ago and goes within the next 20.
    bgm.Ticks(45);
    EXPECT_EQ(Streams(), 2) << "the first music has faded out";
    bgm.Ticks(20);
    EXPECT_EQ(Streams(), 1);
    EXPECT_EQ(bgm.GetTrack(), 5);
}

TEST_F(BGMPlayer, TheMasterFadeReachesEveryStreamAndStays) {
    bgm.Play(1, 0, true);
    bgm.Tick();
    bgm.FadeVolume(50, 60);
    // Halfway from 100 to 50 percent is 75 percent, so 10000 is heard as 7500 after 30 of 60
    // ticks.
    bgm.Ticks(30);
    EXPECT_HEARD(7500);
    bgm.Ticks(31);
    EXPECT_HEARD(5000);
    bgm.FadePlay(0, 2, 0, true);
    bgm.Ticks(3);
    EXPECT_HEARD(5000) << "later music plays at the faded level";
    // Muting must not overwrite the faded level: switching it off again has to give 5000, not full
    // volume.
    bgm.SetMute(true);
    bgm.Tick();
    EXPECT_EQ(Sample(), 0);
    bgm.SetMute(false);
    bgm.Tick();
    EXPECT_HEARD(5000);
}

TEST_F(BGMPlayer, NewMusicAfterAStopDropsTheStoppedMusic) {
    bgm.Play(1, 0, true);
    bgm.Tick();
    bgm.Stop();
    bgm.Tick();
    // Starting track 5 has to discard the stopped track 1. If that were still held, the Resume
    // below would start two streams instead of one.
    bgm.FadePlay(10, 5, 0, true);
    bgm.Ticks(12);
    bgm.Stop();
    bgm.Tick();
    bgm.Resume();
    bgm.Tick();
    EXPECT_EQ(Streams(), 1) << "only the new music resumes";
    EXPECT_LT(std::abs(Sample()), 30000) << "the counting track, not the loud one";
}

TEST_F(BGMPlayer, TheTableGrowsToItsHighestIndexAndOtherTracksAreReported) {
    MessageBoxAnswer answer(platform::IDNO);
    // Index 3 lies inside the table, which reaches to 5, but no tag filled it: playing it is
    // silent and raises no message. Index 6 is one past the end and is reported by Play and
    // FadePlay alike.
    bgm.Play(3, 0, true);  // an empty entry
    bgm.Tick();
    EXPECT_EQ(Streams(), 0);
    EXPECT_EQ(answer.Count(), 0);
    bgm.Play(6, 0, true);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_NE(answer.LastText().find(SJIS("指定したトラックは存在しません 6")), std::string::npos);
    bgm.FadePlay(10, 6, 0, true);
    EXPECT_EQ(answer.Count(), 2);
    EXPECT_EQ(bgm.GetTrack(), -1);
}

TEST_F(BGMPlayer, ALoopingTrackStartsFromItsEntrysStartAndLoops) {
    folder.WriteFile("system/other.txt", "#t 0, 1000, 2000, \"bgm\\count.wav\"\n");
    DrivenBGM other;
    ASSERT_EQ(other.ReadTrackTable("system/other.txt"), 0);
    other.SetVolume(20000);
    other.Play(0, 0, true);
    other.Tick();
    // 2000 ms at 44100 frames per second is frame 88200. The counting samples wrap at 30000, which
    // leaves 28200.
    EXPECT_EQ(Sample(), 88200 % 30000) << "from the entry's start, 2 s";
}

TEST(BGMTrackTable, IndexesOutOfBoundsAreLeftOutAndLaterTagsReplace) {
    LogCapture log;
    std::string text =
        "#a 1,0,0,\"one\"\n#b 5,1,2,\"five\"\n#c 1,3,4,\"uno\"\n#d -1,0,0,\"neg\"\n"
        "#e 999999999,0,0,\"huge\"\n#f 2\n";
    CDataFileParser parser;
    ASSERT_EQ(parser.LoadFromMemory(std::vector<std::uint8_t>(text.begin(), text.end())), 0);
    std::vector<BGMTRACK> tracks;
    ReadBGMTrackTable(parser, tracks);
    // The highest accepted index is 5, hence six entries. -1 and 999999999 are each logged and do
    // not size the table; the second tag for index 1 replaces the first in all its fields.
    ASSERT_EQ(tracks.size(), 6u);
    EXPECT_EQ(tracks[1].file, "uno");
    EXPECT_EQ(tracks[1].loopStart, 3);
    EXPECT_EQ(tracks[1].start, 4);
    EXPECT_EQ(tracks[5].file, "five");
    EXPECT_EQ(tracks[2].file, "") << "a tag without a file";
    EXPECT_EQ(tracks[0].file, "");
    EXPECT_EQ(log.Count(SJIS("範囲外の値です")), 2);
}

TEST(BGMTrackTable, AMissingTableStartsNoWorker) {
    ScratchDir folder;
    LogCapture log;
    CBGMPlayerEx bgm;
    EXPECT_EQ(bgm.LoadTrackTable("system\\BGMDATA.txt"), 1);
}

TEST_F(BGMPlayer, TheWorkerCarriesRequestsOutByItself) {
    CBGMPlayerEx live;
    ASSERT_EQ(live.LoadTrackTable("system\\BGMDATA.txt"), 0);
    live.SetVolume(20000);
    live.Play(1, 0, true);
    // Polls for up to 200 x 5 ms, about a second, because the worker runs on its own time. The
    // fixture's own player is idle, so Streams counts only what this one plays.
    for (int i = 0; i < 200 && Streams() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Streams(), 1);
    live.FadePlay(5, -1, 0, true);
    for (int i = 0; i < 200 && Streams() == 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Streams(), 0) << "five ticks of at least 16 ms";
}

}  // namespace
