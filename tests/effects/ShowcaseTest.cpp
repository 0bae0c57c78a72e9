// Every row of the demo's effect showcase, over the demo's own pictures
// and sprite files: made without a report, the same frames for one seed,
// and a layer saved and restored with that seed replays to the first
// layer's frame. From an empty folder nothing is drawn from a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "../../tools/DemoEffectPictures.h"
#include "../../tools/DemoEffectShowcase.h"
#include "EffectFixture.h"
#include "scene/adv/CLayerDrawEffect.h"
#include "scene/adv/CScriptLayer.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;

namespace {

const std::vector<demo::ShowcaseRow>& Rows() {
    static const std::vector<demo::ShowcaseRow> rows =
        demo::ReadShowcase(std::string(QEL_SOURCE_DIR) + "/demo/tables/effectshow.txt");
    return rows;
}

CDataTag Arguments(const demo::ShowcaseRow& row) {
    CDataTag tag;
    for (int a : row.arguments) tag.AddInt(a);
    return tag;
}

// A frame's draws as bytes that two equal frames share (texture objects
// differ between hosts; their sizes do not). Screen-space draws ignore the
// world transform, which the layer leaves as it likes.
struct Drawn {
    std::string kind;
    std::vector<std::uint8_t> vertices;
    D3DXMATRIX world;
    int width;
    bool screen;
    bool operator==(const Drawn& o) const {
        return kind == o.kind && vertices == o.vertices && width == o.width &&
               (screen || std::memcmp(&world, &o.world, sizeof world) == 0);
    }
};

class Showcase : public qeltest::EffectFixture, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The row's own pictures and the shared ones (the large pictures of
    // the other effects would only cost time).
    void WriteDemoData() {
        char own[32];
        std::snprintf(own, sizeof own, "adv/effect/%03d/", Row().effect);
        // 062 draws 034's streak picture.
        const char* borrowed = Row().effect == 62 ? "adv/effect/034/" : own;
        for (const demo::EffectPicture& picture : demo::EffectPictures()) {
            const std::string& path = picture.path;
            const bool numbered = path.size() > 15 && path.compare(0, 11, "adv/effect/") == 0 &&
                                  std::isdigit(static_cast<unsigned char>(path[11])) &&
                                  std::isdigit(static_cast<unsigned char>(path[12])) &&
                                  std::isdigit(static_cast<unsigned char>(path[13])) &&
                                  path[14] == '/';
            if (numbered && path.compare(0, std::strlen(own), own) != 0 &&
                path.compare(0, std::strlen(borrowed), borrowed) != 0)
                continue;
            ASSERT_EQ(demo::SaveEffectPicture(picture), 0) << path;
        }
        CopyDemoAdvFiles();
    }
    template <class Host>
    std::vector<Drawn> Draw(Host& host) {
        driver->draws.clear();
        device.SetCamera(camera);
        device.SetBlendMode(0);
        DrawHost(host);
        std::vector<Drawn> out;
        for (const auto& d : driver->draws)
            out.push_back({d.kind, d.vertices, d.world, WidthOf(d),
                           d.fvf == FVF_XYZRHW_DIFFUSE || d.fvf == FVF_XYZRHW_DIFFUSE_TEX1});
        return out;
    }
    void DrawHost(CLayerDrawEffect& host) { host.Draw(ERASEFADE(), LAYERDRAWSTATE(), device, 0); }
    void DrawHost(CScriptLayer& layer) { layer.Draw(device, 0); }
    const demo::ShowcaseRow& Row() const { return Rows()[GetParam()]; }
};

