/*
 * Puts the DirectSound interfaces on top of the software mixer. DirectSoundCreate wraps the shared
 * mixer in a device object, which requires a cooperative level before it hands out buffers. A
 * primary buffer only keeps the output format in the shared DeviceState, while a secondary buffer
 * forwards its calls to one AudioBuffer of the mixer. Checks on arguments and capability flags are
 * made here and answered with DirectSound error codes; ranges of volume and position are left to
 * the mixer's classes.
 */
#include "platform/audio/DirectSound.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/audio/AudioDevice.h"
#include "platform/system/Module.h"

namespace platform {
namespace {

// What the device object and its buffers share.
struct DeviceState {
    // Set once when the device object is built and not replaced afterwards, so it is read without
    // the mutex.
    std::shared_ptr<AudioMixer> mixer;
    // Guards the level and the primary format, which the device object and its primary buffers
    // both use.
    std::mutex mutex;
    DWORD level = 0;  // cooperative level, 0 until set
    WAVEFORMATEX primaryFormat{};
};

// The two byte counts follow from the rest: 44100 Hz, 16 bits and 2 channels give 4 bytes per
// frame and 176400 per second.
WAVEFORMATEX PcmWaveFormat(int rate, int bits, int channels) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = static_cast<std::uint16_t>(channels);
    f.nSamplesPerSec = static_cast<DWORD>(rate);
    f.nBlockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    f.wBitsPerSample = static_cast<std::uint16_t>(bits);
    return f;
}

// DS_OK when the record describes PCM the mixer plays, consistently.
HRESULT CheckPcm(const WAVEFORMATEX& f) {
    if (f.wFormatTag != WAVE_FORMAT_PCM) return DSERR_BADFORMAT;
    // The rate is capped one above the limit before it becomes an int. A huge unsigned value would
    // otherwise turn negative; capped to 200001 it is still refused by IsMixablePcm.
    PcmFormat pcm{static_cast<int>(std::min<DWORD>(f.nSamplesPerSec, kMaxPcmRate + 1)),
                  f.wBitsPerSample, f.nChannels};
    if (!IsMixablePcm(pcm)) return DSERR_BADFORMAT;
    // The derived fields must agree with the basic ones. The product cannot overflow here, as the
    // rate and frame size have already been limited to 200000 and 4.
    if (f.nBlockAlign != pcm.FrameBytes() || f.nAvgBytesPerSec != f.nSamplesPerSec * f.nBlockAlign)
        return DSERR_INVALIDPARAM;
    return DS_OK;
}

// The primary buffer stands for the device's output; it only tells and
// takes the output format.
class PrimaryBuffer final : public RefCounted<IDirectSoundBuffer> {
public:
    // Sharing the state rather than the device object lets this buffer outlive the device object
    // that made it.
    explicit PrimaryBuffer(std::shared_ptr<DeviceState> device) : device_(std::move(device)) {}

