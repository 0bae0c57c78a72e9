/*
 * Turns the lines of an envelope block into keys and evaluates the curve through them at a given
 * time. A time outside the keys is either answered at once or folded back between the first and
 * last key; then the pair of keys around it is found, and the shape of the pair's second key picks
 * the interpolation. Keys stay in the order they were read, so they are expected in rising time.
 * Channels have to be sized before envelopes are parsed, because a block for a channel outside the
 * count is dropped.
 */
#include "QelSDK/Graphic/SceneRenderFile/QelEnvelopeParser.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/ModelFile/QelDecimalText.h"

namespace QelSDK {

namespace {

constexpr int kMaxChannels = 64;
enum { kTcb = 0, kHermite = 1, kLinear = 2, kStep = 3, kBezier2 = 4 };

// a / b, or 0 when b is 0 (keys at equal times).
float Ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

// The blank-separated values of a line.
class Values {
public:
    // Next() hands out views into this text, so the line must outlive them.
    explicit Values(std::string_view text) : text_(text) {}
    // A used-up line yields empty views, so a short "Key" line still goes through all its parse
    // calls.
    std::string_view Next() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t') ++pos_;
        return text_.substr(start, pos_ - start);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The codes in the file are not the stored shapes: 3 in a "Key" line is linear and is kept as 2.
// Code 0 and unknown codes become TCB.
int ShapeOf(int code) {
    switch (code) {
        case 1:
        case 2:
            return kHermite;  // the 1D Bezier is evaluated as Hermite
        case 3:
            return kLinear;
        case 4:
            return kStep;
        case 5:
            return kBezier2;
        default:
            return kTcb;
    }
}

// The four control values are turned into the coefficients of a cubic, evaluated by Horner's rule.
// With 0, 1, 2, 3 they are c = 3, b = 0, a = 0, so t = 0.5 gives 1.5.
float Bezier(float x0, float x1, float x2, float x3, float t) {
    const float c = 3.0f * (x1 - x0);
    const float b = 3.0f * (x2 - x1) - c;
    const float a = x3 - x0 - c - b;
    return ((a * t + b) * t + c) * t + x0;
}

// The curve parameter whose x is the time, by bisection; it stops after 64
// halvings or when the bracket no longer narrows.
float BezierTime(float x0, float x1, float x2, float x3, float time) {
    float t0 = 0.0f, t1 = 1.0f, t = 0.5f;
    // Halving relies on x rising with t. For x values 0, 1, 2, 3 and time 0.75 the tries are t =
    // 0.5 (x 1.5, too late) and t = 0.25 (x 0.75), which ends the search.
    for (int step = 0; step < 64; ++step) {
        t = t0 + (t1 - t0) * 0.5f;
        const float v = Bezier(x0, x1, x2, x3, t);
        if (std::fabs(time - v) <= 0.0001f) return t;
        if (t == t0 || t == t1) return t;
        if (v > time)
            t1 = t;
        else
            t0 = t;
    }
    return t;
}

// The value folded into [lo, hi) and the number of whole periods from lo
// (negative before lo); periods are kept as floats so that no huge count
// is converted to an integer.
float Range(float v, float lo, float hi, float& periods) {
    const float r = hi - lo;
    const float q = 1.0f / r;
    // A period so short that its reciprocal overflows is treated like an empty one, which keeps
    // infinities out of the folding.
    if (r == 0.0f || !std::isfinite(q)) {
        periods = 0.0f;
        return lo;
    }
    const float folded = v - r * std::floor((v - lo) * q);
    // The added half makes the truncation round to the nearest whole count. For 25 in [0, 10)
    // folded is 5, and trunc(-2 - 0.5) gives 2 periods; for -3 folded is 7, and trunc(1 + 0.5)
    // gives -1.
    periods = -std::trunc(q * (folded - v) + (v < folded ? 0.5f : -0.5f));
    return folded;
}

// fmod keeps the sign, so -1 gives -1; testing against 0 makes this work before the first key too.
bool IsOdd(float periods) { return std::fmod(periods, 2.0f) != 0.0f; }

// The tangent with which the curve leaves key i0, as a change of value over the whole span rather
// than per unit of time. The shape of the key itself decides the formula, even when the span is
// drawn by another shape. With a key before it, s scales the result by the span's share of the
// time between both neighbours, which evens out unequal spacing.
float Outgoing(const std::vector<ENVELOPEKEY>& keys, std::size_t i0, std::size_t i1) {
    const ENVELOPEKEY& k0 = keys[i0];
    const ENVELOPEKEY& k1 = keys[i1];
    const float d = k1.value - k0.value;
    const bool first = i0 == 0;
    const ENVELOPEKEY* p = first ? nullptr : &keys[i0 - 1];
    const float s = first ? 0.0f : Ratio(k1.time - k0.time, k1.time - p->time);
    switch (k0.shape) {
        case kTcb: {
            const float t = k0.p[0], c = k0.p[1], b = k0.p[2];
            // With the three parameters at 0 the first key's tangent is just d; a later key's is s
            // times the difference between its two neighbours' values.
            if (first) return (1 - t) * (1 - c) * (1 - b) * d;
            return s * ((1 - t) * (1 + c) * (1 + b) * (k0.value - p->value) +
                        (1 - t) * (1 - c) * (1 - b) * d);
        }
        case kHermite:
            return first ? k0.p[4] : k0.p[4] * s;
        case kLinear:
            return first ? d : s * ((k0.value - p->value) + d);
        case kBezier2:
            // The handle's slope, p[3] over p[2], times the span length. A handle with almost no
            // width in time would divide by zero, so the slope is then taken as p[3] times 100000.
            return std::fabs(k0.p[2]) > 0.00001f ? (k1.time - k0.time) * k0.p[3] / k0.p[2]
                                                 : (k1.time - k0.time) * k0.p[3] * 100000.0f;
        default:
            return 0.0f;
    }
}

// The mirror of Outgoing: the tangent with which the curve arrives at key i1, scaled by the key
// after it when there is one. Hermite and 2D Bezier keys keep separate parameters for the two
// sides, p[3] here against p[4] there, and p[0], p[1] against p[2], p[3].
float Incoming(const std::vector<ENVELOPEKEY>& keys, std::size_t i0, std::size_t i1) {
    const ENVELOPEKEY& k0 = keys[i0];
    const ENVELOPEKEY& k1 = keys[i1];
    const float d = k1.value - k0.value;
    const bool last = i1 + 1 == keys.size();
    const ENVELOPEKEY* n = last ? nullptr : &keys[i1 + 1];
    const float s = last ? 0.0f : Ratio(k1.time - k0.time, n->time - k0.time);
    switch (k1.shape) {
        case kTcb: {
            const float t = k1.p[0], c = k1.p[1], b = k1.p[2];
            if (last) return (1 - t) * (1 - c) * (1 + b) * d;
            return s * ((1 - t) * (1 + c) * (1 - b) * (n->value - k1.value) +
                        (1 - t) * (1 - c) * (1 + b) * d);
        }
        case kHermite:
            return last ? k1.p[3] : k1.p[3] * s;
        case kLinear:
            return last ? d : s * ((n->value - k1.value) + d);
        case kBezier2:
            return std::fabs(k1.p[0]) > 0.00001f ? k1.p[1] * (k1.time - k0.time) / k1.p[0]
                                                 : k1.p[1] * (k1.time - k0.time) * 100000.0f;
        default:
            return 0.0f;
    }
}

// Solves the time curve for t, then reads the value curve at that t. Handles are offsets from
// their own key, so an arriving handle inside the span has a negative p[0]. A first key of another
// shape has no handle, so one is placed a third of the way along: for times 0 and 3, at 1.
float Bezier2(const ENVELOPEKEY& k0, const ENVELOPEKEY& k1, float time) {
    const bool bezier = k0.shape == kBezier2;
    const float x1 = bezier ? k0.time + k0.p[2] : k0.time + (k1.time - k0.time) * 0.33333334f;
    const float t = BezierTime(k0.time, x1, k1.time + k1.p[0], k1.time, time);
    const float y1 = bezier ? k0.value + k0.p[3] : k0.value + k0.p[5] * 0.33333334f;
    return Bezier(k0.value, y1, k1.value + k1.p[1], k1.value, t);
}

}  // namespace

float ENVELOPECHANNEL::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys[0].value;
    const std::size_t lastIndex = keys.size() - 1;
    const ENVELOPEKEY& first = keys.front();
    const ENVELOPEKEY& last = keys.back();
    float offset = 0.0f;
    if (time < first.time) {
        switch (preBehavior) {
            case 0:
                return 0.0f;
            case 1:
                return first.value;
            case 2: {
                const float length = last.time - first.time;
                // Moves the time by whole lengths: with keys from 10 to 20, a time of 3 becomes 3
                // - 10 * floor(-0.7) = 13.
                if (length != 0.0f) time = time - length * std::floor((time - first.time) / length);
                break;
            }
            case 3: {
                float k;
                time = Range(time, first.time, last.time, k);
                if (IsOdd(k)) time = (last.time - first.time) - time;
                break;
            }
            case 4: {
                float k;
                time = Range(time, first.time, last.time, k);
                // Each period adds the curve's total rise, so the repeats join up. If the value
                // goes from 0 to 2 over times 0 to 10, time 25 is read at 5 with an offset of 4.
                offset = (last.value - first.value) * k;
                break;
            }
            case 5:
                // The tangent covers a whole span, so it is divided by the span length to get a
                // slope per unit of time. Keys at equal times give slope 0 and so the end key's
                // value.
                return Ratio(Outgoing(keys, 0, 1), keys[1].time - first.time) *
                           (time - first.time) +
                       first.value;
            default:
                break;
        }
    } else if (time > last.time) {
        switch (postBehavior) {
            case 0:
                return 0.0f;
            case 1:
                return last.value;
            case 2: {
                const float length = last.time - first.time;
                if (length != 0.0f) time = time - length * std::floor((time - first.time) / length);
                break;
            }
            case 3: {
                float k;
                time = Range(time, first.time, last.time, k);
                if (IsOdd(k)) time = (last.time - first.time) - time;
                break;
            }
            case 4: {
                float k;
                time = Range(time, first.time, last.time, k);
                offset = (last.value - first.value) * k;
                break;
            }
            case 5: {
                const ENVELOPEKEY& before = keys[lastIndex - 1];
                return Ratio(Incoming(keys, lastIndex - 1, lastIndex), last.time - before.time) *
                           (time - last.time) +
                       last.value;
            }
            default:
                break;
        }
    }

