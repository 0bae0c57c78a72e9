#pragma once
// The application's save and load entry points (Save, QuickSave, Load,
// QuickLoad, HasQuickSave) and the marking of seen event pictures (MarkCG),
// over the objects they use. CApp owns one and wires the scene manager's
// two calls into it.
//
// A save writes the slot's thumbnail and resume data (when it has its own
// thumbnail), the system data, the slot's save data and the index, in that
// order, each first as a complete synced temporary file beside its target;
// only then are they renamed over the old files one after another, the
// index last. So after a stop at any point every file is whole (old or
// new), the index never lists a slot whose files were not all written, and
// other slots are untouched.
//
// Typical use:
//   CAppSaveLoad saves;
//   saves.systemData = &systemData; saves.routine = &routine; ...
//   saves.writeThumbAndResume = [&](int slot) { return admin.WriteThumbAndResume(slot); };
//   saves.startAdv = [&](int slot, bool resume) { admin.StartAdv(slot, resume); };
//   if (saves.Save(3, comment, -1) != 0) { /* the save screen says so */ }

#include <functional>
#include <string>

#include "platform/system/Clock.h"

class CSystemData;
class CGameRoutine;
class CSaveFileIndex;
class CGFlagMap;
namespace QelSDK {
class CFrameRateLimiter;
}

class CAppSaveLoad {
public:
    // The objects the entry points use (owned by CApp; null: not used).
    CSystemData* systemData = nullptr;
    CGameRoutine* routine = nullptr;
    CSaveFileIndex* index = nullptr;
    const CGFlagMap* cgMap = nullptr;
    QelSDK::CFrameRateLimiter* limiter = nullptr;
    // CSceneAdmin::WriteThumbAndResume (slot): 0 written.
    std::function<int(int slot)> writeThumbAndResume;
    // CSceneAdmin::StartAdv (slot, resume).
    std::function<void(int slot, bool resume)> startAdv;
    // CNoticeBanner::Show (kind).
    std::function<void(int kind)> showNotice;
    // The local time of a save; the system's clock when empty.
    std::function<platform::SYSTEMTIME()> clock;

    // Saves the game into the slot. thumbnailNo -1 gives the slot its own
    // thumbnail and resume data; 0 to 7 name a cell of the scenario
    // thumbnails. 0 saved; 1 when a file could not be written: the files
    // replaced before it stay, and the index entry changes in memory only
    // once the slot's own files are all in place.
    int Save(int slot, const std::string& comment, int thumbnailNo);
    // Saves into slot 999 with its own thumbnail; the quick-save notice
    // shows only when the save succeeded.
    int QuickSave(const std::string& comment);
    // Loads the slot's save data and starts the story from it: from the
    // slot's resume data when it has its own thumbnail, else at the saved
    // scenario's beginning. 1 when the save data could not be read (the
    // story starts all the same, from the game as it was); else 0.
    int Load(int slot);
    // The quick-load notice, then Load (999).
    int QuickLoad();
    bool HasQuickSave() const;

    // Sets the CG bit of an event picture of the table; other pictures
    // change nothing.
    void MarkCG(int imageNo);

    // "%02d/%02d/%02d %02d:%02d" of year modulo 100, month, day, hour, minute.
    static std::string FormatDate(const platform::SYSTEMTIME& time);
};