TEST(ShowcaseTable, HoldsARowPerEffectAndVariant) {
    std::map<int, int> variants;
    for (const auto& row : Rows()) {
        EXPECT_GT(row.frames, 0);
        EXPECT_FALSE(row.caption.empty());
        EXPECT_NE(LayerEffect::FindEffectRow(row.effect), nullptr) << row.caption;
        EXPECT_NE(row.effect, 50) << "the effect statement shows an animation layer for 50";
        ++variants[row.effect];
    }
    const std::map<int, int> expected = {
        {1, 2},  {2, 1},  {3, 6},   {4, 1},   {5, 1},  {6, 2},  {7, 5},  {8, 1},  {9, 1},  {10, 1},
        {11, 2}, {12, 3}, {13, 4},  {14, 4},  {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 2},
        {21, 1}, {22, 8}, {23, 1},  {24, 1},  {25, 1}, {26, 6}, {27, 1}, {28, 1}, {29, 2}, {30, 1},
        {31, 1}, {32, 1}, {33, 1},  {34, 3},  {35, 4}, {37, 2}, {38, 2}, {39, 1}, {40, 1}, {41, 1},
        {42, 1}, {43, 2}, {44, 10}, {45, 12}, {46, 1}, {47, 1}, {48, 2}, {49, 1}, {51, 1}, {52, 5},
        {53, 1}, {54, 1}, {55, 1},  {56, 1},  {57, 1}, {58, 1}, {59, 5}, {60, 3}, {61, 7}, {62, 1},
        {63, 1}, {64, 2}, {65, 2},  {66, 2},  {67, 2}, {68, 1}, {69, 1}, {70, 1}, {71, 7}, {72, 1},
        {73, 2}, {74, 2}, {75, 1},  {76, 2}};
    EXPECT_EQ(variants, expected);
}

TEST_P(Showcase, SameSeedSameFramesAndRestoreReplays) {
    WriteDemoData();
    const demo::ShowcaseRow& row = Row();
    const CDataTag args = Arguments(row);
    const int half = row.frames / 2;

    RandSeed(11);
    CScriptLayer layer;
    ASSERT_EQ(layer.CreateEffect(row.effect, &args), 0);
    EXPECT_EQ(boxes.Count(), 0) << row.caption;
    std::vector<std::vector<Drawn>> frames;
    std::size_t drawn = 0;
    for (int f = 0; f < half; ++f) {
        layer.Update();
        frames.push_back(Draw(layer));
        drawn += frames.back().size();
    }
    EXPECT_GT(drawn, 0u) << row.caption;
    CDataTag saved;
    saved.AddInt(demo::kShowcaseLayer);  // the layer number leads, as in resume data
    layer.Save(saved);

    // The same seed gives the same frames.
    RandSeed(11);
    CLayerDrawEffect again;
    again.CreateLayerEffect(row.effect, args);
    for (int f = 0; f < half; ++f) {
        again.Update();
        ASSERT_TRUE(Draw(again) == frames[f]) << row.caption << " frame " << f;
    }

    // Restored with the seed, the layer replays its updates and draws the
    // first layer's next frame.
    RandSeed(11);
    CScriptLayer restored;
    restored.Restore(saved);
    ASSERT_EQ(restored.GetKind(), 5);
    if (row.effect == 21 || row.effect == 28) {
        // One wipe value (021) or track set (028) for the whole process:
        // the restored layer's replay leaves it where the first layer drew
        // its last frame, and stepping both would step it twice.
        EXPECT_TRUE(Draw(restored) == frames.back()) << row.caption;
    } else {
        RandSeed(99);  // both go on with the same numbers
        layer.Update();
        const std::vector<Drawn> next = Draw(layer);
        RandSeed(99);
        restored.Update();
        EXPECT_TRUE(Draw(restored) == next) << row.caption;
    }
    EXPECT_EQ(boxes.Count(), 0) << row.caption;
}

TEST_P(Showcase, EmptyFolderDrawsNoPicture) {
    const demo::ShowcaseRow& row = Row();
    CLayerDrawEffect host;
    host.CreateLayerEffect(row.effect, Arguments(row));
    for (int f = 0; f < row.frames; ++f) {
        host.Update();
        driver->draws.clear();
        host.Draw(ERASEFADE(), LAYERDRAWSTATE(), device, 0);
        for (const auto& d : driver->draws)
            ASSERT_EQ(d.texture, nullptr) << row.caption << " frame " << f << " " << d.kind;
    }
    // Effect 038 reads its mask whatever happens: an empty image reports
    // its size and lock (three boxes) and the lock helper its failure.
    EXPECT_EQ(boxes.Count(), row.effect == 38 ? 4 : 0) << row.caption;
}

INSTANTIATE_TEST_SUITE_P(Rows, Showcase, ::testing::Range<std::size_t>(0, Rows().size()),
                         [](const auto& info) {
                             const demo::ShowcaseRow& row = Rows()[info.param];
                             char name[32];
                             std::snprintf(name, sizeof name, "Effect%03d_%zu", row.effect,
                                           info.param);
                             return std::string(name);
                         });

}  // namespace
