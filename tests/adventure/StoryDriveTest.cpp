// The story scene inside the real game: the driver tool starts scene 1 at
// the demo's first chapter and the text window shows its first page.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "CSystemData.h"
#include "QelTestSupport.h"

namespace fs = std::filesystem;

namespace {

class StoryDrive : public ::testing::Test {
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

    // A pixel of a 24-bit bottom-up BMP the tool wrote, as r + g + b.
    int Brightness(const std::string& file, int x, int y) {
        const std::string bmp = dir_.ReadFile(file);
        if (bmp.size() < 54) return -1;
        auto u32 = [&](std::size_t at) {
            return static_cast<int>(static_cast<unsigned char>(bmp[at]) |
                                    static_cast<unsigned char>(bmp[at + 1]) << 8 |
                                    static_cast<unsigned char>(bmp[at + 2]) << 16);
        };
        const int offset = u32(10), width = u32(18), height = u32(22);
        const int stride = (width * 3 + 3) / 4 * 4;
        const std::size_t at = static_cast<std::size_t>(offset + (height - 1 - y) * stride + x * 3);
        if (at + 2 >= bmp.size()) return -1;
        return static_cast<unsigned char>(bmp[at]) + static_cast<unsigned char>(bmp[at + 1]) +
               static_cast<unsigned char>(bmp[at + 2]);
    }

    qeltest::ScratchDir dir_;
    fs::path game_ = dir_.Path() / "game";
    fs::path tool_;
};

TEST_F(StoryDrive, SceneOneStartsTheChapterAndTakesClicks) {
    ASSERT_EQ(Drive("10 scene 1 16\n"
                    "80 state a.txt\n"
                    "90 key 13\n"
                    "100 click 320 240\n"
                    "140 state b.txt\n"
                    "150 shot a.bmp\n"),
              0)
        << dir_.ReadFile("drive.log");
    EXPECT_EQ(State("a.txt")["main"], 1);
    EXPECT_EQ(State("b.txt")["main"], 1);
    // The message window stands over the black of the empty scene.
    EXPECT_GT(Brightness("a.bmp", 600, 440), 30);
    EXPECT_EQ(Brightness("a.bmp", 320, 100), 0);
}

}  // namespace
