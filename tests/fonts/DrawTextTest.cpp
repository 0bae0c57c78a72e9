// Text drawing over the recording driver: where each glyph's quad lands by
// layout, limit, tabs and line feeds, its texture coordinates and colour,
// and the stage states around it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FontFixtures.h"
#include "LogCapture.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerFontCache.h"
#include "QelTestSupport.h"
#include "RecordingVideoCardDriver.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using fonttest::StubFont;

namespace {

using Vertex = VERTEX_XYZRHW_DIFFUSE_TEX1;

// A created device (window mode) over the recording driver, with the
// viewport's corner at (0, 16) and a font of 8 x 16 cells; text is drawn
// at (10, 20), so x0 = 9.5 and y0 = 35.5.
class DrawTextTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so a test can count on a created device. The
    // driver is registered by raw pointer, which takes no ownership; the fixture's own shared
    // pointer keeps it alive.
    void SetUp() override {
        SetVideoCardDriver(driver.get());
        RENDERDEVICEPARAM param;
        param.screenMode = 2;
        ASSERT_EQ(device.Create(driver, &param), 0);
        VIEWPORT viewport{0, 16, 640, 496, 0.0f, 1.0f};
        driver->SetViewport(&viewport);
        // Creating the device and setting the viewport may leave records behind. Both lists are
        // emptied so that the counts and indices in a test start at its own first draw.
        driver->ClearCalls();
        driver->draws.clear();
    }
    // The registered pointer is taken back while the driver still lives; the members go only after
    // this call, and a pointer left behind would dangle into the next test.
    void TearDown() override { SetVideoCardDriver(nullptr); }

    // The defaults draw the whole text in rows: limit -1 sets no limit and layout 0 runs left to
    // right. The result is 0 when every glyph was drawn and 1 when something failed.
    int Draw(const std::string& text, int limit = -1, unsigned layout = 0) {
        return device.DrawText(D3DXVECTOR2{10.0f, 20.0f}, font, color, text, limit, layout);
    }
    CTextuerFontCache& Cache() { return *device.GetGlyphCache(); }
    // The top-left corner of each drawn glyph.
    std::vector<std::pair<float, float>> Corners() const {
        // Vertex 0 of each strip is the quad's top-left corner. The corners come in drawing order,
        // and a code that draws nothing has no entry.
        std::vector<std::pair<float, float>> corners;
        for (const auto& d : driver->draws) {
            corners.emplace_back(d.Vertex<Vertex>(0).x, d.Vertex<Vertex>(0).y);
        }
        return corners;
    }
    // Each glyph's quad width.
    std::vector<float> Widths() const {
        // Vertex 3 is the corner opposite vertex 0, so the difference of their x values is the
        // full width of the quad.
        std::vector<float> widths;
        for (const auto& d : driver->draws) {
            widths.push_back(d.Vertex<Vertex>(3).x - d.Vertex<Vertex>(0).x);
        }
        return widths;
    }

    // Members are destroyed in reverse order, so the driver, declared first, is still there while
    // the device goes.
    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
    CRenderDevice device;
    // The same object under two types: `stub` gives the tests its counter and its list of failing
    // codes, `font` is the pointer type DrawText takes.
    std::shared_ptr<StubFont> stub = std::make_shared<StubFont>("gothic", 8, 16);
    std::shared_ptr<IFont> font = stub;
    COLOR32 color{10, 20, 30, 200};
    // kX0 is 10 - 0.5; kY0 is 20 + 16 - 0.5, the viewport's top added and half a pixel taken off.
    // kW and kH are one half-width cell; a full-width glyph takes 2 * kW.
    static constexpr float kX0 = 9.5f, kY0 = 35.5f, kW = 8.0f, kH = 16.0f;
};

using Points = std::vector<std::pair<float, float>>;

// One text and the corners expected for it, in drawing order. Line feeds, tabs, carriage returns
// and codes past the limit add no corner.
struct LayoutCase {
    const char* what;
    std::string text;
    int limit;
    unsigned layout;
    Points corners;
};

