// Rasterising one character, as the glyph cache does on a miss: the whole
// CFontWindows::Rasterize (context, metrics, two outline calls, the cell's
// fill and copy) against the two bare GetGlyphOutlineA calls of the
// platform's fonts alone ("ratio" = bare time / our time; the cache keeps
// misses to a character's first use, so a ratio of 0.5 or more leaves the
// face's own work the larger part).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/Windows/QelFontWindows.h"
#include "platform/font/Font.h"

namespace {

// A page's worth of characters: kana, kanji and letters.
const std::vector<std::uint16_t>& Codes() {
    static const std::vector<std::uint16_t> codes = [] {
        std::vector<std::uint16_t> c;
        for (std::uint16_t trail = 0x9F; trail <= 0xF1; ++trail) c.push_back(0x8200 | trail);
        for (std::uint16_t trail = 0x9F; trail <= 0xFC; ++trail) c.push_back(0x8800 | trail);
        for (std::uint16_t letter = 'A'; letter <= 'z'; ++letter) c.push_back(letter);
        return c;
    }();
    return codes;
}

double BareSeconds(int width, int height, std::uint32_t format, int rounds) {
    using namespace platform;
    HFONT font = CreateFontA(height, width, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                             PROOF_QUALITY, FF_MODERN | FIXED_PITCH, SJIS("ＭＳ ゴシック"));
    HDC dc = CreateCompatibleDC(HDC{});
    HFONT old = SelectObject(dc, font);
    MAT2 mat{};
    mat.eM11.value = 1;
    mat.eM22.value = 1;
    std::vector<std::uint8_t> buffer;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (std::uint16_t code : Codes()) {
            GLYPHMETRICS gm{};
            const std::uint32_t size = GetGlyphOutlineA(dc, code, format, &gm, 0, nullptr, &mat);
            if (size == 0 || size == GDI_ERROR) continue;
            buffer.assign(size, 0);
            GetGlyphOutlineA(dc, code, format, &gm, size, buffer.data(), &mat);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    return elapsed.count();
}

void BM_Rasterize(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const bool antiAliased = state.range(1) != 0;
    QelSDK::CFontWindows font(SJIS("ＭＳ ゴシック"), width, 2 * width, antiAliased);
    std::shared_ptr<QelSDK::ISurfaceBuffer> cell;
    int rounds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (std::uint16_t code : Codes()) font.Rasterize(cell, code);
        benchmark::DoNotOptimize(cell.get());
        ++rounds;
    }
    const std::chrono::duration<double> ours = std::chrono::steady_clock::now() - start;
    const double bare = BareSeconds(
        width, 2 * width, antiAliased ? platform::GGO_GRAY8_BITMAP : platform::GGO_BITMAP, rounds);
    state.counters["ratio"] = ours.count() > 0 ? bare / ours.count() : 0.0;
    state.SetItemsProcessed(static_cast<std::int64_t>(rounds) *
                            static_cast<std::int64_t>(Codes().size()));
}
BENCHMARK(BM_Rasterize)->Args({12, 1})->Args({7, 1})->Args({12, 0})->Args({16, 1});

}  // namespace

BENCHMARK_MAIN();
