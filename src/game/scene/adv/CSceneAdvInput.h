#pragma once
// The adventure scene's records: how a story scene is started, what it
// hands back at its end, and the interrupt it asks for.

#include <cstdint>
#include <string>

#include "CSceneInput.h"

// Starts the story at a script's beginning, or from a resume file.
class CSceneAdvInput : public CSceneInput {
public:
    CSceneAdvInput() = default;
    explicit CSceneAdvInput(int script) : scriptNo(script) {}

    int scriptNo = 0;
    std::string resumeFile;  // empty: start the script from its beginning
    std::uint8_t skipFlag = 0;
    std::uint8_t skipMode = 0;
    std::uint8_t autoFlag = 0;
    int memoryEntry = 0;  // the replay being played, 0 none
};

class CSceneAdvOutput : public CSceneOutput {
public:
    int quickLoad = 0;
    std::uint8_t skipFlag = 0;
    std::uint8_t skipMode = 0;
    std::uint8_t autoFlag = 0;
    std::uint8_t fromMemory = 0;
};

class CSceneAdvOutput_Interrupt : public CSceneOutput {
public:
    int sceneNo = 0;
    std::string text;  // the save comment for the save scene
};
