// Glyph textures and the glyph cache over the recording driver.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FontFixtures.h"
#include "LogCapture.h"
#include "QelSDK/Graphic/QelDeviceResource.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"
#include "QelSDK/Graphic/QelTextuerFontCache.h"
#include "QelSDK/Graphic/Windows/QelFontWindows.h"
#include "QelTestSupport.h"
#include "RecordingVideoCardDriver.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using qeltest::LogCapture;
using qeltest::MessageBoxAnswer;

using fonttest::StubFont;

namespace {

// Publishes a recording driver for the length of a test.
class GlyphTest : public ::testing::Test {
protected:
    // The driver member is built before this body runs, so the raw pointer is already valid. The
    // fixture keeps the ownership and hands out only the pointer.
    GlyphTest() { SetVideoCardDriver(driver.get()); }
    // This body runs before the members are destroyed, so the published pointer is withdrawn while
    // the driver still exists and never dangles.
    ~GlyphTest() override { SetVideoCardDriver(nullptr); }

    // Each call makes a new font, even for equal arguments, and records it in stubs so that
    // Rasterized can sum its work. A font that a test builds directly is not in that sum, so such
    // a test reads the stub's own counter.
    std::shared_ptr<IFont> Stub(int width = 8, int height = 16,
                                const std::string& face = "gothic") {
        auto font = std::make_shared<StubFont>(face, width, height);
        stubs.push_back(font);
        return font;
    }
    int Rasterized() const {
        int n = 0;
        for (const auto& s : stubs) n += s->rasterized;
        return n;
    }

    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
    std::vector<std::shared_ptr<StubFont>> stubs;
    LogCapture log;
};

// The first pixel of a texture's level 0, as the bytes B, G, R, A (or the
// 16-bit word's two bytes).
std::vector<int> FirstPixel(ITextuerBuffer& texture) {
    auto surface = texture.GetSurfaceLevel0();
    std::shared_ptr<ISurfaceBufferInfo> info;
    // The lock fills info in. The bytes are copied into the result before the locals go, and the
    // lock, declared after the surface, is released before it.
    CSurfaceBufferLock lock(surface.get(), info);
    const int bytes = texture.GetFormat() == PF_A8R8G8B8 ? 4 : 2;
    return std::vector<int>(info->GetLine(0), info->GetLine(0) + bytes);
}

TEST_F(GlyphTest, GlyphTextureHoldsTheCell) {
    std::shared_ptr<IFont> font = Stub(7, 14);
    struct Case {
        std::uint16_t code;
        int width;
    };
    // 0xB1 has its high bit set yet expects the single cell of 7, so the width must follow from
    // the code being one byte or two. The codes above 0xFF expect 2 x 7 = 14.
    for (Case c : {Case{'A', 7}, Case{0x82A0, 14}, Case{0xE040, 14}, Case{0xB1, 7}}) {
        CTextuerFontChar glyph;
        ASSERT_EQ(glyph.Create(font, c.code), 0);
        ASSERT_TRUE(glyph.HasTextuerBuffer());
        EXPECT_EQ(glyph.GetWidth(), c.width) << std::hex << c.code;
        EXPECT_EQ(glyph.GetHeight(), 14);
        EXPECT_EQ(glyph.GetTextuerBuffer()->GetWidth(), static_cast<unsigned>(c.width));
        EXPECT_EQ(glyph.GetTextuerBuffer()->GetFormat(), PF_A8R8G8B8);
        EXPECT_EQ(FirstPixel(*glyph.GetTextuerBuffer()), (std::vector<int>{0, 0, 0, 255}));
        EXPECT_EQ(glyph.GetCode(), c.code);
    }
}

// With 16-bit textures preferred a glyph is A4R4G4B4 and keeps 16 alpha
// levels: the cell alpha 36 of a gray level 1 in a narrow font becomes 2.
TEST_F(GlyphTest, SixteenBitTexturesKeepSixteenAlphaLevels) {
    fonttest::FakeGlyphSource source;
    source.Solid('A', 1, 1, 0, 14, 1);
    driver->m_bIs16BitTextuer = true;
    std::shared_ptr<IFont> font =
        std::make_shared<CFontWindows>(SJIS("ＭＳ ゴシック"), 7, 14, true);
    CTextuerFontChar glyph;
    ASSERT_EQ(glyph.Create(font, 'A'), 0);
    EXPECT_EQ(glyph.GetTextuerBuffer()->GetFormat(), PF_A4R4G4B4);
    const std::vector<int> pixel = FirstPixel(*glyph.GetTextuerBuffer());
    // The word is stored low byte first: byte 0 holds green and blue, byte 1 alpha in its high
    // nibble and red in its low one. Alpha 36 of 255 gives 36 >> 4 = 2, and scaling to 15 levels,
    // 36 x 15 / 255 = 2.1, gives the same.
    EXPECT_EQ(pixel[1] >> 4, 2) << "alpha nibble";
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1] & 0x0F, 0);

    // The same font now gives a 32-bit glyph, so the preference counts when a glyph is created and
    // is no property of the font. The alpha comes through as the full 36.
    driver->m_bIs16BitTextuer = false;
    CTextuerFontChar wide;
    ASSERT_EQ(wide.Create(font, 'A'), 0);
    EXPECT_EQ(wide.GetTextuerBuffer()->GetFormat(), PF_A8R8G8B8);
    EXPECT_EQ(FirstPixel(*wide.GetTextuerBuffer())[3], 36);
}

