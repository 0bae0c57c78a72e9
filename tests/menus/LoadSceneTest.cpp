// The load screen from the story and from the title: the quick save on
// every page, only used slots chosen, two clicks to load, back, delete,
// and the title's picture underneath.
#include "SaveScreenFixture.h"

using savetest::SaveScreens;
namespace fs = std::filesystem;

namespace {

class SceneLoad : public SaveScreens {};

// The quick save is thumb 20 whichever page is open; as a control it counts 15 + 20 = 35, the
// numbering of the focus table below. The page clicks end on 9, which is why 9 is the page
// expected in the system data after the load.
TEST_F(SceneLoad, TheQuickSaveIsThumbnail35OnEveryPageAndLoads999) {
    StartStory();
    ASSERT_EQ(app->QuickSave("q"), 0);
    OpenLoad();
    for (int page : {0, 4, 9}) {
        ClickPage(page);
        EXPECT_EQ(L().GetPage(), page);
        EXPECT_TRUE(L().GetThumb(20).IsEnable()) << page;
        EXPECT_TRUE(L().GetThumbListener(20).HasPicture()) << page;
    }
    const int before = stories;
    // The first click only selects and fills in the comment; the screen has to stay open until the
    // second click on the same thumb.
    ClickThumb(20);
    EXPECT_EQ(L().GetSelected(), 20);
    EXPECT_FALSE(load->IsFinished());
    EXPECT_EQ(L().GetCommentBox().GetText(), "q");
    ClickThumb(20);
    EXPECT_TRUE(load->IsFinished());
    Frames(3);
    // The story starts again from the quick save's resume data.
    EXPECT_EQ(stories, before + 1);
    ASSERT_NE(story->input, nullptr);
    EXPECT_EQ(story->input->resumeFile, "data/resume999.dat");
    EXPECT_EQ(Admin().GetInterruptScene(), nullptr);
    EXPECT_EQ(app->GetSystemData().GetSavePage(), 9);
    EXPECT_EQ(app->GetSystemData().GetSaveCursor(), 20);
}

TEST_F(SceneLoad, EmptySlotsAreDisabledAndTheScreenOpensWithNothingSelected) {
    StartStory();
    ASSERT_EQ(app->Save(2, "", -1), 0);
    // The stored cursor points at a used slot, so the -1 below shows that opening ignores it, not
    // merely that the slot was empty.
    app->GetSystemData().SetSaveCursor(2);
    OpenLoad();
    EXPECT_EQ(L().GetSelected(), -1);
    EXPECT_TRUE(L().GetThumb(2).IsEnable());
    for (int i : {0, 1, 3, 19, 20}) EXPECT_FALSE(L().GetThumb(i).IsEnable()) << i;
    for (int id : {0, 1, 2, 3}) EXPECT_FALSE(L().GetButton(id).IsEnable()) << id;
    // A click on an empty slot does nothing.
    ClickThumb(1);
    EXPECT_EQ(L().GetSelected(), -1);
    ClickThumb(2);
    EXPECT_EQ(L().GetSelected(), 2);
    for (int id : {0, 1, 2, 3}) EXPECT_TRUE(L().GetButton(id).IsEnable()) << id;
}

TEST_F(SceneLoad, TheLoadButtonLoadsTheSelectedSlotAtItsScenario) {
    StartStory();
    app->GetGameRoutine().GetSaveData().SetScenario(30);
    ASSERT_EQ(app->Save(5, "", 3), 0);
    // The running story moves to 16 after the save, so the 30 expected at the end can only have
    // come from slot 5.
    app->GetGameRoutine().GetSaveData().SetScenario(16);
    OpenLoad();
    ClickThumb(5);
    ClickButton(0);
    EXPECT_TRUE(load->IsFinished());
    Frames(3);
    ASSERT_NE(story->input, nullptr);
    // A scenario thumbnail starts the scenario from its beginning.
    EXPECT_EQ(story->input->resumeFile, "");
    EXPECT_EQ(story->input->scriptNo, 30);
}

struct Back {
    const char* name;
    // 0 presses Escape, any other value clicks the right button.
    int how;
};
class LoadBack : public SaveScreens, public ::testing::WithParamInterface<Back> {};

TEST_P(LoadBack, OverTheStoryResumesIt) {
    StartStory();
    OpenLoad();
    StopSounds();
    if (GetParam().how == 0) {
        PressKey(27);
    } else {
        RightClick(5, 5);
        Frame();
    }
    EXPECT_TRUE(Playing(1));
    Frames(2);
    EXPECT_EQ(Admin().GetInterruptScene(), nullptr);
    // One resume and still one story made: the same story goes on, where a load would have made a
    // second.
    EXPECT_EQ(story->resumes, 1);
    EXPECT_EQ(stories, 1);
}

INSTANTIATE_TEST_SUITE_P(SceneLoad, LoadBack,
                         ::testing::Values(Back{"Escape", 0}, Back{"RightButton", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoad, TheScreenEndsWithItsRecord) {
    StartStory();
    ASSERT_EQ(app->Save(7, "", -1), 0);
    // Screens of their own, outside the scene manager.
    auto record = [](CSceneLoad& scene) {
        std::shared_ptr<CSceneOutput> out;
        // End fills in the empty pointer; the cast gives null for a record of another type, which
        // the ASSERT_NE after each call catches.
        scene.End(out);
        return std::dynamic_pointer_cast<CSceneLoadOutput>(out);
    };
    CSceneLoad chosen;
    chosen.SetApp(app.get());
    chosen.Start(std::make_shared<CSceneLoadInput>(1));
    // With no manager to run frames, the control's event is handed straight to the screen. The id
    // is the first thumb's plus the slot, and two toggles are needed here too: select, then load.
    chosen.GetImpl()->OnGUI(CSceneLoadImpl::kFirstThumb + 7, QelSDK::GUI_CHECK_TOGGLED);
    EXPECT_FALSE(chosen.IsFinished());
    chosen.GetImpl()->OnGUI(CSceneLoadImpl::kFirstThumb + 7, QelSDK::GUI_CHECK_TOGGLED);
    EXPECT_TRUE(chosen.IsFinished());
    auto out = record(chosen);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->type, 1);
    EXPECT_EQ(out->slot, 7);

    CSceneLoad back;
    back.SetApp(app.get());
    back.Start(std::make_shared<CSceneLoadInput>(1));
    Key(27);
    back.Update();
    EXPECT_TRUE(back.IsFinished());
    out = record(back);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->type, 0);
    EXPECT_EQ(out->slot, -1);
}

TEST_F(SceneLoad, DeleteAsksThenDisablesTheSlot) {
    StartStory();
    ASSERT_EQ(app->Save(0, "", -1), 0);
    OpenLoad();
    ClickThumb(0);
    ClickButton(1);
    EXPECT_EQ(L().GetMode(), CSceneLoadImpl::kDeleting);
    // Slot 0 is still used here and is disabled because the question is up. After Yes the same
    // check holds for another reason, the slot being empty.
    EXPECT_FALSE(L().GetThumb(0).IsEnable());
    ClickYes();
    EXPECT_FALSE(Index().IsExist(0));
    EXPECT_EQ(L().GetSelected(), -1);
    EXPECT_FALSE(L().GetThumb(0).IsEnable());
    EXPECT_FALSE(L().GetButton(0).IsEnable());
}

TEST_F(SceneLoad, HidingTheDialogEnablesOnlyUsedSlots) {
    StartStory();
    ASSERT_EQ(app->Save(0, "", -1), 0);
    OpenLoad();
    ClickThumb(0);
    ClickButton(1);
    ClickNo();
    EXPECT_TRUE(L().GetThumb(0).IsEnable());
    // Closing the question has to go by the index and not simply enable every thumb: slot 1 was
    // never saved and stays off.
    EXPECT_FALSE(L().GetThumb(1).IsEnable());
    EXPECT_EQ(L().GetSelected(), 0);
    EXPECT_TRUE(Index().IsExist(0));
}

TEST_F(SceneLoad, FromTheTitleTheTitlePictureLiesUnderTheScreen) {
    StartStory();
    // Changing the main scene replaces the story, so nothing waits underneath to be resumed, and
    // the input 0 stands for the title.
    Admin().ChangeScene(SceneNo::Load, std::make_shared<CSceneLoadInput>(0), 0);
    Frames(2);
    auto screen = std::dynamic_pointer_cast<CSceneLoad>(Admin().GetMainScene());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->GetImpl()->HasTitlePicture());
    ClearDraws();
    Frame();
    const auto& calls = driver->Calls();
    int title = -1, background = -1;
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        // rfind at position 0 tests for a prefix, and the guard keeps the first match. The index
        // is the drawing order, so a larger one lies on top. A background that was never drawn
        // would stay at -1 and fail the comparison with title.
        if (title < 0 && calls[i].rfind("DrawTextuer2D(0,0,0,0,640,480", 0) == 0) title = i;
        if (background < 0 && calls[i].rfind("DrawTextuer2DScale(0,0,0,0,512,480", 0) == 0)
            background = i;
    }
    ASSERT_GE(title, 0);
    EXPECT_GT(background, title);
    // Back from the title's load screen is the title.
    PressKey(27);
    Frames(40);
    EXPECT_EQ(Admin().GetCurrent(), SceneNo::Tittle);
}

