// The movie graph's source over arbitrary bytes in memory: finding the
// container, demuxing, decoding to the end (with the decoders drained),
// converting every picture and sound frame, and going back to the start,
// without an overrun, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/movie/MovieConvert.h"
#include "platform/movie/MovieSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::MovieSource;
    auto source = MovieSource::Open(platform::MovieMemory(data, size));
    if (!source) return 0;
    const int width = source->HasVideo() ? source->Width() : 0;
    const int height = source->HasVideo() ? source->Height() : 0;
    const std::int64_t stride = platform::DibRowBytes(width, 24);
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(stride * height));
    std::vector<std::int16_t> pcm;
    platform::MovieVideoConverter pictures;
    platform::MovieAudioResampler sound(44100);

    for (int pass = 0; pass < 2; ++pass) {
        for (int items = 0; items < 2000; ++items) {
            MovieSource::Item item = source->Next();
            if (item == MovieSource::Item::End) break;
            if (item == MovieSource::Item::Video)
                pictures.Convert(source->Frame(), width, height, bitmap.data(), stride);
            else
                sound.Convert(source->Frame(), pcm);
        }
        if (!source->Seek(0)) break;
    }
    return 0;
}
