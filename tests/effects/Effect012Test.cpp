// Effects 012 and 013: the effects with their own view.
#include <gtest/gtest.h>

#include <cstring>

#include "EffectFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/CLayerDrawEffect.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect012.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect013.h"

using namespace QelSDK;

namespace {

class OwnViewEffects : public qeltest::EffectFixture {
protected:
    bool HostDraw(int n, int argument) {
        CDataTag args;
        args.AddInt(argument);
        CLayerDrawEffect host;
        host.CreateLayerEffect(n, args);
        host.Update();
        return host.Draw(ERASEFADE(), LAYERDRAWSTATE(), device, 0);
    }
    D3DXMATRIX View() const { return driver->GetViewMatrix(); }
};

using Effect012 = OwnViewEffects;
using Effect013 = OwnViewEffects;

// The host answers true after 012 (any argument) and 013 (any view), so
// the layer loop puts the adventure camera back.
TEST_F(OwnViewEffects, HostAnswersTrue) {
    for (int argument : {0, 1, 2}) EXPECT_TRUE(HostDraw(12, argument)) << argument;
    for (int view : {0, 3, 4, -1}) EXPECT_TRUE(HostDraw(13, view)) << view;
}

TEST_F(Effect012, ModeTwoKeepsTheCurrentView) {
    const D3DXMATRIX before = View();
    CLayerDrawEffect012 e;
    e.Init(2);
    Frame(e);
    const D3DXMATRIX after = View();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    CLayerDrawEffect012 mirrored;
    mirrored.Init(1);
    Frame(mirrored);
    // Seen from behind: the view turns x around.
    EXPECT_LT(View()(0, 0), 0.0f);
}

TEST_F(Effect012, CellsFollowTheirTables) {
    WritePicture("adv/effect/012/Parts01.png", 512, 512);
    CLayerDrawEffect012 e;
    e.Init(0);
    std::vector<std::size_t> counts;
    for (int i = 0; i < 40; ++i) counts.push_back(Frame(e).size());
    EXPECT_EQ(counts[0], 0u);  // f = 0: every table starts at 0
    EXPECT_EQ(counts[2], 1u);  // f = 2: the path cell (table 5 starts at 0)
    EXPECT_EQ(counts.back(), 0u);  // all tables run out
}

// A view outside 0-3 is reported once, when made, and then draws nothing.
TEST_F(Effect013, ViewOutsideTheTableDrawsNothing) {
    WritePicture("adv/effect/013/Parts01.png", 512, 512);
    for (int view : {4, -1}) {
        const int before = boxes.Count();
        CLayerDrawEffect013 e;
        e.Init(view);
        EXPECT_EQ(boxes.Count(), before + 1);
        EXPECT_NE(boxes.LastText().find(SJIS("範囲外のパラメータ")), std::string::npos);
        for (int i = 0; i < 10; ++i) EXPECT_TRUE(Frame(e).empty());
    }
}

// The swing bar shows after the first four updates only; the flash rises to
// 204 at once and fades out over four frames.
TEST_F(Effect013, SwingBarAndFlash) {
    WritePicture("adv/effect/013/Parts01.png", 512, 512);
    CLayerDrawEffect013 e;
    e.Init(2);
    std::vector<int> swing, flash;
    for (int update = 1; update <= 12; ++update) {
        for (const auto& d : Frame(e)) {
            if (d.kind == "DrawRect2D") flash.push_back(d.Vertex<VERTEX_XYZRHW_DIFFUSE>(0).color >> 24);
            if (d.kind == "DrawPrimitiveUP" && d.world(3, 0) == 259.5f && d.world(3, 1) == 580.5f)
                swing.push_back(update);
        }
    }
    EXPECT_EQ(swing, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(flash, (std::vector<int>{204, 153, 102, 51}));  // up at once, out over 4
    EXPECT_EQ(boxes.Count(), 0);
}

}  // namespace
