// The scene manager over scripted scenes and the recording driver.
#include <gtest/gtest.h>

#include "../render/RenderFixture.h"
#include "CSceneAdmin.h"
#include "GameRoutine/CGameRoutine.h"
#include "LogCapture.h"
#include "QelSDK/FrameWork/Windows/QelFrameRateLimiter.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "ScriptedScene.h"
#include "scene/adv/CSceneAdvInput.h"

using qeltest::ScriptedScene;

namespace {

// Steps a scene manager by hand through scene changes, fades, interrupts and the quit
// confirmation, using scripted scenes that only note their calls. SetUp opens a device over the
// recording driver, registers the makers, hands over the services and runs Init, so a test begins
// with the logo started. A test then plants a request or an output in a scene, calls Update, and
// reads the mode, the journal and the scenes made. The table made keeps the latest scene of a
// number, so a pointer taken earlier shows whether a new one was built since.
class SceneAdminTest : public qeltest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        QelSDK::RENDERDEVICEPARAM param;
        param.screenMode = 2;
        ASSERT_EQ(device.Create(driver, &param), 0);
        // The makers must be in place before Init, because Init builds the first scene through
        // them; without one the manager stands at the logo number with no scene.
        qeltest::FillMakers(admin, journal, made);
        CSceneAdmin::Services services;
        services.device = &device;
        services.routine = &routine;
        services.limiter = &limiter;
        // Notes the slot and starts the story at once, from inside the Update that closes the load
        // scene. The manager therefore has to bear a change of its main scene in the middle of
        // that step.
        services.load = [this](int slot) {
            loads.push_back(slot);
            admin.StartAdv(slot, false);
            return 0;
        };
        services.quickLoad = [this] {
            ++quickLoads;
            return 0;
        };
        services.quit = [this] { ++quits; };
        admin.SetServices(services);
        admin.Init(nullptr);
    }
    // Runs to the story without a fade in between.
    void ToAdv() {
        admin.ChangeScene(SceneNo::Adv, std::make_shared<CSceneAdvInput>(16), 0);
        while (admin.GetMode() == CSceneAdmin::kFading) admin.Update();
        // Drops the calls of the earlier scenes and the story's own Start, so that a test counts
        // from zero.
        journal->calls.clear();
    }
    // Valid only for a number whose maker has run: the other slots are null, and the vector ends
    // at 15.
    ScriptedScene& Made(int n) { return *made[n]; }
    void Request(int sceneNo, const std::string& text = "") {
        auto request = std::make_shared<CSceneAdvOutput_Interrupt>();
        request->sceneNo = sceneNo;
        request->text = text;
        // The story hands the request over once and then drops it, so one Request opens at most
        // one interrupt. ToAdv must have run first, or there is no story scene to hold it.
        Made(SceneNo::Adv).request = request;
    }

    std::shared_ptr<qeltest::SceneJournal> journal = std::make_shared<qeltest::SceneJournal>();
    std::vector<std::shared_ptr<ScriptedScene>> made;
    QelSDK::CRenderDevice device;
    CGameRoutine routine;
    QelSDK::CFrameRateLimiter limiter;
    // Declared after the device, routine, limiter and made, so it is destroyed before them. The
    // services point at the first three, and the makers hold a reference to made.
    CSceneAdmin admin;
    std::vector<int> loads;
    int quickLoads = 0;
    int quits = 0;
};

TEST_F(SceneAdminTest, InitStartsTheLogoWithoutAFadeAndNoInput) {
    EXPECT_EQ(admin.GetCurrent(), SceneNo::Logo);
    EXPECT_EQ(admin.GetMode(), CSceneAdmin::kMain);
    // Comparing the whole journal, rather than counting one call, also shows that Init neither
    // updates nor draws the scene.
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"9 Start"}));
    EXPECT_EQ(Made(SceneNo::Logo).input, nullptr);
    EXPECT_FALSE(admin.HasFadeTexture());
    admin.Update();
    EXPECT_EQ(journal->Count("9 Update"), 1);
}

