/*
 * Drives CGameRoutine without real scenes: a test sets the scenario in the save data, names the
 * scene that has just finished in next_, calls NextScene, and reads back the next scene and its
 * input. next_ is therefore both question and answer. The routine also marks cleared chapters and
 * unlocked episodes in the CSystemData handed to it, which the tests inspect. A table of steps
 * covers the story, and further tests cover new games, movies, other scenes, thumbnails and
 * titles.
 */
#include <memory>
#include <string>
#include <vector>

#include "CSystemData.h"
#include "GameRoutine/CGameRoutine.h"
#include "LogCapture.h"
#include "StateFixtures.h"
#include "scene/Movie/CSceneMovieInput.h"
#include "scene/adv/CSceneAdvInput.h"

namespace {

using statetest::GameFolder;

constexpr int kAdv = 1;
constexpr int kTitle = 3;
constexpr int kMovie = 11;

// What follows the end of scenario s in the story.
struct Step {
    int scenario;
    int next;           // scene number
    int nextScenario;   // the game's scenario afterwards
    int cleared = -1;   // chapter cleared, -1 none
    int unlocked = -1;  // episode unlocked, -1 none
    bool logged = false;
};

// Builds one row for each ending under test. Most rows go from s to s + 1, but 38 leads to 40 and
// 67 to 70, and a row ending on the title keeps its scenario, as 19 does. Scenarios 39, 68 and 69
// are the gaps this leaves and so stand in the last loop.
std::vector<Step> Chain() {
    std::vector<Step> steps;
    auto adv = [&](int from, int to) {
        for (int s = from; s <= to; ++s) steps.push_back({s, kAdv, s + 1});
    };
    steps.push_back({10, kMovie, 11});
    adv(11, 18);
    steps.push_back({19, kTitle, 19});
    adv(20, 28);
    steps.push_back({29, kAdv, 30, 1, 2});
    adv(30, 37);
    steps.push_back({38, kAdv, 40, 2, 3});
    adv(40, 48);
    steps.push_back({49, kAdv, 50, 3, 4});
    adv(50, 56);
    steps.push_back({57, kAdv, 58});  // variable 131 at 0
    steps.push_back({58, kAdv, 59});
    steps.push_back({59, kTitle, 59, 4});
    adv(60, 66);
    steps.push_back({67, kAdv, 70});
    adv(70, 77);
    steps.push_back({78, kTitle, 78, 5});
    // Outside the chain: back to the title, logged.
    for (int s : {-1, 0, 9, 39, 68, 69, 79, 249, 100000})
        steps.push_back({s, kTitle, s, -1, -1, true});
    return steps;
}

class GameRoutine : public GameFolder {
protected:
    GameRoutine() { routine_.SetSystemData(data_.get()); }

    // Ends an adventure scene of scenario s; answers the next scene.
    int EndStory(int s) {
        routine_.GetSaveData().SetScenario(s);
        next_ = kAdv;
        // Emptied first, so that an input found afterwards was made by this call.
        input_.reset();
        routine_.NextScene(nullptr, next_, input_);
        return next_;
    }
    int AdvScript() const {
        // The cast gives null for an empty or different input; -100 then matches no script a test
        // expects.
        auto adv = std::dynamic_pointer_cast<CSceneAdvInput>(input_);
        return adv ? adv->scriptNo : -100;
    }

