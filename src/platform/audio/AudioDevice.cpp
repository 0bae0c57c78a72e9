/*
 * Opens the system's audio output and lets its callback thread pull sound from a mixer.
 * OpenAudioDevice first opens the device, then creates a mixer at the rate obtained, and only then
 * starts the callback. The mixer owns the output, while the output keeps a plain pointer back, so
 * dropping the last mixer reference closes the device. A weak global reference lets later callers
 * share the mixer that was opened last.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/text/Text.h"

namespace platform {
namespace {

// Atomic because the audio thread reads it in Fill while another thread may set it.
std::atomic<bool> g_held{false};
std::mutex g_currentMutex;
// Weak, so that this global does not itself keep the device open.
std::weak_ptr<AudioMixer> g_current;

// SDL's audio subsystem for as long as an object lives; false when the
// system has no audio driver.
class AudioSubsystem {
public:
    AudioSubsystem() : ready_(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
    ~AudioSubsystem() {
        if (ready_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;
    bool Ready() const { return ready_; }

private:
    bool ready_;
};

// An open device pulling 16-bit stereo from its mixer and converting it to
// the device's own format. SDL opens devices paused, so the callback runs
// only once Start has been called, by then with its mixer.
class DeviceOutput {
public:
    ~DeviceOutput() {
        if (id_) SDL_CloseAudioDevice(id_);
    }

    // The spec SDL really granted lands in have_; the later sizes are worked out from that and not
    // from the request.
    bool Open(int rate, int bits, int channels) {
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(channels == 1 ? 1 : 2);
        want.samples = 1024;
        want.callback = &DeviceOutput::Callback;
        want.userdata = this;
        id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_, SDL_AUDIO_ALLOW_ANY_CHANGE);
        if (id_ == 0) return false;
        outFrameBytes_ = SDL_AUDIO_BITSIZE(have_.format) / 8 * have_.channels;
        chunkFrames_ = have_.samples > 0 ? have_.samples : 1024;
        // Both sides use the device's rate, so the conversion changes sample format and channels
        // but not the number of frames.
        if (outFrameBytes_ <= 0 || SDL_BuildAudioCVT(&cvt_, AUDIO_S16SYS, 2, have_.freq,
                                                     have_.format, have_.channels, have_.freq) < 0)
            return false;
        // SDL converts in place, so the buffer must hold the largest intermediate result: 1024
        // frames take 4096 bytes, times len_mult.
        std::size_t mixBytes = static_cast<std::size_t>(chunkFrames_) * 4;
        buffer_.resize(mixBytes * static_cast<std::size_t>(cvt_.needed ? cvt_.len_mult : 1));
        return true;
    }

    bool SubsystemReady() const { return subsystem_.Ready(); }
    int Rate() const { return have_.freq; }

    void Start(AudioMixer* mixer) {
        mixer_ = mixer;
        SDL_PauseAudioDevice(id_, 0);
    }

private:
    static void Callback(void* self, Uint8* stream, int len) {
        static_cast<DeviceOutput*>(self)->Fill(stream, len);
    }

    // Runs on SDL's audio thread and must write all `len` bytes. The request is split into pieces
    // of at most chunkFrames_, the number of frames buffer_ was sized for.
    void Fill(Uint8* stream, int len) {
        if (g_held.load()) {
            std::memset(stream, have_.silence, static_cast<std::size_t>(len));
            return;
        }
        while (len >= outFrameBytes_) {
            int frames = std::min(chunkFrames_, len / outFrameBytes_);
            mixer_->Render(reinterpret_cast<std::int16_t*>(buffer_.data()), frames);
            int bytes = frames * 4;
            if (cvt_.needed) {
                cvt_.buf = buffer_.data();
                cvt_.len = bytes;
                SDL_ConvertAudio(&cvt_);
                bytes = cvt_.len_cvt;
            }
            int copy = std::min(bytes, len);
            std::memcpy(stream, buffer_.data(), static_cast<std::size_t>(copy));
            stream += copy;
            len -= copy;
        }
        // A remainder shorter than one device frame cannot hold mixed sound, so it gets the
        // silence value.
        if (len > 0) std::memset(stream, have_.silence, static_cast<std::size_t>(len));
    }

    // Declared first so that it is destroyed last, after the device closed.
    AudioSubsystem subsystem_;
    SDL_AudioDeviceID id_ = 0;
    SDL_AudioSpec have_{};
    SDL_AudioCVT cvt_{};
    int outFrameBytes_ = 4;
    int chunkFrames_ = 1024;
    std::vector<Uint8> buffer_;
    AudioMixer* mixer_ = nullptr;
};

}  // namespace

std::shared_ptr<AudioMixer> OpenAudioDevice(int rate, int bits, int channels) {
    auto output = std::make_shared<DeviceOutput>();
    if (!output->SubsystemReady() || !output->Open(rate, bits, channels)) return nullptr;
    // The mixer has to wait for the open device, since only then is the playing rate known.
    auto mixer = AudioMixer::Create(output->Rate());
    if (!mixer) return nullptr;
    output->Start(mixer.get());
    // From here on the device lives as long as the mixer; until now the local pointer has kept it
    // open.
    mixer->output_ = output;
    std::lock_guard<std::mutex> lock(g_currentMutex);
    g_current = mixer;
    return mixer;
}

std::shared_ptr<AudioMixer> CurrentAudioMixer() {
    std::lock_guard<std::mutex> lock(g_currentMutex);
    return g_current.lock();
}

std::shared_ptr<AudioMixer> SharedAudioMixer() {
    auto mixer = CurrentAudioMixer();
    return mixer ? mixer : OpenAudioDevice(44100, 16, 2);
}

void HoldAudioDevices(bool hold) { g_held = hold; }

std::vector<AudioOutputInfo> ListAudioOutputs() {
    std::vector<AudioOutputInfo> list;
    AudioSubsystem subsystem;
    if (!subsystem.Ready()) return list;
    const char* driver = SDL_GetCurrentAudioDriver();
    // SDL returns -1 when it cannot list the devices; the loop then does not run and the list
    // stays empty.
    int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        if (!name) continue;
        list.push_back({Utf8ToCp932(name), Utf8ToCp932(driver ? driver : "")});
    }
    return list;
}

}  // namespace platform
