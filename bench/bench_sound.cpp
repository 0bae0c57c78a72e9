// Sound, measured against what it has to keep up with:
// - mixing 32 playing voices: CPU time per second of sound mixed
//   ("cpu_per_audio"; the goal is 0.01 or less), with every voice at the
//   output rate and with every voice resampled (stereo and mono, up from
//   22050 and down from 48000), and the same voices resampled by bare
//   libswresample for comparison;
// - decoding Ogg Vorbis through the engine's decoder over a block in memory,
//   against bare libvorbisfile over the same bytes ("ratio" = bare time / our
//   time; the goal is 0.95 or more).
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

extern "C" {
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../tests/common/SoundFixtures.h"
#include "QelSDK/Auxiliary/FileIO/QelFileReadMemory.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderOggVorbis.h"
#include "platform/audio/AudioMixer.h"

namespace {

// All the voices and the test file share this output rate. One mixed piece of 1024 frames is 1024
// / 44100, about 23.2 ms of sound.
constexpr int kRate = 44100;
constexpr int kVoices = 32;
constexpr int kMixFrames = 1024;

// Each voice gets its own one-second tone, 110 Hz for the first and 3520 Hz for the last, in a
// buffer at the voice's rate. Setup stays outside the timed loop, so only Render is measured.
void MixVoices(benchmark::State& state) {
    const int voiceRate = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    auto mixer = platform::AudioMixer::Create(kRate);
    std::vector<std::shared_ptr<platform::AudioBuffer>> voices;
    for (int v = 0; v < kVoices; ++v) {
        auto pcm = qeltest::SineTone(voiceRate, channels, voiceRate, 110.0 * (v + 1), 1000.0);
        auto buffer = mixer->CreateBuffer({voiceRate, 16, channels},
                                          static_cast<std::uint32_t>(pcm.size() * 2));
        void* first;
        void* second;
        std::uint32_t firstBytes, secondBytes;
        // Only the first span is filled, which relies on a lock from offset 0 over the whole
        // buffer coming back in one piece.
        buffer->Lock(0, buffer->Bytes(), &first, &firstBytes, &second, &secondBytes);
        std::memcpy(first, pcm.data(), firstBytes);
        // The volumes step through 0, -100 and so on down to -900, then start over: voice 13 gets
        // -300.
        buffer->SetVolume(-100 * (v % 10));
        // A second of sound lasts only about 43 pieces, so a voice has to loop to stay in the mix
        // for the whole run.
        buffer->Play(true);
        voices.push_back(std::move(buffer));
    }
    std::vector<std::int16_t> out(2 * kMixFrames);
    for (auto _ : state) {
        mixer->Render(out.data(), kMixFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // The rate flag gives seconds of sound per second of CPU time, and the invert flag turns that
    // over. If one Render takes 0.1 ms, the result is 0.0001 / 0.0232, about 0.0043.
    state.counters["cpu_per_audio"] = benchmark::Counter(
        static_cast<double>(kMixFrames) / kRate,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(MixVoices)
    ->ArgNames({"voice_rate", "channels"})
    ->Args({kRate, 2})
    ->Args({22050, 2})
    ->Args({22050, 1})
    ->Args({48000, 2});

// The same 32 voices resampled by libswresample (one context per voice, at
// its default quality) and summed as the mixer sums: what the mixer's own
// resampler was measured against.
void MixVoicesThroughLibswresample(benchmark::State& state) {
    const int voiceRate = static_cast<int>(state.range(0));
    struct Voice {
        std::vector<std::int16_t> pcm;
        std::size_t at = 0;  // next frame to feed
        SwrContext* swr = nullptr;
    };
    std::vector<Voice> voices(kVoices);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    for (int v = 0; v < kVoices; ++v) {
        voices[v].pcm = qeltest::SineTone(voiceRate, 2, voiceRate, 110.0 * (v + 1), 1000.0);
        // The output layout, format and rate come before the input ones. A context must be set up
        // by swr_init before it can convert, and a negative result from either call ends the run.
        if (swr_alloc_set_opts2(&voices[v].swr, &stereo, AV_SAMPLE_FMT_S16, kRate, &stereo,
                                AV_SAMPLE_FMT_S16, voiceRate, 0, nullptr) < 0 ||
            swr_init(voices[v].swr) < 0)
            std::abort();
    }
    std::vector<std::int16_t> piece(2 * kMixFrames), out(2 * kMixFrames);
    // The sum needs 32 bits: 32 full-scale samples can reach 1,048,576 in size, far beyond 16
    // bits.
    std::vector<std::int32_t> sum(2 * kMixFrames);
    // At 22050 this is 1024 * 22050 / 44100 = 512 exactly. A rate that doesn't divide evenly would
    // be rounded down and feed slightly too little for each piece.
    const int feed = static_cast<int>(static_cast<long long>(kMixFrames) * voiceRate / kRate);
    for (auto _ : state) {
        std::fill(sum.begin(), sum.end(), 0);
        for (Voice& v : voices) {
            // Wraps like a looping buffer; `feed` frames in for each piece out.
            const std::size_t frames = v.pcm.size() / 2;
            // A piece is never split across the end. With 22050 frames and 512 a piece, the
            // position reaches 22016 after 43 pieces; the next would overrun, so it restarts at 0
            // and the last 34 frames go unused.
            if (v.at + static_cast<std::size_t>(feed) > frames) v.at = 0;
            const auto* in = reinterpret_cast<const std::uint8_t*>(v.pcm.data() + 2 * v.at);
            auto* to = reinterpret_cast<std::uint8_t*>(piece.data());
            // The result counts frames per channel. It can be below 1024 while the resampler's
            // filter fills, and negative on error, so only what was really written is added to the
            // sum.
            const int got = swr_convert(v.swr, &to, kMixFrames, &in, feed);
            v.at += static_cast<std::size_t>(feed);
            for (int i = 0; i < 2 * std::max(got, 0); ++i) sum[i] += piece[i];
        }
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum[i], -32768, 32767));
        benchmark::DoNotOptimize(out.data());
    }
    // Voice has no destructor, so the contexts must be freed by hand.
    for (Voice& v : voices) swr_free(&v.swr);
    state.counters["cpu_per_audio"] = benchmark::Counter(
        static_cast<double>(kMixFrames) / kRate,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(MixVoicesThroughLibswresample)->ArgName("voice_rate")->Arg(22050);

// Ten seconds of stereo music-like sound: a chord with a little noise.
const std::string& OggFile() {
    // Built once, on the first call, and kept until the program ends, so both decoders read the
    // same bytes and pointers into them stay valid.
    static const std::string bytes = [] {
        const int frames = 10 * kRate;
        std::vector<std::int16_t> pcm(2 * static_cast<std::size_t>(frames));
        auto a = qeltest::SineTone(kRate, 2, frames, 220.0, 6000.0);
        auto b = qeltest::SineTone(kRate, 2, frames, 277.2, 5000.0);
        auto c = qeltest::SineTone(kRate, 2, frames, 329.6, 4000.0);
        std::uint32_t noise = 1;
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            // The fixed seed and the unsigned wraparound make the same noise on every run. The top
            // byte less 128 gives -128 to 127: the first step yields 1015568748, whose top byte is
            // 60, so -68 is added.
            noise = noise * 1664525u + 1013904223u;
            pcm[i] =
                static_cast<std::int16_t>(a[i] + b[i] + c[i] + static_cast<int>(noise >> 24) - 128);
        }
        return qeltest::EncodeOgg(kRate, 2, pcm);
    }();
    return bytes;
}

// The bytes for bare libvorbisfile.
struct MemoryCursor {
    const std::string* bytes;
    std::size_t at;
};

// Works like fread: it returns whole items, and 0 at the end of the data, which libvorbisfile
// takes as end of file.
size_t BareRead(void* ptr, size_t size, size_t count, void* source) {
    auto* m = static_cast<MemoryCursor*>(source);
    std::size_t n = std::min(size * count, m->bytes->size() - m->at);
    std::memcpy(ptr, m->bytes->data() + m->at, n);
    m->at += n;
    return size ? n / size : 0;
}

// Targets outside the data are clamped to its ends, which keeps the position valid for BareRead.
// Returning 0 tells libvorbisfile that the source can seek.
int BareSeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemoryCursor*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at)
                                            : static_cast<ogg_int64_t>(m->bytes->size());
    ogg_int64_t to =
        std::clamp<ogg_int64_t>(base + offset, 0, static_cast<ogg_int64_t>(m->bytes->size()));
    m->at = static_cast<std::size_t>(to);
    return 0;
}

long BareTell(void* source) { return static_cast<long>(static_cast<MemoryCursor*>(source)->at); }

std::size_t DecodeBare(std::vector<char>& out) {
    MemoryCursor cursor{&OggFile(), 0};
    OggVorbis_File file;
    // No close callback is needed, because the cursor lives on the stack and the bytes are static.
    ov_callbacks callbacks{&BareRead, &BareSeek, nullptr, &BareTell};
    if (ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks) != 0) std::abort();
    std::size_t total = 0;
    int section;
    // Asks for little-endian, 16-bit, signed samples. One call may fill only part of the buffer,
    // so the loop runs until 0 marks the end; a negative result is an error.
    while (long got = ov_read(&file, out.data(), static_cast<int>(out.size()), 0, 2, 1, &section)) {
        if (got < 0) std::abort();
        total += static_cast<std::size_t>(got);
    }
    ov_clear(&file);
    return total;
}

std::size_t DecodeOurs(std::vector<char>& out) {
    auto reader = std::make_shared<QelSDK::CFileReadMemory>();
    reader->Open(OggFile().data(), static_cast<int>(OggFile().size()));
    QelSDK::CSoundDecoderOggVorbis ogg;
    if (ogg.OpenReader(reader) != 0) std::abort();
    std::size_t total = 0;
    // Read counts in frames, and a 16-bit stereo frame is 4 bytes, so the 16384-byte buffer holds
    // 4096.
    const unsigned frames = static_cast<unsigned>(out.size() / 4);
    while (unsigned got = ogg.Read(out.data(), frames)) total += got * 4u;
    return total;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void OggDecodeAgainstBareLibrary(benchmark::State& state) {
    std::vector<char> out(16384);
    double ours = 0, bare = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::size_t a = DecodeOurs(out);
        auto t1 = std::chrono::steady_clock::now();
        std::size_t b = DecodeBare(out);
        auto t2 = std::chrono::steady_clock::now();
        // The times compare only if both decoders produced the same amount of sound.
        if (a != b) std::abort();
        ours += Seconds(t1 - t0);
        bare += Seconds(t2 - t1);
        // With manual timing the reported time is what is set here, so it covers our decoder
        // alone; the bare one shows only in the ratio.
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["ratio"] = bare / ours;
}
BENCHMARK(OggDecodeAgainstBareLibrary)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
