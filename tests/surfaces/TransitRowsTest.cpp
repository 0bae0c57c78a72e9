// The whole-row copy and conversion paths of Transit against the per-pixel
// rule (widen the source pixel, narrow it into the destination) over random
// pixels, odd widths, padded pitches, rows stored either way up and
// sub-rectangles: every byte must be the one the rule gives, and nothing
// outside the destination rectangle may change.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "QelSDK/Graphic/QelColor/QELCOLOR_P8.h"
#include "QelSDK/Graphic/QelColor/QELCOLOR_Rows.h"
#include "QelSDK/Graphic/QelColor/QELCOLOR_Transiter.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"

using namespace QelSDK;

namespace {

// A surface over bytes the test owns, with `pad` bytes after every row and
// rows stored top-down or bottom-up.
class PaddedSurface : public ISurfaceBuffer {
public:
    PaddedSurface(PIXELFORMAT format, int width, int height, int pad, bool bottomUp)
        : format_(format),
          width_(width),
          height_(height),
          pitch_(width * static_cast<int>(GetPixelFormatBits(format) / 8) + pad),
          bottomUp_(bottomUp),
          bytes_(static_cast<std::size_t>(pitch_) * height) {}

    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    PIXELFORMAT GetFormat() const override { return format_; }
    int Create(int, int, PIXELFORMAT) override { return 0; }
    void Release() override {}
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override {
        const std::uint8_t* pal = palette.empty() ? nullptr : palette.data();
        if (bottomUp_) {
            info = std::make_shared<ISurfaceBufferInfoReverse>(bytes_.data(), pal, width_, height_,
                                                               format_, pitch_);
        } else {
            info = std::make_shared<ISurfaceBufferInfoNormal>(bytes_.data(), pal, width_, height_,
                                                              format_, pitch_);
        }
        return 0;
    }
    int Unlock() override { return 0; }

    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    // The stored address of pixel (x, y), y counted from the top.
    std::uint8_t* At(int x, int y) {
        const int row = bottomUp_ ? height_ - 1 - y : y;
        return bytes_.data() + static_cast<std::size_t>(row) * pitch_ +
               x * static_cast<int>(GetPixelFormatBits(format_) / 8);
    }

    std::vector<std::uint8_t> palette;

private:
    PIXELFORMAT format_;
    int width_, height_, pitch_;
    bool bottomUp_;
    std::vector<std::uint8_t> bytes_;
};

// The per-pixel rule of one pair, chosen at run time.
using PixelRule = void (*)(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* palette);

template <int S, int D>
void Rule(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* palette) {
    if constexpr (S == D) {
        std::memcpy(d, s, color::Format<S>::kBytes);
    } else {
        color::Format<D>::Narrow(d, color::Format<S>::Widen(s, palette));
    }
}

constexpr int kSources = 9;       // every format, the palettes included
constexpr int kDestinations = 7;  // every writable format

template <std::size_t... I>
constexpr std::array<PixelRule, sizeof...(I)> MakeRules(std::index_sequence<I...>) {
    return {&Rule<I / kDestinations, I % kDestinations>...};
}
constexpr auto kRules = MakeRules(std::make_index_sequence<kSources * kDestinations>());

struct Shape {
    int width, height;   // of both surfaces
    int srcPad, dstPad;  // bytes after each row
    bool srcBottomUp, dstBottomUp;
    RECT srcRect, dstRect;  // equal sizes
};

class TransitRows : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    std::mt19937 random{20261227u};

    int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    void Randomise(std::vector<std::uint8_t>& bytes) {
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    }

    Shape RandomShape(int round) {
        Shape s{};
        // Widths about a vector's reach, odd ones among them, and the
        // game's screen width.
        static const int kWidths[] = {1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 64, 67, 640};
        s.width = kWidths[round % std::size(kWidths)];
        s.height = 1 + Below(6);
        s.srcPad = round % 3 == 0 ? 0 : Below(9);
        s.dstPad = round % 4 == 0 ? 0 : Below(9);
        s.srcBottomUp = round % 5 == 1;
        s.dstBottomUp = round % 7 == 2;
        // Whole surfaces every fourth round, else sub-rectangles at
        // different places in the two surfaces.
        if (round % 4 == 0) {
            s.srcRect = s.dstRect = {0, 0, s.width, s.height};
            return s;
        }
        const int w = 1 + Below(s.width), h = 1 + Below(s.height);
        const int sx = Below(s.width - w + 1), sy = Below(s.height - h + 1);
        const int dx = Below(s.width - w + 1), dy = Below(s.height - h + 1);
        s.srcRect = {sx, sy, sx + w, sy + h};
        s.dstRect = {dx, dy, dx + w, dy + h};
        return s;
    }
};

