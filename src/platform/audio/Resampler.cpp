#include "platform/audio/Resampler.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// The weights of frames i-1, i, i+1, i+2 for a position i + f, for f in
// steps of 1/1024 (the position is rounded to the nearest: at most 1/2048
// of a frame off, which leaves the error near 80 dB down for a 1 kHz tone).
constexpr int kPhaseBits = 10;
constexpr int kPhases = 1 << kPhaseBits;

struct Weights {
    float w[4];
};

std::array<Weights, kPhases + 1> MakeWeights() {
    std::array<Weights, kPhases + 1> table{};
    for (int k = 0; k <= kPhases; ++k) {
        const double f = static_cast<double>(k) / kPhases;
        table[k].w[0] = static_cast<float>(-f * (f - 1) * (f - 2) / 6);
        table[k].w[1] = static_cast<float>((f + 1) * (f - 1) * (f - 2) / 2);
        table[k].w[2] = static_cast<float>(-(f + 1) * f * (f - 2) / 2);
        table[k].w[3] = static_cast<float>((f + 1) * f * (f - 1) / 6);
    }
    return table;
}

const std::array<Weights, kPhases + 1>& TheWeights() {
    static const std::array<Weights, kPhases + 1> table = MakeWeights();
    return table;
}

const Weights& WeightsAt(std::uint64_t position) {
    // In 64 bits: a fraction within half a step of 1 takes the last entry.
    const std::uint64_t fraction = position & 0xFFFFFFFFu;
    return TheWeights()[(fraction + (std::uint64_t{1} << (31 - kPhaseBits))) >> (32 - kPhaseBits)];
}

// Sample `c` of frame `i`, on the scale of 16-bit samples.
template <int Bits, int Channels>
inline float SampleAt(const std::uint8_t* data, std::uint32_t i, int c) {
    if constexpr (Bits == 16) {
        std::int16_t s;
        std::memcpy(&s, data + (static_cast<std::size_t>(i) * Channels + c) * 2, 2);
        return static_cast<float>(s);
    } else {
        return static_cast<float>((data[static_cast<std::size_t>(i) * Channels + c] - 128) * 256);
    }
}

// Frame i of the block as heard: repeated when it loops, else silent
// outside it.
template <int Bits, int Channels>
inline float SampleNear(const ResampleBlock& b, std::int64_t i, int c) {
    const std::int64_t frames = b.frames;
    if (i < 0 || i >= frames) {
        if (!b.looping) return 0.0f;
        i %= frames;
        if (i < 0) i += frames;
    }
    return SampleAt<Bits, Channels>(b.data, static_cast<std::uint32_t>(i), c);
}

inline std::int32_t Scaled(float v, float gain) { return static_cast<std::int32_t>(v * gain); }

#if defined(__SSE2__)
// The frames inside the block at 16 bits, the four neighbours of a frame
// weighed at once.
void Run16(const std::uint8_t* data, std::uint64_t& position, std::uint64_t step, float gain,
           std::int32_t* out, int run, int channels) {
    const __m128 g = _mm_set1_ps(gain);
    for (int j = 0; j < run; ++j, position += step, out += 2) {
        const std::size_t first = static_cast<std::size_t>(position >> 32) - 1;
        const __m128 w = _mm_loadu_ps(WeightsAt(position).w);
        __m128 v;
        if (channels == 2) {
            // Frames first to first + 3, both channels: L R L R | L R L R.
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + first * 4));
            const __m128 near = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16));
            const __m128 far = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(x, x), 16));
            const __m128 both = _mm_add_ps(_mm_mul_ps(near, _mm_unpacklo_ps(w, w)),
                                           _mm_mul_ps(far, _mm_unpackhi_ps(w, w)));
            v = _mm_add_ps(both, _mm_movehl_ps(both, both));  // L, R in the low lanes
        } else {
            const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + first * 2));
            const __m128 four =
                _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16)), w);
            const __m128 two = _mm_add_ps(four, _mm_movehl_ps(four, four));
            const __m128 one = _mm_add_ss(two, _mm_shuffle_ps(two, two, 1));
            v = _mm_shuffle_ps(one, one, 0);  // the sample for both channels
        }
        const __m128i s = _mm_cvttps_epi32(_mm_mul_ps(v, g));
        __m128i o = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_add_epi32(o, s));
    }
}
#endif

