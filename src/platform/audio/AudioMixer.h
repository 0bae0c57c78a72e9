#pragma once
// The software mixer behind the sound card: blocks of PCM that play, loop
// and stop by themselves (DirectSound's secondary buffers) and queues of PCM
// that play as they are written (a movie's sound track), mixed into 16-bit
// stereo at one output rate. Levels are hundredths of a decibel.
//
// A mixer mixes only when asked: the audio device asks from its own thread
// (AudioDevice.h), and Render lets a caller without a device pull the output
// itself. All operations may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// PCM as a buffer or a stream holds it: 8-bit unsigned or 16-bit signed
// little-endian samples, one or two interleaved channels.
struct PcmFormat {
    int rate = 0;  // frames per second
    int bits = 0;
    int channels = 0;

    int FrameBytes() const { return bits / 8 * channels; }
};

// The limits of what the mixer plays.
inline constexpr int kMinPcmRate = 100;
inline constexpr int kMaxPcmRate = 200000;
inline constexpr std::uint32_t kMinBufferBytes = 4;
inline constexpr std::uint32_t kMaxBufferBytes = 0x0FFFFFFF;
inline constexpr int kSilenceHundredths = -10000;

// True for the formats above within the rate limits.
bool IsMixablePcm(const PcmFormat& format);

// The amplitude factor of a level from -10000 to 0: 10^(level / 2000).
double GainOfHundredths(int hundredths);

class AudioMixer;
struct AudioVoice;

// What a buffer and a stream share: one voice of the mixer, in its own
// format and at its own level. It keeps its mixer alive; destroying it
// stops it.
class AudioSource {
public:
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const PcmFormat& Format() const { return format_; }
    bool IsPlaying() const;

    // False unless the level lies from -10000 to 0.
    bool SetVolume(int hundredths);
    int Volume() const;

protected:
    AudioSource(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<AudioVoice> voice,
                const PcmFormat& format);
    ~AudioSource();

    std::shared_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioVoice> voice_;
    PcmFormat format_;
};

// A block of PCM frames. Bytes are handed out for writing with Lock; play
// starts at the play cursor and either wraps at the end (looping) or stops
// there, the cursor then returning to 0. The cursor advances at the
// buffer's own rate, whatever the output rate.
class AudioBuffer : public AudioSource {
public:
    std::uint32_t Bytes() const { return bytes_; }

    // The live bytes from `offset` on, `bytes` long, as up to two parts: the
    // second (null, 0 when unused) is the part that wrapped to the start.
    // False when offset or length lie outside the buffer or the length is 0.
    bool Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes,
              void** second, std::uint32_t* secondBytes);

    // Plays from the play cursor; on a playing buffer only the loop switch
    // changes.
    void Play(bool loop);
    // Stops; the cursor stays.
    void Stop();
    bool IsLooping() const;

    // The play cursor in bytes (a whole frame): the frame being played.
    std::uint32_t PlayCursor() const;
    // Where the mix will read next; the bytes from the play cursor up to
    // here have been taken already. Equal to the play cursor unless the
    // buffer is resampled.
    std::uint32_t WriteCursor() const;
    // False when the offset lies outside the buffer; a mid-frame offset is
    // taken to the start of its frame.
    bool SetPlayCursor(std::uint32_t offset);

private:
    friend class AudioMixer;
    AudioBuffer(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<AudioVoice> voice,
                const PcmFormat& format, std::uint32_t bytes);

    std::uint32_t bytes_;
};

// A queue of PCM that plays as it is written; it plays silence while it
// runs dry.
class AudioStream : public AudioSource {
public:
    // Appends whole frames; false when `bytes` is not a whole number of
    // frames or the queue cannot take them.
    bool Write(const void* data, std::size_t bytes);
    // About how many of the written bytes still wait to be played.
    std::size_t QueuedBytes() const;
    void Play();
    void Stop();
    // Drops everything queued.
    void Clear();
    // Milliseconds of this stream that have been played since it was made.
    std::uint64_t PlayedMilliseconds() const;

private:
    friend class AudioMixer;
    AudioStream(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<AudioVoice> voice,
                const PcmFormat& format);
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    // A mixer at an output rate. It mixes when Render is called.
    static std::shared_ptr<AudioMixer> Create(int outputRate);

    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int OutputRate() const { return outputRate_; }

    // A silent, stopped buffer at cursor 0; null when the format is not
    // mixable, the size lies outside 4 to 0x0FFFFFFF bytes or is not a
    // whole number of frames, or the memory cannot be had.
    std::shared_ptr<AudioBuffer> CreateBuffer(const PcmFormat& format, std::uint32_t bytes);

    // An empty, stopped stream; null when the format is not mixable.
    std::shared_ptr<AudioStream> CreateStream(const PcmFormat& format);

    // Mixes the next `frames` frames of 16-bit stereo into `out`, advancing
    // every playing buffer and stream. Sums saturate.
    void Render(std::int16_t* out, int frames);

    // The number of buffers and streams playing now.
    int PlayingCount() const;

private:
    friend class AudioSource;
    friend class AudioBuffer;
    friend class AudioStream;
    friend std::shared_ptr<AudioMixer> OpenAudioDevice(int rate, int bits, int channels);

    explicit AudioMixer(int outputRate);
    void StartVoice(AudioVoice* voice);
    void StopVoice(AudioVoice* voice);
    void MixChunk(std::int16_t* out, int frames);

    const int outputRate_;
    mutable std::mutex mutex_;
    std::vector<AudioVoice*> playing_;
    std::vector<std::int32_t> sum_;
    std::vector<std::int16_t> scratch_;
    // The device that pulls this mixer, when it has one; released first on
    // destruction so that its thread has stopped before the mixer goes.
    std::shared_ptr<void> output_;
};

}  // namespace platform