    std::unique_ptr<CSystemData> data_ = std::make_unique<CSystemData>();
    CGameRoutine routine_;
    int next_ = 0;
    std::shared_ptr<CSceneInput> input_;
};

TEST_F(GameRoutine, EveryScenarioOfTheChain) {
    for (const Step& step : Chain()) {
        SCOPED_TRACE("scenario " + std::to_string(step.scenario));
        // One CSystemData serves all the rows, so a chapter cleared by the row before must be
        // wiped.
        data_->SetDefault();
        qeltest::LogCapture log;
        EXPECT_EQ(EndStory(step.scenario), step.next);
        EXPECT_EQ(routine_.GetSaveData().GetScenario(), step.nextScenario);
        if (step.next == kAdv) {
            EXPECT_EQ(AdvScript(), step.nextScenario);
        } else if (step.next == kMovie) {
            auto movie = std::dynamic_pointer_cast<CSceneMovieInput>(input_);
            ASSERT_TRUE(movie);
            EXPECT_EQ(movie->fileName, "movie1.ampg");
        } else {
            EXPECT_FALSE(input_);
        }
        for (int c = 0; c < 64; ++c) {
            EXPECT_EQ(data_->GetRecord().cleared[c], c == step.cleared ? 1 : 0) << c;
        }
        for (int e = 0; e < 64; ++e) EXPECT_EQ(data_->IsUnlocked(e), e == step.unlocked) << e;
        EXPECT_EQ(log.Count(SJIS("続きのないシナリオ番号です")), step.logged ? 1 : 0);
    }
    EXPECT_EQ(Asserts(), 0);
}

TEST_F(GameRoutine, Scenario57EndsTheStoryWhenVariable131IsSet) {
    routine_.GetSaveData().SetValue(31, 0);
    EXPECT_EQ(EndStory(57), kAdv);
    EXPECT_EQ(AdvScript(), 58);
    EXPECT_EQ(EndStory(58), kAdv);
    EXPECT_EQ(EndStory(59), kTitle);
    EXPECT_EQ(data_->GetRecord().cleared[4], 1);

    // Wipes the mark made by the first half; otherwise cleared[4] would still be 1 at the end.
    data_->SetDefault();
    routine_.GetSaveData().SetValue(31, 1);
    EXPECT_EQ(EndStory(57), kTitle);
    EXPECT_FALSE(input_);
    EXPECT_EQ(data_->GetRecord().cleared[4], 0);
}

TEST_F(GameRoutine, NewGamePlaysItsFirstChapterThenTheTitle) {
    for (int episode : {0, 3, 6}) {
        routine_.GetSaveData().SetValue(4, 9);
        routine_.NewGame(episode);
        EXPECT_EQ(routine_.GetSaveData().GetScenario(), 16);
        EXPECT_EQ(routine_.GetSaveData().GetValue(4), 0);
        EXPECT_TRUE(data_->IsUnlocked(0));
        next_ = kTitle;
        routine_.NextScene(nullptr, next_, input_);
        EXPECT_EQ(next_, kAdv);
        std::vector<int> played = {AdvScript()};
        // Each ending leaves the next scenario in the save data, which feeds the next turn: 16, 17
        // and 18 lead on, and 19 leads to the title and stops the loop.
        while (EndStory(routine_.GetSaveData().GetScenario()) == kAdv)
            played.push_back(AdvScript());
        EXPECT_EQ(played, (std::vector<int>{16, 17, 18, 19}));
        EXPECT_EQ(next_, kTitle);
    }
}

TEST_F(GameRoutine, MovieAndSaveCheckContinueTheStory) {
    EXPECT_EQ(EndStory(10), kMovie);
    next_ = kMovie;
    routine_.NextScene(nullptr, next_, input_);
    EXPECT_EQ(next_, kAdv);
    EXPECT_EQ(AdvScript(), 11);

    // Reset puts the scenario at -1, so no story waits behind the movie.
    routine_.GetSaveData().Reset();  // a movie watched from the menu
    next_ = kMovie;
    routine_.NextScene(nullptr, next_, input_);
    EXPECT_EQ(next_, kTitle);
    EXPECT_FALSE(input_);

    routine_.GetSaveData().SetScenario(33);
    // The scenario itself is started, 33 and not 34, unlike at the end of an adventure scene.
    next_ = 14;
    routine_.NextScene(nullptr, next_, input_);
    EXPECT_EQ(next_, kAdv);
    EXPECT_EQ(AdvScript(), 33);
}

TEST_F(GameRoutine, OtherFinishedScenesAreReported) {
    routine_.GetSaveData().SetScenario(33);
    next_ = 7;
    routine_.NextScene(nullptr, next_, input_);
    EXPECT_EQ(next_, 7);
    EXPECT_FALSE(input_);
    EXPECT_EQ(routine_.GetSaveData().GetScenario(), 33);
    EXPECT_TRUE(LastAssertHas("指定してないシーンで終了されました 7"));
}

TEST_F(GameRoutine, EpisodeThumbnailAndChapterTitle) {
    struct Case {
        int scenario, episode, thumbnail;
    };
    // The episode is the tens digit from 10 to 69, so 45 gives 4, and 0 elsewhere, as for 70. A
    // thumbnail comes with 0, 10, 20, 60 and 70 here; the scenarios inside a chapter, such as 15
    // and 45, give -1.
    const Case cases[] = {{-1, 0, -1}, {0, 0, 0},   {9, 0, -1}, {10, 1, 1},  {19, 1, -1},
                          {20, 2, 2},  {45, 4, -1}, {60, 6, 6}, {69, 6, -1}, {70, 0, 7},
                          {78, 0, -1}, {15, 1, -1}, {80, 0, -1}};
    for (const Case& c : cases) {
        routine_.GetSaveData().SetScenario(c.scenario);
        EXPECT_EQ(routine_.GetEpisode(), c.episode) << c.scenario;
        // The count runs on through the test, so the difference tells what this one call reported.
        int asserts = Asserts();
        EXPECT_EQ(routine_.GetThumbnailNo(), c.thumbnail) << c.scenario;
        EXPECT_EQ(Asserts() - asserts, c.thumbnail == -1 ? 1 : 0);
        if (c.thumbnail == -1) {
            EXPECT_TRUE(LastAssertHas("サムネイルを取得できないシナリオ番号です " +
                                      std::to_string(c.scenario)));
        }
    }

    std::string title;
    CGameRoutine::GetChapterTitle(title, 0);
    EXPECT_EQ(title, SJIS("このテキストはバグ"));
    for (int i = 1; i <= 7; ++i) {
        CGameRoutine::GetChapterTitle(title, i);
        // The titles are Shift-JIS, so the prefix is converted before the bytes are compared. The
        // empty first string lets i index the digits directly.
        std::string prefix = QelSDK::ToSjis(
            std::string("第") +
            std::vector<std::string>{"", "１", "２", "３", "４", "５", "６", "７"}[i] + "話 ");
        EXPECT_EQ(title.substr(0, prefix.size()), prefix) << i;
        EXPECT_GT(title.size(), prefix.size());
    }
    for (int i : {-1, 8}) {
        // Old text, to show that an unknown chapter empties the string rather than leaving it.
        title = "x";
        CGameRoutine::GetChapterTitle(title, i);
        EXPECT_EQ(title, "");
    }
}

}  // namespace
