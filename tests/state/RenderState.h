#pragma once
// The persistent-state tests that draw or load textures: a game folder with
// the recording driver as the current driver and the image readers
// published, as a created render device leaves them.

#include <memory>
#include <string>

#include "ImageFixtures.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "RecordingVideoCardDriver.h"
#include "StateFixtures.h"

namespace statetest {

class RenderGameFolder : public GameFolder {
protected:
    RenderGameFolder() {
        QelSDK::SetVideoCardDriver(driver.get());
        QelSDK::SetImageFileFactory(std::make_shared<QelSDK::CImageFileFactory>());
    }
    ~RenderGameFolder() override {
        QelSDK::SetVideoCardDriver(nullptr);
        QelSDK::SetImageFileFactory(nullptr);
    }
    // A 24-bit picture of the size at the path (its bytes decide the reader,
    // whatever the extension).
    void WritePicture(const std::string& path, int width, int height) const {
        qeltest::image::BmpRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        qeltest::image::Bytes bytes = qeltest::image::MakeBmp(recipe);
        Write(path, std::string(bytes.begin(), bytes.end()));
    }

    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
};

}  // namespace statetest