    // The last pair of keys around the time.
    std::size_t found = keys.size();
    // The loop runs on after a match, so where several keys share a time the last one wins: with
    // keys at 0, 5, 5, 10, time 5 finds the pair (5, 10) and answers the second key at 5.
    for (std::size_t i = 0; i < lastIndex; ++i)
        if (keys[i].time <= time && time <= keys[i + 1].time) found = i;
    if (found == keys.size()) {
        // Nothing brackets the time (keys out of order, or a behaviour that
        // left it outside): the nearest end key answers.
        return std::fabs(time - first.time) < std::fabs(time - last.time) ? first.value + offset
                                                                          : last.value + offset;
    }
    const ENVELOPEKEY& k0 = keys[found];
    const ENVELOPEKEY& k1 = keys[found + 1];
    // These two returns also protect the division below: a pair with equal times can only bracket
    // that very time, so it ends here.
    if (time == k0.time) return k0.value + offset;
    if (time == k1.time) return k1.value + offset;
    const float t = (time - k0.time) / (k1.time - k0.time);
    // The second key's shape governs the span leading up to it; the first key only contributes its
    // value and its tangent or handle.
    switch (k1.shape) {
        case kTcb:
        case kHermite: {
            const float t2 = t * t, t3 = t2 * t;
            // Hermite weights for the two values (h1, h2) and the two tangents (h3, h4). Halfway,
            // at t = 0.5, they are 0.5, 0.5, 0.125 and -0.125.
            const float h2 = 3.0f * t2 - 2.0f * t3;
            const float h1 = 1.0f - h2;
            const float h3 = t3 - 2.0f * t2 + t;
            const float h4 = t3 - t2;
            return h1 * k0.value + h2 * k1.value + h3 * Outgoing(keys, found, found + 1) +
                   h4 * Incoming(keys, found, found + 1) + offset;
        }
        case kLinear:
            return k0.value + t * (k1.value - k0.value) + offset;
        case kStep:
            return k0.value + offset;
        case kBezier2:
            return Bezier2(k0, k1, time) + offset;
        default:
            return offset;
    }
}

// Channels that remain keep their keys; added ones have none and therefore read 0.
void CEnvelopeParser::SetChannelCount(int count) {
    channels_.resize(static_cast<std::size_t>(std::clamp(count, 0, kMaxChannels)));
}

// The pointer goes into the channel vector, so a later SetChannelCount can invalidate it.
const ENVELOPECHANNEL* CEnvelopeParser::GetChannel(int channel) const {
    if (channel < 0 || channel >= GetChannelCount()) return nullptr;
    return &channels_[static_cast<std::size_t>(channel)];
}

float CEnvelopeParser::Evaluate(int channel, float time) const {
    const ENVELOPECHANNEL* c = GetChannel(channel);
    return c ? c->Evaluate(time) : 0.0f;
}

// AssertReport is given the fault as its condition, not the expectation. A wrong block name is
// only reported, and the block is still read.
void CEnvelopeParser::ParseEnvelope(int channel, const LWSLINE& block) {
    AssertReport(QEL_HERE, block.keyword != "Envelope", SJIS("ブロック名が不正です %s"),
                 block.keyword.c_str());
    const bool outside = channel < 0 || channel >= GetChannelCount();
    AssertReport(QEL_HERE, outside, SJIS("チャンネルが多すぎます %d"), channel);
    if (outside) return;
    ENVELOPECHANNEL& c = channels_[static_cast<std::size_t>(channel)];
    // Keys are appended, so a second block for the same channel extends the curve. Lines with
    // other keywords are passed over.
    for (const LWSLINE& line : block.children) {
        Values values(line.text);
        if (line.keyword == "Key") {
            ENVELOPEKEY key;
            // The value comes before the time: "Key 1.5 0.2 3" is value 1.5 at time 0.2, linear.
            key.value = ParseDecimalFloat(values.Next());
            key.time = ParseDecimalFloat(values.Next());
            key.shape = ShapeOf(ParseDecimalInt(values.Next()));
            for (float& p : key.p) p = ParseDecimalFloat(values.Next());
            c.keys.push_back(key);
        } else if (line.keyword == "Behaviors") {
            // A code outside 1 to 5 becomes 0, which makes the channel read 0 beyond that end of
            // its keys.
            const auto behavior = [](int b) { return b >= 1 && b <= 5 ? b : 0; };
            c.preBehavior = behavior(ParseDecimalInt(values.Next()));
            c.postBehavior = behavior(ParseDecimalInt(values.Next()));
        }
    }
}

D3DXMATRIX CEnvelopeParser::GetTranslationMatrix(float time) const {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, Evaluate(0, time), Evaluate(1, time), Evaluate(2, time));
    return m;
}

D3DXMATRIX CEnvelopeParser::GetRotationMatrix(float time) const {
    D3DXMATRIX x, y, z;
    D3DXMatrixRotationX(&x, Evaluate(4, time));
    D3DXMatrixRotationY(&y, Evaluate(3, time));
    D3DXMatrixRotationZ(&z, Evaluate(5, time));
    D3DXMATRIX m;
    // Pitch is applied first, then heading, then bank; matrix products do not commute, so the
    // order matters.
    D3DXMatrixMultiply(&m, &x, &y);
    D3DXMatrixMultiply(&m, &m, &z);
    return m;
}

D3DXMATRIX CEnvelopeParser::GetScaleMatrix(float time) const {
    D3DXMATRIX m;
    // Missing channels read 0, and a scale of 0 would flatten the item, hence the identity
    // instead.
    if (GetChannelCount() < 9) return *D3DXMatrixIdentity(&m);
    D3DXMatrixScaling(&m, Evaluate(6, time), Evaluate(7, time), Evaluate(8, time));
    return m;
}

}  // namespace QelSDK
