// The save screen over the story: saving into an empty slot at once and
// over a used one after asking, delete, protect, comments, the remembered
// page and selection, a failing save, and hostile stored values.
#include <climits>

#include "QelSDK/Auxiliary/QelText.h"
#include "SaveScreenFixture.h"
#include "scene/Save/PageSelectListener.h"

using savetest::SaveScreens;
namespace fs = std::filesystem;

namespace {

class SceneSave : public SaveScreens {};

TEST_F(SceneSave, AnEmptyThumbnailSavesAtOnceWithItsFiles) {
    StartStory();
    OpenSave("first\nline");
    EXPECT_EQ(app->GetMouse().GetCursor(), 0);
    StopSounds();
    ClickThumb(0);
    // Slot 3 is the sound of a completed save and slot 0 comes with the click; a failed save plays
    // slot 1 and leaves 3 silent.
    EXPECT_TRUE(Playing(3));
    EXPECT_TRUE(Playing(0));
    EXPECT_EQ(Size("data/SaveData000.dat"), 848u);
    EXPECT_EQ(Size("data/thumb000.dat"), 15930u);
    EXPECT_EQ(Read("data/resume000.dat"), std::string("RES") + char(40));
    EXPECT_GT(Size("data/comm.dat"), 0u);
    ASSERT_TRUE(Index().IsExist(0));
    // The story's line break is not kept.
    EXPECT_EQ(Index().GetEntry(0).comment, "firstline");
    // -1 means no scenario cell: the picture comes from the thumbnail file just written.
    EXPECT_EQ(Index().GetEntry(0).thumbnailNo, -1);
    EXPECT_EQ(S().GetSelected(), 0);
    EXPECT_TRUE(S().GetThumbListener(0).HasPicture());
    // Buttons 1, 2 and 3 are delete, protect and comment. They act on a used slot, so the save has
    // to enable them at once, without reopening the screen.
    for (int id : {1, 2, 3}) EXPECT_TRUE(S().GetButton(id).IsEnable()) << id;
    EXPECT_TRUE(S().GetCommentBox().IsEnable());
    EXPECT_EQ(S().GetCommentBox().GetText(), "firstline");
}

// The first click on a used slot selects it and shows its comment, and a second click on the
// selected one asks. Nothing is written before yes.
TEST_F(SceneSave, AUsedSlotNeedsTheSecondClickAndYes) {
    StartStory();
    ASSERT_EQ(app->Save(3, "old", -1), 0);
    OpenSave("new");
    ClickThumb(3);
    EXPECT_EQ(S().GetSelected(), 3);
    EXPECT_EQ(S().GetMode(), CSceneSaveImpl::kBrowse);
    EXPECT_EQ(Index().GetEntry(3).comment, "old");
    EXPECT_EQ(S().GetCommentBox().GetText(), "old");
    ClickThumb(3);
    EXPECT_EQ(S().GetMode(), CSceneSaveImpl::kOverwrite);
    EXPECT_TRUE(S().GetThumb(3).IsCheck());
    // The controls behind the dialog are disabled while it asks and must come back when it closes.
    EXPECT_FALSE(S().GetButton(0).IsEnable());
    EXPECT_TRUE(S().GetDialogButton(CSceneSaveImpl::kYes).IsVisible());
    // No leaves the slot alone.
    ClickNo();
    EXPECT_EQ(S().GetMode(), CSceneSaveImpl::kBrowse);
    EXPECT_EQ(Index().GetEntry(3).comment, "old");
    EXPECT_FALSE(S().GetDialogButton(CSceneSaveImpl::kYes).IsVisible());
    // The save button asks as well; yes saves.
    ClickButton(0);
    EXPECT_EQ(S().GetMode(), CSceneSaveImpl::kOverwrite);
    StopSounds();
    ClickYes();
    EXPECT_TRUE(Playing(3));
    EXPECT_EQ(S().GetMode(), CSceneSaveImpl::kBrowse);
    EXPECT_EQ(Index().GetEntry(3).comment, "new");
    EXPECT_TRUE(S().GetButton(0).IsEnable());
}

TEST_F(SceneSave, AnOverwriteShowsTheNewThumbnail) {
    StartStory();
    story->shade = 40;
    ASSERT_EQ(app->Save(0, "", -1), 0);
    story->shade = 200;
    OpenSave();
    // The old picture is already loaded at this point, so the overwrite has to replace the one
    // held by the screen as well as the file.
    EXPECT_EQ(Shade(S().GetThumbListener(0)), 40);
    ClickThumb(0);
    ClickThumb(0);
    ClickYes();
    EXPECT_EQ(Shade(S().GetThumbListener(0)), 200);
}

// Deleting removes the index entry and nothing else. Code that wants to know whether a slot is
// used must therefore ask the index, not look for the files.
TEST_F(SceneSave, DeleteDropsTheEntryAndLeavesTheFiles) {
    StartStory();
    ASSERT_EQ(app->Save(2, "x", -1), 0);
    OpenSave();
    ClickThumb(2);
    ClickButton(1);
    EXPECT_EQ(S().GetMode(), CSceneSaveImpl::kDeleting);
    ClickYes();
    EXPECT_FALSE(Index().IsExist(2));
    EXPECT_FALSE(S().GetThumbListener(2).HasPicture());
    EXPECT_EQ(S().GetCommentBox().GetText(), "");
    for (int id : {1, 2, 3}) EXPECT_FALSE(S().GetButton(id).IsEnable()) << id;
    EXPECT_EQ(Size("data/SaveData002.dat"), 848u);
    EXPECT_GT(Size("data/thumb002.dat"), 0u);
}

// Protect flips bit 0 of the entry's flags and the mark drawn on the thumbnail follows it. It does
// not block overwriting.
TEST_F(SceneSave, ProtectTogglesBitZeroAndStillLetsTheSlotBeOverwritten) {
    StartStory();
    ASSERT_EQ(app->Save(1, "p", -1), 0);
    OpenSave("q");
    ClickThumb(1);
    ClickButton(2);
    EXPECT_EQ(Index().GetEntry(1).flags, 1);
    EXPECT_EQ(S().GetThumbListener(1).GetMark(), 1);
    ClickThumb(1);
    EXPECT_EQ(S().GetMode(), CSceneSaveImpl::kOverwrite);
    ClickYes();
    EXPECT_EQ(Index().GetEntry(1).comment, "q");
    // The overwrite kept the flag: had it been reset to 0, this click would have set it to 1
    // again.
    ClickButton(2);
    EXPECT_EQ(Index().GetEntry(1).flags, 0);
    EXPECT_EQ(S().GetThumbListener(1).GetMark(), 0);
}

TEST_F(SceneSave, WithAnEmptySelectedSlotDeleteProtectAndCommentAreDisabled) {
    StartStory();
    // A remembered slot stays selected even when it is empty; only the buttons that need an entry
    // are off.
    app->GetSystemData().SetSaveCursor(5);
    OpenSave();
    EXPECT_EQ(S().GetSelected(), 5);
    for (int id : {1, 2, 3}) EXPECT_FALSE(S().GetButton(id).IsEnable()) << id;
    EXPECT_FALSE(S().GetCommentBox().IsEnable());
    EXPECT_EQ(S().GetCommentBox().GetText(), "");
}

TEST_F(SceneSave, TheCommentBoxTakesSixtyTwoBytesAndEnterStoresItInTheIndexOnly) {
    StartStory();
    ASSERT_EQ(app->Save(0, "c", -1), 0);
    // Read before editing, to show at the end that Enter changed the index in memory and left the
    // file alone.
    const std::string stored = Read("data/comm.dat");
    OpenSave();
    ClickThumb(0);
    ClickButton(3);
    EXPECT_EQ(S().GetMode(), CSceneSaveImpl::kEditing);
    EXPECT_FALSE(S().GetButton(0).IsEnable());
    EXPECT_FALSE(S().GetThumb(4).IsEnable());
    // Types 90 characters; the box takes 30 + 30 + 2 = 62 and drops the rest, so the text's
    // beginning is what stays.
    for (int i = 0; i < 3; ++i) Type("abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(S().GetCommentBox().GetText().size(), 62u);
    PressKey(13);
    EXPECT_EQ(S().GetMode(), CSceneSaveImpl::kBrowse);
    EXPECT_EQ(Index().GetEntry(0).comment.size(), 62u);
    EXPECT_EQ(Index().GetEntry(0).comment.substr(0, 30), "abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_TRUE(S().GetButton(0).IsEnable());
    EXPECT_EQ(Read("data/comm.dat"), stored);
}

TEST_F(SceneSave, EscapeInTheCommentBoxEndsEditingNotTheScreen) {
    StartStory();
    ASSERT_EQ(app->Save(0, "", -1), 0);
    OpenSave();
    ClickThumb(0);
    ClickButton(3);
    Type("zz");
    PressKey(27);
    EXPECT_FALSE(save->IsFinished());
    EXPECT_EQ(S().GetMode(), CSceneSaveImpl::kBrowse);
    // Escape keeps what was typed, just as Enter does; it does not bring back the old comment.
    EXPECT_EQ(Index().GetEntry(0).comment, "zz");
}

TEST_F(SceneSave, AReopenedScreenShowsTheLastPageAndSelection) {
    StartStory();
    OpenSave();
    ClickPage(2);
    EXPECT_EQ(S().GetPage(), 2);
    EXPECT_TRUE(S().GetPageCheck(2).IsCheck());
    // The shown page's own check is disabled, so it cannot be clicked off and leave no page
    // checked.
    EXPECT_FALSE(S().GetPageCheck(2).IsEnable());
    ClickThumb(7);
    // A page holds 20 slots, so thumbnail 7 of page 2 is slot 2 * 20 + 7 = 47.
    EXPECT_TRUE(Index().IsExist(47));
    PressKey(27);
    Frames(2);
    EXPECT_EQ(Admin().GetInterruptScene(), nullptr);
    EXPECT_EQ(app->GetMouse().GetCursor(), -1);
    EXPECT_EQ(app->GetSystemData().GetSavePage(), 2);
    // The selection is remembered as its place on the page, 7, and not as slot 47; it is
    // meaningful only together with the page.
    EXPECT_EQ(app->GetSystemData().GetSaveCursor(), 7);
    OpenSave();
    EXPECT_EQ(S().GetPage(), 2);
    EXPECT_EQ(S().GetSelected(), 7);
    EXPECT_TRUE(S().GetThumb(7).IsCheck());
}

TEST_F(SceneSave, EscapeInTheDialogClosesOnlyTheDialog) {
    StartStory();
    ASSERT_EQ(app->Save(0, "", -1), 0);
    OpenSave();
    ClickThumb(0);
    ClickButton(1);
    StopSounds();
    RightClick(5, 5);
    // RightClick returns with the button's release still waiting; this frame takes it in, and the
    // release must not close the screen either.
    Frame();
    EXPECT_TRUE(Playing(1));
    EXPECT_EQ(S().GetMode(), CSceneSaveImpl::kBrowse);
    EXPECT_FALSE(save->IsFinished());
    EXPECT_TRUE(Index().IsExist(0));
    EXPECT_TRUE(S().GetButton(1).IsEnable());
}

TEST_F(SceneSave, AFailedSaveSoundsTheCancelAndKeepsTheSlotEmpty) {
    StartStory();
    // A folder where the save data goes: its replacement fails.
    fs::create_directories("data/SaveData004.dat");
    OpenSave();
    StopSounds();
    ClickThumb(4);
    EXPECT_TRUE(Playing(1));
    EXPECT_FALSE(Playing(3));
    // The entry may appear only after the files were written; otherwise the index would offer a
    // slot that has no save data.
    EXPECT_FALSE(Index().IsExist(4));
    EXPECT_FALSE(S().GetThumbListener(4).HasPicture());
    EXPECT_FALSE(S().GetButton(1).IsEnable());
}

TEST_F(SceneSave, NoSelectionAndTheSaveButtonSavesNothing) {
    StartStory();
    OpenSave();
    // -1 means nothing is selected, and the save button then has no slot to write to or to ask
    // about.
    ASSERT_EQ(S().GetSelected(), -1);
    ClickButton(0);
    EXPECT_TRUE(Index().GetEntries().empty());
    EXPECT_EQ(S().GetMode(), CSceneSaveImpl::kBrowse);
}

TEST_F(SceneSave, ThumbnailsStandInTheirGridAndDrawTheEmptyFrame) {
    StartStory();
    OpenSave();
    ClearDraws();
    Frame();
    // Five thumbnails a row: 4 is the end of the first row, 15 is column 0 of row 3, and 19 is the
    // last, column 4 of row 3. The strings are the starts of the calls, with the empty frame's
    // source rectangle after the position.
    for (int i : {0, 4, 15, 19})
        EXPECT_EQ(driver->Count("DrawTextuer2D(" + std::to_string(savetest::kThumbX[i % 5]) + "," +
                                std::to_string(savetest::kThumbY[i / 5]) + ",416,88,501,151"),
                  1)
            << i;
    EXPECT_EQ(driver->Count("DrawTextuer2DScale(0,0,0,0,512,480"), 1);
    // Page 0's check is drawn checked, page 1's normal.
    EXPECT_EQ(driver->Count("DrawTextuer2D(70,46,0,40,40,80"), 1);
    EXPECT_EQ(driver->Count("DrawTextuer2D(106,46,40,0,80,40"), 1);
}

// The distance is measured from (20,20) and must be below 16. (31,31) gives 121 + 121 = 242, under
// 256, and hits; (32,32) gives 288 and misses; (20,4) gives exactly 256 and misses, so the rim is
// outside.
TEST(SceneSavePageCheck, HitsInsideTheDiscOfRadiusSixteen) {
    QelSDK::CTextuerImage none;
    PageSelectListener page(none, 0);
    const struct {
        int x, y;
        bool hit;
    } cases[] = {{20, 20, true}, {20, 5, true}, {20, 4, false}, {35, 20, true},
                 {36, 20, false}, {31, 31, true}, {32, 32, false}, {0, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(page.HitTest({c.x, c.y}, false), c.hit) << c.x << "," << c.y;
}

// Stored values a damaged system data file or index may hold.
struct Hostile {
    const char* name;
    // As stored in the system data before the screen opens.
    int page, cursor;
    // What the screen must make of them; a selection of -1 is none.
    int wantPage, wantSelected;
};
class SaveHostileTable : public SaveScreens, public ::testing::WithParamInterface<Hostile> {};

TEST_P(SaveHostileTable, OnlyThePagesAndIndexesOfTheScreenCount) {
    StartStory();
    app->GetSystemData().SetSavePage(GetParam().page);
    app->GetSystemData().SetSaveCursor(GetParam().cursor);
    OpenSave();
    EXPECT_EQ(S().GetPage(), GetParam().wantPage);
    EXPECT_EQ(S().GetSelected(), GetParam().wantSelected);
    // Lets the screen update and draw with the corrected values before it is closed in the usual
    // way.
    Frames(3);
    PressKey(27);
    Frames(2);
    EXPECT_EQ(Admin().GetInterruptScene(), nullptr);
}

// Pages run from 0 to 9 and places on a page from 0 to 19. A bad page becomes 0 and a bad place
// becomes -1, each judged by itself: page -1 with place 3 opens page 0 with 3 selected, and page 9
// stays although place 20 is refused.
INSTANTIATE_TEST_SUITE_P(
    SceneSave, SaveHostileTable,
    ::testing::Values(Hostile{"Page10", 10, 0, 0, 0}, Hostile{"PageMinus1", -1, 3, 0, 3},
                      Hostile{"PageIntMax", INT_MAX, 1, 0, 1}, Hostile{"Cursor20", 9, 20, 9, -1},
                      Hostile{"Cursor35", 0, 35, 0, -1}, Hostile{"CursorMinus5", 0, -5, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneSave, ThumbnailNumbersWithoutACellDrawTheEmptyFrame) {
    StartStory();
    for (int n : {-2, 6, 99, 2}) {
        SaveIndexEntry e;
        e.thumbnailNo = n;
        // The literal is split before b because b is a hex digit and would otherwise be read as
        // part of the \x1f escape.
        e.comment = std::string("a\x01\x1f" "b") + std::string(300, 'c');
        // Puts -2 into slot 0, 6 into slot 1, 99 into slot 2 and the usable number 2 into slot 3.
        Index().SetEntry(n == 2 ? 3 : (n < 0 ? 0 : n == 6 ? 1 : 2), e);
    }
    app->GetSystemData().SetSaveCursor(0);
    OpenSave();
    // The entry counts as having a picture although its number has no cell, so the drawing code
    // has to check the number itself.
    EXPECT_TRUE(S().GetThumbListener(0).HasPicture());
    EXPECT_EQ(S().GetThumbListener(3).GetThumbnailNo(), 2);
    // The box never holds the control bytes.
    EXPECT_EQ(S().GetCommentBox().GetText().substr(0, 3), "abc");
    ClearDraws();
    Frame();
    EXPECT_EQ(driver->Count("DrawTextuer2D(53,83,416,88,501,151"), 1);
    EXPECT_EQ(driver->Count("DrawTextuer2D(141,83,416,88,501,151"), 1);
    EXPECT_EQ(driver->Count("DrawTextuer2D(228,83,416,88,501,151"), 1);
    // Cell 2 of the scenario thumbnails.
    EXPECT_EQ(driver->Count("DrawTextuer2D(315,83,0,140,85,204"), 1);
}

// One step of the keyboard focus. Ids 0 to 3 are the buttons save, delete, protect and comment, 5
// to 14 the page checks, 15 to 34 the thumbnails and 35 the comment box; -1 is no focus or nowhere
// to go.
struct Move {
    const char* name;
    int page;      // the page shown
    int from, key;
    int to;
};
class SaveFocusGraph : public SaveScreens, public ::testing::WithParamInterface<Move> {};

// Page 0 has slot 0 saved and selected, so delete, protect, comment and the box are usable; page 1
// is empty, so they are not. The expected target depends on this as much as on the key.
TEST_P(SaveFocusGraph, ArrowKeysFollowTheGraph) {
    StartStory();
    ASSERT_EQ(app->Save(0, "", -1), 0);
    app->GetSystemData().SetSavePage(GetParam().page);
    OpenSave();
    if (GetParam().page == 0) S().SelectSlot(0);
    EXPECT_EQ(S().Navigate(GetParam().from, GetParam().key), GetParam().to);
}

// The virtual key codes of the left, up, right and down arrows.
constexpr int kL = 37, kU = 38, kR = 39, kD = 40;
// Up and down between thumbnails move by a row of five: 22 goes to 17 or 27. A disabled target is
// passed over: on page 0 its check, id 5, is off, so up from 15 lands on 6, and on page 1 the box
// is off, so down from 32 goes on to save, 0.
INSTANTIATE_TEST_SUITE_P(
    SceneSave, SaveFocusGraph,
    ::testing::Values(
        Move{"NoFocusGoesToTheFirstThumbnail", 0, -1, kD, 15},
        Move{"SaveUpToTheBoxWhenCommentIsUsable", 0, 0, kU, 35},
        Move{"SaveUpToThumbnail15WithoutComment", 1, 0, kU, 30},
        Move{"SaveRightToDelete", 0, 0, kR, 1},
        Move{"SaveRightNowhereWhenDeleteIsDisabled", 1, 0, kR, -1},
        Move{"CommentLeftToProtect", 0, 3, kL, 2},
        Move{"Page5RightSkipsTheCheckedPage6", 1, 5, kR, 7},
        Move{"Page6RightTo7", 0, 6, kR, 7},
        Move{"Page6LeftNowhereWhen5IsChecked", 0, 6, kL, -1},
        Move{"Page9LeftTo8", 0, 9, kL, 8},
        Move{"Page9DownTo17", 0, 9, kD, 17},
        Move{"Page12DownTo18", 0, 12, kD, 18},
        Move{"Page14DownTo19", 0, 14, kD, 19},
        Move{"Thumb15UpSkipsCheckedPage5", 0, 15, kU, 6},
        Move{"Thumb17UpTo10", 0, 17, kU, 10},
        Move{"Thumb19UpTo14", 0, 19, kU, 14},
        Move{"Thumb15LeftNowhere", 0, 15, kL, -1},
        Move{"Thumb19RightNowhere", 0, 19, kR, -1},
        Move{"Thumb22UpTo17", 0, 22, kU, 17},
        Move{"Thumb22DownTo27", 0, 22, kD, 27},
        Move{"BottomRowDownToTheBox", 0, 32, kD, 35},
        Move{"BottomRowDownToSaveWithoutComment", 1, 32, kD, 0},
        Move{"BoxUpTo30", 0, 35, kU, 30},
        Move{"BoxDownToSave", 0, 35, kD, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