TEST_F(SceneAdminTest, FadeCopiesTheLastFrameAndHoldsEveryScene) {
    admin.ChangeScene(SceneNo::Tittle, nullptr, 36);
    EXPECT_EQ(admin.GetMode(), CSceneAdmin::kFading);
    EXPECT_EQ(admin.GetPrevious(), SceneNo::Logo);
    ASSERT_TRUE(admin.HasFadeTexture());
    for (int i = 0; i < 18; ++i) admin.Update();
    // Halfway through 36 steps, a straight fall from 255 to 0 stands at 127.5, which is cut to
    // 127.
    EXPECT_EQ(admin.GetFadeAlpha().GetValue(), 127);
    // The new scene under the fading copy.
    driver->ClearCalls();
    admin.Draw(device);
    EXPECT_EQ(journal->Count("3 Draw"), 1);
    // A scripted scene's Draw only writes to the journal, so the one textured draw counted here is
    // the fading copy.
    EXPECT_EQ(driver->Count("DrawTextuer2D"), 1);
    for (int i = 18; i < 36; ++i) admin.Update();
    EXPECT_EQ(admin.GetFadeAlpha().GetValue(), 0);
    // Alpha reaches 0 on the 36th Update, but the mode changes on the 37th, and the new scene gets
    // its first Update on the 38th.
    EXPECT_EQ(admin.GetMode(), CSceneAdmin::kFading);
    admin.Update();  // the fade ends; still nothing updated
    EXPECT_EQ(admin.GetMode(), CSceneAdmin::kMain);
    EXPECT_FALSE(admin.HasFadeTexture());
    EXPECT_EQ(journal->Count("3 Update"), 0);
    admin.Update();
    EXPECT_EQ(journal->Count("3 Update"), 1);
}

TEST_F(SceneAdminTest, NumbersWithoutAMakerMakeNothingAndAreLoggedOnce) {
    qeltest::LogCapture log;
    admin.ChangeScene(SceneNo::None, nullptr, 0);
    admin.ChangeScene(SceneNo::None, nullptr, 0);
    admin.ChangeScene(99, nullptr, 0);
    // Three changes give two lines: the repeated number is logged the first time only, and 99 adds
    // its own.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(admin.GetMainScene(), nullptr);
    EXPECT_EQ(admin.GetCurrent(), 99);
    // Every layer use checks for a scene.
    admin.Update();
    admin.Draw(device);
    admin.NextScene();
    // The confirmation has a maker, so it opens even with no main scene below it. Nothing tells it
    // to finish, hence kTop after two more Updates.
    admin.OpenGameEnd();
    admin.Update();
    admin.Update();
    EXPECT_EQ(admin.GetMode(), CSceneAdmin::kTop);
}

TEST_F(SceneAdminTest, AnEmptyTableStandsAtTheLogoNumber) {
    CSceneAdmin empty;
    qeltest::LogCapture log;
    empty.Init(nullptr);
    EXPECT_EQ(empty.GetCurrent(), SceneNo::Logo);
    EXPECT_EQ(empty.GetMainScene(), nullptr);
    for (int i = 0; i < 3; ++i) {
        empty.Update();
        empty.Draw(device);
    }
    // The one line is for the logo that Init could not make; three rounds of updating and drawing
    // add none.
    EXPECT_EQ(log.Lines().size(), 1u);
    // Closing the window: no confirmation exists, so nothing opens.
    empty.OpenGameEnd();
    EXPECT_EQ(empty.GetMode(), CSceneAdmin::kMain);
}

struct InterruptCase {
    int sceneNo;
    bool opens;
};

