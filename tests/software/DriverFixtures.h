#pragma once
// A software driver on a fake display, with helpers to draw and read the
// back buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelTestSupport.h"
#include "platform/window/DisplaySettings.h"
#include "platform/window/MessageBox.h"

namespace softtest {

using namespace QelSDK;

// A display whose modes are a fixed list; it records every change.
class FakeDisplay : public platform::IDisplaySettings {
public:
    struct Mode {
        int width, height, bits, refresh;
    };
    // One call of Change. For a restore the numbers and fields are 0 and only the flags are
    // carried over.
    struct Record {
        bool toRegistry;  // no mode given
        int width, height, bits, refresh;
        std::uint32_t fields, flags;
    };

    // Installs itself globally, so only one can be in force at a time, and it must outlive any
    // driver that may still change the mode.
    explicit FakeDisplay(std::vector<Mode> modes, int desktopRefresh = 60)
        : modes_(std::move(modes)), refresh_(desktopRefresh) {
        platform::SetDisplaySettings(this);
    }
    ~FakeDisplay() override { platform::SetDisplaySettings(nullptr); }

    // The number is an index into the list; the first one past the end answers false, which ends
    // an enumeration. An empty list ends it at number 0.
    bool Enum(std::uint32_t number, platform::DEVMODEA* mode) override {
        if (number >= modes_.size()) return false;
        const Mode& m = modes_[number];
        mode->dmPelsWidth = static_cast<std::uint32_t>(m.width);
        mode->dmPelsHeight = static_cast<std::uint32_t>(m.height);
        mode->dmBitsPerPel = static_cast<std::uint32_t>(m.bits);
        mode->dmDisplayFrequency = static_cast<std::uint32_t>(m.refresh);
        mode->dmFields = 0x1;  // what the system filled; the driver replaces it
        return true;
    }
    long Change(platform::WindowHandle, const platform::DEVMODEA* mode,
                std::uint32_t flags) override {
        if (mode == nullptr) {
            // A restore succeeds even when refuse is set; only requests for a mode can be refused.
            changes.push_back({true, 0, 0, 0, 0, 0, flags});
            return platform::DISP_CHANGE_SUCCESSFUL;
        }
        // Recorded before the answer is chosen, so refused attempts can be counted too.
        changes.push_back({false, static_cast<int>(mode->dmPelsWidth),
                           static_cast<int>(mode->dmPelsHeight),
                           static_cast<int>(mode->dmBitsPerPel),
                           static_cast<int>(mode->dmDisplayFrequency), mode->dmFields, flags});
        return refuse ? platform::DISP_CHANGE_FAILED : platform::DISP_CHANGE_SUCCESSFUL;
    }
    int RefreshRate() override { return refresh_; }

    std::vector<Record> changes;
    bool refuse = false;

private:
    std::vector<Mode> modes_;
    int refresh_;
};

// The driver after Initialize and a 640 x 480 window-mode reset. Reports
// are answered "go on" and counted.
class SoftwareDriverTest : public ::testing::Test {
protected:
    // Any value but 0 would do: Initialize reports a missing window for a handle of 0.
    static constexpr platform::WindowHandle kNoWindow = 424242;

    SoftwareDriverTest()
        : display_({{640, 480, 32, 60}, {800, 600, 32, 60}}),
          answer_(platform::IDNO),
          driver_(std::make_unique<CVideoCardDriverFS>(kNoWindow)) {}

    void SetUp() override {
        ASSERT_EQ(driver_->Initialize(), 0);
        ASSERT_EQ(driver_->ResetDevice(640, 480, 2, 60, 0, false, false), 0);
        reportsAtStart_ = answer_.Count();
    }

    int Reports() const { return answer_.Count() - reportsAtStart_; }
    bool LastReportHas(const char* text) const {
        return answer_.LastText().find(text) != std::string::npos;
    }

    // The pointer is borrowed from the back buffer. ResetDevice replaces the surface, so fetch it
    // again after a reset.
    ISurfaceBuffer* Target() { return driver_->GetBackBuffer()->GetSurface(0).get(); }

    // Pixels are four bytes wide, so x = 3 starts at byte 12 of its line. The coordinates are not
    // checked; the lock lasts until the return.
    std::uint32_t PixelAt(int x, int y) {
        std::shared_ptr<ISurfaceBufferInfo> info;
        CSurfaceBufferLock lock(Target(), info);
        std::uint32_t v;
        std::memcpy(&v, info->GetLine(static_cast<std::uint32_t>(y)) + 4 * x, 4);
        return v;
    }

    // Clears the target to black (alpha 255).
    void Clear() {
        const COLOR32 black(0, 0, 0, 0);
        driver_->ClearTarget(&black, nullptr, 0);
    }

    // Makes every covered pixel count its coverings in the blue byte: one
    // draw adds 1 per covering.
    void CountCoverage() {
        // The blend states stay set after this call. With source and destination both at ONE, a
        // pixel under two triangles of the default colour reads 2.
        Clear();
        driver_->SetAlphaBlendEnable(true);
        driver_->SetSrcBlend(BLENDMODE_ONE);
        driver_->SetDestBlend(BLENDMODE_ONE);
        driver_->SetBlendOp(BLENDOP_ADD);
    }
    int CoverageAt(int x, int y) { return static_cast<int>(PixelAt(x, y) & 0xFF); }

    // A pre-transformed vertex of FVF 0.
    static VERTEX_XYZRHW_DIFFUSE V(float x, float y, std::uint32_t colour = 0xFF010101u,
                                   float z = 0.0f, float rhw = 1.0f) {
        return {x, y, z, rhw, colour};
    }
    void DrawList(const std::vector<VERTEX_XYZRHW_DIFFUSE>& v,
                  PRIMITIVETYPE type = PRIMITIVETYPE_TRIANGLELIST, int count = -1) {
        driver_->SetFVF(FVF_XYZRHW_DIFFUSE);
        // The derived count fits a triangle list only: 6 vertices give 2. A strip of 5 vertices
        // holds 3 triangles but would get 1, so other types must pass their count.
        if (count < 0) count = static_cast<int>(v.size() / 3);
        driver_->DrawPrimitiveUP(v.data(), type, count, sizeof(v[0]));
    }

    // Covered pixels over the whole target.
    int CoveredCount() {
        // Bounds are those of the SetUp reset; after a reset to a smaller size this would read
        // outside the target.
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += CoverageAt(x, y) != 0;
        return n;
    }

    // Declaration order matters: members are destroyed in reverse, so the driver goes first and
    // can still reach the display and the message box answer.
    FakeDisplay display_;
    qeltest::MessageBoxAnswer answer_;
    std::unique_ptr<CVideoCardDriverFS> driver_;
    int reportsAtStart_ = 0;
};

}  // namespace softtest
