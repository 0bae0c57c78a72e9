// Image textures and their shared cache; render textures across a mode
// change and surface copies.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "LogCapture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/QelDeviceResource.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelTextuerImage.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"
#include "RenderFixture.h"

using namespace QelSDK;

namespace {

// The B, G, R bytes of pixel (x, y) of a surface in a 24- or 32-bit format.
std::uint32_t Pixel(ISurfaceBuffer& surface, int x, int y) {
    std::shared_ptr<ISurfaceBufferInfo> info;
    // The lock fills info and holds the surface until the function returns. It is declared after
    // info, so it is destroyed first.
    CSurfaceBufferLock lock(&surface, info);
    const int bytes = static_cast<int>(GetPixelFormatBits(surface.GetFormat()) / 8);
    // Starts at zero because a 24-bit pixel fills only three of the four bytes. With the lowest
    // byte first, B, G, R in memory reads as 0xRRGGBB; a 32-bit pixel has its fourth byte masked
    // off so that both formats compare equal.
    std::uint32_t v = 0;
    std::memcpy(&v, info->GetLine(static_cast<std::uint32_t>(y)) + x * bytes,
                static_cast<std::size_t>(bytes));
    return bytes == 4 ? v & 0xFFFFFFu : v;
}

class TextuerImageTest : public qeltest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        WriteBmp("pics/Pic.bmp", 8, 4);
    }
};

TEST_F(TextuerImageTest, OtherLetterCaseSharesOneDecodedPicture) {
    CTextuerImage a, b;
    ASSERT_EQ(a.Load("pics\\Pic.bmp"), 0);
    ASSERT_EQ(b.Load("PICS\\pic.BMP"), 0);
    EXPECT_EQ(driver->Count("CreateTextuerBuffer()"), 1);
    EXPECT_EQ(a.GetTextuerBuffer(), b.GetTextuerBuffer());
    EXPECT_EQ(b.GetWidth(), 8);
    EXPECT_EQ(b.GetHeight(), 4);
    // The cache ignores letter case, but each object keeps the name as its caller wrote it.
    EXPECT_EQ(a.GetFileName(), "pics\\Pic.bmp");
    EXPECT_EQ(b.GetFileName(), "PICS\\pic.BMP");
}

TEST_F(TextuerImageTest, EntryLivesWhileAnyHolderKeepsIt) {
    std::size_t before = GetTextuerCacheCount();
    CTextuerImage a, b;
    a.Load("pics\\pic.bmp");
    b.Load("pics\\pic.bmp");
    a.Release();
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_EQ(a.GetFileName(), "");
    EXPECT_EQ(GetTextuerCacheCount(), before + 1);
    b.Release();
    EXPECT_EQ(GetTextuerCacheCount(), before);
    ASSERT_EQ(a.Load("pics\\pic.bmp"), 0);
    // The entry went with its last holder, so this Load reads the file again and makes a second
    // texture.
    EXPECT_EQ(driver->Count("CreateTextuerBuffer()"), 2);  // decoded again
}

TEST_F(TextuerImageTest, CopyIsOneMoreHolder) {
    std::size_t before = GetTextuerCacheCount();
    // Held by pointer so that the original can be destroyed while the copy lives on.
    auto first = std::make_unique<CTextuerImage>();
    first->Load("pics\\pic.bmp");
    CTextuerImage copy(*first);
    EXPECT_TRUE(copy.IsLoaded());
    EXPECT_EQ(copy.GetTextuerBuffer(), first->GetTextuerBuffer());
    first.reset();
    // The copy counts as a holder of its own, so the entry outlives the object it was copied from.
    EXPECT_EQ(GetTextuerCacheCount(), before + 1);
    copy.Release();
    EXPECT_EQ(GetTextuerCacheCount(), before);
}

TEST_F(TextuerImageTest, FailuresNameTheirStepAndCacheNothing) {
    dir.WriteFile("junk.bin", "not a picture at all, not even close");
    qeltest::image::BmpRecipe shortBmp;
    shortBmp.width = 64;
    shortBmp.height = 64;
    qeltest::image::Bytes bytes = qeltest::image::MakeBmp(shortBmp);
    // Even at one byte per pixel, 64 x 64 needs 4096 bytes, so the pixels break off early. The
    // start of the file is still recognised, which is why this fails at step 3 and not at step 2.
    bytes.resize(200);
    dir.WriteFile("short.bmp", std::string(bytes.begin(), bytes.end()));
    qeltest::LogCapture log;
    std::size_t before = GetTextuerCacheCount();
    CTextuerImage t;
    EXPECT_EQ(t.Load("missing.bmp"), 1);
    // The log is searched for Shift-JIS text, so the expected message is converted first.
    EXPECT_EQ(log.Count(ToSjis("missing.bmp のファイルが見つかりませんでした")), 1);
    EXPECT_EQ(t.Load("junk.bin"), 2);
    EXPECT_EQ(log.Count(ToSjis("junk.bin の読み取りクラスの作成に失敗")), 1);
    EXPECT_EQ(t.Load("short.bmp"), 3);
    EXPECT_EQ(log.Count(ToSjis("short.bmp の読み込みに失敗")), 1);
    // With no side length allowed the driver can make no texture, so a good picture gets as far as
    // the last step and fails there.
    driver->Log().maxTextureSide = 0;
    EXPECT_EQ(t.Load("pics\\pic.bmp"), 4);
    EXPECT_EQ(log.Count(ToSjis("pics\\pic.bmp のテクスチャバッファの作成に失敗")), 1);
    EXPECT_FALSE(t.IsLoaded());
    // None of the four failures may leave an entry behind, or a later Load could be handed a
    // broken picture.
    EXPECT_EQ(GetTextuerCacheCount(), before);
}

