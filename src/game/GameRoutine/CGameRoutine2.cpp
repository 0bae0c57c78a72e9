// The scenario chain: what follows each scene of the story.
#include "CSystemData.h"
#include "GameRoutine/CGameRoutine.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "scene/Movie/CSceneMovieInput.h"
#include "scene/adv/CSceneAdvInput.h"

namespace {
constexpr const char* kFirstMovie = "movie1.ampg";
}  // namespace

// Stores the scenario before anything else uses it: NextAfterAdv reads it back when the scene
// ends, and a save made meanwhile names the scenario being played.
void CGameRoutine::Adv(int scenario, int& next, std::shared_ptr<CSceneInput>& input) {
    saveData_.SetScenario(scenario);
    next = kSceneAdv;
    input = std::make_shared<CSceneAdvInput>(scenario);
}

// Drops the finished scene's input but leaves the stored scenario alone. NextScene starts that
// scenario when the title ends, unless a new game or a load has changed it.
void CGameRoutine::Title(int& next, std::shared_ptr<CSceneInput>& input) {
    next = kSceneTitle;
    input.reset();
}

void CGameRoutine::NextScene(const std::shared_ptr<CSceneOutput>&, int& next,
                             std::shared_ptr<CSceneInput>& input) {
    switch (next) {
        case kSceneTitle:
        case kSceneSaveCheck:
            next = kSceneAdv;
            input = std::make_shared<CSceneAdvInput>(saveData_.GetScenario());
            return;
        case kSceneMovie:
            // A scenario of -1 is what a reset leaves, so no story waits behind the movie. After
            // scenario 10 the stored number is already 11, and the movie leads on to scenario 11.
            if (saveData_.GetScenario() == -1) {
                Title(next, input);
            } else {
                next = kSceneAdv;
                input = std::make_shared<CSceneAdvInput>(saveData_.GetScenario());
            }
            return;
        case kSceneAdv:
            NextAfterAdv(next, input);
            return;
        default:
            QelSDK::AssertReport(QEL_HERE, true, SJIS("指定してないシーンで終了されました %d"),
                                 next);
            return;
    }
}

void CGameRoutine::NextAfterAdv(int& next, std::shared_ptr<CSceneInput>& input) {
    // Read once, before Adv overwrites the stored number.
    const int s = saveData_.GetScenario();
    auto clear = [this](int chapter) {
        // Without system data the progress is not recorded, but the story still goes on.
        if (systemData_) systemData_->SetCleared(chapter);
    };
    auto unlock = [this](int episode) {
        if (systemData_) systemData_->SetUnlocked(episode);
    };
    if (s == 10) {
        // Adv is not used here, so the scenario to play after the movie must be stored by hand;
        // otherwise the movie's end would start scenario 10 again.
        saveData_.SetScenario(11);
        next = kSceneMovie;
        input = std::make_shared<CSceneMovieInput>(kFirstMovie);
    } else if ((s >= 11 && s <= 18) || (s >= 20 && s <= 28) || (s >= 30 && s <= 37) ||
               (s >= 40 && s <= 48) || (s >= 50 && s <= 56) || s == 58 || (s >= 60 && s <= 66) ||
               (s >= 70 && s <= 77)) {
        // Each range stops just before a number that has its own branch or no successor. A new
        // game runs 16, 17, 18, 19 and then returns to the title.
        Adv(s + 1, next, input);
    } else if (s == 19) {
        Title(next, input);
    } else if (s == 29) {
        clear(1);
        unlock(2);
        Adv(30, next, input);
    } else if (s == 38) {
        clear(2);
        unlock(3);
        Adv(40, next, input);
    } else if (s == 49) {
        clear(3);
        unlock(4);
        Adv(50, next, input);
    } else if (s == 57) {
        // Saved value 31 is script variable 131: the story ended early.
        if (saveData_.GetValue(31) != 0) {
            // This ending skips scenarios 58 and 59, so chapter 4 is not marked as cleared.
            Title(next, input);
        } else {
            Adv(58, next, input);
        }
    } else if (s == 59) {
        clear(4);
        Title(next, input);
    } else if (s == 67) {
        // Goes from 67 straight to 70 and records no progress; chapter 5 is cleared only after 78.
        Adv(70, next, input);
    } else if (s == 78) {
        clear(5);
        Title(next, input);
    } else {
        // No scenario follows this one (or a damaged save named it): back
        // to the title rather than a story scene with nothing to play.
        QelSDK::LogMessage(QEL_HERE, 0, SJIS("続きのないシナリオ番号です %d"), s);
        Title(next, input);
    }
}