// A texture halved on creation is smaller than the cell; the copy keeps to
// it.
TEST_F(GlyphTest, HalvedTextureTakesTheCellsCorner) {
    // The full-width cell of a 12 x 24 font is 24 x 24. Halving until a side fits into 10 gives
    // 24, 12, 6, hence the 6 x 6 texture. GetWidth still answers the cell's 24, so layout does not
    // depend on the texture's size.
    driver->Log().maxTextureSide = 10;
    std::shared_ptr<IFont> font = Stub(12, 24);
    CTextuerFontChar glyph;
    ASSERT_EQ(glyph.Create(font, 0x82A0), 0);
    EXPECT_EQ(glyph.GetTextuerBuffer()->GetWidth(), 6u);
    EXPECT_EQ(glyph.GetTextuerBuffer()->GetHeight(), 6u);
    EXPECT_EQ(glyph.GetWidth(), 24);
    EXPECT_EQ(FirstPixel(*glyph.GetTextuerBuffer())[3], 255);
}

// One way for Create to fail. The answer is 1 when the texture cannot be made and 2 when the font
// cannot draw; logLine is turned into Shift-JIS before it is looked up in the log.
struct FailureCase {
    const char* what;
    const char* logLine;
    int answer;
    // Makes the font and refuses what the case needs.
    std::function<std::shared_ptr<IFont>(qeltest::RecordingDriver&)> setUp;
};

TEST_F(GlyphTest, FailuresLeaveTheGlyphEmpty) {
    const FailureCase cases[] = {
        {"no format the device takes", "テクスチャバッファの作成に失敗", 1,
         [](qeltest::RecordingDriver& d) {
             // Both alpha formats are refused, so a driver that turns down one cannot be satisfied
             // with the other.
             d.Log().refusedFormats = {PF_A8R8G8B8, PF_A4R4G4B4};
             return std::make_shared<StubFont>("gothic", 8, 16);
         }},
        {"rasterising fails", "フォントのラスタライズに失敗", 2,
         [](qeltest::RecordingDriver&) {
             auto font = std::make_shared<StubFont>("gothic", 8, 16);
             font->fail = true;
             return font;
         }},
        {"a cell of width 0", "テクスチャバッファの作成に失敗", 1,
         [](qeltest::RecordingDriver&) { return std::make_shared<StubFont>("gothic", 0, 16); }},
        {"a negative height", "テクスチャバッファの作成に失敗", 1,
         [](qeltest::RecordingDriver&) { return std::make_shared<StubFont>("gothic", 8, -16); }},
        {"a width whose double overflows", "テクスチャバッファの作成に失敗", 1,
         [](qeltest::RecordingDriver&) {
             // The loop asks for a double-byte code, whose cell is twice the font's width. 2 x
             // 0x7FFFFFFF is 4294967294, which no 32-bit int holds, and Create has to answer 1
             // instead of going on with a wrapped width.
             return std::make_shared<StubFont>("gothic", 0x7FFFFFFF, 16);
         }},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both resets come before setUp. A log line left over would spoil the count of exactly 1,
        // and formats still refused from the first case would turn the rasterising failure's
        // answer from 2 into 1.
        log.Clear();
        driver->Log().refusedFormats.clear();
        std::shared_ptr<IFont> font = c.setUp(*driver);
        CTextuerFontChar glyph;
        EXPECT_EQ(glyph.Create(font, 0x82A0), c.answer);
        EXPECT_FALSE(glyph.HasTextuerBuffer());
        EXPECT_EQ(log.Count(ToSjis(c.logLine)), 1);
    }
}