TEST_F(TextuerImageTest, FailedLoadReleasesTheEarlierPicture) {
    CTextuerImage t;
    t.Load("pics\\pic.bmp");
    // The old picture goes even though the new one cannot be loaded, so the return value has to be
    // checked before the texture is used again.
    EXPECT_EQ(t.Load("missing.bmp"), 1);
    EXPECT_FALSE(t.IsLoaded());
    EXPECT_FALSE(t.HasTextuerBuffer());
    qeltest::MessageBoxAnswer no(7);
    EXPECT_EQ(t.GetWidth(), 0);
    EXPECT_EQ(no.Count(), 1);  // "まだ読み込まれていません"
}

TEST_F(TextuerImageTest, OddWidthGoesToSixteenBitsAndKeepsThePictureSize) {
    WriteBmp("wide.bmp", 641, 480);
    driver->m_bIs16BitTextuer = true;
    driver->Log().padTexturesToPowerOfTwo = true;
    CTextuerImage t;
    ASSERT_EQ(t.Load("wide.bmp"), 0);
    EXPECT_EQ(t.GetTextuerBuffer()->GetFormat(), PF_R5G6B5);
    // The padded texture is 1024 wide, the next power of two above 641, while GetWidth and
    // GetHeight still give the size of the picture.
    EXPECT_EQ(t.GetTextuerBuffer()->GetWidth(), 1024u);
    EXPECT_EQ(t.GetWidth(), 641);
    EXPECT_EQ(t.GetHeight(), 480);
}

TEST_F(TextuerImageTest, HalvedTextureIsFilledCroppedNotScaled) {
    WriteBmp("big.bmp", 300, 200);
    CTextuerImage full, half;
    ASSERT_EQ(full.Load("big.bmp"), 0);
    // Drops the cache entry; otherwise the next Load would share the full-size texture and never
    // meet the new limit.
    full.Release();
    // 300 is over the limit of 200, so both sides are halved once, to 150 x 100.
    driver->Log().maxTextureSide = 200;
    ASSERT_EQ(half.Load("big.bmp"), 0);
    auto texture = half.GetTextuerBuffer();
    EXPECT_EQ(texture->GetWidth(), 150u);
    EXPECT_EQ(texture->GetHeight(), 100u);
    // The same texels at the same coordinates as the picture itself.
    CTextuerImage reference;
    driver->Log().maxTextureSide = 16384;
    // The entry has to go again so that the reference is made under the large limit. The local
    // texture pointer keeps the halved one alive for the comparison.
    half.Release();
    ASSERT_EQ(reference.Load("big.bmp"), 0);
    auto whole = reference.GetTextuerBuffer()->GetSurfaceLevel0();
    auto cropped = texture->GetSurfaceLevel0();
    // The four corners of the 150 x 100 texture and one point inside. Scaling would put the
    // picture's pixel near (298, 198) at (149, 99), while cropping keeps its own (149, 99).
    for (auto [x, y] : {std::pair{0, 0}, {149, 0}, {0, 99}, {149, 99}, {77, 33}})
        EXPECT_EQ(Pixel(*cropped, x, y), Pixel(*whole, x, y)) << x << "," << y;
}

