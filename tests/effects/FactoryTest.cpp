// The table of layer effects and its reports.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;

namespace {

// Checks the lookup from effect number to effect: which numbers are refused with a message box,
// that a known one is made without any, and which numbers carry the two draw flags. Box counts are
// compared around the calls, so a second report would fail too.
class EffectFactory : public qeltest::EffectFixture {
protected:
    static CDataTag Args(std::initializer_list<int> values) {
        CDataTag tag;
        for (int v : values) tag.AddInt(v);
        return tag;
    }
};

// Numbers without a row report and make nothing, never a stand-in effect.
TEST_F(EffectFactory, NumbersWithoutARowReport) {
    // 36 is a gap inside the table, while 0, 77 and -1 lie outside its ends.
    for (int n : {0, 36, 77, -1}) {
        const int before = boxes.Count();
        EXPECT_EQ(LayerEffect::MakeEffect(n, Args({})), nullptr) << n;
        EXPECT_EQ(boxes.Count(), before + 1);
        EXPECT_NE(boxes.LastText().find(SJIS("指定したエフェクトは存在しません")),
                  std::string::npos);
        EXPECT_NE(boxes.LastText().find(std::to_string(n)), std::string::npos);
    }
}

TEST_F(EffectFactory, BuiltRowsMakeTheirEffect) {
    WriteMistPictures();
    auto e = LayerEffect::MakeEffect(1, Args({}));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_FALSE(e->IsEnd());
}

TEST_F(EffectFactory, DrawFlagsFollowTheNumber) {
    // Goes one past both ends, so numbers without a row must answer false as well.
    for (int n = -1; n <= 77; ++n) {
        EXPECT_EQ(LayerEffect::SetsOwnView(n), n == 12 || n == 13 || n == 58) << n;
        EXPECT_EQ(LayerEffect::SkipsSnapshot(n),
                  n == 6 || n == 15 || n == 34 || n == 60 || n == 61)
            << n;
    }
}

}  // namespace
