// Effect 052: the three strikes, their modes and timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect052.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;
using qeltest::EffectArgs;
using qeltest::ReadPlaced;
using qeltest::RecordedDraw;

namespace {

class Effect052 : public qeltest::EffectFixture {
protected:
    void Pictures() {
        WritePicture("adv/effect/052/Parts01.png", 256, 32);
        WritePicture("adv/effect/黄火花.png", 16, 16);
        WritePicture("adv/effect/汎用黄グラデ.png", 256, 256);
    }
    // Strike C's flying bar: the only quad of the bar's middle rows.
    static bool HasFlyingBarC(const std::vector<RecordedDraw>& draws) {
        for (const auto& p : ReadPlaced(draws))
            if (p.textured && p.top == 5 && p.bottom == 27) return true;
        return false;
    }
    static bool Same(const std::vector<RecordedDraw>& a, const std::vector<RecordedDraw>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].kind != b[i].kind || a[i].vertices != b[i].vertices ||
                std::memcmp(&a[i].world, &b[i].world, sizeof a[i].world) != 0)
                return false;
        return true;
    }
};

// Each mode's strikes join at their frames and stop at the mode's last
// update; modes 0-2 then draw nothing, 3 and 4 keep their last picture.
TEST_F(Effect052, ModesJoinStopAndFreeze) {
    Pictures();
    const struct {
        int mode;
        int starts[3];  // -1: the strike is not in the mode
        int stop;
        bool hides;
    } modes[] = {
        {0, {0, -1, -1}, 60, true},   {1, {-1, 0, -1}, 60, true}, {2, {-1, -1, 0}, 60, true},
        {3, {0, 20, 40}, 100, false}, {4, {0, 5, 10}, 60, false},
    };
    for (const auto& m : modes) {
        CLayerDrawEffect052 e;
        e.Init(m.mode);
        std::vector<RecordedDraw> atStop;
        for (int u = 1; u <= 130; ++u) {
            const auto draws = Frame(e);
            const int c = std::min(u, m.stop);
            ASSERT_EQ(e.GetFrame(), c) << m.mode << " " << u;
            for (int i = 0; i < 3; ++i) {
                const int expected = m.starts[i] < 0 ? 0 : std::max(0, c - m.starts[i]);
                EXPECT_EQ(e.GetStrike(i).GetFrame(), expected) << m.mode << " " << u << " " << i;
            }
            if (u < m.stop) {
                EXPECT_FALSE(draws.empty()) << m.mode << " " << u;
            } else if (m.hides) {
                EXPECT_TRUE(draws.empty()) << m.mode << " " << u;
            } else if (u == m.stop) {
                atStop = draws;
            } else {
                EXPECT_TRUE(Same(draws, atStop)) << m.mode << " " << u;
            }
            EXPECT_EQ(device.GetBlendMode(), 0) << m.mode << " " << u;
        }
        if (m.mode == 3) {
            EXPECT_TRUE(HasFlyingBarC(atStop));  // strike C is still drawn
        }
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// A mode outside 0-4 updates and draws nothing, though all three strikes
// are made (their sparks drawn from the same random numbers).
TEST_F(Effect052, ModeOutsideTheTableRunsNothing) {
    Pictures();
    for (int mode : {-1, 5, 1000}) {
        CLayerDrawEffect052 e;
        e.Init(mode);
        for (int u = 1; u <= 70; ++u) EXPECT_TRUE(Frame(e).empty()) << mode << " " << u;
        EXPECT_EQ(e.GetFrame(), 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(e.GetStrike(i).GetFrame(), 0) << mode << " " << i;
    }
}

// The white flash of each strike: from its landing (A and B on counter 8,
// C on 7) for six frames, fading from 255; never before.
TEST_F(Effect052, FlashFollowsTheLanding) {
    Pictures();
    const struct {
        int mode;
        int first;
    } strikes[] = {{0, 8}, {1, 8}, {2, 7}};
    for (const auto& s : strikes) {
        CLayerDrawEffect052 e;
        e.Init(s.mode);
        int previous = 256;
        for (int u = 1; u <= 30; ++u) {
            const auto flashes = OfKind(Frame(e), "DrawRect2D");
            if (u < s.first || u >= s.first + 6) {
                EXPECT_TRUE(flashes.empty()) << s.mode << " " << u;
                continue;
            }
            ASSERT_EQ(flashes.size(), 1u) << s.mode << " " << u;
            const int alpha = ReadPlaced(flashes[0]).alpha;
            EXPECT_EQ(alpha, u == s.first ? 255 : (255 * (s.first + 6 - u)) / 6)
                << s.mode << " " << u;
            EXPECT_LT(alpha, previous);
            previous = alpha;
        }
    }
}

// Strike C's flying bar is set up under its own world transform: moved
// to (199.5, 270.5), its points finite, and it joins on counter 8.
TEST_F(Effect052, StrikeCFlyingBar) {
    Pictures();
    CLayerDrawEffect052 e;
    e.Init(2);
    for (int u = 1; u <= 20; ++u) {
        const auto draws = Frame(e);
        EXPECT_EQ(HasFlyingBarC(draws), u >= 8) << u;
        for (const auto& d : draws) {
            for (int r = 0; r < 4; ++r)
                for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(d.world(r, k))) << u;
            const auto p = ReadPlaced(d);
            if (p.textured && p.top == 5) {
                EXPECT_FLOAT_EQ(d.world(3, 0), 199.5f);
                EXPECT_FLOAT_EQ(d.world(3, 1), 270.5f);
            }
        }
    }
}

// From an empty folder only the flashes are drawn: no picture, no sparks.
TEST_F(Effect052, MissingPicturesDrawOnlyTheFlash) {
    CLayerDrawEffect052 e;
    e.Init(3);
    for (int u = 1; u <= 110; ++u)
        for (const auto& d : Frame(e)) EXPECT_EQ(d.kind, "DrawRect2D") << u;
    EXPECT_EQ(boxes.Count(), 0);
}

// Without a mode the factory reports 3 arguments needed; with one it makes
// the effect.
TEST_F(Effect052, FactoryRow) {
    EXPECT_EQ(LayerEffect::MakeEffect(52, EffectArgs({})), nullptr);
    ASSERT_EQ(boxes.Count(), 1);
    char text[96];
    std::snprintf(text, sizeof text, SJIS("引数が足りません %d個必要です EffectNo=%d"), 3, 52);
    EXPECT_NE(boxes.LastText().find(text), std::string::npos) << boxes.LastText();
    auto e = LayerEffect::MakeEffect(52, EffectArgs({3}));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(static_cast<CLayerDrawEffect052&>(*e).GetMode(), 3);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(Effect052, Restore) {
    Pictures();
    for (int mode = 0; mode < 5; ++mode)
        for (int updates : {12, 45, 110})
            qeltest::ExpectRestoredFrame(*driver, device, 52, {mode}, updates);
}

}  // namespace
