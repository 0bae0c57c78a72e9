/*
 * Exercises a cache of executable blocks that is looked up by string key and holds ten entries,
 * dropping the one used longest ago. Allocating and finding a block both give it a fresh stamp
 * from a rising counter, and the smallest stamp decides what goes. Two tests replace the
 * platform's executable memory with one that refuses to map or to seal, and the last checks a
 * single block after sealing.
 */
#include <gtest/gtest.h>

#include <string>

#include "PixelFixtures.h"
#include "QelSDK/Graphic/DazeZivozad/QelExecuteMemoryManager.h"

using namespace QelSDK;

namespace {

// The keys share a long prefix and differ only at the end, so a lookup has to compare them whole.
std::string Key(int i) { return std::string(20, 'a') + std::to_string(i); }

TEST(ExecuteMemoryManager, ElevenKeysLeaveTenAndDropTheLeastRecentlyUsed) {
    CExecuteMemoryManager manager;
    for (int i = 0; i < 11; ++i) ASSERT_NE(manager.Allocate(Key(i), 4096), nullptr);
    EXPECT_EQ(manager.GetCount(), 10u);
    EXPECT_FALSE(manager.Holds(Key(0)));
    EXPECT_EQ(manager.Find(Key(0)), nullptr);
    // A hit refreshes: key 1 survives the next insertion, key 2 goes.
    EXPECT_NE(manager.Find(Key(1)), nullptr);
    manager.Allocate(Key(11), 4096);
    EXPECT_TRUE(manager.Holds(Key(1)));
    EXPECT_FALSE(manager.Holds(Key(2)));
}

TEST(ExecuteMemoryManager, AllocatingAHeldKeyAnswersItsBlock) {
    CExecuteMemoryManager manager;
    std::uint8_t* first = manager.Allocate(Key(1), 4096);
    EXPECT_EQ(manager.Allocate(Key(1), 4096), first);
    EXPECT_EQ(manager.Find(Key(1)), first);
    EXPECT_EQ(manager.GetCount(), 1u);
}

TEST(ExecuteMemoryManager, TheUseStampDoesNotWrapAt32Bits) {
    // With a 32-bit stamp the block allocated after the wrap would carry the
    // smallest stamp and be the one evicted at once.
    CExecuteMemoryManager manager;
    // Eight below 2^32, so the ten allocations that follow carry the counter past the 32-bit
    // limit.
    manager.SetUseCounter(0xFFFFFFF8u);
    for (int i = 0; i < 10; ++i) manager.Allocate(Key(i), 4096);
    std::uint8_t* newest = manager.Allocate(Key(99), 4096);
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(manager.Holds(Key(99)));
    EXPECT_EQ(manager.Find(Key(99)), newest);
    EXPECT_FALSE(manager.Holds(Key(0)));
    EXPECT_GT(manager.GetUseCounter(), 0xFFFFFFFFu);
}

TEST(ExecuteMemoryManager, ARefusedMappingEntersNothing) {
    softtest::RefusingMemory refuse(true);
    CExecuteMemoryManager manager;
    EXPECT_EQ(manager.Allocate(Key(1), 4096), nullptr);
    EXPECT_EQ(manager.GetCount(), 0u);
}

TEST(ExecuteMemoryManager, ARefusedSealDropsTheKey) {
    // Declared before the manager so that it is destroyed after it: this memory comes from the
    // heap and must be released through the same object.
    softtest::RefusingMemory refuse(false);
    CExecuteMemoryManager manager;
    ASSERT_NE(manager.Allocate(Key(1), 4096), nullptr);
    EXPECT_FALSE(manager.Seal(Key(1)));
    EXPECT_FALSE(manager.Holds(Key(1)));
}

TEST(ExecuteMemory, ASealedBlockIsNoLongerWritable) {
    CExecuteMemory block(4096);
    ASSERT_NE(block.GetAddress(), nullptr);
    block.GetAddress()[0] = 0xC3;  // ret
    ASSERT_TRUE(block.Seal());
    EXPECT_TRUE(block.IsSealed());
    // The write runs in the death test's child process, so the fault does not end the test program
    // itself.
    EXPECT_DEATH(block.GetAddress()[1] = 0, "");
}

}  // namespace
