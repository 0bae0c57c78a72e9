// The menus through the driver tool over the demo data: the logo that opens
// the game, the title with its music, the quit question of the close
// button, and the title's quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DriveFixture.h"

namespace fs = std::filesystem;

namespace {

class MenuDrive : public qeltest::DriveFixture {};

// Each script line is a frame number and a command. Drive returns 3 when the game has ended with
// lines still to run, here the state of frame 300, and 0 when the script was used up.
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
    // The file has to exist before the drive, or last_write_time throws. Since it exists either
    // way, only a changed time shows that quitting wrote it.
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

TEST_F(MenuDrive, TheLogoOpensTheGameEscLeadsToTheTitleThenTheStoryAndYesEndsIt) {
    // With no scene line the game opens with the logo, 9; Escape leads to the title, 3, and its
    // start to the story, 1. The result is 0 although Yes ends the game, because that click is the
    // script's last line.
    ASSERT_EQ(Drive("5 state s0.txt\n"
                    "30 key 27\n"
                    "100 state s1.txt\n"
                    "110 click 185 285\n"
                    "200 state s2.txt\n"
                    "210 close\n"
                    "220 click 275 245\n"),
              0)
        << dir_.ReadFile("drive.log");
    EXPECT_EQ(State("s0.txt")["main"], 9);
    auto s1 = State("s1.txt");
    EXPECT_EQ(s1["main"], 3);
    EXPECT_EQ(s1["bgm"], 38);
    auto s2 = State("s2.txt");
    EXPECT_EQ(s2["main"], 1);
    EXPECT_EQ(s2["script"], 16);
}

TEST_F(MenuDrive, AfterTheLogoTheTitlesQuitEndsTheGameAndSavesTheSystemData) {
    const fs::path stored = game_ / "data" / "system.dat";
    const auto before = fs::last_write_time(stored);
    ASSERT_EQ(Drive("30 key 27\n"
                    "110 click 90 445\n"),
              0)
        << dir_.ReadFile("drive.log");
    ASSERT_TRUE(fs::exists(stored));
    EXPECT_NE(fs::last_write_time(stored), before);
}

TEST_F(MenuDrive, TheLogoEndsByItselfAndTheTitleFollows) {
    ASSERT_EQ(Drive("700 state s0.txt\n"
                    "780 state s1.txt\n"),
              0)
        << dir_.ReadFile("drive.log");
    // The logo ends at its frame 730, so 700 still shows it and 780 leaves time for the change to
    // the title.
    EXPECT_EQ(State("s0.txt")["main"], 9);
    EXPECT_EQ(State("s1.txt")["main"], 3);
}

TEST_F(MenuDrive, SceneElevenPlaysTheMovieItNamesUntilEnter) {
    // The scene line gives a bare file name, so the movie is put into the game's folder before the
    // drive starts.
    fs::copy_file(fs::path(QEL_TEST_BINARY_DIR) / "movie1.ampg", game_ / "movie1.ampg");
    ASSERT_EQ(Drive("0 scene 11 movie1.ampg\n"
                    "50 state s0.txt\n"
                    "60 shot shot.bmp\n"
                    "70 key 13\n"
                    "130 state s1.txt\n"),
              0)
        << dir_.ReadFile("drive.log");
    EXPECT_EQ(State("s0.txt")["main"], 11);
    EXPECT_NE(State("s1.txt")["main"], 11);
    // The sky of the demo movie fills the screen (the movie fits 640 x 480).
    const std::string shot = dir_.ReadFile("shot.bmp");
    ASSERT_EQ(shot.size(), 54u + 640u * 3u * 480u);
    for (int y : {20, 240})
        for (int x : {5, 320, 634}) {
            // BMP rows run from the bottom up, hence 479 - y, and 640 * 3 bytes need no padding to
            // a multiple of 4. For x 5 and y 20 the byte is 54 + 459 * 1920 + 15 = 881349, the
            // pixel's blue.
            const std::size_t at = 54 + static_cast<std::size_t>(479 - y) * 640 * 3 + x * 3;
            EXPECT_GT(static_cast<unsigned char>(shot[at]), 60) << x << "," << y;
        }
}

TEST_F(MenuDrive, OnlyTheMoviesArgumentMayBeAName) {
    // A name after scene 1 or 8 is refused with 2, while scene 11 may also come without one.
    EXPECT_EQ(Drive("0 scene 1 abc\n"), 2);
    EXPECT_EQ(Drive("0 scene 8 x\n"), 2);
    EXPECT_EQ(Drive("0 scene 11\n3 end\n"), 0);
}

}  // namespace
