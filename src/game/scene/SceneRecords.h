#pragma once
// The input and output records of the menu and system scenes, as the scene
// manager and the next-scene rules hand them over. The story scene's own
// records are in scene/adv/CSceneAdvInput.h.

#include <string>

#include "CSceneInput.h"

// The scene numbers: SceneNo::Adv and so on.
struct SceneNo {
    enum : int {
        Adv = 1,
        Config = 2,
        Tittle = 3,
        Save = 4,
        Load = 5,
        None = 6,
        BGM = 7,
        Memory = 8,
        Logo = 9,
        Stamp = 10,
        Movie = 11,
        GameEnd = 12,
        GotoTittle = 13,
        SaveCheck = 14,
        // The interrupt kind when no interrupt scene has just closed.
        NoInterrupt = 15,
    };
};

class CSceneConfigInput : public CSceneInput {
public:
    explicit CSceneConfigInput(int fromGame_ = 0) : fromGame(fromGame_) {}
    int fromGame;  // 1: opened over the story
};

class CSceneSaveInput : public CSceneInput {
public:
    std::string comment;
    int thumbnailNo = -1;
};

class CSceneLoadInput : public CSceneInput {
public:
    explicit CSceneLoadInput(int fromGame_ = 0) : fromGame(fromGame_) {}
    int fromGame;
};

class CSceneLoadOutput : public CSceneOutput {
public:
    int type = 0;  // 0 back, 1 a slot was chosen
    int slot = 0;
};

class CSceneGameEndInput : public CSceneInput {
public:
    bool dim = true;
};

class CSceneGotoTittleInput : public CSceneInput {
public:
    bool dim = true;
    int variant = 0;  // 1 while a replay from the memory scene runs
};

class CSceneGotoTittleOutput : public CSceneOutput {
public:
    bool yes = false;
};

class CSceneTittleOutput : public CSceneOutput {
public:
    int code = 0;
};

class CSceneMemoryInput : public CSceneInput {
public:
    explicit CSceneMemoryInput(int tab_ = 0) : tab(tab_) {}
    int tab;
};

class CSceneMemoryOutput : public CSceneOutput {
public:
    int entry = 0;
};
