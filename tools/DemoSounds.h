#pragma once
// The demo game's sounds, synthesised: tones with envelopes and noise,
// written as RIFF WAVE (16-bit PCM) or encoded as Ogg Vorbis. Used by the
// demo data tool; tests and fuzz seeds can make the same files. The file
// writers are the test fixtures' own.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/common/SoundFixtures.h"

namespace demo {

// Mono samples in -1 to 1 at a rate.
struct Signal {
    int rate = 22050;
    std::vector<float> samples;

    // A sine tone from `at` seconds for `length` seconds, with a short
    // attack and an exponential decay.
    Signal& Tone(double hz, double at, double length, double level, double decay = 6.0) {
        Grow(at + length);
        const int first = static_cast<int>(at * rate);
        const int count = static_cast<int>(length * rate);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double attack = std::min(1.0, t / 0.005);
            const double envelope = attack * std::exp(-decay * t);
            samples[first + i] +=
                static_cast<float>(level * envelope * std::sin(2.0 * M_PI * hz * t));
        }
        return *this;
    }
    // White noise from a fixed seed, decaying.
    Signal& Noise(double at, double length, double level, double decay = 40.0) {
        Grow(at + length);
        const int first = static_cast<int>(at * rate);
        const int count = static_cast<int>(length * rate);
        std::uint32_t seed = 0x1234567u;
        for (int i = 0; i < count; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double white = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
            const double t = static_cast<double>(i) / rate;
            samples[first + i] += static_cast<float>(level * std::exp(-decay * t) * white);
        }
        return *this;
    }
    void Grow(double seconds) {
        const std::size_t n = static_cast<std::size_t>(seconds * rate) + 1;
        if (samples.size() < n) samples.resize(n, 0.0f);
    }
    std::vector<std::int16_t> Pcm(int channels) const {
        std::vector<std::int16_t> out;
        out.reserve(samples.size() * channels);
        for (float s : samples) {
            const float c = std::clamp(s, -1.0f, 1.0f);
            for (int k = 0; k < channels; ++k)
                out.push_back(static_cast<std::int16_t>(std::lround(c * 32767.0f)));
        }
        return out;
    }
};

// 16-bit PCM RIFF WAVE.
inline std::string Wave(const Signal& signal, int channels = 1) {
    return qeltest::MakeWave(signal.rate, channels, signal.Pcm(channels));
}

// Ogg Vorbis at a middling quality.
inline std::string Ogg(const Signal& signal, int channels = 2) {
    return qeltest::EncodeOgg(signal.rate, channels, signal.Pcm(channels), 0.3f);
}

// A short loop of a melody over a drone: 4 bars of quarter notes.
inline Signal Loop(const std::vector<double>& notes, double beat, double drone) {
    Signal s;
    s.rate = 22050;
    const double length = beat * static_cast<double>(notes.size());
    s.Grow(length);
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (notes[i] > 0) s.Tone(notes[i], beat * static_cast<double>(i), beat, 0.3, 3.0);
    // A soft drone that fills the loop evenly, so it joins up without a click.
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        s.samples[i] += static_cast<float>(0.08 * std::sin(2.0 * M_PI * drone * t));
    }
    s.samples.resize(static_cast<std::size_t>(length * s.rate));
    return s;
}

// A voice-like murmur: syllables of a tone whose pitch wanders, so that a
// stand picture's mouth follows its loudness.
inline Signal Voice(double hz, double seconds) {
    Signal s;
    const int syllables = static_cast<int>(seconds / 0.2);
    for (int i = 0; i < syllables; ++i)
        s.Tone(hz * (1.0 + 0.08 * (i % 3)), 0.2 * i, 0.18, 0.5, 8);
    return s;
}

struct Sound {
    const char* path;  // below the stage folder, with '/'
    std::string (*make)();
};