    HRESULT GetCurrentPosition(DWORD*, DWORD*) override { return DSERR_INVALIDCALL; }
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) override {
        // A SetFormat on another thread could otherwise change the record halfway through the
        // copy.
        std::lock_guard<std::mutex> lock(device_->mutex);
        return CopyFormat(device_->primaryFormat, format, size, written);
    }
    HRESULT GetStatus(DWORD* status) override {
        if (!status) return DSERR_INVALIDPARAM;
        *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
        return DS_OK;
    }
    HRESULT GetVolume(LONG*) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override {
        return DSERR_PRIOLEVELNEEDED;
    }
    // The output runs for as long as the device is open.
    HRESULT Play(DWORD reserved, DWORD, DWORD) override {
        return reserved ? DSERR_INVALIDPARAM : DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
    // The mixer converts every buffer to what the device plays, so the
    // primary format is a request that is remembered and told back.
    HRESULT SetFormat(const WAVEFORMATEX* format) override {
        if (!format) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(device_->mutex);
        // The level is tested under the same lock that covers the write, and before the format, so
        // a caller without priority gets the level error even for a bad format.
        if (device_->level < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
        HRESULT hr = CheckPcm(*format);
        if (Failed(hr)) return hr;
        device_->primaryFormat = *format;
        // Only the basic record is kept, so no extra bytes may be announced as following it.
        device_->primaryFormat.cbSize = 0;
        return DS_OK;
    }
    HRESULT SetVolume(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT Stop() override { return DS_OK; }
    HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DSERR_INVALIDCALL; }

    // Serves both kinds of buffer. A null `format` with a non-null `written` asks just for the
    // size needed; a size that is too small fails before anything is written.
    static HRESULT CopyFormat(const WAVEFORMATEX& from, WAVEFORMATEX* format, DWORD size,
                              DWORD* written) {
        if (!format && !written) return DSERR_INVALIDPARAM;
        if (format) {
            // A larger size is accepted, but only the basic record is filled in.
            if (size < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
            *format = from;
        }
        if (written) *written = sizeof(WAVEFORMATEX);
        return DS_OK;
    }

private:
    std::shared_ptr<DeviceState> device_;
};

// One playable sound. The object keeps the creation flags and format for its answers, while
// position, volume and play state live in the AudioBuffer, which in turn keeps the mixer alive.
class SecondaryBuffer final : public RefCounted<IDirectSoundBuffer> {
public:
    SecondaryBuffer(std::shared_ptr<AudioBuffer> buffer, DWORD flags, const WAVEFORMATEX& format)
        : buffer_(std::move(buffer)), flags_(flags), format_(format) {}

    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override {
        // Either pointer may be null when the caller wants only one of the cursors.
        if (playCursor) *playCursor = buffer_->PlayCursor();
        if (writeCursor) *writeCursor = buffer_->WriteCursor();
        return DS_OK;
    }
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) override {
        return PrimaryBuffer::CopyFormat(format_, format, size, written);
    }
    HRESULT GetStatus(DWORD* status) override {
        if (!status) return DSERR_INVALIDPARAM;
        *status = 0;
        // The looping flag survives a stop in the mixer, so it is reported only together with
        // playing.
        if (buffer_->IsPlaying())
            *status = DSBSTATUS_PLAYING | (buffer_->IsLooping() ? DSBSTATUS_LOOPING : 0);
        return DS_OK;
    }
    HRESULT GetVolume(LONG* volume) override {
        // Volume is open only to buffers created with the control flag; this is tested before the
        // pointer, so such a buffer gives the same answer for a null one.
        if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (!volume) return DSERR_INVALIDPARAM;
        *volume = buffer_->Volume();
        return DS_OK;
    }
    HRESULT Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second,
                 DWORD* secondBytes, DWORD flags) override {
        // AudioBuffer::Lock writes through both of these without testing them, so null has to be
        // stopped here.
        if (!first || !firstBytes) return DSERR_INVALIDPARAM;
        // The caller's offset and length are ignored under this flag, even if they would be out of
        // range.
        if (flags & DSBLOCK_ENTIREBUFFER) {
            offset = 0;
            bytes = buffer_->Bytes();
        }
        // Locals take the second part, so a wrap is noticed even when the caller gave no place for
        // it.
        std::uint32_t n1 = 0, n2 = 0;
        void* p2 = nullptr;
        if (!buffer_->Lock(offset, bytes, first, &n1, &p2, &n2)) return DSERR_INVALIDPARAM;
        // A wrapped lock needs somewhere to put its second part.
        if (n2 && (!second || !secondBytes)) return DSERR_INVALIDPARAM;
        *firstBytes = n1;
        if (second) *second = p2;
        if (secondBytes) *secondBytes = n2;
        return DS_OK;
    }
    HRESULT Play(DWORD reserved, DWORD, DWORD flags) override {
        if (reserved) return DSERR_INVALIDPARAM;
        // On a buffer that already plays, this changes the looping and does not restart the sound.
        buffer_->Play((flags & DSBPLAY_LOOPING) != 0);
        return DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD playCursor) override {
        return buffer_->SetPlayCursor(playCursor) ? DS_OK : DSERR_INVALIDPARAM;
    }
    HRESULT SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDCALL; }
    HRESULT SetVolume(LONG volume) override {
        if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        // Levels outside -10000 to 0 are refused by the mixer's class and leave the old volume in
        // force.
        return buffer_->SetVolume(volume) ? DS_OK : DSERR_INVALIDPARAM;
    }
    HRESULT Stop() override {
        // The cursor stays where it is, so a later Play resumes from there; stopping a stopped
        // buffer does nothing.
        buffer_->Stop();
        return DS_OK;
    }
    // The locked parts are the live bytes, so there is nothing to copy back.
    HRESULT Unlock(void* first, DWORD, void*, DWORD) override {
        return first ? DS_OK : DSERR_INVALIDPARAM;
    }

private:
    std::shared_ptr<AudioBuffer> buffer_;
    DWORD flags_;
    WAVEFORMATEX format_;
};

