// The movie player as the movie scene uses it: opened on the framework's
// window, played to its end through the notification message, looping,
// stopping, its volume, the files it cannot play and the steps that fail.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LogCapture.h"
#include "MovieTestSupport.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Etc/Windows/QelMoviePlayer.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "platform/movie/MovieFaults.h"

using namespace QelSDK;
using namespace std::chrono_literals;
using movietest::MovieWindowTest;

namespace {

// A player whose graph the tests may look into, and which counts the
// messages it is handed.
class TestPlayer : public CMoviePlayer {
public:
    // Counts before handing the message on, so a message is counted whatever the base class then
    // does with it. Other messages pass through uncounted.
    int OnMessage(const WINDOWMESSAGE& msg) override {
        if (msg.message == kNotifyMessage) ++notifications;
        return CMoviePlayer::OnMessage(msg);
    }
    // Writes the inherited flag directly, so looping can also be switched while the movie plays,
    // as the looping test does to let it finish.
    void SetLooping(bool loop) { looping_ = loop; }
    // Reads the graph's audio interface directly, so it needs a player whose Open succeeded. The
    // start value 1 lies outside the interface's range of -10000 to 0, so it cannot pass for a
    // real volume.
    platform::LONG Volume() {
        platform::LONG v = 1;
        EXPECT_EQ(audio_->get_Volume(&v), platform::S_OK);
        return v;
    }
    // Answers the play position in units of 100 nanoseconds, or -1 if the call wrote nothing. Like
    // Volume it needs an opened graph.
    platform::LONGLONG Position() {
        platform::LONGLONG current = -1, stop = -1;
        seeking_->GetPositions(&current, &stop);
        return current;
    }
    int notifications = 0;
};

// The player belongs to this class and the window to the base class, so the player is destroyed
// first, while the window it was opened on still exists.
class MoviePlayerTest : public MovieWindowTest {
protected:
    // Takes every new frame into a 161 x 120 surface; counts them.
    void TakeFrames() {
        // The count goes up only when a frame was announced and GetFrame answered 0, which is its
        // success value.
        if (player_.IsNewFrame() && player_.GetFrame(&frame_, nullptr) == 0) ++framesTaken_;
    }

    // Frames are taken inside the condition, so they are collected once per pumping round, about
    // every 2 ms against 40 ms per picture. The condition is tested before the first round, so a
    // movie that has already ended returns true without pumping. After kPatience it gives up with
    // false.
    bool PlayToEnd() {
        return PumpUntil([this] {
            TakeFrames();
            return player_.IsEnd();
        });
    }

    void SetUp() override {
        MovieWindowTest::SetUp();
        // The surface has exactly the movie's size. With 161 pixels of three bytes a row holds 483
        // bytes, not a multiple of four, so lines must be found through GetLine and not by
        // multiplying the width.
        ASSERT_EQ(frame_.Create(161, 120, PF_R8G8B8), 0);
    }

