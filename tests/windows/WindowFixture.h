#pragma once
// The windows over the recording driver: a scratch game folder holding the
// window pictures, a render device created in window mode with its viewport
// at the screen's corner, fixed-metric fonts (every glyph a cell of the
// font's width, twice it for a two-byte code, by its height), and readers of
// what was drawn: glyph cells by their top-left corner and the picture draws
// as the driver logged them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/QelFVF.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "QelSDK/Sound/QelSEPlayer.h"
#include "QelSDK/Sound/QelSoundDevice.h"
#include "QelSDK/Sound/Windows/DirectSound/QelSoundCardDriverDS.h"
#include "QelTestSupport.h"
#include "RecordingVideoCardDriver.h"
#include "SoundFixtures.h"
#include "platform/audio/AudioDevice.h"

namespace windowstest {

// One glyph cell as drawn: its top-left corner on the screen and its size.
struct Glyph {
    float x, y, w, h;
    bool operator==(const Glyph&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Glyph& g) {
    return os << "(" << g.x << "," << g.y << " " << g.w << "x" << g.h << ")";
}

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        WritePicture("system/adv/parts01.png", 16, 16);
        WritePicture("system/adv/parts02.png", 16, 16);
        WritePicture("system/menuwin001.png", 40, 20);
        QelSDK::SetVideoCardDriver(driver.get());
        QelSDK::RENDERDEVICEPARAM param;
        param.screenMode = 2;
        ASSERT_EQ(device.Create(driver, &param), 0);
        QelSDK::VIEWPORT viewport{0, 0, 640, 480, 0.0f, 1.0f};
        driver->SetViewport(&viewport);
        Clear();
    }
    void TearDown() override { QelSDK::SetVideoCardDriver(nullptr); }

    // The window pictures are BMP bytes: pictures are known by their bytes,
    // not their names.
    void WritePicture(const std::string& path, int width, int height) {
        qeltest::image::BmpRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        qeltest::image::Bytes bytes = qeltest::image::MakeBmp(recipe);
        dir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }

    void Clear() {
        driver->ClearCalls();
        driver->draws.clear();
    }

    // Glyph cells drawn since the last Clear, in drawing order; only those
    // of the given height when it is not 0.
    std::vector<Glyph> Glyphs(float height = 0) const {
        using V = QelSDK::VERTEX_XYZRHW_DIFFUSE_TEX1;
        std::vector<Glyph> out;
        for (const auto& d : driver->draws) {
            if (d.kind != "DrawPrimitiveUP" || d.VertexCount() < 4) continue;
            const V& a = d.Vertex<V>(0);
            const V& b = d.Vertex<V>(3);
            Glyph g{a.x + 0.5f, a.y + 0.5f, b.x - a.x, b.y - a.y};
            if (height == 0 || g.h == height) out.push_back(g);
        }
        return out;
    }
    // The logged picture draws ("DrawTextuer2D...(...)") since the last Clear.
    std::vector<std::string> PictureDraws() const { return driver->Filter({"DrawTextuer2D"}); }

    qeltest::ScratchDir dir;
    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
    QelSDK::CRenderDevice device;
};

// A sound device over the held dummy output with a system sound-effect
// player whose slots 0, 1 and 4 hold a second of sound each, so that a
// played slot reports playing until it is stopped.
class SoundSlots {
public:
    void Start(const qeltest::ScratchDir& dir) {
        platform::HoldAudioDevices(true);
        driver_ = std::make_shared<QelSDK::CSoundCardDriverDS>(0);
        ASSERT_EQ(device_.Create(driver_, {44100, 16, 2}), 0);
        dir.WriteFile("se.wav", qeltest::MakeWave(44100, 2, qeltest::CountingFrames(2, 44100)));
        for (unsigned slot : {0u, 1u, 4u}) ASSERT_EQ(se.Load(slot, "se.wav", false), 0);
    }
    ~SoundSlots() { platform::HoldAudioDevices(false); }

    // The slots playing now, then all stopped.
    std::vector<int> Played() {
        std::vector<int> out;
        for (unsigned slot : {0u, 1u, 4u}) {
            if (se.IsPlay(slot)) out.push_back(static_cast<int>(slot));
        }
        se.StopAll();
        return out;
    }

private:
    std::shared_ptr<QelSDK::CSoundCardDriverDS> driver_;
    QelSDK::CSoundDevice device_;

public:
    // Made after the device, gone before it.
    QelSDK::CSEPlayer se;
};

}  // namespace windowstest
