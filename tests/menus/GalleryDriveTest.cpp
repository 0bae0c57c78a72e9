// The gallery and the music room through the driver tool over the demo
// data: a replay in the story scene and back to its tab, and a track of the
// music room and back to the title.
#include "DriveFixture.h"

namespace {

class GalleryDrive : public qeltest::DriveFixture {};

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
        << Log();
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
        << Log();
    auto s0 = State("s0.txt"), s1 = State("s1.txt"), s2 = State("s2.txt");
    EXPECT_EQ(s0["main"], 7);
    EXPECT_EQ(s0["bgm"], -1);
    EXPECT_EQ(s1["bgm"], 2);
    EXPECT_EQ(s2["main"], 3);
}

}  // namespace
