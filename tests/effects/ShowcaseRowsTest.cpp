// The showcase rows of effects 019 to 049 on the demo game's pictures:
// each is made without a report, draws, and comes back through save,
// restore and replay with the same seed to the very same frame; in an
// empty folder none draws a picture.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "../../tools/DemoEffectPictures.h"
#include "EffectFixture.h"
#include "EffectRestore.h"

namespace {

struct ShowcaseRow {
    int n;
    std::vector<int> args;
    int frames;  // a frame where the row shows something
};

std::vector<ShowcaseRow> Rows() {
    std::vector<ShowcaseRow> rows = {
        {19, {}, 30}, {20, {0}, 7},  {20, {1}, 7},  {21, {}, 40}, {23, {}, 25}, {24, {}, 55},
        {25, {}, 62}, {27, {}, 26},  {28, {}, 26},  {29, {0}, 23}, {29, {1}, 23}, {30, {}, 5},
        {31, {}, 5},  {32, {}, 5},   {33, {}, 70},  {34, {0}, 3}, {34, {1}, 3},  {37, {0}, 6},
        {37, {1}, 6}, {38, {0}, 10}, {38, {1}, 10}, {39, {}, 130}, {40, {}, 33}, {41, {}, 60},
        {42, {}, 13}, {43, {0}, 3},  {43, {1}, 3},  {46, {}, 15}, {47, {}, 5},  {48, {0}, 9},
        {48, {1}, 9}, {49, {}, 25},
        {34, {-300, -100, 300, 100, -50, 50, 1000, 3000, 1, 1, 0, 25, 10, 30, 3}, 3},
    };
    for (int set = 0; set < 4; ++set)
        for (int colour : {0, 1}) rows.push_back({22, {set, colour}, 10});
    for (int a = 0; a < 3; ++a)
        for (int m : {0, 1}) rows.push_back({26, {a, 0, m}, 9});
    for (int set : {0, 1})
        for (int facing : {0, 1}) rows.push_back({35, {set, facing}, 20});
    for (int set = 0; set < 5; ++set)
        for (int colour : {0, 1}) rows.push_back({44, {set, colour}, 20});
    for (int pattern = 0; pattern < 6; ++pattern) {
        rows.push_back({45, {pattern}, 4});
        rows.push_back({45, {pattern, 15}, 4});
    }
    return rows;
}

std::string Name(const ShowcaseRow& row) {
    std::string s = "<Effect " + std::to_string(row.n);
    for (int v : row.args) s += ", " + std::to_string(v);
    return s + ">";
}

class EffectShowcase : public qeltest::EffectFixture {
protected:
    std::size_t Restored(const ShowcaseRow& row) {
        QelSDK::CDataTag saved;
        std::vector<qeltest::RecordedDraw> first;
        {
            QelSDK::RandSeed(99);
            CLayerDrawEffect host;
            QelSDK::CDataTag args;
            for (int v : row.args) args.AddInt(v);
            host.CreateLayerEffect(row.n, args);
            EXPECT_NE(host.GetEffect(), nullptr) << Name(row);
            first = qeltest::HostFrame(*driver, device, host, row.frames);
            host.WriteParams(saved);
        }
        QelSDK::RandSeed(99);
        CLayerDrawEffect restored;
        restored.ReadParams(saved, 0);
        const auto again = qeltest::HostFrame(*driver, device, restored, row.frames);
        EXPECT_EQ(again.size(), first.size()) << Name(row);
        for (const auto& d : first) textured_ += d.texture != nullptr ? 1 : 0;
        for (std::size_t i = 0; i < first.size() && i < again.size(); ++i)
            EXPECT_EQ(again[i].vertices, first[i].vertices) << Name(row) << " draw " << i;
        return first.size();
    }
    int textured_ = 0;  // picture draws seen
};

TEST_F(EffectShowcase, EveryRowDrawsAndRestores) {
    ASSERT_EQ(demo::SaveEffectPictures("adv/"), 0);
    ASSERT_EQ(demo::SaveBallMasks(), 0);
    for (const ShowcaseRow& row : Rows()) {
        const int before = boxes.Count();
        const int pictures = textured_;
        EXPECT_GT(Restored(row), 0u) << Name(row);
        EXPECT_EQ(boxes.Count(), before) << Name(row) << ": " << boxes.LastText();
        // Every row shows demo pictures, but 048's flames (sprites of
        // another effect, not in this folder) over its variant 1 glows.
        if (!(row.n == 48 && row.args[0] == 1)) {
            EXPECT_GT(textured_, pictures) << Name(row);
        }
    }
}

// Nothing is drawn from a missing picture: every draw of an empty folder
// is a screen rectangle or an untextured one.
TEST_F(EffectShowcase, EmptyFolderDrawsNoPicture) {
    for (const ShowcaseRow& row : Rows()) {
        CLayerDrawEffect host;
        QelSDK::CDataTag args;
        for (int v : row.args) args.AddInt(v);
        host.CreateLayerEffect(row.n, args);
        for (int f = 0; f < row.frames + 5; ++f)
            for (const auto& d : qeltest::HostFrame(*driver, device, host, 1))
                EXPECT_EQ(d.texture, nullptr) << Name(row) << " frame " << f;
    }
}

}  // namespace
