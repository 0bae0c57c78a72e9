// Save and load end to end over the demo data, through the driver tool:
// the title's new game, the story's S key and a click on slot 1, then a new
// process: the title's load button and slot 1 twice, and the story stands
// where it was saved, with the same variables.
#include <filesystem>

#include "DriveFixture.h"

namespace {

class SaveLoadRound : public qeltest::DriveFixture {};

// The title's start and load buttons, the save and load screens' slot 1.
constexpr const char* kStart = "click 230 280";
constexpr const char* kLoadButton = "click 190 320";
constexpr const char* kSlot1 = "click 181 113";

TEST_F(SaveLoadRound, TheStorySavedInSlotOneLoadsInANewProcess) {
    ASSERT_EQ(Drive(std::string("0 scene 3\n"
                                "60 ") + kStart + "\n"
                                "200 state s0.txt\n"
                                "210 key 83\n"
                                "240 state open.txt\n"
                                "250 " + kSlot1 + "\n"
                                "270 key 27\n"
                                "300 state s1.txt\n"),
              0)
        << Log();
    auto open = State("open.txt");
    EXPECT_EQ(open["main"], 1);
    EXPECT_EQ(open["interrupt"], 4);
    auto saved = State("s1.txt");
    EXPECT_EQ(saved["main"], 1);
    EXPECT_EQ(saved["interrupt"], 0);
    const std::filesystem::path data = game_ / "data";
    EXPECT_EQ(std::filesystem::file_size(data / "SaveData001.dat"), 848u);
    EXPECT_EQ(std::filesystem::file_size(data / "thumb001.dat"), 15930u);
    EXPECT_TRUE(std::filesystem::exists(data / "resume001.dat"));
    EXPECT_TRUE(std::filesystem::exists(data / "comm.dat"));

    ASSERT_EQ(Drive(std::string("0 scene 3\n"
                                "60 ") + kLoadButton + "\n"
                                "140 state load.txt\n"
                                "150 " + kSlot1 + "\n"
                                "170 " + kSlot1 + "\n"
                                "260 state s2.txt\n"),
              0)
        << Log();
    EXPECT_EQ(State("load.txt")["main"], 5);
    auto loaded = State("s2.txt");
    EXPECT_EQ(loaded["main"], 1);
    EXPECT_EQ(loaded["script"], saved["script"]);
    EXPECT_EQ(loaded["item"], saved["item"]);
    const std::string before = dir_.ReadFile("s1.txt"), after = dir_.ReadFile("s2.txt");
    for (const char* variable : {"var 50 ", "var 51 "}) {
        const auto at = before.find(variable);
        ASSERT_NE(at, std::string::npos) << before;
        const std::string line = before.substr(at, before.find('\n', at) - at);
        EXPECT_NE(after.find(line), std::string::npos) << line << "\n" << after;
    }
}

}  // namespace
