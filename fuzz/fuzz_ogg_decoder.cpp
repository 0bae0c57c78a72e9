// The Ogg Vorbis decoder over arbitrary bytes in memory: opening, reading
// to the end and seeking must neither overrun nor hang, and every stream
// that opened must be cleared.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzQuiet.h"
#include "QelSDK/Auxiliary/FileIO/QelFileReadMemory.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderOggVorbis.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto reader = std::make_shared<QelSDK::CFileReadMemory>();
    reader->Open(size ? data : reinterpret_cast<const std::uint8_t*>(""), static_cast<int>(size));
    QelSDK::CSoundDecoderOggVorbis ogg;
    if (ogg.OpenReader(reader) != 0) return 0;
    const int channels = ogg.GetChannels();
    if (channels <= 0) return 0;
    std::vector<std::int16_t> out(static_cast<std::size_t>(channels) * 1024);
    // A valid stream of this size decodes to a bounded number of frames.
    for (int rounds = 0; rounds < 4096; ++rounds) {
        unsigned got = ogg.Read(out.data(), 1024);
        if (got > 1024) __builtin_trap();
        if (got == 0) break;
    }
    ogg.Seek(ogg.GetTotal() / 2, QelSDK::kSoundSeekBegin);
    ogg.Read(out.data(), 1024);
    ogg.Seek(0, QelSDK::kSoundSeekBegin);
    ogg.Read(out.data(), 1024);
    return 0;
}
