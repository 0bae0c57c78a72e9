// The DirectSound-shaped device over the audio output (SDL's dummy driver).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "QelTestSupport.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/DirectSound.h"

using namespace platform;

namespace {

// Derives the block size and byte rate so that the fields agree: 44100 Hz, 16 bits and 2 channels
// give 4 bytes per block and 176400 per second. Tests of bad formats change single fields
// afterwards.
WAVEFORMATEX Pcm(DWORD rate, std::uint16_t bits, std::uint16_t channels) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.nBlockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    f.wBitsPerSample = bits;
    return f;
}

// The result keeps the format pointer, so the format must outlive it.
DSBUFFERDESC Desc(DWORD flags, DWORD bytes, WAVEFORMATEX* format) {
    return DSBUFFERDESC{kDsBufferDescSize, flags, bytes, 0, format, GUID_NULL};
}

// The volume flag matters to the tests: a buffer made without it refuses SetVolume.
constexpr DWORD kBufferFlags =
    DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_LOCSOFTWARE;

// Owns one reference to the device and one to each buffer in the list. A test that releases any of
// them itself must also take it out of the fixture, or TearDown would release it twice.
class DirectSound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
        ASSERT_NE(ds, nullptr);
    }
    void TearDown() override {
        for (auto* b : buffers) b->Release();
        // The pointer is null when creation failed or when a test has already released the device.
        if (ds) ds->Release();
        // Tests that hold the devices let them go, for the tests after them.
        HoldAudioDevices(false);
    }

    // Needs a cooperative level set beforehand, or it returns null. A buffer that was made goes on
    // the list for TearDown; the result code is passed out when the caller asks for it.
    IDirectSoundBuffer* Make(DWORD flags, DWORD bytes, WAVEFORMATEX format, HRESULT* hr = nullptr) {
        IDirectSoundBuffer* b = nullptr;
        DSBUFFERDESC desc = Desc(flags, bytes, &format);
        HRESULT r = ds->CreateSoundBuffer(&desc, &b, nullptr);
        if (hr) *hr = r;
        if (b) buffers.push_back(b);
        return b;
    }

    IDirectSound* ds = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;
};

struct Listed {
    bool nullGuid;
    std::string description, module;
};

// Copies the strings, and of the GUID keeps just whether it was null. A nonzero answer asks for
// the next entry.
BOOL Collect(GUID* guid, const char* description, const char* module, void* context) {
    static_cast<std::vector<Listed>*>(context)->push_back({guid == nullptr, description, module});
    return 1;
}

TEST(DirectSoundEnumerate, ThePrimaryDriverComesFirstThenEachOutputWithItsDriver) {
    std::vector<Listed> seen;
    ASSERT_EQ(DirectSoundEnumerateA(&Collect, &seen), DS_OK);
    // The primary driver, known by its null GUID, and at least one real output.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(seen[0].nullGuid);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_FALSE(seen[i].nullGuid);
        EXPECT_FALSE(seen[i].description.empty());
        EXPECT_EQ(seen[i].module, "dummy");
    }
    std::vector<Listed> again;
    DirectSoundEnumerateA(&Collect, &again);
    EXPECT_EQ(again.size(), seen.size());
}