// Every sound of the demo: the system sounds and the music.
inline const std::vector<Sound>& Sounds() {
    static const std::vector<Sound> sounds = {
        // Confirm: two rising notes.
        {"se/system/sys00.wav",
         [] { return Wave(Signal().Tone(880, 0, 0.12, 0.5, 20).Tone(1320, 0.06, 0.15, 0.5, 20)); }},
        // Cancel: two falling notes.
        {"se/system/sys01.wav",
         [] { return Wave(Signal().Tone(660, 0, 0.12, 0.5, 20).Tone(440, 0.06, 0.15, 0.5, 20)); }},
        // The save screen's chime.
        {"se/system/sys02.wav",
         [] {
             return Wave(Signal().Tone(1046, 0, 0.4, 0.4, 8).Tone(1568, 0, 0.4, 0.2, 8));
         }},
        // Focus moved: a short tick of noise.
        {"se/system/se0102100.wav", [] { return Wave(Signal().Noise(0, 0.03, 0.4, 120)); }},
        {"bgm/bgm01.ogg",
         [] { return Ogg(Loop({262, 330, 392, 330, 294, 349, 440, 349}, 0.5, 131)); }},
        {"bgm/bgm02.ogg",
         [] { return Ogg(Loop({220, 0, 262, 0, 196, 0, 247, 0}, 0.5, 110)); }},
        // The logo scene: a swell, three bursts by size, two chimes.
        {"se/system/logo/se1121401.wav",
         [] { return Wave(Signal().Tone(523, 0, 0.1, 0.4, 18).Tone(784, 0.07, 0.18, 0.4, 14)); }},
        {"se/system/logo/se1120702.wav",
         [] { return Wave(Signal().Noise(0, 0.35, 0.5, 14).Tone(180, 0, 0.3, 0.4, 12)); }},
        {"se/system/logo/se1121000.wav",
         [] { return Wave(Signal().Noise(0, 0.6, 0.7, 8).Tone(120, 0, 0.5, 0.5, 8)); }},
        {"se/system/logo/se0704700.wav",
         [] { return Wave(Signal().Noise(0, 1.0, 0.8, 5).Tone(70, 0, 0.9, 0.6, 4)); }},
        {"se/system/logo/se1109300.wav",
         [] {
             return Wave(Signal().Tone(784, 0, 1.2, 0.3, 3).Tone(988, 0.1, 1.1, 0.25, 3)
                             .Tone(1175, 0.2, 1.0, 0.25, 3));
         }},
        {"se/system/logo/se1110100.wav",
         [] { return Wave(Signal().Tone(659, 0, 1.0, 0.3, 4).Tone(988, 0.15, 0.9, 0.2, 4)); }},
        // The title's music.
        {"bgm/bgm38.ogg",
         [] { return Ogg(Loop({392, 440, 494, 587, 494, 440, 392, 330}, 0.4, 98)); }},
        // The story's sound effects (system\Soundlist.txt): the bell, rain
        // (looped by the script), footsteps (streamed) and a door.
        {"se/bell.ogg", [] { return Ogg(Signal().Tone(523, 0, 1.2, 0.5, 3).Tone(1046, 0, 1.2, 0.2, 4)); }},
        {"se/rain.ogg", [] { return Ogg(Signal().Noise(0, 2.0, 0.25, 0.0)); }},
        {"se/steps.ogg",
         [] {
             Signal s;
             for (int i = 0; i < 4; ++i) s.Noise(0.3 * i, 0.08, 0.5, 60);
             return Ogg(s);
         }},
        {"se/door.wav", [] { return Wave(Signal().Noise(0, 0.25, 0.6, 20).Tone(110, 0, 0.3, 0.4, 12)); }},
        // Voices: Haru and Sora (voice group 1) and a passer-by of folder
        // 06 (group 0); each a short rising or falling murmur.
        {"voice/01haru/v01000001.ogg", [] { return Ogg(Voice(330, 1.0), 1); }},
        {"voice/02sora/v02000001.ogg", [] { return Ogg(Voice(440, 1.0), 1); }},
        {"voice/02sora/v02000002.ogg", [] { return Ogg(Voice(494, 0.8), 1); }},
        {"voice/06/v06000001.ogg", [] { return Ogg(Voice(220, 0.8), 1); }},
    };
    return sounds;
}

}  // namespace demo