class SceneAdminInterruptTest : public SceneAdminTest,
                                public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(SceneAdminInterruptTest, RequestsOpenTheirSceneWithItsInput) {
    const InterruptCase c = GetParam();
    admin.SetMemoryPage(3);
    ToAdv();
    Request(c.sceneNo, "comment");
    admin.Update();
    // The Update that takes a request does not reach the story. This holds for refused requests
    // too, since the count is checked before the branch.
    EXPECT_EQ(journal->Count("1 Update"), 0);
    if (!c.opens) {
        EXPECT_EQ(admin.GetMode(), CSceneAdmin::kMain);
        EXPECT_EQ(admin.GetInterruptScene(), nullptr);
        // A refused number has to leave here: for 6 and 15 no scene exists, and Made below would
        // follow a null pointer.
        return;
    }
    EXPECT_EQ(admin.GetMode(), CSceneAdmin::kInterrupt);
    EXPECT_EQ(admin.GetInterruptKind(), c.sceneNo);
    ScriptedScene& opened = Made(c.sceneNo);
    EXPECT_EQ(admin.GetInterruptScene().get(), &opened);
    const std::shared_ptr<CSceneInput>& in = opened.input;
    switch (c.sceneNo) {
        case SceneNo::Config:
            EXPECT_EQ(std::dynamic_pointer_cast<CSceneConfigInput>(in)->fromGame, 1);
            break;
        case SceneNo::Save: {
            // The text given to Request travels through the manager and arrives as the save
            // scene's comment.
            auto save = std::dynamic_pointer_cast<CSceneSaveInput>(in);
            EXPECT_EQ(save->comment, "comment");
            EXPECT_EQ(save->thumbnailNo, -1);
            break;
        }
        case SceneNo::Load:
            EXPECT_EQ(std::dynamic_pointer_cast<CSceneLoadInput>(in)->fromGame, 1);
            break;
        case SceneNo::Stamp:
            EXPECT_EQ(in, nullptr);
            break;
        case SceneNo::GameEnd:
            EXPECT_TRUE(std::dynamic_pointer_cast<CSceneGameEndInput>(in)->dim);
            break;
        case SceneNo::GotoTittle:
            EXPECT_EQ(std::dynamic_pointer_cast<CSceneGotoTittleInput>(in)->variant, 1);
            break;
    }
    // The story stands still under it; both are drawn.
    admin.Update();
    // The first Update only opened the scene; this second one is the first to reach it.
    EXPECT_EQ(journal->Count(std::to_string(c.sceneNo) + " Update"), 1);
    EXPECT_EQ(journal->Count("1 Update"), 0);
    admin.Draw(device);
    // The last call belongs to the interrupt, so it is drawn over the story.
    EXPECT_EQ(journal->calls.back(), std::to_string(c.sceneNo) + " Draw");
}

// A missing maker does not explain the refusals: 1, 3 and 11 have one and are still turned down,
// while 6 and 15 have none.
INSTANTIATE_TEST_SUITE_P(Kinds, SceneAdminInterruptTest,
                         ::testing::Values(InterruptCase{2, true}, InterruptCase{4, true},
                                           InterruptCase{5, true}, InterruptCase{10, true},
                                           InterruptCase{12, true}, InterruptCase{13, true},
                                           InterruptCase{1, false}, InterruptCase{3, false},
                                           InterruptCase{6, false}, InterruptCase{11, false},
                                           InterruptCase{15, false}));

TEST_F(SceneAdminTest, AnInterruptOutsideTheStoryAssertsAndOpensNothing) {
    // The answer must be ready before the call, because the assert raises a message box. ToAdv is
    // left out, so the logo is still the main scene.
    qeltest::MessageBoxAnswer no(7);
    auto request = std::make_shared<CSceneAdvOutput_Interrupt>();
    request->sceneNo = SceneNo::Config;
    EXPECT_FALSE(admin.OpenInterrupt(request));
    EXPECT_EQ(no.Count(), 1);
    EXPECT_NE(no.LastText().find(SJIS("予定外のシーンで作成されました")),
              std::string::npos);
    EXPECT_EQ(admin.GetInterruptScene(), nullptr);
}

TEST_F(SceneAdminTest, ClosingAnInterruptResumesTheStory) {
    ToAdv();
    Request(SceneNo::Config);
    admin.Update();
    // Finishing is only a flag. The next Update sees it, ends the scene and resumes the story in
    // the same step.
    Made(SceneNo::Config).SetFinished(true);
    admin.Update();
    EXPECT_EQ(journal->Count("2 End"), 1);
    EXPECT_EQ(journal->Count("1 Resume"), 1);
    EXPECT_EQ(admin.GetMode(), CSceneAdmin::kMain);
    EXPECT_EQ(admin.GetInterruptKind(), SceneNo::NoInterrupt);
    EXPECT_EQ(admin.GetInterruptScene(), nullptr);
}

