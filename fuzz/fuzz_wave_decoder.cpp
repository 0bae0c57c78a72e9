// The WAVE decoder over arbitrary bytes in memory: the header walk, the
// data bounds, reads and seeks must stay inside the file and terminate.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzQuiet.h"
#include "QelSDK/Auxiliary/FileIO/QelFileReadMemory.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderWave.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto reader = std::make_shared<QelSDK::CFileReadMemory>();
    // An empty input may come with a null pointer, on which Open asserts and stays closed; the
    // empty literal gives it a real address with size 0.
    reader->Open(size ? data : reinterpret_cast<const std::uint8_t*>(""), static_cast<int>(size));
    QelSDK::CSoundDecoderWave wave;
    if (wave.OpenReader(reader, "fuzz.wav") != 0) return 0;
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame, so the buffer for 512 frames takes 2048
    // bytes.
    const int frameBytes = wave.GetBits() / 8 * wave.GetChannels();
    if (frameBytes <= 0 || wave.GetTotal() < 0) __builtin_trap();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(frameBytes) * 512);
    unsigned total = 0;
    while (unsigned got = wave.Read(out.data(), 512)) {
        if (got > 512) __builtin_trap();
        total += got;
    }
    if (total > static_cast<unsigned>(wave.GetTotal())) __builtin_trap();
    // The reads after each seek go unchecked: they are there to make the decoder touch memory from
    // the middle and from near the end.
    wave.Seek(wave.GetTotal() / 2, QelSDK::kSoundSeekBegin);
    wave.Read(out.data(), 512);
    wave.Seek(-1, QelSDK::kSoundSeekEnd);
    wave.Read(out.data(), 512);
    return 0;
}
