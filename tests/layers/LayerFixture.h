#pragma once
// The picture part over the recording driver: a created device in window
// mode, a scratch game folder for pictures, and every assertion box
// collected (as UTF-8 messages) and answered "go on".
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelTestSupport.h"
#include "RecordingVideoCardDriver.h"
#include "platform/window/MessageBox.h"

namespace layertest {

class AssertCapture {
public:
    AssertCapture() {
        platform::SetMessageBoxHook([this](const std::string& text, const std::string&, unsigned) {
            messages_.push_back(QelSDK::FromSjis(text));
            return platform::IDNO;
        });
    }
    ~AssertCapture() {
        platform::SetMessageBoxHook([](const std::string&, const std::string&, unsigned flags) {
            return platform::MessageBoxDefaultAnswer(flags);
        });
    }
    AssertCapture(const AssertCapture&) = delete;
    AssertCapture& operator=(const AssertCapture&) = delete;
    // How many boxes held `utf8`.
    int Count(const std::string& utf8) const {
        int n = 0;
        for (const std::string& m : messages_) n += m.find(utf8) != std::string::npos;
        return n;
    }
    size_t Size() const { return messages_.size(); }
    const std::vector<std::string>& Messages() const { return messages_; }
    void Clear() { messages_.clear(); }

private:
    std::vector<std::string> messages_;
};

class LayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QelSDK::SetImageFileFactory(std::make_shared<QelSDK::CImageFileFactory>());
        QelSDK::RENDERDEVICEPARAM p;
        p.screenMode = 2;
        ASSERT_EQ(device.Create(driver, &p), 0);
        driver->draws.clear();
    }
    void TearDown() override { QelSDK::SetImageFileFactory(nullptr); }

    // A 24-bit BMP of that size below the game folder.
    void WriteBmp(const std::string& path, int width, int height) {
        qeltest::image::BmpRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        const auto bytes = qeltest::image::MakeBmp(recipe);
        dir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }
    std::vector<const qeltest::RecordedDraw*> Draws() const {
        std::vector<const qeltest::RecordedDraw*> out;
        for (const auto& d : driver->draws) out.push_back(&d);
        return out;
    }

    qeltest::ScratchDir dir;
    AssertCapture asserts;
    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
    QelSDK::CRenderDevice device;
};

// World point to viewport pixel (y downward) through a draw's matrices.
inline QelSDK::D3DXVECTOR2 ToScreen(const qeltest::RecordedDraw& d, QelSDK::D3DXVECTOR3 local) {
    QelSDK::D3DXMATRIX m = d.world * d.view * d.projection;
    QelSDK::D3DXVECTOR3 ndc;
    QelSDK::D3DXVec3TransformCoord(&ndc, &local, &m);
    return {(ndc.x + 1) / 2 * 640, (1 - ndc.y) / 2 * 480};
}

inline bool SameMatrix(const QelSDK::D3DXMATRIX& a, const QelSDK::D3DXMATRIX& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

}  // namespace layertest
