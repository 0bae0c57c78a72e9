#pragma once
// Whole-game runs through the driver tool: a copy of the demo archives in a
// scratch game folder with a window-mode system data file, the tool run on a
// script of timed input, and the state dumps and screenshots it writes.
//
//   class MyDrive : public qeltest::DriveFixture {};
//   TEST_F(MyDrive, X) {
//       ASSERT_EQ(Drive("10 scene 3\n60 state s.txt\n70 shot a.bmp\n"), 0) << Log();
//       EXPECT_EQ(State("s.txt")["main"], 3);
//       EXPECT_GT(Brightness("a.bmp", 320, 240), 30);
//   }

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "CSystemData.h"
#include "QelTestSupport.h"

namespace qeltest {

class DriveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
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

    // Runs the tool on `script` headless; its exit code, or -1 when it died.
    int Drive(const std::string& script) {
        dir_.WriteFile("script.txt", script);
        // The tool opens a GL context, whose driver's leaks the leak checker
        // cannot attribute (and under load its stop-the-world can crash).
        const std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
            tool_.string() + "' game script.txt > drive.log 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Log() const { return dir_.ReadFile("drive.log"); }

    // A state dump as key -> value.
    std::map<std::string, int> State(const std::string& file) const {
        std::map<std::string, int> values;
        std::istringstream in(dir_.ReadFile(file));
        std::string key;
        int value = 0;
        while (in >> key >> value) values[key] = value;
        return values;
    }

    // A pixel of a 24-bit bottom-up BMP the tool wrote, as r + g + b; -1 off the picture.
    int Brightness(const std::string& file, int x, int y) const {
        const std::string bmp = dir_.ReadFile(file);
        if (bmp.size() < 54) return -1;
        auto u32 = [&](std::size_t at) {
            return static_cast<int>(static_cast<unsigned char>(bmp[at]) |
                                    static_cast<unsigned char>(bmp[at + 1]) << 8 |
                                    static_cast<unsigned char>(bmp[at + 2]) << 16);
        };
        const int offset = u32(10), width = u32(18), height = u32(22);
        if (x < 0 || y < 0 || x >= width || y >= height) return -1;
        const int stride = (width * 3 + 3) / 4 * 4;
        const std::size_t at = static_cast<std::size_t>(offset + (height - 1 - y) * stride + x * 3);
        if (at + 2 >= bmp.size()) return -1;
        return static_cast<unsigned char>(bmp[at]) + static_cast<unsigned char>(bmp[at + 1]) +
               static_cast<unsigned char>(bmp[at + 2]);
    }

    ScratchDir dir_;
    std::filesystem::path game_ = dir_.Path() / "game";
    std::filesystem::path tool_;
};

}  // namespace qeltest