TEST_F(GlyphTest, EmptyFontIsReportedAndGivesAnEmptyGlyph) {
    MessageBoxAnswer answer(platform::IDNO);
    std::shared_ptr<IFont> none;
    CTextuerFontChar glyph;
    // A missing font gives the same answer as a failed rasterisation, but it is reported in a
    // message box.
    EXPECT_EQ(glyph.Create(none, 'A'), 2);
    EXPECT_FALSE(glyph.HasTextuerBuffer());
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_NE(answer.LastText().find(SJIS("フォントが作成されていません")), std::string::npos);
    // Asking an empty glyph for its width answers 0 and brings up a second box, whereas
    // HasTextuerBuffer above asked without one. Code that only wants to know whether a glyph is
    // usable should call the latter.
    EXPECT_EQ(glyph.GetWidth(), 0);
    EXPECT_EQ(answer.Count(), 2);

    CTextuerFontCache cache;
    // The cache reports the missing font with a text of its own, hands back an empty glyph and
    // stores nothing under any key.
    CTextuerFontChar cached = cache.Get(none, 'A');
    EXPECT_FALSE(cached.HasTextuerBuffer());
    EXPECT_EQ(answer.Count(), 3);
    EXPECT_NE(answer.LastText().find("NULL"), std::string::npos);
    EXPECT_EQ(cache.GetCount(), 0u);
}

TEST_F(GlyphTest, GlyphsAreRemadeAfterAReset) {
    std::shared_ptr<IFont> font = Stub();
    CTextuerFontChar glyph;
    ASSERT_EQ(glyph.Create(font, 'A'), 0);
    CTextuerFontChar copy = glyph;
    EXPECT_EQ(copy.GetTextuerBuffer(), glyph.GetTextuerBuffer());
    CTextuerFontChar empty;

    MessageBoxAnswer answer(platform::IDNO);
    // The loss has to be broadcast before the reset: it makes both glyphs drop the texture they
    // share, and the reset then has something to rebuild.
    BroadcastLostDevice();
    EXPECT_FALSE(glyph.HasTextuerBuffer());
    EXPECT_FALSE(copy.HasTextuerBuffer());
    BroadcastResetDevice();
    EXPECT_TRUE(glyph.HasTextuerBuffer());
    EXPECT_TRUE(copy.HasTextuerBuffer());
    // Each glyph rebuilds for itself, so the two that shared a texture now have one each. That
    // makes three rasterisations: one at creation and two after the reset.
    EXPECT_NE(copy.GetTextuerBuffer(), glyph.GetTextuerBuffer());
    EXPECT_FALSE(empty.HasTextuerBuffer());
    EXPECT_EQ(answer.Count(), 0) << "an empty glyph has nothing to remake";
    EXPECT_EQ(Rasterized(), 3);

    glyph.Release();
    EXPECT_FALSE(glyph.HasTextuerBuffer());
    // The width outlives Release, but one box has appeared by the end of these calls, where the
    // loss and the reset raised none.
    EXPECT_EQ(glyph.GetWidth(), 8);
    EXPECT_EQ(answer.Count(), 1) << "no font after Release";
}

TEST_F(GlyphTest, CopiesAreResourcesOfTheirOwn) {
    // Measured first, so that resources alive outside this test do not matter.
    const std::size_t before = GetActiveDeviceResourceCount();
    {
        std::shared_ptr<IFont> font = Stub();
        CTextuerFontChar glyph;
        glyph.Create(font, 'A');
        CTextuerFontChar copy(glyph);
        CTextuerFontChar assigned;
        assigned = glyph;
        // The original, the copy constructed and the copy assigned each register, although they
        // share one texture. Both ways of copying must register, or a copy would miss the device
        // broadcasts.
        EXPECT_EQ(GetActiveDeviceResourceCount(), before + 3);
        EXPECT_EQ(assigned.GetTextuerBuffer(), glyph.GetTextuerBuffer());
    }
    // The inner block has ended, so all three glyphs have signed off again.
    EXPECT_EQ(GetActiveDeviceResourceCount(), before);
}