TEST_F(SceneAdminTest, LoadFromTheInterruptStartsTheStoryForTheSlot) {
    ToAdv();
    Request(SceneNo::Load);
    admin.Update();
    auto chosen = std::make_shared<CSceneLoadOutput>();
    chosen->type = 1;
    chosen->slot = 7;
    // Must be set before the Update that ends the scene, since End hands out whatever output holds
    // at that moment.
    Made(SceneNo::Load).output = chosen;
    Made(SceneNo::Load).SetFinished(true);
    // Kept for comparing addresses only. While the maker builds the next story, made still holds
    // this one, so the two cannot share an address.
    ScriptedScene* story = &Made(SceneNo::Adv);
    admin.Update();
    EXPECT_EQ(loads, (std::vector<int>{7}));
    EXPECT_EQ(journal->Count("1 End"), 1);
    EXPECT_EQ(journal->Count("5 End"), 1);
    EXPECT_EQ(admin.GetInterruptScene(), nullptr);
    EXPECT_NE(&Made(SceneNo::Adv), story);
    EXPECT_EQ(admin.GetMode(), CSceneAdmin::kFading);
    // The kind stays until an interrupt closes normally.
    EXPECT_EQ(admin.GetInterruptKind(), SceneNo::Load);
}

TEST_F(SceneAdminTest, BackToTitleGoesToTheTitleOrTheMemoryPage) {
    for (int page : {0, 4}) {
        SCOPED_TRACE(page);
        // Set before the story starts: the page has to survive the story and decide where the way
        // back leads.
        admin.SetMemoryPage(page);
        // In the second round this also leaves the fade of the first one and clears its journal,
        // so one End is expected each time.
        ToAdv();
        Request(SceneNo::GotoTittle);
        admin.Update();
        auto yes = std::make_shared<CSceneGotoTittleOutput>();
        yes->yes = true;
        Made(SceneNo::GotoTittle).output = yes;
        Made(SceneNo::GotoTittle).SetFinished(true);
        admin.Update();
        EXPECT_EQ(journal->Count("1 End"), 1);
        EXPECT_EQ(admin.GetMode(), CSceneAdmin::kFading);
        EXPECT_EQ(admin.GetInterruptKind(), SceneNo::NoInterrupt);
        EXPECT_EQ(admin.GetMemoryPage(), 0);
        if (page == 0) {
            EXPECT_EQ(admin.GetCurrent(), SceneNo::Tittle);
        } else {
            EXPECT_EQ(admin.GetCurrent(), SceneNo::Memory);
            // The page counts from 1 and the tab from 0, so page 4 opens tab 3. Page 0 means no
            // page and leads to the title.
            EXPECT_EQ(std::dynamic_pointer_cast<CSceneMemoryInput>(Made(SceneNo::Memory).input)->tab,
                      3);
        }
    }
}

TEST_F(SceneAdminTest, GameEndOpensOnTopOnceAndReturnsToTheInterrupt) {
    ToAdv();
    Request(SceneNo::Config);
    admin.Update();
    admin.OpenGameEnd();
    EXPECT_EQ(admin.GetMode(), CSceneAdmin::kTop);
    ScriptedScene* top = &Made(SceneNo::GameEnd);
    EXPECT_TRUE(std::dynamic_pointer_cast<CSceneGameEndInput>(top->input)->dim);
    admin.OpenGameEnd();  // already open
    // A second confirmation would have replaced the entry in made, so the same address shows that
    // its maker did not run again.
    EXPECT_EQ(&Made(SceneNo::GameEnd), top);
    admin.Update();
    EXPECT_EQ(journal->Count("12 Update"), 1);
    EXPECT_EQ(journal->Count("2 Update"), 0);
    journal->calls.clear();
    admin.Draw(device);
    // The layers are drawn from the bottom up, although only the top one is updated.
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"1 Draw", "2 Draw", "12 Draw"}));
    // No output is set, so the confirmation closes without a yes and the interrupt below becomes
    // active again.
    top->SetFinished(true);
    admin.Update();
    EXPECT_EQ(admin.GetMode(), CSceneAdmin::kInterrupt);
    EXPECT_EQ(admin.GetTopScene(), nullptr);
}

