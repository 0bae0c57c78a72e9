// The next-scene rules as one table: the finished scene, its output, and
// what the manager does next.
#include <gtest/gtest.h>

#include <functional>

#include "../render/RenderFixture.h"
#include "CSceneAdmin.h"
#include "GameRoutine/CGameRoutine.h"
#include "QelSDK/FrameWork/Windows/QelFrameRateLimiter.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "ScriptedScene.h"
#include "scene/adv/CSceneAdvInput.h"

namespace {

// Checks where the scene manager goes when a scene ends. Finish() puts the manager on a scene that
// is already finished and holds a prepared output; one Update() then makes the decision, and the
// test compares the scenes, the fade, the input of the new scene and the recorded service calls.
// All rows share one manager, so each change must run out its fade before the next row begins. A
// second table sends every replay entry to its script and back to its page.
std::shared_ptr<CSceneOutput> Title(int code) {
    auto out = std::make_shared<CSceneTittleOutput>();
    out->code = code;
    return out;
}
// Type 0 goes back to the title and type 1 loads the slot; with another type the load scene is
// opened again.
std::shared_ptr<CSceneOutput> LoadOut(int type, int slot = 0) {
    auto out = std::make_shared<CSceneLoadOutput>();
    out->type = type;
    out->slot = slot;
    return out;
}
// Entries 1 to 22 are replays. Anything outside, such as 0 or 23, leads back to the title.
std::shared_ptr<CSceneOutput> Memory(int entry) {
    auto out = std::make_shared<CSceneMemoryOutput>();
    out->entry = entry;
    return out;
}
std::shared_ptr<CSceneOutput> Adv(int quickLoad, int fromMemory) {
    auto out = std::make_shared<CSceneAdvOutput>();
    out->quickLoad = quickLoad;
    out->fromMemory = static_cast<std::uint8_t>(fromMemory);
    // Values other than zero, and a skip mode that differs from the flags, so that the table can
    // tell carried settings from fresh ones.
    out->skipFlag = 1;
    out->skipMode = 2;
    out->autoFlag = 1;
    return out;
}

// What a row expects of the input: none, a tab, a script and so on.
enum class In { None, Same, Load0, Config0, Tab, AdvScript, AdvCarried };

// One rule: the state before the decision, then what must follow. The fields from input to fade
// are not looked at when next is -1.
struct Row {
    const char* name;
    int finished;
    std::shared_ptr<CSceneOutput> output;
    int scenario;    // of the game routine before the decision
    int pageBefore;  // memory page before
    // What follows: a scene number, or -1 when the manager changed nothing
    // itself (a load, a quick load or the quit).
    int next;
    In input;
    // Compared for a tab, a script or a carried script; other kinds of input leave it unread.
    int value;  // the tab, or the script
    // The page is used up by the return from a replay. With page 3 before, the memory scene opens
    // on tab 2 and the page is 0 again.
    int pageAfter;
    // Of the changes to a scene, the one from adv to adv is the only row without a fade.
    bool fade;
    const char* action;  // "", "load 3", "quick", "quit"
};

// The end of an adv scene depends on the scenario: 20 goes on to script 21 and keeps skip and
// auto, 19 leads to the title and 10 to the movie. The end of a movie plays the scenario as it
// stands, so 11 gives script 11, and a negative one leads to the title. A new game starts at
// script 16 whatever the scenario was.
const Row kRows[] = {
    {"AdvQuickLoad", 1, Adv(1, 0), 16, 0, -1, In::None, 0, 0, false, "quick"},
    {"AdvFromMemory", 1, Adv(0, 1), 16, 3, 8, In::Tab, 2, 0, true, ""},
    {"AdvIntoAdvKeepsSkipAndAuto", 1, Adv(0, 0), 20, 0, 1, In::AdvCarried, 21, 0, false, ""},
    {"AdvToTitle", 1, Adv(0, 0), 19, 0, 3, In::None, 0, 0, true, ""},
    {"AdvToMovie", 1, Adv(0, 0), 10, 0, 11, In::Same, 0, 0, true, ""},
    {"Config", 2, nullptr, 16, 0, 3, In::None, 0, 0, true, ""},
    {"TitleNewGame0", 3, Title(0), 40, 0, 1, In::AdvScript, 16, 0, true, ""},
    {"TitleNewGame5", 3, Title(5), 40, 0, 1, In::AdvScript, 16, 0, true, ""},
    {"TitleLoad", 3, Title(6), 16, 0, 5, In::Load0, 0, 0, true, ""},
    {"TitleConfig", 3, Title(7), 16, 0, 2, In::Config0, 0, 0, true, ""},
    {"TitleExtrasIsTheTitle", 3, Title(8), 16, 0, 3, In::None, 0, 0, true, ""},
    {"TitleMemory", 3, Title(9), 16, 0, 8, In::Tab, 0, 0, true, ""},
    {"TitleMusic", 3, Title(10), 16, 0, 7, In::None, 0, 0, true, ""},
    {"TitleStamp", 3, Title(11), 16, 0, 10, In::None, 0, 0, true, ""},
    {"TitleQuit", 3, Title(12), 16, 0, -1, In::None, 0, 0, false, "quit"},
    {"TitleOther", 3, Title(13), 16, 0, 3, In::None, 0, 0, true, ""},
    {"TitleNoOutput", 3, nullptr, 16, 0, 3, In::None, 0, 0, true, ""},
    {"LoadBack", 5, LoadOut(0), 16, 0, 3, In::None, 0, 0, true, ""},
    {"LoadSlot", 5, LoadOut(1, 3), 16, 0, -1, In::None, 0, 0, false, "load 3"},
    {"LoadOther", 5, LoadOut(2), 16, 0, 5, In::None, 0, 0, true, ""},
    {"Music", 7, nullptr, 16, 0, 3, In::None, 0, 0, true, ""},
    {"MemoryBack", 8, Memory(23), 16, 0, 3, In::None, 0, 0, true, ""},
    {"MemoryOutside", 8, Memory(24), 16, 0, 3, In::None, 0, 0, true, ""},
    {"MemoryZero", 8, Memory(0), 16, 0, 3, In::None, 0, 0, true, ""},
    {"Logo", 9, nullptr, 16, 0, 3, In::None, 0, 0, true, ""},
    {"Stamp", 10, nullptr, 16, 0, 3, In::None, 0, 0, true, ""},
    {"MovieToAdv", 11, nullptr, 11, 0, 1, In::AdvScript, 11, 0, true, ""},
    {"MovieToTitle", 11, nullptr, -1, 0, 3, In::None, 0, 0, true, ""},
    {"SaveCheck", 14, nullptr, 33, 0, 1, In::AdvScript, 33, 0, true, ""},
    {"SaveAgain", 4, nullptr, 16, 0, 4, In::None, 0, 0, true, ""},
    {"GameEndAgain", 12, nullptr, 16, 0, 12, In::None, 0, 0, true, ""},
    {"GotoTitleAgain", 13, nullptr, 16, 0, 13, In::None, 0, 0, true, ""},
};

// The 22 replay rows: entry, script, page.
const int kMemoryRows[22][3] = {
    {1, 16, 1},  {2, 28, 1},  {3, 34, 1},  {4, 47, 1},  {5, 61, 1},  {6, 77, 1},
    {7, 17, 2},  {8, 32, 2},  {9, 44, 2},  {10, 62, 2}, {11, 73, 2}, {12, 13, 3},
    {13, 24, 3}, {14, 75, 3}, {15, 45, 4}, {16, 63, 4}, {17, 74, 4}, {18, 65, 5},
    {19, 76, 5}, {20, 76, 5}, {21, 72, 6}, {22, 72, 6},
};

class NextSceneTest : public qeltest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        QelSDK::RENDERDEVICEPARAM param;
        param.screenMode = 2;
        ASSERT_EQ(device.Create(driver, &param), 0);
        // The makers and services are in place before Init(), so the manager does not meet a scene
        // it cannot make or a service it lacks.
        qeltest::FillMakers(admin, journal, made);
        CSceneAdmin::Services services;
        services.device = &device;
        services.routine = &routine;
        services.limiter = &limiter;
        // Records the request and reports success without loading, so the test sees the manager's
        // own part alone.
        services.load = [this](int slot) {
            actions.push_back("load " + std::to_string(slot));
            return 0;
        };
        services.quickLoad = [this] {
            actions.push_back("quick");
            return 0;
        };
        services.quit = [this] { actions.push_back("quit"); };
        admin.SetServices(services);
        admin.Init(nullptr);
    }
    // Stands on the finished scene, as a change without a fade leaves it.
    void Finish(int sceneNo, const std::shared_ptr<CSceneOutput>& output) {
        // The change makes a new scene object and puts it into made, so the output and the
        // finished mark have to be set after it.
        admin.ChangeScene(sceneNo, nullptr, 0);
        made[sceneNo]->output = output;
        made[sceneNo]->SetFinished(true);
    }

    std::shared_ptr<qeltest::SceneJournal> journal = std::make_shared<qeltest::SceneJournal>();
    std::vector<std::shared_ptr<qeltest::ScriptedScene>> made;
    QelSDK::CRenderDevice device;
    CGameRoutine routine;
    std::uint32_t now = 0;
    // The clock stands still unless a test moves it, and the sleep does nothing.
    QelSDK::CFrameRateLimiter limiter{[this] { return now; }, [](std::uint32_t) {}};
    // Declared after the device, the routine and the limiter it points to, so it is destroyed
    // before them.
    CSceneAdmin admin;
    std::vector<std::string> actions;
};