// Each line feed raises the limit by one: "AB\nCD" has one, so limit 0 draws A, and limit 1 draws
// A and B. In layout 1 the widest line sets the start for all: five cells put both lines at x -
// 5w. In layouts 2 and 3 a column is 2w wide even for half-width glyphs, so the second starts at x
// - 4w. The longest column in layout 3 has two glyphs, so columns start one cell above y and B's
// top is at y.
TEST_F(DrawTextTest, GlyphsLandByLayoutLimitTabAndLineFeed) {
    const float x = kX0, y = kY0, w = kW, h = kH;
    const LayoutCase cases[] = {
        {"full-width then half-width", "\x82\xA0\x41", -1, 0, {{x, y}, {x + 2 * w, y}}},
        {"limit 0 keeps one code per line feed", "AB\nCD", 0, 0, {{x, y}}},
        {"limit 1 and a line feed", "AB\nCD", 1, 0, {{x, y}, {x + w, y}}},
        {"limit past the end", "AB\nCD", 100, 0, {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}},
        {"a tab takes no room", "A\tB", -1, 0, {{x, y}, {x + w, y}}},
        {"carriage returns are dropped", "A\r\nB", -1, 0, {{x, y}, {x, y + h}}},
        {"lines in layout 1 start at the widest line's start",
         "abc\nabcde",
         -1,
         1,
         {{x - 5 * w, y},
          {x - 4 * w, y},
          {x - 3 * w, y},
          {x - 5 * w, y + h},
          {x - 4 * w, y + h},
          {x - 3 * w, y + h},
          {x - 2 * w, y + h},
          {x - w, y + h}}},
        {"layout 1 counts a full-width character as two",
         "\x82\xA0"
         "A",
         -1,
         1,
         {{x - 3 * w, y}, {x - w, y}}},
        {"columns in layout 2 go down, new ones to the left",
         "AB\nC",
         -1,
         2,
         {{x - 2 * w, y}, {x - 2 * w, y + h}, {x - 4 * w, y}}},
        {"columns in layout 3 end at the point",
         "AB\nC",
         -1,
         3,
         {{x - 2 * w, y - h}, {x - 2 * w, y}, {x - 4 * w, y - h}}},
        {"an undefined layout draws rows", "AB", -1, 7, {{x, y}, {x + w, y}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The driver appends to this list on every draw, so without the reset a case would also
        // see the corners of those before it.
        driver->draws.clear();
        EXPECT_EQ(Draw(c.text, c.limit, c.layout), 0);
        // The expected coordinates are multiples of 0.5, which a float holds exactly, so they can
        // be compared without a tolerance.
        EXPECT_EQ(Corners(), c.corners);
    }
}

TEST_F(DrawTextTest, FullWidthGlyphsAreTwiceAsWide) {
    ASSERT_EQ(Draw("\x82\xA0\x41"), 0);
    // The first two bytes form one code and take a quad of 2 x 8 = 16; the 'A' after them takes 8.
    EXPECT_EQ(Widths(), (std::vector<float>{2 * kW, kW}));
    for (const auto& d : driver->draws) {
        EXPECT_EQ(d.Vertex<Vertex>(3).y - d.Vertex<Vertex>(0).y, kH);
    }
    // A lead byte that ends the text is a full-width code of its own.
    driver->draws.clear();
    ASSERT_EQ(Draw("A\x82"), 0);
    EXPECT_EQ(Widths(), (std::vector<float>{kW, 2 * kW}));
}

TEST_F(DrawTextTest, QuadsAreTintedGlyphStrips) {
    driver->Log().padTexturesToPowerOfTwo = true;  // 8 x 16 and 16 x 16 stay, 12 pads to 16
    std::shared_ptr<IFont> wide = std::make_shared<StubFont>("gothic", 12, 24);
    device.DrawText(D3DXVECTOR2{0, 0}, wide, color, "A\x82\xA0", -1, 0);
    ASSERT_EQ(driver->draws.size(), 2u);
    // The coordinates end at the glyph's edge, not the texture's: 12 of 16 for 'A' and 24 of 32
    // for the full-width glyph. The height 24 pads to 32, which gives the v below. A coordinate of
    // 1 would draw the padding too.
    const float u[2] = {12.0f / 16.0f, 24.0f / 32.0f};
    for (int i = 0; i < 2; ++i) {
        const auto& d = driver->draws[i];
        EXPECT_EQ(d.kind, "DrawPrimitiveUP");
        EXPECT_EQ(d.type, PRIMITIVETYPE_TRIANGLESTRIP);
        EXPECT_EQ(d.primitiveCount, 2);
        // Four floats for the position with rhw, four bytes of colour and two floats of texture
        // coordinates: 16 + 4 + 8 = 28 bytes.
        EXPECT_EQ(d.stride, 28);
        EXPECT_EQ(d.fvf, FVF_XYZRHW_DIFFUSE_TEX1);
        ASSERT_NE(d.texture, nullptr);
        // Checked before the references below are taken, as they read vertices 0 to 3 from the
        // recorded data.
        ASSERT_EQ(d.VertexCount(), 4);
        const Vertex& tl = d.Vertex<Vertex>(0);
        const Vertex& tr = d.Vertex<Vertex>(1);
        const Vertex& bl = d.Vertex<Vertex>(2);
        const Vertex& br = d.Vertex<Vertex>(3);
        EXPECT_EQ(tl.u, 0.0f);
        EXPECT_EQ(tl.v, 0.0f);
        EXPECT_EQ(tr.u, u[i]);
        EXPECT_EQ(bl.v, 24.0f / 32.0f);
        EXPECT_EQ(br.u, u[i]);
        EXPECT_EQ(tr.y, tl.y);
        EXPECT_EQ(bl.x, tl.x);
        for (int k = 0; k < 4; ++k) {
            const Vertex& v = d.Vertex<Vertex>(k);
            // The text colour {10, 20, 30, 200} packed with its last value in the top byte: 200 is
            // C8, 30 is 1E, 20 is 14 and 10 is 0A.
            EXPECT_EQ(v.color, 0xC81E140Au);
            EXPECT_EQ(v.z, 0.0f);
            EXPECT_EQ(v.rhw, 1.0f);
        }
    }
    // Each code has a texture of its own; glyphs do not share a sheet.
    EXPECT_NE(driver->draws[0].texture, driver->draws[1].texture);
}

// Glyph colour plus text colour with the add operation, the text colour
// alone without it; both put back afterwards, with no texture on stage 0.
TEST_F(DrawTextTest, StageStatesAreSetForTheGlyphsAndPutBack) {
    for (bool add : {true, false}) {
        SCOPED_TRACE(add ? "add" : "no add");
        driver->addSupported = add;
        driver->draws.clear();
        // These starting values differ from the ones the drawing sets, so finding them again
        // afterwards shows that the caller's states were restored and not just replaced by fixed
        // ones.
        driver->SetColorOp(0, TEXTUREOP_DOTPRODUCT3);
        driver->SetColorArg2(0, TEXTUREARG_TEXTURE);
        ASSERT_EQ(Draw("AB"), 0);
        ASSERT_EQ(driver->draws.size(), 2u);
        for (const auto& d : driver->draws) {
            EXPECT_EQ(d.colorOp, add ? TEXTUREOP_ADD : TEXTUREOP_SELECTARG2);
            EXPECT_EQ(d.colorArg2, TEXTUREARG_DIFFUSE);
        }
        EXPECT_EQ(driver->colorOp[0], TEXTUREOP_DOTPRODUCT3);
        EXPECT_EQ(driver->colorArg2[0], TEXTUREARG_TEXTURE);
        EXPECT_EQ(driver->StageTexture(0), nullptr);
    }
}

// The failure of B makes the result 1 but does not end the text. C takes the cell B would have
// had, at kX0 + kW and not kX0 + 2 * kW.
TEST_F(DrawTextTest, MissingGlyphIsSkippedWithoutMoving) {
    stub->failing = {'B'};
    qeltest::LogCapture log;
    EXPECT_EQ(Draw("ABC"), 1);
    EXPECT_EQ(Corners(), (Points{{kX0, kY0}, {kX0 + kW, kY0}}));
    EXPECT_EQ(driver->StageTexture(0), nullptr);
    EXPECT_EQ(log.Count(SJIS("フォントのラスタライズに失敗")), 1);
}

TEST_F(DrawTextTest, EmptyTextDrawsNothing) {
    EXPECT_EQ(Draw(""), 0);
    EXPECT_TRUE(driver->draws.empty());
    // A text of line feeds and tabs alone draws nothing either.
    EXPECT_EQ(Draw("\n\t\r\n"), 0);
    EXPECT_TRUE(driver->draws.empty());
}

TEST_F(DrawTextTest, EmptyFontIsReportedOnce) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    std::shared_ptr<IFont> none;
    // Three characters give one report, not one for each, and no quad is drawn.
    EXPECT_EQ(device.DrawText(D3DXVECTOR2{}, none, color, "ABC", -1, 0), 1);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_TRUE(driver->draws.empty());
}

TEST_F(DrawTextTest, GlyphsComeFromTheCache) {
    Draw("ABA");
    Draw("AB");
    // Five quads need just two rasterisations: the second A of "ABA" and both glyphs of the second
    // call are taken from the cache.
    EXPECT_EQ(stub->rasterized, 2);
    EXPECT_EQ(Cache().GetCount(), 2u);
    EXPECT_EQ(driver->draws.size(), 5u);
}

// A limit near the int range with line feeds does not wrap into a small
// or negative count.
TEST_F(DrawTextTest, HugeLimitDrawsEverything) {
    EXPECT_EQ(Draw("A\nB\nC", 0x7FFFFFFF), 0);
    EXPECT_EQ(driver->draws.size(), 3u);
}

// Every character drawn in a frame stays cached until the flip, which
// keeps the 200 used last.
TEST_F(DrawTextTest, FlipTrimsTheFramesGlyphsToTwoHundred) {
    // Builds 250 different two-byte codes. A lead byte has 188 trail bytes, 0x40 to 0xFC without
    // 0x7F: i = 62 gives 0x7E, i = 63 gives 0x80, i = 187 gives 0xFC and i = 188 starts again at
    // 0x89 0x40. A repeated code would make the counts below too small.
    std::string text;
    for (int i = 0; i < 250; ++i) {
        text.push_back(static_cast<char>(0x88 + i / 188));  // lead bytes 0x88, 0x89
        text.push_back(static_cast<char>(0x40 + i % 188 + (i % 188 >= 63)));  // no 0x7F
    }
    device.RenderBegin();
    ASSERT_EQ(Draw(text), 0);
    EXPECT_EQ(driver->draws.size(), 250u);
    // The cache may grow past its 200 within a frame; trimming in the middle of it could drop a
    // glyph that the frame still uses.
    EXPECT_EQ(Cache().GetCount(), 250u);
    device.Flip();
    EXPECT_EQ(Cache().GetCount(), 200u);
    EXPECT_EQ(stub->rasterized, 250);
    // The last 200 are still there; the first 50 are made again.
    Draw(text.substr(100));
    // 100 bytes are 50 characters, so that call drew characters 50 to 249, the very ones the flip
    // kept, and the count has not moved.
    EXPECT_EQ(stub->rasterized, 250);
    Draw(text.substr(0, 100));
    EXPECT_EQ(stub->rasterized, 300);
}

TEST_F(DrawTextTest, ScreenModeChangeEmptiesTheCache) {
    Draw("AB");
    ASSERT_EQ(Cache().GetCount(), 2u);
    // The mode is the one the device already has, and the change still drops the glyphs. The
    // second "AB" therefore rasterises both again, 2 + 2 = 4.
    ASSERT_EQ(device.ChangeScreenMode(2), 0);
    EXPECT_EQ(Cache().GetCount(), 0u);
    Draw("AB");
    EXPECT_EQ(stub->rasterized, 4);
}

// A device that was never given a driver answers 1 with a single report instead of drawing.
TEST(DrawTextDevice, WithoutADriverItIsReported) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    CRenderDevice device;
    std::shared_ptr<IFont> font = std::make_shared<StubFont>("gothic", 8, 16);
    EXPECT_EQ(device.DrawText(D3DXVECTOR2{}, font, COLOR32::White(255), "A", -1, 0), 1);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_NE(answer.LastText().find(SJIS("ドライバが作成されていません")), std::string::npos);
}