TEST_F(GlyphTest, SameCharacterIsRasterisedOnce) {
    CTextuerFontCache cache;
    std::shared_ptr<IFont> font = Stub();
    CTextuerFontChar a = cache.Get(font, 'A');
    CTextuerFontChar b = cache.Get(font, 'A');
    EXPECT_EQ(a.GetTextuerBuffer(), b.GetTextuerBuffer());
    EXPECT_EQ(Rasterized(), 1);
    EXPECT_EQ(driver->Log().textureCreates, 1);
    EXPECT_EQ(cache.GetCount(), 1u);
    // The counter counts requests, hits included, so two requests for one entry make 2. Trim needs
    // this, since a hit has to renew the entry's place in the order of use.
    EXPECT_EQ(cache.GetUseCounter(), 2);
}

// The key is face, width, height and code: fonts that agree on those share
// glyphs, whichever kind of glyph they draw.
TEST_F(GlyphTest, FontsOfOneFaceAndSizeShareGlyphs) {
    CTextuerFontCache cache;
    fonttest::FakeGlyphSource source;
    std::shared_ptr<IFont> gray =
        std::make_shared<CFontWindows>(SJIS("ＭＳ ゴシック"), 8, 16, true);
    std::shared_ptr<IFont> mono =
        std::make_shared<CFontWindows>(SJIS("ＭＳ ゴシック"), 8, 16, false);
    // The order in which the two arguments are evaluated is open, but whichever runs first makes
    // the entry and the other finds it.
    EXPECT_EQ(cache.Get(gray, 'A').GetTextuerBuffer(), cache.Get(mono, 'A').GetTextuerBuffer());
    EXPECT_EQ(cache.GetCount(), 1u);

    struct Other {
        const char* face;
        int width, height;
    };
    // Each case differs from gothic 8 x 16 in one part of the key alone, and gothi is a mere
    // prefix of the face name. The cache holds on to the textures, so different addresses do mean
    // different glyphs.
    for (Other o : {Other{"gothic2", 8, 16}, Other{"gothic", 9, 16}, Other{"gothic", 8, 17},
                    Other{"gothi", 8, 16}}) {
        std::shared_ptr<IFont> a = Stub(8, 16, "gothic");
        std::shared_ptr<IFont> b = Stub(o.width, o.height, o.face);
        EXPECT_NE(cache.Get(a, 'B').GetTextuerBuffer(), cache.Get(b, 'B').GetTextuerBuffer())
            << o.face << " " << o.width << "x" << o.height;
    }
}

TEST_F(GlyphTest, FailedCharacterIsNotCachedAndIsRetried) {
    CTextuerFontCache cache;
    auto stub = std::make_shared<StubFont>("gothic", 8, 16);
    std::shared_ptr<IFont> font = stub;
    driver->Log().refusedFormats = {PF_A8R8G8B8, PF_A4R4G4B4};
    EXPECT_FALSE(cache.Get(font, 'A').HasTextuerBuffer());
    EXPECT_EQ(cache.GetCount(), 0u);
    driver->Log().refusedFormats.clear();
    // The second request must try again rather than serve the remembered failure. The single log
    // line below shows that only the first try failed.
    EXPECT_TRUE(cache.Get(font, 'A').HasTextuerBuffer());
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_EQ(log.Count(SJIS("テクスチャバッファの作成に失敗")), 1);
}

// A frame of 250 distinct characters holds all of them until its flip, and
// exactly the 200 used last after it.
TEST_F(GlyphTest, TrimKeepsTheTwoHundredUsedLast) {
    CTextuerFontCache cache;
    auto stub = std::make_shared<StubFont>("gothic", 8, 16);
    std::shared_ptr<IFont> font = stub;
    // Get never evicts: the count may pass 200 within a frame, and only Trim brings it down.
    for (int i = 0; i < 250; ++i) cache.Get(font, static_cast<std::uint16_t>(0x100 + i));
    EXPECT_EQ(cache.GetCount(), 250u);
    cache.Trim();
    EXPECT_EQ(cache.GetCount(), 200u);
    // A second Trim with no use in between finds 200 entries and drops none.
    cache.Trim();
    EXPECT_EQ(cache.GetCount(), 200u);
    EXPECT_EQ(stub->rasterized, 250);
    for (int i = 50; i < 250; ++i) cache.Get(font, static_cast<std::uint16_t>(0x100 + i));
    EXPECT_EQ(stub->rasterized, 250) << "the last 200 stayed";
    // Code 49 is the most recently used of the 50 dropped, and code 50, requested in the loop
    // above, the oldest one kept. Together they pin the limit to exactly 200.
    cache.Get(font, 0x100 + 49);
    EXPECT_EQ(stub->rasterized, 251) << "the first 50 went";
}