TEST_P(TransitRows, EveryPixelIsThatOfThePerPixelRule) {
    const auto from = static_cast<PIXELFORMAT>(GetParam().first);
    const auto to = static_cast<PIXELFORMAT>(GetParam().second);
    const PixelRule rule = kRules[static_cast<std::size_t>(from) * kDestinations + to];
    const int sb = static_cast<int>(GetPixelFormatBits(from) / 8);
    const int db = static_cast<int>(GetPixelFormatBits(to) / 8);
    for (int round = 0; round < 40; ++round) {
        const Shape shape = RandomShape(round);
        SCOPED_TRACE(::testing::Message()
                     << "round " << round << ", " << shape.width << " x " << shape.height
                     << ", source rectangle at " << shape.srcRect.left << "," << shape.srcRect.top
                     << " size " << shape.srcRect.right - shape.srcRect.left << " x "
                     << shape.srcRect.bottom - shape.srcRect.top << ", destination at "
                     << shape.dstRect.left << "," << shape.dstRect.top);
        PaddedSurface src(from, shape.width, shape.height, shape.srcPad, shape.srcBottomUp);
        PaddedSurface dst(to, shape.width, shape.height, shape.dstPad, shape.dstBottomUp);
        Randomise(src.Bytes());
        Randomise(dst.Bytes());
        if (from == PF_P8 || from == PF_A8P8) {
            src.palette.resize(kPaletteBytes);
            Randomise(src.palette);
        }
        // The expected bytes: the destination as it was, each pixel of the
        // rectangle put through the rule.
        PaddedSurface expected(to, shape.width, shape.height, shape.dstPad, shape.dstBottomUp);
        expected.Bytes() = dst.Bytes();
        const int w = shape.srcRect.right - shape.srcRect.left;
        const int h = shape.srcRect.bottom - shape.srcRect.top;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                rule(expected.At(shape.dstRect.left + x, shape.dstRect.top + y),
                     src.At(shape.srcRect.left + x, shape.srcRect.top + y), src.palette.data());
            }
        }
        ASSERT_EQ(CPlaneTransiter::Transit(&dst, &shape.dstRect, &src, &shape.srcRect), 0);
        ASSERT_EQ(dst.Bytes(), expected.Bytes()) << sb << " to " << db << " bytes per pixel";
    }
}

std::vector<std::pair<int, int>> AllPairs() {
    std::vector<std::pair<int, int>> pairs;
    for (int s = 0; s < kSources; ++s) {
        for (int d = 0; d < kDestinations; ++d) pairs.emplace_back(s, d);
    }
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(AllPairs, TransitRows, ::testing::ValuesIn(AllPairs()),
                         [](const auto& info) {
                             return "From" + std::to_string(info.param.first) + "To" +
                                    std::to_string(info.param.second);
                         });

#if defined(__SSE2__)
// Transit takes AVX2 where the processor has it; the SSE2 lanes, which the
// others take, are held to the rule here directly.
using Lanes = std::int64_t (*)(std::uint8_t*, const std::uint8_t*, std::int64_t);

template <int S, int D>
std::int64_t BaselineLanes(std::uint8_t* d, const std::uint8_t* s, std::int64_t n) {
    // One format to itself is a copy of the stored bytes, never converted.
    if constexpr (S != D && color::sse2::Lanes<S>::kRuns && color::sse2::Lanes<D>::kRuns) {
        return color::sse2::ConvertLanes<S, D>(d, s, n);
    } else {
        return 0;
    }
}

template <std::size_t... I>
constexpr std::array<Lanes, sizeof...(I)> MakeLanes(std::index_sequence<I...>) {
    return {&BaselineLanes<I / kDestinations, I % kDestinations>...};
}
constexpr auto kLanes = MakeLanes(std::make_index_sequence<kDestinations * kDestinations>());

TEST(TransitRowsBaseline, SseLanesGiveThePerPixelRule) {
    std::mt19937 random(7);
    for (int from = 0; from < kDestinations; ++from) {
        for (int to = 0; to < kDestinations; ++to) {
            const int sb = static_cast<int>(GetPixelFormatBits(static_cast<PIXELFORMAT>(from)) / 8);
            const int db = static_cast<int>(GetPixelFormatBits(static_cast<PIXELFORMAT>(to)) / 8);
            constexpr int kPixels = 67;
            std::vector<std::uint8_t> src(kPixels * sb), dst(kPixels * db);
            for (auto& b : src) b = static_cast<std::uint8_t>(random());
            for (auto& b : dst) b = static_cast<std::uint8_t>(random());
            std::vector<std::uint8_t> expected = dst;
            const std::int64_t done = kLanes[static_cast<std::size_t>(from) * kDestinations + to](
                dst.data(), src.data(), kPixels);
            if (done == 0) continue;  // a pair without lanes (R8G8B8, or one format)
            EXPECT_EQ(done, 64) << from << " to " << to;
            const PixelRule rule = kRules[static_cast<std::size_t>(from) * kDestinations + to];
            for (std::int64_t j = 0; j < done; ++j) {
                rule(expected.data() + j * db, src.data() + j * sb, nullptr);
            }
            EXPECT_EQ(dst, expected) << from << " to " << to;
        }
    }
}
#endif

// A surface copied onto itself, the rectangles overlapping, goes row by
// row from the top as it always has.
TEST(TransitRowsOverlap, ACopyOntoItselfKeepsTheTopDownRowOrder) {
    PaddedSurface s(PF_A8R8G8B8, 4, 4, 0, false);
    for (std::size_t i = 0; i < s.Bytes().size(); ++i) s.Bytes()[i] = static_cast<std::uint8_t>(i);
    std::vector<std::uint8_t> expected = s.Bytes();
    // Rows 0 to 2 onto rows 1 to 3, one at a time from the top.
    for (int y = 0; y < 3; ++y) {
        std::memcpy(expected.data() + (y + 1) * 16, expected.data() + y * 16, 16);
    }
    const RECT from{0, 0, 4, 3}, to{0, 1, 4, 4};
    ASSERT_EQ(CPlaneTransiter::Transit(&s, &to, &s, &from), 0);
    EXPECT_EQ(s.Bytes(), expected);
}

}  // namespace
