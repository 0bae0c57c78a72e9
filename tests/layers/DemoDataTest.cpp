// The demo game's layer data, as the build stages it: every picture number
// script017 names resolves to a file the layers load.
#include <gtest/gtest.h>

#include "LayerFixture.h"
#include "platform/system/Directory.h"
#include "scene/adv/AdvAssetPaths.h"
#include "scene/adv/CLayerDrawAnimation.h"
#include "scene/adv/CLayerDrawStand.h"
#include "scene/adv/CSceneAdvPicture.h"
#include "scene/adv/CStandPicture.h"

using namespace QelSDK;

namespace {

// Loads the demo's backgrounds, stand, sprite, mask and animation frames from the staged folder
// and expects no assert on the way. SetUp makes that folder current before reading the id list,
// because the list and the pictures are found by relative paths; the test then turns numbers into
// paths through images. The stand offset list is shared by the process, so it is cleared on both
// sides of the test.
class DemoDataTest : public layertest::LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        CStandOffsetList::Get().Clear();
        platform::SetCurrentDirectory(std::string(QEL_TEST_BINARY_DIR) + "/demo-stage");
        LoadIdList("system\\imagelist.txt", images);
    }
    void TearDown() override {
        CStandOffsetList::Get().Clear();
        // Leaves the stage for the test's own folder before the base class tears down.
        platform::SetCurrentDirectory(dir.Path().string());
        LayerFixture::TearDown();
    }
    IdList images;
};

TEST_F(DemoDataTest, Script017PicturesLoad) {
    CSceneAdvPicture picture;
    for (int number : {300500, 100, 90100101}) {
        const std::string path = ImagePathFromNumber(number, images);
        EXPECT_EQ(picture.GetLayer(1).LoadBG(path), 0) << number << " " << path;
        EXPECT_EQ(picture.GetLayer(1).GetDrawState().offsetY, 480.0f);
    }
    const std::string stand = ImagePathFromNumber(2000001, images);
    ASSERT_EQ(picture.GetLayer(2).LoadStand(stand), 0) << stand;
    EXPECT_EQ(picture.GetLayer(2).GetDrawState().offsetX, 200.0f);
    auto* drawer = dynamic_cast<CLayerDrawStand*>(picture.GetLayer(2).GetDrawer());
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(drawer->Picture().HasEyes());
    EXPECT_TRUE(drawer->Picture().HasMouth());
    EXPECT_EQ(picture.GetLayer(3).LoadSprite(images[90000010]), 0);
    EXPECT_EQ(picture.GetLayer(1).SetMask(images[90000002]), 0);
    // The frame files are also loaded one by one under their formatted names, so a missing file is
    // reported by name.
    for (int row : {1, 12}) {
        picture.GetLayer(4).LoadAnimation(row, 0);
        for (int f = 0; f < 12; ++f) {
            char name[128];
            std::snprintf(name, sizeof name, CLayerDrawAnimation::RowNameFormat(row).c_str(), f);
            CTextuerImage frame;
            EXPECT_EQ(frame.Load(name), 0) << name;
        }
    }
    // The first message is read only if there is one, since indexing an empty list is undefined.
    EXPECT_EQ(asserts.Size(), 0u) << (asserts.Size() ? asserts.Messages()[0] : "");
}

}  // namespace
