#pragma once
// A sound device over the dummy audio output, held so that the test drives
// the mix itself, inside a scratch game folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Sound/QelSoundDevice.h"
#include "QelSDK/Sound/Windows/DirectSound/QelSoundCardDriverDS.h"
#include "QelTestSupport.h"
#include "SoundFixtures.h"
#include "platform/audio/AudioDevice.h"

namespace qeltest {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::HoldAudioDevices(true);
        driver = std::make_shared<QelSDK::CSoundCardDriverDS>(0);
        ASSERT_EQ(device.Create(driver, {44100, 16, 2}), 0);
        mixer = platform::CurrentAudioMixer();
        ASSERT_TRUE(mixer);
    }
    void TearDown() override { platform::HoldAudioDevices(false); }

    // Mixes `frames` frames of output and answers them (16-bit stereo).
    std::vector<std::int16_t> Render(int frames) {
        std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames));
        mixer->Render(out.data(), frames);
        return out;
    }

    ScratchDir folder;
    std::shared_ptr<QelSDK::CSoundCardDriverDS> driver;
    QelSDK::CSoundDevice device;
    std::shared_ptr<platform::AudioMixer> mixer;
};

}  // namespace qeltest
