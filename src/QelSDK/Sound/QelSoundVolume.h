#pragma once
// The engine's volume is linear from 0 (silent) to 10000 (full); sound
// buffers and movies take hundredths of a decibel from -10000 to 0.

namespace QelSDK {

inline constexpr int kVolumeFull = 10000;
inline constexpr int kHundredthsSilent = -10000;

// 0 (and below) gives -10000; otherwise 2000 * log10(volume * 0.0001),
// computed in single precision, truncated toward zero and never below
// -10000. Volumes above 10000 give levels above 0.
int VolumeToHundredths(int volume);

// 0 gives 10000; otherwise 10^(hundredths * 0.0005) * 10000, truncated, the
// factor taken as a single-precision constant (so -2000 reads back 999).
int HundredthsToVolume(int hundredths);

}  // namespace QelSDK
