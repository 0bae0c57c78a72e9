// The sound device, the DirectSound driver and its buffers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LogCapture.h"
#include "QelSDK/Sound/QelSoundDevice.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderFactory.h"
#include "QelSDK/Sound/Windows/DirectSound/QelSoundBufferDS.h"
#include "QelSDK/Sound/Windows/DirectSound/QelSoundCardDriverDS.h"
#include "QelTestSupport.h"
#include "SoundTestSupport.h"
#include "platform/audio/DirectSound.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using qeltest::SoundTest;

namespace {

// The whole text is compared, so spacing, tabs and line ends count. Only the device "dummy" is
// listed; the primary driver must not appear.
std::string ExpectedReport() {
    std::string r = "Sound Caps" + std::string(66, '-') + "\r\nDriver\r\n";
    r += "\tdummy\tSystem audio output device\r\n";
    r += "SampleRate\r\n\tmin 100 max 200000\r\n";
    return r;
}

TEST(SoundDevice, NothingIsPublishedBeforeADeviceIsCreated) {
    // What is published is never cleared, so the question is asked of a
    // fresh process: the test executable started again for this test alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's exit code carries the answer: 0 when both getters return null, 1 otherwise.
    EXPECT_EXIT(
        std::exit(GetSoundCardDriver() == nullptr && GetSoundDecoderFactory() == nullptr ? 0 : 1),
        ::testing::ExitedWithCode(0), "");
}

TEST(SoundDevice, WithoutAnAudioOutputCreationFailsAndNothingIsPublished) {
    // Naming an audio driver that does not exist makes opening the output fail, for the driver
    // alone and again through the device.
    qeltest::ScopedEnvironment noOutput("SDL_AUDIODRIVER", "no-such-driver");
    qeltest::LogCapture log;
    CSoundDevice device;
    auto driver = std::make_shared<CSoundCardDriverDS>(0);
    EXPECT_EQ(driver->Create(44100, 16, 2), 1);
    // An earlier test in the same process may have published a factory, and that stays. So the
    // check is that it has not changed, not that it is null.
    const auto factoryBefore = GetSoundDecoderFactory();
    EXPECT_EQ(device.Create(driver, {44100, 16, 2}), 1);
    EXPECT_EQ(log.Count(SJIS("サウンドドライバの作成に失敗")), 1);
    EXPECT_EQ(GetSoundCardDriver(), nullptr);
    EXPECT_EQ(GetSoundDecoderFactory(), factoryBefore) << "a failed creation publishes nothing";
}

TEST_F(SoundTest, CreationPublishesTheDriverAndAFactoryAndStartsTheSilentBuffer) {
    EXPECT_EQ(GetSoundCardDriver(), driver.get());
    EXPECT_NE(GetSoundDecoderFactory(), nullptr);
    EXPECT_EQ(mixer->PlayingCount(), 1) << "the silent buffer loops";
}

TEST_F(SoundTest, TheReportListsEveryDeviceButThePrimaryDriverAndTheRateRange) {
    std::string report;
    EXPECT_EQ(driver->CapsReport(report), 0);
    EXPECT_EQ(report, ExpectedReport());
}

TEST_F(SoundTest, CreatingAgainReloadsWithoutGrowingTheListAndAnyFormatFallsBackSafely) {
    struct Format {
        int rate, bits, channels;
    };
    // 24 bits is refused as a primary format: the normal level takes over.
    for (Format f : {Format{22050, 8, 1}, Format{44100, 24, 2}, Format{44100, 16, 2}}) {
        ASSERT_EQ(driver->Create(f.rate, f.bits, f.channels), 0) << f.bits;
        std::string report;
        driver->CapsReport(report);
        EXPECT_EQ(report, ExpectedReport());
        // Asks for the mixer that is current after this Create. One playing voice means the
        // previous silent buffer has not stayed on beside the new one.
        EXPECT_EQ(platform::CurrentAudioMixer()->PlayingCount(), 1);
    }
    driver->Release();
    // Release gives up the DirectSound object but leaves the driver usable, as the Create on the
    // next line shows.
    EXPECT_EQ(driver->GetDirectSound(), nullptr);
    EXPECT_EQ(driver->Create(44100, 16, 2), 0) << "a Create after Release";
}

TEST(SoundCardDriver, ABufferAskedForBeforeCreationIsReportedAndCannotBeMade) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    qeltest::LogCapture log;
    auto driver = std::make_shared<CSoundCardDriverDS>(0);
    // The call is reported, yet it still returns an object, not null. The failure comes back from
    // that buffer's own Create, which returns 1 and logs the format it was asked for.
    auto buffer = driver->CreateBuffer();
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_NE(answer.LastText().find(SJIS("まだ作成されていません")), std::string::npos);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->Create(44100, 16, 2, 100), 1);
    EXPECT_EQ(log.Count(SJIS(
                  "44100 Hz 16 Bit 2 Channel 100 Sample のサウンドバッファが作成できませんでした")),
              1);
    std::string report;
    EXPECT_EQ(driver->CapsReport(report), 1);
    EXPECT_TRUE(report.empty());
}

TEST_F(SoundTest, TheSecondBufferKindIsNotOffered) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    EXPECT_EQ(driver->CreateBuffer2(), nullptr);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_NE(answer.LastText().find(SJIS("未実装です")), std::string::npos);
}

