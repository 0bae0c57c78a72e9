// The effect host: factory calls, draw passes, resume data.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/CLayerDrawEffect.h"
#include "scene/adv/CScriptLayer.h"

using namespace QelSDK;

namespace {

class LayerDrawEffect : public qeltest::EffectFixture {
protected:
    static CDataTag Args(std::initializer_list<int> values) {
        CDataTag tag;
        for (int v : values) tag.AddInt(v);
        return tag;
    }
    static std::vector<int> Ints(const CDataTag& tag) {
        std::vector<int> out;
        for (unsigned i = 0; i < tag.GetValueCount(); ++i) out.push_back(tag.GetInt(i, -99));
        return out;
    }
    bool DrawPass(CLayerDrawEffect& host, int pass) {
        return host.Draw(ERASEFADE(), LAYERDRAWSTATE(), device, pass);
    }
};

// A failed make keeps number and arguments, writes them, and a restore
// repeats the report.
TEST_F(LayerDrawEffect, FailedMakeKeepsNumberAndArguments) {
    CLayerDrawEffect host;
    EXPECT_EQ(host.CreateLayerEffect(36, Args({4, 5})), 0);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(host.GetEffect(), nullptr);
    EXPECT_FALSE(DrawPass(host, 0));
    CDataTag saved;
    EXPECT_EQ(host.WriteParams(saved), 0);
    EXPECT_EQ(Ints(saved), (std::vector<int>{36, 4, 5}));
    CLayerDrawEffect restored;
    EXPECT_EQ(restored.ReadParams(saved, 0), 0);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_NE(boxes.LastText().find("36"), std::string::npos);
}

TEST_F(LayerDrawEffect, ReadParamsStartsAtItsIndex) {
    WriteMistPictures();
    CDataTag tag;
    for (int i = 0; i < 50; ++i) tag.AddInt(-7);
    tag.AddInt(3);
    tag.AddInt(4);
    CLayerDrawEffect host;
    host.ReadParams(tag, 50);
    EXPECT_EQ(host.GetEffectNo(), 3);
    EXPECT_NE(host.GetEffect(), nullptr);
    CDataTag out;
    host.WriteParams(out);
    EXPECT_EQ(Ints(out), (std::vector<int>{3, 4}));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(LayerDrawEffect, SecondCallReplacesTheEffect) {
    WriteMistPictures();
    CLayerDrawEffect host;
    host.CreateLayerEffect(1, Args({}));
    CLayerDrawEffectBase* first = host.GetEffect();
    ASSERT_NE(first, nullptr);
    host.CreateLayerEffect(2, Args({}));
    EXPECT_NE(host.GetEffect(), nullptr);
    EXPECT_EQ(host.GetEffectNo(), 2);
    host.CreateLayerEffect(77, Args({}));
    EXPECT_EQ(host.GetEffect(), nullptr);
}

// Built effects draw in both passes and answer false (they keep the camera).
TEST_F(LayerDrawEffect, BuiltEffectsDrawInBothPasses) {
    WriteMistPictures();
    for (int n : {1, 2, 3}) {
        CLayerDrawEffect host;
        host.CreateLayerEffect(n, Args({}));
        host.Update();
        driver->draws.clear();
        EXPECT_FALSE(DrawPass(host, 0)) << n;
        EXPECT_FALSE(driver->draws.empty()) << n;
        driver->draws.clear();
        EXPECT_FALSE(DrawPass(host, 1)) << n;
        EXPECT_FALSE(driver->draws.empty()) << n;
    }
}

// The arguments are written as they were given, also those the effect
// does not read.
TEST_F(LayerDrawEffect, WritesEveryArgumentKept) {
    CLayerDrawEffect host;
    host.CreateLayerEffect(11, Args({1, 2, 3}));
    ASSERT_NE(host.GetEffect(), nullptr);
    CDataTag out;
    EXPECT_EQ(host.WriteParams(out), 0);
    EXPECT_EQ(Ints(out), (std::vector<int>{11, 1, 2, 3}));
}

// 015 draws its pieces in the scene pass and nothing in the snapshot pass,
// answering false both times.
TEST_F(LayerDrawEffect, SnapshotPassSkipsEffect015) {
    WritePicture("adv/effect/015/Parts01.png", 256, 256);
    CLayerDrawEffect host;
    host.CreateLayerEffect(
        15, Args({1, 0, 480, 640, 400, 0, 1, 270, 271, 0, 0, 1000, 1001, 1, 1000, 3, 8}));
    ASSERT_NE(host.GetEffect(), nullptr);
    host.Update();
    driver->draws.clear();
    EXPECT_FALSE(DrawPass(host, 0));
    EXPECT_EQ(driver->draws.size(), 31u);
    driver->draws.clear();
    EXPECT_FALSE(DrawPass(host, 1));
    EXPECT_TRUE(driver->draws.empty());
}

// The script layer holds the host as kind 5; a restore replays the saved
// updates, so with the same seed it draws the frame the first layer draws.
TEST_F(LayerDrawEffect, RestoredLayerReplaysItsUpdates) {
    WriteMistPictures();
    CDataTag args = Args({1});
    RandSeed(7);
    CScriptLayer layer;
    ASSERT_EQ(layer.CreateEffect(1, &args), 0);
    EXPECT_EQ(layer.GetKind(), 5);
    for (int i = 0; i < 13; ++i) layer.Update();
    CDataTag saved;
    saved.AddInt(3);  // the layer number leads, as in resume data
    layer.Save(saved);
    RandSeed(7);
    CScriptLayer restored;
    restored.Restore(saved);
    ASSERT_EQ(restored.GetKind(), 5);
    layer.Update();
    restored.Update();
    driver->draws.clear();
    layer.Draw(device, 0);
    auto first = driver->draws;
    driver->draws.clear();
    restored.Draw(device, 0);
    ASSERT_EQ(driver->draws.size(), first.size());
    ASSERT_GT(first.size(), 100u);  // tail, ring, 100 mist streaks, flash
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(driver->draws[i].vertices, first[i].vertices) << i;
    EXPECT_EQ(boxes.Count(), 0);
}

}  // namespace
