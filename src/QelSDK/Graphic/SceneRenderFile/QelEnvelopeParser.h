#pragma once
// The motion channels of a scene item: key-framed curves (envelopes) read
// from "Envelope" blocks, evaluated with LightWave's envelope mathematics
// (TCB, Hermite, linear, stepped and 2D Bezier spans; pre- and
// post-behaviours before the first and after the last key).
// Channels 0-2 position x, y, z; 3 heading, 4 pitch, 5 bank (radians);
// 6-8 scale x, y, z. A channel that does not exist reads 0.
//   SetChannelCount(9); ParseEnvelope(c, block)...; GetTranslationMatrix(t)

#include <vector>

#include "QelSDK/Graphic/QelD3DXMath.h"
#include "QelSDK/Graphic/SceneRenderFile/QelSceneRenderFileLine.h"

namespace QelSDK {

struct ENVELOPEKEY {
    float value = 0.0f;
    float time = 0.0f;
    // 0 TCB, 1 Hermite, 2 linear, 3 step, 4 2D Bezier.
    int shape = 0;
    float p[6] = {};  // p1 to p6
};

struct ENVELOPECHANNEL {
    std::vector<ENVELOPEKEY> keys;
    // 0 reset, 1 constant, 2 repeat, 3 oscillate, 4 offset repeat,
    // 5 linear; constant until a "Behaviors" line says otherwise.
    int preBehavior = 1;
    int postBehavior = 1;

    float Evaluate(float time) const;
};

class CEnvelopeParser {
public:
    virtual ~CEnvelopeParser() = default;
    virtual D3DXMATRIX GetRotationMatrix(float time) const;
    // The identity below 9 channels.
    virtual D3DXMATRIX GetScaleMatrix(float time) const;
    virtual D3DXMATRIX GetTranslationMatrix(float time) const;

    // Scene files give at most 64 channels; other counts are clamped.
    void SetChannelCount(int count);
    int GetChannelCount() const { return static_cast<int>(channels_.size()); }
    // Reads one "Envelope" block into a channel; a channel number outside
    // the channels is reported ("チャンネルが多すぎます %d") and ignored.
    void ParseEnvelope(int channel, const LWSLINE& block);
    // The channel's value at the time; 0 for a channel that does not exist.
    float Evaluate(int channel, float time) const;
    const ENVELOPECHANNEL* GetChannel(int channel) const;

private:
    std::vector<ENVELOPECHANNEL> channels_;
};

}  // namespace QelSDK