TEST_F(SceneAdminTest, GameEndAsAnInterruptBlocksTheTopOne) {
    ToAdv();
    Request(SceneNo::GameEnd);
    admin.Update();
    ScriptedScene* asInterrupt = &Made(SceneNo::GameEnd);
    admin.OpenGameEnd();
    EXPECT_EQ(admin.GetMode(), CSceneAdmin::kInterrupt);
    // The confirmation already open as an interrupt counts as open, so no second scene is made for
    // the top layer.
    EXPECT_EQ(&Made(SceneNo::GameEnd), asInterrupt);
    EXPECT_EQ(admin.GetTopScene(), nullptr);
}

TEST_F(SceneAdminTest, ThumbnailIsA24BitBitmapAndResumeDataOnlyWhenThere) {
    std::filesystem::create_directory(dir.Path() / "data");
    ToAdv();
    EXPECT_EQ(admin.WriteThumbAndResume(3), 0);
    EXPECT_EQ(journal->Count("1 Thumbnail"), 1);
    const std::string thumb = dir.ReadFile("data/thumb003.dat");
    // The slot is padded to three digits. The size is 54 bytes of headers plus 63 rows of 84 * 3 =
    // 252 bytes, 15876 in all; 252 divides by 4, so the rows need no padding.
    ASSERT_EQ(thumb.size(), 15930u);
    EXPECT_EQ(thumb.substr(0, 2), "BM");
    // In a bitmap the width starts at byte 18, the height at 22 and the bits per pixel at 28, low
    // byte first, so one byte is enough for these values.
    EXPECT_EQ(static_cast<unsigned char>(thumb[18]), 84);
    EXPECT_EQ(static_cast<unsigned char>(thumb[22]), 63);
    EXPECT_EQ(static_cast<unsigned char>(thumb[28]), 24);
    // The scripted scene answered with no resume bytes, and an empty answer leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data/resume003.dat"));
    Made(SceneNo::Adv).resume = {1, 2, 3};
    EXPECT_EQ(admin.WriteThumbAndResume(4), 0);
    // The bytes are written as they are, with no header or length before them.
    EXPECT_EQ(dir.ReadFile("data/resume004.dat"), std::string("\1\2\3"));
}

TEST_F(SceneAdminTest, ThumbnailWithoutAMainSceneWritesNothing) {
    admin.ChangeScene(SceneNo::None, nullptr, 0);
    qeltest::MessageBoxAnswer no(7);
    EXPECT_EQ(admin.WriteThumbAndResume(3), 1);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_NE(no.LastText().find(SJIS("シーンがありません")), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data/thumb003.dat"));
}

TEST_F(SceneAdminTest, AFailedThumbnailFileAnswersNonZero) {
    ToAdv();
    // "data" is a file: nothing can be written below it.
    dir.WriteFile("data", "x");
    EXPECT_NE(admin.WriteThumbAndResume(3), 0);
}

TEST_F(SceneAdminTest, StartAdvResumesFromTheSlotOrStartsTheSavedScenario) {
    routine.GetSaveData().SetScenario(42);
    // Only the file's name is passed on to the story, so the test needs no resume file on disk.
    admin.StartAdv(5, true);
    auto resumed = std::dynamic_pointer_cast<CSceneAdvInput>(Made(SceneNo::Adv).input);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->resumeFile, "data/resume005.dat");
    EXPECT_EQ(admin.GetMode(), CSceneAdmin::kFading);
    // Starts again while the first fade still runs. Made must be asked anew afterwards, because
    // its entry now holds the second story.
    admin.StartAdv(5, false);
    auto fresh = std::dynamic_pointer_cast<CSceneAdvInput>(Made(SceneNo::Adv).input);
    EXPECT_EQ(fresh->resumeFile, "");
    EXPECT_EQ(fresh->scriptNo, 42);
}

}  // namespace
