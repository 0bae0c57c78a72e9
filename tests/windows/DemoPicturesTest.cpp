// The demo game's window pictures hold something in every cell the windows
// draw from, and the focused cells differ from the normal ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "../../tools/DemoPictures.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"

namespace {

struct Cell {
    int left, top, right, bottom;
};

class PictureCells : public ::testing::Test {
protected:
    void Take(const demo::Canvas& canvas) {
        image = canvas.ToImage();
        ASSERT_TRUE(image);
        ASSERT_EQ(image->Lock(info), 0);
    }
    void TearDown() override {
        if (image) image->Unlock();
    }
    std::uint32_t At(int x, int y) const {
        const std::uint8_t* p = info->GetLine(static_cast<std::uint32_t>(y)) + 4 * x;
        return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
    }
    // Opaque pixels in the cell (alpha above half).
    int Opaque(const Cell& c) const {
        int n = 0;
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x) n += (At(x, y) >> 24) > 128;
        return n;
    }
    bool Same(const Cell& a, const Cell& b) const {
        for (int y = 0; y < a.bottom - a.top; ++y)
            for (int x = 0; x < a.right - a.left; ++x)
                if (At(a.left + x, a.top + y) != At(b.left + x, b.top + y)) return false;
        return true;
    }

    std::shared_ptr<QelSDK::CImageFilePNG> image;
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
};

TEST_F(PictureCells, TheWindowPartsFillEveryCellTheWindowsUse) {
    Take(demo::DrawWindowParts());
    ASSERT_EQ(image->GetWidth(), 512);
    ASSERT_EQ(image->GetHeight(), 512);
    const Cell frame{5, 383, 316, 427};
    EXPECT_EQ(Opaque(frame), (316 - 5) * (427 - 383));
    // The nine menu rows and the replay cells: normal and focused differ,
    // and no two rows look alike.
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        const Cell normal{0, row * 40, 200, row * 40 + 40};
        const Cell focused{200, row * 40, 400, row * 40 + 40};
        EXPECT_EQ(Opaque(normal), 200 * 40);
        EXPECT_FALSE(Same(normal, focused));
        if (row > 0) {
            EXPECT_FALSE(Same(normal, Cell{0, row * 40 - 40, 200, row * 40}));
        }
    }
    EXPECT_EQ(Opaque({0, 450, 200, 490}), 200 * 40);
    EXPECT_FALSE(Same({0, 450, 200, 490}, {200, 450, 400, 490}));
    // The backlog's buttons, normal then focused, and the knob.
    for (int top : {0, 64, 128}) {
        SCOPED_TRACE(top);
        EXPECT_GT(Opaque({480, top, 512, top + 32}), 0);
        EXPECT_FALSE(Same({480, top, 512, top + 32}, {480, top + 32, 512, top + 64}));
    }
    EXPECT_FALSE(Same({480, 192, 512, 224}, {480, 224, 512, 256}));
    EXPECT_GT(Opaque({480, 224, 512, 256}), 0);
    // The bar cells run the full height.
    EXPECT_GT(Opaque({416, 0, 448, 512}), 0);
    EXPECT_GT(Opaque({448, 511, 480, 512}) + Opaque({416, 511, 448, 512}), 0);
}

TEST_F(PictureCells, TheStyleBarAndTheChoiceButtonHaveTheirSizes) {
    Take(demo::DrawStyleBar());
    EXPECT_EQ(image->GetWidth(), 512);
    EXPECT_EQ(image->GetHeight(), 96);
    image->Unlock();
    Take(demo::DrawChoiceButton());
    EXPECT_EQ(Opaque({0, 0, image->GetWidth(), image->GetHeight()}),
              image->GetWidth() * image->GetHeight());
}

}  // namespace
