// The whole effect table: every number from 1 to 76 but 36 has a row, is
// made over the demo's pictures without a report, and a host saved and
// restored replays to the first host's frame. 0, 36 and 77 are not made.
#include <gtest/gtest.h>

#include <set>

#include "../../tools/DemoEffectPictures.h"
#include "../../tools/DemoEffectShowcase.h"
#include "EffectFixture.h"
#include "EffectRestore.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;

namespace {

constexpr int kLast = 76;
constexpr int kNoEffect = 36;     // the statement shows animations for 36
constexpr int kFactoryOnly = 50;  // the statement shows an animation for 50

const std::vector<demo::ShowcaseRow>& Rows() {
    static const std::vector<demo::ShowcaseRow> rows =
        demo::ReadShowcase(std::string(QEL_SOURCE_DIR) + "/demo/tables/effectshow.txt");
    return rows;
}

// The arguments of the first showcase row of effect n (none for 050).
const demo::ShowcaseRow* FirstRow(int n) {
    for (const demo::ShowcaseRow& row : Rows())
        if (row.effect == n) return &row;
    return nullptr;
}

class WholeFactory : public qeltest::EffectFixture {
protected:
    // Every demo picture, and the sprite descriptions and masks kept in demo/.
    void WriteDemoData() {
        for (const demo::EffectPicture& picture : demo::EffectPictures())
            ASSERT_EQ(demo::SaveEffectPicture(picture), 0) << picture.path;
        CopyDemoAdvFiles();
    }
};

TEST_F(WholeFactory, EveryNumberButThirtySixHasARowAndAShowcaseRow) {
    for (int n = -1; n <= kLast + 1; ++n) {
        const bool made = n >= 1 && n <= kLast && n != kNoEffect;
        EXPECT_EQ(LayerEffect::FindEffectRow(n) != nullptr, made) << n;
        EXPECT_EQ(FirstRow(n) != nullptr, made && n != kFactoryOnly) << n;
    }
}

TEST_F(WholeFactory, EveryEffectIsMadeSavedAndRestored) {
    WriteDemoData();
    for (int n = 1; n <= kLast; ++n) {
        if (n == kNoEffect) continue;
        const demo::ShowcaseRow* row = FirstRow(n);
        CDataTag args;
        if (row)
            for (int a : row->arguments) args.AddInt(a);
        const int before = boxes.Count();
        qeltest::ExpectRestoredFrame(*driver, device, n, args, 12);
        EXPECT_EQ(boxes.Count(), before) << n << ": " << boxes.LastText();
    }
}

TEST_F(WholeFactory, NumbersOutsideTheTableAreNotMade) {
    for (int n : {0, kNoEffect, kLast + 1}) {
        CLayerDrawEffect host;
        host.CreateLayerEffect(n, CDataTag());
        EXPECT_EQ(host.GetEffect(), nullptr) << n;
    }
}

}  // namespace