TEST_F(NextSceneTest, TheTable) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        routine.GetSaveData().SetScenario(row.scenario);
        admin.SetMemoryPage(row.pageBefore);
        actions.clear();
        Finish(row.finished, row.output);
        // Keeps hold of the old object. When a scene follows itself, as in the row for scene 4,
        // the update puts a new one in its place in made.
        auto finished = made[row.finished];
        qeltest::MessageBoxAnswer no(7);  // scene 6 asserts
        admin.Update();
        EXPECT_TRUE(finished->IsFinished());
        EXPECT_EQ(actions, row.action[0] ? std::vector<std::string>{row.action}
                                         : std::vector<std::string>{});
        if (row.next < 0) {
            // The manager hands the work to a service and stays where it is. No fade was started,
            // so the row ends here.
            EXPECT_EQ(admin.GetCurrent(), row.finished);
            continue;
        }
        EXPECT_EQ(admin.GetCurrent(), row.next);
        EXPECT_EQ(admin.GetPrevious(), row.finished);
        EXPECT_EQ(admin.GetMode(), row.fade ? CSceneAdmin::kFading : CSceneAdmin::kMain);
        EXPECT_EQ(admin.GetMemoryPage(), row.pageAfter);
        ASSERT_TRUE(made[row.next]);
        const std::shared_ptr<CSceneInput> in = made[row.next]->input;
        switch (row.input) {
            case In::None:
                EXPECT_EQ(in, nullptr);
                break;
            case In::Same:
                // Only the presence of an input is checked for the movie, not what it holds.
                EXPECT_NE(in, nullptr);
                break;
            case In::Load0:
                EXPECT_EQ(std::dynamic_pointer_cast<CSceneLoadInput>(in)->fromGame, 0);
                break;
            case In::Config0:
                EXPECT_EQ(std::dynamic_pointer_cast<CSceneConfigInput>(in)->fromGame, 0);
                break;
            case In::Tab:
                EXPECT_EQ(std::dynamic_pointer_cast<CSceneMemoryInput>(in)->tab, row.value);
                break;
            case In::AdvScript:
            case In::AdvCarried: {
                auto adv = std::dynamic_pointer_cast<CSceneAdvInput>(in);
                ASSERT_TRUE(adv);
                EXPECT_EQ(adv->scriptNo, row.value);
                // Works as a factor: carried settings must be 1, 2 and 1 as Adv() set them, and a
                // freshly started script has zeros.
                const int carried = row.input == In::AdvCarried;
                EXPECT_EQ(adv->skipFlag, carried * 1);
                EXPECT_EQ(adv->skipMode, carried * 2);
                EXPECT_EQ(adv->autoFlag, carried * 1);
                break;
            }
        }
        while (admin.GetMode() == CSceneAdmin::kFading) admin.Update();
    }
}

