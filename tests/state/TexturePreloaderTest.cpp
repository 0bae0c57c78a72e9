/*
 * Queues picture requests and clears on CTexturePreloader and checks the outcome by three counts:
 * the pictures it holds, the entries in the texture cache and the textures the driver was asked to
 * create. The work is done in the background, so tests that need it finished wait for idle before
 * they read the counts. Cache sizes are compared with a count taken at the start of the test.
 */
#include <chrono>
#include <string>
#include <thread>

#include "CTexturePreloader.h"
#include "LogCapture.h"
#include "RenderState.h"

namespace {

using QelSDK::GetTextuerCacheCount;

class TexturePreloader : public statetest::RenderGameFolder {
protected:
    TexturePreloader() {
        for (const char* name : {"a", "b", "c"})
            WritePicture(std::string("pics/") + name + ".png", 8, 4);
    }
    // Waits, as the game does, until the preloader is idle (at most 5 s).
    bool WaitIdle() {
        for (int i = 0; i < 500; ++i) {
            if (preloader_.IsIdle()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Time ran out. Callers assert on the result, because the counts they read next could
        // still be changing.
        return false;
    }
    int Creates() const { return driver->Count("CreateTextuerBuffer()"); }

    CTexturePreloader preloader_;
};

TEST_F(TexturePreloader, OptionOffDoesNothingAndIsIdle) {
    preloader_.Start(false);
    preloader_.Request("pics\\a.png");
    preloader_.Clear();
    EXPECT_TRUE(preloader_.IsIdle());
    // Gives a load that should not happen time to show up; read at once, the zero counts would
    // prove little.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(preloader_.GetLoadedCount(), 0u);
    EXPECT_EQ(Creates(), 0);
}

TEST_F(TexturePreloader, IdleOnlyOnceTheLastRequestIsInMemory) {
    std::size_t cached = GetTextuerCacheCount();
    preloader_.Start(true);
    preloader_.Request("pics\\a.png");
    preloader_.Request("pics\\b.png");
    preloader_.Request("pics\\c.png");
    EXPECT_FALSE(preloader_.IsIdle());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(preloader_.GetLoadedCount(), 3u);
    EXPECT_EQ(GetTextuerCacheCount(), cached + 3);
    // The main thread's load now finds the picture in the cache.
    QelSDK::CTextuerImage onMain;
    EXPECT_EQ(onMain.Load("pics\\b.png"), 0);
    // A cache miss would have created a fourth texture.
    EXPECT_EQ(Creates(), 3);
}

TEST_F(TexturePreloader, ClearAfterThreeRequestsRunsAfterThem) {
    std::size_t cached = GetTextuerCacheCount();
    preloader_.Start(true);
    preloader_.Request("pics\\a.png");
    preloader_.Request("pics\\b.png");
    preloader_.Request("pics\\c.png");
    preloader_.Clear();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Creates(), 3);  // all three were loaded first
    EXPECT_EQ(preloader_.GetLoadedCount(), 0u);
    EXPECT_EQ(GetTextuerCacheCount(), cached);  // and then let go
}

TEST_F(TexturePreloader, OneFileTwiceIsReadOnceAndHeldTwice) {
    std::size_t cached = GetTextuerCacheCount();
    preloader_.Start(true);
    preloader_.Request("pics\\a.png");
    // The same file in other letter case must find the first entry, yet count as a second hold.
    preloader_.Request("PICS\\A.png");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Creates(), 1);
    EXPECT_EQ(preloader_.GetLoadedCount(), 2u);
    EXPECT_EQ(GetTextuerCacheCount(), cached + 1);
}

TEST_F(TexturePreloader, StoppingDropsTheWaitingCommands) {
    preloader_.Start(true);
    for (int i = 0; i < 40; ++i) preloader_.Request("pics\\a.png");
    preloader_.Stop();
    EXPECT_TRUE(preloader_.IsIdle());
    // How many of the 40 requests get through before Stop depends on timing, so only an upper
    // bound is checked.
    EXPECT_LE(preloader_.GetLoadedCount(), 2u);
}

TEST_F(TexturePreloader, RequestsBeyondTheQueueAreDroppedAndLoggedOnce) {
    qeltest::LogCapture log;
    preloader_.Start(true);
    // None of these pictures exists. The 300 requests are meant to overfill the queue, and however
    // many are dropped, one log line is expected.
    for (int i = 0; i < 300; ++i) preloader_.Request("pics\\missing" + std::to_string(i) + ".png");
    preloader_.Clear();  // a clear is never dropped
    EXPECT_EQ(log.Count(SJIS("先読みの要求が多すぎます")), 1);
    preloader_.Stop();
    EXPECT_TRUE(preloader_.IsIdle());
}

}  // namespace
