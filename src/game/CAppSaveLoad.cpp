/*
 * Turns a save or load request into calls on the objects wired in through the public members. A
 * save gathers the files of several writers in one group and commits them in two parts, with the
 * in-memory index changed in between. A load reads the save data before it starts the story,
 * because CSceneAdmin::StartAdv takes the scenario number from that data. Unset members are
 * skipped, but without an index both return 1 at once.
 */
#include "CAppSaveLoad.h"

#include <cstdio>

#include "CSaveFileIndex.h"
#include "CSystemData.h"
#include "GameRoutine/CGameRoutine.h"
#include "LoadNo2CGFlag.h"
#include "QelSDK/Auxiliary/FileIO/QelFileWriteGroup.h"
#include "QelSDK/FrameWork/Windows/QelFrameRateLimiter.h"

namespace {
constexpr int kNoticeQuickSave = 1;
constexpr int kNoticeQuickLoad = 2;
}  // namespace

std::string CAppSaveLoad::FormatDate(const platform::SYSTEMTIME& t) {
    char text[32];
    // The remainders hold each field to two digits, so the text has 14 characters, such as
    // 24/03/05 09:07.
    std::snprintf(text, sizeof(text), "%02d/%02d/%02d %02d:%02d", t.wYear % 100, t.wMonth % 100,
                  t.wDay % 100, t.wHour % 100, t.wMinute % 100);
    return text;
}

int CAppSaveLoad::Save(int slot, const std::string& comment, int thumbnailNo) {
    if (!index) return 1;
    platform::SYSTEMTIME now{};
    if (clock) {
        now = clock();
    } else {
        platform::GetLocalTime(&now);
    }
    int result = 1;
    {
        // Every file goes out whole before the first old one is replaced.
        QelSDK::CFileWriteGroup group;
        // Once one writer fails, the later ones are not called and neither commit is reached.
        bool written = true;
        if (thumbnailNo == -1 && writeThumbAndResume) written = writeThumbAndResume(slot) == 0;
        if (written && systemData) written = systemData->Save() == 0;
        if (written && routine) written = routine->Save(slot) == 0;
        // Counted before the index adds its own file, so the first commit covers the slot's files
        // alone.
        std::size_t slotFiles = group.GetPending();
        // The index as it will be, written beside the old one.
        CSaveFileIndex next = *index;
        // Starting from the old entry preserves its flags, the one field not set below. IsExist is
        // asked first because GetEntry reports a missing slot.
        SaveIndexEntry entry = next.IsExist(slot) ? next.GetEntry(slot) : SaveIndexEntry{};
        entry.episode = routine ? routine->GetEpisode() : 0;
        entry.date = FormatDate(now);
        entry.comment = comment;
        entry.thumbnailNo = thumbnailNo;
        next.SetEntry(slot, entry);
        if (written) written = next.Save() == 0;
        if (written && group.Commit(slotFiles) == 0) {
            // The slot's files are in place: the index lists it, and its
            // file follows last.
            index->SetEntry(slot, entry);
            result = group.Commit();
        }
    }
    if (limiter) limiter->Reset();
    return result;
}

int CAppSaveLoad::QuickSave(const std::string& comment) {
    int result = Save(CSaveFileIndex::kQuickSaveSlot, comment, -1);
    if (result == 0 && showNotice) showNotice(kNoticeQuickSave);
    return result;
}

int CAppSaveLoad::Load(int slot) {
    if (!index) return 1;
    int result = routine ? routine->Load(slot) : 1;
    const SaveIndexEntry& entry = index->GetEntry(slot);
    // A slot missing from the index yields an empty entry with thumbnailNo 0, hence no resume.
    bool resume = entry.thumbnailNo == -1;
    if (startAdv) startAdv(slot, resume);
    return result == 0 ? 0 : 1;
}

int CAppSaveLoad::QuickLoad() {
    if (showNotice) showNotice(kNoticeQuickLoad);
    return Load(CSaveFileIndex::kQuickSaveSlot);
}

bool CAppSaveLoad::HasQuickSave() const {
    return index && index->IsExist(CSaveFileIndex::kQuickSaveSlot);
}

void CAppSaveLoad::MarkCG(int imageNo) {
    if (!cgMap || !systemData) return;
    int bit = cgMap->Find(imageNo);
    if (bit != -1) systemData->SetCGFlag(bit);
}
