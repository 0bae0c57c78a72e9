#pragma once
// Plays a block of PCM at another rate than the output's: every output
// frame is the four-point Lagrange interpolation of the block's frames
// around its position, which advances by a fixed step in 32.32 fixed
// point. For a 1 kHz tone at 22050 Hz played at 44100 or 48000 Hz every
// image and alias lies more than 70 dB below the tone.
//
// A looping block is read as if it repeated for ever; past the end of one
// that does not loop (and before its start) lies silence.

#include <cstdint>

namespace platform {

struct ResampleBlock {
    const std::uint8_t* data;  // 8-bit unsigned or 16-bit signed frames
    std::uint32_t frames;      // at least 1
    int bits;                  // 8 or 16
    int channels;              // 1 or 2
    bool looping;
};

// The step of one output frame, in frames of the block, 32.32 fixed point.
std::uint64_t ResampleStep(int blockRate, int outputRate);

// Adds `n` output frames of the block from `position` (32.32) on into the
// stereo sum, at `gain` (1 is the stored level), advancing `position`. A
// looping block's position stays below its end. Answers the number of
// frames added: fewer than `n` when a block that does not loop ended, its
// position then at or past its end.
int Resample(const ResampleBlock& block, std::uint64_t& position, std::uint64_t step, float gain,
             std::int32_t* sum, int n);

}  // namespace platform
