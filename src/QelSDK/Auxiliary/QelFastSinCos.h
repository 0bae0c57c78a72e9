#pragma once
// A fast sine and cosine for effects: the angle goes to a 16-bit index (one
// turn is 65536 steps) and back to [-pi, pi), then into the Taylor series
// cut after the ninth power. Good for |x| up to about 402 radians.

namespace QelSDK {

float FastSin(float x);
float FastCos(float x);

}  // namespace QelSDK
