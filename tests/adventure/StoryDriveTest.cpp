// The story scene inside the real game: the driver tool starts scene 1 at
// the demo's first chapter and the text window shows its first page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DriveFixture.h"

namespace {

class StoryDrive : public qeltest::DriveFixture {};

TEST_F(StoryDrive, SceneOneStartsTheChapterAndTakesClicks) {
    ASSERT_EQ(Drive("10 scene 1 16\n"
                    "80 state a.txt\n"
                    "90 key 13\n"
                    "100 click 320 240\n"
                    "140 state b.txt\n"
                    "150 shot a.bmp\n"),
              0)
        << Log();
    EXPECT_EQ(State("a.txt")["main"], 1);
    EXPECT_EQ(State("b.txt")["main"], 1);
    // The message window stands over the black of the empty scene.
    EXPECT_GT(Brightness("a.bmp", 600, 440), 30);
    EXPECT_EQ(Brightness("a.bmp", 320, 100), 0);
}

}  // namespace
