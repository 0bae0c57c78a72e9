#pragma once
// A game with everything a save touches: system data, game routine, save
// index, CG map, and a stand-in for the scene manager that writes a real
// thumbnail and resume file and records the story starts it is asked for.

#include <memory>
#include <string>
#include <vector>

#include "CAppSaveLoad.h"
#include "CSaveFileIndex.h"
#include "CSystemData.h"
#include "GameRoutine/CGameRoutine.h"
#include "LoadNo2CGFlag.h"
#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"
#include "StateFixtures.h"

namespace statetest {

struct StartAdvCall {
    int slot;
    bool resume;
};

struct Game {
    std::unique_ptr<CSystemData> systemData = std::make_unique<CSystemData>();
    CGameRoutine routine;
    CSaveFileIndex index;
    CGFlagMap cgMap;
    CAppSaveLoad saves;
    std::vector<StartAdvCall> starts;
    std::vector<int> notices;
    std::string resumeBytes = "resume of the scene";
    bool sceneHasResume = true;

    Game() {
        routine.SetSystemData(systemData.get());
        saves.systemData = systemData.get();
        saves.routine = &routine;
        saves.index = &index;
        saves.cgMap = &cgMap;
        saves.writeThumbAndResume = [this](int slot) { return WriteThumbAndResume(slot); };
        saves.startAdv = [this](int slot, bool resume) { starts.push_back({slot, resume}); };
        saves.showNotice = [this](int kind) { notices.push_back(kind); };
        saves.clock = [] { return platform::SYSTEMTIME{2007, 2, 6, 3, 9, 5, 0, 0}; };
    }

    // What the scene manager does: an 84 x 63 thumbnail, and the scene's
    // resume bytes when it has any.
    int WriteThumbAndResume(int slot) {
        QelSDK::CImageFileBitmap thumb;
        thumb.Create(84, 63, QelSDK::PF_R8G8B8);
        std::string name;
        index.GetThumbFileName(name, slot);
        if (thumb.Save(name) != 0) return 1;
        if (sceneHasResume) {
            char resume[32];
            std::snprintf(resume, sizeof(resume), "data/resume%03d.dat", slot);
            return QelSDK::CFileWrite::WriteFile(resume, resumeBytes.data(),
                                                 static_cast<int>(resumeBytes.size()));
        }
        return 0;
    }
};

}  // namespace statetest