// A character used every frame outlives frames of up to 199 others.
TEST_F(GlyphTest, CharacterOfEveryFrameStaysCached) {
    CTextuerFontCache cache;
    auto stub = std::make_shared<StubFont>("gothic", 8, 16);
    std::shared_ptr<IFont> font = stub;
    int next = 0x1000;
    for (int frame = 0; frame < 5; ++frame) {
        // Used first in its frame, this character is the oldest of the frame's 200 when Trim runs,
        // so it sits right at the edge of what is kept. One more character in the frame would push
        // it out.
        cache.Get(font, 'A');
        for (int i = 0; i < 199; ++i) cache.Get(font, static_cast<std::uint16_t>(next++));
        cache.Trim();
    }
    const int before = stub->rasterized;
    cache.Get(font, 'A');
    EXPECT_EQ(stub->rasterized, before);
    // Five frames bring 5 x 199 = 995 new codes, and the repeated character adds a single
    // rasterisation, 996 in all.
    EXPECT_EQ(before, 1 + 5 * 199);
}

// Uses are stamped in 64 bits: passing 2^31 uses keeps the order of use.
TEST_F(GlyphTest, UseOrderSurvivesTwoToTheThirtyOneUses) {
    // Counting starts at 2147483642, so 210 uses end at 2147483852, 205 past the largest signed
    // 32-bit value. Stamps wrapped to 32 bits would turn negative and make the newest characters
    // look oldest.
    CTextuerFontCache cache(std::int64_t{0x7FFFFFFF} - 5);
    auto stub = std::make_shared<StubFont>("gothic", 8, 16);
    std::shared_ptr<IFont> font = stub;
    for (int i = 0; i < 210; ++i) cache.Get(font, static_cast<std::uint16_t>(0x100 + i));
    EXPECT_GT(cache.GetUseCounter(), std::int64_t{0x7FFFFFFF});
    cache.Trim();
    // Trim dropped 210 - 200 = 10 entries, codes 0x100 to 0x109, so the loop starts at 10 and must
    // not rasterise anything.
    for (int i = 10; i < 210; ++i) cache.Get(font, static_cast<std::uint16_t>(0x100 + i));
    EXPECT_EQ(stub->rasterized, 210) << "the ten used first were the ones dropped";
}

TEST_F(GlyphTest, ClearRemakesEveryCharacterAndKeepsCounting) {
    CTextuerFontCache cache;
    std::shared_ptr<IFont> font = Stub();
    CTextuerFontChar held = cache.Get(font, 'A');
    cache.Get(font, 'B');
    const std::int64_t counted = cache.GetUseCounter();
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_TRUE(held.HasTextuerBuffer()) << "a copy keeps its texture";
    CTextuerFontChar again = cache.Get(font, 'A');
    // The held copy keeps the old texture alive, so its address cannot be reused and the
    // comparison is meaningful. Three rasterisations follow: both characters before Clear and one
    // again after it.
    EXPECT_NE(again.GetTextuerBuffer(), held.GetTextuerBuffer());
    EXPECT_EQ(Rasterized(), 3);
    EXPECT_EQ(cache.GetUseCounter(), counted + 1);
}

// Keys order by code first, then the face byte by byte (bytes above 0x7F
// after ASCII), width and height unsigned.
TEST(GlyphKey, Order) {
    struct Case {
        GLYPHKEY a, b;
    };
    // In each pair a comes first. The first pair shows that the code outranks the face, and 8 x 99
    // before 9 x 1 that width outranks height. A size of -1 sorts last because it compares as
    // 0xFFFFFFFF.
    const Case cases[] = {
        {{"z", 8, 16, 1}, {"a", 8, 16, 2}},           {{"ab", 8, 16, 1}, {"abc", 8, 16, 1}},
        {{"a", 8, 16, 1}, {"\x82", 8, 16, 1}},        {{"a", 8, 16, 1}, {"a", -1, 16, 1}},
        {{"a", 8, 16, 1}, {"a", 8, -1, 1}},           {{"a", 8, 99, 1}, {"a", 9, 1, 1}},
        {{"a", 8, 16, 0x7FFF}, {"a", 8, 16, 0x8000}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.a < c.b) << c.a.faceName << " " << c.b.faceName;
        // The reverse must fail as well, since a strict order never holds both ways.
        EXPECT_FALSE(c.b < c.a);
    }
}

}  // namespace
