// The menus through the driver tool over the demo data: the title with its
// music, the quit question of the close button, and the title's quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DriveFixture.h"

namespace fs = std::filesystem;

namespace {

class MenuDrive : public qeltest::DriveFixture {};

TEST_F(MenuDrive, TitleWithItsMusicThenCloseAndYesEndsTheGame) {
    ASSERT_EQ(Drive("0 scene 3\n"
                    "60 state s0.txt\n"
                    "70 close\n"
                    "80 click 275 245\n"
                    "300 state s1.txt\n"),
              3)
        << Log();
    // Yes ended the game before the last line: no state after it.
    EXPECT_TRUE(dir_.ReadFile("s1.txt").empty());
    auto s0 = State("s0.txt");
    EXPECT_EQ(s0["main"], 3);
    EXPECT_EQ(s0["bgm"], 38);
}

TEST_F(MenuDrive, TheTitlesQuitEndsTheGameAndSavesTheSystemData) {
    const fs::path stored = game_ / "data" / "system.dat";
    const auto before = fs::last_write_time(stored);
    ASSERT_EQ(Drive("0 scene 3\n"
                    "70 click 90 445\n"
                    "300 state s1.txt\n"),
              3)
        << Log();
    EXPECT_TRUE(dir_.ReadFile("s1.txt").empty());
    ASSERT_TRUE(fs::exists(stored));
    EXPECT_NE(fs::last_write_time(stored), before);
}

TEST_F(MenuDrive, TheTitlesStartBeginsTheStory) {
    ASSERT_EQ(Drive("0 scene 3\n"
                    "70 click 185 285\n"
                    "160 state s0.txt\n"),
              0)
        << Log();
    EXPECT_EQ(State("s0.txt")["main"], 1);
}

}  // namespace
