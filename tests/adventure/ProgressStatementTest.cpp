// The progress and preload statements, and the picture view of wait state
// 6, which no statement enters.
#include <gmock/gmock.h>

#include <climits>
#include <thread>

#include "../input/FakeInputDriver.h"
#include "CTexturePreloader.h"
#include "QelSDK/Input/QelKeybord.h"
#include "StatementFixture.h"
#include "platform/system/Directory.h"
#include "scene/adv/AdvAssetPaths.h"

namespace {

using advtest::StatementFixture;

// The odd starting value stays in n if GetInt writes nothing, so an unreadable variable cannot
// pass for the 0 or 1 that the tests expect.
int Int(const QelSDK::CDataValue& v) {
    int n = -12345;
    v.GetInt(n);
    return n;
}

// Runs the progress and preload statements and checks the system data, script variables, preload
// list and wait state they leave. Derived fixtures plug a real texture preloader or a fake
// keyboard into the services before any script runs. Where a script stops in a wait state, the
// test supplies what it waits for, calls Update and looks at the state again.
class ProgressStatements : public StatementFixture {
protected:
    // Ctrl-free skipping: skip mode on over unread text.
    CSceneAdvInput Skipping() {
        // Skipping over unread text takes both this system flag and the input's skipMode. As an
        // argument to Run, this call sets the flag before the script starts.
        system.SetSkipUnread(true);
        CSceneAdvInput in(16);
        in.skipMode = 1;
        return in;
    }
};

TEST_F(ProgressStatements, HankoSetsTheStampAndItsVariableWithinTheVariables) {
    struct Case {
        const char* n;
        int stamp;     // -1: none of the nine set
        int variable;  // -1: none written
        int reports;
    } cases[] = {{"3", 2, 13, 0},    {"489", -1, 499, 1},       {"490", -1, -1, 2},
                 {"-11", -1, -1, 2}, {"2147483647", -1, -1, 2}, {"-2147483647-1", -1, -1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        asserts.Clear();
        // Clears the stamp set by the previous case, which would otherwise fail the nine checks
        // below. A stamp of -1 matches no index, so all nine must then be unset.
        system.SetDefault();
        Run(std::string("<Hanko ") + c.n + "><LW>");
        for (int i = 0; i < 9; ++i) EXPECT_EQ(system.IsStamp(i), i == c.stamp) << i;
        if (c.variable >= 0) {
            EXPECT_EQ(Int(adv->GetVariable(c.variable)), 1);
        }
        EXPECT_EQ(static_cast<int>(asserts.Size()), c.reports)
            << ::testing::PrintToString(asserts.Messages());
        if (c.variable < 0) {
            EXPECT_EQ(asserts.Count("範囲外の値です"), 1);
        }
    }
}

TEST_F(ProgressStatements, EndingModeIsOnOnlyForTheWordOn) {
    struct Case {
        const char* word;
        bool on;
    } cases[] = {{"ON", true}, {"on", true}, {"On", true}, {"1", false}, {"off", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Run(std::string("<EndingMode ") + c.word + "><LW>");
        EXPECT_EQ(adv->IsEndingMode(), c.on);
    }
}

TEST_F(ProgressStatements, MemoryFlagsGoToTheSystemData) {
    Run("<MemoryFlag 4><LW>");
    EXPECT_EQ(system.GetRecord().memoryFlag[4], 1);
    EXPECT_EQ(system.GetRecord().memoryFlag[3], 0);
}

TEST_F(ProgressStatements, LoadCacheKeepsOneImagePerListAndEmptiesOnANegativeList) {
    // The last picture of lists 0 and 1: the image holds the last one loaded.
    WriteBmp("adv/event/01/01_005_02.bmp", 8, 8);
    WriteBmp("adv/event/01/01_156_03.bmp", 8, 8);
    // The second LoadCache 0 finds its list already held, and list 5 adds no entry, so two images
    // remain from four statements.
    Run("<LoadCache 0><LoadCache 1><LoadCache 0><LoadCache 5><LW>");
    ASSERT_EQ(adv->GetPreloadList().size(), 2u);  // a repeated list adds nothing
    EXPECT_EQ(adv->GetPreloadList().front().GetFileName(), "adv\\event\\01\\01_005_02.bmp");
    Run("<LoadCache 0><LoadCache -1><LW>");
    EXPECT_TRUE(adv->GetPreloadList().empty());
}

// Gives the scene a running preloader thread. It is stopped before the base fixture is taken down,
// so no load is still in progress then.
class Preloading : public ProgressStatements {
protected:
    void SetUp() override {
        ProgressStatements::SetUp();
        preloader.Start(true);
        services.preloader = &preloader;
    }
    void TearDown() override {
        preloader.Stop();
        ProgressStatements::TearDown();
    }
    // Waits for the thread to finish before reading the count; read earlier, the number would
    // depend on timing.
    std::size_t Loaded() {
        while (!preloader.IsIdle()) std::this_thread::yield();
        return preloader.GetLoadedCount();
    }
    CTexturePreloader preloader;
};

TEST_F(Preloading, ThreadLoadOfAStandRequestsThePictureBesideItsDescription) {
    WriteBmp("std/02sora/s02000001.png", 8, 8);
    Run("<ThreadLoad 2000001><LW>");
    EXPECT_EQ(Loaded(), 1u);
    // The clear also drops a request the thread may not have finished, and the next run shows that
    // the same picture can be requested again.
    Run("<ThreadLoad 100><ThreadClear><LW>");
    EXPECT_EQ(Loaded(), 0u);
    Run("<ThreadLoad 100><LW>");
    EXPECT_EQ(Loaded(), 1u);
}

TEST_F(Preloading, ThreadLoadOfANumberWithoutAFileNameIsReported) {
    Run("<ThreadLoad 66000001><LW>");
    EXPECT_EQ(asserts.Count("指定した番号のファイル名が不明 66000001"), 1);
    EXPECT_EQ(Loaded(), 0u);
}

TEST_F(Preloading, WhileSkippingNothingIsRequestedCleardOrWaitedFor) {
    // One picture is loaded without skipping first, so that a clear carried out by mistake would
    // show as 0 and an extra load as 2. Calc is reached only if ThreadWait does not hold the
    // script.
    Run("<ThreadLoad 100><LW>");
    ASSERT_EQ(Loaded(), 1u);
    Run("<ThreadEffect 13><ThreadLoad 100><ThreadClear><ThreadWait><Calc 60, 1><LW>", Skipping());
    EXPECT_EQ(Int(adv->GetVariable(60)), 1);
    EXPECT_EQ(Loaded(), 1u);
}

TEST_F(Preloading, ThreadWaitHoldsTheScriptUntilThePreloaderIsIdle) {
    Run("<ThreadLoad 100><ThreadWait><Calc 60, 1><LW>");
    // The script must stop in state 9 until the next Update, however quickly the thread finishes,
    // so Calc has not run yet.
    EXPECT_EQ(adv->waitState_, 9);
    EXPECT_EQ(Int(adv->GetVariable(60)), 0);
    // Called only to wait until the preloader is idle; the single Update after it then runs on to
    // LW, state 2.
    Loaded();
    adv->Update();
    EXPECT_EQ(Int(adv->GetVariable(60)), 1);
    EXPECT_EQ(adv->GetWaitState(), 2);
}

// Feeds the scene's keyboard from a fake driver whose keys the test sets directly. The keyboard
// must be initialised before the services point to it.
class PictureView : public ProgressStatements {
protected:
    void SetUp() override {
        ProgressStatements::SetUp();
        input = std::make_shared<qeltest::FakeInputDriver>();
        ASSERT_EQ(keybord.Initialize(input), 0);
        services.keybord = &keybord;
    }
    std::shared_ptr<qeltest::FakeInputDriver> input;
    QelSDK::CKeybord keybord;
};

TEST_F(PictureView, ThePictureIsShownCentredUntilEscape) {
    WriteBmp("adv/event/view.bmp", 100, 60);
    Run("<LW>");
    ASSERT_EQ(adv->viewPicture_.Load("adv\\event\\view.bmp"), 0);
    // The view is entered by hand: the picture is loaded first, and savedState_ holds the state
    // that Escape must bring back.
    adv->savedState_ = 2;
    adv->waitState_ = 6;
    driver->ClearCalls();
    adv->Draw(device);
    // Shaded screen, then the 100 x 60 picture centred on (320, 200).
    EXPECT_THAT(driver->Filter({"DrawTextuer2D"}),
                ::testing::ElementsAre("DrawTextuer2D(270,170,0,0,100,60,0,0)"));
    // The keyboard is polled before the scene updates, since the scene sees only the keys of the
    // last poll. With no key down, the view stays.
    keybord.Update();
    adv->Update();
    EXPECT_EQ(adv->GetWaitState(), 6);
    // Index 27 is Escape. Leaving the view also releases the picture.
    input->keybord->keys[27] = true;
    keybord.Update();
    adv->Update();
    EXPECT_EQ(adv->GetWaitState(), 2);
    EXPECT_FALSE(adv->viewPicture_.IsLoaded());
}

// What the story preloads lies in the demo game: the third "<LoadCache>"
// list and the texture lists of the effects the demo shows.
TEST_F(ProgressStatements, TheDemoGameHoldsWhatItsPreloadStatementsAskFor) {
    // The listed paths are relative, so they resolve against the demo game only from inside its
    // directory. List 2 is the third, counting from 0.
    platform::SetCurrentDirectory(std::string(QEL_TEST_BINARY_DIR) + "/demo-stage");
    std::vector<std::string> paths = GetLoadCacheList(2);
    for (int effect : {4, 13}) {
        std::vector<std::string> list;
        ASSERT_TRUE(FindEffectTextureList(effect, 0, 0, list));
        paths.insert(paths.end(), list.begin(), list.end());
    }
    for (const std::string& path : paths) {
        QelSDK::CTextuerImage image;
        EXPECT_EQ(image.Load(path), 0) << path;
    }
}

}  // namespace