TEST_F(SceneLoad, OverTheStoryNoTitlePicture) {
    StartStory();
    OpenLoad();
    EXPECT_FALSE(L().HasTitlePicture());
}

struct Move {
    const char* name;
    std::vector<int> used;  // slots on page 0
    // Control numbers before and after the key. A from of -1 means no focus, a to of -1 that the
    // key leads nowhere; thumbs count from 15.
    int from, key, to;
};
class LoadFocusGraph : public SaveScreens, public ::testing::WithParamInterface<Move> {};

TEST_P(LoadFocusGraph, ArrowKeysSearchForUsedSlots) {
    StartStory();
    for (int slot : GetParam().used) Index().SetEntry(slot, SaveIndexEntry{});
    OpenLoad();
    // The first used slot is selected, as a player would have.
    if (!GetParam().used.empty()) {
        const int slot = GetParam().used.front();
        // SelectSlot takes the thumb's position, so slot 999 becomes 20. Only the first listed
        // slot is selected, so the order in used matters.
        L().SelectSlot(slot == 999 ? 20 : slot);
    }
    EXPECT_EQ(L().Navigate(GetParam().from, GetParam().key), GetParam().to);
}

constexpr int kL = 37, kU = 38, kR = 39, kD = 40;
// Rows are five thumbs wide. Left from slot 8 passes the empty 7 and 6 to slot 5, control 20, but
// from slot 5 it does not wrap into the row above. Up from slot 13 finds 8 and 3 empty in its
// column and settles on slot 1, control 16. With slots 3 and 11 used, left from the quick save
// goes to 11, in the lower row, control 26.
INSTANTIATE_TEST_SUITE_P(
    SceneLoad, LoadFocusGraph,
    ::testing::Values(
        Move{"NoFocusGoesToPage6OnPage0", {}, -1, kL, 6},
        Move{"PageDownToTheFirstUsedThumbnail", {7, 12}, 9, kD, 22},
        Move{"PageDownToTheQuickSave", {999}, 5 + 3, kD, 35},
        Move{"PageDownNowhereWhenAllEmpty", {}, 6, kD, -1},
        Move{"LeftSkipsEmptySlots", {5, 8}, 15 + 8, kL, 20},
        Move{"LeftNowhereAtTheRowsStart", {5, 8}, 15 + 5, kL, -1},
        Move{"RightFromTheLastColumnToTheQuickSave", {4, 999}, 15 + 4, kR, 35},
        Move{"RightFromTheLastColumnNowhereWithoutIt", {4}, 15 + 4, kR, -1},
        Move{"UpSearchesTheColumnThenLeftThenRight", {1, 13}, 15 + 13, kU, 16},
        Move{"UpFromTheTopRowToAPage", {2}, 15 + 2, kU, 6},
        Move{"DownSearchesTheNextRow", {2, 9}, 15 + 2, kD, 24},
        Move{"DownSkipsAnEmptyRow", {2, 12}, 15 + 2, kD, 27},
        Move{"DownFromTheBottomRowToLoad", {17}, 15 + 17, kD, 0},
        Move{"QuickSaveLeftToTheLowestUsedRow", {3, 11, 999}, 35, kL, 26},
        Move{"QuickSaveUpToAPageWhenAllEmpty", {999}, 35, kU, 6},
        Move{"LoadUpToTheBoxWhenSelected", {15}, 0, kU, 36},
        Move{"BoxUpTo30", {15}, 36, kU, 30},
        Move{"LoadUpNowhereWhen30IsEmpty", {}, 0, kU, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
