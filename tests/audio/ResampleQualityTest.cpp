// The mixer's resampling of buffers at another rate, measured on a sine: a
// 1 kHz tone at 22050 Hz played at the output's rate must keep every image
// and alias at least 50 dB below the tone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// In-place radix-2 transform; the size is a power of two.
void Transform(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2 * kPi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= turn) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

struct Spectrum {
    double toneDb;   // the tone's peak
    double worstDb;  // the loudest peak away from the tone
    double worstHz;
};

// The left channel under a Blackman-Harris window (its side lobes lie
// below -92 dB, so they hide nothing at -50).
Spectrum Measure(const std::vector<std::int16_t>& stereo, int rate, double toneHz) {
    const std::size_t n = stereo.size() / 2;
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = 2 * kPi * static_cast<double>(i) / static_cast<double>(n - 1);
        const double w =
            0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        a[i] = stereo[2 * i] * w;
    }
    Transform(a);
    const double binHz = static_cast<double>(rate) / static_cast<double>(n);
    const auto toneBin = static_cast<std::size_t>(std::lround(toneHz / binHz));
    Spectrum s{-1e9, -1e9, 0};
    for (std::size_t k = 1; k < n / 2; ++k) {
        const double db = 20 * std::log10(std::abs(a[k]) + 1e-12);
        // The window spreads the tone over a few bins on either side.
        if (k + 6 >= toneBin && k <= toneBin + 6) {
            s.toneDb = std::max(s.toneDb, db);
        } else if (db > s.worstDb) {
            s.worstDb = db;
            s.worstHz = static_cast<double>(k) * binHz;
        }
    }
    return s;
}

struct QualityCase {
    int outputRate;
    int channels;
};

class ResampleQuality : public ::testing::TestWithParam<QualityCase> {};

TEST_P(ResampleQuality, ImagesAndAliasesOfA1kHzToneStay50dBDown) {
    const auto [outputRate, channels] = GetParam();
    constexpr int kRate = 22050;
    auto mixer = platform::AudioMixer::Create(outputRate);
    // One second holds a whole number of periods, so the loop is seamless.
    std::vector<std::int16_t> tone(static_cast<std::size_t>(kRate) * channels);
    for (int i = 0; i < kRate; ++i) {
        const auto s =
            static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * kPi * 1000.0 * i / kRate)));
        for (int c = 0; c < channels; ++c) tone[static_cast<std::size_t>(i) * channels + c] = s;
    }
    auto buffer =
        mixer->CreateBuffer({kRate, 16, channels}, static_cast<std::uint32_t>(tone.size() * 2));
    ASSERT_TRUE(buffer);
    void* first;
    void* second;
    std::uint32_t firstBytes, secondBytes;
    ASSERT_TRUE(buffer->Lock(0, buffer->Bytes(), &first, &firstBytes, &second, &secondBytes));
    std::memcpy(first, tone.data(), firstBytes);
    buffer->Play(true);
    // Past the start (and through one loop seam), then a stretch to measure.
    std::vector<std::int16_t> out(2 * 32768);
    mixer->Render(out.data(), outputRate / 2);
    mixer->Render(out.data(), 32768);
    const Spectrum s = Measure(out, outputRate, 1000.0);
    EXPECT_LE(s.worstDb - s.toneDb, -50.0) << "loudest stray tone at " << s.worstHz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(OutputRates, ResampleQuality,
                         ::testing::Values(QualityCase{44100, 2}, QualityCase{44100, 1},
                                           QualityCase{48000, 2}, QualityCase{48000, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.outputRate) +
                                    (info.param.channels == 2 ? "Stereo" : "Mono");
                         });

}  // namespace
