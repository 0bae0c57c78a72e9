// Envelope evaluation: spans, behaviours, tangents and the matrices.
#include <gtest/gtest.h>

#include <cmath>

#include "QelSDK/Graphic/SceneRenderFile/QelEnvelopeParser.h"
#include "QelSDK/Graphic/SceneRenderFile/QelSceneRenderFileLightWaveScene.h"
#include "QelTestSupport.h"
#include "SceneFixtures.h"

using namespace QelSDK;
using namespace qeltest::scene;

namespace {

// The envelope block of a scene text.
LWSLINE Block(const std::string& text) {
    // Puts a filler line in front, so the envelope block is not the first line of the text.
    const std::string all = "x\r\n" + text;
    const LWSLINE root = CSceneRenderFileLightWaveScene::ParseText(
        std::vector<std::uint8_t>(all.begin(), all.end()));
    // Returns a copy of the first envelope block, since root ends with this function. Text without
    // one gives an empty line.
    for (const LWSLINE& line : root.children)
        if (line.keyword == "Envelope") return line;
    return LWSLINE();
}

// Channel turns keys into scene text, parses that text and hands back the parsed channel, so the
// tests cover reading and evaluating together.
class EnvelopeTest : public ::testing::Test {
protected:
    // Channel 0 from the keys and behaviours.
    const ENVELOPECHANNEL& Channel(const std::vector<Key>& keys, int pre = 1, int post = 1) {
        // Starts from a fresh parser, so nothing is left from an earlier call. A reference
        // returned before must not be used after this.
        parser = CEnvelopeParser();
        parser.SetChannelCount(1);
        parser.ParseEnvelope(0, Block(Envelope(0, keys, pre, post)));
        return *parser.GetChannel(0);
    }
    qeltest::MessageBoxAnswer no{7};
    CEnvelopeParser parser;
};

struct EvalCase {
    int pre, post;
    float time;
    float value;
};

class LinearBehaviours : public EnvelopeTest, public ::testing::WithParamInterface<EvalCase> {};

TEST_P(LinearBehaviours, Value) {
    const EvalCase& c = GetParam();
    // A key is written value first, then time: the value goes from 0 at time 0 to 10 at time 1,
    // which makes it 10 times the time inside the span.
    const ENVELOPECHANNEL& ch = Channel({{0, 0}, {10, 1}}, c.pre, c.post);
    EXPECT_FLOAT_EQ(ch.Evaluate(c.time), c.value) << c.pre << " " << c.post << " @" << c.time;
}

// With these keys repeat takes 1.5 back to 0.5 and gives 5, and offset repeat adds the rise of 10
// to make 15. Before the start, offset repeat moves -0.5 to 0.5 and takes 10 off, giving -5.
INSTANTIATE_TEST_SUITE_P(
    Table, LinearBehaviours,
    ::testing::Values(EvalCase{1, 1, 0.5f, 5}, EvalCase{1, 1, 1, 10}, EvalCase{1, 1, 0, 0},
                      // After the end: constant, reset, repeat, offset repeat, linear.
                      EvalCase{1, 1, 3, 10}, EvalCase{1, 0, 3, 0}, EvalCase{1, 2, 1.5f, 5},
                      EvalCase{1, 4, 1.5f, 15}, EvalCase{1, 5, 3, 30},
                      // Oscillate: 1.25 lies in the second period, mirrored to 0.75.
                      EvalCase{1, 3, 1.25f, 7.5f}, EvalCase{1, 3, 2.25f, 2.5f},
                      // Before the start.
                      EvalCase{0, 1, -1, 0}, EvalCase{1, 1, -1, 0}, EvalCase{2, 1, -0.25f, 7.5f},
                      EvalCase{4, 1, -0.5f, -5}, EvalCase{5, 1, -1, -10},
                      EvalCase{3, 1, -0.25f, 2.5f},
                      // A behaviour outside 1-5 reads as reset.
                      EvalCase{9, 9, 3, 0}));

TEST_F(EnvelopeTest, BehavioursAreConstantUntilABehaviorsLine) {
    // The helper is given -1 for the first behaviour, yet both read 1, so these are the channel's
    // own defaults.
    const ENVELOPECHANNEL& ch = Channel({{0, 0}, {10, 1}}, -1);
    EXPECT_EQ(ch.preBehavior, 1);
    EXPECT_EQ(ch.postBehavior, 1);
    EXPECT_FLOAT_EQ(ch.Evaluate(3), 10);
    EXPECT_FLOAT_EQ(ch.Evaluate(-3), 0);
}

TEST_F(EnvelopeTest, ShapeCodes) {
    // The codes in the file are not the stored shapes: 1 and 2 share shape 1, 3 to 5 move down by
    // one, and unknown codes such as 7 and -1 become 0.
    const int codes[] = {0, 1, 2, 3, 4, 5, 7, -1};
    const int shapes[] = {0, 1, 1, 2, 3, 4, 0, 0};
    std::vector<Key> keys;
    for (int i = 0; i < 8; ++i) keys.push_back({0, float(i), codes[i]});
    const ENVELOPECHANNEL& ch = Channel(keys);
    ASSERT_EQ(ch.keys.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ch.keys[static_cast<std::size_t>(i)].shape, shapes[i]) << codes[i];
}

TEST_F(EnvelopeTest, StepAndNoKeysAndOneKey) {
    // The later key decides the shape of a span. Code 4 on the second key holds the first value,
    // 2, right up to time 1.
    EXPECT_FLOAT_EQ(Channel({{2, 0}, {8, 1, 4}}).Evaluate(0.9f), 2);
    EXPECT_FLOAT_EQ(Channel({{2, 0}}).Evaluate(5), 2);
    EXPECT_FLOAT_EQ(Channel({}).Evaluate(5), 0);
}

TEST_F(EnvelopeTest, TcbWithZeroParametersIsCatmullRom) {
    const ENVELOPECHANNEL& ch = Channel({{0, 0, 0}, {1, 1, 0}, {5, 3, 0}});
    // Leaving the middle key: (next - previous value) x (next - its time)
    // / (next - previous time); arriving at the last key: its difference.
    const float out = (5.0f - 0.0f) * (3.0f - 1.0f) / (3.0f - 0.0f);
    // The last key has no next one, so the arriving tangent is the plain difference, 4. The span
    // starts at the middle key, at time 1.
    const float in = 5.0f - 1.0f;
    // Time 1.5 is a quarter of the way from 1 to 3.
    const float t = 0.25f;
    // h1 and h2 weigh the two values, h3 and h4 the leaving and arriving tangents. At 0.25 they
    // are 0.84375, 0.15625, 0.140625 and -0.046875, which gives 1.90625.
    const float h2 = 3 * t * t - 2 * t * t * t, h1 = 1 - h2, h3 = t * t * t - 2 * t * t + t,
                h4 = t * t * t - t * t;
    EXPECT_NEAR(ch.Evaluate(1.5f), h1 * 1 + h2 * 5 + h3 * out + h4 * in, 1e-5f);
}

TEST_F(EnvelopeTest, HermiteTangentsFromTheKeys) {
    // p5 leaves the first key, p4 arrives at the last.
    Key a{0, 0, 1};
    // The array counts from 0, so p[4] is p5 and p[3] below is p4.
    a.p[4] = 2;
    Key b{1, 1, 1};
    b.p[3] = -1;
    const float t = 0.5f;
    const float h2 = 3 * t * t - 2 * t * t * t, h3 = t * t * t - 2 * t * t + t,
                h4 = t * t * t - t * t;
    // Halfway, h2 is 0.5, h3 is 0.125 and h4 is -0.125, so the value is 0.5 + 0.25 + 0.125 =
    // 0.875.
    EXPECT_NEAR(Channel({a, b}).Evaluate(0.5f), h2 * 1 + h3 * 2 + h4 * -1, 1e-6f);
}

TEST_F(EnvelopeTest, BezierSpansEnd) {
    Key a{0, 0, 5};
    // The first key's leaving handle is in p[2] and p[3], the second key's arriving handle in p[0]
    // and p[1]. They mirror each other around the middle of the span, so half the time gives half
    // the value.
    a.p[2] = 0.3f;
    a.p[3] = 0.5f;
    Key b{1, 1, 5};
    b.p[0] = -0.3f;
    b.p[1] = -0.5f;
    const ENVELOPECHANNEL& ch = Channel({a, b});
    const float mid = ch.Evaluate(0.5f);
    EXPECT_NEAR(mid, 0.5f, 1e-3f);  // symmetric handles
    // Handles that fold the curve back, and a time that is no number,
    // still end.
    b.p[0] = 1e30f;
    EXPECT_TRUE(std::isfinite(Channel({a, b}).Evaluate(0.5f)));
    // Every ordered comparison with NAN is false, so it fits no interval; the value expected is
    // that of the last key.
    EXPECT_FLOAT_EQ(Channel({a, b}).Evaluate(NAN), 1);
}

TEST_F(EnvelopeTest, EqualKeyTimesGiveFiniteValues) {
    // Two keys at time 1 make a span of length zero, where dividing by the length would give
    // infinity or NAN. Each pair of shape and behaviour has to avoid that, before, on and after
    // the keys.
    for (int code : {0, 1, 3, 4, 5})
        for (int post : {0, 1, 2, 3, 4, 5}) {
            const ENVELOPECHANNEL& ch =
                Channel({{0, 1, code}, {10, 1, code}, {20, 1, code}}, post, post);
            for (float time : {-1.0f, 0.0f, 1.0f, 1.5f, 3.0f})
                EXPECT_TRUE(std::isfinite(ch.Evaluate(time))) << code;
        }
    const ENVELOPECHANNEL& ch = Channel({{0, 0}, {10, 1}, {20, 1}}, 5, 5);
    EXPECT_FLOAT_EQ(ch.Evaluate(1), 10);  // the last pair around the time starts there
    EXPECT_TRUE(std::isfinite(ch.Evaluate(2)));
}

// In the first case the mirrored time lies before the first key. In the second, 1.9 is below the
// first key's time of 2. Both give the first key's value, 10.
TEST_F(EnvelopeTest, TimeOutsideEveryIntervalTakesTheNearestEnd) {
    // Oscillating keys at times 1 and 2 mirror 2.5 to -0.5.
    EXPECT_FLOAT_EQ(Channel({{10, 1}, {20, 2}}, 1, 3).Evaluate(2.5f), 10);
    // Keys out of order.
    EXPECT_FLOAT_EQ(Channel({{10, 2}, {20, 0}}).Evaluate(1.9f), 10);
}

TEST_F(EnvelopeTest, ChannelNumbersOutsideAreIgnored) {
    // Two channels make 0 and 1 valid, so -1 and 2 are the nearest numbers outside. Both are
    // refused with one report and leave channel 0 without keys.
    parser.SetChannelCount(2);
    parser.ParseEnvelope(-1, Block(Envelope(0, {{1, 0}})));
    parser.ParseEnvelope(2, Block(Envelope(0, {{1, 0}})));
    EXPECT_EQ(no.Count(), 2);
    EXPECT_TRUE(parser.GetChannel(0)->keys.empty());
    // Evaluating a channel that does not exist gives 0.
    EXPECT_EQ(parser.Evaluate(7, 0), 0);
    // The count is held between 0 and 64.
    parser.SetChannelCount(1000);
    EXPECT_EQ(parser.GetChannelCount(), 64);
    parser.SetChannelCount(-5);
    EXPECT_EQ(parser.GetChannelCount(), 0);
}

TEST_F(EnvelopeTest, MissingValuesReadZero) {
    parser.SetChannelCount(1);
    // The first key has no numbers at all and the second has just its value; both are still kept
    // as keys.
    parser.ParseEnvelope(0, Block("{ Envelope\r\n  Key\r\n  Key 5\r\n  Behaviors\r\n}\r\n"));
    const ENVELOPECHANNEL& ch = *parser.GetChannel(0);
    ASSERT_EQ(ch.keys.size(), 2u);
    EXPECT_EQ(ch.keys[1].value, 5);
    EXPECT_EQ(ch.keys[1].time, 0);
    // A behaviours line without numbers reads as 0, reset, and does not leave the default of 1.
    EXPECT_EQ(ch.preBehavior, 0);
}

// Transforms v as a point, so the translation of the matrix takes part.
D3DXVECTOR3 Apply(const D3DXMATRIX& m, D3DXVECTOR3 v) {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

// The angle is a rounded quarter turn, so its sine and cosine are not exact and the components
// need a tolerance.
void ExpectNear(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(EnvelopeTest, MatricesFromChannels) {
    const std::string text = "{ Envelope\r\n  Key 1.5707964 0 0 0 0 0 0 0 0\r\n}\r\n";
    // Channels come in threes: position from 0, rotation from 3, scale from 6. Six channels
    // therefore have no scale.
    parser.SetChannelCount(6);
    parser.ParseEnvelope(3, Block(text));  // heading 90 degrees
    // Heading turns +z towards +x.
    ExpectNear(Apply(parser.GetRotationMatrix(0), {0, 0, 1}), {1, 0, 0});
    parser.ParseEnvelope(4, Block(text));  // pitch 90 degrees, applied first
    // Pitch turns +y to +z, and heading then turns +z to +x. In the other order +y would end at
    // +z.
    ExpectNear(Apply(parser.GetRotationMatrix(0), {0, 1, 0}), {1, 0, 0});
    // Below 9 channels the scale is the identity; missing channels read 0.
    ExpectNear(Apply(parser.GetScaleMatrix(0), {2, 3, 4}), {2, 3, 4});
    ExpectNear(Apply(parser.GetTranslationMatrix(0), {0, 0, 0}), {0, 0, 0});
    CEnvelopeParser nine;
    // With nine channels the scale is read. Channel 6 gives 2 for x, while 7 and 8 have no keys
    // and read 0, so (1, 1, 1) becomes (2, 0, 0).
    nine.SetChannelCount(9);
    nine.ParseEnvelope(6, Block("{ Envelope\r\n  Key 2 0 0 0 0 0 0 0 0\r\n}\r\n"));
    nine.ParseEnvelope(0, Block("{ Envelope\r\n  Key 7 0 0 0 0 0 0 0 0\r\n}\r\n"));
    ExpectNear(Apply(nine.GetScaleMatrix(0), {1, 1, 1}), {2, 0, 0});
    ExpectNear(Apply(nine.GetTranslationMatrix(0), {0, 0, 0}), {7, 0, 0});
}

}  // namespace
