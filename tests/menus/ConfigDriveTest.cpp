// The settings screen in whole-game runs over the demo data: from the title
// and back with the defaults stored, and from the story (the C key) and
// back to the story.
#include <filesystem>

#include "CSystemData.h"
#include "DriveFixture.h"

namespace fs = std::filesystem;

namespace {

class ConfigDrive : public qeltest::DriveFixture {
protected:
    // The system data the game starts with: window mode, a slow text.
    void StoreStart() {
        fs::current_path(game_);
        CSystemData data;
        data.SetDefault();
        data.SetScreenMode(2);
        data.SetTextSpeed(20);
        data.SetWindowAlpha(30);
        ASSERT_EQ(data.Save(), 0);
        fs::current_path(dir_.Path());
    }
    CSystemData Stored() {
        fs::current_path(game_);
        CSystemData data;
        data.Load();
        fs::current_path(dir_.Path());
        return data;
    }
};

TEST_F(ConfigDrive, FromTheTitleTheDefaultsAndEscapeAndBack) {
    StoreStart();
    ASSERT_EQ(Drive("0 scene 3\n"
                    "70 click 120 365\n"  // the title's settings button
                    "130 state s0.txt\n"
                    "132 shot page0.bmp\n"
                    "140 click 250 442\n"  // tab 7
                    "160 shot page1.bmp\n"
                    "170 click 392 442\n"  // defaults
                    "180 key 27\n"
                    "260 state s1.txt\n"),
              0)
        << Log();
    EXPECT_EQ(State("s0.txt")["main"], 2);
    EXPECT_EQ(State("s1.txt")["main"], 3);
    // The pages are drawn: the stretched background reaches the right edge.
    EXPECT_GT(Brightness("page0.bmp", 630, 240), 30);
    EXPECT_GT(Brightness("page1.bmp", 630, 240), 30);
    const CSystemData data = Stored();
    EXPECT_EQ(data.GetTextSpeed(), 5);
    EXPECT_EQ(data.GetWindowAlpha(), 204);
}

TEST_F(ConfigDrive, FromTheStoryAndBackToIt) {
    StoreStart();
    ASSERT_EQ(Drive("0 scene 1 16\n"
                    "200 key 0x43\n"  // C
                    "240 state s0.txt\n"
                    "250 rclick 320 20\n"
                    "300 state s1.txt\n"),
              0)
        << Log();
    auto s0 = State("s0.txt");
    EXPECT_EQ(s0["main"], 1);
    EXPECT_EQ(s0["interrupt"], 2);
    auto s1 = State("s1.txt");
    EXPECT_EQ(s1["main"], 1);
    EXPECT_EQ(s1["interrupt"], 0);
    // The right click stored the settings as they stood.
    EXPECT_EQ(Stored().GetTextSpeed(), 20);
}

TEST_F(ConfigDrive, FromTheStorysSystemMenuAndBack) {
    StoreStart();
    ASSERT_EQ(Drive("0 scene 1 16\n"
                    "200 rclick 320 20\n"  // the system menu
                    "260 click 490 123\n"  // its settings entry
                    "320 state s0.txt\n"
                    "330 key 27\n"
                    "400 state s1.txt\n"),
              0)
        << Log();
    EXPECT_EQ(State("s0.txt")["interrupt"], 2);
    auto s1 = State("s1.txt");
    EXPECT_EQ(s1["main"], 1);
    EXPECT_EQ(s1["interrupt"], 0);
}

}  // namespace
