/*
 * Starts a new game and works out the episode and thumbnail cell from the scenario number in the
 * save data, whose tens group the story.
 */
#include "GameRoutine/CGameRoutine.h"

#include "CSystemData.h"
#include "GameRoutine/ChapterTitles.h"
#include "QelSDK/Auxiliary/QelDebug.h"

void CGameRoutine::NewGame(int) {
    saveData_.Reset();
    if (systemData_) systemData_->SetUnlocked(0);
    // Reset has left the scenario at -1, so the first scenario has to be set after it.
    saveData_.SetScenario(kFirstScenario);
}

int CGameRoutine::GetEpisode() const {
    int s = saveData_.GetScenario();
    if (s < 10 || s >= 70) return 0;
    return s / 10;
}

int CGameRoutine::GetThumbnailNo() const {
    int s = saveData_.GetScenario();
    // The test against 0 is needed because a negative multiple of ten also has remainder 0; 70
    // gives cell 7, 35 gives -1.
    bool cell = s >= 0 && s <= 70 && s % 10 == 0;
    QelSDK::AssertReport(QEL_HERE, !cell, SJIS("サムネイルを取得できないシナリオ番号です %d"), s);
    return cell ? s / 10 : -1;
}

void CGameRoutine::GetChapterTitle(std::string& out, int index) {
    out = index >= 0 && index < kChapterTitleCount ? GetChapterTitleText(index) : std::string();
}
