#pragma once
// A block of PCM sample frames that the sound card plays. Positions,
// lengths and counts are in frames (one sample of every channel); volumes
// are the engine's linear 0 to 10000.

namespace QelSDK {

class ISoundBuffer {
public:
    virtual ~ISoundBuffer() = default;
    // 0, or 1 when the sound card refuses the buffer.
    virtual int Create(int rate, int bits, int channels, int frames) = 0;
    virtual void Release() = 0;
    // The two parts of the range from `start` (the second null when the
    // range does not wrap); 0, or 1 when the lock fails.
    virtual int Lock(int start, int frames, void** first, int* firstFrames, void** second,
                     int* secondFrames) = 0;
    virtual int Unlock(void* first, int firstFrames, void* second, int secondFrames) = 0;
    // Plays from the current position.
    virtual int Play(bool loop) = 0;
    // Stops; the position stays.
    virtual int Stop() = 0;
    // Either pointer may be null.
    virtual int GetPosition(int* playFrame, int* writeFrame) = 0;
    virtual int SetPosition(int frame) = 0;
    // The sound card's own result (0 on success).
    virtual int SetVolume(int volume) = 0;
    virtual int GetVolume() = 0;
    virtual bool IsPlaying() = 0;
};

}  // namespace QelSDK
