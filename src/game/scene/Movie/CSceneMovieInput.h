#pragma once
// Starts the movie scene with the movie file to play.

#include <string>

#include "CSceneInput.h"

class CSceneMovieInput : public CSceneInput {
public:
    CSceneMovieInput() = default;
    explicit CSceneMovieInput(std::string file) : fileName(std::move(file)) {}

    std::string fileName;
};