TEST(DirectSoundEnumerate, AnsweringZeroEndsTheList) {
    int calls = 0;
    DirectSoundEnumerateA(
        [](GUID*, const char*, const char*, void* c) -> BOOL {
            // The lambda captures nothing, so that it converts to a plain callback; the counter
            // travels through the context pointer instead.
            ++*static_cast<int*>(c);
            return 0;
        },
        &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(DirectSoundEnumerateA(nullptr, nullptr), DSERR_INVALIDPARAM);
}

TEST(DirectSoundCreateWithoutOutput, NoAudioOutputGivesNoObject) {
    qeltest::ScopedEnvironment noOutput("SDL_AUDIODRIVER", "no-such-driver");
    // A non-null start value shows that the failing call itself clears the pointer.
    IDirectSound* ds = reinterpret_cast<IDirectSound*>(0x1);
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
    std::vector<Listed> seen;
    DirectSoundEnumerateA(&Collect, &seen);
    EXPECT_EQ(seen.size(), 1u) << "only the primary driver is listed";
}

TEST_F(DirectSound, BuffersNeedACooperativeLevelFirst) {
    HRESULT hr;
    EXPECT_EQ(Make(kBufferFlags, 400, Pcm(44100, 16, 2), &hr), nullptr);
    EXPECT_EQ(hr, DSERR_PRIOLEVELNEEDED);
    // An unknown level is refused and is not counted as having set one.
    EXPECT_EQ(ds->SetCooperativeLevel(0, 7), DSERR_INVALIDPARAM);
    ASSERT_EQ(ds->SetCooperativeLevel(0, DSSCL_NORMAL), DS_OK);
    EXPECT_NE(Make(kBufferFlags, 400, Pcm(44100, 16, 2)), nullptr);
}

TEST_F(DirectSound, ThePrimaryFormatNeedsThePriorityLevelAndAMixableFormat) {
    ASSERT_EQ(ds->SetCooperativeLevel(0, DSSCL_NORMAL), DS_OK);
    // A primary buffer is described with no size and no format; its format is set afterwards
    // through SetFormat.
    DSBUFFERDESC desc = Desc(DSBCAPS_PRIMARYBUFFER, 0, nullptr);
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    buffers.push_back(primary);
    WAVEFORMATEX f = Pcm(22050, 8, 1);
    EXPECT_EQ(primary->SetFormat(&f), DSERR_PRIOLEVELNEEDED);
    // Raising the level affects the primary buffer that already exists, so the same SetFormat call
    // now succeeds.
    ASSERT_EQ(ds->SetCooperativeLevel(0, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(primary->SetFormat(&f), DS_OK);
    WAVEFORMATEX got{};
    ASSERT_EQ(primary->GetFormat(&got, sizeof(got), nullptr), DS_OK);
    EXPECT_EQ(got.nSamplesPerSec, 22050u);
    EXPECT_EQ(got.wBitsPerSample, 8);
    WAVEFORMATEX wide = Pcm(44100, 24, 2);
    EXPECT_EQ(primary->SetFormat(&wide), DSERR_BADFORMAT);

    // The same description with a size is refused, and no object is handed out.
    DSBUFFERDESC sized = Desc(DSBCAPS_PRIMARYBUFFER, 400, nullptr);
    IDirectSoundBuffer* bad = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&sized, &bad, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(bad, nullptr);
}

TEST_F(DirectSound, SecondaryBuffersOutsideWhatTheMixerPlaysAreRefused) {
    ASSERT_EQ(ds->SetCooperativeLevel(0, DSSCL_PRIORITY), DS_OK);
    struct Case {
        const char* what;
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT result;
    };
    WAVEFORMATEX notPcm = Pcm(44100, 16, 2);
    // Just the tag changes, so the row fails for not being PCM and not for its sizes.
    notPcm.wFormatTag = 3;
    WAVEFORMATEX badAlign = Pcm(44100, 16, 2);
    // Two channels of 16 bits need a block of 4, so this format contradicts itself.
    badAlign.nBlockAlign = 2;
    // Two kinds of refusal are told apart: a format the mixer cannot play gives DSERR_BADFORMAT,
    // while contradicting fields or a size out of range give DSERR_INVALIDPARAM. The sizes run
    // from 4 bytes to DSBSIZE_MAX, both included.
    const Case cases[] = {
        {"16-bit stereo", Pcm(44100, 16, 2), 176400, DS_OK},
        {"8-bit mono at 100 Hz", Pcm(100, 8, 1), 4, DS_OK},
        {"largest", Pcm(200000, 8, 1), DSBSIZE_MAX, DS_OK},
        {"rate 99", Pcm(99, 16, 2), 400, DSERR_BADFORMAT},
        {"rate 200001", Pcm(200001, 16, 2), 400, DSERR_BADFORMAT},
        {"24 bits", Pcm(44100, 24, 2), 600, DSERR_BADFORMAT},
        {"3 channels", Pcm(44100, 16, 3), 600, DSERR_BADFORMAT},
        {"not PCM", notPcm, 400, DSERR_BADFORMAT},
        {"inconsistent block", badAlign, 400, DSERR_INVALIDPARAM},
        {"3 bytes", Pcm(44100, 8, 1), 3, DSERR_INVALIDPARAM},
        {"too large", Pcm(44100, 8, 1), DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        HRESULT hr;
        IDirectSoundBuffer* b = Make(kBufferFlags, c.bytes, c.format, &hr);
        EXPECT_EQ(hr, c.result) << c.what;
        EXPECT_EQ(b != nullptr, c.result == DS_OK) << c.what;
        if (b) {
            // Make has just put this buffer last on the list; it has to leave before its release.
            buffers.pop_back();
            b->Release();  // the largest one is not kept
        }
    }
    WAVEFORMATEX f = Pcm(44100, 16, 2);
    DSBUFFERDESC desc = Desc(kBufferFlags, 400, &f);
    // A structure size other than the expected one is refused even though everything else is
    // valid.
    desc.dwSize = 40;
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(DirectSound, VolumeNeedsItsControlAndARangeOfMinusTenThousandToZero) {
    ASSERT_EQ(ds->SetCooperativeLevel(0, DSSCL_PRIORITY), DS_OK);
    IDirectSoundBuffer* plain = Make(DSBCAPS_LOCSOFTWARE, 400, Pcm(44100, 16, 2));
    EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    IDirectSoundBuffer* b = Make(kBufferFlags, 400, Pcm(44100, 16, 2));
    // Starts at a value no volume can have, so the 0 below must come from GetVolume.
    LONG v = 1;
    ASSERT_EQ(b->GetVolume(&v), DS_OK);
    EXPECT_EQ(v, 0);
    // A refused level gives an error and is not clamped into the range.
    EXPECT_EQ(b->SetVolume(158), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    ASSERT_EQ(b->SetVolume(-602), DS_OK);
    b->GetVolume(&v);
    EXPECT_EQ(v, -602);
}

TEST_F(DirectSound, CapsTellTheMixersRateRange) {
    DSCAPS caps{};
    EXPECT_EQ(ds->GetCaps(&caps), DSERR_INVALIDPARAM) << "the size must be stated";
    caps.dwSize = sizeof(DSCAPS);
    ASSERT_EQ(ds->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwMinSecondarySampleRate, 100u);
    EXPECT_EQ(caps.dwMaxSecondarySampleRate, 200000u);
}

TEST_F(DirectSound, ABufferPlaysThroughTheDeviceAndStopsAtItsEnd) {
    // Held devices do not pull from the mixer, so the Render call below is what moves the buffer
    // and the result is exact. TearDown lets them go again.
    HoldAudioDevices(true);
    ASSERT_EQ(ds->SetCooperativeLevel(0, DSSCL_PRIORITY), DS_OK);
    IDirectSoundBuffer* b = Make(kBufferFlags, 8, Pcm(44100, 16, 2));
    void *p1, *p2;
    DWORD n1, n2;
    // With DSBLOCK_ENTIREBUFFER the size argument of 0 is ignored, and the lock covers all 8
    // bytes, two stereo frames.
    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    ASSERT_EQ(n1, 8u);
    std::int16_t samples[4] = {100, 200, 300, 400};
    std::memcpy(p1, samples, 8);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, DSBSTATUS_PLAYING);

    auto mixer = CurrentAudioMixer();
    ASSERT_TRUE(mixer);
    std::vector<std::int16_t> out(6);
    // One frame more than the buffer holds: it ends inside this call, and the third frame is
    // silence.
    mixer->Render(out.data(), 3);
    EXPECT_EQ(out, (std::vector<std::int16_t>{100, 200, 300, 400, 0, 0}));
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    // The 7s make sure that both zeros were really written.
    DWORD play = 7, write = 7;
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);
}

TEST_F(DirectSound, TheDevicesOwnThreadAdvancesAPlayingBuffer) {
    ASSERT_EQ(ds->SetCooperativeLevel(0, DSSCL_PRIORITY), DS_OK);
    // 176400 bytes are one second of sound, looped so that it cannot end while the test waits.
    IDirectSoundBuffer* b = Make(kBufferFlags, 176400, Pcm(44100, 16, 2));
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    DWORD play = 0;
    // Waits up to 300 times 10 ms, about 3 seconds, and leaves at the first position other than 0.
    // The devices are not held here, as their own thread has to do the mixing.
    for (int i = 0; i < 300 && play == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        b->GetCurrentPosition(&play, nullptr);
    }
    EXPECT_GT(play, 0u);
}

TEST_F(DirectSound, BuffersOutliveTheDeviceObject) {
    HoldAudioDevices(true);
    ASSERT_EQ(ds->SetCooperativeLevel(0, DSSCL_PRIORITY), DS_OK);
    IDirectSoundBuffer* b = Make(kBufferFlags, 400, Pcm(44100, 16, 2));
    // Fetched while the device object still exists; this reference is then used for the rendering
    // after its release.
    auto mixer = CurrentAudioMixer();
    ds->Release();
    // Keeps TearDown from releasing the device a second time.
    ds = nullptr;
    EXPECT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    std::vector<std::int16_t> out(200);
    mixer->Render(out.data(), 50);
    DWORD play = 0;
    b->GetCurrentPosition(&play, nullptr);
    // 50 frames of 4 bytes, half of the 400-byte buffer, so the loop has not wrapped yet.
    EXPECT_EQ(play, 200u);
}

}  // namespace
