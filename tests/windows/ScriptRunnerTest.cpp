// The script runner drives the real message window through its seam: the
// page laid out from the expanded text, the runs typed as written.
#include "CSystemData.h"
#include "WindowFixture.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CTextWindow.h"

using ::testing::ElementsAre;

namespace {

std::string S(const char* utf8) { return QelSDK::ToSjis(utf8); }

class ScriptIntoWindow : public windowstest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window.Init(&device);
        window.SetCenter(320, 430);
        window.SetFont("gothic", 12, 24);
        window.SetSpeed(1);
        adv.SetSystemData(&system);
        adv.SetTextWindow(&window);
    }
    void Run(const char* utf8) {
        adv.GetReader().LoadFromMemory(QelSDK::ToSjis(utf8), "script/test.txt");
        for (int call = 0; call < 10 && adv.RunScript() && !adv.IsFinished(); ++call) {
        }
    }

    CSystemData system;
    CTextWindow window;
    CSceneAdvImpl adv;
};

TEST_F(ScriptIntoWindow, APageOfTwoLinesWithRubyAndAName) {
    Run("{かんじ 漢字}は\\nここ[1]<Name ハル><PW>");
    EXPECT_THAT(window.GetPageNames(), ElementsAre(S("ハル")));
    // 漢字は: 6 bytes + the name's 4; two lines, the first with ruby.
    EXPECT_EQ(window.GetOriginX(), 320 - (10 * 12) / 2);
    EXPECT_EQ(window.GetOriginY(), 430 - (48 + 10) / 2);
    EXPECT_TRUE(window.GetRubyLine(0));
    // The run keeps its variable reference as written.
    EXPECT_THAT(window.GetPageTexts(), ElementsAre(S("漢字は\nここ[1]")));
    int frames = 0;
    while (!window.IsPageDone() && frames < 1000) {
        window.Update();
        ++frames;
    }
    // Speed 1: 漢 in frame 2, then a character a frame (the first of each
    // later segment comes with the step onto it); done a frame after the
    // last of the 8.
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(window.GetSaveComment(), S("ハル漢字はここ[1]"));
}

}  // namespace