TEST_F(TextuerImageTest, TwoThreadsLoadAndReleaseTheSamePicture) {
    std::size_t before = GetTextuerCacheCount();
    // Both threads add to this, and the checks wait until they are joined, so no test macro runs
    // inside the worker.
    std::atomic<int> failures{0};
    auto work = [&] {
        // Both spellings lead to one entry, and each round gives up its holders, so the threads
        // keep making, sharing and dropping that entry against each other. The copy is made before
        // the release, so the count also rises while another thread may be changing it.
        for (int i = 0; i < 200; ++i) {
            CTextuerImage t;
            if (t.Load(i % 2 ? "pics\\pic.bmp" : "PICS\\PIC.BMP") != 0 || t.GetWidth() != 8)
                ++failures;
            CTextuerImage copy(t);
            t.Release();
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(GetTextuerCacheCount(), before);
}

using TextuerTemporaryTest = qeltest::RenderFixture;

TEST_F(TextuerTemporaryTest, UnchangedRenderTargetKeepsItsTexture) {
    CTextuerTemporary t;
    ASSERT_EQ(t.CreateRenderTarget(256, 128, PF_A8R8G8B8), 0);
    ITextuerBuffer* first = t.GetTextuerBuffer().get();
    ASSERT_EQ(t.CreateRenderTarget(256, 128, PF_A8R8G8B8), 0);
    EXPECT_EQ(t.GetTextuerBuffer().get(), first);
    // Equal addresses alone could come from a new texture placed where the old one was; the
    // creation count shows that none was made.
    EXPECT_EQ(driver->Log().textureCreates, 1);
    ASSERT_EQ(t.Create(256, 128, PF_A8R8G8B8), 0);  // no longer a render target: made anew
    EXPECT_EQ(driver->Log().textureCreates, 2);
}

TEST_F(TextuerTemporaryTest, ModeChangeMakesItAgainEmptyWithItsSize) {
    CTextuerTemporary t;
    ASSERT_EQ(t.CreateRenderTarget(320, 240, PF_X8R8G8B8), 0);
    std::weak_ptr<ITextuerBuffer> old = t.GetTextuerBuffer();
    BroadcastLostDevice();
    EXPECT_TRUE(t.IsLost());
    // Direct3D 9 cannot reset a device while default-pool resources are held, so the old texture
    // must be fully released by the loss and not just marked.
    EXPECT_TRUE(old.expired());
    BroadcastResetDevice();
    EXPECT_FALSE(t.IsLost());
    ASSERT_TRUE(t.HasTextuerBuffer());
    EXPECT_EQ(t.GetWidth(), 320);
    EXPECT_EQ(t.GetHeight(), 240);
    // The remade texture must be a render target again, so the kind is remembered along with the
    // size. The cast relies on the recording driver having made it.
    EXPECT_TRUE(static_cast<qeltest::RecordingTextuer&>(*t.GetTextuerBuffer()).IsRenderTarget());
}

TEST_F(TextuerTemporaryTest, FailedResetStaysLostUntilTheNextOne) {
    CTextuerTemporary t;
    t.Create(64, 64, PF_A8R8G8B8);
    BroadcastLostDevice();
    // Set only after the texture was created and lost, so that the remake is the step that fails.
    driver->Log().maxTextureSide = 0;
    qeltest::LogCapture log;
    // Called directly because the broadcast's result is not looked at in these tests and the
    // return value matters here.
    EXPECT_EQ(t.OnResetDevice(), 1);
    EXPECT_TRUE(t.IsLost());
    EXPECT_EQ(log.Count(ToSjis("64x64 mode 0 のレンダリングテクスチャの作成に失敗")), 1);
    driver->Log().maxTextureSide = 16384;
    // Size, format and mode survive the failed attempt, so a later reset can still make the
    // texture.
    EXPECT_EQ(t.OnResetDevice(), 0);
    EXPECT_FALSE(t.IsLost());
    EXPECT_EQ(t.GetWidth(), 64);
}

TEST_F(TextuerTemporaryTest, CopyFromTakesTheExactFormatOrNothing) {
    CSurfaceBufferMemory surface;
    surface.Create(640, 480, PF_X8R8G8B8);
    // Bytes in B, G, R, A order: opaque red, which Pixel reads as 0xFF0000. The last pixel is
    // checked because a copy that stops short would miss it.
    const std::uint8_t red[4] = {0, 0, 255, 255};
    CPlaneTransiter::Fill(&surface, nullptr, red);
    CTextuerTemporary t;
    ASSERT_EQ(t.CopyFrom(surface), 0);
    EXPECT_EQ(t.GetTextuerBuffer()->GetFormat(), PF_X8R8G8B8);
    EXPECT_EQ(Pixel(*t.GetTextuerBuffer()->GetSurfaceLevel0(), 639, 479), 0xFF0000u);

    CTextuerTemporary refused;
    driver->Log().refusedFormats = {PF_X8R8G8B8};
    int creates = driver->Log().textureCreates;
    EXPECT_EQ(refused.CopyFrom(surface), 1);
    // One attempt and no more: a refused format is not replaced by a similar one.
    EXPECT_EQ(driver->Log().textureCreates, creates + 1);

    // The format is allowed again, so creation succeeds and only the copy fails, which has its own
    // return value.
    driver->Log().refusedFormats.clear();
    driver->copyResult = 1;
    qeltest::LogCapture log;
    CTextuerTemporary failed;
    EXPECT_EQ(failed.CopyFrom(surface), 2);
    EXPECT_EQ(log.Count(ToSjis("640x480 のテクスチャのコピーに失敗")), 1);
}

TEST_F(TextuerTemporaryTest, SizeOfAnUncreatedTextureIsReported) {
    CTextuerTemporary t;
    qeltest::MessageBoxAnswer no(7);
    EXPECT_EQ(t.GetWidth(), 0);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_EQ(t.Create(-5, 10, PF_A8R8G8B8), 1);
    // A negative size is turned down before the driver is asked for a texture.
    EXPECT_EQ(driver->Log().textureCreates, 0);
}

}  // namespace
