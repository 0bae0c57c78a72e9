#pragma once
// The bases of the records that scenes are started with and end with.
// Scenes receive and hand them over by shared pointer; a scene that takes
// no input receives an empty pointer.

class CSceneInput {
public:
    virtual ~CSceneInput() = default;
};

class CSceneOutput {
public:
    virtual ~CSceneOutput() = default;
};