template <int Bits, int Channels>
int Run(const ResampleBlock& b, std::uint64_t& position, std::uint64_t step, float gain,
        std::int32_t* sum, int n) {
    const std::uint64_t end = std::uint64_t{b.frames} << 32;
    int done = 0;
    while (done < n) {
        if (position >= end) {
            if (!b.looping) return done;
            position %= end;
        }
        // The frames whose four neighbours all lie inside the block go
        // without checks; those near either end take the slow way.
        const auto at = static_cast<std::int64_t>(position >> 32);
        if (at >= 1 && at + 2 < static_cast<std::int64_t>(b.frames)) {
            const std::uint64_t last = (std::uint64_t{b.frames} - 3) << 32 | 0xFFFFFFFFu;
            std::uint64_t room = (last - position) / step + 1;
            const int run = static_cast<int>(room < static_cast<std::uint64_t>(n - done)
                                                 ? room
                                                 : static_cast<std::uint64_t>(n - done));
#if defined(__SSE2__)
            if constexpr (Bits == 16) {
                Run16(b.data, position, step, gain, sum + 2 * done, run, Channels);
                done += run;
                continue;
            }
#endif
            for (int j = 0; j < run; ++j, position += step) {
                const auto i = static_cast<std::uint32_t>(position >> 32) - 1;
                const Weights& w = WeightsAt(position);
                std::int32_t* out = sum + 2 * (done + j);
                for (int c = 0; c < Channels; ++c) {
                    const float v = w.w[0] * SampleAt<Bits, Channels>(b.data, i, c) +
                                    w.w[1] * SampleAt<Bits, Channels>(b.data, i + 1, c) +
                                    w.w[2] * SampleAt<Bits, Channels>(b.data, i + 2, c) +
                                    w.w[3] * SampleAt<Bits, Channels>(b.data, i + 3, c);
                    if constexpr (Channels == 2) {
                        out[c] += Scaled(v, gain);
                    } else {
                        const std::int32_t s = Scaled(v, gain);
                        out[0] += s;
                        out[1] += s;
                    }
                }
            }
            done += run;
            continue;
        }
        const Weights& w = WeightsAt(position);
        std::int32_t* out = sum + 2 * done;
        for (int c = 0; c < Channels; ++c) {
            const float v = w.w[0] * SampleNear<Bits, Channels>(b, at - 1, c) +
                            w.w[1] * SampleNear<Bits, Channels>(b, at, c) +
                            w.w[2] * SampleNear<Bits, Channels>(b, at + 1, c) +
                            w.w[3] * SampleNear<Bits, Channels>(b, at + 2, c);
            if constexpr (Channels == 2) {
                out[c] += Scaled(v, gain);
            } else {
                const std::int32_t s = Scaled(v, gain);
                out[0] += s;
                out[1] += s;
            }
        }
        position += step;
        ++done;
    }
    return done;
}

}  // namespace

std::uint64_t ResampleStep(int blockRate, int outputRate) {
    return (static_cast<std::uint64_t>(blockRate) << 32) / static_cast<std::uint64_t>(outputRate);
}

int Resample(const ResampleBlock& block, std::uint64_t& position, std::uint64_t step, float gain,
             std::int32_t* sum, int n) {
    if (block.bits == 16) {
        return block.channels == 2 ? Run<16, 2>(block, position, step, gain, sum, n)
                                   : Run<16, 1>(block, position, step, gain, sum, n);
    }
    return block.channels == 2 ? Run<8, 2>(block, position, step, gain, sum, n)
                               : Run<8, 1>(block, position, step, gain, sum, n);
}

}  // namespace platform