TEST_F(NextSceneTest, EveryReplayEntryPlaysItsScriptAndComesBackToItsPage) {
    for (const auto& r : kMemoryRows) {
        SCOPED_TRACE(r[0]);
        Finish(SceneNo::Memory, Memory(r[0]));
        admin.Update();
        ASSERT_EQ(admin.GetCurrent(), SceneNo::Adv);
        auto adv = std::dynamic_pointer_cast<CSceneAdvInput>(made[SceneNo::Adv]->input);
        EXPECT_EQ(adv->scriptNo, r[1]);
        EXPECT_EQ(adv->memoryEntry, r[0]);
        // The page is remembered when the replay starts, counted from 1. Entry 12 plays script 13
        // and remembers page 3.
        EXPECT_EQ(admin.GetMemoryPage(), r[2]);
        while (admin.GetMode() == CSceneAdmin::kFading) admin.Update();
        // The replay's end goes back to the memory scene's tab.
        made[SceneNo::Adv]->output = Adv(0, 1);
        made[SceneNo::Adv]->SetFinished(true);
        admin.Update();
        EXPECT_EQ(admin.GetCurrent(), SceneNo::Memory);
        // Tabs count from 0 and pages from 1, so page 3 comes back as tab 2.
        EXPECT_EQ(std::dynamic_pointer_cast<CSceneMemoryInput>(made[SceneNo::Memory]->input)->tab,
                  r[2] - 1);
        // 0 means that no page is waiting; the next replay sets it afresh.
        EXPECT_EQ(admin.GetMemoryPage(), 0);
        while (admin.GetMode() == CSceneAdmin::kFading) admin.Update();
    }
}

