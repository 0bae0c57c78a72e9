// Whole-game runs through the driver tool, over a copy of the demo data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CSystemData.h"
#include "DriveFixture.h"
#include "QelSDK/Auxiliary/QelText.h"

namespace fs = std::filesystem;

namespace {

class DriveTest : public qeltest::DriveFixture {
protected:
    int StoredMode() {
        fs::current_path(game_);
        CSystemData data;
        const int loaded = data.Load();
        fs::current_path(dir_.Path());
        return loaded == 0 ? data.GetScreenMode() : -1;
    }
};

TEST_F(DriveTest, TheDemoOpensWithTheLogoAndSwitchesModes) {
    ASSERT_EQ(Drive("0 state s0.txt\n"
                    "2 move 200 150\n"
                    "6 shot shot.bmp\n"
                    "7 key 0x70\n"
                    "12 state s1.txt\n"
                    "13 key 0x70\n"
                    "18 state s2.txt\n"
                    "19 scene 1\n"
                    "30 state s3.txt\n"
                    "31 close\n"),
              0)
        << Log();
    auto s0 = State("s0.txt");
    EXPECT_EQ(s0["main"], 9);
    EXPECT_EQ(s0["mode"], 2);
    EXPECT_EQ(s0["interrupt"], 0);
    EXPECT_EQ(State("s1.txt")["mode"], 1);
    EXPECT_EQ(State("s2.txt")["mode"], 2);
    EXPECT_EQ(State("s3.txt")["main"], 1);
    EXPECT_EQ(StoredMode(), 2);
    // The demo data holds every file of the start-up: the track table and
    // the four system sounds are found.
    const std::string log = QelSDK::FromSjis([&] {
        std::ifstream in(game_ / "systeminfo.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }());
    EXPECT_NE(log.find("Config Caps"), std::string::npos);
    for (const char* file :
         {"BGMDATA", "sys00.wav", "sys01.wav", "sys02.wav", "se0102100.wav", "アーカイブ"})
        EXPECT_EQ(log.find(file), std::string::npos) << file << "\n" << log;

    // The logo on white; the logo scene hides the cursor.
    const std::string shot = dir_.ReadFile("shot.bmp");
    ASSERT_EQ(shot.size(), 54u + 640u * 3u * 480u);
    auto white = [&](int x, int y) {
        const std::size_t at = 54 + static_cast<std::size_t>(479 - y) * 640 * 3 + x * 3;
        return static_cast<unsigned char>(shot[at]) == 255 &&
               static_cast<unsigned char>(shot[at + 1]) == 255 &&
               static_cast<unsigned char>(shot[at + 2]) == 255;
    };
    int dark = 0;
    for (int y = 150 - 8; y < 150 + 40; ++y)
        for (int x = 200 - 8; x < 200 + 40; ++x) dark += !white(x, y);
    EXPECT_EQ(dark, 0);
    EXPECT_TRUE(white(5, 5));
    EXPECT_TRUE(white(634, 5));
    // The emblem's middle, half size about its point at (470, 460).
    EXPECT_FALSE(white(423, 360));
}

TEST_F(DriveTest, BadLinesAndEarlyEndsHaveTheirCodes) {
    EXPECT_EQ(Drive("0 jump 3\n"), 2);
    EXPECT_EQ(Drive("x key 1\n"), 2);
    EXPECT_EQ(Drive("0 move 1\n"), 2);
    EXPECT_EQ(Drive("0 end\n40 state late.txt\n"), 3);
    EXPECT_FALSE(fs::exists(dir_.Path() / "late.txt"));
    // The termination request is a normal shutdown.
    EXPECT_EQ(Drive("# nothing but the end\n\n3 end\n"), 0);
    EXPECT_TRUE(fs::exists(game_ / "data/system.dat"));
}

}  // namespace
