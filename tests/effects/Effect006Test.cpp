// Effect 006: the stream of lines.
#include <gtest/gtest.h>

#include <climits>

#include "EffectFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/CLayerDrawEffect.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect006.h"

using namespace QelSDK;

namespace {

class Effect006 : public qeltest::EffectFixture {
protected:
    // A box of one point unless told otherwise.
    void Make(CLayerDrawEffect006& e, int rate, int spread = 0, Effect006Box box = {5, 6, 5, 6, 7, 7},
              int lengthMin = 10, int lengthMax = 20) {
        e.Init(box, 1, 0, 0, 2.0f, lengthMin, lengthMax, rate, spread);
    }
};

// Rate -3: one line on the counters 0, 3, 6, ... (Init ran counters 0-9).
TEST_F(Effect006, NegativeRateSpawnsEveryThirdFrame) {
    CLayerDrawEffect006 e;
    Make(e, -3);
    EXPECT_EQ(e.LineCount(), 4u);  // counters 0, 3, 6, 9
    const std::size_t expected[6] = {4, 4, 5, 5, 5, 6};  // counters 10-15
    for (int i = 0; i < 6; ++i) {
        e.Update();
        EXPECT_EQ(e.LineCount(), expected[i]) << "counter " << 10 + i;
    }
}

// A line is drawn last after its 61st update and removed in its 62nd.
TEST_F(Effect006, LineLivesSixtyTwoUpdates) {
    CLayerDrawEffect006 e;
    Make(e, -1000);  // one line, on counter 0
    ASSERT_EQ(e.LineCount(), 1u);
    int updates = 9;  // spawned in Init's first update, moved by the nine after it
    while (updates < 61) e.Update(), ++updates;
    driver->draws.clear();
    e.Draw(device);
    ASSERT_EQ(driver->draws.size(), 1u);
    const auto& d = driver->draws[0];
    EXPECT_EQ(d.type, PRIMITIVETYPE_LINELIST);
    EXPECT_EQ(d.primitiveCount, 1);
    EXPECT_EQ(d.stride, 16);
    EXPECT_EQ(d.Vertex<VERTEX_XYZ_DIFFUSE>(0).color >> 24, 51u);
    EXPECT_EQ(d.Vertex<VERTEX_XYZ_DIFFUSE>(1).color >> 24, 102u);
    e.Update();
    EXPECT_EQ(e.LineCount(), 0u);
    driver->draws.clear();
    e.Draw(device);
    EXPECT_TRUE(driver->draws.empty());
}

TEST_F(Effect006, PointBoxSpawnsAtThatPoint) {
    CLayerDrawEffect006 e;
    Make(e, 2);
    driver->draws.clear();
    e.Draw(device);
    ASSERT_EQ(driver->draws.size(), 1u);
    // The newest line (last in the list) was spawned in Init's last update and not moved.
    const auto& d = driver->draws[0];
    const auto& tail = d.Vertex<VERTEX_XYZ_DIFFUSE>(d.VertexCount() - 2);
    EXPECT_EQ(tail.x, 5.0f);
    EXPECT_EQ(tail.y, 6.0f);
    EXPECT_EQ(tail.z, 7.0f);
}

struct ReversedRow {
    Effect006Box box;
    int spread, lengthMin, lengthMax;
    int reports;
};

class Effect006Reversed : public Effect006, public ::testing::WithParamInterface<ReversedRow> {};

// Reversed ranges are reported once, when the effect is made, never per spawn.
TEST_P(Effect006Reversed, ReportedOnceWhenMade) {
    const ReversedRow r = GetParam();
    CLayerDrawEffect006 e;
    Make(e, 3, r.spread, r.box, r.lengthMin, r.lengthMax);
    EXPECT_EQ(boxes.Count(), r.reports);
    for (int i = 0; i < 20; ++i) e.Update();
    EXPECT_EQ(boxes.Count(), r.reports);
    EXPECT_GT(e.LineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Effect006, Effect006Reversed,
                         ::testing::Values(ReversedRow{{0, 0, 10, 10, 0, 1}, 5, 1, 9, 0},
                                           ReversedRow{{10, 0, 0, 10, 0, 1}, 5, 1, 9, 1},
                                           ReversedRow{{10, 10, 0, 0, 1, 0}, 5, 1, 9, 3},
                                           ReversedRow{{0, 0, 10, 10, 0, 1}, -5, 1, 9, 1},
                                           ReversedRow{{0, 0, 10, 10, 0, 1}, 5, 9, 1, 1}));

TEST_F(Effect006, LiveLinesAreCappedAndLoggedOnce) {
    qeltest::LogCapture log;
    CLayerDrawEffect006 e;
    Make(e, 5000);
    EXPECT_EQ(e.LineCount(), 20000u);
    e.Update();
    EXPECT_LE(e.LineCount(), 20000u);
    EXPECT_EQ(log.Count(SJIS("線が多すぎます")), 1);
}

TEST_F(Effect006, ExtremeRateAndSpreadDoNotOverflow) {
    CLayerDrawEffect006 e;
    e.Init({0, 0, 1, 1, 0, 1}, INT_MAX, INT_MIN, 0, 1.0f, 1, 2, INT_MIN, INT_MAX);
    EXPECT_EQ(e.LineCount(), 1u);  // counter 0 only
    EXPECT_EQ(boxes.Count(), 0);
}

// In the host: drawn in the scene pass, never in the snapshot pass, and
// answering false both times.
TEST_F(Effect006, HostSkipsTheSnapshotPass) {
    CDataTag args;
    for (int v : {0, 0, 10, 10, 0, 1, 1, 0, 0, 2, 5, 9, 1, 0}) args.AddInt(v);
    CLayerDrawEffect host;
    host.CreateLayerEffect(6, args);
    ASSERT_NE(host.GetEffect(), nullptr);
    host.Update();
    driver->draws.clear();
    EXPECT_FALSE(host.Draw(ERASEFADE(), LAYERDRAWSTATE(), device, 0));
    EXPECT_EQ(driver->draws.size(), 1u);
    driver->draws.clear();
    EXPECT_FALSE(host.Draw(ERASEFADE(), LAYERDRAWSTATE(), device, 1));
    EXPECT_TRUE(driver->draws.empty());
}

TEST_F(Effect006, FewerThanFourteenArgumentsReportSixteen) {
    CDataTag args;
    for (int i = 0; i < 13; ++i) args.AddInt(1);
    CLayerDrawEffect host;
    host.CreateLayerEffect(6, args);
    EXPECT_EQ(host.GetEffect(), nullptr);
    EXPECT_NE(boxes.LastText().find(SJIS("引数が足りません 16個必要です EffectNo=6")),
              std::string::npos);
}

}  // namespace
