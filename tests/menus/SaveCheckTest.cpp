// The save prompt: only its buttons answer; yes opens the save screen
// inside it, whose saves take an empty comment and the chapter's cell;
// leaving that screen ends the prompt.
#include "SaveScreenFixture.h"
#include "scene/SaveCheck/CSceneSaveCheck.h"
#include "scene/SaveCheck/CSceneSaveCheckImpl.h"

using savetest::SaveScreens;
namespace fs = std::filesystem;

namespace {

// Opens the save prompt as the main scene over a started story, clicks its two buttons by screen
// position and follows the save screen that yes creates as its child. The scenario number is put
// into the save data before the scene change, since the prompt gets no input object and the
// thumbnail cell follows from that number. The fixture keeps its own shared pointer to the prompt,
// so a test can still ask it whether it has finished once the scene manager has moved on.
class SceneSaveCheck : public SaveScreens {
protected:
    void OpenPrompt(int scenario) {
        StartStory();
        app->GetGameRoutine().GetSaveData().SetScenario(scenario);
        Admin().ChangeScene(SceneNo::SaveCheck, nullptr, 0);
        Frames(2);
        prompt = std::dynamic_pointer_cast<CSceneSaveCheck>(Admin().GetMainScene());
        ASSERT_NE(prompt, nullptr);
    }
    CSceneSaveCheckImpl& P() { return *prompt->GetImpl(); }
    void Yes() { ClickAt(245 + 40, 235 + 16); }
    void No() { ClickAt(345 + 40, 235 + 16); }
    std::shared_ptr<CSceneSaveCheck> prompt;
};

TEST_F(SceneSaveCheck, EscapeAndTheRightButtonAreIgnoredWhileAsking) {
    OpenPrompt(20);
    EXPECT_EQ(app->GetMouse().GetCursor(), 0);
    PressKey(27);
    RightClick(5, 5);
    Frames(2);
    EXPECT_FALSE(prompt->IsFinished());
    EXPECT_EQ(P().GetMode(), CSceneSaveCheckImpl::kAsking);
}

TEST_F(SceneSaveCheck, NoEndsThePromptWithTheCancelSound) {
    OpenPrompt(20);
    // Silences what opening the prompt may have started, so slot 1 can only be heard because of
    // the click.
    StopSounds();
    No();
    EXPECT_TRUE(prompt->IsFinished());
    EXPECT_TRUE(Playing(1));
}

struct Cell {
    const char* name;
    int scenario, thumbnailNo;
};
class PromptCells : public SceneSaveCheck, public ::testing::WithParamInterface<Cell> {};

TEST_P(PromptCells, YesSavesWithAnEmptyCommentAndTheChaptersCell) {
    OpenPrompt(GetParam().scenario);
    Yes();
    ASSERT_EQ(P().GetMode(), CSceneSaveCheckImpl::kSaving);
    ASSERT_NE(P().GetChild(), nullptr);
    // The cell is handed to the child when it is created; the index entry must later hold the same
    // number.
    EXPECT_EQ(P().GetChild()->GetImpl()->GetInputThumbnailNo(), GetParam().thumbnailNo);
    Frame();
    ClickThumb(0);
    ASSERT_TRUE(Index().IsExist(0));
    EXPECT_EQ(Index().GetEntry(0).comment, "");
    EXPECT_EQ(Index().GetEntry(0).thumbnailNo, GetParam().thumbnailNo);
    // The entry's picture is a cell number, so no thumbnail file is written, unlike a save with -1
    // from the story.
    EXPECT_FALSE(fs::exists("data/thumb000.dat"));
    // Esc leaves the save screen and the prompt with it.
    PressKey(27);
    Frame();
    EXPECT_TRUE(prompt->IsFinished());
    EXPECT_EQ(app->GetSystemData().GetSaveCursor(), 0);
}

// In these cases the cell is the scenario divided by ten, rounded down: 23 gives 2 and 67 gives 6.
INSTANTIATE_TEST_SUITE_P(SceneSaveCheck, PromptCells,
                         ::testing::Values(Cell{"ChapterStart20", 20, 2},
                                           Cell{"ChapterStart50", 50, 5},
                                           Cell{"InsideChapter23", 23, 2},
                                           Cell{"InsideChapter67", 67, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneSaveCheck, TheSavedPromptSlotLoadsTheScenarioFromItsBeginning) {
    OpenPrompt(34);
    Yes();
    Frame();
    ClickThumb(1);
    PressKey(27);
    Frames(3);
    // Changes the running scenario after the save, so the 34 found below can only have come from
    // slot 1.
    app->GetGameRoutine().GetSaveData().SetScenario(16);
    ASSERT_EQ(app->Load(1), 0);
    // Gives the scene change that the load asks for time to go through.
    Frames(40);
    ASSERT_NE(story->input, nullptr);
    EXPECT_EQ(story->input->resumeFile, "");
    EXPECT_EQ(story->input->scriptNo, 34);
}

}  // namespace
