#pragma once
// A scratch game folder with the recording driver as the current driver and
// the image-file factory published, as CRenderDevice::Create leaves them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ImageFixtures.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "QelTestSupport.h"
#include "RecordingVideoCardDriver.h"

namespace qeltest {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QelSDK::SetVideoCardDriver(driver.get());
        QelSDK::SetImageFileFactory(std::make_shared<QelSDK::CImageFileFactory>());
    }
    void TearDown() override {
        QelSDK::SetVideoCardDriver(nullptr);
        QelSDK::SetImageFileFactory(nullptr);
    }
    // A 24-bit BMP of the size below the folder.
    void WriteBmp(const std::string& path, int width, int height, int bits = 24) {
        image::BmpRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        recipe.bits = bits;
        image::Bytes bytes = image::MakeBmp(recipe);
        dir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }

    ScratchDir dir;
    std::shared_ptr<RecordingDriver> driver = std::make_shared<RecordingDriver>();
};

}  // namespace qeltest