// The device's glyph textures go before its driver does.
TEST(DrawTextDevice, GlyphTexturesEndWithTheDevice) {
    // The driver lives outside the inner block, so it outlasts the device, and the end of the
    // texture can only come from the device going away.
    auto driver = std::make_shared<qeltest::RecordingDriver>();
    std::weak_ptr<ITextuerBuffer> texture;
    {
        CRenderDevice device;
        RENDERDEVICEPARAM param;
        param.screenMode = 2;
        ASSERT_EQ(device.Create(driver, &param), 0);
        std::shared_ptr<IFont> font = std::make_shared<StubFont>("gothic", 8, 16);
        device.DrawText(D3DXVECTOR2{}, font, COLOR32::White(255), "A", -1, 0);
        ASSERT_EQ(driver->draws.size(), 1u);
        // Only a weak pointer is kept, so the test does not prolong the texture's life. The glyph
        // is already cached by the draw above.
        texture = device.GetGlyphCache()->Get(font, 'A').GetTextuerBuffer();
        EXPECT_FALSE(texture.expired());
    }
    EXPECT_TRUE(texture.expired());
    // The test registers no driver itself, so a null pointer here means that the device left none
    // registered when it went.
    EXPECT_EQ(GetVideoCardDriver(), nullptr);
}

}  // namespace