    TestPlayer player_;
    CSurfaceBufferMemory frame_;
    int framesTaken_ = 0;
};

TEST_F(MoviePlayerTest, PlaysToItsEndThroughTheWindowsMessages) {
    EXPECT_EQ(player_.GetWidth(), 0);
    ASSERT_EQ(player_.Open(Hwnd(), "movie1.ampg"), 0);
    EXPECT_EQ(player_.GetWidth(), 161);
    EXPECT_EQ(player_.GetHeight(), 120);
    EXPECT_FALSE(player_.IsEnd());
    player_.Play();
    ASSERT_TRUE(PlayToEnd());
    EXPECT_GT(framesTaken_, 0);
    // The end is reported through the window's message queue, so at least one notification must
    // have passed through OnMessage by now.
    EXPECT_GE(player_.notifications, 1);

    // The last frame taken is the movie's picture the right way up.
    std::shared_ptr<ISurfaceBufferInfo> info;
    // The lock fills info. Because info is declared first, it is destroyed after the lock.
    CSurfaceBufferLock lock(&frame_, info);
    ASSERT_TRUE(info);
    // One point inside each quarter, in the order top left, top right, bottom left, bottom right,
    // which must match the index given to MovieQuarterColor. A picture upside down would swap
    // quarters 0 and 2 as well as 1 and 3.
    const int probes[4][2] = {{20, 20}, {140, 20}, {20, 100}, {140, 100}};
    for (int q = 0; q < 4; ++q) {
        const std::uint8_t* px = info->GetLine(probes[q][1]) + probes[q][0] * 3;
        qeltest::QuarterColor c = qeltest::MovieQuarterColor(q);
        EXPECT_NEAR(px[2], c.r, 24) << "quarter " << q;
        EXPECT_NEAR(px[1], c.g, 24) << "quarter " << q;
        EXPECT_NEAR(px[0], c.b, 24) << "quarter " << q;
    }
}

TEST_F(MoviePlayerTest, SilentMoviePlaysToItsEndToo) {
    ASSERT_EQ(player_.Open(Hwnd(), "silent.ampg"), 0);
    player_.Play();
    ASSERT_TRUE(PlayToEnd());
    EXPECT_GT(framesTaken_, 0);
    // A movie without sound still has a volume.
    player_.SetVolume(5000);
    // Half of the full 10000 is 2000 * log10(0.5) = -602.06, cut to -602.
    EXPECT_EQ(player_.Volume(), -602);
}

TEST_F(MoviePlayerTest, EndFlagFollowsPlayAndNotStop) {
    EXPECT_FALSE(player_.IsEnd());  // never opened
    ASSERT_EQ(player_.Open(Hwnd(), "silent.ampg"), 0);
    player_.Play();
    ASSERT_TRUE(PlayToEnd());
    player_.Stop();
    // Stop leaves the end flag as it was; only the next Play clears it, and does so before any
    // message is pumped.
    EXPECT_TRUE(player_.IsEnd());
    player_.Play();
    EXPECT_FALSE(player_.IsEnd());
    // Played again from where it stopped (the end), it ends again.
    ASSERT_TRUE(PlayToEnd());
}

TEST_F(MoviePlayerTest, VolumeBecomesHundredthsOfADecibel) {
    ASSERT_EQ(player_.Open(Hwnd(), "movie1.ampg"), 0);
    // The expected value is 2000 * log10(volume / 10000), cut toward zero: 7500 gives -249.88 and
    // so -249, and 1 gives -8000. Zero has no logarithm, so it and negative volumes become the
    // floor of -10000.
    const int cases[][2] = {{7500, -249}, {0, -10000}, {10000, 0}, {1, -8000}, {-5, -10000}};
    for (const auto& c : cases) {
        player_.SetVolume(c[0]);
        EXPECT_EQ(player_.Volume(), c[1]) << "volume " << c[0];
    }
}

TEST_F(MoviePlayerTest, LoopingMovieStartsAgainInsteadOfEnding) {
    ASSERT_EQ(player_.Open(Hwnd(), "silent.ampg"), 0);
    player_.SetLooping(true);
    player_.Play();
    // Past two lengths of the movie it still plays and has not ended.
    platform::LONGLONG latest = 0;
    bool wentBack = false;
    // The movie lasts 20 / 25 = 0.8 s, so 2.5 s covers about three passes. That leaves room for a
    // slow start while still demanding two notifications below.
    PumpFor(2500ms, [&] {
        TakeFrames();
        platform::LONGLONG now = player_.Position();
        // Only a step back of more than 0.2 s (2000000 units of 100 ns) counts as a restart, so
        // small jitter in the clock is not mistaken for one.
        if (now + 2000000 < latest) wentBack = true;
        latest = now;
    });
    EXPECT_FALSE(player_.IsEnd());
    EXPECT_TRUE(wentBack);
    EXPECT_GE(player_.notifications, 2);
    // More frames than one pass contains can only come from a second pass.
    EXPECT_GT(framesTaken_, movietest::kFrames);

    // Cleared during a pass, the flag takes effect when that pass reaches its end, which now ends
    // the movie.
    player_.SetLooping(false);
    ASSERT_TRUE(PlayToEnd());
}

TEST_F(MoviePlayerTest, StopHoldsThePictureAndPlayGoesOn) {
    ASSERT_EQ(player_.Open(Hwnd(), "movie1.ampg"), 0);
    player_.Play();
    // Three of the twenty frames make sure that the movie is really running, and still far from
    // its end, when it is stopped.
    ASSERT_TRUE(PumpUntil([&] {
        TakeFrames();
        return framesTaken_ >= 3;
    }));
    player_.Stop();
    const platform::LONGLONG at = player_.Position();
    // The first wait collects a frame that may already have been waiting when Stop was called.
    // Only then is the count taken as the baseline; the second wait lasts five picture times, so a
    // movie still running would raise it.
    PumpFor(200ms, [&] { TakeFrames(); });
    const int taken = framesTaken_;
    PumpFor(200ms, [&] { TakeFrames(); });
    EXPECT_EQ(framesTaken_, taken);
    EXPECT_EQ(player_.Position(), at);
    EXPECT_FALSE(player_.IsEnd());
    player_.Play();
    ASSERT_TRUE(PlayToEnd());
    EXPECT_GT(framesTaken_, taken);
}

// A file that is not found is no error of Open: it answers 0, the width stays 0 and Play leads to
// the end flag. A game waiting for the end of the movie therefore goes on instead of hanging.
TEST_F(MoviePlayerTest, MissingFileOpensAndEndsAtOnce) {
    ASSERT_EQ(player_.Open(Hwnd(), "movie9.ampg"), 0);
    EXPECT_EQ(player_.GetWidth(), 0);
    player_.Play();
    ASSERT_TRUE(PumpUntil([&] { return player_.IsEnd(); }, 2000ms));
    EXPECT_FALSE(player_.IsNewFrame());
    // With no picture to hand out, GetFrame answers 1.
    EXPECT_EQ(player_.GetFrame(&frame_, nullptr), 1);
}

TEST_F(MoviePlayerTest, NameThatCannotBePassedOnIsLoggedAndEndsAtOnce) {
    const std::string tooLong = std::string(255, 'a') + ".ampg";  // 260 bytes
    // 0x81 opens a two-byte character, but 0x20 lies below 0x40, where the trail bytes of CP932
    // start.
    const std::string notCp932 = "movie\x81\x20.ampg";            // a lead byte without its trail
    // Each name gets its own log and player, so the single expected log line belongs to that name
    // alone.
    for (const std::string& name : {tooLong, notCp932}) {
        qeltest::LogCapture log;
        TestPlayer player;
        ASSERT_EQ(player.Open(Hwnd(), name), 0);
        EXPECT_EQ(log.Count(SJIS("ムービーのファイル名を変換できません")), 1);
        player.Play();
        EXPECT_TRUE(PumpUntil([&] { return player.IsEnd(); }, 2000ms));
    }
    // One byte shorter is passed on (and then simply not found).
    qeltest::LogCapture log;
    // 254 + 5 = 259 characters, which with the closing zero just fill the 260 of a Windows path.
    ASSERT_EQ(player_.Open(Hwnd(), std::string(254, 'a') + ".ampg"), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MoviePlayerTest, LongJapaneseNameIsCountedInCharactersNotBytes) {
    // Five folders of 30 kana: 161 characters, but 311 bytes in CP932.
    std::string utf8;
    std::string cp932;
    for (int folder = 0; folder < 5; ++folder) {
        // Five characters six times make the 30 kana of one folder, 60 bytes in CP932. The same
        // path is built twice: as UTF-8 for writing the file and as CP932 for opening it.
        for (int i = 0; i < 6; ++i) {
            utf8 += "ムービーの";
            cp932 += SJIS("ムービーの");
        }
        utf8 += "/";
        cp932 += "\\";
    }
    utf8 += "m.ampg";
    cp932 += "m.ampg";
    // Guards the test itself: below 260 bytes the name would pass even if bytes were counted.
    ASSERT_GE(cp932.size(), 260u);
    scratch_.WriteFile(utf8, scratch_.ReadFile("silent.ampg"));
    qeltest::LogCapture log;
    ASSERT_EQ(player_.Open(Hwnd(), cp932), 0);
    EXPECT_TRUE(log.Lines().empty());
    // This 161 is the picture's width, not the number of characters in the name. A file that was
    // not found would have left it at 0.
    EXPECT_EQ(player_.GetWidth(), 161);
}

TEST_F(MoviePlayerTest, OpenedTwiceListensOnce) {
    ASSERT_EQ(player_.Open(Hwnd(), "silent.ampg"), 0);
    ASSERT_EQ(player_.Open(Hwnd(), "silent.ampg"), 0);
    // Nothing is playing yet, so this posted message is the only notification. A player registered
    // twice with the window would count it twice.
    ASSERT_TRUE(platform::PostMessage(Hwnd(), CMoviePlayer::kNotifyMessage, 0, 0));
    PumpFor(100ms);
    EXPECT_EQ(player_.notifications, 1);
    // The second movie is the one that plays.
    player_.Play();
    ASSERT_TRUE(PlayToEnd());
    EXPECT_GT(framesTaken_, 0);
}

TEST_F(MoviePlayerTest, ReleasedWhilePlayingLeavesNothingBehind) {
    auto player = std::make_unique<TestPlayer>();
    ASSERT_EQ(player->Open(Hwnd(), "movie1.ampg"), 0);
    player->Play();
    // Waiting for a frame makes sure that the player is destroyed with its graph running and a
    // picture ready.
    ASSERT_TRUE(PumpUntil([&] { return player->IsNewFrame(); }));
    player.reset();  // never stopped
    // A notification that was on its way finds nobody; the window lives on.
    ASSERT_TRUE(platform::PostMessage(Hwnd(), CMoviePlayer::kNotifyMessage, 0, 0));
    PumpFor(200ms);
    EXPECT_NE(Hwnd(), 0u);
}

TEST_F(MoviePlayerTest, UseBeforeOpenIsReportedAndHarmless) {
    // Answers the message boxes in place of a user, so the test does not block, and counts them:
    // one each for Play, Stop and SetVolume.
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    player_.Play();
    player_.Stop();
    player_.SetVolume(100);
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_FALSE(player_.IsEnd());
    EXPECT_FALSE(player_.IsNewFrame());
    EXPECT_EQ(player_.GetFrame(&frame_, nullptr), 1);
    // Not listening yet: the message goes by.
    ASSERT_TRUE(platform::PostMessage(Hwnd(), CMoviePlayer::kNotifyMessage, 0, 0));
    PumpFor(50ms);
    EXPECT_EQ(player_.notifications, 0);
}

// One row of the fault table: the allocation to fail and the code Open must then answer. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct FailedStep {
    const char* name;
    platform::MovieAllocation site;
    int code;
};

// Found by googletest through the argument's namespace; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const FailedStep& c, std::ostream* os) { *os << c.name; }

class MoviePlayerFaultTest : public MoviePlayerTest,
                             public ::testing::WithParamInterface<FailedStep> {
protected:
    // The hook is global, so it is removed here even when a failed assertion left the test early;
    // otherwise it would make allocations fail in the tests that follow.
    void TearDown() override {
        platform::SetMovieFaultHook({});
        MoviePlayerTest::TearDown();
    }
};

TEST_P(MoviePlayerFaultTest, OpenAnswersTheStepThatFailedAndIsNotEnded) {
    const platform::MovieAllocation site = GetParam().site;
    // The hook answers true for the allocation that is to fail. For the Renderer row the graph is
    // still made, the renderer is not, and Open answers 3.
    platform::SetMovieFaultHook([site](platform::MovieAllocation s) { return s == site; });
    EXPECT_EQ(player_.Open(Hwnd(), "movie1.ampg"), GetParam().code);
    // Unlike a missing file, a failed Open does not count as an ended movie, so callers must look
    // at its return value.
    EXPECT_FALSE(player_.IsEnd());
    EXPECT_FALSE(player_.IsNewFrame());
    // With the memory back, the same player opens and plays.
    platform::SetMovieFaultHook({});
    ASSERT_EQ(player_.Open(Hwnd(), "silent.ampg"), 0);
    player_.Play();
    EXPECT_TRUE(PlayToEnd());
}

TEST_F(MoviePlayerTest, PictureBuffersThatCannotBeMadeEndTheMovie) {
    ASSERT_EQ(player_.Open(Hwnd(), "movie1.ampg"), 0);
    // Set only after Open, which therefore succeeds; the sample buffers are refused once playing
    // needs them, and the movie ends without having shown a picture.
    platform::SetMovieFaultHook(
        [](platform::MovieAllocation s) { return s == platform::MovieAllocation::SampleBuffers; });
    player_.Play();
    EXPECT_TRUE(PlayToEnd());
    EXPECT_FALSE(player_.IsNewFrame());
    // This test uses the plain fixture, whose TearDown does not remove the hook. The checks since
    // it was set are EXPECTs, which do not leave the test, so this line is reached.
    platform::SetMovieFaultHook({});
}

// Codes are not unique: 3 covers the renderer and its allocator, 10 seeking and audio. Rows follow
// the order of the codes.
const FailedStep kFailedSteps[] = {
    {"Graph", platform::MovieAllocation::FilterGraph, 1},
    {"Renderer", platform::MovieAllocation::Renderer, 3},
    {"RendererAllocator", platform::MovieAllocation::Allocator, 3},
    {"AddFilter", platform::MovieAllocation::FilterEntry, 4},
    {"Control", platform::MovieAllocation::MediaControl, 8},
    {"Events", platform::MovieAllocation::MediaEvent, 9},
    {"Seeking", platform::MovieAllocation::MediaSeeking, 10},
    {"Audio", platform::MovieAllocation::BasicAudio, 10},
};

INSTANTIATE_TEST_SUITE_P(Steps, MoviePlayerFaultTest, ::testing::ValuesIn(kFailedSteps),
                         [](const ::testing::TestParamInfo<FailedStep>& info) {
                             // The row's name ends the test's name, as in
                             // Steps/MoviePlayerFaultTest.OpenAnswersTheStepThatFailedAndIsNotEnded/Graph.
                             return info.param.name;
                         });

}  // namespace