TEST_F(NextSceneTest, SceneSixAssertsAndIsAskedForAgain) {
    admin.ChangeScene(SceneNo::None, nullptr, 0);
    // Scene 6 has no class; only a maker made for the test can finish it.
    admin.SetMaker(SceneNo::None, [this] {
        auto scene = std::make_shared<qeltest::ScriptedScene>(6, journal);
        made[6] = scene;
        return scene;
    });
    Finish(SceneNo::None, nullptr);
    // 7 is the answer No, which lets the run go on after the assertion.
    qeltest::MessageBoxAnswer no(7);
    admin.Update();
    // One decision gives one assertion box, after which the manager asks for scene 6 again.
    EXPECT_EQ(no.Count(), 1);
    EXPECT_NE(no.LastText().find(SJIS("未実装")), std::string::npos);
    EXPECT_EQ(admin.GetCurrent(), SceneNo::None);
}

TEST_F(NextSceneTest, AChangeResetsTheFramePaceSoLoadingIsNoLateFrame) {
    // The clock jumps from 0 to 1000, so the wait below finds the frame late.
    now = 1000;  // a long load
    limiter.Wait();
    ASSERT_TRUE(limiter.IsLate());
    Finish(SceneNo::Logo, nullptr);
    admin.Update();
    // The clock has not moved since, so it is the scene change that cleared the late mark.
    // Otherwise the time spent on loading would count against the new scene's first frame.
    EXPECT_FALSE(limiter.IsLate());
}

}  // namespace
