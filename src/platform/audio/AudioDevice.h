#pragma once
// The audio output: one SDL audio device whose thread pulls a mixer.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace platform {

// Opens the default audio output, asking for `rate` frames per second of
// `bits`-bit samples in `channels` channels and taking whatever format the
// device offers instead (the mixed sound is converted to it). The mixer
// runs at the rate the device plays; the device stays open while the mixer
// lives. Null when the system has no audio output at all.
std::shared_ptr<AudioMixer> OpenAudioDevice(int rate, int bits, int channels);

// The mixer of the audio device opened last, while it is open.
std::shared_ptr<AudioMixer> CurrentAudioMixer();

// The mixer of the audio device open now, else of one opened in the
// engine's sound format (44100 Hz, 16-bit stereo); null when the system
// has no audio output.
std::shared_ptr<AudioMixer> SharedAudioMixer();

// While held, every audio device plays silence and its mixer advances only
// through AudioMixer::Render, so that a test drives the sound frame by frame.
void HoldAudioDevices(bool hold);

// One audio output of the system: its name (CP932) and the name of the
// audio driver it belongs to.
struct AudioOutputInfo {
    std::string name;
    std::string driver;
};

// The audio outputs the system offers now; empty without any.
std::vector<AudioOutputInfo> ListAudioOutputs();

}  // namespace platform
