// The gallery and the music room through the driver tool over the demo
// data: a replay in the story scene and back to its tab, and a track of the
// music room and back to the title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "CSystemData.h"
#include "QelTestSupport.h"

namespace fs = std::filesystem;

namespace {

class GalleryDrive : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path build(QEL_TEST_BINARY_DIR);
        tool_ = build / "tools" / "morvane_drive";
        ASSERT_TRUE(fs::exists(tool_));
        fs::create_directories(game_ / "data");
        for (const auto& entry : fs::directory_iterator(build))
            if (entry.path().extension() == ".dat")
                fs::copy_file(entry.path(), game_ / entry.path().filename());
        fs::current_path(game_);
        CSystemData data;
        data.SetDefault();
        data.SetScreenMode(2);
        ASSERT_EQ(data.Save(), 0);
        fs::current_path(dir_.Path());
    }
    int Drive(const std::string& script) {
        dir_.WriteFile("script.txt", script);
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                    tool_.string() + "' game script.txt > drive.log 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::map<std::string, int> State(const std::string& file) {
        std::map<std::string, int> values;
        std::istringstream in(dir_.ReadFile(file));
        std::string key;
        int value = 0;
        while (in >> key >> value) values[key] = value;
        return values;
    }

    qeltest::ScratchDir dir_;
    fs::path game_ = dir_.Path() / "game";
    fs::path tool_;
};

TEST_F(GalleryDrive, AReplayFromTheGalleryPlaysInTheStoryAndEndsInTheGallery) {
    ASSERT_EQ(Drive("0 scene 8 4\n"
                    "60 state s0.txt\n"
                    "70 click 272 150\n"  // tab 4's first entry: script 65
                    "160 state s1.txt\n"
                    "220 click 320 300\n"
                    "250 click 320 300\n"
                    "280 click 320 300\n"
                    "420 state s2.txt\n"),
              0)
        << dir_.ReadFile("drive.log");
    auto s0 = State("s0.txt"), s1 = State("s1.txt"), s2 = State("s2.txt");
    EXPECT_EQ(s0["main"], 8);
    EXPECT_EQ(s0["bgm"], 38);
    EXPECT_EQ(s1["main"], 1);
    EXPECT_EQ(s1["bgm"], -1) << "the gallery faded its music out";
    EXPECT_EQ(s2["main"], 8);
    EXPECT_EQ(s2["bgm"], 38);
}

TEST_F(GalleryDrive, TheMusicRoomStartsSilentPlaysARowAndGoesBackToTheTitle) {
    ASSERT_EQ(Drive("0 scene 7\n"
                    "60 state s0.txt\n"
                    "70 click 150 127\n"  // row 1: track 2
                    "80 state s1.txt\n"
                    "90 click 570 445\n"  // back
                    "100 state s2.txt\n"),
              0)
        << dir_.ReadFile("drive.log");
    auto s0 = State("s0.txt"), s1 = State("s1.txt"), s2 = State("s2.txt");
    EXPECT_EQ(s0["main"], 7);
    EXPECT_EQ(s0["bgm"], -1);
    EXPECT_EQ(s1["bgm"], 2);
    EXPECT_EQ(s2["main"], 3);
}

}  // namespace
