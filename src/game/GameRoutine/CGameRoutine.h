#pragma once
// The game in progress and the story's order: which script follows which,
// where the movie plays, when the game returns to the title, and which
// chapters and episodes become cleared and unlocked. It also names the
// episode, the thumbnail cell and the chapter title of the scenario being
// played, for the save and load screens.
//
// Typical use: CApp gives it the system data once (SetSystemData); the
// title calls NewGame; every time a scene of the story ends, the scene
// manager calls NextScene, which chooses the next scene and its input; the
// save and load entry points call Save and Load.

#include <memory>
#include <string>

#include "CSceneInput.h"
#include "GameRoutine/CSaveData.h"

class CSystemData;

class CGameRoutine {
public:
    // Scene numbers the chain uses.
    static constexpr int kSceneAdv = 1;
    static constexpr int kSceneTitle = 3;
    static constexpr int kSceneMovie = 11;
    static constexpr int kSceneSaveCheck = 14;
    static constexpr int kFirstScenario = 16;

    void SetSystemData(CSystemData* systemData) { systemData_ = systemData; }

    // The slot's save data. 0 done; else the save data's failure.
    int Load(int slot) { return saveData_.Load(slot); }
    int Save(int slot) { return saveData_.Save(slot); }

    // A fresh game: every new game starts at scenario 16, whichever
    // episode the title offered.
    void NewGame(int episode);

    // Episode of the scenario: tens 1 to 6 give 1 to 6; below 10 and from
    // 70 on give 0.
    int GetEpisode() const;
    // Thumbnail cell 0 to 7 of scenarios 0, 10, ..., 70; any other is
    // reported and gives -1.
    int GetThumbnailNo() const;
    // Chapter title 0 to 7 (0 is a placeholder); empty for other indices.
    static void GetChapterTitle(std::string& out, int index);

    // Chooses what follows the scene that just finished. On entry `next`
    // holds the finished scene's number; on return the scene to start,
    // with `input` its input (empty when it takes none). A finished scene
    // that the routine does not handle is reported and nothing changes.
    void NextScene(const std::shared_ptr<CSceneOutput>& output, int& next,
                   std::shared_ptr<CSceneInput>& input);

    CSaveData& GetSaveData() { return saveData_; }
    const CSaveData& GetSaveData() const { return saveData_; }

private:
    // The scenario chain after an adventure scene of scenario s.
    void NextAfterAdv(int& next, std::shared_ptr<CSceneInput>& input);
    void Adv(int scenario, int& next, std::shared_ptr<CSceneInput>& input);
    void Title(int& next, std::shared_ptr<CSceneInput>& input);

    CSaveData saveData_;
    CSystemData* systemData_ = nullptr;
};
