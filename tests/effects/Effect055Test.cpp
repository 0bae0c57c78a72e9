// Effect 055: the charge-up and beam.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "../../tools/DemoEffectPictures.h"
#include "EffectFixture.h"
#include "EffectRestore.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect055.h"

using namespace QelSDK;
using qeltest::RecordedDraw;

namespace {

class Effect055 : public qeltest::EffectFixture {
protected:
    // The effect's pictures, the shared blue glow and the demo's beam
    // sprite beside its frames.
    void WriteDemoData() {
        ASSERT_EQ(demo::SaveEffectPictures("adv/effect/055/"), 0);
        ASSERT_EQ(demo::SaveEffectPictures("adv/effect/汎用青"), 0);
        ASSERT_EQ(demo::SaveEffectPictures("adv/sprite/beam01"), 0);
        std::ifstream in(std::string(QEL_SOURCE_DIR) + "/demo/adv/sprite/beam01.txt");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty());
        dir.WriteFile("adv/sprite/beam01.txt", text.str());
    }
    static bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }
    // Parts01 (512 x 512) against BG01 (512 x 384), by the texture height.
    static bool OnParts(const RecordedDraw& d) {
        return d.texture && d.texture->GetWidth() == 512 && d.texture->GetHeight() == 512;
    }
};

// When each timed piece shows: the large flash cell only on 213 and 214,
// as the beam starts; the beam from 214 on; the halos, the burst and the
// white flash over their own windows.
struct Window {
    const char* piece;
    std::function<bool(const RecordedDraw&)> is;
    int first, last;
};

TEST_F(Effect055, TimedPiecesShowInTheirWindows) {
    WriteDemoData();
    const Window windows[] = {
        {"large flash cell",
         [](const RecordedDraw& d) { return OnParts(d) && Near(d.world(0, 0), 13.63f); }, 213, 214},
        {"beam", [](const RecordedDraw& d) { return WidthOf(d) == 256 && Near(d.world(0, 0), 0); },
         214, 400},
        {"burst",
         [](const RecordedDraw& d) {
             return OnParts(d) && d.world(0, 0) > 14.3f && d.world(0, 0) < 43.7f;
         },
         221, 278},
        {"halo 1",
         [](const RecordedDraw& d) {
             return OnParts(d) && Near(d.world(3, 0), 320.4f) && Near(d.world(3, 1), 225.5f);
         },
         235, 354},
        {"halo 2",
         [](const RecordedDraw& d) {
             return OnParts(d) && Near(d.world(3, 0), 320.4f) && Near(d.world(3, 1), 211.5f);
         },
         1, 314},
        {"white flash", [](const RecordedDraw& d) { return d.kind == "DrawRect2D"; }, 209, 253},
    };
    CLayerDrawEffect055 e;
    e.Init();
    for (int c = 1; c <= 400; ++c) {
        const auto draws = Frame(e);
        ASSERT_EQ(e.Frame(), c);
        for (const Window& w : windows) {
            int seen = 0;
            for (const auto& d : draws) seen += w.is(d) ? 1 : 0;
            EXPECT_EQ(seen, c >= w.first && c <= w.last ? 1 : 0) << w.piece << " frame " << c;
        }
        EXPECT_EQ(device.GetBlendMode(), 0) << c;
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// The beam is turned a quarter clockwise and scaled by its width and
// length tracks times the global size and 1.1; at rest g is 1.57.
TEST_F(Effect055, BeamScaleFollowsTheGlobalSize) {
    WriteDemoData();
    CLayerDrawEffect055 e;
    e.Init();
    std::vector<RecordedDraw> draws;
    for (int c = 1; c <= 240; ++c) draws = Frame(e);
    EXPECT_NEAR(e.GlobalSize(), 1.57f, 1e-5);
    int beams = 0;
    for (const auto& d : draws) {
        if (WidthOf(d) != 256 || !Near(d.world(0, 0), 0)) continue;
        ++beams;
        EXPECT_NEAR(d.world(0, 1), -1.574f * 1.57f * 1.1f, 1e-3);
        EXPECT_NEAR(d.world(1, 0), 4.42f * 1.57f * 1.1f, 1e-3);
        EXPECT_EQ(AlphaOf(d), 255);
    }
    EXPECT_EQ(beams, 1);
}

// Before the beam nine pieces; as it starts the beam, the large flash
// cell and the white flash join; later the burst stands for the flash cell.
TEST_F(Effect055, Restore) {
    WriteDemoData();
    const struct {
        int updates;
        std::size_t draws;
    } rows[] = {{100, 9}, {214, 12}, {230, 12}};
    for (const auto& r : rows)
        EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 55, {}, r.updates), r.draws)
            << r.updates;
}

}  // namespace
