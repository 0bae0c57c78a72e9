/*
 * Carries a caller's arguments to another thread: they are held by value, so they outlast the call
 * that posted them. GetKind tells the worker which subclass a request is; CBGMPlayer::Carry casts
 * by that number without a runtime check, so each number must stay unique and match its case
 * there.
 */
#pragma once
// The requests the music player's callers post to its worker.

#include <string>

namespace QelSDK {

class MessageBase {
public:
    virtual ~MessageBase() = default;
    virtual int GetKind() const = 0;
};

class MessagePLAY : public MessageBase {
public:
    MessagePLAY(std::string file_, int start_, int loopStart_)
        : file(std::move(file_)), start(start_), loopStart(loopStart_) {}
    int GetKind() const override { return 0; }
    std::string file;
    int start;      // ms
    int loopStart;  // ms, -1 for no loop
};

class MessageSTOP : public MessageBase {
public:
    int GetKind() const override { return 1; }
};

class MessageRESUME : public MessageBase {
public:
    int GetKind() const override { return 2; }
};

class MessageFADE : public MessageBase {
public:
    MessageFADE(int ticks_, std::string file_, int start_, int loopStart_)
        : ticks(ticks_), file(std::move(file_)), start(start_), loopStart(loopStart_) {}
    int GetKind() const override { return 3; }
    // The length of both halves of a cross-fade: the old music's way down and the new music's way
    // up.
    int ticks;
    std::string file;  // empty: fade the music out
    int start;
    int loopStart;
};

class MessageVOLUME : public MessageBase {
public:
    explicit MessageVOLUME(int volume_) : volume(volume_) {}
    int GetKind() const override { return 4; }
    int volume;
};

}  // namespace QelSDK
