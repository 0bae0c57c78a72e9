// The Ogg Vorbis decoder over arbitrary bytes in memory: opening, reading
// to the end and seeking must neither overrun nor hang, and every stream
// that opened must be cleared.
#include <sanitizer/lsan_interface.h>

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
    auto open = [&](QelSDK::CSoundDecoderOggVorbis& ogg) {
        auto reader = std::make_shared<QelSDK::CFileReadMemory>();
        reader->Open(size ? data : reinterpret_cast<const std::uint8_t*>(""),
                     static_cast<int>(size));
        return ogg.OpenReader(reader);
    };
    {
        // libvorbisfile itself leaks a few bytes on some of its failed
        // opens of a damaged chained file. Whether the bytes open is tried
        // without leak detection; a stream that opens is opened again, and
        // decoded and cleared, with it.
        __lsan::ScopedDisabler libraryLeaks;
        QelSDK::CSoundDecoderOggVorbis probe;
        if (open(probe) != 0) return 0;
    }
    QelSDK::CSoundDecoderOggVorbis ogg;
    if (open(ogg) != 0) return 0;
    const int channels = ogg.GetChannels();
    if (channels <= 0) return 0;
    // The library writes the samples itself, out of the sanitizers' sight:
    // a guard after the frames asked for shows a read that went past them.
    const std::size_t asked = static_cast<std::size_t>(channels) * 1024;
    constexpr std::int16_t kGuard = 0x7A7A;
    std::vector<std::int16_t> out(asked + 1024, kGuard);
    // A valid stream of this size decodes to a bounded number of frames.
    for (int rounds = 0; rounds < 4096; ++rounds) {
        unsigned got = ogg.Read(out.data(), 1024);
        if (got > 1024) __builtin_trap();
        for (std::size_t i = asked; i < out.size(); ++i)
            if (out[i] != kGuard) __builtin_trap();
        if (got == 0) break;
    }
    ogg.Seek(ogg.GetTotal() / 2, QelSDK::kSoundSeekBegin);
    ogg.Read(out.data(), 1024);
    ogg.Seek(0, QelSDK::kSoundSeekBegin);
    ogg.Read(out.data(), 1024);
    return 0;
}