class DirectSoundDevice final : public RefCounted<IDirectSound> {
public:
    explicit DirectSoundDevice(std::shared_ptr<AudioMixer> mixer)
        : device_(std::make_shared<DeviceState>()) {
        // The rate is read before the mixer pointer is moved away on the next line. Until
        // SetFormat succeeds, the primary format tells what the mixer really produces.
        device_->primaryFormat = PcmWaveFormat(mixer->OutputRate(), 16, 2);
        device_->mixer = std::move(mixer);
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                              void* outer) override {
        if (!desc || !buffer) return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        // The output pointer is already null at this point, so the failures from here on leave the
        // caller no stale object.
        if (outer) return DSERR_NOAGGREGATION;
        if (desc->dwSize != kDsBufferDescSize) return DSERR_INVALIDPARAM;
        {
            std::lock_guard<std::mutex> lock(device_->mutex);
            // A level of 0 means SetCooperativeLevel has not succeeded yet; this holds for primary
            // and secondary buffers alike.
            if (device_->level == 0) return DSERR_PRIOLEVELNEEDED;
        }
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            // The primary buffer has no storage of its own, so a size or format in its description
            // is an error; the format is set later through SetFormat.
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
            *buffer = new PrimaryBuffer(device_);
            return DS_OK;
        }
        if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
        const WAVEFORMATEX& f = *desc->lpwfxFormat;
        // This must pass before the size is cut to whole frames, as it rules out a block size of 0
        // in that division.
        HRESULT hr = CheckPcm(f);
        if (Failed(hr)) return hr;
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        // A size that is not a whole number of frames is cut to one.
        DWORD bytes = desc->dwBufferBytes / f.nBlockAlign * f.nBlockAlign;
        PcmFormat pcm{static_cast<int>(f.nSamplesPerSec), f.wBitsPerSample, f.nChannels};
        // With 4-byte frames, a request for 1003 bytes arrives here as 1000.
        auto audio = device_->mixer->CreateBuffer(pcm, bytes);
        // Format and size have been checked by now, so a null result is reported as a lack of
        // memory.
        if (!audio) return DSERR_OUTOFMEMORY;
        WAVEFORMATEX format = f;
        format.cbSize = 0;
        *buffer = new SecondaryBuffer(std::move(audio), desc->dwFlags, format);
        return DS_OK;
    }

    HRESULT GetCaps(DSCAPS* caps) override {
        if (!caps || caps->dwSize != sizeof(DSCAPS)) return DSERR_INVALIDPARAM;
        // This also clears the size field the caller filled in, which is why it is set again.
        // Capabilities not named below read as 0.
        std::memset(caps, 0, sizeof(DSCAPS));
        caps->dwSize = sizeof(DSCAPS);
        caps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT |
                        DSCAPS_PRIMARY16BIT | DSCAPS_CONTINUOUSRATE | DSCAPS_SECONDARYMONO |
                        DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
        caps->dwMinSecondarySampleRate = kMinPcmRate;
        caps->dwMaxSecondarySampleRate = kMaxPcmRate;
        caps->dwPrimaryBuffers = 1;
        return DS_OK;
    }

    // The mixer plays every application's buffers alike, so the level only
    // decides whether the primary format may be set.
    HRESULT SetCooperativeLevel(WindowHandle, DWORD level) override {
        // The lowest level accepted is above 0, so a stored 0 keeps its meaning of not yet set.
        // The window is not used.
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(device_->mutex);
        device_->level = level;
        return DS_OK;
    }

private:
    std::shared_ptr<DeviceState> device_;
};

// Device GUIDs are made from the output's place in the list.
GUID OutputGuid(std::uint32_t index) {
    return GUID{index + 1, 0x5153, 0x4d58, {0x80, 0x00, 0x51, 0x45, 0x4c, 0x53, 0x44, 0x4b}};
}

}  // namespace

HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, void* context) {
    if (!callback) return DSERR_INVALIDPARAM;
    auto outputs = ListAudioOutputs();
    // The default output comes first, marked by a null GUID, and is offered even when the list is
    // empty. A callback returning false ends the enumeration, which still counts as success.
    if (!callback(nullptr, "Primary Sound Driver", "", context)) return DS_OK;
    for (std::uint32_t i = 0; i < outputs.size(); ++i) {
        // This lives only for one turn of the loop, so a callback that wants to keep the GUID has
        // to copy it.
        GUID guid = OutputGuid(i);
        if (!callback(&guid, outputs[i].name.c_str(), outputs[i].driver.c_str(), context)) break;
    }
    return DS_OK;
}

HRESULT DirectSoundCreate(const GUID* device, IDirectSound** object, void* outer) {
    if (!object) return DSERR_INVALIDPARAM;
    *object = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    // Only the default output can be opened by this layer.
    if (device && *device != GUID_NULL) return DSERR_NODRIVER;
    // Every device object plays through the one audio output, which stays
    // open while any of them or their buffers live.
    auto mixer = SharedAudioMixer();
    // No mixer means that no output could be opened; the caller's pointer is already null.
    if (!mixer) return DSERR_NODRIVER;
    *object = new DirectSoundDevice(std::move(mixer));
    return DS_OK;
}

void RegisterDirectSoundModule() {
    static std::once_flag once;
    // Repeated calls, also from several threads, register the module once. The names are the keys
    // under which the two functions are offered, and each address is passed as an untyped pointer.
    std::call_once(once, [] {
        RegisterBuiltinModule(
            "dsound.dll",
            {{"DirectSoundEnumerateA", reinterpret_cast<void*>(&DirectSoundEnumerateA)},
             {"DirectSoundCreate", reinterpret_cast<void*>(&DirectSoundCreate)}});
    });
}

}  // namespace platform