TEST_F(SoundTest, BuffersOutliveTheirDeviceAndDriver) {
    auto buffer = driver->CreateBuffer();
    ASSERT_EQ(buffer->Create(44100, 16, 2, 100), 0);
    {
        // This device never created anything, so its destructor must leave the driver published by
        // the fixture's device in place.
        CSoundDevice other;  // a device that goes leaves nothing dangling
    }
    EXPECT_EQ(GetSoundCardDriver(), driver.get());
    // Ends the device early while the fixture still holds the driver. A new one is built in the
    // same storage at once, because the fixture destroys this member again at the end and must
    // find a live object there.
    device.~CSoundDevice();
    new (&device) CSoundDevice();
    // The fixture's pointer keeps the driver alive here, so it is the end of the device that
    // withdraws it.
    EXPECT_EQ(GetSoundCardDriver(), nullptr);
    driver.reset();
    // The buffer holds what it needs to play by itself. Only making it anew, tried below, needs
    // the driver.
    EXPECT_EQ(buffer->Play(true), 0);
    EXPECT_TRUE(buffer->IsPlaying());
    Render(10);
    qeltest::LogCapture log;
    EXPECT_EQ(buffer->Create(44100, 16, 2, 100), 1) << "no driver to make it again";
}

class SoundBuffer : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        buffer = driver->CreateBuffer();
        // Two seconds at 44100 frames per second; valid positions are 0 to 88199, which the lock
        // and position tests rely on.
        ASSERT_EQ(buffer->Create(44100, 16, 2, 88200), 0);
    }
    std::shared_ptr<ISoundBuffer> buffer;
};

TEST_F(SoundBuffer, VolumesGoThroughHundredthsAndReadBackTruncated) {
    struct Case {
        int set, get;
    };
    // The volume is kept as hundredths of a decibel and the way back cuts off the fraction, so a
    // value can return one lower: 1000 reads as 999, 100 as 99 and 1 as 0.
    for (Case c : {Case{0, 0}, Case{10000, 10000}, Case{5000, 5000}, Case{1000, 999}, Case{100, 99},
                   Case{1, 0}}) {
        EXPECT_EQ(buffer->SetVolume(c.set), 0);
        EXPECT_EQ(buffer->GetVolume(), c.get) << c.set;
    }
}

TEST_F(SoundBuffer, AVolumeAboveFullIsReportedAndRefusedByTheCard) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    ASSERT_EQ(buffer->SetVolume(5000), 0);
    // 10000 is full volume. The value is reported but still handed on to the card, whose error
    // code comes back, and the 5000 set before stays in force.
    EXPECT_EQ(buffer->SetVolume(12000), platform::DSERR_INVALIDPARAM);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_NE(answer.LastText().find(SJIS("引数の値が大きすぎます 12000")), std::string::npos);
    EXPECT_EQ(buffer->GetVolume(), 5000);
}

TEST_F(SoundBuffer, ALockWrapsAtTheEndOfTheBuffer) {
    void* first = nullptr;
    void* second = nullptr;
    int firstFrames = 0, secondFrames = 0;
    // 88000 + 400 runs 200 frames past the end at 88200, so the first part holds the last 200
    // frames and the second the first 200 of the buffer.
    ASSERT_EQ(buffer->Lock(88000, 400, &first, &firstFrames, &second, &secondFrames), 0);
    EXPECT_EQ(firstFrames, 200);
    EXPECT_EQ(secondFrames, 200);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(buffer->Unlock(first, firstFrames, second, secondFrames), 0);
    // A start must lie inside the buffer: 88200 is one past the last frame and is refused like -1,
    // even for a single frame.
    EXPECT_EQ(buffer->Lock(88200, 1, &first, &firstFrames, &second, &secondFrames), 1);
    EXPECT_EQ(buffer->Lock(-1, 1, &first, &firstFrames, &second, &secondFrames), 1);
}

TEST_F(SoundBuffer, PositionsAreFramesAndPlayStopAndStatusFollowTheCard) {
    EXPECT_EQ(buffer->SetPosition(1000), 0);
    EXPECT_EQ(buffer->Play(false), 0);
    EXPECT_TRUE(buffer->IsPlaying());
    Render(441);
    int play = 0, write = 0;
    // Either pointer may be null when only one position is wanted. The position is 1000 set plus
    // 441 rendered, 1441 in frames, not bytes.
    EXPECT_EQ(buffer->GetPosition(&play, nullptr), 0);
    EXPECT_EQ(play, 1441);
    EXPECT_EQ(buffer->GetPosition(nullptr, &write), 0);
    EXPECT_EQ(buffer->Stop(), 0);
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(buffer->SetPosition(88200), 1);
}

TEST_F(SoundBuffer, CallsOnABufferNeverCreatedReportTwiceAndFail) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    // Release puts the buffer back to the state before its Create, and does so without a message:
    // the first two counted below both come from Play.
    buffer->Release();
    int play = 0;
    EXPECT_EQ(buffer->Play(false), 1);
    EXPECT_EQ(answer.Count(), 2);
    EXPECT_NE(answer.LastText().find(SJIS("まだ設定されていません")), std::string::npos);
    EXPECT_EQ(buffer->GetPosition(&play, nullptr), 1);
    EXPECT_EQ(buffer->GetVolume(), 0);
    EXPECT_FALSE(buffer->IsPlaying());
    // Play, GetPosition, GetVolume and IsPlaying each report twice, 4 x 2 = 8. The last two have
    // no error code to return and answer 0 and false.
    EXPECT_EQ(answer.Count(), 8);
}

}  // namespace
