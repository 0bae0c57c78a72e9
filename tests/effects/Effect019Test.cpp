// Effects 019 and 020: panel cells on key lists and white flashes.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect019.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect020.h"

using namespace QelSDK;
using qeltest::ReadPlaced;

namespace {

using Effect019 = qeltest::EffectFixture;
using Effect020 = qeltest::EffectFixture;

// The flashes' alphas (screen rectangles) of each frame.
std::vector<int> FlashAlphas(const std::vector<qeltest::RecordedDraw>& draws) {
    std::vector<int> out;
    for (const auto& d : draws)
        if (d.kind == "DrawRect2D") out.push_back(ReadPlaced(d).alpha);
    return out;
}

// T7 starts at 255, clears over 10 frames, returns over 8 after 42 and
// stays; nothing else is left by then.
TEST_F(Effect019, EndsWhite) {
    WritePicture("adv/effect/019/parts01.png", 512, 256);
    CLayerDrawEffect019 e;
    e.Init();
    EXPECT_EQ(e.GetTrack(7).GetValue(), 255);  // T7's first key takes no frames
    const auto first = FlashAlphas(Frame(e));  // and the fade begins
    ASSERT_EQ(first.size(), 1u);
    EXPECT_GT(first[0], 200);
    for (int f = 2; f <= 10; ++f) Frame(e);
    EXPECT_EQ(e.GetTrack(7).GetValue(), 0);
    for (int f = 11; f <= 42; ++f) Frame(e);
    EXPECT_EQ(e.GetTrack(7).GetValue(), 0);
    std::vector<qeltest::RecordedDraw> last;
    for (int f = 43; f <= 120; ++f) last = Frame(e);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(FlashAlphas(last), (std::vector<int>{255}));
    EXPECT_EQ(device.GetBlendMode(), 0);
}

// T2's cell is the turned one, drawn while T2 is up (frames 29-37).
TEST_F(Effect019, TurnedCellShowsWithItsTrack) {
    WritePicture("adv/effect/019/parts01.png", 512, 256);
    CLayerDrawEffect019 e;
    e.Init();
    for (int f = 1; f < 32; ++f) Frame(e);
    bool turned = false;
    for (const auto& p : ReadPlaced(Frame(e)))
        if (p.textured && p.left == 340 && p.top == 0 && p.sx != 4.01f) turned = true;
    EXPECT_TRUE(turned);
}

TEST_F(Effect019, Restore) {
    WritePicture("adv/effect/019/parts01.png", 512, 256);
    EXPECT_GT(qeltest::ExpectRestoredFrame(*driver, device, 19, {}, 30), 1u);
}

// The two places that move in the mirrored mode; the rest stay put.
TEST_F(Effect020, MirroredModePlacesCellsOpposite) {
    WritePicture("adv/effect/020/parts01.png", 512, 512);
    struct Case {
        int mode;
        int frame;  // T2 up at 7, T6 at 17
        int left, top;
        float x, y;
    } cases[] = {
        {0, 7, 170, 340, 24, 0},
        {1, 7, 170, 340, 616, 0},
        {0, 17, 0, 170, 580, 477},
        {1, 17, 0, 170, 60, 477},
    };
    for (const Case& c : cases) {
        CLayerDrawEffect020 e;
        e.Init(c.mode);
        std::vector<qeltest::RecordedDraw> draws;
        for (int f = 1; f <= c.frame; ++f) draws = Frame(e);
        bool found = false;
        for (const auto& p : ReadPlaced(draws))
            if (p.textured && p.left == c.left && p.top == c.top && p.x == c.x && p.y == c.y)
                found = true;
        EXPECT_TRUE(found) << c.mode << " " << c.frame;
    }
}

// Any other mode keeps only the flash: 204 at frames 7, gone after 13.
TEST_F(Effect020, OtherModesShowOnlyTheFlash) {
    WritePicture("adv/effect/020/parts01.png", 512, 512);
    CLayerDrawEffect020 e;
    e.Init(2);
    for (int f = 1; f <= 30; ++f) {
        const auto draws = Frame(e);
        for (const auto& d : draws) EXPECT_EQ(d.kind, "DrawRect2D") << f;
        if (f == 7) {
            EXPECT_EQ(FlashAlphas(draws), (std::vector<int>{204}));
        }
        if (f > 13) {
            EXPECT_TRUE(draws.empty()) << f;
        }
    }
    EXPECT_EQ(device.GetBlendMode(), 0);
}

TEST_F(Effect020, Restore) {
    WritePicture("adv/effect/020/parts01.png", 512, 512);
    for (int mode : {0, 1}) EXPECT_GT(qeltest::ExpectRestoredFrame(*driver, device, 20, {mode}, 7), 1u);
}

}  // namespace
